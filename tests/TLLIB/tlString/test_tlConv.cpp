// Text encodings: UTF-16 to and from UTF-8 and the narrow form, whole or into
// a buffer that reports a cut and never keeps half a character.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tlConv.h"

namespace {

struct tlConvLocale : ::testing::Test
{
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    static void use(const char* name) { ASSERT_NE(std::setlocale(LC_ALL, name), nullptr); }
};

}  // namespace

TEST(tlConv, UTF8BothWays)
{
    // é = C3 A9, € = E2 82 AC, U+1F600 = F0 9F 98 80 (the pair D83D DE00).
    EXPECT_EQ(tlConv_toUTF8(u"A\u00e9\u20ac\U0001F600"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(tlConv_fromUTF8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), u"A\u00e9\u20ac\U0001F600");
    // Half a pair and a stray byte become U+FFFD (EF BF BD).
    const TChar halfPair[] = {0xD83D, u'x', 0};
    EXPECT_EQ(tlConv_toUTF8(halfPair), "\xEF\xBF\xBDx");
    EXPECT_EQ(tlConv_fromUTF8("\xFF"
                              "a"),
              u"\uFFFDa");
    EXPECT_EQ(tlConv_toUTF8(static_cast<const TChar*>(nullptr)), "");
    EXPECT_EQ(tlConv_fromUTF8(static_cast<const char*>(nullptr)), u"");
}

TEST(tlConv, BufferFormsCutOnlyAtWholeCharactersAndSaySo)
{
    struct Case
    {
        size_t capacity;
        int result;
        std::string bytes;
    };
    // u"a\u00e9\U0001F600" is 61 | C3 A9 | F0 9F 98 80 in UTF-8.
    const Case toUTF8[] = {
        {8, TLLIB_SUCCESS, "a\xC3\xA9\xF0\x9F\x98\x80"},
        {7, TLLIB_ERROR, "a\xC3\xA9"},  // the 4-byte character does not fit
        {3, TLLIB_ERROR, "a"},          // nor half of é
        {1, TLLIB_ERROR, ""},
    };
    for (const Case& c : toUTF8) {
        char out[16];
        std::fill(out, out + 16, 'z');
        EXPECT_EQ(tlConv_toUTF8N(out, c.capacity, u"a\u00e9\U0001F600"), c.result) << c.capacity;
        EXPECT_EQ(std::string(out), c.bytes) << c.capacity;
    }
    // The same text back: a, D83D, DE00 need 4 units with the terminator.
    struct Back
    {
        size_t capacity;
        int result;
        std::u16string units;
    };
    const Back fromUTF8[] = {
        {4, TLLIB_SUCCESS, u"a\U0001F600"}, {3, TLLIB_ERROR, u"a"},  // never the high half alone
    };
    for (const Back& c : fromUTF8) {
        TChar out[8];
        EXPECT_EQ(tlConv_fromUTF8N(out, c.capacity, "a\xF0\x9F\x98\x80"), c.result) << c.capacity;
        EXPECT_EQ(std::u16string(out), c.units) << c.capacity;
    }
    char untouched[2] = {'q', 0};
    EXPECT_EQ(tlConv_toUTF8N(untouched, 0, u"a"), TLLIB_ERROR);
    EXPECT_EQ(untouched[0], 'q');
    EXPECT_EQ(tlConv_toUTF8N(nullptr, 4, u"a"), TLLIB_ERROR);
}

TEST_F(tlConvLocale, NarrowFormMapsBytesOneToOneInTheCLocale)
{
    use("C");
    EXPECT_EQ(tlConv_fromNarrow("caf\xE9\xFF"), u"caf\u00e9\u00ff");
    EXPECT_EQ(tlConv_toNarrow(u"caf\u00e9\u00ff"), "caf\xE9\xFF");
    // A field filled to its last byte has no terminator.
    const char field[4] = {'c', 'a', 'f', '\xE9'};
    EXPECT_EQ(tlConv_fromNarrowField(field, sizeof field), u"caf\u00e9");
    EXPECT_EQ(tlConv_fromNarrowField("ab\0cd", 5), u"ab");
    // € has no byte here: "?" stands for it and the text goes on.
    EXPECT_EQ(tlConv_toNarrow(u"a\u20acb"), "a?b");
    char out[8];
    EXPECT_EQ(tlConv_toNarrowN(out, sizeof out, u"a\u20acb"), TLLIB_SUCCESS);
    EXPECT_STREQ(out, "a?b");
    EXPECT_EQ(tlConv_toNarrowN(out, 3, u"\u00e9\u00e9\u00e9"), TLLIB_ERROR);
    EXPECT_STREQ(out, "\xE9\xE9");
    EXPECT_EQ(tlConv_copyNarrowN(out, 3, "\xC3\xA9\xC3\xA9"), TLLIB_ERROR);
    EXPECT_STREQ(out, "\xC3\xA9");  // two characters of one byte each
}

TEST_F(tlConvLocale, NarrowFormIsUTF8InAUTF8Locale)
{
    use("en_US.UTF-8");
    EXPECT_EQ(tlConv_toNarrow(u"caf\u00e9"), "caf\xC3\xA9");
    EXPECT_EQ(tlConv_fromNarrow("caf\xC3\xA9"), u"caf\u00e9");
    EXPECT_EQ(tlConv_fromNarrow("\xFF"
                                "a"),
              u"\uFFFDa");
    char out[8];
    EXPECT_EQ(tlConv_toNarrowN(out, 5, u"caf\u00e9"), TLLIB_ERROR);
    EXPECT_STREQ(out, "caf");
    EXPECT_EQ(tlConv_toNarrowN(out, 6, u"caf\u00e9"), TLLIB_SUCCESS);
    EXPECT_STREQ(out, "caf\xC3\xA9");
    EXPECT_EQ(tlConv_copyNarrowN(out, 5, "caf\xC3\xA9"), TLLIB_ERROR);
    EXPECT_STREQ(out, "caf");
    TChar wide[4];
    EXPECT_EQ(tlConv_fromNarrowN(wide, 4, "caf\xC3\xA9"), TLLIB_ERROR);
    EXPECT_EQ(std::u16string(wide), u"caf");
    EXPECT_EQ(tlConv_copyN(wide, 4, u"caf\u00e9"), TLLIB_ERROR);
    EXPECT_EQ(std::u16string(wide), u"caf");
}

TEST(tlConv, CutAtKeepsWholeCharacters)
{
    // u"a\U0001F600b" is the units 61, D83D, DE00, 62.
    struct Case
    {
        size_t units;
        std::u16string kept;
    };
    const Case cases[] = {
        {5, u"a\U0001F600b"},  // room to spare: the whole text
        {4, u"a\U0001F600b"},  // exactly the text
        {3, u"a\U0001F600"},
        {2, u"a"},  // the pair would be split: it goes whole
        {1, u"a"},
        {0, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlConv_cutAt(u"a\U0001F600b", c.units), c.kept) << c.units;
    EXPECT_EQ(tlConv_cutAt(u"", 3), u"");
}

TEST_F(tlConvLocale, CutNarrowAtKeepsWholeCharacters)
{
    use("en_US.UTF-8");
    // "a\xC3\xA9b" is "a", e-acute (two bytes), "b".
    struct Case
    {
        size_t bytes;
        std::string kept;
    };
    const Case cases[] = {
        {5, "a\xC3\xA9"
            "b"},  // room to spare: the whole text
        {4, "a\xC3\xA9"
            "b"},  // exactly the text
        {3, "a\xC3\xA9"},
        {2, "a"},  // e-acute would be split: it goes whole
        {1, "a"},
        {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlConv_cutNarrowAt("a\xC3\xA9"
                                     "b",
                                     c.bytes),
                  c.kept)
            << c.bytes;
    EXPECT_EQ(tlConv_cutNarrowAt("", 3), "");
}

TEST_F(tlConvLocale, CutNarrowAtIsByteForByteInTheCLocale)
{
    use("C");
    EXPECT_EQ(tlConv_cutNarrowAt("a\xC3\xA9"
                                 "b",
                                 2),
              "a\xC3");
}
