// Editing single texts: trimming, counting, deleting, finding, replacing,
// escaping and quotes.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "tlString.h"

namespace {

// Checks functions that edit one text: trim, count, delete, find, replace, escape, build mail
// links and handle quotes. Texts to be changed live in a Buf, whose '#' filling shows writes
// beyond the terminator. The replace functions answer 0 when they succeed and kError otherwise,
// but kError alone does not tell whether the output was written: with no occurrence replaceString
// copies the input, while null arguments leave the output untouched. The tests therefore check the
// buffer as well as the code. Several functions lengthen the text in place, so the buffer must
// have spare room.
constexpr int kError = 0x8000;

// A buffer of 256 units holding the text; the units after it are marked so
// that a write past the expected end shows.
struct Buf
{
    // Large enough for the limit of 1023 that the mail link tests pass, plus the terminator.
    TChar data[1024];
    // The order matters: fill first, then the text, then its terminator over the first mark after
    // it. The text may have at most 1023 units.
    explicit Buf(const char16_t* text = u"")
    {
        std::fill(std::begin(data), std::end(data), u'#');
        std::u16string s(text);
        std::copy(s.begin(), s.end(), data);
        data[s.size()] = 0;
    }
    // Reads up to the first terminator, so marks behind it do not disturb comparisons.
    std::u16string str() const { return std::u16string(data); }
};

}  // namespace

TEST(tlStringEdit, TrimWhiteSpace)
{
    Buf a(u" \t plan a \t ");
    tlString_TrimLeadingWhiteSpace(a.data);
    EXPECT_EQ(a.str(), u"plan a \t ");
    tlString_TrimTrailingWhiteSpace(a.data);
    EXPECT_EQ(a.str(), u"plan a");

    // A text of blanks alone makes the trailing trim run back to the start, where it has to stop.
    Buf blanks(u" \t \t");
    tlString_TrimTrailingWhiteSpace(blanks.data);
    EXPECT_EQ(blanks.str(), u"");
    Buf blanks2(u"\t  ");
    tlString_TrimLeadingWhiteSpace(blanks2.data);
    EXPECT_EQ(blanks2.str(), u"");

    Buf empty(u"");
    tlString_TrimTrailingWhiteSpace(empty.data);
    tlString_TrimLeadingWhiteSpace(empty.data);
    EXPECT_EQ(empty.str(), u"");
    // The unit after the terminator still has its mark, so trimming an empty text wrote nothing
    // there.
    EXPECT_EQ(empty.data[1], u'#');

    // The newline is no blank for this function, so trimming stops at it and removes only the
    // space behind it.
    Buf lineEnd(u"a\n ");
    tlString_TrimTrailingWhiteSpace(lineEnd.data);  // only blanks and tabs
    EXPECT_EQ(lineEnd.str(), u"a\n");

    tlString_TrimLeadingWhiteSpace(nullptr);
    tlString_TrimTrailingWhiteSpace(nullptr);
}

TEST(tlStringEdit, CountChars)
{
    EXPECT_EQ(tlString_countChars(u"a,b;c,d", u",;"), 3);
    EXPECT_EQ(tlString_countChars(u"a,b,c", u",,"), 4);  // a set member listed twice counts twice
    EXPECT_EQ(tlString_countChars(u"abc", u"x"), 0);
    EXPECT_EQ(tlString_countChars(nullptr, u","), 0);
    EXPECT_EQ(tlString_countChars(u"a,b", nullptr), 0);
    EXPECT_EQ(tlString_countCharsA("1-3,5,7-8", "-"), 2);
    EXPECT_EQ(tlString_countCharsA(nullptr, "-"), 0);
}

TEST(tlStringEdit, CountTrailingDigits)
{
    EXPECT_EQ(tlString_countTrailingDigits(u"12345"), 5);
    EXPECT_EQ(tlString_countTrailingDigits(u"Level042"), 3);
    // Digits are counted back from the end, so a final letter gives 0 although digits come
    // earlier.
    EXPECT_EQ(tlString_countTrailingDigits(u"12a"), 0);
    EXPECT_EQ(tlString_countTrailingDigits(u""), 0);
    EXPECT_EQ(tlString_countTrailingDigits(nullptr), 0);
}

