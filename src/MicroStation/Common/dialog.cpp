// dialog: the dialog functions every area shares.
#include "dialog.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "errorMsg.h"
#include "mdlBitMask.h"
#include "mdlFileDialog.h"
#include "mdlLevelAccess.h"
#include "mdlLevelIterator.h"
#include "mdlLevelTable.h"
#include "msTcb.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlDialogMsgBoxItemIds.h"
#include "tlFile.h"
#include "tlFormat.h"
#include "tlLevel.h"
#include "tlLevelSelection.h"
#include "tlString.h"
#include "tlStringArray.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlTextFile.h"

#include "mainSettings.h"
#include "msDialog.h"
#include "tlListBox.h"

namespace {
// Value of gSettings.lastToolIndex that stands for the editor's feature list. Any other value is
// handed to the drafting owner as a record, and dialog_getLastToolRawItemP reports -1 when it
// finds no list.
constexpr int EDITOR_LIST_INDEX = -2;
constexpr int PALETTE_SIZE = 256;
}  // namespace

// Returns an identity palette: entry i holds i, from 0 to 255. The table is built on the first
// call and lives as long as the program, so callers may keep the pointer and must not free it.
const int* dialog_getColourPalette()
{
    static const std::array<int, PALETTE_SIZE> palette = [] {
        std::array<int, PALETTE_SIZE> entries{};
        for (int i = 0; i < PALETTE_SIZE; ++i)
            entries[static_cast<size_t>(i)] = i;
        return entries;
    }();
    return palette.data();
}

