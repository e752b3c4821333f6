/*
 * Checks the conversions between UTF-16, UTF-8 and the narrow text of the current locale, and the
 * string types built on them. What a narrow byte means depends on the process-wide C locale, so
 * each test sets the locale it needs and then goes back to "C". The tests cover round trips,
 * buffers that are too small, byte sequences outside Unicode and characters a locale cannot hold.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "dlmSystem.h"
#include "hostStrings.h"
#include "mdlCnv.h"

namespace {
struct Utf8Locale : ::testing::Test
{
    // setlocale returns null when the system does not have the locale; the fatal check then skips
    // the test body.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
}  // namespace

TEST_F(Utf8Locale, NarrowWideUtf8RoundTripKeepsNonAscii)
{
    const char* narrow = "\xC3\xA9 \xC3\x9F \xE6\xBC\xA2 \xF0\x9F\x98\x80";  // é ß 漢 and an emoji
    WChar wide[32];
    // A length of -1 means the input runs up to its terminator.
    int n = mdlCnv_convertMultibyteToUnicode(narrow, -1, wide, 32);
    EXPECT_EQ(std::u16string(wide), u"é ß 漢 \U0001F600");
    EXPECT_EQ(n, 9);  // 8 units (the emoji is a pair) + terminator
    char utf8[64];
    mdlCnv_convertUnicodeToUtf8(wide, -1, utf8, sizeof utf8);
    EXPECT_STREQ(utf8, narrow);
    WChar back[32];
    mdlCnv_convertUtf8ToUnicode(utf8, -1, back, 32);
    EXPECT_EQ(std::u16string(back), std::u16string(wide));
    char narrowBack[64];
    mdlCnv_convertUnicodeToMultibyte(back, -1, narrowBack, sizeof narrowBack);
    EXPECT_STREQ(narrowBack, narrow);
}

TEST_F(Utf8Locale, CapacityNeverCutsACharacter)
{
    char out[4];
    // "a漢": 'a' fits, 漢 needs 3 more bytes but only 2 are left.
    EXPECT_EQ(mdlCnv_convertUnicodeToMultibyte(u"a漢", -1, out, 4), 2);
    // The count of 2 includes the terminator: one byte for 'a' and one for the zero, with the
    // fourth byte left unused.
    EXPECT_STREQ(out, "a");
    WChar w[3];
    // The emoji's surrogate pair does not fit behind 'a' in 3 units.
    EXPECT_EQ(mdlCnv_convertUtf8ToUnicode("a\xF0\x9F\x98\x80", -1, w, 3), 2);
    EXPECT_EQ(std::u16string(w), u"a");
    // Without an output buffer nothing is written and the count is 0, whatever capacity is given.
    EXPECT_EQ(mdlCnv_convertUnicodeToMultibyte(u"x", -1, nullptr, 4), 0);
}

TEST_F(Utf8Locale, ValuesBeyondUnicodeAreNoCharacters)
{
    // F4 90 80 80 would be U+110000 and F8 88 80 80 80 U+200000; UTF-16 holds
    // neither, so each byte is U+FFFD in the narrow form as in UTF-8.
    struct Case
    {
        const char* bytes;
        std::u16string wide;
    };
    // The first literal is split before the 'a', because a hex escape takes in all hex digits that
    // follow and 'a' is one.
    const Case cases[] = {
        {"\xF4\x90\x80\x80"
         "a",
         u"\uFFFD\uFFFD\uFFFD\uFFFDa"},
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        WChar narrow[16], utf8[16];
        mdlCnv_convertMultibyteToUnicode(c.bytes, -1, narrow, 16);
        mdlCnv_convertUtf8ToUnicode(c.bytes, -1, utf8, 16);
        EXPECT_EQ(std::u16string(narrow), c.wide) << c.bytes;
        EXPECT_EQ(std::u16string(utf8), c.wide) << c.bytes;
    }
}

TEST(HostText, SingleByteLocaleReplacesWhatItCannotHold)
{
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.ISO-8859-1"), nullptr);
    char out[16];
    mdlCnv_convertUnicodeToMultibyte(u"é漢", -1, out, sizeof out);
    // In this locale é is the single byte E9, while 漢 has no byte and becomes a question mark.
    EXPECT_STREQ(out, "\xE9?");
    WChar w[8];
    mdlCnv_convertMultibyteToUnicode("\xE9", -1, w, 8);
    EXPECT_EQ(std::u16string(w), u"é");
    std::setlocale(LC_ALL, "C");
}

TEST(HostText, StringTypesAndAllocator)
{
    std::setlocale(LC_ALL, "en_US.UTF-8");
    WString w("Stra\xC3\x9F"
              "e");
    EXPECT_EQ(w, u"Straße");
    AString a(w.c_str());
    EXPECT_EQ(a, "Stra\xC3\x9F"
                 "e");
    Utf8String u;
    // The count of 1 limits the input to one character, so the second one is left out.
    BeStringUtilities::WCharToUtf8(u, u"漢字", 1);
    EXPECT_EQ(u, "\xE6\xBC\xA2");
    WChar* copy = dlmSystem_wcsdup(u"abc");
    EXPECT_EQ(std::u16string(copy), u"abc");
    // The duplicate comes from the dlmSystem allocator and has to go back through its matching
    // free.
    dlmSystem_mdlFree(copy);
    EXPECT_EQ(dlmSystem_wcsdup(nullptr), nullptr);
    std::setlocale(LC_ALL, "C");
}

TEST(HostText, CLocaleMapsBytesToTheSameCharacter)
{
    std::setlocale(LC_ALL, "C");
    WChar w[8];
    // Outside ASCII the byte E9 becomes the character of the same value; 3 counts 'a', that
    // character and the terminator.
    EXPECT_EQ(mdlCnv_convertMultibyteToUnicode("a\xE9", -1, w, 8), 3);
    EXPECT_EQ(std::u16string(w), u"a\u00E9");
    char out[8];
    mdlCnv_convertUnicodeToMultibyte(u"\u00E9\u6F22", -1, out, sizeof out);
    EXPECT_STREQ(out, "\xE9?");
}
