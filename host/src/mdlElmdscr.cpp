// Element descriptors: building, copying and freeing chains, reading and writing them in models, stroking.
#include "mdlElmdscr.h"
#include "mdlElmdscrDriver.h"

#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "dgnStore.h"
#include "dlmSystem.h"
#include "mdlCellPrivate.h"
#include "mdlColor.h"
#include "mdlElement.h"
#include "mdlLinkage.h"
#include "mdlRefFile.h"
#include "mdlView.h"
#include "msRotMatrix.h"
#include "msWindow.h"

namespace {

// Turns the element's size, counted in 16-bit words, into bytes and clamps it between the header
// size and the largest record. Copies sized by it therefore cover at least the header and do not
// exceed MAX_ELEMENT_SIZE, whatever the size field says.
size_t recordBytes(MSElementCP el)
{
    size_t bytes = static_cast<size_t>(el->ehdr.elementSize) * 2;
    return std::min(std::max(bytes, static_cast<size_t>(ELM_HEADER_SIZE)), static_cast<size_t>(MAX_ELEMENT_SIZE));
}

// Allocates a descriptor whose trailing record is cut to the element's size, but with at least 512
// bytes of room, so a small record can grow a little in place. With the clamps not in play, a
// record of 100 words copies 200 bytes into 512 of room, and one of 400 words gets exactly 800.
// The zeroed allocation leaves the links, owner and flags empty for the caller to fill in. Returns
// null when memory runs out.
MSElementDescrP allocFor(MSElementCP el)
{
    size_t bytes = recordBytes(el);
    size_t room = std::max(bytes, static_cast<size_t>(512));
    auto* d = static_cast<MSElementDescrP>(dlmSystem_mdlCalloc(1, offsetof(MSElementDescr, el) + room));
    if (d)
        std::memcpy(&d->el, el, bytes);
    return d;
}

// Tells a header by the record's own flag; a descriptor's isHeader can also be set for other
// reasons, as in appendComponent and build.
bool complexFlag(MSElementCP el) { return (el->ehdr.flags & ELMFLAG_Complex) != 0; }

// Links the component, with the siblings that already follow it, behind the header's last
// component. Nothing is copied: from here on freeing the header frees them too. The end of the
// list is found by walking it, so the cost grows with the number of components.
void appendComponent(MSElementDescrP header, MSElementDescrP component)
{
    header->h.isHeader = 1;
    // A header at the top level is marked by owning itself; other functions compare owner with the
    // descriptor to tell a top header from a component.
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
    // The component may bring a chain along, so the owner is set on its following siblings as
    // well.
    for (MSElementDescrP c = component; c; c = c->h.next)
        c->h.owner = header;
}

// Copies the descriptor and its components recursively, but not the siblings that follow it. The
// top of the copy is called with a null owner and then follows the usual rule: a header owns
// itself, a single element has no owner. Links are built anew, so no pointer in the copy leads
// back into the source's tree, while modelRef and elementRef still name the same model and store
// entry.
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

// Visits a header before its components and stops at the first nonzero result, which travels up
// unchanged. A header is passed over when the Headers bit is missing, yet its components are still
// visited if their bit is set. A top-level element that is not a header is visited whatever the
// bits say.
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

// The types whose record holds the word total and component count that validateTree rewrites.
bool hasComponentFields(int type)
{
    return type == ELMTYPE_CellHeader || type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain ||
           type == ELMTYPE_ComplexShape || type == ELMTYPE_Surface || type == ELMTYPE_Solid;
}

// An exactly zero range stands for one not yet computed; validateTree fills in such ranges on
// single elements.
bool rangeIsZero(const DRange3dRec& r)
{
    return r.lowX == 0 && r.lowY == 0 && r.lowZ == 0 && r.highX == 0 && r.highY == 0 && r.highZ == 0;
}

// Makes the records agree with the tree, from the bottom up, and returns the words of the element
// plus those of its descendants. Components must be done first because a header's range, word
// total and count come from them. For a header of 50 words with two lines of 30 words, each line
// returns 30, componentWords becomes 60 and the call returns 110. A null owner means the top
// level, which clears the Component flag.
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
    // The range may be touched only when the record is flagged graphic and is long enough to hold
    // the whole display header.
    bool graphic = (el.ehdr.flags & ELMFLAG_Graphic) && el.ehdr.elementSize * 2 >= static_cast<UInt32>(DISP_HEADER_END);
    UInt32 words = 0;
    int count = 0;
    if (d->h.isHeader) {
        el.ehdr.flags |= ELMFLAG_Complex;
        DRange3dRec total{0, 0, 0, 0, 0, 0};
        // The union starts from the first component's range instead of from zeros; otherwise the
        // origin would be pulled in. Components spanning x 10 to 20 and 30 to 40 give 10 to 40,
        // not 0 to 40.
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
                    total = {std::min(total.lowX, r.lowX),   std::min(total.lowY, r.lowY),
                             std::min(total.lowZ, r.lowZ),   std::max(total.highX, r.highX),
                             std::max(total.highY, r.highY), std::max(total.highZ, r.highZ)};
                any = true;
            }
        }
        // componentWords covers all levels below the header, while numComponents counts direct
        // components and is capped at 65535 to fit its 16 bits.
        if (hasComponentFields(mdlElement_getType(&el)) && el.ehdr.elementSize * 2 >= sizeof(ElmComplexHeader)) {
            el.complexHdr.componentWords = words;
            el.complexHdr.numComponents = static_cast<UInt16>(std::min(count, 0xFFFF));
        }
        // A header without graphic components keeps the range it had. On a single element a range
        // that is not all zero also stays as it is.
        if (graphic && any)
            el.hdr.dhdr.range = total;
    } else if (graphic && rangeIsZero(el.hdr.dhdr.range)) {
        DRange3dRec r;
        if (mdlElement_computeRange(&el, &r))
            el.hdr.dhdr.range = r;
    }
    return words + el.ehdr.elementSize;
}

// Puts the same time on the element and its whole subtree; siblings of the descriptor are left
// alone.
void setTimes(MSElementDescrP d, double now)
{
    d->el.ehdr.lastModified = now;
    for (MSElementDescrP c = d->h.firstComponent; c; c = c->h.next)
        setTimes(c, now);
}

