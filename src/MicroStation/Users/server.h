// server: feature tables in the standards server's database.
#pragma once
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

// "Table_<name>" (cut to size characters, 30 when size is 0) and
// "iTable_<name>" (31); the short name of a "Table_" name (its text after
// the six-character prefix, at most 31). 0; 0x8000 for a missing argument.
int server_getDBTableName(TChar* out, const TChar* shortName, int size);
int server_getDBInfoName(TChar* out, const TChar* shortName, int size);
int server_getShortTableName(TChar* out, const TChar* tableName);
// Reads a table's information from its information table iTable_<name>
// (or the older "_Table_<name>"): description and created text ("%s by
// %s.", user from User_Name or User) from row 1; modified text, last action
// date, number of features, the whole Table_Version and Table_Info (empty
// when unprintable) from the newest row; cache dates from the local cache
// copy of the named database's table (the login's database when none is
// named). Null outputs are skipped, and a query whose outputs are all null is
// not run. Narrow limits: description 255, version 63, created and modified
// 127, cache date 255, flags 255. 0, or 0x8000 when the information table
// cannot be read.
int server_getSingleTableInfoA(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, char* lastActionDate, int lastActionSize,
                               int* featureCount, char* additional);
// The same with wide outputs, of the same limits plus 1 unit (lastActionDate
// of lastActionSize units).
int server_getSingleTableInfo(const TChar* tableName, const TChar* database, TChar* description, TChar* version,
                              TChar* created, TChar* modified, TChar* cacheDate, TChar* lastActionDate,
                              int lastActionSize, int* featureCount, TChar* additional);
// The record of one table (zeroed first): its information, the VORNEX flag
// and text, the version numbers, locked when named in the comma list. The
// Description reads "[Information Table not found]" when the information
// table cannot be read (and the reader's status is returned).
int server_readTableInfo(FEATURE_TABLE_INFO* info, const char* database, const char* tableName,
                         const char* lockedTables);
// Lists every "Table_" table of the database (attached when it is not the
// active one) in catalogue order, leaving out Suggested_Features, excluded
// names (";" or ",") and tables whose information cannot be read. The count
// is set to the members added (the list's last member is removed first).
// 0, or the attach's failure.
int server_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* lockedTables, const char* database,
                                const char* fileDsnFolders, const char* excluded);
// Reads the table of the record's name (Table_<name>) into the tree below
// the root. With the cache switch, from the discipline's local cache copy
// when its modified text equals the newest history row's; otherwise the
// rows in Id order, the completion bar advancing against the record's
// number of features, then saved as the cache copy. The mapping check runs
// with the two switches. A missing table reports "ERROR: Couldn't import
// Feature Table '%s'. The table could not be found in the database. ..."
// (box -119). 0 or 0x8000 (also for a record without a name).
int server_importFeatureTable(const FEATURE_TABLE_INFO* info, const TChar* database, const TChar* discipline,
                              bool useCache, TLLIB_SYMBOLOGYFEATURE* root, bool checkMapping, bool showMapping);
// Creates the feature table (the feature-table library's schema, else the
// fourteen columns with the long texts as VARCHAR(2000)); on failure shows
// "ERROR: Couldn't create table '%s' using SQL:\n'%s'" with the database's
// text (box -119). 0 or the error.
int server_createFeatureTable(const TChar* tableName);
// Creates the information table (seven columns) with its first row. 0 or the
// error (shown when asked).
int server_createInfoTable(const TChar* infoName, const TChar* action, const TChar* version, const TChar* user,
                           const TChar* date, int features, const TChar* flags, bool showErrors);
// Appends one history row (Report_Number = rows + 1, values bound; the User
// column where User_Name is missing). A missing table takes the older
// "_Table_" one renamed, or is created; old tables gain Table_Version and
// Table_Info. 0 or the error.
int server_updateInfoTable(const TChar* infoName, const TChar* action, const TChar* version, const TChar* user,
                           const TChar* date, int features, const TChar* flags);
// Rewrites Table_<name> from the tree and appends the history row "Export"
// with the number written, inside one transaction where the driver allows
// it: a failure leaves the table and its history as they were, and the tree
// is saved as a backup dictionary. Sets the record's Modified text and
// clears its modified byte. 0 or the error.
int server_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const TChar* user,
                       const TChar* database);
// Drops iTable_<name> (result ignored) and Table_<name>; on failure the
// error text (512) is "ERROR: Couldn't drop table '<name>'" followed by the
// database's text. 0 or the error.
int server_deleteFeatureTable(const TChar* tableName, TChar* errorText);
// True when "Table_<name>" exists in the attached database.
bool server_findFeatureTable(const TChar* tableName);

class StringList;
// Adds a manager row (ftm_insertTableName with the locked and branded
// tables) for every "Table_" table of the attached database but
// Suggested_Features and the excluded names ("," or ";"), then sorts the
// added rows by name, or by description (row 1's Action; a table whose
// information cannot be read sorts as equal). 0; 0x8000 for a null list or
// when the database cannot be listed.
int server_copyTablesToSLP(StringList* list, const char* locked, const char* branded, const char* excluded,
                           bool sortByDescription);
// Renames "Table_" oldTable to newTable (both with the prefix) and its
// information table with it, storing the description as row 1's Action.
// Without an information table a new one is made from the manager's
// selected record (version, VORNEX text), the user's full name and the
// time. 0, or the database's status (reported).
int server_renameFeatureTable(const TChar* newTable, const TChar* oldTable, const TChar* longStringType,
                              const TChar* description);

class StringList;

// The connect dialog: the login dialog (20) runs modally until a login
// succeeds or the user leaves it (Cancel, or Disconnect, which logs out and
// opens it again). Without a standard lock and a standard, the standard and
// discipline become "(Unnamed)" and the empty-standard command runs first.
// After a successful login the tool box is queued. 0 when a user logged
// in; 0x8000 or the login's error otherwise.
int server_openConnectDialog();
// Logs out: closes the login's dialogs, frees the loaded tables,
// disconnects the database, undefines the login's variables, reads the
// users file again, clears both login flags, shows "<Not connected to
// server>", and opens the connect dialog again when the dialog's Disconnect
// asked for it.
void server_disconnectDatabase();
// The data-source names (file names without folder and extension) of the
// files the pattern finds, added to *list (created when null). When nothing
// is found and no list exists yet, a one-member list of the default name.
// 0; 0x8000 for an empty pattern, or nothing found into an existing list.
int server_createDSNStringList(StringList** list, const TChar* pattern, const TChar* defaultName);
