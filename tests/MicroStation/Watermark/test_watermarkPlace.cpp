// Placing watermark cells from a cell library and writing a record's
// linkages onto a cell: the stored order, the lock, the cell hash.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlFileDialog.h"
#include "mdlText.h"
#include "mdlTransient.h"
#include "mdlTransientDriver.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msTcb.h"
#include "tlCell.h"
#include "tlDgnFile.h"
#include "watermark.h"
#include "watermarkFixture.h"
#include "watermarkRead.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// Gives each test a cell library and an open design with one plain cell at position 1, and
// restores the settings that the placing and rejecting code reads.
struct PlaceWatermark : ::testing::Test
{
    testSupport::TempDir temp{"watermarkPlace"};
    DgnModelRef* model = nullptr;
    CONFIG_SETTINGS savedConfig = gSettings.config;
    uint8_t savedGraphics = gSettings.bGraphicsMode;
    int32_t savedNonGraphical = gSettings.iNonGraphical;

    void TearDown() override
    {
        gSettings.config = savedConfig;
        gSettings.bGraphicsMode = savedGraphics;
        gSettings.iNonGraphical = savedNonGraphical;
        dgnhost_clearMessageBoxes();
    }

    void SetUp() override
    {
        // The two library cells differ in name and shape, so a test can tell which was placed:
        // CERTMARK is a line of 1000 units and CERTWM a box of 10 by 5.
        std::ofstream(temp / "certify.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                                   "model 0 \"Default\" type=design 3d=1\n"
                                                   "model 1 \"CERTMARK\" type=cell 3d=1\n"
                                                   "level 64 \"Default\" code=0\n"
                                                   "el type=line lv=64 start=0,0,0 end=1000,0,0\n"
                                                   "model 2 \"CERTWM\" type=cell 3d=1\n"
                                                   "level 64 \"Default\" code=0\n"
                                                   "el type=shape lv=64 pts=0,0,0;10,0,0;10,5,0;0,5,0;0,0,0\n"
                                                   "end\n";
        // The library is described as text and converted to the container format; the tests pass
        // the converted file to the placing calls.
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "certify.cel.txt").u16string().c_str(),
                                            (temp / "certify.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        // The single empty list stands for one cell without linkages, so a watermark found on it
        // later was written by the test.
        std::ofstream(temp / "main.dgn.txt") << designWithCells({{}}, "PLAIN");
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }

    // A design whose level 66 "Cross" is the configured cross level (colour
    // 3, weight 2), outside graphics mode.
    void useCrossLevel()
    {
        std::string text = designWithCells({{}}, "PLAIN");
        text.insert(text.find("level 64"), "level 66 \"Cross\" code=2\n");
        std::ofstream(temp / "main.dgn.txt") << text;
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        model = tlDgnFile_getActiveModel();
        std::strcpy(gSettings.config.watermarkCross.levelName, "Cross");
        gSettings.config.watermarkCross.colour = 3;
        gSettings.config.watermarkCross.weight = 2;
        // Outside graphics mode a cross level that is off brings up no question, so rejecting runs
        // without a queued answer.
        gSettings.bGraphicsMode = 0;
    }

    // The sub-types of the cell's linkages in stored order.
    std::vector<int> subTypes(UInt32 filePos)
    {
        // Walks the linkages after the element's own data. The sub-types are returned as stored,
        // not sorted, so a test can check the order as well as the number.
        MSElement element{};
        EXPECT_EQ(mdlElement_read(&element, model, filePos), SUCCESS);
        std::vector<int> out;
        const byte* bytes = reinterpret_cast<const byte*>(&element);
        // The header counts in 16-bit words, so both offsets are doubled to get bytes. At least 8
        // bytes must remain, which covers the sub-type read at bytes 4 and 5.
        for (UInt32 at = element.ehdr.attrOffset * 2; at + 8 <= element.ehdr.elementSize * 2;) {
            const LinkageHeader* h = reinterpret_cast<const LinkageHeader*>(bytes + at);
            // A length of zero or less would leave the offset where it is or move it back, and the
            // loop might not end.
            int words = mdlLinkage_getWords(h);
            if (words <= 0)
                break;
            // The sub-type is put together low byte first. A linkage with another id is listed as
            // -1, so it shows up in a comparison instead of being passed over.
            out.push_back(h->primaryID == WATERMARK_LINKAGE_ID ? bytes[at + 4] | (bytes[at + 5] << 8) : -1);
            at += 2 * words;
        }
        return out;
    }
    // Reads the element afresh from the model, so the answer reflects what was stored. It stays
    // false if the properties cannot be read.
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
    // The plain cell of the design. The call takes the position by address, and the checks below
    // use the value it leaves.
    UInt32 position = 1;
    ASSERT_EQ(watermark_writeLinkages(&position, &info), TLLIB_SUCCESS);
    // 19 is stored last, after 24, so the order is not numeric. Changing the order of writing
    // breaks this comparison even when the same linkages are present.
    EXPECT_EQ(subTypes(position), (std::vector<int>{13, 14, 15, 20, 21, 22, 23, 24, 19}));
    EXPECT_TRUE(locked(position));
    EXPECT_FALSE(certify_isInProgress());

    WatermarkInfo read{};
    // Starts at -1, which is neither success nor the expected result, so the 0 below must come
    // from the read.
    int hashResult = -1;
    ASSERT_EQ(watermarkUserData_readLinkages(position, &read, nullptr, nullptr, model, &hashResult), TLLIB_SUCCESS);
    EXPECT_EQ(hashResult, 0);
    EXPECT_TRUE(read.hashPresent);
    EXPECT_FALSE(read.tampered);
    // The read fills the record with a digest buffer of its own, which has to be freed separately
    // from the one in info.
    watermarkUserData_free(&read);

    // Writing again replaces the linkages rather than adding to them.
    info.validity = WATERMARK_INVALID_CHANGED;
    // Nine linkages again, where adding would have given eighteen.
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
    // waterMarkInfo_build2 sets a new digest buffer, so the old one must be freed first or its
    // memory is lost.
    watermarkUserData_free(&info);  // the digest is built anew
    waterMarkInfo_build2(&info, &switches);
    ASSERT_EQ(watermark_placeWaterMark(path, library.c_str(), u"CERTWM", u"CERTMARK", &origin, &scale, &info, false,
                                       nullptr, &position),
              TLLIB_SUCCESS);
    // The descriptor pointer is used a second time. It was freed after the first read, so nothing
    // is left behind when it is filled again.
    ASSERT_NE(mdlElmdscr_read(&cell, position, model, 0, nullptr), 0u);
    tlCell_extractName(name, &cell->el);
    EXPECT_EQ(std::u16string(name), u"CERTMARK");
    mdlElmdscr_freeAll(&cell);
    EXPECT_EQ(subTypes(position), (std::vector<int>{13, 14, 15, 20, 21, 22, 23, 24, 19}));

    // Neither name is in the library, so there is nothing to place and the call fails with 0x8000.
    EXPECT_EQ(watermark_placeWaterMark(path, library.c_str(), u"NOSUCH", u"NOSUCH", &origin, &scale, &info, false,
                                       nullptr, &position),
              0x8000);
    // The cells exist here, but a missing origin also gives 0x8000.
    EXPECT_EQ(watermark_placeWaterMark(path, library.c_str(), u"CERTWM", u"CERTMARK", nullptr, &scale, &info, false,
                                       nullptr, &position),
              0x8000);
    watermarkUserData_free(&info);
}

namespace {
// The number of line components of the cell at the position.
int crossLines(DgnModelRef* model, UInt32 filePos)
{
    MSElementDescr* cell = nullptr;
    EXPECT_NE(mdlElmdscr_read(&cell, filePos, model, 0, nullptr), 0u);
    int lines = 0;
    // Level 66 is the cross level, so a line of the cell itself on level 64 is not counted. A cell
    // that could not be read gives 0 after the failed expectation.
    for (MSElementDescr* c = cell ? cell->h.firstComponent : nullptr; c; c = c->h.next)
        lines += c->el.ehdr.type == 3 && c->el.ehdr.level == 66;
    mdlElmdscr_freeAll(&cell);
    return lines;
}
}  // namespace

TEST_F(PlaceWatermark, RejectingDrawsCrossesAndKeepsTheCellAWatermark)
{
    useCrossLevel();

    WatermarkInfo info = sampleRecord();
    UInt32 position = 1;
    ASSERT_EQ(watermark_writeLinkages(&position, &info), TLLIB_SUCCESS);
    ASSERT_EQ(watermark_rejectWaterMark(&position, WATERMARK_INVALID_ERRORS), TLLIB_SUCCESS);
    // Invalidation because of errors draws two lines, while invalidation because of a change draws
    // one. That is why the second rejection below gives 3 and not 4.
    EXPECT_EQ(crossLines(model, position), 2);
    // Writing a valid record locked the cell; rejecting leaves it unlocked.
    EXPECT_FALSE(locked(position));
    // The linkages are written anew and in the same order, so the cell still reads as a watermark.
    EXPECT_EQ(subTypes(position), (std::vector<int>{13, 14, 15, 20, 21, 22, 23, 24, 19}));
    WatermarkInfo read{};
    int hashResult = -1;
    ASSERT_EQ(watermarkUserData_readLinkages(position, &read, nullptr, nullptr, model, &hashResult), TLLIB_SUCCESS);
    EXPECT_EQ(read.validity, 4);
    EXPECT_EQ(hashResult, 0);
    EXPECT_FALSE(read.tampered);  // the digest covers the new validity word
    // Rejecting stamps the record with the current time. The five seconds allow for the time
    // between the call and this line.
    EXPECT_NEAR(static_cast<double>(read.statusTime), static_cast<double>(std::time(nullptr)), 5.0);
    watermarkUserData_free(&read);

    // Rejecting again (validity 2) adds one more line.
    ASSERT_EQ(watermark_rejectWaterMark(&position, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    EXPECT_EQ(crossLines(model, position), 3);
    ASSERT_EQ(watermarkUserData_readLinkages(position, &read, nullptr, nullptr, model, &hashResult), TLLIB_SUCCESS);
    EXPECT_EQ(read.validity, 2);
    EXPECT_EQ(hashResult, 0);
    watermarkUserData_free(&read);

    // In graphics mode a cross level that is off in the current view is
    // offered to be switched on; not in a batch run.
    gSettings.bGraphicsMode = 1;
    gSettings.iNonGraphical = 1;
    // Switches the cross level off in the current view, which is the condition for the question.
    // The batch run just below must still show no box.
    mdlView_setLevelDisplay(model, tcb->currentView, 66, false);
    dgnhost_clearMessageBoxes();
    ASSERT_EQ(watermark_rejectWaterMark(&position, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    gSettings.iNonGraphical = 0;
    // The answer has to be queued before the call, because the box is raised and answered inside
    // it.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    ASSERT_EQ(watermark_rejectWaterMark(&position, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -121);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"The watermark cross level:\n 'Cross'\nis not currently displayed in "
                                              u"the active view. Do you wish to turn this level ON?");
    // Answering yes must really switch the level on in the current view, not just close the box.
    EXPECT_TRUE(mdlView_getLevelDisplay(model, tcb->currentView, 66, 1));
    dgnhost_clearMessageBoxes();
    gSettings.bGraphicsMode = 0;

    // An element that is no watermark is left alone.
    UInt32 plain = 3;
    // The call reports success and leaves the position as it was, so the return value does not
    // tell a caller that nothing was rejected.
    EXPECT_EQ(watermark_rejectWaterMark(&plain, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    EXPECT_EQ(plain, 3u);
    watermarkUserData_free(&info);
}

// A digest linkage may state any length (a file written elsewhere, or
// tampered with); the written digest has 20 bytes. Rejecting such a
// watermark keeps the stored length and bytes, which never match, and
// writes no digest into them.
TEST_F(PlaceWatermark, RejectingKeepsADigestOfAnotherLengthAsStored)
{
    useCrossLevel();
    UInt32 position = 1;
    // One length shorter than the written 20 bytes, one longer, and none at all. The same cell is
    // used for each pass, since writing replaces the linkages of the pass before.
    for (int length : {16, 24, 0}) {
        SCOPED_TRACE(length);
        WatermarkInfo info = sampleRecord();
        // Releases the sample's own digest before another is put in its place. This also clears
        // the pointer, so the pass with length 0 stores no bytes.
        watermarkUserData_free(&info);
        std::vector<uint8_t> stored;
        for (int i = 0; i < length; ++i)
            stored.push_back(static_cast<uint8_t>(0xA0 + i));
        info.digestLength = static_cast<uint8_t>(length);
        if (length) {
            // Taken from the host's allocator because watermarkUserData_free releases it at the
            // end of the pass.
            info.digestBytes = static_cast<uint8_t*>(dlmSystem_mdlMalloc(length));
            std::memcpy(info.digestBytes, stored.data(), stored.size());
        }
        ASSERT_EQ(watermark_writeLinkages(&position, &info), TLLIB_SUCCESS);
        ASSERT_EQ(watermark_rejectWaterMark(&position, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
        WatermarkInfo read{};
        ASSERT_EQ(watermarkUserData_readLinkages(position, &read, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
        EXPECT_EQ(read.validity, WATERMARK_INVALID_CHANGED);
        EXPECT_EQ(read.digestLength, length);
        // Stays empty when the record has no digest bytes, which compares equal to the empty
        // stored list for length 0.
        std::vector<uint8_t> kept;
        if (read.digestBytes)
            kept.assign(read.digestBytes, read.digestBytes + read.digestLength);
        EXPECT_EQ(kept, stored);
        // A stored digest that cannot match must still be reported after rejecting. Writing a
        // fresh digest here would hide that the record had been altered.
        EXPECT_TRUE(read.tampered);
        watermarkUserData_free(&read);
        watermarkUserData_free(&info);
    }
}

TEST_F(PlaceWatermark, RejectingWithATextWritesItUnderTheCrossInTheCrossSymbology)
{
    useCrossLevel();
    gSettings.config.watermarkCross.textHeight = 2.5;  // master units
    // The fixture restores the configuration but not these two drawing scale settings, so the test
    // keeps its own copies and puts them back at the end.
    uint8_t savedUseScale = gSettings.UseScale;
    double savedScale = gSettings.ActiveScale;
    gSettings.UseScale = 0;

    WatermarkInfo info = sampleRecord();
    UInt32 position = 1;
    ASSERT_EQ(watermark_writeLinkages(&position, &info), TLLIB_SUCCESS);
    // The last component of the cell: its type, level, colour, weight, text,
    // origin, height and justification.
    struct Text
    {
        int type;
        UInt32 level, colour, weight;
        std::u16string text;
        DPoint3d origin;
        double height;
        int just;
    };
    // Reads the cell afresh from the model on each call and copies the values out, so the
    // descriptor can be freed before returning.
    auto lastComponent = [&] {
        Text t{};
        MSElementDescr* cell = nullptr;
        EXPECT_NE(mdlElmdscr_read(&cell, position, model, 0, nullptr), 0u);
        MSElementDescr* last = cell ? cell->h.firstComponent : nullptr;
        // Rejecting adds its drawing at the end of the component chain, and the text after the
        // line, so the last component shows whether a text was written.
        while (last && last->h.next)
            last = last->h.next;
        if (last) {
            t.type = last->el.ehdr.type;
            t.level = last->el.ehdr.level;
            mdlElement_getSymbology(&t.colour, &t.weight, nullptr, &last->el);
            TChar text[64] = {};
            TextSizeParam size{};
            TextParamWide params{};
            // The extraction succeeds for a text element. For a line the text stays empty and the
            // height 0, and the type tells the two apart.
            if (mdlText_extract(text, 63, &t.origin, nullptr, &size, &params, nullptr, &last->el) == SUCCESS) {
                t.text = text;
                t.height = size.size.height;
                t.just = params.just;
            }
        }
        mdlElmdscr_freeAll(&cell);
        return t;
    };

    // 2.5 master units at scale 2, 1000 UORs a master unit: 5000 UORs, one
    // text height below the top of the cell's range (y 0), at the origin's x.
    const DPoint3d origin{100, 50, 0};
    double scale = 2;
    ASSERT_EQ(watermark_rejectWaterMark(&position, &origin, &scale, u"VOID", WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    // The text comes in addition to the one line that this kind of invalidation draws, not in its
    // place.
    EXPECT_EQ(crossLines(model, position), 1);
    Text t = lastComponent();
    EXPECT_EQ(t.type, 17);
    EXPECT_EQ(t.level, 66u);
    EXPECT_EQ(t.colour, 3u);
    EXPECT_EQ(t.weight, 2u);
    EXPECT_EQ(t.text, u"VOID");
    EXPECT_DOUBLE_EQ(t.origin.x, 100);
    // The top at y 0 less one text height of 5000. The y of 50 in the given origin plays no part;
    // its x of 100 does.
    EXPECT_DOUBLE_EQ(t.origin.y, -5000);
    EXPECT_DOUBLE_EQ(t.height, 5000);
    EXPECT_EQ(t.just, 7);
    WatermarkInfo read{};
    ASSERT_EQ(watermarkUserData_readLinkages(position, &read, nullptr, nullptr, model, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(read.validity, 2);
    watermarkUserData_free(&read);

    // With drawing scale in use the size is multiplied by the drawing scale.
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 10;
    ASSERT_EQ(watermark_rejectWaterMark(&position, &origin, &scale, u"AGAIN", WATERMARK_INVALID_CHANGED),
              TLLIB_SUCCESS);
    t = lastComponent();
    EXPECT_EQ(t.text, u"AGAIN");
    // 2.5 master units times 1000 units times scale 2 times drawing scale 10 gives 50000.
    EXPECT_DOUBLE_EQ(t.height, 50000);

    // An empty text, or no scale, draws the cross alone.
    int before = crossLines(model, position);
    ASSERT_EQ(watermark_rejectWaterMark(&position, &origin, &scale, u"", WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    // Type 3 is a line. If a text had been written, it would be the last component and the type
    // would be 17.
    EXPECT_EQ(lastComponent().type, 3);
    ASSERT_EQ(watermark_rejectWaterMark(&position, &origin, nullptr, u"VOID", WATERMARK_INVALID_CHANGED),
              TLLIB_SUCCESS);
    EXPECT_EQ(lastComponent().type, 3);
    EXPECT_EQ(crossLines(model, position), before + 2);
    gSettings.UseScale = savedUseScale;
    gSettings.ActiveScale = savedScale;
    watermarkUserData_free(&info);
}

TEST_F(PlaceWatermark, TheCrossOfARotatedWatermarkRunsAcrossTheCellInItsOwnFrame)
{
    // A 1000 by 500 box turned a quarter turn about the cell's origin.
    std::ofstream(temp / "turned.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=1\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\nlevel 66 \"Cross\" code=2\n"
           "el 1 type=cell name=\"TURNED\" lv=64 origin=0,0,0 xf=0,-1,0,1,0,0,0,0,1\n"
           "  el 2 type=shape lv=64 pts=0,0,0;0,1000,0;-500,1000,0;-500,0,0;0,0,0\n"
           "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "turned.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    model = tlDgnFile_getActiveModel();
    // Set by hand because useCrossLevel would open its own design in place of the turned one.
    std::strcpy(gSettings.config.watermarkCross.levelName, "Cross");
    gSettings.bGraphicsMode = 0;
    WatermarkInfo info = sampleRecord();
    UInt32 position = 1;
    ASSERT_EQ(watermark_writeLinkages(&position, &info), TLLIB_SUCCESS);
    ASSERT_EQ(watermark_rejectWaterMark(&position, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, position, model, 0, nullptr), 0u);
    // The cross is the component added last, behind the box.
    MSElementDescr* last = cell->h.firstComponent;
    while (last->h.next)
        last = last->h.next;
    ASSERT_EQ(last->el.ehdr.type, 3);
    // From the box's own low corner to its high one (1000, 500 in the cell's
    // frame), turned with the cell; not the diagonal of the range it covers.
    EXPECT_NEAR(last->el.line3d.start.x, 0, 1e-6);
    EXPECT_NEAR(last->el.line3d.start.y, 0, 1e-6);
    EXPECT_NEAR(last->el.line3d.end.x, -500, 1e-6);
    EXPECT_NEAR(last->el.line3d.end.y, 1000, 1e-6);
    mdlElmdscr_freeAll(&cell);
    watermarkUserData_free(&info);
}

TEST_F(PlaceWatermark, AnInvalidatedWatermarkWhoseCrossWasDeletedIsInvalidatedAgain)
{
    useCrossLevel();
    WatermarkInfo info = sampleRecord();
    UInt32 position = 1;
    ASSERT_EQ(watermark_writeLinkages(&position, &info), TLLIB_SUCCESS);
    ASSERT_EQ(watermark_rejectWaterMark(&position, WATERMARK_INVALID_CHANGED), TLLIB_SUCCESS);
    ASSERT_EQ(crossLines(model, position), 1);

    // The cross deleted by hand: the cell without its last component.
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, position, model, 0, nullptr), 0u);
    MSElementDescr* last = cell->h.firstComponent;
    while (last->h.next)
        last = last->h.next;
    // The cross is unlinked before it is freed, or the cell would keep a pointer to released
    // memory and the rewrite would follow it. The cell's own component stands before the cross, so
    // there is a previous one.
    last->h.previous->h.next = nullptr;
    last->h.next = nullptr;
    mdlElmdscr_freeAll(&last);
    // The rewrite returns the position of the stored cell, or 0 when it fails. The old position is
    // not used after this.
    UInt32 rewritten = mdlElmdscr_rewrite(cell, nullptr, position);
    mdlElmdscr_freeAll(&cell);
    ASSERT_NE(rewritten, 0u);
    ASSERT_EQ(crossLines(model, rewritten), 0);

    // The repaired watermark is still an invalid one, so the search for valid ones gives 0x8000
    // although it has changed the model.
    EXPECT_EQ(watermarkRead_findValidWatermarks(model, true), 0x8000);
    // Drawing the cross again rewrites the cell, so its position is looked up anew.
    UInt32 found = 0, next = 0;
    ASSERT_EQ(marker_findAnyWatermark(0, model, &found, &next), TLLIB_SUCCESS);
    EXPECT_EQ(crossLines(model, found), 1);  // redrawn
    WatermarkInfo read{};
    int hashResult = -1;
    ASSERT_EQ(watermarkUserData_readLinkages(found, &read, nullptr, nullptr, model, &hashResult), TLLIB_SUCCESS);
    // The linkages were written again together with the cross, so the hash once more fits the cell
    // as it now stands.
    EXPECT_EQ(hashResult, 0);
    watermarkUserData_free(&read);
    watermarkUserData_free(&info);
}

// A transient watermark is shown from the library's watermark cell in all
// views until the display is destroyed.
TEST_F(PlaceWatermark, TransientDisplayShownInAllViewsAndFreed)
{
    WatermarkInfo info = sampleRecord();
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, 1, model, 0, nullptr), 0u);
    const std::u16string library = (temp / "certify.cel").u16string();
    TransientDisplay* transient = nullptr;
    // Other transients may exist already, so the count at the end is compared with this one and
    // not with 0.
    int before = dgnhost_transientCount();
    // Fails without a watermark cell to go by, and the next call fails for a name missing from the
    // library. Neither may leave a display behind, so the pointer must still be null.
    EXPECT_EQ(watermark_createTransientElmDescr(&transient, &info, nullptr, library.c_str(), u"CERTWM"), TLLIB_ERROR);
    EXPECT_EQ(watermark_createTransientElmDescr(&transient, &info, cell, library.c_str(), u"NOCELL"), TLLIB_ERROR);
    EXPECT_EQ(transient, nullptr);
    ASSERT_EQ(watermark_createTransientElmDescr(&transient, &info, cell, library.c_str(), u"CERTWM"), TLLIB_SUCCESS);
    EXPECT_TRUE(dgnhost_transientIsShown(transient));
    // 255 has bits 0 to 7 set, one for each of the eight views.
    EXPECT_EQ(dgnhost_transientViewMask(transient), 255);
    EXPECT_EQ(dgnhost_transientDescrCount(transient), 1);
    // Takes the address of the pointer so that it can be cleared, which keeps a caller from using
    // the destroyed display.
    watermark_destroyTransientElmDescr(&transient);
    EXPECT_EQ(transient, nullptr);
    EXPECT_EQ(dgnhost_transientCount(), before);
    // The display did not take over the cell passed to it, so the caller still frees it, here
    // after the display is gone.
    mdlElmdscr_freeAll(&cell);
    watermarkUserData_free(&info);
}
