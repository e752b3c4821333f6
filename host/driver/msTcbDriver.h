// The driver of the state record (msTcb.h): the dgnhost_* functions with which
// tests, the dgnhost program, the benchmarks and the fuzz harnesses set up, act
// as the user on and read back this part of the host. The plug-in uses msTcb.h
// only and cannot see this header (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "msTcb.h"

// Back to the start-up state: no control, fence or state bits, view 0 current, a
// 3-D design, the design plane from -2^31 to 2^31 - 1 on each axis, pattern
// scale 1, every hatch and pattern angle and distance 0 and the option,
// text, pattern and placement words 0.
void dgnhost_resetTcb();
