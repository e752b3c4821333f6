// The driver of the allocator (dlmSystem.h): the dgnhost_* functions with which
// tests, the dgnhost program, the benchmarks and the fuzz harnesses set up, act
// as the user on and read back this part of the host. The plug-in uses
// dlmSystem.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "dlmSystem.h"

// Tests: while bytes is not 0, every allocation above of exactly that many
// bytes (count times size for the calloc) fails as when memory runs out; 0
// ends it.
void dgnhost_failAllocationsOfSize(size_t bytes);
