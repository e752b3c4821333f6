// The host's state record (tcb): the settings of the running session that
// applications read and change directly.
//
// The stand-in keeps the members that the product reads; tcb points to the
// one record of the session.
#pragma once
#include <cstddef>

#include "msTypes.h"

// Bits of Tcb::controlFlags.
constexpr UInt32 TCB_CONTROL_PROMPT_HIDDEN = 0x100;   // the prompt field is hidden
constexpr UInt32 TCB_CONTROL_COMMAND_HIDDEN = 0x200;  // the command field is hidden

// Bits of Tcb::fenceFlags.
constexpr UInt16 TCB_FENCE_Overlap = 1u << 15;  // fence overlap mode: elements crossing the boundary count
constexpr UInt16 TCB_FENCE_Void = 0x200;        // fence void mode: what lies outside the fence counts

// Bits of Tcb::stateFlags.
constexpr UInt32 TCB_STATE_FenceClip = 1u << 23;  // fence clip mode: elements are clipped at the fence

// Bits of Tcb::optionFlags (the word at byte 16): area-pattern options.
constexpr UInt32 TCB_OPTION_PatternSnap = 0x10000000;        // bit 28
constexpr UInt32 TCB_OPTION_PatternAssociative = 0x2000000;  // bit 25
constexpr UInt32 TCB_OPTION_PatternHoles = 0x20000000;       // bit 29

// Bits of Tcb::textFlags (the word at byte 6468): text mirroring. Bit 0x400
// mirrors; the three-bit field 0x3800 says about which axis.
constexpr UInt32 TCB_TEXT_Mirror = 0x400;
constexpr UInt32 TCB_TEXT_MirrorAxisMask = 0x3800;
constexpr UInt32 TCB_TEXT_MirrorAxisX = 0x800;
constexpr UInt32 TCB_TEXT_MirrorAxisY = 0x1000;

// Bits of Tcb::patternFlags (the word at byte 6500).
constexpr UInt32 TCB_PATTERN_UseElementSymbology = 0x200;  // bit 9: patterns take the element's symbology
constexpr UInt32 TCB_PATTERN_Option = 0x40000;             // bit 18

// The record's byte layout is what applications that address its words by
// offset rely on: the words at bytes 16, 6468 and 6500 are pinned below.
struct Tcb
{
    UInt32 controlFlags;      // 0: TCB_CONTROL_* and other control bits
    UInt16 fenceFlags;        // 4: TCB_FENCE_* and other fence bits
    UInt32 stateFlags;        // 8: TCB_STATE_* and other state bits
    int currentView;          // 12: the host's current view (0 to 7): the view last worked in,
                              // as of the last data point
    UInt32 optionFlags;       // 16: TCB_OPTION_* and other option bits
    int ndices;               // 20: dimensions of the active design: 2 or 3
    DPoint3d designPlaneLow;  // 24: the design plane's corners (UORs)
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
    byte reserved136[6468 - 136];
    UInt32 textFlags;  // 6468: TCB_TEXT_* and other text bits
    // The text node number: the number the next text node is given and the
    // counter the host advances from it (both set together by the drafting
    // key-in that sets the number).
    UInt32 textNodeNumber;   // 6472
    UInt32 textNodeCounter;  // 6476
    byte reserved6480[20];
    UInt32 patternFlags;  // 6500: TCB_PATTERN_* and other pattern bits
    // The placement flag word: bit 1 turns the placement option on, bits 14
    // to 16 hold its mode (0 to 2).
    UInt32 placementFlags;  // 6504
};
static_assert(offsetof(Tcb, optionFlags) == 16 && offsetof(Tcb, textFlags) == 6468 &&
              offsetof(Tcb, patternFlags) == 6500 && offsetof(Tcb, textNodeNumber) == 6472 &&
              offsetof(Tcb, placementFlags) == 6504);

extern Tcb* tcb;
