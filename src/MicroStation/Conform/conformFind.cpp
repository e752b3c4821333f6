// conformFind: the find pass and its driver.
#include "conformFind.h"

#include <cstring>
#include <string>

#include "conform.h"
#include "comSymb.h"
#include "conformDialog.h"
#include "elementRef.h"
#include "feature.h"
#include "featureTable.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlClip.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlModelRef.h"
#include "mdlScanCriteria.h"
#include "mdlSystemRun.h"
#include "msOutput.h"
#include "msTcb.h"
#include "scan.h"
#include "tlClip.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlElmdscr.h"
#include "tlMisc.h"
#include "tlScan.h"
#include "tlSelect.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlSystem.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsFence.h"

namespace {

const TChar* const ABORT_PROMPT = u"Abort Scanning Design file ?";
const TChar* const FIND_LOG = u"Conform Find Callback.log";
// Passed both when the log is opened and when a line is printed, so the two calls in logLine have
// to keep using the same level.
constexpr int FIND_LOG_LEVEL = 2;

// Complex elements whose components a find never enters.
constexpr int NEVER_ENTERED[] = {18, 19, 23, 24, 27, 105};

// One instance serves the whole process through state(), so two finds running at the same time
// would overwrite each other's values. The depth feeds the log text; the walk itself relies on the
// depth parameter of findInElement.
struct FindState
{
    int depth = 0;               // recursion depth of the component walk
    UInt32 lastHeaderPos = 0;    // the outermost element of the last callback
};

FindState& state()
{
    static FindState s;
    return s;
}

// A null text is converted as an empty string, so callers may pass optional names straight
// through. The buffer holds 1024 characters including the terminator, which bounds what a caller
// gets back.
std::u16string wideOf(const char* text)
{
    TChar out[1024];
    tlTChar_frommbs(out, text ? text : "", 1024);
    return out;
}

void logLine(ConformGetNextErrorS* c, const TChar* format, ...)
{
    // The log is opened by the first line written, so a context that logs nothing opens no file.
    // If opening fails the line is dropped and the next call tries again; the find goes on either
    // way.
    if (!c->log)
        c->log = generalLog_openFile(FIND_LOG_LEVEL, FIND_LOG);
    if (!c->log)
        return;
    TChar line[512];
    va_list args;
    va_start(args, format);
    tlTChar_vsnprintf(line, 512, format, args);
    va_end(args);
    // The finished text goes through "%s" because it may itself contain percent signs, which would
    // otherwise be read as format codes.
    generalLog_printToFile(c->log, FIND_LOG_LEVEL, u"%s", line);
}

bool overlapMode() { return (tcb->fenceFlags & TCB_FENCE_Overlap) != 0; }

UInt32 positionOf(MSElementDescr* d) { return elementRef_getFilePos(d->h.elementRef); }

// The display properties are looked at only after the graphic flag, since an element without that
// flag need not carry a display header.
bool isInvisibleGraphic(const MSElement& element)
{
    return (element.ehdr.flags & ELMFLAG_Graphic) && (element.hdr.dhdr.props & DISPPROP_Invisible);
}

// What the find does with an element: test it itself, walk its components,
// apply the area tests.
struct ElementKind
{
    // The element itself may be compared with the feature. False does not keep its components from
    // being walked.
    bool test;
    // The components may be walked. It starts true only for a header that has a first component,
    // and kindOf can then only lower it.
    bool enter;
    // Has an effect at depth 0 alone: findInElement applies insideArea to the outermost element
    // and not to the components below it.
    bool areaTests;
};

// Compares the cell name read from the element with the feature's cell name as a wildcard pattern;
// the wildcard level comes from the feature's own settings. The symbology is zeroed first and
// matched starts false, so a read or comparison that fills nothing in still gives a defined
// answer.
bool cellNameMatches(const ConformGetNextErrorS* c, MSElementDescr* d)
{
    const TLLIB_SYMBOLOGYDIALOG& settings = c->featureRoot->settings;
    ELEMENT_SYMBOLOGY symbology;
    std::memset(&symbology, 0, sizeof(symbology));
    tlSymb_readFromElement(d, nullptr, positionOf(d), c->model, &symbology);
    bool matched = false;
    std::u16string pattern = wideOf(settings.symbology.cellName);
    std::u16string name = wideOf(symbology.cellName);
    tlStringMatch_withWildcards(&matched, pattern.c_str(), name.c_str(),
                                static_cast<TLSTRING_WILDCARD_Level>(settings.cellNameRegex), false);
    return matched;
}

// Later rules override earlier ones: first the cell name, then the switches per type, and last
// invisibility, which turns off both testing and entering whatever came before. Keep that order
// when adding a rule.
ElementKind kindOf(const ConformGetNextErrorS* c, MSElementDescr* d)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    int type = mdlElement_getType(&d->el);
    // The default is to test, enter and apply the area tests; the branches below only take
    // permissions away.
    ElementKind kind{true, d->h.isHeader && d->h.firstComponent, true};
    if (type == 2 || type == 34) {
        bool unnamed = type == 2 && tlElm_isOrphanCell(&d->el);
        // An unnamed cell is also spared the cell name comparison, as it sits in the else branch.
        // A named cell that fails the comparison loses its own test, but its components can still
        // be entered.
        if (unnamed)
            kind.areaTests = false;
        else if (c->byCellName && !cellNameMatches(c, d))
            kind.test = false;
        // With checking switched off for the type, the cell drops out entirely, components
        // included. Otherwise bCheckCellComponents decides about entering, unless
        // bAllowUnknownConformingCells is on, in which case the components are walked regardless
        // of that switch.
        if ((type == 2 && !config.bCheckCells) || (type == 34 && !config.bCheckSharedCellDef))
            kind.test = kind.enter = false;
        else if (!config.bAllowUnknownConformingCells)
            kind.enter = kind.enter && config.bCheckCellComponents;
    } else if (type == 7 || type == 12 || type == 14) {
        // The header itself stays testable when the switch is off; only the walk into its
        // components is dropped.
        kind.enter = kind.enter && config.bCheckComplexComponents;
    } else {
        for (int never : NEVER_ENTERED)
            if (type == never)
                kind.enter = false;
    }
    if (isInvisibleGraphic(d->el))
        kind.test = kind.enter = false;
    return kind;
}

