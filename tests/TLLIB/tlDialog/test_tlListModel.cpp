// List cells, list objects and list models: building, the text file,
// searches, edits, the sort comparison, level synchronisation and the lists
// of a design file (tag sets, text styles, models, text favourites).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mdlLevelAccess.h"
#include "mdlLevelList.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "testSupport.h"
#include "TextFavorites.h"
#include "tlListCell.h"
#include "tlListModel.h"
#include "tlListObject.h"
#include "tlStringDynamic.h"
#include "tlTextFile.h"
#include "tlTreeCell.h"
#include "tlTreeNode.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// A model of display texts, one vector a row.
ListModel* modelOf(const std::vector<std::vector<std::u16string>>& rows, int columns = 0)
{
    // With columns left at 0 the first row decides the count, so rows must not be empty then;
    // longer rows further down do not widen the model.
    ListModel* model = mdlListModel_create(columns ? columns : static_cast<int>(rows.front().size()));
    for (const auto& cells : rows) {
        ListRow* row = mdlListRow_create(model);
        for (size_t c = 0; c < cells.size(); ++c)
            mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, static_cast<int>(c)), cells[c].c_str());
        // The row joins the model only once its cells are filled, and the order of addition
        // becomes the row index that the tests use.
        mdlListModel_addRow(model, row);
    }
    return model;
}

// Every cell's display text, cells of a row joined by "|", rows by "/";
// a cell without display text shows its string value in brackets.
std::string contents(ListModel* model)
{
    std::string out;
    for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
        if (r)
            out += "/";
        for (int c = 0; c < mdlListModel_getColumnCount(model); ++c) {
            ListCell* cell = mdlListModel_getCellAtIndexes(model, r, c);
            // The getter's status is ignored, so the pointer starts as null and a cell that yields
            // nothing counts as empty.
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(cell, &text);
            const WChar* value = nullptr;
            // The separator is written for an empty cell too, so a two-column row holding only "c"
            // reads "c|" and the column count stays visible in the expected strings.
            out += (c ? "|" : "") + utf8(text ? text : u"");
            // Brackets need both an empty display text and a readable string value. They let a
            // test tell "[x]", stored as a value, from "x", stored as display text.
            if (!(text && *text) && mdlListCell_getStringValue(cell, &value) == SUCCESS)
                out += "[" + utf8(value) + "]";
        }
    }
    return out;
}

