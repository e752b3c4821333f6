// conformCommands: the conform key-ins that act on the current error.
#include "conformCommands.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "clipBorder.h"
#include "comConfig.h"
#include "comSymb.h"
#include "conform.h"
#include "conformDialog.h"
#include "conformGlobal.h"
#include "conformMatch.h"
#include "conformScanArea.h"
#include "conformTypes.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "featureText.h"
#include "loginCommands.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlLocate.h"
#include "mdlModelRefList.h"
#include "mdlSelect.h"
#include "mdlSharedCell.h"
#include "mdlState.h"
#include "mdlSystemRun.h"
#include "mdlUndo.h"
#include "mdlView.h"
#include "msDialog.h"
#include "msOutput.h"
#include "msWindow.h"
#include "scan.h"
#include "tlClip.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlView.h"
#include "tools.h"
#include "toolsDisplay.h"
#include "toolsHide.h"
#include "toolsLocate.h"
#include "usersTypes.h"

namespace {

// Longest group name in characters, without the terminator. Both snprintf calls in ignoreListGroup
// pass this limit plus 1, so at most 254 characters and a closing zero, 255 bytes, are written; a
// longer text is cut.
constexpr int IGNORE_GROUP_NAME_LIMIT = 254;

// Returns a reference into gSettings, not a copy: every write through it changes the live dialog
// settings at once.
CONFORM_DIALOG_SETTINGS& dialogSettings() { return gSettings.dialog.conform; }

// iZoomMode is derived from bZoom and does not follow it by itself. The key-ins call this before
// they search or show an error, and it has to run again after each change of bZoom.
void setZoomMode() { dialogSettings().iZoomMode = dialogSettings().bZoom ? 1 : 0; }

// Builds a new wide string on each call. Callers keep it in a local variable, because the c_str()
// handed to the search is valid only as long as that string lives.
std::u16string levels() { return tlConv_fromNarrow(dialogSettings().cLevelDescrA); }

// An element error counts as pending only while both its file position and its element id are
// non-zero. The ignore key-ins clear both to end it, and the DELETE ALL and DROP ALL loop uses
// this test to see that no further element error was found.
bool elementErrorPending() { return gSettings.errorFilePos != 0 && gSettings.errorElementId != 0; }

// Goes on with the search from gSettings.resumeFilePos, which is passed by address so that the
// search can move it. Unlike conformCommands_findNext it switches the extended abort on and off
// itself, ignores matchListRefreshing and always updates the dialog.
void resume()
{
    mdlSystem_extendedAbortEnable(true);
    std::u16string levelText = levels();
    conform_findNextError(gSettings.featureTableRoot, tlDgnFile_getActiveModel(), &gSettings.resumeFilePos,
                          levelText.c_str(), true);
    mdlSystem_extendedAbortEnable(false);
    conformDialog_updateDialog();
}

void showText(const TChar* text) { conformDialog_displayMLText(text); }

// The run's "Ignore List" group after the last root of the loaded tree,
// made again when the remembered id names no group of the tree.
TLLIB_SYMBOLOGYFEATURE* ignoreListGroup()
{
    TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot;
    if (!root)
        return nullptr;
    // A negative id means that this run has no group yet; CONFORM SINGLE sets it to -1. The id
    // alone is not enough: the feature it finds must also be a group, or a new one is made below.
    if (gSettings.ignoreListGroupId >= 0) {
        TLLIB_SYMBOLOGYFEATURE* group = feature_getById(root, gSettings.ignoreListGroupId);
        if (group && (group->flags & FEATURE_FLAG_GROUP))
            return group;
    }
    TLLIB_SYMBOLOGYDIALOG body;
    // The body is cleared first because only its name is filled in; all other fields are to be
    // zero.
    std::memset(&body, 0, sizeof(body));
    char stamp[64] = {};
    std::time_t now = std::time(nullptr);
    // The local date and time go into the name, so that the groups of runs started at different
    // times can be told apart in the feature tree.
    std::strftime(stamp, sizeof(stamp), "%c", std::localtime(&now));
    std::snprintf(body.name, IGNORE_GROUP_NAME_LIMIT + 1, "Ignore List %s", stamp);
    TLLIB_SYMBOLOGYFEATURE* group = feature_addNewExt(
        nullptr, &body, nullptr, 0, FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN | FEATURE_FLAG_FLAGGED);
    if (!group)
        return nullptr;
    std::snprintf(group->settings.name, IGNORE_GROUP_NAME_LIMIT + 1, "%s", body.name);
    feature_pasteChainByFeature(root, group, nullptr, FEATURE_PASTE_AS_SIBLING, false);
    featureTable_addListIds(root);
    // Remembered so that the next IGNORE ALL of the same run finds this group through
    // feature_getById and adds to it, in place of making another one.
    gSettings.ignoreListGroupId = group->id;
    return group;
}

// Turns the symbology of the current error into a feature and puts it under the run's ignore
// group. It works from gSettings.errorSymbology alone, so the caller may already have cleared the
// error's position and id, as IGNORE ALL does. Without a loaded feature table there is no group
// and nothing is added.
void addToIgnoreList()
{
    TLLIB_SYMBOLOGYFEATURE* group = ignoreListGroup();
    if (!group)
        return;
    TLLIB_SYMBOLOGYFEATURE scratch;
    std::memset(&scratch, 0, sizeof(scratch));
    featureDefine_featureFromSymbology(&scratch, &gSettings.errorSymbology);
    // Only with UseScale on is the symbology adjusted by the active drawing scale before it is
    // stored. The scaling must come before the add below, which is handed the finished settings.
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&scratch.settings.symbology, gSettings.ActiveScale, true, true, false);
    feature_addNewUnderFeature(gSettings.featureTableRoot, &scratch.settings, group,
                               FEATURE_FLAG_NAME_FROM_SYMBOLOGY | FEATURE_FLAG_FLAGGED);
    // The tree has a new member, so the list ids are given out again before the list boxes are
    // redrawn from it.
    featureTable_addListIds(gSettings.featureTableRoot);
    dialog_refreshAllFeatureListBoxes();
}

