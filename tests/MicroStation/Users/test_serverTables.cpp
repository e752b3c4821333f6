// Feature tables on the standards database: the table list with its
// exclusions and one table's information read from its history, with the
// older information-table name and user column, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "featureTableDB.h"
#include "ftm.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "server.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlList.h"
#include "tlStringDynamic.h"

namespace {

using testSupport::wide;

// Fixture for the tests that need a database. The parameter names the store, and SetUp connects to
// it, zeroes the global gSettings and clears the tables, so a test starts with no login, no loaded
// table and no rows from the test before it. The static helpers run SQL straight on that
// connection, beside the library functions under test, which use the same connection.
struct ServerTables : ::testing::TestWithParam<const char*>
{
    // Set from the parameter in SetUp. It decides how stored() spells a name and lets a test that
    // depends on SQLite behaviour skip itself.
    bool postgres = false;
    void SetUp() override
    {
        // gSettings is shared by the library and outlives a test, so storage mode, discipline or
        // graphics mode set by one test would otherwise steer the next.
        std::memset(&gSettings, 0, sizeof(gSettings));
        postgres = std::string(GetParam()) == "postgres";
        std::u16string connect;
        if (postgres) {
            const dbtest::Postgres& server = dbtest::Postgres::instance();
            // GTEST_SKIP returns from SetUp here, before anything is attached, and GoogleTest then
            // leaves the test body out. TearDown still runs, so it has to cope with no open
            // connection.
            if (server.connect().empty())
                GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
            connect = server.connect();
        } else {
            std::string file = dbtest::folder() + "/serverTables.sqlite";
            // The SQLite file has one fixed name, so it is removed before the attach to start from
            // an empty database. The result is ignored because on a first run there is no file to
            // remove.
            std::remove(file.c_str());
            connect = dbtest::sqliteConnect(file);
        }
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
        // A PostgreSQL server keeps its tables between tests, so leftovers are dropped here; on
        // the fresh SQLite file the drops do nothing. A test that creates a table with a new name
        // must add it to this list, or its CREATE TABLE fails on the second run. Unquoted names
        // fold to lower case in PostgreSQL both here and at creation, so the mixed case still
        // matches.
        for (const char16_t* table : {u"Table_Roads", u"Table_Suggested_Features", u"iTable_Roads", u"Report_Inf_x",
                                      u"Table_Water", u"_Table_Water", u"_Table_Roads", u"Table_Power", u"iTable_Water",
                                      u"Table_Streets", u"iTable_Streets", u"Table_Grid", u"iTable_Grid"})
            tlDBWin_processSQLW((u"DROP TABLE IF EXISTS " + std::u16string(table)).c_str());
    }
    void TearDown() override
    {
        // Zeroing gSettings afterwards frees nothing it points to. A test that leaves a tree, list
        // or string there has to release it first, as ImportAndLoadThroughTheManager does.
        tlDBWin_disconnectDatabase();
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // Runs a statement that has to succeed and prints it on failure. ASSERT_EQ returns from this
    // helper alone: the test is marked failed, but its next line still runs.
    static void sql(const char16_t* statement)
    {
        ASSERT_EQ(0, tlDBWin_processSQLW(statement)) << dbtest::utf8(statement);
    }
    // Creates an information table, the history of one feature table. The tests insert without
    // naming columns, so the column order here is part of their contract: number, user, date,
    // action, feature count, version, flags. The user column's name goes into the statement as
    // given, so a reserved word has to arrive with its quotes.
    static void infoTable(const std::u16string& name, const char16_t* userColumn)
    {
        sql((u"CREATE TABLE " + name + u" (Report_Number INTEGER, " + userColumn +
             u" VARCHAR(255), Action_Date VARCHAR(255), Action VARCHAR(255), Num_Features INTEGER, "
             u"Table_Version VARCHAR(255), Table_Info VARCHAR(255))")
                .c_str());
    }
    // The stored name of a table as the catalogue gives it back.
    std::string stored(const std::string& name) const
    {
        // SQLite keeps the spelling used at creation, while PostgreSQL folds unquoted names to
        // lower case. "Roads" therefore comes back as "Roads" from one and "roads" from the other,
        // and expectations on names read from the catalogue go through this function.
        if (!postgres)
            return name;
        std::string out = name;
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        for (char& c : out)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
};

}  // namespace

// Four tables look like candidates or near misses and one may appear in the list. Table_Roads has
// a history; Table_Suggested_Features and Report_Inf_x are not listed; Table_Power has the right
// prefix but no information table.
TEST_P(ServerTables, ListsOnlyFeatureTablesWithReadableInformation)
{
    sql(u"CREATE TABLE Table_Roads (Feature VARCHAR(255))");
    sql(u"CREATE TABLE Table_Suggested_Features (Feature VARCHAR(255))");
    sql(u"CREATE TABLE Report_Inf_x (Id INTEGER)");
    sql(u"CREATE TABLE Table_Power (Feature VARCHAR(255))");  // no information table: left out
    infoTable(u"iTable_Roads", u"User_Name");
    // The first history row supplies the description and the creation text. The second, being the
    // last, supplies the modification text, feature count, version and flags. Its action 'Export'
    // must not replace 'Road features' as the description.
    sql(u"INSERT INTO iTable_Roads VALUES (1, 'Ann Lee', 'Mon Jan  1 10:00:00 2024', 'Road features', 0, '1.0', "
        u"'VORNEX=False')");
    sql(u"INSERT INTO iTable_Roads VALUES (2, 'Bob Ray', 'Tue Jan  2 11:00:00 2024', 'Export', 12, '1.12', "
        u"'VORNEX=True')");

    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    // Starts at -1 so that a call which returns 0 without setting the count is noticed.
    int count = -1;
    ASSERT_EQ(0, server_readFeatureTableList(list, &count, "Water, roads", nullptr, nullptr, nullptr));
    ASSERT_EQ(1, count);
    // A fatal check, because the member is dereferenced below. The single entry is then fetched
    // with index 1, as list members count from 1.
    ASSERT_EQ(1, tlList_getSize(list));
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, 1));
    EXPECT_EQ(stored("Roads"), info->cShortNameA);
    EXPECT_STREQ("Road features", info->cDescrA);
    EXPECT_STREQ("Mon Jan  1 10:00:00 2024 by Ann Lee.", info->cCreatedA);
    EXPECT_STREQ("Tue Jan  2 11:00:00 2024 by Bob Ray.", info->cModifiedA);
    EXPECT_EQ(12, info->iNumFeatures);
    // The whole version: 1.12, not 1.1.
    EXPECT_STREQ("1.12", info->cVersionA);
    EXPECT_EQ(1, info->iMajorVersion);
    EXPECT_EQ(12, info->iMinorVersion);
    EXPECT_STREQ("VORNEX=True", info->cIsVORNEXA);
    EXPECT_EQ(1, info->iIsVORNEX);
    EXPECT_EQ(1, info->biLocked);