// Owns a list model for the length of a scope, so the model is also destroyed when a failed ASSERT
// leaves the test early. Copying is deleted because two owners would destroy the same model twice.
struct Model
{
    ListModel* p;
    explicit Model(ListModel* m) : p(m) {}
    ~Model() { mdlListModel_destroy(p, true); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

// ---- cells and list objects -------------------------------------------------------------------

TEST(ListObjects, CellsRowsAndInfoFields)
{
    Model m(tlListObject_create(2, 0));
    // No insertion gives -7 as its result, so the 0 checked below proves that the call wrote the
    // variable.
    int row = -7;
    EXPECT_EQ(tlListObject_insertRow(m.p, &row, -1, 2), 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(tlListObject_insertRow(m.p, &row, 0, 2), 0);  // before the first
    EXPECT_EQ(row, 0);
    // Index 9 lies past the single end of the list: the status is -1, the row variable becomes -1
    // and nothing is inserted.
    EXPECT_EQ(tlListObject_insertRow(m.p, &row, 9, 2), -1);  // the host's index, negative
    EXPECT_EQ(row, -1);
    EXPECT_EQ(tlListObject_insertRow(m.p, &row, -1, 0), 0x8000);
    // Four insertions were tried and two were accepted, so the refused ones left no row behind.
    EXPECT_EQ(tlListObject_getNumRows(m.p, 0), 2);
    EXPECT_EQ(tlListObject_getNumRows(nullptr, 0), 0);

    // The setter stores the low 32 bits; the getter reads the 64-bit field.
    Int64 value = 0;
    ASSERT_EQ(tlListObject_setInfoField(m.p, 3, 0x100000005LL, 1, 1), 0);
    ASSERT_EQ(tlListObject_getInfoField(m.p, &value, 3, 1, 1), 0);
    EXPECT_EQ(value, 5);
    // The low 32 bits are all ones. Stored as a signed 32-bit number and widened to 64 bits on
    // reading, they give -1 and not 4294967295.
    ASSERT_EQ(tlListObject_setInfoField(m.p, 3, 0xFFFFFFFFLL, 1, 1), 0);
    tlListObject_getInfoField(m.p, &value, 3, 1, 1);
    EXPECT_EQ(value, -1);
    // Index 5 lies outside the two rows and two columns, and the setter reports it instead of
    // adding anything.
    EXPECT_EQ(tlListObject_setInfoField(m.p, 3, 1, 5, 0), 0x8000);
    ListCell* cell = mdlListModel_getCellAtIndexes(m.p, 0, 0);
    // Setting the field through the cell keeps all 64 bits, unlike the list object's setter above:
    // 0x123456789 needs more than 32 and comes back whole.
    ASSERT_EQ(tlListCell_setInfoField(cell, 15, 0x123456789LL), 0);
    EXPECT_EQ(tlListCell_getInfoField(cell, 15, &value), 0);
    EXPECT_EQ(value, 0x123456789LL);
    EXPECT_EQ(tlListCell_getInfoField(nullptr, 0, &value), 0x8000);

    // Texts: the string value, a number's display text and value, integers.
    ASSERT_EQ(tlListObject_setStringInCell(m.p, u"kept", 0, 1), 0);
    int column = 0;
    // The number is read from the front of the text while the whole text stays as the display
    // text, so the cell holds 2.5 and shows "2.5 m".
    ASSERT_EQ(tlListObject_insertStringAsDouble(m.p, u"2.5 m", 1, &column), 0);
    MSValueDescr read;
    tlListCell_getValue(mdlListModel_getCellAtIndexes(m.p, 1, 0), &read);
    EXPECT_EQ(read.GetFormatType(), VALUEFMT_Double);
    EXPECT_DOUBLE_EQ(read.GetDouble(), 2.5);
    const TChar* text = nullptr;
    EXPECT_EQ(tlListCell_getDisplayText(mdlListModel_getCellAtIndexes(m.p, 1, 0), &text), 0);
    EXPECT_EQ(std::u16string(text), u"2.5 m");
    // The pointer still held "2.5 m" from the call before, so the null checked next shows that a
    // failing getter clears its result.
    EXPECT_EQ(tlListCell_getStringValue(mdlListModel_getCellAtIndexes(m.p, 1, 0), &text), ERROR);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(tlListCell_getDisplayText(nullptr, &text), 0x8000);
    Int32 number = 0;
    ASSERT_EQ(tlListCell_setIntegerValue(mdlListModel_getCellAtIndexes(m.p, 0, 0), 42), 0);
    ASSERT_EQ(tlListCell_getIntegerValue(mdlListModel_getCellAtIndexes(m.p, 0, 0), &number), 0);
    EXPECT_EQ(number, 42);

    // Numbers come out of one shared buffer: the next call overwrites them.
    const TChar* first = nullptr;
    const TChar* second = nullptr;
    EXPECT_EQ(tlListObject_getStringInCell(m.p, &first, 0, 1, 0, false), 0);
    EXPECT_EQ(std::u16string(first), u"kept");
    ASSERT_EQ(tlListObject_getStringInCell(m.p, &first, 0, 0, 0, false), 0);
    EXPECT_EQ(std::u16string(first), u"42");
    tlListCell_setIntegerValue(mdlListModel_getCellAtIndexes(m.p, 1, 1), -7);
    ASSERT_EQ(tlListObject_getStringInCell(m.p, &second, 1, 1, 0, false), 0);
    // Both calls return the same address, so first, fetched when the text was "42", now reads
    // "-7". A caller that needs both texts must copy the first before asking for the second.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(first), u"-7");
    EXPECT_EQ(tlListObject_getStringInCell(m.p, &text, 1, 0, 0, false), 0x8000);  // a double: no text
    EXPECT_EQ(text, nullptr);
    // With the last argument true, a cell without string or integer value falls back to its
    // display text; with false the same cell failed just above.
    EXPECT_EQ(tlListObject_getStringInCell(m.p, &text, 1, 0, 0, true), 0);
    EXPECT_EQ(std::u16string(text), u"2.5 m");
    EXPECT_EQ(tlListObject_deleteAllRows(m.p), 0);
    EXPECT_EQ(tlListObject_getNumRows(m.p, 0), 0);
}

TEST(ListObjects, SearchesNumericAndEveryColumn)
{
    Model m(modelOf({{u"a", u"7"}, {u"b", u"x"}, {u"7", u"-3"}}));
    // The integer is stored beside the display text "x" and does not replace it, which is why the
    // search for "x" below still finds row 1.
    tlListCell_setIntegerValue(mdlListModel_getCellAtIndexes(m.p, 1, 1), 12);
    EXPECT_EQ(tlListObject_searchForString(m.p, u"7", 0, 0, 0, false), 2);
    EXPECT_EQ(tlListObject_searchForString(m.p, u"7", 0, -1, 0, false), 2);  // all of column 0 before column 1
    EXPECT_EQ(tlListObject_searchForString(m.p, u"x", 0, -1, 0, false), 1);
    // With the last argument true the search text is also compared as a number. Cell (1, 1) shows
    // "x" but holds 12, so only this form of the search can hit it.
    EXPECT_EQ(tlListObject_searchForString(m.p, u"12", 0, 1, 0, true), 1);    // the number 12
    EXPECT_EQ(tlListObject_searchForString(m.p, u"12", 0, 1, 0, false), -1);  // the text "12"
    EXPECT_EQ(tlListObject_searchForString(m.p, u"-3", 0, 1, 0, true), 2);
    // The search starts at row 1 and does not wrap round, so the "a" in row 0 is not found.
    EXPECT_EQ(tlListObject_searchForString(m.p, u"a", 1, 0, 0, false), -1);
    EXPECT_LT(tlListObject_searchForString(nullptr, u"a", 0, 0, 0, false), 0);

    // The model search: string value, else display text; the info test only with a value.
    mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(m.p, 0, 1), u"Seven", false);
    mdlListCell_setInfoFieldInt64(mdlListModel_getCellAtIndexes(m.p, 2, 0), 4, 99);
    int row = -1;
    int col = -1;
    // The four numbers before the flag are first row, last row, first column and last column,
    // where -1 as a last index means up to the end. With the flag false the case of letters is
    // ignored.
    EXPECT_EQ(tlListModel_search(m.p, u"seven", nullptr, 0, 0, -1, 0, -1, false, &row, &col), 0);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(0, 1));
    // The same search with the flag true compares case, and "seven" is not "Seven".
    EXPECT_EQ(tlListModel_search(m.p, u"seven", nullptr, 0, 0, -1, 0, -1, true, &row, &col), 0x8000);
    EXPECT_EQ(tlListModel_search(m.p, u"7", nullptr, 0, 0, -1, 0, -1, true, &row, &col),
              0);  // "7" of (0, 1) shows Seven
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(2, 0));
    Int64 info = 99;
    // A null text leaves only the info test: field 4 holds 99 in cell (2, 0) alone.
    EXPECT_EQ(tlListModel_search(m.p, nullptr, &info, 4, 0, -1, 0, -1, true, &row, &col), 0);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(2, 0));
    info = 0;  // every untouched field is 0: the first cell
    // Either test is enough for a hit. No cell reads "none", but field 4 of cell (1, 1), the first
    // cell in the given range, is 0 and equals the wanted value.
    EXPECT_EQ(tlListModel_search(m.p, u"none", &info, 4, 1, -1, 1, 1, true, &row, &col), 0);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(1, 1));
    EXPECT_EQ(tlListModel_search(m.p, u"none", nullptr, 4, 0, -1, 0, -1, true, &row, &col), 0x8000);
    EXPECT_EQ(tlListModel_search(m.p, u"a", nullptr, 0, 0, 5, 0, 0, true, &row, &col),
              0);  // a bound past the end: the last

    // A number shown within a tolerance.
    Model d(modelOf({{u"1.5"}, {u"x"}, {u"2.0005"}, {u"2"}}));
    // Row 2 shows 2.0005, which is 0.0005 away from 2.0 and so within 0.001. It wins over the
    // exact "2" in row 3 because the first match counts, not the nearest; "x" is passed over as no
    // number.
    EXPECT_EQ(tlListModel_findDoubleAsString(d.p, 2.0, 0, 0, -1, -1, 0.001), mdlListModel_getCellAtIndexes(d.p, 2, 0));
    // The tolerance 0.0004 is smaller than the distance 0.0005, so row 2 drops out and the exact
    // "2" is found.
    EXPECT_EQ(tlListModel_findDoubleAsString(d.p, 2.0, 0, 0, -1, -1, 0.0004), mdlListModel_getCellAtIndexes(d.p, 3, 0));
    EXPECT_EQ(tlListModel_findDoubleAsString(d.p, 7.0, 0, 0, -1, -1, 0.5), nullptr);
}

