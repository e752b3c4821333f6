// List strings of the utility library: members, membership, comparing
// lists, integer ranges, bit-mask lists and matching a text against ranges
// and patterns.
#include <gtest/gtest.h>

#include <cstring>

#include "kvString.h"
#include "kvStringAsList.h"

namespace {

// Empty members count, so "a,,b" gives 3, yet an empty list gives 0 and not 1. A null list or null
// separators also give 0, which callers cannot tell from an empty list.
TEST(KvListString, SizeCountsEveryMemberReadIncludingEmptyOnes)
{
    EXPECT_EQ(kvString_listGetSize("a,,b", ",", nullptr), 3);
    EXPECT_EQ(kvString_listGetSize("a", ",", nullptr), 1);
    EXPECT_EQ(kvString_listGetSize("", ",", nullptr), 0);
    // With the quote character passed in, the comma between the quotes belongs to the member,
    // leaving "a,b" and c. Without it the same text splits at both commas into three members.
    EXPECT_EQ(kvString_listGetSize("\"a,b\",c", ",", "\""), 2);
    EXPECT_EQ(kvString_listGetSize("\"a,b\",c", ",", nullptr), 3);
    // Each character of the separator string separates on its own: "a;b,c" is cut at ";" and at
    // ",", not at the pair ";,".
    EXPECT_EQ(kvString_listGetSize("a;b,c", ";,", nullptr), 3);
    EXPECT_EQ(kvString_listGetSize(nullptr, ",", nullptr), 0);
    EXPECT_EQ(kvString_listGetSize("a,b", nullptr, nullptr), 0);
}

// The result is an address inside the caller's list, not a copy, so it is valid only as long as
// that list and runs on past the member's end. The index starts at 0, and an index past the last
// member gives null.
TEST(KvListString, GetEntryPointsIntoTheList)
{
    const char* list = "ab,,ef";
    EXPECT_EQ(kvString_listGetEntryA(list, ",", nullptr, 0), list);
    // Member 1 is empty, so its address is that of the separator which ends it: offset 3 in
    // "ab,,ef", the second comma.
    EXPECT_EQ(kvString_listGetEntryA(list, ",", nullptr, 1), list + 3);
    EXPECT_EQ(kvString_listGetEntryA(list, ",", nullptr, 2), list + 4);
    EXPECT_EQ(kvString_listGetEntryA(list, ",", nullptr, 3), nullptr);
    const char* quoted = "\"a,b\",c";
    // The quoted member takes offsets 0 to 4 and the separator offset 5, so member 1 starts at 6.
    // The comma at offset 2 is skipped because the quote character is passed.
    EXPECT_EQ(kvString_listGetEntryA(quoted, ",", "\"", 1), quoted + 6);
    EXPECT_EQ(kvString_listGetEntryA(nullptr, ",", nullptr, 0), nullptr);
    const WChar* wide = u"x;yy;z";
    EXPECT_EQ(kvString_listGetEntryW(wide, u";", nullptr, 2), wide + 5);
    EXPECT_EQ(kvString_listGetEntryW(wide, u";", nullptr, 3), nullptr);
}

// The fourth argument names the characters trimmed from the members before comparing, and a last
// argument of 1 ignores case. A null list or null text is not found and gives 0.
TEST(KvListString, IsMember)
{
    EXPECT_EQ(kvString_listIsMemberA(" a , b ,c", "b", ",", " ", 0), 1);
    EXPECT_EQ(kvString_listIsMemberA(" a , b ,c", "B", ",", " ", 1), 1);
    EXPECT_EQ(kvString_listIsMemberA(" a , b ,c", "B", ",", " ", 0), 0);
    EXPECT_EQ(kvString_listIsMemberA(" a , b ,c", "d", ",", " ", 0), 0);
    // Without trim characters the blank stays part of the member, so the text sought must carry it
    // too: " b" is found as written.
    EXPECT_EQ(kvString_listIsMemberA("a, b", " b", ",", nullptr, 0), 1);
    // The Ext form also takes the quote character, so x,y is one member and is compared without
    // its quotes. The plain form below cuts at that comma and finds no such member.
    EXPECT_EQ(kvString_listIsMemberExt("\"x,y\",z", "x,y", ",", " ", "\"", 0), 1);
    EXPECT_EQ(kvString_listIsMemberA("\"x,y\",z", "x,y", ",", " ", 0), 0);
    EXPECT_EQ(kvString_listIsMemberA(nullptr, "a", ",", " ", 0), 0);
    EXPECT_EQ(kvString_listIsMemberA("a", nullptr, ",", " ", 0), 0);
    EXPECT_EQ(kvString_listIsMemberW(u"Level 1; Level 2", u"level 2", u";", u" ", 1), 1);
    EXPECT_EQ(kvString_listIsMemberW(u"Level 1; Level 2", u"level 2", u";", u" ", 0), 0);
    EXPECT_EQ(kvString_listIsMemberW(u"a,b", u"b", u",", nullptr, 0), 1);
}

// One row of the comparison table: two lists, the two switches and the result wanted. Rows are
// filled by position, so a change in field order would silently swap the three int values.
struct SameCase
{
    const char* first;
    const char* second;
    int ignoreCase;
    int anyOrder;
    int expected;
};

class KvListsAreSame : public ::testing::TestWithParam<SameCase>
{};

// The separator "," and the trim character " " are fixed here, so the rows may put blanks around
// members. Both lists are streamed into the failure message because the row number alone says
// little.
TEST_P(KvListsAreSame, Compares)
{
    const SameCase& c = GetParam();
    EXPECT_EQ(kvString_listsAreSame(c.first, c.second, ",", " ", c.ignoreCase, c.anyOrder), c.expected)
        << c.first << " / " << c.second;
}

// In any order, "a,b" against "b,a,c" still gives 0: both members of the first list are found, but
// c has no partner. Lists without a single non-empty member are not the same, so even "" against
// "" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvListsAreSame,
    ::testing::Values(
        // In order: the first difference decides even when later members agree.
        SameCase{"a,b,c", "a,x,c", 0, 0, 0}, SameCase{"a, b ,c", "a,b,c", 0, 0, 1}, SameCase{"c,a,b", "a,b,c", 0, 0, 0},
        // In any order.
        SameCase{"c,a,b", "a,b,c", 0, 1, 1}, SameCase{"a,b", "b,a,c", 0, 1, 0}, SameCase{"a,b,c", "b,a", 0, 1, 0},
        // Extra members of the second list make the lists differ in order too.
        SameCase{"a,b", "a,b,c", 0, 0, 0},
        // Empty members are passed over in both lists.
        SameCase{"a,,b", "a,b", 0, 0, 1}, SameCase{"a,b", "a,,b", 0, 0, 1}, SameCase{"a,,b", "b,a", 0, 1, 1},
        // Case.
        SameCase{"A,b", "a,B", 1, 0, 1}, SameCase{"A,b", "a,B", 0, 0, 0}, SameCase{"A,b", "B,a", 1, 1, 1},
        // Nothing to compare.
        SameCase{"", "", 0, 0, 0}, SameCase{" , ", "a", 0, 1, 0}));

