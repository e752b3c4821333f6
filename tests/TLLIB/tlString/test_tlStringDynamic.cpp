// Heap-grown strings: appends, limits, formatted appends, list members,
// joins and null-terminated string arrays.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tlStringDynamic.h"

namespace {

// Checks strings that are reached through a pointer and grow on the heap. Tests begin with a null
// pointer, pass its address to appends that create or move the string, compare the text and free
// it, after which the pointer is null again and can serve the next case. text and textA copy the
// result into a standard string and turn null into "<null>", which keeps a missing string apart
// from an empty one. Later tests build on the same scheme for formatted text, capitalised list
// members, joins, unquoting and arrays closed by a null entry.
std::u16string text(const TChar* p) { return p ? std::u16string(p) : u"<null>"; }
std::string textA(const char* p) { return p ? std::string(p) : "<null>"; }

// Tests that read narrow text in the code page run in the UTF-8 locale.
class tlStringDynamicUtf8 : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr); }
    // The locale belongs to the whole process, so leaving UTF-8 set would change the conditions
    // for tests that run later.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

int listAppendExtVAList(TChar** list, const TChar* separator, bool capitalise, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int status = tlStringDynamic_listAppendExtVAList(list, separator, u"\"", capitalise, format, args);
    va_end(args);
    return status;
}

}  // namespace

TEST(tlStringDynamic, AppendsCreateGrowAndFreeNullsThePointer)
{
    TChar* s = nullptr;
    EXPECT_EQ(tlStringDynamic_add(&s, u"a"), 0);
    EXPECT_EQ(tlStringDynamic_add(&s, u"b"), 0);
    EXPECT_EQ(text(s), u"ab");
    EXPECT_EQ(tlStringDynamic_addW(&s, u"cd"), 0);
    EXPECT_EQ(text(s), u"abcd");
    // The text may be the string itself, which moves while it grows.
    EXPECT_EQ(tlStringDynamic_add(&s, s), 0);
    EXPECT_EQ(text(s), u"abcdabcd");

    EXPECT_EQ(tlStringDynamic_free(&s), 0);
    EXPECT_EQ(s, nullptr);
    // The first free nulled s, so a second call has nothing to release and reports 0x8000.
    EXPECT_EQ(tlStringDynamic_free(&s), 0x8000);
    EXPECT_EQ(tlStringDynamic_free(nullptr), 0x8000);
}

TEST(tlStringDynamic, EmptyAndNullTexts)
{
    TChar* s = nullptr;
    EXPECT_EQ(tlStringDynamic_add(&s, u""), 0);  // creates an empty string
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(text(s), u"");
    EXPECT_EQ(tlStringDynamic_add(&s, nullptr), 0x8000);
    EXPECT_EQ(tlStringDynamic_add(nullptr, u"x"), 0x8000);
    tlStringDynamic_free(&s);

    // Narrow appends treat empty text differently from the wide ones above: code that appends ""
    // may not count on having a string afterwards.
    char* a = nullptr;
    EXPECT_EQ(tlStringDynamic_addA(&a, ""), 0x8000);  // refused, nothing created
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(tlStringDynamic_addA(&a, "x"), 0);
    EXPECT_EQ(tlStringDynamic_addA(&a, "yz"), 0);
    EXPECT_EQ(textA(a), "xyz");
    EXPECT_EQ(tlStringDynamic_freeA(&a), 0);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(tlStringDynamic_freeA(&a), 0x8000);
}

TEST(tlStringDynamic, AddNHoldsTheWholeStringToTheLimit)
{
    struct Case
    {
        const TChar* start;  // null: no string yet
        const TChar* added;
        // Limits the length of the whole string after the append, not the part added: "abc" plus
        // "defg" with 5 takes 5 - 3 = 2 more units, and with 2 the old text shrinks to "ab".
        int n;
        std::u16string expected;
        int result;
    } cases[] = {
        {u"abc", u"defg", 5, u"abcde", 5},  // part of the text fits
        {u"abc", u"defg", 2, u"ab", 2},     // the string itself is cut
        {u"abc", u"de", 5, u"abcde", 5},    // exact fit
        {u"abc", u"d", 10, u"abcd", 4},     // all of it
        {nullptr, u"xyz", 10, u"xyz", 3},   // created
        {nullptr, u"xyz", 0, u"", 0},       // created empty
    };
    for (const Case& c : cases) {
        TChar* s = nullptr;
        // Skipped for null, so that addN itself has to create the string.
        if (c.start)
            tlStringDynamic_add(&s, c.start);
        EXPECT_EQ(tlStringDynamic_addN(&s, c.added, c.n), c.result)
            << ::testing::PrintToString(text(c.start) + u" + " + text(c.added));
        EXPECT_EQ(text(s), c.expected) << ::testing::PrintToString(text(c.start) + u" + " + text(c.added));
        tlStringDynamic_free(&s);
    }
    TChar* s = nullptr;
    // addN returns a length, so bad arguments give -1 instead of the 0x8000 used by add.
    EXPECT_EQ(tlStringDynamic_addN(&s, nullptr, 5), -1);
    EXPECT_EQ(tlStringDynamic_addN(nullptr, u"x", 5), -1);
    EXPECT_EQ(tlStringDynamic_addN(&s, u"x", -1), -1);
    EXPECT_EQ(s, nullptr);
}