TEST(ListObjects, TheModelsOfListAndComboBoxes)
{
    testSupport::TempDir temp("comboModel");
    // The dialog number 38411 and the item numbers 1 and 2 must agree with the open and find calls
    // below.
    std::ofstream(temp / "combo.rsc") << "dialog 38411 size=100,100\n    item CBox 1 at=0,0,60,12\n"
                                         "    item LBox 2 at=0,20,60,40\nend\n";
    RscFileHandle rsc = nullptr;
    ASSERT_EQ(mdlResource_openFile(&rsc, wide((temp / "combo.rsc").string()).c_str(), 0), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 38411);
    ASSERT_NE(db, nullptr);
    RawItemHdr* combo = dgnhost_findItem(db, DITEM_ComboBox, 1);
    RawItemHdr* listBox = dgnhost_findItem(db, DITEM_ListBox, 2);
    // A combo box that has not been given a list model yet yields null, so callers have to check
    // the result.
    EXPECT_EQ(tlListObject_getFromComboBox(combo), nullptr);
    Model m(modelOf({{u"a"}}));
    ASSERT_EQ(mdlDialog_comboBoxSetListModelP(combo, m.p), SUCCESS);
    EXPECT_EQ(tlListObject_getFromComboBox(combo), m.p);
    EXPECT_EQ(tlListObject_getFromComboBox(listBox), nullptr);  // not a combo box
    EXPECT_EQ(tlListObject_getFromComboBox(nullptr), nullptr);
    // The model belongs to m, which destroys it at the end of the scope, so the combo box lets go
    // of it before the dialogs are reset.
    mdlDialog_comboBoxSetListModelP(combo, nullptr);
    dgnhost_resetDialogs();
    mdlResource_closeFile(rsc);
}

// ---- building -----------------------------------------------------------------------------------

TEST(ListModels, FromListTextsArraysAndStringLists)
{
    // Empty tokens take up no cell: the gap between the two commas is dropped and "c" moves to the
    // start of the second row, giving "a|b/c|" and not "a|b/|c".
    Model a(tlListModel_createFromStringAsList(u"a,b,,c", nullptr, nullptr, nullptr, u",", u"\"", 2, nullptr));
    EXPECT_EQ(contents(a.p), "a|b/c|");
    // The text splits into six tokens, because the semicolon inside the quotes does not separate.
    // Blanks around tokens are trimmed, and three columns make two full rows.
    Model six(
        tlListModel_createFromStringAsList(u" 1; \"2;3\" ;4;5;6;7 ", u" ", u" ", nullptr, u";", u"\"", 3, nullptr));
    EXPECT_EQ(contents(six.p), "1|2;3|4/5|6|7");
    // A null text still gives a model, merely one without rows, while a column count of 0 below
    // gives no model at all.
    Model none(tlListModel_createFromStringAsList(nullptr, nullptr, nullptr, nullptr, u",", nullptr, 2, nullptr));
    ASSERT_NE(none.p, nullptr);
    EXPECT_EQ(mdlListModel_getRowCount(none.p), 0);
    EXPECT_EQ(tlListModel_createFromStringAsList(u"a", nullptr, nullptr, nullptr, u",", nullptr, 0, nullptr), nullptr);

    // A callback that puts each token in column 1 and skips column 0's turn.
    auto second = [](ListModel* model, const TChar* token, int row, int* column) {
        // The token is placed by the callback itself. Reporting column 1, the last of two, makes
        // the next token open a new row, so "x" lands in (0, 1) and "y" in (1, 1).
        mdlListCell_setDisplayText(mdlListModel_getCellAtIndexes(model, row, 1), token);
        *column = 1;
        return 0;
    };
    Model called(tlListObject_createFromStringAsList(u"x,y", u",", nullptr, 0, 2, second));
    EXPECT_EQ(contents(called.p), "|x/|y");
    Model values(tlListObject_createFromStringAsList(u"x,y,z", u",", nullptr, 0, 2, nullptr));
    EXPECT_EQ(contents(values.p), "[x]|[y]/[z]|");  // string values only

    const TChar* texts[] = {u"p", u"", u"q", u"r"};
    // Of the four array entries the empty one is skipped, so "p" and "q" share the first row and
    // "r" stands alone in the second.
    Model array(tlListModel_createFromStringArray(texts, 4, 2, nullptr));
    EXPECT_EQ(contents(array.p), "p|q/r|");

    // String-list members, their info value in the cell's info field 0.
    StringList* list = mdlStringList_create(5, 2);
    for (int i = 0; i < 5; ++i) {
        std::u16string t = u"m" + wide(std::to_string(i));
        Int64 info[2] = {100 + i, 200 + i};
        mdlStringList_setMember(list, i, t.c_str(), info);
    }
    Model members(mdlListModel_create(2));
    // Members 1 and 3 are taken, every second one from member 1 on, and their texts go to column 1
    // while column 0 stays empty. The 203 read below is 200 + 3, the second info value of member
    // 3.
    EXPECT_EQ(tlListModel_fromStringList(members.p, list, -1, 2, 1, 1, 1), 0);
    EXPECT_EQ(contents(members.p), "|m1/|m3");
    Int64 value = 0;
    mdlListCell_getInfoFieldInt64(mdlListModel_getCellAtIndexes(members.p, 1, 1), 0, &value);
    EXPECT_EQ(value, 203);
    EXPECT_EQ(tlListModel_fromStringList(members.p, list, 2, 1, 4, 0, 0), 0x8000);  // no row added
    EXPECT_EQ(tlListModel_fromStringList(members.p, list, -1, 0, 0, 0, 0), 0x8000);
    mdlStringList_destroy(list);

    // Copies keep their order at the position.
    Model target(modelOf({{u"1"}, {u"2"}}));
    Model source(modelOf({{u"a"}, {u"b"}}));
    // Position 1 puts the copies in front of the row that was at index 1. The source keeps its
    // rows, so the second copy, appended by -1, finds "a" and "b" again.
    EXPECT_EQ(tlListModel_copyRows(target.p, source.p, 1), 0);
    EXPECT_EQ(contents(target.p), "1/a/b/2");
    EXPECT_EQ(tlListModel_copyRows(target.p, source.p, -1), 0);
    EXPECT_EQ(contents(target.p), "1/a/b/2/a/b");
    Model empty(mdlListModel_create(1));
    // Having nothing to copy counts as a failure, so callers must expect 0x8000 for an empty
    // source.
    EXPECT_EQ(tlListModel_copyRows(target.p, empty.p, -1), 0x8000);
}

