// The column names of a table as a host string list: the filter and the
// message for a table that cannot be described.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlDB.h"
#include "tlStringList.h"

using testSupport::wide;

namespace {

// Checks that the column names of a database table reach a string list, filtered by a piece of
// text. The fixture attaches a fresh SQLite file, creates one four-column table and hands each
// test an empty list. A test calls tlStringList_createFromDBTable on that list and compares the
// copied members, in column order, with the expected names. Message boxes are recorded instead of
// shown, so the count is cleared before and after a test and tells whether a call reported
// anything.
class DBColumnNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dbtest::folder();
        // The start-up's driver step comes first and has nothing to prepare.
        ASSERT_EQ(0, tlDB_initialiseDBDrivers(u"odbc"));
        std::u16string connect = u"DRIVER={SQLite3};Database=" + wide(dbtest::newDatabase("columns.db"));
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
        ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE roads (RoadName VARCHAR(40), roadClass INTEGER, Width REAL, "
                                     u"SurfaceROAD VARCHAR(10))"));
        list = mdlStringList_create(0, 2);
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        // The fixture owns the list, and a test that replaces it must leave a live one here to be
        // destroyed.
        mdlStringList_destroy(list);
        tlDB_disconnectDatabase();
        dgnhost_clearMessageBoxes();
    }

    // Copies the texts out of the list, so the result stays usable after the list is destroyed.
    std::vector<std::u16string> members() const
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            out.emplace_back(text);
        }
        return out;
    }

    StringList* list = nullptr;
};

typedef std::vector<std::u16string> Names;

}  // namespace

// A filter that matches nothing still returns 0 and leaves the list empty, while an empty or null
// filter takes the four names. For "road" the match may sit at the start (RoadName) or at the end
// (SurfaceROAD).
TEST_F(DBColumnNames, FilterTakesNamesContainingItInAnyCase)
{
    struct Case
    {
        const TChar* filter;
        Names names;
    } cases[] = {
        {u"road", {u"RoadName", u"roadClass", u"SurfaceROAD"}},
        {u"WIDTH", {u"Width"}},
        {u"kerb", {}},
        {u"", {u"RoadName", u"roadClass", u"Width", u"SurfaceROAD"}},
        {nullptr, {u"RoadName", u"roadClass", u"Width", u"SurfaceROAD"}},
    };
    for (const Case& c : cases) {
        // The call appends, so without a new list the case "WIDTH" would still hold the three
        // names found for "road".
        mdlStringList_destroy(list);
        list = mdlStringList_create(0, 2);
        ASSERT_EQ(tlStringList_createFromDBTable(list, c.filter, u"roads"), 0);
        EXPECT_EQ(members(), c.names) << (c.filter ? testSupport::utf8(c.filter) : "null");
    }
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(DBColumnNames, NamesAreAppendedToWhatTheListHolds)
{
    // Receives the position of the inserted member, which the next call needs to set its text.
    int index = -1;
    ASSERT_EQ(mdlStringList_insertMember(&index, list, -1, 1), SUCCESS);
    mdlStringList_setMember(list, index, u"<first>", nullptr);
    ASSERT_EQ(tlStringList_createFromDBTable(list, u"th", u"roads"), 0);
    // "th" occurs in Width alone, so one name follows the member that was there before.
    EXPECT_EQ(members(), (Names{u"<first>", u"Width"}));
}

TEST_F(DBColumnNames, TableThatCannotBeDescribed)
{
    EXPECT_EQ(tlStringList_createFromDBTable(list, nullptr, u"no table"), -1);
    EXPECT_EQ(mdlStringList_size(list), 0);
    // The failed describe shows exactly one box and adds no member to the list.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    const MessageBoxRecord* box = dgnhost_getMessageBox(0);
    EXPECT_EQ(box->boxId, -97);
    EXPECT_EQ(box->icon, MSGBOX_ICON_Critical);
    EXPECT_EQ(box->text, u"ERROR: Retreiving data from table: 'no table' failed.\n A possible reason for this error "
                         u"may be spaces with the table name.\nIf so, please remove spaces and try again.\n\n");

    dgnhost_clearMessageBoxes();
    // A null list or a null table name is turned down before anything is reported, so the box
    // count stays at zero.
    EXPECT_EQ(tlStringList_createFromDBTable(nullptr, nullptr, u"roads"), TLLIB_ERROR);
    EXPECT_EQ(tlStringList_createFromDBTable(list, nullptr, nullptr), TLLIB_ERROR);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}
