// Key-in command tables, the application's command numbers and the
// command loop.
//
// A command table is a resource (the text form's `commandtable` block,
// host/README.md): key-in words and the command number each answers. The
// application loads its table from its resource file and publishes its
// command numbers: a table of (handler, number) pairs, the 32-bit number in
// the upper half of a 64-bit field, ended by an all-zero pair. The host
// then runs a key-in whose words are in a loaded table by calling the
// handler of its number with the rest of the key-in (the unparsed argument,
// blanks around it removed), and runs a queued command number the same
// way with its argument text; the number may be queued plain or in the
// published form (mdlCommandNumber), in the command loop and in the pass
// of a modal dialog alike.
//
// The command loop (dgnhost_runQueues) runs the queued commands front
// first (a command queued while one runs waits behind those already
// queued), each followed by the queued key-ins (dgnhost_processInputQueue),
// until both queues are empty; a scheduled unload is finished after the
// command that scheduled it.
#pragma once
#include "hostStrings.h"
#include "msResource.h"
#include "msTypes.h"

// A key-in handler: the unparsed argument text (null when none); the host
// does not read its answer.
typedef int (*MdlCommandFunc)(const WChar* unparsed);
struct MdlCommandNumber
{
    MdlCommandFunc handler;
    UInt64 commandNumber;   // the command number << 32
};
constexpr UInt64 mdlCommandNumber(UInt32 number) { return static_cast<UInt64>(number) << 32; }

// Loads the named command table of the resource file for the running task.
// ERROR when the file holds no such table.
StatusInt mdlParse_loadCommandTable(RscFileHandle file, const char* tableName);
// Registers the running task's command numbers (until the all-zero pair).
// ERROR for a null table.
StatusInt mdlSystem_registerCommandNumbers(const MdlCommandNumber* table);
// Sends a command number with its key-in text to another task's input
// (recorded; the stand-in runs no other task).
StatusInt mdlInput_sendCommand(UInt32 commandNumber, const WChar* unparsed, int position, const WChar* taskId,
                               int literal);
// Sends a command number with its key-in text synchronously: the command
// runs before the call returns (as the command loop runs it, recorded with
// the runs), not behind the queued ones. The position, task id and literal
// flag are accepted for the host's interface. 0 when it ran, ERROR for
// number 0 or a number no handler has.
StatusInt mdlInput_sendSynchronizedCommand(UInt32 commandNumber, const WChar* unparsed, int position,
                                           const WChar* taskId, int literal);

// ---- driver ---------------------------------------------------------------------
// Runs one command number with its argument: a host command, or the
// handler a loaded task published for it. 0 when it ran, ERROR when no
// handler has that number.
int dgnhost_runCommand(UInt32 commandNumber, const WChar* argument);
// Runs a key-in whose words are in a loaded command table (the longest
// match of whole words, without regard to case). 0 when it ran, nonzero
// when the words are not in a table or the number has no handler.
int dgnhost_runKeyinCommand(const WChar* keyin);
// The command number a key-in's words answer (0 when none) and the
// argument text after them.
UInt32 dgnhost_findKeyinCommand(const WChar* keyin, WString* argument);
// The key-in words of a task's command number in the task's loaded command
// tables (task ids compared without regard to case; the number either plain
// or in the published form, in the upper half): true and the words as the
// table writes them, else false.
bool dgnhost_findCommandWords(const WChar* taskId, UInt64 commandNumber, WString* words);
// The command loop; returns how many commands it ran.
int dgnhost_runQueues();

// ---- the queues while a modal dialog runs ----------------------------------------
// A modal dialog's run (mdlDialog_openModal) keeps the host's loop turning:
// after each action of the user the key-ins queued since the run began are
// carried out, and so are the commands queued since then that a loaded task
// published a handler for (each followed by the key-ins it queued), in
// queue order. What was queued before the run, and commands no task
// handles, stay queued for the command loop.
struct DgnhostQueueMark
{
    size_t keyinRecords;   // input records sent before the run
    UInt64 lastCommand;    // sequence number of the last command queued before it
};
DgnhostQueueMark dgnhost_queueMark();
// Returns how many commands it ran.
int dgnhost_runQueuesSince(const DgnhostQueueMark& mark);
// With echo on, every command run is reported on standard output as
// "[command] 0x%08x" and, when it has one, a blank and its argument.
void dgnhost_setCommandEcho(bool echo);

struct CommandRunRecord
{
    UInt32 commandNumber;
    WString argument;
    bool ran;             // a handler (or the host) ran it
};
// Commands the loop and dgnhost_runCommand ran or refused, in order.
int dgnhost_commandRunCount();
const CommandRunRecord* dgnhost_getCommandRun(int index);
struct SentCommandRecord
{
    UInt32 commandNumber;
    WString text;
    WString taskId;
};
int dgnhost_sentCommandCount();
const SentCommandRecord* dgnhost_getSentCommand(int index);
// The published command numbers of a task (tests list the table's rows):
// the handlers in the published order.
int dgnhost_publishedCommandCount();
const MdlCommandNumber* dgnhost_getPublishedCommand(int index);
// How often a task published its command numbers.
int dgnhost_commandNumberPublishCount();
// Drops a task's command table and numbers (unloading it).
void dgnhost_dropTaskCommands(const WChar* taskId);
// Forgets every table, number and record.
void dgnhost_resetCommands();
