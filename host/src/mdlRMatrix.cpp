#include "mdlRMatrix.h"

#include "mdlView.h"

void mdlRMatrix_multiplyPoint(DPoint3d* point, const RotMatrix* matrix)
{
    if (!point || !matrix)
        return;
    const double(&m)[3][3] = matrix->form3d;
    DPoint3d p = *point;
    *point = {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
              m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
}

void mdlRMatrix_multiplyTransposePoint(DPoint3d* point, const RotMatrix* matrix)
{
    if (!point || !matrix)
        return;
    const double(&m)[3][3] = matrix->form3d;
    DPoint3d p = *point;
    *point = {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z, m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z,
              m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z};
}

StatusInt mdlRMatrix_getRowVector(DPoint3d* row, const RotMatrix* matrix, int rowIndex)
{
    if (!row || !matrix || rowIndex < 0 || rowIndex > 2)
        return ERROR;
    const double(&r)[3] = matrix->form3d[rowIndex];
    *row = {r[0], r[1], r[2]};
    return SUCCESS;
}

StatusInt mdlRMatrix_fromView(RotMatrix* rotation, int view)
{
    if (!rotation)
        return ERROR;
    return mdlView_getRotation(rotation, view);
}