TEST(ListModels, FromFilePatterns)
{
    ListModel* model = nullptr;
    // Without a file pattern no model is created, and the caller's pointer stays null.
    EXPECT_EQ(tlListModel_createFromPath(&model, u"", u"none", 0, true, 1, 0), 0x8000);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(tlListModel_createFromPath(nullptr, u"*.x", u"none", 0, true, 1, 0), 0x8000);

    testSupport::TempDir dir("listpath");
    for (const char* name : {"b.dgn", "a.dgn", "c.txt"})
        std::ofstream(dir / name) << "x";
    std::u16string spec = dir.u16() + u"/*.dgn";
    // Two columns with the text in column 1: column 0 stays empty, and the names appear without
    // their extension.
    ASSERT_EQ(tlListModel_createFromPath(&model, spec.c_str(), u"none", 0, true, 2, 1), 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(mdlListModel_getColumnCount(model), 2);
    std::string listed = contents(model);
    // Both orders are accepted, so the test does not depend on the order in which the directory
    // lists its files.
    EXPECT_TRUE(listed == "|a/|b" || listed == "|b/|a") << listed;
    mdlListModel_destroy(model, true);
    // The variable is read as well as written: a model already in it is used further, as the last
    // call of this test shows. The address of the destroyed model must therefore not be passed on.
    model = nullptr;
    std::u16string nothing = dir.u16() + u"/*.cel";
    ASSERT_EQ(tlListModel_createFromPath(&model, nothing.c_str(), u"(no files)", 0, true, 1, 0), 0);
    EXPECT_EQ(contents(model), "(no files)");
    // The model from the call before is taken over, and its single "(no files)" row is still the
    // only one afterwards.
    ASSERT_EQ(tlListModel_createFromPath(&model, nothing.c_str(), u"", 0, true, 1, 0), 0);  // the model exists
    EXPECT_EQ(mdlListModel_getRowCount(model), 1);
    mdlListModel_destroy(model, true);
}

// ---- the text file ------------------------------------------------------------------------------

struct TextFiles : ::testing::Test
{
    // The framework builds a new fixture object for each test, so in.txt and out.txt of one test
    // never meet those of another.
    testSupport::TempDir dir{"listfile"};
    std::u16string path(const char* name) { return wide((dir / name).string()); }
    // Writes the model to out.txt and returns the bytes as they stand in the file. The checks use
    // EXPECT because ASSERT returns without a value, which a function returning a string does not
    // allow.
    std::string exported(ListModel* model, const TChar* separator, const int* widths, const TChar* triggers)
    {
        TLTextFile file{};
        EXPECT_EQ(tlTextFile_open(&file, path("out.txt").c_str(), TLTEXTFILE_OPEN_WRITE), 0);
        EXPECT_EQ(tlListModel_exportToTextFileExt(&file, model, separator, widths, triggers, u"\""), 0);
        // The file is closed before it is read back, so that everything written has reached it.
        tlTextFile_close(&file);
        return testSupport::readFile(dir / "out.txt");
    }
    std::string imported(const std::string& bytes, int columns, const TChar* separators, const int* widths,
                         bool keepEmpty, bool displayText = true)
    {
        // The stream is a temporary and closes at the end of this statement, before the file is
        // opened for import. Binary mode keeps "\n" and "\r\n" exactly as the test gives them.
        std::ofstream(dir / "in.txt", std::ios::binary) << bytes;
        Model model(mdlListModel_create(columns));
        TLTextFile file{};
        EXPECT_EQ(tlTextFile_open(&file, path("in.txt").c_str(), TLTEXTFILE_OPEN_READ), 0);
        EXPECT_EQ(tlListModel_importFromTextFile(&file, model.p, columns, separators, u"#", widths, u"\"", keepEmpty,
                                                 displayText),
                  0);
        tlTextFile_close(&file);
        // The result string is built before the local model is destroyed, so returning it here is
        // sound.
        return contents(model.p);
    }
};

TEST_F(TextFiles, ExportInTheThreeForms)
{
    Model m(modelOf({{u"x,y", u"#1", u"plain"}, {u"", u"say \"a,b\"", u"z"}}));
    // This cell has no display text, so the export falls back to its string value and writes
    // "fromValue".
    mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(m.p, 1, 0), u"fromValue", false);
    // A text is quoted when it holds the separator, as in "x,y", or a trigger character, as in
    // "#1". Quotes inside a quoted text are doubled, and "plain" stays bare.
    EXPECT_EQ(exported(m.p, u",", nullptr, u"#"), "\"x,y\",\"#1\",plain\r\n"
                                                  "fromValue,\"say \"\"a,b\"\"\",z\r\n");
    Model w(modelOf({{u"ab", u"c"}, {u"", u"#"}}));
    const int widths[] = {5, 3};
    // Widths take the place of separators: "ab" is filled up to 5 characters and "c" to 3. The "#"
    // is a trigger, and with its two quotes it fills its 3 characters exactly.
    EXPECT_EQ(exported(w.p, nullptr, widths, u"#"), "ab   c  \r\n     \"#\"\r\n");
    // Without trigger characters the "#" is written bare.
    EXPECT_EQ(exported(w.p, nullptr, nullptr, nullptr), "ab c \r\n  # \r\n");
    TLTextFile file{};
    EXPECT_EQ(tlListModel_exportToTextFileExt(&file, nullptr, u",", nullptr, nullptr, nullptr), 0x8000);
}

