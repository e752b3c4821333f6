// The conform run on stand-in models: where it stops, what it shows, how it
// resumes and how it ends.
#include "conformTestSupport.h"

#include "conformCallback.h"
#include "mdlCommandQueueDriver.h"
#include "mdlLocateDriver.h"
#include "mdlScanCriteria.h"
#include "mdlScanCriteriaDriver.h"
#include "mdlSystemCfg.h"
#include "mdlSystemRunDriver.h"
#include "mdlView.h"
#include "mdlViewDriver.h"
#include "msDialogDriver.h"
#include "msOutputDriver.h"
#include "tlScan.h"

using namespace conformTest;

namespace {

// Runs the conform scan over small models and checks where it stops and what it reports. SetUp()
// loads the Road and Wall features, a test then opens its model, start() opens the dialog and
// begins the scan, and next() carries on from the last stop. The run's state lives in gSettings:
// errorFilePos is nonzero at a stop and 0 when there is no current error, and resumeFilePos
// returns to 0 at the end. Options must be set before the scan starts, since it reads them as it
// goes.
struct ConformRun : ConformFixture
{
    MSDialog* dialog = nullptr;
    void SetUp() override
    {
        ConformFixture::SetUp();
        roadAndWall();
    }
    void start()
    {
        dialog = openDialog();
        cmd_trelvamond_conform_start(u"");
    }
};

// The three counts here are printed even when they are 0. The added, deleted and outside-period
// lines appear only with a positive count.
const char* const END_NOTHING = "End of design file.\n\n0 unmatched feature(s)\n0 changed\n0 ignored\n";

TEST_F(ConformRun, AModelWithoutGraphicElementsEndsAtOnce)
{
    open("");
    start();
    EXPECT_EQ(info(dialog), END_NOTHING);
    EXPECT_EQ(gSettings.resumeFilePos, 0u);
    EXPECT_EQ(gSettings.errorFilePos, 0u);
}

TEST_F(ConformRun, WithoutAnyScanTypeTheUserIsSentToTheScanArea)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    // The tests here that expect a message box turn graphics mode on first.
    gSettings.bGraphicsMode = 1;
    // An empty value clears every scan type at once, which leaves the run nothing to look for.
    gSettings.dialog.conform.scanType = CONFORM_SCAN_TYPES{};
    start();
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    const MessageBoxRecord* box = dgnhost_getMessageBox(0);
    EXPECT_EQ(box->boxId, -119);
    EXPECT_EQ(box->icon, 4);
    EXPECT_EQ(utf8(box->text.c_str()), "WARNING: No scan feature types defined.\n\nYou must scan for at least one type "
                                       "of feature (e.g. Cells, Linear, Text, etc).");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03180f00u);
    // The run gave up before it read an element, so there is no error, although the line in the
    // model would not match.
    EXPECT_EQ(gSettings.errorFilePos, 0u);
}

TEST_F(ConformRun, StopsAtEachUnmatchedElementAndEndsWithTheCounts)
{
    // Elements 1 and 3 match Road and Wall, while 2 and 4 have other colours. The first pass
    // counts one match and stops at 2, the second counts 3 and stops at 4, and the third finds the
    // end with two unmatched.
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=5 start=0,10 end=10,10\n"
         "el 3 type=line lv=66 co=1 start=0,20 end=10,20\n"
         "el 4 type=line lv=66 co=7 start=0,30 end=10,30\n");
    start();
    EXPECT_EQ(gSettings.errorFilePos, 2u);
    std::string text = info(dialog);
    // The text must begin with the title, as rfind with start 0 looks nowhere else. The element's
    // id may stand anywhere below it.
    EXPECT_EQ(text.rfind("Unmatched Linear Feature:\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nElement ID: 2"), std::string::npos) << text;
    EXPECT_EQ(gSettings.conformStats.matched, 1);
    EXPECT_EQ(gSettings.conformStats.unmatched, 1);
    next();
    EXPECT_EQ(gSettings.errorFilePos, 4u);
    EXPECT_EQ(gSettings.conformStats.matched, 2);
    next();
    // Leaving the last error and reaching the end clears both positions, so a later start begins
    // at the top of the model.
    EXPECT_EQ(gSettings.errorFilePos, 0u);
    EXPECT_EQ(gSettings.resumeFilePos, 0u);
    EXPECT_EQ(info(dialog), "End of design file.\n\n2 unmatched feature(s)\n0 changed\n0 ignored\n");
}

