// draft: the drafting dialogs.
//
// The drafting dialogs themselves (their menus, lists, tool boxes and hooks)
// are not built yet. What exists is what the feature lists and the shell
// ask of them: which features drafting hides, the filters of each dialog's
// settings record (gSettings.dialog.draft.dialog[i], draftTypes.h) and
// which drafting dialogs are open. Record indexes are 0 to
// DRAFT_DIALOG_COUNT - 1; an index out of range gives null, 0 or -1.
#pragma once
#include <cstdint>

#include "featureTypes.h"

class MSDialog;

// Reopens the drafting dialogs on the loaded tables when one is open.
// No drafting dialog exists yet, so there is nothing to reopen.
void draft_initialise();

// Sets the active parameters of the settings that no key-in expresses;
// the last step of making a feature's settings active. The drafting code
// that knows these parameters is not built yet: nothing is set.
void draft_setNonKeyinSettings(const TLLIB_SYMBOLOGYDIALOG* settings);
// seam: until the drafting key-ins land. Sends the key-in text of the
// feature with that id; here the id is only recorded
// (draft_lastFeatureKeyinId, 0 before any call).
void draft_callFeatureKeyin(int featureId);
int draft_lastFeatureKeyinId();

// True when the feature carries FEATURE_FLAG_HIDDEN_ALT or
// FEATURE_FLAG_HIDDEN_BY_USER, or, with includeDraftHidden,
// FEATURE_FLAG_HIDDEN (hidden in drafting menus); false for null.
bool draft_isFeatureHidden(const TLLIB_SYMBOLOGYFEATURE* feature, bool includeDraftHidden);
// True when features hidden in drafting menus are left out: the active
// menu type (gSettings.dialog.draft.iActiveMenuType) is 0.
bool draft_getHideDraftHidden();

// The filters of a drafting dialog's record: the address of its flag mask
// and of its feature-type mask, its string filter (null when empty) and its
// filter mode (0 out of range).
uint32_t* draftDialog_getFeatureFlagMaskP(int index);
int32_t* draftDialog_getFeatureTypesP(int index);
const char* draftDialog_getStringFilter(int index);
int draftDialog_getFilterMode(int index);

// The index of the record whose dialog is this open dialog; -1 when none.
int draftDialog_getIndex(MSDialog* dialog);
// The current drafting dialog (gSettings.dialog.draft.currentDialogId) when
// it is open; else, with search, the first open drafting dialog in id
// order; else null.
MSDialog* draftDialog_get(bool search);
