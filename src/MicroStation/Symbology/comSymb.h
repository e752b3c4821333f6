// comSymb: comparing a feature's settings with an element's symbology, and
// the symbology-text predicates.
#pragma once
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct DgnTextStyle;
struct RawItemHdr;
struct MSElementDescr;
union MSElement;

// True when the element matches the feature. The optional outputs: the
// mismatch text (a dynamic string the caller frees), the differences
// record (a flag set where the switch of each differing property sits) and
// the score. With stopAtFirst the comparison ends at the first difference.
//
// The comparison covers the element type (the feature's element-type mask
// when it has one), the level (name, or the level range list with use
// ranges), the colour, the weight, the line style and its scale, the model,
// class, size limit, graphic group and user data, the tags, the item types
// and the angles, each when its switch is on; then by the feature type the
// cell (comSymbMatch_cell), a shape's closure and the fill, the text
// (comSymbMatch_text), the hatch (comSymbMatch_hatch) and, for dimension and
// note features, the dimension (comSymbMatch_dim).
bool comSymb_match(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology, double drawingScale,
                   double tolerance, double errorScale, const TChar* multiScaleList, TChar** mismatch, bool useRanges,
                   SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst, MATCH_SCORE* score, DgnModelRef* model);
// Whether the feature can take an element of the type at all: its
// element-type mask, or a cell for a shared-cell feature and back. Every
// other element fails comSymb_match at its first test.
bool comSymb_takesElementType(const TLLIB_SYMBOLOGYDIALOG* settings, UInt32 elementType);
// Whether the feature's level test passes only elements on its own level
// (the level name without regard to case): the level is checked and no
// level range applies.
bool comSymb_testsExactLevel(const TLLIB_SYMBOLOGYDIALOG* settings, bool useRanges);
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

// ---- element-type names (comSymbRead.cpp) -------------------------------------------------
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
// Any element but a shared-cell definition (type 34).
bool comSymb_elmIsSelectable(const MSElement* element);
// The shortest form of the path along $(MS_CELL).
int comSymb_getCellLibAttachName(TChar* out, const TChar* libraryPath);
// 0 when the library can be attached and holds the cell (its full path into
// foundLibrary, may be null); else 0x8000. folder and attachOption are
// passed over.
int comSymb_checkCellExistsInLibrary(const TChar* folder, const TChar* library, const TChar* cellName,
                                     TChar* foundLibrary, int attachOption, bool attachFlag);
// Unique file names among the cell libraries of MS_CELLLIST (entries found
// along MS_CELL, or wildcard patterns). False when two libraries share a
// name (any case) in different folders; both full paths are then appended
// to list (may be null; one per line, each once; a dynamic string the
// caller frees).
bool comSymb_checkCellListIsUnique(TChar** list);
// The effective drawing scale when drawing scales are on, else 1; the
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
// master units of the model; else 0.
double comSymb_getErrorScale(DgnModelRef* model);

// Sends "active angle pt2" and the points (0,0,0) and (100,0,0) turned
// about x, y and z by the angles (degrees), as "xy=" key-ins.
int comSymb_setActiveAngle3D(double angleX, double angleY, double angleZ);
// The writer's per-component callback: the colour into the element's
// symbology; 0x1 (replace) or 0x8 (fail).
int comSymb_setColour(MSElementDescr* descriptor, UInt32 colour);

// ---- levels -------------------------------------------------------------------------------
// Keeps a level list within maxLength characters (see the .cpp); the
// action button of the question (3 when nothing was asked or the text was
// shortened).
int comSymb_levelStringClipToSize(char* levelText, DgnModelRef* model, int maxLength, bool ask, bool truncate,
                                  bool useLevelCodes);
// With MS_LEVEL_DISPLAY_FORMAT defined: the display text (narrow, 510
// characters) of the level combo box's row that holds the level's id;
// otherwise, or when that fails, the name itself and 0x8000.
int comSymb_setDisplayNameFromLevelName(RawItemHdr* combo, char* displayName, const char* levelName);
// The reverse: the row whose text is the display text gives the level id
// and its name in the active model; otherwise the display text itself and
// 0x8000.
int comSymb_setLevelNameFromDisplayName(RawItemHdr* combo, char* levelName, const char* displayName);
// Shortens text in place to at most n characters at its last separators,
// ending with "..." in place of the last separator removed (a text without
// separators is cut at n - 3 and "..." appended).
void comSymb_shortenAtSeparator(char* text, int n, char separator);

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

// ---- writing to elements -----------------------------------------------------------------
// Replaces the user-data linkage of the element at the position by the
// feature's, when its user-data switch is on (comSymbWriteTags.cpp). A
// feature without user data defined, or whose linkage is not fully defined
// (userDataType not 0), changes nothing and puts the reason into message
// (1,024 units, may be null) with *status 0x8000; so does a linkage that
// cannot be attached or a rewrite the host refuses. *status (may be null):
// 0 otherwise. Returns the element's position afterwards; the one given
// when nothing was written.
UInt32 comSymb_writeApplyAttribsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                         int* status, TChar* message);

// The shortest form of a cell library's path along "$(MS_CELL)"
// (tlFile_getShortestPath); 0x8000 for a null argument or a path not found
// there (out then holds the path).
int comSymb_getCellLibAttachName(TChar* out, const TChar* libraryPath);
