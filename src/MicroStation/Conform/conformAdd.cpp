// conformAdd: filing a suggested feature.
#include "conformAdd.h"

#include <cstring>

#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "toolsSuggestFeature.h"

namespace {

constexpr uint32_t GROUP_FLAGS = FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;

// The user's name as the suggestions show it: the full name, or the login
// name without one; empty without a login name.
// seam: until the users' display names land
void displayName(char* out, size_t size, const char* login, const char* fullName)
{
    out[0] = 0;
    if (!login || !login[0])
        return;
    std::strncpy(out, fullName && fullName[0] ? fullName : login, size - 1);
    out[size - 1] = 0;
}

// The group of that name directly under the parent, made when missing.
TLLIB_SYMBOLOGYFEATURE* childGroup(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYFEATURE* parent, const char* name)
{
    for (TLLIB_SYMBOLOGYFEATURE* child = parent->firstChild; child; child = child->next)
        if ((child->flags & FEATURE_FLAG_GROUP) && std::strcmp(child->settings.name, name) == 0)
            return child;
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    std::strncpy(body.name, name, sizeof(body.name) - 1);
    return feature_addNewUnderFeature(root, &body, parent, GROUP_FLAGS);
}

}  // namespace

int conformAdd_fileSuggestedFeature(const ConformAddRecord* add, TLLIB_LINKEDLISTNODE* infoList, const char*,
                                    TLLIB_SYMBOLOGYFEATURE* featureRoot, DICTIONARY_SETTINGS*)
{
    if (!add || !featureRoot)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYFEATURE* table = toolsSuggestFeature_getOrCreateSuggestionTable(featureRoot, infoList);
    if (!table)
        return TLLIB_ERROR;
    char user[256];
    displayName(user, sizeof(user), add->loginName, add->fullName);
    TLLIB_SYMBOLOGYFEATURE* userGroup = childGroup(featureRoot, table, user);
    TLLIB_SYMBOLOGYFEATURE* modelGroup = userGroup ? childGroup(featureRoot, userGroup, add->modelName) : nullptr;
    TLLIB_SYMBOLOGYFEATURE* tableGroup = modelGroup ? childGroup(featureRoot, modelGroup, add->tableName) : nullptr;
    if (!tableGroup)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    std::strncpy(body.name, add->featureName, FEATURE_NAME_SIZE - 1);
    std::strncpy(body.description, add->description, FEATURE_DESCRIPTION_SIZE - 1);
    if (!feature_addNewUnderFeature(featureRoot, &body, tableGroup, 0))
        return TLLIB_ERROR;
    featureTable_addListIds(featureRoot);
    return TLLIB_SUCCESS;
}
