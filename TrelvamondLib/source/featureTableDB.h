// featureTableDB: creating a feature table ("Table_<name>") in the attached
// database: fifteen nullable columns (the feature row and Icon_Name) and,
// except on Oracle, the unique index idIndex on Id.
#pragma once
#include "msTypes.h"

// Creates the table and its index in the attached database. 0, or the
// status of the failing step with its message (at most 511 units and a
// terminator) in message.
int featureTableDB_createFeatureTableW(const WChar* tableName, const WChar* longTextType, WChar* message);
// Narrow entry: the name (at most 254 units; TLLIB_ERROR and no table for a
// longer one) and type converted from the locale's code page; on failure the
// message as narrow text (at most 511 bytes and a terminator).
int featureTableDB_createFeatureTableA(const char* tableName, const char* longTextType, char* message);
