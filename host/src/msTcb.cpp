/*
 * Holds the one control block that the global tcb points at; a reset overwrites it in place, so
 * pointers copied from tcb stay usable.
 */
#include "msTcb.h"
#include "msTcbDriver.h"

namespace {

Tcb makeStartState()
{
    Tcb state{};
    state.controlFlags = 0;
    state.ndices = 3;
    const double low = -2147483648.0, high = 2147483647.0;
    state.designPlaneLow = DPoint3d{low, low, low};
    state.designPlaneHigh = DPoint3d{high, high, high};
    state.currentView = 0;
    state.patternScale = 1.0;
    return state;
}

Tcb g_tcb = makeStartState();

}  // namespace

Tcb* tcb = &g_tcb;

void dgnhost_resetTcb() { g_tcb = makeStartState(); }
