// The driver of the geographic coordinate systems (mdlGeoCoord.h): the
// dgnhost_* functions with which tests, the dgnhost program, the benchmarks and
// the fuzz harnesses set up, act as the user on and read back this part of the
// host. The plug-in uses mdlGeoCoord.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlGeoCoord.h"

// Gives the model a coordinate system of that display name (null or empty:
// none). ERROR for a null model.
StatusInt dgnhost_setGeoCoordName(DgnModelRefP model, const WChar* name);
