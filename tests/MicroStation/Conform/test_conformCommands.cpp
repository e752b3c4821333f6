// The conform key-ins on a run: passing over errors, ignoring every element
// like the current one, deleting, changing to the chosen candidate, and the
// conditions of CONFORM SINGLE.
#include "conformTestSupport.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "conform.h"
#include "conformAdd.h"
#include "conformChange.h"
#include "conformCommands.h"
#include "conformFunc.h"
#include "conformGlobal.h"
#include "featureTable.h"
#include "mainHooks.h"
#include "mdlCell.h"
#include "mdlElmdscr.h"
#include "mdlModify.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlUndo.h"
#include "mdlView.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "msOutputDriver.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "usersTypes.h"

using namespace conformTest;

namespace {

// Drives the conform key-ins on small text-form design files and checks the dialog text, the
// statistics and the elements themselves. SetUp loads the features Road and Wall; a test then
// calls open() for its elements and start() to scan up to the first element that fits no feature,
// whose position is left in gSettings.errorFilePos. Commands act on that element or on those like
// it, and NEXT or IGNORE resumes the scan. Run state, switches and counts are shared through
// gSettings, so the order of calls matters throughout. Answers to message boxes and dialogs are
// queued before the command that will ask.
struct ConformCommands : ConformFixture
{
    MSDialog* dialog = nullptr;
    void SetUp() override
    {
        ConformFixture::SetUp();
        roadAndWall();
    }
    // Needs open() to have been called, as START scans the active model. The dialog pointer is
    // kept because info() and the list checks read the texts from it.
    void start()
    {
        dialog = openDialog();
        cmd_trelvamond_conform_start(u"");
    }
    static UInt32 colourAt(DgnModelRef* model, UInt32 filePos)
    {
        MSElement element;
        // Stays 0 if the element cannot be read, and the failed read is reported by the check that
        // follows.
        UInt32 colour = 0;
        EXPECT_EQ(mdlElement_read(&element, model, filePos), SUCCESS);
        mdlElement_getSymbology(&colour, nullptr, nullptr, &element);
        return colour;
    }
    // Counts the top-level nodes whose name starts with prefix. The two out values are optional;
    // they describe the last match and are left as they were when nothing matches.
    int groupsNamed(const char* prefix, uint32_t* flags = nullptr, int* children = nullptr)
    {
        int count = 0;
        // Starts from the first sibling because a group can stand before or after the table itself
        // in the list.
        for (TLLIB_SYMBOLOGYFEATURE* f = feature_getFirstSibling(table); f; f = f->next)
            if (std::strncmp(f->settings.name, prefix, std::strlen(prefix)) == 0) {
                ++count;
                if (flags)
                    *flags = f->flags;
                if (children) {
                    *children = 0;
                    for (TLLIB_SYMBOLOGYFEATURE* c = f->firstChild; c; c = c->next) {
                        ++*children;
                        // Masking with the two flags leaves other bits of the child out of the
                        // comparison; both have to be set.
                        EXPECT_EQ(c->flags & (FEATURE_FLAG_NAME_FROM_SYMBOLOGY | FEATURE_FLAG_FLAGGED),
                                  FEATURE_FLAG_NAME_FROM_SYMBOLOGY | FEATURE_FLAG_FLAGGED);
                    }
                }
            }
        return count;
    }
};

// Element 2 has Road's level and colour, so it conforms and the scan goes from 1 straight to 3.
// That leaves two unmatched elements, both passed with IGNORE.
TEST_F(ConformCommands, IgnorePassesOverEachErrorAndTheEndTextCountsThem)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=3 start=0,10 end=10,10\n"
         "el 3 type=line lv=66 co=7 start=0,20 end=10,20\n");
    start();
    EXPECT_EQ(gSettings.errorFilePos, 1u);
    cmd_trelvamond_conform_ignore(u"");
    EXPECT_EQ(gSettings.errorFilePos, 3u);
    EXPECT_NE(info(dialog).find("\nElement ID: 3"), std::string::npos) << info(dialog);
    cmd_trelvamond_conform_ignore(u"");
    EXPECT_EQ(info(dialog), "End of design file.\n\n2 unmatched feature(s)\n0 changed\n2 ignored\n");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// With no error pending there is nothing to ignore: the command only starts the run, which stops
// at element 1, and the ignored count stays 0.
TEST_F(ConformCommands, IgnoreBeforeAnyRunStartsOne)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    dialog = openDialog();
    cmd_trelvamond_conform_ignore(u"");
    EXPECT_EQ(gSettings.errorFilePos, 1u);
    EXPECT_EQ(gSettings.conformStats.ignored, 0);
}

// Follows the run's ignore list from its creation to its removal. The first IGNORE ALL makes the
// group, the second adds to the same one, and reaching the end of the file takes it away.
TEST_F(ConformCommands, IgnoreAllMakesOneGroupForTheRunAndItGoesAtTheEnd)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=66 co=7 start=0,10 end=10,10\n"
         "el 3 type=line lv=65 co=5 start=0,20 end=10,20\n"
         "el 4 type=line lv=66 co=7 start=0,30 end=10,30\n"
         "el 5 type=line lv=64 co=2 start=0,40 end=10,40\n");
    start();
    cmd_trelvamond_conform_ignoreall(u"");
    // Only the symbology of element 1 is on the list so far, so element 2 is the next stop.
    EXPECT_EQ(gSettings.errorFilePos, 2u);
    cmd_trelvamond_conform_ignoreall(u"");
    // Elements 3 and 4 are like those ignored: the run stops at 5.
    EXPECT_EQ(gSettings.errorFilePos, 5u);
    uint32_t flags = 0;
    int children = 0;
    TLLIB_SYMBOLOGYFEATURE* group = feature_getById(table, gSettings.ignoreListGroupId);
    ASSERT_NE(group, nullptr);
    // rfind with position 0 can match only at the start, so this is a test for the prefix; the
    // rest of the name is left open.
    EXPECT_EQ(std::string(group->settings.name).rfind("Ignore List ", 0), 0u) << group->settings.name;
    EXPECT_EQ(groupsNamed("Ignore List ", &flags, &children), 1);
    EXPECT_EQ(flags & 0x38u, FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN | FEATURE_FLAG_FLAGGED);
    // One child for each ignored symbology, not for each element: four elements were covered by
    // two entries.
    EXPECT_EQ(children, 2);
    cmd_trelvamond_conform_next(u"");
    // The two elements like those ignored count as unmatched and ignored.
    EXPECT_EQ(info(dialog), "End of design file.\n\n5 unmatched feature(s)\n0 changed\n4 ignored\n");
    EXPECT_EQ(groupsNamed("Ignore List "), 0);
}

// At the end of the file nothing is left to ignore: IGNORE ALL leaves the
// end text and starts no new run, which would stop again at the elements
// just ignored (the run's ignore list goes with its end).
TEST_F(ConformCommands, IgnoreAllAtTheEndLeavesTheEndText)
{
    // Two equal elements, so the first IGNORE ALL covers both and runs to the end of the file in
    // one step.
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=5 start=0,10 end=10,10\n");
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    cmd_trelvamond_conform_ignoreall(u"");
    const std::string end = "End of design file.\n\n2 unmatched feature(s)\n0 changed\n2 ignored\n";
    ASSERT_EQ(info(dialog), end);
    cmd_trelvamond_conform_ignoreall(u"");
    // Position 0 means that no element is pending; the count of 2 below shows that the repeated
    // command added nothing.
    EXPECT_EQ(gSettings.errorFilePos, 0u);
    EXPECT_EQ(gSettings.conformStats.ignored, 2);
    EXPECT_EQ(info(dialog), end);
    // NEXT still starts the model again.
    cmd_trelvamond_conform_next(u"");
    // Stopping at element 1 again also shows that the entry made by IGNORE ALL no longer applies.
    EXPECT_EQ(gSettings.errorFilePos, 1u);
}

