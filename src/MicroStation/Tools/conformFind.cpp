// conformFind: the find pass and its driver.
#include "conformFind.h"

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "commandNumbers.h"
#include "comSymb.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureTable.h"
#include "featureText.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlClip.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlModelRef.h"
#include "mdlScanCriteria.h"
#include "mdlSystemDgnFile.h"
#include "mdlSystemRun.h"
#include "msOutput.h"
#include "msTcb.h"
#include "scan.h"
#include "tlClip.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlElmdscr.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlLevelSelection.h"
#include "tlMisc.h"
#include "tlScan.h"
#include "tlSelect.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlSystem.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tools.h"
#include "toolsFence.h"

namespace {

const TChar* const ABORT_PROMPT = u"Abort Scanning Design file ?";
const TChar* const FIND_LOG = u"Conform Find Callback.log";
constexpr int FIND_LOG_LEVEL = 2;

// Complex elements whose components a find never enters.
constexpr int NEVER_ENTERED[] = {18, 19, 23, 24, 27, 105};

// Kept outside the search context, so the values carry over from one pass to the next. The depth
// goes into the log text and steers nothing in the walk, which gets its own depth as an argument.
struct FindState
{
    int depth = 0;             // recursion depth of the component walk
    UInt32 lastHeaderPos = 0;  // the outermost element of the last callback
};

// A function-local static: built on the first call, then the same instance for every caller.
FindState& state()
{
    static FindState s;
    return s;
}

// Formats into a 512-character line and writes it to the find log. The handle belongs to the
// context, so conformFind_freeSearchParams must run to close the file.
void logLine(ConformGetNextErrorS* c, const TChar* format, ...)
{
    // Opened on the first line written. After a failed open the handle is still null, so the next
    // call tries again, and the line at hand is dropped.
    if (!c->log)
        c->log = generalLog_openFile(FIND_LOG_LEVEL, FIND_LOG);
    if (!c->log)
        return;
    TChar line[512];
    va_list args;
    va_start(args, format);
    tlTChar_vsnprintf(line, 512, format, args);
    va_end(args);
    // The finished text goes through "%s" rather than as the format itself: a percent sign that
    // came in with an argument would otherwise be read as a new conversion.
    generalLog_printToFile(c->log, FIND_LOG_LEVEL, u"%s", line);
}

bool overlapMode() { return (tcb->fenceFlags & TCB_FENCE_Overlap) != 0; }

UInt32 positionOf(MSElementDescr* d) { return elementRef_getFilePos(d->h.elementRef); }

// The display header is meaningful for graphic elements alone, so the flag is tested before the
// invisible bit is read.
bool isInvisibleGraphic(const MSElement& element)
{
    return (element.ehdr.flags & ELMFLAG_Graphic) && (element.hdr.dhdr.props & DISPPROP_Invisible);
}

// What the find does with an element: test it itself, walk its components,
// apply the area tests.
struct ElementKind
{
    // Compare the element's own symbology with the feature.
    bool test;
    // Go on to the components, whether or not the element itself is tested.
    bool enter;
    // Read for the outermost element alone; components are not tested for area one by one.
    bool areaTests;
};

// Compares the cell name of the feature, as a wildcard pattern, with the name read from the
// element. The feature's cellNameRegex value is passed on as the wildcard level. The symbology is
// zeroed first, so a name that is not read stays empty.
bool cellNameMatches(const ConformGetNextErrorS* c, MSElementDescr* d)
{
    const TLLIB_SYMBOLOGYDIALOG& settings = c->featureRoot->settings;
    ELEMENT_SYMBOLOGY symbology;
    std::memset(&symbology, 0, sizeof(symbology));
    tlSymb_readFromElement(d, nullptr, positionOf(d), c->model, &symbology);
    bool matched = false;
    std::u16string pattern = tlConv_fromNarrow(settings.symbology.cellName);
    std::u16string name = tlConv_fromNarrow(symbology.cellName);
    tlStringMatch_withWildcards(&matched, pattern.c_str(), name.c_str(),
                                static_cast<TLSTRING_WILDCARD_Level>(settings.cellNameRegex), false);
    return matched;
}

// Starts from "test and enter" and takes permissions away by element type and configuration.
// judgedByHeader repeats the cell and complex element rules for the driver, so a change here
// usually needs one there.
ElementKind kindOf(const ConformGetNextErrorS* c, MSElementDescr* d)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    int type = mdlElement_getType(&d->el);
    // A header without components has nothing to walk, so entering needs both. The later steps
    // combine with this value and never turn it back on.
    ElementKind kind{true, d->h.isHeader && d->h.firstComponent, true};
    if (type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCellDef) {
        bool unnamed = type == ELMTYPE_CellHeader && tlElm_isOrphanCell(&d->el);
        // A cell without a name skips the area tests and the name comparison. A named cell that
        // fails the name comparison is not tested itself, yet its components may still be walked.
        if (unnamed)
            kind.areaTests = false;
        else if (c->byCellName && !cellNameMatches(c, d))
            kind.test = false;
        // A cell kind that is switched off in the configuration loses its components too. For a
        // kind that is on, bCheckCellComponents decides about entering, but just while
        // bAllowUnknownConformingCells is off. Example: cells checked, unknown cells not allowed,
        // components not checked gives test true and enter false.
        if ((type == ELMTYPE_CellHeader && !config.bCheckCells) ||
            (type == ELMTYPE_SharedCellDef && !config.bCheckSharedCellDef))
            kind.test = kind.enter = false;
        else if (!config.bAllowUnknownConformingCells)
            kind.enter = kind.enter && config.bCheckCellComponents;
    } else if (type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain || type == ELMTYPE_ComplexShape) {
        kind.enter = kind.enter && config.bCheckComplexComponents;
    } else {
        for (int never : NEVER_ENTERED)
            if (type == never)
                kind.enter = false;
    }
    // Comes last so that it overrides the choices above: an invisible header hides its whole
    // subtree from the find.
    if (isInvisibleGraphic(d->el))
        kind.test = kind.enter = false;
    return kind;
}

