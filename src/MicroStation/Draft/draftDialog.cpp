// draftDialog: the drafting dialogs' records, operations and layout.
#include "draftDialog.h"

#include <algorithm>
#include <cstring>

#include "commandNumbers.h"
#include "conform.h"
#include "dialog.h"
#include "draft.h"
#include "draftChooseCellHooks.h"
#include "draftRecords.h"
#include "feature.h"
#include "featureListBox.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlDialogMenu.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msWindow.h"
#include "tlDialogMsgBox.h"
#include "tlWindow.h"

namespace {
// Manages the drafting dialogs, whose settings records hold flags for the parts to show: menu bar,
// tool box and feature list. draftDialog_resize lays the parts out from these flags and calls
// draftDialog_update, which marks the menus and passes the selected feature on to
// draftDialog_updateByFeature for the buttons and menu items that depend on it. The list is placed
// last, because it fills what the window has left. Two tables of functions are registered during
// static initialisation, through which the feature list box and the shared dialog code reach the
// drafting lists.
constexpr int DOCK_PRIORITY = 800;
constexpr int MIN_ICON_SIZE = 28;

// Menus and marks of the menu bar and the list's pop-up menu.
constexpr int MENU_VIEW = 30558;
constexpr int MENU_INTERFACE = 30537;
constexpr int MENU_TOOLS_SHOWN = 30559;
constexpr int MENU_APPEND = 30560;

DRAFT_SETTINGS& draft() { return gSettings.dialog.draft; }

// A null dialog and a missing item both give null, so callers need to test only the result.
RawItemHdr* itemOf(MSDialog* dialog, int type, int id)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

// A drafting dialog's feature list: its tree when it uses one, else its list box.
RawItemHdr* featureListOf(MSDialog* dialog, bool useTree)
{
    return useTree ? itemOf(dialog, DITEM_Tree, DRAFT_TREE_ID) : itemOf(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID);
}

// Searches by id alone, whatever the item type, and the first match wins. An id used by two items
// would therefore show, enable or place only the first. The result is -1 for a null dialog or an
// unknown id.
int itemIndexOf(MSDialog* dialog, int id)
{
    if (!dialog)
        return -1;
    for (DialogItem* item : dialog->items)
        if (item->id == id)
            return item->itemIndex;
    return -1;
}

void showItem(MSDialog* dialog, int id, bool shown)
{
    int index = itemIndexOf(dialog, id);
    // A missing item is passed over silently, so layout code may name items that a dialog does not
    // contain.
    if (index < 0)
        return;
    if (shown)
        mdlDialog_itemShow(dialog, index);
    else
        mdlDialog_itemHide(dialog, index, false);
}

void enableItem(MSDialog* dialog, int id, bool enabled)
{
    int index = itemIndexOf(dialog, id);
    if (index >= 0)
        mdlDialog_itemSetEnabledState(dialog, index, enabled, false);
}

// The menu of a menu bar or pop-up menu by id (among menus and cascades).
DialogMenu* menuOf(DialogMenuBar* bar, int menuId)
{
    if (!bar)
        return nullptr;
    // Pull-down menus are searched first and cascades second, so callers need not know which kind
    // an id belongs to.
    if (DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, menuId))
        return menu;
    return mdlDialog_menuBarFindCascade(bar, menuId);
}

DialogMenuItem* menuItemOf(DialogMenuBar* bar, int menuId, int itemId)
{
    return mdlDialog_menuFindItem(menuOf(bar, menuId), itemId);
}

void markItem(DialogMenuBar* bar, int menuId, int itemId, bool marked)
{
    if (DialogMenuItem* item = menuItemOf(bar, menuId, itemId))
        mdlDialog_menuItemSetMark(item, marked ? MENUMARK_Checked : MENUMARK_Off);
}

void enableMenuItem(DialogMenuBar* bar, int menuId, int itemId, bool enabled)
{
    if (DialogMenuItem* item = menuItemOf(bar, menuId, itemId))
        mdlDialog_menuItemSetEnabled(item, enabled);
}

// The dialog's menu bar and its list's pop-up menu, as the host keeps them.
DialogMenuBar* menuBar(MSDialog* dialog) { return mdlDialog_menuBarGetDialogP(dialog->dialogId); }
// A pop-up menu is looked up under its negated id, while a dialog's menu bar uses the positive
// dialog id.
DialogMenuBar* popupMenu(int menuId) { return mdlDialog_menuBarGetDialogP(-menuId); }

bool isDocked(MSDialog* dialog)
{
    int position = mdlWindow_dockPositionGet(dialog);
    // Only top and bottom count as docked here; a window docked at the left or right gives false.
    return position == DOCKPOS_Top || position == DOCKPOS_Bottom;
}

// The short form keeps just the locate group, so it applies only while that group is switched on.
// Otherwise the flag is ignored and the full tool box is laid out.
bool shortToolBox(const DRAFT_DIALOG_SETTINGS& r) { return r.iShortToolBar && r.iLocateFilterTools; }

// Tells whether the full tool box has more than the locate group, that is, whether switching
// between short and long would change anything.
bool anotherToolGroup(const DRAFT_DIALOG_SETTINGS& r)
{
    return r.iFeatureTypeFilterTools || r.iTearOffHideTools || r.iInterfaceTools || r.iMenuSizeTools ||
           r.iStringFilterTools;
}
}  // namespace

