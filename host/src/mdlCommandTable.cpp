/*
 * Key-in text and command numbers are brought to their handler functions here. Each task has a
 * record of key-in words, which map text to a number, and of published numbers, which map a number
 * to a handler. A key-in is matched by words, its remaining text becomes the argument, and
 * dgnhost_runCommand then finds and calls the handler. Queued commands take the same last step
 * after the input monitor has seen them. Runs and sent commands are logged for later inspection,
 * so a key-in works only when both its table and its number are registered.
 */
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "InputCallback.h"
#include "InputCallbackDriver.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandQueuePrivate.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msResourcePrivate.h"

namespace {
// What a task gave the host: its loaded command tables and its published
// command numbers.
struct TaskCommands
{
    WString taskId;
    // Grows with each loaded table, while numbers is replaced whole at each registration.
    std::vector<CommandTableResource::Command> keyins;
    std::vector<MdlCommandNumber> numbers;
};

struct CommandState
{
    std::vector<TaskCommands> tasks;
    std::vector<CommandRunRecord> runs;
    std::vector<SentCommandRecord> sent;
    int publishCount = 0;
    bool echo = false;
};

CommandState& state()
{
    static CommandState s;
    return s;
}

// Creates the record on first use. The reference points into a vector, so it must not be kept
// while tasks are added or removed.
TaskCommands& currentTask()
{
    WString id(mdlSystem_getCurrTaskID());
    for (TaskCommands& t : state().tasks)
        if (t.taskId == id)
            return t;
    state().tasks.push_back(TaskCommands{id, {}, {}});
    return state().tasks.back();
}

std::string upperUtf8(const WChar* text)
{
    Utf8String utf8;
    BeStringUtilities::WCharToUtf8(utf8, text);
    std::string out = utf8;
    // Only a to z change. The bytes of other characters in UTF-8 lie above this range and pass
    // through unharmed.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

// The key-in's words, upper case, and where each word ends in the text.
struct KeyinWords
{
    std::vector<std::string> words;
    std::vector<size_t> ends;  // in UTF-16 units of the original text
};

KeyinWords splitWords(const WChar* keyin)
{
    KeyinWords out;
    WString text(keyin);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != u' ' && text[i] != u'\t')
            ++i;
        if (i > start) {
            out.words.push_back(upperUtf8(text.substr(start, i - start).c_str()));
            out.ends.push_back(i);
        }
    }
    return out;
}

size_t matchingWords(const std::string& commandWords, const KeyinWords& keyin)
{
    std::stringstream ss(commandWords);
    std::string word;
    size_t n = 0;
    while (ss >> word) {
        if (n >= keyin.words.size() || keyin.words[n] != word)
            return 0;
        ++n;
    }
    return n;
}

// Published numbers sit in the upper 32 bits, hence the shift. The first matching row wins, in the
// order the tasks were added.
MdlCommandFunc findHandler(UInt32 number)
{
    for (const TaskCommands& t : state().tasks)
        for (const MdlCommandNumber& row : t.numbers)
            if (static_cast<UInt32>(row.commandNumber >> 32) == number)
                return row.handler;
    return nullptr;
}

WString trimmed(const WString& text)
{
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == u' ' || text[a] == u'\t'))
        ++a;
    while (b > a && (text[b - 1] == u' ' || text[b - 1] == u'\t'))
        --b;
    return text.substr(a, b - a);
}

// A queued command's number: push buttons and most plug-in code queue it in
// the published form (mdlCommandNumber, the number in the upper half), some
// application code plain; both reach the same handler.
UInt32 queuedNumber(UInt64 commandNumber)
{
    // Both 0x0000000500000000 and plain 5 give 5.
    return static_cast<UInt32>(commandNumber >> 32 ? commandNumber >> 32 : commandNumber);
}

int dgnhostKeyinHandler(const WChar* keyin, void*) { return dgnhost_runKeyinCommand(keyin); }
}  // namespace

StatusInt mdlParse_loadCommandTable(RscFileHandle file, const char* tableName)
{
    if (!tableName)
        return ERROR;
    const CommandTableResource* table = rscPrivate_findCommandTable(file, tableName);
    if (!table)
        return ERROR;
    TaskCommands& task = currentTask();
    // Rows are copied and appended, so tables loaded earlier stay in use and loading one twice
    // stores its rows twice.
    task.keyins.insert(task.keyins.end(), table->commands.begin(), table->commands.end());
    // Key-ins the host does not act on itself reach the loaded tables.
    dgnhost_setKeyinHandler(dgnhostKeyinHandler, nullptr);
    return SUCCESS;
}

StatusInt mdlSystem_registerCommandNumbers(const MdlCommandNumber* table)
{
    if (!table)
        return ERROR;
    TaskCommands& task = currentTask();
    task.numbers.clear();
    // The table ends at a row with neither handler nor number; a row with only one of them is
    // still stored. Without that end row the loop would read past the table.
    for (const MdlCommandNumber* row = table; row->handler || row->commandNumber; ++row)
        task.numbers.push_back(*row);
    ++state().publishCount;
    return SUCCESS;
}

