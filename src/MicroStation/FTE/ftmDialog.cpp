// ftmDialog: the feature table manager's choice of tables.
#include "ftmDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dgnData.h"
#include "errorMsg.h"
#include "featureTable.h"
#include "featureTableInfo.h"
#include "featureTypes.h"
#include "fteDialog.h"
#include "ftm.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "server.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlList.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {

// Chooses the feature tables to work with, automatically where branding, locks or the workspace
// settle it and otherwise through the modal manager dialog. ftmDialog_open reads the branding,
// lets chooseAutomatically mark records, has decide judge the result, and opens the dialog if that
// fails. While the dialog is open, ftmDialog_updateDialog carries the list box's selection into
// the records of gSettings.ftmTableList and sets buttons, menus and texts to match. Rows and
// records are tied together by table name alone, and biSelected in the records is the outcome that
// branding reads.
bool configOn(const TChar* name)
{
    bool value = false;
    return tlConfig_getBoolean(name, &value) == TLLIB_SUCCESS && value;
}

bool hasPrivilege(UserPrivilege privilege) { return (gSettings.userProfile.privileges & privilege) != 0; }

// An empty list contains nothing here. Where an empty list of allowed tables means that all are
// allowed, the caller has to test for that first.
bool inList(const std::string& list, const char* name)
{
    return !list.empty() && tlStringAsList_isMemberA(list.c_str(), name, ",;", " ", true);
}

// The branding of the active model: whether it is branded, its tables and
// where they come from.
struct Branding
{
    bool branded = false;
    std::string tables;
    // Says which kind of name sourceName is, "Database" or "Discipline", for use in the warnings.
    std::string sourceLabel;
    std::string sourceName;
};

Branding readBranding()
{
    Branding out;
    // All start as null because they are freed below whether or not the read succeeded and filled
    // them.
    TChar *standard = nullptr, *discipline = nullptr, *database = nullptr, *tables = nullptr;
    TChar *versions = nullptr, *modified = nullptr, *checksums = nullptr;
    int isDiscipline = 0;
    if (dgnData_readDisciplineFromDGN(nullptr, &standard, &discipline, &database, &tables, &versions, &modified,
                                      &checksums, &isDiscipline) == TLLIB_SUCCESS) {
        out.branded = true;
        out.tables = tlConv_toNarrow(tables);
        std::string base = tlConv_toNarrow(database);
        // A branding without a database name comes from a discipline, so both the label and the
        // name fall back to that.
        out.sourceLabel = base.empty() ? "Discipline" : "Database";
        out.sourceName = base.empty() ? tlConv_toNarrow(discipline) : base;
    }
    for (TChar** text : {&standard, &discipline, &database, &tables, &versions, &modified, &checksums})
        tlStringDynamic_free(text);
    return out;
}

// The counts of the automatic choice.
struct Choice
{
    // A table that is both branded and locked adds to both pairs of counts, but only once to
    // chosen.
    int brandedFound = 0;
    int brandedNotAllowed = 0;
    int lockedFound = 0;
    int lockedNotAllowed = 0;
    int chosen = 0;
    std::string names;
};

void choose(FEATURE_TABLE_INFO* info, Choice& choice)
{
    info->biSelected = 1;
    gSettings.ftmTotalFeatures += info->iNumFeatures;
    ++gSettings.dialog.ftm.iNumSelected;
    ++choice.chosen;
    // A name that would bring the text to 512 bytes or more is left out whole. The table stays
    // chosen and counted, and a shorter name may still be added after it.
    std::string next = choice.names.empty() ? info->cShortNameA : choice.names + ", " + info->cShortNameA;
    if (next.size() < 512)
        choice.names = next;
}

Choice chooseAutomatically(const Branding& branding, const std::string& allowed, int available)
{
    Choice choice;
    // choose only adds to these totals, so they must start from zero on each run.
    gSettings.dialog.ftm.iNumSelected = 0;
    gSettings.ftmTotalFeatures = 0;
    TLLIB_LINKEDLISTNODE* list = gSettings.ftmTableList;
    for (int i = 1; i <= tlList_getSize(list); ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, i));
        if (!info)
            continue;
        // Without a list of allowed tables, every table is allowed.
        bool isAllowed = allowed.empty() || inList(allowed, info->cShortNameA);
        bool mayChoose = true;
        bool chosen = false;
        if (branding.branded) {
            if (inList(branding.tables, info->cShortNameA)) {
                (isAllowed ? choice.brandedFound : choice.brandedNotAllowed)++;
                chosen = isAllowed;
            } else {
                // Outside the branding a table is deselected and cannot be chosen just for being
                // loaded already. A lock, or being the only table available, can still choose it
                // below.
                info->biSelected = 0;
                mayChoose = false;
            }
        }
        // A lock counts whatever the branding says, but it never overrides the workspace's list of
        // allowed tables.
        if (info->biLocked) {
            (isAllowed ? choice.lockedFound : choice.lockedNotAllowed)++;
            chosen = chosen || isAllowed;
        }
        // A sole table needs only to be allowed. With several, those already loaded stay chosen,
        // so that reopening keeps the current set.
        if (available == 1)
            chosen = chosen || isAllowed;
        else if (gSettings.featureTableRoot && isAllowed && mayChoose &&
                 ftm_findTableByName(gSettings.featureTableInfoList, tlConv_fromNarrow(info->cShortNameA).c_str()))
            chosen = true;
        if (chosen)
            choose(info, choice);
    }
    return choice;
}

