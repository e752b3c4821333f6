// The host's state record (tcb): the settings of the running session that
// applications read and change directly.
//
// The stand-in keeps the members that the product reads; tcb points to the
// one record of the session.
#pragma once
#include "msTypes.h"

// Bits of Tcb::controlFlags.
constexpr UInt32 TCB_CONTROL_PROMPT_HIDDEN = 0x100;    // the prompt field is hidden
constexpr UInt32 TCB_CONTROL_COMMAND_HIDDEN = 0x200;   // the command field is hidden

// Bits of Tcb::fenceFlags.
constexpr UInt16 TCB_FENCE_Overlap = 1u << 15;         // fence overlap mode: elements crossing the boundary count
constexpr UInt16 TCB_FENCE_Void = 0x200;               // fence void mode: what lies outside the fence counts

// Bits of Tcb::stateFlags.
constexpr UInt32 TCB_STATE_FenceClip = 1u << 23;       // fence clip mode: elements are clipped at the fence

struct Tcb
{
    UInt32 controlFlags;        // TCB_CONTROL_* and other control bits
    UInt16 fenceFlags;          // TCB_FENCE_* and other fence bits
    UInt32 stateFlags;          // TCB_STATE_* and other state bits
    int currentView;            // the host's current view (0 to 7): the view last worked in,
                                // as of the last data point
    int ndices;                 // dimensions of the active design: 2 or 3
    DPoint3d designPlaneLow;    // the design plane's corners (UORs)
    DPoint3d designPlaneHigh;
    // The active hatch and pattern values: distances in UORs, angles in
    // radians. Hatching uses angle and distance 1 (a cross hatch also 2),
    // area patterns their own angle and distances.
    double patternScale;
    double hatchAngle1;
    double hatchAngle2;
    double hatchDistance1;
    double hatchDistance2;
    double areaPatternAngle;
    double areaPatternDistance1;
    double areaPatternDistance2;
};

extern Tcb* tcb;

// ---- driver ---------------------------------------------------------------------
// Back to the start-up state: no control, fence or state bits, view 0 current, a
// 3-D design, the design plane from -2^31 to 2^31 - 1 on each axis, pattern
// scale 1 and every hatch and pattern angle and distance 0.
void dgnhost_resetTcb();
