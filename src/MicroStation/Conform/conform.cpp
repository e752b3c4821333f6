// conform: the conform run: start, the scan step and loop, presentation of
// an error, the flash timer, the end of a run and the tracking table.
//
// The run's states (gSettings: resumeFilePos, errorFilePos, conformRunStarted):
//   Idle      no run: resumeFilePos 0 and no element error shown.
//   Checking  the file's global stages, judged by conform_checkGlobalSettings
//             when a scan starts at the model's start (no fence); a failing
//             stage is shown in the dialog and the scan does not begin.
//   Scanning  conform_findNextError walks from resumeFilePos through
//             conform_getNextUnmatched; conformCallback_elmDscr judges each
//             element against the match candidates.
//   Showing   an element matched no feature: the callback records it
//             (errorFilePos, errorElementId), resumeFilePos stays at it,
//             conform_showUnmatched presents it and conform_flashUnmatchedTimer
//             flashes it.
//   Ended     the model's end or the user's abort: resumeFilePos back to 0 and
//             the end text (conform_buildEndText) in the dialog.
// Transitions and the functions that make them:
//   Idle -> Checking -> Scanning  CONFORM START: cmd_trelvamond_conform_start,
//                                 conform_start
//   Scanning -> Showing | Ended   conform_getNextUnmatched (ELEMENTS_RETURNED,
//                                 END_OF_DGN or the abort)
//   Showing -> Scanning           CONFORM NEXT (cmd_trelvamond_conform_next),
//                                 IGNORE (cmd_trelvamond_conform_ignore), IGNOREALL
//                                 (cmd_trelvamond_conform_ignoreall: the group joins
//                                 the ignore list first)
//   Checking -> Scanning          IGNORE or IGNOREALL on a failing stage: the
//                                 stage is passed (conform_setFirstClearStageFlag)
//   Showing -> (display cleared)  conform_stop, conform_clearDisplay: the element
//                                 is no longer shown, resumeFilePos stays, so NEXT
//                                 goes on from it
//   any -> Idle                   conform_initialise (the dialog opened, other
//                                 tables), CONFORM SINGLE (cmd_trelvamond_conform_single)
#include "conform.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "clipBorder.h"
#include "commandNumbers.h"
#include "comSymb.h"
#include "conformCallback.h"
#include "conformDialog.h"
#include "conformFunc.h"
#include "conformGlobal.h"
#include "conformIndex.h"
#include "dlmSystem.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureDefine.h"
#include "featureList.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "featureText.h"
#include "flatList.h"
#include "mainSettings.h"
#include "mdlBitMask.h"
#include "mdlClip.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlModelRefList.h"
#include "mdlScanCriteria.h"
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "msTcb.h"
#include "scan.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlElmdscr.h"
#include "tlLevel.h"
#include "tlLevelSelection.h"
#include "tlMisc.h"
#include "tlScan.h"
#include "tlSelect.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlView.h"
#include "tools.h"
#include "toolsDisplay.h"
#include "toolsDrawingScale.h"
#include "toolsFence.h"
#include "toolsHide.h"
#include "usersTypes.h"
#include <algorithm>

namespace {

const TChar* const ABORT_PROMPT = u"Abort Scanning Design file ?";
constexpr UInt32 FLASH_TICKS = 20;
constexpr int END_TEXT_SIZE = 1024;
// Longest texts that conform_trackEvent binds to a row, in the unit tlConv_cutAt counts; longer
// values are cut, not refused.
constexpr int TRACK_VALUE_LIMIT = 511;
constexpr int TRACK_LOGIN_LIMIT = 255;

// The tracking table's columns, in order.
const TChar* const TRACK_COLUMNS[] = {u"Report_Number", u"Design_File",        u"Login",         u"Action_Date",
                                      u"Action",        u"Original_Symbology", u"New_Symbology", u"Feature"};

// The run's module state beside gSettings: the element id the flash timer
// was started for (its argument).
struct ConformState
{
    UInt64 flashElementId = 0;
};

// One instance that lives as long as the plug-in. conform_showUnmatched gives the timer the
// address of flashElementId, which must still be valid whenever conform_flashUnmatchedTimer reads
// it; a local variable would be gone by then.
ConformState& state()
{
    static ConformState s;
    return s;
}

// The option alone is not enough: with it on but no fence placed, the whole model is scanned and
// the global stages are judged as usual.
bool fenceLimitsScan() { return gSettings.dialog.conform.iClipFence && mdlFence_isDefined(); }

// conform_start does not begin a scan while this is false.
bool anyScanType()
{
    const CONFORM_SCAN_TYPES& s = gSettings.dialog.conform.scanType;
    return s.iCells || s.iLinear || s.iShape || s.iText || s.iDim || s.iLeader || s.iHatch || s.iSolid || s.iTags;
}

// A plot-shape list limits nothing by itself; one of the three options must be on as well. When
// this is false, conform_findNextError spares itself the search through the references.
bool borderLimitsScan()
{
    const CONFIG_SETTINGS& config = gSettings.config;
    return config.heap.pBorderSheetsPlotShape && config.heap.pBorderSheetsPlotShape[0] &&
           (config.bBorderSheetsIgnoreOutside || config.bBorderSheetsDisallowOutside ||
            config.bBorderSheetsPlotShapeExists);
}

// Tracking depends on this: conform_start creates the table and conform_trackEvent writes rows
// only in database storage.
bool storageIsDatabase() { return gSettings.storageMode == StorageMode_Database; }

// The element with the id in the model, read whole (its outermost element);
// the descriptor of the element itself in *element.
MSElementDescr* readById(DgnModelRef* model, UInt64 id, MSElementDescr** element)
{
    *element = nullptr;
    // The caller frees the returned descriptor. *element points into it, must not be freed
    // separately and is null whenever null is returned.
    DgnModel* dgnModel = model ? mdlModelRef_getDgnModel(model) : nullptr;
    ElementRef ref = dgnModel ? dgnModel_findElementByID(dgnModel, id) : nullptr;
    if (!ref || elementRef_isDeleted(ref))
        return nullptr;
    ElementRef top = ref;
    // Climbs to the outermost parent, because conform_showUnmatched needs the header around a
    // component for its text and its highlight.
    while (elementRef_getParent(top))
        top = elementRef_getParent(top);
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, elementRef_getFilePos(top), model, 0, nullptr))
        return nullptr;
    *element = tlElm_findByIDInElmDescr(descriptor, id);
    // A descriptor that does not hold the id is freed at once; the return then tests *element, so
    // the freed pointer is not handed out.
    if (!*element)
        mdlElmdscr_freeAll(&descriptor);
    return *element ? descriptor : nullptr;
}

// An id of 0 and a deleted element both give null. The flash timer relies on this to notice that
// the shown element has gone.
ElementRef refById(DgnModelRef* model, UInt64 id)
{
    DgnModel* dgnModel = model ? mdlModelRef_getDgnModel(model) : nullptr;
    ElementRef ref = dgnModel && id ? dgnModel_findElementByID(dgnModel, id) : nullptr;
    return ref && !elementRef_isDeleted(ref) ? ref : nullptr;
}