// One null argument is tried on each side, the first with order kept and the second in any order;
// both give 0 like a plain difference.
TEST(KvListString, ListsAreSameNullArguments)
{
    EXPECT_EQ(kvString_listsAreSame(nullptr, "a", ",", " ", 0, 0), 0);
    EXPECT_EQ(kvString_listsAreSame("a", nullptr, ",", " ", 0, 1), 0);
}

// low and high are read on entry as bounds and overwritten with the member's values, so they must
// be set before a call. isRange is output only; it starts at 7 so that a missing write would show.
TEST(KvNumericRange, ValidMembers)
{
    int low = 0, high = 0, isRange = 7;
    // The first dash is a sign, the second separates and the third is a sign again, giving -5 to
    // -3. The entry high 0 is not above the entry low 0, so it sets no bound and is replaced.
    EXPECT_EQ(kvString_isValidNumericRangeA("-5--3", 1, &low, &high, &isRange), 1);
    EXPECT_EQ(low, 0);  // -5 is below the entry low 0, which stays
    EXPECT_EQ(high, -3);
    EXPECT_EQ(isRange, 1);

    // With the entry low at -100, the member's -5 lies above it and is taken over. The entry high
    // 0 is now a real bound, and -3 stays below it.
    low = -100;
    high = 0;
    EXPECT_EQ(kvString_isValidNumericRangeA("-5--3", 1, &low, &high, &isRange), 1);
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, -3);

    // An entry high that is not above the entry low sets no bound.
    low = -100;
    high = -100;
    // Blanks around the numbers and the dash are accepted. The second argument is 0 here, which a
    // range passes; only a single value needs it to be 1, as the calls with "7" show.
    EXPECT_EQ(kvString_isValidNumericRangeA(" -5 - 3 ", 0, &low, &high, &isRange), 1);
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 3);

    low = high = 0;
    // A single value comes back as a range of one, with low and high both 7, and only isRange
    // tells it from a range such as "7-7".
    EXPECT_EQ(kvString_isValidNumericRangeA("7", 1, &low, &high, &isRange), 1);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 7);
    EXPECT_EQ(isRange, 0);
    EXPECT_EQ(kvString_isValidNumericRangeA("7", 0, nullptr, nullptr, &isRange), 0);
    low = -100;
    // The output pointers are optional one by one: here only low is wanted. It starts at -100
    // because an entry low of 0 would stay in place of -7.
    EXPECT_EQ(kvString_isValidNumericRangeA("-7", 1, &low, nullptr, nullptr), 1);
    EXPECT_EQ(low, -7);
    // A dash with no number after it is still accepted when single values are allowed.
    EXPECT_EQ(kvString_isValidNumericRangeA("12-", 1, nullptr, nullptr, &isRange), 1);
}

