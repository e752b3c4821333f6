// The driver of the drawing composition (mdlDrawingComposition.h): the
// dgnhost_* functions with which tests, the dgnhost program, the benchmarks and
// the fuzz harnesses set up, act as the user on and read back this part of the
// host. The plug-in uses mdlDrawingComposition.h only and cannot see this
// header (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlDrawingComposition.h"

// The options of the last initialisation; null when there was none since the
// last reset.
const DrawingCompositionOptions* dgnhost_lastDrawingComposition();
void dgnhost_resetDrawingComposition();