// DELETE does not move on by itself: it leaves a prompt in the dialog, and NEXT then finds element
// 2.
TEST_F(ConformCommands, DeleteRemovesTheElementAndCountsIt)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=64 co=2 start=0,40 end=10,40\n");
    start();
    cmd_trelvamond_conform_delete(u"");
    EXPECT_EQ(info(dialog), "Feature deleted:\n\nPress <Next> to continue");
    MSElement element;
    // A deleted element may either be unreadable or still be readable with its deleted flag set;
    // both count as gone.
    EXPECT_TRUE(mdlElement_read(&element, model, 1) != SUCCESS || (element.ehdr.flags & ELMFLAG_Deleted));
    cmd_trelvamond_conform_next(u"");
    EXPECT_EQ(gSettings.errorFilePos, 2u);
    EXPECT_EQ(gSettings.conformStats.deleted, 1);
}

// CHANGE writes the candidate chosen in the list, here turning colour 5 into Road's 3, and waits
// for NEXT.
TEST_F(ConformCommands, ChangeRewritesTheElementToTheChosenFeature)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=64 co=2 start=0,40 end=10,40\n");
    start();
    choose(u"Road");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(info(dialog), "Feature changed to:\n 'Road'\n\nPress <Next> to continue");
    EXPECT_EQ(colourAt(model, 1), 3u);
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    cmd_trelvamond_conform_next(u"");
    EXPECT_EQ(gSettings.errorFilePos, 2u);
    cmd_trelvamond_conform_next(u"");
    // Element 2 was passed with NEXT, so it counts as unmatched but neither as changed nor as
    // ignored.
    EXPECT_EQ(info(dialog), "End of design file.\n\n2 unmatched feature(s)\n1 changed\n0 ignored\n");
}

// A feature that checks its level has that level turned on in the conform
// view once CHANGE or CHANGE ALL wrote it, so the changed element stays in
// sight.
TEST_F(ConformCommands, ChangeAndChangeAllTurnTheFeaturesLevelOn)
{
    const struct
    {
        const char* name;
        int (*command)(const TChar*);
    } cases[] = {{"change", cmd_trelvamond_conform_change}, {"change all", cmd_trelvamond_conform_changeall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written and opened anew for each command, so the second case also starts
        // with a line of colour 5 on level 64.
        open("el 1 type=line lv=64 co=5 start=0,0 end=10,0\n");
        const LevelId roads = 65;
        // The level is switched off before the run; otherwise the check at the end would hold
        // without the command doing anything.
        ASSERT_EQ(mdlView_setLevelDisplay(model, gSettings.dialog.conform.iWindow, roads, false), SUCCESS);
        start();
        choose(u"Road");
        c.command(u"");
        EXPECT_EQ(colourAt(model, 1), 3u);
        EXPECT_TRUE(mdlView_getLevelDisplay(model, gSettings.dialog.conform.iWindow, roads, 1));
        // The dialog goes with the reset, so the pointer is cleared before the next case opens
        // another.
        dgnhost_resetDialogs();
        dialog = nullptr;
    }
}

TEST_F(ConformCommands, ChangeToAFeatureWithoutTheElementTypeAsksFirst)
{
    // A linear feature whose types leave out lines.
    TLLIB_SYMBOLOGYDIALOG chains = body("Slab", FEATURE_TYPE_LINEAR, "Roads", 4);
    // The mask is indexed by element type, and a line is type 3. Clearing that entry makes Slab a
    // linear feature that can be chosen for the line but does not list its type.
    chains.elmTypeMask[3] = 0;
    TLLIB_SYMBOLOGYFEATURE* added = addFeature(table, table, chains);
    // Confirms that adding the feature to the table kept the cleared entry, without which no
    // question would be asked.
    ASSERT_EQ(added->settings.elmTypeMask[3], 0);
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    start();
    choose(u"Slab");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    cmd_trelvamond_conform_change(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -112);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "WARNING: Feature 'Slab' does not support element type 'Line'.\n\nIf this is the correct feature "
              "for this element, then support for this element type will need to be added for this feature.\n\n"
              "Press 'OK' to change the feature, or 'Cancel' if you wish to choose another feature.");
    // Cancel leaves both the element and the count untouched, so the same error is still pending
    // for the second attempt.
    EXPECT_EQ(colourAt(model, 1), 5u);
    EXPECT_EQ(gSettings.conformStats.changed, 0);

    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_conform_change(u"");
    // With OK the feature is written in spite of the warning: 4 is Slab's colour.
    EXPECT_EQ(colourAt(model, 1), 4u);
    EXPECT_EQ(gSettings.conformStats.changed, 1);
}

// The refusal comes before the dialog is made: with a login but without the privilege there is one
// warning and no conform dialog. Once the privilege is set, the same call opens the dialog.
TEST_F(ConformCommands, SingleNeedsALoginAndTheConformPrivilege)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    EXPECT_EQ(cmd_trelvamond_conform_batch(u""), 0);
    gSettings.bGraphicsMode = 1;
    gSettings.biDatabaseLogin = 1;
    cmd_trelvamond_conform_single(u"");
    EXPECT_EQ(conformDialog_get(), nullptr);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "WARNING: You do not currently have the required 'Conform' privilege.\n\nContact your Trelvamond "
              "Server Administrator to be granted this privilege.");

    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    cmd_trelvamond_conform_single(u"");
    ASSERT_NE(conformDialog_get(), nullptr);
    // A fresh single run has no resume position, and -1 stands for no ignore group yet.
    EXPECT_EQ(gSettings.resumeFilePos, 0u);
    EXPECT_EQ(gSettings.ignoreListGroupId, -1);
}

// The level text is worked out again from the default mode when the command runs: the stale
// "Walls" gives way to "<ALL>" for mode 1.
TEST_F(ConformCommands, SingleScansTheLevelsOfTheDefaultModeAsTheyStandNow)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    gSettings.bGraphicsMode = 1;
    gSettings.biDatabaseLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    // A level list left from an earlier run; the default mode is "all levels".
    std::strcpy(gSettings.dialog.conform.cLevelDescrA, "Walls");
    gSettings.dialog.conform.iDefaultLevelMode = 1;
    cmd_trelvamond_conform_single(u"");
    ASSERT_NE(conformDialog_get(), nullptr);
    EXPECT_STREQ(gSettings.dialog.conform.cLevelDescrA, "<ALL>");
}

// The warning belongs to switching on alone, so the box count stays at 1 after the second call.
TEST_F(ConformCommands, SwitchingTheMultiLineDimensionRepairOnWarnsOfItsRisk)
{
    cmd_trelvamond_conform_mldimrepair(u"");
    EXPECT_EQ(gSettings.dialog.conform.iAttemptMultiLineDimRepair, 1);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -120);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "WARNING: The current Bentley API for repairing multi-line dimensions has been shown to be unstable and "
              "may crash Trelvamond during the Conform Change or Change-Preview rendering.\n\nThis option should be "
              "used under advisement that it may cause MicroStation instability. If a crash can be replicated, then "
              "this option should be disabled from the Conform Options menu.");
    // Switching it off again asks nothing.
    cmd_trelvamond_conform_mldimrepair(u"");
    EXPECT_EQ(gSettings.dialog.conform.iAttemptMultiLineDimRepair, 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);
}

TEST_F(ConformCommands, ZoomShowsTheCurrentErrorAgainAsTheSwitchNowSays)
{
    // A zero-size element: zooming to it says so in the message centre.
    open("el 1 type=line lv=66 co=5 start=5,5 end=5,5\n");
    gSettings.dialog.conform.dZoomFactor = 50;
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    // The message centre is emptied first, so that the entry read below can only come from the
    // zoom command.
    dgnhost_resetOutput();
    cmd_trelvamond_conform_zoom(u"");
    EXPECT_EQ(gSettings.dialog.conform.bZoom, 1);
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(utf8(entry->brief.c_str()), "Element is at the minimum zoom threshhold.");
    EXPECT_EQ(utf8(entry->detail.c_str()), "The current element has zero size.");
    // Switched off, the error stays shown and nothing is zoomed to it.
    dgnhost_resetOutput();
    cmd_trelvamond_conform_zoom(u"");
    EXPECT_EQ(gSettings.dialog.conform.bZoom, 0);
    EXPECT_EQ(gSettings.errorFilePos, 1u);
    // The output was reset just before, so an absent entry means that switching off reported
    // nothing.
    EXPECT_EQ(dgnhost_getMessageCenterEntry(-1), nullptr);
}

