// watermarkRead: finding watermark and marker cells and the
// active-watermark list (see the header).
#include "watermarkRead.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "comSymbMatch.h"
#include "dlmSystem.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "msOutput.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tlLevel.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "watermark.h"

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

// seam: until the watermark cells' reader lands
WATERMARK_INFO* watermark_readAtFilePos(UInt32, DgnModelRef*) { return nullptr; }

// seam: until the watermark dialog lands
void watermarkInfo_copyToDialog(const WATERMARK_INFO*) {}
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
        if (read != TLLIB_SUCCESS)
            continue;
        if (!watermarkInfo_isSetValid(&record)) {
            // An invalidated cell edited afterwards (its cross deleted) is
            // invalidated again.
            if (hashResult != TLLIB_SUCCESS)
                watermark_rejectWaterMark(&found, WATERMARK_INVALID_CHANGED);
            continue;
        }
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

// ---- what a watermark counts -------------------------------------------------------------

namespace {
enum class Counts
{
    Always,
    Never,
    Metadata,
    References,
    RasterFrames,
    RasterAttachments,
    Cell,
    Group,          // type 5: references at level value 9, else metadata
    Metadata96,     // type 96: metadata unless level value 2, 5 or 6
};
struct TypeRule
{
    int type;
    Counts counts;
};
constexpr TypeRule TYPE_RULES[] = {
    {2, Counts::Cell},          {5, Counts::Group},
    {8, Counts::Never},         {9, Counts::Never},
    {10, Counts::Metadata},     {38, Counts::Never},
    {39, Counts::Never},        {44, Counts::Never},
    {66, Counts::Never},        {87, Counts::RasterAttachments},
    {88, Counts::RasterAttachments}, {90, Counts::RasterAttachments},
    {91, Counts::RasterAttachments}, {92, Counts::RasterFrames},
    {93, Counts::RasterFrames}, {94, Counts::RasterFrames},
    {95, Counts::Never},        {96, Counts::Metadata96},
    {97, Counts::Never},        {98, Counts::Never},
    {99, Counts::Never},        {100, Counts::References},
    {101, Counts::Never},       {102, Counts::Never},
    {103, Counts::Never},       {105, Counts::Never},
    {106, Counts::Never},       {107, Counts::Never},
    {108, Counts::Never},       {110, Counts::Never},
    {111, Counts::Never},
};

Counts rulesFor(int type)
{
    for (const TypeRule& r : TYPE_RULES)
        if (r.type == type)
            return r.counts;
    return Counts::Always;
}

bool sameExpandedName(const TChar* configured, const TChar* name)
{
    if (!configured || !*configured)
        return false;
    TChar expanded[512] = {};
    tlConfig_expandN(expanded, configured, 512);
    return tlStringMatch_cmpNoCase(expanded, name) == 0;
}

bool cellCounts(const MSElement* element, UInt32 filePos, DgnModelRef* model, const WatermarkScope& scope)
{
    TChar name[512] = {};
    if (tlCell_extractName(name, element) != SUCCESS || !name[0])
        return true;   // a cell whose name cannot be read counts
    if (sameExpandedName(scope.markerCellName, name))
        return false;
    WatermarkInfo scratch{};
    int markerResult = TLLIB_ERROR;
    bool watermark = watermarkUserData_readElement(element, filePos, &scratch, nullptr, &markerResult, model,
                                                   nullptr) == TLLIB_SUCCESS;
    watermarkUserData_free(&scratch);
    if (watermark || markerResult == TLLIB_SUCCESS)
        return false;
    if (sameExpandedName(scope.watermarkCellName, name))
        return false;
    if (scope.excludedCells && *scope.excludedCells) {
        bool matched = false;
        tlStringAsList_matchWithWildcards(&matched, nullptr, scope.excludedCells, name,
                                          TLSTRING_WILDCARD_LEVEL_EXTENDED, nullptr, nullptr, nullptr, u",;", u"\"",
                                          false);
        if (matched)
            return false;
    }
    return true;
}

bool onLeftOutLevel(const MSElement* element, DgnModelRef* model, const WatermarkScope& scope)
{
    bool exclusion = scope.exclusionLevels && *scope.exclusionLevels;
    bool ignored = scope.ignoredLevels && *scope.ignoredLevels;
    if (!exclusion && !ignored)
        return false;
    TChar level[512] = {};
    if (tlLevel_getNameFromId(level, element->ehdr.level, model, false, false) != TLLIB_SUCCESS)
        return false;
    return (exclusion && comSymb_matchLevelInRangeString(scope.exclusionLevels, level, model)) ||
           (ignored && comSymb_matchLevelInRangeString(scope.ignoredLevels, level, model));
}
}  // namespace

bool watermarkRead_elmIsCertifiable(const MSElement* element, UInt32 filePos, DgnModelRef* model,
                                    const WatermarkScope& scope)
{
    if (!element)
        return true;
    if (onLeftOutLevel(element, model, scope))
        return false;
    switch (rulesFor(element->ehdr.type)) {
    case Counts::Always: return true;
    case Counts::Never: return false;
    case Counts::Metadata: return scope.metadata;
    case Counts::References: return scope.references;
    case Counts::RasterFrames: return scope.rasterFrames;
    case Counts::RasterAttachments: return scope.rasterAttachments;
    case Counts::Cell: return cellCounts(element, filePos, model, scope);
    case Counts::Group: return element->ehdr.level == 9 ? scope.references : scope.metadata;
    case Counts::Metadata96: {
        UInt32 level = element->ehdr.level;
        return scope.metadata && level != 2 && level != 5 && level != 6;
    }
    }
    return true;
}