// Builds a descriptor tree from a store entry, copying the records, and keeps the entry in
// elementRef. Deleted children are left out, so the tree can have fewer components than the entry
// has children.
MSElementDescrP build(ElementRefEntry* e, DgnModelRefP model, MSElementDescrP owner)
{
    MSElementDescrP d = allocFor(e->el());
    if (!d)
        return nullptr;
    d->h.elementRef = e;
    d->h.modelRef = model;
    d->h.isValid = 1;
    // An entry with children counts as a header even when its record lacks the Complex flag, so
    // that its components are walked like those of other headers.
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

// The gate for adding, rewriting and deleting: yields null for a missing model, for a reference
// attachment and for a file that is absent or read-only.
DgnModel* writableModel(DgnModelRefP model)
{
    if (!model || !model->model || model->kind == DgnModelRef::Reference || !model->file || model->file->readOnly)
        return nullptr;
    return model->model;
}

}  // namespace

// Wraps a copy of the element in a descriptor; the caller keeps its own record. Given a header,
// the new descriptor also becomes the header's last component, so it must then be freed through
// the header and not through the returned pointer as well.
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

// Takes over the component itself without copying it, along with the siblings behind it. The
// caller must not free it separately afterwards.
StatusInt mdlElmdscr_appendDscr(MSElementDescrP header, MSElementDescrP component)
{
    if (!header || !component)
        return ERROR;
    appendComponent(header, component);
    return SUCCESS;
}

StatusInt mdlElmdscr_appendElement(MSElementDescrP header, MSElementCP element)
{
    // The local pointer can be dropped, since the header's component list holds the new
    // descriptor.
    MSElementDescrP d = nullptr;
    return header ? mdlElmdscr_new(&d, header, element) : ERROR;
}

// Appends the descriptor and whatever follows it to the end of the chain. The chain may be given
// by one of its inner members, as the search runs forward from there.
StatusInt mdlElmdscr_addToChain(MSElementDescrP chain, MSElementDescrP descriptor)
{
    if (!chain || !descriptor)
        return ERROR;
    MSElementDescrP last = chain;
    while (last->h.next)
        last = last->h.next;
    last->h.next = descriptor;
    descriptor->h.previous = last;
    // When the chain consists of components, the newcomers get the same owner. In a top-level
    // chain the members keep their own, so that a header there still owns itself.
    if (chain->h.owner && chain->h.owner != chain)
        for (MSElementDescrP c = descriptor; c; c = c->h.next)
            c->h.owner = chain->h.owner;
    return SUCCESS;
}

// Frees the descriptor, the siblings after it and the components below them, then clears the
// caller's pointer. Siblings before it are not freed and nothing is unlinked: calling this on a
// component or an inner chain member would leave its neighbour or owner pointing at freed memory.
// A null descriptor is accepted.
void mdlElmdscr_freeAll(MSElementDescrP* descriptor)
{
    if (!descriptor)
        return;
    MSElementDescrP d = *descriptor;
    while (d) {
        // The next link has to be read before the node that holds it is freed.
        MSElementDescrP next = d->h.next;
        mdlElmdscr_freeAll(&d->h.firstComponent);
        dlmSystem_mdlFree(d);
        d = next;
    }
    *descriptor = nullptr;
}

// Copies one descriptor with its components; siblings behind it are not taken along. A null
// descriptor gives ERROR and a null result.
StatusInt mdlElmdscr_duplicate(MSElementDescrP* out, MSElementDescrP descriptor)
{
    if (!out)
        return ERROR;
    *out = descriptor ? copyTree(descriptor, nullptr) : nullptr;
    return *out ? SUCCESS : ERROR;
}

// Copies the record without its components. A complex element still comes out marked as a header,
// with an empty component list.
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

