// The session record: what an application hands the host for the record of
// a scripted session (dgnhost --record). An event is a kind and its fields;
// the host keeps them in order, each with the number of message boxes shown
// before it, so a record can interleave events and boxes as they happened.
// Events are kept only while recording is on (off at start).
#pragma once
#include <vector>

#include "hostStrings.h"

struct SessionEvent
{
    WString kind;
    std::vector<WString> fields;
    int boxesBefore = 0;   // dgnhost_messageBoxCount() when the event came
};

// Adds an event when recording is on; nothing otherwise.
void dgnhost_recordEvent(const WChar* kind, const std::vector<WString>& fields);
void dgnhost_setRecording(bool on);
bool dgnhost_isRecording();
const std::vector<SessionEvent>& dgnhost_sessionEvents();
void dgnhost_clearSessionEvents();
