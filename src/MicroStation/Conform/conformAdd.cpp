// conformAdd: filing a suggested feature.
#include "conformAdd.h"

#include <cstring>
#include <memory>
#include <string>

#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureText.h"
#include "flatList.h"
#include "mdlCommandQueue.h"
#include "msDialog.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "usersTypes.h"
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
    TLLIB_SYMBOLOGYFEATURE* table = toolsSuggestFeature_getOrCreateSuggestionTable(&featureRoot, &infoList, gSettings.cDatabaseNameA,
                                                                                   gSettings.Discipline);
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
    std::strncpy(body->name, add->featureName, FEATURE_NAME_SIZE - 1);
    std::strncpy(body->description, add->description, FEATURE_DESCRIPTION_SIZE - 1);
    if (!feature_addNewUnderFeature(featureRoot, body.get(), tableGroup, 0))
        return TLLIB_ERROR;
    featureTable_addListIds(featureRoot);
    return TLLIB_SUCCESS;
}

// ---- CONFORM ADD ----------------------------------------------------------------------------------
namespace {

constexpr int ITEM_NAME = 37901, ITEM_DESCRIPTION = 37902, ITEM_TABLE = 37903, ITEM_DESIGN = 37904,
              ITEM_LOGIN = 37905, ITEM_USER = 37906;
constexpr int DESCRIPTION_LIMIT = 511;

// The suggestion the dialog shows and what the user typed into it.
struct Suggestion
{
    ConformAddRecord record{};
    std::u16string description;
};

Suggestion& suggestion()
{
    static Suggestion s;
    return s;
}

std::u16string wide(const char* text)
{
    std::u16string out(std::strlen(text) * 3 + 1, u'\0');
    tlTChar_frommbs(out.data(), text, out.size());
    out.resize(tlTChar_strlen(out.c_str()));
    return out;
}

void narrowInto(char* out, size_t size, const TChar* text)
{
    std::memset(out, 0, size);
    tlTChar_tombs(out, text, size);
    out[size - 1] = 0;
}

// The feature's full description, ";"-separated, cut at a separator to
// the limit.
std::u16string describe(const TLLIB_SYMBOLOGYDIALOG& feature)
{
    TChar* text = nullptr;
    featureText_getFullDescription(&text, &feature, u";", 0, false, false, 0, false, false, false);
    std::u16string out = text ? text : u"";
    tlStringDynamic_free(&text);
    if (out.size() > DESCRIPTION_LIMIT) {
        size_t cut = out.rfind(u';', DESCRIPTION_LIMIT);
        out.resize(cut == std::u16string::npos ? DESCRIPTION_LIMIT : cut);
    }
    return out;
}

const struct
{
    int id;
    int type;
} SUGGESTION_ITEMS[] = {{ITEM_NAME, DITEM_Text},  {ITEM_DESCRIPTION, DITEM_MLText}, {ITEM_TABLE, DITEM_Text},
                        {ITEM_DESIGN, DITEM_Text}, {ITEM_LOGIN, DITEM_Text},         {ITEM_USER, DITEM_Text}};

void fillItems(MSDialog* dialog)
{
    const ConformAddRecord& r = suggestion().record;
    std::u16string texts[] = {wide(r.featureName), suggestion().description, wide(r.tableName),
                              wide(r.modelName),   wide(r.loginName),        wide(r.fullName)};
    for (size_t i = 0; i < 6; ++i)
        tlDialog_itemSetValueChar(texts[i].c_str(), dialog, SUGGESTION_ITEMS[i].id, SUGGESTION_ITEMS[i].type);
}

void keepItems(MSDialog* dialog)
{
    ConformAddRecord& r = suggestion().record;
    TChar text[1024] = {};
    tlDialog_itemGetValueChar(text, 1024, dialog, ITEM_NAME, DITEM_Text);
    narrowInto(r.featureName, sizeof r.featureName, text);
    tlDialog_itemGetValueChar(text, 1024, dialog, ITEM_DESCRIPTION, DITEM_MLText);
    suggestion().description = text;
    narrowInto(r.description, sizeof r.description, text);
    tlDialog_itemGetValueChar(text, 1024, dialog, ITEM_TABLE, DITEM_Text);
    narrowInto(r.tableName, sizeof r.tableName, text);
}

void prefill(const TLLIB_SYMBOLOGYDIALOG& feature)
{
    Suggestion& s = suggestion();
    s.record = ConformAddRecord{};
    s.description = describe(feature);
    std::strncpy(s.record.featureName, feature.name, sizeof s.record.featureName - 1);
    TChar design[512] = {};
    tlDgnFile_getDisplayName(design, tlDgnFile_getActiveModel(), false, false);
    narrowInto(s.record.modelName, sizeof s.record.modelName, design);
    std::strncpy(s.record.loginName, gSettings.userProfile.login, sizeof s.record.loginName - 1);
    std::strncpy(s.record.fullName, gSettings.userProfile.fullName, sizeof s.record.fullName - 1);
    if (gSettings.featureTableRoot)
        std::strncpy(s.record.tableName, gSettings.featureTableRoot->settings.name, sizeof s.record.tableName - 1);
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
    case DIALOG_MESSAGE_DESTROY: keepItems(message->db); break;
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
    prefill(feature->settings);
    int action = 0;
    if (mdlDialog_openModal(&action, nullptr, CONFORMADD_DIALOG_ID) != SUCCESS || action != ACTIONBUTTON_OK) {
        mdlState_startDefaultCommand();
        return 0;
    }
    ConformAddRecord record = suggestion().record;
    record.feature = &feature->settings;
    if (conformAdd_fileSuggestedFeature(&record, gSettings.featureTableInfoList, gSettings.Discipline,
                                        gSettings.featureTableRoot, &gSettings) != TLLIB_SUCCESS) {
        mdlState_startDefaultCommand();
        return 0;
    }
    rebuildCandidates();
    std::u16string name = wide(record.featureName);
    TChar text[1024];
    tlTChar_snprintf(text, 1024, u"Feature added to table:\n '%s'\n\nPress <Next> to continue", name.c_str());
    conformDialog_displayMLText(text);
    gSettings.conformStats.added += 1;
    gSettings.conformFeaturesAdded = 1;
    conform_trackEvent(u"Add", u"", u"");
    dialog_refreshAllFeatureListBoxes();
    conformDialog_updateDialog();
    conform_showMatches();
    conform_clearDisplay();
    mdlState_startDefaultCommand();
    return 0;
}
