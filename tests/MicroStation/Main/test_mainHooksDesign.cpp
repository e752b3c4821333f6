// The hooks around a design file as the host fires them after a start-up:
// opening (the ribbon library, the set-up of the file), closing, the colour
// table, undo, change tracking, the use-fence toggle, references and the
// unload's freeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "certify.h"
#include "conformDialog.h"
#include "conformScanArea.h"
#include "dialog.h"
#include "elementRef.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "mdlSystemCfg.h"
#include "mdlSystemDgnFile.h"
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "repFile.h"
#include "reportCmd.h"
#include "reportOpts.h"
#include "shellSession.h"
#include "tlDialogMsgBox.h"
#include "toolsDrawingScale.h"
#include "watermark.h"
#include "watermarkActive.h"

namespace {

using testSupport::wide;
namespace fs = std::filesystem;

// Opens, closes and changes a small design file in the started plug-in and checks the hooks'
// effects on dialogs, queued commands, settings, files and the log. The fixtures write this design
// and let a test choose when to open it, since the open is often the event under test. Modal boxes
// appear inside the open call, so their answers are scripted beforehand. Watermark tests depend on
// two separate flags, one that blocks the hooks and one that marks an update as already queued;
// emptying the command queue resets neither.
constexpr const char* PLAN = "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                             "level 64 \"Default\" code=0\n"
                             "el 1 type=line lv=64 start=0,0,0 end=10,0,0\nend\n";

// Common ground for the tests below: a started plug-in, an empty queue, an empty dialog script and
// Plan.dgn.txt on disk but not yet opened. Tests set their conditions first and then call open().
class DesignHooks : public ShellSession
{
protected:
    void SetUp() override
    {
        ShellSession::SetUp();
        start();
        dgnhost_clearCommandQueue();
        dgnhost_clearScript();
        std::ofstream(dir / "Plan.dgn.txt") << PLAN;
        // The host's record of dialog runs is not emptied here. Its present length marks where
        // this test's own runs begin.
        runsBefore = dgnhost_getDialogRuns().size();
    }
    void TearDown() override
    {
        // Scripted steps that a test did not use up are dropped before the session is taken down,
        // so they cannot answer a later dialog.
        dgnhost_clearScript();
        ShellSession::TearDown();
    }
    // A failed ASSERT in here leaves this helper and not the calling test: the failure is recorded
    // and the test carries on with its next statement.
    void open()
    {
        ASSERT_EQ(dgnhost_openDesignFile(wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false), SUCCESS);
    }
    // The modal runs of the dialog since the test began.
    int runsOf(int dialogId) const
    {
        const std::vector<DialogRunRecord>& runs = dgnhost_getDialogRuns();
        // Skips the runs recorded before the test and counts the rest by id. With 4 earlier runs,
        // for example, the count begins at index 4.
        return static_cast<int>(
            std::count_if(runs.begin() + static_cast<long>(runsBefore), runs.end(),
                          [dialogId](const DialogRunRecord& run) { return run.dialogId == dialogId; }));
    }
    // An item that cannot be found gives false, just like a disabled one.
    static bool enabled(MSDialog* dialog, int type, int id)
    {
        RawItemHdr* item = dgnhost_findItem(dialog, type, id);
        return item && item->enabled;
    }
    size_t runsBefore = 0;
};

// ---- the ribbon library ---------------------------------------------------------------------

class RibbonLibrary : public DesignHooks
{
protected:
    // Builds the situation in which the library is offered: the server holds a copy, and the
    // library list is defined but does not name it. The user configuration file is named and not
    // created, so its later existence shows whether the plug-in wrote it.
    void SetUp() override
    {
        DesignHooks::SetUp();
        server = dir / "server";
        fs::create_directories(server / "DgnLibs");
        std::ofstream(server / "DgnLibs" / "Trelvamond.dgnlib") << "library";
        userConfig = dir / "user.ucf";
        define("TRELVAMOND_SERVER_DIR", server.string());
        define("MS_GUIDGNLIBLIST", "gui.dgnlib");
        define("_USTN_USERCFG", userConfig.string());
    }
    // Reads the text of the next box into shown (before the answer is given).
    void readNextBox()
    {
        // The inspection is one more scripted step and runs while the box is open. It has to be
        // scripted ahead of the button press, because the press closes the box and its text could
        // no longer be read.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO,
                              [this](MSDialog* box) { shown = dgnhost_itemShownText(box, DITEM_MLText, 59300); });
    }
    fs::path server, userConfig;
    std::u16string shown;
};

