// Points, angles, ranges, orientation, segment intersection and the
// point-in-polygon test; rotation of points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mdlVec.h"
#include "tlPoly.h"
#include "tlRMatrix.h"
#include "tlVec.h"

namespace {

DPoint3d pt(double x, double y, double z = 0.0) { return {x, y, z}; }
// A segment is kept in a range as its start and end, in the order given, so low may exceed high in
// a coordinate, as in (0, 10) to (10, 0).
DRange3d seg(DPoint3d a, DPoint3d b) { return {a, b}; }

TEST(TlVec, AngleOfLineIsCounterClockwiseFromX)
{
    // Angles run from 0 up to a full turn: (1, -1) gives 7/4 pi, where atan2 would give -pi/4.
    // Equal points have no direction and get a quarter turn.
    struct Case
    {
        DPoint3d end;
        double expected;
    } cases[] = {
        {pt(1, 0), 0.0},        {pt(1, 1), fc_pi / 4},       {pt(0, 1), fc_piover2},      {pt(-1, 1), 3 * fc_pi / 4},
        {pt(-1, 0), fc_pi},     {pt(-1, -1), 5 * fc_pi / 4}, {pt(0, -1), 3 * fc_piover2}, {pt(1, -1), 7 * fc_pi / 4},
        {pt(0, 0), fc_piover2},  // equal points
    };
    DPoint3d origin = pt(0, 0);
    for (const Case& c : cases)
        EXPECT_NEAR(tlVec_angleOfLine(&origin, &c.end), c.expected, 1e-12) << c.end.x << "," << c.end.y;
    // The 0.0 for a null point is also the angle of a line along x, so the result alone does not
    // reveal the error.
    EXPECT_EQ(tlVec_angleOfLine(nullptr, &origin), 0.0);
}

TEST(TlVec, AngleBetweenPointsAndBisector)
{
    DPoint3d vertex = pt(0, 0), east = pt(5, 0), north = pt(0, 3);
    double bisector = -1;
    EXPECT_NEAR(tlVec_calcAngleBetweenPoints(&east, &vertex, &north, &bisector), fc_piover2, 1e-12);
    EXPECT_NEAR(bisector, fc_pi / 4, 1e-12);
    // The angle runs counter-clockwise from the first point to the second, so swapping them turns
    // 90 degrees into 270. The bisector is the first direction plus half the angle, here 90 + 135
    // = 225 degrees.
    EXPECT_NEAR(tlVec_calcAngleBetweenPoints(&north, &vertex, &east, &bisector), 3 * fc_piover2, 1e-12);
    EXPECT_NEAR(bisector, fc_piover2 + 3 * fc_pi / 4, 1e-12);
    // The same direction twice is a full turn, not 0.
    EXPECT_NEAR(tlVec_calcAngleBetweenPoints(&east, &vertex, &east, nullptr), fc_2pi, 1e-12);
}

TEST(TlVec, OrientationOfCollinearPoints)
{
    DPoint3d p0 = pt(0, 0), mid = pt(1, 1), far = pt(2, 2), behind = pt(-1, -1);
    // A result of 0 does not mean "collinear" in general, only that the third point lies between
    // the first two. The other collinear orders give 1 or -1, just as real turns do.
    EXPECT_EQ(tlVec_isCCW(&p0, &far, &mid), 0);      // p2 between p0 and p1
    EXPECT_EQ(tlVec_isCCW(&p0, &mid, &far), 1);      // p1 between p0 and p2
    EXPECT_EQ(tlVec_isCCW(&p0, &far, &behind), -1);  // p0 between the others
    DPoint3d left = pt(0, 1), right = pt(1, 0);
    EXPECT_EQ(tlVec_isCCW(&p0, &right, &left), 1);
    EXPECT_EQ(tlVec_isCCW(&p0, &left, &right), -1);
}

TEST(TlVec, SegmentsIntersectWithTheHostsPoint)
{
    // The segments cross only as seen from above: at (5, 5) the first has z = 5 and the second z =
    // 0. The test for crossing uses x and y, and z is then taken from the first.
    DRange3d a = seg(pt(0, 0, 0), pt(10, 10, 10)), b = seg(pt(0, 10), pt(10, 0));
    DPoint3d at{};
    EXPECT_TRUE(tlVec_linesIntersect(nullptr, &a, &b));
    // The coordinates below mean something only if a point was found, so a failure stops the test.
    ASSERT_TRUE(tlVec_linesIntersect(&at, &a, &b));
    EXPECT_DOUBLE_EQ(at.x, 5.0);
    EXPECT_DOUBLE_EQ(at.y, 5.0);
    EXPECT_DOUBLE_EQ(at.z, 5.0);  // on the first segment
    DRange3d apart = seg(pt(20, 0), pt(30, 10));
    EXPECT_FALSE(tlVec_linesIntersect(nullptr, &a, &apart));
    // Touching at an end counts; collinear overlapping segments meet, but the
    // host finds no single point for them.
    DRange3d touching = seg(pt(10, 10), pt(20, 0));
    EXPECT_TRUE(tlVec_linesIntersect(nullptr, &a, &touching));
    DRange3d overlap = seg(pt(5, 5), pt(20, 20));
    EXPECT_TRUE(tlVec_linesIntersect(nullptr, &a, &overlap));
    // Asking for the point can thus turn true into false for the same two segments.
    EXPECT_FALSE(tlVec_linesIntersect(&at, &a, &overlap));
}

TEST(TlVec, PointOnSegment)
{
    // Both ends belong to the segment. Unlike the intersection test, z counts here: (5, 0, 1) lies
    // above the segment and is not on it.
    DRange3d s = seg(pt(0, 0), pt(10, 0));
    struct Case
    {
        DPoint3d p;
        bool on;
    } cases[] = {
        {pt(5, 0), true},   {pt(0, 0), true},  {pt(10, 0), true},    {pt(11, 0), false},
        {pt(-1, 0), false}, {pt(5, 1), false}, {pt(5, 0, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlVec_pointOnVec(&c.p, &s), c.on) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(TlVec, OuterLimits)
{
    DRange3d r{};
    // With true the range is reset to empty: low gets the large value and high its negative, so
    // the first range merged in replaces both. A null source is allowed only for this reset.
    EXPECT_EQ(tlVec_getOuterLimits(&r, nullptr, true), 0);
    EXPECT_EQ(tlVec_isOuterLimits(&r), 1);
    EXPECT_EQ(r.low.x, TLVEC_EMPTY_COORDINATE);
    EXPECT_EQ(r.high.z, -TLVEC_EMPTY_COORDINATE);
    EXPECT_EQ(tlVec_getOuterLimits(&r, nullptr, false), 0x8000);
    EXPECT_EQ(tlVec_getOuterLimits(nullptr, &r, true), 0x8000);
    DRange3d a = seg(pt(0, 0, 0), pt(1, 2, 3)), b = seg(pt(-1, 1, 1), pt(0, 5, 2));
    EXPECT_EQ(tlVec_getOuterLimits(&r, &a, false), 0);
    EXPECT_EQ(tlVec_isOuterLimits(&r), 0);
    // The range grows with each call: low.x is the smaller of 0 and -1, while high.z stays at 3
    // because the second range only reaches 2.
    EXPECT_EQ(tlVec_getOuterLimits(&r, &b, false), 0);
    EXPECT_EQ(r.low.x, -1.0);
    EXPECT_EQ(r.low.z, 0.0);
    EXPECT_EQ(r.high.y, 5.0);
    EXPECT_EQ(r.high.z, 3.0);
    // One coordinate still at its empty value within 1e-4 keeps it empty.
    DRange3d partly = a;
    partly.high.y = -TLVEC_EMPTY_COORDINATE + 0.00005;
    EXPECT_EQ(tlVec_isOuterLimits(&partly), 1);
    EXPECT_EQ(tlVec_isOuterLimits(nullptr), 0);
}

TEST(TlVec, RangeInsideRangeInXY)
{
    DRange3d outer = seg(pt(0, 0, 0), pt(10, 10, 0));
    // Only x and y are compared, so a z from -50 to 50 fits in a flat range. Touching the border
    // is not inside: a low x of 0 against 0 fails.
    DRange3d inside = seg(pt(1, 1, -50), pt(9, 9, 50)), onEdge = seg(pt(0, 1), pt(9, 9)),
             across = seg(pt(5, 5), pt(15, 5));
    EXPECT_TRUE(tlVec_rangeInsideRange(&inside, &outer, 0));
    EXPECT_FALSE(tlVec_rangeInsideRange(&onEdge, &outer, 0));
    EXPECT_FALSE(tlVec_rangeInsideRange(&across, &outer, 0));
    EXPECT_FALSE(tlVec_rangeInsideRange(nullptr, &outer, 0));
}

TEST(TlVec, RemoveClosePoints)
{
    std::vector<DPoint3d> points = {pt(0, 0), pt(0.5, 0), pt(2, 0), pt(2, 0.9), pt(2, 2)};
    int count = 5;
    // Points nearer than 1.0 are dropped: (0.5, 0) is 0.5 from the start and (2, 0.9) is 0.9 from
    // (2, 0). The others move up in the same array and the count is rewritten.
    EXPECT_EQ(tlVec_removeClosePoints(points.data(), &count, 1.0), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(points[1].x, 2.0);
    EXPECT_EQ(points[2].y, 2.0);
    // Nothing to remove: 0x8000 and the count as it was.
    EXPECT_EQ(tlVec_removeClosePoints(points.data(), &count, 1.0), 0x8000);
    EXPECT_EQ(count, 3);
    int none = 0;
    EXPECT_EQ(tlVec_removeClosePoints(points.data(), &none, 1.0), 0x8000);
}

TEST(TlVec, PointsAndRounding)
{
    DPoint3d p = pt(1.5, -1.5, 2.4);
    EXPECT_EQ(tlVec_roundDpointToUOR(&p), 0);
    // Halves go away from zero, so 1.5 becomes 2 and -1.5 becomes -2.
    EXPECT_EQ(p.x, 2.0);
    EXPECT_EQ(p.y, -2.0);
    EXPECT_EQ(p.z, 2.0);
    // Values are rounded to multiples of 60, with the half going up: 89 falls back to 60, while 90
    // reaches 120.
    Int32 seconds[] = {29, 30, 89, 90, -29};
    Int32 expected[] = {0, 60, 60, 120, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tlVec_roundAngleToSeconds(&seconds[i]), 0);
        EXPECT_EQ(seconds[i], expected[i]);
    }
    DPoint3d mid{}, a = pt(0, 0, 0), b = pt(2, 4, 6);
    EXPECT_EQ(tlVec_getMidPoint(&mid, &a, &b), 0);
    EXPECT_EQ(mid.y, 2.0);
    EXPECT_EQ(tlVec_getMidPoint(&mid, nullptr, &b), 0x8000);
    EXPECT_TRUE(tlVec_DpointIsNull(&a));
    EXPECT_FALSE(tlVec_DpointIsNull(&b));
    // The question is whether the coordinates are all zero; a null pointer is no such point and
    // gives false.
    EXPECT_FALSE(tlVec_DpointIsNull(nullptr));
    DPoint2d flat[2] = {{1, 2}, {3, 4}};
    DPoint3d raised[2];
    // The one z value is given to the points converted, and a count of 0 is refused.
    EXPECT_EQ(tlVec_convertTo3D(raised, flat, 2, 7.0), 0);
    EXPECT_EQ(raised[1].z, 7.0);
    EXPECT_EQ(tlVec_convertTo3D(raised, flat, 0, 7.0), 0x8000);
    DPoint2d back[2];
    EXPECT_EQ(tlVec_convertTo2D(back, raised, 2), 0);
    EXPECT_EQ(back[1].y, 4.0);
    EXPECT_EQ(tlVec_convertTo2D(back, nullptr, 2), 0x8000);
}

TEST(TlRMatrix, RotateAndUnrotate)
{
    RotMatrix quarter{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};  // 90 degrees about z
    DPoint3d p = pt(1, 0, 5);
    // The point is changed in place, each new coordinate being a matrix row times the old point: x
    // = 0 * 1 - 1 * 0 = 0 and y = 1 * 1 + 0 * 0 = 1.
    tlRMatrix_rotatePoint(&p, &quarter);
    EXPECT_DOUBLE_EQ(p.x, 0.0);
    EXPECT_DOUBLE_EQ(p.y, 1.0);
    EXPECT_DOUBLE_EQ(p.z, 5.0);
    tlRMatrix_unrotatePoint(&p, &quarter);
    EXPECT_DOUBLE_EQ(p.x, 1.0);
    EXPECT_DOUBLE_EQ(p.y, 0.0);
    // Without a matrix the point stays as it is.
    tlRMatrix_rotatePoint(&p, nullptr);
    EXPECT_DOUBLE_EQ(p.x, 1.0);
}

// ---- point in polygon -------------------------------------------------------------------

struct PolygonCase
{
    const char* what;
    // The last vertex joins the first, which is not repeated at the end.
    std::vector<DPoint3d> polygon;
    DPoint3d point;
    bool inside;
};

TEST(TlPoly, PointInPolygon)
{
    const std::vector<DPoint3d> square = {pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)};
    // A notch coming down from the top edge whose tip (5, 5) touches the ray
    // of the point (2, 5): counted, the tip would make the point outside.
    const std::vector<DPoint3d> notched = {pt(0, 0), pt(10, 0), pt(10, 10), pt(7, 10), pt(5, 5), pt(3, 10), pt(0, 10)};
    // Vertices on the ray's line at the end of the walk: (5, 0) right of the
    // point, reached after vertex 0 is passed.
    const std::vector<DPoint3d> diamond = {pt(0, -5), pt(-5, 0), pt(0, 5), pt(5, 0)};
    // An odd number of edges crossed by the ray to the right means inside. From (5, 8) it crosses
    // the notch's side at x = 6.2 and the outer edge at x = 10, which makes two, so the point is
    // outside. A point on a horizontal edge counts as outside. In the last case no vertex lies off
    // the ray's line, and the walk must still come to an end.
    const PolygonCase cases[] = {
        {"inside", square, pt(5, 5), true},
        {"outside", square, pt(15, 5), false},
        {"on a horizontal edge", square, pt(5, 0), false},
        {"on the top edge", square, pt(5, 10), false},
        {"tip touching the ray", notched, pt(2, 5), true},
        {"inside the notch", notched, pt(5, 8), false},
        {"run wrapping past the last vertex", diamond, pt(0, 0), true},
        {"run left of the point only", diamond, pt(6, 0), false},
        {"every vertex on the point's y", {pt(0, 3), pt(5, 3), pt(9, 3)}, pt(4, 3), false},
    };
    for (const PolygonCase& c : cases)
        EXPECT_EQ(tlPoly_pointInPolygon(c.polygon.data(), static_cast<int>(c.polygon.size()), &c.point), c.inside)
            << c.what;
    DPoint3d p = pt(5, 5);
    EXPECT_FALSE(tlPoly_pointInPolygon(square.data(), 0, &p));
    EXPECT_FALSE(tlPoly_pointInPolygon(nullptr, 4, &p));
    EXPECT_FALSE(tlPoly_pointInPolygon(square.data(), 4, nullptr));
}

}  // namespace
