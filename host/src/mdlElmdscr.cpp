// Element descriptors: building, copying and freeing chains, reading and writing them in models, stroking.
#include "mdlElmdscr.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <vector>

#include "dgnStore.h"
#include "dlmSystem.h"
#include "mdlElement.h"

namespace {

size_t recordBytes(MSElementCP el)
{
    size_t bytes = static_cast<size_t>(el->ehdr.elementSize) * 2;
    return std::min(std::max(bytes, static_cast<size_t>(ELM_HEADER_SIZE)), static_cast<size_t>(MAX_ELEMENT_SIZE));
}

MSElementDescrP allocFor(MSElementCP el)
{
    size_t bytes = recordBytes(el);
    size_t room = std::max(bytes, static_cast<size_t>(512));
    auto* d = static_cast<MSElementDescrP>(dlmSystem_mdlCalloc(1, offsetof(MSElementDescr, el) + room));
    if (d)
        std::memcpy(&d->el, el, bytes);
    return d;
}

bool complexFlag(MSElementCP el) { return (el->ehdr.flags & ELMFLAG_Complex) != 0; }

void appendComponent(MSElementDescrP header, MSElementDescrP component)
{
    header->h.isHeader = 1;
    if (!header->h.owner && !header->h.previous)
        header->h.owner = header;
    MSElementDescrP last = header->h.firstComponent;
    while (last && last->h.next)
        last = last->h.next;
    if (last) {
        last->h.next = component;
        component->h.previous = last;
    } else {
        header->h.firstComponent = component;
        component->h.previous = nullptr;
    }
    for (MSElementDescrP c = component; c; c = c->h.next)
        c->h.owner = header;
}

MSElementDescrP copyTree(MSElementDescrP src, MSElementDescrP owner)
{
    MSElementDescrP d = allocFor(&src->el);
    if (!d)
        return nullptr;
    d->h.modelRef = src->h.modelRef;
    d->h.elementRef = src->h.elementRef;
    d->h.isHeader = src->h.isHeader;
    d->h.isValid = src->h.isValid;
    d->h.owner = owner ? owner : (src->h.isHeader ? d : nullptr);
    MSElementDescrP prev = nullptr;
    for (MSElementDescrP c = src->h.firstComponent; c; c = c->h.next) {
        MSElementDescrP cc = copyTree(c, d);
        if (!cc)
            return d;
        cc->h.previous = prev;
        if (prev)
            prev->h.next = cc;
        else
            d->h.firstComponent = cc;
        prev = cc;
    }
    return d;
}

int visit(MSElementDescrP x, bool isComponent, ElmdscrOperationFunc func, void* arg, int what)
{
    if (x->h.isHeader) {
        if (what & ELMDSCR_OP_Headers) {
            int r = func(x, arg);
            if (r)
                return r;
        }
        if (what & ELMDSCR_OP_Components)
            for (MSElementDescrP c = x->h.firstComponent; c; c = c->h.next) {
                int r = visit(c, true, func, arg, what);
                if (r)
                    return r;
            }
        return 0;
    }
    if (!isComponent || (what & ELMDSCR_OP_Components))
        return func(x, arg);
    return 0;
}

bool hasComponentFields(int type)
{
    return type == ELMTYPE_CellHeader || type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain ||
           type == ELMTYPE_ComplexShape || type == ELMTYPE_Surface || type == ELMTYPE_Solid;
}

bool rangeIsZero(const DRange3dRec& r)
{
    return r.lowX == 0 && r.lowY == 0 && r.lowZ == 0 && r.highX == 0 && r.highY == 0 && r.highZ == 0;
}

UInt32 validateTree(MSElementDescrP d, DgnModelRefP model, MSElementDescrP owner)
{
    MSElement& el = d->el;
    d->h.modelRef = model;
    d->h.isValid = 1;
    if (owner) {
        d->h.owner = owner;
        el.ehdr.flags |= ELMFLAG_Component;
    } else {
        el.ehdr.flags &= static_cast<UInt16>(~ELMFLAG_Component);
        d->h.owner = d->h.isHeader ? d : nullptr;
    }
    bool graphic = (el.ehdr.flags & ELMFLAG_Graphic) && el.ehdr.elementSize * 2 >= static_cast<UInt32>(DISP_HEADER_END);
    UInt32 words = 0;
    int count = 0;
    if (d->h.isHeader) {
        el.ehdr.flags |= ELMFLAG_Complex;
        DRange3dRec total{0, 0, 0, 0, 0, 0};
        bool any = false;
        for (MSElementDescrP c = d->h.firstComponent; c; c = c->h.next) {
            words += validateTree(c, model, d);
            ++count;
            const MSElement& ce = c->el;
            if ((ce.ehdr.flags & ELMFLAG_Graphic) && ce.ehdr.elementSize * 2 >= static_cast<UInt32>(DISP_HEADER_END)) {
                const DRange3dRec& r = ce.hdr.dhdr.range;
                if (!any)
                    total = r;
                else
                    total = {std::min(total.lowX, r.lowX), std::min(total.lowY, r.lowY), std::min(total.lowZ, r.lowZ),
                             std::max(total.highX, r.highX), std::max(total.highY, r.highY),
                             std::max(total.highZ, r.highZ)};
                any = true;
            }
        }
        if (hasComponentFields(mdlElement_getType(&el)) && el.ehdr.elementSize * 2 >= sizeof(ElmComplexHeader)) {
            el.complexHdr.componentWords = words;
            el.complexHdr.numComponents = static_cast<UInt16>(std::min(count, 0xFFFF));
        }
        if (graphic && any)
            el.hdr.dhdr.range = total;
    } else if (graphic && rangeIsZero(el.hdr.dhdr.range)) {
        DRange3dRec r;
        if (mdlElement_computeRange(&el, &r))
            el.hdr.dhdr.range = r;
    }
    return words + el.ehdr.elementSize;
}

void setTimes(MSElementDescrP d, double now)
{
    d->el.ehdr.lastModified = now;
    for (MSElementDescrP c = d->h.firstComponent; c; c = c->h.next)
        setTimes(c, now);
}

MSElementDescrP build(ElementRefEntry* e, DgnModelRefP model, MSElementDescrP owner)
{
    MSElementDescrP d = allocFor(e->el());
    if (!d)
        return nullptr;
    d->h.elementRef = e;
    d->h.modelRef = model;
    d->h.isValid = 1;
    d->h.isHeader = complexFlag(e->el()) || !e->children.empty();
    d->h.owner = owner ? owner : (d->h.isHeader ? d : nullptr);
    MSElementDescrP prev = nullptr;
    for (ElementRefEntry* c : e->children) {
        if (c->el()->ehdr.flags & ELMFLAG_Deleted)
            continue;
        MSElementDescrP cd = build(c, model, d);
        if (!cd)
            break;
        cd->h.previous = prev;
        if (prev)
            prev->h.next = cd;
        else
            d->h.firstComponent = cd;
        prev = cd;
    }
    return d;
}

DgnModel* writableModel(DgnModelRefP model)
{
    if (!model || !model->model || model->kind == DgnModelRef::Reference || !model->file || model->file->readOnly)
        return nullptr;
    return model->model;
}

}  // namespace

