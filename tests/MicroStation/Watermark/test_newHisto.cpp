// The modification-date chart: its two scales, labels, the collected times
// and watermark marks, what it draws, its texts, its smallest size and the
// selection within the scan period.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElmdscr.h"
#include "mdlSelect.h"
#include "mdlSystemHooks.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msWindow.h"
#include "newHisto.h"
#include "pluginResources.h"
#include "settingsTable.h"
#include "tlDgnFile.h"
#include "watermark.h"
#include "watermarkFixture.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// Milliseconds since 1970 of a local date.
long long millis(int year, int month, int day, int hour = 12)
{
    // All fields start at zero, so minutes and seconds are 0. The struct counts years from 1900
    // and months from 0, so 4 March 2024 is stored as 124, 2 and 4.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // -1 lets mktime decide whether daylight saving applies; 0 would shift summer dates by an hour
    // where it does.
    t.tm_isdst = -1;
    // Widened before the multiplication, so the milliseconds fit whatever the width of time_t.
    return static_cast<long long>(std::mktime(&t)) * 1000;
}

// Fixture for the chart. A test describes its elements by their modification times and calls open.
// The chart then collects those times, and what it paints is checked through the dialog's drawLog.
// The chart, its timers and the settings are global, so TearDown resets all of them.
struct ModificationChart : ::testing::Test
{
    testSupport::TempDir temp{"newHisto"};
    // Holds the chart and scan-period settings the tests overwrite; TearDown assigns it back and
    // deletes it.
    DICTIONARY_SETTINGS* saved = new DICTIONARY_SETTINGS(gSettings);

    static void SetUpTestSuite()
    {
        testSupport::PluginResources::open();
        mainHooks_publishHooks();  // the chart's hooks 41079 and 41080
    }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void TearDown() override
    {
        // The chart is closed and its data released before gSettings is restored, since the dialog
        // works on the settings stored there.
        newHisto_closeDialog();
        newHisto_releaseAll();
        gSettings = *saved;
        delete saved;
        // One test makes the clock advance by itself; without this reset the following tests would
        // inherit that.
        dgnhost_resetTimers();
        dgnhost_clearScript();
        dgnhost_clearMessageBoxes();
        mdlSelect_freeAll();
        dgnhost_resetActiveModel();
    }
    // Lines modified at the times given, then the extra lines; opened in the
    // container form.
    void open(const std::vector<long long>& times, const std::string& extra = "")
    {
        // A flat design with a single level. The lines are identical apart from their mt= times,
        // which are in milliseconds.
        std::string text = "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                           "origin=0,0,0\nlevel 64 \"Default\" code=0\n";
        for (long long t : times)
            text += "el type=line lv=64 mt=" + std::to_string(t) + " start=0,0 end=10,0\n";
        std::ofstream(temp / "chart.dgn.txt") << text << extra << "end\n";
        // The text is converted first and the container opened, so the times the chart reads have
        // been through the binary form.
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "chart.dgn.txt").u16string().c_str(),
                                            (temp / "chart.dgn").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        ASSERT_EQ(dgnhost_openDesignFile((temp / "chart.dgn").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
    }
};
}  // namespace