    // Excluded names stay out.
    ASSERT_EQ(0, server_readFeatureTableList(list, &count, nullptr, nullptr, nullptr, "Other;ROADS"));
    // The names to exclude are separated by semicolons and expected to match whatever their case:
    // "ROADS" takes out a table stored as "Roads" or "roads". The count drops from 1 to 0 although
    // the same list is passed again, so it is set afresh by the call.
    EXPECT_EQ(0, count);
    tlList_destroy(&list);
}

// Reads a table whose history sits under the older name _Table_Water with a column called User.
// The one history row is both first and last, so the created and modified texts come out the same.
TEST_P(ServerTables, OlderInformationTableAndUserColumn)
{
    sql(u"CREATE TABLE Table_Water (Feature VARCHAR(255))");
    // USER is a reserved word in PostgreSQL, so the quotes are part of the column name handed to
    // infoTable.
    infoTable(u"_Table_Water", u"\"User\"");
    sql(u"INSERT INTO _Table_Water VALUES (1, 'Ann Lee', 'Mon Jan  1 10:00:00 2024', 'Pipes', 0, '2.3', "
        u"'VORNEX=False')");
    char description[256] = {}, version[64] = {}, created[128] = {}, modified[128] = {}, flags[256] = {};
    // Sixteen bytes hold 15 characters and the terminator, so "Mon Jan  1 10:00:00 2024" has to
    // end after "10:0".
    char last[16] = {};
    // The expected count is 0, so the variable starts at -1 to tell a written zero from one that
    // was not written.
    int features = -1;
    ASSERT_EQ(0, server_getSingleTableInfoA(stored("Water").c_str(), nullptr, description, version, created, modified,
                                            nullptr, last, sizeof last, &features, flags));
    EXPECT_STREQ("Pipes", description);
    EXPECT_STREQ("2.3", version);
    EXPECT_STREQ("Mon Jan  1 10:00:00 2024 by Ann Lee.", created);
    EXPECT_STREQ("Mon Jan  1 10:00:00 2024 by Ann Lee.", modified);
    EXPECT_STREQ("Mon Jan  1 10:0", last);  // cut to its size
    EXPECT_EQ(0, features);
    EXPECT_STREQ("VORNEX=False", flags);

    // Only the outputs asked for: the description alone.
    char onlyDescription[256] = {};
    // A null pointer for an output means it is not wanted, and the buffer size that goes with the
    // last action date may then be 0.
    ASSERT_EQ(0, server_getSingleTableInfoA(stored("Water").c_str(), nullptr, onlyDescription, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, 0, nullptr, nullptr));
    EXPECT_STREQ("Pipes", onlyDescription);

    // The wide form gives the same texts, the last action date cut to its
    // size; a table without information empties what was asked for.
    TChar wDescription[256] = {}, wVersion[64] = {}, wCreated[128] = {}, wLast[16] = {};
    int wFeatures = -1;
    // In the wide form the size of wLast counts characters, not bytes: 16 gives the same 15
    // characters as the narrow call, where sizeof wLast would give 32.
    ASSERT_EQ(0, server_getSingleTableInfo(wide(stored("Water")).c_str(), nullptr, wDescription, wVersion, wCreated,
                                           nullptr, nullptr, wLast, 16, &wFeatures, nullptr));
    EXPECT_EQ(std::u16string(u"Pipes"), wDescription);
    EXPECT_EQ(std::u16string(u"2.3"), wVersion);
    EXPECT_EQ(std::u16string(u"Mon Jan  1 10:00:00 2024 by Ann Lee."), wCreated);
    EXPECT_EQ(std::u16string(u"Mon Jan  1 10:0"), wLast);
    EXPECT_EQ(0, wFeatures);
    // Filled beforehand so that the empty text expected below shows the failing call cleared the
    // buffer, not that it was empty from the start.
    TChar missing[256] = u"untouched";
    EXPECT_EQ(0x8000, server_getSingleTableInfo(u"NoSuchTable", nullptr, missing, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(std::u16string(), missing);
}

// Two cases where information is wanting: no history table at all, which fails but still fills in
// readable defaults, and a history row with a control character in its flags, which succeeds with
// empty flags.
TEST_P(ServerTables, MissingInformationTableAndUnprintableFlags)
{
    sql(u"CREATE TABLE Table_Power (Feature VARCHAR(255))");
    // Left uninitialised, so the three texts compared below can be right only if the call writes
    // them on its failing path too.
    FEATURE_TABLE_INFO info;
    EXPECT_EQ(0x8000, server_readTableInfo(&info, nullptr, "Power", nullptr));
    EXPECT_STREQ("Power", info.cShortNameA);
    EXPECT_STREQ("[Information Table not found]", info.cDescrA);
    EXPECT_STREQ("VORNEX=False", info.cIsVORNEXA);

    infoTable(u"iTable_Roads", u"User_Name");
    // The text is passed as a bound parameter, which carries the control character without putting
    // it into the SQL itself. The hex escape ends before the 't', since that is not a hexadecimal
    // digit.
    const WChar* values[] = {u"bad\x01text"};
    ASSERT_EQ(0, tlDBWin_processSQLParamsW(u"INSERT INTO iTable_Roads VALUES (1, 'Ann', 'd', 'R', 3, '1.0', ?)", values,
                                           nullptr, 1));
    // The starting text shows that the flags are emptied, not skipped: the call returns 0 and
    // still has to overwrite "untouched" with an empty string.
    char flags[256] = "untouched";
    ASSERT_EQ(0, server_getSingleTableInfoA(stored("Roads").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, 0, nullptr, flags));
    EXPECT_STREQ("", flags);
}

// The cache date is the one of the named database's cache copy, not the
// login's: each database keeps its own copies.
TEST_P(ServerTables, TheCacheDateIsTheNamedDatabases)
{
    // The cache goes to a temporary directory so that copies saved by other tests cannot be found.
    // The configuration variable is not part of gSettings, so TearDown does not reset it and the
    // test deletes it at its end.
    testSupport::TempDir cache{"serverCacheDate"};
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), 0);
    gSettings.storageMode = StorageMode_Database;
    // The login names one database and the copy below is saved under another, so a lookup that
    // used the login for both would find no file.
    std::strcpy(gSettings.cDatabaseNameA, "LoginDB");
    infoTable(u"iTable_Roads", u"User_Name");
    sql(u"INSERT INTO iTable_Roads VALUES (1, 'Ann', 'Mon Jan  1 10:00:00 2024', 'Road features', 0, '1.0', "
        u"'VORNEX=False')");
    FEATURE_TABLE_INFO copy{};
    std::strcpy(copy.cShortNameA, stored("Roads").c_str());
    // The copy carries Tuesday's date while the history row has Monday's. The Tuesday text in the
    // result can therefore have come from the cache file and not from the database.
    std::strcpy(copy.cModifiedA, "Tue Jan  2 09:00:00 2024 by Bob.");
    // Saving a cache copy takes the feature tree along with the information, so an empty table
    // node is enough here. The tree still belongs to the test after the save and is destroyed by
    // it.
    copy.root = featureTable_createList(wide(stored("Roads")).c_str());
    ASSERT_EQ(0, fDict_saveCacheFile(&copy, u"OtherDB"));
    featureTable_destroyList(&copy.root);

    char cacheDate[256] = {};
    ASSERT_EQ(0, server_getSingleTableInfoA(stored("Roads").c_str(), "OtherDB", nullptr, nullptr, nullptr, nullptr,
                                            cacheDate, nullptr, 0, nullptr, nullptr));
    EXPECT_STREQ("Tue Jan  2 09:00:00 2024 by Bob.", cacheDate);
    // Without a name, the login's database, which has no copy.
    ASSERT_EQ(0, server_getSingleTableInfoA(stored("Roads").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                            cacheDate, nullptr, 0, nullptr, nullptr));
    // A missing cache copy is no failure: the call returns 0 and puts this text in place of a
    // date, overwriting the one left by the call before.
    EXPECT_STREQ("[Cache file not found]", cacheDate);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// A database table loaded under the caller's cache key (a discipline
// converted while logged in to a native one passes none) is never read from
// the login discipline's cache copy of a table of the same name.
TEST_P(ServerTables, ADatabaseTableIsLoadedThroughTheCallersCacheKey)
{
    testSupport::TempDir cache{"serverCacheKey"};
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), 0);
    WChar message[512] = {};
    // The table is made by the library and not by hand, so that it has the columns the feature
    // export below writes.
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_Roads", nullptr, message));
    std::u16string name = wide(stored("Roads"));
    // Builds a table node with one linear feature for each name, in the order given, and hands the
    // tree to the caller, who must destroy it. The ids are assigned after the loop, when the
    // features are in place.
    auto tree = [&](std::initializer_list<const char*> names) {
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(name.c_str());
        for (const char* feature : names) {
            TLLIB_SYMBOLOGYDIALOG body;
            // The dialog body is a plain structure, so zeroing it gives the fields not set here a
            // defined value before it is turned into a feature.
            std::memset(&body, 0, sizeof(body));
            std::strcpy(body.name, feature);
            body.featureType = FEATURE_TYPE_LINEAR;
            body.keyinOrder = -1;
            feature_addNewUnderFeature(root, &body, root, 0);
        }
        featureTable_addListIds(root);
        return root;
    };
    TLLIB_SYMBOLOGYFEATURE* rows = tree({"Kerb", "Verge"});
    // Set before the export, whose target here is a table in the database.
    ftmIO_isDBWrite(1);
    ASSERT_EQ(0, ftmIO_exportFeatureList(rows, u"Table_Roads"));
    featureTable_destroyList(&rows);
    infoTable(u"iTable_Roads", u"User_Name");
    sql(u"INSERT INTO iTable_Roads VALUES (1, 'Ann', 'Mon Jan  1 10:00:00 2024', 'Road features', 2, '1.0', "
        u"'VORNEX=False')");
    // The source database's copy, and the native login discipline's copy of
    // its own "Roads" table, as new as the database's history.
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, stored("Roads").c_str());
    // The same date and user as the single history row, so both cache copies saved below count as
    // up to date. An older text would let the import pass over them, and the test would prove
    // nothing about the key.
    std::strcpy(info.cModifiedA, "Mon Jan  1 10:00:00 2024 by Ann.");
    info.root = tree({"Kerb", "Verge"});
    gSettings.storageMode = StorageMode_Database;
    ASSERT_EQ(0, fDict_saveCacheFile(&info, u"SourceDB"));
    featureTable_destroyList(&info.root);
    // Switching the session to native storage and passing a null key files the next copy under the
    // login discipline. The session stays in this mode for the import below.
    gSettings.storageMode = StorageMode_Native;
    std::strcpy(gSettings.Discipline, "Drainage");
    // "Gully" is the marker: it exists in the login discipline's copy and nowhere else, so finding
    // it among the loaded features would mean the wrong copy was read.
    info.root = tree({"Gully"});
    ASSERT_EQ(0, fDict_saveCacheFile(&info, nullptr));
    featureTable_destroyList(&info.root);

    FEATURE_TABLE_INFO load{};
    std::strcpy(load.cShortNameA, stored("Roads").c_str());
    TLLIB_SYMBOLOGYFEATURE* joined = nullptr;
    // The storage mode and key are given as arguments and differ from the session's native mode.
    // The database rows and the SourceDB copy both hold Kerb and Verge, so the check accepts
    // either source and rejects the login's copy.
    ASSERT_EQ(0, featureTable_importTable(&load, &joined, u"SourceDB", u"", StorageMode_Database, 0, 0));
    std::vector<std::string> children;
    // The null check lets a load that returned no tree fail on the comparison below instead of
    // crashing.
    for (TLLIB_SYMBOLOGYFEATURE* f = joined ? joined->firstChild : nullptr; f; f = f->next)
        children.push_back(f->settings.name);
    EXPECT_EQ((std::vector<std::string>{"Kerb", "Verge"}), children);
    featureTable_destroyList(&joined);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// Follows one table through a failed import, a load by the manager, and then four imports under
