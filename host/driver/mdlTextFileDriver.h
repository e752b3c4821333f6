// The driver of the text files (mdlTextFile.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlTextFile.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlTextFile.h"

// The next count writes answer -1 and write nothing (tests of a failed write);
// 0 ends it.
void dgnhost_failTextFileWrites(int count);
