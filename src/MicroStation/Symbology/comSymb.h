// comSymb: comparing a feature's settings with an element's symbology.
//
// The symbology-text predicates and the values a feature's settings give
// (comSymbValues.h) belong to the feature model and live in Feature; they
// are included here for the areas above that use them beside the
// comparison.
#pragma once
#include "comSymbValues.h"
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

// ---- cells, drawing scale and tolerance ---------------------------------------------------
// Any element but a shared-cell definition (type 34).
bool comSymb_elmIsSelectable(const MSElement* element);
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
