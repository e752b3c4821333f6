// fteDialog: the feature table editor's dialog.
#include "fteDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "comSymb.h"
#include "conform.h"
#include "dialog.h"
#include "disciplineFile.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDim.h"
#include "fteEDF.h"
#include "fteHooks.h"
#include "fteItemIds.h"
#include "fteUserData.h"
#include "ftm.h"
#include "ftmClose.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialogItem.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlList.h"
#include "tlSystem.h"
#include "tlTChar.h"
#include "tools.h"

namespace {
// Interest bits the editor adds on create: resize, window moving, focus and
// the pre-button message.
constexpr UInt32 EDITOR_INTERESTS = DIALOG_INTEREST_FOCUS | DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_ITEMFOCUS |
                                    DIALOG_INTEREST_PREBUTTON | DIALOG_INTEREST_WINDOWMOVING;
// Pins the combined value, so that a changed interest constant stops the build instead of silently
// altering which messages the editor asks for.
static_assert(EDITOR_INTERESTS == 0x18248, "the editor's interest bits");
// The side of a square tool icon. fteDialog_resize converts it to dialog coordinates and uses it
// both as the column width of the tool row and as a height in the vertical layout.
constexpr int COMMON_ICON_PIXELS = 23;
// Limits, in dialog coordinates, on the width left for the filter area: below 18 nothing is shown,
// from 18 to 71 the text without its combo and clear icon, from 72 to 89 the text and the clear
// icon, from 90 the combo as well. layFilterArea tests them in rising order.
constexpr int FREE_FILTER_TEXT_ONLY = 18;
constexpr int FREE_FILTER_CLEAR_ICON = 72;
constexpr int FREE_FILTER_COMBO = 90;

// The insert tool, which the editor of the resources does not hold.
constexpr int ITEM_INSERT = 38810;

constexpr int MENU_TABLE = 30520;
constexpr int MENU_EDIT = 30511;
// The right-click counterpart of MENU_EDIT. sharedRows builds the same rules for both and takes
// the menu's number as its argument.
constexpr int MENU_POPUP_EDIT = 30533;
constexpr int MENU_MOVE = 30532;
constexpr int MENU_IMPORT = 30541;
constexpr int MENU_PREVIOUS = 30547;
constexpr int MENU_EXPORT = 30554;
constexpr int MENU_OPTIONS = 30570;
// Not part of the loaded menu: addVornexItem inserts it at run time, and vornexItem uses this id
// to tell whether it is there.
constexpr int MENU_VORNEX_ITEM = 32717;

// One lock this editor holds: the table, its dictionary and the open lock file.
struct HeldLock
{
    // A copy of the short name, so that releaseLocks can name the table in its message without
    // going back to the table list.
    std::string table;
    // The path the lock file was created for; the same path has to be handed over when it is
    // deleted.
    std::u16string dictionary;
    // Held open from lockLoadedTables until releaseLocks passes its address to
    // tlFile_deleteLockFile.
    FILE* stream;
};

// State that outlives the dialog, since it is kept in a function's static: a value set during one
// opening is still there at the next unless something resets it. onInitialise resets abandoning;
// readOnly stays until a flag is given to fteDialog_openedReadOnly.
struct EditorState
{
    // Holds for the whole editor, not for one table: a single table whose lock could not be had
    // sets it for all that are loaded.
    bool readOnly = false;
    std::vector<HeldLock> locks;
    bool abandoning = false;  // a lock prompt was cancelled: close without the close question
    // Counts entries into fteDialog_showOptions, including those that open no dialog.
    int showOptionsCalls = 0;
};

// Built on first use, so it is ready even for a registered function that is called while the
// program's statics are still being set up.
EditorState& state()
{
    static EditorState s;
    return s;
}

// Searches by id alone, whatever the item's type, and takes the first match. Null for a null
// dialog or an id the dialog does not hold; the helpers below rely on that to pass over items a
// dialog resource lacks.
RawItemHdr* itemById(MSDialog* dialog, int id)
{
    if (!dialog)
        return nullptr;
    for (DialogItem* item : dialog->items)
        if (item->rawItemP && item->rawItemP->id == id)
            return item->rawItemP;
    return nullptr;
}

// Does nothing for an item the dialog lacks, so callers may run through a fixed list of ids
// without testing each one.
void showItem(MSDialog* dialog, int id, bool shown)
{
    RawItemHdr* item = itemById(dialog, id);
    if (item && shown)
        mdlDialog_itemShow(dialog, item->itemIndex);
    else if (item)
        mdlDialog_itemHide(dialog, item->itemIndex, true);
}

void enableItem(MSDialog* dialog, int id, bool enabled)
{
    if (RawItemHdr* item = itemById(dialog, id))
        mdlDialog_rItemEnabledStateSet(item, enabled, false);
}

// Moves the item's origin to (x, y), keeping its size; a width >= 0 replaces it.
void placeItem(MSDialog* dialog, int id, int x, int y, int width = -1)
{
    RawItemHdr* item = itemById(dialog, id);
    if (!item)
        return;
    BSIRect extent = item->extent;
    // The size comes from the old extent, so it must be worked out before the new one is set. An
    // item from x 10 to 50 placed at 80 ends at 120; with a width of 15 it ends at 95.
    int w = width >= 0 ? width : extent.corner.x - extent.origin.x;
    int h = extent.corner.y - extent.origin.y;
    BSIRect moved{{x, y}, {x + w, y + h}};
    mdlDialog_rItemExtentSet(item, &moved);
}

// 0 for a missing item, so that laySettingsArea moves on by its gap alone.
int itemWidth(MSDialog* dialog, int id)
{
    RawItemHdr* item = itemById(dialog, id);
    return item ? item->extent.corner.x - item->extent.origin.x : 0;
}

// ---- lock files -----------------------------------------------------------------------
bool nativeStorage() { return gSettings.storageMode == StorageMode_Native; }

// The name that ties a lock to a table: it is built from the table's short name and serves for
// creating the lock file and, through HeldLock, for deleting it.
std::u16string dictionaryPath(const FEATURE_TABLE_INFO& info)
{
    TChar path[512] = {};
    disciplineFile_buildFileName(path, tlConv_fromNarrow(info.cShortNameA).c_str(), u"dict");
    return path;
}

// Shows the "Feature Table Locked" prompt unless it is switched off; false
// when the user cancels.
bool acceptReadOnly(const FEATURE_TABLE_INFO& info)
{
    // The stored "do not show" choice. Once set, a table that cannot be locked is accepted as
    // read-only without a question.
    if (gSettings.LockedTables)
        return true;
    TChar message[1024];
    tlTChar_snprintf(message, 1024,
                     u"WARNING: Could not get an exclusive lock for table '%s'.\n\nThis probably means another user "
                     u"is currently editing the table. The Feature Table Editor will now open in read-only mode.",
                     tlConv_fromNarrow(info.cShortNameA).c_str());
    // Starts unticked, which matches the setting: this point is reached while LockedTables is 0.
    int toggle = 0;
    int answer = tlDialogMsgBox_promptOKCancel(&toggle, u"Feature Table Locked", message,
                                               u"Do not show this message in the future.", nullptr, nullptr,
                                               TLDIALOG_MSGBOX_ICON_WARNING);
    // Stored before the answer is looked at, so whatever the prompt left in the toggle counts
    // after Cancel as well as after OK.
    gSettings.LockedTables = toggle;
    return answer == ACTIONBUTTON_OK;
}

// Locks every loaded table in list order. False when the user cancelled at
// a prompt (the locks taken stay held for the caller to release).
bool lockLoadedTables()
{
    char computer[256] = {};
    tlSystem_getComputerName(computer);
    std::u16string user = tlConv_fromNarrow(gSettings.userProfile.fullName);
    std::u16string host = tlConv_fromNarrow(computer);
    // No list counts as an empty one: nothing is locked and the function returns true.
    int size = gSettings.featureTableInfoList ? tlList_getSize(gSettings.featureTableInfoList) : 0;
    // The list's members are numbered from 1, so the last index is the size itself.
    for (int i = 1; i <= size; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, i));
        if (!info)
            continue;
        std::u16string path = dictionaryPath(*info);
        FILE* stream = tlFile_createLockFile(path.c_str(), user.c_str(), host.c_str(), true);
        if (stream) {
            // Recorded at once, so that a cancel at a later table still leaves this lock where
            // releaseLocks finds it.
            state().locks.push_back(HeldLock{info->cShortNameA, path, stream});
            continue;
        }
        // With three tables and the second one locked elsewhere, OK leaves locks on the first and
        // third and makes the editor read-only. Cancel leaves the first lock held and the third
        // table untried; onInitialise then closes the dialog, and onBeforeDestroy releases that
        // lock.
        if (!acceptReadOnly(*info))
            return false;
        state().readOnly = true;
    }
    return true;
}