// Puts a new record in the place of the old one. A fresh descriptor is allocated because the new
// record may be larger than the old one's room; the links are copied whole and the neighbours'
// pointers turned to the new address. The old descriptor is freed, so other pointers the caller
// holds to it become invalid, while *descriptor is updated. On ERROR the tree is unchanged.
StatusInt mdlElmdscr_replaceElement(MSElementDescrP* descriptor, MSElementCP element)
{
    if (!descriptor || !*descriptor || !element)
        return ERROR;
    MSElementDescrP old = *descriptor;
    MSElementDescrP d = allocFor(element);
    if (!d)
        return ERROR;
    // This brings over isHeader, isValid and the component list too, so the header state follows
    // the old descriptor and not the new record's flags.
    d->h = old->h;
    if (d->h.owner == old)
        d->h.owner = d;
    // Something must lead to the new descriptor: the previous sibling's next link, or for a first
    // component the owner's firstComponent. A self-owning top header has neither and is reached
    // through *descriptor.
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

// Runs the function over the descriptor, or over it and its following siblings when the Chain bit
// is set, and returns the first nonzero result, 0 if there was none. The next link is read after
// the function has run, so the function must not free or replace the descriptor it is given.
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

// Counts the descriptor and its descendants but not its siblings: a cell with three lines gives 4.
int mdlElmdscr_numElements(MSElementDescrP descriptor)
{
    if (!descriptor)
        return 0;
    int n = 1;
    for (MSElementDescrP c = descriptor->h.firstComponent; c; c = c->h.next)
        n += mdlElmdscr_numElements(c);
    return n;
}

// For a top-level descriptor the owner is passed as null, for a component its real owner, so that
// the Component flag comes out right. Validating a component does not update the headers above it;
// their ranges and counts change only when they are validated themselves.
StatusInt mdlElmdscr_validate(MSElementDescrP descriptor, DgnModelRefP model)
{
    if (!descriptor)
        return ERROR;
    MSElementDescrP owner = descriptor->h.owner == descriptor ? nullptr : descriptor->h.owner;
    validateTree(descriptor, model, owner);
    return SUCCESS;
}

// Reads the element at a file position as a descriptor tree that the caller must free. Returns the
// position it was read from, or 0 on failure. Deleted, unreadable and corrupt entries fail, with
// *out null and *nextFilePos untouched.
UInt32 mdlElmdscr_read(MSElementDescrP* out, UInt32 filePos, DgnModelRefP model, int options, UInt32* nextFilePos)
{
    if (out)
        *out = nullptr;
    if (!out || !model || !model->model)
        return 0;
    // A position that belongs to a component is moved up to its top-level element, so the returned
    // position can differ from the one asked for.
    ElementRefEntry* e = dgnStore_topLevel(dgnStore_findByPos(model->model, filePos));
    if (!e || (e->el()->ehdr.flags & ELMFLAG_Deleted) || dgnStore_isUnreadable(e) || e->corrupt)
        return 0;
    *out = build(e, model, nullptr);
    if (!*out)
        return 0;
    // Lets a caller step through the model. After the last element the model's own nextFilePos is
    // handed out.
    if (nextFilePos) {
        ElementRefEntry* next = dgnStore_nextTopLevel(model->model, e->filePos);
        *nextFilePos = next ? next->filePos : model->model->nextFilePos;
    }
    return e->filePos;
}

UInt32 mdlElmdscr_readToMaster(MSElementDescrP* out, UInt32 filePos, DgnModelRefP model, int options,
                               UInt32* nextFilePos)
{
    UInt32 read = mdlElmdscr_read(out, filePos, model, options, nextFilePos);
    // Every reference is read through its transform, also one of scale 1
    // whose attachment is displaced.
    Transform toMaster;
    // A nonzero result means that out and model were both valid, so they can be used here without
    // another check. If no transform is obtained, the descriptor is still returned, in the
    // reference's own coordinates.
    if (read && model->kind == DgnModelRef::Reference && mdlRefFile_getTransformToMaster(&toMaster, model) == SUCCESS)
        mdlElmdscr_transform(out, &toMaster);
    return read;
}

UInt32 mdlElmdscr_add(MSElementDescrP descriptor) { return mdlElmdscr_addByModelRef(descriptor, dgnStore_active()); }

// Adds the descriptor to the end of a writable model and returns its file position, 0 when it was
// cancelled or failed. Unless the hook supplies a replacement, the caller's own descriptor is
// validated and stamped in place. It remains the caller's to free in either case.
UInt32 mdlElmdscr_addByModelRef(MSElementDescrP descriptor, DgnModelRefP model)
{
    DgnModel* m = writableModel(model);
    if (!descriptor || !m)
        return 0;
    // An application's element-written hook may cancel the append or hand
    // back a changed copy to write instead.
    MSElementDescrP changed = nullptr;
    int answer = dgnhost_fireElmDscrWritten(ELMWRITE_Append, model, 0, descriptor, nullptr, &changed);
    if (answer == ELMWRITE_Cancelled) {
        mdlElmdscr_freeAll(&changed);
        return 0;
    }
    // UseOutput without a supplied descriptor falls back to the caller's. When a replacement is
    // used, the caller's descriptor is neither validated nor stamped.
    MSElementDescrP written = answer == ELMWRITE_UseOutput && changed ? changed : descriptor;
    // This must come before the append, so that the stored records carry final ranges, counts,
    // flags and times.
    validateTree(written, model, nullptr);
    setTimes(written, dgnStore_nowMs());
    ElementRefEntry* e = dgnStore_appendDescr(m, nullptr, written, nullptr);
    // The hook's copy belongs to this function and is freed whatever the answer was; the pointer
    // may still be null here.
    mdlElmdscr_freeAll(&changed);
    return e ? e->filePos : 0;
}

UInt32 mdlElmdscr_rewrite(MSElementDescrP newDescriptor, MSElementDescrP oldDescriptor, UInt32 filePos)
{
    return mdlElmdscr_rewriteByModelRef(newDescriptor, filePos, dgnStore_active());
}

// Replaces the stored element at filePos, which may be a component, and returns the position of
// its entry, or 0 on failure. The new descriptor is validated and stamped in place before it is
// stored.
UInt32 mdlElmdscr_rewriteByModelRef(MSElementDescrP newDescriptor, UInt32 filePos, DgnModelRefP model)
{
    DgnModel* m = writableModel(model);
    ElementRefEntry* e = dgnStore_findByPos(m, filePos);
    if (!newDescriptor || !e)
        return 0;
    validateTree(newDescriptor, model, e->parent ? newDescriptor->h.owner : nullptr);
    // A standalone descriptor has no owner, so validateTree clears its Component flag. The entry
    // being replaced has a parent, so the flag is put back.
    if (e->parent)
        newDescriptor->el.ehdr.flags |= ELMFLAG_Component;
    setTimes(newDescriptor, dgnStore_nowMs());
    if (!dgnStore_replaceDescr(e, newDescriptor, nullptr))
        return 0;
    // The caller's descriptor takes over the id the stored element carries after the replacement.
    newDescriptor->el.ehdr.uniqueId = e->el()->ehdr.uniqueId;
    return e->filePos;
}

StatusInt mdlElmdscr_undoableDelete(MSElementDescrP descriptor, UInt32 filePos, bool display)
{
    // The position is looked up in the active model, and through writableModel, so nothing is
    // marked in a read-only file or a reference.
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
    // The record must reach to the end of the complex header before the cell flags are looked at.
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

// Compares exactly, without a tolerance: strokes are joined just where their end points are
// identical.
bool samePoint(const DPoint3d& a, const DPoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Reads a point at a byte offset, with z set to 0 for 2-D records. A point that would reach past
// the record's stated size or the largest record gives false and leaves p unchanged. Copying
// through memcpy means the offset need not be aligned for doubles.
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
    // Points lie 24 bytes apart in 3-D records and 16 bytes apart in 2-D ones.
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
        // The vertex list starts at the same offset in both layouts; just the spacing differs.
        // readPoint checks each point against the record's size, so a vertex count larger than the
        // record holds makes the whole stroke fail instead of reading beyond it.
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
        if (!readPoint(el, arc ? ELM_OFFSET_3D2D(is3D, ElmArc, origin) : ELM_OFFSET_3D2D(is3D, ElmEllipse, origin),
                       is3D, origin))
            return false;
        // The rotation: a quaternion (w, x, y, z) in 3-D, degrees in 2-D.
        double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // Dividing by the squared length makes a quaternion that is not of unit length give a
        // proper rotation too. A zero quaternion leaves the identity set above.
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
        // The segment count keeps the gap between chord and curve within the tolerance, measured
        // on a circle of the larger radius: a chord over angle t strays by r(1 - cos(t/2)), hence
        // t = 2 acos(1 - tol/r). With radius 100 and tolerance 1, t is about 0.283 radians, so a
        // full circle takes 23 segments and a quarter 6. A tolerance of zero or less is replaced
        // by 1.
        double radius = std::max(std::fabs(a), std::fabs(b));
        double tol = tolerance > 0 ? tolerance : 1.0;
        int segments = 4;
        // At or below the tolerance the minimum of four segments stands. The test also keeps a
        // zero radius out of the division.
        if (radius > tol) {
            double angle = 2 * std::acos(1 - tol / radius);
            segments = static_cast<int>(std::ceil(std::fabs(sweep) / angle));
        }
        // The upper limit bounds the number of points when the tolerance is tiny against the
        // radius; the gap may then be larger than was asked for.
        segments = std::clamp(segments, 4, 10000);
        for (int i = 0; i <= segments; ++i) {
            double t = start + sweep * i / segments;
            if (i == segments && !arc)
                t = start;  // a full ellipse closes exactly
            // The point lies in the ellipse's own plane with a local z of 0, so the third column
            // of R is not needed.
            double lx = a * std::cos(t), ly = b * std::sin(t);
            own.push_back(DPoint3d{origin.x + R[0] * lx + R[1] * ly, origin.y + R[3] * lx + R[4] * ly,
                                   origin.z + R[6] * lx + R[7] * ly});
        }
        break;
    }
    // Components write straight into pts in their order, which lets the join below merge the end
    // of one with the start of the next. A component that cannot be stroked makes the whole chain
    // fail.
    case ELMTYPE_ComplexChain:
    case ELMTYPE_ComplexShape:
        for (MSElementDescrP c = d->h.firstComponent; c; c = c->h.next)
            if (!strokeInto(pts, c, tolerance))
                return false;
        return true;
    default: return false;
    }
    // Leaves out a first point equal to the last one already there. A line from (0,0) to (1,0)
    // followed by one from (1,0) to (1,1) gives three points, not four.
    size_t first = (!pts.empty() && !own.empty() && samePoint(pts.back(), own.front())) ? 1 : 0;
    pts.insert(pts.end(), own.begin() + static_cast<std::ptrdiff_t>(first), own.end());
    return true;
}

}  // namespace

