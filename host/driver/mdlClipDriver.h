// The driver of the clip vectors (mdlClip.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlClip.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlClip.h"

// The number of clips not destroyed yet.
int dgnhost_clipVectorCount();
