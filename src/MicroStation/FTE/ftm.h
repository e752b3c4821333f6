// ftm: the feature table manager.
//
// The loaded tables it manages and finding one by its name
// (ftm_findFeatureListByTableName) belong to the feature model
// (featureTable.h), included here for the manager's callers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "featureTable.h"
#include "featureTypes.h"
#include "mdlStringList.h"
#include "tlList.h"
#include "tlTypes.h"

struct DgnModelRef;

// Links each table information record of the list to the root of the same
// name among the joined list's table roots (null when there is none).
void ftm_resetFeaturesTablePtrs(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_LINKEDLISTNODE* infoList);
// Saves the tables of the list
// (only the modified ones when asked; their versions asked for when asked)
// by the storage mode. 0 or a failing status.
int ftm_exportAllTables(TLLIB_LINKEDLISTNODE* infoList, TLLIB_SYMBOLOGYFEATURE* root, bool onlyModified,
                        bool askVersion);
// Writes one table to its store:
// native storage its dictionary (fileDict_exportTable), database storage
// the database table (server_exportTable with the user's full name).
int ftm_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const char* standard, const char* database,
                    const char* discipline);
// Lists the tables of the login's store (native: the discipline folder's
// dictionaries; database storage: the database's "Table_" tables), marking the
// locked ones and leaving out the disallowed ones.
int ftm_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* lockedTables, const char* database,
                             const char* fileDsnFolders, const char* discipline, const char* disallowed);
// Chooses the tables (automatically or in the manager dialog, titled
// `title`, null for "Feature Table Manager: Select Tables") and loads them
// into featureTableRoot and featureTableInfoList: an unchanged loaded table
// (same Modified text, non-empty root) is kept, a changed one read again,
// one no longer chosen freed; flagged and temporary features are deleted;
// cLoadedTablesP becomes the ", " list of the names. With
// _TRELVAMOND_SUPPORT_VORNEX a mix of VORNEX and other tables is refused
// before anything changes. 0; 0x8000 when nothing was chosen or for the
// mix; the loader's status when a table failed (tables loaded before it
// and loaded ones after it stay).
int ftm_checkFeatureTable(const TChar* title, int manageTables, int allowAutoChoice, int showMessages, int loaderOption,
                          int offerSuggestionReview, int includeLockedTables, int skipAutoBrand);

// The manager's export of the suggestions table
// (toolsSuggestFeature_exportLoadedSuggestions).
int ftm_exportSuggestionsTable();

// ---- names, selections and branding ----
// The longest table name plus one: names of at most 24 characters fit the
// "Table_"/"iTable_" prefixes of every database.
constexpr int FTM_TABLE_NAME_LIMIT = 25;
// True for a usable table name: no blank, no apostrophe, not
// "Suggested_Features" or a member of the reserved list ("," or ";"), at most
// 24 characters. Otherwise the rule's message goes to error (size bytes).
bool ftm_isValidTableName(const char* name, const char* reserved, char* error, int size);
// "<name>_%03d" with the first number from 2 (or from one above the name's
// own "_ddd" ending, which is dropped) that ftmTableList does not list. 0;
// 0x8000 when nothing below 999 is free or an argument is missing.
int ftm_uniqueTableName(char* out, const char* name);
// Selects the members named in the comma list (and, when
// _TRELVAMOND_ALLOWED_TABLE_NAMES is set and allowedNames given, in that
// list too). 0 when one was selected, else 0x8000.
int ftm_setSelectedTablesFromString(TLLIB_LINKEDLISTNODE* list, const char* names, const char* allowedNames);
// Appends the names, versions, modified texts and checksums of the selected
// members to the four dynamic lists (caller frees). The last status, 0x8000
// when none is selected.
int ftm_buildSelectedTablesString(TLLIB_LINKEDLISTNODE* list, TChar** names, TChar** versions, TChar** modified,
                                  TChar** checksums);
// Brands the active model with the selected members. Needs a login and the
// brand privilege ("Brand New File" reported when showing messages); with
// nothing selected warns "WARNING: No tables were selected for branding.".
// 0 or 0x8000.
int ftm_brandSelected(TLLIB_LINKEDLISTNODE* list, const TChar* standard, const TChar* database, const TChar* discipline,
                      bool showMessages);
// Deletes every branding record of the design file; needs a login and the
// modify-branding privilege ("Modify Branding" reported). Its status.
int ftm_unbrandAll();
// Features of a stored table (native storage: its dictionary's row count); 0
// when unknown.
int ftm_getNumTableRows(const TChar* tableName);