TEST_F(TextFiles, ImportRules)
{
    // Comment and blank lines are passed over; empty tokens leave their cells empty.
    EXPECT_EQ(imported("# heading\n\n   \t\na;;b\r\n", 3, u";", nullptr, false), "a||b");
    // Quotes keep separators and quote pairs; blanks and tabs around tokens go;
    // a comment character ends the row.
    EXPECT_EQ(imported(" \"x;y\" ; \"say \"\"hi\"\"\" # note\n", 3, u";", nullptr, false), "x;y|say \"hi\"|");
    // Rows whose tokens are all empty are kept only when asked.
    EXPECT_EQ(imported("a\n;\nb\n", 2, u";", nullptr, false), "a|/b|");
    // The line ";" holds two empty tokens. With the flag set it becomes a row of its own between
    // "a" and "b".
    EXPECT_EQ(imported("a\n;\nb\n", 2, u";", nullptr, true), "a|/|/b|");
    // Tokens are cut at the column's width less one; a width below 1 is no width.
    const int widths[] = {3, 0};
    // Width 3 leaves room for two characters, so "abcdef" becomes "ab"; width 0 sets no limit, so
    // "ghijkl" stays whole.
    EXPECT_EQ(imported("abcdef;ghijkl\n", 2, u";", widths, false), "ab|ghijkl");
    // A line is read up to 511 characters.
    std::string longLine(600, 'x');
    // The remaining 89 characters are dropped and do not come back as a second row.
    EXPECT_EQ(imported(longLine + "\n", 1, u";", nullptr, false), std::string(511, 'x'));
    // Without the display-text flag the tokens are string values.
    EXPECT_EQ(imported("p;q\n", 2, u";", nullptr, false, false), "[p]|[q]");
    // What the export writes reads back.
    Model m(modelOf({{u"x,y", u"#1"}, {u"say \"a,b\"", u"z"}}));
    std::string bytes = exported(m.p, u",", nullptr, u"#");
    // The round trip works because both sides agree on the separator, the quote and "#". Had the
    // export not been told to quote "#1", the import would take it for the start of a comment.
    EXPECT_EQ(imported(bytes, 2, u",", nullptr, false), "x,y|#1/say \"a,b\"|z");
    TLTextFile file{};
    EXPECT_EQ(tlListModel_importFromTextFile(&file, m.p, 0, u",", nullptr, nullptr, nullptr, false, true), 0x8000);
}

// ---- reading and editing --------------------------------------------------------------------------

TEST(ListModels, ColumnTextsHeadingsAndRowWalks)
{
    Model m(modelOf({{u"a"}, {u"b,c"}, {u""}, {u"d"}}));
    TChar* list = nullptr;
    // Given a quote character, the text that contains the separator is quoted and left unchanged;
    // the replacement ";" is not used.
    EXPECT_EQ(tlListModel_getColumnAsString(&list, m.p, 0, u",", u"\"", u";"), 0);
    EXPECT_EQ(std::u16string(list), u"a,\"b,c\",,d");
    // Without a quote character the replacement steps in. The separator is a comma and a blank, so
    // a lone comma inside a text is already replaced and "b,c" becomes "b+c".
    EXPECT_EQ(tlListModel_getColumnAsString(&list, m.p, 0, u", ", nullptr, u"+"), 0);
    EXPECT_EQ(std::u16string(list), u"a, b+c, , d");  // each character of the separator replaced
    // With neither quote nor replacement the comma stays as it is, and the result can no longer be
    // split back into the four rows.
    EXPECT_EQ(tlListModel_getColumnAsString(&list, m.p, 0, u",", nullptr, nullptr), 0);
    EXPECT_EQ(std::u16string(list), u"a,b,c,,d");
    EXPECT_EQ(tlListModel_getColumnAsString(&list, m.p, 3, u",", nullptr, nullptr), 1);  // no such cell
    // The calls above share one string variable, which is freed once at the end.
    tlStringDynamic_free(&list);

    struct Walk
    {
        static int collect(ListModel* model, int row, int, va_list args)
        {
            // The extra arguments must be read in the order and with the types in which the caller
            // passes them after the row range: first the vector's address, then the int.
            std::vector<int>* rows = va_arg(args, std::vector<int>*);
            int stopAt = va_arg(args, int);
            rows->push_back(row);
            // A result other than 0 ends the walk and becomes its return value.
            return row == stopAt ? 5 : 0;
        }
    };
    std::vector<int> rows;
    // The walk runs from row 1 to the end, but the 5 returned at row 2 stops it, so row 3 is not
    // visited.
    EXPECT_EQ(tlListModel_processMembersByRow(Walk::collect, m.p, 1, -1, &rows, 2), 5);
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    rows.clear();
    // The last row of the range is included, and the stop row 9 is never reached, so the walk ends
    // with 0.
    EXPECT_EQ(tlListModel_processMembersByRow(Walk::collect, m.p, 0, 1, &rows, 9), 0);
    EXPECT_EQ(rows, (std::vector<int>{0, 1}));

    // The first entry that is no heading (row or cell status 2).
    const TChar* text = nullptr;
    mdlListRow_setStatus(mdlListModel_getRowAtIndex(m.p, 0), LISTSTATUS_Heading);
    // The extra bit 0x1 shows that the heading status is tested as a bit, not by equality. Row 2
    // below has only 0x1 and so is no heading, which makes its empty text the first hit.
    mdlListCell_setStatus(mdlListModel_getCellAtIndexes(m.p, 1, 0), LISTSTATUS_Heading | 0x1);
    mdlListRow_setStatus(mdlListModel_getRowAtIndex(m.p, 2), 0x1);
    EXPECT_EQ(tlListModel_getFirstDisplayText(m.p, &text, 0), 0);
    EXPECT_EQ(std::u16string(text), u"");
    EXPECT_EQ(tlListModel_getFirstDisplayText(m.p, &text, 1), 0x8000);

    EXPECT_EQ(tlListModel_setDisplayStringByIndex(m.p, u"A", 0, 0), 0);
    EXPECT_EQ(tlListModel_setDisplayStringByRow(mdlListModel_getRowAtIndex(m.p, 3), u"D", 0), 0);
    EXPECT_EQ(tlListModel_setDisplayStringByRow(nullptr, u"D", 0), 0x8000);
    EXPECT_EQ(contents(m.p), "A/b,c//D");
}

