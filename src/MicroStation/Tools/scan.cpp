// scan: run counters, element-type narrowing and the shared element walks.
#include "scan.h"

#include <cstring>
#include <string>

#include "comConfig.h"
#include "comSymb.h"
#include "conformFind.h"
#include "dlmSystem.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureTypeMask.h"
#include "mainSettings.h"
#include "mdlClip.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlScanCriteria.h"
#include "mdlSystemRun.h"
#include "msOutput.h"
#include "msTcb.h"
#include "tlClip.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlScan.h"
#include "tlSelect.h"
#include "tlSymb.h"
#include "tlSystem.h"
#include "tlTChar.h"
#include "tlTime.h"
#include "tools.h"

namespace {

// Thirty-two bytes give one bit to each of the types 1 to 256. Type 0 has no bit, so the helpers
// below ignore it.
constexpr int TYPE_MASK_BYTES = 32;
// The message has at most nine lines of fewer than 60 characters each, so this limit only comes
// into play when lines are added or their texts grow.
constexpr int SHOW_STATS_LIMIT = 1024;
const TChar* const ABORT_PROMPT = u"Abort Scanning Design file ?";

// ---- counters ----

// The counters that scan_addStats adds (the rest of the total is the
// caller's own).
constexpr int32_t ScanStats::*ADDED_COUNTERS[] = {
    &ScanStats::unmatched, &ScanStats::changed,         &ScanStats::ignored,  &ScanStats::added,
    &ScanStats::matched,   &ScanStats::dropped,         &ScanStats::deleted,  &ScanStats::errors,
    &ScanStats::scanned,   &ScanStats::matchedElements, &ScanStats::imported, &ScanStats::exported,
};

// Pairs a counter, held as a pointer to member, with its text. scan_showStats reads these rows in
// table order, so a further line needs only a further row. Each format must hold exactly one %d,
// because formatCount passes a single int.
struct StatsLine
{
    int32_t ScanStats::*counter;
    const TChar* format;
};
// The lines after the scanned line, in their order.
constexpr StatsLine STATS_LINES[] = {
    {&ScanStats::matchedElements, u"Total number of matched elements = %d"},
    {&ScanStats::changed, u"Total number of substitutions made = %d"},
    {&ScanStats::deleted, u"Total number of deleted elements = %d"},
    {&ScanStats::errors, u"Total number of errors = %d"},
    {&ScanStats::imported, u"Total number of elements imported = %d"},
    {&ScanStats::exported, u"Total number of elements exported = %d"},
    {&ScanStats::processedFiles, u"Total number of processed files = %d"},
    {&ScanStats::skippedFiles, u"Total number of skipped files = %d"},
};

std::u16string formatCount(const TChar* format, int value)
{
    TChar line[128];
    tlTChar_snprintf(line, 128, format, value);
    return line;
}

// ---- element types ----

struct FeatureTypeElements
{
    // A type may stand in several rows: cell headers serve cell, note, hatch and solid, and
    // B-spline curves serve linear and shape. The type test alone therefore cannot tell a note
    // from a hatch; that takes a later look at the element itself.
    int featureType;
    std::initializer_list<int> types;
};
// The element types each feature type stands for; any element takes all.
const FeatureTypeElements FEATURE_TYPE_ELEMENTS[] = {
    {FEATURE_TYPE_LINEAR,
     {ELMTYPE_Line, ELMTYPE_LineString, ELMTYPE_Curve, ELMTYPE_ComplexChain, ELMTYPE_Arc, ELMTYPE_BsplineCurve}},
    {FEATURE_TYPE_SHAPE, {ELMTYPE_Shape, ELMTYPE_ComplexShape, ELMTYPE_BsplineCurve, ELMTYPE_Ellipse}},
    {FEATURE_TYPE_TEXT, {ELMTYPE_Text, ELMTYPE_TextNode}},
    {FEATURE_TYPE_DIMENSION, {ELMTYPE_Dimension}},
    {FEATURE_TYPE_CELL, {ELMTYPE_CellHeader, ELMTYPE_SharedCell}},
    {FEATURE_TYPE_NOTE, {ELMTYPE_CellHeader}},
    {FEATURE_TYPE_HATCH, {ELMTYPE_CellHeader}},
    {FEATURE_TYPE_SOLID,
     {ELMTYPE_CellHeader, ELMTYPE_Cone, ELMTYPE_Surface, ELMTYPE_Solid, ELMTYPE_BsplineSurface, ELMTYPE_Object3d}},
};
const std::initializer_list<int> SHAPE_TYPES = {ELMTYPE_Shape, ELMTYPE_ComplexShape, ELMTYPE_BsplineCurve,
                                                ELMTYPE_Ellipse};

// Element types that are never drawn: control and non-graphic elements of
// the design file. The host's drawn-element set is every other type.
constexpr int NOT_DRAWN_TYPES[] = {1, 5, 8, 9, 10, 26, 32, 34, 38, 39, 44, 57, 63, 65, 66, 74, 96, 98, 99, 106};

// Type t lives in bit t-1, counted from bit 0 of byte 0. For type 34 that is 33 / 8 = byte 4 and
// 33 % 8 = bit 1, so mask[4] gains 0x02. Types outside 1 to 256 are ignored rather than written
// past the mask, which must be TYPE_MASK_BYTES long.
void setTypeBit(byte* mask, int type)
{
    if (type >= 1 && type <= TYPE_MASK_BYTES * 8)
        mask[(type - 1) / 8] = static_cast<byte>(mask[(type - 1) / 8] | (1 << ((type - 1) % 8)));
}

// The counterpart of setTypeBit with the same bit layout and range check; the other seven types of
// the byte keep their bits.
void clearTypeBit(byte* mask, int type)
{
    if (type >= 1 && type <= TYPE_MASK_BYTES * 8)
        mask[(type - 1) / 8] = static_cast<byte>(mask[(type - 1) / 8] & ~(1 << ((type - 1) % 8)));
}

// The drawn-element set as a type mask.
void drawnTypes(byte* mask)
{
    // Starts with all 256 types allowed and takes out the listed ones, so a type missing from
    // NOT_DRAWN_TYPES counts as drawn. Shared-cell definitions (34) are in that list, which is why
    // callers that want them set their bit again afterwards.
    std::memset(mask, 0xFF, TYPE_MASK_BYTES);
    for (int type : NOT_DRAWN_TYPES)
        clearTypeBit(mask, type);
}

// An empty type test: nothing passes until types are added.
int setEmptyTypeTest(ScanCriteria* criteria)
{
    // tlScan_addElementTypeToScan widens a test that is already there. Starting from an all-zero
    // mask makes the types added afterwards the only ones that pass.
    byte none[TYPE_MASK_BYTES] = {};
    return mdlScanCriteria_setElementTypeMask(criteria, none, TYPE_MASK_BYTES) == SUCCESS ? 0 : TLLIB_ERROR;
}

// ---- the walk ----

bool askAbort()
{
    // Pending host messages are handled first, so that a key or reset the user has just pressed
    // can be noticed by the check that follows.
    tlSystem_pumpMessages();
    return mainUtility_handleUserAbort(ABORT_PROMPT, gSettings.bGraphicsMode != 0);
}

// The display header exists only in graphic elements, so the graphic flag has to be tested before
// props is read. Non-graphic elements never count as invisible.
bool isInvisible(const MSElement& element)
{
    return (element.ehdr.flags & ELMFLAG_Graphic) && (element.hdr.dhdr.props & DISPPROP_Invisible);
}

// State of one walk's completion bar. ownsBar is set only when the walk opened the bar itself, and
// decides both whether percentages are shown and whether the bar is closed at the end. lastPercent
// starts at -1 so that 0 percent is still displayed.
struct WalkProgress
{
    bool ownsBar = false;
    int lastPercent = -1;
};

void showProgress(WalkProgress& progress, const TChar* text, UInt32 position, UInt32 start, UInt32 end)
{
    if (!progress.ownsBar || !text)
        return;
    // Equal bounds (a walk to the end from the start) divide by 1.
    Int64 span = static_cast<Int64>(end) - static_cast<Int64>(start);
    if (span == 0)
        span = 1;
    // The positions are widened to 64 bits before the multiplication, since a 32-bit file position
    // times 100 could overflow. With start 1000, end 3000 and position 1500 this gives 500 * 100 /
    // 2000 = 25.
    int percent = static_cast<int>((static_cast<Int64>(position) - static_cast<Int64>(start)) * 100 / span);
    // The bar only moves forward, and many elements within the same percent cause a single update.
    if (percent <= progress.lastPercent)
        return;
    progress.lastPercent = percent;
    TChar message[512];
    // A text with "%d" is used as a format and must hold no other conversion. A text without it is
    // copied as it stands, so a percent sign in it is not interpreted.
    if (tlTChar_strstr(text, u"%d"))
        tlTChar_snprintf(message, 512, text, percent);
    else
        // The status bar's message holds 511 units: a longer one is cut at a
        // whole character.
        (void)tlConv_copyN(message, 512, text);
    tlDialog_statusUpdateCompletionBar(message, percent);
}

// Posts a short line and a longer explanation to the message centre without an alert box. It does
// not stop anything itself; scan_processAllElements leaves its loop after calling it.
void reportCorruptElement(UInt32 position)
{
    TChar brief[128];
    TChar detail[512];
    tlTChar_snprintf(brief, 128, u"Found corrupt element at file position = %d", static_cast<int>(position));
    tlTChar_snprintf(detail, 512,
                     u"The current scan has been aborted due to a corrupted element found at file position %d. Try "
                     u"closing the design file and reopening to flush out corrupted elements.",
                     static_cast<int>(position));
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief, detail, OUTPUTMESSAGE_ALERT_None);
}

