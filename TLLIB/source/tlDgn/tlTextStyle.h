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
