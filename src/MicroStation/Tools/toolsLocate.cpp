// toolsLocate: the pre-locate filters of the locate tools.
#include "toolsLocate.h"

#include "commandNumbers.h"
#include "comSymb.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "tlConv.h"
#include "tlSharedCell.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialog.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureDefine.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "featureText.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElmdscr.h"
#include "mdlLocate.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "mdlSystemRun.h"
#include "msOutput.h"
#include "tlDialog.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsDisplay.h"
#include "toolsFind.h"

namespace {
// One record shared by the filters and both kinds of pick. The accept and restart functions given
// to the host take no context of ours, so whatever they need is parked here when the command
// starts.
struct LocateState
{
    // Both switches start off, so until they are set the general filter rejects orphan cells and
    // elements that cannot be selected.
    bool allowOrphanCells = false;
    bool anySelectable = false;
    LOCATE_ElementFunc function = nullptr;
    // While this is null the accept of the select-one command reads no element and returns
    // TLLIB_ERROR.
    TOOLSLOCATE_SelectOneFunc selectOne = nullptr;
    // Not owned here. The tag, user-data and item-type readers store the settings being edited in
    // it, so those settings must outlive the pick and any restart of it.
    void* selectOneContext = nullptr;
    int selectOnePrompt = 0;
    // The cell locate list; entries switched off are 0.
    int32_t cellTypes[15] = {ELMTYPE_CellHeader,   ELMTYPE_SharedCell, ELMTYPE_Text,         ELMTYPE_TextNode,
                             ELMTYPE_Line,         ELMTYPE_LineString, ELMTYPE_ComplexShape, ELMTYPE_ComplexChain,
                             ELMTYPE_BsplineCurve, ELMTYPE_Arc,        ELMTYPE_Curve,        ELMTYPE_Ellipse,
                             ELMTYPE_Shape,        ELMTYPE_Dimension,  ELMTYPE_Tag};
};

// The static is built on the first call and lives until the program ends, so changes to the cell
// list carry over from one command to the next.
LocateState& state()
{
    static LocateState s;
    return s;
}

// A cell header or shared-cell instance that carries a name.
bool isNamedCell(const MSElement* element, DgnModelRef* model)
{
    // Zeroed so that name[0] reads as "no name" when nothing is written. The limit of 511 passed
    // below leaves room for the terminator.
    TChar name[512] = {};
    switch (mdlElement_getType(element)) {
    case ELMTYPE_CellHeader: return mdlCell_extractName(name, 511, element) == SUCCESS && name[0];
    case ELMTYPE_SharedCell:
        // The null arguments skip the outputs that are not needed; only the name is asked for. A
        // call that succeeds with an empty name still counts as unnamed.
        return tlSharedCell_extract(nullptr, nullptr, nullptr, nullptr, nullptr, name, 511, element, model) == 0 &&
               name[0];
    default: return false;
    }
}

// Only a cell header can be an orphan. An unnamed shared cell is not one, so the general filter
// does not reject it on this ground, while the cell filter does.
bool isOrphanCell(const MSElement* element, DgnModelRef* model)
{
    return mdlElement_getType(element) == ELMTYPE_CellHeader && !isNamedCell(element, model);
}
}  // namespace

// The filter reads the switches anew for each element, so a change applies from the next one on.
// toolsLocate_setSearchType overwrites both.
void toolsLocate_setFilterSwitches(bool allowOrphanCells, bool anySelectable)
{
    state().allowOrphanCells = allowOrphanCells;
    state().anySelectable = anySelectable;
}

int toolsLocate_generalFilter(int action, const MSElement* element, DgnModelRef* model)
{
    if (action != TOOLSLOCATE_ACTION_LOCATE || !element)
        return TOOLSLOCATE_FILTER_NEUTRAL;
    // The switch is tested first, so the name is not extracted from the cell when orphans are
    // allowed.
    if (!state().allowOrphanCells && isOrphanCell(element, model))
        return TOOLSLOCATE_FILTER_REJECT;
    if (!state().anySelectable && !comSymb_elmIsSelectable(element))
        return TOOLSLOCATE_FILTER_REJECT;
    // Neutral is not an acceptance: the host's own search mask and lock rules still apply to the
    // element.
    return TOOLSLOCATE_FILTER_NEUTRAL;
}

int toolsLocate_cellFilter(int action, const MSElement* element, DgnModelRef* model)
{
    if (action != TOOLSLOCATE_ACTION_LOCATE || !element)
        return TOOLSLOCATE_FILTER_NEUTRAL;
    // A type other than the two cell types has no name for isNamedCell and is rejected. With this
    // filter installed, the lines, texts and curves in the cell search mask therefore cannot be
    // picked.
    return isNamedCell(element, model) ? TOOLSLOCATE_FILTER_NEUTRAL : TOOLSLOCATE_FILTER_REJECT;
}

