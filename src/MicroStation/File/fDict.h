// fDict: feature dictionary files (".dict") and their cache copies.
//
// So far the loader reads the raw-record formats 2 and 3 (whole records of
// this build's layout, 27312 bytes) and empty tables of format 4; the text
// rows of format 4, the header checksums, the product-version test, the
// writer and the user's cache copies are not built yet.
#pragma once
#include <cstdio>

#include "featureTypes.h"
#include "tlTypes.h"

// The header of a dictionary (each out may be null): description (256),
// created and modified texts (128), line 1 (256), format version, number of
// header text lines, row count, dictionary version (64), VORNEX flag text
// (64), codepage (64), decimal separator (8), header checksum. 0 when the
// header was read and one of the first three texts was asked for; 0x8000
// otherwise.
int fDict_getFileInfo(const TChar* path, char* description, char* created, char* modified, char* line1,
                      int* format, int* headerLines, int* rowCount, char* version, char* vornexFlag,
                      char* codepage, char* decimal, int* headerChecksum);
// Reads the dictionary into a new tree and pastes its top-level features
// into the target at the feature with the id (paste flags 12). 0 when read,
// 0x8000 otherwise.
int fDict_loadDictionary(TLLIB_SYMBOLOGYFEATURE* target, int pasteId, const TChar* path, int minMajor,
                         int minMinor, int minBuild);
// The cache path of a table; 0 when the file exists. No cache copies are
// kept yet: 0x8000.
int fDict_getCachePath(TChar* out, const TChar* standard, const TChar* database, const TChar* discipline,
                       int storage, const TChar* tableName, const TChar* extension, bool createFolders);
// Loads a table's cache copy; 0x8000 when there is none (always, so far).
int fDict_loadCacheFile(TLLIB_SYMBOLOGYFEATURE* target, const TChar* database, const TChar* tableName);
// Writes a table's cache copy; not written yet: 0x8000.
int fDict_saveCacheFile(const FEATURE_TABLE_INFO* info, const TChar* database);
