// comSymb: comparing a feature's settings with an element's symbology, and
// the symbology-text predicates.
#pragma once
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;

// True when the element matches the feature. The optional outputs: the
// mismatch text (a dynamic string the caller frees), the differences
// record (a flag set where the switch of each differing property sits) and
// the score. With stopAtFirst the comparison ends at the first difference.
//
// This comparison covers the element type (the feature's element-type mask
// when it has one), the level (name, or the level range list with use
// ranges), the colour, the weight, the line style and the text width and
// height (the feature's size times the drawing scale, within the tolerance
// in UORs), each when its switch is on; the cell, other text, dimension,
// pattern, tag and size tests are not made yet.
bool comSymb_match(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology, double drawingScale,
                   double tolerance, double errorScale, const TChar* multiScaleList, TChar** mismatch,
                   bool useRanges, SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst, MATCH_SCORE* score,
                   DgnModelRef* model);
// True when the symbology text begins or ends with "ByLevel" / "ByCell"
// (without regard to case).
bool comSymb_isByLevel(const TChar* text);
bool comSymb_isByCell(const TChar* text);
// The line style of a symbology text as the host shows it, narrow, into
// COMSYMB_STYLE_TEXT_SIZE bytes: a ByLevel text becomes the level's style
// by name, "(%s) ByLevel" for the styles 0 to 7 and "%s  ByLevel" (two
// blanks) for a custom style, the name looked up in the model and, when the
// model has none, in the model that holds the level (a level library's);
// "ByLevel" when the level or the name cannot be found. A ByCell text
// becomes "ByCell"; any other text is copied. The status of the last
// look-up (0 for texts that need none); 0x8000 for a null argument.
constexpr int COMSYMB_STYLE_TEXT_SIZE = 64;
int comSymb_getStyleAsMSString(char* out, const TChar* styleText, int levelId, DgnModelRef* model);

// ---- text styles and what they fix ---------------------------------------------------
// True when a style name means none: empty, "Style (none)", "<NONE>" or
// "none" (any case). Null counts as empty.
bool comSymb_textStyleIsNone(const TChar* name);
bool comSymb_textStyleIsNoneA(const char* name);
bool comSymb_dimStyleIsNone(const char* name);
// True for a text or note feature whose font, size, slant, line spacing,
// line-spacing type or colour is not fixed by its text style: the feature
// names no text style (its switch is off or the name means none), or the
// style's override bit of that property is set in the feature's symbology
// (0x1 font, 0x2 size, 0x4 spacing and spacing type, 0x8 colour, 0x100
// other: the slant).
bool comSymb_allowTextFont(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowTextSize(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowTextSlant(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowTextSpacing(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowTextSpacingType(const TLLIB_SYMBOLOGYDIALOG* settings);
bool comSymb_allowColourOverride(const TLLIB_SYMBOLOGYDIALOG* settings);

// ---- fonts and text frames -------------------------------------------------------------
// Resolves a font text (a number, or a name) in the model: a number gives
// the font's name (tlText_getFontNameFromNum; an unknown number leaves its
// digits), a name its number when the model's font table has it. The font
// number (may be null; -1 when unknown) and the narrow name (may be null;
// 256 bytes) are written. 0 when the font is known, else 0x8000 (the name is
// still written: the digits, or the name as given).
int comSymb_getFontFromString(int* fontNumber, char* fontName, const TChar* text, DgnModelRef* model);
// Multi-line note text frames: 0 "None", 1 "Box", 2 "Line", 3 "Capsule",
// 4 "Circle". The name of a number outside the list is "None" (0x8000); a
// name outside the list (any case) fails with 0x8000 and leaves the number.
int comSymb_getMLTextFrameNameFromNum(TChar* out, int number);
int comSymb_getMLTextFrameNumFromName(int* number, const TChar* name);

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
bool comSymb_matchUserDataContents(const byte* feature, UInt32 featureLength, const byte* element,
                                   UInt32 elementLength, int mode, TChar** differences);

// ---- names ---------------------------------------------------------------------------
// The narrow display name of a host element type (out holds 64 bytes):
// "Cell" for 2, "Line String" for 4, ...; "Element Type %d" with 0x8000
// for a type without a name.
int comSymb_readElmTypeName(char* out, int type);
// The element type a display name names (prefixes "Library Cell", "Cell",
// "Point Cell", ... first, then whole names in any case, then "Element type
// <n>"). 0; 0x8000 (type unchanged) for a name it does not know.
int comSymb_readElmTypeFromName(int* type, const char* text);
// Display name of a user-data linkage's owner: "Geopak", "Triforma",
// "InRoads", "Dunmarra Grid" or "User Defined", in one static buffer that
// the next call overwrites.
const TChar* comSymb_getUserDataNameFromType(unsigned int linkageId);
// True for a dimension or note feature that checks its dimension style and
// whose style name is not "Style (none)" (any case).
bool comSymb_isDimStyleDefined(const TLLIB_SYMBOLOGYDIALOG* settings);

// ---- drawing scale ----------------------------------------------------------------------
// The effective drawing scale when drawing scales are in use, else 1.
double comSymb_getActiveScale();
// The global size tolerance in UORs (_TRELVAMOND_MAX_ERROR_UORS).
// seam: until the symbology values as text land
double comSymb_getGlobalErrorUors();

// ---- writing to elements -----------------------------------------------------------------
// Puts the feature's user data on the header of the element at the
// position: a linkage of the feature's user-data id with its bytes
// replaces any of that id (a feature without id or bytes changes nothing).
// *status (may be null): 0, or 0x8000 when the element cannot be read or
// the host refuses the rewrite (the element is then left as it was and
// message, when given, 1,024 units, gets nothing). The element's position
// afterwards; 0 when it cannot be read or was not rewritten.
UInt32 comSymb_writeApplyAttribsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                         int* status, TChar* message);
