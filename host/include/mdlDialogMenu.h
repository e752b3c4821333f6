// Menus of the headless stand-in host: the command window's menu bar and
// its text pull-down menus.
//
// A menu bar holds menus, each with a type (DITEM_PulldownMenu for a text
// pull-down menu), an id unique among the bar's menus of its type, a title
// and an enabled state. A menu holds items, each with an id (the host's
// search id), a label, an enabled state and a mark. Nothing is drawn; tests
// read the records. The host owns the command window's menu bar; the driver
// fills it (an application's menus) and dgnhost_resetDialogs empties it.
#pragma once
#include <deque>
#include <string>

#include "hostStrings.h"
#include "msDialog.h"
#include "msTypes.h"

// Marks of menu items.
constexpr int MENUMARK_None = 0;     // the item shows no mark box
constexpr int MENUMARK_Off = 1;      // an empty mark box
constexpr int MENUMARK_Checked = 2;  // a check mark

struct DialogMenuItem
{
    int id;
    WString label;
    bool enabled;
    int mark;  // MENUMARK_*
    // What choosing the item does: open a cascade (the id of a cascading
    // menu of the bar, 0: none) or run a command (the task that owns it,
    // its command number and its unparsed text).
    int cascadeId = 0;
    WString taskId;
    UInt64 commandNumber = 0;
    WString unparsed;  // the command text (an application's own text for the item)
    // Text pull-down items: a separator line ("sepr") instead of a text
    // item ("pdMI"), the mnemonic character (0: none), the icon from the
    // owning task's resources (0: none).
    bool separator = false;
    WChar mnemonic = 0;
    int iconId = 0;
    UInt32 iconType = 0;
    long hookId = 0;  // the item hook that hears the item chosen (0: none)
    // An entry that stands for a published variable (empty: none): a toggle
    // (no option value) switches it between 0 and 1, or with a mask those
    // bits; an option entry gives it its option value.
    std::string accessStr;
    bool isOption = false;
    Int64 optionValue = 0;
    UInt32 mask = 0;
};

struct DialogMenu
{
    int type;
    int id;
    WString title;
    bool enabled;
    std::deque<DialogMenuItem> items;  // a deque: items stay where they are as others are added
    long hookId = 0;                   // the hook that hears the menu-selection message (0: none)
    int iconId = 0;
};

struct DialogMenuBar
{
    std::deque<DialogMenu> menus;
    std::deque<DialogMenu> cascades;  // menus that items open, not shown on the bar itself
    // The item the user chose last (menu id and item id), while the
    // menu-selection message is sent; 0 otherwise.
    int chosenMenuId = 0;
    int chosenItemId = 0;
    // The item last chosen (dgnhost_menuBarChoose): its menu's id, whether
    // that menu is a cascade, and the item's index; -1: none.
    int selectedMenuId = 0;
    bool selectedInCascade = false;
    int selectedItem = -1;
};

// The menu-selection message that a menu's hook receives when the user
// chooses one of its items (a DialogItemMessage of this type, the menu's
// id as its dialog id).
constexpr int DITEM_MESSAGE_MENUSELECTION = 54;
// The command window's main pull-down menu of an application.
constexpr int MENUID_APPLICATION_PULLDOWN = 30525;

// What mdlDialog_textPDMItemGetInfo reports of an item.
struct TextPDMItemInfo
{
    WString label;
    int cascadeId;  // 0: the item runs a command
    WString taskId;
    UInt64 commandNumber;
    WString unparsed;
};

// The command window's menu bar (never null in the stand-in).
DialogMenuBar* mdlDialog_menuBarGetCmdWinP();
// The menus shown on the bar, in order: their number and the menu at an
// index (null outside them or for a null bar).
int mdlDialog_menuBarGetNMenus(DialogMenuBar* bar);
DialogMenu* mdlDialog_menuBarGetMenu(DialogMenuBar* bar, int index);
// The menu's title; null for a null menu.
const WChar* mdlDialog_menuBarMenuGetTitle(DialogMenu* menu);
// The menu's items: their number and the item at an index (null outside).
int mdlDialog_menuBarGetNItems(DialogMenu* menu);
DialogMenuItem* mdlDialog_menuBarGetItem(DialogMenu* menu, int index);
// The item's label, cascade, task, command number and unparsed text. ERROR
// for a null argument.
StatusInt mdlDialog_textPDMItemGetInfo(TextPDMItemInfo* info, const DialogMenuItem* item);
// The bar's cascading menu of that id; null when none.
DialogMenu* mdlDialog_menuBarFindCascade(DialogMenuBar* bar, int cascadeId);
// The bar's menu of that type and id; null when none or for a null bar.
DialogMenu* mdlDialog_menuBarFindMenu(DialogMenuBar* bar, int menuType, int menuId);
// The first item of that id in the bar's menus of that type; null when none.
DialogMenuItem* mdlDialog_menuBarFindItem(DialogMenuBar* bar, int menuType, int itemId);
// The menu's item of that id; null when none or for a null menu.
DialogMenuItem* mdlDialog_menuFindItem(DialogMenu* menu, int itemId);
// Enabled states, labels and marks; ERROR for a null menu or item, or a mark
// that is not MENUMARK_*.
StatusInt mdlDialog_menuSetEnabled(DialogMenu* menu, bool enabled);
StatusInt mdlDialog_menuItemSetEnabled(DialogMenuItem* item, bool enabled);
StatusInt mdlDialog_menuItemSetLabel(DialogMenuItem* item, const WChar* label);
StatusInt mdlDialog_menuItemSetMark(DialogMenuItem* item, int mark);