// ---- the end of a scan ----

void endOfScan(bool present, const ZOR_Clip_Array_Struct* borderClips)
{
    // When present is false the pass is silent: display, tables and dialog stay as they are, and
    // only the error record below is cleared.
    if (present) {
        // Has to come before conform_showMatches. It clears errorFilePos, and with that at 0 the
        // list is filled from conformGlobal_addFixRows and no longer with candidates for an
        // element.
        conform_stop(true);
        conform_showMatches();
        feature_promptMultiDeleteFlag(0, true);
        featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_FLAGGED);
        // The ignore-list group was among the flagged features.
        gSettings.ignoreListGroupId = -1;
        TChar text[END_TEXT_SIZE];
        conform_buildEndText(text, END_TEXT_SIZE, borderClips && borderClips->count > 0);
        conformDialog_displayMLText(text);
    }
    // Repeated outside the block because a silent pass does not go through conform_clearDisplay,
    // which clears the first two of these.
    gSettings.errorFilePos = 0;
    gSettings.errorElementId = 0;
    gSettings.lastErrorElementId = 0;
}

// ---- presentation ----

void askToShowLevel(DgnModelRef* model, const MSElement& element, int view)
{
    UInt32 level = element.ehdr.level;
    // A level that is already displayed raises no question, so stepping through elements on
    // visible levels is not interrupted.
    if (mdlView_getLevelDisplay(model, view, level, 1))
        return;
    TChar name[256] = {};
    tlLevel_getNameFromId(name, level, model, true, true);
    TChar question[512];
    tlTChar_snprintf(question, 512,
                     u"The element is on level '%s', which is not currently displayed.\n\nDo you wish to turn this "
                     u"level on?",
                     name);
    // Any answer other than Yes leaves the level off; the caller goes on with the presentation all
    // the same.
    if (tlDialog_openMessageBox(-121, question, MSGBOX_ICON_Question) == ACTIONBUTTON_YES)
        mdlView_setLevelDisplay(model, view, level, true);
}

// The result of tlView_windowElmDescrP picks the message: 0 blanks the status field, 1 reports a
// range below the minimum, 2 an element of zero size. Other results say nothing.
void zoomToElement(MSElementDescr* element, DgnModelRef* model, int view, double zoomFactor, double minimumRange)
{
    double factor = toolsDisplay_getZoomFactor(zoomFactor);
    int result = tlView_windowElmDescrP(element, factor, minimumRange, view, model);
    const TChar* title = u"Element is at the minimum zoom threshhold.";
    if (result == 0) {
        mdlOutput_printf(MSG_FIELD_Status, u" ");
    } else if (result == 1) {
        DRange3d range;
        tlElm_getRange(element, &range, model, 0);
        double dx = range.high.x - range.low.x, dy = range.high.y - range.low.y;
        // In a 2D model z is left out of the diagonal. A range of 300 by 400 UORs is then reported
        // as sqrt(90000 + 160000) = 500.
        double dz = tlDgnFile_is3D(model) ? range.high.z - range.low.z : 0.0;
        TChar detail[512];
        tlTChar_snprintf(detail, 512,
                         u"The currently located element has a range of %.0lf UORs, which is smaller than the "
                         u"Trelvamond's current minimum zoom threshold (%.0lf UORs). To see the element closer, "
                         u"decrease the minimum zoom threshold in the Display Options window.",
                         std::sqrt(dx * dx + dy * dy + dz * dz), minimumRange);
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, title, detail, OUTPUTMESSAGE_ALERT_None);
    } else if (result == 2) {
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, title, u"The current element has zero size.",
                                OUTPUTMESSAGE_ALERT_None);
    }
}

// "component of %s" with the header's feature type name (and a cell's name).
std::u16string componentText(MSElementDescr* header, DgnModelRef* model)
{
    int featureType = feature_getFeatureTypeByElm(header, mdlElement_getID(&header->el), model);
    std::u16string text = u"component of ";
    text += feature_getFeatureTypeName(featureType);
    if (featureType == FEATURE_TYPE_CELL) {
        ELEMENT_SYMBOLOGY symbology;
        // Cleared first, so that cellName reads as empty if no name is filled in; the text then
        // ends with the type name.
        std::memset(&symbology, 0, sizeof(symbology));
        tlSymb_readFromElement(header, nullptr, 0, model, &symbology);
        if (symbology.cellName[0])
            text += u" '" + tlConv_fromNarrow(symbology.cellName) + u"'";
    }
    return text;
}

void showUnmatchedText(MSElementDescr* element, DgnModelRef* model, const ELEMENT_SYMBOLOGY* symbology,
                       const std::u16string& kindText)
{
    // The description is made from feature settings, so the symbology is first turned into a
    // temporary feature, which is freed at the end. If it cannot be allocated, the dialog keeps
    // the text it has.
    TLLIB_SYMBOLOGYFEATURE* feature =
        static_cast<TLLIB_SYMBOLOGYFEATURE*>(dlmSystem_mdlCalloc(1, sizeof(TLLIB_SYMBOLOGYFEATURE)));
    if (!feature)
        return;
    featureDefine_featureFromSymbology(feature, symbology);
    TChar* description = nullptr;
    featureText_getFullDescription(&description, &feature->settings, u"; ", 0, false, false, 0, false, false, false);
    TChar idText[64];
    tlTChar_snprintf(idText, 64, u"Element ID: %I64u", mdlElement_getID(&element->el));
    // The description may be null; the body then holds an empty line and the element id.
    std::u16string body = description ? description : u"";
    body += u"\n";
    body += idText;
    tlStringDynamic_free(&description);
    // The graphic flag is tested first because only graphic elements have the display header that
    // holds the invisible property.
    bool invisible = (element->el.ehdr.flags & ELMFLAG_Graphic) && (element->el.hdr.dhdr.props & DISPPROP_Invisible);
    int featureType = feature_getFeatureTypeBySym(symbology);
    std::u16string typeName = feature_getFeatureTypeName(featureType);
    TChar* text = nullptr;
    // Built as a dynamic string because the description has no fixed length that a local buffer
    // could be sized for.
    tlStringDynamic_addV(&text, u"Unmatched %s%s %s:\n%s", invisible ? u"invisible " : u"", typeName.c_str(),
                         kindText.c_str(), body.c_str());
    conformDialog_displayMLText(text);
    tlStringDynamic_free(&text);
    dlmSystem_mdlFree(feature);
}

// ---- the match list ----

std::u16string rowText(ListModel* listModel, int row)
{
    // Stays null when the row has no cell, and the function then gives an empty text.
    const WChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(listModel, row, 0);
    if (cell)
        mdlListCell_getStringValue(cell, &text);
    return text ? text : u"";
}

// The selection is remembered by its text, since row numbers mean nothing once conform_showMatches
// has refilled the list. With several rows selected the first one counts.
std::u16string selectedRowText(RawItemHdr* listItem, ListModel* listModel)
{
    return listItem->selectedRows.empty() ? u"" : rowText(listModel, listItem->selectedRows.front());
}

