// The driver of the locks (mdlParams.h): the dgnhost_* functions with which
// tests, the dgnhost program, the benchmarks and the fuzz harnesses set up, act
// as the user on and read back this part of the host. The plug-in uses
// mdlParams.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlParams.h"

// Every lock off.
void dgnhost_resetLocks();
