// Shape elements (type 6) from points.
#pragma once
#include "mdlLineString.h"

// Makes a shape of the points in out, from the template element or the
// active settings as mdlLineString_create does. The points must close (the
// last equals the first). fillMode is not used: the stand-in keeps no fill.
// ERROR for a null out or points, for fewer than 4 or more than MAX_VERTICES
// points and for points that do not close.
StatusInt mdlShape_create(MSElementP out, MSElementCP templateElement, const DPoint3d* points, int numVerts,
                          int fillMode);
