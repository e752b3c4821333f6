// Multi-line elements (type 36, ElmMultiLine): the definitions of their
// lines (profiles) and caps.
#pragma once
#include "msElement.h"

// The definition of line index (0 to the element's line count - 1). ERROR
// for null, another element type or an index out of range.
StatusInt mdlMline_getLineDef(MlineProfile* profile, MSElementCP element, int index);
StatusInt mdlMline_setLineDef(MSElementP element, const MlineProfile* profile, int index);
// The definition of a cap (MLINE_CAP_Start, _End, _Joint); the same
// failures.
StatusInt mdlMline_getCapDef(MlineSymbology* cap, MSElementCP element, int capIndex);
StatusInt mdlMline_setCapDef(MSElementP element, const MlineSymbology* cap, int capIndex);
