/*
 * Reads and edits element records in memory and moves them to and from the model store. A record
 * starts with a common header holding type, flags, level and size in 2-byte words; graphic
 * elements add a display header, and linkages may follow the body. A new element goes through
 * mdlElement_init, which clears it and sets its size, then gets its properties and is added to a
 * model. Changes to the store pass through one check for a writable model, and stored elements are
 * addressed by file position, with 0 as the failure result of add and rewrite.
 */
#include "mdlElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dgnStore.h"
#include "mdlLinkage.h"

namespace {

// Guards access to the display header: without this flag the bytes at that place belong to
// something else or are not there.
bool isGraphic(MSElementCP el) { return (el->ehdr.flags & ELMFLAG_Graphic) != 0; }

// Types that have no display header. mdlElement_init leaves their graphic flag clear, and
// initialSize gives those without a case of their own the bare header.
bool nonGraphicType(int type)
{
    switch (type) {
    case ELMTYPE_GroupData:
    case ELMTYPE_DigitizerSetup:
    case ELMTYPE_FileHeader:
    case ELMTYPE_LevelSymbology:
    case ELMTYPE_ApplicationData:
    case ELMTYPE_LevelTable:
    case ELMTYPE_ReferenceAttachment: return true;
    default: return false;
    }
}

// Bytes of a new element of the type (header, display header and body).
int initialSize(int type, bool is3D)
{
    // Types with a variable tail are measured up to where the tail starts, so a new one holds no
    // vertices, text or data. The point list types use the 3-D offset for 2-D as well, as the
    // range code does when it reads them.
    switch (type) {
    case ELMTYPE_CellHeader: return is3D ? sizeof(ElmCell3d) : sizeof(ElmCell2d);
    case ELMTYPE_Line: return is3D ? sizeof(ElmLine3d) : sizeof(ElmLine2d);
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString: return ELM_OFFSET(ElmPointList3d, vertex);  // no vertices yet
    case ELMTYPE_ComplexChain:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Surface:
    case ELMTYPE_Solid: return sizeof(ElmComplexHeader);
    case ELMTYPE_TextNode: return is3D ? sizeof(ElmTextNode3d) : sizeof(ElmTextNode2d);
    case ELMTYPE_Ellipse: return is3D ? sizeof(ElmEllipse3d) : sizeof(ElmEllipse2d);
    case ELMTYPE_Arc: return is3D ? sizeof(ElmArc3d) : sizeof(ElmArc2d);
    case ELMTYPE_Text: return ELM_OFFSET_3D2D(is3D, ElmText, text);  // no text yet
    case ELMTYPE_BsplineCurve: return sizeof(ElmBsplineCurve);
    case ELMTYPE_Dimension: return sizeof(ElmDimension);
    case ELMTYPE_MultiLine: return sizeof(ElmMultiLine);  // no points yet
    case ELMTYPE_ApplicationData: return ELM_OFFSET(ElmApplicationData, data);
    default: return nonGraphicType(type) ? ELM_HEADER_SIZE : DISP_HEADER_END;
    }
}

// The box must start inverted, with lows at 1e300 and highs at -1e300, so that the first point
// sets both ends.
void widen(DRange3dRec& r, double x, double y, double z)
{
    r.lowX = std::min(r.lowX, x);
    r.lowY = std::min(r.lowY, y);
    r.lowZ = std::min(r.lowZ, z);
    r.highX = std::max(r.highX, x);
    r.highY = std::max(r.highY, y);
    r.highZ = std::max(r.highZ, z);
}

// Widens r by count points packed from firstOffset. It returns false with r untouched when there
// are no points or when they would run past the end of the element; three 3-D points, for
// instance, need 72 bytes after firstOffset.
bool pointsRange(MSElementCP el, int firstOffset, int count, bool is3D, DRange3dRec& r)
{
    int size = mdlElement_size(el);
    int stride = is3D ? sizeof(DPoint3d) : sizeof(DPoint2d);
    // In 64 bits: a vertex count read from a damaged record may be large.
    if (count < 1 || firstOffset + static_cast<Int64>(count) * stride > size)
        return false;
    for (int i = 0; i < count; ++i) {
        // Copying the bytes out avoids any demand on the alignment of the points in the record. A
        // 2-D copy fills two values and leaves the third at 0.
        double p[3] = {0, 0, 0};
        std::memcpy(p, el->bytes + firstOffset + i * stride, stride);
        widen(r, p[0], p[1], is3D ? p[2] : 0.0);
    }
    return true;
}

// Gives null for a reference attachment, a model without a file and a read-only file. Add, rewrite
// and delete all get their model here, so this is the place that decides what may be changed.
DgnModel* writableModel(DgnModelRefP model)
{
    if (!model || !model->model || model->kind == DgnModelRef::Reference || !model->file || model->file->readOnly)
        return nullptr;
    return model->model;
}

}  // namespace