// ---- the locate tools ----

namespace {
// Stays null until the drafting area registers its hook; identifying then still selects and
// reports the feature but gives 0.
ToolsLocate_DraftHook draftHook = nullptr;
}  // namespace

void toolsLocate_setDraftHook(ToolsLocate_DraftHook hook) { draftHook = hook; }

namespace {
constexpr int PROMPT_IDENTIFY_ELEMENT = 100;

// Puts the command on the host's queue instead of calling its handler, so the running handler or
// callback returns before the new command starts.
void queue(UInt64 command) { mdlDialog_cmdNumberQueue(false, command, nullptr, CMDQUEUE_ALL_TASKS); }

// Fits the general filter to the signature the host expects; the third argument plays no part in
// the decision.
int hostGeneralFilter(int action, MSElementCP element, UInt32, DgnModelRefP model)
{
    return toolsLocate_generalFilter(action, element, model);
}

int hostCellFilter(int action, MSElementCP element, UInt32, DgnModelRefP model)
{
    return toolsLocate_cellFilter(action, element, model);
}

// Turns a type list into the host's search mask. A 0 ends the list and negative entries are
// skipped: {2, -1, 35, 0, 7} gives a mask of 2 and 35, and the 7 is never reached.
void setMask(const int32_t* types, int count)
{
    std::vector<int> mask;
    for (int i = 0; i < count && types[i]; ++i)
        if (types[i] > 0)
            mask.push_back(types[i]);
    mdlLocate_setElemSearchMask(int(mask.size()), mask.data());
}

// Uses the element types of the settings and keeps unselectable elements out. Callers that start a
// command directly call this after the start, so that the mask and filter belong to the new
// command.
void supportedTypes(bool allowOrphans)
{
    toolsLocate_setSearchType(gSettings.locateElementTypes, LOCATE_ELEMENT_TYPE_COUNT, allowOrphans, false);
}

// The feature list the locate tools work on: the last tool's, else the
// editor's or a drafting dialog's.
RawItemHdr* featureList()
{
    // The order matters when several lists are open: the list of the tool used last wins over the
    // editor's or a drafting dialog's.
    if (RawItemHdr* list = dialog_getLastToolRawItemP(nullptr))
        return list;
    return dialog_getFTEorDraftListBox(nullptr);
}

TLLIB_SYMBOLOGYFEATURE* selectedFeature(RawItemHdr* list)
{
    // Only one lookup is made, so a single row counts even if several are selected. A null list
    // and a list without a selection both give null, and callers treat the two alike.
    int row = -1;
    if (!list || featureListBox_getNextSelectedId(list, nullptr, nullptr, &row) < 0)
        return nullptr;
    return featureListBox_getFeatureByRow(list, row);
}

// Without a feature list the tools fall back to finding.
void fallBackToFind()
{
    // The mode is stored, so the next toolsLocate_locate takes its default case and queues the
    // find command.
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_FIND;
    if (tools_reportViewerOpen())
        errorMsg_logMessage(u"This command is not yet supported.", MSGBOX_INFO, MSGBOX_ICON_Warning, 1);
}

// The accept of the locate commands: the picked element (or the selection
// set), then locate again.
void acceptPicked(const DPoint3d*, int)
{
    UInt32 filePos = 0;
    DgnModelRef* model = nullptr;
    // Without a current element there is nothing to act on, and the command is left as it is,
    // without a restart.
    if (mdlLocate_getCurrentElement(&filePos, &model) != SUCCESS)
        return;
    // Read before the locate function runs, so that the choice made at the end rests on the state
    // at the moment of the accept.
    bool selectionSet = mdlSelect_isActive();
    locate_acceptFunc(toolsLocate_getLocateFuncP(), filePos, model);
    RawItemHdr* list = featureList();
    // Looked up after the locate function, which may have added a feature or moved the selection.
    // The editor's items are brought up to date and the row is then selected again.
    if (TLLIB_SYMBOLOGYFEATURE* feature = selectedFeature(list)) {
        if (MSDialog* editor = featureTable_getEditorDialog())
            featureTable_updateEditorItems(editor, false);
        featureListBox_selectRowByFeature(gSettings.featureTableRoot, feature, false, false, true, true);
    }
    // A single pick restarts the command so that the next element can be picked. A selection set
    // has been handled as a whole by this one accept, so there is nothing further to pick.
    if (!selectionSet)
        mdlState_restartCurrentCommand();
}

// Serves as the first callback of the locate commands and starts the same command over.
void relocate() { mdlState_restartCurrentCommand(); }

// Null until registered; acceptWatermark then ignores the pick but still offers the next one.
ToolsLocate_WatermarkViewer watermarkViewer = nullptr;

// The watermark locate: the picked cell's watermark in dialog 40.
void acceptWatermark(const DPoint3d*, int)
{
    UInt32 filePos = 0;
    DgnModelRef* model = nullptr;
    if (mdlLocate_getCurrentElement(&filePos, &model) != SUCCESS)
        return;
    if (watermarkViewer)
        watermarkViewer(filePos, model);
    // Restarts on each successful pick, with or without a viewer; unlike acceptPicked it does not
    // look at the selection set.
    mdlState_restartCurrentCommand();
}

// Binds the loaded feature tables to the matcher and narrows its status to a bool. TLLIB_ERROR and
// a nonzero drafting result both become true.
bool matchAsLocateFunc(UInt32 filePos, DgnModelRef* model, bool interactive)
{
    return toolsLocate_matchElement(gSettings.featureTableRoot, filePos, model, interactive) != 0;
}

std::u16string fullName(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    // The limit of 1023 keeps the last element of the zeroed buffer as terminator.
    TChar name[1024] = {};
    feature_buildFullPathNameN(name, feature, false, false, 1023);
    return name;
}

void messageCentre(const std::u16string& brief, const std::u16string& detail)
{
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief.c_str(), detail.c_str(), OUTPUTMESSAGE_ALERT_None);
}

