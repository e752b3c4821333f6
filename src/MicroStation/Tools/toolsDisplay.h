// toolsDisplay: the display tools (the display key-in over the features
// selected in a feature list, the display tool's window) and the services
// the conform run shares: the zoom factor, the flash timer and clearing the
// display set.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "tlTypes.h"

struct DialogMessage;

struct DgnModelRef;
struct MSElementDescr;
struct TLLIB_SYMBOLOGYFEATURE;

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
// position is 0 and the text empty. The new position. The key-ins that
// walk the scan borders with it stand beside them (clipBorder.h).
int toolsDisplay_elementInfoMove(int move, int total);

// ---- the display key-in ----
// displayToolMode: what the display key-in does with the elements that
// match the selected features.
enum ToolsDisplayMode
{
    TOOLSDISPLAY_MODE_SHOW = 0,        // select the matches and show them alone
    TOOLSDISPLAY_MODE_SELECT = 1,      // select the matches
    TOOLSDISPLAY_MODE_HIDE = 2,        // show everything but the matches
    TOOLSDISPLAY_MODE_SELECT_ALT = 3,  // as 1
    TOOLSDISPLAY_MODE_ADD = 4,         // add the matches to the selection
    TOOLSDISPLAY_MODE_REMOVE = 5,      // remove the matches from the selection
};
// 0x03110200: the display tool on the features selected in the editor's or
// a drafting dialog's feature list, over the active model and (with
// FilterRefFiles) its direct references, limited to the fence and the scan
// borders as the conform options say. The display of the view
// dialog.conform.iWindow is cleared first (the selection kept for modes 4
// and 5); modes 0 and 2 end with the selection shown alone as the view's
// display set. Components of complex elements are counted, not selected.
// The number of elements the matches added or removed.
int cmd_trelvamond_tools_display(const TChar* unparsed);
// What one display run carries to each model and found element: add or
// remove the matches, select every element of a model first (mode 2), the
// components passed over and the elements added or removed.
struct ToolsDisplayRun
{
    bool add = true;
    bool selectAllFirst = false;
    int components = 0;
    int changed = 0;
};
// The per-model step of the display key-in (a reference walk's function;
// its argument is the ToolsDisplayRun*): mode 2's select-all, then every
// feature flagged selected is searched in the model. 0; 0x8000 without a run.
int toolsDisplay_modifyFuncByModel(DgnModelRef* model, va_list args);
// The searches' per-element callback (its further argument the
// ToolsDisplayRun*): a component of a complex element is only counted;
// another element is found by its id and added to or removed from the
// selection set. 0.
int toolsDisplay_selectFoundElement(const TLLIB_SYMBOLOGYFEATURE* feature, MSElementDescr* descriptor, UInt64 elementId,
                                    DgnModelRef* model, int flags, va_list* args);
// 0x03110300: opens the display tool: displayToolActive on, the one-time
// single-click hint, the editor's and the drafting dialog's tool icons
// swapped, dialog 46 brought to the front or opened, the default command,
// and the Quillic warning. 0.
int cmd_trelvamond_tools_displayopen(const TChar* unparsed);
// 0x03110400: closes it: displayToolActive off, the icons swapped back,
// dialog 46 closed unless the argument begins with "1" (its own destroy
// hook queues "1"), the selection freed unless the mode is 0 or 2, the
// display cleared, the host's current view redrawn, the default command. 0.
int cmd_trelvamond_tools_displayclose(const TChar* unparsed);
// 0x03111400: the display cleared (selection freed, view redrawn) and the
// host's current view redrawn. 0.
int cmd_trelvamond_tools_displayclear(const TChar* unparsed);
// 0x03111a00: every open dialog that is neither dockable nor a view comes
// to the front, in the host's window order. The number brought forward.
int cmd_trelvamond_tools_windowsfront(const TChar* unparsed);
// The one-time hint of single-click drafting: with single-click drafting
// on and its hint still enabled, box -97 says how features are chosen in
// that mode and the hint is switched off. True when it was shown.
bool toolsDisplay_showSingleClickHint();
// The Quillic warning of the display and hide tools (box -119) when
// toolsDisplay_checkForQuillic(true) is not 0.
void toolsDisplay_warnQuillic();
// Cancels a show-by-selection still flashing and frees its lists (the
// unload calls it). 0.
int toolsDisplay_cancelShowBySelection();
// Hook 41202, the display tool's dialog (46): on its destroy message
// queues the close key-in 0x03110400 with "1".
constexpr long TOOLSDISPLAY_HOOK_DIALOG = 41202;
void toolsDisplay_destroyHook(DialogMessage* message);
