// The host's rotation (and scaled rotation) matrix: three rows of three
// doubles; a point p maps to form3d x p.
#pragma once

struct RotMatrix
{
    double form3d[3][3];
};