void restoreSelection(RawItemHdr* listItem, ListModel* listModel, const std::u16string& selected)
{
    int rows = mdlListModel_getRowCount(listModel);
    int chosen = -1;
    // The loop does not stop at a hit, so the last of several equal rows is chosen. An empty text
    // looks for nothing and leaves chosen at -1.
    for (int row = 0; row < rows && !selected.empty(); ++row)
        if (rowText(listModel, row) == selected)
            chosen = row;
    // Nothing matched: the first row is taken instead, but only if its cell is enabled.
    if (chosen < 0 && rows > 0 && mdlListCell_isEnabled(mdlListModel_getCellAtIndexes(listModel, 0, 0)))
        chosen = 0;
    if (chosen >= 0)
        mdlDialog_listBoxSelectCells(listItem, chosen, chosen, 0, mdlListModel_getColumnCount(listModel) - 1, true,
                                     false);
    else
        listItem->selectedRows.clear();
}

// The message row when the candidates give no row.
std::u16string emptyListText()
{
    const CONFORM_DIALOG_SETTINGS& d = gSettings.dialog.conform;
    if (tlList_getSize(gSettings.matchCandidates) <= 0)
        return u"<No Features Are Currently Loaded>";
    // A filter counts only when it is on, has a text and has a mode. The mode bits are tested in
    // the order name, level, description, so a mode with several of them names the first; any
    // other mode is reported as a group filter.
    int mode = d.stringFilter.iFilterMode;
    if (d.filter.biOn && d.stringFilter.cStringFilterA[0] && mode) {
        if (mode & FEATURE_FILTER_NAME)
            return u"<No Matching Feature Names Found>";
        if (mode & FEATURE_FILTER_LEVEL)
            return u"<No Matching Level Names Found>";
        if (mode & FEATURE_FILTER_DESCRIPTION)
            return u"<No Matching Feature Descriptions Found>";
        return u"<No Matching Feature Groups Found>";
    }
    int featureType = feature_getFeatureTypeBySym(&gSettings.errorSymbology);
    // Without a filter the candidates of the element's type are counted, to tell "none loaded"
    // from "loaded but not shown". With a count of 3 and iShowFeatures at 0 the text says "No
    // Visible"; with a count of 0 it does not.
    FlatListCount count{0, featureType, 0};
    tlList_processMembers(gSettings.matchCandidates->next, flatListFunc_countMatches, &count);
    std::u16string typeName = feature_getFeatureTypeName(featureType);
    TChar text[256];
    if (d.filter.iShowFeatures || count.count == 0)
        tlTChar_snprintf(text, 256, u"<No %s Features Are Currently Loaded>", typeName.c_str());
    else
        tlTChar_snprintf(text, 256, u"<No Visible %s Features Are Currently Loaded>", typeName.c_str());
    return text;
}

void addCandidateRows(ListModel* listModel)
{
    // The members begin at the node after the list's first one, as in emptyListText.
    if (gSettings.matchCandidates)
        for (TLLIB_LINKEDLISTNODE* node = gSettings.matchCandidates->next; node; node = node->next)
            conformFunc_copyMatchesToListModel(node->member, listModel);
    // conform_showMatches has emptied the list before, so a count of 0 means that no candidate
    // gave a row.
    if (mdlListModel_getRowCount(listModel) == 0)
        conformFunc_addMessageRow(emptyListText().c_str(), listModel);
}

}  // namespace

// ---- the active-scale list ----------------------------------------------------------------

namespace {

// A scale as the list shows it: its number with trailing zeros trimmed.
std::u16string trimmedScale(const std::string& text)
{
    // Five decimals are written and then trimmed: "50" becomes "50.00000", then "50." and "50";
    // "2.5" ends as "2.5". The loop stops at the point, so the zeros of "100" are kept. A text
    // that is no number gives "0".
    TChar number[64];
    tlTChar_snprintf(number, 64, u"%.5lf", std::atof(text.c_str()));
    std::u16string out = number;
    while (!out.empty() && out.back() == u'0')
        out.pop_back();
    if (!out.empty() && out.back() == u'.')
        out.pop_back();
    return out;
}

}  // namespace

ListModel* conform_buildActiveScaleListModel()
{
    char list[TOOLSDRAWINGSCALE_LIST_SIZE] = {};
    // A local copy is handed to toolsDrawingScale_formatMultiscales, so gSettings.MultiScales
    // keeps its text. A list longer than the buffer is cut and still terminated.
    std::snprintf(list, sizeof(list), "%s", gSettings.MultiScales);
    if (gSettings.MultiScale)
        toolsDrawingScale_formatMultiscales(list, gSettings.ActiveScale, true,
                                            gSettings.config.heap.pDrawingScaleValues);
    ListModel* model = mdlListModel_create(2);
    int count = 0;
    std::string text = list;
    // Splits at the commas. "20, 50,,100" gives "20", " 50", an empty member and "100": the blank
    // one adds no row, and atof in trimmedScale passes over the leading space. The test is <= so
    // that an empty text or a trailing comma still ends through the break.
    for (size_t start = 0; start <= text.size();) {
        size_t comma = text.find(',', start);
        std::string member = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (member.find_first_not_of(" ") != std::string::npos)
            toolsHooks_insertDrawingScaleRow(model, trimmedScale(member).c_str(), -1, &count);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return model;
}

// ---- start ------------------------------------------------------------------------------

int cmd_trelvamond_conform_start(const TChar*)
{
    feature_promptMultiDeleteFlag(0, true);
    // Temporary and flagged features leave the tables before the candidate list is built from them
    // below; in the other order the list would still name deleted features.
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_TEMPORARY);
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_FLAGGED);
    gSettings.ignoreListGroupId = -1;
    dialog_refreshAllFeatureListBoxes();
    flatList_destroyList(&gSettings.matchCandidates);
    gSettings.matchCandidates = flatList_createList(gSettings.featureTableRoot, -1);
    conform_stop(true);
    conformDialog_initialiseMLText();
    // The stages are cleared so that a stage passed by IGNORE in an earlier run is judged again in
    // this one.
    conform_clearGlobalSettings();
    gSettings.conformRunStarted = 1;
    // The result is not needed here. conform_start sets resumeFilePos to 0, so
    // conform_findNextError repeats the check and does not scan if a stage fails. With a fence it
    // passes the stages itself.
    if (!fenceLimitsScan())
        conform_checkGlobalSettings();
    conform_start(tlDgnFile_getActiveModel());
    return 0;
}

