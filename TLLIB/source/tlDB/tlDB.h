// tlDB: the plug-in's database functions over the process's one ODBC
// connection (tlDBWin).
//
// Attaching by data-source name or by File DSN (a ".dsn" text file found
// along a search text, normally _TRELVAMOND_FILEDSN_DIR) with the checks for
// the two Access driver names, File DSN keys, the active database, error
// messages; statements, cursors and table operations.
//
// Wide text (TChar) unless the name ends in A. Statuses: 0 success, 0x8000
// failure, or the negative status the ODBC layer returned (its error text is
// recorded under that status, tlDBWin_getErrorTextW). Sizes passed with
// output buffers are limits: at most that many characters and a terminator.
// Error buffers hold 512 characters; their messages are composed with a
// limit of 511 through tlDB_getErrorText.
//
// Table and column names go into statement text plain (letters, digits,
// "_", "#") or quoted as identifiers (tlDBWin_quoteIdentifierW); values of
// statements built from descriptors are bound as parameters.
#pragma once
#include "mdlStringList.h"
#include "tlDBWin.h"
#include "tlTypes.h"

// The two Access driver names (ACE and the older JET).
#define TLDB_ACE_DRIVER u"Microsoft Access Driver (*.mdb, *.accdb)"
#define TLDB_JET_DRIVER u"Microsoft Access Driver (*.mdb)"

// ---- drivers ----------------------------------------------------------------------
// Prepares the database drivers of the named kind ("odbc") at start-up. The
// driver manager loads its drivers itself, so there is nothing to prepare:
// always 0.
int tlDB_initialiseDBDrivers(const TChar* driverKind);

// ---- connection ------------------------------------------------------------------
// Attaches "DSN=<name>", or with a non-empty search text the File DSN of that
// name found along it ("FileDSN=<path>") after the Access driver checks
// (messages -120, -100, -112 and the rewrite of a JET File DSN for the ACE
// driver). A name stored as "DSN=<name>" is that data source, whatever the
// search text. A failed attach is shown in message box -119. Status; 0x8000 when
// the attach was refused.
int tlDB_attachDatabase(const TChar* name, const TChar* searchText);
// Narrow name (in/out, a buffer of nameSize bytes) and search text; on
// success a File DSN's name becomes the active database's name (the file's
// own case) when it fits the buffer whole; a data source's name stays as
// given. 0x8000 for a null argument or a size below 1.
int tlDB_attachDatabaseA(char* name, int nameSize, const char* searchText);
void tlDB_disconnectDatabase();
bool tlDB_isConnected();
// The active connect string (buffer of 256): 0; 0x8000 when not connected
// or empty.
int tlDB_getActiveFileDSNPath(TChar* out);
// The active database's name: a data source's name without "DSN=", a File
// DSN's file name without folder and extension (tlFile_parseName). 0;
// 0x8000 when there is none. Buffers of 256 (the narrow form: 0x8000 also
// for a name whose narrow form does not fit, cut at a whole character).
int tlDB_getActiveDatabase(TChar* out);
int tlDB_getActiveDatabaseA(char* out);
// True when the active database's name equals name (case ignored; a
// leading "DSN=" of name is ignored too).
bool tlDB_isDBActive(const TChar* name);
// The completed connect string cut to size (empty when there is none);
// nothing for a null buffer. 0.
int tlDB_getConnectString(TChar* out, int size);
// The value of the key's item in the completed connect string (the text
// after the key and one more character), cut to size. 0x8000 when not
// connected, for a null argument or when no item matches. Wide text.
int tlDB_getDSNParameterA(TChar* out, const TChar* key, int size);
// The DRIVER item's value (braces included when the connect string has them).
int tlDB_getDatabaseDriverName(TChar* out, int size);

