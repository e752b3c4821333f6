// The utility library formats with the same engine as the product library:
// Windows conventions for %S, %s and %I64u in narrow and wide formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kvString.h"
#include "kvStringFixed.h"

TEST(KvFormatting, NarrowFormatsFollowTheWindowsConventions)
{
    char text[64] = "n=";
    EXPECT_EQ(kvString_catSizedV(text, 40, "%I64u %S", static_cast<uint64_t>(1) << 40, u"wide"), 18);
    EXPECT_STREQ(text, "n=1099511627776 wide");
}

TEST(KvFormatting, WideListAppendTakesWideTextForPercentS)
{
    WChar list[128] = u"";
    kvStringFixed_listAppendW(list, u"%s-%d", u"road", 7);
    EXPECT_EQ(std::u16string(list), u"Road-7");  // members are capitalised
}
