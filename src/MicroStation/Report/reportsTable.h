// reportsTable: the index of reports "Reports_Table", which gives each user
// report name its number and remembers who ran it last and when.
//
// Database storage (gSettings.dialog.report.iType 0): a table of the
// reporting data source with the columns Report_Number INTEGER,
// Report_Name, User_Name and Action_Date (VARCHAR(255)); every value
// reaches it as a bound value. Native storage (1): "Reports_Table.xml" in
// the report source's folder, root "ECSchema" with "AllRows" holding one
// "Row" per entry (Report_Number, User_Name, Action_Date, Report_Name).
// Texts are wide; results 0, 0x8000 or the database layer's status. Names
// and user names are cut to 255 characters.
#pragma once
#include "msListModel.h"
#include "tlTypes.h"

// Makes the index anew (database: the data source attached, the table
// dropped and created) and adds one entry per row of the names list model.
// The result of the creation.
int reportsTable_createReportsTable(ListModel* names, const TChar* source);
// The next free report number; -1 when none can be had. Database: the
// highest number plus 1 (1 for an empty index); with skipExisting raised
// while the information table of that number exists. Native: the highest
// Report_Number of the index plus 1 (-1 for a missing or unreadable file);
// with skipExisting numbers whose information file exists are passed over.
Int64 reportsTable_getNextReportNumber(bool skipExisting);
int reportsTable_addEntry(const TChar* name, const TChar* userName, const TChar* actionDate, Int64 number);
// Sets the user name and action date of the entry with that name and
// number (native: 0 when there is none; 0x8000 for a missing file).
int reportsTable_updateEntry(const TChar* name, const TChar* userName, const TChar* actionDate, Int64 number);
// The number of the entry with that name; 0x8000 and *number untouched when
// there is none.
int reportsTable_getReportNumber(Int64* number, const TChar* name);
// A new names list model (reportNames.h) with one row per entry.
int reportsTable_getReportsTable(ListModel** names, const TChar* source);
// A names list model rebuilt from the information tables whose names begin
// with prefix (their latest row; the name is the table name without the
// prefix, the number -1); native storage: an empty model. Null on failure.
ListModel* reportTables_getFromInfoFiles(const TChar* source, const TChar* prefix);
// Removes the entries with that name (native: the first).
int reportTables_deleteEntry(const TChar* name);

// The key-in that deletes the report chosen in the generator dialog with its
// tables (database storage). 0; 0x8000 when it stops before deleting.
int cmd_trelvamond_report_delete(const TChar* unparsed);
