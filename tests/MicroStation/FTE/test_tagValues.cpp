// Tag-definition lists: finding a (set, tag) pair; tag-count comparisons
// as text; the tag-value edit list written as definition text.
#include <gtest/gtest.h>

#include "tagValues.h"

#include "testSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialog.h"
#include "dlmSystem.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringDynamic.h"

namespace {
TEST(TagValues, PairsAreFoundByNumberComparedExactly)
{
    struct Case
    {
        const char16_t* set;
        const char16_t* tag;
        const char16_t* list;
        int index;
    } cases[] = {
        {u"Pipes", u"Diameter", u"Pipes,Material,Pipes,Diameter", 1},
        {u"Pipes", u"Material", u" Pipes , Material ,Pipes,Diameter", 0},
        {u"pipes", u"Diameter", u"Pipes,Diameter", -1},
        // Members pair up from the start: "Material,Pipes" is no pair.
        {u"Material", u"Pipes", u"Pipes,Material,Pipes,Diameter", -1},
        {u"Water, Main", u"Depth", u"Pipes,Diameter,\"Water, Main\",Depth", 1},
        // A last set without its tag is no pair.
        {u"Valves", u"", u"Pipes,Diameter,Valves", -1},
        {u"Pipes", u"Diameter", u"", -1},
        // Members are read up to 32 characters.
        {u"S2345678901234567890123456789012", u"T", u"S2345678901234567890123456789012345,T", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tagValues_findSetTagIndex(c.set, c.tag, c.list), c.index);
    EXPECT_EQ(tagValues_findSetTagIndex(nullptr, u"T", u"S,T"), -1);
    EXPECT_EQ(tagValues_findSetTagIndex(u"S", nullptr, u"S,T"), -1);
    EXPECT_EQ(tagValues_findSetTagIndex(u"S", u"T", nullptr), -1);
}

// The tag-count operator codes are the comparison's own (0 "<", 1 "<=",
// 2 "=", 3 ">=", 4 ">"): what is read from a text is written back as it was.
TEST(TagValues, ComparisonsUseTheComparisonOperatorCodes)
{
    struct Case
    {
        const char16_t* text;
        int op;
        double value;
        const char16_t* written;
    } cases[] = {
        {u"<2", 0, 2, u"<2"},
        {u"<=2", 1, 2, u"<=2"},
        {u"=2", 2, 2, u"=2"},
        {u">=2", 3, 2, u">=2"},
        {u">2", 4, 2, u">2"},
        {u">=12", 3, 12, u">=12"},
        // An operator text that is none of the five reads as code 0; the
        // first character is always taken as (part of) the operator.
        {u"!=5", 0, 5, u"<5"},
        {u"75", 0, 5, u"<5"},
        {u">=", 3, 0, u">=0"},
    };
    for (const Case& c : cases) {
        int op = -1;
        double value = -1;
        ASSERT_EQ(tagValues_parseComparison(&op, &value, c.text), 0);
        EXPECT_EQ(op, c.op);
        EXPECT_EQ(value, c.value);
        TChar out[32] = {};
        ASSERT_EQ(tagValues_formatComparison(out, op, value), 0);
        EXPECT_EQ(std::u16string(out), c.written);
    }
    TChar out[32] = {};
    ASSERT_EQ(tagValues_formatComparison(out, 7, 3), 0);
    EXPECT_EQ(std::u16string(out), u"3");
    ASSERT_EQ(tagValues_formatComparison(out, 1, 3), 0);
    EXPECT_EQ(std::u16string(out), u"<=3");
    int op = -1;
    double value = 0;
    EXPECT_EQ(tagValues_parseComparison(nullptr, &value, u"<5"), 0);
    EXPECT_EQ(value, 5);
    tagValues_getOperatorFromString(&op, u"!=");
    EXPECT_EQ(op, -1);
    TChar text[4] = u"x";
    tagValues_getOperatorString(text, 5);
    EXPECT_EQ(std::u16string(text), u"x");
}

// The rows' type, value and display become one entry each, the value
// quoted when it holds the grave accent.
TEST(TagValues, TheEditListIsWrittenAsDefinitionText)
{
    ListModel* list = mdlListModel_create(5);
    const char16_t* rows[][5] = {{u"S1", u"A", u"Character", u"A`B", u"On"},
                                 {u"S1", u"B", u"Integer", u"5-9", u"Don't Check"}};
    for (auto& cells : rows) {
        ListRow* row = mdlListRow_create(list);
        for (int c = 0; c < 5; ++c)
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, c), cells[c], true);
        mdlListModel_addRow(list, row);
    }
    TChar* text = nullptr;
    ASSERT_EQ(tagValues_formatDefinition(list, &text), 0);
    EXPECT_EQ(std::u16string(text), u"0`\"A`B\"`1;1`5-9`2;");
    tlStringDynamic_free(&text);
    tagValues_destroyListModel(list);

