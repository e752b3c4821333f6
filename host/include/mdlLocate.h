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

// ---- element locate -----------------------------------------------------------------
// A modify command's data point (mdlState.h) locates one element of the
// active model: the first top-level element in file-position order that is
// graphic and not deleted, whose type is in the element search mask, that is
// not locked unless locked elements are allowed, whose range in X and Y
// holds the point within the locate tolerance (one master unit), and that
// the pre-locate filter does not reject. The settings stay until they are
// set again or mdlLocate_init runs.

// The pre-locate filter: called for each element that passes the other
// tests, with the locate action, the element's record, its file position and
// model. LOCATE_FILTER_Reject passes it over; LOCATE_FILTER_Neutral and
// LOCATE_FILTER_Accept (the filter wants this element) let it be located.
constexpr int LOCATE_ACTION_Plain = 0;  // a data point or pick of a modify command
constexpr int LOCATE_FILTER_Reject = 0;
constexpr int LOCATE_FILTER_Neutral = 1;
constexpr int LOCATE_FILTER_Accept = 2;
typedef int (*LocateFunc_PreLocate)(int action, MSElementCP element, UInt32 filePos, DgnModelRefP model);

// Every graphic type, locked elements not allowed, no pre-locate filter.
void mdlLocate_init();
// Locked elements cannot be located (the plain locate of a command that
// changes elements), or can (a locate for looking only).
void mdlLocate_normal();
void mdlLocate_allowLocked();
// The element types that can be located (1 to 127); count 0 allows none.
// ERROR for a null list with a count above 0 or a type outside 1 to 127
// (the mask is then unchanged).
StatusInt mdlLocate_setElemSearchMask(int count, const int* types);
// Installs the pre-locate filter (null removes it).
void mdlLocate_setPreLocateFunction(LocateFunc_PreLocate filter);
// The element the active modify command located (valid while its accept
// function runs and while it awaits the accepting point). ERROR when none.
StatusInt mdlLocate_getCurrentElement(UInt32* filePos, DgnModelRefP* model);
