// toolsHooks: the choosers' hooks.
#include "toolsHooks.h"

#include "server.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialog.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlLevelList.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msValueDescr.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlLevelSelection.h"
#include "tlListBox.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tools.h"

namespace {
// One range picker: its stored field and the values it offers.
struct RangePicker
{
    char* stored;
    int low;
    int high;
    StatusInt (*fill)(ListModel* model, MSDialog* dialog, DgnModelRef* modelRef);
};

StatusInt fillColours(ListModel* list, MSDialog* dialog, DgnModelRef* model)
{
    return mdlLevelList_getColorListModel(list, dialog, model, 0, 0);
}

StatusInt fillWeights(ListModel* list, MSDialog*, DgnModelRef* model)
{
    return mdlLevelList_getWeightListModel(list, model, 0, 0);
}

// The line styles 0 to 7.
constexpr int STYLE_OPTION_NUMBERED = 0x10;
StatusInt fillStyles(ListModel* list, MSDialog*, DgnModelRef* model)
{
    return mdlLevelList_getStyleListModel(list, model, STYLE_OPTION_NUMBERED);
}

int rowValue(ListModel* model, int row)
{
    MSValueDescr value;
    if (mdlListCell_getValue(mdlListModel_getCellAtIndexes(model, row, 0), value) != SUCCESS)
        return -1;
    return value.GetLong();
}

void selectRows(RawItemHdr* list, ListModel* model, const std::vector<int>& values)
{
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row)
        if (std::binary_search(values.begin(), values.end(), rowValue(model, row)))
            mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
}

std::vector<int> selectedValues(RawItemHdr* list, ListModel* model)
{
    std::vector<int> values;
    bool found = true;
    int row = -1, column = -1;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
        values.push_back(rowValue(model, row));
    return values;
}

void rangePickerHook(DialogItemMessage* message, const RangePicker& picker)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    DIALOG_RANGE_CHOOSER& chooser = dialog_getChooserState()->range;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: {
        ListModel* model = mdlListModel_create(1);
        picker.fill(model, message->db, tlDgnFile_getActiveModel());
        mdlDialog_listBoxSetListModelP(list, model, 1);
        mdlDialog_listBoxSetInfo(list, LISTATTR_EXTENDEDSELECT, list->listVisibleRows, false);
        std::string stored = chooser.text[0] ? tlConv_toNarrow(chooser.text) : std::string(picker.stored);
        selectRows(list, model, toolsHooks_valuesOf(stored.c_str(), picker.low, picker.high));
        break;
    }
    case DITEM_MESSAGE_DESTROY: {
        ListModel* model = mdlDialog_listBoxGetListModelP(list);
        std::vector<int> values;
        for (int value : selectedValues(list, model))
            if (value >= picker.low && value <= picker.high)
                values.push_back(value);
        std::string text = toolsHooks_rangeListOf(values);
        std::snprintf(picker.stored, 512, "%s", text.c_str());
        // The chooser's text holds 512 units: a longer list is cut at a whole
        // character, as the stored one is.
        tlConv_fromNarrowN(chooser.text, std::size(chooser.text), text.c_str());
        mdlDialog_listBoxSetListModelP(list, nullptr, 1);
        mdlListModel_destroy(model, true);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

// The member names of a "," list, without blanks around them.
std::vector<std::u16string> namesOf(const TChar* list)
{
    std::vector<std::u16string> names;
    std::u16string all = list ? list : u"";
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(u',', start);
        std::u16string name = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        size_t first = name.find_first_not_of(u' ');
        if (first != std::u16string::npos)
            names.push_back(name.substr(first, name.find_last_not_of(u' ') - first + 1));
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return names;
}

std::u16string cellText(ListModel* model, int row)
{
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
    return text ? text : u"";
}
}  // namespace

std::string toolsHooks_rangeListOf(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::string out;
    for (size_t i = 0; i < values.size();) {
        size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1)
            ++j;
        if (!out.empty())
            out += ",";
        if (j >= i + 2) {
            out += std::to_string(values[i]) + "-" + std::to_string(values[j]);
            i = j + 1;
        } else {
            out += std::to_string(values[i]);
            ++i;
        }
    }
    return out;
}