TEST(ListModels, DeletingMembersAndPrefixes)
{
    Model m(modelOf({{u"Red"}, {u"green"}, {u"Blue"}, {u"red"}}));
    // With both flags set the listed members are deleted regardless of case: "Red", "red" and
    // "Blue" make the 3. The blank after the semicolon is trimmed.
    EXPECT_EQ(tlListModel_deleteRowsByDisplayColumn(m.p, u"red; BLUE", 0, u";", u" ", true, true), 3);
    EXPECT_EQ(contents(m.p), "green");
    Model k(modelOf({{u"Red"}, {u"green"}, {u"Blue"}, {u"red"}}));
    // With both flags off the call works the other way round: listed members stay, and the rest
    // are deleted. Case counts, so "Red" is not the listed "red" and goes together with "green".
    EXPECT_EQ(tlListModel_deleteRowsByDisplayColumn(k.p, u"red,Blue", 0, u",", nullptr, false, false), 2);
    EXPECT_EQ(contents(k.p), "Blue/red");

    Model p(modelOf({{u"A"}, {u"AB"}, {u"ABC"}}));
    // A row goes when its text is the beginning of another row's text: "A" and "AB" both begin
    // "ABC".
    EXPECT_EQ(tlListModel_deletePrefixRows(p.p, 0), 0);
    EXPECT_EQ(contents(p.p), "ABC");
    Model q(modelOf({{u"road"}, {u"ro"}, {u"Road"}, {u"rail"}, {u"roads"}}));
    // The rows need not be neighbours: "road" goes because of "roads" four rows further down, and
    // "ro" because it begins both.
    EXPECT_EQ(tlListModel_deletePrefixRows(q.p, 0), 0);
    EXPECT_EQ(contents(q.p), "Road/rail/roads");  // case counts
    // No prefix is left to delete, and that is reported as 0x8000 rather than as success.
    EXPECT_EQ(tlListModel_deletePrefixRows(q.p, 0), 0x8000);
    EXPECT_EQ(tlListModel_deletePrefixRows(q.p, 1), 0x8000);
}

TEST(ListModels, SortComparisonByFormatType)
{
    Model m(modelOf({{u"b"}, {u"a"}, {u""}, {u""}, {u""}, {u""}, {u"x"}, {u"y"}}));
    auto cell = [&](int r) { return mdlListModel_getCellAtIndexes(m.p, r, 0); };
    auto row = [&](int r) { return mdlListModel_getRowAtIndex(m.p, r); };
    MSValueDescr shortValue;
    shortValue.SetInt16(3);
    mdlListCell_setValue(cell(2), shortValue, false);
    mdlListCell_setValue(cell(3), MSValueDescr(2.5), false);
    mdlListCell_setValue(cell(4), MSValueDescr(Int32(10)), false);
    mdlListCell_setValue(cell(5), MSValueDescr(Int32(9)), false);
    mdlListCell_setValue(cell(6), MSValueDescr(u"beta"), false);
    mdlListCell_setValue(cell(7), MSValueDescr(u"alpha"), false);
    // A short and a double do not have the same format type, and the comparison calls them equal
    // although 3 is greater than 2.5.
    EXPECT_EQ(tlListModel_sortByInternalValue(m.p, row(2), row(3), 1, 0), 0);  // short against double
    // The numbers are compared, not their digits: 10 comes after 9, while as texts "10" would come
    // first.
    EXPECT_EQ(tlListModel_sortByInternalValue(m.p, row(4), row(5), 1, 0), 1);
    // Direction 0 turns the sign round, which gives the descending order used at the end of this
    // test.
    EXPECT_EQ(tlListModel_sortByInternalValue(m.p, row(4), row(5), 0, 0), -1);
    EXPECT_EQ(tlListModel_sortByInternalValue(m.p, row(6), row(7), 1, 0), 1);  // the values, not "x" and "y"
    EXPECT_EQ(tlListModel_sortByInternalValue(m.p, row(0), row(1), 1, 0), 1);  // no values: display texts
    EXPECT_EQ(tlListModel_sortByInternalValue(m.p, row(0), row(0), 1, 0), 0);
    // A missing row, like the missing column 4 below, compares as equal instead of failing, since
    // a comparison has no way to report an error.
    EXPECT_EQ(tlListModel_sortByInternalValue(m.p, row(0), nullptr, 1, 0), 0);
    EXPECT_EQ(tlListModel_sortByInternalValue(m.p, row(0), row(1), 1, 4), 0);

    // As a column's sort function.
    Model s(modelOf({{u"c"}, {u"a"}, {u"b"}}));
    // These cells hold display texts and no values, so the sort runs through the comparison's
    // fallback to texts.
    ASSERT_EQ(mdlListModel_sortByColumn(s.p, 0, tlListModel_sortByInternalValue, 1), SUCCESS);
    EXPECT_EQ(contents(s.p), "a/b/c");
    ASSERT_EQ(mdlListModel_sortByColumn(s.p, 0, tlListModel_sortByInternalValue, 0), SUCCESS);
    EXPECT_EQ(contents(s.p), "c/b/a");
}

TEST(TreeCells, ValuesAndTexts)
{
    TreeModel* tree = mdlTreeModel_create(2);
    TreeNode* node = mdlTreeNode_create(tree, true);
    // Hung below the root, the node is part of the tree, and the destroy call at the end covers it
    // too.
    mdlTreeNode_addChild(mdlTreeModel_getRootNode(tree), node);
    MSValueDescr value(Int32(8));
    // Setting the value on the node reaches its cell 0, where the number 8 is later read back as
    // the display text "8".
    ASSERT_EQ(tlTreeNode_setValue(node, &value, true), 0);
    MSValueDescr read;
    ASSERT_EQ(tlTreeNode_getValue(node, &read), 0);
    EXPECT_EQ(read.GetLong(), 8);
    TreeCell* cell = mdlTreeNode_getCellAtIndex(node, 0);
    const TChar* text = nullptr;
    ASSERT_EQ(tlTreeCell_getDisplayText(cell, &text), 0);
    EXPECT_EQ(std::u16string(text), u"8");
    // Tree cells are accepted by the list cell functions, so a field set through one family is
    // read through the other.
    mdlListCell_setInfoFieldInt64(cell, 2, 77);
    Int64 info = 0;
    EXPECT_EQ(tlTreeCell_getInfoField(cell, 2, &info), 0);
    EXPECT_EQ(info, 77);
    EXPECT_EQ(tlTreeCell_getInfoField(cell, -1, &info), 0x8000);
    EXPECT_EQ(tlTreeCell_getValue(nullptr, &read), 0x8000);
    EXPECT_EQ(tlTreeNode_getValue(nullptr, &read), 0x8000);
    mdlTreeModel_destroy(tree, true);
}

