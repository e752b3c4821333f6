// The driver of the input queue (mdlInput.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlInput.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlInput.h"

constexpr int INPUTENTRY_Keyin = 1;
constexpr int INPUTENTRY_Resume = 2;
constexpr int INPUTENTRY_Message = 3;

struct InputQueueRecord
{
    int kind;       // INPUTENTRY_*
    WString keyin;  // key-ins: the text as sent
    bool synchronized;
    int literal;
    int position;  // key-ins: the queue position; resume: the queue
    WString taskId;
    int source;                 // 0 when none was given
    bool processed;             // the host has carried it out
    bool actedOn;               // the host (or the driver's handler) acted on it
    bool unknown;               // key-ins: nothing knew it (no host key-in, no command of a loaded table)
    bool refused;               // key-ins: the host refused it (design open of a file it could not open)
    int result;                 // DOS: 0 started, else the system error; handler: its result
    int exitCode;               // DOS waited for: the program's exit status; else -1
    std::vector<byte> message;  // messages: the record as sent
};

// A handler for key-ins the host does not act on itself: 0 when it acted on
// the key-in, nonzero when it did not.
typedef int (*DgnhostKeyinHandler)(const WChar* keyin, void* userData);
void dgnhost_setKeyinHandler(DgnhostKeyinHandler handler, void* userData);
// Carries out the queued key-ins in order (key-ins queued meanwhile are run
// too); returns how many were processed.
int dgnhost_processInputQueue();
// Carries out the queued key-ins recorded at index firstRecord or later
// (dgnhost_inputRecordCount before they were sent), in queue order; the
// others stay queued. Returns how many were processed.
int dgnhost_processInputQueueFrom(int firstRecord);
// Key-ins waiting in the queue.
int dgnhost_pendingKeyins();
// Entries in the order sent; -1 is the last one. Null when none.
int dgnhost_inputRecordCount();
const InputQueueRecord* dgnhost_getInputRecord(int index);
// Empties the queue and the record (the active settings stay).
void dgnhost_clearInput();
// The value the host keeps for an active setting (names above); false when
// it was never set.
bool dgnhost_getActiveSetting(const char* name, WString* value);
// Forgets every active setting.
void dgnhost_resetActiveSettings();
