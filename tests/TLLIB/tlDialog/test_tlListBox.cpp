/*
 * Drives list box selections and dialog item changes through a simulated dialog and checks the
 * result in the host's own view of it. A fixture opens one dialog with six items before each test
 * and attaches rows to its list box on request; the tests then turn selections into list strings
 * and back, by one key column or by whole rows. The remaining tests move, resize, label, hide and
 * draw items, and close and reopen the dialog. Rows must be detached from the list box before they
 * are destroyed, and most failures are expected as 0x8000.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mdlStringList.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msResource.h"
#include "tlDialog.h"
#include "tlDialogItem.h"
#include "tlListBox.h"
#include "tlStringDynamic.h"
#include "tlWindow.h"

namespace {

constexpr int kDialog = 38100;

// Owns the list model, while the dialog owns the list box item. A test that closes the dialog
// itself must clear the item pointer, since TearDown uses it as long as it is set.
struct ListBoxAndItems : ::testing::Test
{
    MSDialog* db = nullptr;
    RawItemHdr* list = nullptr;
    ListModel* model = nullptr;

    void SetUp() override
    {
        dgnhost_resetDialogs();
        // The four numbers after the texts are x, y, width and height in dialog units. The
        // geometry and icon tests calculate from them, so changing one here changes the expected
        // values there.
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, 1, nullptr, nullptr, 10, 10, 200, 80, 0, LISTATTR_EXTENDEDSELECT},
            {DITEM_Text, 2, u"Name", nullptr, 20, 30, 100, 12},
            {DITEM_PushButton, 3, u"OK", nullptr, 40, 50, 60, 14},
            {DITEM_ScrollBar, 4, nullptr, nullptr, 5, 5, 10, 100},
            {DITEM_MLText, 5, nullptr, nullptr, 0, 0, 100, 30},
            {DITEM_Generic, 6, nullptr, nullptr, 30, 60, 24, 24},
        };
        ASSERT_EQ(dgnhost_defineDialog(kDialog, u"Items", items, 6), SUCCESS);
        db = mdlDialog_open(nullptr, kDialog);
        ASSERT_NE(db, nullptr);
        list = dgnhost_findItem(db, DITEM_ListBox, 1);
    }
    void TearDown() override
    {
        // The list box lets go of the model first; destroying the model while it is still attached
        // would leave the box with a dangling pointer.
        if (list)
            mdlDialog_listBoxSetListModelP(list, nullptr, 0);
        if (model)
            mdlListModel_destroy(model, true);
        dgnhost_resetDialogs();
    }
    void useModel(std::initializer_list<std::vector<const char16_t*>> rows)
    {
        // The first row sets the column count, so there must be at least one row, and no row may
        // have more cells than the first.
        model = mdlListModel_create(static_cast<int>(rows.begin()->size()));
        for (const auto& cells : rows) {
            ListRow* row = mdlListRow_create(model);
            for (size_t c = 0; c < cells.size(); ++c)
                mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, static_cast<int>(c)), cells[c]);
            mdlListModel_addRow(model, row);
        }
        mdlDialog_listBoxSetListModelP(list, model, mdlListModel_getColumnCount(model));
    }
    // Returns the selection as one string, with a double quote around members that contain the
    // separator. A null result becomes "<null>" to keep it apart from an empty string, and the
    // library's string is freed here.
    std::u16string selectionText(int keyColumn, bool wholeSet, const TChar* separator = u",")
    {
        TChar* text = nullptr;
        EXPECT_EQ(tlListBox_getSelectionAsListExt(&text, list, keyColumn, separator, u"\"", wholeSet), 0);
        std::u16string out = text ? text : u"<null>";
        tlStringDynamic_free(&text);
        return out;
    }
    std::vector<int> selected() { return dgnhost_listSelectedRows(db, 1); }
};

TEST_F(ListBoxAndItems, SelectionAsListStringAndWholeSet)
{
    // The third row contains the default separator, so it shows when quoting sets in.
    useModel({{u"A"}, {u"B"}, {u"a,b"}, {u"D"}});
    EXPECT_EQ(selectionText(0, true), u"<NONE>");
    EXPECT_EQ(selectionText(0, false), u"<null>");
    EXPECT_EQ(tlListBox_selectAll(list), 0);
    EXPECT_EQ(selectionText(0, true), u"<ALL>");
    // Without the whole-set flag even a full selection is spelled out, member by member.
    EXPECT_EQ(selectionText(0, false), u"A,B,\"a,b\",D");
    EXPECT_EQ(tlListBox_selectNone(list), 0);
    EXPECT_TRUE(selected().empty());
    // Selects the row range 1 to 2; the -1 pair stands in place of a column range.
    mdlDialog_listBoxSelectCells(list, 1, 2, -1, -1, true, false);
    // With ";" as separator the comma in "a,b" is ordinary text, so no quotes are added.
    EXPECT_EQ(selectionText(0, true, u";"), u"B;a,b");
    EXPECT_EQ(tlListBox_selectInvert(list), 0);
    EXPECT_EQ(selected(), (std::vector<int>{0, 3}));
    TChar* text = nullptr;
    EXPECT_EQ(tlListBox_getSelectionAsListExt(nullptr, list, 0, nullptr, nullptr, false), 0x8000);
    EXPECT_EQ(tlListBox_getSelectionAsListExt(&text, nullptr, 0, nullptr, nullptr, false), 0x8000);
    EXPECT_EQ(tlListBox_selectAll(nullptr), 0x8000);
    EXPECT_EQ(tlListBox_selectNone(nullptr), 0x8000);
}

TEST_F(ListBoxAndItems, ListStringToSelection)
{
    useModel({{u"1"}, {u"2"}, {u"3"}, {u"<ALL>"}});
    // Blanks around a member are trimmed and quotes removed: " 3 " becomes 3 and names row 2, "1"
    // in quotes names row 0. The order of the members has no effect on the result.
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u" 3 , \"1\"", list, 0, u" ", u" ", u",", u"\"", false), 0);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    // Rows already selected stay selected; a member that names no row is passed over.
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"2,9", list, 0, u" ", u" ", u",", u"\"", false), 0);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
    // Not one member names a row, which counts as failure; "2,9" above succeeded because 2 did.
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"9", list, 0, u" ", u" ", u",", u"\"", false), 0x8000);
    // "<ALL>" without the whole-set flag is a member like any other.
    tlListBox_selectNone(list);
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"<ALL>", list, 0, u" ", u" ", u",", u"\"", false), 0);
    EXPECT_EQ(selected(), (std::vector<int>{3}));
    // With the flag it selects every row, and none with "<NONE>"; both report 0x8000.
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"<ALL>", list, 0, u" ", u" ", u",", u"\"", true), 0x8000);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"<NONE>", list, 0, u" ", u" ", u",", u"\"", true), 0x8000);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(tlListBox_setSelectionAsListExt(nullptr, list, 0, nullptr, nullptr, u",", nullptr, false), 0x8000);
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"1", nullptr, 0, nullptr, nullptr, u",", nullptr, false), 0x8000);
}

TEST_F(ListBoxAndItems, WholeRowsRoundTrip)
{
    useModel({{u"A", u"1"}, {u"B", u"2"}, {u"A", u"2"}});
    // Key column -1 takes the members in groups of one row's width and compares every cell. Row 0
    // shares only the "A" and row 1 only the "2", so row 2 alone matches.
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"A,2", list, -1, u" ", u" ", u",", u"\"", false), 0);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    EXPECT_EQ(selectionText(-1, false), u"A,2");
    // Adds row 1 to the selection. The list string then follows the order of the rows, not the
    // order in which they were selected.
    mdlDialog_listBoxSelectCells(list, 1, 1, -1, -1, true, false);
    EXPECT_EQ(selectionText(-1, false), u"B,2,A,2");
    tlListBox_selectNone(list);
    // Three groups of two: B,2 is row 1, A,1 is row 0, and C,3 names no row and is passed over
    // without failing the call.
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"B,2,A,1,C,3", list, -1, u" ", u" ", u",", u"\"", false), 0);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
}

TEST_F(ListBoxAndItems, StringListRowsAndInvertOfAnEmptyList)
{
    EXPECT_EQ(tlListBox_selectInvert(list), 0x8000);  // no rows
    // Six members shown in two columns make the rows (x, one), (y, two) and (z, three); member i
    // sits in row i / 2, column i % 2.
    StringList* strings = mdlStringList_create(6, 0);
    const char16_t* members[] = {u"x", u"one", u"y", u"two", u"z", u"three"};
    for (int i = 0; i < 6; ++i)
        mdlStringList_setMember(strings, i, members[i], nullptr);
    mdlDialog_listBoxSetStrListP(list, strings, 2);
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"z,x", list, 0, nullptr, nullptr, u",", nullptr, false), 0);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    // The rows were chosen by column 0 but are read back by column 1, so the key column may differ
    // between the two directions.
    EXPECT_EQ(selectionText(1, false), u"one,three");
    // A partial selection is neither "<ALL>" nor "<NONE>", so the whole-set flag changes nothing
    // here.
    EXPECT_EQ(selectionText(1, true), u"one,three");
    // The fixture cleans up only a list model, so this test detaches and destroys its string list
    // itself, in that order.
    mdlDialog_listBoxSetStrListP(list, nullptr, 0);
    mdlStringList_destroy(strings);
}

TEST_F(ListBoxAndItems, MoveResizeLabelAndVisibility)
{
    // Turns the stored corner points into x, y, width and height. The item is looked up on each
    // call, so the values are the current ones.
    auto extent = [&](int type, int id) {
        RawItemHdr* i = dgnhost_findItem(db, type, id);
        return std::vector<int>{i->extent.origin.x, i->extent.origin.y, i->extent.corner.x - i->extent.origin.x,
                                i->extent.corner.y - i->extent.origin.y};
    };
    short x = 70;
    short y = 90;
    short w = 44;
    short h = 16;
    // A text item moved to a new column only comes down by one unit as well.
    EXPECT_EQ(tlDialog_itemMove(db, 2, DITEM_Text, &x, nullptr), 0);
    EXPECT_EQ(extent(DITEM_Text, 2), (std::vector<int>{70, 31, 100, 12}));
    // With both coordinates given the text item lands exactly on them, without the extra unit seen
    // above.
    EXPECT_EQ(tlDialog_itemMoveAndResize(db, 2, DITEM_Text, &x, &y, &w, &h), 0);
    EXPECT_EQ(extent(DITEM_Text, 2), (std::vector<int>{70, 90, 44, 16}));
    // Only resized, it moves by the font's offset (2 for a font below 16 pixels).
    EXPECT_EQ(tlDialog_itemMoveAndResize(db, 2, DITEM_Text, nullptr, nullptr, &w, nullptr), 0);
    EXPECT_EQ(extent(DITEM_Text, 2), (std::vector<int>{72, 92, 44, 16}));
    // A button gets no such correction: y becomes exactly 90 and the missing x leaves 40 in place.
    EXPECT_EQ(tlDialog_itemMove(db, 3, DITEM_PushButton, nullptr, &y), 0);
    EXPECT_EQ(extent(DITEM_PushButton, 3), (std::vector<int>{40, 90, 60, 14}));
    EXPECT_EQ(tlDialog_itemResize(db, 3, DITEM_PushButton, &w, nullptr), 0);
    EXPECT_EQ(extent(DITEM_PushButton, 3), (std::vector<int>{40, 90, 44, 14}));
    // Here y is passed as the height, so 90 ends up as the bar's length while its position stays
    // at 5, 5.
    EXPECT_EQ(tlDialog_itemMoveAndResize(db, 4, DITEM_ScrollBar, nullptr, nullptr, nullptr, &y), 0);
    EXPECT_EQ(extent(DITEM_ScrollBar, 4), (std::vector<int>{5, 5, 10, 90}));
    EXPECT_TRUE(dgnhost_findItem(db, DITEM_ScrollBar, 4)->visible);
    EXPECT_EQ(tlDialog_itemMove(db, 99, DITEM_Text, &x, &y), 0x8000);
    EXPECT_EQ(tlDialog_itemResize(nullptr, 3, DITEM_PushButton, &w, &h), 0x8000);
    EXPECT_EQ(tlDialog_itemMoveAndResize(db, 99, DITEM_Text, &x, &y, &w, &h), 0x8000);

    DialogItem* labelled = tlDialog_itemSetLabel(db, DITEM_PushButton, 3, u"Apply");
    ASSERT_NE(labelled, nullptr);
    EXPECT_EQ(labelled->rawItemP->label, u"Apply");
    EXPECT_EQ(tlDialog_itemSetLabel(db, DITEM_PushButton, 98, u"x"), nullptr);

    RawItemHdr* button = dgnhost_findItem(db, DITEM_PushButton, 3);
    // Hiding and showing together must add exactly one draw, so the count is taken before both
    // calls.
    int draws = button->drawCount;
    EXPECT_EQ(tlDialog_itemVisible(db, 3, DITEM_PushButton, false), 0);
    EXPECT_FALSE(button->visible);
    EXPECT_EQ(tlDialog_itemVisible(db, 3, DITEM_PushButton, true), 0);
    EXPECT_TRUE(button->visible);
    EXPECT_EQ(button->drawCount, draws + 1);
    EXPECT_EQ(tlDialog_itemVisible(db, 98, DITEM_PushButton, true), 0x8000);
    EXPECT_EQ(tlDialog_itemVisible(nullptr, 3, DITEM_PushButton, true), 0x8000);
}

TEST_F(ListBoxAndItems, MultiLineTextIconsOpenAndClose)
{
    EXPECT_EQ(tlDialog_setMLText(db, 5, u"First\nSecond"), 0);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_MLText, 5), u"First\nSecond");
    EXPECT_EQ(tlDialog_setMLText(db, 99, u"x"), 0x8000);
    EXPECT_EQ(tlDialog_setMLText(db, 5, nullptr), 0x8000);
    EXPECT_EQ(tlDialog_setMLText(nullptr, 5, u"x"), 0x8000);

    IconResource icon{RTYPE_Icon, -1304, 16, 16, u"Warning"};
    RawItemHdr* generic = dgnhost_findItem(db, DITEM_Generic, 6);
    int fg = 0;
    int bg = 255;
    Point2d offset{2, 3};
    EXPECT_EQ(tlDialogItem_drawIcon(db, &icon, generic, &fg, &bg, &offset, 1), 0);
    ASSERT_EQ(db->drawLog.size(), 1u);
    EXPECT_EQ(db->drawLog[0].origin.x, 40 + 2);  // 30 units are 40 pixels
    // The y offset is added in pixels after the conversion: 60 units are 80 pixels, plus 3. The
    // clip corner checked next is not shifted by the offset.
    EXPECT_EQ(db->drawLog[0].origin.y, 80 + 3);
    EXPECT_EQ(db->drawLog[0].clip.corner.x, 71);  // 54 units are 72 pixels, inclusive corner 71
    EXPECT_EQ(db->drawLog[0].mode, 1);
    EXPECT_EQ(tlDialogItem_drawIcon(db, &icon, generic, nullptr, &bg, nullptr, 0), 0x8000);
    EXPECT_EQ(tlDialogItem_drawIcon(db, nullptr, generic, &fg, &bg, nullptr, 0), 0x8000);
    EXPECT_EQ(tlDialogItem_drawIcon(nullptr, &icon, generic, &fg, &bg, nullptr, 0), 0x8000);

    // Starting at -1 makes it visible that the call writes the value 0.
    int kind = -1;
    RawItemHdr* button = dgnhost_findItem(db, DITEM_PushButton, 3);
    EXPECT_EQ(tlDialog_pushButtonSetIcon(button, &kind, RTYPE_Icon, 0, nullptr), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(tlDialog_pushButtonSetIcon(button, &kind, RTYPE_Icon, 12345, nullptr), ERROR);  // no such icon

    // An open dialog comes to the front; a closed one is opened.
    EXPECT_EQ(tlDialog_open(kDialog), db);
    EXPECT_EQ(db->toFrontCount, 1);
    // The item belongs to the dialog about to be closed, so TearDown must not use it afterwards.
    list = nullptr;
    EXPECT_EQ(tlWindow_close(db), 0);
    EXPECT_EQ(tlDialog_find(kDialog), nullptr);
    EXPECT_NE(tlDialog_open(kDialog), nullptr);
    // No dialog was defined under this id, so there is nothing to open.
    EXPECT_EQ(tlDialog_open(kDialog + 1), nullptr);
    EXPECT_EQ(tlWindow_close(nullptr), ERROR);
}

}  // namespace
