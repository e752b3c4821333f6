// newHisto: the modification-date chart (see the header).
#include "newHisto.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "comConfig.h"
#include "errorMsg.h"
#include "histo.h"
#include "kvWinAPI.h"
#include "mainSettings.h"
#include "mdlDgnFileObj.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "msDialog.h"
#include "msModel.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlTChar.h"
#include "watermarkInfo.h"
#include "watermarkUserData.h"

namespace {
using Text = std::u16string;
// Average lengths: 365.25 days of 86400 seconds, and a twelfth of that, 30.4375 days. They only
// size the time scale, so a bar's edge can lie hours away from the true start of a calendar month
// or year.
constexpr UInt32 YEAR_SECONDS = 31557600;
constexpr UInt32 MONTH_SECONDS = 2629800;
constexpr int COLOUR_AXES = 0, COLOUR_CURVE = 1, COLOUR_BARS = 3, COLOUR_BEFORE_2000 = 4, COLOUR_WATERMARK = 14;
constexpr UInt32 ASK_AFTER_SECONDS = 22;
constexpr int SCAN_PERIOD_LINE_STYLE = 2;  // dashed

// What one collection leaves for the drawing, the texts and the public getters. times is in
// ascending order of time once collect has succeeded; while models are still being read it is in
// reading order. An empty times is the sign on which newHisto_draw collects again.
struct State
{
    std::vector<HistoElementTime> times;
    // A mark's index refers to times, so sorting or changing times without renewing the marks
    // leaves them pointing at other elements.
    std::vector<HistoWatermarkMark> marks;
    bool allowDraw = false;
    bool includeReferences = false;  // of the collection under way
};
// One record for the whole process, made at the first call. The functions below hand out
// references into it, so a vector obtained from newHisto_times changes with the next collection or
// release.
State& state()
{
    static State s;
    return s;
}
HISTO_SETTINGS& settings() { return gSettings.dialog.histo; }

// The buffer is zeroed and one character fewer than its size is offered to the formatter, so the
// last place stays a terminator. A longer text is cut there. String arguments must be TChar texts,
// as the callers pass them.
Text format(const TChar* pattern, ...)
{
    TChar buffer[1024] = {};
    va_list args;
    va_start(args, pattern);
    tlTChar_vsnprintf(buffer, 1023, pattern, args);
    va_end(args);
    return buffer;
}

// Formats in the machine's local time zone, so the same stored second can show another hour or day
// elsewhere. The zeroed buffer gives an empty text when nothing is written to it.
Text strftimeText(const TChar* pattern, std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    TChar out[128] = {};
    tlTChar_strftime(out, 127, pattern, &local);
    return out;
}

// 1 January 2000, local time.
std::time_t year2000()
{
    std::tm t{};
    // tm_year counts from 1900, so 100 is the year 2000; the month stays 0, January. The -1 for
    // tm_isdst leaves it to mktime to find out whether summer time applies.
    t.tm_year = 100;
    t.tm_mday = 1;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// ---- collecting ------------------------------------------------------------------------

void collectModel(DgnModelRef* model)
{
    // Appends to the shared record and clears nothing, so several models can be gathered one after
    // another; collect does the clearing before the first. A model whose range of graphic elements
    // can't be had adds nothing.
    State& s = state();
    UInt32 first = 0, end = 0;
    if (tlDgnFile_getGraphicElmPos(model, &first, &end) != TLLIB_SUCCESS)
        return;
    // The loop steps from descriptor to descriptor through the position each read returns in next.
    // There is no increment in the loop head, so each path through the body has to move pos
    // itself.
    for (UInt32 pos = first; pos < end;) {
        MSElementDescr* d = nullptr;
        UInt32 next = 0;
        // A position where nothing can be read is stepped over by one and tried again, so the walk
        // finds the next readable element. The test next <= pos also lands here: without it, a
        // read that doesn't advance would repeat for ever.
        if (mdlElmdscr_read(&d, pos, model, 0, &next) == 0 || !d || next <= pos) {
            mdlElmdscr_freeAll(&d);
            ++pos;
            continue;
        }
        const MSElement& e = d->el;
        if ((e.ehdr.flags & ELMFLAG_Graphic) && !(e.hdr.dhdr.props & DISPPROP_Invisible)) {
            // The modification time is in milliseconds and is cut to whole seconds: 946684800999
            // becomes 946684800. Invisible and non-graphic elements have been left out before
            // this, so they count neither in the bars nor in the totals.
            s.times.push_back({static_cast<UInt32>(e.ehdr.lastModified / 1000.0), pos});
            // Linkages are read only for cell headers, and no more once the limit of marks is
            // reached; further watermarks still count as elements. The element's time has just
            // been appended, which makes size() - 1 its index until the sort.
            if (s.marks.size() < HISTO_MAX_WATERMARKS && e.ehdr.type == ELMTYPE_CellHeader) {
                WatermarkInfo info{};
                if (watermarkUserData_readLinkages(pos, &info, nullptr, nullptr, model, nullptr) == TLLIB_SUCCESS)
                    s.marks.push_back({static_cast<int>(s.times.size() - 1), pos});
                // Released whether or not the linkages could be read, since a failed read may
                // already have filled part of the record.
                watermarkUserData_free(&info);
            }
        }
        mdlElmdscr_freeAll(&d);
        pos = next;
    }
}

// Callback for the walk over a model and its references; the elements of each model it is called
// for go into the same list.
int refModelCallback(DgnModelRef* model, va_list)
{
    collectModel(model);
    return 0;
}

int fileModelCallback(ModelIndexItem*, DgnModelRef* model, va_list)
{
    // The choice is taken from the shared record because the walk over the file's models is
    // started without extra arguments. collect therefore has to set includeReferences before it
    // starts that walk.
    if (state().includeReferences)
        tlDgnFile_processRefModels(refModelCallback, model, TLDGNFILE_REFWALK_All);
    else
        collectModel(model);
    return 0;
}
// Collects and sorts the element times of the active model, or with
// allModels of every model of its file, each with its references when
// includeReferences is set. 0, or 0x8000 when the user cancelled.
int collect(bool allModels, bool includeReferences)
{
    State& s = state();
    // Both lists go together, as marks without their times would have meaningless indices.
    s.times.clear();
    s.marks.clear();
    s.includeReferences = includeReferences;
    DgnModelRef* active = mdlModelRef_getActive();
    if (allModels)
        tlDgnFile_processModels(fileModelCallback, active);
    else if (includeReferences)
        tlDgnFile_processRefModels(refModelCallback, active, TLDGNFILE_REFWALK_All);
    else
        collectModel(active);
    // The question comes before the sort, while the data is still unordered. Cancel therefore has
    // to empty the lists: otherwise newHisto_draw would find times filled, skip the collection and
    // take front() and back() of unsorted data as the time range.
    if (s.times.size() > HISTO_LARGE_DATASET) {
        int answer = errorMsg_logMessage(
            u"WARNING: The current dataset is very large. Sorting all of the data could take a very long time and "
            u"may appear to hang MicroStation. Do you wish to proceed with the graph using minimally sorted "
            u"data?\n\nNote: if you click 'Yes', then the chart will not be entirely accurate for modified "
            u"elements. Clicking 'No' will attempt to sort the entire dataset and make take a long time. Clicking "
            u"'Cancel' will abort the graph.",
            MSGBOX_YESNOCANCEL, MSGBOX_ICON_Warning, 0);
        // Yes and No both sort the whole array; Cancel draws nothing.
        if (answer == ACTIONBUTTON_CANCEL) {
            newHisto_releaseAll();
            return TLLIB_ERROR;
        }
    }
    // the marks point at records: sort with their positions kept
    std::vector<UInt32> markedPositions;
    for (const HistoWatermarkMark& m : s.marks)
        markedPositions.push_back(m.filePos);
    // Everything after this relies on ascending times: the first and last element dates, the time
    // range, the cumulative curve and the colour of a bar. Being stable, the sort keeps elements
    // of the same second in the order in which they were read.
    std::stable_sort(s.times.begin(), s.times.end(),
                     [](const HistoElementTime& a, const HistoElementTime& b) { return a.time < b.time; });
    // The indices noted while reading are out of date after the sort, so each mark looks up its
    // element again by file position. The cost is the number of marks times the number of
    // elements, which the limit on marks keeps bounded.
    for (HistoWatermarkMark& m : s.marks)
        for (size_t i = 0; i < s.times.size(); ++i)
            if (s.times[i].filePos == m.filePos)
                m.index = static_cast<int>(i);
    return TLLIB_SUCCESS;
}
}  // namespace

// Collects afresh even when data is there, with the model and reference choices of the settings.
int newHisto_collect() { return collect(settings().iAllModels != 0, settings().iIncludeReferences != 0); }

const std::vector<HistoElementTime>& newHisto_times() { return state().times; }
const std::vector<HistoWatermarkMark>& newHisto_watermarks() { return state().marks; }

// ---- scales ----------------------------------------------------------------------------

HistoTimeScale newHisto_timeScale(UInt32 first, UInt32 last, int L)
{
    // An empty or reversed range counts as 0 seconds instead of wrapping round in unsigned
    // arithmetic. Y and Mo start at 1, so a range within one year has Y = 1, while D and H count
    // completed days and hours.
    UInt32 R = last > first ? last - first : 0;
    int Y = 1 + static_cast<int>(R / YEAR_SECONDS);
    int Mo = 1 + static_cast<int>(R / MONTH_SECONDS);
    int D = static_cast<int>(R / 86400);
    int H = static_cast<int>(R / 3600);
    struct Row
    {
        bool holds;
        int level;
        int labelFormat;
        int majors;
        UInt32 majorSeconds;
        double minorPerMajor;
    };
    // Ordered from coarse to fine; the first row that holds wins, and the last one holds for
    // everything. L sets a lower limit on the level: a range of two hours with L = 7 fails the
    // rows down to L > 7, then takes level 7 with weekly intervals. A new row must keep this
    // order, or a finer one would hide it.
    const Row rows[] = {
        {Y > 25 || L > 13, 14, 12, Y / 4 == 0 ? 2 : Y / 4 + 1, 126230400, 4},
        {Y > 10 || L > 12, 13, 12, Y / 2 + 1, 63115200, 2},
        {Y > 5 || L > 11, 12, 11, Mo / 12 + 1, 31557600, 4},
        {Mo > 30 || L > 11, 12, 9, Y + 1, 31557600, 12},
        {Mo > 12 || L > 10, 11, 9, Mo / 3 + 1, 7889400, 3},
        {D >= 280 || L > 9, 10, 8, (D + 1) / 84 + 1, 7257600, 3},
        {D >= 140 || L > 8, 9, 6, Mo + 1, 2629800, 30.4375},
        {D >= 70 || L > 7, 8, 7, (D + 1) / 28 + 1, 2419200, 4},
        {D > 9 || L > 6, 7, 6, (D + 1) / 7 + 1, 604800, 7},
        {H >= 60 || L > 5, 6, 5, D + 2, 86400, 4},
        {H > 9 || L > 4, 5, 4, (H + 1) / 6 + 1, 21600, 6},
        {R > 3600 || L > 3, 4, 3, H + 2, 3600, 6},
        {R > 600 || L > 2, 3, 2, static_cast<int>(R / 600) + 1, 600, 10},
        {R > 60 || L > 1, 2, 1, static_cast<int>(R / 60) + 1, 60, 6},
        {true, 1, 0, static_cast<int>(R / 10) + 1, 10, 10},
    };
    const Row* row = &rows[0];
    for (const Row& r : rows)
        if (r.holds) {
            row = &r;
            break;
        }
    HistoTimeScale scale{};
    scale.level = row->level;
    scale.labelFormat = row->labelFormat;
    scale.majorSeconds = row->majorSeconds;
    scale.minorPerMajor = row->minorPerMajor;
    // Integer division rounds the start down to a whole multiple of the major interval, counted
    // from 1970. The first element thus lies at or after the left edge, by less than one major
    // interval.
    scale.start = first / row->majorSeconds * row->majorSeconds;
    scale.majorCount = std::max(row->majors, 2);
    // Rounding the start down can leave the planned intervals short of the last element. Ten days
    // give level 7 with 11 / 7 + 1 = 2 weeks; if the first element lies five days into its week,
    // the end is 15 days from the start, so a third week is added. The 64-bit sum can't wrap as a
    // 32-bit one could.
    while (static_cast<UInt64>(scale.start) + static_cast<UInt64>(scale.majorCount) * scale.majorSeconds < last)
        ++scale.majorCount;
    // Cut to a whole number, as minorPerMajor may be fractional: three monthly intervals of
    // 30.4375 days give 91 daily ones, not 91.3. The remainder at the right edge has no interval
    // of its own; minorCounts puts its elements into the last one.
    scale.minorCount = static_cast<int>(scale.majorCount * scale.minorPerMajor);
    scale.minorSeconds = static_cast<UInt32>(scale.majorSeconds / scale.minorPerMajor);
    return scale;
}

// Picks a vertical axis whose top, ticks times step, is not below V. 37 takes the row from 20:
// level 3, five ticks of 10, top 50. Zero and small counts up to 4 get five ticks of 1.
HistoCountScale newHisto_countScale(int V)
{
    if (V >= 100001)
        return {11, 10, (V + 100000) / 100000 * 10000};
    if (V >= 10001)
        return {10, 10, (V + 10000) / 10000 * 1000};
    struct Row
    {
        int from, level, ticks, step;
    };
    const Row rows[] = {{5000, 10, 10, 1000}, {2000, 9, 5, 1000}, {1000, 8, 10, 200}, {500, 7, 10, 100},
                        {200, 6, 5, 100},     {100, 5, 10, 20},   {50, 4, 10, 10},    {20, 3, 5, 10},
                        {10, 2, 10, 2},       {5, 1, 10, 1}};
    // The first threshold reached from above wins, so the rows must stay in descending order. A
    // value equal to a threshold takes that row, the larger axis: 20 gets a top of 50, while 19
    // gets 20.
    for (const Row& r : rows)
        if (V >= r.from)
            return {r.level, r.ticks, r.step};
    return {0, 5, 1};
}

// A line break divides a label into the two rows that drawAxes draws under each other; formats 12
// to 14 give a single row. A new format needs a branch here and at most one break, since only the
// first one is looked for.
Text newHisto_labelText(int labelFormat, UInt32 time)
{
    std::time_t t = static_cast<std::time_t>(time);
    if (labelFormat >= 0 && labelFormat <= 4)
        return strftimeText(u"%H:%M:%S", t) + u"\n" + strftimeText(u"%d %b %y", t);
    if (labelFormat == 5 || labelFormat == 6)
        return strftimeText(u"%a %H:%M", t) + u"\n" + strftimeText(u"%d %b %y", t);
    if (labelFormat >= 7 && labelFormat <= 11)
        return strftimeText(u"%d %b", t) + u"\n" + strftimeText(u"%Y", t);
    if (labelFormat == 12)
        return strftimeText(u"%b %Y", t);
    if (labelFormat == 13 || labelFormat == 14)
        return strftimeText(u"%Y", t);
    return u"Invalid Date";
}

// ---- drawing -----------------------------------------------------------------------------

namespace {
// The plot area in pixels inside the chart item.
struct Plot
{
    int left, top, right, bottom;
    // Maps a time linearly to a pixel column. Times up to the scale's start fall on the left edge,
    // which also avoids an unsigned difference below zero. Nothing limits the right side: a time
    // after the scale's end lands beyond the plot.
    int x(UInt32 time, const HistoTimeScale& s) const
    {
        double span = static_cast<double>(s.majorCount) * s.majorSeconds;
        double at = time > s.start ? (time - s.start) / span : 0.0;
        return left + static_cast<int>(at * (right - left));
    }
    // Window rows grow downwards, so the height is taken off the bottom. With a bottom of 400, a
    // top of 100 and an axis up to 50, a count of 25 gives 400 - 150 = 250. An axis top of 0 puts
    // everything on the base line instead of dividing by zero.
    int y(double count, double top_) const
    {
        return bottom - static_cast<int>(top_ > 0 ? count / top_ * (bottom - top) : 0);
    }
};

// False when the dialog has no chart item or its extent can't be read; the extent must not be used
// then.
bool chartExtent(MSDialog* dialog, BSIRect& extent)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_Generic, HISTO_ITEM_CHART, 0);
    return item && mdlDialog_itemGetExtent(&extent, dialog, item->itemIndex) == SUCCESS;
}