// ---- records ----------------------------------------------------------------------------

DRAFT_DIALOG_SETTINGS* draftDialog_getSettings(MSDialog* dialog)
{
    return draftRecords_get(draftDialog_getIndex(dialog));
}

DRAFT_DIALOG_SETTINGS* draftDialog_getCurrentSettings() { return draftDialog_getSettings(draftDialog_get(false)); }

TLLIB_SYMBOLOGYFEATURE* draftDialog_getTree(const DRAFT_DIALOG_SETTINGS* r)
{
    // A null record, or one without a first feature of its own, uses the loaded feature table from
    // its root.
    return r && r->firstFeature ? r->firstFeature : gSettings.featureTableRoot;
}

bool draftDialog_checkFeatureTypeMask(const DRAFT_DIALOG_SETTINGS* r, int type)
{
    // Bit n stands for type n, and the range test keeps the shift within 32 bits. With a mask of
    // 11 (8 + 2 + 1), types 0, 1 and 3 are on and type 2 is off.
    return r && type >= 0 && type < 32 && (r->iFeatureTypes & (1 << type)) != 0;
}

void draftDialog_setFeatureTypeMask(DRAFT_DIALOG_SETTINGS* r, int type, bool on)
{
    // Types above FEATURE_TYPE_ANY are ignored. Within the range only one bit changes: switching
    // type 1 off in a mask of 11 leaves 9.
    if (!r || type < 0 || type > FEATURE_TYPE_ANY)
        return;
    if (on)
        r->iFeatureTypes |= 1 << type;
    else
        r->iFeatureTypes &= ~(1 << type);
}

bool draftDialog_isDraftDialog(MSDialog* dialog) { return dialog && draftRecords_isDialogId(dialog->dialogId); }

void draftDialog_makeCurrent(MSDialog* dialog)
{
    if (!draftDialog_isDraftDialog(dialog))
        return;
    draft().currentDialogId = dialog->dialogId;
    int index = draftDialog_getIndex(dialog);
    // The dialog id is stored in either case, but a dialog without a record leaves the active
    // index at its last value, so that index is not set to a negative one here.
    if (index >= 0)
        draft().iActiveArrayIndex = index;
}

// ---- dialogs ------------------------------------------------------------------------------

int draftDialog_open(TLLIB_SYMBOLOGYFEATURE* tree)
{
    // Numbering starts at the first drafting dialog id and at record 0.
    int nextDialogId = DRAFT_DIALOG_FIRST_ID;
    int nextRecord = 0;
    return draftDialog_openTree(&nextDialogId, &nextRecord, tree, nullptr);
}

int draftDialog_close(MSDialog* dialog, bool /*unused*/)
{
    // With a dialog given, only that one is closed, after conform has been stopped. A null dialog
    // means closing the open drafting dialogs one after another.
    if (dialog) {
        conform_stop(false);
        return mdlDialog_close(dialog);
    }
    int result = TLLIB_SUCCESS;
    while (MSDialog* open = draftDialog_get(true)) {
        result = mdlDialog_close(open);
        // Stops at the first failure. The dialog would still be open, and the loop could be handed
        // the same one again without end.
        if (result != SUCCESS)
            break;
    }
    return result;
}

// Calls the function for the open drafting dialogs in id order and stops at the first non-zero
// result, which it returns. A callback that wants the remaining dialogs visited must therefore
// return 0. With no dialog open or a null function the result is TLLIB_ERROR.
int draftDialog_process(DRAFT_DialogFunc function, TLLIB_SYMBOLOGYFEATURE* feature, int argument, void* userData)
{
    int result = TLLIB_ERROR;
    for (int id = DRAFT_DIALOG_FIRST_ID; id < DRAFT_DIALOG_FIRST_ID + DRAFT_DIALOG_COUNT; ++id) {
        MSDialog* dialog = mdlDialog_find(id, nullptr);
        if (!dialog || !function)
            continue;
        result = function(dialog, id, feature, argument, userData);
        if (result != 0)
            return result;
    }
    return result;
}

void draftDialog_redockWindows(int firstId, int count)
{
    for (int id = firstId; id < firstId + count; ++id)
        if (MSDialog* dialog = mdlDialog_find(id, nullptr))
            tlWindow_redock(dialog, DOCK_PRIORITY);
}

int draftDialog_refreshListBox(MSDialog* dialog, int /*unused*/, TLLIB_SYMBOLOGYFEATURE* tree)
{
    if (!dialog)
        return TLLIB_ERROR;
    int index = draftDialog_getIndex(dialog);
    DRAFT_DIALOG_SETTINGS* r = draftRecords_get(index);
    RawItemHdr* listBox = itemOf(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID);
    // A record that does not show its list has nothing to refresh, which counts as success and not
    // as an error.
    if (!r || !r->iListBox || !listBox)
        return TLLIB_SUCCESS;
    // The flag mask and the type mask are passed by address, so the list box works on the record's
    // own values. A null tree falls back to the record's own.
    dialog_refreshFeatureListBox(listBox, tree ? tree : draftDialog_getTree(r), FEATURE_LIST_MODE_DRAFTING,
                                 &r->ulFeatureFlagMask, &r->iFeatureTypes, draftDialog_getStringFilter(index),
                                 r->iFilterMode, false, r->iShowEmptyGroups != 0, false, false);
    return TLLIB_SUCCESS;
}

