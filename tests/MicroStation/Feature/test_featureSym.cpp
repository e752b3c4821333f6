// Default feature names and the symbology of the by-ranges settings.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "featureSym.h"
#include "featureTestSupport.h"
#include "msModel.h"
#include "msModelDriver.h"

using namespace featureTest;

namespace {
// Tests here switch gSettings fields and may depend on the active model, so both are reset before
// and after a test; a leftover scale or shape switch would change the names and sizes seen by the
// next one.
struct FeatureSym : ::testing::Test
{
    // make_unique value-initialises the record, so a test starts with its toggles off and its
    // texts empty and has to set just the fields it is about.
    std::unique_ptr<TLLIB_SYMBOLOGYDIALOG> s = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    void SetUp() override
    {
        resetGlobals();
        dgnhost_resetActiveModel();
    }
    void TearDown() override
    {
        resetGlobals();
        dgnhost_resetActiveModel();
    }
    // Clearing the whole field first removes the tail of a longer earlier text, and copying at
    // most size - 1 characters leaves the last byte zero. Text that is too long is therefore cut
    // but still terminated.
    void set(char* field, size_t size, const char* text)
    {
        std::memset(field, 0, size);
        std::strncpy(field, text, size - 1);
    }
    // Calls the form that may write the type label back into the settings, so a call can change
    // what the next one starts from. The 0xAA fill makes the function supply its own terminator; a
    // zeroed buffer would hide a missing one.
    std::string name(bool words = true, int maximum = 254)
    {
        TChar out[1024];
        std::memset(out, 0xAA, sizeof(out));
        // EXPECT_EQ is needed here because ASSERT_EQ returns without a value and does not compile
        // in a function that returns a string.
        EXPECT_EQ(featureSym_getDefaultName(s.get(), out, words, maximum), 0);
        return utf8(out);
    }
};
// A macro, because sizeof must see the array member itself; passed to a function it would decay to
// a pointer and the size would be that of the pointer. For the same reason the field given here
// must be an array.
#define SET(field, text) set(field, sizeof(field), text)
}  // namespace

TEST_F(FeatureSym, CellNamesAndTheirLabel)
{
    s->featureType = FEATURE_TYPE_CELL;
    EXPECT_EQ(name(), "Any Cell");
    // The empty label became the type's name in the settings.
    EXPECT_STREQ(s->symbology.elmTypeName, "Cell");

    // The orphan flag alone turns "Any Cell" into "Cell"; the settings built up from here on are
    // kept for the later steps.
    s->symbology.cellFlags = CELL_FLAG_ORPHAN;
    EXPECT_EQ(name(), "Cell");

    SET(s->symbology.cellName, "LAMP 2");
    EXPECT_EQ(name(), "Cell") << "a cell name counts only with its switch";
    s->cellNameToggle = 1;
    EXPECT_EQ(name(), "Cell: 'LAMP 2'");

    s->cellLibraryToggle = 1;
    // The name takes the file part of the path and drops just the last extension, so the inner dot
    // of "Street.Lights.cel" survives.
    SET(s->symbology.cellLibrary, "/standards/cells/Street.Lights.cel");
    s->levelToggle = 1;
    SET(s->symbology.levelName, "Lights");
    s->colourToggle = 1;
    s->symbology.colour = 5;
    s->lineStyleToggle = 1;
    SET(s->symbology.lineStyle, "2");
    s->weightToggle = 1;
    s->symbology.weight = 3;
    EXPECT_EQ(name(), "Cell: 'LAMP 2' in lib='Street.Lights' lv='Lights' co=5 lc='2' wt=3");
    // Without the extra words a cell keeps its name and library but loses level, colour, line
    // style and weight. Other feature types drop a different set, as the shape and text tests
    // show.
    EXPECT_EQ(name(false), "Cell: 'LAMP 2' in lib='Street.Lights'");
}

