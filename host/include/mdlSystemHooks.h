// The host's event hooks: an application registers one function per host
// event, and the host calls it when the event happens (its own operations:
// opening a design file, writing an element, attaching a reference, ...)
// or when a test fires the event through the driver (mdlSystemHooksDriver.h).
//
// Each kind of hook has its own function type (below); mdlSystem_setFunction
// takes the function as a plain pointer and the host calls it as its kind's
// type. A hook belongs to the task that registered it (the running
// application, mdlSystem_getCurrTaskID); unloading the task drops its hooks.
// Registering a kind again replaces the function; a null function removes
// it. Every registration is recorded in order for tests to read.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

struct MSElementDescr;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// The kinds of event hooks, numbered in the order the plug-in registers
// them at start-up.
enum SystemHookType : int
{
    SYSTEMHOOK_Unload = 1,               // int (int reason)
    SYSTEMHOOK_Reload = 2,               // void ()
    SYSTEMHOOK_NewDesignFile = 3,        // void (const WChar* path, int state)
    SYSTEMHOOK_FenceChanged = 4,         // void ()
    SYSTEMHOOK_ElmDscrWritten = 5,       // int (int kind, model, filePos, new, old, MSElementDescr** out)
    SYSTEMHOOK_ColorMapChanged = 6,      // void ()
    SYSTEMHOOK_PreprocessKeyin = 7,      // int (const WChar* keyin)
    SYSTEMHOOK_InputMonitor = 8,         // int (const InputMonitorEvent* event), mdlInput_setMonitorFunction
    SYSTEMHOOK_RefAttached = 9,          // int (DgnModelRefP attachment)
    SYSTEMHOOK_RefDetached = 10,         // int (DgnModelRefP parent, const WChar* fileName)
    SYSTEMHOOK_RefModified = 11,         // int (DgnModelRefP parent, DgnModelRefP attachment)
    SYSTEMHOOK_ModelChanged = 12,        // void (DgnModelRefP model, int changeType)
    SYSTEMHOOK_LevelChanged = 13,        // void (DgnModelRefP model, UInt32 levelId, int changeType)
    SYSTEMHOOK_WorkspaceChanged = 14,    // void ()
    SYSTEMHOOK_CacheFill = 15,           // void (DgnModelRefP model)
    SYSTEMHOOK_CacheFilled = 16,         // void (DgnModelRefP model)
    SYSTEMHOOK_UndoRedo = 17,            // void ()
    SYSTEMHOOK_ChangeTrack = 18,         // void (new, old, const ChangeTrackInfo* info)
    SYSTEMHOOK_CompressDesign = 19,      // int (void* unused, int state)
    SYSTEMHOOK_ActiveParamChanged = 20,  // int (int parameter)
    SYSTEMHOOK_LockChanged = 21,         // int (int lock)
    SYSTEMHOOK_SaveSettings = 22,        // int ()
};
constexpr int SYSTEMHOOK_COUNT = 22;

// States of the new-design-file hook: the old file closes, then the new one
// has been opened.
constexpr int NEWFILE_STATE_Closing = 0;
constexpr int NEWFILE_STATE_Opened = 1;
// Change types of the model-changed hook.
constexpr int MODELCHANGE_Activated = 5;    // a model became the active model
constexpr int MODELCHANGE_Properties = 17;  // the active model's properties changed
// Change type of the level-changed hook: a level's settings changed.
constexpr int LEVELCHANGE_Settings = 1;
// Kinds of the element-written hook and what it answers.
constexpr int ELMWRITE_Append = 1;
constexpr int ELMWRITE_Delete = 2;
constexpr int ELMWRITE_Replace = 3;
constexpr int ELMWRITE_Unchanged = 0;  // write the element as it is
constexpr int ELMWRITE_Cancelled = 1;  // the change is cancelled
constexpr int ELMWRITE_UseOutput = 2;  // write the copy the hook put into *out
// The input monitor's event type of a completed data point or reset.
constexpr int INPUTEVENT_Completed = 515;
// The lock-changed hook's number of the annotation scale lock (the lock
// LOCK_AnnotationScale of mdlParams.h); other locks keep their numbers.
constexpr int LOCKCHANGE_AnnotationScale = 20;
// Change actions of the change-tracking hook.
constexpr int CHANGETRACK_Modified = 3;
constexpr int CHANGETRACK_Added = 4;

struct InputMonitorEvent
{
    int type;  // INPUTEVENT_* and the host's other event types
};

struct ChangeTrackInfo
{
    int action;          // CHANGETRACK_*
    DgnModelRefP model;  // the model the element belongs to
};

typedef int (*SystemUnloadFunc)(int reason);
typedef void (*SystemVoidFunc)();
typedef void (*SystemNewDesignFileFunc)(const WChar* path, int state);
typedef int (*SystemElmDscrWrittenFunc)(int kind, DgnModelRefP model, UInt32 filePos, MSElementDescr* newDscr,
                                        MSElementDescr* oldDscr, MSElementDescr** out);
typedef int (*SystemKeyinFunc)(const WChar* keyin);
typedef int (*SystemInputMonitorFunc)(const InputMonitorEvent* event);
typedef int (*SystemRefAttachedFunc)(DgnModelRefP attachment);
typedef int (*SystemRefDetachedFunc)(DgnModelRefP parent, const WChar* fileName);
typedef int (*SystemRefModifiedFunc)(DgnModelRefP parent, DgnModelRefP attachment);
typedef void (*SystemModelChangedFunc)(DgnModelRefP model, int changeType);
typedef void (*SystemLevelChangedFunc)(DgnModelRefP model, UInt32 levelId, int changeType);
typedef void (*SystemModelFunc)(DgnModelRefP model);
typedef void (*SystemChangeTrackFunc)(MSElementDescr* newDscr, MSElementDescr* oldDscr, const ChangeTrackInfo* info);
typedef int (*SystemCompressFunc)(void* unused, int state);
typedef int (*SystemIntFunc)(int value);
typedef int (*SystemNoArgIntFunc)();

// Registers the running task's function for a kind of hook (null removes
// it). ERROR for an unknown kind.
StatusInt mdlSystem_setFunction(int hookType, void* function);
// The input monitor: mode says which events reach it (recorded; every event
// reaches it in the stand-in).
StatusInt mdlInput_setMonitorFunction(int mode, SystemInputMonitorFunc function);