// The text used while the server's copy exists. When that copy is missing the plug-in shows a
// different text without the offer, which a later test spells out.
const std::u16string RIBBON_OFFER =
    u"WARNING: The location of the 'Trelvamond.dgnlib' file is not currently defined in the MicroStation "
    u"configuration variable 'MS_GUIDGNLIBLIST'.\n\nWithout this file, the Trelvamond ribbon will not appear.\n\n"
    u"Do you wish to rewrite the user configuration file to automatically include this file?";

TEST_F(RibbonLibrary, AddingTheLibraryRewritesTheUserConfigurationFile)
{
    readNextBox();
    // Radio button 59401 is the choice to add the library and push button 60000 confirms it. Both
    // steps are scripted before open() because the box is modal and is answered during that call.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    open();
    EXPECT_EQ(shown, RIBBON_OFFER);
    EXPECT_EQ(runsOf(TLDIALOG_MSGBOX_RADIO), 1);
    // The new line keeps the old value, gui.dgnlib, and appends the library after a semicolon. The
    // server variable is written unexpanded and the line ends in CR LF. The file did not exist
    // before, so this is its whole content.
    EXPECT_EQ(testSupport::readFile(userConfig),
              "MS_GUIDGNLIBLIST = gui.dgnlib;$(TRELVAMOND_SERVER_DIR)/DgnLibs/Trelvamond.dgnlib\r\n");
    // The command that opens the file for review belongs to another choice and must not be queued
    // along with the rewrite.
    EXPECT_FALSE(isQueued(0x03060000));
}

TEST_F(RibbonLibrary, ReviewingOpensTheUserConfigurationFileAndIgnoringDoesNothing)
{
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59402, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    open();
    // The first open of the process also queues the watermarks' update-all,
    // which has nothing to do with the choice made here.
    std::vector<std::pair<unsigned, std::string>> reviewCommands;
    // Copies the commands other than the watermark update, so that the comparison below can still
    // demand exactly one command.
    for (const auto& command : queued())
        if (command.first != 0x031e0800)
            reviewCommands.push_back(command);
    // The path is passed in quotation marks, which keeps a path containing blanks together as one
    // argument. The file is not written by this choice.
    EXPECT_EQ(reviewCommands,
              (std::vector<std::pair<unsigned, std::string>>{{0x03060000, "\"" + userConfig.string() + "\""}}));
    EXPECT_FALSE(fs::exists(userConfig));

    // Ignoring, or cancelling with another choice, changes nothing.
    dgnhost_clearCommandQueue();
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59400, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    open();
    // The choice to add is selected but the box is left with button 60001, so the selection must
    // have no effect.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60001);
    open();
    // Three opens gave three boxes: reviewing, ignoring and cancelling settle the matter for the
    // current open and do not switch the question off.
    EXPECT_EQ(runsOf(TLDIALOG_MSGBOX_RADIO), 3);
    EXPECT_FALSE(fs::exists(userConfig));
    EXPECT_FALSE(isQueued(0x03060000));
}

TEST_F(RibbonLibrary, WithoutTheServersCopyTheInstallationIsToBeCheckedUntilSwitchedOff)
{
    // Without the server's copy there is nothing that could be added to the list, so the message
    // turns from an offer into a request to check the installation.
    fs::remove(server / "DgnLibs" / "Trelvamond.dgnlib");
    readNextBox();
    // Toggle 59600 switches the message off for the future. Its effect is kept in
    // iConnectDGNLIBPrompt, which is checked after the open.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    // Joined as plain text with forward slashes, because the message appends the same fixed tail
    // to the server directory. A path object could use the platform's own separator.
    std::string expanded = server.string() + "/DgnLibs/Trelvamond.dgnlib";
    open();
    EXPECT_EQ(shown,
              u"WARNING: The location of the 'Trelvamond.dgnlib' file is not currently defined in the MicroStation "
              u"configuration variable 'MS_GUIDGNLIBLIST'.\n\n\nThis file is provided with Trelvamond and usually "
              u"located in the server path:\n '$(TRELVAMOND_SERVER_DIR)/DgnLibs/Trelvamond.dgnlib'\n\nwhich "
              u"currently expands to:\n '" +
                  wide(expanded) +
                  u"'\n\nWithout this file, the Trelvamond ribbon will not appear.\n\nPlease check that Trelvamond "
                  u"has been installed and configured correctly.");
    EXPECT_EQ(gSettings.dialog.prompts.disabled.iConnectDGNLIBPrompt, 1);
    EXPECT_FALSE(fs::exists(userConfig));
    // Switched off, it is not shown again.
    open();
    // The count covers both opens, so 1 means that the second open showed no box. No answer was
    // scripted for it either.
    EXPECT_EQ(runsOf(TLDIALOG_MSGBOX_RADIO), 1);
}

