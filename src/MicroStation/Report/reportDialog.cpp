// reportDialog: the report generator dialog (dialog 32).
#include "reportDialog.h"

#include <algorithm>
#include <cstring>

#include "commandNumbers.h"
#include "fteSet.h"
#include "ftm.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "msWindow.h"
#include "repFile.h"
#include "reportHooks.h"
#include "reportHooksDialog.h"
#include "reportItemIds.h"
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
    // Holds the text already shortened by reportDialog_setActiveTables. showActiveTables only
    // widens it and puts it in the text item.
    std::string activeTables;
    bool clipFlag = false;
    std::string previousSource;
};
// The state is a local static, built on the first call, so it exists even for a caller that runs
// during static initialisation.
State& state()
{
    static State s;
    return s;
}

// A limit in bytes of the narrow text, as strlen counts them. A list of exactly 90 stays whole,
// one of 91 is shortened.
constexpr size_t ACTIVE_TABLES_SHOWN = 90;
// Used only to measure how much room reportDialog_resize leaves for the toggle beside the
// loaded-tables text, so it should match the text that the toggle shows.
constexpr const TChar* BRANDING_OVERRIDE_LABEL = u"Override Branding";

// ---- items by id, in the dialog or one of its pages ----------------------------------

RawItemHdr* find(MSDialog* owner, int id)
{
    // A null owner counts as a dialog without items. The helpers below rely on this: with no
    // active page, or with an item the page lacks, they do nothing, so callers need not check.
    if (!owner)
        return nullptr;
    for (DialogItem* item : owner->items)
        if (item->id == id)
            return item->rawItemP;
    return nullptr;
}

void show(MSDialog* owner, int id, bool visible)
{
    // The dialog manager's calls address an item by its index in the dialog, not by its id, hence
    // the detour through find.
    if (RawItemHdr* item = find(owner, id))
        visible ? mdlDialog_itemShow(owner, item->itemIndex) : mdlDialog_itemHide(owner, item->itemIndex, false);
}

void enable(MSDialog* owner, int id, bool enabled)
{
    if (RawItemHdr* item = find(owner, id))
        mdlDialog_rItemEnabledStateSet(item, enabled, false);
}

// Moves an item and keeps its height. The default width of -1 keeps the width as well: an item
// from x 10 to 60 placed at x 6 ends at 56. A width of 0 or more replaces it.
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
    // A missing item has width 0, so positions computed from the right edge still come out, just
    // without room for it.
    return item ? item->extent.corner.x - item->extent.origin.x : 0;
}

// The tab item's active page.
MSTabPage* activePage(MSDialog* dialog)
{
    RawItemHdr* tabs = find(dialog, REPORTDIALOG_TABS_ID);
    if (!tabs)
        return nullptr;
    // The tab item's value is the index of the page in front, so no separate record of the active
    // page is kept here.
    int index = static_cast<int>(tabs->value.GetInt64());
    return mdlDialog_tabPageListGetPageByIndex(tabs, index);
}

// ---- refresh ----------------------------------------------------------------------------

