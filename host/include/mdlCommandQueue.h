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
