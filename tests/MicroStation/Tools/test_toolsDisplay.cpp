// The display tools' key-ins and services: the zoom factor, the conform
// engine's display modes, Quillic's WYSIWYG check, the expression test and
// the set-mode key-ins.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "elementRef.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlLocate.h"
#include "mdlLocateDriver.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "testSupport.h"
#include "tlConfig.h"
#include "tools.h"
#include "toolsDialog.h"
#include "toolsDisplay.h"
#include "toolsFind.h"
#include "toolsSet.h"

namespace {
using testSupport::utf8;

// Starts each test with graphics mode on and with no message boxes, output, input records or
// queued commands left over, so that the counts in the tests begin at 0. TearDown also resets the
// tasks and configuration variables, which would otherwise make a later test see an application as
// loaded.
struct DisplayTools : ::testing::Test
{
    void SetUp() override
    {
        gSettings.bGraphicsMode = 1;
        dgnhost_clearMessageBoxes();
        dgnhost_resetOutput();
        dgnhost_clearInput();
        dgnhost_clearCommandQueue();
    }
    void TearDown() override
    {
        gSettings.bGraphicsMode = 0;
        gSettings.WildcardMode = 0;
        gSettings.dialog.conform.iSelectionSet = 0;
        dgnhost_resetTasks();
        msCfgVar_reset();
    }
};

TEST_F(DisplayTools, ZoomFactorOfAPercentage)
{
    // For a positive percentage the factor is 100 / percent - 1: 25 gives 4 - 1 = 3, and 100 gives
    // 0. Zero and negative values cannot be used that way and fall back to 1, the factor of 50
    // percent.
    const std::pair<double, double> cases[] = {{0, 1}, {-5, 1}, {50, 1}, {25, 3}, {100, 0}};
    for (const auto& [percent, factor] : cases)
        EXPECT_DOUBLE_EQ(toolsDisplay_getZoomFactor(percent), factor) << percent;
}

TEST_F(DisplayTools, SelectModeSwitchesScanBySelectionSetOff)
{
    // The selection-set option conflicts with the select mode, so the key-in gives way on the
    // option and not on the mode: it reports, clears the option and still sets mode 2.
    gSettings.dialog.conform.iSelectionSet = 1;
    EXPECT_EQ(cmd_trelvamond_tools_displaymode_select(u""), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "The Display mode  'Select'  is not compatible with the Scan By Selection Set option in the Scan "
              "Criteria Setting dialog. The Scan By Selection mode will now be disabled.");
    EXPECT_EQ(gSettings.dialog.conform.iSelectionSet, 0);
    EXPECT_EQ(gSettings.dialog.conform.iDisplayMode, 2);
    EXPECT_TRUE(gSettings.dialog.conform.bSelect);
    EXPECT_FALSE(gSettings.dialog.conform.bFlash || gSettings.dialog.conform.bHighlight);

    // Without the option nothing is said; the other modes set their switch.
    cmd_trelvamond_tools_displaymode_select(u"");
    // The count stays at 1 because the first call has already cleared the option.
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);
    cmd_trelvamond_tools_displaymode_flash(u"");
    EXPECT_EQ(gSettings.dialog.conform.iDisplayMode, 0);
    EXPECT_TRUE(gSettings.dialog.conform.bFlash && !gSettings.dialog.conform.bSelect);
    cmd_trelvamond_tools_displaymode_highlight(u"");
    EXPECT_EQ(gSettings.dialog.conform.iDisplayMode, 1);
    EXPECT_TRUE(gSettings.dialog.conform.bHighlight && !gSettings.dialog.conform.bFlash);
}

TEST_F(DisplayTools, QuillicWysiwygIsSwitchedOffOnlyWhenAsked)
{
    // With the other application not loaded there is nothing to switch off, and the check
    // succeeds. Once it is loaded, the variable decides: undefined counts as a failure even when
    // switching off is asked for.
    EXPECT_EQ(toolsDisplay_checkForQuillic(true), 0);
    dgnhost_loadTask(u"QUILLIC");
    EXPECT_EQ(toolsDisplay_checkForQuillic(true), 0x8000);  // mode unknown
    tlConfig_defineCfgVar(u"_QUILLIC_WYSIWYG", u"0", CFGLEVEL_System);
    EXPECT_EQ(toolsDisplay_checkForQuillic(false), 0);
    tlConfig_defineCfgVar(u"_QUILLIC_WYSIWYG", u"1", CFGLEVEL_System);
    // The mode is on and may not be changed, so the check fails and sends no key-in. With true it
    // sends the key-in, leaves a message and succeeds.
    EXPECT_EQ(toolsDisplay_checkForQuillic(false), 0x8000);
    EXPECT_EQ(dgnhost_inputRecordCount(), 0);
    EXPECT_EQ(toolsDisplay_checkForQuillic(true), 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(0)->keyin), "WYSIWYG OFF");
    ASSERT_NE(dgnhost_getMessageCenterEntry(-1), nullptr);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(-1)->brief), "Trelvamond has deactivated Quillic's WYSIWYG mode");
}

