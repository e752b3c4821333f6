// featureListBox: a feature tree shown in a host list box (or, in some
// drafting dialogs, a host tree), and the selections carried between its
// rows and FEATURE_FLAG_SELECTED.
//
// The list model has one column. A row's cell 0 holds the feature's icon
// (resource type 'Icon'), its row colour from the plug-in's palette, its
// name as display text, a pixel indent of FEATURE_LIST_INDENT per level of
// depth, and in its info field 0 the address of the feature record, so
// that a row finds its feature without a search. A separator row holds only
// the text "-" and the address. In a tree a node holds the address of its
// feature as its value; a node without a feature keeps an id in info field
// FEATURE_LIST_TREE_ID_FIELD of its cell 0.
//
// A dialog item is told apart by its item type: DITEM_ListBox or DITEM_Tree.
#pragma once
#include <cstdint>

#include "featureTypes.h"
#include "tlTypes.h"

class ListModel;
class MSDialog;
struct RawItemHdr;
struct UserProfile;

// Modes of the hidden rule of featureListBox_isFeatureShown.
constexpr int FEATURE_LIST_MODE_DRAFTING = 1;  // hidden for drafting (draft_isFeatureHidden)
constexpr int FEATURE_LIST_MODE_EDITOR = 2;    // hidden from this user (featureFunc_isFeatureHiddenByUser)
constexpr int FEATURE_LIST_MODE_USER = 3;      // carries FEATURE_FLAG_HIDDEN_BY_USER
constexpr int FEATURE_LIST_INDENT = 32;        // pixels per level of depth
constexpr int FEATURE_LIST_TREE_ID_FIELD = 5;  // info field of a tree node's id

// What a row shows beyond its id (featureListBox_getSelectedId).
struct FEATURE_LISTBOX_ROW
{
    int32_t reserved;  // 0
    int32_t iconId;    // the icon of cell 0 (0: none)
    int32_t depth;     // pixel indent / FEATURE_LIST_INDENT
    uint32_t flags;    // the feature's flags (0 without a feature)
    int32_t id;        // the feature's id (the node's id without a feature)
};

// The filters and switches of featureListBox_update, as featureListBox_addRows
// takes them.
struct FEATURE_LIST_FILTERS
{
    int mode;                   // FEATURE_LIST_MODE_*; other values: no hidden rule
    const uint32_t* flagMask;   // null or -1: every record; 0: none
    const int32_t* typeMask;    // null or 0: every type; else bit n for type n
    const char* filterText;     // narrow; null or empty: no text filter
    int filterFields;           // FEATURE_FILTER_* bits; 0: no text filter
    bool showTornOff;           // list groups carrying FEATURE_FLAG_EXPANDED
    bool keepGroups;            // groups keep their rows while a filter is active
    bool listDropdownChildren;  // list the children of all-drop-down groups
};

// ---- filling ----------------------------------------------------------------------------
// Builds a new list model from the list (with renumber the list is numbered
// first), gives it to the list box (the old model is destroyed) and tells
// the list box that its rows changed. The rows: every shown record of the
// chain and, below an open group (or any group while a filter is active
// and groups are not kept, which then gets no row of its own), its
// children one level deeper. A filter is active when a filter text and
// fields are given or the type mask is nonzero. A drop-down group whose
// every non-separator entry below carries FEATURE_FLAG_DROPDOWN lists no
// children unless listDropdownChildren; any other drop-down group shows the
// plain group icon. 0, or 0x8000 for a null list or list box.
int featureListBox_update(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox, int mode, const uint32_t* flagMask,
                          const int32_t* typeMask, const char* filterText, int filterFields, bool showTornOff,
                          bool keepGroups, bool renumber, bool listDropdownChildren);
// Adds the rows of the chain from first at the depth (featureListBox_update)
// to the end of the model, counting each shown record in *rowCounter.
void featureListBox_addRows(ListModel* model, TLLIB_SYMBOLOGYFEATURE* first, int* rowCounter, int depth,
                            const FEATURE_LIST_FILTERS& filters);
// Whether the record gets a row: it passes the hidden rule of the mode, does
// not carry FEATURE_FLAG_NOT_FOUND, is no torn-off group unless they are
// shown, shares a bit with the flag mask, has its type's bit in the type
// mask (groups always) and matches the filter text in the fields (groups
// always; an empty text or no fields matches every record). showHidden is
// the setting _TRELVAMOND_FEATURES_SHOWHIDDEN (mode 2); listDropdownChildren
// and unused take no part.
bool featureListBox_isFeatureShown(const TLLIB_SYMBOLOGYFEATURE* record, const UserProfile* user, bool showHidden,
                                   bool listDropdownChildren, const uint32_t* flagMask, const int32_t* typeMask,
                                   const char* filterText, int filterFields, bool showTornOff, int unused, int mode);
// The row colour of the record in the palette (window colours by entry):
// entry 5 for a hidden record (any of the three hidden bits), else 4 for a
// flagged or temporary one, else 1 for a table root (no parent), else 14
// for a torn-off group (FEATURE_FLAG_EXPANDED); null otherwise (the list's
// own colour) and for a null record or palette.
const int* featureListBox_getRowColour(const TLLIB_SYMBOLOGYFEATURE* record, const int* palette);

