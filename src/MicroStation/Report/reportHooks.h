// reportHooks: the design-file list as the report generator dialog shows it
// (list box 36804, two columns: display name and level string) and the
// key-ins that act on it.
#pragma once
#include "commandNumbers.h"
#include "mdlFileDrop.h"
#include "msDialog.h"
#include "reportItemIds.h"
#include "tlTypes.h"

struct DgnModelRef;

// The longest level string the level chooser gives a row.
constexpr int REPORTHOOKS_LEVELS_LENGTH = 767;

// Builds the design-file list for the model when none exists (its file with
// the models of iAddAllModels; with _TRELVAMOND_REPORT_AUTOGETREFS the
// references of each added master row are found at once) and shows it in
// the list box when one is given. 0x8000 for a null model, else 0.
int reportHooks_initModelStringList(MSDialog* dialog, RawItemHdr* listBox, DgnModelRef* model);
// The host's file-drop function while the generator dialog is open (the
// dialog registers it with mdlSystem_setFileDropFunction when it is created
// and removes it when it is destroyed): a drop whose first path the host
// marks as handled, or any drop without the dialog, its list box or its
// list, is passed over; otherwise the list stops following the active
// file and, unless the drop's leading field is set, each path is added in
// order (a design file, or the design files of a folder and its
// sub-folders) and marked handled; the list box is refreshed. 0.
int reportHooks_fileDragAndDrop(MSFileDrop* drop);

// Key-ins on the generator dialog's list (nothing without the dialog; the
// result is 0, or 0x8000 without the dialog).
// Removes the selected rows with their references ("No design files
// selected." without a selection).
int cmd_trelvamond_report_edit_remove(const TChar* unparsed);
// Removes the references of the selected master rows and the selected
// reference rows.
int cmd_trelvamond_report_edit_removerefs(const TChar* unparsed);
// Replaces the list by the files chosen in the host's file-list dialog
// ("Design Files to Process", list "Current List", starting at the active
// design file); Cancel leaves the list as it was. Clears biLockActiveFile.
int cmd_trelvamond_report_file_selectdgns(const TChar* unparsed);
// Finds the references of the selected master rows (or of the row whose
// display name is the argument) again; "No design files selected." when
// there is none.
int cmd_trelvamond_report_file_findrefs(const TChar* unparsed);
// Chooses the levels of each selected row with the level chooser, the
// row's file and model active meanwhile (the active ones opened again at
// the end); a confirmed choice, shortened to 767 characters, becomes the
// row's level string and the conform settings' levels. "No design files
// selected." for an empty list or without a selection.
int cmd_trelvamond_report_edit_setlevels(const TChar* unparsed);
// Opens the design file and model of the argument (a display name) or, when
// it is empty, of the first selected row as the active model. Works
// without the dialog when given an argument; the open status.
int cmd_trelvamond_report_file_openselecteddgn(const TChar* unparsed);
// While biLockActiveFile is set, the list becomes the active model
// (report_replaceWithModel); otherwise nothing changes.
int cmd_trelvamond_report_file_addactivemodel(const TChar* unparsed);
int cmd_trelvamond_report_edit_selectall(const TChar* unparsed);
// Shows a file in the file browser: queues the file group's Explorer
// command (0x030F0700) with "/E,/SELECT," and the argument, or the file of
// the first selected row (as given, along MS_RFDIR, or in the active design
// file's folder), else the active design file's folder. Works without the
// dialog.
int cmd_trelvamond_report_file_explore(const TChar* unparsed);
int cmd_trelvamond_report_edit_selectnone(const TChar* unparsed);
int cmd_trelvamond_report_edit_selectinvert(const TChar* unparsed);