TEST_F(ModificationChart, TimeScaleRows)
{
    // The scale works in whole seconds, so the milliseconds are divided by 1000.
    UInt32 first = static_cast<UInt32>(millis(2024, 3, 4) / 1000);
    struct Case
    {
        // Span in seconds from the first to the last time. The next field is the level stored from
        // an earlier drawing, and the remaining three are the expected results.
        UInt32 range;
        int stored;
        int level;
        int labelFormat;
        UInt32 majorSeconds;
    };
    // Three days with stored level 1 give level 6 with one tick a day, while stored level 7 forces
    // weeks on the same span. The last row is 40 years of 365.25 days and is ticked every four
    // such years: 4 x 31557600 = 126230400.
    const Case cases[] = {
        {3 * 86400, 1, 6, 5, 86400},   // three days: H = 72, at least 60
        {3 * 86400, 7, 7, 6, 604800},  // the stored level keeps the scale from getting finer
        {30, 1, 1, 0, 10},
        {400, 1, 2, 1, 60},
        {20 * 86400, 1, 7, 6, 604800},
        {40 * 31557600u, 1, 14, 12, 126230400},
    };
    for (const Case& c : cases) {
        // The times are unsigned for good reason: for the 40-year row the end lies near 2.97
        // thousand million seconds, past the largest signed 32-bit value.
        HistoTimeScale s = newHisto_timeScale(first, first + c.range, c.stored);
        EXPECT_EQ(s.level, c.level) << c.range << " " << c.stored;
        EXPECT_EQ(s.labelFormat, c.labelFormat) << c.range;
        EXPECT_EQ(s.majorSeconds, c.majorSeconds) << c.range;
        EXPECT_GE(s.majorCount, 2);
        // The axis begins on a whole multiple of its major step, not at the first element.
        EXPECT_EQ(s.start % s.majorSeconds, 0u);
        // The axis must reach at least to the last time. The sum is made in 64 bits so that it
        // cannot wrap and fail or pass by accident.
        EXPECT_GE(static_cast<UInt64>(s.start) + static_cast<UInt64>(s.majorCount) * s.majorSeconds, first + c.range);
    }
    HistoTimeScale days = newHisto_timeScale(first, first + 3 * 86400, 1);
    // Four minor steps to a day, so each is 86400 / 4 = 21600 seconds, or six hours.
    EXPECT_EQ(days.minorCount, days.majorCount * 4);
    EXPECT_EQ(days.minorSeconds, 21600u);
}

TEST_F(ModificationChart, CountScaleRows)
{
    struct Case
    {
        int maximum, level, ticks, step;
    };
    // Ticks times step is the top of the axis and lies above the maximum in every row: 45 gives 5
    // x 10 = 50, and 25000 gives 10 x 3000 = 30000. In level 10 the step still grows with the
    // count, from 1000 for 7000 elements to 3000 for 25000.
    const Case cases[] = {{12, 2, 10, 2},       {3, 0, 5, 1},          {7, 1, 10, 1},
                          {45, 3, 5, 10},       {150, 5, 10, 20},      {3000, 9, 5, 1000},
                          {7000, 10, 10, 1000}, {25000, 10, 10, 3000}, {250000, 11, 10, 30000}};
    for (const Case& c : cases) {
        HistoCountScale s = newHisto_countScale(c.maximum);
        EXPECT_EQ(s.level, c.level) << c.maximum;
        EXPECT_EQ(s.ticks, c.ticks) << c.maximum;
        EXPECT_EQ(s.step, c.step) << c.maximum;
    }
    // 12 elements: 0 to 20 in steps of 2
    HistoCountScale twelve = newHisto_countScale(12);
    EXPECT_EQ(twelve.ticks * twelve.step, 20);
}

TEST_F(ModificationChart, LabelsByFormat)
{
    // The time is made from local 9 o'clock and the labels print local time, so the expected texts
    // hold in any time zone.
    UInt32 t = static_cast<UInt32>(millis(2024, 3, 4, 9) / 1000);
    EXPECT_EQ(newHisto_labelText(0, t), u"09:00:00\n04 Mar 24");
    EXPECT_EQ(newHisto_labelText(5, t), u"Mon 09:00\n04 Mar 24");
    EXPECT_EQ(newHisto_labelText(7, t), u"04 Mar\n2024");
    EXPECT_EQ(newHisto_labelText(12, t), u"Mar 2024");
    EXPECT_EQ(newHisto_labelText(14, t), u"2024");
    // A format outside the table gives a fixed text instead of failing.
    EXPECT_EQ(newHisto_labelText(-1, t), u"Invalid Date");
}