// The format must hold exactly one string placeholder, because value is the only argument passed.
// The text is limited to the buffer, so a very long value is cut.
std::u16string formatted(const TChar* format, const std::u16string& value)
{
    TChar text[2048] = {};
    tlTChar_snprintf(text, 2047, format, value.c_str());
    return text;
}

// Drafting on identify, through the drafting area's hook.
int draftIdentified(TLLIB_SYMBOLOGYFEATURE* match) { return draftHook ? draftHook(match) : 0; }

// Selects the matching feature's row and says which it is; with drafting on
// identify an interactive pick activates it for drafting (its result).
int identify(TLLIB_SYMBOLOGYFEATURE* match, bool interactive)
{
    std::u16string name = fullName(match);
    // Selecting the row doubles as the test of whether the feature can be shown. On failure the
    // feature's top parent tells the two messages apart: it is the suggestion table, or else the
    // feature is reported as hidden.
    if (featureListBox_selectRowByFeature(gSettings.featureTableRoot, match, false, true, true, true) !=
        TLLIB_SUCCESS) {
        if (featureTable_getSuggestionTable(gSettings.featureTableRoot) == feature_getTopParent(match))
            messageCentre(u"The matching feature is currently in the Suggestion List and can not be shown.",
                          formatted(u"The matching feature '%s' can not be shown in the list box, because it is in "
                                    u"the Suggested Feature list and has not yet been approved by a CAD "
                                    u"administrator.",
                                    name));
        else
            messageCentre(u"The matching feature is hidden by the CAD administrator.",
                          formatted(u"The matching feature:\n '%s'\ncan not be shown in the list box, because it is "
                                    u"flagged as a hidden feature by the CAD Administrator.",
                                    name));
        // The pick was handled, so the status is 0, but a feature that cannot be shown is not
        // handed to drafting.
        return 0;
    }
    std::u16string brief = formatted(u"Feature: '%s'", name);
    std::u16string detail = brief;
    // Pads only the first line of the detail text to 30 characters; the brief text stays as it is.
    // "Feature: 'Wall'" has 15 characters and gets 15 spaces.
    if (detail.size() < 30)
        detail.append(30 - detail.size(), u' ');
    // The call allocates the text and this function owns it. It is copied into detail before being
    // freed, and a null result adds only the line break.
    TChar* description = nullptr;
    featureText_getFullDescription(&description, &match->settings, u"\n", 0, false, true, 0, false, false, false);
    detail += u"\n" + std::u16string(description ? description : u"");
    tlStringDynamic_free(&description);
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, brief.c_str(), detail.c_str(), OUTPUTMESSAGE_ALERT_None);
    // Drafting needs both the setting and an interactive pick; in all other cases the result is 0.
    return gSettings.iDraftOnIdentify && interactive ? draftIdentified(match) : 0;
}