// ---- lists of a design file ---------------------------------------------------------------------

const char* const DESIGN_TEXT =
    "dgnhost design file 1\n"
    "file kind=design p.textfavorite.1=\"Notes|Arrow left|Arrow right\" p.textfavorite.2=\"Notes/Titles|Sheet title\" "
    "p.textfavorite.3=\"Empty\"\n"
    "model 0 \"Default\" type=design 3d=1 desc=\"Ground floor\"\n"
    "level 65 \"Walls\" color=\"3\" style=\"2\" weight=\"4\" fill=\"7\"\n"
    "textstyle 1 \"Notes\"\n"
    "textstyle 2 \"Titles\"\n"
    "dimstyle 5 \"Arch\"\n"
    "model 1 \"Sheet A\" type=sheet 3d=0 desc=\"Plot\"\n"
    "end\n";

// Loads DESIGN_TEXT as the active design file before each test and resets the active model
// afterwards, so no test sees what another did to it.
struct DesignLists : ::testing::Test
{
    DgnModelRef* active = nullptr;
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on a
        // loaded file.
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN_TEXT, nullptr), SUCCESS);
        active = mdlModelRef_getActive();
    }
    void TearDown() override { dgnhost_resetActiveModel(); }
};

// Each row: indent, icon, status, text.
std::vector<std::string> treeRows(ListModel* model)
{
    std::vector<std::string> out;
    for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
        ListCell* cell = mdlListModel_getCellAtIndexes(model, r, 0);
        UInt32 type = 0;
        int icon = 0;
        // Icon and type start at 0, so a row without an icon shows 0 in the second place; the type
        // is not part of the row's text.
        mdlListCell_getIcon(cell, &type, &icon);
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(cell, &text);
        out.push_back(std::to_string(mdlListCell_getPixelIndent(cell)) + " " + std::to_string(icon) + " " +
                      std::to_string(mdlListRow_getStatus(mdlListModel_getRowAtIndex(model, r))) + " " + utf8(text));
    }
    return out;
}

TEST_F(DesignLists, TextFavouritesOfTheFileAndOfLibraries)
{
    Model m(mdlListModel_create(1));
    // The status is that of the last category. "Empty" has no favourites, so 0x8000 comes back
    // although six rows were added.
    EXPECT_EQ(tlListModel_getTextFavourites(m.p, false), 0x8000);
    // Each level indents by 16, and a favourite stands one level below its category. The slash in
    // "Notes/Titles" makes "Titles" a sub-category of "Notes", so its own favourite sits at 32.
    EXPECT_EQ(treeRows(m.p),
              (std::vector<std::string>{"0 -6802 2 Notes", "16 -6306 0 Arrow left", "16 -6306 0 Arrow right",
                                        "16 -6802 2 Titles", "32 -6306 0 Sheet title", "0 -6802 2 Empty"}));
    UInt32 type = 0;
    mdlListCell_getIcon(mdlListModel_getCellAtIndexes(m.p, 0, 0), &type, nullptr);
    EXPECT_EQ(type, RTYPE_Icon);
    const TChar* first = nullptr;
    // "Notes" in row 0 has the heading status 2 and is passed over.
    EXPECT_EQ(tlListModel_getFirstDisplayText(m.p, &first, 0), 0);
    EXPECT_EQ(std::u16string(first), u"Arrow left");

    // The results of a category: 0 once it has a favourite row, then its
    // sub-categories' in turn; 0x8000 without either.
    TextFavoriteCategoryList tree = BuildCategoryTreeFromFile(mdlModelRef_getDgnFile(active));
    // The file names three categories, but "Titles" hangs below "Notes", which leaves two at the
    // top.
    ASSERT_EQ(tree.size(), 2u);
    Model rows(mdlListModel_create(1));
    // The last argument is the starting level: 1 moves the category itself to indent 16.
    EXPECT_EQ(tlListModel_addTextFavouriteCategory(rows.p, tree[0].get(), 1), 0);
    EXPECT_EQ(treeRows(rows.p).front(), "16 -6802 2 Notes");
    EXPECT_EQ(tlListModel_addTextFavouriteCategory(rows.p, tree[1].get(), 0), 0x8000);
    // The new sub-category has no favourites and is processed after "Titles", so its 0x8000
    // replaces the success of the ones before it.
    tree[0]->subCategories.push_back(std::make_unique<TextFavoriteCategory>());
    EXPECT_EQ(tlListModel_addTextFavouriteCategory(rows.p, tree[0].get(), 0), 0x8000);  // the empty one is last
    EXPECT_EQ(tlListModel_addTextFavouriteCategory(rows.p, nullptr, 0), 0x8000);

    // DGN libraries listed for text favourites add theirs.
    testSupport::TempDir dir("favlibs");
    std::ofstream(dir / "std.dgnlib") << "dgnhost design file 1\n"
                                         "file kind=dgnlib p.textfavorite.1=\"Library|Stamp\"\n"
                                         "model 0 \"Default\"\nend\n";
    std::u16string libs = dir.u16() + u"/";
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", libs.c_str(), CFGLEVEL_User), SUCCESS);
    Model all(mdlListModel_create(1));
    // The library's category comes last and has a favourite, so the same call that gave 0x8000
    // without libraries now returns 0.
    EXPECT_EQ(tlListModel_getTextFavourites(all.p, true), 0);
    std::vector<std::string> listed = treeRows(all.p);
    // ASSERT, because the indexes 6 and 7 below need all eight rows: six from the design file and
    // two from the library.
    ASSERT_EQ(listed.size(), 8u);
    EXPECT_EQ(listed[6], "0 -6802 2 Library");
    EXPECT_EQ(listed[7], "16 -6306 0 Stamp");
    // The fixture resets only the active model, so the test removes the variable itself to keep it
    // from reaching later tests.
    mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
}

