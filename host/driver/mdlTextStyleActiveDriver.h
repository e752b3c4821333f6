// The driver of the active text style (mdlTextStyleActive.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses mdlTextStyleActive.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlTextStyleActive.h"

void dgnhost_resetActiveTextStyle();
