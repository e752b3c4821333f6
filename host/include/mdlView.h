// The eight views of the host's frame (0 to 7): whether each is open, the
// window that shows an open view and its background colour, and the level
// display of each view in the models.
//
// At start (and after dgnhost_resetViews) view 0 is open and views 1 to 7
// are closed, and every view's background is black (0, 0, 0). The stand-in
// draws nothing; a view's window is an MSWindow that the host owns while
// the view is open.
#pragma once
#include "mdlColor.h"
#include "mdlLevel.h"

class MSWindow;

constexpr int MAX_VIEWS = 8;

// ---- views and their windows -----------------------------------------------------
// True when the view is open; false for a closed view or one out of range.
bool mdlView_isVisible(int view);
// The window of an open view; null for a closed view or one out of range.
MSWindow* mdlView_getWindow(int view);

// ---- level display ------------------------------------------------------------------
// True when the level is shown in the view (displayType: 1 the view's own
// level display; any other value is read the same in the stand-in). False
// for a null model, a view out of range or a level not in the table.
bool mdlView_getLevelDisplay(DgnModelRefP model, int view, LevelId id, int displayType);
// Shows or hides the level in the view. ERROR for a null model, a view out
// of range or a level not in the model's table.
StatusInt mdlView_setLevelDisplay(DgnModelRefP model, int view, LevelId id, bool on);

// ---- driver ---------------------------------------------------------------------
// Every level shown again in every view of every model.
void dgnhost_resetLevelDisplay();
// Opens or closes a view (the user's view buttons): an opened view gets a
// window, a closed one loses it. ERROR for a view out of range.
StatusInt dgnhost_setViewOpen(int view, bool open);
// The view's background colour (the user's view settings); it is kept while
// the view is closed. ERROR for a view out of range.
StatusInt dgnhost_setViewBackground(int view, const RgbColorDef& rgb);
// Views open and closed and backgrounds as at start (level display stays).
void dgnhost_resetViews();