// The common start of the element key-ins: true when the dialog is open and
// an element error is pending; the element is read into *element.
bool startElementCommand(MSElement* element)
{
    // Hide mode and zoom mode are brought up to date even when the command then turns out to have
    // nothing to work on.
    toolsHide_clearHideMode(true);
    setZoomMode();
    if (!conformDialog_get() || !elementErrorPending())
        return false;
    // Unless the dialog keeps the selection set, the old selection is dropped here, so that SELECT
    // and SELECT ALL start from an empty one.
    if (!dialogSettings().iSelectionSet)
        mdlSelect_freeAll();
    // A failed read also gives false. The callers then leave without touching the element, so
    // *element may be used only after true.
    return mdlElement_read(element, gSettings.errorModelRef ? gSettings.errorModelRef : tlDgnFile_getActiveModel(),
                           gSettings.errorFilePos) == SUCCESS;
}

// The common end of the element key-ins, run after success, refusal and failure alike once
// startElementCommand has returned true. It brings the dialog and the match list in line with the
// current state and then gives control back to the default command.
void endElementCommand()
{
    conformDialog_updateDialog();
    conform_showMatches();
    mdlState_startDefaultCommand();
}

// The model the current error was found in, or the active model when none is recorded. The DELETE
// ALL and DROP ALL loops take it once before they start, so that one model is used throughout.
DgnModelRef* errorModel() { return gSettings.errorModelRef ? gSettings.errorModelRef : tlDgnFile_getActiveModel(); }

// A component of a complex element whose header is known.
bool isKnownComponent(const MSElement& element)
{
    // Three things must hold: the component flag, a recorded header position, and a header
    // position other than the element's own. A component with header position 0 gives false and is
    // then handled by the single key-ins like a plain element.
    return (element.ehdr.flags & ELMFLAG_Component) != 0 && gSettings.errorHeaderFilePos != 0 &&
           gSettings.errorHeaderFilePos != gSettings.errorFilePos;
}

void messageCentre(const TChar* text)
{
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, text, nullptr, OUTPUTMESSAGE_ALERT_None);
}

// The feature of the current error's symbology.
std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> errorFeature(bool scaled)
{
    // The structure is zeroed before it is filled, so fields that
    // featureDefine_featureFromSymbology leaves alone are 0. The scaled form serves SELECT ALL;
    // DELETE ALL and DROP ALL ask for the unscaled one, because errorMatchesExactly compares at
    // scale 1.0.
    auto feature = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    featureDefine_featureFromSymbology(feature.get(), &gSettings.errorSymbology);
    if (scaled && gSettings.UseScale)
        tlSymb_applyDrawingScale(&feature->settings.symbology, gSettings.ActiveScale, true, true, false);
    return feature;
}

// Gives the feature's full description with the given separator between its parts. The library
// allocates the text; it is copied into the result and released here, so callers own nothing but
// the returned string. No text gives an empty string.
std::u16string describe(const TLLIB_SYMBOLOGYFEATURE& feature, const TChar* separator)
{
    TChar* text = nullptr;
    featureText_getFullDescription(&text, &feature.settings, separator, 0, false, false, 0, false, false, false);
    std::u16string out = text ? text : u"";
    tlStringDynamic_free(&text);
    return out;
}

// Replaces the first "%s" of the pattern by plain text replacement, not by a printf call. A
// percent sign inside the value, such as a level named "50%d", is therefore inserted as it stands,
// and the value's length is not limited. A pattern without "%s" comes back unchanged.
std::u16string formatted(const TChar* pattern, const std::u16string& value)
{
    std::u16string out(pattern);
    size_t at = out.find(u"%s");
    if (at != std::u16string::npos)
        out.replace(at, 2, value);
    return out;
}

// The pattern is a real format string here and gets the one integer. It may leave the number out,
// as "1 element dropped" does, since surplus arguments are ignored. The text is limited by the
// 256-character buffer.
std::u16string counted(const TChar* pattern, int count)
{
    TChar text[256] = {};
    tlTChar_snprintf(text, 255, pattern, count);
    return text;
}

// The current error matches the feature exactly: no ranges, no scale, the
// global size tolerance and the error scale.
bool errorMatchesExactly(const TLLIB_SYMBOLOGYFEATURE& feature, DgnModelRef* model)
{
    // The comparison reads gSettings.errorSymbology, not an element passed in. It judges whichever
    // error the last search left as the current one, so it must be called before the next search
    // replaces it.
    return feature_matchBySymbology(&feature, &gSettings.errorSymbology, false, false, 1.0,
                                    comSymb_getGlobalErrorUors(), tools_getErrorScale(model), false, nullptr, nullptr,
                                    nullptr, model);
}

// Drops the cell at the position to its components (one undoable step).
bool dropCell(UInt32 filePos, DgnModelRef* model)
{
    // Nothing is opened in the undo buffer until the cell has been read, so a failed read returns
    // without leaving a group open. After that, the group is closed and the descriptor freed
    // whether or not the drop succeeded.
    MSElementDescr* cell = nullptr;
    if (!mdlElmdscr_read(&cell, filePos, model, 0, nullptr))
        return false;
    mdlUndo_startGroup();
    bool dropped = tlElm_dropComplex(&cell, filePos) == 0;
    mdlUndo_endGroup();
    mdlElmdscr_freeAll(&cell);
    return dropped;
}