// Strokes the descriptor into an array from the MDL allocator, which the caller has to free. Both
// outputs are cleared before the checks, so on ERROR they hold null and 0. A stroke without points
// succeeds with a null array and a count of 0.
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

// Builds a cell from copies of the solid and of each member of the holes chain; the inputs stay
// with the caller. Siblings behind the solid are not taken along. The result has the form that
// mdlElmdscr_isGroupedHole recognises: the solid first without the Hole bit, then holes with it.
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
    // mdlElmdscr_new has copied the record, so the temporary one can go whether or not the call
    // succeeded.
    dlmSystem_mdlFree(cell);
    if (status != SUCCESS || !header)
        return ERROR;
    auto addCopy = [&](MSElementDescrP source, bool hole) {
        MSElementDescrP copy = nullptr;
        if (mdlElmdscr_duplicate(&copy, source) != SUCCESS || !copy)
            return false;
        if ((copy->el.ehdr.flags & ELMFLAG_Graphic) &&
            copy->el.ehdr.elementSize * 2 >= static_cast<UInt32>(DISP_HEADER_END)) {
            // The bit is set or cleared explicitly, because the source may carry the opposite
            // value. The solid may, for instance, have served as a hole elsewhere.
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
    // Freeing the header also frees the copies already appended to it.
    if (!ok) {
        mdlElmdscr_freeAll(&header);
        return ERROR;
    }
    // Gives the cell its range, word total and component count. The null model leaves the new tree
    // tied to no model.
    mdlElmdscr_validate(header, nullptr);
    *out = header;
    return SUCCESS;
}

// Checks the direct components of a cell: the first must lack the Hole bit and those after it must
// have it. At least two are needed, so a lone solid does not count. A component without a display
// header rules the cell out.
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

// ---- properties, fill, display ---------------------------------------------------------

namespace {

// Calls f for the descriptor's element and those of its components (not the
// rest of its chain).
template <typename F>
void forEachInTree(MSElementDescrP d, F f)
{
    // The function runs on an element before its components, and a component's next link is read
    // after it has run. It may change records in place but must not free or replace descriptors;
    // relayoutTree walks by itself for that reason.
    f(d);
    for (MSElementDescrP c = d->h.firstComponent; c; c = c->h.next)
        forEachInTree(c, f);
}

// A null value leaves the bit as it is, and so does a record that is not graphic.
void setPropBit(MSElement& el, UInt16 bit, const bool* value)
{
    if (value && (el.ehdr.flags & ELMFLAG_Graphic))
        el.hdr.dhdr.props = static_cast<UInt16>(*value ? el.hdr.dhdr.props | bit : el.hdr.dhdr.props & ~bit);
}

// One log for the whole process, filled by mdlElmdscr_display and emptied by
// dgnhost_resetDisplayLog.
std::vector<DisplayRecord>& displayLog()
{
    static std::vector<DisplayRecord> log;
    return log;
}

}  // namespace

// Applies the settings to the element and all levels of its components, not to its siblings. New,
// Modified and ViewIndependent are set here bit by bit; for these a null pointer means unchanged.
StatusInt mdlElmdscr_setProperties(MSElementDescrP descriptor, const UInt32* level, const UInt32* graphicGroup,
                                   const int* elementClass, const bool* locked, const bool* newElement,
                                   const bool* modified, const bool* viewIndependent, const bool* hole)
{
    if (!descriptor)
        return ERROR;
    forEachInTree(descriptor, [&](MSElementDescrP d) {
        mdlElement_setProperties(&d->el, level, graphicGroup, elementClass, locked, nullptr, hole);
        setPropBit(d->el, DISPPROP_New, newElement);
        setPropBit(d->el, DISPPROP_Modified, modified);
        setPropBit(d->el, DISPPROP_ViewIndependent, viewIndependent);
    });
    return SUCCESS;
}

// Gives the element a fill in its own line colour. An element that already has a fill colour is
// left untouched and counts as success. Since the descriptor may be replaced, *descriptor can
// point to a new address afterwards.
StatusInt mdlElmdscr_addFill(MSElementDescrP* descriptor)
{
    if (!descriptor || !*descriptor)
        return ERROR;
    UInt32 color = 0;
    if (mdlElement_getFillColor(&color, &(*descriptor)->el) == SUCCESS)
        return SUCCESS;
    // The change is made in a buffer of the largest record size, because the fill makes the record
    // longer than the descriptor's room may allow. mdlElmdscr_replaceElement then allocates what
    // the result needs.
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElementP el = reinterpret_cast<MSElementP>(buffer.data());
    std::memcpy(el, &(*descriptor)->el, recordBytes(&(*descriptor)->el));
    if (mdlElement_setFillColor(el, el->hdr.dhdr.color) != SUCCESS)
        return ERROR;
    return mdlElmdscr_replaceElement(descriptor, el);
}

StatusInt mdlElmdscr_stripFill(MSElementDescrP* descriptor)
{
    if (!descriptor || !*descriptor)
        return ERROR;
    // Removing a linkage never grows the record: the descriptor keeps its room.
    return mdlElement_stripFill(&(*descriptor)->el);
}

// Logs the whole chain, header before components, unlike mdlElmdscr_extendedDisplayToWindow, which
// takes one tree.
StatusInt mdlElmdscr_display(MSElementDescrP descriptor, DgnModelRefP, int drawMode)
{
    if (!descriptor)
        return ERROR;
    for (MSElementDescrP d = descriptor; d; d = d->h.next)
        forEachInTree(d, [&](MSElementDescrP x) {
            displayLog().push_back({x->el.ehdr.uniqueId, mdlElement_getType(&x->el), drawMode});
        });
    return SUCCESS;
}

namespace {
// The element's strokes as pixels of the record's rectangle: the view's
// rotation applied to the point less the view's origin, the view's extent
// across the rectangle, y upward. Elements without strokable geometry
// (headers, texts) draw nothing.
void strokeIntoRect(WindowDrawRecord& r, MSElementDescrP element)
{
    // The caller walks the tree and passes the components one by one, so stroking a header here as
    // well would draw them twice.
    if (element->h.firstComponent)
        return;
    std::vector<DPoint3d> points;
    if (!strokeInto(points, element, 0.0) || points.empty())
        return;
    const double width = r.rect.corner.x - r.rect.origin.x, height = r.rect.corner.y - r.rect.origin.y;
    // An extent of zero or less is replaced by 1 to keep it out of the division below.
    const double ex = r.viewExtent.x > 0 ? r.viewExtent.x : 1, ey = r.viewExtent.y > 0 ? r.viewExtent.y : 1;
    std::vector<Point2d> pixels;
    for (size_t i = 0; i < points.size(); ++i) {
        const double d[3] = {points[i].x - r.viewOrigin.x, points[i].y - r.viewOrigin.y, points[i].z - r.viewOrigin.z};
        const double vx = r.viewRotation[0] * d[0] + r.viewRotation[1] * d[1] + r.viewRotation[2] * d[2];
        const double vy = r.viewRotation[3] * d[0] + r.viewRotation[4] * d[1] + r.viewRotation[5] * d[2];
        // Window y grows downward, so it is subtracted from the bottom edge. With a rectangle from
        // (10,20) to (210,120), an extent of 100 by 50 and a point at 25, 10 in the view, x is 10
        // + 0.25 * 200 = 60 and y is 120 - 0.2 * 100 = 100. Points outside the extent are not
        // clipped.
        pixels.push_back(Point2d{r.rect.origin.x + int(std::lround(vx / ex * width)),
                                 r.rect.corner.y - int(std::lround(vy / ey * height))});
    }
    RgbColorDef rgb{};
    const bool graphic = element->el.ehdr.flags & ELMFLAG_Graphic;
    // Black is used for elements without a colour of their own or whose colour cannot be resolved.
    if (!graphic || mdlColor_rgbColorFromRawColor(&rgb, element->el.hdr.dhdr.color, nullptr) != SUCCESS)
        rgb = RgbColorDef{0, 0, 0};
    // Strokes and colours are added together, so the same index in both lists belongs to one
    // element.
    r.strokes.push_back(std::move(pixels));
    r.strokeColours.push_back(UInt32(rgb.red) << 16 | UInt32(rgb.green) << 8 | rgb.blue);
}
}  // namespace

// Records a drawing of one descriptor tree in the window's log. Rotation may be null and then
// counts as the identity; a null window, rectangle, flags, origin, extent or descriptor gives
// ERROR and no record.
StatusInt mdlElmdscr_extendedDisplayToWindow(MSWindow* window, const BSIRect* rect, const ViewFlags* flags,
                                             const DPoint3d* origin, const DPoint3d* extent, const RotMatrix* rotation,
                                             bool displayFlag, bool extraFlag, MSElementDescrP descriptor, DgnModelRefP)
{
    if (!window || !rect || !flags || !origin || !extent || !descriptor)
        return ERROR;
    WindowDrawRecord r{};
    r.kind = WINDOWDRAW_Elements;
    r.rect = *rect;
    std::copy(std::begin(flags->words), std::end(flags->words), r.viewFlags);
    r.viewOrigin = *origin;
    r.viewExtent = *extent;
    const RotMatrix identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::memcpy(r.viewRotation, (rotation ? rotation : &identity)->form3d, sizeof r.viewRotation);
    r.displayFlag = displayFlag;
    r.extraFlag = extraFlag;
    // The rectangle, origin, extent and rotation must be set before this walk, as strokeIntoRect
    // reads them from the record. Headers and elements without strokes still enter their id, so
    // elementIds can be longer than strokes.
    forEachInTree(descriptor, [&](MSElementDescrP x) {
        r.elementIds.push_back(x->el.ehdr.uniqueId);
        strokeIntoRect(r, x);
    });
    window->drawLog.push_back(r);
    return SUCCESS;
}

// Gives null for an index out of range. The pointer leads into the log's vector, so it holds only
// until the next display or reset.
const DisplayRecord* dgnhost_getDisplayRecord(int index)
{
    return index >= 0 && index < static_cast<int>(displayLog().size()) ? &displayLog()[index] : nullptr;
}

int dgnhost_displayRecordCount() { return static_cast<int>(displayLog().size()); }

void dgnhost_resetDisplayLog() { displayLog().clear(); }

// ---- transforms and 2-D copies ----------------------------------------------------------

StatusInt mdlElmdscr_transform(MSElementDescrP* descriptor, const Transform* transform)
{
    if (!descriptor || !*descriptor || !transform)
        return ERROR;
    const double(&f)[3][4] = transform->form3d;
    // The left three columns of the matrix are the linear part, taken row by row, and the fourth
    // column is the translation.
    const double A[9] = {f[0][0], f[0][1], f[0][2], f[1][0], f[1][1], f[1][2], f[2][0], f[2][1], f[2][2]};
    const DPoint3d t{f[0][3], f[1][3], f[2][3]};
    forEachInTree(*descriptor, [&](MSElementDescrP d) { cellGeom_transformRecord(&d->el, A, t); });
    // Headers take their ranges from their components again.
    MSElementDescrP owner = (*descriptor)->h.owner == *descriptor ? nullptr : (*descriptor)->h.owner;
    // validateTree sets isValid to 1 and writes the model into the tree, so the descriptor's own
    // model is passed and its validity put back afterwards. A transform thus does not turn an
    // unvalidated descriptor into a validated one.
    DgnModelRefP model = (*descriptor)->h.modelRef;
    int valid = (*descriptor)->h.isValid;
    validateTree(*descriptor, model, owner);
    (*descriptor)->h.isValid = valid;
    return SUCCESS;
}

namespace {

// The rotation in degrees about z of a quaternion (w, x, y, z): the angle of
// the x axis it turns.
double quaternionDegrees(const double q[4])
{
    // Works out the first column of the rotation matrix, the turned x axis, and takes its angle in
    // the xy plane. For w = z = 0.7071 and x = y = 0, r00 is 0 and r10 is 1, which gives 90
    // degrees. A tilt out of the plane is lost, and a zero quaternion gives 0.
    double w = q[0], x = q[1], y = q[2], z = q[3];
    double n2 = w * w + x * x + y * y + z * z;
    if (n2 <= 0.0)
        return 0.0;
    double s = 2.0 / n2;
    double r00 = 1 - s * (y * y + z * z), r10 = s * (x * y + w * z);
    return std::atan2(r10, r00) * 180.0 / M_PI;
}

// Copies count points from 3-D (x, y, z) to 2-D (x, y).
void flattenPoints(const uint8_t* from, uint8_t* to, size_t count)
{
    // Relies on x and y being the first two doubles of a 3-D point, so 16 of its 24 bytes are
    // copied.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(to + i * sizeof(DPoint2d), from + i * sizeof(DPoint3d), sizeof(DPoint2d));
}

// The 2-D body of a 3-D record, written after the headers into out (which
// holds MAX_ELEMENT_SIZE bytes); the body's end in bytes. Types whose body
// has one layout in 3-D and 2-D (complex headers, B-spline curves and the
// types without geometry of their own here) are copied as they are.
size_t flattenBody(const MSElement& in, MSElement& out)
{
    // The body ends where the linkages start, or at the record's end when attrOffset is 0, and in
    // no case beyond the clamped record size.
    const size_t bodyEnd = std::min(
        static_cast<size_t>(in.ehdr.attrOffset ? in.ehdr.attrOffset : in.ehdr.elementSize) * 2, recordBytes(&in));
    auto tail = [&](size_t from3d, size_t at2d) {  // variable data after a fixed part
        size_t n = bodyEnd > from3d ? bodyEnd - from3d : 0;
        std::memcpy(out.bytes + at2d, in.bytes + from3d, n);
        return at2d + n;
    };
    switch (mdlElement_getType(&in)) {
    case ELMTYPE_Line:
        out.line2d.start = {in.line3d.start.x, in.line3d.start.y};
        out.line2d.end = {in.line3d.end.x, in.line3d.end.y};
        return sizeof(ElmLine2d);
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString: {
        const size_t first = ELM_OFFSET(ElmPointList3d, vertex);
        // Takes the smaller of the stated count and the points that fit in the body, and writes it
        // to the new record. A list stating 10 points with room for 8 comes out with 8.
        size_t n = std::min<size_t>(in.points3d.numVerts, bodyEnd > first ? (bodyEnd - first) / sizeof(DPoint3d) : 0);
        out.points2d.numVerts = static_cast<UInt32>(n);
        flattenPoints(in.bytes + first, out.bytes + first, n);
        return first + n * sizeof(DPoint2d);
    }
    case ELMTYPE_CellHeader:
    case ELMTYPE_SharedCellDef:
    case ELMTYPE_SharedCell: {
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END,
                    ELM_OFFSET(ElmCell2d, origin) - DISP_HEADER_END);
        out.cell2d.origin = {in.cell3d.origin.x, in.cell3d.origin.y};
        const double* m = in.cell3d.transform;
        // Keeps the upper left 2 by 2 part of the row-ordered 3 by 3 matrix, dropping the entries
        // for z.
        double m2[4] = {m[0], m[1], m[3], m[4]};
        std::memcpy(out.cell2d.transform, m2, sizeof m2);
        out.cell2d.nameLength = in.cell3d.nameLength;
        return tail(sizeof(ElmCell3d), sizeof(ElmCell2d));
    }
    case ELMTYPE_TextNode: {
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END,
                    ELM_OFFSET(ElmTextNode2d, rotation) - DISP_HEADER_END);
        out.textNode2d.rotation = quaternionDegrees(in.textNode3d.quat);
        out.textNode2d.origin = {in.textNode3d.origin.x, in.textNode3d.origin.y};
        return sizeof(ElmTextNode2d);
    }
    case ELMTYPE_Text: {
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END,
                    ELM_OFFSET(ElmText2d, rotation) - DISP_HEADER_END);
        out.text2d.rotation = quaternionDegrees(in.text3d.quat);
        // The common part copied above ends at the rotation. From there the layouts part, so the
        // remaining fields are assigned one by one and the text is moved separately.
        out.text2d.origin = {in.text3d.origin.x, in.text3d.origin.y};
        out.text2d.textFlags = in.text3d.textFlags;
        out.text2d.textFlags2 = in.text3d.textFlags2;
        out.text2d.slant = in.text3d.slant;
        out.text2d.edfCount = in.text3d.edfCount;
        return tail(ELM_OFFSET(ElmText3d, text), ELM_OFFSET(ElmText2d, text));
    }
    case ELMTYPE_Ellipse:
        out.ellipse2d.primary = in.ellipse3d.primary;
        out.ellipse2d.secondary = in.ellipse3d.secondary;
        out.ellipse2d.rotation = quaternionDegrees(in.ellipse3d.quat);
        out.ellipse2d.origin = {in.ellipse3d.origin.x, in.ellipse3d.origin.y};
        return sizeof(ElmEllipse2d);
    case ELMTYPE_Arc:
        out.arc2d.startAngle = in.arc3d.startAngle;
        out.arc2d.sweepAngle = in.arc3d.sweepAngle;
        out.arc2d.primary = in.arc3d.primary;
        out.arc2d.secondary = in.arc3d.secondary;
        out.arc2d.rotation = quaternionDegrees(in.arc3d.quat);
        out.arc2d.origin = {in.arc3d.origin.x, in.arc3d.origin.y};
        return sizeof(ElmArc2d);
    case ELMTYPE_Dimension:
    case ELMTYPE_MultiLine: {
        bool dim = mdlElement_getType(&in) == ELMTYPE_Dimension;
        // The point list starts at the same offset in both layouts, so what precedes it is copied
        // unchanged and just the points are narrowed.
        size_t first = dim ? ELMOFF_DimPoints : ELMOFF_MlinePoints;
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END, first - DISP_HEADER_END);
        size_t stated = dim ? in.dim.numPoints : in.mline.numPoints;
        size_t n = std::min(stated, bodyEnd > first ? (bodyEnd - first) / sizeof(DPoint3d) : 0);
        flattenPoints(in.bytes + first, out.bytes + first, n);
        return first + n * sizeof(DPoint2d);
    }
    default:
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END, bodyEnd - DISP_HEADER_END);
        return bodyEnd;
    }
}

