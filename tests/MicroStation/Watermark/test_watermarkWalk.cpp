// The marker search's walk: a reference's clip boundary hides the cells
// outside it when the report clips references, and an abortable search
// stops at the user's abort and tells the report run.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>

#include "mainSettings.h"
#include "marker.h"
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

// Common start of the design files written here; the bodies put their elements on its level 64,
// and "end" has to be added after them.
constexpr const char* HEADER = "dgnhost design file 1\n"
                               "model 0 \"Plan\" type=design 3d=1\n"
                               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                               "origin=0,0,0\n"
                               "level 64 \"Default\" code=0\n";

// The fixture composes small designs from cells with or without linkages and runs the marker
// searches over them. An abort lives in two places, the host's pending request and biAbortReport
// in the settings; both are cleared before and after each test, since a leftover would stop or
// mark the next search.
struct WatermarkWalk : ::testing::Test
{
    testSupport::TempDir temp{"watermarkWalk"};
    DgnModelRef* model = nullptr;
    uint8_t savedGraphics = gSettings.bGraphicsMode;
    int savedClip = gSettings.dialog.report.iClipReference;
    int savedWildcards = gSettings.WildcardMode;

    void SetUp() override
    {
        // Without pattern matching, the search for "CERTM*" below could not be relied on to find
        // the cell CERTMARK.
        gSettings.WildcardMode = TLSTRING_WILDCARD_LEVEL_FILENAME;  // marker names by pattern
        gSettings.dialog.report.biAbortReport = 0;
        dgnhost_resetAbort();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        gSettings.bGraphicsMode = savedGraphics;
        gSettings.dialog.report.iClipReference = savedClip;
        gSettings.WildcardMode = savedWildcards;
        gSettings.dialog.report.biAbortReport = 0;
        dgnhost_resetAbort();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_resetActiveModel();
    }
    static std::vector<Bytes> watermark()
    {
        WatermarkInfo info = sampleRecord();
        // The blocks are byte copies, so the record can be freed before they are returned.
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
        EXPECT_EQ(marker_buildUserLinkage(&block, &length, &info), TLLIB_SUCCESS);
        return {take(block, length)};
    }
    // A cell at the position whose one line runs from x to x + 1000.
    static std::string cell(int position, const char* name, const std::vector<Bytes>& linkages, int x)
    {
        // The cell takes two positions, its own and the next for its line. A second cell therefore
        // starts at position + 2, which is why the tests use 1 and 3.
        std::string text = "el " + std::to_string(position) + " type=cell name=\"" + name + "\" lv=64";
        for (const Bytes& b : linkages)
            text += lk(b);
        return text + "\n  el " + std::to_string(position + 1) + " type=line lv=64 start=" + std::to_string(x) +
               ",0,0 end=" + std::to_string(x + 1000) + ",0,0\n";
    }
    void open(const std::string& name, const std::string& body)
    {
        std::ofstream(temp / name) << HEADER << body << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / name).u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // The tests open several designs in turn, so the model has to be fetched anew each time.
        model = tlDgnFile_getActiveModel();
    }
};