// The search-and-replace page by its search action s and replacement
// action r, in the order the rules build on each other.
void refreshSearchPage(MSDialog* dialog, MSTabPage* p)
{
    // A reference, not a copy: the corrections to iReplaceWithAction below change the stored
    // settings, not just what the page shows.
    BATCH_COMMAND_SETTINGS& c = gSettings.dialog.batchProcess.commands;
    int s = c.iSearchForAction;
    RawItemHdr* replaceWith = find(p, REPORTITEM_REPLACE_WITH);
    // Every entry is enabled first because at most one is disabled below. Without this, an entry
    // disabled under an earlier search action would stay disabled after a change to another.
    for (int entry = 0; replaceWith && entry < static_cast<int>(replaceWith->options.size()); ++entry)
        mdlDialog_optionButtonSetEnabled(replaceWith, entry, true);
    if (s <= 2) {
        show(p, REPORTITEM_INPUT_FILE, false);
        show(p, REPORTITEM_COMMAND_VALUE, false);
        show(p, REPORTITEM_REPLACE_WITH, true);
        show(p, REPORTITEM_SEARCH_FOR_MATCH, true);
        if (s == 0) {
            // Search action 0 does not go with replacement action 7, so a stored 7 becomes 2.
            // Action 2 below is the mirror case, where 2 becomes 7. Action 1 accepts both and
            // disables no entry.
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
        // From search action 3 on, the match and substitution items give way to a single text
        // field.
        for (int id : {REPORTITEM_REPLACE_WITH, REPORTITEM_SEARCH_FOR_MATCH, REPORTITEM_REPLACE_WITH_MATCH,
                       REPORTITEM_SUBSTITUTIONS_BILINGUAL, REPORTITEM_SUBSTITUTIONS, REPORTITEM_SUBSTITUTIONS_SUMMARY,
                       REPORTITEM_SUBSTITUTIONS_BUTTON})
            show(p, id, false);
        show(p, REPORTITEM_COMMAND_BROWSE, true);
        // Exactly one of the three fields stays visible in this step: the command value for action
        // 3, the input file for the others. The replacement action below can still change that.
        int shown = s == 3 ? REPORTITEM_COMMAND_VALUE : REPORTITEM_INPUT_FILE;
        for (int id : {REPORTITEM_OUTPUT_FILE, REPORTITEM_INPUT_FILE, REPORTITEM_COMMAND_VALUE})
            show(p, id, id == shown);
    }
    // Read only now, after the corrections above. With s = 2 and a stored 2 it is already 7 here
    // and takes the first branch; with s = 0 and a stored 7 it is 2 and takes the second.
    int r = c.iReplaceWithAction;
    if (s != 0 && r == 7) {
        for (int id : {REPORTITEM_REPLACE_WITH_MATCH, REPORTITEM_SUBSTITUTIONS_BILINGUAL, REPORTITEM_SUBSTITUTIONS,
                       REPORTITEM_SUBSTITUTIONS_SUMMARY, REPORTITEM_SUBSTITUTIONS_BUTTON})
            show(p, id, false);
        // Actions 3 and 6 keep the field chosen above. For s = 4 and r = 7 the input file shown a
        // moment ago is hidden again and the output file takes its place, so this block must stay
        // after the first one.
        if (s != 3 && s != 6) {
            show(p, REPORTITEM_INPUT_FILE, false);
            show(p, REPORTITEM_OUTPUT_FILE, true);
        }
        show(p, REPORTITEM_COMMAND_BROWSE, true);
    } else {
        show(p, REPORTITEM_OUTPUT_FILE, false);
        show(p, REPORTITEM_COMMAND_BROWSE, false);
        // The bilingual substitutions item and the group of three others stand in for each other:
        // action 2 shows the former, actions 0 and 1 the latter. Both visibilities are set each
        // time, since the previous action may have left the opposite state.
        if (s == 2) {
            for (int id : {REPORTITEM_SUBSTITUTIONS, REPORTITEM_SUBSTITUTIONS_SUMMARY, REPORTITEM_SUBSTITUTIONS_BUTTON})
                show(p, id, false);
            show(p, REPORTITEM_SUBSTITUTIONS_BILINGUAL, true);
        } else if (s == 0 || s == 1) {
            show(p, REPORTITEM_SUBSTITUTIONS_BILINGUAL, false);
            for (int id : {REPORTITEM_SUBSTITUTIONS_SUMMARY, REPORTITEM_SUBSTITUTIONS_BUTTON, REPORTITEM_SUBSTITUTIONS})
                show(p, id, true);
        }
        show(p, REPORTITEM_REPLACE_WITH_MATCH, true);
    }
    // An import works on its input file, not on the list.
    for (int id :
         {REPORTITEM_ADD_FILES, REPORTITEM_ADD_ACTIVE_MODEL, REPORTITEM_REMOVE, REPORTITEM_LEVELS, REPORTHOOKS_LIST_ID})
        enable(dialog, id, s != 6);
    // The substitutions button and its summary can be used only while substitutions are switched
    // on, whether or not they are visible at the moment.
    enable(p, REPORTITEM_SUBSTITUTIONS_BUTTON, c.iSubstitutions != 0);
    enable(p, REPORTITEM_SUBSTITUTIONS_SUMMARY, c.iSubstitutions != 0);
    enable(p, REPORTITEM_PROCESS, true);
}

// The tools page: the value field's label, the browse button and the
// process button by the command type.
struct CommandTypeRow
{
    // Compared with iCommandType. The table is searched by this value, so the order of its rows
    // does not matter, but a type must not occur twice.
    int type;
    const TChar* label;  // null: unchanged
    bool valueShown;
    bool browseShown;
    bool needsValue;  // processing waits for a value
};
// Types 1, 3 and 5 take no value: they hide the field and leave the process button enabled. Only
// types 4 and 7 offer the browse button.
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
    // The row for a type the table does not list: the label stays as it is, the field is shown
    // without a browse button, and a value is required.
    CommandTypeRow row{c.iCommandType, nullptr, true, false, true};  // 9 and above
    for (const CommandTypeRow& candidate : kCommandTypes)
        if (candidate.type == c.iCommandType)
            row = candidate;
    if (row.label)
        if (RawItemHdr* value = find(p, REPORTITEM_COMMAND_VALUE))
            mdlDialog_itemSetLabel(p, value->itemIndex, row.label);
    show(p, REPORTITEM_COMMAND_VALUE, row.valueShown);
    show(p, REPORTITEM_COMMAND_BROWSE, row.browseShown);
    // Type 7 with an empty cCommandFileA disables the button, and one character is enough to
    // enable it. Type 1 enables it even when the text is empty. The text itself is not checked
    // here.
    enable(p, REPORTITEM_PROCESS, !row.needsValue || c.cCommandFileA[0] != 0);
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
    // The flag is a pointer to a member, so one loop serves all the prompts. A set flag means the
    // prompt is disabled, and that is what the check mark shows.
    for (const ReportPromptKeyin& prompt : reportDialog_promptKeyins())
        setMark(bar, REPORTDIALOG_MENU_PROMPTS, prompt.menuItem, gSettings.dialog.prompts.disabled.*prompt.flag != 0);
    setMark(bar, REPORTDIALOG_MENU_OPTIONS, REPORTITEM_MENU_CLIP_TO_REFERENCES, state().clipFlag);
}

