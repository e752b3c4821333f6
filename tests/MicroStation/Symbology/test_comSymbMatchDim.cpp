// Dimensions, hatches and texts against their features.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "comSymbMatch.h"
#include "comSymbMatchDim.h"
#include "comSymbMatchText.h"
#include "comSymbText.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "mdlText.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringDynamic.h"

namespace {
using testSupport::utf8;

// One comparison's outcome, held by value so that a test can still look at it once the library's
// difference string has been freed.
struct Result
{
    bool matches;
    std::string differences;
    MATCH_SCORE score;
    SYMBOLOGY_DIFFERENCES flags;
};

// Holds one feature and one element that dim(), hatch() and text() put through one comparison per
// call. Both start value-initialised, so a test switches on just what it wants compared. Within a
// test the changes pile up: a later call still sees the toggles, weights and values set before it
// unless the test takes them back.
struct Delegates : ::testing::Test
{
    TLLIB_SYMBOLOGYDIALOG feature{};
    ELEMENT_SYMBOLOGY element{};
    DgnModelRef* model = nullptr;
    CONFIG_SETTINGS saved{};
    // Reaches the comparison through dim() alone; hatch() and text() pass a constant 0 in its
    // place.
    double errorScale = 0;

    void SetUp() override
    {
        // Saved before the assertion below. When that fails, GoogleTest skips the test body but
        // still runs TearDown, which would otherwise write an empty configuration over the global
        // one.
        saved = gSettings.config;
        // Text style 2, "Notes", is the one style in this file. The read-error cases rely on that:
        // id 9 and the name "Unknown" have nothing to find here.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "textstyle 2 \"Notes\" font=\"3\" width=\"2000\" height=\"2000\"\n"
                                         "end\n",
                                         nullptr),
                  0);
        model = mdlModelRef_getActive();
    }
    // The configuration and the active model are global, so whatever a test sets in them would
    // reach the tests that run after it.
    void TearDown() override
    {
        gSettings.config = saved;
        dgnhost_resetActiveModel();
    }

    // Takes the comparison as a callable because the three functions have different parameter
    // lists; the lambdas in dim(), hatch() and text() fill in the rest and leave only the four
    // outputs and inputs handled here.
    template <typename Compare>
    Result run(Compare compare, bool stopAtFirst)
    {
        // A fresh zeroed result for each run, so that the counts a test expects come from a single
        // comparison.
        Result r{};
        TChar* differences = nullptr;
        r.matches = compare(&differences, &r.flags, stopAtFirst, &r.score);
        // The text has to be converted before the free below. A null pointer becomes an empty
        // string, which lets tests compare text without a null check.
        r.differences = differences ? utf8(differences) : "";
        tlStringDynamic_free(&differences);
        return r;
    }
    Result dim(bool useRanges = false, bool stopAtFirst = false)
    {
        return run(
            [&](TChar** d, SYMBOLOGY_DIFFERENCES* fl, bool stop, MATCH_SCORE* s) {
                return comSymbMatch_dim(&feature, &element, 1, 1, errorScale, nullptr, d, useRanges, fl, stop, s, model,
                                        0, 0, u"", u"");
            },
            stopAtFirst);
    }
    Result hatch()
    {
        return run(
            [&](TChar** d, SYMBOLOGY_DIFFERENCES* fl, bool stop, MATCH_SCORE* s) {
                return comSymbMatch_hatch(&feature, &element, 1, 1, 0, nullptr, d, false, fl, stop, s, model, 0, 0, 0,
                                          0, u"", u"");
            },
            false);
    }
    Result text(bool useRanges = false)
    {
        return run(
            [&](TChar** d, SYMBOLOGY_DIFFERENCES* fl, bool stop, MATCH_SCORE* s) {
                return comSymbMatch_text(&feature, &element, 1, 1, 0, nullptr, d, useRanges, fl, stop, s, model, 0, 0);
            },
            false);
    }
};

