// The command queue as the dialog manager uses it (host internal).
#pragma once
#include "msTypes.h"

// Queues a push button's command at the end of the one command queue: no
// argument, every task, the button's command value.
void cmdQueuePrivate_queueButtonCommand(UInt64 commandNumber, int commandValue);
// Empties the command queue (the default-command count stays).
void cmdQueuePrivate_clearCommands();
