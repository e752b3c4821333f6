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
// Lists the tables of the login's store (native: the discipline folder's
// dictionaries; database storage is not listed yet: 0x8000), marking the
// locked ones and leaving out the disallowed ones.
int ftm_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* lockedTables,
                             const char* database, const char* fileDsnFolders, const char* discipline,
                             const char* disallowed);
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
int ftm_checkFeatureTable(const TChar* title, int manageTables, int allowAutoChoice, int showMessages,
                          int loaderOption, int offerSuggestionReview, int includeLockedTables, int skipAutoBrand);

// Exports the suggested-features table to the database. 0 when exported.
//
// The export is not built yet: nothing is exported (0x8000).
// seam: until the feature table manager's export lands
int ftm_exportSuggestionsTable();
