// msapiText: font and active text-setting calls in the host's application
// programming form.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

// The name of a present font (TLTEXT_FONTNAME_SIZE units); 0x8000 when none.
int msapiText_getFontNameFromNumAndModel(TChar* name, int number, DgnModelRef* model);
// The number of the font of that name in the model's table (any type); 0
// when found.
int msapiText_getFontNumFromNameAndModel(UInt32* number, const TChar* name, DgnModelRef* model);
// The number that the font of that number in from has in to (added to to's
// table when missing); the host's status.
int msapiText_getFontNumFromOtherModel(int* out, int number, DgnModelRef* from, DgnModelRef* to);
UInt32 msapiText_getActiveLineSpacingType();
int msapiText_setActiveLineSpacingType(UInt32 type);
