// report: the report kinds, their table names and columns, the creation of
// a report's tables with the ownership and overwrite rules, the default
// report query and the blocking of host prompts during long runs.
//
// A report is a numbered set of up to nine tables, one per kind (a kind is
// one bit). The table name is the kind's format with the report number text
// in place of "%s". In database storage (gSettings.dialog.report.iType 0)
// the tables live in the attached ODBC data source; in native storage (1)
// each is an XML report document (reportXml.h) in the report source's
// folder. Texts are wide unless said; results are 0, 0x8000 or the database
// layer's status.
#pragma once
#include <string>

#include "tlTypes.h"

enum ReportKind : int
{
    REPORTKIND_INFO = 1,
    REPORTKIND_ALL_ERRORS = 2,
    REPORTKIND_ERROR_SUMMARY = 4,
    REPORTKIND_FEATURE_SUMMARY = 8,
    REPORTKIND_DESIGN = 16,
    REPORTKIND_WATERMARKS = 32,
    REPORTKIND_SEARCH_REPLACE = 64,
    REPORTKIND_MATCH_LIST = 128,
    REPORTKIND_MATCH_SUMMARY = 256,
};
constexpr int REPORT_KIND_COUNT = 9;

// The kind's position 0..8 in bit order, or -1 when the kind is not one of
// the nine bits.
int report_kindIndex(int kind);
// The table name of the kind for the number text into out (at least 256
// units): 0, or 0x8000 for a null pointer or a kind that is not one bit of
// the nine.
int report_getReportName(TChar* out, const TChar* number, int kind);

// Each appends the kind's "ColumnNames" template to the root of the kind's
// report document (when that is prepared) and, when sql (a heap text of
// tlStringDynamic) is given and the storage is the database, appends the
// kind's CREATE TABLE statement to it. 0x8000 for a null table name.
int report_createDesignTable(TChar** sql, const TChar* table);
int report_createDetailedErrorTable(TChar** sql, const TChar* table);
int report_createErrorSummaryTable(TChar** sql, const TChar* table);
int report_createFeatureSummaryTable(TChar** sql, const TChar* table);
// The fixed kinds: the template only (sql is ignored); their database tables
// come from batch_createReportTables.
int report_createWatermarkTable(TChar** sql, const TChar* table);
int report_createSearchReplaceTable(TChar** sql, const TChar* table);
int report_createMatchListTable(TChar** sql, const TChar* table);
int report_createMatchSummaryTable(TChar** sql, const TChar* table);

// A report table or column name as it goes into statement text, the same
// in every statement: a plain name bare, any other quoted as the name it is
// (custom column names such as "Area[m2]", and "[m2]" or "`x`", which are
// names from the settings and never taken for quoted forms), and always
// quoted for the names of older layouts that servers reserve ("User").
std::u16string report_sqlName(const std::u16string& name);

// The column name of a custom design-file command: its name with each of
// " .*&%(){}!^-+=/\" replaced by "_" (out of 256 units).
void report_customColumnName(TChar* out, const char* name);

// Creates a report's tables for one run and adds the run's information row.
// actionDate (64 units) receives the run's Action_Date text. The seven flags
// switch on the error summary, feature summary, detailed errors,
// watermarks, search and replace, match list and match summary; silent
// suppresses the overwrite question.
int batch_createReportTables(const TChar* number, TChar* actionDate, int errorSummary, int featureSummary,
                             int detailedErrors, int watermarks, int searchReplace, int matchList, int matchSummary,
                             bool silent);

// Copies the default query "SELECT * FROM <TABLE>;" into the buffer (at
// least 23 bytes) and synchronises the report options dialog when it is
// open; nothing for a null buffer.
void report_defaultSQL(char* query);

// Blocks the host's prompts: mode 1 blocks, 0 unblocks, 2 asks. With
// _TRELVAMOND_BATCH_SUPPRESS_PROCESS_STATE true the state is the plug-in's
// own flag and the result says whether it is set after the call; otherwise
// it is the host's batch-processing state and the result says whether it
// was set before the call (mode 2 changes nothing).
bool report_blockMSPrompts(int mode);
// Makes one model the whole design-file list of the generator dialog: the
// list is destroyed and built again for the model
// (reportHooks_initModelStringList). The failure of reportDialog_getItems
// when the dialog or its list box is missing.
struct DgnModelRef;
int report_replaceWithModel(DgnModelRef* model);
