/*
 * Provides small geometry on host points, and on ranges that serve either as boxes or as segments
 * running from low to high. The angle functions build on tlVec_angleOfLine, and the segment tests
 * build on the three-way orientation in tlVec_isCCW, which looks at x and y alone. Bounding boxes
 * are accumulated by resetting a range to an inverted, empty one, widening it once per element and
 * then asking tlVec_isOuterLimits whether anything was added.
 */
#include "tlVec.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "mdlCnv.h"
#include "mdlPolygon.h"
#include "mdlVec.h"

namespace {

// A range's corners taken one coordinate at a time: low x, y, z, high x, y, z.
double coordinate(const DRange3d& r, int i)
{
    const DPoint3d& p = i < 3 ? r.low : r.high;
    return i % 3 == 0 ? p.x : i % 3 == 1 ? p.y : p.z;
}

}  // namespace

// ---- points ---------------------------------------------------------------------------

bool tlVec_DpointIsNull(const DPoint3d* point)
{
    return point && point->x == 0.0 && point->y == 0.0 && point->z == 0.0;
}

int tlVec_getMidPoint(DPoint3d* out, const DPoint3d* a, const DPoint3d* b)
{
    // The new coordinates are computed in full before the assignment, so out may be the same point
    // as a or b.
    if (!out || !a || !b)
        return TLLIB_ERROR;
    *out = {(a->x + b->x) / 2.0, (a->y + b->y) / 2.0, (a->z + b->z) / 2.0};
    return TLLIB_SUCCESS;
}

void tlVec_scalePt(DPoint3d* point, double factor)
{
    if (!point)
        return;
    point->x *= factor;
    point->y *= factor;
    point->z *= factor;
}

int tlVec_convertTo3D(DPoint3d* out, const DPoint2d* points, int count, double z)
{
    if (!out || !points || count <= 0)
        return TLLIB_ERROR;
    for (int i = 0; i < count; ++i)
        out[i] = {points[i].x, points[i].y, z};
    return TLLIB_SUCCESS;
}

int tlVec_convertTo2D(DPoint2d* out, const DPoint3d* points, int count)
{
    if (!out || !points || count <= 0)
        return TLLIB_ERROR;
    for (int i = 0; i < count; ++i)
        out[i] = {points[i].x, points[i].y};
    return TLLIB_SUCCESS;
}

int tlVec_roundDpointToUOR(DPoint3d* point)
{
    if (!point)
        return TLLIB_ERROR;
    point->x = static_cast<double>(mdlCnv_roundDoubleToLong(point->x));
    point->y = static_cast<double>(mdlCnv_roundDoubleToLong(point->y));
    point->z = static_cast<double>(mdlCnv_roundDoubleToLong(point->z));
    return TLLIB_SUCCESS;
}

// Adding half a minute before the truncating division rounds to the nearest: 89 becomes 119 / 60 *
// 60 = 60, while 90 becomes 120.
int tlVec_roundAngleToSeconds(Int32* angle)
{
    if (!angle)
        return TLLIB_ERROR;
    *angle = (*angle + 30) / 60 * 60;
    return TLLIB_SUCCESS;
}

int tlVec_removeClosePoints(DPoint3d* points, int* count, double tolerance)
{
    if (!points || !count || *count <= 0)
        return TLLIB_ERROR;
    // Distances are measured from the last point kept, not from the neighbour in the array. With x
    // at 0, 3, 6, 9 and a tolerance of 5, the points 0 and 6 stay; comparing neighbours would drop
    // everything after 0. A point exactly at the tolerance is dropped, and so may be the last one.
    std::vector<DPoint3d> kept{points[0]};
    for (int i = 1; i < *count; ++i)
        if (mdlVec_distance(&points[i], &kept.back()) > tolerance)
            kept.push_back(points[i]);
    // An error here can simply mean that nothing was close enough to remove; the array and count
    // are then unchanged.
    if (static_cast<int>(kept.size()) == *count)
        return TLLIB_ERROR;
    for (size_t i = 0; i < kept.size(); ++i)
        points[i] = kept[i];
    *count = static_cast<int>(kept.size());
    return TLLIB_SUCCESS;
}

// ---- angles ---------------------------------------------------------------------------

double tlVec_angleOfLine(const DPoint3d* start, const DPoint3d* end)
{
    if (!start || !end)
        return 0.0;
    // Vertical lines are taken first because the slope below divides by the difference in x.
    if (start->x == end->x)
        return end->y < start->y ? fc_pi + fc_piover2 : fc_piover2;
    if (start->y == end->y)
        return end->x < start->x ? fc_pi : 0.0;
    // The acute angle to the x axis, which the signs of the differences then place in its
    // quadrant: from (0,0) to (-1,-1), e is pi/4 and the result is pi + pi/4.
    double e = std::fabs(std::atan((start->y - end->y) / (start->x - end->x)));
    bool startRight = start->x > end->x;
    if (start->y > end->y)
        return startRight ? fc_pi + e : fc_2pi - e;
    return startRight ? fc_pi - e : e;
}

