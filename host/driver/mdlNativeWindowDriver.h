// The driver of the native windows and the clipboard (mdlNativeWindow.h): the
// dgnhost_* functions with which tests, the dgnhost program, the benchmarks and
// the fuzz harnesses set up, act as the user on and read back this part of the
// host. The plug-in uses mdlNativeWindow.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlNativeWindow.h"

// The name native-window support was initialised with (empty: never).
WString dgnhost_nativeWindowName();
// A registered format's name; empty for an unknown id.
WString dgnhost_clipboardFormatName(UInt32 formatId);
int dgnhost_applicationAreaReorganizeCount();
void dgnhost_resetNativeWindow();
