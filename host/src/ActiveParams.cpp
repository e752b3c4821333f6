// Active numeric parameters.
#include "ActiveParams.h"

#include <map>

namespace {

std::map<int, double>& values()
{
    static std::map<int, double> params;
    return params;
}

}  // namespace

StatusInt ActiveParams::GetValue(double& value, int param)
{
    if (param < 0)
        return ERROR;
    auto it = values().find(param);
    value = it == values().end() ? 0.0 : it->second;
    return SUCCESS;
}

StatusInt ActiveParams::SetValue(double value, int param)
{
    if (param < 0)
        return ERROR;
    values()[param] = value;
    return SUCCESS;
}

void dgnhost_resetActiveParams() { values().clear(); }
