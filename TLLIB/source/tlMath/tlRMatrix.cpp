#include "tlRMatrix.h"

#include <cmath>

#include "mdlRMatrix.h"

void tlRMatrix_rotatePoint(DPoint3d* point, const RotMatrix* matrix) { mdlRMatrix_multiplyPoint(point, matrix); }

void tlRMatrix_unrotatePoint(DPoint3d* point, const RotMatrix* matrix)
{
    mdlRMatrix_multiplyTransposePoint(point, matrix);
}

namespace {

// The host's tolerance for points that count as the same.
constexpr double kSamePoint = 0.00001;
// Below this the cross product of two unit vectors has no direction.
constexpr double kNoDirection = 1e-12;

DPoint3d minus(const DPoint3d& a, const DPoint3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

DPoint3d cross(const DPoint3d& a, const DPoint3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const DPoint3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The vector scaled to length 1; false, and v unchanged, when it is shorter
// than the minimum.
bool normalise(DPoint3d& v, double minimum)
{
    double l = length(v);
    if (!(l >= minimum))
        return false;
    v = {v.x / l, v.y / l, v.z / l};
    return true;
}

// The unit vector from a toward b; false when the points count as the same.
bool direction(DPoint3d& v, const DPoint3d& a, const DPoint3d& b)
{
    v = minus(b, a);
    return normalise(v, kSamePoint);
}

RotMatrix fromRows(const DPoint3d& x, const DPoint3d& y, const DPoint3d& z)
{
    return RotMatrix{{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}};
}

}  // namespace

int tlRMatrix_from2PtsAndView(RotMatrix* matrix, const DPoint3d* p1, const DPoint3d* p2, int view)
{
    if (!matrix || !p1 || !p2)
        return TLLIB_SUCCESS;
    DPoint3d x, z;
    RotMatrix viewRotation;
    if (!direction(x, *p1, *p2) || mdlRMatrix_fromView(&viewRotation, view) != SUCCESS ||
        mdlRMatrix_getRowVector(&z, &viewRotation, 2) != SUCCESS)
        return TLLIB_SUCCESS;
    DPoint3d y = cross(z, x);
    if (!normalise(y, kNoDirection))
        return TLLIB_SUCCESS;
    *matrix = fromRows(x, y, cross(x, y));
    return TLLIB_SUCCESS;
}

int tlRMatrix_from3Pts(RotMatrix* matrix, const DPoint3d* origin, const DPoint3d* xPoint, const DPoint3d* yPoint)
{
    if (!matrix || !origin || !xPoint || !yPoint)
        return TLLIB_SUCCESS;
    DPoint3d x, toward;
    if (!direction(x, *origin, *xPoint) || !direction(toward, *origin, *yPoint))
        return TLLIB_SUCCESS;
    DPoint3d z = cross(x, toward);
    if (!normalise(z, kNoDirection))
        return TLLIB_SUCCESS;
    *matrix = fromRows(x, cross(z, x), z);
    return TLLIB_SUCCESS;
}
