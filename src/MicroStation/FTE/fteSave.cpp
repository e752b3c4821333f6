// fteSave: writing loaded feature tables or the selected rows as feature
// dictionaries.
#include "fteSave.h"

#include <cstring>
#include <string>

#include "conform.h"
#include "errorMsg.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "ftm.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "tools.h"
#include "usersFunc.h"

namespace {
using U16 = std::u16string;

// The file dialog's open mode and the settings id it remembers the folder
// under.
constexpr int REQUEST_FLAGS = 4128;
constexpr int REQUEST_LIST_ID = -28012;

// The array starts zeroed and the lookup's status is not looked at, so a setting that writes
// nothing into it gives an empty folder name rather than an error.
U16 dictionaryFolder()
{
    TChar folder[257] = {};
    // The length passed is one less than the array holds, which leaves its last zeroed element as
    // a terminator.
    tlConfig_getString(u"_TRELVAMOND_DICT_DIR", folder, 256);
    return folder;
}

// Builds folder, name and the "dict" extension into one path. Callers pass the name without an
// extension, and the drive has to be part of folder because the device argument is null.
U16 dictionaryFile(const U16& folder, const U16& name)
{
    TChar out[512] = {};
    tlFile_buildName(out, nullptr, folder.c_str(), name.c_str(), u"dict");
    return out;
}

// Takes a path apart so that dictionaryFile can rebuild it. The extension is dropped here and
// "dict" is added again there.
void splitPath(const U16& path, U16& folder, U16& base)
{
    TChar directory[256] = {}, device[256] = {}, name[256] = {};
    tlFile_parseName(path.c_str(), device, directory, name, nullptr);
    // The drive goes back in front of the directory, since folder is the one place left to carry
    // it: device "C" with directory "/out/" gives "C:/out/". Without a device the directory stands
    // alone.
    folder = device[0] ? U16(device) + u":" + directory : U16(directory);
    base = name;
}

// Positions count from 1, as the callers' loops and their use of 1 for the first table show. The
// result points at the list's own entry, so a caller that wants to alter a field for one save
// copies the record first.
FEATURE_TABLE_INFO* member(TLLIB_LINKEDLISTNODE* list, int index)
{
    return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, index));
}

// Writes the record's tree, asking to retry while it fails; false when the
// user gave up.
bool saveWithRetry(const FEATURE_TABLE_INFO& record, const U16& file)
{
    // The save is run again after each OK, so the loop ends either with a written file or with the
    // user's refusal.
    while (fDict_saveDictionary(&record, file.c_str(), gSettings.cCompanyA, FDICT_FORMAT) != TLLIB_SUCCESS) {
        int answer = errorMsg_logMessageV(
            MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
            u"WARNING: The dictionary file could not be saved:\n\n'%s'\n\nCheck that the file is write enabled and you "
            u"have the appropriate file permissions in this directory.\n\nClick 'OK' when you are ready to retry, or "
            u"'Cancel' to abort saving.",
            file.c_str());
        // Any answer other than OK counts as giving up.
        if (answer != ACTIONBUTTON_OK)
            return false;
    }
    return true;
}

// The guard shared by the save and both exports. The editing right is not asked for until a login
// is there.
bool allowed() { return loginDialog_loggedIn() && tools_allowFeatureEdit(); }

// Copies of every loaded table's features, table after table, under one new
// root named like the first table and numbered afresh; the loaded tables
// stay as they are. Null when a copy cannot be made.
TLLIB_SYMBOLOGYFEATURE* joinedTables(const char* name)
{
    // A null from here passes through both loops and the numbering untouched, and is what the
    // caller gets.
    TLLIB_SYMBOLOGYFEATURE* joined = featureTable_createList(tlConv_fromNarrow(name).c_str());
    // Both loops test joined. After a failed copy the break leaves the inner loop, and the outer
    // one stops because joined has been cleared through its address.
    for (TLLIB_SYMBOLOGYFEATURE* table = gSettings.featureTableRoot; joined && table; table = table->next)
        for (TLLIB_SYMBOLOGYFEATURE* top = table->firstChild; joined && top; top = top->next) {
            // The copy arrives under a holder node: the features wanted are its children, not the
            // node itself.
            TLLIB_SYMBOLOGYFEATURE* copy = feature_copyChain(top);
            if (!copy) {
                featureTable_destroyList(&joined);
                break;
            }
            TLLIB_SYMBOLOGYFEATURE* chain = copy->firstChild;
            // The chain is cut loose in both directions before it is pasted. Otherwise destroying
            // the holder below would also take the features that now hang under joined.
            copy->firstChild = nullptr;
            chain->parent = nullptr;
            feature_pasteChainByFeature(joined, chain, joined, 12, false);
            featureTable_destroyList(&copy);
        }
    // Numbering waits until the last table is in, so that it runs over the whole joined tree.
    if (joined)
        featureTable_addListIds(joined);
    return joined;
}

