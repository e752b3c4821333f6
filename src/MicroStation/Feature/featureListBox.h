// featureListBox: a feature tree shown in a host list box. Each row's cell 0
// holds the address of its feature record in its info field 0.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

struct RawItemHdr;

// The id of the feature of the first selected row of a list box; its name
// (wide, 256 units) to name when given. -1 when nothing is selected, the
// row has no feature or the item is not a list box. The row description is
// not filled yet; row (may be null) receives the row.
int featureListBox_getSelectedId(RawItemHdr* item, TChar* name, void* rowDescription, int* row);
// The feature address held by a row's cell 0; null when there is no such row.
TLLIB_SYMBOLOGYFEATURE* featureListBox_getFeatureByRow(RawItemHdr* listBox, int row);
// Clears FEATURE_FLAG_SELECTED on every entry of the list. 0.
int featureListBox_clearSelections(TLLIB_SYMBOLOGYFEATURE* list);
// With clearFirst clears the bit everywhere; then sets it on the feature of
// every selected row and, with children, on every descendant of a selected
// group. 0x8000 for a null argument.
int featureListBox_getSelections(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox, bool clearFirst,
                                 bool withChildren);
