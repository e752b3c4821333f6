// tlDBWin: the process's one ODBC connection (unixODBC's C interface).
//
// One connection per process, used on the user-interface thread only: its
// active connect string, the connect string the driver completed, the driver
// name taken from that text's DRIVER= item, a table of at most three open
// cursors, and one error text per status (the last one recorded under it).
//
// Statuses: 0 success; 0x8000 failure; a negative ODBC return code (-1 for
// SQL_ERROR) when the driver reported an error, whose text is then recorded
// under that status. Functions described as true/false return 1 or 0.
//
// Text: the A forms take narrow text in the locale's code page, the W and T
// forms UTF-16. The driver manager is spoken to in UTF-8.
//
// Descriptors (MS_sqlda) live in caller memory; the layer allocates their
// arrays and texts with the C heap (zero-filled) and releases them with
// tlDBWin_freeSQLDADescriptorA/W. A zeroed descriptor is the empty state.
// Column values are delivered as text; a NULL value reads as an empty text.
//
// Connect strings: "KEY=value;KEY=value". A FILEDSN= item names a File DSN
// ("key = value" lines, "#" comments, double quotes group, "[section]" lines
// ignored) whose items the layer reads itself; items of the connect string
// win over the file's. A File DSN is shared, so it may give only the keys
// that name the driver (a registered one), the database, the server and the
// account, and the few the product's drivers take from it (the README's
// administrators' section lists them); a file with any other key is
// refused, the recorded text naming the file and the key. A DBQ= item is also handed to the driver as Database=
// when no Database item is given (the SQLite driver behind the Access driver
// names reads only that one). The completed connect string starts with the
// DRIVER= item the attach used when the driver's own text leaves it out.
#pragma once
#include <cstddef>
#include <string_view>

#include "msTypes.h"

// The host's SQL descriptor: a column count and seven parallel arrays. Names
// and values are narrow texts in the A functions (nameA, valueA) and UTF-16
// in the W functions (name, value).
struct MS_sqlda
{
    Int16 numColumns;
    union
    {
        WChar** name;
        char** nameA;
    };
    union
    {
        WChar** value;
        char** valueA;
    };
    Int16* type;       // ODBC SQL type codes (1 CHAR, 4 INTEGER, 12 VARCHAR, -1 LONGVARCHAR ...)
    Int16* length;     // always 0
    Int16* scale;      // the column's decimal digits
    Int16* precision;  // the low 16 bits of the column's size
    Int16* nullable;   // 0 no nulls, 1 nullable, 2 unknown
};

constexpr int TLDBWIN_MAX_CURSORS = 3;

// Open options of tlDBWin_attachDatabaseExtW (the usual database-class bits).
constexpr UInt32 TLDBWIN_OPEN_EXCLUSIVE = 0x0002;  // not supported: the attach fails
constexpr UInt32 TLDBWIN_OPEN_READONLY = 0x0004;
constexpr UInt32 TLDBWIN_OPEN_USECURSORLIB = 0x0008;  // no effect
constexpr UInt32 TLDBWIN_OPEN_NOODBCDIALOG = 0x0010;
constexpr UInt32 TLDBWIN_OPEN_FORCEODBCDIALOG = 0x0020;  // there is no connect dialog: the attach fails

