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
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "msDialog.h"
#include "msModel.h"
#include "msWindow.h"
#include "newHisto.h"
#include "pluginResources.h"
#include "tlDgnFile.h"
#include "watermarkFixture.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// Milliseconds since 1970 of a local date.
long long millis(int year, int month, int day, int hour = 12)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t)) * 1000;
}

struct ModificationChart : ::testing::Test
{
    testSupport::TempDir temp{"newHisto"};
    DICTIONARY_SETTINGS* saved = new DICTIONARY_SETTINGS(gSettings);

    static void SetUpTestSuite()
    {
        testSupport::PluginResources::open();
        mainHooks_publishHooks();   // the chart's hooks 41079 and 41080
    }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void TearDown() override
    {
        newHisto_closeDialog();
        newHisto_releaseAll();
        gSettings = *saved;
        delete saved;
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
        std::string text = "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                           "origin=0,0,0\nlevel 64 \"Default\" code=0\n";
        for (long long t : times)
            text += "el type=line lv=64 mt=" + std::to_string(t) + " start=0,0 end=10,0\n";
        std::ofstream(temp / "chart.dgn.txt") << text << extra << "end\n";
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
    UInt32 first = static_cast<UInt32>(millis(2024, 3, 4) / 1000);
    struct Case
    {
        UInt32 range;
        int stored;
        int level;
        int labelFormat;
        UInt32 majorSeconds;
    };
    const Case cases[] = {
        {3 * 86400, 1, 6, 5, 86400},    // three days: H = 72, at least 60
        {3 * 86400, 7, 7, 6, 604800},   // the stored level keeps the scale from getting finer
        {30, 1, 1, 0, 10},
        {400, 1, 2, 1, 60},
        {20 * 86400, 1, 7, 6, 604800},
        {40 * 31557600u, 1, 14, 12, 126230400},
    };
    for (const Case& c : cases) {
        HistoTimeScale s = newHisto_timeScale(first, first + c.range, c.stored);
        EXPECT_EQ(s.level, c.level) << c.range << " " << c.stored;
        EXPECT_EQ(s.labelFormat, c.labelFormat) << c.range;
        EXPECT_EQ(s.majorSeconds, c.majorSeconds) << c.range;
        EXPECT_GE(s.majorCount, 2);
        EXPECT_EQ(s.start % s.majorSeconds, 0u);
        EXPECT_GE(static_cast<UInt64>(s.start) + static_cast<UInt64>(s.majorCount) * s.majorSeconds,
                  first + c.range);
    }
    HistoTimeScale days = newHisto_timeScale(first, first + 3 * 86400, 1);
    EXPECT_EQ(days.minorCount, days.majorCount * 4);
    EXPECT_EQ(days.minorSeconds, 21600u);
}

TEST_F(ModificationChart, CountScaleRows)
{
    struct Case
    {
        int maximum, level, ticks, step;
    };
    const Case cases[] = {{12, 2, 10, 2},      {3, 0, 5, 1},          {7, 1, 10, 1},
                          {45, 3, 5, 10},      {150, 5, 10, 20},      {3000, 9, 5, 1000},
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
    UInt32 t = static_cast<UInt32>(millis(2024, 3, 4, 9) / 1000);
    EXPECT_EQ(newHisto_labelText(0, t), u"09:00:00\n04 Mar 24");
    EXPECT_EQ(newHisto_labelText(5, t), u"Mon 09:00\n04 Mar 24");
    EXPECT_EQ(newHisto_labelText(7, t), u"04 Mar\n2024");
    EXPECT_EQ(newHisto_labelText(12, t), u"Mar 2024");
    EXPECT_EQ(newHisto_labelText(14, t), u"2024");
    EXPECT_EQ(newHisto_labelText(-1, t), u"Invalid Date");
}

TEST_F(ModificationChart, OldElementsAreRedAndCounted)
{
    std::vector<long long> times;
    for (int i = 0; i < 3; ++i)
        times.push_back(millis(1995, 6, 1 + i));
    for (int i = 0; i < 9; ++i)
        times.push_back(millis(2024, 3, 1 + i));
    open(times);
    gSettings.dialog.histo.iChartType = 0;
    gSettings.dialog.histo.iXMajorInterval = 1;
    ASSERT_EQ(cmd_trelvamond_tools_modificationchart(u""), 0);
    ASSERT_EQ(newHisto_times().size(), 12u);
    EXPECT_LE(newHisto_times().front().time, newHisto_times().back().time);   // sorted
    EXPECT_STREQ(gSettings.dialog.histo.cElmsNotWrittenA, "3 (25.00% of all elements, shown in red)");
    EXPECT_EQ(gSettings.dialog.histo.iTotalElmCount, 12);

    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->drawLog.clear();
    HISTO_SETTINGS& h = gSettings.dialog.histo;
    ASSERT_EQ(newHisto_draw(dialog, 0, &h.iXMajorInterval, &h.iXMinorInterval, false), TLLIB_SUCCESS);
    int red = 0, blue = 0;
    for (const WindowDrawRecord& r : dialog->drawLog)
        if (r.kind == WINDOWDRAW_RectFill) {
            red += r.foreground == 4 ? 1 : 0;
            blue += r.foreground == 3 ? 1 : 0;
        }
    EXPECT_GE(red, 1);   // the 1995 bars
    EXPECT_GE(blue, 1);
    EXPECT_EQ(h.iXMajorInterval, 14);   // 29 years
}

TEST_F(ModificationChart, TheFileDatesOfAStandInDesignFile)
{
    open({millis(2024, 3, 4)});
    cmd_trelvamond_tools_modificationchart(u"");
    std::string created = gSettings.dialog.histo.cCreationDateA;
    EXPECT_EQ(created.rfind("On ", 0), 0u) << created;
    EXPECT_NE(created.find(" from a MicroStation v8 seed file"), std::string::npos) << created;
    EXPECT_STREQ(gSettings.dialog.histo.cFirstElmCreateDateA, "On 04 Mar 2024 at 12:00:00");
    EXPECT_STREQ(gSettings.dialog.histo.cElmsNotWrittenA, "");
}

TEST_F(ModificationChart, TheFirstEightWatermarksAreMarked)
{
    WatermarkInfo info = sampleRecord();
    std::vector<Bytes> linkages = linkagesOf(info);
    watermarkUserData_free(&info);
    std::string cells;
    for (int i = 0; i < 9; ++i) {
        cells += "el type=cell name=\"WM\" lv=64 mt=" + std::to_string(millis(2024, 3, 1 + i));
        for (const Bytes& b : linkages)
            cells += lk(b);
        cells += "\n  el type=line lv=64 start=0,0 end=10,0\n";
    }
    open({millis(2024, 2, 1)}, cells);
    ASSERT_EQ(newHisto_collect(), TLLIB_SUCCESS);
    ASSERT_EQ(newHisto_watermarks().size(), 8u);
    for (const HistoWatermarkMark& m : newHisto_watermarks())
        EXPECT_EQ(newHisto_times()[static_cast<size_t>(m.index)].filePos, m.filePos);
}

TEST_F(ModificationChart, ResizingBelowTheSmallestSizeSnapsBack)
{
    open({millis(2024, 3, 4)});
    cmd_trelvamond_tools_modificationchart(u"");
    MSDialog* dialog = mdlDialog_find(HISTO_DIALOG_ID, nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 100, 100), SUCCESS);
    BSIRect extent{};
    mdlWindow_extentGet(&extent, dialog);
    EXPECT_EQ(extent.corner.x - extent.origin.x, mdlDialog_toPixels(dialog, HISTO_MIN_WIDTH));
    EXPECT_EQ(extent.corner.y - extent.origin.y, mdlDialog_toPixels(dialog, HISTO_MIN_HEIGHT));
}

TEST_F(ModificationChart, TheSelectionAsksToGoOnOnlyAfterTwentyTwoSeconds)
{
    std::vector<long long> times;
    for (int i = 0; i < 10; ++i)
        times.push_back(millis(2024, 3, 1 + i));
    open(times);
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    period = SCAN_PERIOD_SETTINGS{};
    period.bActiveDate1 = 1;
    period.iMode1 = 0;
    gSettings.bGraphicsMode = 1;

    // Quick: nothing asked.
    EXPECT_EQ(newHisto_selectWithinScanPeriod(true, false), TLLIB_SUCCESS);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // Ten seconds a step: asked once, after more than 22 seconds; Cancel stops.
    dgnhost_advanceTicks(0, 10 * MDLSYSTEM_TICKS_PER_SECOND);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    newHisto_selectWithinScanPeriod(true, false);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -13);
    std::string text = utf8(dgnhost_getMessageBox(0)->text);
    EXPECT_EQ(text.rfind(" seconds have elapsed and the selection process is "), text.find(" seconds")) << text;
    EXPECT_NE(text.find("% complete.\n\nDo you wish to continue?"), std::string::npos) << text;
    EXPECT_GT(std::stol(text), 22);
}