TEST_F(DisplayTools, ExpressionTestByWildcardLevel)
{
    struct Case
    {
        int level;
        const char16_t* pattern;
        const char16_t* text;
        std::string result;
    };
    // Level 1 matches wildcards regardless of case, while at level 0 "main" does not match a
    // longer text. Level 4 finds its pattern at the end of the text, and level 5 takes ^ and + as
    // in a regular expression.
    const Case cases[] = {
        {1, u"MAIN*", u"main street", "Pass"}, {1, u"x*", u"main street", "Fail"},
        {0, u"main", u"main street", "Fail"},  {4, u"st(r|x)eet$", u"main street", "Pass"},
        {5, u"^ma+in", u"maaain", "Pass"},     {5, u"^b", u"main", "Fail"},
        {5, u"(ab", u"ab", "missing )"},
    };
    for (const Case& c : cases) {
        gSettings.WildcardMode = c.level;
        // A pattern that cannot be compiled counts as no match: the call returns false, and only
        // the result text tells the error from a plain Fail.
        EXPECT_EQ(tools_matchRegexText(c.pattern, c.text), c.result == "Pass") << utf8(c.pattern);
        EXPECT_EQ(std::string(gSettings.Result), c.result) << utf8(c.pattern);
    }
}

TEST_F(DisplayTools, SetModeKeyinsQueueTheSetTool)
{
    struct Case
    {
        int (*keyin)(const TChar*);
        int mode;
    };
    // All four key-ins queue the same command number. What tells them apart is iSettingsMode,
    // which must therefore be set by the time the queued tool starts.
    const Case cases[] = {{cmd_trelvamond_tools_set_elementfromfeature, 3},
                          {cmd_trelvamond_tools_set_featurefromelement, 2},
                          {cmd_trelvamond_tools_set_featurefromactive, 1},
                          {cmd_trelvamond_tools_set_activefromfeature, 0}};
    for (const Case& c : cases) {
        dgnhost_clearCommandQueue();
        EXPECT_EQ(c.keyin(u""), 0);
        EXPECT_EQ(gSettings.dialog.feature.iSettingsMode, c.mode);
        ASSERT_EQ(dgnhost_commandQueueCount(), 1);
        EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03110800u);
    }
}
struct ShowBySelection : DisplayTools
{
    // Holds the design file with two lines that the tests select as elements 1 and 2. The timers
    // are reset both before and after a test, so a flash left running cannot touch a model that is
    // already closed.
    testSupport::TempDir temp{"showBySelection"};
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        DisplayTools::SetUp();
        dgnhost_resetTimers();
        std::ofstream(temp / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                                "el 1 type=line lv=64 start=0,0,0 end=10,0,0\n"
                                                "el 2 type=line lv=64 start=0,5,0 end=10,5,0\nend\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        mdlSelect_freeAll();
        dgnhost_resetTimers();
        dgnhost_resetActiveModel();
        DisplayTools::TearDown();
    }
    // Returns the file positions of the selected elements. The call hands over two arrays that the
    // caller has to free, so the positions are copied first. With nothing selected the pointers
    // may stay null; the count of 0 then gives an empty vector.
    std::vector<UInt32> selected() const
    {
        UInt32* positions = nullptr;
        DgnModelRefP* models = nullptr;
        int count = 0;
        mdlSelect_returnPositions(&positions, &models, &count);
        std::vector<UInt32> rows(positions, positions + count);
        dlmSystem_mdlFree(positions);
        dlmSystem_mdlFree(models);
        return rows;
    }
};

