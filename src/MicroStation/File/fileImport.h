// fileImport: the imports of database (ODBC) tables, sidebar menus, steel
// tables, the host's menu bar and element templates, and what the database
// import dialog (112) lists.
#pragma once
#include <cstddef>

#include "tlTypes.h"

class MSDialog;
struct StringList;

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
