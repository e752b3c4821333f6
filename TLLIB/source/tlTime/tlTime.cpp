/*
 * Converts between time values in seconds, broken-down local records, fixed-layout texts and the
 * millisecond bounds of scan periods. Most of the work passes through two helpers: toLocal splits
 * a value into calendar fields, and fromLocal turns fields back into a value, normalising them in
 * place. Records given to fromLocal carry a daylight-saving flag of -1, so the platform decides
 * whether summer time applied on that date. The period functions form a pair: one turns a mode and
 * a date into two bounds, the other steps a bound back to the date. The ctime texts share one
 * static buffer.
 */
#include "tlTime.h"
#include "mdlFile.h"

#include "tlStringCat.h"
#include "tlTChar.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const char16_t* const kMonths[12] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                     u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

bool validYear(long long year) { return year >= TLTIME_YEAR_FIRST && year <= TLTIME_YEAR_LAST; }

// Local time of a time value; false when the calendar cannot convert it.
bool toLocal(Int64 time, struct tm& out)
{
    time_t t = static_cast<time_t>(time);
    return localtime_r(&t, &out) != nullptr;
}

// Local record to a time value with the calendar (mktime normalises fields
// out of range); false when it cannot be represented.
bool fromLocal(struct tm& record, Int64& out)
{
    // mktime returns -1 both for a failure and for the valid second just before 1970. Clearing
    // errno first lets the test below tell the two apart; without it a stale error would reject
    // that second.
    errno = 0;
    time_t t = mktime(&record);
    if (t == static_cast<time_t>(-1) && errno != 0)
        return false;
    out = static_cast<Int64>(t);
    return true;
}

// A cleared record with the day's date at 00:00:00; the daylight-saving state
// is left to the calendar.
struct tm dayRecord(int year, int month, int day)
{
    struct tm record;
    std::memset(&record, 0, sizeof record);
    record.tm_year = year - 1900;
    record.tm_mon = month - 1;
    record.tm_mday = day;
    // With 0 here mktime would take the fields as standard time, and a summer date would come out
    // an hour off.
    record.tm_isdst = -1;
    return record;
}

// Copies the C runtime's ctime text without the line feed.
void copyLine(TChar* out, int capacity, const TChar* text)
{
    int n = 0;
    if (text)
        for (; n < capacity - 1 && text[n] && text[n] != u'\n'; ++n)
            out[n] = text[n];
    // The loop stops at capacity - 1, so the terminator fits whenever capacity is at least 1. A
    // null text leaves n at 0 and gives an empty string.
    out[n] = 0;
}

// Reads the decimal number at a position of the text when the text reaches
// it; false otherwise.
bool numberAt(const TChar* text, size_t length, size_t position, int& out)
{
    if (position >= length)
        return false;
    out = tlTChar_atoi(text + position);
    return true;
}

// Normalises a month of 2009 or of the given year into the calendar's range;
// false when the year that results is outside the accepted years.
bool firstOfMonth(long long month, long long year, struct tm& record)
{
    long long m0 = month - 1;
    // Floor division by 12, because plain integer division would round negative months towards
    // zero. Month 0 gives m0 = -1, carry = -1 and so December of the year before; month 13 gives
    // m0 = 12, carry = 1 and January of the next year. The long long type keeps month - 1 and year
    // + carry from overflowing for extreme int arguments.
    long long carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    long long y = year + carry;
    if (!validYear(y))
        return false;
    record = dayRecord(static_cast<int>(y), static_cast<int>(m0 - carry * 12) + 1, 1);
    Int64 unused;
    // The value itself is not needed: the call proves that the calendar can represent the date and
    // fills in the record's remaining fields, such as the weekday.
    return fromLocal(record, unused);
}

}  // namespace

// ---- texts of a time value ----

TChar* tlTime_getTimeAsString(Int64 time)
{
    static TChar buffer[32];
    copyLine(buffer, 32, tlTChar_ctime(&time));
    return buffer;
}

TChar* tlTime_getAsString() { return tlTime_getTimeAsString(static_cast<Int64>(std::time(nullptr))); }

