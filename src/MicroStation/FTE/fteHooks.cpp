// fteHooks: the feature table editor's hooks and shared pickers.
#include "fteHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "commandNumbers.h"
#include "comSymb.h"
#include "comSymbPickers.h"
#include "comSymbRead.h"
#include "DimensionStyle.h"
#include "dlmSystem.h"
#include "feature.h"
#include "featureCache.h"
#include "featureDefaults.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteItemIds.h"
#include "fteOptsHook.h"
#include "fteSet.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlDataObject.h"
#include "mdlDimStyle.h"
#include "mdlInput.h"
#include "mdlLevelAccess.h"
#include "mdlLevelIterator.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlTextFontList.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlComboBox.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlLevel.h"
#include "tlListModel.h"
#include "tlStringFixed.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tlText.h"
#include "tools.h"
#if TRELVAMOND_V8I
#include "dialogIds.h"
#include "v8iStubs.h"
#endif

// ---- the editor's feature list -----------------------------------------------------------------
namespace {
// Characters of a path without its terminating zero; the buffer in fteHooks_listRowBalloon is one
// larger.
constexpr int BALLOON_PATH_LIMIT = 255;

// Makes the rows anew from the feature tree under the current filter. It has to run after a folder
// is opened or closed and after the filter changes, since both alter which rows are shown.
void rebuildEditorList(RawItemHdr* list)
{
    const STRING_FILTER_SETTINGS& filter = gSettings.dialog.fte.stringFilter;
    dialog_refreshFeatureListBox(list, gSettings.featureTableRoot, 2, nullptr, &filter.iFeatureTypes,
                                 filter.cStringFilterA, filter.iFilterMode, true, false, true, true);
}

void createList(RawItemHdr* list)
{
    // The list needs a root to be filled from, so a table list named Untitled is set up when none
    // is loaded.
    if (!gSettings.featureTableRoot)
        featureTable_initList(&gSettings, u"Untitled");
    const STRING_FILTER_SETTINGS& filter = gSettings.dialog.fte.stringFilter;
    featureListBox_update(gSettings.featureTableRoot, list, 2, nullptr, &filter.iFeatureTypes, filter.cStringFilterA,
                          filter.iFilterMode, true, false, true, true);
    // The first row is selected from the start, so the handlers that ask for the first selected
    // feature find one if the list has rows.
    mdlDialog_listBoxSelectCells(list, 0, 0, -1, -1, true, true);
}

void doubleClick(DialogItemMessage* message, RawItemHdr* list)
{
    TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getSelectedFeature(list, 0);
    if (!feature)
        return;
    if (feature->flags & FEATURE_FLAG_GROUP) {
        // The exclusive or flips this one flag and leaves the others alone. The flag lives in the
        // tree, so it is flipped before the rows are rebuilt from that tree.
        feature->flags ^= FEATURE_FLAG_FOLDER_OPEN;
        rebuildEditorList(list);
        featureListBox_refreshDraftingLists();
    } else
        mdlDialog_cmdNumberQueue(true, CMD_FTE_OPTIONS, nullptr, CMDQUEUE_ALL_TASKS);
    mdlDialog_itemsSynch(message->db);
}

void selectionChanged(DialogItemMessage* message, RawItemHdr* list)
{
    // The items are updated here for the new selection, and once more below when the ByLevel
    // values of a single feature's level were brought in.
    fteDialog_updateItems(message->db, true);
    int count = 0;
    // Counts the selected rows; row carries the search from one hit to the next and starts before
    // the first row.
    for (int row = -1; featureListBox_getNextSelectedId(list, nullptr, nullptr, &row) >= 0;)
        ++count;
    DgnModelRef* model = mdlModelRef_getActive();
    if (count == 1 && model && symbologyDialog.levelToggle) {
        if (TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getSelectedFeature(list, 0)) {
            LevelId level = 0;
            std::u16string name = tlConv_fromNarrow(feature->settings.symbology.levelName);
            bool found = mdlLevel_getIdFromName(&level, model, name.c_str()) == SUCCESS;
            // A level name that the active model does not know is passed on as level 0.
            fteHooks_syncV8SymbologyByLevel(model, found ? level : 0, false);
            fteDialog_updateItems(message->db, true);
        }
    }
    mdlDialog_itemsSynch(message->db);
}

// Ctrl+C, Ctrl+V and Ctrl+X queue the copy, paste and cut commands in front
// of the host's queue; false for any other key.
bool clipboardKey(int keyCode)
{
    struct Key
    {
        int code;
        UInt64 command;
    };
    const Key keys[] = {{3, CMD_FTE_COPY}, {22, CMD_FTE_PASTE}, {24, CMD_FTE_CUT}};
    // The remainder by 32 reduces a key code to the letter's place in the alphabet: 3 for Ctrl+C
    // and 67 for C both give 3, just as 86 gives 22 for V and 88 gives 24 for X.
    for (const Key& key : keys)
        if (keyCode % 32 == key.code) {
            mdlDialog_cmdNumberQueue(true, key.command, nullptr, CMDQUEUE_ALL_TASKS);
            return true;
        }
    return false;
}

// The balloon of the row under the pointer (none off a row).
void rowBalloon(DialogItemMessage* message, RawItemHdr* list)
{
    int row = message->u.balloon.row;
    TLLIB_SYMBOLOGYFEATURE* feature = row >= 0 ? featureListBox_getFeatureByRow(list, row) : nullptr;
    std::u16string text = fteHooks_listRowBalloon(feature, gSettings.dialog.fte.balloon.sListRowMode,
                                                  gSettings.dialog.fte.stringFilter.cStringFilterA);
    // Set even when the text is empty, so that the balloon of the row left behind does not stay.
    mdlDialog_rItemBalloonTextSet(list, text.c_str());
}
// ---- dragging rows inside the list ---------------------------------------------------------
constexpr UInt32 DRAG_EFFECTS = DROPEFFECT_Copy | DROPEFFECT_Move | DROPEFFECT_Scroll;

// What a drag of the list's rows carries: it only tells that the drag began
// in this list of this process; a drop reads nothing from it but its format.
struct DragRecord
{
    // Owned by the record: filled by the list box call in dragStart and released in
    // freeDragRecord.
    ListSelectRange* ranges;  // the list box's selection ranges
    int32_t rangeCount;
    int32_t dialogId;
    int32_t itemId;
};
// An 8-byte pointer and three 4-byte integers make 20 bytes, padded to 24. With 4-byte pointers
// the size would be 16 and the build would stop here.
static_assert(sizeof(DragRecord) == 24, "the drag record is 24 bytes");

// The format number from the settings marks a drag as coming from this list. Storing, querying and
// fetching the data must use the same number, which is why they go through this function.
UInt32 dragFormat() { return static_cast<UInt32>(gSettings.iFteClipboardFormat); }

// Accepts null. The ranges go first, since they can be reached just through the record.
void freeDragRecord(DragRecord* record)
{
    if (!record)
        return;
    dlmSystem_mdlFree(record->ranges);
    dlmSystem_mdlFree(record);
}

// The record itself travels in the data object: its bytes are the pointer.
void dragStart(DialogItemMessage* message, RawItemHdr* list)
{
    auto& drag = message->u.drag;
    if (drag.cancelling)
        return;
    // Zeroed memory, so that ranges is null and not a stray pointer if the list box hands back
    // nothing.
    auto* record = static_cast<DragRecord*>(dlmSystem_mdlCalloc(1, sizeof(DragRecord)));
    if (!record)
        return;
    int count = 0;
    mdlDialog_listBoxGetSelectRanges(&record->ranges, &count, list);
    record->rangeCount = count;
    record->dialogId = message->dialogId;
    record->itemId = list->id;
    DataObject* data = mdlDataObject_create();
    // The address of the pointer is passed, so sizeof(record) is the size of a pointer and not the
    // 24 bytes of the struct. dragEnd therefore gets back a copy of the pointer and has to look
    // through it.
    if (mdlDataObject_setData(data, dragFormat(), &record, sizeof(record)) != SUCCESS) {
        // The message knows nothing of the drag yet, so the data object and the record must both
        // be released here. After a success dragEnd does that.
        mdlDataObject_destroy(&data);
        freeDragRecord(record);
        return;
    }
    drag.dataObject = data;
    drag.allowedEffects = DRAG_EFFECTS;
}

void dragEnd(DialogItemMessage* message)
{
    DataObject* data = message->u.drag.dataObject;
    // Two things are freed: the record that the stored pointer leads to, and the copy of the
    // pointer itself. This has to happen before the data object is destroyed, as it is the one
    // that still knows the record.
    if (auto** held = static_cast<DragRecord**>(mdlDataObject_getDataCopy(data, dragFormat(), nullptr))) {
        freeDragRecord(*held);
        dlmSystem_mdlFree(held);
    }
    mdlDataObject_destroy(&data);
    // Cleared so that the message does not keep a pointer to the destroyed object.
    message->u.drag.dataObject = nullptr;
}

// The rows after which a drop pastes: the row above the one dropped on,
// the last row below the list, else the first row.
int dropTargetRow(int reported, RawItemHdr* list)
{
    // A drop on row 5 gives 4 and one on row 0 gives 0. Below a list of 12 rows, reported as -1,
    // it gives 11; for an empty list the lower bound of 0 applies.
    if (reported > 0)
        return reported - 1;
    if (reported == -1)
        return std::max(0, mdlDialog_listBoxGetNRows(list) - 1);
    return 0;
}

void dropRows(DialogItemMessage* message, RawItemHdr* list)
{
    auto& drag = message->u.drag;
    // The answer whether the drag is accepted is given for each message that arrives here, while
    // rows are moved just for the drop itself.
    drag.accepted = mdlDataObject_hasFormat(drag.dataObject, dragFormat());
    if (!drag.accepted || drag.code != DRAG_CODE_Drop)
        return;
    // Worked out before the cut, while the row numbers of the list still match the one the message
    // reported.
    int target = dropTargetRow(drag.row, list);
    void* copy = mdlDataObject_getDataCopy(drag.dataObject, dragFormat(), nullptr);
    // The order carries the move: the cut takes the dragged rows, which are still the selection,
    // then the target becomes the selection, and the paste inserts after it.
    mdlInput_sendSynchronizedCommand(CMD_FTE_CUT, nullptr, INPUTQ_HEAD, nullptr, 0);
    mdlDialog_listBoxSelectCells(list, 0, -1, -1, -1, false, true);
    mdlDialog_listBoxSelectCells(list, target, target, -1, -1, true, true);
    mdlInput_sendSynchronizedCommand(CMD_FTE_PASTE, nullptr, INPUTQ_HEAD, nullptr, 0);
    // The paste may leave another selection behind, so the target row is selected again: the first
    // call clears the list's selection, the second sets the one row.
    mdlDialog_listBoxSelectCells(list, 0, -1, -1, -1, false, true);
    mdlDialog_listBoxSelectCells(list, target, target, -1, -1, true, true);
    dlmSystem_mdlFree(copy);
}
}  // namespace

