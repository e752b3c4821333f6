// mainHooks: the host event hooks of the plug-in, the unload sequence, the
// block flag for watermark updates and the dialog-hook table.
//
// Every hook ignores null arguments and types it does not handle and
// answers the host's "go on" (0).
#pragma once
#include "mdlSystemHooks.h"
#include "msDialog.h"
#include "tlTypes.h"

// ---- the hooks, in the order the start-up registers them ----
int mainHooks_unload(int reason);
void mainHooks_reload();
void mainHooks_newDesignFile(const WChar* path, int state);
void mainHooks_systemFenceChanged();
int mainHooks_elmDSPWritten(int kind, DgnModelRefP model, UInt32 filePos, MSElementDescr* newDscr,
                            MSElementDescr* oldDscr, MSElementDescr** out);
void mainHooks_colourTableChanged();
int mainHooks_preprocessKeyin(const WChar* keyin);
int mainHooks_monitorFunc(const InputMonitorEvent* event);
int mainHooks_refAttached(DgnModelRefP attachment);
int mainHooks_refDetached(DgnModelRefP parent, const WChar* fileName);
int mainHooks_refModified(DgnModelRefP parent, DgnModelRefP attachment);
void mainHooks_modelChanged(DgnModelRefP model, int changeType);
void mainHooks_levelChange(DgnModelRefP model, UInt32 levelId, int changeType);
void mainHooks_workspaceChanged();
void mainHooks_dgnCacheFill(DgnModelRefP model);
void mainHooks_dgnCacheFilled(DgnModelRefP model);
void mainHooks_undoCommand();
void mainHooks_changeTrackChanged(MSElementDescr* newDscr, MSElementDescr* oldDscr, const ChangeTrackInfo* info);
int main_onCompressDesign(void* unused, int state);
int mainHooks_activeParamChanged(int parameter);
int main_onLockChanged(int lock);
int mainHooks_saveSettings();

// Registers the hooks above with the host, in that order (the input
// monitor with mode 3).
void mainHooks_registerAll();

// The per-file reset (state 0: the conform flash timer stopped, the current
// error forgotten, the drafting chain's pending steps dropped, the transient
// watermark erased) and the set-up of an opened file (state 1): the option
// windows closed; the conform level selection rebuilt by the default level
// mode with its summary; the conform engine initialised on the loaded
// tables; the editor's pickers following its level; outside reports the
// main menu refreshed, the drawing scale read (the scale prompt when no
// source gives one), the active watermarks forgotten and their update
// queued (0x031e0800, graphics mode, unless already queued), the
// colour-table check (0x03181a00) queued when the configuration lists
// tables, allows no other and asks on file open, the report generator
// refreshed and, with the active file locked in, its list replaced by the
// model; the watermark cross symbology and the drawing-scale text rebuilt;
// the feature tables chosen (below); the drafting dialogs reopened, the
// colour table read, the viewer's icons redrawn and, when the
// configuration asks, the windows reordered (0x03111a00).
//
// The tables: nothing while a report over a list of files holds the
// choice (biSuspendTableLoad) or the editor is open for editing. With
// branding not loaded (_TRELVAMOND_BRANDING_DISABLE_AUTOLOAD, or the
// report's branding override) a certifying report brands the design with
// the loaded tables; otherwise, logged in, ftm_checkFeatureTable loads
// what the branding names. During a report its outcome is logged
// (errorMsg_logInfoV); a design the branding cannot load takes the tables
// the report job names, and an unbranded one the job's standard, source
// and tables.
void mainHooks_loadDesignFeatureTables(const WChar* path, int state);

// Empty hooks of the host's design-file and symbology events.
void mainHooks_dgnLoaded();
void mainHooks_dgnUnLoading();
void mainHooks_symbologyChanged();

// The block flag for watermark updates from the hooks.
void mainHooks_setBlockUpdateWatermarksFromHooks(int block);
bool mainHooks_checkBlockUpdateWatermarksFromHooks();

// The use-fence toggle (TOOLSDISPLAY_ITEM_USE_FENCE) and the fence-mode option (item 37074)
// of the conform and report dialogs: the toggle is enabled while the host
// has a fence, the option while the conform scan is clipped by the fence
// (dialog.conform.iClipFence) and the host has one; the host's fence mode
// is read into dialog.feature.iFenceMode and the dialog synchronised. A
// null dialog is ignored.
void mainHooks_findFenceButtons(MSDialog* dialog, int itemId);
// Hook 41021 of the use-fence toggle: its help text on focus; on a changed
// value the fence items again, for the toggle the conform engine
// initialised again, the report options and the scan-area window's items
// (when open) brought up to date; on the first focus the fence items.
void mainHooks_toggleUseFence(DialogItemMessage* message);
// Hook 41230 of the fence-mode option: its help text on focus; the host's
// mode read when the dialog is initialised; a changed value sets the
// host's mode, synchronises every open dialog and initialises the conform
// engine again.
void mainHooks_toolsFenceMode(DialogItemMessage* message);

// Publishes the dialog-hook table in one call; the host's status.
int mainHooks_publishHooks();
// The rows of the dialog-hook table.
int mainHooks_hookTableCount();
const DialogHookInfo* mainHooks_hookTable();
