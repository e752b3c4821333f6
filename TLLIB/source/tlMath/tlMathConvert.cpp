#include "tlMathConvert.h"

#include <cmath>

int tlMathConvert_normaliseAngleDeg(double* angle)
{
    if (!angle)
        return TLLIB_ERROR;
    double a = *angle;
    if (!std::isfinite(a))
        return TLLIB_SUCCESS;
    // The remainder is exact, where taking 360 off one turn at a time rounds
    // (and never ends for huge values); a whole number of turns lands on the
    // bound it came from, as the stepwise rule gives.
    if (a > 360.0) {
        a = std::fmod(a, 360.0);
        if (a <= 0.0)
            a += 360.0;
    } else if (a < -360.0) {
        a = std::fmod(a, 360.0);
        if (a >= 0.0)
            a -= 360.0;
    }
    *angle = a;
    return TLLIB_SUCCESS;
}
