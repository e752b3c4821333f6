// tlRMatrix: rotation matrices (the host's RotMatrix) applied to points.
#pragma once
#include "msRotMatrix.h"
#include "tlTypes.h"

// point = matrix x point; nothing for null arguments.
void tlRMatrix_rotatePoint(DPoint3d* point, const RotMatrix* matrix);
// point = transpose(matrix) x point (the inverse of a rotation); nothing for
// null arguments.
void tlRMatrix_unrotatePoint(DPoint3d* point, const RotMatrix* matrix);

// Rotation matrices built from points. A degenerate case leaves the matrix as
// it was: points closer than the host's tolerance for points that count as
// the same (1e-5), or an axis that cannot be normalised (the cross product of
// two unit vectors shorter than 1e-12: the vectors are parallel). Always 0;
// nothing is done for a null argument.
//
// Rows x, y, z with x the unit vector from p1 to p2, y the view's third row
// (its z axis, mdlRMatrix_fromView) crossed with x, then z = x cross y: the
// rotation of a line drawn in the view. A view without rotation leaves the
// matrix too.
int tlRMatrix_from2PtsAndView(RotMatrix* matrix, const DPoint3d* p1, const DPoint3d* p2, int view);
// Rows x, y, z with x the unit vector from origin toward xPoint, z = x cross
// (the direction toward yPoint) and y = z cross x: the plane of the three
// points with yPoint on the positive y side.
int tlRMatrix_from3Pts(RotMatrix* matrix, const DPoint3d* origin, const DPoint3d* xPoint, const DPoint3d* yPoint);
