// toolsSuggestFeature: the suggested-features table.
#include "toolsSuggestFeature.h"

#include "featureTable.h"

// seam: until the suggested-features table of the standards server lands
TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_getOrCreateSuggestionTable(TLLIB_SYMBOLOGYFEATURE* featureRoot,
                                                                       TLLIB_LINKEDLISTNODE*)
{
    if (!featureRoot)
        return nullptr;
    if (TLLIB_SYMBOLOGYFEATURE* table = featureTable_getSuggestionTable(featureRoot))
        return table;
    TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(u"Suggested_Features");
    if (!table)
        return nullptr;
    TLLIB_SYMBOLOGYFEATURE* last = featureRoot;
    while (last->next)
        last = last->next;
    last->next = table;
    table->prev = last;
    return table;
}
