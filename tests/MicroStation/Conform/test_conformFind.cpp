// The find pass: the next element of a model that matches a feature, and the
// driver of the find tools.
#include "conformTestSupport.h"

#include "tlDialog.h"

#include "conformFind.h"
#include "mainHooks.h"
#include "mdlCommandQueueDriver.h"
#include "mdlDialogMenu.h"
#include "mdlSystemRunDriver.h"
#include "msDialogDriver.h"
#include "msOutputDriver.h"
#include "scan.h"
#include "viewRep.h"

using namespace conformTest;

namespace {

struct Find : ConformFixture
{
    TLLIB_SYMBOLOGYFEATURE* road = nullptr;
    ConformFindOptions options{};
    void SetUp() override
    {
        ConformFixture::SetUp();
        road = addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads", 3));
        open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
             "el 2 type=line lv=66 co=3 start=0,5 end=10,5\n"
             "el 3 type=chain lv=65\n"
             "  el 4 type=line lv=66 co=1 start=0,0 end=1,0\n"
             "  el 5 type=line lv=65 co=3 start=1,0 end=2,0\n"
             "el 6 type=line lv=65 co=3 start=0,9 end=10,9\n");
    }
    // The ids found one after the other from the start of the model.
    std::vector<UInt64> findAll(const TLLIB_SYMBOLOGYFEATURE* feature)
    {
        std::vector<UInt64> found;
        UInt32 position = 0;
        UInt64 lastId = 0;
        UInt32 lastOffset = 0;
        while (UInt64 id = conformFind_byFeature(feature, false, model, &position, &options, 0, 0, &lastId, &lastOffset,
                                                 nullptr)) {
            found.push_back(id);
            if (found.size() > 10)
                break;
        }
        return found;
    }
};

TEST_F(Find, EachCallFromTheLastFoundPositionFindsTheNext) { EXPECT_EQ(findAll(road), (std::vector<UInt64>{1, 6})); }

TEST_F(Find, AComponentOfAChainOnlyWhenComplexComponentsAreChecked)
{
    gSettings.config.bCheckComplexComponents = 1;
    EXPECT_EQ(findAll(road), (std::vector<UInt64>{1, 5, 6}));
}

// A level range is resolved in the model for the scan: a numeric range
// whose every value is a level code, or every value a level id, stands for
// the names of those levels; any other text is taken as level names. The
// feature itself matches only lines on Walls.
TEST_F(Find, LevelRangesAreResolvedInTheModel)
{
    struct Case
    {
        const char* range;
        std::vector<UInt64> found;
    } cases[] = {
        {"66", {2}},           // the id of Walls
        {"65-66", {2}},        // the ids of Roads and Walls
        {"2", {2}},            // the code of Walls
        {"1", {}},             // the code of Roads
        {"Roads,Walls", {2}},  // names
        {"2-9", {}},           // not every value resolves: no level of that name
    };
    for (const Case& c : cases) {
        TLLIB_SYMBOLOGYDIALOG b = body("Ranged", FEATURE_TYPE_LINEAR, "Walls", 3);
        b.levelRangeToggle = 1;
        std::strncpy(b.levelRange, c.range, sizeof(b.levelRange) - 1);
        TLLIB_SYMBOLOGYFEATURE* ranged = addFeature(table, table, b);
        std::vector<UInt64> found;
        UInt32 position = 0;
        UInt64 lastId = 0;
        UInt32 lastOffset = 0;
        while (UInt64 id = conformFind_byFeature(ranged, true, model, &position, &options, 0, 0, &lastId, &lastOffset,
                                                 nullptr)) {
            found.push_back(id);
            if (found.size() > 10)
                break;
        }
        EXPECT_EQ(found, c.found) << c.range;
    }
}

TEST_F(Find, AGroupFindsNothing)
{
    TLLIB_SYMBOLOGYFEATURE* group = addGroup(table, table, "Group");
    UInt32 position = 0;
    EXPECT_EQ(conformFind_byFeature(group, false, model, &position, &options, 0, 0, nullptr, nullptr, nullptr), 0u);
}

TEST_F(Find, AConfirmedAbortFindsNothing)
{
    mdlSystem_extendedAbortEnable(true);
    dgnhost_requestAbort();
    UInt32 position = 0;
    EXPECT_EQ(conformFind_byFeature(road, false, model, &position, &options, 0, 0, nullptr, nullptr, nullptr), 0u);
}

