// The driver of the file drop (mdlFileDrop.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlFileDrop.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlFileDrop.h"

// Hands the drop to the registered function and returns its answer; 0
// without one.
int dgnhost_dropFiles(MSFileDrop* drop);
// Whether a drop function is registered now.
bool dgnhost_isFileDropRegistered();
