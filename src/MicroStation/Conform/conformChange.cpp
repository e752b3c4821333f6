// conformChange: CONFORM CHANGE on the run's current element.
#include "conformChange.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "comSymb.h"
#include "comSymbWrite.h"
#include "comSymbWriteDescr.h"
#include "conform.h"
#include "conformByRangesHooks.h"
#include "conformDialog.h"
#include "conformFind.h"
#include "conformGlobal.h"
#include "conformTypes.h"
#include "feature.h"
#include "featureDefine.h"
#include "flatList.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "mdlUndo.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlMisc.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsHide.h"
#include "toolsSet.h"

namespace {

// Rewrites elements that match no feature to the candidate feature selected in the conform dialog:
// one element for Change, every element found alike for Change All. Both commands get the
// candidate through chosenCandidate, confirm the element type, let the user pick values within
// ranges, scale a private copy of the settings and write inside one undo group. A whole element is
// then settled in further steps, each of which may move it, so the position is handed from step to
// step. The run's state lives in gSettings: Change moves its resume position on, while Change All
// puts the positions back when it ends.
constexpr int ELEMENT_TYPE_NAME_SIZE = 64;
// How often CHANGE ALL finds the same element in a row before it asks.
constexpr int CHANGE_ALL_RETRIES = 10;
constexpr const TChar* READ_ONLY_WARNING =
    u"WARNING: The element could not be rewritten. Please ensure that the active design file is not opened as "
    u"read-only.";

// The selected candidate row: its text and the feature id of its info field.
constexpr int CHANGE_LOG_LEVEL = 2;

// A command's debug log, open for the command's run (written only at log
// level 2 or more); each line begins with the local time and "> ".
class CommandLog
{
public:
    // Opening and closing are tied to the object's life, so each early return of a command closes
    // its log. Copying is barred because two objects would close the same file.
    explicit CommandLog(const TChar* name) : file_(generalLog_openFile(CHANGE_LOG_LEVEL, name)) {}
    ~CommandLog() { generalLog_closeFile(&file_); }
    CommandLog(const CommandLog&) = delete;
    CommandLog& operator=(const CommandLog&) = delete;
    void line(const TChar* format, ...)
    {
        // The file is null when no log was opened, and lines are then dropped without being
        // formatted.
        if (!file_)
            return;
        TChar text[1024];
        va_list args;
        va_start(args, format);
        // A line longer than the buffer is cut at 1024 units, terminator included.
        tlTChar_vsnprintf(text, 1024, format, args);
        va_end(args);
        generalLog_printToFile(file_, CHANGE_LOG_LEVEL, u"%s> %s", tlMisc_getAsciiTime(), text);
    }

private:
    FILE* file_;
};

// Takes the selected row's text from its first cell and the feature id from that cell's info field
// 0. Both outputs are left untouched when false is returned.
bool selectedCandidate(std::u16string* text, int* id)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listItem = nullptr;
    ListModel* listModel = nullptr;
    if (conformDialog_getMatchesPtrs(&dialog, &listItem, &listModel) != 0 || !listItem || !listModel)
        return false;
    bool found = false;
    int row = -1, column = -1;
    if (mdlDialog_listBoxGetNextSelection(&found, &row, &column, listItem) != SUCCESS || !found || row < 0)
        return false;
    ListCell* cell = mdlListModel_getCellAtIndexes(listModel, row, 0);
    Int32 value = -1;
    if (!cell || mdlListCell_getInfoField(cell, 0, &value) != SUCCESS)
        return false;
    const WChar* shown = nullptr;
    mdlListCell_getStringValue(cell, &shown);
    *text = shown ? shown : u"";
    *id = value;
    return true;
}

