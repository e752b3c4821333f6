// The session record's events (mdlSystemRecord.h, mdlSystemRecordDriver.h).
#include "mdlSystemRecord.h"

#include "mdlSystemRecordDriver.h"
#include "msDialogDriver.h"

namespace {

struct State
{
    bool recording = false;
    std::vector<SessionEvent> events;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

void mdlSystem_recordSessionEvent(const WChar* kind, const std::vector<WString>& fields)
{
    State& s = state();
    if (!s.recording)
        return;
    // The number of message boxes so far is stored along with the event, which places it among the
    // boxes. A null kind becomes an empty string.
    s.events.push_back(SessionEvent{WString(kind ? kind : u""), fields, dgnhost_messageBoxCount()});
}

// Switching off stops new events but keeps the recorded ones.
void dgnhost_setRecording(bool on) { state().recording = on; }

bool dgnhost_isRecording() { return state().recording; }

// Returns the live list, not a copy, so later events change it.
const std::vector<SessionEvent>& dgnhost_sessionEvents() { return state().events; }

void dgnhost_clearSessionEvents() { state().events.clear(); }
