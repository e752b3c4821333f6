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

// Whether the store of the login holds the suggestions table
// ("Suggested_Features": its dictionary in the discipline folder, or its
// database table).
bool toolsSuggestFeature_findFeatureTable();
// The review of the suggested features; here the call is only counted.
// seam: until the suggestion review lands
int toolsSuggestFeature_openReview();
int toolsSuggestFeature_reviewCalls();
// Reloads the suggestions table when it changed in the store, keeping only
// the user's own suggestions unless showOthers; here nothing is done (null).
// seam: until the suggestion review lands
TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_reloadIfRequired(bool showOthers);
// Takes the suggestions table out of the loaded tables; here nothing is
// done (0x8000).
// seam: until the suggestion review lands
int toolsSuggestFeature_unload();
