// certify: what report and certification runs call of certification, marker
// cells and watermark checksums.
//
// seam: until the watermark and certification subsystem lands. Nothing is
// certified or read: the calls are recorded for tests (certify_calls) and
// answer as stated below.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "marker.h"
#include "tlTypes.h"

// The checksum options and scope switches of one certification.
struct WatermarkChecksumOptions
{
    bool checksumDependencies;
    bool excludeArchiveBit;
    bool checkFontNumbers;
    bool checkFontNames;
    bool clearCoordinates;
    bool clearCustomLineStyle;
    bool clearCustomLineStyleNames;
    bool clearSolidHole;
    bool dimensionHeaderOnly;
    bool clearModTimeOnDependents;
    bool checksumMarkers;
    bool checksumRasterFrames;
    bool checksumRasterAttachments;
    bool ignoreGeoreferences;
    bool checkUndisplayedRefs;
    bool ignoreClipped;
    bool ignoreExtractedModels;
    bool ignoreHiddenModels;
    int32_t nestingDepth;
    int32_t option;
};

// The arguments of one certification of a row.
struct CertifyRequest
{
    const TChar* rowDisplayName;
    const TChar* masterDisplayName;
    const TChar* reportName;
    bool replace, certify, clean, references, metadata, masterRow, clipReference;
    WatermarkChecksumOptions options;
};
struct CertifyResult
{
    int32_t watermarksSkipped;
    bool markerResultReported;   // either of the two marker results was reported
};

// Certifies (or verifies) the row's model: records the request, places no
// watermark, answers 0.
int certify_certifyModel(const CertifyRequest* request, CertifyResult* result);
// Checks the active file for changes against its last valid watermark:
// records the call.
int certify_checkFileModified();
// Looks up the user's certify marker and watermark cells (reporting missing
// ones when report is set): false unless a test said the cells exist.
bool marker_findLibCells(bool report);
// Fills the options from the defaults of the configuration (no watermark
// records are read yet) with the nesting depth given.
void watermark_setChecksumOptions(WatermarkChecksumOptions* options, const void* lastWatermark, int nestingDepth);

// ---- for tests ---------------------------------------------------------------------
struct CertifyCall
{
    std::u16string what;        // "certify" or "checkFileModified"
    CertifyRequest request;     // certify: the request (texts not kept)
    std::u16string rowDisplayName;
};
const std::vector<CertifyCall>& certify_calls();
void certify_reset();
// Whether marker_findLibCells finds the cells.
void marker_setLibCellsFound(bool found);