// The question of a candidate without the element's type: true to go on.
bool typeAccepted(const TLLIB_SYMBOLOGYDIALOG& candidate, const MSElement& element)
{
    int type = mdlElement_getType(&element);
    // The range test guards the index into the mask; a type outside 0 to 110 counts as not
    // supported and leads to the question.
    if (type >= 0 && type < 111 && candidate.elmTypeMask[type])
        return true;
    std::u16string name = tlConv_fromNarrow(candidate.name);
    std::u16string typeName = tlConv_fromNarrow(gSettings.errorSymbology.elmTypeName);
    // Without a recorded type name the question shows the number, for instance '17'.
    if (typeName.empty()) {
        TChar number[ELEMENT_TYPE_NAME_SIZE];
        tlTChar_snprintf(number, ELEMENT_TYPE_NAME_SIZE, u"%d", type);
        typeName = number;
    }
    return tlDialog_openMessageBoxV(
               -112, MSGBOX_ICON_Warning,
               u"WARNING: Feature '%s' does not support element type '%s'.\n\nIf this is the correct feature for "
               u"this element, then support for this element type will need to be added for this feature.\n\n"
               u"Press 'OK' to change the feature, or 'Cancel' if you wish to choose another feature.",
               name.c_str(), typeName.c_str()) == ACTIONBUTTON_OK;
}

bool wasChanged(int result, const SYMBOLOGY_WRITE_PARAMS& params)
{
    // The sign is tested first because an error code such as -1 has all its bits set and would
    // pass the flag test. The flags alone do not count either: the write must also have set
    // params.written.
    return result >= 0 && (result & (MODIFY_STATUS_REPLACE | MODIFY_STATUS_REPLACEDSCR)) && params.written;
}

// A candidate that allows ranges, while the run allows them: the user picks
// the values to write within its ranges first. False when the question is
// cancelled (nothing is written then).
bool chooseRangedValues(TLLIB_SYMBOLOGYDIALOG* settings)
{
    // Returns true without asking when the run does not allow ranges or the feature has none.
    if (!gSettings.dialog.conform.scanType.iAllowRanges || !conformByRangesHooks_isFeatureConformByRanges(settings))
        return true;
    return conformDialog_getDraftByRangesSettings(settings) == TLLIB_SUCCESS;
}

// Changes the settings in place, so it may run once per copy: a second call would scale them
// again.
void scaleToDrawing(TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&settings->symbology, gSettings.ActiveScale, true, true, false);
}

// The pending element error and the selected candidate; null when CHANGE
// or CHANGE ALL has nothing to act on.
FlatFeatureEntry* chosenCandidate(std::u16string* rowText, MSElement* element, DgnModelRef** model)
{
    // The flag is up only while the hide mode is cleared and is taken down again before the
    // selection is read.
    gSettings.matchListRefreshing = 1;
    toolsHide_clearHideMode(false);
    gSettings.matchListRefreshing = 0;
    gSettings.dialog.conform.iZoomMode = gSettings.dialog.conform.bZoom ? 1 : 0;
    int id = -1;
    // The row text is filled before the position is tested below. A null result can therefore come
    // with a text, and Change relies on that to recognise a global check.
    if (!conformDialog_get() || !selectedCandidate(rowText, &id))
        return nullptr;
    if (gSettings.errorFilePos == 0 || gSettings.errorElementId == 0)
        return nullptr;  // a held global check: its fix, not a candidate
    FlatFeatureEntry* candidate = flatList_getEntryById(gSettings.matchCandidates, id);
    *model = gSettings.errorModelRef ? gSettings.errorModelRef : tlDgnFile_getActiveModel();
    // The element is read afresh from the file, so a position that can no longer be read gives no
    // candidate. Shared cell definitions are refused as well.
    if (!candidate || mdlElement_read(element, *model, gSettings.errorFilePos) != SUCCESS ||
        mdlElement_getType(element) == ELMTYPE_SharedCellDef)
        return nullptr;
    return candidate;
}

// Brings the dialog and its matches up to date and leaves the command. It also runs when the
// choice of ranged values is cancelled, but not when there is no candidate or the type is refused.
void finish()
{
    conformDialog_updateDialog();
    conform_showMatches();
    mdlState_startDefaultCommand();
}

