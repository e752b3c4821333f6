// watermarkRead: finding watermark and marker cells and the
// active-watermark list (see the header).
#include "watermarkRead.h"

#include <algorithm>
#include <cstring>

#include "certify.h"
#include "comConfig.h"
#include "commandNumbers.h"
#include "comSymb.h"
#include "comSymbMatch.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlAssoc.h"
#include "mdlClip.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFileDialog.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "mdlSystemRun.h"
#include "mdlTag.h"
#include "mdlTransient.h"
#include "msDialog.h"
#include "msOutput.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlLevel.h"
#include "tlRefFile.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlView.h"
#include "toolsDisplay.h"
#include "toolsFence.h"
#include "users.h"
#include "usersTypes.h"
#include "watermark.h"
#include "watermarkActive.h"
#include "watermarkDialog.h"

namespace {
constexpr int HEADER_BYTE_PASSED_OVER = 40;  // bit 7 set: a cell the walks pass over

// One instance serves the process. watermarkRead_findValidWatermarks rebuilds it and the small
// readers below hand out views of it.
struct State
{
    // Entry i of active and entry i of positions describe the same cell. Only the first count
    // entries are meaningful; the slot after them is used as scratch while the next cell is being
    // judged.
    WatermarkInfo active[WATERMARK_MAX_RECORDS] = {};
    UInt32 positions[WATERMARK_MAX_RECORDS] = {};
    int count = 0;
    // Derived from the first count records by watermarkRead_getActiveWMSettings, so it is out of
    // date as soon as the list changes without that call.
    WatermarkActiveSettings settings{};
    TransientDisplay* transient = nullptr;  // the transient watermark's display, or none
};

State& state()
{
    // Built on the first call, so a caller that runs during start-up still finds it constructed.
    static State instance;
    return instance;
}
}  // namespace

// The caller owns the records and releases them with watermarkRead_freeArray. The status is that
// of the last cell read, and TLLIB_ERROR when no cell was found, so the number of usable records
// is told by count and not by the status.
int watermarkRead_array(WatermarkInfo* records[WATERMARK_MAX_RECORDS], int* count, DgnModelRef* model,
                        bool includeReferences)
{
    // Cleared before the argument check, so a caller that passes a null model still reads 0 and
    // can loop over the result.
    if (count)
        *count = 0;
    if (!records || !count || !model)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    UInt32 start = 0, filePos = 0, nextPos = 0;
    // at and start together are the resume point: the model of the last hit and the position just
    // after it.
    DgnModelRef* at = model;
    WatermarkInfo* record = nullptr;  // reused for the next cell when a cell does not read
    while (*count < WATERMARK_MAX_RECORDS) {
        DgnModelRef* found = at;
        int search = includeReferences ? marker_findAnyWatermarkExt(start, at, true, &filePos, &found, &nextPos)
                                       : marker_findAnyWatermark(start, at, &filePos, &nextPos);
        // A hit that does not move forward in the same model ends the loop, which would otherwise
        // find that cell for ever. In another model a smaller position is normal: after start 5000
        // in the master, a hit in a reference may well give nextPos 400.
        if (search != TLLIB_SUCCESS || (found == at && nextPos <= start))
            break;
        if (!record)
            record = new WatermarkInfo{};
        status = watermarkUserData_readLinkages(filePos, record, nullptr, nullptr, found, nullptr);
        // Only a record that was read is handed over. Setting the pointer to null then makes the
        // next round allocate a new one instead of overwriting the caller's.
        if (status == TLLIB_SUCCESS) {
            records[(*count)++] = record;
            record = nullptr;
        } else {
            // A failed read may have filled part of the record. Its blocks are released first,
            // because the assignment that zeroes it would lose the pointers to them.
            watermarkUserData_free(record);
            *record = WatermarkInfo{};
        }
        at = found;
        start = nextPos;
    }
    // Holds a record only when the last cell did not read, and its blocks are then already
    // released. Otherwise the pointer is null and the delete does nothing.
    delete record;
    return status;
}

void watermarkRead_freeArray(WatermarkInfo* records[], int count)
{
    if (!records)
        return;
    // The blocks a record owns go before the record itself, since delete does not know of them.
    // Each slot becomes null, so a second call over the same array does no harm.
    for (int i = 0; i < count; ++i) {
        if (records[i])
            watermarkUserData_free(records[i]);
        delete records[i];
        records[i] = nullptr;
    }
}

// Gathers the model's records, without references, and keeps the smallest or largest time of those
// that fit the mode. The output is left untouched when no record fits, so callers must look at the
// return value.
bool watermarkRead_getPeriodTime(DgnModelRef* model, int mode, double* milliseconds)
{
    WatermarkInfo* records[WATERMARK_MAX_RECORDS] = {};
    int count = 0;
    watermarkRead_array(records, &count, model, false);
    bool signatures = mode >= 7;
    // Modes 3 to 6 ask about watermarks and 7 to 10 about digital signatures, with the same four
    // choices in each group. Mode 5 gives (5 - 3) % 4 = 2, the first invalidation of a watermark;
    // mode 8 gives 5 % 4 = 1, the last certification of a signature.
    int pick = (mode - 3) % 4;  // 0 first and 1 last certification, 2 first and 3 last invalidation
    bool latest = pick == 1 || pick == 3;
    bool invalidation = pick >= 2;
    bool found = false;
    double chosen = 0.0;
    for (int i = 0; i < count; ++i) {
        const WatermarkInfo& record = *records[i];
        if (watermark_isDigitalSignature(&record) != signatures)
            continue;
        // A record that is still valid takes no part in a search for invalidation times.
        if (invalidation && watermarkInfo_isSetValid(&record))
            continue;
        // Record times are in seconds. The factor is a double because a 32-bit product would
        // overflow: 1,700,000,000 s times 1000 is far beyond 4,294,967,295.
        double time = (invalidation ? record.statusTime : record.certifiedTime) * 1000.0;
        // The first fitting record is taken whatever its time, so the starting 0.0 never competes
        // as an earliest time.
        if (!found || (latest ? time > chosen : time < chosen))
            chosen = time;
        found = true;
    }
    watermarkRead_freeArray(records, count);
    if (found && milliseconds)
        *milliseconds = chosen;
    return found;
}