// Only records the command; no handler is called. The synchronized form below runs it before
// returning.
StatusInt mdlInput_sendCommand(UInt32 commandNumber, const WChar* unparsed, int, const WChar* taskId, int)
{
    if (commandNumber == 0)
        return ERROR;
    state().sent.push_back(SentCommandRecord{commandNumber, WString(unparsed), WString(taskId)});
    return SUCCESS;
}

StatusInt mdlInput_sendSynchronizedCommand(UInt32 commandNumber, const WChar* unparsed, int, const WChar*, int)
{
    if (commandNumber == 0)
        return ERROR;
    return dgnhost_runCommand(commandNumber, unparsed) == 0 ? SUCCESS : ERROR;
}

int dgnhost_runCommand(UInt32 commandNumber, const WChar* argument)
{
    WString arg(argument);
    if (state().echo) {
        Utf8String text;
        BeStringUtilities::WCharToUtf8(text, arg.c_str());
        std::printf("[command] 0x%08x%s%s\n", commandNumber, arg.empty() ? "" : " ", text.c_str());
    }
    state().runs.push_back(CommandRunRecord{commandNumber, arg, false});
    // Kept as an index because a handler may run further commands, which can move the vector's
    // contents and would leave a reference dangling.
    size_t index = state().runs.size() - 1;
    // The host carries out this number itself, before looking at published handlers. The argument
    // is the task ID, trimmed because it may come with blanks around it.
    if (commandNumber == HOSTCMD_UnloadApplication) {
        bool ran = dgnhost_unloadTask(trimmed(arg).c_str(), UNLOAD_REASON_Command) == SUCCESS;
        state().runs[index].ran = ran;
        return ran ? 0 : ERROR;
    }
    MdlCommandFunc handler = findHandler(commandNumber);
    if (!handler)
        return ERROR;
    // Set before the call, so a handler that looks at the run log finds its own entry already
    // marked. A command without a handler stays in the log with ran false.
    state().runs[index].ran = true;
    handler(arg.c_str());
    return 0;
}

UInt32 dgnhost_findKeyinCommand(const WChar* keyin, WString* argument)
{
    if (!keyin)
        return 0;
    KeyinWords words = splitWords(keyin);
    size_t best = 0;
    UInt32 number = 0;
    for (const TaskCommands& t : state().tasks) {
        for (const CommandTableResource::Command& c : t.keyins) {
            size_t n = matchingWords(c.words, words);
            if (n > best) {
                best = n;
                number = static_cast<UInt32>(c.number);
            }
        }
    }
    // A nonzero number means that best is at least 1, which keeps best - 1 a valid index.
    if (number && argument)
        *argument = trimmed(WString(keyin).substr(words.ends[best - 1]));
    return number;
}

bool dgnhost_findCommandWords(const WChar* taskId, UInt64 commandNumber, WString* words)
{
    if (!taskId)
        return false;
    // Key-in tables hold plain numbers, so a published number is reduced first. Task IDs are
    // compared without regard to ASCII case.
    const UInt32 plain = queuedNumber(commandNumber);
    std::string task = upperUtf8(taskId);
    for (const TaskCommands& t : state().tasks) {
        if (upperUtf8(t.taskId.c_str()) != task)
            continue;
        for (const CommandTableResource::Command& c : t.keyins) {
            if (c.number != plain)
                continue;
            if (words)
                BeStringUtilities::Utf8ToWChar(*words, c.words.c_str());
            return true;
        }
    }
    return false;
}

int dgnhost_runKeyinCommand(const WChar* keyin)
{
    WString argument;
    UInt32 number = dgnhost_findKeyinCommand(keyin, &argument);
    if (!number)
        return ERROR;
    return dgnhost_runCommand(number, argument.c_str());
}

// ---- the input monitor's view of queued commands ----------------------------------
namespace {
// The monitor sees each queued command before it runs, with where it came
// from: a push button's command carries the button's value.
void monitorQueuedCommand(const CommandQueueRecord& command)
{
    InputMonitorElement input;
    input.type = INPUTTYPE_Command;
    input.commandNumber = queuedNumber(command.commandNumber);
    const WChar* task = mdlSystem_getCurrTaskID();
    input.taskId = task ? WString(task) : WString();
    input.unparsed = command.hasArgument ? command.argument : WString();
    // Push buttons are recognised by a nonzero value only; a button command queued with value 0 is
    // reported as coming from the application.
    input.source = command.commandValue != 0 ? INPUTSOURCE_Dialog : INPUTSOURCE_Application;
    dgnhost_monitorInput(input);
}
}  // namespace