// The simple components of a complex element (those the walk offers).
int countComponents(const MSElementDescr* descriptor)
{
    // A nested complex component counts by its parts, not by itself: a cell of two lines and an
    // inner cell of three lines gives 5.
    int count = 0;
    for (const MSElementDescr* d = descriptor->h.firstComponent; d; d = d->h.next)
        count += d->h.firstComponent ? countComponents(d) : 1;
    return count;
}

bool isCellType(int type) { return type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCell; }

// The steps after a whole element was written: a cell takes the feature's
// annotation-scale rule, the header's user data and tags follow the
// feature. The element's position afterwards; 0 when a step failed, with
// its text (or the rewrite warning) in *failure.
UInt32 settleWrittenElement(const TLLIB_SYMBOLOGYDIALOG* settings, const SYMBOLOGY_WRITE_PARAMS& params,
                            UInt32 position, DgnModelRef* model, std::u16string* failure)
{
    MSElement written;
    if (mdlElement_read(&written, model, position) != SUCCESS) {
        *failure = READ_ONLY_WARNING;
        return 0;
    }
    // Each step takes the position returned by the one before, since a rewrite can move the
    // element; going on with the old position would address the wrong place. A returned 0 stops
    // the later steps.
    if (isCellType(mdlElement_getType(&written)))
        position = toolsSet_applyCellAnnotationScale(position, model, settings, true);
    TChar message[1024] = {};
    int status = TLLIB_SUCCESS, tagStatus = TLLIB_SUCCESS;
    if (position)
        position = comSymb_writeApplyAttribsToHeader(position, model, settings, &status, message);
    // Tags are written only if the step before left no message, so the first failure is the one
    // reported.
    if (position && !message[0])
        position = comSymbWrite_applyTagsToHeader(position, model, settings, params.elementSymbology, &tagStatus,
                                                  params.changed != 0, params.interactive != 0, message);
    // A message counts as failure even when a position came back. Without a message the read-only
    // warning is used.
    if (message[0] || !position) {
        *failure = message[0] ? message : READ_ONLY_WARNING;
        return 0;
    }
    return position;
}

// CHANGE's place in the run after a whole element was written: past a
// cell that kept its position (not into its new components), at an
// element that moved.
void followWrittenElement(UInt32 oldPos, UInt32 position, DgnModelRef* model)
{
    MSElementDescr* written = nullptr;
    UInt32 next = 0;
    // The read runs only for an unmoved element; for a moved one the descriptor stays null.
    // mdlElmdscr_read is tested for non-zero, unlike mdlElement_read, which gives SUCCESS.
    if (position == oldPos && mdlElmdscr_read(&written, position, model, 0, &next) &&
        isCellType(mdlElement_getType(&written->el))) {
        gSettings.errorHeaderFilePos = position;
        // The position after the whole cell, so that the run does not stop at the components just
        // written.
        gSettings.resumeFilePos = next;
    } else if (position != oldPos) {
        gSettings.errorHeaderFilePos = position;
        // A moved element is resumed at its new position, so the run comes to it there.
        gSettings.resumeFilePos = position;
    }
    mdlElmdscr_freeAll(&written);
}
}  // namespace

