/*
 * Keeps menu bars in memory, one for the command window and one per dialog id, and lets callers
 * build, search, edit and walk them. Bars own their menus and menus own their items, so the
 * pointers handed out here point into those containers. A caller gets a bar, adds menus and then
 * items, and attaches a hook id to a menu. dgnhost_chooseMenuItem then needs that hook: it records
 * the choice on the bar, calls the hook, and clears the choice again.
 */
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"

#include "msDialog.h"
#include <map>

namespace {

struct MenuState
{
    DialogMenuBar cmdWin;
    std::map<int, DialogMenuBar> dialogs;  // by dialog id
};

MenuState& state()
{
    // Built on the first call, so code running during static initialisation in another source file
    // can already use it.
    static MenuState s;
    return s;
}

}  // namespace

DialogMenuBar* mdlDialog_menuBarGetCmdWinP() { return &state().cmdWin; }

DialogMenu* mdlDialog_menuBarFindMenu(DialogMenuBar* bar, int menuType, int menuId)
{
    if (!bar)
        return nullptr;
    for (DialogMenu& menu : bar->menus)
        if (menu.type == menuType && menu.id == menuId)
            return &menu;
    return nullptr;
}

DialogMenuItem* mdlDialog_menuBarFindItem(DialogMenuBar* bar, int menuType, int itemId)
{
    if (!bar)
        return nullptr;
    // A type may occur on several menus with different ids, so a miss in one matching menu moves
    // on to the next.
    for (DialogMenu& menu : bar->menus)
        if (menu.type == menuType)
            if (DialogMenuItem* item = mdlDialog_menuFindItem(&menu, itemId))
                return item;
    return nullptr;
}

DialogMenuItem* mdlDialog_menuFindItem(DialogMenu* menu, int itemId)
{
    if (!menu)
        return nullptr;
    for (DialogMenuItem& item : menu->items)
        if (item.id == itemId)
            return &item;
    return nullptr;
}

StatusInt mdlDialog_menuSetEnabled(DialogMenu* menu, bool enabled)
{
    if (!menu)
        return ERROR;
    menu->enabled = enabled;
    return SUCCESS;
}

StatusInt mdlDialog_menuItemSetEnabled(DialogMenuItem* item, bool enabled)
{
    if (!item)
        return ERROR;
    item->enabled = enabled;
    return SUCCESS;
}

StatusInt mdlDialog_menuItemSetLabel(DialogMenuItem* item, const WChar* label)
{
    if (!item)
        return ERROR;
    item->label = label ? label : u"";
    return SUCCESS;
}

StatusInt mdlDialog_menuItemSetMark(DialogMenuItem* item, int mark)
{
    // Marks are accepted as a range from MENUMARK_None to MENUMARK_Checked; anything outside it
    // leaves the old mark in place.
    if (!item || mark < MENUMARK_None || mark > MENUMARK_Checked)
        return ERROR;
    item->mark = mark;
    return SUCCESS;
}

DialogMenu* dgnhost_menuBarAddMenu(DialogMenuBar* bar, int menuType, int menuId, const WChar* title)
{
    // A null bar means the command window's bar here, whereas mdlDialog_menuBarInsertMenu rejects
    // null.
    if (!bar)
        bar = mdlDialog_menuBarGetCmdWinP();
    // The type and id pair is unique within a bar. A repeat returns null and leaves the existing
    // menu untouched, so null does not hand back the earlier menu.
    if (mdlDialog_menuBarFindMenu(bar, menuType, menuId))
        return nullptr;
    bar->menus.push_back(DialogMenu{menuType, menuId, WString(title ? title : u""), true, {}});
    return &bar->menus.back();
}

DialogMenuItem* dgnhost_menuAddItem(DialogMenu* menu, int itemId, const WChar* label)
{
    if (!menu)
        return nullptr;
    menu->items.push_back(DialogMenuItem{itemId, WString(label ? label : u""), true, MENUMARK_None});
    return &menu->items.back();
}

