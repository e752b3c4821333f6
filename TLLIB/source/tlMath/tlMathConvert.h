// tlMathConvert: angle conversions.
#pragma once
#include "tlTypes.h"

// Brings an angle in degrees into -360 to 360: 360 is taken off while it is
// above 360 and added while it is below -360 (725 gives 5, 720 gives 360,
// -400 gives -40). A value that is not finite is left as it is. 0;
// TLLIB_ERROR for a null angle.
int tlMathConvert_normaliseAngleDeg(double* angle);
