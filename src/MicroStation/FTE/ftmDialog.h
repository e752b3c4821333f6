// ftmDialog: the feature table manager's choice of tables, automatic or
// through the modal manager dialog.
#pragma once

#include <vector>

#include "tlTypes.h"

// Results of ftmDialog_open.
constexpr int FTMDIALOG_CHOSEN = 3;
constexpr int FTMDIALOG_NOT_CHOSEN = 4;

// Chooses the tables of gSettings.ftmTableList (their selected bytes):
// automatically when the branding, a single table, the user's locked tables
// or the loaded tables decide it (warning when branded or locked tables
// cannot all be had), otherwise in the modal dialog 22 titled `title`.
// FTMDIALOG_CHOSEN when tables were chosen, FTMDIALOG_NOT_CHOSEN otherwise
// (also when the dialog cannot be opened). `shown` (optional) is set when
// the dialog was shown.
int ftmDialog_open(const TChar* title, bool manageTables, bool allowAutoChoice, bool skipAutoBrand, uint8_t* shown);

#include <string>

#include "dialogIds.h"
#include "fteItemIds.h"
#include "tlList.h"

class MSDialog;
struct RawItemHdr;

// The open manager dialog, or null; its list box, or null.
MSDialog* ftmDialog_find();
RawItemHdr* ftmDialog_getListBox();
// Set while the dialog changes its own list selection, so that its own
// refreshes are ignored.
void ftmDialog_blockUpdate(bool blocked);
bool ftmDialog_isUpdateBlocked();
// A "," list (heap, caller frees) of the selected members' names and their
// number. 0 when one is selected; 0x8000 otherwise or when the dialog is
// not open.
int ftmDialog_getSelectionsString(TChar** out, int* count, TLLIB_LINKEDLISTNODE* list);
// Rebuilds the list box from the active store (rows with the locked and
// branded icons, the disallowed tables left out, ordered by
// gSettings.dialog.ftm.orderBy), applies the workspace's allowed tables to a
// user without the modify right and selects the names selected before, the
// first as top row. 0; 0x8000 without a list box.
int ftmDialog_recreateListBox(RawItemHdr* list, const char* locked, const char* branded);
// The rows of the manager's list box that are selected, ascending.
std::vector<int> ftmDialog_selectedRows(RawItemHdr* list);
// The list box's first filling: the store's rows, the allowed-tables rule,
// the names of the last load selected and, for a user with the locked
// tables right, every row with an icon.
int ftmDialog_fillListBox(RawItemHdr* list);
// Rebuilds the open manager's list with the user's locked tables and the
// model's branded tables.
void ftmDialog_rebuildList();
// Refreshes the dialog: the branding lines and buttons, the browsing or
// editing layout, the selection pass (with rebuildList the list is rebuilt
// from the store), the selected record or the joined names and features of
// several, the version description. 0.
int ftmDialog_updateDialog(MSDialog* dialog, bool rebuildList);
// ftmDialog_updateDialog on the open manager (nothing when closed).
void ftmDialog_refresh(bool rebuildList);
// The selected members of the list that _TRELVAMOND_ALLOWED_TABLE_NAMES
// (when set) does not allow, one a line.
std::string ftmDialog_disallowedSelection(TLLIB_LINKEDLISTNODE* list);
// The branding after OK: disallowed chosen tables give the "Automatic
// branding has been skipped" warning; an unbranded model is branded with
// the chosen tables, a branded one re-branded only with the modify-branding
// right.
void ftmDialog_brandAutomatically(bool branded);
