// reportDialog: the report generator dialog (dialog 32).
#include "reportDialog.h"

#include <algorithm>
#include <cstring>

#include "commandNumbers.h"
#include "fteSet.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "msWindow.h"
#include "repFile.h"
#include "reportHooks.h"
#include "reportHooksDialog.h"
#include "reportNames.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"

namespace {

// The module's run-time state: the stand-in dialog of callers' tests, the
// loaded-tables text, the clip flag and the source before a combo pick.
struct State
{
    MSDialog* standIn = nullptr;
    std::string activeTables;
    bool clipFlag = false;
    std::string previousSource;
};
State& state()
{
    static State s;
    return s;
}

constexpr size_t ACTIVE_TABLES_SHOWN = 90;
constexpr int ITEM_TABLES_TEXT = 36395;
constexpr int ITEM_TABLES_ICON = 39383;
constexpr int ITEM_BRANDING_OVERRIDE = 35087;
constexpr int ITEM_GROUP = 40300;
constexpr int ITEM_VALUE_TEXT = 36390;
constexpr int ITEM_BROWSE = 34116;
constexpr int ITEM_PROCESS = 34118;
constexpr int ITEM_CLIP_MENU_ITEM = 32810;
constexpr const TChar* BRANDING_OVERRIDE_LABEL = u"Override Branding";

// ---- items by id, in the dialog or one of its pages ----------------------------------

RawItemHdr* find(MSDialog* owner, int id)
{
    if (!owner)
        return nullptr;
    for (DialogItem* item : owner->items)
        if (item->id == id)
            return item->rawItemP;
    return nullptr;
}

void show(MSDialog* owner, int id, bool visible)
{
    if (RawItemHdr* item = find(owner, id))
        visible ? mdlDialog_itemShow(owner, item->itemIndex) : mdlDialog_itemHide(owner, item->itemIndex, false);
}

void enable(MSDialog* owner, int id, bool enabled)
{
    if (RawItemHdr* item = find(owner, id))
        mdlDialog_rItemEnabledStateSet(item, enabled, false);
}

void place(MSDialog* owner, int id, int x, int y, int width = -1)
{
    RawItemHdr* item = find(owner, id);
    if (!item)
        return;
    BSIRect extent = item->extent;
    int w = width >= 0 ? width : extent.corner.x - extent.origin.x;
    int h = extent.corner.y - extent.origin.y;
    extent.origin.x = x;
    extent.origin.y = y;
    extent.corner.x = x + w;
    extent.corner.y = y + h;
    mdlDialog_rItemExtentSet(item, &extent);
}

int itemWidth(MSDialog* owner, int id)
{
    RawItemHdr* item = find(owner, id);
    return item ? item->extent.corner.x - item->extent.origin.x : 0;
}

// The tab item's active page.
MSTabPage* activePage(MSDialog* dialog)
{
    RawItemHdr* tabs = find(dialog, REPORTDIALOG_TABS_ID);
    if (!tabs)
        return nullptr;
    int index = static_cast<int>(tabs->value.GetInt64());
    return mdlDialog_tabPageListGetPageByIndex(tabs, index);
}

// ---- refresh ----------------------------------------------------------------------------

// The search-and-replace page by its search action s and replacement
// action r, in the order the rules build on each other.
void refreshSearchPage(MSDialog* dialog, MSTabPage* p)
{
    BATCH_COMMAND_SETTINGS& c = gSettings.dialog.batchProcess.commands;
    int s = c.iSearchForAction;
    RawItemHdr* replaceWith = find(p, 37091);
    for (int entry = 0; replaceWith && entry < static_cast<int>(replaceWith->options.size()); ++entry)
        mdlDialog_optionButtonSetEnabled(replaceWith, entry, true);
    if (s <= 2) {
        show(p, 36389, false);
        show(p, 36390, false);
        show(p, 37091, true);
        show(p, 37092, true);
        if (s == 0) {
            if (c.iReplaceWithAction == 7)
                c.iReplaceWithAction = 2;
            if (replaceWith)
                mdlDialog_optionButtonSetEnabled(replaceWith, 1, false);
        } else if (s == 2) {
            if (c.iReplaceWithAction == 2)
                c.iReplaceWithAction = 7;
            if (replaceWith)
                mdlDialog_optionButtonSetEnabled(replaceWith, 0, false);
        }
    } else {
        for (int id : {37091, 37092, 37093, 35381, 35382, 36394, 34113})
            show(p, id, false);
        show(p, ITEM_BROWSE, true);
        int shown = s == 3 ? 36390 : 36389;
        for (int id : {36388, 36389, 36390})
            show(p, id, id == shown);
    }
    int r = c.iReplaceWithAction;
    if (s != 0 && r == 7) {
        for (int id : {37093, 35381, 35382, 36394, 34113})
            show(p, id, false);
        if (s != 3 && s != 6) {
            show(p, 36389, false);
            show(p, 36388, true);
        }
        show(p, ITEM_BROWSE, true);
    } else {
        show(p, 36388, false);
        show(p, ITEM_BROWSE, false);
        if (s == 2) {
            for (int id : {35382, 36394, 34113})
                show(p, id, false);
            show(p, 35381, true);
        } else if (s == 0 || s == 1) {
            show(p, 35381, false);
            for (int id : {36394, 34113, 35382})
                show(p, id, true);
        }
        show(p, 37093, true);
    }
    // An import works on its input file, not on the list.
    for (int id : {39056, 39057, 39060, 39061, REPORTHOOKS_LIST_ID})
        enable(dialog, id, s != 6);
    enable(p, 34113, c.iSubstitutions != 0);
    enable(p, 36394, c.iSubstitutions != 0);
    enable(p, ITEM_PROCESS, true);
}

// The tools page: the value field's label, the browse button and the
// process button by the command type.
struct CommandTypeRow
{
    int type;
    const TChar* label;   // null: unchanged
    bool valueShown;
    bool browseShown;
    bool needsValue;       // processing waits for a value
};
const CommandTypeRow kCommandTypes[] = {
    {0, u"Drawing Scale:", true, false, true},   {1, nullptr, false, false, false},
    {2, u"Multiple Scales:", true, false, true}, {3, nullptr, false, false, false},
    {4, u"Feature Tables:", true, true, true},   {5, nullptr, false, false, false},
    {6, u"Keyin:", true, false, true},           {7, u"Key-in File:", true, true, true},
    {8, u"VBA Macro:", true, false, true},
};

void refreshToolsPage(MSTabPage* p)
{
    const BATCH_COMMAND_SETTINGS& c = gSettings.dialog.batchProcess.commands;
    CommandTypeRow row{c.iCommandType, nullptr, true, false, true};   // 9 and above
    for (const CommandTypeRow& candidate : kCommandTypes)
        if (candidate.type == c.iCommandType)
            row = candidate;
    if (row.label)
        if (RawItemHdr* value = find(p, ITEM_VALUE_TEXT))
            mdlDialog_itemSetLabel(p, value->itemIndex, row.label);
    show(p, ITEM_VALUE_TEXT, row.valueShown);
    show(p, ITEM_BROWSE, row.browseShown);
    enable(p, ITEM_PROCESS, !row.needsValue || c.cCommandFileA[0] != 0);
}

// The report menu's marks: the twelve prompt flags and the clip flag.
void setMark(DialogMenuBar* bar, int menuId, int itemId, bool on)
{
    DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, menuId);
    if (DialogMenuItem* item = mdlDialog_menuFindItem(menu, itemId))
        mdlDialog_menuItemSetMark(item, on ? MENUMARK_Checked : MENUMARK_Off);
}

