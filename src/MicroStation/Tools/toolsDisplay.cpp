// toolsDisplay: zoom factor, flash timer and display set.
#include "toolsDisplay.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <cstdio>

#include "commandNumbers.h"
#include "dlmSystem.h"
#include "mdlElmdscr.h"
#include "tlElm.h"
#include "tlTChar.h"
#include "tlView.h"

#include "conformTypes.h"
#include "dialogIds.h"
#include "draftRecords.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "featureFunc.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFence.h"
#include "mdlInput.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "mdlSystemTask.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msOutput.h"
#include "msTcb.h"
#include "msWindow.h"
#include "scan.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tools.h"
#include "toolsDialog.h"

namespace {

void synchDialog(int dialogId)
{
    if (MSDialog* dialog = mdlDialog_find(dialogId, nullptr))
        mdlDialog_itemsSynch(dialog);
}

// The conform engine's display mode and its three switches.
void setDisplayMode(int mode)
{
    // For modes 0, 1 and 2 exactly one switch is on, and iDisplayMode holds the same choice as a
    // number. Change them together, here, so they cannot disagree.
    CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    conform.bFlash = mode == 0;
    conform.bHighlight = mode == 1;
    conform.bSelect = mode == 2;
    conform.iDisplayMode = mode;
    synchDialog(TOOLSDIALOG_ID);
}
// The elements a show-by-selection flashes; owned by its timer.
struct FlashedSelection
{
    // File positions with their models rather than element references: each tick looks the element
    // up again, so one that has gone in the meantime is skipped.
    std::vector<std::pair<UInt32, DgnModelRef*>> elements;
    int ticksLeft = 0;
};

// Shared by the timer function, tools_showBySelection and toolsDisplay_cancelShowBySelection. The
// pointer and the timer are set and cleared together.
struct DisplayState
{
    // The show-by-selection that is flashing, and its timer (0: none).
    FlashedSelection* flashing = nullptr;
    int flashTimer = 0;
};

DisplayState& state()
{
    static DisplayState s;
    return s;
}

constexpr UInt32 FLASH_TICKS = 20;
constexpr const TChar* MINIMUM_ZOOM = u"Element is at the minimum zoom threshhold.";

// Null when there is no model, the model has no DgnModel or no element is found at the position.
// Callers skip such elements.
ElementRef elementAt(UInt32 filePos, DgnModelRef* model)
{
    DgnModel* dgnModel = model ? mdlModelRef_getDgnModel(model) : nullptr;
    return dgnModel ? dgnModel_findElementByFilePos(dgnModel, filePos) : nullptr;
}

void flashTick(void* argument, int handle)
{
    auto* flashed = static_cast<FlashedSelection*>(argument);
    // Tests before counting down: with ticksLeft 2 the first two calls toggle the highlight and
    // the third is the last one. With 0 the first call is already the last.
    bool last = flashed->ticksLeft-- <= 0;
    for (const auto& [filePos, model] : flashed->elements) {
        ElementRef ref = elementAt(filePos, model);
        if (!ref)
            continue;
        // The last call clears instead of toggling, so an odd number of toggles does not leave the
        // element highlighted.
        if (last)
            mdlDisplayPath_clearHilite(ref, model);
        else
            mdlDisplayPath_toggleHilite(ref, model);
    }
    if (!last)
        return;
    mdlSystem_cancelTimer(handle);
    // Puts back the selection that tools_showBySelection freed before flashing, without the
    // elements that no longer exist.
    for (const auto& [filePos, model] : flashed->elements)
        if (elementAt(filePos, model))
            mdlSelect_addElement(filePos, model, false);
    // The shared state is reset only if it still points to this run, so that it never keeps a
    // pointer to the object deleted below.
    if (state().flashing == flashed) {
        state().flashing = nullptr;
        state().flashTimer = 0;
    }
    delete flashed;
}

void windowOnto(const FlashedSelection& flashed, double zoomPercent, double minimumUors, int view)
{
    DRange3d area{};
    bool any = false;
    for (const auto& [filePos, model] : flashed.elements) {
        MSElementDescr* descriptor = nullptr;
        // An element that cannot be read is left out, and the view is fitted to the others.
        if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr))
            continue;
        DRange3d range{};
        if (tlElm_getRange(descriptor, &range, model, 0) == 0) {
            // The first range replaces the zeroed area. Merging into the zeros would stretch the
            // area to the origin, and elements far from it would come out tiny.
            if (!any)
                area = range;
            area.low.x = std::min(area.low.x, range.low.x);
            area.low.y = std::min(area.low.y, range.low.y);
            area.low.z = std::min(area.low.z, range.low.z);
            area.high.x = std::max(area.high.x, range.high.x);
            area.high.y = std::max(area.high.y, range.high.y);
            area.high.z = std::max(area.high.z, range.high.z);
            any = true;
        }
        mdlElmdscr_freeAll(&descriptor);
    }
    // Without a single range the view stays where it is and no message appears.
    if (!any)
        return;
    double dx = area.high.x - area.low.x, dy = area.high.y - area.low.y, dz = area.high.z - area.low.z;
    // The space diagonal of the combined range stands for its size: extents of 3, 4 and 0 give 5.
    // It only selects the message; the view itself is set from the two corners and minimumUors.
    double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    tlView_windowArea(&area.low, &area.high, toolsDisplay_getZoomFactor(zoomPercent), minimumUors, view);
    // Tested before the threshold, because a size of 0 would usually be below the minimum as well
    // and get the wrong message.
    if (diagonal == 0.0) {
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, MINIMUM_ZOOM, u"The current element has zero size.",
                                OUTPUTMESSAGE_ALERT_None);
    } else if (diagonal < minimumUors) {
        TChar text[512] = {};
        tlTChar_snprintf(text, 511,
                         u"The currently located element has a range of %.0lf UORs, which is smaller than the "
                         u"Trelvamond's current minimum zoom threshold (%.0lf UORs). To see the element closer, "
                         u"decrease the minimum zoom threshold in the Display Options window.",
                         diagonal, minimumUors);
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, MINIMUM_ZOOM, text, OUTPUTMESSAGE_ALERT_None);
    } else {
        // Blanks the status field when the elements are large enough to need no message.
        mdlOutput_printf(MSG_FIELD_Status, u" ");
    }
}
}  // namespace