void showActiveTables(MSDialog* dialog)
{
    RawItemHdr* text = find(dialog, REPORTITEM_TABLES_TEXT);
    if (!text)
        return;
    // Kept in a local so that the characters handed to the value descriptor stay valid until the
    // item has been set.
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
    // 342 units of the height belong to everything outside the list. A height of 500 leaves 158,
    // which gives 11 rows; at 348 the quotient is below 1 and the minimum of one row applies.
    int rows = std::max(1, static_cast<int>((height - 342) / 13.8));
    place(dialog, REPORTHOOKS_LIST_ID, 6, list->extent.origin.y, width - 12);
    // place keeps the old height, so the bottom edge is set separately from the row count: 11 rows
    // make 154 units.
    list->extent.corner.y = list->extent.origin.y + rows * 14;
    mdlDialog_listBoxSetInfo(list, static_cast<UInt32>(-1), rows, false);
    // The minimum keeps a column usable when its texts are short or the list is empty, and keeps
    // the divisor below from being zero.
    int names = 48, levels = 48;
    if (StringList* members = mdlDialog_listBoxGetStrListP(list)) {
        int first = list->listTopRow;
        // The string list holds two members for each row, the display name at 2 * row and the
        // level string at 2 * row + 1, so the row count is half its size.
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
    // For a width of 324, with names 144 and levels 48, inner is 312 and the name share 312 * 144
    // / 192 = 234, giving columns of 233 and 77. Multiplying before dividing matters in integer
    // arithmetic: 144 / 192 alone would be 0.
    int nameWidth = inner * names / (names + levels);
    const WChar* title = nullptr;
    int ignored = 0;
    // The current title is read back only to be passed on unchanged when the column width is set.
    // The old width is not needed.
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
    // Counts down from the top of the page. Many calls below advance it inside their argument, so
    // each step is relative to the item before, and moving or removing a call shifts everything
    // after it.
    int y = 0;
    switch (p->dialogId) {
    case REPORTDIALOG_PAGE_REPORT:
        y += 42;
        place(p, REPORTITEM_ALL_ERRORS, 6, y), place(p, REPORTITEM_ERROR_SUMMARY, width / 2, y);
        y += 30;
        place(p, REPORTITEM_FEATURE_SUMMARY, 6, y), place(p, REPORTITEM_WATERMARKS, width / 2, y);
        break;
    case REPORTDIALOG_PAGE_TOOLS:
        place(p, REPORTITEM_COMMAND_TYPE, 6, y += 36);
        place(p, REPORTITEM_COMMAND_BROWSE, width - 24 - itemWidth(p, REPORTITEM_COMMAND_BROWSE), y += 24);
        // The field ends 26 units before the browse button. With a width of 324 and a button of 60
        // it runs from 90 to 214, and the button starts at 240.
        place(p, REPORTITEM_COMMAND_VALUE, 90, y += 3, width - 140 - itemWidth(p, REPORTITEM_COMMAND_BROWSE));
        place(p, REPORTITEM_PROCESS_REFERENCES, 6, y += 24);
        place(p, REPORTITEM_PROCESS, 6, y += 27);
        break;
    case REPORTDIALOG_PAGE_CERTIFY:
        place(p, REPORTITEM_CERTIFY_MODE, 6, y += 36);
        place(p, REPORTITEM_CELL_LIBRARY_BROWSE, width - 24 - itemWidth(p, REPORTITEM_CELL_LIBRARY_BROWSE), y += 39);
        place(p, REPORTITEM_CELL_LIBRARY, 90, y += 3);
        // Centred, then moved 24 units to the left.
        place(p, REPORTITEM_PROCESS, (width - itemWidth(p, REPORTITEM_PROCESS)) / 2 - 24, y += 27);
        break;
    case REPORTDIALOG_PAGE_SEARCH:
        y += 30;
        place(p, REPORTITEM_SEARCH_FOR, 6, y), place(p, REPORTITEM_SEARCH_FOR_MATCH, width / 2, y);
        y += 24;
        place(p, REPORTITEM_REPLACE_WITH, 6, y), place(p, REPORTITEM_REPLACE_WITH_MATCH, width / 2, y);
        place(p, REPORTITEM_COMMAND_BROWSE, width - 24 - itemWidth(p, REPORTITEM_COMMAND_BROWSE), y += 21);
        y += 3;
        // These four share one row, at 78, because refreshSearchPage shows them alternately. Only
        // the substitutions button starts at the left margin.
        for (int id :
             {REPORTITEM_SUBSTITUTIONS_BUTTON, REPORTITEM_OUTPUT_FILE, REPORTITEM_COMMAND_VALUE, REPORTITEM_INPUT_FILE})
            place(p, id, id == REPORTITEM_SUBSTITUTIONS_BUTTON ? 6 : 90, y);
        y += 3;
        for (int id : {REPORTITEM_SUBSTITUTIONS, REPORTITEM_SUBSTITUTIONS_BILINGUAL, REPORTITEM_SUBSTITUTIONS_SUMMARY})
            place(p, id, id == REPORTITEM_SUBSTITUTIONS_SUMMARY ? 130 : 6, y);
        y += 33;
        place(p, REPORTITEM_PROCESS, 12, y);
        place(p, REPORTITEM_PREVIEW, (width - itemWidth(p, REPORTITEM_PREVIEW)) / 2, y);
        break;
    default: break;
    }
}

}  // namespace

