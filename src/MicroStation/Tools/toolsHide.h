// toolsHide: hiding the features that are not in use in the active model.
#pragma once

// Switches the hiding of features not in use off (shows them again). 0.
//
// Only the switch is known here so far: nothing is hidden by this module
// yet, so there is nothing to show again.
int toolsHide_unusedOff();
