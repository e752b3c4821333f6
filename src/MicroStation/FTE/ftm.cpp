// ftm: the feature table manager.
#include "ftm.h"

#include "featureTable.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fileDict.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "loginDialog.h"
#include "tlList.h"

#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "conform.h"
#include "draft.h"
#include "draftDialog.h"
#include "feature.h"
#include "featureList.h"
#include "ftmDialog.h"
#include "errorMsg.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "toolsHide.h"

FEATURE_TABLE_INFO* ftm_findTableByName(TLLIB_LINKEDLISTNODE* infoList, const TChar* name)
{
    if (!infoList || !name)
        return nullptr;
    int size = tlList_getSize(infoList);
    for (int i = 1; i <= size; ++i)
    {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info)
            continue;
        TChar wide[64] = {};
        tlTChar_frommbs(wide, info->cShortNameA, 64);
        if (tlStringMatch_cmpNoCase(wide, name) == 0)
            return info;
    }
    return nullptr;
}

int ftm_insertTableName(StringList* list, const TChar* name, const char* locked, const char* branded)
{
    if (!list || !name || !name[0])
        return TLLIB_ERROR;
    size_t length = 0;
    while (name[length])
        ++length;
    std::vector<char> narrow(length * 4 + 1);
    tlTChar_tombs(narrow.data(), name, narrow.size());
    Int64 icon = 0;
    if (branded && tlStringAsList_isMemberA(branded, narrow.data(), ",;", " ", true))
        icon = FTM_ICON_BRANDED_TABLE;
    else if (locked && tlStringAsList_isMemberA(locked, narrow.data(), ",;", " ", true))
        icon = FTM_ICON_LOCKED_TABLE;
    int index = -1;
    if (mdlStringList_insertMember(&index, list, -1, 1) != SUCCESS || index < 0)
        return TLLIB_ERROR;
    if (mdlStringList_setMember(list, index, name, nullptr) != SUCCESS)
        return TLLIB_ERROR;
    int fields = mdlStringList_infoFieldCount(list);
    if (fields > 2)
        mdlStringList_setInfoFieldInt64(list, index, 2, icon);
    if (fields > 3)
        mdlStringList_setInfoFieldInt64(list, index, 3, icon ? 8 : 24);
    return TLLIB_SUCCESS;
}

TLLIB_SYMBOLOGYFEATURE* ftm_findFeatureListByTableName(TLLIB_SYMBOLOGYFEATURE* list, const TChar* name)
{
    return featureTable_findByTableName(list, name, false);
}

void ftm_resetFeaturesTablePtrs(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_LINKEDLISTNODE* infoList)
{
    int count = infoList ? tlList_getSize(infoList) : 0;
    for (int i = 1; i <= count; ++i)
    {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info)
            continue;
        std::u16string name(sizeof info->cShortNameA, u'\0');
        tlTChar_frommbs(name.data(), info->cShortNameA, name.size());
        info->root = ftm_findFeatureListByTableName(root, name.c_str());
    }
}

// seam: until the manager's export lands (contract in ftm.h).
int ftm_exportAllTables(TLLIB_LINKEDLISTNODE* infoList, TLLIB_SYMBOLOGYFEATURE* root, bool onlyModified,
                        bool askVersion)
{
    return ftmIO_exportAllTables(infoList, root, onlyModified, askVersion);
}

// seam: until the manager's export lands (contract in ftm.h).
int ftm_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const char* standard,
                    const char* database, const char* discipline)
{
    (void)standard;
    (void)database;
    if (gSettings.storageMode == StorageMode_Database)
        return TLLIB_ERROR;
    return fileDict_exportTable(info, root, gSettings.User, discipline);
}

namespace
{

std::u16string wideName(const char* name)
{
    std::u16string out(std::char_traits<char>::length(name) + 1, u'\0');
    tlTChar_frommbs(out.data(), name, out.size());
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

bool configOn(const TChar* name)
{
    bool value = false;
    return tlConfig_getBoolean(name, &value) == TLLIB_SUCCESS && value;
}

FEATURE_TABLE_INFO* member(TLLIB_LINKEDLISTNODE* list, int index)
{
    return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, index));
}

