// server: feature tables in the standards server's database.
#include "server.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialog.h"
#include "loginCommands.h"
#include "loginDialog.h"
#include "mdlCommandQueue.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "standard.h"
#include "tlConfig.h"
#include "tlFileList.h"
#include "tlTChar.h"
#include "usersLogin.h"

#include "featureTable.h"
#include "mdlSystemCfg.h"
#include "msOutput.h"
#include "tlDialog.h"
#include "users.h"
#include "mainSettings.h"
#include "tlDB.h"

int server_getSingleTableInfoA(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, void* unused1, int unused2,
                               int* featureCount, char* additional)
{
    return TLLIB_ERROR;
}

int server_importFeatureTable(const TChar* tableName, const TChar* database, const TChar* userKey, int storage,
                              TLLIB_SYMBOLOGYFEATURE* root, int readOption1, int readOption2)
{
    return TLLIB_ERROR;
}

bool server_findFeatureTable(const TChar* tableName)
{
    if (!tableName || !tableName[0])
        return false;
    std::u16string table = u"Table_";
    table += tableName;
    return tlDB_findTable(table.c_str());
}

namespace
{
constexpr UInt64 CMD_DIALOG_TOOLBOX = 0x031a0100;

struct ServerState
{
    bool reopenRequest = false;
};

ServerState& state()
{
    static ServerState s;
    return s;
}

// The ";" list of the workspace's groups.
std::vector<std::u16string> allowedGroups()
{
    std::vector<std::u16string> groups;
    std::u16string all = gSettings.config.sUsersCurrentGroup;
    size_t start = 0;
    while (!all.empty()) {
        size_t end = all.find(u';', start);
        std::u16string entry = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (!entry.empty())
            groups.push_back(entry);
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return groups;
}

bool isGroupAttempt(bool ignoreCase)
{
    if (!gSettings.config.bUsersAllowGroups)
        return false;
    std::u16string login = usersFunc_wide(gSettings.User);
    for (const std::u16string& group : allowedGroups())
        if (ignoreCase ? tlTChar_strcmpi(group.c_str(), login.c_str()) == 0 : group == login)
            return true;
    return false;
}

bool builtInUser() { return gSettings.bJobReportUser || gSettings.bJobCertifyUser || gSettings.bJobSigningUser; }

// The login of the dialog's answer: a group passes no password.
int loginFromDialog()
{
    bool group = isGroupAttempt(false);
    UsersCredential credential;
    if (!group)
        credential = UsersCredential{UsersCredential::Password, gSettings.cPasswordA};
    return users_login(gSettings.User, credential, gSettings.cDatabaseNameA, gSettings.Discipline,
                       gSettings.config.lists.pFileDsnDir, false, false, false,
                       group || gSettings.config.bUsersAllowGroups);
}

void prefillLogin(bool groupAttempted)
{
    if (loginDialog_loggedIn()) {
        std::strncpy(gSettings.User, gSettings.userProfile.login, sizeof gSettings.User - 1);
        return;
    }
    // An empty login with exactly one allowed group counts as an attempt
    // of that group.
    std::vector<std::u16string> groups = allowedGroups();
    if ((groupAttempted || gSettings.config.bUsersAllowGroups) && groups.size() == 1 && !gSettings.User[0])
        tlTChar_tombs(gSettings.User, groups.front().c_str(), sizeof gSettings.User);
}
}  // namespace

int server_openConnectDialog()
{
    ServerState& s = state();
    bool groupAttempted = false;
    int result = TLLIB_ERROR;
    for (;;) {
        s.reopenRequest = false;
        TChar lock[256] = {};
        bool locked = tlConfig_getString(u"TRELVAMOND_LOCK_STANDARD_NAME", lock, 255) == TLLIB_SUCCESS && lock[0];
        if (!locked && standard_countSubDirs(gSettings.sStandardsDir) == 0) {
            std::strcpy(gSettings.cStandardA, "(Unnamed)");
            std::strcpy(gSettings.Discipline, "(Unnamed)");
            cmd_trelvamond_standard_empty(nullptr);
        }
        groupAttempted = isGroupAttempt(true) || groupAttempted;
        prefillLogin(groupAttempted);
        int action = 0;
        if (mdlDialog_openModal(&action, nullptr, LOGINDIALOG_ID) != SUCCESS)
            break;
        if (action == LOGINDIALOG_ACTION_DISCONNECT) {
            s.reopenRequest = !gSettings.bUnloading;
            server_disconnectDatabase();
            s.reopenRequest = false;
            break;
        }
        if (action != ACTIONBUTTON_OK)
            break;
        groupAttempted = isGroupAttempt(false) || groupAttempted;
        result = loginFromDialog();
        if (result != TLLIB_SUCCESS)
            continue;
        if (gSettings.Type == StorageMode_Database && gSettings.cDatabaseNameA[0] &&
            std::strcmp(gSettings.Discipline, gSettings.cDatabaseNameA) != 0)
            std::strncpy(gSettings.Discipline, gSettings.cDatabaseNameA, sizeof gSettings.Discipline - 1);
        break;
    }
    if (!groupAttempted && !gSettings.StorePassword && !builtInUser()) {
        std::memset(gSettings.cPasswordA, 0, sizeof gSettings.cPasswordA);
        std::memset(gSettings.DummyPassword, 0, sizeof gSettings.DummyPassword);
    }
    if (result == TLLIB_SUCCESS && loginDialog_loggedIn())
        mdlDialog_cmdNumberQueue(false, CMD_DIALOG_TOOLBOX, u"-1", CMDQUEUE_ALL_TASKS);
    return result;
}

int server_createDSNStringList(StringList** list, const TChar* pattern, const TChar* defaultName)
{
    if (!list || !pattern || !pattern[0])
        return TLLIB_ERROR;
    int found = tlFileList_fromStringExt(list, pattern, 0, false, false);
    if (found > 0)
        return TLLIB_SUCCESS;
    if (*list)
        return TLLIB_ERROR;
    *list = mdlStringList_create(1, 0);
    return *list && mdlStringList_setMember(*list, 0, defaultName ? defaultName : u"", nullptr) == SUCCESS
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

void server_disconnectDatabase()
{
    bool wasLoggedIn = gSettings.biDatabaseLogin || gSettings.biDisciplineLogin;
    dialog_closeAllWindows(true, true);
    featureTable_flush(&gSettings, false);
    if (gSettings.biDatabaseLogin) {
        tlDB_disconnectDatabase();
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CURRENT_DATABASE");
    } else {
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CURRENT_DISCIPLINE");
    }
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CURRENT_USER");
    users_readConfigDefinedPasswordFile(&gSettings);
    gSettings.biDatabaseLogin = 0;
    gSettings.biDisciplineLogin = 0;
    // The status text changes only when a login ends (not at every unload).
    if (wasLoggedIn)
        mdlOutput_printf(MSG_FIELD_Status, u"<Not connected to server>");
    tlDialog_syncRibbon();
    if (state().reopenRequest)
        server_openConnectDialog();
}
