// draftChooseCellHooks: the cell chooser dialog, its hooks and key-ins.
#include "draftChooseCellHooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "draftChooseCell.h"
#include "feature.h"
#include "featureKeyin.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlDialogMenu.h"
#include "mdlFileDialog.h"
#include "mdlInput.h"
#include "mdlParamsActive.h"
#include "mdlStringList.h"
#include "msCfgVar.h"
#include "msOutput.h"
#include "msWindow.h"
#include "symbologyTypes.h"
#include "tlCell.h"
#include "tlComboBox.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlInput.h"
#include "tlParams.h"
#include "tlString.h"
#include "tlStringList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tlWindow.h"
#include "toolsDrawingScale.h"

// Runs the cell chooser: a drafting feature's settings become presets, a library's cells fill a
// two-column string list, and a chosen cell is placed by key-ins sent to the host. Hooks and
// key-ins share one settings record, which steers filling, layout and drawing, so most steps first
// write the record and then call the next stage. A change of library passes through filling,
// showing and hiding, layout, placement and drawing in that order. Pictures are held by row, so
// whatever changes the rows must also free the pictures.
const TChar DRAFTCHOOSECELL_DOCKED_NOTE[] =
    u"The cell library, string filter and display settings are hidden when the Trelvamond Cell Selector window is "
    u"docked. To access these settings again, right-click on the cell preview button and use the pop-up menu.";

namespace {
using Text = std::u16string;

// The string list is flat: row r keeps its name at member 2r and its description at 2r + 1, so row
// 3 is members 6 and 7. Code that inserts, deletes or searches must work in steps of this size.
constexpr int MEMBERS_PER_ROW = 2;
constexpr int KEYIN_SOURCE = 416;  // the chooser's key-ins come from a dialog
constexpr UInt32 CREATE_ATTRIBUTES = 0x478248;
constexpr int DEFAULT_WIDTH = 420, DEFAULT_HEIGHT = 240;  // dialog units, taken as pixels
constexpr int ACTIVEPARAM_SCALE = 38;
// Bits of the filter mode: 3 searches both columns, and a mode with neither bit leaves the list
// unfiltered.
constexpr int FILTER_NAME = 1, FILTER_DESCRIPTION = 2;
constexpr int LIST_MIN_WIDTH = 500, LIST_MIN_HEIGHT = 300;  // pixels
constexpr int TOO_SMALL = 72;                               // dialog units
constexpr int ROW_HEIGHT = 14;
constexpr int TINY = 30;  // a window moved to 30 x 30 keeps its layout
constexpr int DOCKED_NOTE_PRIORITY = OUTPUTMESSAGE_PRIORITY_Info;
constexpr WChar CACHE_NAME[] = u"TrelvamondDraftCellSelector";

// The library last shown (wide path, empty at start).
struct ChooserState
{
    // Compared with the record's library in draftChooseCell_libraryChanged to tell whose settings
    // must be written before the new library's are read.
    Text lastLibrary;
};

ChooserState& state()
{
    static ChooserState s;
    return s;
}

DRAFT_CHOOSE_CELL& chooser() { return gSettings.dialog.draft.chooseCell; }

// The chooser's record keeps cell names, descriptions and libraries in
// fixed-size fields: a longer text is stored up to its last whole character
// (tlConv_toNarrowN), as the field can hold no more.

// The dialog's fields are as long as the host's cell and library names take:
// a longer text is cut to the field (intended).
void copyNarrow(char* field, size_t size, const char* text)
{
    // Clearing the whole field first leaves a terminator behind the at most size - 1 characters
    // copied. The text must therefore not point into the field itself, as it would be wiped before
    // the copy. A null text gives an empty field.
    std::memset(field, 0, size);
    tlString_copyNA(field, text ? text : "", int(size) - 1);
}

RawItemHdr* item(MSDialog* dialog, int type, int id)
{
    DialogItem* found = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    return found ? found->rawItemP : nullptr;
}

RawItemHdr* listItem(MSDialog* dialog) { return item(dialog, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST); }

// Every item of that id, whatever its type.
RawItemHdr* anyItem(MSDialog* dialog, int id)
{
    if (!dialog)
        return nullptr;
    // The first item with the id wins. Picture items share one id, so this look-up reaches just
    // one of them; code that needs them all has to walk the items itself.
    for (DialogItem* i : dialog->items)
        if (i->id == id)
            return i->rawItemP;
    return nullptr;
}

void show(MSDialog* dialog, int id, bool shown)
{
    // An item that does not exist is passed over silently, so callers may name items that the
    // dialog does not hold at the moment.
    if (RawItemHdr* i = anyItem(dialog, id))
        shown ? mdlDialog_itemShow(dialog, i->itemIndex) : mdlDialog_itemHide(dialog, i->itemIndex, false);
}

void enable(MSDialog* dialog, int id, bool enabled)
{
    if (RawItemHdr* i = anyItem(dialog, id))
        mdlDialog_rItemEnabledStateSet(i, enabled, false);
}

void place(MSDialog* dialog, int id, int x, int y, int width, int height)
{
    // A negative width, height or y means "keep the present value"; x has no such convention. For
    // example, x = 120 with three times -1 moves the sash sideways and changes nothing else. A
    // computed size that drops below zero also keeps the old size instead of collapsing the item,
    // so callers limit it themselves where that matters.
    RawItemHdr* i = anyItem(dialog, id);
    if (!i)
        return;
    if (width < 0)
        width = i->extent.corner.x - i->extent.origin.x;
    if (height < 0)
        height = i->extent.corner.y - i->extent.origin.y;
    if (y < 0)
        y = i->extent.origin.y;
    const BSIRect extent{{x, y}, {x + std::max(0, width), y + std::max(0, height)}};
    mdlDialog_rItemExtentSet(i, &extent);
}

// A null dialog counts as not docked, so the result is no proof that a dialog exists.
bool docked(MSDialog* dialog) { return dialog && mdlWindow_dockPositionGet(dialog) != DOCKPOS_NotDocked; }
bool previewMode() { return chooser().iCellSelectorMode == 1; }

// Posts the command instead of calling its function, so the work is done once the running hook has
// returned to the host and not in the middle of an item message.
void queue(UInt32 command) { mdlDialog_cmdNumberQueue(false, mdlCommandNumber(command), nullptr, CMDQUEUE_ALL_TASKS); }

// The dialog's remembered size in pixels, set when it is unset.
void rememberDefaultSize()
{
    DRAFT_CHOOSE_CELL& c = chooser();
    // The two sizes are replaced together: a remembered 500 x 0 becomes 420 x 240, not 500 x 240.
    if (c.iLastWinWidth <= 0 || c.iLastWinHeight <= 0) {
        c.iLastWinWidth = DEFAULT_WIDTH;
        c.iLastWinHeight = DEFAULT_HEIGHT;
    }
}

// Sets the window to the remembered size plus one pixel each way, which
// makes the host lay the items out again.
void sizeToRemembered(MSDialog* dialog)
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    BSIRect extent = dialog->extent;
    // With the origin at (100, 50) and a remembered 420 x 240, the corner becomes (521, 291). The
    // record itself keeps 420 x 240, so repeated calls do not let the window grow.
    extent.corner = Point2d{extent.origin.x + c.iLastWinWidth + 1, extent.origin.y + c.iLastWinHeight + 1};
    mdlWindow_extentSet(dialog, &extent);
    draftChooseCellHooks_resize(dialog, c.iLastWinWidth + 1, c.iLastWinHeight + 1);
}

// Lays out again: queued while docked (the host owns the size), else by size.
void relayoutBySize(MSDialog* dialog)
{
    if (docked(dialog))
        queue(DRAFTCHOOSECELL_CMD_RELAYOUT);
    else
        sizeToRemembered(dialog);
}

void drawPictures(MSDialog* dialog)
{
    // The list box supplies the rectangle of the picture grid even in preview mode, where it is
    // hidden. It must therefore stay in the dialog, and the layout has to be done before the
    // pictures are drawn.
    RawItemHdr* list = listItem(dialog);
    if (!list || !previewMode())
        return;
    draftChooseCell_drawMultipleCells(dialog, &list->extent);
}

// The host's active library becomes the chooser's; without one and without
// a library of its own the user is asked for one at once.
void takeActiveLibrary(bool* changed)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    char active[256] = {};
    tlCell_getActiveLibraryA(active);
    // The flag is only ever raised here, so a change found earlier by the caller survives. The
    // comparison has to come before the copy, which overwrites the old path. When the host has no
    // active library but the chooser has one, both the library and the flag stay as they are.
    if (active[0]) {
        *changed = *changed || std::strcmp(active, c.cCellLibraryA) != 0;
        copyNarrow(c.cCellLibraryA, sizeof c.cCellLibraryA, active);
    } else if (!c.cCellLibraryA[0]) {
        // The browse key-in, run at once.
        draftChooseCell_browseLibrary(nullptr);
        *changed = c.cCellLibraryA[0] != 0;
    }
}