// The fence, the reference boundary, the scan borders and the selection.
bool insideArea(const ConformGetNextErrorS* c, MSElementDescr* d, UInt32 position)
{
    // A fence clip takes the place of the reference boundary: the boundary is tested only when
    // there is no fence clip. Elements of type 34 are rejected outright under a fence, before any
    // geometry is tested.
    if (c->fenceClip) {
        if (mdlElement_getType(&d->el) == 34 || !tlClip_isElemInside(d, c->fenceClip, overlapMode(), nullptr, c->model))
            return false;
    } else if (c->referenceClip && !tlClip_isElemInside(d, c->referenceClip, overlapMode(), nullptr, c->model)) {
        return false;
    }
    if (c->borderClips.count > 0 &&
        !tlClip_isElmDescrInsideAnyClipArray(d, &c->borderClips, 0, position, c->model, overlapMode()))
        return false;
    // Equality means rejection. Without inversion an unselected element gives false == false and
    // is dropped; with inversion a selected one gives true == true and is dropped.
    if (c->selectionOnly && tlSelect_isElementSelected(position, c->model) == c->invertSelection)
        return false;
    return true;
}

// Reads the symbology, rules out incompatible feature types cheaply, and only then runs the full
// comparison with scales and tolerance. An element whose symbology cannot be read counts as no
// match, so the scan simply moves on.
bool matchesFeature(ConformGetNextErrorS* c, MSElementDescr* d, UInt32 position)
{
    const TLLIB_SYMBOLOGYFEATURE* feature = c->featureRoot;
    ELEMENT_SYMBOLOGY symbology;
    std::memset(&symbology, 0, sizeof(symbology));
    if (tlSymb_readFromElement(d, nullptr, position, c->model, &symbology) != TLLIB_SUCCESS)
        return false;
    if (!feature_typesAreCompatible(feature->settings.featureType, feature_getFeatureTypeBySym(&symbology),
                                    gSettings.config.bCheckShapesAsLinear != 0))
        return false;
    // Counts full comparisons, not visited elements: unreadable and type-incompatible ones have
    // already returned.
    ++c->comparisons;
    std::u16string multiScales = wideOf(gSettings.MultiScales);
    return feature_matchBySymbology(feature, &symbology, c->options.allowRanges, gSettings.UseScale != 0,
                                    gSettings.ActiveScale, c->tolerance, c->errorScale, gSettings.MultiScale != 0,
                                    multiScales.c_str(), nullptr, nullptr, c->model);
}

