// A feature's full description and short summary as people read them, and
// the full description read back into settings.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <memory>
#include <string>

#include "featureTestSupport.h"
#include "featureText.h"
#include "mainSettings.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringDynamic.h"

using namespace featureTest;

namespace {
using testSupport::wide;

// 1,000 UORs per master unit, a level "A"; two or three dimensions.
void loadModel(bool threeD)
{
    // The parameter changes one digit only, the 3d flag of the model line. Units, levels and the
    // rest of the text are the same for both kinds of model.
    std::string text = "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=";
    text += threeD ? "1\n" : "0\n";
    // The 1,000 UORs per master unit come from two fields multiplied: 1 UOR per sub unit times
    // 1000 sub units per master unit.
    text += "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
            "level 64 \"Default\" code=0\n"
            "level 65 \"A\" code=1 color=5 weight=2\n"
            "end\n";
    // ASSERT_EQ in a helper leaves only the helper. A failed load is recorded as a failure, but
    // the calling test still runs on, so later mismatches may be no more than its consequence.
    ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), nullptr), 0);
}

// Each test ticks toggles in s and puts values in y, both views into the one feature held by f,
// then renders them with full() or shortForm() and compares the exact text. The reading tests at
// the end of the fixture take that text, pass it to readText() and compare the fields of the new
// record with what was set.
struct FeatureText : ::testing::Test
{
    // Held on the heap and kept for the whole test. s and y are bound to this object when the
    // fixture is built, so f must not be pointed at another feature afterwards; fresh() clears it
    // in place for that reason.
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> f = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    ELEMENT_SYMBOLOGY& y = f->settings.symbology;

    void SetUp() override
    {
        // Runs before and after each test because tests here write to gSettings, for example
        // DrawingScaleLines, and do not put the values back themselves.
        resetGlobals();
        loadModel(false);
        // Linear is the starting type. Tests for cells, text, dimensions or hatches call fresh()
        // again with their own type before they set any values.
        fresh(FEATURE_TYPE_LINEAR);
    }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        resetGlobals();
    }
    void fresh(int type)
    {
        // Zeroes each toggle, number and string, so an item can appear in the text only through
        // what the test sets next. It also wipes an earlier level(), which is why tests call
        // level() after fresh().
        std::memset(f.get(), 0, sizeof(*f));
        s.featureType = type;
    }
    void level(const char* name)
    {
        // The toggle makes the writer mention the level; the name alone is not enough. Both are
        // set here so that a test cannot forget one of them.
        s.levelToggle = 1;
        std::strcpy(y.levelName, name);
    }
    // header picks the opening words: 2 writes "Feature Type: Cell", 1 writes "Element type:
    // Shared Cell Instance (35)" and 0 writes no heading. The defaults give the single-line text
    // with a feature heading, without ranges.
    std::string full(const char16_t* separator = u"; ", bool multiLine = false, int header = 2, bool brief = false,
                     bool ranges = false, bool actualSize = false, bool beforeScaling = true)
    {
        TChar* text = nullptr;
        // The order here differs from that of full(): ranges comes last, after the two scaling
        // flags. The constant 0 is the name line length, which NameLineLength tries with other
        // values by calling the function directly.
        featureText_getFullDescription(&text, &s, separator, 0, brief, multiLine, header, actualSize, beforeScaling,
                                       ranges);
        // A null pointer means the writer produced nothing. The marker "<null>" keeps that apart
        // from an empty string, so a test can expect either one exactly.
        std::string result = text ? utf8(text) : "<null>";
        // The text belongs to the caller and is released here, after it has been copied into the
        // std::string that is returned.
        tlStringDynamic_free(&text);
        return result;
    }
    std::string shortForm(bool withElementType = false, bool withFeatureType = false)
    {
        TChar out[FEATURETEXT_SHORT_SIZE];
        // The buffer starts full of '#', so characters that were not written, or a missing
        // terminator, show up in the compared text and do not pass as an empty or correct result.
        std::fill(out, out + FEATURETEXT_SHORT_SIZE, u'#');
        EXPECT_EQ(featureText_getSymbologyDescription(out, f.get(), withElementType, withFeatureType), 0);
        return utf8(out);
    }
};

// Reads a description into a new record per call, so toggles set by one text cannot leak into the
// next check. The default separator has no space after it, while the texts use "; ", so the reader
// has to cope with the blank.
std::unique_ptr<TLLIB_SYMBOLOGYDIALOG> readText(const char* text, const char16_t* separator = u";",
                                                bool cellContext = true)
{
    auto r = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    // The bytes are deliberately non-zero. The last argument of the call asks the reader to clear
    // the record first, and a toggle it left alone would then read as ticked and fail the
    // EXPECT_FALSE checks.
    std::memset(r.get(), 0x5A, sizeof(*r));
    EXPECT_EQ(featureText_getFeatureByFullDescription(r.get(), wide(text).c_str(), separator, 0, cellContext, true), 0);
    return r;
}
}  // namespace

// ---- the full description ----------------------------------------------------------------

