// Line-string elements (type 4) from points.
#pragma once
#include "msElement.h"

// The most vertices of one line string or shape.
constexpr int MAX_VERTICES = 5000;

// Makes a line string of the points in out. With a template element (may be
// null; may be out itself) the new element takes its level, graphic group,
// display properties and symbology and is 3-D when the template is; without
// one it is made from the active settings: the active design's dimension,
// the active level (mdlLevel_getActive), colour, weight and line-style
// number (ActiveParams.h). The element has no id and no
// linkages; its range is that of the points. ERROR for a null out or points
// and for fewer than 2 or more than MAX_VERTICES points.
StatusInt mdlLineString_create(MSElementP out, MSElementCP templateElement, const DPoint3d* points, int numVerts);