// Maps the file position onto 0 to 100 between graphicStart and endPos. With a start of 1000 and
// an end of 5000, position 2000 gives 1000 * 100 / 4000 = 25.
void showProgress(ConformGetNextErrorS* c, UInt32 position)
{
    // The 64-bit arithmetic keeps the difference of two unsigned positions from wrapping and the
    // multiplication by 100 from overflowing. An empty range is raised to 1 to avoid dividing by
    // zero.
    Int64 span = static_cast<Int64>(c->endPos) - static_cast<Int64>(c->graphicStart);
    if (span == 0)
        span = 1;
    int percent = static_cast<int>((static_cast<Int64>(position) - c->graphicStart) * 100 / span);
    // The display is touched once per new percentage, which also limits how often messages are
    // pumped. The context starts at -1 so that 0% is shown as well.
    if (percent <= c->lastPercent)
        return;
    c->lastPercent = percent;
    TChar text[128];
    tlTChar_snprintf(text, 128, u"Changing all matching elements... %d%%", percent);
    if (c->useCompletionBar)
        tlDialog_statusUpdateCompletionBar(text, percent);
    else
        conformDialog_displayMLText(text);
    tlSystem_pumpMessages();
}

// The element, then (when it may be entered) its components; 0x8000 stops
// the pass (at a match, or when the user cancelled).
int findInElement(ConformGetNextErrorS* c, MSElementDescr* d, MSElementDescr* top, UInt32 topPos, int depth)
{
    UInt64 id = mdlElement_getID(&d->el);
    // The outermost position is handed down because a match in a component is reported with the
    // position of its outermost element, which is where a later scan can start.
    UInt32 position = depth == 0 ? topPos : positionOf(d);
    // The offset identifies a component within its outermost element. The outermost element has
    // offset 0, and a lookup that yields nothing positive is treated as 0 too.
    int found = depth == 0 ? 0 : tlElmdscr_componentOffset(top, d, c->model);
    UInt32 offset = found > 0 ? static_cast<UInt32>(found) : 0;
    if (depth == 0)
        logLine(c, u"%s> Find called for element ID: %I64u at Read filepos: %d.\n", tlMisc_getAsciiTime(), id,
                static_cast<int>(position));
    // Skips what the previous find already went through. If the last match was a component at
    // offset 120, the header (0) and a component at 60 are passed over, as is the match itself; a
    // component at 200 is tested. With findAgain set nothing is skipped.
    bool again = c->findAgain || ((id != c->lastFoundId || offset != c->lastFoundOffset) && offset >= c->lastFoundOffset);
    ElementKind kind = kindOf(c, d);
    // An outermost element outside the area is dropped with all its components, since this returns
    // before the walk.
    if (depth == 0 && kind.areaTests && !insideArea(c, d, position))
        return 0;
    // The result is stored in the context because the return value can only say "stop". These
    // three fields are what conformFind_byFeature reads once the scan has ended.
    if (again && kind.test && matchesFeature(c, d, position)) {
        c->foundElementId = id;
        c->foundComponentOffset = offset;
        c->foundHeaderFilePos = topPos;
        return TLLIB_ERROR;
    }
    // Reached also when the element was skipped or did not match, so components are still searched
    // below a header that failed its own test.
    if (!kind.enter || c->wholeElementsOnly)
        return 0;
    logLine(c, u"%s> Beginning recursion for firstElem at depth: %d. Parent is type %d, id: %d\n",
            tlMisc_getAsciiTime(), depth + 1, mdlElement_getType(&d->el), static_cast<int>(id));
    state().depth = depth + 1;
    for (MSElementDescr* component = d->h.firstComponent; component; component = component->h.next) {
        // Polled before each component so that a long walk can be cancelled. No found fields are
        // written here, which lets the caller tell a cancel from a match although both return
        // TLLIB_ERROR.
        if (mdlSystem_extendedAbortRequested()) {
            logLine(c, u"%s> User cancelled operation.\n", tlMisc_getAsciiTime());
            return TLLIB_ERROR;
        }
        // A nonzero result from any depth is passed straight up, so the first match ends the whole
        // walk and no sibling can overwrite it.
        if (findInElement(c, component, top, topPos, depth + 1) != 0) {
            logLine(c, u"%s> Ending recursion for firstElem at depth and aborting: %d.\n", tlMisc_getAsciiTime(),
                    depth + 1);
            state().depth = depth;
            return TLLIB_ERROR;
        }
    }
    logLine(c, u"%s> Ending recursion for firstElem at depth: %d.\n", tlMisc_getAsciiTime(), depth + 1);
    state().depth = depth;
    return 0;
}

