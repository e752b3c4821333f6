// tlRMatrix: rotation matrices (the host's RotMatrix) applied to points.
#pragma once
#include "msRotMatrix.h"
#include "tlTypes.h"

// point = matrix x point; nothing for null arguments.
void tlRMatrix_rotatePoint(DPoint3d* point, const RotMatrix* matrix);
// point = transpose(matrix) x point (the inverse of a rotation); nothing for
// null arguments.
void tlRMatrix_unrotatePoint(DPoint3d* point, const RotMatrix* matrix);
