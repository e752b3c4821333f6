// The plug-in's event hooks as the host fires them after a start-up, and
// the critical-error exit.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "conformColourTable.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureTable.h"
#include "loginDialog.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlCExpression.h"
#include "mdlColor.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "mdlSystemCfg.h"
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "shellSession.h"
#include "toolsFence.h"

namespace {

// Drives the started plug-in through the host's driver functions and checks what its event hooks
// leave behind: queued commands, fields of gSettings, dialog items, message boxes and the host's
// counters. The fixture starts the plug-in and empties the command queue; a test then prepares
// settings or a design file, fires an event and compares the result. Expected queues are lists of
// command number and argument text in queue order. Because gSettings and the host's fence and
// timers are shared state, tests put back fields that would steer later hooks, and pointers into
// local arrays go back to null.
class Hooks : public ShellSession
{
protected:
    void SetUp() override
    {
        ShellSession::SetUp();
        start();
        // The start-up queues commands of its own. Dropping them unrun lets a test compare the
        // whole queue with its expected list, and it also leaves the start-up's block on watermark
        // updates in force, which the test on opening a design file expects at its beginning.
        dgnhost_clearCommandQueue();
    }
};

TEST_F(Hooks, FenceChangeQueuesTheFenceToggleOnlyWhileTheHookIsEnabled)
{
    const DPoint3d box[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // The same fence is defined twice and the hook switch is the difference between the two runs.
    // With 0 the host accepts the fence and the queue stays empty; with 1 exactly one command
    // without an argument is queued.
    mainUtility_setFenceHookEnabled(0);
    ASSERT_EQ(mdlFence_defineByPoints(box, 4, 0), SUCCESS);
    EXPECT_TRUE(queued().empty());
    mainUtility_setFenceHookEnabled(1);
    ASSERT_EQ(mdlFence_defineByPoints(box, 4, 0), SUCCESS);
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{{0x030b0000, ""}}));
    // The queued command: a fence clears the status field; without one a
    // clipped conform scan is warned about.
    dgnhost_resetOutput();
    // The command runs while the square fence still exists, so the status field receives a single
    // blank. The output was reset just before, so the blank comes from this run.
    runQueues();
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Status), u" ");
    mdlFence_clear(false);
    // The warning needs both conditions together: clipping switched on and no fence left. This
    // time the command is reached by its key-in and runs at once, without passing through the
    // queue.
    gSettings.dialog.conform.iClipFence = 1;
    EXPECT_EQ(dgnhost_runKeyinCommand(u"trelvamond setfencetoggle"), 0);
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Status), u"WARNING: the clipping fence has been cleared.");
    gSettings.dialog.conform.iClipFence = 0;
}

TEST_F(Hooks, OpeningADesignFileLetsTheHooksInvalidateWatermarksAgain)
{
    // The start-up blocks watermark updates until its queued commands ran.
    EXPECT_TRUE(mainHooks_checkBlockUpdateWatermarksFromHooks());
    // A minimal design file in the host's text form: a header line, one 2D design model and the
    // end mark. The temporary stream closes at the end of the statement, so the content is on disk
    // before the host opens the file.
    std::ofstream(dir / "Plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false),
              SUCCESS);
    EXPECT_FALSE(mainHooks_checkBlockUpdateWatermarksFromHooks());
    // Closing a file blocks them while the next one opens, and forgets the
    // conform run's current error.
    gSettings.errorFilePos = 42;
    // The error marks are given values other than zero and null, so the zeros and the null
    // expected after the closing event prove a reset.
    gSettings.errorElementId = 7;
    gSettings.errorModelRef = mdlModelRef_getActive();
    // Just the closing half of a file change is fired, so the block can still be seen. A complete
    // open would lift it again at its end, as the expectation above shows.
    dgnhost_fireNewDesignFile(u"Plan.dgn.txt", NEWFILE_STATE_Closing);
    EXPECT_TRUE(mainHooks_checkBlockUpdateWatermarksFromHooks());
    EXPECT_EQ(gSettings.errorFilePos, 0u);
    EXPECT_EQ(gSettings.errorElementId, 0u);
    EXPECT_EQ(gSettings.errorModelRef, nullptr);
    // The queued unblocking key-in clears the flag too.
    mainHooks_setBlockUpdateWatermarksFromHooks(1);
    // The flag was set by hand just before, so this step stands on its own: the command run by its
    // number is what clears it, with no design file opened in between.
    EXPECT_EQ(dgnhost_runCommand(0x031e0d00, nullptr), 0);
    EXPECT_FALSE(mainHooks_checkBlockUpdateWatermarksFromHooks());
}

