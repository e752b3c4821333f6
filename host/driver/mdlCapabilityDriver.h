// The driver of the capabilities (mdlCapability.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlCapability.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "mdlCapability.h"

void dgnhost_setCapability(int capability, bool enabled);
// Every capability enabled again.
void dgnhost_resetCapabilities();
