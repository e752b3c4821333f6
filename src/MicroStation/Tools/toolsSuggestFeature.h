// toolsSuggestFeature: the suggested-features table of the loaded tables.
#pragma once
#include "featureTypes.h"
#include "tlList.h"

// The loaded table "Suggested_Features", appended to the joined list as a
// new root when missing; null without a list or memory.
//
// The table is not registered with the standards server or the table
// information list yet.
// seam: until the suggested-features table of the standards server lands
TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_getOrCreateSuggestionTable(TLLIB_SYMBOLOGYFEATURE* featureRoot,
                                                                       TLLIB_LINKEDLISTNODE* infoList);
