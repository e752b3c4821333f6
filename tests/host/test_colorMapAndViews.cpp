// The stand-in's colour maps (extended colours, colour information, the
// invalid colour) and the views' windows and background colours.
#include <gtest/gtest.h>

#include <fstream>

#include "mdlColor.h"
#include "mdlColorDriver.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "mdlView.h"
#include "mdlViewDriver.h"
#include "msElement.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msWindow.h"
#include "testSupport.h"

namespace {

// Compares the three channels one by one, so that a check on a colour is a single expectation.
bool sameRgb(const RgbColorDef& a, const RgbColorDef& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

TEST(ColorMap, ExtendedColoursAndColourInformation)
{
    dgnhost_resetActiveModel();
    DgnColorMap map = DgnColorMap::GetForDisplay(mdlModelRef_getActive());
    ASSERT_TRUE(map.IsValid());

    // The RGB of colour 5 of the default table is still made an extended colour.
    UInt32 magenta = map.CreateElementColor({255, 0, 255}, nullptr, nullptr);
    // An extended colour is the flag combined with red, green and blue in the low 24 bits, red
    // highest: {1, 2, 3} gives 0x010203. An empty book name counts as no book.
    EXPECT_EQ(magenta, COLOR_TRUECOLOR_FLAG | 0xFF00FFu);
    EXPECT_EQ(map.CreateElementColor({1, 2, 3}, u"", nullptr), COLOR_TRUECOLOR_FLAG | 0x010203u);
    EXPECT_EQ(map.CreateElementColor({1, 2, 3}, u"RAL", u"1000"), INVALID_COLOR);  // no colour books
    // As a 32-bit value, -256 is 0xFFFFFF00, far outside the table indexes 0 to 255.
    EXPECT_EQ(INVALID_COLOR, static_cast<UInt32>(-256));

    ElementColorInfo info;
    ASSERT_EQ(map.ExtractElementColorInfo(&info, 5), SUCCESS);
    EXPECT_TRUE(info.isIndexColor);
    EXPECT_EQ(info.index, 5);
    EXPECT_TRUE(sameRgb(info.rgb, {255, 0, 255}));
    // For an extended colour the channels are unpacked from the value itself, and the index is -1
    // because no table entry is involved.
    ASSERT_EQ(map.ExtractElementColorInfo(&info, COLOR_TRUECOLOR_FLAG | 0x102030u), SUCCESS);
    EXPECT_FALSE(info.isIndexColor);
    EXPECT_EQ(info.index, -1);
    EXPECT_TRUE(sameRgb(info.rgb, {0x10, 0x20, 0x30}));
    EXPECT_TRUE(info.bookName.empty());
    // None of these is a table index or an extended colour; 256 is the first number past the
    // table.
    for (UInt32 bad : {COLOR_BYLEVEL, COLOR_BYCELL, INVALID_COLOR, 256u})
        EXPECT_EQ(map.ExtractElementColorInfo(&info, bad), ERROR) << bad;
    EXPECT_EQ(map.ExtractElementColorInfo(nullptr, 5), ERROR);

    RgbColorDef rgb{};
    // 255 is the last valid index, so 256 and -1 test both edges of the range.
    ASSERT_EQ(map.GetTableColor(&rgb, 255), SUCCESS);
    EXPECT_TRUE(sameRgb(rgb, {0, 0, 0}));
    EXPECT_EQ(map.GetTableColor(&rgb, 256), ERROR);
    EXPECT_EQ(map.GetTableColor(&rgb, -1), ERROR);
}

TEST(ColorMap, ModelWithoutAFileHasNoMap)
{
    testSupport::TempDir dir("colormap");
    {
        // The inner block closes the stream, so the text is completely written before the design
        // file is opened. The reference names a file that is not in the folder.
        std::ofstream out(dir / "main.dgn.txt", std::ios::binary);
        out << "dgnhost design file 1\n"
               "model 0 \"Default\"\n"
               "ref number=1 file=\"gone.dgn\" model=\"Lost\"\n"
               "end\n";
    }
    ASSERT_EQ(dgnhost_openDesignFile((dir / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    ModelRefIterator* refs = nullptr;
    ASSERT_EQ(mdlModelRefIterator_create(&refs, mdlModelRef_getActive(), MRITERATE_PrimaryChildRefs, -1), SUCCESS);
    // The model reference is used after the iterator has been freed, so it must not belong to the
    // iterator.
    DgnModelRefP gone = mdlModelRefIterator_getFirst(refs);
    mdlModelRefIterator_free(&refs);
    ASSERT_NE(gone, nullptr);
    DgnColorMap map = DgnColorMap::GetForDisplay(gone);
    // The reference exists although its file is missing, but its map is invalid. Calls on such a
    // map answer with an error value, so callers may test either the map or the result.
    EXPECT_FALSE(map.IsValid());
    EXPECT_EQ(map.CreateElementColor({1, 2, 3}, nullptr, nullptr), INVALID_COLOR);
    ElementColorInfo info;
    EXPECT_EQ(map.ExtractElementColorInfo(&info, 5), ERROR);
    EXPECT_FALSE(DgnColorMap::GetForDisplay(nullptr).IsValid());
    // Drops the design file opened above, so that later tests don't run with it as the active
    // model.
    dgnhost_resetActiveModel();
}

TEST(Views, WindowsAndBackgroundColours)
{
    dgnhost_resetViews();
    EXPECT_TRUE(mdlView_isVisible(0));
    ASSERT_NE(mdlView_getWindow(0), nullptr);
    // After a reset only view 0 is open. A closed view has no window, so the pointer must be null
    // exactly where the view isn't visible.
    for (int view = 1; view < MAX_VIEWS; ++view) {
        EXPECT_FALSE(mdlView_isVisible(view)) << view;
        EXPECT_EQ(mdlView_getWindow(view), nullptr) << view;
    }
    EXPECT_FALSE(mdlView_isVisible(-1));
    EXPECT_FALSE(mdlView_isVisible(MAX_VIEWS));

    // The background is set while view 3 is still closed and must survive the opening.
    ASSERT_EQ(dgnhost_setViewBackground(3, {10, 20, 30}), SUCCESS);
    ASSERT_EQ(dgnhost_setViewOpen(3, true), SUCCESS);
    RgbColorDef rgb{};
    ASSERT_EQ(mdlColor_getWindowColorDef(&rgb, mdlView_getWindow(3), COLORMODE_Background), SUCCESS);
    EXPECT_TRUE(sameRgb(rgb, {10, 20, 30}));
    // Colours belong to single views, so view 0 keeps its black.
    ASSERT_EQ(mdlColor_getWindowColorDef(&rgb, mdlView_getWindow(0), COLORMODE_Background), SUCCESS);
    EXPECT_TRUE(sameRgb(rgb, {0, 0, 0}));

    // Without a window, and for a window that shows no view: the host's own background.
    dgnhost_setBackgroundColor({200, 201, 202});
    ASSERT_EQ(mdlColor_getWindowColorDef(&rgb, nullptr, COLORMODE_Background), SUCCESS);
    EXPECT_TRUE(sameRgb(rgb, {200, 201, 202}));
    // This window was not handed out by any view, so the lookup finds no view for it and falls
    // back as it does for null.
    MSWindow dialogWindow;
    ASSERT_EQ(mdlColor_getWindowColorDef(&rgb, &dialogWindow, COLORMODE_Background), SUCCESS);
    EXPECT_TRUE(sameRgb(rgb, {200, 201, 202}));
    // A null window is allowed, but an unknown colour mode or a missing output is not.
    EXPECT_EQ(mdlColor_getWindowColorDef(&rgb, nullptr, 0), ERROR);
    EXPECT_EQ(mdlColor_getWindowColorDef(nullptr, nullptr, COLORMODE_Background), ERROR);

    ASSERT_EQ(dgnhost_setViewOpen(3, false), SUCCESS);
    EXPECT_EQ(mdlView_getWindow(3), nullptr);
    EXPECT_EQ(dgnhost_setViewOpen(8, true), ERROR);
    EXPECT_EQ(dgnhost_setViewBackground(-1, {1, 1, 1}), ERROR);
    // The host's background is shared state like the views, so both are put back for the tests
    // that follow.
    dgnhost_setBackgroundColor({0, 0, 0});
    dgnhost_resetViews();
}