// one cache key. The steps build on each other: the cached copy, the deleted row and the later
// history row decide in turn whether Verge may appear.
TEST_P(ServerTables, ImportAndLoadThroughTheManager)
{
    testSupport::TempDir cache{"serverCache"};
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), 0);
    gSettings.bGraphicsMode = 1;
    // Boxes recorded by earlier tests are cleared, because the check below expects exactly one.
    dgnhost_clearMessageBoxes();
    WChar message[512] = {};
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_Roads", nullptr, message));
    TLLIB_SYMBOLOGYFEATURE* source = featureTable_createList(u"Roads");
    for (const char* name : {"Kerb", "Verge"}) {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, name);
        body.featureType = FEATURE_TYPE_LINEAR;
        body.keyinOrder = -1;
        feature_addNewUnderFeature(source, &body, source, 0);
    }
    featureTable_addListIds(source);
    ftmIO_isDBWrite(1);
    ASSERT_EQ(0, ftmIO_exportFeatureList(source, u"Table_Roads"));
    featureTable_destroyList(&source);
    infoTable(u"iTable_Roads", u"User_Name");
    sql(u"INSERT INTO iTable_Roads VALUES (1, 'Ann', 'Mon Jan  1 10:00:00 2024', 'Road features', 2, '1.0', "
        u"'VORNEX=False')");

    // A missing table: the message, box -119.
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Walls");
    FEATURE_TABLE_INFO walls{};
    std::strcpy(walls.cShortNameA, "Walls");
    EXPECT_EQ(0x8000, server_importFeatureTable(&walls, u"", u"", true, root, false, false));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(0)->icon);
    EXPECT_EQ("ERROR: Couldn't import Feature Table 'Walls'. The table could not be found in the database.\n\nCheck "
              "that the table name is under 25 characters, and modify the table name to be shorter if it is over 25 "
              "characters.",
              dbtest::utf8(dgnhost_getMessageBox(0)->text));
    featureTable_destroyList(&root);

    // The one database table is chosen and loaded with its rows.
    gSettings.storageMode = StorageMode_Database;
    // The manager is put into database mode with a login in place before it is asked to find a
    // table by itself.
    gSettings.biDatabaseLogin = 1;
    ASSERT_EQ(0, ftm_checkFeatureTable(nullptr, 0, 1, 0, 0, 0, 1, 0));
    // Fatal, because the root is dereferenced on the next lines.
    ASSERT_NE(nullptr, gSettings.featureTableRoot);
    EXPECT_EQ(stored("Roads"), gSettings.featureTableRoot->settings.name);
    std::vector<std::string> children;
    for (TLLIB_SYMBOLOGYFEATURE* f = gSettings.featureTableRoot->firstChild; f; f = f->next)
        children.push_back(f->settings.name);
    EXPECT_EQ((std::vector<std::string>{"Kerb", "Verge"}), children);
    // Not passed through stored(): the list of loaded tables is expected to read "Roads" on both
    // stores, whereas the root node carries the name as the catalogue spells it.
    EXPECT_EQ("Roads", std::string(gSettings.cLoadedTablesP));

    // With the cache copy as new as the history, no row is read: rows
    // deleted from the database do not show.
    std::u16string name = wide(stored("Roads"));
    FEATURE_TABLE_INFO roads{};
    std::strcpy(roads.cShortNameA, stored("Roads").c_str());
    root = featureTable_createList(name.c_str());
    // The first import under this key finds no copy, so it reads both rows and leaves a cache copy
    // behind for the next one.
    ASSERT_EQ(0, server_importFeatureTable(&roads, u"CacheDB", u"", true, root, false, false));
    featureTable_destroyList(&root);
    // Changes the rows without adding to the history, so the cache copy still looks current. From
    // here on Verge tells the sources apart: the copy has it, the table does not.
    sql(u"DELETE FROM Table_Roads WHERE Feature = 'Verge'");
    root = featureTable_createList(name.c_str());
    ASSERT_EQ(0, server_importFeatureTable(&roads, u"CacheDB", u"", true, root, false, false));
    children.clear();
    for (TLLIB_SYMBOLOGYFEATURE* f = root->firstChild; f; f = f->next)
        children.push_back(f->settings.name);
    EXPECT_EQ((std::vector<std::string>{"Kerb", "Verge"}), children);
    featureTable_destroyList(&root);
    // Without the cache switch the rows are read all the same.
    root = featureTable_createList(name.c_str());
    // The fifth argument is the cache switch. With false the current copy is passed over, and the
    // result is the one row left in the table.
    ASSERT_EQ(0, server_importFeatureTable(&roads, u"CacheDB", u"", false, root, false, false));
    children.clear();
    for (TLLIB_SYMBOLOGYFEATURE* f = root->firstChild; f; f = f->next)
        children.push_back(f->settings.name);
    EXPECT_EQ((std::vector<std::string>{"Kerb"}), children);
    featureTable_destroyList(&root);
    // A newer history row makes the database rows count again.
    sql(u"INSERT INTO iTable_Roads VALUES (2, 'Bob', 'Tue Jan  2 10:00:00 2024', 'Export', 1, '1.1', 'VORNEX=False')");
    root = featureTable_createList(name.c_str());
    // The history now ends on 2 January while the copy is dated 1 January, so the copy is out of
    // date and the rows are read again: Kerb without Verge.
    ASSERT_EQ(0, server_importFeatureTable(&roads, u"CacheDB", u"", true, root, false, false));
    children.clear();
    for (TLLIB_SYMBOLOGYFEATURE* f = root->firstChild; f; f = f->next)
        children.push_back(f->settings.name);
    EXPECT_EQ((std::vector<std::string>{"Kerb"}), children);
    featureTable_destroyList(&root);

    // The manager's load left these three in gSettings, and TearDown merely zeroes that structure,
    // so they are released here while the pointers still exist.
    featureTable_destroyList(&gSettings.featureTableRoot);
    tlList_destroy(&gSettings.featureTableInfoList);
    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// Exports twice. The first time neither table exists and both are made; the second time the