// Steps 11 to 13 of the walk: the clips. The descriptor may be replaced by
// its inside part.
bool passesClips(MSElementDescr** descriptor, DgnModelRef* model, UInt32 position, UInt32 headerPos,
                 ClipVector* insideClip, ClipVector* clipForClipping, const ZOR_Clip_Array_Struct* clipArray,
                 bool noClipping)
{
    bool overlapMode = (tcb->fenceFlags & TCB_FENCE_Overlap) != 0;
    // This clip only tests: an element outside it is rejected before the costlier steps, and the
    // descriptor stays whole. The fence's overlap switch is passed on here and to the clip array
    // test.
    if (insideClip && !tlClip_isElemInside(*descriptor, insideClip, overlapMode, nullptr, model))
        return false;
    bool inside = true;
    if (clipForClipping && !noClipping) {
        MSElementDescr* insidePart = nullptr;
        // There are three outcomes. If clipping fails, the whole element is kept and counts as
        // inside. If it succeeds with an inside part, that part replaces the descriptor and the
        // old one is freed. If it succeeds without one, the element lies outside and is dropped.
        if (mdlClip_element(&insidePart, nullptr, *descriptor, model, clipForClipping, tcb->currentView) == SUCCESS) {
            if (insidePart) {
                mdlElmdscr_freeAll(descriptor);
                *descriptor = insidePart;
            } else {
                inside = false;
            }
        }
    }
    // The array is tested against the descriptor as it is now, so after clipping only the
    // remaining part is examined. When a clip was given together with noClipping, this test is
    // passed over as well; with noClipping but no clip, the array still applies.
    if (inside && clipArray && clipArray->count > 0 && !(clipForClipping && noClipping))
        inside = tlClip_isElmDescrInsideAnyClipArray(*descriptor, clipArray, 0, position, model, overlapMode);
    return inside;
}

}  // namespace

