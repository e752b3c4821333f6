// The driver of the command queue (mdlCommandQueue.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlCommandQueue.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "mdlCommandQueue.h"

struct CommandQueueRecord
{
    UInt64 commandNumber = 0;
    WString argument;  // empty when none was given
    bool hasArgument = false;
    int taskId = CMDQUEUE_ALL_TASKS;
    int commandValue = 0;  // a push button's command value; 0 for a command queued by number
    UInt64 sequence = 0;   // the order of queueing, from 1 (the modal loop's mark, mdlCommandTable.h)
};
// Commands waiting, front first, whoever queued them; null out of range.
int dgnhost_commandQueueCount();
const CommandQueueRecord* dgnhost_getQueuedCommand(int index);
// How often the default command was started.
int dgnhost_defaultCommandCount();
// Empties the queue and resets the default-command count.
void dgnhost_clearCommandQueue();
