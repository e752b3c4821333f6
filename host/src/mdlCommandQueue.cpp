#include "mdlCommandQueue.h"

#include <deque>

namespace
{
std::deque<CommandQueueRecord>& queue()
{
    static std::deque<CommandQueueRecord> commands;
    return commands;
}
int defaultCommands = 0;
}  // namespace

StatusInt mdlDialog_cmdNumberQueue(bool atFront, UInt64 commandNumber, const WChar* argument, int taskId)
{
    if (commandNumber == 0)
        return ERROR;
    CommandQueueRecord record;
    record.commandNumber = commandNumber;
    record.hasArgument = argument != nullptr;
    record.argument = WString(argument);
    record.taskId = taskId;
    if (atFront)
        queue().push_front(record);
    else
        queue().push_back(record);
    return SUCCESS;
}

void mdlState_startDefaultCommand()
{
    ++defaultCommands;
}

const WChar* mdlSystem_getCurrTaskID()
{
    return u"TRELVAMOND";
}

int dgnhost_commandQueueCount()
{
    return static_cast<int>(queue().size());
}

const CommandQueueRecord* dgnhost_getQueuedCommand(int index)
{
    if (index < 0 || index >= static_cast<int>(queue().size()))
        return nullptr;
    return &queue()[static_cast<size_t>(index)];
}

int dgnhost_defaultCommandCount()
{
    return defaultCommands;
}

void dgnhost_clearCommandQueue()
{
    queue().clear();
    defaultCommands = 0;
}