TEST_F(ConformCommands, ThePreviewSwitchLaysTheDialogOutAgain)
{
    // Measures the candidate list in whichever dialog is current, as it reads the fixture's
    // pointer at each call. The height serves as the sign of which layout is in use.
    auto listHeight = [this] {
        BSIRect rect{};
        DialogItem* list = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, CONFORMDIALOG_MATCH_LIST, 0);
        EXPECT_NE(list, nullptr);
        if (list)
            mdlDialog_rItemRectGet(&rect, list->rawItemP);
        return rect.corner.y - rect.origin.y;
    };
    // The layouts of a dialog opened with the preview on and with it off.
    gSettings.dialog.conform.display.iDisplayPreview = 1;
    dialog = openDialog();
    int withPreview = listHeight();
    mdlDialog_close(dialog);
    gSettings.dialog.conform.display.iDisplayPreview = 0;
    dialog = openDialog();
    int withoutPreview = listHeight();
    // If the two layouts had the same height, the comparisons below would pass whatever the switch
    // did.
    ASSERT_NE(withPreview, withoutPreview);
    // The switch lays the open dialog out as if it had been opened so.
    cmd_trelvamond_dialog_displaypreview(u"");
    // The dialog on hand was opened with the preview off, so the first call has to bring it to the
    // other height and the second has to bring it back.
    EXPECT_EQ(listHeight(), withPreview);
    cmd_trelvamond_dialog_displaypreview(u"");
    EXPECT_EQ(listHeight(), withoutPreview);
}

// Pairs each key-in with a reader for its setting. The lambdas capture nothing, which lets them
// convert to plain function pointers. Each switch has to start at 0, go to 1 and return to 0.
TEST_F(ConformCommands, MenuSwitchesToggle)
{
    struct Case
    {
        int (*command)(const TChar*);
        int (*value)();
    };
    const Case cases[] = {
        {cmd_trelvamond_conform_mldimrepair, [] { return int(gSettings.dialog.conform.iAttemptMultiLineDimRepair); }},
        {cmd_trelvamond_conform_autofixtagvalues, [] { return int(gSettings.dialog.conform.iAutoFixTagValues); }},
        {cmd_trelvamond_conform_prompt_cellsettings,
         [] { return int(gSettings.dialog.conform.display.iPromptCellSettings); }},
        {cmd_trelvamond_conform_prompt_colourtable,
         [] { return int(gSettings.dialog.prompts.enabled.iColourTableChanged); }},
        {cmd_trelvamond_conform_prompt_duplicatecells,
         [] { return int(gSettings.dialog.conform.display.biPromptDuplicateCellLibs); }},
        {cmd_trelvamond_conform_prompt_dropcell, [] { return int(gSettings.dialog.prompts.enabled.iDropCell); }},
        {cmd_trelvamond_dialog_displaypreview, [] { return int(gSettings.dialog.conform.display.iDisplayPreview); }},
        {cmd_trelvamond_conform_zoom, [] { return int(gSettings.dialog.conform.bZoom); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The cases have no names, so the index tells which switch failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].value(), 0);
        cases[i].command(u"");
        EXPECT_EQ(cases[i].value(), 1);
        cases[i].command(u"");
        EXPECT_EQ(cases[i].value(), 0);
    }
}

// Each call sets the first stage flag that is still clear and returns true; with none left it
// returns false. Eight calls succeed and the ninth fails, so there are eight stages. After a
// clear, the first call again sets the model name and leaves the file name for a later call.
TEST(ConformStages, TheFirstClearStageFlagIsSetInOrder)
{
    conform_clearGlobalSettings();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(conform_setFirstClearStageFlag());
    EXPECT_EQ(gSettings.modelNameChecked, 1);
    EXPECT_EQ(gSettings.outsideBorderChecked, 1);
    EXPECT_FALSE(conform_setFirstClearStageFlag());
    conform_clearGlobalSettings();
    EXPECT_TRUE(conform_setFirstClearStageFlag());
    EXPECT_EQ(gSettings.modelNameChecked, 1);
    EXPECT_EQ(gSettings.fileNameChecked, 0);
}

}  // namespace

namespace {

// Elements 1 and 3 share level and colour; 2 and 4 differ and have to be left alone. The whole
// command is one undo step.
TEST_F(ConformCommands, ChangeAllRewritesEveryElementLikeTheCurrentOne)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=66 co=7 start=0,10 end=10,10\n"
         "el 3 type=line lv=65 co=5 start=0,20 end=10,20\n"
         "el 4 type=line lv=64 co=2 start=0,40 end=10,40\n");
    start();
    int unmatched = gSettings.conformStats.unmatched;
    choose(u"Road");
    cmd_trelvamond_conform_changeall(u"");
    EXPECT_EQ(info(dialog), "2 features changed to: 'Road'\n\nPress <Next> to continue.");
    EXPECT_EQ(colourAt(model, 1), 3u);
    EXPECT_EQ(colourAt(model, 3), 3u);
    EXPECT_EQ(colourAt(model, 2), 7u);
    // The current element was counted when the run stopped at it, so only element 3 adds to the
    // unmatched count.
    EXPECT_EQ(gSettings.conformStats.unmatched, unmatched + 1);
    EXPECT_EQ(gSettings.conformStats.changed, 2);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    cmd_trelvamond_conform_next(u"");
    // The scan goes back to the first element not dealt with: 2 lies before element 3, which has
    // already been changed.
    EXPECT_EQ(gSettings.errorFilePos, 2u);
    // One undo reverts both.
    EXPECT_EQ(mdlUndo_undo(), SUCCESS);
    EXPECT_EQ(colourAt(model, 1), 5u);
    EXPECT_EQ(colourAt(model, 3), 5u);
}

// A single change has its own wording in place of "1 features changed"; the feature's name then
// stands on a line of its own, as after CHANGE.
TEST_F(ConformCommands, ChangeAllOfOneElementSaysSo)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    start();
    choose(u"Road");
    cmd_trelvamond_conform_changeall(u"");
    EXPECT_EQ(info(dialog), "One feature changed to:\n 'Road'\n\nPress <Next> to continue.");
}

// Scanning and choosing work on a read-only file; the failure shows only when the element is
// written, and then neither the colour nor the changed count moves.
TEST_F(ConformCommands, ChangeOnAReadOnlyFileWarnsAndCountsNothing)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    // open() has written the file and opened it for writing; this opens it a second time,
    // read-only. The model pointer has to be fetched again, as it belonged to the first opening.
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, true), SUCCESS);
    model = tlDgnFile_getActiveModel();
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    choose(u"Road");
    cmd_trelvamond_conform_change(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "WARNING: The element could not be rewritten. Please ensure that the active design file is not "
              "opened as read-only.");
    EXPECT_EQ(colourAt(model, 1), 5u);
    EXPECT_EQ(gSettings.conformStats.changed, 0);
}

}  // namespace

namespace {

TEST_F(ConformCommands, TheActiveScaleListHoldsTheMultiScalesWithTrimmedNumbers)
{
    // Collects the text of column 1 of each row, with an empty string for a null text. The texts
    // are copied before the list is destroyed, and the list is used up by the call.
    auto rows = [](ListModel* list) {
        std::vector<std::string> out;
        for (int row = 0; row < mdlListModel_getRowCount(list); ++row) {
            const WChar* value = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, row, 1), &value);
            out.push_back(value ? utf8(value) : "");
        }
        mdlListModel_destroy(list, true);
        return out;
    };
    gSettings.ActiveScale = 1.0;
    gSettings.MultiScale = 0;
    std::strcpy(gSettings.MultiScales, "2.50000,500");
    // With MultiScale off the active scale is not listed. Trailing zeros go, so "2.50000" is shown
    // as "2.5", while "500" keeps its own.
    EXPECT_EQ(rows(conform_buildActiveScaleListModel()), (std::vector<std::string>{"2.5", "500"}));
    gSettings.MultiScale = 1;
    // With MultiScale on, the active scale 1.0 comes first and is shown as "1".
    EXPECT_EQ(rows(conform_buildActiveScaleListModel()), (std::vector<std::string>{"1", "2.5", "500"}));
}

}  // namespace

