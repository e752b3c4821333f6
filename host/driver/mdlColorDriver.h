// The driver of the colour tables (mdlColor.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlColor.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlColor.h"

// The host's background colour without a window (the session's setting).
void dgnhost_setBackgroundColor(const RgbColorDef& rgb);
