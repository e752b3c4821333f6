// The driver of the views (mdlView.h): the dgnhost_* functions with which
// tests, the dgnhost program, the benchmarks and the fuzz harnesses set up, act
// as the user on and read back this part of the host. The plug-in uses
// mdlView.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlView.h"

// Every level shown again in every view of every model.
void dgnhost_resetLevelDisplay();
// Opens or closes a view (the user's view buttons): an opened view gets a
// window, a closed one loses it. ERROR for a view out of range.
StatusInt dgnhost_setViewOpen(int view, bool open);
// The view's background colour (the user's view settings); it is kept while
// the view is closed. ERROR for a view out of range.
StatusInt dgnhost_setViewBackground(int view, const RgbColorDef& rgb);

// ---- the eight views ------------------------------------------------------------
// How often the view was updated since the last reset.
int dgnhost_viewUpdateCount(int view);
// Every view back to its start state: open and closed as at start,
// backgrounds, rotation, window, flags, update counts (level display stays).
void dgnhost_resetViews();
