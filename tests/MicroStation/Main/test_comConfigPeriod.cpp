// The time ranges of the scan period.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>

#include "../Watermark/watermarkFixture.h"
#include "comConfig.h"
#include "mainSettings.h"
#include "msModelDriver.h"
#include "testSupport.h"
#include "tlDgnFile.h"
#include "watermarkInfo.h"

namespace {

// Milliseconds since 1970 of a local date and time.
double localMs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm t{};
    // A tm counts years from 1900 and months from 0, so March 2020 is stored as 120 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 leaves it to mktime to find out whether summer time applies on that date; a fixed 0 would
    // shift summer dates by an hour in zones that use it.
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t)) * 1000.0;
}

// Whole seconds only, and the code under test reads the clock at another moment, so comparisons
// with this value allow 5000 ms.
double nowMs() { return static_cast<double>(std::time(nullptr)) * 1000.0; }

// The outputs of one call. No range checked here begins or ends at -1, so that value would show an
// output the call did not fill in.
struct Ranges
{
    double start1 = -1, end1 = -1, start2 = -1, end2 = -1;
    bool until = false;
};

// A stand-in model pointer: modes 0 and 2 never read the model.
DgnModelRef* const MODEL = reinterpret_cast<DgnModelRef*>(0x1000);

// A watermark cell's linkages: certified and (for an invalidated one)
// invalidated at the moments given (milliseconds), a digital signature or not.
std::vector<watermarkFixture::Bytes> watermarkCell(double certified, double invalidated, bool signature)
{
    WatermarkInfo info = watermarkFixture::sampleRecord();
    info.certifiedTime = static_cast<UInt32>(certified / 1000.0);
    info.validity = invalidated > 0 ? WATERMARK_INVALID_CHANGED : WATERMARK_VALID;
    // An invalidated time of 0 means the watermark is still valid, and its status time is then the
    // time it was certified.
    info.statusTime = invalidated > 0 ? static_cast<UInt32>(invalidated / 1000.0) : info.certifiedTime;
    WatermarkBuildSwitches switches{};
    switches.digitalSignature = signature;
    watermarkUserData_free(&info);  // the digest is built anew
    waterMarkInfo_build2(&info, &switches);
    // The linkages must be taken before the record is freed; the bytes are returned in vectors of
    // their own and outlive it.
    std::vector<watermarkFixture::Bytes> linkages = watermarkFixture::linkagesOf(info);
    watermarkUserData_free(&info);
    return linkages;
}

