// The points of linear elements.
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// The vertices of a line, line string, shape, curve or point string (2-D
// vertices with z 0). With a null points array only *numPoints is set;
// otherwise at most *numPoints points are written (the count in, the count
// written out). ERROR for a null count or element, or an element of another
// type. The model is not used.
StatusInt mdlLinear_extract(DPoint3d* points, int* numPoints, MSElementCP element, DgnModelRefP model);
