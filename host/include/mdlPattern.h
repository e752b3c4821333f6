// Pattern settings of associative regions.
//
// The stand-in keeps an associative region's pattern on its cell header as
// an attribute linkage with the id LINKAGEID_AssociativePattern. Its data:
//   0 modifiers (32 bits) | 4 minimum line (32) | 8 maximum line (32) |
//   12 colour (32) | 16 weight (32) | 20 style (32, signed) |
//   24 hole style (16, signed) | 26 name length in units (16) |
//   28 pattern cell id (64) | 36 primary spacing, 44 primary angle,
//   52 secondary spacing, 60 secondary angle, 68 scale (doubles) |
//   76 the pattern cell's name (UTF-16 units, no terminator).
#pragma once
#include "msElement.h"
#include "msRotMatrix.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

constexpr UInt16 LINKAGEID_AssociativePattern = 21102;

// Modifier bits: which values a pattern has.
constexpr UInt32 PATTERNMOD_Space1 = 0x1;
constexpr UInt32 PATTERNMOD_Angle1 = 0x2;
constexpr UInt32 PATTERNMOD_Space2 = 0x4;
constexpr UInt32 PATTERNMOD_Angle2 = 0x8;
constexpr UInt32 PATTERNMOD_Scale = 0x10;
constexpr UInt32 PATTERNMOD_Cell = 0x20;
constexpr UInt32 PATTERNMOD_Style = 0x80;
constexpr UInt32 PATTERNMOD_Weight = 0x100;
constexpr UInt32 PATTERNMOD_Color = 0x200;

constexpr int PATTERN_CELLNAME_SIZE = 512;  // units with the terminator

// Pattern settings. Create gives zeroed settings; Release frees them.
class PatternParams
{
public:
    UInt32 modifiers = 0;
    double primarySpacing = 0.0;
    double primaryAngle = 0.0;
    double secondarySpacing = 0.0;
    double secondaryAngle = 0.0;
    double scale = 0.0;
    UInt64 cellId = 0;
    WChar cellName[PATTERN_CELLNAME_SIZE] = {};
    Int32 minLine = 0;
    Int32 maxLine = 0;
    UInt32 color = 0;
    UInt32 weight = 0;
    Int32 style = 0;
    Int16 holeStyle = 0;

    static PatternParams* Create();
    void Release();
};

// One line of a DWG hatch definition (the stand-in's regions keep none).
struct DwgHatchDefLine
{
    double angle;
    DPoint2d through;
    DPoint2d offset;
    short numDashes;
    double dashes[16];
};

// The associative pattern of a region: its settings into params, its DWG
// hatch lines (none in the stand-in) into hatchLines (room for
// maxHatchLines, may be null). SUCCESS when the element has a pattern;
// ERROR for null params or element, or an element without one. The model
// is the one the region is read in (may be null).
StatusInt mdlPattern_extractAssociative2(PatternParams* params, DwgHatchDefLine* hatchLines, int maxHatchLines,
                                         MSElementCP element, DgnModelRefP model);

// Removes every associative pattern of the descriptor's element. SUCCESS,
// also when it had none; ERROR for a null descriptor.
StatusInt mdlPattern_deleteAssociative(MSElementDescr* descriptor);
// Gives the descriptor's element the pattern (replacing any it had; the
// descriptor may move, *descriptor follows). The stand-in keeps no pattern
// geometry: the origin, rotation and option are accepted and not kept (the
// driver remembers the last call's rotation).
// ERROR for null arguments or an element that would grow too large.
StatusInt mdlPattern_addAssociative(MSElementDescr** descriptor, const PatternParams* params, const DPoint3d* origin,
                                    const RotMatrix* rotation, int option, DgnModelRefP model);
