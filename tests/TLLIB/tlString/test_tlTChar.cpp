// The C runtime layer on wide text: null tolerance, strings, numbers, time,
// files, locale, the scanner and the narrow conversions.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "dlmSystem.h"
#include "testSupport.h"
#include "tlMSWChar.h"
#include "tlMSWideChar.h"
#include "tlTChar.h"

namespace {

// Checks a C runtime layer for 16-bit text by exact results, stored bytes and returned counts. The
// locale belongs to the whole process and decides case folding and narrow conversions, so this
// fixture switches to UTF-8 for one test and then back to "C", which the plain tests start from.
// If the UTF-8 locale is not installed, the assertion in SetUp fails and the test body does not
// run. The later scanner tests are tables: each row is scanned into marked memory, which shows
// both the value and how much was written.
struct tlTCharUtf8 : ::testing::Test
{
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// The largest size_t, which mbstowcs and wcstombs also return for a character they cannot convert.
// It cannot be mistaken for a count or a capacity.
constexpr size_t kBad = static_cast<size_t>(-1);

}  // namespace

TEST(tlTChar, NullArgumentsGiveTheFixedResults)
{
    // The failing copies below must leave this text as it is.
    TChar dest[8] = u"keep";
    EXPECT_EQ(tlTChar_strlen(nullptr), 0u);
    // Comparing with null gives 0, the same as for equal texts, so a caller that must tell them
    // apart has to test for null first.
    EXPECT_EQ(tlTChar_strcmp(nullptr, u"a"), 0);
    EXPECT_EQ(tlTChar_strcmp(u"a", nullptr), 0);
    EXPECT_EQ(tlTChar_strcmpi(nullptr, u"a"), 0);
    EXPECT_EQ(tlTChar_strncmp(u"a", nullptr, 3), 0);
    EXPECT_EQ(tlTChar_strcpy(dest, nullptr), nullptr);
    EXPECT_EQ(tlTChar_strcat(dest, nullptr), nullptr);
    EXPECT_EQ(tlTChar_strncpy(nullptr, u"x", 2), nullptr);
    EXPECT_EQ(std::u16string(dest), u"keep");
    EXPECT_EQ(tlTChar_strchr(nullptr, u'a'), nullptr);
    EXPECT_EQ(tlTChar_strstr(u"abc", nullptr), nullptr);
    EXPECT_EQ(tlTChar_strspn(nullptr, u"a"), 0u);
    EXPECT_EQ(tlTChar_strtok(dest, nullptr), nullptr);
    EXPECT_EQ(tlTChar_strlwr(nullptr), nullptr);
    EXPECT_EQ(tlTChar_strdup(nullptr), nullptr);
    EXPECT_EQ(tlTChar_atoi(nullptr), 0);
    EXPECT_EQ(tlTChar_atof(nullptr), 0.0);
    EXPECT_EQ(tlTChar_atoi64(nullptr), 0);
    EXPECT_EQ(tlTChar_ctime(nullptr), nullptr);
    EXPECT_EQ(tlTChar_fputs(nullptr, stdout), EOF);
    // A null text gives 0, whereas an empty text gives -1 in the scanner tables further down.
    EXPECT_EQ(tlTChar_sscanf(nullptr, u"%d"), 0);
}

TEST(tlTChar, StringFunctions)
{
    TChar buf[16];
    EXPECT_EQ(tlTChar_strcpy(buf, u"abc"), buf);
    tlTChar_strcat(buf, u"def");
    EXPECT_EQ(std::u16string(buf), u"abcdef");
    // Appends at most two units and then a terminator: "abcdef" plus "gh".
    tlTChar_strncat(buf, u"ghijk", 2);
    EXPECT_EQ(std::u16string(buf), u"abcdefgh");
    EXPECT_EQ(tlTChar_strlen(buf), 8u);

    // strncpy pads with zeros and writes no terminator when the source is
    // as long as the count.
    TChar pad[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    tlTChar_strncpy(pad, u"ab", 4);
    EXPECT_EQ(pad[1], u'b');
    EXPECT_EQ(pad[2], 0);
    EXPECT_EQ(pad[3], 0);
    // The count of 4 covers two letters and two zeros; the next unit must stay untouched.
    EXPECT_EQ(pad[4], u'x');
    tlTChar_strncpy(pad, u"abcdef", 3);
    EXPECT_EQ(pad[2], u'c');
    EXPECT_EQ(pad[3], 0);  // left over from before, not written

    EXPECT_LT(tlTChar_strcmp(u"abc", u"abd"), 0);
    EXPECT_GT(tlTChar_wcscmp(u"b", u"abc"), 0);
    EXPECT_EQ(tlTChar_strncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_EQ(tlTChar_strcmpi(u"HeLLo", u"hello"), 0);
    // Case is folded before the order is decided. By plain code values "a" (97) would come after
    // "B" (66).
    EXPECT_LT(tlTChar_strcmpi(u"apple", u"BANANA"), 0);

    const TChar* text = u"a,b;c,d";
    EXPECT_EQ(tlTChar_strchr(text, u','), text + 1);
    EXPECT_EQ(tlTChar_strrchr(text, u','), text + 5);
    // Searching for 0 finds the terminator, at offset 7 of this seven-unit text.
    EXPECT_EQ(tlTChar_strchr(text, 0), text + 7);
    EXPECT_EQ(tlTChar_strstr(text, u"c,"), text + 4);
    EXPECT_EQ(tlTChar_strstr(text, u"x"), nullptr);
    EXPECT_EQ(tlTChar_strspn(u"  \tx", u" \t"), 3u);
    EXPECT_EQ(tlTChar_strcspn(text, u";"), 3u);

    // An array and not a pointer to a literal, because strtok writes terminators into the text it
    // splits.
    TChar toks[] = u",,one, two,,three";
    std::u16string seen;
    // The first call passes the text and the later ones null, which goes on from the stored
    // position. Runs of separators count as one, so no empty parts appear.
    for (TChar* t = tlTChar_strtok(toks, u", "); t; t = tlTChar_strtok(nullptr, u", "))
        seen += std::u16string(t) + u"|";
    EXPECT_EQ(seen, u"one|two|three|");

    TChar mem[4];
    // Counts are in TChar units, not bytes: four bytes would reach only mem[1], and mem[3] would
    // not be set.
    tlTChar_memset(mem, u'z', 4);
    EXPECT_EQ(mem[3], u'z');
    tlTChar_memclr(mem, 2);
    EXPECT_EQ(mem[0], 0);
    EXPECT_EQ(mem[2], u'z');
    tlTChar_memcpy(mem, u"pq", 2);
    EXPECT_EQ(mem[1], u'q');

    // The copy belongs to the caller and is released with dlmSystem_mdlFree, not with free.
    TChar* dup = tlTChar_strdup(u"copy");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(std::u16string(dup), u"copy");
    dlmSystem_mdlFree(dup);
}

TEST_F(tlTCharUtf8, CaseFollowsTheLocale)
{
    TChar text[] = u"Straße ÉCOLE";
    // Works in place, unit by unit, so the length cannot change; "ß" stays because its usual
    // capital form is two letters.
    tlTChar_strupr(text);
    EXPECT_EQ(std::u16string(text), u"STRAßE ÉCOLE");
    tlTChar_strlwr(text);
    EXPECT_EQ(std::u16string(text), u"straße école");
    EXPECT_EQ(tlTChar_strcmpi(u"ÉCOLE", u"école"), 0);
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(tlTChar_strcmpi(u"ÉCOLE", u"école"), 0);  // the "C" locale folds ASCII only
}

TEST(tlTChar, NumberReaders)
{
    EXPECT_EQ(tlTChar_atoi(u"  -42abc"), -42);
    EXPECT_EQ(tlTChar_toi(u"17"), 17);
    // Too large for 32 bits, so the result is held at the largest int instead of wrapping.
    EXPECT_EQ(tlTChar_atoi(u"99999999999"), 2147483647);
    // The smallest 32-bit value is written as a subtraction because 2147483648 by itself does not
    // fit a 32-bit long.
    EXPECT_EQ(tlTChar_atol(u"-99999999999"), -2147483647L - 1);
    // This is 2^53 + 1, which a double cannot hold, so a reader that went through double would
    // return ...992.
    EXPECT_EQ(tlTChar_atoi64(u"9007199254740993"), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(tlTChar_atof(u" 2.5e2x"), 250.0);
    EXPECT_EQ(tlTChar_atoi(u"x"), 0);

    const TChar* text = u"0x1F rest";
    TChar* end = nullptr;
    // Base 16 accepts the 0x prefix, and end points at the blank after the four units read.
    EXPECT_EQ(tlTChar_strtol(text, &end, 16), 31);
    EXPECT_EQ(end, text + 4);
    // Base 0 takes the base from the prefix: the leading 0 means octal, 7 * 8 + 7 = 63.
    EXPECT_EQ(tlTChar_strtol(u"077", &end, 0), 63);
    EXPECT_EQ(tlTChar_strtol(u"4294967296", nullptr, 10), 2147483647L);  // 32-bit long
    // -1 wraps round to the largest 32-bit value, while 4294967296 on the next line is held at it.
    EXPECT_EQ(tlTChar_strtoul(u"-1", nullptr, 10), 0xFFFFFFFFUL);
    EXPECT_EQ(tlTChar_strtoul(u"4294967296", nullptr, 10), 0xFFFFFFFFUL);
    EXPECT_EQ(tlTChar_strtoul(u"123", &end, 10), 123UL);
}

TEST(tlTChar, AtofExtReplacesCharactersFirst)
{
    EXPECT_DOUBLE_EQ(tlTChar_atofExt(u"1,5", u",", u"."), 1.5);
    EXPECT_DOUBLE_EQ(tlTChar_atofExt(u"1'234,75", u"',", u"."), 1.234);  // both become ".": "1.234.75"
    // An empty replacement removes the characters, decimal comma included, so "1 234,75" is read
    // as 123475.
    EXPECT_DOUBLE_EQ(tlTChar_atofExt(u"1 234,75", u" ,", u""), 123475.0);
    // Without a set the text is read as it is.
    EXPECT_DOUBLE_EQ(tlTChar_atofExt(u"2.25", nullptr, u"."), 2.25);
    // An empty text, or one longer than 63 units after the replacement: 0.0.
    EXPECT_EQ(tlTChar_atofExt(u"", u",", u"."), 0.0);
    // 2 + 62 = 64 units, one over the limit. The text with 61 fives below has 63 and is still
    // read.
    std::u16string longText = u"1," + std::u16string(62, u'5');
    EXPECT_EQ(tlTChar_atofExt(longText.c_str(), u",", u"."), 0.0);
    std::u16string fits = u"1," + std::u16string(61, u'5');
    EXPECT_NEAR(tlTChar_atofExt(fits.c_str(), u",", u"."), 1.5555, 1e-3);
    EXPECT_EQ(tlTChar_atofExt(nullptr, u",", u"."), 0.0);
}

TEST(tlTChar, TimeTexts)
{
    const char* oldTz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ; the second call at the end does the same for the
    // restored value.
    tzset();
    Int64 t = 0;
    // The day is padded with a zero, "Jan 01", where the standard C ctime pads it with a blank.
    EXPECT_EQ(std::u16string(tlTChar_ctime(&t)), u"Thu Jan 01 00:00:00 1970\n");
    t = 1709650800;  // 2024-03-05 15:00:00 UTC
    EXPECT_EQ(std::u16string(tlTChar_ctime(&t)), u"Tue Mar 05 15:00:00 2024\n");
    t = -1;
    EXPECT_EQ(tlTChar_ctime(&t), nullptr);
    // An empty TZ is not the same as none, so a variable that was not set before is removed.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // The braces set the remaining fields to 0. tm_year counts from 1900 and tm_mon from 0, so 124
    // and 2 mean March 2024.
    struct tm parts
    {};
    parts.tm_year = 124;
    parts.tm_mon = 2;
    parts.tm_mday = 5;
    TChar buf[16];
    EXPECT_EQ(tlTChar_strftime(buf, 16, u"%Y-%m-%d", &parts), 10u);
    EXPECT_EQ(std::u16string(buf), u"2024-03-05");
    // The date has ten characters and needs eleven units; when it does not fit the result is 0.
    EXPECT_EQ(tlTChar_strftime(buf, 10, u"%Y-%m-%d", &parts), 0u);  // no room for the terminator
}

TEST_F(tlTCharUtf8, FileLinesInTheLocaleCodePage)
{
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_GE(tlTChar_fputs(u"é漢\nline two\n", f), 0);
    // C requires repositioning between writing and reading the same stream.
    std::rewind(f);
    char raw[32] = {};
    // Reads the bytes without conversion to show what was written: two for "é" and three for "漢".
    // One byte of raw is left out so that its zero ends the text.
    std::fread(raw, 1, sizeof raw - 1, f);
    EXPECT_STREQ(raw, "\xC3\xA9\xE6\xBC\xA2\nline two\n");
    std::rewind(f);
    TChar line[32];
    // Returns the caller's buffer and keeps the newline in the line.
    ASSERT_EQ(tlTChar_fgets(line, 32, f), line);
    EXPECT_EQ(std::u16string(line), u"é漢\n");
    // A short buffer takes count - 1 units and the rest follows.
    ASSERT_NE(tlTChar_fgets(line, 5, f), nullptr);
    EXPECT_EQ(std::u16string(line), u"line");
    ASSERT_NE(tlTChar_fgets(line, 32, f), nullptr);
    EXPECT_EQ(std::u16string(line), u" two\n");
    EXPECT_EQ(tlTChar_fgets(line, 32, f), nullptr);
    std::fclose(f);
}

TEST_F(tlTCharUtf8, FileLinesKeepAPairThatDoesNotFitForTheNextRead)
{
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // "ab", U+1F600 (F0 9F 98 80, a pair), "c", then E2 82 cut short by "d".
    std::fputs("ab\xF0\x9F\x98\x80"
               "c\n\xE2\x82"
               "d\n",
               f);
    // The rows depend on their order, since a row with -1 goes on from the place where the row
    // before it stopped.
    struct Read
    {
        long from;  // where the read starts, -1 where the last one ended
        int count;
        std::u16string line;
    };
    // In bytes, "ab" is 0 to 1, the pair 2 to 5, "c" and the newline 6 to 7, and the broken
    // sequence 8 to 9. The third row therefore seeks to 2, the start of the pair. Its replacement
    // uses up all four bytes, because the next read starts at "c".
    const Read reads[] = {
        {0, 4, u"ab"},  // room for 3 units: the pair waits
        {-1, 32, u"\U0001F600c\n"},
        // Room for one unit can never hold the pair: U+FFFD stands for it.
        {2, 2, u"\uFFFD"},
        {-1, 32, u"c\n"},
        // Each byte of a broken sequence is U+FFFD and the byte that broke
        // it is read as itself, also when the buffer ends in between.
        {-1, 2, u"\uFFFD"},
        {-1, 32, u"\uFFFDd\n"},
    };
    TChar line[32];
    for (const Read& r : reads) {
        if (r.from >= 0) {
            ASSERT_EQ(std::fseek(f, r.from, SEEK_SET), 0);
        }
        ASSERT_NE(tlTChar_fgets(line, r.count, f), nullptr) << r.count;
        EXPECT_EQ(std::u16string(line), r.line) << r.count;
    }
    EXPECT_EQ(tlTChar_fgets(line, 32, f), nullptr);
    std::fclose(f);
}

TEST(tlTChar, SetlocaleQueriesAndSets)
{
    EXPECT_EQ(std::u16string(tlTChar_setlocale(LC_ALL, nullptr)), u"C");
    // Sets one category only; the call with LC_ALL further down puts them all back to "C" for
    // later tests.
    TChar* set = tlTChar_setlocale(LC_NUMERIC, u"en_US.UTF-8");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(std::u16string(set), u"en_US.UTF-8");
    EXPECT_EQ(tlTChar_setlocale(LC_ALL, u"no_SUCH.locale"), nullptr);
    tlTChar_setlocale(LC_ALL, u"C");
    EXPECT_EQ(std::u16string(tlTChar_setlocale(LC_NUMERIC, nullptr)), u"C");
}

TEST_F(tlTCharUtf8, ScannerFollowsTheWideConventions)
{
    int i = 0;
    double d = 0;
    unsigned x = 0;
    TChar word[16];
    char narrow[16];
    // %s fills a TChar array here, as in Microsoft's wide scanf; the standard swscanf would store
    // narrow text. The result counts the stored conversions.
    EXPECT_EQ(tlTChar_sscanf(u"12 abc 3.5 ff", u"%d %s %lf %x", &i, word, &d, &x), 4);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(std::u16string(word), u"abc");
    EXPECT_DOUBLE_EQ(d, 3.5);
    EXPECT_EQ(x, 255u);
    // %S stores narrow text (locale code page), %I64d a 64-bit value.
    long long big = 0;
    EXPECT_EQ(tlTChar_sscanf(u"漢字 5000000000", u"%S %I64d", narrow, &big), 2);
    EXPECT_STREQ(narrow, "\xE6\xBC\xA2\xE5\xAD\x97");
    EXPECT_EQ(big, 5000000000LL);
    // Widths, scan sets, suppression and literals.
    int a = 0, b = 0, consumed = 0;
    // %2d takes 12, %*d reads 345 without storing it, and the set takes "x". Neither the
    // suppressed number nor %n counts, so the result is 2 although %n stores 7.
    EXPECT_EQ(tlTChar_sscanf(u"12345-x", u"%2d%*d-%[a-z]%n", &a, word, &consumed), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(std::u16string(word), u"x");
    EXPECT_EQ(consumed, 7);
    // A mismatch stops; an input that ends first gives -1.
    EXPECT_EQ(tlTChar_sscanf(u"7 y", u"%d %d", &a, &b), 1);
    EXPECT_EQ(tlTChar_sscanf(u"   ", u"%d", &a), -1);
    float f = 0;
    EXPECT_EQ(tlTChar_sscanf(u"1.25", u"%f", &f), 1);
    EXPECT_FLOAT_EQ(f, 1.25f);
}

TEST_F(tlTCharUtf8, NarrowToWideWithACapacity)
{
    TChar out[8];
    // The result counts units without the terminator: six bytes become five units.
    EXPECT_EQ(tlTChar_frommbs(out, "h\xC3\xA9llo", 8), 5u);
    EXPECT_EQ(std::u16string(out), u"héllo");
    // Capacity smaller than the text: capacity - 1 units, result the capacity.
    EXPECT_EQ(tlTChar_frommbs(out, "abcdefgh", 4), 4u);
    EXPECT_EQ(std::u16string(out), u"abc");
    // Exactly capacity units are cut by one as well.
    EXPECT_EQ(tlTChar_frommbs(out, "abcd", 4), 4u);
    EXPECT_EQ(std::u16string(out), u"abc");
    // A character outside the BMP is not split.
    EXPECT_EQ(tlTChar_frommbs(out, "ab\xF0\x9F\x98\x80", 4), 4u);
    EXPECT_EQ(std::u16string(out), u"ab");
    // 0xFF occurs in no UTF-8 sequence, so the whole call fails even though "a" could be
    // converted.
    EXPECT_EQ(tlTChar_frommbs(out, "a\xFF", 8), kBad);
    EXPECT_EQ(tlTChar_frommbs(out, "abc", 0), 0u);
    EXPECT_EQ(tlTChar_frommbs(nullptr, "abc", 4), 0u);
}

TEST_F(tlTCharUtf8, WideToNarrowWithACapacity)
{
    char out[16];
    EXPECT_EQ(tlTChar_tombs(out, u"é漢", 16), 5u);
    EXPECT_STREQ(out, "\xC3\xA9\xE6\xBC\xA2");
    // Held to the caller's capacity, never cut inside a character: the
    // result is the capacity when the text was cut.
    EXPECT_EQ(tlTChar_tombs(out, u"a漢b", 4), 4u);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(tlTChar_tombs(out, u"abcdef", 4), 4u);
    EXPECT_STREQ(out, "abc");
    // Three bytes and the terminator fill the capacity exactly, so nothing is cut and the result
    // is the true length.
    EXPECT_EQ(tlTChar_tombs(out, u"abc", 4), 3u);
    EXPECT_EQ(tlTChar_tombs(out, u"abc", 0), 0u);
    // An unpaired surrogate cannot be converted.
    const TChar lone[] = {u'a', 0xD800, 0};
    EXPECT_EQ(tlTChar_tombs(out, lone, 16), kBad);
}

TEST(tlTChar, SingleByteCodePages)
{
    char out[8];
    TChar wide[8];
    // Needs this locale to be installed. A failed setlocale changes nothing, so leaving the test
    // here needs no cleanup.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.ISO-8859-1"), nullptr);
    EXPECT_EQ(tlTChar_tombs(out, u"é", 8), 1u);
    EXPECT_STREQ(out, "\xE9");
    // ISO-8859-1 has no such character, and the call fails instead of storing a substitute.
    EXPECT_EQ(tlTChar_tombs(out, u"漢", 8), kBad);
    EXPECT_EQ(tlTChar_frommbs(wide, "\xE9", 8), 1u);
    EXPECT_EQ(std::u16string(wide), u"é");
    // The "C" locale maps each byte to the character of the same value.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(tlTChar_frommbs(wide, "\xE9x", 8), 2u);
    EXPECT_EQ(std::u16string(wide), u"éx");
    EXPECT_EQ(tlTChar_tombs(out, u"é", 8), 1u);
    EXPECT_STREQ(out, "\xE9");
}

TEST_F(tlTCharUtf8, NonAsciiSurvivesRoundTrips)
{
    const char* narrow = "\xC3\xA9 \xC3\x9F \xE6\xBC\xA2";  // é ß 漢
    TChar wide[16];
    ASSERT_EQ(tlTChar_frommbs(wide, narrow, 16), 5u);
    EXPECT_EQ(std::u16string(wide), u"é ß 漢");
    char utf8[32];
    // The counts differ by function: this one and tlTChar_tombs give 9 bytes without the
    // terminator, while tlTChar_toUTF8 and tlMSWChar_toMono give 10 with it.
    EXPECT_EQ(tlMSWideChar_toUTF8(utf8, wide), 9);
    EXPECT_STREQ(utf8, narrow);
    TChar back[16];
    EXPECT_EQ(tlTChar_fromUTF8(back, utf8, 16), 6);  // host result counts the terminator
    EXPECT_EQ(std::u16string(back), u"é ß 漢");
    char again[32];
    EXPECT_EQ(tlTChar_toUTF8(again, back, 32), 10);
    EXPECT_STREQ(again, narrow);
    EXPECT_EQ(tlTChar_tombs(again, back, 32), 9u);
    EXPECT_STREQ(again, narrow);
    MSWChar host[16];
    EXPECT_EQ(tlMSWChar_fromMono(host, narrow), 6);
    EXPECT_EQ(std::u16string(host), u"é ß 漢");
    EXPECT_EQ(tlMSWChar_toMono(again, host), 10);
    EXPECT_STREQ(again, narrow);
}

TEST(tlTChar, BoundedCopies)
{
    TChar out[16];
    // N is the number of units to copy, not the capacity: a terminator follows them, so the
    // destination needs N + 1 units.
    EXPECT_EQ(tlTChar_copyN(out, u"abcde", 3), 3);
    EXPECT_EQ(std::u16string(out), u"abc");
    EXPECT_EQ(tlTChar_copyN(out, u"abcde", 10), 5);
    EXPECT_EQ(std::u16string(out), u"abcde");
    // A null source returns 0 and leaves the destination alone; it does not empty it.
    EXPECT_EQ(tlTChar_copyN(out, nullptr, 10), 0);
    EXPECT_EQ(std::u16string(out), u"abcde");
    EXPECT_EQ(tlTChar_fromwcs(out, u"xyz", 2), 2);
    EXPECT_EQ(std::u16string(out), u"xy");
    EXPECT_EQ(tlTChar_towcs(out, u"xyz", 0), 0);
    EXPECT_EQ(std::u16string(out), u"xy");  // N = 0 writes nothing
    EXPECT_EQ(tlTChar_fromMSWideChar(out, u"host", 10), 4);
    EXPECT_EQ(tlTChar_toMSWideChar(out, u"abc", 1), 1);
    EXPECT_EQ(std::u16string(out), u"a");
}

namespace {

using testSupport::utf8;

// A destination of the scanner: bytes the scanner leaves alone keep 0xAA, so
// a row sees how many bytes a conversion stored.
struct ScanTarget
{
    // Aligned and large enough for the widest type the tables store, a long double.
    alignas(16) unsigned char bytes[64];
    ScanTarget() { std::memset(bytes, 0xAA, sizeof bytes); }
    // Searches back from the end for the last changed byte. A value whose last byte is 0xAA would
    // look shorter than it is, so the rows must not use one.
    size_t stored() const
    {
        size_t n = sizeof bytes;
        while (n > 0 && bytes[n - 1] == 0xAA)
            --n;
        return n;
    }
    // Copies the first n bytes into a zeroed number, so n must not exceed 8. The expected values
    // assume that the low byte comes first.
    unsigned long long value(size_t n) const
    {
        unsigned long long v = 0;
        std::memcpy(&v, bytes, n);
        return v;
    }
};

}  // namespace

TEST_F(tlTCharUtf8, ScannerStoresIntegersAtTheirSizes)
{
    // value holds the stored bytes read as one unsigned number, so negative results appear as
    // their bit pattern at that size.
    struct Row
    {
        const TChar* text;
        const TChar* format;
        int result;
        size_t stored;
        unsigned long long value;
    };
    // 300 is 0x12C, and %hhd keeps the low byte 0x2C. -5 read with %u is 2^32 - 5, or 0xFFFFFFFB.
    // %ld fills eight bytes here, although tlTChar_strtol holds its result to 32 bits. The last
    // rows separate a mismatch, which gives 0, from an input that ends before the first
    // conversion, which gives -1.
    const Row rows[] = {
        {u"300", u"%hhd", 1, 1, 0x2C},
        {u"-2", u"%hd", 1, 2, 0xFFFE},
        {u"70000", u"%d", 1, 4, 70000},
        {u"12", u"%wd", 1, 4, 12},
        {u"7", u"%I32d", 1, 4, 7},
        {u"-1", u"%ld", 1, 8, ~0ULL},
        {u"5000000000", u"%lld", 1, 8, 5000000000ULL},
        {u"5000000000", u"%I64u", 1, 8, 5000000000ULL},
        {u"9", u"%Ld", 1, 8, 9},
        {u"9", u"%jd", 1, 8, 9},
        {u"9", u"%Id", 1, 8, 9},
        {u"9", u"%zu", 1, 8, 9},
        {u"9", u"%td", 1, 8, 9},
        {u"0x1f", u"%i", 1, 4, 31},
        {u"010", u"%i", 1, 4, 8},
        {u"010", u"%o", 1, 4, 8},
        {u"ff", u"%x", 1, 4, 255},
        {u"FF", u"%X", 1, 4, 255},
        {u"-5", u"%u", 1, 4, 0xFFFFFFFB},
        {u"12345", u"%3d", 1, 4, 123},
        // A width too large for an int is not taken modulo 2^32 (as 3 here).
        {u"12345", u"%4294967299d", 1, 4, 12345},
        {u" \t 42", u"%d", 1, 4, 42},
        {u"abc", u"%d", 0, 0, 0},
        {u"漢1", u"%d", 0, 0, 0},
        {u"", u"%d", -1, 0, 0},
        {u"  ", u"%x", -1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(utf8(row.format) + " of '" + utf8(row.text) + "'");
        ScanTarget target;
        EXPECT_EQ(tlTChar_sscanf(row.text, row.format, target.bytes), row.result);
        EXPECT_EQ(target.stored(), row.stored);
        EXPECT_EQ(target.value(row.stored), row.value);
    }
}

TEST_F(tlTCharUtf8, ScannerStoresFloatsAtTheirSizes)
{
    enum Kind
    {
        Float,
        Double,
        LongDouble,
        NotStored
    };
    struct Row
    {
        const TChar* text;
        const TChar* format;
        int result;
        Kind kind;
        long double value;
    };
    // No prefix stores a float, l a double and L a long double. 0x1p4 is a hexadecimal float, 1 *
    // 2^4 = 16, and %3lf reads only "1.2" of 1.2345.
    const Row rows[] = {
        {u"1.25", u"%f", 1, Float, 1.25L},     {u"-0.5", u"%lf", 1, Double, -0.5L},
        {u"2.5", u"%Lf", 1, LongDouble, 2.5L}, {u"3.5e2", u"%e", 1, Float, 350.0L},
        {u"3.5e2", u"%lg", 1, Double, 350.0L}, {u"0x1p4", u"%la", 1, Double, 16.0L},
        {u"1.2345", u"%3lf", 1, Double, 1.2L}, {u"x1", u"%lf", 0, NotStored, 0.0L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(utf8(row.format) + " of '" + utf8(row.text) + "'");
        ScanTarget target;
        EXPECT_EQ(tlTChar_sscanf(row.text, row.format, target.bytes), row.result);
        switch (row.kind) {
        case Float: {
            float f;
            std::memcpy(&f, target.bytes, sizeof f);
            EXPECT_EQ(target.stored(), sizeof f);
            // The expected value is rounded to the stored type first, so that an exact comparison
            // holds.
            EXPECT_EQ(f, static_cast<float>(row.value));
            break;
        }
        case Double: {
            double d;
            std::memcpy(&d, target.bytes, sizeof d);
            EXPECT_EQ(target.stored(), sizeof d);
            EXPECT_EQ(d, static_cast<double>(row.value));
            break;
        }
        // The size is not checked, because a long double can contain padding that a store need not
        // write; on x86-64 Linux only 10 of its 16 bytes carry the value.
        case LongDouble: {
            long double l;
            std::memcpy(&l, target.bytes, sizeof l);
            EXPECT_EQ(l, row.value);
            break;
        }
        case NotStored: EXPECT_EQ(target.stored(), 0u); break;
        }
    }
}

TEST_F(tlTCharUtf8, ScannerReadsTextIntoWideOrNarrowDestinations)
{
    // expected: the bytes stored (a wide text as its UTF-16 units), the
    // terminator included where the conversion writes one.
    struct Row
    {
        const TChar* text;
        const TChar* format;
        int result;
        std::string expected;
    };
    // Gives the text as raw bytes, two per unit. Passing the length keeps the zero bytes, which
    // would otherwise end the string early.
    auto w = [](std::u16string text, bool terminated = true) {
        if (terminated)
            text.push_back(0);
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    };
    auto n = [](std::string text, bool terminated = true) {
        if (terminated)
            text.push_back(0);
        return text;
    };
    // %s, %c and sets store wide text, h or a capital letter makes it narrow, and l makes it wide
    // again. %1S takes only the first half of the pair, which has no narrow form and becomes "?".
    // %c skips no blanks and writes no terminator, and %3c succeeds with the two units there are.
    // A "]" placed first in a set, or right after "^", is a member, as is a leading "-"; a set
    // that is never closed stores nothing.
    const Row rows[] = {
        {u"abc def", u"%s", 1, w(u"abc")},
        {u"abc", u"%2s", 1, w(u"ab")},
        {u"abc", u"%hs", 1, n("abc")},
        {u"漢 x", u"%S", 1, n("\xE6\xBC\xA2")},
        {u"漢", u"%lS", 1, w(u"漢")},
        {u"\xD83D\xDE00", u"%S", 1, n("\xF0\x9F\x98\x80")},
        {u"\xD83D\xDE00", u"%1S", 1, n("?")},
        {u"ab", u"%c", 1, w(u"a", false)},
        {u"ab", u"%3c", 1, w(u"ab", false)},
        {u" x", u"%c", 1, w(u" ", false)},
        {u"a", u"%C", 1, n("a", false)},
        {u"a", u"%hc", 1, n("a", false)},
        {u"a", u"%lC", 1, w(u"a", false)},
        {u"abc-d", u"%[a-c]", 1, w(u"abc")},
        {u"x]y", u"%[^]]", 1, w(u"x")},
        {u"]]a", u"%[]]", 1, w(u"]]")},
        {u"a-b c", u"%[-ab]", 1, w(u"a-b")},
        {u"abc", u"%h[a-z]", 1, n("abc")},
        {u"abc", u"%[abc", 0, ""},
        {u"x", u"%[0-9]", 0, ""},
        {u"   ", u"%s", -1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(utf8(row.format) + " of '" + utf8(row.text) + "'");
        ScanTarget target;
        EXPECT_EQ(tlTChar_sscanf(row.text, row.format, target.bytes), row.result);
        // A terminator counts as stored because its zero bytes differ from the fill.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.bytes), target.stored()), row.expected);
    }
}

TEST_F(tlTCharUtf8, ScannerLiteralsSuppressionCountsAndEnds)
{
    // Every row scans into a, b, c in order.
    struct Row
    {
        const TChar* text;
        const TChar* format;
        int result;
        int a, b, c;
    };
    // -9 marks a variable that was not written. In "1-2" the literal uses up the minus, so the
    // second number is 2 and not -2. "1" ends before the literal but gives 1, since one number was
    // already stored. In "1 2 " the %n stores 3, the units read before the last blank. An unknown
    // conversion or a lone "%" at the end stops the scan and keeps what was stored.
    const Row rows[] = {
        {u"1-2", u"%d-%d", 2, 1, 2, -9},     {u"1+2", u"%d-%d", 1, 1, -9, -9}, {u"1-", u"%d-%d", 1, 1, -9, -9},
        {u"1", u"%d-%d", 1, 1, -9, -9},      {u"", u"-%d", -1, -9, -9, -9},    {u"y7", u"x%d", 0, -9, -9, -9},
        {u"%5", u"%%%d", 1, 5, -9, -9},      {u"\t 7", u" %d", 1, 7, -9, -9},  {u"1 ", u"%d %d", 1, 1, -9, -9},
        {u"1 2 ", u"%*d %d%n", 1, 2, 3, -9}, {u"12", u"%d%n", 1, 12, 2, -9},   {u"abc", u"%n", 0, 0, -9, -9},
        {u"1 2", u"%d %y", 1, 1, -9, -9},    {u"1", u"%d%", 1, 1, -9, -9},     {u"1 2 3", u"%d %*s %d", 2, 1, 3, -9},
        {u"4 5 6", u"%d%d%d", 3, 4, 5, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(utf8(row.format) + " of '" + utf8(row.text) + "'");
        int a = -9, b = -9, c = -9;
        // Three pointers are passed whatever the format; those it does not use are ignored.
        EXPECT_EQ(tlTChar_sscanf(row.text, row.format, &a, &b, &c), row.result);
        EXPECT_EQ(a, row.a);
        EXPECT_EQ(b, row.b);
        EXPECT_EQ(c, row.c);
    }
}