int countNames(const std::string& list)
{
    // Counts the names that have some text, so that doubled or trailing separators do not upset
    // the comparison in decide. "Roads; Storm Drain,,Water" gives 3: the blank inside a name does
    // not end it, and the empty piece adds nothing.
    int count = 0;
    bool inName = false;
    for (char c : list) {
        bool separator = c == ',' || c == ';';
        if (!separator && c != ' ' && !inName) {
            ++count;
            inName = true;
        } else if (separator)
            inName = false;
    }
    return count;
}

// The chosen names cut at a comma to fit the selected record's name.
void acceptChoice(const Choice& choice)
{
    std::string names = choice.names;
    if (names.size() > 63) {
        // The search includes position 63, so a comma there leaves exactly 63 bytes and the last
        // name shown is a whole one.
        size_t cut = names.rfind(',', 63);
        // The list shows in a field of 63 bytes: without a comma to stop at, cut at a whole character.
        names = cut == std::string::npos ? tlConv_cutNarrowAt(names, 63) : names.substr(0, cut);
    }
    tlString_copyNA(gSettings.dialog.ftm.selected.cShortNameA, names.c_str(), 63);
    // The total covers all chosen tables, including those whose names were cut off above.
    gSettings.dialog.ftm.selected.iNumFeatures = gSettings.ftmTotalFeatures;
}

// Decides on the automatic choice; true when it stands without the dialog.
bool decide(const Branding& branding, const Choice& choice, const std::string& allowed, int available)
{
    // The tests run from the most specific complaint down, and the first that applies gives the
    // only warning before the dialog is opened. If none applies, the choice stands when a locked
    // or branded table was found, when the only available table was chosen, or when tables are
    // loaded and some were chosen.
    auto w = [](const std::string& text) { return tlConv_fromNarrow(text); };
    if (choice.brandedNotAllowed) {
        errorMsg_logMessageV(
            MSGBOX_WARNING, MSGBOX_ICON_Warning, 1,
            u"WARNING: Some of the branded feature tables are not allowed in the current workspace. To resolve this "
            u"you need to either change to the correct workspace where these tables are allowed; or re-brand with "
            u"feature tables that are allowed in this workspace. Otherwise, you may not be able to certify your "
            u"drawings.\n\nThe branded tables are:\n '%s'\n\nin %s:\n '%s'\n\nThe allowed tables in this workspace "
            u"are:\n '%s'.\n\n",
            w(branding.tables).c_str(), w(branding.sourceLabel).c_str(), w(branding.sourceName).c_str(),
            w(allowed).c_str());
        return false;
    }
    // Disallowed tables were dealt with above, so a difference means that a branded name is not
    // among the available tables: branding "A,B,C" with only A and B available gives 2 against 3.
    if (branding.branded && choice.brandedFound != countNames(branding.tables)) {
        errorMsg_logMessageV(MSGBOX_WARNING, MSGBOX_ICON_Warning, 1,
                             u"WARNING: Could not load all feature tables for this file. If the feature tables have "
                             u"been changed then this file needs to be re-branded. \n\nThe required tables are:\n "
                             u"'%s'\n\nin %s:\n '%s'\n\nSee your Trelvamond Administrator for more information.",
                             w(branding.tables).c_str(), w(branding.sourceLabel).c_str(),
                             w(branding.sourceName).c_str());
        return false;
    }
    // Reached only when the branding raised no complaint. One disallowed locked table is enough to
    // reject the choice, even if other locked tables were found.
    if (choice.lockedNotAllowed) {
        errorMsg_logMessageV(
            MSGBOX_WARNING, MSGBOX_ICON_Warning, 1,
            u"WARNING: Could not load all feature tables. Some of the locked feature tables are not allowed in the "
            u"current workspace. To resolve this you need to change to the correct workspace where these tables are "
            u"allowed. \n\nThe allowed tables in this workspace are:\n '%s'\n\nThe tables you are locked into using "
            u"are:\n '%s'\n\nSee your Trelvamond Administrator for more information.",
            w(allowed).c_str(), w(gSettings.userProfile.lockedFeatureTables).c_str());
        return false;
    }
    // A single table stands on its own only when the workspace allows it.
    return choice.lockedFound || choice.brandedFound || (available == 1 && choice.chosen) ||
           (gSettings.featureTableRoot && choice.chosen);
}

bool autoChoiceApplies(const Branding& branding, bool manageTables, bool allowAutoChoice, int available)
{
    // Managing tables needs the dialog in any case, and a caller can also insist on it.
    if (manageTables || !allowAutoChoice)
        return false;
    // Any one of four grounds will do: a branded model with autoloading not disabled, a single
    // table, a user bound to locked tables with no right to others, or tables already loaded with
    // confirmation turned off.
    return (!configOn(u"_TRELVAMOND_BRANDING_DISABLE_AUTOLOAD") && branding.branded) || available == 1 ||
           (hasPrivilege(USERPRIV_LOCK_FEATURE_TABLES) && !hasPrivilege(USERPRIV_ALLOW_OTHER_TABLES)) ||
           (gSettings.featureTableRoot && !gSettings.confirmFeatureTables);
}

}  // namespace

