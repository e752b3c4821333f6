// Tag-definition lists: finding a (set, tag) pair; tag-count comparisons
// as text; the tag-value edit list written as definition text.
#include <gtest/gtest.h>

#include "tagValues.h"

#include <string>

#include "msListModel.h"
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
        {u"<2", 0, 2, u"<2"},   {u"<=2", 1, 2, u"<=2"}, {u"=2", 2, 2, u"=2"},
        {u">=2", 3, 2, u">=2"}, {u">2", 4, 2, u">2"},   {u">=12", 3, 12, u">=12"},
        // An operator text that is none of the five reads as code 0; the
        // first character is always taken as (part of) the operator.
        {u"!=5", 0, 5, u"<5"},  {u"75", 0, 5, u"<5"},   {u">=", 3, 0, u">=0"},
    };
    for (const Case& c : cases)
    {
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
    for (auto& cells : rows)
    {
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
}  // namespace
