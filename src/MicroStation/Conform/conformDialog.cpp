// conformDialog: the conform dialog, its texts, refresh, layout and hooks.
#include "conformDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clipBorder.h"
#include "comConfig.h"
#include "commandNumbers.h"
#include "comSymb.h"
#include "conform.h"
#include "conformAdd.h"
#include "conformByRangesHooks.h"
#include "conformPreviewHooks.h"
#include "dialog.h"
#include "dialogIds.h"
#include "elementRef.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureCache.h"
#include "featureDefine.h"
#include "featureList.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "featureText.h"
#include "flatList.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlDialogMenu.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlFile.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msTcb.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlTime.h"
#include "tools.h"
#include "toolsDrawingScale.h"
#include "toolsSuggestFeature.h"

namespace {

// Capacity handed to tlConv_copyNarrowN for these fields, terminator included, so the longest text
// kept uncut has 254 bytes. conformDialog_cutPath and conformDialog_cutAtSeparator both start
// cutting at 255.
constexpr int PATH_FIELD = 255;  // cGroupNameA, cDescrNameA, cDifferenceA
// 251 bytes and the three dots make 254, which with the terminator fills PATH_FIELD exactly.
// Raising this number alone would push the dots out of the field.
constexpr int PATH_HEAD = 251;   // a cut path keeps this many bytes before "..."
// The search for a separator starts at byte 249, one below this limit. Without a separator the
// text is cut to at most 250 bytes.
constexpr int CUT_LIMIT = 250;   // descriptions and differences are cut before this byte
// levelsText names the levels up to this many members and up to MAX_LEVEL_TEXT units. Beyond
// either limit it gives only their number, so the sentence in the information text stays short.
constexpr int MAX_LEVEL_MEMBERS = 5;
constexpr int MAX_LEVEL_TEXT = 64;
// Length passed to featureTable_getAbbrevNameList for the window title. The buffer there holds one
// unit more, for the terminator.
constexpr int TITLE_LIMIT = 96;
// Longest filter text in wide units. The buffer that reads the filter item is sized from it, so
// the item and the stored setting are cut at the same length.
constexpr int FILTER_LIMIT = 63;
const TChar* const HISTORY_NAME = u"Conform_StringFilter_History";
// This row is a command as well as a text: onHistoryChanged empties the list when it is chosen.
// Since rows are recognised by their text, saveHistory leaves out a row that reads the same.
const TChar* const CLEAR_HISTORY = u"Clear History";
const TChar* const HISTORY_SEPARATOR = u"-";
// Compared with cShortNameA by strcmp, so a table counts as the suggestions table only when its
// short name has exactly this spelling and case.
const char* const SUGGESTIONS_TABLE = "Suggested_Features";
// The value of buttonTrans that the match list and the sash take as the release. The sash hook
// treats every other value as a press.
constexpr int HOST_BUTTON_RELEASED = 1;

// Layout numbers in dialog units.
constexpr int MIN_WIDTH = 258;
// Smallest layout height without the preview, and MIN_HEIGHT_PREVIEW the one with it.
// conformDialog_resize lays out for at least this height even when the window is smaller, so the
// list and page heights computed from it stay positive.
constexpr int MIN_HEIGHT = 324;
constexpr int MIN_HEIGHT_PREVIEW = 444;
// The START sizes replace a remembered size that is below its minimum. They are larger than the
// minimum on purpose of the layout: a width of 200 units becomes 342, not 258.
constexpr int START_WIDTH = 342;
constexpr int START_HEIGHT = 384;
constexpr int START_HEIGHT_PREVIEW = 504;

// The dialog's state beside gSettings.
struct DialogState
{
    // Says that the replacement record and its text are out of date. It is set when the list is
    // created, when another row is chosen and by conformDialog_selectChosenFeature.
    // showCandidateTexts clears it once it has rebuilt them, so it stays set while there is no
    // element error or no chosen candidate.
    bool candidateChanged = false;
    // On while conformDialog_resize moves and resizes the list box. State changes the list reports
    // meanwhile are ignored; otherwise they would call conformDialog_updateDialog, which itself
    // calls conformDialog_resize.
    bool matchListResizing = false;
    // Off until the remembered tab page has been put into the item. State changes before that, or
    // after the tab list is destroyed, must not overwrite iLastTabPage.
    bool tabsReady = false;
    int sashPressedRow = 0;  // where the sash stood when the user pressed it
    // The chosen candidate as adjusted by adjustReplacement.
    // conformDialog_getReplacementPreviewFeature hands out its address, so it has to be a lasting
    // object and not a local of the refresh.
    TLLIB_SYMBOLOGYDIALOG replacementPreviewFeature{};
};

// One object for the whole program, created on the first call. It outlives the dialog, so flags
// left set when the dialog closes are still set when it opens again.
DialogState& state()
{
    static DialogState s;
    return s;
}

CONFORM_DIALOG_SETTINGS& settings() { return gSettings.dialog.conform; }

// The beginning of a narrow text that fits in limit bytes, ending at a whole
// character.
std::string headOf(const std::string& text, size_t limit)
{
    // One byte more than the limit, because the capacity given to tlConv_copyNarrowN includes the
    // terminator.
    std::string head(limit + 1, '\0');
    tlConv_copyNarrowN(head.data(), head.size(), text);
    // Returning through c_str() ends the string at the first zero byte. Returning head itself
    // would carry the unused zero bytes along, and text appended to it, such as the "..." of
    // conformDialog_cutPath, would stand behind them.
    return head.c_str();
}

DialogItem* item(MSDialog* dialog, int type, int id) { return mdlDialog_itemGetByTypeAndId(dialog, type, id, 0); }

void enable(MSDialog* dialog, int id, bool on) { tlDialog_itemEnable(dialog, id, DITEM_PushButton, on); }

void setLabel(MSDialog* dialog, int type, int id, const TChar* label)
{
    tlDialog_itemSetLabel(dialog, type, id, label);
}

void setMLText(MSDialog* dialog, int id, const TChar* text)
{
    tlDialog_itemSetValueChar(text, dialog, id, DITEM_MLText);
}

// Both the switch and a defined fence are needed. With the switch on and no fence, scopeText goes
// on to the selection set and the borders as if the switch were off.
bool fenceLimits() { return settings().iClipFence && mdlFence_isDefined(); }

bool hasPrivilege(UserPrivilege bit) { return (gSettings.userProfile.privileges & bit) != 0; }

// ---- information text ----

std::u16string kindsText()
{
    const CONFORM_SCAN_TYPES& s = settings().scanType;
    const CONFIG_SETTINGS& config = gSettings.config;
    // A kind that the configuration does not check counts as satisfied. With bCheckTags off and
    // iTags 0 the answer can still be "all", since tags could not be scanned anyway. Linear,
    // shape, dimension, leader and hatch have no such configuration switch and must be on.
    bool all = s.iLinear && s.iShape && s.iDim && s.iLeader && s.iHatch && (s.iText || !config.bCheckText) &&
               (s.iTags || !config.bCheckTags) && (s.iCells || !config.bCheckCells) &&
               (s.iSolid || !config.bCheck3dObjects);
    if (all)
        return u"all";
    TChar names[256] = {};
    conformDialog_getScanFeatureTypeNames(names, 256);
    // An empty list gives "no", so the sentence built by conformDialog_buildInfoText reads
    // "Conforming no features on ...".
    return names[0] ? names : u"no";
}

std::u16string levelsText()
{
    TChar text[1024];
    const CONFORM_DIALOG_SETTINGS& d = settings();
    // Mode 0 follows the view, mode 1 takes all levels, and any other value uses the list in
    // cLevelDescrA.
    if (d.iDefaultLevelMode == 0) {
        // currentView counts from 0 while the text counts from 1: view index 0 is shown as "view
        // 1".
        tlTChar_snprintf(text, 1024, u"all levels displayed in view %d", tcb->currentView + 1);
        return text;
    }
    if (d.iDefaultLevelMode == 1)
        return u"all levels";
    std::u16string levels = tlConv_fromNarrow(d.cLevelDescrA);
    // A numeric list and a list of names are counted by different functions, since one entry of a
    // numeric range can stand for several levels. Names may be quoted, so the quote character is
    // passed along with the comma for them.
    int members = tlStringAsList_isValidNumericRange(levels.c_str(), nullptr, nullptr)
                      ? tlStringAsList_countAllMembersOfIntRangeList(levels.c_str(), u",", nullptr, nullptr, u" ")
                      : tlStringAsList_countMembers(levels.c_str(), u",", u"\"", nullptr, u" ");
    // Either limit is enough. Six short numbers give "6 selected levels", and three long names of
    // 70 units together give "3 selected levels", while five members within 64 units are written
    // out.
    if (members > MAX_LEVEL_MEMBERS || static_cast<int>(levels.size()) > MAX_LEVEL_TEXT) {
        tlTChar_snprintf(text, 1024, u"%d selected levels", members);
        return text;
    }
    tlTChar_snprintf(text, 1024, u"levels: '%s'", levels.c_str());
    return text;
}

std::u16string scopeText()
{
    const CONFORM_DIALOG_SETTINGS& d = settings();
    // The tests are in order of precedence and the first that applies gives the whole phrase: the
    // scan period, the fence, the selection set, the borders, then the model. With a period
    // active, a fence that is also switched on is not mentioned.
    if (d.period.bActiveDate1) {
        TChar phrase[512] = {};
        conformDialog_describeScanPeriod(phrase, 512);
        return phrase;
    }
    if (fenceLimits()) {
        // The void flag and the overlap flag are read independently. Overlap without void gives
        // "inside and overlapping the active fence".
        std::u16string text = (tcb->fenceFlags & TCB_FENCE_Void) ? u"outside " : u"inside ";
        if (tcb->fenceFlags & TCB_FENCE_Overlap)
            text += u"and overlapping ";
        return text + u"the active fence";
    }
    if (d.iSelectionSet)
        return d.iSelectionSetInvert ? u" if deselected" : u" if selected";
    const CONFIG_SETTINGS& config = gSettings.config;
    // The borders are looked for only when a border name is set and at least one of the two
    // outside rules is on. Otherwise the cost of the search is saved and the model is named.
    if (config.heap.pBorderSheetsPlotShape && config.heap.pBorderSheetsPlotShape[0] &&
        (config.bBorderSheetsIgnoreOutside || config.bBorderSheetsDisallowOutside)) {
        ZOR_Clip_Array_Struct clips{};
        clipBorder_findAll(&clips, tlDgnFile_getActiveModel(), config.heap.pBorderSheetsPlotShape,
                           config.lists.pBorderSheets, config.bBorderSheetsPlotShapeExists != 0);
        // The count is copied out before the array is freed. The array is owned here and has to be
        // freed on every path below, also when no border was found.
        int count = clips.count;
        tlClip_freeClipArray(&clips);
        // No border found falls through to the phrase for the model, just as when no border name
        // is configured.
        if (count == 1)
            return u"inside the active scan border";
        if (count >= 2) {
            TChar text[64];
            tlTChar_snprintf(text, 64, u"inside %d active scan borders", count);
            return text;
        }
    }
    return u"in the active model";
}

// ---- the match list ----

RawItemHdr* matchList(MSDialog* dialog)
{
    // Accepts a null dialog, so callers can pass the result of conformDialog_get() without a test
    // of their own. The result is null as well when the dialog has no such item.
    DialogItem* list = dialog ? item(dialog, DITEM_ListBox, CONFORMDIALOG_MATCH_LIST) : nullptr;
    return list ? list->rawItemP : nullptr;
}

// The candidate of the chosen row; null when none.
FlatFeatureEntry* chosenCandidate(MSDialog* dialog)
{
    // Goes from the selected row to the cell in column 0, to the feature id in its info field 0,
    // and to the entry of gSettings.matchCandidates with that id. The entry belongs to that list,
    // so the pointer must not be kept past a refill or the closing of the dialog.
    RawItemHdr* list = matchList(dialog);
    ListModel* model = list ? mdlDialog_listBoxGetListModelP(list) : nullptr;
    if (!model || list->selectedRows.empty())
        return nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(model, list->selectedRows.front(), 0);
    Int32 id = -1;
    // A disabled cell counts as no choice even though its row is selected. The Change buttons then
    // stay off, because enableByState is told that nothing is chosen.
    if (!cell || !mdlListCell_isEnabled(cell) || mdlListCell_getInfoField(cell, 0, &id) != SUCCESS)
        return nullptr;
    return flatList_getEntryById(gSettings.matchCandidates, id);
}

// ---- the refresh ----

bool allStagesPassed()
{
    // All eight marks must be set. A single one still missing, with the run started and no element
    // error or continuation pending, makes enableByState treat the state as a failed global check.
    const DICTIONARY_SETTINGS& s = gSettings;
    return s.modelNameChecked && s.fileNameChecked && s.colourTableChecked && s.signatureCellChecked &&
           s.titleBlockChecked && s.borderSheetChecked && s.scanBorderChecked && s.outsideBorderChecked;
}

std::u16string description(const TLLIB_SYMBOLOGYDIALOG* body, const TChar* separator, int columns, bool multiLine)
{
    // The text is allocated by the callee and owned here: it is copied into the string and then
    // freed. A null result becomes an empty string, so callers can use the result without a test.
    TChar* text = nullptr;
    featureText_getFullDescription(&text, body, separator, columns, false, multiLine, 0, false, false, false);
    std::u16string out = text ? text : u"";
    tlStringDynamic_free(&text);
    return out;
}

// 350 degrees gives 530 and so 170, and 0 gives 180. fmod keeps the sign of its first argument, so
// an angle below -180 gives a negative result.
double halfTurn(double degrees) { return std::fmod(degrees + 180.0, 360.0); }

// The candidate as the replacement would be applied to the element: the
// element's angle turned by half a turn, the cell scales checked under a
// scale lock, a dimension at the element's dimension scale.
void adjustReplacement(TLLIB_SYMBOLOGYDIALOG& replacement, const TLLIB_SYMBOLOGYDIALOG& candidate)
{
    const ELEMENT_SYMBOLOGY& element = gSettings.errorSymbology;
    // The whole record is copied first because the lines below overwrite single fields of the
    // copy. The candidate in the match list stays as it was and can be matched again later.
    replacement = candidate;
    replacement.symbology.angleZ = halfTurn(element.angleZ);
    // A cell on either side is enough, the candidate or the element, for the scale lock to switch
    // on all three scale checks.
    bool elementIsCell = element.elmType == ELMTYPE_CellHeader || element.elmType == ELMTYPE_SharedCell;
    if ((candidate.featureType == FEATURE_TYPE_CELL || elementIsCell) && candidate.scaleLock)
        replacement.cellScaleXToggle = replacement.cellScaleYToggle = replacement.cellScaleZToggle = 1;
    if (candidate.featureType == FEATURE_TYPE_DIMENSION)
        replacement.symbology.dimScale = element.dimScale;
}

void showCandidateTexts(MSDialog* dialog, FlatFeatureEntry* candidate)
{
    // Fills the three narrow fields of the settings (groups, description, difference) and then
    // builds the visible text from them. It needs a candidate and the symbology of an element
    // error; conformDialog_updateDialog calls it only while errorFilePos is set.
    CONFORM_DIALOG_SETTINGS& d = settings();
    TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(gSettings.featureTableRoot, candidate->id);
    TChar path[1024] = {};
    // An id that is not found in the feature tree leaves the path empty. The group line is then
    // shown without a name and the other texts are still built.
    if (feature)
        feature_buildFullPathName(path, feature, false, false);
    conformDialog_cutPath(d.cGroupNameA, path);

    // The drawing scale is applied to a copy. The candidate itself must stay unscaled, because
    // comSymb_match below is given its settings together with the scale, and a scaled candidate
    // would have the scale counted twice.
    TLLIB_SYMBOLOGYDIALOG copy = candidate->settings;
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&copy.symbology, gSettings.ActiveScale, true, false, 0);
    copy.symbology.angleZ = halfTurn(gSettings.errorSymbology.angleZ);
    conformDialog_cutAtSeparator(d.cDescrNameA, description(&copy, u";", 0, false).c_str(), u',');

