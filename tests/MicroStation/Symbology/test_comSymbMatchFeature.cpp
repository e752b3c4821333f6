// A feature against an element's symbology: the generic tests of the
// comparison, their counting, the difference list and the feature-tree
// search, on small stand-in features and records.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "feature.h"
#include "featureTable.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"

namespace {
using testSupport::utf8;

// The outcome of one comb_match call, with the difference text already copied out of the library's
// string.
struct Compared
{
    bool matches;
    std::string differences;
    MATCH_SCORE score;
    SYMBOLOGY_DIFFERENCES flags;
};

// The base case is a linear feature and a line element on the same level, with no test switched
// on, so that they match. Each test then changes only what it is about, and a difference it finds
// comes from that change.
struct FeatureMatch : ::testing::Test
{
    TLLIB_SYMBOLOGYDIALOG feature{};
    ELEMENT_SYMBOLOGY element{};
    DgnModelRef* model = nullptr;
    CONFIG_SETTINGS saved{};
    // A copy of the global colour table, which TearDown writes back along with the configuration.
    uint8_t savedTable[256][3] = {};

    void SetUp() override
    {
        // The configuration and the colour table are copied before the assertion below, because
        // TearDown runs and restores them even if loading the design file fails.
        saved = gSettings.config;
        gSettings.config.bCheckAttachedTags = 1;  // the configuration's defaults
        gSettings.config.bCheckItemTypes = 1;
        gSettings.config.bCellCaching = 1;
        std::memcpy(savedTable, gSettings.colourTable, sizeof(savedTable));
        // The tag set "Door" with its tags A to D is what a feature asking for "<ALL>" tags is
        // checked against.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "file kind=design p.tagset.1=\"Door\" p.tagset.1.tags=\"A,B,C,D\"\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "level 65 \"Walls\" code=1\n"
                                         "end\n",
                                         nullptr),
                  0);
        model = mdlModelRef_getActive();
        feature.featureType = FEATURE_TYPE_LINEAR;
        // The mask is indexed by element type. Types 3 and 4 are allowed here; a test using
        // another type has to set its entry or expects to be turned away.
        feature.elmTypeMask[3] = feature.elmTypeMask[4] = 1;
        std::strcpy(feature.symbology.levelName, "Walls");
        std::strcpy(element.levelName, "Walls");
        element.elmType = 3;
        // An index of -1 means that no tag differs from the others. A zeroed struct would hold 0,
        // which is a valid index, so both sides are set by hand.
        element.tagMismatchIndex = -1;
        feature.symbology.tagMismatchIndex = -1;
    }
    void TearDown() override
    {
        gSettings.config = saved;
        std::memcpy(gSettings.colourTable, savedTable, sizeof(savedTable));
        dgnhost_resetActiveModel();
    }

    // Runs the comparison on the fixture's feature and element with zeroed counts and flags, so
    // that one test can call it repeatedly and each result stands for itself.
    Compared compare(bool useRanges = false, bool stopAtFirst = false)
    {
        Compared c{};
        TChar* differences = nullptr;
        c.matches = comSymb_match(&feature, &element, 1, 1, 0, nullptr, &differences, useRanges, &c.flags, stopAtFirst,
                                  &c.score, model);
        // Copied before the string is freed; no text at all reads as an empty string.
        c.differences = differences ? utf8(differences) : "";
        tlStringDynamic_free(&differences);
        return c;
    }
};

TEST_F(FeatureMatch, NoSwitchOnMatchesEveryAllowedTypeWithoutScore)
{
    // With no toggle set there is nothing to count: the result is a match with all three score
    // fields at 0.
    for (int type : {FEATURE_TYPE_LINEAR, FEATURE_TYPE_ANY}) {
        feature.featureType = type;
        for (UInt32 t : {3u, 4u}) {
            element.elmType = t;
            Compared c = compare();
            EXPECT_TRUE(c.matches) << type << "/" << t;
            EXPECT_EQ(c.score.passed + c.score.failed + c.score.points, 0) << type << "/" << t;
        }
    }
}