int draftDialog_refreshListBoxFunc(MSDialog* dialog, int, TLLIB_SYMBOLOGYFEATURE*, int, void*)
{
    // The refresh status is dropped on purpose: returning it could end draftDialog_process before
    // the later dialogs are refreshed.
    draftDialog_refreshListBox(dialog, 0, nullptr);
    return 0;
}

TLLIB_SYMBOLOGYFEATURE* draftDialog_getFirstSelectedFeature(MSDialog* dialog, TLLIB_SYMBOLOGYFEATURE* tree, int* count)
{
    // The count is cleared before any return, so callers can rely on it even when the result is
    // null.
    if (count)
        *count = 0;
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    bool useTree = r && r->iUseTree;
    RawItemHdr* item = featureListOf(dialog, useTree);
    if (!item)
        return nullptr;
    int row = -1;
    // The row starts at -1 to ask for the first selected row, and it stays negative when nothing
    // is selected.
    int first = featureListBox_getNextSelectedId(item, nullptr, nullptr, &row);
    if (row < 0)
        return nullptr;
    int selected = 1;
    // Counts further selected rows until the row stops moving. With rows 2 and 5 selected, the row
    // goes from 2 to 5 and then stays at 5, so the count is 2. A tree skips the loop and counts as
    // one.
    for (int at = row; !useTree;) {
        int before = at;
        featureListBox_getNextSelectedId(item, nullptr, nullptr, &at);
        if (at == before)
            break;
        ++selected;
    }
    if (count)
        *count = selected;
    // A tree hands over its feature directly, whereas a list box gives an id to look up in the
    // given tree. An id that is not positive gives null although the count is already set, so
    // callers must test both.
    if (useTree)
        return featureListBox_getSelectedFeature(item, 0);
    return first > 0 ? feature_getById(tree, first) : nullptr;
}

void draftDialog_updateListBoxItems(MSDialog* dialog)
{
    int count = 0;
    // The lookup starts from the root of the whole table, not from the record's own first feature.
    TLLIB_SYMBOLOGYFEATURE* feature = draftDialog_getFirstSelectedFeature(dialog, gSettings.featureTableRoot, &count);
    draftDialog_updateByFeature(dialog, feature, draft().iActiveMenuType, count);
    // The items are synchronised last, so that they show the states just computed.
    mdlDialog_itemsSynch(dialog);
}

int draftDialog_updateByFeature(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* feature, int menuType, int count)
{
    DRAFT_SETTINGS& d = draft();
    // These two shared values are cleared first, so that an empty or multiple selection does not
    // keep those of the feature selected before.
    d.iActiveFeatureHide = 0;
    d.iActiveFeatureSeparateMenu = 0;
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    bool group = false, hideAllowed = false, hidden = false, tornOff = false;
    // Details are taken only from a single selected feature. With several selected, the group,
    // hide and tear-off states stay false.
    if (count == 1 && feature && r) {
        group = (feature->flags & FEATURE_FLAG_GROUP) != 0;
        hideAllowed = menuType == 1;
        // The hidden state counts only where hiding is allowed, that is, for menu type 1.
        // Elsewhere a hidden feature still gets the "Hide" label, while iActiveFeatureHide below
        // records its flag for any menu type.
        hidden = hideAllowed && (feature->flags & FEATURE_FLAG_HIDDEN);
        tornOff = (feature->flags & FEATURE_FLAG_EXPANDED) != 0;
        d.iActiveFeatureSeparateMenu = tornOff ? 1 : 0;
        d.iActiveFeatureHide = (feature->flags & FEATURE_FLAG_HIDDEN) ? 1 : 0;
    }
    // A single group counts as a multiple selection, since it can stand for several features in a
    // drop-down.
    bool multiple = count > 1 || group;
    const TChar* hideLabel =
        group ? (hidden ? u"~Show Group" : u"~Hide Group") : (hidden ? u"~Show Feature" : u"~Hide Feature");
    // The dialog's menu bar and the list's pop-up menu carry the same items, so both are updated
    // and do not drift apart.
    if (dialog)
        for (DialogMenuBar* bar : {menuBar(dialog), popupMenu(DRAFT_POPUP_LIST_ID)}) {
            enableMenuItem(bar, DRAFT_TOOLS_MENU_ID, DRAFTITEM_MENU_TEAR_OFF_GROUP, group);
            enableMenuItem(bar, DRAFT_TOOLS_MENU_ID, DRAFTITEM_MENU_HIDE_FEATURE, hideAllowed);
            if (DialogMenuItem* item = menuItemOf(bar, DRAFT_TOOLS_MENU_ID, DRAFTITEM_MENU_HIDE_FEATURE))
                mdlDialog_menuItemSetLabel(item, hideLabel);
            enableMenuItem(bar, DRAFT_TOOLS_MENU_ID, DRAFTITEM_MENU_CONVERT_TO_DROPDOWN, multiple);
            // On the menu bar this item keeps its state; only the pop-up menu ties it to the
            // selection.
            if (bar != menuBar(dialog))
                enableMenuItem(bar, DRAFT_TOOLS_MENU_ID, DRAFTITEM_MENU_DROPDOWN, multiple);
        }
    // Both halves of these pairs are hidden first and one of each is shown again below. They share
    // one place in the layout, so an old half left visible would overlap the new one.
    for (int id : {DRAFTITEM_TEAR_OFF, DRAFTITEM_RETURN, DRAFTITEM_HIDE, DRAFTITEM_SHOW, DRAFTITEM_CELLS,
                   DRAFTITEM_CELLS_OFF, DRAFTITEM_LINEAR, DRAFTITEM_LINEAR_OFF, DRAFTITEM_TEXT, DRAFTITEM_TEXT_OFF,
                   DRAFTITEM_DIMENSIONS, DRAFTITEM_DIMENSIONS_OFF})
        showItem(dialog, id, false);
    // With no tool box, or only the short one, the pairs hidden above stay hidden.
    if (!r || !r->iToolBox || shortToolBox(*r))
        return TLLIB_SUCCESS;
    if (r->iFeatureTypeFilterTools) {
        // The columns are the feature type, the button for a type that is on and the button for
        // one that is off. A mask of 9 has bits 0 and 3, so the cell and text buttons show their
        // first state, and the linear and dimension ones their "off" state.
        static const int PAIRS[][3] = {{0, DRAFTITEM_CELLS, DRAFTITEM_CELLS_OFF},
                                       {1, DRAFTITEM_LINEAR, DRAFTITEM_LINEAR_OFF},
                                       {3, DRAFTITEM_TEXT, DRAFTITEM_TEXT_OFF},
                                       {6, DRAFTITEM_DIMENSIONS, DRAFTITEM_DIMENSIONS_OFF}};
        for (const auto& pair : PAIRS)
            showItem(dialog, draftDialog_checkFeatureTypeMask(r, pair[0]) ? pair[1] : pair[2], true);
    }
    if (r->iTearOffHideTools) {
        // The half to show follows the state of the selected feature, but it can be used only when
        // that feature is a group.
        int tear = tornOff ? DRAFTITEM_RETURN : DRAFTITEM_TEAR_OFF;
        showItem(dialog, tear, true);
        enableItem(dialog, tear, group);
        int hide = hidden ? DRAFTITEM_SHOW : DRAFTITEM_HIDE;
        showItem(dialog, hide, true);
        enableItem(dialog, hide, hideAllowed);
    }
    // Clearing the string filter is offered only while there is filter text.
    if (r->iStringFilterTools)
        enableItem(dialog, DRAFTITEM_FILTER_CLEAR, r->cStringFilterA[0] != 0);
    return TLLIB_SUCCESS;
}