TEST(tlStringEdit, Delete)
{
    Buf t(u"abcdef");
    // Takes a position and a count and returns how many units were removed: "bc" goes from
    // "abcdef".
    EXPECT_EQ(tlString_delete(t.data, 1, 2), 2);
    EXPECT_EQ(t.str(), u"adef");
    EXPECT_EQ(tlString_delete(t.data, 2, 99), 2);  // held to what follows the position
    EXPECT_EQ(t.str(), u"ad");

    struct Case
    {
        int pos, count;
    };
    // Nothing is removed for a position before the start, at the terminator (2 in "ad") or beyond
    // it, nor for a count of zero or less.
    for (Case c : {Case{-1, 1}, Case{2, 1}, Case{5, 1}, Case{0, 0}, Case{0, -3}}) {
        Buf u(u"ad");
        EXPECT_EQ(tlString_delete(u.data, c.pos, c.count), 0) << c.pos << "," << c.count;
        EXPECT_EQ(u.str(), u"ad");
    }
    Buf empty(u"");
    EXPECT_EQ(tlString_delete(empty.data, 0, 1), 0);
    EXPECT_EQ(tlString_delete(nullptr, 0, 1), 0);
}

TEST(tlStringEdit, FindCharsTakesTheSetInOrder)
{
    const TChar* text = u"a-b_c-d";
    // "_" occurs at 3 but "-" (first in the set) at 1; the other way round
    // the first set character decides even though "-" comes earlier.
    EXPECT_EQ(tlString_findChars(text, u"-_", true), text + 1);
    EXPECT_EQ(tlString_findChars(text, u"_-", true), text + 3);
    EXPECT_EQ(tlString_findChars(text, u"x-", true), text + 1);  // first set char that occurs at all
    EXPECT_EQ(tlString_findChars(text, u"xyz", true), nullptr);
    EXPECT_EQ(tlString_findChars(nullptr, u"-", true), nullptr);
    EXPECT_EQ(tlString_findChars(text, nullptr, true), nullptr);

    const TChar* plan = u"Plan.DGN";
    EXPECT_EQ(tlString_findChars(plan, u"g", true), nullptr);
    EXPECT_EQ(tlString_findChars(plan, u"g", false), plan + 6);
    // The set order also decides without case: "d" comes first in the set and matches "D" at 5,
    // though "P" would match at 0.
    EXPECT_EQ(tlString_findChars(plan, u"dP", false), plan + 5);
}

TEST(tlStringEdit, FindCharsFoldsNonAsciiInTheLocale)
{
    // Folding É to é depends on the process locale, so it is set by hand here and put back to "C"
    // at the end; this test has no fixture to do it.
    std::setlocale(LC_ALL, "en_US.UTF-8");
    const TChar* text = u"stra\u00dfe \u00c9T\u00c9";
    EXPECT_EQ(tlString_findChars(text, u"\u00e9", false), text + 7);
    // With case respected, the small é is not found in a text that holds only capital ones.
    EXPECT_EQ(tlString_findChars(text, u"\u00e9", true), nullptr);
    std::setlocale(LC_ALL, "C");
}

TEST(tlStringEdit, ReplaceChars)
{
    Buf out;
    // The last argument says whether control characters are replaced too. It is off here, so the
    // tab stays.
    EXPECT_EQ(tlString_replaceChars(out.data, u"a b\tc", u" ", u"_", false), 0);
    EXPECT_EQ(out.str(), u"a_b\tc");
    // Control characters with the flag; a letter above 255 is kept.
    EXPECT_EQ(tlString_replaceChars(out.data, u"a\tb\u0100\u007f\n", nullptr, u"<>", true), 0);
    EXPECT_EQ(out.str(), u"a<>b\u0100<><>");
    // An empty or null replacement deletes.
    EXPECT_EQ(tlString_replaceChars(out.data, u"1,234,567", u",", nullptr, false), 0);
    EXPECT_EQ(out.str(), u"1234567");
    EXPECT_EQ(tlString_replaceChars(out.data, u"a.b", u".", u"", false), 0);
    EXPECT_EQ(out.str(), u"ab");
    // In place.
    Buf t(u"x/y\\z");
    // Each of the two characters becomes two, so the text grows from 5 to 7 units while source and
    // target are the same buffer.
    EXPECT_EQ(tlString_replaceChars(t.data, t.data, u"/\\", u"--", false), 0);
    EXPECT_EQ(t.str(), u"x--y--z");

    Buf untouched(u"keep");
    // An empty input counts as an error here and the output is not even cleared.
    EXPECT_EQ(tlString_replaceChars(untouched.data, u"", u"x", u"y", false), kError);
    EXPECT_EQ(tlString_replaceChars(untouched.data, nullptr, u"x", u"y", false), kError);
    EXPECT_EQ(tlString_replaceChars(nullptr, u"abc", u"x", u"y", false), kError);
    EXPECT_EQ(untouched.str(), u"keep");
}

