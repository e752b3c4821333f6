// fteDialog: the feature table editor's dialog (dialog 1): finding it and
// its feature list, the read-only flag, the lock files of the loaded
// dictionaries, the window layout, the menus, storing the edited settings
// into the selected feature and the filter above the list.
#pragma once
#include "dialogIds.h"
#include "fteItemIds.h"
#include "tagValuesText.h"
#include "tlTypes.h"

class MSDialog;
struct RawItemHdr;
struct DialogMessage;
struct TLLIB_SYMBOLOGYDIALOG;

constexpr int FTEDIALOG_TREE = 57002;
constexpr int FTEDIALOG_POPUP = 31051;
constexpr int FTEDIALOG_HOOK = 41001;
// The editor's smallest window, in dialog units.
constexpr int FTEDIALOG_MIN_WIDTH = 372;
constexpr int FTEDIALOG_MIN_HEIGHT = 420;

// The editor dialog when it is open, else null.
MSDialog* fteDialog_getDBP();
// The editor's feature list box (list box 36800); null while the editor is
// closed or has no such item. Every caller treats null as a closed editor.
RawItemHdr* fteDialog_getListBoxP();
// The editor's tree 57002 or, without one, its list box 36800; null while
// the editor is closed.
RawItemHdr* fteDialog_getFeatureItemP();
// True when the dialog is not null and is the open editor.
bool fteDialog_isFTEDBP(MSDialog* dialog);

// The read-only flag: with a null pointer it is returned; otherwise the
// byte pointed to is stored and returned. It is set when the editor was
// opened read-only or could not lock a table; tools_allowFeatureEdit is
// false while it is set. It outlives the editor (the next opening sets it).
bool fteDialog_openedReadOnly(const char* flag = nullptr);
// The manager's refresh stores its "open read-only" toggle here.
void fteDialog_setOpenedReadOnly(bool readOnly);

// Refreshes the items of the editor for the rows selected in its feature
// list box: with reload the settings body of the last selected feature is
// first copied into symbologyDialog; the tool row's enabled states and
// their disabled texts follow the selection and the read-only flag; then
// the dialog's items are synchronised and the menus updated. Nothing for a
// null dialog.
void fteDialog_updateItems(MSDialog* dialog, bool reload);
// Copies symbologyDialog into the selected feature (its links, flags and
// ids stay) and marks its table modified, when editing is allowed; in every
// case refreshes the feature lists and the editor's items. Nothing without
// a selected feature. 0 (also the key-in 0x03100400).
int fteDialog_saveChanges();
// The step of fteDialog_updateItems for the open option dialog: the items
// that apply to the feature's type and checks are shown and enabled (text
// items as the text style allows them, cell scales, fill, the hatch items
// by the hatch mode, the range lists and the wait and reset commands); a
// range switch whose check is off is cleared; the size and scale locks are
// set when the locked values are equal.
void fteDialog_updateOptionItems(MSDialog* options);
// The wait and reset command combo boxes of the option dialogs: the wait
// type 38126 and the wait and reset commands 38125 and 38127. Whether the id
// is one of them.
bool fteDialog_isCommandCombo(int itemId);
// Gives such a combo box the pop-up list of its fixed entries (a list model
// the caller frees with the combo box), each row's value the code it
// stores; nothing for another item or one that has a list already.
void fteDialog_fillCommandCombo(RawItemHdr* combo);
int fteDialog_saveChangesKeyin(const TChar* argument);

// Lays the editor's items out for a window of width x height pixels. 0 when
// the dialog or its list box is missing, else 1.
int fteDialog_resize(MSDialog* dialog, int width, int height);
// Enables and marks the items of the menu bar 30401 (menu 30511) and of the
// popup menu 31051 (menu 30533) for the current selection. Nothing for a
// null dialog.
void fteDialog_updateMenuBar(MSDialog* dialog);
// The hook (41003) of the context menu's entries: as the host opens the
// menu, each entry is enabled and the options' entries are marked by the
// same table as the menu bar.
constexpr int FTEDIALOG_POPUP_ENTRY_HOOK = 41003;
void fteDialog_popupEntryHook(struct DialogItemMessage* message);

// The editor's dialog hook (41001).
void fteHooks_dialog(DialogMessage* message);
// Key-in 0x030c0000: toggles the VORNEX status of the manager's selected
// table ("VORNEX=True" / "VORNEX=False", the menu item's mark, the modified
// byte). Nothing without the editor, its menu item 32717, a login or the
// right to edit.
int fteHooks_processVORNEXMenu(const TChar* argument = nullptr);

// Empties the editor's string filter, shows it in the filter combo box,
// rebuilds the list without a filter and disables the clear-filter icon.
// Nothing when the editor is closed or the filter is already empty.
void fteDialog_clearFilter();
// -1 when a is smaller than b, 1 when larger, 0 when equal.
int fteDialog_sortColumnByNumber(int a, int b);

// Whether a range switch is on: fteDialog_anyRangesOn, with the feature
// record (feature.h).

// The tag-value field names (fteDialog_getTagValueField*) are the tag
// values' texts (tagValuesText.h).

// Opens the option dialog of the selected feature's type (its table in
// fteDialog_optionDialogOf; nothing for a group or a separator), closing the
// option dialogs of other types, then starts the host's default command
// (also the key-in 0x03100500, queued by a double click in the list). The
// calls are counted (fteDialog_showOptionsCalls).
void fteDialog_showOptions();
int fteDialog_showOptionsKeyin(const TChar* argument);
int fteDialog_showOptionsCalls();
// The option dialog of a feature type: 2 cell, 4 linear (8 when
// _TRELVAMOND_CHECK_SHAPESASLINEAR is true), 5 shape, 3 text, 9 other
// element, 48 dimension, 6 note, 10 hatch, 7 3D object, 11 any element; 0
// for a separator or another type.
int fteDialog_optionDialogOf(int featureType);
// The open option dialog, looked for in the order 2, 3, 4 or 8, 5, 9, 48,
// 6, 7, 10, 11; its active tab page goes to *tabPage (may be null). Null
// when none is open.
MSDialog* fteDialog_getFeatureOptions(int* tabPage);
// The option dialogs' tab-page hook (41082): each dialog opens on the last
// tab page the user chose for its feature type (dialog 9 always on its
// first), and a chosen page is kept in the settings.
constexpr int FTEHOOKS_TABPAGELIST = 41082;
void fteHooks_tabPageList(struct DialogItemMessage* message);

// Where the user's own key-ins go for a key-in order and the number of
// key-ins: order 0 gives placement 0 (first), -1 gives 2 (last), n > 0 gives
// 1 after line n, unless n is not below the number of key-ins less 2, which
// gives 2. *spinLimit receives the spin box's limit (the number less 3).
void fteDialog_keyinPlacement(int order, int keyinCount, int* placement, double* atLine, int* spinLimit);
// The summary of a tag-value definitions text: "One tag value defined",
// "%d tag values defined" or "<No Rows Defined>" (into 256 bytes).
void fteDialog_tagValueSummary(char* out, const char* definitions);
