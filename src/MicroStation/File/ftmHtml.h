// ftmHtml: publishing feature tables as HTML pages. The pages are made by a
// separately installed exporter program (_TRELVAMOND_HTMLEXPORT_EXEFILE):
// this module writes its job file and each table's CSV file into the
// cache's "HTML Reports" folder and runs it, waiting for it to end.
#pragma once
#include "tlTypes.h"

// The CSV columns of a table handed to the exporter, in this order.
constexpr int FTMHTML_CSV_COLUMN_COUNT = 15;
extern const int32_t FTMHTML_CSV_COLUMNS[FTMHTML_CSV_COLUMN_COUNT];

// Publishes the named tables (";" or "," list) as one HTML file named after
// the table, or after the login's data source when several are named, in
// outputFolder (null or empty: _TRELVAMOND_HTMLEXPORT_OUTDIR). The file is
// asked for when askOutput is set or the folder cannot be made; with
// openResult the written file is shown in the file explorer (0x030F0700).
// 0; 0x8000 when the exporter is missing ("ERROR: The HTML Exporting tool is
// not installed ...", box -119) or the job failed; a cancelled file
// request's status.
int ftm_exportHTMLReport(const TChar* names, bool askOutput, bool openResult, const TChar* outputFolder, bool mergeCss);
// Loads the named tables, writes the job file (separator, list separator,
// quote, versions, one line per loaded table with its CSV file, the image
// and output lines, "css=embed" when merging) and the CSV files, then runs
// the program with the job file and "0" and waits for it. 0; the loader's
// status; 0x8000 when the job file cannot be opened ("ERROR: Couldn't open
// %s file:\n '%s'", box -119), when no named table is loaded or when the
// last CSV export failed (the program is then not run); the program's
// start status.
int ftm_writeHtmlExportJob(const TChar* program, const TChar* jobFile, const TChar* htmlFile, const TChar* names,
                           const TChar* baseName, bool mergeCss);

// The manager's HTML key-ins. Each opens the options dialog 114 modally and
// goes on only after OK, then asks whether to merge the style sheet unless
// that question is switched off (HTMLMergeCSS; the answer is kept in
// dialog.exportDialog.iHTMLMergeCSS). 0, or the status that ended them.
// 0x03121500: the selected tables into one file (asked for, then shown).
int ftm_htmlSelectedKeyin(const TChar* argument);
// 0x03121700: every listed table into one file.
int ftm_htmlAllKeyin(const TChar* argument);
// 0x03121800: the selected tables, one file each in a chosen folder ("HTML
// Export Directory"), which is then shown.
int ftm_htmlSelectedFolderKeyin(const TChar* argument);
// 0x03121600: every listed table, one file each.
int ftm_htmlEachKeyin(const TChar* argument);

// The editor's key-in 0x03140700: the HTML report of the loaded tables. A
// modified table is first offered for export (box -112); then the options
// dialog and the merge question as above. The report names the loaded
// tables joined with ",". 0.
int fte_htmlReportKeyin(const TChar* argument);