TEST_F(Delegates, DimensionStylesAndTheirRanges)
{
    // A weight of 2 makes this test count three times: once for itself and twice more for the
    // weight.
    gSettings.config.weightDimensionStyle = 2;
    feature.dimStyleToggle = 1;
    Result r = dim();
    EXPECT_TRUE(r.matches);
    EXPECT_EQ(r.score.passed, 3);  // both none: one weighted pass
    EXPECT_EQ(r.score.points, 300);
    std::strcpy(feature.symbology.dimStyle, "Arch");
    std::strcpy(element.dimStyle, "Civil");
    feature.dimStyleRangeToggle = 1;
    std::strcpy(feature.dimStyleRange, "Ar*, Civ*");
    // "Civil" is not "Arch" but fits "Civ*" in the range list, so the weighted pass gives 3 x 100
    // again.
    EXPECT_EQ(dim(true).score.points, 300);  // a range match counts 100 points
    // The range is still filled in and switched on, but without useRanges only the style name
    // counts, and the text shows the feature's "Arch".
    r = dim(false);
    EXPECT_EQ(r.differences, "Dimension style (Arch)");
    gSettings.config.weightDimensionStyle = 0;
    // Switched off so that the points below come from the text style alone: one unweighted pass.
    feature.dimStyleToggle = 0;
    feature.textStyleToggle = 1;
    feature.textStyleRangeToggle = 1;
    std::strcpy(feature.symbology.textStyle, "Notes");
    std::strcpy(element.textStyle, "Notes2");
    std::strcpy(feature.textStyleRange, "Notes*");
    EXPECT_EQ(dim(true).score.points, 99);  // a text-style range match counts 99
    EXPECT_EQ(dim(false).differences, "Dim text style (Notes)");
}

TEST_F(Delegates, ExtensionLinesAndLeaderOnlyWhenShownAndUsed)
{
    // The extension offset is equal on both sides throughout, so it never shows up in the texts
    // below, even once extension lines are shown.
    feature.extensionColourToggle = feature.extensionOffsetToggle = feature.minimumLeaderToggle = 1;
    feature.symbology.dimExtLineColour = 3;
    element.dimExtLineColour = 4;
    feature.symbology.dimMinLeader = 5;
    element.dimMinLeader = 9;
    EXPECT_TRUE(dim().matches);  // no extension lines: none of them tested
    element.dimExtLinesShown = 1;
    // The leaders differ too, 5 against 9, but the element does not use a minimum leader yet, so
    // only the colour is reported.
    Result r = dim();
    EXPECT_EQ(r.differences, "Extension line colour (3)");
    element.dimUseMinLeader = 1;
    r = dim();
    // Finding the text at position 0 makes this a prefix check: it fixes the order of the two
    // differences and leaves the formatting of the leader's value open.
    EXPECT_EQ(r.differences.rfind("Extension line colour (3), Terminator min. leader (", 0), 0u) << r.differences;
}

TEST_F(Delegates, DimensionScaleWithinTheErrorScale)
{
    feature.dimScaleToggle = 1;
    feature.symbology.dimScale = 1.0;
    element.dimScale = 1.001;
    // With an error scale of 0 even a difference of 0.001 fails. The score is the smaller value
    // over the larger, 1 / 1.001 = 0.999, cut down to 99.
    Result r = dim();
    EXPECT_EQ(r.differences, "Dimension scale (1.00)");
    EXPECT_EQ(r.score.points, 99);
    errorScale = 1;  // within 1 %
    EXPECT_TRUE(dim().matches);
    errorScale = 0;
    // The larger of -1 and 0 is 0 and cannot be divided by, so the similarity has to come out as
    // 0.
    feature.symbology.dimScale = -1;
    element.dimScale = 0;
    r = dim();
    EXPECT_EQ(r.score.points, 0);  // no divisor
}

TEST_F(Delegates, ANoteSkipsPlacementAndTestsItsFrameOnlyWithText)
{
    feature.textOrientationToggle = feature.textLocationToggle = feature.dimJustificationToggle =
        feature.textFrameToggle = feature.notesTextFrameToggle = 1;
    feature.symbology.dimTextHorizontal = 2;
    feature.symbology.dimTextLocation = 1;
    feature.symbology.dimTextJustification = 1;
    feature.symbology.dimTextFrame = 1;
    feature.symbology.dimNoteFrame = 1;
    // The feature has no note type yet, so the four ordinary text tests report while the note
    // frame stays out of the list, although its toggle is on.
    Result r = dim();
    EXPECT_EQ(r.differences, "Orientation (Horizontal), Location (Above), Justification (Left), Text frame (Box)");
    feature.featureType = FEATURE_TYPE_NOTE;
    EXPECT_TRUE(dim().matches);  // not a note dimension
    // Now the feature and the element are both notes. Orientation, location, justification and the
    // plain text frame still differ, but the note frame alone is tested.
    element.dimType = 53;
    EXPECT_EQ(dim().differences, "Notes text frame (Line)");  // the multi-line note frame 1
    // Without text there is no frame to compare, so the difference just reported goes away
    // although dimNoteFrame is unchanged.
    element.dimStringEmpty = 1;
    EXPECT_TRUE(dim().matches);
}

