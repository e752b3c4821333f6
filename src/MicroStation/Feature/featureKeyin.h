// featureKeyin: a feature's key-in text and its settings, each way, and the
// coded word tables that both directions share (placement tools, post-place
// and on-reset actions, dimension terminator symbols and justification,
// cell key-ins, the default placement key-in of an element type).
//
// A key-in text is a run of host key-ins, each ended by ";" and a newline;
// newlines are ignored when it is read. Key-ins are compared without regard
// to case unless a function says otherwise.
#pragma once
#include <cstdint>

#include "featureTypes.h"
#include "tlTypes.h"

// Size in units of the buffers that the emitters below write into (a cell
// or level name of 511 characters and its key-in word fit).
constexpr int FEATUREKEYIN_BUFFER_SIZE = 1024;
// Longest key-in text (characters, the terminator not counted).
constexpr int FEATUREKEYIN_TEXT_LIMIT = 8191;

// ---- word tables -----------------------------------------------------------------------
// Parsers take one key-in and write its code; TLLIB_ERROR (nothing written)
// for any other key-in. Emitters write the key-in for a code into out (a buffer
// of FEATUREKEYIN_BUFFER_SIZE units) ended by ";" and a newline unless said
// otherwise; TLLIB_ERROR for a code outside the table or a null out.

// Linear placement tools; the numbering depends on whether closed shapes
// count as linear features (the configuration's setting).
int featureKeyin_getLinearToolDialogFromKeyin(uint8_t* code, const TChar* keyin);
int featureKeyin_getLinearToolKeyinFromDialog(TChar* out, int code);
// Shape placement tools 1 to 6.
int featureKeyin_getShapeToolDialogFromKeyin(uint8_t* code, const TChar* keyin);
int featureKeyin_getShapeToolKeyinFromDialog(TChar* out, int code);
// 3D object placement tools 1 to 15.
int featureKeyin_getSolidToolDialogFromKeyin(uint8_t* code, const TChar* keyin);
int featureKeyin_getSolidToolKeyinFromDialog(TChar* out, int code);
// Hatch tools 1 to 29; the parser also writes the pattern kind of the code
// (0 hatch, 1 crosshatch, 2 area pattern, 3 linear pattern).
int featureKeyin_getHatchToolDialogFromKeyin(uint8_t* patternKind, uint8_t* code, const TChar* keyin);
int featureKeyin_getHatchToolKeyinFromDialog(TChar* out, int code);
// Dimension tools 1 to 18. The emitter writes no ";" and newline; code 0 and
// codes above 18 write an empty key-in. A null out: TLLIB_SUCCESS, nothing
// written.
int featureKeyin_getDimToolDialogFromKeyin(uint8_t* code, const TChar* keyin);
int featureKeyin_getDimToolKeyinFromDialog(TChar* out, int code);
// Text tools 0 to 7; 3 is "no tool" and emits nothing (TLLIB_ERROR).
int featureKeyin_getTextToolDialogFromKeyin(uint8_t* code, const TChar* keyin);
int featureKeyin_getTextToolKeyinFromDialog(TChar* out, int code);
// Note tools 1 ("notemode note") and 2 ("notemode callout"); the emitter
// writes the mode and "place note".
int featureKeyin_getNoteToolDialogFromKeyin(uint8_t* code, const TChar* keyin);
int featureKeyin_getNoteToolKeyinFromDialog(TChar* out, int code);

// Post-place action (modes 0 choose element, 1 key-in, 2 draft a feature by
// full name, 3 restart the chain). The parser reads the action text (narrow,
// at most textLimit characters) and sets *onReset to 1 for the "OrReset"
// form (never clears it). The emitter writes at most outSize - 1 units; mode
// 0 rewrites text (254 bytes) to "choose element".
int featureKeyin_getPostPlaceDialogFromKeyin(const TChar* keyin, int32_t* mode, char* text, int textLimit,
                                             int32_t* onReset);
int featureKeyin_getPostPlaceKeyinFromDialog(TChar* out, int outSize, int mode, char* text, bool onReset);
// On-reset action: as the post-place pair without the flag.
int featureKeyin_getResetDialogFromKeyin(const TChar* keyin, int32_t* mode, char* text, int textLimit);
int featureKeyin_getResetKeyinFromDialog(TChar* out, int outSize, int mode, char* text);