TEST_F(FeatureSym, CommandSeparatorAndOwnerApplication)
{
    s->featureType = FEATURE_TYPE_ELEMENT;
    // The level is switched on to show that commands and separators ignore it: neither of the next
    // two names has an lv part.
    s->levelToggle = 1;
    SET(s->symbology.levelName, "X");
    EXPECT_EQ(name(), "Command");
    s->featureType = FEATURE_TYPE_SEPARATOR;
    EXPECT_EQ(name(), " ");

    s->featureType = FEATURE_TYPE_LINEAR;
    SET(s->symbology.elmTypeName, "Line");
    // Three values of thirdPartyType put an application word before the element label. Another
    // value, such as 1 below, adds nothing, and the rest of the name stays the same.
    s->symbology.thirdPartyType = 20299;
    EXPECT_EQ(name(), "Geopak Line: lv='X'");
    s->symbology.thirdPartyType = 22185;
    EXPECT_EQ(name(), "InRoads Line: lv='X'");
    s->symbology.thirdPartyType = 20343;
    EXPECT_EQ(name(), "Triforma Line: lv='X'");
    s->symbology.thirdPartyType = 1;
    EXPECT_EQ(name(), "Line: lv='X'");
}

TEST_F(FeatureSym, LinearAndShapeWordsWithFill)
{
    s->featureType = FEATURE_TYPE_SHAPE;
    SET(s->symbology.elmTypeName, "Shape");
    // The line style toggle is on while its text stays empty, which is why the names below read
    // lc='0' instead of leaving the part out.
    s->levelToggle = s->colourToggle = s->lineStyleToggle = s->weightToggle = s->classToggle = 1;
    SET(s->symbology.levelName, "Walls");
    s->symbology.colour = 0xFFFFFFFFu;  // by level
    s->symbology.weight = 2;
    s->symbology.elmClass = 2;
    // Three outcomes follow from the fill settings: NoFill while isFilled is 0, Filled once it is
    // 1, and the colour number in place of the word Filled when fillColourToggle is on too.
    s->fillToggle = 1;
    EXPECT_EQ(name(), "Shape: lv='Walls' co=ByLevel lc='0' wt=2 class=Construction NoFill");
    s->symbology.isFilled = 1;
    EXPECT_EQ(name(), "Shape: lv='Walls' co=ByLevel lc='0' wt=2 class=Construction Filled");
    s->fillColourToggle = 1;
    s->symbology.fillColour = 4;
    EXPECT_EQ(name(), "Shape: lv='Walls' co=ByLevel lc='0' wt=2 class=Construction Fill=4");
    // For a shape the short form removes the fill part alone; level, colour, line style, weight
    // and class remain.
    EXPECT_EQ(name(false), "Shape: lv='Walls' co=ByLevel lc='0' wt=2 class=Construction");

    // A closed linear feature shows its fill only while closed shapes count
    // as linear features.
    s->featureType = FEATURE_TYPE_LINEAR;
    SET(s->symbology.elmTypeName, "Linear");
    s->classToggle = 0;
    // The fill toggles are still on from the shape steps, so the missing Fill=4 comes from the
    // configuration switch being off and not from the settings.
    EXPECT_EQ(name(), "Linear: lv='Walls' co=ByLevel lc='0' wt=2");
    gSettings.config.bCheckShapesAsLinear = 1;
    EXPECT_EQ(name(), "Linear: lv='Walls' co=ByLevel lc='0' wt=2 Fill=4");
    // Open lines enclose nothing to fill, so isOpen suppresses the part even while the
    // configuration switch is on.
    s->symbology.isOpen = 1;
    EXPECT_EQ(name(), "Linear: lv='Walls' co=ByLevel lc='0' wt=2");
}

TEST_F(FeatureSym, TextWords)
{
    s->featureType = FEATURE_TYPE_TEXT;
    SET(s->symbology.elmTypeName, "Text");
    s->levelToggle = s->colourToggle = s->weightToggle = 1;
    SET(s->symbology.levelName, "Notes");
    s->symbology.colour = 1;
    // Zero is a real weight: the toggle decides whether wt is printed, so the name contains wt=0.
    s->symbology.weight = 0;
    s->textStyleToggle = 1;
    s->fontToggle = 1;
    SET(s->symbology.fontName, "Arial");
    s->textWidthToggle = s->textHeightToggle = 1;
    // Equal width and height are merged into one tx value; the steps below make them differ, or
    // switch the height off, to get tw and th.
    s->symbology.textWidth = s->symbology.textHeight = 2.5;
    s->lineSpacingToggle = 1;
    s->symbology.lineSpacing = 0.75;
    s->symbology.lineSpacingType = 3;
    s->slantToggle = 1;
    // The slant is printed without decimals, so 15.4 appears as 15, while sizes and line spacing
    // get three.
    s->symbology.textSlant = 15.4;
    EXPECT_EQ(name(), "Text: lv='Notes' co=1 style=none ft=Arial tx=2.500 wt=0 ls=0.750 lst=3 slant=15");
    // The short form of a text keeps level, colour, style, font and size, and drops weight, line
    // spacing and slant.
    EXPECT_EQ(name(false), "Text: lv='Notes' co=1 style=none ft=Arial tx=2.500");

    s->symbology.textWidth = 2.0;
    s->textHeightToggle = 0;
    EXPECT_EQ(name(false), "Text: lv='Notes' co=1 style=none ft=Arial tw=2.000");
    s->textHeightToggle = 1;
    EXPECT_EQ(name(false), "Text: lv='Notes' co=1 style=none ft=Arial tw=2.000 th=2.500");

    // A named style fixes font, sizes, spacing and slant unless its
    // override bits free them.
    SET(s->symbology.textStyle, "Labels");
    EXPECT_EQ(name(), "Text: lv='Notes' co=1 style='Labels' wt=0");
    // The two bits together bring back font and sizes. Spacing and slant stay hidden although
    // their toggles are still on, since the style continues to fix them.
    s->symbology.styleOverrides = 0x1 | 0x2;
    EXPECT_EQ(name(), "Text: lv='Notes' co=1 style='Labels' ft=Arial tw=2.000 th=2.500 wt=0");
}

