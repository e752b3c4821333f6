// featureTypeMask: the element-type mask of a feature's settings.
#include "featureTypeMask.h"

#include "featureTypes.h"

bool featureTypeMask_isEmpty(const int32_t* elmTypeMask)
{
    if (!elmTypeMask)
        return true;
    for (int i = 0; i < FEATURE_ELMTYPE_COUNT; ++i)
        if (elmTypeMask[i])
            return false;
    return true;
}