TEST_F(FeatureText, HeaderAndCellNamePartAreAppendedDirectly)
{
    // With nothing but the type and a level, the heading is followed by a space and the cell
    // phrase, without a separator. The separator "; " comes only before the level.
    fresh(FEATURE_TYPE_CELL);
    level("A");
    EXPECT_EQ(full(), "Feature Type: Cell Any Cell; Level: 'A'");
    // A text feature has no cell phrase, but the space after the heading is still written. That is
    // why the expected text has a blank in front of the semicolon.
    fresh(FEATURE_TYPE_TEXT);
    level("A");
    EXPECT_EQ(full(), "Feature Type: Text ; Level: 'A'");

    fresh(FEATURE_TYPE_CELL);
    // The element type name takes the place of the word Cell in the "Any ..." phrase, and header 1
    // puts the same name with the number 35 in the heading.
    std::strcpy(y.elmTypeName, "Shared Cell Instance");
    y.elmType = 35;
    level("A");
    EXPECT_EQ(full(u"; ", false, 1), "Element type: Shared Cell Instance (35) Any Shared Cell Instance; Level: 'A'");
    // The orphan flag removes "Any" from the phrase when a type name is present. Once the name is
    // emptied, the phrase becomes "Orphan Cell" and the heading falls back to the bare number 35.
    y.cellFlags = CELL_FLAG_ORPHAN;
    EXPECT_EQ(full(u"; ", false, 0), "Shared Cell Instance; Level: 'A'");
    y.elmTypeName[0] = 0;
    EXPECT_EQ(full(u"; ", false, 1), "Element type: 35 Orphan Cell; Level: 'A'");

    // The cell name with its library's file name, both phrases.
    y.cellFlags = 0;
    s.cellNameToggle = s.cellLibraryToggle = 1;
    std::strcpy(y.cellName, "DOOR");
    // Only the base name is shown: the folder and the extension are dropped, so
    // "/lib/cells/DOORS.cel" becomes DOORS. The brief form words it "in library:" where the full
    // form says "in cell library".
    std::strcpy(y.cellLibrary, "/lib/cells/DOORS.cel");
    EXPECT_EQ(full(), "Feature Type: Cell Name: 'DOOR' in cell library 'DOORS'; Level: 'A'");
    EXPECT_EQ(full(u"; ", false, 2, true), "Feature Type: Cell Name: 'DOOR' in library: 'DOORS'; Level: 'A'");
}

TEST_F(FeatureText, MultiLineGroupsAndCapitalisedLabels)
{
    level("A");
    // Colour, style and weight form one group. In multi-line mode they share a line joined by the
    // given separator, while level and class have lines of their own and the text ends with a line
    // break. With "\n" as separator the group falls apart into single lines.
    s.colourToggle = s.lineStyleToggle = s.weightToggle = 1;
    y.colour = 3;
    std::strcpy(y.lineStyle, "0");
    y.weight = 2;
    // The class value itself is still zero from fresh(), and zero is written as Primary.
    s.classToggle = 1;
    EXPECT_EQ(full(u"; ", true), "Feature Type: Linear\nLevel: 'A'\nColour: 3; Style: 0; Weight: 2\nClass: Primary\n");
    EXPECT_EQ(full(u"\n", true), "Feature Type: Linear\nLevel: 'A'\nColour: 3\nStyle: 0\nWeight: 2\nClass: Primary\n");
    EXPECT_EQ(full(u"; "), "Feature Type: Linear ; Level: 'A'; Colour: 3; Style: 0; Weight: 2; Class: Primary");
}

TEST_F(FeatureText, LineStyleBareOnlyForTheStandardDigits)
{
    s.lineStyleToggle = 1;
    // Digit 3 is written bare, but 8 is quoted like the name DASHED. The quotes thus tell a line
    // code from a custom style whose name happens to be a digit.
    struct Case
    {
        const char* style;
        const char* shown;
    } cases[] = {
        {"3", "Style: 3"}, {"8", "Style: '8'"}, {"DASHED", "Style: 'DASHED'"}, {"ByLevel", "Style: 'ByLevel'"}};
    for (const Case& c : cases) {
        std::strcpy(y.lineStyle, c.style);
        EXPECT_EQ(full(u"; ", false, 0), c.shown) << c.style;
    }
}

TEST_F(FeatureText, RangesFollowTheirValues)
{
    level("A");
    s.colourToggle = 1;
    y.colour = 4;
    // Ticking a range toggle is not sufficient. The range text appears in brackets after its value
    // only when the caller also asks for ranges, as the second call shows with unchanged settings.
    s.levelRangeToggle = s.colourRangeToggle = 1;
    std::strcpy(s.levelRange, "A,B");
    std::strcpy(s.colourRange, "1-5");
    EXPECT_EQ(full(u"; ", false, 0, false, true), "Level: 'A' (A,B); Colour: 4 (1-5)");
    EXPECT_EQ(full(u"; ", false, 0), "Level: 'A'; Colour: 4");
}

TEST_F(FeatureText, CellItems)
{
    fresh(FEATURE_TYPE_CELL);
    s.cellChecksumToggle = 1;
    // The checksum is written in hexadecimal, padded to eight digits: 0xAB12 becomes 0000AB12. The
    // space after it is written even when the remark about item types does not follow.
    y.cellGeometryChecksum = 0xAB12;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; Library Checksum: 0000AB12 ");
    s.ignoreItemTypes = 1;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; Library Checksum: 0000AB12 (Ignore Item Types)");
    EXPECT_EQ(full(u"; ", false, 0, true), "Any Cell");  // not brief only

    fresh(FEATURE_TYPE_CELL);
    // With all three axes ticked each angle is rounded to the nearest degree: 10.6 gives 11, and
    // 359.6 gives 360 without wrapping round to 0.
    s.rotationXToggle = s.rotationYToggle = s.angleToggle = 1;
    y.angleX = 10.6;
    y.angleY = 0;
    y.angleZ = 359.6;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; Rotation: 11°, 0°, 360°");
    // With only the Z angle left the item turns into "2D Angle", and here the fraction is dropped:
    // the same 10.6 that gave 11 above is expected as 10.
    s.rotationXToggle = s.rotationYToggle = 0;
    y.angleZ = 10.6;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; 2D Angle: 10°");

    // The cell kind is left out with header 0 when "Any" names the kind.
    fresh(FEATURE_TYPE_CELL);
    s.cellTypeToggle = 1;
    y.isGraphicCell = 1;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; Type: Graphic Cell");
    // Now "Any Graphic Cell" already says what the Type item would say, so header 0 leaves the
    // item out. With header 2 both are written, although the phrase is the same.
    std::strcpy(y.elmTypeName, "Graphic Cell");
    EXPECT_EQ(full(u"; ", false, 0), "Any Graphic Cell");
    EXPECT_EQ(full(u"; ", false, 2), "Feature Type: Cell Any Graphic Cell; Type: Graphic Cell");
}

