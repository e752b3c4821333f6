// Feature types: from element types, elements, symbology records and
// phrases; names, icons, masks, compatibility and matching.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "feature.h"
#include "featureTable.h"
#include "featureTestSupport.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlPattern.h"
#include "mdlPatternDriver.h"
#include "mdlShape.h"
#include "tlStringDynamic.h"

using namespace featureTest;

namespace {
// Both hooks reset the globals because the tests switch flags in gSettings.config and mostly leave
// them set. Without this, one test's bCheckShapesAsLinear or bCheckPatterns would change the types
// the next one expects.
struct FeatureTypes : ::testing::Test
{
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

// Hands out the address of one static record, zeroed on every call, so nobody frees it. A second
// call wipes the first record and both pointers then mean the same one: finish with a record
// before asking for the next.
ELEMENT_SYMBOLOGY* newSymbology(UInt32 elementType)
{
    static ELEMENT_SYMBOLOGY symbology;
    std::memset(&symbology, 0, sizeof(symbology));
    symbology.elmType = elementType;
    return &symbology;
}
}  // namespace

TEST_F(FeatureTypes, FromHostElementTypes)
{
    // Each row is run twice, once per setting of bCheckShapesAsLinear. Type 6 gives 2 with the
    // flag off and 1 with it on, while type 27 depends on the open argument as well: closed it
    // behaves like 6, open it is 1 either way. Types that are not closed shapes carry the same
    // number in both columns, which proves that the flag leaves them alone.
    struct Case
    {
        int elementType;
        bool open;
        int shapes;    // closed shapes count as shapes
        int asLinear;  // closed shapes count as linear
    } cases[] = {
        {1, false, 0, 0},  {2, false, 0, 0},  {34, false, 0, 0}, {35, false, 0, 0},  {3, false, 1, 1},
        {4, false, 1, 1},  {11, false, 1, 1}, {12, false, 1, 1}, {13, false, 1, 1},  {16, false, 1, 1},
        {6, false, 2, 1},  {14, false, 2, 1}, {15, false, 2, 1}, {27, false, 2, 1},  {27, true, 1, 1},
        {7, false, 3, 3},  {17, false, 3, 3}, {37, false, 3, 3}, {33, false, 6, 6},  {18, false, 9, 9},
        {19, false, 9, 9}, {23, false, 9, 9}, {24, false, 9, 9}, {105, false, 9, 9}, {106, false, 9, 9},
        {5, false, 4, 4},  {66, false, 4, 4}, {-1, false, 4, 4},
    };
    for (const Case& c : cases) {
        // Has to be set back here, since the previous row left the flag at 1.
        gSettings.config.bCheckShapesAsLinear = 0;
        EXPECT_EQ(feature_getFeatureType(c.elementType, c.open), c.shapes) << c.elementType << " " << c.open;
        gSettings.config.bCheckShapesAsLinear = 1;
        EXPECT_EQ(feature_getFeatureType(c.elementType, c.open), c.asLinear) << c.elementType << " " << c.open;
    }
}

TEST_F(FeatureTypes, FromSymbologyRecords)
{
    // A null record is answered with a type of its own instead of being read.
    EXPECT_EQ(feature_getFeatureTypeBySym(nullptr), FEATURE_TYPE_ELEMENT);
    // A closed shape: linear with closed shapes counted as linear, a shape
    // without; filled it is a shape either way.
    ELEMENT_SYMBOLOGY* shape = newSymbology(6);
    EXPECT_EQ(feature_getFeatureTypeBySym(shape), FEATURE_TYPE_SHAPE);
    gSettings.config.bCheckShapesAsLinear = 1;
    EXPECT_EQ(feature_getFeatureTypeBySym(shape), FEATURE_TYPE_LINEAR);
    shape->isFilled = 1;
    // The linear flag is still on from the step above, so this shows that the fill outranks it.
    EXPECT_EQ(feature_getFeatureTypeBySym(shape), FEATURE_TYPE_SHAPE);
    // A pattern counts only with pattern checking on.
    shape->isHatched = 1;
    EXPECT_EQ(feature_getFeatureTypeBySym(shape), FEATURE_TYPE_SHAPE);
    gSettings.config.bCheckPatterns = 1;
    // The record is now filled, hatched and under the linear flag all at once, and the hatch wins
    // over the other two.
    EXPECT_EQ(feature_getFeatureTypeBySym(shape), FEATURE_TYPE_HATCH);
    // Switched off again because the first check of the hatch cell below expects a plain cell,
    // which holds only without pattern checking.
    gSettings.config.bCheckPatterns = 0;

    // From here on the shape pointer refers to this same zeroed record and must not be used as a
    // shape again.
    ELEMENT_SYMBOLOGY* cell = newSymbology(2);
    std::strcpy(cell->cellName, "Smart Surface");
    EXPECT_EQ(feature_getFeatureTypeBySym(cell), FEATURE_TYPE_SOLID);
    std::strcpy(cell->cellName, "Tree");
    EXPECT_EQ(feature_getFeatureTypeBySym(cell), FEATURE_TYPE_CELL);
    // The name is still "Tree", which gave a plain cell a moment ago, so the flag alone turns it
    // into a 3D object.
    cell->cellFlags = CELL_FLAG_3D;
    EXPECT_EQ(feature_getFeatureTypeBySym(cell), FEATURE_TYPE_SOLID);

    ELEMENT_SYMBOLOGY* hatch = newSymbology(2);
    std::strcpy(hatch->cellName, "DWG Hatch");
    hatch->linkageIds[0] = 1000;
    hatch->linkageIds[1] = 22232;
    // The name and the linkage ids are already in place, but without pattern checking they do not
    // make a hatch.
    EXPECT_EQ(feature_getFeatureTypeBySym(hatch), FEATURE_TYPE_CELL);
    gSettings.config.bCheckPatterns = 1;
    EXPECT_EQ(feature_getFeatureTypeBySym(hatch), FEATURE_TYPE_HATCH);
    // 22232 stays in the second slot. With a 0 before it the ids are no longer reached, so the
    // record falls back to a cell although pattern checking is on and the name is unchanged.
    hatch->linkageIds[0] = 0;  // the list ends at the first 0
    EXPECT_EQ(feature_getFeatureTypeBySym(hatch), FEATURE_TYPE_CELL);

    // A cell without a name is a note when it carries the note attribute.
    ELEMENT_SYMBOLOGY* note = newSymbology(2);
    note->linkageIds[0] = 22062;
    EXPECT_EQ(feature_getFeatureTypeBySym(note), FEATURE_TYPE_NOTE);
    note->linkageIds[0] = 0;
    EXPECT_EQ(feature_getFeatureTypeBySym(note), FEATURE_TYPE_CELL);
    // The id list is empty at this point, so the flag is enough by itself to make a note.
    note->cellFlags = CELL_FLAG_NOTE;
    EXPECT_EQ(feature_getFeatureTypeBySym(note), FEATURE_TYPE_NOTE);
}

// One cell header is built up in stages: bare, then with the note attribute, then with a name as
// well. A descriptor holds the element as it was when the descriptor was made, so each stage
// creates a new one and frees it before the pointer is used again.
TEST_F(FeatureTypes, FromElements)
{
    EXPECT_EQ(feature_getFeatureTypeByElm(nullptr, 0, nullptr), FEATURE_TYPE_ELEMENT);
    MSElement element;
    std::memset(&element, 0, sizeof(element));
    ASSERT_EQ(mdlElement_init(&element, 2, false), 0);
    MSElementDescr* cell = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&cell, nullptr, &element), 0);
    EXPECT_EQ(feature_getFeatureTypeByElm(cell, 0, nullptr), FEATURE_TYPE_CELL);
    mdlElmdscr_freeAll(&cell);

    // Without a name and with the note attribute: a note.
    UInt16 data[2] = {};
    ASSERT_EQ(mdlLinkage_append(&element, 22062, data, sizeof(data)), 0);
    ASSERT_EQ(mdlElmdscr_new(&cell, nullptr, &element), 0);
    EXPECT_EQ(feature_getFeatureTypeByElm(cell, 0, nullptr), FEATURE_TYPE_NOTE);
    mdlElmdscr_freeAll(&cell);

    // The note attribute from the previous stage is still attached. The result is a 3D object all
    // the same, so the attribute does not make a note of a cell with this name.
    ASSERT_EQ(mdlCell_setName(&element, u"Smart Solid"), 0);
    ASSERT_EQ(mdlElmdscr_new(&cell, nullptr, &element), 0);
    EXPECT_EQ(feature_getFeatureTypeByElm(cell, 0, nullptr), FEATURE_TYPE_SOLID);
    mdlElmdscr_freeAll(&cell);

    MSElement line;
    std::memset(&line, 0, sizeof(line));
    ASSERT_EQ(mdlElement_init(&line, 3, false), 0);
    MSElementDescr* descriptor = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&descriptor, nullptr, &line), 0);
    EXPECT_EQ(feature_getFeatureTypeByElm(descriptor, 0, nullptr), FEATURE_TYPE_LINEAR);
    mdlElmdscr_freeAll(&descriptor);
}

