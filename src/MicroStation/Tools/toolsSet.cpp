// toolsSet: rewriting elements so that they take a feature's settings.
#include "toolsSet.h"

#include <cstring>
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "comSymb.h"
#include "comSymbWrite.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureSettings.h"
#include "featureTable.h"
#include "locate.h"
#include "mainSettings.h"
#include "mdlAssoc.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModify.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "mdlSystemRun.h"
#include "msapiCell.h"
#include "msOutput.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlSelect.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsLocate.h"
#include <memory>

namespace {
// The conform run's place, kept across a rewrite made while it is paused.
struct ErrorPosition
{
    UInt32 filePos;
    UInt64 elementId;
    UInt32 componentOffset;
    DgnModelRef* model;
    UInt32 headerFilePos;
};

// The braces fill ErrorPosition by position, so this list must keep the order of the struct's
// fields. The model pointer is copied as it is; nothing here takes ownership of it.
ErrorPosition saveErrorPosition()
{
    return {gSettings.errorFilePos, gSettings.errorElementId, gSettings.errorComponentOffset, gSettings.errorModelRef,
            gSettings.errorHeaderFilePos};
}

// Counterpart of saveErrorPosition. toolsSet_setElementByFeature calls it on both ways out after
// the save, so a field added to the struct has to be added here and in the save as well.
void restoreErrorPosition(const ErrorPosition& saved)
{
    gSettings.errorFilePos = saved.filePos;
    gSettings.errorElementId = saved.elementId;
    gSettings.errorComponentOffset = saved.componentOffset;
    gSettings.errorModelRef = saved.model;
    gSettings.errorHeaderFilePos = saved.headerFilePos;
}

// Walks the sibling chain below the descriptor and recurses into each child; the descriptor itself
// is not counted. A header holding two lines and a nested header with three lines gives 1 + 1 + (1
// + 3) = 6.
int countDescendants(const MSElementDescr* descriptor)
{
    int count = 0;
    for (const MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
        count += 1 + countDescendants(c);
    return count;
}

// A complex element counts once and each component written; a simple one
// counts as changed.
void countRewrite(const MSElementDescr* descriptor, UInt64 componentId)
{
    ScanStats& stats = gSettings.conformStats;
    // Having no first component is the test for a simple element, so a header without children
    // also lands here and adds one to changed.
    if (!descriptor->h.firstComponent) {
        ++stats.changed;
        return;
    }
    // With componentId 0 the whole descriptor is the target. The cast is there because the finder
    // takes a non-const pointer; the descriptor is only read.
    const MSElementDescr* target =
        componentId ? tlElm_findByIDInElmDescr(const_cast<MSElementDescr*>(descriptor), componentId) : descriptor;
    // For the whole element the header is left out of the number, as complexChanged stands for it;
    // a named component counts itself plus everything below it. A header with four lines adds 1 to
    // complexChanged and 4 to both componentsChanged and changed.
    int components = target == descriptor ? countDescendants(descriptor) : 1 + countDescendants(target);
    ++stats.complexChanged;
    stats.componentsChanged += components;
    stats.changed += components;
}
}  // namespace

// ---- the writes the conform change shares ----

namespace {
// A complex element of more components than this shows the completion bar.
constexpr int LARGE_COMPLEX_COMPONENTS = 100;
constexpr const TChar* LARGE_COMPLEX_TEXT = u"Processing large complex element...";

// The share of a large complex element's components done, on the
// completion bar (opened with the first component).
void showComponentShare(ConformComponentWrite* c)
{
    // Exactly 100 components still show no bar; 101 do. In that small case componentIndex is not
    // advanced either, which toolsSet_writeMatchingComponents relies on to know whether a bar was
    // opened.
    if (c->componentTotal <= LARGE_COMPLEX_COMPONENTS)
        return;
    if (c->componentIndex == 0)
        tlDialog_statusOpenCompletionBar(LARGE_COMPLEX_TEXT);
    // Counted up before the share is worked out, so the last component reaches 100 rather than
    // stopping short. With 250 components the 50th gives 50 * 100 / 250 = 20.
    ++c->componentIndex;
    tlDialog_statusUpdateCompletionBar(nullptr, (c->componentIndex * 100) / c->componentTotal);
}
}  // namespace

// Callback that mdlModify_elementSingle runs over the components of one complex element. Its
// return value tells the host whether the component was replaced or stays as it is, and the
// running totals are kept in the ConformComponentWrite passed as context.
int conform_writeSymOnMatch(MSElement* element, void* context, DgnModelRef* model, MSElementDescr* descriptor,
                            MSElementDescr** newDescriptor)
{
    auto* c = static_cast<ConformComponentWrite*>(context);
    // Nested headers are passed over, since only their leaf components are rewritten. The conform
    // run's place must be set as well: with errorFilePos at 0 each component would be reported as
    // unchanged, which is why toolsSet_setElementByFeature fills it before starting the walk.
    if (!c || !element || !descriptor || descriptor->h.isHeader || gSettings.errorFilePos == 0)
        return MODIFY_STATUS_NOCHANGE;
    showComponentShare(c);
    ELEMENT_SYMBOLOGY found{};
    // The symbology is read from the component's own descriptor but with the header's file
    // position, because a component is addressed through its complex element.
    tlSymb_readFromElement(descriptor, nullptr, c->headerFilePos, model, &found);
    // This test decides which components are touched: one whose symbology does not match the
    // search feature is left as it was, even though it belongs to the same complex element.
    if (!feature_matchBySymbology(c->search, &found, false, false, 1.0, comSymb_getGlobalErrorUors(),
                                  tools_getErrorScale(model), false, nullptr, nullptr, nullptr, model))
        return MODIFY_STATUS_NOCHANGE;
    // The writer is given the symbology found on this component, not the one searched for, so it
    // starts from the component's real values where the match allowed a difference.
    SYMBOLOGY_WRITE_PARAMS params =
        toolsSet_writeParams(c->replacement, &found, c->headerFilePos, mdlElement_getID(element), false);
    int result = tlSymb_writeToElement(element, &params, model, descriptor, newDescriptor);
    // The replacement descriptor is released here because the host is told that nothing changed
    // and so will not take it over. The component is not counted.
    if (result & MODIFY_STATUS_REPLACEDSCR) {
        // A component cannot take the place of its whole complex element.
        mdlElmdscr_freeAll(newDescriptor);
        return MODIFY_STATUS_NOCHANGE;
    }
    // Both signs are needed: the status says the element is to be replaced, and params.written
    // says the writer did put something into it. Only componentsChanged is raised here;
    // rewriteComponents later adds the other totals from c->changed.
    if ((result & MODIFY_STATUS_REPLACE) && params.written) {
        ++c->changed;
        gSettings.conformStats.componentsChanged += 1;
    }
    return result;
}

// Runs one modify over the components, addressed through the header's position. The host's status
// is handed back untouched, so the caller has to test for both a negative value and the fail bit.
// The context must start with componentIndex at 0, or the completion bar is never opened.
int toolsSet_writeMatchingComponents(ConformComponentWrite* context, DgnModelRef* model)
{
    int status = mdlModify_elementSingle(model, context->headerFilePos, MODIFY_REQUEST_COMPONENTS, true,
                                         conform_writeSymOnMatch, context, nullptr);
    // An index above 0 means showComponentShare opened the bar, so it is closed only then,
    // whatever the status of the modify was.
    if (context->componentIndex > 0)
        tlDialog_statusCloseCompletionBar();
    return status;
}

// Reads a complex element back after a write, validates a copy and rewrites the element with it.
// Returns 0 when the rewrite succeeded and TLLIB_ERROR otherwise, which includes a simple element
// or a null one, as there is nothing to validate then.
int conform_validateWrittenElm(const MSElement* element, UInt32 headerFilePos, DgnModelRef* model)
{
    if (!model)
        model = tlDgnFile_getActiveModel();
    // The element passed in serves only for its flags; the data to validate is read afresh from
    // headerFilePos.
    bool complex = element && ((element->ehdr.flags & ELMFLAG_Complex) || (element->ehdr.flags & ELMFLAG_Component));
    if (!complex || headerFilePos == 0)
        return TLLIB_ERROR;
    MSElementDescr* written = nullptr;
    if (!mdlElmdscr_read(&written, headerFilePos, model, 0, nullptr))
        return TLLIB_ERROR;
    MSElementDescr* copy = nullptr;
    int result = TLLIB_ERROR;
    // The validation works on a duplicate because the rewrite below needs both the new descriptor
    // and the one that was read from the file.
    if (mdlElmdscr_duplicate(&copy, written) == SUCCESS) {
        // Clearing the mark first keeps the validation from taking the duplicated descriptor as
        // already valid.
        copy->h.isValid = 0;
        mdlElmdscr_validate(copy, model);
        // A cell header has its range set in addition, after the components have been validated
        // and before the copy goes back to the file.
        if (mdlElement_getType(&copy->el) == ELMTYPE_CellHeader)
            tlCell_setRange(copy, model);
        // The rewrite reports failure as 0, the reverse of this function's own result, so any
        // other value is turned into 0 here.
        if (mdlElmdscr_rewrite(copy, written, headerFilePos) != 0)
            result = 0;
    }
    mdlElmdscr_freeAll(&copy);
    mdlElmdscr_freeAll(&written);
    return result;
}

namespace {
// The element at the position, or the element of the given id when the
// position now holds another (an earlier rewrite moved it). The position
// of what was read; 0 when neither can be read.
UInt32 readElementOrId(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model)
{
    // An element with id 812 is expected at 4000 but an earlier rewrite moved it to 9200: the read
    // at 4000 finds another id, the descriptor is freed, the lookup by id gives 9200 and that is
    // returned. With an elementId of 0 whatever stands at the position is accepted.
    if (mdlElmdscr_read(descriptor, filePos, model, 0, nullptr)) {
        if (!elementId || mdlElement_getID(&(*descriptor)->el) == elementId)
            return filePos;
        // The wrong element has to be released before the second read stores into the same
        // pointer, or it would leak.
        mdlElmdscr_freeAll(descriptor);
    }
    if (!elementId)
        return 0;
    MSElement element;
    UInt32 found = 0;
    // The lookup may succeed and still give no position, so found is tested before it is used for
    // reading.
    if (mdlAssoc_getElement(&element, &found, elementId, model) != SUCCESS || !found ||
        !mdlElmdscr_read(descriptor, found, model, 0, nullptr))
        return 0;
    return found;
}

// The components of the complex element at the header's position whose
// symbology is the given one, rewritten through the header as CHANGE ALL
// rewrites them. The number written; counted in conformStats.
int rewriteComponents(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* symbology, DgnModelRef* model,
                      UInt32 headerPos, bool* refused)
{
    auto search = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(search.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    // conform_writeSymOnMatch compares through feature_matchBySymbology, which wants a feature, so
    // the symbology is wrapped in a temporary one. The context holds only a bare pointer to it,
    // and it must therefore live until the walk is over.
    featureDefine_featureFromSymbology(search.get(), symbology);
    ConformComponentWrite context{search.get(), feature, headerPos, 0};
    int status = toolsSet_writeMatchingComponents(&context, model);
    *refused = status < 0 || (status & MODIFY_STATUS_FAIL);
    if (*refused || context.changed == 0)
        return 0;
    // Three components written in one element add 1 to complexChanged and 3 to changed. Adding the
    // 3 to componentsChanged here too would count them twice.
    ++gSettings.conformStats.complexChanged;
    gSettings.conformStats.changed += context.changed;  // conform_writeSymOnMatch counts componentsChanged
    return context.changed;
}

// The whole element at the position rewritten by the writer through the
// host's single-element modify, as CONFORM CHANGE writes it. Its position
// afterwards; 0 when nothing was written (*refused: the host or the writer
// refused; *warned: the writer showed its own reason).
UInt32 rewriteWhole(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* symbology, DgnModelRef* model,
                    UInt32 filePos, UInt64 elementId, bool interactive, bool continuing, bool* refused, bool* warned)
{
    // The parameters go in by pointer and come back with the writer's answers: written and warned
    // are read after the modify, so they must be taken from this same object.
    SYMBOLOGY_WRITE_PARAMS params = toolsSet_writeParams(feature, symbology, filePos, elementId, interactive);
    params.changed = continuing;
    UInt32 position = 0;
    int status = toolsSet_modifySingle(filePos, model, &params, &position);
    *refused = status < 0 || (status & MODIFY_STATUS_FAIL);
    *warned = params.warned != 0;
    // The status alone is not enough, as params.written must confirm the write. When the host
    // gives no new position, the element is taken to have stayed at filePos, so that 0 keeps its
    // meaning of nothing written.
    if (status > 0 && (status & (MODIFY_STATUS_REPLACE | MODIFY_STATUS_REPLACEDSCR)) && params.written)
        return position ? position : filePos;
    return 0;
}

// A whole element written counts: a complex one once and each of its
// components, a simple one as changed.
void countWholeRewrite(UInt32 position, DgnModelRef* model)
{
    // The element is read back to see how many components it has now. If that fails the write is
    // still counted, as one simple element.
    MSElementDescr* written = nullptr;
    if (!mdlElmdscr_read(&written, position, model, 0, nullptr)) {
        ++gSettings.conformStats.changed;
        return;
    }
    countRewrite(written, 0);
    mdlElmdscr_freeAll(&written);
}
}  // namespace

// Writes a feature's settings to one element and returns 1 when something was written, else 0. A 0
// with rewriteFailed still false means there was nothing to write or no element to read; a refusal
// sets rewriteFailed. Both the whole-element and the component path borrow the conform run's place
// in gSettings and give it back before returning.
int toolsSet_setElementByFeature(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                                 bool useScale, double scale, DgnModelRef* model, UInt32 filePos, UInt64 componentId,
                                 bool continuing, bool /*trackChanges*/, bool* rewriteFailed, bool /*option*/,
                                 TChar* /*message*/, bool /*lastOfChange*/, UInt32* newFilePos, bool warnReadOnly,
                                 bool keepAnnotationScale, UInt64 elementId)
{
    // The results get their values before the first early return, so a caller can read them after
    // any outcome. newFilePos then holds the position passed in.
    if (rewriteFailed)
        *rewriteFailed = false;
    if (newFilePos)
        *newFilePos = filePos;
    MSElementDescr* descriptor = nullptr;
    if (!settings || !symbology)
        return 0;
    const ErrorPosition saved = saveErrorPosition();
    // From here on filePos is where the element really is, which may differ from the argument when
    // the id had to be looked up.
    filePos = readElementOrId(&descriptor, filePos, elementId, model);
    if (!filePos) {
        restoreErrorPosition(saved);
        return 0;
    }
    // The writer and the component walk look at the conform run's place.
    gSettings.errorFilePos = filePos;
    // This is the id of the element at the top, even when a component was asked for. rewriteWhole
    // is later given the id from here.
    gSettings.errorElementId = mdlElement_getID(&descriptor->el);
    gSettings.errorModelRef = model;
    // The writer works on a scaled copy: the caller's settings stay as they are.
    auto feature = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(*settings);
    // Only the copy is scaled. The annotation-scale and level steps further down are given the
    // caller's unscaled settings.
    if (useScale)
        tlSymb_applyDrawingScale(&feature->symbology, scale, true,
                                 gSettings.dialog.conform.chooseCell.iApplyDrawingScale != 0, false);
    // A componentId equal to the element's own id means the whole element. The descriptor is freed
    // right after, since both write paths read the element again through its position.
    const bool component = componentId != 0 && componentId != mdlElement_getID(&descriptor->el);
    mdlElmdscr_freeAll(&descriptor);

    UInt32 written = 0;
    bool refused = false, warned = false;
    if (component) {
        // The componentId only selects this path. What gets rewritten is each component whose
        // symbology matches the given one, so a single call can change several components of the
        // same element.
        if (rewriteComponents(feature.get(), symbology, model, filePos, &refused) > 0) {
            // Components are written through their header, so the element's position is taken to
            // be the header's. The header is then read again and the whole complex element
            // validated, because its components have changed under it.
            written = filePos;
            MSElement header;
            if (mdlElement_read(&header, model, filePos) == SUCCESS)
                conform_validateWrittenElm(&header, filePos, model);
        }
    } else {
        written = rewriteWhole(feature.get(), symbology, model, filePos, gSettings.errorElementId, warnReadOnly,
                               continuing, &refused, &warned);
    }
    if (refused && rewriteFailed)
        *rewriteFailed = true;
    // The general warning appears only if the caller asked for warnings and the writer has not
    // shown its own reason, so the user is told once.
    if (!written && refused && warnReadOnly && !warned)
        comSymbWriteDescr_warnNotRewritten();
    // The order matters here: the annotation scale may move the element, so it comes first, and
    // the counting and the validation then use the settled position.
    if (written && !component) {
        if (!keepAnnotationScale) {
            // A 0 means the scale could not be changed; the position from the main write is then
            // kept and the call still counts as written.
            UInt32 settled = toolsSet_applyCellAnnotationScale(written, model, settings, false);
            if (settled)
                written = settled;
        }
        countWholeRewrite(written, model);
        // For a simple element the validation returns at once with an error, which is of no
        // interest here and is ignored.
        MSElement element;
        if (mdlElement_read(&element, model, written) == SUCCESS)
            conform_validateWrittenElm(&element, written, model);
    }
    if (written)
        comSymbWriteDescr_showFeatureLevel(settings, model);
    restoreErrorPosition(saved);
    // The new position is handed out only after a write. Otherwise the caller keeps the one it
    // passed in, even if the element was found elsewhere.
    if (newFilePos && written)
        *newFilePos = written;
    return written != 0;
}

// Removes or sets the annotation scale of a cell or shared cell and returns its position
// afterwards. An unchanged filePos means there was nothing to do, and 0 means the removal failed.
// Callers should continue with the returned position.
UInt32 toolsSet_applyCellAnnotationScale(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                         bool annotationCellsToo)
{
    MSElementDescr* cell = nullptr;
    if (!settings || !mdlElmdscr_read(&cell, filePos, model, 0, nullptr))
        return filePos;
    // The reference and the flags are taken out before the descriptor is freed; the calls below
    // work with the reference alone.
    ElementRef ref = cell->h.elementRef;
    int type = mdlElement_getType(&cell->el);
    bool annotationCell = type == ELMTYPE_CellHeader && (cell->el.cell3d.cellFlags & CELLFLAG_Annotation);
    mdlElmdscr_freeAll(&cell);
    if (type != ELMTYPE_CellHeader && type != ELMTYPE_SharedCell)
        return filePos;
    double current = 0.0;
    bool hasScale = msapiCell_getAnnotationScale(&current, ref, model) == TLLIB_SUCCESS;
    bool checked = settings->annotationScaleToggle != 0;
    // The toggle is on but the feature carries no annotation scale: an existing one is taken off
    // the cell. The error value of the removal is turned into 0, which the caller tests for.
    if (checked && settings->symbology.hasAnnotationScale == 0) {
        if (!hasScale)
            return filePos;
        UInt32 removed = msapiCell_deleteAnnotationScale(ref, model);
        return removed == UInt32(TLLIB_ERROR) ? 0 : removed;
    }
    // Without annotationCellsToo a scale is only updated on a cell that already has one. With it,
    // the toggle alone is enough to give a cell its first scale, and an annotation cell gets one
    // even with the toggle off.
    bool set = annotationCellsToo ? checked || annotationCell : checked && hasScale;
    if (set) {
        double scale = tlDgnFile_getAnnotationScale(model, !gSettings.config.bDrawingScaleAnnoLock);
        // A cell already at the wanted scale is not rewritten: with 50 on the cell and 50 in the
        // model the position comes straight back. hasScale must be tested too, since current stays
        // 0.0 when no scale could be read.
        if (hasScale && scale == current)
            return filePos;
        return msapiCell_setAnnotationScale(ref, model, nullptr, &scale);
    }
    return filePos;
}

// ---- the set tool ----

namespace {
// The rows selected in the editor's feature list, in their order.
std::vector<TLLIB_SYMBOLOGYFEATURE*> selectedFeatures()
{
    // The pointers lead to the list's own features, not to copies, so the set tools change the
    // features themselves through them and must not delete them.
    std::vector<TLLIB_SYMBOLOGYFEATURE*> features;
    RawItemHdr* listBox = featureTable_getEditorListBox();
    // The search starts before the first row and each call moves row on to the next selected one.
    // Without a list box the result is empty, and a row that has no feature is skipped.
    int row = -1;
    while (listBox && featureListBox_getNextSelectedId(listBox, nullptr, nullptr, &row) >= 0)
        if (TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(listBox, row))
            features.push_back(feature);
    return features;
}

double drawingScale() { return comSymb_getActiveScale(); }

int queueSetTool(int mode)
{
    // The queued command carries no mode of its own, and cmd_trelvamond_tools_set reads it from
    // gSettings. It therefore has to be stored before the command is queued.
    gSettings.dialog.feature.iSettingsMode = mode;
    mdlDialog_cmdNumberQueue(false, CMD_TOOLS_SET, nullptr, CMDQUEUE_ALL_TASKS);
    return 0;
}
}  // namespace

int cmd_trelvamond_tools_set_activefromfeature(const TChar*) { return queueSetTool(TOOLSSET_ACTIVE_FROM_FEATURE); }

int cmd_trelvamond_tools_set_featurefromactive(const TChar*) { return queueSetTool(TOOLSSET_FEATURES_FROM_ACTIVE); }

int cmd_trelvamond_tools_set_featurefromelement(const TChar*) { return queueSetTool(TOOLSSET_FEATURES_FROM_ELEMENT); }

int cmd_trelvamond_tools_set_elementfromfeature(const TChar*) { return queueSetTool(TOOLSSET_ELEMENTS_TO_FEATURE); }

namespace {
// The prompts of the set tools' commands.
constexpr int PROMPT_ELEMENT_SYMBOLOGY = 16;
constexpr int PROMPT_ACTIVE_FROM_FEATURE = 23;
constexpr int PROMPT_ELEMENTS_TO_FEATURE = 24;
constexpr int PROMPT_FEATURES_FROM_ACTIVE = 25;

// These two adapt the tools to the data-point signature of mdlState_startPrimitive; the point and
// the view are ignored, because the point serves only as the user's confirmation.
void activeFromFeaturePoint(const DPoint3d*, int) { toolsSet_activeFromFeature(); }
void featuresFromActivePoint(const DPoint3d*, int) { toolsSet_featuresFromActive(); }

void startTool(int mode)
{
    // The two modes that deal with the active settings need a selected feature at the start and
    // start nothing without one. The element modes start regardless, since toolsSet_byElement
    // reads the selection again for each element.
    bool selected = !selectedFeatures().empty();
    switch (mode) {
    case TOOLSSET_ACTIVE_FROM_FEATURE:
        if (selected)
            mdlState_startPrimitive(activeFromFeaturePoint, nullptr, 0, PROMPT_ACTIVE_FROM_FEATURE);
        break;
    case TOOLSSET_FEATURES_FROM_ACTIVE:
        if (selected)
            mdlState_startPrimitive(featuresFromActivePoint, nullptr, 0, PROMPT_FEATURES_FROM_ACTIVE);
        break;
    default:
        // Both element modes share one locate function, which looks up the mode itself; only the
        // prompt differs. The function is set before the locate command starts.
        toolsLocate_setLocateFuncP(toolsSet_byElement);
        toolsLocate_startLocateCommand(mode == TOOLSSET_FEATURES_FROM_ELEMENT ? PROMPT_ELEMENT_SYMBOLOGY
                                                                              : PROMPT_ELEMENTS_TO_FEATURE);
        break;
    }
}

constexpr const TChar* GROUP_REFUSED =
    u"The currently selected feature is a group. Groups can not be used with the 'Set' tools.";

// Mode 2 for one feature: the element's settings, the name and description
// kept (a feature named from its symbology takes the new name).
void storeElementSettings(TLLIB_SYMBOLOGYFEATURE* feature, const TLLIB_SYMBOLOGYDIALOG& fromElement)
{
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature, true);
    // The old settings are copied first because the assignment below may overwrite the name and
    // description along with everything else.
    auto* kept = new TLLIB_SYMBOLOGYDIALOG(feature->settings);
    // With compatible types only the symbology and the key-in are taken over, and the feature
    // keeps its own type and remaining settings. With incompatible types all settings are
    // replaced, the type included.
    if (feature_typesAreCompatible(fromElement.featureType, feature->settings.featureType,
                                   gSettings.config.bCheckShapesAsLinear != 0)) {
        feature->settings.symbology = fromElement.symbology;
        std::memcpy(feature->settings.keyin, fromElement.keyin, sizeof fromElement.keyin);
    } else {
        feature->settings = fromElement;
    }
    if (!(feature->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY)) {
        std::memcpy(feature->settings.name, kept->name, sizeof kept->name);
        std::memcpy(feature->settings.description, kept->description, sizeof kept->description);
    }
    delete kept;
}

bool abortRequested()
{
    // The question is asked only once the host reports an abort request; without one the answer is
    // false and nothing is shown.
    return mdlSystem_extendedAbortRequested() &&
           errorMsg_logMessage(u"Abort processing?", MSGBOX_YESNO, MSGBOX_ICON_Information, 0) == ACTIONBUTTON_YES;
}
}  // namespace

// Handles one element for the two element modes: storing its settings into the selected features,
// or writing the selected features to it. Returns true when processing should stop: the user
// declined the question, a group was met while writing to elements, or an abort was confirmed. An
// element that cannot be read or used returns false, so work can go on with another.
bool toolsSet_byElement(UInt32 filePos, DgnModelRef* model, bool interactive)
{
    mdlSystem_extendedAbortEnable(true);
    const int mode = gSettings.dialog.feature.iSettingsMode;
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr))
        return false;
    bool stop = false;
    std::vector<TLLIB_SYMBOLOGYFEATURE*> features = selectedFeatures();
    if (!tlSymb_elmIsSupported(&descriptor->el, false, filePos, model, false) ||
        !comSymb_elmIsSelectable(&descriptor->el)) {
        mdlElmdscr_freeAll(&descriptor);
        return false;
    }
    // Only storing into two or more features asks first; a single feature is overwritten without a
    // question.
    if (mode == TOOLSSET_FEATURES_FROM_ELEMENT && features.size() >= 2 &&
        errorMsg_logMessageV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question, 1,
                             u"Apply element symbology to (%d) selected features ?",
                             int(features.size())) != ACTIONBUTTON_OK) {
        dialog_noListBoxRow(u"");
        mdlElmdscr_freeAll(&descriptor);
        return true;
    }
    auto* symbology = new ELEMENT_SYMBOLOGY{};
    tlSymb_readFromElement(descriptor, nullptr, filePos, model, symbology);
    for (TLLIB_SYMBOLOGYFEATURE* feature : features) {
        if (feature_isGroup(feature)) {
            errorMsg_logMessage(GROUP_REFUSED, MSGBOX_INFO, MSGBOX_ICON_Information, 1);
            // A group ends the run when elements are being written, but is merely skipped when
            // features are being filled, so the other selected features still get the settings.
            if (mode == TOOLSSET_ELEMENTS_TO_FEATURE) {
                stop = true;
                break;
            }
            continue;
        }
        if (mode == TOOLSSET_FEATURES_FROM_ELEMENT) {
            auto* fromElement = new TLLIB_SYMBOLOGYDIALOG{};
            // The settings are built in two steps: first from the element, then the key-in derived
            // from those settings, so featureKeyin_getKeyinFromDialog has to come second.
            toolsLocate_settingsFromElement(fromElement, descriptor, mdlElement_getID(&descriptor->el), model,
                                            symbology);
            featureKeyin_getKeyinFromDialog(fromElement, fromElement->keyin);
            storeElementSettings(feature, *fromElement);
            delete fromElement;
            continue;
        }
        bool failed = false;
        UInt32 written = 0;
        // The component id is 0, so the whole element is written. interactive is passed as the
        // warning switch: a single pick lets the writer explain a refusal, while a run over many
        // elements gets the general message below instead.
        toolsSet_setElementByFeature(&feature->settings, symbology, gSettings.UseScale != 0, drawingScale(), model,
                                     filePos, 0, false, gSettings.bTrackChanges != 0, &failed, false, nullptr, true,
                                     &written, interactive);
        if (!interactive && failed)
            errorMsg_logMessage(u"Some elements could not be changed. Try each element individually to determine "
                                u"what the problem is.",
                                MSGBOX_INFO, MSGBOX_ICON_Information, 1);
        // Each further feature has to be written where the element now is. If the first feature
        // moves it from 4000 to 9200, the second is written at 9200.
        if (written)
            filePos = written;
    }
    delete symbology;
    mdlElmdscr_freeAll(&descriptor);
    dialog_refreshAllFeatureListBoxes();
    return stop || abortRequested();
}