TEST_F(FeatureText, CellScaleSignificantFigures)
{
    fresh(FEATURE_TYPE_CELL);
    s.cellScaleXToggle = s.cellScaleYToggle = 1;
    // The number of decimals depends on the size of the value. 0.123456 keeps five and becomes
    // 0.12346; 2.345678 keeps three and becomes 2.346.
    y.cellScale[0] = y.cellScale[1] = 0.123456;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; Cell Scale: 0.12346 x 0.12346 (unscaled)");
    y.cellScale[0] = y.cellScale[1] = 2.345678;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; Cell Scale: 2.346 x 2.346 (unscaled)");
    // One axis: a value below 2 raises the figures of what follows it.
    s.cellScaleYToggle = 0;
    y.cellScale[0] = 2.345678;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; Cell Scale (X): 2.346 (unscaled)");
    // Ranges shown with both range toggles: one item.
    s.cellScaleYToggle = s.cellScaleXRangeToggle = s.cellScaleYRangeToggle = 1;
    std::strcpy(s.cellScaleXRange, "1-3");
    std::strcpy(s.cellScaleYRange, "2-4");
    EXPECT_EQ(full(u"; ", false, 0, false, true), "Any Cell; Cell Scale: 2.346 (1-3) x 2.346 (2-4) -unscaled");
    // Without the Y range the two axes no longer fit one item and are written apart. The X item
    // with its range ends in "-unscaled", while the Y item without one keeps the bracketed
    // "(unscaled)".
    s.cellScaleYRangeToggle = 0;
    EXPECT_EQ(full(u"; ", false, 0, false, true),
              "Any Cell; Cell Scale (X): 2.346 (1-3) -unscaled; Cell Scale (Y): 2.346 (unscaled)");
}

TEST_F(FeatureText, CellScaleInThreeDimensions)
{
    // SetUp has already loaded the two-dimensional model, so that one is dropped first and fresh()
    // is called after the new load.
    dgnhost_resetActiveModel();
    loadModel(true);
    fresh(FEATURE_TYPE_CELL);
    s.cellScaleXToggle = s.cellScaleYToggle = s.cellScaleZToggle = 1;
    y.cellScale[0] = y.cellScale[1] = y.cellScale[2] = 3.0;
    EXPECT_EQ(full(u"; ", false, 0), "Any Cell; Cell Scale: 3.0 x 3.0 x 3.0 (unscaled)");
    // An active scale of 2 adds a second line with each factor multiplied: 3.0 x 2 = 6.0. Both
    // lines stay, and their endings in brackets tell them apart.
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 2.0;
    EXPECT_EQ(full(u"; ", true, 0), "Any Cell\nCell Scale: 3.0 x 3.0 x 3.0 (unscaled)\nCell Scale: 6.0 x 6.0 x 6.0 "
                                    "(before scaling)");
}

TEST_F(FeatureText, DrawingScaleLines)
{
    fresh(FEATURE_TYPE_TEXT);
    s.textWidthToggle = s.textHeightToggle = 1;
    y.textWidth = 2;
    y.textHeight = 3;
    gSettings.UseScale = 1;
    // A scale this close to 1 counts as none: 1.0005 yields just the unscaled item, whereas 2
    // yields a second one with 2 x 2 = 4.0 and 3 x 2 = 6.0.
    gSettings.ActiveScale = 1.0005;
    EXPECT_EQ(full(u"; ", false, 0), "Text Size: 2.0 x 3.0 (unscaled)");
    gSettings.ActiveScale = 2;
    EXPECT_EQ(full(u"; ", false, 0), "Text Size: 2.0 x 3.0 (unscaled); Text Size: 4.0 x 6.0 (before scaling)");
    // The last two arguments set actualSize and clear beforeScaling. The first item is then
    // labelled "actual size", and the second is divided by the scale, not multiplied: 2 / 2 = 1.0
    // and 3 / 2 = 1.5.
    EXPECT_EQ(full(u"; ", false, 0, false, false, true, false),
              "Text Size: 2.0 x 3.0 (actual size); Text Size: 1.0 x 1.5 (after scaling)");
    // ActiveScale is still 2 here. With UseScale off it is ignored and the second item disappears.
    gSettings.UseScale = 0;
    EXPECT_EQ(full(u"; ", false, 0), "Text Size: 2.0 x 3.0 (unscaled)");
}

TEST_F(FeatureText, UserDataIsCutAfterFiftyBytes)
{
    s.userDataToggle = s.userDataContentToggle = 1;
    y.userDataSignature = 20299;
    // The pattern runs from A0 to AF and repeats every 16 bytes, so any skipped or doubled byte
    // shifts the expected hexadecimal text visibly.
    for (int i = 0; i < 60; ++i)
        y.userData[i] = uint8_t(0xA0 + i % 16);
    y.userDataLength = 60;
    // Sixty bytes are over the limit, so the data stops after 21 hexadecimal characters, halfway
    // through the byte AA, and "[etc]" follows. The length item still reports all 60 bytes.
    EXPECT_EQ(full(u"; ", false, 0),
              "Attribute: Geopak (20299); Data Length: 60 bytes; Data: 'A0A1A2A3A4A5A6A7A8A9A[etc]'");
    // Exactly fifty bytes are written in full: three runs of 16 make 48, and A0 and A1 complete
    // them.
    y.userDataLength = 50;
    std::string text = full(u"; ", false, 0);
    EXPECT_EQ(text.substr(text.find("Data: '")), "Data: '" +
                                                     std::string("A0A1A2A3A4A5A6A7A8A9AAABACADAEAFA0A1A2A3A4A5A6A7A8A9"
                                                                 "AAABACADAEAFA0A1A2A3A4A5A6A7A8A9AAABACADAEAFA0A1") +
                                                     "'");
}