TEST_F(ModificationChart, OldElementsAreRedAndCounted)
{
    // Three elements from 1995 and nine from 2024: 3 of 12 is the 25.00% expected in the text.
    std::vector<long long> times;
    for (int i = 0; i < 3; ++i)
        times.push_back(millis(1995, 6, 1 + i));
    for (int i = 0; i < 9; ++i)
        times.push_back(millis(2024, 3, 1 + i));
    open(times);
    gSettings.dialog.histo.iChartType = 0;
    // The stored level is a lower limit for the time scale, so 1 leaves the choice to the data.
    gSettings.dialog.histo.iXMajorInterval = 1;
    ASSERT_EQ(cmd_trelvamond_tools_modificationchart(u""), 0);
    ASSERT_EQ(newHisto_times().size(), 12u);
    // Compares just the two ends, which is enough here because the two groups lie decades apart.
    EXPECT_LE(newHisto_times().front().time, newHisto_times().back().time);  // sorted
    EXPECT_STREQ(gSettings.dialog.histo.cElmsNotWrittenA, "3 (25.00% of all elements, shown in red)");
    EXPECT_EQ(gSettings.dialog.histo.iTotalElmCount, 12);

    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    // Opening the chart may have painted it already. The log is emptied so that the next drawing
    // is all that is counted.
    dialog->drawLog.clear();
    HISTO_SETTINGS& h = gSettings.dialog.histo;
    // The two intervals are passed by address and updated by the drawing; the level it chose is
    // read from the field below.
    ASSERT_EQ(newHisto_draw(dialog, 0, &h.iXMajorInterval, &h.iXMinorInterval, false), TLLIB_SUCCESS);
    int red = 0, blue = 0;
    // Bars are filled rectangles. Foreground 4 is counted as red, for the old elements, and 3 as
    // blue, for the rest; at least one of each is required, because the number of bars depends on
    // the scale.
    for (const WindowDrawRecord& r : dialog->drawLog)
        if (r.kind == WINDOWDRAW_RectFill) {
            red += r.foreground == 4 ? 1 : 0;
            blue += r.foreground == 3 ? 1 : 0;
        }
    EXPECT_GE(red, 1);  // the 1995 bars
    EXPECT_GE(blue, 1);
    EXPECT_EQ(h.iXMajorInterval, 14);  // 29 years
}

TEST_F(ModificationChart, TheFileDatesOfAStandInDesignFile)
{
    open({millis(2024, 3, 4)});
    cmd_trelvamond_tools_modificationchart(u"");
    std::string created = gSettings.dialog.histo.cCreationDateA;
    // The creation date is that of the converted file, so it changes from run to run and just the
    // text around it is checked.
    EXPECT_EQ(created.rfind("On ", 0), 0u) << created;
    EXPECT_NE(created.find(" from a MicroStation v8 seed file"), std::string::npos) << created;
    // The time comes from the noon default of millis.
    EXPECT_STREQ(gSettings.dialog.histo.cFirstElmCreateDateA, "On 04 Mar 2024 at 12:00:00");
    // The only element is recent, so there are no old ones to report and the text stays empty.
    EXPECT_STREQ(gSettings.dialog.histo.cElmsNotWrittenA, "");
}

TEST_F(ModificationChart, TheFirstEightWatermarksAreMarked)
{
    WatermarkInfo info = sampleRecord();
    // The linkages are byte copies made from the record, so the record can be freed before they
    // are used.
    std::vector<Bytes> linkages = linkagesOf(info);
    watermarkUserData_free(&info);
    std::string cells;
    // Nine cells, one more than the chart marks, each modified a day after the one before.
    for (int i = 0; i < 9; ++i) {
        cells += "el type=cell name=\"WM\" lv=64 mt=" + std::to_string(millis(2024, 3, 1 + i));
        for (const Bytes& b : linkages)
            cells += lk(b);
        cells += "\n  el type=line lv=64 start=0,0 end=10,0\n";
    }
    open({millis(2024, 2, 1)}, cells);
    // Collects without opening the dialog, which is enough to fill the times and the marks.
    ASSERT_EQ(newHisto_collect(), TLLIB_SUCCESS);
    ASSERT_EQ(newHisto_watermarks().size(), 8u);
    // A mark refers to its element by index into the sorted times. An index taken before sorting,
    // or shifted by the plain line that precedes the cells, would lead to another file position.
    for (const HistoWatermarkMark& m : newHisto_watermarks())
        EXPECT_EQ(newHisto_times()[static_cast<size_t>(m.index)].filePos, m.filePos);
}

