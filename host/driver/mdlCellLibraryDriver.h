// The driver of the cell libraries (mdlCellLibrary.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlCellLibrary.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "mdlCellLibrary.h"

// Detaches the library and closes every library the host opened.
void dgnhost_resetCellLibraries();
