// Host capabilities switched off by the driver.
#include "mdlCapability.h"
#include "mdlCapabilityDriver.h"

#include <set>

namespace {

std::set<int>& disabled()
{
    static std::set<int> capabilities;
    return capabilities;
}

}  // namespace

// Just the capabilities switched off are recorded, so a number nobody has set counts as enabled,
// and resetting means emptying the set.
bool mdlCapability_isEnabled(int capability) { return disabled().count(capability) == 0; }

void dgnhost_setCapability(int capability, bool enabled)
{
    if (enabled)
        disabled().erase(capability);
    else
        disabled().insert(capability);
}

void dgnhost_resetCapabilities() { disabled().clear(); }