StatusInt mdlElmdscr_new(MSElementDescrP* out, MSElementDescrP header, MSElementCP element)
{
    if (!out || !element)
        return ERROR;
    *out = nullptr;
    MSElementDescrP d = allocFor(element);
    if (!d)
        return ERROR;
    d->h.isHeader = complexFlag(element);
    if (header)
        appendComponent(header, d);
    else
        d->h.owner = d->h.isHeader ? d : nullptr;
    *out = d;
    return SUCCESS;
}

StatusInt mdlElmdscr_appendDscr(MSElementDescrP header, MSElementDescrP component)
{
    if (!header || !component)
        return ERROR;
    appendComponent(header, component);
    return SUCCESS;
}

StatusInt mdlElmdscr_appendElement(MSElementDescrP header, MSElementCP element)
{
    MSElementDescrP d = nullptr;
    return header ? mdlElmdscr_new(&d, header, element) : ERROR;
}

StatusInt mdlElmdscr_addToChain(MSElementDescrP chain, MSElementDescrP descriptor)
{
    if (!chain || !descriptor)
        return ERROR;
    MSElementDescrP last = chain;
    while (last->h.next)
        last = last->h.next;
    last->h.next = descriptor;
    descriptor->h.previous = last;
    if (chain->h.owner && chain->h.owner != chain)
        for (MSElementDescrP c = descriptor; c; c = c->h.next)
            c->h.owner = chain->h.owner;
    return SUCCESS;
}

