// The driver of the run-time services (ticks, timers, the abort check)
// (mdlSystemRun.h): the dgnhost_* functions with which tests, the dgnhost
// program, the benchmarks and the fuzz harnesses set up, act as the user on and
// read back this part of the host. The plug-in uses mdlSystemRun.h only and
// cannot see this header (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlSystemRun.h"

// Moves the host's clock (mdlSystem_getTicks) on by the ticks, now and, with
// perPump, at every mdlSystem_pumpMessages afterwards (0 stops that); for
// tests of code that measures the time it takes. dgnhost_resetTimers puts
// the clock back.
void dgnhost_advanceTicks(UInt32 ticks, UInt32 perPump);
// Lets ticks pass on the timers' clock: every timer fires each time its
// period ends within them, in the order they fall due.
void dgnhost_advanceTimers(UInt32 ticks);
// The number of timers running.
int dgnhost_timerCount();
// Stops every timer.
void dgnhost_resetTimers();
// The user asks to abort (reported while the check is enabled).
void dgnhost_requestAbort();
bool dgnhost_isAbortCheckEnabled();
// Number of mdlSystem_pumpMessages calls since the session started.
int dgnhost_pumpMessagesCount();
// Check off, no request pending.
void dgnhost_resetAbort();