void refreshMenus()
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(REPORTDIALOG_ID);
    for (const ReportPromptKeyin& prompt : reportDialog_promptKeyins())
        setMark(bar, REPORTDIALOG_MENU_PROMPTS, prompt.menuItem, gSettings.dialog.prompts.disabled.*prompt.flag != 0);
    setMark(bar, REPORTDIALOG_MENU_OPTIONS, ITEM_CLIP_MENU_ITEM, state().clipFlag);
}

void showActiveTables(MSDialog* dialog)
{
    RawItemHdr* text = find(dialog, ITEM_TABLES_TEXT);
    if (!text)
        return;
    std::u16string shown = tlConv_fromNarrow(state().activeTables.c_str());
    MSValueDescr value;
    value.SetWString(shown.c_str());
    mdlDialog_rItemValueSet(nullptr, text, value);
}

// The generator is dialog 32 with the generator's hook; another dialog of
// that id (a driver's definition) is not taken for it.
MSDialog* openDialog()
{
    if (state().standIn)
        return state().standIn;
    MSDialog* dialog = mdlDialog_find(REPORTDIALOG_ID, nullptr);
    return dialog && dialog->hookId == REPORTHOOK_DIALOG ? dialog : nullptr;
}

// ---- layout -------------------------------------------------------------------------------

