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
    UInt64 commandNumber;  // the command number << 32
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
