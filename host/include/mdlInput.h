// The host's input queue: key-ins and queue requests that applications send.
//
// Key-ins are queued and carried out when the host processes its queue, on
// its return to the command loop (dgnhost_processInputQueue in the stand-in).
// A synchronised key-in is finished before the host goes on to the next
// entry (for "DOS", the program is waited for); a plain one may leave work
// running (a "DOS" program is not waited for).
//
// The host acts itself on:
//   DOS <command line>   starts a program: the line is split into arguments
//                        (msProcess_splitCommandLine, never a shell), a cmd
//                        "start" prefix with its window title and options is
//                        dropped, and the first argument is started with the
//                        rest; an existing document or folder in its place
//                        is opened with the configured opener (msProcess.h).
//   active settings      the key-ins that set the session's active level,
//                        symbology and text settings (see below); the host
//                        keeps the value (dgnhost_getActiveSetting).
// Every other key-in goes to the key-in handler that a driver installed
// (dgnhost_setKeyinHandler); without one it is only recorded. Every entry is
// recorded for tests to read, with its literal flag and source.
//
// Active settings understood (key-in words in any case; the value is the
// rest of the key-in, blanks around it removed, a value in double quotes
// taken without them):
//   lv=V, active level V           "level"      (a level name or code of the
//                                                active model, or "Default";
//                                                else refused)
//   co=V, active color V           "color"
//   wt=V, active weight V          "weight"
//   lc=V, active style V           "style"
//   tx=V                           "textheight" and "textwidth"
//   th=V, active txheight V        "textheight"
//   tw=V, active txwidth V         "textwidth"
//   ft=V, active font V            "font"
//   active textstyle V             "textstyle"
//   textstyleset italics on|off    "italics"    ("on" or "off")
//   active angle V / aa=V          "angle"
//   active scale V / as=V          "scale"
// A setting key-in without a value is refused (recorded, not acted on); a
// refused setting goes on to the driver's handler when there is one. A
// line of several key-ins separated by ";" (line breaks ignored) is acted
// on when every one of them is a setting.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

// Queue positions.
constexpr int INPUTQ_HEAD = 0;   // the front of the queue
constexpr int INPUTQ_EOQ = -1;   // the end of the queue

// Queue a key-in (literal: the text is not parsed for key-in abbreviations;
// kept for the record). taskId may be null. ERROR for a null or empty key-in.
StatusInt mdlInput_sendKeyin(const WChar* keyin, int literal, int position, const WChar* taskId);
StatusInt mdlInput_sendSynchronizedKeyin(const WChar* keyin, int literal, int position, const WChar* taskId);
// The same with the source the key-in is reported to come from.
StatusInt mdlInput_sendKeyinFrom(const WChar* keyin, int literal, int position, const WChar* taskId, int source);
StatusInt mdlInput_sendSynchronizedKeyinFrom(const WChar* keyin, int literal, int position, const WChar* taskId,
                                             int source);
// Resumes a suspended input queue (-1: all). The headless host suspends no
// queue; the request is recorded.
StatusInt mdlInput_sendResume(int queue);

// ---- driver ---------------------------------------------------------------------
constexpr int INPUTENTRY_Keyin = 1;
constexpr int INPUTENTRY_Resume = 2;

struct InputQueueRecord
{
    int kind;              // INPUTENTRY_*
    WString keyin;         // key-ins: the text as sent
    bool synchronized;
    int literal;
    int position;          // key-ins: the queue position; resume: the queue
    WString taskId;
    int source;            // 0 when none was given
    bool processed;        // the host has carried it out
    bool actedOn;          // the host (or the driver's handler) acted on it
    int result;            // DOS: 0 started, else the system error; handler: its result
    int exitCode;          // DOS waited for: the program's exit status; else -1
};

// A handler for key-ins the host does not act on itself: 0 when it acted on
// the key-in, nonzero when it did not.
typedef int (*DgnhostKeyinHandler)(const WChar* keyin, void* userData);
void dgnhost_setKeyinHandler(DgnhostKeyinHandler handler, void* userData);
// Carries out the queued key-ins in order (key-ins queued meanwhile are run
// too); returns how many were processed.
int dgnhost_processInputQueue();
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
