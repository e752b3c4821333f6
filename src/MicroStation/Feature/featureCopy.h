// featureCopy: copying parts of one feature's settings into another's.
#pragma once
#include "featureTypes.h"

// Copies the twelve range lists and rangeRegex. 0 (nothing for a null
// argument).
int featureCopy_rangesText(TLLIB_SYMBOLOGYDIALOG* destination, const TLLIB_SYMBOLOGYDIALOG* source);
// Copies draftByRangesToggle, the toggles levelRangeToggle to
// textHeightRangeToggle, the three cell-scale range toggles and scaleLock
// (not the text-style, font and dimension-style range toggles). 0.
int featureCopy_rangesToggles(TLLIB_SYMBOLOGYDIALOG* destination, const TLLIB_SYMBOLOGYDIALOG* source);
