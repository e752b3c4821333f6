// The host's list facilities: sorting under inconsistent orders, list-box
// cells, the cell editor and column sorts, string lists in resource files,
// and the lists of a model (symbology with its ByLevel rows, dimension
// styles, fonts, tag sets, text styles, text favourites).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "mdlDimStyle.h"
#include "mdlLevelAccess.h"
#include "mdlLevelList.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlTag.h"
#include "mdlText.h"
#include "mdlTextFontList.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "testSupport.h"
#include "TextFavorites.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// The tests build list models and string lists, or load MODEL_TEXT as the active model, then call
// the host's list functions and compare the rows with literal ones. modelOf fills a one-column
// model from texts and column0 reads that column back, so most checks are a comparison of two
// vectors. The list-box tests open a dialog with one multi-select list box and attach a list that
// the test owns, so the box is detached before the list is destroyed. Orders with no consistent
// answer are checked by the rows that survive, not by their sequence.
ListModel* modelOf(const std::vector<std::u16string>& texts)
{
    // The caller owns the model and destroys it; passing true there frees the rows added here as
    // well.
    ListModel* model = mdlListModel_create(1);
    for (const std::u16string& t : texts) {
        ListRow* row = mdlListRow_create(model);
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 0), t.c_str());
        mdlListModel_addRow(model, row);
    }
    return model;
}

std::vector<std::u16string> column0(ListModel* model)
{
    std::vector<std::u16string> out;
    for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, 0), &text);
        // A null text is made visible because an empty string is a valid cell text, used by one of
        // the models below.
        out.push_back(text ? text : u"<null>");
    }
    return out;
}

// ---- sorting -----------------------------------------------------------------------------------

// An order that is no order at all: every answer depends on a running count.
int g_calls = 0;
// Gives -1, 0, 1, -1 and so on, whatever the rows are. The counter is never reset, so the
// resulting order depends on the sorts run before, and no test may expect a certain sequence.
int flipFlop(ListModel*, ListRow*, ListRow*, int, int) { return (g_calls++ % 3) - 1; }

// Numbers compare as numbers, anything else as text: 2 < 10 (numbers),
// "10" < "1a" and "1a" < "2" (texts), so the order is not transitive.
int mixedNumbersAndTexts(ListModel*, ListRow* a, ListRow* b, int direction, int column)
{
    const WChar* x = nullptr;
    const WChar* y = nullptr;
    mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(a, column), &x);
    mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(b, column), &y);
    // Both texts must be non-null, since a string cannot be built from a null pointer; the models
    // sorted with this function have a text in each cell.
    std::u16string s(x), t(y);
    auto numeric = [](const std::u16string& v) {
        // An empty text is not numeric, which keeps it away from std::stoi, as that throws on it.
        // A number too large for int would throw too; the ones used here stay below 200.
        return !v.empty() && v.find_first_not_of(u"0123456789") == std::u16string::npos;
    };
    // "10" against "2" compares as numbers and gives 1, while "10" against "1a" compares as texts
    // and is negative, because '0' comes before 'a'.
    int c = numeric(s) && numeric(t)
                ? (std::stoi(utf8(s)) < std::stoi(utf8(t)) ? -1 : std::stoi(utf8(s)) > std::stoi(utf8(t)))
                : s.compare(t);
    // compare may return a number of any size, so only its sign is kept before it is perhaps
    // negated.
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return direction ? c : -c;
}

// The row-destroy function sees each row's data as the row goes: removed,
// emptied or destroyed with its model; copies start without data.
std::vector<std::string> destroyedRows;
void recordRowData(ListRow* row)
{
    // A row without data, such as one of a copied model, is passed over and leaves no entry.
    if (auto* data = static_cast<std::string*>(mdlListRow_getAppData(row))) {
        destroyedRows.push_back(*data);
        // The row carries a bare pointer to a string the test allocated, so it is freed here, once
        // for each row.
        delete data;
    }
}