// ---- the prompt key-ins' table ---------------------------------------------------------------

const std::vector<ReportPromptKeyin>& reportDialog_promptKeyins()
{
    using P = ReportPromptFlags;
    // Ties the key-in's command number, the settings flag and the menu item together. A new prompt
    // needs a row here for refreshMenus to mark its menu item.
    static const std::vector<ReportPromptKeyin> table = {
        {CMD_REPORT_PROMPT_CONTINUE, &P::iBatchCommandPrompt, REPORTITEM_MENU_PROMPT_CONTINUE},
        {CMD_REPORT_PROMPT_OVERWRITEWMS, &P::iOverwriteWatermarks, REPORTITEM_MENU_PROMPT_OVERWRITE_WATERMARKS},
        {CMD_REPORT_PROMPT_OVERWRITEREPORT, &P::iOverwriteExistReport, REPORTITEM_MENU_PROMPT_OVERWRITE_REPORT},
        {CMD_REPORT_PROMPT_MULTIMARKERS, &P::iMultipleMarkers, REPORTITEM_MENU_PROMPT_MULTIPLE_MARKERS},
        {CMD_REPORT_PROMPT_MULTIWMS, &P::iMultipleWatermarks, REPORTITEM_MENU_PROMPT_MULTIPLE_WATERMARKS},
        {CMD_REPORT_PROMPT_DIFFERINGWMSETTINGS, &P::iDifferingWMSettings,
         REPORTITEM_MENU_PROMPT_DIFFERING_WATERMARK_SETTINGS},
        {CMD_REPORT_PROMPT_DIFFERINGFEATURETABLES, &P::iDifferingFeatureTables,
         REPORTITEM_MENU_PROMPT_DIFFERING_FEATURE_TABLES},
        {CMD_REPORT_PROMPT_GEOREFERENCES, &P::iGeoreferencedModels, REPORTITEM_MENU_PROMPT_GEOREFERENCED_MODELS},
        {CMD_REPORT_PROMPT_DIFFERINGREFNESTLEVEL, &P::iDifferingNestingLevel,
         REPORTITEM_MENU_PROMPT_DIFFERING_REFERENCE_NESTING},
        {CMD_REPORT_PROMPT_MAXLOGGABLE, &P::iMaxLoggableErrors, REPORTITEM_MENU_PROMPT_MAXIMUM_LOGGABLE_ERRORS},
        {CMD_REPORT_PROMPT_REFLIMITEXCEEDED, &P::iExceeded255Refs, REPORTITEM_MENU_PROMPT_REFERENCE_LIMIT},
        {CMD_REPORT_PROMPT_SCANPERIODDEFINED, &P::iScanPeriodDefined, REPORTITEM_MENU_PROMPT_SCAN_PERIOD_DEFINED},
    };
    return table;
}