// ---- the choosers' state ---------------------------------------------------------------
namespace {
constexpr int BOX_INFO = -97;
constexpr int BOX_WARNING = -119;
constexpr int CELL_LIBRARY_LIST_ID = -107;
constexpr int DESIGN_FILE_LIST_ID = -106;
// Character limits for copyText, counted without the terminator, as in the MAXFILELENGTH - 1
// calls. A field filled with limit 255 therefore needs room for 256 characters.
constexpr int TEXT_LIMIT = 255;
constexpr int RANGE_LIMIT = 511;
// Divides the patterns in a template list. checkTemplates splits on it and displayTemplates
// replaces it with "; " for the user, so both have to use this one constant.
constexpr TChar TEMPLATE_SEPARATOR = u'`';

// The state behind all functions here. The owner pointers and the namer stay null until their area
// registers them, so each use tests for null first.
struct DialogState
{
    // One parameter block per kind of chooser. A chooser function fills its block, runs the dialog
    // and reads the answer from the same block, so a second run of the same kind overwrites the
    // first.
    DIALOG_CHOOSER_STATE choosers{};
    const DIALOG_EDITOR_OWNER* editor = nullptr;
    const DIALOG_DRAFTING_OWNER* drafting = nullptr;
    DIALOG_CellLibraryNamer cellLibraryNamer = nullptr;
};

// The instance is a function-local static, built on first use, so an owner can register itself
// even while other files' globals are still being constructed.
DialogState& state()
{
    static DialogState instance;
    return instance;
}

// Treats a null source as empty text. Callers can pass optional arguments straight through, and
// the target is then cleared.
void copyText(TChar* out, const TChar* in, int limit) { tlString_copyN(out, in ? in : u"", limit); }

// Runs a chooser modally; true when it ended with OK.
bool runModal(int dialogId)
{
    // Starts as Cancel, so a dialog that ends without setting an action counts as cancelled. OK
    // needs both a successful open and the OK action.
    int action = ACTIONBUTTON_CANCEL;
    return mdlDialog_openModal(&action, nullptr, dialogId) == SUCCESS && action == ACTIONBUTTON_OK;
}

// ---- file pickers ----
struct PickerSpec
{
    // Pairs of pattern and description, separated by commas, for example "*.cel,MicroStation Cell
    // Libraries [*.cel]".
    const TChar* filterList;
    const TChar* title;
    // Also used by pickFile as the initial file name. Null leaves both empty.
    const TChar* defaultFilter;
    const TChar* defaultDir;
    const TChar* dirCfgVar;
    int openMode;
    int fileListId;
};

// Common end of the browse functions. It turns a PickerSpec into the library's parameter block,
// where null texts become empty ones, and reduces the library's answer to TLLIB_SUCCESS or
// TLLIB_ERROR. The chosen file is delivered through path.
int pickFile(TChar* path, const PickerSpec& spec)
{
    FileOpenParams params{};
    params.openMode = spec.openMode;
    copyText(params.filterList, spec.filterList, FILEOPEN_FILTERLIST_LENGTH - 1);
    copyText(params.title, spec.title, FILEOPEN_TITLE_LENGTH - 1);
    copyText(params.defaultFilter, spec.defaultFilter, MAXFILELENGTH - 1);
    copyText(params.defaultName, spec.defaultFilter, MAXFILELENGTH - 1);
    copyText(params.defaultDir, spec.defaultDir, MAXFILELENGTH - 1);
    copyText(params.dirCfgVar, spec.dirCfgVar, FILEOPEN_CFGVAR_LENGTH - 1);
    params.fileListId = spec.fileListId;
    return tlDialog_requestSingleFileExt(path, &params) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// ---- option windows ----
constexpr int OPTION_WINDOWS[] = {FTEEDF_CELL_DIALOG_ID,
                                  DIALOGID_TEXT_OPTIONS,
                                  DIALOGID_TEXT_STYLE_COMPONENTS,
                                  DIALOGID_LINEAR_OPTIONS,
                                  DIALOGID_LINEAR_AND_SHAPES_OPTIONS,
                                  DIALOGID_SHAPE_OPTIONS,
                                  FTECELL_HATCH_OPTIONS,
                                  DIALOGID_ELEMENT_OPTIONS,
                                  FTEDIM_DIALOG_ID,
                                  DIALOGID_3D_OBJECT_OPTIONS,
                                  FTEDIM_NOTE_DIALOG_ID,
                                  DIALOGID_ANY_ELEMENT_OPTIONS};

// The option windows that apply to a feature type.
std::vector<int> optionWindowsOf(int featureType)
{
    struct Row
    {
        int featureType;
        std::vector<int> windows;
    };
    // A window may serve two types: the text style components belong to text and note, the shape
    // options to shape and hatch. Such a window stays open when the selection moves between the
    // two types. Each id used here must also be in OPTION_WINDOWS, because
    // dialog_closeOptionWindows walks that list alone.
    static const Row ROWS[] = {
        {FEATURE_TYPE_CELL, {FTEEDF_CELL_DIALOG_ID}},
        {FEATURE_TYPE_LINEAR, {DIALOGID_LINEAR_OPTIONS, DIALOGID_LINEAR_AND_SHAPES_OPTIONS}},
        {FEATURE_TYPE_SHAPE, {DIALOGID_SHAPE_OPTIONS}},
        {FEATURE_TYPE_TEXT, {DIALOGID_TEXT_OPTIONS, DIALOGID_TEXT_STYLE_COMPONENTS}},
        {FEATURE_TYPE_ELEMENT, {DIALOGID_ELEMENT_OPTIONS}},
        {FEATURE_TYPE_DIMENSION, {FTEDIM_DIALOG_ID}},
        {FEATURE_TYPE_NOTE, {DIALOGID_TEXT_STYLE_COMPONENTS, FTEDIM_NOTE_DIALOG_ID}},
        {FEATURE_TYPE_HATCH, {DIALOGID_SHAPE_OPTIONS, FTECELL_HATCH_OPTIONS}},
        {FEATURE_TYPE_SOLID, {DIALOGID_3D_OBJECT_OPTIONS}},
        {FEATURE_TYPE_ANY, {DIALOGID_ANY_ELEMENT_OPTIONS}},
    };
    for (const Row& row : ROWS)
        if (row.featureType == featureType)
            return row.windows;
    // A type without a row has no option windows, so dialog_closeOptionWindows closes whichever
    // are open.
    return {};
}

// The option windows of the feature selected in the editor; none for a
// group or no selection.
std::vector<int> applicableOptionWindows()
{
    const DIALOG_EDITOR_OWNER* editor = state().editor;
    if (!editor || !editor->featureSelected())
        return {};
    // The type comes from the shared symbologyDialog, while the editor owner tells only whether a
    // feature is selected. Both must already describe the new selection when the windows are
    // updated.
    return optionWindowsOf(symbologyDialog.featureType);
}

// ---- the text input ----
std::u16string displayTemplates(const TChar* templates)
{
    // Makes a template list readable: "AB*`CD?" becomes "AB*; CD?". Null gives an empty text. The
    // result is for display, since it no longer contains the separator that checkTemplates splits
    // on.
    std::u16string text;
    for (const TChar* c = templates; c && *c; ++c)
        if (*c == TEMPLATE_SEPARATOR)
            text += u"; ";
        else
            text += *c;
    return text;
}

enum class Match
{
    Accepted,
    Refused,  // shown to the user; the dialog opens again
};

// Splits the templates into patterns and accepts the text when the matcher reports a match. A
// pattern the matcher rejects and a text that fits none both show a message and return Refused,
// which sends dialog_getTextModal round its loop again.
Match checkTemplates(const TChar* text, const TChar* templates, TLSTRING_WILDCARD_Level level, bool caseSensitive)
{
    int count = 0;
    const TChar separator[] = {TEMPLATE_SEPARATOR, 0};
    TChar** patterns = tlStringArray_fromStringAsList(templates, &count, nullptr, nullptr, separator, u"\"", false);
    bool matched = false;
    int index = 0;
    int status = tlStringArray_matchWithWildcards(&matched, &index, text, patterns, count, level, caseSensitive);
    // Copied before the array is freed, because the message below still needs the pattern. The
    // index is tested against count, so a failure that names no pattern gives an empty text.
    std::u16string invalid = status != 0 && index >= 0 && index < count ? patterns[index] : u"";
    tlStringArray_free(&patterns, count);
    if (status != 0) {
        tlDialog_openMessageBox(
            BOX_WARNING,
            tlFormat_stringW(u"WARNING: Invalid regular expression '%s' detected on line: %d of "
                             u"template:\n'%s'\n\nThis needs to be corrected in the CAD Standards by the "
                             u"CAD administrator.",
                             invalid.c_str(), index + 1, templates)
                .c_str(),
            MSGBOX_ICON_Warning);
        return Match::Refused;
    }
    if (matched)
        return Match::Accepted;
    // Both wordings take the same two arguments in the same order, the text and then the
    // templates, so one format call serves either. The plural form is used from two patterns on.
    const TChar* pattern = count > 1 ? u"Input Error: The string:\n '%s'\ndoes not match any of the required "
                                       u"formats:\n '%s'.\n\nPlease enter the string again."
                                     : u"Input Error: The string:\n '%s'\ndoes not match the required format:\n "
                                       u"'%s'.\n\nPlease enter the string again.";
    tlDialog_openMessageBox(BOX_WARNING, tlFormat_stringW(pattern, text, displayTemplates(templates).c_str()).c_str(),
                            MSGBOX_ICON_Warning);
    return Match::Refused;
}

// The newest accepted text first, once.
void addToHistory(const TChar* text)
{
    // Keeps the history as one narrow string with a newline after each entry: adding "C" to
    // "A\nB\n" gives "C\nA\nB\n". A text already in the list leaves it unchanged and is not moved
    // to the front.
    std::string narrow = tlConv_toNarrow(text);
    // A reference to the pointer itself, so that freeing and adding below update the setting and
    // not a local copy.
    char*& history = gSettings.dialog.chooseText.cPreviousUserEntriesP;
    if (history && tlStringAsList_isMemberAExt(history, narrow.c_str(), "\n", nullptr, "\"", false))
        return;
    // The new list is put together before the old one is freed, since it is built from the old
    // text.
    std::string entries = narrow + "\n" + (history ? history : "");
    tlStringDynamic_freeA(&history);
    tlStringDynamic_addA(&history, entries.c_str());
}

// ---- level strings ----
struct MaskDeleter
{
    // Lets LevelMask release its mask on every return path. The library call takes the address of
    // a pointer, and here that is the address of the deleter's own parameter.
    void operator()(BitMask* mask) const { tlLevel_destroyLevelMask(&mask); }
};
using LevelMask = std::unique_ptr<BitMask, MaskDeleter>;

// The ids of the levels displayed in the current view.
LevelMask displayedLevels(DgnModelRef* model)
{
    LevelMask mask(tlLevel_createLevelIDMask(model, false, false, false));
    if (!mask)
        return nullptr;
    LevelIterator* iterator = nullptr;
    // Without an iterator the mask is returned as it was created, with no displayed level added.
    // Callers see null only when the mask itself could not be made.
    if (mdlLevelIterator_create(&iterator, model) != SUCCESS)
        return mask;
    // LEVEL_NULL_ID marks the end of the iteration. Level id n is kept at bit n - 1, so id 1 sets
    // bit 0. Display is tested in the current view, so the result depends on which view is active
    // at the call.
    for (LevelId id = mdlLevelIterator_getFirst(iterator); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(iterator))
        if (tlLevel_isLevelDisplayed(model, tcb->currentView, id))
            mdlBitMask_setBit(mask.get(), id - 1, true);
    mdlLevelIterator_free(&iterator);
    return mask;
}

// Reads the text as level ids and counts the bits set, so a level listed twice counts once. Text
// that cannot be turned into a mask gives 0.
int countLevels(const TChar* levels, DgnModelRef* model)
{
    LevelMask mask(tlLevel_createLevelIDMask(model, false, false, false));
    if (!mask || tlLevel_buildMaskFromRangeString(levels, mask.get(), 1) != TLLIB_SUCCESS)
        return 0;
    return static_cast<int>(mdlBitMask_getNumBitsSet(mask.get()));
}

// The level names of a numeric range list: by ids when the model reads the
// members as ids, else by codes. Null when the text is no range list.
TChar* namesOfRangeList(const TChar* levels, DgnModelRef* model)
{
    // The check counts how many members can be read as codes, as ids and as names. A list made up
    // of names alone leaves codes and ids at 0 and returns null, and dialog_getLevelNames then
    // shows the text as it stands.
    int codes = 0, ids = 0, names = 0;
    if (tlLevel_checkLevelListString(levels, model, &codes, &ids, &names, true, false, nullptr, 100) != TLLIB_SUCCESS ||
        (codes == 0 && ids == 0))
        return nullptr;
    // Ids win when members count as both: with codes 2 and ids 2 the list is read by ids. Codes
    // are used only when no member is an id.
    bool byIds = ids > 0;
    LevelMask mask(byIds ? tlLevel_createLevelIDMask(model, false, false, false)
                         : tlLevel_createLevelCodeMask(model, false, false, false));
    // The last argument must fit the kind of mask created above: 1 fills an id mask and 0 a code
    // mask. Mixing them would set bits that the name builders below read as other levels.
    if (!mask || tlLevel_buildMaskFromRangeString(levels, mask.get(), byIds ? 1 : 0) != TLLIB_SUCCESS)
        return nullptr;
    // Stays null unless a builder fills it. The text is allocated by the library, and the caller
    // releases it with dlmSystem_mdlFree, as dialog_getLevelNames does.
    TChar* result = nullptr;
    if (byIds)
        tlLevel_buildNamesFromIDMask(&result, mask.get(), model, true);
    else
        tlLevel_buildNamesFromCodeMask(&result, mask.get(), model, true);
    return result;
}

// Finds a list box by dialog and item id. A dialog that is not open and a dialog without that item
// both give null.
RawItemHdr* listItem(int dialogId, int itemId)
{
    MSDialog* dialog = mdlDialog_find(dialogId, nullptr);
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, itemId, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}
}  // namespace

// Hands out the live blocks, not a copy: what is written through this pointer while a chooser runs
// is what the chooser function reads once runModal returns.
DIALOG_CHOOSER_STATE* dialog_getChooserState() { return &state().choosers; }

// Stores the pointer without taking ownership. The owner has to stay alive while it is registered,
// and registering null withdraws it.
void dialog_setEditorOwner(const DIALOG_EDITOR_OWNER* owner) { state().editor = owner; }

void dialog_setDraftingOwner(const DIALOG_DRAFTING_OWNER* owner) { state().drafting = owner; }

// The namer is optional. Without one, dialog_browseForCellLibrary returns the full path even when
// attachName is set.
void dialog_setCellLibraryNamer(DIALOG_CellLibraryNamer namer) { state().cellLibraryNamer = namer; }

// ---- file pickers ------------------------------------------------------------------------
int dialog_browseForAnyFile(TChar* out, const TChar* filter, const TChar* title, const TChar* defaultDir, int openMode,
                            int fileListId)
{
    if (!out || !filter || !title)
        return TLLIB_ERROR;
    // The values follow the field order of PickerSpec. No default filter and no directory variable
    // are given, so the name field starts empty and the start directory comes from defaultDir
    // alone.
    return pickFile(out, {filter, title, nullptr, defaultDir, nullptr, openMode, fileListId});
}

// path is both the library to start from and the result. The picker works on a separate buffer, so
// cancelling leaves path as it was. On success up to MAXFILELENGTH - 1 characters are written to
// it.
int dialog_browseForCellLibrary(TChar* path, bool attachName)
{
    if (!path)
        return TLLIB_ERROR;
    TChar start[MAXFILELENGTH] = {};
    if (path[0])
        tlConfig_getSingleExpandedPath(start, path, MAXFILELENGTH);
    int status = pickFile(start, {u"*.cel,MicroStation Cell Libraries [*.cel]", u"Find Cell Library", u"*.cel", nullptr,
                                  u"MS_CELL", FILEOPEN_MODE_OPEN, CELL_LIBRARY_LIST_ID});
    if (status != TLLIB_SUCCESS)
        return status;
    DIALOG_CellLibraryNamer namer = state().cellLibraryNamer;
    // The tests run from left to right, and a successful namer has already written path. In the
    // other cases, with no name wanted, no namer registered or a namer that failed, the full path
    // is copied instead.
    if (!attachName || !namer || namer(path, start) != TLLIB_SUCCESS)
        copyText(path, start, MAXFILELENGTH - 1);
    return TLLIB_SUCCESS;
}

int dialog_browseForDGNFile(TChar* path, const TChar* searchPath, bool shortName)
{
    if (!path)
        return TLLIB_ERROR;
    TChar chosen[MAXFILELENGTH] = {};
    copyText(chosen, path, MAXFILELENGTH - 1);
    // searchPath is the start directory only when path is empty. Otherwise the present file is
    // passed in through chosen, and no default directory is set. As chosen is a copy, cancelling
    // leaves path untouched.
    int status = pickFile(chosen, {u"*.dgn,MicroStation Design Files [*.dgn],*.dwg,AutoCAD Drawing Files [*.dwg]",
                                   u"Find Design File", u"*.dgn", path[0] ? nullptr : searchPath, nullptr,
                                   FILEOPEN_MODE_OPEN, DESIGN_FILE_LIST_ID});
    if (status != TLLIB_SUCCESS)
        return status;
    // With shortName the result is shortened against searchPath. If that is not possible, the full
    // path is returned and the call still succeeds.
    if (!shortName || !searchPath || tlFile_getShortestPath(path, chosen, searchPath) != TLLIB_SUCCESS)
        copyText(path, chosen, MAXFILELENGTH - 1);
    return TLLIB_SUCCESS;
}

int dialog_browseForTextOrCSVFile(TChar* out, const TChar* title, int openMode, int fileListId)
{
    if (!out || !title)
        return TLLIB_ERROR;
    return pickFile(out, {u"*.csv, Comma Separated Values [*.CSV], *.txt, ASCII Text File [*.TXT]", title, u"*.csv",
                          nullptr, nullptr, openMode, fileListId});
}

// ---- windows and texts -------------------------------------------------------------------
int dialog_closeIfOpen(int dialogId)
{
    MSDialog* dialog = mdlDialog_find(dialogId, nullptr);
    // A dialog that is not open counts as success, so callers can close ids without testing them
    // first.
    return dialog ? mdlDialog_close(dialog) : TLLIB_SUCCESS;
}

// Searches depth first and returns the first match. An itemType of 0 accepts any type, so the id
// alone decides, and a null dialog ends the search with null.
RawItemHdr* dialog_findItem(MSDialog* dialog, int itemType, int itemId)
{
    if (!dialog)
        return nullptr;
    for (DialogItem* item : dialog->items) {
        RawItemHdr* raw = item ? item->rawItemP : nullptr;
        if (!raw)
            continue;
        // Tested before the tab pages are entered, so a tab page list can itself be the item
        // sought.
        if (raw->id == itemId && (itemType == 0 || raw->itemType == itemType))
            return raw;
        if (raw->itemType != DITEM_TabPageList)
            continue;
        // Each page is searched like a dialog of its own, which also reaches page lists nested
        // inside pages.
        for (int i = 0; i < mdlDialog_tabPageListGetNPages(raw); ++i)
            if (RawItemHdr* found = dialog_findItem(mdlDialog_tabPageListGetPageByIndex(raw, i), itemType, itemId))
                return found;
    }
    return nullptr;
}

void dialog_closeAllWindows(bool mainDialogs, bool drafting)
{
    // False closes every option window and does not ask the editor to show its options again,
    // which would open windows in the middle of closing them.
    dialog_closeOptionWindows(false);
    dialog_closeIfOpen(HISTO_DIALOG_ID);
    // Relies on the message box ids being consecutive from TLDIALOG_MSGBOX_NONMODAL to
    // TLDIALOG_MSGBOX_PUSHBUTTONS. An id outside that range would have to be closed separately.
    for (int box = TLDIALOG_MSGBOX_NONMODAL; box <= TLDIALOG_MSGBOX_PUSHBUTTONS; ++box)
        dialog_closeIfOpen(box);
    for (int id : {TOOLSDIALOG_ELEMENTINFO_ID, SCANAREA_DIALOG_ID, TOOLSDRAWINGSCALE_DIALOG, ABOUT_DIALOG_ID,
                   DIALOGID_DISPLAY_TOOL, WATERMARKDIALOG_ID})
        dialog_closeIfOpen(id);
    if (mainDialogs)
        for (int id : {FTEDIALOG_ID, CONFORMDIALOG_ID, REPORTDIALOG_ID, REPORTOPTS_DIALOG_ID, USERSDIALOG_ID,
                       ADMINDIALOG_ID, DISCIPLINEDIALOG_MANAGER})
            dialog_closeIfOpen(id);
    // The drafting dialogs also have consecutive ids, counted from DRAFT_DIALOG_FIRST_ID. The cell
    // chooser is not among them and is reached through the drafting owner, if one is registered.
    if (drafting) {
        for (int index = 0; index < DRAFT_DIALOG_COUNT; ++index)
            dialog_closeIfOpen(DRAFT_DIALOG_FIRST_ID + index);
        const DIALOG_DRAFTING_OWNER* owner = state().drafting;
        if (MSDialog* chooser = owner ? owner->cellChooser() : nullptr)
            mdlDialog_close(chooser);
    }
}

// With keep, windows that suit the selected feature are refreshed and the others are closed. Going
// from a text feature to a note, for example, refreshes the text style components and closes the
// text options. Without keep the applicable list is empty, so all of them close.
void dialog_closeOptionWindows(bool keep)
{
    std::vector<int> applicable = keep ? applicableOptionWindows() : std::vector<int>{};
    bool closedAny = false;
    for (int id : OPTION_WINDOWS) {
        MSDialog* window = mdlDialog_find(id, nullptr);
        if (!window)
            continue;
        if (std::find(applicable.begin(), applicable.end(), id) != applicable.end())
            mdlDialog_itemsSynch(window);
        else {
            mdlDialog_close(window);
            closedAny = true;
        }
    }
    // Options are shown again only if a window was closed here. A user who had none open does not
    // get one merely by selecting another feature.
    if (keep && closedAny && state().editor)
        state().editor->showOptions();
}

// Null leaves the shown text as it is; an empty string has to be passed to clear it.
void dialog_displayMLText(MSDialog* dialog, int itemId, const TChar* text)
{
    if (dialog && text)
        tlDialog_setMLText(dialog, itemId, text);
}

void dialog_displayFocusMLText(MSDialog* dialog, const TChar* text)
{
    dialog_displayMLText(dialog, ITEMID_FOCUS_HELP_TEXT, text);
}

// Tests three of the dialogs that dialog_closeAllWindows treats as main ones. An open report
// options, users, administration or discipline window does not count here.
bool dialog_findMainWindows()
{
    for (int id : {FTEDIALOG_ID, CONFORMDIALOG_ID, REPORTDIALOG_ID})
        if (mdlDialog_find(id, nullptr))
            return true;
    return false;
}

bool dialog_checkIfReadOnly() { return false; }

int dialog_noListBoxRow(const TChar* text)
{
    std::u16string ending = text && text[0] ? tlFormat_stringW(u" %s.", text) : u".";
    return tlDialog_openMessageBox(
        BOX_INFO, tlFormat_stringW(u"Please select a listbox row%s before continuing.", ending.c_str()).c_str(),
        MSGBOX_ICON_Information);
}

// ---- choosers ------------------------------------------------------------------------------
int dialog_getCellFromSelector(TChar* cellName, TChar* description, bool displayFlag1, bool displayFlag2,
                               const TChar* library, const TChar* descriptionIn, bool* trueScale, bool* scaleLock,
                               int drawingScaleMode, DPoint3d* scale, bool allowX, bool allowY, bool allowZ,
                               const TChar* text1, const TChar* text2, const TChar* text3, int value1, int value2,
                               MSElementDescr* element, DgnModelRef* model)
{
    if (!cellName || !description)
        return TLLIB_ERROR;
    DIALOG_CELL_CHOOSER& cell = state().choosers.cell;
    // Resets the whole block, so nothing from an earlier selection shows through in fields this
    // caller leaves out.
    cell = {};
    copyText(cell.cellName, cellName, 511);
    copyText(cell.library, library, 511);
    copyText(cell.description, descriptionIn, TEXT_LIMIT);
    cell.displayFlag1 = displayFlag1;
    cell.displayFlag2 = displayFlag2;
    // The optional in-out pointers may be null. A missing flag goes in as false, and a missing
    // scale below as 1.0 on each axis.
    cell.trueScale = trueScale && *trueScale;
    // Drawing-scale mode 0 locks the scale, mode 1 frees it, others keep
    // the caller's choice.
    cell.scaleLock = drawingScaleMode == 0 ? true : drawingScaleMode == 1 ? false : (scaleLock && *scaleLock);
    cell.drawingScaleMode = drawingScaleMode;
    cell.scale = scale ? *scale : DPoint3d{1.0, 1.0, 1.0};
    cell.allowX = allowX;
    cell.allowY = allowY;
    cell.allowZ = allowZ;
    copyText(cell.text1, text1, TEXT_LIMIT);
    copyText(cell.text2, text2, TEXT_LIMIT);
    copyText(cell.text3, text3, TEXT_LIMIT);
    cell.value1 = value1;
    cell.value2 = value2;
    cell.element = element;
    cell.model = model;
    // Leaving here writes nothing back, so after Cancel the caller's name, description, flags and
    // scale are unchanged.
    if (!runModal(CONFORMCELLSETTINGS_DIALOG))
        return TLLIB_ERROR;
    copyText(cellName, cell.cellName, 511);
    copyText(description, cell.description, TEXT_LIMIT);
    if (trueScale)
        *trueScale = cell.trueScale;
    if (scaleLock)
        *scaleLock = cell.scaleLock;
    if (scale)
        *scale = cell.scale;
    return TLLIB_SUCCESS;
}

namespace {
// Shared by the colour, style and weight choosers, which differ in the dialog they open. All three
// use the same block, so one has to finish before the next starts. text is the input as well as
// the result and changes only on OK.
int chooseRange(int dialogId, TChar* text, int value, DgnModelRef* model, int length)
{
    if (!text || length <= 0)
        return TLLIB_ERROR;
    DIALOG_RANGE_CHOOSER& range = state().choosers.range;
    range = {};
    copyText(range.text, text, RANGE_LIMIT);
    range.value = value;
    range.model = model;
    if (!runModal(dialogId))
        return TLLIB_ERROR;
    copyText(text, range.text, length);
    return TLLIB_SUCCESS;
}
}  // namespace

int dialog_getColourRanges(TChar* text, int value, DgnModelRef* model, int length)
{
    return chooseRange(DIALOGID_COLOUR_RANGES, text, value, model, length);
}

int dialog_getStyleRanges(TChar* text, int value, DgnModelRef* model, int)
{
    return chooseRange(DIALOGID_STYLE_RANGES, text, value, model, RANGE_LIMIT);
}

int dialog_getWeightRanges(TChar* text, int value, DgnModelRef* model, int length)
{
    return chooseRange(DIALOGID_WEIGHT_RANGES, text, value, model, length);
}

int dialog_getLevelMap(TChar* text, int, int value)
{
    if (!text)
        return TLLIB_ERROR;
    // The level map has a block of its own, so running it does not disturb the contents of the
    // colour, style and weight choosers' block.
    DIALOG_RANGE_CHOOSER& map = state().choosers.levelMap;
    map = {};
    copyText(map.text, text, RANGE_LIMIT);
    map.value = value;
    if (!runModal(DIALOGID_LEVEL_MAP))
        return TLLIB_ERROR;
    copyText(text, map.text, RANGE_LIMIT);
    return TLLIB_SUCCESS;
}

// *levels is a dynamic string owned by the caller. It is replaced on OK and kept on Cancel, and
// the two counts are likewise set only on OK.
int dialog_getLevelNames(TChar** levels, DgnModelRef* model, int display1, int display2, int display3, int display4,
                         int* count1, int* count2)
{
    if (!levels)
        return TLLIB_ERROR;
    DIALOG_LEVEL_NAMES_CHOOSER& chooser = state().choosers.levelNames;
    // Frees the list a cancelled run left in the block. This must come before the reset, which
    // would drop the pointer and leak the text.
    tlStringDynamic_free(&chooser.levels);
    chooser = {};
    chooser.model = model;
    chooser.display[0] = display1;
    chooser.display[1] = display2;
    chooser.display[2] = display3;
    chooser.display[3] = display4;
    // A numeric range list is shown as level names, and anything else goes in unchanged. The block
    // takes its own copy of the text, which is why names can be freed right after it is added.
    TChar* names = *levels ? namesOfRangeList(*levels, model) : nullptr;
    tlStringDynamic_add(&chooser.levels, names ? names : (*levels ? *levels : u""));
    if (names)
        dlmSystem_mdlFree(names);
    if (!runModal(DIALOGID_LEVEL_NAMES))
        return TLLIB_ERROR;
    // The chooser's string passes to the caller without a copy, so the caller's old one is freed
    // first.
    tlStringDynamic_free(levels);
    *levels = chooser.levels;
    // Clears the block's pointer, because the caller now owns the string and the next run would
    // otherwise free it.
    chooser.levels = nullptr;
    if (count1)
        *count1 = chooser.count1;
    if (count2)
        *count2 = chooser.count2;
    return TLLIB_SUCCESS;
}

int dialog_browseForFeatureTables(TChar** tables, const TChar* database, int mode, const void* filter, void* extra)
{
    if (!tables)
        return TLLIB_ERROR;
    // An unknown mode also frees the caller's list, unlike the other error returns here, which
    // leave it alone.
    if (mode != 0 && mode != 1) {
        tlStringDynamic_free(tables);
        return TLLIB_ERROR;
    }
    // Mode 0 needs an active connection, so a database that is not yet active is attached first.
    // If that fails, its status is returned and the chooser does not open. Mode 1 skips this step.
    if (mode == 0 && database && !tlDB_isDBActive(database)) {
        const CONFIG_FILE_LISTS& lists = gSettings.config.lists;
        if (int status = tlDB_attachDatabase(database, lists.pFileDsnDir); status != TLLIB_SUCCESS)
            return status;
    }
    DIALOG_FEATURE_TABLES_CHOOSER& chooser = state().choosers.featureTables;
    tlStringDynamic_free(&chooser.tables);
    chooser = {};
    chooser.database = const_cast<TChar*>(database);
    chooser.mode = mode;
    chooser.filter = filter;
    chooser.extra = extra;
    // The caller's present tables go in as the starting selection. With none, the block's list
    // stays null.
    if (*tables)
        tlStringDynamic_add(&chooser.tables, *tables);
    if (!runModal(DIALOGID_FEATURE_TABLES))
        return TLLIB_ERROR;
    tlStringDynamic_free(tables);
    *tables = chooser.tables;
    // Ownership has moved to the caller, as in dialog_getLevelNames, so the block must let go of
    // the list.
    chooser.tables = nullptr;
    return TLLIB_SUCCESS;
}

int dialog_getTextModal(TChar* out, const TChar* templates, const TChar* helpFile, const TChar* initial,
                        const TChar* helpText, const TChar* prompt, TLSTRING_WILDCARD_Level wildcardLevel, bool check,
                        const TChar* trimBefore, const TChar* trimAfter, const TChar* split, const TChar* separators,
                        const TChar* quotes, bool caseSensitive, MSElementDescr* element, DgnModelRef* model)
{
    if (!out)
        return TLLIB_ERROR;
    DIALOG_TEXT_CHOOSER& chooser = state().choosers.text;
    chooser = {};
    // The templates are kept in two forms: a readable one with "; " between the patterns, and
    // below it the raw list with its separators.
    copyText(chooser.templates, displayTemplates(templates).c_str(), 1023);
    copyText(chooser.patterns, templates, 1023);
    chooser.check = check;
    copyText(chooser.text, initial, TEXT_LIMIT);
    copyText(chooser.helpFile, helpFile, TEXT_LIMIT);
    copyText(chooser.prompt, prompt, TEXT_LIMIT);
    copyText(chooser.helpText, helpText, RANGE_LIMIT);
    copyText(chooser.trimBefore, trimBefore, 31);
    copyText(chooser.trimAfter, trimAfter, 31);
    copyText(chooser.split, split, 31);
    copyText(chooser.separators, separators, 31);
    copyText(chooser.quotes, quotes, 31);
    chooser.wildcardLevel = wildcardLevel;
    chooser.caseSensitive = caseSensitive;
    chooser.element = element;
    chooser.model = model;
    // Runs until the text is accepted or the user cancels. The block is not reset between rounds,
    // so a refused text is still in it when the dialog opens again.
    for (;;) {
        if (!runModal(DIALOGID_TEXT_INPUT))
            return TLLIB_ERROR;
        // Without check, or with null or empty templates, any text is accepted and no pattern is
        // evaluated.
        if (!check || !templates || !templates[0] ||
            checkTemplates(chooser.text, templates, wildcardLevel, caseSensitive) == Match::Accepted)
            break;
    }
    copyText(out, chooser.text, TEXT_LIMIT);
    // Reached only with an accepted text, so refused and cancelled entries stay out of the
    // history.
    addToHistory(chooser.text);
    return TLLIB_SUCCESS;
}

// ---- level strings and list boxes ---------------------------------------------------------
int dialog_levelStringSetByMode(DgnModelRef* model, TChar* out, int mode, const TChar* levels, int length,
                                int* selected, int* total)
{
    // Mode 0 takes the levels displayed in the current view, mode 1 a mask created with its first
    // flag set, and mode 2 the caller's own text.
    if (!out || length <= 0 || mode < 0 || mode > 2)
        return TLLIB_ERROR;
    int count = 0;
    if (mode == 2) {
        copyText(out, levels, length);
        // Counts the copy in out, not the input, so the number fits the text returned even when
        // the copy was cut at length. Text that is no level list counts 0, and the call still
        // succeeds.
        count = countLevels(out, model);
    } else {
        LevelMask mask =
            mode == 1 ? LevelMask(tlLevel_createLevelIDMask(model, true, false, false)) : displayedLevels(model);
        if (!mask)
            return TLLIB_ERROR;
        TChar* text = nullptr;
        if (tlLevel_buildLevelIDRangeString(&text, model, mask.get(), true, 0, false, false) != TLLIB_SUCCESS)
            text = nullptr;
        // When no range text could be built, the result reads "<NONE>" and the call still
        // succeeds.
        copyText(out, text ? text : u"<NONE>", length);
        if (text)
            dlmSystem_mdlFree(text);
        count = static_cast<int>(mdlBitMask_getNumBitsSet(mask.get()));
    }
    if (selected)
        *selected = count;
    if (total)
        *total = mdlLevelTable_getLevelCount(model);
    return TLLIB_SUCCESS;
}

RawItemHdr* dialog_getListBoxFromLevelList()
{
    struct LevelList
    {
        int dialogId;
        int itemId;
    };
    static const LevelList LISTS[] = {
        {DIALOGID_LEVEL_MAP, 42220},     {DIALOGID_LEVEL_NAMES, 36818},
        {DIALOGID_COLOUR_RANGES, 36819}, {DIALOGID_WEIGHT_RANGES, 36820},
        {DIALOGID_STYLE_RANGES, 36821},  {TLDIALOG_MSGBOX_LISTSELECT, TLDIALOG_MSGBOX_ITEM_LIST},
    };
    // The first open dialog in table order decides. If it lacks its list box, the result is null
    // and later rows are not tried.
    for (const LevelList& list : LISTS)
        if (mdlDialog_find(list.dialogId, nullptr))
            return listItem(list.dialogId, list.itemId);
    return nullptr;
}

namespace {
RawItemHdr* editorFeatureList()
{
    const DIALOG_EDITOR_OWNER* editor = state().editor;
    return editor ? editor->featureList() : nullptr;
}

RawItemHdr* draftFeatureList(int record)
{
    const DIALOG_DRAFTING_OWNER* drafting = state().drafting;
    return drafting ? drafting->featureList(record) : nullptr;
}
}  // namespace

RawItemHdr* dialog_getLastToolRawItemP(int* index)
{
    // Set first, so the caller reads -1 whenever no list is found.
    if (index)
        *index = -1;
    // The tool last used, when it is still open; else the editor, else the
    // current drafting dialog.
    int last = gSettings.lastToolIndex;
    RawItemHdr* item = last == EDITOR_LIST_INDEX ? editorFeatureList() : draftFeatureList(last);
    // last changes together with item, so the index returned names the list returned. If the last
    // tool was drafting record 3, now closed, and the editor is open, the result is the editor's
    // list with index -2.
    if (!item && (item = editorFeatureList()) != nullptr)
        last = EDITOR_LIST_INDEX;
    if (!item) {
        // Without a drafting owner the record is -1, and draftFeatureList then returns null as
        // well.
        last = state().drafting ? state().drafting->currentRecord() : -1;
        item = draftFeatureList(last);
    }
    if (item && index)
        *index = last;
    return item;
}

int dialog_listBoxImportTextFile(const TChar* file, RawItemHdr* listBox, const TChar* separators,
                                 const int* columnWidths, bool displayText)
{
    if (!file || !listBox)
        return TLLIB_ERROR;
    TLTextFile text{};
    if (tlTextFile_open(&text, file, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The status is held back so that the file is closed whether or not the import succeeded.
    int status = tlListBox_importFromTextFile(&text, listBox, separators, columnWidths, displayText);
    tlTextFile_close(&text);
    return status;
}

int dialog_resizeTreeBox(MSDialog*, RawItemHdr*, int, int) { return TLLIB_ERROR; }

namespace {
constexpr int LIST_MARGIN = 12;
// Height of a list row as a multiple of the dialog's font height: a font 20 pixels high gives rows
// of 23.4 pixels.
constexpr double ROW_HEIGHT_FACTOR = 1.17;

// The average display width (pixels) of a column's visible cells.
int averageCellWidth(MSDialog* dialog, RawItemHdr* listBox, int column)
{
    ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
    int first = 0, last = -1;
    if (!model || mdlDialog_listBoxGetDisplayRange(&first, &last, listBox) != SUCCESS)
        return 0;
    // Keeps the display range inside the model, so rows past the end are not asked for. An empty
    // list makes last -1, and the loop does not run.
    last = std::min(last, mdlListModel_getRowCount(model) - 1);
    int sum = 0, cells = 0;
    for (int row = std::max(first, 0); row <= last; ++row) {
        const WChar* text = nullptr;
        ListCell* cell = mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(model, row), column);
        // Cells without text are left out of the count, so they do not pull the average down.
        if (cell && mdlListCell_getDisplayText(cell, &text) == SUCCESS && text) {
            sum += mdlDialog_stringWidth(dialog, text);
            ++cells;
        }
    }
    // 0 says that no visible cell had text. fitColumns takes it as a mark and gives such a column
    // an equal share.
    return cells ? sum / cells : 0;
}

// Column widths (pixels) fitted to the item's width: each column takes its
// contents, wide columns give their excess back toward equal shares, and
// the width left over is spread equally.
std::vector<int> fitColumns(MSDialog* dialog, RawItemHdr* listBox, int itemWidth)
{
    int columns = mdlDialog_listBoxGetNColumns(listBox);
    std::vector<int> widths(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        const WChar* title = nullptr;
        int current = 0;
        mdlDialog_listBoxGetColInfo(&current, &title, listBox, c);
        int header = title ? mdlDialog_stringWidth(dialog, title) : 0;
        int contents = averageCellWidth(dialog, listBox, c);
        // The average contents plus a margin, but at least the header's width. With contents 50
        // and header 70 the column gets max(62, 70) = 70.
        widths[static_cast<size_t>(c)] = contents ? std::max(contents + LIST_MARGIN, header) : 0;
    }
    int share = (itemWidth - 2 * LIST_MARGIN) / std::max(columns, 1);
    // Adds up the widths afresh at each call, because the steps below change them in between.
    auto sum = [&] {
        int total = 0;
        for (int w : widths)
            total += w;
        return total;
    };
    int available = itemWidth - 2 * LIST_MARGIN;
    if (sum() > available || std::any_of(widths.begin(), widths.end(), [&](int w) { return w > share; })) {
        // Only the overflow is cut, from left to right, and no column falls below share. With
        // itemWidth 424 and four columns, available is 400 and share 100. Widths 200, 150, 60 and
        // 50 sum to 460, so 60 is cut: the first column drops to 140, nothing is left to cut from
        // the second, and the sum is 400.
        int excess = std::max(sum() - available, 0);
        for (int& w : widths)
            if (w > share && excess > 0) {
                int cut = std::min(w - share, excess);
                w -= cut;
                excess -= cut;
            }
    }
    // Runs after the cut, so columns without text get a full share and are not reduced. This can
    // raise the sum above available, and then spread is not positive and nothing is added.
    for (int& w : widths)
        if (w == 0)
            w = share;
    // With three columns and available 300, widths 80, 60 and 0 become 80, 60 and 100. The 60 left
    // over gives each 20 more, so they end at 100, 80 and 120. A remainder of the integer division
    // stays unused.
    int spread = (available - sum()) / std::max(columns, 1);
    if (spread > 0)
        for (int& w : widths)
            w += spread;
    return widths;
}
}  // namespace

// width and height are the right and bottom limits in pixels, measured in the same coordinates as
// the item's rectangle. The list keeps its top left corner and grows or shrinks toward them.
int dialog_resizeListBox(MSDialog* dialog, RawItemHdr* listBox, int width, int height)
{
    if (!dialog)
        return TLLIB_ERROR;
    if (!listBox) {
        // Without a list box given, the one with the shared id is taken. A dialog that has no such
        // item ends in the error return below.
        DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, VIEWREP_LIST_ID, 0);
        listBox = item ? item->rawItemP : nullptr;
    }
    BSIRect rect{};
    if (!listBox || mdlDialog_rItemRectGet(&rect, listBox) != SUCCESS)
        return TLLIB_ERROR;
    // Pixels here; the item's extent is set in dialog coordinates.
    int itemWidth = width - rect.origin.x - LIST_MARGIN;
    // The bottom edge is kept from rising above the top, so a height smaller than the item's
    // origin gives an extent of zero height, not a negative one.
    BSIRect extent{{mdlDialog_toDCoord(dialog, rect.origin.x), mdlDialog_toDCoord(dialog, rect.origin.y)},
                   {mdlDialog_toDCoord(dialog, rect.origin.x + itemWidth),
                    mdlDialog_toDCoord(dialog, std::max(height, rect.origin.y))}};
    mdlDialog_rItemExtentSet(listBox, &extent);
    // Whole rows that fit below the item's top. With height 500, top 30 and a font of 20, 470 /
    // 23.4 gives 20 rows. The max below keeps at least one.
    int rows = static_cast<int>((height - rect.origin.y) / (ROW_HEIGHT_FACTOR * mdlDialog_fontHeight(dialog)));
    UInt32 attributes = 0;
    // The attributes are read first so that the call below can hand them back unchanged and alter
    // only the row count.
    mdlDialog_listBoxGetInfo(&attributes, nullptr, listBox);
    mdlDialog_listBoxSetInfo(listBox, attributes, std::max(rows, 1), false);
    // A list with a single column keeps its column settings, since there is nothing to balance.
    if (mdlDialog_listBoxGetNColumns(listBox) >= 2) {
        std::vector<int> widths = fitColumns(dialog, listBox, itemWidth);
        for (size_t c = 0; c < widths.size(); ++c) {
            const WChar* title = nullptr;
            int current = 0;
            mdlDialog_listBoxGetColInfo(&current, &title, listBox, static_cast<int>(c));
            // Copies the title, because the pointer read above refers to text held by the list
            // box, which the next call sets anew. A column without a title passes null again.
            std::u16string keptTitle = title ? title : u"";
            mdlDialog_listBoxSetColInfo(listBox, static_cast<int>(c), mdlDialog_toDCoord(dialog, widths[c]),
                                        title ? keptTitle.c_str() : nullptr, false);
        }
    }
    // Comes last, once the extent, the row count and the column widths are all in place.
    mdlDialog_listBoxNRowsChanged(listBox);
    return TLLIB_SUCCESS;
}
