// batch: the walk over the design-file list that report, certification and
// batch command runs share. Each row's file and model are opened, the
// reporting data source attached, the once-per-file steps made (drawing
// scale, view fit, plot-border shapes, watermarks), and the model (in a
// report run with its references) handed to a per-model function with one
// BatchModelContext. Texts are wide; results 0 or 0x8000 unless said.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "featureTypes.h"
#include "scanTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct TLTextFile;
class StringList;

// The context of one row, zeroed before each row, in the order the
// per-model functions read it.
struct BatchModelContext
{
    const TChar* dataSource;         // report.cDatabaseNameA
    const TChar* fileDsnDir;         // _TRELVAMOND_FILEDSN_DIR
    const TChar* reportFileDsnDir;   // _TRELVAMOND_REPORT_FILEDSN_DIR
    const TChar* rowDisplayName;     // "file, model" of this row
    const TChar* levelString;        // levels to scan for this row
    const TChar* tableNames;         // the loaded tables' names
    const TChar* reportName;         // report.cReportNameA
    const TChar* userReportName;     // report.cUserReportNameA
    int32_t* rowErrors;              // the row's error count (the walk adds it to the run's)
    int32_t* modelsProcessed;        // models of the row the per-model function completed
    const TChar* masterDisplayName;  // the master row's display name
    const TChar* plotShapeFeatures;  // _TRELVAMOND_BORDERSHEETS_PLOT_SHAPE
    int32_t fileErrors;              // errors found in this file
    int32_t passed;                  // elements of this row that matched a feature
    TChar* rowFileName;              // 256 units: the file part of the row display name
    const TChar* masterFileName;     // the file part of the master display name
    int32_t drawingScaleStatus;      // 0, or 0x8000 when the drawing scale could not be read
    int64_t referenceNumber;         // info field 5 of a reference row; -1 on a master row
    TLTextFile* outputFile;          // a batch command's output file, or null
    uint8_t certify;                 // report.iCertify was set when the row began
    uint8_t reportMode;
    uint8_t toolsMode;
    uint8_t symbologyMode;
    uint8_t processReferences;
    ScanStats* stats;           // the run's counters
    int32_t missingReferences;  // references of this file that were not found
    int32_t designModels;       // counted when the design table asks for it
    int32_t sheetModels;
    uint8_t fileNameValid;
    uint8_t modelNameValid;
    uint8_t borderSheetCorrect;
    uint8_t nothingOutsideBorder;
    uint8_t colourTableValid;
    int32_t rowIndex;  // running number of the row in the walk (0 first)
    int32_t rowCount;
    uint8_t plotBorderMissing;  // the master's plot-border rows wait for its model's unit of rows
};

// A per-model function: the model and a va_list whose first argument is the
// BatchModelContext pointer. 0 to go on; non-zero ends the row and the walk.
typedef int (*BatchModelFunc)(DgnModelRef* model, va_list args);

// The walk's totals.
struct BatchTotals
{
    int32_t errors;
    int32_t passed;
    int32_t conformed;  // rows without errors (report runs)
    int32_t failed;     // rows with errors (report runs)
    int32_t processed;  // models processed
};

// Walks the list (null: the generator's list, built from the active model
// when there is none). outputFile, when given, is created as the batch
// output file with its header. 0.
int batch_process(const TChar* reportName, const TChar* userReportName, StringList* list,
                  const TChar* plotShapeFeatures, BatchTotals* totals, BatchModelFunc function, bool reportMode,
                  bool symbologyMode, bool toolsMode, bool processReferences, const TChar* inputFile,
                  const TChar* outputFile, ScanStats* stats);
// One row: 0 to go on, non-zero stops the walk; 0x8000 when the row display
// name, level string, table names or report name is missing.
int batch_processDesignFile(const TChar* dataSource, const TChar* fileDsnDir, const TChar* reportFileDsnDir,
                            const TChar* rowDisplayName, const TChar* levelString, const TChar* tableNames,
                            const TChar* reportName, const TChar* userReportName, int32_t* errors, int32_t* passed,
                            int32_t* processed, const TChar* masterDisplayName, const TChar* plotShapeFeatures,
                            int64_t referenceNumber, BatchModelFunc function, bool certify, bool reportMode,
                            bool symbologyMode, bool toolsMode, bool processReferences, TLTextFile* output,
                            ScanStats* stats, int rowIndex, int rowCount);
// Writes the "PLOT BORDER ELEMENT NOT FOUND" rows of the row's file, when
// they are waiting, for the model (the master): in a report run they join
// the master model's rows, so that its unit of rows takes them along.
void batch_writePlotBorderRows(BatchModelContext* context, DgnModelRef* model);
// Checks the report name (narrow, 256 bytes, may be rewritten) before a run
// and, in database storage, attaches the data source: 3 to go on, 4 to stop.
int batch_processPrepare(TLLIB_SYMBOLOGYFEATURE* featureRoot, char* reportName, const char* dataSource,
                         const TChar* fileDsnDir, const TChar* reportFileDsnDir);
// Loads (or unloads) the VBA projects of the ";" list: the last call's
// status, 0x8000 when there was none, 0 for a null list.
int batch_loadCustomProjects(const TChar* list, bool load);
// Unloads the projects of _TRELVAMOND_REPORT_CUSTOM_MVBA. 0.
int batch_cleanup();
