// fileImport: the imports of database (ODBC) tables, sidebar menus, steel
// tables, the host's menu bar and element templates, and what the database
// import dialog (112) lists.
#pragma once
#include <cstddef>

#include "fileCSVTypes.h"
#include "tlTypes.h"

class MSDialog;
struct StringList;
struct TLLIB_SYMBOLOGYFEATURE;

// ---- what every importer shares --------------------------------------------------------------
// The importers' guard: a user is logged in and may edit features.
bool fileImport_mayImport();
// The id of the feature selected in the editor's list box; 0 (the first
// table root) when none is.
int fileImport_selectedId();
// The file of an import key-in into path (TLDIALOG_PATH_LENGTH units): the
// argument when tlFile_find finds it (along searchPath, may be null), else
// the host's file dialog with the title, filter and default name. 0 when a
// file was chosen; after a cancel the conform dialog and the editor are
// refreshed and the dialog's status (0x8000 for an empty answer) returned.
int fileImport_chooseFile(TChar* path, const TChar* argument, const TChar* title, const TChar* filter,
                          const TChar* defaultName, const TChar* searchPath);
// Stores the path as the last imported file (255 characters).
void fileImport_setLastImportFile(const TChar* path);
// Moves the temporary table's entries into the tree (the loaded tables)
// below the feature of the id (the last children of a group or table root,
// else after it; id 0: into the first table), renumbered. The temporary
// root stays the caller's.
void fileImport_pasteEntries(TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* temporary, int selectedId);
// Settings files written before the format file had a setting of its own
// kept it in the where clause: a where clause that names an existing ".hdr"
// file while cFormatFileA is empty moves there.
void fileImport_takeFormatFileFromWhereClause(IMPORT_DIALOG_SETTINGS* settings);
// Marks modified the table holding the feature of the id (the first table
// when there is none).
void fileImport_setModifiedBySelection(int selectedId);

// Shows the first count column rows of dialog 112 (each a table column
// 38036 and the field it fills 38037; 17 rows) and hides the others.
void fileImport_showODBCColumnBoxes(MSDialog* dialog, int count);
// The File DSNs of the standard's File DSN folder (_TRELVAMOND_FILEDSN_DIR):
// their names without ".dsn", sorted; when none is found the logged-in
// user's database name. A new list (one info field) the caller owns.
StringList* fileImport_listFileDSNs();
// The logged-in user's database name into name (size bytes); 0, or 0x8000
// when there is none.
int fileImport_getUserDatabaseName(char* name, size_t size);
