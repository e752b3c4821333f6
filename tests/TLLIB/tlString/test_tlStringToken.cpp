// Token readers and CSV / spreadsheet cell writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlmSystem.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"

namespace {

std::u16string W(const TChar* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

struct Read
{
    std::u16string token;
    int consumed;
};

// Reads every member of text with the plain reader until it returns 0.
std::vector<Read> readAllPlain(const TChar* text, const TChar* skip, const TChar* trim, const TChar* drop,
                               const TChar* term, const TChar* stop, int K = 0)
{
    std::vector<Read> reads;
    TChar out[256];
    const TChar* p = text;
    for (int guard = 0; guard < 50; ++guard) {
        int n = tlStringToken_getTTokenN(out, p, skip, trim, drop, term, stop, K);
        reads.push_back({out, n});
        if (n == 0)
            break;
        p += n;
    }
    return reads;
}

std::vector<Read> readAllCSV(const TChar* text, const TChar* skip, const TChar* trim, const TChar* term,
                             const TChar* stop = nullptr)
{
    std::vector<Read> reads;
    TChar out[256];
    const TChar* p = text;
    for (int guard = 0; guard < 50; ++guard) {
        int n = tlStringToken_getTTokenExtN(out, p, skip, trim, nullptr, term, stop, u"\"", 255);
        reads.push_back({out, n});
        if (n == 0)
            break;
        p += n;
    }
    return reads;
}

void expectReads(const std::vector<Read>& got, const std::vector<Read>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].token, want[i].token) << "read " << i;
        EXPECT_EQ(got[i].consumed, want[i].consumed) << "read " << i;
    }
}

}  // namespace

// ---- plain reader ----------------------------------------------------------

TEST(tlStringToken_plain, EmptyMemberBetweenTerminators)
{
    expectReads(readAllPlain(u"a,,b", nullptr, nullptr, nullptr, u",", nullptr),
                {{u"a", 2}, {u"", 1}, {u"b", 1}, {u"", 0}});
}

TEST(tlStringToken_plain, SkipTrimDropAndStopBefore)
{
    // Leading blanks skipped, trailing blanks trimmed, '-' dropped anywhere;
    // the line feed ends the token without being consumed.
    expectReads(readAllPlain(u"  a-b c  ,d\ne", u" ", u" ", u"-", u",", u"\n"), {{u"ab c", 10}, {u"d", 1}, {u"", 0}});
}

TEST(tlStringToken_plain, StopBeforeCharacterIsNotConsumed)
{
    TChar out[32];
    EXPECT_EQ(tlStringToken_getTToken(out, u"ab\ncd", nullptr, nullptr, nullptr, u",", u"\n"), 2);
    EXPECT_EQ(W(out), u"ab");
    // The caller passes the line feed over itself (here as a skip character).
    EXPECT_EQ(tlStringToken_getTToken(out, u"\ncd", u"\n", nullptr, nullptr, u",", u"\n"), 3);
    EXPECT_EQ(W(out), u"cd");
}

TEST(tlStringToken_plain, LimitSplitsALongToken)
{
    TChar out[32];
    EXPECT_EQ(tlStringToken_getTTokenN(out, u"abcde,f", nullptr, nullptr, nullptr, u",", nullptr, 3), 3);
    EXPECT_EQ(W(out), u"abc");
    EXPECT_EQ(tlStringToken_getTTokenN(out, u"de,f", nullptr, nullptr, nullptr, u",", nullptr, 3), 3);
    EXPECT_EQ(W(out), u"de");
}

TEST(tlStringToken_plain, NullInputAndNullOutput)
{
    TChar out[8] = u"keep";
    EXPECT_EQ(tlStringToken_getTToken(out, nullptr, nullptr, nullptr, nullptr, u",", nullptr), 0);
    EXPECT_EQ(W(out), u"keep");
    // Without an output the reader still tells how far the token goes.
    EXPECT_EQ(tlStringToken_getWToken(nullptr, u"abc,d", nullptr, nullptr, nullptr, u",", nullptr), 4);
}

TEST(tlStringToken_plain, LongInputBeyondTheStackCopy)
{
    std::u16string text(700, u'x');
    text += u",y";
    TChar* out = static_cast<TChar*>(dlmSystem_mdlMalloc(800 * sizeof(TChar)));
    EXPECT_EQ(tlStringToken_getWTokenN(out, text.c_str(), nullptr, nullptr, nullptr, u",", nullptr, 0), 701);
    EXPECT_EQ(W(out), std::u16string(700, u'x'));
    dlmSystem_mdlFree(out);
}