void presetFromFeature(const TLLIB_SYMBOLOGYFEATURE* feature, bool* libraryChanged)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    // Without a cell feature nothing is prescribed: any library and any cell may be chosen, the
    // library row is shown, and scale mode 2 leaves the drawing scale to the user.
    if (!feature || feature->settings.featureType != FEATURE_TYPE_CELL) {
        c.presets.iAllowAnyLib = 1;
        c.presets.iAllowAnyCell = 1;
        c.iShowCellLib = 1;
        c.presets.iDrawingScaleMode = 2;
        // The empty name makes listCreated fall back to the host's active cell name when the
        // dialog is made.
        c.cCellNameA[0] = 0;
        takeActiveLibrary(libraryChanged);
        return;
    }
    const TLLIB_SYMBOLOGYDIALOG& s = feature->settings;
    c.presets.iAllowAnyCell = !s.cellNameToggle;
    // Mode 0 forces the drawing scale on and mode 1 forces it off. Any other value leaves the
    // user's last choice; draftChooseCellHooks_updateDialog enables the check item for mode 2
    // only.
    c.presets.iDrawingScaleMode = s.symbology.cellDraftScaleMode;
    if (c.presets.iDrawingScaleMode == 0)
        c.iApplyDrawingScale = 1;
    else if (c.presets.iDrawingScaleMode == 1)
        c.iApplyDrawingScale = 0;
    if (s.cellLibraryToggle) {
        c.presets.iAllowAnyLib = 0;
        char before[sizeof c.cCellLibraryA];
        // The attach call is handed the record's own field as its output, so the old path must be
        // saved first to find out whether the library really changed.
        std::memcpy(before, c.cCellLibraryA, sizeof before);
        tlCell_attachLibraryA(c.cCellLibraryA, s.symbology.cellLibrary, nullptr, false, false);
        *libraryChanged = std::strcmp(before, c.cCellLibraryA) != 0;
    } else {
        takeActiveLibrary(libraryChanged);
        c.presets.iAllowAnyLib = 1;
    }
    if (s.cellNameToggle) {
        c.presets.iAllowAnyCell = 0;
        // The level decides what the feature's name is. At level 0 it is a plain cell name and
        // becomes the chosen cell at once; at other levels it is a pattern, so the chosen cell is
        // emptied until draftChooseCellHooks_getSelection finds a cell that matches.
        c.presets.iWildcardLevel = s.cellNameRegex;
        copyNarrow(c.cCellNameA, sizeof c.cCellNameA, s.symbology.cellName);
        if (s.cellNameRegex == 0)
            copyNarrow(c.cSelectedCellA, sizeof c.cSelectedCellA, s.symbology.cellName);
        else
            c.cSelectedCellA[0] = 0;
    }
}

// The row whose name matches the text at the level (case-insensitive); -1.
int findRow(StringList* list, const TChar* text, int level)
{
    // An empty text matches no row instead of every row, and a failed search also gives -1, so
    // callers need only test for a negative row.
    int found = -1;
    if (!text || !text[0] ||
        tlStringList_searchByColumnExt(&found, list, text, TLSTRING_WILDCARD_Level(level), nullptr, 0,
                                       tlStringList_cmpWithRegexNoCaseHook, MEMBERS_PER_ROW, 0) != TLLIB_SUCCESS ||
        found < 0)
        return -1;
    return found / MEMBERS_PER_ROW;  // the search gives the member
}

const TChar* member(StringList* list, int index)
{
    // Gives an empty text, never null, for a missing list, a failed look-up or a null member, so
    // the result can be converted or compared without a test.
    const TChar* text = nullptr;
    Int64* info = nullptr;
    if (!list || tlStringList_getMember(&text, &info, list, index) != TLLIB_SUCCESS || !text)
        return u"";
    return text;
}

void selectRow(RawItemHdr* list, int row)
{
    // The old selection is always cleared first, so a row of -1 is the way to deselect everything.
    // A valid row is then selected and scrolled to the top of the list.
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    if (row < 0)
        return;
    mdlDialog_listBoxSelectCells(list, row, row, 0, -1, true, false);
    mdlDialog_listBoxSetTopRowRedraw(list, row, true);
}

int selectedRow(RawItemHdr* list)
{
    bool found = false;
    // Starting from -1, -1 asks for the first selected cell of the list. The row is trusted only
    // when the call reports a find.
    int row = -1, column = -1;
    mdlDialog_listBoxGetNextSelection(&found, &row, &column, list);
    return found ? row : -1;
}

// Takes the row's name and description as the chosen cell.
void chooseRow(StringList* strings, int row)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    // The name must be stored before placement starts, because
    // draftChooseCellHooks_startCellPlacement builds its key-in from this field. Row 2, for
    // example, takes its name from member 4 and its description from member 5.
    tlConv_toNarrowN(c.cSelectedCellA, sizeof c.cSelectedCellA, member(strings, MEMBERS_PER_ROW * row));
    draftChooseCellHooks_startCellPlacement(gSettings.dialog.draft.iActiveFeatureID);
    tlConv_toNarrowN(c.cCellDescrA, sizeof c.cCellDescrA, member(strings, MEMBERS_PER_ROW * row + 1));
}

// The library combo's list: the libraries of MS_CELLLIST, each expanded
// along $(MS_CELL), without duplicates.
void fillLibraryCombo(RawItemHdr* combo)
{
    // The combo receives this list even when the variable is not set, and then simply has no
    // entries. The list belongs to the item from then on and is released by destroyListOf when the
    // item is destroyed.
    StringList* list = mdlStringList_create(0, 1);
    std::vector<Text> seen;
    TChar value[2048] = {};
    if (tlConfig_getCfgVar(value, u"MS_CELLLIST", 2047) == TLLIB_SUCCESS) {
        Text all = value;
        size_t start = 0;
        // Splits at semicolons. For "a.cel;b.cel", 11 characters long, the first pass ends at 5
        // and continues at 6; the second finds no separator and sets the start to 12, which ends
        // the loop. Empty pieces, as in "a.cel;;b.cel", are skipped.
        while (start <= all.size()) {
            size_t end = all.find_first_of(u";", start);
            Text spec = all.substr(start, end == Text::npos ? Text::npos : end - start);
            start = end == Text::npos ? all.size() + 1 : end + 1;
            if (spec.empty())
                continue;
            TChar expanded[1024] = {};
            if (tlConfig_getSingleExpandedPath(expanded, spec.c_str(), 1023) != TLLIB_SUCCESS)
                // The field has a fixed size: a longer text is cut at a whole character.
                (void)tlConv_copyN(expanded, 1024, spec);
            // Duplicates are looked for after the expansion, so two spellings that lead to the
            // same path are listed once. The comparison is exact: paths that differ only in case
            // both stay.
            if (std::find(seen.begin(), seen.end(), Text(expanded)) != seen.end())
                continue;
            seen.push_back(expanded);
            int index = 0;
            mdlStringList_insertMember(&index, list, -1, 1);
            tlStringList_setMember(list, index, expanded, nullptr);
        }
    }
    mdlDialog_comboBoxSetStrListP(combo, list);
}

void destroyListOf(RawItemHdr* i, bool combo)
{
    StringList* list = combo ? mdlDialog_comboBoxGetStrListP(i) : mdlDialog_listBoxGetStrListP(i);
    if (!list)
        return;
    // The item lets go of the list before the list is destroyed, so it never holds a pointer to
    // freed memory.
    combo ? mdlDialog_comboBoxSetStrListP(i, nullptr) : mdlDialog_listBoxSetStrListP(i, nullptr, MEMBERS_PER_ROW);
    mdlStringList_destroy(list);
}

void saveChooserFile()
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    // Written only when settings are kept per library and a library is known. The record's present
    // library decides which file is written, so this must run before the record moves on to
    // another library.
    if (c.iSaveSettingsUnique && c.cCellLibraryA[0])
        draftChooseCell_saveSettings(tlConv_fromNarrow(c.cCellLibraryA).c_str(),
                                     tlConv_fromNarrow(c.cSelectedCellA).c_str(), c.presets.iWildcardLevel);
}

void loadChooserFile()
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    // Reading can overwrite display settings, sizes and names in the record. Callers must
    // therefore show the items and lay out again afterwards, and must take copies beforehand of
    // anything they want to keep.
    if (c.iSaveSettingsUnique && c.cCellLibraryA[0])
        draftChooseCell_loadSettings(tlConv_fromNarrow(c.cCellLibraryA).c_str(),
                                     tlConv_fromNarrow(c.cSelectedCellA).c_str(), c.presets.iWildcardLevel);
}