namespace {

// The manager's Cancel of browsing.
constexpr int ITEM_CANCEL = -4;

// The manager's menus and their items that need the modify right.
constexpr int MENU_TABLES = 30563;
constexpr int MENU_OPTIONS = 30571;
constexpr int MENU_TOOLS = 30572;

bool modifyRight() { return hasPrivilege(USERPRIV_MODIFY_STANDARD); }
bool manageMode() { return gSettings.ftmManageTables != 0; }

// Gives null for a missing dialog or item. The helpers below rely on this and do nothing then, so
// callers need not know which items a dialog has.
RawItemHdr* item(MSDialog* dialog, int type, int id)
{
    DialogItem* found = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    return found ? found->rawItemP : nullptr;
}

void show(MSDialog* dialog, int type, int id, bool visible)
{
    if (RawItemHdr* raw = item(dialog, type, id)) {
        if (visible)
            mdlDialog_itemShow(dialog, raw->itemIndex);
        else
            mdlDialog_itemHide(dialog, raw->itemIndex, false);
    }
}

void enable(MSDialog* dialog, int type, int id, bool enabled)
{
    if (RawItemHdr* raw = item(dialog, type, id))
        mdlDialog_itemSetEnabledState(dialog, raw->itemIndex, enabled, false);
}

// The two states are independent: a hidden button still gets its enabled state, which applies once
// it is shown.
void button(MSDialog* dialog, int id, bool visible, bool enabled)
{
    show(dialog, DITEM_PushButton, id, visible);
    enable(dialog, DITEM_PushButton, id, enabled);
}

FEATURE_TABLE_INFO* memberNamed(const std::u16string& name)
{
    return ftm_findTableByName(gSettings.ftmTableList, name.c_str());
}

// Returns a copy, so the name stays valid after the row's string list is replaced. A missing list,
// a bad row or a null text gives an empty name.
std::u16string rowName(RawItemHdr* list, int row)
{
    const WChar* text = nullptr;
    StringList* strings = list ? mdlDialog_listBoxGetStrListP(list) : nullptr;
    if (!strings || mdlStringList_getMember(&text, nullptr, strings, row) != SUCCESS || !text)
        return {};
    return text;
}

Int64 rowIcon(RawItemHdr* list, int row)
{
    Int64 icon = 0;
    StringList* strings = list ? mdlDialog_listBoxGetStrListP(list) : nullptr;
    // The icon is in field 2, counted from 0, so the list needs at least three fields. Without
    // them the result is 0, which callers take as no icon.
    if (strings && mdlStringList_infoFieldCount(strings) > 2)
        mdlStringList_getInfoFieldInt64(&icon, strings, row, 2);
    return icon;
}

// Selects the cell in column 0 only, which stands for the whole row.
void selectRow(RawItemHdr* list, int row, bool selected)
{
    mdlDialog_listBoxSelectCells(list, row, row, 0, 0, selected, false);
}

// The names of a ","-list, blanks around them removed.
std::vector<std::string> namesOf(const std::string& list)
{
    std::vector<std::string> out;
    size_t start = 0;
    // The equality lets an empty list or a trailing separator pass through once more with an empty
    // piece, which is skipped before the loop ends.
    while (start <= list.size()) {
        size_t end = list.find_first_of(",;", start);
        std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only the outer blanks go: " Roads ;, Water Main" gives "Roads" and "Water Main", and the
        // empty piece between the separators is dropped.
        size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
        if (first != std::string::npos)
            out.push_back(name.substr(first, last - first + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// Selects the rows named in the list (case and blanks ignored); the first
// becomes the top row.
void selectNames(RawItemHdr* list, const std::vector<std::string>& names)
{
    // Rows are added to the selection and none is cleared, so callers clear it first if they want
    // just these names. Names without a row are passed over.
    int top = -1;
    for (int row = 0; row < mdlDialog_listBoxGetNRows(list); ++row)
        for (const std::string& name : names)
            if (tlStringMatch_cmpNoCaseA(tlConv_toNarrow(rowName(list, row).c_str()).c_str(), name.c_str()) == 0) {
                selectRow(list, row, true);
                if (top < 0)
                    top = row;
            }
    // With no match the list keeps its scroll position.
    if (top >= 0)
        mdlDialog_listBoxSetTopRowRedraw(list, top, false);
}

void applyAllowedRows(RawItemHdr* list)
{
    std::string allowed = tlConv_toNarrow(gSettings.config.heap.pAllowedTableNames);
    int rows = mdlDialog_listBoxGetNRows(list);
    // A user who may modify the standard can pick any row, and without a list of allowed tables
    // there is nothing to restrict.
    if (modifyRight() || allowed.empty() || rows == 0)
        return;
    // Everything is disabled first and the allowed rows are then enabled one by one; -1 as the end
    // stands for the last row or column.
    mdlDialog_listBoxEnableCells(list, 0, -1, 0, -1, false, false);
    for (int row = 0; row < rows; ++row)
        if (inList(allowed, tlConv_toNarrow(rowName(list, row).c_str()).c_str()))
            mdlDialog_listBoxEnableCells(list, row, row, 0, -1, true, false);
}

// Fills a new string list from the active store with the row icons.
StringList* storeRows(const char* locked, const char* branded)
{
    // The new list has four information fields per row, of which rowIcon reads the third. It
    // belongs to the caller until replaceRows gives it to the list box.
    StringList* rows = mdlStringList_create(0, 4);
    std::string excluded = tlConv_toNarrow(gSettings.config.heap.pDisallowedTableNames);
    bool byDescription = gSettings.dialog.ftm.orderBy == 1;
    if (gSettings.storageMode == StorageMode_Native)
        featureTable_listNativeTables(rows, locked, branded, excluded.c_str(), byDescription,
                                      gSettings.config.sDisciplinesDir,
                                      tlConv_fromNarrow(gSettings.Discipline).c_str());
    else
        server_copyTablesToSLP(rows, locked, branded, excluded.c_str(), byDescription);
    return rows;
}

void replaceRows(RawItemHdr* list, StringList* rows)
{
    // The old list is fetched before the exchange and destroyed only after it, because the list
    // box points at it until then. Handing in the current list again must not destroy it.
    StringList* old = mdlDialog_listBoxGetStrListP(list);
    mdlDialog_listBoxSetStrListP(list, rows, 1);
    mdlDialog_listBoxNRowsChanged(list);
    if (old && old != rows)
        mdlStringList_destroy(old);
}

// ---- the refresh ----

void brandingLines(const Branding& branding, int kind, const std::string& discipline, const std::string& database)
{
    FTM_DIALOG_SETTINGS& ftm = gSettings.dialog.ftm;
    bool native = gSettings.storageMode == StorageMode_Native;
    std::string activeDiscipline = gSettings.Discipline, activeSource = gSettings.cDatabaseNameA;
    // These are the texts for a model without branding; the second line then stays empty.
    std::string first =
        native ? "Active discipline: '" + activeDiscipline + "'" : "Active Database '" + activeSource + "'";
    std::string second;
    if (branding.branded && kind == 1) {
        // Kind 1 is a branding by discipline, and every other kind is compared with the active
        // database below. The other of the two names is accepted as well, provided they differ.
        // With "Civil" both branded and active, the lines are "Branded with discipline: 'Civil'"
        // and the tables.
        if (discipline == activeDiscipline || (database != discipline && database == activeDiscipline)) {
            first = "Branded with discipline: '" + activeDiscipline + "'";
            second = branding.tables;
        } else {
            // The branding belongs elsewhere, so the active discipline stays on the first line and
            // the second names the branding's own source before its tables.
            first = "Active discipline: '" + activeDiscipline + "'";
            second = "Branded with " + (discipline.empty() ? database : discipline) + ": " + branding.tables;
        }
    } else if (branding.branded) {
        if (database == activeSource || (discipline != database && discipline == activeSource)) {
            first = "Branded with Database '" + activeSource + "'";
            second = branding.tables;
        } else
            second = "Branded with " + database + ": " + branding.tables;
    }
    if (second.size() > 200) {
        size_t cut = second.rfind(',', 200);
        // A 200-byte field: without a comma to stop at, cut at a whole character.
        second = cut == std::string::npos ? tlConv_cutNarrowAt(second, 200) : second.substr(0, cut);
    }
    tlString_copyNA(ftm.cDatabaseStringA, first.c_str(), 255);
    tlString_copyNA(ftm.cBrandedTablesStringA, second.c_str(), 255);
}

void brandingButtons(MSDialog* dialog, bool branded, RawItemHdr* list)
{
    bool brand = hasPrivilege(USERPRIV_BRAND), modify = hasPrivilege(USERPRIV_MODIFY_BRANDING);
    // Branding is offered only while the model is unbranded, so an existing branding has to be
    // removed first.
    button(dialog, FTMITEM_BRAND, brand, !branded);
    bool autoShown = brand && configOn(u"_TRELVAMOND_BRANDING_AUTO") && !manageMode();
    show(dialog, DITEM_ToggleButton, FTMITEM_AUTO_BRAND, autoShown);
    // Automatic branding would replace an existing branding, which needs the right to modify it.
    enable(dialog, DITEM_ToggleButton, FTMITEM_AUTO_BRAND, !branded || modify);
    // Visible to holders of either right, but usable only with the right to modify and something
    // to remove.
    button(dialog, FTMITEM_UNBRAND, brand || modify, modify && branded);
    // The list is 15 rows high when no branding controls are shown, 13 with the two buttons, and
    // 12 when the toggle needs space as well.
    int rows = !(brand || modify) ? 15 : autoShown ? 12 : 13;
    if (list)
        mdlDialog_listBoxSetInfo(list, LISTATTR_EXTENDEDSELECT, rows, false);
}

void menus(bool browsing)
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(FTMDIALOG_ID);
    DialogMenu* tables = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, MENU_TABLES);
    DialogMenu* options = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, MENU_OPTIONS);
    DialogMenu* tools = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, MENU_TOOLS);
    bool modify = modifyRight();
    if (tables) {
        // The menu as a whole follows the mode, while the items that change tables also need the
        // modify right.
        tables->enabled = browsing;
        for (int id : {FTMITEM_MENU_CREATE, FTMITEM_MENU_DELETE, FTMITEM_MENU_RENAME})
            mdlDialog_menuItemSetEnabled(mdlDialog_menuFindItem(tables, id), modify);
    }
    if (options) {
        options->enabled = browsing;
        mdlDialog_menuItemSetEnabled(mdlDialog_menuFindItem(options, FTMITEM_MENU_NO_REVIEW_SUGGESTIONS), modify);
        // Pairs each item with the setting it shows; any value other than zero gives a check mark.
        const struct
        {
            int id;
            int value;
        } marks[] = {{FTMITEM_MENU_CONFIRM_TABLES, gSettings.confirmFeatureTables},
                     {FTMITEM_MENU_NO_REVIEW_SUGGESTIONS, gSettings.reviewSuggestionsNotAgain},
                     {FTMITEM_MENU_NO_MERGE_CSS, gSettings.HTMLMergeCSS},
                     {FTMITEM_MENU_NO_CONFIRM_MULTIPLE_DELETES, gSettings.MultiTableDelete}};
        for (const auto& mark : marks)
            mdlDialog_menuItemSetMark(mdlDialog_menuFindItem(options, mark.id),
                                      mark.value ? MENUMARK_Checked : MENUMARK_Off);
    }
    // Unlike the other two menus, this one is disabled as a whole without the modify right.
    if (tools)
        tools->enabled = browsing && modify;
}

// Undoes what editingItems sets, so that leaving the edit mode restores the labels, the default
// button and the hidden items.
void browsingItems(MSDialog* dialog, RawItemHdr* list)
{
    // Cleared before selectionItems runs, which leaves it alone when no row is selected; otherwise
    // the last table's details would stay on display.
    std::memset(&gSettings.dialog.ftm.selected, 0, sizeof gSettings.dialog.ftm.selected);
    menus(true);
    // The same button confirms an edit as "~OK", so its label has to be put back here.
    if (RawItemHdr* create = item(dialog, DITEM_PushButton, FTMITEM_CREATE))
        mdlDialog_itemSetLabel(dialog, create->itemIndex, u"~Create");
    button(dialog, FTMITEM_CREATE, modifyRight() && manageMode(), true);
    if (list)
        mdlDialog_itemSetEnabledState(dialog, list->itemIndex, true, false);
    show(dialog, DITEM_PushButton, FTMITEM_CANCEL_EDIT, false);
    show(dialog, DITEM_PushButton, FTMITEM_OK, true);
    if (RawItemHdr* ok = item(dialog, DITEM_PushButton, FTMITEM_OK))
        mdlDialog_pushButtonSetDefault(ok, true);
    show(dialog, DITEM_PushButton, ITEM_CANCEL, true);
}

// A row forced to stay selected for a user without the modify right.
bool forcedRow(const FEATURE_TABLE_INFO* info, const Branding& branding)
{
    // Two separate grounds, each with its own setting: the table is locked and the user is subject
    // to locks, or the model is branded and the branding names the table.
    return (gSettings.ftmForceLockedTables && info->biLocked && hasPrivilege(USERPRIV_LOCK_FEATURE_TABLES)) ||
           (gSettings.ftmForceBrandedTables && branding.branded && inList(branding.tables, info->cShortNameA));
}

void selectionPass(RawItemHdr* list, const Branding& branding)
{
    // Selecting rows below changes the list box; the flag lets handlers see that these changes are
    // the program's own.
    ftmDialog_blockUpdate(true);
    gSettings.dialog.ftm.iNumSelected = 0;
    // Taken once before the loop, because the loop itself alters the selection.
    std::vector<int> selected = ftmDialog_selectedRows(list);
    // Managing tables lifts the restrictions, as does the modify right.
    bool restricted = !modifyRight() && !manageMode();
    for (int row = 0; row < mdlDialog_listBoxGetNRows(list); ++row) {
        FEATURE_TABLE_INFO* info = memberNamed(rowName(list, row));
        bool isSelected = std::find(selected.begin(), selected.end(), row) != selected.end();
        if (info && restricted) {
            // Forced rows come back even if the user has deselected them. Any other row survives
            // only for a user who may choose other tables.
            if (forcedRow(info, branding))
                isSelected = true;
            else if (!hasPrivilege(USERPRIV_ALLOW_OTHER_TABLES))
                isSelected = false;
            selectRow(list, row, isSelected);
        }
        // The record now agrees with the row, and later steps such as branding read the record,
        // not the list box.
        if (info)
            info->biSelected = isSelected ? 1 : 0;
        gSettings.dialog.ftm.iNumSelected += isSelected ? 1 : 0;
    }
    ftmDialog_blockUpdate(false);
}

void selectionItems(MSDialog* dialog, RawItemHdr* list)
{
    FEATURE_TABLE_INFO& selected = gSettings.dialog.ftm.selected;
    std::vector<int> rows = ftmDialog_selectedRows(list);
    bool editable = modifyRight() && manageMode();
    // Several rows are shown as one made-up record with joined names and a summed feature count.
    // Renaming makes sense for one table only, so its button is hidden.
    if (rows.size() > 1) {
        button(dialog, FTMITEM_DELETE, editable, true);
        show(dialog, DITEM_PushButton, FTMITEM_RENAME, false);
        show(dialog, DITEM_PushButton, FTMITEM_EDIT, true);
        show(dialog, DITEM_Text, FTMITEM_VORNEX, false);
        std::string names;
        int features = 0;
        for (int row : rows) {
            FEATURE_TABLE_INFO* info = memberNamed(rowName(list, row));
            if (!info)
                continue;
            std::string next = names.empty() ? info->cShortNameA : names + ", " + info->cShortNameA;
            // The limit affects the displayed names only; the features of a table left out here
            // are still added.
            if (next.size() < 512)
                names = next;
            features += info->iNumFeatures;
        }
        if (names.size() > 64) {
            size_t cut = names.rfind(',', 64);
            // A 64-byte field: without a comma to stop at, cut at a whole character.
            names = cut == std::string::npos ? tlConv_cutNarrowAt(names, 64) : names.substr(0, cut);
        }
        // Clears the fields that have no meaning for several tables before the names and the total
        // go in.
        std::memset(&selected, 0, sizeof selected);
        tlString_copyNA(selected.cShortNameA, names.c_str(), 63);
        selected.iNumFeatures = features;
        gSettings.ftmTotalFeatures = features;
    } else {
        show(dialog, DITEM_PushButton, FTMITEM_DELETE, editable);
        show(dialog, DITEM_PushButton, FTMITEM_RENAME, editable);
        show(dialog, DITEM_PushButton, FTMITEM_EDIT, true);
        if (!rows.empty())
            if (FEATURE_TABLE_INFO* info = memberNamed(rowName(list, rows.front()))) {
                // The whole record is copied, so edits in the dialog's fields do not reach the
                // table's record directly.
                selected = *info;
                gSettings.ftmTotalFeatures = info->iNumFeatures;
            }
        show(dialog, DITEM_Text, FTMITEM_VORNEX, configOn(u"_TRELVAMOND_SUPPORT_VORNEX"));
    }
    // With no row selected these actions have nothing to work on, so all four are disabled,
    // whether visible or not.
    for (int id : {FTMITEM_OK, FTMITEM_DELETE, FTMITEM_RENAME, FTMITEM_EDIT})
        enable(dialog, DITEM_PushButton, id, !rows.empty());
}

void editingItems(MSDialog* dialog, RawItemHdr* list)
{
    // In the edit mode the create button becomes the confirming one and takes over as default from
    // the hidden OK button.
    if (RawItemHdr* create = item(dialog, DITEM_PushButton, FTMITEM_CREATE)) {
        mdlDialog_itemSetLabel(dialog, create->itemIndex, u"~OK");
        mdlDialog_pushButtonSetDefault(create, true);
    }
    // Disabled so that the selection cannot change while a table's name or description is being
    // edited.
    if (list)
        mdlDialog_itemSetEnabledState(dialog, list->itemIndex, false, false);
    for (int id : {ITEM_CANCEL, FTMITEM_OK, FTMITEM_DELETE, FTMITEM_RENAME, FTMITEM_EDIT, FTMITEM_BRAND,
                   FTMITEM_UNBRAND, FTMITEM_CACHE})
        show(dialog, DITEM_PushButton, id, false);
    show(dialog, DITEM_ToggleButton, FTMITEM_AUTO_BRAND, false);
    show(dialog, DITEM_PushButton, FTMITEM_CANCEL_EDIT, true);
    // The menus are disabled whole, whatever the user's rights; menus(true) enables them again on
    // return to browsing.
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(FTMDIALOG_ID);
    for (int id : {MENU_TABLES, MENU_OPTIONS, MENU_TOOLS})
        if (DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, id))
            menu->enabled = false;
}

