// Clip vectors: reference-counted closed boundaries in XY (from the fence or
// a reference's clip boundary) and the test whether an element lies inside
// one. A clip is made with one reference, which its maker owns; every
// mdlClip_addRef is matched by an mdlClip_release, and the clip is destroyed
// with its last reference.
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;
struct ClipVector;

// A new clip through the points (at least 3; the boundary is closed); null
// for fewer points.
ClipVector* mdlClip_createFromPoints(const DPoint3d* points, int numPoints);
void mdlClip_addRef(ClipVector* clip);
// Drops a reference; the clip is destroyed with the last one. Nothing for
// null.
void mdlClip_release(ClipVector* clip);
// The boundary's points: at most maxPoints into points (may be null); the
// number of points, 0 for null.
int mdlClip_getPoints(const ClipVector* clip, DPoint3d* points, int maxPoints);
// The clip of the active fence's boundary, with the fence clip mode
// (TCB_STATE_FenceClip) as it is now; ERROR without a fence.
StatusInt mdlClip_getFence(ClipVector** clip);
// True when the fence clip mode was on when the clip was made from a fence.
bool mdlClip_isClipMode(const ClipVector* clip);
// The clip boundary of a reference (its REFPARAM_ClipPoints, in its parent's
// UORs). ERROR for a model that is no reference or has no clip boundary. The
// flags are not used.
StatusInt mdlClip_getRefBoundary(ClipVector** clip, DgnModelRefP model, int flags);
// Whether the element lies inside the clip, in XY: its points (the strokes
// of its linear and curved elements, the range corners of the others,
// components included) are tested against the boundary and its segments
// for crossings. *overlap (may be null) says whether it lies partly inside
// and partly outside. The answer is true when it lies wholly inside, or when
// it overlaps and overlapFlag is set. False for null. The view is not used.
bool mdlClip_isElemInside(bool* overlap, MSElementDescrP descriptor, ClipVector* clip, int view, bool overlapFlag);
// Clips the element to the clip: *inside (may be null) gets a copy of the
// part inside, *outside (may be null) a copy of the part outside; a part
// that does not exist is null. The stand-in does not cut elements: one that
// lies wholly inside or wholly outside goes to that side whole; one that
// crosses the boundary answers ERROR with both outputs null, as the host
// does for an element it cannot clip. ERROR also for null.
StatusInt mdlClip_element(MSElementDescrP* inside, MSElementDescrP* outside, MSElementDescrP descriptor,
                          DgnModelRefP model, ClipVector* clip, int view);
