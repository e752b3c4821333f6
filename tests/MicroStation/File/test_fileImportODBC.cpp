// The database-table import: its statement and the rows it reads through
// the import's columns.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "feature.h"
#include "featureTable.h"
#include "fileImport.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlDB.h"
#include "usersTypes.h"

namespace
{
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
    std::u16string statement;
    EXPECT_TRUE(fileImport_odbcStatement(&statement, "Roads", ""));
    EXPECT_EQ(utf8(statement), "SELECT * FROM Roads;");
    EXPECT_TRUE(fileImport_odbcStatement(&statement, "Roads", "Lvl = 'A;B'"));
    EXPECT_EQ(utf8(statement), "SELECT * FROM Roads WHERE Lvl = 'A;B';");
    EXPECT_FALSE(fileImport_odbcStatement(&statement, "Roads", "1=1; DROP TABLE Roads"));
    EXPECT_EQ(statement, u"");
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
