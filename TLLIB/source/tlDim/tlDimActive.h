// tlDimActive: the active dimension settings, one function per setting,
// read and written in place on the host's active dimension style (the active
// design file's settings). Nothing is kept here: each call fetches the
// active style. Without one, getters give their defaults (-1, 0 or false),
// setters do nothing and status functions give 0x8000.
//
// Distances: the text height and width and the stack offset are held in the
// active model's units of resolution (UORs); the functions work in master
// units (UORs / tlDgnFile_getUors) unless the caller says the value is in
// UORs. The stack offset's setter writes its value as it is given.
//
// Names copied into callers' buffers take at most 511 characters and a
// terminator: callers pass at least 512.
#pragma once
#include "DimensionStyle.h"
#include "tlTypes.h"

// ---- a value with its override flag ------------------------------------------------------
// Getters write the value when the pointer is given and return the override
// flag; setters write both.
bool tlDim_getActiveDimColour(UInt32* colour);
void tlDim_setActiveDimColour(UInt32 colour, bool override);
bool tlDim_getActiveDimLevel(UInt32* levelId);
void tlDim_setActiveDimLevel(UInt32 levelId, bool override);
bool tlDim_getActiveDimLineStyle(int* style);
void tlDim_setActiveDimLineStyle(int style, bool override);
bool tlDim_getActiveDimWeight(UInt32* weight);
void tlDim_setActiveDimWeight(UInt32 weight, bool override);
bool tlDim_getActiveExtColour(UInt32* colour);
void tlDim_setActiveExtColour(UInt32 colour, bool override);
bool tlDim_getActiveExtStyle(int* style);
void tlDim_setActiveExtStyle(int style, bool override);
bool tlDim_getActiveExtWeight(UInt32* weight);
void tlDim_setActiveExtWeight(UInt32 weight, bool override);
bool tlDim_getActiveTermColour(UInt32* colour);
void tlDim_setActiveTermColour(UInt32 colour, bool override);
bool tlDim_getActiveTermStyle(int* style);
void tlDim_setActiveTermStyle(int style, bool override);
bool tlDim_getActiveTermWeight(UInt32* weight);
void tlDim_setActiveTermWeight(UInt32 weight, bool override);
bool tlDim_getActiveTextColour(UInt32* colour);
void tlDim_setActiveTextColour(UInt32 colour, bool override);
bool tlDim_getActiveTextFont(UInt32* font);
void tlDim_setActiveTextFont(UInt32 font, bool override);
bool tlDim_getActiveTextWeight(UInt32* weight);
void tlDim_setActiveTextWeight(UInt32 weight, bool override);

// ---- text height and width ----------------------------------------------------------------
// Only with a place for the value: the size (master units, or UORs with
// inUors) and the override flag; false otherwise.
bool tlDim_getActiveTextHeight(double* value, bool inUors);
bool tlDim_getActiveTextWidth(double* value, bool inUors);
// The size (master units, or UORs with inUors) and the override flag.
void tlDim_setActiveTextHeight(double value, bool override, bool inUors);
void tlDim_setActiveTextWidth(double value, bool override, bool inUors);

// ---- plain values (default without an active style) ------------------------------------
double tlDim_getActiveExtExtent();  // -1
void tlDim_setActiveExtExtent(double value);
double tlDim_getActiveExtOffset();  // -1
void tlDim_setActiveExtOffset(double value);
double tlDim_getActiveTermHeight();  // -1
void tlDim_setActiveTermHeight(double value);
double tlDim_getActiveTermMinLeader();  // -1
void tlDim_setActiveTermMinLeader(double value);
double tlDim_getActiveTermWidth();  // -1
void tlDim_setActiveTermWidth(double value);
double tlDim_getActiveTextHorizontalMargin();  // -1
void tlDim_setActiveTextHorizontalMargin(double value);
double tlDim_getActiveTextVerticalMargin();  // -1
void tlDim_setActiveTextVerticalMargin(double value);
int tlDim_getActiveTermHead();  // -1
void tlDim_setActiveTermHead(int value);
int tlDim_getActiveTextJust();  // -1
void tlDim_setActiveTextJust(int value);
int tlDim_getActiveTextLocation();  // 0
void tlDim_setActiveTextLocation(int value);
DimStyleProp_MLNote_FrameType tlDim_getActiveNotesTextFrame();  // 0
void tlDim_setActiveNotesTextFrame(DimStyleProp_MLNote_FrameType value);
DimStyleProp_FitOptions tlDim_getActiveTermFitOptions();  // 0
void tlDim_setActiveTermTerm(DimStyleProp_FitOptions value);
bool tlDim_getActiveExtLines();  // false
// Always 0.
int tlDim_setActiveExtLines(bool value);
// In master units (-1 / tlDgnFile_getUors without an active style).
double tlDim_getActiveStackOffset();
// Written as given, without conversion.
void tlDim_setActiveStackOffset(double value);