// Turns the share of the view the element should fill into the extra margin around it: 100 percent
// gives 0, 50 gives 1 and 25 gives 3. Zero or a negative percentage gives 1, the same as 50, which
// also avoids dividing by zero.
double toolsDisplay_getZoomFactor(double percent) { return percent > 0 ? 100.0 / percent - 1.0 : 1.0; }

int toolsDisplay_cancelTimer(int32_t* timer, UInt64 elementId, DgnModelRef* model)
{
    // A timer of 0 or below counts as not running, and since it is set to 0 below, a second call
    // does nothing.
    if (!timer || *timer <= 0)
        return 0;
    mdlSystem_cancelTimer(*timer);
    *timer = 0;
    // Without a model or an element id only the timer ends, and no highlight is touched.
    DgnModel* dgnModel = model && elementId ? mdlModelRef_getDgnModel(model) : nullptr;
    ElementRef ref = dgnModel ? dgnModel_findElementByID(dgnModel, elementId) : nullptr;
    if (ref)
        mdlDisplayPath_clearHilite(ref, model);
    return 0;
}

void toolsDisplay_clearDisplay(int view, bool clearSelection, bool redraw)
{
    // Done before the check for an active model, so the selection is freed even when there is
    // none.
    if (clearSelection)
        mdlSelect_freeAll();
    if (!tlDgnFile_getActiveModel())
        return;
    mdlDisplaySet_clear();
    ViewFlags flags;
    if (mdlView_getFlags(&flags, view) == SUCCESS) {
        // Emptying the display set is not enough: the view also has to stop showing only that set.
        // The flags are read first so that the others keep their values.
        flags.words[2] &= ~VIEWFLAGS_DisplaySet_2;
        mdlView_setFlags(&flags, view);
    }
    // Callers that redraw later pass false, which saves drawing the view twice.
    if (redraw)
        mdlView_updateSingle(view);
}

