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

// The modal login: 0 when a user logged in. The login dialog (20) is not
// built yet: nothing is shown and the answer is that of a cancelled dialog
// (0x8000); logins come from the automatic login (loginCommands.h).
// seam: until the connect dialog lands
int server_openConnectDialog();
// Logs out: frees the loaded tables, disconnects the database, undefines
// the login's variables, reads the users file again, clears both login
// flags and shows "<Not connected to server>".
void server_disconnectDatabase();