// The scan loop's result: 0 at a stop, 10 at the end and after an abort.
TEST_F(ConformRun, TheScanLoopTellsAStopFromTheEnd)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    // The iterator's callback gets the address of this context, and the context points to the
    // symbology. Both must live until tlScan_destroyScanItem() has released the iterator.
    ConformGetNextErrorS context{};
    ELEMENT_SYMBOLOGY symbology{};
    context.featureRoot = table;
    context.symbology = &symbology;
    context.model = model;
    ScanCriteria* iterator =
        tlScan_createScanElmDSPIterator(model, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                        TLSTRING_WILDCARD_LEVEL_NONE, true, conformCallback_elmDscr, &context);
    ASSERT_NE(iterator, nullptr);
    // The loop reads and writes this position: it carries the scan from one call to the next and
    // is 0 again once the end is reached.
    UInt32 position = 0;
    EXPECT_EQ(conform_getNextUnmatched(iterator, &position, model, nullptr, false), 0);
    EXPECT_EQ(gSettings.errorFilePos, 1u);
    // The second call goes on after element 1, finds nothing more and reports the end.
    EXPECT_EQ(conform_getNextUnmatched(iterator, &position, model, nullptr, false), 10);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(gSettings.errorFilePos, 0u);

    // The abort is enabled before it is requested. An aborted scan returns 10 just as a finished
    // one does, so only biAbortReport tells the two apart.
    mdlSystem_extendedAbortEnable(true);
    dgnhost_requestAbort();
    gSettings.lastErrorElementId = 0;
    EXPECT_EQ(conform_getNextUnmatched(iterator, &position, model, nullptr, false), 10);
    EXPECT_EQ(gSettings.dialog.report.biAbortReport, 1);
    tlScan_destroyScanItem(&iterator);
}

TEST_F(ConformRun, InvisibleElementsAndComponentsAreNamedSo)
{
    open("el 1 type=line lv=65 co=5 pr=128 start=0,0 end=10,0\n");
    dialog = openDialog();
    // Only the level name, type and openness are filled in. The word "invisible" in the title has
    // to come from the element, which was written with pr=128.
    ELEMENT_SYMBOLOGY symbology{};
    std::strcpy(symbology.levelName, "Roads");
    symbology.elmType = 3;
    symbology.isOpen = 1;
    gSettings.dialog.conform.bFlash = 1;
    // Called directly and without a scan, so the text depends on these arguments and the element
    // alone.
    conform_showUnmatched(1, model, &symbology, false, 0, 0, 0, false, false, -1, nullptr, 0, CONFORMDIALOG_ID);
    EXPECT_EQ(info(dialog).rfind("Unmatched invisible Linear Feature:\n", 0), 0u) << info(dialog);
}

TEST_F(ConformRun, AComponentIsShownAsTheComponentOfItsHeader)
{
    // This feature matches the cell itself. Without it the header would be the first error and its
    // components would not be reached as the subject of the test.
    addFeature(table, table, body("Door", FEATURE_TYPE_CELL, nullptr));
    gSettings.config.bCheckCellComponents = 1;
    open("el 1 type=cell name=\"DOOR\" lv=64\n"
         "  el 2 type=line lv=66 co=1 start=0,0 end=10,0\n"
         "  el 3 type=line lv=65 co=9 start=10,0 end=10,10\n");
    start();
    // Component 2 matches Wall, component 3 has colour 9 and does not. The error names the
    // component, while the header position still points to the cell at 1.
    EXPECT_EQ(gSettings.errorElementId, 3u);
    EXPECT_EQ(gSettings.errorHeaderFilePos, 1u);
    EXPECT_EQ(info(dialog).rfind("Unmatched Linear component of Cell 'DOOR':\n", 0), 0u) << info(dialog);
}

