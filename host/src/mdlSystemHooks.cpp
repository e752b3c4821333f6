/*
 * Keeps one callback slot per kind of hook and calls it when the host reports an event. Both
 * setters go through registerHook, which fills the slot and adds an entry to a record of
 * registrations; the dgnhost_fire functions read the slot and pass the event on. An empty slot is
 * no error: the event is dropped or answered with a neutral value. The slots hold untyped
 * pointers, so a function must have the signature that the fire function of its kind casts to.
 */
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

#include <vector>

#include "mdlCommandQueue.h"

namespace {
struct RegisteredHook
{
    void* function = nullptr;
    WString taskId;
};

// One slot per kind of hook (index = SystemHookType) and the record of
// every registration in order.
struct HookState
{
    // The kinds count from 1, so the extra element lets a kind serve directly as the index; slot 0
    // stays empty.
    RegisteredHook hooks[SYSTEMHOOK_COUNT + 1];
    std::vector<HookRegistration> registrations;
};

HookState& state()
{
    static HookState s;
    return s;
}

bool validType(int hookType) { return hookType >= 1 && hookType <= SYSTEMHOOK_COUNT; }

StatusInt registerHook(int hookType, void* function, int monitorMode)
{
    if (!validType(hookType))
        return ERROR;
    WString task(mdlSystem_getCurrTaskID());
    // The new function replaces the one before it, whichever task had set that. A null function
    // clears the slot together with its task id.
    state().hooks[hookType] = RegisteredHook{function, function ? task : WString()};
    // Clearing a hook is recorded too, with true in the last field, so the record shows the
    // history and not the present state.
    state().registrations.push_back(HookRegistration{hookType, task, monitorMode, function == nullptr});
    return SUCCESS;
}

template <typename Func>
Func hook(int hookType)
{
    // The index is not checked here, so the caller must pass a valid kind; the fire functions use
    // the named constants.
    return reinterpret_cast<Func>(state().hooks[hookType].function);
}
}  // namespace

StatusInt mdlSystem_setFunction(int hookType, void* function) { return registerHook(hookType, function, 0); }

// The mode goes into the registration record; dgnhost_fireInputMonitor calls the hook without
// looking at it.
StatusInt mdlInput_setMonitorFunction(int mode, SystemInputMonitorFunc function)
{
    return registerHook(SYSTEMHOOK_InputMonitor, reinterpret_cast<void*>(function), mode);
}

int dgnhost_fireUnload(int reason)
{
    // The pointer is copied out of the slot before the call, so the hook may replace or clear its
    // own registration while it runs.
    auto f = hook<SystemUnloadFunc>(SYSTEMHOOK_Unload);
    return f ? f(reason) : 0;
}

void dgnhost_fireReload()
{
    if (auto f = hook<SystemVoidFunc>(SYSTEMHOOK_Reload))
        f();
}

void dgnhost_fireNewDesignFile(const WChar* path, int fileState)
{
    if (auto f = hook<SystemNewDesignFileFunc>(SYSTEMHOOK_NewDesignFile))
        f(path, fileState);
}

void dgnhost_fireFenceChanged()
{
    if (auto f = hook<SystemVoidFunc>(SYSTEMHOOK_FenceChanged))
        f();
}

int dgnhost_fireElmDscrWritten(int kind, DgnModelRefP model, UInt32 filePos, MSElementDescr* newDscr,
                               MSElementDescr* oldDscr, MSElementDescr** out)
{
    // Without a hook the answer is ELMWRITE_Unchanged, and out keeps what the caller put there.
    auto f = hook<SystemElmDscrWrittenFunc>(SYSTEMHOOK_ElmDscrWritten);
    return f ? f(kind, model, filePos, newDscr, oldDscr, out) : ELMWRITE_Unchanged;
}

void dgnhost_fireColorMapChanged()
{
    if (auto f = hook<SystemVoidFunc>(SYSTEMHOOK_ColorMapChanged))
        f();
}

int dgnhost_firePreprocessKeyin(const WChar* keyin)
{
    auto f = hook<SystemKeyinFunc>(SYSTEMHOOK_PreprocessKeyin);
    return f ? f(keyin) : 0;
}

int dgnhost_fireInputMonitor(int eventType)
{
    // The event lives on the stack for this one call, so a hook must not keep the pointer.
    InputMonitorEvent event{eventType};
    auto f = hook<SystemInputMonitorFunc>(SYSTEMHOOK_InputMonitor);
    return f ? f(&event) : 0;
}

