// ftm: the feature table manager.
#pragma once
#include "featureTypes.h"
#include "mdlStringList.h"
#include "tlList.h"
#include "tlTypes.h"

// The FEATURE_TABLE_INFO of the table of that name in the information list
// (names compared without regard to case); null when absent.
FEATURE_TABLE_INFO* ftm_findTableByName(TLLIB_LINKEDLISTNODE* infoList, const TChar* name);

// Row icons of the manager's table list.
constexpr int FTM_ICON_LOCKED_TABLE = -4901;
constexpr int FTM_ICON_BRANDED_TABLE = 39148;
// Appends a row for the table name to the string list: info field 2 holds
// the icon (-4901 for a name in the locked tables, 39148 for one in the
// branded tables, which wins), info field 3 is 24, or 8 when an icon is
// set. Both lists are "," or ";" separated, names compared without regard
// to case; either may be null. 0; 0x8000 for a missing list or name, or a
// failed insert.
int ftm_insertTableName(StringList* list, const TChar* name, const char* locked, const char* branded);
// The root of the loaded table of that name among the table roots of the
// joined list (the list's first root and its siblings); null when absent.
TLLIB_SYMBOLOGYFEATURE* ftm_findFeatureListByTableName(TLLIB_SYMBOLOGYFEATURE* list, const TChar* name);

// Links each table information record of the list to the root of the same
// name among the joined list's table roots (null when there is none).
void ftm_resetFeaturesTablePtrs(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_LINKEDLISTNODE* infoList);
// seam: until the manager's export lands. Saves the tables of the list
// (only the modified ones when asked; their versions asked for when asked)
// by the storage mode. 0 or a failing status.
int ftm_exportAllTables(TLLIB_LINKEDLISTNODE* infoList, TLLIB_SYMBOLOGYFEATURE* root, bool onlyModified,
                        bool askVersion);
// seam: until the manager's export lands. Writes one table to its store:
// native storage its dictionary (fileDict_exportTable), database storage
// the database table (not available yet: 0x8000).
int ftm_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const char* standard,
                    const char* database, const char* discipline);
// Chooses and loads the active feature tables (nine switches of the
// manager's choice). Until the manager and branding are built: when logged
// in to a discipline folder, every dictionary of that folder is loaded, in
// name order (case ignored), into featureTableRoot with one information
// record each in featureTableInfoList (the previous tables go). 0 when at
// least one table loaded; 0x8000 when nobody is logged in to a discipline,
// the folder holds no dictionary or a table failed to load (those that
// loaded stay).
// seam: until the feature table manager and branding land
int ftm_checkFeatureTable(int option1, int option2, int option3, int option4, int option5, int option6, int option7,
                          int option8, int option9);

// Exports the suggested-features table to the database. 0 when exported.
//
// The export is not built yet: nothing is exported (0x8000).
// seam: until the feature table manager's export lands
int ftm_exportSuggestionsTable();