TEST_F(ShowBySelection, ElementsAreSelectedAgainOnTheLastTick)
{
    struct Case
    {
        int flashes;
        int ticksBeforeReselection;
    };
    // The elements come back one tick after the last flash: on tick 1 with no flashes, on tick 4
    // with three. In the first case the loop below does not run at all.
    for (const Case c : {Case{0, 1}, Case{3, 4}}) {
        mdlSelect_addElement(1, model, false);
        mdlSelect_addElement(2, model, false);
        EXPECT_EQ(tools_showBySelection(true, 50, 1, 0, c.flashes), 0);
        EXPECT_TRUE(selected().empty());
        for (int tick = 1; tick < c.ticksBeforeReselection; ++tick) {
            dgnhost_advanceTimers(20);
            EXPECT_TRUE(selected().empty()) << c.flashes << " tick " << tick;
        }
        dgnhost_advanceTimers(20);
        EXPECT_EQ(selected(), (std::vector<UInt32>{1, 2})) << c.flashes;
        // The timer is gone: later ticks change nothing.
        mdlSelect_freeAll();
        // The selection has just been emptied, so a timer that still ran would show itself by
        // selecting the elements again.
        dgnhost_advanceTimers(100);
        EXPECT_TRUE(selected().empty());
    }
}
TEST_F(ShowBySelection, AFlashStillRunningEndsWhenCancelled)
{
    mdlSelect_addElement(1, model, false);
    EXPECT_EQ(tools_showBySelection(false, 50, 1, 0, 5), 0);
    dgnhost_advanceTimers(20);
    EXPECT_EQ(dgnhost_timerCount(), 1);
    // The unload cancels it: no timer, its elements drawn plain.
    EXPECT_EQ(toolsDisplay_cancelShowBySelection(), 0);
    EXPECT_EQ(dgnhost_timerCount(), 0);
    // Stopping the timer is not enough: a flash cancelled midway could leave the element
    // highlighted.
    EXPECT_FALSE(dgnhost_isDisplayPathHilited(dgnModel_findElementByFilePos(mdlModelRef_getDgnModel(model), 1)));
    // A second flash replaces the first.
    mdlSelect_addElement(2, model, false);
    tools_showBySelection(false, 50, 1, 0, 5);
    mdlSelect_addElement(1, model, false);
    tools_showBySelection(false, 50, 1, 0, 5);
    // Two flashes were started, on different elements, and one timer is left, so starting the
    // second must have ended the first.
    EXPECT_EQ(dgnhost_timerCount(), 1);
    toolsDisplay_cancelShowBySelection();
}

TEST_F(DisplayTools, ElementInformationStaysWithinTheShapes)
{
    struct Case
    {
        int move;
        int total;
        int position;
        std::string text;
    };
    // The cases build on each other, because the position is kept in the settings from one move to
    // the next. It counts from 0 and the text from 1, so position 2 reads "3 of 3". Next at the
    // end and previous at the start stay where they are, and a total of 0 gives position 0 and an
    // empty text.
    const Case cases[] = {
        {TOOLSELEMENTINFO_LAST, 3, 2, "3 of 3"},     {TOOLSELEMENTINFO_NEXT, 3, 2, "3 of 3"},
        {TOOLSELEMENTINFO_PREVIOUS, 3, 1, "2 of 3"}, {TOOLSELEMENTINFO_FIRST, 3, 0, "1 of 3"},
        {TOOLSELEMENTINFO_PREVIOUS, 3, 0, "1 of 3"}, {TOOLSELEMENTINFO_NEXT, 3, 1, "2 of 3"},
        {TOOLSELEMENTINFO_NEXT, 0, 0, ""},
    };
    gSettings.dialog.feature.find.iCurrentFeatureCount = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(toolsDisplay_elementInfoMove(c.move, c.total), c.position) << c.move;
        EXPECT_EQ(gSettings.dialog.feature.find.iCurrentFeatureCount, c.position);
        EXPECT_EQ(std::string(gSettings.dialog.feature.find.cDisplayStringA), c.text);
    }
}

TEST_F(DisplayTools, FindAndExpressionTestCommands)
{
    // The find tools wait in a primitive command whose reset ends them.
    EXPECT_EQ(cmd_trelvamond_tools_find(u""), 0);
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Primitive);
    ASSERT_EQ(dgnhost_reset(), SUCCESS);
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Default);

    // The expression test rests in a modify command that a reset starts again.
    EXPECT_EQ(cmd_trelvamond_tools_regex(u""), 0);
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
    // The kind of command is the same before and after the reset, so only the growing start count
    // shows that it was really started again.
    int started = dgnhost_currentCommand().started;
    ASSERT_EQ(dgnhost_reset(), SUCCESS);
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
    EXPECT_GT(dgnhost_currentCommand().started, started);
    mdlState_startDefaultCommand();
}
}  // namespace