// A table counts as a VORNEX table by its additional-flags text.
bool isVornex(const FEATURE_TABLE_INFO& info)
{
    return tlStringMatch_cmpNoCaseNA(info.cIsVORNEXA, "VORNEX=True", 11) == 0 ||
           tlStringMatch_cmpNoCaseA(info.cIsVORNEXA, "True") == 0;
}

// The members of the available list that this load carries: the chosen
// ones and, when asked for and allowed, the user's locked ones.
std::vector<FEATURE_TABLE_INFO*> carriedMembers(bool includeLockedTables)
{
    bool locked = includeLockedTables && (gSettings.userProfile.privileges & USERPRIV_LOCK_FEATURE_TABLES);
    std::vector<FEATURE_TABLE_INFO*> out;
    for (int i = 1; i <= tlList_getSize(gSettings.ftmTableList); ++i)
        if (FEATURE_TABLE_INFO* info = member(gSettings.ftmTableList, i))
            if (info->biSelected || (locked && info->biLocked))
                out.push_back(info);
    return out;
}

// 0 all tables VORNEX (or none loaded), 1 none VORNEX, 2 a mix.
enum class VornexSet { All, None, Mix };

VornexSet vornexSet(const std::vector<FEATURE_TABLE_INFO*>& members)
{
    int vornex = 0;
    for (const FEATURE_TABLE_INFO* info : members)
        vornex += isVornex(*info) ? 1 : 0;
    if (vornex == int(members.size()))
        return VornexSet::All;
    return vornex == 0 ? VornexSet::None : VornexSet::Mix;
}

// A loaded table whose record still matches the store is kept as it is.
bool keepLoaded(const FEATURE_TABLE_INFO* loaded, const FEATURE_TABLE_INFO* stored)
{
    return std::strcmp(loaded->cModifiedA, stored->cModifiedA) == 0 && loaded->root &&
           !featureTable_isEmpty(loaded->root);
}

bool everyRootDescribed()
{
    for (TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot; root; root = root->next)
        if (!root->settings.description[0])
            return false;
    return gSettings.featureTableRoot != nullptr;
}

// Loads or keeps each carried member; the new information list receives
// their records in order. The loader's status of the first failure.
int loadMembers(const std::vector<FEATURE_TABLE_INFO*>& members, TLLIB_LINKEDLISTNODE* infoList,
                bool showMessages, bool loaderOption)
{
    bool orderByDescription = configOn(u"_TRELVAMOND_DRAFT_MENUS_ORDERBYDESCRIPTION");
    int sortMode = FEATURE_SORT_NAME;
    std::u16string sourceText = gSettings.storageMode == StorageMode_Database ? wideName(gSettings.cDatabaseNameA) : u"";
    std::u16string discipline = wideName(gSettings.Discipline);
    int status = TLLIB_SUCCESS;
    for (FEATURE_TABLE_INFO* info : members) {
        std::u16string name = wideName(info->cShortNameA);
        FEATURE_TABLE_INFO* loaded = ftm_findTableByName(gSettings.featureTableInfoList, name.c_str());
        FEATURE_TABLE_INFO* carried = loaded;
        // After a failure only tables loaded already go on, untouched.
        if (status != TLLIB_SUCCESS) {
            if (loaded)
                tlList_insertAfterMemberIndex(infoList, -1, 1, loaded);
            continue;
        }
        if (!loaded || !keepLoaded(loaded, info)) {
            if (loaded && loaded->root &&
                (std::strcmp(loaded->cModifiedA, info->cModifiedA) != 0 || featureTable_isEmpty(loaded->root)))
                featureTable_destroyChain(&gSettings.featureTableRoot, loaded->root);
            if (loaded)
                loaded->root = nullptr;
            status = featureTable_importTable(info, &gSettings.featureTableRoot, sourceText.c_str(),
                                              discipline.c_str(), gSettings.storageMode, showMessages ? 1 : 0,
                                              loaderOption ? 1 : 0);
            if (status != TLLIB_SUCCESS)
                continue;
            carried = info;
        }
        if (orderByDescription && everyRootDescribed())
            sortMode = FEATURE_SORT_DESCRIPTION;
        featureTable_sortSiblings(gSettings.featureTableRoot, sortMode);
        gSettings.featureTableRoot = feature_getFirstSibling(gSettings.featureTableRoot);
        tlList_insertAfterMemberIndex(infoList, -1, 1, carried);
        tlStringDynamic_listAppendA(&gSettings.cLoadedTablesP, "%s", info->cShortNameA);
    }
    return status;
}

