#include "mdlParams.h"
#include "mdlParamsDriver.h"

#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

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
    int old = mdlParams_getLock(lock);
    locks()[lock] = value ? 1 : 0;
    if (old != locks()[lock])
        dgnhost_fireLockChanged(lock == LOCK_AnnotationScale ? LOCKCHANGE_AnnotationScale : lock);
    return SUCCESS;
}

void dgnhost_resetLocks() { locks().clear(); }