// The type is in the low byte of the field, and the mask drops whatever the high byte holds. Null
// gives 0, which mdlElement_init does not accept as a type.
int mdlElement_getType(MSElementCP element) { return element ? (element->ehdr.type & 0xFF) : 0; }
// The header counts 2-byte words, so an elementSize of 20 means 40 bytes.
int mdlElement_size(MSElementCP element) { return element ? static_cast<int>(element->ehdr.elementSize) * 2 : 0; }
UInt64 mdlElement_getID(MSElementCP element) { return element ? element->ehdr.uniqueId : 0; }

// Pass null for values that are not wanted. Level and lock come from the common header and are
// valid for all types; the others live in the display header and read as 0 or false when the
// element is not graphic.
StatusInt mdlElement_getProperties(MSElementCP element, UInt32* level, UInt32* graphicGroup, int* elementClass,
                                   bool* locked, bool* invisible, bool* hole)
{
    if (!element)
        return ERROR;
    bool g = isGraphic(element);
    if (level)
        *level = element->ehdr.level;
    if (graphicGroup)
        *graphicGroup = g ? element->hdr.dhdr.graphicGroup : 0;
    if (elementClass)
        *elementClass = g ? (element->hdr.dhdr.props & DISPPROP_ClassMask) : 0;
    if (locked)
        *locked = (element->ehdr.flags & ELMFLAG_Locked) != 0;
    if (invisible)
        *invisible = g && (element->hdr.dhdr.props & DISPPROP_Invisible);
    if (hole)
        *hole = g && (element->hdr.dhdr.props & DISPPROP_Hole);
    return SUCCESS;
}

// A null pointer leaves that property unchanged.
StatusInt mdlElement_setProperties(MSElementP element, const UInt32* level, const UInt32* graphicGroup,
                                   const int* elementClass, const bool* locked, const bool* invisible, const bool* hole)
{
    if (!element)
        return ERROR;
    if (level)
        element->ehdr.level = *level;
    if (locked)
        element->ehdr.flags =
            static_cast<UInt16>(*locked ? element->ehdr.flags | ELMFLAG_Locked : element->ehdr.flags & ~ELMFLAG_Locked);
    // Level and lock are already stored at this point. For an element without a display header the
    // remaining requests are ignored and the call still succeeds.
    if (!isGraphic(element))
        return SUCCESS;
    Disp_hdr& d = element->hdr.dhdr;
    if (graphicGroup)
        d.graphicGroup = *graphicGroup;
    // Masking both sides keeps an oversized class value from spilling into the other property
    // bits.
    if (elementClass)
        d.props = static_cast<UInt16>((d.props & ~DISPPROP_ClassMask) | (*elementClass & DISPPROP_ClassMask));
    if (invisible)
        d.props = static_cast<UInt16>(*invisible ? d.props | DISPPROP_Invisible : d.props & ~DISPPROP_Invisible);
    if (hole)
        d.props = static_cast<UInt16>(*hole ? d.props | DISPPROP_Hole : d.props & ~DISPPROP_Hole);
    return SUCCESS;
}

// Fails for an element that is not graphic, where mdlElement_getProperties would report zeros
// instead. The outputs are then left unset.
StatusInt mdlElement_getSymbology(UInt32* color, UInt32* weight, Int32* style, MSElementCP element)
{
    if (!element || !isGraphic(element))
        return ERROR;
    if (color)
        *color = element->hdr.dhdr.color;
    if (weight)
        *weight = element->hdr.dhdr.weight;
    if (style)
        *style = element->hdr.dhdr.style;
    return SUCCESS;
}

// Null pointers leave their value as it is, so one attribute can be changed alone.
StatusInt mdlElement_setSymbology(MSElementP element, const UInt32* color, const UInt32* weight, const Int32* style)
{
    if (!element || !isGraphic(element))
        return ERROR;
    if (color)
        element->hdr.dhdr.color = *color;
    if (weight)
        element->hdr.dhdr.weight = *weight;
    if (style)
        element->hdr.dhdr.style = *style;
    return SUCCESS;
}

