// The selection set by file position: the element at the position in the
// model (SelectionSetManager.h holds the set). The display flag asks for the
// element to be redrawn highlighted or plain; the headless host draws
// nothing.
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// Adds the element at the position; ERROR when the model has no element
// there (or a deleted one).
StatusInt mdlSelect_addElement(UInt32 filePos, DgnModelRefP model, bool display);
// Removes it; ERROR when the set does not hold it.
StatusInt mdlSelect_removeElement(UInt32 filePos, DgnModelRefP model, bool display);
bool mdlSelect_isElementSelected(UInt32 filePos, DgnModelRefP model);
// The set holds at least one element.
bool mdlSelect_isActive();
// The positions and model references of the elements held, in the order
// selected: two heap arrays freed with dlmSystem_mdlFree (both null when the
// set is empty) and their length. ERROR for a null out.
StatusInt mdlSelect_returnPositions(UInt32** filePositions, DgnModelRefP** models, int* count);
// Empties the set.
StatusInt mdlSelect_freeAll();
// Adds every top-level element of the active model that is not deleted
// (the "select all" of the host's frame). ERROR without an active model.
StatusInt mdlSelect_allElements();
