// fteMerge: folding several similar features of the editor's list into one.
#pragma once
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

// Merges the features of the rows selected in the editor's list box into
// the first selected feature (groups passed over; the walk ends at a table
// root row or a row without a feature): each compatible one gives the
// target its values as value lists and ranges and is then deleted; the
// others are named in the skipped list. Fewer than two selected rows give
// "At least two rows need to be selected in the list-box." (box -97) even
// without messages; with messages the merge is asked for first and its
// outcome shown. 0 when at least one feature was merged, else 0x8000 (also
// without the right to edit, the editor or its list box).
int fte_mergeSelectedFeatures(TLLIB_SYMBOLOGYFEATURE* featureTableRoot, TLLIB_LINKEDLISTNODE* featureTableInfoList,
                              bool showMessages);
// Key-in 0x03102600: fte_mergeSelectedFeatures of the loaded tables with
// messages.
int fte_mergeSelectedKeyin(const TChar* argument);