void mdlElmdscr_freeAll(MSElementDescrP* descriptor)
{
    if (!descriptor)
        return;
    MSElementDescrP d = *descriptor;
    while (d) {
        MSElementDescrP next = d->h.next;
        mdlElmdscr_freeAll(&d->h.firstComponent);
        dlmSystem_mdlFree(d);
        d = next;
    }
    *descriptor = nullptr;
}

StatusInt mdlElmdscr_duplicate(MSElementDescrP* out, MSElementDescrP descriptor)
{
    if (!out)
        return ERROR;
    *out = descriptor ? copyTree(descriptor, nullptr) : nullptr;
    return *out ? SUCCESS : ERROR;
}

StatusInt mdlElmdscr_duplicateSingle(MSElementDescrP* out, MSElementDescrP descriptor)
{
    if (!out)
        return ERROR;
    *out = nullptr;
    if (!descriptor)
        return ERROR;
    MSElementDescrP d = allocFor(&descriptor->el);
    if (!d)
        return ERROR;
    d->h.modelRef = descriptor->h.modelRef;
    d->h.elementRef = descriptor->h.elementRef;
    d->h.isValid = descriptor->h.isValid;
    d->h.isHeader = complexFlag(&d->el);
    d->h.owner = d->h.isHeader ? d : nullptr;
    *out = d;
    return SUCCESS;
}

StatusInt mdlElmdscr_replaceElement(MSElementDescrP* descriptor, MSElementCP element)
{
    if (!descriptor || !*descriptor || !element)
        return ERROR;
    MSElementDescrP old = *descriptor;
    MSElementDescrP d = allocFor(element);
    if (!d)
        return ERROR;
    d->h = old->h;
    if (d->h.owner == old)
        d->h.owner = d;
    if (d->h.previous)
        d->h.previous->h.next = d;
    else if (d->h.owner && d->h.owner != d && d->h.owner->h.firstComponent == old)
        d->h.owner->h.firstComponent = d;
    if (d->h.next)
        d->h.next->h.previous = d;
    for (MSElementDescrP c = d->h.firstComponent; c; c = c->h.next)
        c->h.owner = d;
    dlmSystem_mdlFree(old);
    *descriptor = d;
    return SUCCESS;
}

int mdlElmdscr_operation(MSElementDescrP descriptor, ElmdscrOperationFunc func, void* userArg, int what)
{
    if (!descriptor || !func)
        return 0;
    for (MSElementDescrP x = descriptor; x; x = (what & ELMDSCR_OP_Chain) ? x->h.next : nullptr) {
        int r = visit(x, false, func, userArg, what);
        if (r)
            return r;
    }
    return 0;
}

int mdlElmdscr_numElements(MSElementDescrP descriptor)
{
    if (!descriptor)
        return 0;
    int n = 1;
    for (MSElementDescrP c = descriptor->h.firstComponent; c; c = c->h.next)
        n += mdlElmdscr_numElements(c);
    return n;
}

StatusInt mdlElmdscr_validate(MSElementDescrP descriptor, DgnModelRefP model)
{
    if (!descriptor)
        return ERROR;
    MSElementDescrP owner = descriptor->h.owner == descriptor ? nullptr : descriptor->h.owner;
    validateTree(descriptor, model, owner);
    return SUCCESS;
}

UInt32 mdlElmdscr_read(MSElementDescrP* out, UInt32 filePos, DgnModelRefP model, int options, UInt32* nextFilePos)
{
    if (out)
        *out = nullptr;
    if (!out || !model || !model->model)
        return 0;
    ElementRefEntry* e = dgnStore_topLevel(dgnStore_findByPos(model->model, filePos));
    if (!e || (e->el()->ehdr.flags & ELMFLAG_Deleted) || dgnStore_isUnreadable(e))
        return 0;
    *out = build(e, model, nullptr);
    if (!*out)
        return 0;
    if (nextFilePos) {
        ElementRefEntry* next = dgnStore_nextTopLevel(model->model, e->filePos);
        *nextFilePos = next ? next->filePos : model->model->nextFilePos;
    }
    return e->filePos;
}

