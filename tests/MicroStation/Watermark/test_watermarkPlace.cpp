// Placing watermark cells from a cell library and writing a record's
// linkages onto a cell: the stored order, the lock, the cell hash.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlFileDialog.h"
#include "msModel.h"
#include "tlDgnFile.h"
#include "watermark.h"
#include "watermarkFixture.h"
#include "tlCell.h"
#include "watermarkRead.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

struct PlaceWatermark : ::testing::Test
{
    testSupport::TempDir temp{"watermarkPlace"};
    DgnModelRef* model = nullptr;

    void SetUp() override
    {
        std::ofstream(temp / "certify.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                                   "model 0 \"Default\" type=design 3d=1\n"
                                                   "model 1 \"CERTMARK\" type=cell 3d=1\n"
                                                   "level 64 \"Default\" code=0\n"
                                                   "el type=line lv=64 start=0,0,0 end=1000,0,0\n"
                                                   "model 2 \"CERTWM\" type=cell 3d=1\n"
                                                   "level 64 \"Default\" code=0\n"
                                                   "el type=shape lv=64 pts=0,0,0;10,0,0;10,5,0;0,5,0;0,0,0\n"
                                                   "end\n";
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "certify.cel.txt").u16string().c_str(),
                                            (temp / "certify.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        std::ofstream(temp / "main.dgn.txt") << designWithCells({{}}, "PLAIN");
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }

    // The sub-types of the cell's linkages in stored order.
    std::vector<int> subTypes(UInt32 filePos)
    {
        MSElement element{};
        EXPECT_EQ(mdlElement_read(&element, model, filePos), SUCCESS);
        std::vector<int> out;
        const byte* bytes = reinterpret_cast<const byte*>(&element);
        for (UInt32 at = element.ehdr.attrOffset * 2; at + 8 <= element.ehdr.elementSize * 2;) {
            const LinkageHeader* h = reinterpret_cast<const LinkageHeader*>(bytes + at);
            int words = mdlLinkage_getWords(h);
            if (words <= 0)
                break;
            out.push_back(h->primaryID == WATERMARK_LINKAGE_ID ? bytes[at + 4] | (bytes[at + 5] << 8) : -1);
            at += 2 * words;
        }
        return out;
    }
    bool locked(UInt32 filePos)
    {
        MSElement element{};
        mdlElement_read(&element, model, filePos);
        bool isLocked = false;
        mdlElement_getProperties(&element, nullptr, nullptr, nullptr, &isLocked, nullptr, nullptr);
        return isLocked;
    }
};

}  // namespace

TEST_F(PlaceWatermark, LinkagesOnACellInOrderLockedAndHashed)
{
    WatermarkInfo info = sampleRecord();
    UInt32 position = 1;
    ASSERT_EQ(watermark_writeLinkages(&position, &info), TLLIB_SUCCESS);
    EXPECT_EQ(subTypes(position), (std::vector<int>{13, 14, 15, 20, 21, 22, 23, 24, 19}));
    EXPECT_TRUE(locked(position));
    EXPECT_FALSE(certify_isInProgress());

    WatermarkInfo read{};
    int hashResult = -1;
    ASSERT_EQ(watermarkUserData_readLinkages(position, &read, nullptr, nullptr, model, &hashResult), TLLIB_SUCCESS);
    EXPECT_EQ(hashResult, 0);
    EXPECT_TRUE(read.hashPresent);
    EXPECT_FALSE(read.tampered);
    watermarkUserData_free(&read);

    // Writing again replaces the linkages rather than adding to them.
    info.validity = WATERMARK_INVALID_CHANGED;
    ASSERT_EQ(watermark_writeLinkages(&position, &info), TLLIB_SUCCESS);
    EXPECT_EQ(subTypes(position).size(), 9u);
    watermarkUserData_free(&info);
}

TEST_F(PlaceWatermark, FromTheLibraryGiven)
{
    WatermarkInfo info = sampleRecord();
    const DPoint3d origin{5000, 2000, 0}, scale{1, 1, 1};
    TChar path[MAXFILELENGTH] = {};
    UInt32 position = 0;
    const std::u16string library = (temp / "certify.cel").u16string();
    ASSERT_EQ(watermark_placeWaterMark(path, library.c_str(), u"CERTWM", u"CERTMARK", &origin, &scale, &info, false,
                                       nullptr, &position),
              TLLIB_SUCCESS);
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, position, model, 0, nullptr), 0u);
    TChar name[512] = {};
    tlCell_extractName(name, &cell->el);
    EXPECT_EQ(std::u16string(name), u"CERTWM");
    mdlElmdscr_freeAll(&cell);
    EXPECT_TRUE(locked(position));
    EXPECT_TRUE(watermarkRead_isMarkerOrWatermark(position, model));

    // A transient record places the marker cell carrying all linkages.
    WatermarkBuildSwitches switches{};
    switches.transient = true;
    waterMarkInfo_build2(&info, &switches);
    ASSERT_EQ(watermark_placeWaterMark(path, library.c_str(), u"CERTWM", u"CERTMARK", &origin, &scale, &info, false,
                                       nullptr, &position),
              TLLIB_SUCCESS);
    ASSERT_NE(mdlElmdscr_read(&cell, position, model, 0, nullptr), 0u);
    tlCell_extractName(name, &cell->el);
    EXPECT_EQ(std::u16string(name), u"CERTMARK");
    mdlElmdscr_freeAll(&cell);
    EXPECT_EQ(subTypes(position), (std::vector<int>{13, 14, 15, 20, 21, 22, 23, 24, 19}));

    EXPECT_EQ(watermark_placeWaterMark(path, library.c_str(), u"NOSUCH", u"NOSUCH", &origin, &scale, &info, false,
                                       nullptr, &position),
              0x8000);
    EXPECT_EQ(watermark_placeWaterMark(path, library.c_str(), u"CERTWM", u"CERTMARK", nullptr, &scale, &info, false,
                                       nullptr, &position),
              0x8000);
    watermarkUserData_free(&info);
}
