// The fixture of the conform tests: a stand-in design file written as text,
// a small loaded feature table of linear, shape, text and cell features, the
// plug-in's resource file with the conform dialog's hooks, and the settings
// of a run (every scan type on, graphics mode off so that the abort
// question answers at once).
#pragma once
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include "conform.h"
#include "conformDialog.h"
#include "elementRef.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElement.h"
#include "mdlFence.h"
#include "mdlFenceDriver.h"
#include "mdlLocate.h"
#include "mdlLocateDriver.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlSystemCfg.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msResource.h"
#include "msTcb.h"
#include "msTcbDriver.h"
#include "tlDgnFile.h"
#include "tlTChar.h"

namespace conformTest {

using testSupport::utf8;

// The supported-type list the start-up defaults give.
constexpr int32_t DEFAULT_LOCATE_TYPES[] = {2,  35, 17, 7,  3,  4,  14, 12, 27, 16,  11,
                                            15, 6,  33, 37, 34, 23, 18, 19, 24, 105, 0};

// A feature's settings: its type, and the level and colour it checks.
inline TLLIB_SYMBOLOGYDIALOG body(const char* name, int type, const char* level, int colour = -1)
{
    // Zeroing the whole record leaves every toggle off, so a feature checks nothing beyond what is
    // set below. It also supplies the terminator for the strncpy calls, which copy at most one
    // byte less than the buffer.
    TLLIB_SYMBOLOGYDIALOG b;
    std::memset(&b, 0, sizeof(b));
    std::strncpy(b.name, name, sizeof(b.name) - 1);
    featureDefaults_setElmTypeMask(&b, type, false);
    if (level) {
        b.levelToggle = 1;
        std::strncpy(b.symbology.levelName, level, sizeof(b.symbology.levelName) - 1);
    }
    // Colour 0 is a real colour and switches the check on; the default of -1 leaves the colour
    // unchecked.
    if (colour >= 0) {
        b.colourToggle = 1;
        b.symbology.colour = static_cast<uint32_t>(colour);
    }
    return b;
}

// The ids are assigned again after each insertion, so a record is ready for lookups by id as soon
// as this returns. The settings are passed by address, and the returned record belongs to the
// list, not to the caller.
inline TLLIB_SYMBOLOGYFEATURE* addFeature(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* under,
                                          const TLLIB_SYMBOLOGYDIALOG& b, uint32_t flags = 0)
{
    TLLIB_SYMBOLOGYFEATURE* record = feature_addNewUnderFeature(list, &b, under, flags);
    featureTable_addListIds(list);
    return record;
}

// A group is an ordinary record whose flag makes it a group. The linear type and the missing level
// are only filler for the settings.
inline TLLIB_SYMBOLOGYFEATURE* addGroup(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* under, const char* name)
{
    return addFeature(list, under, body(name, FEATURE_TYPE_LINEAR, nullptr), FEATURE_FLAG_GROUP);
}

// Much of the state here is global: gSettings, the host's dialogs, message boxes, timers, fence
// and active model. Both SetUp and TearDown therefore reset it, so that a test does not depend on
// the one before. A derived fixture has to call this SetUp before its own settings, because it
// zeroes gSettings.
struct ConformFixture : ::testing::Test
{
    testSupport::TempDir temp{"conform"};
    TLLIB_SYMBOLOGYFEATURE* table = nullptr;
    DgnModelRef* model = nullptr;
    // Static because the resource file is opened once for the suite and shared by its tests.
    static inline RscFileHandle rsc = nullptr;

    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        conformHooks_publish();
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override
    {
        // The list goes before the memset, which would otherwise overwrite the only root pointer
        // and leak the table.
        featureTable_destroyList(&gSettings.featureTableRoot);
        std::memset(&gSettings, 0, sizeof(gSettings));
        feature_promptMultiDeleteFlag(0, true);
        // The copied array includes its closing 0, which ends the list of types.
        std::memcpy(gSettings.locateElementTypes, DEFAULT_LOCATE_TYPES, sizeof(DEFAULT_LOCATE_TYPES));
        CONFORM_SCAN_TYPES& scan = gSettings.dialog.conform.scanType;
        scan.iLinear = scan.iShape = scan.iText = scan.iCells = scan.iDim = scan.iTags = scan.iHatch = scan.iLeader =
            scan.iSolid = 1;
        gSettings.dialog.conform.iDefaultLevelMode = 1;
        gSettings.UseScale = 1;
        // After the memset the scale would be 0; with 1.0, sizes in a feature and in an element
        // compare without a factor.
        gSettings.ActiveScale = 1.0;
        gSettings.ignoreListGroupId = -1;
        gSettings.config.bCheckCells = gSettings.config.bCheckText = gSettings.config.bCheckTags = 1;
        gSettings.config.bCheck3dObjects = 1;
        // Log files go to the test's temporary directory, which is removed from the configuration
        // again in TearDown.
        mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", temp.u16().c_str(), CFGLEVEL_User);
        table = featureTable_createList(u"Roads");
        // The table and the root are the same list. The root is what gets destroyed, so a test
        // must not free the table itself.
        gSettings.featureTableRoot = table;
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        dgnhost_resetLocate();
        dgnhost_resetTimers();
        dgnhost_resetAbort();
        dgnhost_resetTcb();
        dgnhost_resetFence();
        mdlSelect_freeAll();
    }
    void TearDown() override
    {
        // Dialogs are reset first, while the candidates and the feature table they may show still
        // exist. Then the candidates go, then the table, and last the memset clears the pointers.
        dgnhost_resetDialogs();
        flatListCleanup();
        featureTable_destroyList(&gSettings.featureTableRoot);
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_resetTimers();
        dgnhost_resetLocate();
        dgnhost_resetAbort();
        dgnhost_resetFence();
        mdlSelect_freeAll();
        dgnhost_resetActiveModel();
        mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
    }
    void flatListCleanup();

