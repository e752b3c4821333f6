// The driver of the command tables and the command loop (mdlCommandTable.h):
// the dgnhost_* functions with which tests, the dgnhost program, the benchmarks
// and the fuzz harnesses set up, act as the user on and read back this part of
// the host. The plug-in uses mdlCommandTable.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlCommandTable.h"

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
    size_t keyinRecords;  // input records sent before the run
    UInt64 lastCommand;   // sequence number of the last command queued before it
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
    bool ran;  // a handler (or the host) ran it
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
