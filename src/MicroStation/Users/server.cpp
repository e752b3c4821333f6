// server: feature tables in the standards server's database.
#include "server.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "dialog.h"
#include "loginCommands.h"
#include "loginDialog.h"
#include "mdlCommandQueue.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "standard.h"
#include "standardKeyin.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFileList.h"
#include "tlTChar.h"
#include "usersLogin.h"

#include "errorMsg.h"
#include "fDict.h"
#include "featureCache.h"
#include "featureFunc.h"
#include "featureTable.h"
#include "featureTableDB.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "msOutput.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlList.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "users.h"
#if TRELVAMOND_V8I
#include "v8iGlue.h"
#endif

namespace {

// The named column's text of the row (names compared ignoring case); null
// when the row has no such column.
const TChar* column(const MS_sqlda& row, const char16_t* name)
{
    // A cell without a value comes back as an empty string, so null means only that the column is
    // missing. userOf relies on that difference to decide when to look for the older column.
    for (int i = 0; i < row.numColumns; ++i)
        if (row.name && row.name[i] && tlStringMatch_cmpNoCase(row.name[i], name) == 0)
            return row.value && row.value[i] ? row.value[i] : u"";
    return nullptr;
}

// The user of a history row: User_Name, or User in older tables.
std::string userOf(const MS_sqlda& row)
{
    const TChar* user = column(row, u"User_Name");
    // The choice goes by which column exists, not by its content: an empty User_Name stays empty
    // and does not fall back to User. byText then leaves out the " by " part.
    return tlConv_toNarrow(user ? user : column(row, u"User"));
}

// The limit counts bytes of the converted narrow text, not characters of the wide column.
std::string textOf(const MS_sqlda& row, const char16_t* name, size_t limit)
{
    std::string text = tlConv_toNarrow(column(row, name));
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Tabs and line breaks count as unprintable, bytes from 0x80 up pass, and an empty text passes
// too. One bad byte makes the caller drop the whole Table_Info text instead of just that byte.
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
    // The first character is swapped for an underscore: "iTable_Roads" gives "_Table_Roads". The
    // name must not be empty, because substr(1) throws on an empty string; the callers pass names
    // with the "iTable_" prefix.
    std::u16string older = u"_" + infoName.substr(1);
    for (const std::u16string& name : {infoName, older}) {
        TChar quoted[160] = {};
        // The table is looked up before the SELECT, so a missing one moves on to the older name
        // without running a statement that must fail.
        if (tlDBWin_quoteIdentifierW(quoted, 160, name.c_str()) != 0 || !tlDB_findTable(name.c_str()))
            continue;
        std::u16string sql = u"SELECT * FROM " + std::u16string(quoted) + order + u";";
        UInt16 id = 0;
        if (tlDB_openCursorWithParams(&id, sql.c_str(), nullptr, 0) != 0)
            continue;
        // The descriptor starts zeroed because the fetch fills it in place. When the function
        // returns true it belongs to the caller, who must release it with tlDB_freeSQLDADescriptor
        // after the last use of its texts.
        std::memset(&row, 0, sizeof row);
        bool found = tlDB_fetchRowByID(&row, id) == 0;
        // The cursor is closed whether or not a row came. Without a row the descriptor is released
        // here, so callers free it only after a true result.
        if (tlDB_closeCursorByID(id) == 0 && !found)
            tlDB_freeSQLDADescriptor(&row);
        if (found)
            return true;
    }
    return false;
}

// The limit leaves out the terminator: callers pass 255 for a 256-byte field and 63 for a 64-byte
// one. A null output means the caller does not want the value.
void copyOut(char* out, const std::string& text, size_t limit)
{
    if (out)
        tlString_copyNA(out, text.c_str(), int(limit));
}

// Gives "<date> by <user>." with a closing full stop, or the bare date when there is no user.
// server_exportTable builds its modified text in the same form, and the import compares such texts
// byte for byte, so both must change together.
std::string byText(const std::string& date, const std::string& user)
{
    return user.empty() ? date : date + " by " + user + ".";
}

}  // namespace

// Takes the short name and adds the prefix. Without a size the limit is 30: six characters for
// "Table_" and 24 for the short name, so a longer short name is cut and no longer matches its full
// table name.
int server_getDBTableName(TChar* out, const TChar* shortName, int size)
{
    if (!out || !shortName)
        return TLLIB_ERROR;
    std::u16string name = u"Table_" + std::u16string(shortName);
    tlTChar_copyN(out, name.c_str(), size > 0 ? size : 30);
    return TLLIB_SUCCESS;
}

// The default limit is one more than for the feature table because the prefix is one longer: 31
// less the seven of "iTable_" leaves the same 24 characters. Both names of a table are therefore
// cut at the same place.
int server_getDBInfoName(TChar* out, const TChar* shortName, int size)
{
    if (!out || !shortName)
        return TLLIB_ERROR;
    std::u16string name = u"iTable_" + std::u16string(shortName);
    tlTChar_copyN(out, name.c_str(), size > 0 ? size : 31);
    return TLLIB_SUCCESS;
}

// Skips six characters without checking that they are "Table_", so the caller must pass a feature
// table's full name: "Table_Roads" gives "Roads". A name of exactly six characters succeeds with
// an empty result.
int server_getShortTableName(TChar* out, const TChar* tableName)
{
    if (!out || !tableName || std::char_traits<char16_t>::length(tableName) < 6)
        return TLLIB_ERROR;
    tlTChar_copyN(out, tableName + 6, 31);
    return TLLIB_SUCCESS;
}