TEST(tlStringEdit, ReplaceCharsBeyondTheStackBuffer)
{
    // 600 characters, each replaced by 3: the working buffer comes from the heap.
    std::u16string in(600, u',');
    std::u16string expected;
    for (int i = 0; i < 600; ++i)
        expected += u"<;>";
    // The result has 600 * 3 = 1800 units, so 2000 leaves room for the terminator.
    std::u16string out(2000, u'#');
    EXPECT_EQ(tlString_replaceChars(out.data(), in.c_str(), u",", u"<;>", false), 0);
    EXPECT_EQ(std::u16string(out.c_str()), expected);
}

TEST(tlStringEdit, ReplaceCharsNarrow)
{
    char out[32];
    EXPECT_EQ(tlString_replaceCharsA(out, "a b\x01", " ", "%20", true), 0);
    EXPECT_STREQ(out, "a%20b%20");
    // The set is empty and the flag is on: the two bytes of é are above 0x7F and must not be taken
    // for control characters.
    EXPECT_EQ(tlString_replaceCharsA(out, "caf\xc3\xa9", "", "?", true), 0);  // UTF-8 bytes are kept
    EXPECT_STREQ(out, "caf\xc3\xa9");
    EXPECT_EQ(tlString_replaceCharsA(out, "", " ", "_", false), kError);
}

TEST(tlStringEdit, ReplaceStringDoesNotRescan)
{
    Buf out;
    // The search goes on behind each replaced piece. "aaaa" is two pairs, each giving "a", and the
    // new "aa" is not looked at again; replaceIterative turns the same input into "a".
    EXPECT_EQ(tlString_replaceString(out.data, u"aaaa", u"aa", u"a", 255, true), 0);
    EXPECT_EQ(out.str(), u"aa");
    EXPECT_EQ(tlString_replaceString(out.data, u"SELECT x FROM t", u"from", u"IN", 255, false), 0);
    EXPECT_EQ(out.str(), u"SELECT x IN t");
    EXPECT_EQ(tlString_replaceString(out.data, u"SELECT x FROM t", u"from", u"IN", 255, true), kError);
    EXPECT_EQ(out.str(), u"SELECT x FROM t");  // no occurrence: the input is copied
    // Growing replacement, limit cuts the output.
    Buf cut;
    // The limit counts units without the terminator. The full result would have 7 units; the 6
    // that fit end after the second "\." and the "c" is lost, yet the answer is 0.
    EXPECT_EQ(tlString_replaceString(cut.data, u"a.b.c", u".", u"\\.", 6, true), 0);
    EXPECT_EQ(cut.str(), u"a\\.b\\.");
    // Unit 6 holds the terminator, so 7 is the first that must still have its mark.
    EXPECT_EQ(cut.data[7], u'#');
    // In place.
    Buf t(u"$(A)/$(A)");
    EXPECT_EQ(tlString_replaceString(t.data, t.data, u"$(A)", u"dir", 255, true), 0);
    EXPECT_EQ(t.str(), u"dir/dir");
}

TEST(tlStringEdit, ReplaceStringBadArguments)
{
    Buf out(u"old");
    // An empty search text and one longer than the input are both errors, but the input is copied
    // first. Null arguments below return before anything is written.
    EXPECT_EQ(tlString_replaceString(out.data, u"abc", u"", u"x", 255, true), kError);
    EXPECT_EQ(out.str(), u"abc");
    EXPECT_EQ(tlString_replaceString(out.data, u"ab", u"abc", u"x", 255, true), kError);
    EXPECT_EQ(out.str(), u"ab");
    Buf untouched(u"old");
    EXPECT_EQ(tlString_replaceString(untouched.data, nullptr, u"a", u"b", 255, true), kError);
    EXPECT_EQ(tlString_replaceString(untouched.data, u"a", nullptr, u"b", 255, true), kError);
    EXPECT_EQ(tlString_replaceString(untouched.data, u"a", u"a", nullptr, 255, true), kError);
    EXPECT_EQ(tlString_replaceString(nullptr, u"a", u"a", u"b", 255, true), kError);
    EXPECT_EQ(untouched.str(), u"old");
}