// Tries every held lock: a failure shows a message and the loop goes on. The list is emptied in
// either case, so a lock file that could not be deleted is not tried again at the next close.
void releaseLocks()
{
    // By reference, because the delete call receives the address of the entry's own stream.
    for (HeldLock& lock : state().locks) {
        if (tlFile_deleteLockFile(&lock.stream, lock.dictionary.c_str()) == TLLIB_SUCCESS)
            continue;
        TChar message[1024];
        tlTChar_snprintf(message, 1024,
                         u"WARNING: Could not remove the exclusive lock on table '%s'.\n\nThis probably means "
                         u"another user is currently editing the table.",
                         tlConv_fromNarrow(lock.table.c_str()).c_str());
        mdlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Critical);
    }
    state().locks.clear();
}

// ---- messages -------------------------------------------------------------------------
DialogMenuItem* vornexItem()
{
    // Null while the table menu is not loaded as well as when the item was not inserted, so one
    // test covers both for the callers.
    DialogMenu* menu = mdlDialog_menuBarFindAnyMenu(mdlDialog_menuBarGetDialogP(FTEDIALOG_ID), MENU_TABLE);
    return menu ? mdlDialog_menuFindItem(menu, MENU_VORNEX_ITEM) : nullptr;
}

void addVornexItem()
{
    DialogMenu* menu = mdlDialog_menuBarFindAnyMenu(mdlDialog_menuBarGetDialogP(FTEDIALOG_ID), MENU_TABLE);
    // The last test keeps a repeated call from inserting the separator and the item twice. The
    // login and the right to edit are asked for again when the entry is chosen
    // (fteHooks_processVORNEXMenu).
    if (!menu || !loginDialog_loggedIn() || !tools_allowFeatureEdit() || vornexItem())
        return;
    DialogMenuItem separator{};
    separator.separator = true;
    separator.label = u"-";
    separator.enabled = true;
    // Both insertions use position 0, so the later one ends up on top: the status item first, then
    // this separator, then the entries that were loaded.
    mdlDialog_menuInsertItemBefore(menu, 0, separator);
    DialogMenuItem item{};
    item.id = MENU_VORNEX_ITEM;
    item.label = u"~VORNEX Status";
    item.enabled = true;
    item.commandNumber = CMD_VORNEX;
    // The mark is taken from the selected table at the moment of insertion;
    // fteHooks_processVORNEXMenu changes it together with the value after that.
    item.mark = gSettings.dialog.ftm.selected.iIsVORNEX ? MENUMARK_Checked : MENUMARK_Off;
    mdlDialog_menuInsertItemBefore(menu, 0, item);
}

void loadMenus()
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(FTEDIALOG_ID);
    // Cleared before loading, so that creating the dialog again does not double the menus. This
    // also drops an inserted status item, which is why onInitialise adds it after the menus are
    // loaded.
    mdlDialog_menuBarClear(bar);
    mdlDialog_menuBarLoadMenu(bar, nullptr, MENU_TABLE);
    mdlDialog_menuBarLoadMenu(bar, nullptr, MENU_EDIT);
    mdlDialog_menuBarLoadMenu(bar, nullptr, MENU_MOVE);
    mdlDialog_menuBarLoadMenu(bar, nullptr, MENU_IMPORT);
    mdlDialog_menuBarLoadMenu(bar, nullptr, MENU_PREVIOUS);
    mdlDialog_menuBarLoadMenu(bar, nullptr, MENU_EXPORT);
    mdlDialog_menuBarLoadMenu(bar, nullptr, MENU_OPTIONS);
    DialogMenuBar* popup = mdlDialog_menuBarGetDialogP(FTEDIALOG_POPUP);
    mdlDialog_menuBarClear(popup);
    mdlDialog_menuBarLoadMenu(popup, nullptr, MENU_POPUP_EDIT);
}

// Fills the items from the selection, restores the size, lays the dialog out and takes the locks
// last, since a cancelled lock prompt closes the dialog again.
void onInitialise(MSDialog* dialog)
{
    // A flag left from an earlier opening would make onBeforeDestroy skip the question about
    // closing.
    state().abandoning = false;
    bool supportVornex = false;
    // An undefined or unreadable switch counts as off, whatever the call left in the variable.
    if (tlConfig_getBoolean(u"_TRELVAMOND_SUPPORT_VORNEX", &supportVornex) != TLLIB_SUCCESS)
        supportVornex = false;
    RawItemHdr* list = fteDialog_getListBoxP();
    // The row is a cursor: -1 starts before the first row, and the call moves it to the selected
    // row it found.
    int row = -1;
    if (list && featureListBox_getNextSelectedId(list, nullptr, nullptr, &row) >= 0) {
        if (featureListBox_getFeatureByRow(list, row))
            fteDialog_updateItems(dialog, true);
    }
    // Sizes of 0 mean that none has been remembered yet; the dialog then keeps the size it was
    // created with.
    if (gSettings.dialog.fte.iLastWinWidth > 0 && gSettings.dialog.fte.iLastWinHeight > 0) {
        BSIRect extent = dialog->extent;
        extent.corner = {extent.origin.x + gSettings.dialog.fte.iLastWinWidth,
                         extent.origin.y + gSettings.dialog.fte.iLastWinHeight};
        mdlWindow_extentSet(dialog, &extent);
    }
    // Runs whether or not a size was restored, and reads the extent from the dialog again so that
    // a restored size is the one laid out.
    fteDialog_resize(dialog, dialog->extent.corner.x - dialog->extent.origin.x,
                     dialog->extent.corner.y - dialog->extent.origin.y);
    mdlDialog_itemsSynch(dialog);
    if (supportVornex)
        addVornexItem();
    // A session without the right to edit takes no locks, and neither does a storage mode other
    // than the native one.
    if (nativeStorage() && tools_allowFeatureEdit() && !lockLoadedTables()) {
        // The locks of this attempt must not outlive it.
        state().abandoning = true;
        // Closing leads to onBeforeDestroy, which sees the abandoning flag, passes over the
        // question and releases the locks taken so far. The flag therefore has to be set before
        // this call.
        mdlDialog_close(dialog);
    }
}

void onWindowMoving(DialogMessage* message)
{
    auto& moving = message->u.windowMoving;
    // All corners moving together is a plain move: the size stays the same, so there is nothing to
    // clamp, lay out or remember.
    if (moving.whichCorners == WINDOW_CORNER_All)
        return;
    MSDialog* dialog = message->db;
    // The minimum sizes are kept in dialog coordinates, while the message carries pixels, so they
    // are converted before the comparison.
    int minWidth = mdlDialog_toPixels(dialog, FTEDIALOG_MIN_WIDTH);
    int minHeight = mdlDialog_toPixels(dialog, FTEDIALOG_MIN_HEIGHT);
    if (moving.newWidth < minWidth)
        moving.newWidth = minWidth;
    if (moving.newHeight < minHeight)
        moving.newHeight = minHeight;
    // Uses the clamped size, so the items follow the frame while it is being dragged and are not
    // laid out below the minimum.
    fteDialog_resize(dialog, moving.newWidth, moving.newHeight);
    // Remembered at each sizing step; onInitialise opens the next editor at this size.
    gSettings.dialog.fte.iLastWinWidth = moving.newWidth;
    gSettings.dialog.fte.iLastWinHeight = moving.newHeight;
    moving.handled = true;
}

// False when the user keeps the editor open.
bool onBeforeDestroy(MSDialog* dialog)
{
    // The question comes before any clean-up, so a refusal leaves the locks, the option windows
    // and the running tool as they were. After a cancelled lock prompt it is not asked.
    if (!state().abandoning && !file_fileClose(0))
        return false;
    state().abandoning = false;
    if (nativeStorage())
        releaseLocks();
    dialog_closeAllWindows(false, false);
    // The settings must not keep a pointer to a dialog that is about to go. The check that worked
    // for this dialog is stopped along with it.
    if (gSettings.toolTargetDialog == dialog) {
        gSettings.toolTargetDialog = nullptr;
        conform_stop(false);
    }
    if (gSettings.lastFocusedDialog == dialog)
        gSettings.lastFocusedDialog = nullptr;
    // Unless the user wants the last string back, it is emptied here; a string that stays is used
    // by refreshEditorList when the editor is next filled.
    if (!gSettings.dialog.fte.stringFilter.iRestoreLastString)
        gSettings.dialog.fte.stringFilter.cStringFilterA[0] = 0;
    mdlDialog_itemsSynch(dialog);
    return true;
}