TEST_F(RibbonLibrary, NothingIsAskedWhenTheHostKnowsTheLibraryOrDuringAReport)
{
    struct Case
    {
        const char* what;
        bool generating, known, listUndefined;
    };
    // The fixture's state would bring up the offer, and a row changes one thing about it. The
    // first row sets the report flag, the second makes the library known and the third takes the
    // list away.
    const Case cases[] = {
        {"during a report", true, false, false},
        {"the host lists the library", false, true, false},
        {"no library list to extend", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSettings.dialog.report.bGenerating = c.generating;
        // The library is entered in MS_DGNLIBLIST and not in MS_GUIDGNLIBLIST, so being named in
        // the other list is enough to keep the question away.
        if (c.known)
            define("MS_DGNLIBLIST", (server / "DgnLibs" / "Trelvamond.dgnlib").string());
        if (c.listUndefined)
            msCfgVar_undefine(u"MS_GUIDGNLIBLIST");
        open();
        EXPECT_EQ(runsOf(TLDIALOG_MSGBOX_RADIO), 0);
        gSettings.dialog.report.bGenerating = 0;
        // Restores the fixture's state after a row, so the next one does not stay silent because
        // of a leftover from this one.
        msCfgVar_undefine(u"MS_DGNLIBLIST");
        define("MS_GUIDGNLIBLIST", "gui.dgnlib");
    }
    EXPECT_FALSE(fs::exists(userConfig));
}

// ---- closing and opening --------------------------------------------------------------------

TEST_F(DesignHooks, ClosingAFileDropsTheDraftingChainsPendingSteps)
{
    // These are the marks of a drafting chain that is still waiting. The input hook acts on
    // bDraftWait, so a mark that outlived the file could set off a step of the old chain at a
    // completed input in the next one.
    gSettings.iDraftFirstChainId = 12;
    gSettings.bDraftWait = 1;
    gSettings.bDraftReset = 1;
    dgnhost_fireNewDesignFile(u"Plan.dgn.txt", NEWFILE_STATE_Closing);
    EXPECT_EQ(gSettings.iDraftFirstChainId, 0);
    EXPECT_EQ(gSettings.bDraftWait, 0);
    EXPECT_EQ(gSettings.bDraftReset, 0);
}

TEST_F(DesignHooks, OpeningAFileClosesTheOptionWindowsAndSumsUpTheLevels)
{
    gSettings.dialog.conform.iDefaultLevelMode = 1;
    // Dialog 2 is opened beforehand so that its absence after open() shows that the hook closed
    // it.
    ASSERT_NE(mdlDialog_open(nullptr, 2), nullptr);
    open();
    EXPECT_EQ(mdlDialog_find(2, nullptr), nullptr);
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "<ALL>");
    EXPECT_STREQ(conformScanArea_levelSummary(), "<ALL>");
}