// The level filter of a feature: its level name when it checks its level,
// with ranges its range text (numeric ranges as level codes).
void levelFilter(const TLLIB_SYMBOLOGYFEATURE* feature, bool useLevelRanges, std::u16string& codes,
                 std::u16string& names)
{
    // At most one of codes and names is filled. Both stay empty when the feature does not check
    // its level, and conformFind_byFeature then passes null for both.
    const TLLIB_SYMBOLOGYDIALOG& settings = feature->settings;
    if (!settings.levelToggle)
        return;
    if (useLevelRanges && settings.elmTypeMask[112] && settings.levelRange[0]) {
        std::u16string range = wideOf(settings.levelRange);
        if (tlStringAsList_isValidNumericRange(range.c_str(), nullptr, nullptr))
            codes = range;
        else
            names = range;
        return;
    }
    names = wideOf(settings.symbology.levelName);
}

void showFoundOrEnd(const TLLIB_SYMBOLOGYFEATURE* feature, bool found)
{
    if (!found) {
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, u"End of design file.", nullptr,
                                OUTPUTMESSAGE_ALERT_None);
        return;
    }
    // Large enough for the longest name wideOf can return: 1023 characters plus the 8 of "Found
    // ''" and the terminator make 1032.
    TChar text[1100];
    std::u16string name = wideOf(gSettings.dialog.conform.cFullFeatureNameA);
    tlTChar_snprintf(text, 1100, u"Found '%s'", name.c_str());
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, text, nullptr, OUTPUTMESSAGE_ALERT_None);
}

// The symbology of the element with the id inside the element at the
// position.
int readSymbology(DgnModelRef* model, UInt32 position, UInt64 id, ELEMENT_SYMBOLOGY* symbology)
{
    // Cleared before anything can fail, so the caller has a defined symbology even when
    // TLLIB_ERROR comes back.
    std::memset(symbology, 0, sizeof(*symbology));
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, position, model, 0, nullptr))
        return TLLIB_ERROR;
    // If the id is not found inside, the outermost element's symbology is read instead. The found
    // element belongs to the descriptor, so the descriptor may be freed only after the symbology
    // has been read.
    MSElementDescr* element = tlElm_findByIDInElmDescr(descriptor, id);
    int status = tlSymb_readFromElement(element ? element : descriptor, nullptr, position, model, symbology);
    mdlElmdscr_freeAll(&descriptor);
    return status;
}

}  // namespace

// ---- the context ------------------------------------------------------------------------

