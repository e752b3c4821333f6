// commandFunc: the per-model batch worker.
#include "commandFunc.h"

int commandFunc_callProcessFunctionV(BatchModelFunc function, DgnModelRef* model, ...)
{
    if (!function)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, model);
    int result = function(model, args);
    va_end(args);
    return result;
}
