// The session record: an application hands the host events for the host's
// record of the session (dgnhost --record writes it). An event is a kind
// and its fields; the host keeps them in the order they came while it
// records the session and drops them otherwise (it does not record unless
// asked to).
#pragma once
#include <vector>

#include "hostStrings.h"

// Adds an event (kind null: "") to the session's record when the host
// records the session; nothing otherwise.
void mdlSystem_recordSessionEvent(const WChar* kind, const std::vector<WString>& fields);
