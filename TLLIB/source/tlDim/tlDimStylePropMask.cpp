/*
 * Reads and writes single property bits of a dimension-style mask, refusing a null mask before the
 * host's object is touched.
 */
#include "tlDimStylePropMask.h"

int tlDimStylePropMask_getPropertyBit(const DimStylePropMask* mask, DimStyleProp prop, bool* bit)
{
    if (mask && bit)
        *bit = mask->GetPropertyBit(prop);
    return TLLIB_ERROR;
}

int tlDimStylePropMask_setPropertyBit(DimStylePropMask* mask, DimStyleProp prop, bool value)
{
    if (!mask)
        return TLLIB_ERROR;
    mask->SetPropertyBit(prop, value);
    return TLLIB_SUCCESS;
}