std::vector<int> toolsHooks_valuesOf(const char* rangeList, int low, int high)
{
    std::vector<int> values;
    std::string all = rangeList ? rangeList : "";
    std::replace(all.begin(), all.end(), ' ', ',');
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find(',', start);
        std::string member = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? all.size() : end + 1;
        if (member.empty() || !std::isdigit(static_cast<unsigned char>(member[0])))
            continue;
        char* rest = nullptr;
        long first = std::strtol(member.c_str(), &rest, 10);
        long last = first;
        if (*rest == '-' && std::isdigit(static_cast<unsigned char>(rest[1])))
            last = std::strtol(rest + 1, &rest, 10);
        if (*rest)
            continue;
        for (long v = std::max<long>(first, low); v <= std::min<long>(last, high); ++v)
            values.push_back(int(v));
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

void toolsHooks_colourPicker(DialogItemMessage* message)
{
    rangePickerHook(message, {gSettings.ColourRange, 0, 256, fillColours});
}

void toolsHooks_weightPicker(DialogItemMessage* message)
{
    rangePickerHook(message, {gSettings.WeightsRange, 0, 31, fillWeights});
}

void toolsHooks_stylePicker(DialogItemMessage* message)
{
    rangePickerHook(message, {gSettings.StylesRange, 0, 7, fillStyles});
}

void toolsHooks_levelPicker(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    DIALOG_LEVEL_NAMES_CHOOSER& chooser = dialog_getChooserState()->levelNames;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: {
        DgnModelRef* model = chooser.model ? chooser.model : tlDgnFile_getActiveModel();
        ListModel* levels = tlLevel_createLevelList(model, 3, gSettings.ShowDGNLIBLevels != 0,
                                                    gSettings.ShowRefLevels != 0, gSettings.BoldActive != 0, nullptr);
        if (!levels)
            break;
        mdlDialog_listBoxSetListModelP(list, levels, 3);
        mdlDialog_listBoxSetInfo(list, LISTATTR_EXTENDEDSELECT, list->listVisibleRows, false);
        std::vector<std::u16string> names = namesOf(chooser.levels);
        int first = -1;
        for (int row = 0; row < mdlListModel_getRowCount(levels); ++row) {
            std::u16string name = cellText(levels, row);
            for (const std::u16string& stored : names)
                if (tlTChar_strcmpi(stored.c_str(), name.c_str()) == 0) {
                    mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
                    first = first < 0 ? row : first;
                }
        }
        if (first >= 0)
            mdlDialog_listBoxSetTopRowRedraw(list, first, false);
        break;
    }
    case DITEM_MESSAGE_DESTROY: {
        ListModel* levels = mdlDialog_listBoxGetListModelP(list);
        if (!levels)
            break;
        std::u16string chosen;
        bool found = true;
        int row = -1, column = -1;
        while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
            chosen += (chosen.empty() ? u"" : u",") + cellText(levels, row);
        tlStringDynamic_free(&chooser.levels);
        tlStringDynamic_add(&chooser.levels, chosen.c_str());
        chooser.count1 = int(namesOf(chosen.c_str()).size());
        mdlDialog_listBoxSetListModelP(list, nullptr, 3);
        mdlListModel_destroy(levels, true);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

// ---- the level map ----

namespace {
bool matchesLevel(const std::u16string& pattern, const std::u16string& name)
{
    bool matched = false;
    tlStringMatch_withWildcards(&matched, pattern.c_str(), name.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED, false);
    return matched;
}
}  // namespace

void toolsHooks_levelMask(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    DIALOG_RANGE_CHOOSER& map = dialog_getChooserState()->levelMap;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: {
        DgnModelRef* model = map.model ? map.model : tlDgnFile_getActiveModel();
        ListModel* levels = model ? tlLevel_createLevelList(model, 2, false, false, false, nullptr) : nullptr;
        if (!levels)
            break;
        mdlDialog_listBoxSetListModelP(list, levels, 2);
        mdlDialog_listBoxSetInfo(list, LISTATTR_EXTENDEDSELECT, list->listVisibleRows, false);
        std::vector<std::u16string> patterns = namesOf(map.text);
        for (int row = 0; row < mdlListModel_getRowCount(levels); ++row)
            for (const std::u16string& pattern : patterns)
                if (matchesLevel(pattern, cellText(levels, row))) {
                    mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
                    break;
                }
        break;
    }
    case DITEM_MESSAGE_DESTROY: {
        ListModel* levels = mdlDialog_listBoxGetListModelP(list);
        if (!levels)
            break;
        std::vector<std::u16string> names;
        bool found = true;
        int row = -1, column = -1;
        while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
            names.push_back(cellText(levels, row));
        if (gSettings.KeepUnmappedLevelCodes)
            for (const std::u16string& pattern : namesOf(map.text)) {
                bool mapped = false;
                for (int r = 0; r < mdlListModel_getRowCount(levels) && !mapped; ++r)
                    mapped = matchesLevel(pattern, cellText(levels, r));
                if (!mapped)
                    names.push_back(pattern);
            }
        std::u16string text;
        for (const std::u16string& name : names)
            text += (text.empty() ? u"" : u",") + name;
        tlTChar_copyN(map.text, text.c_str(), 511);
        mdlDialog_listBoxSetListModelP(list, nullptr, 2);
        mdlListModel_destroy(levels, true);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

// ---- the feature-table selector ----

namespace {
std::string narrowList(const TChar* list) { return list ? tlConv_toNarrow(list) : std::string(); }

void fillTables(RawItemHdr* list)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    std::string excluded = narrowList(config.heap.pDisallowedTableNames);
    StringList* tables = mdlStringList_create(0, 4);
    if (dialog_getChooserState()->featureTables.mode == 1) {
        featureTable_listNativeTables(tables, nullptr, nullptr, excluded.c_str(), false, config.sDisciplinesDir,
                                      tlConv_fromNarrow(gSettings.Discipline).c_str());
    } else {
        server_copyTablesToSLP(tables, nullptr, nullptr, excluded.c_str(), false);
    }
    mdlDialog_listBoxSetStrListP(list, tables, 1);
    mdlDialog_listBoxSetInfo(list, LISTATTR_EXTENDEDSELECT, list->listVisibleRows, false);
}

void selectStoredTables(RawItemHdr* list)
{
    const TChar* allowed = gSettings.config.heap.pAllowedTableNames;
    bool restricted = !tools_allowFeatureEdit() && allowed && allowed[0];
    tlListBox_selectNone(list);
    int rows = tlListBox_getNumRows(list);
    if (restricted && rows > 0)
        mdlDialog_listBoxEnableCells(list, 0, -1, 0, -1, false, false);
    const TChar* stored = dialog_getChooserState()->featureTables.tables;
    if (stored && stored[0] && tlListBox_setSelectionAsList(stored, list, 0, u",;") == SUCCESS) {
        bool found = true;
        int row = -1, column = -1;
        if (mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
            mdlDialog_listBoxSetTopRowRedraw(list, row, false);
    }
    if (restricted)
        tlListBox_setEnabledRowByList(list, allowed, u",;", 0, true);
}

void storeSelectedTables(RawItemHdr* list)
{
    DIALOG_FEATURE_TABLES_CHOOSER& chooser = dialog_getChooserState()->featureTables;
    TChar* chosen = nullptr;
    tlListBox_getSelectionAsListExt(&chosen, list, 0, u",", nullptr, false);
    tlStringDynamic_free(&chooser.tables);
    tlStringDynamic_add(&chooser.tables, chosen ? chosen : u"");
    tlStringDynamic_free(&chosen);
}

void pressOk(MSDialog* dialog)
{
    for (int i = 0;; ++i) {
        DialogItem* item = mdlDialog_itemGetByIndex(dialog, i);
        if (!item)
            return;
        if (item->type == DITEM_PushButton && item->rawItemP->actionType == ACTIONBUTTON_OK) {
            mdlDialog_pushButtonActivate(dialog, i);
            return;
        }
    }
}
}  // namespace

void toolsHooks_tableSelector(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        fillTables(list);
        selectStoredTables(list);
        break;
    case DITEM_MESSAGE_DESTROY: {
        storeSelectedTables(list);
        StringList* tables = mdlDialog_listBoxGetStrListP(list);
        mdlDialog_listBoxSetStrListP(list, nullptr, 1);
        mdlStringList_destroy(tables);
        break;
    }
    case DITEM_MESSAGE_ROWBUTTON:
        if (message->u.button.buttonTrans == BUTTONTRANS_UP && message->u.button.clickCount == 2)
            pressOk(message->db);
        break;
    default: message->msgUnderstood = false; break;
    }
}

// ---- the choose-text dialog ----

namespace {
constexpr int FIRST_WIDTH = 246;  // dialog units, the first time
constexpr int FIRST_HEIGHT = 42;
constexpr int MINIMUM_WIDTH_PIXELS = 180;
constexpr int HEIGHT_STEP_PIXELS = 14;
constexpr int MINIMUM_HEIGHT_PIXELS = 36;
constexpr int LINES_HEIGHT = 84;  // dialog units, several lines
constexpr int LINES_MAXIMUM_WIDTH = 449;
constexpr int LINE_MAXIMUM_WIDTH = 299;
constexpr int LINE_HEIGHT = 30;
constexpr int CHARACTER_WIDTH = 6;
constexpr int LINE_MINIMUM_WIDTH = 150;
constexpr int GROUP_WIDTH = 60;
constexpr int MARGIN = 4;

int heightInSteps(int pixels)
{
    int height = std::max(MINIMUM_HEIGHT_PIXELS, pixels);
    return (height + HEIGHT_STEP_PIXELS - 1) / HEIGHT_STEP_PIXELS * HEIGHT_STEP_PIXELS;
}

void storeSize(MSDialog* dialog)
{
    BSIRect extent{};
    mdlWindow_extentGet(&extent, dialog);
    gSettings.draftText.LastWindowWidthInPixels = extent.corner.x - extent.origin.x;
    gSettings.draftText.LastWindowHeightInPixels = extent.corner.y - extent.origin.y;
}

void setPixelSize(MSDialog* dialog, int width, int height)
{
    tlDialog_setSize(dialog, std::max(MINIMUM_WIDTH_PIXELS, width), heightInSteps(height));
    storeSize(dialog);
}
}  // namespace

void toolsHooks_layoutChooseText(MSDialog* dialog, bool modeChanged)
{
    if (!dialog)
        return;
    bool lines = gSettings.chooseTextMode != 0;
    if (modeChanged) {
        if (lines) {
            std::u16string text =
                tlConv_fromNarrowField(gSettings.dialog.chooseText.cTextA, sizeof gSettings.dialog.chooseText.cTextA);
            tlDialog_setMLText(dialog, TOOLSHOOKS_CHOOSE_TEXT_LINES, text.c_str());
            BSIRect extent{};
            mdlWindow_extentGet(&extent, dialog);
            int width = std::min(LINES_MAXIMUM_WIDTH, mdlDialog_toDCoord(dialog, extent.corner.x - extent.origin.x));
            setPixelSize(dialog, mdlDialog_toPixels(dialog, width), mdlDialog_toPixels(dialog, LINES_HEIGHT));
        } else {
            char* text = gSettings.dialog.chooseText.cTextA;
            size_t size = sizeof gSettings.dialog.chooseText.cTextA;
            // The chooser shows the start of a longer text (intended cut).
            tlString_copyNA(text, gSettings.draftText.String1, int(size) - 1);
            int width = std::clamp(int(std::strlen(gSettings.draftText.String1)) * CHARACTER_WIDTH, LINE_MINIMUM_WIDTH,
                                   LINE_MAXIMUM_WIDTH);
            setPixelSize(dialog, mdlDialog_toPixels(dialog, width), mdlDialog_toPixels(dialog, LINE_HEIGHT));
        }
    }
    tlDialog_itemVisible(dialog, TOOLSHOOKS_CHOOSE_TEXT_LINES, DITEM_MLText, lines);
    tlDialog_itemVisible(dialog, TOOLSHOOKS_CHOOSE_TEXT_COMBO, DITEM_ComboBox, !lines);
    // The text takes the width the mode group leaves.
    BSIRect extent{};
    mdlWindow_extentGet(&extent, dialog);
    int width = mdlDialog_toDCoord(dialog, extent.corner.x - extent.origin.x);
    short textWidth = short(std::max(20, width - GROUP_WIDTH - 3 * MARGIN));
    short groupX = short(MARGIN + textWidth + MARGIN);
    tlDialog_itemResize(dialog, TOOLSHOOKS_CHOOSE_TEXT_LINES, DITEM_MLText, &textWidth, nullptr);
    tlDialog_itemResize(dialog, TOOLSHOOKS_CHOOSE_TEXT_COMBO, DITEM_ComboBox, &textWidth, nullptr);
    tlDialog_itemMove(dialog, TOOLSHOOKS_CHOOSE_TEXT_GROUP, DITEM_OptionButton, &groupX, nullptr);
    mdlDialog_itemsSynch(dialog);
}

void toolsHooks_chooseTextDialog(DialogMessage* message)
{
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE:
        message->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING;
        break;
    case DIALOG_MESSAGE_INIT:
        if (gSettings.draftText.LastWindowWidthInPixels > 0 && gSettings.draftText.LastWindowHeightInPixels > 0)
            setPixelSize(message->db, gSettings.draftText.LastWindowWidthInPixels,
                         gSettings.draftText.LastWindowHeightInPixels);
        else
            setPixelSize(message->db, mdlDialog_toPixels(message->db, FIRST_WIDTH),
                         mdlDialog_toPixels(message->db, FIRST_HEIGHT));
        toolsHooks_layoutChooseText(message->db, false);
        break;
    case DIALOG_MESSAGE_WINDOWMOVING:
        message->u.windowMoving.newWidth = std::max(MINIMUM_WIDTH_PIXELS, message->u.windowMoving.newWidth);
        message->u.windowMoving.newHeight = heightInSteps(message->u.windowMoving.newHeight);
        message->u.windowMoving.handled = true;
        break;
    case DIALOG_MESSAGE_RESIZE:
        storeSize(message->db);
        toolsHooks_layoutChooseText(message->db, false);
        break;
    default: message->msgUnderstood = false; break;
    }
}

void toolsHooks_chooseTextMode(DialogItemMessage* message)
{
    if (message->messageType != DITEM_MESSAGE_STATECHANGED) {
        message->msgUnderstood = false;
        return;
    }
    toolsHooks_layoutChooseText(message->db, true);
}
