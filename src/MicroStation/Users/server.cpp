// server: feature tables in the standards server's database.
#include "server.h"

#include <cctype>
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
#include "errorMsg.h"
#include "ftmIO.h"
#include "fDict.h"
#include "fileDict.h"
#include "tlList.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"

namespace
{

std::u16string wideOf(const char* text)
{
    if (!text)
        return u"";
    std::u16string out(std::strlen(text) + 1, u'\0');
    tlTChar_frommbs(out.data(), text, out.size());
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

std::string narrowOf(const TChar* text)
{
    if (!text)
        return {};
    size_t length = std::char_traits<char16_t>::length(text);
    std::string out(length * 4 + 1, '\0');
    tlTChar_tombs(out.data(), text, out.size());
    out.resize(std::strlen(out.c_str()));
    return out;
}

// The named column's text of the row (names compared ignoring case); null
// when the row has no such column.
const TChar* column(const MS_sqlda& row, const char16_t* name)
{
    for (int i = 0; i < row.numColumns; ++i)
        if (row.name && row.name[i] && tlStringMatch_cmpNoCase(row.name[i], name) == 0)
            return row.value && row.value[i] ? row.value[i] : u"";
    return nullptr;
}

// The user of a history row: User_Name, or User in older tables.
std::string userOf(const MS_sqlda& row)
{
    const TChar* user = column(row, u"User_Name");
    return narrowOf(user ? user : column(row, u"User"));
}

std::string textOf(const MS_sqlda& row, const char16_t* name, size_t limit)
{
    std::string text = narrowOf(column(row, name));
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

bool printable(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// The first row of the SELECT on the information table, or on its older
// name form when the table is not there.
bool firstInfoRow(MS_sqlda& row, const std::u16string& infoName, const char16_t* order)
{
    std::u16string older = u"_" + infoName.substr(1);
    for (const std::u16string& name : {infoName, older}) {
        TChar quoted[160] = {};
        if (tlDBWin_quoteIdentifierW(quoted, 160, name.c_str()) != 0 || !tlDB_findTable(name.c_str()))
            continue;
        std::u16string sql = u"SELECT * FROM " + std::u16string(quoted) + order + u";";
        UInt16 id = 0;
        if (tlDB_openCursorWithParams(&id, sql.c_str(), nullptr, 0) != 0)
            continue;
        std::memset(&row, 0, sizeof row);
        bool found = tlDB_fetchRowByID(&row, id) == 0;
        if (tlDB_closeCursorByID(id) == 0 && !found)
            tlDB_freeSQLDADescriptor(&row);
        if (found)
            return true;
    }
    return false;
}

void copyOut(char* out, const std::string& text, size_t limit)
{
    if (out)
        tlString_copyNA(out, text.c_str(), int(limit));
}

std::string byText(const std::string& date, const std::string& user)
{
    return user.empty() ? date : date + " by " + user + ".";
}

}  // namespace

int server_getDBTableName(TChar* out, const TChar* shortName, int size)
{
    if (!out || !shortName)
        return TLLIB_ERROR;
    std::u16string name = u"Table_" + std::u16string(shortName);
    tlTChar_copyN(out, name.c_str(), size > 0 ? size : 30);
    return TLLIB_SUCCESS;
}

int server_getDBInfoName(TChar* out, const TChar* shortName, int size)
{
    if (!out || !shortName)
        return TLLIB_ERROR;
    std::u16string name = u"iTable_" + std::u16string(shortName);
    tlTChar_copyN(out, name.c_str(), size > 0 ? size : 31);
    return TLLIB_SUCCESS;
}

int server_getShortTableName(TChar* out, const TChar* tableName)
{
    if (!out || !tableName || std::char_traits<char16_t>::length(tableName) < 6)
        return TLLIB_ERROR;
    tlTChar_copyN(out, tableName + 6, 31);
    return TLLIB_SUCCESS;
}

int server_getSingleTableInfoA(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, char* lastActionDate,
                               int lastActionSize, int* featureCount, char* additional)
{
    (void)database;
    if (!tableName || !tableName[0])
        return TLLIB_ERROR;
    TChar info[64] = {};
    server_getDBInfoName(info, wideOf(tableName).c_str(), 0);
    std::u16string infoName = info;
    int status = TLLIB_SUCCESS;
    if (description || created) {
        MS_sqlda row;
        if (firstInfoRow(row, infoName, u"")) {
            copyOut(description, textOf(row, u"Action", 255), 255);
            copyOut(created, byText(textOf(row, u"Action_Date", 255), userOf(row)), 127);
            tlDB_freeSQLDADescriptor(&row);
        } else {
            copyOut(description, "", 255);
            copyOut(created, "", 127);
            status = TLLIB_ERROR;
        }
    }
    if (modified || cacheDate || featureCount || version || additional || lastActionDate) {
        MS_sqlda row;
        if (firstInfoRow(row, infoName, u" ORDER BY Report_Number DESC")) {
            std::string date = textOf(row, u"Action_Date", 255);
            copyOut(modified, byText(date, userOf(row)), 127);
            if (lastActionDate && lastActionSize > 0)
                copyOut(lastActionDate, date, size_t(lastActionSize - 1));
            if (featureCount)
                *featureCount = tlTChar_atoi(column(row, u"Num_Features") ? column(row, u"Num_Features") : u"0");
            // The whole version: a three-character cut would read 1.12 as 1.1.
            std::string versionText = textOf(row, u"Table_Version", 63);
            copyOut(version, versionText, 63);
            fDict_splitDictVersion(versionText.c_str(), &gSettings.dialog.ftm.selected.iMajorVersion,
                                   &gSettings.dialog.ftm.selected.iMinorVersion);
            std::string flags = textOf(row, u"Table_Info", 255);
            copyOut(additional, printable(flags) ? flags : "", 255);
            tlDB_freeSQLDADescriptor(&row);
            if (cacheDate) {
                char cacheCreated[128] = {}, cacheModified[128] = {};
                fileDict_getCacheDates(cacheCreated, cacheModified, gSettings.cDatabaseNameA, gSettings.Discipline,
                                       tableName);
                copyOut(cacheDate, cacheModified, 255);
            }
        } else {
            copyOut(modified, "", 127);
            copyOut(version, "", 63);
            copyOut(additional, "", 255);
            if (featureCount)
                *featureCount = 0;
            status = TLLIB_ERROR;
        }
    }
    return status;
}

int server_readTableInfo(FEATURE_TABLE_INFO* info, const char* database, const char* tableName,
                         const char* lockedTables)
{
    if (!info || !tableName)
        return TLLIB_ERROR;
    std::memset(info, 0, sizeof *info);
    tlString_copyNA(info->cShortNameA, tableName, 63);
    int status = server_getSingleTableInfoA(tableName, database, info->cDescrA, info->cVersionA, info->cCreatedA,
                                            info->cModifiedA, info->cCacheCreatedA, nullptr, 0,
                                            &info->iNumFeatures, info->cIsVORNEXA);
    if (status != TLLIB_SUCCESS)
        tlString_copyNA(info->cDescrA, "[Information Table not found]", 255);
    std::string flags = info->cIsVORNEXA;
    for (char& c : flags)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    bool vornex = flags.find("TRUE") != std::string::npos;
    info->iIsVORNEX = vornex ? 1 : 0;
    tlString_copyNA(info->cIsVORNEXA, vornex ? "VORNEX=True" : "VORNEX=False", 63);
    fDict_splitDictVersion(info->cVersionA, &info->iMajorVersion, &info->iMinorVersion);
    info->biLocked = lockedTables && tlStringAsList_isMemberA(lockedTables, tableName, ",", " ", true) ? 1 : 0;
    return status;
}

int server_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* lockedTables,
                                const char* database, const char* fileDsnFolders, const char* excluded)
{
    (void)fileDsnFolders;
    if (!list)
        return TLLIB_SUCCESS;
    if (database && database[0]) {
        char active[256] = {};
        if (tlDB_getActiveDatabaseA(active) != TLLIB_SUCCESS || tlStringMatch_cmpNoCaseA(active, database) != 0) {
            std::vector<char> name(database, database + std::strlen(database) + 1);
            int status = tlDB_attachDatabaseA(name.data(), nullptr);
            if (status != TLLIB_SUCCESS)
                return status;
        }
    }
    if (count)
        *count = 0;
    if (int size = tlList_getSize(list); size > 0)
        tlList_deleteMemberByIndex(list, 1, size);
    StringList* tables = nullptr;
    if (tlDB_describeDatabase(&tables) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    for (int i = 0; i < mdlStringList_size(tables); ++i) {
        const WChar* table = nullptr;
        if (mdlStringList_getMember(&table, nullptr, tables, i) != 0 || !table ||
            tlStringMatch_cmpNoCaseN(table, u"Table_", 6) != 0)
            continue;
        std::string name = narrowOf(table + 6);
        if (name.empty() || tlStringMatch_cmpNoCaseA(name.c_str(), "Suggested_Features") == 0 ||
            (excluded && tlStringAsList_isMemberA(excluded, name.c_str(), ",;", " ", true)))
            continue;
        FEATURE_TABLE_INFO info;
        if (server_readTableInfo(&info, database, name.c_str(), lockedTables) != TLLIB_SUCCESS)
            continue;
        tlList_insertAfterMemberIndex(list, -1, 1, &info);
        if (count)
            ++*count;
    }
    mdlStringList_destroy(tables);
    return TLLIB_SUCCESS;
}

int server_importFeatureTable(const TChar* tableName, const TChar* database, const TChar* userKey, int storage,
                              TLLIB_SYMBOLOGYFEATURE* root, int readOption1, int readOption2)
{
    (void)userKey;
    if (!tableName || !tableName[0])
        return TLLIB_ERROR;
    const TChar* source = database ? database : u"";
    ftmIO_resetRowCount(0);
    TChar table[64] = {};
    server_getDBTableName(table, tableName, 0);
    std::string shortName = narrowOf(tableName);
    auto mappingCheck = [&] {
        featureTable_checkFeatureTableMapping(root, readOption1 != 0, false, readOption1 != 0, readOption1 != 0,
                                              false, false, readOption2 != 0, readOption2 != 0);
    };

    // An unchanged table is read from the local cache copy.
    TChar cachePath[512] = {};
    std::u16string standard = wideOf(gSettings.cStandardA);
    std::u16string discipline = wideOf(gSettings.Discipline);
    if (root && fDict_getCachePath(cachePath, standard.c_str(), source, discipline.c_str(), storage, tableName,
                                   u"DICT", false) == TLLIB_SUCCESS) {
        char modified[128] = {};
        server_getSingleTableInfoA(shortName.c_str(), nullptr, nullptr, nullptr, nullptr, modified, nullptr, nullptr,
                                   0, nullptr, nullptr);
        char cacheCreated[128] = {}, cacheModified[128] = {};
        fileDict_getCacheDates(cacheCreated, cacheModified, narrowOf(source).c_str(), gSettings.Discipline,
                               shortName.c_str());
        if (modified[0] && std::strcmp(modified, cacheModified) == 0 &&
            fDict_loadCacheFile(root, source, tableName) == TLLIB_SUCCESS) {
            mappingCheck();
            return TLLIB_SUCCESS;
        }
    }

    if (!tlDB_findTable(table)) {
        std::u16string text = u"ERROR: Couldn't import Feature Table '" + std::u16string(tableName) +
                              u"'. The table could not be found in the database.\n\nCheck that the table name is "
                              u"under 25 characters, and modify the table name to be shorter if it is over 25 "
                              u"characters.";
        errorMsg_logMessage(text.c_str(), MSGBOX_ERROR, MSGBOX_ICON_Warning, 1);
        return TLLIB_ERROR;
    }
    TChar quoted[160] = {};
    tlDBWin_quoteIdentifierW(quoted, 160, table);
    std::u16string sql = u"SELECT * FROM " + std::u16string(quoted) + u" ORDER BY Id ASC;";
    UInt16 id = 0;
    if (!root || tlDB_openCursorWithParams(&id, sql.c_str(), nullptr, 0) != 0) {
        std::u16string text = u"ERROR: Couldn't import Feature Table '" + std::u16string(tableName) + u"'";
        errorMsg_logDBError(text.c_str(), TLLIB_ERROR);
        return TLLIB_ERROR;
    }
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    int count = 0;
    while (tlDB_fetchRowByID(&row, id) == 0)
        if (!ftmIO_importFeature(root, &row, &count))
            break;
    if (tlDB_closeCursorByID(id) == 0)
        tlDB_freeSQLDADescriptor(&row);

    // The cache copy carries the history's texts, so the next import can
    // tell that it is current.
    FEATURE_TABLE_INFO info{};
    tlString_copyNA(info.cShortNameA, shortName.c_str(), 63);
    server_getSingleTableInfoA(shortName.c_str(), nullptr, info.cDescrA, info.cVersionA, info.cCreatedA,
                               info.cModifiedA, nullptr, nullptr, 0, &info.iNumFeatures, info.cIsVORNEXA);
    info.root = root;
    fDict_saveCacheFile(&info, source);
    mappingCheck();
    return TLLIB_SUCCESS;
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

std::u16string wide(const char* text)
{
    std::u16string out(std::strlen(text) + 1, u'\0');
    size_t n = tlTChar_frommbs(out.data(), text, out.size());
    out.resize(n == static_cast<size_t>(-1) ? 0 : n);
    return out;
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
    std::u16string login = wide(gSettings.User);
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