// Resets what the previous run left, fits the view and makes the first step of the scan. The value
// returned is the status of the tracking table, not the outcome of the scan.
int conform_start(DgnModelRef* model)
{
    scan_clearStats(&gSettings.conformStats);
    // 0 stands for the model's start: conform_findNextError then judges the global stages, and
    // conform_getNextUnmatched does not reposition the iterator.
    gSettings.resumeFilePos = 0;
    gSettings.errorHeaderFilePos = 0;
    gSettings.errorElementId = 0;
    gSettings.lastErrorElementId = 0;
    gSettings.errorComponentOffset = 0;
    gSettings.dialog.conform.cDifferenceA[0] = 0;
    toolsHide_clearHideMode(false);
    toolsDisplay_clearDisplay(gSettings.dialog.conform.iWindow, true, true);
    gSettings.dialog.conform.iZoomMode = gSettings.dialog.conform.bZoom ? 1 : 0;
    int view = tcb->currentView;
    ModelRefList* models = nullptr;
    // The list is only the argument of the fit and is freed straight after it. If it cannot be
    // created, the view is redrawn without being fitted.
    if (mdlModelRefList_create(&models) == SUCCESS) {
        mdlModelRefList_add(models, model);
        mdlView_fit(view, models);
        mdlModelRefList_free(&models);
    }
    mdlView_updateSingle(view);

    // Tested after the reset, so a start that is turned down here still leaves no old resume
    // position behind.
    if (!anyScanType()) {
        errorMsg_logMessage(u"WARNING: No scan feature types defined.\n\nYou must scan for at least one type of "
                            u"feature (e.g. Cells, Linear, Text, etc).",
                            -119, MSGBOX_ICON_Critical, 1);
        mdlDialog_cmdNumberQueue(false, SCANAREACMD_OPEN, nullptr, CMDQUEUE_ALL_TASKS);
        return 0;
    }

    int status = 0;
    // The flags are saved whole and put back whole: if the bit was already set before, it stays
    // set afterwards.
    UInt32 promptFlags = tcb->controlFlags;
    tcb->controlFlags |= TCB_CONTROL_PROMPT_HIDDEN;
    // A failure does not stop the scan. conform_createTrackingTable turns tracking off in that
    // case, and the status only goes back to the caller.
    if (gSettings.config.bReportTracking && storageIsDatabase())
        status = conform_createTrackingTable(model);
    tcb->controlFlags = promptFlags;

    // The pair of calls brackets the scan, during which conform_getNextUnmatched looks for the
    // user's abort before each call to the scanner.
    mdlSystem_extendedAbortEnable(true);
    std::u16string levels = tlConv_fromNarrow(gSettings.dialog.conform.cLevelDescrA);
    conform_findNextError(gSettings.featureTableRoot, model, &gSettings.resumeFilePos, levels.c_str(), true);
    mdlSystem_extendedAbortEnable(false);
    return status;
}

// ---- one step of a run ----------------------------------------------------------------------

int conform_findNextError(TLLIB_SYMBOLOGYFEATURE* featureRoot, DgnModelRef* model, UInt32* resumePos,
                          const TChar* levels, bool present)
{
    // One step of the run goes from *resumePos to the next unmatched element or to the end. The
    // position is written back through this pointer, so the next step can go on from there.
    if (!resumePos)
        return TLLIB_ERROR;
    // A fence scan passes the global stages. Otherwise they are judged only at position 0, so
    // resuming in mid-model does not raise them again. A failing stage returns before anything has
    // been allocated.
    if (fenceLimitsScan()) {
        conform_setGlobalSettings(true);
    } else if (*resumePos == 0) {
        int check = conform_checkGlobalSettings();
        if (check != 0)
            return check;
    }

    BitMask* levelMask = nullptr;
    const TChar* levelNames = levels;
    // A numeric range such as "1-10" becomes a level mask; any other text goes to the iterator as
    // level names. The names are cleared in the first case so that the digits are not matched as a
    // name too.
    if (levels && levels[0] && tlStringAsList_isValidNumericRange(levels, nullptr, nullptr)) {
        levelMask = tlLevel_createLevelIDMask(model, false, false, false);
        tlLevel_buildMaskFromRangeString(levels, levelMask, 1);
        levelNames = nullptr;
    }

    ConformGetNextErrorS context;
    // The release at the end depends on this: pointers that were not filled stay null and the clip
    // array stays empty.
    std::memset(&context, 0, sizeof(context));
    const CONFIG_SETTINGS& config = gSettings.config;
    // The iterator takes the address of context now, although most fields are filled in below.
    // They have to be complete before conform_getNextUnmatched starts the scan, and context must
    // outlive the iterator.
    ScanCriteria* iterator = tlScan_createScanElmDSPIterator(
        model, nullptr, levelNames && levelNames[0] ? levelNames : nullptr, config.heap.pCheckIgnoredLevels, levelMask,
        *resumePos, scan_setLastSavedElementTypes, static_cast<TLSTRING_WILDCARD_Level>(config.iWildcardType), true,
        conformCallback_elmDscr, &context);
    // The level mask is the only thing to give back at this point; the clips are made further
    // down.
    if (!iterator) {
        if (levelMask)
            mdlBitMask_free(&levelMask);
        return 0;
    }
    if (fenceLimitsScan())
        context.fenceClip = toolsFence_getClipByMode(gSettings.dialog.feature.iFenceMode);
    // The borders are gathered again for each step, so a change in the references between two
    // steps is taken into account.
    if (borderLimitsScan())
        clipBorder_findAll(&context.borderClips, model, config.heap.pBorderSheetsPlotShape, config.lists.pBorderSheets,
                           config.bBorderSheetsPlotShapeExists != 0);
    const SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    if (period.bActiveDate1) {
        // The range call gets pointers to copies, so the dates in the dialog settings cannot be
        // changed by it.
        PERIOD_DATE date1 = period.date1, date2 = period.date2;
        comConfig_getScanPeriodRange(&context.periodStart1, &context.periodEnd1, &context.periodStart2,
                                     &context.periodEnd2, model, period.iSegment1, period.iSegment2, period.iMode1,
                                     period.iMode2, period.iOperator, period.iOrSelector, &date1, &date2,
                                     period.bActiveDate2 != 0, &context.periodUntil);
    }
    context.modelElementCount = mdlModelRef_getElementCount(model);
    tlDgnFile_getGraphicElmPos(model, &context.graphicStart, &context.graphicEnd);
    context.selectionOnly = gSettings.dialog.conform.iSelectionSet != 0;
    context.invertSelection = gSettings.dialog.conform.iSelectionSetInvert != 0;
    context.featureRoot = featureRoot;
    // The symbology lies in gSettings and not in context, because conform_presentElement and
    // conform_trackEvent read it there, the latter when this step is long over.
    context.symbology = &gSettings.errorSymbology;
    context.buildCandidates = present;
    context.lastPercent = -1;
    context.model = model;

    conform_getNextUnmatched(iterator, resumePos, model, &context.borderClips, present);

    // foundElementId is still 0 when the model ended or the user stopped the scan; endOfScan has
    // then already brought the dialog up to date.
    if (context.foundElementId && present) {
        conform_showMatches();
        conformDialog_updateDialog();
        conform_presentElement(context.foundElementId, model, gSettings.errorHeaderFilePos, CONFORMDIALOG_ID);
    }
    // The iterator goes first, since it was made with the address of context and the level mask;
    // what those hold is released after it.
    tlScan_destroyScanItem(&iterator);
    if (context.fenceClip)
        mdlClip_release(context.fenceClip);
    tlClip_freeClipArray(&context.borderClips);
    if (context.componentMap)
        tlElmdscr_freeOffsetFromIDMap(&context.componentMap, &context.componentMapCount);
    if (levelMask)
        mdlBitMask_free(&levelMask);
    return 0;
}

