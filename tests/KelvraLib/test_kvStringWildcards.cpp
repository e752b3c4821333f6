// Wildcard matching of the utility library: the matcher and its variants,
// finding and expanding wildcards, replacement by wildcards, logical names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kvString.h"

namespace {

// One row of the matching table. Rows are filled by position, and level and caseSensitive are both
// int, so swapping them would still compile.
struct MatchCase
{
    const char* pattern;
    const char* text;
    // Higher levels add syntax: 0 compares exactly, 1 knows "*" and "?", 2 adds bracket sets, 3
    // adds alternatives and the optional character "|". Level 5 is tried once and gives the level
    // 3 answer.
    int level;
    int caseSensitive;
    int expected;
};

class KvWildcardMatch : public ::testing::TestWithParam<MatchCase>
{};

// One table drives three functions, so they must agree on every row. A rule changed in one of them
// has to be changed in the others, or this test fails.
TEST_P(KvWildcardMatch, MatchesLikeTheNarrowAndWideExtForms)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(kvString_matchWithWildcards(c.pattern, c.text, c.level, c.caseSensitive), c.expected);
    EXPECT_EQ(kvString_matchWithWildcardsExtA(c.pattern, c.text, c.level, c.caseSensitive), c.expected);
    // The wide strings are made by widening char by char, which is right only while the table
    // holds plain ASCII.
    std::u16string pattern(c.pattern, c.pattern + std::strlen(c.pattern));
    std::u16string text(c.text, c.text + std::strlen(c.text));
    EXPECT_EQ(kvString_matchWithWildcardsExtW(pattern.c_str(), text.c_str(), c.level, c.caseSensitive), c.expected);
}

// In "a||c" each "|" takes one character or none, so "abbc" and "ac" both fit, while "a|c" cannot
// take both letters b. In "a**b*c" against "axxbyyc" the double star acts as one and takes "xx",
// and the last star takes "yy". A set needs a character to test, so even the negated "[^A-C]" does
// not match an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvWildcardMatch,
    ::testing::Values(
        // "?" takes one letter or digit, never a blank or punctuation.
        MatchCase{"a?c", "abc", 1, 1, 1}, MatchCase{"a?c", "a7c", 1, 1, 1}, MatchCase{"a?c", "a c", 1, 1, 0},
        MatchCase{"a?c", "a-c", 1, 1, 0}, MatchCase{"a?c", "ac", 1, 1, 0},
        // "*" alone at the end, and in the middle with its search.
        MatchCase{"A*", "Apple", 1, 1, 1}, MatchCase{"A*", "apple", 1, 1, 0}, MatchCase{"A*", "apple", 1, 0, 1},
        MatchCase{"A*", "", 1, 0, 0}, MatchCase{"*.dgn", "plan.dgn", 1, 1, 1}, MatchCase{"*.dgn", "plan.dg", 1, 1, 0},
        MatchCase{"a**b*c", "axxbyyc", 1, 1, 1}, MatchCase{"*", "", 1, 1, 1}, MatchCase{"", "", 1, 1, 1},
        MatchCase{"", "x", 1, 1, 0},
        // Level 0 compares exactly, whatever the case flag.
        MatchCase{"a*", "a*", 0, 1, 1}, MatchCase{"a*", "ab", 0, 1, 0}, MatchCase{"ABC", "abc", 0, 0, 0},
        // Brackets are literal below level 2.
        MatchCase{"[ab]", "[ab]", 1, 1, 1}, MatchCase{"[ab]", "a", 1, 1, 0},
        // Level 2 character sets and ranges (bounds in either order).
        MatchCase{"[A-C]", "B", 2, 1, 1}, MatchCase{"[^A-C]", "B", 2, 1, 0}, MatchCase{"[^A-C]", "X", 2, 1, 1},
        MatchCase{"[C-A]x", "Bx", 2, 1, 1}, MatchCase{"[a-c]", "B", 2, 0, 1}, MatchCase{"[a-c]", "B", 2, 1, 0},
        MatchCase{"[^A-C]", "", 2, 1, 0}, MatchCase{"x[yz]*", "xzq", 2, 1, 1},
        // A comma is a set member at level 2 and separates alternatives at 3.
        MatchCase{"[a,b]", ",", 2, 1, 1}, MatchCase{"[a,b]", ",", 3, 1, 0},
        // Level 3 alternatives.
        MatchCase{"[ab,cd]x*", "cdxyz", 3, 1, 1}, MatchCase{"[ab,cd]x*", "abx", 3, 1, 1},
        MatchCase{"[ab,cd]x*", "acx", 3, 1, 0}, MatchCase{"[AB,cd]x", "abx", 3, 0, 1},
        MatchCase{"[^ab,cd]x", "zx", 3, 1, 1}, MatchCase{"[^ab,cd]x", "abx", 3, 1, 0},
        MatchCase{"p[a*,b]", "paxyz", 3, 1, 1},
        // Level 3 optional characters.
        MatchCase{"ab|", "ab", 3, 1, 1}, MatchCase{"ab|", "abc", 3, 1, 1}, MatchCase{"ab|", "abcd", 3, 1, 0},
        MatchCase{"ab|", "ab", 2, 1, 0}, MatchCase{"a|c", "ac", 3, 1, 1}, MatchCase{"a|c", "a-c", 3, 1, 1},
        MatchCase{"a|c", "abbc", 3, 1, 0}, MatchCase{"a||c", "abbc", 3, 1, 1}, MatchCase{"a||c", "abbd", 3, 1, 0},
        MatchCase{"a||c", "ac", 3, 1, 1}, MatchCase{"ab|", "abcd", 5, 1, 0},
        // A "[" without its "]" is an ordinary character.
        MatchCase{"a[b", "a[b", 2, 1, 1}, MatchCase{"a[b", "ab", 2, 1, 0}, MatchCase{"[abc", "[abc", 3, 1, 1},
        MatchCase{"[a[b]", "b", 2, 1, 0}, MatchCase{"x[", "x[", 3, 1, 1}));