double tlVec_calcAngleBetweenPoints(const DPoint3d* first, const DPoint3d* vertex, const DPoint3d* second,
                                    double* bisector)
{
    if (!first || !vertex || !second)
        return 0.0;
    double from = tlVec_angleOfLine(vertex, first);
    // Adding a full turn keeps the difference positive, and one subtraction brings it back into
    // range: from pi/2 to pi gives 5pi/2, then pi/2. Equal directions give 2pi, not 0. The
    // bisector is not reduced, so it can reach 2pi or more.
    double angle = tlVec_angleOfLine(vertex, second) + fc_2pi - from;
    if (angle > fc_2pi)
        angle -= fc_2pi;
    if (bisector)
        *bisector = from + angle / 2.0;
    return angle;
}

// ---- ranges ---------------------------------------------------------------------------

int tlVec_getOuterLimits(DRange3d* range, const DRange3d* add, bool reset)
{
    if (!range || (!reset && !add))
        return TLLIB_ERROR;
    // Reset must come before the widening, so that a single call with both leaves the range equal
    // to the one added.
    if (reset) {
        range->low = {TLVEC_EMPTY_COORDINATE, TLVEC_EMPTY_COORDINATE, TLVEC_EMPTY_COORDINATE};
        range->high = {-TLVEC_EMPTY_COORDINATE, -TLVEC_EMPTY_COORDINATE, -TLVEC_EMPTY_COORDINATE};
    }
    if (add) {
        range->low = {std::fmin(range->low.x, add->low.x), std::fmin(range->low.y, add->low.y),
                      std::fmin(range->low.z, add->low.z)};
        range->high = {std::fmax(range->high.x, add->high.x), std::fmax(range->high.y, add->high.y),
                       std::fmax(range->high.z, add->high.z)};
    }
    return TLLIB_SUCCESS;
}

int tlVec_isOuterLimits(const DRange3d* range)
{
    if (!range)
        return 0;
    for (int i = 0; i < 6; ++i) {
        double empty = i < 3 ? TLVEC_EMPTY_COORDINATE : -TLVEC_EMPTY_COORDINATE;
        // Doubles near 2^56 lie at least 8 apart, so this tolerance amounts to equality.
        if (std::fabs(coordinate(*range, i) - empty) <= 1e-4)
            return 1;
    }
    return 0;
}

bool tlVec_rangeInsideRange(const DRange3d* inner, const DRange3d* outer, int)
{
    if (!inner || !outer)
        return false;
    const DPoint3d rectangle[4] = {{outer->low.x, outer->low.y, 0.0},
                                   {outer->high.x, outer->low.y, 0.0},
                                   {outer->high.x, outer->high.y, 0.0},
                                   {outer->low.x, outer->high.y, 0.0}};
    // Two opposite corners are enough, because a rectangle parallel to the axes that holds both
    // holds the whole box between them.
    return mdlPolygon_pointInsideXY(&inner->low, rectangle, 4, 0.0) == 1 &&
           mdlPolygon_pointInsideXY(&inner->high, rectangle, 4, 0.0) == 1;
}

// ---- orientation and segments ---------------------------------------------------------

int tlVec_isCCW(const DPoint3d* p0, const DPoint3d* p1, const DPoint3d* p2)
{
    if (!p0 || !p1 || !p2)
        return 0;
    double d1x = p1->x - p0->x, d1y = p1->y - p0->y;
    double d2x = p2->x - p0->x, d2y = p2->y - p0->y;
    // Compares the two products of the cross product instead of slopes, so vertical lines need no
    // division.
    if (d1x * d2y > d1y * d2x)
        return 1;
    if (d1x * d2y < d1y * d2x)
        return -1;
    // Only collinear points get this far. With p0 at 0 and p1 at 2 on the x axis, p2 at -1 gives
    // -1, p2 at 3 gives 1 and p2 at 1 gives 0.
    if (d1x * d2x < 0.0 || d1y * d2y < 0.0)
        return -1;
    return d1x * d1x + d1y * d1y < d2x * d2x + d2y * d2y ? 1 : 0;
}

bool tlVec_linesIntersect(DPoint3d* intersection, const DRange3d* first, const DRange3d* second)
{
    if (!first || !second)
        return false;
    const DPoint3d &a0 = first->low, &a1 = first->high, &b0 = second->low, &b1 = second->high;
    // Each segment's ends must lie on different sides of the other, or one end on it. The signs
    // for collinear points make this work on a shared line too: for 0 to 1 and 2 to 3, both ends
    // of the second give 1, the product is positive and the segments do not meet.
    bool meet = tlVec_isCCW(&a0, &a1, &b0) * tlVec_isCCW(&a0, &a1, &b1) <= 0 &&
                tlVec_isCCW(&b0, &b1, &a0) * tlVec_isCCW(&b0, &b1, &a1) <= 0;
    if (!meet || !intersection)
        return meet;
    const DSegment3d s1{{a0, a1}}, s2{{b0, b1}};
    return mdlVec_intersect(intersection, &s1, &s2) == SUCCESS;
}

bool tlVec_pointOnVec(const DPoint3d* point, const DRange3d* segment)
{
    if (!point || !segment)
        return false;
    const DPoint3d &s = segment->low, &e = segment->high;
    auto within = [](double v, double a, double b) { return v >= std::fmin(a, b) && v <= std::fmax(a, b); };
    // The orientation ignores z, so z is held between the two ends separately. Low and high are
    // start and end here and may be in either order, hence the minimum and maximum in the lambda.
    return tlVec_isCCW(&s, &e, point) == 0 && within(point->x, s.x, e.x) && within(point->y, s.y, e.y) &&
           within(point->z, s.z, e.z);
}
