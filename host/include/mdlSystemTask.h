// Loaded applications (tasks), unloading them and ending the host process.
//
// A task is a loaded application known by its task id (its name, such as
// "TRELVAMOND"); the running one is mdlSystem_getCurrTaskID's. The driver
// loads tasks (dgnhost loads the plug-in's; tests may load a fake
// predecessor by name). The host unloads a task with its command
// HOSTCMD_UnloadApplication (argument: the task id; dgnhost_unloadTask):
// it fires the task's unload hook, drops the task's hooks, its queued
// commands, command table and command numbers, its published dialog hooks
// and symbol sets, and calls the driver's unloader (dgnhost: dlclose). A task that runs its own unload sequence
// asks for the unload with mdlSystem_scheduleUnload; the host finishes it
// when the current command ends (dgnhost_finishScheduledUnload), without
// firing the unload hook again. The headless host has no timers, so there
// are none to drop.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

// The host's command that unloads the application named by its argument.
constexpr UInt32 HOSTCMD_UnloadApplication = 0x79020000;

// Unload reasons handed to the unload hook.
constexpr int UNLOAD_REASON_Command = 1;    // the unload command
constexpr int UNLOAD_REASON_Shutdown = -2;  // the host session ends

// Whether a task of that id is loaded (ids compare without regard to case).
bool mdlSystem_isTaskLoaded(const WChar* taskId);
// The running application asks to be unloaded once the current command
// ends.
void mdlSystem_scheduleUnload();
// Ends the host process with the exit status. A driver may intercept it
// (dgnhost_setProcessEndIntercepted): the request is then recorded and the
// call returns.
void mdlSystem_exit(int exitStatus);
