#include "mdlRMatrix.h"

#include <cmath>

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

StatusInt mdlRMatrix_fromStandardView(RotMatrix* rotation, int standardView)
{
    const double r2 = std::sqrt(0.5), r3 = std::sqrt(1.0 / 3.0), r6 = std::sqrt(1.0 / 6.0);
    static const RotMatrix views[] = {
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},                // top
        {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},              // bottom
        {{{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}},              // left
        {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},                // right
        {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},               // front
        {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},               // back
        {{{r2, r2, 0}, {-r6, r6, 2 * r6}, {r3, -r3, r3}}},  // isometric
    };
    if (!rotation || standardView < 1 || standardView > int(sizeof views / sizeof views[0]))
        return ERROR;
    *rotation = views[standardView - 1];
    return SUCCESS;
}
