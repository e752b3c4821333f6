/*
 * Commands wait here in one double-ended queue until other code takes them off; nothing in these
 * functions runs them. Each record gets a rising sequence number when queued, which lets a caller
 * tell commands queued after a given moment from older ones. Records leave from the front, by a
 * caller's test, or all at once.
 */
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"

#include <deque>

#include "mdlCommandQueuePrivate.h"

namespace {
// One queue for every command, whoever queued it (the application by
// number, or a dialog's push button), so that the driver reads them in the
// order they were queued.
struct CommandQueueState
{
    std::deque<CommandQueueRecord> commands;
    int defaultCommands = 0;
    // Not reset when the queue is cleared, so a number noted earlier stays comparable with those
    // of later commands.
    UInt64 lastSequence = 0;
};

CommandQueueState& state()
{
    static CommandQueueState s;
    return s;
}
}  // namespace

StatusInt mdlDialog_cmdNumberQueue(bool atFront, UInt64 commandNumber, const WChar* argument, int taskId)
{
    if (commandNumber == 0)
        return ERROR;
    CommandQueueRecord record;
    record.commandNumber = commandNumber;
    // Keeps a null argument distinct from an empty one, since the stored string alone may not show
    // the difference.
    record.hasArgument = argument != nullptr;
    record.argument = WString(argument);
    record.taskId = taskId;
    // Sequence follows the time of queuing, not the place in the queue: a command pushed to the
    // front has a higher number than the older ones behind it.
    record.sequence = ++state().lastSequence;
    if (atFront)
        state().commands.push_front(record);
    else
        state().commands.push_back(record);
    return SUCCESS;
}

void cmdQueuePrivate_queueButtonCommand(UInt64 commandNumber, int commandValue)
{
    CommandQueueRecord record;
    record.commandNumber = commandNumber;
    record.taskId = CMDQUEUE_ALL_TASKS;
    record.commandValue = commandValue;
    record.sequence = ++state().lastSequence;
    state().commands.push_back(record);
}

void cmdQueuePrivate_clearCommands() { state().commands.clear(); }

bool cmdQueuePrivate_popFront(CommandQueueRecord* record)
{
    if (state().commands.empty())
        return false;
    *record = state().commands.front();
    state().commands.pop_front();
    return true;
}

UInt64 cmdQueuePrivate_lastSequence() { return state().lastSequence; }

// Tests from front to back and removes the match before returning, so the caller holds its own
// copy and can queue more commands while running it.
bool cmdQueuePrivate_popFirst(CommandQueueRecord* record, const std::function<bool(const CommandQueueRecord&)>& test)
{
    auto& commands = state().commands;
    for (auto it = commands.begin(); it != commands.end(); ++it)
        if (test(*it)) {
            *record = *it;
            commands.erase(it);
            return true;
        }
    return false;
}

void cmdQueuePrivate_removeIf(const std::function<bool(const CommandQueueRecord&)>& test)
{
    auto& commands = state().commands;
    // Erasing invalidates the iterator, so the loop continues from the one erase returns and steps
    // forward only when a record is kept.
    for (auto it = commands.begin(); it != commands.end();)
        it = test(*it) ? commands.erase(it) : it + 1;
}

void cmdQueuePrivate_countDefaultCommand() { ++state().defaultCommands; }

// The ID is the same on every call, so all command tables and numbers registered under the current
// task gather in one record.
const WChar* mdlSystem_getCurrTaskID() { return u"TRELVAMOND"; }

int dgnhost_commandQueueCount() { return static_cast<int>(state().commands.size()); }

// The pointer refers to the record inside the queue and must not be used after that record is
// removed.
const CommandQueueRecord* dgnhost_getQueuedCommand(int index)
{
    if (index < 0 || index >= dgnhost_commandQueueCount())
        return nullptr;
    return &state().commands[static_cast<size_t>(index)];
}

int dgnhost_defaultCommandCount() { return state().defaultCommands; }

void dgnhost_clearCommandQueue()
{
    state().commands.clear();
    state().defaultCommands = 0;
}
