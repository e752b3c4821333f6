// Counted arrays of heap strings: building, searching, formatting, filtering,
// splitting list texts and matching against pattern arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlStringArray.h"
#include "tlStringDynamic.h"

namespace {

// Building a std::u16string from a null pointer is undefined, so null becomes the visible text
// "<null>" and a comparison fails cleanly instead of crashing.
std::u16string text(const TChar* p) { return p ? std::u16string(p) : u"<null>"; }

// A count of 0 leaves the loop unentered, so a null array is accepted together with it.
std::vector<std::u16string> entries(TChar* const* array, int count)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(text(array[i]));
    return out;
}

// An array built from the given texts, released at the end of the test.
class tlStringArrayFixture : public ::testing::Test
{
protected:
    // Both start empty because tlStringArray_addString takes their addresses and updates the pair;
    // they have to change together, since TearDown releases by this count.
    TChar** array = nullptr;
    int count = 0;
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
    // shorter array.
    void build(std::initializer_list<const TChar*> texts)
    {
        for (const TChar* t : texts)
            ASSERT_EQ(tlStringArray_addString(t, &array, &count), 0);
    }
    // Also runs after a test has freed the array itself. The pointer is null by then and the call
    // just returns 0x8000, which is ignored here.
    void TearDown() override { tlStringArray_free(&array, count); }
};

// Keeps entries at least as long as the length passed as further argument.
bool keepLong(const TChar* entry, int /*index*/, va_list args)
{
    // Reads the one int passed after the callback. The filter calls this once per entry, so each
    // call needs the argument list from its start; a list left advanced would have nothing to give
    // the second entry.
    int minimum = va_arg(args, int);
    return std::u16string(entry).size() >= static_cast<size_t>(minimum);
}

// Global because the callback signature has no room for a result container. It keeps its contents
// between calls, so a test clears it before filtering.
std::vector<int> seenIndexes;
bool keepOddIndexes(const TChar* /*entry*/, int index, va_list /*args*/)
{
    // Recorded before the decision, so that dropped entries show up in the list too.
    seenIndexes.push_back(index);
    return index % 2 == 1;
}

}  // namespace

TEST_F(tlStringArrayFixture, AddFindAndFree)
{
    build({u"Alpha", u"beta", u"Gamma"});
    ASSERT_EQ(count, 3);
    EXPECT_EQ(entries(array, count), (std::vector<std::u16string>{u"Alpha", u"beta", u"Gamma"}));

    EXPECT_EQ(text(tlStringArray_findByIndex(array, 1, count)), u"beta");
    EXPECT_EQ(tlStringArray_findByIndex(array, 3, count), nullptr);
    EXPECT_EQ(tlStringArray_findByIndex(array, -1, count), nullptr);
    EXPECT_EQ(tlStringArray_findByIndex(nullptr, 0, count), nullptr);

    int index = -1;
    // The last argument selects case sensitivity: with false "GAMMA" finds "Gamma" at 2, with true
    // the same search fails.
    EXPECT_TRUE(tlStringArray_findString(&index, u"GAMMA", array, count, false));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(tlStringArray_findString(&index, u"GAMMA", array, count, true));
    EXPECT_TRUE(tlStringArray_findString(nullptr, u"beta", array, count, true));
    EXPECT_FALSE(tlStringArray_findString(&index, nullptr, array, count, true));
    EXPECT_FALSE(tlStringArray_findString(&index, u"beta", array, 0, true));

    // Refused adds leave array and count unchanged.
    EXPECT_EQ(tlStringArray_addString(nullptr, &array, &count), 0x8000);
    EXPECT_EQ(tlStringArray_addString(u"x", &array, nullptr), 0x8000);
    EXPECT_EQ(count, 3);

    // The count goes in by value, so the call can null the pointer but not reset the count; the
    // caller does that itself.
    EXPECT_EQ(tlStringArray_free(&array, count), 0);
    EXPECT_EQ(array, nullptr);
    count = 0;
    EXPECT_EQ(tlStringArray_free(&array, count), 0x8000);
    EXPECT_EQ(tlStringArray_free(nullptr, 1), 0x8000);
}

