// Elements found by their element id.
#include "mdlAssoc.h"

#include <cstring>

#include "elementRef.h"
#include "mdlElement.h"
#include "mdlModelRef.h"

// A null model stands for the active one. The outputs are written after the checks, so a failed
// lookup leaves them untouched.
StatusInt mdlAssoc_getElement(MSElementP element, UInt32* filePos, UInt64 elementId, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive());
    ElementRef ref = m && elementId ? dgnModel_findElementByID(m, elementId) : nullptr;
    if (!element || !ref || elementRef_isDeleted(ref))
        return ERROR;
    MSElementCP stored = elementRef_getElement(ref);
    // The length comes from the stored element, so the caller's buffer must have room for that
    // whole size.
    std::memcpy(element, stored, static_cast<size_t>(mdlElement_size(stored)));
    if (filePos)
        *filePos = elementRef_getFilePos(ref);
    return SUCCESS;
}