int tlTime_getMonthFromString(const TChar* text)
{
    if (!text)
        return 0;
    for (int m = 0; m < 12; ++m) {
        int i = 0;
        for (; i < 3; ++i) {
            // Comparison stops at the first mismatch, and a terminator matches no letter, so a
            // text shorter than three characters is not read past its end. Only A to Z are folded
            // to lower case.
            TChar c = text[i];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<TChar>(c - u'A' + u'a');
            if (c != kMonths[m][i])
                break;
        }
        if (i == 3)
            return m;
    }
    return 0;
}

Int64 tlTime_getFromString(const TChar* text)
{
    if (!text)
        return 0;
    struct tm record;
    // Starting from the current time means that a field the text is too short to reach keeps
    // today's value: "Wed Jan 02" sets month and day, while hour, minute, second and year stay as
    // now.
    if (!toLocal(static_cast<Int64>(std::time(nullptr)), record))
        std::memset(&record, 0, sizeof record);
    size_t length = tlTChar_strlen(text);
    // "Wed Jan 02 02:03:55 1980": month at 4, day 8, hour 11, minute 14,
    // second 17, year 20.
    if (length > 4)
        record.tm_mon = tlTime_getMonthFromString(text + 4);
    int value;
    if (numberAt(text, length, 8, value))
        record.tm_mday = value;
    if (numberAt(text, length, 11, value))
        record.tm_hour = value;
    if (numberAt(text, length, 14, value))
        record.tm_min = value;
    if (numberAt(text, length, 17, value))
        record.tm_sec = value;
    if (numberAt(text, length, 20, value)) {
        // A year below what the record's field can hold names no time.
        if (value < INT_MIN + 1900)
            return -1;
        record.tm_year = value - 1900;
    }
    // The record still holds the daylight-saving state of now, which would shift a text from the
    // other half of the year by an hour.
    record.tm_isdst = -1;
    Int64 result;
    return fromLocal(record, result) ? result : -1;
}

// ---- records ----

void tlTime_buildDateAndTimeStructFromTimeT(TLLIB_TIME_AND_DATE* record, Int64 time)
{
    struct tm local;
    if (!record || !toLocal(time, local))
        return;
    record->iSec = local.tm_sec;
    record->iMin = local.tm_min;
    record->iHour = local.tm_hour;
    record->iDay = local.tm_mday;
    record->iMonth = local.tm_mon + 1;
    record->iYear = local.tm_year + 1900;
}

Int64 tlTime_getTimeTFromDateAndTimeStruct(const TLLIB_TIME_AND_DATE* record)
{
    if (!record)
        return 0;
    struct tm local;
    // A field that fails its range check below keeps this 0. For mktime, day 0 is the last day of
    // the preceding month, month 0 is January and year 0 is 1900, so day 0 of March 2024 becomes
    // 29 February 2024.
    std::memset(&local, 0, sizeof local);
    local.tm_isdst = -1;
    if (inRange(record->iHour, 0, 23))
        local.tm_hour = record->iHour;
    if (inRange(record->iMin, 0, 59))
        local.tm_min = record->iMin;
    if (inRange(record->iDay, 1, 31))
        local.tm_mday = record->iDay;
    if (inRange(record->iMonth, 1, 12))
        local.tm_mon = record->iMonth - 1;
    if (validYear(record->iYear))
        local.tm_year = record->iYear - 1900;
    Int64 result;
    return fromLocal(local, result) ? result : -1;
}

Int64 tlTime_getFromFileInfo(const findfileinfo* record)
{
    if (!record)
        return static_cast<Int64>(std::time(nullptr));
    struct tm local;
    std::memset(&local, 0, sizeof local);
    local.tm_isdst = -1;
    // Seconds, minutes and hours sit in the low three bytes of time; day and month sit in the low
    // two bytes of date, with the year above them. A date of 0x07E80305 is 5 March 2024, and a
    // time of 0x000E1E2D is 14:30:45.
    local.tm_sec = static_cast<int>(record->time & 0xFF);
    local.tm_min = static_cast<int>((record->time >> 8) & 0xFF);
    local.tm_hour = static_cast<int>((record->time >> 16) & 0xFF);
    local.tm_mday = static_cast<int>(record->date & 0xFF);
    local.tm_mon = static_cast<int>((record->date >> 8) & 0xFF) - 1;
    local.tm_year = static_cast<int>(record->date >> 16) - 1900;
    Int64 result;
    return fromLocal(local, result) ? result : -1;
}

