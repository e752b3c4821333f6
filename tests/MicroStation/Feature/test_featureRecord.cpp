// The feature record: its stored layout, the predicates on one record and
// the copies of range settings.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "feature.h"
#include "featureCopy.h"
#include "featureTypeMask.h"
#include "featureTypes.h"

namespace {
// One row of the offset table: where the compiler puts a field, beside where the stored layout
// needs it. The name serves as the message when a row fails.
struct FieldOffset
{
    const char* name;
    size_t actual;
    size_t expected;  // record offset, 64-bit layout
};

// Takes the field by reference, so T can also be an array type and the address stays that of the
// member inside the record. Casting both addresses to char pointers makes the difference a count
// of bytes. The field must belong to the record passed in, at whatever depth of nesting.
template <typename T>
size_t at(const TLLIB_SYMBOLOGYFEATURE& r, const T& field)
{
    return size_t(reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&r));
}

// Record offsets of the settings body and of its symbology.
constexpr size_t BODY = 32;
// 14328: the 32 bytes of links before the settings body, plus the offset of the symbology inside
// that body. The "symbology" row of the offset table checks the same sum.
constexpr size_t SYMB = 32 + 14296;
}  // namespace

// The three sizes depend on each other. The symbology ends the settings body: 14296 + 12968 =
// 27264. The record adds 32 bytes of links in front and four 4-byte fields behind: 32 + 27264 + 16
// = 27312. A field added to the symbology therefore breaks all three.
TEST(FeatureRecord, SizesOfTheStoredLayout)
{
    EXPECT_EQ(sizeof(TLLIB_SYMBOLOGYFEATURE), 27312u);
    EXPECT_EQ(sizeof(TLLIB_SYMBOLOGYDIALOG), 27264u);
    EXPECT_EQ(sizeof(ELEMENT_SYMBOLOGY), 12968u);
}