// The fence, the reference boundary, the scan borders and the selection.
bool insideArea(const ConformGetNextErrorS* c, MSElementDescr* d, UInt32 position)
{
    // The fence takes precedence: with a fence clip the reference boundary is not consulted at
    // all. A shared cell definition never counts as inside a fence.
    if (c->fenceClip) {
        if (mdlElement_getType(&d->el) == ELMTYPE_SharedCellDef ||
            !tlClip_isElemInside(d, c->fenceClip, overlapMode(), nullptr, c->model))
            return false;
    } else if (c->referenceClip && !tlClip_isElemInside(d, c->referenceClip, overlapMode(), nullptr, c->model)) {
        return false;
    }
    // Applies on top of the fence or reference test. An empty border array means no border
    // restriction, not "outside all borders".
    if (c->borderClips.count > 0 &&
        !tlClip_isElmDescrInsideAnyClipArray(d, &c->borderClips, 0, position, c->model, overlapMode()))
        return false;
    // Equal values reject. Without inversion (false) an unselected element gives false == false
    // and is dropped; with inversion (true) a selected one gives true == true and is dropped.
    if (c->selectionOnly && tlSelect_isElementSelected(position, c->model) == c->invertSelection)
        return false;
    return true;
}

// Reads the element's symbology, rules out incompatible feature types and then runs the full
// comparison. An element whose symbology cannot be read is no match rather than an error, so the
// walk simply goes on.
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
    // Counted after the type check, so the number tells how many full comparisons ran, not how
    // many elements were seen.
    ++c->comparisons;
    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    return feature_matchBySymbology(feature, &symbology, c->options.allowRanges, gSettings.UseScale != 0,
                                    gSettings.ActiveScale, c->tolerance, c->errorScale, gSettings.MultiScale != 0,
                                    multiScales.c_str(), nullptr, nullptr, c->model);
}

// Gives the position as a share of the range from graphicStart to endPos. With graphicStart 1000
// and endPos 5000, position 2000 gives 1000 * 100 / 4000 = 25 percent.
void showProgress(ConformGetNextErrorS* c, UInt32 position)
{
    // Widened to 64 bits before subtracting: the positions are unsigned 32-bit values, whose
    // difference could wrap and whose product with 100 could overflow.
    Int64 span = static_cast<Int64>(c->endPos) - static_cast<Int64>(c->graphicStart);
    // An empty range would otherwise divide by zero below.
    if (span == 0)
        span = 1;
    int percent = static_cast<int>((static_cast<Int64>(position) - c->graphicStart) * 100 / span);
    // Text is written and messages are pumped only when the whole percentage rises, not for each
    // element. lastPercent starts at -1, so 0 percent is shown too.
    if (percent <= c->lastPercent)
        return;
    c->lastPercent = percent;
    TChar text[128];
    tlTChar_snprintf(text, 128, u"Changing all matching elements... %d%%", percent);
    if (c->useCompletionBar)
        tlDialog_statusUpdateCompletionBar(text, percent);
    else
        tools_showConformText(text);
    tlSystem_pumpMessages();
}

