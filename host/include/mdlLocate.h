// Highlighting of elements, the display path's highlight and the display
// set (the elements a view shows alone while its display-set flag is on).
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// Highlights the element (persistently: it stays highlighted until cleared).
// ERROR for a null reference.
StatusInt mdlLocate_hiliteElement(ElementRef ref, DgnModelRefP model, bool persistent);
// Clears one element's persistent highlight; ERROR when it has none.
StatusInt mdlLocate_unhiliteElement(ElementRef ref, DgnModelRefP model);
// Clears all highlighting.
void mdlLocate_clearHilited(bool redraw);

// ---- the display path's highlight -------------------------------------------------
// Switches the highlight of the element's display path (the element drawn
// highlighted or plain in every view): a flash is two toggles. ERROR for a
// null reference.
StatusInt mdlDisplayPath_toggleHilite(ElementRef ref, DgnModelRefP model);
// Draws the element's display path plain again; ERROR for a null reference.
StatusInt mdlDisplayPath_clearHilite(ElementRef ref, DgnModelRefP model);

// ---- the display set ---------------------------------------------------------------
// The views whose display-set flag is on (VIEWFLAGS_DisplaySet_2 of mdlView.h)
// show only the elements of the set.
StatusInt mdlDisplaySet_addElement(ElementRef ref, DgnModelRefP model);
void mdlDisplaySet_clear();
bool mdlDisplaySet_isActive();

// ---- driver ---------------------------------------------------------------------
int dgnhost_hilitedCount();
bool dgnhost_isHilited(ElementRef ref);
// The display-path toggles of the element since the reset, and whether its
// display path is shown highlighted now.
int dgnhost_displayPathToggles(ElementRef ref);
bool dgnhost_isDisplayPathHilited(ElementRef ref);
int dgnhost_displaySetCount();
// No highlight, no toggles, an empty display set.
void dgnhost_resetLocate();