// How a shared cell is dropped (dialog.conform.change.iDefaultDropCellAction).
constexpr int DROP_TO_NORMAL_CELL = 0;
constexpr int DROP_TO_PRIMITIVES = 1;

// The way to drop shared cells: asked while the drop question is on (the
// choice remembered; "Do not show me again." switches the question off),
// the remembered choice otherwise. False when the user cancelled.
bool sharedCellDropAction(int* action)
{
    // Both names are references into the settings: writing to them below is what remembers the
    // answer and switches the question off.
    int32_t& ask = gSettings.dialog.prompts.enabled.iDropCell;
    int32_t& remembered = dialogSettings().change.iDefaultDropCellAction;
    if (ask) {
        // The box starts from the remembered choice and works on local copies. On Cancel the
        // function leaves before the copies are stored, so neither the choice nor a ticked "Do not
        // show me again." takes effect.
        int chosen = remembered, dontShow = 0;
        if (tlDialogMsgBox_radioOKCancel(&chosen, &dontShow, u"Drop Shared Cell?",
                                         u"This element is a shared cell instance (type 35). How would you like to "
                                         u"drop it?",
                                         u"Drop to a Normal Cell (type 2)", u"Drop to primitive element components",
                                         nullptr, nullptr, u"Do not show me again.",
                                         TLDIALOG_MSGBOX_ICON_WARNING) != ACTIONBUTTON_OK)
            return false;
        remembered = chosen;
        if (dontShow)
            ask = 0;
    }
    *action = remembered;
    return true;
}

// Drops the shared cell at the position (one undoable step): replaced by a
// normal cell, or that cell added and dropped to its components in place
// of the shared cell.
bool dropSharedCell(UInt32 filePos, DgnModelRef* model, int action)
{
    // The undo group is opened before either way is chosen, because the second one makes several
    // changes: a cell added, that cell dropped and the instance deleted. All of them belong to one
    // step for the user.
    mdlUndo_startGroup();
    bool dropped = false;
    if (action == DROP_TO_NORMAL_CELL) {
        dropped = mdlSharedCell_dropToNormalCell(filePos, model) != 0;
    } else {
        // Any action other than DROP_TO_NORMAL_CELL comes here. The normal cell is first written
        // to the model and its position kept in added, where 0 stands for failure and stops the
        // chain below.
        MSElementDescr* cell = nullptr;
        UInt32 added = 0;
        if (mdlSharedCell_toNormalCell(&cell, filePos, model) == SUCCESS)
            added = mdlElmdscr_addByModelRef(cell, model);
        // The descriptor that was added is released before the same pointer is used again to read
        // the cell back from its new position.
        mdlElmdscr_freeAll(&cell);
        MSElement instance;
        // The order is what protects the shared cell: each step runs only when the one before it
        // succeeded, and the instance is deleted last. If the new cell cannot be added, read or
        // dropped, the shared cell stays in the model.
        dropped = added && mdlElmdscr_read(&cell, added, model, 0, nullptr) && tlElm_dropComplex(&cell, added) == 0 &&
                  mdlElement_read(&instance, model, filePos) == SUCCESS &&
                  mdlElement_undoableDelete(&instance, filePos, true) == SUCCESS;
        mdlElmdscr_freeAll(&cell);
    }
    mdlUndo_endGroup();
    return dropped;
}

// Drops the cell (2) or shared cell (35) at the position by its kind.
bool dropByType(int type, UInt32 filePos, DgnModelRef* model, int sharedCellAction)
{
    // Only the shared cell uses the action; a normal cell has one way to be dropped. Every other
    // type gives false, which the callers treat as nothing dropped.
    if (type == ELMTYPE_SharedCell)
        return dropSharedCell(filePos, model, sharedCellAction);
    return type == ELMTYPE_CellHeader && dropCell(filePos, model);
}

// What a DELETE ALL or DROP ALL loop remembers of the run, put back after it.
struct RunPosition
{
    // The members take their values from gSettings at the moment the object is made. It must
    // therefore be created before forEachLikeError runs, since the loop moves the position and the
    // current error on.
    int32_t unmatched = gSettings.conformStats.unmatched;
    UInt32 resume = gSettings.resumeFilePos;
    UInt32 error = gSettings.errorFilePos;
    UInt64 errorId = gSettings.errorElementId;
    // Puts the search position and the current error back to where they stood before the loop. The
    // next search then starts from the place the user was at, not from where the silent search
    // came to an end.
    void restore(int acted) const
    {
        gSettings.resumeFilePos = resume;
        gSettings.errorFilePos = error;
        gSettings.errorElementId = errorId;
        gSettings.conformStats.unmatched = unmatched + acted - 1;
    }
};

// Steps from error to error without showing them while act returns true
// for the errors it handled; stops when act returns false (a failure) or
// no element error follows. The number handled.
template <typename Act>
int forEachLikeError(Act act, UInt32 endPos)
{
    int handled = 0;
    mdlSystem_extendedAbortEnable(true);
    // Everything the loop changes is one undo step.
    mdlUndo_startGroup();
    // An endPos of 0 means no limit. Otherwise an error at or behind endPos ends the loop: with
    // endPos 5001, an error at 5000 is still handled and one at 5001 is not.
    while (elementErrorPending() && (endPos == 0 || gSettings.errorFilePos < endPos)) {
        // A negative outcome ends the loop, 0 passes the error over and 1 counts it. With the
        // outcomes 1, 0, 1, -1 the result is 2: what was done before a failure stays done and
        // stays counted.
        int outcome = act();
        if (outcome < 0)
            break;
        handled += outcome;
        // The flag is set only around the search. It makes conformCommands_findNext pass false as
        // its last argument and leave the dialog alone, so the user does not see each error in
        // passing.
        gSettings.matchListRefreshing = 1;
        conformCommands_findNext();
        gSettings.matchListRefreshing = 0;
    }
    mdlUndo_endGroup();
    mdlSystem_extendedAbortEnable(false);
    return handled;
}

