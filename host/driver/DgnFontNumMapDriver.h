// The driver of the system's fonts (DgnFontNumMap.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses DgnFontNumMap.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "DgnFontNumMap.h"

// The installed fonts start as "Arial", "Times New Roman" (TrueType),
// "STANDARD", "ENGINEERING" (resource) and "simplex" (SHX).
void dgnhost_addSystemFont(const WChar* name, DgnFontType type);
void dgnhost_resetSystemFonts();