TEST_F(FeatureText, TextItems)
{
    fresh(FEATURE_TYPE_TEXT);
    s.textStyleToggle = 1;
    // This stored name stands for having no style. It is shown as a bare none without quotes, and
    // the font is then listed as well, which a real style would prevent; see
    // TextStyleDecidesWhatTheTextItemsShow.
    std::strcpy(y.textStyle, "Style (none)");
    s.fontToggle = 1;
    std::strcpy(y.fontName, "Arial");
    s.textStringToggle = 1;
    std::strcpy(y.textString, "KERB");
    s.lineSpacingToggle = 1;
    y.lineSpacing = 1.5;
    y.lineSpacingType = 1;
    s.slantToggle = 1;
    y.textSlant = 12.4;
    EXPECT_EQ(full(u"; ", false, 0),
              "Text Style: none; Font: 'Arial'; String: \"KERB\"; Slant: 12; Line Spacing: 1.5000, Type: Automatic");
    // Line spacing and its type are one item with an inner separator that depends on the outer
    // one. It is ", " between items joined by "; ", and "; " when the items are joined by line
    // breaks, so the two levels stay distinguishable.
    EXPECT_EQ(full(u"\n", false, 0),
              "Text Style: none\nFont: 'Arial'\nString: \"KERB\"\nSlant: 12\nLine Spacing: 1.5000; Type: Automatic");
}

TEST_F(FeatureText, DimensionTextScaleOrSize)
{
    fresh(FEATURE_TYPE_DIMENSION);
    s.dimTextWidthToggle = s.dimTextHeightToggle = 1;
    // Equal width and height are written as a single "Text Scale" number. As soon as they differ,
    // 2.5 against 3, the item becomes "Text Size" with both values.
    y.dimTextWidth = y.dimTextHeight = 2.5;
    EXPECT_EQ(full(u"; ", false, 0), "Text Scale: 2.5 (unscaled)");
    y.dimTextHeight = 3;
    EXPECT_EQ(full(u"; ", false, 0), "Text Size: 2.5 x 3.0 (unscaled)");

    // The extension-line colour joins style and weight with the inner separator.
    fresh(FEATURE_TYPE_DIMENSION);
    s.extensionColourToggle = s.extensionStyleToggle = s.extensionWeightToggle = 1;
    y.dimExtLineColour = 3;
    std::strcpy(y.dimExtLineStyle, "0");
    y.dimExtLineWeight = 1;
    s.terminatorFitToggle = 1;
    y.dimFitOption = 6;
    EXPECT_EQ(full(u"; ", false, 0), "Extension line colour: 3, Style: 0, Weight: 1; Terminator Fit: Both Move");
    // Multi-line mode switches the inner separator from ", " to "; ", although the separator
    // argument is the same in both calls.
    EXPECT_EQ(full(u"; ", true, 0), "Extension line colour: 3; Style: 0; Weight: 1\nTerminator Fit: Both Move\n");
}

TEST_F(FeatureText, CommonItemsAndTheirNumbers)
{
    // Both toggles are ticked and both strings filled, yet just the definitions are written, under
    // the label Tags. SETS must not appear.
    s.tagSetsToggle = s.tagDefinitionsToggle = 1;  // tag sets only without tags
    std::strcpy(y.tagSets, "SETS");
    std::strcpy(y.tagDefinitions, "DEFS");
    s.tagSymbologyToggle = 1;
    // The value contains a semicolon itself and is written unchanged, without quotes or escaping.
    std::strcpy(y.tagSymbology, "a;b");
    EXPECT_EQ(full(u"; ", false, 0), "Tags: DEFS; Tag Symbology: a;b");

    fresh(FEATURE_TYPE_LINEAR);
    s.lineStyleScaleToggle = 1;
    struct Case
    {
        double scale;
        const char* text;
    } cases[] = {{0.5, "Line Style Scale: 0.50000"}, {1, "Line Style Scale: 1.000"}, {25, "Line Style Scale: 25.0"}};
    for (const Case& c : cases) {
        y.lineStyleScale = c.scale;
        EXPECT_EQ(full(u"; ", false, 0), c.text);
    }
    fresh(FEATURE_TYPE_LINEAR);
    // One toggle serves two measures. sizeLimitIsMemory selects between the component count, 12,
    // and the memory size, where 40.4 is shown as whole kilobytes, 40KB.
    s.sizeLimitToggle = 1;
    y.componentCount = 12;
    EXPECT_EQ(full(u"; ", false, 0), "Component Count: 12");
    s.sizeLimitIsMemory = 1;
    y.elementSizeKb = 40.4;
    EXPECT_EQ(full(u"; ", false, 0), "Memory size: 40KB");
}

TEST_F(FeatureText, FillAndHatchItems)
{
    // The toggle says that fill matters, and isFilled says which way. With isFilled at zero the
    // item is therefore "No Fill", not silence.
    s.fillToggle = 1;
    EXPECT_EQ(full(u"; ", false, 0), "No Fill");
    y.isFilled = 1;
    EXPECT_EQ(full(u"; ", false, 0), "Filled");
    // A fill colour replaces the word "Filled" altogether. The brief form omits the colour, and as
    // nothing else is ticked the result is no text at all.
    s.fillColourToggle = 1;
    y.fillColour = 4;
    EXPECT_EQ(full(u"; ", false, 0), "Fill Colour: 4");
    EXPECT_EQ(full(u"; ", false, 0, true), "<null>");  // not in the brief form

    fresh(FEATURE_TYPE_HATCH);
    // Kind 1 is cross hatching, which shows both spacings and both angles.
    y.patternKind = 1;
    s.hatchSpacingToggle = s.hatchAngleToggle = s.hatchStyleToggle = 1;
    y.patternSpacing1 = 1;
    y.patternSpacing2 = 2;
    y.patternAngle1 = 45;
    y.patternAngle2 = 135;
    std::strcpy(y.hatchStyle, "DASHED");
    EXPECT_EQ(full(u"; ", false, 0),
              "Hatching Type: Cross Hatch; Hatch Spacing: 1.000, 2.000; Hatch Angle: 45.000, 135.000; Hatch Style: "
              "DASHED");
    // For a kind without words of its own, the type, spacing and angle items vanish although their
    // toggles are still ticked. The hatch style does not depend on the kind and remains.
    y.patternKind = 7;  // no kind items
    EXPECT_EQ(full(u"; ", false, 0), "Hatch Style: DASHED");
}

