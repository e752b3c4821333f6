// tlView: windowing a view onto an area, an element, a descriptor or an
// element reference; fitting all models; the view's rotation; the clip view
// of the displayed range.
//
// Views are numbered 0 to 7. A margin factor widens the area on each side
// by that part of its extent (a negative factor counts as 1); a minimum size
// (below 1 counts as 1) keeps a small area from being zoomed in too far.
#pragma once
#include "tlTypes.h"

#include "msElement.h"

struct DgnModelRef;
struct RotMatrix;

// Fits the view to the area widened by the margin (the extent in the view's
// orientation, each axis at least the minimum size, and z widened to the
// design plane's depth) and centres it. 0; 0x8000 for null corners.
int tlView_windowArea(const DPoint3d* low, const DPoint3d* high, double margin, double minimum, int view);
// Switches the view on when it is not, windows it onto the element's range
// (z 0 for a 2-D element) and updates it: 2 when the range has no size, 1
// when its diagonal is below the minimum size, else tlView_windowArea's
// result. 0x8000 for null.
int tlView_windowElement(const MSElement* element, double margin, double minimum, int view);
// The same with the range of tlElm_getRange (its failure is returned).
int tlView_windowElmDescrP(MSElementDescr* descriptor, double margin, double minimum, int view, DgnModelRef* model);
// The same with the element of the reference; 0x8000 for a null reference or
// a range that holds an empty value. The model is not used.
int tlView_windowElemRef(ElementRef ref, double margin, double minimum, int view, DgnModelRef* model);
// Fits the view to the active model and all its references, nested ones
// included; the fit's status, 0x8000 when no model list can be made.
int tlView_fitAllModels(int view);
// The view's rotation, read through the host's current transformation. 0;
// 0x8000 for a null out.
int tlView_getRMatrix(RotMatrix* rotation, int view);
// A clip view of what the view shows of the active model: a section line at
// the middle y of the displayed range from its low x to its high x, turned
// a quarter about x, with the sizes of the range on each side, kept in a
// clip element added to the active model, from which the host's
// drawing-composition strategy is initialised (named-view root the active
// model, not in 2-D). Always 0x8000.
int tlView_createClipViewOfDisplayedRange(int view);