// Select and select-all walk: every element found is added to the
// selection; components counted.
int selectFound(const TLLIB_SYMBOLOGYFEATURE*, MSElementDescr* descriptor, UInt64, DgnModelRef* model, int,
                va_list* args)
{
    // The arguments must be taken in the order and with the types the scan call was given them.
    // SELECT ALL passes one pointer to its counter.
    int* components = va_arg(*args, int*);
    UInt32 position = elementRef_getFilePos(descriptor->h.elementRef);
    mdlSelect_addElement(position, model, true);
    // Only components are counted, not every element selected, so the counter may be 0 although
    // elements were found.
    if (descriptor->el.ehdr.flags & ELMFLAG_Component)
        ++*components;
    return 0;
}

// The scan period of the conform options as time bounds.
struct PeriodBounds
{
    bool active = false;
    double start1 = 0, end1 = 0, start2 = 0, end2 = 0;
    bool until = false;
};

// Works out the time bounds once per selection, so that the walk over the elements only has to
// compare. When the first date is switched off the bounds stay inactive, and selectByPeriod then
// takes every element as inside.
PeriodBounds periodBounds(DgnModelRef* model)
{
    PeriodBounds b;
    const SCAN_PERIOD_SETTINGS& period = dialogSettings().period;
    if (!period.bActiveDate1)
        return b;
    // The dates are handed over by address, so copies are passed and the stored settings cannot be
    // changed by the call.
    PERIOD_DATE date1 = period.date1, date2 = period.date2;
    comConfig_getScanPeriodRange(&b.start1, &b.end1, &b.start2, &b.end2, model, period.iSegment1, period.iSegment2,
                                 period.iMode1, period.iMode2, period.iOperator, period.iOrSelector, &date1, &date2,
                                 period.bActiveDate2 != 0, &b.until);
    b.active = true;
    return b;
}

// Walk callback of the period selections: the element is selected when its
// last modification lies inside the period (or outside, as asked).
int selectByPeriod(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef* model, bool, UInt32, va_list* args)
{
    // These three reads mirror the end of the argument list in selectWithinScanPeriod: the bounds,
    // the wanted side, the counter. The side is read as int because a bool cannot be fetched from
    // a variable argument list.
    const PeriodBounds* bounds = va_arg(*args, const PeriodBounds*);
    bool wantInside = va_arg(*args, int) != 0;
    int* count = va_arg(*args, int*);
    const SCAN_PERIOD_SETTINGS& period = dialogSettings().period;
    // Without an active period every element is inside: the inside selection then takes all
    // elements walked and the outside selection none.
    bool inside = !bounds->active ||
                  tlDgnFile_isWithinScanPeriod((*descriptor)->el.ehdr.lastModified, bounds->start1, bounds->end1,
                                               bounds->start2, bounds->end2, period.bActiveDate2 != 0, bounds->until,
                                               period.iOperator, period.iOrSelector);
    // Counted only when the selection accepted the element, so the total can be lower than the
    // number of elements that fit the period.
    if (inside == wantInside && mdlSelect_addElement(filePos, model, true) == SUCCESS)
        ++*count;
    return 0;
}

// Selects the active model's elements modified inside (or outside) the
// conform options' scan period; the number selected.
int selectWithinScanPeriod(bool inside)
{
    DgnModelRef* model = tlDgnFile_getActiveModel();
    PeriodBounds bounds = periodBounds(model);
    int count = 0;
    // bounds and count are passed by address as trailing arguments and live in this function,
    // which is enough because they are needed only during the walk. inside is turned into an int
    // to match the callback's va_arg.
    scan_processAllElements(selectByPeriod, nullptr, 0, 0, false, nullptr, model, false, false, nullptr, nullptr,
                            nullptr, true, nullptr, &bounds, inside ? 1 : 0, &count);
    return count;
}

// Flips a switch kept as a 32-bit number: 0 becomes 1, and any other value, 5 for example, becomes
// 0. Returns 0 so that a key-in can hand the result straight back.
int toggle(int32_t& value, bool refresh)
{
    value = !value;
    if (refresh)
        conformDialog_updateDialog();
    return 0;
}

// The same for switches stored in a single byte, which cannot be bound to the int32_t reference of
// toggle.
int toggleByte(uint8_t& value, bool refresh)
{
    value = !value;
    if (refresh)
        conformDialog_updateDialog();
    return 0;
}

}  // namespace

// One step of the search from gSettings.resumeFilePos, used by NEXT and by the DELETE ALL and DROP
// ALL loop. It does not touch the extended abort: its callers switch that on around it, and the
// loop keeps it on across many steps. While matchListRefreshing is set the dialog is not updated.
void conformCommands_findNext()
{
    toolsDisplay_clearDisplay(dialogSettings().iWindow, false, false);
    setZoomMode();
    std::u16string levelText = levels();
    conform_findNextError(gSettings.featureTableRoot, tlDgnFile_getActiveModel(), &gSettings.resumeFilePos,
                          levelText.c_str(), !gSettings.matchListRefreshing);
    if (conformDialog_get() && !gSettings.matchListRefreshing)
        conformDialog_updateDialog();
}