TEST_F(DesignHooks, OpeningAFileQueuesTheWatermarkUpdateOnceAndTheWindowOrderWhenAsked)
{
    gSettings.bGraphicsMode = 1;
    // Lifts the mark that an update is already queued. With the mark still set the open would
    // queue nothing, as the second part of this test shows.
    watermark_unblockWatermarkUpdateAll();
    // An entry left from the file open before. The open must drop it, since its position 40 refers
    // to that file and not to the new one.
    watermark_activeList().push_back(WATERMARK_ACTIVE{40, {}, 0, false});
    open();
    EXPECT_TRUE(watermark_activeList().empty());
    EXPECT_TRUE(watermark_checkWatermarkUpdateAllBlocked());
    EXPECT_TRUE(isQueued(0x031e0800));
    EXPECT_FALSE(isQueued(0x03111a00));
    // Queued already: not again; the windows reordered as configured.
    dgnhost_clearCommandQueue();
    gSettings.config.bToolsReorderAllWindows = 1;
    open();
    // Emptying the queue did not lift the mark set by the first open, so the update still counts
    // as queued and is not added again. The window order has no such mark and follows the setting
    // alone.
    EXPECT_FALSE(isQueued(0x031e0800));
    EXPECT_TRUE(isQueued(0x03111a00));
    // During a report the watermarks are not touched.
    dgnhost_clearCommandQueue();
    // The mark is lifted here, so the missing update can be put down to the report and not to an
    // earlier request.
    watermark_unblockWatermarkUpdateAll();
    gSettings.dialog.report.bGenerating = 1;
    open();
    EXPECT_FALSE(isQueued(0x031e0800));
    gSettings.dialog.report.bGenerating = 0;
    gSettings.config.bToolsReorderAllWindows = 0;
    watermark_unblockWatermarkUpdateAll();
}

TEST_F(DesignHooks, AnUnbrandedDesignDuringABatchReportTakesTheJobsStandardSourceAndTables)
{
    // Logged in to a discipline that holds no tables: the design's branding
    // loads nothing and the job's table cannot be loaded either.
    open();
    gSettings.biDisciplineLogin = 1;
    gSettings.storageMode = StorageMode_Native;
    std::strcpy(gSettings.cStandardA, "Example");
    std::strcpy(gSettings.Discipline, "Streets");
    // A table list from the old discipline. It must be empty afterwards, because the job switches
    // the source and none of the new tables can be loaded.
    std::strcpy(gSettings.dialog.feature.cLastShortNameListA, "Signs");
    gSettings.dialog.report.bGenerating = 1;
    gSettings.bGraphicsMode = 0;
    gSettings.iNonGraphical = 1;
    // A reference to the plug-in's own job state, so the assignments below act as if a job file
    // had been read. It is also why the state is replaced by an empty one at the end.
    RepFileJobState& job = repFile_jobState();
    job.standardName = u"Highways";
    job.featureSourceKind = 1;
    job.featureSource = u"Roadways";
    job.featureTables = u"Kerbs";
    // The open goes through the host's own call, and the switch happens while that call runs.
    ASSERT_EQ(mdlSystem_newDesignFile(wide((dir / "Plan.dgn.txt").string()).c_str()), SUCCESS);

    EXPECT_STREQ(gSettings.cStandardA, "Highways");
    WString standard;
    // The standard has to change in two places, in gSettings from Example to Highways and in the
    // configuration variable, which other lookups read.
    ASSERT_EQ(mdlSystem_getCfgVar(&standard, u"TRELVAMOND_STANDARD_NAME"), SUCCESS);
    EXPECT_EQ(standard, u"Highways");
    EXPECT_STREQ(gSettings.Discipline, "Roadways");
    EXPECT_STREQ(gSettings.dialog.feature.cLastShortNameListA, "");
    // The batch error log, without each line's time.
    std::vector<std::string> logged;
    std::istringstream log(testSupport::readFile(dir / "Error Messages.log"));
    for (std::string line; std::getline(log, line);)
        logged.push_back(line.substr(line.find("> ") + 2));
    std::string design = (dir / "Plan.dgn.txt").string();
    // The messages in the order of the steps: the standard is switched, the load is announced, the
    // loader fails on the one table, the list is reported as incomplete, and finally the design is
    // named as having neither branding nor tables.
    const std::vector<std::string> expected = {
        "Report job is switching current standard to 'Highways'.",
        "Loading feature tables 'Kerbs' from discipline 'Roadways' from Report Job file for design file: '" + design +
            "'",
        // The loader looks in the job's standard and discipline.
        "ERROR: Couldn't find Feature Dictionary:  "
        "'$(TRELVAMOND_SERVER_DIR)\\Standards\\Highways\\Disciplines\\Roadways\\Kerbs.dict'",
        "WARNING: One or more tables failed to load from feature table list: 'Kerbs'",
        "No branding on design '" + design +
            "' and no active feature tables have been loaded or defined in this Report Job file. ",
    };
    // The set-up's lines from the switch on (the host activating the model
    // afterwards runs the set-up once more, with nothing left to switch).
    auto from = std::find(logged.begin(), logged.end(), expected[0]);
    // If the first message is missing, find returns the end and the distance is 0. The assertion
    // then stops the test before the next line would read past the end of the log.
    ASSERT_LE(expected.size(), static_cast<size_t>(logged.end() - from));
    EXPECT_EQ(std::vector<std::string>(from, from + static_cast<long>(expected.size())), expected);
    gSettings.dialog.report.bGenerating = 0;
    gSettings.biDisciplineLogin = 0;
    gSettings.bGraphicsMode = 1;
    gSettings.iNonGraphical = 0;
    job = RepFileJobState{};
}

