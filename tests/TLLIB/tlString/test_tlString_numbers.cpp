// Version numbers, numeric range lists as bit masks, numbers with thousands
// separators and distances in the active model's working units.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "msModel.h"
#include "msModelDriver.h"
#include "tlString.h"

namespace {

// Checks text and number helpers by exact result. Version splitting, bit masks and digit grouping
// run as plain tests, while the distance tests share a fixture that resets the active model before
// and after each one, so a test may change its units or precision or take the model away. Calls
// with a status give 0 or kError; the others are judged by what they leave in the buffer or
// variable. Values left over from an earlier call often serve as markers that show whether the
// next call wrote.
constexpr int kError = 0x8000;

// Makes EXPECT_EQ compare characters instead of addresses. The text must be non-null and
// zero-terminated.
std::u16string str(const TChar* t) { return std::u16string(t); }

// The active model: 1,000 UORs per master unit ("m"), 1 UOR per sub-unit
// ("mm") by default; each test starts from those units.
class tlStringUnits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts, such as "1.50", need the full stop as decimal point, which the "C"
        // locale gives.
        std::setlocale(LC_ALL, "C");
        dgnhost_resetActiveModel();
    }
    // The active model outlives a test, and one test leaves it null, so it is reset here as well
    // for whatever runs next.
    void TearDown() override { dgnhost_resetActiveModel(); }
    int precision()
    {
        int p = 0;
        mdlModelRef_getLinearPrecision(mdlModelRef_getActive(), &p);
        return p;
    }
};

}  // namespace

TEST(tlStringVersion, SplitsUpToThreeNumbers)
{
    int major = -1, minor = -1, release = -1;
    EXPECT_EQ(tlString_splitVersionNumber(u"8.11.77", u".", &major, &minor, &release), 0);
    EXPECT_EQ(major, 8);
    EXPECT_EQ(minor, 11);
    EXPECT_EQ(release, 77);

    // Blanks around the numbers are accepted. release still holds 77 from the call before, so the
    // 0 below proves that a missing part is written.
    EXPECT_EQ(tlString_splitVersionNumber(u" 10 . 2 ", u".", &major, &minor, &release), 0);
    EXPECT_EQ(major, 10);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(release, 0);  // missing part

    // The separators are a set of single characters: "-" ends 2024 and "_" ends 05. The null minor
    // is skipped but its part is still used up, so 3 lands in release.
    EXPECT_EQ(tlString_splitVersionNumber(u"2024-05_3", u"-_", &major, nullptr, &release), 0);
    EXPECT_EQ(major, 2024);
    EXPECT_EQ(release, 3);

    EXPECT_EQ(tlString_splitVersionNumber(u"1.2.3.4", u".", &major, &minor, &release), 0);
    EXPECT_EQ(release, 3);  // a fourth part is not read
}

TEST(tlStringVersion, NothingToReadOrBadArguments)
{
    int major = 5, minor = 5, release = 5;
    // An empty text fails, yet the outputs are set to 0 and do not keep their 5.
    EXPECT_EQ(tlString_splitVersionNumber(u"", u".", &major, &minor, &release), kError);
    EXPECT_EQ(major, 0);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(release, 0);
    // Set again so that the 0 below can come only from the call with the null text.
    minor = 5;
    EXPECT_EQ(tlString_splitVersionNumber(nullptr, u".", &major, &minor, nullptr), kError);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(tlString_splitVersionNumber(u"1.2", nullptr, &major, &minor, nullptr), kError);
    EXPECT_EQ(tlString_splitVersionNumber(u"1.2", u".", nullptr, &minor, nullptr), kError);
}

TEST(tlStringBitMask, ListToMaskAndBack)
{
    // Starting with all bits set shows that the call clears the whole mask, including the byte
    // that receives no value.
    byte mask[2] = {0xFF, 0xFF};
    // A value v goes to bit v - lowest, so with lowest 1 the value 8 is bit 7. The reversed member
    // 8-7 is read as 7-8, which is how it comes back below.
    EXPECT_EQ(tlString_buildBitMaskFromString(mask, u"1-3,5,8-7", 2, 1), 0);
    EXPECT_EQ(mask[0], 0xD7);  // values 1,2,3,5,7,8 -> bits 0,1,2,4,6,7
    EXPECT_EQ(mask[1], 0x00);
    TChar out[256];
    EXPECT_EQ(tlString_buildStringFromBitMask(out, mask, 2, 1), 0);
    EXPECT_EQ(str(out), u"1-3,5,7-8");
}

