// List strings in fixed buffers and on the heap: appending members, double
// range lists, integer lists through bit masks, truncation at separators.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "kvStringDynamic.h"
#include "kvStringFixed.h"

namespace {

TEST(KvStringFixed, AppendCapitalisesTheFirstMemberAndSeparatesTheOthers)
{
    // The list has to hold a valid text before the first append: its being empty is what marks the
    // next member as the first.
    char list[256] = "";
    EXPECT_EQ(kvStringFixed_listAppendA(list, "%s", "apple"), 0);
    EXPECT_STREQ(list, "Apple");
    // "pear" keeps its small letter because the list already has a member; the separator here is a
    // comma and a blank.
    EXPECT_EQ(kvStringFixed_listAppendA(list, "%s (%d)", "pear", 3), 0);
    EXPECT_STREQ(list, "Apple, pear (3)");
    // After a line feed no separator.
    std::strcpy(list, "x\n");
    EXPECT_EQ(kvStringFixed_listAppendA(list, "y"), 0);
    EXPECT_STREQ(list, "x\ny");
    // Not a letter: nothing to capitalise.
    list[0] = 0;
    EXPECT_EQ(kvStringFixed_listAppendA(list, "%d items", 12), 0);
    EXPECT_STREQ(list, "12 items");
}

TEST(KvStringFixed, AppendExtSeparatorAndEmptyFormat)
{
    char list[64] = "a";
    // A null separator joins the member directly to the list.
    EXPECT_EQ(kvStringFixed_listAppendExtA(list, nullptr, 1, "b"), 0);
    EXPECT_STREQ(list, "ab");
    // An empty member still adds its separator.
    EXPECT_EQ(kvStringFixed_listAppendExtA(list, ";", 1, ""), 0);
    EXPECT_STREQ(list, "ab;");
    list[0] = 0;
    // The list is empty, so the separator is left out. With 0 as third argument the first letter
    // stays small.
    EXPECT_EQ(kvStringFixed_listAppendExtA(list, ";", 0, "word"), 0);
    EXPECT_STREQ(list, "word");
    EXPECT_EQ(kvStringFixed_listAppendExtA(nullptr, ";", 0, "x"), 0x8000);
    EXPECT_EQ(kvStringFixed_listAppendExtA(list, ";", 0, nullptr), 0x8000);
}

TEST(KvStringFixed, AppendFormatsAtMost1023Characters)
{
    std::string big(2000, 'q');
    // The list is far larger than the result, so the cut at 1023 comes from the formatting. The
    // function is given no buffer size: the caller must leave room for the old text, a separator,
    // up to 1023 characters and the terminator.
    std::string list(4000, 'Z');
    list[0] = 0;
    // The result is 0 although 977 of the 2000 characters are lost, so callers don't learn of the
    // cut.
    EXPECT_EQ(kvStringFixed_listAppendExtA(list.data(), nullptr, 0, "%s", big.c_str()), 0);
    EXPECT_EQ(std::strlen(list.c_str()), 1023u);
    std::u16string wideBig(2000, u'q');
    std::u16string wide(4000, u'Z');
    wide[0] = 0;
    EXPECT_EQ(kvStringFixed_listAppendExtW(wide.data(), nullptr, 0, u"%s", wideBig.c_str()), 0);
    EXPECT_EQ(std::u16string(wide.c_str()).size(), 1023u);
}

TEST(KvStringFixed, WideAppendUsesTheWindowsFormatConventions)
{
    WChar list[256] = u"";
    // In the wide form %s takes a wide text and %S a narrow one, the reverse of what a narrow
    // Windows printf does; I64 marks a 64-bit integer. 1 << 40 is 1099511627776, too large for 32
    // bits.
    EXPECT_EQ(kvStringFixed_listAppendW(list, u"%s=%S %d %I64d", u"key", "val", 5, int64_t(1) << 40), 0);
    EXPECT_EQ(std::u16string(list), u"Key=val 5 1099511627776");
    list[0] = 0;
    // The narrow argument below holds UTF-8 bytes and is converted in the process locale.
    ASSERT_NE(setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    EXPECT_EQ(
        kvStringFixed_listAppendW(list, u"%hs|%ls|%5.2f|%-4d|%04x|%c%%", "v\xc3\xa4l", u"w", 3.14159, 7, 255, u'z'), 0);
    setlocale(LC_ALL, "C");
    EXPECT_EQ(std::u16string(list), u"V\u00e4l|w| 3.14|7   |00ff|z%");
    WChar more[64] = u"\u00e9t\u00e9";
    // The precision cuts "abc" to "ab"; the star takes its width 3 from the arguments, so 9 gets
    // two blanks in front.
    EXPECT_EQ(kvStringFixed_listAppendExtW(more, u" / ", 1, u"%.2s%*d", u"abc", 3, 9), 0);
    EXPECT_EQ(std::u16string(more), u"\u00e9t\u00e9 / ab  9");
    // A first letter outside ASCII is upper-cased too.
    WChar fresh[16] = u"";
    // Changing the case of U+00E9 depends on the locale, and the "C" locale knows capitals for
    // ASCII letters alone.
    ASSERT_NE(setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    EXPECT_EQ(kvStringFixed_listAppendW(fresh, u"%s", u"\u00e9t\u00e9"), 0);
    setlocale(LC_ALL, "C");
    EXPECT_EQ(std::u16string(fresh), u"\u00c9t\u00e9");
    // An unknown conversion refuses the whole append, and the list keeps its old text.
    EXPECT_EQ(kvStringFixed_listAppendW(fresh, u"%y"), 0x8000);
    EXPECT_EQ(std::u16string(fresh), u"\u00c9t\u00e9");
}

TEST(KvStringFixed, AddDoubleRange)
{
    char list[128] = "";
    // Equal ends are written as one number. The last argument is the greatest number of decimals,
    // and trailing zeros are dropped, so 2.0 appears as "2" below.
    EXPECT_EQ(kvStringFixed_listAddDoubleRangeA(list, 1.5, 1.5, 3), 0);
    EXPECT_STREQ(list, "1.5");
    EXPECT_EQ(kvStringFixed_listAddDoubleRangeA(list, 2.0, 3.25, 2), 0);
    EXPECT_STREQ(list, "1.5, 2-3.25");
    // When the high end lies below the low end, the low one is written alone: 3.0 and 1.0 give
    // "3".
    EXPECT_EQ(kvStringFixed_listAddDoubleRangeA(list, 3.0, 1.0, 2), 0);
    EXPECT_STREQ(list, "1.5, 2-3.25, 3");
    EXPECT_EQ(kvStringFixed_listAddDoubleRangeA(list, 0.123456, 10.0, 3), 0);
    EXPECT_STREQ(list, "1.5, 2-3.25, 3, 0.123-10");
    EXPECT_EQ(kvStringFixed_listAddDoubleRangeA(nullptr, 1, 2, 2), 0x8000);
    WChar wide[64] = u"";
    EXPECT_EQ(kvStringFixed_listAddDoubleRangeW(wide, -2.5, 4.0, 1), 0);
    EXPECT_EQ(kvStringFixed_listAddDoubleRangeW(wide, 7.0, 7.0, 1), 0);
    EXPECT_EQ(std::u16string(wide), u"-2.5-4, 7");
}

TEST(KvStringFixed, ReadDoubleRange)
{
    double low = 0, high = 0;
    // 3 characters, " - ", 4 characters and the comma make 11; the blank after the comma is left
    // for the next read. The ends come back in order, although the text has the larger one first.
    EXPECT_EQ(kvStringFixed_listReadDoubleRangeA("3.5 - 1.25, 7", &low, &high), 11);
    EXPECT_DOUBLE_EQ(low, 1.25);
    EXPECT_DOUBLE_EQ(high, 3.5);
    // A single number fills both outputs.
    EXPECT_EQ(kvStringFixed_listReadDoubleRangeA("7", &low, &high), 1);
    EXPECT_DOUBLE_EQ(low, 7);
    EXPECT_DOUBLE_EQ(high, 7);
    // A leading minus is the number's sign.
    EXPECT_EQ(kvStringFixed_listReadDoubleRangeA("-2,", &low, &high), 3);
    EXPECT_DOUBLE_EQ(low, -2);
    EXPECT_DOUBLE_EQ(high, -2);
    // The three minus signs have different parts: sign of the first number, range mark, sign of
    // the second number.
    EXPECT_EQ(kvStringFixed_listReadDoubleRangeA("-5--3", &low, &high), 5);
    EXPECT_DOUBLE_EQ(low, -5);
    EXPECT_DOUBLE_EQ(high, -3);
    // 0 means that nothing was read, which lets a caller that moves forward by the result stop at
    // the end of the list.
    EXPECT_EQ(kvStringFixed_listReadDoubleRangeA("", &low, &high), 0);
    EXPECT_EQ(kvStringFixed_listReadDoubleRangeA(nullptr, &low, &high), 0);
    EXPECT_EQ(kvStringFixed_listReadDoubleRangeW(u"0.5-0.25", &low, &high), 8);
    EXPECT_DOUBLE_EQ(low, 0.25);
    EXPECT_DOUBLE_EQ(high, 0.5);
}

TEST(KvStringFixed, FormatDoubleRangeSortsAndRemovesContainedMembers)
{
    // 2-3 and 5-8 lie inside 1-10 and go; 9-12 only overlaps and stays.
    char list[128] = "5-8, 9-12,1-10, 2 - 3";
    EXPECT_EQ(kvStringFixed_listFormatDoubleRangeA(list, 1), 0);
    EXPECT_STREQ(list, "1-10, 9-12");
    // The empty member and the repeated range go, and 2.25 goes because it lies inside 1.2345-2.5.
    // Two decimals turn 1.2345 into 1.23.
    std::strcpy(list, "2.25,1.2345-2.5,,0.5,1.2345-2.5");
    EXPECT_EQ(kvStringFixed_listFormatDoubleRangeA(list, 2), 0);
    EXPECT_STREQ(list, "0.5, 1.23-2.5");
    std::strcpy(list, "3,1");
    EXPECT_EQ(kvStringFixed_listFormatDoubleRangeA(list, 0), 0);
    EXPECT_STREQ(list, "1, 3");
    // Null gives 0 here, while the integer form below refuses it with 0x8000.
    EXPECT_EQ(kvStringFixed_listFormatDoubleRangeA(nullptr, 2), 0);
    // The minus after the comma is the sign of 1, so this member sorts first; 5 lies inside 4-6
    // and goes.
    WChar wide[64] = u"4-6,-1, 5";
    EXPECT_EQ(kvStringFixed_listFormatDoubleRangeW(wide, 1), 0);
    EXPECT_EQ(std::u16string(wide), u"-1, 4-6");
}

TEST(KvStringFixed, FormatNumericRangeSortsAndMerges)
{
    char list[64] = "7, 1-3,2-5,9,8,7";
    // Each value marks its place in a mask, so order and repeats do not matter: 1-3 and 2-5 run
    // together as 1-5, and 7, 8, 9 as 7-9. The missing 6 keeps the two runs apart.
    EXPECT_EQ(kvStringFixed_listFormatNumericRangeA(list, 0, 16), 0);
    EXPECT_STREQ(list, "1-5,7-9");
    // Values outside the mask go.
    std::strcpy(list, "2,40,3");
    EXPECT_EQ(kvStringFixed_listFormatNumericRangeA(list, 1, 16), 0);
    EXPECT_STREQ(list, "2-3");
    EXPECT_EQ(kvStringFixed_listFormatNumericRangeA(list, -1, 16), 0x8000);
    // A start equal to the upper argument leaves no values to hold and is refused, like a negative
    // start. The list stays as it was.
    EXPECT_EQ(kvStringFixed_listFormatNumericRangeA(list, 16, 16), 0x8000);
    EXPECT_EQ(kvStringFixed_listFormatNumericRangeA(nullptr, 0, 16), 0x8000);
    EXPECT_STREQ(list, "2-3");
    WChar wide[32] = u"10,12,11";
    EXPECT_EQ(kvStringFixed_listFormatNumericRangeW(wide, 0, 64), 0);
    EXPECT_EQ(std::u16string(wide), u"10-12");
}

TEST(KvStringFixed, TruncateBySeparator)
{
    char list[64] = "a,b,c,d";
    // The dots take 3 of the 5 characters and leave "a,". The cut falls at the last separator in
    // that part, which is dropped: "a..." has 4 characters.
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorA(list, ',', 5), 0);
    EXPECT_STREQ(list, "a...");
    std::strcpy(list, "alpha,beta,gamma");
    // 14 - 3 leaves "alpha,beta," and the cut goes back to its last comma, so the result has 13
    // characters.
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorA(list, ',', 14), 0);
    EXPECT_STREQ(list, "alpha,beta...");
    // Without a separator the list is cut.
    std::strcpy(list, "abcdefgh");
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorA(list, ',', 6), 0);
    EXPECT_STREQ(list, "abc...");
    // Lists that fit and limits below 4 are refused.
    std::strcpy(list, "a,b");
    // 3 characters fit a limit of 3, so there is nothing to cut. Callers should read 0x8000 here
    // as "unchanged" too, not as damage to the list.
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorA(list, ',', 3), 0x8000);
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorA(list, ',', 4), 0x8000);
    EXPECT_STREQ(list, "a,b");
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorA(nullptr, ',', 8), 0x8000);
}