int cmd_trelvamond_tools_set(const TChar*)
{
    tools_stopPresentation();
    // The selection lives in the editor's feature list, so without the editor dialog the tool has
    // nothing to work with and gives way to the default command.
    if (!featureTable_getEditorDialog()) {
        mdlState_startDefaultCommand();
        return 0;
    }
    // A reference, so the fallback below is stored in gSettings too and toolsSet_byElement later
    // sees the same mode as startTool.
    int32_t& mode = gSettings.dialog.feature.iSettingsMode;
    // Storing into features needs the right to edit them; the tool falls
    // back to setting the active settings.
    if ((mode == TOOLSSET_FEATURES_FROM_ACTIVE || mode == TOOLSSET_FEATURES_FROM_ELEMENT) && !tools_allowFeatureEdit())
        mode = TOOLSSET_ACTIVE_FROM_FEATURE;
    startTool(mode);
    toolsLocate_setSearchType(gSettings.locateElementTypes, LOCATE_ELEMENT_TYPE_COUNT, false, false);
    return 0;
}

int toolsSet_activeFromFeature()
{
    std::vector<TLLIB_SYMBOLOGYFEATURE*> features = selectedFeatures();
    if (features.empty())
        return TLLIB_ERROR;
    // Only one feature can supply the active settings; with several selected the last one in the
    // list is used.
    TLLIB_SYMBOLOGYFEATURE* feature = features.back();
    if (feature_isGroup(feature)) {
        errorMsg_logMessage(u"The selected item is a group. Please select a feature.", MSGBOX_INFO, MSGBOX_ICON_Warning,
                            1);
        return TLLIB_ERROR;
    }
    featureSettings_setActive(&feature->settings, gSettings.UseScale != 0, drawingScale());
    // The path is limited to 1023 characters and the fixed text adds 26, so at most 1049 are
    // needed and the message fits within its limit of 1099.
    TChar name[1024] = {}, text[1100] = {};
    feature_buildFullPathNameN(name, feature, false, false, 1023);
    tlTChar_snprintf(text, 1099, u"Active Settings set for '%s'", name);
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, text, text, OUTPUTMESSAGE_ALERT_None);
    mdlState_startDefaultCommand();
    return TLLIB_SUCCESS;
}

