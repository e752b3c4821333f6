/*
 * Builds clip boundaries as reference-counted polygons and tests elements against them in XY. A
 * boundary comes from caller points, the active fence or a reference's stored clip string, and all
 * three routes end in mdlClip_createFromPoints, which starts the count at one. The inside test
 * first flattens an element into point paths, then combines point-in-polygon results with edge
 * crossings. mdlClip_element uses that verdict to place a copy on one side. A clip must be
 * released once for its creation and once for each added reference.
 */
#include "mdlClip.h"
#include "mdlClipDriver.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dgnStore.h"
#include "dlmSystem.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlPolygon.h"
#include "mdlRefFile.h"
#include "msTcb.h"

struct ClipVector
{
    // Starts at one for the creator; mdlClip_release deletes the clip when this reaches zero.
    int references = 1;
    bool clipMode = false;
    std::vector<DPoint3d> boundary;
};

namespace {

// Clips created but not yet deleted, raised and lowered together with new and delete so that
// dgnhost_clipVectorCount can report it.
int& liveClips()
{
    static int count = 0;
    return count;
}

// Reads "x,y;x,y;..." (z 0); false for anything else.
bool parsePoints(const std::string& text, std::vector<DPoint3d>& out)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(';', at);
        std::string pair = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        char* rest = nullptr;
        double x = std::strtod(pair.c_str(), &rest);
        if (!rest || *rest != ',')
            return false;
        char* tail = nullptr;
        double y = std::strtod(rest + 1, &tail);
        if (tail == rest + 1 || *tail)
            return false;
        out.push_back({x, y, 0.0});
        if (end == std::string::npos)
            break;
        // A trailing semicolon is accepted, since the position then equals the text length and the
        // loop ends: "0,0;9,0;9,9;" gives three points.
        at = end + 1;
    }
    return out.size() >= 3;
}

// The points of one element record that the test looks at.
void elementPoints(MSElementDescrP d, std::vector<std::vector<DPoint3d>>& paths)
{
    DPoint3d* stroke = nullptr;
    int n = 0;
    int type = mdlElement_getType(&d->el);
    // Complex chains and shapes skip stroking, so that the recursion below yields a separate path
    // for each component.
    bool linear = type != ELMTYPE_ComplexChain && type != ELMTYPE_ComplexShape;
    if (linear && mdlElmdscr_stroke(&stroke, &n, d, 1.0) == SUCCESS && n > 0) {
        paths.emplace_back(stroke, stroke + n);
        dlmSystem_mdlFree(stroke);
        return;
    }
    dlmSystem_mdlFree(stroke);
    if (d->h.isHeader) {
        for (MSElementDescrP c = d->h.firstComponent; c; c = c->h.next)
            elementPoints(c, paths);
        return;
    }
    // An element that neither strokes nor has components is represented by the corners of its XY
    // range.
    DRange3d r;
    if (mdlElement_extractRange(&r, &d->el) == SUCCESS)
        paths.push_back(
            {{r.low.x, r.low.y, 0}, {r.high.x, r.low.y, 0}, {r.high.x, r.high.y, 0}, {r.low.x, r.high.y, 0}});
}

// Segments a0-a1 and b0-b1 cross properly in XY.
bool cross(const DPoint3d& a0, const DPoint3d& a1, const DPoint3d& b0, const DPoint3d& b1)
{
    // Sign of the cross product: 1 for r left of p-q, -1 for right, 0 for on the line. For
    // (0,0)-(10,0) against (5,-5)-(5,5) both products are -1, so they cross; an end that merely
    // touches gives 0 and does not count.
    auto side = [](const DPoint3d& p, const DPoint3d& q, const DPoint3d& r) {
        double v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    return side(a0, a1, b0) * side(a0, a1, b1) < 0 && side(b0, b1, a0) * side(b0, b1, a1) < 0;
}

}  // namespace

ClipVector* mdlClip_createFromPoints(const DPoint3d* points, int numPoints)
{
    if (!points || numPoints < 3)
        return nullptr;
    auto* clip = new ClipVector;
    clip->boundary.assign(points, points + numPoints);
    ++liveClips();
    return clip;
}

void mdlClip_addRef(ClipVector* clip)
{
    if (clip)
        ++clip->references;
}

void mdlClip_release(ClipVector* clip)
{
    if (!clip || --clip->references > 0)
        return;
    delete clip;
    --liveClips();
}

