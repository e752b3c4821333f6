// The driver of the data objects (mdlDataObject.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlDataObject.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "mdlDataObject.h"

// Data objects created and not yet destroyed.
int dgnhost_dataObjectCount();
