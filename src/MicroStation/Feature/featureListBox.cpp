// featureListBox: a feature tree shown in a host list box.
#include "featureListBox.h"

#include <algorithm>
#include <vector>

#include "dialog.h"
#include "draftRecords.h"
#include "feature.h"
#include "featureFunc.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlConv.h"
#include "tlListBox.h"
#include "tlListCell.h"
#include "tlListModel.h"
#include "tlListObject.h"
#include "tlString.h"
#include "tlTChar.h"
#include "tlTreeCell.h"
#include "tlTreeNode.h"
#include "tlValueDescr.h"

namespace {
// Info field of a row's cell that holds the record's address as an integer. The rows only refer to
// records, so a list box has to be refilled after a record is freed and before its rows are read
// again.
constexpr int ADDRESS_FIELD = 0;
constexpr TChar SEPARATOR_TEXT[] = u"-";
// The icons of a drop-down group (open, closed) and of the plain group
// that stands for it when some entry below it is not a drop-down one.
constexpr int DROPDOWN_OPEN_ICON = 39380;
constexpr int DROPDOWN_CLOSED_ICON = 39381;
constexpr int GROUP_OPEN_ICON = -6802;
constexpr int GROUP_CLOSED_ICON = -6801;
// Palette entries of the row colours.
constexpr int COLOUR_HIDDEN = 5;
constexpr int COLOUR_FLAGGED = 4;
constexpr int COLOUR_TABLE_ROOT = 1;
constexpr int COLOUR_TORN_OFF = 14;
constexpr uint32_t ALL_FLAGS = 0xFFFFFFFFu;

// A null item counts as "not a list box", so callers can use this as their null check too.
bool isListBox(const RawItemHdr* item) { return item && item->itemType == DITEM_ListBox; }

bool isTree(const RawItemHdr* item) { return item && item->itemType == DITEM_Tree; }

bool isSeparator(const TLLIB_SYMBOLOGYFEATURE* record)
{
    return record->settings.featureType == FEATURE_TYPE_SEPARATOR;
}

// A filter that leaves records out: a text matched on some fields, or a
// nonzero type mask.
bool filterActive(const FEATURE_LIST_FILTERS& filters)
{
    // Uses the same conditions as the text and type tests in featureListBox_isFeatureShown: a text
    // without any field selected filters nothing, and neither does a zero mask.
    bool text = filters.filterText && filters.filterText[0] && filters.filterFields != 0;
    return text || (filters.typeMask && *filters.typeMask != 0);
}

// ---- rows ------------------------------------------------------------------------------

ListCell* rowCell(RawItemHdr* listBox, int row)
{
    ListModel* model = tlListObject_getFromListBox(listBox);
    // Row -1 (nothing selected) and rows past the end both give a null cell here, before the model
    // is asked for it.
    if (!model || row < 0 || row >= tlListObject_getNumRows(model, 0))
        return nullptr;
    return mdlListModel_getCellAtIndexes(model, row, 0);
}

TLLIB_SYMBOLOGYFEATURE* cellFeature(ListCell* cell)
{
    Int64 address = 0;
    if (tlListCell_getInfoField(cell, ADDRESS_FIELD, &address) != TLLIB_SUCCESS)
        return nullptr;
    return reinterpret_cast<TLLIB_SYMBOLOGYFEATURE*>(address);
}

void addRecordRow(ListModel* model, TLLIB_SYMBOLOGYFEATURE* record, int depth, int icon)
{
    int row = -1;
    // The insertion reports the index of the new row through row, which the calls below need to
    // reach its cell.
    if (tlListObject_insertRow(model, &row, -1, 1) != TLLIB_SUCCESS)
        return;
    ListCell* cell = mdlListModel_getCellAtIndexes(model, row, 0);
    tlListCell_setInfoField(cell, ADDRESS_FIELD, reinterpret_cast<Int64>(record));
    // A separator row still carries its record's address, so it can be looked up like other rows,
    // but it gets no icon, colour or indent and shows a dash in place of the name.
    if (isSeparator(record)) {
        tlListModel_setDisplayStringByIndex(model, SEPARATOR_TEXT, row, 0);
        return;
    }
    tlListModel_setDisplayStringByIndex(model, tlConv_fromNarrow(record->settings.name).c_str(), row, 0);
    if (icon != 0)
        mdlListCell_setIcon(cell, RTYPE_Icon, icon, nullptr);
    if (const int* colour = featureListBox_getRowColour(record, dialog_getColourPalette()))
        mdlListCell_setTextColor(cell, *colour);
    // The depth is kept only as this pixel indent; describeSelection divides by the same constant
    // to get it back, so both places must change together.
    mdlListCell_setPixelIndent(cell, depth * FEATURE_LIST_INDENT);
}

// Whether a drop-down group lists its children: not when every non-separator
// entry below it is a drop-down one (also when there are none), unless such
// children are to be listed. Otherwise the group shows the plain group icon.
bool dropdownChildrenListed(TLLIB_SYMBOLOGYFEATURE* group, bool listDropdownChildren, int* icon)
{
    int flagged = 0, total = 0;
    // Example: with 3 of 3 entries flagged the group keeps its drop-down icon and the caller's
    // setting decides; with 2 of 3 flagged the children are listed and icon 39380 becomes -6802.
    featureTable_modifyFeatureListV(featureFunc_countFlag, group->firstChild, &flagged, &total, FEATURE_FLAG_DROPDOWN);
    if (flagged == total)
        return listDropdownChildren;
    if (*icon == DROPDOWN_OPEN_ICON)
        *icon = GROUP_OPEN_ICON;
    else if (*icon == DROPDOWN_CLOSED_ICON)
        *icon = GROUP_CLOSED_ICON;
    return true;
}

bool isShown(const TLLIB_SYMBOLOGYFEATURE* record, const FEATURE_LIST_FILTERS& filters)
{
    return featureListBox_isFeatureShown(record, &gSettings.userProfile, gSettings.config.bFeaturesShowHidden != 0,
                                         filters.listDropdownChildren, filters.flagMask, filters.typeMask,
                                         filters.filterText, filters.filterFields, filters.showTornOff, 0,
                                         filters.mode);
}

// ---- selections ------------------------------------------------------------------------

void selectSubtree(TLLIB_SYMBOLOGYFEATURE* first)
{
    // Walks the given entry, its following siblings and everything below them. Callers therefore
    // pass a group's first child, not the group itself, whose siblings would be selected as well.
    for (TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next) {
        e->flags |= FEATURE_FLAG_SELECTED;
        selectSubtree(e->firstChild);
    }
}

// The first selected display row of a tree after *row, its node and the
// feature held as the node's value (null when it holds none).
TreeNode* nextSelectedNode(RawItemHdr* tree, int* row)
{
    bool found = false;
    // The search continues after the row passed in, so callers start with -1 to get the first
    // selected row.
    int column = -1;
    if (mdlDialog_treeGetNextSelection(&found, row, &column, tree) != SUCCESS || !found)
        return nullptr;
    return mdlTreeModel_getDisplayRowAtIndex(mdlDialog_treeGetTreeModelP(tree), *row);
}

TLLIB_SYMBOLOGYFEATURE* nodeFeature(TreeNode* node)
{
    MSValueDescr value;
    if (tlTreeNode_getValue(node, &value) != TLLIB_SUCCESS)
        return nullptr;
    return static_cast<TLLIB_SYMBOLOGYFEATURE*>(tlValueDescr_getVoidPtr(&value));
}

// Name, row description and id of a selected row (list box) or node (tree)
// whose cell 0 is given; featureless nodes answer with their stored id.
int describeSelection(ListCell* cell, TLLIB_SYMBOLOGYFEATURE* feature, bool treeNode, TChar* name,
                      FEATURE_LISTBOX_ROW* rowDescription)
{
    // The id stays -1 unless a feature or, for a tree node, a stored id supplies one.
    int id = -1;
    if (feature)
        id = feature->id;
    else if (treeNode) {
        Int64 stored = -1;
        if (tlTreeCell_getInfoField(cell, FEATURE_LIST_TREE_ID_FIELD, &stored) == TLLIB_SUCCESS)
            id = static_cast<int>(stored);
    }
    if (name) {
        // Emptied first, so the caller gets an empty name when there is neither a feature nor a
        // display text.
        name[0] = 0;
        const TChar* text = nullptr;
        int status = treeNode ? tlTreeCell_getDisplayText(cell, &text) : tlListCell_getDisplayText(cell, &text);
        // The record's name wins over the text on screen. For a separator row this gives the
        // record's own name, not the dash that the row shows.
        if (feature)
            // As many units as the name field has bytes: the name always fits.
            tlConv_fromNarrowN(name, FEATURE_NAME_SIZE, feature->settings.name);

        else if (status == TLLIB_SUCCESS && text)
            tlString_copyN(name, text, FEATURE_NAME_SIZE - 1);
    }
    if (rowDescription) {
        UInt32 iconType = 0;
        int icon = 0;
        mdlListCell_getIcon(cell, &iconType, &icon);
        rowDescription->reserved = 0;
        rowDescription->iconId = icon;
        // Reverses the indent set by addRecordRow: a cell indented by 3 x FEATURE_LIST_INDENT
        // pixels has depth 3.
        rowDescription->depth = mdlListCell_getPixelIndent(cell) / FEATURE_LIST_INDENT;
        rowDescription->flags = feature ? feature->flags : 0;
        rowDescription->id = id;
    }
    return id;
}

// The selected row after *row of a list box (start at -1), *row receiving
// it.
int nextSelectedListRowId(RawItemHdr* listBox, TChar* name, FEATURE_LISTBOX_ROW* rowDescription, int* row)
{
    bool found = false;
    int column = -1;
    // The search runs on a copy, so *row keeps its value when no further row is selected. A
    // selected row without a feature also returns -1, but *row has then moved on to it.
    int selected = *row;
    if (mdlDialog_listBoxGetNextSelection(&found, &selected, &column, listBox) != SUCCESS || !found)
        return -1;
    *row = selected;
    ListCell* cell = rowCell(listBox, selected);
    TLLIB_SYMBOLOGYFEATURE* feature = cellFeature(cell);
    int id = describeSelection(cell, feature, false, name, rowDescription);
    return feature ? id : -1;
}

// ---- selecting a feature's row -----------------------------------------------------------

// Opens every closed group among the record's ancestors; true when one was.
bool openAncestors(TLLIB_SYMBOLOGYFEATURE* record)
{
    bool opened = false;
    // featureListBox_addRows goes down only into open groups unless it is flattening them, so a
    // record below a closed group has no row to select until each group above it is open.
    for (TLLIB_SYMBOLOGYFEATURE* p = record->parent; p; p = p->parent) {
        if (feature_isGroup(p) && !(p->flags & FEATURE_FLAG_FOLDER_OPEN)) {
            p->flags |= FEATURE_FLAG_FOLDER_OPEN;
            opened = true;
        }
    }
    return opened;
}

// Refills the editor's list box (index -2) or a drafting dialog's.
void refillForSelection(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox, int index)
{
    // The editor's list is filled without filters, with torn-off entries and drop-down children
    // shown. A drafting list uses the masks, text and group setting of its own dialog, and index
    // selects that dialog's settings. Neither call renumbers the records.
    if (index < 0) {
        featureListBox_update(list, listBox, FEATURE_LIST_MODE_EDITOR, nullptr, nullptr, nullptr, 0, true, false, false,
                              true);
        return;
    }
    bool keepGroups = gSettings.dialog.draft.dialog[index].iShowEmptyGroups != 0;
    featureListBox_update(list, listBox, FEATURE_LIST_MODE_DRAFTING, draftDialog_getFeatureFlagMaskP(index),
                          draftDialog_getFeatureTypesP(index), draftDialog_getStringFilter(index),
                          draftDialog_getFilterMode(index), false, keepGroups, false, false);
}

// Matches by id and returns the first row that has it. The result is -1 when the record has no
// row, for instance because a filter leaves it out. Rows without a feature are skipped.
int rowOfFeatureId(RawItemHdr* listBox, int id)
{
    int rows = tlListBox_getNumRows(listBox);
    for (int row = 0; row < rows; ++row)
        if (TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(listBox, row))
            if (feature->id == id)
                return row;
    return -1;
}

// The row becomes the top row (scrollToTop, or above the rows shown), or the
// bottom row when it lies below them.
void scrollIntoView(RawItemHdr* listBox, int row, bool scrollToTop)
{
    // Example: with rows 10 to 19 shown, row 25 lies below them, so the top row becomes 25 - 9 =
    // 16 and rows 16 to 25 are shown. A row already in view is left where it is unless scrollToTop
    // is set.
    int first = 0, last = -1;
    tlListBox_getDisplay(&first, &last, nullptr, listBox);
    if (scrollToTop || row < first)
        mdlDialog_listBoxSetTopRowRedraw(listBox, row, true);
    else if (row > last)
        mdlDialog_listBoxSetTopRowRedraw(listBox, row - (last - first), true);
}

// Turns the working bit that feature_moveSelections relies on back into a selection, for use after
// the lists have been refilled.
int flagSelectedAgain(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t)
{
    if (entry->flags & FEATURE_FLAG_SPECIAL_OPS)
        entry->flags |= FEATURE_FLAG_SELECTED;
    return 0;
}

int markTableModified(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t)
{
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, entry, true);
    return 0;
}