TEST_F(FeatureTypes, AClosedElementWithAnAssociativePatternIsAHatchWhenPatternsAreChecked)
{
    // The fourth point repeats the first, which closes the triangle.
    const DPoint3d points[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}};
    MSElement shape;
    std::memset(&shape, 0, sizeof(shape));
    ASSERT_EQ(mdlShape_create(&shape, nullptr, points, 4, 0), SUCCESS);
    // One set of pattern parameters serves all the cases and is released once, after the loop.
    PatternParams* pattern = PatternParams::Create();
    pattern->modifiers = PATTERNMOD_Space1;
    pattern->primarySpacing = 100.0;
    struct Case
    {
        bool patterned;
        uint8_t checkPatterns;
        int type;
    };
    // A hatch needs both halves: the pattern on the element and the checking switched on. With
    // either one missing the element stays a shape.
    for (const Case& c :
         {Case{false, 1, FEATURE_TYPE_SHAPE}, Case{true, 1, FEATURE_TYPE_HATCH}, Case{true, 0, FEATURE_TYPE_SHAPE}}) {
        // Each case works on its own copy, so a pattern attached in one case does not carry over
        // into the next.
        MSElement element = shape;
        if (c.patterned) {
            ASSERT_EQ(dgnhost_setAssociativePattern(&element, pattern), SUCCESS);
        }
        gSettings.config.bCheckPatterns = c.checkPatterns;
        MSElementDescr* descriptor = nullptr;
        ASSERT_EQ(mdlElmdscr_new(&descriptor, nullptr, &element), 0);
        EXPECT_EQ(feature_getFeatureTypeByElm(descriptor, 0, nullptr), c.type) << c.patterned << int(c.checkPatterns);
        mdlElmdscr_freeAll(&descriptor);
    }
    pattern->Release();
}