bool watermarkInfo_isSetValid(const WATERMARK_INFO* record) { return record && record->bValid; }

bool watermark_isDigitalSignature(const WATERMARK_INFO* record)
{
    return record && (record->kind & WATERMARK_KIND_DIGITAL_SIGNATURE);
}

// One read of the linkages answers both questions. The marker result is tested first, so a cell
// that passes as both is reported as a marker.
TlSymb_CellMark watermarkRead_getCellMark(UInt32 filePos, DgnModelRef* model)
{
    WatermarkInfo scratch{};
    // Starts as an error, so a read that ends before looking at marker data does not make the cell
    // a marker.
    int markerResult = TLLIB_ERROR;
    bool read =
        watermarkUserData_readLinkages(filePos, &scratch, nullptr, &markerResult, model, nullptr) == TLLIB_SUCCESS;
    watermarkUserData_free(&scratch);
    if (markerResult == TLLIB_SUCCESS)
        return TLSYMB_CELL_MARKER;
    return read ? TLSYMB_CELL_WATERMARK : TLSYMB_CELL_UNMARKED;
}

bool watermarkRead_isMarkerOrWatermark(UInt32 filePos, DgnModelRef* model)
{
    return watermarkRead_getCellMark(filePos, model) != TLSYMB_CELL_UNMARKED;
}

// Symbology marks marker cells and watermarks (tlSymb) and the scan period
// takes a watermark's time (comConfig) through these readers, registered
// when the plug-in is loaded.
namespace {
// The comma expression runs the registration while the constant is being initialized and then
// yields true. The constant itself is not read anywhere, hence the attribute.
[[maybe_unused]] const bool cellMarkRegistered = (tlSymb_setCellMarkReader(watermarkRead_getCellMark), true);
[[maybe_unused]] const bool periodTimeRegistered = (comConfig_setWatermarkTime(watermarkRead_getPeriodTime), true);
}  // namespace

namespace {
// True when the element is a cell the walks look at.
bool walkedCell(const MSElement& element)
{
    if (element.ehdr.type != ELMTYPE_CellHeader)
        return false;
    // The flag is taken from the raw bytes of the element, so the test depends on the layout of
    // the element header and must follow any change to it.
    const byte* bytes = reinterpret_cast<const byte*>(&element);
    return !(bytes[HEADER_BYTE_PASSED_OVER] & 0x80);
}

// True when the cell lies on a level of _TRELVAMOND_CHECK_IGNORED_LEVELS.
bool onIgnoredLevel(const MSElement& element, DgnModelRef* model)
{
    const TChar* ignored = gSettings.config.heap.pCheckIgnoredLevels;
    // With no levels configured the level name is not looked up at all, which matters because this
    // runs for the cells of a whole model.
    if (!ignored || !*ignored)
        return false;
    TChar level[512] = {};
    // A level whose name cannot be found is treated as not ignored, so its cell is still searched.
    if (tlLevel_getNameFromId(level, element.ehdr.level, model, false, false) != TLLIB_SUCCESS)
        return false;
    return comSymb_matchLevelInRangeString(ignored, level, model);
}

// Whether the cell is the one the search asks for.
bool cellMatches(const MarkerSearch& search, const MSElement& element, UInt32 pos, DgnModelRef* model, bool* asMarker)
{
    TChar name[1025] = {};
    // A cell without a readable name never matches, not even in a search for any watermark that
    // gives no names.
    if (tlCell_extractName(name, &element) != SUCCESS || !name[0])
        return false;
    // The search has three forms. A pattern asks for marker cells, an exact name asks for a cell
    // by name alone, and with neither any cell with readable watermark linkages is a hit. When
    // both names are given the pattern is tried first.
    if (search.pattern && *search.pattern) {
        bool matched = false;
        tlStringMatch_withWildcards(&matched, search.pattern, name,
                                    static_cast<TLSTRING_WILDCARD_Level>(gSettings.WildcardMode), false);
        if (matched) {
            WatermarkInfo scratch{};
            MarkerInfo marker{};
            int markerResult = TLLIB_ERROR;
            bool watermark =
                watermarkUserData_readLinkages(pos, &scratch, &marker, &markerResult, model, nullptr) == TLLIB_SUCCESS;
            watermarkUserData_free(&scratch);
            // A fitting name is not enough for a marker. The cell must not read as a watermark,
            // and it must carry good marker data unless the configuration admits invalid markers.
            if (!watermark && (markerResult == TLLIB_SUCCESS || gSettings.config.bWatermarksAllowInvalidMarkers)) {
                *asMarker = true;
                return true;
            }
        }
        // a pattern search also finds a cell of the exact name
    }
    // The name decides here without reading the linkages, so the hit may be a cell that holds no
    // watermark data.
    if (search.exactName && *search.exactName)
        return tlStringMatch_cmpNoCase(name, search.exactName) == 0;
    // Ends a search that gave only a pattern. Without this the test below would report any
    // watermark cell as a hit of that search.
    if (search.pattern && *search.pattern)
        return false;
    WatermarkInfo scratch{};
    bool found = watermarkUserData_readLinkages(pos, &scratch, nullptr, nullptr, model, nullptr) == TLLIB_SUCCESS;
    watermarkUserData_free(&scratch);
    return found;
}

// True when a reference takes part in the walk.
bool referenceWalked(DgnModelRef* model, DgnModelRef* root, const MarkerSearch& search)
{
    // The root is walked whatever its display state; the flags below are asked only of references.
    if (model == root)
        return true;
    if (!search.includeReferences)
        return false;
    // Both start as false, so a reference whose display flag is not delivered is left out of the
    // walk.
    bool hidden = false, displayed = false;
    tlRefFile_getBooleanParams(&hidden, 6, model);
    tlRefFile_getBooleanParams(&displayed, 1, model);
    return displayed && !hidden;
}

int searchModelCallback(DgnModelRef* model, va_list args)
{
    // The arguments must be taken in the order and with the types marker_runSearch passes them,
    // search first and root second, as the compiler cannot check a variable argument list.
    MarkerSearch* search = va_arg(args, MarkerSearch*);
    DgnModelRef* root = va_arg(args, DgnModelRef*);
    return marker_searchModel(model, search, root);
}
}  // namespace