TEST_F(Find, SelectedElementsAreNeverFoundWhenTheSelectionIsInverted)
{
    mdlSelect_addElement(1, model, false);
    options.selectionOnly = true;
    EXPECT_EQ(findAll(road), std::vector<UInt64>{1});
    options.invertSelection = true;
    EXPECT_EQ(findAll(road), std::vector<UInt64>{6});
}

TEST_F(Find, TheDriverShowsWhatItFound)
{
    MSDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ConformFindSelection selection{};
    selection.interactive = true;
    selection.feature = road;
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(-1)->brief.c_str()), "Found 'Road'");
    EXPECT_EQ(gSettings.errorElementId, 1u);
    EXPECT_EQ(info(dialog).rfind("Unmatched Linear Feature:\n", 0), 0u) << info(dialog);

    TLLIB_SYMBOLOGYFEATURE* missing = addFeature(table, table, body("Kerb", FEATURE_TYPE_LINEAR, "Walls", 9));
    selection.feature = missing;
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(-1)->brief.c_str()), "End of design file.");
    EXPECT_EQ(gSettings.biInMultiFind, 0);
}

// The driver on a row of the report viewer.
struct FindByRow : Find
{
    ConformFindReportRow row{};
    ConformFindSelection selection{};
    void SetUp() override
    {
        Find::SetUp();
        gSettings.bGraphicsMode = 1;
        selection.interactive = true;
        selection.fromReport = true;
        selection.reportRow = &row;
    }
    std::string lastMessage() { return utf8(dgnhost_getMessageCenterEntry(-1)->brief.c_str()); }
};

TEST_F(FindByRow, WithoutASelectedRowThereIsNothingToFind)
{
    selection.reportRow = nullptr;
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(gSettings.errorElementId, 0u);
}

TEST_F(FindByRow, TheRowsElementItselfBecomesTheError)
{
    ASSERT_NE(openDialog(), nullptr);
    // A row of the feature with the element's id: that element, not the
    // first of the feature in the model.
    row.feature = road;
    row.elementId = 6;
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(gSettings.errorElementId, 6u);
    EXPECT_EQ(lastMessage(), "Found 'Road'");
    EXPECT_NE(gSettings.errorFilePos, 0u);

    // A row of no feature: the element at the position, named by its
    // symbology.
    UInt32 position = gSettings.errorFilePos;
    row = ConformFindReportRow{};
    row.filePos = position;
    std::strcpy(row.errorText, "ELEMENT OUTSIDE BORDER SHAPE");
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(gSettings.errorElementId, 6u);
    EXPECT_EQ(lastMessage(), "Found element outside border shape");
    std::string name = gSettings.dialog.conform.cFullFeatureNameA;
    EXPECT_NE(name.find("Roads"), std::string::npos) << name;
}

TEST_F(FindByRow, RowErrorsWithoutAnElement)
{
    struct Case
    {
        const char* error;
        bool interactive;
        int box;           // 0: none
        const char* text;  // of the box or the message centre
        UInt64 queued;     // 0: nothing queued
    } cases[] = {
        {"ELEMENTS OUTSIDE BORDER SHAPE", true, -97,
         "Elements outside the border can only be viewed or modified individually from the Error List report.", 0},
        {"ELEMENT OUTSIDE BORDER SHAPE", false, 0,
         "Elements outside the border can only be viewed or modified individually from the Error List report.", 0},
        {"INVALID DESIGN FILE NAME", true, -119,
         "You will need to close this design file and rename it from Windows Explorer in order to fix this problem.",
         0},
        {"INVALID DESIGN FILE NAME", false, 0, nullptr, 0},
        {"NO SCALE DEFINED", true, 0, nullptr, 0x03190300},
        {"PLOT BORDER ELEMENT NOT FOUND", true, 0, nullptr, 0x03160605},
        {"PLOT BORDER ELEMENT NOT FOUND", false, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        row = ConformFindReportRow{};
        std::strcpy(row.errorText, c.error);
        selection.interactive = c.interactive;
        EXPECT_EQ(conformFind_bySelection(&selection), 0x8000) << c.error;
        if (c.box) {
            ASSERT_EQ(dgnhost_messageBoxCount(), 1) << c.error;
            EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, c.box);
            EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()), c.text);
        } else {
            EXPECT_EQ(dgnhost_messageBoxCount(), 0) << c.error;
            if (c.text) {
                EXPECT_EQ(lastMessage(), c.text);
            }
        }
        if (c.queued) {
            ASSERT_EQ(dgnhost_commandQueueCount(), 1) << c.error;
            EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, c.queued);
        } else {
            EXPECT_EQ(dgnhost_commandQueueCount(), 0) << c.error;
        }
    }
}