UInt32 mdlElmdscr_readToMaster(MSElementDescrP* out, UInt32 filePos, DgnModelRefP model, int options,
                               UInt32* nextFilePos)
{
    return mdlElmdscr_read(out, filePos, model, options, nextFilePos);
}

UInt32 mdlElmdscr_add(MSElementDescrP descriptor) { return mdlElmdscr_addByModelRef(descriptor, dgnStore_active()); }

UInt32 mdlElmdscr_addByModelRef(MSElementDescrP descriptor, DgnModelRefP model)
{
    DgnModel* m = writableModel(model);
    if (!descriptor || !m)
        return 0;
    validateTree(descriptor, model, nullptr);
    setTimes(descriptor, dgnStore_nowMs());
    ElementRefEntry* e = dgnStore_appendDescr(m, nullptr, descriptor, nullptr);
    return e ? e->filePos : 0;
}

UInt32 mdlElmdscr_rewrite(MSElementDescrP newDescriptor, MSElementDescrP oldDescriptor, UInt32 filePos)
{
    return mdlElmdscr_rewriteByModelRef(newDescriptor, filePos, dgnStore_active());
}

UInt32 mdlElmdscr_rewriteByModelRef(MSElementDescrP newDescriptor, UInt32 filePos, DgnModelRefP model)
{
    DgnModel* m = writableModel(model);
    ElementRefEntry* e = dgnStore_findByPos(m, filePos);
    if (!newDescriptor || !e)
        return 0;
    validateTree(newDescriptor, model, e->parent ? newDescriptor->h.owner : nullptr);
    if (e->parent)
        newDescriptor->el.ehdr.flags |= ELMFLAG_Component;
    setTimes(newDescriptor, dgnStore_nowMs());
    if (!dgnStore_replaceDescr(e, newDescriptor, nullptr))
        return 0;
    newDescriptor->el.ehdr.uniqueId = e->el()->ehdr.uniqueId;
    return e->filePos;
}

StatusInt mdlElmdscr_undoableDelete(MSElementDescrP descriptor, UInt32 filePos, bool display)
{
    ElementRefEntry* e = dgnStore_findByPos(writableModel(dgnStore_active()), filePos);
    if (!e)
        return ERROR;
    dgnStore_markDeleted(e);
    return SUCCESS;
}

bool mdlElmdscr_isSolid(MSElementDescrP descriptor, DgnModelRefP model)
{
    if (!descriptor || !model)
        return false;
    int type = mdlElement_getType(&descriptor->el);
    if (type == ELMTYPE_Solid)
        return true;
    return type == ELMTYPE_CellHeader && descriptor->el.ehdr.elementSize * 2 >= sizeof(ElmComplexHeader) &&
           (descriptor->el.cell3d.cellFlags & CELLFLAG_SolidBody);
}

bool mdlElmdscr_isSheet(MSElementDescrP descriptor, DgnModelRefP model)
{
    if (!descriptor || !model)
        return false;
    int type = mdlElement_getType(&descriptor->el);
    if (type == ELMTYPE_Surface)
        return true;
    return type == ELMTYPE_CellHeader && descriptor->el.ehdr.elementSize * 2 >= sizeof(ElmComplexHeader) &&
           (descriptor->el.cell3d.cellFlags & CELLFLAG_SheetBody);
}

// ---- geometry --------------------------------------------------------------------------

