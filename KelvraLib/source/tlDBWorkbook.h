// tlDBWorkbook: the spreadsheet driver's stand-in behind tlDBWin's table
// copy. There is no ODBC spreadsheet driver here: a copy whose destination
// connect string names one (a DRIVER= item mentioning "Excel") adds the
// table as a sheet of a workbook the process collects in memory, and the
// workbook is written as an .xlsx file through libxlsxwriter when the
// connection is given up (the next attach or the disconnect), with every
// sheet collected for that path so far.
//
// The process keeps at most one workbook: a copy to another path writes the
// pending one first. A workbook whose file has gone since it was last
// written (deleted to be replaced) starts again with no sheets, so a second
// export to one path replaces the workbook instead of adding to it. A sheet
// of a name the workbook holds already is replaced in place.
//
// Sheets: the first row holds the column names; each row of the table
// follows, number columns (the ODBC numeric types) written as numbers,
// other columns as strings, empty values (and NULLs, which read as empty
// texts) left empty. Texts are UTF-16; the file is written in UTF-8.
#pragma once
#include "msTypes.h"

struct MS_sqlda;

// Adds the table (rows as tlDBWin_readEntireTable gives them: count rows,
// or one descriptor with no values for an empty table) as the sheet `sheet`
// of the workbook at `path`. 0; 0x8000 for a missing argument or an empty
// path, with the reason in errorText (512 units, may be null).
int tlDBWorkbook_addSheet(const WChar* path, const WChar* sheet, const MS_sqlda* rows, int count, WChar* errorText);
// Writes the pending workbook, if any, replacing its file: 0, or 0x8000
// when libxlsxwriter refused it (the sheets are kept, so a later give-up
// tries again).
int tlDBWorkbook_flush();
// The number of sheets of the pending workbook (0 when there is none).
int tlDBWorkbook_pendingSheetCount();