// feature table is replaced and an older information table is taken over with its history.
TEST_P(ServerTables, ExportRewritesTheTableAndAppendsItsHistory)
{
    testSupport::TempDir cache{"serverExport"};
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), 0);
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Roads");
    for (const char* name : {"Kerb", "Verge", "Gully"}) {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, name);
        body.featureType = FEATURE_TYPE_LINEAR;
        body.keyinOrder = -1;
        feature_addNewUnderFeature(root, &body, root, 0);
    }
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Roads");
    std::strcpy(info.cVersionA, "1.12");
    // Set so that the check after the export shows the flag being cleared by a successful write.
    info.biModified = 1;
    ASSERT_EQ(0, server_exportTable(&info, root, u"Ann Lee", u"ExportDB"));
    EXPECT_EQ(3, info.iNumFeatures);
    EXPECT_EQ(0, info.biModified);
    // Ordering by Id shows that the ids follow the order of the features in the tree.
    EXPECT_EQ((std::vector<std::u16string>{u"Kerb", u"Verge", u"Gully"}),
              dbtest::selectRows(u"SELECT Feature FROM Table_Roads ORDER BY Id"));
    // Without an information table: row 1 made with 0 features, row 2 the export.
    EXPECT_EQ(
        (std::vector<std::u16string>{u"1|Ann Lee|Export|0|1.12|VORNEX=False", u"2|Ann Lee|Export|3|1.12|VORNEX=False"}),
        dbtest::selectRows(u"SELECT Report_Number, User_Name, Action, Num_Features, Table_Version, Table_Info "
                           u"FROM iTable_Roads ORDER BY Report_Number"));
    // The date is the moment of the export, so only the user part of the text can be compared.
    EXPECT_NE(std::string::npos, std::string(info.cModifiedA).find(" by Ann Lee."));

    // An older information table with a User column is renamed and appended
    // to.
    sql(u"DROP TABLE iTable_Roads");
    infoTable(u"_Table_Roads", u"\"User\"");
    sql(u"INSERT INTO _Table_Roads VALUES (1, 'Bob', 'd', 'Road features', 0, '1.0', 'VORNEX=False')");
    // Row 1 by Bob must survive the rename, and the export takes the next number: 1 + 1 = 2, with
    // the three features of the tree.
    ASSERT_EQ(0, server_exportTable(&info, root, u"Ann Lee", u"ExportDB"));
    EXPECT_FALSE(tlDBWin_findTableW(u"_Table_Roads"));
    EXPECT_EQ((std::vector<std::u16string>{u"1|Road features|0", u"2|Export|3"}),
              dbtest::selectRows(u"SELECT Report_Number, Action, Num_Features FROM iTable_Roads ORDER BY "
                                 u"Report_Number"));
    featureTable_destroyList(&root);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// Features the editor's copy or cut left flagged are features of the table
