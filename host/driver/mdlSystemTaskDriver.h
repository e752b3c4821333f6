// The driver of the loaded tasks and the process end (mdlSystemTask.h): the
// dgnhost_* functions with which tests, the dgnhost program, the benchmarks and
// the fuzz harnesses set up, act as the user on and read back this part of the
// host. The plug-in uses mdlSystemTask.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlSystemTask.h"

typedef void (*DgnhostTaskUnloader)(const WChar* taskId, void* userData);
// Adds a loaded task (no effect when it is loaded already).
void dgnhost_loadTask(const WChar* taskId);
// The function that releases an unloaded task's code.
void dgnhost_setTaskUnloader(DgnhostTaskUnloader unloader, void* userData);
// The unload command: SUCCESS, or ERROR when no such task is loaded.
StatusInt dgnhost_unloadTask(const WChar* taskId, int reason);
// Finishes an unload the running task scheduled; true when there was one.
bool dgnhost_finishScheduledUnload();
// How often mdlSystem_scheduleUnload was called; whether one is pending.
int dgnhost_scheduleUnloadCount();
bool dgnhost_isUnloadScheduled();
// Tasks unloaded, in order.
int dgnhost_unloadedTaskCount();
const WChar* dgnhost_getUnloadedTask(int index);
// Process end: intercepted requests are recorded.
void dgnhost_setProcessEndIntercepted(bool intercepted);
bool dgnhost_processEndRequested(int* exitStatus);
// Forgets tasks, unloads, scheduled unloads and process-end requests (the
// unloader and the interception stay).
void dgnhost_resetTasks();
