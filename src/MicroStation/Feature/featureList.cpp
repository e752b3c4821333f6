// featureList: removing marked entries from a feature list.
#include "featureList.h"

#include "featureFunc.h"
#include "featureTable.h"

namespace {
// Receives the list's first record through the argument so that it can be spared, and turns the
// delete status into 0 or 1 for the table walk.
int deleteUnlessHead(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t head)
{
    if (entry == reinterpret_cast<TLLIB_SYMBOLOGYFEATURE*>(head))
        return 0;
    return featureFunc_delete(entry) != 0 ? 1 : 0;
}
}  // namespace

int featureList_deleteAndClearByFlag(TLLIB_SYMBOLOGYFEATURE* list, uint32_t flags)
{
    if (!list)
        return 0;
    featureTable_modifyFeaturesByFlag(list, deleteUnlessHead, reinterpret_cast<intptr_t>(list), true, flags);
    // Clearing comes last because the same bits pick the entries to delete.
    featureTable_modifyFeatureList(list, featureFunc_clearFlag, intptr_t(flags));
    return 0;
}
