// tlTextStyle: text styles of the active design file.
#pragma once
#include "tlTypes.h"

struct DgnTextStyle;
struct MSElementDescr;

// Adds the style to the active model's file under the name when the two
// names are equal; the new style's id, 0 otherwise (also when the host
// refuses it). The number and the descriptor are not used.
UInt32 tlTextStyle_addtoMaster(int ignored, DgnTextStyle* style, const TChar* name, MSElementDescr* descriptor,
                               const TChar* name2);

// ---- text styles by name ------------------------------------------------------
struct DgnModelRef;

// The id of the model's text style of that name (at most 511 characters
// count); 0 when there is none, for a null name or model. With
// fromLibraries a style the file does not hold is also looked for in the
// text-style libraries (the id is then the library's).
UInt32 tlTextStyle_getIdByName(const TChar* name, DgnModelRef* model, bool fromLibraries);

// ---- the active text style ------------------------------------------------------
struct TextStyleOverrideFlags;

// Makes the model's style of that name (with fromLibraries also one of the
// text-style libraries) the active text style (with the override flags when
// given); the style is added to the file first. The host's status; 0x8000
// when neither has a style of that name.
int tlTextStyle_setActiveByName(const TChar* name, const TextStyleOverrideFlags* flags, DgnModelRef* model,
                                bool fromLibraries);
// No active text style. Always 0.
int tlTextStyle_setActiveNone();