int conformFind_setActiveSearchParams(ConformGetNextErrorS* context, DgnModelRef* model,
                                      const TLLIB_SYMBOLOGYFEATURE* feature, const ConformFindOptions* options,
                                      double tolerance, double errorScale)
{
    if (!context)
        return TLLIB_ERROR;
    // Wipes everything, so a context that still holds clips or a log must go through
    // conformFind_freeSearchParams first or they are lost. For the same reason the caller sets the
    // start position and the last found values after this call.
    std::memset(context, 0, sizeof(*context));
    context->model = model;
    context->featureRoot = const_cast<TLLIB_SYMBOLOGYFEATURE*>(feature);
    if (options)
        context->options = *options;
    context->tolerance = tolerance;
    context->errorScale = errorScale;
    context->selectionOnly = context->options.selectionOnly;
    context->invertSelection = context->options.invertSelection;
    context->lastPercent = -1;
    // A clip is fetched only when the option asks for it and a fence exists; otherwise fenceClip
    // stays null and insideArea falls through to the reference boundary.
    if (context->options.clipFence && mdlFence_isDefined())
        context->fenceClip = toolsFence_getClipByMode(gSettings.dialog.feature.iFenceMode);
    if (context->options.clipReference && model && mdlModelRef_isReference(model))
        mdlClip_getRefBoundary(&context->referenceClip, model, 0);
    // These bounds serve as the scale for showProgress; where the scan begins is set separately by
    // conformFind_byFeature.
    tlDgnFile_getGraphicElmPos(model, &context->graphicStart, &context->graphicEnd);
    context->endPos = context->graphicEnd;
    return TLLIB_SUCCESS;
}

// Releases what the context has gathered: both clips, the border clips and the log. The clip
// pointers are nulled afterwards so that a second call does not release them again.
void conformFind_freeSearchParams(ConformGetNextErrorS* context)
{
    if (!context)
        return;
    if (context->fenceClip)
        mdlClip_release(context->fenceClip);
    if (context->referenceClip)
        mdlClip_release(context->referenceClip);
    context->fenceClip = context->referenceClip = nullptr;
    tlClip_freeClipArray(&context->borderClips);
    if (context->log)
        generalLog_closeFile(&context->log);
}

// ---- the scan callback ------------------------------------------------------------------

int conformFind_scanCallbackFunc(MSElementDescr* descriptor, void* context, ScanCriteria*)
{
    auto* c = static_cast<ConformGetNextErrorS*>(context);
    if (!c || !descriptor)
        return 0;
    // A confirmed abort stops the pass with nothing found.
    if (mainUtility_handleUserAbort(ABORT_PROMPT, gSettings.bGraphicsMode != 0))
        return TLLIB_ERROR;
    UInt64 id = mdlElement_getID(&descriptor->el);
    logLine(c, u"%s> Find called for element ID: %I64u. Recursion level: %d\n", tlMisc_getAsciiTime(), id,
            state().depth);
    UInt32 position = positionOf(descriptor);
    showProgress(c, position);
    // What was found last lies in the element the pass starts at; past it,
    // every component counts again.
    if (position > c->startPos)
        c->lastFoundOffset = 0;
    state().lastHeaderPos = position;
    int result = findInElement(c, descriptor, descriptor, position, 0);
    logLine(c, u"%s> Ending conformFind_scanCallbackFunc().\n", tlMisc_getAsciiTime());
    return result;
}

// Tests one component directly, without the area tests, the type switches or the skipping of
// earlier matches. Only foundElementId is set on a match; the offset and header position in the
// context keep their values.
int conformFind_componentCallback(MSElement* component, void* context, DgnModelRef* model, MSElementDescr* descriptor)
{
    auto* c = static_cast<ConformGetNextErrorS*>(context);
    if (!c || !component || !descriptor)
        return 0;
    // The bare element carries no file position, so its descriptor is looked up; a component that
    // is not in the descriptor is passed over.
    MSElementDescr* d = tlElm_findDescrFromElm(descriptor, component);
    if (!d)
        return 0;
    UInt32 position = positionOf(d);
    logLine(c, u"%s> Find matching component check for Elm ID: %I64u, pos: %d\n", tlMisc_getAsciiTime(),
            mdlElement_getID(component), static_cast<int>(position));
    if (!matchesFeature(c, d, position))
        return 0;
    c->foundElementId = mdlElement_getID(component);
    return TLLIB_ERROR;
}

