// watermarkUserData: the user-data linkages that a watermark or marker cell
// carries, the records they are read into, the tamper digest over a record
// and the hash of a watermark cell's own graphics.
//
// Conventions, stated once:
// - Every linkage starts with the host's header word, the primary id (20223,
//   or 20227 for the legacy layout that is read and refused), a 16-bit
//   sub-type and a 16-bit version tag; the fields follow packed and
//   little-endian. Texts are stored narrow (tlData_insertString) with one
//   NUL. A block is padded to a whole number of 16-bit words and its header
//   word holds that number.
// - Builders append to a heap block of the host allocator (*block null or a
//   block the tlData_insert* encoders may grow) and set *length to the
//   padded length in bytes; the caller owns and frees the block. They return
//   0, or 0x8000 for a null required pointer.
// - Readers are bounded by the linkage: every value is decoded through the
//   length-checked tlData_decode* with the linkage's own length (its word
//   count times 2). A linkage that ends inside a fixed field fails its
//   sub-type's read (0x8000), like a refused version; these bytes come from
//   anyone's design files.
// - A record owns its digest bytes (a heap block freed by
//   watermarkUserData_free); everything else in it is plain data.
#pragma once
#include <cstdint>
#include <string>

#include "mdlVersion.h"
#include "msTypes.h"
#include "tlMath.h"
#include "tlTypes.h"

struct DgnModelRef;
struct LinkageHeader;
struct MSElementDescr;
union MSElement;

// ---- linkage ids, sub-types and versions -----------------------------------------------
constexpr UInt16 WATERMARK_LINKAGE_ID = 20223;
constexpr UInt16 WATERMARK_LEGACY_LINKAGE_ID = 20227;

enum WatermarkSubType : UInt16
{
    WATERMARK_SUBTYPE_MAIN = 13,
    WATERMARK_SUBTYPE_DICTVERSION = 14,
    WATERMARK_SUBTYPE_DIGEST = 15,
    WATERMARK_SUBTYPE_MARKER = 16,
    WATERMARK_SUBTYPE_HASH = 19,
    WATERMARK_SUBTYPE_EXTRA = 20,
    WATERMARK_SUBTYPE_EXCLUSIONLEVELS = 21,
    WATERMARK_SUBTYPE_IGNOREDLEVELS = 22,
    WATERMARK_SUBTYPE_IGNOREDREFFILES = 23,
    WATERMARK_SUBTYPE_CLEARMODIFY = 24,
};

// The version tag each builder writes (and the newest each reader takes).
constexpr UInt16 WATERMARK_VERSION_MAIN = 421;
constexpr UInt16 WATERMARK_VERSION_DICTVERSION = 422;
constexpr UInt16 WATERMARK_VERSION_DIGEST = 421;
constexpr UInt16 WATERMARK_VERSION_MARKER = 421;
constexpr UInt16 WATERMARK_VERSION_HASH = 556;
constexpr UInt16 WATERMARK_VERSION_EXTRA = 60413;
constexpr UInt16 WATERMARK_VERSION_EXCLUSIONLEVELS = 60504;
constexpr UInt16 WATERMARK_VERSION_IGNOREDLEVELS = 7020;
constexpr UInt16 WATERMARK_VERSION_IGNOREDREFFILES = 7125;
constexpr UInt16 WATERMARK_VERSION_CLEARMODIFY = 8147;
// The oldest record version that carries a digest.
constexpr UInt16 WATERMARK_VERSION_DIGESTED = 420;

constexpr int WATERMARK_DIGEST_KIND = 1;
constexpr int WATERMARK_DIGEST_LENGTH = 20;
constexpr int WATERMARK_HASH_KIND_CRC32 = 0;
constexpr int WATERMARK_CLEARMODIFY_MAX = 64;      // ids a record holds
constexpr int WATERMARK_CLEARMODIFY_WRITTEN = 63;  // ids a linkage carries at most
constexpr int WATERMARK_V420_IMAGE_SIZE = 816;
constexpr UInt32 WATERMARK_EXTRA_CONSTANT = 2560;
constexpr uint8_t WATERMARK_OLDSCANMODE_NONE = 255;

