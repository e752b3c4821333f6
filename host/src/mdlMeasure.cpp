/*
 * Measures an element by stroking its descriptor into a point array and summing over the segments.
 * The area function takes closed types and works in X and Y; the length function takes any
 * descriptor that strokes and works in 3D. Each function owns the stroked array and frees it on
 * every path after the stroke call. Output pointers may be null when a value is not wanted.
 */
#include "mdlMeasure.h"

#include <cmath>

#include "dlmSystem.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"

namespace {

bool closedType(int type) { return type == ELMTYPE_Shape || type == ELMTYPE_ComplexShape || type == ELMTYPE_Ellipse; }

}  // namespace

StatusInt mdlMeasure_areaProperties(double* perimeter, double* area, DPoint3d* centroid, MSElementDescrP descriptor,
                                    double tolerance)
{
    if (!descriptor || !closedType(mdlElement_getType(&descriptor->el)))
        return ERROR;
    DPoint3d* points = nullptr;
    int n = 0;
    // At least three points are needed to enclose an area. The array is released here too, since a
    // successful stroke may still give too few points.
    if (mdlElmdscr_stroke(&points, &n, descriptor, tolerance) != SUCCESS || n < 3) {
        dlmSystem_mdlFree(points);
        return ERROR;
    }
    // The shoelace sums over the closed outline (the last point joined to the first).
    double twiceArea = 0.0, cx = 0.0, cy = 0.0, length = 0.0, zSum = 0.0;
    for (int i = 0; i < n; ++i) {
        // The modulo joins the last point to the first. If the outline already repeats its first
        // point, that extra step adds zero to the length and the area.
        const DPoint3d &a = points[i], &b = points[(i + 1) % n];
        // The cross product is signed by direction, so a clockwise outline sums to a negative
        // value. For the square (0,0), (2,0), (2,2), (0,2) the products are 0, 4, 4, 0: twiceArea
        // is 8 and the area 4.
        double cross = a.x * b.y - b.x * a.y;
        twiceArea += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
        length += std::hypot(b.x - a.x, b.y - a.y);
        zSum += a.z;
    }
    // Copied before the array is freed, because the centroid may fall back to it.
    DPoint3d first = points[0];
    dlmSystem_mdlFree(points);
    if (perimeter)
        *perimeter = length;
    if (area)
        *area = std::fabs(twiceArea) / 2.0;
    // For that square cx is 24, and 24 / (3 * 8) gives 1. The sign of twiceArea cancels out, so
    // direction does not matter. A zero area, as with collinear points, would divide by zero and
    // yields the first point instead. Z is the plain average of the points.
    if (centroid)
        *centroid = twiceArea != 0.0 ? DPoint3d{cx / (3.0 * twiceArea), cy / (3.0 * twiceArea), zSum / n} : first;
    return SUCCESS;
}

StatusInt mdlMeasure_linearProperties(double* length, MSElementDescrP descriptor, double tolerance)
{
    if (!descriptor)
        return ERROR;
    DPoint3d* points = nullptr;
    int n = 0;
    // One point is enough and gives length 0.
    if (mdlElmdscr_stroke(&points, &n, descriptor, tolerance) != SUCCESS || n < 1) {
        dlmSystem_mdlFree(points);
        return ERROR;
    }
    double total = 0.0;
    // Stops at the last point without closing the chain. (0,0,0), (3,4,0), (3,4,12) gives 5 + 12 =
    // 17.
    for (int i = 0; i + 1 < n; ++i)
        total += std::sqrt((points[i + 1].x - points[i].x) * (points[i + 1].x - points[i].x) +
                           (points[i + 1].y - points[i].y) * (points[i + 1].y - points[i].y) +
                           (points[i + 1].z - points[i].z) * (points[i + 1].z - points[i].z));
    dlmSystem_mdlFree(points);
    if (length)
        *length = total;
    return SUCCESS;
}
