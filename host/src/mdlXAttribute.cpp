/*
 * Finds an element's attribute by handler and id; the data pointer handed back refers to the
 * element's own bytes, so it must not be freed or kept past a change there.
 */
#include "mdlXAttribute.h"

#include "dgnStore.h"

StatusInt mdlXAttribute_find(const void** data, UInt32* size, ElementRef ref, XAttributeHandlerId handler,
                             UInt32 xAttrId)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (!ref)
        return ERROR;
    for (const XAttribute& x : ref->xattrs) {
        if (!x.is(handler.major, handler.minor, xAttrId))
            continue;
        if (data)
            *data = x.data.data();
        if (size)
            *size = static_cast<UInt32>(x.data.size());
        return SUCCESS;
    }
    return ERROR;
}