// Frees every table root that the new information list does not name.
void freeUnlisted(TLLIB_LINKEDLISTNODE* infoList)
{
    TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot;
    while (root) {
        TLLIB_SYMBOLOGYFEATURE* next = root->next;
        if (!ftm_findTableByName(infoList, wideName(root->settings.name).c_str()))
            featureTable_destroyChain(&gSettings.featureTableRoot, root);
        root = next;
    }
    ftm_resetFeaturesTablePtrs(gSettings.featureTableRoot, infoList);
}

void reinitialise()
{
    draft_initialise();
    featureTable_initialise();
    conform_initialise(gSettings.cLoadedTablesP);
}

}  // namespace

int ftm_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* lockedTables,
                             const char* database, const char* fileDsnFolders, const char* discipline,
                             const char* disallowed)
{
    (void)database;
    (void)fileDsnFolders;
    if (gSettings.storageMode == StorageMode_Native)
        return fileDict_readFeatureTableList(list, count, lockedTables, discipline, disallowed);
    return TLLIB_ERROR;
}

int ftm_checkFeatureTable(const TChar* title, int manageTables, int allowAutoChoice, int showMessages,
                          int loaderOption, int offerSuggestionReview, int includeLockedTables, int skipAutoBrand)
{
    (void)offerSuggestionReview;
    bool supportVornex = configOn(u"_TRELVAMOND_SUPPORT_VORNEX");
    if (!title)
        title = u"Feature Table Manager: Select Tables";

    tlList_destroy(&gSettings.ftmTableList);
    gSettings.ftmTableList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    if (!gSettings.ftmTableList)
        return TLLIB_SUCCESS;
    std::u16string disallowedWide =
        gSettings.config.heap.pDisallowedTableNames ? gSettings.config.heap.pDisallowedTableNames : u"";
    std::string disallowed(disallowedWide.size() * 4 + 1, '\0');
    tlTChar_tombs(disallowed.data(), disallowedWide.c_str(), disallowed.size());
    gSettings.dialog.ftm.iNumTables = 0;
    ftm_readFeatureTableList(gSettings.ftmTableList, &gSettings.dialog.ftm.iNumTables,
                             gSettings.userProfile.lockedFeatureTables, gSettings.cDatabaseNameA, nullptr,
                             gSettings.Discipline, disallowed.c_str());

    if (!gSettings.featureTableInfoList) {
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        featureTable_destroyList(&gSettings.featureTableRoot);
        draftDialog_close(nullptr, true);
    }

    if (ftmDialog_open(title, manageTables, allowAutoChoice, skipAutoBrand, nullptr) != FTMDIALOG_CHOSEN) {
        tlList_destroy(&gSettings.ftmTableList);
        return TLLIB_ERROR;
    }

    // The VORNEX rule is decided on the tables this load would carry, before
    // anything is loaded or freed, so a refused mix leaves the loaded tables.
    std::vector<FEATURE_TABLE_INFO*> members = carriedMembers(includeLockedTables);
    VornexSet kind = vornexSet(members);
    if (supportVornex && !members.empty() && kind == VornexSet::Mix) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 1,
                             u"ERROR: You have tried to open a mix of VORNEX and non-VORNEX Tables. Please select "
                             u"either all VORNEX or non-VORNEX tables.");
        tlList_destroy(&gSettings.ftmTableList);
        return TLLIB_ERROR;
    }

    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
    TLLIB_LINKEDLISTNODE* infoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    int status = loadMembers(members, infoList, showMessages, loaderOption);

    toolsHide_unusedOff();
    freeUnlisted(infoList);
    feature_promptMultiDeleteFlag(0, true);
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_FLAGGED);
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_TEMPORARY);
    tlString_copyNA(gSettings.dialog.feature.cLastShortNameListA,
                    gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : "", 511);
    tlList_destroy(&gSettings.featureTableInfoList);
    gSettings.featureTableInfoList = infoList;

    if (supportVornex)
        gSettings.vornexMode = members.empty() || kind == VornexSet::All ? 1 : 0;

    reinitialise();
    tlList_destroy(&gSettings.ftmTableList);
    return status;
}

// seam: until the feature table manager's export lands
int ftm_exportSuggestionsTable() { return TLLIB_ERROR; }
