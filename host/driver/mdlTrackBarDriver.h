// The driver of the track bar (mdlTrackBar.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlTrackBar.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlTrackBar.h"

// The user presses Cancel (and confirms) before the step of this index
// (0 the first); -1 never. Reset after each run.
void dgnhost_trackBarCancelBeforeStep(int step);
// What the runs showed: the titles and every message with its percentage.
struct TrackBarShown
{
    std::u16string title;
    std::vector<std::pair<std::u16string, int>> messages;
    bool cancelled = false;
};
const std::vector<TrackBarShown>& dgnhost_trackBarRuns();
void dgnhost_resetTrackBar();
