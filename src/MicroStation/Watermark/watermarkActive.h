// watermarkActive: the active watermarks of the design file and what the
// element-written hook asks of them.
//
// seam: until the watermark and certification subsystem lands. The active
// list is what a caller (a test) put into it; whether an element is
// certifiable under a watermark and what invalidating one returns are the
// answers set with watermarkActive_setAnswers (not certifiable, success by
// default), and every invalidation is recorded.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "msElement.h"
#include "tlTypes.h"
#include "watermarkRead.h"

struct DgnModelRef;

// One active watermark.
struct WATERMARK_ACTIVE
{
    UInt32 filePos;              // of its watermark cell; 0 once invalidated
    WATERMARK_INFO info;
    uint32_t options;            // its option flags
    bool ignoresDependencies;    // a changed dimension with dependencies is ignored
};

// The active watermarks (the count is the list's size).
std::vector<WATERMARK_ACTIVE>& watermark_activeList();
// True when the element belongs to what the watermark certifies.
bool watermarkRead_elmIsCertifiable(const MSElement* element, const WATERMARK_ACTIVE& watermark, DgnModelRef* model);
// Invalidates the watermark at the position (mode 2: by a change of the
// file): 0, or 0x8000.
int watermark_rejectWaterMark(UInt32 filePos, DgnModelRef* model, int mode);

// ---- the seam's answers and records ------------------------------------------------
void watermarkActive_setAnswers(bool certifiable, int rejectStatus);
// The positions and modes of the invalidations asked for, in order.
const std::vector<std::pair<UInt32, int>>& watermarkActive_rejections();
void watermarkActive_reset();
