// comConfig: the configuration block.
#include "comConfig.h"

#include <ctime>
#include <utility>

#include "mainSettings.h"
#include "tlTime.h"

namespace {

// One range: the given date (mode 0) by its segment; other modes from 0 until now.
void periodRange(double* start, double* end, int segment, int mode, PERIOD_DATE* date, double now)
{
    // The full range from 0 until now is the fallback: it stays when the mode is not 0, the date
    // is null or the lookup returns non-zero.
    double from = 0, to = now;
    if (mode == 0 && date) {
        // The time fields are written into the caller's own date; the lookup below gets just year,
        // month and day, and the segment picks the period constant.
        date->iHour = date->iMin = date->iSec = 0;
        if (segment == 1) {
            date->iHour = 23;
            date->iMin = date->iSec = 59;
        }
        double a = 0, b = 0;
        if (tlTime_getPeriodFromSettings(&a, &b, segment == 1 ? TLTIME_PERIOD_BeforeDay + 2 : TLTIME_PERIOD_BeforeDay,
                                         date->iYear, date->iMonth, date->iDay, 0, 0, 0) == 0) {
            from = a;
            to = b;
        }
    }
    if (start)
        *start = from;
    if (end)
        *end = to;
}

}  // namespace

// seam: until the scan period range lands
int comConfig_getScanPeriodRange(double* start1, double* end1, double* start2, double* end2, DgnModelRef*,
                                 int segment1, int segment2, int mode1, int mode2, int op, int,
                                 PERIOD_DATE* date1, PERIOD_DATE* date2, bool date2Active, bool* until)
{
    // std::time counts seconds; the ranges are in milliseconds.
    double now = static_cast<double>(std::time(nullptr)) * 1000.0;
    if (until)
        *until = false;
    periodRange(start1, end1, segment1, mode1, date1, now);
    if (start2)
        *start2 = 0;
    if (end2)
        *end2 = now;
    if (date2Active)
        periodRange(start2, end2, segment2, mode2, date2, now);
    if (start1 && end1 && *start1 > *end1)
        std::swap(*start1, *end1);
    // An end of 0 is left where it is, so such a range is not turned round.
    if (date2Active && start2 && end2 && *end2 != 0 && *end2 < *start2)
        std::swap(*start2, *end2);
    // This runs after both swaps: 100 to 200 and 300 to 400 become 100 to 400 in the first range.
    if (op == 2 && start1 && end1 && start2 && end2) {
        if (until)
            *until = true;
        *end1 = *end2;
    }
    return 0;
}