TEST_F(tlStringDynamicUtf8, AddANCountsBytesAndNeverSplitsACharacter)
{
    char* s = nullptr;
    EXPECT_EQ(tlStringDynamic_addAN(&s, "abc", 5), 3);
    EXPECT_EQ(tlStringDynamic_addAN(&s, "defg", 5), 5);
    EXPECT_EQ(textA(s), "abcde");
    // The string already holds 5 bytes, so a limit of 2 cuts it and none of "x" goes in.
    EXPECT_EQ(tlStringDynamic_addAN(&s, "x", 2), 2);
    EXPECT_EQ(textA(s), "ab");
    tlStringDynamic_freeA(&s);

    // "é" takes two bytes: with room for one it stays out.
    EXPECT_EQ(tlStringDynamic_addAN(&s, "a\xC3\xA9", 2), 1);
    EXPECT_EQ(textA(s), "a");
    tlStringDynamic_freeA(&s);
}

TEST(tlStringDynamic, AddVFormatsAndAppends)
{
    TChar* s = nullptr;
    EXPECT_EQ(tlStringDynamic_addV(&s, u"%s=%d;", u"width", 5), 0);
    // %S takes narrow text inside a wide format, and the number is the largest that 64 unsigned
    // bits hold, so a signed or 32-bit reading would show.
    EXPECT_EQ(tlStringDynamic_addV(&s, u"%S %I64u", "narrow", 18446744073709551615ULL), 0);
    EXPECT_EQ(text(s), u"width=5;narrow 18446744073709551615");
    tlStringDynamic_free(&s);

    // Around the 512-unit stack buffer: 510, 511 and 600 units arrive whole.
    for (size_t length : {510u, 511u, 512u, 600u, 5000u}) {
        std::u16string long_(length, u'x');
        long_.back() = u'!';
        EXPECT_EQ(tlStringDynamic_add(&s, u"<"), 0);
        EXPECT_EQ(tlStringDynamic_addV(&s, u"%s", long_.c_str()), 0);
        EXPECT_EQ(text(s), u"<" + long_) << length;
        tlStringDynamic_free(&s);
    }

    // An empty result appends nothing and creates nothing.
    EXPECT_EQ(tlStringDynamic_addV(&s, u"%s", u""), 0);
    EXPECT_EQ(s, nullptr);
    // An empty format is refused, while the format above that merely yields no text counts as
    // success.
    EXPECT_EQ(tlStringDynamic_addV(&s, u""), 0x8000);
    EXPECT_EQ(tlStringDynamic_addV(&s, nullptr), 0x8000);
    EXPECT_EQ(tlStringDynamic_addV(nullptr, u"x"), 0x8000);
    EXPECT_EQ(s, nullptr);
}

TEST(tlStringDynamic, AddAVNarrowIncludingLongTexts)
{
    char* s = nullptr;
    EXPECT_EQ(tlStringDynamic_addAV(&s, "%s-%03d", "id", 7), 0);
    std::string long_(1000, 'y');
    EXPECT_EQ(tlStringDynamic_addAV(&s, "[%s]", long_.c_str()), 0);
    EXPECT_EQ(textA(s), "id-007[" + long_ + "]");
    EXPECT_EQ(tlStringDynamic_addAV(&s, ""), 0x8000);
    tlStringDynamic_freeA(&s);
}

TEST(tlStringDynamic, AddVSizedKeepsExpectedLengthPlus255)
{
    TChar* s = nullptr;
    EXPECT_EQ(tlStringDynamic_addVSized(&s, u"%s %d", 10, u"count", 42), 0);
    EXPECT_EQ(text(s), u"count 42");
    tlStringDynamic_free(&s);

    std::u16string long_(300, u'z');
    // Keeps 10 + 255 = 265 of the 300 units and still returns 0, so the cut is not reported.
    EXPECT_EQ(tlStringDynamic_addVSized(&s, u"%s", 10, long_.c_str()), 0);
    EXPECT_EQ(text(s), long_.substr(0, 265));
    tlStringDynamic_free(&s);

    // addV returns 0 when the formatted text is empty; here that is an error.
    EXPECT_EQ(tlStringDynamic_addVSized(&s, u"%s", 10, u""), 0x8000);  // empty text
    EXPECT_EQ(s, nullptr);
}