TEST_F(tlStringArrayFixture, FormatPutsTheSeparatorAfterEveryEntry)
{
    build({u"a", u"b", u"c"});
    TChar* s = nullptr;
    // The result is the number of entries, whereas tlStringArray_toStringAsList below returns 0 as
    // a status for the same work.
    EXPECT_EQ(tlStringArray_format(&s, array, count, u", "), 3);
    EXPECT_EQ(text(s), u"a, b, c, ");
    // The text belongs to the caller and is released before s is reused, otherwise the next call
    // would overwrite the last pointer to it.
    tlStringDynamic_free(&s);

    EXPECT_EQ(tlStringArray_toStringAsList(&s, array, count, u"\n"), 0);
    EXPECT_EQ(text(s), u"a\nb\nc\n");
    tlStringDynamic_free(&s);

    EXPECT_EQ(tlStringArray_format(&s, array, count, nullptr), 3);
    EXPECT_EQ(text(s), u"abc");
    tlStringDynamic_free(&s);

    // No entries is a valid count of 0 here but an error, 0x8000, for the list form.
    EXPECT_EQ(tlStringArray_format(&s, array, 0, u","), 0);
    EXPECT_EQ(tlStringArray_toStringAsList(&s, array, 0, u","), 0x8000);
    EXPECT_EQ(tlStringArray_toStringAsList(&s, nullptr, 3, u","), 0x8000);
    EXPECT_EQ(s, nullptr);
}