// Fields that are null or out of range are skipped without an error, keeping their starting value.
// The record is not run through mktime, so the weekday, day of the year and daylight-saving flag
// still belong to the starting time, not to the fields set here.
int tlTime_buildTimeStruct(struct tm* record, const int* hour, const int* minute, const int* day, const int* month,
                           const int* year, bool startFromNow)
{
    if (!record)
        return TLLIB_ERROR;
    std::memset(record, 0, sizeof *record);
    if (startFromNow)
        toLocal(static_cast<Int64>(std::time(nullptr)), *record);
    if (hour && inRange(*hour, 0, 23))
        record->tm_hour = *hour;
    if (minute && inRange(*minute, 0, 59))
        record->tm_min = *minute;
    if (day && inRange(*day, 1, 31))
        record->tm_mday = *day;
    if (month && inRange(*month, 1, 12))
        record->tm_mon = *month - 1;
    if (year && validYear(*year))
        record->tm_year = *year - 1900;
    return TLLIB_SUCCESS;
}

// ---- date texts ----

int tlTime_buildDateString(TChar* out, int day, int month, int year)
{
    if (!out)
        return TLLIB_ERROR;
    if (inRange(day, 1, 31) && inRange(month, 1, 12) && validYear(year)) {
        struct tm record = dayRecord(year, month, day);
        // The limit of 65 counts the terminator, so the caller's buffer needs at least 65 units.
        // strftime returns 0 when the text does not fit and leaves the buffer's contents
        // unspecified, hence the fallback that rewrites it.
        if (tlTChar_strftime(out, 65, u"%d-%b-%Y", &record) > 0)
            return TLLIB_SUCCESS;
    }
    // Takes at most 51 characters even with three 11-character numbers, so it fits the same 65
    // units.
    tlTChar_sprintf(out, u"<INVALID DATE>: %d-%d-%d", year, month, day);
    return TLLIB_SUCCESS;
}

int tlTime_buildHourMinString(TChar* out, int hour, int minute)
{
    if (!out)
        return TLLIB_ERROR;
    struct tm record;
    // Because the record starts from now, an hour or minute out of range shows the current one
    // instead: hour 25 with minute 10 at 14:37 gives "14:10".
    tlTime_buildTimeStruct(&record, &hour, &minute, nullptr, nullptr, nullptr, true);
    if (tlTChar_strftime(out, 64, u"%H:%M", &record) == 0)
        out[0] = 0;
    return TLLIB_SUCCESS;
}