TEST(tlStringDynamic, ListAppendCapitalisesEachMemberAfterTheSeparator)
{
    TChar* list = nullptr;
    // The list is still null, so the member goes in without a separator and "red" becomes "Red";
    // the next one gets ", " first.
    EXPECT_EQ(tlStringDynamic_listAppendV(&list, u"%s", u"red"), 0);
    EXPECT_EQ(tlStringDynamic_listAppendV(&list, u"%s", u"green"), 0);
    EXPECT_EQ(text(list), u"Red, Green");
    EXPECT_EQ(tlStringDynamic_listAppendV(&list, u"%d mm", 5), 0);  // not a letter
    EXPECT_EQ(text(list), u"Red, Green, 5 mm");

    // After a line feed: no separator, and the member starts a new line.
    EXPECT_EQ(tlStringDynamic_add(&list, u"\n"), 0);
    EXPECT_EQ(tlStringDynamic_listAppendV(&list, u"blue"), 0);
    EXPECT_EQ(text(list), u"Red, Green, 5 mm\nBlue");

    // An empty format changes nothing; null arguments are refused.
    EXPECT_EQ(tlStringDynamic_listAppendV(&list, u""), 0);
    EXPECT_EQ(text(list), u"Red, Green, 5 mm\nBlue");
    EXPECT_EQ(tlStringDynamic_listAppendV(&list, nullptr), 0x8000);
    EXPECT_EQ(tlStringDynamic_listAppendV(nullptr, u"x"), 0x8000);
    tlStringDynamic_free(&list);
}

TEST(tlStringDynamic, ListAppendExtSeparatorAndFlag)
{
    TChar* list = nullptr;
    // Null separator means ","; capitalised after it.
    EXPECT_EQ(tlStringDynamic_listAppendExtV(&list, nullptr, u"\"", true, u"%s", u"level"), 0);
    EXPECT_EQ(tlStringDynamic_listAppendExtV(&list, nullptr, u"\"", true, u"%s", u"colour"), 0);
    EXPECT_EQ(text(list), u"Level,Colour");
    tlStringDynamic_free(&list);

    // With the flag false the members keep their case, and the separator goes in only from the
    // second one on.
    EXPECT_EQ(listAppendExtVAList(&list, u";", false, u"%s", u"a"), 0);
    EXPECT_EQ(listAppendExtVAList(&list, u";", false, u"%s", u"b"), 0);
    EXPECT_EQ(text(list), u"a;b");
    tlStringDynamic_free(&list);

    // Empty separator: members run together, only the first is capitalised.
    EXPECT_EQ(listAppendExtVAList(&list, u"", true, u"x"), 0);
    EXPECT_EQ(listAppendExtVAList(&list, u"", true, u"y"), 0);
    EXPECT_EQ(text(list), u"Xy");
    tlStringDynamic_free(&list);

    // The item form takes the text as it stands ("%" is not a format here).
    EXPECT_EQ(tlStringDynamic_listAppendExt(&list, u",", u"\"", false, u"50%d"), 0);
    EXPECT_EQ(tlStringDynamic_listAppendExt(&list, u",", u"\"", true, u"name"), 0);
    EXPECT_EQ(text(list), u"50%d,Name");
    tlStringDynamic_free(&list);
}

TEST(tlStringDynamic, ListMemberIsCutAt8191Units)
{
    TChar* list = nullptr;
    std::u16string long_(9000, u'q');
    // The cut to 8191 units returns 0 as well, and a null quote argument is accepted.
    EXPECT_EQ(tlStringDynamic_listAppendExtV(&list, u",", nullptr, false, u"%s", long_.c_str()), 0);
    EXPECT_EQ(text(list), long_.substr(0, 8191));
    tlStringDynamic_free(&list);
}

TEST_F(tlStringDynamicUtf8, NarrowListAppendCapitalisesInTheCodePage)
{
    char* list = nullptr;
    EXPECT_EQ(tlStringDynamic_listAppendA(&list, "%s", "red"), 0);
    // é is C3 A9 and É is C3 89 in UTF-8, so both take two bytes and capitalising changes the
    // second; working on the first byte alone could not do it.
    EXPECT_EQ(tlStringDynamic_listAppendA(&list, "%s", "\xC3\xA9tage"), 0);  // "étage"
    EXPECT_EQ(textA(list), "Red, \xC3\x89tage");                             // "Étage"
    EXPECT_EQ(tlStringDynamic_listAppendAExtV(&list, "\n", nullptr, true, "%s", "next"), 0);
    EXPECT_EQ(tlStringDynamic_listAppendAExtV(&list, "/", nullptr, false, "%s", "last"), 0);
    EXPECT_EQ(textA(list), "Red, \xC3\x89tage\nNext/last");
    EXPECT_EQ(tlStringDynamic_listAppendA(nullptr, "x"), 0x8000);
    tlStringDynamic_freeA(&list);

    // A cut member never ends in half a character.
    std::string long_(8190, 'a');
    long_ += "\xC3\xA9";
    EXPECT_EQ(tlStringDynamic_listAppendAExtV(&list, ",", nullptr, false, "%s", long_.c_str()), 0);
    EXPECT_EQ(textA(list), std::string(8190, 'a'));
    tlStringDynamic_freeA(&list);
}

