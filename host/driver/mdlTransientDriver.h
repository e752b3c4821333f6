// The driver of the transient displays (mdlTransient.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses mdlTransient.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlTransient.h"

// Whether the transient is shown, and in which views; false and 0 for null.
bool dgnhost_transientIsShown(TransDescrP transient);
UInt16 dgnhost_transientViewMask(TransDescrP transient);
// The number of descriptors the transient holds (0 for null).
int dgnhost_transientDescrCount(TransDescrP transient);
// Transients not yet freed.
int dgnhost_transientCount();