// The two list columns share the width in proportion to the widest display
// name and the widest level string among the rows on screen, each counted
// as at least 48.
void layoutList(MSDialog* dialog, int width, int height)
{
    RawItemHdr* list = find(dialog, REPORTHOOKS_LIST_ID);
    if (!list)
        return;
    int rows = std::max(1, static_cast<int>((height - 342) / 13.8));
    place(dialog, REPORTHOOKS_LIST_ID, 6, list->extent.origin.y, width - 12);
    list->extent.corner.y = list->extent.origin.y + rows * 14;
    mdlDialog_listBoxSetInfo(list, static_cast<UInt32>(-1), rows, false);
    int names = 48, levels = 48;
    if (StringList* members = mdlDialog_listBoxGetStrListP(list)) {
        int first = list->listTopRow;
        int count = mdlStringList_size(members) / 2;
        for (int row = first; row < count && row < first + rows; ++row) {
            const WChar* name = nullptr;
            const WChar* level = nullptr;
            mdlStringList_getMember(&name, nullptr, members, 2 * row);
            mdlStringList_getMember(&level, nullptr, members, 2 * row + 1);
            names = std::max(names, mdlDialog_toDCoord(dialog, mdlDialog_stringWidth(dialog, name ? name : u"")));
            levels = std::max(levels, mdlDialog_toDCoord(dialog, mdlDialog_stringWidth(dialog, level ? level : u"")));
        }
    }
    int inner = width - 12;
    int nameWidth = inner * names / (names + levels);
    const WChar* title = nullptr;
    int ignored = 0;
    mdlDialog_listBoxGetColInfo(&ignored, &title, list, 0);
    mdlDialog_listBoxSetColInfo(list, 0, nameWidth - 1, title, false);
    mdlDialog_listBoxGetColInfo(&ignored, &title, list, 1);
    mdlDialog_listBoxSetColInfo(list, 1, inner - nameWidth - 1, title, false);
}

// The active page's items in their fixed steps below the page's top.
void layoutPage(MSDialog* dialog, MSTabPage* p, int width)
{
    if (!p)
        return;
    int y = 0;
    switch (p->dialogId) {
    case REPORTDIALOG_PAGE_REPORT:
        y += 42;
        place(p, 35073, 6, y), place(p, 35074, width / 2, y);
        y += 30;
        place(p, 35078, 6, y), place(p, 35079, width / 2, y);
        break;
    case REPORTDIALOG_PAGE_TOOLS:
        place(p, 38075, 6, y += 36);
        place(p, ITEM_BROWSE, width - 24 - itemWidth(p, ITEM_BROWSE), y += 24);
        place(p, ITEM_VALUE_TEXT, 90, y += 3, width - 140 - itemWidth(p, ITEM_BROWSE));
        place(p, 35380, 6, y += 24);
        place(p, ITEM_PROCESS, 6, y += 27);
        break;
    case REPORTDIALOG_PAGE_CERTIFY:
        place(p, 37094, 6, y += 36);
        place(p, 34117, width - 24 - itemWidth(p, 34117), y += 39);
        place(p, 36393, 90, y += 3);
        place(p, ITEM_PROCESS, (width - itemWidth(p, ITEM_PROCESS)) / 2 - 24, y += 27);
        break;
    case REPORTDIALOG_PAGE_SEARCH:
        y += 30;
        place(p, 37090, 6, y), place(p, 37092, width / 2, y);
        y += 24;
        place(p, 37091, 6, y), place(p, 37093, width / 2, y);
        place(p, ITEM_BROWSE, width - 24 - itemWidth(p, ITEM_BROWSE), y += 21);
        y += 3;
        for (int id : {34113, 36388, 36390, 36389})
            place(p, id, id == 34113 ? 6 : 90, y);
        y += 3;
        for (int id : {35382, 35381, 36394})
            place(p, id, id == 36394 ? 130 : 6, y);
        y += 33;
        place(p, ITEM_PROCESS, 12, y);
        place(p, 34119, (width - itemWidth(p, 34119)) / 2, y);
        break;
    default:
        break;
    }
}

}  // namespace

// ---- the prompt key-ins' table ---------------------------------------------------------------