int toolsSet_featuresFromActive()
{
    std::vector<TLLIB_SYMBOLOGYFEATURE*> features = selectedFeatures();
    if (features.empty())
        return TLLIB_ERROR;
    // One feature is changed without asking. Declining leaves before anything is touched, and the
    // tool stays active because the default command is not started.
    if (features.size() > 1 && errorMsg_logMessageV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question, 1,
                                                    u"Apply Active Settings to selected features (%d) ?",
                                                    int(features.size())) != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    for (TLLIB_SYMBOLOGYFEATURE* feature : features) {
        if (feature_isGroup(feature)) {
            // The name is a narrow field of fixed size, so its size goes along to bound the
            // conversion.
            std::u16string name = tlConv_fromNarrowField(feature->settings.name, sizeof feature->settings.name);
            errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 1,
                                 u"The selected item '%s' is a group. Please select a feature.", name.c_str());
            continue;
        }
        // The feature is marked as modified and then filled in place; its present type is passed
        // along for reading the active settings.
        featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature, true);
        feature_getActiveSettings(feature, true, feature->settings.featureType);
    }
    dialog_refreshAllFeatureListBoxes();
    mdlState_startDefaultCommand();
    return TLLIB_SUCCESS;
}

// ---- a feature written to elements -----------------------------------------------