// ---- counters ----------------------------------------------------------------------------

int scan_clearStats(ScanStats* stats)
{
    if (!stats)
        return TLLIB_ERROR;
    std::memset(stats, 0, sizeof(*stats));
    return TLLIB_SUCCESS;
}

int scan_addStats(ScanStats* total, const ScanStats* part)
{
    if (!total || !part)
        return TLLIB_ERROR;
    // Only the listed counters are touched, so processedFiles and skippedFiles in the total
    // survive. A counter added to ScanStats is not summed until it is entered in ADDED_COUNTERS.
    for (auto counter : ADDED_COUNTERS)
        total->*counter += part->*counter;
    return TLLIB_SUCCESS;
}

int scan_showStats(const ScanStats* stats, bool always)
{
    if (!stats)
        return TLLIB_ERROR;
    std::u16string text;
    if (stats->scanned > 0 || always)
        text = formatCount(u"Total number of elements scanned = %d", stats->scanned);
    // Counters at zero or below get no line, whatever always says; that switch affects only the
    // scanned line. With always set, scanned 0 and errors 2, the message is "Total number of
    // elements scanned = 0" followed by "Total number of errors = 2".
    for (const StatsLine& line : STATS_LINES)
        if (stats->*line.counter > 0)
            text += u"\n" + formatCount(line.format, stats->*line.counter);
    if (text.empty())
        text = u"ERROR: Nothing was processed.";
    text = tlConv_cutAt(text, SHOW_STATS_LIMIT);
    errorMsg_logMessage(text.c_str(), -119, MSGBOX_ICON_Information, 1);
    return TLLIB_SUCCESS;
}