// Refused are reversed bounds, a third number, letters, decimals, a lone dash, and empty or null
// text. "5--3" reads as 5 to -3 and is therefore reversed, not malformed.
TEST(KvNumericRange, InvalidMembers)
{
    int isRange = 0;
    EXPECT_EQ(kvString_isValidNumericRangeA("5-3", 1, nullptr, nullptr, &isRange), 0);
    // isRange is written although the member is refused, so a caller must look at the return value
    // before using it.
    EXPECT_EQ(isRange, 1);
    EXPECT_EQ(kvString_isValidNumericRangeA("-3--5", 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kvString_isValidNumericRangeA("1-2-3", 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kvString_isValidNumericRangeA("5--3", 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kvString_isValidNumericRangeA("a-3", 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kvString_isValidNumericRangeA("3-b", 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kvString_isValidNumericRangeA("1.5", 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kvString_isValidNumericRangeA("", 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kvString_isValidNumericRangeA("-", 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kvString_isValidNumericRangeA(nullptr, 1, nullptr, nullptr, nullptr), 0);
}

TEST(KvNumericRange, EntryHighBoundsTheRange)
{
    int low = 2, high = 10;
    // The result is the overlap of member and entry bounds at the low end: 1 is below 2, so low
    // stays 2, while 5 is within 10 and becomes the new high.
    EXPECT_EQ(kvString_isValidNumericRangeA("1-5", 1, &low, &high, nullptr), 1);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 5);
    low = 2;
    high = 10;
    // At the high end there is no cutting: 12 is above the entry high 10, so the whole member is
    // refused and high keeps its 10.
    EXPECT_EQ(kvString_isValidNumericRangeA("3-12", 1, &low, &high, nullptr), 0);
    EXPECT_EQ(high, 10);
    // An entry high not above the entry low sets no bound.
    low = 0;
    high = 0;
    EXPECT_EQ(kvString_isValidNumericRangeA("3-12000", 1, &low, &high, nullptr), 1);
    EXPECT_EQ(high, 12000);
}

// The wide form follows the same rules as the narrow one, including the entry low of -100 that
// lets -5 through.
TEST(KvNumericRange, WideForm)
{
    int low = -100, high = 0, isRange = 0;
    EXPECT_EQ(kvString_isValidNumericRangeW(u"-5--3", 1, &low, &high, &isRange), 1);
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, -3);
    EXPECT_EQ(isRange, 1);
    EXPECT_EQ(kvString_isValidNumericRangeW(u"9-4", 1, nullptr, nullptr, nullptr), 0);
}

// Value v is kept as bit v minus base, counted from the lowest bit of the first byte. The size
// argument is in bytes, so 2 gives room for 16 values.
TEST(KvBitMask, ListToMaskAndBack)
{
    // All bits start set, so the expected bytes also prove that building clears the mask first.
    byte mask[2] = {0xFF, 0xFF};
    EXPECT_EQ(kvString_buildBitMaskFromStringA(mask, "1-3, 5", 2, 0), 0);
    // Bits 1, 2, 3 and 5 are 2 + 4 + 8 + 32 = 46, which is 0x2E.
    EXPECT_EQ(mask[0], 0x2E);
    EXPECT_EQ(mask[1], 0x00);
    char out[64] = "old";
    EXPECT_EQ(kvString_buildStringFromBitMaskA(out, mask, 2, 0), 0);
    EXPECT_STREQ(out, "1-3,5");

    // With a base; values outside the mask are ignored; a reversed range
    // sets nothing, a range with equal bounds its one value.
    EXPECT_EQ(kvString_buildBitMaskFromStringA(mask, "10,12-13,99,9,5-3,20-20,x", 2, 10), 0);
    // With base 10 the values 10, 12 and 13 become bits 0, 2 and 3, that is 1 + 4 + 8 = 0x0D. 9
    // falls before the mask, 99 lies behind it, and "x" is no number; none of them makes the call
    // fail.
    EXPECT_EQ(mask[0], 0x0D);
    // 20 becomes bit 10, which is bit 2 of the second byte.
    EXPECT_EQ(mask[1], 0x04);
    EXPECT_EQ(kvString_buildStringFromBitMaskA(out, mask, 2, 10), 0);
    // The base is added back when writing. Two neighbouring values already form a range, so 12 and
    // 13 come out as "12-13".
    EXPECT_STREQ(out, "10,12-13,20");

    // A range reaching past the mask is cut at its end.
    EXPECT_EQ(kvString_buildBitMaskFromStringA(mask, "14-1000000", 2, 0), 0);
    EXPECT_EQ(kvString_buildStringFromBitMaskA(out, mask, 2, 0), 0);
    EXPECT_STREQ(out, "14-15");

    // Negative values with a negative base.
    EXPECT_EQ(kvString_buildBitMaskFromStringA(mask, "-5--3,-1", 2, -8), 0);
    EXPECT_EQ(kvString_buildStringFromBitMaskA(out, mask, 2, -8), 0);
    // With base -8, the values -5 to -3 are bits 3 to 5 and -1 is bit 7. The output uses the same
    // sign and dash form that the range reader accepts.
    EXPECT_STREQ(out, "-5--3,-1");

    // An empty list is no error: it clears the bits of the call before, and an empty mask gives an
    // empty string.
    EXPECT_EQ(kvString_buildBitMaskFromStringA(mask, "", 2, 0), 0);
    EXPECT_EQ(kvString_buildStringFromBitMaskA(out, mask, 2, 0), 0);
    EXPECT_STREQ(out, "");

    // 0x8000 is the error status and 0 is success, the reverse of the match functions, where 0
    // means no.
    EXPECT_EQ(kvString_buildBitMaskFromStringA(nullptr, "1", 2, 0), 0x8000);
    EXPECT_EQ(kvString_buildBitMaskFromStringA(mask, nullptr, 2, 0), 0x8000);
    EXPECT_EQ(kvString_buildStringFromBitMaskA(nullptr, mask, 2, 0), 0x8000);
    EXPECT_EQ(kvString_buildStringFromBitMaskA(out, nullptr, 2, 0), 0x8000);
}

TEST(KvBitMask, WideForms)
{
    // The mask is left unset on purpose, since the build call has to fill all four bytes itself.
    byte mask[4];
    EXPECT_EQ(kvString_buildBitMaskFromStringW(mask, u"7, 0-2, 30", 4, 0), 0);
    EXPECT_EQ(mask[0], 0x87);
    // 30 is bit 6 of the fourth byte, 30 = 3 * 8 + 6, hence 0x40.
    EXPECT_EQ(mask[3], 0x40);
    WChar out[64];
    EXPECT_EQ(kvString_buildStringFromBitMaskW(out, mask, 4, 0), 0);
    // The list comes back in ascending order, not in the order it was written, because it is read
    // from the bits.
    EXPECT_EQ(std::u16string(out), u"0-2,7,30");
    EXPECT_EQ(kvString_buildStringFromBitMaskW(nullptr, mask, 4, 0), 0x8000);
}

// The result is not a member index but the offset behind the found member and its separator, where
// a search could go on; -1 means not found.
TEST(KvStringAsList, FindDouble)
{
    // 2.49 differs from 2.5 by 0.01. Its separator is at offset 10, so the result is 11.
    EXPECT_EQ(kvStringAsList_findDoubleA(2.5, "1.0, 2.49 ,3", ",", 0.05), 11);
    EXPECT_EQ(kvStringAsList_findDoubleA(1.0, "1.0, 2.49 ,3", ",", 0.05), 4);
    // The last member has no separator behind it, so the result is the length of the list, 12.
    EXPECT_EQ(kvStringAsList_findDoubleA(3.0, "1.0, 2.49 ,3", ",", 0.05), 12);
    EXPECT_EQ(kvStringAsList_findDoubleA(2.5, "1.0, 2.4 ,3", ",", 0.05), -1);
    // The difference must be below the tolerance.
    EXPECT_EQ(kvStringAsList_findDoubleA(2.0, "2.5", ",", 0.5), -1);
    // Empty members are no value.
    EXPECT_EQ(kvStringAsList_findDoubleA(0.0, ",,0", ",", 0.1), 3);
    EXPECT_EQ(kvStringAsList_findDoubleA(1.0, nullptr, ",", 0.1), -1);
    EXPECT_EQ(kvStringAsList_findDoubleA(1.0, "1", nullptr, 0.1), -1);
    EXPECT_EQ(kvStringAsList_findDoubleW(2.5, u"1.0; 2.5", u";", 0.01), 8);
    EXPECT_EQ(kvStringAsList_findDoubleW(7.0, u"1.0; 2.5", u";", 0.01), -1);
}

TEST(KvStringAsList, IsNumericRange)
{
    int hasRange = 7;
    // One range among the members is enough to set the flag. Blanks around members do not matter.
    EXPECT_EQ(kvStringAsList_isNumericRange(" 1-3, 5 ", &hasRange), 1);
    EXPECT_EQ(hasRange, 1);
    // Decimals pass here, unlike in the single-member check, which refuses "1.5".
    EXPECT_EQ(kvStringAsList_isNumericRange("12.5", &hasRange), 1);
    EXPECT_EQ(hasRange, 0);
    EXPECT_EQ(kvStringAsList_isNumericRange("1a", &hasRange), 0);
    EXPECT_EQ(kvStringAsList_isNumericRange(" \t ", &hasRange), 0);
    EXPECT_EQ(kvStringAsList_isNumericRange("", nullptr), 0);
    EXPECT_EQ(kvStringAsList_isNumericRange(nullptr, &hasRange), 0);
    EXPECT_EQ(kvStringAsList_isNumericRange("4", nullptr), 1);
}

TEST(KvStringAsList, MatchStringInAlphaNumericRange)
{
    int low = 0, high = 0, isRange = 0;
    // low and high are entry bounds here too, and 0 with 0 sets none. On a match they receive the
    // limits of the member that matched, not those of the whole list.
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA("10-20,A*", "15", 1, " ", " ", nullptr, ",", "\"", &low,
                                                             &high, &isRange, 1),
              1);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 20);
    EXPECT_EQ(isRange, 1);

    // Outside the range: the later pattern members are still tried.
    low = high = 0;
    // low and high go back to 0 first, or the values left by the last call would act as bounds. 25
    // lies outside 10-20 but matches "2*" as text, so isRange ends at 0.
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA("10-20, 2*", "25", 1, " ", " ", nullptr, ",", nullptr,
                                                             &low, &high, &isRange, 1),
              1);
    EXPECT_EQ(isRange, 0);
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA("10-20, B*", "25", 1, " ", " ", nullptr, ",", nullptr,
                                                             nullptr, nullptr, &isRange, 1),
              0);
    // A single value.
    low = high = 0;
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA("3,7", "7", 1, " ", " ", nullptr, ",", nullptr, &low,
                                                             &high, &isRange, 1),
              1);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 7);
    EXPECT_EQ(isRange, 0);
    // Texts that are not integers meet the patterns only, by the case flag.
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA("10-20,a*", "ABC", 1, " ", " ", nullptr, ",", nullptr,
                                                             nullptr, nullptr, nullptr, 0),
              1);
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA("10-20,a*", "ABC", 1, " ", " ", nullptr, ",", nullptr,
                                                             nullptr, nullptr, nullptr, 1),
              0);
    // The quotes keep the comma inside the brackets from splitting the list. At level 3 that comma
    // then separates the alternatives a and b, and "bx" takes the second.
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA("\"[a,b]x\"", "bx", 3, " ", " ", nullptr, ",", "\"",
                                                             nullptr, nullptr, nullptr, 1),
              1);
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA(nullptr, "1", 1, nullptr, nullptr, nullptr, ",", nullptr,
                                                             nullptr, nullptr, &isRange, 1),
              0);
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeA("1", nullptr, 1, nullptr, nullptr, nullptr, ",", nullptr,
                                                             nullptr, nullptr, nullptr, 1),
              0);
}

