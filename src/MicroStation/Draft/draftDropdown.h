// draftDropdown: drop-down groups, drafted through the drop-down dialog
// (DRAFT_DROPDOWN_DIALOG_ID) of up to eight cascading option buttons: the
// first lists the group's members, each further one the members of the
// group chosen before it. The last feature chosen is activated at once and
// the choices are remembered (gSettings.dialog.draft.dropDown), so that
// opening the group again activates the same feature.
//
// A drop-down group carries FEATURE_FLAG_GROUP and FEATURE_FLAG_DROPDOWN;
// its members are offered when they carry FEATURE_FLAG_DROPDOWN and none of
// the hidden flags nor FEATURE_FLAG_NOT_IN_DROPDOWN. Results are
// TLLIB_SUCCESS or TLLIB_ERROR unless said otherwise.
#pragma once
#include "draftItemIds.h"
#include "draftTypes.h"
#include "featureTypes.h"
#include "tlTypes.h"

class MSDialog;
struct DialogMessage;
struct DialogItemMessage;

constexpr int DROPDOWN_LEVELS = 8;

// Modes of draftDropdown_setFlag.
constexpr int DROPDOWN_CLEAR = 0;
constexpr int DROPDOWN_SET = 1;
constexpr int DROPDOWN_FLIP = 2;

// Opens the drop-down dialog for the group and activates its remembered
// choice; TLLIB_ERROR when the dialog did not open or the group has no
// members.
int draftDropdown_draft(MSDialog* draftDialog, TLLIB_SYMBOLOGYFEATURE* group, DRAFT_DIALOG_SETTINGS* record);
// Closes the dialog; true when it was open.
bool draftDropdown_closeDialog();
// Follows the remembered choices from the first member at the level.
TLLIB_SYMBOLOGYFEATURE* draftDropdown_getLastChild(TLLIB_SYMBOLOGYFEATURE* first, int level);
// Fills one option button with the members of the feature parentId; the
// number of entries; width (pixels, in/out) grows to the widest entry.
int draftDropdown_insertMenuItem(MSDialog* dialog, int buttonId, int level, TLLIB_SYMBOLOGYFEATURE* tree, int parentId,
                                 int* width);
// Refills the buttons for the group (changedButton 0: all of them);
// TLLIB_ERROR when the first level has no entries.
int draftDropdown_rebuildOptionItems(MSDialog* dialog, TLLIB_SYMBOLOGYFEATURE* tree, int groupId, int changedButton);
void draftDropdown_resize(MSDialog* dialog, int width, int height);
// Activates the feature the dialog's choices lead to.
int draftDropdown_draftChoice();
// Clears, sets or flips the drop-down flag; with members, every member
// below a group takes the group's resulting state. TLLIB_ERROR for null.
int draftDropdown_setFlag(TLLIB_SYMBOLOGYFEATURE* feature, int mode, bool members);
// The same on the feature whose id the text holds, else on each selected
// row of the current drafting dialog's list; the dialogs are rebuilt after.
int draftDropdown_setFlagByKeyin(const TChar* text, int mode, bool members);

void draftDropdownHook_dialog(DialogMessage* message);
void draftDropdownHook_item(DialogItemMessage* message);
