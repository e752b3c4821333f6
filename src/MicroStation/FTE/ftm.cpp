// ftm: the feature table manager.
#include "ftm.h"

#include "featureTable.h"

#include <algorithm>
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

int ftm_checkFeatureTable(int, int, int, int, int, int, int, int, int)
{
    if (!loginDialog_loggedIn() || gSettings.storageMode != StorageMode_Native)
        return TLLIB_ERROR;
    TLLIB_LINKEDLISTNODE* found = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    int count = 0;
    fileDict_readFeatureTableList(found, &count, nullptr, gSettings.Discipline, nullptr);
    std::vector<FEATURE_TABLE_INFO> tables;
    for (int i = 1; i <= tlList_getSize(found); ++i)
        if (auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(found, i)))
            tables.push_back(*info);
    tlList_destroy(&found);
    std::sort(tables.begin(), tables.end(), [](const FEATURE_TABLE_INFO& a, const FEATURE_TABLE_INFO& b) {
        return tlStringMatch_cmpNoCaseA(a.cShortNameA, b.cShortNameA) < 0;
    });
    if (tables.empty())
        return TLLIB_ERROR;

    featureTable_destroyList(&gSettings.featureTableRoot);
    tlList_destroy(&gSettings.featureTableInfoList);
    gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    int status = TLLIB_SUCCESS;
    for (FEATURE_TABLE_INFO& info : tables) {
        info.biSelected = 1;
        if (featureTable_importTable(&info, &gSettings.featureTableRoot, u"", nullptr, StorageMode_Native, 0, 0) !=
            TLLIB_SUCCESS) {
            status = TLLIB_ERROR;
            continue;
        }
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
    }
    return status;
}

// seam: until the feature table manager's export lands
int ftm_exportSuggestionsTable() { return TLLIB_ERROR; }
