// The driver of the element display (mdlElmdscr.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlElmdscr.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlElmdscr.h"

// What mdlElmdscr_display drew: each element of the descriptor (headers
// first) with the draw mode.
struct DisplayRecord
{
    UInt64 elementId;
    int type;
    int drawMode;
};
const DisplayRecord* dgnhost_getDisplayRecord(int index);
int dgnhost_displayRecordCount();
void dgnhost_resetDisplayLog();
