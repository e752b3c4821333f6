#include "mdlSystemRun.h"

#include <chrono>
#include <thread>

#include "msProcess.h"

namespace {

// Ticks count from the start of the program.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

// The user's abort request, the check the plug-in enabled, and the message
// pumps so far.
struct RunState
{
    bool abortEnabled = false;
    bool abortPending = false;
    int pumps = 0;
};

RunState& state()
{
    static RunState s;
    return s;
}

}  // namespace

UInt32 mdlSystem_getTicks()
{
    auto elapsed = std::chrono::steady_clock::now() - kStart;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<UInt32>(static_cast<unsigned long long>(ms) * MDLSYSTEM_TICKS_PER_SECOND / 1000);
}

void mdlSystem_pauseTicks(UInt32 ticks)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(ticks) * 1000 /
                                                          MDLSYSTEM_TICKS_PER_SECOND));
}

void mdlSystem_pumpMessages()
{
    ++state().pumps;
    msProcess_reap();
}

void mdlSystem_extendedAbortEnable(bool enable)
{
    state().abortEnabled = enable;
}

bool mdlSystem_extendedAbortRequested()
{
    RunState& s = state();
    if (!s.abortEnabled || !s.abortPending)
        return false;
    s.abortPending = false;
    s.abortEnabled = false;
    return true;
}

void dgnhost_requestAbort() { state().abortPending = true; }
bool dgnhost_isAbortCheckEnabled() { return state().abortEnabled; }
int dgnhost_pumpMessagesCount() { return state().pumps; }

void dgnhost_resetAbort()
{
    RunState& s = state();
    s.abortEnabled = false;
    s.abortPending = false;
}
