// The driver of the menus (mdlDialogMenu.h): the dgnhost_* functions with which
// tests, the dgnhost program, the benchmarks and the fuzz harnesses set up, act
// as the user on and read back this part of the host. The plug-in uses
// mdlDialogMenu.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlDialogMenu.h"

// The user chooses the item of the menu (the bar null: the command
// window's): the menu's hook receives DITEM_MESSAGE_MENUSELECTION while the
// item is the bar's chosen one. ERROR when there is no such menu or item
// or the menu has no hook; else SUCCESS.
StatusInt dgnhost_chooseMenuItem(DialogMenuBar* bar, int menuType, int menuId, int itemId);

// ---- menus built and chosen by the driver ------------------------------------------
// The user chooses the item at that index of the dialog's menu (on its bar or
// a cascade): the bar records the selection and the item's hook receives
// DITEM_MESSAGE_BUTTON with button BUTTON_DATA (on the dialog's menu-bar
// item when it has one); when the item has no hook, or its hook does not
// understand the message, the item's command (command=) is queued as a
// push button's is. ERROR for an unknown dialog, menu or item, a separator
// or a disabled item.
StatusInt dgnhost_menuBarChoose(MSDialog* dialog, int menuId, int itemIndex);
// Adds an enabled menu to the bar (null: the command window's), or an enabled
// item without a mark to the menu; the new record, or null for a null menu
// or for a menu whose type and id the bar already has.
DialogMenu* dgnhost_menuBarAddMenu(DialogMenuBar* bar, int menuType, int menuId, const WChar* title);
DialogMenuItem* dgnhost_menuAddItem(DialogMenu* menu, int itemId, const WChar* label);
// Adds a cascading menu to the bar (null: the command window's); null for a
// cascade id the bar already has. An item opens it through its cascadeId.
DialogMenu* dgnhost_menuBarAddCascade(DialogMenuBar* bar, int cascadeId, const WChar* title);
// Empties the command window's menu bar.
void dgnhost_clearCmdWinMenuBar();

// ---- pop-up menus ---------------------------------------------------------------------
// A pop-up menu is a menu kept in the resource file (an `itemlist` of MItm,
// Sepr and MSub entries) that the host opens over a dialog: the one a
// dialog hook hands back in PREBUTTON's popupMenuId (dgnhost_rightClickListBox,
// dgnhost_preButtonOnItem), or a pop-up icon's (an IPop item opens the item
// list of its own id, dgnhost_pressPopupIcon). One is open at a time;
// choosing an entry closes it.
//
// An entry may stand for a published variable (`access="..."` in the
// resource): a toggle entry switches it between 0 and 1 (with `mask=`, only
// those bits), an option entry (`value=`) gives it that value. Opening the
// menu marks each such entry from the variable (MENUMARK_Checked while the
// toggle is on or the variable holds the option's value, else MENUMARK_Off)
// and sends each entry that has a hook DITEM_MESSAGE_SYNCHRONIZE, in which
// the hook may set the entry's enabled state (mdlDialog_rItemEnabledStateSet
// on the message's item). The hooks' messages carry the dialog the menu was
// opened over (db, dialogId) and the entry as an item of type DITEM_MenuItem
// with its id, label and access string (dialogItemP; it is none of the
// dialog's items: itemIndex -1).

// Opens the pop-up menu over the dialog, closing one that is open. ERROR for
// a dialog that is not open or a menu the open resource files do not hold.
StatusInt dgnhost_openPopupMenu(MSDialog* dialog, int menuId);
// The open pop-up menu (menuId 0 or its own id) or one of its sub-menus (by
// the sub-menu's id); null when none is open, its dialog closed, or it has no
// such sub-menu.
DialogMenu* dgnhost_popupMenu(int menuId);
// The user chooses the entry at that index of the open pop-up menu or of its
// sub-menu menuId (0: the pop-up menu itself). The menu closes, then:
// - an entry on a variable: the variable takes its new value and the
//   entry's hook hears DITEM_MESSAGE_STATECHANGED (changed: whether the
//   value changed);
// - another entry with a hook: DITEM_MESSAGE_BUTTON, BUTTON_DATA, up;
// - an entry with a command number: the command is queued as a push
//   button's.
// ERROR, the menu left open, when none is open or for no such menu or entry,
// a separator, a sub-menu's own entry or a disabled entry; ERROR and the
// menu closed when its dialog closed meanwhile.
StatusInt dgnhost_choosePopupMenuItem(int menuId, int itemIndex);
// The user presses a pop-up icon: the menu of the icon's id opens over the
// dialog. ERROR for a missing, hidden or disabled icon or a missing menu.
StatusInt dgnhost_pressPopupIcon(MSDialog* dialog, int itemId);
// Closes the open pop-up menu, as a click elsewhere does (also
// dgnhost_resetDialogs).
void dgnhost_closePopupMenu();