// The branding record's kind and names for the refresh.
struct BrandingNames
{
    // Stays -1 when the record cannot be read.
    int kind = -1;
    std::string discipline, database;
};

// Reads the kind and both names separately, because readBranding merges the names into a single
// source and does not pass the kind on.
BrandingNames brandingNames()
{
    BrandingNames out;
    TChar *discipline = nullptr, *database = nullptr;
    if (dgnData_readDisciplineFromDGN(nullptr, nullptr, &discipline, &database, nullptr, nullptr, nullptr, nullptr,
                                      &out.kind) == TLLIB_SUCCESS) {
        out.discipline = tlConv_toNarrow(discipline);
        out.database = tlConv_toNarrow(database);
    }
    tlStringDynamic_free(&discipline);
    tlStringDynamic_free(&database);
    return out;
}

}  // namespace

// FTMDIALOG_CHOSEN comes back for an automatic choice, with shown 0, or after OK, with shown 1.
// FTMDIALOG_NOT_CHOSEN comes back when the dialog could not be opened, with shown 0, or was left
// in another way, with shown 1. A caller that does not need the distinction may pass null for
// shown.
int ftmDialog_open(const TChar* title, bool manageTables, bool allowAutoChoice, bool skipAutoBrand, uint8_t* shown)
{
    // Set before anything else because the refresh and the button rules read the mode from here.
    gSettings.ftmManageTables = manageTables ? 1 : 0;
    if (shown)
        *shown = 0;
    Branding branding = readBranding();
    int available = tlList_getSize(gSettings.ftmTableList);
    std::string allowed = tlConv_toNarrow(gSettings.config.heap.pAllowedTableNames);
    if (autoChoiceApplies(branding, manageTables, allowAutoChoice, available)) {
        Choice choice = chooseAutomatically(branding, allowed, available);
        if (decide(branding, choice, allowed, available)) {
            acceptChoice(choice);
            return FTMDIALOG_CHOSEN;
        }
    }
    tlString_copyNA(gSettings.ftmDialogTitle, tlConv_toNarrow(title).c_str(), 63);
    int action = 0;
    // The call returns only once the dialog is closed, and action then holds the button that
    // closed it.
    if (mdlDialog_openModal(&action, nullptr, FTMDIALOG_ID) != SUCCESS)
        return FTMDIALOG_NOT_CHOSEN;
    if (shown)
        *shown = 1;
    if (action != ACTIONBUTTON_OK)
        return FTMDIALOG_NOT_CHOSEN;
    // Branding follows an OK only if the workspace, the user's right, the toggle and the caller
    // all agree.
    if (configOn(u"_TRELVAMOND_BRANDING_AUTO") && hasPrivilege(USERPRIV_BRAND) && gSettings.dialog.ftm.biAutoBrand &&
        !skipAutoBrand)
        ftmDialog_brandAutomatically(branding.branded);
    return FTMDIALOG_CHOSEN;
}