const std::vector<ReportPromptKeyin>& reportDialog_promptKeyins()
{
    using P = ReportPromptFlags;
    static const std::vector<ReportPromptKeyin> table = {
        {CMD_REPORT_PROMPT_CONTINUE, &P::iBatchCommandPrompt, 32721},
        {CMD_REPORT_PROMPT_OVERWRITEWMS, &P::iOverwriteWatermarks, 32722},
        {CMD_REPORT_PROMPT_OVERWRITEREPORT, &P::iOverwriteExistReport, 32723},
        {CMD_REPORT_PROMPT_MULTIMARKERS, &P::iMultipleMarkers, 32724},
        {CMD_REPORT_PROMPT_MULTIWMS, &P::iMultipleWatermarks, 32725},
        {CMD_REPORT_PROMPT_DIFFERINGWMSETTINGS, &P::iDifferingWMSettings, 32726},
        {CMD_REPORT_PROMPT_DIFFERINGFEATURETABLES, &P::iDifferingFeatureTables, 32727},
        {CMD_REPORT_PROMPT_GEOREFERENCES, &P::iGeoreferencedModels, 32728},
        {CMD_REPORT_PROMPT_DIFFERINGREFNESTLEVEL, &P::iDifferingNestingLevel, 32729},
        {CMD_REPORT_PROMPT_MAXLOGGABLE, &P::iMaxLoggableErrors, 32730},
        {CMD_REPORT_PROMPT_REFLIMITEXCEEDED, &P::iExceeded255Refs, 32731},
        {CMD_REPORT_PROMPT_SCANPERIODDEFINED, &P::iScanPeriodDefined, 32735},
    };
    return table;
}

// ---- functions other subsystems call ----------------------------------------------------------

int reportDialog_getItems(MSDialog** dialog, RawItemHdr** listBox, StringList** list)
{
    MSDialog* found = openDialog();
    if (dialog)
        *dialog = found;
    if (!found)
        return TLLIB_ERROR;
    RawItemHdr* item = tlDialog_rawItemGet(found, DITEM_ListBox, REPORTHOOKS_LIST_ID);
    if (listBox)
        *listBox = item;
    if (list)
        *list = gSettings.DesignFileList;
    return item ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int reportDialog_initialise(bool refreshTables)
{
    MSDialog* dialog = nullptr;
    int status = reportDialog_getItems(&dialog, nullptr, nullptr);
    if (!dialog)
        return status;
    const char* loaded = gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : "";
    if (refreshTables) {
        repFile_jobState().featureTables = tlConv_fromNarrow(loaded);
    }
    reportDialog_setActiveTables(loaded);
    showActiveTables(dialog);
    mdlDialog_itemsSynch(dialog);
    return TLLIB_SUCCESS;
}

void reportDialog_update()
{
    MSDialog* dialog = openDialog();
    if (!dialog)
        return;
    MSTabPage* p = activePage(dialog);
    int pageId = p ? p->dialogId : 0;
    if (pageId == REPORTDIALOG_PAGE_SEARCH) {
        refreshSearchPage(dialog, p);
    } else if (pageId == REPORTDIALOG_PAGE_TOOLS) {
        refreshToolsPage(p);
    } else {
        enable(p, ITEM_PROCESS, false);
    }
    show(dialog, ITEM_BRANDING_OVERRIDE, gSettings.config.bBrandingOverride != 0);
    showActiveTables(dialog);
    refreshMenus();
    mdlDialog_itemsSynch(dialog);
}

int reportDialog_resize(MSDialog* dialog, int width, int height)
{
    if (!dialog)
        return TLLIB_SUCCESS;
    int w = mdlDialog_toDCoord(dialog, width);
    int h = mdlDialog_toDCoord(dialog, height);
    int tablesWidth = w - 150 - mdlDialog_toDCoord(dialog, 16);
    if (gSettings.config.bBrandingOverride)
        tablesWidth -= mdlDialog_toDCoord(dialog, mdlDialog_stringWidth(dialog, BRANDING_OVERRIDE_LABEL)) + 60;
    place(dialog, ITEM_TABLES_TEXT, 78, 16, std::max(tablesWidth, 10));
    int right = 78 + std::max(tablesWidth, 10) + 12;
    place(dialog, ITEM_TABLES_ICON, right, 16);
    place(dialog, ITEM_BRANDING_OVERRIDE, right + itemWidth(dialog, ITEM_TABLES_ICON) + 12, 16);
    layoutList(dialog, w, h);
    int y = h - 222;
    place(dialog, ITEM_GROUP, 6, y, w - 12);
    place(dialog, 39190, 12, y + 15);
    place(dialog, 39193, 30, y + 15);
    place(dialog, REPORTNAMES_COMBO_ID, 124, y + 18, w - 136);
    place(dialog, 38005, 84, y + 42);
    place(dialog, 38006, 200, y + 42, w - 212);
    place(dialog, REPORTDIALOG_TABS_ID, 6, y + 51, w - 12);
    layoutPage(dialog, activePage(dialog), w - 12);
    int bottom = h - 20;
    place(dialog, 34030, activePage(dialog) && activePage(dialog)->dialogId == REPORTDIALOG_PAGE_TOOLS ? 0 : 12, bottom);
    place(dialog, 34047, (w - itemWidth(dialog, 34047)) / 2, bottom);
    place(dialog, 34037, w - 12 - itemWidth(dialog, 34037), bottom);
    return TLLIB_SUCCESS;
}

int reportDialog_setSymbology(TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!settings)
        return TLLIB_ERROR;
    ELEMENT_SYMBOLOGY& shown = symbologyDialog.symbology;
    std::memcpy(shown.levelName, settings->symbology.levelName, sizeof shown.levelName);
    shown.colour = settings->symbology.colour;
    shown.weight = settings->symbology.weight;
    std::memcpy(shown.lineStyle, settings->symbology.lineStyle, sizeof shown.lineStyle);
    symbologyDialog.levelToggle = settings->levelToggle;
    symbologyDialog.colourToggle = settings->colourToggle;
    symbologyDialog.weightToggle = settings->weightToggle;
    symbologyDialog.lineStyleToggle = settings->lineStyleToggle;
    FTESET_SWITCHES switches{};
    for (int i = 0; i < 8; ++i)
        switches.show[i] = 1;
    return fteSet_getSymbology(settings, &switches);
}