TEST_F(Hooks, ModelPropertiesChangeQueuesTheDrawingScaleSettingsOutsideReports)
{
    dgnhost_fireModelChanged(mdlModelRef_getActive(), MODELCHANGE_Properties);
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{{0x03190300, ""}}));
    dgnhost_clearCommandQueue();
    // Both events below are fired while a report is being generated, so the one check for an empty
    // queue covers them together. The flag is put back at the end because it would silence this
    // hook for later events too.
    gSettings.dialog.report.bGenerating = 1;
    dgnhost_fireModelChanged(mdlModelRef_getActive(), MODELCHANGE_Properties);
    dgnhost_fireModelChanged(mdlModelRef_getActive(), 3);
    EXPECT_TRUE(queued().empty());
    gSettings.dialog.report.bGenerating = 0;
}

TEST_F(Hooks, ChangeTrackingKeepsTheLastAddedAndModifiedPositionsPerKind)
{
    // One line and one text element on the same level, so that the two events below concern
    // different kinds of element at different positions in the file.
    std::ofstream(dir / "Plan.dgn.txt") << "dgnhost design file 1\n"
                                           "model 0 \"Plan\" type=design 3d=0\n"
                                           "level 64 \"Default\" code=0\n"
                                           "el 1 type=line lv=64 start=0,0,0 end=10,0,0\n"
                                           "el 2 type=text lv=64 origin=0,0,0 lm=2000 hm=2500 text=\"A\"\n"
                                           "end\n";
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false),
              SUCCESS);
    DgnModelRefP model = mdlModelRef_getActive();
    MSElementDescrP line = nullptr, text = nullptr;
    // The read returns zero on failure. On success it fills a descriptor that belongs to the test
    // and is released by mdlElmdscr_freeAll at the end.
    ASSERT_NE(mdlElmdscr_read(&line, 1, model, 0, nullptr), 0u);
    ASSERT_NE(mdlElmdscr_read(&text, 2, model, 0, nullptr), 0u);
    UInt32 linePos = elementRef_getFilePos(line->h.elementRef);
    UInt32 textPos = elementRef_getFilePos(text->h.elementRef);
    // Zero is what the tracked fields hold when nothing was recorded, and two equal positions
    // could not show which element a field refers to. Both are ruled out before an event is fired.
    ASSERT_NE(linePos, 0u);
    ASSERT_NE(linePos, textPos);

    ChangeTrackInfo added{CHANGETRACK_Added, model}, modified{CHANGETRACK_Modified, model};
    // The line is reported as added and the text as modified. An event sets the general position
    // of its action and the one for the element's kind: adding the line sets lastAddedFilePos and
    // lastAddedLinearFilePos to linePos, while lastAddedTextFilePos stays 0.
    dgnhost_fireChangeTrack(line, nullptr, &added);
    dgnhost_fireChangeTrack(text, nullptr, &modified);
    EXPECT_EQ(gSettings.lastAddedFilePos, linePos);
    EXPECT_EQ(gSettings.lastAddedLinearFilePos, linePos);
    EXPECT_EQ(gSettings.lastAddedTextFilePos, 0u);
    EXPECT_EQ(gSettings.lastModifiedFilePos, textPos);
    EXPECT_EQ(gSettings.lastModifiedTextFilePos, textPos);
    EXPECT_EQ(gSettings.lastModifiedLinearFilePos, 0u);
    // The model comes from the information block passed with the event, which is the same for both
    // events here.
    EXPECT_EQ(gSettings.lastChangedModel, model);
    // Without the information block nothing changes.
    dgnhost_fireChangeTrack(text, nullptr, nullptr);
    // Had the event without a block been taken as an addition, this field would now hold the
    // text's position instead of the line's.
    EXPECT_EQ(gSettings.lastAddedFilePos, linePos);
    mdlElmdscr_freeAll(&line);
    mdlElmdscr_freeAll(&text);
}