TEST_F(FindByRow, TheRowsDesignFileIsOpenedAndSearched)
{
    std::ofstream(temp / "other.dgn.txt") << "dgnhost design file 1\n"
                                             "model 0 \"Plan\" type=design 3d=0\n"
                                             "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                             "precision=103 origin=0,0,0\n"
                                             "level 64 \"Default\" code=0\n"
                                             "level 65 \"Roads\" code=1\n"
                                             "el 1 type=line lv=64 co=3 start=0,0 end=10,0\n"
                                             "el 2 type=line lv=65 co=3 start=0,5 end=10,5\n"
                                             "end\n";
    row.feature = road;
    tlTChar_frommbs(row.designFile, (temp / "other.dgn.txt").string().c_str(), 512);
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(gSettings.errorElementId, 2u);  // in the plan, 1 would be found
    TChar active[512] = {};
    tlDgnFile_getFileNameFromModel(active, tlDgnFile_getActiveModel());
    EXPECT_EQ(utf8(active), (temp / "other.dgn.txt").string());
}

TEST_F(FindByRow, ADesignFileThatCannotBeFoundIsReported)
{
    row.feature = road;
    std::string missing = (temp / "gone" / "...\\lost.dgn").string();
    tlTChar_frommbs(row.designFile, missing.c_str(), 512);
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -112);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "WARNING: Can't locate design file from shortened path:\n '" + missing +
                  "'.\n\nYou will need to manually open the design file.");
}

// Elements of the feature sought that also match another loaded feature.
struct FindConforming : Find
{
    ConformFindSelection selection{};
    TLLIB_SYMBOLOGYFEATURE* sought = nullptr;
    void TearDown() override
    {
        featureTable_destroyList(&sought);
        Find::TearDown();
    }
    void SetUp() override
    {
        Find::SetUp();
        gSettings.bGraphicsMode = 1;
        // The feature sought is one of a report, not of the loaded table;
        // its elements conform to the loaded "Road".
        sought = featureTable_createList(u"Report");
        addFeature(sought, sought, body("Reported", FEATURE_TYPE_LINEAR, "Roads", 3));
        selection.feature = sought->firstChild;
        selection.testOtherFeatures = true;
        selection.interactive = true;
        selection.startPos = 1;  // not from the start: no explanation box at the end
    }
    // Scripts the question's answer: the radio button (0 show, 1 skip),
    // the toggle, OK or Cancel.
    void answer(int radio, bool toggle, bool ok)
    {
        dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400 + radio, u"1");
        dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, toggle ? u"1" : u"0");
        dgnhost_scriptPressButton(0, DITEM_PushButton, ok ? 60000 : 60001);
    }
};

TEST_F(FindConforming, ShownWhileTheUserHasNotAskedToSkipThem)
{
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(gSettings.errorElementId, 1u);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
}

// A component of a cell that conforms as a whole is passed over with the
// cell; one of a cell that conforms to nothing is found.
TEST_F(FindConforming, ComponentsOfAConformingCellArePassedOver)
{
    gSettings.config.bCheckCellComponents = 1;
    TLLIB_SYMBOLOGYDIALOG door = body("Door", FEATURE_TYPE_CELL, "Roads");
    door.cellNameToggle = 1;
    std::strcpy(door.symbology.cellName, "DOOR");
    addFeature(table, table, door);
    open("el 1 type=cell name=\"DOOR\" lv=65\n"
         "  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
         "el 3 type=cell name=\"GATE\" lv=65\n"
         "  el 4 type=line lv=65 co=3 start=0,0 end=1,0\n");
    selection.startPos = 0;
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(gSettings.errorElementId, 4u);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
}

TEST_F(FindConforming, ASearchFromTheStartThatFindsNothingExplainsWhy)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = addFeature(sought, sought, body("Kerb", FEATURE_TYPE_LINEAR, "Walls", 9));
    selection.feature = kerb;
    selection.startPos = 0;
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -120);
    std::string text = utf8(dgnhost_getMessageBox(0)->text.c_str());
    EXPECT_EQ(text.rfind("A matching Linear feature was not found in the current model with these settings:\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("\n\nCheck the Info and Design File Reports to make sure that:\na) The active Drawing Scale "
                        "matches the reported scale\nb) The report is up to date.\nc) The 'Allow Ranges' option is "
                        "turned ON.\nd) There is no active fence to restrict the search area."),
              std::string::npos);
    // From a later position the search just ends.
    dgnhost_clearMessageBoxes();
    selection.startPos = 1;
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// The answer shows in the report viewer's menu at once.
TEST_F(FindConforming, TheReportViewerShowsTheAnswer)
{
    mainHooks_publishHooks();
    MSDialog* viewer = mdlDialog_open(nullptr, VIEWREP_DIALOG_ID);
    ASSERT_NE(viewer, nullptr);
    gSettings.dialog.viewReport.biDontShowConformingElms = 1;
    viewrep_updateDialog(viewer);
    DialogMenu* menu =
        mdlDialog_menuBarFindMenu(mdlDialog_menuBarGetDialogP(VIEWREP_DIALOG_ID), DITEM_PulldownMenu, VIEWREP_MENU_ID);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(mdlDialog_menuFindItem(menu, 32804)->mark, MENUMARK_Checked);
    answer(0, false, true);  // show them
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(mdlDialog_menuFindItem(menu, 32804)->mark, MENUMARK_Off);
    mdlDialog_close(viewer);
    dgnhost_dropTaskDialogHooks(mdlSystem_getCurrTaskID());
}

