// watermarkActive: the element-written hook's view of the active
// watermarks (see the header).
#include "watermarkActive.h"

#include <cstring>

#include "mdlModelRef.h"
#include "watermark.h"
#include "watermarkInfo.h"

namespace {

// Keeps a flat copy of the active model's valid watermarks for change handling, and can swap the
// real answers for canned ones. watermarkActive_refresh fills the list from the records of
// watermarkRead, and an entry's filePos is later the key to its full record, so the list must be
// refreshed after those records are rebuilt. While answering is set, questions and rejections
// touch no watermark.
struct ActiveState
{
    std::vector<WATERMARK_ACTIVE> list;
    bool answering = false;  // tests: the answers below instead of the watermarks
    bool certifiable = false;
    int rejectStatus = TLLIB_SUCCESS;
    std::vector<std::pair<UInt32, int>> rejections;
};

ActiveState& state()
{
    static ActiveState s;
    return s;
}

// The record of the active list at the position, or null.
const WatermarkInfo* recordAt(UInt32 filePos)
{
    // The pointer returned goes into watermarkRead's own array: use it at once, do not keep it
    // across a rebuild.
    const UInt32* positions = watermarkRead_activePositions();
    for (int i = 0; i < watermarkRead_activeCount(); ++i)
        if (positions[i] == filePos)
            return &watermarkRead_activeRecords()[i];
    return nullptr;
}

}  // namespace

std::vector<WATERMARK_ACTIVE>& watermark_activeList() { return state().list; }

void watermarkActive_refresh()
{
    ActiveState& s = state();
    s.list.clear();
    for (int i = 0; i < watermarkRead_activeCount(); ++i) {
        const WatermarkInfo& r = watermarkRead_activeRecords()[i];
        WATERMARK_ACTIVE entry{};
        entry.filePos = watermarkRead_activePositions()[i];
        // Times go in a thousandfold as double: 1700000000 becomes 1.7e12, too large for 32 bits.
        entry.info.certifiedTime = static_cast<double>(r.certifiedTime) * 1000.0;
        entry.info.invalidatedTime = static_cast<double>(r.statusTime) * 1000.0;
        entry.info.kind = watermark_isDigitalSignature(&r) ? WATERMARK_KIND_DIGITAL_SIGNATURE : 0;
        entry.info.bValid = r.validity == WATERMARK_VALID;
        TLLIB_CHECKSUMOPTIONS options{};
        watermarkInfo_hashChecksumOptions(&options, &r);
        std::memcpy(&entry.options, &options.flags, sizeof entry.options);
        entry.ignoresDependencies = !watermarkInfo_isChecksumDependencies(&r);
        s.list.push_back(entry);
    }
}

bool watermarkRead_elmIsCertifiable(const MSElement* element, const WATERMARK_ACTIVE& watermark, DgnModelRef* model,
                                    const TChar* markerCellName, const TChar* watermarkCellName)
{
    if (state().answering)
        return element && state().certifiable;
    // The entry lacks the exclusion lists, so the full record is looked up; a stale or zeroed
    // position finds none and nothing counts.
    const WatermarkInfo* r = recordAt(watermark.filePos);
    if (!r)
        return false;
    WatermarkScope scope{};
    scope.metadata = (r->kind & WMKIND_CHECK_METADATA) != 0;
    scope.references = (r->kind & WMKIND_CHECK_REFERENCES) != 0;
    scope.rasterFrames = watermarkInfo_isChecksumRasterFrames(r);
    scope.rasterAttachments = watermarkInfo_isChecksumRasterAttachments(r);
    scope.markerCellName = markerCellName;
    scope.watermarkCellName = watermarkCellName;
    scope.excludedCells = r->excludedCells;
    scope.exclusionLevels = r->exclusionLevels;
    scope.ignoredLevels = r->ignoredLevels;
    return watermarkRead_elmIsCertifiable(element, 0, model, scope);
}

int watermark_rejectWaterMark(UInt32 filePos, DgnModelRef* model, int mode)
{
    if (state().answering) {
        state().rejections.emplace_back(filePos, mode);
        return state().rejectStatus;
    }
    // A null model passes as the active one; another model is refused because the position is
    // applied to the active model.
    if (model && model != mdlModelRef_getActive())
        return TLLIB_ERROR;
    // The rewrite may move the cell; the new position stays in this copy, so the caller's filePos
    // may be stale afterwards.
    UInt32 pos = filePos;
    return watermark_rejectWaterMark(&pos, mode);
}

void watermarkActive_setAnswers(bool certifiable, int rejectStatus)
{
    state().answering = true;
    state().certifiable = certifiable;
    state().rejectStatus = rejectStatus;
}

const std::vector<std::pair<UInt32, int>>& watermarkActive_rejections() { return state().rejections; }

// Replacing the whole state also empties the list of active watermarks.
void watermarkActive_reset() { state() = ActiveState{}; }