// The selected entries of the chain in the order they are moved: each
// entry's selected descendants before it, and siblings from the last to the
// first when the move is down or to the top. A run of selected siblings
// then keeps its order: moved down, its last entry goes first past the
// next unselected sibling and the others follow it; moved to the top, its
// last entry goes first and the others are put in front of it.
void collectMoveOrder(TLLIB_SYMBOLOGYFEATURE* first, bool lastFirst, std::vector<TLLIB_SYMBOLOGYFEATURE*>& order)
{
    // The chain is linked forwards through next, so the siblings are copied into a vector to be
    // walked in either direction.
    std::vector<TLLIB_SYMBOLOGYFEATURE*> siblings;
    for (TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next)
        siblings.push_back(e);
    if (lastFirst)
        std::reverse(siblings.begin(), siblings.end());
    for (TLLIB_SYMBOLOGYFEATURE* e : siblings) {
        // Children are collected before their parent's flag is tested, and whether or not the
        // parent is selected, so selections at any depth are found.
        collectMoveOrder(e->firstChild, lastFirst, order);
        if (e->flags & FEATURE_FLAG_SELECTED)
            order.push_back(e);
    }
}
}  // namespace

// ---- filling ----------------------------------------------------------------------------------

int featureListBox_update(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox, int mode, const uint32_t* flagMask,
                          const int32_t* typeMask, const char* filterText, int filterFields, bool showTornOff,
                          bool keepGroups, bool renumber, bool listDropdownChildren)
{
    if (!list || !isListBox(listBox))
        return TLLIB_ERROR;
    // The new model is filled completely before it replaces the old one. If it can't be created,
    // the list box keeps its present rows.
    ListModel* model = tlListObject_create(1, 0);
    if (!model)
        return TLLIB_ERROR;
    // Numbering has to come before the fill, because the counter below starts from the first
    // record's id.
    if (renumber)
        featureTable_addListIds(list);
    int rowCounter = list->id;
    FEATURE_LIST_FILTERS filters{mode,         flagMask,    typeMask,   filterText,
                                 filterFields, showTornOff, keepGroups, listDropdownChildren};
    featureListBox_addRows(model, list, &rowCounter, 0, filters);
    // The old model is fetched before the swap and destroyed only after the list box holds the new
    // one, so the box never refers to a destroyed model. The row count is announced last, when the
    // new rows are in place.
    ListModel* old = tlListObject_getFromListBox(listBox);
    tlListObject_setForListBox(listBox, model, 1);
    if (old)
        tlListObject_destroy(old);
    mdlDialog_listBoxNRowsChanged(listBox);
    return TLLIB_SUCCESS;
}

