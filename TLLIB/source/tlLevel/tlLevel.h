// tlLevel: levels by name, level code and level id; look-ups that may also
// search the level libraries (libs) and the models attached to a model
// (refs: every reference below it, nested ones included); level display in
// views; level masks sized to a model; the line-style text of a level.
//
// The level named "Default" has the id 64 and the code 0. A code mask has bit
// n for level code n, an id mask bit n for level id n + 1. Name buffers hold
// TLLEVEL_NAME_SIZE units. Results: 0 success, 0x8000 failure.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;
struct BitMask;

constexpr UInt32 TLLEVEL_DEFAULT_ID = 64;
constexpr UInt32 TLLEVEL_DEFAULT_CODE = 0;
constexpr int TLLEVEL_NAME_SIZE = 512;

// ---- look-ups ----------------------------------------------------------------------
// A failed name or description look-up leaves the number ("%d") in the
// buffer.
int tlLevel_getIdFromName(UInt32* id, const TChar* name, DgnModelRef* model, bool libs, bool refs);
// The most used look-up: the id and the model that holds the level (owner,
// may be null). Needs a non-empty name, id and model.
int tlLevel_getIdFromNameExt(UInt32* id, const TChar* name, DgnModelRef* model, DgnModelRef** owner, bool libs,
                             bool refs);
int tlLevel_getLevelCodeFromName(UInt32* code, const TChar* name, DgnModelRef* model, bool libs, bool refs);
int tlLevel_getIdFromCode(UInt32* id, DgnModelRef* model, UInt32 code, bool libs, bool refs);
int tlLevel_getCodeFromIdExt(UInt32* code, DgnModelRef* model, UInt32 id, bool libs, bool refs);
int tlLevel_getCodeFromId(UInt32* code, DgnModelRef* model, UInt32 id);
int tlLevel_getNameFromId(TChar* name, UInt32 id, DgnModelRef* model, bool libs, bool refs);
int tlLevel_getNameFromLevelCode(TChar* name, UInt32 code, DgnModelRef* model, bool libs, bool refs);
int tlLevel_getDescriptionFromId(TChar* text, UInt32 id, DgnModelRef* model, bool libs, bool refs);
// The model that holds the level id (to *owner); 0x8000 when none does.
int tlLevel_getModelRefFromLevelId(UInt32 id, DgnModelRef* model, DgnModelRef** owner, bool refs, bool libs);
// Narrow twins (the caller's buffer holds 512 bytes); a name whose narrow
// form does not fit is cut at a whole character and gives 0x8000.
int tlLevel_getNameFromIdA(char* name, UInt32 id, DgnModelRef* model, bool libs, bool refs);
int tlLevel_getNameFromLevelCodeA(char* name, UInt32 code, DgnModelRef* model, bool libs, bool refs);

// ---- tests -------------------------------------------------------------------------
bool tlLevel_isDefaultName(const TChar* name);
void tlLevel_setDefaultName(TChar* name);
// "Default" exists (owner: the active model); otherwise the model's own
// levels and the libraries (owner: the model). owner may be null.
bool tlLevel_nameExists(const TChar* name, DgnModelRef* model, DgnModelRef** owner);
bool tlLevel_isValidLevelName(const TChar* name, DgnModelRef* model);
bool tlLevel_isValidLevelCode(UInt32 code, DgnModelRef* model, bool libs, bool refs);
bool tlLevel_isLevelDisplayed(DgnModelRef* model, int view, UInt32 id);
bool tlLevel_isNamedLevelDisplayed(DgnModelRef* model, int view, const TChar* name);
int tlLevel_setLevelDisplayed(DgnModelRef* model, int view, UInt32 id, bool on);

// ---- masks -------------------------------------------------------------------------
// Operations of tlLevel_setLevelMask.
constexpr int TLLEVEL_MASK_SETALL = 1;
constexpr int TLLEVEL_MASK_CLEARALL = 2;
constexpr int TLLEVEL_MASK_SET = 3;
constexpr int TLLEVEL_MASK_CLEAR = 4;
constexpr int TLLEVEL_MASK_INVERT = 5;
constexpr int TLLEVEL_MASK_TEST = 6;
constexpr int TLLEVEL_MASK_INVERTALL = 7;
constexpr int TLLEVEL_MASK_ANY = 8;
// The one primitive on masks: 1 set all (host status), 2 clear all, 3 set
// bit, 4 clear bit, 5 invert bit, 6 test bit (0 set, 0x8000 clear), 7 invert
// all, 8 any bit set (0 any, 0x8000 none). 3 to 6 grow the mask to value bits
// first. Null mask: 0x8000; other operations: nothing, 0.
int tlLevel_setLevelMask(UInt32 value, BitMask* mask, int operation);
// New masks holding the model's highest level code (id) plus one bits, all
// set to initial (refs: also the attached models' highest). Null on failure.
BitMask* tlLevel_createLevelCodeMask(DgnModelRef* model, bool initial, bool ignored, bool refs);
BitMask* tlLevel_createLevelIDMask(DgnModelRef* model, bool initial, bool ignored, bool refs);
// Frees the mask and nulls the pointer; 0x8000 for a null pointer.
int tlLevel_destroyLevelMask(BitMask** mask);

// ---- line style of a level --------------------------------------------------------
// The level's element style as text: a style above 7 as its name and two
// blanks, 0 to 7 as "(n) ", then the suffix; narrow, in size bytes (a text
// that does not fit is cut at a whole character and gives 0x8000).
int tlLevel_getStyleByLevelName(char* out, const TChar* suffix, const TChar* levelName, int size, DgnModelRef* model);

// ---- hierarchical names ---------------------------------------------------------
// The nearest existing level of a hierarchical name: the name cut at its last
// separator until a level of the name is found (libraries and attached
// models); the name found to out (may be null; TLLEVEL_NAME_SIZE units).
// 0x8000 when no separator is left.
int tlLevel_getNearestExistingParent(TChar* out, const TChar* name, TChar separator, DgnModelRef* model);

// Creates a level of that name in the model and rewrites its level table;
// the new id goes to *id (may be null). 0, or the host's error code.
int tlLevel_createLevel(UInt32* id, const TChar* name, DgnModelRef* model);
