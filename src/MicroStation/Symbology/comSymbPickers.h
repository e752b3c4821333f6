// comSymbPickers: the symbology pickers that the feature table editor and
// the by-ranges dialogs of conform and drafting share: combo boxes filled
// with the host's lists of a model (levels, colours, weights, line styles,
// text styles, fonts, dimension styles) whose "ByLevel" entries show what
// a level has, narrowed to what a feature's ranges allow; the text a pick
// leaves in the by-ranges settings; and the rows of a by-ranges scale list.
//
// Filling a picker, narrowing it and filling a scale-list row keep the names
// of the editor's and the drafting by-ranges hooks (fteHooks_*,
// draftByRangesHooks_*, draftByRanges_*), under which the conform by-ranges
// dialog, below both areas, calls them as well.
#pragma once
#include "byRangesTypes.h"
#include "featureTypes.h"
#include "msTypes.h"
#include "tlTypes.h"

class MSDialog;
struct RawItemHdr;
struct DgnModelRef;
struct ListModel;

// Picker kinds of fteHooks_buildV8SymbologyPickers (the host's list kinds,
// TLCOMBOBOX_KIND_*) and of draftByRangesHooks_filterV8SymbologyPickers.
constexpr int COMSYMBPICKER_LEVEL = 1;
constexpr int COMSYMBPICKER_COLOUR = 2;
constexpr int COMSYMBPICKER_WEIGHT = 4;
constexpr int COMSYMBPICKER_STYLE = 8;
constexpr int COMSYMBPICKER_TEXTSTYLE = 32;
constexpr int COMSYMBPICKER_FONT = 64;
constexpr int COMSYMBPICKER_DIMSTYLE = 128;

// Fills one picker of the dialog (the combo box with that id, also on a tab
// page, when rawItem is null) with the host's list of the kind
// (tlComboBox_setListModel: TLCOMBOBOX_KIND_*) for the model, in that many
// columns, its "ByLevel" entries showing the level (levelId may be null:
// none). The special entries ("ByLevel", "ByCell") are always listed by
// those lists; the flag is taken for the callers' interface. The fill's
// status; 0x8000 for a missing dialog or item.
int fteHooks_buildV8SymbologyPickers(MSDialog* dialog, int itemId, RawItemHdr* rawItem, DgnModelRef* model, int kind,
                                     bool special, int columns, const UInt32* levelId);

// Removes from the combo box's list every row the feature does not allow;
// 0 also when the item, its list or its first row is missing; 0x8000 for an
// unknown kind (every row removed).
int draftByRangesHooks_filterV8SymbologyPickers(MSDialog* dialog, int comboId, int kind,
                                                const TLLIB_SYMBOLOGYFEATURE* feature, const char* levelName);

// The item ids of a by-ranges dialog's pickers whose access string names a
// text (conform and drafting give them different ids over the same
// settings).
struct ComSymbPickersTextItems
{
    int level;
    int lineStyle;
    int dimStyle;
    int textStyle;
    int font;
};

// A pick in one of those pickers leaves in the settings the entry's text as
// the picker shows it (a host list gives the combo box the entry's number as
// its value). Another item, a missing combo box or no current entry: the
// settings stay as they are.
void comSymbPickers_keepPickedText(BYRANGES_SETTINGS& settings, const ComSymbPickersTextItems& ids, int itemId,
                                   RawItemHdr* combo);

// Fills one row of a scale list (rows are added up to it): the member read
// as a number is the cell's value; a member equal to the active scale
// within 0.001 shows as "%s (Active)" in font 3; every row has icon 39115.
// 0x8000 for a missing list model, member or cell.
int draftByRanges_insertMultiscaleStringToListModel(ListModel* model, const TChar* member, int row, int column);