// One "dimension symbol <symbol> <property> <value>" key-in into the
// settings' terminator symbols (switching the symbol's toggle on) or their
// uniform-scale flag. TLLIB_ERROR for another key-in.
int featureKeyin_getDimSymbolDialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin);
// The key-ins of one terminator symbol ("arrow", "stroke", "origin", "dot",
// "note"): default, character and font, or cell. A null out: TLLIB_SUCCESS.
int featureKeyin_getDimSymbolKeyinFromDialog(TChar* out, const TChar* symbolWord, const DIM_TERMINATOR_SYMBOL* symbol);

// Dimension text justification: 1 left, 2 centre-left, 3 right, 4
// centre-right. The parser returns the code of a word (0 for null).
int featureKeyin_getDimTextJustDialogFromKeyin(const TChar* word);
int featureKeyin_getDimTextJustKeyinFromDialog(TChar* out, int outSize, int code);

// Cell key-ins. Placement mode: 0 interactive, 1 absolute, 2 relative.
// The active cell of a cell usage (no ";" and newline); other usages write
// nothing and succeed; a null name fails.
int featureKeyin_getActiveCellKeyin(TChar* out, int cellUsage, int placementMode, const TChar* cellName);
// The cell-scale key-ins (each ended by ";" and a newline); the values are
// factor x scale with the given decimals. A null out: TLLIB_SUCCESS.
int featureKeyin_getActiveCellScaleKeyin(TChar* out, int cellUsage, const double scale[3], int decimals, bool xOn,
                                         bool yOn, bool zOn, double factor);
// The cell chooser (modes 1 to 4; no ";" and newline).
int featureKeyin_getChooseCellKeyin(TChar* out, int chooseCellMode, bool fromFile, const TChar* fileName);
// The cell placement command (no ";" and newline). A null out: TLLIB_SUCCESS.
int featureKeyin_getPlaceCellKeyin(TChar* out, int cellUsage, int placementMode, bool rotated, bool interactive);
// The default placement key-in of a host element type (no ";" and newline);
// a type outside the table writes "place smartline" and returns TLLIB_ERROR.
int featureKeyin_getPlaceKeyinFromElementType(TChar* out, int elementType);

// ---- key-in text from settings -------------------------------------------------------
// Rebuilds the key-in text (narrow, 8192 bytes; normally the settings' own
// keyin) from the settings: the key-ins the settings produce are dropped
// from the old text and written again; the user's own key-ins are kept at
// keyinOrder (a standard placement tool replaces them). May change
// placeKeyin, the action texts and the constraint text's case.
// TLLIB_SUCCESS; TLLIB_ERROR for a null argument or no working buffer (text
// unchanged), and TLLIB_ERROR when a name value holding ";" or a line break
// was refused (its key-in is left out and the refusal logged; the rest of
// the text is written).
int featureKeyin_getKeyinFromDialog(TLLIB_SYMBOLOGYDIALOG* settings, char* keyin);
// Appends the dimension key-ins / the text key-ins of the settings to out
// (wide, at least FEATUREKEYIN_BUFFER_SIZE units free), sizes with
// `decimals` decimals. TLLIB_SUCCESS; TLLIB_ERROR for a null argument or a
// refused value.
int featureKeyin_getDimKeyinsFromDialog(TChar* out, TLLIB_SYMBOLOGYDIALOG* settings, int decimals);
int featureKeyin_getTextKeyinsFromDialog(TChar* out, TLLIB_SYMBOLOGYDIALOG* settings, int decimals);
// Puts the user's key-ins (";"-separated) into the generated text (8192
// units) at position: 0 first, -1 last, n > 0 before the generated key-in
// with 0-based index n (last when there are fewer). Each key-in is ended by
// ";" and a newline; the result is cut to 8191 characters at a ";".
// TLLIB_ERROR (text unchanged) when the user's key-ins are empty.
int featureKeyin_insertUserKeyins(TChar* text, const TChar* userKeyins, int position);

// ---- settings from key-in text -------------------------------------------------------
// Reads the key-in text into the settings (changed in place, not cleared).
// With inferType the feature type is worked out from the key-ins; with
// setMask the element-type mask is set for the type. Numbers are read with
// the characters of replaceChars replaced by those of replacements (both
// may be null). TLLIB_SUCCESS; TLLIB_ERROR when the settings or the text is
// null.
int featureKeyin_getDialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin, bool closedAsLinear,
                                    bool setMask, bool inferType, const TChar* replaceChars, const TChar* replacements);
