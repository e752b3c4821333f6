// The scan-area window (dialog 38) and the conform level choice: what the
// window enables and shows by the configuration and the scan period, the
// first date made a calendar date, and CONFORM LEVELS through the host's
// level chooser.
#include "conformTestSupport.h"

#include <vector>

#include "conformScanArea.h"
#include "mainHooks.h"
#include "mdlCExpression.h"
#include "mdlCommandQueueDriver.h"
#include "mdlLevelChooser.h"
#include "mdlLevelChooserDriver.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "settingsTable.h"
#include "tlDialog.h"

using namespace conformTest;

namespace {

// Opens the scan-area window under different configurations and periods and compares its items
// with the settings behind them. Some tests change gSettings and call
// conformDialog_updateScanAreaItems() themselves. Others set item values through the host, which
// needs the settings published as a symbol and the hooks published before the window opens. The
// level chooser and the configuration outlive a test, so both are reset around it.
struct ConformScanArea : ConformFixture
{
    // gSettings.config keeps bare pointers into these strings. They are members so that they stay
    // alive, and unchanged, for as long as the window may read them.
    std::u16string plotShapeText, sheetsText;
    void SetUp() override
    {
        ConformFixture::SetUp();
        dgnhost_resetLevelChooser();
        gSettings.config.bCheck3dObjects = 1;
    }
    void TearDown() override
    {
        dgnhost_resetLevelChooser();
        // Drops the pointers into the fixture's strings before those strings are destroyed, along
        // with the switches a test has changed.
        gSettings.config = CONFIG_SETTINGS{};
        ConformFixture::TearDown();
    }
    static RawItemHdr* item(MSDialog* dialog, int type, int id)
    {
        RawItemHdr* raw = dgnhost_findItem(dialog, type, id);
        // A failed lookup is reported with the item's id, since the caller's line alone would not
        // tell which item was not found.
        EXPECT_NE(raw, nullptr) << id;
        return raw;
    }
};

TEST_F(ConformScanArea, TheWindowOpensOnceAndForcesOffTheKindsTheConfigurationLeavesOut)
{
    // The structure is registered before the variable is published, because publishing names its
    // type. The window's items reach gSettings through this symbol, and without it the toggles
    // would have no value to show or change.
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    gSettings.config.bCheckCells = 0;
    gSettings.config.bCheckTags = 0;
    cmd_trelvamond_conform_scanarea(u"");
    MSDialog* dialog = tlDialog_find(SCANAREA_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    // Opening the window writes to the settings as well: the scan types for cells and tags go to 0
    // with their configuration switches, while text keeps its 1.
    EXPECT_EQ(gSettings.dialog.conform.scanType.iCells, 0);
    EXPECT_EQ(gSettings.dialog.conform.scanType.iTags, 0);
    EXPECT_EQ(gSettings.dialog.conform.scanType.iText, 1);
    EXPECT_FALSE(item(dialog, DITEM_ToggleButton, SCANAREAITEM_SCAN_CELLS)->enabled);
    EXPECT_FALSE(item(dialog, DITEM_ToggleButton, SCANAREAITEM_SCAN_TAGS)->enabled);
    EXPECT_TRUE(item(dialog, DITEM_ToggleButton, SCANAREAITEM_SCAN_TEXT)->enabled);
    EXPECT_EQ(utf8(dgnhost_itemShownText(dialog, DITEM_ToggleButton, SCANAREAITEM_SCAN_TEXT).c_str()), "1");
    // No plot shape: the scan borders are disabled.
    EXPECT_STREQ(gSettings.scanBorderDescription, "<Disabled>");
    EXPECT_FALSE(item(dialog, DITEM_PushButton, SCANAREAITEM_SHOW_BORDER)->enabled);
    // A second key-in brings the same window to the front.
    cmd_trelvamond_conform_scanarea(u"");
    EXPECT_EQ(tlDialog_find(SCANAREA_DIALOG_ID), dialog);
}

TEST_F(ConformScanArea, TheScanBordersFoundAreDescribed)
{
    // The configuration below names this feature as the plot shape, and it has to match the closed
    // shape in the border file for a scan border to be found.
    addFeature(table, table, body("Plot Shape", FEATURE_TYPE_SHAPE, "Default"));
    std::ofstream(temp / "border.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Sheet\" type=design 3d=0\n"
                                              "level 64 \"Default\" code=0\n"
                                              "el 1 type=shape lv=64 pts=0,0;10,0;10,10;0,10;0,0\nend\n";
    // The plan has no elements of its own. Its border comes only through the reference to
    // border.dgn.txt, whose name is also the entry in the list of border sheets.
    std::ofstream(temp / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                            "level 64 \"Default\" code=0\n"
                                            "ref number=1 file=\"border.dgn.txt\" model=\"Sheet\" depth=1\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    plotShapeText = u"Plot Shape";
    sheetsText = u"border.dgn.txt";
    // data() gives the writable pointer that the configuration asks for. Assigning to the string
    // again afterwards could leave that pointer dangling.
    gSettings.config.heap.pBorderSheetsPlotShape = plotShapeText.data();
    gSettings.config.lists.pBorderSheets = sheetsText.data();
    gSettings.config.bBorderSheetsPlotShapeExists = 1;
    cmd_trelvamond_conform_scanarea(u"");
    MSDialog* dialog = tlDialog_find(SCANAREA_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(gSettings.scanBorderDescription, "Found scan border 'Plot Shape'");
    EXPECT_TRUE(item(dialog, DITEM_PushButton, SCANAREAITEM_SHOW_BORDER)->enabled);
}

TEST_F(ConformScanArea, ThePeriodItemsFollowThePeriodsSwitches)
{
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    // The period must be allowed before its items can react to the switches below.
    period.bAllow = 1;
    // The last three values are day, month and year, here 10 June 2020.
    period.date1 = PERIOD_DATE{0, 0, 0, 10, 6, 2020};
    period.date2 = PERIOD_DATE{0, 0, 0, 10, 6, 2021};
    // The second date shows only once the first is on, and the operator is enabled only when both
    // are. In the last row operator 2 hides the selector, and the relative first mode 2 disables
    // the day field.
    struct Case
    {
        uint8_t date1, date2;
        int op, mode1;
        bool secondVisible, operatorEnabled, selectorVisible, dayEnabled;
    } cases[] = {
        {0, 0, 0, 0, false, false, false, false},
        {1, 0, 0, 0, true, false, false, true},
        {1, 1, 0, 0, true, true, true, true},
        {1, 1, 2, 2, true, true, false, false},
    };
    cmd_trelvamond_conform_scanarea(u"");
    MSDialog* dialog = tlDialog_find(SCANAREA_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        period.bActiveDate1 = c.date1;
        period.bActiveDate2 = c.date2;
        period.iOperator = c.op;
        period.iMode1 = c.mode1;
        // The fields were changed behind the window's back, so the update that an item's hook
        // would make is called directly.
        conformDialog_updateScanAreaItems(dialog);
        SCOPED_TRACE(testing::Message() << int(c.date1) << int(c.date2) << c.op << c.mode1);
        EXPECT_EQ(item(dialog, DITEM_ToggleButton, SCANAREAITEM_PERIOD2)->visible, c.secondVisible);
        EXPECT_EQ(item(dialog, DITEM_OptionButton, 37277)->enabled, c.operatorEnabled);
        EXPECT_EQ(item(dialog, DITEM_OptionButton, 37278)->visible, c.selectorVisible);
        EXPECT_EQ(item(dialog, DITEM_Text, 36741)->enabled, c.dayEnabled);
    }
}

TEST_F(ConformScanArea, ChangingAnItemBringsTheWindowUpToDate)
{
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    // This test changes items through the host, so the window is updated by its item hooks and
    // they must be published before it opens.
    mainHooks_publishHooks();
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    period.bAllow = 1;
    period.date1 = PERIOD_DATE{0, 0, 0, 10, 6, 2020};
    cmd_trelvamond_conform_scanarea(u"");
    MSDialog* dialog = tlDialog_find(SCANAREA_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(item(dialog, DITEM_ToggleButton, SCANAREAITEM_PERIOD2)->visible);
    // Setting the toggle does two things: the value reaches period.bActiveDate1 through the
    // published symbol, and the hook then shows the second date.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_ToggleButton, SCANAREAITEM_PERIOD1, u"1"), SUCCESS);
    EXPECT_EQ(period.bActiveDate1, 1);
    EXPECT_TRUE(item(dialog, DITEM_ToggleButton, SCANAREAITEM_PERIOD2)->visible);

    // The default level mode "all levels" rebuilds the selection.
    std::strcpy(gSettings.dialog.conform.cLevelDescrA, "Roads");
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_OptionButton, SCANAREAITEM_DEFAULT_LEVELS, u"1"), SUCCESS);
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "<ALL>");
    EXPECT_STREQ(conformScanArea_levelSummary(), "<ALL>");
}

TEST_F(ConformScanArea, ScanningTheSelectionSetTurnsTheSelectDisplayModeToFlash)
{
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    mainHooks_publishHooks();
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    gSettings.bGraphicsMode = 1;
    cmd_trelvamond_conform_scanarea(u"");
    MSDialog* dialog = tlDialog_find(SCANAREA_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    struct Case
    {
        int select;       // the display mode "Select" is on
        const char* set;  // the selection-set switch as set
        int boxes;
        std::vector<UInt64> queued;
    };
    // Only turning the selection set on while "Select" is on brings the message and the two
    // commands. Turning it off, or having "Select" off already, leaves everything as it was.
    const Case cases[] = {{1, "1", 1, {0x03111d02u, 0x031a0300u}}, {1, "0", 0, {}}, {0, "1", 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "select " << c.select << ", set " << c.set);
        gSettings.dialog.conform.bSelect = c.select;
        // The switch is first put to the opposite value, so that setting the item is a real change
        // in every row.
        gSettings.dialog.conform.iSelectionSet = c.set[0] == '1' ? 0 : 1;
        dgnhost_clearMessageBoxes();
        // Boxes and commands add up in the host, so both lists are emptied to count only what this
        // row causes.
        dgnhost_clearCommandQueue();
        ASSERT_EQ(
            dgnhost_setItemValue(dialog, DITEM_ToggleButton, CONFORMITEM_SELECTION_SET, c.set[0] == '1' ? u"1" : u"0"),
            SUCCESS);
        ASSERT_EQ(dgnhost_messageBoxCount(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
                      "Scan by selection set is not compatible with the 'Select' mode in the display options. The "
                      "display mode will now be switched from 'Select' to 'Flash'.");
        }
        std::vector<UInt64> queued;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            queued.push_back(dgnhost_getQueuedCommand(i)->commandNumber);
        // The comparison includes the order, as the commands are carried out in the order in which
        // they were queued.
        EXPECT_EQ(queued, c.queued);
    }
}

TEST_F(ConformScanArea, ChangingTheScanPeriodStartsTheRunAfresh)
{
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    mainHooks_publishHooks();
    // No feature is loaded: the run stops at the first element.
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\nel 2 type=line lv=65 co=3 start=0,5 end=10,5\n");
    gSettings.dialog.conform.period.bAllow = 1;
    MSDialog* conform = openDialog();
    cmd_trelvamond_conform_start(u"");
    // Both positions must be nonzero here. Otherwise the zeros expected after the change would
    // prove nothing.
    ASSERT_NE(gSettings.errorFilePos, 0u);
    ASSERT_NE(gSettings.resumeFilePos, 0u);
    cmd_trelvamond_conform_scanarea(u"");
    MSDialog* dialog = tlDialog_find(SCANAREA_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    // A stop found under the old period may not hold for the new one, so the change discards the
    // current error and the resume position, and the dialog asks for a new start.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_ToggleButton, SCANAREAITEM_PERIOD1, u"1"), SUCCESS);
    EXPECT_EQ(gSettings.errorFilePos, 0u);
    EXPECT_EQ(gSettings.resumeFilePos, 0u);
    EXPECT_EQ(info(conform).rfind("Press <Start> to begin.\n\n", 0), 0u) << info(conform);
}

TEST_F(ConformScanArea, TheFirstDateIsMadeACalendarDate)
{
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    period.bActiveDate1 = 1;
    period.date1 = PERIOD_DATE{0, 0, 0, 31, 9, 2020};
    // Without a window only the settings are worked on. September has 30 days, so 31.9.2020 runs
    // over to 1.10.2020.
    conformDialog_updateScanAreaItems(nullptr);
    EXPECT_EQ(period.date1.iDay, 1);
    EXPECT_EQ(period.date1.iMonth, 10);
    EXPECT_EQ(period.date1.iYear, 2020);
    // A relative first mode keeps its date as it is.
    period.bAllow = 1;
    period.iMode1 = 2;
    period.date1 = PERIOD_DATE{0, 0, 0, 31, 9, 2020};
    conformDialog_updateScanAreaItems(nullptr);
    EXPECT_EQ(period.date1.iDay, 31);
}

TEST_F(ConformScanArea, LevelsComeFromTheChooser)
{
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    std::strcpy(gSettings.dialog.conform.cLevelDescrA, "<ALL>");
    // The answer is queued first, because the command opens the chooser and has its result by the
    // time it returns.
    dgnhost_queueLevelChooserAnswer(u"1-2");
    cmd_trelvamond_conform_levels(u"");
    ASSERT_EQ(dgnhost_levelChooserCount(), 1);
    // The chooser is opened with the present selection, so the user starts from what is already
    // set.
    EXPECT_EQ(utf8(dgnhost_getLevelChooser(0)->seed.c_str()), "<ALL>");
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "1-2");
    // A selection by number is summed up as a count: the range 1-2 covers two of the model's three
    // levels. A selection by name, as below, is shown as it stands.
    EXPECT_STREQ(conformScanArea_levelSummary(), "2 of 3 selected levels");

    dgnhost_queueLevelChooserAnswer(u"Roads,Walls");
    cmd_trelvamond_conform_levels(u"");
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "Roads,Walls");
    EXPECT_STREQ(conformScanArea_levelSummary(), "Roads,Walls");

    // Cancelled: nothing changes.
    dgnhost_queueLevelChooserCancel();
    cmd_trelvamond_conform_levels(u"");
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "Roads,Walls");

    // A list longer than the setting holds is cut at 767 characters.
    std::u16string longList(900, u'7');
    dgnhost_queueLevelChooserAnswer(longList.c_str());
    cmd_trelvamond_conform_levels(u"");
    // Of the 900 characters 767 are kept, and strlen() finding that length shows that the cut text
    // still has its terminator.
    EXPECT_EQ(std::strlen(gSettings.dialog.conform.cLevelDescrA), 767u);
}

}  // namespace
