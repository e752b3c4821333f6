// comSymbValues: what a feature's symbology settings say, as the feature
// model reads and writes them: the ByLevel and ByCell texts, text and
// dimension styles that name none and the text properties a style fixes,
// fonts, note frames and element-type names as text, the owners of user
// data, and the drawing scale and size tolerances the settings give.
//
// The comparison of a feature with an element that uses them is comSymb
// (Symbology); these keep its prefix, as tests and the areas above call
// them by these names.
#pragma once
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;

// True when the symbology text begins or ends with "ByLevel" / "ByCell"
// (without regard to case).
bool comSymb_isByLevel(const TChar* text);
bool comSymb_isByCell(const TChar* text);

// ---- text styles and what they fix ---------------------------------------------------
// True when a text-style name means none: null, empty, "Style (none)",
// "<NONE>" or "None" (any case); a dimension-style name: null, empty,
// "Style (none)", "none" or "<NONE>".
bool comSymb_textStyleIsNone(const TChar* name);
bool comSymb_textStyleIsNoneA(const char* name);
bool comSymb_dimStyleIsNone(const char* name);
// A text or note feature (types 3, 7) that checks its text style and names
// one; a dimension or note feature (6, 7) that checks its dimension style
// and names one (comSymb_dimStyleIsNone: an empty name names none either).
bool comSymb_isTextStyleDefined(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_isDimStyleDefined(const TLLIB_SYMBOLOGYDIALOG* settings);
// True for a text or note feature whose text style is not defined
// (comSymb_isTextStyleDefined), or whose styleOverrides holds the
// property's bit (the text overrides its style there): font 0x1, size 0x2,
// line spacing 0x4, colour 0x8, slant 0x10, line-spacing type 0x200. False
// for other feature types and null.
bool comSymb_allowTextFont(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowTextSize(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowTextSlant(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowTextSpacing(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowTextSpacingType(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowColourOverride(const TLLIB_SYMBOLOGYDIALOG* settings);

// ---- fonts and text frames -------------------------------------------------------------
// The first blank-separated word of the text: a number gives the number
// and, when a name is wanted, the font's name in the model (its look-up
// status is the result; the digits when it fails); a name gives its font
// number (-1 and 0x8000 when the model has none) and the name itself. Both
// outputs may be null; the name takes 256 bytes.
int comSymb_getFontFromString(int* fontNumber, char* fontName, const TChar* text, DgnModelRef* model);
// Multi-line note text frames: 0 "None", 1 "Line", 2 "Box", 3 "Rotated
// Box", 4 "Circle", 5 "Capsule", 6 "Hexagon", 7 "Rotated Hexagon", 8
// "Triangle", 9 "Pentagon", 10 "Octagon"; another number "None". Names any
// case; an unknown name gives 0 and 0x8000.
int comSymb_getMLTextFrameNameFromNum(TChar* out, int number);
int comSymb_getMLTextFrameNumFromName(int* number, const TChar* name);

// ---- colour, weight and style numbers ------------------------------------------------------
// True above 7.
bool comSymb_isCustomLineStyleByInt(int style);
// What lies between a leading "(" and the next ")" ("(3) ByLevel" gives
// "3"); empty for any other text. 0x8000 for null.
int comSymb_getByLevelValueFromString(TChar* out, const TChar* text);
// Clamped to 0-256, 0-31 and 0-7.
int comSymb_normaliseColour(int colour);
int comSymb_normaliseWeight(int weight);
int comSymb_normaliseStyle(int style);

// ---- element-type names -------------------------------------------------------------------
// The narrow display name of an element type (out holds 64 bytes): "Line",
// "Cell", ...; "Element Type %d" and 0x8000 for a type without a name.
int comSymb_readElmTypeName(char* out, int type);
// The type of a display name: "Library Cell", "Cell", "Point Cell",
// "Graphic Cell", "Marker Cell", "Watermark" and the shared-cell names by
// their beginnings, the other names whole without regard to case, "Element
// type <n>" the number n. 0x8000 (type unchanged) for a name it does not
// know or a null argument.
int comSymb_readElmTypeFromName(int* type, const char* text);

// ---- third parties and user data --------------------------------------------------------
// 20299 Geopak, 20343 (and 48904) Triforma, 22185 InRoads: the owner's id;
// anything else 0.
int comSymb_getThirdPartyType(unsigned int linkageId);
// 20299 "Geopak", 22185 "InRoads", 20343 "Triforma", else empty; and back
// (any case; 0 for null or unknown).
int comSymb_get3rdPartyNameFromType(TChar* out, int id);
int comSymb_get3rdPartyTypeFromName(const TChar* name);
// 20299 "Geopak", 20343 "Triforma", 22185 "InRoads", 31575 "Dunmarra
// Grid", else "User Defined"; one static buffer, overwritten by the next
// call.
const TChar* comSymb_getUserDataNameFromType(unsigned int linkageId);
// User-data types 1 to 4: 20299, 22185, 20343, 31575; else 0. And back.
unsigned int comSymb_getUserDataSigFromType(int userDataType);
int comSymb_getUserDataTypeFromSig(unsigned int signature);
// False for 0, 63, 22544, 31225, 32980, 45086 and the ranges 20357-22530
// and 48384-48895; true for any other linkage id.
bool comSymb_isAttribUserDefined(unsigned int linkageId);
// The index in linkageIds of the first entry equal to the id (the list ends
// at its first 0); -1 when not found or null.
int comSymb_findUserDataBySignature(const ELEMENT_SYMBOLOGY* symbology, unsigned int linkageId);

// ---- cells, drawing scale and tolerance ---------------------------------------------------
// True when the cell-scale mode (check, draft) is 0, or 2 and allowed.
bool comSymb_checkScaleCellByDrawingScale(const ELEMENT_SYMBOLOGY* values, bool allowMode2);
bool comSymb_draftScaleCellByDrawingScale(const ELEMENT_SYMBOLOGY* values, bool allowMode2);
// multi-scale list (narrow, as the settings keep it) when multi-scales are
// on, else null. Both optional.
int comSymb_getActiveScale(double* scale, const char** multiScaleList);
double comSymb_getActiveScale();
// The global size tolerance in storage units (_TRELVAMOND_MAX_ERROR_UORS).
double comSymb_getGlobalErrorUors();

// The error scale used by the symbology comparisons for size tolerances of
// the model: _TRELVAMOND_MAX_ERRORSCALE when it is above 0; else
// _TRELVAMOND_MIN_MU_ERRORSCALE when that is above 0 and the global
// tolerance in UORs (comSymb_getGlobalErrorUors) is greater than that many
// master units of the model; else 0. It keeps the tools' name (Tools): the
// comparisons and writers below the tools read it.
double tools_getErrorScale(DgnModelRef* model);

// ---- user data -----------------------------------------------------------------------
// Compares the feature's user-data bytes with the element's by the mode: 0
// equal (the element's may carry one more byte when that is a zero byte), 1
// the element's contain the feature's, 2 start with them, 3 end with them.
// False for a null byte pointer and for any other mode. A failure appends to
// the difference list (a dynamic string, may be null) "Attribute (length %d
// vs %d)" for equal-mode lengths that differ, else "Attribute (equals
// '%s')", "Attribute (contains '%s')", "Attribute (starts with '%s')" or
// "Attribute (ends with '%s')" with the feature's bytes as text (not
// printable bytes as ".", more than 25 bytes as the first 21 and "[etc]").
bool comSymb_matchUserDataContents(const byte* feature, UInt32 featureLength, const byte* element, UInt32 elementLength,
                                   int mode, TChar** differences);

// ---- single values the comparison and the feature merge share --------------------------
// True when the two line-style texts name the same style: equal without
// regard to case, or both by level, or both by cell (comSymb_isByLevel,
// comSymb_isByCell). A null text counts as empty.
bool comSymbMatch_matchStyles(const TChar* a, const TChar* b);

// True when the feature's terminator symbol and the element's are equal:
// the same kind (0 default, 1 symbol, 2 cell); for a symbol the same
// character and font; for a cell the same cell name without regard to case.
// True when either symbol is null. A difference appends, with both a list
// and a name given, "terminator %s (%s)" with the name and the feature's
// kind ("Default", "Symbol", "Cell"), "terminator %s character", "terminator
// %s (font %d)" or "terminator %s (cell '%s')", and sets *flag to 1 (flag
// may be null).
bool comSymbMatch_dimensionSymbol(const DIM_TERMINATOR_SYMBOL* feature, const DIM_TERMINATOR_SYMBOL* element,
                                  const TChar* name, TChar** differences, int* flag);