namespace {

// Naming checks come before the element scan, the model name first and then the file name. A check
// that fails holds the run there, with its flag still clear; IGNORE sets that flag and lets the
// run go on.
TEST_F(ConformCommands, NamingConventionsHoldTheRunUntilFixedOrIgnored)
{
    // The settings keep bare pointers to these texts, so the arrays are static and outlive each
    // command that reads them.
    static char16_t models[] = u"Sheet*;\"Plan\"";
    static char16_t help[] = u"Sheet then a number\nor Plan";
    static char16_t files[] = u"*.dgn";
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    gSettings.config.iWildcardType = 1;
    gSettings.config.heap.pConventionModelName = models;
    gSettings.config.heap.pConventionModelNameHelp = help;
    gSettings.config.heap.pConventionFileName = files;
    start();
    // "Plan" matches the model convention; the file "plan.dgn.txt" does not.
    EXPECT_EQ(gSettings.modelNameChecked, 1);
    EXPECT_EQ(gSettings.fileNameChecked, 0);
    // No element is pending yet: the scan has not begun while a check is unresolved.
    EXPECT_EQ(gSettings.errorFilePos, 0u);
    EXPECT_EQ(info(dialog), "Invalid design file name: 'plan.dgn.txt'.");
    // IGNORE passes the check over and the scan begins.
    cmd_trelvamond_conform_ignore(u"");
    EXPECT_EQ(gSettings.fileNameChecked, 1);
    EXPECT_EQ(gSettings.errorFilePos, 1u);

    static char16_t sheets[] = u"Sheet*";
    gSettings.config.heap.pConventionModelName = sheets;
    gSettings.config.heap.pConventionFileName = nullptr;
    // START clears the stage flags, so the model name is judged again, now against "Sheet*" alone,
    // which "Plan" does not match.
    cmd_trelvamond_conform_start(u"");
    EXPECT_EQ(info(dialog), "Invalid model name: 'Plan'.\n\nThe model should have a name matching the "
                            "convention:\nSheet then a number\nor Plan.");
    // IGNORE right after START resumes with the next check.
    cmd_trelvamond_conform_ignore(u"");
    EXPECT_EQ(gSettings.modelNameChecked, 1);
    // With no file convention set, that check holds nothing up, so a single IGNORE leads on to
    // element 1.
    EXPECT_EQ(gSettings.errorFilePos, 1u);
    // The convention pointers are cleared at the end so that the checks of this test are not
    // carried into another.
    gSettings.config.heap = CONFIG_HEAP_TEXTS{};
}

TEST_F(ConformCommands, AnInvalidConventionPatternIsReportedForTheAdministrator)
{
    // The open parenthesis is never closed, which makes the pattern an invalid regular expression.
    static char16_t models[] = u"Plan(";
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    gSettings.config.iWildcardType = 4;
    gSettings.config.heap.pConventionModelName = models;
    start();
    EXPECT_EQ(info(dialog), "The model naming convention contains an invalid regular expression:\n'Plan('\n\nThis "
                            "needs to be corrected in the current configuration file by the CAD administrator.");
    // The flag stays clear: an unusable pattern holds the run just as a name that does not match.
    EXPECT_EQ(gSettings.modelNameChecked, 0);

    // In the file convention the faulty member is named with its position
    // in the list, counted from 0 (a ";" inside quotes separates nothing).
    static char16_t files[] = u"Sheet.*;\"A;B\";Plan(";
    gSettings.config.heap.pConventionModelName = nullptr;
    gSettings.config.heap.pConventionFileName = files;
    cmd_trelvamond_conform_start(u"");
    // An absent model convention counts as passed, so the run gets as far as the file name.
    EXPECT_EQ(gSettings.modelNameChecked, 1);
    EXPECT_EQ(info(dialog), "The file naming convention contains an invalid regular expression on line 2:\n'Plan('"
                            "\n\nThis needs to be corrected in the current configuration file by the CAD "
                            "administrator.");
    EXPECT_EQ(gSettings.fileNameChecked, 0);
    gSettings.config.heap = CONFIG_HEAP_TEXTS{};
}

}  // namespace

namespace {
// Gives the short text of the newest message centre entry, or an empty string when there is none,
// so a comparison fails cleanly instead of reading through a null entry.
std::string lastMessageCentreText()
{
    int count = dgnhost_messageCenterCount();
    return count ? utf8(dgnhost_getMessageCenterEntry(count - 1)->brief.c_str()) : std::string();
}
}  // namespace

// The confirmation is asked once and names the symbology. Elements 1, 3 and 4 share it and go in
// one undo step, while 2 and 5 are left.
TEST_F(ConformCommands, DeleteAllDeletesTheElementsLikeTheCurrentOneAndPutsTheRunBack)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=66 co=7 start=0,10 end=10,10\n"
         "el 3 type=line lv=65 co=5 start=0,20 end=10,20\n"
         "el 4 type=line lv=65 co=5 start=0,30 end=10,30\n"
         "el 5 type=line lv=64 co=2 start=0,40 end=10,40\n");
    start();
    int unmatched = gSettings.conformStats.unmatched;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_conform_deleteall(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    std::string question = utf8(dgnhost_getMessageBox(0)->text.c_str());
    EXPECT_EQ(
        question.rfind("WARNING: This will delete all elements in the design file that match the symbology:\n'", 0), 0u)
        << question;
    EXPECT_NE(question.find("'\n\nAre you sure you wish to delete all of these elements?"), std::string::npos);
    EXPECT_EQ(info(dialog), "3 elements deleted.");
    EXPECT_EQ(gSettings.conformStats.deleted, 3);
    // Element 1 was counted when the run stopped at it, so the three deletions add two.
    EXPECT_EQ(gSettings.conformStats.unmatched, unmatched + 2);
    for (UInt32 position : {1u, 3u, 4u}) {
        MSElement element;
        EXPECT_TRUE(mdlElement_read(&element, model, position) != SUCCESS || (element.ehdr.flags & ELMFLAG_Deleted))
            << position;
    }
    // The run goes on at the next element unlike the deleted ones.
    cmd_trelvamond_conform_next(u"");
    // Although deletions reached as far as element 4, the scan continues from where the run stood,
    // so element 2 is not skipped.
    EXPECT_EQ(gSettings.errorFilePos, 2u);
    // One undo brings the three back.
    EXPECT_EQ(mdlUndo_undo(), SUCCESS);
    for (UInt32 position : {1u, 3u, 4u}) {
        MSElement element;
        // The earlier loop accepts a failed read, but here each element has to be readable and
        // free of the deleted flag.
        ASSERT_EQ(mdlElement_read(&element, model, position), SUCCESS);
        EXPECT_FALSE(element.ehdr.flags & ELMFLAG_Deleted) << position;
    }
}

// Position 2 is checked because it is the other element that matches: a refusal has to spare it as
// well as the current one.
TEST_F(ConformCommands, DeleteAllAskedAndRefusedChangesNothing)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=5 start=0,20 end=10,20\n");
    start();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    cmd_trelvamond_conform_deleteall(u"");
    EXPECT_EQ(gSettings.conformStats.deleted, 0);
    MSElement element;
    EXPECT_EQ(mdlElement_read(&element, model, 2), SUCCESS);
    EXPECT_FALSE(element.ehdr.flags & ELMFLAG_Deleted);
}

// First one cell is dropped, then the two that are left with DROP ALL. The drop question is not
// switched on here, so the only answer needed is the OK for the confirmation of DROP ALL.
TEST_F(ConformCommands, DropAndDropAllDropCellsToTheirComponents)
{
    open("el 1 type=cell name=\"DOOR\" lv=64\n"
         "  el 2 type=line lv=64 co=1 start=0,0 end=10,0\n"
         "el 3 type=cell name=\"DOOR\" lv=64\n"
         "  el 4 type=line lv=64 co=1 start=0,0 end=10,0\n"
         "el 5 type=cell name=\"DOOR\" lv=64\n"
         "  el 6 type=line lv=64 co=1 start=0,0 end=10,0\n");
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    cmd_trelvamond_conform_drop(u"");
    EXPECT_EQ(info(dialog), "Feature dropped:\n\nPress <Next> to continue");
    EXPECT_EQ(gSettings.conformStats.dropped, 1);
    cmd_trelvamond_conform_next(u"");
    // Position 3 is the next cell header; position 2 was a component of the dropped cell.
    ASSERT_EQ(gSettings.errorFilePos, 3u);
    int unmatched = gSettings.conformStats.unmatched;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_conform_dropall(u"");
    // The two cells left are dropped; the loop ends at the file's old end
    // though the dropped lines were appended after it.
    EXPECT_EQ(info(dialog), "2 elements dropped:\n\nPress <Next> to continue");
    // The count runs over both commands: one from DROP and two from DROP ALL. The unmatched count
    // grows by one, since the cell at 3 was already counted.
    EXPECT_EQ(gSettings.conformStats.dropped, 3);
    EXPECT_EQ(gSettings.conformStats.unmatched, unmatched + 1);
    for (UInt32 position : {1u, 3u, 5u}) {
        MSElement element;
        EXPECT_TRUE(mdlElement_read(&element, model, position) != SUCCESS || (element.ehdr.flags & ELMFLAG_Deleted))
            << position;
    }
}

