// watermarkActive: the active watermarks (seam: until the watermark and
// certification subsystem lands; see the header).
#include "watermarkActive.h"

namespace {

struct ActiveState
{
    std::vector<WATERMARK_ACTIVE> list;
    bool certifiable = false;
    int rejectStatus = TLLIB_SUCCESS;
    std::vector<std::pair<UInt32, int>> rejections;
};

ActiveState& state()
{
    static ActiveState s;
    return s;
}

}  // namespace

std::vector<WATERMARK_ACTIVE>& watermark_activeList() { return state().list; }

bool watermarkRead_elmIsCertifiable(const MSElement* element, const WATERMARK_ACTIVE&, DgnModelRef*)
{
    return element && state().certifiable;
}

int watermark_rejectWaterMark(UInt32 filePos, DgnModelRef*, int mode)
{
    state().rejections.emplace_back(filePos, mode);
    return state().rejectStatus;
}

void watermarkActive_setAnswers(bool certifiable, int rejectStatus)
{
    state().certifiable = certifiable;
    state().rejectStatus = rejectStatus;
}

const std::vector<std::pair<UInt32, int>>& watermarkActive_rejections() { return state().rejections; }

void watermarkActive_reset() { state() = ActiveState{}; }
