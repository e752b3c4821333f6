#include "mdlParams.h"

#include <map>

namespace {
std::map<int, int>& locks()
{
    static std::map<int, int> state;
    return state;
}
}  // namespace

int mdlParams_getLock(int lock)
{
    auto it = locks().find(lock);
    return it == locks().end() ? 0 : it->second;
}

StatusInt mdlParams_setLock(int lock, int value)
{
    if (lock < 0)
        return ERROR;
    locks()[lock] = value ? 1 : 0;
    return SUCCESS;
}

void dgnhost_resetLocks() { locks().clear(); }
