// The host's active parameters of the session: the values the next element
// placed takes. Each kind has its own numbers: doubles, signed and unsigned
// 32-bit integers, points, line-style parameters and texts (the texts are
// the store of mdlParamsActive.h). The kind is the C++ type of the value
// (pass 2.0 for a double, 2u for an unsigned). A parameter never set reads
// as 0 (a zero point, zero line-style parameters, "").
//
// Text height, width and line spacing are held in UORs of the active model;
// the key-ins tx=, th= and tw= (mdlInput.h) set parameters 10 and 11 from
// master units.
#pragma once
#include "hostStrings.h"
#include "mdlLineStyle.h"
#include "msTypes.h"

// Unsigned parameters.
constexpr int ACTIVEPARAM_COLOR = 1;
constexpr int ACTIVEPARAM_WEIGHT = 4;
constexpr int ACTIVEPARAM_LEVEL = 5;
constexpr int ACTIVEPARAM_FONT = 7;
constexpr int ACTIVEPARAM_TEXTJUST = 13;
constexpr int ACTIVEPARAM_NODEJUST = 14;
constexpr int ACTIVEPARAM_CLASS = 33;
constexpr int ACTIVEPARAM_FILL = 37;
constexpr int ACTIVEPARAM_FILLCOLOR = 46;
constexpr int ACTIVEPARAM_GRAPHICGROUP = 59;
// Signed parameters.
constexpr int ACTIVEPARAM_LINESTYLE = 3;  // line-style number
// Double parameters.
constexpr int ACTIVEPARAM_ANGLE = 6;
constexpr int ACTIVEPARAM_TEXTHEIGHT = 10;   // UORs
constexpr int ACTIVEPARAM_TEXTWIDTH = 11;    // UORs
constexpr int ACTIVEPARAM_LINESPACING = 17;  // UORs
constexpr int ACTIVEPARAM_PATTERNSCALE = 29;
constexpr int ACTIVEPARAM_TERMINATORSCALE = 39;
constexpr int ACTIVEPARAM_TEXTSLANT = 61;  // degrees
// Point parameters.
constexpr int ACTIVEPARAM_PATTERNPOINT = 28;  // point parameter of area-pattern cells
constexpr int ACTIVEPARAM_CELLSCALE = 38;
// Line-style parameters.
constexpr int ACTIVEPARAM_LINESTYLEPARAMS = 45;

class ActiveParams
{
public:
    // Each ERROR for a negative parameter number (the value untouched).
    static StatusInt GetValue(double& value, int param);
    static StatusInt SetValue(double value, int param);
    static StatusInt GetValue(Int32& value, int param);
    static StatusInt SetValue(Int32 value, int param);
    static StatusInt GetValue(UInt32& value, int param);
    static StatusInt SetValue(UInt32 value, int param);
    static StatusInt GetValue(DPoint3d& value, int param);
    static StatusInt SetValue(const DPoint3d& value, int param);
    static StatusInt GetValue(LineStyleParams& value, int param);
    static StatusInt SetValue(const LineStyleParams& value, int param);
    // Texts (mdlParams_getActiveString, mdlParams_setActiveString): kept to
    // ACTIVEPARAM_STRING_SIZE - 1 units; a null text sets "". The active
    // cell (ACTIVEPARAM_CELLNAME) is refused with ERROR, unchanged, when the
    // host cannot find the cell (mdlCell_findCell with the cell list).
    static StatusInt GetValue(WString& value, int param);
    static StatusInt SetValue(const WChar* value, int param);
};