// ---- paired values and codes ------------------------------------------------------------------
// Fills whichever pointer is given. 0, or 0x8000 without an active style.
int tlDim_getActiveAnnotationScale(double* scale, bool* useStyleScale);
int tlDim_setActiveAnnotationScale(double scale, bool useStyleScale);
// 2 capsule, 1 box, 0 neither (and without an active style).
int tlDim_getActiveTextFrame();
// 1 box, 0 none, any other value capsule.
void tlDim_setActiveTextFrame(int frame);
// 2 horizontal text, 0 not, 1 without an active style.
int tlDim_getActiveTextOrient();
// 0 and 1 clear horizontal text (1 also sets the text location to 1); any
// other value sets it.
void tlDim_setActiveTextOrient(int orient);
// The pointer is required. 0, or 0x8000 without an active style.
int tlDim_getActiveTerminatorSymbolUniformScale(bool* uniform);
int tlDim_setActiveTerminatorSymbolUniformScale(bool uniform);

// ---- terminator symbols --------------------------------------------------------------------------
// The terminator's type is always read or written; type 1 (a symbol) also
// the character (read as one character and a terminator) and the font, type
// 2 (a cell) the cell name; each only when its pointer is given. 0, or
// 0x8000 without an active style.
int tlDim_getActiveTerminatorSymbolArrow(int* type, TChar* character, UInt32* font, TChar* cellName);
int tlDim_setActiveTerminatorSymbolArrow(int type, const TChar* character, const UInt32* font, const TChar* cellName);
int tlDim_getActiveTerminatorSymbolStroke(int* type, TChar* character, UInt32* font, TChar* cellName);
int tlDim_setActiveTerminatorSymbolStroke(int type, const TChar* character, const UInt32* font, const TChar* cellName);
int tlDim_getActiveTerminatorSymbolOrigin(int* type, TChar* character, UInt32* font, TChar* cellName);
int tlDim_setActiveTerminatorSymbolOrigin(int type, const TChar* character, const UInt32* font, const TChar* cellName);
int tlDim_getActiveTerminatorSymbolDot(int* type, TChar* character, UInt32* font, TChar* cellName);
int tlDim_setActiveTerminatorSymbolDot(int type, const TChar* character, const UInt32* font, const TChar* cellName);
int tlDim_getActiveTerminatorSymbolNote(int* type, TChar* character, UInt32* font, TChar* cellName);
int tlDim_setActiveTerminatorSymbolNote(int type, const TChar* character, const UInt32* font, const TChar* cellName);

// ---- text style ----------------------------------------------------------------------------------------
// Sends the synchronised key-in DIMSTYLESET TEXT TEXTSTYLE "<name>" (at most
// 511 characters of the name), or with "Style (none)" for a null name; the
// host applies it when it processes its queue. 0 once sent. A name holding a
// double quote, ";", CR or LF would end the quoted argument or start another
// key-in: nothing is sent, the refusal goes to the host's message centre
// (debug priority) and the result is 0x8000.
int tlDim_setActiveTextStyle(const TChar* name);
// The name of the active model's text style whose id the active style holds
// (828). The buffer is required. 0 when the name was filled, else 0x8000.
int tlDim_getActiveTextStyle(TChar* name);

// ---- the active style by name ---------------------------------------------------------------------------
// Makes the named style (the model's table, then the DGN libraries) the
// active style. The host's status; 0x8000 for a null name or none found.
int tlDim_setDimStyleByName(const TChar* name);
