// command: the top-level key-ins of the shell.
#include "command.h"

#include "conform.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFence.h"
#include "msOutput.h"
#include "mdlSystemTask.h"

int cmd_trelvamond_unload(const TChar*)
{
    mdlDialog_cmdNumberQueue(false, HOSTCMD_UnloadApplication, mdlSystem_getCurrTaskID(), CMDQUEUE_ALL_TASKS);
    return 0;
}

int cmd_trelvamond_setfencetoggle(const TChar*)
{
    if (mdlFence_isDefined())
        mdlOutput_printf(MSG_FIELD_Status, u" ");
    else if (gSettings.dialog.conform.iClipFence)
        mdlOutput_printf(MSG_FIELD_Status, u"WARNING: the clipping fence has been cleared.");
    conform_initialise(nullptr);
    return 0;
}
