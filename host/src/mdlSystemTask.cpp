/*
 * Tracks which tasks are loaded and takes them out of the host, either at once through
 * dgnhost_unloadTask or later, when mdlSystem_scheduleUnload has left a request for
 * dgnhost_finishScheduledUnload. Both ways end in releaseTask, which drops what the task
 * registered and then calls the driver's unloader. The same state holds a request to end the
 * process, which can be recorded instead of carried out.
 */
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"

#include <cstdlib>
#include <vector>

#include "mdlCExpression.h"
#include "mdlCExpressionDriver.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"

namespace {
struct TaskState
{
    std::vector<WString> loaded;
    std::vector<WString> unloaded;
    DgnhostTaskUnloader unloader = nullptr;
    void* unloaderData = nullptr;
    int scheduleCount = 0;
    bool unloadScheduled = false;
    bool unloading = false;  // the unload hook is running
    bool processEndIntercepted = false;
    bool processEndRequested = false;
    int exitStatus = 0;
};

TaskState& state()
{
    static TaskState s;
    return s;
}

bool sameTask(const WString& a, const WString& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters by hand, 'a' (97) minus 32 being 'A' (65), so no locale plays a
        // part; other characters must match exactly.
        char16_t x = a[i] >= u'a' && a[i] <= u'z' ? static_cast<char16_t>(a[i] - 32) : a[i];
        char16_t y = b[i] >= u'a' && b[i] <= u'z' ? static_cast<char16_t>(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

std::vector<WString>::iterator findLoaded(const WChar* taskId)
{
    WString id(taskId);
    auto& loaded = state().loaded;
    for (auto it = loaded.begin(); it != loaded.end(); ++it)
        if (sameTask(*it, id))
            return it;
    return loaded.end();
}

// Everything of the task goes: hooks, queued commands, command table and
// numbers; then its code. The id is a copy: the task list's own entry goes.
void releaseTask(WString taskId)
{
    dgnhost_dropTaskHooks(taskId.c_str());
    dgnhost_dropTaskCommands(taskId.c_str());
    dgnhost_dropTaskDialogHooks(taskId.c_str());
    dgnhost_dropTaskSymbolSets(taskId.c_str());
    auto it = findLoaded(taskId.c_str());
    if (it != state().loaded.end())
        state().loaded.erase(it);
    state().unloaded.push_back(taskId);
    // The unloader comes last, because the hooks and commands dropped above may point into the
    // code it takes away.
    if (state().unloader)
        state().unloader(taskId.c_str(), state().unloaderData);
}
}  // namespace

bool mdlSystem_isTaskLoaded(const WChar* taskId) { return taskId && findLoaded(taskId) != state().loaded.end(); }

void mdlSystem_scheduleUnload()
{
    ++state().scheduleCount;
    // A request made from within the unload hook is counted but not scheduled, since that task is
    // already on its way out.
    if (!state().unloading)
        state().unloadScheduled = true;
}

void mdlSystem_exit(int exitStatus)
{
    state().processEndRequested = true;
    state().exitStatus = exitStatus;
    // When the end is intercepted, the call returns and the caller's code goes on; std::exit does
    // not return.
    if (!state().processEndIntercepted)
        std::exit(exitStatus);
}

void dgnhost_loadTask(const WChar* taskId)
{
    if (taskId && *taskId && !mdlSystem_isTaskLoaded(taskId))
        state().loaded.push_back(WString(taskId));
}

void dgnhost_setTaskUnloader(DgnhostTaskUnloader unloader, void* userData)
{
    state().unloader = unloader;
    state().unloaderData = userData;
}

StatusInt dgnhost_unloadTask(const WChar* taskId, int reason)
{
    if (!mdlSystem_isTaskLoaded(taskId))
        return ERROR;
    // The check above ensures a match, so the iterator can be dereferenced. From here on the
    // stored spelling of the id is used, not the caller's.
    WString id = *findLoaded(taskId);
    // The unload hook is fired for the current task; another task is released without it.
    if (sameTask(id, WString(mdlSystem_getCurrTaskID()))) {
        state().unloading = true;
        dgnhost_fireUnload(reason);
        state().unloading = false;
        // The task goes now, so an earlier request must not make dgnhost_finishScheduledUnload act
        // again.
        state().unloadScheduled = false;
    }
    releaseTask(id);
    return SUCCESS;
}

bool dgnhost_finishScheduledUnload()
{
    if (!state().unloadScheduled)
        return false;
    // This path does not fire the unload hook. The result true means that a request was pending,
    // even if the task was no longer in the list.
    state().unloadScheduled = false;
    WString id(mdlSystem_getCurrTaskID());
    if (mdlSystem_isTaskLoaded(id.c_str()))
        releaseTask(*findLoaded(id.c_str()));
    return true;
}

int dgnhost_scheduleUnloadCount() { return state().scheduleCount; }

bool dgnhost_isUnloadScheduled() { return state().unloadScheduled; }

int dgnhost_unloadedTaskCount() { return static_cast<int>(state().unloaded.size()); }

const WChar* dgnhost_getUnloadedTask(int index)
{
    if (index < 0 || index >= dgnhost_unloadedTaskCount())
        return nullptr;
    return state().unloaded[static_cast<size_t>(index)].c_str();
}

void dgnhost_setProcessEndIntercepted(bool intercepted) { state().processEndIntercepted = intercepted; }

bool dgnhost_processEndRequested(int* exitStatus)
{
    if (exitStatus && state().processEndRequested)
        *exitStatus = state().exitStatus;
    return state().processEndRequested;
}

// The unloader and the interception setting stay as the driver set them.
void dgnhost_resetTasks()
{
    TaskState& s = state();
    s.loaded.clear();
    s.unloaded.clear();
    s.scheduleCount = 0;
    s.unloadScheduled = false;
    s.unloading = false;
    s.processEndRequested = false;
    s.exitStatus = 0;
}