// Below mode 1 there is no balloon. Mode 1 shows the path for a row whether or not a filter is
// set; from mode 2 on a filter must be set. Mode 3 adds the description, unless it is empty or
// merely repeats the name.
std::u16string fteHooks_listRowBalloon(const TLLIB_SYMBOLOGYFEATURE* feature, int mode, const char* filter)
{
    if (!feature || mode < 1 || (mode >= 2 && (!filter || !filter[0])))
        return std::u16string();
    TChar path[BALLOON_PATH_LIMIT + 1] = {};
    feature_buildFullPathNameN(path, feature, true, false, BALLOON_PATH_LIMIT);
    std::u16string text = std::u16string(u"Full Path: ") + path;
    const char* description = feature->settings.description;
    if (mode == 3 && description[0] && std::strcmp(description, feature->settings.name) != 0) {
        text += u"\nDescription: " + tlConv_fromNarrow(description);
    }
    return text;
}

// Sends each message of the list box to its helper. msgUnderstood is set first and taken back for
// unknown messages; for a keystroke it becomes the answer of clipboardKey, so other keys are
// reported as not handled.
void fteHooks_listBox(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: createList(list); break;
    case DITEM_MESSAGE_DESTROY:
        if (ListModel* model = mdlDialog_listBoxGetListModelP(list)) {
            // Detached before it is destroyed, so that the list box does not point at freed rows
            // in between.
            mdlDialog_listBoxSetListModelP(list, nullptr, 0);
            mdlListModel_destroy(model, true);
        }
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        // A click brings a press and a release; reacting to the release with a count of 2 runs the
        // action once per double click.
        if (message->u.button.clickCount == 2 && message->u.button.buttonTrans == BUTTONTRANS_UP)
            doubleClick(message, list);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (message->u.stateChanged.changed)
            selectionChanged(message, list);
        break;
    case DITEM_MESSAGE_BALLOON: rowBalloon(message, list); break;
    case DITEM_MESSAGE_KEYSTROKE: message->msgUnderstood = clipboardKey(message->u.keystroke.keyCode); break;
    case DITEM_MESSAGE_DRAGSOURCE:
        // A drag source message with a code other than End goes to dragStart, which does nothing
        // while the drag is being cancelled.
        if (message->u.drag.code == DRAG_CODE_End)
            dragEnd(message);
        else
            dragStart(message, list);
        break;
    case DITEM_MESSAGE_DROPTARGET: dropRows(message, list); break;
    case DITEM_MESSAGE_FOCUSIN: fteOptsHook_showFocusHelp(message->db, DITEM_ListBox, list->id); break;
    default: message->msgUnderstood = false; break;
    }
}

