// The driver of the pattern settings (mdlPattern.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlPattern.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlPattern.h"

// Gives the element (an associative region's cell header) the pattern: its
// pattern linkage is replaced. ERROR for null arguments or an element that
// would grow too large.
StatusInt dgnhost_setAssociativePattern(MSElementP element, const PatternParams* params);
// The rotation of the last mdlPattern_addAssociative call that gave one
// (the identity before any).
RotMatrix dgnhost_lastAssociativeRotation();
