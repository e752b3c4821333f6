// reportHooks: the design-file list as the report generator dialog shows it
// (list box 36804, two columns: display name and level string) and the
// key-ins that act on it.
#pragma once
#include "msDialog.h"
#include "tlTypes.h"

struct DgnModelRef;

constexpr int REPORTHOOKS_LIST_ID = 36804;

// Builds the design-file list for the model when none exists (its file with
// the models of iAddAllModels; with _TRELVAMOND_REPORT_AUTOGETREFS the
// references of each added master row are found at once) and shows it in
// the list box when one is given. 0x8000 for a null model, else 0.
int reportHooks_initModelStringList(MSDialog* dialog, RawItemHdr* listBox, DgnModelRef* model);

// Key-ins on the generator dialog's list (nothing without the dialog).
// Removes the selected rows with their references ("No design files
// selected." without a selection).
void cmd_trelvamond_report_edit_remove(const char* unparsed);
// Removes the references of the selected master rows and the selected
// reference rows.
void cmd_trelvamond_report_edit_removerefs(const char* unparsed);
// Finds the references of the selected rows again.
void cmd_trelvamond_report_file_findrefs(const char* unparsed);
void cmd_trelvamond_report_edit_selectall(const char* unparsed);
void cmd_trelvamond_report_edit_selectnone(const char* unparsed);
void cmd_trelvamond_report_edit_selectinvert(const char* unparsed);