    // A list without rows writes nothing and fails; the stored text stays.
    ListModel* empty = mdlListModel_create(5);
    tlStringDynamic_add(&text, u"1`3`0;");
    EXPECT_EQ(tagValues_formatDefinition(empty, &text), 0x8000);
    EXPECT_EQ(std::u16string(text), u"1`3`0;");
    tlStringDynamic_free(&text);
    tagValues_destroyListModel(empty);
    tagValues_destroyListModel(nullptr);
}

// ---- the edit list filled from the definitions -------------------------------------------

// A model whose file defines S1 (Name text, Count integer with the default
// 3, Size real, hidden), S2 (Kind text, Rank integer) and S3 (no tags).
struct EditList : ::testing::Test
{
    DgnModelRef* model = nullptr;
    ListModel* list = nullptr;
    const int* palette = dialog_getColourPalette();

    void SetUp() override
    {
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "file kind=design p.tagset.1=\"S1\" p.tagset.1.tags=\"Name,Count:3,Size:4\" "
                                         "p.tagset.1.default.Count=\"3\" p.tagset.1.hidden.Size=\"1\" "
                                         "p.tagset.2=\"S2\" p.tagset.2.tags=\"Kind,Rank:3\" "
                                         "p.tagset.3=\"S3\" p.tagset.3.tags=\"\"\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "end\n",
                                         nullptr),
                  0);
        model = mdlModelRef_getActive();
        gSettings.dialog.conform.iAutoFixTagValues = 0;
        list = mdlListModel_create(5);
        mdlListModel_setRowDestroyFunction(list, tagValues_freeRowData);
    }
    void TearDown() override
    {
        tagValues_destroyListModel(list);
        gSettings.dialog.conform.iAutoFixTagValues = 0;
        dgnhost_resetActiveModel();
    }
    std::string cell(int row, int column)
    {
        const TChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, row, column), &text);
        return testSupport::utf8(text ? text : u"");
    }
    // Each row as "set|tag|type|value|display".
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (int r = 0; r < mdlListModel_getRowCount(list); ++r)
            out.push_back(cell(r, 0) + "|" + cell(r, 1) + "|" + cell(r, 2) + "|" + cell(r, 3) + "|" + cell(r, 4));
        return out;
    }
    int background(int row, int column)
    {
        return mdlListCell_getBackgroundColor(mdlListModel_getCellAtIndexes(list, row, column));
    }
};

TEST_F(EditList, RowsFollowTheEnumerationOrderAndMissingEntriesTakeTheDefinitions)
{
    // Every tag of the sets in list order; a set the file lacks gives
    // nothing; the second entry goes to the second tag. Missing entries show
    // the definition's type, default value and display (Size is hidden).
    ASSERT_EQ(tagValues_parseDefinition(list, u"S2,Gone,S1", nullptr, u"0`wood`0;1`5-9`2;", nullptr, nullptr, nullptr,
                                        nullptr, nullptr, model, TLSTRING_WILDCARD_LEVEL_FILENAME),
              0);
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"S2|Kind|Character|wood|Off", "S2|Rank|Integer|5-9|Don't Check",
                                        "S1|Name|Character||On", "S1|Count|Integer|3|On", "S1|Size|Real||Off"}));
    // Explicit pairs: the definitions named by each pair in list order; a
    // last set without its tag is no pair; "<ALL>" is no list of pairs.
    mdlListModel_empty(list, true);
    tagValues_parseDefinition(list, u"S1,S2", u"S2,Rank,S1,Size,S1,Nothing,S2", u"`\"a`b\"`1;", nullptr, nullptr,
                              nullptr, nullptr, nullptr, model, TLSTRING_WILDCARD_LEVEL_FILENAME);
    EXPECT_EQ(rows(), (std::vector<std::string>{"S2|Rank|Integer|a`b|On", "S1|Size|Real||Off"}));
    mdlListModel_empty(list, true);
    tagValues_parseDefinition(list, u"S3,S2", u"<ALL>", u"", nullptr, nullptr, nullptr, nullptr, nullptr, model,
                              TLSTRING_WILDCARD_LEVEL_FILENAME);
    EXPECT_EQ(rows(), (std::vector<std::string>{"S2|Kind|Character||On", "S2|Rank|Integer||On"}));
    // With "<ALL>" the index runs on over the sets: S1 defines three tags,
    // so S2's first is 3; a set the file lacks counts nothing.
    EXPECT_EQ(tagValues_getTagIndex(u"S2", u"Kind", u"S1,Gone,S2", u"<ALL>", model), 3);
    EXPECT_EQ(tagValues_parseDefinition(nullptr, u"S1", nullptr, u"", nullptr, nullptr, nullptr, nullptr, nullptr,
                                        model, TLSTRING_WILDCARD_LEVEL_FILENAME),
              0x8000);
}

