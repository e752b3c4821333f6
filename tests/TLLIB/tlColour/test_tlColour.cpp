// Extended element colours of RGB values and the background colour of the
// first open view.
#include <gtest/gtest.h>

#include "mdlColorDriver.h"
#include "mdlModelRef.h"
#include "mdlView.h"
#include "mdlViewDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlColour.h"

namespace {

bool sameRgb(const RgbColorDef& a, const RgbColorDef& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

TEST(tlColour, ElementColourFromRGBIsAlwaysExtended)
{
    dgnhost_resetActiveModel();
    DgnModelRefP model = mdlModelRef_getActive();
    UInt32 colour = 0;
    // Colour 5 of the default table has this RGB; the element colour is still the extended one.
    RgbColorDef magenta{255, 0, 255};
    ASSERT_EQ(tlColour_elementColourFromRGB(&colour, &magenta, model), 0);
    EXPECT_EQ(colour, COLOR_TRUECOLOR_FLAG | 0xFF00FFu);
    RgbColorDef rgb{};
    ASSERT_EQ(tlColour_rgbColourFromRaw(&rgb, colour, model), 0);
    EXPECT_TRUE(sameRgb(rgb, magenta));

    colour = 77;
    EXPECT_EQ(tlColour_elementColourFromRGB(nullptr, &magenta, model), TLLIB_ERROR);
    EXPECT_EQ(tlColour_elementColourFromRGB(&colour, nullptr, model), TLLIB_ERROR);
    EXPECT_EQ(tlColour_elementColourFromRGB(&colour, &magenta, nullptr), TLLIB_ERROR);
    EXPECT_EQ(colour, 77u);
}

TEST(tlColour, BackgroundOfTheFirstOpenView)
{
    dgnhost_resetViews();
    for (int view = 0; view < MAX_VIEWS; ++view)
        dgnhost_setViewBackground(view, {static_cast<byte>(view), 0, 0});
    struct Case
    {
        int open[MAX_VIEWS];
        int red;  // the background's red, the number of the view it comes from
    } cases[] = {
        {{1, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{0, 0, 1, 0, 1, 0, 0, 0}, 2},
        {{0, 0, 0, 0, 0, 0, 0, 1}, 7},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 99},  // no open view: the host's background without a window
    };
    dgnhost_setBackgroundColor({99, 99, 99});
    for (const Case& c : cases) {
        for (int view = 0; view < MAX_VIEWS; ++view)
            dgnhost_setViewOpen(view, c.open[view] != 0);
        RgbColorDef rgb = tlColour_getCurrentBackgroundCD();
        EXPECT_EQ(rgb.red, c.red);
    }
    dgnhost_setBackgroundColor({0, 0, 0});
    dgnhost_resetViews();
}

// The host's table as it hands it out: colour i's triple at bytes 3i to
// 3i + 2 (the default table's 1 is blue, 3 red, 254 the grey 224, 255
// black); 255 stands for every value the table does not hold.
TEST(tlColour, TableEntryOfAColourIsItsOwnTriple)
{
    byte table[768] = {};
    ASSERT_EQ(mdlColor_getColorTable(table, nullptr), SUCCESS);
    const struct
    {
        UInt32 colour;
        byte red, green, blue;
    } cases[] = {
        {1, 0, 0, 255}, {3, 255, 0, 0},         {254, 224, 224, 224},
        {255, 0, 0, 0}, {0x01000005u, 0, 0, 0}, {0xFFFFFFFFu, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const byte* entry = tlColour_tableEntry(table, c.colour);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry[0], c.red) << c.colour;
        EXPECT_EQ(entry[1], c.green) << c.colour;
        EXPECT_EQ(entry[2], c.blue) << c.colour;
    }
    EXPECT_EQ(tlColour_tableEntry(nullptr, 1), nullptr);
}
