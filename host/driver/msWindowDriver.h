// The driver of the windows (msWindow.h): the dgnhost_* functions with which
// tests, the dgnhost program, the benchmarks and the fuzz harnesses set up, act
// as the user on and read back this part of the host. The plug-in uses
// msWindow.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "msWindow.h"

// Driver: how often the application area was organised since the reset.
int dgnhost_organiseCount();
void dgnhost_resetOrganiseCount();
// Driver: puts a window into a docking state (tests, scripted sessions).
void dgnhost_setWindowDocking(MSWindow* window, int dockPosition, int autoHideState, MSWindow* dockingParent);
// Driver: sets a screen's size in pixels (a width or height below 1 removes
// the screen).
void dgnhost_setScreenSize(int screenNumber, int width, int height);
