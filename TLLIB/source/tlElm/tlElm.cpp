// tlElm: single elements and descriptors: walks, searches, header flags, attribute linkages, sizes and times.
#include "tlElm.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "tlCell.h"
#include "tlDgnModel.h"
#include "tlLevel.h"
#include "tlMathSort.h"
#include "tlMisc.h"
#include "tlPoly.h"
#include "tlText.h"
#include "tlVec.h"

#include "dlmSystem.h"
#include "elementRef.h"
#include "mdlCell.h"
#include "mdlClip.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlIntersect.h"
#include "mdlLevelAccess.h"
#include "mdlLinear.h"
#include "mdlLinkage.h"
#include "mdlMeasure.h"
#include "mdlMline.h"
#include "mdlModelRef.h"
#include "mdlShape.h"
#include "mdlSharedCell.h"
#include "mdlVec.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msRotMatrix.h"
#include "msTcb.h"

namespace {

// Visits the element's linkages from its attribute offset to its size; a
// linkage of length 0 counts as 4 words. The visitor returns false to stop.
template <typename F>
void forEachLinkage(const MSElement* el, F visit)
{
    if (!tlElm_hasAttributes(el))
        return;
    UInt32 size = el->ehdr.elementSize;
    UInt32 at = el->ehdr.attrOffset;
    if (size > static_cast<UInt32>(MAX_ELEMENT_WORDS))
        return;
    // Offsets count 16-bit words and a linkage header takes two, so a last single word is not
    // read. With size 40 and the first linkage at 30, lengths 4, 0 and 2 give visits at 30, 34 and
    // 38.
    while (at + 2 <= size) {
        const LinkageHeader* h = reinterpret_cast<const LinkageHeader*>(el->buf + at);
        int words = mdlLinkage_getWords(h);
        // A step of 0 would visit the same header forever. The visitor still receives the raw
        // length 0 and can reject it, as tlElm_getAttributePtrById does.
        UInt32 step = words == 0 ? 4 : static_cast<UInt32>(words);
        if (!visit(h, words))
            return;
        at += step;
    }
}

// One level of tlElm_modifyElementDescr: the result, and whether a callback
// asked to stop (a header skipped with 1 is no stop).
struct WalkResult
{
    int value;
    bool stopped;
};

// Calls the callback on each descriptor before its components. On a header, 0 goes into the
// components, 1 passes over them and any other value stops everything; on a plain element any
// nonzero value stops, 1 included. Without a stop the value tells of the last descriptor in this
// chain: 0, or 1 when it was a skipped header. An empty chain gives TLLIB_ERROR.
WalkResult walk(MSElementDescr* first, DgnModelRef* model, TLELM_ModifyCallback cb, void* arg)
{
    int result = TLLIB_ERROR;
    // The link to the next descriptor is read only after the callback has run, so a callback must
    // not free the descriptor it is given.
    for (MSElementDescr* d = first; d; d = d->h.next) {
        int r = cb(&d->el, arg, model, d);
        if (d->h.isHeader) {
            if (r == 1) {
                result = 1;
                continue;
            }
            if (r != 0)
                return {r, true};
            if (d->h.firstComponent) {
                WalkResult inner = walk(d->h.firstComponent, model, cb, arg);
                // A stop passes up through the levels unchanged. The value of an inner chain that
                // ran to its end is dropped, so a header skipped further down does not show in the
                // caller's result.
                if (inner.stopped)
                    return inner;
            }
        } else if (r != 0) {
            return {r, true};
        }
        result = 0;
    }
    return {result, false};
}

// The walk for callbacks with extra arguments. They also get the first descriptor of the chain
// being walked, which inside a header is its first component. Headers are shown to the callback
// only when includeHeaders is nonzero; otherwise the walk goes straight to their components.
int walkV(MSElementDescr* first, DgnModelRef* model, int includeHeaders, TLELM_ModifyCallbackV cb, va_list args)
{
    int result = TLLIB_ERROR;
    for (MSElementDescr* d = first; d; d = d->h.next) {
        if (d->h.isHeader) {
            if (includeHeaders) {
                va_list copy;
                // A va_list is indeterminate once a callee has read from it, so every call gets a
                // fresh copy and args stays at the first extra argument for the next descriptor.
                va_copy(copy, args);
                int r = cb(d, model, first, copy);
                va_end(copy);
                if (r == 1) {
                    result = 1;
                    continue;
                }
                if (r != 0)
                    return r;
            }
            if (d->h.firstComponent) {
                int inner = walkV(d->h.firstComponent, model, includeHeaders, cb, args);
                if (inner == TLLIB_ERROR)
                    return inner;
                result = inner;
                continue;
            }
            result = 0;
            continue;
        }
        va_list copy;
        va_copy(copy, args);
        int r = cb(d, model, first, copy);
        va_end(copy);
        if (r != 0)
            return r;
        result = 0;
    }
    return result;
}

int countCallback(MSElement*, void* arg, DgnModelRef*, MSElementDescr*)
{
    ++*static_cast<int*>(arg);
    return 0;
}

struct IdSearch
{
    UInt64 id;
    MSElement* found;
};

int idCallback(MSElement* el, void* arg, DgnModelRef*, MSElementDescr*)
{
    IdSearch* s = static_cast<IdSearch*>(arg);
    if (el->ehdr.uniqueId != s->id)
        return 0;
    s->found = el;
    // The value is 2 because 1 on a header would only skip its components and let the walk go on;
    // 2 stops it at headers and plain elements alike.
    return 2;
}

struct TypeSearch
{
    const int* types;
    int count;
    MSElement* found;
};

// Compares the element with every wanted type before the walk moves on, so the hit is the first in
// walk order, not the one whose type stands first in the array.
int typeCallback(MSElement* el, void* arg, DgnModelRef*, MSElementDescr*)
{
    TypeSearch* s = static_cast<TypeSearch*>(arg);
    int type = mdlElement_getType(el);
    for (int i = 0; i < s->count; ++i)
        if (s->types[i] == type) {
            s->found = el;
            return 2;
        }
    return 0;
}

int sizeOperation(MSElementDescrP d, void* arg)
{
    *static_cast<int*>(arg) += mdlElement_size(&d->el);
    return 0;
}

}  // namespace

// ---- walks ------------------------------------------------------------------------------
int tlElm_modifyElementDescr(MSElementDescr** chain, DgnModelRef* model, int /*option*/, TLELM_ModifyCallback callback,
                             void* userArg)
{
    if (!chain || !*chain || !callback)
        return TLLIB_ERROR;
    // Only the value leaves here: from a result of 1 a caller cannot tell whether a plain element
    // stopped the walk or the last header was skipped.
    return walk(*chain, model, callback, userArg).value;
}

int tlElm_modifyElementDescrVAList(MSElementDescr** chain, DgnModelRef* model, int includeHeaders,
                                   TLELM_ModifyCallbackV callback, va_list args)
{
    if (!chain || !*chain || !callback)
        return TLLIB_ERROR;
    return walkV(*chain, model, includeHeaders, callback, args);
}

