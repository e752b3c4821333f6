// Fixed-buffer lists: appends (plain and with a limit), numeric,
// alphanumeric and real-number range lists.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "msModel.h"
#include "msModelDriver.h"
#include "tlString.h"
#include "tlStringFixed.h"

namespace {
constexpr int kError = 0x8000;

std::u16string str(const TChar* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

// The text for a failure message (ASCII test data).
std::string msg(const TChar* s)
{
    std::u16string w = str(s);
    return std::string(w.begin(), w.end());
}
}  // namespace

// ---- appending -------------------------------------------------------------

TEST(tlStringFixed, ListAppendCapitalisesOnlyTheFirstMember)
{
    TChar list[64] = u"";
    EXPECT_EQ(0, tlStringFixed_listAppend(list, u"%s", u"red"));
    EXPECT_EQ(0, tlStringFixed_listAppend(list, u"%s", u"green"));
    EXPECT_EQ(0, tlStringFixed_listAppend(list, u"%d-%s", 5, u"x"));
    EXPECT_EQ(u"Red, green, 5-x", str(list));

    // After a line feed no separator goes in (and the list is not empty, so
    // no capital).
    TChar lines[64] = u"first\n";
    EXPECT_EQ(0, tlStringFixed_listAppend(lines, u"second"));
    EXPECT_EQ(u"first\nsecond", str(lines));

    TChar ext[64] = u"";
    EXPECT_EQ(0, tlStringFixed_listAppendExt(ext, u";", false, u"a"));
    EXPECT_EQ(0, tlStringFixed_listAppendExt(ext, u";", false, u"b"));
    EXPECT_EQ(0, tlStringFixed_listAppendExt(ext, nullptr, true, u"c"));
    EXPECT_EQ(u"a;bc", str(ext));

    EXPECT_EQ(0, tlStringFixed_listAppend(ext, u""));  // empty format: nothing changes
    EXPECT_EQ(u"a;bc", str(ext));
    EXPECT_EQ(kError, tlStringFixed_listAppend(nullptr, u"x"));
    EXPECT_EQ(kError, tlStringFixed_listAppend(ext, nullptr));

    char narrow[64] = "";
    EXPECT_EQ(0, tlStringFixed_listAppendA(narrow, "%s", "red"));
    EXPECT_EQ(0, tlStringFixed_listAppendA(narrow, "%d", 7));
    EXPECT_EQ(0, tlStringFixed_listAppendAExt(narrow, "|", true, "blue"));
    EXPECT_STREQ("Red, 7|blue", narrow);
}

TEST(tlStringFixed, ListAppendNDropsAWholeMemberThatWouldPassTheLimit)
{
    struct Case
    {
        const TChar* list;
        int limit, extra;
        const TChar* expected;
    } cases[] = {
        {u"aaaa, bbbb", 16, 20, u"aaaa, bbbb, cccc"},  // fits exactly
        {u"aaaa, bbbb", 12, 20, u"aaaa, bbbb"},        // dropped whole at the ","
        {u"aaaa, bbbb", 12, 2, u"aaaa, bbbb"},         // cut to N + M first, then dropped
        {u"", 3, 10, u"Ccc"},                          // no separator: a lone member is cut at N
        {u"aaaa, bbbbbbbbbb", 8, 10, u"aaaa, bb"},     // the list is first copied with limit N
    };
    for (const Case& c : cases) {
        TChar list[64];
        std::u16string start(c.list);
        std::copy(start.begin(), start.end(), list);
        list[start.size()] = 0;
        EXPECT_EQ(0, tlStringFixed_listAppendN(list, u"%s", c.limit, c.extra, u"cccc")) << msg(c.list);
        EXPECT_EQ(str(c.expected), str(list)) << msg(c.list) << " N=" << c.limit << " M=" << c.extra;
    }

    TChar semi[64] = u"ab;cd";
    EXPECT_EQ(0, tlStringFixed_listAppendExtN(semi, u";", false, u"%s", 7, 10, u"efg"));
    EXPECT_EQ(u"ab;cd", str(semi));
    EXPECT_EQ(0, tlStringFixed_listAppendExtN(semi, u";", false, u"%s", 9, 10, u"efg"));
    EXPECT_EQ(u"ab;cd;efg", str(semi));

    // A working copy beyond the stack size goes to the heap.
    std::u16string longList(1500, u'x');
    TChar big[2100];
    std::copy(longList.begin(), longList.end(), big);
    big[longList.size()] = 0;
    EXPECT_EQ(0, tlStringFixed_listAppendN(big, u"%s", 2000, 100, u"tail"));
    EXPECT_EQ(longList + u", tail", str(big));

    char narrow[64] = "aaaa, bbbb";
    EXPECT_EQ(0, tlStringFixed_listAppendNA(narrow, "%s", 12, 20, "cccc"));
    EXPECT_STREQ("aaaa, bbbb", narrow);
    EXPECT_EQ(0, tlStringFixed_listAppendAExtN(narrow, "/", false, "%s", 15, 20, "cccc"));
    EXPECT_STREQ("aaaa, bbbb/cccc", narrow);

    EXPECT_EQ(kError, tlStringFixed_listAppendN(nullptr, u"x", 10, 10));
    EXPECT_EQ(kError, tlStringFixed_listAppendNA(narrow, nullptr, 10, 10));
}

// ---- numeric range lists ---------------------------------------------------

TEST(tlStringFixed, FormatNumericRange)
{
    struct Case
    {
        const TChar* list;
        int low, high;
        const TChar* expected;
    } cases[] = {
        {u"5,1,2,3,3", 0, 0, u"1-3,5"},
        {u"10-8", 0, 0, u"8-10"},
        {u"1,12,abc,3-4", 1, 10, u"1,3-4"},  // out of bounds and names dropped
        {u" 7 , 9", 10, 5, u"7,9"},          // bounds given the wrong way round
        {u"4,5", 0, 0, u"4-5"},
        {u"-3--1,0", 0, 0, u"-3-0"},
        {u"<ALL>", 0, 0, u""},
    };
    for (const Case& c : cases) {
        TChar list[64];
        std::u16string start(c.list);
        std::copy(start.begin(), start.end(), list);
        list[start.size()] = 0;
        EXPECT_EQ(0, tlStringFixed_listFormatNumericRange(list, c.low, c.high)) << msg(c.list);
        EXPECT_EQ(str(c.expected), str(list)) << msg(c.list);
    }

    // A span too wide to put in a mask is refused and the list left alone.
    TChar wide[64] = u"0-2000000000";
    EXPECT_EQ(kError, tlStringFixed_listFormatNumericRange(wide, 0, 0));
    EXPECT_EQ(u"0-2000000000", str(wide));
    EXPECT_EQ(kError, tlStringFixed_listFormatNumericRange(nullptr, 0, 0));

    char narrow[64] = "5,1,2,3,3";
    EXPECT_EQ(0, tlStringFixed_listFormatNumericRangeA(narrow, 0, 0));
    EXPECT_STREQ("1-3,5", narrow);
}

TEST(tlStringFixed, FindNumericRangeLowHigh)
{
    struct Case
    {
        const TChar* list;
        int low, high;
    } cases[] = {
        {u"100-200,5-999", 5, 999}, {u"7", 7, 7},     {u"9-2", 2, 9},
        {u"-5--3, 4", -5, 4},       {u"5-,8", 8, 8},  {u"", 0, 0},
        {u"12,,3", 3, 12},          {u"x,20", 0, 20},
    };
    for (const Case& c : cases) {
        int low = -77, high = -77;
        EXPECT_EQ(0, tlStringFixed_listFindNumericRangeLowHigh(c.list, &low, &high)) << msg(c.list);
        EXPECT_EQ(c.low, low) << msg(c.list);
        EXPECT_EQ(c.high, high) << msg(c.list);
        EXPECT_EQ(c.low, tlStringFixed_listFindNumericRangeLow(c.list)) << msg(c.list);
        EXPECT_EQ(c.high, tlStringFixed_listFindNumericRangeHigh(c.list)) << msg(c.list);
    }
    EXPECT_EQ(0, tlStringFixed_listFindNumericRangeLow(nullptr));
    EXPECT_EQ(0, tlStringFixed_listFindNumericRangeLowHigh(u"3-4", nullptr, nullptr));
}

TEST(tlStringFixed, FormatAlphaNumericRange)
{
    struct Case
    {
        const TChar* list;
        bool numbersFirst;
        int limit;
        const TChar* expected;
    } cases[] = {
        {u"3,1,2,road", true, 255, u"1-3, Road"},
        {u"3,1,2,road", false, 255, u"Road, 1-3"},
        {u"road, ROAD,bridge,300,5", true, 255, u"5, Road, Bridge, 300"},  // 300 > high: a name
        {u"1-4, 3-8", true, 255, u"1-8"},
        {u"0-256", true, 255, u"0-256"},            // the top value is kept
        {u"250-300,0", true, 255, u"0,250-256"},    // nothing above high
        {u"\"x,y\", z", true, 255, u"\"x,y\", Z"},  // a quoted name stays one member
        {u"3,1,2,road", true, 5, u"1-3, "},         // copied back with limit N
        {u"", true, 255, u""},
    };
    for (const Case& c : cases) {
        TChar list[300];
        std::u16string start(c.list);
        std::copy(start.begin(), start.end(), list);
        list[start.size()] = 0;
        EXPECT_EQ(0, tlStringFixed_listFormatAlphaNumericRange(list, 0, 256, c.numbersFirst, false, c.limit))
            << msg(c.list);
        EXPECT_EQ(str(c.expected), str(list)) << msg(c.list);
    }

    TChar list[32] = u"1";
    EXPECT_EQ(kError, tlStringFixed_listFormatAlphaNumericRange(list, -1, 10, true, false, 31));
    EXPECT_EQ(kError, tlStringFixed_listFormatAlphaNumericRange(list, 10, 10, true, false, 31));
    EXPECT_EQ(kError, tlStringFixed_listFormatAlphaNumericRange(nullptr, 0, 10, true, false, 31));
    EXPECT_EQ(u"1", str(list));

    char narrow[64] = "7,byLevel,6";
    EXPECT_EQ(0, tlStringFixed_listFormatAlphaNumericRangeA(narrow, 0, 31, true, false, 63));
    EXPECT_STREQ("6-7, ByLevel", narrow);

    // In UTF-8 "1-3, Bär" is 8 characters but 9 bytes: with limit 8 the
    // narrow list keeps "1-3, Bä" and says it was cut.
    ASSERT_NE(setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    char accented[16] = "3,1,2,b\xC3\xA4r";
    EXPECT_EQ(kError, tlStringFixed_listFormatAlphaNumericRangeA(accented, 0, 31, true, false, 8));
    EXPECT_STREQ("1-3, B\xC3\xA4", accented);
    setlocale(LC_ALL, "C");
}

// ---- real-number ranges ----------------------------------------------------

class tlStringFixedUnits : public ::testing::Test
{
protected:
    // The default active model: 1000 UORs per master unit, so lists are
    // normalised with 3 + 2 decimals.
    void SetUp() override { dgnhost_resetActiveModel(); }
    void TearDown() override { dgnhost_resetActiveModel(); }
};

TEST_F(tlStringFixedUnits, AddDoubleRange)
{
    TChar list[128] = u"";
    EXPECT_EQ(0, tlStringFixed_listAddDoubleRange(list, 2.0, 2.0, 3, false));
    EXPECT_EQ(u"2.0", str(list));
    EXPECT_EQ(0, tlStringFixed_listAddDoubleRange(list, 3.0, 2.0, 3, false));  // only the low value
    EXPECT_EQ(0, tlStringFixed_listAddDoubleRange(list, 0.25, 0.5, 3, false));
    EXPECT_EQ(0, tlStringFixed_listAddDoubleRange(list, 1.23456, 9.0, 2, false));
    EXPECT_EQ(u"2.0, 3.0, 0.25-0.5, 1.23-9.0", str(list));

    TChar units[64] = u"";
    EXPECT_EQ(0, tlStringFixed_listAddDoubleRange(units, 2500.0, 12000.0, 3, true));
    EXPECT_EQ(u"2.5-12.0", str(units));
    EXPECT_EQ(kError, tlStringFixed_listAddDoubleRange(nullptr, 1.0, 2.0, 3, false));
}

TEST_F(tlStringFixedUnits, AddDoubleRangeOfVeryLargeValues)
{
    // Every digit of the value is written: the value's text is not held to a
    // small fixed buffer.
    char low[400], high[400];
    std::snprintf(low, sizeof low, "%.1f", 1e300);
    std::snprintf(high, sizeof high, "%.1f", 2e300);
    std::string expected = std::string(low) + "-" + high;
    TChar list[1024] = u"";
    EXPECT_EQ(0, tlStringFixed_listAddDoubleRange(list, 1e300, 2e300, 2, false));
    EXPECT_EQ(expected, msg(list));
}

TEST_F(tlStringFixedUnits, ReadDoubleRangeTakesALeadingMinusAsTheSign)
{
    struct Case
    {
        const TChar* text;
        int consumed;
        double low, high;
    } cases[] = {
        {u"2.5-3.0,7", 8, 2.5, 3.0}, {u"-5", 2, -5.0, -5.0},  // a sign, not a range from -5 to 5
        {u"-5--3", 5, -5.0, -3.0},   {u" -2.5 - 1 , 4", 11, -2.5, 1.0},
        {u"3-1", 3, 1.0, 3.0},       // put in order
        {u"1e-3", 4, 0.001, 0.001},  // an exponent's sign belongs to the number
        {u"5-", 2, 5.0, 5.0},        // no second number
        {u",,7", 3, 7.0, 7.0},       // empty members are passed over
    };
    for (const Case& c : cases) {
        double low = -99, high = -99;
        EXPECT_EQ(c.consumed, tlStringFixed_listReadDoubleRange(c.text, &low, &high, false, nullptr)) << msg(c.text);
        EXPECT_DOUBLE_EQ(c.low, low) << msg(c.text);
        EXPECT_DOUBLE_EQ(c.high, high) << msg(c.text);
    }
    double low = 0, high = 0;
    EXPECT_EQ(0, tlStringFixed_listReadDoubleRange(u"", &low, &high, false, nullptr));
    EXPECT_EQ(0, tlStringFixed_listReadDoubleRange(u",, ", &low, &high, false, nullptr));
    EXPECT_EQ(0, tlStringFixed_listReadDoubleRange(nullptr, &low, &high, false, nullptr));
    EXPECT_EQ(0, tlStringFixed_listReadDoubleRange(u"1", nullptr, &high, false, nullptr));
}

TEST_F(tlStringFixedUnits, ReadDoubleRangeInWorkingUnits)
{
    double low = 0, high = 0;
    DgnModelRef* active = mdlModelRef_getActive();
    EXPECT_EQ(7, tlStringFixed_listReadDoubleRange(u"2-0:500", &low, &high, true, active));
    EXPECT_DOUBLE_EQ(500.0, low);  // 0 m 500 mm
    EXPECT_DOUBLE_EQ(2000.0, high);

    // Another model: scaled by its UORs per master unit over the active one's.
    MSModelInfo info;
    info.uorPerSub = 0.1;  // 100 UORs per master unit
    DgnModelRef* other = dgnhost_createModel(&info);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(1, tlStringFixed_listReadDoubleRange(u"2", &low, &high, true, other));
    EXPECT_DOUBLE_EQ(200.0, low);
    EXPECT_DOUBLE_EQ(200.0, high);
    dgnhost_freeModel(other);
}

TEST_F(tlStringFixedUnits, FormatDoubleRange)
{
    struct Case
    {
        const TChar* list;
        const TChar* expected;
    } cases[] = {
        {u"1-5, 2-3, 0.5", u"0.5, 1.0-5.0"},  // sorted; the range inside an earlier one goes
        {u"1-3, 2-4", u"1.0-3.0, 2.0-4.0"},   // overlapping ranges stay as they are
        {u"2,2", u"2.0"},
        {u"1,,2", u"1.0, 2.0"},
        {u"5-1, 0.123456", u"0.12346, 1.0-5.0"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        TChar list[600];
        std::u16string start(c.list);
        std::copy(start.begin(), start.end(), list);
        list[start.size()] = 0;
        EXPECT_EQ(0, tlStringFixed_listFormatDoubleRange(list, false)) << msg(c.list);
        EXPECT_EQ(str(c.expected), str(list)) << msg(c.list);
    }

    // The result is held to 511 units, whole members dropped at the end.
    std::u16string many;
    for (int i = 100; i < 300; ++i) {
        std::string number = std::to_string(i);
        many += (i > 100 ? u"," : u"") + std::u16string(number.begin(), number.end());
    }
    TChar longList[2000];
    std::copy(many.begin(), many.end(), longList);
    longList[many.size()] = 0;
    EXPECT_EQ(0, tlStringFixed_listFormatDoubleRange(longList, false));
    std::u16string result = str(longList);
    EXPECT_LE(result.size(), 511u);
    EXPECT_GT(result.size(), 400u);
    EXPECT_NE(u',', result.back());
    EXPECT_EQ(u".0", result.substr(result.size() - 2));

    char narrow[128] = "3, 1-2";
    EXPECT_EQ(0, tlStringFixed_listFormatDoubleRangeA(narrow, false));
    EXPECT_STREQ("1.0-2.0, 3.0", narrow);
    EXPECT_EQ(0, tlStringFixed_listFormatDoubleRange(nullptr, false));
}

TEST_F(tlStringFixedUnits, FormatDoubleRangeInWorkingUnits)
{
    TChar list[64] = u"0:250-1, 0:500";
    EXPECT_EQ(0, tlStringFixed_listFormatDoubleRange(list, true));
    EXPECT_EQ(u"0.25-1.0", str(list));
}