// all the same: the export clears the flags first and writes every row.
TEST_P(ServerTables, ExportWritesTheFeaturesTheEditorLeftFlagged)
{
    testSupport::TempDir cache{"serverFlagged"};
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), 0);
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Roads");
    // One feature without the flag and two with it: an export that skipped flagged features would
    // write one row and not three.
    const struct
    {
        const char* name;
        uint32_t flags;
    } features[] = {{"Kerb", 0}, {"Verge", FEATURE_FLAG_FLAGGED}, {"Gully", FEATURE_FLAG_FLAGGED}};
    for (const auto& f : features) {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, f.name);
        body.featureType = FEATURE_TYPE_LINEAR;
        body.keyinOrder = -1;
        feature_addNewUnderFeature(root, &body, root, f.flags);
    }
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Roads");
    std::strcpy(info.cVersionA, "1.0");
    ASSERT_EQ(0, server_exportTable(&info, root, u"Ann Lee", u"ExportDB"));
    EXPECT_EQ(3, info.iNumFeatures);
    EXPECT_EQ((std::vector<std::u16string>{u"Kerb", u"Verge", u"Gully"}),
              dbtest::selectRows(u"SELECT Feature FROM Table_Roads ORDER BY Id"));
    // Row 1 is the one written when the information table is made, so the export itself is row 2,
    // and its count must include the flagged features.
    EXPECT_EQ((std::vector<std::u16string>{u"2|Export|3"}),
              dbtest::selectRows(u"SELECT Report_Number, Action, Num_Features FROM iTable_Roads WHERE "
                                 u"Report_Number = 2"));
    // The flags are cleared on the caller's own tree, not on a copy, which is why the nodes are
    // inspected after the export.
    for (TLLIB_SYMBOLOGYFEATURE* f = root->firstChild; f; f = f->next)
        EXPECT_EQ(0u, f->flags & FEATURE_FLAG_FLAGGED) << f->settings.name;
    featureTable_destroyList(&root);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

