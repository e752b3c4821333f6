// tlSymb: symbology values as display text and back (colour, weight, line
// style, level, class).
//
// These are the narrow forms that the feature model uses; the full
// symbology module (level resolution of by-level values, the host's colour
// book names) replaces them without changing their contracts.
#pragma once
#include <cstdint>

#include "tlTypes.h"

struct DgnModelRef;
struct MSElementDescr;
union MSElement;
struct ELEMENT_SYMBOLOGY;

constexpr UInt32 TLSYMB_BYLEVEL = 0xFFFFFFFFu;  // -1
constexpr UInt32 TLSYMB_BYCELL = 0xFFFFFFFEu;   // -2

// ---- colour ------------------------------------------------------------------------
// Display text of a colour: "ByLevel" (-1), "ByCell" (-2), the number for 0 to
// 255, and for a colour above 255 its red, green and blue components as
// "%d,%d,%d" (from rgb when given, else from the low three bytes of the
// colour). With byLevel a by-level colour is written "(%d) ByLevel" with the
// colour of the level (the id, looked up in the model and the models it
// reaches; the look-up's status is the result, "ByLevel" when it fails).
// 0; 0x8000 for a null out.
int tlSymb_getColourAsStringExt(TChar* out, UInt32 colour, const uint8_t* rgb, bool byLevel, DgnModelRef* model,
                                UInt32 levelId);
int tlSymb_getColourAsString(TChar* out, UInt32 colour);
// Reads a colour from its display text (blanks around it ignored): "ByLevel"
// -1, "ByCell" -2, a number 0 to 255, or red, green and blue separated by
// commas (each 0 to 255), which gives 0x01000000 | r << 16 | g << 8 | b and
// the components into rgb (may be null; rgb[3] is cleared). 0 when the text
// was read; 0x8000 (nothing changed) otherwise.
int tlSymb_getColourFromString(UInt32* colour, uint8_t* rgb, const TChar* text);

// ---- weight ------------------------------------------------------------------------
// "ByLevel" (-1), "ByCell" (-2), else the number. 0; 0x8000 for a null out.
int tlSymb_getWeightAsString(TChar* out, UInt32 weight);
// With byLevel a by-level weight as tlSymb_getWeightAsMSString ("(%d)
// ByLevel", "ByLevel" when the level is not found); otherwise as
// tlSymb_getWeightAsString. 0; 0x8000 for a null out.
int tlSymb_getWeightAsStringExt(TChar* out, UInt32 weight, bool byLevel, DgnModelRef* model, UInt32 levelId);
// The weight as the host writes it: a by-level weight as "(%d) ByLevel" with
// the weight of the level (the id, looked up in the model and the models it
// reaches), or "ByLevel" when the level cannot be found (the look-up's
// status is then the result); "ByCell" (-2); else the number. 0; 0x8000 for
// a null out.
int tlSymb_getWeightAsMSString(TChar* out, UInt32 weight, UInt32 levelId, DgnModelRef* model);
// "ByLevel" -1, "ByCell" -2, or a number 0 to 31. 0 when read, else 0x8000
// (nothing changed).
int tlSymb_getWeightFromString(UInt32* weight, const TChar* text);

// ---- line style --------------------------------------------------------------------
// Display text of a line-style text: a text that begins or ends with
// "ByLevel" / "ByCell" (any case) becomes "ByLevel" / "ByCell", an empty
// text "0", any other text is copied (at most 63 units). 0; 0x8000 for a null
// argument.
int tlSymb_getStyleAsString(TChar* out, const TChar* style);
// With byLevel a ByLevel text is written as the level's style
// (comSymb_getStyleAsMSString: "(%s) ByLevel", or "%s  ByLevel" for a custom
// style, "ByLevel" when not found); otherwise as tlSymb_getStyleAsString.
int tlSymb_getStyleAsStringExt(TChar* out, const TChar* style, bool byLevel, DgnModelRef* model, UInt32 levelId);
// The first blank-separated word of a narrow display text into out (at most
// 63 characters): "ByLevel" or "ByCell" when it names one, else the word.
// 0; 0x8000 for a null argument.
int tlSymb_getStyleNameFromStringExt(char* out, const char* text);
// The same into narrow text of 63 characters (buffer of 64 bytes).
int tlSymb_getStyleAsStringA(char* out, const TChar* style);

