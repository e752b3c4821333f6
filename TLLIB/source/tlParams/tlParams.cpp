// tlParams: the host's active parameters.
#include "tlParams.h"

int tlParams_getActiveUInteger(UInt32* value, int param)
{
    if (!value)
        return TLLIB_ERROR;
    *value = 0;
    return TLLIB_SUCCESS;
}
