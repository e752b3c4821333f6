/*
 * Checks the helpers that fold an angle into one turn, split and join 64-bit values, lift 2D
 * points to 3D and sort doubles. The tests share no state: a function gets local data, and the
 * test looks first at the returned status and then at what was written through the pointer. Status
 * 0 means done; 0x8000 answers a null pointer or, in the sort, a count of zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tlMath.h"
#include "tlMathConvert.h"
#include "tlMathSort.h"

TEST(tlMathConvert_normaliseAngleDeg, BringsTheAngleIntoMinus360To360)
{
    // The result keeps the sign of the input, and whole turns stop at the limit instead of at
    // zero: 725 - 2 * 360 = 5, but 720 gives 360 and -720 gives -360.
    struct Case
    {
        double in, out;
    } cases[] = {
        {725, 5},      {-400, -40},     {360, 360}, {-360, -360}, {720, 360},       {-720, -360},
        {1080.5, 0.5}, {-1080.5, -0.5}, {10, 10},   {0, 0},       {-359.5, -359.5},
    };
    for (const auto& c : cases) {
        double angle = c.in;
        EXPECT_EQ(tlMathConvert_normaliseAngleDeg(&angle), 0) << c.in;
        EXPECT_DOUBLE_EQ(angle, c.out) << c.in;
    }
    double huge = 1e20;  // one turn at a time would never end
    EXPECT_EQ(tlMathConvert_normaliseAngleDeg(&huge), 0);
    // Neighbouring doubles near 1e20 lie 16384 apart, far more than a turn, so just the range is
    // checked and not an exact angle.
    EXPECT_GT(huge, 0.0);
    EXPECT_LE(huge, 360.0);
    double infinite = std::numeric_limits<double>::infinity();
    EXPECT_EQ(tlMathConvert_normaliseAngleDeg(&infinite), 0);
    EXPECT_TRUE(std::isinf(infinite));
    EXPECT_EQ(tlMathConvert_normaliseAngleDeg(nullptr), 0x8000);
}

TEST(tlMath_convert32BitTo64Bit, FirstWordIsTheLowHalfBothWays)
{
    const UInt32 words[2] = {0x89ABCDEFu, 0x01234567u};
    UInt64 value = 0;
    EXPECT_EQ(tlMath_convert32BitTo64Bit(&value, words), 0);
    EXPECT_EQ(value, 0x0123456789ABCDEFull);
    UInt32 back[2] = {0, 0};
    EXPECT_EQ(tlMath_convert64BitTo32Bit(back, value), 0);
    EXPECT_EQ(back[0], 0x89ABCDEFu);
    EXPECT_EQ(back[1], 0x01234567u);
    EXPECT_EQ(tlMath_convert32BitTo64Bit(nullptr, words), 0x8000);
    EXPECT_EQ(tlMath_convert32BitTo64Bit(&value, nullptr), 0x8000);
    EXPECT_EQ(tlMath_convert64BitTo32Bit(nullptr, 1), 0x8000);
}

TEST(tlMath_convertDPoint2dTo3d, CopiesXAndYWithZZero)
{
    const DPoint2d in[2] = {{1.5, -2}, {3, 4}};
    // The nines show that z is really written: a forgotten z would read 9, not 0.
    DPoint3d out[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    EXPECT_EQ(tlMath_convertDPoint2dTo3d(out, in, 2), 0);
    EXPECT_EQ(out[0].x, 1.5);
    EXPECT_EQ(out[0].y, -2);
    EXPECT_EQ(out[0].z, 0);
    EXPECT_EQ(out[1].x, 3);
    EXPECT_EQ(out[1].z, 0);
    EXPECT_EQ(out[2].z, 9);  // beyond the count: untouched
    EXPECT_EQ(tlMath_convertDPoint2dTo3d(nullptr, in, 2), 0x8000);
    EXPECT_EQ(tlMath_convertDPoint2dTo3d(out, nullptr, 2), 0x8000);
}

TEST(tlMathSort_libQuickSortDoubles, AscendingOrDescending)
{
    const std::vector<double> start = {3, -1, 2.5, 3, 0, 10};
    std::vector<double> v = start;
    EXPECT_EQ(tlMathSort_libQuickSortDoubles(v.data(), int(v.size()), false), 0);
    EXPECT_EQ(v, (std::vector<double>{-1, 0, 2.5, 3, 3, 10}));
    v = start;
    EXPECT_EQ(tlMathSort_libQuickSortDoubles(v.data(), int(v.size()), true), 0);
    EXPECT_EQ(v, (std::vector<double>{10, 3, 3, 2.5, 0, -1}));

    // NaN compares false with any number, so a plain less-than gives no valid order; ascending
    // must still put it last.
    double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> withNan = {2, nan, 1};
    EXPECT_EQ(tlMathSort_libQuickSortDoubles(withNan.data(), 3, false), 0);
    EXPECT_EQ(withNan[0], 1);
    EXPECT_EQ(withNan[1], 2);
    EXPECT_TRUE(std::isnan(withNan[2]));

    double one = 7;
    EXPECT_EQ(tlMathSort_libQuickSortDoubles(&one, 1, false), 0);
    EXPECT_EQ(tlMathSort_libQuickSortDoubles(&one, 0, false), 0x8000);
    EXPECT_EQ(tlMathSort_libQuickSortDoubles(nullptr, 3, false), 0x8000);
}