// Walks one model from the search's start position. It gives 0 when the model holds no hit, 1 at
// the first hit and TLLIB_ERROR when the user aborts. The search record carries the resume point
// in and the hit out.
int marker_searchModel(DgnModelRef* model, MarkerSearch* search, DgnModelRef* root)
{
    if (!model || !search)
        return 0;
    // Models that come before the resume model are passed over. Once it has been reached, the
    // later models of the walk are searched too.
    if (search->resumeModel && !search->reached) {
        if (model != search->resumeModel)
            return 0;
        search->reached = true;
    }
    if (!referenceWalked(model, root, *search))
        return 0;
    UInt32 first = 0, end = 0;
    if (tlDgnFile_getGraphicElmPos(model, &first, &end) != TLLIB_SUCCESS)
        return 0;
    // A start of 0 thus means the first graphic element. With first at 1000, a start of 300 begins
    // at 1000 and a start of 5200 begins at 5200.
    UInt32 pos = std::max(search->start, first);
    bool ask = gSettings.bGraphicsMode && !gSettings.iNonGraphical;
    if (search->abortable)
        mdlSystem_extendedAbortEnable(true);
    // a reference's clip boundary in the active view, when the report uses
    // reference clipping
    ClipVector* clip = nullptr;
    // The root is never clipped. A null clip means no clipping, and the test in the loop relies on
    // that.
    if (model != root && gSettings.dialog.report.iClipReference)
        mdlClip_getRefBoundary(&clip, model, 0);
    while (pos < end) {
        // The abort is also noted in the report settings, because marker_checkForMarkerCell does
        // not pass on the status of the walk. The clip boundary has to be released on this way out
        // as on the others.
        if (search->abortable && mainUtility_handleUserAbort(u"Abort Marker cell verification ?", ask)) {
            gSettings.dialog.report.biAbortReport = 1;
            if (clip)
                mdlClip_release(clip);
            return TLLIB_ERROR;
        }
        MSElementDescr* descriptor = nullptr;
        UInt32 next = 0;
        // mdlElmdscr_read answers 0 for failure, unlike the status functions around it. A next
        // position that is not beyond pos counts as a failure too, since following it would repeat
        // the same element without end.
        if (mdlElmdscr_read(&descriptor, pos, model, 0, &next) == 0 || !descriptor || next <= pos) {
            // a deleted element: its slot is passed over
            mdlElmdscr_freeAll(&descriptor);
            // Moves on by a single position, so unreadable slots are stepped through one by one
            // until an element reads again.
            search->nextPos = ++pos;
            continue;
        }
        bool asMarker = false;
        ClipVector* clips[] = {clip};
        // The cheap tests come first: element type, then level, then clip geometry. cellMatches
        // comes last because it may read the linkages, and it is then the only one that can set
        // asMarker.
        bool found = walkedCell(descriptor->el) && !onIgnoredLevel(descriptor->el, model) &&
                     (!clip || tools_isElemInsideClipArray(descriptor, clips, 1, 1, model)) &&
                     cellMatches(*search, descriptor->el, pos, model, &asMarker);
        // Released before the hit is recorded; the search keeps positions and models, never the
        // descriptor.
        mdlElmdscr_freeAll(&descriptor);
        search->nextPos = next;
        if (found) {
            // Markers and other hits go to separate fields. That lets marker_checkForMarkerCell
            // report both kinds, and lets the searches for any watermark look at foundModel alone.
            if (asMarker) {
                search->markerPos = pos;
                search->markerModel = model;
            } else {
                search->foundPos = pos;
                search->foundModel = model;
            }
            // Leaves the search ready to go on behind this cell in the same model.
            search->start = next;
            search->resumeModel = model;
            if (clip)
                mdlClip_release(clip);
            return 1;
        }
        pos = next;
    }
    if (clip)
        mdlClip_release(clip);
    // the next model starts from its beginning
    search->start = 0;
    return 0;
}

// The result is whatever the walk returns. Callers compare it with 1, the value marker_searchModel
// gives for a hit, and not with TLLIB_SUCCESS.
int marker_runSearch(MarkerSearch* search, DgnModelRef* root)
{
    int status = tlDgnFile_processRefModels(
        searchModelCallback, root, search->includeReferences ? TLDGNFILE_REFWALK_All : TLDGNFILE_REFWALK_RootOnly,
        search, root);
    return status;
}