TEST_F(FeatureText, DimensionWordsAndNoteExclusions)
{
    fresh(FEATURE_TYPE_DIMENSION);
    // The scale appears in the text without any toggle being ticked for it in this test; the value
    // 2 alone brings it out.
    y.dimScale = 2;
    s.textStyleToggle = 1;
    std::strcpy(y.textStyle, "ABC");
    s.arrowHeadToggle = s.textFrameToggle = s.dimJustificationToggle = s.terminatorFitToggle = 1;
    y.dimArrowhead = 5;
    y.dimTextFrame = 5;
    y.dimTextJustification = 3;
    // Option 9 has no word, unlike 6, which reads "Both Move". The label is still written,
    // followed by an empty value.
    y.dimFitOption = 9;
    EXPECT_EQ(full(u"; ", false, 0), "Dimension Scale: 2.0; Terminator Fit: ; Arrow Head: filled; Text Frame: "
                                     "Capsule; Text Style: ABC; Justification: Right");
    // A note takes the text items, not the dimension scale nor the
    // dimension section's text style.
    s.featureType = FEATURE_TYPE_NOTE;
    EXPECT_EQ(full(u"; ", false, 0), "Text Style: 'ABC'; Terminator Fit: ; Arrow Head: filled; Text Frame: Capsule; "
                                     "Justification: Right");
}

TEST_F(FeatureText, TextStyleDecidesWhatTheTextItemsShow)
{
    fresh(FEATURE_TYPE_TEXT);
    s.textStyleToggle = s.fontToggle = 1;
    std::strcpy(y.textStyle, "ABC");
    std::strcpy(y.fontName, "Arial");
    EXPECT_EQ(full(u"; ", false, 0), "Text Style: 'ABC'");
    // Bit 0x1 marks the font as overriding the style. Without it the style is taken to decide the
    // font, and the font item is left out although its toggle is ticked.
    y.styleOverrides = 0x1;  // the style leaves the font free
    EXPECT_EQ(full(u"; ", false, 0), "Text Style: 'ABC'; Font: 'Arial'");
}

TEST_F(FeatureText, NameLineLength)
{
    fresh(FEATURE_TYPE_CELL);
    level("A");
    TChar* text = nullptr;
    // With a line length of 48 a line break follows the phrase "Any Cell" in place of the
    // separator. With 5, which is shorter than the eight characters of the phrase, all stays on
    // one line.
    featureText_getFullDescription(&text, &s, u"; ", 48, false, false, 0, false, false, false);
    EXPECT_EQ(utf8(text), "Any Cell\nLevel: 'A'");
    tlStringDynamic_free(&text);
    featureText_getFullDescription(&text, &s, u"; ", 5, false, false, 0, false, false, false);
    EXPECT_EQ(utf8(text), "Any Cell; Level: 'A'");
    tlStringDynamic_free(&text);
}

TEST_F(FeatureText, NothingCheckedGivesNoText)
{
    TChar* text = nullptr;
    // Empty settings and null settings both end in status 0x8000, and the output pointer is left
    // null, so there is nothing to free here.
    EXPECT_EQ(featureText_getFullDescription(&text, &s, u"; ", 0, false, true, 0, false, false, false), 0x8000);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(featureText_getFullDescription(&text, nullptr, u"; ", 0, false, false, 2, false, false, false), 0x8000);
    EXPECT_EQ(text, nullptr);
}

// ---- the short summary -----------------------------------------------------------------------

TEST_F(FeatureText, ShortFormStartsALineAfterTheLevel)
{
    level("A");
    // Items on one line are joined with ", ". The line break comes after the level, or after
    // feature type and level when the type is asked for, and the text ends with a further break.
    s.colourToggle = s.weightToggle = 1;
    y.colour = 3;
    y.weight = 1;
    EXPECT_EQ(shortForm(), "Level: 'A'\nColour: 3, Weight: 1\n");
    EXPECT_EQ(shortForm(false, true), "Feature Type: Linear, Level: 'A'\nColour: 3, Weight: 1\n");
}

TEST_F(FeatureText, ShortFormStaysWithinItsBuffer)
{
    fresh(FEATURE_TYPE_CELL);
    s.levelToggle = 1;
    // The heading takes 20 characters and the quoted level would add 509, which passes 511. The
    // level is not cut in the middle: the whole item gives way to "[etc]".
    std::memset(y.levelName, 'L', 500);
    std::memset(y.cellName, 'C', 100);
    std::string text = shortForm(false, true);
    EXPECT_LE(text.size(), 511u);
    EXPECT_EQ(text, "Feature Type: Cell, [etc]");

    // The field is zeroed before the shorter name goes in; otherwise the old 500 letters would
    // still be there. With 400 letters and the line break the text reaches 430 characters, and
    // "[etc]" ends it at 435.
    std::memset(y.levelName, 0, sizeof(y.levelName));
    std::memset(y.levelName, 'L', 400);
    text = shortForm(false, true);
    EXPECT_LE(text.size(), 511u);
    EXPECT_EQ(text, "Feature Type: Cell, Level: '" + std::string(400, 'L') + "'\n[etc]");
}

// ---- reading descriptions back ----------------------------------------------------------------

TEST(FeatureTextRead, ReportRowWithCellNameAndLibrary)
{
    resetGlobals();
    // The two texts are the full and the brief wording of the library phrase, and they must give
    // identical settings. The heading alone supplies the type name, the number in brackets and the
    // cell feature type.
    for (const char* text : {"Element type: Cell (2) Name: 'DOOR' in cell library 'DOORS'; Level: 'A'; Colour: 3",
                             "Element type: Cell (2) Name: 'DOOR' in library: 'DOORS'; Level: 'A'; Colour: 3"}) {
        auto r = readText(text);
        EXPECT_EQ(r->symbology.elmType, 2u) << text;
        EXPECT_STREQ(r->symbology.elmTypeName, "Cell");
        EXPECT_EQ(r->featureType, FEATURE_TYPE_CELL);
        EXPECT_TRUE(r->cellNameToggle);
        EXPECT_STREQ(r->symbology.cellName, "DOOR");
        EXPECT_TRUE(r->cellLibraryToggle);
        EXPECT_STREQ(r->symbology.cellLibrary, "DOORS");
        EXPECT_TRUE(r->levelToggle);
        EXPECT_STREQ(r->symbology.levelName, "A");
        EXPECT_TRUE(r->colourToggle);
        EXPECT_EQ(r->symbology.colour, 3u);
    }
}

