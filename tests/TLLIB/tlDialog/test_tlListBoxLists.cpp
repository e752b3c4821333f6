// List boxes over string lists and list models: rows, selections as list
// strings per row, whole-row matching, the one-column selection lists with
// ranges, fixed-buffer selection lists, enabling, string-list copies, text
// files and sorting by a column.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "mdlStringList.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "testSupport.h"
#include "tlListBox.h"
#include "tlListModel.h"
#include "tlListObject.h"
#include "tlStringDynamic.h"
#include "tlTextFile.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

constexpr int kDialog = 38200;
constexpr int kList = 1;

// Holds at most one model and one string list at a time, both owned by the fixture. A test that
// puts another list into the box detaches the old one first, and it must destroy and clear a
// pointer before reusing the same helper.
struct ListBoxes : ::testing::Test
{
    MSDialog* db = nullptr;
    RawItemHdr* box = nullptr;
    ListModel* model = nullptr;
    StringList* strings = nullptr;

    void SetUp() override
    {
        dgnhost_resetDialogs();
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, kList, nullptr, nullptr, 10, 10, 200, 80, 0, LISTATTR_EXTENDEDSELECT}};
        ASSERT_EQ(dgnhost_defineDialog(kDialog, u"Lists", items, 1), SUCCESS);
        db = mdlDialog_open(nullptr, kDialog);
        ASSERT_NE(db, nullptr);
        box = dgnhost_findItem(db, DITEM_ListBox, kList);
    }
    void TearDown() override
    {
        // Detaching the box comes before either list is destroyed, and the dialog goes last
        // because the box is part of it.
        if (box)
            mdlDialog_listBoxSetListModelP(box, nullptr, 0);
        if (model)
            mdlListModel_destroy(model, true);
        if (strings)
            mdlStringList_destroy(strings);
        dgnhost_resetDialogs();
    }
    void useModel(const std::vector<std::vector<std::u16string>>& rows)
    {
        // The first row sets the column count for all rows, so the rows must not be empty or wider
        // than the first.
        int columns = static_cast<int>(rows.front().size());
        model = mdlListModel_create(columns);
        for (const auto& cells : rows) {
            ListRow* row = mdlListRow_create(model);
            for (size_t c = 0; c < cells.size(); ++c)
                mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, static_cast<int>(c)), cells[c].c_str());
            mdlListModel_addRow(model, row);
        }
        mdlDialog_listBoxSetListModelP(box, model, columns);
    }
    // A string list of the members, shown in columns columns.
    void useStrings(const std::vector<std::u16string>& members, int columns, int infoFields = 0)
    {
        strings = mdlStringList_create(static_cast<int>(members.size()), infoFields);
        for (size_t i = 0; i < members.size(); ++i) {
            // One extra element keeps the vector from being empty when there are no info fields,
            // so data() still points at a real element.
            std::vector<Int64> info(static_cast<size_t>(infoFields) + 1, 0);
            // Each info field encodes where it came from: member 2, field 1 holds 201. Later
            // checks can tell from the number which member was copied.
            for (int f = 0; f < infoFields; ++f)
                info[static_cast<size_t>(f)] = static_cast<Int64>(i) * 100 + f;
            mdlStringList_setMember(strings, static_cast<int>(i), members[i].c_str(), info.data());
        }
        mdlDialog_listBoxSetStrListP(box, strings, columns);
    }
    // Replaces the selection instead of adding to it: everything is cleared first, then the rows
    // are selected one by one. An empty list therefore just clears.
    void select(std::initializer_list<int> rows)
    {
        mdlDialog_listBoxSelectCells(box, 0, -1, -1, -1, false, false);
        for (int r : rows)
            mdlDialog_listBoxSelectCells(box, r, r, -1, -1, true, false);
    }
    // Expects success even with nothing selected; in that case the text is "<NONE>" with the
    // whole-set flag and null, shown as "<null>", without it.
    std::u16string asList(int offset, bool wholeSet, const TChar* separator = u",")
    {
        TChar* text = nullptr;
        EXPECT_EQ(tlListBox_getSelectionAsListExt(&text, box, offset, separator, u"\"", wholeSet), 0);
        std::u16string out = text ? text : u"<null>";
        tlStringDynamic_free(&text);
        return out;
    }
    std::vector<int> selected() { return dgnhost_listSelectedRows(db, kList); }
};

