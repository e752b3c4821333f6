// tlElmRef: element references.
#pragma once
#include "tlTypes.h"

#include "msElement.h"

struct DgnModelRef;
struct ElementHandle;
struct ItemInstance;

// The element reference with that id in the model (null: the active
// model); 0, or 0x8000 when there is none.
int tlElmRef_getFromIDAndModel(ElementRef* ref, UInt64 elementId, DgnModelRef* model);
// The outermost parent (the reference itself at top level); null for null.
ElementRef tlElmRef_getTopParent(ElementRef ref);
// On: highlights the element persistently; off: clears all highlighting.
// 0x8000 for a null reference or a complex component.
int tlElmRef_setPersistHilite(ElementRef ref, DgnModelRef* model, bool on);
// Callback: (instance, element reference, a copy of the element handle, 0,
// argument block).
typedef int (*TLELMREF_CustomItemCallback)(ItemInstance* instance, ElementRef ref, ElementHandle handle, int reserved,
                                           va_list args);
// Calls the callback for each custom item of the element until it returns
// nonzero; the last result, 0x8000 without items or for null arguments.
int tlElmRef_processCustomItemsV(ElementRef ref, DgnModelRef* model, TLELMREF_CustomItemCallback callback, ...);
