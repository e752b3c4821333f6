// toolsDisplay: the display tools' services that the conform run shares:
// the zoom factor, the flash timer and clearing the display set.
#pragma once
#include <cstdint>

#include "tlTypes.h"

struct DgnModelRef;

// The zoom factor of a zoom percentage: 100 / percent - 1 above 0, else 1.
double toolsDisplay_getZoomFactor(double percent);
// When *timer is above 0: cancels that host timer, sets *timer to 0 and,
// when the element is found by its id in the model, clears its display-path
// highlight (drawn normally). 0.
int toolsDisplay_cancelTimer(int32_t* timer, UInt64 elementId, DgnModelRef* model);
// Frees the selection set when asked; with an active model clears the
// display set and the view's display-set flag and, with redraw, redraws the
// view.
void toolsDisplay_clearDisplay(int view, bool clearSelection, bool redraw);
