/*
 * Builds a line element from two points, with its display attributes taken from a template element
 * or, failing that, from the active settings. Initialising comes first, then the headers, the
 * size, the coordinates and last the range, which is computed from the stored points.
 */
#include "mdlLine.h"

#include <cstring>

#include "activeSettings.h"
#include "mdlElement.h"
#include "msTcb.h"

StatusInt mdlLine_create(MSElementP out, MSElementCP templateElement, const DPoint3d* points)
{
    if (!out || !points)
        return ERROR;
    // The element size counts 16-bit words, hence the doubling against a byte offset. An
    // unsuitable template is ignored, not refused.
    bool fromTemplate = templateElement && (templateElement->ehdr.flags & ELMFLAG_Graphic) &&
                        templateElement->ehdr.elementSize * 2 >= static_cast<UInt32>(DISP_HEADER_END);
    bool is3D = fromTemplate ? (templateElement->hdr.dhdr.props & DISPPROP_3d) != 0 : (!tcb || tcb->ndices != 2);
    if (mdlElement_init(out, ELMTYPE_Line, is3D) != SUCCESS)
        return ERROR;
    if (fromTemplate) {
        UInt16 flags = out->ehdr.flags;
        UInt32 size = out->ehdr.elementSize;
        out->ehdr = templateElement->ehdr;
        out->hdr.dhdr = templateElement->hdr.dhdr;
        out->ehdr.type = ELMTYPE_Line;
        // The template's complex, component and deleted bits do not carry over; the bits set by
        // mdlElement_init are added back.
        out->ehdr.flags = static_cast<UInt16>(
            (templateElement->ehdr.flags & ~(ELMFLAG_Complex | ELMFLAG_Component | ELMFLAG_Deleted)) | flags);
        out->ehdr.elementSize = size;
        out->ehdr.uniqueId = 0;
        out->ehdr.lastModified = 0;
    } else {
        activeSettings_applyToElement(out);
    }
    int words = static_cast<int>((is3D ? sizeof(ElmLine3d) : sizeof(ElmLine2d)) / 2);
    if (mdlElement_setSize(out, words, false) != SUCCESS)
        return ERROR;
    if (is3D) {
        out->line3d.start = points[0];
        out->line3d.end = points[1];
    } else {
        out->line2d.start = DPoint2d{points[0].x, points[0].y};
        out->line2d.end = DPoint2d{points[1].x, points[1].y};
    }
    DRange3dRec range{};
    if (mdlElement_computeRange(out, &range))
        out->hdr.dhdr.range = range;
    return SUCCESS;
}
