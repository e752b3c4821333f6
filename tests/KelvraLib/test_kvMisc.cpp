// Windows version, time texts, shrinking memory blocks and the number text
// of the utility library.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>
#include <string>

#include "kvMath.h"
#include "kvMisc.h"

namespace {

// Sets the platform release (and optionally the core file version) that the
// host reports; each test starts and ends without either setting.
class Release : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Called before and after each test. unsetenv on a name that is not set succeeds and changes
    // nothing, so running it twice in a row does no harm.
    static void clear()
    {
        unsetenv("TRELVAMOND_OS_RELEASE");
        unsetenv("TRELVAMOND_OS_FILEVERSION");
    }
};

TEST_F(Release, OlderReleasesGiveTheirFixedNumbers)
{
    // Each row pairs a release text with the three numbers it must give. The row "6.1.1" shows
    // that a third number in the text changes nothing, and "5.2" gives the same 5, 1, 2600 as
    // "5.1".
    struct
    {
        const char* release;
        UInt32 major, minor, build;
    } cases[] = {
        {"6.3", 8, 1, 9600}, {"6.2", 8, 0, 9200}, {"6.1", 7, 0, 7601}, {"6.1.1", 7, 0, 7601},
        {"6.0", 6, 0, 6002}, {"5.2", 5, 1, 2600}, {"5.1", 5, 1, 2600},
    };
    for (const auto& c : cases) {
        setenv("TRELVAMOND_OS_RELEASE", c.release, 1);
        // 99 occurs in no row, so an output that the call left unwritten fails its comparison.
        UInt32 major = 99, minor = 99, build = 99;
        EXPECT_EQ(0, kvMisc_getWindowsVersion(&major, &minor, &build)) << c.release;
        EXPECT_EQ(c.major, major) << c.release;
        EXPECT_EQ(c.minor, minor) << c.release;
        EXPECT_EQ(c.build, build) << c.release;
    }
    // Windows 8.1 with every output null still succeeds.
    setenv("TRELVAMOND_OS_RELEASE", "6.3", 1);
    EXPECT_EQ(0, kvMisc_getWindowsVersion(nullptr, nullptr, nullptr));
    // Below 5.1 nothing is written.
    setenv("TRELVAMOND_OS_RELEASE", "5.0", 1);
    UInt32 major = 99;
    EXPECT_EQ(0x8000, kvMisc_getWindowsVersion(&major, nullptr, nullptr));
    EXPECT_EQ(99u, major);
}

TEST_F(Release, CurrentReleaseReadsTheCoreFileVersion)
{
    // The release stays unset here, so the file version setting is enough by itself to supply the
    // numbers.
    setenv("TRELVAMOND_OS_FILEVERSION", "10.0.19045", 1);
    // minor starts at 9 because 0 is expected for it, while major and build start at 0 because
    // other numbers are expected. A check can pass only after the call has written.
    UInt32 major = 0, minor = 9, build = 0;
    EXPECT_EQ(0, kvMisc_getWindowsVersion(&major, &minor, &build));
    EXPECT_EQ(10u, major);
    EXPECT_EQ(0u, minor);
    EXPECT_EQ(19045u, build);
    EXPECT_EQ(0, kvMisc_getWindowsVersion(nullptr, nullptr, nullptr));

    // Unreadable: zeros, and 0x8000 only when no output was given.
    setenv("TRELVAMOND_OS_FILEVERSION", "", 1);
    // With 7 in each variable the sum would stay 21 if nothing were written; the zero sum shows
    // that the call overwrote them.
    major = minor = build = 7;
    EXPECT_EQ(0, kvMisc_getWindowsVersion(&major, &minor, &build));
    EXPECT_EQ(0u, major + minor + build);
    // The same setting returned 0 when outputs were passed. A caller that passes outputs can't see
    // the failure in the return value and has to look for zeros.
    EXPECT_EQ(0x8000, kvMisc_getWindowsVersion(nullptr, nullptr, nullptr));
}

