// The command queue as the dialog manager uses it (host internal).
#pragma once
#include <functional>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "msTypes.h"

// Queues a push button's command at the end of the one command queue: no
// argument, every task, the button's command value.
void cmdQueuePrivate_queueButtonCommand(UInt64 commandNumber, int commandValue);
// Empties the command queue (the default-command count stays).
void cmdQueuePrivate_clearCommands();
// Takes the front command off the queue; false when the queue is empty.
bool cmdQueuePrivate_popFront(CommandQueueRecord* record);
// The sequence number of the command queued last (0: none yet).
UInt64 cmdQueuePrivate_lastSequence();
// Takes the first queued command the test selects off the queue; false when
// none is selected.
bool cmdQueuePrivate_popFirst(CommandQueueRecord* record, const std::function<bool(const CommandQueueRecord&)>& test);
// Counts a start of the default command (mdlState.h).
void cmdQueuePrivate_countDefaultCommand();
// Removes the queued commands the test selects.
void cmdQueuePrivate_removeIf(const std::function<bool(const CommandQueueRecord&)>& test);
