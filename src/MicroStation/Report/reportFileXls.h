// reportFileXls: the spreadsheet export of the current report. The tables of
// a report kept in the reporting database are copied, one sheet a kind, into
// a workbook through the spreadsheet driver's connect string (the database
// layer writes .xlsx workbooks), and the workbook is opened with its
// associated program. Texts are wide; the settings are those of
// gSettings.dialog.report.
#pragma once
#include "tlTypes.h"

// The export key-in (0x0316050b): the argument names the workbook (empty:
// asked for). 0 when the copy ran (also when the workbook then did not
// appear); 0x8000 when refused or cancelled; the failing step's status.
//
// A workbook name without extension gets ".xlsx", one ending ".xlsb" gets
// ".xlsx" in its place, ".xlsx" is kept (without regard to case); any other
// extension, a folder or a name with wildcards is refused before anything
// is deleted or written: a typed name is asked again, an argument gives
// 0x8000.
int reportFile_exportToXLS(const TChar* path);
int cmd_trelvamond_report_file_exporttoxls(const TChar* unparsed);
// Copies the report table of the kind (REPORTKIND_*) of the report number
// into the sheet: 0 or the database layer's status (the failure logged with
// the workbook path and the layer's text).
int reportFile_copyReportSheet(const TChar* workbook, const TChar* sourceConnect, const TChar* reportNumber, int kind,
                               const TChar* workbookConnect, const TChar* sheet);
