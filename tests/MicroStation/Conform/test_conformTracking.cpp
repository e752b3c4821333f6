// The tracking table of a design file in an SQLite database reached through
// ODBC.
#include "conformTestSupport.h"

#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "msDialogDriver.h"
#include "tlDBWin.h"

using namespace conformTest;

namespace {

// Switches tracking on with database storage over a one-line design file, then checks the table
// conform_start creates, the row conform_trackEvent adds and the states in which no row is
// written. SetUp only prepares the database folder; a test that needs a connection attaches it
// before calling conform_start. The tests and the code under test meet in gSettings, which holds
// the tracking switch, the storage mode and the table name. TearDown disconnects before the base
// fixture is torn down.
struct Tracking : ConformFixture
{
    void SetUp() override
    {
        ConformFixture::SetUp();
        roadAndWall();
        gSettings.config.bReportTracking = 1;
        gSettings.storageMode = StorageMode_Database;
        dbtest::folder();
        open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    }
    void TearDown() override
    {
        tlDBWin_disconnectDatabase();
        ConformFixture::TearDown();
    }
};

TEST_F(Tracking, TheTableIsCreatedWithItsEightColumns)
{
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("tracking.db")).c_str()));
    EXPECT_EQ(conform_start(model), 0);
    // "Track_<folder>_<file>" made a table name: the dot of "plan.dgn" a "#",
    // cut to 31 characters.
    std::string name = "Track_" + temp.path().filename().string() + "_plan#dgn";
    // "Track_" takes 6 characters and "_plan#dgn" 9, so a folder name of more than 16 characters
    // pushes the end of the file part off.
    EXPECT_EQ(utf8(gSettings.trackingTableName), name.substr(0, 31));
    EXPECT_EQ(dbtest::selectRows(u"SELECT sql FROM sqlite_master WHERE type = 'table'"),
              (std::vector<std::u16string>{testSupport::wide(
                  "CREATE TABLE " + name.substr(0, 31) +
                  " (Report_Number INTEGER, Design_File TEXT, Login TEXT, Action_Date TEXT, Action TEXT, "
                  "Original_Symbology TEXT, New_Symbology TEXT, Feature TEXT)")}));
    // A row of the seven text columns.
    std::strcpy(gSettings.User, "ann");
    EXPECT_EQ(conform_trackEvent(u"Change", u"co=3", u"Road"), 0);
    std::vector<std::u16string> rows = dbtest::selectRows(
        (u"SELECT Login, Action, New_Symbology, Feature FROM \"" + std::u16string(gSettings.trackingTableName) + u"\"")
            .c_str());
    // selectRows joins the columns of a row with "|", in the order of the SELECT.
    EXPECT_EQ(rows, std::vector<std::u16string>{u"ann|Change|co=3|Road"});
}

TEST_F(Tracking, ATableThatCannotBeCreatedSwitchesTrackingOff)
{
    gSettings.bGraphicsMode = 1;
    // No database attached: the statement fails.
    EXPECT_NE(conform_start(model), 0);
    // The failed CREATE clears the switch itself, which is why the event below returns 0x8000.
    EXPECT_EQ(gSettings.config.bReportTracking, 0);
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    std::string text = utf8(dgnhost_getMessageBox(0)->text.c_str());
    // rfind from position 0 can only match at the start, so whatever follows the table name may
    // vary.
    EXPECT_EQ(text.rfind("ERROR: Couldn't create tracking table:\n '" + utf8(gSettings.trackingTableName) + "'", 0), 0u)
        << text;
    EXPECT_EQ(conform_trackEvent(u"Change", u"", u""), 0x8000);
}

TEST_F(Tracking, NoRowsWithTrackingOffOrNativeStorage)
{
    gSettings.config.bReportTracking = 0;
    EXPECT_EQ(conform_trackEvent(u"Change", u"", u""), 0x8000);
    gSettings.config.bReportTracking = 1;
    gSettings.storageMode = StorageMode_Native;
    // The switch is on again here, so the storage mode alone causes the refusal.
    EXPECT_EQ(conform_trackEvent(u"Change", u"", u""), 0x8000);
}

}  // namespace
