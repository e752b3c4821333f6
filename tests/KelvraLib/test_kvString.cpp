// String functions of the utility library.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "kvString.h"
#include "kvStringCat.h"

namespace {

TEST(kvString_getToken, ListMembersWithBlanksAndEmptyMembers)
{
    const char* list = "  red , green,,blue  ";
    char token[64];
    const char* p = list;
    std::string seen;
    int members = 0;
    // The result is the number of source characters used, separator included, and moves p to the
    // next member: "  red ," uses 7. Without the separator in the count, the next call would start
    // on the comma and see an extra empty member. 0 ends the loop.
    while (int used = kvString_getTokenA(token, p, " ", " ", nullptr, ",", nullptr)) {
        seen += "[" + std::string(token) + "]";
        p += used;
        ++members;
    }
    EXPECT_EQ("[red][green][][blue]", seen);
    EXPECT_EQ(4, members);
    // The empty member consumes just its separator.
    EXPECT_EQ(1, kvString_getTokenA(token, ",blue", " ", " ", nullptr, ",", nullptr));
    EXPECT_STREQ("", token);
    // Nothing left and a null source give 0; a null source leaves the output alone.
    EXPECT_EQ(0, kvString_getTokenA(token, "", " ", " ", nullptr, ",", nullptr));
    strcpy(token, "keep");
    EXPECT_EQ(0, kvString_getTokenA(token, nullptr, " ", " ", nullptr, ",", nullptr));
    EXPECT_STREQ("keep", token);
}

TEST(kvString_getToken, QuotesStopsDropsAndLimit)
{
    char token[64];
    // A quoted comma belongs to the member; the quotes are not in the token.
    EXPECT_EQ(13, kvString_getTokenExtA(token, "\"Smith, J\" x,next", " ", " ", nullptr, ",", nullptr, "\""));
    EXPECT_STREQ("Smith, J x", token);
    // A stop character ends the token and is not consumed.
    EXPECT_EQ(3, kvString_getTokenA(token, "abc;def", nullptr, nullptr, nullptr, ",", ";"));
    EXPECT_STREQ("abc", token);
    // With no stop set passed, the semicolon is an ordinary character and belongs to the token.
    EXPECT_EQ(4, kvString_getTokenA(token, ";def", nullptr, nullptr, nullptr, ",", nullptr));
    // Dropped characters are consumed but not written; only outside quotes.
    EXPECT_EQ(10, kvString_getTokenExtA(token, "1-2-\"3-4\"5", nullptr, nullptr, "-", ",", nullptr, "\""));
    EXPECT_STREQ("123-45", token);
    // The limit bounds the source.
    EXPECT_EQ(3, kvString_getTokenSizedA(token, "abcdef", nullptr, nullptr, nullptr, ",", nullptr, 3));
    EXPECT_STREQ("abc", token);
    // Count only.
    EXPECT_EQ(4, kvString_getTokenA(nullptr, "abc,def", nullptr, nullptr, nullptr, ",", nullptr));
    // Wide forms.
    WChar wtoken[32];
    // Leading blank, quoted text of 5 with its quotes, trailing blank and comma: 1 + 5 + 1 + 1 =
    // 8.
    EXPECT_EQ(8, kvString_getTokenExtW(wtoken, u" \"a,b\" ,c", u" ", u" ", nullptr, u",", nullptr, u"\""));
    EXPECT_EQ(std::u16string(u"a,b"), std::u16string(wtoken));
    EXPECT_EQ(2, kvString_getTokenSizedW(wtoken, u"xyz", nullptr, nullptr, nullptr, nullptr, nullptr, 2));
    EXPECT_EQ(std::u16string(u"xy"), std::u16string(wtoken));
}

TEST(kvString_copy, BoundedCopiesAndNarrowCopies)
{
    char out[16];
    memset(out, 'x', sizeof out);
    // The count leaves out the terminator, which is written as well, so the output needs room for
    // one character more than the limit. The x filling would show a missing terminator.
    EXPECT_EQ(3, kvString_copyNA(out, "abcdef", 3));
    EXPECT_STREQ("abc", out);
    EXPECT_EQ(2, kvString_copyNA(out, "ab", 10));
    EXPECT_STREQ("ab", out);
    // With a limit of 0 not even a terminator is written; the output must already hold a valid
    // text if it is read afterwards.
    EXPECT_EQ(0, kvString_copyNA(out, "ab", 0));
    EXPECT_STREQ("ab", out);  // nothing written
    EXPECT_EQ(0, kvString_copyNA(nullptr, "ab", 2));
    WChar w[8];
    EXPECT_EQ(2, kvString_copyNW(w, u"\u00e9t\u00e9", 2));
    EXPECT_EQ(std::u16string(u"\u00e9t"), std::u16string(w));

    // The narrow text is made in the process locale, so a UTF-8 one is needed for the bytes
    // expected below.
    ASSERT_NE(nullptr, setlocale(LC_ALL, "en_US.UTF-8"));
    char* copy = kvString_allocNarrowFromWide(u"caf\u00e9 \u6f22");
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("caf\xc3\xa9 \xe6\xbc\xa2", copy);
    // The copy belongs to the caller, who hands it back through this function.
    kvString_freeAllocated(copy);
    EXPECT_EQ(nullptr, kvString_allocNarrowFromWide(nullptr));
    char narrow[32];
    // Four wide characters become 5 bytes, as U+00E9 takes two in UTF-8. The result counts bytes,
    // so a buffer sized by the wide length could be too small.
    EXPECT_EQ(5, kvString_copyNarrowFromWide(narrow, u"caf\u00e9"));
    EXPECT_STREQ("caf\xc3\xa9", narrow);
    EXPECT_EQ(0, kvString_copyNarrowFromWide(narrow, nullptr));
    setlocale(LC_ALL, "C");
}

TEST(kvString_compare, CaseInsensitiveComparesAndTheirEdges)
{
    EXPECT_EQ(0, kvString_cmpNoCaseA("Road", "rOAD"));
    EXPECT_NE(0, kvString_cmpNoCaseA("Road", "Roads"));
    // Two empty texts give -1 although they are equal, while two null texts give 0. Callers that
    // can meet either have to check for it before the compare.
    EXPECT_EQ(-1, kvString_cmpNoCaseA("", ""));
    EXPECT_EQ(0, kvString_cmpNoCaseA(nullptr, nullptr));
    // Null counts as equal even to a text with content. The bounded form below differs: it gives
    // -1 for null.
    EXPECT_EQ(0, kvString_cmpNoCaseA("a", nullptr));
    EXPECT_EQ(0, kvString_cmpNoCaseNA("ROADWAY", "roadside", 4));
    EXPECT_EQ(-1, kvString_cmpNoCaseNA("a", "a", 0));
    EXPECT_EQ(-1, kvString_cmpNoCaseNA(nullptr, "a", 3));
    EXPECT_EQ(0, kvString_cmpNoCaseW(u"Stra\u00dfe", u"STRA\u00dfE"));
    EXPECT_EQ(0, kvString_cmpNoCaseNW(u"abcX", u"ABCy", 3));

    EXPECT_EQ(0, kvString_cmpPrefixNoCaseA("C:\\Standards\\x", "c:\\standards"));
    // The second argument is the prefix; a text shorter than it is no match, even when it agrees
    // as far as it goes.
    EXPECT_NE(0, kvString_cmpPrefixNoCaseA("C:", "c:\\standards"));
    // An empty prefix is refused with -1 and does not match everything.
    EXPECT_EQ(-1, kvString_cmpPrefixNoCaseA("abc", ""));
    EXPECT_EQ(-1, kvString_cmpPrefixNoCaseA(nullptr, "a"));

    EXPECT_EQ(0, kvString_cmpSuffixNoCase("drawing.DGN", ".dgn"));
    EXPECT_NE(0, kvString_cmpSuffixNoCase("drawing.dwg", ".dgn"));
    EXPECT_EQ(-1, kvString_cmpSuffixNoCase(nullptr, ".dgn"));
    EXPECT_EQ(-1, kvString_cmpSuffixNoCase("x", ""));
    // The last 3 characters of each text are compared: "XYZ" and "xyz".
    EXPECT_EQ(0, kvString_cmpSuffixNoCaseNA("abcXYZ", "qqxyz", 3));
    EXPECT_NE(0, kvString_cmpSuffixNoCaseNA("yz", "xyz", 3));  // the shorter text whole
    EXPECT_EQ(0, kvString_cmpSuffixNoCaseNW(u"file.CEL", u"lib.cel", 4));
}

TEST(kvString_search, FindsWithinTheFirstNCharacters)
{
    const char* text = "Feature ROAD_Edge";
    EXPECT_EQ(text + 8, kvString_strNoCaseA(text, "road"));
    // The match covers indexes 8 to 11, so the limit has to be at least 12; the next line uses
    // exactly that.
    EXPECT_EQ(nullptr, kvString_strNoCaseNA(text, "road", 10));  // not wholly within 10
    EXPECT_EQ(text + 8, kvString_strNoCaseNA(text, "road", 12));
    EXPECT_EQ(nullptr, kvString_strNoCaseNA(text, "road", 0));
    EXPECT_EQ(nullptr, kvString_strNoCaseA(text, nullptr));
    const WChar* wtext = u"abcDEF";
    EXPECT_EQ(wtext + 3, kvString_strNoCaseW(wtext, u"def"));
    // "DEF" ends at index 5 and would need a limit of 6.
    EXPECT_EQ(nullptr, kvString_strNoCaseNW(wtext, u"def", 5));

    // The second argument is a set of characters, not a text to find: the blank at index 7 comes
    // before the underscore at 12.
    EXPECT_EQ(text + 7, kvString_findSubString(text, " _"));
    EXPECT_EQ(nullptr, kvString_findSubString(text, "#"));
    EXPECT_EQ(3, kvString_countCharsA("a,b;c,", ",;"));
    EXPECT_EQ(0, kvString_countCharsA(nullptr, ","));
    EXPECT_EQ(2, kvString_countCharsW(u"a\\b\\", u"\\"));
}

TEST(kvString_classes, AllOrAnyCharacter)
{
    // With all set to 1 each character has to pass, with 0 a single one is enough; empty and null
    // texts give 0. The bytes C3 A9 pass as printable while a lone FF does not, and the same two
    // bytes are not taken for a letter.
    struct
    {
        int (*test)(const char*, int);
        const char* text;
        int all, expected;
    } cases[] = {
        {kvString_isAlpha, "Road", 1, 1},
        {kvString_isAlpha, "Road1", 1, 0},
        {kvString_isAlpha, "12a", 0, 1},
        {kvString_isAlpha, "123", 0, 0},
        {kvString_isAlpha, "caf\xc3\xa9", 1, 0},
        {kvString_isAlphaNumeric, "A12", 1, 1},
        {kvString_isAlphaNumeric, "A-1", 1, 0},
        {kvString_isPrintable, "ok ~", 1, 1},
        {kvString_isPrintable, "tab\there", 1, 0},
        {kvString_isPrintable, "\x7f", 0, 0},
        {kvString_isPrintable, "\xff", 0, 0},
        {kvString_isPrintable, "\xc3\xa9", 1, 1},
        {kvString_isAlpha, "", 0, 0},
        {kvString_isAlpha, nullptr, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.test(c.text, c.all)) << (c.text ? c.text : "(null)");

    // The three switches mean, in order: each character has to qualify, a decimal point is
    // allowed, a leading minus is allowed.
    EXPECT_EQ(1, kvString_isNumericExtA("-12.5", 1, 1, 1));
    // A minus counts only at the start.
    EXPECT_EQ(0, kvString_isNumericExtA("1-2", 1, 1, 1));
    EXPECT_EQ(0, kvString_isNumericExtA("-12", 1, 1, 0));
    EXPECT_EQ(0, kvString_isNumericExtA("1.5", 1, 0, 1));
    // Characters are tested one by one and no number is parsed, so repeated points pass. A result
    // of 1 does not promise a number that can be converted.
    EXPECT_EQ(1, kvString_isNumericExtA("1..5.", 1, 1, 0));
    // With the first switch at 0 a single digit is enough.
    EXPECT_EQ(1, kvString_isNumericExtA("abc7", 0, 0, 0));
    EXPECT_EQ(1, kvString_isNumericExtW(u"-0.25", 1, 1, 1));
    EXPECT_EQ(0, kvString_isNumericExtW(u"", 0, 1, 1));
}

TEST(kvString_replace, ReplacesEveryOccurrenceWithinTheLimit)
{
    char out[64];
    // The last argument asks for a match with case. 63 leaves one of the 64 bytes for the
    // terminator.
    EXPECT_EQ(0, kvString_replace(out, "a-b-c", "-", "+=", 63, 1));
    EXPECT_STREQ("a+=b+=c", out);
    EXPECT_EQ(0, kvString_replace(out, "Road road ROAD", "road", "Street", 63, 0));
    EXPECT_STREQ("Street Street Street", out);
    EXPECT_EQ(0, kvString_replace(out, "Road road", "road", "X", 63, 1));
    EXPECT_STREQ("Road X", out);
    // A replacement that would reach the limit stops the replacing.
    EXPECT_EQ(0, kvString_replace(out, "a.b.c", ".", "::", 7, 1));
    EXPECT_STREQ("a::b.c", out);
    // The first step failing is the result; the output holds the input cut to N.
    EXPECT_EQ(0x8000, kvString_replace(out, "abcdef", "x", "y", 4, 1));
    EXPECT_STREQ("abcd", out);
    // Replacements that could loop are refused at once.
    strcpy(out, "untouched");
    EXPECT_EQ(0x8000, kvString_replace(out, "road", "o", "oo", 63, 1));
    EXPECT_STREQ("untouched", out);
    // Without case, "O" contains the search text "o" again, so even a mere change of case is
    // refused.
    EXPECT_EQ(0x8000, kvString_replace(out, "road", "o", "O", 63, 0));
    EXPECT_EQ(0x8000, kvString_replace(out, "road", "", "x", 63, 1));
    EXPECT_EQ(0x8000, kvString_replace(out, nullptr, "o", "x", 63, 1));
}

TEST(kvString_replaceChars, SetsControlsAndRemoval)
{
    char text[32] = "a\tb,c\x7f";
    // Source and output are the same buffer while the text grows from 6 to 9 characters, so the
    // buffer needs spare room. The last argument adds control characters to the set: the tab and
    // 7F are replaced along with the comma.
    EXPECT_EQ(0, kvString_replaceCharsA(text, text, ",", "<>", 1));
    EXPECT_STREQ("a<>b<>c<>", text);
    char out[32];
    // A null replacement removes the characters of the set.
    EXPECT_EQ(0, kvString_replaceCharsA(out, "a,b,,c", ",", nullptr, 0));
    EXPECT_STREQ("abc", out);
    // Without a set and with the control switch off, the line feed stays.
    EXPECT_EQ(0, kvString_replaceCharsA(out, "a\nb", nullptr, "", 0));
    EXPECT_STREQ("a\nb", out);
    EXPECT_EQ(0x8000, kvString_replaceCharsA(out, "", ",", "x", 0));
    EXPECT_EQ(0x8000, kvString_replaceCharsA(nullptr, "a", ",", "x", 0));
    WChar w[16];
    // In the wide form U+00FF is replaced too when the control switch is on.
    EXPECT_EQ(0, kvString_replaceCharsW(w, u"a/b\u00ff", u"/", u"\\", 1));
    EXPECT_EQ(std::u16string(u"a\\b\\"), std::u16string(w));

    char s[] = "a b  c";
    EXPECT_EQ(0, kvString_spaceToUnderscoreA(s));
    EXPECT_STREQ("a_b__c", s);
    EXPECT_EQ(0x8000, kvString_spaceToUnderscoreA(nullptr));
    WChar ws[] = u" x";
    EXPECT_EQ(0, kvString_spaceToUnderscoreW(ws));
    EXPECT_EQ(std::u16string(u"_x"), std::u16string(ws));
}

TEST(kvString_symbolsToAlpha, FeetInchesAndOtherSymbols)
{
    char out[64];
    // Each foot or inch mark grows from one character to two, so 8 characters become 10. The
    // output has to be larger than the source.
    EXPECT_EQ(10, kvString_symbolsToAlpha(out, "10'-6\" x", 0));
    EXPECT_STREQ("10ft-6in x", out);
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(3, kvString_symbolsToAlpha(out,
                                         "\xb0"
                                         "C\t",
                                         0));
    EXPECT_STREQ("?C?", out);
    // With the last argument 1 the byte B0 is kept, while the tab still becomes a question mark.
    EXPECT_EQ(3, kvString_symbolsToAlpha(out,
                                         "\xb0"
                                         "C\t",
                                         1));
    EXPECT_STREQ("\xb0"
                 "C?",
                 out);
    EXPECT_EQ(0, kvString_symbolsToAlpha(out, nullptr, 0));
}

TEST(kvString_trim, LeadingAndTrailingBlanksAndTabs)
{
    // The trimming works in place, so the text has to be a writable array and not a literal.
    char text[] = " \t name \t ";
    kvString_TrimLeadingWhiteSpace(text);
    EXPECT_STREQ("name \t ", text);
    kvString_TrimTrailingWhiteSpace(text);
    EXPECT_STREQ("name", text);
    char blank[] = "   ";
    // A text of nothing but blanks has no last character to stop at; it must end up empty.
    kvString_TrimTrailingWhiteSpace(blank);
    EXPECT_STREQ("", blank);
    kvString_TrimLeadingWhiteSpace(nullptr);
}

TEST(kvString_truncate, CutsWithDotsOrContinuation)
{
    char out[64];
    // The limit includes the dots: 7 characters and 3 dots make 10.
    EXPECT_EQ(10, kvString_truncate(out, "ABCDEFGHIJKLMNOPQRST", nullptr, 10));
    EXPECT_STREQ("ABCDEFG...", out);
    EXPECT_EQ(5, kvString_truncate(out, "ABCDE", nullptr, 10));
    EXPECT_STREQ("ABCDE", out);
    EXPECT_EQ(10, kvString_truncate(out, "ABCDEFGHIJ", nullptr, 10));  // exactly N: unchanged
    EXPECT_STREQ("ABCDEFGHIJ", out);
    // 5 characters of text and the 3 of " >>" make 8.
    EXPECT_EQ(8, kvString_truncate(out, "ABCDEFGHIJKL", " >>", 8));
    EXPECT_STREQ("ABCDE >>", out);
    // The three dots alone would fill a limit of 3, leaving no room for text, so the call gives 0.
    EXPECT_EQ(0, kvString_truncate(out, "ABCDEFGH", nullptr, 3));
    EXPECT_EQ(0, kvString_truncate(nullptr, "ABCDEFGH", nullptr, 5));
}

TEST(kvStringCat_padWithChars, NeverReachesTheBufferSize)
{
    char text[10] = "abcdef";
    // 8 are asked for, but 10 bytes less 6 characters and the terminator leave room for 3.
    EXPECT_EQ(3, kvStringCat_padWithChars(text, '.', 8, 10));
    EXPECT_STREQ("abcdef...", text);
    EXPECT_EQ(0, kvStringCat_padWithChars(text, '.', 2, 10));
    EXPECT_STREQ("abcdef...", text);
    // A caller that adds up the results has to expect a negative one here; the text itself is left
    // as it is.
    EXPECT_GT(0, kvStringCat_padWithChars(text, '.', 2, 5));  // already longer: below 0
    EXPECT_STREQ("abcdef...", text);
    char small[10] = "ab";
    EXPECT_EQ(2, kvStringCat_padWithChars(small, '-', 2, 10));
    EXPECT_STREQ("ab--", small);
    EXPECT_EQ(0, kvStringCat_padWithChars(nullptr, '-', 2, 10));
}

TEST(kvString_catSizedV, FormatsAndAppendsAtMostN)
{
    char text[64] = "Level ";
    EXPECT_EQ(5, kvString_catSizedV(text, 20, "%d/%s", 12, "AB"));
    EXPECT_STREQ("Level 12/AB", text);
    // The limit bounds what is appended and not the total: 11 characters are already there, and 4
    // more follow. The buffer needs the old length, the limit and a terminator.
    EXPECT_EQ(4, kvString_catSizedV(text, 4, "%s", "-overflow"));
    EXPECT_STREQ("Level 12/AB-ove", text);
    EXPECT_EQ(0, kvString_catSizedV(nullptr, 4, "%s", "x"));
}

TEST(FilterNonANSIWChar, CharactersWithoutOneByteBecomeTilde)
{
    ASSERT_NE(nullptr, setlocale(LC_ALL, "en_US.ISO-8859-1"));
    // U+1F600 lies beyond 16 bits and is stored as two units, each of which becomes a tilde; hence
    // the pair at the end.
    WChar text[] = u"caf\u00e9 \u00f8 \u20ac \U0001F600";
    // Works in place and unit for unit, so the length does not change.
    FilterNonANSIWChar(text);
    EXPECT_EQ(std::u16string(u"caf\u00e9 ~ ~ ~~"), std::u16string(text));
    setlocale(LC_ALL, "en_US.UTF-8");
    WChar utf8[] = u"a\u00e9";
    FilterNonANSIWChar(utf8);  // two bytes in UTF-8
    EXPECT_EQ(std::u16string(u"a~"), std::u16string(utf8));
    FilterNonANSIWChar(nullptr);
    setlocale(LC_ALL, "C");
}

}  // namespace