TEST_F(FeatureTypes, FromPhrases)
{
    // Several phrases hold more than one telling word, and the rows fix which one wins: "Text
    // Note" is 3 and not the note type 7, "Leader Line" is 7 although "Road Centre Line" is 1, and
    // "Linear Dimension" is 6. An empty phrase gives 1.
    struct Case
    {
        const char16_t* phrase;
        int type;
    } cases[] = {
        {u"Text Note", 3},        {u"Shared Cell", 0},
        {u"Road Centre Line", 1}, {u"ellipse", 2},
        {u"Tag Set", 3},          {u"Linear Dimension", 6},
        {u"Cross Hatch", 8},      {u"Area Pattern", 8},
        {u"Leader Line", 7},      {u"Cone", 9},
        {u"BSpline Surface", 9},  {u"All Elements", 10},
        {u"Any Element", 10},     {u"", 1},
    };
    TLLIB_SYMBOLOGYDIALOG b = body("X", FEATURE_TYPE_ELEMENT);
    for (const Case& c : cases) {
        // No phrase maps to -5, so a call that left the type untouched would show up as a mismatch
        // and not pass on the previous row's value.
        b.featureType = -5;
        EXPECT_EQ(feature_getFeatureTypeByName(&b, c.phrase, 0), 0);
        EXPECT_EQ(b.featureType, c.type) << utf8(c.phrase);
    }
    // Unlike an empty phrase, a null one leaves the type as it was.
    b.featureType = 4;
    feature_getFeatureTypeByName(&b, nullptr, 0);
    EXPECT_EQ(b.featureType, 4);
}

TEST_F(FeatureTypes, DisplayNames)
{
    // The position in the array is the type number. Types 4 and 5 share the name that out-of-range
    // numbers such as 42 get.
    const char16_t* names[] = {u"Cell",      u"Linear", u"Shape", u"Text",      u"Unknown",    u"Unknown",
                               u"Dimension", u"Note",   u"Hatch", u"3D Object", u"Any Element"};
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(std::u16string(feature_getFeatureTypeName(type)), names[type]) << type;
    EXPECT_EQ(std::u16string(feature_getFeatureTypeName(42)), u"Unknown");
}