namespace {

bool samePoint(const DPoint3d& a, const DPoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool readPoint(MSElementCP el, size_t offset, bool is3D, DPoint3d& p)
{
    size_t bytes = static_cast<size_t>(el->ehdr.elementSize) * 2;
    size_t need = offset + (is3D ? sizeof(DPoint3d) : sizeof(DPoint2d));
    if (need > bytes || need > static_cast<size_t>(MAX_ELEMENT_SIZE))
        return false;
    double v[3] = {0, 0, 0};
    std::memcpy(v, el->bytes + offset, is3D ? 3 * sizeof(double) : 2 * sizeof(double));
    p = DPoint3d{v[0], v[1], v[2]};
    return true;
}

// Appends the element's own stroke (components included) to the vector.
bool strokeInto(std::vector<DPoint3d>& pts, MSElementDescrP d, double tolerance)
{
    MSElementCP el = &d->el;
    if (!(el->ehdr.flags & ELMFLAG_Graphic) || el->ehdr.elementSize * 2 < static_cast<UInt32>(DISP_HEADER_END))
        return false;
    bool is3D = (el->hdr.dhdr.props & DISPPROP_3d) != 0;
    size_t step = is3D ? sizeof(DPoint3d) : sizeof(DPoint2d);
    std::vector<DPoint3d> own;
    int type = mdlElement_getType(el);
    switch (type) {
    case ELMTYPE_Line: {
        DPoint3d a, b;
        if (!readPoint(el, ELM_OFFSET_3D2D(is3D, ElmLine, start), is3D, a) ||
            !readPoint(el, ELM_OFFSET_3D2D(is3D, ElmLine, end), is3D, b))
            return false;
        own = {a, b};
        break;
    }
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString: {
        const size_t first = ELM_OFFSET(ElmPointList3d, vertex);
        if (el->ehdr.elementSize * 2 < first)
            return false;
        UInt32 n = el->points3d.numVerts;
        for (UInt32 i = 0; i < n; ++i) {
            DPoint3d p;
            if (!readPoint(el, first + i * step, is3D, p))
                return false;
            own.push_back(p);
        }
        break;
    }
    case ELMTYPE_Arc:
    case ELMTYPE_Ellipse: {
        bool arc = type == ELMTYPE_Arc;
        if (el->ehdr.elementSize * 2 < static_cast<UInt32>(mdlElement_fixedSize(type, is3D)))
            return false;
        double a = arc ? el->arc3d.primary : el->ellipse3d.primary;
        double b = arc ? el->arc3d.secondary : el->ellipse3d.secondary;
        double start = arc ? el->arc3d.startAngle : 0.0;
        double sweep = arc ? el->arc3d.sweepAngle : 2 * M_PI;
        DPoint3d origin;
        if (!readPoint(el, arc ? ELM_OFFSET_3D2D(is3D, ElmArc, origin) : ELM_OFFSET_3D2D(is3D, ElmEllipse, origin), is3D,
                       origin))
            return false;
        // The rotation: a quaternion (w, x, y, z) in 3-D, degrees in 2-D.
        double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        if (is3D) {
            const double* q = arc ? el->arc3d.quat : el->ellipse3d.quat;
            double w = q[0], x = q[1], y = q[2], z = q[3];
            double n2 = w * w + x * x + y * y + z * z;
            if (n2 > 0) {
                double s = 2.0 / n2;
                R[0] = 1 - s * (y * y + z * z), R[1] = s * (x * y - w * z), R[2] = s * (x * z + w * y);
                R[3] = s * (x * y + w * z), R[4] = 1 - s * (x * x + z * z), R[5] = s * (y * z - w * x);
                R[6] = s * (x * z - w * y), R[7] = s * (y * z + w * x), R[8] = 1 - s * (x * x + y * y);
            }
        } else {
            double rot = (arc ? el->arc2d.rotation : el->ellipse2d.rotation) * M_PI / 180.0;
            R[0] = std::cos(rot), R[1] = -std::sin(rot), R[3] = std::sin(rot), R[4] = std::cos(rot);
        }
        double radius = std::max(std::fabs(a), std::fabs(b));
        double tol = tolerance > 0 ? tolerance : 1.0;
        int segments = 4;
        if (radius > tol) {
            double angle = 2 * std::acos(1 - tol / radius);
            segments = static_cast<int>(std::ceil(std::fabs(sweep) / angle));
        }
        segments = std::clamp(segments, 4, 10000);
        for (int i = 0; i <= segments; ++i) {
            double t = start + sweep * i / segments;
            if (i == segments && !arc)
                t = start;  // a full ellipse closes exactly
            double lx = a * std::cos(t), ly = b * std::sin(t);
            own.push_back(DPoint3d{origin.x + R[0] * lx + R[1] * ly, origin.y + R[3] * lx + R[4] * ly,
                                   origin.z + R[6] * lx + R[7] * ly});
        }
        break;
    }
    case ELMTYPE_ComplexChain:
    case ELMTYPE_ComplexShape:
        for (MSElementDescrP c = d->h.firstComponent; c; c = c->h.next)
            if (!strokeInto(pts, c, tolerance))
                return false;
        return true;
    default:
        return false;
    }
    size_t first = (!pts.empty() && !own.empty() && samePoint(pts.back(), own.front())) ? 1 : 0;
    pts.insert(pts.end(), own.begin() + static_cast<std::ptrdiff_t>(first), own.end());
    return true;
}

}  // namespace

StatusInt mdlElmdscr_stroke(DPoint3d** points, int* numPoints, MSElementDescrP descriptor, double tolerance)
{
    if (points)
        *points = nullptr;
    if (numPoints)
        *numPoints = 0;
    if (!points || !numPoints || !descriptor)
        return ERROR;
    std::vector<DPoint3d> pts;
    if (!strokeInto(pts, descriptor, tolerance))
        return ERROR;
    if (!pts.empty()) {
        *points = static_cast<DPoint3d*>(dlmSystem_mdlMalloc(pts.size() * sizeof(DPoint3d)));
        if (!*points)
            return ERROR;
        std::memcpy(*points, pts.data(), pts.size() * sizeof(DPoint3d));
    }
    *numPoints = static_cast<int>(pts.size());
    return SUCCESS;
}

StatusInt mdlElmdscr_createShapeWithHoles(MSElementDescrP* out, MSElementDescrP solid, MSElementDescrP holes)
{
    if (out)
        *out = nullptr;
    if (!out || !solid || !holes)
        return ERROR;
    bool is3D = (solid->el.ehdr.flags & ELMFLAG_Graphic) && (solid->el.hdr.dhdr.props & DISPPROP_3d);
    auto cell = static_cast<MSElementP>(dlmSystem_mdlCalloc(1, 512));
    if (!cell)
        return ERROR;
    mdlElement_init(cell, ELMTYPE_CellHeader, is3D);
    cell->ehdr.level = solid->el.ehdr.level;
    MSElementDescrP header = nullptr;
    StatusInt status = mdlElmdscr_new(&header, nullptr, cell);
    dlmSystem_mdlFree(cell);
    if (status != SUCCESS || !header)
        return ERROR;
    auto addCopy = [&](MSElementDescrP source, bool hole) {
        MSElementDescrP copy = nullptr;
        if (mdlElmdscr_duplicate(&copy, source) != SUCCESS || !copy)
            return false;
        if ((copy->el.ehdr.flags & ELMFLAG_Graphic) && copy->el.ehdr.elementSize * 2 >= static_cast<UInt32>(DISP_HEADER_END)) {
            if (hole)
                copy->el.hdr.dhdr.props |= DISPPROP_Hole;
            else
                copy->el.hdr.dhdr.props &= static_cast<UInt16>(~DISPPROP_Hole);
        }
        return mdlElmdscr_appendDscr(header, copy) == SUCCESS;
    };
    bool ok = addCopy(solid, false);
    for (MSElementDescrP h = holes; ok && h; h = h->h.next)
        ok = addCopy(h, true);
    if (!ok) {
        mdlElmdscr_freeAll(&header);
        return ERROR;
    }
    mdlElmdscr_validate(header, nullptr);
    *out = header;
    return SUCCESS;
}

bool mdlElmdscr_isGroupedHole(MSElementDescrP descriptor)
{
    if (!descriptor || !descriptor->h.isHeader || mdlElement_getType(&descriptor->el) != ELMTYPE_CellHeader)
        return false;
    int count = 0;
    for (MSElementDescrP c = descriptor->h.firstComponent; c; c = c->h.next, ++count) {
        const MSElement& el = c->el;
        if (!(el.ehdr.flags & ELMFLAG_Graphic) || el.ehdr.elementSize * 2 < static_cast<UInt32>(DISP_HEADER_END))
            return false;
        bool hole = (el.hdr.dhdr.props & DISPPROP_Hole) != 0;
        if (hole != (count > 0))
            return false;
    }
    return count >= 2;
}
