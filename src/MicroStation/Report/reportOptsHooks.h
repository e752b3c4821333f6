// reportOptsHooks: the hooks of the report options dialog (34).
#pragma once
#include "msDialog.h"

constexpr int REPORTOPTSHOOK_ITEMS = 41041;
constexpr int REPORTOPTSHOOK_CUSTOM_COMMANDS = 41101;
constexpr int REPORTOPTSHOOK_TAB_PAGE = 41102;

// The dialog's items: the focus help, and the dialog updated when a value
// really changes (the design-file name help shown for item 37289).
void reportOptsHooks_dialogItems(DialogItemMessage* message);
// List box 36825: the custom design-file commands; a click switches a
// command on or off unless the list is locked or the command has templates.
void reportOptsHooks_customCommands(DialogItemMessage* message);
// The tab page item: its page from and into report.iLastTabPage.
void reportOptsHooks_tabPage(DialogItemMessage* message);
// The focus help of an item of the dialog (the design-file name help with
// the current naming option for item 37289); empty for an item without one.
std::u16string reportOptsHooks_helpText(int itemId);