// Validity word.
enum WatermarkValidity : UInt16
{
    WATERMARK_INVALID = 0,
    WATERMARK_VALID = 1,
    WATERMARK_INVALID_CHANGED = 2,  // the file changed, expired or was tampered with
    WATERMARK_INVALID_ERRORS = 4,   // the file contains conformance errors
};

// Kind flags.
enum WatermarkKind : UInt16
{
    WMKIND_V40100 = 0x0001,  // "Contains version 4.01.00 additions"
    WMKIND_CHECK_REFERENCES = 0x0002,
    WMKIND_CHECK_METADATA = 0x0004,
    WMKIND_DIGITAL_SIGNATURE = 0x0008,
    WMKIND_TRANSIENT = 0x0010,  // the cell in the file is the marker cell
    WMKIND_TRUE_SCALE = 0x0020,
    WMKIND_REFERENCE_CLIPPING = 0x0040,
    WMKIND_COUNT_ORPHAN_CELLCOMPS = 0x0080,
    WMKIND_NO_MARKER_CHECK = 0x0100,
    WMKIND_V60403 = 0x0200,
    WMKIND_V60410 = 0x0400,
    WMKIND_NO_DEPENDENCY_CHECK = 0x0800,
    WMKIND_NO_ARCHIVE_CHECK = 0x1000,
    WMKIND_NO_RASTER_FRAMES = 0x2000,
    WMKIND_NO_RASTER_ATTACHMENTS = 0x4000,
};

// Second flags.
enum WatermarkSecondFlag : UInt32
{
    WMFLAG2_NO_FONTNUM_CHECK = 0x0001,
    WMFLAG2_CHECK_FONTNAMES = 0x0002,
    WMFLAG2_CLEAR_COORDS = 0x0004,
    WMFLAG2_CLEAR_CUSTOM_LINESTYLE = 0x0008,
    WMFLAG2_IGNORE_GEOREFS = 0x0010,
    WMFLAG2_IGNORE_UNDISPLAYED_REFS = 0x0020,
    WMFLAG2_CLEAR_CUSTOM_LINESTYLE_NAMES = 0x0040,
    WMFLAG2_IGNORE_CLIPPED = 0x0080,
    WMFLAG2_IGNORE_EXTRACTED_MODELS = 0x0100,
    WMFLAG2_IGNORE_HIDDEN_MODELS = 0x0200,
    WMFLAG2_CLEAR_SOLID_HOLE = 0x0400,
    WMFLAG2_DIM_HEADER_ONLY = 0x0800,
    WMFLAG2_CLEAR_MODTIME_DEPENDENTS = 0x1000,
};

// The eight scan-period switches, in stored order.
enum WatermarkScanSwitch
{
    WMSCAN_ON,
    WMSCAN_SECOND_BOUND,
    WMSCAN_MODE1,
    WMSCAN_MODE2,
    WMSCAN_SEGMENT1,
    WMSCAN_SEGMENT2,
    WMSCAN_OPERATOR,        // 0 "or", 1 "and", 2 "until"
    WMSCAN_WHICHEVER_LAST,  // 1 "whichever is last", 0 "whichever is first"
    WMSCAN_COUNT
};

