// The database-table import: its statement and the rows it reads through
// the import's columns.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "feature.h"
#include "featureTable.h"
#include "fileHooks.h"
#include "fileImport.h"
#include "importFixture.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlDB.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

struct ODBCImport : ::testing::Test
{
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;

    void SetUp() override
    {
        reset();
        dbtest::folder();
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("odbcimport.db")).c_str()));
        ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE Roads (Name TEXT, Lvl TEXT, Colour INTEGER);"));
        ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO Roads VALUES ('Kerb', 'EDGE', 3);"));
        ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO Roads VALUES ('Centre', 'EDGE', 4);"));
        gSettings.featureTableRoot = featureTable_createList(u"Loaded");
        std::strcpy(csv.cTableNameA, "Roads");
        csv.dNumColumns = 3;
        csv.wildcardLevel = 3;
        int32_t codes[] = {2, 4, 5};
        int32_t columns[] = {0, 1, 2};
        std::memcpy(csv.iFieldTypesA, codes, sizeof codes);
        std::memcpy(csv.iColumnIndexA, columns, sizeof columns);
    }
    void TearDown() override
    {
        tlDBWin_disconnectDatabase();
        reset();
    }
    static void reset()
    {
        featureTable_destroyList(&gSettings.featureTableRoot);
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
    }
    static std::string names()
    {
        std::string out;
        for (const TLLIB_SYMBOLOGYFEATURE* f = gSettings.featureTableRoot->firstChild; f; f = f->next)
            out += std::string(out.empty() ? "" : ",") + f->settings.name;
        return out;
    }
};
}  // namespace

TEST_F(ODBCImport, TheStatement)
{
    const struct
    {
        const char* clause;
        const char* statement;  // empty: refused
    } cases[] = {
        {"", "SELECT * FROM Roads;"},
        {"Lvl = 'A;B'", "SELECT * FROM Roads WHERE Lvl = 'A;B';"},
        {"Lvl = 'it''s' -- a note", "SELECT * FROM Roads WHERE Lvl = 'it''s' -- a note;"},
        {"1=1; DROP TABLE Roads", ""},
        // A quote inside a comment does not hide the statement end.
        {"Colour = 3 --'\n; DROP TABLE Roads", ""},
        {"Colour = 3 /*'*/; DROP TABLE Roads", ""},
        {"Lvl = 'open", ""},
    };
    for (const auto& c : cases) {
        std::u16string statement = u"<unchanged>";
        EXPECT_EQ(fileImport_odbcStatement(&statement, "Roads", c.clause), c.statement[0] != 0) << c.clause;
        EXPECT_EQ(utf8(statement), c.statement) << c.clause;
    }
}

TEST_F(ODBCImport, RowsThroughTheColumns)
{
    ASSERT_EQ(fileImport_odbcTable(&gSettings, gSettings.featureTableRoot), 0);
    EXPECT_EQ(names(), "Kerb,Centre");
    const TLLIB_SYMBOLOGYDIALOG& kerb = gSettings.featureTableRoot->firstChild->settings;
    EXPECT_STREQ(kerb.symbology.levelName, "EDGE");
    EXPECT_EQ(kerb.symbology.colour, 3u);
}

TEST_F(ODBCImport, ASecondStatementIsRefused)
{
    std::strcpy(csv.cWhereClauseA, "1=1; DELETE FROM Roads");
    EXPECT_EQ(fileImport_odbcTable(&gSettings, gSettings.featureTableRoot), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "ERROR: Couldn't import data from table 'Roads'.");
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_ERROR);
    EXPECT_EQ(names(), "");
    EXPECT_EQ(dbtest::selectRows(u"SELECT Name FROM Roads").size(), 2u);
}

// The server runs every statement of a text: a second one hidden behind a
// comment is refused before anything runs.
TEST_F(ODBCImport, ACommentDoesNotHideASecondStatementFromTheServer)
{
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    if (server.connect().empty())
        GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
    tlDB_processSQL(u"DROP TABLE IF EXISTS Roads");
    ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE Roads (Name TEXT, Lvl TEXT, Colour INTEGER);"));
    ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO Roads VALUES ('Kerb', 'EDGE', 3);"));
    std::strcpy(csv.cWhereClauseA, "Colour = 3 --'\n; DROP TABLE Roads; --");
    EXPECT_EQ(fileImport_odbcTable(&gSettings, gSettings.featureTableRoot), 0x8000);
    EXPECT_EQ(names(), "");
    EXPECT_EQ(dbtest::selectRows(u"SELECT Name FROM Roads"), (std::vector<std::u16string>{u"Kerb"}));
    tlDB_processSQL(u"DROP TABLE Roads");
}

