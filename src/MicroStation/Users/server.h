// server: feature tables in the standards server's database.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

// Reads a table's information rows (narrow outputs of the given sizes:
// description 255, version 63, created and modified 127, cache date 255,
// additional text 255). 0 or an error.
//
// The database store of feature tables is not built yet: no table is found
// (0x8000).
int server_getSingleTableInfoA(const char* tableName, const char* database, char* description, char* version,
                               char* created, char* modified, char* cacheDate, void* unused1, int unused2,
                               int* featureCount, char* additional);
// Reads the table's rows into the tree below the root. 0 or an error
// (0x8000 while the database store is not built).
int server_importFeatureTable(const TChar* tableName, const TChar* database, const TChar* userKey, int storage,
                              TLLIB_SYMBOLOGYFEATURE* root, int readOption1, int readOption2);
// True when "Table_<name>" exists in the attached database.
bool server_findFeatureTable(const TChar* tableName);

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
