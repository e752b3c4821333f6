#include "mdlShape.h"

StatusInt mdlShape_create(MSElementP out, MSElementCP templateElement, const DPoint3d* points, int numVerts,
                          int fillMode)
{
    (void)fillMode;
    if (!out || !points || numVerts < 4 || numVerts > MAX_VERTICES)
        return ERROR;
    const DPoint3d& a = points[0];
    const DPoint3d& b = points[numVerts - 1];
    if (a.x != b.x || a.y != b.y || a.z != b.z)
        return ERROR;
    // The body of a shape is laid out as a line string's.
    if (mdlLineString_create(out, templateElement, points, numVerts) != SUCCESS)
        return ERROR;
    out->ehdr.type = ELMTYPE_Shape;
    return SUCCESS;
}