TEST_F(ConformRun, ALevelThatIsNotDisplayedIsTurnedOnWhenTheUserSaysYes)
{
    open("el 1 type=line lv=66 co=5 start=0,0 end=10,0\n");
    ASSERT_EQ(mdlView_setLevelDisplay(model, 0, 66, false), SUCCESS);
    gSettings.bGraphicsMode = 1;
    // The answer is queued before start(), because the question comes up during the run.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    start();
    // Further boxes may follow, so only a lower bound is tested and the first box is the one
    // examined.
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "The element is on level 'Walls', which is not currently displayed.\n\nDo you wish to turn this "
              "level on?");
    EXPECT_TRUE(mdlView_getLevelDisplay(model, 0, 66, 1));
    // The level display belongs to the host and not to the fixture, so it is put back for the
    // tests that follow.
    dgnhost_resetLevelDisplay();
}

TEST_F(ConformRun, AZeroSizeElementIsAtTheMinimumZoom)
{
    // Both ends lie at 5,5, so the line has no extent from which a zoom could be worked out, and
    // the message centre says so.
    open("el 1 type=line lv=66 co=5 start=5,5 end=5,5\n");
    gSettings.dialog.conform.bZoom = 1;
    gSettings.dialog.conform.dZoomFactor = 50;
    start();
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(utf8(entry->brief.c_str()), "Element is at the minimum zoom threshhold.");
    EXPECT_EQ(utf8(entry->detail.c_str()), "The current element has zero size.");
}

TEST_F(ConformRun, AMatchOfTheIgnoreListGroupCountsAsIgnoredAndUnmatched)
{
    TLLIB_SYMBOLOGYFEATURE* ignored = addGroup(table, table, "Ignore List");
    // The feature fits the element exactly: level Roads and colour 5. Its place in the ignore
    // group is what turns the match into an ignored one.
    addFeature(table, ignored, body("Odd", FEATURE_TYPE_LINEAR, "Roads", 5));
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    dialog = openDialog();
    // The group id is set after the dialog is open and just before the scan, which is why
    // conform_start() is called here and not start().
    gSettings.ignoreListGroupId = ignored->id;
    conform_start(model);
    // One element raises both counts, and the run goes on to the end without stopping at it.
    EXPECT_EQ(gSettings.conformStats.ignored, 1);
    EXPECT_EQ(gSettings.conformStats.unmatched, 1);
    EXPECT_EQ(gSettings.errorFilePos, 0u);
    // The end of the scan removes the flagged features, the group among them.
    EXPECT_EQ(gSettings.ignoreListGroupId, -1);
    EXPECT_EQ(info(dialog), "End of design file.\n\n1 unmatched feature(s)\n0 changed\n1 ignored\n");
}

TEST_F(ConformRun, ASharedCellDefinitionIsNotReportedButItsComponentsAre)
{
    // Both switches are needed: one lets the scan enter shared cell definitions, the other has it
    // check what they contain.
    gSettings.config.bCheckSharedCellDef = 1;
    gSettings.config.bCheckCellComponents = 1;
    open("el 1 type=scdef lv=64\n"
         "  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
         "  el 3 type=line lv=65 co=8 start=1,0 end=1,1\n");
    start();
    // No feature describes the definition, yet it is passed over. Component 2 matches Road, so
    // colour 8 of component 3 is the first error.
    EXPECT_EQ(gSettings.errorElementId, 3u);
}

TEST_F(ConformRun, UnknownConformingCells)
{
    gSettings.config.bAllowUnknownConformingCells = 1;
    // No cell feature is loaded, so neither cell can match by itself and the result rests on the
    // components. Component 3 with colour 8 fails in the first cell, while the only component of
    // GOOD matches Road.
    open("el 1 type=cell name=\"\" lv=64\n"
         "  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
         "  el 3 type=line lv=65 co=8 start=1,0 end=1,1\n"
         "el 4 type=cell name=\"GOOD\" lv=64\n"
         "  el 5 type=line lv=65 co=3 start=0,0 end=1,0\n");
    start();
    // The orphan cell's unmatched component, with the cell as its header.
    EXPECT_EQ(gSettings.errorElementId, 3u);
    EXPECT_EQ(gSettings.errorHeaderFilePos, 1u);
    next();
    // A cell whose components all match counts as matched.
    EXPECT_EQ(gSettings.errorFilePos, 0u);
    EXPECT_GE(gSettings.conformStats.matched, 1);
}