// Adds one chain of siblings and calls itself for the children of open groups, so rows appear in
// tree order with each group directly above its contents. A null counter is allowed.
void featureListBox_addRows(ListModel* model, TLLIB_SYMBOLOGYFEATURE* first, int* rowCounter, int depth,
                            const FEATURE_LIST_FILTERS& filters)
{
    if (!model)
        return;
    // With a filter in force the group rows are dropped and their matching descendants are listed
    // directly, unless the caller wants the groups kept.
    bool flattenGroups = filterActive(filters) && !filters.keepGroups;
    for (TLLIB_SYMBOLOGYFEATURE* record = first; record; record = record->next) {
        // Leaving out a group leaves out everything below it too, since its children are reached
        // only through the recursive call at the end of the loop.
        if (!isShown(record, filters))
            continue;
        // Counts each record that passes the filters, including a group whose own row is dropped
        // by flattening, so the counter can run ahead of the number of rows.
        if (rowCounter)
            ++*rowCounter;
        int icon = feature_getIconByType(record->flags, record->settings.featureType,
                                         record->settings.symbology.isFilled != 0, record->parent == nullptr);
        bool group = feature_isGroup(record);
        bool childrenListed = group;
        // This may also replace the icon, so it must run before the row is added.
        if (group && (record->flags & FEATURE_FLAG_DROPDOWN))
            childrenListed = dropdownChildrenListed(record, filters.listDropdownChildren, &icon);
        if (!(group && flattenGroups))
            addRecordRow(model, record, depth, icon);
        // Flattening treats closed groups as open, otherwise matches inside them would be missed.
        // The groups' FEATURE_FLAG_FOLDER_OPEN bits are not changed.
        bool open = (record->flags & FEATURE_FLAG_FOLDER_OPEN) || flattenGroups;
        // The depth grows even when the group's row was dropped, so flattened entries keep the
        // indent of their place in the tree.
        if (childrenListed && open)
            featureListBox_addRows(model, record->firstChild, rowCounter, depth + 1, filters);
    }
}

