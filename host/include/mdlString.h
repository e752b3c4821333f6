// Distances as working-unit text, in the units of the active model.
#pragma once
#include "msTypes.h"

constexpr int MDLSTRING_UORS_SIZE = 64;  // out buffers of mdlString_fromUors

// Writes the distance (UORs) in master units of the active model with the
// model's linear precision (decimal with n places for 100 + n and 200 + n,
// scientific for 300 + n; 4 places otherwise) and the C runtime locale's
// decimal point, no label. At most 63 units and the terminator. ERROR and an
// empty text when no model is active; ERROR for a null out.
StatusInt mdlString_fromUors(WChar* out, double uors);
// Reads working-unit text into UORs of the active model: "MU", "MU:SU" or
// "MU:SU:PU", each part a decimal number ("." or the locale's decimal point),
// an optional sign in front, blanks around. ERROR (out untouched) for a null
// argument, text that is not of this form, or no active model.
StatusInt mdlString_toUors(double* uors, const WChar* text);

// ---- points as text ---------------------------------------------------------------
// Writes the point (UORs) as mdlString_fromUors writes distances: x, y and,
// when the active model is 3D, z, separated by "," (option 0) or ", "
// (option 1). At most MDLSTRING_POINT_SIZE - 1 units. ERROR and an empty
// text when no model is active; ERROR for a null argument.
constexpr int MDLSTRING_POINT_SIZE = 3 * MDLSTRING_UORS_SIZE + 8;
StatusInt mdlString_fromPoint(WChar* out, const DPoint3d* point, int option);