TEST_F(FeatureSym, DimensionWords)
{
    s->featureType = FEATURE_TYPE_DIMENSION;
    SET(s->symbology.elmTypeName, "Dimension");
    s->levelToggle = 1;
    SET(s->symbology.levelName, "Dims");
    s->dimStyleToggle = 1;
    // An unnamed style is written as the bare word none, while a real name is put in quotes, so a
    // style called "none" would still look different.
    EXPECT_EQ(name(), "Dimension: lv='Dims' dimstyle=none");
    SET(s->symbology.dimStyle, "Metric");
    s->dimFontToggle = 1;
    SET(s->symbology.dimFont, "Simplex");
    s->dimTextWidthToggle = s->dimTextHeightToggle = 1;
    s->symbology.dimTextWidth = 3.0;
    s->symbology.dimTextHeight = 3.0;
    s->textOrientationToggle = s->textLocationToggle = s->dimJustificationToggle = 1;
    s->dimTextColourToggle = s->dimTextWeightToggle = 1;
    // The numeric codes become short words: horizontal 1 is ab, location 2 is ou and justification
    // 4 is cr. The two blocks below go through further codes.
    s->symbology.dimTextHorizontal = 1;
    s->symbology.dimTextLocation = 2;
    s->symbology.dimTextJustification = 4;
    s->symbology.dimTextColour = 7;
    s->symbology.dimTextWeight = 1;
    EXPECT_EQ(name(), "Dimension: lv='Dims' dimstyle='Metric' ft=Simplex tx=3.000 o=ab loc=ou j=cr txco=7 txwt=1");
    EXPECT_EQ(name(false), "Dimension: lv='Dims' dimstyle='Metric' ft=Simplex tx=3.000");

    s->symbology.dimTextWidth = 2.0;
    s->symbology.dimTextHorizontal = 0;
    // Location 9 gives tl here and location 0 gives il further down. The word il also stands for
    // horizontal 0, so it has to be read together with its key, o or loc.
    s->symbology.dimTextLocation = 9;
    s->symbology.dimTextJustification = 2;
    EXPECT_EQ(name(),
              "Dimension: lv='Dims' dimstyle='Metric' ft=Simplex tw=2.000 th=3.000 o=il loc=tl j=cl txco=7 txwt=1");
    s->symbology.dimTextHorizontal = 2;
    s->symbology.dimTextLocation = 0;
    s->symbology.dimTextJustification = 3;
    // The colour 7 and weight 1 stay in the settings; switching the toggles off is enough to
    // remove txco and txwt.
    s->dimTextColourToggle = s->dimTextWeightToggle = 0;
    EXPECT_EQ(name(), "Dimension: lv='Dims' dimstyle='Metric' ft=Simplex tw=2.000 th=3.000 o=hz loc=il j=r");
}