// Returns 0 with *resumePos at the element when the scan stopped at one. END_OF_DGN with
// *resumePos at 0 stands for three cases: the model's end, the user's abort and a start position
// that could not be set. The border clips only serve the end text.
int conform_getNextUnmatched(ScanCriteria* iterator, UInt32* resumePos, DgnModelRef* model,
                             const ZOR_Clip_Array_Struct* borderClips, bool present)
{
    // The callback compares each element with the loaded features through
    // an index built for this pass.
    ConformIndexPass indexPass;
    UInt32 graphicStart = 0, graphicEnd = 0;
    tlDgnFile_getGraphicElmPos(model, &graphicStart, &graphicEnd);
    // The scan moves a copy; *resumePos is written just on the two ways out.
    UInt32 position = *resumePos;
    // 0 is the model's start, where new criteria stand.
    bool ended = position != 0 && tlScan_initialiseAtFilePos(iterator, model, &position) != TLLIB_SUCCESS;
    while (!ended) {
        // An abort takes the same way out as the model's end, so display and end text are handled
        // alike; only biAbortReport tells the two apart.
        if (mainUtility_handleUserAbort(ABORT_PROMPT, gSettings.bGraphicsMode != 0)) {
            gSettings.dialog.report.biAbortReport = 1;
            ended = true;
            break;
        }
        // The scanner moves position, so the place where this call began is kept for the case of
        // an unreadable element.
        UInt32 remembered = position;
        UInt32 buffer[1];
        // Set again in every round because the scanner writes to it; the buffer has room for one
        // entry.
        int count = 1;
        int code = tlScan_scanByScanItem(iterator, buffer, 0, &count, &position);
        if (code == ELEMENTS_RETURNED) {
            // The scan resumes at the element it stopped at: the reported
            // element and components are passed over by id and offset.
            *resumePos = count > 0 ? buffer[0] : position;
            return 0;
        }
        // An unreadable element is judged by where the call began. With graphicEnd at 500, a
        // failure from 320 goes on at 321, while one from 500 ends the run. A code not named here
        // changes nothing, and the loop calls the scanner again.
        if (code == END_OF_DGN) {
            ended = true;
        } else if (code == ELEMENT_UNREADABLE) {
            // Stepped over in mid-model. At or after the graphic end the
            // model has ended: the run closes with its end text rather than
            // stopping silently where NEXT would meet the same element again.
            if (remembered < graphicEnd)
                position = remembered + 1;
            else
                ended = true;
        }
    }
    *resumePos = 0;
    // *resumePos is already 0 here, so a further step would begin at the model's start and,
    // without a fence, judge the global stages again.
    endOfScan(present, borderClips);
    return END_OF_DGN;
}

// ---- cells ------------------------------------------------------------------------------------

bool conform_matchCellComponents(MSElementDescr* cell, DgnModelRef* model, UInt32 filePos,
                                 TLLIB_SYMBOLOGYFEATURE* featureRoot, bool allowRanges, double errorUors,
                                 double errorScale, const ConformScaleSettings* scale, ScanStats* stats,
                                 UInt64* unmatchedId)
{
    // A cell without components has nothing that could fail to match, so it counts as matched.
    if (!cell || !cell->h.firstComponent)
        return true;
    ConformCellMatch match{};
    match.model = model;
    match.featureRoot = featureRoot;
    match.allowRanges = allowRanges;
    match.errorUors = errorUors;
    match.errorScale = errorScale;
    // Without scale settings the member keeps the value it was initialised with.
    if (scale)
        match.scale = *scale;
    match.stats = stats;
    // The walk begins at the first component, so the cell header itself is not compared. It takes
    // the address of a pointer, hence the local variable instead of the cell's own link.
    MSElementDescr* components = cell->h.firstComponent;
    int result = tlElm_modifyElementDescr(&components, model, 0, conformFunc_matchCellComponent, &match);
    // Only TLLIB_ERROR means that a component did not match. *unmatchedId is written in that case
    // alone; after a match the caller's value is untouched.
    if (result == TLLIB_ERROR) {
        if (unmatchedId)
            *unmatchedId = match.unmatchedId;
        return false;
    }
    return true;
}

namespace {

// What conform_processCells hands its walk.
struct CellWalk
{
    // May be null: the cells are then only counted, if there is a counter, and no one is called.
    SCAN_MatchFunc callback;
    ConformCellCount* counter;
    // Points at the va_list in the frame of conform_processCells, so it is valid only until that
    // function returns.
    va_list* arguments;
};

int cellInstanceFound(const TLLIB_SYMBOLOGYFEATURE* feature, MSElementDescr* cell, UInt64 elementId, DgnModelRef* model,
                      int reserved, va_list* args)
{
    CellWalk* walk = va_arg(*args, CellWalk*);
    // The counter sees the cell before the callback does. When it objects, TLLIB_ERROR is returned
    // and the callback is not called for this cell.
    if (walk->counter && conformFunc_checkCellCountIsOne(elementRef_getFilePos(cell->h.elementRef), walk->counter) != 0)
        return TLLIB_ERROR;
    if (!walk->callback)
        return 0;
    // Reading arguments uses up a va_list, so each cell's callback gets a fresh copy. With the
    // list itself, the callback for the second cell would read on behind the arguments taken for
    // the first.
    va_list copy;
    va_copy(copy, *walk->arguments);
    int result = walk->callback(feature, cell, elementId, model, reserved, &copy);
    va_end(copy);
    return result;
}

}  // namespace

// Finds cells by searching with a temporary feature that asks for the cell name and, if given, the
// library. The arguments after fenceOnly go to the callback, which can read them from the
// beginning for each cell. A null model means the active one; a null or empty name is an error.
int conform_processCells(const TChar* cellName, const TChar* library, bool allowOne, SCAN_MatchFunc callback,
                         DgnModelRef* model, ConformCellCount* counter, int fenceOnly, ...)
{
    if (!cellName || !cellName[0])
        return TLLIB_ERROR;
    // Cleared to zero so that the switches not set below stay off; owned by the pointer, so it is
    // freed when the function returns.
    auto feature = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    TLLIB_SYMBOLOGYDIALOG& settings = feature->settings;
    featureDefaults_setElmTypeMask(&settings, FEATURE_TYPE_CELL, false);
    settings.cellNameToggle = 1;
    // The symbology's fields are of fixed size: longer texts are cut at their
    // last whole character.
    tlConv_toNarrowN(settings.symbology.cellName, sizeof(settings.symbology.cellName), cellName);
    if (library && library[0]) {
        settings.cellLibraryToggle = 1;
        tlConv_toNarrowN(settings.symbology.cellLibrary, sizeof(settings.symbology.cellLibrary), library);
    }
    // Set before the walk, because cellInstanceFound hands the counter to
    // conformFunc_checkCellCountIsOne for the first cell already.
    if (counter)
        counter->oneAllowed = allowOne;
    ConformFindOptions options{};
    options.allowRanges = gSettings.dialog.conform.scanType.iAllowRanges != 0;
    options.clipFence = fenceOnly != 0;
    va_list arguments;
    va_start(arguments, fenceOnly);
    // The walk holds the address of arguments, so va_end has to wait until the scan has returned.
    CellWalk walk{callback, counter, &arguments};
    int result = scan_processMatchingFeatures(feature.get(), model ? model : tlDgnFile_getActiveModel(), &options,
                                              cellInstanceFound, nullptr, false, &walk);
    va_end(arguments);
    return result;
}