// The table's tree written to file; a table without one is reported.
void saveTable(FEATURE_TABLE_INFO* info, const FEATURE_TABLE_INFO& record, const U16& file)
{
    // record is the caller's copy, whose root may have been filled in for this save, while info is
    // the list's own entry. The modified mark is therefore cleared on info, and it stays set when
    // the user cancels the write.
    if (!record.root)
        tlDialog_openMessageBox(MSGBOX_INFO, u"Couldn't save dictionary file: the current feature table is empty.",
                                MSGBOX_ICON_Warning);
    else if (saveWithRetry(record, file))
        featureTable_setModifiedByTable(info, false);
}

// Returns the dialog's status and leaves the path in chosen, which must have room for
// MAXFILELENGTH characters. Callers also test for an empty path.
int requestFile(TChar* chosen, const U16& start, const TChar* filter, const TChar* title)
{
    FileOpenParams params;
    // Zeroing the whole structure leaves unset fields at zero and terminates the strings below,
    // whose copies stop one short of the field size.
    std::memset(&params, 0, sizeof params);
    params.openMode = REQUEST_FLAGS;
    params.fileListId = REQUEST_LIST_ID;
    tlTChar_copyN(params.defaultName, start.c_str(), MAXFILELENGTH - 1);
    tlTChar_copyN(params.defaultFilter, u"*.dict", MAXFILELENGTH - 1);
    tlTChar_copyN(params.filterList, filter, FILEOPEN_FILTERLIST_LENGTH - 1);
    tlTChar_copyN(params.title, title, FILEOPEN_TITLE_LENGTH - 1);
    // chosen is preset as well, so it holds the suggested path before the dialog runs.
    tlTChar_copyN(chosen, start.c_str(), MAXFILELENGTH - 1);
    return tlDialog_requestSingleFileExt(chosen, &params);
}
}  // namespace

int fte_fileSaveActive(TLLIB_LINKEDLISTNODE* featureTableInfoList, const TChar* path, bool mergeAll)
{
    if (!allowed() || !featureTableInfoList)
        return TLLIB_SUCCESS;
    int tables = tlList_getSize(featureTableInfoList);
    FEATURE_TABLE_INFO* first = member(featureTableInfoList, 1);
    // An explicit path wins, then the first table's default file. With neither, target stays
    // empty.
    U16 target = path && path[0] ? U16(path)
                 : first         ? dictionaryFile(dictionaryFolder(), tlConv_fromNarrow(first->cShortNameA))
                                 : U16();
    U16 folder, base;
    splitPath(target, folder, base);

    // The merged branch uses target as it stands, while the loop below uses only its parts.
    if (mergeAll && first) {
        // One file under the first table's header holding every table's features.
        FEATURE_TABLE_INFO record = *first;
        // Only the copy's root is replaced, so the list entry keeps its own tree. If the join
        // fails the root is null and saveTable reports an empty table.
        record.root = gSettings.featureTableRoot ? joinedTables(first->cShortNameA) : nullptr;
        saveTable(first, record, target);
        // The joined tree belongs to this branch and is released whether or not it was written.
        featureTable_destroyList(&record.root);
    }
    for (int i = 1; !mergeAll && i <= tables; ++i) {
        FEATURE_TABLE_INFO* info = member(featureTableInfoList, i);
        if (!info)
            continue;
        FEATURE_TABLE_INFO record = *info;
        // An entry may come without its tree. It is then looked up by table name among the loaded
        // ones, and again only the copy receives it.
        if (!record.root)
            record.root = ftm_findFeatureListByTableName(gSettings.featureTableRoot,
                                                         tlConv_fromNarrow(info->cShortNameA).c_str());
        // For target "C:/out/roads.dict", a single table is written to that file. With several,
        // "roads" is ignored and each table is written under its short name in "C:/out/".
        saveTable(info, record, dictionaryFile(folder, tables == 1 ? base : tlConv_fromNarrow(info->cShortNameA)));
    }
    // Reached after both branches, also when a write was cancelled or a table was empty.
    featureTable_initialise();
    conform_initialise(nullptr);
    return TLLIB_SUCCESS;
}