TEST_F(FeatureTypes, Icons)
{
    const uint32_t group = FEATURE_FLAG_GROUP, open = FEATURE_FLAG_FOLDER_OPEN;
    // For groups the open flag picks the icon within a pair and the last argument picks the pair:
    // 39355 and 39356 with true, -6802 and -6801 with false. The dropdown flag replaces both pairs
    // with 39380 and 39381.
    EXPECT_EQ(feature_getIconByType(group | open, 0, false, true), 39355);
    EXPECT_EQ(feature_getIconByType(group, 0, false, true), 39356);
    EXPECT_EQ(feature_getIconByType(group | open, 0, false, false), -6802);
    EXPECT_EQ(feature_getIconByType(group, 0, false, false), -6801);
    EXPECT_EQ(feature_getIconByType(group | open | FEATURE_FLAG_DROPDOWN, 0, false, true), 39380);
    EXPECT_EQ(feature_getIconByType(group | FEATURE_FLAG_DROPDOWN, 0, false, false), 39381);
    // Indexed by type number. Type 5 has no icon and gives 0, as does 11, which lies past the end.
    const int byType[] = {38800, 38801, 38804, 38802, 38840, 0, 39350, 39351, 39352, 39353, 39354};
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(feature_getIconByType(0, type, false, false), byType[type]) << type;
    // The third argument changes the icon of a shape from 38804 to 38803.
    EXPECT_EQ(feature_getIconByType(0, FEATURE_TYPE_SHAPE, true, false), 38803);
    EXPECT_EQ(feature_getIconByType(0, 11, false, false), 0);
}

TEST_F(FeatureTypes, TypeMasks)
{
    EXPECT_EQ(feature_buildFeatureTypeMask(0), 1u);
    EXPECT_EQ(feature_buildFeatureTypeMask(3), 8u);
    EXPECT_EQ(feature_buildFeatureTypeMask(2), 4u);
    // 33 gives the same bit as type 1, as 33 modulo 32 would.
    EXPECT_EQ(feature_buildFeatureTypeMask(33), 2u);
    // Bits 0 to 10 would be 0x7FF; leaving out bit 5 (0x20) makes 0x7DF, so "any" covers every
    // type up to 10 but 5.
    EXPECT_EQ(feature_buildFeatureTypeMask(10), 0x7DFu);
    gSettings.config.bCheckShapesAsLinear = 1;
    // The shape's own bit 4 is joined by the linear bit 2, which makes 6.
    EXPECT_EQ(feature_buildFeatureTypeMask(2), 6u);
}

