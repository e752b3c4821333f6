#include "tlParams.h"

#include "mdlParamsActive.h"
#include "tlString.h"

int tlParams_getActiveTChar(TChar* buffer, int size, int param)
{
    if (!buffer)
        return TLLIB_ERROR;
    WChar text[ACTIVEPARAM_STRING_SIZE];
    int status = mdlParams_getActiveString(text, ACTIVEPARAM_STRING_SIZE, param);
    if (status == SUCCESS)
        tlString_copyN(buffer, text, size);
    return status;
}
