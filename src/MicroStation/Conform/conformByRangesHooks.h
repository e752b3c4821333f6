// conformByRangesHooks: the conform-by-ranges dialog that a draft-by-ranges
// candidate opens beside the conform dialog.
#pragma once
#include "featureTypes.h"

// True when the candidate is a draft-by-ranges feature.
//
// The by-ranges dialog is not built yet: no candidate is one (false).
// seam: until conform by ranges lands
bool conformByRangesHooks_isFeatureConformByRanges(const TLLIB_SYMBOLOGYDIALOG* candidate);
// Closes the by-ranges dialog (nothing while it is not built).
// seam: until conform by ranges lands
void conformByRangesHooks_close();