int tlElm_modifyElementDescrV(MSElementDescr** chain, DgnModelRef* model, int includeHeaders,
                              TLELM_ModifyCallbackV callback, ...)
{
    va_list args;
    va_start(args, callback);
    int result = tlElm_modifyElementDescrVAList(chain, model, includeHeaders, callback, args);
    va_end(args);
    return result;
}

// Hands each linkage, with an index from 0 and the extra arguments, to the callback until a call
// gives nonzero. The result is that of the last call, or TLLIB_ERROR when there was no linkage to
// visit. The count includes the call that stopped, and is 0 on an early error.
int tlElm_iterateLinkages(MSElement* element, TLELM_LinkageCallback callback, int* count, ...)
{
    if (count)
        *count = 0;
    if (!element || !callback)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, count);
    int result = TLLIB_ERROR;
    int index = 0;
    forEachLinkage(element, [&](const LinkageHeader* h, int) {
        va_list copy;
        va_copy(copy, args);
        // The callback gets a writable header inside the element. The step to the next linkage was
        // worked out before this call, so changing the length here does not move the next visit.
        result = callback(const_cast<LinkageHeader*>(h), index++, copy);
        va_end(copy);
        if (count)
            *count = index;
        return result == 0;
    });
    va_end(args);
    return result;
}

// ---- chains and searches ---------------------------------------------------------------
int tlElm_addElementToElmDescr(MSElementDescr** chain, const MSElement* element)
{
    if (!chain || !element)
        return TLLIB_ERROR;
    MSElementDescr* d = nullptr;
    int status = mdlElmdscr_new(&d, nullptr, element);
    if (status != SUCCESS)
        return status;
    if (!*chain)
        *chain = d;
    else
        status = mdlElmdscr_addToChain(*chain, d);
    return status;
}

// With an empty chain the given descriptor itself becomes the chain, along with whatever follows
// it. No copy is made here, so the caller must not free it separately.
int tlElm_addElmDescrToElmDescr(MSElementDescr** chain, MSElementDescr* descriptor)
{
    if (!chain || !descriptor)
        return TLLIB_ERROR;
    if (!*chain)
        *chain = descriptor;
    else
        mdlElmdscr_addToChain(*chain, descriptor);
    return TLLIB_SUCCESS;
}

// Searches depth first: a descriptor, then its components, then the next one in the chain. The
// recursion ends at a null firstComponent, so plain elements need no test of their own. The
// returned pointer lies inside the given tree and must not be freed by itself.
MSElementDescr* tlElm_findByIDInElmDescr(MSElementDescr* descriptor, UInt64 elementId)
{
    for (MSElementDescr* d = descriptor; d; d = d->h.next) {
        if (d->el.ehdr.uniqueId == elementId)
            return d;
        if (MSElementDescr* found = tlElm_findByIDInElmDescr(d->h.firstComponent, elementId))
            return found;
    }
    return nullptr;
}

// Matches by address, not by content: the element must be the one stored inside a descriptor of
// this tree, and a copy of it is not found.
MSElementDescr* tlElm_findDescrFromElm(MSElementDescr* descriptor, const MSElement* element)
{
    if (!element)
        return nullptr;
    for (MSElementDescr* d = descriptor; d; d = d->h.next) {
        if (&d->el == element)
            return d;
        if (MSElementDescr* found = tlElm_findDescrFromElm(d->h.firstComponent, element))
            return found;
    }
    return nullptr;
}

MSElement* tlElm_findFromUniqueId(MSElementDescr* descriptor, DgnModelRef* model, UInt64 elementId)
{
    if (!descriptor)
        return nullptr;
    IdSearch s{elementId, nullptr};
    tlElm_modifyElementDescr(&descriptor, model, 0, idCallback, &s);
    return s.found;
}

MSElement* tlElm_findTypeFromArrayInComplex(MSElementDescr* descriptor, DgnModelRef* model, const int* types, int count)
{
    if (!descriptor || !types || count <= 0)
        return nullptr;
    if (!(descriptor->el.ehdr.flags & ELMFLAG_Complex)) {
        int type = mdlElement_getType(&descriptor->el);
        for (int i = 0; i < count; ++i)
            if (types[i] == type)
                return &descriptor->el;
        return nullptr;
    }
    MSElementDescr* copy = nullptr;
    if (mdlElmdscr_duplicate(&copy, descriptor) != SUCCESS)
        return nullptr;
    TypeSearch s{types, count, nullptr};
    tlElm_modifyElementDescr(&copy, model, 0, typeCallback, &s);
    // The hit points into the copy, which is freed next, so its unique id is used to find the
    // element in the caller's own tree. If several elements there share the id, the first in walk
    // order is returned.
    MSElement* found = s.found ? tlElm_findFromUniqueId(descriptor, model, s.found->ehdr.uniqueId) : nullptr;
    mdlElmdscr_freeAll(&copy);
    return found;
}

// Reads the element at the reference's file position into a new descriptor, which the caller owns
// and must free. For a component the result is a copy of that component alone, without the complex
// element around it; null means that the read failed or the component was not found.
MSElementDescr* tlElm_getElmdscrFromElemRef(ElementRef ref, DgnModelRef* model)
{
    if (!ref)
        return nullptr;
    if (!model)
        model = elementRef_getModelRef(ref);
    UInt32 pos = elementRef_getFilePos(ref);
    MSElementDescr* read = nullptr;
    if (!mdlElmdscr_read(&read, pos, model, 0, nullptr) || !read)
        return nullptr;
    MSElementCP el = elementRef_getElement(ref);
    if (!el || !(el->ehdr.flags & ELMFLAG_Component))
        return read;
    MSElementDescr* single = nullptr;
    // The component is copied out before the tree around it is freed; returning found itself would
    // leave the caller with a dangling pointer.
    if (MSElementDescr* found = tlElm_findByIDInElmDescr(read, elementRef_getElemID(ref)))
        mdlElmdscr_duplicateSingle(&single, found);
    mdlElmdscr_freeAll(&read);
    return single;
}

int tlElm_getFilePosFromElmIDAndModel(UInt32* filePos, UInt64 elementId, DgnModelRef* model)
{
    if (!filePos)
        return TLLIB_ERROR;
    ElementRef ref = tlDgnModel_findElemByID(mdlModelRef_getDgnModel(model), elementId);
    UInt32 pos = elementRef_getFilePos(ref);
    if (!ref || pos == 0)
        return TLLIB_ERROR;
    *filePos = pos;
    return TLLIB_SUCCESS;
}

// ---- header flags and tests ---------------------------------------------------------------
bool tlElm_getComplexFlag(const MSElement* element) { return element && (element->ehdr.flags & ELMFLAG_Component); }
// Tests ELMFLAG_Component, the mark of an element inside a complex one, and not ELMFLAG_Complex,
// which tlElm_findTypeFromArrayInComplex tests on the top element.
bool tlElm_getComplexFlagFromElmHdr(const Elm_hdr* header) { return header && (header->flags & ELMFLAG_Component); }

