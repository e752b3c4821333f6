// The host's fence: a closed boundary in a view, defined by points or by an
// element (whose stroke is the boundary), and the fence clip mode (the bit
// TCB_STATE_FenceClip of tcb->stateFlags). The fence keeps its view when it
// is cleared.
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

constexpr int FENCE_TYPE_None = 0;
constexpr int FENCE_TYPE_Points = 1;
constexpr int FENCE_TYPE_Element = 2;

bool mdlFence_isDefined();
int mdlFence_getType();
// The fence's view (0 to 7).
int mdlFence_getView();
// A fence through the points (at least 3; the boundary is closed) in the
// view. ERROR for null points, fewer than 3 or a view out of range (the
// fence is then as it was).
StatusInt mdlFence_defineByPoints(const DPoint3d* points, int numPoints, int view);
// A fence whose boundary is the shape element (type 6) in the view (the
// fence manager's definition by element); a copy of the element is kept.
// ERROR for another element or view out of range.
StatusInt mdlFence_defineByElement(MSElementDescrP descriptor, int view);
// A fence from a closed element (shape, complex shape, ellipse, or a grouped
// hole's solid), the fence view being the view. ERROR for an open element.
StatusInt mdlFence_fromElement(MSElementDescrP descriptor, int view);
// The points of a fence defined by points: with a null array only the
// count; otherwise at most *numPoints. ERROR for another fence.
StatusInt mdlFence_getPoints(DPoint3d* points, int* numPoints);
// The element of a fence defined by an element; null otherwise.
MSElementCP mdlFence_getElement();
// The fence's boundary (its points, or the stroke of its element): at most
// maxPoints into points (may be null); the number of points, 0 without a
// fence.
int mdlFence_getBoundary(DPoint3d* points, int maxPoints);
// Clears the fence (its view is kept); redraws its area when asked.
void mdlFence_clear(bool redraw);