// ---- the colour table ------------------------------------------------------------------------

TEST_F(DesignHooks, AColourTableChangeRechecksWatermarksThatAskForIt)
{
    open();
    struct Case
    {
        const char* what;
        bool instant, certifying;
        uint32_t options;
        bool queued;
    };
    // Bit 4 has the value 0x10, while 0x0f sets bits 0 to 3 and leaves it out. The first row meets
    // the conditions for an update, and the others depart from it in one point.
    const Case cases[] = {
        {"a watermark with option bit 4", true, false, 0x10, true},
        {"other options only", true, false, 0x0f, false},
        {"no instant invalidation", false, false, 0x10, false},
        {"while certifying", true, true, 0x10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSettings.config.bWatermarksInstantInvalidate = c.instant;
        watermark_activeList() = {WATERMARK_ACTIVE{40, {}, c.options, false}};
        // Lifts the mark that the previous row may have left, so a missing command can be traced
        // to the conditions of the current row.
        watermark_unblockWatermarkUpdateAll();
        if (c.certifying)
            certify_setInProgress();
        dgnhost_clearCommandQueue();
        dgnhost_fireColorMapChanged();
        EXPECT_EQ(isQueued(0x031e0800), c.queued);
        // Done after every row, whether or not it set the state, so that certifying cannot carry
        // over.
        certify_clearInProgress();
    }
    // An invalidated watermark (position 0) is not active.
    gSettings.config.bWatermarksInstantInvalidate = 1;
    // The options are those of the first row, so position 0 is what keeps the update from being
    // queued.
    watermark_activeList() = {WATERMARK_ACTIVE{0, {}, 0x10, false}};
    dgnhost_clearCommandQueue();
    dgnhost_fireColorMapChanged();
    EXPECT_FALSE(isQueued(0x031e0800));
    watermark_activeList().clear();
}

TEST_F(DesignHooks, AColourTableChangeRebuildsTheWatermarkCross)
{
    static char16_t cross[] = u"co=5;wt=3;";
    gSettings.config.heap.pWatermarkCross = cross;
    // Both values start at 0, so the 5 and the 3 must come from reading the text again: co=5 gives
    // the colour and wt=3 the weight.
    gSettings.config.watermarkCross.colour = 0;
    gSettings.config.watermarkCross.weight = 0;
    dgnhost_fireColorMapChanged();
    EXPECT_EQ(gSettings.config.watermarkCross.colour, 5u);
    EXPECT_EQ(gSettings.config.watermarkCross.weight, 3u);
    gSettings.config.heap.pWatermarkCross = nullptr;
}

// ---- undo ------------------------------------------------------------------------------------

TEST_F(DesignHooks, UndoResetsTheConformRunWhenTheMultiScaleListChanges)
{
    open();
    ASSERT_NE(mdlDialog_open(nullptr, CONFORMDIALOG_ID), nullptr);
    // Nothing changed: the run goes on where it was.
    gSettings.resumeFilePos = 77;
    dgnhost_fireUndoRedo();
    EXPECT_EQ(gSettings.resumeFilePos, 77u);
    // The file's multi-scale list read again differs from the active one.
    ASSERT_EQ(toolsDrawingScale_saveMultiScale(u"100, 200"), 0);
    // The design file now holds 100 and 200 while the active list says 1:500. Undo reads the
    // file's list again, finds the difference and resets the run.
    std::strcpy(gSettings.MultiScales, "1:500");
    dgnhost_fireUndoRedo();
    EXPECT_EQ(gSettings.resumeFilePos, 0u);
}

// Each undo queues the watermarks' update unless one is queued and has not
// run yet; the hooks stay open, so activating a model still loads its
// tables (the set-up drops the active-watermark list).
TEST_F(DesignHooks, UndoQueuesTheWatermarkUpdateAgainOnceItHasRunAndLeavesTheHooksOpen)
{
    open();
    watermark_unblockWatermarkUpdateAll();
    // The second round shows that an update which has run makes room for another one. A single
    // round would not tell a mark that is lifted from one that stays set.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dgnhost_clearCommandQueue();
        dgnhost_fireUndoRedo();
        EXPECT_TRUE(isQueued(0x031e0800));
        EXPECT_TRUE(watermark_checkWatermarkUpdateAllBlocked());
        dgnhost_clearCommandQueue();
        // The queue has just been emptied but the update has not run, so the mark still stands and
        // this undo adds nothing.
        dgnhost_fireUndoRedo();
        EXPECT_FALSE(isQueued(0x031e0800));
        // Runs the update directly, because its queued command was dropped above. Running it is
        // what lifts the mark.
        watermark_updateAll();
        EXPECT_FALSE(watermark_checkWatermarkUpdateAllBlocked());
    }
    EXPECT_FALSE(mainHooks_checkBlockUpdateWatermarksFromHooks());
    watermark_activeList() = {WATERMARK_ACTIVE{40, {}, 0, false}};
    // The set-up empties the active-watermark list, so the entry added just before shows whether
    // activating the model got through. With the hooks blocked it would still be there.
    dgnhost_fireModelChanged(mdlModelRef_getActive(), MODELCHANGE_Activated);
    EXPECT_TRUE(watermark_activeList().empty());
    dgnhost_clearCommandQueue();
    watermark_unblockWatermarkUpdateAll();
}

