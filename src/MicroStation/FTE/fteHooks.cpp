// fteHooks: the feature table editor's hooks and shared pickers.
#include "fteHooks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "comSymb.h"
#include "dialog.h"
#include "draftDialog.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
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

void rowBalloon(DialogItemMessage* message, RawItemHdr* list)
{
    TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, message->u.rowTooltip.row);
    std::u16string text = fteHooks_listRowBalloon(feature, gSettings.dialog.fte.balloon.sListRowMode,
                                                  gSettings.dialog.fte.stringFilter.cStringFilterA);
    auto& tip = message->u.rowTooltip;
    size_t n = std::min(text.size(), size_t(tip.capacity > 0 ? tip.capacity - 1 : 0));
    std::copy(text.begin(), text.begin() + std::ptrdiff_t(n), tip.text);
    tip.text[n] = 0;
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
    case DITEM_MESSAGE_ROWTOOLTIP: rowBalloon(message, list); break;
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