void drawText(MSDialog* dialog, const Text& text, int x, int y, int colour = COLOUR_AXES)
{
    Point2d at{x, y};
    mdlWindow_textDraw(dialog, text.c_str(), &at, colour);
}

void drawLine(MSDialog* dialog, int x0, int y0, int x1, int y1, int colour)
{
    const Point2d points[] = {{x0, y0}, {x1, y1}};
    mdlWindow_lineDraw(dialog, points, 2, colour);
}

void drawAxes(MSDialog* dialog, const Plot& p, const HistoTimeScale& ts, const HistoCountScale& cs)
{
    drawLine(dialog, p.left, p.bottom, p.right, p.bottom, COLOUR_AXES);
    drawLine(dialog, p.left, p.bottom, p.left, p.top, COLOUR_AXES);
    int major = mdlDialog_toPixels(dialog, 9), minor = mdlDialog_toPixels(dialog, 3);
    // Runs to majorCount inclusive, since n intervals have n + 1 boundaries, and the right edge
    // gets its tick and label too. The loops for the minor ticks and the counts do the same.
    for (int i = 0; i <= ts.majorCount; ++i) {
        UInt32 t = ts.start + static_cast<UInt32>(i) * ts.majorSeconds;
        int x = p.x(t, ts);
        drawLine(dialog, x, p.bottom, x, p.bottom + major, COLOUR_AXES);
        Text label = newHisto_labelText(ts.labelFormat, t);
        // Without a line break, cut is npos and substr(0, cut) returns the whole label, so
        // single-row formats need no case of their own.
        size_t cut = label.find(u'\n');
        drawText(dialog, label.substr(0, cut), x, p.bottom + mdlDialog_toPixels(dialog, 18));
        if (cut != Text::npos)
            drawText(dialog, label.substr(cut + 1), x, p.bottom + mdlDialog_toPixels(dialog, 30));
    }
    for (int i = 0; i <= ts.minorCount; ++i) {
        int x = p.x(ts.start + static_cast<UInt32>(i) * ts.minorSeconds, ts);
        drawLine(dialog, x, p.bottom, x, p.bottom + minor, COLOUR_AXES);
    }
    int tick = mdlDialog_toPixels(dialog, 6);
    double top = static_cast<double>(cs.ticks) * cs.step;
    for (int i = 0; i <= cs.ticks; ++i) {
        int y = p.y(static_cast<double>(i) * cs.step, top);
        drawLine(dialog, p.left - tick, y, p.left, y, COLOUR_AXES);
        drawText(dialog, format(u"%ld", static_cast<long>(i) * cs.step), p.left - mdlDialog_toPixels(dialog, 40), y);
    }
}

