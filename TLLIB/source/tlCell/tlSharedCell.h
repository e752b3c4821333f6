// tlSharedCell: reading shared-cell instances.
#pragma once
#include "mdlSharedCell.h"
#include "tlTypes.h"

// The host's placement values of a shared-cell instance (each out may be
// null): origin, range diagonal, rotation, scale, overrides, name (nameSize
// units). The host's status; 0x8000 for a null element.
int tlSharedCell_extract(DPoint3d* origin, DPoint3d* shape, RotMatrix* rotation, DPoint3d* scale, SCOverride* overrides,
                         TChar* name, int nameSize, MSElementCP sharedCell, DgnModelRefP model);