int fte_exportDictionariesKeyin(const TChar*)
{
    if (!allowed() || !fteDialog_getDBP())
        return TLLIB_SUCCESS;
    U16 folder = dictionaryFolder();
    int tables = tlList_getSize(gSettings.featureTableInfoList);
    TChar chosen[MAXFILELENGTH] = {};
    if (tables <= 0) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"No feature tables are currently loaded", MSGBOX_ICON_Warning);
        return TLLIB_SUCCESS;
    }
    int status =
        tables == 1
            ? requestFile(
                  chosen,
                  dictionaryFile(folder, tlConv_fromNarrow(member(gSettings.featureTableInfoList, 1)->cShortNameA)),
                  u"*.dict, Trelvamond Dictionary [*.dict]", u"Export as Feature Dictionary")
            : tlDialog_requestSingleDir(chosen, folder.c_str(), u"Trelvamond Dictionary Output Directory", 0);
    // An empty choice is treated like a cancelled dialog.
    if (status != TLLIB_SUCCESS || !chosen[0])
        return TLLIB_SUCCESS;
    U16 path = chosen;
    // Without the closing separator splitPath would take the last folder for a file name: "C:/out"
    // would split into "C:/" and "out", and the tables would land one level too high.
    if (tables > 1 && path.back() != u'/' && path.back() != u'\\')
        path += u'/';  // a folder: each table is named after itself in it
    return fte_fileSaveActive(gSettings.featureTableInfoList, path.c_str(), false);
}

int fte_exportSelectionKeyin(const TChar*)
{
    FEATURE_TABLE_INFO* first = member(gSettings.featureTableInfoList, 1);
    if (!allowed() || !first)
        return TLLIB_SUCCESS;
    TChar name[128] = {};
    tlTChar_sprintf(name, u"%s_001", tlConv_fromNarrow(first->cShortNameA).c_str());
    TChar chosen[MAXFILELENGTH] = {};
    if (requestFile(chosen, dictionaryFile(dictionaryFolder(), name), u"*.dict, Feature Dictionary [*.dict]",
                    u"Export Selection as Feature Dictionary") != TLLIB_SUCCESS ||
        !chosen[0])
        return TLLIB_SUCCESS;
    U16 folder, base;
    splitPath(chosen, folder, base);
    // The new root is named after the file the user chose, not after the table the rows come from.
    TLLIB_SYMBOLOGYFEATURE* tree = featureTable_createList(base.c_str());
    // When no tree can be built from the selected rows, nothing is written and no message is shown
    // from here.
    if (tree && featureTable_createFromSelections(tree, 0, fteDialog_getListBoxP()) == TLLIB_SUCCESS) {
        // The first table's record serves as the header. It is a copy, so giving it the temporary
        // tree does not disturb the loaded table.
        FEATURE_TABLE_INFO header = *first;
        header.root = tree;
        saveWithRetry(header, chosen);
    }
    // Runs on success, failure and cancel alike, as the tree was built for this one file.
    featureTable_destroyList(&tree);
    return TLLIB_SUCCESS;
}

int fte_toggleExportMergeKeyin(const TChar*)
{
    // A reference, so the line below changes the setting itself.
    int32_t& merge = gSettings.dialog.prompts.disabled.iExportMergeDictionaries;
    // Any value other than zero counts as on and turns to 0.
    merge = merge ? 0 : 1;
    // With the editor closed the setting still switches and there is just no menu to redraw.
    if (MSDialog* editor = fteDialog_getDBP())
        fteDialog_updateMenuBar(editor);
    return TLLIB_SUCCESS;
}