// ---- dictionary versions ----
// Appends "<name>: v<version>" (or "<name>: [Unspecified Version]") after
// ",\n" when the text stays under size; otherwise the text ends at its last
// complete entry and 0x8000 is returned.
int ftm_addTableToDictVerDescription(char* text, int size, const FEATURE_TABLE_INFO* info);
// The version description of the selected members (size - 1 kept). 0.
int ftm_buildSelectedDictVersString(TLLIB_LINKEDLISTNODE* list, char* out, int size);
// The version description of the selected loaded tables, for certification.
int ftm_getCurrentDictVersions(TChar* out, int size);

// ---- creating, renaming and re-reading tables ----
// An empty table in the active store: native storage "<name>.dict" in the
// discipline folder (Created and Modified "<date> by <user>."), database
// storage "Table_<name>" (30 characters) and its information table
// "iTable_<name>" (31) with the description as its first row. The store's
// status.
int ftm_createNewFeatureTable(const char* name, const char* description, const char* version, const char* user,
                              const char* date, int features, const char* flags);
// Creates the record's table (flags from its VORNEX flag), names its tree
// root after it, adds the two history rows of a dictionary import with
// database storage ("Last modification before DICT export" by the modifier,
// "Import from external DICT" by the full name now) and writes the tree to
// the store when one is attached. 0, or the creation's status.
int ftm_createAndExportNewFeatureTable(FEATURE_TABLE_INFO* info, const char* creator, const char* createdDate,
                                       const char* modifier, const char* modifiedDate, const char* fullName,
                                       const char* database, const char* discipline);
// Renames a stored table and sets its description: database storage
// through the server (the tables and the information row); native storage
// writes the tree (the old dictionary read when none is given) under the
// new name and removes the old file once written. 0 or the store's status.
int ftm_renameFeatureTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* tree, const char* newName,
                           const char* oldName, const char* description);
// Asks for a dictionary file and fills the record from it (named after the
// file, its header's texts, versions and count; the code page and decimal
// separator are the current locale's) with its features in a new tree on
// the record and in ftmNewTableTree; the file's path is remembered in
// sLastDictionaryPath and every feature list box is refreshed. An
// unreadable file: "ERROR: Unable to load %s.\n\nThe file is invalid." (box
// -119). The picker's status when cancelled.
int ftm_createTableFromDict(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* joined);
// Reads gSettings.ftmTableList again from the active store. 0 or the
// reader's status; 0x8000 when there is no list.
int ftm_rereadTableList();

// ---- what the manager starts in the areas above it ----
// Each is registered by its area when the plug-in is loaded; one that is not
// registered is skipped.
//
// Watermark (toolsBranding.cpp): reading a model's branding before the
// tables are chosen (branding_loadFromModel) and branding the active design
// file with tables (toolsBranding_brandDesign).
struct Ftm_Branding
{
    int (*loadFromModel)(DgnModelRef* model, uint8_t unused, bool applyRenames, bool showMessages, bool* notAvailable);
    int (*brandDesign)(const TChar* standard, const TChar* discipline, const TChar* database, const TChar* tables);
};
void ftm_setBranding(const Ftm_Branding* branding);
// The registered branding's loadFromModel; 0 without one.
int ftm_loadBrandingFromModel(DgnModelRef* model, bool applyRenames, bool showMessages, bool* notAvailable);
// The registered branding's brandDesign; 0x8000 without one.
int ftm_brandDesign(const TChar* standard, const TChar* discipline, const TChar* database, const TChar* tables);
// Report (reportDialog.cpp): the open report generator refreshed after
// tables were loaded, with refreshTables its job's tables becoming the
// loaded ones (reportDialog_initialise).
typedef int (*Ftm_ReportRefresh)(bool refreshTables);
void ftm_setReportRefresh(Ftm_ReportRefresh refresh);
// Calls the registered report refresh.
void ftm_refreshReportDialog(bool refreshTables);

// Writes the loaded tables of the information list back to their store
// (ftm_exportTable), only the modified ones when asked. With askVersion,
// when _TRELVAMOND_DICT_DIR reads as true, the version of each table but
// "Suggested_Features" is asked for in the version dialog (60, bound to
// gSettings.dialog.ftm.selected): a version above the last saved one is
// taken, the same one (with the automatic increment) or a smaller one only
// after a Yes; otherwise the minor version goes up by one when the
// automatic increment is on. A table whose dialog was cancelled is not
// written. Needs a connection or a discipline login and the right to edit
// features (else 0). The ids of the tree are renumbered; the result of the
// last export (0 when none ran).
int ftmIO_exportAllTables(TLLIB_LINKEDLISTNODE* infoList, TLLIB_SYMBOLOGYFEATURE* root, bool onlyModified,
                          bool askVersion);