int tlTime_getMonthName(TChar* out, int month)
{
    if (!out)
        return TLLIB_ERROR;
    struct tm record;
    // The year only has to be a valid one, since the name printed depends on the month alone.
    // Month 14 carries into 2010 and prints February.
    if (!firstOfMonth(month, 2009, record) || tlTChar_strftime(out, 257, u"%B", &record) == 0) {
        tlTChar_strcpy(out, u"Invalid Month");
        return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}

int tlTime_getMonthYearString(TChar* out, int month, int year)
{
    if (!out)
        return TLLIB_ERROR;
    struct tm record;
    // The carry is applied before the year is checked, so month 14 of 2023 prints February 2024,
    // while month 13 of 9999 lands in 10000 and is refused. Unlike tlTime_getMonthName, the
    // refusal still returns success.
    if (!firstOfMonth(month, year, record) || tlTChar_strftime(out, 257, u"%B %Y", &record) == 0)
        tlTChar_strcpy(out, u"Invalid Date");
    return TLLIB_SUCCESS;
}

int tlTime_formatTimeElapsed(TChar* out, int outSize, double seconds)
{
    if (!out)
        return TLLIB_ERROR;
    if (outSize <= 0)
        return TLLIB_SUCCESS;
    // The pieces below are appended, so the text must start out empty.
    out[0] = 0;
    const int piece = 128;
    // Each unit is truncated and taken off before the next smaller one: 93784 seconds leave 1 day,
    // then 2 hours, then 3 minutes, then 4 seconds.
    int days = static_cast<int>(seconds / 86400.0);
    seconds -= days * 86400.0;
    int hours = static_cast<int>(seconds / 3600.0);
    seconds -= hours * 3600.0;
    int minutes = static_cast<int>(seconds / 60.0);
    seconds -= minutes * 60.0;

    struct Part
    {
        int count;
        const char16_t* one;
        const char16_t* many;
    } parts[] = {{days, u"day", u"days"}, {hours, u"hour", u"hours"}, {minutes, u"min", u"mins"}};
    // Records whether a larger unit was printed, in which case the seconds need no decimals. Units
    // with a count of 0 are left out.
    bool written = false;
    for (const Part& p : parts) {
        if (p.count > 1) {
            tlStringCat_sizedV(out, outSize, piece, u"%d %s, ", p.count, p.many);
            written = true;
        } else if (p.count == 1) {
            tlStringCat_sizedV(out, outSize, piece, u"1 %s, ", p.one);
            written = true;
        }
    }
    // Precision falls as the duration grows: 2.5 alone prints "2.50 sec.", 7.5 prints "7.5 sec.",
    // and from 10 on, or after a larger unit, whole seconds are printed, so 3600 gives "1 hour, 0
    // sec.".
    if (seconds == 1.0)
        tlStringCat_sizedV(out, outSize, piece, u"1.0 %s.", u"sec");
    else if (written || seconds >= 10.0)
        tlStringCat_sizedV(out, outSize, piece, u"%.0lf %s.", seconds, u"sec");
    else if (seconds < 3.0)
        tlStringCat_sizedV(out, outSize, piece, u"%.2lf %s.", seconds, u"sec");
    else
        tlStringCat_sizedV(out, outSize, piece, u"%.1lf %s.", seconds, u"sec");
    return TLLIB_SUCCESS;
}

// ---- millisecond times ----

double tlTime_getDoubleFromTime(Int64 time) { return static_cast<double>(time) * 1000.0; }

UInt32 tlTime_getFromDouble(double milliseconds)
{
    double seconds = std::trunc(milliseconds / 1000.0);
    // Written as a negated test so that NaN, for which every comparison is false, also gives 0.
    if (!(seconds > 0.0))
        return 0;
    // Clamped before the cast, since converting a double beyond the target's range is undefined in
    // C++.
    if (seconds >= 4294967295.0)
        return 4294967295u;
    return static_cast<UInt32>(seconds);
}

// ---- scan periods ----

int tlTime_getPeriodFromSettings(double* from, double* to, int mode, int year, int month, int day, int hour, int minute,
                                 int second)
{
    if (mode < TLTIME_PERIOD_BeforeDay || mode > TLTIME_PERIOD_SinceDay)
        return TLLIB_ERROR;
    // Settings whose record fields (year - 1900, month - 1, the next day)
    // would not fit an int name no time.
    if (year < INT_MIN + 1900 || month == INT_MIN || day == INT_MAX)
        return TLLIB_ERROR;
    // The day's start, the next day's start and the moment are converted for every mode, so a
    // failure in one of them fails the call whichever bound the mode uses. The next day comes from
    // the calendar and not from adding 86400 seconds, because a day on which the clocks change is
    // 23 or 25 hours long.
    Int64 dayStart, nextDay, moment;
    struct tm record = dayRecord(year, month, day);
    if (!fromLocal(record, dayStart))
        return TLLIB_ERROR;
    record = dayRecord(year, month, day + 1);  // one past the month's end rolls over
    if (!fromLocal(record, nextDay))
        return TLLIB_ERROR;
    // Built afresh, since mktime has rewritten the record to the next day and settled its
    // daylight-saving flag.
    record = dayRecord(year, month, day);
    record.tm_hour = hour;
    record.tm_min = minute;
    record.tm_sec = second;
    if (!fromLocal(record, moment))
        return TLLIB_ERROR;
    const double now = tlTime_getDoubleFromTime(static_cast<Int64>(std::time(nullptr)));
    const double ms = 1000.0;

    // A period without a lower bound keeps from at 0, the start of 1970. Day bounds end 1 ms
    // before a day start, while the moment modes step in whole seconds: a moment of 100 s gives to
    // = 99000 for BeforeMoment and from = 105000 for AfterMoment.
    double f = 0.0, t = 0.0;
    switch (mode) {
    case TLTIME_PERIOD_BeforeDay: t = dayStart * ms - 1; break;
    case TLTIME_PERIOD_OnDay:
        f = dayStart * ms;
        t = nextDay * ms - 1;
        break;
    case TLTIME_PERIOD_AfterDay:
        f = nextDay * ms;
        t = now;
        break;
    case TLTIME_PERIOD_OnOrBeforeDay: t = nextDay * ms - 1; break;
    case TLTIME_PERIOD_OnOrAfterDay:
        f = dayStart * ms;
        t = now;
        break;
    case TLTIME_PERIOD_BeforeMoment: t = static_cast<double>(moment - 1) * ms; break;
    case TLTIME_PERIOD_AfterMoment:
        f = static_cast<double>(moment + 5) * ms;
        t = now;
        break;
    case TLTIME_PERIOD_UpToMoment: t = moment * ms; break;
    case TLTIME_PERIOD_SinceDay:
        f = dayStart * ms;
        t = now;
        break;
    }
    // Outputs are written only here, after every check has passed.
    if (from)
        *from = f;
    if (to)
        *to = t;
    return TLLIB_SUCCESS;
}

int tlTime_getSettingsFromPeriod(Int64 from, Int64 to, int mode, int* year, int* month, int* day, int* hour,
                                 int* minute, int* second)
{
    // Which end of the period carries the date, and the step in seconds that
    // takes it back to the day or moment the settings named.
    // Ends at the limits of the time value cannot be stepped back to a day.
    if ((to == INT64_MAX && (mode == TLTIME_PERIOD_BeforeDay || mode == TLTIME_PERIOD_BeforeMoment)) ||
        (from < INT64_MIN + 5 && (mode == TLTIME_PERIOD_AfterDay || mode == TLTIME_PERIOD_AfterMoment)))
        return TLLIB_ERROR;
    // The bounds arrive in whole seconds, so the 1 ms step shows up as a full second: a day start
    // of 1000 s gives to = 999999 ms, which truncates to 999 s, and adding 1 restores 1000.
    Int64 time;
    switch (mode) {
    case TLTIME_PERIOD_BeforeDay: time = to + 1; break;   // to = day start - 1 ms
    case TLTIME_PERIOD_OnDay: time = to; break;           // to = last moment of the day
    case TLTIME_PERIOD_AfterDay: time = from - 1; break;  // from = next day's start
    case TLTIME_PERIOD_OnOrBeforeDay: time = to; break;
    case TLTIME_PERIOD_OnOrAfterDay: time = from; break;
    case TLTIME_PERIOD_BeforeMoment: time = to + 1; break;   // to = moment - 1 s
    case TLTIME_PERIOD_AfterMoment: time = from - 5; break;  // from = moment + 5 s
    case TLTIME_PERIOD_UpToMoment: time = to; break;
    case TLTIME_PERIOD_SinceDay: time = from; break;
    default: return TLLIB_ERROR;
    }
    struct tm local;
    // For OnDay, AfterDay and OnOrBeforeDay the time is the last second of the named day, so year,
    // month and day are right but the clock fields show the day's end. The clock fields match the
    // settings only in the three moment modes.
    if (!toLocal(time, local))
        return TLLIB_ERROR;
    if (year)
        *year = local.tm_year + 1900;
    if (month)
        *month = local.tm_mon + 1;
    if (day)
        *day = local.tm_mday;
    if (hour)
        *hour = local.tm_hour;
    if (minute)
        *minute = local.tm_min;
    if (second)
        *second = local.tm_sec;
    return TLLIB_SUCCESS;
}