// A record must pass each test in turn: the rule of the list's mode, the not-found and torn-off
// flags, the flag mask, the type mask and the text. Null masks and a null text switch their tests
// off.
bool featureListBox_isFeatureShown(const TLLIB_SYMBOLOGYFEATURE* record, const UserProfile* user, bool showHidden,
                                   bool /*listDropdownChildren*/, const uint32_t* flagMask, const int32_t* typeMask,
                                   const char* filterText, int filterFields, bool showTornOff, int /*unused*/, int mode)
{
    if (!record)
        return false;
    // Each mode has its own rule for hidden records; a mode outside these three applies none and
    // goes on to the common tests.
    switch (mode) {
    case FEATURE_LIST_MODE_DRAFTING:
        if (draft_isFeatureHidden(record, draft_getHideDraftHidden()))
            return false;
        break;
    case FEATURE_LIST_MODE_EDITOR:
        if (featureFunc_isFeatureHiddenByUser(record, user, showHidden))
            return false;
        break;
    case FEATURE_LIST_MODE_USER:
        if (record->flags & FEATURE_FLAG_HIDDEN_BY_USER)
            return false;
        break;
    default: break;
    }
    if (record->flags & FEATURE_FLAG_NOT_FOUND)
        return false;
    if (!showTornOff && (record->flags & FEATURE_FLAG_EXPANDED))
        return false;
    // One shared bit is enough to pass. The all-ones mask is tested separately because a record
    // with no flags set shares no bit with it and would otherwise be left out.
    if (flagMask && *flagMask != ALL_FLAGS && !(record->flags & *flagMask))
        return false;
    bool group = feature_isGroup(record);
    // Groups are exempt from the type and text tests, because rejecting a group would also hide
    // the matching entries below it.
    if (typeMask && *typeMask != 0 && !group) {
        int type = record->settings.featureType;
        // Bit n stands for type n: type 5 needs bit 1 << 5 = 32. The range check comes first
        // because shifting a 32-bit value by 32 or more is undefined; types outside 0 to 31 fail
        // any nonzero mask.
        if (type < 0 || type >= 32 || !(static_cast<uint32_t>(*typeMask) & (1u << type)))
            return false;
    }
    if (filterText && filterText[0] && filterFields != 0 && !group)
        return feature_matchFilterString(record, filterText, filterFields);
    return true;
}

