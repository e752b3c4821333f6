// certifyWalk: the per-model step of the certification walk (see the
// header).
#include "certifyWalk.h"

#include <cstdarg>
#include <cstring>

#include "comSymbMatch.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlClip.h"
#include "mdlDgnFileObj.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "msDialog.h"
#include "msModel.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlModelRef.h"
#include "tlRefFile.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "toolsFence.h"
#include "watermarkInfo.h"
#include "watermarkRead.h"

namespace {
// Null until a writer is set, and shared by the whole process.
CertifyWalk_RowWriter rowWriter = nullptr;
}  // namespace

void certifyWalk_setRowWriter(CertifyWalk_RowWriter writer) { rowWriter = writer; }

// Without a writer the row is dropped silently, so the walk can run with no report behind it.
void certifyWalk_logRow(const TChar* number, const TChar* designFile, const TChar* status, const WatermarkInfo* info)
{
    if (rowWriter)
        rowWriter(number, designFile, status, info);
}

// The buffer has 4096 units and starts zeroed, and at most 4095 are asked for, so the last one
// stays a terminator; longer texts are cut.
std::u16string certifyWalk_format(const TChar* format, ...)
{
    TChar buffer[4096] = {};
    va_list args;
    va_start(args, format);
    tlTChar_vsnprintf(buffer, 4095, format, args);
    va_end(args);
    return buffer;
}

