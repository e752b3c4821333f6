// watermarkRead: finding watermark and marker cells and the
// active-watermark list (see the header).
#include "watermarkRead.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "dlmSystem.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "msOutput.h"
#include "tlDgnFile.h"
#include "tlTChar.h"

namespace {
constexpr int CELL_ELEMENT_TYPE = 2;
constexpr int HEADER_BYTE_PASSED_OVER = 40;   // bit 7 set: a cell the walks pass over

struct State
{
    std::map<DgnModelRef*, std::vector<WATERMARK_INFO>> records;
    WatermarkInfo active[WATERMARK_MAX_RECORDS] = {};
    UInt32 positions[WATERMARK_MAX_RECORDS] = {};
    int count = 0;
    WatermarkActiveSettings settings{};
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

bool watermarkRead_isMarkerOrWatermark(UInt32 filePos, DgnModelRef* model)
{
    WatermarkInfo scratch{};
    int markerResult = TLLIB_ERROR;
    bool read = watermarkUserData_readLinkages(filePos, &scratch, nullptr, &markerResult, model, nullptr) ==
                TLLIB_SUCCESS;
    watermarkUserData_free(&scratch);
    return read || markerResult == TLLIB_SUCCESS;
}

namespace {
// True when the element is a cell the walks look at.
bool walkedCell(const MSElement& element)
{
    if (element.ehdr.type != CELL_ELEMENT_TYPE)
        return false;
    const byte* bytes = reinterpret_cast<const byte*>(&element);
    return !(bytes[HEADER_BYTE_PASSED_OVER] & 0x80);
}
}  // namespace

int marker_findAnyWatermark(UInt32 start, DgnModelRef* model, UInt32* filePos, UInt32* nextPos)
{
    if (!model)
        return TLLIB_ERROR;
    UInt32 first = 0, end = 0;
    if (tlDgnFile_getGraphicElmPos(model, &first, &end) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    for (UInt32 pos = std::max(start, first); pos < end;) {
        MSElementDescr* descriptor = nullptr;
        UInt32 next = 0;
        if (mdlElmdscr_read(&descriptor, pos, model, 0, &next) == 0 || !descriptor || next <= pos) {
            mdlElmdscr_freeAll(&descriptor);
            return TLLIB_ERROR;
        }
        bool cell = walkedCell(descriptor->el);
        mdlElmdscr_freeAll(&descriptor);
        if (cell) {
            WatermarkInfo scratch{};
            bool found = watermarkUserData_readLinkages(pos, &scratch, nullptr, nullptr, model, nullptr) ==
                         TLLIB_SUCCESS;
            watermarkUserData_free(&scratch);
            if (found) {
                if (filePos)
                    *filePos = pos;
                if (nextPos)
                    *nextPos = next;
                return TLLIB_SUCCESS;
            }
        }
        pos = next;
    }
    return TLLIB_ERROR;
}

int watermarkRead_findValidWatermarks(DgnModelRef* model, bool)
{
    State& s = state();
    for (int i = 0; i < s.count; ++i)
        watermarkUserData_free(&s.active[i]);
    s.count = 0;
    UInt32 pos = 0, next = 0, found = 0;
    while (marker_findAnyWatermark(pos, model, &found, &next) == TLLIB_SUCCESS) {
        pos = next;
        WatermarkInfo& record = s.active[s.count];
        s.positions[s.count] = found;
        int hashResult = TLLIB_SUCCESS;
        int read = watermarkUserData_readLinkages(found, &record, nullptr, nullptr, model, &hashResult);
        watermarkUserData_free(&record);
        if (read != TLLIB_SUCCESS || !watermarkInfo_isSetValid(&record))
            continue;
        if (++s.count == WATERMARK_MAX_RECORDS) {
            TChar brief[256] = {}, detail[1024] = {};
            tlTChar_snprintf(brief, 255, u"Warning: More than %d watermarks in the current model.", s.count);
            tlTChar_snprintf(detail, 1023,
                             u"Trelvamond instant watermark invalidation only supports %d watermarks per model, as "
                             u"more than this can seriously impair performance. Watermarks in excess of this limit "
                             u"are not guaranteed to be valid after changes are made to the model. To fully verify "
                             u"all watermarks, run a Watermark Report in the Trelvamond Batch Processor.",
                             WATERMARK_MAX_RECORDS);
            mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief, detail, OUTPUTMESSAGE_ALERT_None);
            break;
        }
    }
    watermarkRead_getActiveWMSettings();
    return s.count ? TLLIB_SUCCESS : TLLIB_ERROR;
}

const WatermarkInfo* watermarkRead_activeRecords() { return state().active; }
const UInt32* watermarkRead_activePositions() { return state().positions; }
int watermarkRead_activeCount() { return state().count; }

void watermarkRead_getActiveWMSettings()
{
    State& s = state();
    s.settings = {};
    for (int i = 0; i < s.count; ++i) {
        const WatermarkInfo& r = s.active[i];
        if (!(r.kind & WMKIND_V40100))
            continue;
        s.settings.checkReferences |= (r.kind & WMKIND_CHECK_REFERENCES) != 0;
        s.settings.checkMetadata |= (r.kind & WMKIND_CHECK_METADATA) != 0;
        s.settings.transient |= (r.kind & WMKIND_TRANSIENT) != 0;
    }
}

WatermarkActiveSettings watermarkRead_activeSettings() { return state().settings; }
