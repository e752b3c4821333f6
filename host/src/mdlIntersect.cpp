/*
 * Finds the points where two elements cross in XY. Each element is stroked to a chain of points,
 * every segment of the first is tested against the segments of the second, and a point within the
 * tolerance of one already found is dropped. The search stops at maxPoints. Both output arrays
 * receive the same points, whose heights are taken from the first element.
 */
#include "mdlIntersect.h"

#include <cmath>
#include <vector>

#include "dlmSystem.h"
#include "mdlElmdscr.h"
#include "mdlVec.h"

namespace {

std::vector<DPoint3d> strokeOf(MSElementDescrP d, double tolerance)
{
    DPoint3d* points = nullptr;
    int n = 0;
    std::vector<DPoint3d> out;
    if (mdlElmdscr_stroke(&points, &n, d, tolerance) == SUCCESS)
        out.assign(points, points + n);
    dlmSystem_mdlFree(points);
    // A closed element's outline returns to its start.
    int type = d->el.ehdr.type & 0xFF;
    if ((type == ELMTYPE_Shape || type == ELMTYPE_ComplexShape) && out.size() > 2 &&
        (out.front().x != out.back().x || out.front().y != out.back().y))
        out.push_back(out.front());
    return out;
}

// The point where segments a0-a1 and b0-b1 meet in XY, ends included.
bool meet(const DPoint3d& a0, const DPoint3d& a1, const DPoint3d& b0, const DPoint3d& b1, DPoint3d& at)
{
    double ax = a1.x - a0.x, ay = a1.y - a0.y, bx = b1.x - b0.x, by = b1.y - b0.y;
    double cross = ax * by - ay * bx;
    // Parallel segments and segments of zero length give no point, even where they overlap; this
    // also keeps the divisions below from dividing by zero.
    if (cross == 0.0)
        return false;
    // t and u are the fractions along a and b. With a from (0,0) to (4,0) and b from (1,-1) to
    // (1,1), cross is 8, t is 2/8 = 0.25 and u is 4/8 = 0.5, so they meet at (1,0).
    double t = ((b0.x - a0.x) * by - (b0.y - a0.y) * bx) / cross;
    double u = ((b0.x - a0.x) * ay - (b0.y - a0.y) * ax) / cross;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    at = {a0.x + t * ax, a0.y + t * ay, a0.z + t * (a1.z - a0.z)};
    return true;
}

}  // namespace

int mdlIntersect_allBetweenElms(DPoint3d* onFirst, DPoint3d* onSecond, int maxPoints, MSElementDescrP first,
                                MSElementDescrP second, double tolerance)
{
    if (!first || !second || maxPoints < 1)
        return 0;
    std::vector<DPoint3d> a = strokeOf(first, tolerance), b = strokeOf(second, tolerance);
    std::vector<DPoint3d> found;
    for (size_t i = 0; i + 1 < a.size() && static_cast<int>(found.size()) < maxPoints; ++i)
        for (size_t j = 0; j + 1 < b.size() && static_cast<int>(found.size()) < maxPoints; ++j) {
            DPoint3d at;
            if (!meet(a[i], a[i + 1], b[j], b[j + 1], at))
                continue;
            bool known = false;
            // Segment ends count as hits, so a crossing at a shared vertex is met by both
            // neighbouring segments; this keeps it once.
            for (const DPoint3d& f : found)
                known = known || mdlVec_distance(&f, &at) <= tolerance;
            if (!known)
                found.push_back(at);
        }
    for (size_t k = 0; k < found.size(); ++k) {
        if (onFirst)
            onFirst[k] = found[k];
        if (onSecond)
            onSecond[k] = found[k];
    }
    return static_cast<int>(found.size());
}
