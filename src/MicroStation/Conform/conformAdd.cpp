// conformAdd: filing a suggested feature.
#include "conformAdd.h"

#include <cstring>
#include <memory>
#include <string>

#include "conform.h"
#include "conformDialog.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "featureText.h"
#include "flatList.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "toolsSuggestFeature.h"
#include "usersTypes.h"

namespace {

constexpr uint32_t GROUP_FLAGS = FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;

// The user's name as the suggestions show it: the full name, or the login
// name without one; empty without a login name.
void displayName(char* out, size_t size, const char* login, const char* fullName)
{
    out[0] = 0;
    if (!login || !login[0])
        return;
    // The caller's buffer is as long as the full name's field: nothing is cut.
    tlString_copyNA(out, fullName && fullName[0] ? fullName : login, int(size) - 1);
}

// The group of that name directly under the parent, made when missing.
TLLIB_SYMBOLOGYFEATURE* childGroup(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYFEATURE* parent, const char* name)
{
    for (TLLIB_SYMBOLOGYFEATURE* child = parent->firstChild; child; child = child->next)
        if ((child->flags & FEATURE_FLAG_GROUP) && std::strcmp(child->settings.name, name) == 0)
            return child;
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    tlString_copyNA(body.name, name, int(sizeof(body.name)) - 1);
    return feature_addNewUnderFeature(root, &body, parent, GROUP_FLAGS);
}

}  // namespace

