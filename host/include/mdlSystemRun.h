// The host's run-time services: ticks, pausing, the window-message pump and
// the user's abort request.
#pragma once
#include "msTypes.h"

// Ticks: the host's clock, 60 ticks a second, counted from the start of the
// session (a steady clock; wraps after about 2.2 years).
constexpr UInt32 MDLSYSTEM_TICKS_PER_SECOND = 60;
UInt32 mdlSystem_getTicks();
// Waits the given number of ticks.
void mdlSystem_pauseTicks(UInt32 ticks);

// Lets the host process its pending window messages. The headless host has
// no windows: it collects the programs it started that have ended and counts
// the call.
void mdlSystem_pumpMessages();

// The extended abort check: while enabled, a user's abort request (Escape,
// or dgnhost_requestAbort) is reported once by
// mdlSystem_extendedAbortRequested, which then turns the check off until it
// is enabled again.
void mdlSystem_extendedAbortEnable(bool enable);
bool mdlSystem_extendedAbortRequested();

// ---- timers ----------------------------------------------------------------------
// A timer calls its function with its argument and handle every `ticks`
// ticks (once, unless repeating) on the host's thread. The stand-in runs no
// clock of its own: due timers fire when the driver lets ticks pass
// (dgnhost_advanceTimers), as the host's idle loop would.
typedef void (*MdlTimerFunc)(void* argument, int handle);
// Starts a timer; *handle (may be null) gets its handle, above 0. ERROR for
// a null function or ticks below 1.
StatusInt mdlSystem_setTimerFunction(int* handle, UInt32 ticks, MdlTimerFunc function, void* argument, bool repeat);
// Stops the timer; ERROR when no such timer runs. A timer may cancel itself
// from its own function.
StatusInt mdlSystem_cancelTimer(int handle);
