// watermarkRead: finding the watermark and marker cells of a model, the
// active-watermark list that instant invalidation guards, and the
// watermark times the scan period reads.
//
// The active-watermark list (at most WATERMARK_MAX_RECORDS records with
// their cell positions) is this module's state, rebuilt by
// watermarkRead_findValidWatermarks; its records hold no digest bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "tlTypes.h"
#include "watermarkInfo.h"
#include "watermarkUserData.h"

struct DgnModelRef;

constexpr int WATERMARK_MAX_RECORDS = 8;
constexpr uint32_t WATERMARK_KIND_DIGITAL_SIGNATURE = 0x1;

// One watermark (or digital signature) of a model.
struct WATERMARK_INFO
{
    double certifiedTime;    // milliseconds since 1970
    double invalidatedTime;  // milliseconds since 1970; 0 while valid
    uint32_t kind;           // WATERMARK_KIND_* bits
    uint8_t bValid;          // the watermark still certifies its model
};

// seam: until the scan period reads watermark records (the WATERMARK_INFO
// form below is the scan period's own; a model's records are those a test
// harness handed in through watermarkRead_setRecords).
// The model's records (at most 8) in a heap array of the host's allocator,
// which the caller frees with dlmSystem_mdlFree; *count their number. 0, or
// 0x8000 (null array, 0 records) for null arguments or a model without
// watermarks.
int watermarkRead_array(WATERMARK_INFO** records, int* count, DgnModelRef* model);
// True when the watermark is still valid.
bool watermarkInfo_isSetValid(const WATERMARK_INFO* record);
// True when the record is a digital signature rather than a watermark.
bool watermark_isDigitalSignature(const WATERMARK_INFO* record);

// The harness's records of a model (an empty list forgets them).
void watermarkRead_setRecords(DgnModelRef* model, const std::vector<WATERMARK_INFO>& records);

// True when the element at the position carries current watermark linkages
// or a marker linkage.
bool watermarkRead_isMarkerOrWatermark(UInt32 filePos, DgnModelRef* model);

// The watermark cell at the file position of the model, in a new record
// the caller frees with delete; null when there is none. Finds none yet.
// seam: until the watermark cells' reader lands
WATERMARK_INFO* watermark_readAtFilePos(UInt32 filePos, DgnModelRef* model);
// Copies a watermark's information into the watermark dialog's fields.
// Does nothing yet.
// seam: until the watermark dialog lands
void watermarkInfo_copyToDialog(const WATERMARK_INFO* record);
// The next cell of the model at or after *start carrying current watermark
// linkages: 0 with *filePos (and *nextPos, the position after it), else
// 0x8000. Only the given model is walked.
int marker_findAnyWatermark(UInt32 start, DgnModelRef* model, UInt32* filePos, UInt32* nextPos);

// Rebuilds the active-watermark list from the active model (references are
// not walked): 0 when at least one valid watermark was found, else 0x8000.
// A model with more than 8 gets the warning of the message centre and keeps
// the first 8.
int watermarkRead_findValidWatermarks(DgnModelRef* model, bool references);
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
    bool metadata;            // design file metadata counts
    bool references;          // reference attachments count
    bool rasterFrames;
    bool rasterAttachments;
    const TChar* markerCellName;     // names expanded with configuration variables
    const TChar* watermarkCellName;
    const TChar* excludedCells;      // a "," or ";" list of cell-name patterns
    const TChar* exclusionLevels;    // level range lists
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
