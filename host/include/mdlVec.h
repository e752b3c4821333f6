// The host's vector geometry: distances and the intersection of two lines,
// and the geometric constants the product library uses.
#pragma once
#include "msTypes.h"

constexpr double fc_pi = 3.14159265358979323846;
constexpr double fc_piover2 = fc_pi / 2.0;
constexpr double fc_2pi = 2.0 * fc_pi;
// The host's tolerance for points that count as the same.
constexpr double fc_epsilon = 0.00001;

// The distance between two points in 3-D; 0.0 when either is null.
double mdlVec_distance(const DPoint3d* a, const DPoint3d* b);
// The point where the lines through the two segments meet, in XY (z is taken
// on the first segment's line there). ERROR for null arguments, parallel or
// collinear lines and a segment of no length in XY.
StatusInt mdlVec_intersect(DPoint3d* out, const DSegment3d* first, const DSegment3d* second);