TEST_F(FeatureMatch, AnElementTypeOutsideTheMaskIsUnsupported)
{
    element.elmType = 6;
    TChar* differences = nullptr;
    // Odd starting values, and a direct call instead of compare(), which begins at zero and could
    // not show that the score is left alone.
    MATCH_SCORE score{7, 8, 9};
    SYMBOLOGY_DIFFERENCES flags{};
    EXPECT_FALSE(
        comSymb_match(&feature, &element, 1, 1, 0, nullptr, &differences, false, &flags, false, &score, model));
    EXPECT_EQ(utf8(differences), "Unsupported element (type 6)");
    EXPECT_EQ(score.passed, 7);
    EXPECT_EQ(score.failed, 8);
    EXPECT_EQ(score.points, 9);
    // The refusal is not tied to a toggle, so it is told by the text and the return value alone.
    for (uint8_t flag : flags.flags)
        ASSERT_EQ(flag, 0);
    tlStringDynamic_free(&differences);
    // A null feature gives false, and the call copes with null for the text, the flags and the
    // score as well.
    EXPECT_FALSE(comSymb_match(nullptr, &element, 1, 1, 0, nullptr, nullptr, false, nullptr, false, nullptr, model));
}

TEST_F(FeatureMatch, TheStyleTestAddsAPassForTheScaleItDoesNotCheck)
{
    feature.lineStyleToggle = 1;
    std::strcpy(feature.symbology.lineStyle, "2");
    std::strcpy(element.lineStyle, "2");
    Compared c = compare();
    EXPECT_TRUE(c.matches);
    // One pass for the style and one for the scale whose toggle is off, at 100 points each.
    EXPECT_EQ(c.score.passed, 2);
    EXPECT_EQ(c.score.points, 200);
    // A custom style's scales 1 and 0 agree.
    feature.lineStyleScaleToggle = 1;
    std::strcpy(feature.symbology.lineStyle, "Dashed");
    std::strcpy(element.lineStyle, "Dashed");
    element.lineStyleScale = 1;
    feature.symbology.lineStyleScale = 0;
    c = compare();
    EXPECT_TRUE(c.matches);
    // With its toggle on the scale is really compared, and its pass gives 99 where the skipped one
    // gave 100.
    EXPECT_EQ(c.score.points, 100 + 99);
    element.lineStyleScale = 2.5;
    feature.symbology.lineStyleScale = 1;
    c = compare();
    EXPECT_EQ(c.differences, "Linestyle scale (2.500)");
}

TEST_F(FeatureMatch, ColoursByNumberRgbAndRange)
{
    // The numbers 7 and 5 differ while both RGB values are 10, 20, 30, so the setting for RGB
    // matching decides the result.
    feature.colourToggle = 1;
    feature.symbology.colour = 7;
    element.colour = 5;
    const uint8_t rgb[3] = {10, 20, 30};
    std::memcpy(feature.symbology.colourRgb, rgb, 3);
    std::memcpy(element.colourRgb, rgb, 3);
    EXPECT_EQ(compare().differences, "Colour (7)");
    gSettings.config.bCheckRgbColourMatch = 1;
    Compared c = compare();
    EXPECT_TRUE(c.matches);
    // A match by RGB only gives 99, one less than the 100 of a plain pass.
    EXPECT_EQ(c.score.points, 99);
    feature.colourRangeToggle = 1;
    // The element's colour 5 lies outside 6-9, and the equal RGB values do not make up for it.
    std::strcpy(feature.colourRange, "6-9");
    EXPECT_FALSE(compare(true).matches);  // the range decides
    // A true colour against a colour number of the same RGB.
    gSettings.config.bCheckRgbColourMatch = 0;
    feature.colourRangeToggle = 0;
    // The shifts bind before the ors, so this packs red 10, green 20 and blue 30 into the low
    // three bytes below the 0x01 that marks a true colour.
    feature.symbology.colour = 0x01000000u | 10 << 16 | 20 << 8 | 30;
    EXPECT_FALSE(compare().matches);
    gSettings.config.bCheckRgbColourMatch = 1;
    EXPECT_TRUE(compare().matches);
}