// The window moves or is resized by the user: docking in list mode turns to
// preview mode with a note, the minimum size and the hiding of the settings
// of a small window, then the layout.
void windowMoving(DialogMessage* m)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    MSDialog* db = m->db;
    // References into the message: the limits applied below go back to the host as the window's
    // new size.
    int& width = m->u.windowMoving.newWidth;
    int& height = m->u.windowMoving.newHeight;
    // A plain move, where all corners travel together, and the sizes 0 x 0 and 30 x 30 leave
    // before anything is remembered, so they cannot spoil the stored size.
    if (m->u.windowMoving.whichCorners == WINDOW_CORNER_All || (width == 0 && height == 0) ||
        (width == TINY && height == TINY))
        return;
    if (docked(db) && !previewMode()) {
        c.iCellSelectorMode = 1;
        mdlOutput_messageCenter(DOCKED_NOTE_PRIORITY, DRAFTCHOOSECELL_DOCKED_NOTE, nullptr, OUTPUTMESSAGE_ALERT_None);
    }
    if (previewMode()) {
        // The smallest preview window holds one picture plus 36 dialog units for its surroundings.
        // The picture size is already in pixels, so only the 36 is converted.
        const int minimum = mdlDialog_toPixels(db, 36) + c.iUserCellSize;
        width = std::max(width, minimum);
        height = std::max(height, minimum);
    } else {
        width = std::max(width, LIST_MIN_WIDTH);
        height = std::max(height, LIST_MIN_HEIGHT);
        // Cuts the height to whole list rows: 345 becomes 336, which is 24 rows of 14. The cut
        // follows the minimum, so a window at the limit of 300 ends at 294.
        height -= height % ROW_HEIGHT;
    }
    m->u.windowMoving.handled = true;
    // The limit is given in dialog units and the window size in pixels, so it is converted before
    // the comparison. Falling below it switches both settings rows off in the record, and making
    // the window larger again does not switch them back on.
    const int small = mdlDialog_toPixels(db, TOO_SMALL);
    if (width < small || height < small)
        c.iShowCellLib = c.iShowFilter = 0;
    // The size must be stored before the next call, because draftChooseCell_setDisplayedItems
    // takes the width from the record and not from its arguments.
    c.iLastWinWidth = width;
    c.iLastWinHeight = height;
    draftChooseCell_setDisplayedItems(db);
    draftChooseCellHooks_resize(db, width, height);
}

void mouseWheel(DialogMessage* m)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    if (!previewMode())
        return;
    const int before = c.iScrollBarYPos;
    const int step = m->u.mouseWheel.scrollIncrement > 0 ? m->u.mouseWheel.scrollIncrement : 1;
    // One wheel notch of 120 moves by the scroll increment, upwards for a positive delta: from row
    // 5 with an increment of 3, +120 gives 2 and -120 gives 8. The integer division drops a delta
    // smaller than 120. The upper limit is that of the last drawing of the grid.
    c.iScrollBarYPos =
        std::clamp(before + (m->u.mouseWheel.wheelDelta / -120) * step, 0, draftChooseCell_scrollLimit());
    // At either end of the grid the position does not change, and the costly redraw is skipped.
    if (c.iScrollBarYPos != before)
        drawPictures(m->db);
}

// ---- item messages of the combo-box hook -------------------------------------------------

// The remembered list of combo 38056 lives in the settings resource file
// (beside the settings file) as the string list resource 12: read when the
// combo is made, written when it is destroyed. A settings resource file
// that cannot be located leaves the combo with an empty list. A save that
// cannot open the file leaves the list in the combo, which is being
// destroyed: the list goes with it.
void rememberedList(RawItemHdr* combo, bool save)
{
    TChar path[256] = u"";
    if (main_locateSettingsRscFile(path) == TLLIB_ERROR)
        path[0] = 0;
    if (save) {
        tlComboBox_saveStringListToRscFile(path, combo, DRAFTCHOOSECELL_REMEMBERED_RSC);
        if (StringList* unsaved = mdlDialog_comboBoxGetStrListP(combo)) {
            mdlDialog_comboBoxSetStrListP(combo, nullptr);
            mdlStringList_destroy(unsaved);
        }
    } else
        tlComboBox_loadStringListFromRscFile(path, combo, DRAFTCHOOSECELL_REMEMBERED_RSC);
}

void listCreated(DialogItemMessage* m, RawItemHdr* list)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    // The list must be attached first, because draftChooseCellHooks_updateListBox returns at once
    // when the item has none. The filter is emptied before that call too, so that a newly made
    // dialog starts with all cells of the library.
    mdlDialog_listBoxSetStrListP(list, mdlStringList_create(0, 1), MEMBERS_PER_ROW);
    c.stringFilter.cStringFilterA[0] = 0;
    draftChooseCell_freeAllImages();
    draftChooseCellHooks_updateListBox(m->db);
    // A name preset by the feature has precedence; the host's active cell is only the fallback.
    if (!c.cCellNameA[0]) {
        char active[256] = {};
        tlParams_getActiveChar(active, sizeof active, ACTIVEPARAM_CELLNAME);
        copyNarrow(c.cCellNameA, sizeof c.cCellNameA, active);
    }
    draftChooseCellHooks_getSelection(m->db, c.cCellNameA, c.cSelectedCellA, c.presets.iWildcardLevel, c.cCellDescrA,
                                      c.presets.iAllowAnyCell != 0);
}

void listInit(DialogItemMessage* m, RawItemHdr* list)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    StringList* strings = mdlDialog_listBoxGetStrListP(list);
    int row = findRow(strings, tlConv_fromNarrow(c.cCellNameA).c_str(), c.presets.iWildcardLevel);
    // The first row stands in for a name that is not found only when any cell may be chosen. When
    // the feature prescribes the cell, the row stays -1 and nothing is selected, so the user is
    // not shown a cell that the feature does not allow.
    if (row < 0 && c.presets.iAllowAnyCell && mdlStringList_size(strings) > 0)
        row = 0;
    selectRow(list, row);
    draftChooseCellHooks_updateDialog(m->db);
}

void libraryComboInit(DialogItemMessage* m)
{
    // The settings file is read first because it can change the display flags and the remembered
    // size, which the following steps use. The defaults then fill a size that is still unset
    // before the layout needs it.
    loadChooserFile();
    draftChooseCell_setDisplayedItems(m->db);
    rememberDefaultSize();
    draftChooseCellHooks_resize(m->db, chooser().iLastWinWidth, chooser().iLastWinHeight);
}

// A change of a display setting: the items shown again and laid out.
void displayChanged(MSDialog* db, bool freeImages)
{
    // Pictures are thrown away only for settings that change the images themselves, such as size
    // and scale. Names and gaps merely arrange them anew, and the images in memory can be used
    // again.
    if (freeImages)
        draftChooseCell_freeAllImages();
    draftChooseCell_setDisplayedItems(db);
    relayoutBySize(db);
}

bool stateChanged(DialogItemMessage* m, RawItemHdr* i)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    MSDialog* db = m->db;
    // The host can report a state that is not new. Choosing a cell, changing the library and
    // freeing the pictures wait for a true change, as each is costly or starts a command.
    const bool real = m->u.stateChanged.changed;
    switch (i->id) {
    case 30542:  // no item of the chooser's resources carries this id
    case DRAFTCHOOSECELL_ITEM_DRAWINGSCALE:
        draftChooseCellHooks_startCellPlacement(gSettings.dialog.draft.iActiveFeatureID);
        return false;
    case DRAFTCHOOSECELL_ITEM_LIST: {
        // The return value tells draftChooseCellHooks_comboBox whether to redraw the grid. A new
        // selection in the list needs no grid, so this case gives false.
        const int row = selectedRow(i);
        if (real && row >= 0)
            chooseRow(mdlDialog_listBoxGetStrListP(i), row);
        return false;
    }
    case DRAFTCHOOSECELL_ITEM_LIBRARY:
        if (real)
            draftChooseCell_libraryChanged(db);
        return true;
    case DRAFTCHOOSECELL_ITEM_PICTURESIZE:
    case DRAFTCHOOSECELL_ITEM_SCALE: displayChanged(db, true); return true;
    case DRAFTCHOOSECELL_ITEM_PREVIEWMODE:
    case DRAFTCHOOSECELL_ITEM_SHOWNAMES:
    case DRAFTCHOOSECELL_ITEM_MENUSHOWFILTER:
    case DRAFTCHOOSECELL_ITEM_MENUSHOWLIBRARY:
    case DRAFTCHOOSECELL_ITEM_NAMESABOVE:
    case DRAFTCHOOSECELL_ITEM_NAMESCENTRED:
    case DRAFTCHOOSECELL_ITEM_NAMESBELOW:
    case DRAFTCHOOSECELL_ITEM_NAMESINSIDE:
    case DRAFTCHOOSECELL_ITEM_NAMESOUTSIDE:
    case DRAFTCHOOSECELL_ITEM_GAPSIZE: displayChanged(db, false); return true;
    case DRAFTCHOOSECELL_ITEM_SHOWFILTER:
        // The flag already has its new value here, so it picks the command. The layout is left to
        // that queued command, and no redraw is asked for.
        queue(c.iShowFilter ? DRAFTCHOOSECELL_CMD_SHOWFILTER : DRAFTCHOOSECELL_CMD_HIDEFILTER);
        return false;
    case DRAFTCHOOSECELL_ITEM_SHOWLIBRARY:
        queue(c.iShowCellLib ? DRAFTCHOOSECELL_CMD_SHOWLIBRARY : DRAFTCHOOSECELL_CMD_HIDELIBRARY);
        return false;
    case DRAFTCHOOSECELL_ITEM_FILTERNAMES:
    case DRAFTCHOOSECELL_ITEM_FILTERDESCRIPTIONS:
    case DRAFTCHOOSECELL_ITEM_FILTER:
        draftChooseCellHooks_updateListBox(db);
        // The pictures are kept by row: a list that changed needs new ones.
        if (real)
            draftChooseCell_freeAllImages();
        return true;
    default: return false;
    }
}

