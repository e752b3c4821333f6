// watermarkRead: finding the watermark and marker cells of a model, the
// active-watermark list that instant invalidation guards, and the
// watermark times the scan period reads.
//
// The active-watermark list (at most WATERMARK_MAX_RECORDS records with
// their cell positions) is this module's state, rebuilt by
// watermarkRead_findValidWatermarks; its records hold no digest bytes.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "tlSymb.h"
#include "tlTypes.h"
#include "watermarkInfo.h"
#include "watermarkUserData.h"

struct DgnModelRef;
struct CertifyRequest;

constexpr int WATERMARK_MAX_RECORDS = 8;
constexpr uint32_t WATERMARK_KIND_DIGITAL_SIGNATURE = 0x1;

// One active watermark (or digital signature) in the element-written
// hook's form (watermarkActive.h).
struct WATERMARK_INFO
{
    double certifiedTime;    // milliseconds since 1970
    double invalidatedTime;  // milliseconds since 1970; 0 while valid
    uint32_t kind;           // WATERMARK_KIND_* bits
    uint8_t bValid;          // the watermark still certifies its model
};
// True when the watermark is still valid.
bool watermarkInfo_isSetValid(const WATERMARK_INFO* record);
// True when the record is a digital signature rather than a watermark.
bool watermark_isDigitalSignature(const WATERMARK_INFO* record);

// The watermark cells of the model, valid or not, in file order, then with
// includeReferences those of the following models of the walk over the
// active model and its references: each read into a newly allocated record
// (records[i], with its digest bytes) until WATERMARK_MAX_RECORDS are
// read; a cell whose linkages do not read is passed over. *count is the
// number of records, which the caller releases with watermarkRead_freeArray.
// The result of the last read: 0, or 0x8000 when no cell was found or for
// null arguments.
int watermarkRead_array(WatermarkInfo* records[WATERMARK_MAX_RECORDS], int* count, DgnModelRef* model,
                        bool includeReferences);
// Frees the records' digest bytes and the records.
void watermarkRead_freeArray(WatermarkInfo* records[], int count);
// The time that a scan period's watermark mode (3 to 10) picks among the
// model's watermarks (watermarkRead_array without references), in
// milliseconds since 1970, into *milliseconds: modes 3 to 6 read
// certifications, 7 to 10 digital signatures; by (mode - 3) % 4 the first
// and the last certification time, then the first and the last
// invalidation time of a record no longer valid. Ties keep the first found.
// False (nothing written) when no record matches.
bool watermarkRead_getPeriodTime(DgnModelRef* model, int mode, double* milliseconds);

// How the cell at the position is marked: a marker linkage makes it a
// marker cell, else current watermark linkages a watermark, else neither.
TlSymb_CellMark watermarkRead_getCellMark(UInt32 filePos, DgnModelRef* model);
// True when the element at the position carries current watermark linkages
// or a marker linkage.
bool watermarkRead_isMarkerOrWatermark(UInt32 filePos, DgnModelRef* model);

// One search of the model walk: a cell-name pattern (markers), an exact
// cell name, or neither (any cell with current watermark linkages).
struct MarkerSearch
{
    const TChar* pattern = nullptr;      // matched with wildcards; found as a marker
    const TChar* exactName = nullptr;    // equal ignoring case
    UInt32 start = 0;                    // where the search goes on in resumeModel
    DgnModelRef* resumeModel = nullptr;  // models before it are passed over
    bool reached = false;
    bool includeReferences = false;  // displayed references at every depth
    UInt32 markerPos = 0;            // a pattern hit
    DgnModelRef* markerModel = nullptr;
    UInt32 foundPos = 0;  // an exact-name or watermark hit
    DgnModelRef* foundModel = nullptr;
    UInt32 nextPos = 0;      // the position after the last element looked at
    bool abortable = false;  // the user's abort request is asked before each element
};
// The per-model step of the walk (root is the walk's root model): 1 when
// found, 0 to go on, 0x8000 when the user aborted. Cells on the levels of
// _TRELVAMOND_CHECK_IGNORED_LEVELS and cells with header byte 40 bit 7 set
// are passed over; references with parameter 6 set or 1 clear are skipped.
// Only marker searches ask the user's abort request ("Abort Marker cell
// verification ?"): the watermark walks of the hooks and report runs leave
// it to their callers.
int marker_searchModel(DgnModelRef* model, MarkerSearch* search, DgnModelRef* root);
// The walk over the root and (includeReferences) its references.
int marker_runSearch(MarkerSearch* search, DgnModelRef* root);
// The next cell of the model at or after *start carrying current watermark
// linkages: 0 with *filePos (and *nextPos, the position after it), else
// 0x8000. Only the given model is walked.
int marker_findAnyWatermark(UInt32 start, DgnModelRef* model, UInt32* filePos, UInt32* nextPos);
// The same from the model on, then (searchReferences) the following models
// of the walk over the active model and its references.
int marker_findAnyWatermarkExt(UInt32 start, DgnModelRef* model, bool searchReferences, UInt32* filePos,
                               DgnModelRef** foundModel, UInt32* nextPos);
