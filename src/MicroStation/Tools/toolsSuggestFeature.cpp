// toolsSuggestFeature: the suggested-features table.
#include "toolsSuggestFeature.h"

#include <filesystem>
#include <string>

#include "disciplineFile.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "server.h"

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

bool toolsSuggestFeature_findFeatureTable()
{
    if (gSettings.storageMode == StorageMode_Database)
        return server_findFeatureTable(u"Suggested_Features");
    TChar path[512] = {};
    disciplineFile_buildFileName(path, u"Suggested_Features", u"dict");
    std::string file;
    return mdlFile_resolveSystemPath(file, path) == SUCCESS && std::filesystem::exists(file);
}

namespace
{
int& reviewCalls()
{
    static int calls = 0;
    return calls;
}
}  // namespace

// seam: until the suggestion review lands
int toolsSuggestFeature_openReview()
{
    ++reviewCalls();
    return TLLIB_SUCCESS;
}

int toolsSuggestFeature_reviewCalls() { return reviewCalls(); }

// seam: until the suggestion review lands
TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_reloadIfRequired(bool) { return nullptr; }

// seam: until the suggestion review lands
int toolsSuggestFeature_unload() { return TLLIB_ERROR; }
