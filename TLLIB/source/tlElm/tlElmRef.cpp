/*
 * Looks up element references through the host, climbs to an outermost parent, switches persistent
 * highlighting, and feeds an element's custom items one by one to a callback.
 */
#include "tlElmRef.h"

#include "elementRef.h"
#include "mdlCustomItem.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"

int tlElmRef_getFromIDAndModel(ElementRef* ref, UInt64 elementId, DgnModelRef* model)
{
    if (!ref)
        return TLLIB_ERROR;
    *ref = nullptr;
    // A null model falls back to the active one. The output was set to null just before, so a
    // missing model leaves the caller with null and not with an old reference.
    DgnModel* m = mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive());
    *ref = m ? dgnModel_findElementByID(m, elementId) : nullptr;
    return *ref ? TLLIB_SUCCESS : TLLIB_ERROR;
}

ElementRef tlElmRef_getTopParent(ElementRef ref)
{
    while (ElementRef parent = elementRef_getParent(ref))
        ref = parent;
    return ref;
}

int tlElmRef_setPersistHilite(ElementRef ref, DgnModelRef* model, bool on)
{
    MSElementCP el = elementRef_getElement(ref);
    if (!ref || !el || (el->ehdr.flags & ELMFLAG_Component))
        return TLLIB_ERROR;
    if (on)
        return mdlLocate_hiliteElement(ref, model, true);
    mdlLocate_clearHilited(true);
    return TLLIB_SUCCESS;
}

int tlElmRef_processCustomItemsV(ElementRef ref, DgnModelRef* model, TLELMREF_CustomItemCallback callback, ...)
{
    if (!ref || !model || !callback)
        return TLLIB_ERROR;
    int count = mdlCustomItem_getCount(ref);
    if (count == 0)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, callback);
    int result = TLLIB_ERROR;
    for (int i = 0; i < count; ++i) {
        ElementHandle handle{ref, model};
        // Reading a va_list uses it up, so each callback gets a fresh copy and finds the arguments
        // from the first one on.
        va_list copy;
        va_copy(copy, args);
        result = callback(mdlCustomItem_getInstance(ref, i), ref, handle, 0, copy);
        va_end(copy);
        if (result)
            break;
    }
    va_end(args);
    return result;
}