// ---- dialog menu bars ------------------------------------------------------------
// The menu bar of the dialog with that id (a dialog's own bar, as its menu-bar
// item holds it); the host keeps one bar a dialog id. Never null.
DialogMenuBar* mdlDialog_menuBarGetDialogP(int dialogId);
// Empties a bar (its menus and their items); ERROR for null.
StatusInt mdlDialog_menuBarClear(DialogMenuBar* bar);
// Adds an enabled menu at the end of the bar; null for a null bar or a menu
// whose type and id the bar already has.
DialogMenu* mdlDialog_menuBarInsertMenu(DialogMenuBar* bar, int menuType, int menuId, const WChar* title);
// Adds an enabled item with the mark at the end of the menu; null for a null
// menu or a mark that is not MENUMARK_*.
DialogMenuItem* mdlDialog_menuInsertItem(DialogMenu* menu, int itemId, const WChar* label, int mark);

// Inserts a menu of the type and id before the menu at the position (-1 or
// past the last: at the end); null for a null bar or a type and id it
// already has.
DialogMenu* mdlDialog_menuBarInsertMenuAt(DialogMenuBar* bar, int menuType, int menuId, const WChar* title,
                                          int position);
// Inserts an item before the item at the position (-1 or past the last: at
// the end). A label holding "~" takes the character after it as the
// mnemonic and shows without the "~". Null for a null menu or a mark that
// is not MENUMARK_*.
DialogMenuItem* mdlDialog_menuInsertItemAt(DialogMenu* menu, int itemId, const WChar* label, int mark, int position);
// Inserts a separator line before the item at the position.
DialogMenuItem* mdlDialog_menuInsertSeparatorAt(DialogMenu* menu, int itemId, int position);
// Gives an item the icon of the running task's resources. ERROR for null.
StatusInt mdlDialog_menuItemSetIcon(DialogMenuItem* item, UInt32 iconType, int iconId);
// The menu's hook (a published hook id) for the menu-selection message.
StatusInt mdlDialog_menuSetHook(DialogMenu* menu, long hookId);
// The item the user chose while its menu's hook hears the selection; null
// otherwise.
DialogMenuItem* mdlDialog_menuBarGetChosenItem(DialogMenuBar* bar);

// ---- menus that applications build ------------------------------------------------
// The menu-bar item of a dialog (its items are the bar of mdlDialog_menuBarGetDialogP).
constexpr int DITEM_MenuBar = dialogItemTypeCode('M', 'B', 'a', 'r');
// Item types of menus kept in resources (the text form's `itemlist` block
// with a title): a menu item (label, id, command, value = its mark), a
// separator, and a sub-menu whose id names another such list.
constexpr int DITEM_MenuItem = dialogItemTypeCode('M', 'I', 't', 'm');
constexpr int DITEM_MenuSeparator = dialogItemTypeCode('S', 'e', 'p', 'r');
constexpr int DITEM_SubMenu = dialogItemTypeCode('M', 'S', 'u', 'b');
// Adds a pull-down menu with an icon at the end of the bar; null as for
// mdlDialog_menuBarInsertMenu.
DialogMenu* mdlDialog_menuBarInsertMenuEx(DialogMenuBar* bar, int menuId, const WChar* title, int iconId);
// Inserts a copy of the item before the menu's first item with that id
// (at the end for 0 or when there is none); the new record, null for a
// null menu.
DialogMenuItem* mdlDialog_menuInsertItemBefore(DialogMenu* menu, int beforeItemId, const DialogMenuItem& item);
// Adds a cascading menu of that id to the bar and, before the parent's
// item beforeItemId (at the end for 0 or when none), an item that opens it with the
// label, icon, hook and search id; the new menu, null for a null bar or
// parent or a cascade id the bar already has.
DialogMenu* mdlDialog_menuBarInsertCascade(DialogMenuBar* bar, DialogMenu* parent, int beforeItemId, int menuId,
                                           const WChar* label, int iconId, long hookId, int searchId);
// Adds the menu kept in the resource file (null: the open files) as a
// pull-down menu at the end of the bar, its sub-menus as cascades. ERROR
// when there is no such menu or the bar has it already.
StatusInt mdlDialog_menuBarLoadMenu(DialogMenuBar* bar, void* rscFile, int menuId);
// The width of the bar as laid out in the dialog's font (pixels): each
// menu title (its "~" not counted) plus twice the font height.
int mdlDialog_menuBarGetWidth(MSDialog* dialog, DialogMenuBar* bar);
// The item last chosen on the bar: its menu and index. ERROR when none.
StatusInt mdlDialog_menuBarGetSelection(DialogMenuBar* bar, DialogMenu** menu, int* itemIndex);
// A menu of the bar or one of its cascades by id; null when none.
DialogMenu* mdlDialog_menuBarFindAnyMenu(DialogMenuBar* bar, int menuId);

// ---- pop-up menus ---------------------------------------------------------------------
// A pop-up menu is a menu kept in the resource file that the host opens over
// a dialog: the one a dialog hook hands back in PREBUTTON's popupMenuId, or
// a pop-up icon's. How its entries mark and act on published variables is
// described with the driver functions that open and choose them
// (host/driver/mdlDialogMenuDriver.h).