// True when a marker (a cell matching the pattern that carries a marker
// linkage, or any such cell with _TRELVAMOND_WATERMARKS_ALLOW_INVALID_MARKERS)
// or a cell named like the watermark cell exists in the active model or
// (includeReferences) its references; the positions and models of the hits.
bool marker_checkForMarkerCell(const TChar* markerPattern, const TChar* watermarkCell, UInt32* markerPos,
                               DgnModelRef** markerModel, UInt32* watermarkPos, DgnModelRef** watermarkModel,
                               bool includeReferences);

// Rebuilds the active-watermark list from the model (references are not
// walked): 0 when at least one valid watermark was found, else 0x8000. A
// model with more than 8 gets the warning of the message centre and keeps
// the first 8; an invalidated watermark whose cell no longer matches its
// hash is invalidated again. For the active model the element-written
// hook's list follows, and with dropTransient the transient display is
// dropped and rebuilt for a transient watermark whose cell is its
// certifying user's marker cell.
int watermarkRead_findValidWatermarks(DgnModelRef* model, bool dropTransient);
// The last of the model's first 8 valid watermarks (digest bytes freed),
// without touching the active list: 0, or 0x8000 when it has none.
int watermarkRead_lastValid(DgnModelRef* model, WatermarkInfo* out);
// Erases and frees the transient display (unload, design file closed).
void watermarkRead_freeTransientDisplay();
// The active-watermark list: its records, their cell positions and count.
const WatermarkInfo* watermarkRead_activeRecords();
const UInt32* watermarkRead_activePositions();
int watermarkRead_activeCount();

// The three summary switches of the active list, recomputed by
// watermarkRead_getActiveWMSettings.
struct WatermarkActiveSettings
{
    bool checkReferences;
    bool checkMetadata;
    bool transient;
};
void watermarkRead_getActiveWMSettings();
WatermarkActiveSettings watermarkRead_activeSettings();

// What a watermark's checksums leave out.
struct WatermarkScope
{
    bool metadata;    // design file metadata counts
    bool references;  // reference attachments count
    bool rasterFrames;
    bool rasterAttachments;
    const TChar* markerCellName;  // names expanded with configuration variables
    const TChar* watermarkCellName;
    const TChar* excludedCells;    // a "," or ";" list of cell-name patterns
    const TChar* exclusionLevels;  // level range lists
    const TChar* ignoredLevels;
};
// True when the element counts in a watermark's checksums: a null element
// counts; an element on an excluded or ignored level does not; then by
// element type (cells other than the marker, watermark and excluded cells,
// and not carrying watermark or marker linkages; metadata, reference and
// raster types by their switches; the types that never count). Tags count
// whatever their target.
bool watermarkRead_elmIsCertifiable(const MSElement* element, UInt32 filePos, DgnModelRef* model,
                                    const WatermarkScope& scope);

// Showing a watermark in the dialog: watermarkDialog.h.
#include "watermarkDialog.h"
// Finds the next watermark from *filePos of *model (then, with
// includeReferences, the following models of the walk), windows the tools'
// view onto it with their zoom, shows it and starts watermarkRead_locate;
// *filePos and *model become the found cell's, *nextPos the position after
// it. 0x8000 when none is found.
int watermarkRead_findAndDisplay(UInt32* filePos, DgnModelRef** model, bool includeReferences, UInt32* nextPos);
// Starts the locate of watermark cells (locked cells too, orphan and
// unselectable cells refused); an accepted cell is shown and the command
// starts again.
void watermarkRead_locate();
// Verifies the design file of the shown watermark (the defaults without
// one) through the certification check, in the general-log section
// "Verify Watermark". With one watermark in the model the find-first key-in
// (0x031E0500) is queued and the result is 0; with two or more the note of
// box -119 is shown and, like with none or a failed check, the result is
// 0x8000. The active-watermark list is rebuilt.
int watermarkRead_verifyWatermark();
// The scope and checksum switches of a check of the watermark (its record's
// switches, or every check on without one): the references, metadata and
// clipping switches and the options of the request.
void watermarkRead_requestOf(const WatermarkInfo* info, CertifyRequest& request);