TEST_P(ServerTables, ExportAndImportShowTheirCompletionBars)
{
    testSupport::TempDir cache{"serverBars"};
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), 0);
    gSettings.storageMode = StorageMode_Database;
    // The completion bar's dialog is looked up once and its recorded messages are read after each
    // run. Without it there is nothing to examine, so the check is fatal.
    MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
    ASSERT_NE(nullptr, bar);
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Roads");
    for (const char* name : {"Kerb", "Verge", "Gully"}) {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, name);
        body.featureType = FEATURE_TYPE_LINEAR;
        body.keyinOrder = -1;
        feature_addNewUnderFeature(root, &body, root, 0);
    }
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, stored("Roads").c_str());
    std::u16string name = wide(stored("Roads"));
    // Each run, in or out of graphics mode: the bar's messages and the
    // prompt field's texts as they were shown.
    auto run = [&](bool graphics, const std::function<void()>& action) {
        gSettings.bGraphicsMode = graphics ? 1 : 0;
        // Messages and output are reset per run, so the returned pair holds what this action alone
        // produced.
        bar->userMessages.clear();
        dgnhost_resetOutput();
        dgnhost_setOutputEcho(true);
        // The echo sends the host's output to standard output, where the capture collects it. An
        // ASSERT failing inside the action returns from that lambda alone, so the capture is still
        // ended and the echo switched off.
        testing::internal::CaptureStdout();
        action();
        std::string shown = testing::internal::GetCapturedStdout();
        dgnhost_setOutputEcho(false);
        EXPECT_FALSE(bar->barActive);
        return std::make_pair(bar->userMessages, shown);
    };
    // The whole sequence is compared: the text is set before the bar appears, and the bar opens
    // and closes once, with no other message recorded between.
    const std::vector<int> opened{COMPLETIONBAR_MSG_SETMESSAGE, COMPLETIONBAR_MSG_ACTIVATE,
                                  COMPLETIONBAR_MSG_DEACTIVATE};

    auto exported = run(true, [&] { ASSERT_EQ(0, server_exportTable(&info, root, u"Ann Lee", u"BarDB")); });
    EXPECT_EQ(opened, exported.first);
    EXPECT_NE(std::string::npos, exported.second.find("[field] Exporting Feature Table: '" + stored("Roads") + "'"))
        << exported.second;
    EXPECT_EQ(3, info.iNumFeatures);

    TLLIB_SYMBOLOGYFEATURE* target = featureTable_createList(name.c_str());
    // The cache switch is false, so the rows come from the database and not from a saved copy, and
    // the import has work to show a bar for.
    auto imported =
        run(true, [&] { ASSERT_EQ(0, server_importFeatureTable(&info, u"BarDB", u"", false, target, false, false)); });
    EXPECT_EQ(opened, imported.first);
    EXPECT_NE(std::string::npos, imported.second.find("[field] Importing Feature Table '" + stored("Roads") + "'"))
        << imported.second;
    featureTable_destroyList(&target);

    // Outside graphics mode neither shows a bar.
    auto quietExport = run(false, [&] { ASSERT_EQ(0, server_exportTable(&info, root, u"Ann Lee", u"BarDB")); });
    target = featureTable_createList(name.c_str());
    auto quietImport =
        run(false, [&] { ASSERT_EQ(0, server_importFeatureTable(&info, u"BarDB", u"", false, target, false, false)); });
    EXPECT_TRUE(quietExport.first.empty());
    EXPECT_TRUE(quietImport.first.empty());
    // The prompt text goes away together with the bar, while the comparison below shows that the
    // quiet import still loads the three features.
    EXPECT_EQ(std::string::npos, quietImport.second.find("Importing Feature Table"));
    std::vector<std::string> children;
    for (TLLIB_SYMBOLOGYFEATURE* f = target->firstChild; f; f = f->next)
        children.push_back(f->settings.name);
    EXPECT_EQ((std::vector<std::string>{"Kerb", "Verge", "Gully"}), children);
    featureTable_destroyList(&target);
    featureTable_destroyList(&root);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// A table that another table's rows still refer to cannot be dropped:
