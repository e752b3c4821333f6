// clipBorder: the scan-border shapes of a model.
#include "clipBorder.h"

// seam: until the scan borders land
int clipBorder_findAll(ZOR_Clip_Array_Struct* clips, DgnModelRef*, const TChar*, const TChar*, bool)
{
    if (clips) {
        clips->entries = nullptr;
        clips->count = 0;
    }
    return 0;
}