// The number of elements per minor interval and whether the last one counted
// in it is dated from 2000 on.
void minorCounts(const HistoTimeScale& ts, std::vector<int>& counts, std::vector<bool>& recent)
{
    // At least one interval, so that counts.size() - 1 below can't wrap and the caller's
    // max_element has something to point at.
    counts.assign(static_cast<size_t>(std::max(ts.minorCount, 1)), 0);
    recent.assign(counts.size(), true);
    std::time_t from2000 = year2000();
    for (const HistoElementTime& e : state().times) {
        // Times at the start go into interval 0, which also covers an interval length of 0. The
        // next line moves anything past the last interval into it, so every collected element is
        // counted exactly once and the counts add up to the total.
        size_t i = e.time > ts.start && ts.minorSeconds ? (e.time - ts.start) / ts.minorSeconds : 0;
        i = std::min(i, counts.size() - 1);
        ++counts[i];
        // Overwritten by each element of the interval. As the times ascend, the latest element
        // decides: an interval with elements from both December 1999 and January 2000 counts as
        // recent.
        recent[i] = static_cast<std::time_t>(e.time) >= from2000;
    }
}

void drawBars(MSDialog* dialog, const Plot& p, const HistoTimeScale& ts, const std::vector<int>& counts,
              const std::vector<bool>& recent, double top)
{
    for (size_t i = 0; i < counts.size(); ++i) {
        if (!counts[i])
            continue;
        UInt32 from = ts.start + static_cast<UInt32>(i) * ts.minorSeconds;
        // A rectangle from the count's height down to the base line; its right edge is the next
        // interval's start, so neighbouring bars share an edge. The outline is drawn after the
        // fill, which would otherwise cover it.
        BSIRect bar{{p.x(from, ts), p.y(counts[i], top)}, {p.x(from + ts.minorSeconds, ts), p.bottom}};
        mdlWindow_rectFill(dialog, &bar, recent[i] ? COLOUR_BARS : COLOUR_BEFORE_2000);
        mdlWindow_rectDraw(dialog, &bar, COLOUR_AXES);
    }
}