TEST_F(ConformCommands, SelectAndSelectAllAddToTheSelection)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=66 co=7 start=0,10 end=10,10\n"
         "el 3 type=line lv=65 co=5 start=0,20 end=10,20\n");
    start();
    // The message centre is cleared so that the newest entry is the one SELECT writes.
    dgnhost_resetOutput();
    cmd_trelvamond_conform_select(u"");
    EXPECT_TRUE(mdlSelect_isElementSelected(1, model));
    EXPECT_EQ(lastMessageCentreText(), "One element selected.");
    gSettings.dialog.conform.iSelectionSet = 1;  // keep the selection
    cmd_trelvamond_conform_selectall(u"");
    // Element 1 came from the first command and is like the current one as well; element 3 is new,
    // and 2 has another symbology and stays out.
    EXPECT_TRUE(mdlSelect_isElementSelected(1, model));
    EXPECT_FALSE(mdlSelect_isElementSelected(2, model));
    EXPECT_TRUE(mdlSelect_isElementSelected(3, model));
    // The selection is shared state of the host, so it is released for the tests that follow.
    mdlSelect_freeAll();
}

namespace {
// Callback for the cell walk. It takes the id list as the first extra argument of
// conform_processCells, read through the va_list pointer; since it reads that first argument anew
// for each cell, the walk has to hand over a list set to its start each time. Returning 0 lets the
// walk go on.
int collectCellId(const TLLIB_SYMBOLOGYFEATURE*, MSElementDescr*, UInt64 elementId, DgnModelRef*, int, va_list* args)
{
    std::vector<UInt64>* ids = va_arg(*args, std::vector<UInt64>*);
    ids->push_back(elementId);
    return 0;
}
}  // namespace

TEST_F(ConformCommands, ProcessCellsWalksTheInstancesOfACellAndCountsThem)
{
    open("el 1 type=cell name=\"DOOR\" lv=64\n"
         "  el 2 type=line lv=64 co=1 start=0,0 end=10,0\n"
         "el 3 type=cell name=\"GATE\" lv=65\n"
         "  el 4 type=line lv=65 co=1 start=0,0 end=10,0\n"
         "el 5 type=cell name=\"DOOR\" lv=66\n"
         "  el 6 type=line lv=66 co=1 start=0,0 end=10,0\n"
         "el 7 type=cell name=\"DOOR\" lv=65\n"
         "  el 8 type=line lv=65 co=1 start=0,0 end=10,0\n");
    ConformCellCount counter{};
    std::vector<UInt64> ids;
    EXPECT_EQ(conform_processCells(u"DOOR", nullptr, false, collectCellId, model, &counter, false, &ids), 0);
    EXPECT_EQ(counter.count, 3);
    // The ids are those of the cell headers in file order; GATE at 3 is left out because of its
    // name.
    EXPECT_EQ(ids, (std::vector<UInt64>{1, 5, 7}));
    // Only one allowed: the walk stops at the third instance.
    ConformCellCount one{};
    ids.clear();
    EXPECT_EQ(conform_processCells(u"DOOR", nullptr, true, collectCellId, model, &one, false, &ids), 0x8000);
    // The count is one more than the ids collected: the third cell is counted, but the callback is
    // no longer called for it.
    EXPECT_EQ(one.count, 3);
    EXPECT_EQ(ids, (std::vector<UInt64>{1, 5}));
    // An empty cell name is turned down with the same value, and the null counter shows that
    // counting is optional.
    EXPECT_EQ(conform_processCells(u"", nullptr, false, collectCellId, model, nullptr, false, &ids), 0x8000);
}

TEST_F(ConformCommands, ChangeAllRewritesComponentsThroughTheirHeaderButNotThoseOfAConformingCell)
{
    // Both switches are needed for the parts of chains and cells to be judged at all.
    gSettings.config.bCheckComplexComponents = 1;
    gSettings.config.bCheckCellComponents = 1;
    TLLIB_SYMBOLOGYDIALOG door = body("Door", FEATURE_TYPE_CELL, nullptr);
    // The cell is recognised by its name alone, so the DOOR at position 5 conforms and its line is
    // not to be touched, although that line looks just like element 1.
    door.cellNameToggle = 1;
    std::strcpy(door.symbology.cellName, "DOOR");
    addFeature(table, table, door);
    // The headers lie on the level of the elements sought (the find pass
    // visits only elements on it).
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=chain lv=65 co=9\n"
         "  el 3 type=line lv=65 co=5 start=0,0 end=1,0\n"
         "  el 4 type=line lv=66 co=7 start=1,0 end=2,0\n"
         "el 5 type=cell name=\"DOOR\" lv=65\n"
         "  el 6 type=line lv=65 co=5 start=0,0 end=1,0\n");
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    choose(u"Road");
    cmd_trelvamond_conform_changeall(u"");
    EXPECT_EQ(info(dialog), "2 features changed to: 'Road'\n\nPress <Next> to continue.");
    EXPECT_EQ(gSettings.conformStats.componentsChanged, 1);
    MSElementDescr* chain = nullptr;
    UInt32 chainPos = 0;
    // The chain may have been written at another position, so it is found by its element id, 2,
    // skipping deleted copies.
    for (UInt32 position = 2; position < 12 && !chainPos; ++position) {
        MSElement element;
        if (mdlElement_read(&element, model, position) == SUCCESS && mdlElement_getID(&element) == 2 &&
            !(element.ehdr.flags & ELMFLAG_Deleted))
            chainPos = position;
    }
    ASSERT_NE(chainPos, 0u);
    ASSERT_NE(mdlElmdscr_read(&chain, chainPos, model, 0, nullptr), 0u);
    std::vector<UInt32> colours;
    for (MSElementDescr* c = chain->h.firstComponent; c; c = c->h.next) {
        UInt32 colour = 0;
        mdlElement_getSymbology(&colour, nullptr, nullptr, &c->el);
        colours.push_back(colour);
    }
    mdlElmdscr_freeAll(&chain);
    // The chain's first line took Road's 3; its second differed from the element sought and keeps
    // 7.
    EXPECT_EQ(colours, (std::vector<UInt32>{3, 7}));
    // The conforming cell's component keeps its colour.
    EXPECT_EQ(colourAt(model, 6), 5u);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// Calls the component writer directly, without a run, to see when it reports progress. The chain
