// Level display in the views of a model: views 0 to 7; a level is shown in
// every view until it is switched off.
#pragma once
#include "mdlLevel.h"

constexpr int MAX_VIEWS = 8;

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
