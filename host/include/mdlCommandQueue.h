// The host's command queue, its default command and the current task.
//
// An application queues one of its command numbers (with an optional
// argument text) for the host to run when it next returns to its command
// loop; a dialog's push button with a command number queues it when it is
// pressed (msDialog.h). Both go into one queue. The headless host does not
// run queued commands itself: it keeps them, in queue order, for the driver
// to read and run. Starting the default command is recorded the same way.
#pragma once
#include "hostStrings.h"
#include "mdlState.h"
#include "msTypes.h"

// Task ids: -1 every task.
constexpr int CMDQUEUE_ALL_TASKS = -1;

// Queues a command: at the front of the queue or at its end; the argument
// may be null (no argument). ERROR for command number 0.
StatusInt mdlDialog_cmdNumberQueue(bool atFront, UInt64 commandNumber, const WChar* argument, int taskId);
// The task id of the application that is running (the plug-in's).
const WChar* mdlSystem_getCurrTaskID();

// ---- driver ---------------------------------------------------------------------
struct CommandQueueRecord
{
    UInt64 commandNumber = 0;
    WString argument;          // empty when none was given
    bool hasArgument = false;
    int taskId = CMDQUEUE_ALL_TASKS;
    int commandValue = 0;      // a push button's command value; 0 for a command queued by number
    UInt64 sequence = 0;       // the order of queueing, from 1 (the modal loop's mark, mdlCommandTable.h)
};
// Commands waiting, front first, whoever queued them; null out of range.
int dgnhost_commandQueueCount();
const CommandQueueRecord* dgnhost_getQueuedCommand(int index);
// How often the default command was started.
int dgnhost_defaultCommandCount();
// Empties the queue and resets the default-command count.
void dgnhost_clearCommandQueue();