TEST(tlStringToken_plain, OutputMayBeTheInput)
{
    TChar buf[] = u"  key = value";
    EXPECT_EQ(tlStringToken_getTToken(buf, buf, u" ", u" ", nullptr, u"=", nullptr), 7);
    EXPECT_EQ(W(buf), u"key");
}

TEST(tlStringToken_plain, NarrowForm)
{
    char out[16];
    EXPECT_EQ(tlStringToken_getATokenN(out, " x ;y", " ", " ", nullptr, ";", nullptr, 0), 4);
    EXPECT_STREQ(out, "x");
    EXPECT_EQ(tlStringToken_getAToken(out, "y", " ", " ", nullptr, ";", nullptr), 1);
    EXPECT_STREQ(out, "y");
}

// ---- quote-aware reader ----------------------------------------------------

TEST(tlStringToken_csv, MembersOfARow)
{
    // Quoted comma, doubled quotes, an empty member and an empty quoted member.
    expectReads(readAllCSV(u"1,\"Main St, North\",\"5\"\" pipe\",,\"\",end", nullptr, nullptr, u","),
                {{u"1", 2}, {u"Main St, North", 17}, {u"5\" pipe", 11}, {u"", 1}, {u"", 3}, {u"end", 3}, {u"", 0}});
}

TEST(tlStringToken_csv, TokenCases)
{
    struct Case
    {
        const TChar* in;
        const TChar* skip;
        const TChar* trim;
        const TChar* term;
        const TChar* want;
        int consumed;
    };
    const Case cases[] = {
        // enclosing quotes removed, the comma inside kept
        {u"\"a,b\",c", nullptr, nullptr, u",", u"a,b", 6},
        // a doubled quote stands for one, unquoted
        {u"a\"\"b,c", nullptr, nullptr, u",", u"a\"b", 5},
        // the rest is one quoted member
        {u"\"x \"\"y\"\" z\"", nullptr, nullptr, u",", u"x \"y\" z", 11},
        // ... and one final separator
        {u"\"abc\",", nullptr, nullptr, u",", u"abc", 6},
        // blanks inside the quotes stay, blanks after the closing quote go
        {u" \"ab  \"  ,x", u" ", u" ", u",", u"ab  ", 10},
        // empty quoted member after two blanks: five characters consumed
        {u"  \"\",x", u" ", u" ", u",", u"", 5},
        // empty quoted member that ends the input
        {u"\"\"", nullptr, nullptr, u",", u"", 2},
        // a quoted value that starts with a quote, not the last member
        {u"\"\"\"x\"\"\",y", nullptr, nullptr, u",", u"\"x\"", 8},
        // the same as the last member
        {u"\"\"\"x\"\"\"", nullptr, nullptr, u",", u"\"x\"", 7},
        // a quote inside an unquoted member is an ordinary character
        {u"ab\"c,d", nullptr, nullptr, u",", u"ab\"c", 5},
        // trailing blanks after the last member are consumed with it
        {u"last  ", u" ", u" ", u",", u"last", 6},
        // only blanks: an empty member
        {u"   ", u" ", u" ", u",", u"", 3},
    };
    for (const Case& c : cases) {
        TChar out[64];
        int n = tlStringToken_getTTokenExtN(out, c.in, c.skip, c.trim, nullptr, c.term, nullptr, u"\"", 63);
        EXPECT_EQ(W(out), W(c.want)) << "input " << std::string(c.in, c.in + W(c.in).size());
        EXPECT_EQ(n, c.consumed) << "input " << std::string(c.in, c.in + W(c.in).size());
    }
}

