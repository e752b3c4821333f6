// Highlighting of elements.
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// Highlights the element (persistently: it stays highlighted until cleared).
// ERROR for a null reference.
StatusInt mdlLocate_hiliteElement(ElementRef ref, DgnModelRefP model, bool persistent);
// Clears all highlighting.
void mdlLocate_clearHilited(bool redraw);

// ---- driver ---------------------------------------------------------------------
int dgnhost_hilitedCount();
bool dgnhost_isHilited(ElementRef ref);