int draftDialog_updateDockingPrompt(MSDialog* dialog, int, TLLIB_SYMBOLOGYFEATURE*, int, void*)
{
    // The flag belongs to the settings shared by the drafting dialogs, so draftDialog_update runs
    // this for all the open ones and not just for its own.
    bool on = draft().docking.biPromptShowAgain != 0;
    markItem(menuBar(dialog), DRAFT_TOOLS_MENU_ID, DRAFTITEM_MENU_DOCKING_PROMPT, on);
    markItem(popupMenu(DRAFT_POPUP_LIST_ID), DRAFT_TOOLS_MENU_ID, DRAFTITEM_MENU_DOCKING_PROMPT, on);
    return 0;
}

int draftDialog_update(MSDialog* dialog)
{
    if (!dialog)
        return TLLIB_ERROR;
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    if (!r)
        return TLLIB_SUCCESS;
    mdlWindow_setNETDockable(dialog, r->iNETDockable != 0);
    int position = mdlWindow_dockPositionGet(dialog);
    bool docked = isDocked(dialog);
    // A type mask of 0 means that no type filter is set, so none of the "hide" items is marked.
    // With a mask of 1 only cells are shown, and the linear, text and dimension items are marked
    // as hidden.
    bool typeFilter = r->iFeatureTypes != 0;
    struct Mark
    {
        int menu, item;
        bool on;
        // Set for items that are marked on the menu bar but left alone in the pop-up menu.
        bool menuBarOnly;
    };
    // Built anew on each call, because the marks are computed from the record's present flags. A
    // new menu mark needs just one more row here.
    const Mark MARKS[] = {
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_MENU_BAR, r->iMenuBar != 0, false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_TOOL_BAR, r->iToolBox != 0, false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_SYMBOLOGY, r->iSymbology != 0, false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_LIST_BOX, r->iListBox != 0, false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_TOOLS_MENU, r->iToolsMenu != 0, false},
        {MENU_INTERFACE, DRAFTITEM_MENU_DOCK_TOP, position == DOCKPOS_Top, false},
        {MENU_INTERFACE, DRAFTITEM_MENU_DOCK_BOTTOM, position == DOCKPOS_Bottom, false},
        {MENU_INTERFACE, DRAFTITEM_MENU_NET_DOCKABLE, r->iNETDockable != 0, false},
        {MENU_INTERFACE, DRAFTITEM_MENU_TABS, r->iUseTabs != 0, false},
        {MENU_INTERFACE, DRAFTITEM_MENU_TREE, r->iUseTree != 0, false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_EMPTY_GROUPS, r->iShowEmptyGroups != 0, false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_HIDE_CELLS, typeFilter && !draftDialog_checkFeatureTypeMask(r, 0), false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_HIDE_LINEAR, typeFilter && !draftDialog_checkFeatureTypeMask(r, 1), false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_HIDE_TEXT, typeFilter && !draftDialog_checkFeatureTypeMask(r, 3), false},
        {MENU_VIEW, DRAFTITEM_MENU_VIEW_HIDE_DIMENSIONS, typeFilter && !draftDialog_checkFeatureTypeMask(r, 6), false},
        {MENU_TOOLS_SHOWN, DRAFTITEM_MENU_TOOLS_FEATURE_TYPES, r->iFeatureTypeFilterTools != 0, false},
        {MENU_TOOLS_SHOWN, DRAFTITEM_MENU_TOOLS_LOCATE, r->iLocateFilterTools != 0, false},
        {MENU_TOOLS_SHOWN, DRAFTITEM_MENU_TOOLS_MENU_SIZE, r->iMenuSizeTools != 0, false},
        {MENU_TOOLS_SHOWN, DRAFTITEM_MENU_TOOLS_TEAR_OFF_HIDE, r->iTearOffHideTools != 0, false},
        {MENU_TOOLS_SHOWN, DRAFTITEM_MENU_TOOLS_INTERFACE, r->iInterfaceTools != 0, false},
        {MENU_TOOLS_SHOWN, DRAFTITEM_MENU_TOOLS_STRING_FILTER, r->iStringFilterTools != 0, false},
        {MENU_APPEND, DRAFTITEM_MENU_DESCRIBE_FEATURES, r->iMenuAppendToFeature != 0, true},
        {MENU_APPEND, DRAFTITEM_MENU_DESCRIBE_GROUPS, r->iMenuAppendToGroup != 0, true},
    };
    DialogMenuBar* bars[] = {menuBar(dialog), popupMenu(DRAFT_POPUP_LIST_ID)};
    for (DialogMenuBar* bar : bars) {
        bool isMenuBar = bar == bars[0];
        for (const Mark& m : MARKS)
            if (isMenuBar || !m.menuBarOnly)
                markItem(bar, m.menu, m.item, m.on);
        // Top and bottom docking and fitting the width belong to the older docking, so they are
        // disabled while the window is .NET dockable.
        for (int item : {DRAFTITEM_MENU_DOCK_TOP, DRAFTITEM_MENU_DOCK_BOTTOM, DRAFTITEM_MENU_FIT_WIDTH})
            enableMenuItem(bar, MENU_INTERFACE, item, !r->iNETDockable);
        // The pop-up menu needs only a docked window here; the menu bar also needs .NET docking to
        // be off.
        enableMenuItem(bar, MENU_INTERFACE, DRAFTITEM_MENU_DOCKED_HEIGHT,
                       isMenuBar ? (!r->iNETDockable && docked) : docked);
    }
    draftDialog_process(draftDialog_updateDockingPrompt, nullptr, 0, nullptr);
    // Runs after the marks, because it sets the menu items and buttons that depend on the selected
    // feature.
    draftDialog_updateListBoxItems(dialog);
    enableItem(dialog, DRAFTITEM_ACTIVATE, true);
    return TLLIB_SUCCESS;
}