TEST_F(FeatureMatch, ANoteTextIsWeighedByTheNoteTextWeight)
{
    feature.featureType = FEATURE_TYPE_NOTE;
    // Without this entry the text element, type 17, would be refused as unsupported before any
    // weight was compared.
    feature.elmTypeMask[17] = 1;
    element.elmType = 17;
    feature.dimTextWeightToggle = 1;
    feature.symbology.dimTextWeight = 3;
    // The feature's text weight is held against the element's own weight, here 3 against 5, since
    // the element is the note's text and not a dimension.
    element.weight = 5;
    Compared c = compare();
    EXPECT_FALSE(c.matches);
    EXPECT_EQ(c.differences, "Text weight (3)");
    EXPECT_EQ(c.flags.flags[COMSYMBMATCH_FLAG(dimTextWeightToggle)], 1);
}

TEST_F(FeatureMatch, UserDataByTheFeaturesOwnMode)
{
    feature.userDataToggle = 1;
    feature.userDataContentToggle = 1;
    feature.userDataType = 4;  // the owner type: not the mode
    feature.symbology.userDataMatchMode = 0;
    feature.symbology.userDataSignature = element.userDataSignature = 22000;
    std::memcpy(feature.symbology.userData, "ABCD", 4);
    feature.symbology.userDataLength = 4;
    // Five bytes against four: the extra one is zero, and the contents still match.
    std::memcpy(element.userData, "ABCD\0", 5);
    element.userDataLength = 5;
    EXPECT_TRUE(compare().matches);
    // The element was zeroed, so the sixth byte is zero as well, but this length is no longer
    // accepted.
    element.userDataLength = 6;
    Compared c = compare();
    EXPECT_EQ(c.differences, "Attribute (length 4 vs 6)");
    EXPECT_EQ(c.flags.flags[COMSYMBMATCH_FLAG(userDataContentToggle)], 1);
    element.userDataSignature = 0;
    // The first 18 characters are the whole of "No Attribute Set, "; the comma shows that a
    // further difference follows, which is left open here.
    EXPECT_EQ(compare().differences.substr(0, 18), "No Attribute Set, ");
}

TEST_F(FeatureMatch, AllRequiredTagsScoreTheShareFound)
{
    feature.tagDefinitionsToggle = 1;
    // Stands for each tag of the named set, as the design file in SetUp defines it: A, B, C and D.
    std::strcpy(feature.symbology.tagDefinitions, "<ALL>");
    std::strcpy(feature.symbology.tagSets, "Door");
    std::strcpy(element.tagSets, "Door");
    // A flat list of set and tag names in turn. A, C and D are present, so B is the tag reported.
    std::strcpy(element.tagDefinitions, "Door,A,Door,C,Door,D");
    element.tagCount = 1;
    Compared c = compare();
    EXPECT_FALSE(c.matches);
    EXPECT_EQ(c.differences, "Required tag missing (Door.B)");
    EXPECT_EQ(c.score.failed, 1);
    EXPECT_EQ(c.score.points, 25);
    std::strcpy(element.tagDefinitions, "Door,A,Door,B,Door,C,Door,D");
    EXPECT_TRUE(compare().matches);
}

