// The element-written hook: a drafted element against the active drafting
// feature, and the watermarks a change invalidates.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>

#include "ActiveParams.h"
#include "elementWritten.h"
#include "feature.h"
#include "featureTable.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLevel.h"
#include "mdlSystemCfg.h"
#include "mdlSystemHooks.h"
#include "mdlUndo.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msResource.h"
#include "newHisto.h"
#include "tlDgnFile.h"
#include "watermarkActive.h"

namespace {
using testSupport::utf8;

// Runs elementWritten_process by hand on elements of a small drawing, in place of real edits.
// SetUp writes and opens the drawing, reads its elements into descriptors and puts the global
// settings and the host's recorders into a known state. A test then sets up watermarks or an
// active feature, calls the hook, and checks its return value, the message boxes, the queued
// commands, the rejections or the trace file. gSettings and the host's queues are globals shared
// by the tests, so whatever a test changes must be put back by itself or by TearDown.
struct ElementWritten : ::testing::Test
{
    testSupport::TempDir temp{"elementWritten"};
    DgnModelRef* model = nullptr;
    MSElementDescr* line = nullptr;
    MSElementDescr* dimension = nullptr;
    MSElementDescr* cell = nullptr;
    // Receives a replacement descriptor when the hook answers ELMWRITE_UseOutput. It belongs to
    // the fixture from then on and is freed in TearDown.
    MSElementDescr* out = nullptr;

    void SetUp() override
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the host opens it. The numbers after "el" are the file positions the
        // tests use: 1 is a line on level 65 with colour 3, 2 a dimension, and 3 a cell whose
        // component line lies on level 64.
        std::ofstream(temp / "plan.dgn.txt")
            << "dgnhost design file 1\n"
               "model 0 \"Plan\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nlevel 66 \"Kerbs\" code=2\n"
               "dimstyle 1 \"Std\" Text_Height_DISTANCE=\"2\"\n"
               "el 1 id=101 type=line lv=65 co=3 start=0,0,0 end=1000,0,0\n"
               "el 2 id=102 type=dim style=1 tool=1 pts=0,0,0;3000,0,0\n"
               "el 3 id=103 type=cell name=\"DOOR\" lv=64\n"
               "  el 4 type=line lv=64 start=0,0,0 end=1000,0,0\n"
               "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        ASSERT_NE(mdlElmdscr_read(&line, 1, model, 0, nullptr), 0u);
        ASSERT_NE(mdlElmdscr_read(&dimension, 2, model, 0, nullptr), 0u);
        ASSERT_NE(mdlElmdscr_read(&cell, 3, model, 0, nullptr), 0u);
        // Clearing comes after the opening and reading above, so nothing those steps put into the
        // recorders is counted as the hook's doing.
        watermarkActive_reset();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        gSettings.config.bWatermarksInstantInvalidate = 0;
        gSettings.dialog.draft.iActiveFeatureID = 0;
        gSettings.bDraftCheckNext = 0;
        gSettings.bDraftWait = 0;
        gSettings.UseScale = 0;
        // Zeroing the whole list first drops entries of earlier tests. The label test adds the
        // text type in the second slot.
        std::memset(gSettings.locateElementTypes, 0, sizeof gSettings.locateElementTypes);
        gSettings.locateElementTypes[0] = 3;  // lines are drafted and checked
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an assertion in SetUp failed, so some of these pointers
        // may still be null here. The descriptors go before the model they were read from is
        // reset.
        for (MSElementDescr** d : {&line, &dimension, &cell, &out})
            mdlElmdscr_freeAll(d);
        watermarkActive_reset();
        gSettings.config.bWatermarksInstantInvalidate = 0;
        gSettings.config.iLogFileDebugLevel = 0;
        gSettings.dialog.draft.iActiveFeatureID = 0;
        gSettings.bDraftCheckNext = 0;
        // Tests that never call activate have no table. The label test destroys its tables itself,
        // so this check counts on featureTable_destroyList clearing the root it is given.
        if (gSettings.featureTableRoot) {
            featureTable_destroyList(&gSettings.featureTableRoot);
        }
        // The variable names this test's own temporary directory, which must not be the log
        // directory of later tests.
        mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
        dgnhost_resetActiveModel();
    }
    // Appends entries at file positions 50, 51 and so on, well away from the drawing's elements 1
    // to 4. It does not empty the list first, so a second round in the same test needs
    // watermarkActive_reset before it.
    void watermarks(int count)
    {
        for (int i = 0; i < count; ++i)
            watermark_activeList().push_back({static_cast<UInt32>(50 + i), {}, 0, false});
    }
    // Reduces the queue to its command numbers in queue order, so that comparing with a vector
    // checks the count and the order as well as the commands.
    std::vector<UInt64> queued()
    {
        std::vector<UInt64> numbers;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            numbers.push_back(dgnhost_getQueuedCommand(i)->commandNumber);
        return numbers;
    }
    // Builds a table with a single feature and makes that feature the active one. The root is
    // overwritten without freeing an older table, so destroy that one before calling again. The
    // feature returned belongs to the table and dies with it.
    TLLIB_SYMBOLOGYFEATURE* activate(const char* name, int type)
    {
        gSettings.featureTableRoot = featureTable_createList(u"Demo");
        TLLIB_SYMBOLOGYDIALOG body;
        // With the body zeroed, every toggle of the feature starts off, and a test switches on
        // just the settings it wants compared.
        std::memset(&body, 0, sizeof body);
        std::strcpy(body.name, name);
        body.featureType = type;
        TLLIB_SYMBOLOGYFEATURE* f =
            feature_addNewUnderFeature(gSettings.featureTableRoot, &body, gSettings.featureTableRoot, 0);
        // The ids are handed out over the whole list here, so f->id is read after this call.
        featureTable_addListIds(gSettings.featureTableRoot);
        gSettings.dialog.draft.iActiveFeatureID = f->id;
        return f;
    }
};