// Each terminator is compared in steps, first by type and then by what that type uses. The arrow
// already differs in type, origin and stroke share type 1 and differ in character and font, and
// the dot shares type 2 and differs in its cell name.
TEST_F(Delegates, TerminatorTexts)
{
    feature.arrowSymbolToggle = feature.originSymbolToggle = feature.strokeSymbolToggle = feature.dotSymbolToggle =
        feature.noteSymbolToggle = 1;
    // None of the toggles above is named for the cell scale, yet its difference is listed first
    // and counted.
    feature.symbology.dimTermCellScale = 1;
    feature.symbology.dimArrow.symbolType = 1;
    feature.symbology.dimOrigin.symbolType = element.dimOrigin.symbolType = 1;
    feature.symbology.dimOrigin.symbolChar = 'A';
    feature.symbology.dimStroke.symbolType = element.dimStroke.symbolType = 1;
    feature.symbology.dimStroke.symbolFont = 3;
    feature.symbology.dimDot.symbolType = element.dimDot.symbolType = 2;
    std::strcpy(feature.symbology.dimDot.symbolCell, "ARROW");
    std::strcpy(element.dimDot.symbolCell, "DOT");
    Result r = dim();
    EXPECT_EQ(r.differences, "Terminator cell scale, Terminator arrow (Symbol), Terminator origin character, "
                             "Terminator stroke (font 3), Terminator dot (cell 'ARROW')");
    // The cell scale and four terminators fail; the note symbol, equal on both sides, is the one
    // pass.
    EXPECT_EQ(r.score.failed, 5);
    EXPECT_EQ(r.score.passed, 1);
    EXPECT_EQ(r.flags.flags[COMSYMBMATCH_FLAG(arrowSymbolToggle)], 1);
    EXPECT_EQ(r.flags.flags[COMSYMBMATCH_FLAG(noteSymbolToggle)], 0);
}

TEST_F(Delegates, HatchAnglesAndTheModifierBits)
{
    feature.hatchAngleToggle = feature.hatchColourToggle = 1;
    feature.symbology.patternAngle1 = -90;
    element.patternAngle1 = 270;
    feature.symbology.hatchColour = 3;
    element.hatchColour = 4;
    // Without 0x200 the colours 3 and 4 are not compared, which leaves the angle as the one test
    // counted.
    element.patternModifiers = 0x2;
    Result r = hatch();
    EXPECT_TRUE(r.matches);  // -90 is 270; the colour is the element's own only with 0x200
    EXPECT_EQ(r.score.passed, 1);
    element.patternModifiers = 0x2 | 0x200;
    element.patternAngle1 = 45;
    r = hatch();
    // Angles are compared as directions, but the text shows the feature's value as it was entered,
    // -90 and not 270.
    EXPECT_EQ(r.differences, "Hatch angle (-90°), Pattern colour (3)");
    feature.hatchSpacingToggle = 1;
    feature.symbology.patternKind = 1;
    // The angles still differ and their toggle is still on, yet with these bits, which lack 0x2,
    // they are not reported.
    element.patternModifiers = 0x1 | 0x4;
    feature.symbology.patternSpacing1 = element.patternSpacing1 = 2;
    feature.symbology.patternSpacing2 = 3;
    element.patternSpacing2 = 4;
    // The element's spacing is the value compared against the feature's.
    EXPECT_EQ(hatch().differences, "Cross-hatch spacing (4.000)");
}