// ---- connection ------------------------------------------------------------------
// The driver manager's connect dialog, forced. There is no such dialog here:
// always false (0). Neither detaches nor sets the active connect string.
int OpenDB();
// Detach when connected, then attach without letting the driver prompt. On
// success the connect string is the active connect string. Status.
// A SQLite database on a local file system attached for writing commits
// through a write-ahead log flushed at every commit (synchronous FULL)
// until it is detached, when it goes back to the rollback journal; unless
// the connect string or its File DSN names JournalMode or SyncPragma. From
// the first attach on, every SQLite database opened in the process refuses
// the SQL function load_extension (which would load any library).
int tlDBWin_attachDatabaseA(const char* connect);
int tlDBWin_attachDatabaseW(const WChar* connect);
int tlDBWin_attachDatabaseExtW(const WChar* connect, UInt32 options);
// Attaches with `connect` but keeps `active` as the active connect string
// (for callers that brace values of the text they hand to the driver, see
// tlDBWin_appendConnectItemW, and keep the plain text for display).
int tlDBWin_attachDatabaseAsW(const WChar* connect, const WChar* active);
// Closes the connection and every cursor still open; clears the active
// connect string and the driver name. Ids of the cursors closed this way are
// not handed out again at once.
void tlDBWin_disconnectDatabase();
int tlDBWin_isConnected();
// Active connect string (buffer of 256 units) and completed connect string
// (buffer of 1024 units), each cut to fit; either may be null. True when
// either is non-empty.
int tlDBWin_getActiveDatabaseA(char* active, char* completed);
int tlDBWin_getActiveDatabaseW(WChar* active, WChar* completed);
// The completed connect string cut to 255 units in a static buffer that the
// next call overwrites.
const char* tlDBWin_getConnectStringA();
const WChar* tlDBWin_getConnectStringW();
// 0 and the driver name (narrow, the buffer holds it) when there is one;
// 0x8000 otherwise.
int tlDBWin_getDriverName(char* out);

// ---- statements and cursors ---------------------------------------------------------
// Runs the SELECT and registers a cursor on its rows: 0 and the id; 0x8000
// when not connected or when three cursors are open already (the statement
// has run once then); the driver's status on an error. Ids from a fresh
// start are 1, 2, 3; the id closed last is reused first.
int tlDBWin_openCursorWithIDA(UInt16* id, const char* select);
int tlDBWin_openCursorWithIDT(UInt16* id, const WChar* select);
int tlDBWin_openCursorWithIDW(UInt16* id, const WChar* select);
// The same for a SELECT with "?" markers, binding values[i] to marker i + 1
// as tlDBWin_processSQLParamsW does (a null value binds NULL; types may be
// null). 0x8000 also for a null statement or missing values.
int tlDBWin_openCursorWithParamsW(UInt16* id, const WChar* select, const WChar* const* values, const Int16* types,
                                  int count);
// Delivers the cursor's current row into the descriptor and moves on: true;
// false at the end or for an id that is not open (the descriptor is left as
// it was). A descriptor with the cursor's column count is released first.
int tlDBWin_fetchRowByIDA(MS_sqlda* row, UInt16 id);
int tlDBWin_fetchRowByIDW(MS_sqlda* row, UInt16 id);
// True when the id was open and is now closed.
int tlDBWin_closeCursorWithID(UInt16 id);
// Runs a statement without results. Status; the error text recorded then
// names the statement.
int tlDBWin_processSQLA(const char* statement);
int tlDBWin_processSQLW(const WChar* statement);
// Runs a statement with "?" markers, binding values[i] to marker i + 1 (a
// null value binds NULL). types may be null (every value is text) or give
// the ODBC SQL type of each value. Status, as tlDBWin_processSQLW.
int tlDBWin_processSQLParamsW(const WChar* statement, const WChar* const* values, const Int16* types, int count);

// ---- catalog and descriptors --------------------------------------------------------
// The names of the tables of the attached database as a heap array of heap
// texts; free with tlDBWin_freeStringsArrayA/W. True on success.
int tlDBWin_describeDatabaseA(char*** names, int* count);
int tlDBWin_describeDatabaseW(WChar*** names, int* count);
// Zeroes the descriptor and fills it with the table's columns and the
// values of its first row (empty texts without rows). Status.
int tlDBWin_describeTableA(MS_sqlda* columns, const char* table);
int tlDBWin_describeTableW(MS_sqlda* columns, const WChar* table);
// True when the catalog holds a table of that name (case ignored).
int tlDBWin_findTableA(const char* table);
int tlDBWin_findTableW(const WChar* table);
// Allocates the seven zero-filled arrays for the descriptor's count and
// returns the last one (nullabilities); null when the count is not positive
// or memory fails (nothing is kept then).
Int16* tlDBWin_allocateSQLDA(MS_sqlda* descriptor);
Int16* tlDBWin_allocateSQLDW(MS_sqlda* descriptor);
void tlDBWin_freeSQLDADescriptorA(MS_sqlda* descriptor);
void tlDBWin_freeSQLDADescriptorW(MS_sqlda* descriptor);
void tlDBWin_freeStringsArrayA(char** names, int count);
void tlDBWin_freeStringsArrayW(WChar** names, int count);