// has just two components; the total in the context is set by hand to play the part of a larger
// element.
TEST_F(ConformCommands, ALargeComplexElementShowsTheShareOfItsComponentsDone)
{
    open("el 1 type=chain lv=65 co=9\n"
         "  el 2 type=line lv=65 co=5 start=0,0 end=1,0\n"
         "  el 3 type=line lv=65 co=5 start=1,0 end=2,0\n");
    // No run has been started, so the position of the current element is put in by hand.
    gSettings.errorFilePos = 1;
    MSElementDescr* chain = nullptr;
    ASSERT_NE(mdlElmdscr_read(&chain, 1, model, 0, nullptr), 0u);
    TLLIB_SYMBOLOGYFEATURE* wall = feature_getByFullName(table, u"Wall", false, false);
    ASSERT_NE(wall, nullptr);
    struct Case
    {
        int total;
        const char* shown;  // the progress text while the walk runs
        int percent;        // after the second component
    };
    // A total of 100 shows neither text nor bar, and -1 stands for no bar. With a total of 200 the
    // second component gives 2 / 200, which is 1 percent.
    for (const Case& c : {Case{100, "", -1}, Case{200, "Processing large complex element...", 1}}) {
        dgnhost_resetOutput();
        ConformComponentWrite context{wall, &wall->settings, 1, 0};
        context.componentTotal = c.total;
        for (MSElementDescr* component = chain->h.firstComponent; component; component = component->h.next) {
            MSElement copy{};  // a descriptor's record holds only the element's own bytes
            // Copying sizeof(MSElement) would read past the end of the descriptor's shorter
            // record, so the length comes from the element itself.
            std::memcpy(&copy, &component->el, static_cast<size_t>(mdlElement_size(&component->el)));
            MSElementDescr* replaced = nullptr;
            EXPECT_EQ(conform_writeSymOnMatch(&copy, &context, model, component, &replaced), MODIFY_STATUS_NOCHANGE);
        }
        EXPECT_EQ(utf8(dgnhost_getMessageField(MSG_FIELD_Prompt).c_str()), c.shown) << c.total;
        MSDialog* bar = tlDialog_statusGetCompletionBarDBSP();
        EXPECT_EQ(bar ? bar->barPercent : -1, c.percent) << c.total;
        // Closed in each pass, so that a bar left open cannot be taken for one from the next case.
        tlDialog_statusCloseCompletionBar();
    }
    mdlElmdscr_freeAll(&chain);
}

namespace {
// The lines of a debug log that begin with a time and "> ", without the time.
std::vector<std::string> timedLines(const std::filesystem::path& file)
{
    // Lets the log tests compare messages without depending on the clock.
    std::vector<std::string> out;
    std::istringstream in(testSupport::readFile(file));
    for (std::string line; std::getline(in, line);) {
        size_t mark = line.find("> ");
        // A digit just before the first "> " marks the end of a time: "30> Fixing" gives "Fixing".
        // Testing mark > 0 first keeps the index from going below 0, and the cast is needed
        // because isdigit is undefined for negative char values.
        if (mark != std::string::npos && mark > 0 && std::isdigit(static_cast<unsigned char>(line[mark - 1])))
            out.push_back(line.substr(mark + 2));
    }
    return out;
}
}  // namespace

// Each command writes its own log beside the design file when the debug level is 2. The three
// lines let the test use one for CHANGE, one for CHANGE ALL and one for the lower level.
TEST_F(ConformCommands, ChangeAndChangeAllKeepTheirDebugLogsAtLevelTwo)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=5 start=0,20 end=10,20\n"
         "el 3 type=line lv=65 co=6 start=0,30 end=10,30\n");
    gSettings.config.iLogFileDebugLevel = 2;
    start();
    choose(u"Road");
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(timedLines(temp / "Conform Change Cmd.log"),
              (std::vector<std::string>{"User selected replacement feature 'Road' for Change.",
                                        "Bad feature found at filepos: 1 with Elem ID: 1",
                                        "Fixing element at filepos: 1, Elem ID: 1"}));
    cmd_trelvamond_conform_next(u"");
    // The change at position 1 is done, so CHANGE ALL begins at 2, the position its log lines
    // name.
    ASSERT_EQ(gSettings.errorFilePos, 2u);
    choose(u"Road");
    cmd_trelvamond_conform_changeall(u"");
    std::vector<std::string> all = timedLines(temp / "Conform Change All Cmd.log");
    // Only the first four lines are pinned down; what the log holds after them is left open. The
    // ASSERT also keeps the index accesses within the list.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0], "User selected replacement feature 'Road' for Change All.");
    EXPECT_EQ(all[1], "Last mismatching feature was found at filepos: 2 with Element ID: 2.");
    EXPECT_EQ(all[2], "Starting scan for matching features at filepos: 2 from Element ID: 2.");
    EXPECT_EQ(all[3], "Located matching bad feature at filepos: 2, Element ID: 2.");
    // Below level 2 nothing is written.
    std::filesystem::remove(temp / "Conform Change Cmd.log");
    gSettings.config.iLogFileDebugLevel = 1;
    cmd_trelvamond_conform_next(u"");
    choose(u"Road");
    cmd_trelvamond_conform_change(u"");
    EXPECT_FALSE(std::filesystem::exists(temp / "Conform Change Cmd.log"));
}

// Validation works out the range of a complex header from its components again. It is tried with
// the header itself and then with one of its components, and the return value tells whether there
// was anything to do: 0 for done, 0x8000 for not.
TEST_F(ConformCommands, AWrittenComplexElementIsValidatedAgain)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=chain lv=65 co=5\n"
         "  el 3 type=line lv=65 co=5 start=0,0 end=1000,0\n"
         "  el 4 type=line lv=65 co=5 start=1000,0 end=2000,500\n");
    // The header's range as a careless writer left it.
    MSElement header;
    ASSERT_EQ(mdlElement_read(&header, model, 2), SUCCESS);
    header.hdr.dhdr.range = DRange3dRec{0, 0, 0, 1, 1, 0};
    ASSERT_NE(mdlElement_rewriteByModelRef(&header, 2, model), 0u);
    MSElement line;
    ASSERT_EQ(mdlElement_read(&line, model, 1), SUCCESS);
    EXPECT_EQ(conform_validateWrittenElm(&line, 1, model), 0x8000);  // a simple element
    EXPECT_EQ(conform_validateWrittenElm(&header, 2, model), 0);
    ASSERT_EQ(mdlElement_read(&header, model, 2), SUCCESS);
    // The last component ends at 2000,500, so these corners show that the false 1,1 was replaced
    // from the components.
    EXPECT_EQ(header.hdr.dhdr.range.highX, 2000.0);
    EXPECT_EQ(header.hdr.dhdr.range.highY, 500.0);

    // A written component, by its header, in the active model.
    header.hdr.dhdr.range = DRange3dRec{0, 0, 0, 1, 1, 0};
    ASSERT_NE(mdlElement_rewriteByModelRef(&header, 2, model), 0u);
    MSElement component;
    ASSERT_EQ(mdlElement_read(&component, model, 3), SUCCESS);
    // The call below gives no model and so works on the active one; this makes sure that it is the
    // model being tested.
    ASSERT_EQ(model, tlDgnFile_getActiveModel());
    // The position passed is that of the header, 2, and not the component's own 3, because it is
    // the header whose range has to be written.
    EXPECT_EQ(conform_validateWrittenElm(&component, 2), 0);
    ASSERT_EQ(mdlElement_read(&header, model, 2), SUCCESS);
    EXPECT_EQ(header.hdr.dhdr.range.highX, 2000.0);
    // Without a header position a component cannot be led back to the element to validate, so
    // nothing is done.
    EXPECT_EQ(conform_validateWrittenElm(&component, 0), 0x8000);  // no header position
}

TEST_F(ConformCommands, ThePeriodSelectionsSelectByLastModification)
{
    // Element 2 was modified in 2026, the others in 2020.
    open("el 1 type=line lv=65 co=5 mt=1577880000000 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=5 mt=1767268800000 start=0,10 end=10,10\n"
         "el 3 type=line lv=65 co=5 mt=1577880000000 start=0,20 end=10,20\n");
    // A reference into the global settings: what is set here is what the two commands read.
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    period.bActiveDate1 = 1;
    period.iMode1 = 0;     // a date
    period.iSegment1 = 1;  // after it
    period.date1 = PERIOD_DATE{};
    period.date1.iYear = 2025;
    period.date1.iMonth = 1;
    period.date1.iDay = 1;
    // The selection is emptied before each command, so the result shows what that command selected
    // and nothing from before.
    mdlSelect_freeAll();
    cmd_trelvamond_tools_selectinsideperiod(u"");
    std::vector<bool> selected;
    for (UInt32 position : {1u, 2u, 3u})
        selected.push_back(mdlSelect_isElementSelected(position, model));
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));
    mdlSelect_freeAll();
    cmd_trelvamond_tools_selectoutsideperiod(u"");
    selected.clear();
    for (UInt32 position : {1u, 2u, 3u})
        selected.push_back(mdlSelect_isElementSelected(position, model));
    // The exact opposite of the first result: each of the three elements falls on one side of the
    // limit.
    EXPECT_EQ(selected, (std::vector<bool>{true, false, true}));
    mdlSelect_freeAll();
}

