// toolsFilterHooks: the string-filter history and the feature-type buttons
// shared by the feature lists' filter items.
//
// A history file lives in the user's cache folder for the current login and
// is named by the prefix of the dialog that owns the list ("FTE" for the
// feature-table editor, "Conform" for the conform dialog, "SelectFeature"
// for the feature selector, "Draft" for a drafting dialog, else "Unknown")
// followed by "_StringFilterHistory", extension "txt".
#pragma once
#include <cstdint>

#include "tlTypes.h"

class MSDialog;
struct ListModel;

// The feature-type buttons: all types, none, and the inverse of the mask.
constexpr int TOOLSFILTER_BUTTON_ALLTYPES = 34640;
constexpr int TOOLSFILTER_BUTTON_NOTYPES = 34641;
constexpr int TOOLSFILTER_BUTTON_INVERT = 34642;
constexpr int32_t TOOLSFILTER_ALL_TYPES = 0x7df;

// The prefix of the history file of the dialog with that id.
const TChar* toolsFilterHooks_historyPrefix(int dialogId, bool draftDialog);
// The history file of the dialog's owner into path (512 units): 0; 0x8000
// for a null dialog, a dialog id of 0 or less, or no cache folder.
int toolsFilterHooks_getHistoryFile(TChar* path, MSDialog* dialog);
// The type mask after a press of one of the type buttons; other buttons
// leave it.
int32_t toolsFilterHooks_typeMaskAfterButton(int buttonId, int32_t mask);
// "Clear History" on a history list: every row but the last two (the "-"
// separator and "Clear History") is removed. 0; 0x8000 for null.
int toolsFilterHooks_clearHistory(ListModel* history);