void reportDialog_setStandIn(MSDialog* dialog) { state().standIn = dialog; }

const std::string& reportDialog_activeTables() { return state().activeTables; }

void reportDialog_setActiveTables(const char* tables)
{
    char shortened[256] = {};
    // Only a shortened list is shown, so the cut is intended.
    (void)tlConv_copyNarrowN(shortened, sizeof shortened, tables ? tables : "");
    if (std::strlen(shortened) > ACTIVE_TABLES_SHOWN)
        tlStringTruncate_atRightSeparatorA(shortened, ',', static_cast<int>(ACTIVE_TABLES_SHOWN));
    state().activeTables = shortened;
}

bool reportDialog_clipFlag() { return state().clipFlag; }
void reportDialog_setClipFlag(bool on) { state().clipFlag = on; }
std::string& reportDialog_previousSource() { return state().previousSource; }

namespace {
// Custom command column types: SQL type name, display name, type code.
struct ColumnType
{
    int type;
    const TChar* sqlName;
    const TChar* displayName;
    int typeCode;
};
const ColumnType kColumnTypes[] = {
    {0, u"BIT", u"Pass/Fail", 6},
    {1, u"INTEGER", u"Whole Number", 4},
    {2, u"REAL", u"Real Number", 2},
    {3, u"VARCHAR(255)", u"Text", 1},
    {4, u"DOUBLE", u"Double precision number", 0},
};

void copyName(TChar* out, const TChar* name)
{
    if (out)
        tlTChar_strncpy(out, name, 63), out[63] = 0;
}
}  // namespace

int reportDialog_getSQLColumnType(int* typeCode, TChar* sqlTypeName, TChar* displayName, int columnType)
{
    if (!sqlTypeName && !displayName)
        return TLLIB_ERROR;
    const ColumnType& type = columnType >= 0 && columnType <= 2 ? kColumnTypes[columnType] : kColumnTypes[3];
    if (typeCode)
        *typeCode = type.typeCode;
    copyName(sqlTypeName, type.sqlName);
    copyName(displayName, type.displayName);
    return TLLIB_SUCCESS;
}

int reportDialog_getUserColumnType(int* columnType, TChar* displayName, const TChar* sqlTypeName)
{
    if (!sqlTypeName)
        return TLLIB_ERROR;
    for (const ColumnType& type : kColumnTypes) {
        if (tlTChar_strcmpi(type.sqlName, sqlTypeName) != 0)
            continue;
        if (columnType)
            *columnType = type.type;
        copyName(displayName, type.displayName);
        break;
    }
    return TLLIB_SUCCESS;
}
