// The printf engine: Windows runtime conventions for wide and narrow formats,
// the bounded, counting and growing sinks, and the printf family built on it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "dlmSystem.h"
#include "tlFormat.h"
#include "tlMSWChar.h"
#include "tlTChar.h"

namespace {

// Formats a wide format into a 512-unit buffer with limit 511.
std::u16string W(const TChar* format, ...)
{
    TChar buf[512];
    std::memset(buf, 0xEE, sizeof buf);
    va_list ap;
    va_start(ap, format);
    int r = tlTChar_vsnprintf(buf, 511, format, ap);
    va_end(ap);
    if (r < 0)
        return u"<error>";
    return std::u16string(buf);
}

// Formats a narrow format into a 512-byte buffer.
std::string A(const char* format, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, format);
    int r = tlTChar_vsnprintfA(buf, sizeof buf, format, ap);
    va_end(ap);
    if (r < 0)
        return "<error>";
    return buf;
}

struct tlFormatUtf8 : ::testing::Test
{
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

std::u16string repeat(size_t n, char16_t c) { return std::u16string(n, c); }

}  // namespace

TEST(tlFormat, TextArgumentsFollowTheWindowsWidthRules)
{
    // Wide format: %s wide, %S narrow, %hs narrow, %ls and %ws wide.
    EXPECT_EQ(W(u"%s|%S|%hs|%ls|%ws", u"wide", "narrow", "h", u"l", u"w"), u"wide|narrow|h|l|w");
    EXPECT_EQ(W(u"%c%C%hc%lc", u'a', 'b', 'c', u'd'), u"abcd");
    // Narrow format: the other way round.
    EXPECT_EQ(A("%s|%S|%hs|%ls", "narrow", u"wide", "h", u"l"), "narrow|wide|h|l");
    EXPECT_EQ(A("%c%C", 'x', u'y'), "xy");
    // A null text prints as the runtime prints it, precision applied.
    EXPECT_EQ(W(u"%s|%S|%.3s", (const TChar*)nullptr, (const char*)nullptr, (const TChar*)nullptr),
              u"(null)|(null)|(nu");
    EXPECT_EQ(A("%s|%S", (const char*)nullptr, (const TChar*)nullptr), "(null)|(null)");
    // Width, precision and zero padding apply to text as well.
    EXPECT_EQ(W(u"[%6s][%-6s][%.2s][%06s]", u"abc", u"abc", u"abc", u"ab"), u"[   abc][abc   ][ab][0000ab]");
}

TEST(tlFormat, IntegerSizesTakeTheirArgumentWidth)
{
    EXPECT_EQ(W(u"%I64u", UINT64_MAX), u"18446744073709551615");
    EXPECT_EQ(W(u"%I64d", INT64_MIN), u"-9223372036854775808");
    EXPECT_EQ(W(u"%I64x|%I64X", (UInt64)0xDEADBEEFCAFEULL, (UInt64)0xABCULL), u"deadbeefcafe|ABC");
    EXPECT_EQ(W(u"%I32d|%Id|%Iu", (int32_t)-5, (ptrdiff_t)-7, (size_t)9), u"-5|-7|9");
    EXPECT_EQ(W(u"%lld|%llu", -123456789012LL, 123456789012ULL), u"-123456789012|123456789012");
    // %ld reads the caller's long as it is on this platform.
    EXPECT_EQ(W(u"%ld|%lu", -1234567890123L, 1234567890123UL), u"-1234567890123|1234567890123");
    EXPECT_EQ(W(u"%hd|%hu|%hhd", 70000, 70000, 300), u"4464|4464|44");
    // A following argument still lines up after a 64-bit one.
    EXPECT_EQ(W(u"%I64d %d %s", (Int64)1 << 40, 7, u"end"), u"1099511627776 7 end");
}

TEST(tlFormat, EverySizeWordOfTheIntegerConversions)
{
    EXPECT_EQ(W(u"%qd|%jd|%zd|%td|%Ld|%wd", -1LL, (intmax_t)-2, (size_t)3, (ptrdiff_t)-4, -5LL, -6),
              u"-1|-2|3|-4|-5|-6");
    EXPECT_EQ(W(u"%qu|%ju|%zu|%tx|%Lu|%I32u|%hhu|%lo", 1ULL << 40, (uintmax_t)2, (size_t)3, (ptrdiff_t)-1, 5ULL,
                (uint32_t)6, 257, 8UL),
              u"1099511627776|2|3|ffffffffffffffff|5|6|1|10");
    // A precision gives at most 64 digits; # on octal zero adds no second zero.
    EXPECT_EQ(W(u"%.99d", 1).size(), 64u);
    EXPECT_EQ(W(u"%#o|%#.0o|%.0x|%-05d|%+ d", 0, 0, 0, 3, 3), u"0|0||3    |+3");
    // A wide unit whose low byte is a conversion letter is no conversion.
    EXPECT_EQ(tlTChar_scprintf(u"%\u0164", 1), -1);
}