int cmd_trelvamond_conform_single(const TChar* unparsed)
{
    // The connect command gets one chance to log the user in. If there is still no login
    // afterwards, the key-in ends before anything of an earlier run is changed.
    if (!loginDialog_loggedIn()) {
        cmd_trelvamond_database_connect(u"");
        if (!loginDialog_loggedIn())
            return 0;
    }
    // The old run is stopped before its settings are cleared, and only then are the values of the
    // new run set, so that the clearing cannot wipe them.
    conform_stop(false);
    conform_clearGlobalSettings();
    gSettings.ignoreListGroupId = -1;
    gSettings.conformFeaturesAdded = 0;
    // An argument is taken as the file position to start from: "1234" gives 1234. No argument, an
    // empty one or text that converts to 0 starts without a position, and only then is
    // conform_initialise called below.
    gSettings.resumeFilePos = unparsed && unparsed[0] ? static_cast<UInt32>(tlTChar_atol(unparsed)) : 0;
    bool withPosition = gSettings.resumeFilePos != 0;
    if (MSDialog* open = conformDialog_get()) {
        mdlWindow_toFront(open);
    } else if (gSettings.userProfile.privileges & USERPRIV_CONFORM) {
        mdlDialog_open(nullptr, CONFORMDIALOG_ID);
        // The run scans the levels of the default level mode as they stand
        // now, not a list left from an earlier run or view.
        conformScanArea_applyDefaultLevelMode(tlDgnFile_getActiveModel());
    } else {
        errorMsg_noPrivilege(u"Conform");
    }
    if (!withPosition)
        conform_initialise(gSettings.cLoadedTablesP);
    mdlState_startDefaultCommand();
    return 0;
}

int cmd_trelvamond_conform_batch(const TChar*) { return 0; }

int cmd_trelvamond_conform_next(const TChar*)
{
    mdlSystem_extendedAbortEnable(true);
    gSettings.conformFixApplied = 0;
    conformCommands_findNext();
    mdlSystem_extendedAbortEnable(false);
    return 0;
}

// Passes over the current error without remembering its symbology, then searches on. If no run is
// under way, meaning no resume position and no started run, the key-in starts one and counts
// nothing as ignored.
int cmd_trelvamond_conform_ignore(const TChar*)
{
    conform_clearDisplay();
    // Cleared before the search goes on, so that the ignored element no longer counts as pending
    // if no further error is found.
    gSettings.errorFilePos = 0;
    gSettings.errorElementId = 0;
    toolsDisplay_clearDisplay(dialogSettings().iWindow, true, false);
    toolsHide_clearHideMode(false);
    setZoomMode();
    if (gSettings.resumeFilePos == 0 && !gSettings.conformRunStarted)
        return cmd_trelvamond_conform_start(u"");
    gSettings.conformStats.ignored += 1;
    conform_setFirstClearStageFlag();
    resume();
    return 0;
}

int cmd_trelvamond_conform_ignoreall(const TChar*)
{
    toolsHide_clearHideMode(false);
    toolsDisplay_clearDisplay(dialogSettings().iWindow, true, false);
    setZoomMode();
    // Only an element error has a symbology to put on the ignore list. The search that follows
    // reads the same feature tree, so the new entry has to be in place before NEXT runs.
    if (elementErrorPending()) {
        conform_clearDisplay();
        gSettings.conformStats.ignored += 1;
        gSettings.errorFilePos = 0;
        gSettings.errorElementId = 0;
        addToIgnoreList();
    }
    if (gSettings.resumeFilePos != 0) {
        cmd_trelvamond_conform_next(u"");
        return 0;
    }
    // Otherwise a global check may be pending and is passed over. With every
    // check passed the run has reached its end: there is nothing to ignore,
    // and its end text stays (NEXT starts the model again).
    if (conform_setFirstClearStageFlag())
        resume();
    return 0;
}

int cmd_trelvamond_conform_delete(const TChar*)
{
    MSElement element;
    if (!startElementCommand(&element))
        return 0;
    // A component is not deleted by this call. On OK its complex header is dropped and the command
    // ends; the element itself stays until the user acts on it again.
    if (isKnownComponent(element)) {
        if (tlDialog_openMessageBox(-112,
                                    u"WARNING: This element is a component of a complex header. The complex header "
                                    u"must be dropped before the element can be deleted.\n\nDo you wish to drop the "
                                    u"complex element now?",
                                    MSGBOX_ICON_Warning) == ACTIONBUTTON_OK) {
            MSElementDescr* header = nullptr;
            if (mdlElmdscr_read(&header, gSettings.errorHeaderFilePos, gSettings.errorModelRef, 0, nullptr)) {
                mdlUndo_startGroup();
                tlElm_dropComplex(&header, gSettings.errorHeaderFilePos);
                mdlUndo_endGroup();
            }
            mdlElmdscr_freeAll(&header);
        }
        endElementCommand();
        return 0;
    }
    if (mdlElement_undoableDelete(&element, gSettings.errorFilePos, true) != SUCCESS) {
        tlDialog_openMessageBox(-97, u"ERROR: Couldn't delete element.", MSGBOX_ICON_Critical);
        endElementCommand();
        return 0;
    }
    // The description comes from the dialog's settings and is taken before endElementCommand
    // updates the dialog.
    std::u16string description = tlConv_fromNarrow(dialogSettings().cDescrNameA);
    conform_trackEvent(u"Delete", description.c_str(), u"");
    mdlUndo_setMark();
    showText(u"Feature deleted:\n\nPress <Next> to continue");
    gSettings.conformStats.deleted += 1;
    conform_clearDisplay();
    endElementCommand();
    return 0;
}

