#include "mdlPolygon.h"

#include <algorithm>
#include <cmath>

namespace {

// The distance in XY from the point to the segment a-b.
double distanceToEdge(const DPoint3d& p, const DPoint3d& a, const DPoint3d& b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double lengthSq = dx * dx + dy * dy;
    double t = lengthSq > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

int mdlPolygon_pointInsideXY(const DPoint3d* point, const DPoint3d* polygon, int count, double tolerance)
{
    if (!point || !polygon || count < 3)
        return -1;
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const DPoint3d &a = polygon[j], &b = polygon[i];
        if (distanceToEdge(*point, a, b) <= tolerance)
            return 0;
        // Even-odd crossing of the ray to +x; an edge counts when it spans the
        // point's y half-open, so a vertex on the ray is met once.
        if ((a.y > point->y) != (b.y > point->y)) {
            double x = a.x + (point->y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > point->x)
                inside = !inside;
        }
    }
    return inside ? 1 : -1;
}
