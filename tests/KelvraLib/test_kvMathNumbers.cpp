// Number functions of the utility library: integer lists, bit masks, bit
// fields, tolerance compares, number trimming and the point sort.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kvMath.h"

namespace {

// Calls the number functions of kvMath with fixed inputs, most of them in edge cases, and compares
// results and buffers exactly. The list, bit mask and trim functions report success as 0 and
// refusal as 0x8000, while the membership test and the comparisons answer 1 or 0. Several tests
// carry one list, mask or point array through a chain of calls, so a later expectation rests on
// the state left by the earlier ones. The trim cases run through a narrow and a wide version that
// must agree.
TEST(KvMathNumbers, IntegerLists)
{
    int* list = nullptr;
    int count = 0;
    EXPECT_EQ(kvMath_addIntToList(&list, 5, &count), 0);
    EXPECT_EQ(kvMath_addIntToList(&list, 7, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(kvMath_addIntToList(&list, 0, &count), 0x8000);
    EXPECT_EQ(kvMath_addIntToList(&list, -3, &count), 0x8000);
    EXPECT_EQ(kvMath_addIntToList(nullptr, 3, &count), 0x8000);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(kvMath_isIntInList(list, count, 7), 1);
    EXPECT_EQ(kvMath_isIntInList(list, 1, 7), 0);
    EXPECT_EQ(kvMath_isIntInList(list, count, 8), 0);
    EXPECT_EQ(kvMath_isIntInList(nullptr, 3, 7), 0);
    EXPECT_EQ(kvMath_freeIntList(&list), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(kvMath_freeIntList(&list), 0x8000);
    EXPECT_EQ(kvMath_freeIntList(nullptr), 0x8000);
}

TEST(KvMathNumbers, BitMask)
{
    byte mask[2] = {0, 0};
    // Bit n lies in byte n / 8 with the value 1 << (n % 8): bit 9 is in byte 1 as 0x02. Two bytes
    // hold bits 0 to 15, so 16 is refused further down.
    EXPECT_EQ(kvMath_setBitMask(9, mask, 2, KVMATH_BITMASK_Set), 0);
    EXPECT_EQ(mask[0], 0x00);
    EXPECT_EQ(mask[1], 0x02);
    EXPECT_EQ(kvMath_setBitMask(0, mask, 2, KVMATH_BITMASK_Lowest), 9);
    EXPECT_EQ(kvMath_setBitMask(0, mask, 2, KVMATH_BITMASK_Highest), 9);
    EXPECT_EQ(kvMath_setBitMask(9, mask, 2, KVMATH_BITMASK_Test), 0);
    // A clear bit is reported as 0x8000, the same value as a refused call, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(kvMath_setBitMask(8, mask, 2, KVMATH_BITMASK_Test), 0x8000);
    EXPECT_EQ(kvMath_setBitMask(16, mask, 2, KVMATH_BITMASK_Set), 0x8000);
    EXPECT_EQ(kvMath_setBitMask(16, mask, 2, KVMATH_BITMASK_Test), 0x8000);
    // Clears bit 9 again and leaves the mask empty, which the next three checks rely on. The
    // searches answer -1 then, because 0 would mean bit 0.
    EXPECT_EQ(kvMath_setBitMask(9, mask, 2, KVMATH_BITMASK_Toggle), 0);
    EXPECT_EQ(kvMath_setBitMask(0, mask, 2, KVMATH_BITMASK_TestAny), 0x8000);
    EXPECT_EQ(kvMath_setBitMask(0, mask, 2, KVMATH_BITMASK_Lowest), -1);
    EXPECT_EQ(kvMath_setBitMask(0, mask, 2, KVMATH_BITMASK_Highest), -1);
    EXPECT_EQ(kvMath_setBitMask(0, mask, 2, KVMATH_BITMASK_Invert), 0);
    EXPECT_EQ(mask[0], 0xFF);
    // Bit 3 is 0x08, so FF becomes F7.
    EXPECT_EQ(kvMath_setBitMask(3, mask, 2, KVMATH_BITMASK_Clear), 0);
    EXPECT_EQ(mask[0], 0xF7);
    EXPECT_EQ(kvMath_setBitMask(0, mask, 2, KVMATH_BITMASK_ClearAll), 0);
    EXPECT_EQ(kvMath_setBitMask(0, mask, 2, KVMATH_BITMASK_SetAll), 0);
    EXPECT_EQ(mask[1], 0xFF);
    // An unknown operation on a valid bit does nothing and succeeds, but the bit number is still
    // checked against the length.
    EXPECT_EQ(kvMath_setBitMask(15, mask, 2, 99), 0);
    EXPECT_EQ(kvMath_setBitMask(16, mask, 2, 99), 0x8000);
    // The length is signed and must be at least 1.
    EXPECT_EQ(kvMath_setBitMask(0, mask, 0, KVMATH_BITMASK_SetAll), 0x8000);
    EXPECT_EQ(kvMath_setBitMask(0, mask, -1, KVMATH_BITMASK_SetAll), 0x8000);
    EXPECT_EQ(kvMath_setBitMask(0, nullptr, 2, KVMATH_BITMASK_SetAll), 0x8000);
}

TEST(KvMathNumbers, BitFieldsAndAbsoluteCompare)
{
    // 0xB4 is 10110100. Bits 2 to 5, both ends included, are 1101 = 13. A range given backwards
    // yields 0.
    EXPECT_EQ(kvMath_extractBitsFromByte(0xB4, 2, 5), 13);
    EXPECT_EQ(kvMath_extractBitsFromByte(0xB4, 5, 2), 0);
    EXPECT_EQ(kvMath_extractBitsFromLong(0xF0000000u, 28, 31), 15u);
    // The full width is an edge case of its own, since a mask made by shifting a 32-bit 1 by 32
    // places would be undefined.
    EXPECT_EQ(kvMath_extractBitsFromLong(0xFFFFFFFFu, 0, 31), 0xFFFFFFFFu);
    // A difference equal to the tolerance still counts as equal.
    EXPECT_TRUE(kvMath_compareDoubles(1.0, 1.5, 0.5));
    EXPECT_FALSE(kvMath_compareDoubles(1.0, 1.5, 0.25));
}

struct TrimCase
{
    const char* text;
    // Trailing zeros are removed down to this number of decimals, and added up to it where the
    // text has a decimal point.
    int minDecimals;
    const char* expected;
};

class KvMathTrim : public ::testing::TestWithParam<TrimCase>
{};

TEST_P(KvMathTrim, NarrowAndWide)
{
    const TrimCase& c = GetParam();
    // Larger than the texts, because the number is edited in place and may grow: "0.0" with two
    // decimals becomes "0.00".
    char narrow[32];
    std::strcpy(narrow, c.text);
    EXPECT_EQ(kvMath_trimDoubleAsStringA(narrow, c.minDecimals), 0);
    EXPECT_STREQ(narrow, c.expected);
    std::u16string wide(c.text, c.text + std::strlen(c.text));
    // Gives the wide text the same room to grow. The added characters are zero, so the text stays
    // terminated and the loop below stops at its end, not at 32.
    wide.resize(32);
    EXPECT_EQ(kvMath_trimDoubleAsStringW(wide.data(), c.minDecimals), 0);
    std::string back;
    for (const WChar* p = wide.c_str(); *p; ++p)
        back.push_back(static_cast<char>(*p));
    EXPECT_EQ(back, c.expected);
}

// "12" has no decimal point and gets no decimals even when two are asked for, while " 2.50 " loses
// its blanks and is filled up to "2.500". When no decimals remain, the point goes too, as in
// "100.000".
INSTANTIATE_TEST_SUITE_P(Cases, KvMathTrim,
                         ::testing::Values(TrimCase{"100", 0, "100"}, TrimCase{"1.500", 0, "1.5"},
                                           TrimCase{"12", 2, "12"}, TrimCase{" 2.50 ", 3, "2.500"},
                                           TrimCase{"100.000", 0, "100"}, TrimCase{"1.000", 1, "1.0"},
                                           TrimCase{"-0.250", 0, "-0.25"}, TrimCase{"0.0", 2, "0.00"}));

TEST(KvMathNumbers, TrimRefusesNullAndEmptyText)
{
    char empty[4] = "";
    WChar wideEmpty[4] = u"";
    EXPECT_EQ(kvMath_trimDoubleAsStringA(nullptr, 0), 0x8000);
    EXPECT_EQ(kvMath_trimDoubleAsStringA(empty, 0), 0x8000);
    EXPECT_EQ(kvMath_trimDoubleAsStringW(nullptr, 0), 0x8000);
    EXPECT_EQ(kvMath_trimDoubleAsStringW(wideEmpty, 0), 0x8000);
}

TEST(KvMathNumbers, CompareAsMasterRoundsToWholeUors)
{
    WChar text[64] = u"untouched";
    // 10 and 10.4 differ by 0.4 > T = 0.104, but both round to 10.
    EXPECT_EQ(kvMath_compareDoublesAsMasterW(10, 10.4, 1, text, nullptr, 1), 1);
    EXPECT_EQ(std::u16string(text), u"untouched");
    // The third argument is a percentage of the larger value: 10% of 12 is 1.2, less than the
    // difference of 2. The text reports 2 / 12 as 17%.
    EXPECT_EQ(kvMath_compareDoublesAsMasterW(10, 12, 10, text, nullptr, 1), 0);
    EXPECT_EQ(std::u16string(text), u"17%");
    // At 100 units to the master unit the values become 1000 and 1030, so rounding no longer makes
    // them equal. 0.3 / 10.3 is 2.913%.
    EXPECT_EQ(kvMath_compareDoublesAsMasterW(10, 10.3, 1, text, u"m", 100), 0);
    EXPECT_EQ(std::u16string(text), u"2.913%");
    // 0.2 rounds to 0 whole units. The text then gives the other value with the label in place of
    // a percentage, and in either order of the arguments without a minus sign. A null label
    // becomes "MU".
    EXPECT_EQ(kvMath_compareDoublesAsMasterW(0.2, 5, 1, text, u"m", 1), 0);
    EXPECT_EQ(std::u16string(text), u" 5.000m");
    EXPECT_EQ(kvMath_compareDoublesAsMasterW(5, 0.2, 1, text, nullptr, 1), 0);
    EXPECT_EQ(std::u16string(text), u" 5.000MU");
    // 0.06 times 10 is 0.6 and rounds to 1, not 0, so this is not the case above. The text shows
    // the second value minus the first, about -9.9, as -10.
    EXPECT_EQ(kvMath_compareDoublesAsMasterW(10, 0.06, 1, text, u"ft", 10), 0);
    EXPECT_EQ(std::u16string(text), u"-10ft");
    // With a tolerance of 0 a single unit is a difference. As a percentage it would vanish, and
    // the text counts units instead.
    EXPECT_EQ(kvMath_compareDoublesAsMasterW(100000001, 100000000, 0, text, nullptr, 1), 0);
    EXPECT_EQ(std::u16string(text), u"-1.000PU");
    EXPECT_EQ(kvMath_compareDoublesAsMasterW(10, 12, 10, nullptr, nullptr, 1), 0);
}

TEST(KvMathNumbers, CompareAsMasterNarrow)
{
    char text[128] = "untouched";
    // 10% of 10.5 is 1.05, more than the difference of 0.5. The text is written for unequal values
    // and stays as it was here.
    EXPECT_EQ(kvMath_compareDoublesAsMasterA(10, 10.5, 10, text, "mm", 1), 1);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(kvMath_compareDoublesAsMasterA(0, 3, 1, text, "mm", 1), 0);
    EXPECT_STREQ(text, " 3.000mm");
    std::string longLabel(100, 'L');
    EXPECT_EQ(kvMath_compareDoublesAsMasterA(0, 3, 1, text, longLabel.c_str(), 1), 0);
    // The label is cut to 63 characters, so a long one cannot fill the buffer.
    EXPECT_EQ(std::string(text), " 3.000" + std::string(63, 'L'));
}

TEST(KvMathNumbers, SortPoints)
{
    // Names the points by their x values, one digit each, so an order reads as a short string.
    auto xs = [](const DPoint3d* p, int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += std::to_string(static_cast<int>(p[k].x));
        return s;
    };
    DPoint3d points[3] = {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(kvMath_sortPoints(points, 3, KVMATH_SORT_XAscending), 0);
    EXPECT_EQ(xs(points, 3), "123");
    EXPECT_EQ(kvMath_sortPoints(points, 3, KVMATH_SORT_XDescending), 0);
    EXPECT_EQ(xs(points, 3), "321");
    DPoint3d unchanged[3] = {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // A sort key that names no order succeeds and leaves the points alone.
    EXPECT_EQ(kvMath_sortPoints(unchanged, 3, 64), 0);
    EXPECT_EQ(xs(unchanged, 3), "312");
    // Equal keys keep their order; y and z sorts move whole points.
    DPoint3d byY[4] = {{1, 5, 0}, {2, 3, 9}, {3, 5, 0}, {4, 1, 0}};
    EXPECT_EQ(kvMath_sortPoints(byY, 4, KVMATH_SORT_YDescending), 0);
    EXPECT_EQ(xs(byY, 4), "1324");
    EXPECT_EQ(kvMath_sortPoints(byY, 4, KVMATH_SORT_YAscending), 0);
    EXPECT_EQ(xs(byY, 4), "4213");
    EXPECT_EQ(kvMath_sortPoints(byY, 4, KVMATH_SORT_ZDescending), 0);
    EXPECT_EQ(xs(byY, 4), "2413");
    // The point with x = 2 still has its y of 3 after the z sort, so the coordinates travelled
    // together.
    EXPECT_DOUBLE_EQ(byY[0].y, 3);
    EXPECT_EQ(kvMath_sortPoints(byY, 4, KVMATH_SORT_ZAscending), 0);
    EXPECT_EQ(xs(byY, 4), "4132");
    EXPECT_EQ(kvMath_sortPoints(nullptr, 4, 1), 0);
}

}  // namespace
