// tlSymbText: symbology values as display text and back (colour, weight,
// line style, level, class), and a symbology record's sizes at the drawing
// scale.
//
// These are the narrow text forms that the feature model uses; a colour
// book colour is shown by its RGB triple "r,g,b" and read back as that true
// colour. They keep the prefix of tlSymb (Symbology), which reads an
// element's symbology, as tests and the areas above call them by it.
#pragma once
#include <cstdint>

#include "tlTypes.h"

struct DgnModelRef;
struct ELEMENT_SYMBOLOGY;

constexpr UInt32 TLSYMB_BYLEVEL = 0xFFFFFFFFu;  // -1
constexpr UInt32 TLSYMB_BYCELL = 0xFFFFFFFEu;   // -2

// ---- colour ------------------------------------------------------------------------
// Display text of a colour: "ByLevel" (-1; with byLevel "(%d) ByLevel" with
// the level's colour, whose look-up status is then the result), "ByCell"
// (-2), "%d" for 0 to 255, and for a colour above 255 "%d,%d,%d" of the
// given rgb, else of the RGB the file's colour map gives for the value, else
// of the raw value, else the value as "%d". 0x8000 for a null out.
int tlSymb_getColourAsStringExt(TChar* out, UInt32 colour, const uint8_t* rgb, bool byLevel, DgnModelRef* model,
                                UInt32 levelId);
int tlSymb_getColourAsString(TChar* out, UInt32 colour);
// Reads a colour from its display text (blanks around it ignored): ByLevel
// -1, ByCell -2 (comSymb_isByLevel, comSymb_isByCell), a decimal number; a
// decimal triple "r,g,b" or a hexadecimal one "(RR:GG:BB)" (a missing blue
// is 0) gives the active model's raw colour of that RGB and the RGB into
// rgb (may be null; 3 bytes written); a colour name the host's indexed
// colour or the model's colour of its RGB. A text that cannot be read gives
// 0x8000 and the number at its start (0 when none) as the colour.
int tlSymb_getColourFromString(UInt32* colour, uint8_t* rgb, const TChar* text);

// ---- weight ------------------------------------------------------------------------
// "ByLevel" (-1; with byLevel "(%d) ByLevel" with the level's weight when
// the level is found), "ByCell" (-2), else "%d". 0; 0x8000 for a null out.
int tlSymb_getWeightAsStringExt(TChar* out, UInt32 weight, bool byLevel, DgnModelRef* model, UInt32 levelId);
int tlSymb_getWeightAsString(TChar* out, UInt32 weight);
// The weight as the host writes it: a by-level weight as "(%d) ByLevel" with
// the weight of the level (the id, looked up in the model and the models it
// reaches), or "ByLevel" when the level cannot be found (the look-up's
// status is then the result); "ByCell" (-2); else the number. 0; 0x8000 for
// a null out.
int tlSymb_getWeightAsMSString(TChar* out, UInt32 weight, UInt32 levelId, DgnModelRef* model);
// ByLevel -1, ByCell -2, or a number 0 to 31. 0 when read, else 0x8000
// (nothing changed).
int tlSymb_getWeightFromString(UInt32* weight, const TChar* text);

// ---- line style --------------------------------------------------------------------
// Display text of a line-style text: a ByLevel text "ByLevel" (with byLevel
// "(%s) ByLevel" with the name of the level's style when it is found), a
// ByCell text "ByCell", an empty text "0", any other text copied (at most
// 63 units). 0; 0x8000 for a null argument.
int tlSymb_getStyleAsStringExt(TChar* out, const TChar* style, bool byLevel, DgnModelRef* model, UInt32 levelId);
int tlSymb_getStyleAsString(TChar* out, const TChar* style);
// The same into narrow text of at most 62 characters (a buffer of 63).
int tlSymb_getStyleAsStringA(char* out, const TChar* style);
// ByLevel 0x7FFFFFFF, ByCell 0x7FFFFFFE, else the decimal number. 0; 0x8000
// for a null argument.
int tlSymb_getStyleFromString(Int32* style, const TChar* text);
// The style name of a display text (narrow, at most 63 characters): the
// first blank-separated word, "ByLevel" or "ByCell" when the text names
// them. 0; 0x8000 for a null argument.
int tlSymb_getStyleNameFromStringExt(char* out, const char* text);

// True for a custom line style: any text but the standard codes 0 to 7 and
// the by-level and by-cell texts (comSymb_isByLevel, comSymb_isByCell);
// false for null or empty text.
bool tlSymb_isCustomLineStyle(const char* style);

// ---- sizes and the drawing scale ---------------------------------------------------
// Multiplies (multiply) or divides the symbology's sizes by the drawing
// scale (0 counts as 1): text width and height, dimension text height and
// width, stack offset, and the line spacing unless its type is 3 (at least).
// The cell scale is scaled too when the cell's scale mode (the drafting one
// with drafting, else the checking one) is 0, or 2 with allowMode2; the
// line-style scale when the record scales it by the drawing scale. True when
// the cell scale or the line-style scale was scaled; false for null.
bool tlSymb_applyDrawingScale(ELEMENT_SYMBOLOGY* symbology, double scale, bool multiply, bool allowMode2,
                              bool drafting);

// ---- level -------------------------------------------------------------------------
// The level's name in the active model (narrow, at most 511 characters) for
// a level text that is a name (found in the model, its libraries or the
// attached models, as the model spells it), a level code, or "Default". 0
// when the model has the level; otherwise the text itself is written and
// 0x8000 returned.
int tlSymb_getLevelAsString(char* out, const TChar* level);

// ---- class -------------------------------------------------------------------------
// Element classes 0 to 6: "Primary", "Component", "Construction",
// "Dimension", "Primary Rule", "Pattern", "Construction Rule". Another
// number writes "Primary" and gives 0x8000.
int tlSymb_getClassAsString(TChar* out, int elementClass);
// A class name (any case). 0 when read, else 0x8000 (class unchanged).
int tlSymb_getClassFromString(int* elementClass, const TChar* text);