namespace {
constexpr int REF_PARAM_DISPLAY = 1;
constexpr int REF_PARAM_SLOT = 28;
constexpr int REF_ATTACH_REPROJECTED = 31;
constexpr int MODELFLAG_HIDDEN = 1;

using Text = std::u16string;

Text displayNameOf(DgnModelRef* model)
{
    TChar name[TLDGNFILE_DISPLAYNAME_SIZE] = {};
    tlDgnFile_getDisplayName(name, std::size(name), model, false, false);
    return name;
}

// "file:model" parts of a display name for the skip lines.
void fileAndModel(DgnModelRef* model, TChar (&file)[MAXFILELENGTH], TChar (&name)[TLDGNFILE_MODELNAME_SIZE + 1])
{
    // Emptied first, so a look-up that writes nothing leaves an empty text for the log line and
    // not stack content.
    file[0] = name[0] = 0;
    mdlModelRef_getFileName(model, file, MAXFILELENGTH);
    mdlModelRef_getModelName(model, name, TLDGNFILE_MODELNAME_SIZE + 1);
}

// The value matters just for the nesting text, the one format with a third conversion; the others
// leave it unused.
void logSkip(DgnModelRef* model, const TChar* format, int value = 0)
{
    TChar file[MAXFILELENGTH], name[TLDGNFILE_MODELNAME_SIZE + 1];
    fileAndModel(model, file, name);
    generalLog_write(true, 1, format, file, name, value);
}

// Whether a reference is skipped (the four rules, in their order); the
// options lose or gain the reprojection bits.
bool referenceSkipped(DgnModelRef* model, CertifyWalkState& s, TLLIB_CHECKSUMOPTIONS& options)
{
    // The order of the rules matters: a reference beyond the nesting depth returns before it is
    // counted as extracted or hidden. A negative depth switches the limit off; with depth 1, a
    // reference at level 1 goes on and one at level 2 is skipped.
    int nest = tlRefFile_getNestLevel(model);
    if (s.nestingDepth >= 0 && nest > s.nestingDepth) {
        logSkip(model, u"File '%s:%s skipped due to nesting level %d\n", nest);
        return true;
    }
    bool extracted = mdlModelRef_getModelType(model) == DGNMODEL_TYPE_Extraction;
    bool hidden = mdlModelRef_getModelFlag(model, MODELFLAG_HIDDEN) > 0;
    // Counted whether or not such models are ignored, so the totals also cover models that are
    // scanned.
    if (extracted)
        ++s.extractedModels;
    if (hidden)
        ++s.hiddenModels;
    if ((extracted && s.ignoreExtracted) || (hidden && s.ignoreHidden)) {
        logSkip(model, u"File '%s:%s skipped due to extractions being ignored via config setting\n");
        return true;
    }
    if (tlDgnFile_getRefAttachmentMethod(model) == REF_ATTACH_REPROJECTED) {
        int slot = 0;
        if (mdlRefFile_getIntegerParameters(&slot, REF_PARAM_SLOT, model) != SUCCESS)
            slot = 0;
        // The list is built before the georeference test, so skipped references appear in it too.
        // Two of them read "Slot 3: a, Slot 5: b".
        if (!s.reprojected.empty())
            s.reprojected += u", ";
        s.reprojected += certifyWalk_format(u"Slot %d: %s", slot, displayNameOf(model).c_str());
        // The flags are a bit-field struct, so they are changed through a copied 32-bit word: bits
        // 0x2 and 0x4 are cleared and 0x2000 is set, turning 0x0007 into 0x2001. The options are
        // this model's own copy, so other models keep theirs.
        UInt32 word = 0;
        std::memcpy(&word, &options.flags, sizeof word);
        word = (word & ~0x6u) | 0x2000u;
        std::memcpy(&options.flags, &word, sizeof word);
        if (s.ignoreGeoreferenced) {
            logSkip(model, u"File '%s:%s skipped due to georeferencing\n");
            return true;
        }
    }
    // Applies when the entry being certified is itself a reference: unless recursion is
    // configured, none of its references are walked.
    if (!gSettings.config.bWatermarksRecursiveRefs && s.referenceEntry) {
        logSkip(model, u"File '%s:%s skipped due to checksumming reference from a reference\n");
        return true;
    }
    return false;
}

// An empty list matches nothing. Otherwise the entries are separated by commas or semicolons, may
// be quoted and may hold wildcards.
bool matchesList(const Text& list, const TChar* name)
{
    if (list.empty())
        return false;
    bool matched = false;
    tlStringAsList_matchWithWildcards(&matched, nullptr, list.c_str(), name, TLSTRING_WILDCARD_LEVEL_EXTENDED, nullptr,
                                      nullptr, nullptr, u",;", u"\"", false);
    return matched;
}

// Positions past the limit are dropped without notice, so the lists may be shorter than the counts
// in the figures, which go on growing.
void keepPosition(std::vector<UInt32>& list, UInt32 pos)
{
    if (list.size() < CERTIFY_MAX_POSITIONS)
        list.push_back(pos);
}

bool onLevelOf(const Text& ranges, MSElementDescr* element, DgnModelRef* model)
{
    if (ranges.empty())
        return false;
    TChar level[512] = {};
    // The element is judged by its lowest level alone. When that level's name cannot be found, the
    // element counts as not being on the list and is treated normally.
    int lowest = tlElm_getLowestLevel(element, model);
    if (tlLevel_getNameFromId(level, static_cast<UInt32>(lowest), model, false, false) != TLLIB_SUCCESS)
        return false;
    return comSymb_matchLevelInRangeString(ranges.c_str(), level, model);
}

// One model's scan context.
struct ModelScan
{
    // The walk state is shared by reference, while the options are a copy that referenceSkipped
    // and certify_validateModel adjust for this model. The index is the walk position at the start
    // and picks this model's entry in the figures.
    CertifyWalkState& s;
    DgnModelRef* model;
    int index;
    bool active;
    TLLIB_CHECKSUMOPTIONS options;
    FILE* hashLog = nullptr;
    // the model's own last valid watermark, for the version gates
    bool olderThan7021 = false, olderThan7122 = false;
    bool hasValid = false;
};

// The element in the master model's coordinates, for the legacy checksums:
// a reference's element is read again through its transform; the active
// model's is the element itself. Null when the read fails.
struct MasterForm
{
    // Owns the descriptor it reads and frees it at the end; element points either into that
    // descriptor or into the caller's. Copying is disabled because two copies would free the same
    // descriptor.
    MSElementDescr* read = nullptr;
    const MSElement* element = nullptr;
    MasterForm(const ModelScan& m, MSElementDescr* d, UInt32 pos)
    {
        if (m.active) {
            element = &d->el;
            return;
        }
        if (mdlElmdscr_readToMaster(&read, pos, m.model, 0, nullptr) && read)
            element = &read->el;
    }
    ~MasterForm() { mdlElmdscr_freeAll(&read); }
    MasterForm(const MasterForm&) = delete;
    MasterForm& operator=(const MasterForm&) = delete;
};

// Adds the element to both legacy checksums, or to the second alone when a is null, as setAside
// asks. If the element cannot be read through the transform, both stay as they are.
void addLegacy(ModelScan& m, MSElementDescr* d, UInt32 pos, UInt32* a, UInt32* b)
{
    MasterForm master(m, d, pos);
    if (!master.element)
        return;
    if (a)
        tlMath_addCheckSumForElement(master.element, a, true, &m.options, TLMATH_CHECKSUM_CRC32, m.model, nullptr);
    tlMath_addCheckSumForElement(master.element, b, true, &m.options, TLMATH_CHECKSUM_CRC32, m.model, nullptr);
}

// Counting (rule 3): the modified list, N and M, the checksums.
void countElement(ModelScan& m, MSElementDescr* d, UInt32 pos)
{
    CertifyWalkState& s = m.s;
    CertifyModelFigures& f = s.figures[m.index];
    // An element on an excluded level leaves before anything is touched: no count, no checksum and
    // no entry in the modified list.
    if (onLevelOf(s.exclusionLevels, d, m.model))
        return;
    if (s.sinceTime && s.modified) {
        MSElementDescr* probe = d;
        double modified = tlElm_getLastModified(&probe, m.model);
        // The element's time is divided by 1000 to compare with sinceTime in whole seconds, and
        // the fraction is kept: 5000500 against 5000 gives 5000.5 and is listed, 5000000 is not.
        if (modified / 1000.0 > static_cast<double>(s.sinceTime))
            s.modified->emplace_back(pos, m.model);
    }
    // M grows by one per element, while N looks into an orphan cell and counts its direct
    // components: one with three components adds 1 to M and 3 to N. Any other element adds 1 to
    // both.
    if (tlElm_isOrphanCell(&d->el)) {
        f.M += 1;
        for (MSElementDescr* c = d->h.firstComponent; c; c = c->h.next)
            f.N += 1;
    } else {
        f.M += 1;
        f.N += 1;
    }
    generalLog_write(false, 2, u"Checksum at filepos %d\n", static_cast<int>(pos));
    // A and B receive the same element here. They part in setAside, which adds to B alone, so B
    // equals A until a cell is set aside that the stored list does not name.
    tlMath_addCheckSumForElement(&d->el, &f.A, true, &m.options, TLMATH_CHECKSUM_CRC32, m.model, m.hashLog);
    tlMath_addCheckSumForElement(&d->el, &f.B, true, &m.options, TLMATH_CHECKSUM_CRC32, m.model, m.hashLog);
    if (s.wantLegacy)
        addLegacy(m, d, pos, &f.A2, &f.B2);
}

// Setting aside (rule 4).
void setAside(ModelScan& m, MSElementDescr* d, UInt32 pos, bool onStored)
{
    CertifyWalkState& s = m.s;
    CertifyModelFigures& f = s.figures[m.index];
    f.l += 1;
    keepPosition(s.setAsidePositions, pos);
    if (onStored)
        return;
    tlMath_addCheckSumForElement(&d->el, &f.B, true, &m.options, TLMATH_CHECKSUM_CRC32, m.model, m.hashLog);
    if (s.wantLegacy)
        addLegacy(m, d, pos, nullptr, &f.B2);
    keepPosition(s.keptInBPositions, pos);
}

bool nameMatchesPattern(const Text& pattern, const TChar* name)
{
    if (pattern.empty())
        return false;
    bool matched = false;
    tlStringMatch_withWildcards(&matched, pattern.c_str(), name,
                                static_cast<TLSTRING_WILDCARD_Level>(gSettings.WildcardMode), false);
    return matched;
}

// Reads the cell's watermark linkages: 0 for a current watermark; the
// marker result says whether a marker linkage was read.
int readCell(ModelScan& m, MSElementDescr* d, UInt32 pos, WatermarkInfo& info, MarkerInfo& marker, int& markerResult)
{
    // Preset to an error, so a read that does not reach the marker linkage counts as having found
    // none.
    markerResult = TLLIB_ERROR;
    return watermarkUserData_readElement(&d->el, pos, &info, &marker, &markerResult, m.model, nullptr);
}

// Takes over the info's digest buffer: the list entry holds the pointer and certifyWalk_free
// releases it. The caller's info is left without it, so freeing that afterwards does not touch the
// kept buffer.
void keepWatermark(ModelScan& m, WatermarkInfo& info, MSElementDescr* d, UInt32 pos, const TChar* name)
{
    DPoint3d origin{}, scale{1, 1, 1};
    mdlCell_extract(&origin, nullptr, nullptr, &scale, nullptr, 0, &d->el);
    watermarkInfo_setAsRead(&info, nullptr, name, pos, m.model, &origin, &scale);
    m.s.watermarks.push_back(info);
    info.digestBytes = nullptr;  // now owned by the list
}

void keepMarker(ModelScan& m, MarkerInfo& marker, MSElementDescr* d, UInt32 pos, const TChar* name)
{
    DPoint3d origin{}, scale{1, 1, 1};
    mdlCell_extract(&origin, nullptr, nullptr, &scale, nullptr, 0, &d->el);
    watermarkInfo_markerSetAsRead(&marker, name, pos, m.model, &origin, &scale);
    m.s.markers.push_back(marker);
}

// The exclusion lists a cell is matched against: 0 none, else bits 1 stored,
// 2 current or combined.
int exclusionMatch(const CertifyWalkState& s, const TChar* name)
{
    int bits = 0;
    if (s.haveStored && matchesList(s.storedExclusions, name))
        bits |= 1;
    if (matchesList(s.haveCombined ? s.combinedExclusions : s.currentExclusions, name))
        bits |= 2;
    return bits;
}

// The element rules for a cell header (rule 2).
void treatCell(ModelScan& m, MSElementDescr* d, UInt32 pos, bool inReference)
{
    CertifyWalkState& s = m.s;
    TChar name[512] = {};
    // A cell without a readable name cannot be matched against any list, so it is counted.
    if (tlCell_extractName(name, &d->el) != SUCCESS || !name[0]) {
        countElement(m, d, pos);
        return;
    }
    WatermarkInfo info{};
    MarkerInfo marker{};
    int markerResult = TLLIB_ERROR;
    bool watermark = readCell(m, d, pos, info, marker, markerResult) == TLLIB_SUCCESS;
    // The active model's own watermark cell is kept and left out of the counts, since placing a
    // watermark would otherwise change the figures it records.
    if (m.active && watermark && tlStringMatch_cmpNoCase(name, s.watermarkCellName.c_str()) == 0) {
        keepWatermark(m, info, d, pos, name);
        return;
    }
    if (nameMatchesPattern(s.markerPattern, name)) {
        // A cell that matches the marker pattern but carries a watermark is a marker already
        // certified. It is kept from references too, because this comes before the reference test.
        if (watermark) {
            keepWatermark(m, info, d, pos, name);
            return;
        }
        bool isMarker = markerResult == TLLIB_SUCCESS;
        // A cell with the right name but no marker linkage is accepted when the configuration
        // allows it, with a warning and a report row. Otherwise it falls through and may still be
        // excluded or counted.
        if (!isMarker && gSettings.config.bWatermarksAllowInvalidMarkers) {
            generalLog_write(true, 0,
                             u"WARNING: Marker cell '%s' detected at filepos %d in model ' %s' that is missing "
                             u"correct linkages",
                             name, static_cast<int>(pos), displayNameOf(m.model).c_str());
            if (s.reportName)
                certifyWalk_logRow(s.reportName, s.entryDisplayName.c_str(),
                                   certifyWalk_format(u"INVALID MARKER CELL '%s'", name).c_str(), nullptr);
            isMarker = true;
        }
        if (isMarker) {
            keepMarker(m, marker, d, pos, name);
            if (!s.skipMarkerCells)
                countElement(m, d, pos);
            watermarkUserData_free(&info);
            return;
        }
    }
    // With references unchecked, their cells are scanned just for the marker test above, so the
    // rest must not reach the figures.
    if (inReference && !s.checkReferences) {
        watermarkUserData_free(&info);
        return;
    }
    // Watermarks under another cell name: the active model's are kept, a reference's are dropped,
    // and neither is counted.
    if (watermark) {
        if (m.active)
            keepWatermark(m, info, d, pos, name);
        watermarkUserData_free(&info);
        return;
    }
    watermarkUserData_free(&info);
    if (markerResult == TLLIB_SUCCESS) {
        keepMarker(m, marker, d, pos, name);
        if (!s.skipMarkerCells)
            countElement(m, d, pos);
        return;
    }
    int bits = exclusionMatch(s, name);
    CertifyModelFigures& f = s.figures[m.index];
    // A cell on both lists adds 1 to h, g and l and nothing to A or B. One on the current list
    // alone adds 1 to g and l and goes into B.
    if (bits & 1) {
        f.h += 1;
        keepPosition(s.storedPositions, pos);
    }
    if (bits) {
        f.g += 1;
        setAside(m, d, pos, (bits & 1) != 0);
        return;
    }
    countElement(m, d, pos);
}

// The element rules for any other element (rule 1).
void treatElement(ModelScan& m, MSElementDescr* d, UInt32 pos, bool inReference)
{
    CertifyWalkState& s = m.s;
    if (inReference && !s.checkReferences)
        return;
    // Placing uses the lists in force now, checking uses the list stored with the watermark, so a
    // later change of configuration does not by itself alter the result of a check.
    Text excluded = s.placeMode ? (s.haveCombined ? s.combinedExclusions : s.currentExclusions) : s.storedExclusions;
    Text levels = s.exclusionLevels, ignored = s.ignoredLevels;
    // The gates empty local copies, so the shared lists stay intact for the models that follow.
    // For a watermark of version 7.0.20, both gates apply in a check; for 7.1.0, just the one for
    // ignored levels.
    if (!s.placeMode && m.olderThan7021)
        excluded.clear(), levels.clear();
    if (!s.placeMode && m.olderThan7122)
        ignored.clear();
    // The scope points into the local texts above and is valid just within this call.
    WatermarkScope scope{};
    scope.metadata = s.checkMetaData;
    scope.references = s.checkReferences;
    scope.rasterFrames = s.checkRasterFrames;
    scope.rasterAttachments = s.checkRasterAttachments;
    scope.markerCellName = s.markerPattern.c_str();
    scope.watermarkCellName = s.watermarkCellName.c_str();
    scope.excludedCells = excluded.c_str();
    scope.exclusionLevels = levels.c_str();
    scope.ignoredLevels = ignored.c_str();
    if (watermarkRead_elmIsCertifiable(&d->el, pos, m.model, scope))
        countElement(m, d, pos);
}

// True when a reference element lies outside the reference's clip.
bool clippedAway(ClipVector* clip, MSElementDescr* d, DgnModelRef* model)
{
    // Without a clip boundary nothing is clipped away. Shared-cell definitions are kept as well,
    // as they are not placed geometry and have no position to test.
    if (!clip || d->el.ehdr.type == ELMTYPE_SharedCellDef)
        return false;
    ClipVector* clips[] = {clip};
    return !tools_isElemInsideClipArray(d, clips, 1, 1, model);
}

void openHashLog(ModelScan& m)
{
    const CertifyWalkState& s = m.s;
    Text display = displayNameOf(m.model);
    // The fixed part takes 24 units in every combination, as in "Hash_Certify_Check_Fail_", which
    // leaves 11 of the 35 for the display name.
    Text name = certifyWalk_format(u"Hash_Certify_%s_%s_%s", s.placeMode ? u"Place" : u"Check",
                                   s.noErrors ? u"Pass" : u"Fail", display.c_str());
    TChar cut[36] = {}, sanitised[64] = {};
    // The log file's name keeps 35 units of the text, cut at a whole character.
    (void)tlConv_copyN(cut, 36, name);
    tlFile_sanitiseName(sanitised, cut, u'_');
    m.hashLog = generalLog_openFile(2, (Text(sanitised) + u".log").c_str());
    UInt32 word = 0;
    std::memcpy(&word, &m.options.flags, sizeof word);
    // Opening the log may give null, so it is tested before writing; the scan goes on without it.
    if (m.hashLog)
        generalLog_printToFileAlways(m.hashLog, u"Processing DGN/model: '%s'. Flags: %d. Reference index: %d\n",
                                     display.c_str(), static_cast<int>(word), m.index);
    if (gSettings.config.iLogFileDebugLevel > 0)
        generalLog_write(false, 1, u"Processing DGN/design: '%s', Flags: %d\n", display.c_str(),
                         static_cast<int>(word));
}

// The model's own valid watermarks give the stored lists the state lacks
// and the version gates.
void takeStoredLists(ModelScan& m)
{
    CertifyWalkState& s = m.s;
    WatermarkInfo last{};
    // Without a valid watermark the gates stay false and the lists stay as the state has them.
    if (watermarkRead_lastValid(m.model, &last) != TLLIB_SUCCESS)
        return;
    m.hasValid = true;
    // The first model that gets here settles the stored cell list, even if it is empty. The two
    // level lists are different: they are filled for as long as they are empty, so a later model
    // can still supply them.
    if (!s.haveStored) {
        s.storedExclusions = last.excludedCells;
        s.haveStored = true;
    }
    if (s.exclusionLevels.empty())
        s.exclusionLevels = last.exclusionLevels;
    if (s.ignoredLevels.empty())
        s.ignoredLevels = last.ignoredLevels;
    m.olderThan7021 = watermark_isVersionEqualOrLower(&last, u"7.0.21");
    m.olderThan7122 = watermark_isVersionEqualOrLower(&last, u"7.1.22");
}

// The scan's element test: every element with metadata, else drawn elements
// (with shared-cell definitions only with raster attachments, raster types
// 87 and 88 left out otherwise); outside the active model only cells unless
// references are checked.
bool scanned(const ModelScan& m, const MSElement& element)
{
    int type = element.ehdr.type;
    const CertifyWalkState& s = m.s;
    // Must come before the metadata test; otherwise a reference that is not to be checked would
    // hand over all its elements instead of its cells.
    if (!m.active && !s.checkReferences)
        return type == ELMTYPE_CellHeader;
    if (s.checkMetaData)
        return true;
    if (type == ELMTYPE_SharedCellDef)
        return s.checkRasterAttachments;
    if (!s.checkRasterAttachments && (type == ELMTYPE_RasterHeader || type == ELMTYPE_RasterComponent))
        return false;
    return (element.ehdr.flags & ELMFLAG_Graphic) != 0;
}

// A model's scan in the host's completion bar: opened with the model's
// text, advanced whenever the scan's file percentage grows, closed when the
// scan ends. Without the host's bar (a non-graphical session) nothing shows.
class ModelProgress
{
public:
    ModelProgress(const TChar* text, UInt32 first, UInt32 end)
        : bar(mdlDialog_completionBarOpen(text)), first(first), end(end)
    {}
    ~ModelProgress() { close(); }
    ModelProgress(const ModelProgress&) = delete;
    ModelProgress& operator=(const ModelProgress&) = delete;
    void advance(UInt32 position)
    {
        int percent = tlDgnFile_getFilePercProgress(position, first, end);
        // Updates the bar on growth alone, so many small elements within one percent cause a
        // single update, and the display never runs backwards.
        if (bar && percent > shown) {
            mdlDialog_completionBarUpdate(bar, nullptr, percent);
            shown = percent;
        }
    }
    void close()
    {
        if (bar)
            mdlDialog_completionBarClose(bar);
        // Cleared so that the destructor, which also calls close, does not close the bar a second
        // time.
        bar = nullptr;
    }

private:
    MSDialog* bar;
    UInt32 first, end;
    int shown = 0;
};

int refWalkCallback(DgnModelRef* model, va_list args)
{
    // The type must be exactly the one certifyWalk_run passes through the variable arguments.
    CertifyWalkState* state = va_arg(args, CertifyWalkState*);
    return certify_validateModel(model, state);
}
}  // namespace