TEST(tlStringBitMask, ListsAreNormalised)
{
    struct Case
    {
        const char16_t* list;
        int lowest;
        const char16_t* normal;
    };
    // Each list goes to a mask and back. Two bytes hold 16 values from lowest up, so lowest 1
    // covers 1 to 16 and lowest -5 covers -5 to 10. In "-1-1" the first minus is a sign and the
    // second makes the range -1 to 1.
    for (Case c : {
             Case{u"5,1,2,3,3", 0, u"1-3,5"},
             Case{u"10-8", 0, u"8-10"},
             Case{u" 4 , 5 ", 0, u"4-5"},  // blanks dropped; a run of two is a range
             Case{u"1,3,5", 0, u"1,3,5"},
             Case{u"1,,2,abc,5-", 0, u"1-2"},   // empty, name and open members set nothing
             Case{u"0,17,40-50", 1, u""},       // values outside 1..16 are ignored
             Case{u"12-20", 1, u"12-16"},       // a range is held to the mask
             Case{u"-3,-1-1", -5, u"-3,-1-1"},  // negative values
             Case{u"1-2000000000", 1, u"1-16"},
         }) {
        // Left uninitialised on purpose of the check: stray bits would show up in the list if the
        // build call did not clear the mask.
        byte mask[2];
        EXPECT_EQ(tlString_buildBitMaskFromString(mask, c.list, 2, c.lowest), 0) << str(c.list).size();
        TChar out[256];
        EXPECT_EQ(tlString_buildStringFromBitMask(out, mask, 2, c.lowest), 0);
        EXPECT_EQ(str(out), c.normal) << std::string(c.list, c.list + str(c.list).size());
    }
}

TEST(tlStringBitMask, BitsToList)
{
    TChar out[256] = u"old";
    byte one[1] = {0x30};  // bits 4 and 5
    EXPECT_EQ(tlString_buildStringFromBitMask(out, one, 1, 0), 0);
    EXPECT_EQ(str(out), u"4-5");
    byte odd[1] = {0x2A};  // bits 1, 3, 5
    EXPECT_EQ(tlString_buildStringFromBitMask(out, odd, 1, 0), 0);
    EXPECT_EQ(str(out), u"1,3,5");
    // A run goes on across byte borders: bit 7 ends the first byte, bits 8 to 15 fill the second
    // and bit 16 starts the third. Adding lowest 1 gives 8 to 17.
    byte wide[3] = {0x80, 0xFF, 0x01};  // bits 7..16, lowest 1
    EXPECT_EQ(tlString_buildStringFromBitMask(out, wide, 3, 1), 0);
    EXPECT_EQ(str(out), u"8-17");
    // out still holds "8-17", so the empty text below shows that an empty mask writes a
    // terminator.
    byte none[2] = {0, 0};
    EXPECT_EQ(tlString_buildStringFromBitMask(out, none, 2, 1), 0);
    EXPECT_EQ(str(out), u"");

    EXPECT_EQ(tlString_buildStringFromBitMask(nullptr, one, 1, 0), kError);
    EXPECT_EQ(tlString_buildStringFromBitMask(out, nullptr, 1, 0), kError);
    EXPECT_EQ(tlString_buildBitMaskFromString(nullptr, u"1", 1, 0), kError);
    // A null list is refused before the mask is cleared, so the old bits stay.
    byte keep[1] = {0x55};
    EXPECT_EQ(tlString_buildBitMaskFromString(keep, nullptr, 1, 0), kError);
    EXPECT_EQ(keep[0], 0x55);
}

TEST(tlStringNumber, FormatWithSeparator)
{
    std::setlocale(LC_ALL, "C");
    struct Case
    {
        const char16_t* in;
        TChar sep;
        int decimals;
        const char16_t* out;
    };
    // Digits are grouped in threes leftwards from the decimal point, and the sign is not counted,
    // so "-123456" gets no separator after the minus. The decimals argument shortens 1234567.891
    // to two places but adds none to "999".
    for (Case c : {
             Case{u"1234567", u',', 0, u"1,234,567"},
             Case{u"12.345", u',', 0, u"12.345"},  // fewer than four digits: unchanged
             Case{u"12.345", u',', 3, u"12.345"}, Case{u"999", u',', 2, u"999"}, Case{u"1234", u'\'', 0, u"1'234"},
             Case{u"123456", u',', 0, u"123,456"}, Case{u"1234567.891", u',', 2, u"1,234,567.89"},
             Case{u"1000.004", u' ', 2, u"1 000.00"},
             Case{u"-123456", u',', 0, u"-123,456"},  // only digits are grouped
             Case{u"-1234567", u',', 0, u"-1,234,567"}, Case{u"-123.4", u',', 0, u"-123.4"},
             Case{u"1234", 0, 0, u"1234"},  // no separator: nothing happens
         }) {
        // The text is changed in place, so the buffer needs room for the separators: "1234567"
        // grows from seven to nine units.
        TChar text[256];
        std::u16string in(c.in);
        std::copy(in.begin(), in.end(), text);
        text[in.size()] = 0;
        tlString_formatNumberWithSeparator(text, c.sep, c.decimals);
        EXPECT_EQ(str(text), c.out) << std::string(in.begin(), in.end()) << " / " << c.decimals;
    }
    // There is no result to compare; the test passes by returning from the call.
    tlString_formatNumberWithSeparator(nullptr, u',', 0);
}

