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
#include <string>
#include <vector>

#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// The rows of one report kind as the report files and the viewer read them:
// the column names with their ODBC type codes and sizes (0 when the store
// gives none), each row's texts in column order, and which of them were
// null (a missing child of a document row, a database NULL).
struct ReportFileRows
{
    std::vector<std::u16string> columns;
    std::vector<int> types;
    std::vector<int> lengths;
    std::vector<std::vector<std::u16string>> rows;
    std::vector<std::vector<bool>> nulls;
};
// Appends the rows of the query (run only when it is one SELECT statement;
// the columns are read with the first row): 0, or the cursor's status (0x8000
// for another query or a null argument).
int reportFile_readQueryRows(const TChar* query, ReportFileRows* out);
// Appends the columns of the report document's "ColumnNames" and its rows:
// 0; 0x8000 for a null argument or a missing file; the load status when it
// does not load (the columns may then be filled, no row is).
int reportFile_readDocumentRows(const TChar* path, ReportFileRows* out);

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
// Each text and CSV file replaces the previous one whole (a temporary file
// synced and renamed into place); a failed query writes neither and its
// status is the result.
int reportFile_writeOutputFiles(const TChar* query, const TChar* textPath, const TChar* csvPath, const TChar* xmlPath,
                                const TChar* table, bool columnNames);
// Asks for the name of a new report output folder (name: in/out, 256
// units) and creates it under the reports folder: 0 when created; 0x8000 on
// Cancel; the creation's status.
int reportFile_createNewDiscipline(TChar* name, const TChar* reportsFolder, bool first);

// ---- the design-file list (gSettings.DesignFileList) -----------------------------------
// A host string list of 8 info fields per member; row k is the members 2k
// (display name "file, model") and 2k+1 (level string). Info fields of
// member 2k: 1 the text colour (reference rows: palette entry 1, or 4 when
// flagged), 2 the icon (38806 master row, 38805 reference row), 3 the indent
// (references: the master's + 20 + 20 x nesting level), 4 the master row's
// index (-1 on master rows), 5 and 6 the attachment's identifier (field 5
// -1 on master rows). A master row is followed by its references; display
// names of master rows are unique without regard to case.
class StringList;
constexpr int REPORTLIST_INFO_FIELDS = 8;
constexpr Int64 REPORTLIST_MASTER_ICON = 38806;
constexpr Int64 REPORTLIST_REFERENCE_ICON = 38805;
// Models of this host model type are never listed; a model reference whose
// host model flag of this number is set is passed over when references are
// found.
constexpr int REPORTLIST_UNSUPPORTED_MODEL_TYPE = 2;
constexpr int REPORTLIST_SKIPPED_MODEL_FLAG = 1;

StringList* reportFile_createDesignFileList();
// Destroys the global design-file list, if any, and forgets it.
void reportFile_destroyDesignFileList();
int reportFile_rowCount(StringList* list);
// Adds a master row for the file and model unless one of that display name
// is listed (0 then too). levels may be null: the level string is built
// from the conform settings for the active model. *row gets the row's
// index; *counter counts an added row (each may be null).
int reportFile_insertDgnFileByDgnAndModel(StringList* list, const TChar* file, const TChar* model, const TChar* levels,
                                          int* row, int* counter);
// Adds a reference row under the master row, after the references already
// added in this pass (*counter, in/out). An attachment listed already for
// that master with the same level string is added again only with
// gSettings.dialog.report.iClipReference.
int reportFile_insertRefFile(StringList* list, int masterRow, int* counter, bool flagColour, const TChar* levels,
                             Int64 identifier, int nestingLevel, const TChar* displayName);
// The rows from the member on whose field 4 equals the master row index.
int reportFile_countRefsByMasterRow(StringList* list, int firstMember, int masterRow);
// Deletes every row whose field 4 equals the master row index.
int reportFile_removeRefsByMasterRow(StringList* list, int masterRow);
// Field 4 of every reference row: the index of the nearest master row
// above it. 0x8000 without a list.
int reportFile_fixStringListRows(StringList* list);
// Removes the selected rows (one flag per row): a selected master row takes
// all its references along, a selected reference row the rows below it with
// a greater indent; then the master rows are renumbered. The number of rows
// removed.
int reportFile_removeSelectedRows(StringList* list, const std::vector<bool>& selected);