void onPreButton(DialogMessage* message)
{
    auto& button = message->u.preButton;
    // The reset button's press: button 2 with code 515, which the host's
    // right click over a list reports the other way round.
    const bool reset = (button.buttonNumber == 2 && button.buttonTrans == BUTTON_RESET) ||
                       (button.buttonNumber == BUTTON_RESET && button.buttonTrans == BUTTONTRANS_DOWN);
    // Without the right to edit the message's popup number is left untouched, as it is for other
    // buttons.
    if (!tools_allowFeatureEdit() || !reset)
        return;
    // Over the list: the item under the pointer, else the focused item.
    RawItemHdr* list = fteDialog_getListBoxP();
    const bool overList =
        button.itemId ? button.itemId == FTEDIALOG_LISTBOX : list && message->db->focusItemIndex == list->itemIndex;
    if (list && overList)
        button.popupMenuId = FTEDIALOG_POPUP;
}
}  // namespace

// ---- finding the editor ---------------------------------------------------------------
MSDialog* fteDialog_getDBP() { return mdlDialog_find(FTEDIALOG_ID, nullptr); }

// Null while the editor is closed, which many callers use as their test for an open editor. The
// item is looked up at each call rather than kept, so no pointer outlives the dialog.
RawItemHdr* fteDialog_getListBoxP()
{
    MSDialog* editor = fteDialog_getDBP();
    if (!editor)
        return nullptr;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(editor, DITEM_ListBox, FTEDIALOG_LISTBOX, 0);
    return item ? item->rawItemP : nullptr;
}

// A tree in the dialog takes precedence; a dialog without one gives its list box.
RawItemHdr* fteDialog_getFeatureItemP()
{
    MSDialog* editor = fteDialog_getDBP();
    if (!editor)
        return nullptr;
    if (DialogItem* tree = mdlDialog_itemGetByTypeAndId(editor, DITEM_Tree, FTEDIALOG_TREE, 0))
        return tree->rawItemP;
    return fteDialog_getListBoxP();
}

// The first test matters when the editor is closed: fteDialog_getDBP is null then, and a null
// dialog would otherwise count as the editor.
bool fteDialog_isFTEDBP(MSDialog* dialog) { return dialog && dialog == fteDialog_getDBP(); }

// Reads and writes the state: a null flag leaves it alone, any other sets it first, and the value
// returned is the one in force afterwards.
bool fteDialog_openedReadOnly(const char* flag)
{
    if (flag)
        state().readOnly = *flag != 0;
    return state().readOnly;
}

void fteDialog_setOpenedReadOnly(bool readOnly)
{
    char flag = readOnly ? 1 : 0;
    fteDialog_openedReadOnly(&flag);
}

// ---- items ------------------------------------------------------------------------------
namespace {
// A snapshot of the selected rows. Its pointer is borrowed from the feature tree, so it must not
// be kept past a change of the tree or the list; each update reads a new one.
struct Selection
{
    // The lowest selected row that has a feature; with a count of 1 it is the selected feature.
    TLLIB_SYMBOLOGYFEATURE* last = nullptr;
    // Rows for which no feature is found are left out, so this may be lower than the number of
    // highlighted rows.
    int count = 0;
    // A feature without a parent is a table root.
    bool anyRoot = false;
    bool anyGroup = false;
    // False for an empty selection, so that "all groups" implies that there is at least one.
    bool allGroups = false;
};

Selection readSelection(RawItemHdr* list)
{
    Selection s;
    if (!list)
        return s;
    // Starts true because the loop narrows it with "and"; the empty case is put right after the
    // loop. Two groups and one feature give a count of 3, anyGroup true and allGroups false.
    s.allGroups = true;
    int row = -1;
    // The row carries the position from one call to the next, so it must not be changed inside the
    // loop.
    while (featureListBox_getNextSelectedId(list, nullptr, nullptr, &row) >= 0) {
        TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, row);
        if (!feature)
            continue;
        ++s.count;
        s.last = feature;
        s.anyRoot = s.anyRoot || !feature->parent;
        bool group = (feature->flags & FEATURE_FLAG_GROUP) != 0;
        s.anyGroup = s.anyGroup || group;
        s.allGroups = s.allGroups && group;
    }
    if (!s.count)
        s.allGroups = false;
    return s;
}

// Walks the siblings in the loop and goes down into the children by recursion, stopping at the
// first flagged feature. An empty tree gives false. The result tells the tools and menus whether
// there is anything to paste.
bool anyFlagged(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    for (; feature; feature = feature->next)
        if ((feature->flags & FEATURE_FLAG_FLAGGED) || anyFlagged(feature->firstChild))
            return true;
    return false;
}

// The tool row: enabled when its rule holds; the reasons set in order, so
// the last one that applies is the text shown.
struct ToolRule
{
    int item;
    // Exactly one row must be selected, as the action needs a single place to work on.
    bool needOne;
    // Refused as soon as one table root is among the selected rows, even when the others would
    // qualify.
    bool noRoot;
    // Needs a flagged feature anywhere in the tree, not in the selection (anyFlagged).
    bool needCut;
    // Read when needOne is set, so the rows without that rule leave it null.
    const TChar* oneText;
};

const ToolRule kToolRow[] = {
    {ITEM_INSERT, true, false, false, u"Select only one row to insert into"},
    {FTEITEM_ADD, true, false, false, u"Select only one row to insert into"},
    {FTEITEM_DELETE, false, true, false, nullptr},
    {FTEITEM_CUT, false, true, false, nullptr},
    {FTEITEM_COPY, false, false, false, nullptr},
    {FTEITEM_PASTE, true, false, true, u"Select only one row to paste into"},
};

void updateToolRow(MSDialog* dialog, const Selection& s)
{
    bool edit = tools_allowFeatureEdit();
    // Worked out once before the loop, since it may walk the whole feature tree.
    bool cut = anyFlagged(gSettings.featureTableRoot);
    for (const ToolRule& rule : kToolRow) {
        // Tools the dialog lacks are passed over, so no balloon text is set for an item that is
        // not there.
        if (!itemById(dialog, rule.item))
            continue;
        // With two rows selected, one of them a root, Copy stays on, Delete and Cut are off
        // because of the root, and Add and Paste are off because of the count.
        bool enabled = edit && s.count > 0 && (!rule.needOne || s.count == 1) && (!rule.noRoot || !s.anyRoot) &&
                       (!rule.needCut || cut);
        enableItem(dialog, rule.item, enabled);
        if (!edit)
            tlDialogItem_setDisabledBalloonText(dialog, DITEM_PushButtonEx, rule.item,
                                                u"The Feature Table Editor is currently set to Read-Only");
        else if (s.count == 0)
            tlDialogItem_setDisabledBalloonText(dialog, DITEM_PushButtonEx, rule.item, u"Nothing is selected");
        // These tests are independent and a later text replaces an earlier one: Paste with two
        // rows selected and nothing cut says that nothing has been cut or copied, not that one row
        // is needed.
        if (edit && s.count > 0) {
            if (rule.needOne && s.count != 1)
                tlDialogItem_setDisabledBalloonText(dialog, DITEM_PushButtonEx, rule.item, rule.oneText);
            if (rule.noRoot && s.anyRoot)
                tlDialogItem_setDisabledBalloonText(dialog, DITEM_PushButtonEx, rule.item,
                                                    u"Operation not allowed on root feature table");
            if (rule.needCut && !cut)
                tlDialogItem_setDisabledBalloonText(dialog, DITEM_PushButtonEx, rule.item,
                                                    u"Nothing has been cut or copied");
        }
    }
    // Follows the strictest rule short of a single row: editing allowed, something selected and no
    // root among it.
    enableItem(dialog, FTEITEM_BUTTON_GROUP, edit && s.count > 0 && !s.anyRoot);
}
}  // namespace

