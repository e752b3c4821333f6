// The model walk's search modes (markers by pattern, cells by exact name,
// watermarks), its ignored levels, and verifying the shown watermark.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>

#include "certify.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFile.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"
#include "watermarkFixture.h"
#include "watermarkRead.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// Describes one cell for FindWatermarks::open. A cell listed without a level lands on 64, the
// design's "Default" level; 65 is "Scratch", used to test ignored levels.
struct Cell
{
    std::string name;
    std::vector<Bytes> linkages;
    int level = 64;
};

// The search depends on global settings, so the fixture keeps copies of them and puts them back in
// TearDown. The copies are taken as the object is constructed, before SetUp changes the wildcard
// mode.
struct FindWatermarks : ::testing::Test
{
    testSupport::TempDir temp{"watermarkFind"};
    DgnModelRef* model = nullptr;
    CONFIG_SETTINGS savedConfig = gSettings.config;
    int savedWildcards = gSettings.WildcardMode;
    uint8_t savedGraphics = gSettings.bGraphicsMode;

    void SetUp() override { gSettings.WildcardMode = TLSTRING_WILDCARD_LEVEL_FILENAME; }
    void TearDown() override
    {
        // Restoring the whole configuration also drops a pointer to a test's local level list if
        // that test ended early.
        gSettings.config = savedConfig;
        gSettings.WildcardMode = savedWildcards;
        gSettings.bGraphicsMode = savedGraphics;
        certify_reset();
        watermarkRead_closeDialog();
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
    }
    // Cells from position 1, each with one line component.
    void open(const std::vector<Cell>& cells)
    {
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Plan\" type=design 3d=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                           "level 64 \"Default\" code=0\nlevel 65 \"Scratch\" code=1\n";
        // A cell and its line take two positions, so the cells of a design stand at 1, 3, 5 and so
        // on. The expected positions in the tests rely on this.
        int position = 1;
        for (const Cell& c : cells) {
            text +=
                "el " + std::to_string(position) + " type=cell name=\"" + c.name + "\" lv=" + std::to_string(c.level);
            // The linkages are added before the line break, which makes them part of the cell's
            // own entry and not of its line component.
            for (const Bytes& b : c.linkages)
                text += lk(b);
            text += "\n  el " + std::to_string(position + 1) + " type=line lv=" + std::to_string(c.level) +
                    " start=0,0,0 end=1000,0,0\n";
            position += 2;
        }
        std::ofstream(temp / "find.dgn.txt") << text << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "find.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // A test may open several designs in turn, so the model is fetched again each time.
        model = tlDgnFile_getActiveModel();
    }
    static std::vector<Bytes> watermark()
    {
        WatermarkInfo info = sampleRecord();
        std::vector<Bytes> out = linkagesOf(info);
        watermarkUserData_free(&info);
        return out;
    }
    static std::vector<Bytes> marker()
    {
        MarkerInfo info{};
        marker_buildInfo(&info, u"CERTWM", u"Ann Surveyor", u"", u"", false, false, false);
        byte* block = nullptr;
        UInt32 length = 0;
        // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_EQ(marker_buildUserLinkage(&block, &length, &info), TLLIB_SUCCESS);
        return {take(block, length)};
    }
};
}  // namespace

TEST_F(FindWatermarks, MarkersByPatternAndCellsByExactName)
{
    struct Case
    {
        const char* what;
        std::vector<Cell> cells;
        bool allowInvalid;
        bool found;
        UInt32 markerPos, watermarkPos;
    };
    // A marker needs both a name that fits the pattern and its linkage, unless invalid markers are
    // allowed; even then a cell with watermark linkages is refused. The watermark cell is found by
    // name alone: "certwm" has no linkage and is found, while "PLAIN" with watermark linkages is
    // not. In the first row the marker is the second cell, hence position 3.
    const Case cases[] = {
        {"a marker with its linkage", {{"PLAIN", {}}, {"CERTMARK", marker()}}, false, true, 3, 0},
        {"a marker name without the linkage", {{"CERTMARK", {}}}, false, false, 0, 0},
        {"a marker name without the linkage, invalid markers allowed", {{"CERTMARK", {}}}, true, true, 1, 0},
        {"a watermark named like the marker is no marker", {{"CERTMARK", watermark()}}, true, false, 0, 0},
        {"the watermark cell's name in another case", {{"certwm", {}}}, false, true, 0, 1},
        {"neither", {{"PLAIN", watermark()}}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.cells);
        gSettings.config.bWatermarksAllowInvalidMarkers = c.allowInvalid;
        // Positions start at 1, so a 0 left here means that nothing was found.
        UInt32 markerPos = 0, watermarkPos = 0;
        DgnModelRef *markerModel = nullptr, *watermarkModel = nullptr;
        EXPECT_EQ(marker_checkForMarkerCell(u"CERTM*", u"CERTWM", &markerPos, &markerModel, &watermarkPos,
                                            &watermarkModel, false),
                  c.found);
        EXPECT_EQ(markerPos, c.markerPos);
        EXPECT_EQ(watermarkPos, c.watermarkPos);
        // The model is filled in only together with a position; without a marker it stays null.
        EXPECT_EQ(markerModel, c.markerPos ? model : nullptr);
    }
}

