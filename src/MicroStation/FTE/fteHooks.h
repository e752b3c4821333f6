// fteHooks: the feature table editor's hooks and the symbology pickers its
// dialogs share with the draft-by-ranges dialog.
#pragma once
#include <string>

#include "msTypes.h"
#include "tlTypes.h"

struct RawItemHdr;
struct DgnModelRef;

// Fills the combo box's list (a new list model, one column, display text
// per row; the font picker two columns: the number and the name) with the
// entries of a picker kind for the model: 1 the model's levels, 2 ByLevel,
// ByCell and the colours 0 to 255, 4 ByLevel, ByCell and the weights 0 to
// 31, 8 ByLevel, ByCell and the styles 0 to 7, 32 the text styles, 64 the
// fonts, 128 the dimension styles. The ByLevel rows show the level's value
// ("(%d) ByLevel"). With fill off the combo box's list is released. The
// option is the caller's (1, or 2 for the font picker). TLLIB_ERROR for a
// null combo box or an unknown kind.
int fteHooks_buildV8SymbologyPickers(RawItemHdr* combo, int kind, DgnModelRef* model, UInt32 levelId, int option,
                                     bool fill);

struct DialogItemMessage;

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

// Brings the editor's pickers in step with a level of the model: with
// rebuild the level picker 38007 is refilled from the active model and the
// colour 38008, line-style 38010 and weight 38009 pickers from the model
// for the level; without, only the pickers whose value in symbologyDialog
// is by level (colour -1, a "ByLevel" style, weight -1) show the level's
// values in their ByLevel entry. The option dialogs' pickers follow with
// the option dialogs. 0; 0x8000 while the editor is closed.
int fteHooks_syncV8SymbologyByLevel(DgnModelRef* model, UInt32 levelId, bool rebuild);

constexpr int FTEHOOKS_ITEMS = 41002;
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
// The filter history file "FTE_StringFilter_History.txt" in the user's cache
// folder of the discipline (out holds 512 units); 0 when it exists.
int fteHooks_filterHistoryPath(TChar* out);
