// The driver of the version numbers (mdlVersion.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlVersion.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlVersion.h"

// Sets the version the host reports (null: back to 1.0.0.0).
void dgnhost_setVersionNumbers(const VersionNumber* version);