TEST(ListRowData, TheModelsRowDestroyFunctionSeesEveryFreedRow)
{
    // The record is a global, so names left by an earlier run would spoil the comparisons.
    destroyedRows.clear();
    ListModel* model = mdlListModel_create(1);
    ASSERT_EQ(mdlListModel_setRowDestroyFunction(model, recordRowData), SUCCESS);
    for (const char* name : {"a", "b", "c", "d"}) {
        ListRow* row = mdlListRow_create(model);
        ASSERT_EQ(mdlListRow_setAppData(row, new std::string(name)), SUCCESS);
        mdlListModel_addRow(model, row);
    }
    ListModel* copy = mdlListModel_copy(model);
    // A copy that shared the pointers would have recordRowData delete each string twice, once for
    // either model.
    EXPECT_EQ(mdlListRow_getAppData(mdlListModel_getRowAtIndex(copy, 0)), nullptr);
    mdlListModel_destroy(copy, true);
    EXPECT_TRUE(destroyedRows.empty());
    // Passing true frees the row as well as taking it out, so the function runs at once, for "b"
    // at index 1.
    mdlListModel_removeRowAtIndex(model, 1, true);
    EXPECT_EQ(destroyedRows, (std::vector<std::string>{"b"}));
    mdlListModel_destroy(model, true);
    // The rows still in the model follow "b" in their row order.
    EXPECT_EQ(destroyedRows, (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(mdlListRow_getAppData(nullptr), nullptr);
    EXPECT_EQ(mdlListModel_setRowDestroyFunction(nullptr, recordRowData), ERROR);
}

TEST(HostSort, StableAndKeepsEveryRowUnderOrdersThatAreNoOrders)
{
    // The host's own order: case ignored, equal texts in their order.
    ListModel* model = modelOf({u"b", u"B", u"a", u"c", u"A"});
    ASSERT_EQ(mdlListModel_sortByColumn(model, 0, nullptr, 1), SUCCESS);
    // The capital is expected first in each pair, although both small letters came before their
    // capitals in the input.
    EXPECT_EQ(column0(model), (std::vector<std::u16string>{u"A", u"a", u"B", u"b", u"c"}));
    ASSERT_EQ(mdlListModel_sortByColumn(model, 0, nullptr, 0), SUCCESS);
    // Expected to be the exact reverse of the first result, with the order inside each pair turned
    // round too.
    EXPECT_EQ(column0(model), (std::vector<std::u16string>{u"c", u"b", u"B", u"a", u"A"}));
    // The model has one column, so index 1 is out of range.
    EXPECT_EQ(mdlListModel_sortByColumn(model, 1, nullptr, 1), ERROR);
    EXPECT_EQ(mdlListModel_sortByColumn(nullptr, 0, nullptr, 1), ERROR);
    mdlListModel_destroy(model, true);

    std::vector<std::u16string> texts;
    // 37 and 200 have no common factor, so i * 37 % 200 takes each value from 0 to 199 once. Each
    // third text gets an "a" and is no number: i = 0 gives "0a", i = 1 gives "37", i = 3 gives
    // "111a".
    for (int i = 0; i < 200; ++i)
        texts.push_back(wide(std::to_string((i * 37) % 200)) + (i % 3 ? u"" : u"a"));
    for (ListModelSortFunc sort : {flipFlop, mixedNumbersAndTexts}) {
        ListModel* big = modelOf(texts);
        // std::sort has undefined behaviour with such comparisons; the host's sort has to end and
        // keep the rows all the same.
        ASSERT_EQ(mdlListModel_sortByColumn(big, 0, sort, 1), SUCCESS);
        std::vector<std::u16string> after = column0(big);
        // A multiset ignores the sequence, which cannot be foretold, but still notices a row lost
        // or doubled.
        std::multiset<std::u16string> kept(after.begin(), after.end());
        EXPECT_EQ(kept, std::multiset<std::u16string>(texts.begin(), texts.end()));
        mdlListModel_destroy(big, true);
    }

    // String lists sort through the same merge sort: rows of two members stay together.
    StringList* list = mdlStringList_create(6, 0);
    // Three rows of two members each, a key followed by its value.
    const char16_t* members[] = {u"b", u"2", u"a", u"1", u"c", u"3"};
    for (int i = 0; i < 6; ++i)
        mdlStringList_setMember(list, i, members[i], nullptr);
    auto inconsistent = [](const WChar*, const Int64*, const WChar*, const Int64*) { return (g_calls++ % 3) - 1; };
    // The 2 is the number of members in a row and the 0 the member to sort by.
    ASSERT_EQ(mdlStringList_sortByColumn(list, 2, 0, inconsistent), SUCCESS);
    std::map<std::u16string, std::u16string> pairs;
    for (int r = 0; r < 3; ++r) {
        const WChar* key = nullptr;
        const WChar* value = nullptr;
        // Row r begins at member 2 * r, so its value is the member after that.
        mdlStringList_getMember(&key, nullptr, list, 2 * r);
        mdlStringList_getMember(&value, nullptr, list, 2 * r + 1);
        pairs[key] = value;
    }
    // The map is independent of the row order, so this checks only that each key kept its own
    // value.
    EXPECT_EQ(pairs, (std::map<std::u16string, std::u16string>{{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}}));
    ASSERT_EQ(mdlStringList_sortByColumn(list, 2, 0, nullptr), SUCCESS);
    const WChar* first = nullptr;
    mdlStringList_getMember(&first, nullptr, list, 0);
    EXPECT_EQ(std::u16string(first), u"a");
    mdlStringList_destroy(list);
}

// ---- list-box cells, the cell editor and column sorts ---------------------------------------------

struct ListBoxCells : ::testing::Test
{
    MSDialog* db = nullptr;
    RawItemHdr* list = nullptr;
    void SetUp() override
    {
        dgnhost_resetDialogs();
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, 1, nullptr, nullptr, 0, 0, 120, 60, 0, LISTATTR_MULTISELECT}};
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null dialog or list box.
        ASSERT_EQ(dgnhost_defineDialog(7100, u"Cells", items, 1), SUCCESS);
        db = mdlDialog_open(nullptr, 7100);
        // The item id 1 is the same 1 that the tests pass to the dgnhost_ list calls after the
        // dialog.
        list = dgnhost_findItem(db, DITEM_ListBox, 1);
    }
    void TearDown() override { dgnhost_resetDialogs(); }
};

