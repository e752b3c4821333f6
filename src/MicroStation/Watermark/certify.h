// certify: certification of a design file model. certify_cmd forces the
// scan settings certification needs and queues the report run;
// certify_certifyModel certifies (places watermarks at the certify markers)
// or verifies (recomputes the counts and checksums of existing watermarks,
// invalidating those that no longer match) one entry of that run, writing
// one row of the report's watermark table per outcome; signing and the
// file-modified check go through it too.
//
// Conventions, stated once:
// - Results are 0 or 0x8000 (TLLIB_SUCCESS / TLLIB_ERROR) unless said.
// - The watermark-write-in-progress flag is a plain process-wide switch,
//   not a counter: the first clear after nested sets clears it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "marker.h"
#include "tlMath.h"
#include "tlTypes.h"

struct DgnModelRef;
struct UserProfile;
struct SCAN_PERIOD_SETTINGS;
struct WatermarkInfo;

// ---- the watermark-write-in-progress flag -----------------------------------------------
bool certify_isInProgress();
void certify_setInProgress();
void certify_clearInProgress();

// The checksum options and scope switches of one certification, in the
// report run's terms (certify_defaultOptions, certify_storedOptions).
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

// The four configuration lists a certification leaves out (wide texts, null
// when not set).
struct CertifyExclusions
{
    const TChar* cells;            // _TRELVAMOND_WATERMARK_CELL_EXCLUSIONS
    const TChar* levels;           // _TRELVAMOND_WATERMARK_LEVEL_EXCLUSIONS
    const TChar* ignoredLevels;    // _TRELVAMOND_CHECK_IGNORED_LEVELS
    const TChar* ignoredRefFiles;  // _TRELVAMOND_REPORT_IGNORED_REFFILES
};

// A (file position, model) pair of an element modified after sinceTime.
using CertifyModifiedList = std::vector<std::pair<UInt32, DgnModelRef*>>;

// The inputs of one certification or verification. A caller that has
// nothing for an optional input leaves it at its default.
struct CertifyRequest
{
    const TChar* rowDisplayName;     // "file, model" of the entry
    const TChar* masterDisplayName;  // of the run's master; another name makes a reference entry
    const TChar* reportName;         // the report receiving the rows; null: no rows
    bool replace, certify, clean, references, metadata, masterRow, clipReference;
    // The report run's options; used when checksumOptions is null.
    WatermarkChecksumOptions options;

    std::u16string* details = nullptr;  // receives the details of one watermark
    UInt32 detailsFilePos = 0;
    DgnModelRef* detailsModel = nullptr;
    const UserProfile* profile = nullptr;  // the cells and full name; null: verification only
    const TChar* featureTablesText = nullptr;
    const CertifyExclusions* exclusions = nullptr;  // null: the configuration's lists
    const TChar* storedExclusionCells = nullptr;
    bool compareCounts = true;
    bool signing = false;
    bool rejectFailed = true;
    UInt32 expiryTime = 0;
    const TLLIB_CHECKSUMOPTIONS* checksumOptions = nullptr;
    Int32 sinceTime = 0;
    const SCAN_PERIOD_SETTINGS* scanPeriod = nullptr;
    CertifyModifiedList* modifiedList = nullptr;
};
struct CertifyResult
{
    int32_t watermarksSkipped;
    bool markerResultReported;  // either of the two marker results was reported
    int32_t watermarkCount;     // watermarks found
    int32_t markerCount;        // marker cells matching the marker name
};

// Certifies or verifies the entry (see the file comment): 0; 0x8000 when a
// cell cannot be placed or rejected, for a settings conflict or a
// cancelled prompt; else the failing result of the cell look-up or walk.
int certify_certifyModel(const CertifyRequest* request, CertifyResult* result);

// The certify command: privileges (USERPRIV_CERTIFY and
// USERPRIV_PLACE_CERTIFY_MARKERS, else "Certify"), the prompts (the last one
// shown decides), the forced scan settings and the queued report run
// (0x03160100, "SILENT" when silent). Always 0.
int certify_cmd(bool silent);

// The element-checksum options of the report run's form (clear-modify ids
// from the configuration).
void certify_checksumOptionsOf(TLLIB_CHECKSUMOPTIONS* out, const WatermarkChecksumOptions& options);

// Checks the active model against its last valid watermark with that
// watermark's own settings, rejecting it when the model no longer matches;
// the list is refreshed. 0x8000 for a null name, else 0.
int certify_checkFileModified(const TChar* displayName);
// The same for the active design file.
int certify_checkFileModified();

// Signs the active model (0x031E0300): 0 when signed or nothing to do, the
// connect dialog's result when nobody logged in, 0x8000 when certification
// failed.
int certify_signDrawing();
// 0x031E0300.
int cmd_trelvamond_watermark_sign(const TChar* unparsed);

// The defaults of a certification: archive bit excluded, custom line
// styles and their names, solid/hole flags, dimension headers and the
// dependents' modification times cleared, marker cells and undisplayed
// references checked, georeferenced references ignored; the font, clipped,
// extracted and hidden switches from the configuration, raster attachments
// from the report dialog; the configured reference nesting depth (-1 with
// legacy nesting).
void certify_defaultOptions(WatermarkChecksumOptions* options);
// The switches a watermark was made with (its reference nesting depth, -1
// with legacy nesting).
WatermarkChecksumOptions certify_storedOptions(const WatermarkInfo& watermark);
// The element-checksum options a watermark was made with (its clear-modify
// ids).
void certify_storedChecksumOptions(TLLIB_CHECKSUMOPTIONS* out, const WatermarkInfo& watermark);
// What a report run certifies the active model with: the options of the
// last of its valid watermarks (watermarkRead's active list), or the
// defaults (certify_defaultOptions, certify_checksumOptionsOf) when it has
// none or when the certification replaces them: replacing asked for, the
// marker state set and every valid watermark made with the profile's
// certify watermark cell (expanded, any case).
void certify_runOptions(TLLIB_CHECKSUMOPTIONS* checksum, WatermarkChecksumOptions* scope, bool replace,
                        const UserProfile* profile);

// ---- for tests ---------------------------------------------------------------------
// The requests certify_certifyModel received since the last reset, in
// order (texts copied), so tests of the report run can see what it asked.
struct CertifyCall
{
    std::u16string what;     // "certify" or "checkFileModified"
    CertifyRequest request;  // certify: the request (its text pointers not kept)
    std::u16string rowDisplayName;
    bool hasChecksumOptions;                // the request gave checksumOptions (its pointer not kept)
    TLLIB_CHECKSUMOPTIONS checksumOptions;  // a copy of them
};
const std::vector<CertifyCall>& certify_calls();
void certify_reset();
