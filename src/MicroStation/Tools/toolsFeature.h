// toolsFeature: the feature selector, a modal dialog (64) in which the user
// chooses features or groups of a feature tree, filtered by text and by
// feature type.
#pragma once
#include <cstdint>

#include "dialogIds.h"
#include "featureTypes.h"
#include "tlTypes.h"
#include "toolsItemIds.h"

class MSDialog;
struct DialogItemMessage;
struct RawItemHdr;

// The filter mode's text: no item of the selector (only the drafting menu's
// item list holds an item of that id), so it stays a number.
constexpr int TOOLSFEATURE_FILTER_MODE = 36657;
constexpr int TOOLSFEATURE_OK = -3;
// Hooks 41203 (the list) and 41204 (the filter text).
constexpr long TOOLSFEATURE_HOOK_LIST = 41203;
constexpr long TOOLSFEATURE_HOOK_FILTER = 41204;

// What the selector shows and keeps during one selection.
struct ToolsFeatureSelection
{
    const TChar* title = nullptr;  // null: the default title
    bool allowFeatures = true;
    bool allowGroups = false;
    bool onlyOne = true;
    int listMode = 1;  // featureListBox_update's mode
    const uint32_t* flagFilter = nullptr;
    const int32_t* featureTypes = nullptr;  // null: every type but separators
    TChar* filterText = nullptr;            // in with restoreLast, out on OK (at most 255 characters)
    int* filterMode = nullptr;
    bool showTornOff = false;
    bool keepGroups = false;
    bool listDropdownChildren = false;
    int* restoreLast = nullptr;
};

// The default window title: "Select a Feature", "Select Features",
// "Select a Group" or "Select Groups".
const TChar* toolsFeature_defaultTitle(bool allowFeatures, bool onlyOne);
// Opens the selector modally over the tree (null: the loaded tables). The
// tree's selected flags (0x80) are cleared first and set on the chosen
// rows' features when the dialog closes. 0 when it ended with OK; 0x8000
// otherwise or when it cannot be opened.
int toolsFeature_selectFeature(TLLIB_SYMBOLOGYFEATURE* tree, const ToolsFeatureSelection& selection);
// The next feature after `after` (null: from the start of the tree) that
// carries the selected flag; its settings are copied into settings when
// given. Null when none is left.
TLLIB_SYMBOLOGYFEATURE* toolsFeature_getNextSelected(TLLIB_SYMBOLOGYDIALOG* settings, TLLIB_SYMBOLOGYFEATURE* tree,
                                                     TLLIB_SYMBOLOGYFEATURE* after);
// Enables OK (item -3) when at least one row is selected, every selected
// row is of an allowed kind (groups with AllowGroups, features with
// AllowFeatures) and, with OnlyOneSelection, exactly one row is. Whether
// OK is enabled.
bool toolsDialog_updateFeatureSelect(MSDialog* dialog, RawItemHdr* list);
// Hook 41203: the selector's list (fills it, marks the chosen rows,
// double clicks, OK state, window title, tooltips).
void toolsFeature_listHook(DialogItemMessage* message);
// Hook 41204: the selector's filter text.
void toolsFeature_filterHook(DialogItemMessage* message);
// Refills the selector's list with its filters. Nothing without the list.
void toolsFeature_refreshList(MSDialog* dialog);
// The selector's filter text (narrow, 255 characters) and type mask.
char* toolsFeature_filterText();
int32_t* toolsFeature_typeMask();
