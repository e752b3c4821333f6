// Rotation matrices: a row of a matrix, points rotated by a matrix and the
// rotation of a view.
#pragma once
#include "msRotMatrix.h"
#include "msTypes.h"

// The point rotated by the matrix (matrix x point), and by its transpose
// (the inverse of a rotation). Null arguments change nothing.
void mdlRMatrix_multiplyPoint(DPoint3d* point, const RotMatrix* matrix);
void mdlRMatrix_multiplyTransposePoint(DPoint3d* point, const RotMatrix* matrix);
// Row 0, 1 or 2 of the matrix. ERROR for a null argument or another row.
StatusInt mdlRMatrix_getRowVector(DPoint3d* row, const RotMatrix* matrix, int rowIndex);
// The rotation of view 0 to 7 (world to view: its third row is the
// direction the view looks along, reversed): the view's rotation
// (mdlView_getRotation). ERROR for a null matrix or another view.
StatusInt mdlRMatrix_fromView(RotMatrix* rotation, int view);
// The rotation (world to view) of a standard view: 1 top, 2 bottom, 3 left,
// 4 right, 5 front, 6 back, 7 isometric (looking down along (-1, 1, -1)).
// ERROR for a null matrix or another number.
StatusInt mdlRMatrix_fromStandardView(RotMatrix* rotation, int standardView);
