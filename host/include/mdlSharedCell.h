// Shared cells. A definition (type 34) holds a cell's elements once in a
// design file, in definition coordinates (the cell's origin at 0,0,0);
// instances (type 35) place it by name with their own origin and transform.
// Both use the cell header's record layout (msElement.h, ElmCell3d/ElmCell2d:
// origin at 128, transform at 152 (3-D) or 144 (2-D), name length at 224 or
// 176, the name after the fixed part of 256 or 192 bytes). A definition is a
// complex header (marked invisible, so scans pass it over) whose components
// are the cell's elements; an instance has no components, and its flag word
// (bytes 110-111) holds its overrides.
#pragma once
#include "msElement.h"
#include "msRotMatrix.h"

struct DgnFile;
typedef DgnFile* DgnFileP;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// Overrides of an instance (SCOverride::flags).
constexpr UInt16 SCOVERRIDE_Level = 0x0001;
constexpr UInt16 SCOVERRIDE_Color = 0x0002;
constexpr UInt16 SCOVERRIDE_Weight = 0x0004;
constexpr UInt16 SCOVERRIDE_Style = 0x0008;
constexpr UInt16 SCOVERRIDE_Class = 0x0010;

struct SCOverride
{
    UInt16 flags;
};

// Finds the definition named cellName (case ignored) in the design file (null:
// the active model's file): SUCCESS, its element id and the model reference
// of the model holding it (each out may be null). ERROR otherwise.
StatusInt mdlSharedCell_find(ElementId* definitionId, DgnModelRefP* definitionModel, const WChar* cellName,
                             DgnFileP file);
// An instance (type 35) of the cell header's cell: its name, origin, range,
// level and symbology; its transform is the header's, or, with a rotation,
// that rotation times the header's scale. ERROR for null or no cell header.
StatusInt mdlSharedCell_fromCellHeader(MSElementP sharedCell, MSElementCP cellHeader, const RotMatrix* rotation);
// Makes sure the file of the model (null: the active model) has a definition
// of the cell's name: when none exists, one is made from the cell descriptor
// (its components brought back to definition coordinates) and added to the
// model. ERROR for a null or non-cell descriptor, or when it cannot be added.
StatusInt mdlSharedCell_makeSureDefExists(MSElementDescrP cell, DgnModelRefP model);
// The placement of an instance (each out may be null): origin, range
// diagonal, rotation (scale removed), scale, overrides and name (at most
// nameSize - 1 units). The model is not used. ERROR for no instance.
StatusInt mdlSharedCell_extract(DPoint3d* origin, DPoint3d* shape, RotMatrix* rotation, DPoint3d* scale,
                                SCOverride* overrides, WChar* name, int nameSize, MSElementCP sharedCell,
                                DgnModelRefP model);
// Recomputes the range of a shared-cell instance (or any descriptor) from
// its definition and components; ERROR for null.
StatusInt mdlSharedCell_setRange(MSElementDescrP sharedCell, DgnModelRefP model);

// ---- dropping an instance to a normal cell ----------------------------------------
// A normal cell (type 2) of the instance at the position: its header has
// the instance's name, origin, transform, level and symbology; its
// components are the definition's elements placed by the instance's
// transform and origin, each taking the instance's level, colour, weight
// and style where the instance overrides them (SCOverride). *normalCell
// gets the new descriptor (the caller frees it). ERROR for a null out, no
// instance at the position or no definition of its name in the file.
StatusInt mdlSharedCell_toNormalCell(MSElementDescrP* normalCell, UInt32 filePos, DgnModelRefP model);
// Replaces the instance at the position by that normal cell (the header
// keeps the instance's id and position; undone with the host's undo).
// The position, 0 when there is no instance or the file refuses the write.
UInt32 mdlSharedCell_dropToNormalCell(UInt32 filePos, DgnModelRefP model);