TEST_F(Hooks, WorkspaceChangeWhileLoggedInLogsInAgainToTheLockedStandard)
{
    // Not logged in: only remembered.
    define("_USTN_WORKSPACENAME", "Roads");
    // Both locks are already defined at the first event. Without a login they lead to no queued
    // command; after the logged-in change further down they supply the standard and the
    // discipline.
    define("TRELVAMOND_LOCK_STANDARD_NAME", "Example");
    define("TRELVAMOND_LOCK_DISCIPLINE_NAME", "Roadways");
    dgnhost_fireWorkspaceChanged();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(gSettings.cWorkspaceName, std::u16string(u"Roads"));

    // Logged in, the same workspace again: nothing changed.
    gSettings.biDisciplineLogin = 1;
    // The name remembered by the first event is still Roads, so the comparison finds no change
    // although a login now exists. If the event without a login had not stored the name, this one
    // would count as a change and fill the queue.
    dgnhost_fireWorkspaceChanged();
    EXPECT_TRUE(queued().empty());

    // Another workspace: disconnect, the locks, and the connect dialog
    // (automatic login off, graphics mode).
    define("_USTN_WORKSPACENAME", "Bridges");
    dgnhost_fireWorkspaceChanged();
    // The order belongs to the check: the disconnect is queued ahead of the connect dialog. The
    // locked names are read from gSettings without running the queue, so the hook itself has
    // already set them.
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{{0x03140200, ""}, {0x03140100, ""}}));
    EXPECT_STREQ(gSettings.cStandardA, "Example");
    EXPECT_STREQ(gSettings.Discipline, "Roadways");
    gSettings.biDisciplineLogin = 0;
}

TEST_F(Hooks, WorkspaceChangeWhileLoggedInReloadsTheSettingsFile)
{
    define("TRELVAMOND_CLIENT_DIR", (dir / "client").string());
    gSettings.dialog.conform.bHighlight = 1;
    // The file is saved with the highlight on, then the field in memory is switched off. From here
    // on the field tells whether the file was read: 0 means untouched and 1 means reloaded.
    ASSERT_EQ(main_saveSettingsFile(), 0);
    gSettings.dialog.conform.bHighlight = 0;
    // Not logged in: the file is not read.
    define("_USTN_WORKSPACENAME", "Roads");
    dgnhost_fireWorkspaceChanged();
    EXPECT_EQ(gSettings.dialog.conform.bHighlight, 0);
    // Logged in: another workspace reloads it.
    gSettings.biDisciplineLogin = 1;
    // The event without a login has already stored Roads as the current workspace, so a different
    // name is needed here for the event to count as a change.
    define("_USTN_WORKSPACENAME", "Bridges");
    dgnhost_fireWorkspaceChanged();
    EXPECT_EQ(gSettings.dialog.conform.bHighlight, 1);
    gSettings.biDisciplineLogin = 0;
}