// The item's own enabled state after a change.
void enableOwnState(MSDialog* db, RawItemHdr* i)
{
    switch (i->id) {
    case DRAFTCHOOSECELL_ITEM_CLEARCACHE:
    case DRAFTCHOOSECELL_ITEM_SHOWNAMES:
    case 37400:  // no item of the chooser's resources carries this id
    case DRAFTCHOOSECELL_ITEM_SCALE:
    case DRAFTCHOOSECELL_ITEM_GAPSIZE: mdlDialog_rItemEnabledStateSet(i, previewMode(), false); break;
    case DRAFTCHOOSECELL_ITEM_NAMESABOVE:
    case DRAFTCHOOSECELL_ITEM_NAMESCENTRED:
    case DRAFTCHOOSECELL_ITEM_NAMESBELOW:
    case DRAFTCHOOSECELL_ITEM_NAMESINSIDE:
    case DRAFTCHOOSECELL_ITEM_NAMESOUTSIDE:
        // The position of the names matters only when pictures are shown and names are drawn with
        // them, so both conditions are needed.
        mdlDialog_rItemEnabledStateSet(i, previewMode() && chooser().iShowCellName, false);
        break;
    default: break;
    }
    (void)db;
}

// The drag function of the sash: the position kept within the limits and
// the layout forced by a size one pixel wider and back.
void dragSash(MSDialog* db, int x)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    // The inner maximum keeps the limits in order, which std::clamp requires. In a window 120
    // units wide the upper limit works out at 25, below the lower limit of 60, and the sash is
    // then held at 60.
    c.iSashLastX = std::clamp(x, c.iSashMinX, std::max(c.iSashMinX, c.iSashMaxX));
    draftChooseCellHooks_resize(db, c.iLastWinWidth + 1, c.iLastWinHeight);
    draftChooseCellHooks_resize(db, c.iLastWinWidth, c.iLastWinHeight);
}

// Relayout key-ins: lay out, redraw, show and hide (or show and hide first).
int relayout(bool itemsFirst)
{
    MSDialog* db = draftChooseCellHooks_getDialog(nullptr);
    // The command may have been queued and the dialog closed before it ran; that counts as success
    // with nothing to do.
    if (!db)
        return TLLIB_SUCCESS;
    const DRAFT_CHOOSE_CELL& c = chooser();
    // When a row is being hidden, its items go first so that they are not seen in the new layout.
    // When a row is being shown, it appears last, once its items have been placed.
    if (itemsFirst)
        draftChooseCell_setDisplayedItems(db);
    draftChooseCellHooks_resize(db, c.iLastWinWidth, c.iLastWinHeight);
    drawPictures(db);
    if (!itemsFirst)
        draftChooseCell_setDisplayedItems(db);
    return TLLIB_SUCCESS;
}

Text folderOf(const Text& path) { return tlTCharPath_toText(tlTCharPath_fromText(path).parent_path()); }
}  // namespace

// ==== the dialog ===================================================================================

int draftChooseCell_openDialog(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    bool libraryChanged = false;
    // The presets must be in the record before the dialog is opened, because the item hooks that
    // run while it is being made already read them.
    presetFromFeature(feature, &libraryChanged);
    MSDialog* db = draftChooseCellHooks_getDialog(nullptr);
    // An open dialog is reused: its items are brought in line with the record, and the list is
    // filled again only when the library changed.
    if (db) {
        mdlDialog_itemsSynch(db);
        if (libraryChanged)
            draftChooseCell_libraryChanged(db);
    } else {
        // Frees the old library's pictures before opening, since drawing may begin while the
        // dialog is being set up.
        if (libraryChanged)
            draftChooseCell_freeAllImages();
        if (!(db = mdlDialog_open(nullptr, DRAFTCHOOSECELL_DIALOG_ID)))
            return TLLIB_ERROR;
        mdlDialog_setCacheName(db, CACHE_NAME);
        mdlWindow_setNETDockable(db, true);
        // Set equal to the present library so that the following call finds no library being left
        // and does not write settings under an earlier name.
        state().lastLibrary = tlConv_fromNarrow(c.cCellLibraryA);
        draftChooseCell_libraryChanged(db);
    }
    if (listItem(db))
        draftChooseCellHooks_getSelection(db, c.cCellNameA, c.cSelectedCellA, c.presets.iWildcardLevel, c.cCellDescrA,
                                          c.presets.iAllowAnyCell != 0);
    if (feature)
        draftChooseCellHooks_startCellPlacement(feature->id);
    draftChooseCellHooks_updateDialog(db);
    drawPictures(db);
    return TLLIB_SUCCESS;
}

MSDialog* draftChooseCellHooks_getDialog(StringList** list)
{
    // Gives null when the chooser is not open. The list is optional, and it is set to null when
    // the dialog or its list item is missing.
    MSDialog* db = mdlDialog_find(DRAFTCHOOSECELL_DIALOG_ID, nullptr);
    if (list) {
        RawItemHdr* l = listItem(db);
        *list = l ? mdlDialog_listBoxGetStrListP(l) : nullptr;
    }
    return db;
}

int draftChooseCellHooks_buildCells(StringList* list, const TChar* library, const TChar* filter, int filterMode)
{
    std::error_code ec;
    // The library is tested before the list is emptied, so a missing file leaves the old rows in
    // place.
    if (!list || !library || !library[0] || !std::filesystem::exists(tlTCharPath_fromText(library), ec))
        return TLLIB_ERROR;
    mdlStringList_deleteMember(list, 0, mdlStringList_size(list));
    int status = tlStringList_getCells(list, library, MEMBERS_PER_ROW, false, true);
    if (status != TLLIB_SUCCESS)
        return status;
    if (!filter || !filter[0] || !(filterMode & (FILTER_NAME | FILTER_DESCRIPTION)))
        return TLLIB_SUCCESS;
    const Text wanted = filter;
    // A match is a substring anywhere in the text, with case ignored for the letters a to z only.
    // "dr" finds "Hydrant", while an accented letter must agree in case.
    auto holds = [&wanted](const TChar* text) {
        Text a(text), b(wanted);
        for (auto* s : {&a, &b})
            for (char16_t& ch : *s)
                ch = ch >= u'a' && ch <= u'z' ? char16_t(ch - 32) : ch;
        return a.find(b) != Text::npos;
    };
    // Runs from the last row to the first: deleting a row moves only the rows behind it, which
    // have already been tested. Going forwards would skip the row after each deletion.
    for (int row = mdlStringList_size(list) / MEMBERS_PER_ROW - 1; row >= 0; --row) {
        // With both bits set, one matching column is enough to keep the row. With mode 2 a match
        // in the name alone does not keep it.
        const bool keep = ((filterMode & FILTER_NAME) && holds(member(list, MEMBERS_PER_ROW * row))) ||
                          ((filterMode & FILTER_DESCRIPTION) && holds(member(list, MEMBERS_PER_ROW * row + 1)));
        if (!keep)
            mdlStringList_deleteMember(list, MEMBERS_PER_ROW * row, MEMBERS_PER_ROW);
    }
    return TLLIB_SUCCESS;
}