// ---- change tracking -----------------------------------------------------------------------

TEST_F(DesignHooks, ChangeTrackingPassesOverElementsTheHostKeepsOutOfView)
{
    open();
    DgnModelRefP model = mdlModelRef_getActive();
    MSElementDescrP line = nullptr;
    ASSERT_NE(mdlElmdscr_read(&line, 1, model, 0, nullptr), 0u);
    UInt32 position = elementRef_getFilePos(line->h.elementRef);
    ChangeTrackInfo added{CHANGETRACK_Added, model};
    // The bit is changed in the descriptor held in memory. The same event is fired with and
    // without it, so visibility is the one difference between position 0 and the recorded
    // position.
    line->el.hdr.dhdr.props |= DISPPROP_Invisible;
    dgnhost_fireChangeTrack(line, nullptr, &added);
    EXPECT_EQ(gSettings.lastAddedFilePos, 0u);
    line->el.hdr.dhdr.props &= ~DISPPROP_Invisible;
    dgnhost_fireChangeTrack(line, nullptr, &added);
    EXPECT_EQ(gSettings.lastAddedFilePos, position);
    mdlElmdscr_freeAll(&line);
}

// ---- the scan-area items ---------------------------------------------------------------------

TEST_F(DesignHooks, TheUseFenceToggleRefreshesTheReportOptionsAndTheScanArea)
{
    open();
    DialogItemDefinition items[] = {
        {DITEM_ToggleButton, 35361, u"Use fence", "gSettings.dialog.conform.iClipFence", 10, 10, 80, 12, 41021, 0, 0},
    };
    ASSERT_EQ(dgnhost_defineDialog(9034, u"Conform", items, 1), SUCCESS);
    MSDialog* scanArea = mdlDialog_open(nullptr, SCANAREA_DIALOG_ID);
    MSDialog* options = mdlDialog_open(nullptr, 34);
    MSDialog* db = mdlDialog_open(nullptr, 9034);
    ASSERT_TRUE(scanArea && options && db);
    // The configuration no longer scans cells; text files are no longer written.
    gSettings.config.bCheckCells = 0;
    // A value that contradicts the configuration: cells are selected although they may not be
    // scanned. A refresh of the scan area corrects it to 0, which makes the refresh visible.
    gSettings.dialog.conform.scanType.iCells = 1;
    gSettings.dialog.report.file.iOutputText = 0;
    // Changing the toggle calls its hook, 41021, and this one change has to reach two other open
    // dialogs: the cells item of the scan area and the text item of the report options are both
    // disabled.
    ASSERT_EQ(dgnhost_setItemValue(db, DITEM_ToggleButton, 35361, u"1"), SUCCESS);
    EXPECT_EQ(gSettings.dialog.conform.scanType.iCells, 0);
    EXPECT_FALSE(enabled(scanArea, DITEM_ToggleButton, SCANAREAITEM_SCAN_CELLS));
    EXPECT_FALSE(enabled(options, DITEM_Text, 36317));
    gSettings.dialog.conform.iClipFence = 0;
}