// Searches this one model with itself as the root, so its display state and clipping play no part.
// To step through the cells a caller passes nextPos back as start. The outputs are written only on
// success.
int marker_findAnyWatermark(UInt32 start, DgnModelRef* model, UInt32* filePos, UInt32* nextPos)
{
    if (!model)
        return TLLIB_ERROR;
    // The names stay null, which makes cellMatches accept any cell with readable watermark
    // linkages.
    MarkerSearch search{};
    search.start = start;
    search.resumeModel = model;
    if (marker_runSearch(&search, model) != 1 || !search.foundModel)
        return TLLIB_ERROR;
    if (filePos)
        *filePos = search.foundPos;
    if (nextPos)
        *nextPos = search.nextPos;
    return TLLIB_SUCCESS;
}

int marker_findAnyWatermarkExt(UInt32 start, DgnModelRef* model, bool searchReferences, UInt32* filePos,
                               DgnModelRef** foundModel, UInt32* nextPos)
{
    if (!model)
        return TLLIB_ERROR;
    MarkerSearch search{};
    search.start = start;
    search.resumeModel = model;
    search.includeReferences = searchReferences;
    // The walk starts at the active model even when model is one of its references; model only
    // marks where searching begins. Without an active model, model is its own root.
    DgnModelRef* root = mdlModelRef_getActive();
    if (marker_runSearch(&search, root ? root : model) != 1 || !search.foundModel)
        return TLLIB_ERROR;
    if (filePos)
        *filePos = search.foundPos;
    if (foundModel)
        *foundModel = search.foundModel;
    if (nextPos)
        *nextPos = search.nextPos;
    return TLLIB_SUCCESS;
}

bool marker_checkForMarkerCell(const TChar* markerPattern, const TChar* watermarkCell, UInt32* markerPos,
                               DgnModelRef** markerModel, UInt32* watermarkPos, DgnModelRef** watermarkModel,
                               bool includeReferences)
{
    // Configured names may hold configuration variables, so they are expanded here. The search
    // keeps pointers to these buffers, which therefore have to live until it is done.
    TChar pattern[1024] = {}, exact[1024] = {};
    if (markerPattern)
        tlConfig_expandN(pattern, markerPattern, 1024);
    if (watermarkCell)
        tlConfig_expandN(exact, watermarkCell, 1024);
    MarkerSearch search{};
    // A name that expands to nothing becomes null, so cellMatches takes it as not given.
    search.pattern = pattern[0] ? pattern : nullptr;
    search.exactName = exact[0] ? exact : nullptr;
    search.includeReferences = includeReferences;
    search.abortable = true;
    DgnModelRef* root = mdlModelRef_getActive();
    // With neither name the search would turn into one for any watermark, so it is refused. On
    // this way out the outputs are not written.
    if (!root || (!search.pattern && !search.exactName))
        return false;
    // The status is not used, so after an abort the answer rests on the hits noted so far. Outputs
    // for a kind that was not found become 0 and null.
    marker_runSearch(&search, root);
    if (markerPos)
        *markerPos = search.markerPos;
    if (markerModel)
        *markerModel = search.markerModel;
    if (watermarkPos)
        *watermarkPos = search.foundPos;
    if (watermarkModel)
        *watermarkModel = search.foundModel;
    return search.markerModel || search.foundModel;
}

namespace {
// The transient display of a transient watermark: the library's watermark
// cell of the certifying user (or signer) shown where the marker cell
// stands, when the cell in the file is that user's marker cell.
void showTransient(const WatermarkInfo& record, UInt32 filePos, DgnModelRef* model)
{
    MSElementDescr* cell = nullptr;
    // The cell is needed twice: its name is compared with the user's marker cell, and the display
    // is built from it. It must stay allocated until the end of the function.
    if (mdlElmdscr_read(&cell, filePos, model, 0, nullptr) == 0 || !cell) {
        mdlElmdscr_freeAll(&cell);
        return;
    }
    const UserProfile* user = users_getProfileFromFullName(gSettings.userList, record.userFullName);
    TChar name[512] = {};
    tlCell_extractName(name, &cell->el);
    // A certifier who is not in the user list has no configured cells, so nothing is shown for
    // that record.
    if (user) {
        // The same user can have different cells for signing and for certifying. This one test
        // picks marker, watermark cell and library from the same set.
        bool signature = watermark_isDigitalSignature(&record);
        std::u16string marker = tlConv_fromNarrow(signature ? user->signatureMarkerCell : user->certifyMarkerCell);
        std::u16string watermarkCell = tlConv_fromNarrow(signature ? user->signatureCell : user->certifyWatermarkCell);
        std::u16string library = tlConv_fromNarrow(signature ? user->signatureCellLibrary : user->certifyCellLibrary);
        TChar expanded[1024] = {};
        tlConfig_expandN(expanded, marker.c_str(), 1023);
        if (tlStringMatch_cmpNoCase(expanded, name) == 0)
            watermark_createTransientElmDescr(&state().transient, &record, cell, library.c_str(),
                                              watermarkCell.c_str());
    }
    mdlElmdscr_freeAll(&cell);
}
}  // namespace

