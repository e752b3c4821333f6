// The driver of the notification functions (SystemCallback.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses SystemCallback.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "SystemCallback.h"

// Removes every function set (the start-up state).
void dgnhost_resetSystemCallbacks();
