#include "tlRMatrix.h"

void tlRMatrix_rotatePoint(DPoint3d* point, const RotMatrix* matrix)
{
    if (!point || !matrix)
        return;
    const double(&m)[3][3] = matrix->form3d;
    DPoint3d p = *point;
    *point = {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
              m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
}

void tlRMatrix_unrotatePoint(DPoint3d* point, const RotMatrix* matrix)
{
    if (!point || !matrix)
        return;
    const double(&m)[3][3] = matrix->form3d;
    DPoint3d p = *point;
    *point = {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z, m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z,
              m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z};
}