TEST_F(tlStringArrayFixture, FilterKeepsOrderAndLowersTheCount)
{
    build({u"ab", u"x", u"abc", u"y", u"abcd"});
    // With a minimum of 2, "ab" just qualifies, while "x" and "y" with one unit each are dropped.
    EXPECT_EQ(tlStringArray_filter(array, &count, keepLong, 2), 0);
    EXPECT_EQ(entries(array, count), (std::vector<std::u16string>{u"ab", u"abc", u"abcd"}));

    // Every entry is offered once, with its index at the time of the call.
    seenIndexes.clear();
    // Dropping an entry does not renumber those after it: "ab" is 0 and goes, "abc" is still
    // offered as 1 and stays, "abcd" is 2 and goes.
    EXPECT_EQ(tlStringArray_filter(array, &count, keepOddIndexes), 0);
    EXPECT_EQ(seenIndexes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(entries(array, count), (std::vector<std::u16string>{u"abc"}));

    EXPECT_EQ(tlStringArray_filter(nullptr, &count, keepLong, 1), 0x8000);
    EXPECT_EQ(tlStringArray_filter(array, nullptr, keepLong, 1), 0x8000);
    EXPECT_EQ(count, 1);
}

TEST_F(tlStringArrayFixture, FilterWithTheMatchCallback)
{
    build({u"ROAD1", u"LANE1", u"ROAD2", u"street3"});
    // These entries are literals, not heap strings, so this array must never reach
    // tlStringArray_free.
    TChar* patterns[] = {const_cast<TChar*>(u"R*"), const_cast<TChar*>(u"*3")};
    // The arguments after the callback are untyped: pattern array, pattern count, wildcard level,
    // case flag, in that order. One matching pattern is enough to keep an entry: "street3" stays
    // through "*3", "LANE1" fits neither.
    EXPECT_EQ(tlStringArray_filter(array, &count, tlStringArray_matchCallback, patterns, 2,
                                   TLSTRING_WILDCARD_LEVEL_FILENAME, true),
              0);
    EXPECT_EQ(entries(array, count), (std::vector<std::u16string>{u"ROAD1", u"ROAD2", u"street3"}));

    // A pattern count of 1 hides "*3", so "street3" now goes; ignoring case does not help it
    // against "R*".
    EXPECT_EQ(tlStringArray_filter(array, &count, tlStringArray_matchCallback, patterns, 1,
                                   TLSTRING_WILDCARD_LEVEL_FILENAME, false),
              0);
    EXPECT_EQ(entries(array, count), (std::vector<std::u16string>{u"ROAD1", u"ROAD2"}));
}

TEST(tlStringArray, FromStringAsListSkipsEmptyMembers)
{
    struct Case
    {
        const TChar* list;
        // True puts the quote character back around each member, so a becomes "a" with its quotes.
        bool wrap;
        std::vector<std::u16string> expected;
    } cases[] = {
        {u"a,,b", false, {u"a", u"b"}},          {u" a , b ,", false, {u"a", u"b"}},
        {u"\"x, y\",z", false, {u"x, y", u"z"}}, {u"\"say \"\"hi\"\"\",w", false, {u"say \"hi\"", u"w"}},
        {u"a,b", true, {u"\"a\"", u"\"b\""}},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a count the call failed to write would be noticed.
        int count = -1;
        TChar** array = tlStringArray_fromStringAsList(c.list, &count, u" ", u" ", u",", u"\"", c.wrap);
        EXPECT_EQ(entries(array, count), c.expected) << ::testing::PrintToString(text(c.list));
        tlStringArray_free(&array, count);
    }

    int count = -1;
    // A list with nothing but separators gives a null array and count 0, not an allocated empty
    // one, so there is nothing to release.
    EXPECT_EQ(tlStringArray_fromStringAsList(u",,", &count, u" ", u" ", u",", u"\"", false), nullptr);
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(tlStringArray_fromStringAsList(u"", &count, nullptr, nullptr, u",", u"\"", false), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tlStringArray_fromStringAsList(nullptr, &count, nullptr, nullptr, u",", u"\"", false), nullptr);
    EXPECT_EQ(tlStringArray_fromStringAsList(u"a", nullptr, nullptr, nullptr, u",", u"\"", false), nullptr);

    // The grave accent separates the templates of feature text checks.
    TChar** array = tlStringArray_fromStringAsList(u"A*`B?", &count, nullptr, nullptr, u"`", u"\"", false);
    EXPECT_EQ(entries(array, count), (std::vector<std::u16string>{u"A*", u"B?"}));
    tlStringArray_free(&array, count);
}

TEST(tlStringArray, FromStringAsListCutsMembersAt1023)
{
    // The first member is 1500 units long. The 477 beyond 1023 are discarded rather than turned
    // into another entry, hence a count of 2 with "n" intact.
    std::u16string list(1500, u'm');
    list += u",n";
    int count = 0;
    TChar** array = tlStringArray_fromStringAsList(list.c_str(), &count, nullptr, nullptr, u",", u"\"", false);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(text(array[0]), std::u16string(1023, u'm'));
    EXPECT_EQ(text(array[1]), u"n");
    tlStringArray_free(&array, count);
}

TEST_F(tlStringArrayFixture, MatchWithWildcardsStopsAtTheFirstMatch)
{
    // "ROAD1" fits all three patterns, so an index of 0 proves that the earliest one wins.
    build({u"ROAD*", u"R*", u"*1"});
    bool matched = false;
    int index = -1;
    EXPECT_EQ(tlStringArray_matchWithWildcards(&matched, &index, u"ROAD1", array, count,
                                               TLSTRING_WILDCARD_LEVEL_FILENAME, true),
              0);
    EXPECT_TRUE(matched);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(tlStringArray_matchWithWildcards(&matched, nullptr, u"ROAD1", array, count,
                                               TLSTRING_WILDCARD_LEVEL_FILENAME, true),
              0);
    EXPECT_TRUE(matched);

    EXPECT_EQ(tlStringArray_matchWithWildcards(&matched, &index, u"lane1", array, count,
                                               TLSTRING_WILDCARD_LEVEL_FILENAME, true),
              0);
    EXPECT_TRUE(matched);
    EXPECT_EQ(index, 2);
    // The index still holds 2 from the previous match; a search without a match must overwrite it
    // with -1.
    EXPECT_EQ(tlStringArray_matchWithWildcards(&matched, &index, u"road", array, count,
                                               TLSTRING_WILDCARD_LEVEL_FILENAME, true),
              0);
    EXPECT_FALSE(matched);
    EXPECT_EQ(index, -1);
    // Without case "road" fits "ROAD*", the star standing for no characters at all.
    EXPECT_EQ(tlStringArray_matchWithWildcards(&matched, &index, u"road", array, count,
                                               TLSTRING_WILDCARD_LEVEL_FILENAME, false),
              0);
    EXPECT_TRUE(matched);
    EXPECT_EQ(index, 0);

    EXPECT_EQ(
        tlStringArray_matchWithWildcards(nullptr, &index, u"x", array, count, TLSTRING_WILDCARD_LEVEL_FILENAME, true),
        0x8000);
    // An empty pattern array is refused with 0x8000 instead of being reported as no match.
    EXPECT_EQ(
        tlStringArray_matchWithWildcards(&matched, &index, u"x", array, 0, TLSTRING_WILDCARD_LEVEL_FILENAME, true),
        0x8000);
}

TEST_F(tlStringArrayFixture, MatchWithWildcardsReportsTheInvalidExpression)
{
    // "^A" is valid but does not match "CAB", so the search moves on to the unclosed group in
    // "(B". That error ends it, although "C" behind it would have matched.
    build({u"^A", u"(B", u"C"});
    // Starts as true so that the check for false shows the failing call cleared it.
    bool matched = true;
    int index = -1;
    EXPECT_EQ(
        tlStringArray_matchWithWildcards(&matched, &index, u"CAB", array, count, TLSTRING_WILDCARD_LEVEL_PERL, true),
        0x8000);
    EXPECT_FALSE(matched);
    EXPECT_EQ(index, 1);  // the pattern that does not compile
}
