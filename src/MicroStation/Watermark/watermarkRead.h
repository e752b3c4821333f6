// watermarkRead: the marker and watermark cells of a model, as the
// symbology reader sees them.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;
struct WatermarkInfo;   // a watermark cell's record (the watermark subsystem's)
struct MarkerInfo;      // a marker cell's record

// True when the element at the position carries marker or watermark
// linkages.
bool watermarkRead_isMarkerOrWatermark(UInt32 filePos, DgnModelRef* model);
// Reads the linkages of the cell at the position: 0 when it carries
// watermark linkages (into watermark, may be null); *status (may be null)
// 0 when it carries marker linkages (into marker, may be null), else
// 0x8000. 0x8000 when it carries no watermark linkages.
int watermarkUserData_readLinkages(UInt32 filePos, WatermarkInfo* watermark, MarkerInfo* marker, int* status,
                                   DgnModelRef* model, DgnModelRef* masterModel);
