// draftDialog: the drafting dialogs, their settings records and their menus.
//
// Up to DRAFT_DIALOG_COUNT drafting dialogs are open at once, host dialog
// ids DRAFT_DIALOG_FIRST_ID and up: one for the loaded tree and one for
// each torn-off group. Each shows part of the tree as a menu bar of
// pull-down menus, as a feature list (list box or tree), or both, with a
// row of tool buttons. Record k of gSettings.dialog.draft.dialog belongs
// to the k-th dialog created since the menus were last opened (record
// indexes 0 to DRAFT_DIALOG_COUNT - 1; out of range gives null, 0 or -1;
// finding a dialog's record and the current dialog is draftRecords', which
// the areas below reach too). The current drafting dialog is the last one
// created, clicked, focused, resized or docked. Lengths are in dialog units unless said otherwise.
#pragma once
#include <cstdint>

#include "draftItemIds.h"
#include "draftRecords.h"
#include "draftTypes.h"
#include "featureTypes.h"
#include "tlTypes.h"

class MSDialog;
struct DialogMenu;
struct DialogMenuBar;

// ---- records ------------------------------------------------------------------------
DRAFT_DIALOG_SETTINGS* draftDialog_getSettings(MSDialog* dialog);
DRAFT_DIALOG_SETTINGS* draftDialog_getCurrentSettings();
// The first feature the record's dialog shows; the loaded tree when the
// record names none.
TLLIB_SYMBOLOGYFEATURE* draftDialog_getTree(const DRAFT_DIALOG_SETTINGS* record);
bool draftDialog_checkFeatureTypeMask(const DRAFT_DIALOG_SETTINGS* record, int type);
void draftDialog_setFeatureTypeMask(DRAFT_DIALOG_SETTINGS* record, int type, bool on);
bool draftDialog_isDraftDialog(MSDialog* dialog);
// Makes the dialog the current drafting dialog (and its record the active one).
void draftDialog_makeCurrent(MSDialog* dialog);

// ---- dialogs ------------------------------------------------------------------------
// Builds the drafting dialogs for the tree from dialog id 400 and record 0.
int draftDialog_open(TLLIB_SYMBOLOGYFEATURE* tree);
// Closes the dialog (stopping the conform presentation), or without one
// every open drafting dialog; the last close result, 0 when none was open.
int draftDialog_close(MSDialog* dialog, bool unused);
// Calls function(dialog, id, feature, argument, userData) for each open
// drafting dialog in id order until one answers non-zero; that answer, or
// TLLIB_ERROR when nothing was called.
typedef int (*DRAFT_DialogFunc)(MSDialog* dialog, int dialogId, TLLIB_SYMBOLOGYFEATURE* feature, int argument,
                                void* userData);
int draftDialog_process(DRAFT_DialogFunc function, TLLIB_SYMBOLOGYFEATURE* feature, int argument, void* userData);
// Docks each open dialog of the ids firstId .. firstId + count - 1 again
// with dock priority 800.
void draftDialog_redockWindows(int firstId, int count);
// Rebuilds the dialog's list from the tree (null: the record's);
// TLLIB_ERROR for a null dialog. The index is not read.
int draftDialog_refreshListBox(MSDialog* dialog, int unused, TLLIB_SYMBOLOGYFEATURE* tree);
// A draftDialog_process function that refreshes each dialog's list.
int draftDialog_refreshListBoxFunc(MSDialog* dialog, int dialogId, TLLIB_SYMBOLOGYFEATURE* feature, int argument,
                                   void* userData);
TLLIB_SYMBOLOGYFEATURE* draftDialog_getFirstSelectedFeature(MSDialog* dialog, TLLIB_SYMBOLOGYFEATURE* tree, int* count);
void draftDialog_updateListBoxItems(MSDialog* dialog);
int draftDialog_updateByFeature(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* feature, int menuType, int count);
int draftDialog_update(MSDialog* dialog);
int draftDialog_updateDockingPrompt(MSDialog* dialog, int dialogId, TLLIB_SYMBOLOGYFEATURE* feature, int argument,
                                    void* userData);
void draftDialog_promptDockingMode(DRAFT_DIALOG_SETTINGS* record, bool queue);

// ---- layout ---------------------------------------------------------------------------
int draftDialog_getDialogHeight(const DRAFT_DIALOG_SETTINGS* record);
int draftDialog_getToolBoxWidth(const DRAFT_DIALOG_SETTINGS* record);
// Lays the items out; with applySize the window takes the width and the
// larger of the given and the computed height (pixels).
void draftDialog_resize(MSDialog* dialog, int* width, int* height, bool applySize);

// ---- menus ----------------------------------------------------------------------------
// What one dialog's menu build works with (copied into nested builds and
// copied back).
struct DRAFT_BUILD_CONTEXT
{
    MSDialog* dialog;
    DialogMenuBar* menuBar;
    long hookId;
    int nextMenuId;
    int recordIndex;
    DialogMenu* currentMenu;
};
int draftDialog_openTree(int* nextDialogId, int* nextRecord, TLLIB_SYMBOLOGYFEATURE* first,
                         DRAFT_BUILD_CONTEXT* context);
int draftDialog_create(int* nextDialogId, int* nextRecord, TLLIB_SYMBOLOGYFEATURE* first, DRAFT_BUILD_CONTEXT* context);
int draftDialog_insertFeatureMenuItem(TLLIB_SYMBOLOGYFEATURE* feature, DRAFT_BUILD_CONTEXT* context, bool topLevel);