int cmd_trelvamond_conform_deleteall(const TChar*)
{
    MSElement element;
    if (!startElementCommand(&element)) {
        mdlState_startDefaultCommand();
        return 0;
    }
    if (isKnownComponent(element)) {
        tlDialog_openMessageBox(-97,
                                u"WARNING: This element is a component of a complex header. The 'Delete All' command "
                                u"does not support complex headers, you must delete each one individually.",
                                MSGBOX_ICON_Warning);
        endElementCommand();
        return 0;
    }
    // Taken before the loop because errorSymbology belongs to the current error and the search
    // moves on. This copy is the fixed pattern with which each later error is compared.
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> feature = errorFeature(false);
    std::u16string question = formatted(
        u"WARNING: This will delete all elements in the design file that match the symbology:\n'%s'\n\nAre you sure "
        u"you wish to delete all of these elements?",
        describe(*feature, u"; "));
    if (tlDialog_openMessageBox(-112, question.c_str(), MSGBOX_ICON_Warning) != ACTIONBUTTON_OK) {
        endElementCommand();
        return 0;
    }
    RunPosition before;
    DgnModelRef* model = errorModel();
    int deleted = forEachLikeError(
        [&]() {
            MSElement found;
            // An element that cannot be read, is a component or differs from the pattern is passed
            // over with 0 and the loop goes on. Only a failed delete returns -1 and ends it.
            if (mdlElement_read(&found, model, gSettings.errorFilePos) != SUCCESS ||
                (found.ehdr.flags & ELMFLAG_Component) || !errorMatchesExactly(*feature, model))
                return 0;
            if (mdlElement_undoableDelete(&found, gSettings.errorFilePos, true) != SUCCESS) {
                tlDialog_openMessageBox(-97, u"ERROR: Couldn't delete element.\n\nAborting 'Delete All'.",
                                        MSGBOX_ICON_Critical);
                return -1;
            }
            gSettings.conformStats.deleted += 1;
            // Deleting appends nothing to the file, so the 0 after this function sets no end
            // position; the loop runs until no element error follows.
            return 1;
        },
        0);
    before.restore(deleted);
    conform_trackEvent(counted(u"Delete All (%d)", deleted).c_str(), u"", u"");
    showText(
        counted(deleted == 1 ? u"%d element deleted:\n\nPress <Next> to continue" : u"%d elements deleted.", deleted)
            .c_str());
    conform_clearDisplay();
    endElementCommand();
    return 0;
}

int cmd_trelvamond_conform_drop(const TChar*)
{
    MSElement element;
    if (!startElementCommand(&element)) {
        mdlState_startDefaultCommand();
        return 0;
    }
    // Cells and shared cells are dropped; other types do nothing.
    int type = mdlElement_getType(&element);
    int sharedCellAction = DROP_TO_NORMAL_CELL;
    // The question is asked only for a shared cell, and Cancel ends the command before anything is
    // dropped. A type that cannot be dropped, or a failed drop, leaves the same way: no event, no
    // count and no message.
    if ((type == ELMTYPE_SharedCell && !sharedCellDropAction(&sharedCellAction)) ||
        !dropByType(type, gSettings.errorFilePos, errorModel(), sharedCellAction)) {
        endElementCommand();
        return 0;
    }
    std::u16string description = tlConv_fromNarrow(dialogSettings().cDescrNameA);
    conform_trackEvent(u"Drop", description.c_str(), u"");
    mdlUndo_setMark();
    showText(u"Feature dropped:\n\nPress <Next> to continue");
    gSettings.conformStats.dropped += 1;
    conform_clearDisplay();
    endElementCommand();
    return 0;
}

int cmd_trelvamond_conform_dropall(const TChar*)
{
    MSElement element;
    if (!startElementCommand(&element)) {
        mdlState_startDefaultCommand();
        return 0;
    }
    int type = mdlElement_getType(&element);
    if (type != ELMTYPE_CellHeader && type != ELMTYPE_SharedCell) {
        endElementCommand();
        return 0;
    }
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> feature = errorFeature(false);
    std::u16string question = formatted(
        u"WARNING: This will drop all elements in the design file that match the symbology:\n'%s'\n\nAre you sure "
        u"you wish to drop all of these elements?",
        describe(*feature, u"\n"));
    int sharedCellAction = DROP_TO_NORMAL_CELL;
    // The order matters: the shared cell question comes only after the user has confirmed the
    // whole action, and only when the error is a shared cell. The answer then holds for every
    // element of the loop.
    if (tlDialog_openMessageBox(-112, question.c_str(), MSGBOX_ICON_Warning) != ACTIONBUTTON_OK ||
        (type == ELMTYPE_SharedCell && !sharedCellDropAction(&sharedCellAction))) {
        endElementCommand();
        return 0;
    }
    RunPosition before;
    DgnModelRef* model = errorModel();
    // Dropping appends the components after the file's end: the loop ends
    // at the end the file had before it.
    UInt32 graphicStart = 0, oldEnd = 0;
    tlDgnFile_getGraphicElmPos(model, &graphicStart, &oldEnd);
    int dropped = forEachLikeError(
        [&]() {
            MSElement found;
            // The type must be the same as that of the first error, since the chosen way to drop
            // was settled for that type. A drop that fails is passed over, where DELETE ALL would
            // stop.
            if (mdlElement_read(&found, model, gSettings.errorFilePos) != SUCCESS ||
                mdlElement_getType(&found) != type || !errorMatchesExactly(*feature, model))
                return 0;
            if (!dropByType(type, gSettings.errorFilePos, model, sharedCellAction))
                return 0;
            gSettings.conformStats.dropped += 1;
            return 1;
        },
        oldEnd + 1);
    // The limit is one more than the old end, so an error exactly at that position is still
    // handled: with an old end of 5000 the loop takes positions up to 5000.
    before.restore(dropped);
    conform_trackEvent(counted(u"Drop All (%d)", dropped).c_str(), u"", u"");
    showText(counted(dropped == 1 ? u"1 element dropped:\n\nPress <Next> to continue"
                                  : u"%d elements dropped:\n\nPress <Next> to continue",
                     dropped)
                 .c_str());
    conform_clearDisplay();
    endElementCommand();
    return 0;
}

