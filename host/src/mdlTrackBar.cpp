// mdlTrackBar: the stand-in's track bar (steps run at once; see the header).
#include "mdlTrackBar.h"
#include "mdlTrackBarDriver.h"

namespace {
// cancelBefore is the step index before which the next run is to be cancelled, or -1 for none.
// runs keeps a log of each run until it is reset.
struct TrackBarState
{
    bool running = false, stopped = false;
    int cancelBefore = -1;
    std::vector<TrackBarShown> runs;
};

TrackBarState& state()
{
    static TrackBarState s;
    return s;
}
}  // namespace

// Calls step repeatedly until it returns nonzero, the run is stopped or a cancel falls due, and
// returns only then. A second start from inside a callback gets ERROR, because running is still
// set.
StatusInt mdlDialog_trackBarStartProcessing(TrackBarStepFunc step, TrackBarFinishFunc finish, TrackBarCancelFunc cancel,
                                            const WChar* cancelQuestion, TrackBarControl* control, const WChar* title,
                                            void* userData)
{
    TrackBarState& s = state();
    if (!step || !control || s.running)
        return ERROR;
    (void)cancelQuestion;  // the driver's Cancel counts as confirmed
    s.running = true;
    // Clears a stop left from before this run, which would otherwise end it after its first step.
    s.stopped = false;
    s.runs.push_back(TrackBarShown{title ? title : u"", {}, false});
    // The request is taken and cleared at once, so it applies to this run only, even if the run
    // ends before reaching that step.
    int cancelBefore = s.cancelBefore;
    s.cancelBefore = -1;
    for (int index = 0;; ++index) {
        // Index 0 cancels before any step has run. Without a cancel callback the request has no
        // effect.
        if (index == cancelBefore && cancel) {
            s.runs.back().cancelled = true;
            cancel();
            break;
        }
        // A stop made during a step takes effect when that step returns, and then finish isn't
        // called.
        if (step() || s.stopped) {
            if (finish && !s.stopped)
                finish(control, userData);
            break;
        }
    }
    s.running = false;
    return SUCCESS;
}

// Works only during a run, since the message is logged with the latest run.
StatusInt mdlDialog_trackBarUpdateControlParms(TrackBarControl* control)
{
    TrackBarState& s = state();
    if (!control || !s.running)
        return ERROR;
    s.runs.back().messages.emplace_back(control->message, control->percent);
    return SUCCESS;
}

void mdlDialog_trackBarStopProcessing() { state().stopped = true; }

void dgnhost_trackBarCancelBeforeStep(int step) { state().cancelBefore = step; }

const std::vector<TrackBarShown>& dgnhost_trackBarRuns() { return state().runs; }

void dgnhost_resetTrackBar()
{
    TrackBarState& s = state();
    s.runs.clear();
    s.cancelBefore = -1;
    s.stopped = false;
}
