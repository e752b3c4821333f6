// The host's measures of elements.
#pragma once
#include "msElement.h"

// The area properties of a closed element (shape, complex shape, ellipse),
// from its stroke at the tolerance, in its XY plane: perimeter, area and
// centroid (z the mean of the stroked points); each out may be null. ERROR
// for null, an open element or one the host cannot stroke.
StatusInt mdlMeasure_areaProperties(double* perimeter, double* area, DPoint3d* centroid, MSElementDescrP descriptor,
                                    double tolerance);

// The length of an element's stroke at the tolerance (the sum of its
// segments in 3D; a closed element's outline included). ERROR for null or an
// element the host cannot stroke.
StatusInt mdlMeasure_linearProperties(double* length, MSElementDescrP descriptor, double tolerance);