TEST_F(FeatureMatch, TagSetCountFromAnExtraInfoText)
{
    TLLIB_SYMBOLOGYFEATURE record;
    std::memset(&record, 0, sizeof(record));
    // The parser works on a whole feature record, so the fixture's settings go in, are changed by
    // the text and come back. No toggle is set by hand: the parsed text alone has to switch the
    // count test on.
    record.settings = feature;
    ASSERT_EQ(ftmIO_readExtraInfo(u"tags:num=>=2. ;", &record), 0);
    feature = record.settings;
    element.tagCount = 2;
    EXPECT_TRUE(compare().matches);
    // One tag set is fewer than the two demanded by ">=2"; the two above were just enough.
    element.tagCount = 1;
    Compared c = compare();
    EXPECT_EQ(c.differences, "Attached tag sets (2)");
}

// One row per difference text. A row's function changes the base feature and element just enough
// to cause that one difference, and the loop compares the whole text, so a second, unwanted
// difference would fail too.
TEST_F(FeatureMatch, TheDifferenceTextsOfTheGenericTests)
{
    struct Case
    {
        const char* expected;
        std::function<void(TLLIB_SYMBOLOGYDIALOG&, ELEMENT_SYMBOLOGY&)> set;
    } cases[] = {
        {"Level (Walls)",
         [](auto& f, auto& e) {
             f.levelToggle = 1;
             std::strcpy(e.levelName, "Default");
         }},
        {"Not in design/model 'a.dgn'",
         [](auto& f, auto& e) {
             f.modelNameToggle = 1;
             std::strcpy(f.symbology.modelName, "a.dgn");
             std::strcpy(e.modelName, "b.dgn");
         }},
        {"Element over maximum size (12 / 10 kB)",
         [](auto& f, auto& e) {
             // The text gives the element's size first and the limit second: 12 of 10 kB allowed.
             f.sizeLimitToggle = 1;
             f.sizeLimitIsMemory = 1;
             f.symbology.elementSizeKb = 10;
             e.elementSizeKb = 12;
         }},
        {"Gfx Group (4)",
         [](auto& f, auto& e) {
             f.graphicGroupToggle = 1;
             f.symbology.graphicGroup = 4;
         }},
        {"tag feature not found (Missing)",
         [](auto& f, auto& e) {
             // The element needs a tag with a symbology for the test to have something to look up;
             // the feature it names is then not found.
             f.tagSymbologyToggle = 1;
             e.tagCount = 1;
             e.tagMismatchIndex = 1;
             std::strcpy(e.tagSymbology, "x");
             std::strcpy(f.symbology.tagFeature, "Missing");
         }},
        {"Not closed element",
         [](auto& f, auto& e) {
             // No toggle is needed: the shape type itself demands a closed element.
             f.featureType = FEATURE_TYPE_SHAPE;
             e.isOpen = 1;
         }},
        {"Fill type (filled)",
         [](auto& f, auto& e) {
             f.fillToggle = 1;
             f.symbology.isFilled = 1;
         }},
        {"X angle (30.0°)",
         [](auto& f, auto& e) {
             f.featureType = FEATURE_TYPE_CELL;
             f.rotationXToggle = 1;
             f.symbology.angleX = 30;
             e.angleX = 10;
         }},
        {"Cell is not shared",
         [](auto& f, auto& e) {
             f.featureType = FEATURE_TYPE_CELL;
             // In MicroStation 35 is a shared cell and 2 an ordinary one. Type 2 is not in the
             // mask, yet the text expected is the one about sharing and not the unsupported type.
             f.symbology.elmType = 35;
             e.elmType = 2;
         }},
        {"Cell missing 3D Object attributes",
         [](auto& f, auto& e) {
             f.featureType = FEATURE_TYPE_SOLID;
             // Allowed in the mask, so that the refusal comes from the missing 3D attributes and
             // not from the type.
             f.elmTypeMask[2] = 1;
             e.elmType = 2;
         }},
        {"Text colour (3)",
         [](auto& f, auto& e) {
             f.featureType = FEATURE_TYPE_NOTE;
             f.elmTypeMask[17] = 1;
             e.elmType = 17;
             f.dimTextColourToggle = 1;
             f.symbology.dimTextColour = 3;
             // As with the weight of a note's text, the element's own colour is compared with the
             // feature's text colour.
             e.colour = 4;
         }},
        {"Required tag missing (Door.B)",
         [](auto& f, auto& e) {
             f.tagDefinitionsToggle = 1;
             // Names the required tags one by one in set and tag pairs, the other way beside
             // "<ALL>".
             std::strcpy(f.symbology.tagDefinitions, "Door,A,Door,B");
             std::strcpy(e.tagSets, "Door");
             std::strcpy(e.tagDefinitions, "Door,A");
         }},
    };
    for (const Case& c : cases) {
        // Both structs are copied before the row changes them and put back after it; otherwise its
        // toggles would still be on in the next row.
        TLLIB_SYMBOLOGYDIALOG f = feature;
        ELEMENT_SYMBOLOGY e = element;
        c.set(feature, element);
        Compared r = compare();
        EXPECT_FALSE(r.matches) << c.expected;
        EXPECT_EQ(r.differences, c.expected);
        feature = f;
        element = e;
    }
}