TEST_F(ModificationChart, ResizingBelowTheSmallestSizeSnapsBack)
{
    open({millis(2024, 3, 4)});
    cmd_trelvamond_tools_modificationchart(u"");
    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    // 100 by 100 pixels is below the minimum both ways. The resize itself succeeds, and the chart
    // then corrects the size.
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 100, 100), SUCCESS);
    BSIRect extent{};
    mdlWindow_extentGet(&extent, dialog);
    // The minimum is defined in dialog units and the window extent is in pixels, hence the
    // conversion.
    EXPECT_EQ(extent.corner.x - extent.origin.x, mdlDialog_toPixels(dialog, HISTO_MIN_WIDTH));
    EXPECT_EQ(extent.corner.y - extent.origin.y, mdlDialog_toPixels(dialog, HISTO_MIN_HEIGHT));
}

// The chart's items are laid out for the dialog's size, when it opens at
// its stored size and when the user resizes it (600 x 500 dialog units are
// 800 x 667 pixels): the chart is 24 narrower and 156 lower than the dialog,
// the rows under it keep their distance from the bottom, the file dates are
// as wide as the chart. Moving the window changes nothing.
TEST_F(ModificationChart, TheItemsAreLaidOutForTheDialogsSize)
{
    open({millis(2024, 3, 4)});
    // Expected place of one item in dialog units. The x position is not checked.
    struct Row
    {
        int type, id, y, width;  // width 0: kept
    };
    // W and H are the dialog's size in dialog units. At 600 x 500 the chart must be 576 wide and
    // 344 high, and the first button row must sit at 500 - 144 = 356.
    auto check = [](MSDialog* dialog, int W, int H) {
        const Row rows[] = {
            {DITEM_Generic, 40668, 6, W - 24},       {DITEM_PushButton, 37283, H - 144, 0},
            {DITEM_PushButton, 37280, H - 144, 0},   {DITEM_PushButton, 37281, H - 120, 0},
            {DITEM_ToggleButton, 35691, H - 120, 0}, {DITEM_ToggleButton, 35690, H - 120, 0},
            {DITEM_Text, 36750, H - 96, W - 24},     {DITEM_Text, 36752, H - 78, W - 24},
            {DITEM_Text, 36751, H - 60, W - 24},     {DITEM_Text, 36753, H - 42, 300},
            {DITEM_PushButton, 37284, H - 42, 0},    {DITEM_ToggleButton, 35709, H - 42, 0},
            {DITEM_Text, 36754, H - 24, 300},        {DITEM_Text, 36755, H - 24, 132},
        };
        for (const Row& r : rows) {
            // Adds the item's id to a failure message, since all rows go through the same checks.
            SCOPED_TRACE(r.id);
            RawItemHdr* item = dgnhost_findItem(dialog, r.type, r.id);
            // Fatal because the item is dereferenced next; inside the lambda it ends this check
            // and not the whole test.
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->extent.origin.y, r.y);
            if (r.width) {
                EXPECT_EQ(item->extent.corner.x - item->extent.origin.x, r.width);
            }
        }
        RawItemHdr* chart = dgnhost_findItem(dialog, DITEM_Generic, 40668);
        EXPECT_EQ(chart->extent.corner.y - chart->extent.origin.y, H - 156);
    };
    // The stored size is in pixels, at 4 pixels to 3 dialog units: 800 x 3 / 4 = 600, and 667
    // comes from rounding 666.67.
    gSettings.dialog.histo.iXWinSize = 800;
    gSettings.dialog.histo.iYWinSize = 667;
    cmd_trelvamond_tools_modificationchart(u"");
    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    check(dialog, 600, 500);
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 720, 600), SUCCESS);  // 540 x 450 units
    check(dialog, 540, 450);
    // The new size is stored back in pixels, so the chart opens at it next time.
    EXPECT_EQ(gSettings.dialog.histo.iXWinSize, 720);
    EXPECT_EQ(gSettings.dialog.histo.iYWinSize, 600);
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 100, 100), SUCCESS);  // snaps back to 462 x 384
    // At the smallest size the same rules still hold: the chart is 438 wide and 228 high.
    check(dialog, 462, 384);
    ASSERT_EQ(dgnhost_moveDialog(dialog, 40, 40), SUCCESS);
    check(dialog, 462, 384);
}