// The cumulative chart: with the times sorted, the element at index i has the height i + 1, the
// number of elements dated up to it. The last point therefore reaches the total, for which
// newHisto_draw chose the axis.
void drawCurve(MSDialog* dialog, const Plot& p, const HistoTimeScale& ts, double top)
{
    const std::vector<HistoElementTime>& times = state().times;
    std::time_t from2000 = year2000();
    // A single element gives no pair to join by a line, so a small circle stands for it.
    if (times.size() == 1) {
        Point2d centre{p.x(times[0].time, ts), p.y(1, top)};
        mdlWindow_ellipseDraw(dialog, &centre, 4, 4, COLOUR_CURVE, -1);
        return;
    }
    for (size_t i = 0; i + 1 < times.size(); ++i) {
        // A segment takes the colour of its later end, so the one that crosses into 2000 is
        // already drawn in the curve's colour.
        int colour = static_cast<std::time_t>(times[i + 1].time) >= from2000 ? COLOUR_CURVE : COLOUR_BEFORE_2000;
        drawLine(dialog, p.x(times[i].time, ts), p.y(static_cast<double>(i + 1), top), p.x(times[i + 1].time, ts),
                 p.y(static_cast<double>(i + 2), top), colour);
    }
}

// One bound of the scan period: its moment (seconds) and its label.
struct PeriodBound
{
    UInt32 time;
    Text label;
};

// The scan period's bounds (with the period on), in seconds; elements
// within the period are counted into iTotalElmsInScanRange. A bound "after"
// a moment starts the period, one "before" it ends it.
std::vector<PeriodBound> scanPeriodBounds()
{
    std::vector<PeriodBound> bounds;
    const SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    HISTO_SETTINGS& h = settings();
    // Reset before the early return, so that a period switched off leaves a count of 0 and not
    // that of an earlier one.
    h.iTotalElmsInScanRange = 0;
    if (!period.bActiveDate1)
        return bounds;
    double start1 = 0, end1 = 0, start2 = 0, end2 = 0;
    bool until = false;
    // Copies, because the range function takes the dates by address and the settings are only read
    // here. The labels below use the copies as they stand after that call.
    PERIOD_DATE date1 = period.date1, date2 = period.date2;
    comConfig_getScanPeriodRange(&start1, &end1, &start2, &end2, mdlModelRef_getActive(), period.iSegment1,
                                 period.iSegment2, period.iMode1, period.iMode2, period.iOperator, period.iOrSelector,
                                 &date1, &date2, period.bActiveDate2 != 0, &until);
    // The period's limits are in milliseconds, the collected times in seconds, hence the factor
    // 1000 here and the division by 1000 where a bound is stored.
    for (const HistoElementTime& e : state().times)
        if (tlDgnFile_isWithinScanPeriod(static_cast<double>(e.time) * 1000.0, start1, end1, start2, end2,
                                         period.bActiveDate2 != 0, false, period.iOperator, period.iOrSelector))
            ++h.iTotalElmsInScanRange;
    // The line at the bound's moment, the label with its date.
    auto add = [&](int segment, double start, double end, const PERIOD_DATE& date) {
        bool starts = segment == 1;
        std::tm day{};
        day.tm_mday = date.iDay;
        day.tm_mon = date.iMonth - 1;
        day.tm_year = date.iYear - 1900;
        // Noon keeps the label on the intended day: an hour's shift through summer time can't
        // carry it over midnight, as it could from 0:00.
        day.tm_hour = 12;
        day.tm_isdst = -1;
        bounds.push_back({static_cast<UInt32>((starts ? start : end) / 1000.0),
                          format(u"%s: %s", starts ? u"Scan Start" : u"Scan End",
                                 strftimeText(u"%d %b %Y", std::mktime(&day)).c_str())});
    };
    add(period.iSegment1, start1, end1, date1);
    if (period.bActiveDate2)
        add(period.iSegment2, start2, end2, date2);
    return bounds;
}

// Each bound inside the time range: a dashed line across the plot, its
// label centred above it and kept inside the plot.
void drawScanPeriod(MSDialog* dialog, const Plot& p, const HistoTimeScale& ts, const std::vector<PeriodBound>& bounds)
{
    // Computed in 64 bits, as the right end of a long scale can exceed what 32 bits hold.
    UInt64 last = static_cast<UInt64>(ts.start) + static_cast<UInt64>(ts.majorCount) * ts.majorSeconds;
    for (const PeriodBound& b : bounds) {
        if (b.time < ts.start || b.time > last)
            continue;
        int x = p.x(b.time, ts);
        mdlWindow_lineStyleSet(dialog, SCAN_PERIOD_LINE_STYLE);
        drawLine(dialog, x, p.top, x, p.bottom, COLOUR_AXES);
        // The line style belongs to the window and not to the one line, so it is set back at once;
        // otherwise later lines, such as the curve, would be dashed too.
        mdlWindow_lineStyleSet(dialog, 0);
        int width = mdlDialog_stringWidth(dialog, b.label.c_str());
        // Centred on the line, then moved in from the edges. The inner max matters when the label
        // is wider than the plot: std::clamp requires an upper limit not below the lower one, and
        // the label then starts at the left edge.
        int left = std::clamp(x - width / 2, p.left, std::max(p.left, p.right - width));
        drawText(dialog, b.label, left, p.top - mdlDialog_toPixels(dialog, 12));
    }
}

