// dialog: shared dialog functions of the shell.
#include "dialog.h"

#include <array>
#include <vector>

#include "draft.h"
#include "featureListBox.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlListBox.h"

namespace
{
// Refills the feature lists of the editor and the drafting dialogs and finds the list box to work
// on. The refresh helpers take the list, filters and mode from gSettings, and skip a dialog that
// is not open or shows no list. They then call dialog_refreshFeatureListBox, which notes the
// selection and scroll position, lets featureListBox_update rebuild the rows and puts both back.
// The remaining functions supply the colour palette and the focus help text.
constexpr int EDITOR_LIST_INDEX = -2;
constexpr int PALETTE_SIZE = 256;

// The selected rows of a list box, ascending.
std::vector<int> selectedRows(RawItemHdr* listBox)
{
    std::vector<int> rows;
    bool found = false;
    int row = -1, column = -1;
    // The row and column found by one call are the starting point of the next, so they must not be
    // reset inside the loop.
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, listBox) == SUCCESS && found)
        rows.push_back(row);
    return rows;
}

RawItemHdr* draftListBox(MSDialog* dialog)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID, 0);
    return item ? item->rawItemP : nullptr;
}

void refreshEditorList()
{
    RawItemHdr* listBox = fteDialog_getListBoxP();
    if (!listBox)
        return;
    const STRING_FILTER_SETTINGS& filter = gSettings.dialog.fte.stringFilter;
    // An empty filter string is passed on as null, the same as having no text filter.
    dialog_refreshFeatureListBox(listBox, gSettings.featureTableRoot, FEATURE_LIST_MODE_EDITOR, nullptr,
                                 &filter.iFeatureTypes, filter.cStringFilterA[0] ? filter.cStringFilterA : nullptr,
                                 filter.iFilterMode, true, false, false, true);
}

void refreshDraftList(int index)
{
    // The index goes straight into the record array without a check, so the caller must keep it
    // from 0 to DRAFT_DIALOG_COUNT - 1.
    const DRAFT_DIALOG_SETTINGS& settings = gSettings.dialog.draft.dialog[index];
    MSDialog* dialog = settings.dialogId ? mdlDialog_find(settings.dialogId, nullptr) : nullptr;
    RawItemHdr* listBox = dialog ? draftListBox(dialog) : nullptr;
    if (!listBox || !settings.iListBox)
        return;
    TLLIB_SYMBOLOGYFEATURE* list = settings.firstFeature ? settings.firstFeature : gSettings.featureTableRoot;
    dialog_refreshFeatureListBox(listBox, list, FEATURE_LIST_MODE_DRAFTING, draftDialog_getFeatureFlagMaskP(index),
                                 draftDialog_getFeatureTypesP(index), draftDialog_getStringFilter(index),
                                 draftDialog_getFilterMode(index), false, settings.iShowEmptyGroups != 0, false,
                                 false);
}
}  // namespace

RawItemHdr* dialog_getLastToolRawItemP(int* index)
{
    if (index)
        *index = gSettings.lastToolIndex;
    return gSettings.lastToolItem;
}

RawItemHdr* dialog_getFTEorDraftListBox(int* index)
{
    if (index)
        *index = -1;
    if (RawItemHdr* editorList = fteDialog_getListBoxP())
    {
        if (index)
            *index = EDITOR_LIST_INDEX;
        return editorList;
    }
    MSDialog* dialog = draftDialog_get(true);
    RawItemHdr* listBox = dialog ? draftListBox(dialog) : nullptr;
    // If a drafting dialog is found but has no list box, the index keeps the -1 set at the start.
    if (listBox && index)
        *index = draftDialog_getIndex(dialog);
    return listBox;
}

int dialog_refreshFeatureListBox(RawItemHdr* listBox, TLLIB_SYMBOLOGYFEATURE* list, int mode,
                                 const uint32_t* flagMask, const int32_t* typeMask, const char* filterText,
                                 int filterFields, bool showTornOff, bool keepGroups, bool renumber,
                                 bool listDropdownChildren)
{
    if (!listBox || !list)
        return TLLIB_ERROR;
    // Scroll position and selection have to be read before the update, which rebuilds the rows
    // they refer to.
    int topRow = 0;
    tlListBox_getDisplay(&topRow, nullptr, nullptr, listBox);
    std::vector<int> selected = selectedRows(listBox);
    int status = featureListBox_update(list, listBox, mode, flagMask, typeMask, filterText, filterFields, showTornOff,
                                       keepGroups, renumber, listDropdownChildren);
    int rows = tlListBox_getNumRows(listBox);
    // Rows are restored by number. With rows 3 and 9 selected and 8 rows left after the update,
    // row 3 is selected again and row 9 is dropped.
    for (int row : selected)
        if (row < rows)
            mdlDialog_listBoxSelectCells(listBox, row, row, -1, -1, true, false);
    mdlDialog_listBoxSetTopRowRedraw(listBox, topRow, true);
    // The status is that of the update; restoring the selection has no influence on it.
    return status;
}

void dialog_refreshAllFeatureListBoxes()
{
    refreshEditorList();
    for (int index = 0; index < DRAFT_DIALOG_COUNT; ++index)
        refreshDraftList(index);
}

const int* dialog_getColourPalette()
{
    // The table is built on the first call and then kept for the life of the program, so callers
    // may hold on to the pointer. Each entry holds its own number: entry 17 is 17.
    static const std::array<int, PALETTE_SIZE> palette = [] {
        std::array<int, PALETTE_SIZE> entries{};
        for (int i = 0; i < PALETTE_SIZE; ++i)
            entries[static_cast<size_t>(i)] = i;
        return entries;
    }();
    return palette.data();
}

void dialog_closeAllWindows(bool, bool) {}

// seam: until the shared dialog functions land. The editor's read-only
// state; the editor is never opened read-only in this release.
bool dialog_checkIfReadOnly()
{
    return false;
}

void dialog_displayFocusMLText(MSDialog* dialog, const TChar* text)
{
    constexpr int ITEM_FOCUS_HELP = 40405;
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_MLText, ITEM_FOCUS_HELP, 0) : nullptr;
    // The value is set through the index of the item just found, not through its id.
    if (item)
        mdlDialog_itemSetValue(dialog, item->itemIndex, MSValueDescr(text));
}