namespace {
// The settings area shows what applies to the single selected row: a
// feature its type, options button, symbology and names; a group (not a
// table root) its names; a separator only its type; a table root nothing.
void updateSettingsArea(MSDialog* editor, const Selection& s)
{
    bool one = s.count == 1 && s.last;
    bool group = one && (s.last->flags & FEATURE_FLAG_GROUP);
    // A root may carry the group flag too, so group alone does not rule it out; the lines for the
    // names test both.
    bool root = one && !s.last->parent;
    // The separator test reads the feature's stored type, while the graphic cell test below reads
    // the dialog's copy, which may hold edits that are not yet stored.
    bool separator = one && !group && !root && s.last->settings.featureType == FEATURE_TYPE_SEPARATOR;
    bool feature = one && !group && !root && !separator;
    // A graphic cell keeps the colours, weights and styles of its components.
    bool graphicCell = feature && symbologyDialog.featureType == FEATURE_TYPE_CELL && symbologyDialog.cellTypeToggle &&
                       symbologyDialog.symbology.isGraphicCell == 1;
    // Clears the checks in the dialog's copy before the value items below are shown by them.
    // fteDialog_updateItems later carries the cleared checks into the feature through
    // keepSwitchesInFeature.
    if (graphicCell)
        symbologyDialog.colourToggle = symbologyDialog.weightToggle = symbologyDialog.lineStyleToggle = 0;
    for (int id : {FTEITEM_OPTIONS_BUTTON, FTEITEM_LEVEL_TOGGLE, FTEITEM_COLOUR_TOGGLE, FTEITEM_STYLE_TOGGLE,
                   FTEITEM_WEIGHT_TOGGLE})
        showItem(editor, id, feature);
    // The level check is not in this list: a graphic cell can still be given a level.
    for (int id : {FTEITEM_COLOUR_TOGGLE, FTEITEM_WEIGHT_TOGGLE, FTEITEM_STYLE_TOGGLE})
        enableItem(editor, id, !graphicCell);
    // A separator keeps its type box: it is how it becomes a feature again.
    showItem(editor, FTEITEM_TYPE, feature || separator);
    // A value box appears when its own check is on, so a feature with the colour check off shows
    // the check without the colour box.
    showItem(editor, FTEITEM_LEVEL, feature && symbologyDialog.levelToggle);
    showItem(editor, FTEITEM_COLOUR, feature && symbologyDialog.colourToggle);
    showItem(editor, FTEITEM_STYLE, feature && symbologyDialog.lineStyleToggle);
    showItem(editor, FTEITEM_WEIGHT, feature && symbologyDialog.weightToggle);
    showItem(editor, FTEITEM_NAME, feature || (group && !root));
    showItem(editor, FTEITEM_DESCRIPTION, feature || (group && !root));
    // These depend on there being one selected row, whatever its kind, so they also show for a
    // group, a separator or a root.
    for (int id : {FTEITEM_HIDE, FTEITEM_HIDDEN_MODE, FTEITEM_SEPARATE_MENU, FTEITEM_DROPDOWN})
        showItem(editor, id, one);
    enableItem(editor, FTEITEM_SEPARATE_MENU, group);
    enableItem(editor, FTEITEM_DROPDOWN, !separator);
    // The choice of mode has a meaning once hiding is on. The value is derived from the flags by
    // deriveDraftValues, which fteDialog_updateItems runs before this on a reload.
    enableItem(editor, FTEITEM_HIDDEN_MODE, gSettings.dialog.fte.draft.iHide != 0);
}

// The drafting values that the editor's toggles bind to, from the flags.
void deriveDraftValues(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    auto& draft = gSettings.dialog.fte.draft;
    uint32_t flags = feature->flags;
    // Any of the three hiding flags switches the check on; which one it was goes into the mode on
    // the next line.
    draft.iHide = (flags & (FEATURE_FLAG_HIDDEN | FEATURE_FLAG_HIDDEN_ALT | FEATURE_FLAG_HIDDEN_BY_USER)) ? 1 : 0;
    // FEATURE_FLAG_HIDDEN wins when several are set and gives 0, the alternative flag gives 1, and
    // hidden by the user alone gives 2. A feature that is not hidden also gives 0, so the mode has
    // to be read together with iHide.
    draft.iHiddenMode = (flags & FEATURE_FLAG_HIDDEN) ? 0 : (flags & FEATURE_FLAG_HIDDEN_ALT) ? 1 : draft.iHide ? 2 : 0;
    draft.iSeparateMenu = (flags & FEATURE_FLAG_EXPANDED) ? 1 : 0;
}

// The text sizes as the items show them: in units of resolution.
void deriveSizesInUors()
{
    DgnModelRef* model = mdlModelRef_getActive();
    double u = model ? mdlModelRef_getUorPerMaster(model) : 0.0;
    // Without an active model or a usable resolution the sizes pass through unscaled.
    if (u <= 0)
        u = 1.0;
    const ELEMENT_SYMBOLOGY& y = symbologyDialog.symbology;
    // With 1000 units per master unit, a text width of 2.5 is shown as 2500. Types without text
    // sizes leave the shown values as they were.
    switch (symbologyDialog.featureType) {
    case FEATURE_TYPE_TEXT:
    case FEATURE_TYPE_NOTE:
        gSettings.dialog.fte.text.dWidthUORs = u * y.textWidth;
        gSettings.dialog.fte.text.dHeightUORs = u * y.textHeight;
        break;
    case FEATURE_TYPE_DIMENSION:
        gSettings.dialog.fte.dim.text.dWidthUORs = u * y.dimTextWidth;
        gSettings.dialog.fte.dim.text.dHeightUORs = u * y.dimTextHeight;
        break;
    default: break;
    }
}

// The checks and range switches the items cleared go back into the
// feature, so that the feature and the dialog agree.
void keepSwitchesInFeature(TLLIB_SYMBOLOGYFEATURE* feature)
{
    // A read-only session must not change the feature, and a separator's record is left alone.
    if (!feature || feature->settings.featureType == FEATURE_TYPE_SEPARATOR || !tools_allowFeatureEdit())
        return;
    // Copies one block of bytes at the same offset in both records, which holds as long as the
    // feature's settings and symbologyDialog share their layout. Other edits in the dialog stay
    // out of the feature until fteDialog_saveChanges stores the whole record.
    std::memcpy(reinterpret_cast<char*>(&feature->settings) + FEATURE_TOGGLE_BLOCK_OFFSET,
                reinterpret_cast<const char*>(&symbologyDialog) + FEATURE_TOGGLE_BLOCK_OFFSET,
                FEATURE_TOGGLE_BLOCK_SIZE);
}

// Counts the semicolons, not the pieces between them: "a;b;c" gives 2. The text must not be null.
int keyinCount(const char* keyins)
{
    int count = 0;
    for (const char* p = keyins; *p; ++p)
        count += *p == ';';
    return count;
}

// The user data as the items show it: its type from its signature and,
// when it is checked, its views (text, hexadecimal, the row of words).
void deriveUserData(MSDialog* options)
{
    // The type is derived even when the user data check is off; the views are filled for a checked
    // one.
    symbologyDialog.userDataType = comSymb_getUserDataTypeFromSig(symbologyDialog.symbology.userDataSignature);
    if (symbologyDialog.userDataToggle)
        fteUserData_show(options);
}

// The open option dialog shows the feature: its title, key-in text, key-in
// placement, tag summary and user data.
void updateOptionDialog(MSDialog* options, const TLLIB_SYMBOLOGYFEATURE* feature)
{
    std::u16string name = tlConv_fromNarrow(feature->settings.name);
    TChar title[300] = {};
    tlTChar_snprintf(title, 300, u"Options for: '%s'", name.c_str());
    mdlWindow_titleSet(options, title);
    feature_setMLText(options, tlConv_fromNarrow(symbologyDialog.keyin).c_str());

    auto& keyin = gSettings.dialog.feature.keyin;
    int limit = 0;
    // Writes the placement and the limit at each call but touches the line number for the "at
    // line" placement alone, so an earlier line number stays in the settings otherwise.
    fteDialog_keyinPlacement(symbologyDialog.keyinOrder, keyinCount(symbologyDialog.keyin), &keyin.iPlacement,
                             &keyin.dAtLine, &limit);
    // Option dialogs without this spin box skip the step. The limit depends on the number of
    // key-ins, so it is set again for every feature shown.
    if (RawItemHdr* spin = fteHooks_findItem(options, DITEM_SpinBox, FTEITEM_KEYIN_AT_LINE)) {
        TChar maximum[16] = {};
        tlTChar_snprintf(maximum, 15, u"%d", limit);
        mdlDialog_textSetInfo(spin, nullptr, maximum, nullptr, nullptr, -1, false);
    }
    fteDialog_tagValueSummary(gSettings.dialog.fte.tags.cMatchValueSummaryA, symbologyDialog.symbology.tagValues);
    deriveUserData(options);
    // The extra parts are chosen by the feature's stored type, not by the type in the dialog's
    // copy.
    if (feature->settings.featureType == FEATURE_TYPE_DIMENSION || feature->settings.featureType == FEATURE_TYPE_NOTE)
        fteDim_updateDialog(options);
    if (feature->settings.featureType == FEATURE_TYPE_CELL)
        fteEDF_updateLabel();
    mdlDialog_itemsSynch(options);
}
}  // namespace

