// scan: element scans of the tools.
#include "scan.h"

#include <initializer_list>

int scan_processMatchingFeatures(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model, void* outputs,
                                 int options, SCAN_MatchFunc callback)
{
    return TLLIB_ERROR;
}

// seam: until the scan criteria land.
namespace
{
constexpr int SUPPORTED_TYPE_COUNT = 22;

void clearTypes(int* list, std::initializer_list<int> types)
{
    for (int i = 0; i < SUPPORTED_TYPE_COUNT - 1; ++i)
        for (int type : types)
            if (list[i] == type)
                list[i] = 0;
}
}  // namespace

int scan_disableElmSearchTypes(int* list, bool cells, bool text, bool tags, bool sharedCellDefs, bool objects3d)
{
    if (!list)
        return TLLIB_ERROR;
    if (!cells)
        clearTypes(list, {35});
    if (!text)
        clearTypes(list, {17, 7, 33, 37});
    if (!tags)
        clearTypes(list, {37});
    if (!sharedCellDefs)
        clearTypes(list, {34});
    if (!objects3d)
        clearTypes(list, {23, 18, 19, 24, 105});
    return TLLIB_SUCCESS;
}