int cmd_trelvamond_conform_change(const TChar*)
{
    CommandLog log(u"Conform Change Cmd.log");
    std::u16string rowText;
    DgnModelRef* model = nullptr;
    auto element = std::make_unique<MSElement>();
    FlatFeatureEntry* candidate = chosenCandidate(&rowText, element.get(), &model);
    // A held global check has no element to rewrite: the candidate is null, the position is 0, and
    // the row's text says which fix to apply.
    if (!candidate && !rowText.empty() && gSettings.errorFilePos == 0) {
        conformGlobal_applyFix(rowText.c_str());
        finish();
        return 0;
    }
    if (!candidate)
        return 0;
    std::u16string candidateName = tlConv_fromNarrow(candidate->settings.name);
    log.line(u"User selected replacement feature '%s' for Change.\n", candidateName.c_str());
    if (!typeAccepted(candidate->settings, *element))
        return 0;
    // The selection is dropped unless the run itself works on a selection set.
    if (!gSettings.dialog.conform.iSelectionSet)
        mdlSelect_freeAll();
    std::u16string description = tlConv_fromNarrow(gSettings.dialog.conform.cDescrNameA);
    std::u16string featureText = tlConv_fromNarrow(gSettings.dialog.conform.cGroupNameA) + rowText;
    conform_trackEvent(u"Change", description.c_str(), featureText.c_str());

    // A copy, so that neither the values picked within ranges nor the drawing scale reach the
    // entry in the candidate list.
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(candidate->settings);
    if (!chooseRangedValues(settings.get())) {
        log.line(u"Change cancelled at the choice of values within the feature's ranges.\n");
        finish();
        return 0;
    }
    // Comes after the choice of values, so that the chosen values are scaled along with the rest.
    scaleToDrawing(settings.get());
    SYMBOLOGY_WRITE_PARAMS params = toolsSet_writeParams(settings.get(), &gSettings.errorSymbology,
                                                         gSettings.errorFilePos, gSettings.errorElementId, true);
    // The rewrite and the steps after it are one undo step.
    mdlUndo_startGroup();
    log.line(u"Bad feature found at filepos: %d with Elem ID: %I64u\n", static_cast<int>(gSettings.errorFilePos),
             gSettings.errorElementId);
    log.line(u"Fixing element at filepos: %d, Elem ID: %I64u\n", static_cast<int>(gSettings.errorFilePos),
             gSettings.errorElementId);
    const UInt32 errorPos = gSettings.errorFilePos;
    UInt32 newPos = 0;
    // The group opened above must be closed on each path, so from here on failures are carried in
    // written instead of returning early.
    int result = toolsSet_modifySingle(errorPos, model, &params, &newPos);
    if (result < 0)
        log.line(u"WARNING: Element was not written, modify failed.\n");
    bool written = wasChanged(result, params);
    // A component is only rewritten; the steps for user data, tags and annotation scale work on a
    // whole element's header.
    if (written && !(element->ehdr.flags & ELMFLAG_Component)) {
        std::u16string failure;
        // newPos stays 0 when the write reports no new position, and the element is then still at
        // the old one.
        UInt32 settled = settleWrittenElement(settings.get(), params, newPos ? newPos : errorPos, model, &failure);
        if (settled)
            followWrittenElement(errorPos, settled, model);
        else
            tlDialog_openMessageBox(-119, failure.c_str(), MSGBOX_ICON_Warning);
        // A failed later step makes the whole change count as failed, so no success text is shown
        // and the counter does not rise.
        written = settled != 0;
    } else if (!written && !params.warned) {
        // Shown only if the write did not already warn, so the user does not get two boxes for one
        // failure.
        tlDialog_openMessageBox(-119, READ_ONLY_WARNING, MSGBOX_ICON_Warning);
    }
    if (written) {
        // The header position is used when there is one; for an element without a header it is the
        // element's own.
        UInt32 header = gSettings.errorHeaderFilePos ? gSettings.errorHeaderFilePos : gSettings.errorFilePos;
        conform_validateWrittenElm(element.get(), header, model);
        std::u16string name = tlConv_fromNarrow(settings->name);
        TChar text[1024];
        tlTChar_snprintf(text, 1024, u"Feature changed to:\n '%s'\n\nPress <Next> to continue", name.c_str());
        conformDialog_displayMLText(text);
        gSettings.conformStats.changed += 1;
        conform_clearDisplay();
        comSymbWriteDescr_showFeatureLevel(settings.get(), model);
    }
    mdlUndo_endGroup();
    finish();
    return 0;
}