TEST(FeatureTextRead, AnglesAndChecksums)
{
    auto r = readText("Rotation: 10°, 20°, 30°");
    EXPECT_TRUE(r->rotationXToggle && r->rotationYToggle && r->angleToggle);
    EXPECT_DOUBLE_EQ(r->symbology.angleX, 10);
    EXPECT_DOUBLE_EQ(r->symbology.angleY, 20);
    EXPECT_DOUBLE_EQ(r->symbology.angleZ, 30);

    // The remark in brackets decides which toggle is ticked. The value goes to angleZ in both
    // cases, so the toggles are the only way to tell the two angles apart afterwards.
    r = readText("2D Angle: 45° (Normalised)");
    EXPECT_TRUE(r->normalisedAngleToggle);
    EXPECT_FALSE(r->angleToggle);
    EXPECT_DOUBLE_EQ(r->symbology.angleZ, 45);
    r = readText("2D Angle: 45°");
    EXPECT_TRUE(r->angleToggle);
    EXPECT_FALSE(r->normalisedAngleToggle);

    // There is no heading here. The checksum is an item that only a cell has, so it also sets the
    // feature type to cell.
    r = readText("Library Checksum: 0000AB12 (Ignore Item Types)");
    EXPECT_TRUE(r->cellChecksumToggle);
    EXPECT_EQ(r->symbology.cellGeometryChecksum, 0xAB12u);
    EXPECT_NE(r->ignoreItemTypes, 0);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_CELL);
    r = readText("Library Checksum: 0000AB12 ");
    EXPECT_EQ(r->ignoreItemTypes, 0);
}

TEST(FeatureTextRead, CompoundItems)
{
    auto r = readText("Line Spacing: 1.50, Type: Exact");
    EXPECT_TRUE(r->lineSpacingToggle);
    EXPECT_DOUBLE_EQ(r->symbology.lineSpacing, 1.5);
    EXPECT_EQ(r->symbology.lineSpacingType, 0u);
    // With a line break as separator, "; Type:" belongs to the line spacing item and is not read
    // as an item of its own. The level on the next line must still be found.
    r = readText("Line Spacing: 1.50; Type: At Least\nLevel: 'A'", u"\n");
    EXPECT_EQ(r->symbology.lineSpacingType, 3u);
    EXPECT_STREQ(r->symbology.levelName, "A");

    // Style and weight may follow the colour in either order, and each one is recognised by its
    // label.
    for (const char* text :
         {"Extension line colour: 3, Weight: 1, Style: 0", "Extension line colour: 3, Style: 0, Weight: 1"}) {
        r = readText(text);
        EXPECT_TRUE(r->extensionColourToggle && r->extensionWeightToggle && r->extensionStyleToggle) << text;
        EXPECT_EQ(r->symbology.dimExtLineColour, 3u);
        EXPECT_EQ(r->symbology.dimExtLineWeight, 1u);
        EXPECT_STREQ(r->symbology.dimExtLineStyle, "0");
    }
}

TEST(FeatureTextRead, TextScaleSetsWidthAndHeight)
{
    resetGlobals();
    loadModel(false);
    // One number fills width and height, and it fills both the text fields and the dimension text
    // fields, since the label is used without saying which kind of feature it describes.
    auto r = readText("Text Scale: 2.5 (unscaled)");
    EXPECT_TRUE(r->textWidthToggle && r->textHeightToggle && r->dimTextWidthToggle && r->dimTextHeightToggle);
    EXPECT_DOUBLE_EQ(r->symbology.textWidth, 2.5);
    EXPECT_DOUBLE_EQ(r->symbology.textHeight, 2.5);
    EXPECT_DOUBLE_EQ(r->symbology.dimTextHeight, 2.5);
    r = readText("Text Size: 2.0 x 3.0 (unscaled)");
    EXPECT_DOUBLE_EQ(r->symbology.textWidth, 2.0);
    EXPECT_DOUBLE_EQ(r->symbology.textHeight, 3.0);
    // This test has no fixture to clean up after it, so the model loaded above is dropped by hand.
    dgnhost_resetActiveModel();
}

TEST(FeatureTextRead, WithoutClearFirstUnnamedFieldsAreKept)
{
    auto r = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    std::memset(r.get(), 0, sizeof(*r));
    r->weightToggle = 1;
    r->symbology.weight = 7;
    std::strcpy(r->name, "Kerb");
    // A copy of the record before reading. Once the two colour fields are put back, the whole
    // record must match it byte for byte, so a change to any other field is noticed, not just to
    // the weight and the name.
    auto before = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(*r);
    EXPECT_EQ(featureText_getFeatureByFullDescription(r.get(), u"Colour: 3", u";", 0, false, false), 0);
    EXPECT_TRUE(r->colourToggle);
    r->colourToggle = before->colourToggle;
    r->symbology.colour = before->symbology.colour;
    EXPECT_EQ(std::memcmp(r.get(), before.get(), sizeof(*r)), 0);
    EXPECT_EQ(featureText_getFeatureByFullDescription(nullptr, u"Colour: 3", u";", 0, false, false), 0x8000);
}