TEST_F(FindConforming, TheQuestionAndItsAnswers)
{
    gSettings.dialog.viewReport.biDontShowConformingElms = 1;
    std::string message;
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        EXPECT_EQ(db->title, u"Show Conforming Features?");
        message = utf8(dgnhost_itemShownText(db, DITEM_MLText, 59300).c_str());
    });
    answer(0, false, true);
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(gSettings.errorElementId, 1u);
    EXPECT_EQ(message, "A matching element was found at file position " + std::to_string(gSettings.errorFilePos) +
                           " that also matches defined feature:\n 'Road'.\n\nDisplay this element?");
    // "Show" is remembered: no further question.
    EXPECT_EQ(gSettings.dialog.viewReport.biDontShowConformingElms, 0);

    // Skip twice: both lines on Roads are passed over.
    gSettings.dialog.viewReport.biDontShowConformingElms = 1;
    answer(1, false, true);
    answer(1, false, true);
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(-1)->brief.c_str()), "End of design file.");
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);

    // Cancel ends the search.
    answer(0, false, false);
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);

    // Skip with "Do not show this message in the future": the second line
    // is skipped without a question.
    int boxes = 0;
    dgnhost_scriptInspect(0, [&](MSDialog*) { ++boxes; });
    answer(1, true, true);
    dgnhost_scriptInspect(0, [&](MSDialog*) { ++boxes; });
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    EXPECT_EQ(gSettings.dialog.prompts.disabled.iDisplayConformingElms, 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 1);  // the second look was never needed
    dgnhost_clearScript();
}

struct Matches
{
    std::vector<UInt64> ids;
};

int collect(const TLLIB_SYMBOLOGYFEATURE*, MSElementDescr*, UInt64 elementId, DgnModelRef*, int, va_list* args)
{
    va_list copy;
    va_copy(copy, *args);
    va_arg(copy, Matches*)->ids.push_back(elementId);
    va_end(copy);
    return 0;
}

TEST_F(Find, TheWalkOverTheMatchesOfAFeature)
{
    Matches matches;
    EXPECT_EQ(scan_processMatchingFeatures(road, model, &options, collect, nullptr, false, &matches), 0);
    EXPECT_EQ(matches.ids, (std::vector<UInt64>{1, 6}));
    // Elements that also match one of the skipped features are passed over.
    TLLIB_SYMBOLOGYFEATURE* skip = featureTable_createList(u"Skip");
    TLLIB_SYMBOLOGYDIALOG third = body("Third", FEATURE_TYPE_LINEAR, "Roads", 3);
    addFeature(skip, skip, third);
    matches.ids.clear();
    EXPECT_EQ(scan_processMatchingFeatures(road, model, &options, collect, skip, true, &matches), 0);
    EXPECT_TRUE(matches.ids.empty());
    featureTable_destroyList(&skip);
    EXPECT_EQ(scan_processMatchingFeatures(nullptr, model, &options, collect, nullptr, false, &matches), 0x8000);
}

}  // namespace

TEST_F(FindConforming, WithTheCompletionBarEachMatchIsCountedWhileTheSearchRuns)
{
    dgnhost_setCompletionBarAvailable(true);
    selection.useCompletionBar = true;
    gSettings.conformStats.matched = 0;
    gSettings.dialog.viewReport.biDontShowConformingElms = 1;
    answer(1, false, true);  // element 1: skip it
    answer(0, false, true);  // element 6: show it
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(gSettings.errorElementId, 6u);
    EXPECT_EQ(gSettings.conformStats.matched, 2);
    // The bar the search opened is closed again.
    EXPECT_EQ(tlDialog_statusGetCompletionBarDBSP(), nullptr);
}