TEST_F(FeatureMatch, TagsOfSeveralSymbologies)
{
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Tags");
    TLLIB_SYMBOLOGYDIALOG label{};
    label.featureType = FEATURE_TYPE_TEXT;
    label.elmTypeMask[17] = 1;
    std::strcpy(label.name, "Label");
    feature_addNewUnderFeature(root, &label, root, 0);
    // The feature named by its path "Tags.Label" is looked up in the global tree, so this test
    // puts its own there for the time being.
    TLLIB_SYMBOLOGYFEATURE* saved = gSettings.featureTableRoot;
    gSettings.featureTableRoot = root;
    feature.tagSymbologyToggle = 1;
    std::strcpy(feature.symbology.tagFeature, "Tags.Label");
    element.tagCount = 1;
    std::strcpy(element.tagSymbology, "lv=Walls");
    Compared c = compare();
    EXPECT_TRUE(c.matches) << c.differences;
    // Any index other than -1 says that the element's tags do not share one symbology, so the one
    // string above no longer speaks for them all.
    element.tagMismatchIndex = 1;
    c = compare();
    EXPECT_FALSE(c.matches);
    EXPECT_EQ(c.differences, "Tag symbology: (Multiple tag symbologies defined)");
    EXPECT_EQ(c.flags.flags[COMSYMBMATCH_FLAG(tagSymbologyToggle)], 1);
    // TearDown does not restore the tree. It is put back before the test's own is destroyed, so
    // that the global never points at a freed list.
    gSettings.featureTableRoot = saved;
    featureTable_destroyList(&root);
}

TEST_F(FeatureMatch, StoppingAtTheFirstDifferenceCountsNothingOfIt)
{
    feature.levelToggle = 1;
    feature.graphicGroupToggle = 1;
    feature.symbology.graphicGroup = 4;
    std::strcpy(element.levelName, "Default");
    Compared all = compare();
    EXPECT_EQ(all.differences, "Level (Walls), Gfx Group (4)");
    EXPECT_EQ(all.score.failed, 2);
    // The level is flagged and written but not counted, and the graphic group is not reached: it
    // has neither text nor flag.
    Compared first = compare(false, true);
    EXPECT_FALSE(first.matches);
    EXPECT_EQ(first.differences, "Level (Walls)");
    EXPECT_EQ(first.score.failed, 0);
    EXPECT_EQ(first.flags.flags[COMSYMBMATCH_FLAG(levelToggle)], 1);
    EXPECT_EQ(first.flags.flags[COMSYMBMATCH_FLAG(graphicGroupToggle)], 0);
}

