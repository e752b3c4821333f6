// Menus that applications build in their dialogs' menu bars.
#include "mdlCommandQueuePrivate.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"

#include <algorithm>

#include "msDialog.h"
#include "msResourcePrivate.h"
#include "msValueDescr.h"

namespace {

// Both an id of 0 and an id that no item carries give the end position, so an insert there
// appends.
std::deque<DialogMenuItem>::iterator positionBefore(DialogMenu* menu, int beforeItemId)
{
    if (beforeItemId == 0)
        return menu->items.end();
    return std::find_if(menu->items.begin(), menu->items.end(),
                        [beforeItemId](const DialogMenuItem& item) { return item.id == beforeItemId; });
}

// Every '~' is dropped, so "~File" is measured as "File"; a doubled "~~" disappears as well.
WString withoutMnemonic(const WString& title)
{
    WString out;
    for (WChar c : title)
        if (c != u'~')
            out += c;
    return out;
}

// An entry on a published variable: its value is the option's value (a
// toggle without one); it shows a mark box, marked when a pop-up menu opens.
void takeAccess(DialogMenuItem& item, const ItemResource& r)
{
    item.accessStr = r.access;
    item.mask = r.mask;
    // Off rather than None: the entry keeps a mark box even before the variable has been read.
    item.mark = MENUMARK_Off;
    MSValueDescr value;
    // Only a value that converts to an integer makes an option: "12" gives optionValue 12.
    // Otherwise isOption stays unset, and choosing the entry flips the mask bits or switches
    // between 0 and 1.
    if (r.hasValue && MSValueDescr(r.value.c_str()).ConvertTo(VALUEFMT_Int64, value)) {
        item.isOption = true;
        item.optionValue = value.GetInt64();
    }
}

// Fills a menu from its resource list; sub-menus become cascades of the bar.
StatusInt fillMenu(DialogMenuBar* bar, DialogMenu* menu, void* rscFile, const DialogResource& list, int depth)
{
    // The pull-down itself is depth 0, so sixteen levels of sub-menus fit below it and a
    // seventeenth ends the load with ERROR.
    if (depth > 16)
        return ERROR;
    for (const ItemResource& r : list.items) {
        if (r.type == DITEM_MenuSeparator) {
            DialogMenuItem item{r.id, u"", true, MENUMARK_None};
            item.separator = true;
            menu->items.push_back(item);
        } else if (r.type == DITEM_SubMenu) {
            const DialogResource* sub = rscPrivate_findDialog(static_cast<RscFileHandle>(rscFile), r.id);
            // The resource id serves as the cascade's menu id and as the id of the entry that
            // opens it. The cascade is added before the sub-list is checked, so an ERROR leaves
            // entries behind; dgnhost_openPopupMenu throws its whole bar away in that case.
            DialogMenu* cascade =
                mdlDialog_menuBarInsertCascade(bar, menu, 0, r.id, r.label.c_str(), 0, r.hookId, r.id);
            if (!sub || !cascade || fillMenu(bar, cascade, rscFile, *sub, depth + 1) != SUCCESS)
                return ERROR;
        } else {
            DialogMenuItem item{r.id, r.label, true, MENUMARK_None};
            item.commandNumber = r.command;
            item.hookId = r.hookId;
            if (!r.access.empty())
                takeAccess(item, r);
            else if (r.hasValue && !r.value.empty())
                item.mark = std::clamp(static_cast<int>(r.value[0] - u'0'), MENUMARK_None, MENUMARK_Checked);
            menu->items.push_back(item);
        }
    }
    return SUCCESS;
}

}  // namespace

DialogMenu* mdlDialog_menuBarInsertMenuEx(DialogMenuBar* bar, int menuId, const WChar* title, int iconId)
{
    DialogMenu* menu = mdlDialog_menuBarInsertMenu(bar, DITEM_PulldownMenu, menuId, title);
    if (menu)
        menu->iconId = iconId;
    return menu;
}

// The result points into the deque. An insert in the middle invalidates item pointers obtained
// earlier, while an append leaves them valid.
DialogMenuItem* mdlDialog_menuInsertItemBefore(DialogMenu* menu, int beforeItemId, const DialogMenuItem& item)
{
    if (!menu)
        return nullptr;
    auto at = positionBefore(menu, beforeItemId);
    return &*menu->items.insert(at, item);
}