// ---- error texts ----------------------------------------------------------------
// True and the text recorded under the status; false when there is none. The
// buffer must hold the whole text; the Ex form copies at most size - 1 units
// and a terminator.
int tlDBWin_getErrorTextA(char* out, int status);
int tlDBWin_getErrorTextW(WChar* out, int status);
int tlDBWin_getErrorTextExW(WChar* out, size_t size, int status);
// Records text under the status (for callers that refuse an operation
// themselves and report it the way the database's errors are reported).
void tlDBWin_recordErrorTextW(int status, const WChar* text);
// Composes an SQL error message (the message, the statement that failed and
// the text recorded under the status) into the caller's buffer, at most 511
// units and a terminator; out may be the message's buffer. Always 1.
int tlDBWin_getSQLErrorTextA(char* out, const char* message, const char* sql, int status);
int tlDBWin_getSQLErrorTextW(WChar* out, const WChar* message, const WChar* sql, int status);

// ---- driver tests (by the driver name of the connection) --------------------------------
int tlDBWin_driverIsAS400();
int tlDBWin_driverIsDBase();
int tlDBWin_driverIsInformix();
int tlDBWin_driverIsMSAccess();
int tlDBWin_driverIsMSExcel();
int tlDBWin_driverIsMSParadox();
int tlDBWin_driverIsMSSQL();
int tlDBWin_driverIsMSText();
int tlDBWin_driverIsMySQL();
int tlDBWin_driverIsOracle();
int tlDBWin_driverIsPostgreSQL();
// SQLite by the database name the driver reports, not the driver's name.
int tlDBWin_driverIsSQLite();
int tlDBWin_driverIsSybase();
int tlDBWin_driverIsVisualFoxPro();

// Whether a column of the SQLite table has a default value: 1 or 0; -1
// for another database, a table that does not exist or a failed query.
// Answers are kept until the connection runs a statement other than an
// INSERT, UPDATE, DELETE, SELECT, SAVEPOINT or RELEASE, or closes.
int tlDBWin_tableHasDefaultsW(const WChar* table);

// ---- names and connect-string values -------------------------------------------------
// A table or column name as it goes into statement text: a plain name
// (letters, digits, "_", "#") and a name that is already a complete quoted
// form ([...], "...", `...`, '...' with its quotes doubled inside) unchanged;
// anything else quoted with the database's identifier quote (or the double
// quote) with embedded quotes doubled. 0x8000 for a null or empty name or a
// buffer that is too small (size in units, terminator included).
int tlDBWin_quoteIdentifierW(WChar* out, size_t size, const WChar* name);
// The same, but a plain name is quoted too: for a name that some servers
// reserve as a word (a "User" column), which only works there quoted.
int tlDBWin_quoteReservedIdentifierW(WChar* out, size_t size, const WChar* name);
// The same, but for a name that is the name itself, never a quoted form (a
// name from the settings, such as "[m2]"): a plain name stays bare, anything
// else is quoted, even when it reads like a quoted form.
int tlDBWin_quoteNameItselfW(WChar* out, size_t size, const WChar* name);
// Whether a value reads as a decimal number, as a number column takes it:
// blanks, an optional sign, digits with an optional decimal point, an
// optional exponent, blanks.
bool tlDBWin_readsAsNumber(std::u16string_view text);