// ---- presentation -------------------------------------------------------------------------------

void conform_showMatches()
{
    ListModel* listModel = nullptr;
    RawItemHdr* listItem = nullptr;
    MSDialog* dialog = nullptr;
    // The run can go on without the dialog; with no list to fill, nothing is done.
    if (conformDialog_getMatchesPtrs(&dialog, &listItem, &listModel) != TLLIB_SUCCESS || !listModel)
        return;
    // Selection and top row are read before the list is emptied, as both would be lost with the
    // rows.
    std::u16string selected = selectedRowText(listItem, listModel);
    int topRow = listItem->listTopRow;
    mdlListModel_empty(listModel, true);
    // errorFilePos decides what the list shows: candidates while an element is presented,
    // otherwise the rows of conformGlobal_addFixRows. A caller that ends a presentation must clear
    // it before calling here.
    if (gSettings.errorFilePos)
        addCandidateRows(listModel);
    else
        conformGlobal_addFixRows(listModel);
    // While this is set, conform_stop leaves out its dialog update, so a stop set off by the list
    // changes below does not start another update in the middle of this one. It must be reset
    // before the function is left.
    gSettings.matchListRefreshing = 1;
    mdlDialog_listBoxNRowsChanged(listItem);
    int rows = mdlListModel_getRowCount(listModel);
    // The old top row is limited to the new rows: with top row 12 and 5 rows the list starts at
    // row 4, and an empty list gives 0 instead of -1.
    mdlDialog_listBoxSetTopRowRedraw(listItem, std::min(topRow, std::max(rows - 1, 0)), false);
    restoreSelection(listItem, listModel, selected);
    gSettings.matchListRefreshing = 0;
    mdlDialog_itemsSynch(dialog);
}

// Presents one element: level, selection, zoom, highlight, flash timer and text, in that order. It
// returns 0 as well when the element cannot be read any more; nothing is shown or recorded then.
int conform_showUnmatched(UInt64 elementId, DgnModelRef* model, const ELEMENT_SYMBOLOGY* symbology, bool zoom,
                          double zoomFactor, double minimumRange, int view, bool select, bool highlight, int flashTimes,
                          int32_t* timerHandle, UInt32 headerFilePos, int keepAliveDialogId)
{
    MSElementDescr* element = nullptr;
    // whole owns the descriptor and element points into it, so whole is freed only after the last
    // text has been made from element.
    MSElementDescr* whole = readById(model, elementId, &element);
    if (!whole)
        return 0;
    UInt32 position = elementRef_getFilePos(element->h.elementRef);
    askToShowLevel(model, element->el, view);
    // An element that is already selected is not added a second time.
    if (select && !tlSelect_isElementSelected(position, model))
        tlSelect_addByElementRef(element->h.elementRef, model, !zoom);
    if (zoom)
        zoomToElement(element, model, view, zoomFactor, minimumRange);
    if (highlight)
        mdlLocate_hiliteElement(element->h.elementRef, model, true);
    // Without a timer handle the element is shown but does not become the current error: the
    // record in gSettings stays and nothing flashes.
    if (timerHandle) {
        gSettings.errorModelRef = model;
        gSettings.errorElementId = elementId;
        gSettings.errorFilePos = position;
        gSettings.FlashTimes = flashTimes;
        gSettings.flashDialogId = keepAliveDialogId;
        gSettings.errorHeaderFilePos = headerFilePos;
        // The previous timer is cancelled before the id changes. Two timers would share the one
        // flashElementId and toggle the same highlight twice in each period.
        toolsDisplay_cancelTimer(timerHandle, 0, model);
        state().flashElementId = elementId;
        int handle = 0;
        if (mdlSystem_setTimerFunction(&handle, FLASH_TICKS, conform_flashUnmatchedTimer, &state().flashElementId,
                                       true) == SUCCESS)
            *timerHandle = handle;
    }
    std::u16string kindText = u"Feature";
    // An element that is its own outermost header is no component, whatever its flag says. If
    // headerFilePos is 0, the text also stays with the plain "Feature".
    bool component = (element->el.ehdr.flags & ELMFLAG_Component) != 0 && element != whole;
    if (headerFilePos && component) {
        kindText = componentText(whole, model);
        // The header is highlighted along with its component; conform_clearDisplay climbs to the
        // outermost parent to take this off again.
        mdlLocate_hiliteElement(whole->h.elementRef, model, true);
    }
    showUnmatchedText(element, model, symbology, kindText);
    mdlElmdscr_freeAll(&whole);
    return 0;
}

// Presents with the settings of the conform dialog. The flash count of -1 means flashing without a
// limit, which conform_flashUnmatchedTimer keeps up as long as the given dialog, or the host's
// button it looks for, is there.
int conform_presentElement(UInt64 elementId, DgnModelRef* model, UInt32 headerFilePos, int keepAliveDialogId)
{
    CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    return conform_showUnmatched(elementId, model, &gSettings.errorSymbology, conform.bZoom != 0, conform.dZoomFactor,
                                 conform.dMinimumRange, conform.iWindow, conform.bSelect != 0, conform.bHighlight != 0,
                                 -1, &conform.iTimerHandle, headerFilePos, keepAliveDialogId);
}