// ---- selections ---------------------------------------------------------------------------
// Clears FEATURE_FLAG_SELECTED on every entry of the list. 0.
int featureListBox_clearSelections(TLLIB_SYMBOLOGYFEATURE* list);
// With clearFirst clears the bit everywhere; then sets it on the feature of
// every selected row and, with children, on every descendant of a selected
// group. 0x8000 for a null argument.
int featureListBox_getSelections(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox, bool clearFirst, bool withChildren);
// With clearFirst deselects every row; then selects each row whose feature
// carries FEATURE_FLAG_SELECTED. 0 when a row was selected, else 0x8000.
int featureListBox_setSelections(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox, bool clearFirst);

// ---- rows and features ----------------------------------------------------------------------
// The feature address held by a row's cell 0; null when there is no such
// row or model.
TLLIB_SYMBOLOGYFEATURE* featureListBox_getFeatureByRow(RawItemHdr* listBox, int row);
// Stores the record's address in the row's cell 0: the host's result,
// 0x8000 when there is no such row.
int featureListBox_setFeatureByRow(RawItemHdr* listBox, int row, TLLIB_SYMBOLOGYFEATURE* record);
// The feature of the first selected row of a list box, or the feature held
// as the value of the first selected node of a tree; null when nothing is
// selected or the item is neither.
TLLIB_SYMBOLOGYFEATURE* featureListBox_getSelectedFeature(RawItemHdr* item, int unused);
// The id of the feature of the first selected row or node; for a tree node
// without a feature the id in its cell's info field FEATURE_LIST_TREE_ID_FIELD.
// When given (each may be null): name (wide) receives the feature's name,
// or the cell's display text without a feature, at most FEATURE_NAME_SIZE
// units with the terminator; rowDescription the row's description; row the
// row (a tree's display row). -1 when nothing is selected, for a list-box
// row without a feature and for an item that is neither a list box nor a
// tree.
int featureListBox_getSelectedId(RawItemHdr* item, TChar* name, FEATURE_LISTBOX_ROW* rowDescription, int* row);
// The same for the next selected row after *row of a list box (start at
// -1; *row receives the row). For a tree the first selected node, *row
// only written (a walk of a tree's selection does not advance). -1 when
// there is none or it has no feature.
int featureListBox_getNextSelectedId(RawItemHdr* item, TChar* name, FEATURE_LISTBOX_ROW* rowDescription, int* row);

// Shows and selects the record's row in the editor's list box, or else the
// first drafting dialog's (dialog_getFTEorDraftListBox): opens every closed
// group among its ancestors and, when one had to be opened, refills that
// list box from the list (a drafting dialog with its record's filters in
// mode 1, the editor in mode 2 without filters); with deselectOthers the
// other rows are deselected; the row is selected (selectState) and redrawn
// (redraw) as the host's row selection takes them; then it is scrolled to
// the top row with scrollToTop or when it lies above the rows shown, and
// just into view at the bottom when it lies below them, and the items of
// the list box's dialog are synchronised. 0, or 0x8000 when the record has
// no row or no such list box exists.
int featureListBox_selectRowByFeature(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* record, bool scrollToTop,
                                      bool deselectOthers, bool selectState, bool redraw);

// The editor's move buttons: moves the entries selected in the list box
// among their siblings by the direction code (FEATURE_MOVE_*), children
// before their parents, siblings in the order that keeps a run of selected
// siblings in its order (last first down and to the top, first first up
// and to the bottom); marks their tables modified, refreshes every
// feature list box, selects the moved entries' rows again and, when the
// selected row still has a feature, refreshes the editor's items. Nothing
// for a null argument.
void feature_moveSelections(MSDialog* editor, RawItemHdr* listBox, int direction);

// ---- the feature list boxes of the open dialogs ----
// The editor (FTE) and the drafting dialogs (Draft) show the loaded tables
// in feature list boxes; each registers, when the plug-in is loaded, how its
// list box is found (null while none is open; *index, when index is not
// null, set only when one is found) and how its lists are refilled.
struct FeatureListBox_Owner
{
    RawItemHdr* (*find)(int* index);
    void (*refresh)();
};
void featureListBox_setEditorOwner(const FeatureListBox_Owner* owner);
void featureListBox_setDraftingOwner(const FeatureListBox_Owner* owner);

// The three below keep the names of the shell's dialog functions (dialog,
// Common); they refill through featureListBox_update, so they stand here.
// The editor's feature list box when the editor is open (*index -2), else
// the feature list box of the current or, without one, the first open
// drafting dialog (*index its record index); null (*index -1) when none.
// index may be null.
RawItemHdr* dialog_getFTEorDraftListBox(int* index);

// Refills one feature list box from the tree (featureListBox_update with
// the filters and switches given), keeping its selected rows (those still
// there) and its top row. 0x8000 for a null list box or tree.
int dialog_refreshFeatureListBox(RawItemHdr* listBox, TLLIB_SYMBOLOGYFEATURE* list, int mode, const uint32_t* flagMask,
                                 const int32_t* typeMask, const char* filterText, int filterFields, bool showTornOff,
                                 bool keepGroups, bool renumber, bool listDropdownChildren);

// Refills the feature list boxes of the editor (mode 2 with its string
// filter and feature types, torn-off groups and drop-down children listed)
// and of every open drafting dialog that shows its list (mode 1 with its
// record's filters, groups kept by its iShowEmptyGroups; torn-off groups
// and drop-down children not listed), each from the loaded tables (a
// drafting dialog from its record's first feature when it has one).
void dialog_refreshAllFeatureListBoxes();
// Refills the feature list boxes of the open drafting dialogs only, as
// dialog_refreshAllFeatureListBoxes does.
void featureListBox_refreshDraftingLists();
