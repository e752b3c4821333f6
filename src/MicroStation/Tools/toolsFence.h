// toolsFence: the plug-in's fence mode number and the host's fence switches,
// the fence as a clip, the one process-wide fence clip, and tests of
// elements against clips.
//
// The fence mode number (0 to 3) combines two switches of the host's control
// block: switch A, the overlap mode (bit 15 of tcb->fenceFlags), and switch
// B, the clip mode (bit 23 of tcb->stateFlags, the word after it). Mode 0:
// neither; 1: A; 2: B; 3: both.
//
// The process-wide fence clip is one reference of a host clip (or none),
// owned here; callers that take it get a reference of their own.
#pragma once
#include "tlTypes.h"

struct ClipVector;
struct DgnModelRef;
struct MSElementDescr;
union MSElement;

// The mode of the host's switches; 0 also when the fence's void bit
// (TCB_FENCE_Void) is set.
int tools_getActiveFenceMode();
// 0 clears both switches, 1 sets A and clears B, 2 clears A and sets B, any
// other value sets both. 0.
int tools_setActiveFenceMode(int mode);
// A new clip (one reference, the caller's) from the active fence; null when
// the host has no fence or it cannot be read.
ClipVector* tools_getFenceClip();
// Sets the mode, then tools_getFenceClip.
ClipVector* toolsFence_getClipByMode(int mode);
// Sets the mode, releases the stored clip and stores the fence clip of the
// new mode. 0 when a clip is stored, 0x8000 when there is none.
int tools_getGlobalFenceClip(int mode);
// A new reference of the stored clip (the caller releases it); null when
// none is stored.
ClipVector* tools_getGlobalFenceClipDescrP();
// Frees the clip's boundary, drops the reference and nulls the holder.
// 0x8000 when the holder is null or empty.
int tools_freeFenceClip(ClipVector** clip);
// Frees the stored clip when there is one. 0.
int tools_freeGlobalFenceClip();
// True when no clip is stored; otherwise whether the element lies inside
// it (switch A as the overlap allowance, in the active model).
bool tools_isElemInsideGlobalFenceClip(MSElementDescr* descriptor);
// True for a null element, null clips or a count of 0 or less; otherwise
// true only when the element lies inside every clip of the array that holds
// a boundary.
bool tools_isElemInsideClipArray(MSElementDescr* descriptor, ClipVector** clips, int count, int overlap,
                                 DgnModelRef* model);
// The fence element kept for the shell's fence toggle.
MSElement* toolsFence_getFenceElm();