void draftDialog_promptDockingMode(DRAFT_DIALOG_SETTINGS* r, bool queue)
{
    DRAFT_SETTINGS& d = draft();
    if (!r || !d.docking.biPromptShowAgain)
        return;
    // The preselected choice follows the present layout: a menu bar without a list box suggests
    // the older docking, anything else the .NET one.
    int chosen = r->iMenuBar && !r->iListBox ? 0 : 1;
    int again = 1;
    int answer = tlDialogMsgBox_radioOKCancel(
        &chosen, &again, u"Trelvamond Draft .NET Docking",
        u"Trelvamond Draft now supports .NET Window Docking.\n\nThis allows windows to be docked on the left/right, "
        u"unpinned and hidden until the mouse is hovered over the window title. Alternatively, you can choose to use "
        u"the older method of docking the menu-bar at the top or bottom. To alternate between these methods, choose "
        u"the menu item 'Tools > Interface > .NET Dockable'",
        u"Show the Drafting menu-bar only at the top/bottom (legacy docking)",
        u"Show the Drafting list-box and toolbox on the left/right (.NET docking)", nullptr, nullptr,
        u"Show this message again in the future.", TLDIALOG_MSGBOX_ICON_WARNING);
    // Cancelling changes nothing, so a cleared "show again" box has no effect then.
    if (answer != ACTIONBUTTON_OK)
        return;
    d.docking.biPromptShowAgain = again ? 1 : 0;
    // The two choices queue the dockable command under opposite conditions: the older docking when
    // the caller asks for it, the .NET docking when the caller does not and the record is not yet
    // .NET dockable.
    if (chosen == 0) {
        if (queue)
            mdlDialog_cmdNumberQueue(false, CMD_DRAFTING_DOCKABLE, nullptr, 0);
        r->iMenuBar = 1;
        r->iListBox = r->iToolBox = r->iSymbology = 0;
    } else {
        if (!queue && !r->iNETDockable)
            mdlDialog_cmdNumberQueue(false, CMD_DRAFTING_DOCKABLE, nullptr, 0);
        // Only the record's flags change here. The items follow when draftDialog_resize lays the
        // dialog out again.
        r->iMenuBar = 0;
        r->iListBox = r->iToolBox = 1;
        r->iSymbology = 0;
    }
}