namespace {

void showResultLine(const TChar* text, bool failed)
{
    mdlOutput_messageCenter(failed ? OUTPUTMESSAGE_PRIORITY_Warning : OUTPUTMESSAGE_PRIORITY_Info, text, nullptr,
                            OUTPUTMESSAGE_ALERT_None);
}

// The result line of a selection-set change.
void reportSelectionResult(int processed, int failed, const char* featureName)
{
    std::u16string name = tlConv_fromNarrow(featureName);
    TChar line[FEATURE_MESSAGE_SIZE] = {};
    int changed = processed - failed;
    // Nothing processed reads as a failure of the selection as a whole. Three of three failed
    // gives the plural line, one of one the singular line below.
    if (processed == 0 || (failed == processed && processed > 1))
        return showResultLine(u"Couldn't change selected elements.", true);
    if (failed == processed)
        return showResultLine(u"Couldn't change selected element.", true);
    // Five processed with two failed reads "3 of 5 elements changed". A partial success is still
    // shown with information priority, not as a warning.
    if (failed > 0)
        tlTChar_snprintf(line, FEATURE_MESSAGE_SIZE - 1, u"%d of %d elements changed to '%s'.", changed, processed,
                         name.c_str());
    else if (processed == 1)
        tlTChar_snprintf(line, FEATURE_MESSAGE_SIZE - 1, u"%d element changed to '%s'.", changed, name.c_str());
    else
        tlTChar_snprintf(line, FEATURE_MESSAGE_SIZE - 1, u"%d elements changed to '%s'.", changed, name.c_str());
    showResultLine(line, false);
}

// The feature's user data and tags after a successful rewrite. False when
// the user cancelled the warning that the element was lost or a writer
// produced a message.
bool applyUserDataAndTags(const TLLIB_SYMBOLOGYDIALOG* settings, UInt32 filePos, DgnModelRef* model,
                          const ELEMENT_SYMBOLOGY* symbology, bool continuing)
{
    TChar message[FEATURE_MESSAGE_SIZE] = {};
    int status = TLLIB_SUCCESS;
    // The two writers run one after the other and hand the position on. When the first returns 0
    // the tags are not attempted, as there is no element left to put them on.
    UInt32 position = comSymb_writeApplyAttribsToHeader(filePos, model, settings, &status, message);
    int tagStatus = TLLIB_SUCCESS;
    if (position)
        position = comSymbWrite_applyTagsToHeader(position, model, settings, symbology, &tagStatus, continuing,
                                                  gSettings.bGraphicsMode != 0, message);
    // An abort from the tag writer counts as handled and shows no warning. Otherwise success needs
    // both a position and an empty message, since a writer can leave a message although the
    // element was written.
    if (tagStatus == COMSYMBWRITE_STATUS_ABORT || (position && !message[0]))
        return true;
    const TChar* text = message[0] ? message
                                   : u"WARNING: The element could not be rewritten. Please ensure that the active "
                                     u"design file is not opened as read-only.";
    // Any answer but Cancel lets the caller carry on with the next element.
    return errorMsg_logMessage(text, -119, MSGBOX_ICON_Warning, ACTIONBUTTON_OK) != ACTIONBUTTON_CANCEL;
}
}  // namespace

