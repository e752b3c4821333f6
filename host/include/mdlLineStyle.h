// Line styles of a model's design file: the standard styles 0 to 7 (named
// by their digits) and the file's own styles (the text form's
// `linestyle <number> "<name>"` entries of the model's control data).
#pragma once
#include "msElement.h"
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

constexpr Int32 LINESTYLE_BYLEVEL = 0x7FFFFFFF;
constexpr Int32 LINESTYLE_BYCELL = 0x7FFFFFFE;
constexpr Int32 LINESTYLE_NOT_FOUND = -1;
constexpr int LINESTYLE_NAME_MAX = 64;  // units of a name buffer, terminator included

// The parameters a line style is drawn with (the active ones, or an
// element's): which of the values apply (STYLEMOD_*), and the values. A
// plain record (value-initialise it: LineStyleParams p{}), so that records
// that embed it stay trivially copyable and clearable.
constexpr UInt32 STYLEMOD_SCALE = 0x01;  // scale applies
constexpr UInt32 STYLEMOD_DASHSCALE = 0x02;
constexpr UInt32 STYLEMOD_GAPSCALE = 0x04;
constexpr UInt32 STYLEMOD_WIDTH = 0x08;  // start and end width apply
constexpr UInt32 STYLEMOD_PHASE = 0x10;
struct LineStyleParams
{
    UInt32 modifiers;
    double scale;
    double dashScale;
    double gapScale;
    double startWidth;
    double endWidth;
    double phase;
};

struct LineStyleNameInfo
{
    Int32 number;                    // the style's number
    WChar name[LINESTYLE_NAME_MAX];  // its name
    UInt32 flags;                    // 1: a standard style (0 to 7)
};

// The style's name, at most size - 1 units. ERROR (name emptied) for a null
// name, a size below 1, or a number with no style (ByLevel and ByCell have
// none: they are no styles of the file).
StatusInt mdlLineStyle_nameFromNumber(WChar* name, int size, Int32 number, DgnModelRefP model);
// The number of the style of that name: "0" to "7" the standard styles, else
// the file's style of that name (compared without regard to case).
// LINESTYLE_NOT_FOUND when there is none (also for null arguments). The flag
// (the host's "from the libraries too") changes nothing in the stand-in,
// which has no line-style libraries.
Int32 mdlLineStyle_numberFromName(const WChar* name, DgnModelRefP model, bool fromLibraries);
// Fills the record of the style of that name (option: unused). ERROR when
// there is no such style or an argument is null.
StatusInt mdlLineStyle_nameQuery(LineStyleNameInfo* info, const WChar* name, DgnModelRefP model, int option);
// Adds a style to the model's table (the next free number above 7 when
// number is negative); the number to *out (may be null). ERROR for an empty
// name or one in use, a number in use, a number from 0 to 7, or no model.
StatusInt mdlLineStyle_addToFile(Int32* out, const WChar* name, Int32 number, DgnModelRefP model);

// ---- an element's line-style parameters --------------------------------------------------
// The stand-in keeps an element's own line-style parameters in a linkage
// (LINKAGEID_LineStyleParams): modifiers (32), spare (32), then scale, dash
// scale, gap scale, start width, end width and phase (doubles).
constexpr UInt16 LINKAGEID_LineStyleParams = 21106;
// The element's style number (its display header's) and parameters (may be
// null; all zero when the element carries none). ERROR for a null element
// or one without a display header.
StatusInt mdlElement_getLineStyle(Int32* style, LineStyleParams* params, MSElementCP element);
// Sets the style number (may be null) and the parameters (may be null;
// modifiers 0 removes them). ERROR for a null element, one without a
// display header, or one that would grow too large.
StatusInt mdlElement_setLineStyle(MSElementP element, const Int32* style, const LineStyleParams* params);
