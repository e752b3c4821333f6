// Headers of complex chains (type 12) and complex shapes (type 14).
#pragma once
#include "msElement.h"

// Makes an empty header in out: a complex shape when closed is nonzero, else
// a complex chain, of the active design's dimension with the active level,
// colour, weight and line-style number (as mdlLineString_create), without components (they are added to its descriptor
// and counted by mdlElmdscr_validate). fillMode is not used: the stand-in
// keeps no fill. ERROR for a null out.
StatusInt mdlComplexChain_createHeader(MSElementP out, int closed, int fillMode);