int draftChooseCellHooks_updateCellLib(MSDialog* dialog, const TChar* library)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    TChar full[TLCELL_PATH_SIZE] = {};
    // A library that cannot be attached ends the call here, with the list and the chosen cell
    // untouched.
    if (tlCell_attachLibrary(full, library, nullptr, false, false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    RawItemHdr* list = listItem(dialog);
    StringList* strings = list ? mdlDialog_listBoxGetStrListP(list) : nullptr;
    if (!strings)
        return TLLIB_ERROR;
    draftChooseCellHooks_buildCells(strings, library, tlConv_fromNarrow(c.stringFilter.cStringFilterA).c_str(),
                                    c.stringFilter.iFilterMode);
    // The first cell is chosen provisionally; the search below replaces it when the list holds the
    // wanted name. Without permission for any cell there is no such default.
    if (c.presets.iAllowAnyCell && mdlStringList_size(strings) >= MEMBERS_PER_ROW) {
        tlConv_toNarrowN(c.cSelectedCellA, sizeof c.cSelectedCellA, member(strings, 0));
        tlConv_toNarrowN(c.cCellDescrA, sizeof c.cCellDescrA, member(strings, 1));
    }
    // The host must learn the new number of rows before rows are selected or scrolled, because its
    // own count still belongs to the old library.
    mdlDialog_listBoxNRowsChanged(list);
    mdlDialog_listBoxSetTopRowRedraw(list, 0, false);
    selectRow(list, -1);
    const int row = findRow(strings, tlConv_fromNarrow(c.cCellNameA).c_str(), c.presets.iWildcardLevel);
    if (row >= 0) {
        selectRow(list, row);
        tlConv_toNarrowN(c.cSelectedCellA, sizeof c.cSelectedCellA, member(strings, MEMBERS_PER_ROW * row));
    } else if (c.presets.iAllowAnyCell && mdlStringList_size(strings) >= MEMBERS_PER_ROW) {
        // The first row is the chosen cell: the list shows it chosen.
        selectRow(list, 0);
    }
    return TLLIB_SUCCESS;
}

void draftChooseCellHooks_updateListBox(MSDialog* dialog)
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    RawItemHdr* list = listItem(dialog);
    StringList* strings = list ? mdlDialog_listBoxGetStrListP(list) : nullptr;
    if (!strings)
        return;
    // Only the rows are renewed; selection and chosen cell are left to the caller. Callers must
    // also free the pictures, which would otherwise stand for the cells that held these rows
    // before.
    draftChooseCellHooks_buildCells(strings, tlConv_fromNarrow(c.cCellLibraryA).c_str(),
                                    tlConv_fromNarrow(c.stringFilter.cStringFilterA).c_str(),
                                    c.stringFilter.iFilterMode);
    mdlDialog_listBoxNRowsChanged(list);
}

int draftChooseCellHooks_getSelection(MSDialog* dialog, const char* cellName, char* chosen, int wildcardLevel,
                                      char* description, bool anyCell)
{
    RawItemHdr* list = listItem(dialog);
    StringList* strings = list ? mdlDialog_listBoxGetStrListP(list) : nullptr;
    TChar matched[TLCELL_NAME_SIZE] = {};
    int model = 0;
    const Text name = tlConv_fromNarrow(cellName);
    // The name is looked up in the host's libraries first, so a pattern is turned into a real cell
    // name. When nothing matches, the outputs keep their old values and the call still reports
    // success.
    if (!strings ||
        tlCell_findCellWithWildcards(matched, &model, name.c_str(), nullptr, nullptr, true, true,
                                     TLSTRING_WILDCARD_Level(wildcardLevel)) != TLLIB_SUCCESS ||
        !matched[0])
        return TLLIB_SUCCESS;
    // The limits used are the sizes of the record's own fields, so both output buffers must be at
    // least as large as those.
    if (chosen)
        tlConv_toNarrowN(chosen, sizeof chooser().cSelectedCellA, matched);
    int row = -1;
    if (anyCell)
        row = selectedRow(list) >= 0 ? -2 : findRow(strings, matched, 0);
    else
        row = findRow(strings, name.c_str(), wildcardLevel);
    if (row >= 0) {
        selectRow(list, row);
        if (description)
            tlConv_toNarrowN(description, sizeof chooser().cCellDescrA, member(strings, MEMBERS_PER_ROW * row + 1));
    }
    return TLLIB_SUCCESS;
}

int draftChooseCellHooks_startCellPlacement(int featureId)
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    // An id of -1 means that no feature is active. Placement then runs with usage and mode 0, not
    // interactive, and without touching the active scale.
    const TLLIB_SYMBOLOGYFEATURE* feature =
        featureId != -1 ? feature_getById(gSettings.featureTableRoot, featureId) : nullptr;
    int usage = 0, mode = 0;
    bool interactive = false;
    if (feature) {
        const TLLIB_SYMBOLOGYDIALOG& s = feature->settings;
        if (s.cellScaleXToggle || s.cellScaleZToggle) {
            double factor = 1.0;
            // The drawing scale multiplies the feature's own scale on all three axes: a cell scale
            // of 2 at a drawing scale of 50 gives 100. The active scale is set only when the
            // feature prescribes one for X or Z.
            if (c.iApplyDrawingScale)
                factor = toolsDrawingScale_getEffective();
            const DPoint3d scale{s.symbology.cellScale[0] * factor, s.symbology.cellScale[1] * factor,
                                 s.symbology.cellScale[2] * factor};
            tlParams_setActiveDPoint3d(&scale, ACTIVEPARAM_SCALE);
        }
        // A rotation counts only when its toggle is on and its angle is not zero; a toggle with
        // angle 0 does not make the placement interactive.
        interactive = (s.rotationXToggle && s.symbology.angleX != 0) || (s.rotationYToggle && s.symbology.angleY != 0);
        usage = s.cellUsage;
        // The placement bits begin at bit 4, so the masked value is shifted down: 0x20 gives mode
        // 2.
        mode = int((s.symbology.cellFlags & CELL_FLAG_PLACEMENT_MASK) >> 4);
    }
    TChar keyin[1024] = {};
    // The key-in that makes the cell active is sent first and the one that places it second. Both
    // go to the end of the input queue, which keeps that order, so placement starts with the new
    // cell.
    if (featureKeyin_getActiveCellKeyin(keyin, usage, mode, tlConv_fromNarrow(c.cSelectedCellA).c_str()) ==
            TLLIB_SUCCESS &&
        keyin[0])
        tlInput_sendKeyinExtended(keyin, 0, INPUTQ_EOQ, nullptr, KEYIN_SOURCE);
    // Emptied so that the text of the first key-in cannot be sent again if the second call
    // succeeds without writing anything.
    keyin[0] = 0;
    if (featureKeyin_getPlaceCellKeyin(keyin, usage, mode, interactive, false) == TLLIB_SUCCESS && keyin[0])
        tlInput_sendKeyinExtended(keyin, 0, INPUTQ_EOQ, nullptr, KEYIN_SOURCE);
    // Queued after the key-ins, so that the chooser is brought forward once they have been dealt
    // with.
    queue(DRAFTCHOOSECELL_CMD_FOCUSLIST);
    return TLLIB_ERROR;
}

int draftChooseCellHooks_updateDialog(MSDialog* dialog)
{
    // Items whose value the feature prescribes are locked, so the user can see them but not depart
    // from them.
    const DRAFT_CHOOSE_CELL& c = chooser();
    enable(dialog, DRAFTCHOOSECELL_ITEM_LIST, c.presets.iAllowAnyCell != 0);
    enable(dialog, DRAFTCHOOSECELL_ITEM_NAMETEXT, c.presets.iAllowAnyCell != 0);
    enable(dialog, DRAFTCHOOSECELL_ITEM_LIBRARY, c.presets.iAllowAnyLib != 0);
    enable(dialog, DRAFTCHOOSECELL_ITEM_BROWSE, c.presets.iAllowAnyLib != 0);
    enable(dialog, DRAFTCHOOSECELL_ITEM_DRAWINGSCALE, c.presets.iDrawingScaleMode == 2);
    return TLLIB_SUCCESS;
}

