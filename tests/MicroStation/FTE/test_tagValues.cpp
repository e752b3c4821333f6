// Tag-definition lists: finding a (set, tag) pair.
#include <gtest/gtest.h>

#include "tagValues.h"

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
}  // namespace