// The quaternion (w, x, y, z) of a rotation by degrees about z.
void degreesQuaternion(double degrees, double q[4])
{
    // A quaternion holds half the angle, hence 360 instead of 180. 90 degrees gives about (0.7071,
    // 0, 0, 0.7071), which quaternionDegrees turns back into 90.
    double half = degrees * M_PI / 360.0;
    q[0] = std::cos(half);
    q[1] = q[2] = 0.0;
    q[3] = std::sin(half);
}

// Copies count points from 2-D (x, y) to 3-D (x, y, 0).
void raisePoints(const uint8_t* from, uint8_t* to, size_t count)
{
    // The points grow from 16 to 24 bytes, so source and target must be separate buffers.
    for (size_t i = 0; i < count; ++i) {
        DPoint2d p;
        std::memcpy(&p, from + i * sizeof(DPoint2d), sizeof p);
        const DPoint3d q{p.x, p.y, 0.0};
        std::memcpy(to + i * sizeof(DPoint3d), &q, sizeof q);
    }
}

// The 3-D body of a 2-D record, the reverse of flattenBody; the body's end
// in bytes, 0 when it does not fit MAX_ELEMENT_SIZE.
size_t raiseBody(const MSElement& in, MSElement& out)
{
    // Found as in flattenBody: the start of the linkages or the record's end, within the clamped
    // size.
    const size_t bodyEnd = std::min(
        static_cast<size_t>(in.ehdr.attrOffset ? in.ehdr.attrOffset : in.ehdr.elementSize) * 2, recordBytes(&in));
    auto tail = [&](size_t from2d, size_t at3d) {  // variable data after a fixed part
        size_t n = bodyEnd > from2d ? bodyEnd - from2d : 0;
        // A 3-D body is longer than its 2-D one, so unlike in flattenBody the result can outgrow
        // the record. 0 reports that.
        if (at3d + n > static_cast<size_t>(MAX_ELEMENT_SIZE))
            return static_cast<size_t>(0);
        std::memcpy(out.bytes + at3d, in.bytes + from2d, n);
        return at3d + n;
    };
    // Widens as many points as are both stated and present. An empty list returns first, which is
    // not 0, so 0 is left to mean that the result does not fit.
    auto points = [&](size_t first, size_t stated) {  // a point list from byte first
        size_t n = std::min(stated, bodyEnd > first ? (bodyEnd - first) / sizeof(DPoint2d) : 0);
        if (first + n * sizeof(DPoint3d) > static_cast<size_t>(MAX_ELEMENT_SIZE))
            return static_cast<size_t>(0);
        raisePoints(in.bytes + first, out.bytes + first, n);
        return first + n * sizeof(DPoint3d);
    };
    switch (mdlElement_getType(&in)) {
    case ELMTYPE_Line:
        out.line3d.start = {in.line2d.start.x, in.line2d.start.y, 0.0};
        out.line3d.end = {in.line2d.end.x, in.line2d.end.y, 0.0};
        return sizeof(ElmLine3d);
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString:
        out.points3d.numVerts = in.points2d.numVerts;
        if (size_t end = points(ELM_OFFSET(ElmPointList2d, vertex), in.points2d.numVerts)) {
            // The count is worked out again from the bytes written. A record stating 8 points but
            // holding 5 ends 120 bytes after the list's start and gets a count of 5.
            out.points3d.numVerts = static_cast<UInt32>((end - ELM_OFFSET(ElmPointList3d, vertex)) / sizeof(DPoint3d));
            return end;
        }
        return 0;
    case ELMTYPE_CellHeader:
    case ELMTYPE_SharedCellDef:
    case ELMTYPE_SharedCell: {
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END,
                    ELM_OFFSET(ElmCell3d, origin) - DISP_HEADER_END);
        out.cell3d.origin = {in.cell2d.origin.x, in.cell2d.origin.y, 0.0};
        const double* m = in.cell2d.transform;
        // Puts the 2 by 2 matrix into the upper left of a 3 by 3 one and leaves z unscaled, so
        // that flattenBody takes the same four values out again.
        const double m3[9] = {m[0], m[1], 0.0, m[2], m[3], 0.0, 0.0, 0.0, 1.0};
        std::memcpy(out.cell3d.transform, m3, sizeof m3);
        out.cell3d.nameLength = in.cell2d.nameLength;
        return tail(sizeof(ElmCell2d), sizeof(ElmCell3d));
    }
    case ELMTYPE_TextNode:
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END,
                    ELM_OFFSET(ElmTextNode3d, quat) - DISP_HEADER_END);
        degreesQuaternion(in.textNode2d.rotation, out.textNode3d.quat);
        out.textNode3d.origin = {in.textNode2d.origin.x, in.textNode2d.origin.y, 0.0};
        return sizeof(ElmTextNode3d);
    case ELMTYPE_Text:
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END,
                    ELM_OFFSET(ElmText3d, quat) - DISP_HEADER_END);
        degreesQuaternion(in.text2d.rotation, out.text3d.quat);
        out.text3d.origin = {in.text2d.origin.x, in.text2d.origin.y, 0.0};
        out.text3d.textFlags = in.text2d.textFlags;
        out.text3d.textFlags2 = in.text2d.textFlags2;
        out.text3d.slant = in.text2d.slant;
        out.text3d.edfCount = in.text2d.edfCount;
        return tail(ELM_OFFSET(ElmText2d, text), ELM_OFFSET(ElmText3d, text));
    case ELMTYPE_Ellipse:
        out.ellipse3d.primary = in.ellipse2d.primary;
        out.ellipse3d.secondary = in.ellipse2d.secondary;
        degreesQuaternion(in.ellipse2d.rotation, out.ellipse3d.quat);
        out.ellipse3d.origin = {in.ellipse2d.origin.x, in.ellipse2d.origin.y, 0.0};
        return sizeof(ElmEllipse3d);
    case ELMTYPE_Arc:
        out.arc3d.startAngle = in.arc2d.startAngle;
        out.arc3d.sweepAngle = in.arc2d.sweepAngle;
        out.arc3d.primary = in.arc2d.primary;
        out.arc3d.secondary = in.arc2d.secondary;
        degreesQuaternion(in.arc2d.rotation, out.arc3d.quat);
        out.arc3d.origin = {in.arc2d.origin.x, in.arc2d.origin.y, 0.0};
        return sizeof(ElmArc3d);
    case ELMTYPE_Dimension:
    case ELMTYPE_MultiLine: {
        bool dim = mdlElement_getType(&in) == ELMTYPE_Dimension;
        size_t first = dim ? ELMOFF_DimPoints : ELMOFF_MlinePoints;
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END, first - DISP_HEADER_END);
        return points(first, dim ? in.dim.numPoints : in.mline.numPoints);
    }
    default:
        std::memcpy(out.bytes + DISP_HEADER_END, in.bytes + DISP_HEADER_END, bodyEnd - DISP_HEADER_END);
        return bodyEnd;
    }
}

