// substDialog: the search-and-replace substitutions of the batch commands:
// the list (five columns: enabled "1"/"0", search text, replacement text,
// wildcard level 0 to 5, case-sensitive "1"/"0"; every cell a wide text),
// dialog 63 that edits it, the key-ins that act on it, the substitutions
// file, the check before the dialog closes and the summary the report
// generator shows. The list lives while the plug-in is loaded; it reaches a
// file only by the save key-in.
//
// The file: comments are empty lines and lines beginning with "#"; every
// other line (trimmed, its first 511 characters) is one row of up to five
// ","-separated values, a value in double quotes taken whole, an unquoted
// "#" ending the line, a sixth value ignored. Saved as narrow text with CR LF
// line ends: a "TXT" file (without case) begins with a comment header and
// separates cells with ", ", any other with ","; every cell is followed by
// the separator, and a cell holding a separator character or "#" is quoted.
#pragma once
#include "dialogIds.h"
#include "msDialog.h"
#include "msListModel.h"
#include "reportItemIds.h"
#include "tlTypes.h"

constexpr long SUBSTHOOK_LIST = 41057;
constexpr long SUBSTHOOK_GENERIC = 41058;
constexpr long SUBSTHOOK_DIALOG = 41240;
constexpr int SUBSTDIALOG_COLUMNS = 5;

// The list (null until the dialog's list box is first created, or
// substDialog_createList); freed by substDialog_destroyList at unload.
ListModel* substDialog_list();
ListModel* substDialog_createList();
void substDialog_destroyList();

// Dialog 63 and its list box; each out may be null. 0 when found; 0x8000
// when the dialog is not open, or the list box is asked for alone and
// missing.
int substDialog_getItems(MSDialog** dialog, RawItemHdr** listBox);
// Lays the dialog out for the size in pixels. 0.
int substDialog_resize(MSDialog* dialog, int width, int height);
// Writes the editing fields into the one selected row, enables the items
// and updates the summary; the failure of substDialog_getItems when the
// dialog is not open.
int substDialog_update();
// "One substitution defined" or "%d substitutions defined" into the
// summary field, from the model (null: the dialog's list box, or 0).
void substDialog_updateRowSummary(ListModel* model);
// The check before the dialog closes: each enabled row needs a search
// text, and no enabled row below it may have the same search text at the
// same wildcard level; each finding is asked about. False when a question
// was not answered OK, the model is missing or count is not positive.
bool substDialog_checkStrings(ListModel* model, int count);
// Whether the row is enabled and its search text equals the value (with
// regard to case when its case-sensitive column is not 0).
bool substDialog_matchRow(ListRow* row, const TChar* value);
// Reads a substitutions file's rows, appended to the model: 0, or 0x8000
// when it cannot be opened.
int substDialog_readFile(ListModel* model, const TChar* path);
// Writes the model's rows to the file by its extension: 0, or 0x8000 when
// it cannot be created (reported in box -119).
int substDialog_writeFile(ListModel* model, const TChar* path);

// Hooks: the dialog (41240), its generic items (41058), its list box (41057).
void substHooks_dialog(DialogMessage* message);
void substHooks_generic(DialogItemMessage* message);
void substHooks_listBox(DialogItemMessage* message);

// Key-ins 0x031f0200 (open the dialog) and 0x031f0801 to 0x031f0806; all but
// the first act only while the dialog is open and the list exists.
int cmd_trelvamond_batch_definesubstitutions(const TChar* unparsed);
int cmd_trelvamond_batch_substitutions_editinsert(const TChar* unparsed);
int cmd_trelvamond_batch_substitutions_editdelete(const TChar* unparsed);
int cmd_trelvamond_batch_substitutions_fileopen(const TChar* unparsed);
int cmd_trelvamond_batch_substitutions_filesaveas(const TChar* unparsed);
int cmd_trelvamond_batch_substitutions_fileedit(const TChar* unparsed);
int cmd_trelvamond_batch_substitutions_fileinsert(const TChar* unparsed);