    // Opens a design file of one 2-D model "Plan" with the levels Default
    // (64), Roads (65) and Walls (66) and the given element lines.
    void open(const std::string& elements)
    {
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the file is complete before the host opens it. The caller's element lines must each end
        // in a newline, as "end" follows them directly.
        std::ofstream(temp / "plan.dgn.txt") << "dgnhost design file 1\n"
                                                "model 0 \"Plan\" type=design 3d=0\n"
                                                "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                                "precision=103 origin=0,0,0\n"
                                                "level 64 \"Default\" code=0\n"
                                                "level 65 \"Roads\" code=1\n"
                                                "level 66 \"Walls\" code=2\n"
                                             << elements << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // Set only when the file opened, since the assertion above returns from this helper on
        // failure.
        model = tlDgnFile_getActiveModel();
    }
    MSDialog* openDialog()
    {
        MSDialog* dialog = mdlDialog_open(nullptr, CONFORMDIALOG_ID);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Selects the candidate row with that text in the conform dialog.
    void choose(const std::u16string& text)
    {
        MSDialog* d = nullptr;
        RawItemHdr* listItem = nullptr;
        ListModel* listModel = nullptr;
        ASSERT_EQ(conformDialog_getMatchesPtrs(&d, &listItem, &listModel), 0);
        // The text is compared with the first column and must match exactly, including case. The
        // first matching row wins.
        for (int row = 0; row < mdlListModel_getRowCount(listModel); ++row) {
            const WChar* value = nullptr;
            mdlListCell_getStringValue(mdlListModel_getCellAtIndexes(listModel, row, 0), &value);
            if (value && text == value) {
                // Drops an earlier choice so that the new row is the sole selection.
                listItem->selectedRows.clear();
                mdlDialog_listBoxSelectCells(listItem, row, row, 0, 0, true, false);
                return;
            }
        }
        // A fatal failure returns from this helper alone; the calling test carries on with
        // whatever was selected before.
        FAIL() << "no row " << utf8(text.c_str());
    }
    static std::string info(MSDialog* dialog)
    {
        return utf8(dgnhost_itemShownText(dialog, DITEM_MLText, CONFORMDIALOG_INFO_TEXT).c_str());
    }
    // A linear feature on Roads in colour 3, one on Walls in colour 1.
    void roadAndWall()
    {
        addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads", 3));
        addFeature(table, table, body("Wall", FEATURE_TYPE_LINEAR, "Walls", 1));
    }
    // One step of the run from the remembered position, with presentation.
    void next() { conform_findNextError(gSettings.featureTableRoot, model, &gSettings.resumeFilePos, u"", true); }
};

inline void ConformFixture::flatListCleanup()
{
    // Many tests never build candidates, so the pointer may still be null from the memset in
    // SetUp.
    if (gSettings.matchCandidates)
        tlList_destroy(&gSettings.matchCandidates);
}

}  // namespace conformTest
