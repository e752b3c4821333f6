// watermarkInfo: the builders, queries and checksum options of watermark
// records (see the header).
#include "watermarkInfo.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "dlmSystem.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlSystem.h"
#include "tlTChar.h"
#include "tlTime.h"

namespace {

// Lays the word over the flag bit-fields in memory, so bit n of the word lands on whichever field
// the struct places there. Reordering the fields of TLLIB_CHECKSUMFLAGS would change what each
// switch means.
void setFlagWord(TLLIB_CHECKSUMFLAGS& flags, UInt32 word) { std::memcpy(&flags, &word, sizeof word); }

// The unsigned 1 keeps bit 31 well defined; n must lie between 0 and 31.
constexpr UInt32 bit(int n) { return 1u << n; }

// Sets or clears the mask in the word.
template <typename Word, typename Mask>
void put(Word& word, Mask mask, bool on)
{
    // The casts back to Word matter for 16-bit words: arithmetic widens them to int, so ~0x0004
    // becomes a negative int and has to be cut to 0xFFFB again. Because a false switch clears the
    // mask, a caller can overwrite an old state without clearing it first.
    word = on ? Word(word | Word(mask)) : Word(word & Word(~Word(mask)));
}

// The host's product name without its edition suffix.
std::u16string hostProductName()
{
    // Each suffix is tried once, in list order, on what the previous step left. "X v10 CONNECT"
    // becomes "X", while "X CONNECT v10" loses just " v10". The size test keeps the subtraction
    // below from wrapping on names shorter than the suffix.
    std::u16string name = tlMisc_getMSFormatString(false);
    for (const TChar* suffix : {u" CONNECT", u" v10"}) {
        std::u16string s = suffix;
        if (name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
            name.resize(name.size() - s.size());
    }
    return name;
}

}  // namespace

// ---- builders -------------------------------------------------------------------------------

int waterMarkInfo_build1(WatermarkInfo* info, const Int32* counts, const UInt32* checksums, const TChar* userFullName,
                         const TChar* featureTables, const TChar* excludedCells, const TChar* dictionaryVersions,
                         const TChar*, const TChar*, int modelCount, int validity)
{
    // The two arrays are required, while the texts may be null. Entry 0 is the master and is read
    // even when modelCount is 0; beyond that both arrays need modelCount entries. The whole record
    // is then reset, so this builder has to run before the others or their fields are lost.
    if (!info || !counts || !checksums)
        return TLLIB_ERROR;
    *info = WatermarkInfo{};
    info->version = WATERMARK_VERSION_MAIN;
    info->masterElementCount = counts[0];
    info->masterChecksum = checksums[0];
    // Seconds since 1970 in 32 unsigned bits, which last until 2106.
    info->certifiedTime = static_cast<UInt32>(std::time(nullptr));
    // The record's texts have fixed sizes: longer ones are cut at a whole
    // character.
    tlConv_copyN(info->userFullName, std::size(info->userFullName), userFullName ? userFullName : u"");
    // A null list leaves the text as the reset above made it.
    if (featureTables)
        tlConv_copyN(info->featureTables, std::size(info->featureTables), featureTables);
    // A failed lookup is not an error for the record: the computer name just keeps its reset
    // value.
    char computer[256] = {};
    if (tlSystem_getComputerName(computer) == TLLIB_SUCCESS)
        tlConv_fromNarrowN(info->computerName, std::size(info->computerName), computer);
    tlConv_copyN(info->excludedCells, std::size(info->excludedCells), excludedCells ? excludedCells : u"");
    tlConv_copyN(info->dictionaryVersions, std::size(info->dictionaryVersions),
                 dictionaryVersions ? dictionaryVersions : u"");
    info->validity = static_cast<UInt16>(validity);
    info->modelCount = static_cast<UInt16>(modelCount);
    // Starts at 1 because entry 0 already went into the master fields. Counts {100, 20, 5} with
    // modelCount 3 give a master count of 100 and a reference total of 25; with modelCount 1 both
    // reference totals keep their reset values.
    for (int i = 1; i < modelCount; ++i) {
        // Adding as unsigned makes an overflowing total wrap instead of being undefined behaviour
        // for signed integers.
        info->referenceElementTotal =
            static_cast<Int32>(static_cast<UInt32>(info->referenceElementTotal) + static_cast<UInt32>(counts[i]));
        // A plain sum, so the order in which the references are listed does not change the total.
        info->referenceChecksumTotal += checksums[i];
        generalLog_write(true, 1, u"[%d] Watermark ref elements: %d, checksum %08X", i, counts[i], checksums[i]);
    }
    generalLog_write(true, 1, u"Watermark stored total %d reference elements with overall checksum %08X",
                     info->referenceElementTotal, info->referenceChecksumTotal);
    return TLLIB_SUCCESS;
}

// Adds the times, scan period and version details to a record that waterMarkInfo_build1 has
// started. It zeroes the second flags, so it must run before waterMarkInfo_build2, which fills
// them. A null record counts as success with nothing done.
int waterMarkInfo_buildExtraInfo(WatermarkInfo* info, UInt32 statusTime, UInt32 expiryTime,
                                 const SCAN_PERIOD_SETTINGS* period, int nestingDepth)
{
    if (!info)
        return TLLIB_SUCCESS;
    // Without a period the scan fields and the old scan mode stay as they are.
    if (period)
        watermarkInfo_setScanPeriod(info, period);
    info->referenceNestingDepth = nestingDepth;
    info->statusTime = statusTime;
    info->expiryTime = expiryTime;
    info->secondFlags = 0;
    tlConv_copyN(info->programVersion, std::size(info->programVersion), WATERMARK_PROGRAM_VERSION);  // cut as above
    info->hostVersion = gSettings.hostVersion;
    tlConv_copyN(info->hostProductName, std::size(info->hostProductName), hostProductName());  // cut as above
    info->extraConstant = WATERMARK_EXTRA_CONSTANT;
    return TLLIB_SUCCESS;
}

// Packs the switches into the two flag words of the record, then computes the digest from the
// record. Several bits are stored inverted, as "no" or "ignore" bits, and the query functions
// further down undo this. If either pointer is null nothing is changed and the result is still
// success.
int waterMarkInfo_build2(WatermarkInfo* info, const WatermarkBuildSwitches* s)
{
    if (!info || !s)
        return TLLIB_SUCCESS;
    const TLLIB_CHECKSUMFLAGS& f = s->checksumFlags;
    // Every listed kind bit is replaced; bit 15 keeps its value.
    UInt16 kind = info->kind & 0x8000;
    // These bits are set whatever the switches say. The queries depend on them:
    // watermarkInfo_isCountOrphanCellComps needs WMKIND_V40100, and
    // watermarkInfo_isChecksumMarkers needs WMKIND_V60410.
    kind |= WMKIND_V40100 | WMKIND_V60403 | WMKIND_V60410;
    put(kind, WMKIND_CHECK_REFERENCES, s->checkReferences);
    put(kind, WMKIND_CHECK_METADATA, s->checkMetadata);
    put(kind, WMKIND_DIGITAL_SIGNATURE, s->digitalSignature);
    put(kind, WMKIND_TRANSIENT, s->transient);
    put(kind, WMKIND_TRUE_SCALE, s->trueScale);
    put(kind, WMKIND_COUNT_ORPHAN_CELLCOMPS, s->countOrphanCellComps);
    put(kind, WMKIND_REFERENCE_CLIPPING, s->referenceClipping);
    // The switch is stored uninverted, and watermarkInfo_isChecksumMarkers reads the set bit as
    // markers being included, contrary to what the mask's name suggests.
    put(kind, WMKIND_NO_MARKER_CHECK, s->markerSwitch);
    // Inverted: the bit is set when dependencies are not matched, so a record with this bit clear
    // reads as having them checked.
    put(kind, WMKIND_NO_DEPENDENCY_CHECK, !f.biMatchDependencies);
    put(kind, WMKIND_NO_ARCHIVE_CHECK, f.biDontChecksumArchive != 0);
    put(kind, WMKIND_NO_RASTER_FRAMES, s->rasterFramesLeftOut);
    put(kind, WMKIND_NO_RASTER_ATTACHMENTS, s->rasterAttachmentsLeftOut);
    info->kind = kind;

    // Second-flag bits 13 to 31 keep their values.
    UInt32 second = info->secondFlags & ~0x1FFFu;
    // Also inverted, unlike the font name bit below. Second flags of 0 therefore mean that font
    // numbers are checked and font names are not.
    put(second, WMFLAG2_NO_FONTNUM_CHECK, !f.biMatchFontNum);
    put(second, WMFLAG2_CHECK_FONTNAMES, f.biMatchFontName != 0);
    put(second, WMFLAG2_CLEAR_COORDS, f.biClearCoords != 0);
    put(second, WMFLAG2_CLEAR_CUSTOM_LINESTYLE, f.biClearCustomLineStyle != 0);
    put(second, WMFLAG2_IGNORE_GEOREFS, s->ignoreGeorefs);
    put(second, WMFLAG2_IGNORE_UNDISPLAYED_REFS, !s->checkUndisplayedRefs);
    put(second, WMFLAG2_CLEAR_CUSTOM_LINESTYLE_NAMES, f.biClearCustomLineStyleName != 0);
    put(second, WMFLAG2_IGNORE_CLIPPED, s->ignoreClipped);
    put(second, WMFLAG2_IGNORE_EXTRACTED_MODELS, s->ignoreExtractedModels);
    put(second, WMFLAG2_IGNORE_HIDDEN_MODELS, s->ignoreHiddenModels);
    put(second, WMFLAG2_CLEAR_SOLID_HOLE, f.biClearSolidHole != 0);
    put(second, WMFLAG2_DIM_HEADER_ONLY, f.biDimHdrOnly != 0);
    put(second, WMFLAG2_CLEAR_MODTIME_DEPENDENTS, f.biClearModTimeOnAllDepLinks != 0);
    info->secondFlags = second;

    // The digest block is a fresh one the record owns (any earlier pointer
    // is not the record's to free).
    info->digestBytes = nullptr;
    info->digestKind = WATERMARK_DIGEST_KIND;
    info->digestLength = WATERMARK_DIGEST_LENGTH;
    // The words are computed once both flag words are stored. Changes made to the record after
    // this call do not reach the digest.
    UInt32 words[5] = {};
    watermarkUserData_encodeWatermarkInfo(words, info, WATERMARK_VERSION_MAIN);
    // If the allocation fails the pointer stays null although kind and length are already filled,
    // and the function still reports success. Test the pointer, not the length, before reading the
    // bytes.
    info->digestBytes = static_cast<uint8_t*>(dlmSystem_mdlMalloc(WATERMARK_DIGEST_LENGTH));
    // Writes the five words low byte first, whatever the byte order of the machine: 0x11223344 is
    // stored as 44 33 22 11. That makes 20 bytes, so WATERMARK_DIGEST_LENGTH must not be smaller.
    if (info->digestBytes)
        for (int i = 0; i < 5; ++i)
            for (int b = 0; b < 4; ++b)
                info->digestBytes[4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    return TLLIB_SUCCESS;
}

// A null record or list is no error: the call succeeds and any earlier text stays. The two
// builders after this one follow the same rule.
int waterMarkInfo_buildLevelExceptions(WatermarkInfo* info, const TChar* levels)
{
    if (info && levels)
        tlConv_copyN(info->exclusionLevels, std::size(info->exclusionLevels), levels);  // cut as the other texts
    return TLLIB_SUCCESS;
}

int waterMarkInfo_buildIgnoredLevels(WatermarkInfo* info, const TChar* levels)
{
    if (info && levels)
        tlConv_copyN(info->ignoredLevels, std::size(info->ignoredLevels), levels);  // cut as the other record texts
    return TLLIB_SUCCESS;
}

int waterMarkInfo_buildIgnoredRefFiles(WatermarkInfo* info, const TChar* files)
{
    if (info && files)
        tlConv_copyN(info->ignoredRefFiles, std::size(info->ignoredRefFiles), files);  // cut as the other record texts
    return TLLIB_SUCCESS;
}

// Stores the attribute ids that watermarkInfo_hashChecksumOptions later hands to the checksum.
// Here null ids are an error, even with a count of 0.
int waterMarkInfo_buildClearModifyAttribs(WatermarkInfo* info, const UInt32* ids, int count)
{
    if (!info || !ids)
        return TLLIB_ERROR;
    // A negative count becomes 0 and ids past the limit are dropped without notice. Entries left
    // over from a longer earlier list stay in the array, so readers must go by clearModifyCount.
    count = std::clamp(count, 0, WATERMARK_CLEARMODIFY_WRITTEN);
    std::copy(ids, ids + count, info->clearModifyIds);
    info->clearModifyCount = count;
    return TLLIB_SUCCESS;
}

// ---- scan period ----------------------------------------------------------------------------

namespace {
// Both conversions fill the target by position, so they rely on the two structs declaring second,
// minute, hour, day, month and year in the order used here.
TLLIB_TIME_AND_DATE toTimeAndDate(const PERIOD_DATE& d) { return {d.iSec, d.iMin, d.iHour, d.iDay, d.iMonth, d.iYear}; }

PERIOD_DATE fromTimeAndDate(const TLLIB_TIME_AND_DATE& t)
{
    return {t.iSec, t.iMin, t.iHour, t.iDay, t.iMonth, t.iYear};
}
}  // namespace

// Copies the period settings into the record's byte switches and its two time bounds. The bounds
// are stored even when the period is off, so watermarkInfo_getScanPeriod can still return the
// dates.
void watermarkInfo_setScanPeriod(WatermarkInfo* info, const SCAN_PERIOD_SETTINGS* period)
{
    if (!info || !period)
        return;
    info->scanSwitches[WMSCAN_ON] = period->bAllow ? 1 : 0;
    TLLIB_TIME_AND_DATE first = toTimeAndDate(period->date1), second = toTimeAndDate(period->date2);
    info->scanPeriodStart = static_cast<UInt32>(tlTime_getTimeTFromDateAndTimeStruct(&first));
    info->scanPeriodEnd = static_cast<UInt32>(tlTime_getTimeTFromDateAndTimeStruct(&second));
    // With the period off, the remaining switches keep their earlier values, so they mean
    // something only while WMSCAN_ON is set.
    if (!period->bAllow) {
        info->oldScanMode = WATERMARK_OLDSCANMODE_NONE;
        return;
    }
    info->scanSwitches[WMSCAN_SECOND_BOUND] = static_cast<uint8_t>(period->bActiveDate2);
    info->scanSwitches[WMSCAN_MODE1] = static_cast<uint8_t>(period->iMode1);
    info->scanSwitches[WMSCAN_MODE2] = static_cast<uint8_t>(period->iMode2);
    info->scanSwitches[WMSCAN_SEGMENT1] = static_cast<uint8_t>(period->iSegment1);
    info->scanSwitches[WMSCAN_SEGMENT2] = static_cast<uint8_t>(period->iSegment2);
    info->scanSwitches[WMSCAN_OPERATOR] = static_cast<uint8_t>(period->iOperator);
    info->scanSwitches[WMSCAN_WHICHEVER_LAST] = static_cast<uint8_t>(period->iOrSelector);
    // Has to come last, because it derives the old mode from the switches stored just above.
    watermarkInfo_convertToOldScanMode(info);
}

// The reverse of watermarkInfo_setScanPeriod. The record is not const because its old scan mode is
// reset when the period is off.
void watermarkInfo_getScanPeriod(SCAN_PERIOD_SETTINGS* period, WatermarkInfo* info)
{
    if (!period || !info)
        return;
    period->bAllow = info->scanSwitches[WMSCAN_ON];
    TLLIB_TIME_AND_DATE t{};
    // A stored time of 0 means no date, and the caller's date is then left alone. The caller
    // should fill the settings with defaults beforehand.
    if (info->scanPeriodStart) {
        tlTime_buildDateAndTimeStructFromTimeT(&t, info->scanPeriodStart);
        period->date1 = fromTimeAndDate(t);
    }
    if (info->scanPeriodEnd) {
        tlTime_buildDateAndTimeStructFromTimeT(&t, info->scanPeriodEnd);
        period->date2 = fromTimeAndDate(t);
    }
    // The mode, segment and operator fields of the settings also keep the caller's values when the
    // period is off.
    if (!period->bAllow) {
        info->oldScanMode = WATERMARK_OLDSCANMODE_NONE;
        return;
    }
    period->bActiveDate2 = info->scanSwitches[WMSCAN_SECOND_BOUND];
    period->iMode1 = info->scanSwitches[WMSCAN_MODE1];
    period->iMode2 = info->scanSwitches[WMSCAN_MODE2];
    period->iSegment1 = info->scanSwitches[WMSCAN_SEGMENT1];
    period->iSegment2 = info->scanSwitches[WMSCAN_SEGMENT2];
    period->iOperator = info->scanSwitches[WMSCAN_OPERATOR];
    period->iOrSelector = info->scanSwitches[WMSCAN_WHICHEVER_LAST];
}

// Reduces the switches to one old code using the first mode and first segment alone: 0 for
// neither, 2 for mode, 5 for segment, 6 for both. The second bound and the on switch are not
// looked at, so call it for an active period.
void watermarkInfo_convertToOldScanMode(WatermarkInfo* info)
{
    if (!info)
        return;
    bool segment = info->scanSwitches[WMSCAN_SEGMENT1] == 1;
    if (info->scanSwitches[WMSCAN_MODE1] != 0)
        info->oldScanMode = segment ? 6 : 2;
    else
        info->oldScanMode = segment ? 5 : 0;
}

// Rebuilds the switches from an old code. The way back is not exact: code 1 sets the first mode
// and the second bound, which watermarkInfo_convertToOldScanMode turns into 2; likewise 7 comes
// back as 5 and 8 as 6.
void watermarkInfo_convertFromOldScanMode(WatermarkInfo* info)
{
    if (!info)
        return;
    struct OldMode
    {
        uint8_t code, mode1, segment1, secondBound;
    };
    static constexpr OldMode MODES[] = {
        {0, 0, 0, 0}, {1, 1, 0, 1}, {2, 1, 0, 0}, {5, 0, 1, 0}, {7, 0, 1, 0}, {6, 1, 1, 0}, {8, 1, 1, 0},
    };
    // Everything is cleared first, so a code that is not in the table leaves the scan period
    // switched off.
    std::fill(std::begin(info->scanSwitches), std::end(info->scanSwitches), 0);
    for (const OldMode& m : MODES) {
        if (m.code != info->oldScanMode)
            continue;
        info->scanSwitches[WMSCAN_ON] = 1;
        info->scanSwitches[WMSCAN_MODE1] = m.mode1;
        info->scanSwitches[WMSCAN_SEGMENT1] = m.segment1;
        info->scanSwitches[WMSCAN_SECOND_BOUND] = m.secondBound;
        return;
    }
}

// ---- queries --------------------------------------------------------------------------------

namespace {
// All four helpers answer false for a null record, so the "clear" tests are not the negation of
// the "set" tests. Replacing kindClear with !kindSet would turn null into true.
bool kindSet(const WatermarkInfo* info, UInt16 mask) { return info && (info->kind & mask); }
bool kindClear(const WatermarkInfo* info, UInt16 mask) { return info && !(info->kind & mask); }
bool secondSet(const WatermarkInfo* info, UInt32 mask) { return info && (info->secondFlags & mask); }
bool secondClear(const WatermarkInfo* info, UInt32 mask) { return info && !(info->secondFlags & mask); }
}  // namespace

bool watermarkInfo_isSetValid(const WatermarkInfo* info) { return info && info->validity == WATERMARK_VALID; }
bool watermark_isDigitalSignature(const WatermarkInfo* info) { return kindSet(info, WMKIND_DIGITAL_SIGNATURE); }
bool watermark_isTransient(const WatermarkInfo* info) { return kindSet(info, WMKIND_TRANSIENT); }
// The explicit bit is enough, and so is a valid record that carries a hash, but both need
// WMKIND_V40100. That first test also rejects null, which makes the direct reads of info after it
// possible.
bool watermarkInfo_isCountOrphanCellComps(const WatermarkInfo* info)
{
    return kindSet(info, WMKIND_V40100) &&
           (kindSet(info, WMKIND_COUNT_ORPHAN_CELLCOMPS) || (info->validity == WATERMARK_VALID && info->hashPresent));
}
// Both bits are needed: a record without WMKIND_V60410 answers false whatever its marker bit says.
bool watermarkInfo_isChecksumMarkers(const WatermarkInfo* info)
{
    return kindSet(info, WMKIND_NO_MARKER_CHECK) && kindSet(info, WMKIND_V60410);
}
bool watermarkInfo_isChecksumDependencies(const WatermarkInfo* info)
{
    return kindClear(info, WMKIND_NO_DEPENDENCY_CHECK);
}
bool watermarkInfo_isChecksumArchive(const WatermarkInfo* info) { return kindClear(info, WMKIND_NO_ARCHIVE_CHECK); }
bool watermarkInfo_isChecksumRasterFrames(const WatermarkInfo* info)
{
    return kindClear(info, WMKIND_NO_RASTER_FRAMES);
}
bool watermarkInfo_isChecksumRasterAttachments(const WatermarkInfo* info)
{
    return kindClear(info, WMKIND_NO_RASTER_ATTACHMENTS);
}
bool watermarkInfo_isChecksumFontNum(const WatermarkInfo* info) { return secondClear(info, WMFLAG2_NO_FONTNUM_CHECK); }
bool watermarkInfo_isChecksumFontName(const WatermarkInfo* info) { return secondSet(info, WMFLAG2_CHECK_FONTNAMES); }
bool watermarkInfo_isClearCoords(const WatermarkInfo* info) { return secondSet(info, WMFLAG2_CLEAR_COORDS); }
bool watermarkInfo_isClearCustomLineStyle(const WatermarkInfo* info)
{
    return secondSet(info, WMFLAG2_CLEAR_CUSTOM_LINESTYLE);
}
bool watermarkInfo_isIgnoreGeorefs(const WatermarkInfo* info) { return secondSet(info, WMFLAG2_IGNORE_GEOREFS); }
bool watermarkInfo_isCheckUndisplayedRefs(const WatermarkInfo* info)
{
    return secondClear(info, WMFLAG2_IGNORE_UNDISPLAYED_REFS);
}
bool watermarkInfo_isClearCustomLineStyleName(const WatermarkInfo* info)
{
    return secondSet(info, WMFLAG2_CLEAR_CUSTOM_LINESTYLE_NAMES);
}
bool watermarkInfo_isIgnoreClipped(const WatermarkInfo* info) { return secondSet(info, WMFLAG2_IGNORE_CLIPPED); }
bool watermarkInfo_isIgnoreExtractedModels(const WatermarkInfo* info)
{
    return secondSet(info, WMFLAG2_IGNORE_EXTRACTED_MODELS);
}
bool watermarkInfo_isIgnoreHiddenModels(const WatermarkInfo* info)
{
    return secondSet(info, WMFLAG2_IGNORE_HIDDEN_MODELS);
}
bool watermarkInfo_isClearSolidHole(const WatermarkInfo* info) { return secondSet(info, WMFLAG2_CLEAR_SOLID_HOLE); }
bool watermarkInfo_isDimHdrOnly(const WatermarkInfo* info) { return secondSet(info, WMFLAG2_DIM_HEADER_ONLY); }
bool watermarkInfo_isClearModTimeOnAllDepLinks(const WatermarkInfo* info)
{
    return secondSet(info, WMFLAG2_CLEAR_MODTIME_DEPENDENTS);
}

// A null record and a valid one both give WATERMARK_INVALID_ERRORS, so the result alone does not
// show that a record is invalid. Ask watermarkInfo_isSetValid for that.
int watermark_getCrossType(const WatermarkInfo* info)
{
    if (!info || info->validity == WATERMARK_VALID)
        return WATERMARK_INVALID_ERRORS;
    return info->validity;
}

// Compares the record's program version with the given one part by part as numbers, not as text.
// "6.04.2" is lower than "6.04.13" because 2 < 13, although a text comparison would say the
// opposite. A null record or version answers true.
bool watermark_isVersionEqualOrLower(const WatermarkInfo* info, const TChar* version)
{
    if (!info || !version)
        return true;
    int mine[3] = {}, theirs[3] = {};
    // A record without a program version stays at 0.0.0 and so counts as older than any real
    // version.
    if (info->programVersion[0])
        tlString_splitVersionNumber(info->programVersion, u".", &mine[0], &mine[1], &mine[2]);
    tlString_splitVersionNumber(version, u".", &theirs[0], &theirs[1], &theirs[2]);
    // The first part that differs decides; if none does, the versions are equal and the answer is
    // true.
    for (int i = 0; i < 3; ++i)
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i];
    return true;
}

// ---- checksum options -----------------------------------------------------------------------

void watermark_setChecksumFlags(TLLIB_CHECKSUMOPTIONS* options, const int switches[WMCS_COUNT])
{
    if (!options || !switches)
        return;
    // Starting from 0 means the word describes the switches completely: flags set earlier in the
    // options do not survive.
    UInt32 word = 0;
    for (int n = 0; n < WMCS_COUNT; ++n) {
        // Just the lowest bit of a switch counts, so 1 is on and 2 is off. The font name switch is
        // passed over and sets no bit, whatever its value.
        if (!(switches[n] & 1) || n == WMCS_MATCH_FONT_NAME)
            continue;
        // A switch's index doubles as its bit number, so the order of the WMCS_ values must match
        // the flag layout. The exception is WMCS_CLEAR_MODTIME_DEPENDENTS, which goes to bit 21.
        word |= n == WMCS_CLEAR_MODTIME_DEPENDENTS ? bit(21) : bit(n);
    }
    setFlagWord(options->flags, word);
}

// Resets the options, then fills in the ids and flags. Null switches are accepted and leave the
// flags at their reset state.
int watermark_setChecksumOptions(TLLIB_CHECKSUMOPTIONS* options, const UInt32* ids, int count,
                                 const int switches[WMCS_COUNT])
{
    if (!options)
        return TLLIB_ERROR;
    *options = TLLIB_CHECKSUMOPTIONS{};
    // Null ids force the count to 0, which keeps the copy below from reading through the null
    // pointer. Ids beyond the array's capacity are dropped.
    count = ids ? std::clamp(count, 0, TLLIB_CHECKSUM_MAXATTRIBUTEIDS) : 0;
    std::copy(ids, ids + count, options->attributeIds);
    options->numAttributeIds = static_cast<UInt32>(count);
    watermark_setChecksumFlags(options, switches);
    return TLLIB_SUCCESS;
}

// Sets the flags for current settings, replacing all earlier ones. Dependencies stay unmatched and
// the archive is left out, so passing these flags unchanged to waterMarkInfo_build2 sets both
// WMKIND_NO_DEPENDENCY_CHECK and WMKIND_NO_ARCHIVE_CHECK.
void watermark_setCurrentChecksumFlags(TLLIB_CHECKSUMOPTIONS* options)
{
    if (!options)
        return;
    TLLIB_CHECKSUMFLAGS f{};
    f.biMatchLevel = f.biDontChecksumArchive = f.biFullTextLength = f.biMatchLocked = 1;
    f.biMatchFontNum = gSettings.config.bWatermarksCheckFontNums ? 1 : 0;
    f.biMatchFontName = gSettings.config.bWatermarksCheckFontNames ? 1 : 0;
    options->flags = f;
}

void watermark_setCurrentChecksumOptions(TLLIB_CHECKSUMOPTIONS* options)
{
    if (!options)
        return;
    *options = TLLIB_CHECKSUMOPTIONS{};
    // The configuration holds the configured list, or 22224 when the
    // variable is not defined.
    const CONFIG_SETTINGS& config = gSettings.config;
    int count = std::clamp(config.iClearByAttribCount, 0, TLLIB_CHECKSUM_MAXATTRIBUTEIDS);
    // A count of 0, or a negative one clamped to 0, still yields one id, the default. The list is
    // therefore never empty, unlike in watermark_setChecksumOptions.
    if (count == 0) {
        options->attributeIds[0] = CONFIG_CLEAR_BYATTRIB_DEFAULT;
        count = 1;
    } else {
        for (int i = 0; i < count; ++i)
            options->attributeIds[i] = static_cast<UInt32>(config.iClearByAttrib[i]);
    }
    options->numAttributeIds = static_cast<UInt32>(count);
    watermark_setCurrentChecksumFlags(options);
}

// Rebuilds the checksum options from what the record says, not from the current configuration as
// watermark_setCurrentChecksumOptions does. A checksum compared with a stored one needs the
// options of its record, since other options can give a different value for unchanged elements.
void watermarkInfo_hashChecksumOptions(TLLIB_CHECKSUMOPTIONS* options, const WatermarkInfo* info)
{
    if (!options || !info)
        return;
    int s[WMCS_COUNT] = {};
    s[WMCS_MATCH_LEVEL] = 1;
    s[WMCS_MATCH_DEPENDENCIES] = watermarkInfo_isChecksumDependencies(info);
    s[WMCS_DONT_CHECKSUM_ARCHIVE] = kindSet(info, WMKIND_NO_ARCHIVE_CHECK);
    // Full text length and locked matching hang on the same kind bit; a record without it gets
    // neither.
    s[WMCS_FULL_TEXT_LENGTH] = kindSet(info, WMKIND_V60410);
    s[WMCS_MATCH_LOCKED] = kindSet(info, WMKIND_V60410);
    // True up to and including 6.04.13, and also for a record with an empty program version, which
    // compares as 0.0.0.
    s[WMCS_MATCH_BSPLINE_LEVEL] = watermark_isVersionEqualOrLower(info, u"6.04.13");
    s[WMCS_MATCH_FONT_NUM] = watermarkInfo_isChecksumFontNum(info);
    s[WMCS_MATCH_FONT_NAME] = watermarkInfo_isChecksumFontName(info);
    s[WMCS_CLEAR_COORDS] = watermarkInfo_isClearCoords(info);
    s[WMCS_CLEAR_CUSTOM_LINESTYLE] = watermarkInfo_isClearCustomLineStyle(info);
    s[WMCS_CLEAR_CUSTOM_LINESTYLE_NAME] = watermarkInfo_isClearCustomLineStyleName(info);
    s[WMCS_CLEAR_SOLID_HOLE] = watermarkInfo_isClearSolidHole(info);
    s[WMCS_DIM_HDR_ONLY] = watermarkInfo_isDimHdrOnly(info);
    s[WMCS_CLEAR_MODTIME_DEPENDENTS] = watermarkInfo_isClearModTimeOnAllDepLinks(info);
    // The count comes from the record and is clamped to the options' capacity in this call. A
    // negative one ends up as no ids.
    watermark_setChecksumOptions(options, info->clearModifyIds, info->clearModifyCount, s);
}