// Adds the element's settings as a new feature under the selected one.
void addFeature(TLLIB_SYMBOLOGYFEATURE* tree, TLLIB_SYMBOLOGYFEATURE* under, RawItemHdr* list,
                const TLLIB_SYMBOLOGYDIALOG& settings, bool interactive)
{
    // A feature becomes permanent only when the list in use is the editor's and editing is
    // allowed. Added from a drafting dialog's list, or without the right to edit, it is marked
    // temporary.
    bool editorList = list == featureTable_getEditorListBox();
    uint32_t flags = FEATURE_FLAG_NAME_FROM_SYMBOLOGY;
    if (!(editorList && tools_allowFeatureEdit()))
        flags |= FEATURE_FLAG_TEMPORARY;
    TLLIB_SYMBOLOGYFEATURE* added = feature_addNewUnderFeature(tree, &settings, under, flags);
    // The new feature gets its list id before the list boxes are refreshed and before its row is
    // looked up for selection.
    featureTable_addListIds(tree);
    dialog_refreshAllFeatureListBoxes();
    // A call that is not interactive does not select the new row, and so does not itself move the
    // insertion point for the next element.
    if (added && interactive)
        featureListBox_selectRowByFeature(tree, added, false, true, true, true);
}

void updateFeature(TLLIB_SYMBOLOGYFEATURE* feature, const TLLIB_SYMBOLOGYDIALOG& settings)
{
    if (feature_isGroup(feature)) {
        messageCentre(u"The currently selected feature is a group. Groups can not be used with the match tool.",
                      u"The currently selected feature is a group. Groups can not be used with the match tool.");
        return;
    }
    // Saved first, because the assignment of the whole settings below would overwrite the
    // feature's own name.
    char name[sizeof feature->settings.name];
    std::memcpy(name, feature->settings.name, sizeof name);
    // With compatible types only the symbology is replaced and the feature's other settings
    // survive. Otherwise they would describe the wrong type, so everything is replaced.
    if (feature_typesAreCompatible(settings.featureType, feature->settings.featureType,
                                   gSettings.config.bCheckShapesAsLinear != 0))
        feature->settings.symbology = settings.symbology;
    else
        feature->settings = settings;
    // A name derived from symbology has to follow the new symbology. Any other name is put back,
    // so a feature called "Wall" stays "Wall" even after its whole settings were replaced.
    if (feature->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY)
        std::memcpy(feature->settings.name, settings.name, sizeof name);
    else
        std::memcpy(feature->settings.name, name, sizeof name);
    dialog_refreshAllFeatureListBoxes();
}

// Asks only after an abort has been requested. The answer No switches the detection on again, so a
// later request is still noticed.
bool askAbort()
{
    if (!mdlSystem_extendedAbortRequested())
        return false;
    if (errorMsg_logMessage(u"Abort processing?", MSGBOX_YESNO, MSGBOX_ICON_Information, 0) == ACTIONBUTTON_YES)
        return true;
    mdlSystem_extendedAbortEnable(true);
    return false;
}
}  // namespace

void toolsLocate_setLocateFuncP(LOCATE_ElementFunc function) { state().function = function; }

// acceptPicked fetches the function at the time of the accept, so replacing it also affects a
// locate command that is already running.
LOCATE_ElementFunc toolsLocate_getLocateFuncP() { return state().function; }

void toolsLocate_setSearchType(const int32_t* types, int count, bool allowOrphanCells, bool anySelectable)
{
    // Must come first: it puts the host's search criteria back to their defaults, which would undo
    // a mask set before it.
    mdlLocate_normal();
    setMask(types, count);
    toolsLocate_setFilterSwitches(allowOrphanCells, anySelectable);
    mdlLocate_setPreLocateFunction(hostGeneralFilter);
}

// Entries are zeroed in the shared list and nothing here restores them. After a call without
// shared cells, a later call that asks for them still searches without type 35.
void toolsLocate_setForCellSearch(bool cells, bool sharedCells, bool noFilter)
{
    int32_t* list = state().cellTypes;
    for (int i = 0; i < 15; ++i) {
        if (list[i] == ELMTYPE_CellHeader && !cells)
            list[i] = 0;
        if (list[i] == ELMTYPE_SharedCell && !sharedCells)
            list[i] = 0;
    }
    // The zeros must be squeezed out because setMask stops at the first one. With shared cells off
    // the list begins 2, 0, 17, and passed as it is it would give a mask of type 2 alone.
    std::vector<int32_t> kept;
    for (int i = 0; i < 15; ++i)
        if (list[i])
            kept.push_back(list[i]);
    mdlLocate_normal();
    setMask(kept.data(), int(kept.size()));
    mdlLocate_setPreLocateFunction(noFilter ? nullptr : hostCellFilter);
}