// Rebuilds the active list from the cells of the model: each readable record is shown if
// transient, dropped if invalid and otherwise kept. TLLIB_ERROR means that no valid watermark was
// found, not that the scan failed.
int watermarkRead_findValidWatermarks(DgnModelRef* model, bool dropTransient)
{
    State& s = state();
    for (int i = 0; i < s.count; ++i)
        watermarkUserData_free(&s.active[i]);
    s.count = 0;
    // The transient display and the refresh belong to the active model, so a scan of another model
    // leaves both alone.
    bool active = model && model == mdlModelRef_getActive();
    // The old display goes before the scan because showTransient may build a new one during it.
    if (dropTransient && active)
        watermark_destroyTransientElmDescr(&s.transient);
    UInt32 pos = 0, next = 0, found = 0;
    while (marker_findAnyWatermark(pos, model, &found, &next) == TLLIB_SUCCESS) {
        // Advanced before anything else, since the continue statements below would otherwise find
        // the same cell again.
        pos = next;
        // The slot is claimed only when count is raised further down. A cell that does not read or
        // is not valid leaves count alone, and the next cell uses the slot again.
        WatermarkInfo& record = s.active[s.count];
        s.positions[s.count] = found;
        int hashResult = TLLIB_SUCCESS;
        int read = watermarkUserData_readLinkages(found, &record, nullptr, nullptr, model, &hashResult);
        // The blocks are released at once, while the flags, times and texts of the record are
        // still used below and by the readers of the list.
        watermarkUserData_free(&record);
        if (read != TLLIB_SUCCESS)
            continue;
        // Comes before the validity test, so the display also appears for a transient watermark
        // that has been invalidated.
        if (dropTransient && active && watermark_isTransient(&record))
            showTransient(record, found, model);
        if (!watermarkInfo_isSetValid(&record)) {
            // An invalidated cell edited afterwards (its cross deleted) is
            // invalidated again.
            if (hashResult != TLLIB_SUCCESS) {
                watermark_rejectWaterMark(&found, WATERMARK_INVALID_CHANGED);
                watermark_updateAllViews();
            }
            continue;
        }
        // Leaving when the last slot is filled keeps the next round from binding record beyond the
        // end of the array. Later cells of the model are not looked at.
        if (++s.count == WATERMARK_MAX_RECORDS) {
            TChar brief[256] = {}, detail[1024] = {};
            tlTChar_snprintf(brief, 255, u"Warning: More than %d watermarks in the current model.", s.count);
            tlTChar_snprintf(detail, 1023,
                             u"Trelvamond instant watermark invalidation only supports %d watermarks per model, as "
                             u"more than this can seriously impair performance. Watermarks in excess of this limit "
                             u"are not guaranteed to be valid after changes are made to the model. To fully verify "
                             u"all watermarks, run a Watermark Report in the Trelvamond Batch Processor.",
                             WATERMARK_MAX_RECORDS);
            mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief, detail, OUTPUTMESSAGE_ALERT_None);
            break;
        }
    }
    // Must follow the loop, as the settings are gathered from the finished list, and comes before
    // the refresh so that both are up to date by then.
    watermarkRead_getActiveWMSettings();
    if (active)
        watermarkActive_refresh();
    return s.count ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Last means last in file order, not latest by time, and at most the first WATERMARK_MAX_RECORDS
// valid records are considered. Without a valid record out is left unchanged.
int watermarkRead_lastValid(DgnModelRef* model, WatermarkInfo* out)
{
    if (!model || !out)
        return TLLIB_ERROR;
    int count = 0;
    UInt32 pos = 0, next = 0, found = 0;
    // The test that next lies beyond pos stops the loop should a search not move forward.
    while (count < WATERMARK_MAX_RECORDS && marker_findAnyWatermark(pos, model, &found, &next) == TLLIB_SUCCESS &&
           next > pos) {
        pos = next;
        WatermarkInfo record{};
        int read = watermarkUserData_readLinkages(found, &record, nullptr, nullptr, model, nullptr);
        // Released before the record is copied out, so the caller may use the plain fields of the
        // copy but not the blocks the record owned.
        watermarkUserData_free(&record);
        if (read == TLLIB_SUCCESS && watermarkInfo_isSetValid(&record)) {
            *out = record;
            ++count;
        }
    }
    return count ? TLLIB_SUCCESS : TLLIB_ERROR;
}

void watermarkRead_freeTransientDisplay() { watermark_destroyTransientElmDescr(&state().transient); }

// These point into the shared state. The next watermarkRead_findValidWatermarks overwrites the
// contents, and only the first watermarkRead_activeCount entries count.
const WatermarkInfo* watermarkRead_activeRecords() { return state().active; }
const UInt32* watermarkRead_activePositions() { return state().positions; }
int watermarkRead_activeCount() { return state().count; }

// A setting is on when at least one active record asks for it. With one record checking references
// and another checking metadata, both settings become true.
void watermarkRead_getActiveWMSettings()
{
    State& s = state();
    s.settings = {};
    for (int i = 0; i < s.count; ++i) {
        const WatermarkInfo& r = s.active[i];
        // Records without this flag add nothing; their other kind bits are not taken as switches.
        if (!(r.kind & WMKIND_V40100))
            continue;
        s.settings.checkReferences |= (r.kind & WMKIND_CHECK_REFERENCES) != 0;
        s.settings.checkMetadata |= (r.kind & WMKIND_CHECK_METADATA) != 0;
        s.settings.transient |= (r.kind & WMKIND_TRANSIENT) != 0;
    }
}

WatermarkActiveSettings watermarkRead_activeSettings() { return state().settings; }

// ---- what a watermark counts -------------------------------------------------------------