// With reload the stored settings replace the dialog's copy, and edits that were not saved are
// lost; without it the copy stays and the items are brought into line with it. The order matters:
// load the record, derive values, show or hide items, write cleared checks back, then synchronise.
void fteDialog_updateItems(MSDialog* dialog, bool reload)
{
    if (!dialog)
        return;
    // The dialog passed in need not be the editor, so the editor is looked up and may be null
    // here.
    MSDialog* editor = fteDialog_getDBP();
    Selection s = readSelection(fteDialog_getListBoxP());
    // With several rows selected the last one's settings are loaded. A plain byte copy, which
    // relies on both records having the same layout.
    if (reload && s.last)
        std::memcpy(&symbologyDialog, &s.last->settings, sizeof(symbologyDialog));
    if (reload)
        deriveSizesInUors();
    // The colour pickers and the drafting values describe one feature, so they keep their old
    // contents when none or several are selected.
    if (s.count == 1 && reload) {
        fteHooks_loadColourPickers(editor, fteDialog_getFeatureOptions(nullptr), mdlModelRef_getActive());
        deriveDraftValues(s.last);
    }
    // An option dialog shows a single feature; with no row or several rows selected it would show
    // one that no longer matches the selection.
    if (editor && s.count != 1)
        dialog_closeOptionWindows(false);
    if (editor) {
        updateSettingsArea(editor, s);
        updateToolRow(editor, s);
    }
    // Looked up again rather than remembered from above, as the option windows may just have been
    // closed.
    if (MSDialog* options = s.count == 1 ? fteDialog_getFeatureOptions(nullptr) : nullptr) {
        updateOptionDialog(options, s.last);
        fteDialog_updateOptionItems(options);
    }
    // Has to follow updateSettingsArea, which may have cleared the checks of a graphic cell;
    // copying earlier would keep the old ones in the feature.
    if (editor && s.count == 1)
        keepSwitchesInFeature(s.last);
    mdlDialog_itemsSynch(dialog);
    if (editor)
        fteDialog_updateMenuBar(editor);
}

// Stores the dialog's record in the first selected feature. With no editor, no selection or no
// feature behind the row there is nothing to store, and that counts as success.
int fteDialog_saveChanges()
{
    RawItemHdr* list = fteDialog_getListBoxP();
    int row = -1;
    if (!list || featureListBox_getNextSelectedId(list, nullptr, nullptr, &row) < 0)
        return TLLIB_SUCCESS;
    TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, row);
    if (!feature)
        return TLLIB_SUCCESS;
    // Without the right to edit nothing is stored, but the reload below still runs and puts the
    // stored values back over whatever was changed in the dialog.
    if (tools_allowFeatureEdit()) {
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature, true);
        std::memcpy(&feature->settings, &symbologyDialog, sizeof(feature->settings));
    }
    // The lists are refreshed before the reload, because fteDialog_updateItems reads the selection
    // back from the editor's list box.
    dialog_refreshAllFeatureListBoxes();
    fteDialog_updateItems(fteDialog_getDBP(), true);
    return TLLIB_SUCCESS;
}

int fteDialog_saveChangesKeyin(const TChar*) { return fteDialog_saveChanges(); }

// ---- layout -------------------------------------------------------------------------------
namespace {
// Fits the filter items into the width left of the tool row's end, hiding them one after another
// as it shrinks. Both x0 and free are in dialog coordinates.
void layFilterArea(MSDialog* dialog, int x0, int free)
{
    const int filterItems[] = {FTEITEM_FILTER_GROUP, FTEITEM_FILTER_POPUP, FTEITEM_FILTER_TEXT, FTEITEM_FILTER,
                               FTEITEM_FILTER_CLEAR};
    // Also covers a negative width, which results when the tool row reaches past the window's
    // edge.
    if (free < FREE_FILTER_TEXT_ONLY) {
        for (int id : filterItems)
            showItem(dialog, id, false);
        return;
    }
    // The first 24 units inside the group are kept for what stands before the text.
    int textX = x0 + 24;
    placeItem(dialog, FTEITEM_FILTER_GROUP, x0,
              itemById(dialog, FTEITEM_FILTER_GROUP) ? itemById(dialog, FTEITEM_FILTER_GROUP)->extent.origin.y : 0,
              free);
    showItem(dialog, FTEITEM_FILTER_GROUP, true);
    showItem(dialog, FTEITEM_FILTER_POPUP, true);
    showItem(dialog, FTEITEM_FILTER_TEXT, true);
    RawItemHdr* text = itemById(dialog, FTEITEM_FILTER_TEXT);
    int y = text ? text->extent.origin.y : 0;
    if (free < FREE_FILTER_CLEAR_ICON) {
        showItem(dialog, FTEITEM_FILTER_CLEAR, false);
        showItem(dialog, FTEITEM_FILTER, false);
        placeItem(dialog, FTEITEM_FILTER_TEXT, textX, y, free - 60);
        return;
    }
    // A free width of 80 gives a text 38 wide, with the clear icon 3 units after its end, at textX
    // + 41.
    if (free < FREE_FILTER_COMBO) {
        showItem(dialog, FTEITEM_FILTER, false);
        placeItem(dialog, FTEITEM_FILTER_TEXT, textX, y, free - 42);
        placeItem(dialog, FTEITEM_FILTER_CLEAR, textX + free - 42 + 3, y);
        showItem(dialog, FTEITEM_FILTER_CLEAR, true);
        return;
    }
    // The three items stand without gaps. A free width of 100 gives a text 22 wide, the combo from
    // textX + 22 with its width of 15, and the clear icon at textX + 37.
    placeItem(dialog, FTEITEM_FILTER_TEXT, textX, y, free - 78);
    placeItem(dialog, FTEITEM_FILTER, textX + free - 78, y, 15);
    placeItem(dialog, FTEITEM_FILTER_CLEAR, textX + free - 78 + 15, y);
    showItem(dialog, FTEITEM_FILTER, true);
    showItem(dialog, FTEITEM_FILTER_CLEAR, true);
}

void laySettingsArea(MSDialog* dialog, int W, int H, int ih)
{
    // Measured from the bottom edge, so the area keeps its height and the list box above takes up
    // the change in window height. With a height of 400 and an icon height of 12 it starts at 148.
    int y = H - (2 * ih + 228);
    placeItem(dialog, FTEITEM_SETTINGS_GROUP, 6, y, W - 12);
    y += 12;
    placeItem(dialog, FTEITEM_NAME, 12, y, W - 108);
    y += 18;
    placeItem(dialog, FTEITEM_DESCRIPTION, 12, y, W - 108);
    y += 17;
    placeItem(dialog, FTEITEM_OPTIONS_BUTTON, 12, y);
    // The type box sits a third of an icon lower than the options button beside it; the next step
    // adds the other two thirds and 9 more. With an icon height of 12 that is 4 and then 17, or 21
    // below the button's top.
    y += ih / 3;
    placeItem(dialog, FTEITEM_TYPE, 40, y);
    y += 2 * ih / 3 + 9;
    const int pairs[][2] = {{FTEITEM_LEVEL_TOGGLE, FTEITEM_LEVEL},
                            {FTEITEM_COLOUR_TOGGLE, FTEITEM_COLOUR},
                            {FTEITEM_STYLE_TOGGLE, FTEITEM_STYLE},
                            {FTEITEM_WEIGHT_TOGGLE, FTEITEM_WEIGHT}};
    for (size_t i = 0; i < 4; ++i) {
        // The step is taken before a row instead of after it, so y ends on the fourth row, 54
        // below the first, and the next distance counts from there.
        if (i)
            y += 18;
        placeItem(dialog, pairs[i][0], 12, y);
        placeItem(dialog, pairs[i][1], 80, y);
    }
    y += 36;
    placeItem(dialog, FTEITEM_DRAFTING_GROUP, 6, y);
    y += 12;
    int x = 12;
    for (int id : {FTEITEM_SEPARATE_MENU, FTEITEM_HIDE, FTEITEM_DROPDOWN, FTEITEM_HIDDEN_MODE}) {
        placeItem(dialog, id, x, y);
        // Each item starts 4 units after the previous one's current width, so the row closes up
        // when labels differ in width.
        x += itemWidth(dialog, id) + 4;
    }
    y += 39;
    placeItem(dialog, FTEOPTSHOOK_HELP_ITEM, 6, y, W - 24);
}
}  // namespace