// Serves the filter's text field. A change of the text filters the list at once, while the text
// enters the history when the field loses the focus, so half-typed filters are not remembered.
void fteHooks_text(DialogItemMessage* message)
{
    MSDialog* dialog = message->db;
    RawItemHdr* text = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    char* filter = gSettings.dialog.fte.stringFilter.cStringFilterA;
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DITEM_MESSAGE_FOCUSIN: fteOptsHook_showFocusHelp(dialog, DITEM_Text, text->id); break;
    case DITEM_MESSAGE_FOCUSOUT:
        if (filter[0]) {
            DialogItem* combo = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, FTEITEM_FILTER, 0);
            StringList* history = combo ? mdlDialog_comboBoxGetStrListP(combo->rawItemP) : nullptr;
            // The combo box may have no list yet. The one made here becomes the combo box's, and
            // filterCombo saves and destroys it with the item.
            if (combo && !history) {
                history = mdlStringList_create(0, 1);
                mdlDialog_comboBoxSetStrListP(combo->rawItemP, history);
            }
            std::u16string wide = tlConv_fromNarrow(filter);
            int found = -1;
            // A filter that the history already holds is not entered again. A new one goes in at
            // row 0, ahead of the older entries and of the two fixed rows at the end.
            if (history && mdlStringList_search(&found, history, wide.c_str(), nullptr, 0, nullptr) != SUCCESS) {
                int at = 0;
                mdlStringList_insertMember(&at, history, 0, 1);
                mdlStringList_setMember(history, 0, wide.c_str(), nullptr);
            }
        }
        break;
    case DITEM_MESSAGE_STATECHANGED: {
        (void)text;
        rebuildEditorList(fteDialog_getListBoxP());
        // The clear button follows the filter: enabled while it holds text, disabled once it is
        // empty.
        if (DialogItem* clear = mdlDialog_itemGetByTypeAndId(dialog, DITEM_PushButtonEx, FTEITEM_FILTER_CLEAR, 0))
            mdlDialog_rItemEnabledStateSet(clear->rawItemP, filter[0] != 0, false);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

namespace {}  // namespace

// ---- the filter history -----------------------------------------------------------------------------
namespace {
const TChar* const HISTORY_SEPARATOR = u"-";
const TChar* const HISTORY_CLEAR = u"Clear History";
// The separator and the clear entry, which readHistory appends at the end. historyChosen uses this
// count to spare them when it empties the history.
constexpr int HISTORY_EXTRA_ROWS = 2;

// Reads one entry per line. If the file cannot be opened the loop ends at once, and the two fixed
// rows are added all the same.
void readHistory(StringList* rows)
{
    TChar path[512] = {};
    if (fteHooks_filterHistoryPath(path) == TLLIB_SUCCESS) {
        std::ifstream in{tlTCharPath_fromText(path)};
        for (std::string line; std::getline(in, line);) {
            // Takes off the enclosing quotes that writeHistory puts on. The length check keeps a
            // lone quote from being counted as both ends; a line of two quotes becomes empty and
            // is skipped below.
            if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
                line = line.substr(1, line.size() - 2);
            if (line.empty())
                continue;
            int at = 0;
            // Index -1 appends, and the new row's index comes back in at, which the next call
            // needs.
            mdlStringList_insertMember(&at, rows, -1, 1);
            mdlStringList_setMember(rows, at, tlConv_fromNarrow(line.c_str()).c_str(), nullptr);
        }
    }
    for (const TChar* extra : {HISTORY_SEPARATOR, HISTORY_CLEAR}) {
        int at = 0;
        mdlStringList_insertMember(&at, rows, -1, 1);
        mdlStringList_setMember(rows, at, extra, nullptr);
    }
}

void writeHistory(StringList* rows)
{
    TChar path[512] = {};
    fteHooks_filterHistoryPath(path);
    if (!path[0])
        return;
    // The file is replaced as a whole: the rows already include the entries read when the combo
    // box was created.
    std::ofstream out{tlTCharPath_fromText(path), std::ios::trunc};
    for (int i = 0; i < mdlStringList_size(rows); ++i) {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, rows, i);
        // The fixed rows are left out because readHistory adds them on each load; stored, they
        // would appear twice the next time.
        if (!text || tlTChar_strcmp(text, HISTORY_SEPARATOR) == 0 || tlTChar_strcmp(text, HISTORY_CLEAR) == 0)
            continue;
        out << '"' << tlConv_toNarrow(text) << "\"\n";
    }
}

void historyChosen(DialogItemMessage* message, RawItemHdr* combo, StringList* rows)
{
    char* filter = gSettings.dialog.fte.stringFilter.cStringFilterA;
    std::u16string chosen = tlConv_fromNarrow(filter);
    // The clear entry is looked for in the filter field as well as in the shown text, so the
    // choice is recognised whichever of the two carries it.
    if (chosen == HISTORY_CLEAR || tlTChar_strcmp(combo->shownText.c_str(), HISTORY_CLEAR) == 0) {
        int keep = mdlStringList_size(rows);
        // Deletes from the front and spares the last two rows: of 7 rows 5 go, and the separator
        // and the clear entry remain.
        if (keep > HISTORY_EXTRA_ROWS)
            mdlStringList_deleteMember(rows, 0, keep - HISTORY_EXTRA_ROWS);
        // Otherwise the list could be filtered by the words of the clear entry.
        filter[0] = 0;
    } else
        // The filter field holds 64 bytes: a longer entry is cut at its last
        // whole character.
        tlConv_toNarrowN(filter, sizeof gSettings.dialog.fte.stringFilter.cStringFilterA, combo->shownText.c_str());
    if (DialogItem* clear = mdlDialog_itemGetByTypeAndId(message->db, DITEM_PushButtonEx, FTEITEM_FILTER_CLEAR, 0))
        mdlDialog_rItemEnabledStateSet(clear->rawItemP, filter[0] != 0, false);
    // Runs after the filter has its final text, since the rows are made from it.
    rebuildEditorList(fteDialog_getListBoxP());
    mdlDialog_itemsSynch(message->db);
}
}  // namespace