TEST_F(Delegates, TextStylesFontsAndSizes)
{
    gSettings.config.weightTextStyle = 1;
    feature.featureType = FEATURE_TYPE_TEXT;
    feature.textStyleToggle = 1;
    feature.symbology.styleOverrides = 0x2;
    Result r = text();
    EXPECT_TRUE(r.matches);
    EXPECT_EQ(r.score.passed, 2);  // both none: a weighted pass, no override comparison
    // Equal names give the weighted pass of two; the style is then looked up in the design file,
    // not found, and adds one unweighted failure.
    std::strcpy(feature.symbology.textStyle, "Unknown");
    std::strcpy(element.textStyle, "Unknown");
    r = text();
    EXPECT_EQ(r.differences, "Textstyle read error");
    EXPECT_EQ(r.score.passed, 2);
    EXPECT_EQ(r.score.failed, 1);
    // The style fixes the font: the font test counts nothing.
    std::strcpy(feature.symbology.textStyle, "Notes");
    std::strcpy(element.textStyle, "Notes");
    // The size that style "Notes" gives in master units, so the element agrees with its style.
    element.textWidth = element.textHeight = 2;
    feature.fontToggle = 1;
    // The fonts differ, and this would fail if the font were tested while the style is in force.
    std::strcpy(feature.symbology.fontName, "Arial");
    std::strcpy(element.fontName, "Courier");
    r = text();
    EXPECT_TRUE(r.matches) << r.differences;
    EXPECT_EQ(r.score.passed, 3);
    // A mirrored text by its size's magnitude.
    feature.textStyleToggle = 0;
    feature.fontToggle = 0;
    feature.textWidthToggle = 1;
    feature.symbology.textWidth = 2;
    element.textWidth = -2;
    EXPECT_EQ(text().differences, "Text width (2.0)");
    // Only with this setting on does -2 pass for 2; the call above, with it off, reports the same
    // pair as different.
    gSettings.config.bAllowNegativeTextSize = 1;
    EXPECT_TRUE(text().matches);
}

TEST_F(Delegates, TextStringsCaseSlantAndUpsideDown)
{
    feature.featureType = FEATURE_TYPE_TEXT;
    feature.textStringToggle = 1;
    feature.textStringRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    // The backquote separates the allowed strings and the star is a wildcard; "Street" fits
    // neither member.
    std::strcpy(feature.symbology.textString, "ROAD*`LANE");
    std::strcpy(element.textString, "Street");
    Result r = text();
    EXPECT_TRUE(r.matches);  // not required: the score only
    EXPECT_EQ(r.score.failed, 1);
    // The same mismatch now decides the result as well, where before it only lowered the score.
    feature.textStringMatch = 1;
    EXPECT_EQ(text().differences, "String (Street)");
    feature.textStringToggle = 0;
    feature.textStringCaseToggle = 1;
    feature.textStringCase = 2;
    std::strcpy(element.textString, "STREET");
    r = text();
    EXPECT_EQ(r.score.passed + r.score.failed, 0);  // capitals: nothing counted
    std::strcpy(element.textString, "Street");
    EXPECT_EQ(text().differences, "String Case: 'UPPER-CASE'");
    feature.textStringToggle = 1;
    // The string is now on the allowed list, so its mixed case no longer matters although upper
    // case is still asked for.
    std::strcpy(feature.symbology.textString, "Street");
    EXPECT_TRUE(text().matches);  // an allowed string passes the case test
    feature.textStringToggle = feature.textStringCaseToggle = 0;

    feature.slantToggle = 1;
    feature.symbology.textSlant = 10.0;
    element.textSlant = 10.05;
    // A slant 0.05 away passes and 0.2 away fails, so the tolerance lies between them. Like the
    // case test, a passing slant adds nothing to the counts.
    r = text();
    EXPECT_EQ(r.score.passed + r.score.failed, 0);
    element.textSlant = 10.2;
    EXPECT_EQ(text().differences, "Slant (10.0)");
    feature.slantToggle = 0;

    feature.normalisedAngleToggle = 1;
    // Brought into the range 0 to 360 this is 240, which lies between 90 and 270. The score is
    // measured against the nearer limit: 240 x 100 / 270 = 88.
    element.angleZ = -120;
    r = text();
    EXPECT_EQ(r.differences, "Upside down (240°)");
    EXPECT_EQ(r.score.points, 88);  // 240 against 270
    // Both limits still count as upright.
    for (double angle : {90.0, 270.0}) {
        element.angleZ = angle;
        EXPECT_TRUE(text().matches) << angle;
    }
}

