// reportScan: the element scan of one reported model and the in-memory
// lists it gathers (feature summary, all errors, error summary), written
// into the report when the model is done. The scan uses the conform
// engine's iterator and per-element callback and presents nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct ClipVector;
struct DgnModelRef;

// One entry of a list: the settings body built from the first element's
// symbology (its check switches decide what later elements must share to
// join the entry; its name is the entry's name), the count and the first
// element's place. The body lives in a feature record (its tree links
// unused) on the heap, owned by the entry: the record is built in place,
// and a growing list moves pointers, not bodies (several kilobytes each).
// It is built without key-ins or place tools (an entry is compared and
// named, never placed).
// An entry of a kind that never joins (2, 128) is only named and written:
// it keeps its name and its body's symbology, packed (its words that are
// not zero), not the record: a plan's thousands of errors held 27 kB each.
// report_listEntryName and report_listEntrySymbology read either form.
struct ReportListEntry
{
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> record;  // kinds that join
    std::string name;                                // kinds that never join
    std::vector<uint64_t> packedSymbology;           // kinds that never join
    int32_t count = 0;
    UInt32 filePos = 0;
    UInt64 elementId = 0;
    uint8_t flag = 0;
    std::u16string text1;  // at most 255: a matched feature's description
    std::u16string text2;  // at most 255
    DgnModelRef* model = nullptr;
};
class ConformCandidates;
struct ReportJoinIndexDelete
{
    void operator()(ConformCandidates* index) const;
};
// A list of one kind, owned by its maker. Entries are added by
// report_addFeatureToList only: a summary list keeps beside them the index
// its joins are found through (made at its first join).
struct ReportFeatureList
{
    int kind = 0;
    std::vector<ReportListEntry> entries;
    std::unique_ptr<ConformCandidates, ReportJoinIndexDelete> joins = nullptr;
};

// Adds an entry, joining a summary entry whose body matches the symbology
// (kinds 4, 8, 64, 256); kinds 2 and 128 always add one. With applyScale
// the sizes of a new body are divided by the scale (0 counts as 1). 0;
// 0x8000 without a list.
int report_addFeatureToList(ReportFeatureList* list, const ELEMENT_SYMBOLOGY* symbology, const TChar* name,
                            UInt32 filePos, UInt64 elementId, DgnModelRef* model, uint8_t flag, int kind,
                            bool applyScale, double scale, const TChar* text1, const TChar* text2);

// The entry's name (the record's name where it has one).
std::string_view report_listEntryName(const ReportListEntry& entry);

// The entry's symbology: the record's, or unpacked into a buffer that the
// next call fills again.
const ELEMENT_SYMBOLOGY& report_listEntrySymbology(const ReportListEntry& entry);

// Writes the list into the report (report.iNumEntries its size, the row
// writer's progress restarted), after the size question; in graphics mode
// a completion bar titled by the format (its %d the count). 0; 0x8000
// when the user declined the size question.
int report_writeFeatureList(const ReportFeatureList& list, const TChar* reportName, const TChar* userReportName,
                            const TChar* rowDisplayName, DgnModelRef* model, const TChar* barText);

// Scans the model and writes its lists. 0 when the scan ended or found
// nothing to scan; 0x8000 after an abort (and *aborted set).
int report_scanModel(DgnModelRef* model, const TChar* reportName, const TChar* userReportName, int32_t* rowErrors,
                     ClipVector* fenceClip, ClipVector* referenceClip, bool limitToPlotShapes, int32_t* fileErrors,
                     int32_t* passed, uint8_t* aborted, const TChar* rowDisplayName, const TChar* levelString,
                     int rowIndex, int rowCount);
