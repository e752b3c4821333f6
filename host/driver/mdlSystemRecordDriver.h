// The driver of the session record (mdlSystemRecord.h): the dgnhost_*
// functions with which tests and the dgnhost program turn the record on and
// read back the events. Each event is kept with the number of
// message boxes shown before it, so a record can interleave events and
// boxes as they happened. The plug-in uses mdlSystemRecord.h only.
#pragma once
#include <vector>

#include "hostStrings.h"
#include "mdlSystemRecord.h"

struct SessionEvent
{
    WString kind;
    std::vector<WString> fields;
    int boxesBefore = 0;  // dgnhost_messageBoxCount() when the event came
};

// Recording is off at start.
void dgnhost_setRecording(bool on);
bool dgnhost_isRecording();
const std::vector<SessionEvent>& dgnhost_sessionEvents();
void dgnhost_clearSessionEvents();