TEST_F(FeatureTypes, Compatibility)
{
    // The order of the two types matters for some pairs: 8 accepts 1 and 2, but neither accepts 8.
    // Pairs such as 7 and 3 work both ways, and 10 goes with 4 on either side. Types 1 and 2 go
    // together only when closed shapes count as linear, then in both orders.
    struct Case
    {
        int a, b;
        bool closedAsLinear;
        bool compatible;
    } cases[] = {
        {8, 1, false, true},  {1, 8, false, false}, {8, 2, false, true}, {2, 8, false, false},
        {7, 3, false, true},  {3, 7, false, true},  {7, 6, false, true}, {7, 0, false, false},
        {1, 2, false, false}, {1, 2, true, true},   {2, 1, true, true},  {10, 4, false, true},
        {4, 10, false, true}, {4, 5, false, false}, {5, 5, false, true}, {0, 9, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(feature_typesAreCompatible(c.a, c.b, c.closedAsLinear), c.compatible)
            << c.a << " " << c.b << " " << c.closedAsLinear;

    // A cell header is allowed for notes, hatches and 3D objects, not for linear features.
    for (int type : {FEATURE_TYPE_NOTE, FEATURE_TYPE_HATCH, FEATURE_TYPE_SOLID, FEATURE_TYPE_ANY, FEATURE_TYPE_CELL})
        EXPECT_TRUE(feature_allowElmTypeByFeatureType(2, type, false, false)) << type;
    EXPECT_FALSE(feature_allowElmTypeByFeatureType(2, FEATURE_TYPE_LINEAR, false, false));
    EXPECT_TRUE(feature_allowElmTypeByFeatureType(33, FEATURE_TYPE_NOTE, false, false));
    EXPECT_FALSE(feature_allowElmTypeByFeatureType(6, FEATURE_TYPE_LINEAR, false, false));
    // Only the last argument differs from the line above: it lets the closed element type 6 pass
    // for a linear feature.
    EXPECT_TRUE(feature_allowElmTypeByFeatureType(6, FEATURE_TYPE_LINEAR, false, true));
}

TEST_F(FeatureTypes, FilterStrings)
{
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Roads");
    TLLIB_SYMBOLOGYFEATURE* f = add(list, list, "Kerb Line");
    std::strcpy(f->settings.description, "Edge of the carriageway");
    std::strcpy(f->settings.symbology.levelName, "ROAD_EDGE");
    // The text is looked for anywhere in the field and without regard to case, and the mask says
    // which fields are searched.
    EXPECT_TRUE(feature_matchFilterString(f, "kerb", FEATURE_FILTER_NAME));
    // The name would match, but it is not in the mask, and neither the description nor the level
    // holds "kerb".
    EXPECT_FALSE(feature_matchFilterString(f, "kerb", FEATURE_FILTER_DESCRIPTION | FEATURE_FILTER_LEVEL));
    EXPECT_TRUE(feature_matchFilterString(f, "CARRIAGE", FEATURE_FILTER_DESCRIPTION));
    EXPECT_TRUE(feature_matchFilterString(f, "road_", FEATURE_FILTER_LEVEL));
    EXPECT_TRUE(feature_matchFilterString(f, "roads", FEATURE_FILTER_PARENT_NAME));
    // An empty filter matches nothing rather than everything.
    EXPECT_FALSE(feature_matchFilterString(f, "", 0x17));
    EXPECT_FALSE(feature_matchFilterString(nullptr, "kerb", 0x17));
    featureTable_destroyList(&list);
}

TEST_F(FeatureTypes, MatchingBySymbology)
{
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Roads");
    TLLIB_SYMBOLOGYFEATURE* kerb = add(list, list, "Kerb");
    kerb->settings.colourToggle = 1;
    kerb->settings.symbology.colour = 3;
    kerb->settings.levelToggle = 1;
    // Indexed by element type, so this admits type 3, the type of the element record below.
    kerb->settings.elmTypeMask[3] = 1;
    std::strcpy(kerb->settings.symbology.levelName, "Kerbs");
    ELEMENT_SYMBOLOGY* element = newSymbology(3);
    element->colour = 3;
    // Differs from the feature's "Kerbs" in case only, and the match is still expected.
    std::strcpy(element->levelName, "KERBS");
    EXPECT_TRUE(
        feature_matchBySymbology(kerb, element, false, false, 1.0, 0, 0, false, nullptr, nullptr, nullptr, nullptr));
    // The same comparison, run over the whole list, which returns the feature that matched. The
    // trailing arguments are variadic and so are not converted to any parameter type: the doubles
    // must be written as 1.0 and 0.0, and the null pointers are cast to the types they stand for.
    int hit = featureTable_modifyFeatureListV(feature_matchBySymbologyVAList, list, element, 0, 0, 1.0, 0.0, 0.0, 0,
                                              static_cast<const TChar*>(nullptr),
                                              static_cast<SYMBOLOGY_DIFFERENCES*>(nullptr),
                                              static_cast<DgnModelRef*>(nullptr)) == kerb;
    EXPECT_TRUE(hit);

    // Separators, "other element" features and groups never match.
    for (int type : {FEATURE_TYPE_SEPARATOR, FEATURE_TYPE_ELEMENT}) {
        // Everything else on this feature matched just above, so the type alone causes the
        // refusal.
        kerb->settings.featureType = type;
        EXPECT_FALSE(feature_matchBySymbology(kerb, element, false, false, 1.0, 0, 0, false, nullptr, nullptr, nullptr,
                                              nullptr));
    }
    // Put back to an ordinary type so that the refusals further down come from the colour and not
    // from the type.
    kerb->settings.featureType = FEATURE_TYPE_LINEAR;
    EXPECT_FALSE(
        feature_matchBySymbology(list, element, false, false, 1.0, 0, 0, false, nullptr, nullptr, nullptr, nullptr));

    element->colour = 5;
    EXPECT_FALSE(
        feature_matchBySymbology(kerb, element, false, false, 1.0, 0, 0, false, nullptr, nullptr, nullptr, nullptr));
    // Filled in by the call when the match fails, and owned by the caller, who frees it below. The
    // text gives the value the feature asks for, 3, and not the 5 found on the element.
    TChar* mismatch = nullptr;
    EXPECT_FALSE(
        feature_matchElementBySymbology(kerb, element, false, false, 1.0, 0, 0, false, nullptr, &mismatch, 0, nullptr));
    ASSERT_NE(mismatch, nullptr);
    EXPECT_EQ(std::u16string(mismatch), u"Colour (3)");
    tlStringDynamic_free(&mismatch);
    featureTable_destroyList(&list);
}