TEST(tlStringToken_csv, QuotesOfTheWalk)
{
    // Members the shortcuts do not take: the walk opens and closes the
    // quotes, doubled quotes stand for one, and a member written ""text""
    // loses its enclosing pair. Terminator ",", stop "\n", trim " ".
    struct Case
    {
        const TChar* in;
        const TChar* want;
        int consumed;
    };
    const Case cases[] = {
        // doubled quotes around the text, not enclosed: the pair goes
        {u"\"\"ab\"\",c", u"ab", 7},
        // ... but not when another quote is inside
        {u"\"\"a\"b\"\",c", u"\"a\"b\"", 8},
        // two doubled quotes: one pair, which goes
        {u"\"\"\"\",x", u"", 5},
        // text after the closing quote joins the member
        {u"\"ab\"cd,e", u"abcd", 7},
        // blanks inside the quotes stay, those after the text go
        {u"\"a \"b  ,e", u"a b", 8},
        // an unclosed quote runs to the end
        {u"\"ab,c", u"ab,c", 5},
        // three quotes and nothing else: one quote
        {u"\"\"\"", u"\"", 3},
        // a quote that is not first is text, a doubled one still one quote
        {u"x\"a,b\"", u"x\"a", 4},
        {u"x\"\"a,b", u"x\"a", 5},
        // the rest is one quoted member and a final stop character: all consumed
        {u"\"x\"\n", u"x", 4},
        // an empty quoted member before the stop character: the two quotes only
        {u"\"\"\nz", u"", 2},
        // a quoted member followed by more text stops at the stop character
        {u"\"a\"b\nz", u"ab", 4},
    };
    for (const Case& c : cases) {
        TChar out[64];
        int n = tlStringToken_getCSV(out, c.in, nullptr, u" ", nullptr, u",", u"\n", u"\"", 0);
        EXPECT_EQ(W(out), W(c.want)) << "input " << std::string(c.in, c.in + W(c.in).size());
        EXPECT_EQ(n, c.consumed) << "input " << std::string(c.in, c.in + W(c.in).size());
    }
}

TEST(tlStringToken_csv, LongInputAndTheLimitInPlace)
{
    // Past the 800-unit stack copy the reader works on a heap copy.
    std::u16string text(1000, u'a');
    text += u",b";
    std::vector<TChar> out(1100);
    EXPECT_EQ(tlStringToken_getCSV(out.data(), text.c_str(), nullptr, nullptr, nullptr, u",", nullptr, u"\"", 0), 1001);
    EXPECT_EQ(W(out.data()), std::u16string(1000, u'a'));
    // In place with a limit: the member is cut, the reading is not.
    TChar buf[] = u"\"abcdef\",g";
    EXPECT_EQ(tlStringToken_getCSV(buf, buf, nullptr, nullptr, nullptr, u",", nullptr, u"\"", 2), 9);
    EXPECT_EQ(W(buf), u"ab");
}

TEST(tlStringToken_csv, StopBeforeAndDrop)
{
    TChar out[32];
    // A stop character ends the member and stays for the caller.
    EXPECT_EQ(tlStringToken_getTTokenExt(out, u"a,b\nc", nullptr, nullptr, nullptr, u",", u"\n", u"\""), 2);
    EXPECT_EQ(tlStringToken_getTTokenExt(out, u"b\nc", nullptr, nullptr, nullptr, u",", u"\n", u"\""), 1);
    EXPECT_EQ(W(out), u"b");
    // An empty quoted member before a stop character: the two quotes only.
    EXPECT_EQ(tlStringToken_getTTokenExt(out, u"\"\"\nc", nullptr, nullptr, nullptr, u",", u"\n", u"\""), 2);
    EXPECT_EQ(W(out), u"");
    // Drop characters go outside the quotes only.
    EXPECT_EQ(tlStringToken_getTTokenExt(out, u"\"a-b\"-c,d", nullptr, nullptr, u"-", u",", nullptr, u"\""), 8);
    EXPECT_EQ(W(out), u"a-bc");
}

TEST(tlStringToken_csv, LimitCutsOnlyTheOutput)
{
    TChar out[8];
    EXPECT_EQ(tlStringToken_getCSV(out, u"\"abcdef\",g", nullptr, nullptr, nullptr, u",", nullptr, u"\"", 3), 9);
    EXPECT_EQ(W(out), u"abc");
}

TEST(tlStringToken_csv, EmptyNullAndInPlace)
{
    TChar out[8] = u"old";
    EXPECT_EQ(tlStringToken_getCSV(out, u"", nullptr, nullptr, nullptr, u",", nullptr, u"\"", 7), 0);
    EXPECT_EQ(W(out), u"");
    EXPECT_EQ(tlStringToken_getCSV(out, nullptr, nullptr, nullptr, nullptr, u",", nullptr, u"\"", 7), 0);

    TChar buf[] = u"\"q,r\",s";
    EXPECT_EQ(tlStringToken_getCSV(buf, buf, nullptr, nullptr, nullptr, u",", nullptr, u"\"", 0), 6);
    EXPECT_EQ(W(buf), u"q,r");
}

TEST(tlStringToken_csv, WithoutQuoteCharacterQuotesAreText)
{
    TChar out[16];
    EXPECT_EQ(tlStringToken_getCSV(out, u"\"a,b\"", nullptr, nullptr, nullptr, u",", nullptr, nullptr, 0), 3);
    EXPECT_EQ(W(out), u"\"a");
}

