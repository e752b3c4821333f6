/*
 * Keeps one fence for the whole process: its type, its view, a boundary of at least three points
 * and, for an element fence, a copy of the element's record. The define functions check their
 * input before they touch this state, so a rejected call leaves the previous fence in place. The
 * point, element and boundary queries look at the type before they read the rest.
 */
#include "mdlFence.h"
#include "mdlFenceDriver.h"

#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

#include <algorithm>
#include <vector>

#include "dlmSystem.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlView.h"

namespace {

struct Fence
{
    int type = FENCE_TYPE_None;
    int view = 0;
    std::vector<DPoint3d> boundary;
    std::vector<uint8_t> element;  // the record of an element fence
};

Fence& fence()
{
    static Fence f;
    return f;
}

bool viewOk(int view) { return view >= 0 && view < MAX_VIEWS; }

// The stroke of the descriptor, closed.
bool strokeBoundary(MSElementDescrP d, std::vector<DPoint3d>& out)
{
    DPoint3d* points = nullptr;
    int n = 0;
    // Fewer than three points enclose no area. The stroked array is freed on both paths, and `out`
    // is written only on success.
    if (mdlElmdscr_stroke(&points, &n, d, 1.0) != SUCCESS || n < 3) {
        dlmSystem_mdlFree(points);
        return false;
    }
    out.assign(points, points + n);
    dlmSystem_mdlFree(points);
    return true;
}

StatusInt defineFromElement(MSElementDescrP d, int view)
{
    std::vector<DPoint3d> boundary;
    if (!viewOk(view) || !strokeBoundary(d, boundary))
        return ERROR;
    Fence& f = fence();
    f.type = FENCE_TYPE_Element;
    f.view = view;
    f.boundary = boundary;
    // The record is copied as raw bytes, so the fence does not depend on the caller's descriptor
    // staying alive.
    f.element.assign(reinterpret_cast<const uint8_t*>(&d->el),
                     reinterpret_cast<const uint8_t*>(&d->el) + mdlElement_size(&d->el));
    return SUCCESS;
}

}  // namespace

bool mdlFence_isDefined() { return fence().type != FENCE_TYPE_None; }
int mdlFence_getType() { return fence().type; }
int mdlFence_getView() { return fence().view; }

StatusInt mdlFence_defineByPoints(const DPoint3d* points, int numPoints, int view)
{
    if (!points || numPoints < 3 || !viewOk(view))
        return ERROR;
    Fence& f = fence();
    f.type = FENCE_TYPE_Points;
    f.view = view;
    f.boundary.assign(points, points + numPoints);
    f.element.clear();
    dgnhost_fireFenceChanged();
    return SUCCESS;
}

StatusInt mdlFence_defineByElement(MSElementDescrP descriptor, int view)
{
    if (!descriptor || mdlElement_getType(&descriptor->el) != ELMTYPE_Shape)
        return ERROR;
    return defineFromElement(descriptor, view);
}

StatusInt mdlFence_fromElement(MSElementDescrP descriptor, int view)
{
    if (!descriptor)
        return ERROR;
    // The type test below applies to the hole's first component, not to the group.
    if (mdlElmdscr_isGroupedHole(descriptor))
        descriptor = descriptor->h.firstComponent;
    switch (mdlElement_getType(&descriptor->el)) {
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Ellipse: return defineFromElement(descriptor, view);
    default: return ERROR;
    }
}

StatusInt mdlFence_getPoints(DPoint3d* points, int* numPoints)
{
    const Fence& f = fence();
    if (!numPoints || f.type != FENCE_TYPE_Points)
        return ERROR;
    // Without an array the call reports the full number. With one, `*numPoints` is the capacity on
    // entry and the number copied on return: 5 points and a capacity of 3 give 3.
    int n = static_cast<int>(f.boundary.size());
    if (points) {
        n = std::min(n, *numPoints);
        std::copy(f.boundary.begin(), f.boundary.begin() + std::max(n, 0), points);
    }
    *numPoints = std::max(n, 0);
    return SUCCESS;
}

// The pointer leads into the fence's own copy and is invalid once the fence is redefined, cleared
// or reset.
MSElementCP mdlFence_getElement()
{
    const Fence& f = fence();
    return f.type == FENCE_TYPE_Element ? reinterpret_cast<MSElementCP>(f.element.data()) : nullptr;
}

int mdlFence_getBoundary(DPoint3d* points, int maxPoints)
{
    const Fence& f = fence();
    if (f.type == FENCE_TYPE_None)
        return 0;
    if (points)
        std::copy(f.boundary.begin(), f.boundary.begin() + std::min<size_t>(f.boundary.size(), std::max(maxPoints, 0)),
                  points);
    // The full count is returned even when fewer points were copied, so a result above `maxPoints`
    // tells of truncation.
    return static_cast<int>(f.boundary.size());
}

void mdlFence_clear(bool redraw)
{
    Fence& f = fence();
    f.type = FENCE_TYPE_None;
    f.boundary.clear();
    f.element.clear();
    if (redraw)
        mdlView_updateSingle(f.view);
}

void dgnhost_resetFence() { fence() = Fence{}; }