TEST_F(ModificationChart, TheSelectionAsksToGoOnOnlyAfterTwentyTwoSeconds)
{
    std::vector<long long> times;
    for (int i = 0; i < 10; ++i)
        times.push_back(millis(2024, 3, 1 + i));
    open(times);
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    // Reset first, so that the first date alone is active and nothing from earlier settings limits
    // the selection.
    period = SCAN_PERIOD_SETTINGS{};
    period.bActiveDate1 = 1;
    period.iMode1 = 0;
    gSettings.bGraphicsMode = 1;

    // Quick: nothing asked.
    EXPECT_EQ(newHisto_selectWithinScanPeriod(true, false), TLLIB_SUCCESS);
    // The clock has not been advanced, so the time limit is not reached.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // Ten seconds a step: asked once, after more than 22 seconds; Cancel stops.
    dgnhost_advanceTicks(0, 10 * MDLSYSTEM_TICKS_PER_SECOND);
    // Queued after the clock was set to jump and before the selection starts, because the question
    // comes up while it runs.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    newHisto_selectWithinScanPeriod(true, false);
    // Exactly one: after Cancel the selection stops and does not ask again.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -13);
    std::string text = utf8(dgnhost_getMessageBox(0)->text);
    // The first " seconds" in the text must also be where the whole phrase starts, so the phrase
    // directly follows the number that opens the message.
    EXPECT_EQ(text.rfind(" seconds have elapsed and the selection process is "), text.find(" seconds")) << text;
    EXPECT_NE(text.find("% complete.\n\nDo you wish to continue?"), std::string::npos) << text;
    // stol reads the leading number and stops at the space after it. The exact count depends on
    // how often the clock is read, so just the limit is checked.
    EXPECT_GT(std::stol(text), 22);
}

namespace {
// The texts drawn into the dialog, with where they start.
std::vector<const WindowDrawRecord*> textsDrawn(MSDialog* dialog, const std::u16string& prefix)
{
    // The result points into the dialog's drawLog, so it becomes invalid when that log is cleared
    // or drawn into again.
    std::vector<const WindowDrawRecord*> out;
    for (const WindowDrawRecord& r : dialog->drawLog)
        if (r.kind == WINDOWDRAW_Text && std::u16string(r.text).rfind(prefix, 0) == 0)
            out.push_back(&r);
    return out;
}
}  // namespace