int fteHooks_filterHistoryPath(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    std::u16string database = tlConv_fromNarrow(gSettings.cDatabaseNameA);
    std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
    // Standard, database, discipline and storage mode all take part in the path, so the history
    // goes with the data that is loaded and not with the editor as a whole.
    return fDict_getCachePath(out, standard.c_str(), database.c_str(), discipline.c_str(), gSettings.storageMode,
                              u"FTE_StringFilter_History", u"txt", true);
}

namespace {
void filterCombo(DialogItemMessage* message, RawItemHdr* combo)
{
    // Null until the create message has made the list, which is why the later cases test it.
    StringList* rows = mdlDialog_comboBoxGetStrListP(combo);
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        rows = mdlStringList_create(0, 1);
        readHistory(rows);
        mdlDialog_comboBoxSetStrListP(combo, rows);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (rows) {
            // Saved while the list still exists, then detached from the combo box, then destroyed;
            // another order would lose the entries or leave the combo box with a freed list.
            writeHistory(rows);
            mdlDialog_comboBoxSetStrListP(combo, nullptr);
            mdlStringList_destroy(rows);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (rows && message->u.stateChanged.changed)
            historyChosen(message, combo, rows);
        break;
    case DITEM_MESSAGE_REEVALUATE:
        if (DialogItem* clear = mdlDialog_itemGetByTypeAndId(message->db, DITEM_PushButtonEx, FTEITEM_FILTER_CLEAR, 0))
            mdlDialog_rItemEnabledStateSet(clear->rawItemP, gSettings.dialog.fte.stringFilter.cStringFilterA[0] != 0,
                                           false);
        break;
    default: message->msgUnderstood = false; break;
    }
}

// ---- the symbology pickers, text favourites and models ----------------------------------------

struct ComboPicker
{
    // The dialog item's id, which pickerOf searches by.
    int item;
    // Selects the entries the list is built from, and in synchronisePicker whether the picker
    // follows the level.
    int kind;
    // Passed when the list is made and again when it is released.
    int columns;
};

// Creating, synchronising and releasing a picker's list all go by this table. An id that is
// missing here is handled as one of the special items or as a command list. A colour picker needs
// a row in kColourFields as well, or its choice is not stored.
const ComboPicker kComboPickers[] = {
    {FTEITEM_LEVEL, TLCOMBOBOX_KIND_LevelNames, 1},           {FTEITEM_COLOUR, TLCOMBOBOX_KIND_Colours, 1},
    {FTEITEM_TEXT_COLOUR, TLCOMBOBOX_KIND_Colours, 1},        {FTEITEM_EXTENSION_COLOUR, TLCOMBOBOX_KIND_Colours, 1},
    {FTEITEM_TERMINATOR_COLOUR, TLCOMBOBOX_KIND_Colours, 1},  {FTEITEM_DIM_TEXT_COLOUR, TLCOMBOBOX_KIND_Colours, 1},
    {FTEITEM_HATCH_COLOUR, TLCOMBOBOX_KIND_Colours, 1},       {FTEITEM_WEIGHT, TLCOMBOBOX_KIND_Weights, 1},
    {FTEITEM_EXTENSION_WEIGHT, TLCOMBOBOX_KIND_Weights, 1},   {FTEITEM_TERMINATOR_WEIGHT, TLCOMBOBOX_KIND_Weights, 1},
    {FTEITEM_DIM_TEXT_WEIGHT, TLCOMBOBOX_KIND_Weights, 1},    {FTEITEM_STYLE, TLCOMBOBOX_KIND_LineStyles, 1},
    {FTEITEM_EXTENSION_STYLE, TLCOMBOBOX_KIND_LineStyles, 1}, {FTEITEM_TERMINATOR_STYLE, TLCOMBOBOX_KIND_LineStyles, 1},
    {FTEITEM_FILL_COLOUR, TLCOMBOBOX_KIND_Fills, 1},          {FTEITEM_TEXT_STYLE, TLCOMBOBOX_KIND_TextStyles, 1},
    {FTEITEM_FONT_COMBO, TLCOMBOBOX_KIND_FontNames, 2},       {FTEITEM_DIM_FONT, TLCOMBOBOX_KIND_FontNames, 2},
    {FTEITEM_DIM_STYLE, TLCOMBOBOX_KIND_DimStyles, 1},
};

const ComboPicker* pickerOf(int item)
{
    for (const ComboPicker& p : kComboPickers)
        if (p.item == item)
            return &p;
    return nullptr;
}

// The colour value each colour picker sets.
struct ColourField
{
    int item;
    // A pointer to the member, not to a value, so the table can be constant; pickerChanged applies
    // it to symbologyDialog.symbology.
    uint32_t ELEMENT_SYMBOLOGY::*colour;
};
const ColourField kColourFields[] = {
    {FTEITEM_COLOUR, &ELEMENT_SYMBOLOGY::colour},
    {FTEITEM_FILL_COLOUR, &ELEMENT_SYMBOLOGY::fillColour},
    {FTEITEM_TEXT_COLOUR, &ELEMENT_SYMBOLOGY::textColour},
    {FTEITEM_EXTENSION_COLOUR, &ELEMENT_SYMBOLOGY::dimExtLineColour},
    {FTEITEM_TERMINATOR_COLOUR, &ELEMENT_SYMBOLOGY::dimTermColour},
    {FTEITEM_DIM_TEXT_COLOUR, &ELEMENT_SYMBOLOGY::dimTextColour},
    {FTEITEM_HATCH_COLOUR, &ELEMENT_SYMBOLOGY::hatchColour},
};

// The line-style pickers and the style text each follows.
struct StyleField
{
    int item;
    // Points at the text in the live settings, not at a copy.
    char* style;
};

// The level named by the feature in the active model; false when it has none.
bool featureLevel(LevelId* id)
{
    DgnModelRef* model = mdlModelRef_getActive();
    std::u16string name = tlConv_fromNarrow(symbologyDialog.symbology.levelName);
    // *id counts just when the result is true; the callers preset it to 0.
    return model && mdlLevel_getIdFromName(id, model, name.c_str()) == SUCCESS;
}

void createPicker(DialogItemMessage* message, RawItemHdr* combo, const ComboPicker& p)
{
    LevelId level = 0;
    bool found = featureLevel(&level);
    // A level that the active model does not have is passed as null, not as level 0, so the two
    // cases stay apart.
    fteHooks_buildV8SymbologyPickers(message->db, p.item, combo, mdlModelRef_getActive(), p.kind, true, p.columns,
                                     found ? &level : nullptr);
    // A colour picker shows the feature's colour from the start (no other picker has one).
    fteHooks_selectFeatureColour(combo, mdlModelRef_getActive());
}

void createTextFavourites(RawItemHdr* combo)
{
    ListModel* model = mdlListModel_create(3);
    tlListModel_getTextFavourites(model, false);
    mdlDialog_comboBoxSetListModelP(combo, model);
    // A favourite that is already set is kept; otherwise the first entry of the list becomes the
    // default.
    if (symbologyDialog.textFavourite[0])
        return;
    const TChar* first = nullptr;
    if (tlListModel_getFirstDisplayText(model, &first, 0) == TLLIB_SUCCESS && first)
        // The favourite keeps 254 bytes: a longer text is cut at its last whole
        // character.
        tlConv_toNarrowN(symbologyDialog.textFavourite, 255, first);
}

void createModels(RawItemHdr* combo)
{
    DgnModelRef* active = mdlModelRef_getActive();
    ListModel* model = mdlListModel_create(2);
    // The model travels as the callback's argument, and the names of the active file's models end
    // up in it.
    tlDgnFile_processModels(tlListModel_getModelNamesFunc, active, model);
    mdlDialog_comboBoxSetListModelP(combo, model);
    // A stored model name is kept; otherwise the display name of the active model is proposed.
    if (symbologyDialog.symbology.modelName[0])
        return;
    TChar name[512] = {};
    if (tlDgnFile_getDisplayName(name, std::size(name), active, false, false) == TLLIB_SUCCESS)
        tlConv_toNarrowN(symbologyDialog.symbology.modelName, sizeof symbologyDialog.symbology.modelName, name);
}

// The fill types a shape or hatch may require, each entry holding the
// value the settings keep (0 not filled, 1 filled); a pick writes it
// through the item's access string.
void createFillTypes(RawItemHdr* combo)
{
    ListModel* model = mdlListModel_create(1);
    const char16_t* const names[] = {u"None", u"Filled"};
    // value is both the index into names and the number that is kept, so the order of the names
    // must match the meaning: 0 None, 1 Filled.
    for (Int32 value = 0; value < 2; ++value) {
        ListRow* row = mdlListRow_create(model);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setValue(cell, MSValueDescr(value), false);
        mdlListCell_setDisplayText(cell, names[value]);
        mdlListModel_addRow(model, row);
    }
    mdlDialog_comboBoxSetListModelP(combo, model);
}

// The entry of the feature's fill type is the current one.
void synchroniseFillType(RawItemHdr* combo)
{
    if (!mdlDialog_comboBoxGetListModelP(combo))
        createFillTypes(combo);
    // Row and fill value are the same number for 0 and 1; a stored value other than 1 is shown as
    // None.
    mdlDialog_comboBoxSetCurrentIndex(combo, symbologyDialog.symbology.isFilled == 1 ? 1 : 0);
}

// Detaches the model before destroying it. A combo box without a model is left alone, so a second
// call does nothing.
void freeListModel(RawItemHdr* combo)
{
    if (ListModel* model = mdlDialog_comboBoxGetListModelP(combo)) {
        mdlDialog_comboBoxSetListModelP(combo, nullptr);
        mdlListModel_destroy(model, true);
    }
}

// The pickers show the ByLevel values of the feature's level while the
// level is checked.
void synchronisePicker(DialogItemMessage* message, RawItemHdr* combo, const ComboPicker& p)
{
    LevelId level = 0;
    // With the level unchecked, or unknown in the active model, the picker keeps what it shows.
    if (!symbologyDialog.levelToggle || !featureLevel(&level))
        return;
    DgnModelRef* model = mdlModelRef_getActive();
    ELEMENT_SYMBOLOGY& y = symbologyDialog.symbology;
    const StyleField styles[] = {{FTEITEM_STYLE, y.lineStyle},
                                 {FTEITEM_EXTENSION_STYLE, y.dimExtLineStyle},
                                 {FTEITEM_TERMINATOR_STYLE, y.dimTermStyle}};
    // Line styles are kept as text and have a routine of their own, so they are dealt with first
    // and do not reach the general call below.
    for (const StyleField& style : styles)
        if (style.item == p.item) {
            fteHooks_synchLineStyleByLevel(combo, style.style, y.levelName, model);
            return;
        }
    // Of the weight pickers just the main one follows the level here; those for extension lines,
    // terminators and dimension text share its kind, which is why the item is tested and not the
    // kind.
    if (p.kind == TLCOMBOBOX_KIND_Colours || p.kind == TLCOMBOBOX_KIND_Fills || p.item == FTEITEM_WEIGHT)
        tlComboBox_synchroniseByLevel(message->db, combo, model, p.kind, &level);
}

// The chosen entry of a picker as it is shown (its first column).
bool chosenText(RawItemHdr* combo, TChar* text)
{
    // An empty text counts as no choice, even when the call itself succeeded.
    return tlComboBox_getDisplayText(combo, text, 0) == TLLIB_SUCCESS && text[0];
}

double activeUors()
{
    double uors = tlDgnFile_getUorsByModelRef(mdlModelRef_getActive());
    // textStyleChosen divides by this value, so a result of 0 or less is replaced by 1.
    return uors > 0 ? uors : 1.0;
}

// A property of a text style as a number; otherwise when it has none.
double styleNumber(const DgnTextStyle* style, const char* key, double otherwise)
{
    const WChar* text = mdlTextStyle_getProperty(style, key);
    // An empty property counts as missing; converted, it would come out as a number and hide the
    // fallback.
    return text && text[0] ? tlTChar_atof(text) : otherwise;
}

// The font picker: the feature keeps the chosen font by its name, with the
// type of the font of that number.
void fontChosen(RawItemHdr* combo)
{
    TChar name[TLCOMBOBOX_TEXT_SIZE] = {};
    DgnModelRef* model = mdlModelRef_getActive();
    int number = 0;
    // Both steps must succeed before anything is stored, so a name without a font number leaves
    // the font and its type as they were.
    if (!chosenText(combo, name) ||
        tlText_getFontNumFromNameAndModel(&number, name, -1, model, false, false) != TLLIB_SUCCESS)
        return;
    ELEMENT_SYMBOLOGY& y = symbologyDialog.symbology;
    // The symbology's names are fixed-size fields: a longer one is cut at its
    // last whole character.
    tlConv_toNarrowN(y.fontName, sizeof y.fontName, name);
    y.fontType = tlText_getFontTypeFromNum(UInt32(number), model);
}

// The text-style picker: the style's font, sizes, line spacing and its
// type, slant and colour become the feature's ("Style (none)" takes
// nothing but its name).
void textStyleChosen(RawItemHdr* combo)
{
    TChar name[TLCOMBOBOX_TEXT_SIZE] = {};
    if (!chosenText(combo, name))
        return;
    ELEMENT_SYMBOLOGY& y = symbologyDialog.symbology;
    // Stored before the style is looked up, so that "Style (none)" and a style that is not found
    // still keep their name while the other values stay unchanged.
    tlConv_toNarrowN(y.textStyle, sizeof y.textStyle, name);
    if (comSymb_textStyleIsNone(name))
        return;
    DgnModelRef* model = mdlModelRef_getActive();
    DgnTextStyle* style = mdlTextStyle_getByName(name, model);
    if (!style)
        return;
    double uors = activeUors();
    if (const WChar* font = mdlTextStyle_getProperty(style, "font"); font && font[0]) {
        // The style gives the font as a number while the feature keeps a name; name and type are
        // both taken from that number so that they agree.
        int number = tlTChar_atoi(font);
        tlText_getFontNameFromNumA(y.fontName, number, model);
        y.fontType = tlText_getFontTypeFromNum(UInt32(number), model);
    }
    // The style's sizes are in UORs and the feature's are divided by them: with 1000 UORs a width
    // of 2500 becomes 2.5. The fallback is multiplied first, so that the division gives back the
    // old value when the property is missing.
    y.textWidth = styleNumber(style, "width", y.textWidth * uors) / uors;
    y.textHeight = styleNumber(style, "height", y.textHeight * uors) / uors;
    y.lineSpacing = styleNumber(style, "linespacing", y.lineSpacing * uors) / uors;
    // A type code and not a length, so it is not scaled.
    y.lineSpacingType = uint32_t(styleNumber(style, "linespacingtype", y.lineSpacingType));
    // The slant counts just while the style is italic. Otherwise it is reset to 0, unlike the
    // sizes above, which keep their old value.
    y.textSlant = styleNumber(style, "italics", 0) != 0 ? styleNumber(style, "slant", 0) : 0.0;
    const WChar* colour = mdlTextStyle_getProperty(style, "color");
    // The colour is taken over when the style's flag for it is set; without the flag the feature's
    // text colour stays. Base 0 lets the number be written in decimal or with a 0x prefix.
    if (styleNumber(style, "colorflag", 0) != 0 && colour && colour[0])
        y.textColour = UInt32(tlTChar_strtoul(colour, nullptr, 0));
    // Freed after the last property is read, since colour still refers to text obtained from the
    // style.
    mdlTextStyle_free(style);
    // The dialog keeps the two sizes in UORs beside the feature's own values, so both must change
    // together.
    gSettings.dialog.fte.text.dWidthUORs = y.textWidth * uors;
    gSettings.dialog.fte.text.dHeightUORs = y.textHeight * uors;
}

// The dimension-style picker: the style's properties become the feature's
// dimension values; the first entry, no style, is "Style (none)".
void dimStyleChosen(RawItemHdr* combo)
{
    TChar name[TLCOMBOBOX_TEXT_SIZE] = {};
    ELEMENT_SYMBOLOGY& y = symbologyDialog.symbology;
    DgnModelRef* model = mdlModelRef_getActive();
    std::unique_ptr<DimensionStyle> style = chosenText(combo, name) ? DimensionStyle::GetByName(name, model) : nullptr;
    // Reached without a chosen text and also when the model has no style of that name; in both
    // cases the other dimension values stay as they are.
    if (!style) {
        std::strcpy(y.dimStyle, "Style (none)");
        return;
    }
    tlConv_toNarrowN(y.dimStyle, sizeof y.dimStyle, name);
    comSymb_readFromDimStyle(&y, style.get(), nullptr, nullptr, model, activeUors(), nullptr);
}

// Looks the item up in three steps: pickers with a routine of their own, then the colour pickers,
// then the level. For other items, such as weights and line styles, nothing is stored here.
void pickerChanged(RawItemHdr* combo)
{
    struct Chosen
    {
        int item;
        void (*take)(RawItemHdr*);
    };
    const Chosen chosen[] = {
        {FTEITEM_FONT_COMBO, fontChosen}, {FTEITEM_TEXT_STYLE, textStyleChosen}, {FTEITEM_DIM_STYLE, dimStyleChosen}};
    for (const Chosen& c : chosen)
        if (c.item == combo->id)
            return c.take(combo);
    for (const ColourField& field : kColourFields)
        if (field.item == combo->id) {
            LevelId level = 0;
            UInt32 colour = 0;
            bool found = featureLevel(&level);
            // The feature's level goes along with the question, or 0 when the active model does
            // not have it. The colour is stored just when the call succeeds, so a failure keeps
            // the old one.
            if (tlComboBox_getSelectedColour(&colour, nullptr, combo, found ? level : 0, mdlModelRef_getActive()) ==
                TLLIB_SUCCESS)
                symbologyDialog.symbology.*(field.colour) = colour;
            return;
        }
    if (combo->id == FTEITEM_LEVEL) {
        // The list shows display names while the feature keeps the level's name, so the shown text
        // is translated and not copied.
        comSymb_setLevelNameFromDisplayName(combo, symbologyDialog.symbology.levelName,
                                            tlConv_toNarrow(combo->shownText.c_str()).c_str());
    }
}
}  // namespace

