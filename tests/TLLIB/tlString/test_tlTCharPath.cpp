// Text as a file-system path and back: a broken character becomes U+FFFD
// instead of throwing, a file name that is not UTF-8 reads back the same way,
// and texts are cut only between characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testSupport.h"
#include "tlTCharPath.h"

TEST(tlTCharPath, TextBecomesTheUtf8PathWithBrokenCharactersReplaced)
{
    struct Case
    {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"plans/Site 1.dgn", "plans/Site 1.dgn"},
        {u"caf\u00E9/\U0001F600.dgn", "caf\xC3\xA9/\xF0\x9F\x98\x80.dgn"},  // 2- and 4-byte characters
        {u"a\xD83D", "a\xEF\xBF\xBD"},                                      // high half at the end
        {u"\xD83D"
         u"b",
         "\xEF\xBF\xBD"
         "b"},  // high half before a letter
        {u"a\xDE00"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                          // low half alone
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // halves in the wrong order
        {u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(tlTCharPath_fromText(c.text).native(), c.bytes);
        EXPECT_EQ(tlTCharPath_fromText(c.text.c_str()).native(), c.bytes);
    }
    EXPECT_TRUE(tlTCharPath_fromText(static_cast<const TChar*>(nullptr)).empty());
}

TEST(tlTCharPath, PathsReadBackAsTextWithBytesThatAreNotUtf8Replaced)
{
    struct Case
    {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"caf\xC3\xA9/\xF0\x9F\x98\x80.dgn", u"caf\u00E9/\U0001F600.dgn"},
        {"caf\xE9.dgn", u"caf\uFFFD.dgn"},  // a Latin-1 name
        {"a\xF0\x9F", u"a\uFFFD\uFFFD"},    // a sequence cut short
        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlTCharPath_toText(std::filesystem::path(c.bytes)), c.text) << c.bytes;
}

// A folder holding a file whose name is not UTF-8 is listed without an
// exception.
TEST(tlTCharPath, AListedNameThatIsNotUtf8CanBeUsedAsText)
{
    testSupport::TempDir temp;
    std::ofstream(temp.path() / "caf\xE9.dgn") << "x";
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        EXPECT_EQ(tlTCharPath_toText(entry.path().filename()), u"caf\uFFFD.dgn");
}

TEST(tlTCharPath, TextsAreCutOnlyBetweenCharacters)
{
    struct Case
    {
        std::u16string text;
        size_t limit, length;
    };
    const Case cases[] = {
        {u"abc", 5, 3},
        {u"abc", 3, 3},
        {u"abcd", 3, 3},
        {u"ab\U0001F600", 3, 2},  // the cut would leave the high half
        {u"ab\U0001F600", 4, 4},
        {u"abc\U0001F600", 3, 3},  // the cut falls before the pair
        {u"a\xD83D"
         "b",
         2, 2},  // a lone high half is no pair: cut after it
        {u"\U0001F600", 1, 0},
        {u"\U0001F600", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlTCharPath_wholeLength(c.text, c.limit), c.length) << c.limit;
}
