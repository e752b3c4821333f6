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
#include <string>
#include <vector>

#include "tlTypes.h"
#include "toolsItemIds.h"

class MSDialog;
struct DialogItemMessage;
struct ListModel;
struct RawItemHdr;

// The type mask of all feature types (the buttons TOOLSFILTER_BUTTON_*
// set all, none or the inverse of the mask).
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

// The filter text of the filter dialogs other than the feature selector
// (the selector's filter items: toolsItemIds.h). No dialog of the
// resources holds it, so it stays a number.
constexpr int TOOLSFILTER_TEXT_OTHERS = 36788;
constexpr int TOOLSFILTER_ICON_CLEAR_HISTORY = 38813;
constexpr const TChar* TOOLSFILTER_CLEAR_HISTORY = u"Clear History";
// Hook 41293: the history combo box and the type buttons of the filters.
constexpr long TOOLSFILTER_HOOK_HISTORY = 41293;

// The history entries of the dialog's owner, in file order (one a line,
// quoted); empty when the file cannot be read.
std::vector<std::u16string> toolsFilterHooks_readHistory(MSDialog* dialog);
// Writes the entries to the owner's history file. 0; 0x8000 when it
// cannot be written.
int toolsFilterHooks_writeHistory(MSDialog* dialog, const std::vector<std::u16string>& entries);
// Puts a filter text at the top of the open history combo box of the
// dialog when it is not empty and not yet in the list. True when added.
bool toolsFilterHooks_addHistoryEntry(MSDialog* dialog, const char* text);
// Takes the chosen entry of the history combo box: "Clear History" empties
// the history (the "-" and "Clear History" rows stay) and the filter;
// another entry becomes the filter (narrow, at most maxLength). The
// dialog is synchronised and clear button 39167 enabled for a non-empty
// filter. 0; 0x8000 without a chosen entry.
int toolsFilterHooks_selectHistoryEntry(MSDialog* dialog, RawItemHdr* combo, char* filter, int maxLength);
void toolsFilterHooks_historyHook(DialogItemMessage* message);