// The map creates an empty bar the first time an id is asked for, so the result is not null.
// Adding further dialogs does not move existing map entries, so the pointer stays good.
DialogMenuBar* mdlDialog_menuBarGetDialogP(int dialogId) { return &state().dialogs[dialogId]; }

StatusInt mdlDialog_menuBarClear(DialogMenuBar* bar)
{
    if (!bar)
        return ERROR;
    bar->menus.clear();
    return SUCCESS;
}

DialogMenu* mdlDialog_menuBarInsertMenu(DialogMenuBar* bar, int menuType, int menuId, const WChar* title)
{
    if (!bar || mdlDialog_menuBarFindMenu(bar, menuType, menuId))
        return nullptr;
    bar->menus.push_back(DialogMenu{menuType, menuId, title ? title : u"", true, {}});
    return &bar->menus.back();
}

DialogMenuItem* mdlDialog_menuInsertItem(DialogMenu* menu, int itemId, const WChar* label, int mark)
{
    if (!menu || mark < MENUMARK_None || mark > MENUMARK_Checked)
        return nullptr;
    // The label is stored as given, including any "~"; only mdlDialog_menuInsertItemAt splits out
    // a mnemonic.
    menu->items.push_back(DialogMenuItem{itemId, label ? label : u"", true, mark});
    return &menu->items.back();
}

void dgnhost_clearCmdWinMenuBar()
{
    state().cmdWin.menus.clear();
    state().cmdWin.cascades.clear();
}

int mdlDialog_menuBarGetNMenus(DialogMenuBar* bar) { return bar ? static_cast<int>(bar->menus.size()) : 0; }

DialogMenu* mdlDialog_menuBarGetMenu(DialogMenuBar* bar, int index)
{
    if (!bar || index < 0 || index >= static_cast<int>(bar->menus.size()))
        return nullptr;
    return &bar->menus[static_cast<size_t>(index)];
}

// The text belongs to the menu, so the pointer must not be kept after the title changes or the
// menu is moved or removed.
const WChar* mdlDialog_menuBarMenuGetTitle(DialogMenu* menu) { return menu ? menu->title.c_str() : nullptr; }

int mdlDialog_menuBarGetNItems(DialogMenu* menu) { return menu ? static_cast<int>(menu->items.size()) : 0; }

DialogMenuItem* mdlDialog_menuBarGetItem(DialogMenu* menu, int index)
{
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size()))
        return nullptr;
    return &menu->items[static_cast<size_t>(index)];
}

StatusInt mdlDialog_textPDMItemGetInfo(TextPDMItemInfo* info, const DialogMenuItem* item)
{
    if (!info || !item)
        return ERROR;
    *info = TextPDMItemInfo{item->label, item->cascadeId, item->taskId, item->commandNumber, item->unparsed};
    return SUCCESS;
}

DialogMenu* mdlDialog_menuBarFindCascade(DialogMenuBar* bar, int cascadeId)
{
    if (!bar)
        return nullptr;
    // Cascades sit in their own list and are matched by id alone, so menu lookups and counts on
    // the bar do not see them.
    for (DialogMenu& menu : bar->cascades)
        if (menu.id == cascadeId)
            return &menu;
    return nullptr;
}

DialogMenu* dgnhost_menuBarAddCascade(DialogMenuBar* bar, int cascadeId, const WChar* title)
{
    if (!bar)
        bar = mdlDialog_menuBarGetCmdWinP();
    if (mdlDialog_menuBarFindCascade(bar, cascadeId))
        return nullptr;
    bar->cascades.push_back(DialogMenu{DITEM_PulldownMenu, cascadeId, WString(title ? title : u""), true, {}});
    return &bar->cascades.back();
}

