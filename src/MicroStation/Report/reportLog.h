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
struct ModelIndexItem;
struct ReportListEntry;
struct WATERMARK_INFO;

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
// The watermark row of a certified, verified or failed design file. In
// native storage 0x8000 (only the XML row); else the INSERT's status.
int report_logCertification(const TChar* number, const TChar* designFile, const TChar* status,
                            const WATERMARK_INFO* info);
// The Design_File text of the display name by the naming option (0 to 9);
// the model name and reference logical name into the two outs when given
// (256 units each). 0, or 0x8000 for an unknown option or no display name.
int reportLog_formatDesignFileName(TChar* out, TChar* modelName, TChar* prefix, const TChar* displayName,
                                   int option);

// The design-file row of a model, after its custom commands ran: 0; the
// INSERT's status; the status of reading a reference's scale (no row then).
int report_logDesignFile(BatchModelContext* context, DgnModelRef* model, DgnModelRef* master, double scale,
                         const TChar* scaleText, int missingRefs);
// Database storage: sets Num_Missing_Refs of the file's rows to the
// context's count. 0x8000 in native storage or for a null context.
int reportLog_updateMissingRefs(BatchModelContext* context);
// A model walk's callback: counts host models of type 0 into the design
// and of type 1 into the sheet count (the two int32_t* of the arguments). 0.
int reportLog_countModelTypes(ModelIndexItem* item, DgnModelRef* model, va_list args);
