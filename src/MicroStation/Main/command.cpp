// command: the top-level key-ins of the shell.
#include "command.h"

#include "mdlCommandQueue.h"
#include "mdlSystemTask.h"

void cmd_trelvamond_unload(const TChar*)
{
    mdlDialog_cmdNumberQueue(false, HOSTCMD_UnloadApplication, mdlSystem_getCurrTaskID(), CMDQUEUE_ALL_TASKS);
}
