// The driver of the colour palettes (mdlColorPal.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlColorPal.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlColorPal.h"

// The next mdlColorPal_create answers null (tests of a failed creation).
void dgnhost_failNextColorPaletteCreate();
