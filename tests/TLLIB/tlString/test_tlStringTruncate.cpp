// Truncation at widths and separators.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "tlStringTruncate.h"

namespace {

// Checks truncation of wide and narrow texts to a width, by plain cut, at a separator, on the
// right, and of lists at their last separator. The table tests run a row through the function,
// compare the returned number, then compare the buffer through W, which turns a null pointer into
// "<null>" so that the comparison can still run. The meaning of the width differs by family:
// simple and atSeparator count the terminator in it when they cut, while right and
// atRightSeparator can fill it with characters. The list functions edit their argument, so a test
// that calls one twice on the same text sets up a second buffer.
std::u16string W(const TChar* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

// Narrow tests that cut multibyte text run in the UTF-8 locale.
class tlStringTruncate_utf8 : public ::testing::Test
{
protected:
    // The assertion is fatal, so on a machine without this locale the test body is skipped and the
    // test fails here, not with puzzling byte counts later.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr); }
    // The locale belongs to the whole process; without this reset, tests that run later would
    // inherit UTF-8.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Twenty distinct letters, so a wrong cut shows at once which units were kept.
const TChar* const kText20 = u"abcdefghijklmnopqrst";

}  // namespace

// ---- simple ----------------------------------------------------------------

TEST(tlStringTruncate_simple, WidthsAndAligns)
{
    struct Case
    {
        const TChar* text;
        const TChar* ellipsis;
        // A cut text has at most width - 1 units. With width 11 and "..." there are 10 - 3 = 7
        // units left for text.
        int width;
        int align;
        const TChar* want;
        // The length written after a cut, or 0 when the text fitted and was copied as it is.
        int result;
    };
    // KeepEnd and KeepStart spend all 7 free units on one side, giving 10. KeepBoth halves them, 7
    // / 2 = 3 on each side, so one unit stays unused and the result is 9. The eleven-letter text
    // still counts as fitting in width 11, although a cut text may reach only 10.
    const Case cases[] = {
        {kText20, u"...", 11, TLSTRING_TRUNCATE_KeepEnd, u"...nopqrst", 10},
        {kText20, u"...", 11, TLSTRING_TRUNCATE_KeepStart, u"abcdefg...", 10},
        {kText20, u"...", 11, TLSTRING_TRUNCATE_KeepBoth, u"abc...rst", 9},
        {u"abcdefghijk", u"...", 11, TLSTRING_TRUNCATE_KeepBoth, u"abcdefghijk", 0},  // fits: copied, 0
        {u"abcdefgh", nullptr, 5, TLSTRING_TRUNCATE_KeepStart, u"abcd", 4},           // no ellipsis
    };
    for (const Case& c : cases) {
        TChar out[32];
        // The table holds the align as a plain int, hence the cast back to the enum.
        EXPECT_EQ(tlStringTruncate_simple(out, c.text, c.ellipsis, c.width, TLSTRING_TRUNCATE_Align(c.align)),
                  c.result);
        EXPECT_EQ(W(out), W(c.want));
    }
}

TEST(tlStringTruncate_simple, Refusals)
{
    // The marker text proves that a refused call leaves the output as it was.
    TChar out[32] = u"untouched";
    // Three units of ellipsis use up the whole width of 3, so there is no room for text and the
    // call answers -1.
    EXPECT_EQ(tlStringTruncate_simple(out, kText20, u"...", 3, TLSTRING_TRUNCATE_KeepEnd), -1);
    EXPECT_EQ(tlStringTruncate_simple(nullptr, kText20, u"...", 11, TLSTRING_TRUNCATE_KeepEnd), -1);
    EXPECT_EQ(tlStringTruncate_simple(out, nullptr, u"...", 11, TLSTRING_TRUNCATE_KeepEnd), -1);
    // 7 is none of the align values used here; the call refuses it and does not fall back to a
    // default.
    EXPECT_EQ(tlStringTruncate_simple(out, kText20, u"...", 11, TLSTRING_TRUNCATE_Align(7)), -1);
    EXPECT_EQ(W(out), u"untouched");
}

TEST(tlStringTruncate_simple, InPlaceAndSurrogatePairs)
{
    TChar buf[32];
    // 21 units are the 20 letters and the terminator.
    std::memcpy(buf, kText20, 21 * sizeof(TChar));
    // Source and target are the same buffer. The kept tail moves from index 13 to index 3 and the
    // ellipsis goes in front of it, so the tail must not be overwritten before it has been read.
    EXPECT_EQ(tlStringTruncate_simple(buf, buf, u"...", 11, TLSTRING_TRUNCATE_KeepEnd), 10);
    EXPECT_EQ(W(buf), u"...nopqrst");

    // "ab" and three characters outside the basic plane: a cut after three
    // units would split the first pair, so only "ab" is kept.
    TChar out[32];
    // The text is 8 units long. Width 5 leaves 4 units, less 1 for the ellipsis, so 3; the third
    // is the first half of a pair and is dropped, which gives 2 + 1 = 3.
    EXPECT_EQ(tlStringTruncate_simple(out, u"ab\U0001F600\U0001F600\U0001F600", u".", 5, TLSTRING_TRUNCATE_KeepStart),
              3);
    EXPECT_EQ(W(out), u"ab.");
}

TEST_F(tlStringTruncate_utf8, SimpleNarrowKeepsWholeCharacters)
{
    const char* text = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // five é, 10 bytes
    char out[32];
    // Width 6 leaves 5 bytes, less 1 for the dot, so 4 bytes or two whole é.
    EXPECT_EQ(tlStringTruncate_simpleA(out, text, ".", 6, TLSTRING_TRUNCATE_KeepStart), 5);
    EXPECT_STREQ(out, "\xC3\xA9\xC3\xA9.");
    EXPECT_EQ(tlStringTruncate_simpleA(out, text, ".", 6, TLSTRING_TRUNCATE_KeepEnd), 5);
    EXPECT_STREQ(out, ".\xC3\xA9\xC3\xA9");
    // Keeping both ends gives 4 / 2 = 2 bytes to each side, exactly one é.
    EXPECT_EQ(tlStringTruncate_simpleA(out, text, ".", 6, TLSTRING_TRUNCATE_KeepBoth), 5);
    EXPECT_STREQ(out, "\xC3\xA9.\xC3\xA9");
}

// ---- at a separator --------------------------------------------------------

TEST(tlStringTruncate_atSeparator, Cases)
{
    struct Case
    {
        const TChar* text;
        const TChar* ellipsis;
        int width;
        int align;
        const TChar* want;
        int result;
    };
    // A text as long as the width is already cut here: the first row has 8 + 1 + 3 = 12 units at
    // width 12 and is shortened, where the simple form would copy it. In the third row a side of 8
    // plus the ellipsis of 3 makes 11, one more than width 11 allows, so the separator is ignored.
    const Case cases[] = {
        // one separator, the part before it is longer and fits: kept whole
        {u"abcdefgh,xyz", u"..", 12, TLSTRING_TRUNCATE_KeepBoth, u"abcdefgh..", 10},
        // one separator, the part after it is longer and fits
        {u"ab,cdefghijklm", u".", 14, TLSTRING_TRUNCATE_KeepBoth, u".cdefghijklm", 12},
        // one separator but neither side fits: both ends
        {u"abcdefgh,ijklmnop", u"...", 11, TLSTRING_TRUNCATE_KeepBoth, u"abc...nop", 9},
        // several separators: both ends
        {u"a,b,cdefghijklmnop", u"...", 11, TLSTRING_TRUNCATE_KeepBoth, u"a,b...nop", 9},
        // no separator
        {kText20, u"...", 11, TLSTRING_TRUNCATE_KeepBoth, u"abc...rst", 9},
        // shorter than the width: copied, its length returned
        {u"ab,c", u"...", 11, TLSTRING_TRUNCATE_KeepBoth, u"ab,c", 4},
        // aligns 0 and 2 are simple truncation
        {u"abcdefgh,ijklmnop", u"...", 11, TLSTRING_TRUNCATE_KeepEnd, u"...jklmnop", 10},
        {u"abcdefgh,ijklmnop", u"...", 11, TLSTRING_TRUNCATE_KeepStart, u"abcdefg...", 10},
    };
    for (const Case& c : cases) {
        TChar out[32];
        EXPECT_EQ(tlStringTruncate_atSeparator(out, c.text, c.ellipsis, u',', c.width, nullptr, 0,
                                               TLSTRING_TRUNCATE_Align(c.align)),
                  c.result);
        EXPECT_EQ(W(out), W(c.want));
    }
    TChar out[8];
    // An ellipsis as long as the width leaves nothing for the text, so this form refuses with -1
    // as the simple one does.
    EXPECT_EQ(tlStringTruncate_atSeparator(out, kText20, u"....", u',', 4, nullptr, 0, TLSTRING_TRUNCATE_KeepBoth), -1);
}

TEST(tlStringTruncate_atSeparator, NarrowForm)
{
    char out[32];
    // Two separators: both ends.
    EXPECT_EQ(tlStringTruncate_atSeparatorA(out, "C:\\long\\plan.dgn", "...", '\\', 12, nullptr, 0,
                                            TLSTRING_TRUNCATE_KeepBoth),
              11);
    // 11 - 3 = 8 bytes are split into 4 and 4, "C:\l" and ".dgn". Of the four dots, three are the
    // ellipsis and the last belongs to the file name.
    EXPECT_STREQ(out, "C:\\l....dgn");
    // One separator: the longer side is kept whole when it fits.
    EXPECT_EQ(
        tlStringTruncate_atSeparatorA(out, "longfolder\\a.dgn", "..", '\\', 14, nullptr, 0, TLSTRING_TRUNCATE_KeepBoth),
        12);
    EXPECT_STREQ(out, "longfolder..");
    EXPECT_EQ(
        tlStringTruncate_atSeparatorA(out, "abc\\longname.dgn", "..", '\\', 16, nullptr, 0, TLSTRING_TRUNCATE_KeepBoth),
        14);
    EXPECT_STREQ(out, "..longname.dgn");
}

// ---- on the right ----------------------------------------------------------

TEST(tlStringTruncate_right, Widths)
{
    TChar out[32];
    // A null ellipsis stands for "..." here, unlike in the simple form, where it means none. The
    // result fills all 8 units, so the buffer needs one more for the terminator.
    EXPECT_EQ(tlStringTruncate_right(out, u"abcdefghij", nullptr, 8), 8);
    EXPECT_EQ(W(out), u"abcde...");
    EXPECT_EQ(tlStringTruncate_right(out, u"abcdefghij", u"~", 8), 8);
    EXPECT_EQ(W(out), u"abcdefg~");
    EXPECT_EQ(tlStringTruncate_right(out, u"abcdefgh", nullptr, 8), 8);
    EXPECT_EQ(W(out), u"abcdefgh");
    EXPECT_EQ(tlStringTruncate_right(out, u"abc", nullptr, 8), 3);
    EXPECT_EQ(W(out), u"abc");
    // A width of 3 cannot hold more than the ellipsis; the failure answer is 0, not -1.
    EXPECT_EQ(tlStringTruncate_right(out, u"abcdefghij", nullptr, 3), 0);
    EXPECT_EQ(tlStringTruncate_right(nullptr, u"abc", nullptr, 8), 0);
}

TEST_F(tlStringTruncate_utf8, RightNarrowKeepsWholeCharacters)
{
    char out[32];
    // 8 - 3 = 5 bytes would cut the third é in half, so two are kept and the result is 4 + 3 = 7.
    EXPECT_EQ(tlStringTruncate_rightA(out, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", nullptr, 8), 7);
    EXPECT_STREQ(out, "\xC3\xA9\xC3\xA9...");
    EXPECT_EQ(tlStringTruncate_rightA(out, "abcdefghij", nullptr, 8), 8);
    EXPECT_STREQ(out, "abcde...");
}

// ---- lists at their last separator -----------------------------------------

TEST(tlStringTruncate_atRightSeparator, DropsWholeMembers)
{
    TChar list[32] = u"aaaaa,bbbbb,ccccc";
    // 10 - 3 leaves 7 units, "aaaaa,b". The last separator in them is at index 5, so the cut goes
    // there and the ellipsis follows.
    EXPECT_EQ(tlStringTruncate_atRightSeparator(list, u',', 10), 0);
    EXPECT_EQ(W(list), u"aaaaa...");

    TChar fits[32] = u"aaaaa,bbbbb";
    EXPECT_EQ(tlStringTruncate_atRightSeparator(fits, u',', 11), 0);
    EXPECT_EQ(W(fits), u"aaaaa,bbbbb");

    // The limit must leave room beside the ellipsis of 3 units; otherwise the answer is 0x8000.
    EXPECT_EQ(tlStringTruncate_atRightSeparator(fits, u',', 3), 0x8000);
    EXPECT_EQ(tlStringTruncate_atRightSeparator(nullptr, u',', 10), 0x8000);
}

TEST(tlStringTruncate_atRightSeparator, ExtWithoutEllipsisAndWithQuotes)
{
    TChar list[32] = u"aaaaa,bbbbb,ccccc";
    // With a null ellipsis nothing is appended and the full limit is searched. The first 12 units
    // end with the second comma, so both whole members stay.
    EXPECT_EQ(tlStringTruncate_atRightSeparatorExt(list, nullptr, u',', 12, nullptr), 0);
    EXPECT_EQ(W(list), u"aaaaa,bbbbb");

    // The last separator lies inside a quoted member: that member goes whole.
    TChar quoted[32] = u"xx,\"yy,zz\"";
    EXPECT_EQ(tlStringTruncate_atRightSeparatorExt(quoted, nullptr, u',', 8, u"\""), 0);
    EXPECT_EQ(W(quoted), u"xx");
    TChar unquoted[32] = u"xx,\"yy,zz\"";
    EXPECT_EQ(tlStringTruncate_atRightSeparatorExt(unquoted, nullptr, u',', 8, nullptr), 0);
    EXPECT_EQ(W(unquoted), u"xx,\"yy");

    TChar mixed[32] = u"a,\"b,c\",d";
    // 8 - 3 leaves the five units a,"b, whose last comma is inside the quotes. The cut falls back
    // to the comma before the opening quote.
    EXPECT_EQ(tlStringTruncate_atRightSeparatorExt(mixed, u"...", u',', 8, u"\""), 0);
    EXPECT_EQ(W(mixed), u"a...");
}

TEST(tlStringTruncate_atRightSeparator, MemberLongerThanTheRoomIsCut)
{
    // With no separator to cut at, the text is cut at the room itself: 7 letters and the ellipsis.
    TChar noSeparator[32] = u"abcdefghijklmnop";
    EXPECT_EQ(tlStringTruncate_atRightSeparator(noSeparator, u',', 10), 0);
    EXPECT_EQ(W(noSeparator), u"abcdefg...");

    // The only comma is at index 12, beyond the limit of 10, so it does not help and the first
    // member is cut.
    TChar longFirst[32] = u"abcdefghijkl,mn";
    EXPECT_EQ(tlStringTruncate_atRightSeparatorExt(longFirst, nullptr, u',', 10, nullptr), 0);
    EXPECT_EQ(W(longFirst), u"abcdefghij");
}

TEST(tlStringTruncate_atRightSeparator, NarrowForms)
{
    char list[32] = "aaaaa,bbbbb,ccccc";
    EXPECT_EQ(tlStringTruncate_atRightSeparatorA(list, ',', 10), 0);
    EXPECT_STREQ(list, "aaaaa...");
    // The narrow forms answer 0x8000 for a text that already fits.
    char fits[32] = "aaaaa";
    EXPECT_EQ(tlStringTruncate_atRightSeparatorA(fits, ',', 10), 0x8000);
    EXPECT_STREQ(fits, "aaaaa");
    EXPECT_EQ(tlStringTruncate_atRightSeparatorAExt(fits, nullptr, ',', 10, "\""), 0x8000);

    // The second newline is inside the quotes; the third, at index 15, is just within 16 units. At
    // limit 12 only the quoted newline and the one at index 3 are in reach, so "one" is left.
    char lines[32] = "one\n\"two\nthree\"\nfour";
    EXPECT_EQ(tlStringTruncate_atRightSeparatorAExt(lines, nullptr, '\n', 16, "\""), 0);
    EXPECT_STREQ(lines, "one\n\"two\nthree\"");
    char lines2[32] = "one\n\"two\nthree\"\nfour";
    EXPECT_EQ(tlStringTruncate_atRightSeparatorAExt(lines2, nullptr, '\n', 12, "\""), 0);
    EXPECT_STREQ(lines2, "one");
}

TEST_F(tlStringTruncate_utf8, AtRightSeparatorNarrowKeepsWholeCharacters)
{
    char text[32] = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // There is no comma, so the cut is by room: 6 - 3 = 3 bytes, which hold one whole é of 2
    // bytes.
    EXPECT_EQ(tlStringTruncate_atRightSeparatorAExt(text, "...", ',', 6, nullptr), 0);
    EXPECT_STREQ(text, "\xC3\xA9...");
}
