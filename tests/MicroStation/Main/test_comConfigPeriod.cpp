// The time ranges of the scan period.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "comConfig.h"
#include "mainSettings.h"
#include "watermarkRead.h"

namespace {

// Milliseconds since 1970 of a local date and time.
double localMs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t)) * 1000.0;
}

double nowMs() { return static_cast<double>(std::time(nullptr)) * 1000.0; }

struct Ranges
{
    double start1 = -1, end1 = -1, start2 = -1, end2 = -1;
    bool until = false;
};

// A stand-in model pointer: the watermark records are keyed by it, and no
// other reader is reached for modes 0 and 2 to 10.
DgnModelRef* const MODEL = reinterpret_cast<DgnModelRef*>(0x1000);

struct ScanPeriodRange : ::testing::Test
{
    PERIOD_DATE date1{}, date2{};
    void TearDown() override { watermarkRead_setRecords(MODEL, {}); }
    Ranges run(int segment1, int mode1, int segment2 = 0, int mode2 = 0, int op = 0, bool date2Active = false,
               DgnModelRef* model = MODEL)
    {
        Ranges r;
        EXPECT_EQ(comConfig_getScanPeriodRange(&r.start1, &r.end1, &r.start2, &r.end2, model, segment1, segment2, mode1,
                                               mode2, op, 0, &date1, &date2, date2Active, &r.until),
                  0);
        return r;
    }
};

TEST_F(ScanPeriodRange, GivenDateBeforeAndAfter)
{
    date1 = {30, 10, 8, 15, 3, 2020};
    Ranges before = run(0, 0);
    EXPECT_EQ(before.start1, 0.0);
    EXPECT_EQ(before.end1, localMs(2020, 3, 15) - 1.0);  // 14/3/2020 23:59:59.999
    EXPECT_EQ(date1.iHour, 0);
    EXPECT_EQ(date1.iSec, 0);

    Ranges after = run(1, 0);
    EXPECT_EQ(after.start1, localMs(2020, 3, 16));
    EXPECT_NEAR(after.end1, nowMs(), 5000.0);
    EXPECT_EQ(date1.iHour, 23);
    EXPECT_EQ(date1.iMin, 59);
    EXPECT_EQ(date1.iSec, 59);
    // The second range is not computed while its date is inactive.
    EXPECT_EQ(after.start2, 0.0);
    EXPECT_NEAR(after.end2, nowMs(), 5000.0);
}

TEST_F(ScanPeriodRange, TodayAfterIsSwappedToRunFromNow)
{
    Ranges r = run(1, 2);
    std::time_t now = std::time(nullptr);
    std::tm today = *std::localtime(&now);
    double tomorrow = localMs(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday + 1);
    EXPECT_NEAR(r.start1, nowMs(), 5000.0);
    EXPECT_EQ(r.end1, tomorrow);
    EXPECT_EQ(date1.iDay, today.tm_mday);
    EXPECT_EQ(date1.iYear, today.tm_year + 1900);
}

TEST_F(ScanPeriodRange, WatermarkModes)
{
    // Two watermarks certified at the same moment, a later one, a digital
    // signature and two invalidated watermarks.
    const double t1 = localMs(2021, 5, 4, 10, 0, 0);
    watermarkRead_setRecords(MODEL, {
                                        {t1, 0, 0, 1},
                                        {t1, 0, 0, 1},
                                        {localMs(2021, 6, 1, 9, 0, 0), localMs(2021, 7, 1), 0, 0},
                                        {localMs(2021, 4, 1, 9, 0, 0), localMs(2021, 8, 2, 12, 0, 0), 0, 0},
                                        {localMs(2020, 1, 1, 8, 0, 0), 0, WATERMARK_KIND_DIGITAL_SIGNATURE, 1},
                                    });
    struct Case
    {
        int mode;
        double moment;
    };
    const Case cases[] = {
        {3, localMs(2021, 4, 1, 9, 0, 0)},  {4, localMs(2021, 6, 1, 9, 0, 0)}, {5, localMs(2021, 7, 1)},
        {6, localMs(2021, 8, 2, 12, 0, 0)}, {7, localMs(2020, 1, 1, 8, 0, 0)}, {8, localMs(2020, 1, 1, 8, 0, 0)},
    };
    for (const Case& c : cases) {
        Ranges before = run(0, c.mode);
        EXPECT_EQ(before.start1, 0.0) << c.mode;
        EXPECT_EQ(before.end1, c.moment - 1000.0) << c.mode;
        Ranges after = run(1, c.mode);
        EXPECT_EQ(after.start1, c.moment + 5000.0) << c.mode;
    }
    EXPECT_EQ(date1.iYear, 2020);
    EXPECT_EQ(date1.iHour, 8);

    // Only the two watermarks of the same moment: modes 3 and 4 agree.
    watermarkRead_setRecords(MODEL, {{t1, 0, 0, 1}, {t1, 0, 0, 1}});
    EXPECT_EQ(run(0, 3).end1, t1 - 1000.0);
    EXPECT_EQ(run(0, 4).end1, t1 - 1000.0);
    // No signatures and no invalidated watermarks: everything until now.
    for (int mode : {5, 8, 10}) {
        Ranges r = run(0, mode);
        EXPECT_EQ(r.start1, 0.0) << mode;
        EXPECT_NEAR(r.end1, nowMs(), 5000.0) << mode;
    }
}

TEST_F(ScanPeriodRange, UntilJoinsTheTwoRanges)
{
    date1 = {0, 0, 0, 15, 3, 2020};
    date2 = {0, 0, 0, 20, 3, 2020};
    Ranges r = run(1, 0, 0, 0, 2, true);
    EXPECT_TRUE(r.until);
    EXPECT_EQ(r.start1, localMs(2020, 3, 16));
    EXPECT_EQ(r.end1, localMs(2020, 3, 20) - 1.0);
    EXPECT_EQ(r.end1, r.end2);

    // Without every output the operator is not applied.
    double start1 = 0, end1 = 0;
    bool until = true;
    comConfig_getScanPeriodRange(&start1, &end1, nullptr, nullptr, MODEL, 1, 0, 0, 0, 2, 0, &date1, &date2, true,
                                 &until);
    EXPECT_FALSE(until);
    EXPECT_NEAR(end1, nowMs(), 5000.0);
}

TEST_F(ScanPeriodRange, ConversionTimeWithoutAModelIsZero)
{
    date1 = {1, 2, 3, 4, 5, 2006};
    Ranges r = run(0, 1, 0, 0, 0, false, nullptr);
    std::time_t zero = 0;
    std::tm epoch = *std::localtime(&zero);
    EXPECT_EQ(date1.iYear, epoch.tm_year + 1900);
    EXPECT_EQ(date1.iDay, epoch.tm_mday);
    EXPECT_EQ(date1.iHour, epoch.tm_hour);
    // Everything before T = 0, ordered.
    EXPECT_EQ(r.start1, -1000.0);
    EXPECT_EQ(r.end1, 0.0);
}

}  // namespace