TEST(tlStringEdit, ReplaceStringNarrow)
{
    char out[64];
    // 63 leaves one byte of the buffer for the terminator.
    EXPECT_EQ(tlString_replaceStringA(out, "aaaa", "aa", "a", 63, true), 0);
    EXPECT_STREQ(out, "aa");
    EXPECT_EQ(tlString_replaceStringA(out, "Plan.DGN", ".dgn", ".bak", 63, false), 0);
    EXPECT_STREQ(out, "Plan.bak");
    EXPECT_EQ(tlString_replaceStringA(out, "Plan.DGN", ".dgn", ".bak", 63, true), kError);
    EXPECT_STREQ(out, "Plan.DGN");
}

TEST(tlStringEdit, ReplaceStringOnce)
{
    Buf out;
    EXPECT_EQ(tlString_replaceStringOnce(out.data, u"a-b-c", u"-", u"+", 255, true), 0);
    EXPECT_EQ(out.str(), u"a+b-c");
    EXPECT_EQ(tlString_replaceStringOnce(out.data, u"A-B", u"a", u"x", 255, false), 0);
    EXPECT_EQ(out.str(), u"x-B");
    // No occurrence: the input is copied and 0x8000 returned.
    EXPECT_EQ(tlString_replaceStringOnce(out.data, u"abc", u"x", u"y", 255, true), kError);
    EXPECT_EQ(out.str(), u"abc");
    // New text of 6 with limit 6 is not shorter than the limit: input unchanged.
    EXPECT_EQ(tlString_replaceStringOnce(out.data, u"abcd", u"b", u"xyz", 6, true), kError);
    EXPECT_EQ(out.str(), u"abcd");
    // The result of 4 - 1 + 3 = 6 units needs limit 7, because this function wants it shorter than
    // the limit. replaceString accepts a result of exactly the limit, and cuts a longer one where
    // this function gives up.
    EXPECT_EQ(tlString_replaceStringOnce(out.data, u"abcd", u"b", u"xyz", 7, true), 0);
    EXPECT_EQ(out.str(), u"axyzcd");
    // In place.
    Buf t(u"one two");
    // The replacement is longer than the text it replaces, so " two" has to move right before or
    // while "three" is written.
    EXPECT_EQ(tlString_replaceStringOnce(t.data, t.data, u"one", u"three", 255, true), 0);
    EXPECT_EQ(t.str(), u"three two");
    EXPECT_EQ(tlString_replaceStringOnce(t.data, t.data, nullptr, u"x", 255, true), kError);
}

TEST(tlStringEdit, ReplaceIterativeReplacesUntilNoneIsLeft)
{
    Buf out;
    // Replacing goes on in the result until the search text is gone, which makes this the way to
    // collapse runs: four blanks become one in the next call.
    EXPECT_EQ(tlString_replaceIterative(out.data, u"aaaa", u"aa", u"a", 255, true), 0);
    EXPECT_EQ(out.str(), u"a");
    EXPECT_EQ(tlString_replaceIterative(out.data, u"a    b  c", u"  ", u" ", 255, true), 0);
    EXPECT_EQ(out.str(), u"a b c");
    EXPECT_EQ(tlString_replaceIterative(out.data, u"x\\\\\\y", u"\\\\", u"\\", 255, true), 0);
    EXPECT_EQ(out.str(), u"x\\y");
    EXPECT_EQ(tlString_replaceIterative(out.data, u"abc", u"x", u"y", 255, true), kError);
}

TEST(tlStringEdit, ReplaceIterativeRefusesEndlessReplacements)
{
    Buf out(u"untouched");
    // The replacement contains the text sought.
    EXPECT_EQ(tlString_replaceIterative(out.data, u"a.b", u".", u"..", 255, true), kError);
    // Equal texts (without case when the flag is off).
    EXPECT_EQ(tlString_replaceIterative(out.data, u"a.b", u".", u".", 255, true), kError);
    EXPECT_EQ(tlString_replaceIterative(out.data, u"ab", u"a", u"A", 255, false), kError);
    // Case-insensitive replacing would find "A" in its own replacement again.
    EXPECT_EQ(tlString_replaceIterative(out.data, u"ab", u"a", u"xA", 255, false), kError);
    EXPECT_EQ(tlString_replaceIterative(out.data, u"ab", u"", u"x", 255, true), kError);
    EXPECT_EQ(tlString_replaceIterative(out.data, nullptr, u"a", u"b", 255, true), kError);
    EXPECT_EQ(out.str(), u"untouched");
    // With the flag on, "A" is another text than "a".
    EXPECT_EQ(tlString_replaceIterative(out.data, u"aab", u"a", u"A", 255, true), 0);
    EXPECT_EQ(out.str(), u"AAb");
}

