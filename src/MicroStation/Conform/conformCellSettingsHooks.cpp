// conformCellSettingsHooks: the hooks of the cell-settings prompt.
#include "conformCellSettingsHooks.h"

#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "conformCellSettings.h"
#include "dialog.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringList.h"
#include "tlTChar.h"

namespace {

// Runs the cell prompt by answering its dialog messages and keeping three things in step: the
// items, the record gSettings.dialog.conform.chooseCell and the cell selector's state. The frame
// hook loads the selector's arguments into the record; this has to come before the items are made,
// because their creation reads the presets. Once the items exist, the cells are listed and the
// items that the presets forbid are disabled. From then on a change or a button edits the record,
// copies the result to the selector, redraws the picture and synchronises the items. The picture
// is drawn from the record's chosen name.
constexpr UInt32 FRAME_ATTRIBUTES = 0x8208;
constexpr size_t CHOSEN_NAME_LIMIT = 254;

CONFORM_CHOOSE_CELL& chooser() { return gSettings.dialog.conform.chooseCell; }
DIALOG_CELL_CHOOSER& selector() { return dialog_getChooserState()->cell; }

// The chooser's record keeps its texts in fixed-size fields of the settings:
// a longer text is stored up to its last whole character, as the record can
// hold no more (so the result of tlConv_toNarrowN is not needed here).

// The selector's arguments become the prompt's record and presets.
void takeSelectorArguments()
{
    const DIALOG_CELL_CHOOSER& s = selector();
    CONFORM_CHOOSE_CELL& c = chooser();
    tlConv_toNarrowN(c.cCellNameA, sizeof c.cCellNameA, s.cellName);
    tlConv_toNarrowN(c.cCellDescrA, sizeof c.cCellDescrA, s.description);
    // Without a library from the caller the record keeps the one it already holds, which
    // fillLibraries then attaches.
    if (s.library[0])
        tlConv_toNarrowN(c.cCellLibraryA, sizeof c.cCellLibraryA, s.library);
    // These two flags decide what onAllCreated enables: the first the cell list, filter and
    // description, the second the library box and its browse button.
    c.presets.iAllowAnyCell = s.displayFlag1;
    c.presets.iAllowAnyLib = s.displayFlag2;
    c.presets.iDrawingScaleMode = s.drawingScaleMode;
    c.presets.iAllowXScale = s.allowX;
    c.presets.iAllowYScale = s.allowY;
    c.presets.iAllowZScale = s.allowZ;
    // The three texts are the ranges for X, Y and Z; an empty one lets any scale through.
    tlConv_toNarrowN(c.presets.cXScaleRangeA, sizeof c.presets.cXScaleRangeA, s.text1);
    tlConv_toNarrowN(c.presets.cYScaleRangeA, sizeof c.presets.cYScaleRangeA, s.text2);
    tlConv_toNarrowN(c.presets.cZScaleRangeA, sizeof c.presets.cZScaleRangeA, s.text3);
    c.scaleS = s.scale;
    // The scale passed in is also the default, so a typed scale outside its range falls back to
    // what the caller asked for.
    c.presets.defaultScaleS = s.scale;
    c.iTrueScale = s.trueScale;
    c.iApplyDrawingScale = s.scaleLock;
}

// What the user chose goes back to the selector, which hands it to its
// caller on OK.
void giveSelectorResult()
{
    // Reads only the record, so each handler must have stored its change there before this runs.
    // The limits 511 and 255 cut the texts copied to the selector.
    DIALOG_CELL_CHOOSER& s = selector();
    const CONFORM_CHOOSE_CELL& c = chooser();
    tlString_copyN(s.cellName, tlConv_fromNarrow(c.cCellNameA).c_str(), 511);
    tlString_copyN(s.description, tlConv_fromNarrow(c.cCellDescrA).c_str(), 255);
    s.scale = c.scaleS;
    s.trueScale = c.iTrueScale != 0;
    s.scaleLock = c.iApplyDrawingScale != 0;
}

RawItemHdr* itemOf(MSDialog* dialog, int type, int id)
{
    DialogItem* found = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    return found ? found->rawItemP : nullptr;
}

// Takes the type before the id, like itemOf, whereas tlDialog_itemEnable wants the id first; the
// swap here is intended.
void enable(MSDialog* dialog, int type, int id, bool on) { tlDialog_itemEnable(dialog, id, type, on); }

// Returns a reference, so the caller edits the record itself. Any id other than X or Y means Z, as
// in rangeOf and defaultOf, so only the three scale items may be passed.
double& scaleOf(int itemId)
{
    CONFORM_CHOOSE_CELL& c = chooser();
    return itemId == CONFORMCELLSETTINGS_SCALE_X   ? c.scaleS.x
           : itemId == CONFORMCELLSETTINGS_SCALE_Y ? c.scaleS.y
                                                   : c.scaleS.z;
}

const char* rangeOf(int itemId)
{
    const CONFORM_CELL_PRESETS& p = chooser().presets;
    return itemId == CONFORMCELLSETTINGS_SCALE_X   ? p.cXScaleRangeA
           : itemId == CONFORMCELLSETTINGS_SCALE_Y ? p.cYScaleRangeA
                                                   : p.cZScaleRangeA;
}

double defaultOf(int itemId)
{
    const DPoint3d& d = chooser().presets.defaultScaleS;
    return itemId == CONFORMCELLSETTINGS_SCALE_X ? d.x : itemId == CONFORMCELLSETTINGS_SCALE_Y ? d.y : d.z;
}

// This lock ties X, Y and Z together and belongs to the feature dialog's settings. The selector's
// field scaleLock is a different thing: it is stored as iApplyDrawingScale.
bool scaleLocked() { return gSettings.dialog.feature.iCellScaleLock != 0; }

// A scale typed into one of the three texts: outside its range it is told
// and reset; inside, a scale lock gives it to the other two.
void onScaleChanged(int itemId)
{
    double& scale = scaleOf(itemId);
    std::u16string range = tlConv_fromNarrow(rangeOf(itemId)), multi = tlConv_fromNarrow(gSettings.MultiScales);
    double active = comSymb_getActiveScale();
    // The check works through the reference, so a refused value is already back at its default
    // when this returns. The alternative scales count only while MultiScale is on.
    bool inside = conformCellSettings_checkEnteredScale(&scale, range.c_str(), defaultOf(itemId), active,
                                                        gSettings.MultiScale ? multi.c_str() : nullptr,
                                                        chooser().iApplyDrawingScale != 0, nullptr);
    // With the lock on, a typed X of 2 gives 2, 2, 2. After a refusal the other two scales are
    // left as they were.
    if (inside && scaleLocked())
        chooser().scaleS = {scale, scale, scale};
}

// The X scale under a scale lock when the items are made: outside its range
// it takes the default, else Y and Z take it.
void lockScaleAtCreate()
{
    if (!scaleLocked())
        return;
    CONFORM_CHOOSE_CELL& c = chooser();
    std::u16string range = tlConv_fromNarrow(c.presets.cXScaleRangeA), multi = tlConv_fromNarrow(gSettings.MultiScales);
    // Calls the matcher directly and not conformCellSettings_checkEnteredScale, so no message box
    // appears while the dialog is being built. An empty range accepts any X, which then goes to Y
    // and Z.
    if (c.presets.cXScaleRangeA[0] &&
        !comSymb_matchTwoDoublesInRangeWithMultiScale(
            c.scaleS.x, c.presets.defaultScaleS.x, range.c_str(), comSymb_getActiveScale(),
            gSettings.MultiScale ? multi.c_str() : nullptr, 0.0, 0.0, nullptr, false, nullptr, nullptr))
        c.scaleS.x = c.presets.defaultScaleS.x;
    else
        c.scaleS.y = c.scaleS.z = c.scaleS.x;
}

void fillLibraries(RawItemHdr* combo)
{
    CONFORM_CHOOSE_CELL& c = chooser();
    // The stored library is replaced by the path the attach call found, but only when that path
    // fits the field. A longer one is passed over, because a cut path would no longer name the
    // file.
    if (c.cCellLibraryA[0]) {
        TChar path[TLCELL_PATH_SIZE] = {};
        std::u16string library = tlConv_fromNarrow(c.cCellLibraryA);
        if (tlCell_attachLibrary(path, library.c_str(), nullptr, false, false) == TLLIB_SUCCESS &&
            tlTChar_strlen(path) < sizeof c.cCellLibraryA)
            tlConv_toNarrowN(c.cCellLibraryA, sizeof c.cCellLibraryA, path);
    }
    TChar* libraries = conformCellSettings_libraryList();
    StringList* list = tlStringList_createFromStringAsList(libraries ? libraries : u"", u";", u"\"", 0);
    // The text from conformCellSettings_libraryList is the caller's to free, and it is no longer
    // needed once the string list is made.
    tlStringDynamic_free(&libraries);
    // The combo box gets an empty list rather than none when the libraries could not be turned
    // into one.
    mdlDialog_comboBoxSetStrListP(combo, list ? list : mdlStringList_create(0, 0));
}

void onCreate(RawItemHdr* raw)
{
    CONFORM_CHOOSE_CELL& c = chooser();
    switch (raw->id) {
    case CONFORMCELLSETTINGS_CELL_LIST:
        // The filter starts empty each time the prompt is made, before onAllCreated lists the
        // cells through it.
        c.stringFilter.cStringFilterA[0] = 0;
        // A name given by the selector goes first; the active cell is only the fallback.
        if (!c.cCellNameA[0])
            tlCell_getActiveCellA(c.cCellNameA);
        break;
    case CONFORMCELLSETTINGS_LIBRARY: fillLibraries(raw); break;
    // Hung on the X item alone so that it runs once, although it may set all three scales.
    case CONFORMCELLSETTINGS_SCALE_X: lockScaleAtCreate(); break;
    default: break;
    }
}

void onAllCreated(MSDialog* dialog)
{
    const CONFORM_CELL_PRESETS& p = chooser().presets;
    // Listing comes after the creation of all items because it needs the cell list item, the
    // chosen name and the cleared filter.
    conformCellSettings_listActiveLibraryCells(dialog);
    enable(dialog, DITEM_ListBox, CONFORMCELLSETTINGS_CELL_LIST, p.iAllowAnyCell != 0);
    enable(dialog, DITEM_ComboBox, CONFORMCELLSETTINGS_LIBRARY, p.iAllowAnyLib != 0);
    enable(dialog, DITEM_PushButton, CONFORMCELLSETTINGS_BROWSE, p.iAllowAnyLib != 0);
    enable(dialog, DITEM_Text, CONFORMCELLSETTINGS_FILTER, p.iAllowAnyCell != 0);
    enable(dialog, DITEM_Text, CONFORMCELLSETTINGS_DESCRIPTION, p.iAllowAnyCell != 0);
    enable(dialog, DITEM_PushButton, CONFORMCELLSETTINGS_CLEAR_FILTER, p.iAllowAnyCell != 0);
    // The toggle is open to the user in drawing scale mode 2 only; in other modes the value passed
    // in stands.
    enable(dialog, DITEM_ToggleButton, CONFORMCELLSETTINGS_APPLY_SCALE, p.iDrawingScaleMode == 2);
    enable(dialog, DITEM_Text, CONFORMCELLSETTINGS_SCALE_X, p.iAllowXScale != 0);
    enable(dialog, DITEM_Text, CONFORMCELLSETTINGS_SCALE_Y, p.iAllowYScale != 0);
    enable(dialog, DITEM_Text, CONFORMCELLSETTINGS_SCALE_Z, p.iAllowZScale != 0);
    // Creation may have changed the record (active cell name, locked scales), so the selector is
    // brought up to date before the user touches anything.
    giveSelectorResult();
    mdlDialog_itemsSynch(dialog);
}

void onCellChosen(RawItemHdr* list)
{
    CONFORM_CHOOSE_CELL& c = chooser();
    StringList* strings = mdlDialog_listBoxGetStrListP(list);
    // With a fixed cell, a click in the list must not replace the chosen name.
    if (!c.presets.iAllowAnyCell || !strings || list->selectedRows.empty())
        return;
    const WChar* name = nullptr;
    // The list holds two members a row, so row 3 has its name at member 6. The factor must agree
    // with the row width used when the list is filled.
    if (mdlStringList_getMember(&name, nullptr, strings, list->selectedRows.front() * 2) != SUCCESS || !name)
        return;
    std::u16string chosen(name);
    // Cut before the conversion, so that the record gets at most 254 units of the name.
    chosen = tlConv_cutAt(chosen, CHOSEN_NAME_LIMIT);
    tlConv_toNarrowN(c.cCellNameA, sizeof c.cCellNameA, chosen.c_str());
    tlConv_toNarrowN(c.cCellDescrA, sizeof c.cCellDescrA, chosen.c_str());
}

void onLibraryChosen(MSDialog* dialog, RawItemHdr* combo)
{
    StringList* strings = mdlDialog_comboBoxGetStrListP(combo);
    int index = mdlDialog_comboBoxGetCurrentIndex(combo);
    const WChar* library = nullptr;
    // The combo box list has one member a row, so the index is used as it is, unlike in the cell
    // list. A negative index means no entry is current.
    if (!strings || index < 0 || mdlStringList_getMember(&library, nullptr, strings, index) != SUCCESS || !library)
        return;
    tlConv_toNarrowN(chooser().cCellLibraryA, sizeof chooser().cCellLibraryA, library);
    // Also takes the first cell of the new library when any cell is allowed, so the chosen name
    // may change with the library.
    conformCellSettings_listLibraryCells(dialog, library);
}

// Applying the drawing scale multiplies the cell scale by it, leaving it
// divides.
void onApplyScaleChanged()
{
    double active = gSettings.ActiveScale;
    // An active scale of 0 would make the division below meaningless, so the cell scale is then
    // left alone.
    if (!gSettings.UseScale || active == 0.0)
        return;
    DPoint3d& s = chooser().scaleS;
    // The toggle is read as already switched. At active scale 50, switching on turns 2 into 100,
    // and switching off multiplies 100 by 1/50 and gives 2 again.
    double k = chooser().iApplyDrawingScale ? active : 1.0 / active;
    s = {s.x * k, s.y * k, s.z * k};
}

void onStateChanged(DialogItemMessage* message, RawItemHdr* raw)
{
    MSDialog* dialog = message->db;
    switch (raw->id) {
    // The filter text is read from the record, not from the item, and the listing keeps the chosen
    // name.
    case CONFORMCELLSETTINGS_FILTER: conformCellSettings_listActiveLibraryCells(dialog); break;
    case CONFORMCELLSETTINGS_CELL_LIST: onCellChosen(raw); break;
    case CONFORMCELLSETTINGS_LIBRARY: onLibraryChosen(dialog, raw); break;
    case CONFORMCELLSETTINGS_APPLY_SCALE:
    case CONFORMCELLSETTINGS_APPLY_SCALE_TOO: onApplyScaleChanged(); break;
    case CONFORMCELLSETTINGS_SCALE_X:
    case CONFORMCELLSETTINGS_SCALE_Y:
    case CONFORMCELLSETTINGS_SCALE_Z: onScaleChanged(raw->id); break;
    default: break;
    }
    // Shared by all the cases, also for items without a handler of their own, since their value
    // may be part of the result.
    giveSelectorResult();
    tlDialog_itemRedraw(dialog, CONFORMCELLSETTINGS_PICTURE, DITEM_Generic);
    mdlDialog_itemsSynch(dialog);
}

// The browse button picks another library, the clear button empties the
// filter; either lists the cells again.
void onButton(MSDialog* dialog, int itemId)
{
    CONFORM_CHOOSE_CELL& c = chooser();
    if (itemId == CONFORMCELLSETTINGS_BROWSE) {
        TChar path[TLCELL_PATH_SIZE] = {};
        // The browser edits the path in place; a library path's buffer holds
        // any stored path (fewer units than its bytes).

        tlConv_fromNarrowN(path, TLCELL_PATH_SIZE, c.cCellLibraryA);

        // Leaving the browser without a library ends here, before the record, list or selector is
        // touched.
        if (dialog_browseForCellLibrary(path, false) != TLLIB_SUCCESS)
            return;
        tlConv_toNarrowN(c.cCellLibraryA, sizeof c.cCellLibraryA, path);
        conformCellSettings_listLibraryCells(dialog, path);
    } else if (itemId == CONFORMCELLSETTINGS_CLEAR_FILTER) {
        c.stringFilter.cStringFilterA[0] = 0;
        conformCellSettings_listActiveLibraryCells(dialog);
    } else {
        // Other buttons change nothing in the record, so there is nothing to hand on or redraw.
        return;
    }
    giveSelectorResult();
    tlDialog_itemRedraw(dialog, CONFORMCELLSETTINGS_PICTURE, DITEM_Generic);
    mdlDialog_itemsSynch(dialog);
}

// The cell to draw: the chosen name when a library holds it, else the first
// cell matching it as a pattern; empty when none.
std::u16string cellToDraw()
{
    std::u16string name = tlConv_fromNarrow(chooser().cCellNameA);
    if (name.empty())
        return name;
    DgnFileP library = nullptr;
    if (tlCell_findCell(name.c_str(), &library, 1) == SUCCESS)
        return name;
    TChar matched[TLCELL_NAME_SIZE] = {};
    // The cell found by pattern is used for drawing only; the chosen name in the record stays the
    // pattern.
    if (tlCell_findCellWithWildcards(matched, nullptr, name.c_str(), nullptr, nullptr, true, true,
                                     TLSTRING_WILDCARD_Level(chooser().presets.iWildcardLevel)) == TLLIB_SUCCESS)
        return matched;
    return u"";
}

}  // namespace

