// The active text style by name or none, and its line-spacing type.
#include <gtest/gtest.h>

#include <string>

#include "mdlModelRef.h"
#include "mdlTextStyleActive.h"
#include "mdlTextStyleActiveDriver.h"
#include "msapiText.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlText.h"
#include "tlTextStyle.h"

namespace {

// Loads a design with two styles and starts with none active. The active style is kept by the
// host, so it is reset before the test and again after it.
struct TextStyles : ::testing::Test
{
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        const char* text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "textstyle 1 \"Notes\"\n"
                           "textstyle 2 \"Titles\"\n"
                           "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(text, nullptr), SUCCESS);
        model = mdlModelRef_getActive();
        dgnhost_resetActiveTextStyle();
    }
    void TearDown() override
    {
        dgnhost_resetActiveTextStyle();
        dgnhost_resetActiveModel();
    }
};

TEST_F(TextStyles, ActiveByNameOrNone)
{
    EXPECT_EQ(tlText_getActiveLineSpaceType(), 0);
    // The line-spacing type can be set only while a style is active; without one the call fails
    // and reading gives 0.
    EXPECT_EQ(tlText_setActiveLineSpaceType(3), 0x8000);  // no active style
    EXPECT_EQ(tlTextStyle_setActiveByName(u"Missing", nullptr, model, false), 0x8000);
    // A name that is not found leaves the active style as it was, here none, which has the id 0.
    EXPECT_EQ(mdlTextStyle_getActiveId(), 0u);
    ASSERT_EQ(tlTextStyle_setActiveByName(u"Titles", nullptr, model, false), 0);
    EXPECT_EQ(std::u16string(mdlTextStyle_getActiveName()), u"Titles");
    EXPECT_EQ(mdlTextStyle_getActiveId(), 2u);
    EXPECT_EQ(tlText_setActiveLineSpaceType(3), 0);
    EXPECT_EQ(tlText_getActiveLineSpaceType(), 3);
    EXPECT_EQ(msapiText_getActiveLineSpacingType(), 3u);
    // The bits are handed through unchanged and are read back from the active overrides below.
    TextStyleOverrideFlags flags{0x12};
    ASSERT_EQ(tlTextStyle_setActiveByName(u"Notes", &flags, model, true), 0);
    EXPECT_EQ(mdlTextStyle_getActiveOverrides().bits, 0x12u);
    // The 3 was set while Titles was active. Changing to Notes drops it, so it must be set again
    // after a change of style.
    EXPECT_EQ(tlText_getActiveLineSpaceType(), 0);  // the property is the style's own
    EXPECT_EQ(tlTextStyle_setActiveNone(), 0);
    EXPECT_EQ(mdlTextStyle_getActiveId(), 0u);
    EXPECT_EQ(std::u16string(mdlTextStyle_getActiveName()), u"");
}

}  // namespace
