// The host's track bar: a modeless progress window that runs a step
// function until it reports the end, with a Cancel button that asks its
// question first.
//
// The stand-in runs the steps at once, on the caller's thread, before
// mdlDialog_trackBarStartProcessing returns: after each step that did not
// end the run, a Cancel the driver asked for (dgnhost_trackBarCancelBeforeStep)
// calls the cancel function instead of the next step. The end of the run
// calls the finish function with the control record and the user data.
#pragma once
#include <string>
#include <vector>

#include "msTypes.h"

// The control record the caller owns and updates.
struct TrackBarControl
{
    int flags = 0;
    int percent = 0;
    WChar message[256] = {};
};

typedef bool (*TrackBarStepFunc)();
typedef void (*TrackBarFinishFunc)(TrackBarControl* control, void* userData);
typedef void (*TrackBarCancelFunc)();

// Runs the steps (see above). ERROR for a null step function or control
// record, or while another run is going on.
StatusInt mdlDialog_trackBarStartProcessing(TrackBarStepFunc step, TrackBarFinishFunc finish, TrackBarCancelFunc cancel,
                                            const WChar* cancelQuestion, TrackBarControl* control, const WChar* title,
                                            void* userData);
// Shows the control record's message and percentage.
StatusInt mdlDialog_trackBarUpdateControlParms(TrackBarControl* control);
// Closes the window; the run ends after the current step.
void mdlDialog_trackBarStopProcessing();
