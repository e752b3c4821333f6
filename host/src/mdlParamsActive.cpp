#include "mdlParamsActive.h"
#include "mdlParamsActiveDriver.h"

#include <map>

#include "hostStrings.h"

namespace {

std::map<int, WString>& strings()
{
    static std::map<int, WString> values;
    return values;
}

}  // namespace

StatusInt mdlParams_getActiveString(WChar* buffer, int size, int param)
{
    if (!buffer || size < 1 || param < 0)
        return ERROR;
    auto it = strings().find(param);
    size_t n = 0;
    if (it != strings().end())
        for (; n < it->second.size() && n + 1 < static_cast<size_t>(size); ++n)
            buffer[n] = it->second[n];
    buffer[n] = 0;
    return SUCCESS;
}

StatusInt mdlParams_setActiveString(const WChar* text, int param)
{
    if (param < 0)
        return ERROR;
    WString value(text ? text : u"");
    if (value.size() > ACTIVEPARAM_STRING_SIZE - 1)
        value.resize(ACTIVEPARAM_STRING_SIZE - 1);
    strings()[param] = value;
    return SUCCESS;
}

void dgnhost_resetActiveStrings() { strings().clear(); }