// Writes the settings to an element or to components of it, if the types agree. Returns
// TLLIB_SUCCESS when written, 1 when the rewrite was refused, and TLLIB_ERROR when the element
// could not be read, its type does not fit or nothing was written.
int feature_writeToElement(const TLLIB_SYMBOLOGYDIALOG* settings, UInt32 filePos, UInt64 componentId,
                           DgnModelRef* model, bool continuing, bool lastOfChange, bool option, TChar* message)
{
    MSElementDescr* descriptor = nullptr;
    if (!settings || !mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr))
        return TLLIB_ERROR;
    MSElementDescr* target = componentId ? tlElm_findByIDInElmDescr(descriptor, componentId) : nullptr;
    // An id that is not found in the element falls back to the whole element. The id is cleared as
    // well, or toolsSet_setElementByFeature would still take the component path.
    if (!target) {
        target = descriptor;
        componentId = 0;
    }
    ELEMENT_SYMBOLOGY symbology;
    std::memset(&symbology, 0, sizeof(symbology));
    // The symbology comes from the target, so for a component it is also the pattern by which
    // toolsSet_setElementByFeature finds the components to rewrite.
    tlSymb_readFromElement(target, &target->el, filePos, model, &symbology);
    int elementType = feature_getFeatureTypeByElm(target, mdlElement_getID(&target->el), model);
    int result = TLLIB_ERROR;
    if (feature_typesAreCompatible(settings->featureType, elementType, gSettings.config.bCheckShapesAsLinear != 0)) {
        bool rewriteFailed = false;
        if (toolsSet_setElementByFeature(settings, &symbology, gSettings.UseScale != 0, comSymb_getActiveScale(), model,
                                         filePos, componentId, continuing, gSettings.bTrackChanges != 0, &rewriteFailed,
                                         option, message, lastOfChange, nullptr))
            result = TLLIB_SUCCESS;
        else if (rewriteFailed)
            result = 1;
    }
    mdlElmdscr_freeAll(&descriptor);
    return result;
}