TEST(tlStringToken_csv, NarrowForm)
{
    char out[32];
    EXPECT_EQ(tlStringToken_getATokenExtN(out, "\"x;\"\"y\"\"\";z", nullptr, nullptr, nullptr, ";", nullptr, "\"", 31),
              10);
    EXPECT_STREQ(out, "x;\"y\"");
    EXPECT_EQ(tlStringToken_getCSVA(out, "z", nullptr, nullptr, nullptr, ";", nullptr, "\"", 0), 1);
    EXPECT_STREQ(out, "z");
}

TEST(tlStringToken_csv, HeapForm)
{
    TChar* member = nullptr;
    EXPECT_EQ(
        tlStringToken_getCSVP(&member, u"\"long, member\",next", nullptr, nullptr, nullptr, u",", nullptr, u"\"", 0),
        15);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(W(member), u"long, member");
    dlmSystem_mdlFree(member);

    member = nullptr;
    EXPECT_EQ(tlStringToken_getCSVP(&member, u"", nullptr, nullptr, nullptr, u",", nullptr, u"\"", 0), 0);
    EXPECT_EQ(member, nullptr);
}

// ---- prefixes --------------------------------------------------------------

TEST(tlStringToken_prefix, CaseFlag)
{
    TChar out[32] = u"";
    EXPECT_EQ(tlStringToken_getAfterPrefixN(out, u"PD=road.dgn", u"pd=", false, 31), 0);
    EXPECT_EQ(W(out), u"road.dgn");
    EXPECT_EQ(tlStringToken_getAfterPrefixN(out, u"PD=road.dgn", u"pd=", true, 31), 0x8000);
    EXPECT_EQ(tlStringToken_getAfterPrefixN(out, u"pd=abcdef", u"pd=", true, 3), 0);
    EXPECT_EQ(W(out), u"abc");
    EXPECT_EQ(tlStringToken_getAfterPrefixN(nullptr, u"pd=x", u"pd=", true, 3), 0);
    EXPECT_EQ(tlStringToken_getAfterPrefixN(out, u"x", u"pd=", false, 31), 0x8000);
    EXPECT_EQ(tlStringToken_getAfterPrefixN(out, nullptr, u"pd=", false, 31), 0x8000);
}

// ---- cell writers ----------------------------------------------------------

TEST(tlStringToken_formatCSV, Cells)
{
    struct Case
    {
        const TChar* value;
        const TChar* second;
        bool force;
        int N;
        const TChar* want;
    };
    const Case cases[] = {
        {u"a,b", nullptr, false, 255, u"\"a,b\""},
        {u"5\" pipe", nullptr, false, 255, u"5\"\" pipe"},    // escaped, not enclosed
        {u"5\" x,y", nullptr, false, 255, u"\"5\"\" x,y\""},  // both
        {u"plain", nullptr, false, 255, u"plain"},
        {u"plain", nullptr, true, 255, u"\"plain\""},
        {u"a;b", u";", false, 255, u"\"a;b\""},       // second trigger
        {u"abcdef,", nullptr, false, 5, u"\"abc\""},  // enclosed within N
        {u"abcdef", nullptr, false, 4, u"abcd"},
        {u"ab\"cd,", nullptr, false, 5, u"\"ab\""},  // a doubled quote is not split
    };
    for (const Case& c : cases) {
        TChar out[64];
        EXPECT_EQ(tlStringToken_formatCSV(out, c.value, u",", c.second, nullptr, c.force, c.N), 0);
        EXPECT_EQ(W(out), W(c.want));
    }
}

TEST(tlStringToken_formatCSV, OtherQuoteInPlaceAndNull)
{
    TChar buf[32] = u"it's,x";
    EXPECT_EQ(tlStringToken_formatCSV(buf, buf, u",", nullptr, u"'", false, 31), 0);
    EXPECT_EQ(W(buf), u"'it''s,x'");

    TChar out[8] = u"keep";
    EXPECT_EQ(tlStringToken_formatCSV(out, nullptr, u",", nullptr, nullptr, false, 7), 0);
    EXPECT_EQ(W(out), u"keep");
}

TEST(tlStringToken_formatCSV, WrittenCellsReadBack)
{
    const TChar* values[] = {u"a,b", u"5\" pipe", u"\"x\"", u"  blank  ", u""};
    for (const TChar* v : values) {
        TChar cell[64], row[80], back[64];
        tlStringToken_formatCSV(cell, v, u",", nullptr, nullptr, true, 63);
        std::u16string line = std::u16string(cell) + u",next";
        std::copy(line.begin(), line.end(), row);
        row[line.size()] = 0;
        int n = tlStringToken_getTTokenExtN(back, row, u" ", u" ", nullptr, u",", nullptr, u"\"", 63);
        EXPECT_EQ(W(back), W(v));
        EXPECT_EQ(n, static_cast<int>(W(cell).size()) + 1);
    }
}

