// The host's polygon tests.
#pragma once
#include "msTypes.h"

// Where the point lies against the closed polygon of count vertices, in XY:
// 1 inside, 0 on the boundary (within the tolerance of an edge), -1 outside
// (and for null arguments or fewer than 3 vertices).
int mdlPolygon_pointInsideXY(const DPoint3d* point, const DPoint3d* polygon, int count, double tolerance);