// ---- supported types -----------------------------------------------------------------------

int scan_disableElmSearchTypes(int32_t* list, bool cells, bool text, bool tags, bool sharedCellDefs, bool objects3d)
{
    if (!list)
        return TLLIB_ERROR;
    // Zeroes matching entries in place, so the list keeps its length and the other entries their
    // index. The list must hold LOCATE_ELEMENT_TYPE_COUNT entries. A switch that is true leaves
    // entries as they are and does not bring back types removed earlier.
    auto clear = [list](std::initializer_list<int> types) {
        for (int i = 0; i < LOCATE_ELEMENT_TYPE_COUNT; ++i)
            for (int type : types)
                if (list[i] == type)
                    list[i] = 0;
    };
    if (!cells)
        clear({ELMTYPE_SharedCell});
    // Tags go with the text types, so they are removed when text is false even if tags is true.
    if (!text)
        clear({ELMTYPE_Text, ELMTYPE_TextNode, ELMTYPE_Dimension, ELMTYPE_Tag});
    if (!tags)
        clear({ELMTYPE_Tag});
    if (!sharedCellDefs)
        clear({ELMTYPE_SharedCellDef});
    if (!objects3d)
        clear({ELMTYPE_Cone, ELMTYPE_Surface, ELMTYPE_Solid, ELMTYPE_BsplineSurface, ELMTYPE_Object3d});
    return TLLIB_SUCCESS;
}

// The configuration block narrows the supported-type list by its check
// switches through this, registered when the plug-in is loaded.
namespace {
// The comma expression makes the registration run during static initialisation and then yields
// true. Nothing reads the variable, hence maybe_unused; removing it would remove the registration
// too.
[[maybe_unused]] const bool typeNarrowerRegistered = (comConfig_setTypeNarrower(scan_disableElmSearchTypes), true);
}  // namespace

bool scan_modelTypeSupported(int modelType) { return modelType == 0 || modelType == 1 || modelType == 3; }

// ---- type narrowing ---------------------------------------------------------------------------

