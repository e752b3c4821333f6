// watermarkRead: marker and watermark cells and the watermark records of a
// model (seam: until the watermark and certification subsystem lands).
#include "watermarkRead.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "dlmSystem.h"

namespace {
struct State
{
    std::map<DgnModelRef*, std::vector<WATERMARK_INFO>> records;
};

State& state()
{
    static State instance;
    return instance;
}
}  // namespace

int watermarkRead_array(WATERMARK_INFO** records, int* count, DgnModelRef* model)
{
    if (records)
        *records = nullptr;
    if (count)
        *count = 0;
    if (!records || !count || !model)
        return TLLIB_ERROR;
    auto found = state().records.find(model);
    if (found == state().records.end() || found->second.empty())
        return TLLIB_ERROR;
    size_t n = std::min<size_t>(found->second.size(), WATERMARK_MAX_RECORDS);
    *records = static_cast<WATERMARK_INFO*>(dlmSystem_mdlCalloc(n, sizeof(WATERMARK_INFO)));
    if (!*records)
        return TLLIB_ERROR;
    std::memcpy(*records, found->second.data(), n * sizeof(WATERMARK_INFO));
    *count = static_cast<int>(n);
    return TLLIB_SUCCESS;
}

bool watermarkInfo_isSetValid(const WATERMARK_INFO* record) { return record && record->bValid; }

bool watermark_isDigitalSignature(const WATERMARK_INFO* record)
{
    return record && (record->kind & WATERMARK_KIND_DIGITAL_SIGNATURE);
}

void watermarkRead_setRecords(DgnModelRef* model, const std::vector<WATERMARK_INFO>& records)
{
    if (records.empty())
        state().records.erase(model);
    else
        state().records[model] = records;
}

bool watermarkRead_isMarkerOrWatermark(UInt32 /*filePos*/, DgnModelRef* /*model*/)
{
    return false;
}

int watermarkUserData_readLinkages(UInt32 /*filePos*/, WATERMARK_INFO* /*watermark*/, MarkerInfo* /*marker*/,
                                   int* status, DgnModelRef* /*model*/, DgnModelRef* /*masterModel*/)
{
    if (status)
        *status = TLLIB_ERROR;
    return TLLIB_ERROR;
}

// seam: until the watermark cells' reader lands
WATERMARK_INFO* watermark_readAtFilePos(UInt32, DgnModelRef*) { return nullptr; }

// seam: until the watermark dialog lands
void watermarkInfo_copyToDialog(const WATERMARK_INFO*) {}
int watermarkRead_findValidWatermarks(DgnModelRef*, bool) { return 0; }