namespace {
// Always and Never settle the matter by type alone, and the four from Metadata to
// RasterAttachments each ask one switch of the scope. The remaining ones have to look at the
// element itself.
enum class Counts
{
    Always,
    Never,
    Metadata,
    References,
    RasterFrames,
    RasterAttachments,
    Cell,
    Group,       // type 5: references at level value 9, else metadata
    Metadata96,  // type 96: metadata unless level value 2, 5 or 6
    Tag,         // type 37: as its target's level and cell name allow
};
struct TypeRule
{
    int type;
    Counts counts;
};
// Each type appears once. A type that is missing, such as 89, 104 or 109, counts always, so a type
// that must not count needs a row here.
constexpr TypeRule TYPE_RULES[] = {
    {2, Counts::Cell},
    {5, Counts::Group},
    {8, Counts::Never},
    {9, Counts::Never},
    {10, Counts::Metadata},
    {37, Counts::Tag},
    {38, Counts::Never},
    {39, Counts::Never},
    {44, Counts::Never},
    {66, Counts::Never},
    {87, Counts::RasterAttachments},
    {88, Counts::RasterAttachments},
    {90, Counts::RasterAttachments},
    {91, Counts::RasterAttachments},
    {92, Counts::RasterFrames},
    {93, Counts::RasterFrames},
    {94, Counts::RasterFrames},
    {95, Counts::Never},
    {96, Counts::Metadata96},
    {97, Counts::Never},
    {98, Counts::Never},
    {99, Counts::Never},
    {100, Counts::References},
    {101, Counts::Never},
    {102, Counts::Never},
    {103, Counts::Never},
    {105, Counts::Never},
    {106, Counts::Never},
    {107, Counts::Never},
    {108, Counts::Never},
    {110, Counts::Never},
    {111, Counts::Never},
};

Counts rulesFor(int type)
{
    for (const TypeRule& r : TYPE_RULES)
        if (r.type == type)
            return r.counts;
    return Counts::Always;
}

bool sameExpandedName(const TChar* configured, const TChar* name)
{
    // A name that is not configured matches nothing, so it never leaves a cell out.
    if (!configured || !*configured)
        return false;
    TChar expanded[512] = {};
    tlConfig_expandN(expanded, configured, 512);
    return tlStringMatch_cmpNoCase(expanded, name) == 0;
}

// The tests run from the marker name through the linkages to the excluded list, and the first that
// applies leaves the cell out. What passes them all counts.
bool cellCounts(const MSElement* element, UInt32 filePos, DgnModelRef* model, const WatermarkScope& scope)
{
    TChar name[512] = {};
    if (tlCell_extractName(name, element) != SUCCESS || !name[0])
        return true;  // a cell whose name cannot be read counts
    // The comparison by name comes first because it spares reading the linkages.
    if (sameExpandedName(scope.markerCellName, name))
        return false;
    WatermarkInfo scratch{};
    int markerResult = TLLIB_ERROR;
    bool watermark = watermarkUserData_readElement(element, filePos, &scratch, nullptr, &markerResult, model,
                                                   nullptr) == TLLIB_SUCCESS;
    watermarkUserData_free(&scratch);
    // Goes by the data and not the name, so a marker or watermark cell that was renamed is still
    // left out.
    if (watermark || markerResult == TLLIB_SUCCESS)
        return false;
    // Catches a cell that bears the configured watermark name but whose linkages do not read as a
    // watermark.
    if (sameExpandedName(scope.watermarkCellName, name))
        return false;
    if (scope.excludedCells && *scope.excludedCells) {
        bool matched = false;
        tlStringAsList_matchWithWildcards(&matched, nullptr, scope.excludedCells, name,
                                          TLSTRING_WILDCARD_LEVEL_EXTENDED, nullptr, nullptr, nullptr, u",;", u"\"",
                                          false);
        if (matched)
            return false;
    }
    return true;
}

bool levelLeftOut(UInt32 levelId, DgnModelRef* model, const WatermarkScope& scope)
{
    bool exclusion = scope.exclusionLevels && *scope.exclusionLevels;
    bool ignored = scope.ignoredLevels && *scope.ignoredLevels;
    // Without any level list the name lookup is saved, and every level counts.
    if (!exclusion && !ignored)
        return false;
    TChar level[512] = {};
    // An unnamed level cannot be matched against the lists, so its elements count.
    if (tlLevel_getNameFromId(level, levelId, model, false, false) != TLLIB_SUCCESS)
        return false;
    return (exclusion && comSymb_matchLevelInRangeString(scope.exclusionLevels, level, model)) ||
           (ignored && comSymb_matchLevelInRangeString(scope.ignoredLevels, level, model));
}

bool onLeftOutLevel(const MSElement* element, DgnModelRef* model, const WatermarkScope& scope)
{
    return levelLeftOut(element->ehdr.level, model, scope);
}

// A tag goes with the element it is attached to: it is left out when its
// target's lowest level is left out or its target is an excluded cell. A tag
// or target that cannot be read counts.
bool tagCounts(const MSElement* element, DgnModelRef* model, const WatermarkScope& scope)
{
    TagInfo tag{};
    if (mdlTag_extract(&tag, element) != SUCCESS)
        return true;
    UInt32 targetPos = 0;
    // Elements vary in length and can be longer than the MSElement structure, so the target is
    // read into a buffer of the largest size.
    std::vector<unsigned char> buffer(MAX_ELEMENT_SIZE);
    auto* target = reinterpret_cast<MSElement*>(buffer.data());
    if (mdlAssoc_getElement(target, &targetPos, tag.targetId, model) != SUCCESS)
        return true;
    MSElementDescr* descriptor = nullptr;
    // The buffer holds one element only. The lowest level is asked of the whole target, so it is
    // read again as a descriptor from the position just found.
    if (mdlElmdscr_read(&descriptor, targetPos, model, 0, nullptr) == 0 || !descriptor) {
        mdlElmdscr_freeAll(&descriptor);
        return true;
    }
    int lowest = tlElm_getLowestLevel(descriptor, model);
    mdlElmdscr_freeAll(&descriptor);
    // A negative result means no level to test. Without the check the cast would turn -1 into
    // level 4294967295.
    if (lowest >= 0 && levelLeftOut(static_cast<UInt32>(lowest), model, scope))
        return false;
    // Still reads the buffer, which is separate from the descriptor freed above. Of the cell tests
    // only the excluded list is applied to a tag's target.
    if (target->ehdr.type != ELMTYPE_CellHeader || !scope.excludedCells || !*scope.excludedCells)
        return true;
    TChar name[512] = {};
    if (tlCell_extractName(name, target) != SUCCESS || !name[0])
        return true;
    bool matched = false;
    tlStringAsList_matchWithWildcards(&matched, nullptr, scope.excludedCells, name, TLSTRING_WILDCARD_LEVEL_EXTENDED,
                                      nullptr, nullptr, nullptr, u",;", u"\"", false);
    return !matched;
}
}  // namespace

