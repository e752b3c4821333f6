// comSymbName: names of symbology codes.
#pragma once
#include "tlTypes.h"

// Line-spacing types: 0 "Exact", 1 "Automatic", 2 "From Line Top", 3 "At
// Least". A type outside the list leaves out unchanged and gives 0x8000 (as
// does a null out).
int comSymbName_getLineSpaceNameFromType(TChar* out, int type);
// The type of a name (any case); 0 (exact) for an unknown or null name.
int comSymbName_getLineSpaceTypeFromName(const TChar* name);