// The record of an element in its 3-D (threeD) or 2-D layout, linkages
// moved behind the new body; a non-graphic element or one already in that
// layout unchanged. False when the record does not fit.
bool relayoutRecord(const MSElement& in, std::vector<uint8_t>& buffer, bool threeD)
{
    // The buffer is cleared to the full record size, so bytes the conversion does not write are 0.
    // The input must not lie in this buffer.
    buffer.assign(MAX_ELEMENT_SIZE, 0);
    MSElement& out = *reinterpret_cast<MSElementP>(buffer.data());
    size_t bytes = recordBytes(&in);
    // Without a complete display header there is no layout to change, so the record is copied as
    // it is.
    if (!(in.ehdr.flags & ELMFLAG_Graphic) || bytes < static_cast<size_t>(DISP_HEADER_END) ||
        ((in.hdr.dhdr.props & DISPPROP_3d) != 0) == threeD) {
        std::memcpy(&out, &in, bytes);
        return true;
    }
    std::memcpy(&out, &in, DISP_HEADER_END);
    if (threeD)
        out.hdr.dhdr.props |= DISPPROP_3d;
    else
        out.hdr.dhdr.props &= static_cast<UInt16>(~DISPPROP_3d);
    // A 2-D element has no height and a raised one lies at z = 0, so the z limits become 0 in both
    // directions.
    out.hdr.dhdr.range.lowZ = out.hdr.dhdr.range.highZ = 0.0;
    // Offsets are stored in 16-bit words, so an odd body length is rounded up: 101 becomes 102. A
    // 0 stays 0, which keeps the failure visible to the test below.
    size_t body = ((threeD ? raiseBody(in, out) : flattenBody(in, out)) + 1) & ~static_cast<size_t>(1);
    size_t linkFrom = in.ehdr.attrOffset ? static_cast<size_t>(in.ehdr.attrOffset) * 2 : bytes;
    size_t linkBytes = linkFrom < bytes ? bytes - linkFrom : 0;
    if (body == 0 || body + linkBytes > static_cast<size_t>(MAX_ELEMENT_SIZE))
        return false;
    std::memcpy(out.bytes + body, in.bytes + linkFrom, linkBytes);
    // Both sizes are stated in words. If the new body has 116 bytes and 20 bytes of linkages
    // follow, attrOffset is 58 and elementSize 68. Without linkages the two are equal.
    out.ehdr.attrOffset = static_cast<UInt32>(body / 2);
    out.ehdr.elementSize = static_cast<UInt32>((body + linkBytes) / 2);
    return true;
}