// Input is processed before the first command and again after each one, so input that a command
// queues is handled before the next command. The loop also takes commands queued by handlers and
// ends when none are left. The result counts queued commands, not input.
int dgnhost_runQueues()
{
    int ran = 0;
    dgnhost_processInputQueue();
    dgnhost_finishScheduledUnload();
    CommandQueueRecord command;
    // The record is off the queue before it runs, so the handler can add to or clear the queue
    // freely.
    while (cmdQueuePrivate_popFront(&command)) {
        monitorQueuedCommand(command);
        dgnhost_runCommand(queuedNumber(command.commandNumber),
                           command.hasArgument ? command.argument.c_str() : nullptr);
        ++ran;
        dgnhost_processInputQueue();
        dgnhost_finishScheduledUnload();
    }
    return ran;
}

// Notes how much input and how many commands exist now, for dgnhost_runQueuesSince to leave the
// earlier ones alone.
DgnhostQueueMark dgnhost_queueMark()
{
    return DgnhostQueueMark{size_t(dgnhost_inputRecordCount()), cmdQueuePrivate_lastSequence()};
}

int dgnhost_runQueuesSince(const DgnhostQueueMark& mark)
{
    const int firstKeyin = int(mark.keyinRecords);
    int ran = 0;
    dgnhost_processInputQueueFrom(firstKeyin);
    CommandQueueRecord command;
    // Searched afresh each round, because a command may queue others or publish new handlers.
    // Commands from before the mark, and those with no handler, stay queued in their order.
    while (cmdQueuePrivate_popFirst(&command, [&mark](const CommandQueueRecord& r) {
        return r.sequence > mark.lastCommand && findHandler(queuedNumber(r.commandNumber));
    })) {
        monitorQueuedCommand(command);
        dgnhost_runCommand(queuedNumber(command.commandNumber),
                           command.hasArgument ? command.argument.c_str() : nullptr);
        ++ran;
        dgnhost_processInputQueueFrom(firstKeyin);
    }
    return ran;
}

void dgnhost_setCommandEcho(bool echo) { state().echo = echo; }

int dgnhost_commandRunCount() { return static_cast<int>(state().runs.size()); }

const CommandRunRecord* dgnhost_getCommandRun(int index)
{
    if (index < 0 || index >= dgnhost_commandRunCount())
        return nullptr;
    // Points into a vector that grows with each run, so the pointer should be used before another
    // command runs.
    return &state().runs[static_cast<size_t>(index)];
}

int dgnhost_sentCommandCount() { return static_cast<int>(state().sent.size()); }

const SentCommandRecord* dgnhost_getSentCommand(int index)
{
    if (index < 0 || index >= dgnhost_sentCommandCount())
        return nullptr;
    return &state().sent[static_cast<size_t>(index)];
}

int dgnhost_publishedCommandCount()
{
    int count = 0;
    for (const TaskCommands& t : state().tasks)
        count += static_cast<int>(t.numbers.size());
    return count;
}

const MdlCommandNumber* dgnhost_getPublishedCommand(int index)
{
    // Treats the tasks' tables as one list. With tables of 3 and 2 rows, index 4 skips the first,
    // becomes 1 and gives the second row of the second. A negative index gives null.
    for (const TaskCommands& t : state().tasks) {
        if (index < static_cast<int>(t.numbers.size()))
            return index < 0 ? nullptr : &t.numbers[static_cast<size_t>(index)];
        index -= static_cast<int>(t.numbers.size());
    }
    return nullptr;
}

int dgnhost_commandNumberPublishCount() { return state().publishCount; }

void dgnhost_dropTaskCommands(const WChar* taskId)
{
    WString id(taskId);
    auto& tasks = state().tasks;
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
        // The ID must match exactly here, case included.
        if (it->taskId != id)
            continue;
        // Commands it queued for itself never reach it.
        std::vector<MdlCommandNumber> numbers = it->numbers;
        cmdQueuePrivate_removeIf([&numbers](const CommandQueueRecord& r) {
            for (const MdlCommandNumber& row : numbers)
                if (static_cast<UInt32>(row.commandNumber >> 32) == static_cast<UInt32>(r.commandNumber))
                    return true;
            return false;
        });
        // Done after the queue has been filtered. The erase invalidates the iterator, so the
        // function returns without going round the loop again.
        tasks.erase(it);
        // With no task left there are no key-in tables to search, so the host's hook is removed;
        // loading a table sets it again.
        if (tasks.empty())
            dgnhost_setKeyinHandler(nullptr, nullptr);
        return;
    }
}

// Clears the tasks and both logs and unhooks key-ins. The echo setting and the commands still in
// the queue are kept.
void dgnhost_resetCommands()
{
    state().tasks.clear();
    state().runs.clear();
    state().sent.clear();
    state().publishCount = 0;
    dgnhost_setKeyinHandler(nullptr, nullptr);
}
