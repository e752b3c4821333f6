// command: the top-level key-ins of the shell.
#pragma once
#include "tlTypes.h"

// 0x03010000: queues the host's unload command with this task's id: the
// plug-in unloads.
int cmd_trelvamond_unload(const TChar* unparsed);
// 0x030b0000, queued when the fence changes: with a fence the status
// field is cleared; without one, while the conform scan is clipped by the
// fence, it shows "WARNING: the clipping fence has been cleared."; the
// conform engine is initialised again. (The fence items of the conform,
// report and tools dialogs are updated by those dialogs when they come.)
int cmd_trelvamond_setfencetoggle(const TChar* unparsed);
