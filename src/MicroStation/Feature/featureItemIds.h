// featureItemIds: the item ids the Feature area writes in dialogs of the
// areas above it, one name each: the multi-line key-in text of the feature
// option dialogs (2 to 11 and 48 in resources/fte.rsc; it is named on the
// first of them), which feature_setMLText fills and the feature table
// editor reads. The editor's other items are its own table's (fteItemIds.h).
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define FEATUREITEMIDS_TABLE(X) X(FEATURE_MLTEXT_ITEM_ID, 40401, 2)

#define FEATUREITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
FEATUREITEMIDS_TABLE(FEATUREITEMIDS_CONSTANT)
#undef FEATUREITEMIDS_CONSTANT