TEST_F(ModificationChart, TheScanPeriodsBoundsAreDashedLinesWithTheirLabels)
{
    // One element at noon on each of ten days, well away from the midnights that bound the period.
    std::vector<long long> times;
    for (int day = 1; day <= 10; ++day)
        times.push_back(millis(2024, 3, day));
    open(times);
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    period = SCAN_PERIOD_SETTINGS{};
    period.bActiveDate1 = period.bActiveDate2 = 1;
    // Segment 1 means after the date, so the 5th itself is left out; segment 0 on the second date
    // means before it and leaves out the 8th.
    period.iSegment1 = 1;  // after 5 March
    period.date1 = PERIOD_DATE{0, 0, 0, 5, 3, 2024};
    period.iSegment2 = 0;  // and before 8 March
    period.date2 = PERIOD_DATE{0, 0, 0, 8, 3, 2024};
    // Both conditions must hold, which leaves the 6th and 7th.
    period.iOperator = 1;
    HISTO_SETTINGS& h = gSettings.dialog.histo;
    h.iShowScanPeriod = 1;
    // Watermarks are switched off so that their labels do not mix with those of the bounds.
    h.iShowWatermarks = 0;
    h.iXMajorInterval = 1;
    ASSERT_EQ(cmd_trelvamond_tools_modificationchart(u""), 0);
    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->drawLog.clear();
    ASSERT_EQ(newHisto_draw(dialog, 1, &h.iXMajorInterval, &h.iXMinorInterval, false), TLLIB_SUCCESS);

    // Each bound: line style 2, a vertical line, the style back to solid,
    // the label above the plot.
    std::vector<std::u16string> labels;
    const std::vector<WindowDrawRecord>& log = dialog->drawLog;
    // The test reads up to three records ahead. The limit is written as a sum because subtracting
    // 3 from the unsigned size would wrap for a short log.
    for (size_t i = 0; i + 3 < log.size(); ++i) {
        if (log[i].kind != WINDOWDRAW_LineStyle || log[i].lineStyle != 2)
            continue;
        // The kind is asserted before the points are read, as other records need not have two.
        ASSERT_EQ(log[i + 1].kind, WINDOWDRAW_Line);
        ASSERT_EQ(log[i + 1].points.size(), 2u);
        EXPECT_EQ(log[i + 1].points[0].x, log[i + 1].points[1].x);  // vertical
        EXPECT_EQ(log[i + 2].kind, WINDOWDRAW_LineStyle);
        EXPECT_EQ(log[i + 2].lineStyle, 0);
        ASSERT_EQ(log[i + 3].kind, WINDOWDRAW_Text);
        labels.push_back(log[i + 3].text);
        // centred on its line
        int width = mdlDialog_stringWidth(dialog, log[i + 3].text.c_str());
        // One pixel of tolerance, because halving an odd width in integers loses half a pixel.
        EXPECT_NEAR(log[i + 3].origin.x + width / 2, log[i + 1].points[0].x, 1);
        // Pixel rows count downwards, so above means smaller. The line may be drawn from either
        // end, hence the smaller of its two y values.
        EXPECT_LT(log[i + 3].origin.y,
                  log[i + 1].points[0].y < log[i + 1].points[1].y ? log[i + 1].points[0].y : log[i + 1].points[1].y);
    }
    // Also fixes the order of drawing: the start of the period first, then its end.
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"Scan Start: 05 Mar 2024", u"Scan End: 08 Mar 2024"}));
    // The elements of 6 and 7 March lie within the period.
    EXPECT_EQ(h.iTotalElmsInScanRange, 2);

    // Without the period: no bound drawn, and the period's toggle hidden.
    period.bActiveDate1 = 0;
    // The second date is still marked active; with the first one off the chart is expected to draw
    // neither bound.
    dialog->drawLog.clear();
    ASSERT_EQ(newHisto_draw(dialog, 1, &h.iXMajorInterval, &h.iXMinorInterval, false), TLLIB_SUCCESS);
    for (const WindowDrawRecord& r : dialog->drawLog)
        EXPECT_FALSE(r.kind == WINDOWDRAW_LineStyle && r.lineStyle == 2);
    EXPECT_TRUE(textsDrawn(dialog, u"Scan ").empty());
    // The toggle must still exist in the dialog; it is hidden and not removed, and its visible
    // flag lives in the raw item.
    DialogItem* toggle = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ToggleButton, 35690, 0);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->rawItemP->visible);
}

TEST_F(ModificationChart, AScanBoundBeforeTheFirstElementWidensTheTimeScale)
{
    open({millis(2024, 3, 4), millis(2024, 3, 5)});
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    period = SCAN_PERIOD_SETTINGS{};
    period.bActiveDate1 = 1;
    period.iSegment1 = 1;
    // Together with segment 1 this puts the bound at the end of 1 January, two months before the
    // first element.
    period.date1 = PERIOD_DATE{0, 0, 0, 1, 1, 2024};
    HISTO_SETTINGS& h = gSettings.dialog.histo;
    h.iShowScanPeriod = 1;
    // Starts from the finest level, so the 7 found afterwards comes from the range and not from a
    // stored value.
    h.iXMajorInterval = 1;
    ASSERT_EQ(cmd_trelvamond_tools_modificationchart(u""), 0);
    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->drawLog.clear();
    ASSERT_EQ(newHisto_draw(dialog, 1, &h.iXMajorInterval, &h.iXMinorInterval, false), TLLIB_SUCCESS);
    // A day of elements alone takes level 5 (hours); from the end of 1
    // January the range is 63 days: level 7 (weeks).
    EXPECT_EQ(h.iXMajorInterval, 7);
    // The bound's label is drawn exactly once, which shows that it lies on the widened axis.
    EXPECT_EQ(textsDrawn(dialog, u"Scan Start: 01 Jan 2024").size(), 1u);
}

