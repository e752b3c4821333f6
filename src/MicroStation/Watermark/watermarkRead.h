// watermarkRead: the marker and watermark cells of a model and its watermark
// records, as the symbology reader and the shell's scan period see them.
//
// seam: until the watermark and certification subsystem lands. No model
// is read: no element is a marker or a watermark (no linkages of either are
// read), and a model's records are those a test harness handed in through
// watermarkRead_setRecords; a model without any has none.
#pragma once
#include <cstdint>
#include <vector>

#include "tlTypes.h"

struct DgnModelRef;
struct MarkerInfo;      // a marker cell's record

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

// True when the element at the position carries marker or watermark
// linkages.
bool watermarkRead_isMarkerOrWatermark(UInt32 filePos, DgnModelRef* model);
// Reads the linkages of the cell at the position: 0 when it carries
// watermark linkages (into watermark, may be null); *status (may be null)
// 0 when it carries marker linkages (into marker, may be null), else
// 0x8000. 0x8000 when it carries no watermark linkages.
int watermarkUserData_readLinkages(UInt32 filePos, WATERMARK_INFO* watermark, MarkerInfo* marker, int* status,
                                   DgnModelRef* model, DgnModelRef* masterModel);

// The watermark cell at the file position of the model, in a new record
// the caller frees with delete; null when there is none. Finds none yet.
// seam: until the watermark cells' reader lands
WATERMARK_INFO* watermark_readAtFilePos(UInt32 filePos, DgnModelRef* model);
// Copies a watermark's information into the watermark dialog's fields.
// Does nothing yet.
// seam: until the watermark dialog lands
void watermarkInfo_copyToDialog(const WATERMARK_INFO* record);
// Re-reads the model's valid watermarks (with its references when asked)
// for instant invalidation: 0. seam: no watermarks are read yet.
int watermarkRead_findValidWatermarks(DgnModelRef* model, bool references);
