// ftm: the feature table manager.
#include "ftm.h"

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
