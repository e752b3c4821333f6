// toolsHide: hiding the features that are not in use in the active model,
// and the conform run's hide mode, which shows only the elements like the
// current error. It stands beside the run whose presentation it switches;
// the table manager, the dictionary writer and the drafting commands above
// switch hiding unused features off before they load or save tables.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

struct DgnModelRef;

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

// Shows in the view only the elements of the model that match the feature
// and no feature of the loaded tables: they are selected, become the view's
// display set (its flag on) and stay selected only while the conform
// engine's display mode is "select". Components of complex elements cannot
// be display-set members: their number is reported in the message centre
// ("One component element cannot be displayed by Trelvamond", "%d component
// elements cannot be displayed by Trelvamond"). The number of elements
// shown.
int toolsHide_showMatchingFeatures(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model, bool allowRanges,
                                   int view);

// 0x03181000 (toolsHide_toggle): switches the hide mode of the conform run
// (dialog.conform.iHideMode). On, the view dialog.conform.iWindow shows
// only the elements of the active model that look like the current conform
// error (a feature built from its symbology, scaled by the drawing scale
// when in use) and match no loaded feature; off, the display is cleared
// and the selection kept. The Quillic warning comes first; a current
// conform error is presented again and the conform dialog refreshed. 0.
int toolsHide_toggle();
int cmd_trelvamond_conform_hidetoggle(const TChar* unparsed);