// Called at each tick. The flashing ends in one of these ways: unlimited flashing has lost its
// dialog, there is no element id, the element has gone, or the count has run out.
void conform_flashUnmatchedTimer(void* argument, int timerHandle)
{
    // Unlimited flashing needs a dialog from which the user can end it. When neither the dialog
    // recorded at the start nor the host's button is found, the display is cleared, and without
    // the host's dialog the default command is started too.
    if (gSettings.FlashTimes == -1) {
        MSDialog* hostDialog = tlDialog_find(-79);
        // 34041 is a button of the host's own window, in no resource of the plug-in.
        bool keptAlive = tlDialog_find(gSettings.flashDialogId) ||
                         (hostDialog && mdlDialog_itemGetByTypeAndId(hostDialog, DITEM_PushButton, 34041, 0));
        if (!keptAlive) {
            conform_stop(false);
            if (!hostDialog)
                mdlState_startDefaultCommand();
            return;
        }
    }
    // The argument is the address of flashElementId in the module state; 0 means there is no
    // element to flash.
    UInt64 elementId = argument ? *static_cast<UInt64*>(argument) : 0;
    if (elementId == 0) {
        conform_stop(true);
        return;
    }
    // Looked up by id at every tick, because the element may be deleted between two ticks and a
    // reference kept from before would then be stale.
    ElementRef ref = refById(gSettings.errorModelRef, elementId);
    if (!ref) {
        // Clears errorFilePos, so that conform_showMatches below no longer lists candidates.
        // resumeFilePos is not touched, which is why the message can send the user on with Next.
        conform_stop(true);
        // toolsDisplay_cancelTimer takes the handle by address, so it gets a local copy of the
        // parameter.
        int32_t handle = timerHandle;
        toolsDisplay_cancelTimer(&handle, 0, gSettings.errorModelRef);
        gSettings.dialog.conform.iTimerHandle = 0;
        conform_showMatches();
        conformDialog_updateDialog();
        conformDialog_displayMLText(u"Invalid feature has been modified or removed. Press <Next> to continue.");
        return;
    }
    if (gSettings.dialog.conform.bFlash)
        mdlDisplayPath_toggleHilite(ref, gSettings.errorModelRef);
    // With a count of 6, the sixth tick brings it to 0 and cancels the timer. -1 is left alone and
    // so does not run out. Ticks count even when bFlash is off, and the element stays the current
    // error after the last one.
    if (gSettings.FlashTimes != -1 && --gSettings.FlashTimes <= 0) {
        int32_t handle = timerHandle;
        toolsDisplay_cancelTimer(&handle, elementId, gSettings.errorModelRef);
        gSettings.dialog.conform.iTimerHandle = 0;
    }
}

// Takes back what conform_showUnmatched did and forgets the element. It can be called when nothing
// is shown: a running timer is cancelled and the record is cleared once more.
void conform_clearDisplay()
{
    DgnModelRef* model = gSettings.errorModelRef;
    if (model && gSettings.errorFilePos) {
        // Null when the element has been deleted meanwhile; the steps that need it are then left
        // out, while the timer is still cancelled.
        ElementRef ref = refById(model, gSettings.errorElementId);
        if (ref && gSettings.dialog.conform.bSelect && mdlSelect_isActive()) {
            // The header follows only when the element itself could be taken out of the selection
            // and a header was recorded.
            if (tlSelect_removeByElementRef(ref, model, true) == TLLIB_SUCCESS && gSettings.errorHeaderFilePos)
                tlSelect_removeElement(gSettings.errorHeaderFilePos, model, true);
        }
        if (ref && gSettings.dialog.conform.bHighlight)
            mdlLocate_unhiliteElement(ref, model);
        if (gSettings.dialog.conform.iTimerHandle > 0)
            toolsDisplay_cancelTimer(&gSettings.dialog.conform.iTimerHandle, gSettings.errorElementId, model);
        // The outermost parent is found through the element's parents, not through
        // errorHeaderFilePos. For an element that stands alone top and ref are the same, and the
        // second clearing just repeats the first.
        if (ref) {
            ElementRef top = ref;
            while (elementRef_getParent(top))
                top = elementRef_getParent(top);
            mdlLocate_unhiliteElement(top, model);
            mdlDisplayPath_clearHilite(top, model);
            mdlDisplayPath_clearHilite(ref, model);
        }
    } else if (gSettings.dialog.conform.iTimerHandle > 0) {
        toolsDisplay_cancelTimer(&gSettings.dialog.conform.iTimerHandle, 0, model);
    }
    // Cleared last, because the steps above read these fields to find the element and its model.
    gSettings.errorFilePos = 0;
    gSettings.errorHeaderFilePos = 0;
    gSettings.errorElementId = 0;
    gSettings.errorModelRef = nullptr;
    conformDialog_redrawPictures();
}

// Ends the presentation, not the run: resumeFilePos is left alone. With clearSelection false,
// toolsDisplay_clearDisplay is told to keep the selection, as the flash timer asks when its dialog
// has closed.
void conform_stop(bool clearSelection)
{
    gSettings.dialog.conform.iHideMode = 0;
    toolsDisplay_clearDisplay(gSettings.dialog.conform.iWindow, clearSelection, true);
    // Left out while conform_showMatches refills the list; that function brings the dialog's items
    // up to date itself at its end.
    if (!gSettings.matchListRefreshing)
        conformDialog_updateDialog();
    conform_clearDisplay();
    gSettings.errorHeaderFilePos = 0;
}

// The tools reach the run through these (tools.h), registered when the
// plug-in is loaded.
namespace {
void refreshCandidates()
{
    conform_showMatches();
    conformDialog_updateDialog();
}

// Registered by address, so it is an object of namespace scope and not a local one.
const Tools_ConformRun runForTools = {conform_stop, conform_presentElement, conformDialog_displayMLText,
                                      refreshCandidates};
// The comma expression makes the registration run while the plug-in's static objects are
// initialised. The variable exists only for that, hence the attribute.
[[maybe_unused]] const bool runRegistered = (tools_setConformRun(&runForTools), true);
}  // namespace

// Without the dialog nothing happens, not even the reset of the resume position. Otherwise
// display, match list, scale list and information text go back to their starting state.
int conform_initialise(const char* tableNames)
{
    MSDialog* dialog = conformDialog_get();
    if (!dialog)
        return 0;
    // Needed here because conform_stop keeps the position; without this line the next step would
    // begin in the middle of the model.
    gSettings.resumeFilePos = 0;
    conform_stop(true);
    conform_showMatches();
    conformDialog_updateDialog();
    conformDialog_replaceScaleList(dialog);
    conformDialog_initialiseMLText();
    // A null name list leaves the dialog's title as it is.
    if (tableNames)
        conformDialog_setTitleFromTables(dialog, tableNames);
    return 0;
}

// ---- the end text ----------------------------------------------------------------------------------

void conform_buildEndText(TChar* out, int capacity, bool borderClipsFound)
{
    const CONFORM_DIALOG_SETTINGS& dialog = gSettings.dialog.conform;
    const CONFIG_SETTINGS& config = gSettings.config;
    const TChar* first = u"End of design file.";
    // The first limit that applies names the end, in the order selection, period, fence, borders:
    // a selection scanned within a fence ends with "End of selection.". The border text also needs
    // borders that were really found.
    if (dialog.iSelectionSet)
        first = u"End of selection.";
    else if (dialog.period.bActiveDate1)
        first = u"End of scan period.";
    else if (fenceLimitsScan())
        first = u"End of Fence scan.";
    else if (config.heap.pBorderSheetsPlotShape && config.heap.pBorderSheetsPlotShape[0] && borderClipsFound &&
             (config.bBorderSheetsIgnoreOutside || config.bBorderSheetsDisallowOutside))
        first = u"End of scan boundary";
    const ScanStats& stats = gSettings.conformStats;
    std::u16string text = first;
    TChar line[256];
    tlTChar_snprintf(line, 256, u"\n\n%d unmatched feature(s)\n%d changed\n%d ignored\n", stats.unmatched,
                     stats.changed, stats.ignored);
    text += line;
    // The three counts above are shown even when 0, these only when above 0. With 2 unmatched, 1
    // changed, 0 ignored and 3 deleted, the text lists those four lines and no line for added,
    // dropped or outside the period.
    const struct
    {
        int32_t count;
        const TChar* format;
    } extras[] = {{stats.added, u"%d added to the table\n"},
                  {stats.dropped, u"%d dropped\n"},
                  {stats.deleted, u"%d deleted\n"},
                  {stats.outsidePeriod, u"%d outside scan period\n"}};
    for (const auto& extra : extras) {
        if (extra.count > 0) {
            tlTChar_snprintf(line, 256, extra.format, extra.count);
            text += line;
        }
    }
    // The caller's buffer holds capacity units: a longer text is cut at a whole character.
    (void)tlConv_copyN(out, static_cast<size_t>(capacity), text);
}

