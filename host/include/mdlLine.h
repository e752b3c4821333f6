// Line elements (type ELMTYPE_Line): two points.
#pragma once
#include "msElement.h"
#include "msTypes.h"

// Makes a line from the two points (UORs): the template's headers when one
// is given (a graphic element), else the active level, colour, weight and
// line-style number; 3-D unless the template or the active design is 2-D.
// The element has no id; its range is that of the points. ERROR for a null
// out or points.
StatusInt mdlLine_create(MSElementP out, MSElementCP templateElement, const DPoint3d* points);