// The "Show scan period" toggle is there only while a scan period is on.
void showPeriodToggle(MSDialog* dialog)
{
    DialogItem* toggle = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ToggleButton, HISTO_ITEM_SHOW_PERIOD, 0);
    if (!toggle)
        return;
    if (gSettings.dialog.conform.period.bActiveDate1)
        mdlDialog_itemShow(dialog, toggle->itemIndex);
    else
        mdlDialog_itemHide(dialog, toggle->itemIndex, false);
}

// Where a watermark's label goes: right of its mark, or flipped to the left
// of it where it would run past the plot's right edge; successive labels
// one row lower each.
Point2d labelPlace(MSDialog* dialog, const Plot& p, const Point2d& mark, const Text& label, int row)
{
    int gap = mdlDialog_toPixels(dialog, 3);
    int width = mdlDialog_stringWidth(dialog, label.c_str());
    int x = mark.x + gap;
    if (x + width > p.right)
        x = mark.x - gap - width;
    return {x, p.top + mdlDialog_toPixels(dialog, 12) * (1 + row)};
}

// The marks hold only positions, so the watermark's data is read again at each drawing and shows
// its present validity. A mark that can no longer be read is passed over without using up a label
// row.
void drawWatermarks(MSDialog* dialog, const Plot& p, const HistoTimeScale& ts, int chartType, double top)
{
    const State& s = state();
    DgnModelRef* active = mdlModelRef_getActive();
    int row = 0;
    for (const HistoWatermarkMark& m : s.marks) {
        WatermarkInfo info{};
        if (watermarkUserData_readLinkages(m.filePos, &info, nullptr, nullptr, active, nullptr) != TLLIB_SUCCESS) {
            watermarkUserData_free(&info);
            continue;
        }
        bool several = s.marks.size() > 1;
        // Height of the mark: one element above the base line in the bar chart, and on the curve
        // in the cumulative chart, where the element at index m.index has the rank m.index + 1.
        double rank = chartType == 0 ? 1.0 : static_cast<double>(m.index + 1);
        // A certification time not later than the first element is drawn at the scale's left edge.
        UInt32 at = s.times.empty() || info.certifiedTime > s.times.front().time ? info.certifiedTime : ts.start;
        Point2d centre{p.x(at, ts), p.y(rank, top)};
        mdlWindow_ellipseDraw(dialog, &centre, 5, 5, COLOUR_WATERMARK, COLOUR_WATERMARK);
        Text placed = several ? format(u"Watermark '%s' placed", info.cellName) : Text(u"Watermark placed");
        // Each label takes the next row, so an invalid watermark uses two. With 12 units a row,
        // the first label lies 12 units below the plot's top, the second 24, which keeps texts at
        // nearby times from covering each other.
        Point2d label = labelPlace(dialog, p, centre, placed, row++);
        drawLine(dialog, centre.x, centre.y, centre.x, label.y, COLOUR_WATERMARK);
        drawText(dialog, placed, label.x, label.y, COLOUR_WATERMARK);
        if (info.validity != WATERMARK_VALID) {
            Point2d invalid{p.x(info.statusTime, ts), p.y(rank, top)};
            mdlWindow_ellipseDraw(dialog, &invalid, 5, 5, COLOUR_BEFORE_2000, COLOUR_BEFORE_2000);
            Text invalidated =
                several ? format(u"Watermark '%s' invalidated", info.cellName) : Text(u"Watermark invalidated");
            Point2d where = labelPlace(dialog, p, invalid, invalidated, row++);
            drawLine(dialog, invalid.x, invalid.y, invalid.x, where.y, COLOUR_BEFORE_2000);
            drawText(dialog, invalidated, where.x, where.y, COLOUR_BEFORE_2000);
        }
        watermarkUserData_free(&info);
    }
}
}  // namespace

