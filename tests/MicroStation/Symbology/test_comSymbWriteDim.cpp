// Dimensions written through their dimension style: which properties a
// feature sets and marks as overrides, the element's own style when the
// feature names none, the dimension-scale prompt and its remembered answer,
// and a missing text style.
#include <gtest/gtest.h>

#include "symbologyWriteFixture.h"
#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <memory>

#include "comSymbWriteDim.h"
#include "DimensionStyle.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlDim.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "tlDgnFile.h"
#include "tlSymb.h"

namespace {
using testSupport::utf8;

// Each test changes the feature, calls write() and looks at the dimension style carried by the
// replacement element. The remembered scale answer is kept outside the fixture and outlives a
// test, so SetUp() resets it. As in the cell tests, dialog answers have to be scripted before
// write().
struct DimWrite : ::testing::Test, testSupport::SymbologyWriteState
{
    testSupport::TempDir temp{"dimWrite"};

    static void SetUpTestSuite() { testSupport::PluginResources::open(); }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }
    void SetUp() override
    {
        // A master unit holds 1000 units of resolution, so a style's Text_Height of 2 is read back
        // as 2000. Element 1 uses Std with scale 1, and element 2 uses Scaled with scale 3; the
        // scale tests choose between them with read().
        std::ofstream(temp / "dims.dgn.txt")
            << "dgnhost design file 1\n"
               "model 0 \"Plan\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "textstyle 1 \"Notes\" height=\"2500\"\n"
               "dimstyle 1 \"Std\" Text_Height_DISTANCE=\"2\" Text_FrameType_INTEGER=\"0\" "
               "General_DimensionScale_DOUBLE=\"1\" General_StackOffset_DISTANCE=\"1\"\n"
               "dimstyle 2 \"Big\" Text_Height_DISTANCE=\"2\" Text_FrameType_INTEGER=\"0\" "
               "General_DimensionScale_DOUBLE=\"1\" General_StackOffset_DISTANCE=\"1\"\n"
               "dimstyle 3 \"Scaled\" Text_Height_DISTANCE=\"2\" General_DimensionScale_DOUBLE=\"3\"\n"
               "el 1 id=101 type=dim style=1 tool=1 pts=0,0,0;3000,0,0\n"
               "el 2 id=102 type=dim style=3 tool=1 pts=0,0,0;3000,0,0\n"
               "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "dims.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        setFeature(FEATURE_TYPE_DIMENSION, 33, "Dims");
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearScript();
        // Another test may have left a different scale or toggle behind, so the answer is reset
        // before the element is read.
        comSymbWriteDim_setRemembered(1.0, true);
        read(1);
    }
    void TearDown() override
    {
        freeDescriptors();
        dgnhost_resetActiveModel();
    }
    int write()
    {
        // Each call starts again from descriptor and not from the previous result, so changes of
        // one write do not carry into the next.
        mdlElmdscr_freeAll(&replacement);
        return comSymb_writeDimension(&element, descriptor, &replacement, &replaced, &params, model, true);
    }
    // Reads the style from the latest replacement. After a refused write replacement is null, so
    // this and the helpers below may be called only when a write has succeeded.
    std::unique_ptr<DimensionStyle> written() { return mdlDim_getDimensionStyle(&replacement->el, model); }
    std::u16string styleName()
    {
        WChar name[128] = {};
        mdlDim_getDimStyleName(name, 128, &replacement->el, model);
        return name;
    }
    double distance(DimStyleProp prop)
    {
        // The getter's status is not checked. The start value of -1 matches none of the expected
        // distances, so a value that was never filled in fails the test.
        double value = -1;
        written()->GetDistanceProp(value, prop, mdlModelRef_getDgnModel(model));
        return value;
    }
    double real(DimStyleProp prop)
    {
        double value = -1;
        written()->GetDoubleProp(value, prop);
        return value;
    }
    bool flag(DimStyleProp prop)
    {
        // A property that could not be read looks the same as one that is false, so this helper
        // only proves something where true is expected.
        bool value = false;
        written()->GetBooleanProp(value, prop);
        return value;
    }
};

TEST_F(DimWrite, TheNamedStyleTakesOnlyTheSwitchedOnValues)
{
    std::strcpy(feature->symbology.dimStyle, "Big");
    feature->dimStyleToggle = 1;
    // All three values differ from those of style Big, but only the height toggle goes on below. A
    // value that leaked through without its toggle would show.
    feature->symbology.dimTextHeight = 5;
    feature->symbology.dimTextFrame = 1;
    feature->symbology.dimStackOffset = 4;
    // Off: the frame and the stack offset stay the style's.
    feature->dimTextHeightToggle = 1;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(styleName(), u"Big");
    // 5 master units at 1000 units each. The height also has to be marked as an override, or the
    // element would not record that it departs from its style.
    EXPECT_DOUBLE_EQ(distance(DIMSTYLE_PROP_Text_Height_DISTANCE), 5000.0);
    EXPECT_TRUE(flag(DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT));
    int frame = -1;
    written()->GetIntegerProp(frame, DIMSTYLE_PROP_Text_FrameType_INTEGER);
    EXPECT_EQ(frame, 0);
    EXPECT_DOUBLE_EQ(distance(DIMSTYLE_PROP_General_StackOffset_DISTANCE), 1000.0);

    // Switched on, they are written too.
    feature->textFrameToggle = feature->stackOffsetToggle = 1;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    written()->GetIntegerProp(frame, DIMSTYLE_PROP_Text_FrameType_INTEGER);
    EXPECT_EQ(frame, 1);
    EXPECT_DOUBLE_EQ(distance(DIMSTYLE_PROP_General_StackOffset_DISTANCE), 4.0);
}