// Returns the full boundary size even when fewer points are copied, so a null buffer queries the
// size; five points with maxPoints 3 copy three and return 5.
int mdlClip_getPoints(const ClipVector* clip, DPoint3d* points, int maxPoints)
{
    if (!clip)
        return 0;
    if (points)
        std::copy(clip->boundary.begin(),
                  clip->boundary.begin() + std::min<size_t>(clip->boundary.size(), std::max(maxPoints, 0)), points);
    return static_cast<int>(clip->boundary.size());
}

StatusInt mdlClip_getFence(ClipVector** clip)
{
    if (!clip)
        return ERROR;
    *clip = nullptr;
    // The first call only asks for the count; the second fills the buffer sized from it.
    std::vector<DPoint3d> boundary(static_cast<size_t>(std::max(mdlFence_getBoundary(nullptr, 0), 0)));
    if (boundary.empty())
        return ERROR;
    mdlFence_getBoundary(boundary.data(), static_cast<int>(boundary.size()));
    *clip = mdlClip_createFromPoints(boundary.data(), static_cast<int>(boundary.size()));
    if (!*clip)
        return ERROR;
    (*clip)->clipMode = (tcb->stateFlags & TCB_STATE_FenceClip) != 0;
    return SUCCESS;
}

bool mdlClip_isClipMode(const ClipVector* clip) { return clip && clip->clipMode; }

StatusInt mdlClip_getRefBoundary(ClipVector** clip, DgnModelRefP model, int)
{
    if (!clip)
        return ERROR;
    *clip = nullptr;
    WChar text[4096];
    if (mdlRefFile_getStringParameters(text, 4096, REFPARAM_ClipPoints, model) != SUCCESS)
        return ERROR;
    std::vector<DPoint3d> points;
    if (!parsePoints(dgnStore_toUtf8(WString(text)), points))
        return ERROR;
    *clip = mdlClip_createFromPoints(points.data(), static_cast<int>(points.size()));
    return *clip ? SUCCESS : ERROR;
}

bool mdlClip_isElemInside(bool* overlap, MSElementDescrP descriptor, ClipVector* clip, int, bool overlapFlag)
{
    if (overlap)
        *overlap = false;
    if (!descriptor || !clip)
        return false;
    std::vector<std::vector<DPoint3d>> paths;
    elementPoints(descriptor, paths);
    const std::vector<DPoint3d>& b = clip->boundary;
    bool anyIn = false, anyOut = false, crossing = false;
    for (const auto& path : paths) {
        for (const DPoint3d& p : path) {
            // Zero and positive results both count as inside.
            int where = mdlPolygon_pointInsideXY(&p, b.data(), static_cast<int>(b.size()), 0.0);
            (where >= 0 ? anyIn : anyOut) = true;
        }
        // Vertices alone are not enough: a long segment can pass through the boundary with both
        // ends outside, or leave and re-enter a concave one with both ends inside. The modulo
        // closes the boundary from its last point to its first.
        for (size_t i = 0; i + 1 < path.size() && !crossing; ++i)
            for (size_t j = 0; j < b.size() && !crossing; ++j)
                crossing = cross(path[i], path[i + 1], b[j], b[(j + 1) % b.size()]);
    }
    if (paths.empty())
        return false;
    bool whollyInside = anyIn && !anyOut && !crossing;
    // Points on both sides mean overlap even without a crossing, as when two components lie on
    // opposite sides.
    bool overlaps = crossing || (anyIn && anyOut);
    if (overlap)
        *overlap = overlaps;
    return whollyInside || (overlapFlag && overlaps);
}

// The element is never cut: it goes whole to one side as a duplicate, and an overlapping one
// returns ERROR with both outputs null. A null pointer for the chosen side still gives SUCCESS,
// without a copy.
StatusInt mdlClip_element(MSElementDescrP* inside, MSElementDescrP* outside, MSElementDescrP descriptor, DgnModelRefP,
                          ClipVector* clip, int view)
{
    if (inside)
        *inside = nullptr;
    if (outside)
        *outside = nullptr;
    if (!descriptor || !clip)
        return ERROR;
    bool overlap = false;
    bool whollyInside = mdlClip_isElemInside(&overlap, descriptor, clip, view, false);
    if (overlap)
        return ERROR;
    MSElementDescrP* side = whollyInside ? inside : outside;
    if (side)
        return mdlElmdscr_duplicate(side, descriptor);
    return SUCCESS;
}

int dgnhost_clipVectorCount() { return liveClips(); }
