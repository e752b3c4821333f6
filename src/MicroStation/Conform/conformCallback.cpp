// conformCallback: the per-element callback of the conform scan.
#include "conformCallback.h"

#include <cstring>
#include <string>

#include "comSymb.h"
#include "conform.h"
#include "conformDialog.h"
#include "conformIndex.h"
#include "conformTypes.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "feature.h"
#include "flatList.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlSystemRun.h"
#include "msDialog.h"
#include "msTcb.h"
#include "tlClip.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlElmdscr.h"
#include "tlSelect.h"
#include "tlSymb.h"
#include "tlSystem.h"
#include "tlTChar.h"
#include "tools.h"

namespace {

// Matches each scanned element's symbology against the loaded features and stops the scan at the
// first one that fits none. Each descriptor passes the period, type, area and start-position
// tests, which fill a Decision; what survives goes to checkElement, and components follow by
// recursion through walk. Progress lives in the shared context and in gSettings: the error fields
// recorded by reportError are read again by the next pass, so that it continues behind the
// reported element or component. A result other than 0 travels straight up the recursion and out
// of the callback.
const TChar* const ABORT_PROMPT = u"Abort Scanning Design file ?";
constexpr UInt32 HEADER_FLAG_COMPLEX_OWNED = 0x400;  // header word: a component the scan may meet alone

// Complex elements whose components are never walked.
constexpr int NEVER_WALKED[] = {18, 19, 23, 24, 27, 105};

// The switches of one element (steps 5 to 14).
struct Decision
{
    // The tests only ever clear this, so one failed test is enough to keep the element from being
    // matched.
    bool check = true;
    // Independent of check: an element can fail its own test while its components are still
    // walked.
    bool noDescend = false;
    // Bars the element from matching but leaves its components open. An orphan cell is still
    // matched despite it.
    bool notItself = false;
};

// The last file position the callback saw, across passes: a resumed pass
// meets the reported element again.
UInt32& lastSeenPos()
{
    static UInt32 position = 0;
    return position;
}

UInt32 positionOf(MSElementDescr* d) { return elementRef_getFilePos(d->h.elementRef); }

bool isComplexComponent(MSElementDescr* d) { return (d->el.ehdr.flags & ELMFLAG_Component) != 0; }

// A nested header carries both flags and counts as a component here, so only the outermost header
// passes.
bool isComplexHeader(MSElementDescr* d) { return (d->el.ehdr.flags & ELMFLAG_Complex) != 0 && !isComplexComponent(d); }

// The component offset of d inside the header being walked.
UInt32 componentOffset(ConformGetNextErrorS* c, MSElementDescr* d)
{
    if (!c->headerDescriptor || c->headerDescriptor == d)
        return 0;
    // The ID map is tried first. Without a map, or without a hit in it, the offset is found from
    // the descriptor tree; a negative result becomes 0, the same value the header itself gets.
    int offset = 0;
    if (c->componentMap)
        offset = tlElmdscr_getOffsetFromIDMap(mdlElement_getID(&d->el), c->componentMap, c->componentMapCount, 0);
    if (offset <= 0)
        offset = tlElmdscr_componentOffset(c->headerDescriptor, d, c->model);
    return offset > 0 ? static_cast<UInt32>(offset) : 0;
}

void applyTypeRules(Decision& decision, MSElementDescr* d, bool orphan)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    int type = mdlElement_getType(&d->el);
    if (type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCellDef) {
        // An orphan cell skips the cell switches altogether, so its components are walked even
        // with bCheckCells off.
        if (orphan) {
            decision.notItself = true;
        } else if ((type == ELMTYPE_CellHeader && !config.bCheckCells) ||
                   (type == ELMTYPE_SharedCellDef && !config.bCheckSharedCellDef)) {
            decision.notItself = true;
            // Either switch keeps the descent open. With bAllowUnknownConformingCells alone,
            // checkElement closes it again once the cell has matched a feature or its components
            // have conformed.
            decision.noDescend = true;
        } else if (!config.bAllowUnknownConformingCells && !config.bCheckCellComponents) {
            decision.noDescend = true;
        }
    } else if (type == ELMTYPE_TextNode || type == ELMTYPE_ComplexChain || type == ELMTYPE_ComplexShape) {
        if (!config.bCheckComplexComponents)
            decision.noDescend = true;
    } else {
        for (int never : NEVER_WALKED)
            if (type == never)
                decision.noDescend = true;
    }
}

