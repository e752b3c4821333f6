// draftRecords: the drafting dialogs' settings records in gSettings, and
// which open drafting dialog each belongs to.
//
// Record k of gSettings.dialog.draft.dialog belongs to the k-th drafting
// dialog created since the menus were last opened (indexes 0 to
// DRAFT_DIALOG_COUNT - 1; out of range gives null, 0 or -1). The current
// drafting dialog is gSettings.dialog.draft.currentDialogId. Every area
// that works beside the drafting dialogs (the tools' filters, the feature
// list boxes) reads them through here; building and running the dialogs is
// the Draft area's. The look-ups keep the drafting dialogs' names
// (draftDialog_*), under which those areas call them.
#pragma once
#include <cstdint>

#include "draftTypes.h"

class MSDialog;

// The record of the index; null out of range.
DRAFT_DIALOG_SETTINGS* draftRecords_get(int index);
// The record index of an open drafting dialog; -1 for null, a closing
// dialog, another dialog or one without a record.
int draftDialog_getIndex(MSDialog* dialog);
// The current drafting dialog; when there is none and search is asked for,
// the first open one in id order; else null.
MSDialog* draftDialog_get(bool search);
// True for a host dialog id of the drafting dialogs' range.
bool draftRecords_isDialogId(int dialogId);
// The record's list filter: its flag mask, its feature types, its string
// filter (null when empty) and the fields it searches (0 out of range).
uint32_t* draftDialog_getFeatureFlagMaskP(int index);
int32_t* draftDialog_getFeatureTypesP(int index);
const char* draftDialog_getStringFilter(int index);
int draftDialog_getFilterMode(int index);