// Gives the selected tables that the workspace does not allow, one per line. The result is empty
// when there is no list of allowed tables or nothing breaks it, so callers can use emptiness as
// the test.
std::string ftmDialog_disallowedSelection(TLLIB_LINKEDLISTNODE* list)
{
    std::string allowed = tlConv_toNarrow(gSettings.config.heap.pAllowedTableNames);
    std::string out;
    if (allowed.empty())
        return out;
    for (int i = 1; i <= (list ? tlList_getSize(list) : 0); ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, i));
        if (info && info->biSelected && !inList(allowed, info->cShortNameA))
            out += std::string(out.empty() ? "" : "\n") + info->cShortNameA;
    }
    return out;
}

void ftmDialog_brandAutomatically(bool branded)
{
    std::string disallowed = ftmDialog_disallowedSelection(gSettings.ftmTableList);
    // A single disallowed table stops the whole branding, not just its own entry.
    if (!disallowed.empty()) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Automatic branding has been skipped due to the selection of disallowed "
                             u"tables for this workspace. Disallowed tables include:\n\n%s",
                             tlConv_fromNarrow(disallowed).c_str());
        return;
    }
    // These checks come before the deletion, so a refused run leaves the existing branding as it
    // was.
    if (branded && !hasPrivilege(USERPRIV_MODIFY_BRANDING))
        return;
    // The old data goes first, so that the new branding does not stand beside it.
    if (branded)
        dgnData_deleteAllDisciplineDataInDGN();
    ftm_brandSelected(gSettings.ftmTableList, tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                      tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(),
                      tlConv_fromNarrow(gSettings.Discipline).c_str(), true);
}

