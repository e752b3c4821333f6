// tlElm: single elements and descriptors: walks, searches, header flags, attribute linkages, sizes and times.
#include "tlElm.h"

#include <algorithm>
#include <cstring>

#include "tlDgnModel.h"

#include "elementRef.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"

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
    while (at + 2 <= size) {
        const LinkageHeader* h = reinterpret_cast<const LinkageHeader*>(el->buf + at);
        int words = mdlLinkage_getWords(h);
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

WalkResult walk(MSElementDescr* first, DgnModelRef* model, TLELM_ModifyCallback cb, void* arg)
{
    int result = TLLIB_ERROR;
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

int walkV(MSElementDescr* first, DgnModelRef* model, int includeHeaders, TLELM_ModifyCallbackV cb, va_list args)
{
    int result = TLLIB_ERROR;
    for (MSElementDescr* d = first; d; d = d->h.next) {
        if (d->h.isHeader) {
            if (includeHeaders) {
                va_list copy;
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
    return 2;
}

struct TypeSearch
{
    const int* types;
    int count;
    MSElement* found;
};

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
    MSElement* found = s.found ? tlElm_findFromUniqueId(descriptor, model, s.found->ehdr.uniqueId) : nullptr;
    mdlElmdscr_freeAll(&copy);
    return found;
}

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
    return !(type <= 1 || type == 5 || type == 8 || type == 9 || type == 10 || type == 34);
}

bool tlElm_isVisible(const MSElement* element)
{
    if (!element)
        return true;
    return tlElm_isVisibleType(mdlElement_getType(element)) && (element->ehdr.flags & ELMFLAG_Graphic);
}

bool tlElm_is3D(const MSElement* element, DgnModelRef* /*model*/)
{
    return element && (element->ehdr.flags & ELMFLAG_Graphic) && (element->hdr.dhdr.props & DISPPROP_3d);
}

bool tlElm_isOpen(const MSElement* element)
{
    if (!element)
        return true;
    switch (mdlElement_getType(element)) {
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Ellipse:
        return false;
    case ELMTYPE_BsplineCurve:
        return !(element->bspline.curveFlags & BSPLINEFLAG_Closed);
    default:
        return true;
    }
}

bool tlElm_isOrphanCell(const MSElement* element)
{
    if (!element || mdlElement_getType(element) != ELMTYPE_CellHeader)
        return false;
    TChar name[512];
    if (mdlCell_extract(nullptr, nullptr, nullptr, nullptr, name, 512, element) != SUCCESS)
        return false;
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

void* tlElm_getAttributePtrById(int* length, const MSElement* element, int id, bool withHeader)
{
    const LinkageHeader* found = nullptr;
    int foundWords = 0;
    forEachLinkage(element, [&](const LinkageHeader* h, int words) {
        if (h->primaryID != id || words == 0)
            return true;
        // A linkage running past the element's end is not handed out.
        const UInt16* start = reinterpret_cast<const UInt16*>(h);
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

int tlElm_readAttributeById(void* buffer, int* length, int maximum, const MSElement* element, int id)
{
    int bytes = 0;
    void* data = tlElm_getAttributePtrById(&bytes, element, id, false);
    if (!data || (!buffer && !length))
        return TLLIB_ERROR;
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

int tlElm_getModifiedFromElm(MSElement* element, void* latest, DgnModelRef* /*model*/, MSElementDescr* /*descriptor*/)
{
    double* value = static_cast<double*>(latest);
    if (element && value && element->ehdr.lastModified > *value)
        *value = element->ehdr.lastModified;
    return 0;
}

double tlElm_getLastModified(MSElementDescr** descriptor, DgnModelRef* model)
{
    double latest = 0.0;
    tlElm_modifyElementDescr(descriptor, model, 0, tlElm_getModifiedFromElm, &latest);
    return latest;
}