void toolsLocate_startLocateCommand(int prompt)
{
    // The accept works with whatever locate function is set at that time, so callers set theirs
    // before an element can be picked.
    mdlState_startModifyCommand(relocate, acceptPicked, nullptr, nullptr, 0, prompt, 1);
}

int toolsLocate_identify()
{
    // With no list to show the match in, no locate is started; the default command takes over
    // instead.
    if (!featureList()) {
        fallBackToFind();
        mdlState_startDefaultCommand();
        return 0;
    }
    // Mode and locate function are set here as well, because the identify key-in reaches this
    // function without passing through toolsLocate_locate.
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_IDENTIFY;
    toolsLocate_setLocateFuncP(matchAsLocateFunc);
    tools_stopPresentation();
    toolsLocate_startLocateCommand(PROMPT_IDENTIFY_ELEMENT);
    supportedTypes(true);
    return 0;
}

// Only records the mode. The locate command queued here reads it when it runs, and checks there
// whether a feature list exists.
int toolsLocate_add()
{
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_ADD;
    queue(CMD_TOOLS_LOCATE);
    return 0;
}

int toolsLocate_find()
{
    // Taken before the queued command runs, since the dialog with the focus may be another one by
    // then.
    toolsFind_rememberDialog(gSettings.lastFocusedDialog);
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_FIND;
    tools_stopPresentation();
    toolsDisplay_showSingleClickHint();
    queue(CMD_TOOLS_LOCATE);
    return 0;
}

int toolsLocate_locate()
{
    tools_stopPresentation();
    toolsFind_rememberDialog(gSettings.lastFocusedDialog);
    toolsLocate_setLocateFuncP(matchAsLocateFunc);
    // A reference, so that the default case below corrects the stored setting and not just a local
    // copy.
    int32_t& mode = gSettings.dialog.feature.iLocateMode;
    switch (mode) {
    case TOOLSLOCATE_IDENTIFY:
        if (featureList())
            queue(CMD_TOOLS_LOCATE_IDENTIFY);
        else
            fallBackToFind();
        break;
    // Both modes run the same command. toolsLocate_matchElement reads the mode again for each
    // element and decides between adding and updating.
    case TOOLSLOCATE_ADD:
    case TOOLSLOCATE_UPDATE:
        if (featureList())
            toolsLocate_startLocateCommand(PROMPT_IDENTIFY_ELEMENT);
        else
            fallBackToFind();
        break;
    case TOOLSLOCATE_WATERMARK:
        mdlState_startModifyCommand(relocate, acceptWatermark, nullptr, nullptr, 0, PROMPT_IDENTIFY_ELEMENT, 1);
        // Allows cell headers but no shared cells, with the cell filter on, so only named cells
        // can be picked. The early return is needed because supportedTypes at the end would
        // replace this mask and filter.
        toolsLocate_setForCellSearch(true, false, false);
        return 0;
    default:
        // Any other value is stored as find, so an out-of-range mode does not persist.
        mode = TOOLSLOCATE_FIND;
        queue(CMD_TOOLS_FIND);
        break;
    }
    supportedTypes(true);
    return 0;
}

void toolsLocate_setWatermarkViewer(ToolsLocate_WatermarkViewer viewer) { watermarkViewer = viewer; }

void toolsLocate_settingsFromElement(TLLIB_SYMBOLOGYDIALOG* settings, MSElementDescr* descriptor, UInt64 elementId,
                                     DgnModelRef* model, const ELEMENT_SYMBOLOGY* symbology)
{
    // A scratch feature, because the symbology is turned into settings by way of a feature. Only
    // its settings are copied out, and it is deleted before returning.
    auto* feature = new TLLIB_SYMBOLOGYFEATURE{};
    // Scaling works on a copy, as the caller's symbology is const and must keep the element's real
    // sizes.
    ELEMENT_SYMBOLOGY unscaled = *symbology;
    if (gSettings.UseScale) {
        double scale = comSymb_getActiveScale();
        // A scale of zero or below is skipped and the sizes stay as read from the element.
        if (scale > 0.0)
            tlSymb_applyDrawingScale(&unscaled, scale, false, false, false);
    }
    featureDefine_featureFromSymbology(feature, &unscaled);
    // Set after the feature is filled from the symbology, so that the type found from the element
    // itself stands. The type mask on the next statement depends on it.
    feature->settings.featureType = feature_getFeatureTypeByElm(descriptor, elementId, model);
    featureDefaults_setElmTypeMask(&feature->settings, feature->settings.featureType,
                                   gSettings.config.bCheckShapesAsLinear != 0);
    *settings = feature->settings;
    delete feature;
}