// Adds one attachment that was not found to the missing-references text (a
// heap text of tlStringDynamic): "Referenced by file '<parent>':\n" for the
// first parent, "\nReferenced by file <parent>:\n" for each further one,
// then " * <file as attached>\n". The last parent named is remembered across
// calls and forgotten when the text is empty.
void reportFile_addMissingReference(TChar** text, const TChar* parent, const TChar* attachedFile);
// "WARNING: The following reference files could not be found:\n\n" and the
// text (box -119 up to 200 characters of text, else -120); nothing for an
// empty text.
void reportFile_showMissingReferences(const TChar* text);

// Adds a design file with the models that the mode selects (1 every
// supported model, 2 the named or default model, 3 the design models, 4 the
// other supported models, 5 every supported model that attaches a border
// sheet; 0 and 6 unattended the named or default model
// with an error logged; 7 the supported models the host's model traversal
// marks). A traversal mode that adds no model chooses as mode 0. An unreadable
// file is reported and gives 0. References found while adding (border-sheet
// mode, the models box's toggle) whose file is missing go into *missing for
// the caller's one warning; without that text they are shown at once.
int reportFile_insertDgnFile(StringList* list, const TChar* file, const TChar* model, const TChar* levels, int mode,
                             int* counter, TChar** missing = nullptr);
// Splits "file, model" and adds the file (mode iAddAllModels) with that
// model, or, without one, as the mode chooses (reportFile_insertDgnFile).
// 0x8000 for a null argument or a name without a file.
int reportFile_insertDgnFileByDisplayName(StringList* list, const TChar* displayName, const TChar* levels,
                                          TChar** missing = nullptr);
// Adds a dropped or listed path: a folder with the design files of it and
// its sub-folders (each folder visited once), a pattern, or one file; files
// that are not CAD files are passed over, and a design listed already adds
// nothing. Missing references as above. 0; 0x8000 for a null argument or a
// path that names nothing that exists (a pattern that finds nothing).
int reportFile_addFileOrDirToStringList(StringList* list, const TChar* path, const TChar* levels,
                                        TChar** missing = nullptr);
// Opens the master row's file and model and adds a reference row for each
// attachment of it and of its nested references: passed over are models
// of REPORTLIST_UNSUPPORTED_MODEL_TYPE and those whose host model flag
// REPORTLIST_SKIPPED_MODEL_FLAG is set, attachments not displayed (unless iAddUndisplayedRefs or the
// certification of references is on), attachments whose "name.ext, model"
// matches _TRELVAMOND_REPORT_IGNORED_REFFILES (wildcard level 3) and those
// nested deeper than nestLimit (a negative limit: every level; direct
// attachments are level 0). Attachments whose file is not found go into the
// missing-references text. The identifier (fields 5 and 6) is the host's
// attachment identifier, stable while the file is open. The open status when the file
// and model cannot be opened (reported).
int reportFile_getRefsByDisplayName(StringList* list, const TChar* displayName, int masterRow, int nestLimit,
                                    int* counter, TChar** missing);
// The same walk for a master given by file and model (the display name of
// the report is built from them); *borderSheetFound (may be null) is set
// when an attachment is a border sheet of _TRELVAMOND_BORDERSHEETS.
int reportFile_getRefsByDgnAndModel(StringList* list, const TChar* file, const TChar* model, int masterRow,
                                    int nestLimit, int* counter, bool* borderSheetFound, TChar** missing);
// The master row added by mode 5 of adding files: its references are found
// at once (whatever _TRELVAMOND_REPORT_AUTOGETREFS says) and the row stays
// only when one of them is a border sheet of _TRELVAMOND_BORDERSHEETS;
// otherwise the row and its references are removed and the result is
// not 0 (the open status when the file could not be opened).
int reportFile_keepBorderSheetMaster(StringList* list, int masterRow, int nestLimit, TChar** missing);
