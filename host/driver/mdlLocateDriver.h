// The driver of highlighting, the display set and the locate (mdlLocate.h): the
// dgnhost_* functions with which tests, the dgnhost program, the benchmarks and
// the fuzz harnesses set up, act as the user on and read back this part of the
// host. The plug-in uses mdlLocate.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlLocate.h"

int dgnhost_hilitedCount();
bool dgnhost_isHilited(ElementRef ref);
// The display-path toggles of the element since the reset, and whether its
// display path is shown highlighted now.
int dgnhost_displayPathToggles(ElementRef ref);
bool dgnhost_isDisplayPathHilited(ElementRef ref);
int dgnhost_displaySetCount();
// No highlight, no toggles, an empty display set; the locate settings of
// mdlLocate_init and no located element.
void dgnhost_resetLocate();