int conformFind_elmByFeature(ScanCriteria* iterator, UInt32* filePos, DgnModelRef* model)
{
    if (!iterator || !filePos)
        return END_OF_DGN;
    // Switched on before the scan begins because findInElement polls for the abort during it.
    mdlSystem_extendedAbortEnable(true);
    UInt32 position = *filePos;
    if (tlScan_initialiseAtFilePos(iterator, model, &position) != TLLIB_SUCCESS)
        return END_OF_DGN;
    int code = END_OF_DGN;
    // Repeats only for ELEMENT_UNREADABLE; any other code, including the end of the file, leaves
    // the loop and is returned. If the scan cannot be started, the function has already returned
    // and *filePos is unchanged.
    for (;;) {
        UInt32 buffer[1];
        int count = 1;
        code = tlScan_scanByScanItem(iterator, buffer, 0, &count, &position);
        if (code != ELEMENT_UNREADABLE)
            break;
        ++position;  // step over an element the host cannot process
    }
    *filePos = position;
    return code;
}

// Runs one pass and returns the id of the first match, or 0. The in-out arguments let the caller
// resume: pass back the same filePos, lastId and lastOffset to get the next match.
UInt64 conformFind_byFeature(const TLLIB_SYMBOLOGYFEATURE* feature, bool useLevelRanges, DgnModelRef* model,
                             UInt32* filePos, const ConformFindOptions* options, double tolerance,
                             double errorScale, UInt64* lastId, UInt32* lastOffset, UInt32* foundPos)
{
    if (!feature || !model || !filePos || (feature->flags & FEATURE_FLAG_GROUP))
        return 0;
    std::u16string codes, names;
    levelFilter(feature, useLevelRanges, codes, names);
    // The iterator is given scan_setByGlobalDialog rather than the feature, so the feature has to
    // be set globally before the iterator is created.
    scan_setGlobalDialog(feature);
    ConformGetNextErrorS context;
    conformFind_setActiveSearchParams(&context, model, feature, options, tolerance, errorScale);
    // Set after conformFind_setActiveSearchParams, which zeroes the context. Absent pointers mean
    // nothing was found before, so nothing is skipped.
    context.lastFoundId = lastId ? *lastId : 0;
    context.lastFoundOffset = lastOffset ? *lastOffset : 0;
    context.startPos = *filePos;
    const CONFIG_SETTINGS& config = gSettings.config;
    ScanCriteria* iterator = tlScan_createScanElmDSPIterator(
        model, codes.empty() ? nullptr : codes.c_str(), names.empty() ? nullptr : names.c_str(),
        config.heap.pCheckIgnoredLevels, nullptr, *filePos, scan_setByGlobalDialog,
        static_cast<TLSTRING_WILDCARD_Level>(config.iWildcardType), true, conformFind_scanCallbackFunc, &context);
    UInt64 found = 0;
    if (iterator) {
        UInt32 position = *filePos;
        int code = conformFind_elmByFeature(iterator, &position, model);
        // Both conditions are needed: a cancelled pass also ends early, but with foundElementId
        // still 0.
        if (code == ELEMENTS_RETURNED && context.foundElementId) {
            // The next pass starts at the same outermost element, not after it, because further
            // components may match. That makes lastId and lastOffset necessary: a caller that
            // passes neither would get the same element again.
            found = context.foundElementId;
            *filePos = context.foundHeaderFilePos;
            if (lastId)
                *lastId = context.foundElementId;
            if (lastOffset)
                *lastOffset = context.foundComponentOffset;
            if (foundPos)
                *foundPos = context.foundHeaderFilePos;
        } else {
            *filePos = position;
        }
        tlScan_destroyScanItem(&iterator);
    }
    // Comes after the iterator is destroyed, since the iterator was given the address of this
    // context.
    conformFind_freeSearchParams(&context);
    return found;
}

// ---- the driver ---------------------------------------------------------------------------

