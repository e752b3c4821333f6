// The host's rotation (and scaled rotation) matrix: three rows of three
// doubles; a point p maps to form3d x p. A Transform adds a translation
// column: p maps to form3d[.][0..2] x p + form3d[.][3].
#pragma once

struct RotMatrix
{
    double form3d[3][3];
};

struct Transform
{
    double form3d[3][4];
};
