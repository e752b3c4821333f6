// menu: the main menu file and the start-up variables of auto-start.
#pragma once
#include "tlTypes.h"

struct DialogMenu;
struct DialogMenuBar;
struct DialogItemMessage;

// Hook 41022: the main menu's pull-down.
constexpr long MENU_HOOK_PULLDOWN = 41022;

// The menu file and its template: the server folder's "Menus" sub-folder
// and the file named by the host product's name with the extension "menu",
// unless the variable (level User) names another; the template is
// "Bentley_Platforms_Template.menu" in the menu file's folder. 0, or
// 0x8000 for a null output.
int menu_getPath(TChar* menuPath, TChar* templatePath, const TChar* variableName);
// Removes every member equal to "Trelvamond" (without regard to case) from
// _USTN_FIRSTDGNFILE and _USTN_NEWDGNFILE and defines both again at level
// Application, each remaining member followed by ";". A value longer than
// the host's 512 characters is left as it is: cutting it would lose members.
void menu_removeStartupVars();
// Whether the host starts the plug-in: its task id is one of the
// ";"-separated members of _USTN_FIRSTDGNFILE (case ignored). When the
// variable is set, *locked and *level (either may be null) receive whether
// it is locked and the level it is defined at; false without the variable.
bool menu_checkIfAutoStart(bool* locked, int* level);
// Sends each ";"-separated part of a menu item's text as a key-in, in order;
// literally unless the part's second character is ",". The parts sent.
int menu_sendItemKeyins(const TChar* text);
// 0x03090000: the Auto-Start toggle. An argument beginning with "Q" (as in
// "QUIET") switches off without asking and shows no closing message; with
// auto-start off it still asks. A start-up variable locked by the workspace
// or defined above level Application is only reported.
int cmd_trelvamond_autostart(const TChar* unparsed);
// 0x03020000: the Auto-Login toggle (connects first when nobody is logged
// in); refused with a message when _TRELVAMOND_AUTOLOGIN_USERDEFINED is off.
int cmd_trelvamond_autologin(const TChar* unparsed);

// ---- menu builders ----
// Inserts a text item into the menu before the item at the position (-1:
// at the end). The label is required: "~" marks the mnemonic, a label
// beginning with "-" makes a separator; any other item belongs to this task
// and, when given, carries the key-in text (sent when chosen), the command
// number, the mark (MENUMARK_*) and the icon of this application's
// resources (iconId above 0). 0; 0x8000 for a null menu or label, an item
// id of 0, or when the host refuses.
int dialogMenu_insertMenuItem(DialogMenu* menu, int itemId, int position, const TChar* label, const TChar* keyin,
                              UInt64 commandNumber, int mark, int iconId, UInt32 iconType);
// Inserts a pull-down menu into the bar before the menu at the position
// (-1: at the end) and gives it the title when one is given; null when the
// host refuses.
DialogMenu* dialog_insertMainMenu(DialogMenuBar* bar, int menuId, const TChar* title, int position);
// Inserts an item that opens the sub-menu of that id; the icon only when
// both icon values are given. 0; 0x8000 for a null menu or label.
int dialog_insertSubMenu(DialogMenu* menu, int itemId, int position, const TChar* label, int subMenuId, int iconId,
                         UInt32 iconType);
// Inserts a pull-down menu before the last menu of the command window's
// menu bar (at the end of an empty bar). Null without a bar.
DialogMenu* menu_insertMainMenu(int menuId);
// Menus from a menu file are not loaded: 0x8000.
int menu_loadMenu();
// Nothing to remove: the host drops an application's menus with it.
void menu_removeMainMenu();
// Builds the main menu (_TRELVAMOND_MENU_NAME, pull-down 30525, hook 41022)
// before the last menu of the command window's bar, with its items and the
// Auto-Start, Auto-Login and Watermark Toolbox check items, and sets their
// marks. The menu; null without a bar or when one is there already.
DialogMenu* menu_buildMainMenu();
// The search ids of the three check items (0 until the menu is built).
int menu_getAutoStartSearchId();
int menu_getAutoLoginSearchId();
int menu_getWatermarkToolboxSearchId();
// Sets the check items from the settings: Auto-Start from
// menu_checkIfAutoStart, enabled only when the variable is not locked and
// its level is Application or lower; Auto-Login from AutoLogin, enabled
// when _TRELVAMOND_AUTOLOGIN_USERDEFINED is on; Watermark Toolbox from
// WatermarkToolbox. Nothing without the main menu.
void dialogMenu_updateZORMainMenu();
// Hook 41022: on the menu-selection message sends the chosen item's key-in
// text (menu_sendItemKeyins); other messages are left to the host.
void menuHooks_pulldownButton(DialogItemMessage* message);