// Returns 0 when the other application is not loaded, its WYSIWYG mode is off, or the key-in to
// turn it off was sent. An error means the mode is on and was to be left so, or its setting could
// not be read.
int toolsDisplay_checkForQuillic(bool switchOff)
{
    if (!mdlSystem_isTaskLoaded(u"QUILLIC"))
        return 0;
    bool wysiwyg = false;
    if (tlConfig_getBoolean(u"_QUILLIC_WYSIWYG", &wysiwyg) != 0)
        return TLLIB_ERROR;
    if (!wysiwyg)
        return 0;
    if (!switchOff)
        return TLLIB_ERROR;
    // The key-in is queued, so the mode may still be on when this function returns.
    mdlInput_sendKeyin(u"WYSIWYG OFF", 1, INPUTQ_EOQ, nullptr);
    const TChar* text = u"Trelvamond has deactivated Quillic's WYSIWYG mode";
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, text, text, OUTPUTMESSAGE_ALERT_None);
    return 0;
}

int tools_selectElm(UInt32 filePos, DgnModelRef* model, bool select)
{
    if (select)
        mdlSelect_addElement(filePos, model, true);
    else
        mdlSelect_removeElement(filePos, model, true);
    return 0;
}

int cmd_trelvamond_tools_displaymode_highlight(const TChar*)
{
    setDisplayMode(1);
    return 0;
}

int cmd_trelvamond_tools_displaymode_flash(const TChar*)
{
    setDisplayMode(0);
    return 0;
}

int cmd_trelvamond_tools_displaymode_select(const TChar*)
{
    // Select mode and scanning by selection set exclude each other, so the option is switched off
    // and the scan dialog refreshed before the mode changes.
    if (gSettings.dialog.conform.iSelectionSet) {
        errorMsg_logMessage(u"The Display mode  'Select'  is not compatible with the Scan By Selection Set option in "
                            u"the Scan Criteria Setting dialog. The Scan By Selection mode will now be disabled.",
                            MSGBOX_INFO, MSGBOX_ICON_Information, 1);
        gSettings.dialog.conform.iSelectionSet = 0;
        synchDialog(SCANAREA_DIALOG_ID);
    }
    setDisplayMode(2);
    return 0;
}

int tools_showBySelection(bool zoom, double zoomPercent, double minimumUors, int view, int flashes)
{
    UInt32* positions = nullptr;
    DgnModelRef** models = nullptr;
    int count = 0;
    if (mdlSelect_returnPositions(&positions, &models, &count) != SUCCESS)
        return TLLIB_ERROR;
    auto* flashed = new FlashedSelection;
    // Copied into the timer's own object, because the two arrays are freed right after the loop.
    for (int i = 0; i < count; ++i)
        flashed->elements.emplace_back(positions[i], models[i]);
    dlmSystem_mdlFree(positions);
    dlmSystem_mdlFree(models);
    // The selection is given up while its elements flash; the last call of flashTick restores it.
    mdlSelect_freeAll();
    if (zoom)
        windowOnto(*flashed, zoomPercent, minimumUors, view);
    // A negative number of flashes counts as 0, so the first timer call already ends the run.
    flashed->ticksLeft = std::max(0, flashes);
    // One flash at a time: one still running ends where it is.
    toolsDisplay_cancelShowBySelection();
    int handle = 0;
    // From here the timer carries the pointer, and flashTick deletes the object on its last call,
    // or toolsDisplay_cancelShowBySelection does if it comes first. Nothing else may delete it.
    if (mdlSystem_setTimerFunction(&handle, FLASH_TICKS, flashTick, flashed, true) != SUCCESS) {
        flashTick(flashed, 0);
        return 0;
    }
    // Recorded only after the timer has started, and after the earlier run was cancelled, since
    // the state has room for one run.
    state().flashing = flashed;
    state().flashTimer = handle;
    return 0;
}

int toolsDisplay_elementInfoMove(int move, int total)
{
    FEATURE_FIND_SETTINGS& find = gSettings.dialog.feature.find;
    find.iTotalFeatureCount = std::max(0, total);
    int last = std::max(0, total - 1);
    // The stored position may come from a longer list, so it is brought into range before the
    // move. An unknown move does just this.
    int position = std::clamp(find.iCurrentFeatureCount, 0, last);
    switch (move) {
    case TOOLSELEMENTINFO_FIRST: position = 0; break;
    // The moves stop at the ends and do not wrap: of three shapes, next at position 2 stays at 2
    // and shows "3 of 3".
    case TOOLSELEMENTINFO_NEXT: position = std::min(position + 1, last); break;
    case TOOLSELEMENTINFO_PREVIOUS: position = std::max(position - 1, 0); break;
    case TOOLSELEMENTINFO_LAST: position = last; break;
    default: break;
    }
    find.iCurrentFeatureCount = position;
    if (total > 0)
        std::snprintf(find.cDisplayStringA, sizeof find.cDisplayStringA, "%d of %d", position + 1, total);
    else
        find.cDisplayStringA[0] = 0;
    return position;
}

