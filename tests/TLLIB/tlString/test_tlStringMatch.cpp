// The wildcard matcher, its companions, replacement through wildcards and the
// pattern hints.
#include <gtest/gtest.h>

#include <string>

#include "dlmSystem.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"

namespace {

// One row of a match table. The level is a plain int, cast at the call, so rows can be written by
// number from 0 to 5.
struct MatchCase
{
    const char16_t* pattern;
    const char16_t* text;
    int level;
    bool caseSensitive;
    bool expected;
};

// Builds the label printed when a row fails. Characters of 128 and above become "#", because the
// label is a narrow string and cannot hold them in one char.
std::string show(const MatchCase& c)
{
    std::string s = "level " + std::to_string(c.level) + (c.caseSensitive ? " cs " : " ci ") + "pattern '";
    for (const char16_t* p = c.pattern; *p; ++p)
        s += *p < 128 ? (char)*p : '#';
    s += "' text '";
    for (const char16_t* p = c.text; *p; ++p)
        s += *p < 128 ? (char)*p : '#';
    return s + "'";
}

// Levels 0 to 3 compare the pattern with the whole text, so "*.dgn" does not accept "plan.dgn2".
// Each level gives meaning to more characters; below its level a character such as "[" or "|"
// matches only itself.
TEST(tlStringMatch_withWildcards, LevelTable)
{
    // A set takes exactly one character, so even "[^A]" fails on an empty text, and "[C-A]" works
    // as the range from A to C. Each "|" takes no character or one: "A|C" accepts "AC" and "ABC",
    // while "ABBC" needs "A||C". For "[A*,B]C" on "AXC", the star could run to the end and take
    // "XC", but it must stop after "X" so that the final "C" still finds its character.
    const MatchCase cases[] = {
        // level 0: plain equality
        {u"ABC", u"abc", 0, false, true},
        {u"ABC", u"abc", 0, true, false},
        {u"AB", u"ABC", 0, false, false},
        {u"A*", u"AB", 0, false, false},
        {u"A*", u"A*", 0, true, true},
        // level 1: "*" and "?"
        {u"A*C", u"ABBC", 1, true, true},
        {u"A*C", u"AC", 1, true, true},
        {u"A*C", u"ABBD", 1, true, false},
        {u"A?C", u"ABC", 1, true, true},
        {u"A?C", u"AC", 1, true, false},
        {u"*", u"", 1, true, true},
        {u"A*", u"A", 1, true, true},
        {u"*.dgn", u"plan.dgn2", 1, true, false},
        {u"*.dgn", u"plan.dgn", 1, true, true},
        {u"*.DGN", u"plan.dgn", 1, false, true},
        {u"*.DGN", u"plan.dgn", 1, true, false},
        {u"*_*_*", u"a_b_c", 1, true, true},
        {u"[A]1", u"A1", 1, true, false},  // no sets at level 1
        {u"[A]1", u"[A]1", 1, true, true},
        // level 2: bracket sets
        {u"[A-C]1", u"B1", 2, true, true},
        {u"[A-C]1", u"D1", 2, true, false},
        {u"[^A-C]1", u"B1", 2, true, false},
        {u"[^A-C]1", u"D1", 2, true, true},
        {u"[C-A]1", u"B1", 2, true, true},
        {u"[a-c]1", u"B1", 2, false, true},
        {u"[a-c]1", u"B1", 2, true, false},
        {u"[?]X", u"QX", 2, true, true},
        {u"[?]X", u"X", 2, true, false},
        {u"[ABC]", u"", 2, true, false},
        {u"[^A]", u"", 2, true, false},
        {u"[-A]", u"-", 2, true, true},
        {u"L[0-9][0-9]*", u"L12_WALL", 2, true, true},
        {u"A|C", u"ABC", 2, true, false},  // "|" is plain at level 2
        {u"A|C", u"A|C", 2, true, true},
        {u"A[1", u"A[1", 2, true, true},  // a "[" never closed stands for itself
        {u"A[1", u"AX1", 2, true, false},
        // level 3: optional characters and alternatives
        {u"AB|", u"AB", 3, true, true},
        {u"AB|", u"ABX", 3, true, true},
        {u"AB|", u"ABXY", 3, true, false},
        {u"A|C", u"AC", 3, true, true},
        {u"A|C", u"ABC", 3, true, true},
        {u"A|C", u"ABBC", 3, true, false},
        {u"A||C", u"ABBC", 3, true, true},
        {u"[ROAD,STREET]1", u"STREET1", 3, true, true},
        {u"[ROAD,STREET]1", u"ROAD1", 3, true, true},
        {u"[ROAD,STREET]1", u"LANE1", 3, true, false},
        {u"[road,street]1", u"STREET1", 3, false, true},
        {u"[ROAD*,X]", u"ROADWAY", 3, true, true},
        {u"[ROAD*,X]", u"X", 3, true, true},
        {u"[ROAD*,X]", u"STREET", 3, true, false},
        {u"[A*,B]C", u"AXC", 3, true, true},  // the alternative gives back what the rest needs
        {u"[AB,A]B", u"AB", 3, true, true},   // a later alternative is tried when the rest fails
        {u"[A[0-9],B]X", u"A5X", 3, true, true},
        {u"[AB-CD,EF]", u"AB-CD", 3, true, true},  // "-" outside brackets is plain
        {u"[^A,B]X", u"CX", 3, true, true},
        {u"[^A,B]X", u"AX", 3, true, false},
        {u"[,A]", u",", 3, true, true},  // a leading "," is a plain set member
    };
    for (const MatchCase& c : cases) {
        // Starts as the opposite of the expected answer, so a call that returns without writing
        // the flag fails the row.
        bool matched = !c.expected;
        // Status 0 means that the pattern could be evaluated, not that it matched; rows that
        // expect no match also require 0.
        EXPECT_EQ(0, tlStringMatch_withWildcards(&matched, c.pattern, c.text, (TLSTRING_WILDCARD_Level)c.level,
                                                 c.caseSensitive))
            << show(c);
        EXPECT_EQ(c.expected, matched) << show(c);
    }
}

// Levels 4 and 5 look for the expression anywhere in the text, unlike the lower levels: "RO.D" is
// found inside "BROADWAY", and only "^" and "$" tie it to the ends.
TEST(tlStringMatch_withWildcards, RegularExpressions)
{
    const MatchCase cases[] = {
        {u"^R.*D$", u"ROAD", 4, true, true},
        {u"^R.*D$", u"BROAD", 4, true, false},
        {u"RO.D", u"BROADWAY", 4, true, true},
        {u"road", u"ROAD", 4, false, true},
        {u"road", u"ROAD", 4, true, false},
        {u"^.$", u"\u00e9", 4, true, true},  // one character, whatever the locale
        {u"^\u00c9$", u"\u00e9", 4, false, true},
        {u"^R.*D$", u"ROAD", 5, true, true},
        {u"XYZ", u"ROAD", 5, true, false},
        {u"OA", u"BROADWAY", 5, true, true},
        {u"^road$", u"ROAD", 5, false, true},
        {u"^road$", u"ROAD", 5, true, false},
        {u"^.$", u"\u00e9", 5, true, true},
        {u"^(ABC|DEF)[0-9]+$", u"DEF42", 5, true, true},
    };
    for (const MatchCase& c : cases) {
        bool matched = !c.expected;
        EXPECT_EQ(0, tlStringMatch_withWildcards(&matched, c.pattern, c.text, (TLSTRING_WILDCARD_Level)c.level,
                                                 c.caseSensitive))
            << show(c);
        EXPECT_EQ(c.expected, matched) << show(c);
    }
}

// The parenthesis is never closed. Such a pattern gives an error status and also sets the flag to
// false, so a caller that reads only the flag sees no match.
TEST(tlStringMatch_withWildcards, PatternsThatDoNotCompile)
{
    bool matched = true;
    EXPECT_EQ(0x8000, tlStringMatch_withWildcards(&matched, u"(ROAD", u"ROAD", TLSTRING_WILDCARD_LEVEL_PERL, true));
    EXPECT_FALSE(matched);
    // Set back to true, since the first call has cleared it and the second must be seen to clear
    // it too.
    matched = true;
    int status = tlStringMatch_withWildcards(&matched, u"(ROAD", u"ROAD", TLSTRING_WILDCARD_LEVEL_POSIX, true);
    EXPECT_NE(0, status);
    EXPECT_NE(0x8000, status);  // regcomp's own error code
    EXPECT_FALSE(matched);
}

// Refused arguments do not touch the flag, unlike a pattern that fails to compile. It starts as
// true here because a stray write of "no match" would then show.
TEST(tlStringMatch_withWildcards, BadArgumentsLeaveTheFlag)
{
    bool matched = true;
    EXPECT_EQ(0x8000, tlStringMatch_withWildcards(nullptr, u"A", u"A", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(0x8000, tlStringMatch_withWildcards(&matched, nullptr, u"A", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(0x8000, tlStringMatch_withWildcards(&matched, u"A", nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    // Levels run from 0 to 5, so 6 and -1 are the nearest values outside.
    EXPECT_EQ(0x8000, tlStringMatch_withWildcards(&matched, u"A", u"A", (TLSTRING_WILDCARD_Level)6, true));
    EXPECT_EQ(0x8000, tlStringMatch_withWildcards(&matched, u"A", u"A", (TLSTRING_WILDCARD_Level)-1, true));
    EXPECT_TRUE(matched);
    EXPECT_EQ(0x8000, tlStringMatch_withWildcardsA(&matched, nullptr, "A", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_TRUE(matched);
}

// Guards the running time without measuring it: a matcher that tried each way of sharing out the
// text would hardly finish.
TEST(tlStringMatch_withWildcards, ManyStarsStayFast)
{
    std::u16string text(400, u'a');
    bool matched = true;
    // The text has no "b", so the answer is known only once all the ways to divide 400 characters
    // among nine stars are ruled out. Positions already found hopeless must not be tried again.
    EXPECT_EQ(0, tlStringMatch_withWildcards(&matched, u"*a*a*a*a*a*a*a*a*b", text.c_str(),
                                             TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_FALSE(matched);
    // Each "|" may take a character or not, which doubles the paths of a plain search. No path can
    // cover 400 characters, as each bar takes one at most.
    EXPECT_EQ(0, tlStringMatch_withWildcards(&matched, u"||||||||||||||||||||||||b", text.c_str(),
                                             TLSTRING_WILDCARD_LEVEL_EXTENDED, true));
    EXPECT_FALSE(matched);
}

// Zero times or fewer gives an empty string.
std::u16string repeated(const char16_t* piece, int times)
{
    std::u16string out;
    for (int k = 0; k < times; ++k)
        out += piece;
    return out;
}

TEST(tlStringMatch_withWildcards, LongPatternsAgainstLongTextsKeepTheirResults)
{
    // 200 pattern characters against 10000 text characters make about two million pairs of
    // positions. The match exists: 100 of the letters are taken literally and the stars share the
    // other 9900.
    const std::u16string stars = repeated(u"*a", 100), text(10000, u'a');
    bool matched = false;
    EXPECT_EQ(
        0, tlStringMatch_withWildcards(&matched, stars.c_str(), text.c_str(), TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_TRUE(matched);
    // The added "b" occurs nowhere in the text, so the same amount of work must now end without a
    // match.
    EXPECT_EQ(0, tlStringMatch_withWildcards(&matched, (stars + u"b").c_str(), text.c_str(),
                                             TLSTRING_WILDCARD_LEVEL_EXTENDED, true));
    EXPECT_FALSE(matched);
    // More pattern-and-text pairs than 2^24: every pair is still answered once.
    const std::u16string longStars = repeated(u"*a", 850) + u"b";
    // The longer pattern has 850 * 2 + 1 = 1701 characters, and 1701 * 10000 is 17,010,000 pairs,
    // just over 2^24 = 16,777,216. The flag starts as true so that the expected false has to be
    // written.
    matched = true;
    EXPECT_EQ(0, tlStringMatch_withWildcards(&matched, longStars.c_str(), text.c_str(),
                                             TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_FALSE(matched);
    // Optional characters and alternatives between the stars.
    const std::u16string mixed = repeated(u"*|[a,b*]", 40) + u"c";
    matched = true;
    EXPECT_EQ(
        0, tlStringMatch_withWildcards(&matched, mixed.c_str(), text.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED, true));
    EXPECT_FALSE(matched);
    // With a final "c" the match exists: each of the 40 groups can take a single "a" through its
    // alternative, and a star takes the remaining 9960.
    EXPECT_EQ(0, tlStringMatch_withWildcards(&matched, mixed.c_str(), (text + u"c").c_str(),
                                             TLSTRING_WILDCARD_LEVEL_EXTENDED, true));
    EXPECT_TRUE(matched);
}

// The pattern holds 101 stars, and the text is 300 + 1 + 9699 = 10000 characters long, so the
// pieces have to be found on a long match too.
TEST(tlStringMatch_replaceWithWildcards, PiecesOfALongMatch)
{
    // The first "*" is as short as the rest of the pattern allows.
    const std::u16string pattern = u"*b" + repeated(u"*a", 100);
    const std::u16string text = std::u16string(300, u'c') + u"b" + std::u16string(9699, u'a');
    // Room for 511 characters and the terminator, the most that the replacement writes.
    TChar out[512];
    // One star in the replacement uses only the first piece; the other 100 are dropped without an
    // error.
    EXPECT_EQ(0, tlStringMatch_replaceWithWildcards(text.c_str(), out, pattern.c_str(), u"<*>",
                                                    TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(u"<" + std::u16string(300, u'c') + u">", out);
    // Every "*" but the last takes nothing, each "a" one character, the last
    // "*" the rest (the result held to 511 characters).
    EXPECT_EQ(0, tlStringMatch_replaceWithWildcards(text.c_str(), out, pattern.c_str(), repeated(u"*", 101).c_str(),
                                                    TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    // The last star holds 9699 - 100 = 9599 letters, as each literal "a" takes one. With the 300
    // from the first star that makes 9899, cut to 511: 300 of "c" and 211 of "a".
    EXPECT_EQ(std::u16string(300, u'c') + std::u16string(211, u'a'), out);
    // No "z" ends the text, so nothing matches. The output is then the text itself, under the same
    // limit, together with the error status.
    EXPECT_EQ(0x8000, tlStringMatch_replaceWithWildcards(text.c_str(), out, (pattern + u"z").c_str(), u"<*>",
                                                         TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(text.substr(0, 511), out);
}

TEST(tlStringMatch_withWildcardsA, NarrowFollowsTheSameRules)
{
    // A sample from each level rather than the full table, run through the char version.
    struct
    {
        const char* pattern;
        const char* text;
        int level;
        bool cs;
        bool expected;
    } cases[] = {
        {"ABC", "abc", 0, false, true},      {"A*C", "abbc", 1, false, true},
        {"A*C", "abbc", 1, true, false},     {"[A-C]1", "B1", 2, true, true},
        {"AB|", "ABX", 3, true, true},       {"[ROAD,STREET]1", "ROAD1", 3, true, true},
        {"RO.D", "BROADWAY", 4, true, true}, {"^r", "ROAD", 4, false, true},
        {"^R.*D$", "ROAD", 5, true, true},   {"^r", "ROAD", 5, true, false},
    };
    for (const auto& c : cases) {
        bool matched = !c.expected;
        EXPECT_EQ(0, tlStringMatch_withWildcardsA(&matched, c.pattern, c.text, (TLSTRING_WILDCARD_Level)c.level, c.cs))
            << c.pattern << " / " << c.text;
        EXPECT_EQ(c.expected, matched) << c.pattern << " / " << c.text << " level " << c.level;
    }
    bool matched = true;
    // As in the wide version, a pattern that does not compile still clears the flag.
    EXPECT_EQ(0x8000, tlStringMatch_withWildcardsA(&matched, "(A", "A", TLSTRING_WILDCARD_LEVEL_PERL, true));
    EXPECT_FALSE(matched);
}

TEST(tlStringMatch_wildcardCharacters, ByLevel)
{
    EXPECT_FALSE(tlStringMatch_charIsWildcard(u'*', TLSTRING_WILDCARD_LEVEL_NONE));
    EXPECT_TRUE(tlStringMatch_charIsWildcard(u'*', TLSTRING_WILDCARD_LEVEL_FILENAME));
    EXPECT_TRUE(tlStringMatch_charIsWildcard(u'?', TLSTRING_WILDCARD_LEVEL_FILENAME));
    EXPECT_FALSE(tlStringMatch_charIsWildcard(u'|', TLSTRING_WILDCARD_LEVEL_SETS));
    EXPECT_TRUE(tlStringMatch_charIsWildcard(u'|', TLSTRING_WILDCARD_LEVEL_EXTENDED));
    // A bracket does not count as a wildcard character even at levels where sets work, so a search
    // for the first wildcard passes over sets.
    EXPECT_FALSE(tlStringMatch_charIsWildcard(u'[', TLSTRING_WILDCARD_LEVEL_EXTENDED));

    // The bars, marks and brackets sit at "[" 2, "]" 4, "|" 5, "?" 6 and "*" 7. At FILENAME the
    // "|" is plain and the answer is 6; at EXTENDED it is 5. Addresses are compared, so the result
    // must point into the text passed in.
    const char16_t* text = u"AB[C]|?*";
    EXPECT_EQ(text + 6, tlStringMatch_findFirstWildCard(text, TLSTRING_WILDCARD_LEVEL_FILENAME));
    EXPECT_EQ(text + 5, tlStringMatch_findFirstWildCard(text, TLSTRING_WILDCARD_LEVEL_EXTENDED));
    // Sets alone give null, although the pattern is not plain text at this level; isRegEx below is
    // the call that takes brackets into account.
    EXPECT_EQ(nullptr, tlStringMatch_findFirstWildCard(u"AB[C]", TLSTRING_WILDCARD_LEVEL_EXTENDED));
    EXPECT_EQ(nullptr, tlStringMatch_findFirstWildCard(nullptr, TLSTRING_WILDCARD_LEVEL_EXTENDED));

    // Whether a pattern holds anything special depends on the level: "A|B" does from 3 on, "A-B"
    // and "A.B" at 4. A bracket after a backslash does not count at level 2, while the backslash
    // itself counts at 4.
    struct
    {
        const char* pattern;
        int level;
        bool expected;
    } regex[] = {
        {"A.B", 3, false}, {"A.B", 4, true},  {"A\\[1]", 2, false}, {"A[1]", 2, true},   {"A[1]", 1, false},
        {"A*", 0, false},  {"A*", 1, true},   {"A|B", 2, false},    {"A|B", 3, true},    {"A-B", 3, false},
        {"A-B", 4, true},  {"A\\B", 4, true}, {"AB{2}", 5, true},   {"PLAIN", 5, false},
    };
    for (const auto& c : regex) {
        // Widens char by char, which gives the same text because these patterns are plain ASCII.
        std::u16string wide(c.pattern, c.pattern + strlen(c.pattern));
        EXPECT_EQ(c.expected, tlStringMatch_isRegEx(wide.c_str(), (TLSTRING_WILDCARD_Level)c.level))
            << c.pattern << " level " << c.level;
        EXPECT_EQ(c.expected, tlStringMatch_isRegExA(c.pattern, (TLSTRING_WILDCARD_Level)c.level))
            << c.pattern << " level " << c.level;
    }
    EXPECT_FALSE(tlStringMatch_isRegEx(nullptr, TLSTRING_WILDCARD_LEVEL_PERL));
}

TEST(tlStringMatch_findFirstRange, NeedsOneCharacterInside)
{
    // The result points at the closing bracket. The pair at 1 and 2 is empty and passed over;
    // "[cd]" closes at 7.
    const char16_t* text = u"a[]b[cd]e";
    EXPECT_EQ(text + 7, tlStringMatch_findFirstRange(text));
    EXPECT_EQ(nullptr, tlStringMatch_findFirstRange(u"a[]b"));
    EXPECT_EQ(nullptr, tlStringMatch_findFirstRange(u"x]y"));
    // With nested brackets the first "]" that has something before it ends the search: index 4,
    // not the outer one at 5.
    const char16_t* nested = u"[a[b]]";
    EXPECT_EQ(nested + 4, tlStringMatch_findFirstRange(nested));
    EXPECT_EQ(nullptr, tlStringMatch_findFirstRange(nullptr));
}

TEST(tlStringMatch_findSubStringWithWildcards, FirstPiece)
{
    // The result is where the pattern's first literal piece begins, provided the rest of the
    // pattern fits as well: "AB?y" starts at 2, but "AB?z" gives null though "AB" is there.
    const char16_t* text = u"xxABCy";
    EXPECT_EQ(text + 2,
              tlStringMatch_findSubStringWithWildcards(text, u"AB?y", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(text + 2, tlStringMatch_findSubStringWithWildcards(text, u"A*y", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(nullptr, tlStringMatch_findSubStringWithWildcards(text, u"AB?z", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(text + 2,
              tlStringMatch_findSubStringWithWildcards(text, u"ab*", TLSTRING_WILDCARD_LEVEL_FILENAME, false));
    EXPECT_EQ(nullptr, tlStringMatch_findSubStringWithWildcards(text, u"ab*", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(text, tlStringMatch_findSubStringWithWildcards(text, u"xxABCy", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    // A pattern without wildcards has to equal the whole text, so "ABC" is not found even though
    // the text contains it.
    EXPECT_EQ(nullptr, tlStringMatch_findSubStringWithWildcards(text, u"ABC", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    // "|" takes the literal directly or after one character
    EXPECT_EQ(text + 2,
              tlStringMatch_findSubStringWithWildcards(text, u"AB|y", TLSTRING_WILDCARD_LEVEL_EXTENDED, true));
    // After the "A" at 2, the "y" would have to stand at 3 or 4, but it stands at 5.
    EXPECT_EQ(nullptr, tlStringMatch_findSubStringWithWildcards(text, u"A|y", TLSTRING_WILDCARD_LEVEL_EXTENDED, true));
}

TEST(tlStringMatch_expandFirstWildcard, PieceAndNextPosition)
{
    // Filled beforehand so that the checks below can tell an output that was written, or emptied,
    // from one left alone.
    TChar out[64] = u"junk";
    const TChar* next = nullptr;
    const char16_t* text = u"plan.dgn";
    // The star takes "plan", the four characters before ".dgn", and next points at the dot, the
    // first character the wildcard did not take.
    EXPECT_EQ(0, tlStringMatch_expandFirstWildcard(out, u"*.dgn", text, &next, TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(std::u16string(u"plan"), out);
    EXPECT_EQ(text + 4, next);

    const char16_t* abc = u"ABC";
    // "?" takes the one character at index 1, so next is at index 2.
    EXPECT_EQ(0, tlStringMatch_expandFirstWildcard(out, u"A?C", abc, &next, TLSTRING_WILDCARD_LEVEL_SETS, true));
    EXPECT_EQ(std::u16string(u"B"), out);
    EXPECT_EQ(abc + 2, next);

    // A star followed by more wildcards ends where its literal begins.
    EXPECT_EQ(
        0, tlStringMatch_expandFirstWildcard(out, u"*_*", u"a_b_c", nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(std::u16string(u"a"), out);

    // A pattern with no wildcard has no piece to give, which is an error even where the text could
    // be compared. The output is emptied, not left with the last piece.
    EXPECT_EQ(0x8000,
              tlStringMatch_expandFirstWildcard(out, u"plan", text, &next, TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(std::u16string(), out);
    EXPECT_EQ(0x8000,
              tlStringMatch_expandFirstWildcard(out, u"*.bak", text, &next, TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    EXPECT_EQ(std::u16string(), out);
}

// Each wildcard of the replacement receives the piece taken by the wildcard in the same place in
// the pattern, and other characters are copied as they are.
TEST(tlStringMatch_replaceWithWildcards, CarriesThePieces)
{
    // In "L[0-9]*" the set takes the "1" but gives no piece, so on "L12" the star carries "2" and
    // the result is "LEVEL_2". A wildcard that took nothing leaves nothing: "[|]" becomes "[]".
    // When the replacement has more wildcards than the pattern, the output stops at the first
    // without a piece, as in "plan-", with an error status. No match, or a pattern that does not
    // compile, gives back the text. At level 4 the replacement becomes the whole output, so the
    // "12" of "ROAD12" is gone.
    struct
    {
        const char16_t* text;
        const char16_t* pattern;
        const char16_t* replacement;
        int level;
        bool cs;
        int status;
        const char16_t* output;
    } cases[] = {
        {u"plan.dgn", u"*.dgn", u"*.bak", 1, true, 0, u"plan.bak"},
        {u"plan.dgn", u"*.dgn", u"*.bak", 2, true, 0, u"plan.bak"},
        {u"plan.dgn", u"*.dgn", u"*.bak", 3, true, 0, u"plan.bak"},
        {u"plan.DGN", u"*.dgn", u"*.bak", 1, false, 0, u"plan.bak"},
        {u"A_B.dgn", u"*_*.dgn", u"*-*.bak", 1, true, 0, u"A-B.bak"},
        {u"ABC", u"A?C", u"X?", 1, true, 0, u"XB"},
        {u"ABX", u"AB|", u"|-|", 3, true, 0x8000, u"X-"},  // one wildcard in the pattern, two in the replacement
        {u"AB", u"AB|", u"[|]", 3, true, 0, u"[]"},
        {u"L12", u"L[0-9]*", u"LEVEL_*", 2, true, 0, u"LEVEL_2"},
        {u"plan.dgn", u"*.dgn", u"fixed.bak", 1, true, 0, u"fixed.bak"},
        {u"plan.dgn", u"*.dwg", u"*.bak", 1, true, 0x8000, u"plan.dgn"},
        {u"plan.dgn", u"*.dgn", u"*-*.bak", 1, true, 0x8000, u"plan-"},
        {u"plan.dgn", u"plan.dgn", u"x*", 0, true, 0, u"x*"},
        {u"ROAD12", u"^ROAD", u"STREET", 4, true, 0, u"STREET"},
        {u"plan.dgn", u"(", u"x", 4, true, 0x8000, u"plan.dgn"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each row starts from "junk" and cannot pass on the
        // output of the row before.
        TChar out[512] = u"junk";
        EXPECT_EQ(c.status, tlStringMatch_replaceWithWildcards(c.text, out, c.pattern, c.replacement,
                                                               (TLSTRING_WILDCARD_Level)c.level, c.cs));
        EXPECT_EQ(std::u16string(c.output), out);
    }
}

TEST(tlStringMatch_replaceWithWildcards, NullsAndTheLimit)
{
    TChar out[512] = u"junk";
    EXPECT_EQ(0x8000,
              tlStringMatch_replaceWithWildcards(nullptr, out, u"*", u"*", TLSTRING_WILDCARD_LEVEL_FILENAME, true));
    // With no text to fall back on, a refused call leaves an empty output.
    EXPECT_EQ(std::u16string(), out);
    EXPECT_EQ(0x8000,
              tlStringMatch_replaceWithWildcards(u"a", nullptr, u"*", u"*", TLSTRING_WILDCARD_LEVEL_FILENAME, true));

    // 600 characters are cut to 511 and the status is still 0, so a caller cannot tell from the
    // status that the result was shortened.
    std::u16string longText(600, u'x');
    EXPECT_EQ(0, tlStringMatch_replaceWithWildcards(longText.c_str(), out, u"*", u"*", TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                    true));
    EXPECT_EQ(std::u16string(511, u'x'), out);
}

// Returns the hints as a string of its own and frees the buffer. A start text is put in the buffer
// first, to show that hints are added behind what is already there.
std::u16string hintsOf(int level, const char16_t* start = nullptr)
{
    TChar* hints = nullptr;
    if (start)
        tlStringDynamic_add(&hints, start);
    int status = tlStringMatch_buildWildcardHints(&hints, (TLSTRING_WILDCARD_Level)level);
    EXPECT_EQ(0, status) << "level " << level;
    // Copied before the buffer is freed; a buffer that was never filled counts as an empty text.
    std::u16string out = hints ? hints : u"";
    tlStringDynamic_free(&hints);
    return out;
}

TEST(tlStringMatch_buildWildcardHints, TextsPerLevel)
{
    // The texts build on each other: level 2 adds four lines to level 1, and level 3 adds one
    // more. The newline comes before each added part, so no text ends in one.
    const std::u16string level1 = u"? - Represents any single letter or number\n"
                                  u"* - Represents zero or more characters";
    const std::u16string level2 = level1 + u"\n| - Represents either zero or one character\n"
                                           u"[ABC] - Represents a subset of allowed characters (A, B or C)\n"
                                           u"[A-Z] - Represents a range of allowed characters (from A to Z)\n"
                                           u"[^A-Z] - Represents a range of disallowed characters (from A to Z)";
    EXPECT_EQ(u"No wildcards allowed", hintsOf(0));
    EXPECT_EQ(level1, hintsOf(1));
    EXPECT_EQ(level2, hintsOf(2));
    EXPECT_EQ(level2 + u"\n[ABC,DEF] - Represents either the string ABC or DEF", hintsOf(3));
    EXPECT_EQ(u"Names: No wildcards allowed", hintsOf(0, u"Names: "));

    // Both regular expression levels share this guide; only the lead and the address above it
    // differ.
    const std::u16string guide =
        u"NB: To match the RE with the entire string, start the expression with ^ and end it with $.\n\n"
        u"? - Matches the preceding character 0 or 1 times only, e.g. 'colou?r' will match 'colour' or 'color'.\n"
        u"* - Matches the preceding character 0 or more times, e.g. fre*d will match 'frd', 'fred', 'freed', etc.\n"
        u"+ - Matches the previous character 1 or more times, e.g. fre+d will match 'fred', 'freed', 'freeed', etc.\n"
        u"{n} - Matches the preceding character, or character range, n times exactly.\n"
        u"{n,m} - Matches the preceding character at least n times but not more than m times.\n"
        u"{n,} - Matches the preceding character at least n times.\n"
        u"[A-Z] - Represents a range of allowed characters (from A to Z)\n"
        u"[ABC] - Represents a subset of allowed characters (A, B or C)\n"
        u"^ - Outside square brackets matches only at the beginning of the target string.\n"
        u"$ - Match only at the end of the target string.\n"
        u". - Matches any character(s) in this position.\n"
        u"() - Used to form a discrete group, e.g. '(ABC|DEF)' will match either 'ABC' or 'DEF'\n"
        u"| - Match left OR right values, e.g. 'gr(a|e)y' will match 'gray' or 'grey'.\n"
        u"[:digit:] - Only the digits 0 to 9\n"
        u"[:alnum:] - Any alphanumeric character 0-9 OR A-Z or a-z.\n"
        u"[:alpha:] - Any alpha character A-Z or a-z.\n"
        u"[:space:] - Any whitespace characters (space, tab, NL, FF, VT, CR).\n";
    const std::u16string lead[2] = {u"Enter any Perl regular expression.\nFor examples and further details, see:\n",
                                    u"Enter any POSIX (extended) regular expression.\nFor examples and further "
                                    u"details, see:\n"};
    std::u16string address[2];
    for (int i = 0; i < 2; ++i) {
        std::u16string text = hintsOf(4 + i);
        // ASSERT, because the positions used below have no meaning unless the text begins with the
        // lead.
        ASSERT_EQ(0u, text.find(lead[i])) << "level " << 4 + i;
        // The address runs from the end of the lead to the next blank line. The search starts
        // after the lead so that nothing in the lead can end it early.
        size_t end = text.find(u"\n\n", lead[i].size());
        ASSERT_NE(std::u16string::npos, end);
        address[i] = text.substr(lead[i].size(), end - lead[i].size());
        EXPECT_EQ(0u, address[i].find(u"https://"));
        // Putting the parts together again and comparing the whole shows that nothing else stands
        // between them or after the guide.
        EXPECT_EQ(lead[i] + address[i] + u"\n\n" + guide, text);
    }
    EXPECT_NE(address[0], address[1]);
}

TEST(tlStringMatch_buildWildcardHints, Refusals)
{
    TChar* hints = nullptr;
    EXPECT_EQ(0x8000, tlStringMatch_buildWildcardHints(&hints, (TLSTRING_WILDCARD_Level)6));
    EXPECT_EQ(0x8000, tlStringMatch_buildWildcardHints(&hints, (TLSTRING_WILDCARD_Level)-1));
    // A refused level leaves the pointer null, so there is no buffer to free.
    EXPECT_EQ(nullptr, hints);
    EXPECT_EQ(0x8000, tlStringMatch_buildWildcardHints(nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME));
}

TEST(tlStringMatch_calcLevenshteinDistance, Distances)
{
    // Counts single-character insertions, deletions and replacements: drop the "f" of "flaw" and
    // add an "n" to reach "lawn", which makes 2.
    EXPECT_EQ(2, tlStringMatch_calcLevenshteinDistance(u"flaw", u"lawn"));
    EXPECT_EQ(3, tlStringMatch_calcLevenshteinDistance(u"", u"abc"));
    EXPECT_EQ(3, tlStringMatch_calcLevenshteinDistance(u"abc", u""));
    // Two replacements, "k" to "s" and "e" to "i", and an added "g" make 3.
    EXPECT_EQ(3, tlStringMatch_calcLevenshteinDistance(u"kitten", u"sitting"));
    // Case counts as a difference, so one letter is replaced.
    EXPECT_EQ(1, tlStringMatch_calcLevenshteinDistance(u"road", u"Road"));
    EXPECT_EQ(0, tlStringMatch_calcLevenshteinDistance(u"same", u"same"));
    // Null is taken as an empty text, so the distance is the length of the other one.
    EXPECT_EQ(2, tlStringMatch_calcLevenshteinDistance(nullptr, u"ab"));
}

}  // namespace