// Draws the whole chart. *timeLevel works in both directions: it comes in as the lowest level
// allowed and goes out as the level used, so a caller that keeps the value, as redraw does, never
// gets a finer scale at the next drawing. Both pointers may be null; the level then starts from 1.
int newHisto_draw(MSDialog* dialog, int chartType, int* timeLevel, int* labelFormat, bool allModels)
{
    BSIRect item{};
    if (!dialog || !chartExtent(dialog, item))
        return TLLIB_ERROR;
    // Collects only when there is no data, so ordinary redraws reuse the list. newHisto_releaseAll
    // is the way to force a new collection. A model without usable elements stays empty and is
    // read again at each call.
    if (state().times.empty() && collect(allModels, settings().iIncludeReferences != 0) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    const std::vector<HistoElementTime>& times = state().times;
    HISTO_SETTINGS& h = settings();
    // The margins hold the texts outside the axes: 48 units on the left for the counts and 42
    // below for ticks and two rows of dates. With the scan period shown, the top moves down 24
    // more units to make room for its labels.
    Plot p{item.origin.x + mdlDialog_toPixels(dialog, 48), item.origin.y + mdlDialog_toPixels(dialog, 6),
           item.corner.x - mdlDialog_toPixels(dialog, 6), item.corner.y - mdlDialog_toPixels(dialog, 42)};
    if (h.iShowScanPeriod)
        p.top += mdlDialog_toPixels(dialog, 24);
    // Cleared before the test for data, so that an empty collection leaves a blank chart and not
    // the previous drawing. The return also protects front() and back() below.
    mdlWindow_rectClear(dialog, &item);
    if (times.empty())
        return TLLIB_SUCCESS;
    // The scan period's bounds up to now widen the time range.
    std::vector<PeriodBound> bounds;
    if (h.iShowScanPeriod)
        bounds = scanPeriodBounds();
    UInt32 first = times.front().time, last = times.back().time;
    UInt32 now = static_cast<UInt32>(std::time(nullptr));
    // A bound in the future doesn't stretch the scale, which would squeeze the elements together
    // at the left. It can still be drawn if it happens to lie within the chosen range.
    for (const PeriodBound& b : bounds)
        if (b.time <= now) {
            first = std::min(first, b.time);
            last = std::max(last, b.time);
        }
    HistoTimeScale ts = newHisto_timeScale(first, last, timeLevel ? *timeLevel : 1);
    if (timeLevel)
        *timeLevel = ts.level;
    if (labelFormat)
        *labelFormat = ts.labelFormat;
    std::vector<int> counts;
    std::vector<bool> recent;
    minorCounts(ts, counts, recent);
    // The axis must hold the tallest bar for the bar chart, but the total number of elements for
    // the cumulative one. 200 elements spread as 40 at most per interval need an axis up to 50 or
    // up to 500.
    int maximum = chartType == 0 ? *std::max_element(counts.begin(), counts.end()) : static_cast<int>(times.size());
    HistoCountScale cs = newHisto_countScale(maximum);
    h.iYInterval = cs.level;
    double top = static_cast<double>(cs.ticks) * cs.step;
    drawAxes(dialog, p, ts, cs);
    drawScanPeriod(dialog, p, ts, bounds);
    if (chartType == 0)
        drawBars(dialog, p, ts, counts, recent, top);
    else
        drawCurve(dialog, p, ts, top);
    if (h.iShowWatermarks)
        drawWatermarks(dialog, p, ts, chartType, top);
    showPeriodToggle(dialog);
    return TLLIB_SUCCESS;
}

// ---- texts -------------------------------------------------------------------------------

namespace {
// A property time "h:m:s:ms d/m/y" as seconds since 1970, or -1.
Int64 propertyTime(const char* text)
{
    int hour, minute, second, ms, day, month, year;
    // All seven numbers must be read, or the text counts as missing. "14:05:09:250 3/7/2012" gives
    // 3 July 2012, 14:05:09 local time; the milliseconds are read to keep the fields in step and
    // then dropped.
    if (!text || std::sscanf(text, "%d:%d:%d:%d %d/%d/%d", &hour, &minute, &second, &ms, &day, &month, &year) != 7)
        return -1;
    std::tm t{};
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_isdst = -1;
    return static_cast<Int64>(std::mktime(&t));
}
}  // namespace

int newHisto_getFileCreateAndModifiedTime(Int64* created, Int64* modified)
{
    if (!created || !modified)
        return TLLIB_ERROR;
    Int64 now = static_cast<Int64>(std::time(nullptr));
    TChar path[MAXFILELENGTH] = {};
    mdlModelRef_getFileName(mdlModelRef_getActive(), path, MAXFILELENGTH);
    std::string narrow = tlConv_toNarrow(path);
    char created8[1024] = {}, saved8[1024] = {};
    histo_getV8Prop(narrow.c_str(), "Created", created8);
    histo_getV8Prop(narrow.c_str(), "Last Saved", saved8);
    *created = propertyTime(created8);
    *modified = propertyTime(saved8);
    if (*modified < 0)
        *modified = now;  // no "Last Saved": the current time
    // Without a "Created" property the file's own times replace both values, including a "Last
    // Saved" time that could be read. If these can't be had either, the creation is set to now and
    // the modification time found above stays.
    if (*created < 0) {
        Int64 fileCreated = 0, fileWritten = 0;
        if (kvWinAPI_getFileTimes(path, &fileCreated, &fileWritten) == 0) {
            *created = fileCreated;
            *modified = fileWritten;
        } else {
            *created = now;
        }
    }
    return TLLIB_SUCCESS;
}

// Fills the text fields of the settings from the file and the collected times, then lets the
// dialog's items take them up. It collects nothing itself, so the counts are those of the latest
// collection. A null dialog is allowed: only the fields are updated then.
void histo_dialogUpdate(MSDialog* dialog)
{
    HISTO_SETTINGS& h = settings();
    Int64 created = 0, modified = 0;
    newHisto_getFileCreateAndModifiedTime(&created, &modified);
    int origin = mdlModelRef_getOriginalFormat(mdlModelRef_getActive());
    // the host's format codes: version 7, DWG and DXF; the stand-in's own
    // forms are version 8 files
    const TChar* from = origin == DGNFILE_FORMAT_V7 ? u"On %s at %s from a MicroStation v7 design or seed file"
                        : origin == DGNFILE_FORMAT_DWG || origin == DGNFILE_FORMAT_DXF
                            ? u"On %s at %s from an AutoCAD DWG/DXF file or seed"
                            : u"On %s at %s from a MicroStation v8 seed file";
    // The record's date fields have a fixed size: a longer text would be kept
    // up to its last whole character (tlConv_toNarrowN), as they hold no more.
    auto onAt = [](const TChar* pattern, Int64 t) {
        return format(pattern, strftimeText(u"%d %b %Y", t).c_str(), strftimeText(u"%H:%M:%S", t).c_str());
    };
    tlConv_toNarrowN(h.cCreationDateA, sizeof h.cCreationDateA, onAt(from, created).c_str());
    tlConv_toNarrowN(h.cModifyDateA, sizeof h.cModifyDateA, onAt(u"On %s at %s", modified).c_str());
    const std::vector<HistoElementTime>& times = state().times;
    h.iTotalElmCount = static_cast<int32_t>(times.size());
    int before2000 = 0;
    if (!times.empty()) {
        tlConv_toNarrowN(h.cFirstElmCreateDateA, sizeof h.cFirstElmCreateDateA,
                         onAt(u"On %s at %s", times.front().time).c_str());
        tlConv_toNarrowN(h.cLastElmModifyDateA, sizeof h.cLastElmModifyDateA,
                         onAt(u"On %s at %s", times.back().time).c_str());
        std::time_t from2000 = year2000();
        for (const HistoElementTime& e : times)
            before2000 += static_cast<std::time_t>(e.time) < from2000 ? 1 : 0;
    }
    // The count is above 0 only if there are elements, so the division is never by zero. Three of
    // 40 elements give "3 (7.50% of all elements, shown in red)".
    if (before2000)
        tlConv_toNarrowN(h.cElmsNotWrittenA, sizeof h.cElmsNotWrittenA,
                         format(u"%d (%.2lf%% of all elements, shown in red)", before2000,
                                100.0 * before2000 / static_cast<double>(times.size()))
                             .c_str());
    else
        h.cElmsNotWrittenA[0] = 0;
    if (dialog) {
        if (DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_Text, HISTO_ITEM_NOT_WRITTEN, 0)) {
            if (before2000 > 0)
                mdlDialog_itemShow(dialog, item->itemIndex);
            else
                mdlDialog_itemHide(dialog, item->itemIndex, false);
        }
        mdlDialog_itemsSynch(dialog);
    }
}

// ---- selecting within the scan period ----------------------------------------------------