TEST_F(DesignHooks, ReferenceChangesRefreshTheOpenScanArea)
{
    std::ofstream(dir / "Detail.dgn.txt") << PLAN;
    open();
    MSDialog* scanArea = mdlDialog_open(nullptr, SCANAREA_DIALOG_ID);
    ASSERT_NE(scanArea, nullptr);
    DgnModelRefP ref = nullptr;
    // Sets up the same contradiction as in the toggle test. It has to be repeated before each
    // reference event, because the refresh after the previous one has already set the field to 0.
    auto cellsOffInConfiguration = [&]() {
        gSettings.config.bCheckCells = 0;
        gSettings.dialog.conform.scanType.iCells = 1;
    };
    cellsOffInConfiguration();
    ASSERT_EQ(mdlRefFile_attach(&ref, mdlModelRef_getActive(), wide((dir / "Detail.dgn.txt").string()).c_str(), nullptr,
                                nullptr, nullptr, 0),
              SUCCESS);
    EXPECT_EQ(gSettings.dialog.conform.scanType.iCells, 0) << "attached";

    cellsOffInConfiguration();
    // The modified event is fired by hand, while attaching and detaching raise their own events
    // through the host's calls.
    dgnhost_fireRefModified(mdlModelRef_getActive(), ref);
    EXPECT_EQ(gSettings.dialog.conform.scanType.iCells, 0) << "modified";

    cellsOffInConfiguration();
    mdlRefFile_detach(ref);
    EXPECT_EQ(gSettings.dialog.conform.scanType.iCells, 0) << "detached";
    EXPECT_FALSE(enabled(scanArea, DITEM_ToggleButton, SCANAREAITEM_SCAN_CELLS));
}

TEST_F(DesignHooks, TheReportOptionsKeyinSetsTheScanAreaItemsOfItsDialog)
{
    open();
    gSettings.UseScale = 0;
    // The key-in opens the options and sets their items in the same call, so the state of the
    // scale item can be checked straight away.
    EXPECT_EQ(cmd_trelvamond_report_edit_options(u""), 0);
    // The default scale sits on one of the dialog's tab pages.
    MSDialog* options = reportOpts_itemHolder(reportOpts_getDialog(), 36247, DITEM_Text);
    ASSERT_NE(options, nullptr);
    // The text item is looked up in the dialog that holds it, as returned by
    // reportOpts_itemHolder, because the scale does not sit on the outer dialog itself.
    EXPECT_FALSE(enabled(options, DITEM_Text, 36247));
    gSettings.UseScale = 1;
    // Giving the key-in again with the dialog already open refreshes its items: UseScale is now 1,
    // and the same text item becomes enabled.
    EXPECT_EQ(cmd_trelvamond_report_edit_options(u""), 0);
    EXPECT_TRUE(enabled(options, DITEM_Text, 36247));
    gSettings.UseScale = 0;
}

// ---- unload ----------------------------------------------------------------------------------

TEST_F(DesignHooks, UnloadForgetsTheReportJobsTables)
{
    // The table list belongs to the job state and not to gSettings, so it is filled here to show
    // that the unload empties this store as well.
    repFile_jobState().featureTables = u"Kerbs, Roads";
    ASSERT_EQ(dgnhost_unloadTask(u"TRELVAMOND", UNLOAD_REASON_Command), SUCCESS);
    EXPECT_TRUE(repFile_jobState().featureTables.empty());
}

}  // namespace