// Adding needs the privilege to suggest features on top of the one for conforming. The accepted
// suggestion then takes part in matching, so the equal element 2 no longer stops the run.
TEST_F(ConformCommands, AddSuggestsTheElementAsAFeature)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=5 start=0,20 end=10,20\n");
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    // Without the privilege nothing is suggested.
    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    cmd_trelvamond_conform_add(u"");
    EXPECT_EQ(gSettings.conformStats.added, 0);
    gSettings.userProfile.privileges = USERPRIV_CONFORM | USERPRIV_SUGGEST_FEATURES;
    std::strcpy(gSettings.userProfile.login, "roads");
    std::strcpy(gSettings.userProfile.fullName, "Roads Team");
    // The form's values and button are scripted after the refused call, so they are there for the
    // call that opens the form.
    dgnhost_scriptSetValue(79, DITEM_Text, 36659, u"Orange Kerb");
    dgnhost_scriptPressButton(79, DITEM_PushButton, 37907);
    cmd_trelvamond_conform_add(u"");
    EXPECT_EQ(info(dialog), "Feature added to table:\n 'Orange Kerb'\n\nPress <Next> to continue");
    EXPECT_EQ(gSettings.conformStats.added, 1);
    EXPECT_EQ(gSettings.conformFeaturesAdded, 1);
    // The element is dealt with, as after a delete: no candidates are left
    // on show for it (unscored, they would all read 0 %).
    MSDialog* shown = nullptr;
    RawItemHdr* listItem = nullptr;
    ListModel* listModel = nullptr;
    ASSERT_EQ(conformDialog_getMatchesPtrs(&shown, &listItem, &listModel), 0);
    EXPECT_EQ(mdlListModel_getRowCount(listModel), 0);
    // Filed among the suggestions with the element's symbology: the next
    // element like it now conforms, and the run ends.
    TLLIB_SYMBOLOGYFEATURE* suggestions = featureTable_getSuggestionTable(table);
    ASSERT_NE(suggestions, nullptr);
    ASSERT_NE(suggestions->firstChild, nullptr);
    // Below the suggestion table the first level is the user, filed under the full name and not
    // under the login.
    EXPECT_STREQ(suggestions->firstChild->settings.name, "Roads Team");
    cmd_trelvamond_conform_next(u"");
    EXPECT_EQ(gSettings.errorFilePos, 0u);
}

TEST_F(ConformCommands, TheSuggestionFormShowsTheSymbologyAndFilesTheTypedDescription)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    start();
    gSettings.userProfile.privileges = USERPRIV_CONFORM | USERPRIV_SUGGEST_FEATURES;
    std::strcpy(gSettings.userProfile.login, "roads");
    std::strcpy(gSettings.userProfile.fullName, "Roads Team");
    // The name is copied into a string of its own, which the lambda captures by value and which is
    // compared again after the feature has been filed.
    std::string tableName = table->settings.name;
    dgnhost_scriptInspect(79, [tableName](MSDialog* form) {
        // The location starts as the first loaded table; the symbology
        // text is the feature's description, one value a part.
        EXPECT_EQ(tableName, utf8(dgnhost_itemShownText(form, DITEM_Text, 36661).c_str()));
        std::string symbology = utf8(dgnhost_itemShownText(form, DITEM_MLText, 40413).c_str());
        // Only the presence of a description is checked here, not its wording.
        EXPECT_FALSE(symbology.empty());
        EXPECT_EQ(u"Roads Team", dgnhost_itemShownText(form, DITEM_Text, 37906));
    });
    dgnhost_scriptSetValue(79, DITEM_Text, 36659, u"Orange Kerb");
    dgnhost_scriptSetValue(79, DITEM_Text, 36660, u"Kerb painted orange");
    dgnhost_scriptPressButton(79, DITEM_PushButton, 37907);
    cmd_trelvamond_conform_add(u"");
    EXPECT_EQ(gSettings.conformStats.added, 1);
    TLLIB_SYMBOLOGYFEATURE* suggestions = featureTable_getSuggestionTable(table);
    ASSERT_NE(suggestions, nullptr);
    // User, design file, location, then the feature.
    TLLIB_SYMBOLOGYFEATURE* node = suggestions->firstChild;
    // Three steps down from the user lead past design file and location to the feature. The loop
    // ends early on a null node, which the ASSERT then reports.
    for (int level = 0; level < 3 && node; ++level)
        node = node->firstChild;
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->parent->settings.name, tableName.c_str());
    EXPECT_STREQ(node->settings.name, "Orange Kerb");
    EXPECT_STREQ(node->settings.description, "Kerb painted orange");
}

namespace {

// The text of the candidate row the conform dialog shows chosen.
std::string chosenRow(MSDialog* dialog)
{
    // Gives an empty string unless exactly one row is selected, so a list with no choice or with
    // several cannot pass for the expected one.
    std::vector<int> rows = dgnhost_listSelectedRows(dialog, CONFORMDIALOG_MATCH_LIST);
    if (rows.size() != 1)
        return "";
    RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, CONFORMDIALOG_MATCH_LIST);
    const WChar* value = nullptr;
    mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(list->listModel, rows[0], 0), &value);
    return value ? utf8(value) : "";
}

// MATCH is a modify command that stays active: each picked element is matched against the table
// and, if a suitable feature is found, that candidate is chosen in the dialog. The pending error
// itself stays at element 1.
TEST_F(ConformCommands, MatchChoosesTheFeatureOfEachPickedElementUntilEnded)
{
    // Pad gives the shape at position 3 something to match, so that its pick is refused for the
    // kind of feature and not for lack of a match.
    addFeature(table, table, body("Pad", FEATURE_TYPE_SHAPE, "Walls", 2));
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=3 start=0,10 end=10,10\n"
         "el 3 type=shape lv=66 co=2 pts=20,0;30,0;30,10;20,10;20,0\n"
         "el 4 type=line lv=64 co=9 start=0,20 end=10,20\n");
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    cmd_trelvamond_conform_match(u"");
    StateCommandInfo command = dgnhost_currentCommand();
    EXPECT_EQ(command.kind, STATECMD_Modify);
    EXPECT_EQ(command.promptMessage, 100);

    struct Pick
    {
        UInt32 filePos;
        const char* chosen;  // the row chosen afterwards
        const char* box;     // the box shown, or null
    };
    // The order matters: the good pick comes first and sets Road. The other two fail, one for want
    // of a match and one because Pad is no linear feature, and have to leave Road chosen.
    const Pick picks[] = {
        {2, "Road", nullptr},
        {4, "Road", "This element does not match any entries in the loaded Feature Tables."},
        {3, "Road", "The chosen feature must be a Linear feature."},
    };
    for (const Pick& pick : picks) {
        // Cleared for each pick, so the count below belongs to that pick alone.
        dgnhost_clearMessageBoxes();
        ASSERT_EQ(dgnhost_pickElement(pick.filePos, 1), SUCCESS) << pick.filePos;
        EXPECT_EQ(chosenRow(dialog), pick.chosen) << pick.filePos;
        if (pick.box) {
            ASSERT_EQ(dgnhost_messageBoxCount(), 1) << pick.filePos;
            EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()), pick.box);
        } else {
            EXPECT_EQ(dgnhost_messageBoxCount(), 0) << pick.filePos;
        }
        // The command stays for the next pick.
        EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
        // The host no longer holds a located element, so the next data point picks afresh.
        EXPECT_FALSE(dgnhost_currentCommand().located);
    }
    // The chosen feature is the one CHANGE writes.
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(colourAt(model, 1), 3u);
}

// The dialog is open but no run was started, so there is no element to find a feature for and the
// default command stays in force.
TEST_F(ConformCommands, MatchWithoutAPendingErrorStartsNothing)
{
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    dialog = openDialog();
    cmd_trelvamond_conform_match(u"");
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Default);
}

}  // namespace

