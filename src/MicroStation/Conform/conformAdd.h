// conformAdd: filing a feature added from the conform dialog among the
// suggested features.
#pragma once
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// What the Add key-in fills from the element and the add dialog.
struct ConformAddRecord
{
    char featureName[FEATURE_NAME_SIZE];
    char description[FEATURE_DESCRIPTION_SIZE];
    char tableName[64];          // the table the feature is suggested for
    TChar elementDescription[1024];
    char modelName[256];         // the model's display name
    char loginName[32];
    char fullName[256];
};

// Files the feature under the suggested-features table (made when missing):
// in a group named by the user's display name (flags 0x18; made when
// missing), then one named by the model's display name, then one named by
// the target table; the feature takes the record's name (254 characters)
// and description (255). 0; 0x8000 when an argument is missing or a step
// fails.
int conformAdd_fileSuggestedFeature(const ConformAddRecord* add, TLLIB_LINKEDLISTNODE* infoList,
                                    const char* disciplineName, TLLIB_SYMBOLOGYFEATURE* featureRoot,
                                    DICTIONARY_SETTINGS* settings);