// Decides where a changed item goes, depending on the dialog it sits in and on which dialogs are
// open.
void fteHooks_storeChange(MSDialog* dialog)
{
    if (dialog && dialog->dialogId == FTESET_DIALOG_ID)
        return;  // the symbology setter refreshes its own items
    // While this dialog is open its items are updated instead, and the change is not committed to
    // the feature table.
    if (MSDialog* draftOptions = mdlDialog_find(CONFORMCHANGECRITERIA_DIALOG, nullptr)) {
        fteDialog_updateItems(draftOptions, false);
        return;
    }
    featureTable_commitChange(gSettings.featureTableRoot);
}

// Does for a whole container what the destroy message does for a single combo box. Items with
// another hook are passed over, as their lists are not made here.
void fteHooks_releaseComboLists(MSDialog* container)
{
    if (!container)
        return;
    for (DialogItem* item : container->items) {
        RawItemHdr* combo = item ? item->rawItemP : nullptr;
        if (!combo || combo->itemType != DITEM_ComboBox || combo->hookId != FTEHOOKS_COMBOBOX)
            continue;
        // A picker's list is dropped through the same function family, kind and column count it
        // was made with; the other items hold a plain list model that is destroyed directly.
        if (const ComboPicker* picker = pickerOf(combo->id))
            tlComboBox_setListModel(container, combo, nullptr, picker->kind, false, picker->columns, nullptr);
        else if (combo->id == FTEITEM_TEXT_FAVOURITE || combo->id == FTEITEM_MODEL_NAME ||
                 combo->id == FTEITEM_FILL_TYPE || fteDialog_isCommandCombo(combo->id))
            freeListModel(combo);
    }
}