// Applies the settings to each selected element of the active model and shows one result line at
// the end. It returns TLLIB_SUCCESS once the selection could be read, even if single elements
// failed; those appear only in the result line.
int feature_setBySelection(const TLLIB_SYMBOLOGYDIALOG* settings)
{
    UInt32* positions = nullptr;
    DgnModelRef** models = nullptr;
    int count = 0;
    // The host allocates both arrays, and they are released at the end with dlmSystem_mdlFree. The
    // loop is left with break, not return, so that the release and the report are always reached.
    if (!settings || !mdlSelect_isActive() || mdlSelect_returnPositions(&positions, &models, &count) != SUCCESS)
        return TLLIB_ERROR;
    mdlSystem_extendedAbortEnable(true);
    int processed = 0, failed = 0;
    for (int i = 0; i < count; ++i) {
        if (mainUtility_handleUserAbort(u"Abort Processing?", gSettings.bGraphicsMode != 0))
            break;
        DgnModelRef* model = models[i];
        MSElementDescr* descriptor = nullptr;
        // Elements of other models and unreadable ones are passed over without being counted, so
        // they appear neither as processed nor as failed.
        if (!tlDgnFile_isActiveModel(model) || !mdlElmdscr_read(&descriptor, positions[i], model, 0, nullptr))
            continue;
        ELEMENT_SYMBOLOGY symbology;
        std::memset(&symbology, 0, sizeof(symbology));
        // Read before the write, because the tags applied afterwards are given the symbology the
        // element had before the change.
        tlSymb_readFromElement(descriptor, &descriptor->el, positions[i], model, &symbology);
        mdlElmdscr_freeAll(&descriptor);
        // The element leaves the selection set before it is rewritten, while the position from the
        // list still describes it.
        tlSelect_removeElement(positions[i], model, false);
        // False for the first element processed and true for the following ones; elements passed
        // over above do not use up the first turn.
        bool continuing = processed > 0;
        ++processed;
        if (feature_writeToElement(settings, positions[i], 0, model, continuing, continuing, false, nullptr) !=
            TLLIB_SUCCESS) {
            ++failed;
            continue;
        }
        // Stopping here leaves the element counted as changed, since its symbology was already
        // written.
        if (settings->userDataToggle && !applyUserDataAndTags(settings, positions[i], model, &symbology, continuing))
            break;
    }
    reportSelectionResult(processed, failed, settings->name);
    mdlSystem_extendedAbortEnable(false);
    dlmSystem_mdlFree(positions);
    dlmSystem_mdlFree(models);
    return TLLIB_SUCCESS;
}