// Gives m0, m1 and so on, each two characters long up to m9, which the column length checks rely
// on.
std::vector<std::u16string> numbered(int count)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(u"m" + wide(std::to_string(i)));
    return out;
}

TEST_F(ListBoxes, RowsColumnsAndTheDisplay)
{
    useStrings(numbered(10), 3);
    EXPECT_EQ(tlListBox_getNumRows(box), 3);  // the tenth member makes no row
    // Column 2 holds m2, m5 and m8, all of length 2. Column 3 does not exist and counts as length
    // 0.
    EXPECT_EQ(tlListBox_getMaxColLength(box, 2), 2);
    EXPECT_EQ(tlListBox_getMaxColLength(box, 3), 0);
    // Member 4 is row 1, column 1, as 4 = 1 x 3 + 1, so the 7 characters of "longest" show up in
    // column 1.
    mdlStringList_setMember(strings, 4, u"longest", nullptr);
    EXPECT_EQ(tlListBox_getMaxColLength(box, 1), 7);
    // Member 9 would be the start of a fourth row, in column 0, as 9 % 3 is 0.
    mdlStringList_setMember(strings, 9, u"the tenth", nullptr);
    EXPECT_EQ(tlListBox_getMaxColLength(box, 0), 9);  // a member of the column outside the rows counts
    EXPECT_EQ(tlListBox_getNumRows(nullptr), 0);

    // The value -5 cannot be mistaken for a result, since -1 is a genuine answer meaning that no
    // row is selected.
    int first = -5;
    int last = -5;
    int chosen = -5;
    EXPECT_EQ(tlListBox_getDisplay(&first, &last, &chosen, box), 0);
    EXPECT_EQ(std::vector<int>({first, last, chosen}), std::vector<int>({0, 2, -1}));
    select({1, 2});
    // Outputs that are not wanted may be null. Of the selected rows 1 and 2 the first is reported.
    EXPECT_EQ(tlListBox_getDisplay(nullptr, nullptr, &chosen, box), 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(tlListBox_getNumSelections(box), 2);
    EXPECT_EQ(tlListBox_getNumSelections(nullptr), 0);
    EXPECT_EQ(tlListBox_getDisplay(&first, &last, &chosen, nullptr), 0x8000);
}

TEST_F(ListBoxes, SelectionsAreTakenPerRow)
{
    // A 2-column string list of 4 rows: the key column's text once a row.
    useStrings({u"A", u"1", u"B", u"x,y", u"C", u"3", u"D", u"4"}, 2);
    select({1, 3});
    EXPECT_EQ(asList(0, true), u"B,D");
    // Only the member with the separator in it is quoted.
    EXPECT_EQ(asList(1, true), u"\"x,y\",4");
    EXPECT_EQ(asList(-1, true, u";"), u"B;x,y;D;4");  // each row's members, from r x 2 to r x 2 + 1
    EXPECT_EQ(asList(-1, false), u"B,\"x,y\",D,4");
    select({0, 1, 2, 3});
    EXPECT_EQ(asList(0, true), u"<ALL>");
    EXPECT_EQ(asList(0, false), u"A,B,C,D");
    select({});
    EXPECT_EQ(asList(0, true), u"<NONE>");
    EXPECT_EQ(asList(-1, false), u"<null>");
}

TEST_F(ListBoxes, WholeRowsOfStringListsAndTheColumnLimit)
{
    useStrings({u"A", u"1", u"B", u"2", u"A", u"2"}, 2);
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"A,2", box, -1, u" ", u" ", u",", u"\"", false), 0);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    // B stands in row 1 and 1 in row 0, but no single row has both, so nothing matches.
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"B,1", box, -1, u" ", u" ", u",", u"\"", false), 0x8000);
    // The plain variant also adds to the selection: row 2 stays from the whole-row match and row 1
    // joins it.
    EXPECT_EQ(tlListBox_setSelectionAsList(u"B", box, 0, u","), 0);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2}));

    std::vector<std::u16string> wide17(17, u"v");
    // The box must let go of the old strings before they are destroyed, and the pointer is cleared
    // because useStrings overwrites it.
    mdlDialog_listBoxSetStrListP(box, nullptr, 0);
    mdlStringList_destroy(strings);
    strings = nullptr;
    useStrings(wide17, 17);
    // The text repeats the single row exactly, so the failure comes from its 17 columns and not
    // from a difference in content.
    std::u16string tokens;
    for (int i = 0; i < 17; ++i)
        tokens += i ? u",v" : u"v";
    EXPECT_EQ(tlListBox_setSelectionAsListExt(tokens.c_str(), box, -1, nullptr, nullptr, u",", nullptr, false), 0x8000);
    EXPECT_TRUE(selected().empty());
    // Matching by one key column still works at this width, even for the last column, 16.
    EXPECT_EQ(tlListBox_setSelectionAsListExt(u"v", box, 16, nullptr, nullptr, u",", nullptr, false), 0);
}