int conformFind_bySelection(const ConformFindSelection* selection)
{
    if (!selection)
        return TLLIB_ERROR;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    if (selection->interactive)
        conform_stop(true);
    gSettings.errorModelRef = model;
    gSettings.resumeFilePos = 0;
    // Marks a find as running. Each return below this point has to clear it again, as the early
    // return without a feature does.
    gSettings.biInMultiFind = 1;
    gSettings.lastErrorElementId = selection->lastElementId;
    gSettings.errorComponentOffset = selection->lastComponentOffset;
    // Emptied first so that a find without a feature does not leave the previous name behind.
    // showFoundOrEnd reads the name from here.
    gSettings.dialog.conform.cFullFeatureNameA[0] = 0;

    const TLLIB_SYMBOLOGYFEATURE* feature = selection->feature;
    // A feature given by the caller wins; the selection in the feature table is the fallback.
    if (!feature)
        feature = featureTable_getSelectedFeature(gSettings.featureTableRoot);
    if (!feature) {
        // The report viewer's row is the other source of a feature.
        // seam: until the report viewer lands (no selected row)
        gSettings.biInMultiFind = 0;
        return TLLIB_ERROR;
    }
    feature_buildFullPathNameAN(gSettings.dialog.conform.cFullFeatureNameA, feature, false, false,
                                sizeof(gSettings.dialog.conform.cFullFeatureNameA) - 1);
    ConformFindOptions options{};
    options.allowRanges = gSettings.dialog.conform.scanType.iAllowRanges != 0;
    options.clipFence = gSettings.dialog.conform.iClipFence != 0;
    options.selectionOnly = gSettings.dialog.conform.iSelectionSet != 0;
    options.invertSelection = gSettings.dialog.conform.iSelectionSetInvert != 0;
    UInt32 position = selection->startPos;
    UInt64 lastId = selection->lastElementId;
    UInt32 lastOffset = selection->lastComponentOffset;
    UInt32 foundPos = 0;
    UInt64 found = 0;
    // Each round continues where the last one stopped, because position, lastId and lastOffset are
    // updated in place. It ends when nothing is found or when a found element is to be reported.
    for (;;) {
        found = conformFind_byFeature(feature, options.allowRanges, model, &position, &options,
                                      comSymb_getGlobalErrorUors(), tools_getErrorScale(model), &lastId,
                                      &lastOffset, &foundPos);
        if (!found || !selection->testOtherFeatures)
            break;
        // An element that also conforms to another loaded feature is passed
        // over unless the user asks to see it.
        ELEMENT_SYMBOLOGY symbology;
        // If the symbology cannot be read, the element cannot be compared with other features;
        // found keeps its id, so the element is still reported.
        if (readSymbology(model, foundPos, found, &symbology) != TLLIB_SUCCESS)
            break;
        std::u16string multiScales = wideOf(gSettings.MultiScales);
        TLLIB_SYMBOLOGYFEATURE* other = tlSymb_findMatchingFeatureExt(
            gSettings.featureTableRoot, &symbology, options.allowRanges, gSettings.UseScale != 0,
            gSettings.ActiveScale, comSymb_getGlobalErrorUors(), tools_getErrorScale(model),
            gSettings.MultiScale != 0, multiScales.c_str(), model);
        // The element is reported if no feature, or this feature itself, comes back, or if
        // biDontShowConformingElms is off. Otherwise the loop looks for the next one.
        if (!other || other == feature || !gSettings.dialog.viewReport.biDontShowConformingElms)
            break;
    }
    if (found) {
        // Filled before the display below, which passes errorSymbology on to
        // conform_showUnmatched.
        readSymbology(model, foundPos, found, &gSettings.errorSymbology);
        gSettings.errorFilePos = foundPos;
        gSettings.errorElementId = found;
        gSettings.lastErrorElementId = found;
        gSettings.errorComponentOffset = lastOffset;
        // Together with lastErrorElementId and errorComponentOffset this holds the values a
        // following find takes as startPos, lastElementId and lastComponentOffset. Without a match
        // it stays 0 from the start of the function.
        gSettings.resumeFilePos = foundPos;
    }
    if (selection->interactive) {
        showFoundOrEnd(feature, found != 0);
        if (found)
            conform_showUnmatched(found, model, &gSettings.errorSymbology, gSettings.dialog.conform.bZoom != 0,
                                  gSettings.dialog.conform.dZoomFactor, gSettings.dialog.conform.dMinimumRange,
                                  gSettings.dialog.conform.iWindow, gSettings.dialog.conform.bSelect != 0,
                                  gSettings.dialog.conform.bHighlight != 0, -1,
                                  &gSettings.dialog.conform.iTimerHandle, foundPos, CONFORMDIALOG_ID);
        else
            conform_stop(true);
    }
    gSettings.biInMultiFind = 0;
    return found ? TLLIB_SUCCESS : TLLIB_ERROR;
}