int toolsLocate_matchElement(TLLIB_SYMBOLOGYFEATURE* tree, UInt32 filePos, DgnModelRef* model, bool interactive)
{
    mdlSystem_extendedAbortEnable(true);
    const int mode = gSettings.dialog.feature.iLocateMode;
    MSElementDescr* descriptor = nullptr;
    // A failed read leaves nothing to free and counts as 0, so it does not stop the tool.
    if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr))
        return 0;
    RawItemHdr* list = featureList();
    int status = 0;
    // An unsupported or unselectable element, or a missing feature list, skips the whole block
    // without a message. The descriptor is still freed and the abort question still asked.
    if (tlSymb_elmIsSupported(&descriptor->el, false, filePos, model, false) &&
        comSymb_elmIsSelectable(&descriptor->el) && list) {
        TLLIB_SYMBOLOGYFEATURE* selected = selectedFeature(list);
        bool stop = false;
        // Update cannot work without a target. Add can fall back to the root, and asks first only
        // if the tree already has features; in an empty tree the root is the only place anyway.
        if (!selected && mode == TOOLSLOCATE_UPDATE) {
            errorMsg_logMessage(u"No feature currently selected", MSGBOX_INFO, MSGBOX_ICON_Warning, 1);
            stop = true;
        } else if (!selected && mode == TOOLSLOCATE_ADD && tree && tree->firstChild) {
            stop = errorMsg_logMessage(u"No feature is currently selected to define the insertion point.\n\nSelect "
                                       u"'OK' to paste the new features into the root of the feature table, "
                                       u"otherwise 'Cancel' to abort inserting new features.",
                                       MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Warning, 1) != ACTIONBUTTON_OK;
        }
        // This exit bypasses the cleanup at the end, so the descriptor is freed here. The
        // symbology has not been allocated yet.
        if (stop) {
            mdlElmdscr_freeAll(&descriptor);
            return TLLIB_ERROR;
        }
        ELEMENT_SYMBOLOGY* symbology = new ELEMENT_SYMBOLOGY{};
        tlSymb_readFromElement(descriptor, nullptr, filePos, model, symbology);
        double scale = gSettings.UseScale ? comSymb_getActiveScale() : 1.0;
        // Add always lets features with ranges match, whatever the dialog says, so an element that
        // falls within an existing feature's range is not added a second time.
        bool ranges = mode == TOOLSLOCATE_ADD || gSettings.dialog.conform.scanType.iAllowRanges;
        // The scales of the multi-scale list count as the conform run counts
        // them, so that identify, add and update agree with it.
        std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
        TLLIB_SYMBOLOGYFEATURE* match = tlSymb_findMatchingFeatureExt(
            tree, symbology, ranges, gSettings.UseScale != 0, scale, comSymb_getGlobalErrorUors(),
            tools_getErrorScale(model), gSettings.MultiScale != 0, multiScales.c_str(), model);
        // In update mode a match has no branch here: an element that already matches some feature
        // leaves the selected one unchanged.
        if (match) {
            if (mode == TOOLSLOCATE_ADD && interactive)
                errorMsg_logMessage(formatted(u"This element already matches feature:\n'%s'", fullName(match)).c_str(),
                                    MSGBOX_INFO, MSGBOX_ICON_Information, 1);
            else if (mode == TOOLSLOCATE_IDENTIFY)
                status = identify(match, interactive);
        } else if (mode == TOOLSLOCATE_IDENTIFY) {
            if (interactive)
                messageCentre(u"This element does not match any of the features in the currently loaded Feature "
                              u"Tables.",
                              u"This element does not match any of the features in the currently loaded Feature "
                              u"Tables.");
        } else if (mode == TOOLSLOCATE_ADD || mode == TOOLSLOCATE_UPDATE) {
            auto* settings = new TLLIB_SYMBOLOGYDIALOG{};
            toolsLocate_settingsFromElement(settings, descriptor, mdlElement_getID(&descriptor->el), model, symbology);
            // Only add can arrive here without a selection and so use the root; update has already
            // stopped in that case.
            TLLIB_SYMBOLOGYFEATURE* target = selected ? selected : tree;
            featureTable_setModifiedByFeature(gSettings.featureTableInfoList, target, true);
            // Opens a closed group, so that a feature added inside it can be seen in the list.
            if (selected && feature_isGroup(selected))
                selected->flags |= FEATURE_FLAG_FOLDER_OPEN;
            if (mode == TOOLSLOCATE_ADD)
                addFeature(tree, target, list, *settings, interactive);
            else
                updateFeature(selected, *settings);
            delete settings;
        }
        delete symbology;
    }
    mdlElmdscr_freeAll(&descriptor);
    // Asked once for each element read, after its memory is freed. A confirmed abort replaces any
    // earlier status, including a drafting result.
    if (askAbort())
        status = TLLIB_ERROR;
    return status;
}