int scan_addFeatureTypeElements(ScanCriteria* criteria, DgnModelRef* model, int featureType, bool shapesAsLinear)
{
    // One type that is accepted is enough for success; a type the host refuses does not stop the
    // others from being added.
    bool added = false;
    auto add = [&](std::initializer_list<int> types) {
        for (int type : types)
            if (tlScan_addElementTypeToScan(criteria, model, type) == 0)
                added = true;
    };
    for (const FeatureTypeElements& row : FEATURE_TYPE_ELEMENTS) {
        // FEATURE_TYPE_ANY passes every row. A number that fits no row adds nothing, so the
        // function ends with TLLIB_ERROR.
        if (row.featureType != featureType && featureType != FEATURE_TYPE_ANY)
            continue;
        add(row.types);
        if (row.featureType == FEATURE_TYPE_LINEAR && shapesAsLinear)
            add(SHAPE_TYPES);
    }
    return added ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int scan_buildTypeMaskFromFeature(byte* mask, int length, const int32_t* elmTypeMask)
{
    if (!mask || !elmTypeMask || length <= 0)
        return TLLIB_ERROR;
    std::memset(mask, 0, static_cast<size_t>(length));
    bool any = false;
    // Entry 0 of the table is skipped because type 0 has no bit. The second condition keeps short
    // masks within bounds: with length 4 the loop ends after type 32, whose bit is 31 in byte 3.
    for (int type = 1; type < FEATURE_ELMTYPE_COUNT && (type - 1) / 8 < length; ++type) {
        if (elmTypeMask[type]) {
            mask[(type - 1) / 8] = static_cast<byte>(mask[(type - 1) / 8] | (1 << ((type - 1) % 8)));
            any = true;
        }
    }
    return any ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int scan_setElementsByFeature(ScanCriteria* criteria, DgnModelRef* model, const TLLIB_SYMBOLOGYFEATURE* feature)
{
    if (!criteria || !feature)
        return TLLIB_ERROR;
    const TLLIB_SYMBOLOGYDIALOG& settings = feature->settings;
    byte mask[TYPE_MASK_BYTES];
    // The feature's own type table takes precedence over its feature type. If the table is empty,
    // gives no bit, or its mask comes back with TLLIB_ERROR, control falls through to the types of
    // the feature type below.
    if (!featureTypeMask_isEmpty(settings.elmTypeMask) &&
        scan_buildTypeMaskFromFeature(mask, TYPE_MASK_BYTES, settings.elmTypeMask) == TLLIB_SUCCESS) {
        int status = mdlScanCriteria_setElementTypeMask(criteria, mask, TYPE_MASK_BYTES);
        if (status != TLLIB_ERROR)
            return status;
    }
    // The test has to be emptied first, because the calls below only add. The result of adding is
    // not passed on: a feature type without types leaves the empty test in place, and the status
    // returned is that of the emptying.
    int status = setEmptyTypeTest(criteria);
    scan_addFeatureTypeElements(criteria, model, settings.featureType, gSettings.config.bCheckShapesAsLinear != 0);
    // Tags are in no row of FEATURE_TYPE_ELEMENTS, so text and any-element features receive them
    // here.
    if (settings.featureType == FEATURE_TYPE_TEXT || settings.featureType == FEATURE_TYPE_ANY)
        tlScan_addElementTypeToScan(criteria, model, ELMTYPE_Tag);
    return status;
}

int scan_setAllElementsExceptRaster(ScanCriteria* criteria)
{
    byte mask[TYPE_MASK_BYTES];
    drawnTypes(mask);
    // drawnTypes has cleared this bit, so it must be set after that call. The raster types are
    // cleared because they are not in NOT_DRAWN_TYPES and would otherwise pass.
    setTypeBit(mask, ELMTYPE_SharedCellDef);
    clearTypeBit(mask, ELMTYPE_RasterHeader);
    clearTypeBit(mask, ELMTYPE_RasterComponent);
    return mdlScanCriteria_setElementTypeMask(criteria, mask, TYPE_MASK_BYTES) == SUCCESS ? 0 : TLLIB_ERROR;
}

int scan_setAllElementsPlusSharedCellDefs(ScanCriteria* criteria)
{
    // The same mask as in scan_setAllElementsExceptRaster, except that the raster types keep the
    // bits drawnTypes gave them.
    byte mask[TYPE_MASK_BYTES];
    drawnTypes(mask);
    setTypeBit(mask, ELMTYPE_SharedCellDef);
    return mdlScanCriteria_setElementTypeMask(criteria, mask, TYPE_MASK_BYTES) == SUCCESS ? 0 : TLLIB_ERROR;
}

int scan_setNormalCellsOnly(ScanCriteria* criteria, DgnModelRef* model)
{
    int status = setEmptyTypeTest(criteria);
    tlScan_addElementTypeToScan(criteria, model, ELMTYPE_CellHeader);
    return status;
}

int scan_setByGlobalDialog(ScanCriteria* criteria, DgnModelRef* model)
{
    // Types are added to the test the criteria already carry; unlike scan_setNormalCellsOnly,
    // nothing is emptied here.
    for (int type = 0; type < FEATURE_ELMTYPE_COUNT; ++type)
        if (symbologyDialog.elmTypeMask[type])
            tlScan_addElementTypeToScan(criteria, model, type);
    tlScan_addElementTypeToScan(criteria, model, ELMTYPE_CellHeader);
    return TLLIB_SUCCESS;
}

int scan_setGlobalDialog(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    if (!feature)
        return TLLIB_ERROR;
    // A type setter receives only the criteria and the model, so the feature's settings travel
    // through this global. Call this before a scan that uses scan_setByGlobalDialog; each call
    // overwrites the previous settings.
    std::memcpy(&symbologyDialog, &feature->settings, sizeof(symbologyDialog));
    return TLLIB_SUCCESS;
}

int scan_setLastSavedElementTypes(ScanCriteria* criteria, DgnModelRef* model)
{
    // Cell headers and shared-cell definitions are allowed before any switch is looked at, so they
    // remain the only types in the test when all switches are off.
    int status = setEmptyTypeTest(criteria);
    tlScan_addElementTypeToScan(criteria, model, ELMTYPE_CellHeader);
    tlScan_addElementTypeToScan(criteria, model, ELMTYPE_SharedCellDef);
    const CONFORM_SCAN_TYPES& scan = gSettings.dialog.conform.scanType;
    bool shapesAsLinear = gSettings.config.bCheckShapesAsLinear != 0;
    struct Switch
    {
        int32_t on;
        int featureType;
    } switches[] = {{scan.iLinear, FEATURE_TYPE_LINEAR},
                    {scan.iShape, FEATURE_TYPE_SHAPE},
                    {scan.iText, FEATURE_TYPE_TEXT},
                    {scan.iDim, FEATURE_TYPE_DIMENSION},
                    {scan.iCells, FEATURE_TYPE_CELL}};
    bool any = false;
    for (const Switch& s : switches) {
        if (s.on) {
            scan_addFeatureTypeElements(criteria, model, s.featureType, shapesAsLinear);
            any = true;
        }
    }
    if (scan.iTags) {
        tlScan_addElementTypeToScan(criteria, model, ELMTYPE_Tag);
        any = true;
    }
    // Cell headers were already added at the top; what this block changes is that a hatch or
    // leader switch alone counts as a switch being on.
    if (scan.iHatch || scan.iLeader) {
        tlScan_addElementTypeToScan(criteria, model, ELMTYPE_CellHeader);
        any = true;
    }
    if (scan.iSolid) {
        for (int type : {2, 23, 18, 19, 24, 105})
            tlScan_addElementTypeToScan(criteria, model, type);
        any = true;
    }
    return any ? TLLIB_SUCCESS : status;
}

// ---- the scan period ------------------------------------------------------------------------

int scanPeriod_getTimes(const DICTIONARY_SETTINGS* settings, int* start, int* end)
{
    if (!settings)
        return TLLIB_SUCCESS;
    const SCAN_PERIOD_SETTINGS& period = settings->dialog.conform.period;
    double from = 0, to = 0;
    // The bounds arrive in milliseconds, which exceed a 32-bit int, so they are held as doubles
    // and divided before the cast. For example, 1000000000000 ms becomes 1000000000 s; fractions
    // of a second are cut off.
    tlTime_getPeriodFromSettings(&from, &to, period.iSegment1, period.date1.iYear, period.date1.iMonth,
                                 period.date1.iDay, 0, 0, 0);
    if (start)
        *start = static_cast<int>(from / 1000);
    if (end)
        *end = static_cast<int>(to / 1000);
    return TLLIB_SUCCESS;
}

// ---- walking every element ----------------------------------------------------------------------

int scan_processAllElements(SCAN_ElementFunc callback, const TChar* levelNames, UInt32 startPos, UInt32 endPos,
                            bool nestCells, SCAN_TypeSetter typeSetter, DgnModelRef* model, bool selectedOnly,
                            bool invertSelection, ClipVector* insideClip, ClipVector* clipForClipping,
                            const ZOR_Clip_Array_Struct* clipArray, bool noClipping, const TChar* progressText, ...)
{
    tlSystem_pumpMessages();
    // From here on the function has a single way out. The abort switch, the completion bar and
    // both clips are settled at its end, so leave the loop with break and do not add an early
    // return.
    mdlSystem_extendedAbortEnable(false);
    mdlSystem_extendedAbortEnable(true);
    WalkProgress progress;
    // A bar that an outer operation has open is left alone: this walk then neither writes
    // percentages to it nor closes it. ownsBar is read back after opening, since the bar may not
    // have come up.
    if (!tlDialog_statusGetCompletionBarDBSP()) {
        tlDialog_statusOpenCompletionBar(u"Scanning...");
        progress.ownsBar = tlDialog_statusGetCompletionBarDBSP() != nullptr;
    }
    const CONFIG_SETTINGS& config = gSettings.config;
    ScanCriteria* criteria =
        tlScan_createScanItem(model, nullptr, levelNames, config.heap.pCheckIgnoredLevels, nullptr, startPos,
                              typeSetter, nestCells, static_cast<TLSTRING_WILDCARD_Level>(config.iWildcardType), true);
    int result = 0;
    if (!criteria) {
        result = TLLIB_ERROR;
    } else {
        va_list args;
        va_start(args, progressText);
        UInt32 position = startPos;
        UInt32 headerPos = 0;
        tlScan_initialiseAtFilePos(criteria, model, &position);
        for (;;) {
            UInt32 buffer[8];
            int count = 8;
            int code = tlScan_scanByScanItem(criteria, buffer, 0, &count, &position);
            if (code != ELEMENTS_RETURNED || count < 1)
                break;
            UInt32 at = buffer[0];
            // endPos is exclusive: an element that starts exactly there is no longer processed.
            // Zero means no upper bound.
            if (endPos != 0 && at >= endPos)
                break;
            if (askAbort())
                break;
            MSElementDescr* descriptor = nullptr;
            UInt32 next = 0;
            UInt32 read = mdlElmdscr_readToMaster(&descriptor, at, model, 0, &next);
            showProgress(progress, progressText, at, startPos, endPos);
            // Asked a second time because reading and the progress display may take a while. The
            // descriptor now exists and must be freed before leaving. An abort returns 0, as a
            // complete walk does, since a non-zero callback result would already have ended the
            // loop.
            if (askAbort()) {
                mdlElmdscr_freeAll(&descriptor);
                break;
            }
            if (!read || !descriptor) {
                reportCorruptElement(at);
                break;
            }
            const MSElement& element = descriptor->el;
            bool component = (element.ehdr.flags & ELMFLAG_Component) != 0;
            // Remembers the header that following components belong to. A header at 500 sets 500,
            // components at 520 and 560 keep it, and a simple line at 600 resets it to 0. This
            // comes before the invisible test so that skipped elements update it too.
            if ((element.ehdr.flags & ELMFLAG_Complex) && !component)
                headerPos = at;
            else if (!component)
                headerPos = 0;
            if (isInvisible(element)) {
                mdlElmdscr_freeAll(&descriptor);
                // Continues from the position that the read reported as following this element.
                position = next;
                continue;
            }
            // Clipping may free the descriptor and put another in its place. The reference element
            // points into the old one, so it must not be used after this call; use descriptor
            // instead.
            bool inside =
                passesClips(&descriptor, model, at, headerPos, insideClip, clipForClipping, clipArray, noClipping);
            // The selection is looked up by file position, so it also works for an element whose
            // descriptor was clipped. The comparison covers both modes: an unselected element with
            // invertSelection gives false != true and passes.
            if (inside && selectedOnly)
                inside = tlSelect_isElementSelected(at, model) != invertSelection;
            if (inside) {
                // A va_list that has been read cannot be used again from the start. Each callback
                // therefore gets a fresh copy and finds the first of the caller's extra arguments.
                va_list copy;
                va_copy(copy, args);
                result = callback(&descriptor, at, mdlElement_getID(&descriptor->el), model, true, headerPos, &copy);
                va_end(copy);
            }
            // Frees whatever the pointer holds now, be it the original, the clipped part or a
            // replacement by the callback. A callback must not keep the descriptor it leaves here.
            mdlElmdscr_freeAll(&descriptor);
            if (inside && result != 0)
                break;
        }
        va_end(args);
        tlScan_destroyScanItem(&criteria);
    }
    if (progress.ownsBar) {
        tlDialog_statusUpdateCompletionBar(u"", 0);
        tlDialog_statusCloseCompletionBar();
    }
    mdlSystem_extendedAbortEnable(false);
    // The walk takes over both clips and releases them even when no criteria could be made, so
    // callers must not use them afterwards. The clip array stays with the caller.
    if (insideClip)
        mdlClip_release(insideClip);
    if (clipForClipping)
        mdlClip_release(clipForClipping);
    return result;
}

// ---- walking the elements that match a feature -------------------------------------------------

int scan_processMatchingFeatures(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model,
                                 const ConformFindOptions* findOptions, SCAN_MatchFunc callback,
                                 const TLLIB_SYMBOLOGYFEATURE* skipFeatures, bool skipMatched, ...)
{
    if (!feature || !callback)
        return TLLIB_ERROR;
    tlSystem_pumpMessages();
    ConformGetNextErrorS context;
    double tolerance = comSymb_getGlobalErrorUors();
    double errorScale = tools_getErrorScale(model);
    conformFind_setActiveSearchParams(&context, model, feature, findOptions, tolerance, errorScale);
    const TLLIB_SYMBOLOGYDIALOG& settings = feature->settings;
    std::u16string levelName;
    // The scan is narrowed by level name only for a single level. With a level range, or without
    // the level switch, no name is passed.
    if (settings.levelToggle && !settings.levelRangeToggle)
        levelName = tlConv_fromNarrow(settings.symbology.levelName);
    const CONFIG_SETTINGS& config = gSettings.config;
    // The iterator is given the address of context, so context must stay valid until the iterator
    // is destroyed.
    ScanCriteria* iterator = tlScan_createScanElmDSPIterator(
        model, nullptr, levelName.empty() ? nullptr : levelName.c_str(), config.heap.pCheckIgnoredLevels, nullptr, 0,
        nullptr, static_cast<TLSTRING_WILDCARD_Level>(config.iWildcardType), true, conformFind_scanCallbackFunc,
        &context);
    if (!iterator) {
        conformFind_freeSearchParams(&context);
        return TLLIB_ERROR;
    }
    scan_setElementsByFeature(iterator, model, feature);
    // Must follow scan_setElementsByFeature, which replaces the type test; cell headers added
    // earlier would be lost.
    tlScan_addElementTypeToScan(iterator, model, ELMTYPE_CellHeader);
    context.byCellName = settings.featureType == FEATURE_TYPE_CELL && settings.cellNameToggle;

    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    va_list args;
    va_start(args, skipMatched);
    int result = 0;
    UInt32 position = 0;
    for (;;) {
        // Reset before each search, so that an id of 0 afterwards means that nothing was found.
        context.foundElementId = 0;
        context.startPos = position;
        if (conformFind_elmByFeature(iterator, &position, model) != ELEMENTS_RETURNED || !context.foundElementId)
            break;
        UInt64 found = context.foundElementId;
        UInt32 foundPos = context.foundHeaderFilePos;
        // The next search starts at the same header position again. The id and component offset of
        // the last match go along in context, since one complex element can hold several matches.
        context.lastFoundId = found;
        context.lastFoundOffset = context.foundComponentOffset;
        position = foundPos;
        MSElementDescr* descriptor = nullptr;
        if (!mdlElmdscr_readToMaster(&descriptor, foundPos, model, 0, nullptr))
            continue;
        // The match may be a component inside the descriptor that was read. If its id is not found
        // there, the whole descriptor is used.
        MSElementDescr* element = tlElm_findByIDInElmDescr(descriptor, found);
        if (!element)
            element = descriptor;
        bool skip = false;
        // An element that matches a feature of the skip list does not reach the callback. result
        // keeps its 0 in that case, so the walk goes on.
        if (skipFeatures && skipMatched) {
            ELEMENT_SYMBOLOGY symbology;
            std::memset(&symbology, 0, sizeof(symbology));
            tlSymb_readFromElement(element, nullptr, foundPos, model, &symbology);
            skip = tlSymb_findMatchingFeatureExt(const_cast<TLLIB_SYMBOLOGYFEATURE*>(skipFeatures), &symbology,
                                                 context.options.allowRanges, gSettings.UseScale != 0,
                                                 gSettings.ActiveScale, tolerance, errorScale,
                                                 gSettings.MultiScale != 0, multiScales.c_str(), model) != nullptr;
        }
        if (!skip) {
            va_list copy;
            va_copy(copy, args);
            result = callback(feature, element, found, model, 0, &copy);
            va_end(copy);
        }
        // element points into descriptor, so this also ends the life of what the callback was
        // given. The callback must neither free nor keep it.
        mdlElmdscr_freeAll(&descriptor);
        if (result != 0)
            break;
    }
    va_end(args);
    // The iterator goes before the search parameters, because it was created with a pointer to
    // them.
    tlScan_destroyScanItem(&iterator);
    conformFind_freeSearchParams(&context);
    return result;
}

int featureFunc_addFeatureToSelectionSet(TLLIB_SYMBOLOGYFEATURE* entry, va_list args)
{
    // The arguments must be read in exactly this order and with these types, as the block passed
    // to the visitor is laid out that way.
    DgnModelRef* model = va_arg(args, DgnModelRef*);
    void* outputs = va_arg(args, void*);
    const ConformFindOptions* options = va_arg(args, const ConformFindOptions*);
    SCAN_MatchFunc callback = va_arg(args, SCAN_MatchFunc);
    // Returns 0 for a group, so that the visit is not reported as failed because of it.
    if (!entry || feature_isGroup(entry))
        return 0;
    return scan_processMatchingFeatures(entry, model, options, callback, nullptr, false, outputs);
}