// The server's own quoting (dollar quotes, E'' strings with backslash
// escapes, nested comments) hides no second statement from the check: each
// clause reads as a single SELECT with standard quoting, and the server would
// run the DROP behind it.
TEST_F(ODBCImport, TheServersQuotingDoesNotHideASecondStatement)
{
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    if (server.connect().empty())
        GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
    const char* clauses[] = {
        "Name <> $$ ' $$; DROP TABLE Roads; -- '",
        "Name <> $x$ ' $x$; DROP TABLE Roads; -- '",
        "Name <> E'\\''; DROP TABLE Roads; --'",
        "Colour = 3 /* /* */ ' */; DROP TABLE Roads; -- '",
    };
    for (const char* clause : clauses) {
        tlDB_processSQL(u"DROP TABLE IF EXISTS Roads");
        ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE Roads (Name TEXT, Lvl TEXT, Colour INTEGER);"));
        ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO Roads VALUES ('Kerb', 'EDGE', 3);"));
        std::strcpy(csv.cWhereClauseA, clause);
        EXPECT_EQ(fileImport_odbcTable(&gSettings, gSettings.featureTableRoot), 0x8000) << clause;
        EXPECT_EQ(names(), "") << clause;
        EXPECT_EQ(dbtest::selectRows(u"SELECT Name FROM Roads"), (std::vector<std::u16string>{u"Kerb"})) << clause;
    }
    tlDB_processSQL(u"DROP TABLE Roads");
}

TEST_F(ODBCImport, AFormatFileInTheWhereClauseMovesToItsSetting)
{
    testSupport::TempDir dir{"odbchdr"};
    std::string format = (dir / "rules.hdr").string();
    std::ofstream(format) << "description\n";
    std::strcpy(csv.cWhereClauseA, format.c_str());
    ASSERT_EQ(fileImport_odbcTable(&gSettings, gSettings.featureTableRoot), 0);
    EXPECT_EQ(names(), "Kerb,Centre");
    EXPECT_STREQ(csv.cFormatFileA, format.c_str());
    EXPECT_STREQ(csv.cWhereClauseA, "");
}

TEST_F(ODBCImport, LongValuesAndNoColumns)
{
    std::string longName(200, 'n');
    ASSERT_EQ(0, tlDB_processSQL(wide("UPDATE Roads SET Name = '" + longName + "' WHERE Name = 'Kerb';").c_str()));
    ASSERT_EQ(fileImport_odbcTable(&gSettings, gSettings.featureTableRoot), 0);
    EXPECT_EQ(std::string(gSettings.featureTableRoot->firstChild->settings.name), longName);
    featureTable_destroyList(&gSettings.featureTableRoot);
    gSettings.featureTableRoot = featureTable_createList(u"Loaded");
    csv.dNumColumns = 0;
    EXPECT_EQ(fileImport_odbcTable(&gSettings, gSettings.featureTableRoot), 0);
    EXPECT_EQ(names(), "");
}