TEST_F(ListBoxCells, SelectionOfAStringListMovesWithItsMembers)
{
    // Two members a row: rows r0..r4.
    StringList* strings = mdlStringList_create(10, 0);
    for (int i = 0; i < 10; ++i) {
        // i / 2 gives both members of a row the same digit, so members 2 and 3 are "r1".
        std::u16string text = u"r" + std::u16string(1, char16_t(u'0' + i / 2));
        mdlStringList_setMember(strings, i, text.c_str(), nullptr);
    }
    ASSERT_EQ(mdlDialog_listBoxSetStrListP(list, strings, 2), SUCCESS);
    ASSERT_EQ(dgnhost_selectListRows(db, 1, {1, 3, 4}), SUCCESS);
    auto selectedTexts = [&] {
        std::vector<std::u16string> out;
        bool found = true;
        // Starting at -1 asks for the first selected cell; each call then goes on from the row and
        // column it last returned, so they must be left alone within the loop.
        int row = -1, column = -1;
        while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, strings, 2 * row);
            out.push_back(text);
        }
        return out;
    };
    // A row before the selected ones goes: they move up with their members.
    ASSERT_EQ(mdlStringList_deleteMember(strings, 0, 2), SUCCESS);
    // Rows 1, 3 and 4 have each moved up by one. "r3" is now row 2, so its members begin at index
    // 4, the index deleted next.
    EXPECT_EQ(dgnhost_listSelectedRows(db, 1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(selectedTexts(), (std::vector<std::u16string>{u"r1", u"r3", u"r4"}));
    // A selected row that goes leaves the selection; a row inserted before
    // moves the others down.
    ASSERT_EQ(mdlStringList_deleteMember(strings, 4, 2), SUCCESS);  // r3
    int at = 0;
    // Inserts one row of two members at the top; "r1" and "r4" are now rows 1 and 3.
    ASSERT_EQ(mdlStringList_insertMember(&at, strings, 0, 2), SUCCESS);
    mdlStringList_setMember(strings, 0, u"new", nullptr);
    ASSERT_EQ(mdlDialog_listBoxNRowsChanged(list), SUCCESS);
    EXPECT_EQ(selectedTexts(), (std::vector<std::u16string>{u"r1", u"r4"}));
    // A list attached afresh starts without a selection.
    ASSERT_EQ(mdlDialog_listBoxSetStrListP(list, strings, 2), SUCCESS);
    // This holds even though the list attached is the one the box already showed.
    EXPECT_EQ(dgnhost_listSelectedRows(db, 1), (std::vector<int>{}));
    // Detached first, so that the list box is not left with a destroyed list.
    mdlDialog_listBoxSetListModelP(list, nullptr, 0);
    mdlStringList_destroy(strings);
}

// A sorted string list carries the selection with its rows; a long run of
// appends keeps it as well, and a list box that falls behind more edits
// than the list keeps starts again without a selection.
TEST_F(ListBoxCells, SortedAndLongEditedStringListsKeepOrDropTheSelection)
{
    StringList* strings = mdlStringList_create(8, 0);
    const char16_t* texts[] = {u"d", u"1", u"b", u"2", u"a", u"3", u"c", u"4"};
    for (int i = 0; i < 8; ++i)
        mdlStringList_setMember(strings, i, texts[i], nullptr);
    ASSERT_EQ(mdlDialog_listBoxSetStrListP(list, strings, 2), SUCCESS);
    // The rows are d, b, a, c at this point, so 0 and 2 are "d" and "a".
    ASSERT_EQ(dgnhost_selectListRows(db, 1, {0, 2}), SUCCESS);  // "d" and "a"
    ASSERT_EQ(mdlStringList_sortByColumn(strings, 2, 0, nullptr), SUCCESS);
    // After the sort "a" is row 0 and "d" is row 3, and the selection has followed them.
    EXPECT_EQ(dgnhost_listSelectedRows(db, 1), (std::vector<int>{0, 3}));  // a b c d
    // Index -1 appends. No row before the end moves, so rows 0 and 3 still hold the selected
    // texts.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(mdlStringList_insertMember(nullptr, strings, -1, 2), SUCCESS);
    EXPECT_EQ(dgnhost_listSelectedRows(db, 1), (std::vector<int>{0, 3}));
    // Each pass puts a row at the top and takes it away again, so the list ends up unchanged. The
    // selection is not read in between, which leaves the box 3000 edits behind; it then drops the
    // selection, although rows 0 and 3 would still be right.
    for (int i = 0; i < 1500; ++i) {
        ASSERT_EQ(mdlStringList_insertMember(nullptr, strings, 0, 2), SUCCESS);
        ASSERT_EQ(mdlStringList_deleteMember(strings, 0, 2), SUCCESS);
    }
    EXPECT_EQ(dgnhost_listSelectedRows(db, 1), (std::vector<int>{}));
    mdlDialog_listBoxSetListModelP(list, nullptr, 0);
    mdlStringList_destroy(strings);
}

TEST_F(ListBoxCells, RowsShowIconIndentAndColourOfTheirFirstMember)
{
    // Two rows of two members, with eight info fields for each member.
    StringList* strings = mdlStringList_create(4, 8);
    const char16_t* texts[] = {u"master", u"<ALL>", u"child", u"1-3"};
    for (int i = 0; i < 4; ++i)
        mdlStringList_setMember(strings, i, texts[i], nullptr);
    // Member 2 is the first member of row 1. Field 1 is shown as the colour, field 2 as the icon
    // and field 3 as the indent.
    mdlStringList_setInfoFieldInt64(strings, 2, 1, 77);  // colour
    mdlStringList_setInfoFieldInt64(strings, 2, 2, 38805);
    mdlStringList_setInfoFieldInt64(strings, 2, 3, 40);
    mdlStringList_setInfoFieldInt64(strings, 3, 2, 999);  // the second member's fields are not shown
    ASSERT_EQ(mdlDialog_listBoxSetStrListP(list, strings, 2), SUCCESS);
    ListRowShown row;
    ASSERT_EQ(dgnhost_listRowShown(&row, db, 1, 1), SUCCESS);
    EXPECT_EQ(row.texts, (std::vector<WString>{u"child", u"1-3"}));
    EXPECT_EQ(row.icon, 38805);
    EXPECT_EQ(row.indent, 40);
    EXPECT_EQ(row.colour, 77);
    // No field was set for row 0, so its icon is 0.
    ASSERT_EQ(dgnhost_listRowShown(&row, db, 1, 0), SUCCESS);
    EXPECT_EQ(row.icon, 0);
    EXPECT_EQ(dgnhost_listRowShown(&row, db, 1, 2), ERROR);
    // Fewer than four info fields: texts only.
    StringList* plain = mdlStringList_create(2, 3);
    // Field 2 would be the icon, but with only three fields for each member it is not shown.
    mdlStringList_setInfoFieldInt64(plain, 0, 2, 5);
    ASSERT_EQ(mdlDialog_listBoxSetStrListP(list, plain, 2), SUCCESS);
    ASSERT_EQ(dgnhost_listRowShown(&row, db, 1, 0), SUCCESS);
    EXPECT_EQ(row.icon, 0);
    mdlDialog_listBoxSetListModelP(list, nullptr, 0);
    EXPECT_EQ(dgnhost_listRowShown(&row, db, 1, 0), ERROR);  // no string list
    mdlStringList_destroy(plain);
    mdlStringList_destroy(strings);
}

TEST_F(ListBoxCells, EnablingEditingAndSortingByColumn)
{
    ListModel* model = modelOf({u"10", u"2", u"1a", u"", u"2.5"});
    ASSERT_EQ(mdlDialog_listBoxSetListModelP(list, model, 1), SUCCESS);
    // Disables rows 1 and 2. With a list model the state is kept in its cells, as the check
    // through mdlListCell_isEnabled shows.
    EXPECT_EQ(mdlDialog_listBoxEnableCells(list, 1, 2, 0, -1, false, false), SUCCESS);
    EXPECT_TRUE(dgnhost_listCellEnabled(db, 1, 0, 0));
    EXPECT_FALSE(dgnhost_listCellEnabled(db, 1, 1, 0));
    EXPECT_FALSE(mdlListCell_isEnabled(mdlListModel_getCellAtIndexes(model, 2, 0)));

    // The user edits an enabled cell only.
    EXPECT_EQ(mdlDialog_listBoxGetEditCell(list), nullptr);
    EXPECT_EQ(dgnhost_editListCell(db, 1, 1, 0), ERROR);
    ASSERT_EQ(dgnhost_editListCell(db, 1, 4, 0), SUCCESS);
    // The editor works on the model's own cell, so the pointers can be compared.
    EXPECT_EQ(mdlDialog_listBoxGetEditCell(list), mdlListModel_getCellAtIndexes(model, 4, 0));
    // A hook ends the editor; the cell keeps its text.
    EXPECT_EQ(mdlDialog_listBoxEndCellEdit(list), SUCCESS);
    EXPECT_EQ(mdlDialog_listBoxGetEditCell(list), nullptr);
    EXPECT_EQ(column0(model)[4], u"2.5");
    EXPECT_EQ(mdlDialog_listBoxEndCellEdit(nullptr), ERROR);
    // Opened again so that the sort below has an editor to close.
    ASSERT_EQ(dgnhost_editListCell(db, 1, 4, 0), SUCCESS);

    // A click on the column title sorts with the column's function; the
    // selection stays with its rows and the editor closes.
    mdlDialog_listBoxSelectCells(list, 0, 0, -1, -1, true, false);  // "10"
    ASSERT_EQ(mdlDialog_listBoxSetColumnSortFunc(list, 0, mixedNumbersAndTexts), SUCCESS);
    ASSERT_EQ(dgnhost_sortListBox(db, 1, 0, 1), SUCCESS);
    std::vector<std::u16string> sorted = column0(model);
    // "10", "2" and "1a" have no consistent order, so only the contents are compared, and the
    // selected row is looked up by its index instead of being expected at a fixed place.
    EXPECT_EQ(std::multiset<std::u16string>(sorted.begin(), sorted.end()),
              (std::multiset<std::u16string>{u"10", u"2", u"1a", u"", u"2.5"}));
    std::vector<int> selected = dgnhost_listSelectedRows(db, 1);
    // Must stop the test on failure, since selected[0] is read next.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(sorted[static_cast<size_t>(selected[0])], u"10");
    EXPECT_EQ(mdlDialog_listBoxGetEditCell(list), nullptr);
    EXPECT_EQ(dgnhost_sortListBox(db, 1, 1, 1), ERROR);
    EXPECT_EQ(mdlDialog_listBoxSetColumnSortFunc(list, 3, nullptr), ERROR);

    // String lists: the list box keeps the cells' states.
    StringList* strings = mdlStringList_create(4, 0);
    ASSERT_EQ(mdlDialog_listBoxSetStrListP(list, strings, 2), SUCCESS);
    // Only the second cell of row 1 is disabled; its first cell stays enabled.
    EXPECT_EQ(mdlDialog_listBoxEnableCells(list, 1, 1, 1, 1, false, true), SUCCESS);
    EXPECT_TRUE(dgnhost_listCellEnabled(db, 1, 1, 0));
    EXPECT_FALSE(dgnhost_listCellEnabled(db, 1, 1, 1));
    EXPECT_FALSE(dgnhost_listCellEnabled(db, 1, 2, 0));   // no such row
    EXPECT_EQ(dgnhost_editListCell(db, 1, 0, 0), ERROR);  // no list model
    mdlDialog_listBoxSetListModelP(list, nullptr, 0);
    mdlStringList_destroy(strings);
    // Still owned by the test: attaching the string list in its place did not free it.
    mdlListModel_destroy(model, true);
}

// ---- string lists in resource files ------------------------------------------------------------

TEST(ResourceStringLists, WrittenAndReadBackWithTheRestOfTheFileKept)
{
    testSupport::TempDir dir("rsclists");
    std::string path = (dir / "user.rsc").string();
    {
        // The inner block closes the stream, so the text is on disk before the resource file is
        // opened.
        std::ofstream out(path);
        // The remark and the icon line are there to show that writing a list leaves the rest of
        // the file alone. The second member has no info field.
        out << "# remembered lists\n"
               "icon -1304 size=32,32 name=\"Warning\"\n"
               "stringlist 300 infofields=1\n"
               "    member \"Alpha\" info=5\n"
               "    member \"Say \\\"hi\\\"\"\n"
               "end\n";
    }
    RscFileHandle file = nullptr;
    ASSERT_EQ(mdlResource_openFile(&file, wide(path).c_str(), RSC_READWRITE), SUCCESS);
    StringList* loaded = mdlStringList_loadResource(file, 300);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(mdlStringList_size(loaded), 2);
    EXPECT_EQ(mdlStringList_infoFieldCount(loaded), 1);
    const WChar* text = nullptr;
    Int64* info = nullptr;
    mdlStringList_getMember(&text, &info, loaded, 1);
    EXPECT_EQ(std::u16string(text), u"Say \"hi\"");
    // A member written without info reads as 0.
    EXPECT_EQ(info[0], 0);
    EXPECT_EQ(mdlStringList_loadResource(file, 301), nullptr);

    // A null info pointer leaves the fields as they were: the member is written below with its old
    // info=5. The line break is written as an escape, so the member stays on one line.
    mdlStringList_setMember(loaded, 0, u"Beta\nline", nullptr);
    ASSERT_EQ(mdlStringList_writeResource(loaded, file, 300), SUCCESS);
    ASSERT_EQ(mdlStringList_writeResource(loaded, file, 42), SUCCESS);
    mdlStringList_destroy(loaded);
    mdlResource_closeFile(file);
    // List 42 was written last but stands before 300, so the lists are in the order of their ids.
    // List 300 was replaced, not added a second time, and the info of 0 is now written out.
    EXPECT_EQ(testSupport::readFile(path), "# remembered lists\n"
                                           "icon -1304 size=32,32 name=\"Warning\"\n"
                                           "stringlist 42 infofields=1\n"
                                           "    member \"Beta\\nline\" info=5\n"
                                           "    member \"Say \\\"hi\\\"\" info=0\n"
                                           "end\n"
                                           "stringlist 300 infofields=1\n"
                                           "    member \"Beta\\nline\" info=5\n"
                                           "    member \"Say \\\"hi\\\"\" info=0\n"
                                           "end\n");

    // Read-only files are not written; a null file searches the open ones.
    ASSERT_EQ(mdlResource_openFile(&file, wide(path).c_str(), RSC_READONLY), SUCCESS);
    // Found only because the file was opened just before.
    StringList* again = mdlStringList_loadResource(nullptr, 42);
    ASSERT_NE(again, nullptr);
    mdlStringList_getMember(&text, nullptr, again, 0);
    EXPECT_EQ(std::u16string(text), u"Beta\nline");
    EXPECT_EQ(mdlStringList_writeResource(again, file, 42), ERROR);
    EXPECT_EQ(mdlStringList_writeResource(nullptr, file, 42), ERROR);
    mdlStringList_destroy(again);
    mdlResource_closeFile(file);
}

// ---- the lists of a model --------------------------------------------------------------------

const char* const MODEL_TEXT =
    "dgnhost design file 1\n"
    "file kind=design p.tagset.1=\"Door\" p.tagset.2=\"Window\" p.tagset.2.tags=\"Width:4, Glazing,Panes:3\" "
    "p.textfavorite.1=\"Notes|Arrow left|Arrow right\" "
    "p.textfavorite.2=\"Notes/Titles|Sheet title\" p.textfavorite.3=\"Labels/Rooms\" "
    "p.textfavorite.4=\"Labels|Room name\"\n"
    "model 0 \"Default\" type=design 3d=1\n"
    "level 65 \"Walls\" color=\"3\" style=\"2\" weight=\"4\" fill=\"7\"\n"
    "level 66 \"doors\" color=\"12\" style=\"9\" weight=\"1\" desc=\"Door leaves\"\n"
    "font 3 \"Arial\" type=\"3\"\n"
    "font 1 \"STANDARD\" type=\"1\"\n"
    "textstyle 1 \"Notes\"\n"
    "textstyle 4 \"Titles\" font=\"3\" just=\"7\" linespacing=\"500\" linespacingtype=\"2\" slant=\"12.5\" "
    "underline=\"1\" bold=\"1\" width=\"2000\" height=\"2500\" overrides=\"0x22,1,0\"\n"
    "dimstyle 2 \"Arch\" General_DimStyleDescription_MSWCHAR=\"Architectural\"\n"
    "linestyle 9 \"DASH\"\n"
    "end\n";

// Makes MODEL_TEXT the active model for each test. The pointer belongs to that loaded design and
// must not be used after a reset, so a test that resets the model midway has to ask for the active
// one again.
struct ModelLists : ::testing::Test
{
    DgnModelRefP model = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(dgnhost_loadDesignText(MODEL_TEXT, nullptr), SUCCESS);
        model = mdlModelRef_getActive();
    }
    void TearDown() override { dgnhost_resetActiveModel(); }
};