// with foreign keys enforced, SQLite refuses the drop.
TEST_P(ServerTables, ExportAsksToRetryADropThatFails)
{
    if (postgres)
        GTEST_SKIP() << "the refused drop is made with SQLite's foreign keys";
    testSupport::TempDir cache{"serverRetry"};
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), 0);
    gSettings.storageMode = StorageMode_Database;
    // SetUp does not drop Holder, as no other test uses it. The result is ignored because the
    // table normally does not exist.
    tlDBWin_processSQLW(u"DROP TABLE IF EXISTS Holder");
    // SQLite applies this setting per connection and leaves it off by default, so it has to be
    // switched on after SetUp has connected.
    sql(u"PRAGMA foreign_keys = ON");
    // Made by hand because the foreign key below needs a parent column that is a primary key or
    // unique.
    sql(u"CREATE TABLE Table_Roads (Id INTEGER PRIMARY KEY, Feature VARCHAR(255))");
    sql(u"INSERT INTO Table_Roads VALUES (1, 'Kerb')");
    sql(u"INSERT INTO Table_Roads VALUES (2, 'Verge')");
    sql(u"INSERT INTO Table_Roads VALUES (3, 'Gully')");
    sql(u"CREATE TABLE Holder (Road INTEGER REFERENCES Table_Roads(Id))");
    // Refers to row 2, Verge. Dropping a table in SQLite first deletes its rows, and that would
    // leave this reference without a parent, so the drop is refused.
    sql(u"INSERT INTO Holder VALUES (2)");

    // The tree has no features. Had the export gone through, the table would be empty, so the
    // three rows found afterwards prove it was left alone.
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Roads");
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Roads");
    gSettings.bGraphicsMode = 1;
    dgnhost_clearMessageBoxes();
    // Answers are used in the order they are queued: OK to the first question causes a second
    // attempt, which fails for the same reason, and Cancel then ends the loop.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);      // retry: still held
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);  // give up
    EXPECT_NE(0, server_exportTable(&info, root, u"Ann Lee", u"RetryDB"));

    const std::string question =
        "WARNING: Couldn't write to Feature Table 'Roads'.\n\nMake sure that you have write access to the database "
        "and that it isn't currently being used by any other application or user.\n\nPress 'OK' to retry when "
        "ready, or 'Cancel' to abort and view more specific error information.";
    // Two questions, the database's text and the backup notice make at least four boxes. The
    // backup notice is read with index -1, the last box, so further boxes before it do not matter.
    ASSERT_GE(dgnhost_messageBoxCount(), 4);
    for (int i : {0, 1}) {
        EXPECT_EQ(MSGBOX_INPUT_OKCANCEL, dgnhost_getMessageBox(i)->boxId);
        EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(i)->icon);
        EXPECT_EQ(question, testSupport::utf8(dgnhost_getMessageBox(i)->text));
    }
    // After Cancel: the database's own text (box -120), then the create
    // fails on the table still there and the tree is kept as a backup.
    EXPECT_EQ(MSGBOX_WARNING, dgnhost_getMessageBox(2)->boxId);
    EXPECT_FALSE(dgnhost_getMessageBox(2)->text.empty());
    // rfind with position 0 can match at the start alone, so a result of 0 means the text begins
    // with these words. The rest of the message is left unchecked.
    EXPECT_EQ(0u,
              testSupport::utf8(dgnhost_getMessageBox(-1)->text).rfind("A backup dictionary file has been created", 0));
    // The table is as it was.
    EXPECT_EQ((std::vector<std::u16string>{u"Kerb", u"Verge", u"Gully"}),
              dbtest::selectRows(u"SELECT Feature FROM Table_Roads ORDER BY Id"));

    // Unattended the question cannot be answered: the first refusal ends the
    // export instead of retrying for ever.
    gSettings.bGraphicsMode = 0;
    dgnhost_clearMessageBoxes();
    // No answer is queued this time. If the export asked again or kept retrying, this call would
    // not come back with an error.
    EXPECT_NE(0, server_exportTable(&info, root, u"Ann Lee", u"RetryDB"));
    EXPECT_EQ((std::vector<std::u16string>{u"Kerb", u"Verge", u"Gully"}),
              dbtest::selectRows(u"SELECT Feature FROM Table_Roads ORDER BY Id"));
    // Removing the referring table frees Table_Roads, so that later statements can drop it again.
    sql(u"DROP TABLE Holder");
    sql(u"PRAGMA foreign_keys = OFF");
    featureTable_destroyList(&root);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// The name is given without its prefix, and one call has to remove both the feature table and its
// information table. Repeating the call gives the failure case.
TEST_P(ServerTables, DeletingDropsBothTablesAndReportsAFailedDrop)
{
    sql(u"CREATE TABLE Table_Roads (Feature VARCHAR(255))");
    infoTable(u"iTable_Roads", u"User_Name");
    TChar error[512] = {};
    ASSERT_EQ(0, server_deleteFeatureTable(wide(stored("Roads")).c_str(), error));
    EXPECT_FALSE(tlDBWin_findTableW(u"Table_Roads"));
    EXPECT_FALSE(tlDBWin_findTableW(u"iTable_Roads"));
    EXPECT_NE(0, server_deleteFeatureTable(u"Roads", error));
    // The message begins with the fixed sentence, and the size check below requires more text
    // after it, so the reason for the failure is passed on as well.
    EXPECT_EQ(0u, testSupport::utf8(error).rfind("ERROR: Couldn't drop table 'Roads'", 0));
    EXPECT_GT(testSupport::utf8(error).size(), std::string("ERROR: Couldn't drop table 'Roads'").size());
}

// The two descriptions sort the opposite way to the names: Roads is 'Zebra crossings' and Water is
// 'Arrows'. The order of the rows therefore shows which key was used.
TEST_P(ServerTables, ManagerRowsByNameOrDescriptionWithTheirIcons)
{
    sql(u"CREATE TABLE Table_Roads (Feature VARCHAR(255))");
    sql(u"CREATE TABLE Table_Water (Feature VARCHAR(255))");
    sql(u"CREATE TABLE Table_Suggested_Features (Feature VARCHAR(255))");
    infoTable(u"iTable_Roads", u"User_Name");
    infoTable(u"iTable_Water", u"User_Name");
    sql(u"INSERT INTO iTable_Roads VALUES (1, 'Ann', 'd', 'Zebra crossings', 0, '1.0', 'VORNEX=False')");
    sql(u"INSERT INTO iTable_Water VALUES (1, 'Ann', 'd', 'Arrows', 0, '1.0', 'VORNEX=False')");
    // Fills a string list and copies it into pairs of text and icon, so that order and icons are
    // compared together. The list is destroyed before returning, hence the copies.
    auto rows = [](bool byDescription) {
        StringList* list = mdlStringList_create(0, 4);
        // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_EQ(0, server_copyTablesToSLP(list, "Roads", nullptr, nullptr, byDescription));
        std::vector<std::pair<std::string, Int64>> out;
        for (int i = 0; i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            Int64 icon = 0;
            mdlStringList_getMember(&text, nullptr, list, i);
            // Each row was created with four information fields beside its text; the icon is read
            // from field 2.
            mdlStringList_getInfoFieldInt64(&icon, list, i, 2);
            out.emplace_back(testSupport::utf8(text), icon);
        }
        mdlStringList_destroy(list);
        return out;
    };
    using Rows = std::vector<std::pair<std::string, Int64>>;
    // Roads is the name passed to the call and is the row with the icon; Water has 0.
    // Table_Suggested_Features gets no row.
    EXPECT_EQ((Rows{{stored("Roads"), -4901}, {stored("Water"), 0}}), rows(false));
    // Sorting by description puts 'Arrows' before 'Zebra crossings', so Water comes first. The
    // text shown is still the table's name.
    EXPECT_EQ((Rows{{stored("Water"), 0}, {stored("Roads"), -4901}}), rows(true));
}

