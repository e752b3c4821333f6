/*
 * Passes the placement query for a shared-cell instance straight to the host, after turning away a
 * null element.
 */
#include "tlSharedCell.h"

int tlSharedCell_extract(DPoint3d* origin, DPoint3d* shape, RotMatrix* rotation, DPoint3d* scale, SCOverride* overrides,
                         TChar* name, int nameSize, MSElementCP sharedCell, DgnModelRefP model)
{
    if (!sharedCell)
        return TLLIB_ERROR;
    return mdlSharedCell_extract(origin, shape, rotation, scale, overrides, name, nameSize, sharedCell, model);
}