void tlElm_clearComplexFlag(MSElement* element)
{
    if (element)
        element->ehdr.flags &= static_cast<UInt16>(~ELMFLAG_Component);
}

bool tlElm_isComplexComponent(const MSElementDescr* descriptor)
{
    return descriptor && (descriptor->el.ehdr.flags & ELMFLAG_Component);
}

bool tlElm_isComplexHeader(const MSElementDescr* descriptor)
{
    return descriptor && descriptor->h.isHeader && descriptor->h.owner;
}

bool tlElm_isDeleted(const MSElement* element) { return element && (element->ehdr.flags & ELMFLAG_Deleted); }

bool tlElm_isVisibleType(int type)
{
    return !(type <= ELMTYPE_LibraryCell || type == ELMTYPE_GroupData || type == ELMTYPE_DigitizerSetup ||
             type == ELMTYPE_FileHeader || type == ELMTYPE_LevelSymbology || type == ELMTYPE_SharedCellDef);
}

bool tlElm_isVisible(const MSElement* element)
{
    if (!element)
        return true;
    return tlElm_isVisibleType(mdlElement_getType(element)) && (element->ehdr.flags & ELMFLAG_Graphic);
}

// The 3D bit sits in the display header, which only graphic elements have, so the Graphic flag is
// tested before it.
bool tlElm_is3D(const MSElement* element, DgnModelRef* /*model*/)
{
    return element && (element->ehdr.flags & ELMFLAG_Graphic) && (element->hdr.dhdr.props & DISPPROP_3d);
}

// Null and every type not listed count as open, so pointInClosed and tlElm_getCentroid use their
// area steps only on types known to be closed. For a B-spline curve the flag in the element
// decides.
bool tlElm_isOpen(const MSElement* element)
{
    if (!element)
        return true;
    switch (mdlElement_getType(element)) {
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Ellipse: return false;
    case ELMTYPE_BsplineCurve: return !(element->bspline.curveFlags & BSPLINEFLAG_Closed);
    default: return true;
    }
}

bool tlElm_isOrphanCell(const MSElement* element)
{
    if (!element || mdlElement_getType(element) != ELMTYPE_CellHeader)
        return false;
    TChar name[512];
    if (mdlCell_extract(nullptr, nullptr, nullptr, nullptr, name, 512, element) != SUCCESS)
        return false;
    // An empty name is what makes a cell an orphan here; a name that cannot be read has already
    // given false.
    return name[0] == 0;
}

bool tlElm_isAssociativeRegion(const MSElement* element, DgnModelRef* /*model*/)
{
    return element && mdlElement_getType(element) == ELMTYPE_CellHeader && mdlCell_isAssociativeRegion(element) &&
           mdlCell_getRegionParams(nullptr, element) == SUCCESS;
}

bool tlElm_isSolidElement(MSElementDescr* descriptor, DgnModelRef* model, int /*ignored*/)
{
    return descriptor && model && mdlElmdscr_isSolid(descriptor, model);
}

bool tlElm_isSmartSheetElement(MSElementDescr* descriptor, DgnModelRef* model, int /*ignored*/)
{
    return descriptor && model && mdlElmdscr_isSheet(descriptor, model);
}

bool tlElm_isDroppable(const MSElementDescr* descriptor, bool dimensions, bool texts)
{
    if (!descriptor)
        return false;
    // Shared cells count whatever the two switches say. The switches only add: a dimension, text
    // or text node refused by its switch still counts when its descriptor is a header.
    int type = mdlElement_getType(&descriptor->el);
    if (type == ELMTYPE_Dimension && dimensions)
        return true;
    if (type == ELMTYPE_SharedCell)
        return true;
    if ((type == ELMTYPE_Text || type == ELMTYPE_TextNode) && texts)
        return true;
    return descriptor->h.isHeader != 0;
}

bool tlElm_isTagged(UInt64* elementId, const MSElement* element)
{
    if (!element)
        return false;
    if (elementId)
        *elementId = element->ehdr.uniqueId;
    return true;
}

int tlElm_getUniqueID(const MSElement* element, UInt64* elementId)
{
    if (!element)
        return TLLIB_ERROR;
    if (elementId)
        *elementId = element->ehdr.uniqueId;
    return TLLIB_SUCCESS;
}

// ---- attributes -----------------------------------------------------------------------------
bool tlElm_hasAttributes(const MSElement* element)
{
    // The offset must be nonzero and lie before the element's end; an offset equal to the size
    // means that there is no attribute data.
    return element && element->ehdr.attrOffset != 0 && element->ehdr.attrOffset < element->ehdr.elementSize;
}

bool tlElm_hasAttributeIdInList(const MSElement* element, const int* ids, int count)
{
    if (!ids || count <= 0)
        return false;
    bool found = false;
    forEachLinkage(element, [&](const LinkageHeader* h, int) {
        for (int i = 0; i < count && !found; ++i)
            found = ids[i] == h->primaryID;
        return !found;
    });
    return found;
}

bool tlElm_hasAttributeId(const MSElement* element, int id) { return tlElm_hasAttributeIdInList(element, &id, 1); }