MSDialog* ftmDialog_find() { return mdlDialog_find(FTMDIALOG_ID, nullptr); }

// Null when the dialog is not open, since item accepts a missing dialog.
RawItemHdr* ftmDialog_getListBox() { return item(ftmDialog_find(), DITEM_ListBox, FTMDIALOG_LISTBOX); }

// A plain flag and not a counter: after nested blocks, the first call with false lifts them all.
void ftmDialog_blockUpdate(bool blocked) { gSettings.ftmUpdateBlocked = blocked ? 1 : 0; }

bool ftmDialog_isUpdateBlocked() { return gSettings.ftmUpdateBlocked != 0; }

int ftmDialog_getSelectionsString(TChar** out, int* count, TLLIB_LINKEDLISTNODE* list)
{
    // Zeroed before the checks, so the caller gets a defined count on failure too.
    if (count)
        *count = 0;
    if (!out || !ftmDialog_find())
        return TLLIB_ERROR;
    int selected = 0;
    for (int i = 1; i <= (list ? tlList_getSize(list) : 0); ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, i));
        if (info && info->biSelected) {
            tlStringDynamic_listAppendExt(out, u",", nullptr, false, tlConv_fromNarrow(info->cShortNameA).c_str());
            ++selected;
        }
    }
    if (count)
        *count = selected;
    // Having nothing selected is reported as an error, with the count at 0.
    return selected ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int ftmDialog_recreateListBox(RawItemHdr* list, const char* locked, const char* branded)
{
    if (!list)
        return TLLIB_ERROR;
    // Selected rows are remembered by name, because the new list may order or number them
    // differently.
    std::vector<std::string> names;
    for (int row : ftmDialog_selectedRows(list))
        names.push_back(tlConv_toNarrow(rowName(list, row).c_str()));
    replaceRows(list, storeRows(locked, branded));
    // Clears whatever selection the exchange left; the allowed rows are then set, and the
    // remembered names are selected last.
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    applyAllowedRows(list);
    selectNames(list, names);
    return TLLIB_SUCCESS;
}

