// Perl-compatible regular expressions of the utility library.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "kvRegex.h"

namespace {

TEST(kvRegex_create, UnclosedParenthesisGivesPcreMessage)
{
    char error[256];
    memset(error, 'x', sizeof error);
    EXPECT_EQ(nullptr, kvRegex_create("(ROAD", 0, 0, error));
    EXPECT_STREQ("missing )", error);
    EXPECT_EQ(nullptr, kvRegex_create("(ROAD", 0, 0, nullptr));  // no buffer: nothing written
    EXPECT_EQ(nullptr, kvRegex_create(nullptr, 0, 0, error));
}

TEST(kvRegex_matchString, AnchorsCaseAndOptions)
{
    struct
    {
        const char* pattern;
        int caseless;
        int options;
        const char* subject;
        int expected;
    } cases[] = {
        {"^ROAD", 0, 0, "ROADWAY", 1}, {"^ROAD", 0, 0, "BROAD", 0},
        {"OAD", 0, 0, "BROADWAY", 1},  {"road", 1, 0, "BROADWAY", 1},
        {"road", 0, 0, "BROADWAY", 0}, {"OAD", 0, PCRE_ANCHORED, "BROAD", 0},  // option bits pass through
        {"^.$", 0, 0, "\xc3\xa9", 1},                                          // UTF-8 mode: one character
        {".", 0, 0, "\xff", 0},                                                // not UTF-8: never matches
        {"^$", 0, 0, "", 1},
    };
    for (const auto& c : cases) {
        pcre* regex = kvRegex_create(c.pattern, c.caseless, c.options, nullptr);
        ASSERT_NE(nullptr, regex) << c.pattern;
        EXPECT_EQ(c.expected, kvRegex_matchString(regex, c.subject)) << c.pattern << " / " << c.subject;
        kvRegex_destroy(regex);
    }
    pcre* regex = kvRegex_create("A", 0, 0, nullptr);
    EXPECT_EQ(0, kvRegex_matchString(regex, nullptr));
    EXPECT_EQ(0, kvRegex_matchString(nullptr, "A"));
    EXPECT_EQ(0, kvRegex_matchStringW(regex, nullptr));
    EXPECT_EQ(0, kvRegex_matchStringW(nullptr, u"A"));
    kvRegex_destroy(regex);
    kvRegex_destroy(nullptr);
}

TEST(kvRegex_matchStringW, ConvertsInTheLocale)
{
    ASSERT_NE(nullptr, setlocale(LC_ALL, "en_US.UTF-8"));
    pcre* exact = kvRegex_create("^caf\xc3\xa9$", 0, 0, nullptr);
    pcre* empty = kvRegex_create("^$", 0, 0, nullptr);
    ASSERT_NE(nullptr, exact);
    EXPECT_EQ(1, kvRegex_matchStringW(exact, u"caf\u00e9"));
    EXPECT_EQ(0, kvRegex_matchStringW(empty, u"caf\u00e9"));
    EXPECT_EQ(1, kvRegex_matchStringW(empty, u""));

    // In the "C" locale U+00E9 is the byte E9, which is no UTF-8 and matches
    // nothing; U+20AC cannot be converted and the text counts as empty.
    setlocale(LC_ALL, "C");
    EXPECT_EQ(0, kvRegex_matchStringW(exact, u"caf\u00e9"));
    EXPECT_EQ(0, kvRegex_matchStringW(empty, u"caf\u00e9"));
    EXPECT_EQ(1, kvRegex_matchStringW(empty, u"caf\u20ac"));
    kvRegex_destroy(exact);
    kvRegex_destroy(empty);
}

}  // namespace