int dgnhost_fireRefAttached(DgnModelRefP attachment)
{
    auto f = hook<SystemRefAttachedFunc>(SYSTEMHOOK_RefAttached);
    return f ? f(attachment) : 0;
}

int dgnhost_fireRefDetached(DgnModelRefP parent, const WChar* fileName)
{
    auto f = hook<SystemRefDetachedFunc>(SYSTEMHOOK_RefDetached);
    return f ? f(parent, fileName) : 0;
}

int dgnhost_fireRefModified(DgnModelRefP parent, DgnModelRefP attachment)
{
    auto f = hook<SystemRefModifiedFunc>(SYSTEMHOOK_RefModified);
    return f ? f(parent, attachment) : 0;
}

void dgnhost_fireModelChanged(DgnModelRefP model, int changeType)
{
    if (auto f = hook<SystemModelChangedFunc>(SYSTEMHOOK_ModelChanged))
        f(model, changeType);
}

void dgnhost_fireLevelChanged(DgnModelRefP model, UInt32 levelId, int changeType)
{
    if (auto f = hook<SystemLevelChangedFunc>(SYSTEMHOOK_LevelChanged))
        f(model, levelId, changeType);
}

void dgnhost_fireWorkspaceChanged()
{
    if (auto f = hook<SystemVoidFunc>(SYSTEMHOOK_WorkspaceChanged))
        f();
}

void dgnhost_fireCacheFill(DgnModelRefP model)
{
    if (auto f = hook<SystemModelFunc>(SYSTEMHOOK_CacheFill))
        f(model);
}

void dgnhost_fireCacheFilled(DgnModelRefP model)
{
    if (auto f = hook<SystemModelFunc>(SYSTEMHOOK_CacheFilled))
        f(model);
}

void dgnhost_fireUndoRedo()
{
    if (auto f = hook<SystemVoidFunc>(SYSTEMHOOK_UndoRedo))
        f();
}

void dgnhost_fireChangeTrack(MSElementDescr* newDscr, MSElementDescr* oldDscr, const ChangeTrackInfo* info)
{
    if (auto f = hook<SystemChangeTrackFunc>(SYSTEMHOOK_ChangeTrack))
        f(newDscr, oldDscr, info);
}

int dgnhost_fireCompressDesign(int compressState)
{
    auto f = hook<SystemCompressFunc>(SYSTEMHOOK_CompressDesign);
    return f ? f(nullptr, compressState) : 0;
}

int dgnhost_fireActiveParamChanged(int parameter)
{
    auto f = hook<SystemIntFunc>(SYSTEMHOOK_ActiveParamChanged);
    return f ? f(parameter) : 0;
}

int dgnhost_fireLockChanged(int lock)
{
    auto f = hook<SystemIntFunc>(SYSTEMHOOK_LockChanged);
    return f ? f(lock) : 0;
}

int dgnhost_fireSaveSettings()
{
    auto f = hook<SystemNoArgIntFunc>(SYSTEMHOOK_SaveSettings);
    return f ? f() : 0;
}

int dgnhost_hookRegistrationCount() { return static_cast<int>(state().registrations.size()); }

// The pointer leads into the vector and holds until the next registration or reset, since a
// growing vector may move its elements.
const HookRegistration* dgnhost_getHookRegistration(int index)
{
    if (index < 0 || index >= dgnhost_hookRegistrationCount())
        return nullptr;
    return &state().registrations[static_cast<size_t>(index)];
}

// validType comes first, because it keeps a bad kind from being used as an index.
bool dgnhost_isHookRegistered(int hookType) { return validType(hookType) && state().hooks[hookType].function; }

int dgnhost_registeredHookCount()
{
    int count = 0;
    for (int type = 1; type <= SYSTEMHOOK_COUNT; ++type)
        count += dgnhost_isHookRegistered(type) ? 1 : 0;
    return count;
}

void dgnhost_dropTaskHooks(const WChar* taskId)
{
    WString task(taskId);
    // Empties the slots that this task filled and leaves those of other tasks alone. The
    // registration record keeps its entries.
    for (RegisteredHook& h : state().hooks)
        if (h.function && h.taskId == task)
            h = RegisteredHook{};
}

// Unlike dgnhost_dropTaskHooks, this also empties the record, so its indexes start again at 0.
void dgnhost_resetHooks()
{
    for (RegisteredHook& h : state().hooks)
        h = RegisteredHook{};
    state().registrations.clear();
}
