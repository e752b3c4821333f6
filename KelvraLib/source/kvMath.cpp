#include "kvMath.h"

#include <cstdio>

int kvMath_convert64BitToStringA(char* out, Int64 value)
{
    if (!out)
        return ERROR;
    std::snprintf(out, 21, "%lld", static_cast<long long>(value));
    return SUCCESS;
}