TEST_F(Hooks, UnloadWritesTheShutdownLogAndLeavesNothingRegistered)
{
    define("TRELVAMOND_DRAWING_SCALE", "1:500");
    // A configuration variable and a queued command are put in place before the unload, so that
    // the checks below have something that must have been removed.
    mdlDialog_cmdNumberQueue(false, 0x031e0800, nullptr, -1);
    ASSERT_EQ(dgnhost_unloadTask(u"TRELVAMOND", UNLOAD_REASON_Command), SUCCESS);
    std::vector<std::string> lines = section("Trelvamond Shutdown Log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "System terminated. Shutdown Command: 1");
    // Searching backwards from position 0 can match at the start of the line and nowhere else, so
    // this is a test for the prefix. The handle that follows it is left open.
    EXPECT_EQ(lines[1].rfind("Closing session, freeing MDL resource handle ", 0), 0u);
    EXPECT_EQ(dgnhost_scheduleUnloadCount(), 1);
    WString value;
    EXPECT_NE(mdlSystem_getCfgVar(&value, u"TRELVAMOND_DRAWING_SCALE"), SUCCESS);
    EXPECT_EQ(gSettings.userList, nullptr);
    EXPECT_EQ(dgnhost_defaultCommandCount(), 1);
    // No hook, key-in or queued command reaches the plug-in afterwards.
    EXPECT_EQ(dgnhost_registeredHookCount(), 0);
    EXPECT_TRUE(queued().empty());
    // A key-in and a command number are two ways into the plug-in. A return other than zero from
    // each shows that neither is accepted after the unload.
    EXPECT_NE(dgnhost_runKeyinCommand(u"TRELVAMOND DATABASE USERS"), 0);
    EXPECT_NE(dgnhost_runCommand(0x031e0800, nullptr), 0);
    EXPECT_FALSE(mdlSystem_isTaskLoaded(u"TRELVAMOND"));
    // Nor a dialog or an access string: its hooks and variables are gone.
    EXPECT_EQ(mdlDialog_hookFind(41021), nullptr);
    PublishedVariable variable;
    // The hook id and the access string looked up here are the ones the fence toggle uses in the
    // dialog test further down. An entry left in either place would let a dialog reach code or
    // data of an unloaded task.
    EXPECT_NE(mdlCExpression_resolve(&variable, "gSettings.dialog.conform.iClipFence"), SUCCESS);
}

TEST_F(Hooks, AttachingABorderSheetOverASavedScaleAsksToDeleteIt)
{
    const char* text = "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\nend\n";
    // The three files have the same content and differ in name alone, so whether the question
    // appears depends on the name of the attached file and not on what is in it.
    std::ofstream(dir / "Plan.dgn.txt") << text;
    std::ofstream(dir / "Border.dgn.txt") << text;
    std::ofstream(dir / "Detail.dgn.txt") << text;
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false),
              SUCCESS);
    TChar borderSheets[] = u"Border.dgn.txt, Default";
    // The settings take a plain pointer to the array on this test's stack. It has to go back to
    // null at the end, or gSettings would point to memory that no longer exists.
    gSettings.config.lists.pBorderSheets = borderSheets;
    gSettings.config.bPromptRefAttached = 1;
    // Each attach over a scale saved in the design file (reading the scale
    // again afterwards finds the border sheet as its source).
    auto attach = [&](const char* name) {
        // Reading the scale after an earlier attach changes its source, so both scale fields are
        // set afresh. The queue and the recorded boxes are emptied as well, which makes the counts
        // below refer to one attach.
        gSettings.DrawingScaleSource = 0;
        gSettings.ScaleFromDgn = 500;
        dgnhost_clearCommandQueue();
        dgnhost_clearMessageBoxes();
        DgnModelRefP ref = nullptr;
        ASSERT_EQ(mdlRefFile_attach(&ref, mdlModelRef_getActive(), testSupport::wide((dir / name).string()).c_str(),
                                    nullptr, nullptr, nullptr, 0),
                  SUCCESS);
        // The reference is detached so that the next attach starts from the same design file. What
        // the attach queued stays in place for the caller to check.
        mdlRefFile_detach(ref);
    };
    const std::u16string question = u"A standard border sheet has been attached. Do you wish to delete the saved "
                                    u"scale for this design file?";
    // OK deletes the saved scale; both answers open the drawing-scale settings.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // The answer had to be queued first, because the question is asked while the attach call is
    // still running.
    attach("Border.dgn.txt");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -13);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, question);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Question);
    // OK queues the deletion of the saved scale and then the drawing-scale settings. After Cancel
    // the first of the two is missing and the second is still queued.
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{{0x03111c02, ""}, {0x03190300, ""}}));
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    attach("Border.dgn.txt");
    EXPECT_EQ(queued(), (std::vector<std::pair<unsigned, std::string>>{{0x03190300, ""}}));
    // Another reference, or the prompt switched off: nothing is asked.
    attach("Detail.dgn.txt");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_TRUE(queued().empty());
    // The listed border sheet is attached once more with the prompt off. The same file did raise
    // the question before, so the silence comes from the switch.
    gSettings.config.bPromptRefAttached = 0;
    attach("Border.dgn.txt");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_TRUE(queued().empty());
    gSettings.ScaleFromDgn = 0;
    gSettings.config.lists.pBorderSheets = nullptr;
}

