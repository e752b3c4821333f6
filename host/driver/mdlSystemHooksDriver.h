// The driver of the event hooks (mdlSystemHooks.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlSystemHooks.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "mdlSystemHooks.h"

// ---- firing events (the host's own operations call these too) -----------------
// Each calls the registered hook of that kind, when there is one, and
// returns its answer; without a hook the "go on" answer (0).
int dgnhost_fireUnload(int reason);
void dgnhost_fireReload();
void dgnhost_fireNewDesignFile(const WChar* path, int state);
void dgnhost_fireFenceChanged();
int dgnhost_fireElmDscrWritten(int kind, DgnModelRefP model, UInt32 filePos, MSElementDescr* newDscr,
                               MSElementDescr* oldDscr, MSElementDescr** out);
void dgnhost_fireColorMapChanged();
int dgnhost_firePreprocessKeyin(const WChar* keyin);
int dgnhost_fireInputMonitor(int eventType);
int dgnhost_fireRefAttached(DgnModelRefP attachment);
int dgnhost_fireRefDetached(DgnModelRefP parent, const WChar* fileName);
int dgnhost_fireRefModified(DgnModelRefP parent, DgnModelRefP attachment);
void dgnhost_fireModelChanged(DgnModelRefP model, int changeType);
void dgnhost_fireLevelChanged(DgnModelRefP model, UInt32 levelId, int changeType);
void dgnhost_fireWorkspaceChanged();
void dgnhost_fireCacheFill(DgnModelRefP model);
void dgnhost_fireCacheFilled(DgnModelRefP model);
void dgnhost_fireUndoRedo();
void dgnhost_fireChangeTrack(MSElementDescr* newDscr, MSElementDescr* oldDscr, const ChangeTrackInfo* info);
int dgnhost_fireCompressDesign(int state);
int dgnhost_fireActiveParamChanged(int parameter);
int dgnhost_fireLockChanged(int lock);
int dgnhost_fireSaveSettings();

// ---- what is registered --------------------------------------------------------
struct HookRegistration
{
    int hookType;     // SystemHookType
    WString taskId;   // the task that registered it
    int monitorMode;  // the input monitor's mode; 0 for the others
    bool removed;     // a null function was registered
};
// Registrations in the order they were made (also those since dropped).
int dgnhost_hookRegistrationCount();
const HookRegistration* dgnhost_getHookRegistration(int index);
// Whether a function is registered for the kind now.
bool dgnhost_isHookRegistered(int hookType);
// How many hooks are registered now.
int dgnhost_registeredHookCount();
// Drops the hooks of a task (unloading it).
void dgnhost_dropTaskHooks(const WChar* taskId);
// Drops every hook and forgets the registrations.
void dgnhost_resetHooks();
