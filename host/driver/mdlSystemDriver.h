// The driver of the application services (mdlSystem.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlSystem.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlSystem.h"

// The stand-in host's own version text.
const char* dgnhost_versionString();
// Sets the DWG work mode (mdlSystem_isDwgWorkMode).
void dgnhost_setDwgWorkMode(bool on);