// One tag of S1 (by its pair) held against a reference that lists every
// tag of S1: the reference's entry for the tag, the others without
// requirements.
TEST_F(EditList, ARowHeldAgainstItsReferenceIsFixedOrCounted)
{
    struct Case
    {
        const char16_t* tag;     // of S1
        const char16_t* actual;  // the row's entry
        const char16_t* wanted;  // the reference's entry for the tag
        bool autoFix;
        const char* row;  // type|value|display after the comparison
        int fixed, mismatched;
        int fixedColumn, mismatchColumn;  // -1: none
    };
    // A real written with more than 63 characters is read whole.
    const std::u16string longReal = u"2`" + std::u16string(70, u'0') + u"1.5`0";
    const std::string longRow = "Real|" + std::string(70, '0') + "1.5|Off";
    const Case cases[] = {
        // An integer list with ranges: 7 passes, 10 does not and a range is
        // never taken over.
        {u"Count", u"1`7`1", u"1`5-9`2", true, "Integer|7|On", 0, 0, -1, -1},
        {u"Count", u"1`10`1", u"1`5-9`2", true, "Integer|10|On", 0, 1, -1, 3},
        {u"Count", u"1`10`1", u"1`5,6`2", true, "Integer|10|On", 0, 1, -1, 3},
        {u"Count", u"1`10`1", u"1`5`2", true, "Integer|5|On", 1, 0, 3, -1},
        // A pattern of the level is never taken over; a plain text is.
        {u"Name", u"0`Pine`1", u"0`Oak*`2", true, "Character|Pine|On", 0, 1, -1, 3},
        {u"Name", u"0`Oak tree`1", u"0`Oak*`2", true, "Character|Oak tree|On", 0, 0, -1, -1},
        {u"Name", u"0`Pine`1", u"0`Oak`2", true, "Character|Oak|On", 1, 0, 3, -1},
        {u"Name", u"0`oak`1", u"0`Oak`2", false, "Character|oak|On", 0, 1, -1, 3},
        // Reals: one value is taken over, a range is not; exact comparison.
        {u"Size", u"2`3`0", u"2`2.5`2", true, "Real|2.5|Off", 1, 0, 3, -1},
        {u"Size", u"2`3`0", u"2`1.0-2.0`2", true, "Real|3|Off", 0, 1, -1, 3},
        {u"Size", u"2`1.5`0", u"2`1.0-2.0`2", true, "Real|1.5|Off", 0, 0, -1, -1},
        {u"Size", longReal.c_str(), u"2`1.0-2.0`2", true, longRow.c_str(), 0, 0, -1, -1},

        // The type and the display: fixed with auto-fix, else counted.
        {u"Count", u"1``1", u"2``2", true, "Real||On", 1, 0, 2, -1},
        {u"Count", u"1``1", u"2``2", false, "Integer||On", 0, 1, -1, 2},
        {u"Count", u"1``1", u"1``0", true, "Integer||Off", 1, 0, 4, -1},
        {u"Count", u"1``1", u"1``0", false, "Integer||On", 0, 1, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testSupport::utf8(c.actual) + " against " + testSupport::utf8(c.wanted));
        gSettings.dialog.conform.iAutoFixTagValues = c.autoFix ? 1 : 0;
        mdlListModel_empty(list, true);
        std::u16string pair = std::u16string(u"S1,") + c.tag;
        std::u16string reference;
        for (const char16_t* tag : {u"Name", u"Count", u"Size"})
            reference += (std::u16string(tag) == c.tag ? std::u16string(c.wanted) : u"``2") + u";";
        int fixed = 0, mismatched = 0;
        ASSERT_EQ(tagValues_parseDefinition(list, u"S1", pair.c_str(), (std::u16string(c.actual) + u";").c_str(), u"S1",
                                            u"<ALL>", reference.c_str(), &fixed, &mismatched, model,
                                            TLSTRING_WILDCARD_LEVEL_FILENAME),
                  0);
        ASSERT_EQ(mdlListModel_getRowCount(list), 1);
        EXPECT_EQ(cell(0, 2) + "|" + cell(0, 3) + "|" + cell(0, 4), c.row);
        EXPECT_EQ(fixed, c.fixed);
        EXPECT_EQ(mismatched, c.mismatched);
        for (int column = 2; column < 5; ++column) {
            ListCell* at = mdlListModel_getCellAtIndexes(list, 0, column);
            int expected = column == c.fixedColumn      ? palette[2]
                           : column == c.mismatchColumn ? palette[4]
                                                        : LISTCELL_COLOR_Default;
            EXPECT_EQ(background(0, column), expected) << "column " << column;
            EXPECT_EQ(mdlListCell_getSelectedBackgroundColor(at),
                      column == c.mismatchColumn ? palette[5] : LISTCELL_COLOR_Default);
        }
        // The row keeps the required value; compared value cells edit
        // through their own item.
        auto* required = static_cast<const TChar*>(mdlListRow_getAppData(mdlListModel_getRowAtIndex(list, 0)));
        ASSERT_NE(required, nullptr);
        std::u16string wantedValue = c.wanted;
        wantedValue = wantedValue.substr(wantedValue.find(u'`') + 1);
        EXPECT_EQ(std::u16string(required), wantedValue.substr(0, wantedValue.find(u'`')));
        int type = 0, id = 0;
        mdlListCell_getEditor(mdlListModel_getCellAtIndexes(list, 0, 3), &type, &id);
        EXPECT_EQ(id, 55220);
    }
}

