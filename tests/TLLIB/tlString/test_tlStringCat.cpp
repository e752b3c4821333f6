// Sized concatenation into fixed buffers and filling with a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "tlStringCat.h"

namespace {

// Checks appending to a caller's fixed array, cut at a limit, and filling part of an array with
// one character. The two wrappers turn their trailing arguments into a va_list, so the VAList
// forms can be tested with plain calls. Buffer and BufferA lay '#' over 64 units before the text
// goes in, so tests can look just past the terminator for a stray write. The limits differ: the
// sized forms count characters without the terminator, the formatted forms take a capacity that
// includes it. Narrow cases with two-byte characters run in a fixture that sets a UTF-8 locale.
int sizedVAList(TChar* buffer, int capacity, int workSize, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int r = tlStringCat_sizedVAList(buffer, capacity, workSize, format, args);
    va_end(args);
    return r;
}

int sizedAVAList(char* buffer, int capacity, int workSize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int r = tlStringCat_sizedAVAList(buffer, capacity, workSize, format, args);
    va_end(args);
    return r;
}

// A buffer filled with '#' beyond its text, so writes past the end show.
struct Buffer
{
    TChar units[64];
    explicit Buffer(const std::u16string& start)
    {
        std::fill(std::begin(units), std::end(units), u'#');
        std::copy(start.begin(), start.end(), units);
        // Replaces one '#' only: for "abc" units[3] becomes 0 and units[4] to units[63] stay '#'.
        // The start text must have at most 63 characters to leave room for this.
        units[start.size()] = 0;
    }
    std::u16string str() const { return units; }
};

struct BufferA
{
    char bytes[64];
    explicit BufferA(const std::string& start)
    {
        std::fill(std::begin(bytes), std::end(bytes), '#');
        std::memcpy(bytes, start.c_str(), start.size() + 1);
    }
    std::string str() const { return bytes; }
};

class tlStringCatUtf8 : public ::testing::Test
{
protected:
    // setlocale returns null where this locale is not installed; the failed ASSERT in SetUp then
    // keeps the test body from running.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace

TEST(tlStringCat, SizedAppendsWithinTheLimit)
{
    struct Case
    {
        std::u16string start;
        const TChar* added;
        int n;
        std::u16string expected;
        int result;
    } cases[] = {
        {u"abcdef", u"xyz", 8, u"abcdefxy", 8},    // cut: N returned
        {u"ab", u"cd", 8, u"abcd", 4},             // fits: new length
        {u"abcdefg", u"x", 8, u"abcdefgx", 8},     // exactly the limit
        {u"abcdefghij", u"x", 8, u"abcdefgh", 8},  // already over: cut to N
        {u"", u"", 8, u"", 0},
    };
    for (const Case& c : cases) {
        Buffer b(c.start);
        EXPECT_EQ(tlStringCat_sized(b.units, c.added, c.n), c.result) << std::string(c.start.begin(), c.start.end());
        EXPECT_EQ(b.str(), c.expected);
        // The index lies one past the last terminator that may be there: for "abcdef" it is 8 + 1
        // = 9, and for the ten-character start it is 10 + 1 = 11, because its old terminator stood
        // at 10.
        EXPECT_EQ(b.units[std::max<size_t>(c.start.size(), 8) + 1], u'#');  // nothing past the terminator
    }
    Buffer b(u"abc");
    EXPECT_EQ(tlStringCat_sized(b.units, nullptr, 8), 0x8000);
    EXPECT_EQ(tlStringCat_sized(nullptr, u"x", 8), 0x8000);
    EXPECT_EQ(tlStringCat_sized(b.units, u"x", 0), 0x8000);
    EXPECT_EQ(b.str(), u"abc");
}

TEST_F(tlStringCatUtf8, SizedANeverSplitsACharacter)
{
    BufferA b("abcdef");
    EXPECT_EQ(tlStringCat_sizedA(b.bytes, "xyz", 8), 8);
    EXPECT_EQ(b.str(), "abcdefxy");

    BufferA u("abcdef");
    // Returns the limit 8 although only 7 bytes stand, so a return of N means the text was cut or
    // just filled up, not that N bytes are there.
    EXPECT_EQ(tlStringCat_sizedA(u.bytes, "x\xC3\xA9", 8), 8);  // "xé": the é needs two bytes, one left
    EXPECT_EQ(u.str(), "abcdefx");

    BufferA over("ab\xC3\xA9\xC3\xA9");
    EXPECT_EQ(tlStringCat_sizedA(over.bytes, "z", 3), 3);
    EXPECT_EQ(over.str(), "ab");

    EXPECT_EQ(tlStringCat_sizedA(nullptr, "x", 8), 0x8000);
}

TEST(tlStringCat, SizedVAppendsFormattedTextWithinTheCapacity)
{
    // The capacity counts the terminator: 10 units hold 9 characters.
    Buffer full(u"123456789");
    EXPECT_EQ(tlStringCat_sizedV(full.units, 10, 128, u"%d", 12345), 5);  // formatted length
    EXPECT_EQ(full.str(), u"123456789");

    Buffer part(u"abc");
    // Three characters of the nine are taken, so six of the seven in "defg-42" go in; the return
    // still gives the full 7.
    EXPECT_EQ(tlStringCat_sizedV(part.units, 10, 128, u"%s-%d", u"defg", 42), 7);
    EXPECT_EQ(part.str(), u"abcdefg-4");
    EXPECT_EQ(part.units[10], u'#');

    Buffer fits(u"a");
    EXPECT_EQ(tlStringCat_sizedV(fits.units, 10, 128, u"%S", "bc"), 2);
    EXPECT_EQ(fits.str(), u"abc");

    // The working size keeps at most workSize - 1 characters.
    Buffer work(u"");
    EXPECT_EQ(tlStringCat_sizedV(work.units, 64, 4, u"%s", u"123456"), 6);
    EXPECT_EQ(work.str(), u"123");

    // Working buffer on the heap.
    TChar big[1024] = u"<";
    std::u16string long_(600, u'w');
    EXPECT_EQ(tlStringCat_sizedV(big, 1024, 700, u"%s>", long_.c_str()), 601);
    EXPECT_EQ(std::u16string(big), u"<" + long_ + u">");
}

TEST(tlStringCat, SizedVEdges)
{
    Buffer b(u"abc");
    EXPECT_EQ(tlStringCat_sizedV(b.units, 10, 0, u"%d", 1), 0);  // no working size
    EXPECT_EQ(b.str(), u"abc");
    EXPECT_EQ(tlStringCat_sizedV(nullptr, 10, 10, u"x"), 0x8000);
    EXPECT_EQ(tlStringCat_sizedV(b.units, 10, 10, nullptr), 0x8000);
    EXPECT_EQ(tlStringCat_sizedV(b.units, 0, 10, u"x"), 0x8000);
    // The VAList form answers the same bad arguments with 0, where the variadic form gives 0x8000.
    EXPECT_EQ(sizedVAList(nullptr, 10, 10, u"x"), 0);
    EXPECT_EQ(sizedVAList(b.units, 0, 10, u"x"), 0);
    EXPECT_EQ(sizedVAList(b.units, 10, 10, u"%d", 7), 1);
    EXPECT_EQ(b.str(), u"abc7");

    // A text already longer than the capacity is held to capacity - 1.
    Buffer over(u"abcdefghijkl");
    // The 10 is the capacity here, not the formatted length, which is 1.
    EXPECT_EQ(sizedVAList(over.units, 10, 10, u"x"), 10);
    EXPECT_EQ(over.str(), u"abcdefghi");
}

TEST_F(tlStringCatUtf8, SizedVANarrow)
{
    BufferA b("ab");
    EXPECT_EQ(tlStringCat_sizedVA(b.bytes, 8, 64, "%s%d", "cd", 123), 5);
    EXPECT_EQ(b.str(), "abcd123");
    EXPECT_EQ(tlStringCat_sizedVA(b.bytes, 8, 64, "%d", 9), 1);  // full: nothing
    EXPECT_EQ(b.str(), "abcd123");

    // Cut by the capacity and by the working size, never inside a character.
    BufferA c("abcde");
    // Capacity 8 leaves 7 - 5 = 2 bytes: x takes one, and é does not fit in the other.
    EXPECT_EQ(sizedAVAList(c.bytes, 8, 64, "x\xC3\xA9"), 3);
    EXPECT_EQ(c.str(), "abcdex");
    BufferA w("");
    EXPECT_EQ(sizedAVAList(w.bytes, 64, 3, "a\xC3\xA9"), 3);  // working buffer holds 2 bytes
    EXPECT_EQ(w.str(), "a");

    EXPECT_EQ(tlStringCat_sizedVA(nullptr, 8, 8, "x"), 0x8000);
    EXPECT_EQ(sizedAVAList(nullptr, 8, 8, "x"), 0);
}

TEST(tlStringCat, PadWithCharacters)
{
    Buffer w(u"abcdef");
    EXPECT_EQ(tlStringCat_padWithWChars(w.units, u'-', 3, false), 3);
    EXPECT_EQ(w.str(), u"---def");  // overwrites, no terminator
    EXPECT_EQ(tlStringCat_padWithWChars(w.units, u'=', 2, true), 2);
    EXPECT_EQ(w.str(), u"==");
    EXPECT_EQ(tlStringCat_padWithWChars(nullptr, u'=', 4, true), 4);
    // A zero count writes no terminator either, even with the flag set; otherwise the text would
    // become empty.
    EXPECT_EQ(tlStringCat_padWithWChars(w.units, u'=', 0, true), 0);
    EXPECT_EQ(w.str(), u"==");

    BufferA a("abcdef");
    EXPECT_EQ(tlStringCat_padWithAChars(a.bytes, '*', 4, true), 4);
    EXPECT_EQ(a.str(), "****");

    Buffer t(u"ab");
    EXPECT_EQ(tlStringCat_padWithTChars(t.units, u'.', 3, 10), 3);
    EXPECT_EQ(t.str(), u"ab...");
    // Five characters are there, so 9 - 5 = 4 of the ten go in, and the return counts those
    // written.
    EXPECT_EQ(tlStringCat_padWithTChars(t.units, u'.', 10, 10), 4);  // held to 9 characters
    EXPECT_EQ(t.str(), u"ab.......");
    EXPECT_EQ(t.units[10], u'#');
    EXPECT_EQ(tlStringCat_padWithTChars(t.units, u'.', 1, 10), 0);  // nothing fits
    EXPECT_EQ(tlStringCat_padWithTChars(nullptr, u'.', 5, 10), 5);
}
