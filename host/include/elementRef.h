// Element references: an element held by a model, stable while its file is
// open (its id and file position do not change).
#pragma once
#include "msElement.h"

struct DgnModelRef;
struct DgnModel;
typedef DgnModelRef* DgnModelRefP;

UInt64 elementRef_getElemID(ElementRef ref);   // 0 for null
UInt32 elementRef_getFilePos(ElementRef ref);  // 0 for null
int elementRef_getElemType(ElementRef ref);    // 0 for null
// The complex header the element is a component of; null at top level.
ElementRef elementRef_getParent(ElementRef ref);
// The model reference of the element's model (its root reference).
DgnModelRefP elementRef_getModelRef(ElementRef ref);
DgnModel* elementRef_getDgnModel(ElementRef ref);
bool elementRef_isDeleted(ElementRef ref);
// The element's own record; null for null.
MSElementCP elementRef_getElement(ElementRef ref);
// The number of a complex header's own components that are not deleted (not
// their components); 0 for null and for an element without components.
int elementRef_getComponentCount(ElementRef ref);

// Look-ups in a model; null when there is none.
ElementRef dgnModel_findElementByID(DgnModel* model, UInt64 id);
ElementRef dgnModel_findElementByFilePos(DgnModel* model, UInt32 filePos);
// True when the model's file is read-only (opened so, or a file the host
// may not write), and for null: nothing may be written to it.
bool dgnModel_isReadOnly(DgnModel* model);