TEST(tlStringEdit, ReplaceIterativeStopsAtTheLimit)
{
    // Each round makes a new occurrence and grows the text by two; it stops
    // when the next text would not be shorter than the limit.
    Buf out;
    // "bbaa" does not contain "ab", so the call is accepted, but the "a" in front of it forms a
    // new "ab". The lengths run 3, 5, 7, 9, 11; the next would be 13, which is not below 12, so
    // the text of 11 units stays and the answer is 0.
    EXPECT_EQ(tlString_replaceIterative(out.data, u"aab", u"ab", u"bbaa", 12, true), 0);
    EXPECT_EQ(out.str(), u"bbbbaabaaaa");
}

TEST(tlStringEdit, EscapeDos)
{
    // A percent sign is doubled and an ampersand gets a caret before it. The text grows by one
    // unit for each, so the caller's buffer needs that room.
    Buf t(u"50% & more%");
    EXPECT_EQ(tlString_escapeDos(t.data), 0);
    EXPECT_EQ(t.str(), u"50%% ^& more%%");
    Buf plain(u"plain");
    EXPECT_EQ(tlString_escapeDos(plain.data), 0);
    EXPECT_EQ(plain.str(), u"plain");
    EXPECT_EQ(tlString_escapeDos(nullptr), 0);
}

TEST(tlStringEdit, EscapeHtmlPercentEncodesForMailLinks)
{
    // Each of these ASCII signs becomes three units, so an escaped text can be three times as long
    // as before.
    Buf t(u"R&D <Plans> 100% \"ok\" it's a\\b\r\n=?#+/");
    EXPECT_EQ(tlString_escapeHtml(t.data), 0);
    EXPECT_EQ(t.str(), u"R%26D%20%3CPlans%3E%20100%25%20%22ok%22%20it%27s%20a%5Cb%0D%0A%3D%3F%23%2B%2F");
    // These signs pass unchanged, among them the "@" that mail addresses need.
    Buf kept(u"a.b-c_d~e!$()*,;:@");
    tlString_escapeHtml(kept.data);
    EXPECT_EQ(kept.str(), u"a.b-c_d~e!$()*,;:@");
    // Non-ASCII as the bytes of its UTF-8 form (é, 漢, and a character
    // outside the basic plane).
    Buf wide(u"\u00e9\u6f22\U0001F600");
    tlString_escapeHtml(wide.data);
    EXPECT_EQ(wide.str(), u"%C3%A9%E6%BC%A2%F0%9F%98%80");
    EXPECT_EQ(tlString_escapeHtml(nullptr), 0);
}

TEST(tlStringEdit, EscapeHtmlGivesHalfASurrogatePairAsTheReplacementCharacter)
{
    const char16_t text[] = {u'a', 0xD83D, u'b', 0xDE00, 0};
    Buf t(text);
    tlString_escapeHtml(t.data);
    EXPECT_EQ(t.str(), u"a%EF%BF%BDb%EF%BF%BD");
}