// ---- layout ---------------------------------------------------------------------------------

int draftDialog_getDialogHeight(const DRAFT_DIALOG_SETTINGS* r)
{
    if (!r)
        return 0;
    // Adds the shown parts in dialog units, which draftDialog_resize turns into pixels. With a
    // font height of 16 the menu bar takes 24, so all three parts need 24 + 37 + 41 = 102.
    int height = 0;
    if (r->iMenuBar == 1)
        height += int(mdlDialog_fontHeight(nullptr) * 1.5);
    if (r->iToolBox == 1)
        height += 37;
    if (r->iListBox == 1)
        height += 41;
    return height;
}

int draftDialog_getToolBoxWidth(const DRAFT_DIALOG_SETTINGS* r)
{
    if (!r || !r->iToolBox)
        return 0;
    int width = 0;
    // The short width is fixed, while the full one adds up the shown groups. With the locate and
    // string filter groups the full box is 126 + 96, plus 30 for the short/long switch, 252 in
    // all.
    if (r->iShortToolBar)
        width = 126;
    else {
        width = r->iLocateFilterTools ? 126 : 18;
        if (r->iFeatureTypeFilterTools)
            width += 90;
        if (r->iTearOffHideTools)
            width += 72;
        if (r->iInterfaceTools)
            width += 90;
        if (r->iMenuSizeTools)
            width += 72;
        if (r->iStringFilterTools)
            width += 96;
    }
    if (r->iLocateFilterTools && anotherToolGroup(*r))
        width += 30;
    return width;
}

