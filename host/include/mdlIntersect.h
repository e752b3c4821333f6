// The host's intersections between elements.
#pragma once
#include "msElement.h"

// The points where the two elements meet in XY, from their strokes at the
// tolerance: at most maxPoints, each written to both outs (either may be
// null) in the order met along the first element; points closer than the
// tolerance to one already found are not repeated. The number found; 0 for
// null elements or elements the host cannot stroke.
int mdlIntersect_allBetweenElms(DPoint3d* onFirst, DPoint3d* onSecond, int maxPoints, MSElementDescrP first,
                                MSElementDescrP second, double tolerance);
