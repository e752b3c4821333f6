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

// ---- driver ---------------------------------------------------------------------
// The user asks to abort (reported while the check is enabled).
void dgnhost_requestAbort();
bool dgnhost_isAbortCheckEnabled();
// Number of mdlSystem_pumpMessages calls since the session started.
int dgnhost_pumpMessagesCount();
// Check off, no request pending.
void dgnhost_resetAbort();
