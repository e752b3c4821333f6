/*
 * Checks matrices built from points and views, the rotation of points, and the row and view
 * lookups. The two builders put the new x, y and z axes in the rows, so an expected matrix reads
 * from top to bottom as three unit vectors. They return 0 even when they build nothing, so the
 * tests fill the matrix with kUntouched first and then look at whether it changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mdlRMatrix.h"
#include "tlRMatrix.h"

namespace {

// A matrix no function would build: shows that a degenerate case left it.
const RotMatrix kUntouched{{{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}};

void expectRows(const RotMatrix& m, const RotMatrix& want)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.form3d[r][c], want.form3d[r][c], 1e-12) << "row " << r << " column " << c;
}

// Exact comparison is right here: a matrix that was left alone has had no arithmetic done on it.
bool untouched(const RotMatrix& m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m.form3d[r][c] != kUntouched.form3d[r][c])
                return false;
    return true;
}

}  // namespace

TEST(tlRMatrix_from2PtsAndView, XAlongTheLineZTheViewsAxis)
{
    // p2 - p1 = (0, 3, 0) gives x = (0, 1, 0); z is the axis of view 0, and y = z cross x = (-1,
    // 0, 0).
    RotMatrix m = kUntouched;
    DPoint3d p1{1, 1, 0}, p2{1, 4, 0};  // up the screen of a top view
    EXPECT_EQ(tlRMatrix_from2PtsAndView(&m, &p1, &p2, 0), 0);
    expectRows(m, RotMatrix{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}});

    // Out of the view's plane: x keeps the slope, y stays in the view's plane.
    m = kUntouched;
    // The length is 5, so x = (3/5, 0, 4/5), and z = x cross y = (-0.8, 0, 0.6).
    DPoint3d q1{0, 0, 0}, q2{3, 0, 4};
    EXPECT_EQ(tlRMatrix_from2PtsAndView(&m, &q1, &q2, 2), 0);
    expectRows(m, RotMatrix{{{0.6, 0, 0.8}, {0, 1, 0}, {-0.8, 0, 0.6}}});
}

TEST(tlRMatrix_from2PtsAndView, DegenerateCasesLeaveTheMatrix)
{
    // The near point is not equal to the origin, just within the tolerance. A line along the
    // view's axis leaves no direction for y.
    DPoint3d origin{0, 0, 0}, near{0.000001, 0, 0}, alongViewAxis{0, 0, 5}, p2{1, 0, 0};
    struct Case
    {
        const char* what;
        const DPoint3d* a;
        const DPoint3d* b;
        int view;
    } cases[] = {
        {"points closer than the tolerance", &origin, &near, 0},
        {"a line along the view's axis", &origin, &alongViewAxis, 0},
        {"no such view", &origin, &p2, 8},
        {"a null point", &origin, nullptr, 0},
    };
    for (const auto& c : cases) {
        RotMatrix m = kUntouched;
        EXPECT_EQ(tlRMatrix_from2PtsAndView(&m, c.a, c.b, c.view), 0) << c.what;
        EXPECT_TRUE(untouched(m)) << c.what;
    }
    // A null matrix also gives 0, so the status cannot tell a caller whether a matrix was built.
    EXPECT_EQ(tlRMatrix_from2PtsAndView(nullptr, &origin, &p2, 0), 0);
}

TEST(tlRMatrix_from3Pts, PlaneOfThePointsWithTheThirdOnPositiveY)
{
    RotMatrix m = kUntouched;
    // From the origin, leaning is (1, 2, 0); dropping its part along x leaves (0, 2, 0), which
    // gives y = (0, 1, 0).
    DPoint3d origin{1, 1, 0}, x{3, 1, 0}, leaning{2, 3, 0};  // not square to x
    EXPECT_EQ(tlRMatrix_from3Pts(&m, &origin, &x, &leaning), 0);
    expectRows(m, RotMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});

    m = kUntouched;
    DPoint3d o{0, 0, 0}, up{0, 0, 2}, side{0, 3, 0};
    EXPECT_EQ(tlRMatrix_from3Pts(&m, &o, &up, &side), 0);
    expectRows(m, RotMatrix{{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}});
}

TEST(tlRMatrix_from3Pts, DegenerateCasesLeaveTheMatrix)
{
    // Both onLine and behind are parallel to x, one with each sign, so neither fixes a plane.
    DPoint3d o{0, 0, 0}, x{2, 0, 0}, onLine{5, 0, 0}, behind{-1, 0, 0}, y{0, 1, 0};
    struct Case
    {
        const char* what;
        const DPoint3d* x;
        const DPoint3d* y;
    } cases[] = {
        {"x point on the origin", &o, &y},
        {"y point on the origin", &x, &o},
        {"y point on the x axis", &x, &onLine},
        {"y point behind the origin on the x axis", &x, &behind},
    };
    for (const auto& c : cases) {
        RotMatrix m = kUntouched;
        EXPECT_EQ(tlRMatrix_from3Pts(&m, &o, c.x, c.y), 0) << c.what;
        EXPECT_TRUE(untouched(m)) << c.what;
    }
}

TEST(tlRMatrix_rotatePoint, ByTheMatrixAndBackByItsTranspose)
{
    // Each row is multiplied with the point: x = -1 * 1 = -1 and y = 1 * 2 = 2. Entries of 0 and 1
    // make the results exact, so EXPECT_EQ will do.
    const RotMatrix quarterTurn{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    DPoint3d p{2, 1, 5};
    tlRMatrix_rotatePoint(&p, &quarterTurn);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 5);
    tlRMatrix_unrotatePoint(&p, &quarterTurn);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(p.z, 5);
    // A null matrix or a null point makes the call do nothing.
    tlRMatrix_rotatePoint(&p, nullptr);
    tlRMatrix_unrotatePoint(nullptr, &quarterTurn);
    EXPECT_EQ(p.x, 2);
}

TEST(mdlRMatrix, RowsAndViewRotations)
{
    const RotMatrix m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    DPoint3d row{};
    // Rows count from 0, so 2 is the last and 3 is refused.
    EXPECT_EQ(mdlRMatrix_getRowVector(&row, &m, 2), SUCCESS);
    EXPECT_EQ(row.x, 7);
    EXPECT_EQ(row.z, 9);
    EXPECT_EQ(mdlRMatrix_getRowVector(&row, &m, 3), ERROR);
    RotMatrix view{};
    EXPECT_EQ(mdlRMatrix_fromView(&view, 7), SUCCESS);
    EXPECT_EQ(view.form3d[2][2], 1);
    EXPECT_EQ(mdlRMatrix_fromView(&view, -1), ERROR);
    EXPECT_EQ(mdlRMatrix_fromView(&view, 8), ERROR);
}
