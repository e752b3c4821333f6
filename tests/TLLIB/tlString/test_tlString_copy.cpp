// Bounded copies, the narrow duplicate and the narrow scanner.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dlmSystem.h"
#include "tlString.h"

namespace {

// Checks the bounded copies, the heap duplicate and the narrow scanner. scanA exists because the
// scanner takes a va_list, so a variadic wrapper has to build one. The copy limits count
// characters without the terminator, so the target needs one unit more than the limit.
int scanA(const char* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int r = tlString_vsscanf(text, format, args);
    va_end(args);
    return r;
}

}  // namespace

TEST(tlStringCopy, CopyNCutsAtTheLimitAndTerminates)
{
    TChar out[16];
    // The fill makes a write beyond the terminator visible.
    std::fill(std::begin(out), std::end(out), u'#');
    EXPECT_EQ(tlString_copyN(out, u"abcde", 3), 3);
    EXPECT_EQ(std::u16string(out), u"abc");
    EXPECT_EQ(out[4], u'#');  // nothing written past the terminator at N

    EXPECT_EQ(tlString_copyN(out, u"abcde", 10), 5);
    EXPECT_EQ(std::u16string(out), u"abcde");

    EXPECT_EQ(tlString_copyN(out, u"abcde", 5), 5);  // exact fit
    EXPECT_EQ(std::u16string(out), u"abcde");

    // A limit of 0 still writes the terminator, so old text is cleared.
    EXPECT_EQ(tlString_copyN(out, u"abcde", 0), 0);
    EXPECT_EQ(out[0], 0);
}

TEST(tlStringCopy, CopyNNullArgumentsWriteNothing)
{
    TChar out[4] = {u'x', u'y', 0, 0};
    EXPECT_EQ(tlString_copyN(out, nullptr, 3), 0);
    EXPECT_EQ(std::u16string(out), u"xy");
    EXPECT_EQ(tlString_copyN(nullptr, u"abc", 3), 0);
    // A negative limit, unlike 0, leaves the target unchanged.
    EXPECT_EQ(tlString_copyN(out, u"abc", -1), 0);
    EXPECT_EQ(std::u16string(out), u"xy");
}

TEST(tlStringCopy, CopyNWAndNA)
{
    WChar w[8];
    EXPECT_EQ(tlString_copyNW(w, u"\u00e9t\u00e9 long", 3), 3);
    EXPECT_EQ(std::u16string(w), u"\u00e9t\u00e9");

    char a[8];
    std::memset(a, '#', sizeof a);
    // Seven bytes and the terminator fill the buffer exactly.
    EXPECT_EQ(tlString_copyNA(a, "abcdefghij", 7), 7);
    EXPECT_STREQ(a, "abcdefg");
    EXPECT_EQ(tlString_copyNA(a, "ab", 7), 2);
    EXPECT_STREQ(a, "ab");
    EXPECT_EQ(tlString_copyNA(a, nullptr, 7), 0);
    EXPECT_STREQ(a, "ab");
}

TEST(tlStringCopy, StrdupAGivesAHeapCopy)
{
    const char* text = "caf\xc3\xa9 plan";
    char* copy = tlString_strdupA(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    // The duplicate is released through dlmSystem_mdlFree.
    dlmSystem_mdlFree(copy);

    char* empty = tlString_strdupA("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    dlmSystem_mdlFree(empty);

    EXPECT_EQ(tlString_strdupA(nullptr), nullptr);
}

TEST(tlStringCopy, VsscanfReadsNarrowFields)
{
    int a = 0;
    double b = 0;
    char word[16] = {};
    EXPECT_EQ(scanA("12 2.5 level", "%d %lf %15s", &a, &b, word), 3);
    EXPECT_EQ(a, 12);
    EXPECT_DOUBLE_EQ(b, 2.5);
    EXPECT_STREQ(word, "level");
    // No field matched gives 0, and a null text gives the same answer.
    EXPECT_EQ(scanA("x", "%d", &a), 0);
    EXPECT_EQ(scanA(nullptr, "%d", &a), 0);
}