namespace {
// The header of a complex element matches a loaded feature: its components
// are judged with it.
bool headerConforms(DgnModelRef* model, UInt32 headerPos, bool* isCell)
{
    // When the header cannot be read, isCell is left as the caller set it, so it must be
    // initialised there. Type and symbology are taken before the descriptor is freed.
    MSElementDescr* header = nullptr;
    if (!mdlElmdscr_read(&header, headerPos, model, 0, nullptr))
        return false;
    ELEMENT_SYMBOLOGY symbology{};
    tlSymb_readFromElement(header, nullptr, headerPos, model, &symbology);
    *isCell = mdlElement_getType(&header->el) == ELMTYPE_CellHeader;
    mdlElmdscr_freeAll(&header);
    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    return tlSymb_findMatchingFeatureExt(
               gSettings.featureTableRoot, &symbology, gSettings.dialog.conform.scanType.iAllowRanges != 0,
               gSettings.UseScale != 0, gSettings.ActiveScale, comSymb_getGlobalErrorUors(), tools_getErrorScale(model),
               gSettings.MultiScale != 0, multiScales.c_str(), model) != nullptr;
}

// The components of the complex element at the position that match the
// search feature, rewritten through their header. The number written; -1
// when the header is a conforming cell (next gets the position after it).
int changeComponents(const TLLIB_SYMBOLOGYFEATURE* search, const TLLIB_SYMBOLOGYDIALOG* replacement, DgnModelRef* model,
                     UInt32 headerPos, UInt32* next)
{
    bool cell = false;
    if (headerConforms(model, headerPos, &cell)) {
        MSElementDescr* header = nullptr;
        *next = headerPos + 1;
        // The position after the element comes from the read; headerPos + 1 is the fallback when
        // it fails, so the scan still moves on.
        if (mdlElmdscr_read(&header, headerPos, model, 0, next))
            mdlElmdscr_freeAll(&header);
        // Only -1 makes the caller use next. A conforming header that is not a cell gives 0, and
        // the caller then searches on from its own position.
        return cell ? -1 : 0;
    }
    ConformComponentWrite context{search, replacement, headerPos, 0};
    MSElementDescr* whole = nullptr;
    // The total covers nested components too and is set before the walk, which receives it in the
    // context.
    if (mdlElmdscr_read(&whole, headerPos, model, 0, nullptr))
        context.componentTotal = countComponents(whole);
    mdlElmdscr_freeAll(&whole);
    int walked = toolsSet_writeMatchingComponents(&context, model);
    if (walked < 0)
        return 0;
    MSElement header;
    // Checked once by the header after all its components, and only if at least one was written.
    if (context.changed > 0 && mdlElement_read(&header, model, headerPos) == SUCCESS)
        conform_validateWrittenElm(&header, headerPos, model);
    return context.changed;
}

// One whole element Change All found: skipped when it already matches the
// replacement (changing it would find it again without end), else rewritten
// and counted. False when it could not be rewritten and the user stops.
bool changeWholeElement(const TLLIB_SYMBOLOGYDIALOG* replacement, DgnModelRef* model, UInt32 foundPos, UInt64 id,
                        double tolerance, double errorScale, bool allowRanges, const std::u16string& candidateName,
                        CommandLog& log, int* count)
{
    ELEMENT_SYMBOLOGY found{};
    MSElementDescr* descriptor = nullptr;
    if (mdlElmdscr_read(&descriptor, foundPos, model, 0, nullptr))
        tlSymb_readFromElement(descriptor, nullptr, foundPos, model, &found);
    mdlElmdscr_freeAll(&descriptor);
    // The replacement has been scaled to the drawing by the caller, so it is compared with the
    // element as it stands in the file.
    if (comSymb_match(replacement, &found, 1.0, tolerance, errorScale, nullptr, nullptr, allowRanges, nullptr, false,
                      nullptr, model)) {
        log.line(u"Element at filepos %d, elmID %I64u also matches the replacement feature '%s'.Change skipped "
                 u"to avoid infinite loop.\n",
                 static_cast<int>(foundPos), id, candidateName.c_str());
        return true;
    }
    SYMBOLOGY_WRITE_PARAMS params = toolsSet_writeParams(replacement, &found, foundPos, id, false);
    // False for the first element and true once one was rewritten; settleWrittenElement passes it
    // on to the writing of tags.
    params.changed = *count > 0;
    UInt32 newPos = 0;
    int result = toolsSet_modifySingle(foundPos, model, &params, &newPos);
    // The answer Yes returns true without raising the count, so the search goes on and the element
    // is not reported as changed.
    if (!wasChanged(result, params))
        return tlDialog_openMessageBox(-121,
                                       u"WARNING: The element could not be rewritten. Continue with 'Change All'?",
                                       MSGBOX_ICON_Question) == ACTIONBUTTON_YES;
    std::u16string failure;
    // The element has been written by now, but it is counted only when the later steps succeed
    // too.
    if (!settleWrittenElement(replacement, params, newPos ? newPos : foundPos, model, &failure))
        return tlDialog_openMessageBoxV(-121, MSGBOX_ICON_Question, u"%s\n\nContinue with Change All?",
                                        failure.c_str()) == ACTIONBUTTON_YES;
    ++*count;
    gSettings.conformStats.changed += 1;
    return true;
}

// The dialog's text after Change All changed at least one feature.
void showChangedCount(int count, const char* featureName)
{
    conform_clearDisplay();
    std::u16string name = tlConv_fromNarrow(featureName);
    TChar text[1024];
    // One change and several have different texts; with 7 changes the text begins '7 features
    // changed to:'.
    if (count == 1)
        tlTChar_snprintf(text, 1024, u"One feature changed to:\n '%s'\n\nPress <Next> to continue.", name.c_str());
    else
        tlTChar_snprintf(text, 1024, u"%d features changed to: '%s'\n\nPress <Next> to continue.", count, name.c_str());
    conformDialog_displayMLText(text);
}
}  // namespace