// Step 11: the fence, the reference clip, the scan borders, the selection.
bool insideArea(ConformGetNextErrorS* c, MSElementDescr* d, UInt32 position, Decision& decision)
{
    // A fence replaces the reference clip and the border clips, while the selection test applies
    // in both cases. A false result rejects just this descriptor: its components are still walked
    // and tested one by one, so a cell that fails can still have components checked.
    bool overlapMode = (tcb->fenceFlags & TCB_FENCE_Overlap) != 0;
    if (c->fenceClip) {
        if (mdlElement_getType(&d->el) == ELMTYPE_SharedCellDef) {
            decision.noDescend = true;
            return false;
        }
        if (!tlClip_isElemInside(d, c->fenceClip, overlapMode, nullptr, c->model))
            return false;
    } else {
        if (c->referenceClip && !tlClip_isElemInside(d, c->referenceClip, overlapMode, nullptr, c->model))
            return false;
        if (c->borderClips.count > 0 &&
            !tlClip_isElmDescrInsideAnyClipArray(d, &c->borderClips, 0, position, c->model, overlapMode))
            return false;
    }
    // Equal values reject. With invertSelection off, an unselected element gives false == false
    // and is dropped; with it on, a selected one gives true == true and is dropped. Components
    // pass the position of their top-level element and so share its selection state.
    if (c->selectionOnly && tlSelect_isElementSelected(position, c->model) == c->invertSelection)
        return false;
    return true;
}

// Step 12: elements before the graphic start position.
void beforeGraphicStart(ConformGetNextErrorS* c, MSElementDescr* d, UInt32 position, Decision& decision)
{
    // Components carry the position of their top-level element, so a whole complex element falls
    // on one side of the start.
    if (position >= c->graphicStart)
        return;
    int type = mdlElement_getType(&d->el);
    if (type == ELMTYPE_SharedCellDef)
        return;
    // A simple component of a shared cell definition that lies before the start must still be
    // checked, as the definition itself is let through above. It is dropped when definitions are
    // not to be checked.
    if (isComplexComponent(d) && !(d->el.ehdr.flags & ELMFLAG_Complex) &&
        !(d->el.ehdr.flags & HEADER_FLAG_COMPLEX_OWNED)) {
        MSElementDescr* header = c->headerDescriptor;
        if (header &&
            !(mdlElement_getType(&header->el) == ELMTYPE_SharedCellDef && !gSettings.config.bCheckSharedCellDef))
            return;
    }
    decision.check = false;
    decision.noDescend = true;
}

void showProgress(ConformGetNextErrorS* c, UInt32 position)
{
    int percent = tlDgnFile_getFilePercProgress(position, c->graphicStart, c->graphicEnd);
    // Redraws only when the whole percentage rises: at 42, further elements that also give 42 cost
    // no display update.
    if (percent <= c->lastPercent)
        return;
    c->lastPercent = percent;
    if (gSettings.hReportProgress && tlDialog_statusGetCompletionBarDBSP()) {
        tlDialog_statusUpdateCompletionBar(nullptr, percent);
        return;
    }
    TChar text[64];
    tlTChar_snprintf(text, 64, u"Scanning file... %d%%", percent);
    conformDialog_displayMLText(text);
}

// The returned struct points into multiScales, so the caller's string must outlive every use of
// the struct and stay unchanged meanwhile.
ConformScaleSettings scaleSettings(std::u16string& multiScales)
{
    multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    return {gSettings.UseScale != 0, gSettings.ActiveScale, gSettings.MultiScale != 0, multiScales.c_str()};
}

TLLIB_SYMBOLOGYFEATURE* findMatch(ConformGetNextErrorS* c, const ELEMENT_SYMBOLOGY* symbology)
{
    std::u16string multiScales;
    ConformScaleSettings scale = scaleSettings(multiScales);
    return conformIndex_findInPass(c->featureRoot, symbology, gSettings.dialog.conform.scanType.iAllowRanges != 0,
                                   scale.useScale, scale.activeScale, comSymb_getGlobalErrorUors(),
                                   tools_getErrorScale(c->model), scale.multiScale, scale.multiScales, c->model);
}

bool inIgnoreListGroup(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    // A negative group id switches the ignore list off. Only the direct parent is compared, so
    // features deeper below the group do not count.
    return gSettings.ignoreListGroupId >= 0 && feature->parent && feature->parent->id == gSettings.ignoreListGroupId;
}

