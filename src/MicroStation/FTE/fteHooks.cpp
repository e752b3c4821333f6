// fteHooks: the feature table editor's hooks and shared pickers.
#include "fteHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "comSymb.h"
#include "dialog.h"
#include "draftDialog.h"
#include "fDict.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteSet.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlDimStyle.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlLevelIterator.h"
#include "mdlStringList.h"
#include "mdlTextFontList.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlComboBox.h"
#include "tlStringFixed.h"
#include "tools.h"
#include "tlLevel.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace
{
void addRow(ListModel* model, const std::u16string& text, const std::u16string& second = std::u16string())
{
    ListRow* row = mdlListRow_create(model);
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), text.c_str(), true);
    if (!second.empty() && mdlListModel_getColumnCount(model) > 1)
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 1), second.c_str(), true);
    mdlListModel_addRow(model, row);
}

std::u16string number(int value)
{
    TChar text[16] = {};
    tlTChar_snprintf(text, 15, u"%d", value);
    return text;
}

// The ByLevel and ByCell rows of a colour, weight or style picker.
void addByLevelRows(ListModel* model, int kind, DgnModelRef* dgnModel, UInt32 levelId)
{
    TChar text[256] = {};
    if (kind == 2)
        tlSymb_getColourAsStringExt(text, UInt32(-1), nullptr, true, dgnModel, levelId);
    else if (kind == 4)
        tlSymb_getWeightAsStringExt(text, UInt32(-1), true, dgnModel, levelId);
    else
        tlSymb_getStyleAsStringExt(text, u"ByLevel", true, dgnModel, levelId);
    addRow(model, text);
    addRow(model, u"ByCell");
}

void fillLevels(ListModel* model, DgnModelRef* dgnModel)
{
    LevelIterator* it = nullptr;
    if (mdlLevelIterator_create(&it, dgnModel) != SUCCESS)
        return;
    for (LevelId id = mdlLevelIterator_getFirst(it); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(it))
    {
        TChar name[512] = {};
        if (tlLevel_getNameFromId(name, id, dgnModel, false, false) == TLLIB_SUCCESS)
            addRow(model, name);
    }
    mdlLevelIterator_free(&it);
}

void copyRows(ListModel* model, ListModel* from)
{
    for (int i = 0; from && i < mdlListModel_getRowCount(from); ++i)
    {
        ListCell* cell = mdlListModel_getCellAtIndexes(from, i, 0);
        const WChar* text = nullptr;
        if (cell && mdlListCell_getDisplayText(cell, &text) == SUCCESS && text)
            addRow(model, text);
    }
}
}  // namespace

