// Feature defaults: element types per feature type, default options per
// type, default names and features read from default-style names.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "featureDefaults.h"
#include "featureKeyin.h"
#include "featureTestSupport.h"
#include "mdlParamsActive.h"
#include "mdlTextStyle.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"
#include "tlDimActive.h"

using namespace featureTest;

namespace {
// Checks how a feature record gets its settings: read from a default-style name
// (featureDefaults_getByName), completed for its feature type (feature_setDefaultOptions) and
// turned back into a name (featureDefaults_getName). The tests work on one record, r, through the
// references b for its settings and y for the symbology inside them. A test fills a few fields,
// makes the call and reads toggles, values, range lists and place tools back. Results also depend
// on gSettings and on the host's active model and parameters, so the fixture resets those before
// and after each test.
struct FeatureDefaults : ::testing::Test
{
    // b and y are bound into this record, so it has to be declared before them and must not be
    // replaced by a new one. Cases that need a fresh record zero its bytes in place.
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> r = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    TLLIB_SYMBOLOGYDIALOG& b = r->settings;
    ELEMENT_SYMBOLOGY& y = r->settings.symbology;

    void SetUp() override
    {
        resetGlobals();
        dgnhost_resetActiveModel();
        dgnhost_resetActiveParams();
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    }
    void TearDown() override
    {
        resetGlobals();
        dgnhost_resetActiveModel();
        dgnhost_resetActiveParams();
    }
    // With the defaults, toggles left by an earlier call are cleared first, so calls can follow
    // one another in a test without adding up.
    int byName(const char16_t* text, bool clear = true, bool setType = true)
    {
        return featureDefaults_getByName(r.get(), text, clear, setType);
    }
    std::string nameA(bool withTypeWord = true)
    {
        char out[255];
        // The filler holds no zero byte, so the text ends in the right place only if the function
        // writes the terminator itself.
        std::memset(out, 0x55, sizeof(out));
        EXPECT_EQ(featureDefaults_getNameA(r.get(), out, withTypeWord), 0);
        return out;
    }
    static std::set<int> marked(const TLLIB_SYMBOLOGYDIALOG& body)
    {
        std::set<int> types;
        for (int t = 0; t < FEATURE_ELMTYPE_COUNT; ++t)
            if (body.elmTypeMask[t])
                types.insert(t);
        return types;
    }
    int dimensionTogglesOn() const
    {
        int on = 0;
        // Walks the toggles as one run of int32_t fields, which relies on their order in the
        // struct. A toggle added, moved or removed between these two changes the count of 32 that
        // the dimension and note tests expect.
        for (const int32_t* t = &b.stackOffsetToggle; t <= &b.textLocationToggle; ++t)
            on += *t != 0;
        return on;
    }
};
// The field must be a char array, since sizeof gives the limit. The last byte is not written, so
// the terminator of a full-length text comes from the zeroed record. strncpy pads with zeros, so a
// shorter text wipes a longer one.
#define SET(field, text) std::strncpy(field, text, sizeof(field) - 1)
}  // namespace

TEST_F(FeatureDefaults, ElementTypesPerFeatureType)
{
    struct Case
    {
        int type;
        bool closedAsLinear;
        std::set<int> types;
    };
    // FEATURE_TYPE_ANY is the union of the sets listed before it. A new element type in one of
    // them therefore has to be added there as well.
    const Case cases[] = {
        {FEATURE_TYPE_CELL, false, {2, 34, 35}},
        {FEATURE_TYPE_LINEAR, false, {3, 4, 11, 12, 16, 27}},
        {FEATURE_TYPE_LINEAR, true, {3, 4, 6, 11, 12, 14, 15, 16, 27}},
        {FEATURE_TYPE_SHAPE, false, {6, 14, 15, 27}},
        {FEATURE_TYPE_TEXT, false, {7, 17, 37}},
        {FEATURE_TYPE_DIMENSION, false, {33}},
        {FEATURE_TYPE_NOTE, false, {2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 17, 27, 33}},
        {FEATURE_TYPE_HATCH, false, {2, 3, 4, 6, 11, 12, 14, 15, 16, 27}},
        {FEATURE_TYPE_SOLID, false, {2, 18, 19, 23, 24, 105}},
        {FEATURE_TYPE_ANY, false, {2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 17, 18, 19, 23, 24, 27, 33, 34, 35, 37, 105}},
        {FEATURE_TYPE_ELEMENT, false, {}},
        {FEATURE_TYPE_SEPARATOR, false, {}},
    };
    for (const Case& c : cases) {
        auto body = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
        std::memset(body.get(), 0, sizeof(*body));
        // A type that no case uses shows that the call writes featureType and not just the mask.
        body->featureType = 99;
        EXPECT_EQ(featureDefaults_setElmTypeMask(body.get(), c.type, c.closedAsLinear), 0);
        EXPECT_EQ(body->featureType, c.type);
        EXPECT_EQ(marked(*body), c.types) << "type " << c.type;
    }
    // Entries are only set, never cleared.
    auto body = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    std::memset(body.get(), 0, sizeof(*body));
    body->elmTypeMask[33] = 1;
    featureDefaults_setElmTypeMask(body.get(), FEATURE_TYPE_TEXT, false);
    EXPECT_EQ(marked(*body), (std::set<int>{7, 17, 33, 37}));
}