int draftChooseCellHooks_resize(MSDialog* dialog, int width, int height)
{
    if (!dialog)
        return TLLIB_SUCCESS;
    DRAFT_CHOOSE_CELL& c = chooser();
    // The arguments are pixels, while everything below counts in dialog units, so both are
    // converted once here.
    const int W = mdlDialog_toDCoord(dialog, width), H = mdlDialog_toDCoord(dialog, height);
    // Right edge of the part that holds library, filter and list: the whole width in preview mode,
    // the sash position in list mode, where the preview pane takes the rest.
    int split = W;
    if (!previewMode()) {
        c.iSashMinX = 60;
        c.iSashMaxX = W - 96;
        // The stored position is limited only for this layout and not written back. With a width
        // of 300 the upper limit is 204, so a stored 250 is used as 204 and returns when the
        // window is wide enough again.
        const int sashX = std::clamp(int(c.iSashLastX), int(c.iSashMinX), std::max(int(c.iSashMinX), int(c.iSashMaxX)));
        place(dialog, DRAFTCHOOSECELL_ITEM_SASH, sashX, -1, -1, -1);
        split = sashX;
    }
    const int listWidth = split - 30;
    // Two widths divide the layout into three: above 209 there is room for labels, from 162 to 209
    // they are dropped, and at 161 or less the browse button is hidden as well.
    // draftChooseCell_setDisplayedItems uses the same limits, so both must be changed together.
    const bool wide209 = W > 209, wide161 = W > 161;
    const int comboX = wide209 ? 78 : 6;
    // In preview mode a width of 300 gives a combo of 138 at 78, the browse button at 222 and the
    // pop-up at 252. A width of 180 gives a combo of 96 at 6, the button at 108. The lower limit
    // of 12 is needed in list mode: a sash at 60 would make the width negative, which place takes
    // as "keep".
    const int comboWidth = wide209 ? std::max(12, split - 162) : wide161 ? split - 84 : split - 36;
    place(dialog, DRAFTCHOOSECELL_ITEM_LIBRARY, comboX, -1, comboWidth, -1);
    if (RawItemHdr* combo = anyItem(dialog, DRAFTCHOOSECELL_ITEM_LIBRARY))
        mdlDialog_itemSetLabel(dialog, combo->itemIndex, wide209 ? u"Cell Library:" : u"");
    const int browseX = wide209 ? comboWidth + 84 : wide161 ? split - 72 : split - 54;
    place(dialog, DRAFTCHOOSECELL_ITEM_BROWSE, browseX, -1, -1, -1);
    place(dialog, DRAFTCHOOSECELL_ITEM_LIBRARYPOPUP, browseX + 30, -1, -1, -1);
    // The filter row moves up from 33 to 6 into the place of a hidden library row. The list
    // follows: it starts at 69 with both rows shown and at 18 with both hidden.
    const int filterY = c.iShowCellLib ? 33 : 6;
    place(dialog, DRAFTCHOOSECELL_ITEM_DRAWINGSCALE, browseX + 30, filterY, -1, -1);
    if (wide161)
        place(dialog, DRAFTCHOOSECELL_ITEM_FILTEROPTIONS, browseX, filterY, -1, -1);
    place(dialog, DRAFTCHOOSECELL_ITEM_FILTERPOPUP, wide209 ? 36 : 12, filterY + 1, -1, -1);
    place(dialog, DRAFTCHOOSECELL_ITEM_FILTER, wide209 ? 78 : 6, filterY + 2, comboWidth, -1);
    const int listTop = filterY + (c.iShowFilter ? 36 : 12);
    RawItemHdr* list = listItem(dialog);
    if (list) {
        // Each hidden settings row gives 28 units, two list rows, back to the list. A height of
        // 238 gives (238 - 70) / 14 = 12 rows with both shown and 16 with both hidden.
        const int rows = (H + 28 * !c.iShowCellLib + 28 * !c.iShowFilter - 70) / ROW_HEIGHT;
        place(dialog, DRAFTCHOOSECELL_ITEM_LIST, 6, listTop, listWidth, std::max(1, rows) * ROW_HEIGHT);
        UInt32 attributes = 0;
        int visible = 0;
        mdlDialog_listBoxGetInfo(&attributes, &visible, list);
        // The row count is handed over only when it is positive and different, while the item
        // itself is always at least one row high.
        if (rows > 0 && rows != visible)
            mdlDialog_listBoxSetInfo(list, attributes, rows, false);
        // The name column takes a third of the list but at least 60 units, and the description the
        // rest less 24. A list 270 wide gets 90 and 156.
        const int first = std::max(60, listWidth / 3);
        mdlDialog_listBoxSetColInfo(list, 0, first, nullptr, false);
        mdlDialog_listBoxSetColInfo(list, 1, std::max(0, listWidth - first - 24), nullptr, false);
    }
    if (!previewMode()) {
        // The box fills the space right of the sash. With a width of 400 and the sash at 200, the
        // list is 170 wide and the box runs from 212 to 382. The preview lies one unit inside it,
        // so the box's edge stays visible.
        const int boxX = split + 12, boxWidth = W - listWidth - 60, boxHeight = H - 84;
        place(dialog, DRAFTCHOOSECELL_ITEM_PREVIEWBOX, boxX, 6, boxWidth, boxHeight);
        place(dialog, DRAFTCHOOSECELL_ITEM_PREVIEW, boxX + 1, 7, boxWidth - 2, boxHeight - 2);
        place(dialog, DRAFTCHOOSECELL_ITEM_NAMETEXT, boxX + boxWidth / 8 + 42, boxHeight + 18, boxWidth - 60, -1);
        place(dialog, DRAFTCHOOSECELL_ITEM_DESCRTEXT, boxX + boxWidth / 8 + 42, boxHeight + 36, boxWidth - 60, -1);
    } else if (RawItemHdr* bar = item(dialog, DITEM_ScrollBar, DRAFTCHOOSECELL_ITEM_SCROLLBAR)) {
        // The scroll bar exists only while the grid needs one, so it is placed only when found.
        // Its own width is kept and used to set it 6 units from the right edge.
        const int barWidth = bar->extent.corner.x - bar->extent.origin.x;
        place(dialog, DRAFTCHOOSECELL_ITEM_SCROLLBAR, W - barWidth - 6, listTop - (c.iShowFilter ? 6 : 0), -1,
              H - filterY - 24 - (c.iShowFilter ? 30 : 0));
    }
    for (int id : {DRAFTCHOOSECELL_ITEM_LIBRARY, DRAFTCHOOSECELL_ITEM_BROWSE, DRAFTCHOOSECELL_ITEM_FILTER,
                   DRAFTCHOOSECELL_ITEM_PREVIEW})
        if (RawItemHdr* i = anyItem(dialog, id); i && i->visible)
            mdlDialog_itemDraw(dialog, i->itemIndex);
    mdlWindow_organiseApplicationArea();
    return TLLIB_SUCCESS;
}

void draftChooseCell_libraryChanged(MSDialog* dialog)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    // Done before the test for a dialog, so calling this with null still drops the pictures held
    // in memory.
    draftChooseCell_freeAllImages();
    if (!dialog)
        return;
    // Copied now because loading the settings below may change the record's library. The title and
    // the remembered library use this copy.
    const Text library = tlConv_fromNarrow(c.cCellLibraryA);
    if (c.iSaveSettingsUnique) {
        // The settings of the library being left are written under its own path before the record
        // is filled for the new one; later they would be overwritten.
        if (!state().lastLibrary.empty() && state().lastLibrary != library)
            draftChooseCell_saveSettings(state().lastLibrary.c_str(), tlConv_fromNarrow(c.cSelectedCellA).c_str(),
                                         c.presets.iWildcardLevel);
        // Must precede the loading: the settings file is located through the library and its
        // chosen cell, and this call is what chooses a cell of the new library.
        draftChooseCellHooks_updateCellLib(dialog, library.c_str());
        const int width = c.iLastWinWidth, height = c.iLastWinHeight;
        loadChooserFile();
        // While docked, the host owns the size, so the one held before loading is put back less
        // one pixel each way: 300 x 200 becomes 299 x 199.
        if (docked(dialog)) {
            c.iLastWinWidth = width - 1;
            c.iLastWinHeight = height - 1;
        }
    } else {
        draftChooseCellHooks_updateCellLib(dialog, library.c_str());
    }
    draftChooseCell_setDisplayedItems(dialog);
    rememberDefaultSize();
    relayoutBySize(dialog);
    draftChooseCellHooks_startCellPlacement(gSettings.dialog.draft.iActiveFeatureID);
    // Remembered only after the old library's settings were written, so the next change compares
    // with this one.
    state().lastLibrary = library;
    drawPictures(dialog);
    if (!library.empty()) {
        TChar title[512] = {};
        // Only the file's stem is shown: a library "Doors.cel" gives "Select Cell from 'Doors'".
        // Without a library the title stays as it was.
        tlTChar_snprintf(title, 511, u"Select Cell from '%s'",
                         tlTCharPath_toText(tlTCharPath_fromText(library).stem()).c_str());
        tlWindow_titleSet(dialog, title);
    }
}

void draftChooseCell_setDisplayedItems(MSDialog* dialog)
{
    if (!dialog)
        return;
    const DRAFT_CHOOSE_CELL& c = chooser();
    // The width comes from the remembered size and not from the window, so a new size has to be in
    // the record before this is called.
    const int W = mdlDialog_toDCoord(dialog, c.iLastWinWidth);
    show(dialog, DRAFTCHOOSECELL_ITEM_LIBRARY, c.iShowCellLib != 0);
    show(dialog, DRAFTCHOOSECELL_ITEM_LIBRARYPOPUP, c.iShowCellLib != 0);
    show(dialog, DRAFTCHOOSECELL_ITEM_BROWSE, c.iShowCellLib && W > 161);
    if (c.iShowFilter) {
        // The same limit as the layout's "above 209", written as at least 210.
        show(dialog, DRAFTCHOOSECELL_ITEM_FILTERPOPUP, W >= 210);
        show(dialog, DRAFTCHOOSECELL_ITEM_FILTEROPTIONS, W > 161);
    } else {
        show(dialog, DRAFTCHOOSECELL_ITEM_FILTERPOPUP, false);
        show(dialog, DRAFTCHOOSECELL_ITEM_FILTEROPTIONS, false);
    }
    show(dialog, DRAFTCHOOSECELL_ITEM_DRAWINGSCALE, c.iShowFilter != 0);
    show(dialog, DRAFTCHOOSECELL_ITEM_FILTER, c.iShowFilter != 0);
    const bool list = !previewMode();
    // List mode has no use for the grid, so its images are freed and its picture items and scroll
    // bar deleted. Going back to preview mode makes them anew when the grid is drawn.
    if (list) {
        draftChooseCell_freeAllImages();
        // Walks backwards because deleting an item shortens the array; the entries still to be
        // visited keep their places.
        for (size_t i = dialog->items.size(); i > 0; --i) {
            DialogItem* d = dialog->items[i - 1];
            if ((d->type == DITEM_Generic && d->id == DRAFTCHOOSECELL_ITEM_PICTURE) ||
                (d->type == DITEM_ScrollBar && d->id == DRAFTCHOOSECELL_ITEM_SCROLLBAR))
                mdlDialog_itemDelete(dialog, d->itemIndex);
        }
    }
    // These items belong to list mode and change together. In preview mode they are hidden, not
    // deleted, because the grid still needs the list's rows and rectangle.
    for (int id : {DRAFTCHOOSECELL_ITEM_LIST, DRAFTCHOOSECELL_ITEM_SASH, DRAFTCHOOSECELL_ITEM_PREVIEWBOX,
                   DRAFTCHOOSECELL_ITEM_PREVIEW, DRAFTCHOOSECELL_ITEM_NAMETEXT, DRAFTCHOOSECELL_ITEM_DESCRTEXT})
        show(dialog, id, list);
    enable(dialog, DRAFTCHOOSECELL_ITEM_SCALE, !list);
}