// Renames a table that has a history, then sets a description without a new name, then renames a
// table that has no history and needs one made.
TEST_P(ServerTables, RenamingMovesBothTablesOrMakesTheInformationTable)
{
    sql(u"CREATE TABLE Table_Roads (Feature VARCHAR(255))");
    infoTable(u"iTable_Roads", u"User_Name");
    sql(u"INSERT INTO iTable_Roads VALUES (1, 'Ann', 'd', 'Old', 0, '1.0', 'VORNEX=False')");
    sql(u"INSERT INTO iTable_Roads VALUES (2, 'Bob', 'e', 'Export', 3, '1.1', 'VORNEX=False')");
    // The new name comes first and the old one second, both with their prefix. The information
    // table is not named, but has to follow.
    ASSERT_EQ(0, server_renameFeatureTable(u"Table_Streets", u"Table_Roads", nullptr, u"Streets and lanes"));
    EXPECT_FALSE(tlDBWin_findTableW(u"Table_Roads"));
    EXPECT_TRUE(tlDBWin_findTableW(u"Table_Streets"));
    char description[256] = {}, modified[128] = {};
    int count = 0;
    ASSERT_EQ(0, server_getSingleTableInfoA("Streets", nullptr, description, nullptr, nullptr, modified, nullptr,
                                            nullptr, 0, &count, nullptr));
    // The new description replaces 'Old' in the first history row. The last row stays as it was,
    // which is why the modification text and the count of 3 are still Bob's.
    EXPECT_STREQ("Streets and lanes", description);
    EXPECT_STREQ("e by Bob.", modified);
    EXPECT_EQ(3, count);
    // The same name only sets the description.
    ASSERT_EQ(0, server_renameFeatureTable(u"Table_Streets", u"Table_Streets", nullptr, u"It's new"));
    ASSERT_EQ(0, server_getSingleTableInfoA("Streets", nullptr, description, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, 0, nullptr, nullptr));
    // The apostrophe would end an SQL string literal early if the text were pasted in unescaped.
    EXPECT_STREQ("It's new", description);
    // Still two rows: setting a description changes the first row in place and adds nothing to the
    // history.
    EXPECT_EQ(2, tlDB_getNumTableRows(u"iTable_Streets"));

    sql(u"CREATE TABLE Table_Power (Feature VARCHAR(255))");
    // Table_Power has no history to take a version or user from, so the new information table gets
    // them from the table selected in the manager and from the user's profile.
    std::strcpy(gSettings.dialog.ftm.selected.cVersionA, "2.0");
    std::strcpy(gSettings.userProfile.fullName, "Cy Doe");
    ASSERT_EQ(0, server_renameFeatureTable(u"Table_Grid", u"Table_Power", nullptr, u"Grid lines"));
    char version[64] = {}, created[128] = {}, flags[256] = {};
    ASSERT_EQ(0, server_getSingleTableInfoA("Grid", nullptr, description, version, created, nullptr, nullptr, nullptr,
                                            0, nullptr, flags));
    EXPECT_STREQ("Grid lines", description);
    EXPECT_STREQ("2.0", version);
    EXPECT_STREQ("VORNEX=False", flags);
    // The creation date is the time of the rename, so the check is limited to the user.
    EXPECT_NE(std::string::npos, std::string(created).find(" by Cy Doe.")) << created;
}

// These functions work on names alone, so this is a plain test that needs no database and runs
// once.
TEST(ServerTableNames, PrefixesAndCuts)
{
    TChar out[64] = {};
    // The 26 letters are cut to 24, A to X. With "Table_" that makes 6 + 24 = 30 characters, and
    // with "iTable_" 7 + 24 = 31, so a feature table and its information table keep the same
    // letters and still belong together.
    ASSERT_EQ(0, server_getDBTableName(out, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0));
    EXPECT_EQ("Table_ABCDEFGHIJKLMNOPQRSTUVWX", testSupport::utf8(out));  // 30 characters
    ASSERT_EQ(0, server_getDBInfoName(out, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0));
    EXPECT_EQ("iTable_ABCDEFGHIJKLMNOPQRSTUVWX", testSupport::utf8(out));  // 31 characters
    ASSERT_EQ(0, server_getShortTableName(out, u"Table_Roads"));
    EXPECT_EQ("Roads", testSupport::utf8(out));
    // Without an output buffer the function reports failure instead of writing.
    EXPECT_EQ(0x8000, server_getDBTableName(nullptr, u"Roads", 0));
}

// Runs each TEST_P of the fixture once per string. SetUp compares the string with "postgres" and
// takes SQLite otherwise, so a further store would need its own branch there.
INSTANTIATE_TEST_SUITE_P(Stores, ServerTables, ::testing::Values("sqlite", "postgres"));
