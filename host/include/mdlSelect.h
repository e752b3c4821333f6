// The selection set: the elements chosen for the next command, each by its
// model and file position (top-level elements).
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// Adds the element at the position of the model (null: the active model);
// display asks for it to be shown selected (nothing to show headless). ERROR
// when the model has no element at that position.
StatusInt mdlSelect_addElement(UInt32 filePos, DgnModelRefP model, bool display);
// True when the set holds the element.
bool mdlSelect_isElementSelected(UInt32 filePos, DgnModelRefP model);
// Empties the set.
StatusInt mdlSelect_freeAll();