int cmd_trelvamond_conform_select(const TChar*)
{
    MSElement element;
    if (!startElementCommand(&element)) {
        mdlState_startDefaultCommand();
        return 0;
    }
    // Looked up once because it decides two things: whether the user is warned that the parent is
    // selected too, and which message is shown at the end.
    bool component = isKnownComponent(element);
    if (component &&
        tlDialog_openMessageBox(-13,
                                u"WARNING: The selected element is a component of a complex element. In MicroStation, "
                                u"selecting a complex component will also select the parent element.\nDo you wish to "
                                u"continue?",
                                MSGBOX_ICON_Warning) != ACTIONBUTTON_OK) {
        endElementCommand();
        return 0;
    }
    mdlSelect_addElement(gSettings.errorFilePos, errorModel(), true);
    messageCentre(component ? u"One complex component element selected" : u"One element selected.");
    endElementCommand();
    return 0;
}

int cmd_trelvamond_conform_selectall(const TChar*)
{
    MSElement element;
    if (!startElementCommand(&element)) {
        mdlState_startDefaultCommand();
        return 0;
    }
    // The scaled feature is used here because this is a scan of the model, not a step from error
    // to error. With ranges allowed in the dialog it can select elements that the exact comparison
    // of DELETE ALL and DROP ALL would pass over.
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> feature = errorFeature(true);
    ConformFindOptions options{};
    options.allowRanges = dialogSettings().scanType.iAllowRanges != 0;
    options.clipFence = dialogSettings().iClipFence != 0;
    options.clipReference = gSettings.dialog.report.iClipReference != 0;
    const CONFIG_SETTINGS& config = gSettings.config;
    // Border sheets take part only when a plot shape is named and at least one of the two rules
    // about elements outside them is on. The name is tested for null before its first character is
    // read.
    options.scanBorders = config.heap.pBorderSheetsPlotShape && config.heap.pBorderSheetsPlotShape[0] &&
                          (config.bBorderSheetsIgnoreOutside || config.bBorderSheetsDisallowOutside);
    int components = 0;
    // The last argument goes through the scan to selectFound, which expects exactly one int
    // pointer.
    scan_processMatchingFeatures(feature.get(), errorModel(), &options, selectFound, nullptr, false, &components);
    if (components == 1)
        messageCentre(u"One complex component element selected");
    else if (components > 1)
        messageCentre(counted(u"%d complex component elements selected", components).c_str());
    endElementCommand();
    return 0;
}

namespace {
// The prompt of the match pick ("Identify element").
constexpr int PROMPT_IDENTIFY_ELEMENT = 100;

void matchRestart() { mdlState_restartCurrentCommand(); }

// The accept point itself is not used: the element located by the pick is asked for and handed on
// with its model. If there is none, the click has no effect.
void matchAccept(const DPoint3d*, int)
{
    UInt32 filePos = 0;
    DgnModelRef* model = nullptr;
    if (mdlLocate_getCurrentElement(&filePos, &model) == SUCCESS)
        conformMatch_acceptCallback(filePos, model);
}
}  // namespace

int cmd_trelvamond_conform_match(const TChar*)
{
    // A match needs an open dialog and an element error to be matched with; otherwise the default
    // command is started and no pick begins.
    if (!conformDialog_get() || !elementErrorPending()) {
        mdlState_startDefaultCommand();
        return 0;
    }
    mdlState_startModifyCommand(matchRestart, matchAccept, nullptr, nullptr, 0, PROMPT_IDENTIFY_ELEMENT, 1);
    // Any element the scan checks may be picked, orphan cells too.
    toolsLocate_setSearchType(gSettings.locateElementTypes, LOCATE_ELEMENT_TYPE_COUNT, true, false);
    return 0;
}

int cmd_trelvamond_conform_showdiffs(const TChar*)
{
    // The window fills itself from the conform dialog when it opens.
    if (MSDialog* window = tlDialog_find(CONFORMPREVIEW_DIALOG))
        mdlWindow_toFront(window);
    else
        mdlDialog_open(nullptr, CONFORMPREVIEW_DIALOG);
    return 0;
}

namespace {

// The list holds the one model only, so the view is fitted to it and not to other models. The list
// is created and freed here, and the view is redrawn after the fit.
void fitToModel(int view, DgnModelRef* model)
{
    ModelRefList* models = nullptr;
    if (mdlModelRefList_create(&models) != SUCCESS)
        return;
    mdlModelRefList_add(models, model);
    mdlView_fit(view, models);
    mdlModelRefList_free(&models);
    mdlView_updateSingle(view);
}

// Windows the view onto the fence's boundary; false when there is none.
bool zoomToFence(int view, double factor, double minimum)
{
    constexpr int MAX_FENCE_POINTS = 5000;
    std::vector<DPoint3d> points(MAX_FENCE_POINTS);
    int count = mdlFence_getBoundary(points.data(), MAX_FENCE_POINTS);
    if (count <= 0)
        return false;
    // Both corners start from the first point, which is why an empty boundary must have been
    // refused before. The points (0,0), (10,5) and (4,8) give low (0,0) and high (10,8).
    DPoint3d low = points[0], high = points[0];
    for (int i = 1; i < count; ++i) {
        low.x = std::min(low.x, points[i].x);
        low.y = std::min(low.y, points[i].y);
        low.z = std::min(low.z, points[i].z);
        high.x = std::max(high.x, points[i].x);
        high.y = std::max(high.y, points[i].y);
        high.z = std::max(high.z, points[i].z);
    }
    return tlView_windowArea(&low, &high, factor, minimum, view) == 0;
}

// With zooming switched off the view shows the whole area of the scan
// again: the fence, else the scan borders, else the model.
void zoomOut(int view, DgnModelRef* model, const ZOR_Clip_Array_Struct& borders)
{
    const CONFORM_DIALOG_SETTINGS& d = dialogSettings();
    double factor = toolsDisplay_getZoomFactor(d.dZoomFactor);
    // A fence in use takes precedence over the borders, and these over the model. If zooming to
    // the fence fails there is only a message; the view does not fall back to the borders or the
    // model.
    if (d.iClipFence && mdlFence_isDefined()) {
        if (!zoomToFence(view, factor, d.dMinimumRange))
            messageCentre(u"Can not zoom to fence limits.");
    } else if (borders.count > 0) {
        tlClip_zoomToClipArray(&borders, factor, d.dMinimumRange, view);
    } else {
        fitToModel(view, model);
    }
}

}  // namespace

