// Host wide text against narrow text: compares, host conversions with a
// capacity, UTF-8 output, duplicates, and the copies between wide and host
// wide text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "dlmSystem.h"
#include "tlMSWChar.h"
#include "tlMSWideChar.h"

namespace {

struct tlMSWCharUtf8 : ::testing::Test
{
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace

TEST(tlMSWChar, NarrowAgainstWideOrdersByLengthFirst)
{
    struct Case
    {
        const char* narrow;
        const MSWChar* wide;
        int cmp, cmpi;
    };
    const Case cases[] = {
        {"plan", u"plan", 0, 0}, {"plan", u"plam", 1, 1},    // same length, last letter differs
        {"plan", u"PLAN", 1, 0}, {"pla", u"plan", -1, -1},   // shorter narrow text
        {"zz", u"a", 1, 1},                                  // longer narrow text, whatever the letters
        {"a", u"zz", -1, -1},    {"\xE9", u"\u00E9", 1, 1},  // a byte of 128 or more never equals a wide unit
        {"", u"", 0, 0},         {nullptr, u"a", -1, -1},   {"a", nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.narrow ? c.narrow : "<null>");
        EXPECT_EQ(tlMSWChar_strcmp(c.narrow, c.wide), c.cmp);
        EXPECT_EQ(tlMSWChar_strcmpi(c.narrow, c.wide), c.cmpi);
    }
    EXPECT_EQ(tlMSWChar_strncmp("planA", u"planB", 4), 0);
    EXPECT_EQ(tlMSWChar_strncmp("planA", u"planB", 5), 1);
    EXPECT_EQ(tlMSWChar_strncmp("ab", u"ab", 10), 0);  // stops at the terminator
    EXPECT_EQ(tlMSWChar_strncmp("ab", u"abc", 10), 1);
    EXPECT_EQ(tlMSWChar_strncmpi("PLANa", u"planB", 4), 0);
    EXPECT_EQ(tlMSWChar_strncmp(nullptr, u"x", 1), -1);
}

TEST(tlMSWChar, WideCompareWithoutCaseAndNumbers)
{
    EXPECT_EQ(tlMSWChar_cmpi(u"Level", u"LEVEL"), 0);
    EXPECT_LT(tlMSWChar_cmpi(u"a", u"B"), 0);
    EXPECT_EQ(tlMSWChar_cmpi(u"a", nullptr), 0);
    EXPECT_EQ(tlMSWChar_wtoi(u" 42x"), 42);
    EXPECT_EQ(tlMSWChar_wtoi(nullptr), 0);
}

TEST_F(tlMSWCharUtf8, HostConversionsWithACapacity)
{
    MSWChar wide[8];
    // The result counts the terminator.
    EXPECT_EQ(tlMSWChar_fromMonoN(wide, "h\xC3\xA9", 8), 3);
    EXPECT_EQ(std::u16string(wide), u"hé");
    EXPECT_EQ(tlMSWChar_fromMonoN(wide, "abcdefghij", 4), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    // The output is emptied first, also when the input is missing.
    EXPECT_EQ(tlMSWChar_fromMonoN(wide, nullptr, 8), 0);
    EXPECT_EQ(std::u16string(wide), u"");
    EXPECT_EQ(tlMSWChar_fromMonoN(nullptr, "x", 8), 0);

    char narrow[8];
    EXPECT_EQ(tlMSWChar_toMonoN(narrow, u"a漢", 8), 5);
    EXPECT_STREQ(narrow, "a\xE6\xBC\xA2");
    EXPECT_EQ(tlMSWChar_toMonoN(narrow, u"a漢", 3), 2);  // not cut inside the character
    EXPECT_STREQ(narrow, "a");
    std::strcpy(narrow, "old");
    EXPECT_EQ(tlMSWChar_toMonoN(narrow, u"x", 0), 0);
    EXPECT_STREQ(narrow, "old");  // no capacity, nothing written
    EXPECT_EQ(tlMSWChar_toMonoN(narrow, nullptr, 8), 0);
    EXPECT_STREQ(narrow, "");

    // The forms without a capacity convert the whole text.
    char whole[32];
    EXPECT_EQ(tlMSWChar_toMono(whole, u"漢字ß"), 9);
    EXPECT_STREQ(whole, "\xE6\xBC\xA2\xE5\xAD\x97\xC3\x9F");
    EXPECT_EQ(tlMSWChar_fromMono(wide, "\xE6\xBC\xA2\xE5\xAD\x97"), 3);
    EXPECT_EQ(std::u16string(wide), u"漢字");
    EXPECT_EQ(tlMSWChar_toMono(nullptr, u"x"), 0);
}

TEST_F(tlMSWCharUtf8, Utf8InAndOut)
{
    char out[16];
    EXPECT_EQ(tlMSWChar_toUTF8(out, 16, u"a漢é"), 6);
    EXPECT_STREQ(out, "a\xE6\xBC\xA2\xC3\xA9");
    // At most C - 1 bytes, never half a character.
    EXPECT_EQ(tlMSWChar_toUTF8(out, 4, u"a漢é"), 1);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(tlMSWChar_toUTF8(out, 5, u"a漢é"), 4);
    EXPECT_STREQ(out, "a\xE6\xBC\xA2");
    EXPECT_EQ(tlMSWChar_toUTF8(out, 0, u"a"), 0);
    EXPECT_EQ(tlMSWideChar_toUTF8(out, u"漢字ß"), 8);
    EXPECT_STREQ(out, "\xE6\xBC\xA2\xE5\xAD\x97\xC3\x9F");

    MSWChar wide[8];
    // Capacity 0 means the whole input.
    EXPECT_EQ(tlMSWChar_fromUTF8(wide, "h\xC3\xA9llo", 0), 5);
    EXPECT_EQ(std::u16string(wide), u"héllo");
    EXPECT_EQ(tlMSWChar_fromUTF8(wide, "abcdef", 3), 3);
    EXPECT_EQ(std::u16string(wide), u"ab");
    EXPECT_EQ(tlMSWChar_fromUTF8(wide, "a\xFF", 0), -1);
    EXPECT_EQ(tlMSWideChar_fromUTF8(wide, "\xC3\x9F", 8), 1);
    EXPECT_EQ(std::u16string(wide), u"ß");
    EXPECT_EQ(tlMSWideChar_fromUTF8(nullptr, "x", 8), 0);
}

TEST_F(tlMSWCharUtf8, DuplicatesConvert)
{
    MSWChar* wide = tlMSWChar_mbsDup("Stra\xC3\x9F"
                                     "e");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"Straße");
    char* narrow = tlMSWChar_toMbsDup(wide);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow, "Stra\xC3\x9F"
                         "e");
    TChar* copy = tlMSWChar_tcsDup(wide);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"Straße");
    dlmSystem_mdlFree(wide);
    dlmSystem_mdlFree(narrow);
    dlmSystem_mdlFree(copy);
    EXPECT_EQ(tlMSWChar_mbsDup(nullptr), nullptr);
    EXPECT_EQ(tlMSWChar_toMbsDup(nullptr), nullptr);
    EXPECT_EQ(tlMSWChar_tcsDup(nullptr), nullptr);
}