// Two null arguments are not treated as equal: the last call gives 0 as well.
TEST(KvWildcard, NullArgumentsNeverMatch)
{
    EXPECT_EQ(kvString_matchWithWildcards(nullptr, "a", 1, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcards("a", nullptr, 1, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsExtA(nullptr, "a", 1, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsExtW(u"a", nullptr, 1, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsPlus(nullptr, nullptr, 1, 1), 0);
}

// The Plus form differs from the plain one only inside brackets here: there "*", "?" and "|" stand
// for any character, whereas the plain form takes "*" literally and so matches only the text "*".
TEST(KvWildcard, PlusTakesWildcardsInSetsAsAnyCharacter)
{
    EXPECT_EQ(kvString_matchWithWildcardsPlus("[*]", "x", 2, 1), 1);
    EXPECT_EQ(kvString_matchWithWildcards("[*]", "x", 2, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcards("[*]", "*", 2, 1), 1);
    // Negation turns this round: a set holding any character excludes all of them, so "[^?]"
    // refuses "x".
    EXPECT_EQ(kvString_matchWithWildcardsPlus("[^?]", "x", 2, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsPlus("[|q]z", "zz", 2, 1), 1);
    // An alternative with a range takes the characters it stands for, not
    // the characters it is written with.
    EXPECT_EQ(kvString_matchWithWildcardsPlus("[a[b-d],xy]z", "acz", 3, 1), 1);
    EXPECT_EQ(kvString_matchWithWildcards("[a[b-d],xy]z", "acz", 3, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsPlus("[a[b-d],xy]z", "xyz", 3, 1), 1);
}

// Patterns on which a walk that backtracks without memory takes time
// exponential in the number of wildcards; the answers are what the rules
// give.
std::string repeated(const char* piece, int times)
{
    // A count of 0 or less skips the loop and gives an empty string.
    std::string out;
    for (int k = 0; k < times; ++k)
        out += piece;
    return out;
}

TEST(KvWildcard, RunsOfOptionalCharactersKeepTheirResults)
{
    // Forty "|" take at most forty characters before the "b". Thirty letters a fit, with ten "|"
    // taking nothing; forty-one are one too many.
    const std::string bars = std::string(40, '|') + "b";
    const std::string fits = std::string(30, 'a') + "b", tooLong = std::string(41, 'a') + "b";
    // Sixty letters a without a final "b" make the matcher rule out every way of sharing them
    // among the "|" before it can answer 0.
    const std::string noB(60, 'a');
    EXPECT_EQ(kvString_matchWithWildcardsExtA(bars.c_str(), fits.c_str(), 3, 1), 1);
    EXPECT_EQ(kvString_matchWithWildcardsExtA(bars.c_str(), tooLong.c_str(), 3, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsExtA(bars.c_str(), noB.c_str(), 3, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcards(bars.c_str(), tooLong.c_str(), 3, 1), 0);
    // The wide form gets the case that does not match, since a failure is what forces the full
    // search.
    const std::u16string wideBars(bars.begin(), bars.end()), wideTooLong(tooLong.begin(), tooLong.end());
    EXPECT_EQ(kvString_matchWithWildcardsExtW(wideBars.c_str(), wideTooLong.c_str(), 3, 1), 0);

    // "*|a" twelve times: the text of forty "a" matches; with a "b" after it
    // nothing can take the "b".
    const std::string starBars = repeated("*|a", 12);
    const std::string as(40, 'a'), asThenB = std::string(40, 'a') + "b";
    EXPECT_EQ(kvString_matchWithWildcards(starBars.c_str(), as.c_str(), 3, 1), 1);
    // The pattern's last character is "a", so a text ending in "b" cannot match however the stars
    // are stretched. The same answer is wanted from the plain, Plus and Ext forms.
    EXPECT_EQ(kvString_matchWithWildcards(starBars.c_str(), asThenB.c_str(), 3, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsPlus(starBars.c_str(), asThenB.c_str(), 3, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsExtA(starBars.c_str(), asThenB.c_str(), 3, 1), 0);
}

TEST(KvWildcard, ManyStarsAgainstALongTextKeepTheirResults)
{
    // One hundred stars against ten thousand characters make the cost of a search show: the work
    // has to stay near pattern length times text length for this test to finish in reasonable
    // time.
    const std::string stars = repeated("*a", 100), starsThenB = stars + "b";
    const std::string text(10000, 'a');
    // The pattern needs one hundred letters a; the stars take up the other 9900.
    EXPECT_EQ(kvString_matchWithWildcards(stars.c_str(), text.c_str(), 1, 1), 1);
    // The text has no "b" at all, so each possible split of the letters fails only at the
    // pattern's very end.
    EXPECT_EQ(kvString_matchWithWildcards(starsThenB.c_str(), text.c_str(), 1, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsExtA(starsThenB.c_str(), text.c_str(), 3, 1), 0);
    EXPECT_EQ(kvString_matchWithWildcardsPlus(starsThenB.c_str(), text.c_str(), 3, 1), 0);
    const std::u16string wideStars(starsThenB.begin(), starsThenB.end()), wideText(text.begin(), text.end());
    // The level and the case flag differ from the calls above but cannot change the answer,
    // because the pattern has no brackets and the text no capitals.
    EXPECT_EQ(kvString_matchWithWildcardsExtW(wideStars.c_str(), wideText.c_str(), 2, 0), 0);
    // One "a" fewer than the pattern asks for.
    EXPECT_EQ(kvString_matchWithWildcards(stars.c_str(), std::string(99, 'a').c_str(), 1, 1), 0);

    // Replacing through the first "*": it stands for the text before the
    // "b" from which the rest of the pattern matches.
    const std::string pattern = "*b" + stars;
    // The name is 300 + 1 + 9699 = 10000 characters long and holds a single "b", so the first star
    // can only stand for the 300 letters c.
    const std::string named = std::string(300, 'c') + "b" + std::string(9699, 'a');
    char out[600];
    EXPECT_EQ(kvString_replaceWithWildcards(named.c_str(), out, pattern.c_str(), "<*>", 1), 0);
    // The template's one star is replaced by those 300 characters, 302 with the angle brackets,
    // which is well within the output limit.
    EXPECT_EQ(std::string(out), "<" + std::string(300, 'c') + ">");
    // The added "z" occurs nowhere in the name, so the match fails; the result is the error status
    // and an emptied output, not the text of the call before.
    EXPECT_EQ(kvString_replaceWithWildcards(named.c_str(), out, (pattern + "z").c_str(), "<*>", 1), 0x8000);
    EXPECT_STREQ(out, "");
}

// The count runs up to the closing "]" and measures characters matched, not characters written:
// "a-z" is a range and counts 1. A dash at the beginning is an ordinary character, so "-ab]" gives
// 3.
TEST(KvWildcard, SubStringLenCountsCharactersOfABracketContent)
{
    EXPECT_EQ(kvString_matchWithWildcardsSubStringLen("abc]xyz", nullptr), 3);
    EXPECT_EQ(kvString_matchWithWildcardsSubStringLen("a[bc]d]", nullptr), 4);
    EXPECT_EQ(kvString_matchWithWildcardsSubStringLen("-ab]", nullptr), 3);
    EXPECT_EQ(kvString_matchWithWildcardsSubStringLen("a-z", nullptr), 1);
    EXPECT_EQ(kvString_matchWithWildcardsSubStringLen(nullptr, nullptr), 0);
    // start goes in as the index where the content begins and comes back moved past a leading "^",
    // which is not counted.
    int start = 0;
    EXPECT_EQ(kvString_matchWithWildcardsSubStringLen("^a-z]", &start), 1);
    EXPECT_EQ(start, 1);
    // Here the content begins behind the "[", at index 1. The "^" moves start to 2, and x and y
    // are counted.
    start = 1;
    EXPECT_EQ(kvString_matchWithWildcardsSubStringLen("[^xy]", &start), 2);
    EXPECT_EQ(start, 2);
}

// In kvString_matchChar a last argument of 0 ignores case. The wildcard helpers take the level
// instead, and of the levels tried only 1 knows wildcards.
TEST(KvWildcard, CharacterHelpers)
{
    EXPECT_EQ(kvString_matchChar('a', 'A', 0), 1);
    EXPECT_EQ(kvString_matchChar('a', 'A', 1), 0);
    EXPECT_EQ(kvString_matchChar('x', 'x', 1), 1);
    EXPECT_EQ(kvString_charIsWildCard('*', 1), 1);
    EXPECT_EQ(kvString_charIsWildCard('?', 1), 1);
    EXPECT_EQ(kvString_charIsWildCard('*', 2), 0);
    EXPECT_EQ(kvString_charIsWildCard('*', 0), 0);
    EXPECT_EQ(kvString_charIsWildCard('a', 1), 0);
    const char* text = "ab?c*";
    // The "?" at offset 2 comes before the "*" at offset 4. The pointer returned lies in the
    // caller's text; with no wildcard to find it is null.
    EXPECT_EQ(kvString_findFirstWildCard(text, 1), text + 2);
    EXPECT_EQ(kvString_findFirstWildCard(text, 2), nullptr);
    EXPECT_EQ(kvString_findFirstWildCard("abc", 1), nullptr);
    EXPECT_EQ(kvString_findFirstWildCard(nullptr, 1), nullptr);
}

// The result points to where the match begins in the text, so the literal start of the pattern
// decides it. A pattern opening with "*" gives the start of the text itself.
TEST(KvWildcard, FindSubStringWithWildcards)
{
    const char* text = "xxabcyy";
    const char* whole = "plan.dgn";
    EXPECT_EQ(kvString_findSubStringWithWildcards(whole, "*.dgn", 1), whole);
    // "ab" is found at offset 2, "?" takes the c and "y" follows. The second y is left over, which
    // is allowed because only a part of the text has to match.
    EXPECT_EQ(kvString_findSubStringWithWildcards(text, "ab?y", 1), text + 2);
    EXPECT_EQ(kvString_findSubStringWithWildcards(text, "ab*y", 1), text + 2);
    EXPECT_EQ(kvString_findSubStringWithWildcards(text, "ab*q", 1), nullptr);
    // The same search that succeeds at level 1 finds nothing at level 2.
    EXPECT_EQ(kvString_findSubStringWithWildcards(text, "ab?y", 2), nullptr);
    // The second occurrence of the prefix is the one the piece follows.
    const char* twice = "a1-a2x";
    // At offset 0 the "?" takes 1 but "-" is not "x", so the search goes on to the next "a" at
    // offset 3.
    EXPECT_EQ(kvString_findSubStringWithWildcards(twice, "a?x", 1), twice + 3);
    EXPECT_EQ(kvString_findSubStringWithWildcards(nullptr, "a", 1), nullptr);
    EXPECT_EQ(kvString_findSubStringWithWildcards(text, nullptr, 1), nullptr);
}

// out receives what the first wildcard stands for, and next is set to the text behind that part.
// next may be null when the caller does not need it.
TEST(KvWildcard, ExpandFirstWildcard)
{
    char out[64];
    const char* next = nullptr;
    const char* text = "plan.dgn";
    EXPECT_EQ(kvString_expandFirstWildcard(out, "*.dgn", text, &next, 1), 0);
    EXPECT_STREQ(out, "plan");
    // The star stands for "plan", four characters, so the remaining text begins at ".dgn".
    EXPECT_EQ(next, text + 4);
    EXPECT_EQ(kvString_expandFirstWildcard(out, "a?c", "abc", nullptr, 1), 0);
    EXPECT_STREQ(out, "b");
    // Inside a longer text the "*" ends where the piece after it would begin
    // if it ended the text.
    EXPECT_EQ(kvString_expandFirstWildcard(out, "ab*y", "xxabcyy", nullptr, 1), 0);
    // Behind "ab" the text is "cyy". The closing "y" of the pattern is matched with the last one,
    // which leaves "cy" for the star and not just "c".
    EXPECT_STREQ(out, "cy");
    // At another level the expansion is empty.
    EXPECT_EQ(kvString_expandFirstWildcard(out, "pl*", "pl*", &next, 0), 0);
    EXPECT_STREQ(out, "");

    // The old content shows that a failing call empties the output rather than leaving it alone.
    // The first failure is a pattern without a wildcard, the second a text that does not match.
    std::strcpy(out, "old");
    EXPECT_EQ(kvString_expandFirstWildcard(out, "abc", "abc", nullptr, 1), 0x8000);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "old");
    EXPECT_EQ(kvString_expandFirstWildcard(out, "*.dwg", "plan.dgn", nullptr, 1), 0x8000);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(kvString_expandFirstWildcard(out, nullptr, "x", nullptr, 1), 0x8000);
    EXPECT_EQ(kvString_expandFirstWildcard(nullptr, "*", "x", nullptr, 1), 0x8000);
}

// The arguments are name, output, pattern, template and level. Wildcards in the template are
// replaced in order by what the pattern's wildcards stood for in the name.
TEST(KvWildcard, ReplaceWithWildcards)
{
    char out[600];
    EXPECT_EQ(kvString_replaceWithWildcards("plan.dgn", out, "*.dgn", "*.bak", 1), 0);
    EXPECT_STREQ(out, "plan.bak");
    // The first "?" stood for 1 and the second for 2, so "?-?" becomes "1-2".
    EXPECT_EQ(kvString_replaceWithWildcards("a1b2", out, "a?b?", "?-?", 1), 0);
    EXPECT_STREQ(out, "1-2");
    EXPECT_EQ(kvString_replaceWithWildcards("abc_def.dgn", out, "*_*.dgn", "*-*.dgn", 1), 0);
    EXPECT_STREQ(out, "abc-def.dgn");
    // At level 0 the template is copied as it stands, star included.
    EXPECT_EQ(kvString_replaceWithWildcards("x", out, "x", "tmpl*", 0), 0);
    EXPECT_STREQ(out, "tmpl*");

    // Failures leave the output empty.
    EXPECT_EQ(kvString_replaceWithWildcards("plan.dwg", out, "*.dgn", "*.bak", 1), 0x8000);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "old");
    // The pattern has one wildcard but the template asks for two, so there is nothing to fill the
    // second with and the call fails.
    EXPECT_EQ(kvString_replaceWithWildcards("plan.dgn", out, "*.dgn", "*-*", 1), 0x8000);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "old");
    // "b" would match "[a-c]" at level 2, yet replacing gives the error status there.
    EXPECT_EQ(kvString_replaceWithWildcards("b", out, "[a-c]", "x", 2), 0x8000);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(kvString_replaceWithWildcards(nullptr, out, "*", "*", 1), 0x8000);

    // The result holds at most 511 characters.
    std::string longTemplate(700, 'x');
    // The buffer is larger than the limit and filled with Z, so a write behind the terminator at
    // index 511 would show at index 512.
    std::memset(out, 'Z', sizeof out);
    // Cutting a 700-character template to 511 still returns 0, so a caller cannot learn of the cut
    // from the status.
    EXPECT_EQ(kvString_replaceWithWildcards("a", out, "?", longTemplate.c_str(), 1), 0);
    EXPECT_EQ(std::strlen(out), 511u);
    EXPECT_EQ(out[512], 'Z');
}

// The third argument tells whether the pattern is a list, and the fourth is its separator. These
// functions follow simpler rules than the matcher above, so the two are not interchangeable.
TEST(KvWildcard, CompareLogicalNames)
{
    // No backtracking: "*" stops at the first "_", so the rest cannot fit.
    EXPECT_EQ(kvString_CompareLogicalNames("*_X", "A_B_X", 0, ','), 0);
    // The star stops at the first "_" and takes "A"; the pattern then spells out the rest, "_B_X".
    EXPECT_EQ(kvString_CompareLogicalNames("*_B_X", "A_B_X", 0, ','), 1);
    EXPECT_EQ(kvString_CompareLogicalNames("A?C*", "ABCDEF", 0, ','), 1);
    // The "?" takes a blank here, which the matcher refuses: there "a?c" does not match "a c".
    EXPECT_EQ(kvString_CompareLogicalNames("A?C", "A C", 0, ','), 1);
    // Stars at the end may stand for nothing, while "?" needs a character and fails on an empty
    // name.
    EXPECT_EQ(kvString_CompareLogicalNames("abc**", "abc", 0, ','), 1);
    EXPECT_EQ(kvString_CompareLogicalNames("abcd", "abc", 0, ','), 0);
    EXPECT_EQ(kvString_CompareLogicalNames("ab", "abc", 0, ','), 0);
    EXPECT_EQ(kvString_CompareLogicalNames("?", "", 0, ','), 0);
    // Blanks and tabs around both the pattern and the name are dropped before comparing.
    EXPECT_EQ(kvString_CompareLogicalNames(" a*  ", "\tabc ", 0, ','), 1);
    // Case: the short form compares exactly.
    EXPECT_EQ(kvString_CompareLogicalNames("abc", "ABC", 0, ','), 0);
    // The second form adds a case flag, and 0 ignores case.
    EXPECT_EQ(kvString_CompareLogicalNames2("abc", "ABC", 0, ',', 0), 1);
    // Lists.
    EXPECT_EQ(kvString_CompareLogicalNames("x*;ab?", "abc", 1, ';'), 1);
    EXPECT_EQ(kvString_CompareLogicalNames("x*;y*", "abc", 1, ';'), 0);
    // Without the flag the ";" is an ordinary character of one long pattern, which already fails
    // at its "x".
    EXPECT_EQ(kvString_CompareLogicalNames("x*;ab?", "abc", 0, ';'), 0);
    EXPECT_EQ(kvString_CompareLogicalNames(nullptr, "abc", 0, ','), 0);
    EXPECT_EQ(kvString_CompareLogicalNames("abc", nullptr, 0, ','), 0);
}

}  // namespace
