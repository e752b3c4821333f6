/*
 * Checks the decimal separator lookup, the switch of the numeric locale and back, and the text of
 * the current time. The C locale belongs to the whole process, so tests that change it run in the
 * Locale fixture, which sets "C" again afterwards. The machine needs en_US.UTF-8 and de_DE.UTF-8
 * installed, or the assertions on setlocale stop the test.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <ctime>
#include <string>

#include "tlMisc.h"

namespace {
struct Locale : ::testing::Test
{
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
}  // namespace

TEST_F(Locale, DecimalSeparatorFollowsTheNumericLocale)
{
    TChar separator[4] = u"??";
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    EXPECT_EQ(tlMisc_getLocaleDecimalSeparator(separator), 0);
    EXPECT_EQ(std::u16string(separator), u".");
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(tlMisc_getLocaleDecimalSeparator(separator), 0);
    EXPECT_EQ(std::u16string(separator), u",");
    EXPECT_EQ(tlMisc_getLocaleDecimalSeparator(nullptr), 0x8000);
}

TEST_F(Locale, SwitchAndRestoreTheNumericLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char saved[32];
    // The previous numeric locale's name goes into saved, which must live until the restore;
    // "de_DE.UTF-8" takes 12 bytes with its terminator.
    tlMisc_setNumericLocale("C", saved);
    EXPECT_STREQ(saved, "de_DE.UTF-8");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8");  // only the numeric category moved
    tlMisc_restoreNumericLocale(saved);
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1,5");
    tlMisc_restoreNumericLocale(nullptr);  // harmless
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
}

TEST(tlMisc_getAsciiTime, CurrentTimeInTheFixedForm)
{
    time_t now = std::time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char year[16];
    std::snprintf(year, sizeof year, "%d", local.tm_year + 1900);

    const std::u16string wide = tlMisc_getAsciiTime();
    const std::string text = tlMisc_getAsciiTimeA();
    ASSERT_EQ(text.size(), 24u);
    EXPECT_EQ(text.substr(20), year);
    // "Www Mmm dd hh:mm:ss yyyy"
    EXPECT_EQ(text[3], ' ');
    EXPECT_EQ(text[7], ' ');
    EXPECT_EQ(text[13], ':');
    EXPECT_EQ(text[16], ':');
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_EQ(wide.size(), 24u);
    // Just the "Www Mmm dd " part is compared, because the clock may move on a second between the
    // two calls.
    EXPECT_EQ(std::string(wide.begin(), wide.begin() + 11), text.substr(0, 11));
}