// Takes the size in pixels and lays out in dialog coordinates. Returns 0 without touching anything
// when the dialog is null or does not hold the editor's list box, and 1 once the layout is done.
int fteDialog_resize(MSDialog* dialog, int width, int height)
{
    RawItemHdr* list = dialog ? itemById(dialog, FTEDIALOG_LISTBOX) : nullptr;
    if (!dialog || !list)
        return 0;
    int iw = mdlDialog_toDCoord(dialog, COMMON_ICON_PIXELS);
    int ih = iw;
    int W = mdlDialog_toDCoord(dialog, width);
    int H = mdlDialog_toDCoord(dialog, height);

    // Tool row, left to right; each step is the gap before the next icon.
    struct Step
    {
        int item;
        int gap;
    };
    // A gap of 0 after the first entry means the same place as the icon before it: the alternative
    // move-down tool lies exactly over the move-down tool.
    const Step row[] = {{FTEITEM_ADD, 0},       {FTEITEM_DELETE, 6},        {FTEITEM_CUT, 12},
                        {FTEITEM_COPY, 6},      {FTEITEM_PASTE, 6},         {FTEITEM_MOVE_UP, 12},
                        {FTEITEM_MOVE_DOWN, 6}, {FTEITEM_MOVE_DOWN_ALT, 0}, {FTEITEM_OPTIONS_TOOL, 6}};
    int x = iw + 12;
    for (size_t i = 0; i < sizeof(row) / sizeof(row[0]); ++i) {
        // With an icon width of 12, Add stands at 24, Delete at 42 (12 + 6 further) and Cut at 66
        // (12 + 12 further).
        if (i && row[i].gap)
            x += iw + row[i].gap;
        RawItemHdr* icon = itemById(dialog, row[i].item);
        placeItem(dialog, row[i].item, x, icon ? icon->extent.origin.y : 16);
    }
    // The filter area begins one icon and 12 units after the start of the last tool, so the tool
    // row has to be laid first.
    int x0 = x + iw + 12;

    placeItem(dialog, FTEDIALOG_LISTBOX, list->extent.origin.x, ih + 36);
    // The list box takes its size in pixels, so the lengths worked out in dialog coordinates are
    // converted back.
    dialog_resizeListBox(dialog, list, mdlDialog_toPixels(dialog, W - 24),
                         mdlDialog_toPixels(dialog, H - (2 * ih + 300)));
    placeItem(dialog, FTEITEM_BUTTON_GROUP, W - 24, ih + 36);
    // What is left of the width after the tool row, less a margin of 6 at the right edge.
    layFilterArea(dialog, x0, W - (x0 + 6));
    laySettingsArea(dialog, W, H, ih);
    return 1;
}

// ---- menus ------------------------------------------------------------------------------------
namespace {
// The facts the menu rules are built from, read once by readMenuInputs: E editing allowed, S
// something selected, R a root and G a group among the selection, A nothing but groups, N the
// number of rows. The neighbours hasPrev and hasNext belong to the last selected feature.
struct MenuInputs
{
    bool E, S, R, G, A, one, flagged, modified, hasPrev, hasNext;
    int N;
};

// A menu or an item that the bar does not hold is passed over, so one table of rows can be applied
// to bars with different contents.
void setEnabled(DialogMenuBar* bar, int menuId, int itemId, bool enabled)
{
    DialogMenu* menu = mdlDialog_menuBarFindAnyMenu(bar, menuId);
    if (DialogMenuItem* item = menu ? mdlDialog_menuFindItem(menu, itemId) : nullptr)
        mdlDialog_menuItemSetEnabled(item, enabled);
}

void setMark(DialogMenuBar* bar, int menuId, int itemId, bool on)
{
    DialogMenu* menu = mdlDialog_menuBarFindAnyMenu(bar, menuId);
    if (DialogMenuItem* item = menu ? mdlDialog_menuFindItem(menu, itemId) : nullptr)
        mdlDialog_menuItemSetMark(item, on ? MENUMARK_Checked : MENUMARK_Off);
}

// One rule's outcome. For the rows of markRows the enabled field carries the mark instead.
struct MenuRow
{
    int menu;
    int item;
    bool enabled;
};

// The rows of the enabling table that both menus share; menu is 30511 on
// the bar and 30533 on the popup.
std::vector<MenuRow> sharedRows(int menu, const MenuInputs& in)
{
    // A single row needs a previous sibling to move up; with several rows the neighbour is not
    // looked at. One feature at the start of its group can therefore move down but not up.
    const bool upAllowed = in.E && !in.R && !(in.one && !in.hasPrev);
    const bool downAllowed = in.E && !in.R && !(in.one && !in.hasNext);
    // Sorting takes several rows or a selection made of groups, so a single group is enough.
    // Setting the symbology is the one rule here that does not ask for the right to edit. The move
    // and export rows name their own menus, whichever menu was passed in.
    return {
        {menu, FTEITEM_MENU_DELETE, in.E && in.S && !in.R},
        {menu, FTEITEM_MENU_COPY, in.E && in.S},
        {menu, FTEITEM_MENU_PASTE, in.E && in.S && in.flagged},
        {menu, FTEITEM_MENU_MERGE, in.E && in.N > 1 && !in.G},
        {menu, FTEITEM_MENU_SET_SYMBOLOGY, in.N > 1 && !in.G},
        {menu, FTEITEM_MENU_SORT, in.E && (in.N > 1 || in.A)},
        {menu, FTEITEM_MENU_APPLY_TEMPLATE, in.E && in.S},
        {menu, FTEITEM_MENU_UNDO_ALL, in.E && in.modified},
        {menu, FTEITEM_MENU_CUT, in.E && in.S && !in.R},
        {MENU_MOVE, FTEITEM_MENU_MOVE_UP, upAllowed},
        {MENU_MOVE, FTEITEM_MENU_MOVE_TOP, upAllowed},
        {MENU_MOVE, FTEITEM_MENU_MOVE_DOWN, downAllowed},
        {MENU_MOVE, FTEITEM_MENU_MOVE_BOTTOM, downAllowed},
        {menu, FTEITEM_MENU_ADD_FEATURE, in.E},
        {MENU_EXPORT, FTEITEM_MENU_EXPORT_SELECTION, in.E && in.S && !in.R},
    };
}

// The marks of the options menu: the two prompt switches while editing is
// allowed.
std::vector<MenuRow> markRows(const MenuInputs& in)
{
    // Without the right to edit both marks are off, even when the settings are on.
    return {
        {MENU_OPTIONS, FTEITEM_MENU_SKIP_CELL_LEVELS, in.E && gSettings.dialog.prompts.disabled.iCheckCellLevels},
        {MENU_OPTIONS, FTEITEM_MENU_MERGE_EXPORTED, in.E && gSettings.dialog.prompts.disabled.iExportMergeDictionaries},
    };
}

void applySharedRows(DialogMenuBar* bar, int menu, const MenuInputs& in)
{
    for (const MenuRow& row : sharedRows(menu, in))
        setEnabled(bar, row.menu, row.item, row.enabled);
    for (const MenuRow& row : markRows(in))
        setMark(bar, row.menu, row.item, row.enabled);
}

MenuInputs readMenuInputs()
{
    RawItemHdr* list = fteDialog_getListBoxP();
    Selection s = readSelection(list);
    MenuInputs in{};
    in.E = tools_allowFeatureEdit();
    in.S = s.count > 0;
    in.N = s.count;
    in.R = s.anyRoot;
    in.G = s.anyGroup;
    in.A = s.allGroups;
    // Without a list this counts as a single row that has no neighbours, which switches the move
    // entries off.
    in.one = s.count == 1 || !list;
    in.flagged = anyFlagged(gSettings.featureTableRoot);
    in.modified = featureTable_areAnyModified(gSettings.featureTableInfoList);
    in.hasPrev = s.last && s.last->prev;
    in.hasNext = s.last && s.last->next;
    return in;
}
}  // namespace

void fteDialog_updateMenuBar(MSDialog* dialog)
{
    // The dialog is tested and otherwise not used: both menu bars are found by their numbers.
    if (!dialog)
        return;
    // Read once for both bars, as it goes through the selection and may walk the whole feature
    // tree.
    const MenuInputs in = readMenuInputs();
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(FTEDIALOG_ID);
    setEnabled(bar, MENU_TABLE, FTEITEM_MENU_OPEN_READ_ONLY, !in.E);
    setEnabled(bar, MENU_IMPORT, FTEITEM_MENU_IMPORT_XML, in.E);
    // These two go by the last selected row's previous sibling, however many rows are selected.
    setEnabled(bar, MENU_PREVIOUS, FTEITEM_MENU_BEFORE_PREVIOUS, in.E && in.hasPrev);
    setEnabled(bar, MENU_PREVIOUS, FTEITEM_MENU_FIRST_IN_GROUP, in.E && in.hasPrev);
    applySharedRows(bar, MENU_EDIT, in);
    applySharedRows(mdlDialog_menuBarGetDialogP(FTEDIALOG_POPUP), MENU_POPUP_EDIT, in);
}

void fteDialog_popupEntryHook(DialogItemMessage* message)
{
    RawItemHdr* entry = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    // Other messages, and a synchronise without an item, are reported as not understood.
    message->msgUnderstood = message->messageType == DITEM_MESSAGE_SYNCHRONIZE && entry;
    if (!message->msgUnderstood)
        return;
    // Read afresh at each synchronise, so an entry reflects the selection at that moment.
    const MenuInputs in = readMenuInputs();
    // Entries are matched by item number alone; the row's menu plays no part here, so the move and
    // export rows apply too.
    for (const MenuRow& row : sharedRows(MENU_POPUP_EDIT, in))
        if (row.item == entry->id)
            mdlDialog_rItemEnabledStateSet(entry, row.enabled, false);
    // The options' marks: the entry's own value holds its mark.
    for (const MenuRow& row : markRows(in))
        if (row.item == entry->id)
            entry->value.SetInt64(row.enabled ? MENUMARK_Checked : MENUMARK_Off);
}

