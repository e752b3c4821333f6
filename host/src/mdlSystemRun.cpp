/*
 * Gives the plug-in a tick clock, a message pump, an abort check and timers, together with driver
 * calls that move them by hand. There are two clocks: mdlSystem_getTicks follows real time plus an
 * offset, while the timers run on a count that moves in dgnhost_advanceTimers. Pausing or pumping
 * messages therefore fires no timer.
 */
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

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

struct Timer
{
    int handle;
    UInt32 period;
    UInt64 due;  // on the timers' clock
    MdlTimerFunc function;
    void* argument;
    bool repeat;
};

struct TimerState
{
    std::vector<Timer> timers;
    UInt64 now = 0;  // ticks let pass by the driver
    int nextHandle = 1;
    UInt32 clockOffset = 0;   // ticks the driver moved the host's clock on
    UInt32 ticksPerPump = 0;  // and at every message pump
};

TimerState& timers()
{
    static TimerState s;
    return s;
}

}  // namespace

UInt32 mdlSystem_getTicks()
{
    auto elapsed = std::chrono::steady_clock::now() - kStart;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Multiplying before dividing keeps the fraction: at 60 ticks a second, 50 ms would give 3.
    // The sum is 32 bits wide and wraps, so two readings are best compared by their unsigned
    // difference.
    return static_cast<UInt32>(static_cast<unsigned long long>(ms) * MDLSYSTEM_TICKS_PER_SECOND / 1000) +
           timers().clockOffset;
}

void dgnhost_advanceTicks(UInt32 ticks, UInt32 perPump)
{
    timers().clockOffset += ticks;
    timers().ticksPerPump = perPump;
}

void mdlSystem_pauseTicks(UInt32 ticks)
{
    std::this_thread::sleep_for(
        std::chrono::milliseconds(static_cast<long long>(ticks) * 1000 / MDLSYSTEM_TICKS_PER_SECOND));
}

void mdlSystem_pumpMessages()
{
    ++state().pumps;
    timers().clockOffset += timers().ticksPerPump;
    msProcess_reap();
}

void mdlSystem_extendedAbortEnable(bool enable) { state().abortEnabled = enable; }

bool mdlSystem_extendedAbortRequested()
{
    // Both flags must be set, and a yes clears both, so a request is reported once and the check
    // must then be enabled again. A request made while the check is off stays pending.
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

StatusInt mdlSystem_setTimerFunction(int* handle, UInt32 ticks, MdlTimerFunc function, void* argument, bool repeat)
{
    if (!function || ticks < 1)
        return ERROR;
    TimerState& t = timers();
    int h = t.nextHandle++;
    // The due time counts from the timers' clock. A timer of 5 ticks started by a function that
    // fires at 10 is due at 15, and still fires in the same advance if that runs to 20.
    t.timers.push_back({h, ticks, t.now + ticks, function, argument, repeat});
    if (handle)
        *handle = h;
    return SUCCESS;
}

StatusInt mdlSystem_cancelTimer(int handle)
{
    auto& list = timers().timers;
    auto it = std::find_if(list.begin(), list.end(), [handle](const Timer& timer) { return timer.handle == handle; });
    if (it == list.end())
        return ERROR;
    list.erase(it);
    return SUCCESS;
}

void dgnhost_advanceTimers(UInt32 ticks)
{
    TimerState& t = timers();
    UInt64 end = t.now + ticks;
    for (;;) {
        // The timer that falls due first (the earlier started on a tie).
        auto next = std::min_element(t.timers.begin(), t.timers.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == t.timers.end() || next->due > end)
            break;
        t.now = next->due;
        // Copied, then rescheduled or removed before the call, because the function may start or
        // cancel timers and so invalidate next. A repeating timer of 10 advanced from 0 by 25
        // fires at 10 and 20 and is next due at 30.
        Timer fired = *next;
        if (fired.repeat)
            next->due += fired.period;
        else
            t.timers.erase(next);
        fired.function(fired.argument, fired.handle);
    }
    t.now = end;
}

int dgnhost_timerCount() { return static_cast<int>(timers().timers.size()); }

// now and nextHandle go on, so a handle from before the reset does not match a timer started after
// it.
void dgnhost_resetTimers()
{
    timers().timers.clear();
    timers().clockOffset = 0;
    timers().ticksPerPump = 0;
}