// The first condition that holds decides, so a hidden entry that is also torn off gets the hidden
// colour. The result points into the caller's palette, and null means that no special colour
// applies.
const int* featureListBox_getRowColour(const TLLIB_SYMBOLOGYFEATURE* record, const int* palette)
{
    if (!record || !palette)
        return nullptr;
    if (feature_isHidden(record))
        return &palette[COLOUR_HIDDEN];
    if (record->flags & (FEATURE_FLAG_FLAGGED | FEATURE_FLAG_TEMPORARY))
        return &palette[COLOUR_FLAGGED];
    if (!record->parent)
        return &palette[COLOUR_TABLE_ROOT];
    if (record->flags & FEATURE_FLAG_EXPANDED)
        return &palette[COLOUR_TORN_OFF];
    return nullptr;
}

// ---- selections ---------------------------------------------------------------------------

int featureListBox_clearSelections(TLLIB_SYMBOLOGYFEATURE* list)
{
    featureTable_modifyFeatureList(list, featureFunc_clearFlag, FEATURE_FLAG_SELECTED);
    return TLLIB_SUCCESS;
}

// Carries the list box's selection over to the records' selected flags;
// featureListBox_setSelections goes the other way. Without clearFirst the new flags add to those
// already set.
int featureListBox_getSelections(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox, bool clearFirst, bool withChildren)
{
    if (!list || !listBox)
        return TLLIB_ERROR;
    if (clearFirst)
        featureListBox_clearSelections(list);
    bool found = true;
    int row = -1, column = -1;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, listBox) == SUCCESS && found) {
        TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(listBox, row);
        // Skipping is enough to go on, as the search has already advanced row to this one.
        if (!feature)
            continue;
        feature->flags |= FEATURE_FLAG_SELECTED;
        // Marks the whole subtree, including entries that have no row because a group is closed or
        // a filter leaves them out.
        if (withChildren && feature_isGroup(feature))
            selectSubtree(feature->firstChild);
    }
    return TLLIB_SUCCESS;
}