// Gives the size in bytes, or 0 for a type that is not in the table. For point lists and text this
// is the size of the whole record type, whereas initialSize stops where the vertices or the text
// begin.
int mdlElement_fixedSize(int type, bool is3D)
{
    // The host's memory size of each type (3-D / 2-D); the types without a
    // record of their own here give their size as a number.
    struct MemorySize
    {
        int type;
        int size3d, size2d;
    };
    static constexpr MemorySize SIZES[] = {
        {ELMTYPE_CellHeader, sizeof(ElmCell3d), sizeof(ElmCell2d)},
        {ELMTYPE_Line, sizeof(ElmLine3d), sizeof(ElmLine2d)},
        {ELMTYPE_LineString, sizeof(ElmPointList3d), sizeof(ElmPointList2d)},
        {ELMTYPE_Shape, sizeof(ElmPointList3d), sizeof(ElmPointList2d)},
        {ELMTYPE_Curve, sizeof(ElmPointList3d), sizeof(ElmPointList2d)},
        {ELMTYPE_PointString, sizeof(ElmPointList3d), sizeof(ElmPointList2d)},
        {ELMTYPE_TextNode, sizeof(ElmTextNode3d), sizeof(ElmTextNode2d)},
        {ELMTYPE_ComplexChain, sizeof(ElmComplexHeader), sizeof(ElmComplexHeader)},
        {ELMTYPE_ComplexShape, sizeof(ElmComplexHeader), sizeof(ElmComplexHeader)},
        {ELMTYPE_Ellipse, sizeof(ElmEllipse3d), sizeof(ElmEllipse2d)},
        {ELMTYPE_Arc, sizeof(ElmArc3d), sizeof(ElmArc2d)},
        {ELMTYPE_Text, sizeof(ElmText3d), sizeof(ElmText2d)},
        {ELMTYPE_Surface, 120, 120},
        {ELMTYPE_BsplineCurve, sizeof(ElmBsplineCurve), sizeof(ElmBsplineCurve)},
        {ELMTYPE_RasterComponent, 120, 120},
        {ELMTYPE_BsplinePole, 136, 136},
        {ELMTYPE_Cone, 208, 208},
        {ELMTYPE_BsplineSurface, 144, 144},
        {ELMTYPE_BsplineBoundary, 56, 56},
        {ELMTYPE_BsplineKnot, 40, 40},
        {ELMTYPE_BsplineWeight, 40, 40},
        {ELMTYPE_RasterHeader, 192, 192},
    };
    for (const MemorySize& m : SIZES)
        if (m.type == type)
            return is3D ? m.size3d : m.size2d;
    return 0;
}

// Builds an empty element of the type in the caller's buffer. Whatever was there is lost,
// including linkages.
StatusInt mdlElement_init(MSElementP element, int type, bool is3D)
{
    if (!element || type < 1 || type > 127)
        return ERROR;
    int bytes = initialSize(type, is3D);
    // Clears at least the full display header plus 64 more bytes, even for a short type, so the
    // buffer must be larger than the element's own size.
    std::memset(element, 0, static_cast<size_t>(std::max(bytes, DISP_HEADER_END)) + 64);
    element->ehdr.type = static_cast<UInt16>(type);
    if (!nonGraphicType(type)) {
        element->ehdr.flags = ELMFLAG_Graphic;
        if (is3D)
            element->hdr.dhdr.props = DISPPROP_3d;
    }
    // These types are headers of complex elements, so they carry the complex flag on top of the
    // graphic one.
    if (type == ELMTYPE_CellHeader || type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain ||
        type == ELMTYPE_ComplexShape || type == ELMTYPE_Surface || type == ELMTYPE_Solid)
        element->ehdr.flags |= ELMFLAG_Complex;
    if (type == ELMTYPE_ApplicationData)
        element->appData.signature = APPDATA_SIGNATURE;
    if (type == ELMTYPE_Text) {
        element->text3d.lengthMult = 1.0;  // same offset in 2-D
        element->text3d.heightMult = 1.0;
    }
    if (type == ELMTYPE_CellHeader) {
        // Makes the transform an identity matrix by setting its diagonal: entries 0, 4 and 8 of
        // the 3 by 3 matrix, or 0 and 3 of the 2 by 2 one. The clearing above has already set the
        // rest to 0.
        double* t = is3D ? element->cell3d.transform : element->cell2d.transform;
        int n = is3D ? 3 : 2;
        for (int i = 0; i < n; ++i)
            t[i * n + i] = 1.0;
    }
    // Bytes are rounded up to whole words, so 41 bytes become 21 words. With no linkages yet, the
    // attribute offset is put at the end of the element.
    return mdlElement_setSize(element, (bytes + 1) / 2, false);
}

