// fileDict: the feature dictionaries of the active discipline folder:
// listing them with their header information, exporting a table back to its
// file, deleting a table's file and clearing cache copies.
#pragma once
#include <cstdarg>

#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

// Empties the list and appends one FEATURE_TABLE_INFO per dictionary of the
// active discipline folder (the suggestions table "Suggested_Features" and
// names in excluded, ";" or "," separated, case ignored, are left out;
// biLocked for names in locked, "," separated). The
// count of members appended. 0; 0x8000 for a null list or count.
int fileDict_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* locked,
                                  const char* disciplineName, const char* excluded);
// Writes the table to <table>.dict in the active discipline folder after a
// numbered backup, with its ids renumbered from 0 and cModifiedA set to
// "<time> by <user>.", then refreshes its cache copy. The writer's result;
// 0x8000 for a missing argument. A failed write keeps biModified set.
int fileDict_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const char* userName,
                         const char* disciplineName);
// Reads the table's dictionary at path into root (the table loader's native
// store, registered with featureTable): from the table's cache copy when its
// Modified text equals the dictionary's and it loads, else from the
// dictionary, after which a cache copy is written unless the user declined
// the file or kept only part of it. fDict_loadDictionaryEx's result (0
// after a cache load); 0x8000 for a missing argument.
int fileDict_loadTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const TChar* path, const TChar* source,
                       int storage);
// Moves the table's dictionary to a numbered backup (featureTable_backup's
// result); when there is none the message (out, 512 units) and 0.
int fileDict_deleteFeatureTable(const TChar* tableName, TChar* message);
// Deletes one table's cache copy, telling the user when asked. 0; 0x8000
// for a missing argument or copy.
int fileDict_deleteCache(const TChar* standard, const TChar* database, const TChar* discipline, int storage,
                         const TChar* tableName, bool tell);
// Member function for tlStringAsList_processMembers; further arguments:
// standard, database (const TChar*), tell (int). Deletes the member's cache
// copy for the active discipline and storage mode. 0.
int fileDict_deleteCacheByTableList(const TChar* list, const TChar* member, int index, va_list args);
