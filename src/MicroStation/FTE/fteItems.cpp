// fteItems: the settings body's fields that the editor's items reach.
#include "fteItems.h"

#include <cstddef>

#include "featureTypes.h"
#include "mdlCExpression.h"
#include "tlTypes.h"

namespace {
// One row of the table below. Its members are, in the same order, the arguments of one
// mdlCExpression_typeAddField call, and fteItems_describeSettingsBody hands them over unchanged,
// so a wrong entry here goes straight to the host.
struct BodyField
{
    // Has to be spelled exactly like one of the two names given to mdlCExpression_typeDefine; it
    // is a plain string, so the compiler does not notice a mismatch.
    const char* type;
    // The macros make this string from the member's own identifier. Renaming a struct member
    // therefore also renames the field that the items' access strings look for, and those strings
    // have to change with it.
    const char* name;
    // A PUBKIND_ value that must agree with the member's real C++ type. Nothing compares the two:
    // a member changed from a 32-bit integer to a byte also has to move from BODY_INT to
    // BODY_BYTE.
    int kind;
    // Counted in bytes from the start of the struct named in type. The offset of colour is thus
    // relative to ELEMENT_SYMBOLOGY, and the "symbology" row supplies where that struct lies
    // within the body.
    size_t offset;
    // The whole buffer in bytes, room for the terminator included; 0 for every other kind.
    size_t capacity;        // text buffers
    // Names a type that is itself described by rows of the table; null for all other kinds.
    const char* fieldType;  // PUBKIND_Struct fields
    // 0 marks a single value, as opposed to an array of one; cellScale has 3.
    int count;              // arrays
};

// For 32-bit integer members. BODY_INT(keyinOrder) becomes the row "TLLIB_SYMBOLOGYDIALOG",
// "keyinOrder", PUBKIND_Int32, the member's offset, 0, nullptr, 0.
#define BODY_INT(member)                                                                                        \
    {                                                                                                           \
        "TLLIB_SYMBOLOGYDIALOG", #member, PUBKIND_Int32, offsetof(TLLIB_SYMBOLOGYDIALOG, member), 0, nullptr, 0 \
    }
#define BODY_DOUBLE(member)                                                                                      \
    {                                                                                                            \
        "TLLIB_SYMBOLOGYDIALOG", #member, PUBKIND_Double, offsetof(TLLIB_SYMBOLOGYDIALOG, member), 0, nullptr, 0 \
    }
// For members of one byte. Described as PUBKIND_Int32, such a field would also span the three
// bytes after it, which belong to its neighbours.
#define BODY_BYTE(member)                                                                                      \
    {                                                                                                          \
        "TLLIB_SYMBOLOGYDIALOG", #member, PUBKIND_Char, offsetof(TLLIB_SYMBOLOGYDIALOG, member), 0, nullptr, 0 \
    }
// For char arrays held inside the body. The capacity comes from sizeof, so it follows a resized
// array by itself; for a pointer member sizeof would give the size of the pointer instead of the
// text's room.
#define BODY_TEXT(member)                                                                              \
    {                                                                                                  \
        "TLLIB_SYMBOLOGYDIALOG", #member, PUBKIND_NarrowText, offsetof(TLLIB_SYMBOLOGYDIALOG, member), \
            sizeof(TLLIB_SYMBOLOGYDIALOG::member), nullptr, 0                                          \
    }
// Takes the kind as an argument, unlike the BODY_ macros, because the numeric members of
// ELEMENT_SYMBOLOGY come in several kinds. The kind has to be checked by hand against the member's
// declaration.
#define SYMB(member, kind)                                                                     \
    {                                                                                          \
        "ELEMENT_SYMBOLOGY", #member, kind, offsetof(ELEMENT_SYMBOLOGY, member), 0, nullptr, 0 \
    }
#define SYMB_TEXT(member)                                                                      \
    {                                                                                          \
        "ELEMENT_SYMBOLOGY", #member, PUBKIND_NarrowText, offsetof(ELEMENT_SYMBOLOGY, member), \
            sizeof(ELEMENT_SYMBOLOGY::member), nullptr, 0                                      \
    }

// A member without a row here still compiles but is not described to the host, so a new item needs
// its field added. Offsets come from offsetof, so reordering the structs needs no change here.
// Three rows are written out because the macros fix count at 0 and fieldType at null: cellScale
// and elmTypeMask are arrays, and symbology is a nested struct. The ELEMENT_SYMBOLOGY rows have to
// stay ahead of that last one.
const BodyField kFields[] = {
    // The element's values (described first: the body refers to the type).
    SYMB_TEXT(levelName),
    SYMB(colour, PUBKIND_UInt32),
    SYMB(weight, PUBKIND_UInt32),
    SYMB_TEXT(lineStyle),
    SYMB_TEXT(cellName),
    SYMB_TEXT(cellLibrary),
    SYMB_TEXT(fontName),
    SYMB(textWidth, PUBKIND_Double),
    SYMB(textHeight, PUBKIND_Double),
    SYMB(lineSpacing, PUBKIND_Double),
    SYMB(textSlant, PUBKIND_Double),
    SYMB_TEXT(textStyle),
    SYMB(textColour, PUBKIND_UInt32),
    SYMB_TEXT(dimStyle),
    SYMB(dimTextWidth, PUBKIND_Double),
    SYMB(dimTextHeight, PUBKIND_Double),
    SYMB(fillColour, PUBKIND_UInt32),
    SYMB(isFilled, PUBKIND_Int32),
    SYMB(patternKind, PUBKIND_Char),
    SYMB(patternSpacing1, PUBKIND_Double),
    SYMB(patternSpacing2, PUBKIND_Double),
    SYMB(patternAngle1, PUBKIND_Double),
    SYMB(patternAngle2, PUBKIND_Double),
    SYMB_TEXT(patternCell),
    SYMB(patternScale, PUBKIND_Double),
    SYMB(hatchColour, PUBKIND_UInt32),
    SYMB(userDataSignature, PUBKIND_UInt32),
    SYMB(userDataLength, PUBKIND_UInt32),
    SYMB_TEXT(modelName),
    SYMB(angleX, PUBKIND_Double),
    SYMB(angleY, PUBKIND_Double),
    SYMB(angleZ, PUBKIND_Double),
    {"ELEMENT_SYMBOLOGY", "cellScale", PUBKIND_Double, offsetof(ELEMENT_SYMBOLOGY, cellScale), 0, nullptr, 3},
    // The cell kind, the size limit and the tag requirements of the option dialogs.
    SYMB(isGraphicCell, PUBKIND_UInt32),
    SYMB(elementSizeKb, PUBKIND_Double),
    SYMB(componentCount, PUBKIND_Double),
    SYMB(tagCount, PUBKIND_Double),
    SYMB_TEXT(tagSets),
    SYMB_TEXT(tagDefinitions),
    SYMB_TEXT(tagFeature),
    SYMB_TEXT(textString),
    SYMB(lineStyleScale, PUBKIND_Double),
    // The body.
    BODY_INT(featureType),
    BODY_TEXT(name),
    BODY_TEXT(description),
    BODY_TEXT(placeKeyin),
    BODY_INT(keyinOrder),
    BODY_TEXT(levelRange),
    BODY_TEXT(colourRange),
    BODY_TEXT(weightRange),
    BODY_TEXT(lineStyleRange),
    BODY_TEXT(cellScaleXRange),
    BODY_TEXT(cellScaleYRange),
    BODY_TEXT(cellScaleZRange),
    BODY_TEXT(fontRange),
    BODY_TEXT(textWidthRange),
    BODY_TEXT(textHeightRange),
    BODY_TEXT(textStyleRange),
    BODY_TEXT(dimStyleRange),
    BODY_BYTE(hatchPlaceTool),
    BODY_INT(userDataType),
    BODY_INT(postPlaceMode),
    BODY_INT(resetMode),
    BODY_INT(skipPlaceCheck),
    BODY_TEXT(postPlaceText),
    BODY_TEXT(resetText),
    BODY_TEXT(textFavourite),
    BODY_INT(colourToggle),
    BODY_INT(weightToggle),
    BODY_INT(lineStyleToggle),
    BODY_INT(levelToggle),
    BODY_INT(fontToggle),
    BODY_INT(textWidthToggle),
    BODY_INT(textHeightToggle),
    BODY_INT(textStyleToggle),
    BODY_INT(dimStyleToggle),
    BODY_INT(textColourToggle),
    BODY_INT(cellNameToggle),
    BODY_INT(fillToggle),
    BODY_INT(fillColourToggle),
    BODY_INT(lineSpacingToggle),
    BODY_INT(levelRangeToggle),
    BODY_INT(colourRangeToggle),
    BODY_INT(weightRangeToggle),
    BODY_INT(lineStyleRangeToggle),
    BODY_INT(textWidthRangeToggle),
    BODY_INT(textHeightRangeToggle),
    BODY_INT(textStyleRangeToggle),
    BODY_INT(fontRangeToggle),
    BODY_INT(dimStyleRangeToggle),
    BODY_INT(draftByRangesToggle),
    BODY_BYTE(scaleLock),
    BODY_INT(cellScaleXRangeToggle),
    BODY_INT(cellScaleYRangeToggle),
    BODY_INT(cellScaleZRangeToggle),
    BODY_INT(cellScaleXToggle),
    BODY_INT(cellScaleYToggle),
    BODY_INT(cellScaleZToggle),
    BODY_INT(dimTextWidthToggle),
    BODY_INT(dimTextHeightToggle),
    BODY_BYTE(hatchSpacingToggle),
    BODY_BYTE(hatchAngleToggle),
    BODY_BYTE(patternCellToggle),
    BODY_BYTE(patternScaleToggle),
    BODY_BYTE(hatchColourToggle),
    BODY_BYTE(hatchWeightToggle),
    BODY_BYTE(hatchStyleToggle),
    BODY_INT(userDataToggle),
    BODY_INT(modelNameToggle),
    BODY_INT(postPlaceToggle),
    BODY_INT(postPlaceOnReset),
    BODY_INT(resetToggle),
    BODY_INT(cellTypeToggle),
    BODY_INT(sizeLimitToggle),
    BODY_BYTE(sizeLimitIsMemory),
    BODY_BYTE(tagCountToggle),
    BODY_BYTE(tagSetsToggle),
    BODY_BYTE(tagDefinitionsToggle),
    BODY_BYTE(tagSymbologyToggle),
    BODY_BYTE(tagValuesToggle),
    BODY_INT(cellUsage),
    BODY_BYTE(chooseCellMode),
    BODY_INT(textStringMatch),
    BODY_INT(textStringRegex),
    BODY_INT(textStringOrigin),
    BODY_DOUBLE(textStringOffsetX),
    BODY_DOUBLE(textStringOffsetY),
    BODY_INT(textStringCase),
    BODY_BYTE(textPlaceTool),
    BODY_INT(lineStyleScaleToggle),
    BODY_INT(dimJustificationToggle),
    BODY_INT(dimFontToggle),
    BODY_BYTE(chooseCellFromFile),
    BODY_TEXT(cellSelectorFile),
    {"TLLIB_SYMBOLOGYDIALOG", "elmTypeMask", PUBKIND_Int32, offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask), 0, nullptr,
     FEATURE_ELMTYPE_COUNT},
    {"TLLIB_SYMBOLOGYDIALOG", "symbology", PUBKIND_Struct, offsetof(TLLIB_SYMBOLOGYDIALOG, symbology), 0,
     "ELEMENT_SYMBOLOGY", 0},
};
#undef BODY_INT
#undef BODY_BYTE
#undef BODY_DOUBLE
#undef BODY_TEXT
#undef SYMB
#undef SYMB_TEXT
}  // namespace

// Defines both types by name and size, then adds the fields in table order. All results are
// gathered in one flag, so a single refusal anywhere makes the whole call report an error.
int fteItems_describeSettingsBody()
{
    // Both types are defined before any field is added, since each field names the type it belongs
    // to. If the first definition fails, the second is not tried, yet the loop below still runs.
    bool ok = mdlCExpression_typeDefine("ELEMENT_SYMBOLOGY", sizeof(ELEMENT_SYMBOLOGY)) == SUCCESS &&
              mdlCExpression_typeDefine("TLLIB_SYMBOLOGYDIALOG", sizeof(TLLIB_SYMBOLOGYDIALOG)) == SUCCESS;
    // The call stands to the left of "&& ok" on purpose: it is made for every row, even after a
    // refusal. With ok in front, a refusal at the fifth row would leave all later fields
    // undescribed. Once false, ok stays false.
    for (const BodyField& f : kFields)
        ok = mdlCExpression_typeAddField(f.type, f.name, f.kind, f.offset, f.capacity, f.fieldType, f.count) ==
                 SUCCESS &&
             ok;
    return ok ? TLLIB_SUCCESS : TLLIB_ERROR;
}