void fteHooks_comboBox(DialogItemMessage* message)
{
    if (fteSet_itemHook(message))  // the symbology setter keeps its own values
        return;
    RawItemHdr* combo = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    message->msgUnderstood = true;
    if (!combo) {
        message->msgUnderstood = false;
        return;
    }
    // Split off before the rest because its list is a string list with a file behind it, not a
    // list model.
    if (combo->id == FTEITEM_FILTER)
        return filterCombo(message, combo);
    const ComboPicker* picker = pickerOf(combo->id);
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (picker)
            createPicker(message, combo, *picker);
        else if (combo->id == FTEITEM_TEXT_FAVOURITE)
            createTextFavourites(combo);
        else if (combo->id == FTEITEM_MODEL_NAME)
            createModels(combo);
        else if (combo->id == FTEITEM_FILL_TYPE)
            createFillTypes(combo);
        else
            fteDialog_fillCommandCombo(combo);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (picker)
            tlComboBox_setListModel(message->db, combo, nullptr, picker->kind, false, picker->columns, nullptr);
        else
            freeListModel(combo);
        break;
    case DITEM_MESSAGE_SYNCHRONIZE:
        // The items of a tab page may be shown before their list was made.
        if (picker && !mdlDialog_comboBoxGetListModelP(combo))
            createPicker(message, combo, *picker);
        else if (combo->id == FTEITEM_TEXT_FAVOURITE && !mdlDialog_comboBoxGetListModelP(combo))
            createTextFavourites(combo);
        else if (combo->id == FTEITEM_MODEL_NAME && !mdlDialog_comboBoxGetListModelP(combo))
            createModels(combo);
        else if (combo->id == FTEITEM_FILL_TYPE)
            synchroniseFillType(combo);
        else
            fteDialog_fillCommandCombo(combo);
#if TRELVAMOND_V8I
        // The item-type step on the colour value answers 0x8000 here (no item
        // types in the V8i hosts); the items are synchronised all the same.
        if (picker && picker->kind == TLCOMBOBOX_KIND_Colours)
            v8iStubs_comboBoxColourStep(&combo->value, nullptr);
#endif
        // Comes after the list has been made where it was missing, since the level's values are
        // shown through the entries of that list.
        if (picker)
            synchronisePicker(message, combo, *picker);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (!message->u.stateChanged.changed)
            break;
        // The new value must be in the settings before fteHooks_storeChange runs, as that is what
        // updates or commits from them.
        pickerChanged(combo);
        fteHooks_storeChange(message->db);
        if (fteDialog_isCommandCombo(combo->id))  // the wait and reset commands' hints
            fteOptsHook_showFocusHelp(message->db, DITEM_ComboBox, combo->id);
        break;
    case DITEM_MESSAGE_REEVALUATE:
        // The message counts as handled just when the feature's colour could be selected; for
        // other combo boxes it is reported as not understood.
        message->msgUnderstood = fteHooks_selectFeatureColour(combo, mdlModelRef_getActive()) == TLLIB_SUCCESS;
        break;
    case DITEM_MESSAGE_FOCUSIN: fteOptsHook_showFocusHelp(message->db, DITEM_ComboBox, combo->id); break;
    default: message->msgUnderstood = false; break;
    }
}
