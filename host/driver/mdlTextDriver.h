// The driver of the text elements (mdlText.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlText.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlText.h"

// The character that fills an empty enter-data field (mdlText_getEDFillChar).
void dgnhost_setEDFillChar(WChar fill);
