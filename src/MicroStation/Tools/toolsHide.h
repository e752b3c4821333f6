// toolsHide: hiding the features that are not in use in the active model.
#pragma once

// Switches the hiding of features not in use off (shows them again). 0.
//
// Only the switch is known here so far: nothing is hidden by this module
// yet, so there is nothing to show again.
int toolsHide_unusedOff();
// Ends the conform run's hide mode unless keep: dialog.conform.iHideMode
// off, the display set cleared (selection kept, the conform view redrawn)
// and the conform dialog refreshed unless its candidate list is being
// refilled.
void toolsHide_clearHideMode(bool keep);