// ---- File DSNs ---------------------------------------------------------------------
// Looks the name up among the files the search text names (";" list of file
// file patterns or folders), comparing names without folder and extension
// and without regard to case; out (may be null, 256) gets the name first and
// the full path when found. 0; 0x8000 when not found or for a null or empty
// name or search text.
int tlDB_findFileDSN(TChar* out, const TChar* name, const TChar* searchText);
// The value of the key ("key = value", "#" comments, double quotes group),
// cut to size; the first match, or the last with takeLast. 0; 0x8000 when
// the key is absent or the file does not open.
int tlDB_getKeyValueFromFileDSN(TChar* value, const TChar* key, const TChar* path, int size, bool takeLast);
// Replaces every line of the key by "key=value" (or appends "key=value" and
// an empty line with add) through a temporary copy, so a failure leaves the
// file as it was. found (may be null): the key was replaced or added.
int tlDB_setKeyValueInFileDSN(bool* found, const TChar* path, const TChar* key, const TChar* value, bool add);
// Asks for a new File DSN (file picker, proposed "<name> (ACE).dsn" beside
// the old one), copies the old one there, sets its DRIVER to driverName and
// connect (may be null) to "DSN=<new path>". 0 with *attach true; 0x8000
// with *attach false when cancelled or failed. newPath holds 256.
int tlDB_rewriteFileDSNDriver(bool* attach, TChar* newPath, const TChar* oldPath, TChar* connect,
                              const TChar* searchText, const TChar* driverName);

// ---- error messages ------------------------------------------------------------------
// The caller's text (may be null) and, for a status above 0, "\n\nThe
// database server returned the following error message:\n\n<recorded text>"
// (or "... error code: <status>." without one), cut to size. 0; 0x8000 for a
// null buffer.
int tlDB_getErrorText(TChar* out, const TChar* callerText, int size, int status);
// Shows that text (limit 1023) in message box -120. 0.
int tlDB_showError(const TChar* callerText, int status);
// True when the catalog can be listed; otherwise false and the reason in the
// error buffer (512).
bool tlDB_isReadable(TChar* errorText);

// ---- statements and cursors ---------------------------------------------------------------
// 0x8000 for a null or empty statement.
int tlDB_processSQL(const TChar* statement);
// A statement with "?" markers and count values bound as text (a null value
// binds NULL); for statements built with outside values.
int tlDB_processSQLParams(const TChar* statement, const TChar* const* values, int count);
int tlDB_openCursorWithID(UInt16* id, const TChar* select);
// A cursor on a SELECT with "?" markers, count values bound as text.
int tlDB_openCursorWithParams(UInt16* id, const TChar* select, const TChar* const* values, int count);
// 0 when a row was delivered; 1 at the end, for an id that is not open or a
// null descriptor. Callers zero the descriptor before the first fetch and
// free it with tlDB_freeSQLDADescriptor.
int tlDB_fetchRowByID(MS_sqlda* row, UInt16 id);
int tlDB_closeCursorByID(UInt16 id);
int tlDB_freeSQLDADescriptor(MS_sqlda* descriptor);

// ---- tables -------------------------------------------------------------------------------------
// A new host string list (6 info fields per member) of the catalog's table
// names; the caller destroys it. 0x8000 for a null argument or when the
// catalog cannot be listed.
int tlDB_describeDatabase(StringList** list);
// A name with a blank is tried as [name], "name" and 'name' in turn.
int tlDB_describeTable(MS_sqlda* columns, const TChar* table);
bool tlDB_findTable(const TChar* table);
// -1 when the rows cannot be counted.
int tlDB_getNumTableRows(const TChar* table);
// CREATE TABLE from the descriptor's names, types, sizes and nullabilities
// (columns of other types are left out).
int tlDB_createTableFromSqlData(const TChar* table, MS_sqlda* columns, TChar* errorText);
// INSERT of one row: every column of the descriptor with its value bound as
// a parameter. Text columns take the value as it is (not quoted beforehand);
// numeric columns take a number (an empty value is 0; anything else that
// does not read as a number is refused with 0x8000); an empty date, time or
// binary value is NULL.
int tlDB_insertRowBySqlData(MS_sqlda* row, const TChar* table, TChar* errorText);
// "DELETE FROM <table> <condition>;": without a condition every row.
int tlDB_deleteTable(const TChar* table, const TChar* condition, TChar* errorText);
int tlDB_dropTable(const TChar* table, TChar* errorText);
int tlDB_dropColumnFromTable(const TChar* table, const TChar* column, TChar* errorText);
int tlDB_copyTable(const TChar* destination, const TChar* source, const TChar* longTextType, TChar* errorText);
// RENAME TABLE, else ALTER TABLE ... RENAME TO, or else a copy under the new
// name; the old table is dropped
// only when the copy succeeded and holds as many rows.
int tlDB_renameTable(const TChar* newName, const TChar* oldName, const TChar* longTextType, TChar* errorText);
