#include "mdlInput.h"

#include <cerrno>
#include <deque>
#include <vector>

#include "mdlFile.h"
#include "msProcess.h"

namespace {

std::vector<InputQueueRecord> g_record;
std::deque<size_t> g_queue;   // indices into g_record
DgnhostKeyinHandler g_handler = nullptr;
void* g_handlerData = nullptr;

StatusInt queueKeyin(const WChar* keyin, int literal, int position, const WChar* taskId, int source,
                     bool synchronized)
{
    if (!keyin || !keyin[0])
        return ERROR;
    InputQueueRecord entry{};
    entry.kind = INPUTENTRY_Keyin;
    entry.keyin = keyin;
    entry.synchronized = synchronized;
    entry.literal = literal;
    entry.position = position;
    entry.taskId = taskId ? WString(taskId) : WString();
    entry.source = source;
    entry.exitCode = -1;
    g_record.push_back(entry);
    if (position == INPUTQ_HEAD)
        g_queue.push_front(g_record.size() - 1);
    else
        g_queue.push_back(g_record.size() - 1);
    return SUCCESS;
}

bool isBlank(WChar c) { return c == u' ' || c == u'\t'; }

// The command line of a "DOS" key-in (any case; the word alone or followed
// by blanks); false for any other key-in.
bool dosCommandLine(const WString& keyin, WString& commandLine)
{
    size_t i = 0;
    while (i < keyin.size() && isBlank(keyin[i]))
        ++i;
    if (keyin.size() - i < 3)
        return false;
    const char16_t word[] = u"dos";
    for (int k = 0; k < 3; ++k) {
        WChar c = keyin[i + k];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WChar>(c - u'A' + u'a');
        if (c != word[k])
            return false;
    }
    i += 3;
    if (i < keyin.size() && !isBlank(keyin[i]))
        return false;
    commandLine = keyin.substr(i);
    return true;
}

void runDos(InputQueueRecord& entry, const WString& commandLine)
{
    std::vector<WString> args;
    std::vector<bool> quoted;
    msProcess_splitCommandLine(args, commandLine.c_str(), &quoted);
    bool wait = msProcess_dropStartPrefix(args, quoted) || entry.synchronized;
    entry.actedOn = true;
    if (args.empty()) {
        entry.result = EINVAL;  // nothing to start
        return;
    }
    int exitCode = -1;
    UInt32 attributes = 0;
    if (!msProcess_isProgram(args[0].c_str()) && mdlFile_getAttributes(&attributes, args[0].c_str()) == SUCCESS)
        entry.result = msProcess_openDocument(args[0].c_str(), wait, &exitCode);   // a document or folder
    else
        entry.result = msProcess_start(args, wait, &exitCode);
    entry.exitCode = wait && entry.result == 0 ? exitCode : -1;
}

}  // namespace

StatusInt mdlInput_sendKeyin(const WChar* keyin, int literal, int position, const WChar* taskId)
{
    return queueKeyin(keyin, literal, position, taskId, 0, false);
}

StatusInt mdlInput_sendSynchronizedKeyin(const WChar* keyin, int literal, int position, const WChar* taskId)
{
    return queueKeyin(keyin, literal, position, taskId, 0, true);
}

StatusInt mdlInput_sendKeyinFrom(const WChar* keyin, int literal, int position, const WChar* taskId, int source)
{
    return queueKeyin(keyin, literal, position, taskId, source, false);
}

StatusInt mdlInput_sendSynchronizedKeyinFrom(const WChar* keyin, int literal, int position, const WChar* taskId,
                                             int source)
{
    return queueKeyin(keyin, literal, position, taskId, source, true);
}

StatusInt mdlInput_sendResume(int queue)
{
    InputQueueRecord entry{};
    entry.kind = INPUTENTRY_Resume;
    entry.position = queue;
    entry.processed = true;
    entry.actedOn = true;
    entry.exitCode = -1;
    g_record.push_back(entry);
    return SUCCESS;
}

void dgnhost_setKeyinHandler(DgnhostKeyinHandler handler, void* userData)
{
    g_handler = handler;
    g_handlerData = userData;
}

int dgnhost_processInputQueue()
{
    int processed = 0;
    while (!g_queue.empty()) {
        size_t index = g_queue.front();
        g_queue.pop_front();
        // Copy the text: a handler may queue further key-ins (and so move the record).
        WString keyin = g_record[index].keyin;
        WString commandLine;
        if (dosCommandLine(keyin, commandLine)) {
            runDos(g_record[index], commandLine);
        } else if (g_handler) {
            int result = g_handler(keyin.c_str(), g_handlerData);
            g_record[index].result = result;
            g_record[index].actedOn = result == 0;
        }
        g_record[index].processed = true;
        ++processed;
    }
    return processed;
}

int dgnhost_pendingKeyins() { return static_cast<int>(g_queue.size()); }

int dgnhost_inputRecordCount() { return static_cast<int>(g_record.size()); }

const InputQueueRecord* dgnhost_getInputRecord(int index)
{
    if (g_record.empty())
        return nullptr;
    if (index == -1)
        return &g_record.back();
    if (index < 0 || static_cast<size_t>(index) >= g_record.size())
        return nullptr;
    return &g_record[static_cast<size_t>(index)];
}

void dgnhost_clearInput()
{
    g_queue.clear();
    g_record.clear();
}