TEST(FeatureTextRead, WordsLimitsAndHeaderContext)
{
    // Words turn back into numbers, Automatic into 0 and Closed into 1. Both spellings of "none"
    // become the stored name "Style (none)", which the writer in turn shows as none.
    auto r = readText("Terminators: Automatic; Text Style: none; Dimension Style: <NONE>; Arrow Head: Closed");
    EXPECT_TRUE(r->terminatorFitToggle);
    EXPECT_EQ(r->symbology.dimFitOption, 0u);
    EXPECT_STREQ(r->symbology.textStyle, "Style (none)");
    EXPECT_STREQ(r->symbology.dimStyle, "Style (none)");
    EXPECT_EQ(r->symbology.dimArrowhead, 1u);

    // After a header, items only a cell has no longer make a cell feature.
    r = readText("Feature Type: Text ; Type: Point Cell");
    EXPECT_EQ(r->featureType, FEATURE_TYPE_TEXT);
    EXPECT_EQ(r->symbology.elmType, 17u);
    r = readText("Type: Point Cell");
    EXPECT_EQ(r->featureType, FEATURE_TYPE_CELL);
    EXPECT_TRUE(r->cellTypeToggle);

    // Values are cut at 511 characters, fields at their own sizes.
    std::string level(600, 'L');
    // The letters beyond the limit must be skipped and not taken for a new item, so the colour
    // after them is checked too. The tag field is smaller and keeps 255 characters.
    r = readText(("Level: " + level + "; Colour: 2").c_str());
    EXPECT_EQ(std::string(r->symbology.levelName), level.substr(0, 511));
    EXPECT_EQ(r->symbology.colour, 2u);
    r = readText(("Tags: " + level).c_str());
    EXPECT_EQ(std::strlen(r->symbology.tagDefinitions), 255u);

    // Value-less items.
    r = readText("No Fill");
    EXPECT_TRUE(r->fillToggle);
    EXPECT_EQ(r->symbology.isFilled, 0);
    // The phrase has no label, yet it sets the cell type toggle, the graphic flag, element type 2
    // and the feature type.
    r = readText("Any Graphic Cell; Level: 'A'");
    EXPECT_TRUE(r->cellTypeToggle);
    EXPECT_EQ(r->symbology.isGraphicCell, 1u);
    EXPECT_EQ(r->symbology.elmType, 2u);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_CELL);
    r = readText("Any Cell");
    EXPECT_STREQ(r->symbology.elmTypeName, "Cell");
}

TEST(FeatureTextRead, TerminatorSymbols)
{
    DIM_TERMINATOR_SYMBOL symbol{};
    EXPECT_EQ(featureText_readTerminatorSymbol(&symbol, u"Symbol 'A' font: 12"), 0);
    EXPECT_EQ(symbol.symbolType, 1);
    EXPECT_EQ(symbol.symbolChar, 'A');
    EXPECT_EQ(symbol.symbolFont, 12u);
    EXPECT_EQ(featureText_readTerminatorSymbol(&symbol, u"Cell 'MY ARROW'"), 0);
    EXPECT_EQ(symbol.symbolType, 2);
    EXPECT_STREQ(symbol.symbolCell, "MY ARROW");
    // The same record is reused, so "default" has to set the type back from 2 to 0. The refused
    // texts below lack a part: a cell without a name, a symbol without a font, or an unknown word.
    EXPECT_EQ(featureText_readTerminatorSymbol(&symbol, u"default"), 0);
    EXPECT_EQ(symbol.symbolType, 0);
    EXPECT_EQ(featureText_readTerminatorSymbol(&symbol, u"Cell"), 0x8000);
    EXPECT_EQ(featureText_readTerminatorSymbol(&symbol, u"Symbol 'A'"), 0x8000);
    EXPECT_EQ(featureText_readTerminatorSymbol(&symbol, u"Arrow"), 0x8000);
}

// Descriptions written here read back to the same settings.
TEST_F(FeatureText, WrittenDescriptionsReadBack)
{
    fresh(FEATURE_TYPE_DIMENSION);
    level("A");
    // The numbers differ from one group to the next, colour 12 here and 4 for the terminator, so a
    // value read into the wrong group cannot pass unnoticed.
    s.colourToggle = s.weightToggle = s.lineStyleToggle = 1;
    y.colour = 12;
    y.weight = 3;
    std::strcpy(y.lineStyle, "DASHED");
    s.dimStyleToggle = 1;
    std::strcpy(y.dimStyle, "ISO");
    s.terminatorColourToggle = s.terminatorStyleToggle = s.terminatorWeightToggle = 1;
    y.dimTermColour = 4;
    std::strcpy(y.dimTermStyle, "2");
    y.dimTermWeight = 5;
    s.arrowSymbolToggle = 1;
    y.dimArrow.symbolType = 1;
    y.dimArrow.symbolChar = 'Q';
    y.dimArrow.symbolFont = 7;
    s.textLocationToggle = 1;
    y.dimTextLocation = 3;
    s.dimJustificationToggle = 1;
    y.dimTextJustification = 4;
    s.extensionLinesToggle = 1;
    y.dimExtLinesShown = 1;
    s.featureType = FEATURE_TYPE_DIMENSION;
    std::string text = full(u"; ", false, 2);
    // The text was joined with "; " but is split at ";" alone. The last argument switches off the
    // cell context that readText() uses by default.
    auto r = readText(text.c_str(), u";", false);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_DIMENSION) << text;
    EXPECT_STREQ(r->symbology.levelName, "A");
    EXPECT_EQ(r->symbology.colour, 12u);
    EXPECT_EQ(r->symbology.weight, 3u);
    EXPECT_STREQ(r->symbology.lineStyle, "DASHED");
    EXPECT_STREQ(r->symbology.dimStyle, "ISO");
    EXPECT_EQ(r->symbology.dimTermColour, 4u);
    EXPECT_STREQ(r->symbology.dimTermStyle, "2");
    EXPECT_EQ(r->symbology.dimTermWeight, 5u);
    EXPECT_TRUE(r->arrowSymbolToggle);
    EXPECT_EQ(r->symbology.dimArrow.symbolChar, 'Q');
    EXPECT_EQ(r->symbology.dimArrow.symbolFont, 7u);
    EXPECT_EQ(r->symbology.dimTextLocation, 3u);
    EXPECT_EQ(r->symbology.dimTextJustification, 4u);
    EXPECT_TRUE(r->extensionLinesToggle);
    EXPECT_EQ(r->symbology.dimExtLinesShown, 1);
}

