/*
 * Holds one process-wide callback for symbology changes. NotifySymbologyChanged runs the stored
 * function, or does nothing when none is set, and the reset returns to that empty state.
 */
#include "SystemCallback.h"
#include "SystemCallbackDriver.h"

namespace {
struct State
{
    SystemCallback::SymbologyChangedFunction symbologyChanged = nullptr;
};

State& state()
{
    static State s;
    return s;
}
}  // namespace

void SystemCallback::SetSymbologyChangedFunction(SymbologyChangedFunction function)
{
    state().symbologyChanged = function;
}

SystemCallback::SymbologyChangedFunction SystemCallback::GetSymbologyChangedFunction()
{
    return state().symbologyChanged;
}

void SystemCallback::NotifySymbologyChanged()
{
    if (state().symbologyChanged)
        state().symbologyChanged();
}

void dgnhost_resetSystemCallbacks() { state() = State{}; }
