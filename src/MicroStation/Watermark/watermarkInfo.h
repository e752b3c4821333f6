// watermarkInfo: describing a new watermark (the waterMarkInfo_ builders,
// called in the order listed), asking a record what was certified, and
// turning a record back into element-checksum options.
//
// The builders' order matters: waterMarkInfo_buildExtraInfo resets the
// second flags that waterMarkInfo_build2 then sets, and the digest of
// waterMarkInfo_build2 covers only what the first two stored. Queries are
// false (or 0) for a null record.
#pragma once
#include "tlMath.h"
#include "tlTypes.h"
#include "watermarkUserData.h"

struct SCAN_PERIOD_SETTINGS;

// The program version written into every new watermark.
constexpr const TChar* WATERMARK_PROGRAM_VERSION = u"8.01.77";

// ---- builders ---------------------------------------------------------------------------
// Starts a record: zeroed, version 421, the master count and checksum (index
// 0), the reference totals (indexes 1 to modelCount - 1, 32-bit wrapping,
// each written to the general log), certification time now, the texts and
// the computer name. 0x8000 for a null record or arrays.
int waterMarkInfo_build1(WatermarkInfo* info, const Int32* counts, const UInt32* checksums, const TChar* userFullName,
                         const TChar* featureTables, const TChar* excludedCells, const TChar* dictionaryVersions,
                         const TChar* unused1, const TChar* unused2, int modelCount, int validity);
// Scan period (when given), depth, times, second flags 0, the program and
// host identification and the constant 2560.
int waterMarkInfo_buildExtraInfo(WatermarkInfo* info, UInt32 statusTime, UInt32 expiryTime,
                                 const SCAN_PERIOD_SETTINGS* period, int nestingDepth);

// The switches of waterMarkInfo_build2, in argument order.
struct WatermarkBuildSwitches
{
    bool checkReferences;       // kind bit 1
    bool checkMetadata;         // kind bit 2
    bool digitalSignature;      // kind bit 3
    bool transient;             // kind bit 4
    bool trueScale;             // kind bit 5
    bool countOrphanCellComps;  // kind bit 7
    bool referenceClipping;     // kind bit 6
    bool markerSwitch;          // kind bit 8
    TLLIB_CHECKSUMFLAGS checksumFlags;
    bool rasterFramesLeftOut;       // kind bit 13
    bool rasterAttachmentsLeftOut;  // kind bit 14
    bool ignoreGeorefs;             // second bit 4
    bool checkUndisplayedRefs;      // second bit 5 when false
    bool ignoreClipped;             // second bit 7
    bool ignoreExtractedModels;     // second bit 8
    bool ignoreHiddenModels;        // second bit 9
};
// Kind flags, second flags and the tamper digest (a new heap block the
// record owns; absent when memory runs out). 0.
int waterMarkInfo_build2(WatermarkInfo* info, const WatermarkBuildSwitches* switches);
// The three lists (at most 511 characters; nothing for a null text). 0.
int waterMarkInfo_buildLevelExceptions(WatermarkInfo* info, const TChar* levels);
int waterMarkInfo_buildIgnoredLevels(WatermarkInfo* info, const TChar* levels);
int waterMarkInfo_buildIgnoredRefFiles(WatermarkInfo* info, const TChar* files);
// At most 63 ids; 0x8000 for a null record or list.
int waterMarkInfo_buildClearModifyAttribs(WatermarkInfo* info, const UInt32* ids, int count);

// ---- scan period -----------------------------------------------------------------------
void watermarkInfo_setScanPeriod(WatermarkInfo* info, const SCAN_PERIOD_SETTINGS* period);
void watermarkInfo_getScanPeriod(SCAN_PERIOD_SETTINGS* period, WatermarkInfo* info);
// The older one-byte scan-mode code from the switches, and back (an unknown
// code, 255 included, switches the period off).
void watermarkInfo_convertToOldScanMode(WatermarkInfo* info);
void watermarkInfo_convertFromOldScanMode(WatermarkInfo* info);