TEST(KvStringFixed, TruncateBySeparatorKeepsQuotedMembersWhole)
{
    char list[64] = "a,\"b,c\",d";
    // 6 - 2 leaves 4 characters, which end inside the quotes. The comma in there does not count,
    // so the cut goes back to the one before the quote.
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorExtA(list, "..", ',', 6, "\""), 0);
    EXPECT_STREQ(list, "a..");
    std::strcpy(list, "a,\"b,c\",d");
    // Without a quote set the inner comma is a separator like the others. It stands right behind
    // the 4 characters that fit, so all four are kept.
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorExtA(list, "..", ',', 6, nullptr), 0);
    EXPECT_STREQ(list, "a,\"b..");
    // No continuation text.
    std::strcpy(list, "one;two;three");
    // With null as continuation the whole limit is there for members: "one;two" takes 7 of the 8.
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorExtA(list, nullptr, ';', 8, nullptr), 0);
    EXPECT_STREQ(list, "one;two");
    // A quote without a separator before it: cut at the limit.
    std::strcpy(list, "\"abc,def\"");
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorExtA(list, "..", ',', 6, "\""), 0);
    EXPECT_STREQ(list, "\"abc..");
    WChar wide[64] = u"x|y|z|w";
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorW(wide, u'|', 6), 0);
    EXPECT_EQ(std::u16string(wide), u"x|y...");
    WChar quoted[64] = u"p;'q;r';s";
    // 7 - 1 leaves 6 characters, which end inside the single quotes, so the cut goes back to the
    // semicolon after p.
    EXPECT_EQ(kvStringFixed_listTruncateBySeparatorExtW(quoted, u"+", u';', 7, u"'"), 0);
    EXPECT_EQ(std::u16string(quoted), u"p+");
}

