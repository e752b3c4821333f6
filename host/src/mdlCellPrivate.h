// Helpers shared by the cell-library and shared-cell modules.
#pragma once
#include <string>

#include "hostStrings.h"
#include "msElement.h"

struct DgnModel;
struct DgnFile;

// p' = A p + t for every point, origin and orientation of the element (the
// components of a complex element are separate records). Lengths scale by
// the length of A's first column; the element's range is recomputed.
void cellGeom_transformRecord(MSElement* el, const double A[9], const DPoint3d& t);
// 3x3 products and inverse (row-major); false for a singular matrix.
void cellGeom_multiply(double out[9], const double a[9], const double b[9]);
bool cellGeom_invert(double out[9], const double m[9]);
// The scale of each axis of a 3x3 transform (the length of its column, 1 for
// a zero column) and the rotation that is left when the scale is divided
// out (row-major). Either output may be null.
void cellGeom_scaleAndRotation(const double m[9], DPoint3d* scale, double rotation[9]);
// The 3x3 transform of a cell-layout record (cell, shared-cell definition or
// instance): 3-D the 9 values, 2-D the 2x2 extended to 3x3.
void cellGeom_getTransform(const MSElement* el, double m[9]);
void cellGeom_setTransform(MSElement* el, const double m[9]);
DPoint3d cellGeom_getOrigin(const MSElement* el);
void cellGeom_setOrigin(MSElement* el, const DPoint3d& origin);
// The name of a cell-layout record (types 2, 34, 35); "" when it has none.
WString cellGeom_getName(const MSElement* el);
// Sets the name of a cell-layout record; false when it does not fit.
bool cellGeom_setName(MSElement* el, const WString& name);
// The model of a file holding a shared-cell definition of that name and the
// definition's element; false when none.
bool cellGeom_findDefinition(DgnFile* file, const WString& name, DgnModel** model, struct ElementRefEntry** def);
