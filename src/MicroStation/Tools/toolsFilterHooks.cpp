// toolsFilterHooks: the string-filter history and the feature-type buttons.
#include "toolsFilterHooks.h"

#include <cstring>
#include <fstream>
#include <string>

#include "featureListBox.h"
#include "msListModel.h"
#include "msResource.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tools.h"
#include "toolsFeature.h"

#include "dialog.h"
#include "dialogIds.h"
#include "draftRecords.h"
#include "featureCache.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlTChar.h"

namespace {}  // namespace

// Gives each kind of dialog its own history file. The three fixed ids are tested first, so
// draftDialog matters only for other dialogs, and all drafting dialogs share one name.
const TChar* toolsFilterHooks_historyPrefix(int dialogId, bool draftDialog)
{
    if (dialogId == FTEDIALOG_ID)
        return u"FTE";
    if (dialogId == CONFORMDIALOG_ID)
        return u"Conform";
    if (dialogId == TOOLSFEATURE_DIALOG_ID)
        return u"SelectFeature";
    return draftDialog ? u"Draft" : u"Unknown";
}

// Builds the name from the prefix and a fixed ending, such as SelectFeature_StringFilterHistory,
// within the cache folder of the current standard, database, discipline and type. Changing one of
// those settings therefore switches to another history. Both callers give a path of 512
// characters.
int toolsFilterHooks_getHistoryFile(TChar* path, MSDialog* dialog)
{
    if (!path || !dialog || dialog->dialogId <= 0)
        return TLLIB_ERROR;
    std::u16string name = toolsFilterHooks_historyPrefix(dialog->dialogId, draftDialog_getIndex(dialog) >= 0);
    name += u"_StringFilterHistory";
    // The cache folder is made when missing; only the name is needed here.
    fDict_getCachePath(path, tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                       tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(),
                       tlConv_fromNarrow(gSettings.Discipline).c_str(), gSettings.Type, name.c_str(), u"txt", true);
    return path[0] ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Works on the value alone; the hook stores the result. Inverting flips the bits of
// TOOLSFILTER_ALL_TYPES: an empty mask becomes all types, and all types become an empty mask. An
// unknown button leaves the mask as it is.
int32_t toolsFilterHooks_typeMaskAfterButton(int buttonId, int32_t mask)
{
    switch (buttonId) {
    case TOOLSFILTER_BUTTON_ALLTYPES: return TOOLSFILTER_ALL_TYPES;
    case TOOLSFILTER_BUTTON_NOTYPES: return 0;
    case TOOLSFILTER_BUTTON_INVERT: return mask ^ TOOLSFILTER_ALL_TYPES;
    default: return mask;
    }
}

int toolsFilterHooks_clearHistory(ListModel* history)
{
    if (!history)
        return TLLIB_ERROR;
    // The last two rows are the divider and the clear command and must stay. With 5 rows, row 0 is
    // removed three times, the rest moving up each time.
    while (mdlListModel_getRowCount(history) > 2)
        mdlListModel_removeRowAtIndex(history, 0, true);
    return TLLIB_SUCCESS;
}

namespace {

RawItemHdr* historyCombo(MSDialog* dialog)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, TOOLSFEATURE_HISTORY, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

// Adds one row with a single cell: a negative position appends it, any other inserts it there. The
// text is set both as the display text and as the cell's value.
void addRow(ListModel* model, const TChar* text, int position)
{
    ListRow* row = mdlListRow_create(model);
    ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
    mdlListCell_setDisplayText(cell, text);
    mdlListCell_setStringValue(cell, text, false);
    // The clear command is recognised by its text, here and when it is chosen, so both places must
    // use the same constant.
    if (tlTChar_strcmp(text, TOOLSFILTER_CLEAR_HISTORY) == 0) {
        mdlListCell_setFontIndex(cell, 10);
        mdlListCell_setIcon(cell, RTYPE_Icon, TOOLSFILTER_ICON_CLEAR_HISTORY, nullptr);
    }
    if (position < 0) {
        mdlListModel_addRow(model, row);
    } else {
        int index = 0;
        mdlListModel_insertRow(model, row, &index, position);
    }
}

std::u16string rowText(ListModel* model, int row)
{
    // Stays null when the cell gives no text, and the row then reads as an empty string.
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
    return text ? text : u"";
}

// The entries of a history list: every row but the last two.
std::vector<std::u16string> entriesOf(ListModel* model)
{
    std::vector<std::u16string> entries;
    // The fixed rows at the end are left out by the + 2: with 5 rows, rows 0 to 2 are entries.
    // This relies on the order in which the history hook builds the list. A null model gives no
    // entries.
    for (int i = 0; model && i + 2 < mdlListModel_getRowCount(model); ++i)
        entries.push_back(rowText(model, i));
    return entries;
}

bool isSelector(const MSDialog* dialog) { return dialog && dialog->dialogId == TOOLSFEATURE_DIALOG_ID; }

// The owner's stored filter (the editor's, the conform dialog's, a
// drafting dialog's); null for the selector, which keeps its own.
STRING_FILTER_SETTINGS* storedFilter(MSDialog* dialog)
{
    if (!dialog)
        return nullptr;
    if (dialog->dialogId == FTEDIALOG_ID)
        return &gSettings.dialog.fte.stringFilter;
    if (dialog->dialogId == CONFORMDIALOG_ID)
        return &gSettings.dialog.conform.stringFilter;
    return nullptr;
}

// Finds the mask the dialog's type buttons act on: the selector's, a stored filter's or a drafting
// dialog's, tried in that order. Null when the dialog has none, and the buttons then do nothing.
int32_t* typeMaskOf(MSDialog* dialog)
{
    if (isSelector(dialog))
        return toolsFeature_typeMask();
    if (STRING_FILTER_SETTINGS* filter = storedFilter(dialog))
        return &filter->iFeatureTypes;
    int index = draftDialog_getIndex(dialog);
    return index >= 0 ? draftDialog_getFeatureTypesP(index) : nullptr;
}

// What the owner's list shows after its filter changed.
void refreshOwner(MSDialog* dialog)
{
    if (isSelector(dialog)) {
        toolsFeature_refreshList(dialog);
        return;
    }
    if (dialog->dialogId == CONFORMDIALOG_ID) {
        tools_refreshConformCandidates();
        return;
    }
    // The editor's filter text and history can be used only while its filter mode is on; its lists
    // are then refreshed below, as for drafting dialogs.
    if (dialog->dialogId == FTEDIALOG_ID) {
        bool on = gSettings.dialog.fte.stringFilter.iFilterMode != 0;
        tlDialog_itemEnable(dialog, TOOLSFILTER_TEXT_OTHERS, DITEM_Text, on);
        tlDialog_itemEnable(dialog, TOOLSFEATURE_HISTORY, DITEM_ComboBox, on);
    }
    dialog_refreshAllFeatureListBoxes();
}
}  // namespace

// Reads one entry per line, in the order of the list. A file that cannot be opened gives an empty
// history, not an error.
std::vector<std::u16string> toolsFilterHooks_readHistory(MSDialog* dialog)
{
    std::vector<std::u16string> entries;
    TChar path[512] = {};
    if (toolsFilterHooks_getHistoryFile(path, dialog) != TLLIB_SUCCESS)
        return entries;
    std::ifstream in(tlConv_toNarrow(path));
    for (std::string line; std::getline(in, line);) {
        // Removes the carriage return left over from a Windows line end, which would otherwise
        // hide the closing quote.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the outer pair of quotes is taken off, matching the writer, which does not escape
        // inner ones: the entry a"b is stored as "a"b" and comes back as a"b. The length test
        // keeps a lone quote from being treated as a pair.
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        if (line.empty())
            continue;
        entries.push_back(tlConv_fromNarrow(line.c_str()));
    }
    return entries;
}

// Replaces the whole file, so an empty list of entries empties it and a cleared history stays
// cleared the next time.
int toolsFilterHooks_writeHistory(MSDialog* dialog, const std::vector<std::u16string>& entries)
{
    TChar path[512] = {};
    if (toolsFilterHooks_getHistoryFile(path, dialog) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    std::ofstream out(tlConv_toNarrow(path), std::ios::trunc);
    for (const std::u16string& entry : entries)
        out << '"' << tlConv_toNarrow(entry) << "\"\n";
    return out ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Puts a new text at the top of the list, so the latest comes first. Only the list in memory
// changes; the file is written when the combo box is destroyed. False when the dialog has no
// history list or the text is empty.
bool toolsFilterHooks_addHistoryEntry(MSDialog* dialog, const char* text)
{
    RawItemHdr* combo = historyCombo(dialog);
    ListModel* model = combo ? mdlDialog_comboBoxGetListModelP(combo) : nullptr;
    if (!model || !text || !text[0])
        return false;
    std::u16string entry = tlConv_fromNarrow(text);
    // The match is exact, including case, and a text already listed keeps its place instead of
    // moving to the top.
    for (const std::u16string& existing : entriesOf(model))
        if (existing == entry)
            return false;
    addRow(model, entry.c_str(), 0);
    return true;
}

// Carries out the chosen row: the clear command empties both history and filter, the divider
// changes nothing, and any other row becomes the filter. The filter is written in place, so the
// caller's buffer must hold maxLength + 1 bytes.
int toolsFilterHooks_selectHistoryEntry(MSDialog* dialog, RawItemHdr* combo, char* filter, int maxLength)
{
    ListModel* model = combo ? mdlDialog_comboBoxGetListModelP(combo) : nullptr;
    int index = combo ? mdlDialog_comboBoxGetCurrentIndex(combo) : -1;
    if (!model || index < 0 || !filter)
        return TLLIB_ERROR;
    std::u16string chosen = rowText(model, index);
    if (chosen == TOOLSFILTER_CLEAR_HISTORY) {
        toolsFilterHooks_clearHistory(model);
        filter[0] = 0;
    } else if (chosen != u"-") {
        // The filter field holds maxLength bytes: a longer entry is cut.
        (void)tlConv_toNarrowN(filter, size_t(std::max(0, maxLength)) + 1, chosen.c_str());
    }
    // The divider comes through here too and returns success with the filter unchanged.
    mdlDialog_itemsSynch(dialog);
    tlDialog_itemEnable(dialog, TOOLSFEATURE_CLEAR_FILTER, DITEM_PushButton, filter[0] != 0);
    return TLLIB_SUCCESS;
}

// Serves both the history combo box and the feature-type buttons, telling them apart by message
// and item id. The combo box's list is loaded from the file on creation and saved on destruction;
// every change of filter or mask ends in refreshOwner.
void toolsFilterHooks_historyHook(DialogItemMessage* message)
{
    MSDialog* dialog = message->db;
    int itemId = message->dialogItemP ? message->dialogItemP->id : 0;
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (itemId == TOOLSFEATURE_HISTORY) {
            ListModel* model = mdlListModel_create(1);
            // Appended in file order, which keeps the newest entry on top, since addHistoryEntry
            // inserts at row 0.
            for (const std::u16string& entry : toolsFilterHooks_readHistory(dialog))
                addRow(model, entry.c_str(), -1);
            // These two rows must stay last and in this order: entriesOf and
            // toolsFilterHooks_clearHistory take the last two rows as fixed.
            addRow(model, u"-", -1);
            addRow(model, TOOLSFILTER_CLEAR_HISTORY, -1);
            mdlDialog_comboBoxSetListModelP(item, model);
        }
        break;
    case DITEM_MESSAGE_DESTROY:
        if (itemId == TOOLSFEATURE_HISTORY) {
            ListModel* model = mdlDialog_comboBoxGetListModelP(item);
            // Saved while the model still exists, then the model is detached from the combo box
            // before it is destroyed.
            toolsFilterHooks_writeHistory(dialog, entriesOf(model));
            mdlDialog_comboBoxSetListModelP(item, nullptr);
            mdlListModel_destroy(model, true);
        }
        break;
    case DITEM_MESSAGE_BUTTON:
        // Acts on the release only; reacting to the press as well would invert the mask twice and
        // leave it unchanged.
        if (message->u.button.buttonTrans == BUTTONTRANS_UP)
            if (int32_t* mask = typeMaskOf(dialog)) {
                *mask = toolsFilterHooks_typeMaskAfterButton(itemId, *mask);
                refreshOwner(dialog);
            }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (itemId == TOOLSFEATURE_HISTORY) {
            bool selector = isSelector(dialog);
            STRING_FILTER_SETTINGS* stored = storedFilter(dialog);
            // Null for a drafting dialog, which has no stored filter here; choosing an entry then
            // fails and only the refresh below is done.
            char* filter = selector ? toolsFeature_filterText() : stored ? stored->cStringFilterA : nullptr;
            // The limits are the longest text each filter takes, without the terminator: 255 bytes
            // for the selector and 63 for a stored filter.
            if (toolsFilterHooks_selectHistoryEntry(dialog, item, filter, selector ? 255 : 63) == TLLIB_SUCCESS) {
                // The filter was changed in memory, so the text item has to be set to show the
                // same text.
                tlDialog_itemSetValueChar(tlConv_fromNarrow(filter).c_str(), dialog,
                                          selector ? TOOLSFEATURE_FILTER_TEXT : TOOLSFILTER_TEXT_OTHERS, DITEM_Text);
            }
        }
        // Comes after the filter is written, so the list is refilled with the new text.
        refreshOwner(dialog);
        break;
    default: message->msgUnderstood = false; break;
    }
}