TEST_F(Release, WithoutSettingsWindows10OnEveryMachine)
{
    UInt32 major = 0, minor = 9, build = 0;
    EXPECT_EQ(0, kvMisc_getWindowsVersion(&major, &minor, &build));
    EXPECT_EQ(10u, major);
    EXPECT_EQ(0u, minor);
    EXPECT_EQ(19045u, build);
    EXPECT_EQ(0, kvMisc_getWindowsVersion(nullptr, nullptr, nullptr));

    // A release set alone keeps the default core file.
    setenv("TRELVAMOND_OS_RELEASE", "10.0", 1);
    // Back to 0, so that the 19045 left by the call above can't satisfy the check below.
    major = minor = build = 0;
    EXPECT_EQ(0, kvMisc_getWindowsVersion(&major, &minor, &build));
    EXPECT_EQ(19045u, build);

    // A later core file given: its numbers, missing ones 0; text that starts
    // with no number is unreadable.
    setenv("TRELVAMOND_OS_FILEVERSION", "10.0.22631", 1);
    // The release "10.0" is still set; the file version now replaces the default build 19045.
    EXPECT_EQ(0, kvMisc_getWindowsVersion(&major, &minor, &build));
    EXPECT_EQ(22631u, build);
    setenv("TRELVAMOND_OS_FILEVERSION", "11", 1);
    EXPECT_EQ(0, kvMisc_getWindowsVersion(&major, &minor, &build));
    EXPECT_EQ(11u, major);
    EXPECT_EQ(0u, minor + build);
    // The release "10.0" from above is still set, and it does not make up for a file version that
    // can't be read.
    setenv("TRELVAMOND_OS_FILEVERSION", "Windows", 1);
    EXPECT_EQ(0x8000, kvMisc_getWindowsVersion(nullptr, nullptr, nullptr));
}

TEST(kvMisc_buildTimeString, MonthNameAndYearInTheLocale)
{
    char text[256];
    // Month names follow the process locale, so it is fixed here before English names are
    // expected.
    ASSERT_NE(nullptr, setlocale(LC_ALL, "C"));
    EXPECT_EQ(0, kvMisc_buildTimeString(text, 3, 2024));
    EXPECT_STREQ("March 2024", text);
    EXPECT_EQ(0, kvMisc_buildTimeString(text, 12, 1999));
    EXPECT_STREQ("December 1999", text);
    // setlocale returns null and leaves the locale as it was when the system lacks the German one;
    // the check is then skipped instead of failing.
    if (setlocale(LC_ALL, "de_DE.UTF-8")) {
        EXPECT_EQ(0, kvMisc_buildTimeString(text, 3, 2024));
        EXPECT_STREQ("M\xc3\xa4rz 2024", text);
    }
    setlocale(LC_ALL, "C");
    // A text is put in first, so that the empty string below proves that a refused month clears
    // the buffer.
    strcpy(text, "x");
    EXPECT_EQ(0x8000, kvMisc_buildTimeString(text, 13, 2024));
    EXPECT_STREQ("", text);
    // Months count from 1, so 0 is refused just like 13.
    EXPECT_EQ(0x8000, kvMisc_buildTimeString(text, 0, 2024));
    EXPECT_EQ(0x8000, kvMisc_buildTimeString(nullptr, 3, 2024));
}