// ---- tracking -------------------------------------------------------------------------------------

int conform_createTrackingTable(DgnModelRef* model)
{
    TChar path[1024] = {};
    mdlModelRef_getFileName(model, path, 1024);
    std::u16string full = path;
    // The table name is built from the last folder and the file name without extension:
    // C:\Jobs\Bridge\deck.dgn gives "Track_Bridge_deck" before tlDBUtils_convertTableName. Both
    // kinds of slash are accepted. A name without a folder leaves that part empty, as in
    // "Track__deck".
    size_t slash = full.find_last_of(u"/\\");
    std::u16string file = slash == std::u16string::npos ? full : full.substr(slash + 1);
    std::u16string folder = slash == std::u16string::npos ? u"" : full.substr(0, slash);
    size_t folderSlash = folder.find_last_of(u"/\\");
    if (folderSlash != std::u16string::npos)
        folder = folder.substr(folderSlash + 1);
    // Only the last dot counts, so "deck.v2.dgn" becomes "deck.v2".
    size_t dot = file.find_last_of(u'.');
    if (dot != std::u16string::npos)
        file = file.substr(0, dot);
    std::u16string name = u"Track_" + folder + u"_" + file;
    TChar table[256];
    // The field has a fixed size: a longer text is cut at a whole character.
    (void)tlConv_copyN(table, 256, name);
    tlDBUtils_convertTableName(table);
    // Stored before the table is looked for, because conform_trackEvent needs the name for a table
    // that already exists as well.
    tlTChar_strcpy(gSettings.trackingTableName, table);
    // An existing table is kept, and the rows of this run are added to those already in it.
    if (tlDB_findTable(table))
        return 0;
    TChar quoted[600];
    tlDBWin_quoteIdentifierW(quoted, 600, table);
    TChar statement[1024];
    tlTChar_snprintf(statement, 1024,
                     u"CREATE TABLE %s (%s INTEGER, %s TEXT, %s TEXT, %s TEXT, %s TEXT, %s TEXT, %s TEXT, %s TEXT);",
                     quoted, TRACK_COLUMNS[0], TRACK_COLUMNS[1], TRACK_COLUMNS[2], TRACK_COLUMNS[3], TRACK_COLUMNS[4],
                     TRACK_COLUMNS[5], TRACK_COLUMNS[6], TRACK_COLUMNS[7]);
    int status = tlDB_processSQL(statement);
    if (status != 0) {
        // With tracking off, conform_trackEvent returns at once; otherwise each later event would
        // report an error of its own for the table that could not be made.
        gSettings.config.bReportTracking = 0;
        TChar message[600];
        tlTChar_snprintf(message, 600, u"ERROR: Couldn't create tracking table:\n '%s'", table);
        errorMsg_logDBError(message, status);
    }
    return status;
}

// Adds one row for an action on the current error. TLLIB_ERROR means that tracking is not active;
// any other value is the status of the database. Report_Number is not among the inserted columns
// and stays NULL.
int conform_trackEvent(const TChar* action, const TChar* newSymbology, const TChar* feature)
{
    if (!gSettings.config.bReportTracking || !storageIsDatabase())
        return TLLIB_ERROR;
    // From here on there is a single way out, so the flags are put back after a failed insert too.
    UInt32 promptFlags = tcb->controlFlags;
    tcb->controlFlags |= TCB_CONTROL_PROMPT_HIDDEN;
    TChar design[1024] = {};
    mdlModelRef_getFileName(tlDgnFile_getActiveModel(), design, 1024);
    std::u16string login = tlConv_cutAt(tlConv_fromNarrow(gSettings.User), TRACK_LOGIN_LIMIT);
    TLLIB_SYMBOLOGYFEATURE* original =
        static_cast<TLLIB_SYMBOLOGYFEATURE*>(dlmSystem_mdlCalloc(1, sizeof(TLLIB_SYMBOLOGYFEATURE)));
    std::u16string originalName;
    // If the temporary feature cannot be allocated, the original name stays empty and the row is
    // still written.
    if (original) {
        featureDefine_featureFromSymbology(original, &gSettings.errorSymbology);
        // The name is copied into a string of its own before the feature it came from is freed.
        originalName = tlConv_fromNarrow(original->settings.name);
        dlmSystem_mdlFree(original);
    }
    auto limited = [](const TChar* text) {
        // A null text becomes an empty one, so no null pointer reaches the array of bound values.
        std::u16string value = text ? text : u"";
        return tlConv_cutAt(value, TRACK_VALUE_LIMIT);
    };
    // The order has to follow TRACK_COLUMNS[1] to [7], since the values are bound by position. A
    // new column needs a change here, in the array size, in the statement and in the count passed
    // with it.
    std::u16string values[] = {limited(design),
                               login,
                               limited(tlMisc_getAsciiTime()),
                               limited(action),
                               limited(originalName.c_str()),
                               limited(newSymbology),
                               limited(feature)};
    // These pointers lead into the strings of values, which must therefore stay unchanged until
    // the statement has been run.
    const TChar* bound[7];
    for (int i = 0; i < 7; ++i)
        bound[i] = values[i].c_str();
    TChar quoted[600];
    tlDBWin_quoteIdentifierW(quoted, 600, gSettings.trackingTableName);
    TChar statement[1024];
    // The values are bound as parameters, so a quote mark in a file or feature name does not break
    // the statement. Only identifiers are written into the text, the table name in quoted form.
    tlTChar_snprintf(statement, 1024, u"INSERT INTO %s (%s, %s, %s, %s, %s, %s, %s) VALUES (?, ?, ?, ?, ?, ?, ?);",
                     quoted, TRACK_COLUMNS[1], TRACK_COLUMNS[2], TRACK_COLUMNS[3], TRACK_COLUMNS[4], TRACK_COLUMNS[5],
                     TRACK_COLUMNS[6], TRACK_COLUMNS[7]);
    int status = tlDB_processSQLParams(statement, bound, 7);
    // Unlike a failed creation, a failed insert leaves tracking on, so the next event tries again.
    if (status != 0) {
        TChar message[600];
        tlTChar_snprintf(message, 600, u"ERROR: Couldn't update tracking table '%s'", gSettings.trackingTableName);
        errorMsg_logDBError(message, status);
    }
    tcb->controlFlags = promptFlags;
    return status;
}