bool watermarkRead_elmIsCertifiable(const MSElement* element, UInt32 filePos, DgnModelRef* model,
                                    const WatermarkScope& scope)
{
    if (!element)
        return true;
    // Levels are tested before types, so an element on a left-out level does not count even when
    // the scope switch for its type is on.
    if (onLeftOutLevel(element, model, scope))
        return false;
    switch (rulesFor(element->ehdr.type)) {
    case Counts::Always: return true;
    case Counts::Never: return false;
    case Counts::Metadata: return scope.metadata;
    case Counts::References: return scope.references;
    case Counts::RasterFrames: return scope.rasterFrames;
    case Counts::RasterAttachments: return scope.rasterAttachments;
    case Counts::Cell: return cellCounts(element, filePos, model, scope);
    case Counts::Tag: return tagCounts(element, model, scope);
    // For this type the level value chooses the switch: value 9 follows the references switch even
    // if metadata is on, and any other value follows metadata.
    case Counts::Group: return element->ehdr.level == 9 ? scope.references : scope.metadata;
    case Counts::Metadata96: {
        UInt32 level = element->ehdr.level;
        // With metadata on, level value 3 counts and level value 5 does not; with metadata off
        // neither does.
        return scope.metadata && level != 2 && level != 5 && level != 6;
    }
    }
    return true;
}

// ---- showing and verifying -------------------------------------------------------------

namespace {

// The number of cells carrying current watermark linkages in the model.
int countWatermarks(DgnModelRef* model)
{
    // Counts every cell whose linkages read, valid or crossed, because the search does not test
    // validity.
    int count = 0;
    UInt32 pos = 0, found = 0, next = 0;
    while (marker_findAnyWatermark(pos, model, &found, &next) == TLLIB_SUCCESS && next > pos) {
        ++count;
        pos = next;
    }
    return count;
}

}  // namespace

