/*
 * Checks the conversions between second counts, calendar fields, texts and scan periods in
 * milliseconds. The fixture fixes the time zone and locale before a test runs, so expected second
 * counts can be written as plain numbers, and restores the zone afterwards. Many cases go there
 * and back: a value becomes text, a record or a period, and the result is fed to the opposite
 * call. Some outputs hold a marker beforehand, which shows whether a refused call left them alone.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "mdlFile.h"
#include "tlTime.h"

namespace {

using testSupport::utf8;

// Local time is Berlin's, which has summer time; the "C" locale names months.
struct BerlinTime : ::testing::Test
{
    std::string oldTz;
    // An unset TZ differs from an empty one, so a flag records which it was.
    bool hadTz = false;
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) {
            hadTz = true;
            // The text is copied because the pointer from getenv may no longer be valid after
            // setenv.
            oldTz = tz;
        }
        setenv("TZ", "Europe/Berlin", 1);
        // localtime_r is not required to look at TZ itself, so the new zone has to be loaded
        // explicitly.
        tzset();
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override
    {
        if (hadTz)
            setenv("TZ", oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // This also undoes the German locale of the month name test, even when an ASSERT ends that
        // test early.
        std::setlocale(LC_ALL, "C");
    }
};

constexpr double kMs = 1000.0;

}  // namespace

TEST_F(BerlinTime, DateStringAndInvalidDates)
{
    TChar text[80];
    struct Case
    {
        int day, month, year;
        const char* out;
    } cases[] = {
        {5, 3, 2024, "05-Mar-2024"},
        {31, 13, 2024, "<INVALID DATE>: 2024-13-31"},
        {0, 3, 2024, "<INVALID DATE>: 2024-3-0"},
        {1, 1, 1900, "<INVALID DATE>: 1900-1-1"},
        {1, 1, 1901, "01-Jan-1901"},
        {31, 12, 9999, "31-Dec-9999"},
        {1, 1, 10000, "<INVALID DATE>: 10000-1-1"},
        {15, 7, 2040, "15-Jul-2040"},  // beyond 2038
    };
    for (const auto& c : cases) {
        // The return value is 0 for refused dates too, so only the text tells a caller that
        // 1900-1-1 was not accepted.
        EXPECT_EQ(tlTime_buildDateString(text, c.day, c.month, c.year), 0);
        EXPECT_EQ(utf8(text), c.out);
    }
}

TEST_F(BerlinTime, MonthNamesFollowTheLocale)
{
    TChar text[260];
    EXPECT_EQ(tlTime_getMonthName(text, 3), 0);
    EXPECT_EQ(utf8(text), "March");
    EXPECT_EQ(tlTime_getMonthName(text, 13), 0);  // carries into January 2010
    EXPECT_EQ(utf8(text), "January");
    EXPECT_EQ(tlTime_getMonthName(text, 0), 0);  // December 2008
    EXPECT_EQ(utf8(text), "December");
    // Unlike month 13, this one is too large to carry; it gives an error code as well as a text.
    EXPECT_EQ(tlTime_getMonthName(text, 2000000000), 0x8000);
    EXPECT_EQ(utf8(text), "Invalid Month");
    EXPECT_EQ(tlTime_getMonthName(nullptr, 3), 0x8000);

    EXPECT_EQ(tlTime_getMonthYearString(text, 2, 2024), 0);
    EXPECT_EQ(utf8(text), "February 2024");
    // Month 14 is 12 + 2, so it becomes February and the year goes up by one.
    EXPECT_EQ(tlTime_getMonthYearString(text, 14, 2024), 0);
    EXPECT_EQ(utf8(text), "February 2025");
    // Here the invalid text comes with a return value of 0, not with 0x8000 as for the month name.
    EXPECT_EQ(tlTime_getMonthYearString(text, 1, 12000), 0);
    EXPECT_EQ(utf8(text), "Invalid Date");
    EXPECT_EQ(tlTime_getMonthYearString(nullptr, 1, 2024), 0x8000);

    // The test needs this locale installed and ends here without it.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    tlTime_getMonthName(text, 3);
    EXPECT_EQ(std::u16string(text), u"März");
}

TEST_F(BerlinTime, ElapsedTimeTexts)
{
    // Larger units that are zero are left out and 1 takes the singular: 3725 is 1 * 3600 + 2 * 60
    // + 5. The seconds stay even at zero, as for 60. Their decimals vary: 2.5 gets two, 7.5 one
    // and 42.4 none.
    struct Case
    {
        double seconds;
        const char* out;
    } cases[] = {
        {90061, "1 day, 1 hour, 1 min, 1.0 sec."},
        {3725, "1 hour, 2 mins, 5 sec."},
        {2.5, "2.50 sec."},
        {7.5, "7.5 sec."},
        {60, "1 min, 0 sec."},
        {1.0, "1.0 sec."},
        {42.4, "42 sec."},
        {2 * 86400 + 2 * 3600 + 2 * 60 + 30.4, "2 days, 2 hours, 2 mins, 30 sec."},
    };
    for (const auto& c : cases) {
        TChar text[64] = u"old text";
        EXPECT_EQ(tlTime_formatTimeElapsed(text, 64, c.seconds), 0);
        EXPECT_EQ(utf8(text), c.out) << c.seconds;
    }
    // Twelve units hold eleven characters and the terminator.
    TChar small[12];
    tlTime_formatTimeElapsed(small, 12, 90061);
    EXPECT_EQ(utf8(small), "1 day, 1 ho");  // held within the size
    EXPECT_EQ(tlTime_formatTimeElapsed(nullptr, 12, 1.0), 0x8000);
}

TEST_F(BerlinTime, TimeTextAndBack)
{
    const Int64 summer = 1721031630;  // 2024-07-15 10:20:30 summer time
    EXPECT_EQ(utf8(tlTime_getTimeAsString(summer)), "Mon Jul 15 10:20:30 2024");
    // The text carries no zone, so reading it back has to work out from the date that summer time
    // applied.
    EXPECT_EQ(tlTime_getFromString(tlTime_getTimeAsString(summer)), summer);
    const Int64 winter = 1706655600 + 3661;  // 2024-01-31 01:01:01
    EXPECT_EQ(tlTime_getFromString(tlTime_getTimeAsString(winter)), winter);
    EXPECT_EQ(tlTime_getFromString(nullptr), 0);

    const Int64 now = std::time(nullptr);
    const std::string current = utf8(tlTime_getAsString());
    // This is the length of "Mon Jul 15 10:20:30 2024", without the newline that ctime would add.
    ASSERT_EQ(current.size(), 24u);
    EXPECT_LE(tlTime_getFromString(tlTime_getAsString()) - now, 2);
}

TEST_F(BerlinTime, MonthFromText)
{
    // Months count from 0 here but from 1 in tlTime_getMonthName. Unknown, too short or null text
    // gives 0, which is also January, so a caller cannot tell them apart.
    EXPECT_EQ(tlTime_getMonthFromString(u"dec 25"), 11);
    EXPECT_EQ(tlTime_getMonthFromString(u"JAN"), 0);
    EXPECT_EQ(tlTime_getMonthFromString(u"Sept"), 8);
    EXPECT_EQ(tlTime_getMonthFromString(u"Xyz"), 0);
    EXPECT_EQ(tlTime_getMonthFromString(u"Ma"), 0);
    EXPECT_EQ(tlTime_getMonthFromString(nullptr), 0);
}

TEST_F(BerlinTime, RecordsAndTimeValues)
{
    TLLIB_TIME_AND_DATE record{};
    tlTime_buildDateAndTimeStructFromTimeT(&record, 1721031630);
    EXPECT_EQ(record.iSec, 30);
    EXPECT_EQ(record.iMin, 20);
    EXPECT_EQ(record.iHour, 10);
    EXPECT_EQ(record.iDay, 15);
    EXPECT_EQ(record.iMonth, 7);
    EXPECT_EQ(record.iYear, 2024);
    // The seconds are dropped: 10:20:00, in summer time.
    EXPECT_EQ(tlTime_getTimeTFromDateAndTimeStruct(&record), 1721031600);
    EXPECT_EQ(tlTime_getTimeTFromDateAndTimeStruct(nullptr), 0);
    tlTime_buildDateAndTimeStructFromTimeT(nullptr, 0);  // harmless

    // Fields out of range stay zero: hour 24 counts as 00:00.
    TLLIB_TIME_AND_DATE odd{0, 0, 24, 15, 7, 2024};
    EXPECT_EQ(tlTime_getTimeTFromDateAndTimeStruct(&odd), 1720994400);
    // Years past 2038.
    TLLIB_TIME_AND_DATE later{0, 30, 12, 1, 6, 2100};
    TLLIB_TIME_AND_DATE back{};
    // The year 2100 lies beyond a signed 32-bit second count, so such a step anywhere on the way
    // would break the trip.
    tlTime_buildDateAndTimeStructFromTimeT(&back, tlTime_getTimeTFromDateAndTimeStruct(&later));
    EXPECT_EQ(back.iYear, 2100);
    EXPECT_EQ(back.iHour, 12);
    EXPECT_EQ(back.iMin, 30);
}

TEST_F(BerlinTime, BuildTimeStructTakesFieldsInRange)
{
    // Nothing is set here, so the 0 expected for the minute has to come from the call.
    struct tm record;
    int hour = 9, minute = 75, day = 31, month = 12, year = 9999;
    EXPECT_EQ(tlTime_buildTimeStruct(&record, &hour, &minute, &day, &month, &year, false), 0);
    EXPECT_EQ(record.tm_hour, 9);
    EXPECT_EQ(record.tm_min, 0);  // 75 is out of range
    EXPECT_EQ(record.tm_mday, 31);
    EXPECT_EQ(record.tm_mon, 11);
    EXPECT_EQ(record.tm_year, 8099);
    year = 1900;
    tlTime_buildTimeStruct(&record, nullptr, nullptr, nullptr, nullptr, &year, false);
    EXPECT_EQ(record.tm_year, 0);
    EXPECT_EQ(tlTime_buildTimeStruct(nullptr, &hour, nullptr, nullptr, nullptr, nullptr, true), 0x8000);

    const Int64 now = std::time(nullptr);
    struct tm local;
    time_t t = now;
    localtime_r(&t, &local);
    // With true as the last argument, fields passed as null come from the current local time,
    // while the given hour still wins.
    tlTime_buildTimeStruct(&record, &hour, nullptr, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(record.tm_year, local.tm_year);
    EXPECT_EQ(record.tm_hour, 9);

    TChar text[16];
    EXPECT_EQ(tlTime_buildHourMinString(text, 7, 5), 0);
    EXPECT_EQ(utf8(text), "07:05");
}

TEST_F(BerlinTime, MillisecondTimes)
{
    EXPECT_EQ(tlTime_getDoubleFromTime(1721031630), 1721031630000.0);
    EXPECT_EQ(tlTime_getFromDouble(1500.0), 1u);
    // 1721031630.999 seconds lose their fraction and are not rounded up. Values out of range are
    // held at 0 or at 4294967295, the largest unsigned 32-bit number.
    EXPECT_EQ(tlTime_getFromDouble(1721031630999.0), 1721031630u);
    EXPECT_EQ(tlTime_getFromDouble(-5000.0), 0u);
    EXPECT_EQ(tlTime_getFromDouble(1e20), 4294967295u);
}

TEST_F(BerlinTime, ScanPeriodsFromSettings)
{
    const double dayStart = 1720994400 * kMs;  // 2024-07-15 00:00 summer time
    const double nextDay = 1721080800 * kMs;
    const double moment = 1721030400 * kMs;  // 10:00:00
    // Modes 0 to 4 and 8 work on whole days, 5 to 7 on the given moment. An open start is 0 and an
    // open end is the current time. Ends are inclusive: a day ends one millisecond before the next
    // begins. Mode 5 stops one second before the moment, and mode 6 starts five seconds after it.
    struct Case
    {
        int mode;
        double from, to;
        bool toIsNow;
    } cases[] = {
        {0, 0, dayStart - 1, false},    {1, dayStart, nextDay - 1, false},
        {2, nextDay, 0, true},          {3, 0, nextDay - 1, false},
        {4, dayStart, 0, true},         {5, 0, moment - kMs, false},
        {6, moment + 5 * kMs, 0, true}, {7, 0, moment, false},
        {8, dayStart, 0, true},
    };
    for (const auto& c : cases) {
        double from = -1, to = -1;
        // The clock is read before and after the call, so an end that means "now" must lie between
        // the two readings.
        const double before = std::time(nullptr) * kMs;
        EXPECT_EQ(tlTime_getPeriodFromSettings(&from, &to, c.mode, 2024, 7, 15, 10, 0, 0), 0) << c.mode;
        EXPECT_EQ(from, c.from) << c.mode;
        if (c.toIsNow) {
            EXPECT_GE(to, before) << c.mode;
            EXPECT_LE(to, std::time(nullptr) * kMs) << c.mode;
        } else {
            EXPECT_EQ(to, c.to) << c.mode;
        }
    }
    // On 31 January: to one millisecond before 1 February (winter time).
    double from = 0, to = 0;
    EXPECT_EQ(tlTime_getPeriodFromSettings(&from, &to, 1, 2024, 1, 31, 0, 0, 0), 0);
    EXPECT_EQ(from, 1706655600 * kMs);
    EXPECT_EQ(to, 1706742000 * kMs - 1);
    // The day the clocks go back has 25 hours.
    EXPECT_EQ(tlTime_getPeriodFromSettings(&from, &to, 1, 2024, 10, 27, 0, 0, 0), 0);
    // The end is inclusive, hence the + 1. A fixed 86400 seconds would end this day at 23:00.
    EXPECT_EQ(to - from + 1, 25 * 3600 * kMs);

    from = to = -7;
    EXPECT_EQ(tlTime_getPeriodFromSettings(&from, &to, 9, 2024, 7, 15, 0, 0, 0), 0x8000);
    EXPECT_EQ(tlTime_getPeriodFromSettings(&from, &to, -1, 2024, 7, 15, 0, 0, 0), 0x8000);
    EXPECT_EQ(from, -7);
    EXPECT_EQ(to, -7);
}

TEST_F(BerlinTime, SettingsFromPeriodUndoTheModes)
{
    struct Settings
    {
        int year, month, day, hour, minute, second;
    };
    // Stepping back one day from these dates crosses a leap day and a year's end, and stepping
    // forward from the last spans 25 hours.
    const std::vector<Settings> days = {
        {2024, 7, 15, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, {2024, 10, 27, 0, 0, 0}};
    // Mode 6 turns 29 February 23:59:59 into 1 March 00:00:04, and mode 5 turns 1 January 00:00:00
    // into 31 December 23:59:59. The way back has to cross the same boundaries.
    const std::vector<Settings> moments = {{2024, 7, 15, 10, 0, 0}, {2024, 2, 29, 23, 59, 59}, {2025, 1, 1, 0, 0, 0}};
    for (int mode = 0; mode <= 8; ++mode) {
        const bool usesMoment = mode >= 5 && mode <= 7;
        for (const Settings& s : usesMoment ? moments : days) {
            double from = 0, to = 0;
            ASSERT_EQ(
                tlTime_getPeriodFromSettings(&from, &to, mode, s.year, s.month, s.day, s.hour, s.minute, s.second), 0);
            // Time values are whole seconds (milliseconds divided by 1000, fraction dropped).
            Settings back{-1, -1, -1, -1, -1, -1};
            // A day's end of 23:59:59.999 arrives here as 23:59:59.
            EXPECT_EQ(tlTime_getSettingsFromPeriod(tlTime_getFromDouble(from), tlTime_getFromDouble(to), mode,
                                                   &back.year, &back.month, &back.day, &back.hour, &back.minute,
                                                   &back.second),
                      0);
            EXPECT_EQ(back.year, s.year) << "mode " << mode;
            EXPECT_EQ(back.month, s.month) << "mode " << mode;
            EXPECT_EQ(back.day, s.day) << "mode " << mode << " day " << s.day;
            if (usesMoment) {
                EXPECT_EQ(back.hour, s.hour) << "mode " << mode;
                EXPECT_EQ(back.minute, s.minute) << "mode " << mode;
                EXPECT_EQ(back.second, s.second) << "mode " << mode;
            }
        }
    }
    EXPECT_EQ(tlTime_getSettingsFromPeriod(0, 0, 9, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0x8000);
    // Null outputs are skipped, not refused.
    EXPECT_EQ(tlTime_getSettingsFromPeriod(0, 1720994400, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(BerlinTime, FieldsBeyondTheCalendarNameNoTime)
{
    // Values whose record fields would overflow are refused, not wrapped
    // round into some other time.
    EXPECT_EQ(tlTime_getFromString(u"Wed Jan 02 02:03:55 -2147483648"), -1);
    double from = -7, to = -7;
    // INT_MIN minus 1900 for the year or minus 1 for the month does not fit an int, nor does the
    // day after INT_MAX, where the period would end.
    EXPECT_EQ(tlTime_getPeriodFromSettings(&from, &to, 1, INT_MIN, 1, 1, 0, 0, 0), 0x8000);
    EXPECT_EQ(tlTime_getPeriodFromSettings(&from, &to, 1, 2024, INT_MIN, 1, 0, 0, 0), 0x8000);
    EXPECT_EQ(tlTime_getPeriodFromSettings(&from, &to, 1, 2024, 7, INT_MAX, 0, 0, 0), 0x8000);
    EXPECT_EQ(from, -7);
    EXPECT_EQ(to, -7);
    int year = -1;
    // This count lies hundreds of billions of years ahead, more than tm_year can hold.
    EXPECT_EQ(tlTime_getSettingsFromPeriod(0, INT64_MAX, 0, &year, nullptr, nullptr, nullptr, nullptr, nullptr),
              0x8000);
    EXPECT_EQ(tlTime_getSettingsFromPeriod(INT64_MIN, 0, 6, &year, nullptr, nullptr, nullptr, nullptr, nullptr),
              0x8000);
    EXPECT_EQ(year, -1);
}

TEST_F(BerlinTime, FileRecordTimeIsReadAsLocalTimeWithSummerTime)
{
    findfileinfo record{};
    // Hour or year starts at bit 16, minute or month at bit 8, and second or day fills the low
    // byte.
    record.time = (14u << 16) | (30u << 8) | 5u;             // 14:30:05
    record.date = (2024u << 16) | (7u << 8) | 15u;           // 15 Jul 2024, summer time (UTC+2)
    EXPECT_EQ(tlTime_getFromFileInfo(&record), 1721046605);  // 2024-07-15 12:30:05 UTC
    // The clock time stays the same, yet the offset changes to one hour: it follows the record's
    // date, not the season in which the test runs.
    record.date = (2024u << 16) | (1u << 8) | 15u;           // 15 Jan 2024, winter time (UTC+1)
    EXPECT_EQ(tlTime_getFromFileInfo(&record), 1705325405);  // 2024-01-15 13:30:05 UTC
    Int64 now = static_cast<Int64>(std::time(nullptr));
    EXPECT_LE(std::llabs(tlTime_getFromFileInfo(nullptr) - now), 2);
}
