// The driver of the active string parameters (mdlParamsActive.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses mdlParamsActive.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlParamsActive.h"

// Every active string parameter back to "".
void dgnhost_resetActiveStrings();
