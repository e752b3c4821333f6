// watermarkRead: marker and watermark cells.
//
// seam: until the watermark subsystem lands: no element is a marker or a
// watermark (no linkages of either are read).
#include "watermarkRead.h"

bool watermarkRead_isMarkerOrWatermark(UInt32 /*filePos*/, DgnModelRef* /*model*/)
{
    return false;
}

int watermarkUserData_readLinkages(UInt32 /*filePos*/, WatermarkInfo* /*watermark*/, MarkerInfo* /*marker*/,
                                   int* status, DgnModelRef* /*model*/, DgnModelRef* /*masterModel*/)
{
    if (status)
        *status = TLLIB_ERROR;
    return TLLIB_ERROR;
}