TEST_F(ElementWritten, WithoutInstantInvalidationOnlyTheTraceIsWritten)
{
    // The trace needs both the directory and the debug level, and TearDown takes both back.
    mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", testSupport::wide(temp.str()).c_str(), CFGLEVEL_User);
    gSettings.config.iLogFileDebugLevel = 2;
    watermarks(1);
    watermarkActive_setAnswers(true, 0);
    EXPECT_EQ(elementWritten_process(ELMWRITE_Replace, model, 1, line, line, &out), ELMWRITE_Unchanged);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(watermarkActive_rejections().empty());
    std::string trace = testSupport::readFile(temp / "mainHooks_elmDSPWritten.log");
    // The values come from element 1 of the drawing: a line is type 3, and it lies on level 65.
    EXPECT_NE(trace.find("Element replaced in model: 'plan.dgn.txt, Plan' at filepos: 1. Element is type: 3 on level: "
                         "65\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("Instant invalidation is Off. 1 watermarks are active. Watermark blocking is Off.\n"),
              std::string::npos);
    EXPECT_NE(trace.find("Hook processing complete.\n"), std::string::npos);
}

TEST_F(ElementWritten, ACertifiedChangeAsksOnceForEveryWatermark)
{
    gSettings.config.bWatermarksInstantInvalidate = 1;
    watermarkActive_setAnswers(true, 0);
    watermarks(2);
    // The answer has to be queued before the call, because the hook puts its question while it
    // runs.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(elementWritten_process(ELMWRITE_Replace, model, 1, line, line, &out), ELMWRITE_Unchanged);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -13);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: This operation will invalidate the watermarks currently in this design file.\n\nDo you "
              u"wish to continue with this modification?");
    // Both watermarks are rejected on the strength of one answer, in the order of the list.
    EXPECT_EQ(watermarkActive_rejections(), (std::vector<std::pair<UInt32, int>>{{50, 2}, {51, 2}}));
    for (const WATERMARK_ACTIVE& w : watermark_activeList())
        EXPECT_EQ(w.filePos, 0u);
    // An accepted change queues the new search for watermarks and no undo.
    EXPECT_EQ(queued(), (std::vector<UInt64>{ELEMENTWRITTEN_CMD_FIND_WATERMARKS}));

    // Cancel keeps the watermarks and takes the change back.
    watermarkActive_reset();
    // The reset above dropped the state of the first round, so the answers and the watermarks are
    // given again.
    watermarkActive_setAnswers(true, 0);
    watermarks(2);
    dgnhost_clearMessageBoxes();
    dgnhost_clearCommandQueue();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(elementWritten_process(ELMWRITE_Replace, model, 1, line, line, &out), ELMWRITE_Cancelled);
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_TRUE(watermarkActive_rejections().empty());
    // The undo must stand ahead of the search, so that the watermarks are looked up in the drawing
    // as it is after the change was taken back.
    EXPECT_EQ(queued(), (std::vector<UInt64>{HOSTCMD_Undo, ELEMENTWRITTEN_CMD_FIND_WATERMARKS}));
}

