// Cell headers (type 2): placement and name.
#pragma once
#include "msElement.h"

// The placement values of a cell header (each out may be null): origin,
// the range's diagonal as shape, the 3x3 rotation (rows, scale removed), the
// scale of each axis, and the name (at most nameSize - 1 units). ERROR for
// an element that is no cell header.
StatusInt mdlCell_extract(DPoint3d* origin, DPoint3d* shape, double* rotation, DPoint3d* scale, WChar* name,
                          int nameSize, MSElementCP element);
// The cell's name; ERROR for an element that is no cell header.
StatusInt mdlCell_extractName(WChar* name, int nameSize, MSElementCP element);
// Sets the cell's name (stored after the cell header's fixed part; any
// linkages move behind it). ERROR for a cell header that would grow too large.
StatusInt mdlCell_setName(MSElementP element, const WChar* name);

// Parameters of an associative region (a cell header marked
// CELLFLAG_AssocRegion, its parameters in linkage LINKAGEID_RegionParams).
struct RegionParams
{
    UInt32 regionType;  // 0 flood, 1 union, 2 intersection, 3 difference
    UInt32 flags;
    double gap;  // UORs
};
// True when the element is an associative region (the host's region
// handler); the parameters go to params (may be null) when they can be read.
bool mdlCell_isAssociativeRegion(MSElementCP element);
StatusInt mdlCell_getRegionParams(RegionParams* params, MSElementCP element);

// Gives every component of the cell (at any depth) the header's level.
// ERROR for null or an element that is no cell header.
StatusInt mdlCell_fixLevels(MSElementDescrP cell);
// Sets the cell on the base level (an id of the model) and fixes its
// components: absolute, every component on the base level; relative, each
// component on the level whose code lies as far above the base level's code
// as the component's code lies above the lowest code of the cell's
// components. ERROR, the cell unchanged, when a component's level or the
// level it should go to has no code in the model.
StatusInt mdlCell_fixLevels(MSElementDescrP cell, bool relative, UInt32 baseLevel, struct DgnModelRef* model);
// The copy context that brings a cell built from a library into a model
// (level handling "copy"): every element's level, a level of the library's
// cell model of the header's name, becomes the destination's level of the
// same name, which is copied in when missing (mdlLevel_copyLevel). ERROR
// for null arguments, a library without that cell model or a level the cell
// model does not define (the levels mapped so far stay).
struct DgnFile;
StatusInt mdlCell_copyIntoModel(MSElementDescrP cell, DgnFile* library, struct DgnModelRef* destination);
