// adminDialog: the administration dialog (23): the user's and the
// administrator's buttons, the message line (36729), the variable-name
// field (36730) and the focus help (40425).
#pragma once
#include "dialogIds.h"

class MSDialog;
struct DialogItemMessage;

constexpr int ADMINHOOK_ITEMS = 41104;
constexpr int ADMINHOOK_TABPAGELIST = 41281;

// Refreshes dialog 23 when it is open and a user is logged in: the message
// line from the user's new messages and the nine administrator buttons
// enabled for administrators only. 0.
int adminDialog_updateAdminDialog();
// Hook 41104: the focus help of the items.
void adminHooks_items(DialogItemMessage* message);
// Hook 41281: the tab-page list, which opens on the page last shown.
void adminHooks_tabPageList(DialogItemMessage* message);
// The item's help text in the help item and its variable's name (cleared
// for items without one) in the variable-name field.
void adminHooks_displayFocusHelp(MSDialog* dialog, int itemId, int helpItemId);