// The same descriptor is passed as old and new element. For the line in the test above that still
// raises the question; for a dimension it does not, though the search for watermarks is queued all
// the same.
TEST_F(ElementWritten, AnIdenticalDimensionAsksNothing)
{
    gSettings.config.bWatermarksInstantInvalidate = 1;
    watermarkActive_setAnswers(true, 0);
    watermarks(1);
    EXPECT_EQ(elementWritten_process(ELMWRITE_Replace, model, 2, dimension, dimension, &out), ELMWRITE_Unchanged);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_TRUE(watermarkActive_rejections().empty());
    EXPECT_EQ(queued(), (std::vector<UInt64>{ELEMENTWRITTEN_CMD_FIND_WATERMARKS}));
}

TEST_F(ElementWritten, ADraftedElementUnlikeTheFeatureCancelsTheDrafting)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = activate("Kerb", FEATURE_TYPE_LINEAR);
    // The mask is indexed by element type: 3 is a line here, and 2 is a cell in the test below.
    kerb->settings.elmTypeMask[3] = 1;
    kerb->settings.colourToggle = 1;
    kerb->settings.symbology.colour = 5;
    // The active colour agrees with the feature's 5, so the mismatch lies in the element alone,
    // which was drawn with colour 3.
    ActiveParams::SetValue(UInt32(5), 1);
    gSettings.bDraftCheckNext = 1;
    EXPECT_EQ(elementWritten_process(ELMWRITE_Append, model, 1, line, nullptr, &out), ELMWRITE_Unchanged);
    EXPECT_EQ(gSettings.dialog.draft.iActiveFeatureID, 0);
    EXPECT_EQ(gSettings.bDraftCheckNext, 0);
    ASSERT_GE(dgnhost_messageCenterCount(), 1);
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    EXPECT_EQ(entry->brief, u"Drafting of feature 'Kerb' cancelled");
    // rfind with position 0 returns 0 only if the detail begins with this text. The list of
    // differences that follows is left unchecked.
    EXPECT_EQ(entry->detail.rfind(u"Drafting of feature 'Kerb' cancelled due to differences between the added "
                                  u"element symbology and the required symbology of this feature. The differences "
                                  u"are:\n",
                                  0),
              0u)
        << utf8(entry->detail);
}

TEST_F(ElementWritten, ADraftedCellComesBackOnTheFeaturesLevel)
{
    TLLIB_SYMBOLOGYFEATURE* door = activate("Door", FEATURE_TYPE_CELL);
    door->settings.elmTypeMask[2] = 1;
    door->settings.levelToggle = 1;
    std::strcpy(door->settings.symbology.levelName, "Kerbs");
    // The feature and the active settings both ask for Kerbs, level 66, while the cell's component
    // was read on level 64.
    ASSERT_EQ(mdlLevel_setActiveByName(model, u"Kerbs"), SUCCESS);
    EXPECT_EQ(elementWritten_process(ELMWRITE_Append, model, 3, cell, nullptr, &out), ELMWRITE_UseOutput);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out->h.firstComponent, nullptr);
    EXPECT_EQ(out->h.firstComponent->el.ehdr.level, 66u);
    EXPECT_EQ(gSettings.dialog.draft.iActiveFeatureID, door->id);
    // The element handed in is the host's and stays as it was.
    EXPECT_EQ(cell->h.firstComponent->el.ehdr.level, 64u);
}

}  // namespace