TEST_F(Hooks, FenceItemsFollowTheHostsFenceAndItsMode)
{
    // A row ties an item to a field of gSettings through its access string and to a hook of the
    // plug-in through its id, 41021 for the toggle and 41230 for the mode. The text item has
    // neither and serves as the place where the help text appears.
    DialogItemDefinition items[] = {
        {DITEM_ToggleButton, 35361, u"Use fence", "gSettings.dialog.conform.iClipFence", 10, 10, 80, 12, 41021, 0, 0},
        {DITEM_OptionButton, 37074, u"Mode", "gSettings.dialog.feature.iFenceMode", 10, 30, 80, 12, 41230, 0, 0},
        {DITEM_MLText, 40405, nullptr, nullptr, 10, 50, 200, 40, 0, 0, 0},
    };
    ASSERT_EQ(dgnhost_defineDialog(9034, u"Conform", items, 3), SUCCESS);
    tools_setActiveFenceMode(2);
    // The host's mode is set to 2 before the dialog opens, because opening is the moment at which
    // the mode is copied into iFenceMode.
    MSDialog* db = mdlDialog_open(nullptr, 9034);
    ASSERT_NE(db, nullptr);
    // The dialog shows the host's fence mode.
    EXPECT_EQ(gSettings.dialog.feature.iFenceMode, 2);

    ASSERT_EQ(dgnhost_focusItem(db, DITEM_ToggleButton, 35361), SUCCESS);
    // Giving an item the focus makes its help text appear in text item 40405, so moving the focus
    // to the mode replaces the first text with the second.
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_MLText, 40405),
              u"If ON, then Conform will restrict the scan area of the design file according to the currently "
              u"defined fence. This option is only available in 2D design files.");
    ASSERT_EQ(dgnhost_focusItem(db, DITEM_OptionButton, 37074), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_MLText, 40405),
              u"Allows the user to choose the fence mode when restricting the scan area of the design file by "
              u"fence.");

    // Without a fence the toggle and the mode are disabled once the toggle
    // changes; with one and the scan clipped both are enabled.
    ASSERT_EQ(dgnhost_setItemValue(db, DITEM_ToggleButton, 35361, u"1"), SUCCESS);
    EXPECT_FALSE(dgnhost_findItem(db, DITEM_ToggleButton, 35361)->enabled);
    EXPECT_FALSE(dgnhost_findItem(db, DITEM_OptionButton, 37074)->enabled);
    const DPoint3d box[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    ASSERT_EQ(mdlFence_defineByPoints(box, 4, 0), SUCCESS);
    // The refresh is called directly with the dialog and the toggle's id, so the test does not
    // rely on the fence definition reaching the dialog. The mode is enabled as well because the
    // toggle was set to 1 above.
    mainHooks_findFenceButtons(db, 35361);
    EXPECT_TRUE(dgnhost_findItem(db, DITEM_ToggleButton, 35361)->enabled);
    EXPECT_TRUE(dgnhost_findItem(db, DITEM_OptionButton, 37074)->enabled);

    // A mode chosen in the dialog becomes the host's.
    ASSERT_EQ(dgnhost_setItemValue(db, DITEM_OptionButton, 37074, u"1"), SUCCESS);
    // This is the opposite direction to the opening: the value goes from the dialog to the host
    // and replaces the 2 set before.
    EXPECT_EQ(tools_getActiveFenceMode(), 1);
    mdlDialog_close(db);
    mdlFence_clear(false);
    tools_setActiveFenceMode(0);
    gSettings.dialog.conform.iClipFence = 0;
}

