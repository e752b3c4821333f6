#include "mdlDialogMenu.h"

#include <map>

namespace {

struct MenuState
{
    DialogMenuBar cmdWin;
    std::map<int, DialogMenuBar> dialogs;   // by dialog id
};

MenuState& state()
{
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
    if (!item || mark < MENUMARK_None || mark > MENUMARK_Checked)
        return ERROR;
    item->mark = mark;
    return SUCCESS;
}

DialogMenu* dgnhost_menuBarAddMenu(DialogMenuBar* bar, int menuType, int menuId, const WChar* title)
{
    if (!bar)
        bar = mdlDialog_menuBarGetCmdWinP();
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

void dgnhost_clearCmdWinMenuBar() { state().cmdWin.menus.clear(); }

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
    menu->items.push_back(DialogMenuItem{itemId, label ? label : u"", true, mark});
    return &menu->items.back();
}