TEST_F(FeatureDefaults, FeatureTypesAndElementTypesBothWays)
{
    struct Case
    {
        int element;
        bool open;
        bool closedAsLinear;
        int type;
    };
    // Element type 27 follows the open flag: 2 when closed, 1 when open, and 1 also for a closed
    // one when closed shapes count as linear. Type 14 gives 2 even with the flag set. Types 3 and
    // 4 give 10, the same answer as 0 and 66.
    const Case cases[] = {
        {1, false, false, 0},  {2, false, false, 0},  {34, false, false, 0}, {35, false, false, 0},
        {6, false, false, 2},  {6, false, true, 1},   {14, true, false, 2},  {15, false, true, 1},
        {7, false, false, 3},  {17, false, false, 3}, {37, false, false, 3}, {18, false, false, 9},
        {19, false, false, 9}, {23, false, false, 9}, {24, false, false, 9}, {105, false, false, 9},
        {27, false, false, 2}, {27, true, false, 1},  {27, false, true, 1},  {33, false, false, 6},
        {3, false, false, 10}, {4, true, false, 10},  {0, false, false, 10}, {66, false, false, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(featureDefaults_getFeatureTypeFromElmType(c.element, c.open, c.closedAsLinear), c.type)
            << "element type " << c.element;

    // Pairs of feature type and default element type. This is no inverse of the table above:
    // feature type 1 gives element type 4, but element type 4 gives 10. Feature types 4, 5 and 11
    // have no default element type and give 0.
    const int defaults[][2] = {{0, 2},  {7, 2},  {8, 2},  {1, 4}, {10, 4}, {2, 6},
                               {3, 17}, {6, 33}, {9, 19}, {4, 0}, {5, 0},  {11, 0}};
    for (const auto& d : defaults)
        EXPECT_EQ(featureDefaults_getElmTypeFromFeatureType(d[0]), d[1]) << "feature type " << d[0];
}

TEST_F(FeatureDefaults, ShapeFromItsDefaultName)
{
    EXPECT_EQ(byName(u"Shape: lv=Walls co=3 Filled"), 0);
    EXPECT_EQ(b.featureType, FEATURE_TYPE_SHAPE);
    EXPECT_EQ(b.levelToggle, 1);
    EXPECT_EQ(b.colourToggle, 1);
    EXPECT_EQ(b.fillToggle, 1);
    // Values that the name does not mention leave their toggles off.
    EXPECT_EQ(b.weightToggle, 0);
    EXPECT_EQ(b.lineStyleToggle, 0);
    EXPECT_STREQ(y.levelName, "Walls");
    EXPECT_EQ(y.colour, 3u);
    EXPECT_EQ(y.isFilled, 1);
    // The name is kept as it was written. A name built from the settings would quote the level:
    // lv='Walls'.
    EXPECT_STREQ(b.name, "Shape: lv=Walls co=3 Filled");
    // The defaults that follow: type word, element type and its mask, tool.
    EXPECT_STREQ(y.elmTypeName, "Shape");
    EXPECT_EQ(y.elmType, 6u);
    EXPECT_EQ(marked(b), (std::set<int>{6, 14, 15, 27}));
    EXPECT_EQ(b.shapePlaceTool, 6);
    EXPECT_EQ(b.keyinOrder, -1);
    // The range lists are filled from the single values just read, here the level and the colour.
    EXPECT_STREQ(b.levelRange, "Walls");
    EXPECT_STREQ(b.colourRange, "3");
}

TEST_F(FeatureDefaults, NameWithoutValues)
{
    // 0x8000 says that no values were found, not that the record was left alone: the name, the
    // linear type and its tool are filled in all the same.
    EXPECT_EQ(byName(u"Kerb line"), 0x8000);
    EXPECT_STREQ(b.name, "Kerb line");
    EXPECT_EQ(b.featureType, FEATURE_TYPE_LINEAR);
    EXPECT_EQ(b.levelToggle, 0);
    EXPECT_EQ(b.linearPlaceTool, 9);
    // A toggle already set (no clearing) makes it a success.
    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    b.weightToggle = 1;
    EXPECT_EQ(byName(u"Kerb line", false, false), 0);
    EXPECT_EQ(b.weightToggle, 1);

    EXPECT_EQ(byName(u""), 0x8000);
    EXPECT_EQ(featureDefaults_getByName(nullptr, u"Shape: co=1", true, true), 0x8000);
}

TEST_F(FeatureDefaults, TextSizesAndTextWords)
{
    EXPECT_EQ(byName(u"Text: tx=2.5"), 0);
    EXPECT_EQ(b.featureType, FEATURE_TYPE_TEXT);
    EXPECT_DOUBLE_EQ(y.textWidth, 2.5);
    EXPECT_DOUBLE_EQ(y.textHeight, 2.5);
    EXPECT_EQ(b.textWidthToggle, 1);
    EXPECT_EQ(b.textHeightToggle, 1);
    // The lock follows from equal sizes: tx=2.5 sets width and height alike. In the next name tw=2
    // and th=3 differ, and the lock goes off.
    EXPECT_EQ(b.scaleLock, 1);

    // The word "none" is stored as "Style (none)", and the quotes let the level name keep its
    // blank.
    EXPECT_EQ(byName(u"Text: tw=2 th=3 style=none ls=1.5 slant=10 lv='Notes A' wt=2"), 0);
    EXPECT_DOUBLE_EQ(y.textWidth, 2.0);
    EXPECT_DOUBLE_EQ(y.textHeight, 3.0);
    EXPECT_EQ(b.scaleLock, 0);
    EXPECT_EQ(b.textStyleToggle, 1);
    EXPECT_STREQ(y.textStyle, "Style (none)");
    EXPECT_EQ(b.lineSpacingToggle, 1);
    EXPECT_EQ(y.lineSpacingType, 0u);
    EXPECT_DOUBLE_EQ(y.lineSpacing, 1.5);
    EXPECT_EQ(b.slantToggle, 1);
    EXPECT_DOUBLE_EQ(y.textSlant, 10.0);
    EXPECT_STREQ(y.levelName, "Notes A");
    EXPECT_EQ(y.weight, 2u);
    EXPECT_STREQ(y.elmTypeName, "Text");
}

TEST_F(FeatureDefaults, DimensionWordsAndKeysAtWordStarts)
{
    // In a dimension tx= goes to the dimension's own text sizes, and the plain text toggles stay
    // off.
    EXPECT_EQ(byName(u"Dimension: dimstyle='Metric 1' tx=3 o=ab loc=ou j=cr txco=5 txwt=2"), 0);
    EXPECT_EQ(b.featureType, FEATURE_TYPE_DIMENSION);
    EXPECT_EQ(b.dimStyleToggle, 1);
    EXPECT_STREQ(y.dimStyle, "Metric 1");
    EXPECT_DOUBLE_EQ(y.dimTextWidth, 3.0);
    EXPECT_DOUBLE_EQ(y.dimTextHeight, 3.0);
    EXPECT_EQ(b.dimTextWidthToggle, 1);
    EXPECT_EQ(b.textWidthToggle, 0);
    EXPECT_EQ(y.dimTextHorizontal, 1u);
    EXPECT_EQ(y.dimTextLocation, 2u);
    EXPECT_EQ(y.dimTextJustification, 4u);
    EXPECT_EQ(b.dimTextColourToggle, 1);
    EXPECT_EQ(y.dimTextColour, 5u);
    EXPECT_EQ(y.dimTextWeight, 2u);
    // "txco=" and "txwt=" are not read as "co=" and "wt=".
    EXPECT_EQ(b.colourToggle, 0);
    EXPECT_EQ(b.weightToggle, 0);
    EXPECT_EQ(b.dimensionPlaceTool, 8);

    // "c" and "cl" read alike. The codes do not follow the order of the words: "cr" is 4, after 3
    // for "r".
    const struct
    {
        const char16_t* name;
        uint32_t justification;
    } justifications[] = {{u"Dimension: j=l", 1},
                          {u"Dimension: j=c", 2},
                          {u"Dimension: j=cl", 2},
                          {u"Dimension: j=cr", 4},
                          {u"Dimension: j=r", 3}};
    for (const auto& j : justifications) {
        byName(j.name);
        EXPECT_EQ(y.dimTextJustification, j.justification);
    }
}

TEST_F(FeatureDefaults, CellNamesKindsAndSharedCells)
{
    // The cell's name has no key of its own; it is the quoted text right after the type word.
    EXPECT_EQ(byName(u"Cell: 'Manhole Cover' lv=Drainage"), 0);
    EXPECT_EQ(b.featureType, FEATURE_TYPE_CELL);
    EXPECT_EQ(b.cellNameToggle, 1);
    EXPECT_STREQ(y.cellName, "Manhole Cover");
    EXPECT_STREQ(y.levelName, "Drainage");

    // The word "Unnamed" wins over the text after the colon: "Tree" is not taken as a cell name.
    byName(u"Unnamed Cell: Tree");
    EXPECT_EQ(b.cellNameToggle, 0);
    EXPECT_STREQ(y.cellName, "");

    byName(u"Point Cell: Dot");
    // The toggle says that the kind of cell is given, and isGraphicCell says which one, so both
    // words turn it on.
    EXPECT_EQ(b.cellTypeToggle, 1);
    EXPECT_EQ(y.isGraphicCell, 0u);
    byName(u"Graphic Cell: Sign");
    EXPECT_EQ(b.cellTypeToggle, 1);
    EXPECT_EQ(y.isGraphicCell, 1u);

    byName(u"Shared Cell: Sign");
    // The shared words replace the usual element type 2 of a cell, by 35 for the cell and 34 for
    // its definition, and both set bit 0x2 of cellFlags.
    EXPECT_EQ(y.elmType, 35u);
    EXPECT_EQ(y.cellFlags & 0x2, 0x2u);
    byName(u"Shared Cell Definition: Sign");
    EXPECT_EQ(y.elmType, 34u);
    EXPECT_EQ(y.cellFlags & 0x2, 0x2u);
}

TEST_F(FeatureDefaults, FillAndPatternWords)
{
    // A fill word first among the values is found too.
    byName(u"Shape: NoFill");
    // The toggle says that fill is prescribed, and isFilled says which way. "NoFill" is therefore
    // toggle on with value 0, which differs from a name without a fill word.
    EXPECT_EQ(b.fillToggle, 1);
    EXPECT_EQ(y.isFilled, 0);
    // A fill colour implies the fill: "Fill=4" turns on both toggles and sets isFilled without the
    // word "Filled".
    byName(u"Shape: lv=A Fill=4");
    EXPECT_EQ(b.fillToggle, 1);
    EXPECT_EQ(b.fillColourToggle, 1);
    EXPECT_EQ(y.isFilled, 1);
    EXPECT_EQ(y.fillColour, 4u);

    byName(u"Cross Hatch: pd=1.5,2 pa=45,135");
    EXPECT_EQ(b.featureType, FEATURE_TYPE_HATCH);
    EXPECT_EQ(y.patternKind, 1);
    EXPECT_DOUBLE_EQ(y.patternSpacing1, 1.5);
    EXPECT_DOUBLE_EQ(y.patternSpacing2, 2.0);
    EXPECT_DOUBLE_EQ(y.patternAngle1, 45.0);
    EXPECT_DOUBLE_EQ(y.patternAngle2, 135.0);
    // One spacing and one angle give 1 | 2, as in the area pattern below. The second spacing and
    // the second angle add 4 | 8, which makes 15 here.
    EXPECT_EQ(b.hatchFlags, 1 | 2 | 4 | 8);
    EXPECT_EQ(b.hatchSpacingToggle, 1);
    EXPECT_EQ(b.hatchAngleToggle, 1);
    EXPECT_EQ(b.hatchPlaceTool, 9);
    EXPECT_STREQ(y.elmTypeName, "Cross Hatch");

    byName(u"Area Pattern: ap='Brick Wall' pd=2 pa=30");
    EXPECT_STREQ(y.patternCell, "Brick Wall");
    EXPECT_EQ(b.patternCellToggle, 1);
    EXPECT_EQ(b.hatchFlags, 32 | 1 | 2);
    // The kind was not given (255): it becomes plain hatch with tool 1.
    EXPECT_EQ(y.patternKind, 0);
    EXPECT_EQ(b.hatchPlaceTool, 1);
    // The type word is written again from the kind, so it reads "Hatch" although the name said
    // "Area Pattern".
    EXPECT_STREQ(y.elmTypeName, "Hatch");

    // Fill words of a linear feature count only while closed shapes are linear.
    byName(u"Linear: Filled");
    EXPECT_EQ(b.fillToggle, 0);
    gSettings.config.bCheckShapesAsLinear = 1;
    byName(u"Linear: Filled");
    EXPECT_EQ(b.fillToggle, 1);
}

TEST_F(FeatureDefaults, DefaultNames)
{
    // The group flag decides before the feature type does; the same record without the flag is
    // named by its type.
    r->flags = FEATURE_FLAG_GROUP;
    EXPECT_EQ(nameA(), "New Group");
    r->flags = 0;
    b.featureType = FEATURE_TYPE_CELL;
    EXPECT_EQ(nameA(), "Any Cell");
    b.featureType = FEATURE_TYPE_ELEMENT;
    EXPECT_EQ(nameA(), "Command");
    b.featureType = FEATURE_TYPE_SEPARATOR;
    EXPECT_EQ(nameA(), " ");

    // The record itself keeps its empty label.
    b.featureType = FEATURE_TYPE_SHAPE;
    b.levelToggle = 1;
    SET(y.levelName, "Walls");
    b.colourToggle = 1;
    y.colour = 3;
    b.fillToggle = 1;
    y.isFilled = 1;
    EXPECT_EQ(nameA(true), "Shape: lv='Walls' co=3 Filled");
    // Without the type word the fill word drops out, while "Shape:" still stands at the front.
    EXPECT_EQ(nameA(false), "Shape: lv='Walls' co=3");
    EXPECT_STREQ(y.elmTypeName, "");

    // Cut at a blank outside quotes to 254 characters.
    std::string level(240, 'L');
    level[100] = ' ';
    SET(y.levelName, level.c_str());
    EXPECT_EQ(nameA(false), "Shape: lv='" + level + "'");

    TChar wide[255];
    EXPECT_EQ(featureDefaults_getName(nullptr, wide, true), 0x8000);
    EXPECT_EQ(featureDefaults_getName(r.get(), nullptr, true), 0x8000);
}

TEST_F(FeatureDefaults, NamesReadBackFromDefaultNames)
{
    b.featureType = FEATURE_TYPE_SHAPE;
    b.levelToggle = b.colourToggle = b.weightToggle = b.fillToggle = 1;
    SET(y.levelName, "Road Edge");
    y.colour = 7;
    y.weight = 2;
    y.isFilled = 0;
    char name[255];
    featureDefaults_getNameA(r.get(), name, true);
    // Asserted, because the rest of the test reads this very text back and would mean nothing if
    // it were different.
    ASSERT_STREQ(name, "Shape: lv='Road Edge' co=7 wt=2 NoFill");
    // Widening character by character is enough here because the name is plain ASCII.
    std::u16string wide(name, name + std::strlen(name));
    EXPECT_EQ(byName(wide.c_str()), 0);
    EXPECT_EQ(b.featureType, FEATURE_TYPE_SHAPE);
    EXPECT_STREQ(y.levelName, "Road Edge");
    EXPECT_EQ(y.colour, 7u);
    EXPECT_EQ(y.weight, 2u);
    EXPECT_EQ(b.fillToggle, 1);
    EXPECT_EQ(y.isFilled, 0);
}

TEST_F(FeatureDefaults, GroupChangesOnlyTogglesKeyinsAndOrder)
{
    r->flags = FEATURE_FLAG_GROUP;
    b.colourToggle = 1;
    SET(b.keyin, "co=3;\n");
    SET(b.name, "Roads");
    b.keyinOrder = 4;
    auto before = std::make_unique<TLLIB_SYMBOLOGYFEATURE>(*r);
    // Going by their effects in these tests, the first five switches stand for value toggles, type
    // word, reset toggles, rebuilt key-ins and active settings. The sixth is on in the call whose
    // element type marks are expected to be filled and off where they are expected to stay empty.
    // A group ignores them: even with all six on, none of the type defaults are written.
    EXPECT_EQ(feature_setDefaultOptions(r.get(), true, true, true, true, true, true), 0);
    EXPECT_EQ(b.colourToggle, 0);
    EXPECT_STREQ(b.keyin, "");
    EXPECT_EQ(b.keyinOrder, -1);
    // Everything else is as it was.
    before->settings.colourToggle = 0;
    // memcmp looks at every byte, so the characters after the first must still be there: the call
    // ends the key-in text with a zero at its start and does not wipe the array.
    before->settings.keyin[0] = 0;
    before->settings.keyinOrder = -1;
    EXPECT_EQ(std::memcmp(before.get(), r.get(), sizeof(*r)), 0);
}

TEST_F(FeatureDefaults, LinearDefaultsAndRangeLists)
{
    b.featureType = FEATURE_TYPE_LINEAR;
    y.colour = 5;
    y.weight = 1;
    SET(y.fontName, "Arial");
    EXPECT_EQ(feature_setDefaultOptions(r.get(), true, true, true, true, false, true), 0);
    // The record came with element type 0, so it was given the default of its feature type.
    EXPECT_EQ(y.elmType, 4u);
    EXPECT_STREQ(y.levelName, "Default");
    EXPECT_STREQ(y.lineStyle, "0");
    EXPECT_STREQ(b.levelRange, "Default");
    EXPECT_STREQ(b.colourRange, "5");
    EXPECT_STREQ(b.weightRange, "1");
    EXPECT_STREQ(b.lineStyleRange, "0");
    EXPECT_STREQ(b.fontRange, "Arial");
    EXPECT_STREQ(b.textWidthRange, "1.0");
    EXPECT_STREQ(b.textHeightRange, "1.0");
    // The four toggles are 0 or 1, so a sum of 4 means that each of them is on.
    EXPECT_EQ(b.colourToggle + b.weightToggle + b.lineStyleToggle + b.levelToggle, 4);
    // The fill toggles come with the value toggles. In the second call below, with the first
    // switch off, fillToggle stays 0 although closed shapes count as linear there.
    EXPECT_EQ(b.fillToggle, 1);
    EXPECT_EQ(b.fillColourToggle, 1);
    EXPECT_EQ(b.linearPlaceTool, 9);
    EXPECT_STREQ(y.elmTypeName, "Linear");
    EXPECT_DOUBLE_EQ(y.dimScale, 1.0);
    // A missing scale becomes 1.0 without turning its toggle on. The record's own 2.0, further
    // down, does turn it on.
    EXPECT_EQ(b.dimScaleToggle, 0);
    EXPECT_EQ(y.tagCountOperator, 2);
    EXPECT_DOUBLE_EQ(y.lineStyleScale, 1.0);
    EXPECT_DOUBLE_EQ(y.cellScale[0], 1.0);
    EXPECT_DOUBLE_EQ(y.cellScale[2], 1.0);
    EXPECT_EQ(marked(b), (std::set<int>{3, 4, 11, 12, 16, 27}));
    // The key-in text is rebuilt from the settings.
    auto copy = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(b);
    copy->keyin[0] = 0;
    featureKeyin_getKeyinFromDialog(copy.get(), copy->keyin);
    // Without this check two empty texts would pass the comparison that follows.
    EXPECT_STRNE(b.keyin, "");
    EXPECT_STREQ(b.keyin, copy->keyin);

    // With closed shapes counted as linear the tool is 14; filled range
    // lists are kept.
    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    gSettings.config.bCheckShapesAsLinear = 1;
    b.featureType = FEATURE_TYPE_LINEAR;
    SET(b.colourRange, "1-4");
    y.dimScale = 2.0;
    feature_setDefaultOptions(r.get(), false, false, true, false, false, false);
    EXPECT_EQ(b.linearPlaceTool, 14);
    EXPECT_STREQ(b.colourRange, "1-4");
    EXPECT_EQ(b.dimScaleToggle, 1);
    EXPECT_EQ(b.fillToggle, 0);
    EXPECT_STREQ(y.elmTypeName, "");
    EXPECT_EQ(marked(b), std::set<int>{});
}

TEST_F(FeatureDefaults, AllSwitchesOffKeepsTogglesAndKeyins)
{
    // The dictionary reader's call: nothing cleared, nothing rebuilt.
    b.featureType = FEATURE_TYPE_SHAPE;
    // With an element type already present the record does not count as new, so no shape tool is
    // chosen for it below.
    y.elmType = 6;
    b.colourToggle = 1;
    SET(b.keyin, "co=3;\n");
    b.keyinOrder = 2;
    feature_setDefaultOptions(r.get(), false, false, false, false, false, false);
    EXPECT_EQ(b.colourToggle, 1);
    EXPECT_STREQ(b.keyin, "co=3;\n");
    // The key-in order goes back to -1 whatever the switches say; only the text is left alone.
    EXPECT_EQ(b.keyinOrder, -1);
    EXPECT_EQ(b.shapePlaceTool, 0);
    EXPECT_EQ(b.levelToggle, 0);
    EXPECT_STREQ(y.elmTypeName, "");
    EXPECT_EQ(marked(b), std::set<int>{});
}

TEST_F(FeatureDefaults, HatchToolAndWordByKind)
{
    struct Case
    {
        int kind;
        int tool;
        int kindAfter;
        const char* word;
        int spacing, angle, colour, weight, cell, scale;
    };
    // The tools lie 8 apart: 1, 9, 17 and 25 for kinds 0 to 3. Hatches (0 and 1) take colour and
    // weight toggles, patterns (2 and 3) take cell and scale. Kind 7 is unknown and becomes 0,
    // with everything that follows from it.
    const Case cases[] = {
        {1, 9, 1, "Cross Hatch", 1, 1, 1, 1, 0, 0},     {2, 17, 2, "Area Pattern", 1, 1, 0, 0, 1, 1},
        {3, 25, 3, "Linear Pattern", 0, 0, 0, 0, 1, 1}, {0, 1, 0, "Hatch", 1, 1, 1, 1, 0, 0},
        {7, 1, 0, "Hatch", 1, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
        b.featureType = FEATURE_TYPE_HATCH;
        y.patternKind = uint8_t(c.kind);
        feature_setDefaultOptions(r.get(), true, true, true, false, false, false);
        EXPECT_EQ(b.hatchPlaceTool, c.tool) << c.kind;
        EXPECT_EQ(y.patternKind, c.kindAfter) << c.kind;
        EXPECT_STREQ(y.elmTypeName, c.word);
        EXPECT_EQ(b.hatchSpacingToggle, c.spacing) << c.kind;
        EXPECT_EQ(b.hatchAngleToggle, c.angle) << c.kind;
        EXPECT_EQ(b.hatchColourToggle, c.colour) << c.kind;
        EXPECT_EQ(b.hatchWeightToggle, c.weight) << c.kind;
        EXPECT_EQ(b.patternCellToggle, c.cell) << c.kind;
        EXPECT_EQ(b.patternScaleToggle, c.scale) << c.kind;
        EXPECT_EQ(b.levelToggle, 1);
    }
    // A tool already chosen is kept.
    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    b.featureType = FEATURE_TYPE_HATCH;
    b.hatchPlaceTool = 5;
    y.patternKind = 2;
    feature_setDefaultOptions(r.get(), true, true, true, false, false, false);
    EXPECT_EQ(b.hatchPlaceTool, 5);
    // The pattern toggles are set along with the choice of a tool, so a record that brings its own
    // tool does not get them. The type word still follows the kind.
    EXPECT_EQ(b.patternCellToggle, 0);
    EXPECT_STREQ(y.elmTypeName, "Area Pattern");
}

TEST_F(FeatureDefaults, DimensionAndNoteDefaults)
{
    b.featureType = FEATURE_TYPE_DIMENSION;
    SET(y.dimStyle, "Metric");
    y.dimTextWidth = 2.0;
    y.dimTextHeight = 2.0;
    feature_setDefaultOptions(r.get(), true, true, true, true, false, true);
    // This is the whole run from stackOffsetToggle to textLocationToggle.
    EXPECT_EQ(dimensionTogglesOn(), 32);
    EXPECT_EQ(b.annotationScaleOverrideToggle, 0);
    EXPECT_EQ(b.dimStyleToggle, 1);
    EXPECT_STREQ(y.textStyle, "Style (none)");
    // "Style (none)" is filled in for an empty style, but it names no style to compare with, so
    // its toggle stays off.
    EXPECT_EQ(b.textStyleToggle, 0);
    EXPECT_STREQ(y.dimExtLineStyle, "0");
    EXPECT_STREQ(y.elmTypeName, "Dimension");
    EXPECT_EQ(b.dimensionPlaceTool, 8);
    EXPECT_EQ(y.elmType, 33u);

    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    b.featureType = FEATURE_TYPE_DIMENSION;
    feature_setDefaultOptions(r.get(), false, false, true, false, false, false);
    // With the first switch off none of the 32 comes on, while the level toggle, which belongs to
    // the toggle reset, still does.
    EXPECT_EQ(dimensionTogglesOn(), 0);
    EXPECT_STREQ(y.dimStyle, "Style (none)");
    EXPECT_EQ(b.dimStyleToggle, 0);
    EXPECT_EQ(b.levelToggle, 1);

    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    b.featureType = FEATURE_TYPE_NOTE;
    feature_setDefaultOptions(r.get(), true, true, true, true, false, true);
    EXPECT_STREQ(y.elmTypeName, "Note");
    EXPECT_EQ(b.notePlaceTool, 1);
    EXPECT_EQ(b.fontToggle, 1);
    // A note takes the dimension toggles too, next to a font toggle of its own.
    EXPECT_EQ(dimensionTogglesOn(), 32);
    EXPECT_EQ(y.elmType, 2u);
}

TEST_F(FeatureDefaults, TextDefaultsAndActiveTextSize)
{
    // The active text height and width are held in UORs (1,000 a master unit).
    ActiveParams::SetValue(3000.0, 10);
    ActiveParams::SetValue(2000.0, 11);
    b.featureType = FEATURE_TYPE_TEXT;
    y.lineSpacing = 0.5;
    y.textSlant = 0.0;
    feature_setDefaultOptions(r.get(), true, true, true, false, false, false);
    EXPECT_DOUBLE_EQ(y.textWidth, 2.0);
    EXPECT_DOUBLE_EQ(y.textHeight, 3.0);
    EXPECT_STREQ(y.textStyle, "Style (none)");
    EXPECT_EQ(b.fontToggle, 1);
    // The toggles follow the values before the active size was taken.
    EXPECT_EQ(b.textWidthToggle, 0);
    // The lock too is settled before the active size is taken: it compares 0 with 0, not 2.0 with
    // 3.0.
    EXPECT_EQ(b.scaleLock, 1);
    // A line spacing other than zero turns its toggle on, while a slant of 0.0 leaves its toggle
    // off.
    EXPECT_EQ(b.lineSpacingToggle, 1);
    EXPECT_EQ(b.slantToggle, 0);
    EXPECT_EQ(b.textColourToggle, 1);
    EXPECT_STREQ(y.elmTypeName, "Text");

    // Sizes of its own are kept; drawing scales divide the active size.
    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    b.featureType = FEATURE_TYPE_TEXT;
    y.textWidth = 1.0;
    y.textHeight = 1.5;
    feature_setDefaultOptions(r.get(), true, false, true, false, false, false);
    EXPECT_DOUBLE_EQ(y.textWidth, 1.0);
    EXPECT_EQ(b.textWidthToggle, 1);
    EXPECT_EQ(b.textHeightToggle, 1);
    EXPECT_EQ(b.scaleLock, 0);

    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    // The active size set at the start still holds. With a scale of 2.0 the height becomes 3000 /
    // 1000 / 2 = 1.5 and the width 2000 / 1000 / 2 = 1.0. An empty size is filled in even with all
    // switches off.
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 2.0;
    b.featureType = FEATURE_TYPE_TEXT;
    feature_setDefaultOptions(r.get(), false, false, false, false, false, false);
    EXPECT_DOUBLE_EQ(y.textWidth, 1.0);
    EXPECT_DOUBLE_EQ(y.textHeight, 1.5);
}

TEST_F(FeatureDefaults, TextStyleToggleWhenTheActiveModelHasTheStyle)
{
    DgnTextStyle* style = mdlTextStyle_create(u"Notes");
    ASSERT_EQ(mdlTextStyle_addToFile(nullptr, style, nullptr, tlDgnFile_getActiveModel()), SUCCESS);
    // The style can be freed once it is added: the calls below look for it by name in the active
    // model.
    mdlTextStyle_free(style);
    struct Case
    {
        const char* name;
        bool valueToggles;
        int toggle;
    } cases[] = {
        {"Notes", true, 1},
        {"Notes", false, 0},  // only with value toggles
        {"Titles", true, 0},  // the active model has no such style
        {"Style (none)", true, 0},
    };
    for (const Case& c : cases) {
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
        b.featureType = FEATURE_TYPE_TEXT;
        SET(y.textStyle, c.name);
        feature_setDefaultOptions(r.get(), c.valueToggles, true, true, false, false, false);
        EXPECT_EQ(b.textStyleToggle, c.toggle) << c.name << " " << c.valueToggles;
    }
}

TEST_F(FeatureDefaults, CellDefaults)
{
    b.featureType = FEATURE_TYPE_CELL;
    SET(y.cellName, "Tree");
    y.cellScale[0] = 2.0;
    y.cellScale[1] = 2.0;
    y.cellFlags = 0xC2;
    feature_setDefaultOptions(r.get(), true, true, true, false, false, false);
    EXPECT_EQ(b.cellNameToggle, 1);
    EXPECT_EQ(b.cellTypeToggle, 1);
    EXPECT_EQ(b.levelToggle, 1);
    // Of the four common toggles a cell takes just the level; colour stays off.
    EXPECT_EQ(b.colourToggle, 0);
    EXPECT_EQ(b.cellScaleXToggle, 1);
    EXPECT_EQ(b.cellScaleYToggle, 1);
    EXPECT_EQ(b.cellScaleZToggle, 0);
    // X and Y are equal, and that is enough for the lock although Z is 0.
    EXPECT_EQ(b.scaleLock, 1);
    // 0xC2 is 0x80 + 0x40 + 0x02, and the two high bits are cleared.
    EXPECT_EQ(y.cellFlags, 0x2u);
    EXPECT_EQ(y.cellDraftScaleMode, 0);
    EXPECT_STREQ(y.elmTypeName, "Cell");
    // A scale of its own is kept.
    EXPECT_DOUBLE_EQ(y.cellScale[0], 2.0);
    // Once X has a value, an empty Z is not raised to 1.0. In the linear test, where all three
    // were empty, each became 1.0.
    EXPECT_DOUBLE_EQ(y.cellScale[2], 0.0);

    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    gSettings.UseScale = 1;
    b.featureType = FEATURE_TYPE_CELL;
    feature_setDefaultOptions(r.get(), true, false, true, false, false, false);
    EXPECT_EQ(b.cellNameToggle, 0);
    // Drawing scales switch both scale modes from 0 to 2.
    EXPECT_EQ(y.cellDraftScaleMode, 2);
    EXPECT_EQ(y.cellCheckScaleMode, 2);
}

TEST_F(FeatureDefaults, UserAttributesAndCustomLineStyles)
{
    struct Case
    {
        uint8_t checking;
        uint32_t id;
        uint32_t length;
        int userData, content;
    };
    // The content toggle needs a usable length: 10 passes, 0 and 256 do not. Some ids are treated
    // apart: 20343 sets the first toggle but not the content toggle, and 21000, 22544 and 48500
    // set neither. With checking off, nothing is set even for an id that otherwise passes.
    const Case cases[] = {
        {1, 1234, 10, 1, 1},  {1, 1234, 0, 1, 0},   {1, 1234, 256, 1, 0}, {1, 20343, 10, 1, 0},
        {1, 21000, 10, 0, 0}, {1, 22544, 10, 0, 0}, {1, 48500, 10, 0, 0}, {0, 1234, 10, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
        gSettings.config.bCheckUserAttributes = c.checking;
        b.featureType = FEATURE_TYPE_SHAPE;
        y.userDataSignature = c.id;
        y.userDataLength = c.length;
        feature_setDefaultOptions(r.get(), true, false, true, false, false, false);
        EXPECT_EQ(b.userDataToggle, c.userData) << c.id;
        EXPECT_EQ(b.userDataContentToggle, c.content) << c.id << " " << c.length;
        if (c.userData) {
            // The id is also copied to thirdPartyType whenever the toggle comes on.
            EXPECT_EQ(y.thirdPartyType, int32_t(c.id));
        }
    }
    // Without value toggles nothing is set.
    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    gSettings.config.bCheckUserAttributes = 1;
    b.featureType = FEATURE_TYPE_SHAPE;
    y.userDataSignature = 1234;
    feature_setDefaultOptions(r.get(), false, false, true, false, false, false);
    EXPECT_EQ(b.userDataToggle, 0);

    const struct
    {
        const char* style;
        uint8_t useScale;
        int toggle;
    } styles[] = {{"Dashed Border", 1, 1}, {"Dashed Border", 0, 0}, {"3", 1, 0}, {"ByLevel", 1, 0}, {"", 1, 0}};
    for (const auto& s : styles) {
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
        gSettings.UseScale = s.useScale;
        b.featureType = FEATURE_TYPE_LINEAR;
        SET(y.lineStyle, s.style);
        feature_setDefaultOptions(r.get(), true, false, true, false, false, false);
        EXPECT_EQ(b.lineStyleScaleToggle, s.toggle) << s.style;
    }
}

TEST_F(FeatureDefaults, NameFromSymbologyFollowsTheDefaults)
{
    r->flags = FEATURE_FLAG_NAME_FROM_SYMBOLOGY;
    b.featureType = FEATURE_TYPE_SHAPE;
    SET(b.name, "old");
    SET(y.levelName, "Walls");
    y.colour = 3;
    feature_setDefaultOptions(r.get(), true, true, true, false, false, false);
    // The toggles are reset before the name is built, so the line style that was just defaulted to
    // '0' and the weight 0 appear in it as well.
    EXPECT_STREQ(b.name, "Shape: lv='Walls' co=3 lc='0' wt=0");
    // Without the type word the name stays.
    SET(b.name, "kept");
    feature_setDefaultOptions(r.get(), true, false, true, false, false, false);
    EXPECT_STREQ(b.name, "kept");
}

TEST_F(FeatureDefaults, EachTypeItsWordToolAndToggles)
{
    // A fresh record of each type: type word, toggles reset, key-ins rebuilt.
    struct Row
    {
        int type;
        const char* word;
        int four;  // colour, weight, line style and level toggles set
        int dimensionTool, linearTool, shapeTool, noteTool, hatchTool;
    };
    // A cell has 1 in the fourth column because it takes only the level toggle. The element and
    // separator types get no word, no toggles and no tool; text, solid and any element get a word
    // and toggles but no tool.
    const Row rows[] = {
        {FEATURE_TYPE_CELL, "Cell", 1, 0, 0, 0, 0, 0},
        {FEATURE_TYPE_LINEAR, "Linear", 4, 0, 9, 0, 0, 0},
        {FEATURE_TYPE_SHAPE, "Shape", 4, 0, 0, 6, 0, 0},
        {FEATURE_TYPE_TEXT, "Text", 4, 0, 0, 0, 0, 0},
        {FEATURE_TYPE_ELEMENT, "", 0, 0, 0, 0, 0, 0},
        {FEATURE_TYPE_SEPARATOR, "", 0, 0, 0, 0, 0, 0},
        {FEATURE_TYPE_DIMENSION, "Dimension", 4, 8, 0, 0, 0, 0},
        {FEATURE_TYPE_NOTE, "Note", 4, 0, 0, 0, 1, 0},
        {FEATURE_TYPE_HATCH, "Hatch", 4, 0, 0, 0, 0, 1},
        {FEATURE_TYPE_SOLID, "Solid", 4, 0, 0, 0, 0, 0},
        {FEATURE_TYPE_ANY, "Any Element", 4, 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
        b.featureType = row.type;
        EXPECT_EQ(feature_setDefaultOptions(r.get(), false, true, true, true, false, false), 0);
        EXPECT_STREQ(y.elmTypeName, row.word);
        EXPECT_EQ(b.colourToggle + b.weightToggle + b.lineStyleToggle + b.levelToggle, row.four);
        EXPECT_EQ(b.dimensionPlaceTool, row.dimensionTool);
        EXPECT_EQ(b.linearPlaceTool, row.linearTool);
        EXPECT_EQ(b.shapePlaceTool, row.shapeTool);
        EXPECT_EQ(b.notePlaceTool, row.noteTool);
        EXPECT_EQ(b.hatchPlaceTool, row.hatchTool);
        // Ties the two functions together: the element type written for a new record is the one
        // the mapping gives, including 0 for types without a default.
        EXPECT_EQ(y.elmType, UInt32(featureDefaults_getElmTypeFromFeatureType(row.type)));
    }
}

TEST_F(FeatureDefaults, RebuiltKeyinsChooseAMissingPlaceTool)
{
    // The element type is set already, so the type is not defaulted: only
    // rebuilding the key-ins gives the linear and shape tools.
    struct Row
    {
        int type;
        bool rebuild;
        bool closedAsLinear;
        int linearTool, shapeTool;
    };
    const Row rows[] = {
        {FEATURE_TYPE_LINEAR, false, false, 0, 0}, {FEATURE_TYPE_LINEAR, true, false, 9, 0},
        {FEATURE_TYPE_LINEAR, true, true, 14, 0},  {FEATURE_TYPE_SHAPE, false, false, 0, 0},
        {FEATURE_TYPE_SHAPE, true, false, 0, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + (row.rebuild ? " rebuilt" : "") +
                     (row.closedAsLinear ? " closed" : ""));
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
        gSettings.config.bCheckShapesAsLinear = row.closedAsLinear;
        b.featureType = row.type;
        // The shape rows use 4 as well: what counts is that the element type is not 0, not that it
        // fits the feature type.
        y.elmType = 4;
        feature_setDefaultOptions(r.get(), false, false, false, row.rebuild, false, false);
        EXPECT_EQ(b.linearPlaceTool, row.linearTool);
        EXPECT_EQ(b.shapePlaceTool, row.shapeTool);
    }
}

TEST_F(FeatureDefaults, ActiveSettingsResetTheScalesAndSeparatorsTakeNoAttributes)
{
    b.featureType = FEATURE_TYPE_SOLID;
    y.lineStyleScale = 3.0;
    y.cellScale[0] = y.cellScale[1] = y.cellScale[2] = 2.0;
    feature_setDefaultOptions(r.get(), false, false, false, false, false, false);
    EXPECT_DOUBLE_EQ(y.lineStyleScale, 3.0);
    EXPECT_DOUBLE_EQ(y.cellScale[1], 2.0);
    // The fifth switch puts the scales back to 1.0 even though the record had values of its own,
    // which the call before had kept.
    feature_setDefaultOptions(r.get(), false, false, false, false, true, false);
    EXPECT_DOUBLE_EQ(y.lineStyleScale, 1.0);
    EXPECT_DOUBLE_EQ(y.cellScale[0], 1.0);
    EXPECT_DOUBLE_EQ(y.cellScale[1], 1.0);
    EXPECT_DOUBLE_EQ(y.cellScale[2], 1.0);

    // The id, the length, the line style and both settings are those that turn the toggles on for
    // shapes and linear features, so the zeros below are due to the feature type.
    gSettings.config.bCheckUserAttributes = 1;
    gSettings.UseScale = 1;
    for (int type : {FEATURE_TYPE_ELEMENT, FEATURE_TYPE_SEPARATOR}) {
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
        b.featureType = type;
        y.userDataSignature = 1234;
        y.userDataLength = 10;
        SET(y.lineStyle, "Dashed Border");
        feature_setDefaultOptions(r.get(), true, false, true, false, false, false);
        EXPECT_EQ(b.userDataToggle, 0) << type;
        EXPECT_EQ(b.lineStyleScaleToggle, 0) << type;
    }
}

TEST_F(FeatureDefaults, TextPlacementWords)
{
    // Orientation words ignore case; location and justification words do not.
    struct Row
    {
        const char16_t* name;
        uint32_t orientation, location, justification;
    };
    // Words are compared whole, and one that is not known gets a fixed code: 2 for the
    // orientation, 3 for the location, 3 for the justification. So "ill" is not read as "il", and
    // "j=L" gives the same 3 as "j=r".
    const Row rows[] = {
        {u"Text: o=il loc=il j=l", 0, 0, 1}, {u"Text: o=IL loc=IL j=L", 0, 3, 3},
        {u"Text: o=ab loc=ab j=c", 1, 1, 2}, {u"Text: o=Ab loc=ou j=cl", 1, 2, 2},
        {u"Text: o=x loc=x j=cr", 2, 3, 4},  {u"Text: o=ill loc=abc j=cc", 2, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name)));
        EXPECT_EQ(byName(row.name), 0);
        // The toggles come on even for a word that is not known; the key alone is enough.
        EXPECT_EQ(b.textOrientationToggle, 1);
        EXPECT_EQ(b.textLocationToggle, 1);
        EXPECT_EQ(b.dimJustificationToggle, 1);
        EXPECT_EQ(y.dimTextHorizontal, row.orientation);
        EXPECT_EQ(y.dimTextLocation, row.location);
        EXPECT_EQ(y.dimTextJustification, row.justification);
    }
}

TEST_F(FeatureDefaults, TextStylesFontsAndLineSpacingModes)
{
    // "dimstyle=" contains "style=", but keys count at the start of a word, so each style keeps
    // its own value.
    EXPECT_EQ(byName(u"Note: style=Titles dimstyle=NONE ft=3 lst=2 th=4"), 0);
    EXPECT_EQ(b.featureType, FEATURE_TYPE_NOTE);
    EXPECT_EQ(b.textStyleToggle, 1);
    EXPECT_STREQ(y.textStyle, "Titles");
    // Here the toggle is on with "Style (none)" because the name asked for it. The same text
    // filled in as a default leaves the toggle off.
    EXPECT_EQ(b.dimStyleToggle, 1);
    EXPECT_STREQ(y.dimStyle, "Style (none)");
    EXPECT_EQ(b.fontToggle, 1);
    EXPECT_STREQ(y.fontName, "3");
    EXPECT_EQ(b.dimFontToggle, 0);
    EXPECT_EQ(b.lineSpacingToggle, 1);
    EXPECT_EQ(y.lineSpacingType, 2u);
    EXPECT_EQ(b.textHeightToggle, 1);
    EXPECT_EQ(b.textWidthToggle, 0);
    EXPECT_DOUBLE_EQ(y.textHeight, 4.0);

    // A dimension's font and sizes are its own; a width without a height
    // leaves a size of zero, so both sizes come from the active dimension
    // style.
    tlDim_setActiveTextWidth(1.5, false, false);
    tlDim_setActiveTextHeight(2.5, false, false);
    // Both sizes are named, so the active 1.5 and 2.5 set above are not used.
    EXPECT_EQ(byName(u"Dimension: ft=3 tw=2 th=3"), 0);
    EXPECT_EQ(b.dimFontToggle, 1);
    EXPECT_STREQ(y.dimFont, "3");
    EXPECT_EQ(b.fontToggle, 0);
    EXPECT_EQ(b.dimTextWidthToggle, 1);
    EXPECT_EQ(b.dimTextHeightToggle, 1);
    EXPECT_DOUBLE_EQ(y.dimTextWidth, 2.0);
    EXPECT_DOUBLE_EQ(y.dimTextHeight, 3.0);
    EXPECT_EQ(byName(u"Dimension: tw=2"), 0);
    // The toggle still records that a width was named, although its value 2 has given way to the
    // active 1.5.
    EXPECT_EQ(b.dimTextWidthToggle, 1);
    EXPECT_EQ(b.dimTextHeightToggle, 0);
    EXPECT_DOUBLE_EQ(y.dimTextWidth, 1.5);
    EXPECT_DOUBLE_EQ(y.dimTextHeight, 2.5);
}

TEST_F(FeatureDefaults, PatternCellFromTheActiveParameter)
{
    ASSERT_EQ(mdlParams_setActiveString(u"Brick Wall", 30), SUCCESS);  // the active pattern cell
    b.featureType = FEATURE_TYPE_HATCH;
    y.patternKind = 2;
    // An empty pattern cell takes the active one; a cell of its own stays
    // unless the active settings are taken.
    feature_setDefaultOptions(r.get(), false, false, false, false, false, false);
    EXPECT_STREQ(y.patternCell, "Brick Wall");
    SET(y.patternCell, "Own");
    feature_setDefaultOptions(r.get(), false, false, false, false, false, false);
    EXPECT_STREQ(y.patternCell, "Own");
    EXPECT_EQ(b.hatchPlaceTool, 17);
    // Taking the active settings also chooses the kind's tool again.
    b.hatchPlaceTool = 5;
    // Without the fifth switch both "Own" and tool 5 would have stayed.
    feature_setDefaultOptions(r.get(), false, false, false, false, true, false);
    EXPECT_STREQ(y.patternCell, "Brick Wall");
    EXPECT_EQ(b.hatchPlaceTool, 17);
}
