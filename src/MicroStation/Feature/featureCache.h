// featureCache: where the user's cache copies of the feature tables live.
//
// A cache copy is a feature dictionary of one table, kept per product
// version and per source (the discipline with native storage, else the
// database) under the cache root, so that a table loads without its store.
// Reading and writing the copies is the dictionary format's (fDict), and
// deleting one table's copy the discipline folder's (fileDict); this module
// names them and deletes them all, so that every area can find one. Its two
// functions keep the names of the dictionary format and of the discipline
// folder, whose areas lie above some of their callers (the cell matcher in
// Symbology, the administrator's key-ins in Users).
#pragma once
#include "tlTypes.h"

// The running product version that names the cache folders and that the
// dictionaries written carry.
constexpr int FEATURECACHE_PRODUCT_MAJOR = 8;
constexpr int FEATURECACHE_PRODUCT_MINOR = 1;

// Builds the cache path (out holds 512 units):
// <cache root><major>.<minor>/<source>/<table>.<extension>, the cache root
// being TRELVAMOND_CACHE_DIR expanded (default
// "$(APPDATA)\Kelvra Software\Trelvamond Client\Cache\$(TRELVAMOND_CURRENT_CAD_PLATFORM)\";
// when that cannot be expanded, the cache folder without the platform part,
// logged once), source the discipline with storage 1, else the database.
// Without a table name the folder. 0 when the file (folder) exists; the
// folders are created with their parents when asked. The standard name is
// not used. 0x8000 and an empty out also when the root is not a full path
// (never a folder relative to the session's current one), and for a table
// name that is not a plain file name.
int fDict_getCachePath(TChar* out, const TChar* standard, const TChar* database, const TChar* discipline, int storage,
                       const TChar* tableName, const TChar* extension, bool createFolders);

// Deletes every cache copy of the current source with one message. The
// removal's result; 0x8000 without a message when the folder does not exist.
int fileDict_deleteAllCacheFiles();