// Ends a running flash early: highlights are cleared, but the elements are not selected again,
// unlike at the end of flashTick.
int toolsDisplay_cancelShowBySelection()
{
    DisplayState& s = state();
    if (!s.flashing)
        return 0;
    // The timer must stop before the object is deleted, because it holds a pointer to it.
    mdlSystem_cancelTimer(s.flashTimer);
    for (const auto& [filePos, model] : s.flashing->elements)
        if (ElementRef ref = elementAt(filePos, model))
            mdlDisplayPath_clearHilite(ref, model);
    delete s.flashing;
    s.flashing = nullptr;
    s.flashTimer = 0;
    return 0;
}

// ---- the display key-in ----

namespace {
constexpr int ICON_TOOL_CLOSED = 38820;
constexpr int ICON_TOOL_OPEN = 38852;

// Called for the elements of the scan in toolsDisplay_modifyFuncByModel, which fills the selection
// before hidden features are taken out.
int selectElement(MSElementDescr**, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32, va_list*)
{
    mdlSelect_addElement(filePos, model, false);
    return 0;
}

ConformFindOptions displayFindOptions()
{
    const CONFIG_SETTINGS& config = gSettings.config;
    ConformFindOptions options{};
    options.allowRanges = gSettings.dialog.conform.scanType.iAllowRanges != 0;
    // The setting alone is not enough; without a defined fence there is nothing to clip to.
    options.clipFence = gSettings.dialog.conform.iClipFence != 0 && mdlFence_isDefined();
    options.scanBorders = config.bBorderSheetsIgnoreOutside || config.bBorderSheetsDisallowOutside;
    return options;
}

void setDisplaySetFlag(int view, bool on)
{
    ViewFlags flags;
    // If the flags cannot be read the view is left alone, since writing them back would set the
    // others to random values.
    if (mdlView_getFlags(&flags, view) != SUCCESS)
        return;
    if (on)
        flags.words[2] |= VIEWFLAGS_DisplaySet_2;
    else
        flags.words[2] &= ~VIEWFLAGS_DisplaySet_2;
    mdlView_setFlags(&flags, view);
}

// The selection becomes the view's display set and is freed.
void showSelectionAlone(int view)
{
    UInt32* positions = nullptr;
    DgnModelRef** models = nullptr;
    int count = 0;
    if (mdlSelect_returnPositions(&positions, &models, &count) == SUCCESS) {
        for (int i = 0; i < count; ++i)
            if (ElementRef ref = elementAt(positions[i], models[i]))
                mdlDisplaySet_addElement(ref, models[i]);
        dlmSystem_mdlFree(positions);
        dlmSystem_mdlFree(models);
    }
    mdlSelect_freeAll();
    setDisplaySetFlag(view, true);
}

// Shows or hides an item of that id, whatever its type.
void setItemVisible(MSDialog* dialog, int itemId, bool visible)
{
    // A null dialog is accepted and ends the loop at once, so swapToolIcons need not check whether
    // its dialogs are open.
    for (int i = 0; dialog; ++i) {
        DialogItem* item = mdlDialog_itemGetByIndex(dialog, i);
        if (!item)
            return;
        if (item->id != itemId)
            continue;
        if (visible)
            mdlDialog_itemShow(dialog, i);
        else
            mdlDialog_itemHide(dialog, i, true);
    }
}

// Compares the window with that of each view, so tools_windowsfront can leave the drawing views
// out.
bool isViewWindow(const MSWindow* window)
{
    for (int view = 0; view < MAX_VIEWS; ++view)
        if (mdlView_getWindow(view) == window)
            return true;
    return false;
}

// The editor's and the current drafting dialog's display-tool icons: the
// closed tool's icon while it is closed, the open one's while it is open.
void swapToolIcons(bool open)
{
    // The editor's entry may be null when it is closed; the drafting dialog is added only when its
    // iActivateIcon setting is on.
    std::vector<MSDialog*> dialogs{featureTable_getEditorDialog()};
    if (gSettings.dialog.draft.iActivateIcon)
        dialogs.push_back(draftDialog_get(false));
    for (MSDialog* dialog : dialogs) {
        setItemVisible(dialog, ICON_TOOL_CLOSED, !open);
        setItemVisible(dialog, ICON_TOOL_OPEN, open);
    }
}
}  // namespace

