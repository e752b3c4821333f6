// Compares and searches without wildcards, character classes and the numeric
// range member reader.
#include <gtest/gtest.h>

#include <string>

#include "tlStringMatch.h"

namespace {

// Pins the results of text comparing, searching and character class functions by calling them on
// literal texts, in wide and narrow forms. The tests share no state, so they can run in any order.
// Compares report equality as 0, searches return a pointer into the searched text or null, and
// class checks return a bool. Null input is answered differently per group: whole-text compares
// give 0, prefix and suffix compares give -1, searches give null and class checks give false. The
// last test runs a table through a range reader whose bounds are both input and output.
TEST(tlStringMatch_cmpNoCase, WholeTextsAndCounts)
{
    EXPECT_EQ(0, tlStringMatch_cmpNoCase(u"RoadName", u"ROADNAME"));
    EXPECT_LT(tlStringMatch_cmpNoCase(u"abc", u"ABD"), 0);
    EXPECT_GT(tlStringMatch_cmpNoCase(u"abc", u"AB"), 0);  // the longer text decides
    EXPECT_LT(tlStringMatch_cmpNoCase(u"AB", u"abc"), 0);
    // Null gives 0, the same result as equal texts, so the return value alone cannot tell the two
    // apart.
    EXPECT_EQ(0, tlStringMatch_cmpNoCase(nullptr, u"x"));
    EXPECT_EQ(0, tlStringMatch_cmpNoCaseN(u"ABCx", u"abcy", 3));
    EXPECT_NE(0, tlStringMatch_cmpNoCaseN(u"ABCx", u"abcy", 4));
    EXPECT_EQ(0, tlStringMatch_cmpNoCaseA("RoadName", "ROADNAME"));
    EXPECT_GT(tlStringMatch_cmpNoCaseA("abc", "AB"), 0);
    EXPECT_EQ(0, tlStringMatch_cmpNoCaseNA("ABCx", "abcy", 3));
    EXPECT_EQ(0, tlStringMatch_cmpNoCaseNA(nullptr, "abcy", 3));
}

TEST(tlStringMatch_cmpNoWhiteSpace, IgnoresBlanksTabsAndLineEnds)
{
    EXPECT_EQ(0, tlStringMatch_cmpNoWhiteSpace(u"a b\tc\r\n", u"abc", true, 10));
    EXPECT_EQ(0, tlStringMatch_cmpNoWhiteSpace(u"A B", u"ab", false, 10));
    EXPECT_NE(0, tlStringMatch_cmpNoWhiteSpace(u"A B", u"ab", true, 10));
    // The count covers the characters left after blanks are passed over. With 2, "a b x" and "ab
    // y" both give "ab"; with 3, the next line reaches x against y.
    EXPECT_EQ(0, tlStringMatch_cmpNoWhiteSpace(u"a b x", u"ab y", true, 2));
    EXPECT_NE(0, tlStringMatch_cmpNoWhiteSpace(u"a b x", u"ab y", true, 3));
    EXPECT_EQ(0, tlStringMatch_cmpNoWhiteSpace(nullptr, u"ab", true, 3));
}

TEST(tlStringMatch_cmpPrefixSuffix, BeginningsAndEnds)
{
    EXPECT_EQ(0, tlStringMatch_cmpPrefixNoCase(u"RoadName", u"ROAD"));
    EXPECT_NE(0, tlStringMatch_cmpPrefixNoCase(u"Ro", u"ROAD"));
    // Null on either side gives -1, so unlike the whole-text compares a null never looks like a
    // match.
    EXPECT_EQ(-1, tlStringMatch_cmpPrefixNoCase(nullptr, u"ROAD"));
    EXPECT_EQ(-1, tlStringMatch_cmpPrefixNoCase(u"Road", nullptr));
    EXPECT_EQ(0, tlStringMatch_cmpPrefixNoCaseA("RoadName", "rOAD"));
    EXPECT_EQ(-1, tlStringMatch_cmpPrefixNoCaseA(nullptr, "rOAD"));

    EXPECT_EQ(0, tlStringMatch_cmpSuffixNoCase(u"plan.DGN", u".dgn"));
    EXPECT_NE(0, tlStringMatch_cmpSuffixNoCase(u"plan.dgn", u".bak"));
    EXPECT_NE(0, tlStringMatch_cmpSuffixNoCase(u"gn", u".dgn"));
    EXPECT_EQ(-1, tlStringMatch_cmpSuffixNoCase(nullptr, u".dgn"));
    EXPECT_EQ(0, tlStringMatch_cmpSuffixNoCaseA("plan.DGN", ".dgn"));

    // The count takes that many characters from the end of both texts: 4 gives ".dgn" on each
    // side, so the differing "plan" and "x" play no part.
    EXPECT_EQ(0, tlStringMatch_cmpSuffixN(u"plan.dgn", u"x.dgn", 4));
    EXPECT_NE(0, tlStringMatch_cmpSuffixN(u"plan.DGN", u"x.dgn", 4));
    EXPECT_NE(0, tlStringMatch_cmpSuffixN(u"plan.dgn", u"x.dgn", 6));  // "n.dgn" against the whole "x.dgn"
    // A count of 0 gives -1 and is not treated as an empty suffix that matches.
    EXPECT_EQ(-1, tlStringMatch_cmpSuffixN(u"plan.dgn", u"x.dgn", 0));
    EXPECT_EQ(-1, tlStringMatch_cmpSuffixN(nullptr, u"x.dgn", 4));
    EXPECT_EQ(0, tlStringMatch_cmpSuffixNoCaseN(u"plan.DGN", u"x.dgn", 4));
    EXPECT_EQ(-1, tlStringMatch_cmpSuffixNoCaseN(u"plan.DGN", u"x.dgn", 0));
    EXPECT_EQ(0, tlStringMatch_cmpSuffixNoCaseNA("plan.DGN", "x.dgn", 4));
    EXPECT_EQ(-1, tlStringMatch_cmpSuffixNoCaseNA("plan.DGN", nullptr, 4));
}

TEST(tlStringMatch_find, Searches)
{
    const char16_t* text = u"Main Road";
    EXPECT_EQ(text + 5, tlStringMatch_findTStringI(text, u"ROAD"));
    EXPECT_EQ(nullptr, tlStringMatch_findTStringI(text, u"street"));
    EXPECT_EQ(nullptr, tlStringMatch_findTStringI(nullptr, u"road"));
    const char* narrow = "Main Road";
    // EXPECT_EQ on char pointers compares addresses, so this checks where the hit lies, not what
    // it reads.
    EXPECT_EQ(narrow + 5, tlStringMatch_findAStringI(narrow, "rOaD"));
    EXPECT_EQ(nullptr, tlStringMatch_findAStringI(narrow, nullptr));

    EXPECT_EQ(nullptr, tlStringMatch_findStringNI(text, u"road", 8));  // "Main Roa"
    EXPECT_EQ(text + 5, tlStringMatch_findStringNI(text, u"road", 9));
    // A limit larger than the text is accepted; the 9 characters of "Main Road" are searched and
    // the hit is still found.
    EXPECT_EQ(text + 5, tlStringMatch_findStringNI(text, u"road", 100));
    EXPECT_EQ(nullptr, tlStringMatch_findStringNI(text, u"road", 0));
    EXPECT_EQ(nullptr, tlStringMatch_findStringNI(u"Ro", u"road", 10));
    EXPECT_EQ(narrow + 5, tlStringMatch_findStringNAI(narrow, "ROAD", 9));
    EXPECT_EQ(nullptr, tlStringMatch_findStringNAI(narrow, "ROAD", 8));

    const char16_t* abc = u"abcdef";
    // The two numbers limit the searched text and the pattern, so only "cd" of "cdxx" is looked
    // for. The final flag makes the search case-sensitive.
    EXPECT_EQ(abc + 2, tlStringMatch_findStringExt(abc, u"cdxx", 6, 2, true));
    EXPECT_EQ(abc + 2, tlStringMatch_findStringExt(abc, u"CD", 6, 2, false));
    EXPECT_EQ(nullptr, tlStringMatch_findStringExt(abc, u"CD", 6, 2, true));
    // The hit must lie wholly inside the limit: "cd" takes positions 2 and 3, so a limit of 3 cuts
    // off the d and 4 is just enough.
    EXPECT_EQ(nullptr, tlStringMatch_findStringExt(abc, u"cd", 3, 2, true));
    EXPECT_EQ(abc + 2, tlStringMatch_findStringExt(abc, u"cd", 4, 2, true));
    EXPECT_EQ(nullptr, tlStringMatch_findStringExt(abc, u"cd", 0, 2, true));
    EXPECT_EQ(nullptr, tlStringMatch_findStringExt(abc, u"cd", 6, 0, true));

    const char16_t* list = u"abc;d,e";
    // The second text is a set of characters, not a sequence. The earliest member in the list
    // wins, here ";" at 3 before "," at 5, whatever the order within the set.
    EXPECT_EQ(list + 3, tlStringMatch_findSubString(list, u",;"));
    EXPECT_EQ(nullptr, tlStringMatch_findSubString(list, u"xyz"));
    EXPECT_EQ(nullptr, tlStringMatch_findSubString(list, nullptr));
}

TEST(tlStringMatch_isQuoted, Table)
{
    // A quoted text needs one quote at each end with something between them. An empty pair fails,
    // and so does a doubled quote at either end.
    struct
    {
        const char16_t* text;
        const char16_t* quote;
        bool expected;
    } cases[] = {
        {u"\"a\"", u"\"", true},    {u"\"a,b\"", u"\"", true}, {u"\"\"", u"\"", false},    {u"\"\"a\"", u"\"", false},
        {u"\"a\"\"", u"\"", false}, {u"'a'", u"'", true},      {u"'a'", u"\"", false},     {u"a", u"\"", false},
        {u"", u"\"", false},        {nullptr, u"\"", false},   {u"\"a\"", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, tlStringMatch_isQuoted(c.text, c.quote));
}

TEST(tlStringMatch_classes, NumericAlphaPrintable)
{
    // text, all, decimal point, leading minus
    EXPECT_TRUE(tlStringMatch_isNumeric(u"-12", true, false, true));
    // True means that the characters are permitted, not that the text converts to a number: a lone
    // minus passes, and so does "1.2.3" below.
    EXPECT_TRUE(tlStringMatch_isNumeric(u"-", true, false, true));
    EXPECT_FALSE(tlStringMatch_isNumeric(u"-12", true, false, false));
    EXPECT_FALSE(tlStringMatch_isNumeric(u"1.5", true, false, true));
    EXPECT_TRUE(tlStringMatch_isNumeric(u"1.2.3", true, true, false));
    EXPECT_FALSE(tlStringMatch_isNumeric(u"1-2", true, false, true));
    // With the first flag false, one digit anywhere is enough.
    EXPECT_TRUE(tlStringMatch_isNumeric(u"ab1", false, false, false));
    EXPECT_FALSE(tlStringMatch_isNumeric(u"abc", false, true, true));
    EXPECT_FALSE(tlStringMatch_isNumeric(u"", true, false, false));
    EXPECT_FALSE(tlStringMatch_isNumeric(nullptr, true, false, false));
    EXPECT_TRUE(tlStringMatch_isNumericA("-1.5", true, true, true));
    EXPECT_FALSE(tlStringMatch_isNumericA("1x", true, true, true));
    EXPECT_TRUE(tlStringMatch_isNumericW(u"42", true, false, false));

    // The wide form accepts U+00A5 and rejects its neighbour U+00A6, while the narrow form below
    // rejects the byte 0xA5, so the two differ outside ASCII.
    EXPECT_TRUE(tlStringMatch_isAlpha(u"\u00a5", true));
    EXPECT_FALSE(tlStringMatch_isAlpha(u"\u00a6", true));
    EXPECT_TRUE(tlStringMatch_isAlpha(u"Road", true));
    EXPECT_FALSE(tlStringMatch_isAlpha(u"Road1", true));
    EXPECT_TRUE(tlStringMatch_isAlpha(u"12a", false));
    EXPECT_FALSE(tlStringMatch_isAlpha(u"", false));
    EXPECT_TRUE(tlStringMatch_isAlphaA("Road", true));
    EXPECT_FALSE(tlStringMatch_isAlphaA("\xa5", true));
    EXPECT_TRUE(tlStringMatch_isAlphaNumeric(u"Road12", true));
    EXPECT_FALSE(tlStringMatch_isAlphaNumeric(u"Road-12", true));
    EXPECT_TRUE(tlStringMatch_isAlphaNumeric(u"--1", false));

    // An empty text passes when all characters must be printable and fails when one is required.
    // The numeric check differs: it rejects empty text even in its "all" mode.
    EXPECT_TRUE(tlStringMatch_isPrintable(u"", true));
    EXPECT_FALSE(tlStringMatch_isPrintable(u"", false));
    EXPECT_FALSE(tlStringMatch_isPrintable(nullptr, true));
    EXPECT_FALSE(tlStringMatch_isPrintable(u"a\tb", true));
    EXPECT_TRUE(tlStringMatch_isPrintable(u"a\tb", false));
    EXPECT_FALSE(tlStringMatch_isPrintable(u"\u007f", false));
    EXPECT_FALSE(tlStringMatch_isPrintable(u"\u00ff", false));
    EXPECT_TRUE(tlStringMatch_isPrintable(u"\u00fe\u6f22", true));
}

TEST(tlStringMatch_isValidNumericRange, Members)
{
    struct
    {
        const char16_t* text;
        bool allowSingle;
        // Values placed in the bounds before the call. A high of 31 is an inclusive ceiling for a
        // range: "5-31" passes, "5-40" fails and leaves 31 in place. An entry of 0 sets no
        // ceiling, as "2-7" shows, and the single value "40" ignores it.
        int entryLow, entryHigh;
        bool valid;
        // Bounds expected afterwards, also on failure. "7-3" fails with low already set to 7 and
        // high untouched, so the outputs mean nothing without the result. An oversized low is held
        // at 2147483647, which makes "99999999999-3" a descending range.
        int low, high;
        bool isRange;
    } cases[] = {
        {u"-5--3", true, 0, 0, true, -5, -3, true},
        {u"-5-3", true, 0, 0, true, -5, 3, true},
        {u"2-7", true, 0, 0, true, 2, 7, true},
        {u" 2 - 7 ", true, 0, 0, true, 2, 7, true},
        {u"- 5 - - 3", true, 0, 0, true, -5, -3, true},
        {u"7-3", true, 0, 0, false, 7, 0, true},
        {u"5", true, 0, 0, true, 5, 5, false},
        {u"-5", true, 0, 0, true, -5, -5, false},
        {u"5", false, 0, 0, false, 5, 5, false},
        {u"5-40", true, 0, 31, false, 5, 31, true},
        {u"5-31", true, 0, 31, true, 5, 31, true},
        {u"40", true, 0, 31, true, 40, 40, false},
        {u"1.5", true, 0, 0, false, 0, 0, false},
        {u"5--3", true, 0, 0, false, 5, 0, true},  // 5 to -3, not the single value 5
        {u"1-4-3", true, 0, 0, false, 1, 0, false},
        {u"5-", true, 0, 0, false, 5, 0, false},
        {u"-", true, 0, 0, false, 0, 0, false},
        {u"", true, 0, 0, false, 0, 0, false},
        {u"x-3", true, 0, 0, false, 0, 0, false},
        {u"99999999999-3", true, 0, 0, false, 2147483647, 0, true},
    };
    for (const auto& c : cases) {
        int low = c.entryLow, high = c.entryHigh;
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the check.
        bool isRange = !c.isRange;
        // Narrows the text one unit at a time for the failure message, which suffices because the
        // table holds only ASCII.
        std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(c.valid, tlStringMatch_isValidNumericRange(c.text, c.allowSingle, &low, &high, &isRange)) << name;
        EXPECT_EQ(c.low, low) << name;
        EXPECT_EQ(c.high, high) << name;
        EXPECT_EQ(c.isRange, isRange) << name;
    }
    // Starts true to prove that null text still clears the flag.
    bool isRange = true;
    EXPECT_FALSE(tlStringMatch_isValidNumericRange(nullptr, true, nullptr, nullptr, &isRange));
    EXPECT_FALSE(isRange);
    // The outputs are optional: the range is still checked when all three pointers are null.
    EXPECT_TRUE(tlStringMatch_isValidNumericRange(u"3-4", true, nullptr, nullptr, nullptr));
}

}  // namespace