// Scans one model into its slot of the figures and returns 1 when the walk should end, after an
// abort or at the model limit, else 0. Models that are skipped or not loaded return before the
// position advances, so the used slots have no gaps.
int certify_validateModel(DgnModelRef* model, CertifyWalkState* state)
{
    if (!model || !state)
        return 0;
    CertifyWalkState& s = *state;
    // Guards the index into the figures, so it must precede any use of the position.
    if (s.position >= CERTIFY_MAX_MODELS)
        return 1;
    DgnModelRef* activeModel = mdlModelRef_getActive();
    bool active = model == activeModel;
    ModelScan m{s, model, s.position, active, s.options};
    bool inReference = tlDgnFile_isRefModel(model) && !active;
    bool displayed = true;
    if (inReference) {
        if (referenceSkipped(model, s, m.options))
            return 0;
        // Starts as true, so a reference whose display setting is not delivered is treated as
        // displayed.
        bool on = true;
        tlRefFile_getBooleanParams(&on, REF_PARAM_DISPLAY, model);
        displayed = on;
    }
    // A reference whose model is not loaded (its file not found, or not
    // displayed and loaded without the undisplayed ones) has nothing to scan
    // and takes no walk position.
    if (!tlModelRef_getModelP(model))
        return 0;
    // Cleared for files not in the container format. It has to happen before openHashLog, which
    // writes the flags out, and before any checksum is taken.
    if (mdlDgnFileObj_getVersion(mdlModelRef_getDgnFile(model)) != DGNFILE_FORMAT_Container)
        m.options.flags.biMatchModifyDate = 0;
    openHashLog(m);
    takeStoredLists(m);

    UInt32 first = 0, end = 0;
    // Without an element range there is nothing to scan; the log opened above is closed here
    // because the normal end is not reached.
    if (tlDgnFile_getGraphicElmPos(model, &first, &end) != TLLIB_SUCCESS) {
        generalLog_closeFile(&m.hashLog);
        return 0;
    }
    Text display = displayNameOf(model);
    bool checking = m.hasValid || s.placeMode;
    Text barText = certifyWalk_format(checking ? u"Checking integrity of Model: '%s'" : u"Watermark Report on: '%s'",
                                      display.c_str());
    generalLog_write(true, 2, u"%s", barText.c_str());
    ModelProgress progress(barText.c_str(), first, end);
    generalLog_write(true, 1, u"Scan model: '%s'", display.c_str());
    ClipVector* clip = nullptr;
    // Fetched just when reference clipping is on; with a null clip, clippedAway keeps every
    // element.
    if (inReference && s.useRefClipping)
        mdlClip_getRefBoundary(&clip, model, 0);

    // The active model takes part in any case. A reference must be displayed, and either
    // references are checked or the configuration wants their marker cells; if not, it is still
    // walked but adds nothing.
    bool takesPart = active || ((s.checkReferences || gSettings.config.bCertifyCheckReferenceMarkerCells) && displayed);
    bool ask = gSettings.bGraphicsMode && !gSettings.iNonGraphical;
    UInt32 pos = first;
    while (pos < end) {
        if (mainUtility_handleUserAbort(u"Abort WaterMark validation ?", ask)) {
            if (s.reportName)
                certifyWalk_logRow(s.reportName, s.entryDisplayName.c_str(), u"USER ABORTED", nullptr);
            if (s.details)
                *s.details += u"USER ABORTED";
            s.aborted = true;
            // Leaves the loop but not the function: the clip, the progress bar and the log still
            // have to be released below.
            break;
        }
        MSElementDescr* d = nullptr;
        UInt32 next = 0;
        // A next position that does not lie beyond the current one is treated like a failed read.
        // Each pass thus moves forward by at least one, and the loop ends: at 120 with next 120 it
        // goes on to 121, with next 135 to 135.
        if (mdlElmdscr_read(&d, pos, model, 0, &next) == 0 || !d || next <= pos) {
            // a deleted element: its slot is passed over
            mdlElmdscr_freeAll(&d);
            ++pos;
            continue;
        }
        bool ignoredLevel = onLevelOf(s.ignoredLevels, d, model);
        bool visible = !(d->el.hdr.dhdr.props & DISPPROP_Invisible);
        // The clip test stands last, so it runs just for reference elements that passed all the
        // others.
        if (takesPart && visible && !ignoredLevel && scanned(m, d->el) &&
            !(inReference && s.ignoreClipped && clippedAway(clip, d, model))) {
            if (d->el.ehdr.type == ELMTYPE_CellHeader)
                treatCell(m, d, pos, inReference);
            else
                treatElement(m, d, pos, inReference);
        }
        mdlElmdscr_freeAll(&d);
        pos = next;
        progress.advance(pos);
    }
    if (clip)
        mdlClip_release(clip);
    progress.close();
    const CertifyModelFigures& f = s.figures[m.index];
    // The slot is used up even when the scan was aborted or no element took part.
    s.position += 1;
    generalLog_write(true, 1, u"[%d] Elements: %d. Checksum: %08X", m.index, static_cast<int>(f.N),
                     s.wantA ? f.A : f.B);
    generalLog_closeFile(&m.hashLog);
    if (s.aborted || s.position >= CERTIFY_MAX_MODELS)
        return 1;
    return 0;
}

int certifyWalk_run(CertifyWalkState* state)
{
    if (!state)
        return TLLIB_ERROR;
    // Starts at the active model and hands the same state to each callback, so the figures,
    // positions and kept cells accumulate over the walk.
    return tlDgnFile_processRefModels(refWalkCallback, mdlModelRef_getActive(), TLDGNFILE_REFWALK_All, state);
}

void certifyWalk_free(CertifyWalkState* state)
{
    if (!state)
        return;
    // Releases the digest buffers that keepWatermark moved into the list. Clearing the list
    // afterwards makes a second call harmless.
    for (WatermarkInfo& w : state->watermarks)
        watermarkUserData_free(&w);
    state->watermarks.clear();
}
