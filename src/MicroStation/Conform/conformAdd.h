// conformAdd: filing a feature added from the conform dialog among the
// suggested features.
#pragma once
#include "commandNumbers.h"
#include "dialogIds.h"
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;

// What the Add key-in fills from the element and the add dialog.
struct ConformAddRecord
{
    char featureName[FEATURE_NAME_SIZE];
    char description[FEATURE_DESCRIPTION_SIZE];
    char tableName[64];  // the table the feature is suggested for
    TChar elementDescription[1024];
    char modelName[256];  // the model's display name
    char loginName[32];
    char fullName[256];
    const TLLIB_SYMBOLOGYDIALOG* feature;  // the element's symbology as a feature (null: name only)
};

// The suggestion dialog's hook.
constexpr long CONFORMADD_HOOK = 41095;
struct DialogMessage;
void conformAdd_dialogHook(DialogMessage* message);

// CONFORM ADD: the current error's symbology (scaled to the drawing scale)
// suggested as a new feature: needs the suggest-features privilege; the
// suggestion dialog (79) shows the feature's name and symbology text, the
// first loaded table as its location, the design file and the user (the
// name, description and location editable, the symbology confirmed and the
// group chosen with the suggestion items); on OK the feature is filed among the
// suggested features, the candidates are built again, the run counts it as
// added and the dialog says "Feature added to table:\n '%s'\n\nPress <Next> to
// continue". 0.
int cmd_trelvamond_conform_add(const TChar* unparsed);

// Files the feature under the suggested-features table (made when missing):
// in a group named by the user's display name (flags 0x18; made when
// missing), then one named by the model's display name, then one named by
// the target table; the feature takes the record's name (254 characters)
// and description (255) and, when the record carries one, the feature's
// settings. 0; 0x8000 when an argument is missing or a step
// fails.
int conformAdd_fileSuggestedFeature(const ConformAddRecord* add, TLLIB_LINKEDLISTNODE* infoList,
                                    const char* disciplineName, TLLIB_SYMBOLOGYFEATURE* featureRoot,
                                    DICTIONARY_SETTINGS* settings);
