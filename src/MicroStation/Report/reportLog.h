// reportLog: the report rows. Every row goes to the XML document of its
// kind (reportXml.h) and, in database storage, into the kind's table as
// well, its values bound (never part of the statement text). Texts bound
// into VARCHAR(255) columns are cut to 255 characters at a character
// boundary; the XML rows keep the whole texts. Texts are wide.
#pragma once
#include <cstdarg>

#include "symbologyTypes.h"
#include "tlTypes.h"

struct BatchModelContext;
struct DgnModelRef;
struct MSElementDescr;
struct ModelIndexItem;
struct ReportListEntry;
struct WatermarkInfo;

// One row of kind 2, 4, 8, 64, 128 or 256: the element's symbology (null
// for a text row), the replacement symbology (rows of kind 64 are written
// only with one), its file position, id and model, the text (error text,
// entry name), second text, count, third text (description or search text)
// and fourth text. 0; the INSERT's status; 0x8000 for a null number.
int reportLog_unmatchedFeature(const TChar* number, const TChar* designFile, const ELEMENT_SYMBOLOGY* symbology,
                               const ELEMENT_SYMBOLOGY* replacement, UInt32 filePos, UInt64 elementId,
                               DgnModelRef* model, const TChar* text, const TChar* text2, UInt32 count,
                               const TChar* text3, const TChar* text4, int kind);

// What the list walk of one model writes with: report number, the row's
// display name, the kind and the model.
struct ReportListContext
{
    const TChar* number;
    const TChar* designFile;
    int kind;
    DgnModelRef* model;
};
// Writes one list entry (progress counted while report.bResetCounter
// restarts it). 0 to go on; non-zero (a failed INSERT, 0x8000 for a user
// abort) ends the walk of the list.
int report_logFeatureFunc(const ReportListEntry* entry, const ReportListContext* context);
// Before a list of report.iNumEntries entries is written: 0 to write it,
// 0x8000 when the user declined the maximum-loggable question.
int report_checkMaxLoggable(const TChar* name);
// The watermark row of a certified, verified or failed design file: with a
// watermark its certification time, user and feature tables (a signature's
// reason stands in its feature-table text), else the current time, user
// and loaded tables. In native storage 0x8000 (only the XML row); else the
// INSERT's status.
int report_logCertification(const TChar* number, const TChar* designFile, const TChar* status,
                            const WatermarkInfo* info);
// The Design_File text of the display name by the naming option (0 to 9);
// the model name and reference logical name into the two outs when given
// (256 units each). 0, or 0x8000 for an unknown option or no display name.
int reportLog_formatDesignFileName(TChar* out, TChar* modelName, TChar* prefix, const TChar* displayName, int option);

// The design-file row of a model, after its custom commands ran: 0; the
// INSERT's status; the status of reading a reference's scale (no row then).
int report_logDesignFile(BatchModelContext* context, DgnModelRef* model, DgnModelRef* master, double scale,
                         const TChar* scaleText, int missingRefs);
// Database storage: sets Num_Missing_Refs of the file's rows to the
// context's count. 0x8000 in native storage or for a null context.
int reportLog_updateMissingRefs(BatchModelContext* context);
// How many row inserts have failed so far in this process; a unit of rows
// compares the count at its end with the count at its start.
unsigned reportLog_failedInserts();

// Between these, rows written into a SQLite database may wait for the rows
// after them to go in with them; the end writes what waits (0, or the
// status of the row that failed). The rows, their order and a failed row's
// message are those of writing each at once.
void reportLog_beginRowBatch();
int reportLog_endRowBatch();
// A model walk's callback: counts host models of type 0 into the design
// and of type 1 into the sheet count (the two int32_t* of the arguments). 0.
int reportLog_countModelTypes(ModelIndexItem* item, DgnModelRef* model, va_list args);

// The components of a cell judged into the run's lists. The argument block,
// in order: 1 feature-summary list, 2 detailed-error list, 3 error-summary
// list (ReportFeatureList*, each may be null), 4 the cell's feature, 5 its
// name, 6 its file position (UInt32), 7 its element id (UInt64), 8 the
// drawing-scale use switch (int), 9 the drawing scale (double), 10 its
// description, 11 the look-up switch (int), 12 units of resolution per
// master unit (double), 13 the multi-scale switch of the look-up (int), 14
// matched, 15 unmatched and 16 second unmatched count (int32_t*, each may
// be null); 4, 5, 7, 10 and 12 are not read. Components are visited depth
// first; a nested orphan cell (symbology flag 4) is not judged itself but
// its components are; another nested cell is judged and its components only
// with _TRELVAMOND_CHECK_CELLCOMPONENTS. With the look-up switch an
// unmatched component counts in both unmatched counts and goes into the
// detailed errors and the error summary (when switched on) as
// "***UNKNOWN CELL COMPONENT***" at the cell's file position; each judged
// component goes into the feature summary. True when the walk ended
// normally; false for a null cell.
bool reportLog_components(MSElementDescr** cell, DgnModelRef* model, ...);
// The per-component step of reportLog_components (the walk's callback): 0
// goes on, 1 skips a nested cell's components.
int reportLog_componentFunc(MSElementDescr* component, DgnModelRef* model, MSElementDescr* levelFirst, va_list args);