TEST(kvMisc_getAsciiTime, CtimeTextWithoutLineFeed)
{
    time_t before = time(nullptr);
    // Copied into a std::string, because the function hands out a static buffer that later calls
    // use again.
    std::string a = kvMisc_getAsciiTimeA();
    // The day needs two digits: "05" matches, a 5 padded with a blank does not. [0-6] for the
    // seconds leaves room for a leap second, 60.
    std::regex form("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z]{2} [0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    // 3 + 1 + 3 + 1 + 2 + 1 + 8 + 1 + 4 = 24, so a line feed at the end would make it 25. The year
    // therefore starts at index 20, where substr cuts below.
    EXPECT_EQ(24u, a.size());
    struct tm now;
    localtime_r(&before, &now);
    char year[8];
    strftime(year, sizeof year, "%Y", &now);
    EXPECT_EQ(std::string(year), a.substr(20));
    // The text is plain ASCII, so each wide character can be narrowed by a cast and checked with
    // the same pattern.
    const WChar* wtext = kvMisc_getAsciiTimeW();
    std::string back;
    for (const WChar* p = wtext; *p; ++p)
        back += static_cast<char>(*p);
    EXPECT_TRUE(std::regex_match(back, form)) << back;
    // The same static buffer every time.
    EXPECT_EQ(kvMisc_getAsciiTimeA(), kvMisc_getAsciiTimeA());
}

TEST(kvMisc_buffers, ShrinkUntilTheRequestCanBeMet)
{
    // The 99 shows that a refused request still writes its size output, as 0.
    size_t got = 99;
    EXPECT_EQ(nullptr, kvMisc_callocBuffer(0, &got));
    EXPECT_EQ(0u, got);

    void* block = kvMisc_callocBuffer(1000, &got);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(1000u, got);
    EXPECT_EQ(1, kvMisc_isDataNull(block, 1000));

    // Far more than any machine has: half, a quarter ... of it.
    const size_t huge = static_cast<size_t>(1) << 62;
    void* big = kvMisc_callocBuffer(huge, &got);
    ASSERT_NE(nullptr, big);
    EXPECT_LT(got, huge);
    // If got were 2^40, for example, 2^62 % 2^40 would be 0.
    EXPECT_EQ(0u, huge % got);  // a power-of-two fraction
    // A power of two has a single bit set, and got & (got - 1) clears the lowest set bit, which
    // leaves 0.
    EXPECT_EQ(0u, got & (got - 1));
    // The address of the pointer is passed so that the call can set it to null after freeing.
    EXPECT_EQ(0, kvMisc_freeBuffer(&big));
    EXPECT_EQ(nullptr, big);

    // realloc keeps the content and the old block when growing fails.
    static_cast<char*>(block)[0] = 'k';
    // realloc may move the block, so from here on block must not be used; the test goes on with
    // grown.
    void* grown = kvMisc_reallocBuffer(block, 4000, &got);
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(4000u, got);
    EXPECT_EQ('k', static_cast<char*>(grown)[0]);
    // The full size can't be met, so a smaller block comes back. Callers must work with got and
    // not with the size they asked for.
    void* bigger = kvMisc_reallocBuffer(grown, huge, &got);
    ASSERT_NE(nullptr, bigger);
    EXPECT_LT(got, huge);
    EXPECT_EQ('k', static_cast<char*>(bigger)[0]);
    EXPECT_EQ(0, kvMisc_freeBuffer(&bigger));
    EXPECT_EQ(0x8000, kvMisc_freeBuffer(&bigger));  // already null
    EXPECT_EQ(0x8000, kvMisc_freeBuffer(nullptr));
    // A null old block makes this a fresh allocation, and the size output may be left out.
    void* fresh = kvMisc_reallocBuffer(nullptr, 16, nullptr);
    ASSERT_NE(nullptr, fresh);
    kvMisc_freeBuffer(&fresh);
}

TEST(kvMisc_isDataNull, AllZeroBytes)
{
    const char zeros[5] = {0, 0, 0, 0, 0};
    const char one[5] = {0, 0, 0, 0, 1};
    EXPECT_EQ(1, kvMisc_isDataNull(zeros, 5));
    EXPECT_EQ(0, kvMisc_isDataNull(one, 5));
    // The 1 sits at index 4, just outside the first 4 bytes.
    EXPECT_EQ(1, kvMisc_isDataNull(one, 4));
    // Null and length 0 count as all zero too, so a result of 1 does not prove that there is a
    // block to read.
    EXPECT_EQ(1, kvMisc_isDataNull(nullptr, 5));
    EXPECT_EQ(1, kvMisc_isDataNull(one, 0));
}

TEST(kvMath_convert64BitToStringA, DecimalTextKeepsTheSign)
{
    char text[32];
    EXPECT_EQ(0, kvMath_convert64BitToStringA(text, -42));
    EXPECT_STREQ("-42", text);
    EXPECT_EQ(0, kvMath_convert64BitToStringA(text, 0));
    EXPECT_STREQ("0", text);
    EXPECT_EQ(0, kvMath_convert64BitToStringA(text, INT64_MAX));
    EXPECT_STREQ("9223372036854775807", text);
    // The magnitude of INT64_MIN is one more than INT64_MAX, so negating the value before the
    // conversion would overflow. The text takes 20 characters and a terminator.
    EXPECT_EQ(0, kvMath_convert64BitToStringA(text, INT64_MIN));
    EXPECT_STREQ("-9223372036854775808", text);
    EXPECT_EQ(0x8000, kvMath_convert64BitToStringA(nullptr, 1));
}

}  // namespace