TEST(tlMSWideChar, CopiesWithACapacity)
{
    MSWChar out[8];
    const MSWideChar marked[] = {0xFEFF, u'a', u'b', u'c', 0};
    EXPECT_EQ(tlMSWideChar_toMSWChar(out, marked, 3), 2);
    EXPECT_EQ(std::u16string(out), u"ab");
    const MSWideChar onlyMark[] = {0xFEFF, 0};
    out[0] = u'x';
    EXPECT_EQ(tlMSWideChar_toMSWChar(out, onlyMark, 8), 0);
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_EQ(tlMSWideChar_toMSWChar(out, u"abc", 0), 0);
    EXPECT_EQ(tlMSWideChar_toMSWChar(out, out, 8), 0);

    // The other direction keeps the mark; bad arguments give all bits set.
    MSWideChar back[8];
    EXPECT_EQ(tlMSWideChar_fromMSWChar(back, marked, 8), 4u);
    EXPECT_EQ(back[0], 0xFEFF);
    EXPECT_EQ(tlMSWideChar_fromMSWChar(back, u"abcdef", 4), 3u);
    EXPECT_EQ(std::u16string(back), u"abc");
    EXPECT_EQ(tlMSWideChar_fromMSWChar(back, nullptr, 4), static_cast<size_t>(-1));
    EXPECT_EQ(tlMSWideChar_fromMSWChar(back, back, 4), static_cast<size_t>(-1));
    EXPECT_EQ(tlMSWideChar_fromMSWChar(back, u"a", 0), static_cast<size_t>(-1));
}