struct ScanPeriodRange : ::testing::Test
{
    PERIOD_DATE date1{}, date2{};
    testSupport::TempDir temp{"comConfigPeriod"};
    // Opens a design file whose model holds the watermark cells given.
    DgnModelRef* openWatermarks(const std::vector<std::vector<watermarkFixture::Bytes>>& cells)
    {
        std::ofstream(temp / "period.dgn.txt") << watermarkFixture::designWithCells(cells);
        EXPECT_EQ(dgnhost_openDesignFile((temp / "period.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        return tlDgnFile_getActiveModel();
    }
    // The defaults leave the second date inactive, so a test that names only a segment and a mode
    // looks at the first range alone.
    Ranges run(int segment1, int mode1, int segment2 = 0, int mode2 = 0, int op = 0, bool date2Active = false,
               DgnModelRef* model = MODEL)
    {
        Ranges r;
        // The function takes both segments and then both modes, while run() takes segment and mode
        // in pairs. Keep the crossing here in mind when adding a parameter.
        EXPECT_EQ(comConfig_getScanPeriodRange(&r.start1, &r.end1, &r.start2, &r.end2, model, segment1, segment2, mode1,
                                               mode2, op, 0, &date1, &date2, date2Active, &r.until),
                  0);
        return r;
    }
};

TEST_F(ScanPeriodRange, GivenDateBeforeAndAfter)
{
    // The first three values are the time of day and the last three the date. The time is set on
    // purpose: whole days are compared, so the call must replace it in date1 itself.
    date1 = {30, 10, 8, 15, 3, 2020};
    Ranges before = run(0, 0);
    EXPECT_EQ(before.start1, 0.0);
    // Segment 0 runs from 0 to the last millisecond before the 15th begins, so the day itself is
    // not included.
    EXPECT_EQ(before.end1, localMs(2020, 3, 15) - 1.0);  // 14/3/2020 23:59:59.999
    EXPECT_EQ(date1.iHour, 0);
    EXPECT_EQ(date1.iSec, 0);

    Ranges after = run(1, 0);
    // Segment 1 starts when the 15th is over, at midnight of the 16th, and date1 is moved to
    // 23:59:59 to match.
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
    // After today would start tomorrow at midnight and end now, which is backwards. The two ends
    // are exchanged, so the range runs from now to that midnight.
    Ranges r = run(1, 2);
    std::time_t now = std::time(nullptr);
    std::tm today = *std::localtime(&now);
    // mktime carries a day past the end of the month into the next one, so day 32 of January
    // becomes 1 February.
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
    // The signature is the oldest of all, from 2020. It would win as the earliest certified moment
    // if mode 3 counted signatures.
    DgnModelRef* model = openWatermarks({
        watermarkCell(t1, 0, false),
        watermarkCell(t1, 0, false),
        watermarkCell(localMs(2021, 6, 1, 9, 0, 0), localMs(2021, 7, 1), false),
        watermarkCell(localMs(2021, 4, 1, 9, 0, 0), localMs(2021, 8, 2, 12, 0, 0), false),
        watermarkCell(localMs(2020, 1, 1, 8, 0, 0), 0, true),
    });
    ASSERT_NE(model, nullptr);
    struct Case
    {
        int mode;
        double moment;
    };
    // Modes 3 and 4 pick the first and last certified moment, 5 and 6 the first and last
    // invalidated one, 7 and 8 the first and last signature. There is one signature, so 7 and 8
    // give the same moment.
    const Case cases[] = {
        {3, localMs(2021, 4, 1, 9, 0, 0)},  {4, localMs(2021, 6, 1, 9, 0, 0)}, {5, localMs(2021, 7, 1)},
        {6, localMs(2021, 8, 2, 12, 0, 0)}, {7, localMs(2020, 1, 1, 8, 0, 0)}, {8, localMs(2020, 1, 1, 8, 0, 0)},
    };
    for (const Case& c : cases) {
        Ranges before = run(0, c.mode, 0, 0, 0, false, model);
        EXPECT_EQ(before.start1, 0.0) << c.mode;
        // The margins differ: before ends one second ahead of the moment, after starts five
        // seconds behind it, so the watermark's own moment is in neither range.
        EXPECT_EQ(before.end1, c.moment - 1000.0) << c.mode;
        Ranges after = run(1, c.mode, 0, 0, 0, false, model);
        EXPECT_EQ(after.start1, c.moment + 5000.0) << c.mode;
    }
    // The moment found is also written back to date1; these values come from the last case, the
    // signature of 1 January 2020 at 8:00.
    EXPECT_EQ(date1.iYear, 2020);
    EXPECT_EQ(date1.iHour, 8);

    // Only the two watermarks of the same moment: modes 3 and 4 agree.
    model = openWatermarks({watermarkCell(t1, 0, false), watermarkCell(t1, 0, false)});
    EXPECT_EQ(run(0, 3, 0, 0, 0, false, model).end1, t1 - 1000.0);
    EXPECT_EQ(run(0, 4, 0, 0, 0, false, model).end1, t1 - 1000.0);
    // No signatures and no invalidated watermarks: everything until now.
    for (int mode : {5, 8, 10}) {
        Ranges r = run(0, mode, 0, 0, 0, false, model);
        EXPECT_EQ(r.start1, 0.0) << mode;
        EXPECT_NEAR(r.end1, nowMs(), 5000.0) << mode;
    }
}

TEST_F(ScanPeriodRange, UntilJoinsTheTwoRanges)
{
    date1 = {0, 0, 0, 15, 3, 2020};
    date2 = {0, 0, 0, 20, 3, 2020};
    // After the 15th gives a start on the 16th, and before the 20th gives an end on the 19th at
    // 23:59:59.999. Operator 2 puts that end in place of the first range's, which would otherwise
    // be now.
    Ranges r = run(1, 0, 0, 0, 2, true);
    EXPECT_TRUE(r.until);
    EXPECT_EQ(r.start1, localMs(2020, 3, 16));
    EXPECT_EQ(r.end1, localMs(2020, 3, 20) - 1.0);
    EXPECT_EQ(r.end1, r.end2);

    // Without every output the operator is not applied.
    double start1 = 0, end1 = 0;
    // Set to true beforehand, so that the false below shows the call writes the flag even when it
    // cannot join the ranges.
    bool until = true;
    comConfig_getScanPeriodRange(&start1, &end1, nullptr, nullptr, MODEL, 1, 0, 0, 0, 2, 0, &date1, &date2, true,
                                 &until);
    EXPECT_FALSE(until);
    EXPECT_NEAR(end1, nowMs(), 5000.0);
}

TEST_F(ScanPeriodRange, ConversionTimeWithoutAModelIsZero)
{
    // An arbitrary date that must be overwritten by the local form of time 0. It is compared with
    // localtime's own answer, as the day and hour depend on the time zone.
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
