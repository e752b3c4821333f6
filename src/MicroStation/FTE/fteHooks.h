// fteHooks: the feature table editor's hooks and the symbology pickers its
// dialogs share with the draft-by-ranges dialog.
#pragma once
#include <string>

#include "msTypes.h"
#include "tlTypes.h"

#include "fteHooksPickers.h"

struct DialogItemMessage;
class MSDialog;

constexpr int FTEHOOKS_LISTBOX = 41004;
constexpr int FTEHOOKS_TEXT = 41096;

// The editor's feature list (list box 36800): its model made on create
// ("Untitled" as the only table when none is loaded) and freed on destroy,
// double clicks (a group opens or closes here and in the drafting lists, a
// feature queues the option key-in 0x03100500), the items refilled when the
// selection changes, and the row balloons by
// gSettings.dialog.fte.balloon.sListRowMode.
void fteHooks_listBox(DialogItemMessage* message);
// The filter text 36434: the list follows the text; leaving it with a new
// string puts that string first in the filter combo box 38129; the
// clear-filter icon 39167 is enabled while a string is set.
void fteHooks_text(DialogItemMessage* message);
// The balloon of a list row for the mode (below 1 none; 1 always; 2 only
// with a filter string; 3 as 2 with the description): "Full Path: " and the
// full name with the table (cut at a "." to 255 characters, "..." marking
// the cut) and, in mode 3, "\nDescription: " and a description that is set
// and differs from the name. Empty when nothing is shown.
std::u16string fteHooks_listRowBalloon(const struct TLLIB_SYMBOLOGYFEATURE* feature, int mode, const char* filter);

constexpr int FTEHOOKS_ITEMS = 41002;
constexpr int FTEHOOKS_TEXTSTYLEADVANCED = 41028;
constexpr int FTEHOOKS_STATECHANGED = 41032;
constexpr int FTEHOOKS_SELECTBUTTON = 41034;

// The advanced text style items: a real change is committed into the
// selected feature.
void fteHooks_textStyleAdvanced(DialogItemMessage* message);
// The option items' generic hook: on a real change the pickers follow the
// feature's level (when the active model has it) and the dialog's items are
// refilled from the selected feature.
void fteHooks_stateChanged(DialogItemMessage* message);
// The push buttons 34065 (select every element of the active model) and
// 34066 (empty the selection set), on their release.
void fteHooks_selectButton(DialogItemMessage* message);
constexpr int FTEHOOKS_COMBOBOX = 41005;

// The item hook of the editor's and option dialogs' items: the lock icons
// (a release flips the lock unless the feature's scale lock holds it, and a
// new lock copies the focused size to its partner), and the state-changed
// rules by item (range lists normalised, a current text size outside its
// range appended with a message, the feature type, the scale lock); every
// change is then committed into the selected feature.
void fteHooks_items(DialogItemMessage* message);
// The filter combo box 38129: its history read from the history file with
// the rows "-" and "Clear History" after it, written back without those
// rows when it goes; choosing "Clear History" keeps only those two rows and
// empties the filter, choosing another row makes it the filter.
void fteHooks_comboBox(DialogItemMessage* message);
// Releases the lists of the pickers, text favourites and models among the
// combo boxes of a dialog or tab page (the option dialogs' pages go with
// their tab-page list).
void fteHooks_releaseComboLists(MSDialog* container);
// Stores a change an item hook took: nothing more in the symbology setter
// (dialog 55), which refreshes its own items; while the drafting options
// (dialog 96) are open their items are refreshed; otherwise the settings
// are committed into the selected feature (featureTable_commitChange).
void fteHooks_storeChange(MSDialog* dialog);
// The filter history file "FTE_StringFilter_History.txt" in the user's cache
// folder of the discipline (out holds 512 units); 0 when it exists.
int fteHooks_filterHistoryPath(TChar* out);