// ---- functions other subsystems call ----------------------------------------------------------

int reportDialog_getItems(MSDialog** dialog, RawItemHdr** listBox, StringList** list)
{
    // The dialog out is written even when nothing is open, and is then null. The other two outs
    // are left untouched in that case.
    MSDialog* found = openDialog();
    if (dialog)
        *dialog = found;
    if (!found)
        return TLLIB_ERROR;
    RawItemHdr* item = tlDialog_rawItemGet(found, DITEM_ListBox, REPORTHOOKS_LIST_ID);
    if (listBox)
        *listBox = item;
    // Taken from the settings, not read out of the list box, so it is set even when the list box
    // item is missing and the call fails.
    if (list)
        *list = gSettings.DesignFileList;
    return item ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int reportDialog_initialise(bool refreshTables)
{
    MSDialog* dialog = nullptr;
    int status = reportDialog_getItems(&dialog, nullptr, nullptr);
    // Tests the dialog and not the status: a dialog without its list box still gets its tables
    // text refreshed.
    if (!dialog)
        return status;
    const char* loaded = gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : "";
    if (refreshTables) {
        // The job receives the complete list. Only the displayed copy, set next, is shortened.
        repFile_jobState().featureTables = tlConv_fromNarrow(loaded);
    }
    // Must come before showActiveTables, which reads the stored text and not the settings.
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
    // With no active page the id is 0 and the last branch runs with a null page, which enable
    // ignores.
    int pageId = p ? p->dialogId : 0;
    if (pageId == REPORTDIALOG_PAGE_SEARCH) {
        refreshSearchPage(dialog, p);
    } else if (pageId == REPORTDIALOG_PAGE_TOOLS) {
        refreshToolsPage(p);
    } else {
        // Pages other than search and tools have their process button disabled here.
        enable(p, REPORTITEM_PROCESS, false);
    }
    show(dialog, REPORTITEM_BRANDING_OVERRIDE, gSettings.config.bBrandingOverride != 0);
    showActiveTables(dialog);
    refreshMenus();
    // Comes last, so that the items pick up settings that refreshSearchPage may just have
    // corrected.
    mdlDialog_itemsSynch(dialog);
}

int reportDialog_resize(MSDialog* dialog, int width, int height)
{
    if (!dialog)
        return TLLIB_SUCCESS;
    // The size arrives in pixels, while the positions below are in dialog units.
    int w = mdlDialog_toDCoord(dialog, width);
    int h = mdlDialog_toDCoord(dialog, height);
    // What is left for the text after fixed room and a 16-pixel icon. If 16 pixels are 10 units, a
    // width of 350 leaves 190, and the icon goes to 78 + 190 + 12 = 280.
    int tablesWidth = w - 150 - mdlDialog_toDCoord(dialog, 16);
    if (gSettings.config.bBrandingOverride)
        tablesWidth -= mdlDialog_toDCoord(dialog, mdlDialog_stringWidth(dialog, BRANDING_OVERRIDE_LABEL)) + 60;
    // The result can fall below zero in a narrow dialog with the branding toggle, so at least 10
    // units are kept. The next line applies the same minimum so that the icon follows the text's
    // real end.
    place(dialog, REPORTITEM_TABLES_TEXT, 78, 16, std::max(tablesWidth, 10));
    int right = 78 + std::max(tablesWidth, 10) + 12;
    place(dialog, REPORTITEM_TABLES_ICON, right, 16);
    place(dialog, REPORTITEM_BRANDING_OVERRIDE, right + itemWidth(dialog, REPORTITEM_TABLES_ICON) + 12, 16);
    layoutList(dialog, w, h);
    // The report group, the combos and the tabs hang from the bottom edge, so extra height goes to
    // the list. For a height of 500 the group starts at 278 and the tabs at 329.
    int y = h - 222;
    place(dialog, REPORTITEM_REPORT_GROUP, 6, y, w - 12);
    place(dialog, REPORTITEM_OPTIONS, 12, y + 15);
    place(dialog, REPORTITEM_DELETE_REPORT, 30, y + 15);
    place(dialog, REPORTHOOKS_NAMES_COMBO, 124, y + 18, w - 136);
    place(dialog, REPORTHOOKS_DATASOURCE_COMBO, 84, y + 42);
    place(dialog, REPORTHOOKS_OUTPUT_COMBO, 200, y + 42, w - 212);
    place(dialog, REPORTDIALOG_TABS_ID, 6, y + 51, w - 12);
    // The page gets the width just given to the tab item.
    layoutPage(dialog, activePage(dialog), w - 12);
    int bottom = h - 20;
    place(dialog, REPORTITEM_REPORT,
          activePage(dialog) && activePage(dialog)->dialogId == REPORTDIALOG_PAGE_TOOLS ? 0 : 12, bottom);
    place(dialog, REPORTITEM_CERTIFY, (w - itemWidth(dialog, REPORTITEM_CERTIFY)) / 2, bottom);
    place(dialog, REPORTITEM_CANCEL, w - 12 - itemWidth(dialog, REPORTITEM_CANCEL), bottom);
    return TLLIB_SUCCESS;
}

int reportDialog_setSymbology(TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!settings)
        return TLLIB_ERROR;
    // The values are copied before the setter opens, so symbologyDialog holds the settings as they
    // were before the user's changes.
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
    // Works on the caller's settings themselves, not on the copy made above.
    return fteSet_getSymbology(settings, &switches);
}

