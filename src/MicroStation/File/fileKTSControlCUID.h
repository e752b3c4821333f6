// fileKTSControl (CU-ID): the KTS scheme's CU-ID file and the URD report's
// rows.
//
// The CU-ID file names one entry per KTS ID: the report columns, up to
// three component KTS IDs with multipliers ("n*m") and the divisor of a
// measured length. The URD report counts cells and measures linear
// elements by KTS ID (report items), adds each item to its entry and to its
// components (report pairs), sorts the pairs by CU - ID and writes one row
// per pair, as a fixed-width text file or as a CSV file; both are exchanged
// formats.
//
// Columns longer than their field are cut and the rest of that column is
// skipped, so the following columns stay in place. Items and pairs keep
// their count and their length apart; a row reports the one its pair's
// linear flag names.
#pragma once
#include <cstdio>
#include <vector>

#include "tlTypes.h"

struct KTS_URD_CUID_Entry
{
    int32_t ktsId;
    TChar urcab[12];
    int32_t kva;
    int32_t bush;
    TChar cuId[32];
    TChar pole[32];
    int32_t volts;
    int32_t phase;
    TChar cond[32];
    int32_t component[3];   // KTS IDs of component entries, 0 none
    int32_t multiplier[3];  // after "*"; 0 when the column has none
    int32_t value13;
    int32_t lamp;
    int32_t value15to18[4];
    int32_t divisor;  // a measured length is divided by it, rounded up (below 1: not divided)
    TChar description[64];
};

struct KTS_URD_CUID_File
{
    std::vector<KTS_URD_CUID_Entry> entries;
    TChar revision[64];
    TChar date[32];
};

// One KTS ID met in the model.
struct KTS_URD_CUID_Item
{
    int32_t ktsId;
    int32_t linear;      // of the last element met: 1 measured, 0 counted
    int32_t multiplier;  // 0
    int32_t count;       // counted elements
    double length;       // measured length in master units
};
using KTS_URD_CUID_Report = std::vector<KTS_URD_CUID_Item>;

// One report row: the quantities added under one CU-ID entry.
struct KST_REPORT_CUID_Pair
{
    int32_t ktsId;
    int32_t linear;
    int32_t multiplier;
    int32_t count;
    double length;
    const KTS_URD_CUID_Entry* entry;
};
using KST_REPORT_CUID_AllPairs = std::vector<KST_REPORT_CUID_Pair>;

// The widths of the fixed-width row's ten fields.
constexpr int KTS_REPORT_FIELD_COUNT = 10;

// Reduces a control-file line in place: blanks and tabs trimmed at both
// ends, everything from the first ";" or "|" dropped. Returns the line.
TChar* fileKTSControl_reduceLine(TChar* line);
// Reads "REVISION =" followed by the revision and the date (separated by ","
// or a tab, blanks trimmed) from a reduced line into the buffers (cut to
// their sizes); false when the line is no revision line.
bool fileKTSControl_readRevisionLine(const TChar* line, TChar* revision, int revisionSize, TChar* date, int dateSize);
// The revision line of a control file (revision of 64, date of 32 units);
// 0, or 0x8000 when there is none, the file cannot be opened or an argument
// is null.
int fileKTSControl_getRevision(const TChar* path, TChar* revision, TChar* date);

// Reads the CU-ID file into the record (entries appended); 0 when at least
// one entry was read, 0x8000 otherwise or for a null argument.
int fileKTSControl_readCUIDFile(const TChar* path, KTS_URD_CUID_File* file);
// The first entry with the KTS ID, or null.
const KTS_URD_CUID_Entry* fileKTSControl_findCUID(const KTS_URD_CUID_File* file, int ktsId);
// Appends the CU-ID file's name, revision and date to a dynamic list
// string; 0, or 0x8000 when KTS_CUID_FILE is undefined or its file has no
// revision line.
int fileKTSControl_getCUIDDescription(TChar** list);

// Counts (linear 0) or adds the length (linear 1, master units) of one
// element under its KTS ID.
void fileKTSControl_addReportQuantity(KTS_URD_CUID_Report* report, int ktsId, bool linear, double length);
// Adds the item's quantity under the entry of the ID (a counted quantity
// times the multiplier when that is not 0); 0, or 0x8000 when no entry has
// the ID.
int fileKTSControl_addReportPair(KST_REPORT_CUID_AllPairs* pairs, const KTS_URD_CUID_File* file, int ktsId,
                                 const KTS_URD_CUID_Item& item, int multiplier);
// The pair whose entry has the same KTS ID as the entry, or null.
KST_REPORT_CUID_Pair* fileKTSControl_findReportPair(KST_REPORT_CUID_AllPairs* pairs, const KTS_URD_CUID_Entry* entry);
// Release the records' storage and leave them empty (count 0).
// fileKTSControl_freeCUIDFile answers 0x8000, as it always has.
int fileKTSControl_freeCUIDFile(KTS_URD_CUID_File* file);
void fileKTSControl_freeReport(KTS_URD_CUID_Report* report);
void fileKTSControl_freeReportPairs(KST_REPORT_CUID_AllPairs* pairs);
// The pairs of the report items in the order their KTS IDs were first met:
// each item added to its entry's components (with their multipliers) and to
// its entry. The status of the last pair added; 0x8000 when there is no
// item.
int fileKTSControl_writeURDReport(KST_REPORT_CUID_AllPairs* pairs, const KTS_URD_CUID_Report* report,
                                  const KTS_URD_CUID_File* file);
// Stable sort by the entries' CU - ID texts (compared with case).
void fileKTSControl_sortReportPairs(KST_REPORT_CUID_AllPairs* pairs);
// The ten widths of the fixed-width rows: the defaults, or the ten integers
// of KTS_REPORT_FIELD_WIDTHS when it holds exactly ten.
void fileKTSControl_getReportWidths(int widths[KTS_REPORT_FIELD_COUNT]);
// Writes the rows to an open file (CSV: every pair; fixed width: without
// the pairs of assemblies); 0, or 0x8000 when there are no pairs.
int fileKTSControl_exportReportPairs(FILE* out, const KST_REPORT_CUID_AllPairs* pairs, bool csv);
// The fixed-width file's header block, or the CSV file's header line.
void fileKTSControl_writeReportHeader(FILE* out, bool csv);
