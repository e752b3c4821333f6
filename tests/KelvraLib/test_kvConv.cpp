// The utility library's text conversions: whole texts, buffers that keep only
// whole characters and report a cut, the "C" locale's byte-for-byte mapping
// and the whole-character measures the formatter uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <iterator>
#include <string>

#include "kvConv.h"
#include "kvString.h"

namespace {

struct kvConvLocale : ::testing::Test
{
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    static void use(const char* name) { ASSERT_NE(std::setlocale(LC_ALL, name), nullptr); }
};

const WChar highOnly[] = {0xD83D, u'x', 0};  // half a pair, then "x"
const WChar lowOnly[] = {u'a', 0xDE00, 0};   // "a", then the other half

TEST(kvConv, UTF8BothWaysWithPairsAndFaults)
{
    struct Case
    {
        std::u16string wide;
        std::string utf8;
    };
    // é = C3 A9, € = E2 82 AC, U+1F600 = F0 9F 98 80 (the pair D83D DE00).
    const Case both[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"\u00e9", "\xC3\xA9"},
        {u"\u20ac", "\xE2\x82\xAC"},
        {u"a\U0001F600b", "a\xF0\x9F\x98\x80"
                          "b"},
    };
    for (const Case& c : both) {
        EXPECT_EQ(kvConv_toUTF8(c.wide), c.utf8);
        EXPECT_EQ(kvConv_fromUTF8(c.utf8), c.wide);
    }
    // Half a pair, alone, is U+FFFD (EF BF BD); so is a byte that starts no
    // sequence, a sequence cut short and a continuation byte on its own.
    EXPECT_EQ(kvConv_toUTF8(highOnly), "\xEF\xBF\xBDx");
    EXPECT_EQ(kvConv_toUTF8(lowOnly), "a\xEF\xBF\xBD");
    struct Bad
    {
        std::string utf8;
        std::u16string wide;
    };
    const Bad bad[] = {
        {"\xFF"
         "a",
         u"\uFFFDa"},
        {"a\xC3", u"a\uFFFD"},
        {"\xA9z", u"\uFFFDz"},
    };
    for (const Bad& c : bad)
        EXPECT_EQ(kvConv_fromUTF8(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(kvConv_toUTF8(static_cast<const WChar*>(nullptr)), "");
    EXPECT_EQ(kvConv_fromNarrow(static_cast<const char*>(nullptr)), u"");
}

TEST(kvConv, BuffersKeepWholeCharactersAndReportTheCut)
{
    // u"a\u00e9\U0001F600": 3 bytes and a 4-byte character in UTF-8, and
    // 2 units and a pair in UTF-16.
    const WChar* text = u"a\u00e9\U0001F600";
    struct Narrow
    {
        size_t capacity;
        int result;
        std::string bytes;
    };
    const Narrow toUTF8[] = {
        {8, 0, "a\xC3\xA9\xF0\x9F\x98\x80"},
        {7, KVCONV_CUT, "a\xC3\xA9"},  // the 4-byte character does not fit
        {4, KVCONV_CUT, "a\xC3\xA9"},
        {3, KVCONV_CUT, "a"},  // nor the second byte of é
        {1, KVCONV_CUT, ""},
    };
    for (const Narrow& c : toUTF8) {
        char out[16];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(kvConv_toUTF8N(out, c.capacity, text), c.result) << c.capacity;
        EXPECT_EQ(std::string(out), c.bytes) << c.capacity;
    }
    struct Wide
    {
        size_t capacity;
        int result;
        std::u16string units;
    };
    const Wide fromUTF8[] = {
        {5, 0, u"a\u00e9\U0001F600"},
        {4, KVCONV_CUT, u"a\u00e9"},  // room for half the pair only
        {3, KVCONV_CUT, u"a\u00e9"},
        {2, KVCONV_CUT, u"a"},
    };
    for (const Wide& c : fromUTF8) {
        WChar out[8];
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(kvConv_fromUTF8N(out, c.capacity, "a\xC3\xA9\xF0\x9F\x98\x80"), c.result) << c.capacity;
        EXPECT_EQ(std::u16string(out), c.units) << c.capacity;
    }
    WChar out[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(kvConv_copyN(out, 0, u"abc"), KVCONV_CUT);
    EXPECT_EQ(out[0], u'#');  // nothing written
    EXPECT_EQ(kvConv_copyN(nullptr, 4, u"abc"), KVCONV_CUT);
}

TEST_F(kvConvLocale, TheCLocaleMapsBytesOneToOne)
{
    use("C");
    std::string bytes;
    std::u16string chars;
    for (int b = 1; b <= 0xFF; ++b) {
        bytes += static_cast<char>(b);
        chars += static_cast<char16_t>(b);
    }
    EXPECT_EQ(kvConv_fromNarrow(bytes), chars);
    EXPECT_EQ(kvConv_toNarrow(chars), bytes);
    // What has no byte becomes "?": U+0100, € and a pair (one character).
    EXPECT_EQ(kvConv_toNarrow(u"\u0100\u20ac\U0001F600"), "???");
    // A byte per character: a cut is never inside one.
    char out[4];
    EXPECT_EQ(kvConv_toNarrowN(out, sizeof out, u"\u00e9\u00e8\u00ea\u00eb"), KVCONV_CUT);
    EXPECT_EQ(std::string(out), "\xE9\xE8\xEA");
}

TEST_F(kvConvLocale, NarrowFormFollowsTheLocale)
{
    use("en_US.UTF-8");
    EXPECT_EQ(kvConv_toNarrow(u"caf\u00e9"), "caf\xC3\xA9");
    EXPECT_EQ(kvConv_fromNarrow("caf\xC3\xA9\xFF"), u"caf\u00e9\uFFFD");
    char out[5];
    EXPECT_EQ(kvConv_toNarrowN(out, sizeof out, u"caf\u00e9"), KVCONV_CUT);  // é needs 2 bytes, 1 left
    EXPECT_EQ(std::string(out), "caf");
    use("en_US.ISO-8859-1");
    EXPECT_EQ(kvConv_toNarrow(u"caf\u00e9\u20ac"), "caf\xE9?");
    EXPECT_EQ(kvConv_fromNarrowField("caf\xE9"
                                     "XYZ",
                                     4),
              u"caf\u00e9");  // a full field has no terminator
}

TEST_F(kvConvLocale, ExactNarrowFormsOnlyWhenEveryCharacterHasOne)
{
    struct Case
    {
        const char* locale;
        std::u16string text;
        bool exact;
        std::string narrow;
    };
    const Case cases[] = {
        {"C", u"caf\u00e9", true, "caf\xE9"},
        {"C", u"\u20ac", false, ""},
        {"C", u"?", true, "?"},  // a real "?" is no failed conversion
        {"en_US.UTF-8", u"\u20ac\U0001F600", true, "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"en_US.UTF-8", std::u16string(highOnly), false, ""},
        {"en_US.ISO-8859-1", u"\u00c6", true, "\xC6"},
        {"en_US.ISO-8859-1", u"\u0152", false, ""},
    };
    for (const Case& c : cases) {
        use(c.locale);
        std::string out = "old";
        EXPECT_EQ(kvConv_toNarrowExact(c.text, out), c.exact) << c.locale;
        EXPECT_EQ(out, c.narrow) << c.locale;
    }  // The other way: a byte that is no character of the code page.
    struct Back
    {
        const char* locale;
        std::string narrow;
        bool exact;
        std::u16string text;
    };
    const Back back[] = {
        {"C", "caf\xE9", true, u"caf\u00e9"},
        {"en_US.UTF-8", "caf\xC3\xA9", true, u"caf\u00e9"},
        {"en_US.UTF-8", "\xEF\xBF\xBD", true, u"\uFFFD"},  // a real U+FFFD
        {"en_US.UTF-8", "caf\xE9", false, u""},
        {"en_US.UTF-8", "a\xC3", false, u""},
    };
    for (const Back& c : back) {
        use(c.locale);
        std::u16string out = u"old";
        EXPECT_EQ(kvConv_fromNarrowExact(c.narrow, out), c.exact) << c.narrow;
        EXPECT_EQ(out, c.text) << c.narrow;
    }
}

TEST_F(kvConvLocale, WholeCharacterMeasures)
{
    use("en_US.UTF-8");
    // "aé€": 61 | C3 A9 | E2 82 AC.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC";
    struct Case
    {
        size_t limit;
        size_t whole;
    };
    const Case narrow[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3}, {6, 6}, {9, 6}};
    for (const Case& c : narrow)
        EXPECT_EQ(kvConv_wholeNarrow(text, c.limit), c.whole) << c.limit;
    // Units: a, é and € are one unit each; U+1F600 (F0 9F 98 80) is two.
    const char* withPair = "a\xF0\x9F\x98\x80"
                           "b";
    const Case units[] = {{0, 0}, {1, 1}, {2, 1}, {3, 5}, {4, 6}, {9, 6}};
    for (const Case& c : units)
        EXPECT_EQ(kvConv_narrowBytesForUnits(withPair, c.limit), c.whole) << c.limit;
    // The character at the start: a byte that is none, or one cut short,
    // counts as one.
    struct First
    {
        std::string text;
        size_t bytes;
    };
    const First firsts[] = {
        {"a\xC3\xA9", 1},
        {"\xC3\xA9"
         "a",
         2},
        {"\xE2\x82\xAC", 3},
        {"\xC3", 1},
        {"\xFF"
         "a",
         1},
        {"", 1},
    };
    for (const First& c : firsts)
        EXPECT_EQ(kvConv_narrowCharBytes(c.text), c.bytes) << c.text;
    const WChar pair[] = {u'a', 0xD83D, 0xDE00, 0};
    EXPECT_EQ(kvConv_wholeUnits(pair, 2), 1u);
    EXPECT_EQ(kvConv_wholeUnits(pair, 3), 3u);
}

TEST(kvConv, UTF8IsToldFromOtherBytes)
{
    struct Case
    {
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"caf\xE9", false},  // Latin-1 é
        {"\xC3", false},     // cut short
        {"\xE2\x82"
         "A",
         false},  // a byte that does not continue
        {"\xF8\x88\x80\x80\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvConv_isUTF8(c.text), c.utf8) << c.text;
}

// ---- one byte at a time ----------------------------------------------------------

// The characters the decoder gives for bytes fed one at a time, taken as soon
// as it has them, and those still held when the bytes end.
std::u16string stepDecode(KvConvDecoder::Form form, std::string_view bytes)
{
    KvConvDecoder decoder(form);
    std::u16string out;
    WChar units[2];
    for (char b : bytes) {
        decoder.put(b);
        while (int n = decoder.next(units))
            out.append(units, static_cast<size_t>(n));
    }
    while (int n = decoder.next(units, true))
        out.append(units, static_cast<size_t>(n));
    EXPECT_TRUE(decoder.held().empty());
    return out;
}

TEST_F(kvConvLocale, StepDecoderAgreesWithTheWholeText)
{
    struct Case
    {
        std::string bytes;
        std::u16string utf8;  // as UTF-8 (in every locale)
    };
    const Case cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"caf\xC3\xA9", u"caf\u00e9"},
        {"\xE2\x82\xAC", u"\u20ac"},
        {"a\xF0\x9F\x98\x80"
         "b",
         u"a\U0001F600b"},              // 4 bytes, a pair
        {"\xEF\xBF\xBD", u"\uFFFD"},    // a real U+FFFD
        {"\xE2\x82", u"\uFFFD\uFFFD"},  // cut short by the end
        {"\xE2\x82"
         "A",
         u"\uFFFD\uFFFDA"},                     // by an ASCII byte
        {"\xE2\xE2\x82\xAC", u"\uFFFD\u20ac"},  // by a new sequence
        {"\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x82\x82\xAC", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong euro
        {"\xED\xA0\x80"
         "x",
         u"\uFFFD\uFFFD\uFFFDx"},                                               // U+D800 encoded
        {"\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // a pair encoded
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},                      // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x80\xBF"
         "a",
         u"\uFFFD\uFFFDa"},         // continuations alone
        {"caf\xE9", u"caf\uFFFD"},  // Latin-1
        {"\xE9t\xE9\xFF\xA0", u"\uFFFDt\uFFFD\uFFFD\uFFFD"},
    };
    for (const char* locale : {"C", "en_US.ISO-8859-1", "en_US.UTF-8"}) {
        use(locale);
        for (const Case& c : cases) {
            EXPECT_EQ(stepDecode(KvConvDecoder::UTF8, c.bytes), c.utf8) << locale << " " << c.bytes;
            EXPECT_EQ(kvConv_fromUTF8(c.bytes), c.utf8) << locale << " " << c.bytes;
            EXPECT_EQ(stepDecode(KvConvDecoder::Narrow, c.bytes), kvConv_fromNarrow(c.bytes))
                << locale << " " << c.bytes;
        }
    }
    // The narrow form's own answers for Latin-1 bytes in each locale.
    use("C");
    EXPECT_EQ(stepDecode(KvConvDecoder::Narrow, "\xE9\xC3\xA9"), u"\u00e9\u00c3\u00a9");
    use("en_US.ISO-8859-1");
    EXPECT_EQ(stepDecode(KvConvDecoder::Narrow, "\xE9\xC3\xA9"), u"\u00e9\u00c3\u00a9");
    use("en_US.UTF-8");
    EXPECT_EQ(stepDecode(KvConvDecoder::Narrow, "\xE9\xC3\xA9"), u"\uFFFD\u00e9");
}

TEST(kvConv, StepDecoderDecidesAsSoonAsTheBytesDo)
{
    KvConvDecoder decoder(KvConvDecoder::UTF8);
    WChar units[2] = {};
    decoder.put('\xE2');
    decoder.put('\x82');
    EXPECT_EQ(decoder.next(units), 0);  // the euro sign may follow
    EXPECT_EQ(decoder.held(), "\xE2\x82");
    decoder.put('\n');  // a line end needs no more bytes to be seen
    for (char16_t expected : {u'\uFFFD', u'\uFFFD', u'\n'}) {
        ASSERT_EQ(decoder.next(units), 1);
        EXPECT_EQ(units[0], expected);
    }
    EXPECT_EQ(decoder.next(units, true), 0);
    decoder.put('\0');  // a zero byte is a character here, not the end
    ASSERT_EQ(decoder.next(units), 1);
    EXPECT_EQ(units[0], 0);
    for (char b : std::string("\xF0\x9F\x98\x80"))
        decoder.put(b);
    ASSERT_EQ(decoder.next(units), 2);
    EXPECT_EQ(std::u16string(units, 2), u"\U0001F600");
}

// The utility library's converters, now on kvConv.

TEST_F(kvConvLocale, FilterNonANSIKeepsTheCLocalesBytes)
{
    // In the "C" locale U+00E9 is one byte (E9); U+0100 has none.
    use("C");
    WChar text[] = u"caf\u00e9 \u0100";
    FilterNonANSIWChar(text);
    EXPECT_EQ(std::u16string(text), u"caf\u00e9 ~");
}

TEST_F(kvConvLocale, NarrowCopiesOfWideTextInTheCLocale)
{
    use("C");
    char out[16];
    EXPECT_EQ(kvString_copyNarrowFromWide(out, u"\u00c6x\u0100"), 3);
    EXPECT_EQ(std::string(out), "\xC6x?");
    char* heap = kvString_allocNarrowFromWide(u"\u00c6x");
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(std::string(heap), "\xC6x");
    kvString_freeAllocated(heap);
}

}  // namespace
