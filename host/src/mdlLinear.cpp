/*
 * Reads the vertices of lines, line strings, shapes, curves and point strings as 3D points. A
 * helper checks the record and gathers its points, and the public function then reports their
 * number or copies as many as the caller has room for.
 */
#include "mdlLinear.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mdlElement.h"

namespace {

// The element's vertices; false for another type or a damaged record.
bool vertices(MSElementCP el, std::vector<DPoint3d>& out)
{
    if (!(el->ehdr.flags & ELMFLAG_Graphic) || mdlElement_size(el) < DISP_HEADER_END)
        return false;
    bool is3D = (el->hdr.dhdr.props & DISPPROP_3d) != 0;
    size_t stride = is3D ? sizeof(DPoint3d) : sizeof(DPoint2d);
    size_t first = 0, count = 0;
    switch (mdlElement_getType(el)) {
    case ELMTYPE_Line:
        first = ELM_OFFSET_3D2D(is3D, ElmLine, start);
        count = 2;
        break;
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString:
        first = ELM_OFFSET(ElmPointList3d, vertex);
        count = el->points3d.numVerts;
        break;
    default: return false;
    }
    // The stored vertex count is checked against the element's size before a vertex is read.
    if (first + count * stride > static_cast<size_t>(mdlElement_size(el)))
        return false;
    for (size_t i = 0; i < count; ++i) {
        // A 2D vertex fills two of the three values, so z stays 0.
        double v[3] = {0, 0, 0};
        std::memcpy(v, el->bytes + first + i * stride, stride);
        out.push_back({v[0], v[1], v[2]});
    }
    return true;
}

}  // namespace

StatusInt mdlLinear_extract(DPoint3d* points, int* numPoints, MSElementCP element, DgnModelRefP)
{
    std::vector<DPoint3d> found;
    if (!numPoints || !element || !vertices(element, found))
        return ERROR;
    if (!points) {
        *numPoints = static_cast<int>(found.size());
        return SUCCESS;
    }
    // The count is capacity on entry and points copied on return: room for 5 of 8 vertices gives 5
    // and SUCCESS. A negative capacity copies nothing.
    int n = std::min(*numPoints, static_cast<int>(found.size()));
    std::copy(found.begin(), found.begin() + std::max(n, 0), points);
    *numPoints = std::max(n, 0);
    return SUCCESS;
}