namespace {
// One group of the tool box: the flag that shows it, its frame (0: none)
// and its buttons; a pair shows one of two states.
struct ToolGroup
{
    // A pointer to a member, so that one loop can test a different flag of the record for each
    // group.
    int32_t DRAFT_DIALOG_SETTINGS::*shown;
    int frame;
    // Entries not filled in are 0, and the loops stop at the first 0, so 0 cannot serve as a
    // button id.
    int buttons[8];
};
// The order here is the order from left to right. The locate group must stay first, because
// layOutToolBox keeps the first entry when the tool box is short.
const ToolGroup TOOL_GROUPS[] = {
    {&DRAFT_DIALOG_SETTINGS::iLocateFilterTools,
     0,
     {DRAFTITEM_LOCATE, DRAFTITEM_FILTER, DRAFTITEM_LOCATE_MODE, DRAFTITEM_ACTIVATE}},
    {&DRAFT_DIALOG_SETTINGS::iFeatureTypeFilterTools,
     DRAFTITEM_TYPES_GROUP,
     {DRAFTITEM_CELLS, DRAFTITEM_LINEAR, DRAFTITEM_TEXT, DRAFTITEM_DIMENSIONS}},
    {&DRAFT_DIALOG_SETTINGS::iTearOffHideTools,
     DRAFTITEM_GROUPS_GROUP,
     {DRAFTITEM_TEAR_OFF, DRAFTITEM_HIDE, DRAFTITEM_FIT}},
    {&DRAFT_DIALOG_SETTINGS::iInterfaceTools,
     DRAFTITEM_INTERFACE_GROUP,
     {DRAFTITEM_LIST, DRAFTITEM_TOOLS, DRAFTITEM_MENU, DRAFTITEM_TOOLS_MENU}},
    {&DRAFT_DIALOG_SETTINGS::iMenuSizeTools,
     DRAFTITEM_MENUS_GROUP,
     {DRAFTITEM_ALL, DRAFTITEM_ACROSS, DRAFTITEM_OPEN_ALL}},
    {&DRAFT_DIALOG_SETTINGS::iStringFilterTools,
     DRAFTITEM_FILTER_GROUP,
     {DRAFTITEM_FILTER_MODE, DRAFT_STRING_FILTER_ID, DRAFT_FILTER_HISTORY_ID, DRAFTITEM_FILTER_CLEAR}},
};
// The second state of each pair, shown in place of the first.
const int PAIRS[][2] = {{DRAFTITEM_FILTER, DRAFTITEM_FILTER_ON},
                        {DRAFTITEM_CELLS, DRAFTITEM_CELLS_OFF},
                        {DRAFTITEM_LINEAR, DRAFTITEM_LINEAR_OFF},
                        {DRAFTITEM_TEXT, DRAFTITEM_TEXT_OFF},
                        {DRAFTITEM_DIMENSIONS, DRAFTITEM_DIMENSIONS_OFF},
                        {DRAFTITEM_TEAR_OFF, DRAFTITEM_RETURN},
                        {DRAFTITEM_HIDE, DRAFTITEM_SHOW},
                        {DRAFTITEM_LIST, DRAFTITEM_LIST_OFF},
                        {DRAFTITEM_TOOLS, DRAFTITEM_TOOLS_OFF},
                        {DRAFTITEM_MENU, DRAFTITEM_MENU_OFF},
                        {DRAFTITEM_TOOLS_MENU, DRAFTITEM_TOOLS_MENU_OFF},
                        {DRAFTITEM_ALL, DRAFTITEM_VISIBLE},
                        {DRAFTITEM_ACROSS, DRAFTITEM_DOWN}};

void placeItem(MSDialog* dialog, int id, int x, int y, int width, int height)
{
    int index = itemIndexOf(dialog, id);
    if (index < 0)
        return;
    BSIRect extent{{x, y}, {x + width, y + height}};
    mdlDialog_itemSetExtent(dialog, index, &extent);
}

// Gives 0 for a button without a second state, which callers test before using the result.
int pairOf(int id)
{
    for (const auto& pair : PAIRS)
        if (pair[0] == id)
            return pair[1];
    return 0;
}

// Lays the tool box out from left to right below the menu bar; the end of
// the row.
int layOutToolBox(MSDialog* dialog, const DRAFT_DIALOG_SETTINGS& r, int top)
{
    // The converted icon size is used only when it is larger, so icons are never less than 28
    // units high.
    int size = std::max(MIN_ICON_SIZE, mdlDialog_toDCoord(dialog, MIN_ICON_SIZE));
    int x = 0;
    bool shortBox = shortToolBox(r);
    for (const ToolGroup& group : TOOL_GROUPS) {
        bool first = &group == &TOOL_GROUPS[0];
        // The short box keeps only the first group, whatever the other groups' flags say.
        bool shown = r.iToolBox && (r.*group.shown) && (first || !shortBox);
        if (group.frame)
            showItem(dialog, group.frame, shown);
        for (int id : group.buttons) {
            if (!id)
                break;
            showItem(dialog, id, shown);
            // Layout always begins with the first state of a pair. For the type, tear-off and hide
            // pairs, draftDialog_update later picks the half that fits the record and the
            // selection.
            if (int second = pairOf(id))
                showItem(dialog, second, false);
        }
        // A hidden group takes no width, so the next one closes up. It must still pass through the
        // loop above to have its buttons hidden.
        if (!shown)
            continue;
        int start = x;
        if (group.frame)
            x += 6;
        for (int id : group.buttons) {
            if (!id)
                break;
            placeItem(dialog, id, x, top, 18, size);
            // Both states get the same rectangle, so switching between them later needs no new
            // layout.
            if (int second = pairOf(id))
                placeItem(dialog, second, x, top, 18, size);
            x += 18;
        }
        if (group.frame) {
            // Leaves 12 units after the last button. A framed group of four starting at 72 has its
            // first button at 78, its last ends at 150 and x moves to 162, which makes the frame
            // 90 wide.
            x += 30 - 18;
            placeItem(dialog, group.frame, start, top, x - start, size);
        }
    }
    // The switch is useful only beside the locate group and at least one other. The button shown
    // names the form to change to: long while the box is short, short while it is long.
    bool fullSwitch = r.iToolBox && r.iLocateFilterTools && anotherToolGroup(r);
    showItem(dialog, DRAFTITEM_LONG_TOOL_BAR, fullSwitch && shortBox);
    showItem(dialog, DRAFTITEM_SHORT_TOOL_BAR, fullSwitch && !shortBox);
    if (fullSwitch) {
        placeItem(dialog, shortBox ? DRAFTITEM_LONG_TOOL_BAR : DRAFTITEM_SHORT_TOOL_BAR, x, top, 18, size);
        // The switch takes 30 units: 18 for the button and 12 for the space after it.
        x += 30;
    }
    return x;
}

// Enables both halves of a pair alike, so the state is right whichever half is showing. The
// buttons depend on the part they act on, the menu bar or the list.
void enableToolPairs(MSDialog* dialog, const DRAFT_DIALOG_SETTINGS& r)
{
    bool full = !shortToolBox(r);
    for (int id : {DRAFTITEM_ACROSS, DRAFTITEM_DOWN, DRAFTITEM_TOOLS_MENU, DRAFTITEM_TOOLS_MENU_OFF})
        enableItem(dialog, id, full && r.iMenuBar);
    enableItem(dialog, DRAFTITEM_FIT, full && r.iListBox);
    for (int id : {DRAFTITEM_ALL, DRAFTITEM_VISIBLE})
        enableItem(dialog, id, r.iMenuSizeTools && (r.iMenuBar || r.iListBox));
}
}  // namespace