// seam: until the feature table editor's hooks land. Contract: as the
// header says; the model's custom line-style names are not listed yet.
int fteHooks_buildV8SymbologyPickers(RawItemHdr* combo, int kind, DgnModelRef* dgnModel, UInt32 levelId, int /*option*/,
                                     bool fill)
{
    if (!combo)
        return TLLIB_ERROR;
    if (ListModel* old = mdlDialog_comboBoxGetListModelP(combo))
    {
        mdlDialog_comboBoxSetListModelP(combo, nullptr);
        mdlListModel_destroy(old, true);
    }
    if (!fill)
        return TLLIB_SUCCESS;
    ListModel* model = mdlListModel_create(kind == 64 ? 2 : 1);
    switch (kind)
    {
    case 1: fillLevels(model, dgnModel); break;
    case 2:
        addByLevelRows(model, kind, dgnModel, levelId);
        for (int c = 0; c < 256; ++c)
            addRow(model, number(c));
        break;
    case 4:
        addByLevelRows(model, kind, dgnModel, levelId);
        for (int w = 0; w < 32; ++w)
            addRow(model, number(w));
        break;
    case 8:
        addByLevelRows(model, kind, dgnModel, levelId);
        for (int s = 0; s < 8; ++s)
            addRow(model, number(s));
        break;
    case 32:
        if (StringList* names = mdlTextStyle_getNameList(dgnModel, 0))
        {
            for (int i = 0; i < mdlStringList_size(names); ++i)
            {
                const WChar* text = nullptr;
                if (mdlStringList_getMember(&text, nullptr, names, i) == SUCCESS && text)
                    addRow(model, text);
            }
            mdlStringList_destroy(names);
        }
        break;
    case 64:
    {
        ListModel* fonts = mdlListModel_create(1);
        mdlText_getFontNameListModel(fonts, 0, nullptr, 1);
        for (int i = 0; i < mdlListModel_getRowCount(fonts); ++i)
        {
            ListCell* cell = mdlListModel_getCellAtIndexes(fonts, i, 0);
            const WChar* text = nullptr;
            MSValueDescr value;
            if (cell && mdlListCell_getDisplayText(cell, &text) == SUCCESS && text)
                addRow(model, number(int(mdlListCell_getValue(cell, value) == SUCCESS ? value.GetLong() : 0)), text);
        }
        mdlListModel_destroy(fonts, true);
        break;
    }
    case 128:
    {
        ListModel* styles = mdlDimStyle_createListModel(dgnModel, 0, 0);
        copyRows(model, styles);
        if (styles)
            mdlListModel_destroy(styles, true);
        break;
    }
    default: mdlListModel_destroy(model, true); return TLLIB_ERROR;
    }
    return mdlDialog_comboBoxSetListModelP(combo, model) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// ---- the editor's feature list -----------------------------------------------------------------
namespace
{
constexpr int FILTER_COMBO = 38129;
constexpr int FILTER_CLEAR = 39167;
constexpr int BALLOON_PATH_LIMIT = 255;
constexpr UInt64 COMMAND_SHOW_OPTIONS = 0x03100500;

void rebuildEditorList(RawItemHdr* list)
{
    const STRING_FILTER_SETTINGS& filter = gSettings.dialog.fte.stringFilter;
    dialog_refreshFeatureListBox(list, gSettings.featureTableRoot, 2, nullptr, &filter.iFeatureTypes,
                                 filter.cStringFilterA, filter.iFilterMode, true, false, true, true);
}

void createList(RawItemHdr* list)
{
    if (!gSettings.featureTableRoot)
        featureTable_initList(&gSettings, u"Untitled");
    const STRING_FILTER_SETTINGS& filter = gSettings.dialog.fte.stringFilter;
    featureListBox_update(gSettings.featureTableRoot, list, 2, nullptr, &filter.iFeatureTypes,
                          filter.cStringFilterA, filter.iFilterMode, true, false, true, true);
    mdlDialog_listBoxSelectCells(list, 0, 0, -1, -1, true, true);
}

void doubleClick(DialogItemMessage* message, RawItemHdr* list)
{
    TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getSelectedFeature(list, 0);
    if (!feature)
        return;
    if (feature->flags & FEATURE_FLAG_GROUP)
    {
        feature->flags ^= FEATURE_FLAG_FOLDER_OPEN;
        rebuildEditorList(list);
        draftDialog_process(draftDialog_refreshListBoxFunc, nullptr, 0, nullptr);
    }
    else
        mdlDialog_cmdNumberQueue(true, COMMAND_SHOW_OPTIONS, nullptr, CMDQUEUE_ALL_TASKS);
    mdlDialog_itemsSynch(message->db);
}

void selectionChanged(DialogItemMessage* message, RawItemHdr* list)
{
    fteDialog_updateItems(message->db, true);
    int count = 0;
    for (int row = -1; featureListBox_getNextSelectedId(list, nullptr, nullptr, &row) >= 0;)
        ++count;
    DgnModelRef* model = mdlModelRef_getActive();
    if (count == 1 && model && symbologyDialog.levelToggle)
    {
        if (TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getSelectedFeature(list, 0))
        {
            LevelId level = 0;
            TChar name[256] = {};
            tlTChar_frommbs(name, feature->settings.symbology.levelName, 255);
            bool found = mdlLevel_getIdFromName(&level, model, name) == SUCCESS;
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
    struct Key { int code; UInt64 command; };
    const Key keys[] = {{3, 0x03100800}, {22, 0x03100900}, {24, 0x03100700}};
    for (const Key& key : keys)
        if (keyCode % 32 == key.code)
        {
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
    mdlDialog_rItemBalloonTextSet(list, text.c_str());
}
}  // namespace

std::u16string fteHooks_listRowBalloon(const TLLIB_SYMBOLOGYFEATURE* feature, int mode, const char* filter)
{
    if (!feature || mode < 1 || (mode >= 2 && (!filter || !filter[0])))
        return std::u16string();
    TChar path[BALLOON_PATH_LIMIT + 1] = {};
    feature_buildFullPathNameN(path, feature, true, false, BALLOON_PATH_LIMIT);
    std::u16string text = std::u16string(u"Full Path: ") + path;
    const char* description = feature->settings.description;
    if (mode == 3 && description[0] && std::strcmp(description, feature->settings.name) != 0)
    {
        TChar wide[257] = {};
        tlTChar_frommbs(wide, description, 256);
        text += std::u16string(u"\nDescription: ") + wide;
    }
    return text;
}

void fteHooks_listBox(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    message->msgUnderstood = true;
    switch (message->messageType)
    {
    case DITEM_MESSAGE_CREATE: createList(list); break;
    case DITEM_MESSAGE_DESTROY:
        if (ListModel* model = mdlDialog_listBoxGetListModelP(list))
        {
            mdlDialog_listBoxSetListModelP(list, nullptr, 0);
            mdlListModel_destroy(model, true);
        }
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        if (message->u.button.clickCount == 2 && message->u.button.buttonTrans == BUTTONTRANS_UP)
            doubleClick(message, list);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (message->u.stateChanged.changed)
            selectionChanged(message, list);
        break;
    case DITEM_MESSAGE_BALLOON: rowBalloon(message, list); break;
    case DITEM_MESSAGE_KEYSTROKE: message->msgUnderstood = clipboardKey(message->u.keystroke.keyCode); break;
    default: message->msgUnderstood = false; break;
    }
}

void fteHooks_text(DialogItemMessage* message)
{
    MSDialog* dialog = message->db;
    RawItemHdr* text = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    char* filter = gSettings.dialog.fte.stringFilter.cStringFilterA;
    message->msgUnderstood = true;
    switch (message->messageType)
    {
    case DITEM_MESSAGE_FOCUSOUT:
        if (filter[0])
        {
            DialogItem* combo = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, FILTER_COMBO, 0);
            StringList* history = combo ? mdlDialog_comboBoxGetStrListP(combo->rawItemP) : nullptr;
            if (combo && !history)
            {
                history = mdlStringList_create(0, 1);
                mdlDialog_comboBoxSetStrListP(combo->rawItemP, history);
            }
            TChar wide[64] = {};
            tlTChar_frommbs(wide, filter, 63);
            int found = -1;
            if (history && mdlStringList_search(&found, history, wide, nullptr, 0, nullptr) != SUCCESS)
            {
                int at = 0;
                mdlStringList_insertMember(&at, history, 0, 1);
                mdlStringList_setMember(history, 0, wide, nullptr);
            }
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
    {
        (void)text;
        rebuildEditorList(fteDialog_getListBoxP());
        if (DialogItem* clear = mdlDialog_itemGetByTypeAndId(dialog, DITEM_PushButtonEx, FILTER_CLEAR, 0))
            mdlDialog_rItemEnabledStateSet(clear->rawItemP, filter[0] != 0, false);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

// ---- pickers by level ---------------------------------------------------------------------------
int fteHooks_syncV8SymbologyByLevel(DgnModelRef* model, UInt32 levelId, bool rebuild)
{
    MSDialog* editor = fteDialog_getDBP();
    if (!editor)
        return TLLIB_ERROR;
    struct Picker { int item; int kind; bool byLevel; };
    TChar style[68] = {};
    tlTChar_frommbs(style, symbologyDialog.symbology.lineStyle, 67);
    const Picker pickers[] = {
        {38008, TLCOMBOBOX_KIND_Colours, symbologyDialog.symbology.colour == UInt32(-1)},
        {38010, TLCOMBOBOX_KIND_LineStyles, comSymb_isByLevel(style)},
        {38009, TLCOMBOBOX_KIND_Weights, symbologyDialog.symbology.weight == UInt32(-1)},
    };
    if (rebuild)
    {
        if (DialogItem* level = mdlDialog_itemGetByTypeAndId(editor, DITEM_ComboBox, 38007, 0))
            fteHooks_buildV8SymbologyPickers(level->rawItemP, TLCOMBOBOX_KIND_LevelNames, mdlModelRef_getActive(),
                                             levelId, 1, true);
    }
    for (const Picker& picker : pickers)
    {
        DialogItem* combo = mdlDialog_itemGetByTypeAndId(editor, DITEM_ComboBox, picker.item, 0);
        if (!combo)
            continue;
        if (rebuild)
            fteHooks_buildV8SymbologyPickers(combo->rawItemP, picker.kind, model, levelId, 1, true);
        else if (picker.byLevel)
            tlComboBox_synchroniseByLevel(editor, combo->rawItemP, model, picker.kind, &levelId);
    }
    return TLLIB_SUCCESS;
}

// ---- item hooks ---------------------------------------------------------------------------------------
namespace
{
constexpr int ITEM_TEXT_LOCK = 40660;
constexpr int ITEM_TEXT_WIDTH = 36261;
constexpr int ITEM_TEXT_HEIGHT = 36205;
constexpr int DIMENSION_OPTIONS = 48;
const char* const TEXT_RANGE_MESSAGE =
    "The current text size (%.3lf) is not contained in the text size range you have entered. It will now be "
    "automatically added.";
const char* const DIMENSION_RANGE_MESSAGE =
    "The current dimension text size (%.3lf) is not contained in the text size range you have entered. It will "
    "now be automatically added.";

std::u16string wideText(const char* text)
{
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(TChar(static_cast<unsigned char>(*p)));
    return out;
}

// Whether the value lies in a member of the range list (numbers and
// "low-high" ranges).
bool inDoubleRange(double value, const std::u16string& range)
{
    const TChar* p = range.c_str();
    double low = 0, high = 0;
    while (int used = tlStringFixed_listReadDoubleRange(p, &low, &high, false, nullptr))
    {
        if (value >= low && value <= high)
            return true;
        p += used;
    }
    return false;
}

// A size range list normalised; a current size outside it is appended
// (after the user is told) and the list normalised again.
void sizeRangeChanged(DialogItemMessage* message, char* range, double current)
{
    tlStringFixed_listFormatDoubleRangeA(range, false);
    if (!range[0] || inDoubleRange(current, wideText(range)))
        return;
    TChar text[512];
    std::u16string format = wideText(message->dialogId == DIMENSION_OPTIONS ? DIMENSION_RANGE_MESSAGE
                                                                           : TEXT_RANGE_MESSAGE);
    tlTChar_snprintf(text, 512, format.c_str(), current);
    mdlDialog_openMessageBox(MSGBOX_INFO, text, MSGBOX_ICON_Warning);
    size_t used = std::strlen(range);
    std::snprintf(range + used, 256 - used, ",%g", current);
    tlStringFixed_listFormatDoubleRangeA(range, false);
}

void textWidthRangeChanged(DialogItemMessage* m)
{
    sizeRangeChanged(m, symbologyDialog.textWidthRange, symbologyDialog.symbology.textWidth);
}

void textHeightRangeChanged(DialogItemMessage* m)
{
    sizeRangeChanged(m, symbologyDialog.textHeightRange, symbologyDialog.symbology.textHeight);
}

void levelRangeChanged(DialogItemMessage*)
{
    char copy[256];
    std::memcpy(copy, symbologyDialog.levelRange, sizeof copy);
    // Only a valid numeric list is rewritten.
    if (tlStringFixed_listFormatNumericRangeA(copy, 0, 0) == TLLIB_SUCCESS && copy[0])
        std::memcpy(symbologyDialog.levelRange, copy, sizeof copy);
}

// The feature type changed: the selected feature takes it (a separator's
// name becomes one blank) with the type's default options.
void featureTypeChanged(DialogItemMessage*)
{
    TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getSelectedFeature(fteDialog_getListBoxP(), 0);
    if (!feature || !tools_allowFeatureEdit())
        return;
    feature->settings.featureType = symbologyDialog.featureType;
    if (symbologyDialog.featureType == FEATURE_TYPE_SEPARATOR)
        std::strcpy(feature->settings.name, " ");
    feature->settings.placeKeyin[0] = 0;
    featureDefaults_setElmTypeMask(&feature->settings, symbologyDialog.featureType, false);
    feature->settings.symbology.elmType = featureDefaults_getElmTypeFromFeatureType(symbologyDialog.featureType);
    feature_setDefaultOptions(feature, true, false, true, false, false, false);
    std::memcpy(&symbologyDialog, &feature->settings, sizeof(symbologyDialog));
}

// The feature's scale lock: the sizes keep their proportion.
void scaleLockChanged(DialogItemMessage*)
{
    if (!symbologyDialog.scaleLock)
        return;
    if (symbologyDialog.featureType == FEATURE_TYPE_TEXT)
    {
        symbologyDialog.symbology.textWidth = symbologyDialog.symbology.textHeight;
        gSettings.dialog.feature.iTextSizeLock = 1;
    }
}

struct ItemRule
{
    int item;
    void (*changed)(DialogItemMessage*);
};

const ItemRule kStateRules[] = {
    {36262, levelRangeChanged},      {36308, textWidthRangeChanged}, {36309, textHeightRangeChanged},
    {38000, featureTypeChanged},     {35670, scaleLockChanged},
};

// The size field the user was in last: pressing the lock takes the focus
// from it.
int& lastSizeField()
{
    static int item = ITEM_TEXT_HEIGHT;
    return item;
}

// A release on the text-size lock.
void textLockReleased(DialogItemMessage* message)
{
    if (symbologyDialog.scaleLock)
        return;   // the feature's proportions hold the lock
    int& lock = gSettings.dialog.feature.iTextSizeLock;
    lock = lock ? 0 : 1;
    if (!lock)
        return;
    MSDialog* dialog = message->db;
    ELEMENT_SYMBOLOGY& y = symbologyDialog.symbology;
    if (lastSizeField() == ITEM_TEXT_WIDTH)
        y.textHeight = y.textWidth;
    else
        y.textWidth = y.textHeight;
    mdlDialog_itemsSynch(dialog);
    featureTable_commitChange(gSettings.featureTableRoot);
}
}  // namespace

void fteHooks_items(DialogItemMessage* message)
{
    if (fteSet_itemHook(message))   // the symbology setter keeps its own values
        return;
    RawItemHdr* item = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    message->msgUnderstood = true;
    switch (message->messageType)
    {
    case DITEM_MESSAGE_FOCUSIN:
        if (item && (item->id == ITEM_TEXT_WIDTH || item->id == ITEM_TEXT_HEIGHT))
            lastSizeField() = item->id;
        break;
    case DITEM_MESSAGE_BUTTON:
        if (item && item->id == ITEM_TEXT_LOCK && message->u.button.buttonTrans == BUTTONTRANS_UP)
            textLockReleased(message);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (!item || !message->u.stateChanged.changed)
            break;
        for (const ItemRule& rule : kStateRules)
            if (rule.item == item->id)
                rule.changed(message);
        mdlDialog_itemsSynch(message->db);
        featureTable_commitChange(gSettings.featureTableRoot);
        break;
    default: message->msgUnderstood = false; break;
    }
}

// ---- the filter history -----------------------------------------------------------------------------
namespace
{
const TChar* const HISTORY_SEPARATOR = u"-";
const TChar* const HISTORY_CLEAR = u"Clear History";
constexpr int HISTORY_EXTRA_ROWS = 2;

void readHistory(StringList* rows)
{
    TChar path[512] = {};
    if (fteHooks_filterHistoryPath(path) == TLLIB_SUCCESS)
    {
        std::ifstream in{std::filesystem::path(std::u16string(path))};
        for (std::string line; std::getline(in, line);)
        {
            if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
                line = line.substr(1, line.size() - 2);
            if (line.empty())
                continue;
            int at = 0;
            mdlStringList_insertMember(&at, rows, -1, 1);
            mdlStringList_setMember(rows, at, wideText(line.c_str()).c_str(), nullptr);
        }
    }
    for (const TChar* extra : {HISTORY_SEPARATOR, HISTORY_CLEAR})
    {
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
    std::ofstream out{std::filesystem::path(std::u16string(path)), std::ios::trunc};
    for (int i = 0; i < mdlStringList_size(rows); ++i)
    {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, rows, i);
        if (!text || tlTChar_strcmp(text, HISTORY_SEPARATOR) == 0 || tlTChar_strcmp(text, HISTORY_CLEAR) == 0)
            continue;
        char narrow[256] = {};
        tlTChar_tombs(narrow, text, sizeof narrow);
        out << '"' << narrow << "\"\n";
    }
}

void historyChosen(DialogItemMessage* message, RawItemHdr* combo, StringList* rows)
{
    char* filter = gSettings.dialog.fte.stringFilter.cStringFilterA;
    TChar chosen[64] = {};
    tlTChar_frommbs(chosen, filter, 63);
    if (tlTChar_strcmp(chosen, HISTORY_CLEAR) == 0 || tlTChar_strcmp(combo->shownText.c_str(), HISTORY_CLEAR) == 0)
    {
        int keep = mdlStringList_size(rows);
        if (keep > HISTORY_EXTRA_ROWS)
            mdlStringList_deleteMember(rows, 0, keep - HISTORY_EXTRA_ROWS);
        filter[0] = 0;
    }
    else
        tlTChar_tombs(filter, combo->shownText.c_str(), 64);
    if (DialogItem* clear = mdlDialog_itemGetByTypeAndId(message->db, DITEM_PushButtonEx, FILTER_CLEAR, 0))
        mdlDialog_rItemEnabledStateSet(clear->rawItemP, filter[0] != 0, false);
    rebuildEditorList(fteDialog_getListBoxP());
    mdlDialog_itemsSynch(message->db);
}
}  // namespace

int fteHooks_filterHistoryPath(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    std::u16string standard = wideText(gSettings.cStandardA);
    std::u16string database = wideText(gSettings.cDatabaseNameA);
    std::u16string discipline = wideText(gSettings.Discipline);
    return fDict_getCachePath(out, standard.c_str(), database.c_str(), discipline.c_str(), gSettings.storageMode,
                              u"FTE_StringFilter_History", u"txt", true);
}

void fteHooks_comboBox(DialogItemMessage* message)
{
    if (fteSet_itemHook(message))   // the symbology setter keeps its own values
        return;
    RawItemHdr* combo = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    message->msgUnderstood = true;
    if (!combo || combo->id != FILTER_COMBO)
    {
        message->msgUnderstood = false;
        return;
    }
    StringList* rows = mdlDialog_comboBoxGetStrListP(combo);
    switch (message->messageType)
    {
    case DITEM_MESSAGE_CREATE:
        rows = mdlStringList_create(0, 1);
        readHistory(rows);
        mdlDialog_comboBoxSetStrListP(combo, rows);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (rows)
        {
            writeHistory(rows);
            mdlDialog_comboBoxSetStrListP(combo, nullptr);
            mdlStringList_destroy(rows);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (rows && message->u.stateChanged.changed)
            historyChosen(message, combo, rows);
        break;
    default: message->msgUnderstood = false; break;
    }
}