// A size check alone misses two fields that trade places or a gap that moves, so this test pins
// single fields. A new or resized member shifts the fields behind it, and the first failing row
// shows where the shift begins.
TEST(FeatureRecord, OffsetTable)
{
    // Static storage keeps a record of more than 27,000 bytes off the stack. Its contents don't
    // matter here, since just addresses are taken.
    static TLLIB_SYMBOLOGYFEATURE r;
    const TLLIB_SYMBOLOGYDIALOG& s = r.settings;
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    // Rows are independent, so their order has no effect; tagSymbology stands before tagFeature
    // although it lies at the higher offset. Expected values are relative to the record, to BODY
    // or to SYMB, whichever structure owns the field.
    const FieldOffset table[] = {
        {"next", at(r, r.next), 0},
        {"prev", at(r, r.prev), 8},
        {"firstChild", at(r, r.firstChild), 16},
        {"parent", at(r, r.parent), 24},
        {"settings", at(r, r.settings), 32},
        {"flags", at(r, r.flags), 27296},
        {"id", at(r, r.id), 27300},
        {"parentId", at(r, r.parentId), 27304},
        {"spare", at(r, r.spare), 27308},
        {"featureType", at(r, s.featureType), BODY + 0},
        {"name", at(r, s.name), BODY + 4},
        {"description", at(r, s.description), BODY + 259},
        {"keyin", at(r, s.keyin), BODY + 515},
        {"placeKeyin", at(r, s.placeKeyin), BODY + 8707},
        {"keyinOrder", at(r, s.keyinOrder), BODY + 9220},
        {"levelRange", at(r, s.levelRange), BODY + 9224},
        {"rangeRegex", at(r, s.rangeRegex), BODY + 10248},
        {"dimStyleRange", at(r, s.dimStyleRange), BODY + 12044},
        {"cellSelectorFile", at(r, s.cellSelectorFile), BODY + 12306},
        {"specialFlag17", at(r, s.specialFlag17), BODY + 12562},
        {"placeCellInteractive", at(r, s.placeCellInteractive), BODY + 12568},
        {"textPlaceTool", at(r, s.textPlaceTool), BODY + 12584},
        {"textStringOffsetX", at(r, s.textStringOffsetX), BODY + 12600},
        {"textFavourite", at(r, s.textFavourite), BODY + 12620},
        {"hatchFlags", at(r, s.hatchFlags), BODY + 12886},
        {"solidPlaceTool", at(r, s.solidPlaceTool), BODY + 12888},
        {"postPlaceMode", at(r, s.postPlaceMode), BODY + 12904},
        {"postPlaceText", at(r, s.postPlaceText), BODY + 12916},
        {"resetText", at(r, s.resetText), BODY + 13170},
        {"colourToggle", at(r, s.colourToggle), BODY + 13424},
        {"elmTypeMask", at(r, s.elmTypeMask), BODY + 13480},
        {"lineSpacingToggle", at(r, s.lineSpacingToggle), BODY + 13924},
        {"scaleLock", at(r, s.scaleLock), BODY + 14004},
        {"dimScaleToggle", at(r, s.dimScaleToggle), BODY + 14220},
        {"hatchStyleToggle", at(r, s.hatchStyleToggle), BODY + 14234},
        {"sizeLimitIsMemory", at(r, s.sizeLimitIsMemory), BODY + 14264},
        {"tagValuesToggle", at(r, s.tagValuesToggle), BODY + 14273},
        {"itemTypesToggle", at(r, s.itemTypesToggle), BODY + 14276},
        {"textStringOffsetToggle", at(r, s.textStringOffsetToggle), BODY + 14292},
        {"symbology", at(r, s.symbology), BODY + 14296},
        {"levelName", at(r, y.levelName), SYMB + 0},
        {"colour", at(r, y.colour), SYMB + 1024},
        {"lineStyle", at(r, y.lineStyle), SYMB + 1036},
        {"elmType", at(r, y.elmType), SYMB + 1104},
        {"isOpen", at(r, y.isOpen), SYMB + 1172},
        {"isHatched", at(r, y.isHatched), SYMB + 1174},
        {"cellName", at(r, y.cellName), SYMB + 1184},
        {"cellFlags", at(r, y.cellFlags), SYMB + 1952},
        {"cellChecksumExtra", at(r, y.cellChecksumExtra), SYMB + 1984},
        {"fontName", at(r, y.fontName), SYMB + 3032},
        {"textStyle", at(r, y.textStyle), SYMB + 3333},
        {"textString", at(r, y.textString), SYMB + 3867},
        {"dimStyle", at(r, y.dimStyle), SYMB + 4128},
        {"dimArrow", at(r, y.dimArrow), SYMB + 4608},
        {"dimNote", at(r, y.dimNote), SYMB + 6704},
        {"dimTextLocation", at(r, y.dimTextLocation), SYMB + 7552},
        {"dimScale", at(r, y.dimScale), SYMB + 7672},
        {"isFilled", at(r, y.isFilled), SYMB + 7700},
        {"hatchStyle", at(r, y.hatchStyle), SYMB + 8028},
        {"graphicGroup", at(r, y.graphicGroup), SYMB + 8288},
        {"linkageIds", at(r, y.linkageIds), SYMB + 8308},
        {"userData", at(r, y.userData), SYMB + 8348},
        {"modelName", at(r, y.modelName), SYMB + 8632},
        {"tagCount", at(r, y.tagCount), SYMB + 9208},
        {"tagSymbology", at(r, y.tagSymbology), SYMB + 10752},
        {"tagFeature", at(r, y.tagFeature), SYMB + 9984},
        {"itemProperties", at(r, y.itemProperties), SYMB + 11288},
        {"cellScale", at(r, y.cellScale), SYMB + 12792},
        {"angleX", at(r, y.angleX), SYMB + 12840},
        {"thirdPartyType", at(r, y.thirdPartyType), SYMB + 12960},
    };
    // EXPECT rather than ASSERT lets the loop run on, so one run lists each field that has moved.
    for (const FieldOffset& field : table)
        EXPECT_EQ(field.actual, field.expected) << field.name;
}

// Offsets say where a field starts but not how its value is stored. This test writes through the
// members and reads the raw bytes back, which ties the record to little-endian order and two's
// complement.
TEST(FeatureRecord, ValuesLandOnTheirStoredBytesLittleEndian)
{
    static TLLIB_SYMBOLOGYFEATURE r;
    std::memset(&r, 0, sizeof(r));
    // The four bytes of this value all differ, so a wrong byte order can't pass: 0x00010828 is
    // stored as 28 08 01 00.
    r.flags = 0x00010828;
    r.id = 7;
    // A negative value shows the sign bytes as well: -2 is 0xFFFFFFFE, stored as FE FF FF FF.
    r.parentId = -2;
    r.settings.symbology.elmType = 17;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    // The bytes are widened to unsigned so that a failure prints numbers and not characters.
    EXPECT_EQ(std::vector<unsigned>(bytes + 27296, bytes + 27300), (std::vector<unsigned>{0x28, 0x08, 0x01, 0x00}));
    EXPECT_EQ(bytes[27300], 7);
    EXPECT_EQ(std::vector<unsigned>(bytes + 27304, bytes + 27308), (std::vector<unsigned>{0xFE, 0xFF, 0xFF, 0xFF}));
    // Byte 14328 + 1104 = 15432 of the record holds the low byte of the element type.
    EXPECT_EQ(bytes[SYMB + 1104], 17);
}