// ==== hooks ==========================================================================================

void draftChooseCellHooks_dialog(DialogMessage* m)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    switch (m->messageType) {
    case DIALOG_MESSAGE_CREATE:
        m->db->attributes |= CREATE_ATTRIBUTES;
        // The host sends the resize, window-moving and pre-button messages only to dialogs that
        // ask for them. Without these bits the cases below would never run.
        m->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING | DIALOG_INTEREST_PREBUTTON;
        break;
    case DIALOG_MESSAGE_INIT:
        rememberDefaultSize();
        if (docked(m->db))
            queue(DRAFTCHOOSECELL_CMD_RELAYOUT);
        else
            sizeToRemembered(m->db);
        break;
    case DIALOG_MESSAGE_FOCUSIN: gSettings.lastFocusedDialog = m->db; break;
    case DIALOG_MESSAGE_DESTROY:
        // Cleared only when it points to this dialog, so no pointer to a destroyed window remains
        // and another dialog's focus is left alone.
        if (gSettings.lastFocusedDialog == m->db)
            gSettings.lastFocusedDialog = nullptr;
        draftChooseCell_freeAllImages();
        break;
    case DIALOG_MESSAGE_FOCUSOUT:
    case DIALOG_MESSAGE_BEFOREUNDOCK:
    case DIALOG_MESSAGE_CREATED:
    case DIALOG_MESSAGE_AUTOHIDESTATE: break;
    case DIALOG_MESSAGE_WINDOWMOVING: windowMoving(m); break;
    case DIALOG_MESSAGE_DOCKEDEXTENT:
        // Docked at one of the edges, the dialog asks for its remembered size; at other positions
        // it gives no size of its own.
        if (m->u.dockedExtent.dockPosition >= DOCKPOS_Left && m->u.dockedExtent.dockPosition <= DOCKPOS_Bottom) {
            m->u.dockedExtent.width = c.iLastWinWidth;
            m->u.dockedExtent.height = c.iLastWinHeight;
            m->u.dockedExtent.extentFlag = 2;
        } else {
            m->u.dockedExtent.extentFlag = 3;
        }
        break;
    case DIALOG_MESSAGE_RESIZE:
        // A move with all corners leaves the size as it was, so the grid need not be drawn again.
        if (m->u.resize.corners != WINDOW_CORNER_All)
            drawPictures(m->db);
        break;
    case DIALOG_MESSAGE_MOUSEWHEEL: mouseWheel(m); break;
    case DIALOG_MESSAGE_DOCKINGSTATE:
        if (m->u.dockingState.state == 1 || m->u.dockingState.state == 3)
            mdlWindow_organiseApplicationArea();
        break;
    case DIALOG_MESSAGE_PREBUTTON:
        // The reset button pressed over the list or a picture opens the chooser's menu. It is the
        // way back to settings that are hidden while docked.
        if (m->u.preButton.buttonNumber == BUTTON_RESET && m->u.preButton.buttonTrans == BUTTONTRANS_DOWN &&
            (m->u.preButton.itemId == DRAFTCHOOSECELL_ITEM_LIST ||
             m->u.preButton.itemId == DRAFTCHOOSECELL_ITEM_PICTURE))
            m->u.preButton.popupMenuId = DRAFTCHOOSECELL_POPUP_MENU;
        break;
    // Tells the host that the message was not handled, so that its default treatment applies.
    default: m->msgUnderstood = false; break;
    }
}

void draftChooseCellHooks_comboBox(DialogItemMessage* m)
{
    RawItemHdr* i = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    if (!i) {
        m->msgUnderstood = false;
        return;
    }
    DRAFT_CHOOSE_CELL& c = chooser();
    // One hook serves items of several kinds, told apart by id. Making an item attaches its string
    // list and destroying it releases the list, so the two cases must stay in step for every item
    // that owns one.
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (i->id == DRAFTCHOOSECELL_ITEM_LIST)
            listCreated(m, i);
        else if (i->id == DRAFTCHOOSECELL_ITEM_LIBRARY)
            fillLibraryCombo(i);
        else if (i->id == DRAFTCHOOSECELL_ITEM_REMEMBERED)
            rememberedList(i, false);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (i->id == DRAFTCHOOSECELL_ITEM_LIST)
            destroyListOf(i, false);
        else if (i->id == DRAFTCHOOSECELL_ITEM_LIBRARY) {
            destroyListOf(i, true);
            // Closing the dialog destroys this combo, which makes this the moment when the
            // library's settings are written.
            saveChooserFile();
        } else if (i->id == DRAFTCHOOSECELL_ITEM_REMEMBERED)
            rememberedList(i, true);
        break;
    // Sent when all items exist. Selecting rows and laying out touch other items, so they wait for
    // this message and are not done while single items are being made.
    case DITEM_MESSAGE_ALLCREATED:
        if (i->id == DRAFTCHOOSECELL_ITEM_LIST)
            listInit(m, i);
        else if (i->id == DRAFTCHOOSECELL_ITEM_LIBRARY)
            libraryComboInit(m);
        break;
    case DITEM_MESSAGE_KEYSTROKEDONE:
        if (i->id == DRAFTCHOOSECELL_ITEM_FILTER) {
            bool changed = false;
            // Passes the typed text on to the filter field before the list is rebuilt from it, and
            // reports whether it differs from the old text. Pictures are freed only for a real
            // change.
            mdlDialog_rItemStateSet(&changed, i);
            draftChooseCellHooks_updateListBox(m->db);
            if (changed)
                draftChooseCell_freeAllImages();
            drawPictures(m->db);
        }
        break;
    case DITEM_MESSAGE_BUTTON:
        if (i->id == DRAFTCHOOSECELL_ITEM_CLEARCACHE && m->u.button.buttonTrans == BUTTONTRANS_UP)
            queue(DRAFTCHOOSECELL_CMD_CLEARCACHE);
        else if (i->id == DRAFTCHOOSECELL_ITEM_LIST && m->u.button.buttonTrans == BUTTONTRANS_UP &&
                 m->u.button.clickCount == 2)
            draftChooseCellHooks_startCellPlacement(gSettings.dialog.draft.iActiveFeatureID);
        else
            m->msgUnderstood = false;
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        // Only the release of a double click starts placement; a single click goes through the
        // change of selection.
        if (i->id == DRAFTCHOOSECELL_ITEM_LIST && m->u.button.buttonTrans == BUTTONTRANS_UP &&
            m->u.button.clickCount == 2)
            draftChooseCellHooks_startCellPlacement(gSettings.dialog.draft.iActiveFeatureID);
        break;
    case DITEM_MESSAGE_SYNCHRONIZE:
        // The entries of the pop-up menus are enabled as the items they
        // stand for; the dialog's own items keep what the layout gave them.
        if (i->itemType == DITEM_MenuItem)
            enableOwnState(m->db, i);
        else
            m->msgUnderstood = false;
        break;
    case DITEM_MESSAGE_STATECHANGED: {
        const bool redraw = stateChanged(m, i);
        // Handling the change may have closed the dialog. The item pointers would then be dead, so
        // nothing below may run unless the chooser is still open.
        if (!mdlDialog_find(DRAFTCHOOSECELL_DIALOG_ID, nullptr))
            break;
        enableOwnState(m->db, i);
        if (redraw)
            drawPictures(m->db);
        // The pane shows the chosen cell, which may just have changed. In preview mode it is
        // hidden and skipped.
        if (RawItemHdr* pane = anyItem(m->db, DRAFTCHOOSECELL_ITEM_PREVIEW); pane && pane->visible)
            mdlDialog_itemDraw(m->db, pane->itemIndex);
        mdlDialog_itemsSynch(m->db);
        (void)c;
        break;
    }
    default: m->msgUnderstood = false; break;
    }
}