int newHisto_selectWithinScanPeriod(bool select, bool inside)
{
    const SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    if (!period.bActiveDate1)
        return TLLIB_ERROR;
    DgnModelRef* active = mdlModelRef_getActive();
    double start1 = 0, end1 = 0, start2 = 0, end2 = 0;
    bool until = false;
    PERIOD_DATE date1 = period.date1, date2 = period.date2;
    comConfig_getScanPeriodRange(&start1, &end1, &start2, &end2, active, period.iSegment1, period.iSegment2,
                                 period.iMode1, period.iMode2, period.iOperator, period.iOrSelector, &date1, &date2,
                                 period.bActiveDate2 != 0, &until);
    UInt32 first = 0, end = 0;
    if (tlDgnFile_getGraphicElmPos(active, &first, &end) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Switched on only after the last early return, and the loop is left by break and never by
    // return, so the call that switches it off again is always reached. Keep this when adding an
    // exit.
    mdlSystem_extendedAbortEnable(true);
    UInt32 startTicks = mdlSystem_getTicks();
    bool asked = false;
    int lastPercent = 0;
    bool graphics = gSettings.bGraphicsMode && !gSettings.iNonGraphical;
    for (UInt32 pos = first; pos < end;) {
        mdlSystem_pumpMessages();
        // Progress is measured in file positions, not in elements: with a range from 100 to 500,
        // position 200 is 25 percent.
        int percent = end > first ? static_cast<int>(100.0 * (pos - first) / (end - first)) : 100;
        if (percent > lastPercent) {
            lastPercent = percent;
            UInt32 seconds = (mdlSystem_getTicks() - startTicks) / MDLSYSTEM_TICKS_PER_SECOND;
            // Checked only when the percentage has risen, and asked at most once. After OK, the
            // user can still stop the walk through the abort check below.
            if (!asked && seconds > ASK_AFTER_SECONDS) {
                asked = true;
                if (errorMsg_logMessageV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question, 1,
                                         u"%ld seconds have elapsed and the selection process is %d%% complete.\n\n"
                                         u"Do you wish to continue?",
                                         static_cast<long>(seconds), percent) != ACTIONBUTTON_OK)
                    break;
            }
        }
        if (mainUtility_handleUserAbort(u"Abort Scanning Design file ?", graphics))
            break;
        MSElementDescr* d = nullptr;
        UInt32 next = 0;
        if (mdlElmdscr_read(&d, pos, active, 0, &next) == 0 || !d || next <= pos) {
            mdlElmdscr_freeAll(&d);
            ++pos;
            continue;
        }
        const MSElement& e = d->el;
        if ((e.ehdr.flags & ELMFLAG_Graphic) && !(e.hdr.dhdr.props & DISPPROP_Invisible)) {
            // The time is passed in its own milliseconds, without the cut to seconds made for the
            // chart.
            bool within =
                tlDgnFile_isWithinScanPeriod(e.ehdr.lastModified, start1, end1, start2, end2, period.bActiveDate2 != 0,
                                             false, period.iOperator, period.iOrSelector);
            // One comparison serves both wishes: with inside false, it holds for the elements
            // outside the period.
            if (within == inside) {
                if (select)
                    mdlSelect_addElement(pos, active, false);
                else
                    mdlSelect_removeElement(pos, active, false);
            }
        }
        mdlElmdscr_freeAll(&d);
        pos = next;
    }
    mdlSystem_extendedAbortEnable(false);
    return TLLIB_SUCCESS;
}

// ---- the dialog --------------------------------------------------------------------------

bool newHisto_allowDraw(int value)
{
    if (value == 0)
        state().allowDraw = false;
    else if (value == 1)
        state().allowDraw = true;
    return state().allowDraw;
}

void newHisto_closeDialog()
{
    // The chart is not modal: it is closed, not its run ended.
    if (MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr))
        mdlDialog_close(dialog);
}

// Called when the dialog is destroyed, when a collection is cancelled and when a rebuild is
// wanted. With the lists empty, the next drawing collects again.
void newHisto_releaseAll()
{
    state().times.clear();
    state().marks.clear();
}

