// featureTableInfo: texts built from the information list of the loaded
// feature tables.
#include "featureTableInfo.h"

#include "featureTable.h"
#include "tlConv.h"
#include "tlMisc.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

TChar* featureTableInfo_buildNamesFromList(TLLIB_LINKEDLISTNODE* infoList)
{
    if (!infoList)
        return nullptr;
    TChar* names = nullptr;
    tlStringDynamic_add(&names, u"");
    int size = tlList_getSize(infoList);
    for (int i = 1; i <= size; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info)
            continue;
        if (names && names[0])
            tlStringDynamic_add(&names, u",");
        tlStringDynamic_add(&names, tlConv_fromNarrow(info->cShortNameA).c_str());
    }
    return names;
}

int featureTableInfo_buildTableStringsFromList(TLLIB_LINKEDLISTNODE* infoList, const TChar* wanted, TChar** names,
                                               TChar** versions, TChar** modified, TChar** checksums)
{
    if (!infoList)
        return TLLIB_ERROR;
    bool all = !wanted || !wanted[0] || tlTChar_strcmp(wanted, u"*") == 0;
    int result = TLLIB_ERROR;
    int size = tlList_getSize(infoList);
    for (int i = 1; i <= size; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info)
            continue;
        if (!all && !tlStringAsList_isMember(wanted, tlConv_fromNarrow(info->cShortNameA).c_str(), u",", u" ", true))

            continue;
        result = featureTableInfo_getStrings(names, versions, modified, checksums, info);
    }
    return result;
}

int featureTableInfo_getStrings(TChar** names, TChar** versions, TChar** modified, TChar** checksums,
                                const FEATURE_TABLE_INFO* info)
{
    if (!info)
        return TLLIB_ERROR;
    if (names)
        tlStringDynamic_listAppendV(names, u"%S", info->cShortNameA);
    if (versions)
        tlStringDynamic_listAppendV(versions, u"%S", info->cVersionA);
    if (modified)
        tlStringDynamic_listAppendV(modified, u"%S", info->cModifiedA);
    if (checksums) {
        byte digest[20] = {};
        featureTable_getChecksum(digest, info);
        TChar hex[41] = {};
        tlMisc_writeHexString(hex, digest, 20);
        tlStringDynamic_listAppendV(checksums, u"%s", hex);
    }
    return TLLIB_SUCCESS;
}