void reportDialog_setStandIn(MSDialog* dialog) { state().standIn = dialog; }

const std::string& reportDialog_activeTables() { return state().activeTables; }

void reportDialog_setActiveTables(const char* tables)
{
    // Holds at most 255 bytes and a terminator. A longer list is cut here first, then shortened
    // again at a comma below.
    char shortened[256] = {};
    // Only a shortened list is shown, so the cut is intended.
    (void)tlConv_copyNarrowN(shortened, sizeof shortened, tables ? tables : "");
    if (std::strlen(shortened) > ACTIVE_TABLES_SHOWN)
        tlStringTruncate_atRightSeparatorA(shortened, ',', static_cast<int>(ACTIVE_TABLES_SHOWN));
    state().activeTables = shortened;
}

bool reportDialog_clipFlag() { return state().clipFlag; }
void reportDialog_setClipFlag(bool on) { state().clipFlag = on; }
// Returned by reference so that callers can store the source as well as read it.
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
// reportDialog_getSQLColumnType uses the type as an index, so row n must hold type n, and row 3
// must remain the VARCHAR row it falls back on.
const ColumnType kColumnTypes[] = {
    {0, u"BIT", u"Pass/Fail", 6},     {1, u"INTEGER", u"Whole Number", 4},           {2, u"REAL", u"Real Number", 2},
    {3, u"VARCHAR(255)", u"Text", 1}, {4, u"DOUBLE", u"Double precision number", 0},
};

