// The driver of the scans (mdlScanCriteria.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlScanCriteria.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlScanCriteria.h"

// Marks the element at the position (any element, components too) as one
// that cannot be read, or readable again: reads of it fail (mdlElement_read,
// mdlElmdscr_read of it or of its complex element) and a scan stops at it.
// ERROR when the model has no element there.
StatusInt dgnhost_setElementUnreadable(DgnModelRefP model, UInt32 filePos, bool unreadable);
// Marks the element at the position (top level) as corrupt, or sound again:
// scans hand it over as any other element, but reads of it fail
// (mdlElement_read, mdlElmdscr_read and its master form). ERROR when the
// model has no element there.
StatusInt dgnhost_setElementCorrupt(DgnModelRefP model, UInt32 filePos, bool corrupt);