// Dialog 112 over two SQLite databases reached through File DSNs in the
// standard's File DSN folders: the data-source box lists them, the table box
// the tables of the chosen one, the column boxes the columns of its table.
namespace {
struct ODBCDialog : ::testing::Test
{
    static RscFileHandle rsc;
    testSupport::TempDir dsns{"odbcdsn"};
    testSupport::TempDir more{"odbcdsn2"};
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;

    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(importFixture::openResources(rsc));
        fileHooks_publish();
    }
    static void TearDownTestSuite() { importFixture::closeResources(rsc); }
    void SetUp() override
    {
        importFixture::reset();
        dbtest::folder();
        database("roads", dsns,
                 {u"CREATE TABLE Roads (Name TEXT, Lvl TEXT, Colour INTEGER);",
                  u"CREATE TABLE Signs (Code TEXT, Wording TEXT);"});
        database("walls", more, {u"CREATE TABLE Walls (Id INTEGER, Height REAL);"});
        // A file in the folder that is not a File DSN.
        std::ofstream(dsns / "notes.txt") << "not a data source\n";
        std::u16string folders = dsns.u16() + u";" + more.u16();
        mdlSystem_defineCfgVar(u"_TRELVAMOND_FILEDSN_DIR", folders.c_str(), CFGLEVEL_Application);
        csv.dNumColumns = 3;
    }
    void TearDown() override
    {
        tlDBWin_disconnectDatabase();
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_FILEDSN_DIR");
        importFixture::reset();
    }
    // A SQLite database with the statements run on it and its File DSN.
    static void database(const std::string& name, const testSupport::TempDir& folder,
                         std::initializer_list<const char16_t*> statements)
    {
        std::string file = dbtest::newDatabase(name + "_112.db");
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()));
        for (const char16_t* statement : statements)
            ASSERT_EQ(0, tlDB_processSQL(statement));
        tlDBWin_disconnectDatabase();
        std::ofstream(folder / (name + ".dsn")) << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << file << "\n";
    }
    // The members of a combo box's list, joined by ",".
    static std::string members(MSDialog* dialog, int id, int start = 0)
    {
        DialogItem* box = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, id, start);
        StringList* list = box ? mdlDialog_comboBoxGetStrListP(box->rawItemP) : nullptr;
        std::string out;
        for (int i = 0; list && i < mdlStringList_size(list); ++i) {
            const WChar* member = nullptr;
            mdlStringList_getMember(&member, nullptr, list, i);
            out += std::string(out.empty() ? "" : ",") + utf8(member ? member : u"");
        }
        return out;
    }
    // The lists of every column box of the dialog, "|" between boxes.
    static std::string columnBoxes(MSDialog* dialog)
    {
        std::string out;
        for (int start = 0;;) {
            DialogItem* box = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, 38036, start);
            if (!box)
                break;
            out += (out.empty() ? "" : "|") + members(dialog, 38036, start);
            start = box->itemIndex + 1;
        }
        return out;
    }
    static std::string repeated(const std::string& text, int times)
    {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += (i ? "|" : "") + text;
        return out;
    }
};
RscFileHandle ODBCDialog::rsc = nullptr;
}  // namespace

TEST_F(ODBCDialog, DataSourceTableAndColumnBoxesFollowTheChoices)
{
    // A table already named is replaced by the first table of the database.
    std::strcpy(csv.cDatabaseNameA, "roads");
    std::strcpy(csv.cTableNameA, "Signs");
    MSDialog* dialog = mdlDialog_open(nullptr, 112);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(members(dialog, 38034), "roads,walls");
    EXPECT_EQ(members(dialog, 38035), "Roads,Signs");
    EXPECT_STREQ(csv.cTableNameA, "Roads");
    EXPECT_EQ(columnBoxes(dialog), repeated("Name,Lvl,Colour", 17));

    // Another table: every column box lists its columns.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38035, 1), SUCCESS);
    EXPECT_STREQ(csv.cTableNameA, "Signs");
    EXPECT_EQ(columnBoxes(dialog), repeated("Code,Wording", 17));

    // Another data source: its tables, the first one chosen.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38034, 1), SUCCESS);
    EXPECT_STREQ(csv.cDatabaseNameA, "walls");
    EXPECT_EQ(members(dialog, 38035), "Walls");
    EXPECT_STREQ(csv.cTableNameA, "Walls");
}

TEST_F(ODBCDialog, WithoutFileDSNsTheUsersDatabaseIsOffered)
{
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_FILEDSN_DIR");
    std::strcpy(gSettings.cDatabaseNameA, "TrelvamondTest");
    MSDialog* dialog = mdlDialog_open(nullptr, 112);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(members(dialog, 38034), "TrelvamondTest");
    // An empty data source takes the user's database, a system data source,
    // which is attached; no table was named, so none is chosen.
    EXPECT_TRUE(tlDBWin_isConnected());
    EXPECT_STREQ(csv.cTableNameA, "");
}
