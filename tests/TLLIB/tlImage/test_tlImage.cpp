// Colours, images, level masks and model look-ups.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "elementRef.h"
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlImage.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlBitMask.h"
#include "tlColour.h"
#include "tlDgnModel.h"
#include "tlImage.h"

namespace fs = std::filesystem;

namespace {

using testSupport::wide;

// Gives an image test its own folder and turns raw bytes into a file whose wide path can be handed
// straight to tlImage.
struct ImageFolder
{
    testSupport::TempDir temp{"tlImage"};
    // Refers into temp, so temp must stay declared before it: members are initialised in the order
    // of their declaration.
    const fs::path& dir = temp.path();
    std::u16string write(const std::string& name, const std::string& bytes) const
    {
        // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
        // closed before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return wide((dir / name).string());
    }
};

// ---- colours ------------------------------------------------------------------------------

TEST(Colour, CMYKToRGBAsThePartsExamples)
{
    // Each channel is 255 minus its ink minus black, held at 0 from below. For {0, 100, 50, 5} red
    // is 255 - 0 - 5 = 250, green 150 and blue 200. For {200, 0, 0, 100} red would be -45 and
    // becomes 0, while an ink of -10 gives 265.
    struct Case
    {
        int c, m, y, k, r, g, b;
    } cases[] = {
        {0, 0, 0, 0, 255, 255, 255},   {200, 0, 0, 100, 0, 155, 155},  // red held at 0
        {255, 255, 255, 255, 0, 0, 0}, {0, 100, 50, 5, 250, 150, 200},
        {-10, 0, 0, 0, 265, 255, 255},  // no upper bound is applied
    };
    for (const Case& t : cases) {
        int r = -1, g = -1, b = -1;
        tlImage_convertCMYKToRGB(&r, &g, &b, t.c, t.m, t.y, t.k);
        EXPECT_EQ(r, t.r) << t.c << "," << t.m << "," << t.y << "," << t.k;
        EXPECT_EQ(g, t.g);
        EXPECT_EQ(b, t.b);
    }
    int g = -1;
    // Outputs that are null are skipped, so a caller can ask for one channel: 255 - 10 = 245.
    tlImage_convertCMYKToRGB(nullptr, &g, nullptr, 0, 10, 0, 0);
    EXPECT_EQ(g, 245);
}

TEST(Colour, BlackAndWhiteTests)
{
    // The tests are exact. One step away in a single channel is enough to fail, and null is
    // neither black nor white.
    RgbColorDef black{0, 0, 0}, white{255, 255, 255}, grey{0, 0, 1}, almost{255, 254, 255};
    EXPECT_TRUE(tlImage_colourIsBlack(&black));
    EXPECT_FALSE(tlImage_colourIsBlack(&grey));
    EXPECT_FALSE(tlImage_colourIsBlack(nullptr));
    EXPECT_TRUE(tlImage_colourIsWhite(&white));
    EXPECT_FALSE(tlImage_colourIsWhite(&almost));
    EXPECT_FALSE(tlImage_colourIsWhite(nullptr));
}

TEST(Colour, RawColoursThroughTheModelsTable)
{
    // Starts from a fresh model so that a table set by another test cannot affect the look-ups.
    dgnhost_resetActiveModel();
    DgnModelRefP model = mdlModelRef_getActive();
    byte table[768];
    // Colour i is (i, 255 - i, 7), so the expected values follow from the index: colour 40 is (40,
    // 215, 7). Blue is 7 throughout, which leaves (1, 2, 3) outside the table.
    for (int i = 0; i < 256; ++i) {
        table[3 * i] = static_cast<byte>(i);
        table[3 * i + 1] = static_cast<byte>(255 - i);
        table[3 * i + 2] = 7;
    }
    table[3 * 9] = 1, table[3 * 9 + 1] = 254, table[3 * 9 + 2] = 7;  // colour 9 repeats colour 1
    ASSERT_EQ(mdlColor_setColorTable(model, table), SUCCESS);

    RgbColorDef rgb{};
    ASSERT_EQ(tlColour_rgbColourFromRaw(&rgb, 40, model), 0);
    EXPECT_EQ(rgb.red, 40);
    EXPECT_EQ(rgb.green, 215);
    EXPECT_EQ(rgb.blue, 7);
    EXPECT_EQ(tlColour_rgbColourFromRaw(nullptr, 40, model), 0x8000);
    // "By level" is not an index into the table and has no colour of its own, so it is refused
    // with a non-zero result.
    EXPECT_NE(tlColour_rgbColourFromRaw(&rgb, COLOR_BYLEVEL, model), 0);

    UInt32 raw = 0;
    RgbColorDef repeated{1, 254, 7};
    ASSERT_EQ(tlColour_rgbColourToRaw(&raw, &repeated, model), 0);
    EXPECT_EQ(raw, 1u);  // the lowest index with that colour
    // A colour missing from the table is packed into the raw value behind a flag, with red in the
    // highest of the three bytes. The flag lets the way back unpack it without the table.
    RgbColorDef other{1, 2, 3};
    ASSERT_EQ(tlColour_rgbColourToRaw(&raw, &other, model), 0);
    EXPECT_EQ(raw, COLOR_TRUECOLOR_FLAG | 0x010203u);
    ASSERT_EQ(tlColour_rgbColourFromRaw(&rgb, raw, model), 0);
    EXPECT_EQ(rgb.blue, 3);
    EXPECT_EQ(tlColour_rgbColourToRaw(nullptr, &other, model), 0x8000);
    EXPECT_EQ(tlColour_rgbColourToRaw(&raw, nullptr, model), 0x8000);
    // Drops the table set above. The model is then fetched again instead of using the earlier
    // pointer across the reset.
    dgnhost_resetActiveModel();
    // The default table: colour 0 is white.
    ASSERT_EQ(tlColour_rgbColourFromRaw(&rgb, 0, mdlModelRef_getActive()), 0);
    EXPECT_TRUE(tlImage_colourIsWhite(&rgb));
}

// ---- layouts and tables ---------------------------------------------------------------------

TEST(Image, ChunkyAndPlanarConvertersAreInverse)
{
    // The planar form holds one whole channel after another: channel k of pixel i moves from 3 * i
    // + k to 4 * k + i. The value 5, channel 1 of pixel 1, goes from index 4 to index 5. This
    // differs from the planar by row form of the resize and file functions.
    const byte chunky[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 4 pixels of 3 channels
    byte planar[12] = {}, back[12] = {};
    ASSERT_EQ(tlImage_convertChunkyToPlanar(planar, chunky, 4, 3), 0);
    const byte expected[] = {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12};
    EXPECT_EQ(std::vector<byte>(planar, planar + 12), std::vector<byte>(expected, expected + 12));
    ASSERT_EQ(tlImage_convertPlanarToChunky(back, planar, 4, 3), 0);
    EXPECT_EQ(std::vector<byte>(back, back + 12), std::vector<byte>(chunky, chunky + 12));
    EXPECT_EQ(tlImage_convertChunkyToPlanar(nullptr, chunky, 4, 3), 0x8000);
    EXPECT_EQ(tlImage_convertPlanarToChunky(back, nullptr, 4, 3), 0x8000);
}

TEST(Image, BytesPerRowAndRasterFormatTables)
{
    // Format 1 takes three bytes a pixel and format 6 takes four. Format 5 packs eight pixels into
    // a byte and rounds up, so 9 pixels need 2 bytes and 8 need 1. Format 2 gives 4 for 9 pixels.
    // Formats 7 and 0 and a width of 0 give 0.
    struct Row
    {
        int format;
        UInt32 width, bytes;
    } rows[] = {
        {1, 10, 30}, {2, 9, 4},   {3, 9, 9},  {4, 9, 9},  {9, 9, 9}, {5, 9, 2}, {5, 8, 1},
        {5, 1, 1},   {6, 10, 40}, {7, 10, 0}, {0, 10, 0}, {1, 0, 0}, {5, 0, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(tlImage_getMSBytesPerRow(r.format, r.width), r.bytes) << r.format << " " << r.width;
    // The flag matters for type 1, where it selects format 3 or 2. Types 5 and 9 share format 6,
    // and types 6 and 0 give 0.
    struct Raster
    {
        int type;
        bool flag;
        int format;
    } rasters[] = {
        {1, true, 3},  {1, false, 2}, {2, false, 4}, {3, true, 4}, {4, false, 5},
        {5, false, 6}, {9, true, 6},  {6, false, 0}, {0, true, 0},
    };
    for (const Raster& r : rasters)
        EXPECT_EQ(tlImage_getRasterFormat(r.type, r.flag), r.format) << r.type << " " << r.flag;
}

TEST(Image, GreyScaleMaps)
{
    byte r[256], g[256], b[256];
    // The values fit a whole-number step of 255 / (count - 1). Two entries give 0 and 255, and 256
    // entries give a step of 1.
    ASSERT_EQ(tlImage_setPlanarColourMapForGreyScale(r, g, b, 2), 0);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 255);
    EXPECT_EQ(b[1], 255);
    ASSERT_EQ(tlImage_setPlanarColourMapForGreyScale(r, g, b, 256), 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(g[i], i);
    // For 100 entries the step is 255 / 99, cut to 2, so the last entry is 99 * 2 = 198 and the
    // map does not reach white.
    ASSERT_EQ(tlImage_setPlanarColourMapForGreyScale(r, g, b, 100), 0);
    EXPECT_EQ(r[1], 2);
    EXPECT_EQ(r[99], 198);
    // A single entry leaves no step to compute and is refused, as is a missing channel.
    EXPECT_EQ(tlImage_setPlanarColourMapForGreyScale(r, g, b, 1), 0x8000);
    EXPECT_EQ(tlImage_setPlanarColourMapForGreyScale(r, nullptr, b, 10), 0x8000);
}

// ---- reduction ------------------------------------------------------------------------------------

// An image planar by row from per-channel rows: channel k of pixel (r, c).
std::vector<byte> planarByRow(int width, int height, const std::vector<std::vector<byte>>& channels)
{
    // Within each image row the red values come first, then green, then blue, so row r of channel
    // k starts at (3 * r + k) * width. In an image 4 wide, blue of the last pixel in row 1 is at
    // (3 + 2) * 4 + 3 = 23.
    std::vector<byte> out(static_cast<size_t>(width * height * 3));
    for (int r = 0; r < height; ++r)
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < width; ++c)
                out[static_cast<size_t>((3 * r + k) * width + c)] =
                    channels[static_cast<size_t>(k)][static_cast<size_t>(r * width + c)];
    return out;
}

TEST(Image, ReductionAveragesBlocks)
{
    // 4 x 4 to 2 x 2: the top-left block holds 10, 20, 30, 40 in red.
    std::vector<byte> red = {10, 20, 0, 0, 30, 40, 0, 0, 0, 0, 100, 100, 0, 0, 100, 101};
    // Green and blue are constant, so their averages must come back unchanged, and a mix-up of
    // channels would show at once. In red, the bottom-right block sums to 401, and 401 / 4 is cut
    // to 100.
    std::vector<byte> green(16, 200), blue(16, 255);
    std::vector<byte> src = planarByRow(4, 4, {red, green, blue});
    Point2d from{4, 4}, to{2, 2};
    byte* out = nullptr;
    ASSERT_EQ(tlImage_resizeRGB(&out, &to, src.data(), &from, nullptr), 0);
    ASSERT_NE(out, nullptr);
    // Row 0: red (25, 0), green (200, 200), blue (255, 255); row 1: red (0, 100).
    const byte expected[] = {25, 0, 200, 200, 255, 255, 0, 100, 200, 200, 255, 255};
    EXPECT_EQ(std::vector<byte>(out, out + 12), std::vector<byte>(expected, expected + 12));
    // The resize function allocates the result and the caller owns it. It has to be released with
    // the matching free function before the pointer is used for the next call.
    dlmSystem_mdlFree(out);

    // 3 pixels to 2: the middle pixel is shared half and half.
    std::vector<byte> row = planarByRow(3, 1, {{30, 60, 90}, {0, 0, 0}, {3, 3, 3}});
    from = {3, 1};
    to = {2, 1};
    ASSERT_EQ(tlImage_resizeRGB(&out, &to, row.data(), &from, nullptr), 0);
    EXPECT_EQ(out[0], 40);  // (30 + 30) / 1.5
    EXPECT_EQ(out[1], 80);  // (30 + 90) / 1.5
    // With a width of 2, red takes indices 0 and 1, green 2 and 3, and blue 4 and 5.
    EXPECT_EQ(out[4], 3);
    EXPECT_EQ(out[5], 3);
    dlmSystem_mdlFree(out);

    EXPECT_EQ(tlImage_resizeRGB(nullptr, &to, row.data(), &from, nullptr), 0x8000);
    // A target with no width holds no pixels and is refused, like a null output pointer.
    Point2d empty{0, 1};
    EXPECT_EQ(tlImage_resizeRGB(&out, &empty, row.data(), &from, nullptr), 0x8000);
}

// ---- files ----------------------------------------------------------------------------------------

TEST(Image, ReadsImageFilesIntoRGB)
{
    ImageFolder t;
    // A 2 x 2 PPM: red, green / blue, white.
    std::string ppm = "P6\n# two by two\n2 2\n255\n";
    const unsigned char px[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // The length is passed because the pixels contain zero bytes, which would end a C string.
    ppm.append(reinterpret_cast<const char*>(px), sizeof px);
    std::u16string ppmPath = t.write("a.ppm", ppm);
    byte* buffer = nullptr;
    Point2d size{0, 0};
    // 99 is a marker: the 0 expected below shows that the reader stored a format, and further down
    // an unchanged 99 shows that a failed read stored none.
    int format = 99;
    ASSERT_EQ(tlImage_readFileToRGB(&buffer, &size, ppmPath.c_str(), IMAGEFILE_Unknown, &format, nullptr), 0);
    EXPECT_EQ(format, 0);
    EXPECT_EQ(size.x, 2);
    EXPECT_EQ(size.y, 2);
    // Planar by row: row 0 red (255, 0) green (0, 255) blue (0, 0); row 1 red (0, 255) ...
    const byte expected[] = {255, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255};
    EXPECT_EQ(std::vector<byte>(buffer, buffer + 12), std::vector<byte>(expected, expected + 12));
    dlmSystem_mdlFree(buffer);

    // The same picture as a bottom-up 24-bit BMP, read at a requested size.
    std::string bmp(54, '\0');
    // BMP numbers are stored low byte first, whatever the byte order of the machine.
    auto put32 = [&](size_t at, UInt32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    // A positive height means that the bottom row comes first in the file.
    put32(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    // BMP rows are filled up to a multiple of four bytes: two pixels take 6 bytes and 2 bytes of
    // padding. A reader that ignored the padding would start the second row too early.
    const unsigned char rows[] = {255, 0, 0,   255, 255, 255, 0, 0,   // bottom row: blue, white (BGR), padding
                                  0,   0, 255, 0,   255, 0,   0, 0};  // top row: red, green
    bmp.append(reinterpret_cast<const char*>(rows), sizeof rows);
    // The total size is known only after the pixels have been added: 54 + 16 = 70 bytes.
    put32(2, static_cast<UInt32>(bmp.size()));
    std::u16string bmpPath = t.write("a.bmp", bmp);
    ASSERT_EQ(tlImage_readFileToRGB(&buffer, &size, bmpPath.c_str(), IMAGEFILE_BMP, nullptr, nullptr), 0);
    // The same expected bytes as for the PPM prove that the rows were turned over and BGR was
    // swapped to RGB.
    EXPECT_EQ(std::vector<byte>(buffer, buffer + 12), std::vector<byte>(expected, expected + 12));
    dlmSystem_mdlFree(buffer);
    // Twice the width at the same height doubles each pixel sideways. The result has 24 bytes; the
    // first 12 checked below are row 0, four values for each channel.
    Point2d want{4, 2};
    ASSERT_EQ(tlImage_readFileToRGB(&buffer, &size, bmpPath.c_str(), IMAGEFILE_Unknown, nullptr, &want), 0);
    EXPECT_EQ(size.x, 4);
    const byte stretched[] = {255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0};  // row 0: red red green green
    EXPECT_EQ(std::vector<byte>(buffer, buffer + 12), std::vector<byte>(stretched, stretched + 12));
    dlmSystem_mdlFree(buffer);

    // Failures leave the outputs alone.
    buffer = nullptr;
    format = 99;
    EXPECT_EQ(tlImage_readFileToRGB(nullptr, &size, ppmPath.c_str(), 0, &format, nullptr), 0x8000);
    EXPECT_EQ(tlImage_readFileToRGB(&buffer, nullptr, ppmPath.c_str(), 0, &format, nullptr), 0x8000);
    EXPECT_EQ(tlImage_readFileToRGB(&buffer, &size, wide((t.dir / "none.ppm").string()).c_str(), 0, &format, nullptr),
              IMAGE_ERROR_NotFound);
    // A requested type is binding: the PPM is not recognised on its own merits when BMP was asked
    // for.
    EXPECT_EQ(tlImage_readFileToRGB(&buffer, &size, ppmPath.c_str(), IMAGEFILE_BMP, &format, nullptr),
              IMAGE_ERROR_BadFormat);
    // The header promises 2 x 2 pixels, which is 12 bytes, but two follow. The read fails, and no
    // partly filled buffer is handed out.
    std::u16string cut = t.write("cut.ppm", "P6 2 2 255\n\x01\x02");
    EXPECT_EQ(tlImage_readFileToRGB(&buffer, &size, cut.c_str(), 0, &format, nullptr), IMAGE_ERROR_BadFormat);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(format, 99);
}

TEST(Image, ComparesRGBFiles)
{
    // The comparison works in triples, so nine bytes are three pixels with the indices 0 to 2. The
    // strings are built with a length because b contains zero bytes.
    ImageFolder t;
    std::u16string a = t.write("a.rgb", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9));
    std::u16string same = t.write("same.rgb", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9));
    std::u16string b = t.write("b.rgb", std::string("\x01\x02\x03\x00\x05\x06\x07\x08\x00", 9));
    std::u16string shorter = t.write("s.rgb", std::string("\x01\x02\x03", 3));
    long count = -1;
    TChar list[512] = u"junk";
    EXPECT_TRUE(tlImage_compareRGBFiles(a.c_str(), same.c_str(), &count, list));
    // The list starts as "junk", so an empty text shows that it is cleared even when there is
    // nothing to report.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list[0], 0);
    EXPECT_FALSE(tlImage_compareRGBFiles(a.c_str(), b.c_str(), &count, list));
    // Two bytes differ, the first of triple 1 and the last of triple 2. A triple counts once,
    // however many of its bytes differ.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::u16string(list), u"1,2");
    // The first may be longer (its extra triples are not compared), not shorter.
    EXPECT_TRUE(tlImage_compareRGBFiles(a.c_str(), shorter.c_str(), &count, list));
    EXPECT_FALSE(tlImage_compareRGBFiles(shorter.c_str(), a.c_str(), &count, list));
    EXPECT_FALSE(tlImage_compareRGBFiles(a.c_str(), wide((t.dir / "none").string()).c_str(), &count, list));

    // The index list stops before 511 characters; the count goes on.
    std::string big(3 * 400, '\0'), zero(3 * 400, '\x01');
    std::u16string x = t.write("x.rgb", big), y = t.write("y.rgb", zero);
    EXPECT_FALSE(tlImage_compareRGBFiles(x.c_str(), y.c_str(), &count, list));
    EXPECT_EQ(count, 400);
    std::u16string text(list);
    EXPECT_LT(text.size(), 511u);
    EXPECT_EQ(text.rfind(u"0,1,2,3,", 0), 0u);
    // The cut must not leave a separator hanging at the end.
    EXPECT_EQ(text.back() != u',', true);
}

// ---- level masks ----------------------------------------------------------------------------------

struct LevelMasks : ::testing::Test
{
    // Loads a small design whose level ids and codes differ on purpose: 12 has code 5, 20 has code
    // 2, 40 has code 7 and 30 has none. A conversion that left the numbers alone could not pass.
    // If loading fails, the assertion keeps the test body from running.
    void SetUp() override
    {
        const char* text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 12 \"Five\" code=5\n"
                           "level 20 \"Two\" code=2\n"
                           "level 30 \"NoCode\"\n"
                           "level 40 \"Seven\" code=7\n"
                           "el type=line lv=12 start=0,0,0 end=1,1,0\n"
                           "el type=line lv=20 start=0,0,0 end=2,2,0\n"
                           "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(text, nullptr), SUCCESS)
            << std::string(dgnhost_lastFileError().begin(), dgnhost_lastFileError().end());
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        // Frees the mask that the test left behind, which after a conversion is the replacement
        // and not the one first created. It also runs for tests that made no mask.
        mdlBitMask_free(&mask);
        dgnhost_resetActiveModel();
    }
    std::u16string text(int base = 0) const
    {
        // The limit does not include the terminator, so 255 is the highest that fits this buffer.
        // base is added to each bit number in the text.
        TChar buffer[256];
        EXPECT_EQ(tlBitMask_getAsString(buffer, 255, mask, base), 0);
        return buffer;
    }
    DgnModelRefP model = nullptr;
    BitMaskP mask = nullptr;
};

TEST_F(LevelMasks, CodeFiveBecomesIdTwelveAndBack)
{
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    mdlBitMask_setBit(mask, 0, true);  // code 0: no level with that code here
    mdlBitMask_setBit(mask, 5, true);
    BitMaskP before = mask;
    // A code mask uses the bit with the code's own number, while an id mask uses bit id - 1. Code
    // 5 belongs to level id 12 and becomes bit 11, and code 0 has no level and disappears. The
    // caller's handle is changed, so a copy such as "before" does not refer to the result.
    ASSERT_EQ(tlBitMask_levelCodesToLevelIds(&mask, model), 0);
    EXPECT_NE(mask, before);  // replaced
    EXPECT_EQ(mdlBitMask_getNumBitsSet(mask), 1u);
    EXPECT_TRUE(mdlBitMask_testBit(mask, 11));
    EXPECT_EQ(text(), u"11");

    // The way back turns bit 11 into id 12 and then into code 5. Bit 0 does not return, since the
    // first conversion dropped it.
    ASSERT_EQ(tlBitMask_levelIdsToLevelCodes(&mask, model), 0);
    EXPECT_EQ(mdlBitMask_getNumBitsSet(mask), 1u);
    EXPECT_TRUE(mdlBitMask_testBit(mask, 5));

    // Ids of levels without a code are dropped; the highest id is included.
    mdlBitMask_setBit(mask, 5, false);
    mdlBitMask_setBit(mask, 29, true);  // id 30, no code
    mdlBitMask_setBit(mask, 39, true);  // id 40, code 7
    mdlBitMask_setBit(mask, 19, true);  // id 20, code 2
    ASSERT_EQ(tlBitMask_levelIdsToLevelCodes(&mask, model), 0);
    EXPECT_EQ(text(), u"2,7");
    // A base of 1 shifts the printed numbers, not the bits.
    EXPECT_EQ(text(1), u"3,8");
}

TEST_F(LevelMasks, FailuresLeaveTheMaskAlone)
{
    EXPECT_EQ(tlBitMask_levelCodesToLevelIds(nullptr, model), 0x8000);
    // The handle is valid but the mask behind it is still null, which is a separate case from a
    // null handle.
    EXPECT_EQ(tlBitMask_levelCodesToLevelIds(&mask, model), 0x8000);  // null mask
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    mdlBitMask_setBit(mask, 5, true);
    BitMaskP before = mask;
    EXPECT_EQ(tlBitMask_levelCodesToLevelIds(&mask, nullptr), 0x8000);
    EXPECT_EQ(tlBitMask_levelIdsToLevelCodes(&mask, nullptr), 0x8000);
    // The handle must still be the same one, with bit 5 set: nothing may be replaced before the
    // model has been checked.
    EXPECT_EQ(mask, before);
    EXPECT_TRUE(mdlBitMask_testBit(mask, 5));
}

TEST_F(LevelMasks, MaskTextIsCutToTheLimit)
{
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    // The run 1 to 4 is written as a range, while the pair 10 and 11 stays as two numbers.
    for (UInt32 i : {1u, 2u, 3u, 4u, 8u, 10u, 11u})
        mdlBitMask_setBit(mask, i, true);
    EXPECT_EQ(text(), u"1-4,8,10,11");
    TChar small[8] = u"xxxxxxx";
    // A limit of 5 allows exactly the five characters of "1-4,8", with the terminator stored after
    // them. Being cut is no error, but a limit of 0 is.
    EXPECT_EQ(tlBitMask_getAsString(small, 5, mask, 0), 0);
    EXPECT_EQ(std::u16string(small), u"1-4,8");
    EXPECT_EQ(tlBitMask_getAsString(small, 0, mask, 0), 0x8000);
    EXPECT_EQ(tlBitMask_getAsString(nullptr, 5, mask, 0), 0x8000);
    EXPECT_NE(tlBitMask_getAsString(small, 5, nullptr, 0), 0);
}

// ---- model look-ups -------------------------------------------------------------------------------

TEST_F(LevelMasks, ModelLookUpsByPositionAndId)
{
    DgnModel* dgnModel = tlDgnModel_getActive();
    ASSERT_NE(dgnModel, nullptr);
    EXPECT_EQ(tlDgnModel_getFromModelRef(model), dgnModel);
    EXPECT_EQ(tlDgnModel_getFromModelRef(nullptr), nullptr);
    UInt32 eof = mdlModelRef_getEof(model);
    // Position 1 leads to the first line of the design, recognised by its level 12. The look-up by
    // id must then return the same reference, not an equal copy.
    ElementRef first = tlDgnModel_findElemByFilePos(dgnModel, 1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(elementRef_getElement(first)->ehdr.level, 12u);
    UInt64 id = elementRef_getElemID(first);
    EXPECT_EQ(tlDgnModel_findElemByID(dgnModel, id), first);
    EXPECT_EQ(tlDgnModel_findElemByID(dgnModel, id + 1000), nullptr);
    // A position behind the end of the model and an id that no element has give null, as does a
    // null model.
    EXPECT_EQ(tlDgnModel_findElemByFilePos(dgnModel, eof + 10, 0), nullptr);
    EXPECT_EQ(tlDgnModel_findElemByFilePos(nullptr, 1, 0), nullptr);
    EXPECT_EQ(tlDgnModel_findElemByID(nullptr, id), nullptr);
}

}  // namespace

TEST(tlImage_getRGBEntryFromIndex, IndexOneBeyondAndTheLastWrapsToTheSecondTriple)
{
    byte palette[256 * 3];
    // Dividing by 3 gives the three bytes of a triple the same value, so the content read through
    // the pointer tells which triple it is.
    for (int i = 0; i < 256 * 3; ++i)
        palette[i] = static_cast<byte>(i / 3);  // each triple holds its position
    // Index i leads to triple i + 1, so 254 reaches the last one, 255. From 255 upwards the result
    // is triple 1, not triple 0.
    struct Case
    {
        int index;
        int triple;
    } cases[] = {{0, 1}, {1, 2}, {254, 255}, {255, 1}, {300, 1}};
    for (const auto& c : cases) {
        byte* entry = tlImage_getRGBEntryFromIndex(palette, c.index);
        // The result points into the caller's palette and is not a copy, so it is valid only as
        // long as the palette is.
        ASSERT_EQ(entry, palette + 3 * c.triple) << c.index;
        EXPECT_EQ(entry[0], c.triple);
    }
    EXPECT_EQ(tlImage_getRGBEntryFromIndex(palette, -1), nullptr);
    EXPECT_EQ(tlImage_getRGBEntryFromIndex(nullptr, 3), nullptr);
}