TEST(tlFormat, FlagsWidthsAndPrecisions)
{
    EXPECT_EQ(W(u"%5d|%-5d|%05d|%+d|% d|%+d", 42, 42, 42, 42, 42, -42), u"   42|42   |00042|+42| 42|-42");
    EXPECT_EQ(W(u"%#x|%#X|%#o|%x|%#x", 255, 255, 8, 0, 0), u"0xff|0XFF|010|0|0");
    EXPECT_EQ(W(u"%.3d|%.0d|%5.3d|%-+6d|%08.3d", 7, 0, 7, 5, 7), u"007||  007|+5    |     007");
    EXPECT_EQ(W(u"%#010x|%-#6o", 255, 8), u"0x000000ff|010   ");
    // '*' width and precision; a negative width left-justifies, a negative
    // precision counts as none.
    EXPECT_EQ(W(u"%*d|%*d|%.*s|%.*d", 4, 1, -3, 2, 2, u"abcdef", -1, 5), u"   1|2  |ab|5");
    EXPECT_EQ(W(u"%%|100%%|%c", u'!'), u"%|100%|!");
    EXPECT_EQ(W(u"%p", (void*)0x1234), u"0000000000001234");
}

TEST(tlFormat, FloatingPoint)
{
    EXPECT_EQ(W(u"%f|%lf|%.2f|%8.3f|%-8.1f|", 1.5, 2.25, 3.14159, 3.14159, 2.0),
              u"1.500000|2.250000|3.14|   3.142|2.0     |");
    EXPECT_EQ(W(u"%e|%E|%g|%G|%g", 12345.678, 0.000123, 100000.0, 1e-10, 0.5),
              u"1.234568e+04|1.230000E-04|100000|1E-10|0.5");
    EXPECT_EQ(W(u"%+.1f|%010.2f|%.0f|%#.0f", 1.25, -3.5, 2.5, 3.0), u"+1.2|-000003.50|2|3.");
    // A long fixed-point text is written whole.
    std::u16string big = W(u"%f", 1e300);
    EXPECT_EQ(big.size(), 308u);
    EXPECT_EQ(big.substr(0, 4), u"1000");
}

TEST(tlFormat, FloatingPointFollowsTheNumericLocale)
{
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    std::u16string german = W(u"%.2f", 1.5);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(german, u"1,50");
    EXPECT_EQ(W(u"%.2f", 1.5), u"1.50");
}

TEST(tlFormat, PrecisionReadsNoFurtherThanItNeeds)
{
    // Buffers without a terminator, as "%.*s" is used for.
    std::unique_ptr<char[]> narrow(new char[3]{'a', 'b', 'c'});
    std::unique_ptr<TChar[]> wide(new TChar[3]{u'x', u'y', u'z'});
    EXPECT_EQ(A("%.*s|%.*S", 3, narrow.get(), 3, wide.get()), "abc|xyz");
    EXPECT_EQ(W(u"%.*s|%.*S", 3, wide.get(), 3, narrow.get()), u"xyz|abc");
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    std::unique_ptr<char[]> utf8(new char[3]{'a', '\xC3', '\xA9'});
    EXPECT_EQ(W(u"%.*S", 2, utf8.get()), u"aé");
    EXPECT_EQ(A("%.*s", 3, utf8.get()), "a\xC3\xA9");
    std::setlocale(LC_ALL, "C");
}

TEST(tlFormat, PercentNStoresNothingAndKeepsArgumentsInStep)
{
    int n = 77;
    EXPECT_EQ(W(u"ab%ncd%d", &n, 5), u"abcd5");
    EXPECT_EQ(n, 77);
}

TEST(tlFormat, FormatErrors)
{
    EXPECT_EQ(tlTChar_scprintf(u"%k", 1), -1);
    EXPECT_EQ(tlTChar_scprintf(u"abc%"), -1);
    EXPECT_EQ(tlTChar_scprintf(nullptr), -1);
    EXPECT_EQ(W(u"x%yz"), u"<error>");
    va_list none{};
    EXPECT_EQ(tlTChar_vscprintfA(nullptr, none), -1);
}