namespace {

// A text placed while a typed-cell feature of the customer scheme is active
// is its label: it is not compared and keeps the feature and its wait
// action; any other element unlike the active settings ends the wait.
TEST_F(ElementWritten, ATypedCellFeaturesLabelTextIsNeitherComparedNorEndsTheWait)
{
    // This drawing takes the place of the fixture's as the active one, so the model is fetched
    // again. Both of its elements have colour 3 and differ in type, which leaves the type to
    // decide the outcome.
    std::ofstream(temp / "labels.dgn.txt")
        << "dgnhost design file 1\n"
           "model 0 \"Plan\" type=design 3d=0\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\n"
           "font 1 \"Plain\" type=\"1\"\n"
           "el 1 id=101 type=text lv=65 co=3 font=1 origin=0,0,0 lm=1000 hm=1000 text=\"L12\"\n"
           "el 2 id=102 type=line lv=65 co=3 start=0,0,0 end=1000,0,0\n"
           "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "labels.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    model = tlDgnFile_getActiveModel();
    MSElementDescr* text = nullptr;
    MSElementDescr* other = nullptr;
    ASSERT_NE(mdlElmdscr_read(&text, 1, model, 0, nullptr), 0u);
    ASSERT_NE(mdlElmdscr_read(&other, 2, model, 0, nullptr), 0u);
    // Type 17 is text. With it in the list, the label is not passed over merely for being a type
    // that is not checked.
    gSettings.locateElementTypes[1] = 17;
    mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", testSupport::wide(temp.str()).c_str(), CFGLEVEL_User);
    gSettings.config.iLogFileDebugLevel = 2;

    struct Case
    {
        const char* what;
        MSElementDescr* element;
        bool stays;
        const char* traced;
    } cases[] = {
        {"the label", text, true, "KTS Type text is ignored even though active settings are incorrect\n"},
        {"a line", other, false, "Disabling wait command, active settings are no longer active\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh feature for each case, because the line case ends with no feature active.
        TLLIB_SYMBOLOGYFEATURE* sign = activate("Sign", FEATURE_TYPE_CELL);
        sign->settings.cellUsage = 5;
        sign->settings.postPlaceToggle = 1;
        sign->settings.colourToggle = 1;
        sign->settings.symbology.colour = 9;  // unlike the active colour
        gSettings.bDraftCheckNext = 1;
        gSettings.bDraftWait = 1;
        dgnhost_resetOutput();
        EXPECT_EQ(elementWritten_process(ELMWRITE_Append, model, 1, c.element, nullptr, &out), ELMWRITE_Unchanged);
        EXPECT_EQ(gSettings.dialog.draft.iActiveFeatureID != 0, c.stays);
        std::string log = testSupport::readFile(temp / "mainHooks_elmDSPWritten.log");
        // Both cases write to the same log, so the part from the last opening line on belongs to
        // this call. If that line were missing, substr would throw and fail the test.
        std::string trace = log.substr(log.rfind("Open mainHooks_elmDSPWritten"));
        EXPECT_NE(trace.find(c.traced), std::string::npos) << trace;
        // The label is not compared, so it cannot disable the feature.
        EXPECT_EQ(trace.find("Disabling active feature") == std::string::npos, c.stays) << trace;
        featureTable_destroyList(&gSettings.featureTableRoot);
    }
    // These two are locals that TearDown does not know of.
    mdlElmdscr_freeAll(&text);
    mdlElmdscr_freeAll(&other);
}

TEST_F(ElementWritten, AnyWrittenElementClosesTheModificationDateChart)
{
    RscFileHandle rsc = nullptr;
    // The chart's dialog is defined in this resource file, which therefore stays open until the
    // dialogs are reset.
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
              SUCCESS);
    MSDialog* chart = mdlDialog_open(nullptr, HISTO_DIALOG_ID);
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->commandQueueClosed);
    EXPECT_EQ(elementWritten_process(ELMWRITE_Replace, model, 1, line, line, &out), ELMWRITE_Unchanged);
    // The chart is closed (and gone: the pointer is not read again).
    EXPECT_EQ(mdlDialog_find(HISTO_DIALOG_ID, nullptr), nullptr);
    dgnhost_resetDialogs();
    mdlResource_closeFile(rsc);
}

TEST_F(ElementWritten, TheTracesNameTheUserAndTheirCells)
{
    mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", testSupport::wide(temp.str()).c_str(), CFGLEVEL_User);
    gSettings.config.iLogFileDebugLevel = 2;
    gSettings.config.bWatermarksInstantInvalidate = 1;
    gSettings.biDisciplineLogin = 1;
    std::strcpy(gSettings.userProfile.login, "ann");
    std::strcpy(gSettings.userProfile.certifyMarkerCell, "CMARK");
    std::strcpy(gSettings.userProfile.certifyWatermarkCell, "CWMARK");
    watermarkActive_setAnswers(true, 0);
    watermark_activeList().push_back({3, {}, 0, false});  // the DOOR cell stands in for the watermark
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(elementWritten_process(ELMWRITE_Replace, model, 1, line, line, &out), ELMWRITE_Unchanged);
    // TearDown does not reset this switch, so it is put back here, before the checks.
    gSettings.biDisciplineLogin = 0;
    std::string trace = testSupport::readFile(temp / "mainHooks_elmDSPWritten.log");
    // DOOR is read from the cell at file position 3, while the two marker names and the login come
    // from the user profile set above. Inside the loop, line is the expected text and hides the
    // fixture's descriptor.
    for (const char* line : {"0) Certification watermark cell 'DOOR' found. User Marker cell: 'CMARK', User Watermark "
                             "cell: 'CWMARK'.\n",
                             "0) File modification / watermark invalidation was approved by user 'ann'.\n",
                             "0) Rejecting watermark at filepos: 3 by user 'ann'.\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << trace;
}

}  // namespace
