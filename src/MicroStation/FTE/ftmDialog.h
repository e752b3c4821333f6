// ftmDialog: the feature table manager's choice of tables, automatic or
// through the modal manager dialog.
#pragma once
#include "tlTypes.h"

// The manager dialog's resource id.
constexpr int FTMDIALOG_ID = 22;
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
int ftmDialog_open(const TChar* title, bool manageTables, bool allowAutoChoice, bool skipAutoBrand,
                   uint8_t* shown);
