// fDict: feature dictionary files (".dict") and their cache copies.
//
// Format 4 (the one written): a text header protected by a CRC-32, two raw
// little-endian 32-bit counts (columns 14, rows), one line per value of the
// feature row, and a trailing CRC-32 ("%x") over everything but the counts.
// Formats 2 and 3 (raw feature records) are still read. Every line ends
// with a single line feed.
//
// The header information of a table's dictionary and of its cache copy, and
// the orders of the manager's name list, keep the names of the discipline
// folder's module (fileDict_*, in FTE): the name list and the database
// store (server) here, below FTE, read them.
#pragma once
#include <cstdio>

#include "featureTypes.h"
#include "mdlStringList.h"
#include "tlDBWin.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// The banner of line 1 and the format written (the running product version
// is featureCache's).
extern const char* const fDict_productBanner;
constexpr int FDICT_FORMAT = 4;

// ---- writing -----------------------------------------------------------------------------
// Writes the table whose root the information holds to path in the given
// format (callers pass 4). The file is written beside its final name and
// renamed into place (an existing file's permissions are kept). 0; 0x8000
// when an argument is missing or the file cannot be written, closed or
// renamed (nothing is shown: callers report).
int fDict_saveDictionary(const FEATURE_TABLE_INFO* info, const TChar* path, const char* company, int format);
// Writes one line (text and line feed; null: an empty line) to the
// dictionary being written, continues its running checksum and, when given,
// appends the line to the dynamic string. 0; 0x8000 when no dictionary is
// being written.
int fDict_writeColumn(const char* text, char** collect);

// ---- reading -----------------------------------------------------------------------------
// Reads line 1, the header lines and the raw counts, leaving the file at the
// first row. Outputs may be null: line 1 (256), format, column count or
// record size, row count, header text (narrow lines with their line feeds;
// a new heap string the caller frees with free()), header text lines,
// dictionary version (64), VORNEX flag text (64), codepage (64), decimal
// (64), header checksum. 0, or 0x8000 for a file that is not a dictionary.
int fDict_readDictHeader(FILE* file, char* line1, int* format, int* columns, int* rows, char** headerText,
                         int* headerLines, char* version, char* vornexFlag, char* codepage, char* decimal,
                         int* headerChecksum);
// The header of a dictionary (each out may be null): description (256),
// created and modified texts (128), line 1 (256), format version, number of
// header text lines, row count, dictionary version (64), VORNEX flag text
// (64), codepage (64), decimal separator (8), header checksum. 0 when the
// header was read and one of the first three texts was asked for; 0x8000
// otherwise.
int fDict_getFileInfo(const TChar* path, char* description, char* created, char* modified, char* line1, int* format,
                      int* headerLines, int* rowCount, char* version, char* vornexFlag, char* codepage, char* decimal,
                      int* headerChecksum);
// The header of <table>.dict, found along _TRELVAMOND_DICT_DIR (the name as
// it stands when that is not set), into the manager's selected table
// information of the settings: its name, unless skipTexts the description,
// created and modified texts, an empty cache date, the dictionary version,
// the VORNEX flag text, codepage and decimal; the row count is added to
// iNumFeatures. 0, also when the file is not found.
int fDict_getSingleFileInfo(DICTIONARY_SETTINGS* settings, const TChar* tableName, bool skipTexts);
// Reads the dictionary into a new tree and pastes its top-level features
// into the target at the feature with the id (paste flags 12). Minimum
// product version: all three or none (0, 0, 0). 0 when read (also when the
// user declined an invalidated file or kept part of a corrupt one), 0x8000
// otherwise. Nothing is pasted from a file that is refused: format 4 rows
// promised without columns are a corrupt file; a raw record (formats 2 and
// 3) of another size, or one with a text that does not end inside its
// field, is an unknown file format.
int fDict_loadDictionary(TLLIB_SYMBOLOGYFEATURE* target, int pasteId, const TChar* path, int minMajor, int minMinor,
                         int minBuild);
// The same, telling through declinedOrPartial (may be null) that the result
// 0 stands for a declined or partial load, after which no cache copy should
// be written.
int fDict_loadDictionaryEx(TLLIB_SYMBOLOGYFEATURE* target, int pasteId, const TChar* path, int minMajor, int minMinor,
                           int minBuild, bool* declinedOrPartial);

// ---- the cache -----------------------------------------------------------------------------
// Loads a table's cache copy (minimum product version 8.1.36); 0x8000 when
// there is none.
int fDict_loadCacheFile(TLLIB_SYMBOLOGYFEATURE* target, const TChar* database, const TChar* tableName);
// Writes a table's cache copy (format 4), creating the folders; the root is
// the information's or, without one, the loaded table of that name.
// "WARNING: No feature table data to save." and 0x8000 without either.
int fDict_saveCacheFile(const FEATURE_TABLE_INFO* info, const TChar* database);
// The Created and Modified texts of a table's cache copy (128 bytes each);
// both "[Cache file not found]" when there is none. 0 when the header was
// read, 0x8000 otherwise.
int fileDict_getCacheDates(char* created, char* modified, const char* database, const char* discipline,
                           const char* tableName);

// ---- row descriptors -----------------------------------------------------------------------
// Allocates the arrays of a wide row descriptor for n columns. 0; 0x8000 for
// n <= 0 or a failed allocation.
int fDict_allocSqlData(MS_sqlda* row, int n);
// Column i takes the name and value without copying them.
int fDict_setSqlString(MS_sqlda* row, const TChar* name, const TChar* value, int i);
// Column i takes copies of the name and value.
int fDict_allocSqlString(MS_sqlda* row, const TChar* name, const TChar* value, int i);
// Frees the arrays and, when asked, the strings they point to.
int fDict_freeSqlData(MS_sqlda* row, bool freeStrings);

// ---- dictionary versions -------------------------------------------------------------------
// "%d.%d" into text (64).
int fDict_buildDictVersion(char* text, int major, int minor);
// The number before the first "." and the one after it (blanks skipped, a
// line feed ends the text). 0; 0x8000 for a null argument.
int fDict_splitDictVersion(const char* text, int* major, int* minor);

// ---- the manager's name list ----------------------------------------------------------------
// Fills the table's information from the header of <table>.dict in the
// active discipline folder (cShortNameA is the caller's). 0, or 0x8000 when
// an argument is missing.
int fileDict_getSingleTableInfoA(FEATURE_TABLE_INFO* info, const char* tableName, const char* disciplineName);
// Appends a row (ftm_insertTableName, with the locked and branded tables)
// for every dictionary of the active discipline folder but
// "Suggested_Features" and the excluded names ("," or ";" separated, case
// ignored), then sorts the list by the tables' descriptions or by name.
// 0, also when the folder cannot be resolved (nothing listed); 0x8000 for a
// null list or a failed insert.
int fDict_copyFilesToSLP(StringList* list, const char* locked, const char* branded, const char* excluded,
                         bool byDescription, const TChar* disciplinesDir, const TChar* disciplineName);
