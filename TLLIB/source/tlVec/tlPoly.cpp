#include "tlPoly.h"

#include "tlVec.h"

namespace {

// The ray's far end: far beyond any design coordinate.
constexpr double RAY_END_X = 1e100;

// A run of vertices on the ray's line: on which side of the point (right:
// x greater than the point's) it was entered and where it is now.
struct Run
{
    bool open = false;
    bool enteredRight = false;
    bool nowRight = false;
};

}  // namespace

bool tlPoly_pointInPolygon(const DPoint3d* polygon, int count, const DPoint3d* point)
{
    if (!polygon || !point || count < 1)
        return false;
    const double y = point->y;
    // The walk starts just after a vertex off the ray's line, which is its
    // "previous" vertex, and ends with that vertex: so a run on the line that
    // wraps round the polygon's last vertex is closed like any other.
    int anchor = 0;
    while (anchor < count && polygon[anchor].y == y)
        ++anchor;
    if (anchor == count)
        return false;
    DPoint3d previous = polygon[anchor];
    const DRange3d ray{*point, {RAY_END_X, y, point->z}};
    Run run;
    int crossings = 0;
    for (int k = 1; k <= count; ++k) {
        const DPoint3d& vertex = polygon[(anchor + k) % count];
        if (vertex.y == y) {
            bool right = vertex.x > point->x;
            if (!run.open)
                run = {true, right, right};
            run.nowRight = right;
            continue;
        }
        if (run.open && run.enteredRight != run.nowRight)
            return false;  // the boundary runs through the point
        bool crosses = (previous.y > y && vertex.y < y) || (previous.y < y && vertex.y > y);
        if (crosses) {
            if (run.open) {
                if (run.enteredRight)
                    ++crossings;
            } else {
                const DRange3d edge{previous, vertex};
                if (tlVec_linesIntersect(nullptr, &edge, &ray))
                    ++crossings;
            }
        }
        run.open = false;
        previous = vertex;
    }
    return crossings % 2 == 1;
}
