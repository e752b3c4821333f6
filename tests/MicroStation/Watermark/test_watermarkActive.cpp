// Whether a change touches what an active watermark certifies: the user's
// marker and watermark cells (any case) are no part of it.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>

#include "mdlElement.h"
#include "msDialog.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"
#include "watermarkActive.h"
#include "watermarkFixture.h"
#include "watermarkRead.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// One watermark cell sits at position 1 and three plain cells follow it. Each is read back from
// the file and judged twice, once with the user's two cell names and once with null for both, so
// that exclusion by name and exclusion by linkage show up separately.
TEST(WatermarkActive, TheUsersMarkerAndWatermarkCellsAreNotCertifiable)
{
    testSupport::TempDir temp{"watermarkActive"};
    WatermarkInfo info = sampleRecord();
    std::vector<Bytes> linkages = linkagesOf(info);
    // The linkages must be built before this call, because it releases the record's user data.
    watermarkUserData_free(&info);
    std::string text = designWithCells({linkages});
    // Three plain cells after the watermark (positions 3, 5, 7).
    std::string cells;
    // Each cell takes two positions, its own and that of its line component, hence the step of 2.
    int position = 3;
    for (const char* name : {"cmark", "CWMARK", "DOOR"}) {
        cells += "el " + std::to_string(position) + " type=cell name=\"" + name + "\" lv=64\n  el " +
                 std::to_string(position + 1) + " type=line lv=64 start=0,0,0 end=1000,0,0\n";
        position += 2;
    }
    // Elements have to stand before the closing "end" line, so the new cells go in front of its
    // last occurrence.
    text.insert(text.rfind("end\n"), cells);
    std::ofstream(temp / "plan.dgn.txt") << text;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    DgnModelRef* model = tlDgnFile_getActiveModel();
    ASSERT_EQ(watermarkRead_findValidWatermarks(model, true), TLLIB_SUCCESS);
    watermarkActive_refresh();
    ASSERT_EQ(watermark_activeList().size(), 1u);
    const WATERMARK_ACTIVE& active = watermark_activeList()[0];

    struct Case
    {
        UInt32 filePos;
        bool withNames, certifiable;
    };
    // "cmark" at 3 must match u"CMARK" although the case differs. With null names nothing is
    // excluded by name, so 3 and 5 become certifiable, while DOOR at 7 is certifiable both ways.
    const Case cases[] = {
        {3, true, false}, {5, true, false}, {7, true, true},   {3, false, true},
        {5, false, true}, {7, false, true}, {1, false, false},  // the watermark itself, by its linkages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell at " << c.filePos << (c.withNames ? " with" : " without")
                                        << " the user's cells");
        MSElement element;
        ASSERT_EQ(mdlElement_read(&element, model, c.filePos), SUCCESS);
        EXPECT_EQ(watermarkRead_elmIsCertifiable(&element, active, model, c.withNames ? u"CMARK" : nullptr,
                                                 c.withNames ? u"CWMARK" : nullptr),
                  c.certifiable);
    }
    // The loop's active entry refers into this list, so the list is emptied only after the last
    // check.
    watermark_activeList().clear();
    dgnhost_resetActiveModel();
}

}  // namespace