TEST_F(FindWatermarks, CellsOnIgnoredLevelsAreNotFound)
{
    open({{"WMARK", watermark(), 65}, {"WMARK", watermark()}});
    // The setting holds only a pointer to this array, so the array must live until the pointer is
    // cleared.
    TChar levels[] = u"Scratch";
    gSettings.config.heap.pCheckIgnoredLevels = levels;
    UInt32 found = 0, next = 0;
    // The search starts at 0 and passes over the cell at 1, whose level 65 is named "Scratch", to
    // reach the one at 3.
    ASSERT_EQ(marker_findAnyWatermark(0, model, &found, &next), TLLIB_SUCCESS);
    EXPECT_EQ(found, 3u);
    gSettings.config.heap.pCheckIgnoredLevels = nullptr;
    // With no ignored levels the same search stops at 1, and next gives 3, where the second
    // watermark stands.
    ASSERT_EQ(marker_findAnyWatermark(0, model, &found, &next), TLLIB_SUCCESS);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(next, 3u);
}

// The position and model serve as both input and output: the search starts from 0 and leaves 3,
// the second cell. Starting again from next finds no further watermark, returns an error and
// leaves the dialog on the one already shown.
TEST_F(FindWatermarks, FindAndDisplayShowsTheNextWatermarkAndStartsTheLocate)
{
    open({{"PLAIN", {}}, {"WMARK", watermark()}});
    UInt32 pos = 0, next = 0;
    DgnModelRef* where = model;
    ASSERT_EQ(watermarkRead_findAndDisplay(&pos, &where, false, &next), TLLIB_SUCCESS);
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(where, model);
    EXPECT_EQ(watermarkDialog_record().filePos, 3u);
    EXPECT_EQ(watermarkDialog_record().status, u"OK");
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
    pos = next;
    EXPECT_EQ(watermarkRead_findAndDisplay(&pos, &where, false, &next), TLLIB_ERROR);
    EXPECT_EQ(watermarkDialog_record().filePos, 3u);
}

// The result depends on how many watermarks the design holds. One is certified and a command is
// queued to show it again; two give an error result, a note and no queued command.
TEST_F(FindWatermarks, VerifyingOneWatermarkQueuesFindFirstAndTwoShowTheNote)
{
    open({{"WMARK", watermark()}});
    watermarkRead_showDialog(1, model);
    EXPECT_EQ(watermarkRead_verifyWatermark(), TLLIB_SUCCESS);
    ASSERT_EQ(certify_calls().size(), 1u);
    EXPECT_TRUE(certify_calls()[0].request.masterRow);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x031E0500u);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // The first half left a command in the queue. Without this the later count of 0 could not show
    // that nothing was queued for two watermarks.
    dgnhost_clearCommandQueue();
    gSettings.bGraphicsMode = 1;  // the note is a message box
    open({{"WMARK", watermark()}, {"WMARK", watermark()}});
    watermarkRead_showDialog(1, model);
    EXPECT_EQ(watermarkRead_verifyWatermark(), TLLIB_ERROR);
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"NOTE: There are 2 Watermark cells in this design file. Each watermark has been verified, but they can "
              u"only be reviewed individually.");
}

TEST_F(FindWatermarks, AnAbortEndsTheMarkerSearch)
{
    open({{"PLAIN", {}}, {"CERTMARK", marker()}});
    gSettings.bGraphicsMode = 1;
    // Both the abort and the answer to its question must be in place before the search, which runs
    // to its end within the one call below.
    dgnhost_requestAbort();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    // The same two cells give a marker at position 3 in the table test, so false here comes from
    // the confirmed abort. Null is passed for the watermark name and for the results that are not
    // wanted.
    EXPECT_FALSE(marker_checkForMarkerCell(u"CERTM*", nullptr, nullptr, nullptr, nullptr, nullptr, false));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Abort Marker cell verification ?");
}
