// List strings: counting, fetching, finding, numeric ranges, comparing and
// combining lists, wildcard matching per member, walking members.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"

namespace {
// Status-returning list calls are compared with this on failure and with 0 on success. Calls that
// return a count, an order or an offset don't use it: they answer 0 or -1 instead, so check which
// kind a function is before adding an expectation.
constexpr int kError = 0x8000;

// A null pointer becomes a visible text because building a std::u16string from null is undefined.
// An expectation on a null result then fails with a readable mismatch.
std::u16string str(const TChar* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

// The text for a failure message (ASCII test data).
std::string msg(const TChar* s)
{
    std::u16string w = str(s);
    // Each UTF-16 unit is narrowed to one char, so only ASCII text comes through unchanged.
    return std::string(w.begin(), w.end());
}

// A heap-grown string released at the end of a test.
struct Dyn
{
    // Tests hand over &p, and the list functions grow the string through it. Null means that
    // nothing has been appended yet, which one test checks for directly.
    TChar* p = nullptr;
    // The destructor also runs when an ASSERT leaves the test early. Keep one Dyn per string: a
    // copy would hold the same pointer, and both destructors would release it.
    ~Dyn() { tlStringDynamic_free(&p); }
    std::u16string text() const { return str(p); }
};
}  // namespace

// ---- counting and fetching -------------------------------------------------

TEST(tlStringAsList, CountsEmptyMembersButNotATrailingSeparator)
{
    EXPECT_EQ(3, tlStringAsList_countMembers(u"a,,b", u",", nullptr, nullptr, nullptr));
    // The separator after "a" closes that member without opening an empty one, whereas the gap in
    // "a,,b" does count.
    EXPECT_EQ(1, tlStringAsList_countMembers(u"a,", u",", nullptr, nullptr, nullptr));
    EXPECT_EQ(0, tlStringAsList_countMembers(u"", u",", nullptr, nullptr, nullptr));
    EXPECT_EQ(0, tlStringAsList_countMembers(nullptr, u",", nullptr, nullptr, nullptr));
    // Each character of the separator argument splits on its own, so ";," means ";" or ",", not
    // the two in sequence.
    EXPECT_EQ(2, tlStringAsList_countMembers(u"ROAD*;BRIDGE", u";,", nullptr, nullptr, nullptr));

    // The last argument decides whether empty members count: "a,,b" gives 2 without them and 3
    // with them.
    EXPECT_EQ(2, tlStringAsList_getCount(u"a,,b", u",", nullptr, false));
    EXPECT_EQ(3, tlStringAsList_getCount(u"a,,b", u",", nullptr, true));
    // Blanks are characters: no trimming when empty members are left out.
    EXPECT_EQ(3, tlStringAsList_getCount(u"a, ,b", u",", nullptr, false));
    // Without separators the result is 0; the text isn't taken as one whole member.
    EXPECT_EQ(0, tlStringAsList_getCount(u"a,b", nullptr, nullptr, true));
}

// The quote characters are part of the list text and matter only when they are also passed as the
// quote argument. With it, "x,y" stays one member. Without it, the comma inside splits too, giving
// three pieces: a quote with x, y with a quote, and z.
TEST(tlStringAsList, QuotedMemberKeepsItsSeparator)
{
    const TChar* list = u"\"x,y\",z";
    EXPECT_EQ(2, tlStringAsList_countMembers(list, u",", u"\"", nullptr, nullptr));
    EXPECT_EQ(3, tlStringAsList_countMembers(list, u",", nullptr, nullptr, nullptr));  // no quote: 3

    TChar out[32];
    // The token comes back without its quotes. The call takes no buffer size, so out has to be
    // large enough for the member and its terminator.
    ASSERT_EQ(0, tlStringAsList_getEntryToken(out, list, u",", u"\"", 0));
    EXPECT_EQ(u"x,y", str(out));
    ASSERT_EQ(0, tlStringAsList_getEntryToken(out, list, u",", u"\"", 1));
    EXPECT_EQ(u"z", str(out));
    EXPECT_EQ(kError, tlStringAsList_getEntryToken(out, list, u",", u"\"", 2));

    // The narrow twin reads the quoted member whole as well.
    char outA[32];
    ASSERT_EQ(0, tlStringAsList_getEntryTokenA(outA, "\"x,y\",z", ",", "\"", 0));
    EXPECT_STREQ("x,y", outA);
    ASSERT_EQ(0, tlStringAsList_getEntryTokenA(outA, "\"x,y\",z", ",", "\"", 1));
    EXPECT_STREQ("z", outA);
    EXPECT_EQ(kError, tlStringAsList_getEntryTokenA(outA, "\"x,y\",z", ",", "\"", 2));

    // The length covers the quotes as well: x, comma, y and two quotes make 5, although the
    // fetched token has only 3 characters. With no quote argument the longest pieces are one
    // letter plus one quote, hence 2.
    EXPECT_EQ(5, tlStringAsList_getLongestToken(list, u",", u"\""));
    EXPECT_EQ(2, tlStringAsList_getLongestToken(list, u",", nullptr));  // "x and y"
    EXPECT_EQ(0, tlStringAsList_getLongestToken(nullptr, u",", nullptr));
}

TEST(tlStringAsList, EntryPointersAndEmptyEntries)
{
    // Offsets used below: a at 0, separators at 1 and 2, the blank at 3, b at 4, a separator at 5
    // and the opening quote at 6.
    const TChar* list = u"a,, b,\"c,d\"";
    EXPECT_EQ(list, tlStringAsList_getEntryP(list, u",", u"\"", 0));
    // An empty member still has a position: the pointer lands on the separator that ends it, here
    // the second comma. Null is kept for an index with no member.
    EXPECT_EQ(list + 2, tlStringAsList_getEntryP(list, u",", u"\"", 1));  // the empty member
    EXPECT_EQ(list + 3, tlStringAsList_getEntryP(list, u",", u"\"", 2));  // blank included
    // The pointer goes to the opening quote itself. Quotes are removed only when a member is
    // copied out as a token.
    EXPECT_EQ(list + 6, tlStringAsList_getEntryP(list, u",", u"\"", 3));
    EXPECT_EQ(nullptr, tlStringAsList_getEntryP(list, u",", u"\"", 4));
    // Index 1 after "a," is null, in step with the count of 1 for the same list: a trailing
    // separator starts no member.
    EXPECT_EQ(nullptr, tlStringAsList_getEntryP(u"a,", u",", nullptr, 1));
    EXPECT_EQ(nullptr, tlStringAsList_getEntryP(list, u",", nullptr, -1));

    const char* listA = "a,,b";
    EXPECT_EQ(listA + 3, tlStringAsList_getEntryAP(listA, ",", nullptr, 2));

    // The buffer starts with text so that the empty result proves the call wrote to it. Here an
    // empty member is a success with an empty token, unlike in tlStringAsList_getEntry, which
    // reports an error for one.
    TChar out[16] = u"junk";
    ASSERT_EQ(0, tlStringAsList_getEntryToken(out, list, u",", u"\"", 1));
    EXPECT_EQ(u"", str(out));
    ASSERT_EQ(0, tlStringAsList_getEntryToken(out, list, u",", u"\"", 2));
    EXPECT_EQ(u" b", str(out));  // untrimmed
}

TEST(tlStringAsList, GetEntryAppendsTheRawMemberOnly)
{
    Dyn s;
    // The starting text holds a separator of its own, so the test would notice if the call treated
    // the target as a list and changed or split it.
    ASSERT_EQ(0, tlStringDynamic_add(&s.p, u"x,y|"));
    ASSERT_EQ(0, tlStringAsList_getEntry(&s.p, u"a, b,c", u",", nullptr, 1));
    // What the string held before is left whole.
    EXPECT_EQ(u"x,y| b", s.text());
    EXPECT_EQ(kError, tlStringAsList_getEntry(&s.p, u"a,,c", u",", nullptr, 1));  // empty member
    EXPECT_EQ(kError, tlStringAsList_getEntry(&s.p, u"a,b", u",", nullptr, 2));   // no member
    // Both failures above, the empty member and the index past the end, must leave the target
    // exactly as it was.
    EXPECT_EQ(u"x,y| b", s.text());
}

TEST(tlStringAsList, FindEntryFromPtr)
{
    // Members start at offsets 0, 3 and 6, separators sit at 2 and 5, and the terminating null is
    // at 8. A pointer anywhere inside a member leads back to that member's start.
    const TChar* list = u"ab,cd,ef";
    EXPECT_EQ(list + 3, tlStringAsList_findEntryFromPtr(list, list + 4, u","));
    EXPECT_EQ(list + 3, tlStringAsList_findEntryFromPtr(list, list + 3, u","));
    EXPECT_EQ(list, tlStringAsList_findEntryFromPtr(list, list + 2, u","));  // its terminator
    EXPECT_EQ(list + 6, tlStringAsList_findEntryFromPtr(list, list + 7, u","));
    // The terminating null belongs to no member, although a separator belongs to the member before
    // it. A pointer that lies ahead of the list start gives null as well.
    EXPECT_EQ(nullptr, tlStringAsList_findEntryFromPtr(list, list + 8, u","));
    EXPECT_EQ(nullptr, tlStringAsList_findEntryFromPtr(list + 1, list, u","));
}

// ---- finding members -------------------------------------------------------

TEST(tlStringAsList, IsMember)
{
    // "<ALL>" and "<NONE>" are ordinary members here.
    EXPECT_FALSE(tlStringAsList_isMember(u"<ALL>", u"X", u",", u" ", false));
    EXPECT_TRUE(tlStringAsList_isMember(u"<ALL>", u"<ALL>", u",", u" ", false));
    EXPECT_FALSE(tlStringAsList_isMember(u"<NONE>", u"", u",", u" ", false));

    // The trim set is applied to the list member, so "  B " becomes "B" before the comparison, and
    // the last argument then lets it equal "b".
    EXPECT_TRUE(tlStringAsList_isMember(u"a,  B ,c", u"b", u",", u" ", true));
    EXPECT_FALSE(tlStringAsList_isMember(u"a,  B ,c", u"b", u",", u" ", false));
    EXPECT_FALSE(tlStringAsList_isMember(u"a,B,c", u" B", u",", u" ", false));  // text not trimmed
    // An empty search text matches an empty member. It does not match just because the text is
    // empty, as the "<NONE>" case above shows.
    EXPECT_TRUE(tlStringAsList_isMember(u"a,,c", u"", u",", nullptr, false));
    EXPECT_FALSE(tlStringAsList_isMember(nullptr, u"a", u",", nullptr, false));
    EXPECT_FALSE(tlStringAsList_isMember(u"a", nullptr, u",", nullptr, false));

    // Only the Ext form takes a quote argument. The plain form cuts at the inner comma and so
    // never sees x,y as one member.
    EXPECT_TRUE(tlStringAsList_isMemberExt(u"\"x,y\", z", u"x,y", u",", u" ", u"\"", false));
    EXPECT_FALSE(tlStringAsList_isMember(u"\"x,y\", z", u"x,y", u",", u" ", false));

    EXPECT_TRUE(tlStringAsList_isMemberA("ROAD;bridge", "BRIDGE", ";,", " ", true));
    EXPECT_FALSE(tlStringAsList_isMemberA("ROAD;bridge", "BRIDGE", ";,", " ", false));
    EXPECT_TRUE(tlStringAsList_isMemberAExt("\"x;y\";z", "x;y", ";", nullptr, "\"", false));
}

TEST(tlStringAsList, FindMemberOrder)
{
    // The order is zero-based and counts empty members: a is 0, the empty member 1, the quoted b 2
    // and c 3. Since 0 is a valid answer, "not found" and a null list both give -1.
    const TChar* list = u"a,,\"b\", c";
    EXPECT_EQ(0, tlStringAsList_findMemberOrder(list, u"a", u",", u" ", u"\"", false));
    EXPECT_EQ(2, tlStringAsList_findMemberOrder(list, u"b", u",", u" ", u"\"", false));
    EXPECT_EQ(3, tlStringAsList_findMemberOrder(list, u"\"C\"", u",", u" ", u"\"", true));  // quoted text
    EXPECT_EQ(1, tlStringAsList_findMemberOrder(list, u"", u",", u" ", u"\"", false));
    EXPECT_EQ(-1, tlStringAsList_findMemberOrder(list, u"q", u",", u" ", u"\"", false));
    EXPECT_EQ(-1, tlStringAsList_findMemberOrder(nullptr, u"q", u",", u" ", u"\"", false));
}

TEST(tlStringAsList, FindDouble)
{
    struct Case
    {
        double value;
        const TChar* list;
        double tolerance;
        // The expected value is an offset in characters from the start of the list, not a member
        // order. In "1.0,2.05,3" the second member starts at 4 and the third at 9; -1 means no
        // match.
        int expected;
    } cases[] = {
        {2.0, u"1.0,2.05,3", 0.1, 4},   {2.0, u"1.0,2.05,3", 0.05, -1},  // the difference must be below the tolerance
        {3.0, u"1.0,2.05,3", 0.001, 9}, {0.0, u"abc", 0.5, 0},           // a non-numeric member reads as 0
        {0.0, u"1,,2", 0.5, -1},                                         // an empty member names no number
        {2.0, u"1, 2", 0.5, 2},                                          // offset of the member's read start
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, tlStringAsList_findDouble(c.value, c.list, u",", c.tolerance)) << msg(c.list);
    EXPECT_EQ(-1, tlStringAsList_findDouble(1.0, nullptr, u",", 0.1));
    // A null separator set gives -1 even though the list is a single number equal to the value, in
    // the same way as a null list.
    EXPECT_EQ(-1, tlStringAsList_findDouble(1.0, u"1", nullptr, 0.1));
}

// ---- numeric ranges --------------------------------------------------------

TEST(tlStringAsList, IsValidNumericRangeList)
{
    // Both bounds start at 99, a value in none of the lists, so a call that fails to write them is
    // noticed. They come back as the lowest and highest number over all members read: 10 and 3-7
    // give 3 and 10, whatever the order in the list.
    int low = 99, high = 99;
    EXPECT_TRUE(tlStringAsList_isValidNumericRange(u"10,3-7", &low, &high));
    EXPECT_EQ(3, low);
    EXPECT_EQ(10, high);
    // A minus sign serves as both sign and range mark. In -5--3 the first is a sign, the second
    // the range mark and the third a sign again, giving -5 to -3; the member 2 then raises the
    // high bound to 2.
    EXPECT_TRUE(tlStringAsList_isValidNumericRange(u" -5--3 , 2", &low, &high));
    EXPECT_EQ(-5, low);
    EXPECT_EQ(2, high);
    // The result is true although x is no number, because reading ended at the empty member before
    // reaching it. Compare "3-7,x" below, where x is reached and makes the list invalid.
    EXPECT_TRUE(tlStringAsList_isValidNumericRange(u"5,,x", &low, &high));  // stops at the empty member
    EXPECT_EQ(5, low);
    EXPECT_EQ(5, high);
    EXPECT_FALSE(tlStringAsList_isValidNumericRange(u"3-7,x", nullptr, nullptr));
    // A range has to run from low to high; a reversed one is rejected, not swapped.
    EXPECT_FALSE(tlStringAsList_isValidNumericRange(u"7-3", nullptr, nullptr));
    EXPECT_FALSE(tlStringAsList_isValidNumericRange(u"1.5", nullptr, nullptr));
    EXPECT_FALSE(tlStringAsList_isValidNumericRange(u"<ALL>", nullptr, nullptr));
    EXPECT_FALSE(tlStringAsList_isValidNumericRange(u"", nullptr, nullptr));
    EXPECT_FALSE(tlStringAsList_isValidNumericRange(u",5", nullptr, nullptr));  // no member before the empty one
    EXPECT_FALSE(tlStringAsList_isValidNumericRange(nullptr, nullptr, nullptr));
}

// A range counts as every integer in it, both ends included: "1-5,8" gives 5 + 1 = 6. Counting
// ends at the first member that is empty or not numeric and keeps the total so far, so the 8 in
// "1-5,,8" and in "1-5,x,8" is not added.
TEST(tlStringAsList, CountAllMembersOfIntRangeList)
{
    struct Case
    {
        const TChar* list;
        int expected;
    } cases[] = {
        {u"1-5,8", 6}, {u"1-5,,8", 5}, {u"1-5,x,8", 5}, {u"-5--3, 0", 4}, {u"<ALL>", 0}, {u"", 0}, {u"\"2-4\",7", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, tlStringAsList_countAllMembersOfIntRangeList(c.list, u",", u"\"", u" ", u" "))
            << msg(c.list);
    EXPECT_EQ(0, tlStringAsList_countAllMembersOfIntRangeList(nullptr, u",", u"\"", u" ", u" "));
    // A count beyond int is held at the largest int.
    EXPECT_EQ(2147483647,
              tlStringAsList_countAllMembersOfIntRangeList(u"-2147483647-2147483647", u",", nullptr, nullptr, nullptr));
}

// Two answers are tested independently. The result says whether the text is numeric, with blanks
// and tabs allowed between digits. The flag says whether a "-" or "," occurs. A lone "-" therefore
// gives 0 with the flag set, and "12" gives 1 with it clear.
TEST(tlStringAsList, IsNumericRange)
{
    struct Case
    {
        const TChar* text;
        int expected;
        bool hasRange;
    } cases[] = {
        {u"1-5, 8", 1, true}, {u"12", 1, false}, {u" 1\t2 ", 1, false}, {u"1.5", 0, false},
        {u" \t", 0, false},   {u"-", 0, true},   {u"a1", 0, false},     {u"", 0, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value makes the check fail if the call leaves
        // the flag untouched.
        bool hasRange = !c.hasRange;
        EXPECT_EQ(c.expected, tlStringAsList_isNumericRange(c.text, &hasRange)) << msg(c.text);
        EXPECT_EQ(c.hasRange, hasRange) << msg(c.text);
    }
    bool hasRange = true;
    EXPECT_EQ(1, tlStringAsList_isNumericRangeA("3,4", &hasRange));
    EXPECT_TRUE(hasRange);
    EXPECT_EQ(0, tlStringAsList_isNumericRangeA("3.4", nullptr));
    // A null text must also clear the flag, which is still true from the narrow call above.
    EXPECT_EQ(0, tlStringAsList_isNumericRange(nullptr, &hasRange));
    EXPECT_FALSE(hasRange);
}

TEST(tlStringAsList, ReadToIntegerArray)
{
    int values[10] = {};
    int count = -1;
    EXPECT_EQ(
        0, tlStringAsList_readToIntegerArray(values, &count, 3, u"1,2,3,4", u" ", u" ", nullptr, u",", nullptr, true));
    // The limit of 3 cuts the list short without an error: the call returns 0, and count says how
    // many slots were filled. The fourth slot must still hold its initial 0, showing that nothing
    // was written past the limit.
    EXPECT_EQ(3, count);
    EXPECT_EQ(1, values[0]);
    EXPECT_EQ(2, values[1]);
    EXPECT_EQ(3, values[2]);
    EXPECT_EQ(0, values[3]);

    // Empty and non-numeric members read as 0; a stop-before character ends
    // the list; the drop set is removed inside members.
    EXPECT_EQ(0, tlStringAsList_readToIntegerArray(values, &count, 10, u" 4, ,x,1_000\n6", u" ", u" ", u"_", u",",
                                                   u"\n", true));
    // The four members are 4, a blank one, x and 1_000, which reads as 1000 once "_" is dropped.
    // The newline ends the list, so the 6 after it is not read.
    ASSERT_EQ(4, count);
    EXPECT_EQ(4, values[0]);
    EXPECT_EQ(0, values[1]);
    EXPECT_EQ(0, values[2]);
    EXPECT_EQ(1000, values[3]);

    EXPECT_EQ(kError, tlStringAsList_readToIntegerArray(values, &count, 10, u"", nullptr, nullptr, nullptr, u",",
                                                        nullptr, true));
    EXPECT_EQ(0, count);
    // Count is set to -1 again so that the 0 expected below must come from this call. With the
    // last argument false the call fails and clears the count, even though "1,2" is readable with
    // it true.
    count = -1;
    EXPECT_EQ(kError, tlStringAsList_readToIntegerArray(values, &count, 10, u"1,2", nullptr, nullptr, nullptr, u",",
                                                        nullptr, false));
    EXPECT_EQ(0, count);
    EXPECT_EQ(kError, tlStringAsList_readToIntegerArray(nullptr, &count, 10, u"1", nullptr, nullptr, nullptr, u",",
                                                        nullptr, true));
}

// ---- comparing and combining -----------------------------------------------

TEST(tlStringAsList, MatchAsSetsAndInOrder)
{
    // With asSets the order is free, but both lists must have the same members, so "a,b" and
    // "a,b,c" differ. In order, list 1 is stepped through against list 2: for "a,b" and "a,,b" the
    // b meets the empty second member and fails.
    struct Case
    {
        const TChar* a;
        const TChar* b;
        bool ignoreCase, asSets, expected;
    } cases[] = {
        {u"a,b", u"b,a", false, true, true},
        {u"a,b", u"b,a", false, false, false},
        {u"a,b", u"a,b,c", false, true, false},
        {u"a,b", u"a, b ,c", false, false, true},  // left-over members of list 2 are not examined
        {u"a,,b", u"a,b", false, false, true},     // empty members of list 1 are skipped
        {u"a,b", u"a,,b", false, false, false},    // ... those of list 2 are not
        {u"A,b", u"b,a", true, true, true},
        {u"A,b", u"b,a", false, true, false},
        {u",", u",,", false, true, false},  // no non-empty member
        {u"x", u"x", false, false, true},   // equal as wholes
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, tlStringAsList_match(c.a, c.b, u",", u" ", c.ignoreCase, c.asSets))
            << msg(c.a) << " / " << msg(c.b) << " sets " << c.asSets;
    EXPECT_FALSE(tlStringAsList_match(nullptr, u"a", u",", u" ", false, true));
    // The narrow form gives the same split between the two modes: a and b are found in either
    // place as sets, but in order a meets b at once and fails.
    EXPECT_TRUE(tlStringAsList_matchA("a;b", "b;A", ";", " ", true, true));
    EXPECT_FALSE(tlStringAsList_matchA("a;b", "b;A", ";", " ", true, false));
}

TEST(tlStringAsList, IsSubset)
{
    // The first list is the containing one and the second is the candidate. The last argument true
    // allows any order.
    EXPECT_TRUE(tlStringAsList_isSubset(u"a,b,c", u"c, a", u",", u" ", false, true));
    // In order, the candidate's c meets the a at the front and fails, although both members are
    // present. "a,b" passes below because it agrees with the container from its first member on.
    EXPECT_FALSE(tlStringAsList_isSubset(u"a,b,c", u"c,a", u",", u" ", false, false));
    EXPECT_TRUE(tlStringAsList_isSubset(u"a,b,c", u"a,b", u",", u" ", false, false));
    EXPECT_FALSE(tlStringAsList_isSubset(u"a", u"a,x", u",", u" ", false, true));
    EXPECT_TRUE(tlStringAsList_isSubset(u"A,B", u"b", u",", u" ", true, true));
    // A candidate with no non-empty member is not accepted as a subset, even though an empty set
    // would be one in mathematics.
    EXPECT_FALSE(tlStringAsList_isSubset(u"a,b", u",", u",", u" ", false, true));
    EXPECT_FALSE(tlStringAsList_isSubset(nullptr, u"a", u",", u" ", false, true));
}

TEST(tlStringAsList, SubtractLists)
{
    Dyn out;
    // Members of the first list that are absent from the second are appended, and their number is
    // returned. The blank before b is trimmed and case ignored, so b is dropped by B, d by d, and
    // the empty member is skipped, leaving a and c.
    EXPECT_EQ(2, tlStringAsList_subtractLists(&out.p, u"a, b,c,,d", u"B,d", u",", nullptr, u" ", true, true));
    EXPECT_EQ(u"a,c", out.text());

    Dyn inOrder;
    // With the last argument false, members are compared position by position: a and c meet their
    // equals, while x meets b and is kept.
    EXPECT_EQ(1, tlStringAsList_subtractLists(&inOrder.p, u"a,x,c", u"a,b,c", u",", nullptr, u" ", false, false));
    EXPECT_EQ(u"x", inOrder.text());

    // A set of separators joins the appended members with its first one.
    Dyn cells;
    EXPECT_EQ(2, tlStringAsList_subtractLists(&cells.p, u"A;B,C", u"B", u";,", nullptr, u" ", false, true));
    EXPECT_EQ(u"A;C", cells.text());
    // Counting with the same separator set shows that the joined result can be read back as two
    // members.
    EXPECT_EQ(2, tlStringAsList_countMembers(cells.p, u";,", nullptr, nullptr, nullptr));

    EXPECT_EQ(0, tlStringAsList_subtractLists(nullptr, u"a", u"b", u",", nullptr, u" ", false, true));
    // A null second list isn't treated as an empty one: the answer is 0, not the 1 that
    // subtracting nothing from "a" would give.
    EXPECT_EQ(0, tlStringAsList_subtractLists(&out.p, u"a", nullptr, u",", nullptr, u" ", false, true));
}

TEST(tlStringAsList, AppendListsWithWildcardsAppendsUncoveredMembersOnce)
{
    Dyn list;
    ASSERT_EQ(0, tlStringDynamic_add(&list.p, u"ROAD*"));
    // Members already in the target act as patterns. ROAD1 is covered by ROAD* and left out, the
    // first BRIDGE is appended, and the second is then covered by it, so the count is 1.
    EXPECT_EQ(1, tlStringAsList_appendListsWithWildcards(&list.p, u"ROAD1,BRIDGE,BRIDGE", u",", u"\"", u" ", false,
                                                         true, false, TLSTRING_WILDCARD_LEVEL_FILENAME));
    EXPECT_EQ(u"ROAD*,BRIDGE", list.text());

    // A member with wildcards is covered only by an equal member.
    EXPECT_EQ(1, tlStringAsList_appendListsWithWildcards(&list.p, u"ROAD*, BR*", u",", u"\"", u" ", false, true, false,
                                                         TLSTRING_WILDCARD_LEVEL_FILENAME));
    EXPECT_EQ(u"ROAD*,BRIDGE,BR*", list.text());
    // Case ignored when asked.
    EXPECT_EQ(0, tlStringAsList_appendListsWithWildcards(&list.p, u"road7", u",", u"\"", u" ", false, true, true,
                                                         TLSTRING_WILDCARD_LEVEL_FILENAME));
    // Same member as in the call above, now with case respected: ROAD* no longer covers road7, so
    // it is appended.
    EXPECT_EQ(1, tlStringAsList_appendListsWithWildcards(&list.p, u"road7", u",", u"\"", u" ", false, true, false,
                                                         TLSTRING_WILDCARD_LEVEL_FILENAME));

    // Without onlyUnmatched every non-empty member goes in, capitalised when asked.
    Dyn fresh;
    EXPECT_EQ(2, tlStringAsList_appendListsWithWildcards(&fresh.p, u"road,,bridge", u",", nullptr, u" ", true, false,
                                                         false, TLSTRING_WILDCARD_LEVEL_NONE));
    EXPECT_EQ(u"Road,Bridge", fresh.text());

    // A quoted member that holds a separator stays one member.
    Dyn quoted;
    EXPECT_EQ(2, tlStringAsList_appendListsWithWildcards(&quoted.p, u"\"x,y\",z", u",", u"\"", u" ", false, true, false,
                                                         TLSTRING_WILDCARD_LEVEL_FILENAME));
    EXPECT_EQ(u"\"x,y\",z", quoted.text());
    // The quotes have to be written along with the member. Without them the comma inside would
    // split it when the result is read again, giving 3 instead of 2.
    EXPECT_EQ(2, tlStringAsList_countMembers(quoted.p, u",", u"\"", nullptr, nullptr));

    EXPECT_EQ(0, tlStringAsList_appendListsWithWildcards(nullptr, u"a", u",", nullptr, nullptr, false, false, false,
                                                         TLSTRING_WILDCARD_LEVEL_NONE));
}

TEST(tlStringAsList, RemoveMembersWithWildcards)
{
    Dyn out;
    // The result counts the members kept, not those removed. With case ignored, ROAD* takes out
    // ROAD1 and road2; the empty member is skipped, and bridge is stored without its blank.
    EXPECT_EQ(2, tlStringAsList_removeMembersWithWildcards(&out.p, u"ROAD1, bridge,road2,,X", u"ROAD*", u",", u"\"",
                                                           u" ", true, TLSTRING_WILDCARD_LEVEL_FILENAME));
    EXPECT_EQ(u"bridge,X", out.text());

    Dyn caseSensitive;
    EXPECT_EQ(1, tlStringAsList_removeMembersWithWildcards(&caseSensitive.p, u"ROAD1,road2", u"ROAD*", u",", nullptr,
                                                           nullptr, false, TLSTRING_WILDCARD_LEVEL_FILENAME));
    EXPECT_EQ(u"road2", caseSensitive.text());

    // A pattern that does not compile neither counts nor keeps a member.
    Dyn bad;
    EXPECT_EQ(0, tlStringAsList_removeMembersWithWildcards(&bad.p, u"a,b", u"(", u",", nullptr, nullptr, false,
                                                           TLSTRING_WILDCARD_LEVEL_PERL));
    // The pointer is still null: with nothing to append, no string is allocated.
    EXPECT_EQ(nullptr, bad.p);
}

// ---- wildcard matching per member ------------------------------------------

TEST(tlStringAsList, MatchWithWildcards)
{
    // Here the list holds the patterns and the text is plain. The comma is at offset 2, the blank
    // at 3 and the B at 4.
    const TChar* list = u"A*, B?";
    bool matched = false;
    const TChar* member = nullptr;
    EXPECT_EQ(0, tlStringAsList_matchWithWildcards(&matched, &member, list, u"BX", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                   u" ", u" ", nullptr, u",", u"\"", true));
    EXPECT_TRUE(matched);
    EXPECT_EQ(list + 3, member);  // the member's start, before its blank is skipped

    // Preset to a valid address so the test can see that a failed match clears it. Finding no
    // match is not an error: the status is 0 and only matched turns false.
    member = list;
    EXPECT_EQ(0, tlStringAsList_matchWithWildcards(&matched, &member, list, u"C", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                   u" ", u" ", nullptr, u",", u"\"", true));
    EXPECT_FALSE(matched);
    EXPECT_EQ(nullptr, member);

    EXPECT_EQ(0, tlStringAsList_matchWithWildcards(&matched, nullptr, list, u"bx", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                   u" ", u" ", nullptr, u",", u"\"", false));
    EXPECT_TRUE(matched);

    // An empty list is an error, unlike a list in which nothing matches. The matched pointer is
    // required, whereas the member pointer may be null.
    EXPECT_EQ(kError, tlStringAsList_matchWithWildcards(&matched, nullptr, u"", u"A", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                        nullptr, nullptr, nullptr, u",", nullptr, true));
    EXPECT_EQ(kError, tlStringAsList_matchWithWildcards(nullptr, nullptr, list, u"A", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                        nullptr, nullptr, nullptr, u",", nullptr, true));
}

TEST(tlStringAsList, MatchWithWildcardsStopsAtABadPatternOnlyWhenAskedForTheMember)
{
    // The first pattern is an unclosed group, which is not a valid Perl expression; the second
    // matches exactly "B". What happens at the first depends on whether the caller passes a member
    // pointer.
    const TChar* list = u"(,^B$";
    bool matched = true;
    const TChar* member = nullptr;
    EXPECT_EQ(kError, tlStringAsList_matchWithWildcards(&matched, &member, list, u"B", TLSTRING_WILDCARD_LEVEL_PERL,
                                                        nullptr, nullptr, nullptr, u",", nullptr, true));
    EXPECT_FALSE(matched);
    // After the error, member points at the pattern that could not be used, so the caller can tell
    // which one it was.
    EXPECT_EQ(list, member);

    // Without a member pointer the bad pattern is passed over, the second one is tried, and the
    // match succeeds with status 0.
    EXPECT_EQ(0, tlStringAsList_matchWithWildcards(&matched, nullptr, list, u"B", TLSTRING_WILDCARD_LEVEL_PERL, nullptr,
                                                   nullptr, nullptr, u",", nullptr, true));
    EXPECT_TRUE(matched);
}

TEST(tlStringAsList, FindMemberWithWildcardsAndNarrowTwin)
{
    // The roles are the reverse of matchWithWildcards: the list holds plain members, and the text
    // argument BR* is the pattern tried on each. BRIDGE starts at offset 6.
    const TChar* list = u"ROAD1,BRIDGE";
    bool matched = false;
    const TChar* member = nullptr;
    EXPECT_EQ(0,
              tlStringAsList_findMemberWithWildcards(&matched, &member, list, u"BR*", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                     nullptr, nullptr, nullptr, u",", nullptr, true));
    EXPECT_TRUE(matched);
    EXPECT_EQ(list + 6, member);

    const char* listA = "ROAD*;BRIDGE";
    const char* memberA = nullptr;
    EXPECT_EQ(0,
              tlStringAsList_matchWithWildcardsA(&matched, &memberA, listA, "ROADWAY", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                 nullptr, nullptr, nullptr, ";,", nullptr, true));
    EXPECT_TRUE(matched);
    EXPECT_EQ(listA, memberA);
    EXPECT_EQ(0, tlStringAsList_matchWithWildcardsA(&matched, &memberA, listA, "LANE", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                    nullptr, nullptr, nullptr, ";,", nullptr, true));
    EXPECT_FALSE(matched);
}

TEST(tlStringAsList, MatchStringInAlphaNumericRange)
{
    const TChar* list = u"1-9,A*";
    struct Case
    {
        const TChar* text;
        bool expected;
        // Bounds of the range that matched. They stay 0 when nothing matched or when the match
        // came from a pattern, as for "AB".
        int low, high;
        // This follows the text, not the outcome: "12" and "-3" are numeric and set it although
        // neither matches, while "AB" matches and leaves it clear.
        bool isRange;
    } cases[] = {
        {u"5", true, 1, 9, true},
        {u"12", false, 0, 0, true},  // outside 1-9; "A*" does not match 12
        {u"AB", true, 0, 0, false},  // not a number: every member is a pattern
        {u"-3", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        // The bounds are input as well as output. Two zeros on entry set no limit, since 1-9 is
        // still accepted for "5".
        int low = 0, high = 0;
        bool isRange = !c.isRange;
        EXPECT_EQ(c.expected, tlStringAsList_matchStringInAlphaNumericRange(
                                  list, c.text, TLSTRING_WILDCARD_LEVEL_FILENAME, u" ", u" ", nullptr, u",", u"\"",
                                  &low, &high, &isRange, true))
            << msg(c.text);
        EXPECT_EQ(c.low, low) << msg(c.text);
        EXPECT_EQ(c.high, high) << msg(c.text);
        EXPECT_EQ(c.isRange, isRange) << msg(c.text);
    }

    // Entry limits 0 and 31 (line weights): a range beyond 31 is not valid and
    // is then tried as a pattern; a single value is not held to the limit.
    int low = 0, high = 31;
    // 20 lies within 5-40, but 40 exceeds the entry limit of 31, so the member is tried as a
    // pattern, and that text doesn't match "20". The next call succeeds only because its text
    // equals the member.
    EXPECT_FALSE(tlStringAsList_matchStringInAlphaNumericRange(u"5-40", u"20", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                               nullptr, nullptr, nullptr, u",", nullptr, &low, &high,
                                                               nullptr, true));
    EXPECT_TRUE(tlStringAsList_matchStringInAlphaNumericRange(u"5-40", u"5-40", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                              nullptr, nullptr, nullptr, u",", nullptr, &low, &high,
                                                              nullptr, true));
    // Set again because each call may overwrite the limits with the bounds it found.
    low = 0, high = 31;
    EXPECT_TRUE(tlStringAsList_matchStringInAlphaNumericRange(u"40", u"40", TLSTRING_WILDCARD_LEVEL_NONE, nullptr,
                                                              nullptr, nullptr, u",", nullptr, &low, &high, nullptr,
                                                              true));
    EXPECT_EQ(40, low);
    EXPECT_EQ(40, high);

    // "<ALL>" has no special meaning here; it is one more member that "X" doesn't match. The three
    // output pointers may be null.
    EXPECT_FALSE(tlStringAsList_matchStringInAlphaNumericRange(u"<ALL>", u"X", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                               nullptr, nullptr, nullptr, u",", nullptr, nullptr,
                                                               nullptr, nullptr, true));
    EXPECT_FALSE(tlStringAsList_matchStringInAlphaNumericRange(nullptr, u"X", TLSTRING_WILDCARD_LEVEL_FILENAME, nullptr,
                                                               nullptr, nullptr, u",", nullptr, nullptr, nullptr,
                                                               nullptr, true));
}

// ---- walking members -------------------------------------------------------

namespace {
// Collects what the callback receives, so that a test can check which members were passed and in
// what sequence.
struct Seen
{
    // Each entry is a copy of the text, so it stays readable whatever becomes of the member
    // pointer once the callback returns.
    std::vector<std::u16string> members;
    std::vector<int> indexes;
};

// Further arguments: Seen*, int index at which to stop (-1: never).
int collect(const TChar* list, const TChar* member, int index, va_list args)
{
    (void)list;
    // These reads must agree in type and order with the extra arguments given to the
    // processMembers calls, first a Seen pointer and then an int. The compiler cannot check this,
    // and a mismatch is undefined behaviour.
    Seen* seen = va_arg(args, Seen*);
    int stopAt = va_arg(args, int);
    seen->members.push_back(member);
    seen->indexes.push_back(index);
    // A non-zero result ends the walk and becomes the walker's own return value. 7 differs from
    // both 0 and kError, so a test can tell where it came from. The member is recorded before this
    // point, so the one that stops the walk is included.
    return index == stopAt ? 7 : 0;
}
}  // namespace

TEST(tlStringAsList, ProcessMembersSkipsEmptyMembers)
{
    Seen seen;
    EXPECT_EQ(0, tlStringAsList_processMembers(collect, u"a,,b,c,", u",", &seen, -1));
    EXPECT_EQ((std::vector<std::u16string>{u"a", u"b", u"c"}), seen.members);
    // The index counts only the members passed on: b gets 1 although an empty member stands before
    // it.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), seen.indexes);

    Seen stopped;
    EXPECT_EQ(7, tlStringAsList_processMembers(collect, u"a,b,c", u",", &stopped, 1));
    EXPECT_EQ(2u, stopped.members.size());

    Seen unused;
    // An empty list, null separators and a null callback all fail before the callback is called,
    // so nothing is recorded.
    EXPECT_EQ(kError, tlStringAsList_processMembers(collect, u"", u",", &unused, -1));
    EXPECT_EQ(kError, tlStringAsList_processMembers(collect, u"a", nullptr, &unused, -1));
    EXPECT_EQ(kError, tlStringAsList_processMembers(nullptr, u"a", u",", &unused, -1));
    EXPECT_TRUE(unused.members.empty());
}

TEST(tlStringAsList, ProcessMembersExtHonoursQuotesAndTheMaximum)
{
    Seen seen;
    // The maximum of 2 counts passed members only. The quoted x,y is first, the empty one uses no
    // place, z is second, and w is not reached. Stopping at the maximum still returns 0.
    EXPECT_EQ(0, tlStringAsList_processMembersExt(collect, u"\"x,y\",,z,w", u",", u"\"", 2, &seen, -1));
    EXPECT_EQ((std::vector<std::u16string>{u"x,y", u"z"}), seen.members);

    Seen all;
    // A maximum of 0 means no limit, so w is passed as well.
    EXPECT_EQ(0, tlStringAsList_processMembersExt(collect, u"\"x,y\",,z,w", u",", u"\"", 0, &all, -1));
    EXPECT_EQ(3u, all.members.size());

    // A member longer than the 1,024-unit buffer is passed whole.
    std::u16string longMember(1500, u'q');
    std::u16string longList = u"a," + longMember + u",b";
    Seen big;
    EXPECT_EQ(0, tlStringAsList_processMembersExt(collect, longList.c_str(), u",", nullptr, 0, &big, -1));
    ASSERT_EQ(3u, big.members.size());
    EXPECT_EQ(longMember, big.members[1]);

    Seen none;
    // Separators alone leave no member to pass, which is reported as an error just like an empty
    // list.
    EXPECT_EQ(kError, tlStringAsList_processMembersExt(collect, u",,", u",", nullptr, 0, &none, -1));
    EXPECT_TRUE(none.members.empty());
}

// ---- real-number ranges ----------------------------------------------------

class tlStringAsListUnits : public ::testing::Test
{
protected:
    // The default active model: 1000 UORs per master unit, 3 + 2 decimals.
    void SetUp() override { dgnhost_resetActiveModel(); }
    // Resetting afterwards too keeps any change to the active model from reaching later tests.
    void TearDown() override { dgnhost_resetActiveModel(); }
};

TEST_F(tlStringAsListUnits, DynamicAddDoubleRange)
{
    Dyn list;
    // Each call appends one entry and puts ", " before it if the string already has text. The 3 is
    // an upper limit on decimals: trailing zeros are dropped, but one decimal stays, so 1.0 is
    // written "1.0".
    EXPECT_EQ(0, tlStringAsList_dynamicAddDoubleRange(&list.p, 1.0, 2.5, 3, false));
    EXPECT_EQ(0, tlStringAsList_dynamicAddDoubleRange(&list.p, 2.0, 2.0, 3, false));
    EXPECT_EQ(0, tlStringAsList_dynamicAddDoubleRange(&list.p, 3.0, 2.0, 3, false));  // only the low value
    EXPECT_EQ(0, tlStringAsList_dynamicAddDoubleRange(&list.p, 1.23456, 1.23456, 2, false));
    EXPECT_EQ(u"1.0-2.5, 2.0, 3.0, 1.23", list.text());
    // Working units: UORs of the active model written in master units.
    EXPECT_EQ(0, tlStringAsList_dynamicAddDoubleRange(&list.p, 500.0, 2500.0, 3, true));
    EXPECT_EQ(u"1.0-2.5, 2.0, 3.0, 1.23, 0.5-2.5", list.text());
    // A null target is an error here, not a count of 0 as with the calls that append lists.
    EXPECT_EQ(kError, tlStringAsList_dynamicAddDoubleRange(nullptr, 1.0, 2.0, 3, false));
}

TEST_F(tlStringAsListUnits, DynamicAddDoubleRangeOfLongValues)
{
    // Long value texts (three significant figures of 1e-300, every digit of
    // -1e300) are written whole.
    Dyn list;
    EXPECT_EQ(0, tlStringAsList_dynamicAddDoubleRange(&list.p, 1e-300, 1e-300, -3, false));
    EXPECT_EQ(u"0." + std::u16string(299, u'0') + u"1", list.text());
    Dyn wide;
    EXPECT_EQ(0, tlStringAsList_dynamicAddDoubleRange(&wide.p, -1e300, 5.0, 2, false));
    // Enough room for the sign, 301 digits, ".0" and the terminator.
    char low[400];
    // The digits are taken from the C library because 1e300 has no exact double, so the expected
    // text isn't simply a 1 with 300 zeros.
    std::snprintf(low, sizeof low, "%.1f", -1e300);
    std::u16string expected(low, low + std::strlen(low));
    EXPECT_EQ(expected + u"-5.0", wide.text());
}

TEST_F(tlStringAsListUnits, FixedScaleDoubleRange)
{
    // The text is scaled in place, each number on its own, and written back with at least one
    // decimal. It may therefore grow, and the array needs room beyond its initial text.
    TChar buffer[64] = u"1-2, 3";
    EXPECT_EQ(0, tlStringAsList_fixedScaleDoubleRange(buffer, 63, 2.0, false));
    EXPECT_EQ(u"2.0-4.0, 6.0", str(buffer));

    // Too long for the size: whole members are dropped at the last ",".
    TChar small[64] = u"1-2, 3, 4";
    EXPECT_EQ(10, tlStringAsList_fixedScaleDoubleRange(small, 10, 1.0, false));  // "1.0-2.0, 3.0, 4.0" -> 7
    // The full result has 17 characters and the kept part 7, so the return value of 10 is the
    // number of characters cut off. That it equals the size passed is a coincidence.
    EXPECT_EQ(u"1.0-2.0", str(small));

    // A negative factor keeps the smaller value first.
    TChar negative[64] = u"1-2";
    // Scaling turns 1 and 2 into -1 and -2, so the two ends have to change places to keep the
    // range running from low to high.
    EXPECT_EQ(0, tlStringAsList_fixedScaleDoubleRange(negative, 63, -1.0, false));
    EXPECT_EQ(u"-2.0--1.0", str(negative));

    // Working units: 1.5 m read as 1500 UORs, doubled, written as 3.0.
    TChar units[64] = u"1.5";
    EXPECT_EQ(0, tlStringAsList_fixedScaleDoubleRange(units, 63, 2.0, true));
    EXPECT_EQ(u"3.0", str(units));

    // -1 marks unusable arguments: a null buffer, a size of 0 or a factor of 0. It cannot be
    // confused with a cut, which returns a positive count.
    EXPECT_EQ(-1, tlStringAsList_fixedScaleDoubleRange(nullptr, 63, 2.0, false));
    EXPECT_EQ(-1, tlStringAsList_fixedScaleDoubleRange(buffer, 0, 2.0, false));
    EXPECT_EQ(-1, tlStringAsList_fixedScaleDoubleRange(buffer, 63, 0.0, false));

    char narrow[64] = "1-2, 0.25";
    EXPECT_EQ(0, tlStringAsList_fixedScaleDoubleRangeA(narrow, 56, 3.0, false));
    EXPECT_STREQ("3.0-6.0, 0.75", narrow);
    char cut[64] = "1, 2, 3";
    // 13 characters are cut to 8, hence 5. The kept text fills the size of 8 exactly, so the size
    // doesn't include the terminator, and the array must be at least one longer.
    EXPECT_EQ(5, tlStringAsList_fixedScaleDoubleRangeA(cut, 8, 1.0, false));  // "1.0, 2.0, 3.0" -> "1.0, 2.0"
    EXPECT_STREQ("1.0, 2.0", cut);
}
