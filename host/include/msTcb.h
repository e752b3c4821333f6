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

// Bits of Tcb::stateFlags.
constexpr UInt32 TCB_STATE_FENCE_CLIP = 0x800000;  // bit 23: the fence clips

struct Tcb
{
    UInt32 controlFlags;        // TCB_CONTROL_* and other control bits
    int ndices;                 // dimensions of the active design: 2 or 3
    DPoint3d designPlaneLow;    // the design plane's corners (UORs)
    DPoint3d designPlaneHigh;
    int viewNumber;             // the view of the last input (0 to 7)
    UInt32 stateFlags;          // TCB_STATE_* and other state bits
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
// Back to the start-up state: no control bits, a 3-D design, the design
// plane from -2^31 to 2^31 - 1 on each axis, view 0, no state bits, pattern
// scale 1 and every hatch and pattern angle and distance 0.
void dgnhost_resetTcb();
