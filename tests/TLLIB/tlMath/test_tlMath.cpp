/*
 * Checks numeric helpers against fixed results: comparisons with a tolerance, number formatting,
 * bit masks and bit fields, an int list, an angle and a sort of points. Most tests run a table of
 * cases through one function and print the value of a case that fails. The comparison and
 * formatting tests use a fixture that resets the active model and the locale, because both are
 * shared by the whole program and some tests change them. Text results are turned into UTF-8 by
 * utf8() before they are compared, so that a failure can be read.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlMath.h"
#include "tlMathSort.h"

namespace {

using testSupport::utf8;

// The active model is the default one: 1000 UORs per master unit "m".
struct MetreModel : ::testing::Test
{
    // Starts from the default model, so the expected texts can rely on 1 m being 1000 UORs.
    void SetUp() override { dgnhost_resetActiveModel(); }
    // Undoes what a test may have changed, the model's units or the German locale, also when the
    // test ended early on a failed ASSERT.
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        std::setlocale(LC_ALL, "C");
    }
};

}  // namespace

TEST(tlMath_compareDoubles, DifferenceEqualToToleranceIsEqual)
{
    // The difference is exactly the tolerance and still counts as equal, so the limit is included.
    // A tolerance of 0 then accepts identical values.
    EXPECT_TRUE(tlMath_compareDoubles(1.0, 1.5, 0.5));
    EXPECT_FALSE(tlMath_compareDoubles(1.0, 1.5, 0.25));
    EXPECT_TRUE(tlMath_compareDoubles(-2.0, -2.0, 0.0));
}

TEST_F(MetreModel, CompareAsMasterWritesTheDifferenceText)
{
    // The percentage is taken of b: from 10 to 12 it is 2 / 12 = 16.7, and from 12 to 1 it is 11 /
    // 1 = 1100, which is over 1000 and so written as a length. That length is b - a and keeps its
    // sign. The text "untouched" stands for cases that count as equal and write nothing.
    struct Case
    {
        double a, b, percent;
        bool equal;
        const char16_t* text;
    } cases[] = {
        {10.0, 12.0, 10.0, false, u"17%"},  // 16.7 with "%2.0f%%"
        {10.0, 10.5, 10.0, true, u"untouched"},
        {10.0, 10.2, 1.0, false, u"1.961%"},            // "%5.3f%%" at or below 5 percent
        {10000.0, 10000.001, 0.0, false, u" 1.000PU"},  // below 0.001 percent: positional units
        {12.0, 1.0, 10.0, false, u"-11m"},              // above 1000 percent: master units with the label
        {0.0, 2.5, 10.0, false, u" 2.500m"},            // a rounds to 0: b with the label
        {2.5, 0.0, 10.0, false, u" 2.500m"},            // b rounds to 0: a with the label
        {-10.0, 10.0, 0.0, true, u"untouched"},         // magnitudes are compared
    };
    for (const auto& c : cases) {
        // The buffer is filled before the call, so a case that must not write is told apart from
        // one that writes an empty text. The remaining zeros end the string.
        std::u16string text(64, u'\0');
        text.replace(0, 9, u"untouched");
        EXPECT_EQ(tlMath_compareDoublesAsMaster(c.a, c.b, c.percent, text.data()), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(utf8(text.c_str()), utf8(c.text)) << c.a << " " << c.b;
        // The text is optional; without it the verdict has to be the same.
        EXPECT_EQ(tlMath_compareDoublesAsMaster(c.a, c.b, c.percent, nullptr), c.equal);
    }
}

TEST_F(MetreModel, CompareAsMasterKeepsLargeDistancesApart)
{
    // 10 000 UORs per mm: 500 m is 5e9 UORs, beyond 32 bits.
    ASSERT_EQ(dgnhost_setActiveModelUnits(10000.0, 1000.0, u"m", u"mm"), SUCCESS);
    TChar text[64] = u"";
    // 5e9 and 6e9 UORs both lie above 2^32, about 4.29e9, so cutting them to 32 bits would spoil
    // the comparison. The text is 100 / 600, that is 16.7 percent, rounded.
    EXPECT_FALSE(tlMath_compareDoublesAsMaster(500.0, 600.0, 1.0, text));
    EXPECT_EQ(std::u16string(text), u"17%");
}

TEST_F(MetreModel, CompareWithinUorTexts)
{
    DgnModelRefP model = mdlModelRef_getActive();
    struct Case
    {
        // The tolerance is in UORs in all cases, while inUors tells whether a and b are UORs or
        // master units. For 1.0 and 1.002 m the difference is 0.002 * 1000 = 2 UORs, above the
        // tolerance of 1; for 1.0005 it is 0.5 and passes. Differences of a few UORs are written
        // as a count, with the singular for exactly 1 and three decimals below 1, and larger ones
        // in master units.
        double a, b, tolerance;
        bool inUors;
        bool equal;
        const char16_t* text;
    } cases[] = {
        {100.0, 100.4, 0.5, true, true, u"untouched"},
        {100.0, 100.4, 0.1, true, false, u"0.400 UORs"},
        {100.0, 101.0, 0.5, true, false, u"1 UOR"},
        {100.0, 103.0, 0.5, true, false, u"3 UORs"},
        {1000.0, 3000.0, 0.5, true, false, u" 2.000m"},  // UOR values shown in master units
        {0.0, 2500.0, 0.5, true, false, u" 2.500m"},
        {1.0, 1.002, 1.0, false, false, u"2 UORs"},  // master units: 2 UORs apart
        {1.0, 1.0005, 1.0, false, true, u"untouched"},
        {1.0, 1.5, 1.0, false, false, u" 0.500m"},
        {3.0, 0.0, 1.0, false, false, u" 3.000m"},
    };
    for (const auto& c : cases) {
        std::u16string text(64, u'\0');
        text.replace(0, 9, u"untouched");
        EXPECT_EQ(tlMath_compareDoublesWithinUOR(c.a, c.b, model, c.tolerance, text.data(), c.inUors), c.equal)
            << c.a << " " << c.b;
        EXPECT_EQ(utf8(text.c_str()), utf8(c.text)) << c.a << " " << c.b;
    }
}

TEST_F(MetreModel, CompareWithinUorUsesTheGivenModelAndMuWithoutUnits)
{
    MSModelInfo feet;
    // 100 * 12 = 1200 UORs make one foot, so values 1 foot apart are well beyond the tolerance of
    // 1 UOR. The active model is in metres, so the "ft" in the text can come only from the model
    // passed in.
    feet.uorPerSub = 100.0;
    feet.subPerMaster = 12.0;
    // The count of 3 takes in the terminator after the two letters.
    std::char_traits<char16_t>::copy(feet.masterLabel, u"ft", 3);
    DgnModelRefP model = dgnhost_createModel(&feet);
    TChar text[64] = u"";
    EXPECT_FALSE(tlMath_compareDoublesWithinUOR(1.0, 2.0, model, 1.0, text, false));
    EXPECT_EQ(std::u16string(text), u" 1.000ft");
    dgnhost_freeModel(model);

    // A model made without unit information: the label falls back to "MU" and 5 UORs read as
    // 5.000, one unit for each UOR.
    DgnModelRefP bare = dgnhost_createModel(nullptr);
    EXPECT_FALSE(tlMath_compareDoublesWithinUOR(0.0, 5.0, bare, 1.0, text, true));
    EXPECT_EQ(std::u16string(text), u" 5.000MU");
    dgnhost_freeModel(bare);
}

TEST_F(MetreModel, TrimDoubleKeepsMinimumDecimals)
{
    // Zeros at the end are cut until minDecimals are left, and missing ones are added, so "12"
    // with 2 becomes "12.00". With 0 the separator stays, as in "12.", and a negative minimum acts
    // like 0. Blanks around the number are removed.
    struct Case
    {
        const char16_t* in;
        int minDecimals;
        const char16_t* out;
    } cases[] = {
        {u"12", 2, u"12.00"},     {u"12.500", 2, u"12.50"},    {u"12.000", 0, u"12."}, {u"  3.100  ", 0, u"3.1"},
        {u"-0.5000", 1, u"-0.5"}, {u"1.0e+10", 0, u"1.0e+10"},  // an exponent keeps its digits
        {u"7", -3, u"7."},
    };
    for (const auto& c : cases) {
        TChar text[32];
        // The functions edit the text in place, so the literal is copied to an array first, with
        // its terminator and with room for added zeros.
        std::char_traits<char16_t>::copy(text, c.in, std::char_traits<char16_t>::length(c.in) + 1);
        EXPECT_EQ(tlMath_trimDoubleAsTString(text, c.minDecimals), 0);
        EXPECT_EQ(utf8(text), utf8(c.out)) << utf8(c.in);

        // The same case goes through the char version, which has to give the same result.
        char a[32];
        std::string in = utf8(c.in);
        std::copy(in.c_str(), in.c_str() + in.size() + 1, a);
        EXPECT_EQ(tlMath_trimDoubleAsAString(a, c.minDecimals), 0);
        EXPECT_EQ(std::string(a), utf8(c.out));
    }
    EXPECT_EQ(tlMath_trimDoubleAsTString(nullptr, 2), 0x8000);
    EXPECT_EQ(tlMath_trimDoubleAsAString(nullptr, 2), 0x8000);
}

TEST_F(MetreModel, TrimAndFormatUseTheLocaleSeparator)
{
    // Needs this locale to be installed on the machine; without it setlocale returns null and the
    // test stops here with a failure.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    TChar text[32] = u"12,500";
    tlMath_trimDoubleAsTString(text, 0);
    EXPECT_EQ(std::u16string(text), u"12,5");
    char a[32] = "4";
    tlMath_trimDoubleAsAString(a, 1);
    EXPECT_STREQ(a, "4,0");
    // Formatting with no minimum drops the separator too and gives "2", where trimming alone would
    // leave it at the end.
    tlMath_formatDoubleAsString(text, 2.0, 0, 3);
    EXPECT_EQ(std::u16string(text), u"2");
    tlMath_formatDoubleAsString(text, 2.25, 1, 3);
    EXPECT_EQ(std::u16string(text), u"2,25");
}

TEST_F(MetreModel, FormatDoubleAsString)
{
    // Zero or more decimals is the most that is written, but minDecimals wins if it is larger: 2.0
    // with 2 and 0 gives "2.00". A negative value counts significant figures instead, so 0.012345
    // with -3 gives "0.0123".
    struct Case
    {
        double value;
        int minDecimals, decimals;
        const char16_t* out;
    } cases[] = {
        {2.5, 1, 3, u"2.5"},          {2.0, 0, 3, u"2"},          {2.0, 2, 0, u"2.00"},
        {-0.126, 0, 2, u"-0.13"},     {1234.6, 0, -3, u"1235"},  // significant figures: one more above 1
        {0.012345, 0, -3, u"0.0123"}, {12.3456, 0, -3, u"12.35"},
    };
    for (const auto& c : cases) {
        TChar text[64];
        EXPECT_EQ(tlMath_formatDoubleAsString(text, c.value, c.minDecimals, c.decimals), 0);
        EXPECT_EQ(utf8(text), utf8(c.out)) << c.value;
    }
    // A null buffer returns 0 here, while the trimming and significant figure functions answer
    // 0x8000.
    EXPECT_EQ(tlMath_formatDoubleAsString(nullptr, 1.0, 0, 2), 0);
}

TEST(tlMath_formatDoubleToSigFigsAsString, DecimalsFollowTheMagnitude)
{
    // From 1 upwards the decimals are the figures less the integer digits plus one. For 12.3456
    // with 3 that is 3 - 2 + 1 = 2, giving "12.35", and for 1234.6 it is 3 - 4 + 1 = 0. For
    // 123456.0 it would be -2, and one decimal is written instead. The sign of the value has no
    // part in the count.
    struct Case
    {
        double value;
        int figures;
        const char16_t* out;
    } cases[] = {
        {1234.6, 3, u"1235"},       {12.3456, 3, u"12.35"},
        {0.012345, 3, u"0.0123"},   {0.012345, -3, u"0.0123"},  // the absolute value of the figures counts
        {123456.0, 3, u"123456.0"},                             // more digits than figures: one decimal
        {0.0, 3, u"0.000"},                                     // zero: written like a value from 1 to 10
        {-12.3456, 2, u"-12.3"},
    };
    for (const auto& c : cases) {
        TChar text[64];
        EXPECT_EQ(tlMath_formatDoubleToSigFigsAsString(text, c.value, c.figures), 0);
        EXPECT_EQ(utf8(text), utf8(c.out)) << c.value;
    }
    EXPECT_EQ(tlMath_formatDoubleToSigFigsAsString(nullptr, 1.0, 3), 0x8000);
}

TEST(tlMath_roundToDecimalPlaces, RoundsHalfUpToTheDecimals)
{
    EXPECT_DOUBLE_EQ(tlMath_roundToDecimalPlaces(1.23456, 2), 1.23);
    EXPECT_DOUBLE_EQ(tlMath_roundToDecimalPlaces(1.235, 2), 1.24);
    EXPECT_DOUBLE_EQ(tlMath_roundToDecimalPlaces(2.5, 0), 3.0);
    // A half goes towards the larger number, not away from zero, so -2.5 becomes -2.0 while 2.5
    // becomes 3.0.
    EXPECT_DOUBLE_EQ(tlMath_roundToDecimalPlaces(-2.5, 0), -2.0);
    // Negative places round to the left of the point, here to hundreds.
    EXPECT_DOUBLE_EQ(tlMath_roundToDecimalPlaces(1234.0, -2), 1200.0);
}

TEST(tlMath_matchIntByOperator, EveryOperator)
{
    EXPECT_TRUE(tlMath_matchIntByOperator(3, TLMATH_LOGIC_LessThanOrEqual, 3));
    EXPECT_FALSE(tlMath_matchIntByOperator(3, TLMATH_LOGIC_LessThan, 3));
    // The value stands left of the operator and the reference right of it, so this reads 2 < 3.
    EXPECT_TRUE(tlMath_matchIntByOperator(2, TLMATH_LOGIC_LessThan, 3));
    EXPECT_TRUE(tlMath_matchIntByOperator(3, TLMATH_LOGIC_Equal, 3));
    EXPECT_FALSE(tlMath_matchIntByOperator(3, TLMATH_LOGIC_GreaterThan, 3));
    EXPECT_TRUE(tlMath_matchIntByOperator(3, TLMATH_LOGIC_GreaterThanOrEqual, 3));
    EXPECT_TRUE(tlMath_matchIntByOperator(4, TLMATH_LOGIC_GreaterThan, 3));
    // Values outside the enum match nothing, even though both numbers are equal.
    EXPECT_FALSE(tlMath_matchIntByOperator(3, static_cast<TLMATH_LOGIC_Operator>(7), 3));
    EXPECT_FALSE(tlMath_matchIntByOperator(3, static_cast<TLMATH_LOGIC_Operator>(-1), 3));
}

TEST(tlMath_intList, AddFindAndFree)
{
    // The list begins as a null pointer and is allocated by the first add. The caller keeps
    // pointer and count together and passes both to the free call at the end.
    int* list = nullptr;
    int count = 0;
    EXPECT_EQ(tlMath_addIntToList(&list, 5, &count), 0);
    EXPECT_EQ(tlMath_addIntToList(&list, 9, &count), 0);
    // Only numbers above 0 are accepted; 0 and negative ones leave the list and its count as they
    // are.
    EXPECT_EQ(tlMath_addIntToList(&list, 0, &count), 0x8000);
    EXPECT_EQ(tlMath_addIntToList(&list, -4, &count), 0x8000);
    EXPECT_EQ(tlMath_addIntToList(nullptr, 3, &count), 0x8000);
    EXPECT_EQ(tlMath_addIntToList(&list, 3, nullptr), 0x8000);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], 5);
    EXPECT_EQ(list[1], 9);
    EXPECT_TRUE(tlMath_isIntInList(list, count, 9));
    EXPECT_FALSE(tlMath_isIntInList(list, 1, 9));  // only the first count entries
    EXPECT_FALSE(tlMath_isIntInList(nullptr, 2, 5));
    EXPECT_EQ(tlMath_freeIntList(&list, &count), 0);
    EXPECT_EQ(list, nullptr);
    // The first free set the pointer to null, so a second one has nothing to release and fails.
    EXPECT_EQ(tlMath_freeIntList(&list, &count), 0x8000);
}

TEST(tlMath_setBitMask, OperationsOnATwoByteMask)
{
    byte mask[2] = {0, 0};
    // On an empty mask the test operation fails with 0x8000, while the lowest and highest searches
    // return -1, as 0 would mean bit 0.
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_TestAny), 0x8000);
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_Lowest), -1);
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_Highest), -1);

    // Bit 9 is in byte 9 / 8 = 1 at place 9 % 8 = 1, which is 0x02. Bits count from the lowest one
    // of the first byte.
    EXPECT_EQ(tlMath_setBitMask(9, mask, 2, TLMATH_BITMASK_Set), 0);
    EXPECT_EQ(mask[0], 0x00);
    EXPECT_EQ(mask[1], 0x02);
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_Lowest), 9);
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_Highest), 9);
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_TestAny), 0);
    EXPECT_EQ(tlMath_setBitMask(9, mask, 2, TLMATH_BITMASK_Test), 0);
    EXPECT_EQ(tlMath_setBitMask(8, mask, 2, TLMATH_BITMASK_Test), 0x8000);
    // Two bytes hold bits 0 to 15, so 16 is out of range and is refused by the operations that
    // take a bit; the mask must stay unchanged.
    EXPECT_EQ(tlMath_setBitMask(16, mask, 2, TLMATH_BITMASK_Test), 0x8000);

    EXPECT_EQ(tlMath_setBitMask(16, mask, 2, TLMATH_BITMASK_Set), 0x8000);
    EXPECT_EQ(tlMath_setBitMask(16, mask, 2, TLMATH_BITMASK_Clear), 0x8000);
    EXPECT_EQ(tlMath_setBitMask(16, mask, 2, TLMATH_BITMASK_Toggle), 0x8000);
    EXPECT_EQ(mask[1], 0x02);

    EXPECT_EQ(tlMath_setBitMask(2, mask, 2, TLMATH_BITMASK_Toggle), 0);
    EXPECT_EQ(mask[0], 0x04);
    // Toggling the same bit again brings the byte back to 0.
    EXPECT_EQ(tlMath_setBitMask(2, mask, 2, TLMATH_BITMASK_Toggle), 0);
    EXPECT_EQ(mask[0], 0x00);
    EXPECT_EQ(tlMath_setBitMask(15, mask, 2, TLMATH_BITMASK_Set), 0);
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_Highest), 15);
    // Bits 9 and 15 gave 0x82 in the second byte; without bit 9 it is 0x80.
    EXPECT_EQ(tlMath_setBitMask(9, mask, 2, TLMATH_BITMASK_Clear), 0);
    EXPECT_EQ(mask[1], 0x80);

    // Every bit of 00 80 is turned over, which gives FF 7F.
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_Invert), 0);
    EXPECT_EQ(mask[0], 0xFF);
    EXPECT_EQ(mask[1], 0x7F);
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_ClearAll), 0);
    // An OR of 0 proves that both bytes are 0, and the AND of 0xFF further down proves that both
    // are full.
    EXPECT_EQ(mask[0] | mask[1], 0);
    EXPECT_EQ(tlMath_setBitMask(0, mask, 2, TLMATH_BITMASK_SetAll), 0);
    EXPECT_EQ(mask[0] & mask[1], 0xFF);

    // Another operation does nothing and only checks the bit.
    EXPECT_EQ(tlMath_setBitMask(15, mask, 2, 42), 0);
    EXPECT_EQ(tlMath_setBitMask(16, mask, 2, 42), 0x8000);
    // No mask: every operation fails.
    EXPECT_EQ(tlMath_setBitMask(0, nullptr, 2, TLMATH_BITMASK_SetAll), 0x8000);
    // With a size of 0 even the lowest search answers 0x8000 and not the -1 of an empty mask.
    EXPECT_EQ(tlMath_setBitMask(0, mask, 0, TLMATH_BITMASK_Lowest), 0x8000);
    EXPECT_EQ(mask[0] & mask[1], 0xFF);
}

TEST(tlMath_extractBits, FieldsShiftedDown)
{
    // Both ends belong to the range. Bits 2 to 5 of 1011 0100 are 1101, which is 13 once shifted
    // down.
    EXPECT_EQ(tlMath_extractBitsFromByte(0xB4, 2, 5), 13);  // 1011 0100
    EXPECT_EQ(tlMath_extractBitsFromByte(0xB4, 0, 7), 0xB4);
    EXPECT_EQ(tlMath_extractBitsFromByte(0xB4, 7, 7), 1);
    EXPECT_EQ(tlMath_extractBitsFromByte(0xB4, 5, 2), 0);  // reversed range
    EXPECT_EQ(tlMath_extractBitsFromLong(0xDEADBEEFu, 16, 31), 0xDEADu);
    // The full width is worth its own case, since a mask built by shifting a 32-bit value by 32 is
    // undefined in C++. An end bit of 32 is out of range and gives 0.
    EXPECT_EQ(tlMath_extractBitsFromLong(0xDEADBEEFu, 0, 31), 0xDEADBEEFu);
    EXPECT_EQ(tlMath_extractBitsFromLong(0xDEADBEEFu, 4, 7), 0xEu);
    EXPECT_EQ(tlMath_extractBitsFromLong(0xDEADBEEFu, 0, 32), 0u);
}

TEST(tlMath_angleBetweenThreePoints, TurnsAndStraightPaths)
{
    // The angle is the change of direction at the middle point, not the angle enclosed there:
    // going straight on is 0, a left turn from o over x to xy is a quarter circle and going back
    // is pi.
    DPoint3d o{0, 0, 0}, x{1, 0, 0}, xy{1, 1, 0}, x2{2, 0, 0}, back{0.5, 0, 0};
    EXPECT_DOUBLE_EQ(tlMath_angleBetweenThreePoints(&o, &x, &xy), M_PI / 2);
    EXPECT_DOUBLE_EQ(tlMath_angleBetweenThreePoints(&o, &x, &x2), 0.0);
    EXPECT_DOUBLE_EQ(tlMath_angleBetweenThreePoints(&o, &x, &back), M_PI);
    // When the middle point coincides with a neighbour there is no direction to compare, and the
    // result is 0.
    EXPECT_EQ(tlMath_angleBetweenThreePoints(&o, &o, &x), 0.0);
    EXPECT_EQ(tlMath_angleBetweenThreePoints(&o, &x, &x), 0.0);
    // Rounding can push the cosine of such points just above 1, for which acos gives NaN.
    DPoint3d a{0.1, 0.1, 0.1}, b{0.2, 0.2, 0.2}, c{0.7, 0.7, 0.7};  // collinear, rounding
    EXPECT_FALSE(std::isnan(tlMath_angleBetweenThreePoints(&a, &b, &c)));
}

TEST(tlMath_convert64BitToStringA, EveryDigitOfA64BitValue)
{
    struct Case
    {
        // The smallest value is a case of its own, because its positive counterpart doesn't fit
        // into 64 bits and the sign can't simply be turned over.
        int64_t value;
        const char16_t* text;
    } cases[] = {
        {0, u"0"},
        {-42, u"-42"},
        {9007199254740993LL, u"9007199254740993"},  // 2^53 + 1: beyond a double
        {INT64_MAX, u"9223372036854775807"},
        {INT64_MIN, u"-9223372036854775808"},
    };
    for (const auto& c : cases) {
        // The longest text has 20 characters with the minus sign, so 24 leave room for the
        // terminator.
        TChar text[24];
        EXPECT_EQ(tlMath_convert64BitToStringA(text, c.value), 0);
        EXPECT_EQ(utf8(text), utf8(c.text));
    }
    EXPECT_EQ(tlMath_convert64BitToStringA(nullptr, 1), 0);
}

TEST(tlMathSort_bubbleSortDPoint3d, SortsByOneCoordinateStably)
{
    // x and y hold repeated values to show what happens to equal points. The z values are all
    // different and serve as names for the points.
    const DPoint3d start[4] = {{2, 1, 9}, {1, 3, 8}, {2, 2, 7}, {0, 3, 6}};
    // Sorts a fresh copy for each order, so no result depends on the one before it.
    auto sorted = [&](UInt32 order) {
        std::vector<DPoint3d> p(start, start + 4);
        EXPECT_EQ(tlMathSort_bubbleSortDPoint3d(p.data(), 4, order), 0);
        std::string zs;
        for (const auto& q : p)
            zs += std::to_string(static_cast<int>(q.z));
        return zs;  // each point named by its z
    };
    EXPECT_EQ(sorted(TLMATHSORT_XAscending), "6897");  // equal x keep their order
    // The two points with x = 2 stay as 9 before 7 in both directions, so descending isn't simply
    // the ascending result reversed.
    EXPECT_EQ(sorted(TLMATHSORT_XDescending), "9786");
    EXPECT_EQ(sorted(TLMATHSORT_YAscending), "9786");
    EXPECT_EQ(sorted(TLMATHSORT_YDescending), "8679");
    EXPECT_EQ(sorted(TLMATHSORT_ZAscending), "6789");
    EXPECT_EQ(sorted(TLMATHSORT_ZDescending), "9876");
    EXPECT_EQ(sorted(3), "9876");  // not an order: unchanged
    // A null array counts as nothing to sort and returns 0, even with a count of 4.
    EXPECT_EQ(tlMathSort_bubbleSortDPoint3d(nullptr, 4, 1), 0);
}