int ftmDialog_fillListBox(RawItemHdr* list)
{
    if (!list)
        return TLLIB_ERROR;
    bool lockedRight = hasPrivilege(USERPRIV_LOCK_FEATURE_TABLES);
    Branding branding = readBranding();
    // Without the right concerning locks, no locked names are passed on, so the store marks none
    // for this user.
    replaceRows(list, storeRows(lockedRight ? gSettings.userProfile.lockedFeatureTables : nullptr,
                                branding.branded ? branding.tables.c_str() : nullptr));
    mdlDialog_listBoxSetInfo(list, LISTATTR_EXTENDEDSELECT, 0, false);
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    applyAllowedRows(list);
    // A first fill has no earlier selection to keep, so it starts from the names last used.
    selectNames(list, namesOf(gSettings.dialog.feature.cLastShortNameListA));
    // Rows with an icon are selected on top of the last used names for users subject to locks.
    if (lockedRight)
        for (int row = 0; row < mdlDialog_listBoxGetNRows(list); ++row)
            if (rowIcon(list, row))
                selectRow(list, row, true);
    return TLLIB_SUCCESS;
}

void ftmDialog_rebuildList()
{
    // Branding and locks are read afresh on each rebuild, so a change made while the dialog is
    // open shows in the new rows.
    Branding branding = readBranding();
    ftmDialog_recreateListBox(ftmDialog_getListBox(),
                              hasPrivilege(USERPRIV_LOCK_FEATURE_TABLES) ? gSettings.userProfile.lockedFeatureTables
                                                                         : nullptr,
                              branding.branded ? branding.tables.c_str() : nullptr);
}