// Each record of the tree in its 3-D (threeD) or 2-D layout; false at the
// first record that cannot be laid out.
bool relayoutTree(MSElementDescrP* d, bool threeD)
{
    std::vector<uint8_t> buffer;
    // Replacing the descriptor repairs the links around it and updates *d, which is why the
    // components are read from *d afterwards. After a failure the tree is still properly linked
    // but holds both layouts; the callers free it whole.
    if (!relayoutRecord((*d)->el, buffer, threeD) ||
        mdlElmdscr_replaceElement(d, reinterpret_cast<MSElementP>(buffer.data())) != SUCCESS)
        return false;
    for (MSElementDescrP c = (*d)->h.firstComponent; c;) {
        // The recursive call frees the descriptor c pointed to, so the next sibling is fetched
        // beforehand.
        MSElementDescrP next = c->h.next;
        if (!relayoutTree(&c, threeD))
            return false;
        c = next;
    }
    return true;
}

}  // namespace

// Works on a copy, so the given descriptor stays as it is, and hands the caller a tree to free.
// Siblings behind the descriptor are not converted, and a null descriptor gives ERROR.
StatusInt mdlElmdscr_convertTo2D(MSElementDescrP* out, MSElementDescrP descriptor, DgnModelRefP,
                                 const Transform* transform, int)
{
    if (!out)
        return ERROR;
    *out = nullptr;
    MSElementDescrP copy = nullptr;
    if (mdlElmdscr_duplicate(&copy, descriptor) != SUCCESS)
        return ERROR;
    // The transform has to come before the flattening, while the z coordinates still exist: a
    // rotation about x or y moves them into x and y.
    if ((transform && mdlElmdscr_transform(&copy, transform) != SUCCESS) || !relayoutTree(&copy, false)) {
        mdlElmdscr_freeAll(&copy);
        return ERROR;
    }
    *out = copy;
    return SUCCESS;
}

// The counterpart of mdlElmdscr_convertTo2D, without a transform: raised points get z = 0. It too
// leaves the input alone and yields a copy of the one descriptor with its components.
StatusInt mdlElmdscr_convertTo3D(MSElementDescrP* out, MSElementDescrP descriptor, DgnModelRefP)
{
    if (!out)
        return ERROR;
    *out = nullptr;
    MSElementDescrP copy = nullptr;
    if (mdlElmdscr_duplicate(&copy, descriptor) != SUCCESS)
        return ERROR;
    if (!relayoutTree(&copy, true)) {
        mdlElmdscr_freeAll(&copy);
        return ERROR;
    }
    // Headers count the words of their (now larger) components again.
    int valid = copy->h.isValid;
    // The copy is a top-level tree, so the owner is null. validateTree marks it valid, and the
    // earlier state is put back afterwards.
    validateTree(copy, copy->h.modelRef, nullptr);
    copy->h.isValid = valid;
    *out = copy;
    return SUCCESS;
}
