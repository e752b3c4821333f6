/*
 * Reads an element's header, links and model through its reference, answering a null reference
 * with zero, null or false, and passes lookups by id or file position to the store.
 */
#include "elementRef.h"

#include "dgnStore.h"

UInt64 elementRef_getElemID(ElementRef ref) { return ref ? ref->el()->ehdr.uniqueId : 0; }
UInt32 elementRef_getFilePos(ElementRef ref) { return ref ? ref->filePos : 0; }
// The low byte alone is the type, so a field of 0x0102 reads as 2.
int elementRef_getElemType(ElementRef ref) { return ref ? (ref->el()->ehdr.type & 0xFF) : 0; }
ElementRef elementRef_getParent(ElementRef ref) { return ref ? ref->parent : nullptr; }
DgnModelRefP elementRef_getModelRef(ElementRef ref) { return ref && ref->model ? ref->model->root.get() : nullptr; }
DgnModel* elementRef_getDgnModel(ElementRef ref) { return ref ? ref->model : nullptr; }
bool elementRef_isDeleted(ElementRef ref) { return ref && (ref->el()->ehdr.flags & ELMFLAG_Deleted); }
MSElementCP elementRef_getElement(ElementRef ref) { return ref ? ref->el() : nullptr; }

// Counts direct children only: three children with one flagged deleted give 2.
int elementRef_getComponentCount(ElementRef ref)
{
    int count = 0;
    if (ref)
        for (const ElementRefEntry* c : ref->children)
            if (!(c->el()->ehdr.flags & ELMFLAG_Deleted))
                ++count;
    return count;
}

ElementRef dgnModel_findElementByID(DgnModel* model, UInt64 id) { return dgnStore_findById(model, id); }
ElementRef dgnModel_findElementByFilePos(DgnModel* model, UInt32 filePos) { return dgnStore_findByPos(model, filePos); }
// A null model or one without a file counts as read-only.
bool dgnModel_isReadOnly(DgnModel* model) { return !model || !model->file || model->file->readOnly; }
