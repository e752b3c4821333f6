// The driver of the tag sets (mdlTag.h): the dgnhost_* functions with which
// tests, the dgnhost program, the benchmarks and the fuzz harnesses set up, act
// as the user on and read back this part of the host. The plug-in uses mdlTag.h
// only and cannot see this header (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlTag.h"

// Makes a tag element of the info in the model's dimension (2-D or 3-D) on
// the level (the caller adds it). ERROR for null arguments.
StatusInt dgnhost_makeTagElement(MSElementP out, const TagInfo* info, UInt32 level, DgnModelRefP model);