void draftChooseCellHooks_generic(DialogItemMessage* m)
{
    RawItemHdr* i = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    DRAFT_CHOOSE_CELL& c = chooser();
    if (!i) {
        m->msgUnderstood = false;
        return;
    }
    switch (m->messageType) {
    case DITEM_MESSAGE_DRAW:
        // With no chosen cell, nothing is drawn into the pane.
        if (i->id == DRAFTCHOOSECELL_ITEM_PREVIEW && c.cSelectedCellA[0]) {
            BSIRect rect{};
            mdlDialog_rItemRectGet(&rect, i);
            tlElm_drawCellToWindow(nullptr, m->db, &rect, tlConv_fromNarrow(c.cSelectedCellA).c_str(), nullptr, nullptr,
                                   nullptr, false, false, c.iViewNum);
        }
        break;
    case DITEM_MESSAGE_BUTTON:
        if (i->id == DRAFTCHOOSECELL_ITEM_PICTURE && m->u.button.buttonTrans == BUTTONTRANS_UP)
            draftChooseCell_pictureClicked(m->db, i);
        break;
    case DITEM_MESSAGE_BALLOON:
        // Balloons only where no names are drawn; a picture's text is set
        // when the grid is drawn, the preview pane's from the chosen cell.
        if (c.iShowCellName && i->id == DRAFTCHOOSECELL_ITEM_PICTURE)
            mdlDialog_rItemBalloonTextSet(i, u"");
        else if (i->id == DRAFTCHOOSECELL_ITEM_PREVIEW)
            mdlDialog_rItemBalloonTextSet(i, draftChooseCell_balloonText(tlConv_fromNarrow(c.cSelectedCellA).c_str(),
                                                                         tlConv_fromNarrow(c.cCellDescrA).c_str(), true)
                                                 .c_str());
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (i->id == DRAFTCHOOSECELL_ITEM_SCROLLBAR && previewMode() && m->u.stateChanged.changed) {
            MSValueDescr value;
            // The position is taken from the scroll bar only when its value can be read; otherwise
            // the grid is drawn again at the old row.
            if (mdlDialog_itemGetValue(value, VALUEFMT_Int32, m->db, i->itemIndex) == SUCCESS)
                c.iScrollBarYPos = value.GetLong();
            drawPictures(m->db);
        }
        break;
    default: m->msgUnderstood = false; break;
    }
}

void draftChooseCellHooks_icon(DialogItemMessage* m)
{
    // Notes this dialog as the last one whose filter controls were used.
    // draftChooseCell_clearStringFilter does nothing unless it finds this id.
    if (m->messageType == DITEM_MESSAGE_BUTTON || m->messageType == DITEM_MESSAGE_STATECHANGED)
        chooser().iLastFilterDialogId = DRAFTCHOOSECELL_DIALOG_ID;
    else
        m->msgUnderstood = false;
}

void draftChooseCellHooks_sash(DialogItemMessage* m)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    RawItemHdr* i = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    if (!i || m->messageType != DITEM_MESSAGE_BUTTON) {
        m->msgUnderstood = false;
        return;
    }
    // Pressing sets the limits for the present width and installs the drag function; releasing
    // removes it and lays out the whole window. In between, each movement goes through dragSash.
    if (m->u.button.buttonTrans == BUTTONTRANS_DOWN) {
        c.iSashMinX = 60;
        c.iSashMaxX = mdlDialog_toDCoord(m->db, c.iLastWinWidth) - 95;
        mdlDialog_sashSetDragFunction(i, [](MSDialog* db, RawItemHdr*, int x) { dragSash(db, x); });
    } else if (m->u.button.buttonTrans == BUTTONTRANS_UP) {
        mdlDialog_sashSetDragFunction(i, nullptr);
        relayoutBySize(m->db);
    }
}

// ==== key-ins ==========================================================================================

int draftChooseCell_relayout(const TChar*) { return relayout(false); }
int draftChooseCell_relayoutShowLibrary(const TChar*) { return relayout(false); }
int draftChooseCell_relayoutShowFilter(const TChar*) { return relayout(false); }
int draftChooseCell_relayoutHideLibrary(const TChar*) { return relayout(true); }
int draftChooseCell_relayoutHideFilter(const TChar*) { return relayout(true); }

int draftChooseCell_openForFeature(const TChar* unparsed)
{
    int& active = gSettings.dialog.draft.iActiveFeatureID;
    const Text argument = unparsed ? unparsed : u"";
    // Blank or missing input opens the chooser without a feature, and the active id becomes -1,
    // which placement reads as none.
    if (argument.find_first_not_of(u" \t") == Text::npos) {
        active = -1;
        return draftChooseCell_openDialog(nullptr);
    }
    std::string digits;
    // The number parser needs narrow text. Other characters become a question mark, which ends the
    // number: "12" gives 12, and text without leading digits gives 0.
    for (char16_t ch : argument)
        digits.push_back(ch < 128 ? char(ch) : '?');
    active = int(std::strtol(digits.c_str(), nullptr, 10));
    return draftChooseCell_openDialog(feature_getById(gSettings.featureTableRoot, active));
}

int draftChooseCell_focusList(const TChar*)
{
    MSDialog* db = draftChooseCellHooks_getDialog(nullptr);
    RawItemHdr* list = listItem(db);
    if (!db || !list)
        return TLLIB_SUCCESS;
    mdlWindow_toFront(db);
    // A hidden or disabled list cannot take the focus, so in preview mode the window is only
    // brought to the front.
    if (list->visible && list->enabled)
        mdlDialog_focusItemIndexSet(db, list->itemIndex, false);
    return TLLIB_SUCCESS;
}

int draftChooseCell_browseLibrary(const TChar*)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    Text start;
    // The file dialog starts in the folder of the chooser's library, else in that of the host's
    // active library, else in the first folder of MS_CELL. For a value "x;y" that is x; without a
    // semicolon the whole value is used.
    if (c.cCellLibraryA[0]) {
        start = folderOf(tlConv_fromNarrow(c.cCellLibraryA));
    } else {
        TChar active[TLCELL_PATH_SIZE] = {};
        tlCell_getActiveLibrary(active);
        if (active[0]) {
            start = folderOf(active);
        } else {
            TChar cellPath[2048] = {};
            tlConfig_getCfgVar(cellPath, u"MS_CELL", 2047);
            Text first(cellPath);
            start = first.substr(0, first.find(u';'));
        }
    }
    FileOpenParams params{};
    params.openMode = FILEOPEN_MODE_OPEN;
    (void)tlConv_copyN(params.filterList, FILEOPEN_FILTERLIST_LENGTH, u"*.cel,MicroStation Cell Libraries [*.cel]");
    (void)tlConv_copyN(params.title, FILEOPEN_TITLE_LENGTH, u"Find Cell Library");
    (void)tlConv_copyN(params.defaultFilter, MAXFILELENGTH, u"*.cel");
    // The file dialog's fields have fixed sizes: a longer text is cut at a whole character.
    (void)tlConv_copyN(params.defaultDir, MAXFILELENGTH, start);
    TChar picked[MAXFILELENGTH] = {};
    // A cancelled dialog or an empty name leaves the library unchanged.
    if (tlDialog_requestSingleFileExt(picked, &params) != 0 || !picked[0])
        return TLLIB_SUCCESS;
    tlConv_toNarrowN(c.cCellLibraryA, sizeof c.cCellLibraryA, picked);
    // Without an open chooser only the record is changed. This happens when takeActiveLibrary asks
    // for a library before the dialog has been made.
    if (MSDialog* db = draftChooseCellHooks_getDialog(nullptr)) {
        draftChooseCell_libraryChanged(db);
        mdlDialog_itemsSynch(db);
    }
    return TLLIB_SUCCESS;
}

int draftChooseCell_clearStringFilter(const TChar*)
{
    DRAFT_CHOOSE_CELL& c = chooser();
    if (c.iLastFilterDialogId == DRAFTCHOOSECELL_DIALOG_ID) {
        MSDialog* db = draftChooseCellHooks_getDialog(nullptr);
        // An empty filter has nothing to clear, which saves rebuilding the list and its pictures.
        if (!c.stringFilter.cStringFilterA[0])
            return TLLIB_SUCCESS;
        c.stringFilter.cStringFilterA[0] = 0;
        draftChooseCell_freeAllImages();
        if (db) {
            // The filter item is brought in line with the emptied field first, then the rows are
            // rebuilt, and the grid is drawn last because it depends on those rows.
            mdlDialog_itemsSynch(db);
            draftChooseCellHooks_updateListBox(db);
            drawPictures(db);
        }
    }
    return TLLIB_SUCCESS;
}

int draftChooseCell_clearPreviewCacheKeyin(const TChar*)
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    // The files go first, then the call below frees the pictures in memory and draws again. In the
    // other order the grid could be filled once more from the old files.
    draftChooseCell_clearPreviewCache(tlConv_fromNarrow(c.cCellLibraryA).c_str());
    draftChooseCell_libraryChanged(draftChooseCellHooks_getDialog(nullptr));
    return TLLIB_SUCCESS;
}