// The element, then (when it may be entered) its components; 0x8000 stops
// the pass (at a match, or when the user cancelled).
int findInElement(ConformGetNextErrorS* c, MSElementDescr* d, MSElementDescr* top, UInt32 topPos, int depth)
{
    UInt64 id = mdlElement_getID(&d->el);
    // The outermost element uses the position handed in by the callback; a component has its own.
    // Either way a match is reported with topPos, because a later pass has to start at the
    // outermost element.
    UInt32 position = depth == 0 ? topPos : positionOf(d);
    // The offset tells the components of one outermost element apart and gives their order for
    // resuming. The outermost element itself has offset 0, as does a component for which no
    // positive offset is returned.
    int found = depth == 0 ? 0 : tlElmdscr_componentOffset(top, d, c->model);
    UInt32 offset = found > 0 ? static_cast<UInt32>(found) : 0;
    if (depth == 0)
        logLine(c, u"%s> Find called for element ID: %I64u at Read filepos: %d.\n", tlMisc_getAsciiTime(), id,
                static_cast<int>(position));
    // Resumes behind the last find. After a find with id 50 at offset 300, the outermost element
    // (offset 0) and a component at 200 are passed over as too early, id 50 at 300 as the find
    // itself, and a component at 450 is tested. With findAgain set, nothing is passed over.
    bool again =
        c->findAgain || ((id != c->lastFoundId || offset != c->lastFoundOffset) && offset >= c->lastFoundOffset);
    ElementKind kind = kindOf(c, d);
    // Decided once for the outermost element: outside the area, its components are dropped with
    // it; inside, they are walked without a further area test.
    if (depth == 0 && kind.areaTests && !insideArea(c, d, position))
        return 0;
    // A false "again" stops only the test, not the walk below. Resuming inside a complex element
    // depends on this, since its header was already passed.
    if (again && kind.test && matchesFeature(c, d, position)) {
        c->foundElementId = id;
        c->foundComponentOffset = offset;
        c->foundHeaderFilePos = topPos;
        return TLLIB_ERROR;
    }
    if (!kind.enter || c->wholeElementsOnly)
        return 0;
    logLine(c, u"%s> Beginning recursion for firstElem at depth: %d. Parent is type %d, id: %d\n",
            tlMisc_getAsciiTime(), depth + 1, mdlElement_getType(&d->el), static_cast<int>(id));
    state().depth = depth + 1;
    for (MSElementDescr* component = d->h.firstComponent; component; component = component->h.next) {
        // Asked before each component so that a large cell can be left midway. The status is the
        // same as for a match, but foundElementId stays unset, and conformFind_byFeature tells the
        // two apart by that.
        if (mdlSystem_extendedAbortRequested()) {
            logLine(c, u"%s> User cancelled operation.\n", tlMisc_getAsciiTime());
            return TLLIB_ERROR;
        }
        // Any nonzero status, match or cancel, is handed up unchanged through all levels, so the
        // first match in walking order ends the pass.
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

// Lets a unique_ptr own a level mask. The destroy function wants the address of the pointer, and
// the by-value parameter supplies a local one to point at.
struct LevelMaskDeleter
{
    void operator()(BitMask* mask) const { tlLevel_destroyLevelMask(&mask); }
};
using LevelMask = std::unique_ptr<BitMask, LevelMaskDeleter>;

// The most levels a range text of a feature may name for the find.
constexpr size_t MAX_RANGE_LEVELS = 100;

// The level names of a numeric range text whose every member resolves in
// the model: through a code mask when more values resolve as codes than as
// ids, else an id mask. Empty when the text is not such a range.
std::u16string namesOfResolvedRange(const std::u16string& range, DgnModelRef* model)
{
    int codes = 0, ids = 0;
    size_t values = 0;
    // Two counters come back: how many values resolve as level codes and how many as level ids.
    // Text that fails the check, has no values or names more than MAX_RANGE_LEVELS is given up
    // here.
    if (tlLevel_checkLevelListString(range.c_str(), model, &codes, &ids, nullptr, true, false, &values,
                                     MAX_RANGE_LEVELS) != TLLIB_SUCCESS ||
        values == 0 || values > MAX_RANGE_LEVELS)
        return {};
    // A tie goes to the ids: codes 3 and ids 3 builds an id mask.
    bool byCodes = codes > ids;
    // Partial resolution is refused. For five values with codes 5 and ids 2 the code mask is used;
    // with codes 4 and ids 2 the result is empty, and levelFilter falls back to the range text
    // instead of searching fewer levels than were named.
    if (static_cast<size_t>(byCodes ? codes : ids) != values ||
        !tlStringAsList_isValidNumericRange(range.c_str(), nullptr, nullptr))
        return {};
    // Owned from here on, so the early return below and the normal one both destroy the mask.
    LevelMask mask(byCodes ? tlLevel_createLevelCodeMask(model, false, false, false)
                           : tlLevel_createLevelIDMask(model, false, false, false));
    if (!mask || tlLevel_buildMaskFromRangeString(range.c_str(), mask.get(), byCodes ? 0 : 1) != TLLIB_SUCCESS)
        return {};
    TChar* names = nullptr;
    if (byCodes)
        tlLevel_buildNamesFromCodeMask(&names, mask.get(), model, false);
    else
        tlLevel_buildNamesFromIDMask(&names, mask.get(), model, false);
    // The list is copied before its buffer is freed. A null list becomes an empty result, which
    // the caller treats like an unresolved range.
    std::u16string result = names ? names : u"";
    tlStringDynamic_free(&names);
    return result;
}

// The level filter of a feature, as level names: its level name when it
// checks its level; with ranges its range text, a numeric range that the
// model resolves turned into the names of its levels, any other text as it
// stands.
std::u16string levelFilter(const TLLIB_SYMBOLOGYFEATURE* feature, bool useLevelRanges, DgnModelRef* model)
{
    const TLLIB_SYMBOLOGYDIALOG& settings = feature->settings;
    // An empty result means no level filter: conformFind_byFeature then passes null for the names.
    if (!settings.levelToggle)
        return {};
    // Three things must agree before the range counts: the caller wants ranges, the feature has
    // them switched on and the text is not empty. Otherwise the single level name is used.
    if (useLevelRanges && settings.levelRangeToggle && settings.levelRange[0]) {
        std::u16string range = tlConv_fromNarrow(settings.levelRange);
        std::u16string names = namesOfResolvedRange(range, model);
        return names.empty() ? range : names;
    }
    return tlConv_fromNarrow(settings.symbology.levelName);
}

// Takes the name from the run's settings, so the driver has to fill cFullFeatureNameA before
// calling this.
void showFoundOrEnd(const TLLIB_SYMBOLOGYFEATURE* feature, bool found)
{
    if (!found) {
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, u"End of design file.", nullptr, OUTPUTMESSAGE_ALERT_None);
        return;
    }
    TChar text[1100];
    std::u16string name = tlConv_fromNarrow(gSettings.dialog.conform.cFullFeatureNameA);
    tlTChar_snprintf(text, 1100, u"Found '%s'", name.c_str());
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, text, nullptr, OUTPUTMESSAGE_ALERT_None);
}

// The symbology of the element with the id inside the element at the
// position.
int readSymbology(DgnModelRef* model, UInt32 position, UInt64 id, ELEMENT_SYMBOLOGY* symbology)
{
    // Cleared before anything can fail: when the element cannot be read, the caller's structure
    // holds zeros instead of values from an earlier element.
    std::memset(symbology, 0, sizeof(*symbology));
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, position, model, 0, nullptr))
        return TLLIB_ERROR;
    // The position addresses the outermost element, and the id may be that of a component inside
    // it. An id that is not found there falls back to the whole descriptor.
    MSElementDescr* element = tlElm_findByIDInElmDescr(descriptor, id);
    int status = tlSymb_readFromElement(element ? element : descriptor, nullptr, position, model, symbology);
    // The descriptor belongs to this function, and "element" may point into it, so it is freed
    // only after the symbology has been read, whatever the status was.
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
    // Zeroing makes every handle null, so conformFind_freeSearchParams releases just what was
    // really obtained. It also drops handles from earlier use: free a context before setting it up
    // again, and set the resume fields after this call.
    std::memset(context, 0, sizeof(*context));
    context->model = model;
    context->featureRoot = const_cast<TLLIB_SYMBOLOGYFEATURE*>(feature);
    // Without options the zeroed ones stand: no ranges, no fence, no reference boundary, no
    // selection filter.
    if (options)
        context->options = *options;
    context->tolerance = tolerance;
    context->errorScale = errorScale;
    context->selectionOnly = context->options.selectionOnly;
    context->invertSelection = context->options.invertSelection;
    context->lastPercent = -1;
    // Both clips obtained here are owned by the context until conformFind_freeSearchParams
    // releases them. The fence needs the option and a defined fence; the boundary needs the option
    // and a model that is a reference.
    if (context->options.clipFence && mdlFence_isDefined())
        context->fenceClip = toolsFence_getClipByMode(gSettings.dialog.feature.iFenceMode);
    if (context->options.clipReference && model && mdlModelRef_isReference(model))
        mdlClip_getRefBoundary(&context->referenceClip, model, 0);
    // The graphic range supplies the ends of the progress percentage.
    tlDgnFile_getGraphicElmPos(model, &context->graphicStart, &context->graphicEnd);
    context->endPos = context->graphicEnd;
    return TLLIB_SUCCESS;
}