void copyName(TChar* out, const TChar* name)
{
    // A null out means the caller does not want this name. Otherwise it must have room for 64
    // units.
    if (out)
        // The field has a fixed size: a longer text is cut at a whole character.
        (void)tlConv_copyN(out, 64, name);
}
}  // namespace

int reportDialog_getSQLColumnType(int* typeCode, TChar* sqlTypeName, TChar* displayName, int columnType)
{
    if (!sqlTypeName && !displayName)
        return TLLIB_ERROR;
    // Only 0 to 2 are taken by index; all other values, negative ones and 4 included, give the
    // text row. The two lookups are therefore not exact opposites: "DOUBLE" gives type 4, but type
    // 4 gives VARCHAR(255).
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
        // The whole name must match apart from case: "varchar(255)" finds type 3, while
        // "VARCHAR(50)" finds nothing. The outs then keep their old values although the answer is
        // success, so callers should preset them.
        if (tlTChar_strcmpi(type.sqlName, sqlTypeName) != 0)
            continue;
        if (columnType)
            *columnType = type.type;
        copyName(displayName, type.displayName);
        break;
    }
    return TLLIB_SUCCESS;
}

// The table manager refreshes the open report generator after a load
// through this, registered when the plug-in is loaded.
namespace {
// The registration is called for its effect during static initialisation; the comma expression
// then supplies the constant's value, which nothing reads.
[[maybe_unused]] const bool reportRefreshRegistered = (ftm_setReportRefresh(reportDialog_initialise), true);
}  // namespace
