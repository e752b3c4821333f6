// ftmSync: copying feature tables between File-DSN databases.
#include "ftmSync.h"

#include <cstring>
#include <string>

#include "dialog.h"
#include "featureTableMgr.h"
#include "fileDict.h"
#include "ftmDialog.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "standard.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "users.h"
#include "usersFunc.h"
#include "usersTypes.h"

namespace {
using U16 = std::u16string;

// The setting can be null, and building a string from a null pointer is undefined, so null becomes
// an empty folder list here.
U16 fileDsnFolders() { return gSettings.config.lists.pFileDsnDir ? U16(gSettings.config.lists.pFileDsnDir) : U16(); }

U16 config(const TChar* name)
{
    // The buffer starts zeroed and the call is told 1023, which keeps the last element free for
    // the terminator.
    TChar value[1024] = {};
    tlConfig_getString(name, value, 1023);
    return value;
}

// An empty choice of the dialog starts as the login's data source.
void defaultToLogin(char* choice)
{
    // The parameter is a plain pointer, so the limit has to come from a settings field. It is the
    // size of cSourceDatabaseA for both choices, so cDestDatabaseA must not be smaller.
    if (!choice[0])
        std::snprintf(choice, sizeof gSettings.dialog.ftm.sync.cSourceDatabaseA, "%s", gSettings.cDatabaseNameA);
}

bool dialogAccepted()
{
    // The choices live in gSettings rather than in locals. The defaults filled in here therefore
    // remain after a cancel, and the key-in reads the result from the same place.
    FTM_SYNC_SETTINGS& sync = gSettings.dialog.ftm.sync;
    defaultToLogin(sync.cSourceDatabaseA);
    defaultToLogin(sync.cDestDatabaseA);
    int lastAction = 0;
    return mdlDialog_openModal(&lastAction, nullptr, FTMSYNC_DIALOG) == SUCCESS && lastAction == ACTIONBUTTON_OK;
}
}  // namespace

int ftm_synchroniseDatabases(const TChar* source, const TChar* destination, const TChar* tables)
{
    if (!source || !destination)
        return TLLIB_ERROR;
    U16 folders = fileDsnFolders();
    TChar sourcePath[256] = {};
    TChar destinationPath[256] = {};
    if (tlDB_findFileDSN(sourcePath, source, folders.c_str()) != TLLIB_SUCCESS ||
        tlDB_findFileDSN(destinationPath, destination, folders.c_str()) != TLLIB_SUCCESS)
        return TLLIB_SUCCESS;  // nothing to copy between

    // Read before the copy, because the name is needed afterwards to attach the same database
    // again.
    char attached[256] = {};
    tlDB_getActiveDatabaseA(attached);
    TChar longType[64] = {};
    tlConfig_getCfgVar(longType, u"_TRELVAMOND_SQL_LONG_STRING", 63);
    U16 disallowed = config(u"_TRELVAMOND_DISALLOWED_TABLE_NAMES");
    WChar message[512] = {};
    int status = featureTableMgr_synchroniseDatabasesW(sourcePath, destinationPath, tables, disallowed.c_str(),
                                                       longType[0] ? longType : nullptr, message);
    if (status != TLLIB_SUCCESS)
        tlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Warning);
    else
        tlDialog_openMessageBox(MSGBOX_INFO, message, MSGBOX_ICON_Information);

    // Runs after a failed copy as well. An empty name means no database was noted before the copy,
    // so there is nothing to go back to.
    if (attached[0]) {
        std::string folderList = tlConv_toNarrow(folders.c_str());
        tlDB_attachDatabaseA(attached, sizeof attached, folderList.c_str());
    }
    // The copy itself accepts a null or empty list, but without names there are no members to
    // walk, so the cache step is skipped. A list such as "A,B;C" is split at both separators into
    // A, B and C.
    if (tables && tables[0]) {
        U16 standard = tlConv_fromNarrow(gSettings.cStandardA);
        tlStringAsList_processMembers(fileDict_deleteCacheByTableList, tables, u",;", standard.c_str(), destination, 0);
    }
    return status;
}

void ftmHooks_syncComboBox(DialogItemMessage* message)
{
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    // Set first and withdrawn in the default case, so a message type added to the switch counts as
    // handled unless it says otherwise.
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (item)
            mdlDialog_comboBoxSetStrListP(item, standard_listFileDSNs());
        break;
    case DITEM_MESSAGE_DESTROY:
        if (item)
            if (StringList* list = mdlDialog_comboBoxGetStrListP(item)) {
                // The item lets go of the list before it is destroyed, so it never points at freed
                // memory.
                mdlDialog_comboBoxSetStrListP(item, nullptr);
                mdlStringList_destroy(list);
            }
        break;
    case DITEM_MESSAGE_SYNCHRONIZE:
    case DITEM_MESSAGE_ALLCREATED: break;
    default: message->msgUnderstood = false; break;
    }
}

int ftm_synchroniseKeyin(const TChar*)
{
    // Both conditions are tested before the dialog opens, so a refused user sees no dialog and the
    // stored choices stay untouched.
    if (!users_checkPrivilege(USERPRIV_MODIFY_STANDARD, u"Administrator") || !ftmDialog_find())
        return TLLIB_ERROR;
    if (!dialogAccepted())
        return TLLIB_ERROR;
    const FTM_SYNC_SETTINGS& sync = gSettings.dialog.ftm.sync;
    // Case is ignored, so "Plant" and "PLANT" count as one database. Two empty choices both start
    // as the login's data source and, accepted unchanged, end here too.
    if (tlStringMatch_cmpNoCaseA(sync.cSourceDatabaseA, sync.cDestDatabaseA) == 0) {
        tlDialog_openMessageBox(
            MSGBOX_INFO,
            u"WARNING: The source and destination databases are the same.\nYou cannot synchronise a "
            u"database with itself.",
            MSGBOX_ICON_Warning);
        return TLLIB_ERROR;
    }
    U16 source = tlConv_fromNarrow(sync.cSourceDatabaseA);
    U16 destination = tlConv_fromNarrow(sync.cDestDatabaseA);
    // Starts null and is filled by the table choice. It is released once below, on the path shared
    // by a completed and a failed choice.
    TChar* tables = nullptr;
    int status = dialog_browseForFeatureTables(&tables, source.c_str(), 0, nullptr, nullptr);
    if (status == TLLIB_SUCCESS)
        status = ftm_synchroniseDatabases(source.c_str(), destination.c_str(), tables);
    tlStringDynamic_free(&tables);
    return status;
}