TEST(tlStringDynamic, JoinWithSeparatorLeavesExactlyOne)
{
    struct Case
    {
        const TChar* first;
        const TChar* second;
        const TChar* separator;
        std::u16string expected;
    } cases[] = {
        {u"C:\\dir\\", u"\\plan.dgn", u"\\", u"C:\\dir\\plan.dgn"},
        {u"C:\\dir", u"plan.dgn", u"\\", u"C:\\dir\\plan.dgn"},
        {u"/srv/", u"/std", u"/", u"/srv/std"},
        {u"a, ", u", b", u", ", u"a, b"},
        {u"a,", u"b", u", ", u"a, b"},  // completes a separator begun at the end
        {u"a", u"b", u"", u"ab"},
    };
    // Separators at the end of first and the start of second merge into one. For "a," and "b" with
    // ", " the end already matches the separator's first character, so just the space is added.
    for (const Case& c : cases) {
        TChar* s = nullptr;
        EXPECT_EQ(tlStringDynamic_listJoinWithSeparator(&s, c.first, c.second, c.separator), 0);
        EXPECT_EQ(text(s), c.expected) << ::testing::PrintToString(text(c.first) + u" | " + text(c.second));
        tlStringDynamic_free(&s);
    }
    TChar* s = nullptr;
    EXPECT_EQ(tlStringDynamic_listJoinWithSeparator(&s, u"a", nullptr, u"\\"), 0x8000);
    EXPECT_EQ(tlStringDynamic_listJoinWithSeparator(&s, u"a", u"b", nullptr), 0x8000);
    // A refused join must leave the pointer as it was, or there would be a string to free after an
    // error.
    EXPECT_EQ(s, nullptr);
}

TEST(tlStringDynamic, GetUnquotedRemovesOnlyEnclosingQuotes)
{
    struct Case
    {
        const TChar* in;
        std::u16string out;
    } cases[] = {
        {u"\"abc\"", u"abc"},
        {u"\"a\"", u"a"},
        {u"\"\"", u"\"\""},            // not longer than two characters
        {u"\"\"a\"\"", u"\"\"a\"\""},  // second character is the quote
        {u"abc", u"abc"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        // Returns a new string that the caller frees, also when nothing was removed. Quotes go
        // only from text longer than two characters whose second character is not the quote: the
        // three characters of "a" give a, the two of "" stay.
        TChar* out = tlStringDynamic_getUnquoted(c.in, u"\"");
        EXPECT_EQ(text(out), c.out) << ::testing::PrintToString(text(c.in));
        tlStringDynamic_free(&out);
    }
    TChar* out = tlStringDynamic_getUnquoted(u"'x'", u"'");
    EXPECT_EQ(text(out), u"x");
    tlStringDynamic_free(&out);
    EXPECT_EQ(tlStringDynamic_getUnquoted(nullptr, u"\""), nullptr);
}

TEST(tlStringDynamic, NullTerminatedArray)
{
    TChar** array = nullptr;
    EXPECT_EQ(tlStringDynamic_arrayGetSize(array), 0);
    EXPECT_EQ(tlStringDynamic_arrayAdd(&array, u"first"), 0);
    EXPECT_EQ(tlStringDynamic_arrayAdd(&array, u"second"), 0);
    ASSERT_EQ(tlStringDynamic_arrayGetSize(array), 2);
    EXPECT_EQ(text(array[0]), u"first");
    EXPECT_EQ(text(array[1]), u"second");
    // This null entry ends the array and is not counted, so two strings take three slots. For the
    // same reason a null text is refused below: stored, it would end the array early.
    EXPECT_EQ(array[2], nullptr);
    EXPECT_EQ(tlStringDynamic_arrayAdd(&array, nullptr), 0x8000);
    EXPECT_EQ(tlStringDynamic_arrayGetSize(array), 2);

    EXPECT_EQ(tlStringDynamic_arrayFree(&array), 0);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(tlStringDynamic_arrayFree(&array), 0x8000);
    EXPECT_EQ(tlStringDynamic_arrayFree(nullptr), 0x8000);
}