int cmd_trelvamond_conform_zoom(const TChar*)
{
    // The switch is the dialog's own: it lasts beyond the current error.
    dialogSettings().bZoom = !dialogSettings().bZoom;
    // Has to follow the change of bZoom, because iZoomMode is worked out from it and would
    // otherwise keep the old state when the error is shown again.
    setZoomMode();
    if (elementErrorPending()) {
        // The current error is shown again as the switch now says.
        ZOR_Clip_Array_Struct borders{};
        const CONFIG_SETTINGS& config = gSettings.config;
        DgnModelRef* model = errorModel();
        // The array stays empty when no plot shape is set or neither rule is on. zoomOut then sees
        // a count of 0 and, without a fence, fits the view to the model.
        if (config.heap.pBorderSheetsPlotShape && config.heap.pBorderSheetsPlotShape[0] &&
            (config.bBorderSheetsIgnoreOutside || config.bBorderSheetsDisallowOutside))
            clipBorder_findAll(&borders, tlDgnFile_getActiveModel(), config.heap.pBorderSheetsPlotShape,
                               config.lists.pBorderSheets, config.bBorderSheetsPlotShapeExists != 0);
        // Only switching zoom off needs the whole area first. In both cases the current error is
        // presented afterwards, so that it is drawn in the view as it then stands.
        if (!dialogSettings().bZoom)
            zoomOut(dialogSettings().iWindow, tlDgnFile_getActiveModel(), borders);
        conform_presentElement(gSettings.errorElementId, model, gSettings.errorHeaderFilePos, CONFORMDIALOG_ID);
        tlClip_freeClipArray(&borders);
    }
    conformDialog_updateDialog();
    return 0;
}

int cmd_trelvamond_conform_mldimrepair(const TChar*)
{
    int32_t& repair = dialogSettings().iAttemptMultiLineDimRepair;
    // The new value is stored before the warning appears, and the answer to the box is not looked
    // at: the message informs and does not undo the switch. Switching off gives no message.
    repair = !repair;
    // The host's repair of multi-line dimensions is known to crash: whoever
    // switches it on is told so before the next change uses it.
    if (repair)
        tlDialog_openMessageBox(-120,
                                u"WARNING: The current Bentley API for repairing multi-line dimensions has been shown "
                                u"to be unstable and may crash Trelvamond during the Conform Change or Change-Preview "
                                u"rendering.\n\nThis option should be used under advisement that it may cause "
                                u"MicroStation instability. If a crash can be replicated, then this option should be "
                                u"disabled from the Conform Options menu.",
                                MSGBOX_ICON_Warning);
    conformDialog_updateDialog();
    return 0;
}
int cmd_trelvamond_conform_autofixtagvalues(const TChar*) { return toggle(dialogSettings().iAutoFixTagValues, true); }
int cmd_trelvamond_conform_prompt_cellsettings(const TChar*)
{
    return toggle(dialogSettings().display.iPromptCellSettings, true);
}
int cmd_trelvamond_conform_prompt_colourtable(const TChar*)
{
    return toggle(gSettings.dialog.prompts.enabled.iColourTableChanged, true);
}
int cmd_trelvamond_conform_prompt_duplicatecells(const TChar*)
{
    return toggleByte(dialogSettings().display.biPromptDuplicateCellLibs, true);
}
int cmd_trelvamond_conform_prompt_dropcell(const TChar*)
{
    return toggle(gSettings.dialog.prompts.enabled.iDropCell, true);
}
int cmd_trelvamond_dialog_displaypreview(const TChar*)
{
    // The switch is flipped even when the conform dialog is closed; only the redraw and the new
    // layout below need the dialog.
    toggleByte(dialogSettings().display.iDisplayPreview, true);
    MSDialog* dialog = conformDialog_get();
    if (!dialog)
        return 0;
    // The candidate list and the difference text take the room the preview
    // gave up or leave it to the preview.
    if (!dialogSettings().display.iDisplayPreview) {
        tlDialog_itemRedraw(dialog, CONFORMDIALOG_MATCH_LIST, DITEM_ListBox);
        tlDialog_itemRedraw(dialog, CONFORMDIALOG_DIFFERENCE_TEXT, DITEM_MLText);
    }
    conformDialog_initSize(dialog);
    return 0;
}

int cmd_trelvamond_tools_selectinsideperiod(const TChar*)
{
    // The number selected is not reported; the selection itself is the result. With no active
    // period in the conform options, every element the walk visits counts as inside.
    selectWithinScanPeriod(true);
    return 0;
}

int cmd_trelvamond_tools_selectoutsideperiod(const TChar*)
{
    // The opposite choice, made with the same walk and bounds. With no active period nothing lies
    // outside, so nothing is selected.
    selectWithinScanPeriod(false);
    return 0;
}
