// reportFile: the report files that people and other programs read, per
// report kind a fixed-width text file, a CSV file and an XML file, each in
// its own output folder (gSettings.dialog.report.file); and the creation of
// a new report output folder.
//
// Files are named by the kind's table prefix and the user report name
// ("Report_All_Untitled.csv"; a "/" or "\" of the name becomes "_"). Rows
// come from the kind's query in database storage (run only when it is one
// SELECT statement, "<TABLE>" standing for the table name) and from the
// kind's report file in native storage. Text and CSV files are narrow text
// in the locale's code page with CR LF line ends. A CSV value holding a
// comma, a double quote, CR or LF is quoted with its double quotes doubled;
// the text file shows each value in its column's width (at least 8, the
// name, and each value as written to the CSV file) followed by four blanks,
// numbers right-aligned. The text file is written first, then the XML
// file, then the CSV file (renamed from the temporary "<name>.tmp").
#pragma once
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// Writes every kind's files in the order Inf, Dgn, All, Sum, Fea, Wat, Sch,
// MtL, MtS (All, Sum, Fea and Wat only when switched on). 0x8000 for a null
// argument or when no output is switched on (no folder is made then).
int reportFile_exportReports(DICTIONARY_SETTINGS* settings);
// One kind: the writer's status; 0x8000 for a missing argument, a table
// that does not exist in database storage (no file is written), or another
// storage value.
int reportFile_exportReportKind(const TChar* table, const TChar* baseName, const TChar* textFolder,
                                const TChar* csvFolder, const TChar* xmlFolder, const char* query, bool textOn,
                                bool csvOn, bool xmlOn, int queryLength, bool columnNames);
// The writer (any path may be null or empty): 0 or the failing step's status.
int reportFile_writeOutputFiles(const TChar* query, const TChar* textPath, const TChar* csvPath,
                                const TChar* xmlPath, const TChar* table, bool columnNames);
// Asks for the name of a new report output folder (name: in/out, 256
// units) and creates it under the reports folder: 0 when created; 0x8000 on
// Cancel; the creation's status.
int reportFile_createNewDiscipline(TChar* name, const TChar* reportsFolder, bool first);
