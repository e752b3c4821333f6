// ftmHooks: the hooks of the feature table manager dialog (22).
#pragma once
#include "msDialog.h"

constexpr int FTMHOOKS_DIALOG = 41042;
constexpr int FTMHOOKS_LISTBOX = 41011;

// Hook 41042, the dialog: on create its menus (30563 tables, 30571 options,
// 30572 tools) are loaded into its menu bar; on init the title becomes
// ftmDialogTitle and the dialog is refreshed; a change of state refreshes
// it.
void ftmHooks_generic(DialogMessage* message);
// Hook 41011, the table list box 36802: create fills it from the store
// (ftmDialog_fillListBox), destroy frees its string list, a double click on
// a row presses OK (34011), a row click or a change of the selection
// refreshes the dialog unless its updates are blocked.
void ftmHooks_listBox(DialogItemMessage* message);
