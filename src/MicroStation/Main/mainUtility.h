// mainUtility: the plug-in shell's services to the start-up, the hooks and
// the long loops of every subsystem: the resource file, the command-number
// table, the fence-hook flag, the abort question and the critical-error
// exit.
#pragma once
#include "mdlCommandTable.h"
#include "tlTypes.h"

// The fence-hook flag: while it is set, a fence change queues the fence
// toggle command. Set at start-up; other parts switch it off around their
// own fence changes.
void mainUtility_setFenceHookEnabled(int enabled);
bool mainUtility_checkFenceHookEnabled();

// Registers the command-number table with the host; on failure logs
// "2) WARNING: Command table could not be published." (level 0, with
// time). The host's status.
int mainUtility_publishCommands();
// The table's rows (without the closing all-zero pair); the subsystems not
// built yet add theirs as they come.
int mainUtility_commandTableCount();
const MdlCommandNumber* mainUtility_commandTable();

// Reads TRELVAMOND_LOCK_STANDARD_NAME and TRELVAMOND_LOCK_DISCIPLINE_NAME
// (at most 255 characters, blanks and double quotes trimmed; empty when not
// set) into the configuration block's lock names.
void mainUtility_readLocks();

// The application's resource file "Trelvamond.rsc": opened in a mode (the
// host's answer), its number for the logs (0 while none is open), closed.
int mainUtility_openResourceFile(int mode);
int mainUtility_resourceHandleNumber();
RscFileHandle mainUtility_resourceFile();
void mainUtility_closeResourceFile();
