// Tag-definition lists: finding a (set, tag) pair.
#include <gtest/gtest.h>

#include "tagValues.h"

#include <string>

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
        {u">=2", 3, 2, u">=2"}, {u">2", 4, 2, u">2"},   {u" 7", 2, 7, u"=7"},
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
    int op = -1;
    double value = 0;
    EXPECT_NE(tagValues_parseComparison(&op, &value, u">="), 0);
    tagValues_getOperatorFromString(&op, u"!=");
    EXPECT_EQ(op, -1);
    TChar text[4] = u"x";
    tagValues_getOperatorString(text, 5);
    EXPECT_EQ(std::u16string(text), u"x");
}
}  // namespace