TEST_F(tlFormatUtf8, NonAsciiTextCrossesWidths)
{
    EXPECT_EQ(W(u"%S|%s", "\xC3\xA9\xE6\xBC\xA2", u"ß"), u"é漢|ß");
    EXPECT_EQ(A("%S|%s", u"ß漢", "\xC3\xA9"), "\xC3\x9F\xE6\xBC\xA2|\xC3\xA9");
    // A precision counts output units and never cuts inside a character.
    EXPECT_EQ(A("[%.4S][%.3S][%5S]", u"a漢b", u"a漢", u"é"), "[a\xE6\xBC\xA2][a][   \xC3\xA9]");
    EXPECT_EQ(W(u"[%.1S][%.2S][%4S]", "\xC3\xA9\xE6\xBC\xA2", "\xC3\xA9\xE6\xBC\xA2", "\xC3\xA9"), u"[é][é漢][   é]");
    EXPECT_EQ(A("[%.3s]", "a\xC3\xA9\xC3\xA9"), "[a\xC3\xA9]");
    EXPECT_EQ(A("[%.2s]", "a\xC3\xA9"), "[a]");
    // A wide literal in the format of a narrow sink is converted too.
    tlFormat_Sink sink;
    char out[32];
    tlFormat_initBoundedA(&sink, out, 31);
    EXPECT_EQ(tlFormat_formatW(&sink, u"漢%d", 1), 4);
    tlFormat_terminate(&sink);
    EXPECT_STREQ(out, "\xE6\xBC\xA2"
                      "1");
}

TEST(tlFormat, SinksBoundCountAndGrow)
{
    // Bounded: counts everything, stores up to the limit.
    TChar small[6];
    tlFormat_Sink sink;
    tlFormat_initBoundedW(&sink, small, 5);
    EXPECT_EQ(tlFormat_formatW(&sink, u"%s-%d", u"abcdef", 12), 9);
    tlFormat_terminate(&sink);
    EXPECT_EQ(std::u16string(small), u"abcde");
    EXPECT_EQ(sink.length, 9u);

    // Counting only.
    tlFormat_initCount(&sink, false);
    EXPECT_EQ(tlFormat_formatA(&sink, "%05d%s", 3, "xyz"), 8);

    // Growing: starts in the caller's buffer, moves to the host allocator.
    TChar initial[4];
    tlFormat_initGrowW(&sink, initial, 4);
    tlFormat_putW(&sink, u"ab", static_cast<size_t>(-1));
    EXPECT_FALSE(sink.onHeap);
    EXPECT_EQ(tlFormat_formatW(&sink, u"%s", repeat(1000, u'x').c_str()), 1000);
    EXPECT_TRUE(sink.onHeap);
    TChar* text = static_cast<TChar*>(tlFormat_detach(&sink));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"ab" + repeat(1000, u'x'));
    dlmSystem_mdlFree(text);

    // A short text detached from the initial buffer is copied to the heap.
    tlFormat_initGrowA(&sink, nullptr, 0);
    tlFormat_formatA(&sink, "%d", 12);
    char* narrow = static_cast<char*>(tlFormat_detach(&sink));
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow, "12");
    dlmSystem_mdlFree(narrow);
}

TEST(tlFormat, VsnprintfLimitEdges)
{
    TChar buf[600];
    // Exact fit: 511 units, terminator at 511.
    std::u16string t511 = repeat(511, u'a');
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(tlTChar_snprintf(buf, 511, u"%s", t511.c_str()), 511);
    EXPECT_EQ(buf[511], 0);
    EXPECT_EQ(std::u16string(buf), t511);
    // Longer: the first 511 units, terminated; the result is the full length.
    std::u16string t600 = repeat(600, u'b');
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(tlTChar_snprintf(buf, 511, u"%s", t600.c_str()), 600);
    EXPECT_EQ(buf[511], 0);
    EXPECT_EQ(std::u16string(buf), repeat(511, u'b'));
    EXPECT_EQ(buf[512], 0xEEEE);  // nothing written past the terminator
    // A cut that falls between the two halves of a surrogate pair keeps
    // neither: "ab", then U+1F600 (two units), then "c", limit 3.
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(tlTChar_snprintf(buf, 3, u"%s", u"ab\U0001F600c"), 5);
    EXPECT_EQ(std::u16string(buf), u"ab");
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(tlTChar_snprintf(buf, 4, u"%s", u"ab\U0001F600c"), 5);
    EXPECT_EQ(std::u16string(buf), u"ab\U0001F600");
    // Shorter: the length.
    EXPECT_EQ(tlTChar_snprintf(buf, 511, u"%d-%s", 5, u"x"), 3);
    EXPECT_EQ(std::u16string(buf), u"5-x");
    // N = 0: -1 from the v form, nothing written; 0 from the plain form.
    buf[0] = u'q';
    va_list none{};
    EXPECT_EQ(tlTChar_vsnprintf(buf, 0, u"abc", none), -1);
    EXPECT_EQ(buf[0], u'q');
    EXPECT_EQ(tlTChar_snprintf(buf, 0, u"abc"), 0);
    EXPECT_EQ(tlTChar_snprintf(nullptr, 10, u"abc"), 0);
    EXPECT_EQ(tlTChar_snprintf(buf, 10, nullptr), 0);
    EXPECT_EQ(buf[0], u'q');
}