DialogMenu* mdlDialog_menuBarInsertCascade(DialogMenuBar* bar, DialogMenu* parent, int beforeItemId, int menuId,
                                           const WChar* label, int iconId, long hookId, int searchId)
{
    // Cascades are found by menu id alone, so a second one with the same id is refused.
    if (!bar || !parent || mdlDialog_menuBarFindCascade(bar, menuId))
        return nullptr;
    // The parent may itself be a cascade of this bar and is used again below, so the container
    // must keep its elements' addresses when it grows.
    bar->cascades.push_back(DialogMenu{DITEM_PulldownMenu, menuId, WString(label ? label : u""), true, {}});
    DialogMenu* cascade = &bar->cascades.back();
    cascade->iconId = iconId;
    DialogMenuItem item{searchId, WString(label ? label : u""), true, MENUMARK_None};
    // The entry refers to its cascade by id, not by pointer; its own id is searchId, which may
    // differ from menuId.
    item.cascadeId = menuId;
    item.iconId = iconId;
    item.hookId = hookId;
    mdlDialog_menuInsertItemBefore(parent, beforeItemId, item);
    return cascade;
}

StatusInt mdlDialog_menuBarLoadMenu(DialogMenuBar* bar, void* rscFile, int menuId)
{
    const DialogResource* list = rscPrivate_findDialog(static_cast<RscFileHandle>(rscFile), menuId);
    if (!bar || !list)
        return ERROR;
    DialogMenu* menu = mdlDialog_menuBarInsertMenu(bar, DITEM_PulldownMenu, menuId, list->title.c_str());
    if (!menu)
        return ERROR;
    return fillMenu(bar, menu, rscFile, *list, 0);
}

int mdlDialog_menuBarGetWidth(MSDialog* dialog, DialogMenuBar* bar)
{
    if (!bar)
        return 0;
    int width = 0;
    // Each title gets two font heights of spacing: titles 30 and 40 wide with a font height of 10
    // give 50 + 60 = 110.
    for (const DialogMenu& menu : bar->menus)
        width += mdlDialog_stringWidth(dialog, withoutMnemonic(menu.title).c_str()) + 2 * mdlDialog_fontHeight(dialog);
    return width;
}

// A pull-down menu wins over a cascade with the same id, the same order that dgnhost_menuBarChoose
// uses.
DialogMenu* mdlDialog_menuBarFindAnyMenu(DialogMenuBar* bar, int menuId)
{
    if (!bar)
        return nullptr;
    if (DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, menuId))
        return menu;
    return mdlDialog_menuBarFindCascade(bar, menuId);
}

StatusInt mdlDialog_menuBarGetSelection(DialogMenuBar* bar, DialogMenu** menu, int* itemIndex)
{
    if (!bar || bar->selectedItem < 0)
        return ERROR;
    // The selection is kept as ids and looked up anew, so it gives ERROR once its menu can no
    // longer be found. Either output pointer may be null.
    DialogMenu* chosen = bar->selectedInCascade
                             ? mdlDialog_menuBarFindCascade(bar, bar->selectedMenuId)
                             : mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, bar->selectedMenuId);
    if (!chosen)
        return ERROR;
    if (menu)
        *menu = chosen;
    if (itemIndex)
        *itemIndex = bar->selectedItem;
    return SUCCESS;
}

namespace {
// A chosen item's command, queued as a push button's is.
void runCommand(const DialogMenuItem& item)
{
    if (item.commandNumber)
        cmdQueuePrivate_queueButtonCommand(item.commandNumber, 0);
}
}  // namespace

StatusInt dgnhost_menuBarChoose(MSDialog* dialog, int menuId, int itemIndex)
{
    if (!dialog)
        return ERROR;
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(dialog->dialogId);
    DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, menuId);
    bool cascade = false;
    if (!menu) {
        menu = mdlDialog_menuBarFindCascade(bar, menuId);
        cascade = true;
    }
    DialogMenuItem* item = mdlDialog_menuBarGetItem(menu, itemIndex);
    if (!item || item->separator || !item->enabled)
        return ERROR;
    // Recorded before the hook runs, so that the hook can ask mdlDialog_menuBarGetSelection what
    // was chosen.
    bar->selectedMenuId = menuId;
    bar->selectedInCascade = cascade;
    bar->selectedItem = itemIndex;
    auto hook = reinterpret_cast<DialogItemHookFunc>(mdlDialog_hookFind(item->hookId));
    if (!hook) {
        runCommand(*item);
        return SUCCESS;
    }
    DialogItemMessage m{};
    m.messageType = DITEM_MESSAGE_BUTTON;
    m.dialogId = dialog->dialogId;
    m.db = dialog;
    for (DialogItem* candidate : dialog->items)
        if (candidate->type == DITEM_MenuBar)
            m.dialogItemP = candidate;
    // The hook gets index -1 and a null item when the dialog has no menu bar item.
    m.itemIndex = m.dialogItemP ? m.dialogItemP->itemIndex : -1;
    // Starts out true, so a hook that leaves it alone has dealt with the choice and the command is
    // not queued. A hook that clears it passes the choice on to runCommand.
    m.msgUnderstood = true;
    m.u.button.buttonNumber = BUTTON_DATA;
    m.u.button.buttonTrans = BUTTONTRANS_UP;
    m.u.button.clickCount = 1;
    hook(&m);
    if (!m.msgUnderstood)
        runCommand(*item);
    return SUCCESS;
}
