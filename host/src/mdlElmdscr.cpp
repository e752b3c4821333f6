#include "mdlElmdscr.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
        if (hasComponentFields(mdlElement_getType(&el)) && el.ehdr.elementSize * 2 >= 112) {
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
    if (!e || (e->el()->ehdr.flags & ELMFLAG_Deleted))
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
    return type == ELMTYPE_CellHeader && descriptor->el.ehdr.elementSize * 2 >= 112 &&
           (descriptor->el.cell3d.cellFlags & CELLFLAG_SolidBody);
}

bool mdlElmdscr_isSheet(MSElementDescrP descriptor, DgnModelRefP model)
{
    if (!descriptor || !model)
        return false;
    int type = mdlElement_getType(&descriptor->el);
    if (type == ELMTYPE_Surface)
        return true;
    return type == ELMTYPE_CellHeader && descriptor->el.ehdr.elementSize * 2 >= 112 &&
           (descriptor->el.cell3d.cellFlags & CELLFLAG_SheetBody);
}