TEST_F(DesignLists, TagSetsTextStylesDimensionStylesAndModels)
{
    // No tag sets: "nothing to list", and no row.
    Model sets(mdlListModel_create(1));
    EXPECT_NE(tlListModel_getTagSets(sets.p, active, 0), 0);
    EXPECT_EQ(mdlListModel_getRowCount(sets.p), 0);

    Model styles(modelOf({{u"Titles"}}));
    // A style whose name is already in the list is not added again. The "Titles" row keeps its
    // icon 0, which shows that it is the one put there by hand, and only "Notes" is new.
    EXPECT_EQ(tlListModel_getTextStyles(styles.p, nullptr, false, nullptr), 0);
    EXPECT_EQ(treeRows(styles.p), (std::vector<std::string>{"0 0 0 Titles", "0 -6306 0 Notes"}));
    EXPECT_EQ(tlListModel_getTextStyles(styles.p, nullptr, false, nullptr), 0x8000);  // nothing new
    // Both styles are present by now, so the "(none)" entry asked for by the flag is the only
    // addition, and it is enough for success.
    EXPECT_EQ(tlListModel_getTextStyles(styles.p, nullptr, true, nullptr), 0);
    EXPECT_EQ(treeRows(styles.p).back(), "0 -6306 0 (none)");

    ListModel* dims = mdlListModel_create(1);
    ASSERT_EQ(tlListModel_getDimStyles(&dims, active, true, nullptr), 0);
    // The list was created with one column but comes back with two, the second one without text
    // here.
    EXPECT_EQ(contents(dims), "(none)|/Arch|");
    mdlListModel_destroy(dims, true);
    ListModel* missing = nullptr;
    // A null model is refused here and not created, unlike in tlListModel_createFromPath.
    EXPECT_EQ(tlListModel_getDimStyles(&missing, active, true, nullptr), 0x8000);

    Model fonts(mdlListModel_create(1));
    EXPECT_EQ(tlListModel_getFontNames(fonts.p, 0, nullptr, 1), 0x8000);  // the file has no fonts
    EXPECT_EQ(tlListModel_getFontNames(nullptr, 0, nullptr, 1), 0x8000);
}

TEST_F(DesignLists, LevelSynchronisationInItsOrder)
{
    // Colour, fill and weight lists share the ByLevel value -1, so one list
    // shows what the last synchronisation made of it: colour (2), fill
    // (0x10), style (8), weight (4), in that order.
    Model colours(mdlListModel_create(1));
    ASSERT_EQ(mdlLevelList_getColorListModel(colours.p, nullptr, active, LEVEL_NULL_ID, 0x2), SUCCESS);
    // The ByLevel entry is the first row, so the text up to the first "/" is all that is compared.
    auto byLevel = [&] { return contents(colours.p).substr(0, contents(colours.p).find('/')); };
    UInt32 walls = 65;
    // Level 65 is "Walls" in DESIGN_TEXT, with colour 3, weight 4 and fill 7; the numbers in
    // brackets below come from there.
    EXPECT_EQ(tlListModel_synchroniseByLevel(nullptr, colours.p, active, 0x2, &walls), 0);
    EXPECT_EQ(byLevel(), "ByLevel (3)");
    // Colour writes 3 first and weight then overwrites it with 4; the order of the bits in the
    // argument does not matter.
    EXPECT_EQ(tlListModel_synchroniseByLevel(nullptr, colours.p, active, 0x4 | 0x2, &walls), 0);
    EXPECT_EQ(byLevel(), "ByLevel (4)");
    EXPECT_EQ(tlListModel_synchroniseByLevel(nullptr, colours.p, active, 0x10 | 0x2, &walls), 0);
    EXPECT_EQ(byLevel(), "ByLevel (7)");
    // The style list's ByLevel row is missing here: the last call's status.
    EXPECT_EQ(tlListModel_synchroniseByLevel(nullptr, colours.p, active, 0x8 | 0x2, &walls), 0x8000);
    // Colour had already been written when the style step failed, so the failing status does not
    // mean that the list is unchanged.
    EXPECT_EQ(byLevel(), "ByLevel (3)");
    UInt32 unknown = 300;
    // The file has no level 300. The call still succeeds, and the entry loses the bracketed number
    // left by the call before.
    EXPECT_EQ(tlListModel_synchroniseByLevel(nullptr, colours.p, active, 0x2, &unknown), 0);
    EXPECT_EQ(byLevel(), "ByLevel");
    EXPECT_EQ(tlListModel_synchroniseByLevel(nullptr, colours.p, active, 0x2, nullptr), 0);
    // With no bit set no synchronisation runs, and the status stays at 0x8000.
    EXPECT_EQ(tlListModel_synchroniseByLevel(nullptr, colours.p, active, 0, &walls), 0x8000);
}

TEST_F(DesignLists, ModelsOfADesignFile)
{
    testSupport::TempDir dir("listmodels");
    std::ofstream(dir / "plan.dgn.txt") << DESIGN_TEXT;
    std::u16string path = wide((dir / "plan.dgn.txt").string());
    Model three(mdlListModel_create(3));
    // With three columns the first holds only the icon, and name and description follow.
    ASSERT_EQ(tlListModel_getModelsFromDgn(three.p, path.c_str()), 0);
    EXPECT_EQ(contents(three.p), "|Default|Ground floor/|Sheet A|Plot");
    // The icon tells the kinds of model apart: -78 for the design model, -79 for the sheet.
    EXPECT_EQ(treeRows(three.p), (std::vector<std::string>{"0 -78 0 ", "0 -79 0 "}));
    Model two(mdlListModel_create(2));
    ASSERT_EQ(tlListModel_getModelsFromDgn(two.p, path.c_str()), 0);
    // With two columns there is no separate icon column, so the name moves to column 0 and the
    // description to column 1.
    EXPECT_EQ(contents(two.p), "Default|Ground floor/Sheet A|Plot");
    EXPECT_NE(tlListModel_getModelsFromDgn(two.p, u"/no/such/file.dgn"), 0);
}

}  // namespace