    // Every byte starts at zero, and the record is released with std::free below, matching calloc.
    // If the allocation fails, the element text is left as it stood and the rest of the refresh
    // goes on.
    TLLIB_SYMBOLOGYFEATURE* record =
        static_cast<TLLIB_SYMBOLOGYFEATURE*>(std::calloc(1, sizeof(TLLIB_SYMBOLOGYFEATURE)));
    if (record) {
        featureDefine_featureFromSymbology(record, &gSettings.errorSymbology);
        // The element's record takes over the candidate's toggles before it is described. The
        // element and replacement descriptions then rest on the same set of checked properties and
        // can be read side by side.
        conformDialog_setTogglesByFeature(&record->settings, &candidate->settings);
        setMLText(dialog, CONFORMDIALOG_ELEMENT_TEXT, description(&record->settings, u"\n", 70, true).c_str());
        std::free(record);
    }
    // The replacement is rebuilt only after the choice changed, not at each refresh. The flag is
    // cleared here, so a caller that changes the choice must set it again before it calls
    // conformDialog_updateDialog.
    if (state().candidateChanged) {
        state().candidateChanged = false;
        adjustReplacement(state().replacementPreviewFeature, candidate->settings);
        setMLText(dialog, CONFORMDIALOG_REPLACEMENT_TEXT,
                  description(&state().replacementPreviewFeature, u"\n", 70, true).c_str());
    }
    DgnModelRef* model = tlDgnFile_getActiveModel();
    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    TChar* differences = nullptr;
    // The match is run for its text of differences; its result is not used here. Without UseScale
    // the scale is 1.0, and the alternative scales are passed as null while MultiScale is off. The
    // text is allocated by the call and freed two lines further down.
    comSymb_match(&candidate->settings, &gSettings.errorSymbology, gSettings.UseScale ? gSettings.ActiveScale : 1.0,
                  comSymb_getGlobalErrorUors(), tools_getErrorScale(model),
                  gSettings.MultiScale ? multiScales.c_str() : nullptr, &differences, d.scanType.iAllowRanges != 0,
                  nullptr, false, nullptr, model);
    conformDialog_cutAtSeparator(d.cDifferenceA, differences ? differences : u"", u';');
    tlStringDynamic_free(&differences);

    // The fields are read back after cutting, so the dialog shows exactly what the settings hold,
    // including a path that was shortened with "...".
    std::u16string difference = tlConv_fromNarrow(d.cDifferenceA), group = tlConv_fromNarrow(d.cGroupNameA),
                   descr = tlConv_fromNarrow(d.cDescrNameA);
    TChar* text = nullptr;
    tlStringDynamic_addV(&text, u"Difference:       %s\nParent Groups: '%s'\nDescription:     %s", difference.c_str(),
                         group.c_str(), descr.c_str());
    setMLText(dialog, CONFORMDIALOG_DIFFERENCE_TEXT, text);
    // The difference goes into two items because only one of them shows at a time: the long text
    // without the preview, this one below the tab pages with it. conformDialog_resize decides
    // which.
    setMLText(dialog, CONFORMDIALOG_PREVIEW_DIFFERENCE, difference.c_str());
    tlStringDynamic_free(&text);
}

// The element error's facts: a component of a complex element, a cell.
struct ErrorElement
{
    // True for an element inside a complex one. setMenus then keeps Delete and Delete All off.
    bool component = false;
    // Stays 0 when the element could not be read, which setMenus treats as neither a cell nor a
    // shared cell definition.
    int type = 0;
};

ErrorElement readErrorElement()
{
    ErrorElement facts;
    // The model recorded with the error comes first, since the error need not lie in the active
    // model. The active model is the fallback.
    DgnModelRef* model = gSettings.errorModelRef ? gSettings.errorModelRef : tlDgnFile_getActiveModel();
    MSElement element;
    DgnModel* dgnModel = model ? mdlModelRef_getDgnModel(model) : nullptr;
    // The element is looked up by its id first. Its file position is used only when the id leads
    // to nothing. If both fail, the facts keep their defaults: no component, type 0.
    ElementRef ref = dgnModel ? dgnModel_findElementByID(dgnModel, gSettings.errorElementId) : nullptr;
    if (ref) {
        facts.component = elementRef_getParent(ref) != nullptr;
        facts.type = elementRef_getElemType(ref);
    } else if (mdlElement_read(&element, model, gSettings.errorFilePos) == SUCCESS) {
        facts.component = (element.ehdr.flags & ELMFLAG_Component) != 0;
        facts.type = mdlElement_getType(&element);
    }
    return facts;
}

// The state table: what the buttons allow in each state.
void enableByState(MSDialog* dialog, bool candidateChosen, const ErrorElement& error)
{
    const DICTIONARY_SETTINGS& s = gSettings;
    // The states are worked out in order, each one excluding those before it. With the run
    // started, errorFilePos 0, resumeFilePos 0, no fix applied and titleBlockChecked still 0,
    // pending is false and globalError is true: Ignore is on, and Next and Ignore All are off.
    bool elementError = s.errorFilePos != 0;
    bool started = s.conformRunStarted != 0;
    // Pending means that the run can go on, from a file position or after a fix to a global check.
    // It has to be decided before globalError, because after such a fix the mark of that check may
    // still be missing.
    bool pending = started && !elementError && (s.resumeFilePos || s.conformFixApplied);
    bool globalError = started && !elementError && !pending && !allStagesPassed();
    bool passed = started && !elementError && !pending && allStagesPassed();
    // A shared cell definition cannot be replaced by a candidate from here, so Change and Change
    // All stay off for it even with a row chosen.
    bool changeable = candidateChosen && error.type != ELMTYPE_SharedCellDef;
    enable(dialog, CONFORMDIALOG_START, true);
    enable(dialog, CONFORMDIALOG_OPTIONS, true);
    enable(dialog, CONFORMDIALOG_NEXT, pending);
    enable(dialog, CONFORMDIALOG_IGNORE, elementError || globalError);
    enable(dialog, CONFORMDIALOG_IGNORE_ALL, elementError);
    // For an element error the element decides along with the candidate. For a failed global
    // check, or once all checks have passed, a chosen candidate alone is enough.
    enable(dialog, CONFORMDIALOG_CHANGE, elementError ? changeable : ((globalError || passed) && candidateChosen));
    enable(dialog, CONFORMDIALOG_CHANGE_ALL, elementError && changeable);
    enable(dialog, CONFORMDIALOG_HIDE, elementError);
    enable(dialog, CONFORMDIALOG_ZOOM, elementError);
    enable(dialog, CONFORMDIALOG_CERTIFY, !elementError);
    enable(dialog, CONFORMDIALOG_ADD, elementError && hasPrivilege(USERPRIV_SUGGEST_FEATURES));
    // Being enabled and being visible are separate: without the privilege the button is hidden,
    // not just greyed. The flag is written straight into the raw item, and the caller's
    // mdlDialog_itemsSynch follows once all items are set.
    if (DialogItem* add = item(dialog, DITEM_PushButton, CONFORMDIALOG_ADD))
        add->rawItemP->visible = hasPrivilege(USERPRIV_SUGGEST_FEATURES);
    if (DialogItem* certify = item(dialog, DITEM_PushButton, CONFORMDIALOG_CERTIFY))
        certify->rawItemP->visible = hasPrivilege(USERPRIV_CERTIFY);
    // The filter text and its history need the filter switched on and a field to search in. The
    // clear button below depends on there being text instead, so a remembered filter can be
    // cleared without a field set.
    bool filterUsable = settings().filter.biOn && settings().stringFilter.iFilterMode;
    tlDialog_itemEnable(dialog, CONFORMDIALOG_FILTER_TEXT, DITEM_Text, filterUsable);
    tlDialog_itemEnable(dialog, CONFORMDIALOG_HISTORY_COMBO, DITEM_ComboBox, filterUsable);
    tlDialog_itemEnable(dialog, CONFORMDIALOG_CLEAR_FILTER, DITEM_PushButton,
                        settings().filter.biOn && settings().stringFilter.cStringFilterA[0]);
}

// ---- the string-filter history ----

std::u16string historyPath()
{
    // The cache folder of the login's database or discipline.
    std::u16string database = tlConv_fromNarrow(gSettings.cDatabaseNameA),
                   discipline = tlConv_fromNarrow(gSettings.Discipline);
    // Starts out empty, so if no path is written the result is an empty string, which
    // historySystemPath takes as no history.
    TChar path[1024] = {};
    fDict_getCachePath(path, nullptr, database.c_str(), discipline.c_str(), gSettings.storageMode, HISTORY_NAME, u"txt",
                       true);
    return path;
}

// The history file as the file system names it (the cache path is written
// with the host's separators); empty when there is none.
std::string historySystemPath()
{
    // An empty wide path and a failed conversion both end in an empty result. Opening a stream on
    // that fails, so loading adds no rows and saving writes nothing.
    std::u16string path = historyPath();
    std::string out;
    if (path.empty() || mdlFile_getSystemPath(out, path.c_str()) != SUCCESS)
        return std::string();
    return out;
}

void loadHistory(ListModel* model)
{
    std::ifstream in(historySystemPath());
    std::string line;
    // The stream is tested before the first read, so a missing file leaves the model without rows.
    // The caller adds the two fixed rows afterwards in either case.
    while (in && std::getline(in, line)) {
        // The quotes are removed only as a pair. A line without them is taken as it stands, and a
        // line of just two quotes becomes empty and is skipped.
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        if (line.empty())
            continue;
        ListRow* row = mdlListRow_create(model);
        // The file holds UTF-8, as saveHistory writes it.
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), tlConv_fromUTF8(line).c_str(), true);
        mdlListModel_addRow(model, row);
    }
}

