// Wide-text helpers: duplicate, case, compares, bounded copy, the character
// finder, the older sized append and the plain token reader.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "kvWChar.h"
#include "tlWChar.h"

namespace {

struct tlWCharUtf8 : ::testing::Test
{
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

struct Token
{
    std::u16string text;
    int consumed;
    bool operator==(const Token& o) const { return text == o.text && consumed == o.consumed; }
};

void PrintTo(const Token& t, std::ostream* os)
{
    *os << "{" << ::testing::PrintToString(t.text) << ", " << t.consumed << "}";
}

// Reads every token of input as a caller does: add the count consumed, read
// again until a read consumes nothing.
std::vector<Token> readAll(const WChar* input, const WChar* skip, const WChar* trim, const WChar* drop,
                           const WChar* terms, const WChar* stop, int limit = 0)
{
    std::vector<Token> out;
    WChar token[64];
    const WChar* p = input;
    for (int guard = 0; guard < 20; ++guard) {
        int n = tlWChar_getToken(token, p, skip, trim, drop, terms, stop, limit);
        if (n == 0)
            break;
        out.push_back({token, n});
        p += n;
    }
    return out;
}

}  // namespace

TEST_F(tlWCharUtf8, DuplicateAndCase)
{
    WChar* copy = tlWChar_dup(u"Äpfel Öl");
    ASSERT_NE(copy, nullptr);
    tlWChar_lwr(copy);
    EXPECT_EQ(std::u16string(copy), u"äpfel öl");
    tlWChar_upr(copy);
    EXPECT_EQ(std::u16string(copy), u"ÄPFEL ÖL");
    dlmSystem_mdlFree(copy);
    EXPECT_EQ(tlWChar_dup(nullptr), nullptr);
    EXPECT_EQ(tlWChar_lwr(nullptr), nullptr);
    EXPECT_EQ(tlWChar_towlower(u'É'), u'é');
    EXPECT_EQ(kvWChar_towlower(u'Q'), u'q');
    EXPECT_EQ(kvWChar_towlower(0x0130), 0x0069);  // İ lowers to i

    EXPECT_EQ(tlWChar_cmpi(u"Ärger", u"äRGER"), 0);
    EXPECT_LT(tlWChar_cmpi(u"abc", u"ABD"), 0);
    EXPECT_GT(tlWChar_cmpi(u"abcd", u"ABC"), 0);
    EXPECT_EQ(tlWChar_cmpi(nullptr, u"x"), 0);
    EXPECT_EQ(tlWChar_ncmpi(u"PlanA", u"planB", 4), 0);
    EXPECT_NE(tlWChar_ncmpi(u"PlanA", u"planB", 5), 0);
}

TEST(tlWChar, NcpyEmptiesTheOutputFirst)
{
    WChar out[8] = u"old";
    EXPECT_EQ(tlWChar_ncpy(out, nullptr, 5), 0);
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_EQ(tlWChar_ncpy(out, u"abcdef", 4), 4);
    EXPECT_EQ(std::u16string(out), u"abcd");
    EXPECT_EQ(tlWChar_ncpy(nullptr, u"abc", 4), 0);
}

TEST(tlWChar, FindCharsTakesTheSetInOrder)
{
    const WChar* text = u"a.b-c";
    // "-" is listed first, so its position wins although "." comes earlier.
    EXPECT_EQ(tlWChar_findChars(text, u"-.", true), text + 3);
    EXPECT_EQ(tlWChar_findChars(text, u"x.", true), text + 1);
    EXPECT_EQ(tlWChar_findChars(text, u"xy", true), nullptr);
    // Without case: the position in the text that was passed.
    const WChar* mixed = u"Plan.DGN";
    EXPECT_EQ(tlWChar_findChars(mixed, u"g", false), mixed + 6);
    EXPECT_EQ(tlWChar_findChars(mixed, u"g", true), nullptr);
    EXPECT_EQ(tlWChar_findChars(nullptr, u"g", true), nullptr);
    EXPECT_EQ(tlWChar_findChars(mixed, nullptr, true), nullptr);
}

TEST(tlWChar, CatSizedVKeepsTheCapacity)
{
    WChar buf[16] = u"abc";
    EXPECT_EQ(tlWChar_catSizedV(buf, 16, 32, u"-%d", 42), 3);
    EXPECT_EQ(std::u16string(buf), u"abc-42");
    // Appends at most C - L - 1 units; the formatter's length is returned.
    EXPECT_EQ(tlWChar_catSizedV(buf, 9, 32, u"%s", u"XYZW"), 4);
    EXPECT_EQ(std::u16string(buf), u"abc-42XY");
    // A text longer than the working size M is cut to M - 1: -1.
    WChar cut[16] = u"";
    EXPECT_EQ(tlWChar_catSizedV(cut, 16, 4, u"%s", u"123456"), -1);
    EXPECT_EQ(std::u16string(cut), u"123");
    // Nothing fits when the text already fills C - 1 units.
    WChar full[16] = u"123456789";
    EXPECT_EQ(tlWChar_catSizedV(full, 10, 8, u"ab"), 2);
    EXPECT_EQ(std::u16string(full), u"123456789");
    // A text longer than C is cut at C.
    WChar over[16] = u"abcdefghij";
    EXPECT_EQ(tlWChar_catSizedV(over, 5, 8, u"x"), 0);
    EXPECT_EQ(std::u16string(over), u"abcde");
    // A heap working buffer for M above 256.
    WChar large[600] = u"";
    std::u16string text(400, u'q');
    EXPECT_EQ(tlWChar_catSizedV(large, 600, 512, u"%s", text.c_str()), 400);
    EXPECT_EQ(std::u16string(large), text);
    EXPECT_EQ(tlWChar_catSizedV(nullptr, 5, 5, u"x"), 0x8000);
    EXPECT_EQ(tlWChar_catSizedV(buf, 0, 5, u"x"), 0x8000);
    EXPECT_EQ(tlWChar_catSizedV(buf, 5, 0, u"x"), 0x8000);
    EXPECT_EQ(tlWChar_catSizedV(buf, 5, 5, nullptr), 0x8000);
}

TEST(tlWChar, GetTokenReadsMembers)
{
    // Two terminators in a row give an empty member.
    EXPECT_EQ(readAll(u"a,,b", nullptr, nullptr, nullptr, u",", nullptr),
              (std::vector<Token>{{u"a", 2}, {u"", 1}, {u"b", 1}}));
    // Skip, trim and drop sets; a stop-before character ends the token and is
    // not consumed, so the reading stops in front of it.
    EXPECT_EQ(readAll(u"  one  ; t-w-o;x)", u" ", u" ", u"-", u";", u")"),
              (std::vector<Token>{{u"one", 8}, {u"two", 7}, {u"x", 1}}));
    WChar token[16];
    EXPECT_EQ(tlWChar_getToken(token, u"  one  ; t-w-o", u" ", u" ", u"-", u";", nullptr, 0), 8);
    EXPECT_EQ(std::u16string(token), u"one");
    EXPECT_EQ(tlWChar_getToken(token, u" t-w-o;x", u" ", u" ", u"-", u";", nullptr, 0), 7);
    EXPECT_EQ(std::u16string(token), u"two");
    EXPECT_EQ(tlWChar_getToken(token, u"x)y", nullptr, nullptr, nullptr, u";", u")", 0), 1);
    EXPECT_EQ(std::u16string(token), u"x");
    // The limit K: the reader sees only the first K units, so a longer token
    // is split.
    EXPECT_EQ(readAll(u"abcdef,g", nullptr, nullptr, nullptr, u",", nullptr, 4),
              (std::vector<Token>{{u"abcd", 4}, {u"ef", 3}, {u"g", 1}}));
    // A null output still counts; a null input reads nothing.
    EXPECT_EQ(tlWChar_getToken(nullptr, u"ab,c", nullptr, nullptr, nullptr, u",", nullptr, 0), 3);
    EXPECT_EQ(tlWChar_getToken(token, nullptr, nullptr, nullptr, nullptr, u",", nullptr, 0), 0);
    EXPECT_EQ(tlWChar_getToken(token, u"", nullptr, nullptr, nullptr, u",", nullptr, 0), 0);
    EXPECT_EQ(std::u16string(token), u"");
}