TEST(tlStringEdit, BuildMailTo)
{
    Buf out;
    // The arguments after the limit are recipient, cc, bcc, subject and body. A null part is left
    // out, and subject, cc and bcc each end with "&" even when nothing follows.
    EXPECT_EQ(tlString_buildMailTo(out.data, 1023, nullptr, nullptr, nullptr, u"Plan A&B", nullptr), 0);
    EXPECT_EQ(out.str(), u"mailto:?subject=Plan%20A%26B&");

    // In the link the subject comes before cc and bcc, unlike in the argument list, and the body
    // comes last without "&".
    EXPECT_EQ(tlString_buildMailTo(out.data, 1023, u"cad@example.com", u"a@example.com", u"b@example.com", u"Check",
                                   u"Line 1\r\nLine 2"),
              0);
    EXPECT_EQ(out.str(), u"mailto:cad@example.com?subject=Check&cc=a@example.com&bcc=b@example.com&"
                         u"body=Line%201%0D%0ALine%202");

    // The question mark is written even when no part follows it.
    EXPECT_EQ(tlString_buildMailTo(out.data, 1023, u"cad@example.com", nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(out.str(), u"mailto:cad@example.com?");

    EXPECT_EQ(tlString_buildMailTo(nullptr, 1023, u"a@b", nullptr, nullptr, nullptr, nullptr), kError);
}

TEST(tlStringEdit, BuildMailToCutsLongPartsAndTheLink)
{
    // Each part is cut to 1023 characters before it is escaped.
    std::u16string body(1500, u'x');
    std::u16string out(2000, u'#');
    EXPECT_EQ(tlString_buildMailTo(out.data(), 1999, nullptr, nullptr, nullptr, nullptr, body.c_str()), 0);
    EXPECT_EQ(std::u16string(out.c_str()), u"mailto:?body=" + std::u16string(1023, u'x'));

    // The limit never cuts inside an escape or inside one character's escapes.
    Buf small;
    // "mailto:?subject=" takes 16 units and "ab" brings it to 18. The escapes for é need 6 more,
    // which is beyond 20, so the character is dropped whole. A part that was cut gets no closing
    // "&" either, though one would fit.
    EXPECT_EQ(tlString_buildMailTo(small.data, 20, nullptr, nullptr, nullptr, u"ab\u00e9", nullptr), 0);
    EXPECT_EQ(small.str(), u"mailto:?subject=ab");  // "%C3%A9" would not fit whole
    // 16 + 1 = 17 units are used, and "%20" would need 20 where 18 are allowed.
    EXPECT_EQ(tlString_buildMailTo(small.data, 18, nullptr, nullptr, nullptr, u"a b", nullptr), 0);
    EXPECT_EQ(small.str(), u"mailto:?subject=a");
}

TEST(tlStringEdit, SpaceToUnderscore)
{
    Buf t(u"my plan file");
    EXPECT_EQ(tlString_spaceToUnderscore(t.data), 0);
    EXPECT_EQ(t.str(), u"my_plan_file");
    Buf empty(u"");
    // Empty and null texts are errors here, whereas escapeDos and escapeHtml answer 0 for null.
    EXPECT_EQ(tlString_spaceToUnderscore(empty.data), kError);
    EXPECT_EQ(tlString_spaceToUnderscore(nullptr), kError);
    // An array, not a pointer to a literal, because the text is changed in place. Only the blank
    // is replaced; the tab stays.
    char a[] = "a b\tc";
    EXPECT_EQ(tlString_spaceToUnderscoreA(a), 0);
    EXPECT_STREQ(a, "a_b\tc");
    char e[] = "";
    EXPECT_EQ(tlString_spaceToUnderscoreA(e), kError);
}

TEST(tlStringEdit, StripOuterQuotes)
{
    struct Case
    {
        const char16_t* in;
        const char16_t* out;
    };
    // Quotes go in pairs, one from each end, until an end has none. Three quotes lose one pair and
    // leave a single quote, which has no partner and stays. A quote at only one end is kept too.
    for (Case c : {Case{u"\"\"plan\"\"", u"plan"}, Case{u"\"a\"", u"a"}, Case{u"\"", u"\""}, Case{u"\"\"", u""},
                   Case{u"\"\"\"", u"\""}, Case{u"\"a", u"\"a"}, Case{u"a\"b\"", u"a\"b\""}, Case{u"", u""}}) {
        Buf t(c.in);
        EXPECT_EQ(tlString_stripOuterQuotes(t.data), 0);
        EXPECT_EQ(t.str(), c.out) << std::string(t.str().begin(), t.str().end());
    }
    char a[] = "\"\"x y\"\"";
    EXPECT_EQ(tlString_stripOuterQuotesA(a), 0);
    EXPECT_STREQ(a, "x y");
    EXPECT_EQ(tlString_stripOuterQuotes(nullptr), 0);
}

TEST(tlStringEdit, SymbolsToAlpha)
{
    Buf out;
    // Returns the length written. The foot sign becomes "ft" and the inch sign "in", so 8 input
    // units give 10. With the flag off, é becomes "?" like the tab.
    EXPECT_EQ(tlString_symbolsToAlpha(out.data, u"5'6\" x\t\u00e9", false), 10);
    EXPECT_EQ(out.str(), u"5ft6in x??");
    // With the flag on, é and 漢 are kept, but the tab and 0x7F still become "?".
    EXPECT_EQ(tlString_symbolsToAlpha(out.data, u"5'\t\u00e9\u6f22\u007f", true), 7);
    EXPECT_EQ(out.str(), u"5ft?\u00e9\u6f22?");
    EXPECT_EQ(tlString_symbolsToAlpha(out.data, u"", true), 0);
    EXPECT_EQ(out.str(), u"");
    // Null arguments give 0, the same answer as an empty text.
    EXPECT_EQ(tlString_symbolsToAlpha(nullptr, u"a", true), 0);
    EXPECT_EQ(tlString_symbolsToAlpha(out.data, nullptr, true), 0);
}
