/*
 * Turns lists of point paths into elements and strokes elements back into paths. One path gives a
 * line string or shape, or a chain or complex shape of joined pieces when it is too long; several
 * paths give an outer shape with holes. The fixture holds the path list and the resulting
 * descriptor, and releases both after each test. Tests that build more than once must free the
 * previous descriptor first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dlmSystem.h"
#include "mdlComplexChain.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLineString.h"
#include "mdlShape.h"
#include "tlPath.h"

namespace {

// The y value alternates between 0 and 1, so neighbouring points do not all lie on one straight
// line: line(3) gives (0,0,1), (10,1,1), (20,0,1). Every point has its own x, so a shifted or
// dropped point is noticed when pieces are compared.
std::vector<DPoint3d> line(int n, double y = 0)
{
    std::vector<DPoint3d> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({i * 10.0, y + (i % 2), 1.0});
    return pts;
}

// Only the four corners are returned, without repeating the first, so the code under test has to
// add the closing point.
std::vector<DPoint3d> square(double x0, double y0, double size)
{
    return {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
}

std::vector<DPoint3d> verticesOf(MSElementCP el)
{
    return std::vector<DPoint3d>(el->points3d.vertex, el->points3d.vertex + el->points3d.numVerts);
}

bool same(const DPoint3d& a, const DPoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

struct PathElements : ::testing::Test
{
    TLPATH_LIST list;
    MSElementDescrP out = nullptr;
    void SetUp() override { tlPath_initPathList(&list); }
    void TearDown() override
    {
        tlPath_cleanUpPathList(&list);
        mdlElmdscr_freeAll(&out);
    }
    void add(const std::vector<DPoint3d>& pts) { ASSERT_EQ(tlPath_addPath(&list, pts.data(), (int)pts.size()), 0); }
    // A template line string on level 7, colour 3, weight 2, style 1.
    MSElement* templateElement()
    {
        // The element is static so that the returned pointer outlives the call. Each call rebuilds
        // the same element, so two templates cannot be held at once.
        static MSElement el;
        auto pts = line(2);
        mdlLineString_create(&el, nullptr, pts.data(), 2);
        el.ehdr.level = 7;
        UInt32 color = 3, weight = 2;
        Int32 style = 1;
        mdlElement_setSymbology(&el, &color, &weight, &style);
        return &el;
    }
};

TEST_F(PathElements, ClosedPathsNeedFourPointsOnceClosedOpenPathsTwo)
{
    struct Case
    {
        std::vector<DPoint3d> pts;
        bool closed;
        int status;
        int type;
        int vertices;
    };
    // Closing adds the first point only if it is not already last, and the minimum applies
    // afterwards. Three open points become 4 and pass, a square becomes 5, but three points that
    // already close stay at 3 and fail. The 101-point case is the longest that still gives a plain
    // line string.
    std::vector<Case> cases = {
        {{{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}, true, 0x8000, 0, 0},         // three points, already closed
        {{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, true, 0, ELMTYPE_Shape, 4},  // closed by the first point
        {square(0, 0, 5), true, 0, ELMTYPE_Shape, 5},
        {{{0, 0, 0}}, false, 0x8000, 0, 0},
        {{{0, 0, 0}, {5, 0, 0}}, false, 0, ELMTYPE_LineString, 2},
        {line(101), false, 0, ELMTYPE_LineString, 101},
    };
    for (const Case& c : cases) {
        // The list is emptied for each case, since a second path would switch to building an outer
        // shape with holes.
        tlPath_cleanUpPathList(&list);
        mdlElmdscr_freeAll(&out);
        add(c.pts);
        SCOPED_TRACE(testing::Message() << c.pts.size() << " points, closed " << c.closed);
        ASSERT_EQ(tlPath_createElemFromPathList(&out, nullptr, &list, c.closed), c.status);
        if (c.status) {
            // A failed build must leave a null descriptor, which the caller can test or free
            // without further checks.
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(mdlElement_getType(&out->el), c.type);
        auto v = verticesOf(&out->el);
        ASSERT_EQ((int)v.size(), c.vertices);
        EXPECT_TRUE(same(v.front(), c.pts.front()));
        if (c.closed) {
            EXPECT_TRUE(same(v.back(), v.front()));
        }
        EXPECT_EQ(list.paths[0].count, (int)c.pts.size());  // the list itself is not changed
    }
    EXPECT_EQ(tlPath_createElemFromPathList(nullptr, nullptr, &list, false), 0x8000);
}

TEST_F(PathElements, EmptyListGivesNoElement)
{
    out = reinterpret_cast<MSElementDescrP>(&list);  // must be overwritten
    EXPECT_EQ(tlPath_createElemFromPathList(&out, nullptr, &list, false), 0x8000);
    EXPECT_EQ(out, nullptr);
}

TEST_F(PathElements, SinglePathTakesTheTemplatesLevelAndSymbology)
{
    add(square(0, 0, 5));
    // The template is set up with level 7, colour 3, weight 2 and style 1, and the values read
    // back below must match it.
    ASSERT_EQ(tlPath_createElemFromPathList(&out, templateElement(), &list, true), 0);
    UInt32 color = 0, weight = 0;
    Int32 style = 0;
    ASSERT_EQ(mdlElement_getSymbology(&color, &weight, &style, &out->el), SUCCESS);
    EXPECT_EQ(out->el.ehdr.level, 7u);
    EXPECT_EQ(color, 3u);
    EXPECT_EQ(weight, 2u);
    EXPECT_EQ(style, 1);
}

TEST_F(PathElements, LongOpenPathBecomesAChainOfJoinedPiecesOf101Points)
{
    auto pts = line(250);
    add(pts);
    ASSERT_EQ(tlPath_createElemFromPathList(&out, templateElement(), &list, false), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(mdlElement_getType(&out->el), ELMTYPE_ComplexChain);
    // Neighbouring pieces share a point, so after the first 101 points each full piece adds only
    // 100 new ones: 101 + 100 + 49 = 250, giving sizes 101, 101 and 50.
    EXPECT_EQ(out->el.complexHdr.numComponents, 3);
    EXPECT_EQ(out->el.ehdr.level, 7u);
    std::vector<int> sizes;
    // Index of the current piece's first point in the source path: 0, then 100, then 200.
    int first = 0;
    for (MSElementDescrP c = out->h.firstComponent; c; c = c->h.next) {
        EXPECT_EQ(mdlElement_getType(&c->el), ELMTYPE_LineString);
        auto v = verticesOf(&c->el);
        sizes.push_back((int)v.size());
        for (size_t i = 0; i < v.size(); ++i)
            ASSERT_TRUE(same(v[i], pts[first + i])) << "piece " << sizes.size() << " point " << i;
        first += (int)v.size() - 1;  // the next piece starts at this one's last point
    }
    EXPECT_EQ(sizes, (std::vector<int>{101, 101, 50}));
}

TEST_F(PathElements, LongClosedPathBecomesAComplexShapeThatCloses)
{
    std::vector<DPoint3d> pts;
    // The y values vary irregularly, so the path is not a straight line and its last point differs
    // from its first. The closing point therefore has to be added.
    for (int i = 0; i < 150; ++i)
        pts.push_back({(double)i, (double)(i * i % 17), 0});
    add(pts);
    ASSERT_EQ(tlPath_createElemFromPathList(&out, nullptr, &list, true), 0);
    EXPECT_EQ(mdlElement_getType(&out->el), ELMTYPE_ComplexShape);
    std::vector<int> sizes;
    MSElementDescrP last = nullptr;
    // The comma keeps both actions in the loop body, so last ends up at the final component, whose
    // end must meet the start of the path.
    for (MSElementDescrP c = out->h.firstComponent; c; c = c->h.next)
        sizes.push_back((int)c->el.points3d.numVerts), last = c;
    EXPECT_EQ(sizes, (std::vector<int>{101, 51}));  // 151 points with the closing one
    EXPECT_TRUE(same(verticesOf(&last->el).back(), pts.front()));
}

TEST_F(PathElements, SeveralPathsMakeAGroupedHoleSkippingHolesThatCannotBeMade)
{
    add(square(0, 0, 100));
    add(square(10, 10, 10));
    add({{50, 50, 0}, {60, 50, 0}});  // two points cannot be closed: skipped
    add(square(30, 30, 10));
    // The closed argument is false, yet the parts come out as shapes: with several paths, each one
    // is treated as a closed boundary.
    ASSERT_EQ(tlPath_createElemFromPathList(&out, templateElement(), &list, false), 0);
    ASSERT_TRUE(mdlElmdscr_isGroupedHole(out));
    std::vector<std::pair<double, bool>> parts;  // first x, hole bit
    for (MSElementDescrP c = out->h.firstComponent; c; c = c->h.next) {
        EXPECT_EQ(mdlElement_getType(&c->el), ELMTYPE_Shape);
        // The first x identifies which square a component came from, and the hole bit must be
        // clear for the outer boundary only.
        parts.push_back({c->el.points3d.vertex[0].x, (c->el.hdr.dhdr.props & DISPPROP_Hole) != 0});
        EXPECT_EQ(c->el.ehdr.level, 64u);  // the paths of a shape with holes use the active settings
    }
    EXPECT_EQ(parts, (std::vector<std::pair<double, bool>>{{0, false}, {10, true}, {30, true}}));
}

TEST_F(PathElements, SeveralPathsWithoutAnyHoleGiveTheOuterShapeAlone)
{
    add(square(0, 0, 100));
    // The only hole candidate has a single point and is dropped. With no holes left, the result is
    // a plain shape rather than a grouped hole.
    add({{1, 1, 0}});
    ASSERT_EQ(tlPath_createElemFromPathList(&out, nullptr, &list, false), 0);
    EXPECT_EQ(mdlElement_getType(&out->el), ELMTYPE_Shape);
    EXPECT_EQ(out->el.points3d.numVerts, 5u);
}

TEST_F(PathElements, SeveralPathsWithABadOuterBoundaryFail)
{
    // The first path is the outer boundary. Two points plus the closing one make 3, below the
    // minimum of 4, so the call fails even though the second path is valid. Only unusable holes
    // are skipped.
    add({{0, 0, 0}, {1, 0, 0}});
    add(square(10, 10, 10));
    EXPECT_EQ(tlPath_createElemFromPathList(&out, nullptr, &list, true), 0x8000);
    EXPECT_EQ(out, nullptr);
}

TEST_F(PathElements, StrokingGivesOnePathPerElementAndOnePerComponentOfAGroupedHole)
{
    auto pts = line(250);
    add(pts);
    add(square(0, 0, 100));
    add(square(10, 10, 10));
    // The chain of 250 points strokes back into the same 250 points.
    TLPATH_LIST chain;
    tlPath_initPathList(&chain);
    // This list borrows the first path of the fixture's list and owns nothing. It must not be
    // cleaned up, or the fixture would free the same points again.
    TLPATH_LIST one = {1, list.paths};
    ASSERT_EQ(tlPath_createElemFromPathList(&out, nullptr, &one, false), 0);
    // The components hold 101 + 101 + 50 = 252 vertices. Getting 250 back shows that the two
    // shared joints are merged into one point each.
    ASSERT_EQ(tlPath_buildPathListFromElmDescr(out, &chain, 1.0), 0);
    ASSERT_EQ(chain.count, 1);
    ASSERT_EQ(chain.paths[0].count, 250);
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(same(chain.paths[0].points[i], pts[i])) << i;
    mdlElmdscr_freeAll(&out);

    // A grouped hole adds its solid and each hole, after the paths already there.
    TLPATH_LIST shapes = {2, list.paths + 1};
    // Another borrowed view, starting at the second path, so that the two squares become the outer
    // shape and its hole.
    ASSERT_EQ(tlPath_createElemFromPathList(&out, nullptr, &shapes, true), 0);
    ASSERT_EQ(tlPath_buildPathListFromElmDescr(out, &chain, 1.0), 0);
    ASSERT_EQ(chain.count, 3);
    EXPECT_EQ(chain.paths[1].count, 5);
    EXPECT_EQ(chain.paths[1].points[2].x, 100);
    EXPECT_EQ(chain.paths[2].count, 5);
    EXPECT_EQ(chain.paths[2].points[0].x, 10);
    // The total is 250 points from the chain plus 5 for each closed square.
    EXPECT_EQ(tlPath_fullPathSize(&chain), 260);
    // Only this list owns its points; the borrowed paths are released with the fixture's list.
    tlPath_cleanUpPathList(&chain);
}

TEST_F(PathElements, StrokeFailuresAddNothing)
{
    MSElement el;
    // A text element has no outline to stroke, so the call must fail and leave the list empty.
    ASSERT_EQ(mdlElement_init(&el, ELMTYPE_Text, true), SUCCESS);
    ASSERT_EQ(mdlElmdscr_new(&out, nullptr, &el), SUCCESS);
    EXPECT_EQ(tlPath_buildPathListFromElmDescr(out, &list, 1.0), 0x8000);
    EXPECT_EQ(list.count, 0);
    mdlElmdscr_freeAll(&out);

    // A line string of one vertex strokes to fewer than two points.
    auto pts = line(2);
    ASSERT_EQ(mdlLineString_create(&el, nullptr, pts.data(), 2), SUCCESS);
    // The count is lowered after a valid two-point line string has been created, to get an element
    // with one vertex.
    el.points3d.numVerts = 1;
    ASSERT_EQ(mdlElmdscr_new(&out, nullptr, &el), SUCCESS);
    EXPECT_EQ(tlPath_buildPathListFromElmDescr(out, &list, 1.0), 0x8000);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(tlPath_buildPathListFromElmDescr(nullptr, &list, 1.0), 0x8000);
    EXPECT_EQ(tlPath_buildPathListFromElmDescr(out, nullptr, 1.0), 0x8000);
}

TEST_F(PathElements, ArcsAreStrokedWithinTheTolerance)
{
    MSElement el;
    ASSERT_EQ(mdlElement_init(&el, ELMTYPE_Arc, true), SUCCESS);
    // Equal radii make a circle of radius 100 around (5,5). The quarter sweep runs from (105,5) to
    // (5,105), which gives the two end checks below.
    el.arc3d.primary = el.arc3d.secondary = 100;
    el.arc3d.startAngle = 0;
    el.arc3d.sweepAngle = M_PI / 2;
    el.arc3d.origin = {5, 5, 0};
    ASSERT_EQ(mdlElmdscr_new(&out, nullptr, &el), SUCCESS);
    for (double tolerance : {1.0, 0.01}) {
        // Stroking appends to the list, so without this the second round would check the first
        // round's path again.
        tlPath_cleanUpPathList(&list);
        ASSERT_EQ(tlPath_buildPathListFromElmDescr(out, &list, tolerance), 0);
        const TLPATH_PATH& p = list.paths[0];
        EXPECT_NEAR(p.points[0].x, 105, 1e-9);
        EXPECT_NEAR(p.points[p.count - 1].y, 105, 1e-9);
        for (int i = 1; i < p.count; ++i) {
            // the chord's midpoint lies within the tolerance of the circle
            double mx = (p.points[i].x + p.points[i - 1].x) / 2 - 5, my = (p.points[i].y + p.points[i - 1].y) / 2 - 5;
            // A chord's midpoint is its furthest point from the arc, so checking it bounds the
            // whole chord. With points on the circle, tolerance 1 allows about 16.2 degrees per
            // chord, hence at least 6 chords for the quarter; 0.01 allows about 1.62 degrees,
            // hence at least 56. The 1e-9 absorbs rounding.
            EXPECT_LE(100 - std::sqrt(mx * mx + my * my), tolerance + 1e-9);
        }
    }
}

}  // namespace