// A null record answers false to each of the three predicates, so callers may ask without checking
// first. The flags are then assigned afresh for each group of checks, except where a bit is added
// on purpose.
TEST(FeatureRecord, Predicates)
{
    static TLLIB_SYMBOLOGYFEATURE r;
    std::memset(&r, 0, sizeof(r));
    EXPECT_FALSE(feature_isGroup(nullptr));
    EXPECT_FALSE(feature_isDropdown(nullptr));
    EXPECT_FALSE(feature_isHidden(nullptr));

    r.flags = FEATURE_FLAG_DROPDOWN;  // a feature with the drop-down bit is no drop-down group
    EXPECT_FALSE(feature_isDropdown(&r));
    EXPECT_FALSE(feature_isGroup(&r));
    // Adding the group bit to the drop-down bit turns both answers to true: a drop-down needs the
    // two bits together.
    r.flags |= FEATURE_FLAG_GROUP;
    EXPECT_TRUE(feature_isDropdown(&r));
    EXPECT_TRUE(feature_isGroup(&r));

    // Assigning instead of or-ing leaves a single bit set, which proves that each of the three
    // hides the feature by itself.
    for (uint32_t bit : {FEATURE_FLAG_HIDDEN, FEATURE_FLAG_HIDDEN_ALT, FEATURE_FLAG_HIDDEN_BY_USER}) {
        r.flags = bit;
        EXPECT_TRUE(feature_isHidden(&r)) << bit;
    }
    // Three other state bits set together must not count as hidden, so the predicate can't simply
    // test for non-zero flags.
    r.flags = FEATURE_FLAG_FLAGGED | FEATURE_FLAG_SELECTED | FEATURE_FLAG_EXPANDED;
    EXPECT_FALSE(feature_isHidden(&r));
}

// feature_setElmTypeMask uses the element type as the index of the mask entry it switches on.
// Types above 110 leave the mask empty, and the status is 0 either way, so a caller can't tell
// from it whether an entry was set.
TEST(FeatureRecord, ElementTypeMaskOnlyForTypes0To110)
{
    static TLLIB_SYMBOLOGYDIALOG b;
    std::memset(&b, 0, sizeof(b));
    EXPECT_TRUE(featureTypeMask_isEmpty(b.elmTypeMask));
    EXPECT_TRUE(featureTypeMask_isEmpty(nullptr));

    // 111 is the first index past the array, and 0xFFFFFFFF would be -1 if the type were compared
    // as signed.
    for (uint32_t type : {111u, 200u, 0xFFFFFFFFu}) {
        b.symbology.elmType = type;
        EXPECT_EQ(feature_setElmTypeMask(&b), 0);
        EXPECT_TRUE(featureTypeMask_isEmpty(b.elmTypeMask)) << type;
    }
    b.symbology.elmType = 110;
    EXPECT_EQ(feature_setElmTypeMask(&b), 0);
    EXPECT_EQ(b.elmTypeMask[110], 1);
    EXPECT_FALSE(featureTypeMask_isEmpty(b.elmTypeMask));
    // Type 0 is a real index and not a sign for "no type", so it must switch on entry 0.
    b.symbology.elmType = 0;
    feature_setElmTypeMask(&b);
    EXPECT_EQ(b.elmTypeMask[0], 1);
}