// Lists the ids in the order of the linkages, duplicates included. Linkages beyond the capacity
// are not counted, so a count equal to the capacity can mean that there are more. A null ids turns
// the call into a count with the same limit.
int tlElm_getAttributeIdList(const MSElement* element, int* ids, int capacity, int* count)
{
    if (count)
        *count = 0;
    if (!tlElm_hasAttributes(element) || capacity <= 0)
        return TLLIB_ERROR;
    int n = 0;
    bool met = false;
    forEachLinkage(element, [&](const LinkageHeader* h, int) {
        met = true;
        if (n >= capacity)
            return false;
        if (ids)
            ids[n] = h->primaryID;
        ++n;
        return true;
    });
    if (count)
        *count = n;
    return met ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Finds the first usable linkage with the id and returns a pointer into the element, behind the
// two header words unless withHeader is set. The length covers the whole linkage in bytes, header
// included in both cases, and keeps its old value when null is returned.
void* tlElm_getAttributePtrById(int* length, const MSElement* element, int id, bool withHeader)
{
    const LinkageHeader* found = nullptr;
    int foundWords = 0;
    forEachLinkage(element, [&](const LinkageHeader* h, int words) {
        if (h->primaryID != id || words == 0)
            return true;
        // A linkage running past the element's end is not handed out.
        const UInt16* start = reinterpret_cast<const UInt16*>(h);
        // The search ends here instead of going on, because nothing behind this linkage can lie
        // inside the element.
        if (start + words > element->buf + element->ehdr.elementSize)
            return false;
        found = h;
        foundWords = words;
        return false;
    });
    if (!found)
        return nullptr;
    if (length)
        *length = foundWords * 2;
    const UInt16* p = reinterpret_cast<const UInt16*>(found);
    return const_cast<UInt16*>(withHeader ? p : p + 2);
}

// Copies the data behind the header of the linkage. Either output may be null, but not both: a
// null buffer asks for the size alone. A maximum of 0 means no limit, so the buffer must then hold
// all of the data.
int tlElm_readAttributeById(void* buffer, int* length, int maximum, const MSElement* element, int id)
{
    int bytes = 0;
    void* data = tlElm_getAttributePtrById(&bytes, element, id, false);
    if (!data || (!buffer && !length))
        return TLLIB_ERROR;
    // A linkage of 8 words gives 16 bytes, and 12 without the header. With a maximum of 10, both
    // the copy and the reported length are 10, so the length does not show that data was cut off.
    int n = bytes - 4;
    if (n < 0)
        n = 0;
    if (maximum != 0 && n > maximum)
        n = maximum;
    if (buffer && n > 0)
        std::memcpy(buffer, data, static_cast<size_t>(n));
    if (length)
        *length = n;
    return TLLIB_SUCCESS;
}

// ---- sizes, counts and times ------------------------------------------------------------------
int tlElm_getComponentCount(MSElementDescr** descriptor, DgnModelRef* model, int option, bool withFollowing)
{
    if (!descriptor || !*descriptor)
        return 0;
    int count = 0;
    // Without withFollowing the chain is cut behind the descriptor for the walk and joined again
    // afterwards. Headers are counted too: a cell of three lines gives 4.
    MSElementDescr* next = (*descriptor)->h.next;
    if (!withFollowing)
        (*descriptor)->h.next = nullptr;
    tlElm_modifyElementDescr(descriptor, model, option, countCallback, &count);
    if (!withFollowing)
        (*descriptor)->h.next = next;
    return count;
}

int tlElm_getMemorySize(const MSElement* element, bool extra)
{
    if (!element)
        return 0;
    int fixed = mdlElement_fixedSize(mdlElement_getType(element), extra);
    return fixed ? fixed : mdlElement_size(element);
}

int tlElm_getDynamicMemorySize(MSElementDescr* descriptor)
{
    int total = 0;
    mdlElmdscr_operation(descriptor, sizeOperation, &total, ELMDSCR_OP_All);
    return total;
}

// Has the form of a walk callback: latest points to a double with the running maximum, and the
// constant 0 lets the walk reach every element.
int tlElm_getModifiedFromElm(MSElement* element, void* latest, DgnModelRef* /*model*/, MSElementDescr* /*descriptor*/)
{
    double* value = static_cast<double*>(latest);
    if (element && value && element->ehdr.lastModified > *value)
        *value = element->ehdr.lastModified;
    return 0;
}

// Covers the whole chain, headers included. The starting value 0.0 comes back for a null or empty
// chain.
double tlElm_getLastModified(MSElementDescr** descriptor, DgnModelRef* model)
{
    double latest = 0.0;
    tlElm_modifyElementDescr(descriptor, model, 0, tlElm_getModifiedFromElm, &latest);
    return latest;
}

// ---- geometry of elements ------------------------------------------------------------

namespace {

// Element types without a level or symbology of their own: cell headers (2),
// B-spline poles (21) and knots (26), shared-cell definitions (34) and the
// types 38, 39 and 101.
constexpr int LEVELLESS_TYPES[] = {
    ELMTYPE_CellHeader, ELMTYPE_BsplinePole, ELMTYPE_BsplineKnot, ELMTYPE_SharedCellDef, 38, 39, 101};

template <size_t N>
bool typeIn(int type, const int (&types)[N])
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// Reads one corner of the element's range.
int rangeCorner(MSElementDescr* descriptor, const MSElement* element, DPoint3d* point, bool high)
{
    if (!point || (!descriptor && !element))
        return TLLIB_ERROR;
    // A cell header's range depends on its components, so it is marked invalid and validated again
    // before it is read. Merely asking for a corner therefore changes the descriptor, and the
    // active model is used for it.
    if (descriptor && mdlElement_getType(&descriptor->el) == ELMTYPE_CellHeader) {
        descriptor->h.isValid = 0;
        mdlElmdscr_validate(descriptor, mdlModelRef_getActive());
    }
    DRange3d range;
    StatusInt status = mdlElement_extractRange(&range, element ? element : &descriptor->el);
    if (status != SUCCESS)
        return status;
    *point = high ? range.high : range.low;
    return TLLIB_SUCCESS;
}

// The box of the corner points of a text or a shared cell: each axis's
// smallest and largest value, from the points sorted along it. False when
// the shape cannot be read, has no size or leaves the design plane in x or
// y.
bool cornerBox(MSElement* el, DgnModelRef* model, DRange3d& box)
{
    DPoint3d low, high;
    if (mdlElement_getType(el) == ELMTYPE_Text) {
        if (tlText_extractShape(&low, &high, el, model, tcb->currentView) != SUCCESS)
            return false;
    } else {
        DPoint3d origin, diagonal;
        DRange3d own;
        if (mdlSharedCell_extract(&origin, &diagonal, nullptr, nullptr, nullptr, nullptr, 0, el, model) != SUCCESS ||
            mdlElement_extractRange(&own, el) != SUCCESS)
            return false;
        // The box of a shared cell starts at the low corner of its own range, not at the extracted
        // origin, and spans the diagonal from there.
        low = own.low;
        high = {low.x + diagonal.x, low.y + diagonal.y, low.z + diagonal.z};
    }
    DPoint3d corners[4] = {low, {high.x, low.y, low.z}, high, {low.x, high.y, high.z}};
    const UInt32 orders[3] = {TLMATHSORT_XAscending, TLMATHSORT_YAscending, TLMATHSORT_ZAscending};
    double lows[3], highs[3];
    // No order of low and high is assumed; each pass sorts the same four points along one axis and
    // takes the ends. Low (5, 0, 0) and high (2, 3, 0) give the box (2, 0, 0) to (5, 3, 0).
    for (int axis = 0; axis < 3; ++axis) {
        tlMathSort_bubbleSortDPoint3d(corners, 4, orders[axis]);
        const DPoint3d &first = corners[0], &last = corners[3];
        lows[axis] = axis == 0 ? first.x : axis == 1 ? first.y : first.z;
        highs[axis] = axis == 0 ? last.x : axis == 1 ? last.y : last.z;
    }
    box = {{lows[0], lows[1], lows[2]}, {highs[0], highs[1], highs[2]}};
    if (mdlVec_distance(&box.low, &box.high) == 0.0)
        return false;
    DPoint3d planeLow, planeHigh;
    tlMisc_getDesignPlane(&planeLow, &planeHigh);
    return box.low.x >= planeLow.x && box.low.y >= planeLow.y && box.high.x <= planeHigh.x && box.high.y <= planeHigh.y;
}

// Widens the range in arg by one element, using the corner box of a text or shared cell and
// otherwise the stored range. It returns 0 even for an element it leaves out, so the components of
// an invisible header are still visited.
int joinRange(MSElement* el, void* arg, DgnModelRef* model, MSElementDescr* d)
{
    if (!tlElm_isVisibleType(mdlElement_getType(el)) || !tlElm_isVisible(el))
        return 0;
    DRange3d part;
    int type = mdlElement_getType(el);
    bool boxed = (type == ELMTYPE_Text || type == ELMTYPE_SharedCell) && cornerBox(el, model, part);
    if (!boxed &&
        (tlElm_getLow(d, el, &part.low) != TLLIB_SUCCESS || tlElm_getHigh(d, el, &part.high) != TLLIB_SUCCESS))
        return 0;
    tlVec_getOuterLimits(static_cast<DRange3d*>(arg), &part, false);
    return 0;
}

// A descriptor freed when it goes.
struct DescrOwner
{
    MSElementDescr* d = nullptr;
    // Copying an owner would free the same descriptor twice, so it is handed on by reference, as
    // in makeLine. Calls that fill d through its address pass ownership to it.
    ~DescrOwner() { mdlElmdscr_freeAll(&d); }
};

// The stroke of an element, freed when it goes.
struct Stroke
{
    DPoint3d* points = nullptr;
    int count = 0;
    ~Stroke() { dlmSystem_mdlFree(points); }
};

// A line element from a to b, in the element's dimension.
bool makeLine(DescrOwner& line, const DPoint3d& a, const DPoint3d& b, bool is3D)
{
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    if (mdlElement_init(el, ELMTYPE_Line, is3D) != SUCCESS)
        return false;
    if (is3D) {
        el->line3d.start = a;
        el->line3d.end = b;
    } else {
        el->line2d.start = {a.x, a.y};
        el->line2d.end = {b.x, b.y};
    }
    // Writing the end points directly leaves the range in the header as it was, so it is computed
    // here to match the line.
    DRange3dRec r;
    if (mdlElement_computeRange(el, &r))
        el->hdr.dhdr.range = r;
    return mdlElmdscr_new(&line.d, nullptr, el) == SUCCESS;
}

// A closed element's stroke holds the point.
bool pointInClosed(const DPoint3d* point, MSElementDescr* d)
{
    // An open element encloses no area and is refused before any stroke is made. The stroke
    // replaces curves by straight pieces with a tolerance of 1.0, so a point very close to a
    // curved edge can fall on either side.
    if (tlElm_isOpen(&d->el))
        return false;
    Stroke stroke;
    return mdlElmdscr_stroke(&stroke.points, &stroke.count, d, 1.0) == SUCCESS &&
           tlPoly_pointInPolygon(stroke.points, stroke.count, point);
}

// Tests a component on a copy of it alone (without the rest of its chain).
bool pointInComponent(const DPoint3d* point, MSElementDescr* component)
{
    DescrOwner copy;
    return mdlElmdscr_duplicate(&copy.d, component) == SUCCESS && pointInClosed(point, copy.d);
}

}  // namespace

int tlElm_getLow(MSElementDescr* descriptor, const MSElement* element, DPoint3d* point)
{
    return rangeCorner(descriptor, element, point, false);
}

int tlElm_getHigh(MSElementDescr* descriptor, const MSElement* element, DPoint3d* point)
{
    return rangeCorner(descriptor, element, point, true);
}

// Empties the range, then joins every visible element of the whole chain, those following the
// descriptor included. When nothing was joined the result is TLLIB_ERROR even though the walk
// itself succeeded, and the range is left at its empty limits.
int tlElm_getRange(MSElementDescr* descriptor, DRange3d* range, DgnModelRef* model, int option)
{
    if (!descriptor || !range)
        return TLLIB_ERROR;
    tlVec_getOuterLimits(range, nullptr, true);
    int result = tlElm_modifyElementDescr(&descriptor, model, option, joinRange, range);
    return tlVec_isOuterLimits(range) ? TLLIB_ERROR : result;
}

// For an open element, which has no area, the middle of its range is used. A closed one gets the
// centroid of its area, moved inside when it falls outside. The point is written only on success.
int tlElm_getCentroid(DPoint3d* point, MSElementDescr* descriptor)
{
    if (!point || !descriptor)
        return TLLIB_ERROR;
    if (tlElm_isOpen(&descriptor->el)) {
        DPoint3d low, high;
        int status = tlElm_getLow(descriptor, nullptr, &low);
        if (status == TLLIB_SUCCESS)
            status = tlElm_getHigh(descriptor, nullptr, &high);
        if (status == TLLIB_SUCCESS)
            tlVec_getMidPoint(point, &low, &high);
        return status;
    }
    DPoint3d centroid;
    StatusInt status = mdlMeasure_areaProperties(nullptr, nullptr, &centroid, descriptor, 1.0);
    if (status != SUCCESS)
        return status;
    Stroke stroke;
    status = mdlElmdscr_stroke(&stroke.points, &stroke.count, descriptor, 1.0);
    if (status != SUCCESS)
        return status;
    // A U shape is a typical case: its centroid can lie in the gap between the arms.
    if (!tlPoly_pointInPolygon(stroke.points, stroke.count, &centroid)) {
        // A centroid outside its own area: move it along x to the middle of
        // the first piece of the element that the horizontal line crosses.
        const double far = 2147483648.0;  // 2^31
        DescrOwner line;
        DPoint3d found[20], onElement[20];
        if (makeLine(line, {-far, centroid.y, centroid.z}, {far, centroid.y, centroid.z},
                     tlElm_is3D(&descriptor->el, nullptr))) {
            // At most 20 crossings are fetched. Crossings at x = 14, 0, 10 and 4 are sorted to 0,
            // 4, 10 and 14, and x becomes (0 + 4) / 2 = 2. With fewer than two crossings the
            // centroid stays where it was.
            int n = mdlIntersect_allBetweenElms(found, onElement, 20, line.d, descriptor, 1.0);
            if (n > 1) {
                tlMathSort_bubbleSortDPoint3d(found, n, TLMATHSORT_XAscending);
                centroid.x = (found[0].x + found[1].x) / 2.0;
            }
        }
    }
    *point = centroid;
    return TLLIB_SUCCESS;
}

bool tlElm_pointInArea(const DPoint3d* point, MSElementDescr* descriptor)
{
    if (!point || !descriptor)
        return false;
    if (!mdlElmdscr_isGroupedHole(descriptor))
        return pointInClosed(point, descriptor);
    // In a grouped hole the first component is the solid and the ones after it are the holes. The
    // point must lie in the solid and in none of the holes.
    MSElementDescr* solid = descriptor->h.firstComponent;
    if (!pointInComponent(point, solid))
        return false;
    for (MSElementDescr* hole = solid->h.next; hole; hole = hole->h.next)
        if (pointInComponent(point, hole))
            return false;
    return true;
}

// ---- levels --------------------------------------------------------------------------

namespace {

struct LowestLevel
{
    bool codes;
    // The value -1 stands for no level found yet. The wider signed type holds this mark beside
    // every 32-bit level, so the comparison with a UInt32 stays correct.
    long long lowest = -1;
};

// Leaves out types without a level of their own and, when codes are wanted, levels whose code
// cannot be read. The 0 it returns then still lets the walk reach the components of a cell header.
int lowerLevel(MSElement* el, void* arg, DgnModelRef* model, MSElementDescr*)
{
    auto* state = static_cast<LowestLevel*>(arg);
    if (typeIn(mdlElement_getType(el), LEVELLESS_TYPES))
        return 0;
    UInt32 value = el->ehdr.level;
    if (state->codes && tlLevel_getCodeFromId(&value, model, el->ehdr.level) != TLLIB_SUCCESS)
        return 0;
    if (state->lowest < 0 || value < state->lowest)
        state->lowest = value;
    return 0;
}

// Walks the descriptor alone (its chain cut for the walk), then, when that
// found no level, the whole chain.
int lowestLevel(MSElementDescr* descriptor, DgnModelRef* model, bool codes)
{
    if (!descriptor)
        return -1;
    LowestLevel state{codes};
    MSElementDescr* rest = descriptor->h.next;
    descriptor->h.next = nullptr;
    tlElm_modifyElementDescr(&descriptor, model, 0, lowerLevel, &state);
    // The chain must be whole again before the second walk, which would otherwise see only the
    // same descriptor once more. That one gave no level, so only the elements behind it can add
    // one.
    descriptor->h.next = rest;
    if (state.lowest < 0 && rest)
        tlElm_modifyElementDescr(&descriptor, model, 0, lowerLevel, &state);
    return static_cast<int>(state.lowest);
}

}  // namespace

int tlElm_getLowestLevel(MSElementDescr* descriptor, DgnModelRef* model)
{
    return lowestLevel(descriptor, model, false);
}

int tlElm_getLowestLevelCode(MSElementDescr* descriptor, DgnModelRef* model)
{
    return lowestLevel(descriptor, model, true);
}

// Goes down through first components until it meets a plain element or a header without
// components, and gives that one's level. A failed read gives 0. The descriptor is freed only
// after the level has been taken from it.
UInt32 tlElm_getFirstCompLevel(UInt32 filePos, DgnModelRef* model)
{
    DescrOwner read;
    if (!mdlElmdscr_read(&read.d, filePos, model, 0, nullptr) || !read.d)
        return 0;
    MSElementDescr* d = read.d;
    while (d->h.isHeader && d->h.firstComponent)
        d = d->h.firstComponent;
    return d->el.ehdr.level;
}

int tlElm_setLevelMask(UInt32 bit, BitMask* mask, int operation) { return tlLevel_setLevelMask(bit, mask, operation); }

// ---- symbology -----------------------------------------------------------------------

namespace {

// A null pointer means that the property is left as it is. The values are borrowed from the caller
// and must stay valid during the walks.
struct Symbology
{
    const UInt32* colour;
    const UInt32* weight;
    const Int32* style;
    const UInt32* level;
};

// Reads the level pointer without a test, so applySymbology starts this walk only when a level is
// given. Cell headers keep their own value while their components change.
int setLevel(MSElement* el, void* arg, DgnModelRef*, MSElementDescr*)
{
    if (mdlElement_getType(el) != ELMTYPE_CellHeader)
        el->ehdr.level = *static_cast<const Symbology*>(arg)->level;
    return 0;
}

void setMlineSymbology(MlineSymbology& symb, const Symbology& s)
{
    if (s.colour) {
        symb.color = *s.colour;
        symb.flags |= MLSYMB_UseColor;
    }
    if (s.weight) {
        symb.weight = *s.weight;
        symb.flags |= MLSYMB_UseWeight;
    }
    if (s.style) {
        symb.style = *s.style;
        symb.flags |= MLSYMB_UseStyle;
    }
}

int setColours(MSElement* el, void* arg, DgnModelRef*, MSElementDescr*)
{
    const Symbology& s = *static_cast<const Symbology*>(arg);
    int type = mdlElement_getType(el);
    if (type == ELMTYPE_BsplinePole || type == ELMTYPE_BsplineKnot)
        return 0;
    // A multi-line holds symbology for each profile line and each cap. Those definitions are
    // rewritten one by one until the host has none for the index, and the element's general
    // symbology is not touched.
    if (type != ELMTYPE_MultiLine) {
        mdlElement_setSymbology(el, s.colour, s.weight, s.style);
        return 0;
    }
    MlineProfile line;
    for (int i = 0; mdlMline_getLineDef(&line, el, i) == SUCCESS; ++i) {
        setMlineSymbology(line.symb, s);
        mdlMline_setLineDef(el, &line, i);
    }
    MlineSymbology cap;
    for (int i = 0; mdlMline_getCapDef(&cap, el, i) == SUCCESS; ++i) {
        setMlineSymbology(cap, s);
        mdlMline_setCapDef(el, &cap, i);
    }
    return 0;
}

// Where fill goes: a grouped hole's solid, else the element itself.
MSElementDescr** fillTarget(MSElementDescr** descriptor)
{
    // The result is the address of a link inside the tree or of the caller's pointer, so a
    // descriptor replaced through it is hooked in at the same place.
    return mdlElmdscr_isGroupedHole(*descriptor) ? &(*descriptor)->h.firstComponent : descriptor;
}

// Works on a copy in a full-size buffer, which leaves room should the host lengthen the element.
// The descriptor gets the copy only when the colour could be set; otherwise it stays as it was.
void setFillColour(MSElementDescr** target, UInt32 colour)
{
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    std::memcpy(el, &(*target)->el, static_cast<size_t>(mdlElement_size(&(*target)->el)));
    if (mdlElement_setFillColor(el, colour) == SUCCESS)
        mdlElmdscr_replaceElement(target, el);
}

// The order matters: the fill colour comes last, when the fill it belongs to has been added. Its
// target is looked up anew, because the earlier calls receive the descriptor by address and may
// have replaced it.
void applySymbology(MSElementDescr** descriptor, const Symbology& s, const UInt32* fillColour, const int* fill)
{
    if (s.level)
        tlElm_modifyElementDescr(descriptor, nullptr, 0, setLevel, const_cast<Symbology*>(&s));
    // The pointer makes this a three-way switch: null leaves the fill alone, 0 removes it and any
    // other value adds it.
    if (fill) {
        MSElementDescr** target = fillTarget(descriptor);
        if (*fill)
            mdlElmdscr_addFill(target);
        else
            mdlElmdscr_stripFill(target);
    }
    if (s.colour || s.weight || s.style)
        tlElm_modifyElementDescr(descriptor, nullptr, 0, setColours, const_cast<Symbology*>(&s));
    if (fillColour)
        setFillColour(fillTarget(descriptor), *fillColour);
}

}  // namespace

// Changes the descriptor when there is one and then ignores the element. An element alone goes
// through a temporary descriptor and is copied back over itself, so the caller's buffer must have
// room for an element that has grown, for instance by a fill. Null values leave their property
// unchanged.
int tlElm_setSymbology(MSElementDescr** descriptor, MSElement* element, const UInt32* colour, const UInt32* weight,
                       const Int32* style, const UInt32* level, const UInt32* fillColour, const int* fill)
{
    const Symbology s{colour, weight, style, level};
    if (descriptor && *descriptor) {
        applySymbology(descriptor, s, fillColour, fill);
        return TLLIB_SUCCESS;
    }
    if (!element)
        return TLLIB_ERROR;
    DescrOwner temporary;
    if (mdlElmdscr_new(&temporary.d, nullptr, element) != SUCCESS)
        return TLLIB_ERROR;
    applySymbology(&temporary.d, s, fillColour, fill);
    std::memcpy(element, &temporary.d->el, static_cast<size_t>(mdlElement_size(&temporary.d->el)));
    return TLLIB_SUCCESS;
}

int tlElm_getFillColour(UInt32* colour, const MSElement* element, DgnModelRef* model, int)
{
    if (!colour)
        return TLLIB_SUCCESS;
    UInt32 fill = 0;
    if (mdlElement_getFillColor(&fill, element) != SUCCESS)
        return TLLIB_ERROR;
    // A fill by level is replaced by the colour of the element's level, looked up in the active
    // model when none is given. If the level cannot be read, COLOR_BYLEVEL itself is returned,
    // with success.
    if (fill == COLOR_BYLEVEL) {
        UInt32 levelColour = 0;
        Int32 style = 0;
        UInt32 weight = 0;
        DgnModelRef* m = model ? model : mdlModelRef_getActive();
        if (mdlLevel_getSymbology(&levelColour, &style, &weight, m, element->ehdr.level) == SUCCESS)
            fill = levelColour;
    }
    *colour = fill;
    return TLLIB_SUCCESS;
}

int tlElm_transform(MSElementDescr** descriptor, const Transform* transform)
{
    if (!descriptor || !*descriptor || !transform)
        return TLLIB_SUCCESS;
    return mdlElmdscr_transform(descriptor, transform);
}

namespace {

// Adds a component of the complex element being dropped as an element of its
// own: a nested complex element whole, its components skipped by the walk.
int addDroppedComponent(MSElement* el, void* arg, DgnModelRef*, MSElementDescr* d)
{
    // The argument is the address of the descriptor pointer that started the walk, so this test
    // picks out the complex header. Returning 0 sends the walk on to its components.
    if (d == *static_cast<MSElementDescr**>(arg))
        return 0;  // the header itself is not added
    if (d->h.isHeader) {
        DescrOwner copy;
        if (mdlElmdscr_duplicate(&copy.d, d) != SUCCESS)
            return TLLIB_ERROR;
        // The copy becomes an element in its own right: it owns itself and loses the flag that
        // marks it as part of the element being dropped.
        copy.d->h.owner = copy.d;
        copy.d->el.ehdr.flags &= static_cast<UInt16>(~ELMFLAG_Component);
        // The components went in with the copy, so 1 makes the walk skip them; 0 would add each of
        // them a second time.
        return mdlElmdscr_add(copy.d) ? 1 : TLLIB_ERROR;
    }
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* own = reinterpret_cast<MSElement*>(buffer.data());
    std::memcpy(own, el, static_cast<size_t>(mdlElement_size(el)));
    tlElm_clearComplexFlag(own);
    return mdlElement_add(own) ? 0 : TLLIB_ERROR;
}

}  // namespace

// Adds the components as separate elements first and deletes the original only after that, so a
// failed add, which stops the walk, leaves the complex element in place.
int tlElm_dropComplex(MSElementDescr** descriptor, UInt32 filePos)
{
    if (!descriptor || !*descriptor)
        return TLLIB_ERROR;
    MSElementDescr* header = *descriptor;
    MSElementDescr* rest = header->h.next;
    // The cut keeps the elements behind the header out of the walk. It is undone before the result
    // is looked at, so the caller's chain is whole on success and on failure.
    header->h.next = nullptr;
    int result = tlElm_modifyElementDescr(descriptor, nullptr, 0, addDroppedComponent, descriptor);
    header->h.next = rest;
    if (result == 0 || result == 1)
        mdlElmdscr_undoableDelete(*descriptor, filePos, true);
    return result;
}

// ---- fence, clip region and drawing ----------------------------------------------------

namespace {

// Writes a shape through the points into out, closing them when needed.
int shapeThrough(MSElement* out, std::vector<DPoint3d> points)
{
    if (points.empty())
        return TLLIB_ERROR;
    // The comparison is exact, so a last point that differs in any coordinate gets a closing point
    // after it. The vector accepts a reference to its own element in push_back, but first and last
    // are invalid once its storage has moved.
    const DPoint3d &first = points.front(), &last = points.back();
    if (first.x != last.x || first.y != last.y || first.z != last.z)
        points.push_back(first);
    return mdlShape_create(out, nullptr, points.data(), static_cast<int>(points.size()), 0);
}

// The fence as tlElm_getClipRegion finds it, to be put back afterwards.
struct SavedFence
{
    bool active = false;
    int view = 0;
    bool clipMode = false;
    std::vector<DPoint3d> shape;
};

SavedFence saveFence()
{
    SavedFence saved;
    saved.active = mdlFence_isDefined();
    if (!saved.active)
        return saved;
    saved.view = mdlFence_getView();
    saved.clipMode = (tcb->stateFlags & TCB_STATE_FenceClip) != 0;
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* shape = reinterpret_cast<MSElement*>(buffer.data());
    int n = 0;
    // The first extraction only asks for the number of points, so that the vector has its size
    // before the second one fills it.
    if (tlElm_setElmFromActiveFence(shape) == TLLIB_SUCCESS &&
        mdlLinear_extract(nullptr, &n, shape, nullptr) == SUCCESS) {
        saved.shape.resize(static_cast<size_t>(n));
        mdlLinear_extract(saved.shape.data(), &n, shape, nullptr);
    }
    return saved;
}

void setFenceClipMode(bool on)
{
    tcb->stateFlags = on ? tcb->stateFlags | TCB_STATE_FenceClip : tcb->stateFlags & ~TCB_STATE_FenceClip;
}

void restoreFence(const SavedFence& saved)
{
    if (!saved.active)
        return;
    setFenceClipMode(saved.clipMode);
    mdlFence_defineByPoints(saved.shape.data(), static_cast<int>(saved.shape.size()), saved.view);
}

// Makes the fence from the element: a shape directly, any other through the
// host, else the closed rectangle of its range.
int fenceFromElement(MSElementDescr* descriptor, int view)
{
    if (mdlElement_getType(&descriptor->el) == ELMTYPE_Shape)
        return mdlFence_defineByElement(descriptor, view);
    if (mdlFence_fromElement(descriptor, view) == SUCCESS)
        return TLLIB_SUCCESS;
    DPoint3d low, high;
    int status = tlElm_getLow(nullptr, &descriptor->el, &low);
    if (status == TLLIB_SUCCESS)
        status = tlElm_getHigh(nullptr, &descriptor->el, &high);
    if (status != TLLIB_SUCCESS)
        return status;
    // All five points use low.z, so the depth of a 3D element is not kept in the fence.
    const DPoint3d rectangle[5] = {low, {high.x, low.y, low.z}, {high.x, high.y, low.z}, {low.x, high.y, low.z}, low};
    return mdlFence_defineByPoints(rectangle, 5, view);
}

// The flags a drawing into a window adds to the view's.
constexpr UInt32 DRAW_FLAGS_NO_VIEW = 0x10008;  // first word, when the view's flags cannot be read
constexpr UInt32 DRAW_FLAGS_FIRST = 0x30d0;
constexpr UInt32 DRAW_FLAGS_SECOND = 0xc0000;
constexpr UInt32 DRAW_FLAGS_EMPTY_NODE = 0x20;  // first word, a text node without components
// An axis shows at least 10 units before the 5 percent margin is added, which keeps a flat or
// point-like element from getting an extent of 0.
constexpr double DRAW_MIN_EXTENT = 10.0;
constexpr double DRAW_MARGIN = 1.05;

}  // namespace

int tlElm_setElmFromActiveFence(MSElement* element)
{
    if (!element)
        return TLLIB_ERROR;
    std::vector<DPoint3d> points;
    switch (mdlFence_getType()) {
    case FENCE_TYPE_Element: {
        MSElementCP defining = mdlFence_getElement();
        int n = 0;
        StatusInt status = mdlLinear_extract(nullptr, &n, defining, nullptr);
        if (status != SUCCESS)
            return status;
        points.resize(static_cast<size_t>(n) + 1);
        status = mdlLinear_extract(points.data(), &n, defining, nullptr);
        if (status != SUCCESS)
            return status;
        points.resize(static_cast<size_t>(n));
        break;
    }
    case FENCE_TYPE_Points: {
        int n = 0;
        mdlFence_getPoints(nullptr, &n);
        points.resize(static_cast<size_t>(n) + 1);
        mdlFence_getPoints(points.data(), &n);
        points.resize(static_cast<size_t>(n));
        break;
    }
    default: return TLLIB_ERROR;
    }
    return shapeThrough(element, points);
}

// The clip is read from the host's fence, so the element is made the fence for a moment. The order
// matters: the present fence is saved before it is replaced, and the clip is fetched before the
// temporary fence is cleared. The saved fence is put back also when the element could not be made
// one.
int tlElm_getClipRegion(MSElementDescr* descriptor, ClipVector** clip, int fenceClipMode)
{
    if (!descriptor || !clip)
        return TLLIB_ERROR;
    SavedFence saved = saveFence();
    int view = mdlFence_getView();
    tcb->currentView = view;
    setFenceClipMode((fenceClipMode & 1) != 0);
    int status = fenceFromElement(descriptor, view);
    if (status == TLLIB_SUCCESS) {
        status = mdlClip_getFence(clip);
        mdlFence_clear(false);
        mdlElmdscr_display(descriptor, descriptor->h.modelRef, DRAW_MODE_Normal);
    }
    restoreFence(saved);
    return status;
}

int tlElm_drawToWindow(MSElementDescr* descriptor, DgnModelRef* model, MSDialog* dialog, const BSIRect* rect,
                       bool displayFlag, bool fourViews, int view)
{
    if (!dialog || !descriptor)
        return TLLIB_ERROR;
    ViewFlags flags{};
    if (mdlView_getFlags(&flags, view) != SUCCESS)
        flags.words[0] |= DRAW_FLAGS_NO_VIEW;
    flags.words[1] |= DRAW_FLAGS_SECOND;
    flags.words[0] |= DRAW_FLAGS_FIRST;
    if (mdlElement_getType(&descriptor->el) == ELMTYPE_TextNode && !descriptor->h.firstComponent)
        flags.words[0] |= DRAW_FLAGS_EMPTY_NODE;

    DRange3d range;
    bool found = tlElm_getRange(descriptor, &range, model, 0) == TLLIB_SUCCESS;
    bool elementIs3D = tlElm_is3D(&descriptor->el, model);
    // Without a range, a 2D element gets z limits of 0, which the steps below turn into a depth of
    // 10.5 starting at -5.25.
    if (!found && !elementIs3D)
        range.low.z = range.high.z = 0.0;
    double low[3] = {range.low.x, range.low.y, range.low.z}, high[3] = {range.high.x, range.high.y, range.high.z};
    double extent[3], origin[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Limits of 0 and 100 give an extent of 100 * 1.05 = 105 and an origin of 50 - 52.5 =
        // -2.5, so the element stays centred. A single point at 5 gives 10.5 and 5 - 5.25 = -0.25.
        extent[axis] = std::max(DRAW_MIN_EXTENT, high[axis] - low[axis]) * DRAW_MARGIN;
        origin[axis] = (low[axis] + high[axis]) / 2.0 - extent[axis] / 2.0;
    }
    const DPoint3d viewOrigin{origin[0], origin[1], origin[2]}, viewExtent{extent[0], extent[1], extent[2]};
    // The identity matrix is used whatever rotation the given view has; only the flags are taken
    // from that view.
    const RotMatrix identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    bool modelIs3D = mdlModelRef_is3D(model ? model : mdlModelRef_getActive());
    bool further = !found && modelIs3D && elementIs3D && fourViews;
    return mdlElmdscr_extendedDisplayToWindow(dialog, rect, &flags, &viewOrigin, &viewExtent, &identity, displayFlag,
                                              further, descriptor, model);
}

int tlElm_drawCellToWindow(MSElementDescr* descriptor, MSDialog* dialog, const BSIRect* rect, const TChar* cellName,
                           const DPoint3d*, const RotMatrix* rotation, const DPoint3d* scale, bool displayFlag,
                           bool fourViews, int view)
{
    if (!dialog || (!descriptor && !cellName))
        return TLLIB_ERROR;
    // A descriptor wins over the cell name. Rotation and scale are not used for it, since they
    // only serve to build a named cell.
    if (descriptor) {
        DgnModelRef* model = descriptor->h.modelRef ? descriptor->h.modelRef : mdlModelRef_getActive();
        return tlElm_drawToWindow(descriptor, model, dialog, rect, displayFlag, fourViews, view);
    }
    const DPoint3d zero{0, 0, 0};
    DescrOwner cell;
    // The named cell is built at the origin; the window is fitted to its range later, and its
    // owner frees it after the drawing.
    int status = tlCell_getElmDscr(&cell.d, cellName, &zero, scale, rotation, 0, 0, false, false);
    if (status != TLLIB_SUCCESS)
        return status;
    return tlElm_drawToWindow(cell.d, mdlModelRef_getActive(), dialog, rect, displayFlag, fourViews, view);
}
