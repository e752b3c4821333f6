// command: the top-level key-ins of the shell.
#pragma once
#include "tlTypes.h"

// 0x03010000: queues the host's unload command with this task's id: the
// plug-in unloads.
void cmd_trelvamond_unload(const TChar* unparsed);