// One watermark (or digital signature). Callers allocate it whole and zero
// it before use; arrays of them hold 8.
struct WatermarkInfo
{
    UInt16 version;
    Int32 masterElementCount;
    UInt32 masterChecksum;
    UInt32 certifiedTime;  // seconds since 1970
    UInt32 statusTime;     // last change of the validity word
    UInt32 expiryTime;     // 0: no expiry
    UInt32 scanPeriodStart;
    UInt32 scanPeriodEnd;
    uint8_t oldScanMode;  // WATERMARK_OLDSCANMODE_NONE: no scan period
    uint8_t scanSwitches[WMSCAN_COUNT];
    TChar userFullName[64];
    TChar featureTables[256];  // or a digital signature's reason
    UInt16 validity;           // WatermarkValidity
    UInt16 kind;               // WatermarkKind bits
    UInt32 secondFlags;        // WatermarkSecondFlag bits
    TChar programVersion[32];
    UInt16 modelCount;
    Int32 referenceElementTotal;
    TChar computerName[32];
    TChar excludedCells[255];
    UInt32 referenceChecksumTotal;
    UInt32 storedCheckValue;  // legacy only; part of the digest text
    uint8_t digestKind;
    uint8_t digestLength;
    uint8_t* digestBytes;  // owned heap block (watermarkUserData_free)
    TChar dictionaryVersions[256];
    bool hashPresent;
    bool tampered;
    bool dataChanged;
    TChar exclusionLevels[512];
    TChar ignoredLevels[512];
    TChar ignoredRefFiles[512];
    Int32 referenceNestingDepth;  // -1: not recorded
    VersionNumber hostVersion;
    UInt32 extraConstant;
    TChar hostProductName[32];
    UInt32 clearModifyIds[WATERMARK_CLEARMODIFY_MAX];
    Int32 clearModifyCount;
    // Read back from the cell, never stored.
    TChar secondName[255];
    TChar cellName[255];
    UInt32 filePos;
    DgnModelRef* model;
    DPoint3d origin;
    DPoint3d scale;
    Int32 extractedModels;
    Int32 hiddenModels;
    UInt32 modelStateFlags;
};

// Marker flags.
enum MarkerFlag : UInt16
{
    MARKER_FLAG_ALWAYS = 0x0001,
    MARKER_FLAG_SIGNATURE = 0x0008,
    MARKER_FLAG_BIT4 = 0x0010,
    MARKER_FLAG_TRUE_SCALE = 0x0020,
};

// The record of a marker cell.
struct MarkerInfo
{
    TChar watermarkCellName[32];
    TChar userFullName[64];
    TChar thirdText[128];
    TChar fourthText[64];
    UInt16 flags;  // MarkerFlag bits
    // Read back from the cell.
    TChar cellName[64];
    UInt32 filePos;
    DgnModelRef* model;
    DPoint3d origin;
    DPoint3d scale;
};

// ---- builders --------------------------------------------------------------------------
int watermarkUserData_build(byte** block, UInt32* length, const WatermarkInfo* info);                 // 13
int watermarkUserData_buildDictVersion(byte** block, UInt32* length, const TChar* versions);          // 14
int watermarkUserData_buildEncryption(byte** block, UInt32* length, const WatermarkInfo* info);       // 15
int watermarkUserData_buildExtra(byte** block, UInt32* length, const WatermarkInfo* info);            // 20
int watermarkUserData_buildExclusionLevels(byte** block, UInt32* length, const WatermarkInfo* info);  // 21
int watermarkUserData_buildIgnoredLevels(byte** block, UInt32* length, const WatermarkInfo* info);    // 22
int watermarkUserData_buildIgnoredRefFiles(byte** block, UInt32* length, const WatermarkInfo* info);  // 23
// 24: the record's ids (at most 63) and a terminating 0.
int watermarkUserData_buildClearModifyAttribs(byte** block, UInt32* length, const WatermarkInfo* info);
// 19: the hash of the cell (as it will be written: without watermark
// linkages, unlocked) in the model with the options; kind 0 is the CRC-32
// of tlMath_addCheckSumForElmDescr in hash mode 0, least significant byte
// first; another kind or a failed copy stores length 0 and no bytes.
int watermarkUserData_buildWMElmDHash(byte** block, UInt32* length, MSElementDescr* cell, DgnModelRef* model,
                                      int hashKind, const TLLIB_CHECKSUMOPTIONS* options);
// 16: 0 also for null pointers (nothing built).
int marker_buildUserLinkage(byte** block, UInt32* length, const MarkerInfo* marker);

