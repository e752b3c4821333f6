// comSymbName: names of symbology codes.
#pragma once
#include "tlTypes.h"

// Line-spacing types: 0 "exact", 1 "automatic", 2 "fromlinetop", 3 "atleast".
// A type outside the list writes "exact" and returns 0x8000; 0 otherwise
// (0x8000 for a null out).
int comSymbName_getLineSpaceNameFromType(TChar* out, int type);
// The type of a name (any case); 0 (exact) for an unknown or null name.
int comSymbName_getLineSpaceTypeFromName(const TChar* name);
