#include "mdlRMatrix.h"

#include "mdlView.h"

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