TEST_F(FeatureText, CellAndTextDescriptionsReadBack)
{
    fresh(FEATURE_TYPE_CELL);
    // Header 1 writes type name and number, so both are filled in here. Feature type cell is then
    // recovered from the heading "Cell (2)".
    y.elmType = 2;
    std::strcpy(y.elmTypeName, "Cell");
    level("A");
    s.cellNameToggle = s.cellLibraryToggle = 1;
    std::strcpy(y.cellName, "DOOR");
    std::strcpy(y.cellLibrary, "DOORS");
    s.cellScaleXToggle = s.cellScaleYToggle = 1;
    y.cellScale[0] = y.cellScale[1] = 0.5;
    s.rotationXToggle = s.rotationYToggle = s.angleToggle = 1;
    y.angleX = 10;
    y.angleY = 20;
    y.angleZ = 30;
    s.cellTypeToggle = 1;
    y.isGraphicCell = 1;
    s.dataFieldCountToggle = s.dataFieldsToggle = 1;
    y.cellDataFieldCount = 2;
    std::strcpy(y.cellDataFields, "ABC");
    s.cellChecksumToggle = s.levelChecksumToggle = s.ignoreItemTypes = 1;
    // The highest bit of this value is set, so the reader has to treat the eight hexadecimal
    // digits as an unsigned number.
    y.cellGeometryChecksum = 0xDEADBEEF;
    y.cellLevelChecksum = 0x1234;
    // No toggle is ticked for the component count, but it is expected back as 5, so it has to be
    // written along with another item.
    y.cellComponentCount = 5;
    std::string text = full(u"; ", false, 1);
    auto r = readText(text.c_str());
    EXPECT_EQ(r->featureType, FEATURE_TYPE_CELL) << text;
    EXPECT_STREQ(r->symbology.cellName, "DOOR");
    EXPECT_STREQ(r->symbology.cellLibrary, "DOORS");
    EXPECT_STREQ(r->symbology.levelName, "A");
    EXPECT_TRUE(r->cellScaleXToggle && r->cellScaleYToggle);
    EXPECT_DOUBLE_EQ(r->symbology.cellScale[0], 0.5);
    EXPECT_DOUBLE_EQ(r->symbology.cellScale[1], 0.5);
    EXPECT_DOUBLE_EQ(r->symbology.angleZ, 30);
    EXPECT_TRUE(r->cellTypeToggle);
    EXPECT_EQ(r->symbology.isGraphicCell, 1u);
    EXPECT_EQ(r->symbology.cellDataFieldCount, 2u);
    EXPECT_STREQ(r->symbology.cellDataFields, "ABC");
    EXPECT_EQ(r->symbology.cellGeometryChecksum, 0xDEADBEEFu);
    EXPECT_NE(r->ignoreItemTypes, 0);
    EXPECT_EQ(r->symbology.cellLevelChecksum, 0x1234u);
    EXPECT_EQ(r->symbology.cellComponentCount, 5);

    fresh(FEATURE_TYPE_TEXT);
    s.fontToggle = 1;
    std::strcpy(y.fontName, "Arial");
    s.textWidthToggle = s.textHeightToggle = 1;
    y.textWidth = 2;
    y.textHeight = 3;
    s.textStringToggle = 1;
    std::strcpy(y.textString, "KERB");
    s.slantToggle = s.textColourToggle = s.normalisedAngleToggle = 1;
    // Whole numbers on purpose: the slant is written without decimals, so 12.4 would be written as
    // 12 and could not come back unchanged.
    y.textSlant = 12;
    y.textColour = 5;
    y.angleZ = 45;
    s.lineSpacingToggle = 1;
    y.lineSpacing = 1.5;
    y.lineSpacingType = 3;
    text = full(u"; ", false, 2);
    r = readText(text.c_str(), u";", false);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_TEXT) << text;
    EXPECT_STREQ(r->symbology.fontName, "Arial");
    EXPECT_DOUBLE_EQ(r->symbology.textWidth, 2);
    EXPECT_DOUBLE_EQ(r->symbology.textHeight, 3);
    EXPECT_STREQ(r->symbology.textString, "KERB");
    EXPECT_DOUBLE_EQ(r->symbology.textSlant, 12);
    EXPECT_EQ(r->symbology.textColour, 5u);
    EXPECT_TRUE(r->normalisedAngleToggle);
    EXPECT_DOUBLE_EQ(r->symbology.angleZ, 45);
    EXPECT_DOUBLE_EQ(r->symbology.lineSpacing, 1.5);
    EXPECT_EQ(r->symbology.lineSpacingType, 3u);
}

TEST_F(FeatureText, HatchAndFillDescriptionsReadBack)
{
    fresh(FEATURE_TYPE_HATCH);
    y.patternKind = 2;
    s.patternCellToggle = s.hatchSpacingToggle = s.hatchAngleToggle = s.patternScaleToggle = 1;
    std::strcpy(y.patternCell, "BRICK");
    y.patternSpacing1 = 1;
    y.patternSpacing2 = 2;
    y.patternAngle1 = 30;
    y.patternScale = 2;
    s.hatchColourToggle = s.hatchWeightToggle = 1;
    y.hatchColour = 3;
    y.hatchWeight = 2;
    std::string text = full(u"; ", false, 0);
    auto r = readText(text.c_str(), u";", false);
    // No heading was written and the kind has no toggle here, so the reader must find kind 2 from
    // the items themselves.
    EXPECT_EQ(r->symbology.patternKind, 2) << text;
    EXPECT_STREQ(r->symbology.patternCell, "BRICK");
    EXPECT_DOUBLE_EQ(r->symbology.patternSpacing2, 2);
    EXPECT_DOUBLE_EQ(r->symbology.patternAngle1, 30);
    EXPECT_DOUBLE_EQ(r->symbology.patternScale, 2);
    EXPECT_EQ(r->symbology.hatchColour, 3u);
    EXPECT_EQ(r->symbology.hatchWeight, 2u);

    // "Fill Colour" reads without the fill toggle, as the writer writes it.
    fresh(FEATURE_TYPE_LINEAR);
    s.fillToggle = s.fillColourToggle = 1;
    y.isFilled = 1;
    y.fillColour = 4;
    r = readText(full(u"; ", false, 0).c_str(), u";", false);
    EXPECT_EQ(r->symbology.isFilled, 1);
    EXPECT_TRUE(r->fillColourToggle);
    EXPECT_EQ(r->symbology.fillColour, 4u);
    // The writer puts "Fill Colour: 4" in place of "Filled". Reading it back implies that the
    // shape is filled, but the fill toggle ticked above is not restored.
    EXPECT_FALSE(r->fillToggle);
}
