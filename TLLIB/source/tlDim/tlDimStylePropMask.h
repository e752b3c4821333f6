// tlDimStylePropMask: bits of a dimension-style property mask.
#pragma once
#include "DimStylePropMask.h"
#include "tlTypes.h"

// Stores the mask's bit for the property into *bit when both the mask and
// the pointer are given; otherwise leaves it untouched. The result is
// 0x8000 in every case and carries no information: read the bool.
int tlDimStylePropMask_getPropertyBit(const DimStylePropMask* mask, DimStyleProp prop, bool* bit);
// Sets or clears the mask's bit for the property; 0, 0x8000 for a null mask.
int tlDimStylePropMask_setPropertyBit(DimStylePropMask* mask, DimStyleProp prop, bool value);
