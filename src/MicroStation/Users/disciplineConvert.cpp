// disciplineConvert: turning a database discipline into a native one.
#include "disciplineConvert.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "errorMsg.h"
#include "fDict.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "msDialog.h"
#include "server.h"
#include "tlConv.h"
#include "tlList.h"
#include "tlTChar.h"

namespace {}  // namespace

// Reads the source's feature tables and writes each as one .DICT file into the target's folder. It
// stops at the first table that fails and returns that status; files already written stay in the
// folder. A null source or target, a path that cannot be resolved or created, and a declined
// overwrite return TLLIB_ERROR before anything is read.
int disciplineConvert_fromDatabase(const TChar* source, const TChar* fileDsnList, const TChar* target)
{
    std::string folderText;
    if (!source || !target || mdlFile_resolveSystemPath(folderText, target) != SUCCESS)
        return TLLIB_ERROR;
    std::filesystem::path folder = folderText;
    std::error_code ec;
    if (std::filesystem::exists(folder, ec)) {
        if (errorMsg_logMessageV(
                MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                u"WARNING: The Discipline '%s' already exists.\n\nDo you wish to overwrite any files in "
                u"this directory?",
                target) != ACTIONBUTTON_OK)
            return TLLIB_ERROR;
    } else if (!std::filesystem::create_directories(folder, ec))
        return TLLIB_ERROR;

    // Created only after the early returns, so from here on the one exit at the end frees it.
    TLLIB_LINKEDLISTNODE* tables = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    int count = 0;
    std::string disallowed = tlConv_toNarrow(gSettings.config.heap.pDisallowedTableNames);
    int status =
        server_readFeatureTableList(tables, &count, nullptr, tlConv_toNarrow(source).c_str(),
                                    fileDsnList ? tlConv_toNarrow(fileDsnList).c_str() : nullptr, disallowed.c_str());
    // List positions start at 1. A failed read of the table list skips the loop, and its status is
    // returned.
    for (int i = 1; status == TLLIB_SUCCESS && i <= tlList_getSize(tables); ++i) {
        // Works on a copy, so the tree attached to root below never becomes part of the list's own
        // record.
        FEATURE_TABLE_INFO info = *static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(tables, i));
        info.root = nullptr;
        TLLIB_SYMBOLOGYFEATURE* tree = nullptr;
        status = featureTable_importTable(&info, &tree, source, u"", StorageMode_Database, 0, 0);
        if (status != TLLIB_SUCCESS) {
            // A failed import may leave a partial tree, which is released before leaving the loop.
            featureTable_destroyList(&tree);
            break;
        }
        info.root = tree;
        // A table with the short name ROAD becomes ROAD.DICT in the target folder.
        std::u16string path = tlConv_fromNarrow((folder / (std::string(info.cShortNameA) + ".DICT")).string());
        // Each attempt renews status. OK tries again; Cancel leaves only this inner loop with the
        // failure still in status, so the tree is freed below and the outer condition then ends
        // the conversion.
        while ((status = fDict_saveDictionary(&info, path.c_str(), gSettings.cCompanyA, FDICT_FORMAT)) != TLLIB_SUCCESS)
            if (errorMsg_logMessageV(
                    MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                    u"WARNING: The dictionary file could not be saved:\n\n'%s'\n\nCheck that the file is write enabled "
                    u"and you have the appropriate file permissions in this directory.\n\nClick 'OK' when you are "
                    u"ready to retry, or 'Cancel' to abort saving.",
                    path.c_str()) == ACTIONBUTTON_CANCEL)
                break;
        featureTable_destroyList(&tree);
    }
    tlList_destroy(&tables);
    return status;
}