int conformAdd_fileSuggestedFeature(const ConformAddRecord* add, TLLIB_LINKEDLISTNODE* infoList, const char*,
                                    TLLIB_SYMBOLOGYFEATURE* featureRoot, DICTIONARY_SETTINGS*)
{
    if (!add || !featureRoot)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYFEATURE* table = toolsSuggestFeature_getOrCreateSuggestionTable(
        &featureRoot, &infoList, gSettings.cDatabaseNameA, gSettings.Discipline);
    if (!table)
        return TLLIB_ERROR;
    char user[256];
    displayName(user, sizeof(user), add->loginName, add->fullName);
    TLLIB_SYMBOLOGYFEATURE* userGroup = childGroup(featureRoot, table, user);
    TLLIB_SYMBOLOGYFEATURE* modelGroup = userGroup ? childGroup(featureRoot, userGroup, add->modelName) : nullptr;
    TLLIB_SYMBOLOGYFEATURE* tableGroup = modelGroup ? childGroup(featureRoot, modelGroup, add->tableName) : nullptr;
    if (!tableGroup)
        return TLLIB_ERROR;
    auto body = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    if (add->feature)
        *body = *add->feature;
    else
        std::memset(body.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
    std::memset(body->name, 0, sizeof(body->name));
    std::memset(body->description, 0, sizeof(body->description));
    // The record's fields have the sizes of the settings body's: nothing is cut.
    tlString_copyNA(body->name, add->featureName, FEATURE_NAME_SIZE - 1);
    tlString_copyNA(body->description, add->description, FEATURE_DESCRIPTION_SIZE - 1);
    if (!feature_addNewUnderFeature(featureRoot, body.get(), tableGroup, 0))
        return TLLIB_ERROR;
    featureTable_addListIds(featureRoot);
    return TLLIB_SUCCESS;
}

// ---- CONFORM ADD ----------------------------------------------------------------------------------
namespace {

// The name, description and location fields (36659 to 36661), the
// symbology text and the two buttons are the suggestion items shared with
// the review (toolsSuggestFeature_currentRow holds what they edit); the
// design file, login and user are this dialog's own.
constexpr int DESCRIPTION_LIMIT = 511;

// The feature's full description, ";"-separated, cut at a separator to
// the limit.
std::string describe(const TLLIB_SYMBOLOGYDIALOG& feature)
{
    TChar* text = nullptr;
    featureText_getFullDescription(&text, &feature, u";", 0, false, false, 0, false, false, false);
    std::u16string wideText = text ? text : u"";
    tlStringDynamic_free(&text);
    std::string out = tlConv_toNarrow(wideText);
    if (out.size() > DESCRIPTION_LIMIT) {
        size_t cut = out.rfind(';', DESCRIPTION_LIMIT);
        out.resize(cut == std::string::npos ? DESCRIPTION_LIMIT : cut);
    }
    return out;
}

void fillItems(MSDialog* dialog)
{
    const SuggestionReviewRow& row = toolsSuggestFeature_currentRow();
    const struct
    {
        int id;
        int type;
        const char* text;
    } items[] = {{USERSITEM_SUGGEST_SYMBOLOGY_TEXT, DITEM_MLText, row.symbology},
                 {CONFORMITEM_ADD_DESIGN, DITEM_Text, row.designFile},
                 {CONFORMITEM_ADD_LOGIN, DITEM_Text, row.login},
                 {CONFORMITEM_ADD_USER, DITEM_Text, row.fullName}};
    for (const auto& item : items)
        tlDialog_itemSetValueChar(tlConv_fromNarrow(item.text).c_str(), dialog, item.id, item.type);
    mdlDialog_itemsSynch(dialog);
}

// The suggestion form prefilled from the element's feature: its name and
// symbology text, the design file, the user and the first loaded table as
// the location.
void prefill(TLLIB_SYMBOLOGYFEATURE* feature)
{
    SuggestionReviewRow row{};
    tlString_copyNA(row.name, feature->settings.name, sizeof row.name - 1);
    tlString_copyNA(row.symbology, describe(feature->settings).c_str(), sizeof row.symbology - 1);
    TChar design[512] = {};
    tlDgnFile_getDisplayName(design, std::size(design), tlDgnFile_getActiveModel(), false, false);
    // The review row's field holds 256 bytes: a longer name is cut at its last
    // whole character.
    tlConv_toNarrowN(row.designFile, sizeof row.designFile, design);

    tlString_copyNA(row.login, gSettings.userProfile.login, sizeof row.login - 1);
    tlString_copyNA(row.fullName, gSettings.userProfile.fullName, sizeof row.fullName - 1);
    if (gSettings.featureTableRoot)
        tlString_copyNA(row.location, gSettings.featureTableRoot->settings.name, sizeof row.location - 1);
    row.feature = feature;
    toolsSuggestFeature_setCurrentRow(row);
}

// What the form holds when it closes, as the record to file.
ConformAddRecord recordOfForm()
{
    const SuggestionReviewRow& row = toolsSuggestFeature_currentRow();
    ConformAddRecord record{};
    tlString_copyNA(record.featureName, row.name, sizeof record.featureName - 1);
    tlString_copyNA(record.description, row.description, sizeof record.description - 1);
    tlString_copyNA(record.tableName, row.location, sizeof record.tableName - 1);
    tlString_copyNA(record.modelName, row.designFile, sizeof record.modelName - 1);
    tlString_copyNA(record.loginName, row.login, sizeof record.loginName - 1);
    tlString_copyNA(record.fullName, row.fullName, sizeof record.fullName - 1);
    return record;
}

// The candidates of the whole tree again, with the new feature among them.
void rebuildCandidates()
{
    featureTable_addListIds(gSettings.featureTableRoot);
    flatList_destroyList(&gSettings.matchCandidates);
    gSettings.matchCandidates = flatList_createList(gSettings.featureTableRoot, -1);
}

}  // namespace

void conformAdd_dialogHook(DialogMessage* message)
{
    switch (message->messageType) {
    case DIALOG_MESSAGE_INIT: fillItems(message->db); break;
    default: message->msgUnderstood = false; break;
    }
}

int cmd_trelvamond_conform_add(const TChar*)
{
    bool pending = gSettings.errorFilePos != 0 && gSettings.errorElementId != 0;
    if (!conformDialog_get() || !pending) {
        mdlState_startDefaultCommand();
        return 0;
    }
    if (!(gSettings.userProfile.privileges & USERPRIV_SUGGEST_FEATURES)) {
        errorMsg_noPrivilege(u"Suggest Features");
        mdlState_startDefaultCommand();
        return 0;
    }
    auto feature = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    ELEMENT_SYMBOLOGY symbology = gSettings.errorSymbology;
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&symbology, gSettings.ActiveScale, true, true, false);
    featureDefine_featureFromSymbology(feature.get(), &symbology);
    prefill(feature.get());
    int action = 0;
    if (mdlDialog_openModal(&action, nullptr, CONFORMADD_DIALOG_ID) != SUCCESS || action != ACTIONBUTTON_OK) {
        toolsSuggestFeature_setCurrentRow(SuggestionReviewRow{});
        mdlState_startDefaultCommand();
        return 0;
    }
    ConformAddRecord record = recordOfForm();
    record.feature = &feature->settings;
    toolsSuggestFeature_setCurrentRow(SuggestionReviewRow{});
    if (conformAdd_fileSuggestedFeature(&record, gSettings.featureTableInfoList, gSettings.Discipline,
                                        gSettings.featureTableRoot, &gSettings) != TLLIB_SUCCESS) {
        mdlState_startDefaultCommand();
        return 0;
    }
    rebuildCandidates();
    std::u16string name = tlConv_fromNarrow(record.featureName);
    TChar text[1024];
    tlTChar_snprintf(text, 1024, u"Feature added to table:\n '%s'\n\nPress <Next> to continue", name.c_str());
    conformDialog_displayMLText(text);
    gSettings.conformStats.added += 1;
    gSettings.conformFeaturesAdded = 1;
    conform_trackEvent(u"Add", u"", u"");
    dialog_refreshAllFeatureListBoxes();
    // The element is dealt with: its presentation ends before the dialog and
    // its candidate list are refilled, as after the other element key-ins
    // (the rebuilt candidates carry no scores for it).
    conform_clearDisplay();
    conformDialog_updateDialog();
    conform_showMatches();
    mdlState_startDefaultCommand();
    return 0;
}
