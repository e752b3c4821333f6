// Images the stand-in makes: PNG files written and read back through
// libpng, scaling, and the capture of what was drawn into a window (its
// draw log drawn again: rectangles, lines, images, the strokes of elements).
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <set>
#include <tuple>
#include <vector>

#include "dlmSystem.h"
#include "mdlElmdscr.h"
#include "mdlImage.h"
#include "mdlLine.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msWindow.h"

namespace {
using Pixel = std::tuple<int, int, int>;

// Pixel (x, y) of a planar-by-row image.
Pixel at(const byte* image, const Point2d& size, int x, int y)
{
    // Each row is stored as size.x red bytes, then as many green, then blue. In an image 4 wide,
    // pixel (1, 1) is made of bytes 13, 17 and 21. Nothing is checked, so x and y must lie inside
    // the image.
    return {image[(3 * y) * size.x + x], image[(3 * y + 1) * size.x + x], image[(3 * y + 2) * size.x + x]};
}

std::vector<byte> gradient(const Point2d& size)
{
    // Red grows with x and green with y, so a pixel tells where it came from: (3, 1) is (120, 60,
    // 200). This holds up to 7 columns and 5 rows; beyond that the products no longer fit a byte
    // and wrap.
    std::vector<byte> image(size_t(size.x) * size_t(size.y) * 3);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            for (int k = 0; k < 3; ++k)
                image[size_t((3 * y + k) * size.x + x)] = byte(k == 0 ? x * 40 : k == 1 ? y * 60 : 200);
    return image;
}

TEST(ImagePng, WrittenPngFilesReadBackPixelForPixel)
{
    testSupport::TempDir dir{"png"};
    const Point2d size{5, 3};
    const std::vector<byte> image = gradient(size);
    const std::u16string file = testSupport::wide((dir / "picture.png").string());
    ASSERT_EQ(SUCCESS, mdlImage_writeFileFromRGB(file.c_str(), IMAGEFILE_PNG, image.data(), &size));
    EXPECT_EQ("\x89PNG", testSupport::readFile(dir / "picture.png").substr(0, 4));
    EXPECT_EQ(IMAGEFILE_PNG, mdlImage_typeFromFile(file.c_str()));
    EXPECT_EQ(IMAGEFILE_PNG, mdlImage_typeFromExtension(u"Cell.PNG"));
    byte* back = nullptr;
    Point2d backSize{};
    // IMAGEFILE_Unknown leaves it to the reader to find the type. The pixels come back in a buffer
    // that the caller has to release with dlmSystem_mdlFree.
    ASSERT_EQ(SUCCESS, mdlImage_readFileToRGB(&back, &backSize, file.c_str(), IMAGEFILE_Unknown, nullptr));
    EXPECT_EQ(5, backSize.x);
    EXPECT_EQ(3, backSize.y);
    EXPECT_EQ(image, std::vector<byte>(back, back + image.size()));
    dlmSystem_mdlFree(back);
    // Only PNG is written; nothing is written for a bad size.
    EXPECT_EQ(ERROR, mdlImage_writeFileFromRGB(file.c_str(), IMAGEFILE_BMP, image.data(), &size));
    const Point2d empty{0, 3};
    EXPECT_EQ(ERROR, mdlImage_writeFileFromRGB(file.c_str(), IMAGEFILE_PNG, image.data(), &empty));
    // A file that only begins like one is refused.
    std::ofstream(dir / "bad.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n broken", 15);
    // The 15 bytes are the full 8-byte PNG signature and 7 more that form no chunk, so the type is
    // recognised and the failure comes from decoding.
    EXPECT_EQ(IMAGE_ERROR_BadFormat,
              mdlImage_readFileToRGB(&back, &backSize, testSupport::wide((dir / "bad.png").string()).c_str(),
                                     IMAGEFILE_Unknown, nullptr));
}

TEST(ImagePng, ScalingTakesThePixelUnderEachCentre)
{
    const Point2d size{4, 2};
    const std::vector<byte> image = gradient(size);
    byte* scaled = nullptr;
    const Point2d half{2, 1};
    // Halving puts the centre of target pixel (0, 0) at (0.5 * 2, 0.5 * 2) = (1, 1) in the source,
    // and that of (1, 0) at (3, 1). Nothing is averaged, so the colours must match those source
    // pixels exactly.
    ASSERT_EQ(SUCCESS, mdlImage_scaleRGB(&scaled, &half, image.data(), &size));
    EXPECT_EQ(at(image.data(), size, 1, 1), at(scaled, half, 0, 0));
    EXPECT_EQ(at(image.data(), size, 3, 1), at(scaled, half, 1, 0));
    dlmSystem_mdlFree(scaled);
    EXPECT_EQ(ERROR, mdlImage_scaleRGB(&scaled, &half, nullptr, &size));
}

// Gives each test a newly opened window with an empty past. The pointer belongs to the host's
// dialogs and is not to be used after dgnhost_resetDialogs.
class Capture : public ::testing::Test
{
protected:
    MSDialog* window = nullptr;
    void SetUp() override
    {
        dgnhost_resetDialogs();
        ASSERT_EQ(SUCCESS, dgnhost_defineDialog(7902, u"Canvas", nullptr, 0, 0, 200, 200));
        window = mdlDialog_open(nullptr, 7902);
        ASSERT_NE(nullptr, window);
    }
    void TearDown() override { dgnhost_resetDialogs(); }
    // Collects the distinct colours, so a test can show that no unexpected shade was drawn
    // anywhere in the image.
    std::set<Pixel> colours(const byte* image, const Point2d& size)
    {
        std::set<Pixel> out;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                out.insert(at(image, size, x, y));
        return out;
    }
};

TEST_F(Capture, RectanglesLinesAndImagesAreDrawnAgainInOrder)
{
    // Both corners belong to the rectangle: 10 to 29 is 20 columns. The captured image counts from
    // the area's own corner, so window pixel (25, 15) is image pixel (15, 5).
    const BSIRect area{{10, 10}, {29, 19}};  // 20 x 10 pixels
    const BSIRect left{{10, 10}, {19, 19}};
    mdlWindow_rectFill(window, &area, WINDOW_COLOR_Foreground);
    // This covers the left half of the fill. Drawn again in the wrong order, the fill would hide
    // it and pixel (0, 0) would be black.
    mdlWindow_rectClear(window, &left);
    const Point2d line[] = {{20, 15}, {29, 15}};
    mdlWindow_lineDraw(window, line, 2, WINDOW_COLOR_Background);
    const Point2d two{2, 2};
    // Two rows of six bytes, each with two red, two green and two blue values, make four pure red
    // pixels. The target corner is also 2 x 2, so they land unscaled on image pixels (18, 8) to
    // (19, 9).
    const std::vector<byte> red = {255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0};
    const BSIRect corner{{28, 18}, {29, 19}};
    mdlWindow_rgbDataDraw(window, &corner, red.data(), &two, nullptr);
    byte* image = nullptr;
    Point2d size{};
    ASSERT_EQ(SUCCESS, mdlWindow_captureRGB(&image, &size, window, &area));
    EXPECT_EQ(20, size.x);
    EXPECT_EQ(10, size.y);
    EXPECT_EQ(Pixel(255, 255, 255), at(image, size, 0, 0));   // cleared
    EXPECT_EQ(Pixel(0, 0, 0), at(image, size, 15, 0));        // filled black
    EXPECT_EQ(Pixel(255, 255, 255), at(image, size, 15, 5));  // the white line
    EXPECT_EQ(Pixel(255, 0, 0), at(image, size, 19, 9));      // the image's corner
    dlmSystem_mdlFree(image);
    const BSIRect inverted{{5, 5}, {4, 4}};
    EXPECT_EQ(ERROR, mdlWindow_captureRGB(&image, &size, window, &inverted));
}

TEST_F(Capture, ElementsDrawnIntoTheWindowAreStrokedInTheirColour)
{
    ASSERT_EQ(SUCCESS, dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                                              "level 64 \"Default\" code=0\nend\n",
                                              nullptr));
    MSElement el{};
    const DPoint3d points[] = {{0, 0, 0}, {100, 100, 0}};
    ASSERT_EQ(SUCCESS, mdlLine_create(&el, nullptr, points));
    el.hdr.dhdr.color = 3;
    MSElementDescrP line = nullptr;
    ASSERT_EQ(SUCCESS, mdlElmdscr_new(&line, nullptr, &el));
    const BSIRect area{{0, 0}, {20, 20}};
    mdlWindow_rectFill(window, &area, WINDOW_COLOR_Foreground);
    ViewFlags flags{};
    // The 100 x 100 units are spread over 21 x 21 pixels with y turned round: (0, 0) goes to the
    // lower left pixel (0, 20), (50, 50) to (10, 10) and (100, 100) to (20, 0).
    const DPoint3d origin{0, 0, 0}, extent{100, 100, 1};
    ASSERT_EQ(SUCCESS, mdlElmdscr_extendedDisplayToWindow(window, &area, &flags, &origin, &extent, nullptr, false,
                                                          false, line, nullptr));
    // The descriptor can go before the capture, which draws from the strokes kept in the window's
    // log and not from the element.
    mdlElmdscr_freeAll(&line);
    // The fill was logged before the element, so back() is the element's entry, and its one
    // segment makes one stroke.
    ASSERT_EQ(1u, window->drawLog.back().strokes.size());
    byte* image = nullptr;
    Point2d size{};
    ASSERT_EQ(SUCCESS, mdlWindow_captureRGB(&image, &size, window, &area));
    // The diagonal from the lower left to the upper right, in red.
    EXPECT_EQ(Pixel(255, 0, 0), at(image, size, 0, 20));
    EXPECT_EQ(Pixel(255, 0, 0), at(image, size, 10, 10));
    EXPECT_EQ(Pixel(255, 0, 0), at(image, size, 20, 0));
    EXPECT_EQ(Pixel(0, 0, 0), at(image, size, 0, 0));
    // Black and red alone: the line is drawn without blended edge pixels.
    EXPECT_EQ(2u, colours(image, size).size());
    dlmSystem_mdlFree(image);
}
}  // namespace
