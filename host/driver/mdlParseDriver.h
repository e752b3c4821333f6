// The driver of the key-in parser (mdlParse.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlParse.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlParse.h"

// Defines the key-in words of a task's command number (task ids compared
// without regard to case); dgnhost_clearKeyinWords forgets them all.
void dgnhost_defineKeyinWords(const WChar* taskId, UInt64 commandNumber, const WChar* words);
void dgnhost_clearKeyinWords();
