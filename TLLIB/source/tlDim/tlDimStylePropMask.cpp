#include "tlDimStylePropMask.h"

int tlDimStylePropMask_getPropertyBit(const DimStylePropMask* mask, DimStyleProp prop, bool* bit)
{
    if (mask && bit)
        *bit = mask->GetPropertyBit(prop);
    return TLLIB_ERROR;
}