// Pairs with conformFind_setActiveSearchParams and copes with a context that was filled only in
// part.
void conformFind_freeSearchParams(ConformGetNextErrorS* context)
{
    if (!context)
        return;
    if (context->fenceClip)
        mdlClip_release(context->fenceClip);
    if (context->referenceClip)
        mdlClip_release(context->referenceClip);
    // Nulled after release, so a second call does not release the clips twice.
    context->fenceClip = context->referenceClip = nullptr;
    tlClip_freeClipArray(&context->borderClips);
    if (context->log)
        generalLog_closeFile(&context->log);
}

// ---- the scan callback ------------------------------------------------------------------

int conformFind_scanCallbackFunc(MSElementDescr* descriptor, void* context, ScanCriteria*)
{
    auto* c = static_cast<ConformGetNextErrorS*>(context);
    // Returning 0 lets the scan carry on with the next element.
    if (!c || !descriptor)
        return 0;
    // A confirmed abort stops the pass with nothing found; it is recorded
    // as the other scans record it, so that a caller searching on (the
    // batch passes) ends its run instead of taking it for the model's end.
    if (mainUtility_handleUserAbort(ABORT_PROMPT, gSettings.bGraphicsMode != 0)) {
        gSettings.dialog.report.biAbortReport = 1;
        return TLLIB_ERROR;
    }
    UInt64 id = mdlElement_getID(&descriptor->el);
    logLine(c, u"%s> Find called for element ID: %I64u. Recursion level: %d\n", tlMisc_getAsciiTime(), id,
            state().depth);
    // The position is needed before the walk: for progress, for the resume rule below and as the
    // header position of a match.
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

// Tests one component alone, without the type rules, area tests and resume rule of findInElement.
// Nonzero signals a match. Only the element id is recorded; the component offset and header
// position in the context are left as they were.
int conformFind_componentCallback(MSElement* component, void* context, DgnModelRef* model, MSElementDescr* descriptor)
{
    auto* c = static_cast<ConformGetNextErrorS*>(context);
    if (!c || !component || !descriptor)
        return 0;
    // The symbology is read from a descriptor, so the bare element is first traced back to its
    // place in the descriptor tree. An element that is not in it counts as no match.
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

// Runs a prepared scan from *filePos and returns the scan's code, with *filePos set to where it
// stopped. If the arguments are missing or the scan cannot be initialised, *filePos keeps its
// value and END_OF_DGN is returned.
int conformFind_elmByFeature(ScanCriteria* iterator, UInt32* filePos, DgnModelRef* model)
{
    if (!iterator || !filePos)
        return END_OF_DGN;
    mdlSystem_extendedAbortEnable(true);
    UInt32 position = *filePos;
    if (tlScan_initialiseAtFilePos(iterator, model, &position) != TLLIB_SUCCESS)
        return END_OF_DGN;
    int code = END_OF_DGN;
    for (;;) {
        UInt32 buffer[1];
        int count = 1;
        code = tlScan_scanByScanItem(iterator, buffer, 0, &count, &position);
        // Only an unreadable element repeats the loop. Any other code, including the end of the
        // file, goes back to the caller.
        if (code != ELEMENT_UNREADABLE)
            break;
        ++position;  // step over an element the host cannot process
    }
    *filePos = position;
    return code;
}

// One search pass, returning the found element's id or 0. On a match *filePos becomes the position
// of the outermost element, not the one after it, so further components of that element can still
// be found. To move on, pass back filePos, lastId and lastOffset together. A 0 covers both
// "nothing left" and a user abort.
UInt64 conformFind_byFeature(const TLLIB_SYMBOLOGYFEATURE* feature, bool useLevelRanges, DgnModelRef* model,
                             UInt32* filePos, const ConformFindOptions* options, double tolerance, double errorScale,
                             UInt64* lastId, UInt32* lastOffset, UInt32* foundPos)
{
    if (!feature || !model || !filePos || (feature->flags & FEATURE_FLAG_GROUP))
        return 0;
    std::u16string names = levelFilter(feature, useLevelRanges, model);
    // Has to come before the iterator is created, because scan_setByGlobalDialog is handed to it
    // as the function that sets up the scan by this feature.
    scan_setGlobalDialog(feature);
    ConformGetNextErrorS context;
    conformFind_setActiveSearchParams(&context, model, feature, options, tolerance, errorScale);
    // Set after the setup call, which zeroes the whole context. startPos must equal the position
    // the scan starts from: the callback compares against it to decide when the old component
    // offset no longer applies.
    context.lastFoundId = lastId ? *lastId : 0;
    context.lastFoundOffset = lastOffset ? *lastOffset : 0;
    context.startPos = *filePos;
    const CONFIG_SETTINGS& config = gSettings.config;
    // The iterator is given pointers to the names and the context. Both are locals that outlive
    // it, since it is destroyed further down.
    ScanCriteria* iterator = tlScan_createScanElmDSPIterator(
        model, nullptr, names.empty() ? nullptr : names.c_str(), config.heap.pCheckIgnoredLevels, nullptr, *filePos,
        scan_setByGlobalDialog, static_cast<TLSTRING_WILDCARD_Level>(config.iWildcardType), true,
        conformFind_scanCallbackFunc, &context);
    UInt64 found = 0;
    if (iterator) {
        UInt32 position = *filePos;
        int code = conformFind_elmByFeature(iterator, &position, model);
        // The code alone is not enough: a pass stopped by an abort leaves foundElementId at 0 and
        // must not be reported as a match.
        if (code == ELEMENTS_RETURNED && context.foundElementId) {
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
        // Destroyed before the context it points to is cleaned up.
        tlScan_destroyScanItem(&iterator);
    }
    // Also reached when no iterator could be created, since the clips were obtained before that.
    conformFind_freeSearchParams(&context);
    return found;
}

// ---- the driver ---------------------------------------------------------------------------

namespace {

// The error texts of report rows for elements outside the scan borders.
constexpr const char* BORDER_ERRORS[] = {"ELEMENT OUTSIDE BORDER SHAPE", "ELEMENTS OUTSIDE BORDER SHAPE"};

// Report errors without an element that an interactive find answers by
// queuing the command that mends them.
constexpr struct
{
    // Compared with the row's text as a whole and by case, so these strings must match the
    // report's wording exactly.
    const char* error;
    UInt64 command;
} ROW_COMMANDS[] = {
    {"NO SCALE DEFINED", TOOLSDRAWINGSCALE_CMD_SETTINGS},
    {"PLOT BORDER ELEMENT NOT FOUND", CMD_REPORT_EDIT_OPTIONS},
};

// An exact comparison against the singular and the plural wording; a text that merely contains one
// of them does not count.
bool isBorderError(const char* text)
{
    for (const char* border : BORDER_ERRORS)
        if (std::strcmp(text, border) == 0)
            return true;
    return false;
}

void messageCentre(const TChar* text)
{
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, text, nullptr, OUTPUTMESSAGE_ALERT_None);
}

// The run's state while the driver works, cleared again on every way out.
struct MultiFind
{
    // The flag is set and cleared outright, not saved and restored, so a nested instance would
    // clear it for the outer one as well.
    MultiFind() { gSettings.biInMultiFind = 1; }
    ~MultiFind() { gSettings.biInMultiFind = 0; }
};

// The id of the element at the position, or the position of the element
// with the id: what a report row gives of its element, completed. False
// when the row gives neither or the model has no such element.
bool locateRowElement(DgnModelRef* model, const ConformFindReportRow& row, UInt32* position, UInt64* id)
{
    *position = row.filePos;
    *id = row.elementId;
    // A position takes precedence over an id, and 0 means "not given" for both. With both present
    // the row's id is kept and only the readability of the position is checked.
    if (*position) {
        MSElementDescr* descriptor = nullptr;
        if (!mdlElmdscr_read(&descriptor, *position, model, 0, nullptr))
            return false;
        if (!*id)
            *id = mdlElement_getID(&descriptor->el);
        mdlElmdscr_freeAll(&descriptor);
        return true;
    }
    if (!*id)
        return false;
    // With an id alone the element is looked up in the model and its reference supplies the
    // position.
    DgnModel* dgnModel = mdlModelRef_getDgnModel(model);
    ElementRef ref = dgnModel ? dgnModel_findElementByID(dgnModel, *id) : nullptr;
    if (!ref)
        return false;
    *position = elementRef_getFilePos(ref);
    return true;
}

// The element becomes the current error of the run.
void makeCurrentError(DgnModelRef* model, UInt32 position, UInt64 id, UInt32 offset)
{
    // Comes with its own copy of the symbology, which nameBySymbology reads afterwards. The
    // position is that of the outermost element; together with the id and the component offset it
    // marks the place from which a later search can resume.
    readSymbology(model, position, id, &gSettings.errorSymbology);
    gSettings.errorFilePos = position;
    gSettings.errorElementId = id;
    gSettings.lastErrorElementId = id;
    gSettings.errorComponentOffset = offset;
    gSettings.resumeFilePos = position;
}

// Works from the run's settings alone, so makeCurrentError has to come first.
void showCurrentError(DgnModelRef* model)
{
    tools_presentElement(gSettings.errorElementId, model, gSettings.errorFilePos, CONFORMDIALOG_ID);
}

// The description of the current error's symbology as the run's feature
// name: cut at its last line feed that fits.
void nameBySymbology()
{
    char* name = gSettings.dialog.conform.cFullFeatureNameA;
    // Emptied first, so a failed allocation leaves no name from an earlier element.
    name[0] = 0;
    // Zeroed memory from the host's allocator; it must go back through dlmSystem_mdlFree, which
    // happens as soon as the description is built.
    TLLIB_SYMBOLOGYFEATURE* feature =
        static_cast<TLLIB_SYMBOLOGYFEATURE*>(dlmSystem_mdlCalloc(1, sizeof(TLLIB_SYMBOLOGYFEATURE)));
    if (!feature)
        return;
    featureDefine_featureFromSymbology(feature, &gSettings.errorSymbology);
    TChar* description = nullptr;
    featureText_getFullDescription(&description, &feature->settings, u"\n", 48, false, true, 0, false, false, false);
    dlmSystem_mdlFree(feature);
    // One byte of the field is kept for the terminating zero.
    constexpr size_t LIMIT = sizeof(gSettings.dialog.conform.cFullFeatureNameA) - 1;
    std::string text = tlConv_toNarrow(description);
    tlStringDynamic_free(&description);

    if (text.size() > LIMIT) {
        // The search runs backwards from index LIMIT, and the line feed itself is dropped, so what
        // remains never exceeds LIMIT bytes. With a LIMIT of 99 and line feeds at 40, 80 and 120,
        // the cut is at 80 and 80 bytes stay.
        size_t cut = text.rfind('\n', LIMIT);
        if (cut != std::string::npos)
            text.resize(cut);
    }
    // The dialog's field holds LIMIT bytes: a description without a line
    // feed that fits is cut at its last whole character.
    (void)tlConv_copyNarrowN(name, LIMIT + 1, text);
}

// Where a file the report names lies now: as named, else by its name in
// MS_DEF (also for a path shortened with "..."). Empty when it is nowhere.
std::u16string locateDesignFile(const TChar* named)
{
    if (std::filesystem::exists(tlTCharPath_fromText(named)))
        return named;
    // Only the file name and extension are kept, so a folder part shortened with "..." does no
    // harm. For a name ending in "...\plan.dgn" the candidate is plan.dgn directly in the MS_DEF
    // folder.
    TChar name[256] = {}, extension[64] = {}, folder[512] = {};
    tlFile_parseName(named, nullptr, nullptr, name, extension);
    if (tlConfig_getSingleExpandedPath(folder, u"$(MS_DEF)", 512) != TLLIB_SUCCESS || !folder[0])
        return {};
    // The dot is put in only when there is an extension, so a name without one gets no trailing
    // dot.
    std::filesystem::path candidate =
        tlTCharPath_fromText(folder) /
        tlTCharPath_fromText(std::u16string(name) + (extension[0] ? u"." : u"") + extension);
    return std::filesystem::exists(candidate) ? tlTCharPath_toText(candidate) : std::u16string();
}

bool isActiveFile(const TChar* path)
{
    TChar active[512] = {};
    tlDgnFile_getFileNameFromModel(active, tlDgnFile_getActiveModel());
    // Compares the files themselves, not the spelling of their paths. With the error_code overload
    // a file that cannot be examined does not throw; it counts as "not the active file", and the
    // driver then tries to open it.
    std::error_code error;
    return std::filesystem::equivalent(tlTCharPath_fromText(active), tlTCharPath_fromText(path), error);
}

// Opens the design file and model of the row: 0 opened; 0x8000 when the
// file cannot be found (a warning) or opened (the information log).
int openRowDesignFile(const ConformFindReportRow& row)
{
    // The resolved path is used for opening, while the warning shows the name as the report gives
    // it.
    std::u16string path = locateDesignFile(row.designFile);
    if (path.empty()) {
        errorMsg_logMessageV(-112, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Can't locate design file from shortened path:\n '%s'.\n\nYou will need to "
                             u"manually open the design file.",
                             row.designFile);
        return TLLIB_ERROR;
    }
    // A blank model name is passed as null. After success the active model is a different one, so
    // any model reference fetched earlier must not be used further.
    if (mdlSystem_newDesignFileAndModel(path.c_str(), row.modelName[0] ? row.modelName : nullptr) != SUCCESS) {
        TChar text[768];
        tlTChar_snprintf(text, 768, u"WARNING: '%s is not a valid design file. This file will be skipped.",
                         path.c_str());
        generalLog_write(true, 1, u"%s\n", text);
        return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}

// What the report row says when it names no element.
int answerRowError(const ConformFindReportRow& row, bool interactive)
{
    // Handled in both modes, as a dialog or as a message centre line. The result is TLLIB_ERROR on
    // every path, since no element was found.
    if (isBorderError(row.errorText)) {
        const TChar* text =
            u"Elements outside the border can only be viewed or modified individually from the Error List report.";
        if (interactive)
            errorMsg_logInfoLarge(text);
        else
            messageCentre(text);
        return TLLIB_ERROR;
    }
    if (!interactive)
        return TLLIB_ERROR;
    if (std::strcmp(row.errorText, "INVALID DESIGN FILE NAME") == 0)
        errorMsg_logInfo(u"You will need to close this design file and rename it from Windows Explorer in order to "
                         u"fix this problem.");
    // The command is queued rather than run here, so it takes effect after the driver has returned
    // to the host.
    for (const auto& rowCommand : ROW_COMMANDS)
        if (std::strcmp(row.errorText, rowCommand.error) == 0)
            mdlDialog_cmdNumberQueue(false, rowCommand.command, nullptr, CMDQUEUE_ALL_TASKS);
    return TLLIB_ERROR;
}

// A row without a feature that names its element: the element is the
// current error, named by its symbology.
int showRowElement(const ConformFindReportRow& row, DgnModelRef* model, bool interactive)
{
    UInt32 position = 0;
    UInt64 id = 0;
    // A row that names no element, or one the model no longer has, is answered by its error text
    // instead.
    if (!locateRowElement(model, row, &position, &id))
        return answerRowError(row, interactive);
    // The order matters: the name is built from the symbology stored here, and the presentation
    // reads the position and id.
    makeCurrentError(model, position, id, 0);
    nameBySymbology();
    if (interactive) {
        if (isBorderError(row.errorText))
            messageCentre(u"Found element outside border shape");
        showCurrentError(model);
    }
    return TLLIB_SUCCESS;
}

// Skip continues with the next match, while Cancel ends the search as if nothing had been found.
enum class Conforming
{
    Show,
    Skip,
    Cancel
};

// An element that also matches another loaded feature: shown while the
// user has not asked to skip such elements; skipped without a question
// once the question is switched off; else the user is asked.
Conforming askShowConforming(UInt32 position, const TLLIB_SYMBOLOGYFEATURE* other)
{
    // Two switches decide before any question: with the first off the element is shown, and with
    // the first on and the question disabled it is skipped.
    if (!gSettings.dialog.viewReport.biDontShowConformingElms)
        return Conforming::Show;
    if (gSettings.dialog.prompts.disabled.iDisplayConformingElms)
        return Conforming::Skip;
    char fullName[1024] = {};
    feature_buildFullPathNameAN(fullName, other, false, false, sizeof(fullName) - 1);
    std::u16string name = tlConv_fromNarrow(fullName);
    TChar message[1400];
    tlTChar_snprintf(message, 1400,
                     u"A matching element was found at file position %d that also matches defined feature:\n "
                     u"'%s'.\n\nDisplay this element?",
                     static_cast<int>(position), name.c_str());
    // Preset to 1, the second choice, so skipping is preselected; 0 is the first choice, showing.
    int chosen = 1, toggle = 0;
    int answer = tlDialogMsgBox_radioOKCancel(
        &chosen, &toggle, u"Show Conforming Features?", message, u"Show matching elements that also conform",
        u"Skip matching elements that also conform", nullptr, nullptr, u"Do not show this message in the future.",
        TLDIALOG_MSGBOX_ICON_QUESTION);
    // Cancelling leaves both settings untouched, even if the check box was ticked.
    if (answer != ACTIONBUTTON_OK)
        return Conforming::Cancel;
    // The answer is remembered: choosing to show clears the switch, and later conforming elements
    // are then shown without a question.
    gSettings.dialog.viewReport.biDontShowConformingElms = chosen == 1 ? 1 : 0;
    if (toggle)
        gSettings.dialog.prompts.disabled.iDisplayConformingElms = 1;
    // The viewer's menu shows both switches.
    tools_updateReportViewer();
    return chosen == 1 ? Conforming::Skip : Conforming::Show;
}

// The loaded feature other than the one sought that the element matches;
// null when none.
const TLLIB_SYMBOLOGYFEATURE* otherMatch(DgnModelRef* model, UInt32 position, UInt64 id,
                                         const TLLIB_SYMBOLOGYFEATURE* feature, bool allowRanges)
{
    ELEMENT_SYMBOLOGY symbology;
    // An element whose symbology cannot be read is treated as matching nothing else, so the driver
    // reports it as found.
    if (readSymbology(model, position, id, &symbology) != TLLIB_SUCCESS)
        return nullptr;
    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    TLLIB_SYMBOLOGYFEATURE* other =
        tlSymb_findMatchingFeatureExt(gSettings.featureTableRoot, &symbology, allowRanges, gSettings.UseScale != 0,
                                      gSettings.ActiveScale, comSymb_getGlobalErrorUors(), tools_getErrorScale(model),
                                      gSettings.MultiScale != 0, multiScales.c_str(), model);
    // Compared by address, so the sought feature must be the entry of the loaded table itself; an
    // equal copy would count as another feature.
    return other == feature ? nullptr : other;
}

// A found component whose outermost element is a named cell (of a kind the
// configuration checks) or a complex element that is not entered belongs
// to that element: what the element conforms to decides.
bool judgedByHeader(DgnModelRef* model, UInt32 headerPos)
{
    // Used for finds with a component offset above 0. If the header cannot be read the answer is
    // false, and the component is judged by itself.
    MSElementDescr* header = nullptr;
    if (!mdlElmdscr_read(&header, headerPos, model, 0, nullptr))
        return false;
    const CONFIG_SETTINGS& config = gSettings.config;
    int type = mdlElement_getType(&header->el);
    bool byHeader = false;
    if (type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCellDef)
        byHeader = !(type == ELMTYPE_CellHeader && tlElm_isOrphanCell(&header->el)) &&
                   (type != ELMTYPE_CellHeader || config.bCheckCells) &&
                   (type != ELMTYPE_SharedCellDef || config.bCheckSharedCellDef);
    else if (type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain || type == ELMTYPE_ComplexShape)
        byHeader = !config.bCheckComplexComponents;
    else
        for (int never : NEVER_ENTERED)
            byHeader = byHeader || type == never;
    mdlElmdscr_freeAll(&header);
    return byHeader;
}

// The driver's progress in the completion bar: each element found is a
// match of the run's statistics; the bar shows their count by position.
void showMatchProgress(DgnModelRef* model, UInt32 position)
{
    // Raised for each element found, before it is known whether the user will skip it, so the
    // count can exceed the number of elements shown.
    gSettings.conformStats.matched += 1;
    UInt32 graphicStart = 0, graphicEnd = 0;
    tlDgnFile_getGraphicElmPos(model, &graphicStart, &graphicEnd);
    Int64 span = static_cast<Int64>(graphicEnd) - graphicStart;
    int percent = static_cast<int>((static_cast<Int64>(position) - graphicStart) * 100 / (span == 0 ? 1 : span));
    TChar text[128];
    tlTChar_snprintf(text, 128, u"Conforming %d matches...", gSettings.conformStats.matched);
    // Clamped because a position outside the graphic range would give a percentage below 0 or
    // above 100.
    tlDialog_statusUpdateCompletionBar(text, std::clamp(percent, 0, 100));
    tlSystem_pumpMessages();
}

// Declared ahead because findNext, which wraps it with the completion bar, comes first.
UInt64 findNextMatch(const ConformFindSelection& selection, const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model,
                     UInt32* foundPos, UInt32* foundOffset);

// The next element of the feature from the start position, asking about
// elements that also conform; the found id (0 none or cancelled) with its
// position and component offset. With the completion bar the bar shows the
// matches while the search runs.
UInt64 findNext(const ConformFindSelection& selection, const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model,
                UInt32* foundPos, UInt32* foundOffset)
{
    if (!selection.useCompletionBar)
        return findNextMatch(selection, feature, model, foundPos, foundOffset);
    // Opened and closed around the whole search, so each way out of findNextMatch, including an
    // abort, still closes the bar.
    tlDialog_statusOpenCompletionBar(u"Conforming 0 matches...");
    UInt64 found = findNextMatch(selection, feature, model, foundPos, foundOffset);
    tlDialog_statusCloseCompletionBar();
    return found;
}

UInt64 findNextMatch(const ConformFindSelection& selection, const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model,
                     UInt32* foundPos, UInt32* foundOffset)
{
    // Taken from the conform dialog at the start of the search; options not set here stay off.
    ConformFindOptions options{};
    options.allowRanges = gSettings.dialog.conform.scanType.iAllowRanges != 0;
    options.clipFence = gSettings.dialog.conform.iClipFence != 0;
    options.selectionOnly = gSettings.dialog.conform.iSelectionSet != 0;
    options.invertSelection = gSettings.dialog.conform.iSelectionSetInvert != 0;
    // These three carry the resume point from one round of the loop to the next.
    // conformFind_byFeature updates them on each match, so going round again searches on behind
    // the element just rejected.
    UInt32 position = selection.startPos;
    UInt64 lastId = selection.lastElementId;
    UInt32 lastOffset = selection.lastComponentOffset;
    for (;;) {
        // The ranges option is used twice: for turning the level range into a filter and for
        // comparing symbology.
        UInt64 found = conformFind_byFeature(feature, options.allowRanges, model, &position, &options,
                                             comSymb_getGlobalErrorUors(), tools_getErrorScale(model), &lastId,
                                             &lastOffset, foundPos);
        *foundOffset = lastOffset;
        if (found && selection.useCompletionBar) {
            showMatchProgress(model, *foundPos);
            if (mainUtility_handleUserAbort(u"Abort Scanning Design file ?", gSettings.bGraphicsMode != 0))
                return 0;
        }
        if (!found || !selection.testOtherFeatures)
            return found;
        // Offset 0 is the outermost element itself, so only components are checked against their
        // header first.
        if (*foundOffset > 0 && judgedByHeader(model, *foundPos)) {
            MSElementDescr* header = nullptr;
            UInt64 headerId = 0;
            UInt32 next = 0;
            if (mdlElmdscr_read(&header, *foundPos, model, 0, &next)) {
                headerId = mdlElement_getID(&header->el);
                mdlElmdscr_freeAll(&header);
            }
            // The jump needs a following position that is really larger; otherwise the loop would
            // start again at the same element. If the header matches no other feature, the
            // component is tested by itself below.
            if (headerId && next > *foundPos && otherMatch(model, *foundPos, headerId, feature, options.allowRanges)) {
                // On past the conforming element.
                position = next;
                lastId = 0;
                lastOffset = 0;
                continue;
            }
        }
        const TLLIB_SYMBOLOGYFEATURE* other = otherMatch(model, *foundPos, found, feature, options.allowRanges);
        if (!other)
            return found;
        switch (askShowConforming(*foundPos, other)) {
        case Conforming::Show: return found;
        case Conforming::Cancel: return 0;
        // Leaves the switch and searches on from the same outermost element. After skipping a
        // component at offset 300, the next round tests the later components of that element
        // first.
        case Conforming::Skip: break;
        }
    }
}

void explainNotFound(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    TChar* description = nullptr;
    // The description is allocated for this function and freed after the message has been shown.
    // If none comes back, the message prints an empty text in its place.
    featureText_getFullDescription(&description, &feature->settings, u"\n", 0, false, true, 0, false, false, false);
    std::u16string typeName = feature_getFeatureTypeName(feature->settings.featureType);
    errorMsg_logMessageV(
        -120, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
        u"A matching %s feature was not found in the current model with these settings:\n%s\n\nCheck the Info and "
        u"Design File Reports to make sure that:\na) The active Drawing Scale matches the reported scale\nb) The "
        u"report is up to date.\nc) The 'Allow Ranges' option is turned ON.\nd) There is no active fence to "
        u"restrict the search area.",
        typeName.c_str(), description ? description : u"");
    tlStringDynamic_free(&description);
}

// The feature sought: the caller's, the feature list's selection, or the
// report row's.
const TLLIB_SYMBOLOGYFEATURE* featureSought(const ConformFindSelection& selection)
{
    // A feature given by the caller wins even in a report run. In a report run without one, the
    // feature list's selection is ignored, and null for a row without a feature leads the driver
    // to showRowElement.
    if (selection.feature)
        return selection.feature;
    if (selection.fromReport)
        return selection.reportRow ? selection.reportRow->feature : nullptr;
    return featureTable_getSelectedFeature(gSettings.featureTableRoot);
}

}  // namespace

// Resolves the model and the feature, then takes the element from the report row or searches for
// it, and stores it as the current error. Returns TLLIB_SUCCESS only when an element was found.
int conformFind_bySelection(const ConformFindSelection* selection)
{
    if (!selection)
        return TLLIB_ERROR;
    // The viewer's selected row reaches the driver through
    // selection->reportRow (no row: nothing to find).
    if (selection->fromReport && !selection->reportRow)
        return TLLIB_ERROR;
    const ConformFindReportRow* row = selection->fromReport ? selection->reportRow : nullptr;
    if (selection->interactive)
        tools_stopPresentation(true);
    // Done before the active model is fetched below, because opening the row's file replaces it. A
    // failure ends the run before any of its state is touched.
    if (row && row->designFile[0] && !isActiveFile(row->designFile) && openRowDesignFile(*row) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    MultiFind multiFind;
    // The run's state starts from the caller's last find, with the resume position and name
    // cleared, so a run that finds nothing leaves no position or name from the one before.
    gSettings.errorModelRef = model;
    gSettings.resumeFilePos = 0;
    gSettings.lastErrorElementId = selection->lastElementId;
    gSettings.errorComponentOffset = selection->lastComponentOffset;
    gSettings.dialog.conform.cFullFeatureNameA[0] = 0;

    const TLLIB_SYMBOLOGYFEATURE* feature = featureSought(*selection);
    if (!feature)
        return row ? showRowElement(*row, model, selection->interactive) : TLLIB_ERROR;
    feature_buildFullPathNameAN(gSettings.dialog.conform.cFullFeatureNameA, feature, false, false,
                                sizeof(gSettings.dialog.conform.cFullFeatureNameA) - 1);
    // A row that pinpoints its element needs no search.
    UInt32 foundPos = 0, foundOffset = 0;
    UInt64 found = 0;
    // When the row cannot be located, its id may still be left in "found"; the search result
    // overwrites it, so a stale id is not taken for a match.
    if (!row || !locateRowElement(model, *row, &foundPos, &found))
        found = findNext(*selection, feature, model, &foundPos, &foundOffset);
    if (found)
        makeCurrentError(model, foundPos, found, foundOffset);
    if (selection->interactive) {
        // Relies on the full name written to the settings above.
        showFoundOrEnd(feature, found != 0);
        if (found) {
            showCurrentError(model);
        } else {
            tools_stopPresentation(true);
            // The long explanation appears only when the search covered the model from its start.
            // A continued search that runs out just reports the end of the file.
            if (selection->startPos == 0 && selection->testOtherFeatures)
                explainNotFound(feature);
        }
    }
    return found ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Meant to be called for one table entry at a time: groups are passed over with 0, and a nonzero
// return tells the caller that the user cancelled.
int featureFunc_checkNotFound(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t unused)
{
    if (!entry || feature_isGroup(entry))
        return 0;
    UInt32 start = 0;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    // All options stay off, so neither fence nor selection narrows the search, and it starts at
    // position 0. Level ranges are off too: a feature that checks its level is looked up by its
    // level name.
    ConformFindOptions options{};
    if (conformFind_byFeature(entry, false, model, &start, &options, comSymb_getGlobalErrorUors(),
                              tools_getErrorScale(model), nullptr, nullptr, nullptr) == 0)
        entry->flags |= FEATURE_FLAG_NOT_FOUND;
    return mdlSystem_extendedAbortRequested() ? TLLIB_ERROR : 0;
}