void addHistoryTail(ListModel* model)
{
    // These two rows have to stay last and together. onHistoryChanged removes rows from the top
    // until two are left, so a third fixed row would need that number changed as well.
    for (const TChar* text : {HISTORY_SEPARATOR, CLEAR_HISTORY}) {
        ListRow* row = mdlListRow_create(model);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setStringValue(cell, text, true);
        // Comparing pointers is enough here, since the loop runs over the constants themselves.
        // Elsewhere the row texts are copies and are compared by content.
        if (text == CLEAR_HISTORY)
            mdlListCell_setFontIndex(cell, 10);
        mdlListModel_addRow(model, row);
    }
}

std::u16string rowText(ListModel* model, int row)
{
    // The returned string is a copy, so it stays valid after the row is removed from the model. A
    // missing cell or a cell without text gives an empty string.
    const WChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(model, row, 0);
    if (cell)
        mdlListCell_getStringValue(cell, &text);
    return text ? text : u"";
}

void saveHistory(ListModel* model)
{
    // The rows are collected first because the prefix test below compares each with all the
    // others. The two fixed rows are left out here; addHistoryTail adds them again after the next
    // load.
    std::vector<std::u16string> rows;
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
        std::u16string text = rowText(model, row);
        if (text != CLEAR_HISTORY && text != HISTORY_SEPARATOR && !text.empty())
            rows.push_back(text);
    }
    // Opening the stream empties the file before anything is written. A history cleared by the
    // user is therefore saved as an empty file instead of coming back the next time.
    std::ofstream out(historySystemPath());
    for (const std::u16string& text : rows) {
        // A row that is a proper prefix of another is left out.
        bool prefix = std::any_of(rows.begin(), rows.end(), [&](const std::u16string& other) {
            // With "Wa", "Wall" and "Door" in the list, "Wa" is dropped and the other two are
            // written. Requiring the other text to be longer keeps a row from ruling out itself.
            return other.size() > text.size() && other.compare(0, text.size(), text) == 0;
        });
        if (!prefix && out)
            out << '"' << tlConv_toUTF8(text.c_str()) << "\"\n";
    }
}

void applyFilterText(MSDialog* dialog)
{
    // The text comes from the stored setting and not from the chosen row, so the item shows what
    // was really kept after cutting. The match list is filled again before the refresh, because
    // the refresh reads the chosen row of that list.
    std::u16string text = tlConv_fromNarrow(settings().stringFilter.cStringFilterA);
    tlDialog_itemSetValueChar(text.c_str(), dialog, CONFORMDIALOG_FILTER_TEXT, DITEM_Text);
    conform_showMatches();
    conformDialog_updateDialog();
}

void setFilterText(const std::u16string& text)
{
    // The filter is a fixed-size narrow field of the settings (read back in
    // the narrow form wherever it is matched): a longer text is kept up to
    // its last whole character.
    char* field = settings().stringFilter.cStringFilterA;
    // Two limits apply in turn: tlConv_cutAt counts wide units, and the conversion counts the
    // bytes of the field. A text with characters of more than one byte can pass the first and
    // still be shortened by the second.
    tlConv_toNarrowN(field, sizeof settings().stringFilter.cStringFilterA, tlConv_cutAt(text, FILTER_LIMIT).c_str());
}

// ---- the menu bar ----

// The menus and their entries are built by the code: no resource holds
// them, so their ids stay numbers here.
constexpr int MENU_ACTIONS = 30535;
// setMenus looks the menus up again by these two ids, so they must be the ones buildMenuBar
// inserted them with.
constexpr int MENU_TOGGLES = 30515;

// The order here is the order in the menu. setMenus looks up the same ids to switch the entries on
// and off, so a new entry also needs a row in its table; otherwise its state does not follow the
// run.
const struct
{
    int id;
    const TChar* label;
} ACTION_ITEMS[] = {
    {32690, u"Select Element"}, {32700, u"Zoom To Element"}, {32692, u"Add Feature..."}, {32693, u"Change All"},
    {32694, u"Delete"},         {32695, u"Delete All"},      {32696, u"Drop"},           {32697, u"Drop All"},
};

// The toggles of menu 30515 and whether the settings they mirror are on.
struct MenuToggle
{
    int id;
    const TChar* label;
    // Read from the settings when the list is built, so it is a snapshot. buildMenuBar ignores it
    // and setMenus turns it into the check mark.
    bool on;
};

// Built anew at each call, so the marks follow the current settings. One list serves both the
// creation and the refresh of the menu, which keeps ids and labels in step.
std::vector<MenuToggle> menuToggles()
{
    const CONFORM_DIALOG_SETTINGS& d = settings();
    const PROMPT_SETTINGS& prompts = gSettings.dialog.prompts;
    return {{32741, u"Prompt For Cell Settings", d.display.iPromptCellSettings != 0},
            {32740, u"Colour Table Summary", prompts.enabled.iColourTableChanged != 0},
            {32743, u"Ask How To Drop Shared Cells", prompts.enabled.iDropCell != 0},
            {32742, u"Local Line Style Definitions", prompts.enabled.iLocalStyleDef != 0},
            {32790, u"Show Preview", d.display.iDisplayPreview != 0},
            {32791, u"Prompt For Duplicate Cell Libraries", d.display.biPromptDuplicateCellLibs != 0},
            {32792, u"Repair Multi-Line Dimensions", d.iAttemptMultiLineDimRepair != 0},
            {32793, u"Fix Tag Values", d.iAutoFixTagValues != 0}};
}

void buildMenuBar()
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(CONFORMDIALOG_ID);
    // The bar is cleared before the menus go in. Without this, creating the dialog a second time
    // could add the same menus to a bar that still holds them.
    mdlDialog_menuBarClear(bar);
    DialogMenu* actions = mdlDialog_menuBarInsertMenu(bar, DITEM_PulldownMenu, MENU_ACTIONS, u"Element");
    for (const auto& entry : ACTION_ITEMS)
        mdlDialog_menuInsertItem(actions, entry.id, entry.label, MENUMARK_None);
    DialogMenu* toggles = mdlDialog_menuBarInsertMenu(bar, DITEM_PulldownMenu, MENU_TOGGLES, u"Options");
    // Every toggle starts unmarked, whatever its setting. The true marks come with the first
    // conformDialog_updateDialog, through setMenus.
    for (const MenuToggle& toggle : menuToggles())
        mdlDialog_menuInsertItem(toggles, toggle.id, toggle.label, MENUMARK_Off);
}

// The menus by the run state (the element error's column of the state
// table) and the toggles' marks.
void setMenus(bool candidateChosen, const ErrorElement& error)
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(CONFORMDIALOG_ID);
    DialogMenu* actions = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, MENU_ACTIONS);
    bool elementError = gSettings.errorFilePos != 0;
    // Only a cell or a shared cell instance can be dropped. A shared cell definition is a type of
    // its own and does not count here.
    bool cell = error.type == ELMTYPE_CellHeader || error.type == ELMTYPE_SharedCell;
    // The conditions match those in enableByState where a button does the same thing, such as
    // Change All. If one of the two is changed, the other has to follow, or the menu and the
    // button will disagree.
    const struct
    {
        int id;
        bool on;
    } states[] = {{32690, elementError},
                  {32700, elementError},
                  {32692, elementError && hasPrivilege(USERPRIV_SUGGEST_FEATURES)},
                  {32693, elementError && candidateChosen && error.type != ELMTYPE_SharedCellDef},
                  {32694, elementError && !error.component},
                  {32695, elementError && !error.component},
                  {32696, elementError && cell},
                  {32697, elementError && cell}};
    for (const auto& state : states)
        mdlDialog_menuItemSetEnabled(mdlDialog_menuFindItem(actions, state.id), state.on);
    DialogMenu* toggles = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, MENU_TOGGLES);
    // All the marks are set at each refresh, off as well as on, so a setting changed elsewhere is
    // picked up too.
    for (const MenuToggle& toggle : menuToggles())
        mdlDialog_menuItemSetMark(mdlDialog_menuFindItem(toggles, toggle.id),
                                  toggle.on ? MENUMARK_Checked : MENUMARK_Off);
}

// ---- hooks ----

// True when a loaded table other than the suggested features carries the
// modified mark.
bool otherTableModified()
{
    // The walk starts at the node after the head, so the head's own member is not looked at. A
    // null list gives false.
    for (TLLIB_LINKEDLISTNODE* node = gSettings.featureTableInfoList ? gSettings.featureTableInfoList->next : nullptr;
         node; node = node->next) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(node->member);
        if (info && info->biModified && std::strcmp(info->cShortNameA, SUGGESTIONS_TABLE) != 0)
            return true;
    }
    return false;
}

// The suggestions that were not exported go; the user's unsaved edits of
// other tables never do: those tables stay loaded.
void dropUnexportedSuggestions()
{
    // Without unsaved edits elsewhere everything can be flushed at once. Otherwise only the chain
    // of the suggestions table is destroyed.
    if (!otherTableModified()) {
        featureTable_flush(&gSettings, true);
        return;
    }
    TLLIB_SYMBOLOGYFEATURE* suggestions = featureTable_getSuggestionTable(gSettings.featureTableRoot);
    // The address of the root is passed, so the call can update it. When the suggestions table is
    // the root itself it is left alone, because destroying from there would take the whole tree.
    if (suggestions && suggestions != gSettings.featureTableRoot)
        featureTable_destroyChain(&gSettings.featureTableRoot, suggestions);
}

void onMatchListDestroyed(RawItemHdr* list)
{
    // The run is stopped before the model and the candidates it fills are taken away.
    conform_stop(true);
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    // The model is detached from the list box before it is destroyed, so the list box never points
    // at freed rows. The pointer was fetched beforehand, since it cannot be asked for afterwards.
    mdlDialog_listBoxSetListModelP(list, nullptr, 0);
    if (model)
        mdlListModel_destroy(model, true);
    flatList_destroyList(&gSettings.matchCandidates);
    // Flagged and temporary features go before the question is asked, so they are no longer in the
    // tree when an export runs.
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_FLAGGED | FEATURE_FLAG_TEMPORARY);
    // Two reasons lead to the question: features added during the run, or any table with the
    // modified mark. Without either the dialog closes silently.
    if (gSettings.conformFeaturesAdded || featureTable_areAnyModified(gSettings.featureTableInfoList)) {
        int answer = tlDialog_openMessageBox(-121, u"Do you wish to export the added features to the database?",
                                             MSGBOX_ICON_Question);
        // The export runs only after Yes, because the test stops at any other answer. An export
        // that fails is treated like No, so the suggestions are dropped in both cases.
        bool exported = answer == ACTIONBUTTON_YES && toolsSuggestFeature_exportLoadedSuggestions() == 0;
        if (!exported)
            dropUnexportedSuggestions();
    }
    // Reset whatever the answer was, so the same additions do not bring up the question again at
    // the next closing. The list boxes are refreshed last, once the tree has its final content.
    gSettings.conformFeaturesAdded = 0;
    feature_promptMultiDeleteFlag(0, true);
    dialog_refreshAllFeatureListBoxes();
}