// Reads the number behind the text of a row's first cell, such as a colour number or a style id.
// It checks no result, so the row must exist and have a value.
Int32 valueOf(ListModel* list, int row)
{
    MSValueDescr v;
    mdlListCell_getValue(mdlListModel_getCellAtIndexes(list, row, 0), v);
    return v.GetLong();
}

TEST_F(ModelLists, SymbologyListsAndTheirByLevelRows)
{
    ListModel* colors = mdlListModel_create(1);
    ASSERT_EQ(mdlLevelList_getColorListModel(colors, nullptr, model, 65, 0x1006), SUCCESS);
    // ByLevel, ByCell and the 256 colours 0 to 255, so colour c is in row 2 + c.
    ASSERT_EQ(mdlListModel_getRowCount(colors), 258);
    // Level 65 has colour 3 in MODEL_TEXT, shown in brackets.
    EXPECT_EQ(column0(colors)[0], u"ByLevel (3)");
    EXPECT_EQ(column0(colors)[1], u"ByCell");
    EXPECT_EQ(column0(colors)[2 + 5], u"5");
    EXPECT_EQ((std::vector<Int32>{valueOf(colors, 0), valueOf(colors, 1), valueOf(colors, 2 + 255)}),
              (std::vector<Int32>{-1, -2, 255}));
    Int64 rgb = 0;
    // The ByLevel row carries the colour that its level leads to, beside its own value of -1.
    mdlListCell_getInfoFieldInt64(mdlListModel_getCellAtIndexes(colors, 0, 0), 0, &rgb);
    EXPECT_EQ(rgb, 0xFF0000);  // colour 3 of the default table: red
    // Brings the ByLevel row in line with level 66, whose colour is 12, without filling the list
    // anew.
    ASSERT_EQ(mdlLevelList_synchronizeColorListModel(colors, nullptr, model, 66), SUCCESS);
    EXPECT_EQ(column0(colors)[0], u"ByLevel (12)");
    // No level 999 is defined; this still succeeds, and the row falls back to the bare word.
    ASSERT_EQ(mdlLevelList_synchronizeColorListModel(colors, nullptr, model, 999), SUCCESS);
    EXPECT_EQ(column0(colors)[0], u"ByLevel");
    mdlListModel_destroy(colors, true);

    ListModel* fills = mdlListModel_create(1);
    ASSERT_EQ(mdlLevelList_getFillListModel(fills, nullptr, model, 65, 0x2), SUCCESS);
    EXPECT_EQ(column0(fills)[0], u"ByLevel (7)");
    ASSERT_EQ(mdlLevelList_synchronizeFillListModel(fills, nullptr, model, 66), SUCCESS);
    EXPECT_EQ(column0(fills)[0], u"ByLevel (12)");  // no fill of its own: its colour
    mdlListModel_destroy(fills, true);

    ListModel* styles = mdlListModel_create(1);
    // This call names no level, so ByLevel has nothing in brackets. The numbers 0 to 7 follow,
    // then the styles the file names.
    ASSERT_EQ(mdlLevelList_getStyleListModel(styles, model, 0x36), SUCCESS);
    EXPECT_EQ(column0(styles), (std::vector<std::u16string>{u"ByLevel", u"ByCell", u"0", u"1", u"2", u"3", u"4", u"5",
                                                            u"6", u"7", u"DASH"}));
    // ByLevel has another value here than in the colour list, where it is -1; DASH has its id 9.
    EXPECT_EQ(valueOf(styles, 0), 0x7FFFFFFF);
    EXPECT_EQ(valueOf(styles, 10), 9);
    ASSERT_EQ(mdlLevelList_synchronizeStyleListModel(styles, nullptr, model, 66), SUCCESS);
    // Level 66 has style 9, which is shown by its name and not its number.
    EXPECT_EQ(column0(styles)[0], u"ByLevel (DASH)");
    mdlListModel_destroy(styles, true);

    ListModel* weights = mdlListModel_create(1);
    ASSERT_EQ(mdlLevelList_getWeightListModel(weights, model, 65, 0x4), SUCCESS);
    // ByCell and 32 weights; these flags ask for no ByLevel row.
    EXPECT_EQ(mdlListModel_getRowCount(weights), 33);
    EXPECT_EQ(column0(weights)[0], u"ByCell");
    EXPECT_EQ(mdlLevelList_synchronizeWeightListModel(weights, nullptr, model, 65), ERROR);  // no ByLevel row
    mdlListModel_destroy(weights, true);

    ListModel* levels = mdlListModel_create(2);
    ASSERT_EQ(mdlLevelList_getLevelNameListModel(levels, model, 0x6), SUCCESS);
    // By character code "Walls" would come first, since capitals precede small letters, and it is
    // first in the file too.
    EXPECT_EQ(column0(levels), (std::vector<std::u16string>{u"doors", u"Walls"}));  // case ignored
    EXPECT_EQ(valueOf(levels, 0), 66);
    const WChar* description = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(levels, 0, 1), &description);
    EXPECT_EQ(std::u16string(description), u"Door leaves");
    mdlListModel_destroy(levels, true);
    EXPECT_EQ(mdlLevelList_getLevelNameListModel(nullptr, model, 0), ERROR);
}

