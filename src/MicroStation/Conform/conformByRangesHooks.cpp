// conformByRangesHooks: the conform-by-ranges dialog.
#include "conformByRangesHooks.h"

// seam: until conform by ranges lands
bool conformByRangesHooks_isFeatureConformByRanges(const TLLIB_SYMBOLOGYDIALOG*) { return false; }

// seam: until conform by ranges lands
void conformByRangesHooks_close() {}