TEST_F(ModificationChart, WatermarkLabelsAreStaggeredAndFlippedNearTheRightEdge)
{
    // Elements from T to T + 50 seconds (the axis runs to T + 60); the
    // watermarks certified 5 and 58 seconds after T.
    long long t = millis(2024, 3, 4);
    std::string cells;
    // Certification times in seconds, while t is in milliseconds; hence the division before the
    // offset is added.
    const struct
    {
        const char* name;
        long long certified;
    } watermarks[] = {{"WM1", t / 1000 + 5}, {"WM2", t / 1000 + 58}};
    for (const auto& w : watermarks) {
        WatermarkInfo info = sampleRecord();
        info.certifiedTime = static_cast<UInt32>(w.certified);
        WatermarkBuildSwitches switches{};
        // Releases the digest the sample brought along. Rebuilding without this would lose that
        // memory, and keeping the old digest would not match the changed time.
        watermarkUserData_free(&info);  // the digest is built anew
        waterMarkInfo_build2(&info, &switches);
        // Both cells are modified at the same moment, 30 seconds in, so the different places of
        // their marks can come only from the certification times.
        cells += std::string("el type=cell name=\"") + w.name + "\" lv=64 mt=" + std::to_string(t + 30000);
        for (const Bytes& b : linkagesOf(info))
            cells += lk(b);
        cells += "\n  el type=line lv=64 start=0,0 end=10,0\n";
        // The linkages are already written into the text, so the rebuilt record is no longer
        // needed.
        watermarkUserData_free(&info);
    }
    open({t, t + 50000}, cells);
    HISTO_SETTINGS& h = gSettings.dialog.histo;
    h.iShowWatermarks = 1;
    h.iShowScanPeriod = 0;
    h.iXMajorInterval = 1;
    ASSERT_EQ(cmd_trelvamond_tools_modificationchart(u""), 0);
    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->drawLog.clear();
    ASSERT_EQ(newHisto_draw(dialog, 1, &h.iXMajorInterval, &h.iXMinorInterval, false), TLLIB_SUCCESS);
    // Positions of the marks in drawing order; a mark is recognised as an ellipse with foreground
    // 14.
    std::vector<Point2d> marks;
    for (const WindowDrawRecord& r : dialog->drawLog)
        if (r.kind == WINDOWDRAW_Ellipse && r.foreground == 14)
            marks.push_back(r.points[0]);
    // The three size checks are fatal because the entries are indexed below.
    ASSERT_EQ(marks.size(), 2u);
    std::vector<const WindowDrawRecord*> first = textsDrawn(dialog, u"Watermark 'WM1' placed");
    std::vector<const WindowDrawRecord*> second = textsDrawn(dialog, u"Watermark 'WM2' placed");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The first label to the right of its mark, the second (near the right
    // edge) flipped to its left; one row lower.
    EXPECT_GT(first[0]->origin.x, marks[0].x);
    // The label's origin is its left edge, so its width is needed to show that it ends before the
    // mark.
    int width = mdlDialog_stringWidth(dialog, second[0]->text.c_str());
    EXPECT_LT(second[0]->origin.x + width, marks[1].x);
    // A row is 12 dialog units, converted because the log holds pixels.
    EXPECT_EQ(second[0]->origin.y - first[0]->origin.y, mdlDialog_toPixels(dialog, 12));
}

TEST_F(ModificationChart, WritingAnElementOrUndoingClosesTheChart)
{
    open({millis(2024, 3, 4), millis(2024, 3, 5)});
    DgnModelRef* model = tlDgnFile_getActiveModel();
    ASSERT_EQ(cmd_trelvamond_tools_modificationchart(u""), 0);
    ASSERT_NE(mdlDialog_find(HISTO_DIALOG_ID, nullptr), nullptr);
    MSElementDescr* line = nullptr;
    ASSERT_NE(mdlElmdscr_read(&line, 1, model, 0, nullptr), 0u);
    MSElementDescr* out = nullptr;
    // The hook is called directly with the same descriptor as old and new element. Any write
    // closes the chart, even one that changes nothing, since its collected times might no longer
    // fit the file.
    mainHooks_elmDSPWritten(ELMWRITE_Replace, model, 1, line, line, &out);
    mdlElmdscr_freeAll(&line);
    EXPECT_EQ(mdlDialog_find(HISTO_DIALOG_ID, nullptr), nullptr);

    // The chart must open again after being closed that way, and it is needed once more for the
    // undo case.
    ASSERT_EQ(cmd_trelvamond_tools_modificationchart(u""), 0);
    ASSERT_NE(mdlDialog_find(HISTO_DIALOG_ID, nullptr), nullptr);
    mainHooks_undoCommand();
    EXPECT_EQ(mdlDialog_find(HISTO_DIALOG_ID, nullptr), nullptr);
    // This and the next call clear state the undo hook may leave behind, which the fixture's
    // TearDown does not touch.
    watermark_unblockWatermarkUpdateAll();
    dgnhost_clearCommandQueue();
}

namespace {
// A file of two models, Plan (1 line, with a reference of 4 lines) and
// Other (2 lines).
struct ChartedModels : ModificationChart
{
    // Makes the given number of lines, modified on successive days from 1 March 2024.
    static std::string lines(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "el type=line lv=64 mt=" + std::to_string(millis(2024, 3, 1 + i)) + " start=0,0 end=10,0\n";
        return text;
    }
    // Writes the reference file first, then the file that names it, and opens the latter in its
    // text form.
    void openModels()
    {
        const std::string info = "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                                 "origin=0,0,0\nlevel 64 \"Default\" code=0\n";
        std::ofstream(temp / "ref.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                                            << info << lines(4) << "end\n";
        // The reference belongs to the first model, which becomes the active one; the second model
        // has none.
        std::ofstream(temp / "models.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
            << info << "ref number=1 file=\"ref.dgn.txt\" model=\"Default\" depth=1\n"
            << lines(1) << "model 1 \"Other\" type=design 3d=0\n"
            << info << lines(2) << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "models.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
    }
};
}  // namespace

TEST_F(ChartedModels, TheSwitchesChooseTheModelsAndReferencesCharted)
{
    // Needed because a fatal failure inside the helper would otherwise not stop this test.
    ASSERT_NO_FATAL_FAILURE(openModels());
    const struct
    {
        int allModels, includeReferences;
        // The line counts 1, 2 and 4 give a different total for each combination: 1, 1 + 2 = 3, 1
        // + 4 = 5 and 1 + 2 + 4 = 7.
        size_t times;
    } cases[] = {{0, 0, 1}, {1, 0, 3}, {0, 1, 5}, {1, 1, 7}};
    for (const auto& c : cases) {
        gSettings.dialog.histo.iAllModels = c.allModels;
        gSettings.dialog.histo.iIncludeReferences = c.includeReferences;
        // Each collection replaces the one before; if it added to it, the totals would grow from
        // case to case.
        ASSERT_EQ(newHisto_collect(), TLLIB_SUCCESS);
        EXPECT_EQ(newHisto_times().size(), c.times) << c.allModels << " " << c.includeReferences;
    }
}

// The "All models" toggle charts every model of the file: the times are
// collected again when it changes.
TEST_F(ChartedModels, TheAllModelsToggleChartsEveryModelOfTheFile)
{
    // The toggle binds to its field through the published settings record.
    ASSERT_EQ(settingsTable_register(), 0);
    // The record type is registered first, because publishing refers to it by name. The symbol
    // gives the dialog item access to the live gSettings.
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    ASSERT_NO_FATAL_FAILURE(openModels());
    ASSERT_EQ(cmd_trelvamond_tools_modificationchart(u""), 0);
    EXPECT_EQ(newHisto_times().size(), 1u);
    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    // Setting the item does two things that are checked separately: it writes the bound field, and
    // it makes the chart collect its times again.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_ToggleButton, 35709, u"1"), SUCCESS);
    EXPECT_EQ(gSettings.dialog.histo.iAllModels, 1);
    EXPECT_EQ(newHisto_times().size(), 3u);
    EXPECT_EQ(gSettings.dialog.histo.iTotalElmCount, 3);
    // Switching back must drop the other model's two lines again.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_ToggleButton, 35709, u"0"), SUCCESS);
    EXPECT_EQ(newHisto_times().size(), 1u);
    // The published symbol outlives the test unless it is removed, and later tests would then have
    // their toggles bound to the settings.
    mdlCExpression_symbolRemove(nullptr, "gSettings");
}