// ---- hook ---------------------------------------------------------------------------------------
void fteHooks_dialog(DialogMessage* message)
{
    // Assumed first and taken back in the default case, so a new case needs no line of its own for
    // it.
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE:
        // Added to the bits already there, so interests set before this message are kept.
        message->u.create.interests |= EDITOR_INTERESTS;
        loadMenus();
        break;
    case DIALOG_MESSAGE_INIT: onInitialise(message->db); break;
    case DIALOG_MESSAGE_RESIZE:
        // A move without a change of size needs no complete redraw.
        if (message->u.resize.corners != WINDOW_CORNER_All)
            message->u.resize.forceCompleteRedraw = true;
        break;
    // onBeforeDestroy clears this pointer again when the dialog goes.
    case DIALOG_MESSAGE_FOCUSIN: gSettings.lastFocusedDialog = message->db; break;
    case DIALOG_MESSAGE_WINDOWMOVING: onWindowMoving(message); break;
    case DIALOG_MESSAGE_BEFOREDESTROY:
        // onBeforeDestroy has cleaned up nothing when it returns false, so the dialog can carry on
        // as before.
        if (!onBeforeDestroy(message->db))
            message->u.beforeDestroy.refuse = true;
        break;
    case DIALOG_MESSAGE_PREBUTTON: onPreButton(message); break;
    default: message->msgUnderstood = false; break;
    }
}

int fteHooks_processVORNEXMenu(const TChar*)
{
    DialogMenuItem* item = fteDialog_getDBP() ? vornexItem() : nullptr;
    // Asked again although addVornexItem made the same tests, since the login or the right to edit
    // may have changed after the item was inserted. A refused call changes nothing and still
    // returns success.
    if (!item || !loginDialog_loggedIn() || !tools_allowFeatureEdit())
        return TLLIB_SUCCESS;
    FEATURE_TABLE_INFO& selected = gSettings.dialog.ftm.selected;
    selected.iIsVORNEX = selected.iIsVORNEX ? 0 : 1;
    // The text repeats the flag and must change with it. The longer one takes 13 bytes with its
    // terminator, which the field has to hold.
    std::strcpy(selected.cIsVORNEXA, selected.iIsVORNEX ? "VORNEX=True" : "VORNEX=False");
    mdlDialog_menuItemSetMark(item, selected.iIsVORNEX ? MENUMARK_Checked : MENUMARK_Off);
    // Marks the selected table's record as changed, now that the flag, its text and the menu mark
    // agree.
    selected.biModified = 1;
    return TLLIB_SUCCESS;
}

// ---- filter ---------------------------------------------------------------------------------------
void fteDialog_clearFilter()
{
    MSDialog* editor = fteDialog_getDBP();
    char* filter = gSettings.dialog.fte.stringFilter.cStringFilterA;
    // An empty filter returns early, which spares refilling the lists when there is nothing to
    // clear.
    if (!editor || !filter[0])
        return;
    // Emptied before the refresh below, because refreshEditorList reads the string from the
    // settings.
    filter[0] = 0;
    if (RawItemHdr* combo = itemById(editor, FTEITEM_FILTER))
        mdlDialog_rItemValueSet(nullptr, combo, MSValueDescr(u""));
    mdlDialog_itemsSynch(editor);
    dialog_refreshAllFeatureListBoxes();
    // The clear icon has nothing left to do until a new string is entered.
    enableItem(editor, FTEITEM_FILTER_CLEAR, false);
}

