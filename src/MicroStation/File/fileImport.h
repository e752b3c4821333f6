// fileImport: the imports of database (ODBC) tables, sidebar menus, steel
// tables, the host's menu bar and element templates, and what the database
// import dialog (112) lists.
#pragma once
#include <cstddef>
#include <string>

#include "dialogIds.h"
#include "featureTypes.h"
#include "fileCSVTypes.h"
#include "tlTypes.h"

class MSDialog;
struct StringList;
struct TLLIB_SYMBOLOGYFEATURE;
struct DICTIONARY_SETTINGS;
struct DialogMenuBar;
struct DialogMenu;
struct ElementTemplateNode;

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
// The dialog opens in startFolder when one is given.
int fileImport_chooseFile(TChar* path, const TChar* argument, const TChar* title, const TChar* filter,
                          const TChar* defaultName, const TChar* searchPath, const TChar* startFolder = nullptr);
// The reader of a text-file import: reads the file into the loaded tables
// below the selected feature. 0 when entries were added.
typedef int (*FileImportTextReader)(DICTIONARY_SETTINGS* settings, const TChar* path);
// An import key-in over one text file: the guard, the file choice (a cancel
// refreshes the feature lists and gives 0x8000), the last imported file, the
// read-only check and the reader; the selected table is marked modified
// when the read succeeded, then the conform engine and the feature lists are
// refreshed. The reader's status.
int fileImport_importTextFileKeyin(const TChar* argument, const TChar* title, const TChar* filter,
                                   const TChar* defaultName, const TChar* searchPath, FileImportTextReader reader);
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
// Attaches the database of that name (in/out, a buffer of size bytes, as
// tlDB_attachDatabaseA): a File DSN found along the File DSN folders, or a
// data source of that name without them. The attach's status.
int fileImport_attachDatabase(char* name, int size);

// ---- steel tables -------------------------------------------------------------------------------
constexpr int FILEIMPORT_STEEL_COLUMNS = 6;
// The import settings a steel table is read with, by its extension (".tbl"
// or ".stf", upper-cased): fixed width, no qualifier, tabs dropped, the
// first column the cell name, the widths and skipped lines and comment of
// the extension.
void fileImport_presetSteelTable(IMPORT_DIALOG_SETTINGS* settings, const TChar* path);
// Key-in body (0x030F080E byte 0x08): the guard, the file (the argument
// along STEEL_TBL, else MS_DATA, or "Import Steel Definitions File"), the
// presets, then the preview (Yes) or the import at once with the new
// features hidden and selected for the set-symbology dialog (No). 0 when
// features were imported; 0x8000 otherwise.
int fileImport_steelTable(const TChar* argument);

// ---- sidebar menus ----------------------------------------------------------------------------------
// The title of a sidebar-menu line into title (512 units): from the first
// "TITLE" (any case), the text up to "," or ":" (single quotes honoured,
// ending at "/"), the part after its "=" trimmed. True when there is one;
// length (may be null) receives the length of the scanned text (else 0).
bool fileImport_sidebarTitle(TChar* title, const TChar* line, int* length);
// Reads a sidebar menu (".sbm") into the loaded tables at the selection:
// main menus and sub-menu headings as groups, commands as features. 0;
// 0x8000 when the options question is cancelled, the path is empty or the
// file cannot be opened.
int fileImport_sidebarMenu(DICTIONARY_SETTINGS* settings, const TChar* path);
// The reading after the question: features of undetermined type as command
// (else linear) features, pasted into the tree at the selection.
int fileImport_readSidebarFile(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path, bool commandFeatures);
// Key-in body (0x030F080A): the guard, the file (the argument along
// MS_APPMEN, else "Import Sidebar Menu"), then fileImport_sidebarMenu
// unless the editor is read-only.
int fileImport_sidebarMenuKeyin(const TChar* argument);

// ---- database tables ------------------------------------------------------------------------------
// The statement of a database import: "SELECT * FROM <table>", the table
// named by the identifier rule, with " WHERE <clause>" when the clause is
// not empty, and ";". False (out emptied) when the statement is not one
// SELECT by the report queries' rule (reportQuery_isSingleSelect: quotes
// and comments taken into account).
bool fileImport_odbcStatement(std::u16string* out, const char* table, const char* whereClause);
// Reads the rows of the settings' table through the import's columns
// (iColumnIndexA, iFieldTypesA, dNumColumns) into the loaded tables at the
// editor's selection. 0; the status of opening the cursor, with the message
// "ERROR: Couldn't import data from table '%s'." and the database's error
// text (0x8000 for a refused where clause).
int fileImport_odbcTable(DICTIONARY_SETTINGS* settings, TLLIB_SYMBOLOGYFEATURE* first);
// Key-in body (0x030F0808): a login (and the right to edit features), the database import
// dialog (112) modal, the import on OK, the login's database attached
// again.
int fileImport_odbcTableKeyin(const TChar* argument);

// ---- the host's menu bar ---------------------------------------------------------------------------
// Key-in body (0x030F0807): a login and the right to edit features, then,
// unless the editor is read-only and after the user's OK, the import.
int fileImport_menuBarKeyin(const TChar* argument);
// The command window's menu bar into the loaded tables at the selection:
// one group per menu ("Empty Menu" without a title), a feature per command
// (its full key-in; the unparsed text alone without a task or for the task
// DRAFTPAL), a separator per divider, a nested group per cascade. An item
// whose key-in cannot be read is left out alone. 0x8000 without a menu bar,
// else the status of the last menu.
int fileImport_menuBar(TLLIB_SYMBOLOGYFEATURE* first);
// One menu's group and its items below the parent (a group of the
// temporary tree), cascades recursively. 0; 0x8000 for a missing root or
// menu.
int fileImport_menuBarMenu(TLLIB_SYMBOLOGYFEATURE* root, const TChar* title, int parentId, DialogMenuBar* bar,
                           DialogMenu* menu);

// ---- element templates (fileImportTemplates.cpp) ------------------------------------------------------
// Key-in body (0x030F080D): a login and the right to edit features, the
// file ("Select DGN library...") and its element-template tree as groups and
// features below the editor's selection ("There is no element templates
// defined in this file.", titled "Element Templates", when it has none).
// Groups are visited before their members, so each lands under the group
// made for its parent. 1 when a tree was imported, 0 otherwise.
int fileImport_elementTemplates(const TChar* argument);
// A feature group named after the node below the parent id; its new id, or
// -1 without the right to edit features or a parent of that id.
int fileImport_addTemplateGroup(int parentId, const ElementTemplateNode* node);
// The template as a feature below (a group parent) or after the parent. -1.
int fileImport_addTemplate(int parentId, const ElementTemplateNode* node);
// The body from the template: name, level, colour, weight, line style,
// class with their ranges, then the kind of feature from the first of fill,
// cell, text, dimension parameters (else any). True.
bool fileImport_templateToSettings(TLLIB_SYMBOLOGYDIALOG* settings, const ElementTemplateNode* node);