namespace {
// The label without its "~" and the character after the first "~".
WString withoutMnemonic(const WChar* label, WChar* mnemonic)
{
    WString out;
    *mnemonic = 0;
    for (const WChar* c = label ? label : u""; *c; ++c) {
        // A "~" at the very end has no character to mark and stays in the text. For example, "Save
        // ~As" gives "Save As" with mnemonic 'A'; later markers are dropped but do not replace the
        // first mnemonic.
        if (*c == u'~' && c[1]) {
            if (!*mnemonic)
                *mnemonic = c[1];
            continue;
        }
        out += *c;
    }
    return out;
}

template <typename List>
typename List::iterator at(List& list, int position)
{
    // Any position outside the list means append. With three entries, 1 inserts before the second,
    // while -1 and 3 both go to the end.
    if (position < 0 || size_t(position) >= list.size())
        return list.end();
    return list.begin() + position;
}
}  // namespace

DialogMenu* mdlDialog_menuBarInsertMenuAt(DialogMenuBar* bar, int menuType, int menuId, const WChar* title,
                                          int position)
{
    if (!bar || mdlDialog_menuBarFindMenu(bar, menuType, menuId))
        return nullptr;
    DialogMenu menu{menuType, menuId, title ? title : u"", true, {}};
    // Insertion can shift the other menus, so pointers obtained earlier must be looked up again.
    return &*bar->menus.insert(at(bar->menus, position), menu);
}

DialogMenuItem* mdlDialog_menuInsertItemAt(DialogMenu* menu, int itemId, const WChar* label, int mark, int position)
{
    if (!menu || mark < MENUMARK_None || mark > MENUMARK_Checked)
        return nullptr;
    DialogMenuItem item{itemId, u"", true, mark};
    // One pass over the label fills both fields, which is why the item starts with empty text.
    item.label = withoutMnemonic(label, &item.mnemonic);
    return &*menu->items.insert(at(menu->items, position), item);
}

DialogMenuItem* mdlDialog_menuInsertSeparatorAt(DialogMenu* menu, int itemId, int position)
{
    DialogMenuItem* item = mdlDialog_menuInsertItemAt(menu, itemId, u"", MENUMARK_None, position);
    if (item)
        item->separator = true;
    return item;
}

StatusInt mdlDialog_menuItemSetIcon(DialogMenuItem* item, UInt32 iconType, int iconId)
{
    if (!item)
        return ERROR;
    item->iconType = iconType;
    item->iconId = iconId;
    return SUCCESS;
}

StatusInt mdlDialog_menuSetHook(DialogMenu* menu, long hookId)
{
    if (!menu)
        return ERROR;
    menu->hookId = hookId;
    return SUCCESS;
}

DialogMenuItem* mdlDialog_menuBarGetChosenItem(DialogMenuBar* bar)
{
    // A chosenMenuId of zero means no choice is in progress, which is the state outside a hook
    // call.
    if (!bar || !bar->chosenMenuId)
        return nullptr;
    for (DialogMenu& menu : bar->menus)
        if (menu.id == bar->chosenMenuId)
            return mdlDialog_menuFindItem(&menu, bar->chosenItemId);
    return nullptr;
}

StatusInt dgnhost_chooseMenuItem(DialogMenuBar* bar, int menuType, int menuId, int itemId)
{
    if (!bar)
        bar = mdlDialog_menuBarGetCmdWinP();
    DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, menuType, menuId);
    // A menu without a hook id counts as a failure, since nobody would receive the choice.
    if (!menu || !mdlDialog_menuFindItem(menu, itemId) || !menu->hookId)
        return ERROR;
    auto hook = reinterpret_cast<DialogItemHookFunc>(mdlDialog_hookFind(menu->hookId));
    if (!hook)
        return ERROR;
    // Set only after every check has passed, so an ERROR return leaves no choice behind. The hook
    // can then call mdlDialog_menuBarGetChosenItem on this bar to learn which item was picked, as
    // the message carries only the menu id.
    bar->chosenMenuId = menuId;
    bar->chosenItemId = itemId;
    DialogItemMessage message{};
    message.messageType = DITEM_MESSAGE_MENUSELECTION;
    message.dialogId = menuId;
    message.msgUnderstood = true;
    hook(&message);
    // The choice lasts only for the hook call; a hook that needs it later must save it.
    bar->chosenMenuId = 0;
    bar->chosenItemId = 0;
    return SUCCESS;
}