// Compares instead of subtracting, so numbers far apart cannot overflow and turn the order round.
int fteDialog_sortColumnByNumber(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

// ---- option dialogs ------------------------------------------------------------------------------
namespace {
// Ties a feature type to its option dialog, to the tab list inside it and to the setting that
// remembers the tab page. The member pointer lets fteHooks_tabPageList read and store the page for
// every dialog with the same code.
struct OptionDialog
{
    int featureType;
    int dialogId;
    int tabList;
    int32_t FTE_DIALOG_SETTINGS::*lastPage;  // null: always the first page
};

const OptionDialog kOptionDialogs[] = {
    {FEATURE_TYPE_CELL, 2, FTEITEM_CELL_TABS, &FTE_DIALOG_SETTINGS::iLastCellTabPage},
    {FEATURE_TYPE_LINEAR, 4, FTEITEM_LINEAR_TABS, &FTE_DIALOG_SETTINGS::iLastLinearTabPage},
    {FEATURE_TYPE_SHAPE, 5, FTEITEM_SHAPE_TABS, &FTE_DIALOG_SETTINGS::iLastShapeTabPage},
    {FEATURE_TYPE_TEXT, 3, FTEITEM_TEXT_TABS, &FTE_DIALOG_SETTINGS::iLastTextTabPage},
    {FEATURE_TYPE_ELEMENT, 9, FTEITEM_ELEMENT_TABS, nullptr},
    {FEATURE_TYPE_DIMENSION, 48, FTEITEM_DIMENSION_TABS, &FTE_DIALOG_SETTINGS::iLastDimTabPage},
    {FEATURE_TYPE_NOTE, 6, FTEITEM_NOTE_TABS, &FTE_DIALOG_SETTINGS::iLastLeaderTabPage},
    {FEATURE_TYPE_HATCH, 10, FTEITEM_HATCH_TABS, &FTE_DIALOG_SETTINGS::iLastHatchTabPage},
    {FEATURE_TYPE_SOLID, 7, FTEITEM_SOLID_TABS, &FTE_DIALOG_SETTINGS::iLastSolidTabPage},
    {FEATURE_TYPE_ANY, 11, FTEITEM_ANY_TABS, &FTE_DIALOG_SETTINGS::iLastAllTypesTabPage},
};
// Linear features checked with shapes.
const OptionDialog kShapesAsLinear = {FEATURE_TYPE_LINEAR, 8, FTEITEM_LINEAR_SHAPE_TABS,
                                      &FTE_DIALOG_SETTINGS::iLastLinearTabPage};
// Every option dialog's number, including 8 for linear features checked with shapes.
// fteDialog_getFeatureOptions returns the first one it finds open, so a dialog added to the table
// has to be added here too.
constexpr int OPTION_LOOKUP_ORDER[] = {2, 3, 4, 8, 5, 9, 48, 6, 7, 10, 11};
constexpr int KEYIN_TOOLS_OPTIONS = 5;

// Undefined counts as off. The configuration is asked at each call, so a change applies the next
// time a dialog is chosen.
bool shapesAsLinear()
{
    bool on = false;
    return tlConfig_getBoolean(u"_TRELVAMOND_CHECK_SHAPESASLINEAR", &on) == TLLIB_SUCCESS && on;
}

const OptionDialog* optionDialogByType(int featureType)
{
    // Tested before the table, whose own entry for linear features would give dialog 4 instead of
    // 8. Types without an entry give null.
    if (featureType == FEATURE_TYPE_LINEAR && shapesAsLinear())
        return &kShapesAsLinear;
    for (const OptionDialog& d : kOptionDialogs)
        if (d.featureType == featureType)
            return &d;
    return nullptr;
}

const OptionDialog* optionDialogById(int dialogId)
{
    // Goes by the number alone and not by the configuration, so an open dialog 8 is still
    // recognised after the switch has been turned off.
    if (dialogId == kShapesAsLinear.dialogId)
        return &kShapesAsLinear;
    for (const OptionDialog& d : kOptionDialogs)
        if (d.dialogId == dialogId)
            return &d;
    return nullptr;
}

// True between the creation of a tab list's items and its destruction; outside that time
// fteHooks_tabPageList stores no page. One flag serves all option dialogs.
bool& tabPagesInitialised()
{
    static bool initialised = false;
    return initialised;
}
}  // namespace

// 0 means that the type has no option dialog.
int fteDialog_optionDialogOf(int featureType)
{
    const OptionDialog* d = optionDialogByType(featureType);
    return d ? d->dialogId : 0;
}

// The open option dialog, or null. The page is written when such a dialog is found and left
// untouched otherwise, so a caller that needs the page has to set a starting value or test the
// result.
MSDialog* fteDialog_getFeatureOptions(int* tabPage)
{
    for (int id : OPTION_LOOKUP_ORDER) {
        MSDialog* dialog = mdlDialog_find(id, nullptr);
        if (!dialog)
            continue;
        const OptionDialog* d = optionDialogById(id);
        if (tabPage && d) {
            DialogItem* tabs = mdlDialog_itemGetByTypeAndId(dialog, DITEM_TabPageList, d->tabList, 0);
            *tabPage = tabs ? tabs->rawItemP->value.GetLong() : 0;
        }
        return dialog;
    }
    return nullptr;
}

void fteDialog_showOptions()
{
    // Counted before any test, so calls that end without a dialog are included.
    ++state().showOptionsCalls;
    RawItemHdr* item = fteDialog_getFeatureItemP();
    TLLIB_SYMBOLOGYFEATURE* feature = item ? featureListBox_getSelectedFeature(item, 0) : nullptr;
    // Groups have no options; for them, and without a selection, the default command is all that
    // is started.
    if (feature && !(feature->flags & FEATURE_FLAG_GROUP)) {
        dialog_closeOptionWindows(true);
        gSettings.dialog.feature.keyin.iKeyinTools = KEYIN_TOOLS_OPTIONS;
        // The type comes from the dialog's copy, so a type that was changed but not yet saved
        // opens the dialog that fits it.
        int id = fteDialog_optionDialogOf(symbologyDialog.featureType);
        // A type without a dialog gives 0, and one that is still open is not opened a second time.
        if (id && !mdlDialog_find(id, nullptr))
            mdlDialog_open(nullptr, id);
        // No reload, so edits that are not yet saved survive the opening of the options.
        fteDialog_updateItems(fteDialog_getDBP(), false);
    }
    mdlState_startDefaultCommand();
}

int fteDialog_showOptionsKeyin(const TChar*)
{
    fteDialog_showOptions();
    return TLLIB_SUCCESS;
}

int fteDialog_showOptionsCalls() { return state().showOptionsCalls; }

namespace {
// The Tags page the option dialogs show while tags are checked.
constexpr int FTE_TAGS_PAGES = 56032;

// Undefined, the switch takes the configuration's default (on).
bool attachedTagsChecked()
{
    bool on = true;
    return tlConfig_getBoolean(u"_TRELVAMOND_CHECK_ATTACHED_TAGS", &on) != TLLIB_SUCCESS || on;
}
}  // namespace

void fteHooks_tabPageList(DialogItemMessage* message)
{
    RawItemHdr* tabs = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    // The tab lists of all option dialogs share this hook; the dialog's number tells which tab
    // list and which remembered page belong to it. It is null for a dialog that is not in the
    // table.
    const OptionDialog* d = optionDialogById(message->dialogId);
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DITEM_MESSAGE_DESTROY:
        // Reset first, so that page changes while the pages are being taken down do not overwrite
        // the remembered page.
        tabPagesInitialised() = false;
        for (int i = 0; tabs && i < mdlDialog_tabPageListGetNPages(tabs); ++i)
            fteHooks_releaseComboLists(mdlDialog_tabPageListGetPageByIndex(tabs, i));
        break;
    case DITEM_MESSAGE_ALLCREATED:
        tabPagesInitialised() = true;
        // The Tags page is added before the page is restored, since it may be the page that was
        // remembered.
        if (tabs && d && attachedTagsChecked())
            mdlDialog_tabPageListAddPages(tabs, nullptr, FTE_TAGS_PAGES);
        // Page 0 is where a tab list starts, so there is nothing to restore for it or for a dialog
        // without a remembered page.
        if (tabs && d && d->lastPage && gSettings.dialog.fte.*(d->lastPage) > 0) {
            mdlDialog_rItemValueSet(nullptr, tabs, MSValueDescr(Int32(gSettings.dialog.fte.*(d->lastPage))));
            mdlDialog_rItemStateSet(nullptr, tabs);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        // Changes before the items are all created come from building the dialog, not from the
        // user, and would replace the remembered page.
        if (tabPagesInitialised() && tabs && d && d->lastPage)
            gSettings.dialog.fte.*(d->lastPage) = tabs->value.GetLong();
        break;
    default: message->msgUnderstood = false; break;
    }
}

// ---- values derived for the items -------------------------------------------------------------------
void fteDialog_keyinPlacement(int order, int keyinCount, int* placement, double* atLine, int* spinLimit)
{
    // 0 is before the others, 1 at a given line, 2 after the others. With a count of 6, order 0
    // gives 0, orders 1 to 3 give 1, and 4 and above or a negative order give 2. The spin limit is
    // then 3, the highest order that still counts as a line.
    int where = order == 0 ? 0 : order < 0 || order >= keyinCount - 2 ? 2 : 1;
    if (placement)
        *placement = where;
    // For the other placements the caller's line number is left as it was.
    if (atLine && where == 1)
        *atLine = order;
    if (spinLimit)
        *spinLimit = keyinCount - 3;
}

void fteDialog_tagValueSummary(char* out, const char* definitions)
{
    // The text is written with a bound of 256, so the buffer must hold that many bytes. Null
    // definitions are treated as an empty text.
    if (!out)
        return;
    int entries = 0;
    const char* p = definitions ? definitions : "";
    for (const char* start = p; *p; ++p)
        if (*p == ';') {
            // Empty entries are not counted: in "a;;b" the second semicolon stands right at the
            // start of its entry and adds nothing.
            if (p > start)
                ++entries;
            start = p + 1;
        }
    // The loop counts an entry at its semicolon, so a last entry without one is added here: "a;b"
    // and "a;b;" both give 2.
    if (definitions && *definitions && definitions[std::strlen(definitions) - 1] != ';')
        ++entries;
    if (entries == 1)
        std::snprintf(out, 256, "One tag value defined");
    else if (entries > 1)
        std::snprintf(out, 256, "%d %s", entries, "tag values defined");
    else
        std::snprintf(out, 256, "<No Rows Defined>");
}

// The table functions of Feature and the areas below the editor reach it
// through these, registered when the plug-in is loaded so that they find it
// from the first table load.
namespace {
// The table of functions needs one without parameters. fteDialog_openedReadOnly takes a flag, and
// leaving an argument out works in a call but not through a pointer.
bool editorOpenedReadOnly() { return fteDialog_openedReadOnly(); }

// Registered by address, so it has to exist as long as the program may call the editor; a static
// object does.
const FeatureTable_Editor editorForTables = {fteDialog_getDBP, fteDialog_getListBoxP, fteDialog_saveChanges,
                                             fteDialog_updateItems, editorOpenedReadOnly};
// The comma expression runs the registration while the statics are set up and yields the value
// that is stored. The variable is there to carry the call, and it must stay below the object whose
// address it passes.
[[maybe_unused]] const bool editorRegistered = (featureTable_setEditor(&editorForTables), true);
}  // namespace

// The editor's feature list box among the open dialogs' (featureListBox):
// found while the editor is open (index -2) and refilled with the editor's
// string filter and feature types, torn-off groups and drop-down children
// listed.
namespace {
constexpr int EDITOR_LIST_INDEX = -2;

// The index is written when the editor's list exists and left alone otherwise; null tells the
// caller that the editor is closed.
RawItemHdr* findEditorList(int* index)
{
    RawItemHdr* listBox = fteDialog_getListBoxP();
    if (listBox && index)
        *index = EDITOR_LIST_INDEX;
    return listBox;
}

void refreshEditorList()
{
    RawItemHdr* listBox = fteDialog_getListBoxP();
    if (!listBox)
        return;
    const STRING_FILTER_SETTINGS& filter = gSettings.dialog.fte.stringFilter;
    // An empty string is passed as null, so that no string filter applies. The types and the mode
    // come from the same settings that fteDialog_clearFilter and onBeforeDestroy work on.
    dialog_refreshFeatureListBox(listBox, gSettings.featureTableRoot, FEATURE_LIST_MODE_EDITOR, nullptr,
                                 &filter.iFeatureTypes, filter.cStringFilterA[0] ? filter.cStringFilterA : nullptr,
                                 filter.iFilterMode, true, false, false, true);
}

const FeatureListBox_Owner editorLists = {findEditorList, refreshEditorList};
// Registered in the same way as the table functions above, through the initialiser of a variable
// that is not read.
[[maybe_unused]] const bool editorListsRegistered = (featureListBox_setEditorOwner(&editorLists), true);
}  // namespace

// The editor among the shared dialog functions (dialog): its feature list,
// whether a feature that is no group is selected in it, and its options.
namespace {
bool editorFeatureSelected()
{
    // False while the editor is closed as well as when nothing or a group is the first selected
    // row.
    RawItemHdr* listBox = fteDialog_getListBoxP();
    TLLIB_SYMBOLOGYFEATURE* feature = listBox ? featureListBox_getSelectedFeature(listBox, 0) : nullptr;
    return feature && !feature_isGroup(feature);
}

const DIALOG_EDITOR_OWNER editorDialog = {fteDialog_getListBoxP, editorFeatureSelected, fteDialog_showOptions};
// Lets the shared dialog code reach the editor through three function pointers, set before the
// editor is first opened.
[[maybe_unused]] const bool editorDialogRegistered = (dialog_setEditorOwner(&editorDialog), true);
}  // namespace