int newHisto_showDialog(int*, int*, int*, int*)
{
    // Drawing is off while collecting. An already open chart could otherwise be asked to draw
    // half-filled, unsorted data, or find the list empty and start a second collection inside the
    // first.
    newHisto_allowDraw(0);
    newHisto_collect();
    newHisto_allowDraw(1);
    // An open chart is used again, so there is one dialog at a time; histo_dialogUpdate then
    // refreshes its texts with the new data.
    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    if (!dialog)
        dialog = mdlDialog_open(nullptr, HISTO_DIALOG_ID);
    histo_dialogUpdate(dialog);
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_modificationchart(const TChar*)
{
    HISTO_SETTINGS& h = settings();
    newHisto_showDialog(&h.iChartType, &h.iXMajorInterval, &h.iXMinorInterval, &h.iYInterval);
    return 0;
}

// ---- hooks -------------------------------------------------------------------------------

namespace {
constexpr UInt32 HISTO_DIALOG_ATTRIBUTES = 0x10040;

// Keeps the dialog at least at its smallest size (dialog units); true when
// it had to grow.
bool keepMinimumSize(MSDialog* dialog)
{
    BSIRect extent{};
    if (mdlWindow_extentGet(&extent, dialog) != SUCCESS)
        return false;
    int width = extent.corner.x - extent.origin.x, height = extent.corner.y - extent.origin.y;
    int minWidth = mdlDialog_toPixels(dialog, HISTO_MIN_WIDTH),
        minHeight = mdlDialog_toPixels(dialog, HISTO_MIN_HEIGHT);
    // Each side is raised on its own: a window wide enough but too low keeps its width and only
    // grows in height.
    bool grow = width < minWidth || height < minHeight;
    if (grow) {
        extent.corner.x = extent.origin.x + std::max(width, minWidth);
        extent.corner.y = extent.origin.y + std::max(height, minHeight);
        mdlWindow_extentSet(dialog, &extent);
    }
    // Stored after any growth, in pixels, so the size remembered for the next opening is never
    // below the smallest one.
    settings().iXWinSize = extent.corner.x - extent.origin.x;
    settings().iYWinSize = extent.corner.y - extent.origin.y;
    return grow;
}

// Passes the settings' own fields for the level and the label format, so what newHisto_draw chose
// is kept there for the next drawing.
void redraw(MSDialog* dialog)
{
    HISTO_SETTINGS& h = settings();
    newHisto_draw(dialog, h.iChartType, &h.iXMajorInterval, &h.iXMinorInterval, h.iAllModels != 0);
}

// The items under the chart keep their columns and their distance from the
// dialog's bottom; the texts of the file dates are as wide as the chart.
struct BottomRow
{
    int type;
    int id;
    int fromBottom;  // dialog units
    bool chartWide;
};
// Distances are measured from the dialog's lower edge to an item's top. Items with the same
// distance share a row; a new row needs its own distance and, if it lies above the first, a larger
// chart margin.
constexpr BottomRow BOTTOM_ROWS[] = {
    {DITEM_PushButton, HISTO_ITEM_BAR_CHART, 144, false},
    {DITEM_PushButton, HISTO_ITEM_CUMULATIVE, 144, false},
    {DITEM_PushButton, HISTO_ITEM_REDRAW, 120, false},
    {DITEM_ToggleButton, HISTO_ITEM_SHOW_WATERMARKS, 120, false},
    {DITEM_ToggleButton, HISTO_ITEM_SHOW_PERIOD, 120, false},
    {DITEM_Text, HISTO_ITEM_CREATED, 96, true},
    {DITEM_Text, HISTO_ITEM_SAVED, 78, true},
    {DITEM_Text, HISTO_ITEM_FIRST_ELEMENT, 60, true},
    {DITEM_Text, HISTO_ITEM_LAST_ELEMENT, 42, false},
    {DITEM_PushButton, HISTO_ITEM_REBUILD_BUTTON, 42, false},
    {DITEM_ToggleButton, HISTO_ITEM_REBUILD_TOGGLE, 42, false},
    {DITEM_Text, HISTO_ITEM_NOT_WRITTEN, 24, false},
    {DITEM_Text, HISTO_ITEM_ELEMENT_COUNT, 24, false},
};
constexpr int CHART_MARGIN_WIDTH = 24;    // the chart is the dialog's width less this
// The first row starts 144 units above the bottom. A chart of height H - 156 stays clear of it as
// long as its own top lies no more than 12 units down.
constexpr int CHART_MARGIN_HEIGHT = 156;  // and its height less the rows under it

// The item's extent (dialog units) with a new row and, when given (> 0), a
// new width; its column and height stay.
void placeItem(MSDialog* dialog, int type, int id, int y, int width, int height = 0)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    if (!item)
        return;
    BSIRect extent = item->rawItemP->extent;
    int itemWidth = width > 0 ? width : extent.corner.x - extent.origin.x;
    int itemHeight = height > 0 ? height : extent.corner.y - extent.origin.y;
    extent.origin.y = y;
    extent.corner.x = extent.origin.x + itemWidth;
    extent.corner.y = y + itemHeight;
    mdlDialog_rItemExtentSet(item->rawItemP, &extent);
}

// Lays the items out for the dialog's size: the chart fills what the rows
// under it leave.
void layOut(MSDialog* dialog)
{
    BSIRect window{};
    if (mdlWindow_extentGet(&window, dialog) != SUCCESS)
        return;
    // The window is measured in pixels but items are placed in dialog units, hence the conversion.
    // With H = 500, the chart becomes 344 units high and the text for the creation date starts at
    // 404.
    int W = mdlDialog_toDCoord(dialog, window.corner.x - window.origin.x);
    int H = mdlDialog_toDCoord(dialog, window.corner.y - window.origin.y);
    if (DialogItem* chart = mdlDialog_itemGetByTypeAndId(dialog, DITEM_Generic, HISTO_ITEM_CHART, 0))
        placeItem(dialog, DITEM_Generic, HISTO_ITEM_CHART, chart->rawItemP->extent.origin.y, W - CHART_MARGIN_WIDTH,
                  H - CHART_MARGIN_HEIGHT);
    for (const BottomRow& row : BOTTOM_ROWS)
        placeItem(dialog, row.type, row.id, H - row.fromBottom, row.chartWide ? W - CHART_MARGIN_WIDTH : 0);
}
}  // namespace

// Keeps the window's size and the item layout in step. Messages not handled here set msgUnderstood
// back to false, so a new case must leave it true.
void histoHooks_dialogHook(DialogMessage* m)
{
    if (!m)
        return;
    m->msgUnderstood = true;
    switch (m->messageType) {
    case DIALOG_MESSAGE_CREATE: m->u.create.interests |= HISTO_DIALOG_ATTRIBUTES; break;
    case DIALOG_MESSAGE_INIT: {
        BSIRect extent{};
        mdlWindow_extentGet(&extent, m->db);
        HISTO_SETTINGS& h = settings();
        // A remembered size is used when there is one, else the smallest. The order then matters:
        // keepMinimumSize corrects a size that is too small, and layOut, which reads the window's
        // size, has to come last.
        int width = h.iXWinSize > 0 ? h.iXWinSize : mdlDialog_toPixels(m->db, HISTO_MIN_WIDTH);
        int height = h.iYWinSize > 0 ? h.iYWinSize : mdlDialog_toPixels(m->db, HISTO_MIN_HEIGHT);
        extent.corner.x = extent.origin.x + width;
        extent.corner.y = extent.origin.y + height;
        mdlWindow_extentSet(m->db, &extent);
        keepMinimumSize(m->db);
        layOut(m->db);
        break;
    }
    case DIALOG_MESSAGE_DESTROY: newHisto_releaseAll(); break;
    case DIALOG_MESSAGE_WINDOWMOVING:
        // dragged smaller than its smallest size: it stays at that size
        m->u.windowMoving.newWidth = std::max(m->u.windowMoving.newWidth, mdlDialog_toPixels(m->db, HISTO_MIN_WIDTH));
        m->u.windowMoving.newHeight =
            std::max(m->u.windowMoving.newHeight, mdlDialog_toPixels(m->db, HISTO_MIN_HEIGHT));
        m->u.windowMoving.handled = true;
        break;
    case DIALOG_MESSAGE_RESIZE:
        // a window moved without a change of size keeps its layout
        if (m->u.resize.corners != WINDOW_CORNER_All) {
            keepMinimumSize(m->db);
            layOut(m->db);
        }
        break;
    default: m->msgUnderstood = false; break;
    }
}

// The chart is drawn from here alone, on a draw message or after a change of an item's state, and
// only while drawing is allowed.
void histoHooks_itemHook(DialogItemMessage* m)
{
    if (!m)
        return;
    m->msgUnderstood = true;
    switch (m->messageType) {
    case DITEM_MESSAGE_DRAW:
        if (newHisto_allowDraw(-1))
            redraw(m->db);
        break;
    case DITEM_MESSAGE_STATECHANGED: {
        int id = m->dialogItemP ? m->dialogItemP->id : 0;
        // Emptied before the redraw, which then finds no data and collects with the present
        // settings. Other items change only how the same data is shown, so for them the list is
        // kept.
        if (id == HISTO_ITEM_REBUILD_BUTTON || id == HISTO_ITEM_REBUILD_TOGGLE)
            newHisto_releaseAll();
        if (newHisto_allowDraw(-1)) {
            // The redraw comes first because it may collect anew; the texts written by
            // histo_dialogUpdate then count the same elements as the chart shows.
            redraw(m->db);
            histo_dialogUpdate(m->db);
        }
        break;
    }
    default: m->msgUnderstood = false; break;
    }
}
