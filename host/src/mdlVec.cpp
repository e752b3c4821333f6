/*
 * Measures the distance between two points and finds where two lines cross as seen in the xy
 * plane.
 */
#include "mdlVec.h"

#include <cmath>

double mdlVec_distance(const DPoint3d* a, const DPoint3d* b)
{
    if (!a || !b)
        return 0.0;
    return std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y) + (a->z - b->z) * (a->z - b->z));
}

// Both segments count as endless lines, since t is not held to 0..1. For (0,0)-(4,0) and
// (2,-1)-(2,1), cross is 8 and t is 4/8, giving (2,0); z follows the first segment.
StatusInt mdlVec_intersect(DPoint3d* out, const DSegment3d* first, const DSegment3d* second)
{
    if (!out || !first || !second)
        return ERROR;
    const DPoint3d &a0 = first->point[0], &a1 = first->point[1];
    const DPoint3d &b0 = second->point[0], &b1 = second->point[1];
    double ax = a1.x - a0.x, ay = a1.y - a0.y, bx = b1.x - b0.x, by = b1.y - b0.y;
    double cross = ax * by - ay * bx;
    if (cross == 0.0)
        return ERROR;
    // The parameter along the first segment where the second line is met.
    double t = ((b0.x - a0.x) * by - (b0.y - a0.y) * bx) / cross;
    *out = {a0.x + t * ax, a0.y + t * ay, a0.z + t * (a1.z - a0.z)};
    return SUCCESS;
}