// ---- picking one element for the editor ----

namespace {
constexpr int PROMPT_READ_ELEMENT = 27;
constexpr uint32_t USERDATA_FULL = 255;
constexpr int USERDATA_MODE_EQUAL = 0;
constexpr int USERDATA_MODE_START = 2;
constexpr int TAGCOUNT_EQUAL = 2;

// Passes the stored callback, context and prompt back in, so a restart waits for the same pick
// again.
void selectOneRestart()
{
    toolsLocate_selectOneElm(state().selectOne, state().selectOneContext, state().selectOnePrompt);
}

void selectOneAccept(const DPoint3d*, int)
{
    UInt32 filePos = 0;
    DgnModelRef* model = nullptr;
    if (mdlLocate_getCurrentElement(&filePos, &model) == SUCCESS)
        toolsLocate_selectOneElmAccept(filePos, model);
}

// Cut to the field's size (intended: the fields are as long as the host's
// names they take).
void copyText(char* to, const char* from, size_t size) { tlString_copyNA(to, from, int(size) - 1); }

// Shared last step of the three copy functions: it commits the edited settings to the loaded
// tables.
int commit()
{
    featureTable_commitChange(gSettings.featureTableRoot);
    return 0;
}

// The context must be the settings pointer that toolsLocate_readTags stored; the cast cannot check
// this. The same holds for the two callbacks below.
int readTagsCallback(void* context, const ELEMENT_SYMBOLOGY* symbology, UInt32, DgnModelRef*)
{
    return toolsLocate_copyTags(static_cast<TLLIB_SYMBOLOGYDIALOG*>(context), symbology);
}

int readUserDataCallback(void* context, const ELEMENT_SYMBOLOGY* symbology, UInt32, DgnModelRef*)
{
    return toolsLocate_copyUserData(static_cast<TLLIB_SYMBOLOGYDIALOG*>(context), symbology);
}

int readItemTypesCallback(void* context, const ELEMENT_SYMBOLOGY* symbology, UInt32, DgnModelRef*)
{
    return toolsLocate_copyItemTypes(static_cast<TLLIB_SYMBOLOGYDIALOG*>(context), symbology);
}
}  // namespace

bool toolsLocate_selectOneElm(TOOLSLOCATE_SelectOneFunc callback, void* context, int prompt)
{
    // Stored before the command starts, since both of its callbacks read these fields. A second
    // call replaces a pick that is still waiting.
    state().selectOne = callback;
    state().selectOneContext = context;
    state().selectOnePrompt = prompt;
    mdlState_startModifyCommand(selectOneRestart, selectOneAccept, nullptr, nullptr, 0, prompt, 1);
    // The locate is initialised first and the types are set afterwards, so that the mask and the
    // general filter remain in force.
    mdlLocate_init();
    supportedTypes(true);
    return true;
}

int toolsLocate_selectOneElmAccept(UInt32 filePos, DgnModelRef* model)
{
    int result = TLLIB_ERROR;
    MSElementDescr* descriptor = nullptr;
    if (state().selectOne && mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr)) {
        if (tlSymb_elmIsSupported(&descriptor->el, false, filePos, model, false) &&
            comSymb_elmIsSelectable(&descriptor->el)) {
            auto* symbology = new ELEMENT_SYMBOLOGY{};
            tlSymb_readFromElement(descriptor, nullptr, filePos, model, symbology);
            // Keeping the low byte reserves TLLIB_ERROR for "the callback was not called": 0x8000
            // returned by a callback comes out as 0.
            result = state().selectOne(state().selectOneContext, symbology, filePos, model) & 0xff;
            delete symbology;
        }
        mdlElmdscr_freeAll(&descriptor);
    }
    // Runs on success and failure alike, so the command takes one element and ends, unlike the
    // locate commands, which restart.
    mdlState_startDefaultCommand();
    return result;
}

// Returns as soon as the pick is started; the settings are filled later, from the accept. They
// must still exist then.
int toolsLocate_readTags(TLLIB_SYMBOLOGYDIALOG* settings)
{
    toolsLocate_selectOneElm(readTagsCallback, settings, PROMPT_READ_ELEMENT);
    return 0;
}