void matchListHook(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!list) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    // Two columns, matching the two whose widths conformDialog_resize sets. Column 0 also carries
    // the feature id in its info field 0, which the lookups of the chosen row depend on.
    case DITEM_MESSAGE_CREATE: mdlDialog_listBoxSetListModelP(list, mdlListModel_create(2), 2); break;
    case DITEM_MESSAGE_DESTROY: onMatchListDestroyed(list); break;
    case DITEM_MESSAGE_ALLCREATED: state().candidateChanged = true; break;
    case DITEM_MESSAGE_ROWBUTTON:
        // Only the release of the second click counts, so a double click acts once. It goes
        // through the Change button instead of calling the change directly, which keeps a single
        // path for both.
        if (message->u.button.clickCount == 2 && message->u.button.buttonTrans == HOST_BUTTON_RELEASED)
            if (DialogItem* change = item(message->db, DITEM_PushButton, CONFORMDIALOG_CHANGE))
                mdlDialog_pushButtonActivate(message->db, change->itemIndex);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        // A change counts only when it comes from a choice in the list: not while the layout
        // resizes the list, not while the candidates are being refilled, and not when nothing
        // changed.
        if (!state().matchListResizing && !gSettings.matchListRefreshing && message->u.stateChanged.changed) {
            // A cell name picked for the candidate chosen before must not carry over to the new
            // one.
            settings().chooseCell.cCellNameA[0] = 0;
            state().candidateChanged = true;
            conformDialog_updateDialog();
            // The pictures are redrawn after the refresh, because the refresh is what rebuilds the
            // replacement record.
            conformDialog_redrawPictures();
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

void onHistoryChanged(MSDialog* dialog, RawItemHdr* combo)
{
    ListModel* model = mdlDialog_comboBoxGetListModelP(combo);
    int index = mdlDialog_comboBoxGetCurrentIndex(combo);
    // No model or no current row means there is nothing to act on, and the filter stays as it is.
    if (!model || index < 0)
        return;
    std::u16string chosen = rowText(model, index);
    if (chosen == CLEAR_HISTORY) {
        // Rows are removed from the top until the separator and the clear row are left. With five
        // rows, three removals are made; an already empty history needs none.
        while (mdlListModel_getRowCount(model) > 2)
            mdlListModel_removeRowAtIndex(model, 0, true);
        setFilterText(u"");
    } else if (chosen != HISTORY_SEPARATOR) {
        setFilterText(chosen);
    }
    // Reached for the separator too. The stored filter is unchanged then, and the text item is set
    // back to it.
    applyFilterText(dialog);
}

// The fields option button 55004 offers for the string filter, in its
// order: name, description, level, group.
constexpr int FILTER_FIELDS[] = {FEATURE_FILTER_NAME, FEATURE_FILTER_DESCRIPTION, FEATURE_FILTER_LEVEL,
                                 FEATURE_FILTER_PARENT_NAME};

void showFilterField(MSDialog* dialog, RawItemHdr* option)
{
    int mode = settings().stringFilter.iFilterMode;
    // The setting holds a filter field value and the option button holds a position, so the
    // position is searched for. A mode that is not in FILTER_FIELDS leaves the button as it is.
    for (int index = 0; index < 4; ++index)
        if (mode == FILTER_FIELDS[index]) {
            mdlDialog_itemSetValue(dialog, option->itemIndex, MSValueDescr(static_cast<Int32>(index)));
            return;
        }
}

// A field chosen: the filter looks only in it, and the candidates are
// listed again.
void chooseFilterField(MSDialog* dialog, RawItemHdr* option)
{
    MSValueDescr value;
    if (mdlDialog_itemGetValue(value, VALUEFMT_Int32, dialog, option->itemIndex) != SUCCESS)
        return;
    // The position is checked against the table's four entries before it is used as an index. Any
    // other value leaves the filter field unchanged.
    int index = value.GetLong();
    if (index < 0 || index >= 4)
        return;
    settings().stringFilter.iFilterMode = FILTER_FIELDS[index];
    conform_showMatches();
    conformDialog_updateDialog();
}

void stringFilterHook(DialogItemMessage* message)
{
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!raw) {
        message->msgUnderstood = false;
        return;
    }
    // One hook serves four items, told apart by their id: the scale combo box, the history combo
    // box and the two option buttons. The two combo boxes get their models at creation and give
    // them up at destruction.
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (raw->id == CONFORMDIALOG_SCALE_COMBO) {
            mdlDialog_comboBoxSetListModelP(raw, conform_buildActiveScaleListModel());
        } else if (raw->id == CONFORMDIALOG_LIST_OPTION) {
            showFilterField(message->db, raw);
        } else if (raw->id == CONFORMDIALOG_HISTORY_COMBO) {
            ListModel* model = mdlListModel_create(1);
            // The order matters: the saved rows come first and the fixed rows after them, because
            // the clearing of the history keeps the last two rows.
            loadHistory(model);
            addHistoryTail(model);
            mdlDialog_comboBoxSetListModelP(raw, model);
        }
        break;
    case DITEM_MESSAGE_DESTROY:
        if (ListModel* model = mdlDialog_comboBoxGetListModelP(raw)) {
            // The history has to be saved while its model still exists, so this comes before the
            // model is detached and destroyed.
            if (raw->id == CONFORMDIALOG_HISTORY_COMBO)
                saveHistory(model);
            mdlDialog_comboBoxSetListModelP(raw, nullptr);
            mdlListModel_destroy(model, true);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (raw->id == CONFORMDIALOG_SCALE_COMBO) {
            // The new scale is stored first and the run then starts afresh, since matches found
            // under the old scale no longer hold.
            toolsDrawingScale_save(gSettings.ActiveScale);
            conform_initialise(nullptr);
        } else if (raw->id == CONFORMDIALOG_RELIST_OPTION) {
            conform_showMatches();
            conformDialog_updateDialog();
        } else if (raw->id == CONFORMDIALOG_LIST_OPTION) {
            chooseFilterField(message->db, raw);
        } else if (raw->id == CONFORMDIALOG_HISTORY_COMBO) {
            onHistoryChanged(message->db, raw);
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

void addToHistory(MSDialog* dialog)
{
    // Called when the filter text loses the focus, so a finished text enters the history instead
    // of each stage of typing.
    DialogItem* combo = item(dialog, DITEM_ComboBox, CONFORMDIALOG_HISTORY_COMBO);
    ListModel* model = combo ? mdlDialog_comboBoxGetListModelP(combo->rawItemP) : nullptr;
    std::u16string text = tlConv_fromNarrow(settings().stringFilter.cStringFilterA);
    if (!model || text.empty())
        return;
    // The fixed rows are compared too, so a filter of "-" or "Clear History" is not added a second
    // time as an ordinary row.
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row)
        if (rowText(model, row) == text)
            return;
    ListRow* row = mdlListRow_create(model);
    mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), text.c_str(), true);
    // Inserting at position 0 puts the newest text on top and keeps the two fixed rows at the end.
    int at = 0;
    mdlListModel_insertRow(model, row, &at, 0);
}

// Scanning the selection set while the run shows each error by selecting
// it would let the presentation change the very set being scanned: the
// display mode goes over to flashing.
void selectionScanSwitched()
{
    // Both conditions are needed: the scan limited to the selection set, and errors shown by
    // selecting them. Switching the selection scan off again also lands here and returns at once.
    if (!settings().iSelectionSet || !settings().bSelect)
        return;
    errorMsg_logMessage(u"Scan by selection set is not compatible with the 'Select' mode in the display options. The "
                        u"display mode will now be switched from 'Select' to 'Flash'.",
                        MSGBOX_INFO, MSGBOX_ICON_Information, 1);
    // The commands are queued rather than carried out here, inside the item's message. The second
    // one follows the change of mode.
    mdlDialog_cmdNumberQueue(false, CMD_TOOLS_DISPLAYMODE_FLASH, nullptr, CMDQUEUE_ALL_TASKS);
    mdlDialog_cmdNumberQueue(false, CMD_DIALOG_TOOLS, nullptr, CMDQUEUE_ALL_TASKS);
}

// The scan-period items other than the first segment and mode.
bool periodItem(int id)
{
    // An id missing from this list makes scanOptionItem return false for a change of that item,
    // and the run would then go on under the old period.
    static constexpr int ITEMS[] = {SCANAREAITEM_PERIOD1, SCANAREAITEM_PERIOD2, CONFORMITEM_SEGMENT2,
                                    CONFORMITEM_MODE2,    CONFORMITEM_DAY1,     CONFORMITEM_DAY2,
                                    CONFORMITEM_MONTH1,   CONFORMITEM_MONTH2,   CONFORMITEM_YEAR1,
                                    CONFORMITEM_YEAR2,    CONFORMITEM_OPERATOR, CONFORMITEM_WHICHEVER};
    return std::find(std::begin(ITEMS), std::end(ITEMS), id) != std::end(ITEMS);
}

// The scan-type, scan-area and scan-period items of the options tab.
bool scanOptionItem(DialogItemMessage* message, RawItemHdr* raw)
{
    // The result becomes msgUnderstood of the message, so false leaves it to the default handling.
    switch (message->messageType) {
    case DITEM_MESSAGE_FOCUSIN: {
        TChar help[CONFORMDIALOG_HELP_SIZE];
        if (conformDialog_optionHelpText(raw->id, help, CONFORMDIALOG_HELP_SIZE) != TLLIB_SUCCESS)
            return false;
        dialog_displayFocusMLText(message->db, help);
        return true;
    }
    case DITEM_MESSAGE_STATECHANGED:
        // The special cases come first and adjust the settings before the run is restarted below.
        // An id that fits none of them is accepted only as a scan kind or a period item.
        if (raw->id == CONFORMITEM_TOGGLE_ALL) {
            conformDialog_toggleAllScanTypes(settings().scanType.iToggleAll != 0);
        } else if (raw->id == CONFORMITEM_SEGMENT1 || raw->id == CONFORMITEM_MODE1) {
            conformDialog_normalisePeriodSegment();
        } else if (raw->id == CONFORMITEM_SELECTION_SET) {
            // The range test covers the ids from CONFORMITEM_SCAN_LINEAR up to, but not including,
            // CONFORMITEM_TOGGLE_ALL. It relies on the scan kinds being numbered without foreign
            // ids in between.
            selectionScanSwitched();
        } else if (!(raw->id >= CONFORMITEM_SCAN_LINEAR && raw->id < CONFORMITEM_TOGGLE_ALL) && !periodItem(raw->id)) {
            return false;
        }
        // A changed scan kind, area or period starts the run afresh.
        conform_initialise(nullptr);
        // Settings may have changed behind the items, for instance all the scan kinds after Toggle
        // All or the first segment after normalising. Synchronising makes the items show them.
        mdlDialog_itemsSynch(message->db);
        return true;
    default: return false;
    }
}

void optionsHook(DialogItemMessage* message)
{
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    // The hook is shared. Every item but the filter text goes to scanOptionItem, and the switch
    // below deals with the filter text alone.
    if (raw && raw->id != CONFORMDIALOG_FILTER_TEXT) {
        message->msgUnderstood = scanOptionItem(message, raw);
        return;
    }
    if (!raw) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    // Same condition as in enableByState, applied at creation so that the item is right before the
    // first refresh.
    case DITEM_MESSAGE_CREATE: raw->enabled = settings().filter.biOn && settings().stringFilter.iFilterMode; break;
    case DITEM_MESSAGE_STATECHANGED: {
        TChar text[FILTER_LIMIT + 1] = {};
        tlDialog_itemGetValueChar(text, FILTER_LIMIT + 1, message->db, CONFORMDIALOG_FILTER_TEXT, DITEM_Text);
        // The text passes through setFilterText, so the setting obeys the length limit. The
        // candidates are then filtered again and the refresh follows, in that order, since the
        // refresh depends on the new rows.
        setFilterText(text);
        conform_showMatches();
        conformDialog_updateDialog();
        break;
    }
    case DITEM_MESSAGE_FOCUSOUT: addToHistory(message->db); break;
    default: message->msgUnderstood = false; break;
    }
}

// A sash released where it was pressed changes nothing; one dragged lays
// the dialog out again around its new row.
void sashHook(DialogItemMessage* message)
{
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (message->messageType != DITEM_MESSAGE_BUTTON || !raw) {
        message->msgUnderstood = false;
        return;
    }
    // Any transition other than the release notes the current row. A press at row 300 and a
    // release at 320 lead to a new layout; a release at 300 leads to none.
    if (message->u.button.buttonTrans != HOST_BUTTON_RELEASED) {
        state().sashPressedRow = raw->extent.origin.y;
        return;
    }
    // sashRow reads the new position from the item itself, so only the window size is passed on
    // here.
    if (raw->extent.origin.y != state().sashPressedRow)
        conformDialog_resize(message->db, settings().iLastWinWidth, settings().iLastWinHeight + 1);
}