// A tag the reference does not name is only shown; without reference the
// value cell edits through the plain text item and the row holds nothing.
TEST_F(EditList, WithoutAReferenceEntryNothingIsComparedNorKept)
{
    gSettings.dialog.conform.iAutoFixTagValues = 1;
    int fixed = 0, mismatched = 0;
    tagValues_parseDefinition(list, u"S1", u"S1,Name", u"1`x`1;", u"S2", u"<ALL>", u"0`y`0;", &fixed, &mismatched,
                              model, TLSTRING_WILDCARD_LEVEL_FILENAME);
    EXPECT_EQ(rows(), (std::vector<std::string>{"S1|Name|Integer|x|On"}));
    EXPECT_EQ(fixed + mismatched, 0);
    EXPECT_EQ(mdlListRow_getAppData(mdlListModel_getRowAtIndex(list, 0)), nullptr);
    int type = 0, id = 0;
    mdlListCell_getEditor(mdlListModel_getCellAtIndexes(list, 0, 3), &type, &id);
    EXPECT_EQ(id, 36708);
    // A reference was passed: the display edits through its compared item.
    mdlListCell_getEditor(mdlListModel_getCellAtIndexes(list, 0, 4), &type, &id);
    EXPECT_EQ(id, 37197);
    mdlListModel_empty(list, true);
    tagValues_parseDefinition(list, u"S1", u"S1,Name", u"1`x`1;", nullptr, nullptr, nullptr, nullptr, nullptr, model,
                              TLSTRING_WILDCARD_LEVEL_FILENAME);
    mdlListCell_getEditor(mdlListModel_getCellAtIndexes(list, 0, 4), &type, &id);
    EXPECT_EQ(id, 37196);
    mdlListCell_getEditor(mdlListModel_getCellAtIndexes(list, 0, 2), &type, &id);
    EXPECT_EQ(id, 37195);
}

// The row-destroy function frees the row's copy of the required value.
TEST(EditListRows, TheRowDestroyFunctionFreesTheRowData)
{
    ListModel* list = mdlListModel_create(5);
    mdlListModel_setRowDestroyFunction(list, tagValues_freeRowData);
    ListRow* row = mdlListRow_create(list);
    TChar* data = static_cast<TChar*>(dlmSystem_mdlMalloc(8 * sizeof(TChar)));
    std::memcpy(data, u"5-9", 4 * sizeof(TChar));
    mdlListRow_setAppData(row, data);
    mdlListModel_addRow(list, row);
    tagValues_freeRowData(row);
    EXPECT_EQ(mdlListRow_getAppData(row), nullptr);
    tagValues_destroyListModel(list);
}
}  // namespace
