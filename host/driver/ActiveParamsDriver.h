// The driver of the active parameters (ActiveParams.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses ActiveParams.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "ActiveParams.h"

// Every parameter of every kind but the texts back to 0.
void dgnhost_resetActiveParams();