TEST_F(Hooks, AnAttachedColourTableBecomesTheRecordsColourTable)
{
    std::ofstream(dir / "Plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false),
              SUCCESS);
    byte table[768] = {};
    // The table holds three bytes per colour, 768 / 3 = 256 colours. Colour 7 starts at byte 3 * 7
    // = 21, so bytes 21, 22 and 23 must arrive as colourTable[7][0], [1] and [2].
    table[3 * 7] = 200;
    table[3 * 7 + 1] = 100;
    table[3 * 7 + 2] = 50;
    ASSERT_EQ(mdlColor_attachColorTable(table, u"site.tbl"), SUCCESS);
    EXPECT_EQ(gSettings.colourTable[7][0], 200);
    EXPECT_EQ(gSettings.colourTable[7][1], 100);
    EXPECT_EQ(gSettings.colourTable[7][2], 50);
}

TEST_F(Hooks, ACompletedInputRunsTheActiveFeaturesPostPlaceAction)
{
    gSettings.featureTableRoot = featureTable_createList(u"Demo");
    TLLIB_SYMBOLOGYDIALOG body;
    // Clears the whole body first, so that fields not set below are zero and not whatever was on
    // the stack.
    std::memset(&body, 0, sizeof body);
    std::strcpy(body.name, "Kerb");
    body.featureType = FEATURE_TYPE_LINEAR;
    TLLIB_SYMBOLOGYFEATURE* kerb =
        feature_addNewUnderFeature(gSettings.featureTableRoot, &body, gSettings.featureTableRoot, 0);
    ASSERT_NE(kerb, nullptr);
    // The ids are given out over the list, so this comes after Kerb has been added and before
    // kerb->id is read below.
    featureTable_addListIds(gSettings.featureTableRoot);
    kerb->settings.elmTypeMask[3] = 1;  // places lines
    kerb->settings.postPlaceToggle = 1;
    kerb->settings.postPlaceMode = 0;  // the host's default command
    gSettings.dialog.draft.iActiveFeatureID = kerb->id;
    gSettings.bDraftWait = 1;
    // The count is taken as a starting value because the default command may already have run; the
    // checks compare with before and before + 1.
    int before = dgnhost_defaultCommandCount();

    // Other input events are not looked at.
    dgnhost_fireInputMonitor(514);
    EXPECT_EQ(gSettings.bDraftWait, 1);
    EXPECT_EQ(dgnhost_defaultCommandCount(), before);
    // A completed input runs the action once.
    dgnhost_fireInputMonitor(INPUTEVENT_Completed);
    EXPECT_EQ(gSettings.bDraftWait, 0);
    EXPECT_EQ(dgnhost_defaultCommandCount(), before + 1);
    EXPECT_EQ(gSettings.dialog.draft.iActiveFeatureID, kerb->id);
    // The first completed input cleared bDraftWait, so a second one finds nothing waiting and the
    // count stays at before + 1.
    dgnhost_fireInputMonitor(INPUTEVENT_Completed);
    EXPECT_EQ(dgnhost_defaultCommandCount(), before + 1);

    // A feature that is gone is no longer active.
    gSettings.dialog.draft.iActiveFeatureID = kerb->id + 100;
    // Kerb is the one feature added to the list, so its id plus 100 belongs to none. The wait ends
    // all the same, and the active id falls back to 0.
    gSettings.bDraftWait = 1;
    dgnhost_fireInputMonitor(INPUTEVENT_Completed);
    EXPECT_EQ(gSettings.bDraftWait, 0);
    EXPECT_EQ(gSettings.dialog.draft.iActiveFeatureID, 0);
}

