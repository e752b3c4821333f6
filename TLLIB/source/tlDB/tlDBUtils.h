// tlDBUtils: the small text functions around the plug-in's SQL: quoting
// values for SQL literals, cleaning names into table names (and making them
// unique in the attached database), SQL number texts with a decimal point
// whatever the user's locale, named columns of a row descriptor, and the
// column and value lists of an INSERT statement.
//
// Texts are wide (TChar, UTF-16) unless the name ends in A (narrow, the
// locale's code page). A limit N writes at most N characters and the
// terminator at N (buffer of N + 1). Results are 0 or 0x8000 unless said
// otherwise; a null buffer or text gives 0x8000 and leaves outputs untouched.
#pragma once
#include <cstdarg>

#include "tlDBWin.h"
#include "tlTypes.h"

// ---- quoting -----------------------------------------------------------------------
// The body of an SQL string literal (the caller adds the enclosing
// apostrophes): line feeds removed, every apostrophe doubled, at most limit
// characters. The text is cut before a character that does not fit whole: an
// apostrophe is written doubled or not at all, a surrogate pair (narrow: a
// multibyte character) whole or not at all. 0; 0x8000 for a null text or a
// negative limit.
int tlDBUtils_convertStringN(TChar* out, const TChar* in, int limit);
int tlDBUtils_convertStringNA(char* out, const char* in, int limit);
// As the N form with twice the input's length as the limit (out must hold
// twice the input and a terminator).
int tlDBUtils_convertString(TChar* out, const TChar* in);

// Every backslash followed by a double quote becomes the double quote alone;
// at most limit characters are written (not inside a surrogate pair or a
// multibyte character). Doubled apostrophes stay doubled. 0; 0x8000 for a
// null text or a limit of 0 or less.
int tlDBUtils_unconvertStringN(TChar* out, const TChar* in, int limit);
int tlDBUtils_unconvertStringNA(char* out, const char* in, int limit);
// As the N form with the input's length plus one as the limit.
int tlDBUtils_unconvertString(TChar* out, const TChar* in);

// ---- table names -------------------------------------------------------------------
// Cleans a name in place into a table name: each of . * & % ( ) { } ! ^ - + =
// / \ becomes "#", apostrophes are removed, blanks become "_", and a result
// longer than 32 characters is cut to 31 (the name's first 259 characters
// are considered). Returns the status of the apostrophe removal (0); 0x8000
// and the name unchanged for a null or empty name.
int tlDBUtils_convertTableName(TChar* name);
// The narrow twin; apostrophes are kept. 0; 0x8000 for a null or empty name.
int tlDBUtils_convertTableNameA(char* name);
// Cleans name into out (which may be name; it must hold 33 units) and, while
// a table of that name exists in the attached database, adds "_0", "_1", ...
// (each added to what the previous attempt left; past 31 characters the
// suffix replaces the tail so that it ends at the 31st). 0 when a free name
// was found; 0x8000 for a null text.
int tlDBUtils_convertUniqueTableName(TChar* out, const TChar* name);

// ---- numbers in SQL text -----------------------------------------------------------
// Reads a number with "." as the decimal point whatever the locale; 0 for null.
double tlDBUtils_atof(const TChar* text);
// Formats with "." as the decimal point into out, a buffer of size units:
// at most size - 1 characters and a terminator (texts are formatted within
// 511 characters when size is 512 or less). 0; 0x8000 for a null buffer or
// format, a size of 0 or less, a format error or when memory runs out.
int tlDBUtils_formatString(TChar* out, int size, const TChar* format, ...);
// Appends the text formatted with "." as the decimal point to a heap-grown
// text (tlStringDynamic). 0; 0x8000 for a null argument, a format error or
// when memory runs out.
int tlDBUtils_formatStringP(TChar** text, const TChar* format, ...);

// ---- columns of a row descriptor -----------------------------------------------------
// Columns are found by name without regard to case; the first match counts.
// The value text of the column inside the descriptor; null when there is no
// such column or it has no value text.
TChar* tlDBUtils_getSqlColumnDataP(const MS_sqlda* row, const TChar* column);
// 0 and a copy of the value (empty values count as present); 0x8000 and an
// empty out when absent. out must hold the value.
int tlDBUtils_getSqlColumnString(const MS_sqlda* row, const TChar* column, TChar* out);
// Narrow column name and out (the value converted to the locale's code page).
int tlDBUtils_getSqlColumnStringA(const MS_sqlda* row, const char* column, char* out);
// The value as a decimal integer / a number (current locale); 0 when absent.
int tlDBUtils_getSqlColumnInt(const MS_sqlda* row, const TChar* column);
double tlDBUtils_getSqlColumnDouble(const MS_sqlda* row, const TChar* column);
// 0 and the value when it is present and not empty; else 0x8000 and out
// untouched.
int tlDBUtils_copySqlColumnString(const MS_sqlda* row, const TChar* column, TChar* out);
int tlDBUtils_copySqlColumnInt(const MS_sqlda* row, const TChar* column, int* out);
int tlDBUtils_copySqlColumnDouble(const MS_sqlda* row, const TChar* column, double* out);
// True when a column of that name exists; false for null arguments.
bool tlDBUtils_findSqlColumnName(const MS_sqlda* row, const TChar* column);

// ---- INSERT lists --------------------------------------------------------------------
// Heap texts (tlStringDynamic) for "INSERT INTO t (names) VALUES (values)",
// freed with tlDBUtils_freeList. Columns without a name are left out of both
// lists. Null for a null descriptor, one without named columns, or when a
// list cannot be built safely.
//
// Names: "a, b, c"; a name that is not a plain identifier (letters, digits,
// "_", "#") is quoted as an identifier (tlDBWin_quoteIdentifierW).
TChar* tlDBUtils_getColumnNamesList(const MS_sqlda* row);
// Values, separated by ", ": a CHAR column (SQL type 1) as '%s' with the
// value as the caller quoted it (tlDBUtils_convertString); a value holding an
// apostrophe that is not doubled is quoted here. Any other column: "0" when
// the value is missing or empty; a number, NULL or a complete SQL string
// literal as it stands; any other text quoted as a string literal, except in
// a numeric column (types 2 to 8, -5, -6, -7), where it is refused (null).
TChar* tlDBUtils_getColumnValuesList(const MS_sqlda* row);
// Frees a list and sets it to null: 0; 0x8000 when there is nothing to free.
int tlDBUtils_freeList(TChar** list);