namespace {

// Takes three instances of one shared cell through the ways of answering: Cancel, a normal cell
// with the question then switched off, and components by the stored choice without a question.
TEST_F(ConformCommands, DropTurnsASharedCellIntoANormalCellOrItsComponentsAsChosen)
{
    open("el 1 type=scdef name=\"GATE\" lv=64\n"
         "  el 2 type=line lv=64 co=1 start=0,0 end=10,0\n"
         "el 3 type=sharedcell name=\"GATE\" lv=64 origin=100,0,0 xf=1,0,0,1\n"
         "el 4 type=sharedcell name=\"GATE\" lv=64 origin=200,0,0 xf=1,0,0,1\n"
         "el 5 type=sharedcell name=\"GATE\" lv=64 origin=300,0,0 xf=1,0,0,1\n");
    gSettings.dialog.prompts.enabled.iDropCell = 1;
    start();
    // The shared cell definition at position 1 is passed over; the first instance is at 3.
    ASSERT_EQ(gSettings.errorFilePos, 3u);

    // Cancel in the question drops nothing.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    cmd_trelvamond_conform_drop(u"");
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 3), SUCCESS);
    EXPECT_EQ(mdlElement_getType(&element), ELMTYPE_SharedCell);
    // After Cancel the instance at 3 is still the pending error, so DROP can be given again at
    // once.
    EXPECT_EQ(gSettings.conformStats.dropped, 0);

    // To a normal cell, the question switched off for the next time.
    bool asked = false;
    dgnhost_scriptInspect(0, [&](MSDialog* box) {
        asked = true;
        EXPECT_EQ(box->title, u"Drop Shared Cell?");
        EXPECT_EQ(dgnhost_itemShownText(box, DITEM_MLText, 59300),
                  u"This element is a shared cell instance (type 35). How would you like to drop it?");
    });
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400, u"1");
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    cmd_trelvamond_conform_drop(u"");
    EXPECT_TRUE(asked);
    EXPECT_EQ(info(dialog), "Feature dropped:\n\nPress <Next> to continue");
    // The toggle in the box switched the question off, and the answer given, a normal cell, was
    // stored as action 0 for later drops.
    EXPECT_EQ(gSettings.dialog.prompts.enabled.iDropCell, 0);
    EXPECT_EQ(gSettings.dialog.conform.change.iDefaultDropCellAction, 0);
    MSElementDescr* cell = nullptr;
    // The normal cell takes the instance's place, so it is read from the same position, 3.
    ASSERT_EQ(mdlElmdscr_read(&cell, 3, model, 0, nullptr), 3u);
    EXPECT_EQ(mdlElement_getType(&cell->el), ELMTYPE_CellHeader);
    WChar name[16] = {};
    mdlCell_extractName(name, 16, &cell->el);
    EXPECT_EQ(std::u16string(name), u"GATE");
    ASSERT_NE(cell->h.firstComponent, nullptr);
    // The definition's line placed at the instance's origin.
    EXPECT_DOUBLE_EQ(cell->h.firstComponent->el.hdr.dhdr.range.lowX, 100.0);
    EXPECT_DOUBLE_EQ(cell->h.firstComponent->el.hdr.dhdr.range.highX, 110.0);
    mdlElmdscr_freeAll(&cell);

    // To the components, by the kept choice without asking; one undo puts
    // the shared cell back.
    gSettings.dialog.conform.change.iDefaultDropCellAction = 1;
    cmd_trelvamond_conform_next(u"");
    ASSERT_EQ(gSettings.errorFilePos, 4u);
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_conform_drop(u"");
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    EXPECT_EQ(gSettings.conformStats.dropped, 2);
    EXPECT_TRUE(mdlElement_read(&element, model, 4) != SUCCESS || (element.ehdr.flags & ELMFLAG_Deleted));
    std::vector<double> lineStarts;
    // The file first ended at position 5, so the lines made by the drop are looked for from 6 on.
    // Deleted elements and components of other elements are left out, which leaves one line
    // starting at the second instance's origin, 200.
    for (UInt32 position = 6; position < 12; ++position)
        if (mdlElement_read(&element, model, position) == SUCCESS && !(element.ehdr.flags & ELMFLAG_Deleted) &&
            !(element.ehdr.flags & ELMFLAG_Component) && mdlElement_getType(&element) == ELMTYPE_Line)
            lineStarts.push_back(element.hdr.dhdr.range.lowX);
    EXPECT_EQ(lineStarts, std::vector<double>{200.0});
    ASSERT_EQ(mdlUndo_undo(), SUCCESS);
    ASSERT_EQ(mdlElement_read(&element, model, 4), SUCCESS);
    EXPECT_FALSE(element.ehdr.flags & ELMFLAG_Deleted);
    // The undone drop brings back the shared cell itself and not the normal cell another choice
    // would have made.
    EXPECT_EQ(mdlElement_getType(&element), ELMTYPE_SharedCell);
}

}  // namespace

namespace {

TEST_F(ConformCommands, ShowDiffsOpensTheDifferencesWindowOnce)
{
    // Counts the open differences windows, so that a second one would be noticed even if a search
    // by id returned the first.
    auto windows = [] {
        int count = 0;
        for (MSDialog* open : mdlDialog_getOpenDialogs())
            count += open->dialogId == CONFORMPREVIEW_DIALOG;
        return count;
    };
    // The hooks have to be published before the window opens, as dialogs reach their hook
    // functions through them.
    mainHooks_publishHooks();
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    start();
    EXPECT_EQ(cmd_trelvamond_conform_showdiffs(u""), 0);
    MSDialog* window = mdlDialog_find(CONFORMPREVIEW_DIALOG, nullptr);
    ASSERT_NE(window, nullptr);
    // Choosing a candidate: the window shows the texts of the conform
    // dialog's preview, the differences among them.
    ASSERT_EQ(dgnhost_selectListRows(dialog, CONFORMDIALOG_MATCH_LIST, {0}), SUCCESS);
    for (int text : {CONFORMDIALOG_ELEMENT_TEXT, CONFORMDIALOG_REPLACEMENT_TEXT, CONFORMDIALOG_PREVIEW_DIFFERENCE})
        EXPECT_EQ(utf8(dgnhost_itemShownText(window, DITEM_MLText, text).c_str()),
                  utf8(dgnhost_itemShownText(dialog, DITEM_MLText, text).c_str()))
            << text;
    // An empty text would match an empty text in the comparison above, so the differences have to
    // hold something.
    EXPECT_NE(dgnhost_itemShownText(window, DITEM_MLText, CONFORMDIALOG_PREVIEW_DIFFERENCE), u"");
    // Taken just before the second call; the exact growth by one shows that the open window was
    // used again.
    int fronted = window->toFrontCount;
    // Again: the open window comes to the front.
    EXPECT_EQ(cmd_trelvamond_conform_showdiffs(u""), 0);
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(window->toFrontCount, fronted + 1);
}

}  // namespace

namespace {

// One scripted reply to the drop question serves both instances, and the line between them is not
// like the current element and is passed over.
TEST_F(ConformCommands, DropAllDropsEverySharedCellLikeTheCurrentOneAsChosenOnce)
{
    open("el 1 type=scdef name=\"GATE\" lv=64\n"
         "  el 2 type=line lv=64 co=1 start=0,0 end=10,0\n"
         "el 3 type=sharedcell name=\"GATE\" lv=64 origin=100,0,0 xf=1,0,0,1\n"
         "el 4 type=line lv=66 co=7 start=0,10 end=10,10\n"
         "el 5 type=sharedcell name=\"GATE\" lv=64 origin=200,0,0 xf=1,0,0,1\n");
    gSettings.dialog.prompts.enabled.iDropCell = 1;
    start();
    ASSERT_EQ(gSettings.errorFilePos, 3u);
    // The confirmation, then the drop question once: to normal cells.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    cmd_trelvamond_conform_dropall(u"");
    // Nothing left waiting means that the question did appear and took its reply.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    EXPECT_EQ(info(dialog), "2 elements dropped:\n\nPress <Next> to continue");
    EXPECT_EQ(gSettings.conformStats.dropped, 2);
    // The new cells stand at the positions of the instances they replace, 3 and 5.
    for (UInt32 position : {3u, 5u}) {
        MSElement element;
        ASSERT_EQ(mdlElement_read(&element, model, position), SUCCESS) << position;
        EXPECT_EQ(mdlElement_getType(&element), ELMTYPE_CellHeader) << position;
    }
}

}  // namespace