TEST(tlStringToken_formatCSV, HeapGrownRow)
{
    TChar* row = nullptr;
    EXPECT_EQ(tlStringToken_formatCSVExt(&row, u"a,b", u",", nullptr, u"\"", false), 0);
    tlStringDynamic_add(&row, u",");
    EXPECT_EQ(tlStringToken_formatCSVExt(&row, u"say \"hi\"", u",", nullptr, u"\"", false), 0);
    tlStringDynamic_add(&row, u",");
    // Without a quote text the value goes in unchanged.
    EXPECT_EQ(tlStringToken_formatCSVExt(&row, u"c,d", u",", nullptr, nullptr, false), 0);
    tlStringDynamic_add(&row, u",");
    EXPECT_EQ(tlStringToken_formatCSVExtV(&row, u",", nullptr, u"\"", false, u"%d;%s", 42, u"x,y"), 0);
    // An empty formatted value appends nothing.
    EXPECT_EQ(tlStringToken_formatCSVExtV(&row, u",", nullptr, u"\"", true, u"%s", u""), 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(W(row), u"\"a,b\",say \"\"hi\"\",c,d,\"42;x,y\"");
    tlStringDynamic_free(&row);
}

TEST(tlStringToken_formatCSV, HeapGrownLongFormattedValue)
{
    std::u16string longValue(1500, u'z');
    TChar* row = nullptr;
    EXPECT_EQ(tlStringToken_formatCSVExtV(&row, u",", nullptr, u"\"", true, u"%s,", longValue.c_str()), 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(W(row), u"\"" + longValue + u",\"");
    tlStringDynamic_free(&row);
}

TEST(tlStringToken_formatForXLS, Cells)
{
    TChar out[64];
    // No quote and no trigger: unchanged.
    EXPECT_EQ(tlStringToken_formatForXLS(out, u"plain", u"\"", u",", false, 63), 0);
    EXPECT_EQ(W(out), u"plain");
    // The cell's own quote becomes the other kind.
    EXPECT_EQ(tlStringToken_formatForXLS(out, u"5\" pipe", u"\"", u",", false, 63), 0);
    EXPECT_EQ(W(out), u"\"5' pipe\"");
    EXPECT_EQ(tlStringToken_formatForXLS(out, u"it's", u"'", u",", false, 63), 0);
    EXPECT_EQ(W(out), u"'it\"s'");
    // The trigger encloses.
    EXPECT_EQ(tlStringToken_formatForXLS(out, u"a,b", u"\"", u",", false, 63), 0);
    EXPECT_EQ(W(out), u"\"a,b\"");
    // Forced: enclosed without the swap.
    EXPECT_EQ(tlStringToken_formatForXLS(out, u"5\"", u"\"", u",", true, 63), 0);
    EXPECT_EQ(W(out), u"\"5\"\"");
    // The value is cut to N - 2 * (quote length) - 2.
    EXPECT_EQ(tlStringToken_formatForXLS(out, u"abcdefgh", u"\"", u",", true, 8), 0);
    EXPECT_EQ(W(out), u"\"abcd\"");
    EXPECT_EQ(tlStringToken_formatForXLS(out, u"abcdefgh", u"\"", u",", false, 5), 0);
    EXPECT_EQ(W(out), u"abcde");
}

TEST(tlStringToken_formatForXLS, QuotesThatDoNotFitTheLimitAreNotWritten)
{
    // The output holds N + 1 units: an enclosed cell never writes past them.
    struct Case
    {
        const char16_t* quote;
        int n;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"\"", 0, u""},      {u"\"", 1, u""}, {u"\"", 2, u"\"\""}, {u"\"", 3, u"\"\""},
        {u"\"", 5, u"\"a\""}, {u"''", 3, u""}, {u"''", 4, u"''''"},
    };
    for (const Case& c : cases) {
        std::vector<TChar> out(static_cast<size_t>(c.n) + 2, u'#');
        EXPECT_EQ(tlStringToken_formatForXLS(out.data(), u"a,b", c.quote, u",", true, c.n), 0);
        EXPECT_EQ(W(out.data()), c.expected) << c.n;
        EXPECT_EQ(out[static_cast<size_t>(c.n) + 1], u'#') << c.n;
    }
}