TEST_F(ConformRun, AfterAResumeTheReportedComponentsAreNotReportedAgain)
{
    gSettings.config.bCheckComplexComponents = 1;
    // The chain lies on level Default, so this feature makes the header match and leaves only its
    // components to be reported.
    addFeature(table, table, body("Chain", FEATURE_TYPE_LINEAR, "Default"));
    open("el 1 type=chain lv=64\n"
         "  el 2 type=line lv=65 co=9 start=0,0 end=1,0\n"
         "  el 3 type=line lv=65 co=3 start=1,0 end=2,0\n"
         "  el 4 type=line lv=66 co=9 start=2,0 end=3,0\n");
    start();
    EXPECT_EQ(gSettings.errorElementId, 2u);
    // The offset counts within the chain, 1 being its first component. The next run needs it to go
    // on inside the same element.
    EXPECT_EQ(gSettings.errorComponentOffset, 1u);
    next();
    // The scan enters the same chain again but passes over component 2, already reported, and
    // component 3, which matches. One more step finds nothing left and ends the run.
    EXPECT_EQ(gSettings.errorElementId, 4u);
    next();
    EXPECT_EQ(gSettings.errorFilePos, 0u);
}

TEST_F(ConformRun, UnprocessableElements)
{
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=3 start=0,10 end=10,10\n"
         "el 3 type=line lv=65 co=5 start=0,20 end=10,20\n");
    ASSERT_EQ(dgnhost_setElementUnreadable(model, 2, true), SUCCESS);
    start();
    // Stepped over in mid-model.
    EXPECT_EQ(gSettings.errorFilePos, 3u);
    // At or after the graphic end the run ends with the end text.
    ASSERT_EQ(dgnhost_setElementUnreadable(model, 2, false), SUCCESS);
    ASSERT_EQ(dgnhost_setElementUnreadable(model, 3, true), SUCCESS);
    UInt32 graphicStart = 0, graphicEnd = 0;
    tlDgnFile_getGraphicElmPos(model, &graphicStart, &graphicEnd);
    // The resume position is set by hand to the end of the graphic elements, so the failed read
    // now falls where nothing is left to step to.
    gSettings.resumeFilePos = graphicEnd;
    gSettings.lastErrorElementId = 0;
    next();
    EXPECT_EQ(gSettings.resumeFilePos, 0u);
    EXPECT_EQ(info(dialog).rfind("End of design file.", 0), 0u) << info(dialog);
}

TEST_F(ConformRun, WithTheFenceLimitNoGlobalCheckRuns)
{
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n");
    gSettings.dialog.conform.iClipFence = 1;
    // The fence runs from -5 to 50 both ways and so encloses the line from 0 to 10. It is defined
    // after open(), as it needs a model.
    DPoint3d points[] = {{-5, -5, 0}, {50, -5, 0}, {50, 50, 0}, {-5, 50, 0}};
    ASSERT_EQ(mdlFence_defineByPoints(points, 4, 0), SUCCESS);
    start();
    // A flag of 1 marks a check as already done. Inside a fence they are all set from the start,
    // so no check of the whole file or model is made.
    for (uint8_t flag : {gSettings.modelNameChecked, gSettings.fileNameChecked, gSettings.colourTableChecked,
                         gSettings.signatureCellChecked, gSettings.titleBlockChecked, gSettings.borderSheetChecked,
                         gSettings.scanBorderChecked, gSettings.outsideBorderChecked, gSettings.conformRunStarted,
                         gSettings.conformFixApplied})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(info(dialog).rfind("End of Fence scan.", 0), 0u) << info(dialog);
}