// True for a custom line style: any text but the standard codes 0 to 7 and
// the by-level and by-cell texts (comSymb_isByLevel, comSymb_isByCell);
// false for null or empty text.
bool tlSymb_isCustomLineStyle(const char* style);

// ---- sizes and the drawing scale ---------------------------------------------------
// Multiplies (multiply) or divides the symbology's sizes by the scale (0
// counts as 1): text width, height and line spacing, dimension text width
// and height, stack offset, extension-line offset and extension, terminator
// width, height and minimum leader, and the text margins. The cell scale
// is not among them: the record keeps no cell-scale mode that would allow
// it (allowMode2 and mode are taken for that mode). 0; 0x8000 for null.
int tlSymb_applyDrawingScale(ELEMENT_SYMBOLOGY* symbology, double scale, bool multiply, bool allowMode2, int mode);

// ---- level -------------------------------------------------------------------------
// The level's name in the active model (narrow, at most 511 characters) for
// a level text that is a name (found in the model, its libraries or the
// attached models, as the model spells it), a level code, or "Default". 0
// when the model has the level; otherwise the text itself is written and
// 0x8000 returned.
int tlSymb_getLevelAsString(char* out, const TChar* level);

// ---- class -------------------------------------------------------------------------
// Element classes 0 to 6: "Primary", "Pattern", "Construction", "Dimension",
// "Primary Rule", "Linear Pattern", "Construction Rule". Another number is
// written as "%d" with 0x8000.
int tlSymb_getClassAsString(TChar* out, int elementClass);
// A class name (any case) or number 0 to 6. 0 when read, else 0x8000.
int tlSymb_getClassFromString(int* elementClass, const TChar* text);

// ---- an element's symbology ------------------------------------------------------------
// Fills the zeroed record from the element (element, else the descriptor's
// element): the level's name (the id as "%d" when the model has no such
// level), colour, weight and line style ("0" to "7", or the style number),
// element type and its open flag, graphic group and class, the fill and
// fill colour, for a cell header its name, its component count and the
// shared-cell flag, for a text its string (255 characters), for texts and
// text nodes the font's name, the justification and the width, height and
// line spacing in master units, and the model's name. The file position is
// not read. 0; 0x8000 for a null record or no element.
//
// The cell placement, text style, dimension, pattern, user-data and tag
// values of the full reading are not filled yet: comparisons of those
// settings see them empty.
int tlSymb_readFromElement(MSElementDescr* descriptor, const MSElement* element, UInt32 filePos, DgnModelRef* model,
                           ELEMENT_SYMBOLOGY* symbology);

// ---- scan filters and the feature search ---------------------------------------------------
struct TLLIB_SYMBOLOGYFEATURE;
// True when the element's feature type is one the scan-type switches
// (gSettings.dialog.conform.scanType) check; false without a descriptor.
// seam: until the reading of an element's symbology lands
bool tlSymb_elmIsScannedFor(MSElementDescr* descriptor, UInt32 filePos, DgnModelRef* model);
// True when checking handles the element at all: a cell header or a type of
// the supported list (gSettings.locateElementTypes); a cell that is not an
// orphan when orphans are rejected. (The marker, associative-region and
// third-party linkage tests come with the full reading.)
// seam: until the reading of an element's symbology lands
bool tlSymb_elmIsSupported(const MSElement* element, bool checkMarkers, UInt32 filePos, DgnModelRef* model,
                           bool rejectOrphans);
// The first feature of the tree from list (pre-order) that the element's
// symbology matches (feature_matchBySymbology: never a group, an other
// element or a separator); null when none.
// seam: until the feature search of the comparison lands
TLLIB_SYMBOLOGYFEATURE* tlSymb_findMatchingFeatureExt(TLLIB_SYMBOLOGYFEATURE* list,
                                                      const ELEMENT_SYMBOLOGY* symbology, bool useRanges,
                                                      bool applyScale, double scale, double tolerance,
                                                      double errorScale, bool multiScaleOn,
                                                      const TChar* multiScaleList, DgnModelRef* model);