// ---- transactions over the one connection --------------------------------------------
// Returned when the driver takes no transaction of table changes (or there
// is no connection).
constexpr int TLDB_ERROR_TRANSACTION = 0x8000;
// Switches auto-commit off when the driver runs table changes in a
// transaction (SQL_TC_ALL). 0, or TLDB_ERROR_TRANSACTION with auto-commit
// left on.
int tlDBWin_beginTransaction();
// Commits (or rolls back) the statements since the begin and switches
// auto-commit on again. 0 or TLDB_ERROR_TRANSACTION.
int tlDBWin_endTransaction(bool commit);
// Appends ";" (unless the text is empty) and KEY=value to a connect string
// of capacity size; the value goes in braces with "}" doubled when it holds
// ";", "{", "}" or "=" or begins or ends with a blank. 0x8000 when it does
// not fit.
int tlDBWin_appendConnectItemW(WChar* connect, size_t size, const WChar* key, const WChar* value);
// Copies text with the value of every PWD= and Password= item replaced by
// "****" (for texts that are shown or logged), cut to size units with the
// terminator.
void tlDBWin_maskPasswordsW(WChar* out, size_t size, const WChar* text);

// ---- tables ----------------------------------------------------------------------
// Error buffers hold 512 units; they receive the message of a failure.
// Long-text type: the SQL type for long text columns (null or empty: chosen
// by driver).
int tlDBWin_createTableFromSqlData(const WChar* table, MS_sqlda* columns, const WChar* longTextType, WChar* errorText);
int tlDBWin_createTableW(const WChar* newTable, const WChar* existingTable, const WChar* longTextType,
                         WChar* errorText);
int tlDBWin_createTableA(const char* newTable, const char* existingTable, const char* longTextType, char* errorText);
// Copies the rows of source into destination (created like source when
// missing) inside the attached database; rows already in destination stay.
int tlDBWin_copyTableW(const WChar* destination, const WChar* source, const WChar* longTextType, WChar* errorText);
int tlDBWin_copyTable(const char* destination, const char* source, const char* longTextType, char* errorText);
// Copies a table between two data sources through memory. An existing
// destination table is replaced only when every row was written. Leaves the
// destination attached.
int tlDBWin_copyTableExtW(const WChar* sourceConnect, const WChar* sourceTable, const WChar* destinationConnect,
                          const WChar* destinationTable, const WChar* longTextType, WChar* errorText);
// A table in memory: one descriptor per row (an empty table: one descriptor
// with the columns only and a count of 0). Free with tlDBWin_freeEntireTable.
int tlDBWin_readEntireTable(const WChar* table, MS_sqlda** rows, int* count, WChar* errorText);
// Creates the table from the first descriptor when missing and inserts every
// row (values bound as parameters; empty values left out). Stops at the
// first row that fails.
int tlDBWin_writeEntireTable(const WChar* table, MS_sqlda* rows, int count, const WChar* longTextType,
                             WChar* errorText);
int tlDBWin_freeEntireTable(MS_sqlda** rows, int count);
int tlDBWin_dropTableW(const WChar* table, WChar* errorText);
// Text value for SQL: line feeds removed, "'" doubled (no enclosing quotes);
// out holds twice the input and a terminator.
int tlDBWin_escapeStringA(char* out, const char* in);
int tlDBWin_escapeStringW(WChar* out, const WChar* in);

// ---- Access connect strings, File DSNs, the data-source administrator ---------------------
// The template file's text followed by "DBQ=" and the database file, cut to
// size units with the terminator. 0; 1 for a null argument, a template that
// does not open or an empty one.
int tlDBWin_createJetConnectStr(WChar* connect, int size, const WChar* templateFile, const WChar* databaseFile);
// Writes "test.dsn" into the folder part of folderPath (text up to its last
// separator): the template, "\nDBQ=", the database file, "\n"; connect gets
// "FileDSN=" and that path. 0; 1 otherwise.
int tlDBWin_createJetFileDSN(WChar* connect, const WChar* templateFile, const WChar* folderPath,
                             const WChar* databaseFile);
// Points the user's default File DSN folder at dsnFolder while the ODBC
// administrator is open and restores it afterwards; the administrator window
// does not exist here and is reported in a message box. Returns the status
// of the last key-store step (0 or a Windows error code).
int tlDBWin_openDsnvoltA(const char* dsnFolder, const char* workingFolder, void* parentWindow);
int tlDBWin_openDsnvoltW(const WChar* dsnFolder, const WChar* workingFolder, void* parentWindow);
