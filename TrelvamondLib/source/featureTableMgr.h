// featureTableMgr: copying feature tables ("Table_<name>") and their
// information tables ("iTable_<name>") from one database to another.
#pragma once
#include "msTypes.h"

// Puts "FileDSN=" in front of the source and destination File DSNs and
// copies (featureTableMgr_synchroniseByConnectString). A DSN argument whose
// pointer value is below 65536 is the number of a string resource.
int featureTableMgr_synchroniseDatabasesW(const WChar* sourceDSN, const WChar* destinationDSN, const WChar* includeList,
                                          const WChar* excludeList, const WChar* longTextType, WChar* message);
// Narrow entry (locale code page); the long-text type may also be a string
// resource number. The message comes back narrow (at most 511 bytes).
int featureTableMgr_synchroniseDatabasesA(const char* sourceDSN, const char* destinationDSN, const char* includeList,
                                          const char* excludeList, const char* longTextType, char* message);
// Copies every selected table of the source to the destination under the
// same name, replacing a table of that name there. A table is selected when
// its name begins with "Table_" or "iTable_" (case counts) and the rest of
// the name is not in the exclude list and, with an include list, is in it
// (members separated by "," or ";", blanks trimmed, case ignored). 0 with
// "One feature table was successfully synchronised." or "%d feature tables
// were successfully synchronised." (information tables are not counted);
// else the failing status with its message (at most 511 units).
int featureTableMgr_synchroniseByConnectString(const WChar* sourceConnect, const WChar* destinationConnect,
                                               const WChar* includeList, const WChar* excludeList,
                                               const WChar* longTextType, WChar* message);