TEST_F(DimWrite, WithoutAStyleNameTheElementsOwnStyleChanges)
{
    feature->dimTextHeightToggle = 1;
    feature->symbology.dimTextHeight = 7;
    // dimStyleToggle is off, so the change has to start from Std, the style of element 1.
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(styleName(), u"Std");
    EXPECT_DOUBLE_EQ(distance(DIMSTYLE_PROP_Text_Height_DISTANCE), 7000.0);
    // The element in the model is as it was.
    MSElementDescr* again = nullptr;
    // Read again from the file, because write() hands its change back in replacement. The height
    // is still 2 * 1000 = 2000 there, while the replacement has 7000.
    ASSERT_NE(mdlElmdscr_read(&again, 1, model, 0, nullptr), 0u);
    double height = 0;
    mdlDim_getDimensionStyle(&again->el, model)
        ->GetDistanceProp(height, DIMSTYLE_PROP_Text_Height_DISTANCE, mdlModelRef_getDgnModel(model));
    EXPECT_DOUBLE_EQ(height, 2000.0);
    mdlElmdscr_freeAll(&again);
}

TEST_F(DimWrite, TheFeaturesExtensionLinesAreSetOnEveryPointWhereTheElementDiffers)
{
    std::strcpy(feature->symbology.dimStyle, "Big");
    feature->dimStyleToggle = 1;
    feature->extensionLinesToggle = 1;
    // The feature is given the opposite of what the element shows, so the two differ whatever the
    // element's starting state is.
    bool elementShows = params.elementSymbology->dimExtLinesShown != 0;
    feature->symbology.dimExtLinesShown = !elementShows;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    for (int point : {0, 1}) {
        // Starts at the old value, so a point whose setting was never changed fails the check.
        bool shown = elementShows;
        ASSERT_EQ(mdlDim_getExtensionLine(&shown, &replacement->el, model, point), SUCCESS);
        EXPECT_EQ(shown, !elementShows) << point;
    }
    // The element's own lines stand as they are when the feature agrees.
    feature->symbology.dimExtLinesShown = elementShows;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    // When both agree no extension line linkage is added. The write began from the original
    // descriptor, so the linkage of the first write cannot appear here.
    EXPECT_TRUE(mdlLinkage_find(&replacement->el, DIMLINKAGE_ExtensionLines, nullptr) == nullptr);
}

TEST_F(DimWrite, ADimensionOfScaleOneNeverAsks)
{
    params.interactive = 1;
    // 2.5 is remembered so that a wrongly reused answer would show in the style. The dimension
    // keeps scale 1, and the write sets the remembered scale to 1 as well.
    comSymbWriteDim_setRemembered(2.5, true);
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_DOUBLE_EQ(real(DIMSTYLE_PROP_General_DimensionScale_DOUBLE), 1.0);
    EXPECT_DOUBLE_EQ(comSymbWriteDim_rememberedScale(), 1.0);
}

TEST_F(DimWrite, ReusedAnswersKeepEachScaleOrGiveOneByTheToggle)
{
    read(2);
    params.reuseAnswers = 1;
    // With the second argument true each dimension keeps its own scale, here 3. With false the
    // remembered scale replaces it, so the same element gets 1.
    comSymbWriteDim_setRemembered(1.0, true);
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    EXPECT_DOUBLE_EQ(real(DIMSTYLE_PROP_General_DimensionScale_DOUBLE), 3.0);
    comSymbWriteDim_setRemembered(1.0, false);
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    EXPECT_DOUBLE_EQ(real(DIMSTYLE_PROP_General_DimensionScale_DOUBLE), 1.0);
}

TEST_F(DimWrite, TheScalePromptAppliesTheAnswerOrAbortsTheChange)
{
    read(2);
    params.interactive = 1;
    std::u16string shown;
    // Captured before the new value is set, so it holds the text the prompt opened with: the
    // element's scale of 3 with six decimals.
    dgnhost_scriptInspect(0, [&](MSDialog* db) { shown = dgnhost_itemShownText(db, DITEM_Text, 59700); });
    // The sign is dropped: -2.5 is applied as 2.5.
    dgnhost_scriptSetValue(0, DITEM_Text, 59700, u"-2.5");
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    EXPECT_EQ(shown, u"3.000000");
    EXPECT_DOUBLE_EQ(real(DIMSTYLE_PROP_General_DimensionScale_DOUBLE), 2.5);

    // The first write used up its script, so the second needs its own button. 60001 cancels; the
    // write then returns 0, leaves no replacement and clears written.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(replacement, nullptr);
    EXPECT_EQ(params.written, 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Change All operation aborted by user.");
}

TEST_F(DimWrite, AMissingTextStyleLeavesTheDimension)
{
    feature->textStyleToggle = 1;
    // The design defines only the text style Notes. A missing style refuses the whole change, not
    // just the style, and the message names both the style and the feature.
    std::strcpy(feature->symbology.textStyle, "Labels");
    params.interactive = 1;
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(replacement, nullptr);
    EXPECT_EQ(params.written, 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: text style 'Labels' is not defined in this model. The feature 'Dims' could not be applied.");

    // A style the model has is set by its id.
    std::strcpy(feature->symbology.textStyle, "Notes");
    // The refused write left this at 0, so it is set again before the next one.
    params.written = 1;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    int id = 0;
    written()->GetIntegerProp(id, DIMSTYLE_PROP_Text_TextStyleID_INTEGER);
    EXPECT_EQ(id, 1);
}

}  // namespace