TEST_F(tlStringUnits, FromUorsWritesWorkingUnits)
{
    TChar out[128];
    // 1500 / 1000 is 1.5, and two decimals pad it to "1.50". With 0 decimals, as in the next
    // calls, trailing zeros are dropped, giving "1.5" and "2".
    tlString_fromUors(out, 1500.0, false, 2);
    EXPECT_EQ(str(out), u"1.50");
    tlString_fromUors(out, 1.5, true, 0);  // master units
    EXPECT_EQ(str(out), u"1.5");
    tlString_fromUors(out, 2000.0, false, 0);
    EXPECT_EQ(str(out), u"2");
    tlString_fromUors(out, 1500.0, false, -1);  // no trimming
    EXPECT_EQ(str(out), u"1.5000");
    EXPECT_EQ(precision(), 104);

    dgnhost_setActiveModel(nullptr);  // no design file: an empty text
    tlString_fromUors(out, 1500.0, false, 2);
    EXPECT_EQ(str(out), u"");
}

TEST_F(tlStringUnits, FromUorsRaisesTheAccuracyForTheCallOnly)
{
    TChar out[128];
    // 1234.5678 / 1000 is 1.2345678, so the sixth decimal is rounded up and not cut off.
    tlString_fromUors(out, 1234.5678, false, 6);
    EXPECT_EQ(str(out), u"1.234568");
    EXPECT_EQ(precision(), 104);

    // A fractional display precision comes back as it was, not as decimals.
    mdlModelRef_setLinearPrecision(mdlModelRef_getActive(), 203);
    tlString_fromUors(out, 1250.0, false, 5);
    EXPECT_EQ(str(out), u"1.25000");
    EXPECT_EQ(precision(), 203);
}

TEST_F(tlStringUnits, ToUors)
{
    double d = -1;
    tlString_toUors(&d, u"1.5", false);
    EXPECT_DOUBLE_EQ(d, 1500.0);
    tlString_toUors(&d, u"1.5", true);
    EXPECT_DOUBLE_EQ(d, 1.5);
    // The colon separates master units from sub-units: 2 * 1000 + 250 * 1 = 2250.
    tlString_toUors(&d, u"2:250", false);
    EXPECT_DOUBLE_EQ(d, 2250.0);
    d = 7;
    tlString_toUors(&d, u"abc", false);  // not a distance: unchanged
    EXPECT_DOUBLE_EQ(d, 7.0);
    tlString_toUors(nullptr, u"1", false);
}

TEST_F(tlStringUnits, UorToWorkingUnit)
{
    // 10 UORs per sub-unit, 100 sub-units per master unit: 1,000 per master.
    ASSERT_EQ(dgnhost_setActiveModelUnits(10.0, 100.0, u"m", u"cm"), 0);
    TChar out[128];
    // The third argument sets how far the distance is split, the fourth the decimals of the last
    // part. For 1257, split 0 keeps plain UORs, split 1 gives 1 master unit and 257 / 10 = 25.7
    // sub-units, and split 2 gives 1, 25 and the remaining 7 UORs.
    EXPECT_EQ(tlString_uorToWorkingUnit(out, 1257.0, 0, 2), 0);
    EXPECT_EQ(str(out), u"1257.00");
    EXPECT_EQ(tlString_uorToWorkingUnit(out, 1257.0, 1, 2), 0);
    EXPECT_EQ(str(out), u"1:25.70");
    EXPECT_EQ(tlString_uorToWorkingUnit(out, 1257.0, 2, 1), 0);
    EXPECT_EQ(str(out), u"1:25:7.0");
    EXPECT_EQ(tlString_uorToWorkingUnit(out, 3000.0, 2, 0), 0);
    EXPECT_EQ(str(out), u"3:0:0");
    // The sign is written once in front, and the parts come from the absolute value: 1000 makes 1
    // and 250 / 10 makes 25.
    EXPECT_EQ(tlString_uorToWorkingUnit(out, -1250.0, 1, 1), 0);
    EXPECT_EQ(str(out), u"-1:25.0");

    // The split must lie in 0 to 2; the values just outside are refused.
    EXPECT_EQ(tlString_uorToWorkingUnit(out, 1.0, 3, 2), kError);
    EXPECT_EQ(tlString_uorToWorkingUnit(out, 1.0, -1, 2), kError);
    EXPECT_EQ(tlString_uorToWorkingUnit(nullptr, 1.0, 0, 2), kError);
}