int toolsDisplay_selectFoundElement(const TLLIB_SYMBOLOGYFEATURE*, MSElementDescr* descriptor, UInt64 elementId,
                                    DgnModelRef* model, int, va_list* args)
{
    va_list copy;
    // Reads the run from a copy, because the function is called once per found element and the
    // caller's list must still stand at its first argument next time.
    va_copy(copy, *args);
    ToolsDisplayRun* run = va_arg(copy, ToolsDisplayRun*);
    va_end(copy);
    if (!run)
        return 0;
    // An element owned by another descriptor is part of a complex one. It is only counted in
    // components, not selected or removed by itself.
    if (descriptor && descriptor->h.owner && descriptor->h.owner != descriptor) {
        ++run->components;
        return 0;
    }
    UInt32 filePos = 0;
    // An element without a file position in the model is skipped and not counted as changed.
    if (tlElm_getFilePosFromElmIDAndModel(&filePos, elementId, model) != TLLIB_SUCCESS)
        return 0;
    // run->add decides the direction: true selects the element, false takes it out of the
    // selection.
    tools_selectElm(filePos, model, run->add);
    ++run->changed;
    return 0;
}

// Called for each model of the walk, with the run as its one extra argument. The found elements
// then reach toolsDisplay_selectFoundElement, which gets the same run.
int toolsDisplay_modifyFuncByModel(DgnModelRef* model, va_list args)
{
    ToolsDisplayRun* run = va_arg(args, ToolsDisplayRun*);
    if (!run)
        return TLLIB_ERROR;
    // Hiding works by exclusion: the whole model is selected first, and then the elements of the
    // chosen features are removed. The order matters, as a later scan would select them again.
    if (run->selectAllFirst)
        scan_processAllElements(selectElement, nullptr, 0, 0, false, nullptr, model, false, false, nullptr, nullptr,
                                nullptr, true, nullptr);
    ConformFindOptions options = displayFindOptions();
    featureTable_modifyFeaturesByFlagV(gSettings.featureTableRoot, featureFunc_addFeatureToSelectionSet, false,
                                       FEATURE_FLAG_SELECTED, model, static_cast<void*>(run), &options,
                                       toolsDisplay_selectFoundElement);
    return 0;
}

int cmd_trelvamond_tools_display(const TChar*)
{
    const int view = gSettings.dialog.conform.iWindow;
    const int mode = gSettings.displayToolMode;
    // Add and remove work on the selection left by earlier runs, so clearing the display must not
    // free it.
    bool keepSelection = mode == TOOLSDISPLAY_MODE_ADD || mode == TOOLSDISPLAY_MODE_REMOVE;
    toolsDisplay_clearDisplay(view, !keepSelection, false);
    // Comes before the walk, which picks its features by FEATURE_FLAG_SELECTED.
    if (RawItemHdr* listBox = dialog_getFTEorDraftListBox(nullptr))
        featureListBox_getSelections(gSettings.featureTableRoot, listBox, true, false);

    ToolsDisplayRun run;
    // Show and add select the found elements, hide and remove deselect them. If 3 of 10 elements
    // carry a hidden feature, all 10 are selected, 3 are taken out, the other 7 become the display
    // set and the result is 3.
    run.add = mode != TOOLSDISPLAY_MODE_HIDE && mode != TOOLSDISPLAY_MODE_REMOVE;
    run.selectAllFirst = mode == TOOLSDISPLAY_MODE_HIDE;
    DgnModelRef* active = tlDgnFile_getActiveModel();
    if (active)
        tlDgnFile_processRefModels(
            toolsDisplay_modifyFuncByModel, active,
            gSettings.FilterRefFiles ? TLDGNFILE_REFWALK_RootAndDirect : TLDGNFILE_REFWALK_RootOnly, &run);
    // Show and hide turn the selection into the display set and free it; add and remove leave
    // their result as the selection.
    if (mode == TOOLSDISPLAY_MODE_SHOW || mode == TOOLSDISPLAY_MODE_HIDE)
        showSelectionAlone(view);
    mdlView_updateSingle(view);
    return run.changed;
}

