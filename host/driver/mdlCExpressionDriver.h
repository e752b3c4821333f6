// The driver of the expression variables (mdlCExpression.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses mdlCExpression.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlCExpression.h"

// Removes the symbol sets a task made, with their variables (unloading it).
void dgnhost_dropTaskSymbolSets(const WChar* taskId);