void draftDialog_resize(MSDialog* dialog, int* width, int* height, bool applySize)
{
    DRAFT_DIALOG_SETTINGS* r = draftDialog_getSettings(dialog);
    if (!r)
        return;
    // The tool box starts below the menu bar, with the same factor of 1.5 as in
    // draftDialog_getDialogHeight.
    int top = r->iMenuBar == 1 ? int(mdlDialog_fontHeight(dialog) * 1.5) : 0;
    int contentWidth = layOutToolBox(dialog, *r, top);
    enableToolPairs(dialog, *r);
    int listTop = top + (r->iToolBox ? 37 : 0);
    // The tree and the list box take the same place, so at most one of them is shown.
    showItem(dialog, DRAFT_TREE_ID, r->iListBox && r->iUseTree);
    showItem(dialog, DRAFT_LISTBOX_ID, r->iListBox && !r->iUseTree);
    // Must follow the layout, which shows the first state of each pair; the update then puts the
    // right halves in place.
    draftDialog_update(dialog);
    int computed = mdlDialog_toPixels(dialog, draftDialog_getDialogHeight(r));
    // A .NET dockable window that is docked at the top or bottom keeps its size, and the caller's
    // width and height are left as they were.
    if (!mdlWindow_isNETDockable(dialog) || !isDocked(dialog)) {
        // A positive width is taken as given, while a height is raised to what the parts need:
        // with 102 computed, a request for 50 becomes 102 and one for 300 stays 300. A null or
        // non-positive value asks for the computed size.
        int w = width && *width > 0 ? *width : mdlDialog_toPixels(dialog, contentWidth);
        int h = height && *height > 0 ? std::max(*height, computed) : computed;
        // Without applySize the size is only reported back through the pointers.
        if (applySize) {
            BSIRect extent = dialog->extent;
            extent.corner.x = extent.origin.x + w;
            extent.corner.y = extent.origin.y + h;
            mdlWindow_extentSet(dialog, &extent);
        }
        if (width)
            *width = w;
        if (height)
            *height = h;
    }
    // Read after the window has been sized, so that the list fills the dialog's present extent and
    // not the requested one.
    int listWidth = mdlDialog_toDCoord(dialog, dialog->extent.corner.x - dialog->extent.origin.x);
    int listHeight = mdlDialog_toDCoord(dialog, dialog->extent.corner.y - dialog->extent.origin.y) - listTop;
    // In a window lower than the menu bar and tool box the height would turn negative, so it stops
    // at 0.
    placeItem(dialog, r->iUseTree ? DRAFT_TREE_ID : DRAFT_LISTBOX_ID, 0, listTop, listWidth, std::max(0, listHeight));
}

// The drafting dialogs' feature list boxes among the open dialogs'
// (featureListBox): found in the current or, without one, the first open
// drafting dialog (index its record index) and refilled, for every open
// dialog that shows its list, with the record's filters from its first
// feature or the loaded tables.
namespace {
RawItemHdr* draftListBox(MSDialog* dialog)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID, 0);
    return item ? item->rawItemP : nullptr;
}

RawItemHdr* findDraftList(int* index)
{
    MSDialog* dialog = draftDialog_get(true);
    RawItemHdr* listBox = dialog ? draftListBox(dialog) : nullptr;
    // The index is written only when a list box was found; otherwise the caller's value stays.
    if (listBox && index)
        *index = draftDialog_getIndex(dialog);
    return listBox;
}

void refreshDraftList(int index)
{
    // The index is used without a range check, so callers must stay within 0 and
    // DRAFT_DIALOG_COUNT - 1, as the loop in refreshDraftLists does.
    const DRAFT_DIALOG_SETTINGS& settings = gSettings.dialog.draft.dialog[index];
    // A dialog id of 0 marks a record without a dialog, so no search is made for it.
    MSDialog* dialog = settings.dialogId ? mdlDialog_find(settings.dialogId, nullptr) : nullptr;
    RawItemHdr* listBox = dialog ? draftListBox(dialog) : nullptr;
    if (!listBox || !settings.iListBox)
        return;
    TLLIB_SYMBOLOGYFEATURE* list = settings.firstFeature ? settings.firstFeature : gSettings.featureTableRoot;
    dialog_refreshFeatureListBox(listBox, list, FEATURE_LIST_MODE_DRAFTING, draftDialog_getFeatureFlagMaskP(index),
                                 draftDialog_getFeatureTypesP(index), draftDialog_getStringFilter(index),
                                 draftDialog_getFilterMode(index), false, settings.iShowEmptyGroups != 0, false, false);
}

void refreshDraftLists()
{
    for (int index = 0; index < DRAFT_DIALOG_COUNT; ++index)
        refreshDraftList(index);
}

// The address of this table is handed over, so it is an object that lives as long as the program.
const FeatureListBox_Owner draftLists = {findDraftList, refreshDraftLists};
// The comma expression makes the registration run while static objects are initialised; the
// variable itself is never read. The order among source files is not fixed, so the function called
// must not rely on other files' static objects being ready.
[[maybe_unused]] const bool draftListsRegistered = (featureListBox_setDraftingOwner(&draftLists), true);
}  // namespace

// The drafting dialogs among the shared dialog functions (dialog): a
// record's feature list (its tree when it uses one, else its list box), the
// current dialog's record and the cell chooser.
namespace {
RawItemHdr* recordFeatureList(int record)
{
    // The record number comes from outside, so it is checked before it indexes the array. This
    // also covers the -1 that currentRecord gives when no drafting dialog is open.
    if (record < 0 || record >= DRAFT_DIALOG_COUNT)
        return nullptr;
    const DRAFT_DIALOG_SETTINGS& settings = gSettings.dialog.draft.dialog[record];
    MSDialog* dialog = settings.dialogId ? mdlDialog_find(settings.dialogId, nullptr) : nullptr;
    // Without an open dialog this gives null, because featureListOf passes the null dialog on to
    // itemOf, which accepts it.
    return featureListOf(dialog, settings.iUseTree != 0);
}

int currentRecord()
{
    MSDialog* current = draftDialog_get(true);
    return current ? draftDialog_getIndex(current) : -1;
}

MSDialog* cellChooser() { return draftChooseCellHooks_getDialog(nullptr); }

const DIALOG_DRAFTING_OWNER draftingDialogs = {recordFeatureList, currentRecord, cellChooser};
// Registered in the same way as the list boxes above, before main starts or at the latest when the
// module is loaded.
[[maybe_unused]] const bool draftingDialogsRegistered = (dialog_setDraftingOwner(&draftingDialogs), true);
}  // namespace