// Without linkages the attribute offset must equal the size, which is set here. With hasLinkages
// true the offset stays as it is, and the caller has to keep it right. A size out of range changes
// nothing.
StatusInt mdlElement_setSize(MSElementP element, int words, bool hasLinkages)
{
    if (!element || words < MIN_ELEMENT_WORDS || words > MAX_ELEMENT_WORDS)
        return ERROR;
    element->ehdr.elementSize = static_cast<UInt32>(words);
    if (!hasLinkages)
        element->ehdr.attrOffset = static_cast<UInt32>(words);
    return SUCCESS;
}

// Works the range out from the geometry and leaves the one stored in the display header alone. The
// output is written on success; types without a case, and elements too short for their points,
// return false.
bool mdlElement_computeRange(MSElementCP el, DRange3dRec* range)
{
    if (!el || !range || !isGraphic(el))
        return false;
    bool is3D = (el->hdr.dhdr.props & DISPPROP_3d) != 0;
    DRange3dRec r{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    bool ok = false;
    int size = mdlElement_size(el);
    switch (mdlElement_getType(el)) {
    case ELMTYPE_Line: ok = pointsRange(el, ELM_OFFSET_3D2D(is3D, ElmLine, start), 2, is3D, r); break;
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString:
        // The size is tested before numVerts is read, because a shorter element does not reach as
        // far as its vertices.
        ok = size >= ELM_OFFSET(ElmPointList3d, vertex) &&
             pointsRange(el, ELM_OFFSET(ElmPointList3d, vertex), static_cast<int>(el->points3d.numVerts), is3D, r);
        break;
    case ELMTYPE_Dimension: ok = pointsRange(el, ELMOFF_DimPoints, el->dim.numPoints, is3D, r); break;
    case ELMTYPE_MultiLine:
        ok = size >= ELMOFF_MlinePoints && pointsRange(el, ELMOFF_MlinePoints, el->mline.numPoints, is3D, r);
        break;
    // Text, text nodes and cells count with their origin alone, so their range is a single point
    // and says nothing of their extent.
    case ELMTYPE_Text: ok = pointsRange(el, ELM_OFFSET_3D2D(is3D, ElmText, origin), 1, is3D, r); break;
    case ELMTYPE_TextNode: ok = pointsRange(el, ELM_OFFSET_3D2D(is3D, ElmTextNode, origin), 1, is3D, r); break;
    case ELMTYPE_Ellipse:
    case ELMTYPE_Arc: {
        bool arc = mdlElement_getType(el) == ELMTYPE_Arc;
        double a = arc ? el->arc3d.primary : el->ellipse3d.primary;
        double b = arc ? el->arc3d.secondary : el->ellipse3d.secondary;
        int originAt = arc ? ELM_OFFSET_3D2D(is3D, ElmArc, origin) : ELM_OFFSET_3D2D(is3D, ElmEllipse, origin);
        if (pointsRange(el, originAt, 1, is3D, r)) {
            // Takes the larger axis as a radius in all directions, so rotation and sweep need not
            // be looked at. The box may therefore be larger than the curve. An ellipse at (10, 20)
            // with axes 5 and 3 gives x from 5 to 15 and y from 15 to 25; in 2-D z stays 0.
            double radius = std::max(std::fabs(a), std::fabs(b));
            DRange3dRec c = r;
            r = {c.lowX - radius,  c.lowY - radius,  c.lowZ - (is3D ? radius : 0.0),
                 c.highX + radius, c.highY + radius, c.highZ + (is3D ? radius : 0.0)};
            ok = true;
        }
        break;
    }
    case ELMTYPE_CellHeader: ok = pointsRange(el, ELM_OFFSET_3D2D(is3D, ElmCell, origin), 1, is3D, r); break;
    default: break;
    }
    if (ok)
        *range = r;
    return ok;
}

// Returns the range stored in the display header, without checking it against the geometry;
// mdlElement_computeRange does the calculation. The size test makes sure the element really
// reaches to the end of that header.
StatusInt mdlElement_extractRange(DRange3d* range, MSElementCP element)
{
    if (!range || !element || !isGraphic(element) || mdlElement_size(element) < DISP_HEADER_END)
        return ERROR;
    const DRange3dRec& r = element->hdr.dhdr.range;
    *range = {{r.lowX, r.lowY, r.lowZ}, {r.highX, r.highY, r.highZ}};
    return SUCCESS;
}

namespace {

// Fill needs a closed outline. A B-spline curve qualifies through its closed flag, which is read
// after the size shows that the record is complete.
bool fillable(MSElementCP el)
{
    if (!isGraphic(el))
        return false;
    switch (mdlElement_getType(el)) {
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Ellipse: return true;
    case ELMTYPE_BsplineCurve:
        return mdlElement_size(el) >= static_cast<int>(sizeof(ElmBsplineCurve)) &&
               (el->bspline.curveFlags & BSPLINEFLAG_Closed);
    default: return false;
    }
}

}  // namespace

StatusInt mdlElement_getFillColor(UInt32* color, MSElementCP element)
{
    int words = 0;
    const LinkageHeader* h = element ? mdlLinkage_find(element, LINKAGEID_Fill, &words) : nullptr;
    // The linkage must hold its header and a whole FillLinkage, otherwise the copy below would
    // read past it. On failure color is not written.
    if (!color || !h || words * 2 < static_cast<int>(sizeof(LinkageHeader) + sizeof(FillLinkage)))
        return ERROR;
    FillLinkage fill;
    std::memcpy(&fill, h + 1, sizeof fill);
    *color = fill.color;
    return SUCCESS;
}

StatusInt mdlElement_setFillColor(MSElementP element, UInt32 color)
{
    if (!element || !fillable(element))
        return ERROR;
    // Removing the old linkage first makes the new color replace it instead of adding a second
    // fill.
    mdlLinkage_deleteById(element, LINKAGEID_Fill);
    const FillLinkage fill{FILL_Opaque, color};
    return mdlLinkage_append(element, LINKAGEID_Fill, &fill, sizeof fill);
}

// Also returns ERROR when the element had no fill to remove, so that result need not mean a bad
// element.
StatusInt mdlElement_stripFill(MSElementP element)
{
    return element && mdlLinkage_deleteById(element, LINKAGEID_Fill) > 0 ? SUCCESS : ERROR;
}

UInt32 mdlElement_add(MSElementP element) { return mdlElement_addByModelRef(element, dgnStore_active()); }

// Returns the file position of the new entry, or 0 when the model cannot be written or the store
// refuses the element.
UInt32 mdlElement_addByModelRef(MSElementP element, DgnModelRefP model)
{
    DgnModel* m = writableModel(model);
    if (!element || !m)
        return 0;
    // The time is stamped before the append so that the stored record carries it too. The id is
    // copied back afterwards from the stored record, so the caller's element matches it.
    element->ehdr.lastModified = dgnStore_nowMs();
    ElementRefEntry* e = dgnStore_appendElement(m, nullptr, element, nullptr);
    if (!e)
        return 0;
    element->ehdr.uniqueId = e->el()->ehdr.uniqueId;
    return e->filePos;
}

// Works on the active model and finds the record to replace by filePos.
UInt32 mdlElement_rewrite(MSElementP newElement, MSElementCP oldElement, UInt32 filePos)
{
    return mdlElement_rewriteByModelRef(newElement, filePos, dgnStore_active());
}

// Replaces the record at filePos and returns the entry's position as it stands after the
// replacement, so callers should go on with the returned value. Returns 0 on failure.
UInt32 mdlElement_rewriteByModelRef(MSElementP newElement, UInt32 filePos, DgnModelRefP model)
{
    DgnModel* m = writableModel(model);
    ElementRefEntry* e = dgnStore_findByPos(m, filePos);
    if (!newElement || !e)
        return 0;
    newElement->ehdr.lastModified = dgnStore_nowMs();
    if (!dgnStore_replaceRecord(e, newElement, nullptr))
        return 0;
    // The stored record decides the id, so whatever id newElement came with is overwritten.
    newElement->ehdr.uniqueId = e->el()->ehdr.uniqueId;
    return e->filePos;
}

// Needs no writable model, so elements of references and read-only files can be read as well.
// Entries marked unreadable or corrupt give ERROR and leave the buffer alone.
StatusInt mdlElement_read(MSElementP element, DgnModelRefP model, UInt32 filePos)
{
    ElementRefEntry* e = model ? dgnStore_findByPos(model->model, filePos) : nullptr;
    if (!element || !e || e->unreadable || e->corrupt)
        return ERROR;
    // Copies the stored record at its full length, so the caller's buffer must have room for it.
    std::memcpy(element, e->data.data(), e->data.size());
    return SUCCESS;
}

// Deletes from the active model; filePos alone picks the element.
StatusInt mdlElement_undoableDelete(MSElementP element, UInt32 filePos, bool display)
{
    return mdlElement_deleteByModelRef(filePos, dgnStore_active());
}

// ERROR means that no entry was found at filePos in a writable model. The deletion itself is left
// to the store, which marks the entry.
StatusInt mdlElement_deleteByModelRef(UInt32 filePos, DgnModelRefP model)
{
    ElementRefEntry* e = dgnStore_findByPos(writableModel(model), filePos);
    if (!e)
        return ERROR;
    dgnStore_markDeleted(e);
    return SUCCESS;
}