TEST_F(Hooks, CriticalErrorReportsTheTextAndEndsTheProcessWithOne)
{
    mainUtility_criticalError(u"SELECT * FROM nowhere");
    int status = 0;
    // The request to end the process is recorded by the host and not carried out, so the test goes
    // on and can read the exit status. Status started at 0, so the 1 was written by this call.
    EXPECT_TRUE(dgnhost_processEndRequested(&status));
    EXPECT_EQ(status, 1);
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(dgnhost_messageBoxCount() - 1)->text, u"SELECT * FROM nowhere");
}

}  // namespace

namespace {

// The timer merely has to exist in the host's count, so its callback has no work to do.
void noTick(void*, int) {}

TEST_F(Hooks, ClosingADesignFileStopsTheFlashTimer)
{
    int handle = 0;
    ASSERT_EQ(mdlSystem_setTimerFunction(&handle, 20, noTick, nullptr, true), SUCCESS);
    // Stores the handle in the field from which the closing hook takes the timer to stop. The hook
    // also sets the field to 0, so a handle that is no longer valid is not kept.
    gSettings.dialog.conform.iTimerHandle = handle;
    int before = dgnhost_timerCount();
    dgnhost_fireNewDesignFile(u"Plan.dgn.txt", NEWFILE_STATE_Closing);
    EXPECT_EQ(dgnhost_timerCount(), before - 1);
    EXPECT_EQ(gSettings.dialog.conform.iTimerHandle, 0);
}

TEST_F(Hooks, OpeningADesignFileQueuesTheColourTableCheckOnlyWhenTablesMustBeUsed)
{
    std::ofstream(dir / "Plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\nend\n";
    // Static and writable, because gSettings holds a plain pointer to it while design files are
    // opened in the loop.
    static char16_t tables[] = u"Roads.tbl";
    struct Case
    {
        const char* what;
        bool generating, allowAny, prompt, listed, queued, switching = false;
    };
    // The first row meets the conditions for the check. The other rows each change one of them, so
    // a failing row points to the condition that was not respected. Rows that leave out the last
    // value get switching = false.
    const Case cases[] = {
        {"tables to use", false, false, true, true, true},
        {"during a report", true, false, true, true, false},
        {"any table allowed", false, true, true, true, false},
        {"prompt off", false, false, false, true, false},
        {"no tables listed", false, false, true, false, false},
        {"the colour fix switching models", false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conformColourTable_setSwitchingModel(c.switching);
        gSettings.dialog.report.bGenerating = c.generating;
        gSettings.config.bAllowAnyColourTable = c.allowAny;
        gSettings.config.bPromptColourTableOnFileOpen = c.prompt;
        gSettings.config.lists.pColourTables = c.listed ? tables : nullptr;
        dgnhost_clearCommandQueue();
        ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false),
                  SUCCESS);
        bool found = false;
        // Opening a file can queue other commands too, such as the watermark update, so the loop
        // looks for this one number and does not compare the whole queue.
        for (const auto& row : queued())
            found = found || row.first == 0x03181a00;
        EXPECT_EQ(found, c.queued);
    }
    conformColourTable_setSwitchingModel(false);
    gSettings.config.lists.pColourTables = nullptr;
    gSettings.dialog.report.bGenerating = 0;
}

TEST_F(Hooks, OpeningADesignFileSetsTheConformLevelsByTheDefaultMode)
{
    std::ofstream(dir / "Plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                           "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nend\n";
    gSettings.dialog.conform.iDefaultLevelMode = 2;
    std::strcpy(gSettings.dialog.conform.cLevelDescrA, "Roads");
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false),
              SUCCESS);
    // With mode 2 the level description set before the open is still there afterwards. With mode 1
    // the same open replaces Roads by <ALL>.
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "Roads");
    gSettings.dialog.conform.iDefaultLevelMode = 1;
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide((dir / "Plan.dgn.txt").string()).c_str(), nullptr, false),
              SUCCESS);
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "<ALL>");
}

}  // namespace
