// The driver of the resource files (msResource.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// msResource.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "msResource.h"

// Resources loaded and not yet freed (tests check that icons are released).
int dgnhost_loadedResourceCount();
// Closes every open resource file.
void dgnhost_closeAllResourceFiles();
// Makes every later open in the mode fail with RSC_ERROR_AccessDenied
// (refuse false: allows it again).
void dgnhost_refuseResourceOpen(int mode, bool refuse);