// Mask entries past the 111 element types are the switches stored after the
// array: entry n is the field at the array's offset + 4n.
TEST(FeatureRecord, MaskEntriesPastTheTypesAreTheSwitchesThatFollow)
{
    static TLLIB_SYMBOLOGYDIALOG b;
    std::memset(&b, 0, sizeof(b));
    // A pointer to member lets the loop both take the field's address and write through it, for
    // whichever switch the row names.
    struct Case
    {
        int entry;
        int32_t TLLIB_SYMBOLOGYDIALOG::*field;
    } cases[] = {
        {111, &TLLIB_SYMBOLOGYDIALOG::lineSpacingToggle},   {112, &TLLIB_SYMBOLOGYDIALOG::levelRangeToggle},
        {113, &TLLIB_SYMBOLOGYDIALOG::colourRangeToggle},   {119, &TLLIB_SYMBOLOGYDIALOG::fontRangeToggle},
        {123, &TLLIB_SYMBOLOGYDIALOG::angleToggle},         {126, &TLLIB_SYMBOLOGYDIALOG::levelChecksumToggle},
        {127, &TLLIB_SYMBOLOGYDIALOG::draftByRangesToggle}, {130, &TLLIB_SYMBOLOGYDIALOG::annotationScaleToggle},
    };
    for (const Case& c : cases) {
        const char* field = reinterpret_cast<const char*>(&(b.*c.field));
        // Entry 111 gives 13480 + 4 * 111 = 13924, the offset the table above holds for
        // lineSpacingToggle. A switch inserted between these fields would shift the entries behind
        // it.
        EXPECT_EQ(size_t(field - reinterpret_cast<const char*>(&b)), 13480 + 4 * size_t(c.entry)) << c.entry;
        // Each entry gets a value of its own, such as 1111 for entry 111, so reading a
        // neighbouring field can't pass.
        b.*c.field = 1000 + c.entry;
        EXPECT_EQ(featureTypeMask_entry(b, c.entry), 1000 + c.entry);
        b.*c.field = 0;
    }
    // Entry 110 is the last one inside the array itself; 129 below is again a switch behind it.
    b.elmTypeMask[110] = 7;
    EXPECT_EQ(featureTypeMask_entry(b, 110), 7);
    b.annotationScaleLockToggle = 5;
    EXPECT_EQ(featureTypeMask_entry(b, 129), 5);
    // Out of the block, and the reserved entry, read as off.
    std::memset(b.reserved13992, 0xFF, sizeof b.reserved13992);
    // scaleLock lies at 14004 = 13480 + 4 * 131, just where entry 131 would fall. With it and the
    // reserved bytes non-zero, a result of 0 shows that the reader refuses 128 and 131 instead of
    // finding zeros there.
    b.scaleLock = 1;
    for (int entry : {-1, 128, 131})
        EXPECT_EQ(featureTypeMask_entry(b, entry), 0) << entry;
}

// Texts and toggles are copied by two separate functions. The texts go first, while the source
// toggles are still 0, which shows that copying a text doesn't depend on its toggle.
TEST(FeatureRecord, RangeCopies)
{
    static TLLIB_SYMBOLOGYDIALOG from, to;
    std::memset(&from, 0, sizeof(from));
    std::memset(&to, 0, sizeof(to));
    std::strcpy(from.levelRange, "Walls,Doors");
    std::strcpy(from.dimStyleRange, "Arch*");
    std::strcpy(from.textHeightRange, "2-3");
    from.rangeRegex = 2;
    featureCopy_rangesText(&to, &from);
    EXPECT_STREQ(to.levelRange, "Walls,Doors");
    EXPECT_STREQ(to.dimStyleRange, "Arch*");
    EXPECT_STREQ(to.textHeightRange, "2-3");
    EXPECT_EQ(to.rangeRegex, 2);

    from.draftByRangesToggle = 1;
    from.levelRangeToggle = from.colourRangeToggle = from.weightRangeToggle = 1;
    from.lineStyleRangeToggle = from.textWidthRangeToggle = from.textHeightRangeToggle = 1;
    from.cellScaleXRangeToggle = from.cellScaleYRangeToggle = from.cellScaleZRangeToggle = 1;
    from.scaleLock = 1;
    // These three are switched on in the source too, so the zeros expected in the target show that
    // the copy passes them over.
    from.textStyleRangeToggle = from.fontRangeToggle = from.dimStyleRangeToggle = 1;
    featureCopy_rangesToggles(&to, &from);
    // Eleven toggles of value 1 must add up to 11; a single one not copied gives 10.
    EXPECT_EQ(to.draftByRangesToggle + to.levelRangeToggle + to.colourRangeToggle + to.weightRangeToggle +
                  to.lineStyleRangeToggle + to.textWidthRangeToggle + to.textHeightRangeToggle +
                  to.cellScaleXRangeToggle + to.cellScaleYRangeToggle + to.cellScaleZRangeToggle + to.scaleLock,
              11);
    // The text-style, font and dimension-style range toggles stay.
    EXPECT_EQ(to.textStyleRangeToggle, 0);
    EXPECT_EQ(to.fontRangeToggle, 0);
    EXPECT_EQ(to.dimStyleRangeToggle, 0);
    // A null target is accepted and gives 0.
    EXPECT_EQ(featureCopy_rangesText(nullptr, &from), 0);
}