TEST_F(ModelLists, DimensionStylesFontsTagSetsAndTextStyles)
{
    ListModel* dims =
        mdlDimStyle_createListModel(model, DIMSTYLE_LIST_WithNone, DIMSTYLE_LIST_Name | DIMSTYLE_LIST_Description);
    ASSERT_NE(dims, nullptr);
    // The added "(none)" row is first, so the style with id 2 is in row 1.
    EXPECT_EQ(column0(dims), (std::vector<std::u16string>{u"(none)", u"Arch"}));
    EXPECT_EQ(valueOf(dims, 1), 2);
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(dims, 1, 1), &text);
    EXPECT_EQ(std::u16string(text), u"Architectural");
    mdlListModel_destroy(dims, true);
    EXPECT_EQ(mdlDimStyle_createListModel(nullptr, 0, 0), nullptr);

    ListModel* fonts = mdlListModel_create(2);
    ASSERT_EQ(mdlText_getFontNameListModel(fonts, 0, nullptr, 2), SUCCESS);
    EXPECT_EQ(column0(fonts), (std::vector<std::u16string>{u"Arial", u"STANDARD"}));
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(fonts, 0, 1), &text);
    EXPECT_EQ(std::u16string(text), u"TrueType");
    EXPECT_EQ(valueOf(fonts, 0), 3);
    // Emptied so that the rows found next come from the second call alone.
    mdlListModel_empty(fonts, true);
    EXPECT_EQ(mdlText_getFontNameListModel(fonts, 0x1, nullptr, 1), SUCCESS);  // resource fonts only
    EXPECT_EQ(column0(fonts), (std::vector<std::u16string>{u"STANDARD"}));
    mdlListModel_destroy(fonts, true);

    StringList* sets = nullptr;
    ASSERT_EQ(mdlTag_getSetNames(&sets, model), SUCCESS);
    ASSERT_EQ(mdlStringList_size(sets), 2);
    Int64* info = nullptr;
    mdlStringList_getMember(&text, &info, sets, 1);
    EXPECT_EQ(std::u16string(text), u"Window");
    // The number of the set, taken from its key p.tagset.2.
    EXPECT_EQ(info[0], 2);
    mdlStringList_destroy(sets);

    // The tags a set defines, in order, with their types (text by default).
    DgnTagDefinition* defs = nullptr;
    int count = -1;
    // The set is written "Width:4, Glazing,Panes:3": the number after a colon is the tag's type,
    // and the blank before Glazing is not part of its name.
    ASSERT_EQ(mdlTag_getSetDef(&defs, &count, u"Window", model), SUCCESS);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::u16string(defs[0].name), u"Width");
    EXPECT_EQ(defs[0].type, TAGVALUE_Double);
    EXPECT_EQ(std::u16string(defs[1].name), u"Glazing");
    EXPECT_EQ(defs[1].type, TAGVALUE_String);
    EXPECT_EQ(std::u16string(defs[2].name), u"Panes");
    EXPECT_EQ(defs[2].type, TAGVALUE_Long);
    // Takes the address of the pointer so that it can set it to null, which leaves defs ready for
    // the next call.
    mdlTag_freeSetDef(&defs);
    EXPECT_EQ(defs, nullptr);
    EXPECT_EQ(mdlTag_getSetDef(&defs, &count, u"Door", model), SUCCESS);  // defined, without tags
    // A set without tags is a success with a count of 0, while an unknown set is an ERROR.
    EXPECT_EQ(count, 0);
    // Set names are matched with their case, so "window" does not find "Window".
    EXPECT_EQ(mdlTag_getSetDef(&defs, &count, u"window", model), ERROR);
    EXPECT_EQ(mdlTag_getSetDef(&defs, &count, nullptr, model), ERROR);

    StringList* styles = mdlTextStyle_getNameList(model, TEXTSTYLE_LIST_WithNone);
    // The added none row, then "Notes" and "Titles"; the styles' ids 1 and 4 are in the info
    // field.
    ASSERT_EQ(mdlStringList_size(styles), 3);
    mdlStringList_getMember(&text, &info, styles, 2);
    EXPECT_EQ(std::u16string(text), u"Titles");
    EXPECT_EQ(info[0], 4);
    mdlStringList_destroy(styles);
    // The look-ups by id and by name both hand out a style that the caller has to free.
    DgnTextStyle* titles = mdlTextStyle_getById(4, model);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(std::u16string(mdlTextStyle_getName(titles)), u"Titles");
    mdlTextStyle_free(titles);
    DgnTextStyle* notes = mdlTextStyle_getByName(u"Notes", model);
    EXPECT_EQ(mdlTextStyle_getId(notes), 1u);
    mdlTextStyle_free(notes);
    // The file has a font 3 but no text style 3.
    EXPECT_EQ(mdlTextStyle_getById(3, model), nullptr);

    // The parameter block and size of a style, with its override words.
    TextParamWide params{};
    TextSizeParam size{};
    // Filled with 9 so that the 0 expected in the last word proves it was written.
    UInt16 overrides[3] = {9, 9, 9};
    ASSERT_EQ(mdlTextStyle_getTextParamWideFromStyle(&params, &size, overrides, 4, model, true), SUCCESS);
    EXPECT_EQ(params.font, 3u);
    EXPECT_EQ(params.just, 7);
    EXPECT_EQ(params.lineSpacing, 500.0);
    // The line spacing type 2 is kept in the flags from bit 23 up. The shift binds tighter than
    // the bars, so no brackets are needed.
    EXPECT_EQ(params.flags, 2u << 23 | TEXTFLAG_Underline | TEXTFLAG_Bold);
    EXPECT_EQ(params.flags2, TEXTFLAG2_HasTextStyle);
    EXPECT_EQ(params.slant, 12.5);
    EXPECT_EQ(params.textStyleId, 4u);
    EXPECT_EQ(size.size.width, 2000.0);
    EXPECT_EQ(size.size.height, 2500.0);
    EXPECT_EQ(overrides[0], 0x22);
    EXPECT_EQ(overrides[1], 1);
    EXPECT_EQ(overrides[2], 0);
    // The override words are optional: a null pointer is accepted.
    ASSERT_EQ(mdlTextStyle_getTextParamWideFromStyle(&params, &size, nullptr, 4, model, false), SUCCESS);
    EXPECT_EQ(params.lineSpacing, 0.0);  // no node: no line spacing
    EXPECT_EQ(mdlTextStyle_getTextParamWideFromStyle(&params, &size, nullptr, 3, model, false), ERROR);
}