// The error: the run fields, the candidates. 0x8000.
int reportError(ConformGetNextErrorS* c, MSElementDescr* d, UInt32 position, bool orphan, UInt64 unmatchedComponent)
{
    gSettings.errorModelRef = c->model;
    ++gSettings.conformStats.unmatched;
    gSettings.errorFilePos = position;
    MSElementDescr* error = d;
    // For an orphan cell the error moves to the component that failed. The symbology is read again
    // from it, because the candidates below are scored against c->symbology. If the component is
    // not found, the error stays on the cell.
    if (orphan && unmatchedComponent) {
        MSElementDescr* component = tlElm_findByIDInElmDescr(d, unmatchedComponent);
        if (component) {
            std::memset(c->symbology, 0, sizeof(*c->symbology));
            tlSymb_readFromElement(component, nullptr, positionOf(component), c->model, c->symbology);
            // A top-level cell has no header set yet. Without one the component offset would be 0,
            // and the next pass could not tell which components it has already passed.
            if (!c->headerDescriptor)
                c->headerDescriptor = d;
            error = component;
            gSettings.errorHeaderFilePos = position;
        }
    }
    UInt64 id = mdlElement_getID(&error->el);
    gSettings.errorElementId = id;
    gSettings.lastErrorElementId = id;
    // Needs the ID map while it is still alive; checkDescriptor frees it only after the walk has
    // returned.
    gSettings.errorComponentOffset = c->headerDescriptor ? componentOffset(c, error) : 0;
    if (c->buildCandidates) {
        // The candidates of the previous error are released before the new list takes their place.
        flatList_destroyList(&gSettings.matchCandidates);
        int featureType = feature_getFeatureTypeByElm(error, id, c->model);
        gSettings.matchCandidates = flatList_createList(c->featureRoot, featureType);
        flatList_scoreAll(gSettings.matchCandidates, c->symbology);
    }
    // Keeps the first error's id when the context already holds one.
    if (c->foundElementId == 0)
        c->foundElementId = id;
    return TLLIB_ERROR;
}

// Step 15: checking an element. 0, or 0x8000 at an error.
int checkElement(ConformGetNextErrorS* c, MSElementDescr* d, UInt32 position, bool orphan, Decision& decision)
{
    // The buffer is shared by all elements of the pass, so values of the previous element must not
    // remain in it.
    std::memset(c->symbology, 0, sizeof(*c->symbology));
    tlSymb_readFromElement(d, nullptr, position, c->model, c->symbology);
    int type = mdlElement_getType(&d->el);
    const CONFIG_SETTINGS& config = gSettings.config;
    TLLIB_SYMBOLOGYFEATURE* match = findMatch(c, c->symbology);
    bool noteCell = (c->symbology->cellFlags & CELL_FLAG_NOTE) != 0;
    if (match) {
        // A matching orphan cell is neither counted nor closed; its components are judged on their
        // own. A note cell is the exception and is accepted as a whole.
        if (orphan && !noteCell)
            return 0;
        if ((type == ELMTYPE_CellHeader && orphan && noteCell) ||
            ((type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCellDef) && !config.bCheckCellComponents))
            decision.noDescend = true;
        // An ignored element raises no error, yet it adds to both the ignored and the unmatched
        // count.
        if (inIgnoreListGroup(match)) {
            ++gSettings.conformStats.ignored;
            ++gSettings.conformStats.unmatched;
        } else {
            ++gSettings.conformStats.matched;
        }
        return 0;
    }
    // A definition without a match is no error in itself; any error comes from its components.
    if (type == ELMTYPE_SharedCellDef)
        return 0;
    // A cell that matches no feature may still conform through its components. Hatched cells are
    // excluded from this while patterns are checked.
    if (type == ELMTYPE_CellHeader && config.bAllowUnknownConformingCells &&
        (!config.bCheckPatterns || !c->symbology->isHatched)) {
        std::u16string multiScales;
        ConformScaleSettings scale = scaleSettings(multiScales);
        UInt64 unmatched = 0;
        if (conform_matchCellComponents(d, c->model, position, c->featureRoot,
                                        gSettings.dialog.conform.scanType.iAllowRanges != 0,
                                        comSymb_getGlobalErrorUors(), tools_getErrorScale(c->model), &scale,
                                        &gSettings.conformStats, &unmatched)) {
            ++gSettings.conformStats.matched;
            decision.noDescend = true;
            return 0;
        }
        // Only the orphan path uses the id of the failing component; an ordinary cell is reported
        // as itself further down.
        if (orphan)
            return reportError(c, d, position, true, unmatched);
    }
    if (orphan)
        return 0;
    return reportError(c, d, position, false, 0);
}

int walk(ConformGetNextErrorS* c, MSElementDescr* d, UInt32 topPos);