TEST(KvStringAsList, MatchStringInAlphaNumericRangeWide)
{
    // The entry low bounds a member's low from below: -9 counts from -100 on.
    int low = 0, high = 0, isRange = 0;
    // The low end stays at 0, so -4 lies below it, and "Lev*" does not fit the text either.
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeW(u"-9--2; Lev*", u"-4", 1, u" ", u" ", nullptr, u";",
                                                             nullptr, &low, &high, &isRange, 1),
              0);
    // Only low is reset. high may be 0 or already -2 at this point, and either one admits the
    // member's -2.
    low = -100;
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeW(u"-9--2; Lev*", u"-4", 1, u" ", u" ", nullptr, u";",
                                                             nullptr, &low, &high, &isRange, 1),
              1);
    EXPECT_EQ(low, -9);
    EXPECT_EQ(high, -2);
    EXPECT_EQ(isRange, 1);
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeW(u"-9--2; Lev*", u"Level 3", 1, u" ", u" ", nullptr, u";",
                                                             nullptr, nullptr, nullptr, &isRange, 1),
              1);
    EXPECT_EQ(isRange, 0);
    EXPECT_EQ(kvStringAsList_matchStringInAlphaNumericRangeW(u"-9--2; Lev*", u"Block", 1, u" ", u" ", nullptr, u";",
                                                             nullptr, nullptr, nullptr, &isRange, 1),
              0);
}

}  // namespace