// ---- the feature's previews ------------------------------------------------------

namespace {
// A preview lives in memory only: the symbology writer reuses its answers,
// so that it neither asks nor adds anything to the design file; a found
// cell takes the simple values, as the writer's cell replacement would put
// a shared-cell definition into the design file for a picture.
MSElementDescr* paintPreview(MSElementDescr* descriptor, const TLLIB_SYMBOLOGYDIALOG* settings, DgnModelRef* model,
                             bool foundCell)
{
    if (foundCell) {
        // Position 0 is passed because the preview has no place in the file. The descriptor goes
        // in by address and may be replaced, so the caller must continue with the returned
        // pointer.
        toolsSet_applyFeatureValues(&descriptor, 0, model, settings, gSettings.UseScale != 0, comSymb_getActiveScale());
        return descriptor;
    }
    ELEMENT_SYMBOLOGY symbology;
    std::memset(&symbology, 0, sizeof(symbology));
    tlSymb_readFromElement(descriptor, &descriptor->el, 0, model, &symbology);
    ToolsSetDescrOptions options;
    // The options point at the local symbology, which therefore has to stay in scope until the
    // writer returns.
    options.symbology = &symbology;
    options.reuseAnswers = true;
    toolsSet_setElmdscrByFeature(&descriptor, model, settings, gSettings.UseScale != 0, comSymb_getActiveScale(), false,
                                 nullptr, options);
    return descriptor;
}
}  // namespace

// The comma expression exists to run the registration while static objects are initialised; the
// value is just true. paintPreview has internal linkage, so other code reaches it through the
// pointer registered here.
[[maybe_unused]] const bool previewPainterRegistered = (feature_setPreviewPainter(paintPreview), true);