TEST_F(WatermarkWalk, AReferencesClipHidesTheWatermarksOutsideItWhenReferencesAreClipped)
{
    // The reference: a watermark far out (position 1), one near the origin
    // (position 3). The master has no cell of its own.
    std::ofstream(temp / "survey.dgn.txt")
        << HEADER << cell(1, "WMARK", watermark(), 50000) << cell(3, "WMARK", watermark(), 0) << "end\n";
    struct Case
    {
        const char* what;
        const char* clipPoints;  // the reference's clip, none when empty
        int clipReference;
        UInt32 found;  // 0: none
    };
    // The cells' lines cover x 50000 to 51000 (position 1) and 0 to 1000 (position 3). A clip from
    // -100 to 2000 takes in the second alone, one from 10000 to 20000 neither. With clipping off
    // or no clip points, the first in file order wins.
    const Case cases[] = {
        {"clipped: only the one inside the clip", "-100,-100;2000,-100;2000,2000;-100,2000", 1, 3},
        {"clipping off: the first one", "-100,-100;2000,-100;2000,2000;-100,2000", 0, 1},
        {"clipped, the clip around neither", "10000,10000;20000,10000;20000,20000;10000,20000", 1, 0},
        {"a reference without clip points", "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string ref = "ref number=1 file=\"survey.dgn.txt\" model=\"Plan\" logical=\"S\" depth=1";
        if (c.clipPoints[0])
            ref += std::string(" t90=\"") + c.clipPoints + "\"";
        // The clip belongs to the reference's line in the master, so each case rewrites the master
        // while survey.dgn.txt stays the same.
        open("plan.dgn.txt", ref + "\n");
        gSettings.dialog.report.iClipReference = c.clipReference;
        UInt32 filePos = 0, next = 0;
        DgnModelRef* found = nullptr;
        int status = marker_findAnyWatermarkExt(0, model, true, &filePos, &found, &next);
        if (!c.found) {
            // Nothing found is reported as an error, and the case ends here because there is no
            // model to check.
            EXPECT_EQ(status, TLLIB_ERROR);
            continue;
        }
        ASSERT_EQ(status, TLLIB_SUCCESS);
        EXPECT_EQ(filePos, c.found);
        ASSERT_NE(found, nullptr);
        // A position alone is ambiguous, since each file counts its own; the model returned with
        // it tells which file is meant.
        EXPECT_NE(found, model);  // the reference's cell
    }
}

TEST_F(WatermarkWalk, AnAbortStopsTheMarkerSearchAndTellsTheReportRun)
{
    struct Case
    {
        const char* what;
        bool graphics;
        int answer;  // to "Abort Marker cell verification ?" (graphics only)
        bool aborted;
    };
    const Case cases[] = {
        {"without graphics the request is taken", false, 0, true},
        {"the user confirms", true, ACTIONBUTTON_YES, true},
        {"the user goes on", true, ACTIONBUTTON_NO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The plain cell comes first, so a search that goes on has to pass it and reaches the
        // marker at position 3.
        open("plan.dgn.txt", cell(1, "PLAIN", {}, 0) + cell(3, "CERTMARK", marker(), 0));
        gSettings.bGraphicsMode = c.graphics ? 1 : 0;
        gSettings.dialog.report.biAbortReport = 0;
        dgnhost_clearMessageBoxes();
        // The request is pending before the search begins, so an accepted abort leaves the marker
        // unfound and its position 0.
        dgnhost_requestAbort();
        // Queued just for the cases that ask; without graphics no box takes the answer, and it
        // would wait for a later question.
        if (c.graphics)
            dgnhost_queueMessageBoxAnswer(c.answer);
        UInt32 markerPos = 0;
        DgnModelRef* markerModel = nullptr;
        bool found = marker_checkForMarkerCell(u"CERTM*", nullptr, &markerPos, &markerModel, nullptr, nullptr, false);
        EXPECT_EQ(gSettings.dialog.report.biAbortReport, c.aborted ? 1 : 0);
        EXPECT_EQ(found, !c.aborted);
        EXPECT_EQ(markerPos, c.aborted ? 0u : 3u);
        // One box at most: after the user's "no", the walk goes on without asking again.
        EXPECT_EQ(dgnhost_messageBoxCount(), c.graphics ? 1 : 0);
        if (c.graphics) {
            EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Abort Marker cell verification ?");
        }
        // Ends the request here, so that each case starts from its own.
        dgnhost_resetAbort();
    }
}

TEST_F(WatermarkWalk, ASearchThatCannotBeAbortedIgnoresTheRequest)
{
    open("plan.dgn.txt", cell(1, "PLAIN", {}, 0) + cell(3, "WMARK", watermark(), 0));
    // In the test above, a request without graphics ended the search with no question. The same
    // setting here shows that this search does not heed it: it gets to position 3 and leaves the
    // report's abort flag at 0.
    gSettings.bGraphicsMode = 0;
    dgnhost_requestAbort();
    UInt32 filePos = 0, next = 0;
    ASSERT_EQ(marker_findAnyWatermark(0, model, &filePos, &next), TLLIB_SUCCESS);
    EXPECT_EQ(filePos, 3u);
    EXPECT_EQ(gSettings.dialog.report.biAbortReport, 0);
}

}  // namespace