int cmd_trelvamond_conform_changeall(const TChar*)
{
    CommandLog log(u"Conform Change All Cmd.log");
    std::u16string rowText;
    DgnModelRef* model = nullptr;
    auto element = std::make_unique<MSElement>();
    FlatFeatureEntry* candidate = chosenCandidate(&rowText, element.get(), &model);
    // A held global check ends here as well, as this command acts on elements only.
    if (!candidate)
        return 0;
    std::u16string candidateName = tlConv_fromNarrow(candidate->settings.name);
    log.line(u"User selected replacement feature '%s' for Change All.\n", candidateName.c_str());
    if (!typeAccepted(candidate->settings, *element))
        return 0;
    auto replacement = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(candidate->settings);
    if (!chooseRangedValues(replacement.get())) {
        log.line(u"Change All cancelled at the choice of values within the feature's ranges.\n");
        finish();
        return 0;
    }
    scaleToDrawing(replacement.get());
    auto search = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(search.get(), 0, sizeof(TLLIB_SYMBOLOGYFEATURE));
    // The search is built from the symbology of the current error, not from the candidate: it
    // looks for elements drawn like the one the user is shown. It is scaled like the replacement,
    // so that both are in the drawing's scale.
    featureDefine_featureFromSymbology(search.get(), &gSettings.errorSymbology);
    scaleToDrawing(&search->settings);

    // Kept because the run continues from these values after the command, whatever the loop does
    // to them.
    const UInt32 savedResume = gSettings.resumeFilePos, savedErrorPos = gSettings.errorFilePos;
    const UInt64 savedErrorId = gSettings.errorElementId;
    const int unmatchedBefore = gSettings.conformStats.unmatched - 1;
    ConformFindOptions options{};
    options.allowRanges = gSettings.dialog.conform.scanType.iAllowRanges != 0;
    const double tolerance = comSymb_getGlobalErrorUors(), errorScale = tools_getErrorScale(model);
    mdlSystem_extendedAbortEnable(true);
    // The whole change is one undo step.
    mdlUndo_startGroup();

    log.line(u"Last mismatching feature was found at filepos: %d with Element ID: %I64u.\n",
             static_cast<int>(savedErrorPos), savedErrorId);
    log.line(u"Starting scan for matching features at filepos: %d from Element ID: %I64u.\n",
             static_cast<int>(savedErrorPos), savedErrorId);
    // Starts at the current error and not behind it, so that this element is changed too.
    UInt32 position = gSettings.errorFilePos;
    UInt64 lastId = 0, repeatedId = 0;
    UInt32 lastOffset = 0;
    int retries = 0, count = 0;
    for (;;) {
        UInt32 foundPos = 0;
        // position, lastId and lastOffset carry the state of the search from call to call. An id
        // of 0 means nothing more was found and is the normal end of the loop.
        UInt64 id = conformFind_byFeature(search.get(), false, model, &position, &options, tolerance, errorScale,
                                          &lastId, &lastOffset, &foundPos);
        if (!id)
            break;
        log.line(u"Located matching bad feature at filepos: %d%s, Element ID: %I64u.\n", static_cast<int>(foundPos),
                 lastOffset ? u" (component)" : u"", id);
        // Counts repeats in a row: the first find of an id gives 0, the eleventh 10 and is still
        // tried, the twelfth 11 and brings the question. Another id in between starts again at 0.
        retries = id == repeatedId ? retries + 1 : 0;
        repeatedId = id;
        if (retries > 0)
            log.line(u"WARNING: current element at filepos %d, ID: %I64u has been scanned %d times.\n",
                     static_cast<int>(foundPos), id, retries);
        if (retries > CHANGE_ALL_RETRIES) {
            log.line(u"WARNING: cancelling retry of element at filepos %d, ID: %I64u has been scanned %d times.\n",
                     static_cast<int>(foundPos), id, retries);
            bool goOn =
                tlDialog_openMessageBoxV(-121, MSGBOX_ICON_Question,
                                         u"WARNING: The element with ID: %lld at file position %d could not "
                                         u"be corrected. Continue with 'Change All'?",
                                         static_cast<long long>(id), static_cast<int>(foundPos)) == ACTIONBUTTON_YES;
            // The loop is left by break and not by return, so that the undo group is closed, the
            // abort setting reset and the saved positions restored.
            if (!goOn)
                break;
            position = foundPos + 1;  // pass over it
            retries = 0;
            continue;
        }
        // A non-zero offset means the match is a component, which has to be rewritten through its
        // header; foundPos is then the header's position.
        if (lastOffset != 0) {
            UInt32 next = 0;
            int changed = changeComponents(search.get(), replacement.get(), model, foundPos, &next);
            if (changed < 0) {
                position = next;  // a conforming cell header: on past the cell
                // The search state still refers to the cell being passed over, so it is cleared
                // along with the move to the next position.
                lastId = 0;
                lastOffset = 0;
            } else {
                // One find can change several components, so the count rises by their number and
                // not by one.
                count += changed;
            }
            continue;
        }
        if (!changeWholeElement(replacement.get(), model, foundPos, id, tolerance, errorScale, options.allowRanges,
                                candidateName, log, &count))
            break;
    }
    mdlUndo_endGroup();
    mdlSystem_extendedAbortEnable(false);
    gSettings.resumeFilePos = savedResume;
    gSettings.errorFilePos = savedErrorPos;
    gSettings.errorElementId = savedErrorId;
    // Assigned rather than added to, so anything the loop did to this field is overwritten. With 5
    // before and 3 rewritten it becomes 5 - 1 + 3 = 7; the 1 stands for the current error, which
    // the search finds again.
    gSettings.conformStats.unmatched = unmatchedBefore + count;
    if (count > 0) {
        // With nothing changed, the text and the feature's level are left alone, and only the
        // closing refresh runs.
        showChangedCount(count, replacement->name);
        comSymbWriteDescr_showFeatureLevel(replacement.get(), model);
    }
    finish();
    return 0;
}
