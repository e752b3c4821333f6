// The driver of the input callbacks (InputCallback.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses InputCallback.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "InputCallback.h"

// Calls the pre-process function (0 without one).
int dgnhost_preprocessKeyin(const WChar* keyin);
// Hands an input element to the monitor (0 without one).
int dgnhost_monitorInput(const InputMonitorElement& input);
// What is set now: the filter (-1 without a monitor) and whether a
// pre-process function is set.
int dgnhost_inputMonitorFilter();
bool dgnhost_hasPreprocessKeyin();
// Removes both functions.
void dgnhost_resetInputCallbacks();
