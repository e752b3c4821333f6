// certifyWalk: the per-model step of the certification walk. For the
// active model and every reference it does not skip, it scans the elements
// once and, at the model's walk position, counts what a watermark
// certifies, feeds the element checksums, sets aside the elements of
// excluded cells, collects the watermark and marker cells it meets and
// lists the elements modified after a given time.
//
// The walk state is owned by the caller (certify_certifyModel); every
// figure is indexed by walk position (0 the master model, at most
// CERTIFY_MAX_MODELS positions).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "certify.h"
#include "tlMath.h"
#include "tlTypes.h"
#include "watermarkUserData.h"

struct DgnModelRef;

constexpr int CERTIFY_MAX_MODELS = 256;
constexpr int CERTIFY_MAX_POSITIONS = 512;

// The figures of one walk position.
struct CertifyModelFigures
{
    Int32 N;    // counted, each component of an orphan cell counted
    Int32 M;    // counted, an orphan cell counted once
    Int32 h;    // elements of cells on the stored exclusion list
    Int32 g;    // elements of cells on either exclusion list
    Int32 l;    // elements set aside as excluded
    UInt32 A;   // checksum of the counted elements (when asked for)
    UInt32 B;   // A plus the set-aside elements not on the stored list
    UInt32 A2;  // A in the master's coordinates (when asked for)
    UInt32 B2;  // B in the master's coordinates (when asked for)
};

struct CertifyWalkState
{
    // inputs
    std::u16string entryDisplayName, masterDisplayName;
    const TChar* reportName = nullptr;
    std::u16string* details = nullptr;
    std::u16string markerPattern, watermarkCellName;
    bool placeMode = false, noErrors = false, referenceEntry = false;
    bool checkReferences = false, checkMetaData = false, checkRasterFrames = false, checkRasterAttachments = false;
    bool useRefClipping = false, skipMarkerCells = false;
    bool wantA = false, wantLegacy = false;
    std::u16string currentExclusions, combinedExclusions, storedExclusions;
    bool haveCombined = false, haveStored = false;
    std::u16string exclusionLevels, ignoredLevels, ignoredRefFiles;
    TLLIB_CHECKSUMOPTIONS options{};
    Int32 sinceTime = 0;
    CertifyModifiedList* modified = nullptr;
    int nestingDepth = -1;
    bool ignoreGeoreferenced = false, ignoreClipped = false, ignoreExtracted = false, ignoreHidden = false;
    // results
    int position = 0;
    CertifyModelFigures figures[CERTIFY_MAX_MODELS] = {};
    std::vector<MarkerInfo> markers;
    std::vector<WatermarkInfo> watermarks;  // the caller frees their digest bytes
    int extractedModels = 0, hiddenModels = 0;
    std::u16string reprojected;  // "Slot %d: %s" entries joined by ", "
    std::vector<UInt32> storedPositions, setAsidePositions, keptInBPositions;
    bool aborted = false;
};

// One model of the walk: 0 to go on, 1 to stop (the user aborted, or the
// walk position reached CERTIFY_MAX_MODELS).
int certify_validateModel(DgnModelRef* model, CertifyWalkState* state);
// The walk over the active model and its references at every depth: 0
// when every model was visited, 1 when the step stopped it, 0x8000 when
// the host cannot iterate.
int certifyWalk_run(CertifyWalkState* state);
// Frees the digest bytes of the collected watermark records.
void certifyWalk_free(CertifyWalkState* state);
// A formatted text (the project's format rules, at most 4,095 units).
std::u16string certifyWalk_format(const TChar* format, ...);

struct WatermarkInfo;
// The watermark row of the report a certification or verification writes
// for a design file: report number, the row's display name, the status text
// and the watermark read (may be null). The report's area registers its
// writer (reportLog.cpp: report_logCertification, when the plug-in is
// loaded); without one no row is written.
typedef int (*CertifyWalk_RowWriter)(const TChar* number, const TChar* designFile, const TChar* status,
                                     const WatermarkInfo* info);
void certifyWalk_setRowWriter(CertifyWalk_RowWriter writer);
// Hands the row to the registered writer.
void certifyWalk_logRow(const TChar* number, const TChar* designFile, const TChar* status, const WatermarkInfo* info);