// ---- the tamper digest -----------------------------------------------------------------
// The 816-byte image of a version-420 record.
void watermarkInfo_copyToV420(byte image[WATERMARK_V420_IMAGE_SIZE], const WatermarkInfo* info);
// The digest text of a record of a version above 420 (narrow, no terminator).
std::string watermarkUserData_digestText(const WatermarkInfo* info);
// The SHA-1 (FIPS 180) of the version-420 image or of the digest text, as
// five words; 0x8000 (nothing computed) for a null pointer or a version
// below 420. The stored bytes are these words, each least significant byte
// first.
int watermarkUserData_encodeWatermarkInfo(UInt32 words[5], const WatermarkInfo* info, int version);
// Recomputes the record's digest with its own version and holds it in the
// record's digest bytes, when they are a digest of the written length (20).
// Digest bytes of another length (a file may state any) never hold a
// written digest: they keep their stored length and bytes. 0 when held;
// 0x8000 for a null record or a digest not of the written length.
int watermarkUserData_holdDigest(WatermarkInfo* info);

// ---- readers ---------------------------------------------------------------------------
// Reads the element at the position of the model and its linkages: 0 when a
// current watermark was read, else 0x8000. *markerResult (may be null)
// 0x8000 unless a marker linkage was found; *hashResult (may be null) 0
// when the cell has no hash linkage or its hash matches, else 0x8000.
int watermarkUserData_readLinkages(UInt32 filePos, WatermarkInfo* info, MarkerInfo* marker, int* markerResult,
                                   DgnModelRef* model, int* hashResult);
// The same from an element in memory (the position and model are recorded
// and used for the hash check).
int watermarkUserData_readElement(const MSElement* element, UInt32 filePos, WatermarkInfo* info, MarkerInfo* marker,
                                  int* markerResult, DgnModelRef* model, int* hashResult);

// Per-linkage readers: the record and the whole linkage (header included);
// 0 or 0x8000.
int watermarkUserData_readMainInfo(WatermarkInfo* info, const LinkageHeader* linkage);     // 13 and legacy
int watermarkUserData_readDictVersion(WatermarkInfo* info, const LinkageHeader* linkage);  // 14
int watermarkUserData_checkEncryption(WatermarkInfo* info, const LinkageHeader* linkage);  // 15
int watermarkUserData_readMarker(MarkerInfo* marker, const LinkageHeader* linkage);        // 16
// 19: hands out a heap copy of the stored bytes (freed by the caller with
// dlmSystem_mdlFree), their number and the kind byte.
int watermarkUserData_readWMHash(WatermarkInfo* info, const LinkageHeader* linkage, byte** bytes, int* count,
                                 int* kind);
int watermarkUserData_readExtra(WatermarkInfo* info, const LinkageHeader* linkage);                   // 20
int watermarkUserData_readExclusionLevels(WatermarkInfo* info, const LinkageHeader* linkage);         // 21
int watermarkUserData_readIgnoredLevels(WatermarkInfo* info, const LinkageHeader* linkage);           // 22
int watermarkUserData_readIgnoredRefFiles(WatermarkInfo* info, const LinkageHeader* linkage);         // 23
int watermarkUserData_readClearModifyOnAttribute(WatermarkInfo* info, const LinkageHeader* linkage);  // 24
// Compares the stored hash with the cell at the position: 0 when it
// matches (or nothing is stored, or the cell cannot be read); otherwise the
// record's tampered flag and 0x8000.
int watermarkUserData_checkWMHash(WatermarkInfo* info, const byte* stored, int count, int kind, UInt32 filePos,
                                  DgnModelRef* model);

// Frees the digest bytes a record holds; 0.
int watermarkUserData_free(WatermarkInfo* info);
// Deletes every linkage of id 20227 and then 20223 from the descriptor's
// element (null tolerated).
void watermarkUserData_removeAll(MSElementDescr* descriptor);
// Clears the read-back fields and fills them (texts cut to 254 units at a whole character,
// null arguments skipped); 0x8000 for a null record.
int watermarkInfo_setAsRead(WatermarkInfo* info, const TChar* secondName, const TChar* cellName, UInt32 filePos,
                            DgnModelRef* model, const DPoint3d* origin, const DPoint3d* scale);
int watermarkInfo_markerSetAsRead(MarkerInfo* marker, const TChar* cellName, UInt32 filePos, DgnModelRef* model,
                                  const DPoint3d* origin, const DPoint3d* scale);
