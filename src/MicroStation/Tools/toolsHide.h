// toolsHide: hiding the features that are not in use in the active model.
#pragma once
#include "tlTypes.h"

// 0x03111200: feature lists hide the features that no element of the
// active model uses (HideUnusedFeatures on). While the editor's feature list
// is open every feature's not-found mark is set again from the model and
// the feature lists are redrawn. 0.
int toolsHide_unusedOn();
// 0x03111100: HideUnusedFeatures off; while the editor's list is open the
// not-found marks are cleared and the lists redrawn. 0. The dictionary
// loader calls it too.
int toolsHide_unusedOff();
int cmd_trelvamond_tools_hideunused_on(const TChar* unparsed);
int cmd_trelvamond_tools_hideunused_off(const TChar* unparsed);
// Ends the conform run's hide mode unless keep: dialog.conform.iHideMode
// off, the display set cleared (selection kept, the conform view redrawn)
// and the conform dialog refreshed unless its candidate list is being
// refilled.
void toolsHide_clearHideMode(bool keep);
