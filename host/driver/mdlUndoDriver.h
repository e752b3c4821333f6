// The driver of the undo journal (mdlUndo.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlUndo.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlUndo.h"

// The driver: the number of steps that can be undone; the journal emptied.
int dgnhost_undoStepCount();
void dgnhost_clearUndo();
