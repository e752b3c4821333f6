// Creating tag elements for applications (the driver's maker is the same
// record).
#include "mdlTag.h"
#include "mdlTagDriver.h"

StatusInt mdlTag_create(MSElementP out, const TagInfo* info, UInt32 level, DgnModelRefP model)
{
    return dgnhost_makeTagElement(out, info, level, model);
}
