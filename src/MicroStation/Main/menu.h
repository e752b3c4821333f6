// menu: the main menu file and the start-up variables of auto-start.
#pragma once
#include "tlTypes.h"

// The menu file and its template: the server folder's "Menus" sub-folder
// and the file named by the host product's name with the extension "menu",
// unless the variable (level User) names another; the template is
// "Bentley_Platforms_Template.menu" in the menu file's folder. 0, or
// 0x8000 for a null output.
// seam: until the menus land (reads the paths only)
int menu_getPath(TChar* menuPath, TChar* templatePath, const TChar* variableName);
// Removes every member equal to "Trelvamond" (without regard to case) from
// _USTN_FIRSTDGNFILE and _USTN_NEWDGNFILE (at most 512 characters each)
// and defines both again at level Application, each remaining member
// followed by ";".
void menu_removeStartupVars();