int ftmDialog_updateDialog(MSDialog* dialog, bool rebuildList)
{
    if (!dialog)
        return TLLIB_SUCCESS;
    bool versioning = configOn(u"_TRELVAMOND_USEDICTVERSIONING");
    fteDialog_setOpenedReadOnly(gSettings.ftmOpenReadOnly != 0);
    // selectionItems sets this only when a row is selected, so it must not keep the previous
    // total.
    gSettings.ftmTotalFeatures = 0;
    Branding branding = readBranding();
    BrandingNames names = brandingNames();
    brandingLines(branding, names.kind, names.discipline, names.database);
    RawItemHdr* list = item(dialog, DITEM_ListBox, FTMDIALOG_LISTBOX);
    brandingButtons(dialog, branding.branded, list);
    // Below 1 the manager is browsing; from 1 on, a table is being edited and the list is left
    // untouched.
    if (gSettings.ftmEditMode < 1) {
        browsingItems(dialog, list);
        if (list) {
            // Must come before a rebuild, so that forced rows are already selected when the
            // rebuild saves the selection by name.
            selectionPass(list, branding);
            if (rebuildList) {
                ftmDialog_rebuildList();
                // The rows are new and a table may have disappeared from them, so records and
                // count are matched to the list again before the buttons are set.
                selectionPass(list, branding);
            }
            selectionItems(dialog, list);
        }
    } else
        editingItems(dialog, list);
    show(dialog, DITEM_ToggleButton, FTMITEM_READ_ONLY, manageMode() && gSettings.ftmEditMode < 1);
    show(dialog, DITEM_Text, FTMITEM_VERSION, versioning);
    // Placed after the selection passes because it works from the table records that they have
    // just marked.
    ftm_buildSelectedDictVersString(gSettings.ftmTableList, gSettings.dialog.ftm.cSelectedDictsA,
                                    sizeof gSettings.dialog.ftm.cSelectedDictsA);
    for (int id : {FTMITEM_NAME, FTMITEM_DESCRIPTION})
        if (RawItemHdr* text = item(dialog, DITEM_Text, id))
            mdlDialog_itemSynch(dialog, text->itemIndex);
    mdlDialog_itemsSynch(dialog);
    return TLLIB_SUCCESS;
}

void ftmDialog_refresh(bool rebuildList) { ftmDialog_updateDialog(ftmDialog_find(), rebuildList); }

// Gives the selected row numbers, counted from 0, or nothing for a null list. Both selectionPass
// and the name saving depend on getting a copy that later selection changes do not affect.
std::vector<int> ftmDialog_selectedRows(RawItemHdr* list)
{
    std::vector<int> rows;
    bool found = true;
    // Starting at -1 begins the search before the first cell; each call then continues from the
    // row and column found last, so neither may be reset inside the loop.
    int row = -1, column = -1;
    while (list && mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
        rows.push_back(row);
    return rows;
}