// ---- queries ---------------------------------------------------------------------------
bool watermarkInfo_isSetValid(const WatermarkInfo* info);
bool watermark_isDigitalSignature(const WatermarkInfo* info);
bool watermark_isTransient(const WatermarkInfo* info);
bool watermarkInfo_isCountOrphanCellComps(const WatermarkInfo* info);
bool watermarkInfo_isChecksumMarkers(const WatermarkInfo* info);
bool watermarkInfo_isChecksumDependencies(const WatermarkInfo* info);
bool watermarkInfo_isChecksumArchive(const WatermarkInfo* info);
bool watermarkInfo_isChecksumRasterFrames(const WatermarkInfo* info);
bool watermarkInfo_isChecksumRasterAttachments(const WatermarkInfo* info);
bool watermarkInfo_isChecksumFontNum(const WatermarkInfo* info);
bool watermarkInfo_isChecksumFontName(const WatermarkInfo* info);
bool watermarkInfo_isClearCoords(const WatermarkInfo* info);
bool watermarkInfo_isClearCustomLineStyle(const WatermarkInfo* info);
bool watermarkInfo_isIgnoreGeorefs(const WatermarkInfo* info);
bool watermarkInfo_isCheckUndisplayedRefs(const WatermarkInfo* info);
bool watermarkInfo_isClearCustomLineStyleName(const WatermarkInfo* info);
bool watermarkInfo_isIgnoreClipped(const WatermarkInfo* info);
bool watermarkInfo_isIgnoreExtractedModels(const WatermarkInfo* info);
bool watermarkInfo_isIgnoreHiddenModels(const WatermarkInfo* info);
bool watermarkInfo_isClearSolidHole(const WatermarkInfo* info);
bool watermarkInfo_isDimHdrOnly(const WatermarkInfo* info);
bool watermarkInfo_isClearModTimeOnAllDepLinks(const WatermarkInfo* info);
// 4 for a null or valid record, else the validity word.
int watermark_getCrossType(const WatermarkInfo* info);
// True when the record's program version is the version text or lower
// (major, minor, release); true for a null argument.
bool watermark_isVersionEqualOrLower(const WatermarkInfo* info, const TChar* version);

// ---- checksum options ------------------------------------------------------------------
// The switches of watermark_setChecksumFlags, switch n giving flag bit n
// (0 to 17) except the font-name switch, which is taken and not applied,
// and the last, which gives bit 21.
enum WatermarkChecksumSwitch
{
    WMCS_MATCH_LEVEL,
    WMCS_MATCH_UNIQUE,
    WMCS_MATCH_MODIFY_DATE,
    WMCS_MATCH_DEPENDENCIES,
    WMCS_DONT_CHECKSUM_ARCHIVE,
    WMCS_FULL_TEXT_LENGTH,
    WMCS_MATCH_LOCKED,
    WMCS_MATCH_BSPLINE_LEVEL,
    WMCS_IGNORE_TAGS,
    WMCS_MATCH_EDF_COUNT,
    WMCS_MATCH_FONT_NUM,
    WMCS_MATCH_FONT_NAME,  // not applied: stored cell hashes were made without it
    WMCS_CLEAR_SYMBOLOGY,
    WMCS_CLEAR_COORDS,
    WMCS_CLEAR_CUSTOM_LINESTYLE,
    WMCS_CLEAR_CUSTOM_LINESTYLE_NAME,
    WMCS_CLEAR_SOLID_HOLE,
    WMCS_DIM_HDR_ONLY,
    WMCS_CLEAR_MODTIME_DEPENDENTS,
    WMCS_COUNT
};
// Zeroes the options, copies the ids (at most 64) and sets the flags; 0x8000
// for null options.
int watermark_setChecksumOptions(TLLIB_CHECKSUMOPTIONS* options, const UInt32* ids, int count,
                                 const int switches[WMCS_COUNT]);
void watermark_setChecksumFlags(TLLIB_CHECKSUMOPTIONS* options, const int switches[WMCS_COUNT]);
// The options of a new signature: the configured clear-modify ids (22224
// when none are configured) and watermark_setCurrentChecksumFlags.
void watermark_setCurrentChecksumOptions(TLLIB_CHECKSUMOPTIONS* options);
// Match level, no archive, full text length, match locked (113), plus the
// configured font switches.
void watermark_setCurrentChecksumFlags(TLLIB_CHECKSUMOPTIONS* options);
// The options a stored cell hash was made with, from the record.
void watermarkInfo_hashChecksumOptions(TLLIB_CHECKSUMOPTIONS* options, const WatermarkInfo* info);
