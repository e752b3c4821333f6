/*
 * Builds a line string from an array of points, with its display attributes taken from a template
 * element or, failing that, from the active settings. The record's length depends on the vertex
 * count, so the size is set before the vertices are stored, and the range is computed from them
 * last.
 */
#include "mdlLineString.h"

#include <cstring>

#include "activeSettings.h"
#include "mdlElement.h"
#include "msTcb.h"

StatusInt mdlLineString_create(MSElementP out, MSElementCP templateElement, const DPoint3d* points, int numVerts)
{
    if (!out || !points || numVerts < 2 || numVerts > MAX_VERTICES)
        return ERROR;
    MSElementHeaders headers{};
    bool fromTemplate = templateElement && (templateElement->ehdr.flags & ELMFLAG_Graphic) &&
                        templateElement->ehdr.elementSize * 2 >= static_cast<UInt32>(DISP_HEADER_END);
    // Copying the headers before mdlElement_init writes to out lets one buffer serve as both
    // template and result.
    if (fromTemplate)
        std::memcpy(&headers, &templateElement->hdr, sizeof headers);
    bool is3D = fromTemplate ? (headers.dhdr.props & DISPPROP_3d) != 0 : (!tcb || tcb->ndices != 2);

    if (mdlElement_init(out, ELMTYPE_LineString, is3D) != SUCCESS)
        return ERROR;
    if (fromTemplate) {
        UInt16 flags = out->ehdr.flags;
        UInt32 size = out->ehdr.elementSize;
        out->ehdr = headers.ehdr;
        out->hdr.dhdr = headers.dhdr;
        out->ehdr.type = ELMTYPE_LineString;
        out->ehdr.flags = static_cast<UInt16>(
            (headers.ehdr.flags & ~(ELMFLAG_Complex | ELMFLAG_Component | ELMFLAG_Deleted)) | flags);
        out->ehdr.elementSize = size;
        out->ehdr.uniqueId = 0;
        out->ehdr.lastModified = 0;
    } else {
        activeSettings_applyToElement(out);
    }
    size_t pointBytes = static_cast<size_t>(numVerts) * (is3D ? sizeof(DPoint3d) : sizeof(DPoint2d));
    // Three 3D points take 3 * 24 = 72 bytes, so the element is 36 words longer than the part
    // before the first vertex.
    int words = static_cast<int>((ELM_OFFSET(ElmPointList3d, vertex) + pointBytes) / 2);
    if (mdlElement_setSize(out, words, false) != SUCCESS)
        return ERROR;
    if (is3D) {
        out->points3d.numVerts = static_cast<UInt32>(numVerts);
        std::memcpy(out->points3d.vertex, points, pointBytes);
    } else {
        out->points2d.numVerts = static_cast<UInt32>(numVerts);
        // 2D vertices are converted one by one, because the input points carry a z that the record
        // has no room for.
        for (int i = 0; i < numVerts; ++i)
            out->points2d.vertex[i] = DPoint2d{points[i].x, points[i].y};
    }
    DRange3dRec range{};
    if (mdlElement_computeRange(out, &range))
        out->hdr.dhdr.range = range;
    return SUCCESS;
}
