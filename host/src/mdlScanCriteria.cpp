// Scans of a model's top-level elements by level and type.
#include "mdlScanCriteria.h"

#include <algorithm>
#include <vector>

#include "dgnStore.h"

struct ScanCriteria
{
    DgnModelRef* model = nullptr;
    std::vector<byte> levelMask;  // empty: no level test
    bool typeTest = false;
    byte typeMask[32] = {};
    int returnType = MSSCANCRIT_RETURN_FILEPOS;
    bool onePerCall = false;
    UInt32 nextPos = 0;           // the next call looks at positions from here
};

namespace {

bool bitSet(const byte* mask, size_t bytes, UInt32 bit)
{
    return bit / 8 < bytes && (mask[bit / 8] >> (bit % 8) & 1) != 0;
}

bool matches(const ScanCriteria* c, const ElementRefEntry* e)
{
    const Elm_hdr& h = e->el()->ehdr;
    if (h.flags & ELMFLAG_Deleted)
        return false;
    if (!c->levelMask.empty() && (h.level == 0 || !bitSet(c->levelMask.data(), c->levelMask.size(), h.level - 1)))
        return false;
    int type = h.type & 0xFF;
    if (c->typeTest && (type == 0 || !bitSet(c->typeMask, sizeof c->typeMask, static_cast<UInt32>(type - 1))))
        return false;
    return true;
}

}  // namespace

ScanCriteriaP mdlScanCriteria_create() { return new ScanCriteria; }

StatusInt mdlScanCriteria_free(ScanCriteriaP criteria)
{
    if (!criteria)
        return ERROR;
    delete criteria;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setModel(ScanCriteriaP criteria, DgnModelRefP model)
{
    if (!criteria)
        return ERROR;
    criteria->model = model;
    criteria->nextPos = 0;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setLevelTest(ScanCriteriaP criteria, const byte* levelMask, int maskBytes)
{
    if (!criteria)
        return ERROR;
    if (!levelMask || maskBytes <= 0)
        criteria->levelMask.clear();
    else
        criteria->levelMask.assign(levelMask, levelMask + maskBytes);
    return SUCCESS;
}

StatusInt mdlScanCriteria_setElementTypeTest(ScanCriteriaP criteria, const byte* typeMask, int maskBytes)
{
    if (!criteria)
        return ERROR;
    std::fill(criteria->typeMask, criteria->typeMask + sizeof criteria->typeMask, 0);
    criteria->typeTest = typeMask != nullptr && maskBytes > 0;
    for (int i = 0; criteria->typeTest && i < maskBytes && i < static_cast<int>(sizeof criteria->typeMask); ++i)
        criteria->typeMask[i] = typeMask[i];
    return SUCCESS;
}

StatusInt mdlScanCriteria_addSingleElementTypeTest(ScanCriteriaP criteria, int type)
{
    if (!criteria || type < 1 || type > 255)
        return ERROR;
    if (!criteria->typeTest) {
        std::fill(criteria->typeMask, criteria->typeMask + sizeof criteria->typeMask, 0);
        criteria->typeTest = true;
    }
    criteria->typeMask[(type - 1) / 8] |= static_cast<byte>(1 << ((type - 1) % 8));
    return SUCCESS;
}

StatusInt mdlScanCriteria_setReturnType(ScanCriteriaP criteria, int returnType, bool oneElementPerCall)
{
    if (!criteria || returnType != MSSCANCRIT_RETURN_FILEPOS)
        return ERROR;
    criteria->returnType = returnType;
    criteria->onePerCall = oneElementPerCall;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setStartFilePos(ScanCriteriaP criteria, UInt32 filePos)
{
    if (!criteria)
        return ERROR;
    criteria->nextPos = filePos;
    return SUCCESS;
}

UInt32 mdlScanCriteria_getCurrentFilePos(ScanCriteriaP criteria) { return criteria ? criteria->nextPos : 0; }

int mdlScanCriteria_scan(ScanCriteriaP criteria, UInt32* buffer, int capacity, int* count, UInt32* nextFilePos)
{
    if (count)
        *count = 0;
    if (!criteria || !buffer || !count || capacity <= 0 || !criteria->model || !criteria->model->model)
        return ERROR;
    DgnModel* model = criteria->model->model;
    int limit = criteria->onePerCall ? 1 : capacity;
    int found = 0;
    // Top-level elements at or after the position the scan stands at.
    ElementRefEntry* e = criteria->nextPos == 0 ? dgnStore_nextTopLevel(model, 0)
                                                : dgnStore_nextTopLevel(model, criteria->nextPos - 1);
    for (; e && found < limit; e = dgnStore_nextTopLevel(model, e->filePos)) {
        criteria->nextPos = e->filePos + 1;
        if (matches(criteria, e))
            buffer[found++] = e->filePos;
    }
    if (!e && found < limit)
        criteria->nextPos = model->nextFilePos;
    *count = found;
    if (nextFilePos)
        *nextFilePos = criteria->nextPos;
    if (found == 0)
        return END_OF_DGN;
    return found == limit && !criteria->onePerCall ? BUFF_FULL : SUCCESS;
}
