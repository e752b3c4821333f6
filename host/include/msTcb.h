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
constexpr UInt32 TCB_STATE_FenceClip = 1u << 23;       // fence clip mode: elements are clipped at the fence

struct Tcb
{
    UInt32 controlFlags;        // TCB_CONTROL_* and other control bits
    UInt32 stateFlags;          // TCB_STATE_* and other state bits
    int currentView;            // the host's current view (0 to 7): the view last worked in,
                                // as of the last data point
    int ndices;                 // dimensions of the active design: 2 or 3
    DPoint3d designPlaneLow;    // the design plane's corners (UORs)
    DPoint3d designPlaneHigh;
};

extern Tcb* tcb;

// ---- driver ---------------------------------------------------------------------
// Back to the start-up state: no control or state bits, view 0 current, a
// 3-D design, the design plane from -2^31 to 2^31 - 1 on each axis.
void dgnhost_resetTcb();