void previewTabsHook(DialogItemMessage* message)
{
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    // The remembered page is put into the item first and tabsReady is set afterwards. The other
    // way round, the change caused by this call would be taken for a choice of the user and start
    // a refresh during creation.
    case DITEM_MESSAGE_ALLCREATED:
        if (raw)
            tlDialog_itemSetValueInt(settings().display.iLastTabPage, message->db, CONFORMDIALOG_TAB_PAGES,
                                     DITEM_TabPageList);
        state().tabsReady = true;
        break;
    case DITEM_MESSAGE_DESTROY: state().tabsReady = false; break;
    case DITEM_MESSAGE_STATECHANGED:
        if (state().tabsReady && message->u.stateChanged.changed) {
            int page = 0;
            tlDialog_itemGetValueInt(&page, message->db, CONFORMDIALOG_TAB_PAGES, DITEM_TabPageList);
            // The page is stored before the refresh, because placePreviewPage reads it from the
            // settings to divide the room between pictures and descriptions.
            settings().display.iLastTabPage = page;
            conformDialog_updateDialog();
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

void dialogHook(DialogMessage* message)
{
    CONFORM_DIALOG_SETTINGS& d = settings();
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE:
        // Asks for the resize messages that the RESIZE case below handles. The bit is added with
        // an or, so interests already set are kept.
        message->u.create.interests |= DIALOG_INTEREST_RESIZE;
        buildMenuBar();
        // Applies when there is no remembered size. The numbers are in pixels like every
        // remembered size; conformDialog_initSize converts them and replaces them if they are too
        // small in dialog units.
        if (d.iLastWinWidth == 0 || d.iLastWinHeight == 0) {
            d.iLastWinWidth = 240;
            d.iLastWinHeight = 480;
        }
        // Set at every creation, so values remembered from before have no effect. Both are in
        // dialog units: the first is measured from the top, the second from the bottom, in spite
        // of the names.
        d.iSashMinHeight = 264;
        d.iSashMaxHeight = 204;
        break;
    case DIALOG_MESSAGE_INIT: conformDialog_initSize(message->db); break;
    case DIALOG_MESSAGE_DESTROY:
        // The run is stopped here only when this dialog is the tool's target. The pointer is
        // cleared as well, so that nothing refers to a dialog that is gone.
        if (gSettings.toolTargetDialog == message->db) {
            gSettings.toolTargetDialog = nullptr;
            conform_stop(true);
        }
        if (gSettings.lastFocusedDialog == message->db)
            gSettings.lastFocusedDialog = nullptr;
        // Without the restore option the filter is emptied, and the next opening of the dialog
        // starts with all the candidates.
        if (!d.stringFilter.iRestoreLastString)
            d.stringFilter.cStringFilterA[0] = 0;
        conformByRangesHooks_close();
        break;
    case DIALOG_MESSAGE_ACTIONBUTTON:
        // Every action but Cancel is marked as handled. Cancel is left as it came and so keeps its
        // default effect.
        if (message->u.actionButton.actionType != ACTIONBUTTON_CANCEL)
            message->msgUnderstood = true;
        break;
    case DIALOG_MESSAGE_FOCUSIN: gSettings.lastFocusedDialog = message->db; break;
    case DIALOG_MESSAGE_RESIZE: {
        // The size is the difference of the corners and is remembered in pixels.
        // conformDialog_updateDialog lays out from the remembered size, so it has to be stored
        // here and not just used.
        int width = message->u.resize.newContent.corner.x - message->u.resize.newContent.origin.x;
        int height = message->u.resize.newContent.corner.y - message->u.resize.newContent.origin.y;
        d.iLastWinWidth = width;
        d.iLastWinHeight = height;
        conformDialog_resize(message->db, width, height);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

void placeItem(MSDialog* dialog, int type, int id, int x, int y, int width, int height)
{
    // A dialog without the item is passed over, so the layout code needs no test at each call.
    DialogItem* found = item(dialog, type, id);
    if (!found)
        return;
    BSIRect extent;
    extent.origin.x = x;
    extent.origin.y = y;
    // The extent is stored as two corners, so the width and height are added to the origin: x 6
    // with a width of 60 gives a right edge of 66.
    extent.corner.x = x + width;
    extent.corner.y = y + height;
    mdlDialog_rItemExtentSet(found->rawItemP, &extent);
}

void showItem(MSDialog* dialog, int type, int id, bool visible)
{
    // Only the flag is written. Hiding does not move the item, and its extent can still be set
    // while it is hidden.
    if (DialogItem* found = item(dialog, type, id))
        found->rawItemP->visible = visible;
}

}  // namespace

// ---- access -------------------------------------------------------------------------------------

MSDialog* conformDialog_get() { return tlDialog_find(CONFORMDIALOG_ID); }

FlatFeatureEntry* conformDialog_getChosenCandidate(MSDialog* dialog) { return chosenCandidate(dialog); }

// The address stays the same for the life of the program, but the content changes with the chosen
// candidate. Until a candidate has been shown for an element error, the record is all zero.
const TLLIB_SYMBOLOGYDIALOG* conformDialog_getReplacementPreviewFeature() { return &state().replacementPreviewFeature; }

int conformDialog_getMatchesPtrs(MSDialog** dialogOut, RawItemHdr** listItem, ListModel** listModel)
{
    // Each output may be null when the caller does not want it. On an error none is written, so
    // the caller's variables keep what they held.
    MSDialog* dialog = conformDialog_get();
    RawItemHdr* list = matchList(dialog);
    if (!dialog || !list)
        return TLLIB_ERROR;
    if (dialogOut)
        *dialogOut = dialog;
    if (listItem)
        *listItem = list;
    if (listModel)
        *listModel = mdlDialog_listBoxGetListModelP(list);
    return TLLIB_SUCCESS;
}

void conformDialog_displayMLText(const TChar* text)
{
    MSDialog* dialog = conformDialog_get();
    // A closed dialog is no error: the text is simply not shown. That lets the run report its
    // progress without knowing whether the dialog is open.
    if (!text || !dialog)
        return;
    setMLText(dialog, CONFORMDIALOG_INFO_TEXT, text);
    mdlDialog_itemsSynch(dialog);
}

// ---- information text -------------------------------------------------------------------------------

int conformDialog_buildInfoText(TChar* out, int capacity)
{
    if (!out || capacity <= 0)
        return TLLIB_ERROR;
    TChar scale[64];
    // With a scale of 50 the text is '50.00000'; without scaling it is 1.000, written without
    // quotes.
    if (gSettings.UseScale)
        tlTChar_snprintf(scale, 64, u"'%.5lf'", gSettings.ActiveScale);
    else
        tlTChar_strcpy(scale, u"1.000");
    std::u16string kinds = kindsText(), levels = levelsText(), scope = scopeText();
    TChar* text = nullptr;
    // A typical result is "Conforming all features on all levels in the active model at active
    // scale 1.000." The text pointer starts as null, and the second call below appends to the same
    // text.
    tlStringDynamic_addV(&text, u"Conforming %s features on %s %s at active scale %s.", kinds.c_str(), levels.c_str(),
                         scope.c_str(), scale);
    if (gSettings.MultiScale) {
        std::u16string multi = tlConv_fromNarrow(gSettings.MultiScales);
        tlStringDynamic_addV(&text, u"\nAlternative scales of '%s' are also allowed.", multi.c_str());
    }
    // The caller's buffer holds capacity units: a longer text is cut at a whole character.
    (void)tlConv_copyN(out, static_cast<size_t>(capacity), text ? text : u"");
    tlStringDynamic_free(&text);
    return TLLIB_SUCCESS;
}

void conformDialog_initialiseMLText()
{
    TChar info[2048];
    conformDialog_buildInfoText(info, 2048);
    TChar* text = nullptr;
    tlStringDynamic_addV(&text, u"Press <Start> to begin.\n\n%s", info);
    conformDialog_displayMLText(text);
    tlStringDynamic_free(&text);
}

int conformDialog_getScanFeatureTypeNames(TChar* out, int capacity)
{
    // Both limits are checked before anything is written, so the caller's buffer is untouched on
    // an error.
    if (!out || capacity <= 0)
        return TLLIB_ERROR;
    const CONFORM_SCAN_TYPES& s = settings().scanType;
    const CONFIG_SETTINGS& config = gSettings.config;
    // The order of this table is the order in the text. Cells, text and tags also need their check
    // in the configuration, so a switch left on for a kind that is not checked is not listed.
    const struct
    {
        bool on;
        const TChar* name;
    } kinds[] = {{s.iCells && config.bCheckCells, u"Cells"},
                 {s.iLinear != 0, u"Linear"},
                 {s.iShape != 0, u"Shapes"},
                 {s.iText && config.bCheckText, u"Text"},
                 {s.iDim != 0, u"Dimensions"},
                 {s.iTags && config.bCheckTags, u"Tags"},
                 {s.iHatch != 0, u"Hatches"},
                 {s.iLeader != 0, u"Leaders"},
                 {s.iSolid != 0, u"Solids"}};
    std::u16string list;
    for (const auto& kind : kinds) {
        if (!kind.on)
            continue;
        // The comma goes before each name but the first, so there is none at the end: "Cells,
        // Linear, Text".
        if (!list.empty())
            list += u", ";
        list += kind.name;
    }
    // The caller's buffer holds capacity units: a longer text is cut at a whole character.
    (void)tlConv_copyN(out, static_cast<size_t>(capacity), list);
    return TLLIB_SUCCESS;
}

namespace {

// The help texts of the options tab's items.
struct OptionHelp
{
    int itemId;
    const TChar* text;
};
// Searched from the top, with the first match winning. The items whose help depends on a setting
// are not listed here, since composedHelp answers for them first.
const OptionHelp OPTION_HELP[] = {
    {CONFORMITEM_SET_LEVELS, u"Opens the Set Levels dialog box."},
    {SCANAREAITEM_SHOW_BORDER, u"Shows the first instance of the defined border sheet in all attached design files."},
    {CONFORMITEM_HISTORY,
     u"This opens the File History dialog, which displays the history of elements added to the current model "
     u"in a line chart."},
    {SCANAREAITEM_PERIOD1, u"If ON, Conform will only check elements within the selected time period"},
    {SCANAREAITEM_PERIOD2, u"If ON, then a second time period can be defined to limit the Confom scan to"},
    // 35077, 39115: no item of the resources carries these ids.
    {35077, u"If ON, then Conform will restrict the scan area of the design file to the defined border shape."},
    {CONFORMITEM_ALLOW_RANGES,
     u"If ON, then features will be allowed to have a range of levels, colours, weights and styles; as "
     u"defined in the 'Allowed Ranges' tab of the feature options. If it is OFF, then features must be a "
     u"perfect match to the criteria defined in the feature tables."},
    {CONFORMITEM_SELECTION_SET, u"If ON, Conform will only check elements within the current selection set."},
    // 35371 is an item of the drawing-scale dialog (39), outside this area.
    {35371, u"If ON, then the active drawing scale will be applied to each design file."},
    {CONFORMITEM_SCAN_LINEAR,
     u"If ON, Conform will check linear elements (lines, line strings, curves strings, arcs, complex chains, "
     u"and B-spline curves)."},
    {CONFORMITEM_SCAN_SHAPES,
     u"If ON, Conform will check shape elements (shapes, complex shapes, ellipses and B-spline shapes)."},
    {SCANAREAITEM_SCAN_TEXT, u"If ON, Conform will check text elements (text and text nodes)."},
    {SCANAREAITEM_SCAN_CELLS,
     u"If ON, Conform will check cell elements (normal cells, shared cell definitions and shared cell "
     u"instances)."},
    {CONFORMITEM_SCAN_DIMENSIONS, u"If ON, Conform will check Dimension elements."},
    {SCANAREAITEM_SCAN_TAGS, u"If ON, Conform will check tag (attribute) elements."},
    {CONFORMITEM_SCAN_LEADERS, u"If ON, Conform will check Leader Line elements."},
    {CONFORMITEM_SCAN_HATCHES, u"If ON, Conform will check Hatched shape elements."},
    {SCANAREAITEM_SCAN_SOLIDS,
     u"If ON, Conform will check 3D solid elements (cones, slabs, smart solids, surfaces, etc)."},
    {CONFORMITEM_TOGGLE_ALL, u"The option toggles the on/off status of all scan feature type toggles."},
    {SCANAREAITEM_LEVEL_SUMMARY, u"Defines what levels are currently chosen to Conform on."},
    {SCANAREAITEM_SCAN_BORDER, u"Defines the name of the border feature used."},
    {CONFORMITEM_DAY1, u"Defines the day of the scan."},
    {CONFORMITEM_DAY2, u"Defines the day of the scan."},
    {CONFORMITEM_YEAR1, u"Defines the year of the scan."},
    {CONFORMITEM_YEAR2, u"Defines the year of the scan."},
    {SCANAREAITEM_DEFAULT_LEVELS, u"Defines what levels are scanned on by default."},
    {CONFORMITEM_MONTH1, u"Defines the month of the scan."},
    {CONFORMITEM_MONTH2, u"Defines the month of the scan."},
    {CONFORMITEM_WHICHEVER,
     u"This option defines which of the two times periods to use.\n'Whichever comes first' will choose which "
     u"of the two time periods begins earlier than the other.\n'Whichever comes last' will preference the "
     u"scan period that begins later. This may vary from file to based on the date of V8 conversion, "
     u"certification, etc."},
    {39115, u"Opens the Active Drawing Scale dialog box."},
};

}  // namespace

namespace {

// The texts composed from a setting: the fix-ranges mode, the period
// segments, the period modes and the operator.
const TChar* const FIX_RANGES_TEXTS[] = {
    u"Automatic' means that elements automatically have their symbology changed to match the Drafting criteria.",
    u"The 'Never Fix Ranges' option means that elements with ranges are left as-is, unless there is a conformance "
    u"mismatch with the ranged value",
    u"The 'On Conform Change' option means that elements will have their symbology changed to match the chosen "
    u"feature when the user presses 'Change' or 'Change All' on an unmatched element, regardless of whether that "
    u"criteria was non-conforming.",
};

// The index is the segment setting: 0 is before and 1 is after, the same meaning
// conformDialog_describeScanPeriod gives it.
const TChar* const SEGMENT_TEXTS[] = {
    u"This option helps to define the time period to use when scanning elements by modification date.\n'Before' "
    u"means to search anything before the given date and time.",
    u"This option helps to define the time period to use when scanning elements by modification date.\n'After' "
    u"means to search for elements modified after this date and time.",
};

// The index is the period mode. PERIOD_PHRASES below follows the same order, so a new mode has to
// go into both tables at the same place.
const TChar* const MODE_TEXTS[] = {
    u"This Date' allows the user to define a date (starting after midnight) to define the beginning or end of the "
    u"scan period.",
    u"V8 Conversion' automatically calculates a time and date 30 seconds before or after the DGN file was converted "
    u"to V8 format. If the file was created new from a V8 seed, then it is the file creation time that is used.",
    u"Today' means that the current time and date will be automatically substituted in.",
    u"First Certified' means that the time and date of the creation of the first certification watermark will be "
    u"automatically used for the scan period.",
    u"Last Certified' means that the time and date of the creation of the last certification watermark will be "
    u"automatically used for the scan period. This will only differ from the 'First Certified' option if there are "
    u"multiple watermarks in the design file placed by different users.",
    u"First Certify Invalidated' means that the time and date of invalidation (single or double-cross) of the first "
    u"certification watermark will be automatically used for the scan period.",
    u"Last Certify Invalidated' means that the time and date of invalidation (single or double-cross) of the last "
    u"certification watermark will be automatically used for the scan period. This will only differ from the "
    u"'First Invalidated' option if there are multiple watermarks in the design file placed by different users.",
    u"First Digitally Signed' means that the time and date of the creation of the first digital signature will be "
    u"automatically used for the scan period.",
    u"Last Digitally Signed' means that the time and date of the creation of the last digital signature will be "
    u"automatically used for the scan period. This will only differ from the 'First Signed' option if there are "
    u"multiple signatures in the design file placed by different users.",
    u"First Signature Invalidated' means that the time and date of invalidation (single or double-cross) of the "
    u"first digital signature will be automatically used for the scan period.",
    u"Last Signature Invalidated' means that the time and date of invalidation (single or double-cross) of the last "
    u"digital signature will be automatically used for the scan period. This will only differ from the 'First "
    u"Signature Invalidated' option if there are multiple signatures in the design file placed by different users.",
};

// The index is iOperator: 0 is or, 1 is and, 2 is until. conformDialog_describeScanPeriod uses the
// same numbers for its joining word.
const TChar* const OPERATOR_TEXTS[] = {
    u"Or' splits the two defined time periods into separate optional times, only one of which will be used.",
    u"And' joins the two defined dates into one contiguous time period for which elements must satisfy both time "
    u"periods.",
    u"Until' joins the two defined dates into one contiguous time period, starting at the first date and ending at "
    u"the second date.",
};

// The array length is deduced from the table, so it cannot go out of step when a text is added. An
// index outside the table gives null and the callers leave that part out.
template <size_t N>
const TChar* textOf(const TChar* const (&texts)[N], int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? texts[index] : nullptr;
}

// The help text composed from the setting the item shows; false for the
// items whose text stands alone.
bool composedHelp(int itemId, std::u16string& text)
{
    const CONFORM_DIALOG_SETTINGS& conform = settings();
    const SCAN_PERIOD_SETTINGS& period = conform.period;
    switch (itemId) {
    case SCANAREAITEM_FIX_RANGES: {
        int mode = conform.scanType.iFixRangesMode;
        text = u"Defines how elements that Conform allows (due to symbology ranges) are treated .\n";
        // Every mode other than 0 and 1 takes the third text, so no value of the setting can lead
        // outside the table.
        text += FIX_RANGES_TEXTS[mode == 0 ? 0 : mode == 1 ? 1 : 2];
        return true;
    }
    case CONFORMITEM_SEGMENT1:
    case CONFORMITEM_SEGMENT2: {
        const TChar* segment =
            textOf(SEGMENT_TEXTS, itemId == CONFORMITEM_SEGMENT1 ? period.iSegment1 : period.iSegment2);
        // A segment outside the table gives an empty text, yet the item still counts as answered.
        // conformDialog_optionHelpText then succeeds with an empty help text and does not search
        // the fixed ones.
        text = segment ? segment : u"";
        return true;
    }
    case CONFORMITEM_MODE1:
    case CONFORMITEM_MODE2: {
        text = itemId == CONFORMITEM_MODE1 ? u"This option defines the first scanning period mode."
                                           : u"This option defines the second scanning period mode.";
        // The heading is kept even when the mode is unknown; only the second line is missing then.
        if (const TChar* mode = textOf(MODE_TEXTS, itemId == CONFORMITEM_MODE1 ? period.iMode1 : period.iMode2))
            text += std::u16string(u"\n") + mode;
        return true;
    }
    case CONFORMITEM_OPERATOR: {
        text = u"This option defines the logical operator joining the two scanning periods.";
        if (const TChar* op = textOf(OPERATOR_TEXTS, period.iOperator))
            text += std::u16string(u"\n") + op;
        return true;
    }
    default: return false;
    }
}

}  // namespace

int conformDialog_optionHelpText(int itemId, TChar* out, int capacity)
{
    if (!out || capacity <= 0)
        return TLLIB_ERROR;
    // Emptied before the search, so after an error for an unknown item the caller finds an empty
    // text and not old content.
    out[0] = 0;
    std::u16string composed;
    // The composed texts are tried before the fixed table. Returning false from composedHelp is
    // what lets an item reach the loop below.
    if (composedHelp(itemId, composed)) {
        // The caller's buffer holds capacity units: a longer text is cut at a whole character.
        (void)tlConv_copyN(out, static_cast<size_t>(capacity), composed);
        return TLLIB_SUCCESS;
    }
    for (const OptionHelp& help : OPTION_HELP)
        if (help.itemId == itemId) {
            // The caller's buffer holds capacity units: a longer text is cut at a whole character.
            (void)tlConv_copyN(out, static_cast<size_t>(capacity), help.text);
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

void conformDialog_toggleAllScanTypes(bool on)
{
    CONFORM_SCAN_TYPES& s = settings().scanType;
    const CONFIG_SETTINGS& config = gSettings.config;
    // These five have no check in the configuration and follow the switch directly. The four below
    // stay off when their check is off: with bCheckTags off, switching everything on leaves iTags
    // 0, and kindsText still reports "all".
    s.iLinear = s.iShape = s.iDim = s.iHatch = s.iLeader = on;
    s.iText = on && config.bCheckText;
    s.iCells = on && config.bCheckCells;
    s.iSolid = on && config.bCheck3dObjects;
    s.iTags = on && config.bCheckTags;
}

void conformDialog_normalisePeriodSegment()
{
    SCAN_PERIOD_SETTINGS& period = settings().period;
    // Segment 1 is after and mode 2 is today. Nothing can have been modified after the present
    // moment, so that pair would match no element and is turned into before. Other modes, and an
    // inactive first period, are left alone.
    if (period.bActiveDate1 && period.iSegment1 == 1 && period.iMode1 == 2)
        period.iSegment1 = 0;
}

namespace {

// The phrase of each scan-period mode, before and after.
struct PeriodPhrase
{
    const TChar* before;
    const TChar* after;
};
// Indexed by the period mode, with one column for each segment.
// conformDialog_describePeriodSegment takes its upper limit from the size of this table.
const PeriodPhrase PERIOD_PHRASES[] = {
    {u"before", u"after"},
    {u"before V8 conversion at", u"after V8 conversion at"},
    {u"before today", u"before today"},
    {u"before first watermark certification at", u"after first watermark certification at"},
    {u"before last watermark certification at", u"after last watermark certification at"},
    {u"before first watermark invalidation at", u"after first watermark invalidation at"},
    {u"before last certification invalidation at", u"after last certification invalidation at"},
    {u"before first digitally signing at", u"after first digital signature at"},
    {u"before last digital signature at", u"after last digital signature at"},
    {u"before first digital signature invalidation at", u"after first digital signature invalidation at"},
    {u"before last digital signature invalidation at", u"after last digital signature invalidation at"},
};
// This mode puts the time in brackets, because its phrase is complete without it: "before today
// (midnight on ...)" as against "before midnight on ...".
constexpr int PERIOD_MODE_TODAY = 2;
// Size of the buffers for the time and the day. The combined texts use twice this size, as they
// join two such parts.
constexpr int PERIOD_TEXT_SIZE = 256;

// "midnight" or the hour and minute, then " on " and the date.
std::u16string periodTimeText(const PERIOD_DATE& date)
{
    TChar time[PERIOD_TEXT_SIZE] = {}, day[PERIOD_TEXT_SIZE] = {}, out[PERIOD_TEXT_SIZE * 2] = {};
    // Hour 0 with minute 0 is written as a word. Hour 0 with minute 5 is not midnight and goes
    // through the number format.
    if (date.iHour == 0 && date.iMin == 0)
        (void)tlConv_copyN(time, PERIOD_TEXT_SIZE, u"midnight");
    else
        tlTime_buildHourMinString(time, date.iHour, date.iMin);
    tlTime_buildDateString(day, date.iDay, date.iMonth, date.iYear);
    tlTChar_snprintf(out, PERIOD_TEXT_SIZE * 2, u"%s on %s", time, day);
    return out;
}

}  // namespace

int conformDialog_describePeriodSegment(TChar* out, int capacity, bool after, int mode, const TChar* timeText)
{
    if (!out || capacity <= 0)
        return TLLIB_ERROR;
    out[0] = 0;
    // An unknown mode or a missing time is no error: the text stays empty and the call succeeds.
    // Testing the mode here keeps the table access below within its limits.
    if (mode < 0 || mode >= static_cast<int>(std::size(PERIOD_PHRASES)) || !timeText)
        return TLLIB_SUCCESS;
    const TChar* phrase = after ? PERIOD_PHRASES[mode].after : PERIOD_PHRASES[mode].before;
    tlTChar_snprintf(out, capacity, mode == PERIOD_MODE_TODAY ? u"%s (%s)" : u"%s %s", phrase, timeText);
    return TLLIB_SUCCESS;
}

int conformDialog_describeScanPeriod(TChar* out, int capacity)
{
    // Describes the period of the conform options for the active model. The longer form exists for
    // a period or a model of the caller's own.
    return conformDialog_describeScanPeriod(out, capacity, settings().period, tlDgnFile_getActiveModel());
}

int conformDialog_describeScanPeriod(TChar* out, int capacity, const SCAN_PERIOD_SETTINGS& period, DgnModelRef* model)
{
    if (!out || capacity <= 0)
        return TLLIB_ERROR;
    out[0] = 0;
    // Without an active first period there is nothing to describe, whatever the second holds. The
    // result is an empty text and success.
    if (!period.bActiveDate1)
        return TLLIB_SUCCESS;
    // The dates are copied because the call below receives their addresses and can fill in the
    // dates that a mode works out from the model. The caller's settings are const and stay as they
    // are.
    PERIOD_DATE date1 = period.date1, date2 = period.date2;
    // Has to run before the texts are built, since periodTimeText reads the dates it leaves
    // behind. Only the two dates are wanted; the other outputs are passed as null.
    comConfig_getScanPeriodRange(nullptr, nullptr, nullptr, nullptr, model, period.iSegment1, period.iSegment2,
                                 period.iMode1, period.iMode2, period.iOperator, period.iOrSelector, &date1, &date2,
                                 period.bActiveDate2 != 0, nullptr);
    TChar first[PERIOD_TEXT_SIZE * 2] = {};
    conformDialog_describePeriodSegment(first, PERIOD_TEXT_SIZE * 2, period.iSegment1 != 0, period.iMode1,
                                        periodTimeText(date1).c_str());
    std::u16string phrase = first;
    if (period.bActiveDate2) {
        TChar second[PERIOD_TEXT_SIZE * 2] = {};
        conformDialog_describePeriodSegment(second, PERIOD_TEXT_SIZE * 2, period.iSegment2 != 0, period.iMode2,
                                            periodTimeText(date2).c_str());
        // With segment 0 and mode 1, operator 0, selector 1, then segment 1 and mode 0, the phrase
        // reads "before V8 conversion at (time) or after (time) whichever is last".
        const TChar* joint = period.iOperator == 2 ? u"until" : period.iOperator == 1 ? u"and" : u"or";
        phrase += std::u16string(u" ") + joint + u" " + second;
        // The selector matters only for or. With and or until both periods apply, and nothing is
        // added.
        if (period.iOperator == 0)
            phrase += period.iOrSelector == 0 ? u" whichever is first" : u" whichever is last";
    }
    // The caller's buffer holds capacity units: a longer text is cut at a whole character.
    (void)tlConv_copyN(out, static_cast<size_t>(capacity), phrase);
    return TLLIB_SUCCESS;
}

// ---- texts of the current error ------------------------------------------------------------------

void conformDialog_cutPath(char* out, const TChar* path)
{
    std::string text = tlConv_toNarrow(path);
    // The length is measured after the conversion, in bytes. A path of 254 bytes is kept whole;
    // one of 255 or more keeps at most 251 bytes and gets the dots.
    if (text.size() >= PATH_FIELD)
        text = headOf(text, PATH_HEAD) + "...";
    tlConv_copyNarrowN(out, PATH_FIELD, text);
}

void conformDialog_cutAtSeparator(char* out, const TChar* text, TChar separator)
{
    std::string narrow = tlConv_toNarrow(text);
    if (narrow.size() >= PATH_FIELD) {
        // In a text of 300 bytes whose last separator before the limit is at byte 240, the first
        // 240 bytes are kept and the separator itself is dropped. Without a separator the cut is
        // made at a whole character within 250 bytes.
        size_t cut = narrow.rfind(static_cast<char>(separator), CUT_LIMIT - 1);
        narrow = cut != std::string::npos ? narrow.substr(0, cut) : headOf(narrow, CUT_LIMIT);
    }
    tlConv_copyNarrowN(out, PATH_FIELD, narrow);
}

// ---- refresh -------------------------------------------------------------------------------------------

void conformDialog_updateDialog()
{
    // The common refresh, called after a change to the candidates, the error or the settings
    // shown. It does nothing while the dialog is closed, so callers need not test for that.
    MSDialog* dialog = conformDialog_get();
    if (!dialog)
        return;
    CONFORM_DIALOG_SETTINGS& d = settings();
    // The chosen row is read once and serves the texts, the buttons and the menus, so all three
    // describe the same choice.
    FlatFeatureEntry* candidate = chosenCandidate(dialog);
    ErrorElement error;
    if (gSettings.errorFilePos) {
        error = readErrorElement();
        // With an element error but no chosen row, the texts of the last candidate are left
        // standing. They are emptied only in the branch for a started run without an element
        // error.
        if (candidate) {
            showCandidateTexts(dialog, candidate);
            // The window for features that conform by ranges belongs to such a candidate, and is
            // closed once another kind of candidate is chosen.
            if (!conformByRangesHooks_isFeatureConformByRanges(&candidate->settings))
                conformByRangesHooks_close();
        }
    } else if (gSettings.conformRunStarted) {
        setMLText(dialog, CONFORMDIALOG_DIFFERENCE_TEXT, u"");
        setMLText(dialog, CONFORMDIALOG_ELEMENT_TEXT, u"");
        setMLText(dialog, CONFORMDIALOG_REPLACEMENT_TEXT, u"");
    }
    // Each label names what the button will do next, so it is the opposite of the current mode.
    setLabel(dialog, DITEM_PushButton, CONFORMDIALOG_HIDE, d.iHideMode ? u"Show >>" : u"Hide >>");
    setLabel(dialog, DITEM_PushButton, CONFORMDIALOG_ZOOM, d.iZoomMode ? u"Zoom Out >>" : u"Zoom In >>");
    // The layout is done at each refresh, because what is visible depends on the error, the
    // preview setting and the tab page, not only on the size. It runs with the remembered size, so
    // a refresh does not alter the window.
    conformDialog_resize(dialog, d.iLastWinWidth, d.iLastWinHeight);
    enableByState(dialog, candidate != nullptr, error);
    setMenus(candidate != nullptr, error);
    // Comes after the layout, the buttons and the menus, so their changed flags and values reach
    // the screen together. The separate preview window is brought up to date last.
    mdlDialog_itemsSynch(dialog);
    conformPreview_updateWindow();
}

int conformDialog_setTogglesByFeature(TLLIB_SYMBOLOGYDIALOG* record, const TLLIB_SYMBOLOGYDIALOG* candidate)
{
    if (!record || !candidate)
        return TLLIB_ERROR;
    // Copies the toggles as one block of bytes, given by an offset and a size. It depends on the
    // layout of TLLIB_SYMBOLOGYDIALOG: a toggle moved out of that block, or another field moved
    // in, needs the two constants adjusted. The corrections below overwrite parts of the copied
    // block and so must follow it.
    std::memcpy(reinterpret_cast<char*>(record) + FEATURE_TOGGLE_BLOCK_OFFSET,
                reinterpret_cast<const char*>(candidate) + FEATURE_TOGGLE_BLOCK_OFFSET, FEATURE_TOGGLE_BLOCK_SIZE);
    bool scaleLock = candidate->scaleLock != 0;
    if (record->featureType == FEATURE_TYPE_CELL) {
        // For a cell the library is not checked and the name is, whatever the candidate says. The
        // scales are switched on only by the candidate's scale lock and are otherwise left as
        // copied.
        record->cellLibraryToggle = 0;
        record->cellNameToggle = 1;
        if (scaleLock)
            record->cellScaleXToggle = record->cellScaleYToggle = record->cellScaleZToggle = 1;
    } else if (record->featureType == FEATURE_TYPE_TEXT) {
        // The copied type mask need not include the text node type. It is added when the element
        // itself is a text node.
        if (record->symbology.elmType == ELMTYPE_TextNode)
            record->elmTypeMask[ELMTYPE_TextNode] = 1;
        if (scaleLock)
            record->textWidthToggle = record->textHeightToggle = 1;
    }
    // A candidate for notes can stand against a line, a shape or a text. The text colour copied
    // from it is then switched off for that record.
    if (candidate->featureType == FEATURE_TYPE_NOTE &&
        (record->featureType == FEATURE_TYPE_LINEAR || record->featureType == FEATURE_TYPE_SHAPE ||
         record->featureType == FEATURE_TYPE_TEXT))
        record->textColourToggle = 0;
    return TLLIB_SUCCESS;
}

void conformDialog_clearStringFilter(bool clear)
{
    // With false the filter text is kept, and the call only lists the candidates again and
    // refreshes.
    if (clear)
        settings().stringFilter.cStringFilterA[0] = 0;
    conform_showMatches();
    conformDialog_updateDialog();
}

// ---- layout ------------------------------------------------------------------------------------------------

void conformDialog_initSize(MSDialog* dialog)
{
    if (!dialog)
        return;
    const CONFORM_DIALOG_SETTINGS& d = settings();
    bool preview = d.display.iDisplayPreview != 0;
    int width = mdlDialog_toDCoord(dialog, d.iLastWinWidth);
    int height = mdlDialog_toDCoord(dialog, d.iLastWinHeight);
    // A width that is too small goes to the start width, not to the minimum, and likewise for the
    // height. With the preview on, a height of 400 units is below 444 and becomes 504; without it
    // 400 is kept.
    if (width < MIN_WIDTH)
        width = START_WIDTH;
    if (height < (preview ? MIN_HEIGHT_PREVIEW : MIN_HEIGHT))
        height = preview ? START_HEIGHT_PREVIEW : START_HEIGHT;
    // The window takes that size, which is remembered as a size the user
    // gave it is: every later refresh lays the dialog out for it.
    CONFORM_DIALOG_SETTINGS& remembered = settings();
    // Converted back to pixels, the unit in which the sizes are remembered. The layout converts
    // them to dialog units again.
    remembered.iLastWinWidth = mdlDialog_toPixels(dialog, width);
    remembered.iLastWinHeight = mdlDialog_toPixels(dialog, height);
    tlDialog_setSize(dialog, remembered.iLastWinWidth, remembered.iLastWinHeight);
    // Laid out directly as well, with the same size, so the first layout does not depend on a
    // resize message arriving.
    conformDialog_resize(dialog, remembered.iLastWinWidth, remembered.iLastWinHeight);
}

namespace {
// The sash's row: where it stands (the user may have dragged it), kept
// between iSashMinHeight from the top and iSashMaxHeight from the bottom.
int sashRow(MSDialog* dialog, int H)
{
    const CONFORM_DIALOG_SETTINGS& d = settings();
    DialogItem* sash = item(dialog, DITEM_Sash, CONFORMDIALOG_SASH);
    // A dialog without the sash takes the lowest allowed row, so the layout still gets a usable
    // number.
    int row = sash ? sash->rawItemP->extent.origin.y : H - d.iSashMaxHeight;
    // std::clamp needs a lower limit that is not above the upper one. At a height of 444 the upper
    // limit would be 444 - 204 = 240, below the 264 from the top, so the inner max lifts it to 264
    // and the sash stays there.
    return std::clamp(row, d.iSashMinHeight, std::max(d.iSashMinHeight, H - d.iSashMaxHeight));
}

// The filter row under the match list: the scale combo box, the two option
// buttons, the filter text and after it the history combo box and the clear
// button; what the list's width leaves room for.
void placeFilterRow(MSDialog* dialog, int listWidth, int y)
{
    constexpr int OPTION_WIDTH = 40, HISTORY_WIDTH = 16, CLEAR_WIDTH = 14, GAP = 2, ROW = 12;
    int optionA, optionB, filterWidth;
    const TChar* scaleLabel = u"";
    bool scaleShown = true;
    // The wider the list, the more is shown: with the label, without the label, and without the
    // scale combo box. In the two wider cases the row ends two units before the list's width: at
    // 310 the filter starts at 246 and is 28 wide, the history starts at 276, and the clear button
    // runs from 294 to 308.
    if (listWidth > 299) {
        scaleLabel = u"Current Scale:";
        optionA = 162, optionB = 204, filterWidth = listWidth - 282;
    } else if (listWidth >= 240) {
        optionA = 90, optionB = 138, filterWidth = listWidth - 216;
    } else {
        scaleShown = false;
        optionA = 12, optionB = 60, filterWidth = listWidth - 120;
    }
    // The label is set in each case, also to an empty text, so that narrowing the window removes
    // the one given at a larger width.
    setLabel(dialog, DITEM_ComboBox, CONFORMDIALOG_SCALE_COMBO, scaleLabel);
    showItem(dialog, DITEM_ComboBox, CONFORMDIALOG_SCALE_COMBO, scaleShown);
    placeItem(dialog, DITEM_OptionButton, CONFORMDIALOG_LIST_OPTION, optionA, y, OPTION_WIDTH, ROW);
    placeItem(dialog, DITEM_OptionButton, CONFORMDIALOG_RELIST_OPTION, optionB, y, OPTION_WIDTH, ROW);
    // The filter, the history and the clear button follow one another from here, each placed from
    // the end of the one before. A changed width or gap moves the rest along.
    int filterX = optionB + OPTION_WIDTH + GAP;
    filterWidth = std::max(filterWidth, ROW);
    int historyX = filterX + filterWidth + GAP;
    placeItem(dialog, DITEM_Text, CONFORMDIALOG_FILTER_TEXT, filterX, y, filterWidth, ROW);
    placeItem(dialog, DITEM_ComboBox, CONFORMDIALOG_HISTORY_COMBO, historyX, y, HISTORY_WIDTH, ROW);
    placeItem(dialog, DITEM_PushButton, CONFORMDIALOG_CLEAR_FILTER, historyX + HISTORY_WIDTH + GAP, y, CLEAR_WIDTH,
              ROW);
}

// One half of the preview's page: a group box and, inside it, the picture
// or description it frames; hidden when the page gives it no room.
void placeFramed(MSDialog* dialog, int frame, int inside, int insideType, int x, int y, int width, int height)
{
    constexpr int SIDE = 4, TOP = 10, BOTTOM = 4;
    // The inside needs more than the 14 units of the frame's margins. A height of 0 hides both
    // items, which is how placePreviewPage leaves out a half; a height of 135 leaves 121 for the
    // inside.
    bool shown = height > TOP + BOTTOM;
    showItem(dialog, DITEM_GroupBox, frame, shown);
    showItem(dialog, insideType, inside, shown);
    if (!shown)
        return;
    placeItem(dialog, DITEM_GroupBox, frame, x, y, width, height);
    placeItem(dialog, insideType, inside, x + SIDE, y + TOP, width - 2 * SIDE, height - TOP - BOTTOM);
}

// The preview's pages: "Pictures" (50001) gives the pictures all the page's
// height, "Descriptions" (50002) the descriptions all but 12 units, "Both"
// (50003) each half; the element's in the left half, the replacement's in
// the right one. Without the preview nothing of it shows.
void placePreviewPage(MSDialog* dialog, bool preview, int x, int y, int width, int height)
{
    constexpr int DESCRIPTION_MARGIN = 12;
    // Both heights start at 0, so without the preview every frame and its inside is hidden by
    // placeFramed.
    int pictures = 0, descriptions = 0;
    if (preview) {
        switch (settings().display.iLastTabPage) {
        case 0: pictures = height; break;
        case 1: descriptions = height - DESCRIPTION_MARGIN; break;
        // The second half is the remainder and not another division, so an odd height loses
        // nothing: 135 gives 67 and 68. The widths are divided in the same way below.
        default: pictures = height / 2, descriptions = height - height / 2; break;
        }
    }
    int half = width / 2;
    placeFramed(dialog, CONFORMPREVIEW_ELEMENT_FRAME, CONFORMDIALOG_ELEMENT_PICTURE, DITEM_Generic, x, y, half,
                pictures);
    placeFramed(dialog, CONFORMPREVIEW_REPLACEMENT_FRAME, CONFORMDIALOG_REPLACEMENT_PICTURE, DITEM_Generic, x + half, y,
                width - half, pictures);
    // The descriptions start where the pictures end. On the page with descriptions only, pictures
    // is 0 and they begin at the top.
    placeFramed(dialog, CONFORMPREVIEW_ELEMENT_INNER, CONFORMDIALOG_ELEMENT_TEXT, DITEM_MLText, x, y + pictures, half,
                descriptions);
    placeFramed(dialog, CONFORMPREVIEW_REPLACEMENT_INNER, CONFORMDIALOG_REPLACEMENT_TEXT, DITEM_MLText, x + half,
                y + pictures, width - half, descriptions);
}
}  // namespace

void conformDialog_resize(MSDialog* dialog, int widthPixels, int heightPixels)
{
    if (!dialog)
        return;
    const CONFORM_DIALOG_SETTINGS& d = settings();
    bool preview = d.display.iDisplayPreview != 0;
    // The size arrives in pixels and the layout works in dialog units. A window smaller than the
    // minimum is laid out as if it had the minimum size, so its right and lower parts can lie
    // outside the window.
    int W = std::max(mdlDialog_toDCoord(dialog, widthPixels), MIN_WIDTH);
    int H = std::max(mdlDialog_toDCoord(dialog, heightPixels), preview ? MIN_HEIGHT_PREVIEW : MIN_HEIGHT);
    // Set before the first change to the list and reset at the very end. An early return added in
    // between would leave it on, and choices in the match list would be ignored from then on.
    state().matchListResizing = true;
    // Leaves the column for the buttons. The list runs from 6 to W - 90, the buttons from W - 84
    // to W - 6, so there are 6 units between them and at the edge.
    int listWidth = W - 96;
    int sash = sashRow(dialog, H);
    // With the preview the list ends above the sash, otherwise above the difference text. With the
    // sash at 264 the height is 90: the list ends at 162 and the filter row stands at 168 to 180.
    int listHeight = preview ? sash - 174 : H - 258;
    placeItem(dialog, DITEM_MLText, CONFORMDIALOG_INFO_TEXT, 6, 6, listWidth, 60);
    placeItem(dialog, DITEM_ListBox, CONFORMDIALOG_MATCH_LIST, 6, 72, listWidth, listHeight);
    if (RawItemHdr* list = matchList(dialog)) {
        // The two column widths add up to the list's width: W - 150 and 54 make W - 96. A change
        // to one has to be balanced in the other.
        mdlDialog_listBoxSetColInfo(list, 0, W - 150, nullptr, false);
        mdlDialog_listBoxSetColInfo(list, 1, 54, nullptr, false);
        // The number of rows is reckoned at 13.8 units each and rounded down: a height of 90 gives
        // 6. It is kept at 1 or more.
        mdlDialog_listBoxSetInfo(list, 0, std::max(1, static_cast<int>(listHeight / 13.8)), false);
    }
    placeFilterRow(dialog, listWidth, 72 + listHeight + 6);
    const int buttons[] = {CONFORMDIALOG_START,      CONFORMDIALOG_OPTIONS,    CONFORMDIALOG_NEXT,
                           CONFORMDIALOG_IGNORE,     CONFORMDIALOG_IGNORE_ALL, CONFORMDIALOG_CHANGE,
                           CONFORMDIALOG_CHANGE_ALL, CONFORMDIALOG_ADD,        CONFORMDIALOG_CERTIFY,
                           CONFORMDIALOG_HIDE,       CONFORMDIALOG_ZOOM};
    int y = 6;
    // The array's order is the order on the screen. Eleven buttons at steps of 18 start at 6, so
    // the last one begins at 186 and ends at 200, within the smallest height.
    for (int button : buttons) {
        placeItem(dialog, DITEM_PushButton, button, W - 84, y, 78, 14);
        y += 18;
    }
    // This text also has a use for failed global checks, so an element error is not required. With
    // the preview on it is hidden, and the smaller item under the pages takes its place.
    bool elementOrGlobalError = gSettings.errorFilePos || (gSettings.conformRunStarted && !allStagesPassed());
    showItem(dialog, DITEM_MLText, CONFORMDIALOG_DIFFERENCE_TEXT, elementOrGlobalError && !preview);
    placeItem(dialog, DITEM_MLText, CONFORMDIALOG_DIFFERENCE_TEXT, 6, H - 66, W - 12, 52);
    showItem(dialog, DITEM_TabPageList, CONFORMDIALOG_TAB_PAGES, preview);
    showItem(dialog, DITEM_Sash, CONFORMDIALOG_SASH, preview);
    showItem(dialog, DITEM_MLText, CONFORMDIALOG_PREVIEW_DIFFERENCE, preview);
    // At a height of 504 with the sash at 300 the page starts at 309 and is 159 high. It ends at
    // 468, just above the difference line placed at 470.
    int pageY = sash + 9, pageHeight = H - sash - 9 - 36;
    if (preview) {
        placeItem(dialog, DITEM_Sash, CONFORMDIALOG_SASH, 6, sash, W - 12, 4);
        placeItem(dialog, DITEM_TabPageList, CONFORMDIALOG_TAB_PAGES, 6, pageY, W - 12, pageHeight);
        placeItem(dialog, DITEM_MLText, CONFORMDIALOG_PREVIEW_DIFFERENCE, 6, H - 34, W - 24, 30);
    }
    // Called without the preview too, since this call is what hides the frames, pictures and
    // descriptions.
    placePreviewPage(dialog, preview, 6, pageY, W - 12, pageHeight);
    state().matchListResizing = false;
}

void conformDialog_replaceScaleList(MSDialog* dialog)
{
    DialogItem* combo = dialog ? item(dialog, DITEM_ComboBox, CONFORMDIALOG_SCALE_COMBO) : nullptr;
    if (!combo)
        return;
    ListModel* old = mdlDialog_comboBoxGetListModelP(combo->rawItemP);
    // The new model is set before the old one is destroyed, so the combo box always has a valid
    // model. The old pointer was fetched first, because it can no longer be asked for after this
    // line.
    mdlDialog_comboBoxSetListModelP(combo->rawItemP, conform_buildActiveScaleListModel());
    if (old)
        mdlListModel_destroy(old, true);
}

void conformDialog_setTitleFromTables(MSDialog* dialog, const char* tableNames)
{
    if (!dialog || !tableNames)
        return;
    std::u16string names = tlConv_fromNarrow(tableNames);
    TChar title[TITLE_LIMIT + 1] = {};
    // The names are shortened to the limit by the call, and the buffer has one zero unit beyond
    // it. The title is therefore terminated even when the limit is reached.
    featureTable_getAbbrevNameList(title, names.c_str(), TITLE_LIMIT);
    mdlWindow_titleSet(dialog, title);
}

void conformDialog_redrawPictures()
{
    // The same picture items exist in the conform dialog and in the separate preview window.
    // Either may be closed and is then passed over.
    for (int id : {CONFORMDIALOG_ID, CONFORMPREVIEW_DIALOG}) {
        MSDialog* dialog = tlDialog_find(id);
        if (!dialog)
            continue;
        tlDialog_itemRedraw(dialog, CONFORMDIALOG_REPLACEMENT_PICTURE, DITEM_Generic);
        tlDialog_itemRedraw(dialog, CONFORMDIALOG_ELEMENT_PICTURE, DITEM_Generic);
    }
}

void conformHooks_publish()
{
    // Connects the hook ids with the functions. The table is static, so it stays valid after the
    // call. A new hook needs an entry here, or its id leads to no function.
    static const DialogHookInfo hooks[] = {
        {CONFORMHOOK_DIALOG, reinterpret_cast<void*>(conformHooks_dialog)},
        {CONFORMHOOK_MATCH_LIST, reinterpret_cast<void*>(conformHooks_matchesListBox)},
        {CONFORMHOOK_SASH, reinterpret_cast<void*>(conformHooks_sash)},
        {CONFORMHOOK_STRING_FILTER, reinterpret_cast<void*>(conformHooks_stringFilter)},
        {CONFORMHOOK_PREVIEW_TABS, reinterpret_cast<void*>(conformHooks_previewTabs)},
        {CONFORMHOOK_OPTIONS, reinterpret_cast<void*>(conformHooks_options)},
        {CONFORMADD_HOOK, reinterpret_cast<void*>(conformAdd_dialogHook)},
    };
    mdlDialog_hookPublish(static_cast<int>(sizeof(hooks) / sizeof(hooks[0])), hooks);
}

// ---- choosing a feature ---------------------------------------------------------------------------

int conformDialog_selectChosenFeature(TLLIB_LINKEDLISTNODE* candidates, const TLLIB_SYMBOLOGYFEATURE* feature,
                                      const ELEMENT_SYMBOLOGY* elementSymbology,
                                      const ELEMENT_SYMBOLOGY* errorSymbology, bool shapesAsLinear)
{
    if (!feature || !elementSymbology || !errorSymbology)
        return TLLIB_ERROR;
    int elementType =
        feature_getFeatureType(static_cast<int>(elementSymbology->elmType), elementSymbology->isOpen != 0);
    int errorType = feature_getFeatureType(static_cast<int>(errorSymbology->elmType), errorSymbology->isOpen != 0);
    // The feature must be among the current candidates and its type must suit the error's type.
    // Both failures give the same message, naming the type that is needed.
    if (!flatList_getEntryById(candidates, feature->id) ||
        !feature_typesAreCompatible(elementType, errorType, shapesAsLinear)) {
        TChar text[256];
        tlTChar_snprintf(text, 256, u"The chosen feature must be a %s feature.", feature_getFeatureTypeName(errorType));
        tlDialog_openMessageBox(MSGBOX_INFO, text, MSGBOX_ICON_Information);
        return TLLIB_ERROR;
    }
    // The dialog may be closed or the list without a model. The loop below then does not run, and
    // the call ends with an error but without a message.
    RawItemHdr* list = matchList(conformDialog_get());
    ListModel* model = list ? mdlDialog_listBoxGetListModelP(list) : nullptr;
    for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row) {
        Int32 id = -1;
        ListCell* cell = mdlListModel_getCellAtIndexes(model, row, 0);
        if (cell && mdlListCell_getInfoField(cell, 0, &id) == SUCCESS && id == feature->id) {
            // The whole row is selected, from column 0 to the last, and then scrolled to the top.
            // Row and column limits are inclusive, hence the count less one.
            mdlDialog_listBoxSelectCells(list, row, row, 0, mdlListModel_getColumnCount(model) - 1, true, false);
            mdlDialog_listBoxSetTopRowRedraw(list, row, true);
            // Set by hand, so the replacement is rebuilt in the refresh that follows without
            // relying on a state change message from the list.
            state().candidateChanged = true;
            conformDialog_updateDialog();
            return TLLIB_SUCCESS;
        }
    }
    // The feature is a candidate but has no row in the list. Nothing has been selected and the
    // earlier choice stands.
    return TLLIB_ERROR;
}

// ---- row balloons -----------------------------------------------------------------------------------------

int conformDialog_buildRowBalloon(MSDialog* dialog, int row, TChar* out, int capacity)
{
    if (!out || capacity <= 0)
        return TLLIB_ERROR;
    out[0] = 0;
    int mode = settings().balloon.sListRowMode;
    RawItemHdr* list = matchList(dialog);
    ListModel* model = list ? mdlDialog_listBoxGetListModelP(list) : nullptr;
    // Balloons need a mode of at least 1 and an element error, and are not given for a shared cell
    // definition. The text was emptied above, so the caller gets an empty text along with the
    // error.
    if (mode < 1 || !model || !gSettings.errorFilePos || gSettings.errorSymbology.elmType == ELMTYPE_SharedCellDef)
        return TLLIB_ERROR;
    ListCell* cell = mdlListModel_getCellAtIndexes(model, row, 0);
    Int32 id = -1;
    if (!cell || mdlListCell_getInfoField(cell, 0, &id) != SUCCESS)
        return TLLIB_ERROR;
    FlatFeatureEntry* candidate = flatList_getEntryById(gSettings.matchCandidates, id);
    // Both the candidate and the feature behind it are needed: the candidate gives the settings,
    // the feature its path in the tree.
    TLLIB_SYMBOLOGYFEATURE* feature = candidate ? feature_getById(gSettings.featureTableRoot, id) : nullptr;
    if (!feature)
        return TLLIB_ERROR;
    std::u16string text;
    // Mode 1 gives the path and the description, mode 2 the description and the settings, and a
    // higher mode all three.
    if (mode != 2) {
        TChar path[1024] = {};
        feature_buildFullPathName(path, feature, false, false);
        std::u16string full = path;
        // A path of 249 units is shown whole. From 250 units on it is cut at a whole character and
        // gets three dots.
        if (full.size() >= 250)
            full = tlConv_cutAt(full, 250) + u"...";
        text = u"Full Path: " + full;
    }
    const WChar* rowText = nullptr;
    mdlListCell_getStringValue(cell, &rowText);
    std::u16string descr = tlConv_fromNarrow(candidate->settings.description);
    // The description is left out when the row already shows the same text. The line break is
    // added only when something stands before it, so mode 2 does not start with an empty line.
    if (!descr.empty() && descr != (rowText ? rowText : u""))
        text += (text.empty() ? u"" : u"\n") + (u"Description: " + descr);
    if (mode > 1)
        text += (text.empty() ? u"" : u"\n") + description(&candidate->settings, u"\n", 70, true);
    // The multi-line description may end in line breaks, which would show as empty lines at the
    // bottom of the balloon.
    while (!text.empty() && text.back() == u'\n')
        text.pop_back();
    // The caller's buffer holds capacity units: a longer text is cut at a whole character.
    (void)tlConv_copyN(out, static_cast<size_t>(capacity), text);
    return TLLIB_SUCCESS;
}

// ---- the hooks under their published names ------------------------------------------------------

void conformHooks_dialog(DialogMessage* message) { dialogHook(message); }
// These functions only pass the message on. The handlers themselves are local to the unnamed
// namespace, and conformHooks_publish needs functions with outside names.
void conformHooks_matchesListBox(DialogItemMessage* message) { matchListHook(message); }
void conformHooks_sash(DialogItemMessage* message) { sashHook(message); }
void conformHooks_stringFilter(DialogItemMessage* message) { stringFilterHook(message); }
void conformHooks_previewTabs(DialogItemMessage* message) { previewTabsHook(message); }
void conformHooks_options(DialogItemMessage* message) { optionsHook(message); }