void conformCellSettingsHooks_dialog(DialogItemMessage* message)
{
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!raw) {
        // Tells the dialog manager that the message was not handled here; the same is done for
        // message types without a case below.
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: onCreate(raw); break;
    case DITEM_MESSAGE_ALLCREATED:
        // Each item gets this message, so the work is tied to one of them and done once.
        if (raw->id == CONFORMCELLSETTINGS_CELL_LIST)
            onAllCreated(message->db);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (message->u.stateChanged.changed)
            onStateChanged(message, raw);
        break;
    case DITEM_MESSAGE_BUTTON:
        // Acts on the release of the button, so that press and release do not run the action
        // twice.
        if (message->u.button.buttonTrans == BUTTONTRANS_UP)
            onButton(message->db, raw->id);
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        // A double click on a cell row works like pressing OK.
        if (raw->id == CONFORMCELLSETTINGS_CELL_LIST && message->u.button.clickCount == 2 &&
            message->u.button.buttonTrans == BUTTONTRANS_UP)
            if (RawItemHdr* ok = itemOf(message->db, DITEM_PushButton, CONFORMCELLSETTINGS_OK))
                mdlDialog_pushButtonActivate(message->db, ok->itemIndex);
        break;
    case DITEM_MESSAGE_DESTROY:
        // These two items carry string lists created for them. Each list is taken off its item
        // before it is destroyed, so the item never points at freed memory.
        if (raw->id == CONFORMCELLSETTINGS_CELL_LIST || raw->id == CONFORMCELLSETTINGS_LIBRARY) {
            StringList* list = raw->id == CONFORMCELLSETTINGS_LIBRARY ? mdlDialog_comboBoxGetStrListP(raw)
                                                                      : mdlDialog_listBoxGetStrListP(raw);
            if (raw->id == CONFORMCELLSETTINGS_LIBRARY)
                mdlDialog_comboBoxSetStrListP(raw, nullptr);
            else
                mdlDialog_listBoxSetStrListP(raw, nullptr, 2);
            if (list)
                mdlStringList_destroy(list);
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

void conformCellSettingsHooks_preview(DialogItemMessage* message)
{
    if (message->messageType != DITEM_MESSAGE_DRAW || !message->dialogItemP) {
        message->msgUnderstood = false;
        return;
    }
    std::u16string name = cellToDraw();
    // With no cell to show, the message still counts as handled and nothing is drawn.
    if (name.empty())
        return;
    BSIRect rect{};
    mdlDialog_rItemRectGet(&rect, message->dialogItemP->rawItemP);
    if (tlElm_drawCellToWindow(nullptr, message->db, &rect, name.c_str(), nullptr, nullptr, nullptr, true, false, 0) ==
        TLLIB_SUCCESS)
        std::strcpy(chooser().cCellDescrA, chooser().cCellNameA);
}

void conformCellSettingsHooks_frame(DialogMessage* message)
{
    if (message->messageType != DIALOG_MESSAGE_CREATE) {
        message->msgUnderstood = false;
        return;
    }
    // Adds bits to the attributes and keeps those already set.
    message->db->attributes |= FRAME_ATTRIBUTES;
    takeSelectorArguments();
}

void conformCellSettingsHooks_giveResult() { giveSelectorResult(); }