TEST(tlFormat, UnboundedAndCountingForms)
{
    TChar buf[64];
    EXPECT_EQ(tlTChar_sprintf(buf, u"%s=%I64u", u"id", (UInt64)5000000000ULL), 13u);
    EXPECT_EQ(std::u16string(buf), u"id=5000000000");
    EXPECT_EQ(tlTChar_sprintf(nullptr, u"x"), 0u);
    EXPECT_EQ(tlTChar_sprintf(buf, u"%q"), static_cast<size_t>(-1));
    EXPECT_EQ(tlTChar_scprintf(u"%s %d", u"abc", 12345), 9);
    EXPECT_EQ(tlTChar_scprintf(u""), 0);

    // C99 narrow vsnprintf: always terminated inside the capacity.
    char narrow[8];
    auto snA = [&](size_t cap, const char* fmt, ...) {
        va_list ap;
        va_start(ap, fmt);
        int r = tlTChar_vsnprintfA(narrow, cap, fmt, ap);
        va_end(ap);
        return r;
    };
    EXPECT_EQ(snA(sizeof narrow, "%s", "abcdefghij"), 10);
    EXPECT_STREQ(narrow, "abcdefg");
    EXPECT_EQ(snA(sizeof narrow, "%d", 42), 2);
    EXPECT_STREQ(narrow, "42");
}

TEST(tlFormat, SwprintfReportsTextsThatDoNotFit)
{
    MSWChar buf[6];
    EXPECT_EQ(tlMSWChar_swprintf(buf, 6, u"%s", u"abcde"), 5);
    EXPECT_EQ(std::u16string(buf), u"abcde");
    EXPECT_EQ(tlMSWChar_swprintf(buf, 6, u"%s", u"abcdef"), -1);
    EXPECT_EQ(tlMSWChar_swprintf(buf, 0, u"x"), 0);
    EXPECT_EQ(tlMSWChar_swprintf(nullptr, 6, u"x"), 0);
    EXPECT_EQ(tlMSWChar_swprintf(buf, 6, nullptr), 0);
}

TEST_F(tlFormatUtf8, SprintfToANarrowBuffer)
{
    // Stack path, the whole text converted (non-ASCII is not cut).
    char out[2048];
    EXPECT_EQ(tlTChar_sprintfToA(out, u"%s-%d", u"漢字", 7), 4);
    EXPECT_STREQ(out, "\xE6\xBC\xA2\xE5\xAD\x97-7");
    // Heap path: 1,000 units, all written.
    std::u16string text = repeat(1000, u'z');
    std::memset(out, 0, sizeof out);
    EXPECT_EQ(tlTChar_sprintfToA(out, u"%s", text.c_str()), 1000);
    EXPECT_EQ(std::strlen(out), 1000u);
    EXPECT_EQ(out[999], 'z');
    // An empty text empties the output; a null output gives 0.
    EXPECT_EQ(tlTChar_sprintfToA(out, u""), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(tlTChar_sprintfToA(nullptr, u"abc"), 0);
}

TEST(tlFormat, CatSizedVAppendsWithALimit)
{
    TChar buf[16] = u"ab";
    EXPECT_EQ(tlTChar_catSizedV(buf, 5, 0, u"%s%d", u"cdef", 9), 5);
    EXPECT_EQ(std::u16string(buf), u"abcde");
    TChar buf2[16] = u"x";
    EXPECT_EQ(tlTChar_catSizedV(buf2, 15, 0, u"-%03d", 7), 5);
    EXPECT_EQ(std::u16string(buf2), u"x-007");
    EXPECT_EQ(tlTChar_catSizedV(nullptr, 5, 0, u"x"), 0);
}