int featureListBox_setSelections(TLLIB_SYMBOLOGYFEATURE* /*list*/, RawItemHdr* listBox, bool clearFirst)
{
    if (!isListBox(listBox))
        return TLLIB_ERROR;
    if (clearFirst)
        tlListBox_selectNone(listBox);
    // Success means that at least one row was selected. A flagged record without a row can't be
    // selected here, and its flag stays set.
    bool selected = false;
    int rows = tlListBox_getNumRows(listBox);
    for (int row = 0; row < rows; ++row) {
        TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(listBox, row);
        if (feature && (feature->flags & FEATURE_FLAG_SELECTED) &&
            mdlDialog_listBoxSelectCells(listBox, row, row, -1, -1, true, true) == SUCCESS)
            selected = true;
    }
    return selected ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// ---- rows and features ------------------------------------------------------------------------

TLLIB_SYMBOLOGYFEATURE* featureListBox_getFeatureByRow(RawItemHdr* listBox, int row)
{
    // Null for a null list box, a row out of range or a cell whose address field can't be read.
    return listBox ? cellFeature(rowCell(listBox, row)) : nullptr;
}

int featureListBox_setFeatureByRow(RawItemHdr* listBox, int row, TLLIB_SYMBOLOGYFEATURE* record)
{
    ListCell* cell = listBox ? rowCell(listBox, row) : nullptr;
    if (!cell)
        return TLLIB_ERROR;
    // Only the address changes. The row keeps its old text, icon, colour and indent until these
    // are set or the list is refilled.
    return tlListCell_setInfoField(cell, ADDRESS_FIELD, reinterpret_cast<Int64>(record));
}

TLLIB_SYMBOLOGYFEATURE* featureListBox_getSelectedFeature(RawItemHdr* item, int /*unused*/)
{
    int row = -1;
    // A tree may have several nodes selected; starting from row -1 takes the first.
    if (isTree(item))
        return nodeFeature(nextSelectedNode(item, &row));
    if (!isListBox(item) || tlListBox_getDisplay(nullptr, nullptr, &row, item) != TLLIB_SUCCESS || row < 0)
        return nullptr;
    return featureListBox_getFeatureByRow(item, row);
}

int featureListBox_getSelectedId(RawItemHdr* item, TChar* name, FEATURE_LISTBOX_ROW* rowDescription, int* row)
{
    int selected = -1;
    int id = -1;
    if (isListBox(item)) {
        if (tlListBox_getDisplay(nullptr, nullptr, &selected, item) != TLLIB_SUCCESS || selected < 0)
            return -1;
        ListCell* cell = rowCell(item, selected);
        TLLIB_SYMBOLOGYFEATURE* feature = cellFeature(cell);
        id = describeSelection(cell, feature, false, name, rowDescription);
        // The name and row description have been filled in even though the id is -1. A tree node
        // without a feature differs: it returns the id stored in its cell.
        if (!feature)
            id = -1;
    } else if (isTree(item)) {
        TreeNode* node = nextSelectedNode(item, &selected);
        if (!node)
            return -1;
        id = describeSelection(mdlTreeNode_getCellAtIndex(node, 0), nodeFeature(node), true, name, rowDescription);
    } else
        return -1;
    // Reached only when a row or node was selected; on the earlier -1 returns *row is left
    // untouched.
    if (row)
        *row = selected;
    return id;
}

int featureListBox_getNextSelectedId(RawItemHdr* item, TChar* name, FEATURE_LISTBOX_ROW* rowDescription, int* row)
{
    if (!row)
        return -1;
    if (isListBox(item))
        return nextSelectedListRowId(item, name, rowDescription, row);
    if (!isTree(item))
        return -1;
    int selected = -1;
    TreeNode* node = nextSelectedNode(item, &selected);
    if (!node)
        return -1;
    *row = selected;
    TLLIB_SYMBOLOGYFEATURE* feature = nodeFeature(node);
    int id = describeSelection(mdlTreeNode_getCellAtIndex(node, 0), feature, true, name, rowDescription);
    return feature ? id : -1;
}

int featureListBox_selectRowByFeature(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* record, bool scrollToTop,
                                      bool deselectOthers, bool selectState, bool redraw)
{
    if (!record)
        return TLLIB_ERROR;
    bool opened = openAncestors(record);
    int index = -1;
    RawItemHdr* listBox = dialog_getFTEorDraftListBox(&index);
    if (!listBox)
        return TLLIB_ERROR;
    // A refill is needed only when a group was opened, since the record's row didn't exist until
    // then. Without a list the rows stay as they are.
    if (opened && list)
        refillForSelection(list, listBox, index);
    // Looked up after the refill, which shifts row numbers. When the record has no row the
    // function leaves here, before the present selection is dropped.
    int row = rowOfFeatureId(listBox, record->id);
    if (row < 0)
        return TLLIB_ERROR;
    if (deselectOthers)
        tlListBox_selectNone(listBox);
    mdlDialog_listBoxSelectCells(listBox, row, row, -1, -1, selectState, redraw);
    scrollIntoView(listBox, row, scrollToTop);
    mdlDialog_itemsSynch(listBox->ownerDialog);
    return TLLIB_SUCCESS;
}

void feature_moveSelections(MSDialog* editor, RawItemHdr* listBox, int direction)
{
    TLLIB_SYMBOLOGYFEATURE* list = gSettings.featureTableRoot;
    if (!editor || !listBox || !list)
        return;
    // Bits left over from an earlier operation would make unmoved entries count as moved in the
    // steps below.
    featureTable_modifyFeatureList(list, featureFunc_clearFlag, FEATURE_FLAG_SPECIAL_OPS);
    // Children of a selected group are not flagged along with it, so they are not moved separately
    // unless their own rows are selected.
    featureListBox_getSelections(list, listBox, true, false);
    std::vector<TLLIB_SYMBOLOGYFEATURE*> order;
    // The whole order is settled before the first move, because moving entries changes the sibling
    // links that the collecting walk follows.
    collectMoveOrder(list, direction == FEATURE_MOVE_DOWN || direction == FEATURE_MOVE_TOP, order);
    for (TLLIB_SYMBOLOGYFEATURE* entry : order)
        featureFunc_moveFeature(entry, reinterpret_cast<intptr_t>(&direction));
    // The tables are marked through the working bit, so this must come before the bit is cleared
    // at the end.
    featureTable_modifyFeaturesByFlag(list, markTableModified, 0, false, FEATURE_FLAG_SPECIAL_OPS);
    dialog_refreshAllFeatureListBoxes();
    // The refill can give entries new row numbers, so the selection is restored from the records'
    // flags and not from remembered rows.
    featureTable_modifyFeatureList(list, flagSelectedAgain, 0);
    featureListBox_setSelections(list, listBox, true);
    if (featureListBox_getSelectedFeature(listBox, 0))
        featureTable_updateEditorItems(editor, false);
    // Cleared last, since both the modified marks and the restored selection depend on it.
    featureTable_modifyFeatureList(list, featureFunc_clearFlag, FEATURE_FLAG_SPECIAL_OPS);
}

// ---- the feature list boxes of the open dialogs ----

namespace {
// The owners give access to the list boxes of the open dialogs. They are kept as plain pointers
// and not owned here, so an owner must stay alive until it is replaced or set to null; each use
// checks for null.
const FeatureListBox_Owner* editorOwner = nullptr;
const FeatureListBox_Owner* draftingOwner = nullptr;

// The selected rows of a list box, ascending.
std::vector<int> selectedRows(RawItemHdr* listBox)
{
    std::vector<int> rows;
    bool found = false;
    // Starting at -1 includes row 0; each call then continues after the row found before.
    int row = -1, column = -1;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, listBox) == SUCCESS && found)
        rows.push_back(row);
    return rows;
}
}  // namespace

