// tlTime: dates, times and scan periods.
//
// Time values are seconds since 1970 (64-bit); millisecond times are doubles
// (the host's element modification times). Broken-down conversions work in
// local time; months are 1 to 12 and years full (1901 to 9999) at this
// interface. The daylight-saving state of a local time is decided by the
// calendar.
#pragma once
#include <ctime>

#include "tlTypes.h"

struct TLLIB_TIME_AND_DATE
{
    int32_t iSec;    // 0 to 59
    int32_t iMin;    // 0 to 59
    int32_t iHour;   // 0 to 23
    int32_t iDay;    // 1 to 31
    int32_t iMonth;  // 1 to 12
    int32_t iYear;   // full year
};

constexpr int TLTIME_YEAR_FIRST = 1901;
constexpr int TLTIME_YEAR_LAST = 9999;

// Scan-period modes of tlTime_getPeriodFromSettings.
enum
{
    TLTIME_PERIOD_BeforeDay = 0,
    TLTIME_PERIOD_OnDay = 1,
    TLTIME_PERIOD_AfterDay = 2,
    TLTIME_PERIOD_OnOrBeforeDay = 3,
    TLTIME_PERIOD_OnOrAfterDay = 4,
    TLTIME_PERIOD_BeforeMoment = 5,
    TLTIME_PERIOD_AfterMoment = 6,
    TLTIME_PERIOD_UpToMoment = 7,
    TLTIME_PERIOD_SinceDay = 8,
};

// "Wed Jan 02 02:03:55 1980" (no line feed) of the time; a static buffer that
// the next call of either function overwrites; empty for a time before 1970.
TChar* tlTime_getTimeAsString(Int64 time);
TChar* tlTime_getAsString();
// Reads the text that tlTime_getTimeAsString writes; 0 for a null text.
Int64 tlTime_getFromString(const TChar* text);
// 0 to 11 for a text beginning with "Jan" to "Dec" (any case); 0 otherwise.
int tlTime_getMonthFromString(const TChar* text);

// Local time of the value into the record; nothing for a null record or a
// time the calendar cannot convert.
void tlTime_buildDateAndTimeStructFromTimeT(TLLIB_TIME_AND_DATE* record, Int64 time);
// The record's date, hour and minute (seconds not used) as a time value;
// fields out of range count as 0. 0 for a null record; -1 when the calendar
// cannot convert it.
Int64 tlTime_getTimeTFromDateAndTimeStruct(const TLLIB_TIME_AND_DATE* record);
// The modification time of a file record found by the host's finder (its
// packed date and time read as a local time); the current time for null.
Int64 tlTime_getFromFileInfo(const struct findfileinfo* record);
// Starts the C runtime record from now (startFromNow) or all zero and takes
// each given field that is in range (month stored less 1, year less 1900).
// 0; 0x8000 for a null record.
int tlTime_buildTimeStruct(struct tm* record, const int* hour, const int* minute, const int* day, const int* month,
                           const int* year, bool startFromNow);

// "05-Mar-2024" ("%d-%b-%Y", at most 64 characters), or
// "<INVALID DATE>: year-month-day" for values out of range. 0.
int tlTime_buildDateString(TChar* out, int day, int month, int year);
// "%H:%M" of today at that hour and minute. 0.
int tlTime_buildHourMinString(TChar* out, int hour, int minute);
// The locale's full month name ("%B", at most 256 characters) of the first
// day of that month in 2009 (months outside 1 to 12 carry into other years).
// "Invalid Month" and 0x8000 when the calendar cannot represent the date;
// 0x8000 for a null text.
int tlTime_getMonthName(TChar* out, int month);
// "%B %Y" of the first day of the month; "Invalid Date" when the calendar
// cannot represent it. 0; 0x8000 for a null text.
int tlTime_getMonthYearString(TChar* out, int month, int year);
// "1 day, 1 hour, 1 min, 1.0 sec." within outSize units. 0; 0x8000 for a
// null text.
int tlTime_formatTimeElapsed(TChar* out, int outSize, double seconds);

// Seconds to milliseconds.
double tlTime_getDoubleFromTime(Int64 time);
// Milliseconds to whole seconds (0 below 0, 4294967295 above).
UInt32 tlTime_getFromDouble(double milliseconds);

// The scan period of the mode (TLTIME_PERIOD_*) and date (hour, minute and
// second for modes 5 to 7) as milliseconds from and to. 0; 0x8000 for
// another mode or a date the calendar cannot convert (outputs unset).
int tlTime_getPeriodFromSettings(double* from, double* to, int mode, int year, int month, int day, int hour, int minute,
                                 int second);
// The date (and moment) of a period of that mode given as time values from
// and to; each output may be null. Undoes tlTime_getPeriodFromSettings. 0;
// 0x8000 for another mode.
int tlTime_getSettingsFromPeriod(Int64 from, Int64 to, int mode, int* year, int* month, int* day, int* hour,
                                 int* minute, int* second);