int toolsLocate_readUserDataAttribute(TLLIB_SYMBOLOGYDIALOG* settings)
{
    toolsLocate_selectOneElm(readUserDataCallback, settings, PROMPT_READ_ELEMENT);
    return 0;
}

int toolsLocate_readItemTypes(TLLIB_SYMBOLOGYDIALOG* settings)
{
    toolsLocate_selectOneElm(readItemTypesCallback, settings, PROMPT_READ_ELEMENT);
    return 0;
}

int toolsLocate_copyTags(TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology)
{
    if (!settings || !symbology || !gSettings.config.bCheckAttachedTags)
        return TLLIB_ERROR;
    // Both signs must be missing: an element with a tag set name but no count still goes on to the
    // copy.
    if (symbology->tagCount <= 0 && !symbology->tagSets[0]) {
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, u"Element is not tagged",
                                u"The selected element does have any attached tags.", OUTPUTMESSAGE_ALERT_None);
        // Queued because the accept function starts the default command once this callback
        // returns, which would end a pick begun here directly.
        queue(CMD_FTE_READ_TAGS);
        return TLLIB_ERROR;
    }
    ELEMENT_SYMBOLOGY& to = settings->symbology;
    // Each toggle guards its own field, and a field whose toggle is off keeps its earlier value.
    // The operator is set with the count, so an element with 3 tags gives the condition "equal to
    // 3".
    if (settings->tagCountToggle) {
        to.tagCount = symbology->tagCount;
        to.tagCountOperator = TAGCOUNT_EQUAL;
    }
    if (settings->tagSetsToggle)
        copyText(to.tagSets, symbology->tagSets, sizeof to.tagSets);
    if (settings->tagDefinitionsToggle)
        copyText(to.tagDefinitions, symbology->tagDefinitions, sizeof to.tagDefinitions);
    // The source and target fields have different names here: the element's tagSymbology goes into
    // the feature's tagFeature.
    if (settings->tagSymbologyToggle)
        copyText(to.tagFeature, symbology->tagSymbology, sizeof to.tagFeature);
    if (settings->tagValuesToggle)
        copyText(to.tagValues, symbology->tagValues, sizeof to.tagValues);
    return commit();
}

int toolsLocate_copyUserData(TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology)
{
    if (!settings || !symbology)
        return TLLIB_ERROR;
    ELEMENT_SYMBOLOGY& to = settings->symbology;
    if (settings->userDataToggle)
        to.userDataSignature = symbology->userDataSignature;
    if (settings->userDataContentToggle) {
        // A block of 255 bytes or more is compared by its start.
        bool whole = symbology->userDataLength < USERDATA_FULL;
        // A block of 40 bytes is stored whole with mode 0. One of 300 bytes is stored as its first
        // 255 with mode 2, and so is one of exactly 255.
        to.userDataLength = whole ? symbology->userDataLength : USERDATA_FULL;
        to.userDataMatchMode = whole ? USERDATA_MODE_EQUAL : USERDATA_MODE_START;
        // Cleared first, so that no bytes of a longer earlier block remain behind a shorter new
        // one. The copy then relies on the length already limited above.
        std::memset(to.userData, 0, sizeof to.userData);
        std::memcpy(to.userData, symbology->userData, to.userDataLength);
    }
    return commit();
}

int toolsLocate_copyItemTypes(TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology)
{
    if (!settings || !symbology || !gSettings.config.bCheckItemTypes)
        return TLLIB_ERROR;
    // An empty property text is the only sign of an element without item types; the count is not
    // looked at.
    if (!symbology->itemProperties[0]) {
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, u"Element has no Item Types",
                                u"The selected element does have any attached Item Types.", OUTPUTMESSAGE_ALERT_None);
        queue(CMD_FTE_READ_ITEMTYPES);
        return TLLIB_ERROR;
    }
    if (settings->itemTypesToggle) {
        copyText(settings->symbology.itemProperties, symbology->itemProperties,
                 sizeof settings->symbology.itemProperties);
        // Copied under the same toggle as the text, so that count and text come from the same
        // element.
        settings->symbology.itemPropertyCount = symbology->itemPropertyCount;
    }
    return commit();
}

// The key-in handlers ignore their argument; what the locate command does depends on the stored
// mode alone.
int cmd_trelvamond_tools_locate(const TChar*) { return toolsLocate_locate(); }

int cmd_trelvamond_tools_locate_add(const TChar*) { return toolsLocate_add(); }

int cmd_trelvamond_tools_locate_identify(const TChar*) { return toolsLocate_identify(); }

int cmd_trelvamond_tools_locate_find(const TChar*) { return toolsLocate_find(); }