TEST_F(FeatureSym, HatchLabelsFollowThePatternKind)
{
    s->featureType = FEATURE_TYPE_HATCH;
    SET(s->symbology.elmTypeName, "Something else");
    s->levelToggle = 1;
    SET(s->symbology.levelName, "Fill");
    // These toggles stay on for the whole table, so the pattern kind decides what is printed. Kind
    // 0 takes the first spacing and angle, kind 1 both pairs, kind 2 both spacings with the first
    // angle and the cell, and kind 3 the cell alone.
    s->hatchSpacingToggle = s->hatchAngleToggle = s->patternCellToggle = 1;
    s->symbology.patternSpacing1 = 1.5;
    s->symbology.patternSpacing2 = 2.25;
    s->symbology.patternAngle1 = 45;
    s->symbology.patternAngle2 = 135;
    SET(s->symbology.patternCell, "BRICK");

    struct Case
    {
        int kind;
        const char* name;
        const char* label;
    } cases[] = {
        {0, "Hatch: lv='Fill' pd=1.50 pa=45", "Hatch"},
        {1, "Cross Hatch: lv='Fill' pd=1.50,2.25 pa=45,135", "Cross Hatch"},
        {2, "Area Pattern: lv='Fill' pd=1.50,2.25 pa=45 ap='BRICK'", "Area Pattern"},
        {3, "Linear Pattern: lv='Fill' ap='BRICK'", "Linear Pattern"},
    };
    // The label left by one pass is the stale label of the next: kind 1 starts with "Hatch" and
    // must replace it with "Cross Hatch".
    for (const Case& c : cases) {
        s->symbology.patternKind = static_cast<uint8_t>(c.kind);
        EXPECT_EQ(name(), c.name) << c.kind;
        EXPECT_STREQ(s->symbology.elmTypeName, c.label);
    }
    s->symbology.patternKind = 1;
    s->hatchAngleToggle = 0;
    EXPECT_EQ(name(), "Cross Hatch: lv='Fill' pd=1.50,2.25");
}

// The name without writing back is the same name, and the settings stay
// byte for byte as they were (an empty label, a hatch's other label).
TEST_F(FeatureSym, TheNameOfConstSettingsLeavesThemAsTheyWere)
{
    s->levelToggle = 1;
    SET(s->symbology.levelName, "Fill");
    struct Case
    {
        int featureType;
        const char* label;
        const char* name;
    } cases[] = {
        {FEATURE_TYPE_CELL, "", "Any Cell lv='Fill'"},
        {FEATURE_TYPE_LINEAR, "", "Linear: lv='Fill'"},
        {FEATURE_TYPE_HATCH, "", "Cross Hatch: lv='Fill'"},
        {FEATURE_TYPE_HATCH, "Something else", "Cross Hatch: lv='Fill'"},
    };
    s->symbology.patternKind = 1;
    for (const Case& c : cases) {
        s->featureType = c.featureType;
        SET(s->symbology.elmTypeName, c.label);
        // The snapshot is taken after the label is set and before the call. The const form must
        // also run before name(), because name() writes the label back and would hide a change
        // made by the const form.
        auto before = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(*s);
        TChar out[1024] = {};
        EXPECT_EQ(featureSym_getDefaultNameOf(s.get(), out, true, 254), 0);
        EXPECT_EQ(utf8(out), c.name) << c.featureType << " " << c.label;
        EXPECT_EQ(std::memcmp(before.get(), s.get(), sizeof(*s)), 0) << c.featureType << " " << c.label;
        EXPECT_EQ(name(), c.name) << "the writing form names it alike";
    }
    TChar out[16];
    EXPECT_EQ(featureSym_getDefaultNameOf(nullptr, out, true, 15), 0x8000);
    EXPECT_EQ(featureSym_getDefaultNameOf(s.get(), nullptr, true, 15), 0x8000);
}

TEST_F(FeatureSym, LongNamesAreCutAtABlankOutsideQuotes)
{
    s->featureType = FEATURE_TYPE_LINEAR;
    SET(s->symbology.elmTypeName, "Linear");
    s->levelToggle = s->colourToggle = 1;
    SET(s->symbology.levelName, "Road Centre Line");
    s->symbology.colour = 3;
    EXPECT_EQ(name(true, 254), "Linear: lv='Road Centre Line' co=3");
    // The first 20 characters end inside the quoted level name. The blanks there do not count, so
    // the cut falls back to the blank after "Linear:".
    EXPECT_EQ(name(true, 20), "Linear:");
    // The whole name has 34 characters. With 31 allowed, the cut goes to the blank before co=3 and
    // leaves 29, closing quote included.
    EXPECT_EQ(name(true, 31), "Linear: lv='Road Centre Line'");
    SET(s->symbology.levelName, "Road");
    EXPECT_EQ(name(true, 20), "Linear: lv='Road'");
}