void featureListBox_setEditorOwner(const FeatureListBox_Owner* owner) { editorOwner = owner; }

void featureListBox_setDraftingOwner(const FeatureListBox_Owner* owner) { draftingOwner = owner; }

RawItemHdr* dialog_getFTEorDraftListBox(int* index)
{
    // Set first, so the caller reads a defined value when there is no owner to ask.
    if (index)
        *index = -1;
    // The editor's list box takes precedence; the drafting owner is asked only when the editor has
    // none.
    if (RawItemHdr* editorList = editorOwner ? editorOwner->find(index) : nullptr)
        return editorList;
    return draftingOwner ? draftingOwner->find(index) : nullptr;
}

int dialog_refreshFeatureListBox(RawItemHdr* listBox, TLLIB_SYMBOLOGYFEATURE* list, int mode, const uint32_t* flagMask,
                                 const int32_t* typeMask, const char* filterText, int filterFields, bool showTornOff,
                                 bool keepGroups, bool renumber, bool listDropdownChildren)
{
    if (!listBox || !list)
        return TLLIB_ERROR;
    int topRow = 0;
    // The scroll position and selection are read before the update, which replaces the model they
    // belong to.
    tlListBox_getDisplay(&topRow, nullptr, nullptr, listBox);
    std::vector<int> selected = selectedRows(listBox);
    int status = featureListBox_update(list, listBox, mode, flagMask, typeMask, filterText, filterFields, showTornOff,
                                       keepGroups, renumber, listDropdownChildren);
    int rows = tlListBox_getNumRows(listBox);
    // The selection is restored by row number, not by record. If rows 2 and 7 were selected and 5
    // rows remain, only row 2 is selected again. These calls pass false for redraw; the scroll
    // call below redraws.
    for (int row : selected)
        if (row < rows)
            mdlDialog_listBoxSelectCells(listBox, row, row, -1, -1, true, false);
    mdlDialog_listBoxSetTopRowRedraw(listBox, topRow, true);
    return status;
}

void dialog_refreshAllFeatureListBoxes()
{
    // Either owner may be missing; the lists of the other are still refreshed.
    if (editorOwner)
        editorOwner->refresh();
    featureListBox_refreshDraftingLists();
}

void featureListBox_refreshDraftingLists()
{
    if (draftingOwner)
        draftingOwner->refresh();
}
