// menu: the main menu file and the start-up variables of auto-start.
#pragma once
#include "tlTypes.h"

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