TEST_F(ConformRun, TheEndTextByTheScansLimitsAndItsPositiveCounts)
{
    dialog = nullptr;
    struct Case
    {
        // The lambdas capture nothing and therefore convert to plain function pointers. They can
        // do so because they reach the options through the global gSettings.
        void (*setUp)();
        const char* first;
    } cases[] = {
        {[] { gSettings.dialog.conform.iSelectionSet = 1; }, "End of selection."},
        {[] { gSettings.dialog.conform.period.bActiveDate1 = 1; }, "End of scan period."},
        {[] {}, "End of design file."},
    };
    for (const Case& c : cases) {
        // Every row starts from default options, otherwise the selection set of the first row
        // would still decide the text of the second.
        gSettings.dialog.conform = CONFORM_DIALOG_SETTINGS{};
        c.setUp();
        TChar text[1024];
        conform_buildEndText(text, 1024, false);
        EXPECT_EQ(utf8(text).substr(0, utf8(text).find('\n')), c.first);
    }
    gSettings.dialog.conform = CONFORM_DIALOG_SETTINGS{};
    TChar* plotShape = const_cast<TChar*>(u"PLOT");
    // The configuration points at a string literal, which must not be written to or freed, so the
    // pointer is taken back as soon as the text is built.
    gSettings.config.heap.pBorderSheetsPlotShape = plotShape;
    gSettings.config.bBorderSheetsIgnoreOutside = 1;
    TChar text[1024];
    conform_buildEndText(text, 1024, true);
    EXPECT_EQ(utf8(text).rfind("End of scan boundary\n\n", 0), 0u);
    gSettings.config.heap.pBorderSheetsPlotShape = nullptr;

    gSettings.conformStats.unmatched = 4;
    gSettings.conformStats.changed = 2;
    gSettings.conformStats.added = 1;
    gSettings.conformStats.deleted = 3;
    gSettings.conformStats.outsidePeriod = 5;
    conform_buildEndText(text, 1024, false);
    // The ignored count is 0 and still has its line, while the last three lines are there only
    // because their counts were set above 0.
    EXPECT_EQ(utf8(text), "End of design file.\n\n4 unmatched feature(s)\n2 changed\n0 ignored\n"
                          "1 added to the table\n3 deleted\n5 outside scan period\n");
}

TEST_F(ConformRun, TheFlashTimer)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n");
    dialog = openDialog();
    gSettings.dialog.conform.bFlash = 1;
    ElementRef ref = dgnModel_findElementByID(mdlModelRef_getDgnModel(model), 1);
    int32_t& handle = gSettings.dialog.conform.iTimerHandle;
    conform_showUnmatched(1, model, &gSettings.errorSymbology, false, 0, 0, 0, false, false, 3, &handle, 0,
                          CONFORMDIALOG_ID);
    ASSERT_GT(handle, 0);
    // One toggle takes 20 units of time, so 200 would be enough for ten. The total stays at 3
    // because the count given to conform_showUnmatched() ends the flashing.
    dgnhost_advanceTimers(200);
    EXPECT_EQ(dgnhost_displayPathToggles(ref), 3);
    EXPECT_FALSE(dgnhost_isDisplayPathHilited(ref));
    EXPECT_EQ(dgnhost_timerCount(), 0);

    // -1: until the error is left (here: its dialog closes).
    handle = 0;
    conform_showUnmatched(1, model, &gSettings.errorSymbology, false, 0, 0, 0, false, false, -1, &handle, 0,
                          CONFORMDIALOG_ID);
    dgnhost_advanceTimers(20 * 5);
    // The host adds up toggles over the whole test: the 3 from before and 5 more in 100 units. The
    // timer is still there, as -1 sets no limit.
    EXPECT_EQ(dgnhost_displayPathToggles(ref), 3 + 5);
    EXPECT_EQ(dgnhost_timerCount(), 1);
    dgnhost_closeDialogWindow(dialog);
    // Closing the dialog leaves the error, and the ticks that follow let the timer find this out
    // and end.
    dgnhost_advanceTimers(20 * 3);
    EXPECT_EQ(dgnhost_timerCount(), 0);
    EXPECT_EQ(gSettings.errorFilePos, 0u);
}

TEST_F(ConformRun, AnElementDeletedWhileItFlashesAsksForNext)
{
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 2 type=line lv=65 co=3 start=0,10 end=10,10\n");
    start();
    ASSERT_EQ(gSettings.errorFilePos, 1u);
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    ASSERT_EQ(mdlElement_undoableDelete(&element, 1, false), SUCCESS);
    // A single tick is enough for the timer to find the element gone, put up the message and end
    // itself.
    dgnhost_advanceTimers(20);
    EXPECT_EQ(info(dialog), "Invalid feature has been modified or removed. Press <Next> to continue.");
    EXPECT_EQ(dgnhost_timerCount(), 0);
}

}  // namespace
