// watermarkActive: the element-written hook's view of the active
// watermarks: one entry per valid watermark of the active model (rebuilt
// with watermarkRead_findValidWatermarks), whether a changed element
// counts under one of them, and its invalidation.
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
    UInt32 filePos;  // of its watermark cell; 0 once invalidated
    WATERMARK_INFO info;
    uint32_t options;          // its option flags
    bool ignoresDependencies;  // a changed dimension with dependencies is ignored
};

// The active watermarks (the count is the list's size).
std::vector<WATERMARK_ACTIVE>& watermark_activeList();
// Rebuilds the list from the active-watermark records of watermarkRead.
void watermarkActive_refresh();
// True when the element counts in what the watermark certifies (its own
// metadata, reference and raster switches, exclusion and ignored levels
// and excluded cells); a cell named as the user's marker or watermark cell
// of the watermark's kind (either may be null: none) does not.
bool watermarkRead_elmIsCertifiable(const MSElement* element, const WATERMARK_ACTIVE& watermark, DgnModelRef* model,
                                    const TChar* markerCellName, const TChar* watermarkCellName);
// Invalidates the watermark at the position of the active model (mode 2:
// by a change of the file): 0, or 0x8000.
int watermark_rejectWaterMark(UInt32 filePos, DgnModelRef* model, int mode);

// ---- for tests of the hook ------------------------------------------------------------
// Makes the two functions above answer as given (certifiable; the
// invalidation's result) and record the invalidations asked for, instead
// of reading the watermarks; watermarkActive_reset returns to the real ones.
void watermarkActive_setAnswers(bool certifiable, int rejectStatus);
// The positions and modes of the invalidations asked for, in order.
const std::vector<std::pair<UInt32, int>>& watermarkActive_rejections();
void watermarkActive_reset();