// Each bit stands for a property in which the element still agrees with its style. The first call
// has an element that agrees, the second one with another font and height.
TEST_F(Delegates, TheGroupsInWhichATextFollowsItsStyle)
{
    TextParamWide style{};
    TextSizeParam size{};
    ASSERT_EQ(comSymb_getTextStyleParams(&style, &size, 2, false, true, model), 0);
    EXPECT_EQ(size.size.width, 2.0);  // master units
    element.textParams.font = 3;
    element.textParams.flags2 = TEXTFLAG2_HasTextStyle;
    element.textWidth = element.textHeight = 2;
    UInt32 bits = 0;
    EXPECT_EQ(
        comSymb_getTextStyleMatchFlags(&bits, &element, &style, size.size.width, size.size.height, 0, 1, model, true),
        0);
    // Not a text node: line spacing and its type do not follow the style.
    EXPECT_EQ(bits, 0x80u | 0x40 | 0x20 | 0x10 | 0x2 | 0x8 | 0x1 | 0x100);
    element.textParams.font = 4;
    element.textHeight = 3;
    comSymb_getTextStyleMatchFlags(&bits, &element, &style, size.size.width, size.size.height, 0, 1, model, true);
    // Bits 0x1 and 0x2 are gone although the variable still held them from the first call, so the
    // function sets the mask anew and does not add to it.
    EXPECT_EQ(bits, 0x80u | 0x40 | 0x20 | 0x10 | 0x8 | 0x100);
    // Style id 0 means no style and is answered with the error status.
    EXPECT_EQ(comSymb_getTextStyleParams(&style, &size, 0, false, true, model), 0x8000);
}

TEST_F(Delegates, ActiveTextParametersOfTheHostOrAStyle)
{
    ActiveParams::SetValue(UInt32(3), ACTIVEPARAM_FONT);
    ActiveParams::SetValue(Int32(7), ACTIVEPARAM_TEXTJUST);
    ActiveParams::SetValue(1500.0, ACTIVEPARAM_TEXTWIDTH);
    ActiveParams::SetValue(2500.0, ACTIVEPARAM_TEXTHEIGHT);
    ActiveParams::SetValue(400.0, ACTIVEPARAM_LINESPACING);
    TextParamWide params{};
    // Set beforehand to show that the call merges into the flags it is given: 0x100 survives and
    // the bold bit is cleared.
    params.flags = 0x100 | TEXTFLAG_Bold;  // 0x100 lies in the kept range, the bold bit does not
    TextSizeParam size{};
    ASSERT_EQ(comSymb_getActiveTextParams(&params, &size, 7, 0), 0);
    EXPECT_EQ(params.font, 3u);
    EXPECT_EQ(params.just, 7);
    EXPECT_EQ(params.lineSpacing, 400.0);
    EXPECT_EQ(params.flags, 0x100u);
    EXPECT_EQ(size.size.width, 1500.0);
    EXPECT_EQ(size.size.height, 2500.0);
    // With a style id the values come from the style and not from the host's active settings: 2000
    // replaces the height of 2500. Unlike the 2.0 of the test above, this size is not in master
    // units.
    ASSERT_EQ(comSymb_getActiveTextParams(&params, &size, 17, 2), 0);  // the style "Notes"
    EXPECT_EQ(size.size.height, 2000.0);
    EXPECT_EQ(comSymb_getActiveTextParams(&params, &size, 17, 9), 0x8000);
    // TearDown puts back the configuration and the model only, so the active parameters are reset
    // here.
    dgnhost_resetActiveParams();
}

// Needs neither a design file nor settings, hence no fixture. The listed pairs swap with each
// other in both directions, while 7 stays as it is and 20 goes one way: it gives 6, but 6 gives 8.
TEST(TextParams, RotatedJustifications)
{
    const int pairs[][2] = {{0, 14}, {1, 13}, {2, 12}, {6, 8}, {16, 24}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(comSymb_getRotatedJustification(pair[0]), pair[1]);
        EXPECT_EQ(comSymb_getRotatedJustification(pair[1]), pair[0]);
    }
    EXPECT_EQ(comSymb_getRotatedJustification(20), 6);
    EXPECT_EQ(comSymb_getRotatedJustification(7), 7);
    TextParamWide params{};
    EXPECT_EQ(comSymb_setTextStyleId(&params, 0), 0x8000);
    EXPECT_EQ(comSymb_setTextStyleId(&params, 4), 0);
    EXPECT_EQ(params.textStyleId, 4u);
    EXPECT_EQ(params.flags2, TEXTFLAG2_HasTextStyle);
    // Filled with 7 so that a word the call failed to write would show up below.
    UInt16 words[3] = {7, 7, 7};
    comSymb_buildTextStyleOverrideFlags(words, 0x1 | 0x100, 1);
    EXPECT_EQ(words[0], 0x1);
    EXPECT_EQ(words[1], 0x1);
    EXPECT_EQ(words[2], 0);
}
}  // namespace