TEST_F(FeatureSym, NullArguments)
{
    TChar out[16];
    EXPECT_EQ(featureSym_getDefaultName(nullptr, out, true, 15), 0x8000);
    EXPECT_EQ(featureSym_getDefaultName(s.get(), nullptr, true, 15), 0x8000);
    BYRANGES_SETTINGS ranges{};
    // Null arguments give 0 here, the same value as a successful call, so this status cannot tell
    // a caller whether anything was filled in.
    EXPECT_EQ(featureSym_getSymbologyByRanges(nullptr, &ranges), 0);
    EXPECT_EQ(featureSym_getSymbologyByRanges(&s->symbology, nullptr), 0);
}

TEST_F(FeatureSym, SymbologyByRangesScalesSizesToMasterUnits)
{
    BYRANGES_SETTINGS ranges{};
    std::strcpy(ranges.cLevelNameA, "Kerbs");
    ranges.iColour = 12;
    ranges.iWeight = 4;
    std::strcpy(ranges.cLineStyleNameA, "Dashed");
    ranges.dTextWidthUORs = 25000;  // UORs per master unit: 1000
    ranges.dTextHeightUORs = 50000;
    ranges.cellScalePtS = {50, 25, 75};
    std::strcpy(ranges.cDimStyleNameA, "Metric");
    std::strcpy(ranges.cTextStyleNameA, "Labels");
    std::strcpy(ranges.cTextFontNameA, "Arial");
    ranges.iShowActualSize = 0;
    ranges.dCurrentScale = 2;
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 50;

    ELEMENT_SYMBOLOGY& sym = s->symbology;
    // A longer text is put in first so that the copy of "Kerbs" has to end properly; leftover
    // characters would show in the comparison.
    SET(sym.levelName, "a much longer level name than Kerbs");
    ASSERT_EQ(featureSym_getSymbologyByRanges(&sym, &ranges), 0);
    EXPECT_STREQ(sym.levelName, "Kerbs");
    EXPECT_EQ(sym.colour, 12u);
    EXPECT_EQ(sym.weight, 4u);
    EXPECT_STREQ(sym.lineStyle, "Dashed");
    EXPECT_STREQ(sym.dimStyle, "Metric");
    EXPECT_STREQ(sym.textStyle, "Labels");
    EXPECT_STREQ(sym.fontName, "Arial");
    // The ranges hold one font and one pair of text sizes, and these go to both the text and the
    // dimension fields.
    EXPECT_STREQ(sym.dimFont, "Arial");
    // Scale 50 / 2 = 25.
    EXPECT_DOUBLE_EQ(sym.textWidth, 1.0);
    // Worked through: 50000 UORs / 1000 = 50 master units, and 50 / 25 = 2. Cell scales skip the
    // UOR step, so 50, 25 and 75 become 2, 1 and 3.
    EXPECT_DOUBLE_EQ(sym.textHeight, 2.0);
    EXPECT_DOUBLE_EQ(sym.dimTextWidth, 1.0);
    EXPECT_DOUBLE_EQ(sym.dimTextHeight, 2.0);
    EXPECT_DOUBLE_EQ(sym.cellScale[0], 2.0);
    EXPECT_DOUBLE_EQ(sym.cellScale[1], 1.0);
    EXPECT_DOUBLE_EQ(sym.cellScale[2], 3.0);

    // Shown at actual size: the drawing scale alone.
    ranges.iShowActualSize = 1;
    // The second call starts again from the ranges and not from the sizes already scaled: 25 / 50
    // = 0.5 for the width, and 50 / 50 = 1 for the cell.
    featureSym_getSymbologyByRanges(&sym, &ranges);
    EXPECT_DOUBLE_EQ(sym.textWidth, 0.5);
    EXPECT_DOUBLE_EQ(sym.cellScale[0], 1.0);
    // Without drawing scales and a current scale of 0: sizes only converted.
    gSettings.UseScale = 0;
    ranges.iShowActualSize = 0;
    // A current scale of 0 must not be used as a divisor; here it means no scaling, and 25000 UORs
    // simply become 25.
    ranges.dCurrentScale = 0;
    featureSym_getSymbologyByRanges(&sym, &ranges);
    EXPECT_DOUBLE_EQ(sym.textWidth, 25.0);
    EXPECT_DOUBLE_EQ(sym.cellScale[1], 25.0);
}