// Takes the short name and reads the history from both ends: the lowest report number gives
// description and creation, the highest gives the current state. Null outputs are skipped, and a
// whole query is saved when none of its outputs is wanted. Without a history row the status is an
// error and most outputs are blanked, but cacheDate and lastActionDate keep their content, so
// callers hand them in zeroed.
int server_getSingleTableInfoA(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, char* lastActionDate, int lastActionSize,
                               int* featureCount, char* additional)
{
    if (!tableName || !tableName[0])
        return TLLIB_ERROR;
    // The cache copy is the named database's; without a name, the login's.
    const char* cacheDatabase = database && database[0] ? database : gSettings.cDatabaseNameA;
    TChar info[64] = {};
    server_getDBInfoName(info, tlConv_fromNarrow(tableName).c_str(), 0);
    std::u16string infoName = info;
    int status = TLLIB_SUCCESS;
    if (description || created) {
        MS_sqlda row;
        // Row 1's Action serves as the table's description. server_renameFeatureTable writes a
        // changed description into that same row, so the two must agree on which row is meant.
        if (firstInfoRow(row, infoName, u" ORDER BY Report_Number")) {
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
        // Descending order makes the first fetched row the latest action, so one fetch gives the
        // current date, user, feature count and version.
        if (firstInfoRow(row, infoName, u" ORDER BY Report_Number DESC")) {
            std::string date = textOf(row, u"Action_Date", 255);
            copyOut(modified, byText(date, userOf(row)), 127);
            // lastActionSize is the size of the whole buffer, terminator included, unlike the
            // fixed limits around it; hence the one less.
            if (lastActionDate && lastActionSize > 0)
                copyOut(lastActionDate, date, size_t(lastActionSize - 1));
            // The count is read as text and parsed. A history table without the column gives 0.
            if (featureCount)
                *featureCount = tlTChar_atoi(column(row, u"Num_Features") ? column(row, u"Num_Features") : u"0");
            // The whole version: a three-character cut would read 1.12 as 1.1.
            std::string versionText = textOf(row, u"Table_Version", 63);
            copyOut(version, versionText, 63);
            // Besides filling the outputs, this updates the selection's version numbers in
            // gSettings. It happens whenever a newest row is read, even when the caller did not
            // ask for the version.
            fDict_splitDictVersion(versionText.c_str(), &gSettings.dialog.ftm.selected.iMajorVersion,
                                   &gSettings.dialog.ftm.selected.iMinorVersion);
            std::string flags = textOf(row, u"Table_Info", 255);
            copyOut(additional, printable(flags) ? flags : "", 255);
            tlDB_freeSQLDADescriptor(&row);
            // The date comes from the local cache copy, found by database, current discipline and
            // table. It is looked up only when there is a history row, and only the copy's
            // modified text is handed out.
            if (cacheDate) {
                char cacheCreated[128] = {}, cacheModified[128] = {};
                fileDict_getCacheDates(cacheCreated, cacheModified, cacheDatabase, gSettings.Discipline, tableName);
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

namespace {
// The narrow text into a wide output of `size` units (skipped when null); the
// output is as large as the narrow field it comes from, so a cut is intended.
void wideOut(TChar* out, const char* text, int size)
{
    if (out)
        (void)tlConv_fromNarrowN(out, size_t(size), text);
}
}  // namespace

// The wide form works through narrow buffers and passes null on for each output that is not
// wanted, so the narrow form can still skip its queries. The outputs are written after a failure
// too and are then blank where the narrow form set nothing. Callers must provide 256 units for
// description, cacheDate and additional, 64 for version and 128 for created and modified.
int server_getSingleTableInfo(const TChar* tableName, const TChar* database, TChar* description, TChar* version,
                              TChar* created, TChar* modified, TChar* cacheDate, TChar* lastActionDate,
                              int lastActionSize, int* featureCount, TChar* additional)
{
    if (!tableName)
        return TLLIB_ERROR;
    char descriptionA[256] = {}, versionA[64] = {}, createdA[128] = {}, modifiedA[128] = {}, cacheDateA[256] = {},
         additionalA[256] = {};
    // The size comes from the caller, so this buffer is allocated; a single zero byte stands in
    // when the date is not wanted.
    std::vector<char> lastActionA(lastActionDate && lastActionSize > 0 ? size_t(lastActionSize) : 1, 0);
    // The converted names are temporaries that live until the end of this full expression, which
    // covers the call. Pointers to them must not be kept in variables for use after it.
    int status = server_getSingleTableInfoA(
        tlConv_toNarrow(tableName).c_str(), database ? tlConv_toNarrow(database).c_str() : nullptr,
        description ? descriptionA : nullptr, version ? versionA : nullptr, created ? createdA : nullptr,
        modified ? modifiedA : nullptr, cacheDate ? cacheDateA : nullptr, lastActionDate ? lastActionA.data() : nullptr,
        lastActionDate ? lastActionSize : 0, featureCount, additional ? additionalA : nullptr);
    wideOut(description, descriptionA, 256);
    wideOut(version, versionA, 64);
    wideOut(created, createdA, 128);
    wideOut(modified, modifiedA, 128);
    wideOut(cacheDate, cacheDateA, 256);
    wideOut(additional, additionalA, 256);
    if (lastActionDate && lastActionSize > 0)
        wideOut(lastActionDate, lastActionA.data(), lastActionSize);
    return status;
}

// Clears the whole record before filling it, so anything the caller kept there, such as a root, is
// lost. After a failed read the record still has its name, a placeholder description and the lock
// state, while the status tells the caller to treat it as incomplete.
int server_readTableInfo(FEATURE_TABLE_INFO* info, const char* database, const char* tableName,
                         const char* lockedTables)
{
    if (!info || !tableName)
        return TLLIB_ERROR;
    std::memset(info, 0, sizeof *info);
    tlString_copyNA(info->cShortNameA, tableName, 63);
    int status = server_getSingleTableInfoA(tableName, database, info->cDescrA, info->cVersionA, info->cCreatedA,
                                            info->cModifiedA, info->cCacheCreatedA, nullptr, 0, &info->iNumFeatures,
                                            info->cIsVORNEXA);
    if (status != TLLIB_SUCCESS)
        tlString_copyNA(info->cDescrA, "[Information Table not found]", 255);
    std::string flags = info->cIsVORNEXA;
    for (char& c : flags)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The flag is set by "TRUE" anywhere in the text, ignoring case: "vornex=true" and "True" both
    // count. The text is then rewritten to one of two fixed spellings, so later readers need not
    // handle the variants.
    bool vornex = flags.find("TRUE") != std::string::npos;
    info->iIsVORNEX = vornex ? 1 : 0;
    tlString_copyNA(info->cIsVORNEXA, vornex ? "VORNEX=True" : "VORNEX=False", 63);
    fDict_splitDictVersion(info->cVersionA, &info->iMajorVersion, &info->iMinorVersion);
    info->biLocked = lockedTables && tlStringAsList_isMemberA(lockedTables, tableName, ",", " ", true) ? 1 : 0;
    return status;
}

// A null list counts as success with nothing done. A named database that is not the active one is
// attached first and stays attached afterwards. If attaching fails, the list and the count are
// left as they were.
int server_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* lockedTables, const char* database,
                                const char* fileDsnFolders, const char* excluded)
{
    if (!list)
        return TLLIB_SUCCESS;
    if (database && database[0]) {
        char active[256] = {};
        // Attaching is skipped when the named database is already active, compared ignoring case,
        // so refreshing the list does not reconnect.
        if (tlDB_getActiveDatabaseA(active) != TLLIB_SUCCESS || tlStringMatch_cmpNoCaseA(active, database) != 0) {
            // Through its File DSN found along the folders when they are
            // given; without them the name is a data source's.
            char name[256] = {};
            // The attach call takes a writable buffer and its size, so the constant name goes into
            // a local copy.
            tlString_copyNA(name, database, sizeof name - 1);
            int status = tlDB_attachDatabaseA(name, sizeof name, fileDsnFolders ? fileDsnFolders : "");
            if (status != TLLIB_SUCCESS)
                return status;
        }
    }
    if (count)
        *count = 0;
    // Members are numbered from 1 here, so 1 to size clears the list. From this point on a failure
    // leaves the list empty instead of showing the tables of the previous database.
    if (int size = tlList_getSize(list); size > 0)
        tlList_deleteMemberByIndex(list, 1, size);
    StringList* tables = nullptr;
    if (tlDB_describeDatabase(&tables) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    for (int i = 0; i < mdlStringList_size(tables); ++i) {
        const WChar* table = nullptr;
        // The prefix test picks the feature tables out of everything in the database.
        // "iTable_Roads" and "_Table_Roads" do not start with "Table_", so the information tables
        // drop out as well.
        if (mdlStringList_getMember(&table, nullptr, tables, i) != 0 || !table ||
            tlStringMatch_cmpNoCaseN(table, u"Table_", 6) != 0)
            continue;
        std::string name = tlConv_toNarrow(table + 6);
        if (name.empty() || tlStringMatch_cmpNoCaseA(name.c_str(), "Suggested_Features") == 0 ||
            (excluded && tlStringAsList_isMemberA(excluded, name.c_str(), ",;", " ", true)))
            continue;
        FEATURE_TABLE_INFO info;
        // A table whose history cannot be read is left out of the list, although the record would
        // carry a placeholder description.
        if (server_readTableInfo(&info, database, name.c_str(), lockedTables) != TLLIB_SUCCESS)
            continue;
        tlList_insertAfterMemberIndex(list, -1, 1, &info);
        if (count)
            ++*count;
    }
    mdlStringList_destroy(tables);
    return TLLIB_SUCCESS;
}

// Tries the local cache copy first, then reads the rows from the database and saves a fresh copy.
// Both ways end in the same mapping check. The record supplies the table's name and the expected
// number of rows; the features go under root.
int server_importFeatureTable(const FEATURE_TABLE_INFO* info, const TChar* database, const TChar* discipline,
                              bool useCache, TLLIB_SYMBOLOGYFEATURE* root, bool checkMapping, bool showMapping)
{
    if (!info || !info->cShortNameA[0])
        return TLLIB_ERROR;
    const TChar* source = database ? database : u"";
    ftmIO_resetRowCount(0);
    std::string shortName = info->cShortNameA;
    std::u16string tableName = tlConv_fromNarrow(info->cShortNameA);
    TChar table[64] = {};
    server_getDBTableName(table, tableName.c_str(), 0);
    // One lambda serves the cached and the database path, so a table gets the same check wherever
    // it was read from.
    auto mappingCheck = [&] {
        featureTable_checkFeatureTableMapping(root, checkMapping, false, checkMapping, checkMapping, false, false,
                                              showMapping, showMapping);
    };

    // An unchanged table is read from the local cache copy.
    TChar cachePath[512] = {};
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    const TChar* disciplineName = discipline ? discipline : u"";
    if (useCache && root &&
        fDict_getCachePath(cachePath, standard.c_str(), source, disciplineName, StorageMode_Database, tableName.c_str(),
                           u"DICT", false) == TLLIB_SUCCESS) {
        char modified[128] = {};
        server_getSingleTableInfoA(shortName.c_str(), nullptr, nullptr, nullptr, nullptr, modified, nullptr, nullptr, 0,
                                   nullptr, nullptr);
        char cacheCreated[128] = {}, cacheModified[128] = {};
        fileDict_getCacheDates(cacheCreated, cacheModified, tlConv_toNarrow(source).c_str(),
                               tlConv_toNarrow(disciplineName).c_str(), shortName.c_str());
        // The copy is current when its modified text equals the history's, date and user together:
        // the same date with another user counts as changed. An empty history text does not count
        // as a match. If loading the copy fails, the code falls through to the database read.
        if (modified[0] && std::strcmp(modified, cacheModified) == 0 &&
            fDict_loadCacheFile(root, source, tableName.c_str()) == TLLIB_SUCCESS) {
            mappingCheck();
            return TLLIB_SUCCESS;
        }
    }

    // The name tested here was cut by server_getDBTableName, so a short name of 25 or more
    // characters is looked up without its end and is not found. That is why the message speaks of
    // the length.
    if (!tlDB_findTable(table)) {
        std::u16string text = u"ERROR: Couldn't import Feature Table '" + tableName +
                              u"'. The table could not be found in the database.\n\nCheck that the table name is "
                              u"under 25 characters, and modify the table name to be shorter if it is over 25 "
                              u"characters.";
        errorMsg_logMessage(text.c_str(), MSGBOX_ERROR, MSGBOX_ICON_Warning, 1);
        return TLLIB_ERROR;
    }
    TChar quoted[160] = {};
    tlDBWin_quoteIdentifierW(quoted, 160, table);
    // SQL promises no row order without ORDER BY. Sorting by Id gives the importer the rows in the
    // order of their numbers, not in whatever order the server stores them.
    std::u16string sql = u"SELECT * FROM " + std::u16string(quoted) + u" ORDER BY Id ASC;";
    UInt16 id = 0;
    // The test for a null root comes first, so no cursor is opened, and none needs closing, when
    // there is nowhere to put the features.
    if (!root || tlDB_openCursorWithParams(&id, sql.c_str(), nullptr, 0) != 0) {
        std::u16string text = u"ERROR: Couldn't import Feature Table '" + tableName + u"'";
        errorMsg_logDBError(text.c_str(), TLLIB_ERROR);
        return TLLIB_ERROR;
    }
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    int count = 0;
    // The bar advances by the rows read against the record's feature count.
    int expected = info->iNumFeatures;
    bool bar = gSettings.bGraphicsMode != 0;
    if (bar) {
        TChar message[160] = {};
        tlTChar_snprintf(message, 159, u"Importing Feature Table '%s'", tableName.c_str());
        tlDialog_statusOpenCompletionBar(message);
    }
    int shown = 0;
    while (tlDB_fetchRowByID(&row, id) == 0) {
        if (bar && expected > 1) {
            // With 120 expected rows, row 30 gives 30 * 100 / 120 = 25 percent. The bar moves only
            // when the whole percent grows, which saves updates on large tables, and values above
            // 100 are ignored when the table has more rows than its history says. The guard above
            // also keeps a zero count out of the division.
            int percent = count * 100 / expected;
            if (percent > shown && percent <= 100)
                tlDialog_statusUpdateCompletionBar(nullptr, shown = percent);
        }
        if (!ftmIO_importFeature(root, &row, &count))
            break;
    }
    if (tlDB_closeCursorByID(id) == 0)
        tlDB_freeSQLDADescriptor(&row);
    if (bar)
        tlDialog_statusCloseCompletionBar();

    // The cache copy carries the history's texts, so the next import can
    // tell that it is current.
    FEATURE_TABLE_INFO cached{};
    tlString_copyNA(cached.cShortNameA, shortName.c_str(), 63);
    // The history is read again and does not come from the caller's record, which may be older
    // than the rows just read. The modified text stored here is what the next import compares.
    server_getSingleTableInfoA(shortName.c_str(), nullptr, cached.cDescrA, cached.cVersionA, cached.cCreatedA,
                               cached.cModifiedA, nullptr, nullptr, 0, &cached.iNumFeatures, cached.cIsVORNEXA);
    cached.root = root;
    fDict_saveCacheFile(&cached, source);
    mappingCheck();
    return TLLIB_SUCCESS;
}

// The table loader reads database tables through this module: registered
// when the plug-in is loaded, so that every load reaches it.
namespace {
const FeatureTable_DatabaseStore databaseStore = {server_getSingleTableInfoA, server_importFeatureTable};
// The comma expression makes the call part of initialising a constant, so it runs at load time
// without anyone calling it. The table of functions has static lifetime, so its registered address
// stays valid.
[[maybe_unused]] const bool databaseStoreRegistered = (featureTable_setDatabaseStore(&databaseStore), true);
#if TRELVAMOND_V8I
// The V8i configuration's loader reads the information through its glue.
[[maybe_unused]] const bool v8iTableInfoRegistered = (v8iGlue_setTableInfoReader(server_getSingleTableInfoA), true);
#endif
}  // namespace

namespace {

// A table name cannot be bound to a "?" placeholder like a value, so it has to go into the
// statement's text, quoted. The statements below take their table names through this function.
std::u16string quotedName(const std::u16string& name)
{
    TChar quoted[160] = {};
    tlDBWin_quoteIdentifierW(quoted, 160, name.c_str());
    return quoted;
}

// False also when the table cannot be described. server_updateInfoTable then tries to add the
// column, and the failing ALTER TABLE reports the problem.
bool hasColumn(const std::u16string& table, const char16_t* name)
{
    MS_sqlda columns;
    std::memset(&columns, 0, sizeof columns);
    if (tlDB_describeTable(&columns, table.c_str()) != 0)
        return false;
    bool found = false;
    for (int i = 0; i < columns.numColumns && !found; ++i)
        found = columns.name && columns.name[i] && tlStringMatch_cmpNoCase(columns.name[i], name) == 0;
    tlDB_freeSQLDADescriptor(&columns);
    return found;
}

// Writes the rows of the tree in pre-order; the first failing status.
int exportRows(TLLIB_SYMBOLOGYFEATURE* first, const TChar* table)
{
    // Siblings are walked in the loop and children by recursion, so the call depth follows the
    // depth of the tree, not its size. A parent's row is written before those of its children: A
    // with child B and sibling C gives A, B, C.
    for (TLLIB_SYMBOLOGYFEATURE* record = first; record; record = record->next) {
        if (int status = ftmIO_exportFeature(record, table); status != TLLIB_SUCCESS)
            return status;
        if (int status = exportRows(record->firstChild, table); status != TLLIB_SUCCESS)
            return status;
    }
    return TLLIB_SUCCESS;
}

bool isOlderInfoTable(const std::u16string& infoName)
{
    std::u16string older = u"_" + infoName.substr(1);
    return tlDB_findTable(older.c_str());
}

// The older "_Table_<name>" takes the current information-table name.
int renameOlderInfoTable(const std::u16string& infoName)
{
    std::u16string older = u"_" + infoName.substr(1);
    TChar error[512] = {};
    // The rename call takes the new name first and the old one second.
    int status = tlDB_renameTable(infoName.c_str(), older.c_str(), nullptr, error);
    if (status != TLLIB_SUCCESS)
        errorMsg_logDBError(u"ERROR: Couldn't rename the information table", status);
    return status;
}

// The configured column type for long texts. An unset variable gives an empty string, which
// server_createFeatureTable passes on as null.
std::u16string sqlLongString()
{
    TChar type[64] = {};
    tlConfig_getCfgVar(type, u"_TRELVAMOND_SQL_LONG_STRING", 63);
    return type;
}

}  // namespace

// Expects the full name with its "Table_" prefix, unlike server_deleteFeatureTable, which takes
// the short one. The shared table module gets the first try, and the plain CREATE TABLE below runs
// only when that fails.
int server_createFeatureTable(const TChar* tableName)
{
    if (!tableName || !tableName[0])
        return TLLIB_ERROR;
    WChar message[512] = {};
    std::u16string longType = sqlLongString();
    if (featureTableDB_createFeatureTableW(tableName, longType.empty() ? nullptr : longType.c_str(), message) == 0)
        return TLLIB_SUCCESS;
    // The compound texts and key-in pieces hold up to 2,000 characters.
    std::u16string sql = u"CREATE TABLE " + quotedName(tableName) +
                         u" (Feature VARCHAR(255), Description VARCHAR(255), Flags INTEGER, Type INTEGER, Id "
                         u"INTEGER, ParentId INTEGER, Match_Types VARCHAR(255), Special_Flags INTEGER, ElmType_Info "
                         u"VARCHAR(2000), Extra_Info VARCHAR(2000), UserKeyin1 VARCHAR(2000), UserKeyin2 "
                         u"VARCHAR(2000), UserKeyin3 VARCHAR(2000), UserKeyin4 VARCHAR(2000));";
    int status = tlDB_processSQL(sql.c_str());
    if (status == TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    TChar error[512] = {};
    tlDB_getErrorText(error, nullptr, 511, status);
    std::u16string text =
        u"ERROR: Couldn't create table '" + std::u16string(tableName) + u"' using SQL:\n'" + sql + u"'" + error;
    errorMsg_logMessage(text.c_str(), MSGBOX_ERROR, MSGBOX_ICON_Critical, 1);
    return status;
}

// Creates the table and leaves its first row to server_updateInfoTable. The two functions call
// each other, but the nesting ends there: by then the table exists, so the update goes straight to
// its insert. showErrors covers only the CREATE; the insert reports its own failures.
int server_createInfoTable(const TChar* infoName, const TChar* action, const TChar* version, const TChar* user,
                           const TChar* date, int features, const TChar* flags, bool showErrors)
{
    if (!infoName || !action || !user || !date || !flags)
        return TLLIB_ERROR;
    std::u16string sql = u"CREATE TABLE " + quotedName(infoName) +
                         u" (Report_Number INTEGER, User_Name VARCHAR(255), Action_Date VARCHAR(255), Action "
                         u"VARCHAR(255), Num_Features INTEGER, Table_Version VARCHAR(255), Table_Info "
                         u"VARCHAR(255));";
    int status = tlDB_processSQL(sql.c_str());
    if (status == TLLIB_SUCCESS)
        return server_updateInfoTable(infoName, action, version, user, date, features, flags);
    if (showErrors) {
        TChar error[512] = {};
        tlDB_getErrorText(error, nullptr, 511, status);
        std::u16string text =
            u"ERROR: Couldn't create table '" + std::u16string(infoName) + u"' using SQL:\n'" + sql + u"'" + error;
        errorMsg_logMessage(text.c_str(), MSGBOX_ERROR, MSGBOX_ICON_Critical, 1);
    }
    return status;
}

// Adds a history row and changes no earlier one. Before that it brings the table to the current
// form: an older table is renamed, a missing one created, and absent columns are added. The order
// matters, since the later steps use only the current name.
int server_updateInfoTable(const TChar* infoName, const TChar* action, const TChar* version, const TChar* user,
                           const TChar* date, int features, const TChar* flags)
{
    if (!infoName || !action || !user || !date || !flags)
        return TLLIB_ERROR;
    std::u16string table = infoName;
    if (!tlDB_findTable(table.c_str())) {
        if (isOlderInfoTable(table)) {
            if (int status = renameOlderInfoTable(table); status != TLLIB_SUCCESS)
                return status;
        } else {
            char* now = tlMisc_getAsciiTimeA();
            std::u16string time = tlConv_fromNarrow(now);
            // The new table gets its own first row here, with the action and 0 features, and the
            // code then goes on to the regular insert. A first export thus leaves two rows: number
            // 1 with 0 features, and number 2 with the real count.
            if (int status = server_createInfoTable(infoName, action, version, user, time.c_str(), 0, flags, true);
                status != TLLIB_SUCCESS)
                return status;
        }
    }
    // Tables made by server_createInfoTable have both columns already, so this does work only on
    // tables from before the columns existed. It must come before the insert, which names both.
    for (const char16_t* column : {u"Table_Version", u"Table_Info"})
        if (!hasColumn(table, column)) {
            std::u16string sql = u"ALTER TABLE " + quotedName(table) + u" ADD " + column + u" VARCHAR(255)";
            if (int status = tlDB_processSQL(sql.c_str()); status != TLLIB_SUCCESS) {
                std::u16string text =
                    u"ERROR: Couldn't insert column " + std::u16string(column) + u" into table '" + table + u"'";
                errorMsg_logDBError(text.c_str(), status);
                return status;
            }
        }
    // The next number comes from the row count, so 3 rows give 4; a failed count, which is
    // negative, gives 1. The numbers stay in order only while rows are not deleted, and the reader
    // depends on them to find the first and the latest row.
    int rows = tlDB_getNumTableRows(table.c_str());
    std::u16string number = tlConv_fromNarrow(std::to_string(rows < 0 ? 1 : rows + 1).c_str());
    std::u16string count = tlConv_fromNarrow(std::to_string(features).c_str());
    // The order must match the column list of the INSERT below. Numbers are bound as text too, and
    // the pointers lead into the strings above, which must stay alive until the statement has run.
    const TChar* values[] = {number.c_str(), user, date, action, count.c_str(), version ? version : u"", flags};
    // The user column is chosen from the table's columns rather than by a
    // failing insert, which would end a transaction on some servers. "User"
    // is a reserved word there, so it goes in quoted as a reserved word.
    TChar reserved[16] = {};
    tlDBWin_quoteReservedIdentifierW(reserved, 16, u"User");
    std::u16string userColumn = hasColumn(table, u"User_Name") ? u"User_Name" : reserved;
    std::u16string sql = u"INSERT INTO " + quotedName(table) + u" (Report_Number, " + userColumn +
                         u", Action_Date, Action, Num_Features, Table_Version, Table_Info) VALUES (?, ?, ?, ?, ?, ?, "
                         u"?);";
    int status = tlDB_processSQLParams(sql.c_str(), values, 7);
    if (status == TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    errorMsg_logDBError((u"ERROR: Couldn't update Info table '" + table + u"'").c_str(), status);
    return status;
}

// Replaces the table in the database with the tree below root, adds a history row and refreshes
// the local cache copy. Failures once the transaction has been tried go through fail(), which
// undoes the work where it can and keeps the tree in a backup file. The record's count, modified
// text and root are brought up to date on success.
int server_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const TChar* user, const TChar* database)
{
    if (!info || !root || !user)
        return TLLIB_ERROR;
    const TChar* source = database ? database : u"";
    // The time is taken once and copied, so the history row and the record's modified text carry
    // the same date however long the export takes. If they differed, the next import would take
    // the fresh cache copy for outdated.
    char* nowText = tlMisc_getAsciiTimeA();
    std::string now = nowText ? nowText : "";
    std::u16string name = tlConv_fromNarrow(info->cShortNameA);
    TChar tableBuffer[64] = {}, infoBuffer[64] = {};
    server_getDBTableName(tableBuffer, name.c_str(), 0);
    server_getDBInfoName(infoBuffer, name.c_str(), 0);
    // Features the editor's copy or cut left flagged are rows of the table
    // all the same: the row writer passes flagged features over.
    featureTable_modifyFeatureList(root, featureFunc_setFlagged, 0);
    info->iNumFeatures = 0;

    // The older information table is renamed first: some servers refuse a
    // rename inside the transaction below.
    if (!tlDB_findTable(infoBuffer) && isOlderInfoTable(infoBuffer))
        if (int status = renameOlderInfoTable(infoBuffer); status != TLLIB_SUCCESS)
            return status;
    // Drop, create, rows and history in one transaction where the driver
    // allows it, so a failure leaves the table and its history as they were.
    bool transaction = tlDBWin_beginTransaction() == 0;
    // Rolls back first, then saves the tree, and returns the status it was given, so that callers
    // can write "return fail(status)". Without a transaction nothing is undone and the backup file
    // is what remains. The message appears only when that file was really saved.
    auto fail = [&](int status) {
        if (transaction)
            tlDBWin_endTransaction(false);
        // Only an empty root is filled in, so a record that already has a tree keeps it in the
        // backup.
        if (!info->root)
            info->root = root;
        if (fDict_saveCacheFile(info, source) == TLLIB_SUCCESS) {
            TChar folder[512] = {};
            tlConfig_getCfgVar(folder, u"TRELVAMOND_CACHE_DIR", 511);
            std::u16string text = u"A backup dictionary file has been created in:\n\n '" + std::u16string(folder) +
                                  u"'.\n\nThis file can be imported using the Feature Table Editor's 'Import' "
                                  u"command.";
            errorMsg_logMessage(text.c_str(), MSGBOX_ERROR, MSGBOX_ICON_Information, 1);
        }
        return status;
    };
    if (tlDB_findTable(tableBuffer)) {
        // A table another user holds may be free on a second try; after a
        // Cancel (or unattended) the database's text is shown and the create
        // below fails.
        TChar error[512] = {};
        while (tlDB_dropTable(tableBuffer, error) != TLLIB_SUCCESS) {
            int answer = errorMsg_logMessageV(
                MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                u"WARNING: Couldn't write to Feature Table '%s'.\n\nMake sure that you have write access to the "
                u"database and that it isn't currently being used by any other application or user.\n\nPress 'OK' "
                u"to retry when ready, or 'Cancel' to abort and view more specific error information.",
                name.c_str());
            // Unattended nobody can free the table: the first refusal ends it.
            if (answer != ACTIONBUTTON_OK || !gSettings.bGraphicsMode) {
                errorMsg_logMessage(error, MSGBOX_WARNING, MSGBOX_ICON_Warning, 1);
                break;
            }
            // Clears the text so that a later refusal does not show the message of an earlier try.
            error[0] = 0;
        }
    }
    if (int status = server_createFeatureTable(tableBuffer); status != TLLIB_SUCCESS)
        return fail(status);

    ftmIO_isDBWrite(1);
    // The tree is cut off from its following sibling while ids are given and rows written, so
    // neighbouring trees stay out of this table. The link must be put back on each path; there is
    // no return between here and the restore, and none should be added.
    TLLIB_SYMBOLOGYFEATURE* next = root->next;
    root->next = nullptr;
    featureTable_addListIds(root);
    ftmIO_resetRowCount(0);
    bool bar = gSettings.bGraphicsMode != 0;
    if (bar) {
        TChar message[160] = {};
        tlTChar_snprintf(message, 159, u"Exporting Feature Table: '%s'", name.c_str());
        tlDialog_statusOpenCompletionBar(message);
    }
    // Starts at the first child: the root only holds the tree and does not become a row itself.
    int status = exportRows(root->firstChild, tableBuffer);
    if (bar)
        tlDialog_statusCloseCompletionBar();
    // The number comes from the row writer's counter, reset just before the export, so the history
    // records the rows it counted and not the nodes of the tree.
    int written = ftmIO_getRowCount();
    root->next = next;
    if (status != TLLIB_SUCCESS)
        return fail(status);
    info->iNumFeatures = written;

    std::u16string time = tlConv_fromNarrow(now.c_str());
    std::u16string version = tlConv_fromNarrow(info->cVersionA);
    status = server_updateInfoTable(infoBuffer, u"Export", version.c_str(), user, time.c_str(), written,
                                    info->iIsVORNEX ? u"VORNEX=True" : u"VORNEX=False");
    if (status != TLLIB_SUCCESS)
        return fail(status);
    // A refused commit counts as a failed export, so the record is not marked as saved and the
    // backup is written.
    if (transaction && tlDBWin_endTransaction(true) != 0)
        return fail(TLLIB_ERROR);

    // This is the form byText gives the new history row: "<date> by <user>.". The cache copy saved
    // below carries it, so the next import finds both texts equal and can skip reading the rows.
    std::string modified = now + " by " + tlConv_toNarrow(user) + ".";
    tlString_copyNA(info->cModifiedA, modified.c_str(), 127);
    info->root = root;
    fDict_saveCacheFile(info, source);
    // Cleared only here, after the commit, so that a failed export leaves the table marked as
    // changed.
    info->biModified = 0;
    return TLLIB_SUCCESS;
}

// Takes the short name and drops the information table first, ignoring the result, because a table
// may have no history. The returned status is that of the feature table alone. errorText, when
// given, needs room for 511 characters and the terminator, and is written only on failure.
int server_deleteFeatureTable(const TChar* tableName, TChar* errorText)
{
    if (!tableName || !tableName[0])
        return TLLIB_ERROR;
    TChar table[64] = {}, info[64] = {};
    server_getDBTableName(table, tableName, 0);
    server_getDBInfoName(info, tableName, 0);
    tlDB_dropTable(info, nullptr);
    TChar databaseText[512] = {};
    int status = tlDB_dropTable(table, databaseText);
    if (status != TLLIB_SUCCESS && errorText) {
        std::u16string text = u"ERROR: Couldn't drop table '" + std::u16string(tableName) + u"'" + databaseText;
        tlTChar_copyN(errorText, text.c_str(), 511);
    }
    return status;
}

bool server_findFeatureTable(const TChar* tableName)
{
    if (!tableName || !tableName[0])
        return false;
    // Built without the 30-character limit of server_getDBTableName, so a long name is looked up
    // whole and cannot match a table that shares only its beginning.
    std::u16string table = u"Table_";
    table += tableName;
    return tlDB_findTable(table.c_str());
}

// ---- the manager's name list and renaming ------------------------------------------------------

namespace {
// Row 1's Action of a table's information table; empty when unreadable.
std::string tableDescription(const WChar* name)
{
    char description[256] = {};
    server_getSingleTableInfoA(tlConv_toNarrow(name).c_str(), nullptr, description, nullptr, nullptr, nullptr, nullptr,
                               nullptr, 0, nullptr, nullptr);
    return description;
}

// Compares code units, so capitals sort before small letters: "Zone" comes before "area". A null
// name counts as empty. The unused parameters give both comparison functions the same type, so
// that the sort can pick either one.
int byName(const WChar* a, const Int64*, const WChar* b, const Int64*, void*)
{
    return std::u16string(a ? a : u"").compare(b ? b : u"");
}

int byDescription(const WChar* a, const Int64*, const WChar* b, const Int64*, void*)
{
    // Both descriptions are read from the database at each comparison, so sorting this way runs
    // many queries where sorting by name runs none.
    std::string left = tableDescription(a), right = tableDescription(b);
    // A table whose information cannot be read sorts as equal.
    if (left.empty() || right.empty())
        return 0;
    return std::strcmp(left.c_str(), right.c_str());
}
}  // namespace

// Appends the database's feature tables to the list and sorts only what it added; rows already
// there, such as fixed entries at the top, keep their places.
int server_copyTablesToSLP(StringList* list, const char* locked, const char* branded, const char* excluded,
                           bool sortByDescription)
{
    if (!list)
        return TLLIB_ERROR;
    StringList* tables = nullptr;
    if (tlDB_describeDatabase(&tables) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    int first = mdlStringList_size(list);
    for (int i = 0; i < mdlStringList_size(tables); ++i) {
        const WChar* table = nullptr;
        // The test of the seventh character leaves out a table named just "Table_", which has no
        // short name to show.
        if (mdlStringList_getMember(&table, nullptr, tables, i) != 0 || !table ||
            tlStringMatch_cmpNoCaseN(table, u"Table_", 6) != 0 || !table[6])
            continue;
        std::string name = tlConv_toNarrow(table + 6);
        if (tlStringMatch_cmpNoCaseA(name.c_str(), "Suggested_Features") == 0 ||
            (excluded && tlStringAsList_isMemberA(excluded, name.c_str(), ",;", " ", true)))
            continue;
        ftm_insertTableName(list, table + 6, locked, branded);
    }
    mdlStringList_destroy(tables);
    // Only the rows added here are sorted.
    std::vector<std::pair<std::u16string, std::vector<Int64>>> rows;
    int fields = mdlStringList_infoFieldCount(list);
    for (int i = first; i < mdlStringList_size(list); ++i) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        mdlStringList_getMember(&text, &info, list, i);
        // Text and info fields are copied, because the write-back below overwrites the very rows
        // these pointers lead into. A row without info gives an empty vector and gets null back.
        rows.emplace_back(text ? text : u"", std::vector<Int64>(info, info + (info ? fields : 0)));
    }
    auto compare = sortByDescription ? byDescription : byName;
    // The stable sort leaves tables that compare as equal in the order the database listed them.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return compare(a.first.c_str(), nullptr, b.first.c_str(), nullptr, nullptr) < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        mdlStringList_setMember(list, first + int(i), rows[i].first.c_str(),
                                rows[i].second.empty() ? nullptr : rows[i].second.data());
    return TLLIB_SUCCESS;
}

// Takes full names with the "Table_" prefix. It renames the feature table, then its information
// table, and last writes the description into row 1. Equal names are allowed and change just the
// description, bringing an older information table to its current name on the way.
int server_renameFeatureTable(const TChar* newTable, const TChar* oldTable, const TChar* longStringType,
                              const TChar* description)
{
    // Seven characters are the six of "Table_" and at least one of the short name.
    if (!newTable || !oldTable || std::char_traits<char16_t>::length(newTable) < 7 ||
        std::char_traits<char16_t>::length(oldTable) < 7)
        return TLLIB_ERROR;
    std::u16string newName = newTable, oldName = oldTable;
    bool renamed = false;
    if (newName != oldName) {
        TChar error[512] = {};
        int status = tlDB_renameTable(newTable, oldTable, longStringType, error);
        if (status != TLLIB_SUCCESS) {
            errorMsg_logDBError((u"ERROR: Couldn't rename table '" + oldName + u"'").c_str(), status);
            return status;
        }
        renamed = true;
    }
    std::u16string newInfo = u"i" + newName, oldInfo = u"i" + oldName;
    // The current form is preferred; the older one is taken only when the current one is missing.
    // An empty result means that the table has no history at all.
    std::u16string found = tlDB_findTable(oldInfo.c_str()) ? oldInfo
                           : isOlderInfoTable(oldInfo)     ? u"_" + oldInfo.substr(1)
                                                           : std::u16string();
    if (found.empty()) {
        const FEATURE_TABLE_INFO& selected = gSettings.dialog.ftm.selected;
        std::string flags = selected.cIsVORNEXA;
        for (char& c : flags)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        const TChar* vornex = flags.find("TRUE") != std::string::npos ? u"VORNEX=True" : u"VORNEX=False";
        std::u16string version = tlConv_fromNarrow(selected.cVersionA),
                       user = tlConv_fromNarrow(gSettings.userProfile.fullName);
        std::u16string now = tlConv_fromNarrow(tlMisc_getAsciiTimeA());
        // The new history starts with the description as row 1's Action, which is why this path
        // can return without the UPDATE below.
        return server_createInfoTable(newInfo.c_str(), description ? description : u"", version.c_str(), user.c_str(),
                                      now.c_str(), 0, vornex, true);
    }
    // The information table is also renamed when the feature table kept its name but its history
    // has the older form: "_Table_Roads" becomes "iTable_Roads". After this step newInfo exists in
    // each case, as the UPDATE needs.
    if (renamed || found != newInfo) {
        TChar error[512] = {};
        if (int status = tlDB_renameTable(newInfo.c_str(), found.c_str(), longStringType, error);
            status != TLLIB_SUCCESS) {
            errorMsg_logDBError((u"ERROR: Couldn't rename table '" + found + u"'").c_str(), status);
            return status;
        }
    }
    std::u16string text = description ? tlConv_cutAt(description, 254) : u"";
    // Only row 1 changes, the one read back as the description; the actions of later rows are
    // history and stay. The text is bound as a parameter, so quotes in it cannot break the
    // statement.
    std::u16string sql = u"UPDATE " + quotedName(newInfo) + u" SET Action = ? WHERE Report_Number = 1;";
    const TChar* values[] = {text.c_str()};
    int status = tlDB_processSQLParams(sql.c_str(), values, 1);
    if (status != TLLIB_SUCCESS) {
        TChar error[512] = {};
        tlDB_getErrorText(error, nullptr, 511, status);
        std::u16string message =
            u"ERROR: Couldn't insert into table '" + newInfo + u"' using SQL statement:\n'" + sql + u"'." + error;
        errorMsg_logMessage(message.c_str(), MSGBOX_ERROR, MSGBOX_ICON_Critical, 1);
    }
    return status;
}

namespace {

struct ServerState
{
    // Set only around the disconnect started from the login dialog. It tells
    // server_disconnectDatabase to open the dialog again when it has finished.
    bool reopenRequest = false;
};

// The one instance is created at the first call and shared by the dialog and the disconnect.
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
        // Empty entries are dropped, and blanks are not trimmed: "A;;B" gives "A" and "B". After a
        // trailing separator start equals the length, where substr still gives an empty string
        // instead of throwing, and the loop ends.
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

// The dialog's preparation asks with case ignored, while the login itself needs the exact
// spelling: "staff" for the group "Staff" counts as an attempt but is not logged in as the group.
// Without permission for group logins the answer is no.
bool isGroupAttempt(bool ignoreCase)
{
    if (!gSettings.config.bUsersAllowGroups)
        return false;
    std::u16string login = tlConv_fromNarrow(gSettings.User);
    for (const std::u16string& group : allowedGroups())
        if (ignoreCase ? tlTChar_strcmpi(group.c_str(), login.c_str()) == 0 : group == login)
            return true;
    return false;
}

bool builtInUser() { return gSettings.bJobReportUser || gSettings.bJobCertifyUser || gSettings.bJobSigningUser; }

// The login of the dialog's answer: a group passes no password.
int loginFromDialog()
{
    // For a group the credential keeps its default state, so a password left in the settings from
    // an earlier user is not passed along.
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
    // While logged in, the dialog shows the login of the current profile, replacing whatever was
    // typed before.
    if (loginDialog_loggedIn()) {
        // The settings keep the 31 characters of the login field (intended cut).
        tlString_copyNA(gSettings.User, gSettings.userProfile.login, int(sizeof gSettings.User) - 1);
        return;
    }
    // An empty login with exactly one allowed group counts as an attempt
    // of that group.
    std::vector<std::u16string> groups = allowedGroups();
    if ((groupAttempted || gSettings.config.bUsersAllowGroups) && groups.size() == 1 && !gSettings.User[0])
        // The setting holds 32 bytes: a longer group name is cut at a whole
        // character.
        tlConv_toNarrowN(gSettings.User, sizeof gSettings.User, groups.front().c_str());
}
}  // namespace

// Shows the dialog again after each failed login and ends on success, Cancel, Disconnect or when
// the dialog cannot be opened. The result is that of the last attempt, so a Cancel after a failure
// returns that failure, and a Cancel without any attempt returns an error.
int server_openConnectDialog()
{
    ServerState& s = state();
    bool groupAttempted = false;
    int result = TLLIB_ERROR;
    for (;;) {
        s.reopenRequest = false;
        TChar lock[256] = {};
        bool locked = tlConfig_getString(u"TRELVAMOND_LOCK_STANDARD_NAME", lock, 255) == TLLIB_SUCCESS && lock[0];
        // An empty standards folder means there is nothing to choose, so both names are set to the
        // unnamed entry. A standard locked by configuration skips this and keeps its name.
        if (!locked && standard_countSubDirs(gSettings.sStandardsDir) == 0) {
            std::strcpy(gSettings.cStandardA, "(Unnamed)");
            std::strcpy(gSettings.Discipline, "(Unnamed)");
            cmd_trelvamond_standard_empty(nullptr);
        }
        // Once true the flag stays true over all rounds of the loop, so a group attempt followed
        // by another name still counts as one when the passwords are dealt with below.
        groupAttempted = isGroupAttempt(true) || groupAttempted;
        prefillLogin(groupAttempted);
        int action = 0;
        if (mdlDialog_openModal(&action, nullptr, LOGINDIALOG_ID) != SUCCESS)
            break;
        if (action == LOGINDIALOG_ACTION_DISCONNECT) {
            // With the flag set, the disconnect itself opens a new dialog before it returns, so
            // this loop must end instead of showing a second one. While the plug-in is unloading,
            // no dialog comes back.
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
        // In a database login the database plays the part of the discipline, so its name is copied
        // there; the cache lookups take the discipline from that setting.
        if (gSettings.Type == StorageMode_Database && gSettings.cDatabaseNameA[0] &&
            std::strcmp(gSettings.Discipline, gSettings.cDatabaseNameA) != 0)
            tlString_copyNA(gSettings.Discipline, gSettings.cDatabaseNameA,
                            int(sizeof gSettings.Discipline) - 1);  // same size
        break;
    }
    // Runs after each way out of the loop, Cancel included, so a typed password does not stay in
    // memory unless it is to be stored. Group attempts and the built-in users are left alone.
    if (!groupAttempted && !gSettings.StorePassword && !builtInUser()) {
        std::memset(gSettings.cPasswordA, 0, sizeof gSettings.cPasswordA);
        std::memset(gSettings.DummyPassword, 0, sizeof gSettings.DummyPassword);
    }
    if (result == TLLIB_SUCCESS && loginDialog_loggedIn())
        mdlDialog_cmdNumberQueue(false, CMD_DIALOG_TOOLBOX, u"-1", CMDQUEUE_ALL_TASKS);
    return result;
}

// Success means a list with at least one row: the files found, or a single row with the default
// name. *list is read again after a search without matches, so the caller must have set it before
// the call, to null for a new list.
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
    // The list was created with one row, so index 0 exists and is only filled in here.
    return *list && mdlStringList_setMember(*list, 0, defaultName ? defaultName : u"", nullptr) == SUCCESS
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

void server_disconnectDatabase()
{
    // Remembered now because the flags are cleared further down, before the status text is
    // decided.
    bool wasLoggedIn = gSettings.biDatabaseLogin || gSettings.biDisciplineLogin;
    // The order runs from the user inwards: windows close first, then the loaded tables are
    // flushed, and only then does the connection end.
    dialog_closeAllWindows(true, true);
    featureTable_flush(&gSettings, false);
    // The flag must still hold the old login here, as it decides whether there is a connection to
    // end and which variable to delete. That is why the flags are cleared only afterwards.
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
    // Comes last, when the login state is fully cleared, so the new dialog starts as not logged
    // in. That call resets the flag at once, and a later disconnect from elsewhere does not open
    // the dialog.
    if (state().reopenRequest)
        server_openConnectDialog();
}
