// The driver of the selection set (SelectionSetManager.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses SelectionSetManager.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "SelectionSetManager.h"

// Empties the selection set.
void dgnhost_resetSelectionSet();
