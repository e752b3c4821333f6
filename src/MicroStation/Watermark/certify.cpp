// certify: certification, marker cells and checksum options (seam: until the
// watermark and certification subsystem lands).
#include "certify.h"

#include "mainSettings.h"

namespace {
struct State
{
    std::vector<CertifyCall> calls;
    bool cellsFound = false;
};
State& state()
{
    static State s;
    return s;
}
}  // namespace

int certify_certifyModel(const CertifyRequest* request, CertifyResult* result)
{
    if (!request)
        return TLLIB_ERROR;
    state().calls.push_back({u"certify", *request, request->rowDisplayName ? request->rowDisplayName : u""});
    if (result)
        *result = CertifyResult{0, true};
    return 0;
}

int certify_checkFileModified()
{
    state().calls.push_back({u"checkFileModified", {}, u""});
    return 0;
}

bool marker_findLibCells(bool) { return state().cellsFound; }


void watermark_setChecksumOptions(WatermarkChecksumOptions* options, const void*, int nestingDepth)
{
    if (!options)
        return;
    const CONFIG_SETTINGS& config = gSettings.config;
    *options = {};
    options->excludeArchiveBit = true;
    options->checkFontNumbers = config.bWatermarksCheckFontNums != 0;
    options->checkFontNames = config.bWatermarksCheckFontNames != 0;
    options->clearCustomLineStyle = options->clearCustomLineStyleNames = options->clearSolidHole = true;
    options->dimensionHeaderOnly = options->clearModTimeOnDependents = true;
    options->checksumMarkers = true;
    options->checksumRasterAttachments = gSettings.dialog.report.watermarkOpts.iCertifyRasterRefs != 0;
    options->ignoreGeoreferences = options->checkUndisplayedRefs = true;
    options->ignoreClipped = !config.bWatermarksCheckClippedRefElms;
    options->ignoreExtractedModels = config.bWatermarksCheckExtractedModels != 0;
    options->ignoreHiddenModels = config.bWatermarksCheckHiddenModels != 0;
    options->nestingDepth = nestingDepth;
}

const std::vector<CertifyCall>& certify_calls() { return state().calls; }
void certify_reset() { state() = State{}; }
void marker_setLibCellsFound(bool found) { state().cellsFound = found; }