TEST_F(FeatureMatch, TheTreeSearchSkipsSeparatorsAndOtherElements)
{
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"T");
    // Copies of a feature that matches the element, so if the search did not skip one of them, it
    // would be returned.
    TLLIB_SYMBOLOGYDIALOG separator = feature, other = feature, linear = feature, folder = feature;
    separator.featureType = FEATURE_TYPE_SEPARATOR;
    other.featureType = FEATURE_TYPE_ELEMENT;
    std::strcpy(separator.name, "sep");
    std::strcpy(other.name, "other");
    std::strcpy(folder.name, "group");
    // A group matches nothing itself, whatever its values.
    TLLIB_SYMBOLOGYFEATURE* group = feature_addNewUnderFeature(root, &folder, root, FEATURE_FLAG_GROUP);
    feature_addNewUnderFeature(root, &separator, group, 0);
    feature_addNewUnderFeature(root, &other, root, 0);
    // The tree now holds a group, a separator and a feature of the element type. None may be
    // returned, although their other settings fit.
    EXPECT_EQ(tlSymb_findMatchingFeatureExt(root, &element, false, false, 1, 1, 0, false, nullptr, model), nullptr);
    std::strcpy(linear.name, "first");
    TLLIB_SYMBOLOGYFEATURE* first = feature_addNewUnderFeature(root, &linear, group, 0);
    std::strcpy(linear.name, "second");
    feature_addNewUnderFeature(root, &linear, root, 0);
    // Both new features match; the one inside the group wins because the search goes down into the
    // group before it reaches the later one under the root.
    EXPECT_EQ(tlSymb_findMatchingFeatureExt(root, &element, false, false, 1, 1, 0, false, nullptr, model), first);
    featureTable_destroyList(&root);
}
}  // namespace

namespace {
// The scale is 2 throughout the table. The text sizes change in each row, while the modes decide
// whether the cell and line style scales follow. The result tells only about these two: the second
// row returns false although its text width doubles.
TEST(DrawingScale, SizesCellAndLineStyleScales)
{
    struct Case
    {
        int checkMode, draftMode;
        bool allowMode2, drafting, byScale;
        bool scaled;
        double cellScale, styleScale;
    } cases[] = {
        {0, 1, false, false, false, true, 2, 1}, {2, 1, false, false, false, false, 1, 1},
        {2, 1, true, false, false, true, 2, 1},  {1, 0, false, true, false, true, 2, 1},  // the drafting mode
        {1, 1, false, false, true, true, 1, 2},
    };
    for (const Case& c : cases) {
        ELEMENT_SYMBOLOGY y{};
        y.textWidth = 2;
        y.lineSpacing = 3;
        y.cellScale[0] = y.cellScale[1] = 1;
        y.lineStyleScale = 1;
        y.cellCheckScaleMode = c.checkMode;
        y.cellDraftScaleMode = c.draftMode;
        y.lineStyleScaleByScale = c.byScale;
        EXPECT_EQ(tlSymb_applyDrawingScale(&y, 2, true, c.allowMode2, c.drafting), c.scaled) << c.checkMode;
        EXPECT_EQ(y.textWidth, 4);
        EXPECT_EQ(y.lineSpacing, 6);
        EXPECT_EQ(y.cellScale[1], c.cellScale) << c.checkMode;
        EXPECT_EQ(y.lineStyleScale, c.styleScale) << c.checkMode;
    }
    ELEMENT_SYMBOLOGY y{};
    y.textHeight = 4;
    y.lineSpacing = 1.5;
    y.lineSpacingType = 3;  // at least: a factor, not a length
    y.cellCheckScaleMode = 1;
    // With the third argument false the sizes are divided instead of multiplied: a height of 4
    // becomes 2.
    EXPECT_FALSE(tlSymb_applyDrawingScale(&y, 2, false, false, false));
    EXPECT_EQ(y.textHeight, 2);
    EXPECT_EQ(y.lineSpacing, 1.5);
    EXPECT_FALSE(tlSymb_applyDrawingScale(&y, 0, false, false, false));  // 0 counts as 1
    EXPECT_EQ(y.textHeight, 2);
    EXPECT_FALSE(tlSymb_applyDrawingScale(nullptr, 2, true, false, false));
}
}  // namespace
