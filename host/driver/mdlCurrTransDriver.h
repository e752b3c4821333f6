// The driver of the current transformation (mdlCurrTrans.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses mdlCurrTrans.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlCurrTrans.h"

// The number of transforms pushed and not popped.
int dgnhost_currTransDepth();
