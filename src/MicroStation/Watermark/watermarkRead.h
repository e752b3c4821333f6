// watermarkRead: the watermark records of a model, as far as the shell's
// scan period needs them.
//
// seam: until the watermark and certification subsystem lands. No model
// is read: a model's records are those a test harness handed in through
// watermarkRead_setRecords; a model without any has none.
#pragma once
#include <cstdint>
#include <vector>

#include "tlTypes.h"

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
