// reportHooksDialog: the hooks of the report generator dialog (32): the
// dialog (hook 41015) and its list box 36804 with the report-name,
// data-source and output-folder combo boxes 38004 to 38006 (hook 41013).
#pragma once
#include "msDialog.h"
#include "reportItemIds.h"

constexpr long REPORTHOOK_LIST_AND_COMBOS = 41013;
constexpr long REPORTHOOK_DIALOG = 41015;
// The rows that combo box 38006 puts above the output folders.
constexpr const char* REPORTHOOKS_EDIT_ROW = "[Edit...]";
constexpr const char* REPORTHOOKS_NEW_ROW = "[New...]";

// The dialog: its first size, the minimum size on resize, the menus, the
// job's fields, the refusal of every action but Cancel, the list's pop-up
// menu.
void reportHooks_dialog(DialogMessage* message);
// The list box and the three combo boxes: their lists, the double click on
// a row, the choice of a reporting source or report name.
void reportHooks_listBox(DialogItemMessage* message);