// Writes a category and its favourites on one line, then its subcategories below by calling itself
// with two more blanks of indent. A category without favourites ends at its colon, as "Rooms:"
// does.
std::string treeText(const TextFavoriteCategoryList& tree, const std::string& indent = "")
{
    std::string out;
    for (const auto& c : tree) {
        out += indent + utf8(c->name) + ":";
        for (const WString& f : c->favorites)
            out += " " + utf8(f) + ";";
        out += "\n" + treeText(c->subCategories, indent + "  ");
    }
    return out;
}

TEST_F(ModelLists, TextFavouritesInBothFileForms)
{
    // In MODEL_TEXT the part before the first bar is a path with slashes and the others are
    // favourites. "Labels/Rooms" comes before "Labels", so Labels first arises as a parent and is
    // filled later; it must not appear twice.
    const std::string expected = "Notes: Arrow left; Arrow right;\n"
                                 "  Titles: Sheet title;\n"
                                 "Labels: Room name;\n"
                                 "  Rooms:\n";
    EXPECT_EQ(treeText(BuildCategoryTreeFromFile(mdlModelRef_getDgnFile(model))), expected);
    EXPECT_TRUE(BuildCategoryTreeFromFile(nullptr).empty());

    testSupport::TempDir dir("favourites");
    std::u16string container = wide((dir / "fav.dgn").string());
    // Saves the active model, so this has to come before the reset.
    ASSERT_EQ(dgnhost_saveDesignFile(container.c_str(), DGNFILE_FORMAT_Container), SUCCESS);
    dgnhost_resetActiveModel();
    // The tree is now built from the container on disk. The fixture's pointer belongs to the model
    // just reset, so the check below asks for the active model again.
    ASSERT_EQ(dgnhost_openDesignFile(container.c_str(), nullptr, true), SUCCESS);
    EXPECT_EQ(treeText(BuildCategoryTreeFromFile(mdlModelRef_getDgnFile(mdlModelRef_getActive()))), expected);
}

}  // namespace
