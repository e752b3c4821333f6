// fileDict: the feature dictionaries of the active discipline folder.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

// Fills the table's information from the header of <table>.dict in the
// active discipline folder (cShortNameA is the caller's). 0, or 0x8000 when
// an argument is missing.
int fileDict_getSingleTableInfoA(FEATURE_TABLE_INFO* info, const char* tableName, const char* disciplineName);
// The Created and Modified texts of a table's cache copy (128 bytes each);
// both "[Cache file not found]" when there is none. 0 when the header was
// read, 0x8000 otherwise.
int fileDict_getCacheDates(char* created, char* modified, const char* database, const char* discipline,
                           const char* tableName);