// filePos and model go both ways: the start of the search on entry, the shown cell on success. On
// failure both keep their values. nextPos is the place to continue from.
int watermarkRead_findAndDisplay(UInt32* filePos, DgnModelRef** model, bool includeReferences, UInt32* nextPos)
{
    if (!filePos || !model || !*model)
        return TLLIB_ERROR;
    UInt32 found = 0, next = 0;
    DgnModelRef* foundModel = nullptr;
    if (marker_findAnyWatermarkExt(*filePos, *model, includeReferences, &found, &foundModel, &next) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Set before the cell is read, so that a caller can step past a cell whose descriptor does not
    // load.
    if (nextPos)
        *nextPos = next;
    MSElementDescr* cell = nullptr;
    UInt32 after = 0;
    if (mdlElmdscr_read(&cell, found, foundModel, 0, &after) == 0 || !cell) {
        mdlElmdscr_freeAll(&cell);
        return TLLIB_ERROR;
    }
    if (nextPos)
        *nextPos = after;
    const CONFORM_DIALOG_SETTINGS& display = gSettings.dialog.conform;
    tlView_windowElmDescrP(cell, toolsDisplay_getZoomFactor(display.dZoomFactor), display.dMinimumRange,
                           display.iWindow, foundModel);
    mdlElmdscr_freeAll(&cell);
    watermarkRead_showDialog(found, foundModel);
    watermarkRead_locate();
    *filePos = found;
    *model = foundModel;
    return TLLIB_SUCCESS;
}

namespace {
int locateFilter(int, MSElementCP element, UInt32, DgnModelRefP)
{
    // Neutral leaves the final choice to the normal locate logic; this filter can only turn
    // elements down.
    if (!element || tlElm_isOrphanCell(element) || !comSymb_elmIsSelectable(element))
        return LOCATE_FILTER_Reject;
    return LOCATE_FILTER_Neutral;
}

void locateAccept(const DPoint3d*, int)
{
    UInt32 pos = 0;
    DgnModelRefP model = nullptr;
    if (mdlLocate_getCurrentElement(&pos, &model) == SUCCESS)
        watermarkRead_showDialog(pos, mdlModelRef_getActive());
    // Starts the command again through locateRestart, so the user can pick one cell after another.
    mdlState_restartCurrentCommand();
}

void locateRestart() { watermarkRead_locate(); }
}  // namespace

void watermarkRead_locate()
{
    // The command is started first and the locate logic is reset next. The search mask and the
    // filter have to follow mdlLocate_init, which would otherwise clear them.
    mdlState_startModifyCommand(locateRestart, locateAccept, nullptr, nullptr, 0, 0, 1);
    mdlLocate_init();
    mdlLocate_allowLocked();
    const int cells[] = {ELMTYPE_CellHeader};
    mdlLocate_setElemSearchMask(1, cells);
    mdlLocate_setPreLocateFunction(locateFilter);
}

// The certification request of a verification: the shown watermark's
// switches, or the defaults (every check on) without one.
void watermarkRead_requestOf(const WatermarkInfo* info, CertifyRequest& request)
{
    // The defaults are set in full first and then replaced switch by switch. References clipping
    // is the exception: without a usable record it stays as the caller set it.
    WatermarkChecksumOptions& o = request.options;
    o = {};
    o.nestingDepth = -1;
    request.references = request.metadata = true;
    o.checksumDependencies = o.checkFontNumbers = o.checkFontNames = o.checksumMarkers = true;
    o.checksumRasterFrames = o.checksumRasterAttachments = o.checkUndisplayedRefs = true;
    // A record without this flag is handled like no record, so the defaults stand.
    if (!info || !(info->kind & WMKIND_V40100))
        return;
    request.references = (info->kind & WMKIND_CHECK_REFERENCES) != 0;
    request.metadata = (info->kind & WMKIND_CHECK_METADATA) != 0;
    request.clipReference = (info->kind & WMKIND_REFERENCE_CLIPPING) != 0;
    o.checksumDependencies = watermarkInfo_isChecksumDependencies(info);
    // The option is the reverse of the query: a record that includes the archive bit gives false
    // here.
    o.excludeArchiveBit = !watermarkInfo_isChecksumArchive(info);
    o.checkFontNumbers = watermarkInfo_isChecksumFontNum(info);
    o.checkFontNames = watermarkInfo_isChecksumFontName(info);
    o.clearCoordinates = watermarkInfo_isClearCoords(info);
    o.clearCustomLineStyle = watermarkInfo_isClearCustomLineStyle(info);
    o.clearCustomLineStyleNames = watermarkInfo_isClearCustomLineStyleName(info);
    o.clearSolidHole = watermarkInfo_isClearSolidHole(info);
    o.dimensionHeaderOnly = watermarkInfo_isDimHdrOnly(info);
    o.clearModTimeOnDependents = watermarkInfo_isClearModTimeOnAllDepLinks(info);
    o.checksumMarkers = watermarkInfo_isChecksumMarkers(info);
    o.checksumRasterFrames = watermarkInfo_isChecksumRasterFrames(info);
    o.checksumRasterAttachments = watermarkInfo_isChecksumRasterAttachments(info);
    o.ignoreGeoreferences = watermarkInfo_isIgnoreGeorefs(info);
    o.checkUndisplayedRefs = watermarkInfo_isCheckUndisplayedRefs(info);
    o.ignoreClipped = watermarkInfo_isIgnoreClipped(info);
    o.ignoreExtractedModels = watermarkInfo_isIgnoreExtractedModels(info);
    o.ignoreHiddenModels = watermarkInfo_isIgnoreHiddenModels(info);
    o.nestingDepth = info->referenceNestingDepth;
}

int watermarkRead_verifyWatermark()
{
    const WatermarkDialogRecord& s = watermarkDialog_record();
    WatermarkInfo info{};
    bool haveRecord = false;
    DgnModelRef* model = mdlModelRef_getActive();
    // Both a model and a position are needed to name a cell. If the cell then does not read, its
    // model is still the one verified, but with the default switches.
    if (s.model && s.filePos) {
        haveRecord =
            watermarkUserData_readLinkages(s.filePos, &info, nullptr, nullptr, s.model, nullptr) == TLLIB_SUCCESS;
        model = s.model;
    }
    TChar file[MAXFILELENGTH] = {};
    mdlModelRef_getFileName(model, file, MAXFILELENGTH);
    CertifyRequest request{};
    request.rowDisplayName = file;
    request.masterDisplayName = file;
    request.masterRow = true;
    // A verification of an entry without conformance errors: an entry with
    // errors would fail (and cross) every valid watermark unchecked.
    request.clean = true;
    watermarkRead_requestOf(haveRecord ? &info : nullptr, request);
    // Has to come after watermarkRead_requestOf, which puts the record's own nesting depth here.
    if (gSettings.config.bReportRefsLegacyNesting)
        request.options.nestingDepth = -1;

    // From here to certify_clearInProgress there is no return. Keep it so, or the in-progress
    // state and the log section would stay open.
    certify_setInProgress();
    generalLog_begin(u"Verify Watermark", 1);
    CertifyResult result{};
    int status = certify_certifyModel(&request, &result);
    // Success is reported only when exactly one watermark is left to show. A verification that
    // went through gives TLLIB_ERROR too when the model holds none or several.
    int answer = TLLIB_ERROR;
    if (status == TLLIB_SUCCESS) {
        watermarkRead_closeDialog();
        int count = countWatermarks(model);
        if (count == 1) {
            // Showing the watermark is queued as a command and so happens after this function has
            // finished its clean-up.
            mdlDialog_cmdNumberQueue(false, CMD_WATERMARK_FINDFIRST, nullptr, CMDQUEUE_ALL_TASKS);
            answer = TLLIB_SUCCESS;
        } else if (count > 1) {
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1,
                                 u"NOTE: There are %d Watermark cells in this design file. Each watermark has been "
                                 u"verified, but they can only be reviewed individually.",
                                 count);
        }
    }
    generalLog_end(u"Verify Watermark", 1);
    certify_clearInProgress();
    watermarkUserData_free(&info);
    // Verification can change which watermarks are valid, so the active list and the transient
    // display are built again, whatever the outcome above.
    watermarkRead_findValidWatermarks(mdlModelRef_getActive(), true);
    return answer;
}
