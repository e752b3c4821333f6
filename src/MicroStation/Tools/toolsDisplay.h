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

// Quillic's WYSIWYG mode interferes with the display tools. 0 when no
// application "QUILLIC" is loaded or _QUILLIC_WYSIWYG is false; 0x8000 when
// it is loaded and the variable is not defined, or it is true and switchOff
// is not given; with switchOff a true mode is switched off (key-in
// "WYSIWYG OFF", the message centre says so) and the result is 0.
int toolsDisplay_checkForQuillic(bool switchOff);
// Adds the element at the file position of the model to the selection set,
// or removes it. 0.
int tools_selectElm(UInt32 filePos, DgnModelRef* model, bool select);

// 0x03111d01 to 0x03111d03: how the conform engine shows an element:
// highlight (display mode 1), flash (0), select (2). Selecting cannot go
// with a scan limited to the selection set: that option is switched off
// with a message first. The tools dialog (31) is synchronised. 0.
int cmd_trelvamond_tools_displaymode_highlight(const TChar* unparsed);
int cmd_trelvamond_tools_displaymode_flash(const TChar* unparsed);
int cmd_trelvamond_tools_displaymode_select(const TChar* unparsed);

// Flashes the selection set: its elements' positions and models are read,
// the selection is freed and, with zoom, the view is windowed onto the union
// of their ranges (the factor of zoomPercent, at least minimumUors; the
// message field tells when the area has no size or is below the minimum).
// A repeating timer of 20 ticks then toggles the highlight of each element
// still at its position, flashes times; on its last tick (the first when
// flashes is 0) the elements are drawn normally and become the selection
// set again. 0; 0x8000 when the selection set cannot be read.
int tools_showBySelection(bool zoom, double zoomPercent, double minimumUors, int view, int flashes);

// The element-information walk over the scan-border shapes.
enum ToolsElementInfoMove
{
    TOOLSELEMENTINFO_FIRST,
    TOOLSELEMENTINFO_NEXT,
    TOOLSELEMENTINFO_PREVIOUS,
    TOOLSELEMENTINFO_LAST,
};
// Moves dialog.feature.find.iCurrentFeatureCount among total shapes (next
// stays on the last, previous on the first), stores the total and writes
// "%d of %d" (position + 1, total) into cDisplayStringA; with no shape the
// position is 0 and the text empty. The new position.
int toolsDisplay_elementInfoMove(int move, int total);
// 0x03111e01 to 0x03111e04: the same over the scan-border shapes of the
// active model. (Showing the shape's feature and element in dialog 82 is
// not built yet.) 0.
int cmd_trelvamond_tools_elementinfo_first(const TChar* unparsed);
int cmd_trelvamond_tools_elementinfo_next(const TChar* unparsed);
int cmd_trelvamond_tools_elementinfo_previous(const TChar* unparsed);
int cmd_trelvamond_tools_elementinfo_last(const TChar* unparsed);
