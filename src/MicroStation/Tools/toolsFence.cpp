// toolsFence: fence modes, the fence clip and element tests against clips.
#include "toolsFence.h"

#include "mdlClip.h"
#include "msElement.h"
#include "msTcb.h"
#include "tlClip.h"
#include "tlDgnFile.h"

namespace {

// The two values are separate bits, so the mode number is their combination: 1 | 2 = 3 means both
// switches are on.
constexpr int MODE_OVERLAP = 1;  // switch A
constexpr int MODE_CLIP = 2;     // switch B

// Shared by the whole process: storing a new clip replaces the one that every other user of the
// global clip sees.
struct FenceState
{
    ClipVector* globalClip = nullptr;  // one reference, owned here
    MSElement fenceElement{};
};

FenceState& state()
{
    static FenceState s;
    return s;
}

bool overlapSwitch() { return (tcb->fenceFlags & TCB_FENCE_Overlap) != 0; }
bool clipSwitch() { return (tcb->stateFlags & TCB_STATE_FenceClip) != 0; }

// Changes this one bit and leaves the host's other fence flags as they are; the cast brings the
// int result back to the field's 16 bits.
void setOverlapSwitch(bool on)
{
    tcb->fenceFlags =
        static_cast<UInt16>(on ? tcb->fenceFlags | TCB_FENCE_Overlap : tcb->fenceFlags & ~TCB_FENCE_Overlap);
}

void setClipSwitch(bool on)
{
    tcb->stateFlags = on ? tcb->stateFlags | TCB_STATE_FenceClip : tcb->stateFlags & ~TCB_STATE_FenceClip;
}

// Passing no buffer and a size of 0 asks only for the number of points. A null clip has no
// boundary.
bool hasBoundary(const ClipVector* clip) { return clip && mdlClip_getPoints(clip, nullptr, 0) > 0; }

}  // namespace

int tools_getActiveFenceMode()
{
    if (tcb->fenceFlags & TCB_FENCE_Void)
        return 0;
    return (overlapSwitch() ? MODE_OVERLAP : 0) | (clipSwitch() ? MODE_CLIP : 0);
}

// Writes the host's own switches, so the change outlasts the call. The void bit is not touched:
// while it is set, tools_getActiveFenceMode still answers 0 after any mode set here.
int tools_setActiveFenceMode(int mode)
{
    switch (mode) {
    case 0:
        setOverlapSwitch(false);
        setClipSwitch(false);
        break;
    case MODE_OVERLAP:
        setOverlapSwitch(true);
        setClipSwitch(false);
        break;
    case MODE_CLIP:
        setOverlapSwitch(false);
        setClipSwitch(true);
        break;
    // Not only 3 ends here: a mode of 7 or -1 also sets both switches and is read back as 3.
    default:
        setOverlapSwitch(true);
        setClipSwitch(true);
        break;
    }
    return TLLIB_SUCCESS;
}

ClipVector* tools_getFenceClip()
{
    ClipVector* clip = nullptr;
    if (mdlClip_getFence(&clip) != SUCCESS)
        return nullptr;
    return clip;
}

// The new mode stays in force afterwards, even when no clip is returned.
ClipVector* toolsFence_getClipByMode(int mode)
{
    tools_setActiveFenceMode(mode);
    return tools_getFenceClip();
}

int tools_getGlobalFenceClip(int mode)
{
    tools_setActiveFenceMode(mode);
    // The old clip goes before the new one is read, so a failed read leaves nothing stored rather
    // than a clip of the earlier mode.
    tools_freeGlobalFenceClip();
    state().globalClip = tools_getFenceClip();
    return state().globalClip ? TLLIB_SUCCESS : TLLIB_ERROR;
}

ClipVector* tools_getGlobalFenceClipDescrP()
{
    ClipVector* clip = state().globalClip;
    // The extra reference lets the caller release its clip without taking away the stored one.
    if (clip)
        mdlClip_addRef(clip);
    return clip;
}

int tools_freeFenceClip(ClipVector** clip)
{
    if (!clip || !*clip)
        return TLLIB_ERROR;
    // The boundary is freed while the clip is still held; after the release the clip may no longer
    // exist.
    tlClip_free(*clip);
    mdlClip_release(*clip);
    *clip = nullptr;
    return TLLIB_SUCCESS;
}

// Having nothing stored is a success here, whereas tools_freeFenceClip reports an empty holder as
// an error. Passing the field's address lets that method null it.
int tools_freeGlobalFenceClip()
{
    if (state().globalClip)
        tools_freeFenceClip(&state().globalClip);
    return TLLIB_SUCCESS;
}

bool tools_isElemInsideGlobalFenceClip(MSElementDescr* descriptor)
{
    ClipVector* clip = state().globalClip;
    if (!clip)
        return true;
    // The overlap switch is read at the time of the test, not when the clip was stored, so a mode
    // change in between affects the answer.
    return tlClip_isElemInside(descriptor, clip, overlapSwitch(), nullptr, tlDgnFile_getActiveModel());
}

bool tools_isElemInsideClipArray(MSElementDescr* descriptor, ClipVector** clips, int count, int overlap,
                                 DgnModelRef* model)
{
    if (!descriptor || !clips || count <= 0)
        return true;
    for (int i = 0; i < count; ++i) {
        // Null clips and clips without points set no limit. With three clips of which the second
        // is null, the first and third decide; if none has a boundary the answer is true.
        if (!hasBoundary(clips[i]))
            continue;
        if (!tlClip_isElemInside(descriptor, clips[i], overlap != 0, nullptr, model))
            return false;
    }
    return true;
}

// Hands out the one shared element, zeroed at the start; what one caller writes, the next one
// reads.
MSElement* toolsFence_getFenceElm() { return &state().fenceElement; }