// Steps 1 to 16 for one descriptor; its components by recursion.
int checkDescriptor(ConformGetNextErrorS* c, MSElementDescr* d, UInt32 topPos)
{
    ++c->elementsVisited;
    UInt64 id = mdlElement_getID(&d->el);
    // An abort returns 0, the same as no error, and leaves the position and error fields
    // untouched.
    if (mainUtility_handleUserAbort(ABORT_PROMPT, gSettings.bGraphicsMode != 0))
        return 0;
    UInt32 position = topPos;
    if (position > gSettings.resumeFilePos) {
        if (!isComplexComponent(d))
            c->headerDescriptor = nullptr;
        gSettings.errorComponentOffset = 0;
    }
    if (!isComplexComponent(d)) {
        c->headerDescriptor = nullptr;
        // A higher position means another element, for which the stored offset has no meaning. At
        // an equal position the offset can survive, which lets a resumed pass skip the components
        // already dealt with.
        if (position > lastSeenPos())
            gSettings.errorComponentOffset = 0;
    }
    lastSeenPos() = position;
    UInt32 offset = componentOffset(c, d);

    Decision decision;
    const SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    if (period.bActiveDate1 &&
        !tlDgnFile_isWithinScanPeriod(d->el.ehdr.lastModified, c->periodStart1, c->periodEnd1, c->periodStart2,
                                      c->periodEnd2, period.bActiveDate1 && period.bActiveDate2, c->periodUntil,
                                      period.iOperator, period.iOrSelector)) {
        ++gSettings.conformStats.outsidePeriod;
        decision.check = false;
        decision.noDescend = true;
    }
    // Set for every element before the checks, so that reportError finds the header position
    // already in place.
    gSettings.errorHeaderFilePos = isComplexComponent(d) ? topPos : isComplexHeader(d) ? position : 0;
    int type = mdlElement_getType(&d->el);
    bool orphan = type == ELMTYPE_CellHeader && tlElm_isOrphanCell(&d->el);
    applyTypeRules(decision, d, orphan);
    // The display properties are read only for graphic elements, hence the order of the tests.
    if (decision.check && (d->el.ehdr.flags & ELMFLAG_Graphic) && (d->el.hdr.dhdr.props & DISPPROP_Invisible)) {
        decision.check = false;
        decision.noDescend = true;
    }
    // With a stored offset of 3, the header (0) and components 1 to 3 are skipped and component 4
    // is the next one checked. Skipping affects the check alone; the descent below still takes
    // place, otherwise component 4 would never be reached.
    bool reported = (gSettings.errorComponentOffset != 0 && offset <= gSettings.errorComponentOffset) ||
                    id == gSettings.lastErrorElementId;
    if (!reported) {
        tlSystem_pumpMessages();
        // An element already ruled out counts as inside, which spares the clip tests and still
        // lets the unsupported case below stop the descent.
        bool inside = !decision.check || insideArea(c, d, position, decision);
        if (decision.check && !inside)
            decision.check = false;
        beforeGraphicStart(c, d, position, decision);
        showProgress(c, position);
        const CONFIG_SETTINGS& config = gSettings.config;
        if (type == ELMTYPE_SharedCell && config.bCheckSharedCellDef && config.bAllowUnknownConformingCells)
            decision.notItself = true;
        bool supported = tlSymb_elmIsSupported(&d->el, true, position, c->model, false) &&
                         tlSymb_elmIsScannedFor(d, position, c->model);
        if ((orphan || !decision.notItself) && decision.check && supported) {
            if (checkElement(c, d, position, orphan, decision) != 0)
                return TLLIB_ERROR;
        } else if (inside && !supported && !decision.notItself) {
            decision.noDescend = true;
        }
    }
    if (decision.noDescend || !d->h.isHeader || !d->h.firstComponent)
        return 0;
    bool ownMap = false;
    if (!c->headerDescriptor || c->headerDescriptor == d) {
        c->headerDescriptor = d;
        // Only the outermost header builds the map. Nested headers find headerDescriptor set to
        // another descriptor and reuse it, and ownMap makes the builder the one that frees it,
        // also after an error.
        if (!c->componentMap) {
            tlElmdscr_buildOffsetFromIDMap(d, &c->componentMap, &c->componentMapCount, c->model);
            ownMap = c->componentMap != nullptr;
        }
    }
    int result = walk(c, d->h.firstComponent, topPos);
    if (ownMap)
        tlElmdscr_freeOffsetFromIDMap(&c->componentMap, &c->componentMapCount);
    return result;
}

// Step 17: the descriptors of a chain in turn.
int walk(ConformGetNextErrorS* c, MSElementDescr* d, UInt32 topPos)
{
    for (; d; d = d->h.next) {
        int result = checkDescriptor(c, d, topPos);
        if (result != 0)
            return result;
    }
    return 0;
}

}  // namespace

int conformCallback_elmDscr(MSElementDescr* descriptor, void* context, ScanCriteria*)
{
    auto* c = static_cast<ConformGetNextErrorS*>(context);
    if (!c || !descriptor)
        return 0;
    mdlSystem_extendedAbortEnable(true);
    int result = 0;
    // Each top-level descriptor supplies its own file position, whereas walk hands one position to
    // all components.
    for (MSElementDescr* d = descriptor; d && result == 0; d = d->h.next)
        result = checkDescriptor(c, d, positionOf(d));
    // Reached after an error as well, so the extended abort is switched off again on each path
    // that switched it on.
    mdlSystem_extendedAbortEnable(false);
    return result;
}