TEST(KvStringDynamic, GrowsAndFrees)
{
    // The pointer has to start as null, which stands for an empty text; the first append then
    // allocates.
    char* text = nullptr;
    EXPECT_EQ(kvStringDynamic_addA(&text, "ab"), 0);
    // Growing may move the text, so the functions take the address of the pointer. Copies of the
    // old pointer must not be used after an append.
    EXPECT_EQ(kvStringDynamic_addA(&text, "cd"), 0);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(kvStringDynamic_addV(&text, "-%d-%s", 42, "x"), 0);
    EXPECT_STREQ(text, "abcd-42-x");
    // A format that yields no characters is refused, unlike the empty member of the fixed lists;
    // the text stays as it was.
    EXPECT_EQ(kvStringDynamic_addV(&text, "%s", ""), 0x8000);
    EXPECT_STREQ(text, "abcd-42-x");
    EXPECT_EQ(kvStringDynamic_addA(&text, nullptr), 0x8000);
    EXPECT_EQ(kvStringDynamic_addA(nullptr, "x"), 0x8000);
    EXPECT_EQ(kvStringDynamic_addV(nullptr, "x"), 0x8000);
    // Freeing also sets the pointer to null, which is how the second call can be refused instead
    // of freeing twice.
    EXPECT_EQ(kvStringDynamic_freeA(&text), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(kvStringDynamic_freeA(&text), 0x8000);
    EXPECT_EQ(kvStringDynamic_freeA(nullptr), 0x8000);

    WChar* wide = nullptr;
    EXPECT_EQ(kvStringDynamic_addW(&wide, u"\u00e9"), 0);
    EXPECT_EQ(kvStringDynamic_addW(&wide, u"t\u00e9"), 0);
    EXPECT_EQ(std::u16string(wide), u"\u00e9t\u00e9");
    EXPECT_EQ(kvStringDynamic_freeW(&wide), 0);
    EXPECT_EQ(wide, nullptr);
    EXPECT_EQ(kvStringDynamic_freeW(&wide), 0x8000);
}

TEST(KvStringDynamic, FormattedAppendHoldsAtMost1023Characters)
{
    char* text = nullptr;
    std::string big(1500, 'k');
    // Of the 1500 characters 1023 are kept and the result is still 0. The limit belongs to one
    // formatted append, although the text itself is on the heap.
    EXPECT_EQ(kvStringDynamic_addV(&text, "%s", big.c_str()), 0);
    EXPECT_EQ(std::strlen(text), 1023u);
    kvStringDynamic_freeA(&text);
}

}  // namespace