TEST_F(ListBoxes, DynamicListsOfOneColumnWithRanges)
{
    // Column 0 has "2" twice, in rows 1 and 5, and a text "1-3" in row 3 that looks like a range.
    // Together they separate range matching from text matching.
    useModel({{u"1", u"a"}, {u"2", u"b"}, {u"3", u"c"}, {u"1-3", u"d"}, {u"5", u"e"}, {u"2", u"f"}});
    EXPECT_EQ(tlListObject_setListBoxSelectionFromDynamicList(box, u"1-3", false, true, 0, 0), 0);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));  // the first row of each number
    select({});
    // With ranges off, "1-3" is compared as plain text and finds row 3.
    EXPECT_EQ(tlListObject_setListBoxSelectionFromDynamicList(box, u"1-3", false, false, 0, 0), 0);
    EXPECT_EQ(selected(), (std::vector<int>{3}));
    select({});
    EXPECT_EQ(tlListObject_setListBoxSelectionFromDynamicList(box, u" 2 , e", false, false, 0, 0), 0);
    EXPECT_EQ(selected(), (std::vector<int>{1, 5}));  // every row equal to 2; "e" is not in column 0
    // A list without any match fails, while the mixed list before it succeeded because 2 was
    // found.
    EXPECT_EQ(tlListObject_setListBoxSelectionFromDynamicList(box, u"e", false, false, 0, 0), 0x8000);
    select({});
    EXPECT_EQ(tlListObject_setListBoxSelectionFromDynamicList(box, u"1-2000000, 5", false, true, 0, 0), 0);
    EXPECT_EQ(selected(), (std::vector<int>{4}));  // the range beyond the bound selects nothing
    EXPECT_EQ(tlListObject_setListBoxSelectionFromDynamicList(box, u"1-2000000", false, true, 0, 0), 0x8000);
    // These whole-set words report 0, unlike tlListBox_setSelectionAsListExt, which returns 0x8000
    // for them.
    EXPECT_EQ(tlListObject_setListBoxSelectionFromDynamicList(box, u"<ALL>", true, true, 0, 0), 0);
    EXPECT_EQ(selected().size(), 6u);
    EXPECT_EQ(tlListObject_setListBoxSelectionFromDynamicList(box, u"<NONE>", true, true, 0, 0), 0);
    EXPECT_TRUE(selected().empty());

    // The same pointer goes through all the calls below, still holding the previous list, and is
    // freed once at the end.
    TChar* list = nullptr;
    EXPECT_EQ(tlListObject_getListBoxSelectionAsDynamicList(&list, box, true, false, 0, true), 0);
    EXPECT_EQ(std::u16string(list), u"<NONE>");
    select({0, 1, 2, 4});
    EXPECT_EQ(tlListObject_getListBoxSelectionAsDynamicList(&list, box, true, false, 0, true), 0);
    EXPECT_EQ(std::u16string(list), u"1, 2, 3, 5");
    // With ranges on, the consecutive numbers 1, 2, 3 are joined and the separator loses its
    // blank; without ranges it is a comma and a blank.
    EXPECT_EQ(tlListObject_getListBoxSelectionAsDynamicList(&list, box, true, true, 0, true), 0);
    EXPECT_EQ(std::u16string(list), u"1-3,5");
    select({3, 4});
    // Column 1 holds letters, so nothing can be joined although ranges are allowed, and the
    // separator keeps its blank.
    EXPECT_EQ(tlListObject_getListBoxSelectionAsDynamicList(&list, box, false, true, 1, true), 0);
    EXPECT_EQ(std::u16string(list), u"d, e");
    select({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(tlListObject_getListBoxSelectionAsDynamicList(&list, box, true, true, 0, true), 0);
    EXPECT_EQ(std::u16string(list), u"<ALL>");
    // Puts the separator inside a cell to show that such a text is returned in quotes.
    mdlListCell_setDisplayText(mdlListModel_getCellAtIndexes(model, 1, 1), u"x,y");
    select({1});
    EXPECT_EQ(tlListObject_getListBoxSelectionAsDynamicList(&list, box, false, false, 1, true), 0);
    EXPECT_EQ(std::u16string(list), u"\"x,y\"");
    select({});
    // Without the whole-set flag an empty selection is a failure here, whereas
    // tlListBox_getSelectionAsListExt reports 0 and leaves the text null.
    EXPECT_EQ(tlListObject_getListBoxSelectionAsDynamicList(&list, box, false, false, 1, true), 0x8000);
    tlStringDynamic_free(&list);
}

TEST_F(ListBoxes, SelectionIntoAFixedBuffer)
{
    useStrings({u"abcde", u"1234", u"jklmnopqrst", u"x"}, 1);
    // Joined with a comma and a blank, the first three texts need 5 + 2 + 4 + 2 + 11 = 24
    // characters, more than the buffer of 20 can take.
    select({0, 1, 2, 3});
    TChar buffer[20];
    EXPECT_EQ(tlListBox_getSelectionAsList(buffer, 20, box), 0);
    EXPECT_EQ(std::u16string(buffer), u"Abcde...");  // the text that fitted goes too; "x" is not read
    select({0, 1});
    // 5 + 2 + 4 characters and the terminator make exactly 12. The first letter of the result is
    // turned into a capital.
    EXPECT_EQ(tlListBox_getSelectionAsList(buffer, 12, box), 0);
    EXPECT_EQ(std::u16string(buffer), u"Abcde, 1234");  // exactly fits with its terminator
    EXPECT_EQ(tlListBox_getSelectionAsList(buffer, 11, box), 0);
    EXPECT_EQ(std::u16string(buffer), u"A...");  // cut to one less than its length
    // Three elements cannot hold the dots and a terminator, so the result is empty but the call
    // still succeeds. A size of 0 leaves no room even for the terminator and fails.
    EXPECT_EQ(tlListBox_getSelectionAsList(buffer, 3, box), 0);
    EXPECT_EQ(std::u16string(buffer), u"");
    EXPECT_EQ(tlListBox_getSelectionAsList(buffer, 0, box), 0x8000);

    mdlDialog_listBoxSetStrListP(box, nullptr, 0);
    useModel({{u"north"}, {u"south"}});
    select({0, 1});
    EXPECT_EQ(tlListBox_getSelectionAsList(buffer, 20, box), 0);
    // Compares just the first seven characters, which show the capital and the separator for a
    // list model too.
    EXPECT_EQ(std::u16string(buffer).substr(0, 7), u"North, ");
}

TEST_F(ListBoxes, FirstSelectionWithInfoFields)
{
    // Two columns and three info fields: row 1 starts at member 2, the text "c", whose fields are
    // 200, 201 and 202.
    useStrings({u"a", u"b", u"c", u"d"}, 2, 3);
    const TChar* text = nullptr;
    // The array is longer than the list's three fields, and the -1 values show that the slots
    // after them are left alone.
    Int64 info[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(tlListBox_getSelection(db, kList, &text, info, 8), -1);
    select({1});
    EXPECT_EQ(tlListBox_getSelection(db, kList, &text, info, 8), 1);
    EXPECT_EQ(std::u16string(text), u"c");
    EXPECT_EQ(std::vector<Int64>(info, info + 4), (std::vector<Int64>{200, 201, 202, -1}));  // the list's 3

    mdlDialog_listBoxSetStrListP(box, nullptr, 0);
    useModel({{u"r0"}, {u"r1"}});
    ListCell* cell = mdlListModel_getCellAtIndexes(model, 1, 0);
    // Fills 16 info fields with 1000 + f, so field 15 is 1015, and the array below has 20 slots to
    // show where copying stops.
    for (int f = 0; f < 16; ++f)
        mdlListCell_setInfoFieldInt64(cell, f, 1000 + f);
    // The cell now has a string value that differs from its display text "r1", and the value is
    // the one returned.
    mdlListCell_setStringValue(cell, u"value", false);
    select({1});
    Int64 many[20];
    std::fill(many, many + 20, -1);
    EXPECT_EQ(tlListBox_getSelection(db, kList, &text, many, 20), 1);
    EXPECT_EQ(std::u16string(text), u"value");
    EXPECT_EQ(many[15], 1015);
    EXPECT_EQ(many[16], -1);  // no more than the cell holds
    // Text and info are optional; the row index is returned without them.
    EXPECT_EQ(tlListBox_getSelection(db, kList, nullptr, nullptr, 0), 1);
    EXPECT_EQ(tlListBox_getSelection(db, 99, &text, many, 2), -1);
    EXPECT_EQ(tlListBox_getSelection(nullptr, kList, &text, many, 2), -1);
}

TEST_F(ListBoxes, EnabledRowsAndTheEditedCell)
{
    useModel({{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
    // The member "zz" names no row and the call reports 0x8000, yet the rows of "a" and "c" are
    // disabled all the same. The return value does not tell whether rows were changed.
    EXPECT_EQ(tlListBox_setEnabledRowByList(box, u"c;a;zz", u";", 0, false), 0x8000);
    std::vector<bool> enabled;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            enabled.push_back(dgnhost_listCellEnabled(db, kList, r, c));
    // The flags are listed row by row, two cells each: rows 0 and 2 are off in both columns, row 1
    // is still on.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true, false, false}));
    // The key is looked up in column 1, but the whole row is enabled, as the check on column 0
    // shows.
    tlListBox_setEnabledRowByList(box, u"3", u";", 1, true);
    EXPECT_TRUE(dgnhost_listCellEnabled(db, kList, 2, 0));

    EXPECT_EQ(tlListBox_getEditedCell(db, kList), nullptr);
    ASSERT_EQ(dgnhost_editListCell(db, kList, 1, 1), SUCCESS);
    // The result is the model's own cell, not a copy, so the pointers are compared.
    EXPECT_EQ(tlListBox_getEditedCell(db, kList), mdlListModel_getCellAtIndexes(model, 1, 1));
    EXPECT_EQ(tlListBox_getEditedCell(db, 99), nullptr);

    mdlDialog_listBoxSetListModelP(box, nullptr, 0);
    useStrings({u"a", u"1", u"b", u"2"}, 2);
    // In a string list the text "2" is in row 1 of column 1, so row 0 must stay enabled.
    tlListBox_setEnabledRowByList(box, u"2", u",", 1, false);
    EXPECT_TRUE(dgnhost_listCellEnabled(db, kList, 0, 1));
    EXPECT_FALSE(dgnhost_listCellEnabled(db, kList, 1, 0));
    EXPECT_EQ(tlListBox_getEditedCell(db, kList), nullptr);  // no list model
}

TEST_F(ListBoxes, CopiesOfAColumnAndOfTheSelection)
{
    // Forty info fields per member are more than a column copy takes over, which shows the cap.
    useStrings({u"a", u"1", u"b", u"2", u"c", u"3"}, 2, 40);
    StringList* column = tlListBox_copyColumn(db, kList, 1);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(mdlStringList_size(column), 3);
    EXPECT_EQ(mdlStringList_infoFieldCount(column), 32);  // at most 32
    const WChar* text = nullptr;
    Int64* info = nullptr;
    mdlStringList_getMember(&text, &info, column, 2);
    EXPECT_EQ(std::u16string(text), u"3");
    // Row 2 of column 1 is source member 2 x 2 + 1 = 5, so field 31 holds 500 + 31.
    EXPECT_EQ(info[31], 531);
    mdlStringList_destroy(column);

    struct Filter
    {
        // Called for each member of the column, with its index in the source list, here 0, 2 and
        // 4. Returning 0 keeps the member and anything else drops it, so 0 and 4 stay. Changes to
        // the text and fields go into the copy.
        static int keepOdd(TChar* text, Int64* fields, int count, int index, void* data)
        {
            ++*static_cast<int*>(data);
            if (index % 4 != 0)
                return 1;
            text[0] = u'X';
            fields[0] = count;
            return 0;
        }
    };
    int calls = 0;
    StringList* filtered = tlListBox_copyColumnExt(db, kList, 0, Filter::keepOdd, &calls);
    ASSERT_NE(filtered, nullptr);
    // The filter runs for dropped members too, hence three calls for two results.
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(mdlStringList_size(filtered), 2);  // members 0 and 4
    mdlStringList_getMember(&text, &info, filtered, 1);
    EXPECT_EQ(std::u16string(text), u"X");
    // The filter stored the field count it was given, which is the capped 32, not the source's 40.
    // Field 1 was not touched and still shows source member 4.
    EXPECT_EQ(info[0], 32);
    EXPECT_EQ(info[1], 401);
    mdlStringList_destroy(filtered);
    EXPECT_EQ(tlListBox_copyColumn(db, 99, 0), nullptr);

    // Starts with five members so that the failed copy visibly empties it. Its two info fields
    // also limit what is copied from members that have 32 or more.
    StringList* target = mdlStringList_create(5, 2);
    EXPECT_EQ(tlListBox_copySelections(box, target), 0x8000);  // nothing selected: emptied
    EXPECT_EQ(mdlStringList_size(target), 0);
    select({0, 2});
    EXPECT_EQ(tlListBox_copySelections(box, target), 0);
    ASSERT_EQ(mdlStringList_size(target), 2);
    // The second selected row is row 2, whose column 0 is source member 4: text "c" and fields 400
    // and 401.
    mdlStringList_getMember(&text, &info, target, 1);
    EXPECT_EQ(std::u16string(text), u"c");
    EXPECT_EQ(std::vector<Int64>(info, info + 2), (std::vector<Int64>{400, 401}));
    mdlStringList_destroy(target);

    mdlDialog_listBoxSetStrListP(box, nullptr, 0);
    useModel({{u"a"}});
    EXPECT_EQ(tlListBox_copyColumn(db, kList, 0), nullptr);  // a list model
}

TEST_F(ListBoxes, TextFilesWithHashAndTheDoubleQuote)
{
    testSupport::TempDir dir("listboxfile");
    std::u16string path = wide((dir / "rows.txt").string());
    // Row 0 needs quotes twice: "#1" would otherwise read as a comment line and "a,b" as two
    // cells. The quotes inside the last cell do not cause quoting and are written as they are.
    useModel({{u"#1", u"a,b"}, {u"plain", u"say \"x\""}});
    TLTextFile file{};
    ASSERT_EQ(tlTextFile_open(&file, path.c_str(), TLTEXTFILE_OPEN_WRITE), 0);
    EXPECT_EQ(tlListBox_exportListModelToTextFile(&file, box, u",", nullptr), 0);
    tlTextFile_close(&file);
    EXPECT_EQ(testSupport::readFile(dir / "rows.txt"), "\"#1\",\"a,b\"\r\nplain,say \"x\"\r\n");

    // Reading back into another list box's model: comments skipped, empty rows kept.
    std::ofstream(dir / "rows.txt", std::ios::binary | std::ios::app) << "# note\n,\n";
    // This model belongs to the test, not the fixture, so it is detached and destroyed below. The
    // fixture's own model stays alive for TearDown.
    ListModel* readBack = mdlListModel_create(2);
    mdlDialog_listBoxSetListModelP(box, readBack, 2);
    mdlDialog_listBoxSetTopRowRedraw(box, 0, false);
    ASSERT_EQ(tlTextFile_open(&file, path.c_str(), TLTEXTFILE_OPEN_READ), 0);
    // The count must rise by one for the whole import, not once for each row.
    int changes = box->rowsChangedCount;
    EXPECT_EQ(tlListBox_importFromTextFile(&file, box, u",", nullptr, true), 0);
    tlTextFile_close(&file);
    EXPECT_EQ(box->rowsChangedCount, changes + 1);
    // Two exported rows plus the line with a lone comma, which is a row of two empty cells; the
    // note line adds none.
    EXPECT_EQ(mdlListModel_getRowCount(readBack), 3);
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(readBack, 0, 1), &text);
    // The quotes added on export are gone again and the comma is still part of the cell.
    EXPECT_EQ(std::u16string(text), u"a,b");
    mdlDialog_listBoxSetListModelP(box, nullptr, 0);
    mdlListModel_destroy(readBack, true);

    useStrings({u"#x", u"y", u"z", u"w"}, 2);
    ASSERT_EQ(tlTextFile_open(&file, path.c_str(), TLTEXTFILE_OPEN_WRITE), 0);
    EXPECT_EQ(tlListBox_exportStringListToTextFile(&file, box, u";", nullptr), 0);
    tlTextFile_close(&file);
    EXPECT_EQ(testSupport::readFile(dir / "rows.txt"), "\"#x\";y\r\nz;w\r\n");
    ASSERT_EQ(tlTextFile_open(&file, path.c_str(), TLTEXTFILE_OPEN_READ), 0);
    EXPECT_EQ(tlListBox_importFromTextFile(&file, box, u";", nullptr, true), 0);
    tlTextFile_close(&file);
    // The import adds to the list instead of replacing it: two rows were there and two come from
    // the file.
    EXPECT_EQ(tlListBox_getNumRows(box), 4);
    mdlDialog_listBoxSetStrListP(box, nullptr, 0);
    EXPECT_EQ(tlListBox_importFromTextFile(&file, box, u";", nullptr, true), 0x8000);
}

// The report viewer's column order is not a strict weak ordering: numbers
// as numbers, other texts as texts (2 < 10, "10" < "1a" < "2"), rows of
// different value types equal, and a fallback column that changes while the
// sort runs.
TEST_F(ListBoxes, SortingAReportViewerListKeepsEveryRow)
{
    // The letters in column 1 are unique tags, so each row can be recognised after sorting
    // whatever its key in column 0.
    useModel({{u"2", u"a"}, {u"10", u"b"}, {u"1a", u"c"}, {u"", u"d"}, {u"", u"e"}});
    // Gives the last row a number instead of a text, so the sort meets different value types. It
    // is then shown as "3.5".
    mdlListCell_setValue(mdlListModel_getCellAtIndexes(model, 4, 0), MSValueDescr(3.5), true);
    ASSERT_EQ(mdlDialog_listBoxSetColumnSortFunc(box, 0, tlListModel_compareRowsByColumn), SUCCESS);
    select({1});
    // Each sort starts from the order the previous one left, so the comparison meets the rows in
    // different arrangements.
    for (int direction : {1, 0, 1}) {
        ASSERT_EQ(dgnhost_sortListBox(db, kList, 0, direction), SUCCESS);
        // A multiset ignores the order, which is not fixed for such a comparison, but still
        // reveals a row that was lost or doubled.
        std::multiset<std::string> rows;
        for (int r = 0; r < tlListBox_getNumRows(box); ++r) {
            const WChar* first = nullptr;
            const WChar* second = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 0), &first);
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 1), &second);
            rows.insert(utf8(first) + "|" + utf8(second));
        }
        EXPECT_EQ(rows, (std::multiset<std::string>{"2|a", "10|b", "1a|c", "|d", "3.5|e"}));
        // The selection must move with its row: the index may change, but the selected row still
        // carries the tag "b".
        ASSERT_EQ(selected().size(), 1u);
        const WChar* key = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, selected()[0], 1), &key);
        EXPECT_EQ(std::u16string(key), u"b");
    }
}

}  // namespace