bool toolsDisplay_showSingleClickHint()
{
    DRAFT_SETTINGS& draft = gSettings.dialog.draft;
    if (!draft.biSingleClickActivate || !draft.biShowSingleClickHelp)
        return false;
    errorMsg_logMessage(u"In single-click drafting mode, you need to use the <CTRL> and/or <SHIFT> keys to select "
                        u"one or more features for use with the 'Find Feature' and 'Filter Feature' tools.",
                        MSGBOX_INFO, MSGBOX_ICON_Information, 1);
    // Cleared after showing, so the hint does not appear again while the setting stays off.
    draft.biShowSingleClickHelp = 0;
    return true;
}

void toolsDisplay_warnQuillic()
{
    // With switchOff true, an active mode is turned off and counts as success, so the warning
    // appears only when the setting could not be read.
    if (toolsDisplay_checkForQuillic(true) == 0)
        return;
    errorMsg_logMessage(u"WARNING: Quillic is currently loaded.\n\nQuillic's WYSIWYG functionality can interfere "
                        u"with Trelvamond. You may wish to unload Quillic, before continuing.",
                        MSGBOX_WARNING, MSGBOX_ICON_Critical, 1);
}

int cmd_trelvamond_tools_displayopen(const TChar*)
{
    gSettings.displayToolActive = 1;
    toolsDisplay_showSingleClickHint();
    swapToolIcons(true);
    // An open dialog is only raised, so the key-in does not open a second one.
    if (MSDialog* dialog = mdlDialog_find(DIALOGID_DISPLAY_TOOL, nullptr))
        mdlWindow_toFront(dialog);
    else
        mdlDialog_open(nullptr, DIALOGID_DISPLAY_TOOL);
    mdlState_startDefaultCommand();
    toolsDisplay_warnQuillic();
    return 0;
}

int cmd_trelvamond_tools_displayclose(const TChar* unparsed)
{
    gSettings.displayToolActive = 0;
    swapToolIcons(false);
    // The argument "1" comes from toolsDisplay_destroyHook and means the dialog is already being
    // destroyed, so it must not be closed again here.
    bool closedByItself = unparsed && unparsed[0] == u'1';
    if (!closedByItself)
        if (MSDialog* dialog = mdlDialog_find(DIALOGID_DISPLAY_TOOL, nullptr))
            mdlDialog_close(dialog);
    int mode = gSettings.displayToolMode;
    if (mode != TOOLSDISPLAY_MODE_SHOW && mode != TOOLSDISPLAY_MODE_HIDE)
        mdlSelect_freeAll();
    toolsDisplay_clearDisplay(gSettings.dialog.conform.iWindow, true, false);
    mdlView_updateSingle(tcb->currentView);
    mdlState_startDefaultCommand();
    return 0;
}

int cmd_trelvamond_tools_displayclear(const TChar*)
{
    toolsDisplay_clearDisplay(gSettings.dialog.conform.iWindow, true, true);
    // toolsDisplay_clearDisplay has redrawn the conform window; the current view may be a
    // different one.
    mdlView_updateSingle(tcb->currentView);
    return 0;
}

// Raises the open dialogs, except dockable ones and view windows, and returns how many there were.
int cmd_trelvamond_tools_windowsfront(const TChar*)
{
    // The windows are gathered before any is raised, so the walk cannot be upset by the new
    // stacking order. They are raised in the order found, which leaves the last one on top.
    std::vector<MSWindow*> windows;
    for (MSWindow* window = mdlWindow_getFirst(); window; window = mdlWindow_getNext(window)) {
        auto* dialog = dynamic_cast<MSDialog*>(window);
        if (dialog && !mdlWindow_isNETDockable(window) && !isViewWindow(window))
            windows.push_back(window);
    }
    for (MSWindow* window : windows)
        mdlWindow_toFront(window);
    return int(windows.size());
}

void toolsDisplay_destroyHook(DialogMessage* message)
{
    if (message->messageType == DIALOG_MESSAGE_DESTROY)
        mdlDialog_cmdNumberQueue(false, CMD_TOOLS_DISPLAYCLOSE, u"1", CMDQUEUE_ALL_TASKS);
    else
        message->msgUnderstood = false;
}
