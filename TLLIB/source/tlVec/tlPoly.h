// tlPoly: the point-in-polygon test of the product library.
#pragma once
#include "tlTypes.h"

// True when the point lies inside the polygon of count vertices (closed
// implicitly), by the crossings of the ray from the point towards +x in XY.
// Vertices on the ray's line are taken as runs: a run entered on one side of
// the point and left on the other puts the point on the boundary (false); a
// run counts as one crossing when the boundary passes from one side of the
// ray's line to the other across it and the run lies right of the point, so
// a vertex where the boundary only touches the ray is not counted. False
// when every vertex has the point's y, for null arguments and a count below
// 1.
bool tlPoly_pointInPolygon(const DPoint3d* polygon, int count, const DPoint3d* point);
