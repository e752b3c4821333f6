// conformPreviewHooks: the conform pictures, their balloons and dialog 85.
#include "conformPreviewHooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "comConfig.h"
#include "comSymb.h"
#include "comSymbMatchCell.h"
#include "comSymbRead.h"
#include "conformDialog.h"
#include "conformPreview.h"
#include "conformTypes.h"
#include "dialog.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureText.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msTcb.h"
#include "msWindow.h"
#include "symbologyTypes.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTextNode.h"
#include "toolsSet.h"

namespace {

// Draws the error's element and its proposed replacement into two picture items, and runs the
// resizable differences window that repeats them. A draw message leads to an element, a cell or a
// text label, and then refreshes the item's balloon. A click on the replacement picture can store
// a preview cell in the settings, which later draws read back. The last label of each picture is
// kept in one map shared by the drawing functions and the label query, and the window's destroy
// message removes its entries.
constexpr int LABEL_TEXT_SIZE = 1;  // master units of the label's text
constexpr int TEXT_BUFFER = 2048;
constexpr size_t BALLOON_PATH_LIMIT = 250;
constexpr int DESCRIPTION_COLUMNS = 70;
constexpr UInt32 WINDOW_ATTRIBUTES = 0x10048;

// The key needs the dialog as well as the item id, because the conform dialog and the differences
// window use the same ids for their pictures.
struct PreviewState
{
    // The label last drawn per dialog and picture (empty: an element).
    std::map<std::pair<const MSDialog*, int>, std::u16string> labels;
};

PreviewState& state()
{
    static PreviewState s;
    return s;
}

CONFORM_DIALOG_SETTINGS& settings() { return gSettings.dialog.conform; }

// Cell names and libraries go to fixed-size fields of the settings and the
// replacement record: a longer text is stored up to its last whole character,
// as the field can hold no more (so the result of tlConv_toNarrowN is not
// needed here).

struct DescrOwner
{
    // Filled through its address by the reading and building calls and freed at the end of the
    // scope, so the early returns in the drawing functions need no clean-up. Pointers to
    // components inside it must not outlive it.
    MSElementDescr* d = nullptr;
    ~DescrOwner() { mdlElmdscr_freeAll(&d); }
};

DgnModelRef* errorModel() { return gSettings.errorModelRef ? gSettings.errorModelRef : tlDgnFile_getActiveModel(); }

// An element error is on show whose element the pictures can draw.
bool elementErrorShown()
{
    // Both file positions must be set and the element must not be a shared cell definition.
    // Drawing, balloons and clicks all depend on this test.
    return conformDialog_get() && gSettings.errorFilePos && gSettings.resumeFilePos &&
           gSettings.errorSymbology.elmType != ELMTYPE_SharedCellDef;
}

// The component of the descriptor with the id (the descriptor itself for
// its own id); null when none has it.
MSElementDescr* componentWithId(MSElementDescr* descriptor, UInt64 id)
{
    // Walks the siblings and goes down into each one's components before moving on, so a nested
    // component is found at any depth.
    for (MSElementDescr* d = descriptor; d; d = d->h.next) {
        if (mdlElement_getID(&d->el) == id)
            return d;
        if (MSElementDescr* inner = componentWithId(d->h.firstComponent, id))
            return inner;
    }
    return nullptr;
}

std::u16string textOf(MSElementDescr* descriptor)
{
    // Starts empty, so an element without strings yields an empty text, which selects the "(Empty
    // Text)" or "(Empty Tag)" label for those types.
    TChar text[TEXT_BUFFER] = {};
    tlText_extractStringsFromDscr(text, TEXT_BUFFER, descriptor);
    return text;
}

BSIRect pictureRect(DialogItemMessage* message)
{
    BSIRect rect{};
    // Without an item the rectangle stays all zero.
    if (message->dialogItemP)
        mdlDialog_rItemRectGet(&rect, message->dialogItemP->rawItemP);
    return rect;
}

int itemIdOf(const DialogItemMessage* message) { return message->dialogItemP ? message->dialogItemP->id : 0; }

int currentView() { return tcb ? tcb->currentView : 0; }

// Draws the label as a text node of the default text settings.
void drawLabel(DialogItemMessage* message, const std::u16string& label)
{
    std::u16string drawn = conformPreview_drawnText(label);
    // Recorded before the text node is built, so the label can be queried even if building it
    // fails. The stored form is the upper-cased one.
    state().labels[{message->db, itemIdOf(message)}] = drawn;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    // Converts the label size to the model's units, with 1 as the factor when no model is active.
    // At 1000 units per master unit the text is 1000 high and wide, with a line spacing of 500.
    double uors = model ? tlDgnFile_getUorsByModelRef(model) : 1.0;
    TextSizeParam size{};
    size.mode = 1;
    size.size.width = size.size.height = LABEL_TEXT_SIZE * uors;
    size.aspectRatio = 1.0;
    TextParamWide params{};
    params.lineSpacing = LABEL_TEXT_SIZE * uors / 2.0;
    DPoint3d origin{0.0, 0.0, 0.0};
    DescrOwner node;
    if (tlTextNode_buildFromBuffer(&node.d, nullptr, drawn.c_str(), nullptr, &origin, nullptr, &size, &params,
                                   nullptr) != SUCCESS)
        return;
    BSIRect rect = pictureRect(message);
    tlElm_drawToWindow(node.d, model, message->db, &rect, true, false, currentView());
}

// Draws the element fitted into the picture, or its label when its range is
// too small to see.
void drawElementOrLabel(DialogItemMessage* message, MSElementDescr* element, DgnModelRef* model)
{
    DRange3d range{};
    tlElm_getRange(element, &range, model, 0);
    double dx = range.high.x - range.low.x, dy = range.high.y - range.low.y, dz = range.high.z - range.low.z;
    // Tests the diagonal of the range, not each side: a range of 1 by 0 by 0 gets the label, while
    // 1 by 1 by 0 has a diagonal of about 1.41 and is drawn. A flat element with one long side is
    // therefore still drawn.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 1.0) {
        int type = mdlElement_getType(&element->el);
        drawLabel(message, conformPreview_tooSmallLabel(type, textOf(element).c_str()));
        return;
    }
    // An empty entry marks that an element, not a label, is on show.
    state().labels[{message->db, itemIdOf(message)}].clear();
    BSIRect rect = pictureRect(message);
    tlElm_drawToWindow(element, model, message->db, &rect, true, false, currentView());
}

// The error's element read from its place; null when it cannot be read.
MSElementDescr* readErrorElement(MSElementDescr*& whole)
{
    whole = nullptr;
    if (!mdlElmdscr_read(&whole, gSettings.errorFilePos, errorModel(), 0, nullptr) || !whole)
        return nullptr;
    // The error may belong to a component of a complex element; if its id is not found, the whole
    // element stands in. The result points into the descriptor held by the caller, who must keep
    // that alive while using it.
    MSElementDescr* component = componentWithId(whole, gSettings.errorElementId);
    return component ? component : whole;
}

void drawElementPicture(DialogItemMessage* message)
{
    // Cleared before the early returns, so a label from an earlier error does not linger when
    // nothing is drawn.
    state().labels[{message->db, itemIdOf(message)}].clear();
    if (!elementErrorShown())
        return;
    DescrOwner whole;
    MSElementDescr* element = readErrorElement(whole.d);
    if (element)
        drawElementOrLabel(message, element, errorModel());
}

// ---- the replacement's cell ----

struct PreviewCell
{
    std::u16string name, library;
    bool found = false;
};

// The library of the first attached library that holds a cell matching the
// name as a pattern; empty when none does.
std::u16string libraryHolding(const std::u16string& name, TLSTRING_WILDCARD_Level level)
{
    DgnFileP library = nullptr;
    TChar matched[TLCELL_NAME_SIZE] = {};
    // The returned path is read from the active library after the search, not from the file
    // pointer the search fills, so the order of the two calls matters.
    if (tlCell_findCellWithWildcards(matched, nullptr, name.c_str(), &library, nullptr, true, true, level) !=
        TLLIB_SUCCESS)
        return u"";
    TChar path[TLCELL_PATH_SIZE] = {};
    if (tlCell_getActiveLibrary(path) != TLLIB_SUCCESS)
        return u"";
    return path;
}

// Settles the candidate's cell for the preview: its name and library where
// it leaves them open (the remembered cell, else the element's own), and
// whether the cell can be found. A name or library settled here switches
// the replacement's test of it on.
PreviewCell settleCell(const FlatFeatureEntry& candidate, TLLIB_SYMBOLOGYDIALOG& replacement)
{
    const CONFORM_CHOOSE_CELL& chosen = settings().chooseCell;
    const TLLIB_SYMBOLOGYDIALOG& c = candidate.settings;
    TLSTRING_WILDCARD_Level level = TLSTRING_WILDCARD_Level(c.cellNameRegex);
    PreviewCell cell;
    cell.name = tlConv_fromNarrow(c.symbology.cellName);
    cell.library = tlConv_fromNarrow(c.symbology.cellLibrary);
    // A name the candidate tests is kept. Otherwise the remembered cell comes first and switches
    // the test on; the element's own name is the fallback and leaves the toggle as it was.
    if (!c.cellNameToggle) {
        if (chosen.cCellNameA[0]) {
            cell.name = tlConv_fromNarrow(chosen.cCellNameA);
            replacement.cellNameToggle = 1;
        } else {
            cell.name = tlConv_fromNarrow(gSettings.errorSymbology.cellName);
        }
    }
    // Must follow the settling of the name, which the library search uses. A library holding the
    // cell wins and switches the test on; the remembered library is used only when the search
    // finds none, and leaves the toggle alone.
    if (!c.cellLibraryToggle) {
        std::u16string holding = libraryHolding(cell.name, level);
        if (!holding.empty()) {
            cell.library = holding;
            replacement.cellLibraryToggle = 1;
        } else if (chosen.cCellLibraryA[0]) {
            cell.library = tlConv_fromNarrow(chosen.cCellLibraryA);
        }
    }
    tlConv_toNarrowN(replacement.symbology.cellName, sizeof replacement.symbology.cellName, cell.name.c_str());
    tlConv_toNarrowN(replacement.symbology.cellLibrary, sizeof replacement.symbology.cellLibrary, cell.library.c_str());
    // Without a name there is nothing to look up, and the caller shows a label because found is
    // still false.
    if (cell.name.empty())
        return cell;
    // The cached lookup counts as a find only when both its status and its found flag say so.
    // Without caching, the library must be attached first, as the tests after it work on the
    // attached library.
    if (gSettings.config.bCellCaching) {
        int found = 0;
        COMSYMBMATCH_CELL_INFO info{};
        info.found = &found;
        cell.found = comSymbMatch_findCellInLibraryCached(cell.library.c_str(), cell.name.c_str(), level, &info, false,
                                                          false, true, true) == TLLIB_SUCCESS &&
                     found;
    } else if (tlCell_attachLibrary(nullptr, cell.library.c_str(), nullptr, false, false) == TLLIB_SUCCESS) {
        TChar matched[TLCELL_NAME_SIZE] = {};
        // The exact name is tried first; the pattern search runs only when that fails.
        cell.found = tlCell_existsInLibrary(cell.name.c_str()) ||
                     tlCell_findCellWithWildcards(matched, nullptr, cell.name.c_str(), nullptr, nullptr, false, true,
                                                  level) == TLLIB_SUCCESS;
        // Only the pattern search fills the buffer, so an exact hit keeps its name. A pattern such
        // as DOOR* that matched DOOR1 is replaced by DOOR1, the name the caller then draws.
        if (cell.found && matched[0])
            cell.name = matched;
    }
    if (cell.found) {
        // This is the name stored before a pattern was replaced by its match, which is why the
        // candidate's wildcard level is passed along with it.
        std::string name(replacement.symbology.cellName);
        comSymb_readCellInfoFromLib(&replacement.symbology.cellGeometryChecksum,
                                    &replacement.symbology.cellLevelChecksum, nullptr, nullptr, nullptr, name.c_str(),
                                    nullptr, nullptr, nullptr, tlDgnFile_getActiveModel(), 0, 0, false, false, false,
                                    c.cellNameRegex);
    }
    return cell;
}

void drawCellReplacement(DialogItemMessage* message, const FlatFeatureEntry& candidate)
{
    // A copy, so the name, library and toggles settled for this drawing do not change the shared
    // preview feature.
    TLLIB_SYMBOLOGYDIALOG replacement = *conformDialog_getReplacementPreviewFeature();
    PreviewCell cell = settleCell(candidate, replacement);
    // Read from the candidate, not from the copy whose toggles may just have been switched on. A
    // candidate that leaves its name or library open thus still gets the invitation to click.
    bool testsBoth = candidate.settings.cellNameToggle && candidate.settings.cellLibraryToggle;
    if (!cell.found) {
        drawLabel(message, conformPreview_cellNotFoundLabel(cell.name.c_str(), testsBoth));
        return;
    }
    state().labels[{message->db, itemIdOf(message)}].clear();
    BSIRect rect = pictureRect(message);
    tlElm_drawCellToWindow(nullptr, message->db, &rect, cell.name.c_str(), nullptr, nullptr, nullptr, true, false,
                           currentView());
}

// A copy of the element with the replacement's symbology.
void drawRewrittenElement(DialogItemMessage* message, const FlatFeatureEntry& candidate)
{
    DescrOwner whole;
    MSElementDescr* element = readErrorElement(whole.d);
    if (!element)
        return;
    // The symbology is applied to a duplicate, so the descriptor read from the file stays
    // unchanged.
    DescrOwner copy;
    if (mdlElmdscr_duplicate(&copy.d, element) != SUCCESS || !copy.d)
        return;
    TLLIB_SYMBOLOGYDIALOG replacement = *conformDialog_getReplacementPreviewFeature();
    conformDialog_setTogglesByFeature(&replacement, &candidate.settings);
    toolsSet_applyFeatureValues(&copy.d, 0, errorModel(), &replacement, gSettings.UseScale != 0,
                                comSymb_getActiveScale());
    // The rewritten copy goes through the same size test as the original, so a tiny element shows
    // a label in both pictures.
    drawElementOrLabel(message, copy.d, errorModel());
}

void drawReplacementPicture(DialogItemMessage* message)
{
    BSIRect rect = pictureRect(message);
    // Wipes the previous picture before the returns below, which would otherwise leave an old
    // replacement on show.
    mdlWindow_rectFill(message->db, &rect, WINDOW_COLOR_Background);
    state().labels[{message->db, itemIdOf(message)}].clear();
    if (!elementErrorShown())
        return;
    FlatFeatureEntry* candidate = conformDialog_getChosenCandidate(conformDialog_get());
    if (!candidate) {
        drawLabel(message, conformPreview_noReplacementLabel());
        return;
    }
    // A cell is shown from its library; other feature types are shown as the error's element with
    // the replacement values applied.
    if (candidate->settings.featureType == FEATURE_TYPE_CELL)
        drawCellReplacement(message, *candidate);
    else
        drawRewrittenElement(message, *candidate);
}

// A click on the replacement picture of a cell candidate that leaves its
// name or library open asks for the preview cell.
void choosePreviewCell()
{
    FlatFeatureEntry* candidate = conformDialog_getChosenCandidate(conformDialog_get());
    if (!candidate || candidate->settings.featureType != FEATURE_TYPE_CELL)
        return;
    const TLLIB_SYMBOLOGYDIALOG& c = candidate->settings;
    // With both name and library fixed by the candidate, settleCell would ignore a remembered
    // cell, so there is nothing to ask.
    if (c.cellNameToggle && c.cellLibraryToggle)
        return;
    CONFORM_CHOOSE_CELL& chosen = settings().chooseCell;
    TChar name[TLCELL_NAME_SIZE] = {}, description[256] = {};
    // The selector edits the name in place; a cell name's buffer holds any
    // stored name (fewer units than its bytes).

    tlConv_fromNarrowN(name, TLCELL_NAME_SIZE, chosen.cCellNameA);

    std::u16string library = tlConv_fromNarrow(c.symbology.cellLibrary);
    bool trueScale = chosen.iTrueScale != 0, scaleLock = c.scaleLock != 0;
    DPoint3d scale{c.symbology.cellScale[0], c.symbology.cellScale[1], c.symbology.cellScale[2]};
    if (dialog_getCellFromSelector(name, description, !c.cellNameToggle, !c.cellLibraryToggle, library.c_str(), nullptr,
                                   &trueScale, &scaleLock, 2, &scale, false, false, false, u"", u"", u"", 0, 0, nullptr,
                                   errorModel()) == TLLIB_SUCCESS) {
        tlConv_toNarrowN(chosen.cCellNameA, sizeof chosen.cCellNameA, name);
        TChar path[TLCELL_PATH_SIZE] = {};
        // If the active library cannot be read, the library remembered earlier stays beside the
        // new name.
        if (tlCell_getActiveLibrary(path) == TLLIB_SUCCESS)
            tlConv_toNarrowN(chosen.cCellLibraryA, sizeof chosen.cCellLibraryA, path);
    } else {
        // A result other than success forgets the remembered name, so settleCell falls back to the
        // element's own name. The remembered library is kept.
        chosen.cCellNameA[0] = 0;
    }
    // Needed on both outcomes, since each changes the cell that the next draw settles on.
    conformDialog_redrawPictures();
    conformDialog_updateDialog();
}

void setBalloon(DialogItemMessage* message)
{
    if (!message->dialogItemP)
        return;
    TChar text[TEXT_BUFFER] = {};
    // The status is not needed: the buffer is empty when there is nothing to say, and setting that
    // empty text removes an outdated balloon.
    conformPreview_buildBalloon(itemIdOf(message), text, TEXT_BUFFER);
    tlDialog_rItemBalloonTextSet(message->dialogItemP->rawItemP, text, false);
}

std::u16string description(const TLLIB_SYMBOLOGYDIALOG* body, bool extended)
{
    // The text is allocated by the call, so it is copied into the result before being released; a
    // null text becomes an empty one.
    TChar* text = nullptr;
    featureText_getFullDescription(&text, body, u"\n", DESCRIPTION_COLUMNS, false, true, 0, false, false, extended);
    std::u16string out = text ? text : u"";
    tlStringDynamic_free(&text);
    return out;
}

void place(MSDialog* dialog, int type, int id, int x, int y, int width, int height)
{
    DialogItem* found = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    if (!found)
        return;
    // A width or height below 1 is raised to 1 so the extent cannot turn inside out. With y at 6
    // and a height of -22, the lower edge becomes 7.
    BSIRect extent{{x, y}, {x + std::max(width, 1), y + std::max(height, 1)}};
    mdlDialog_rItemExtentSet(found->rawItemP, &extent);
}

void sizeWindow(MSDialog* dialog, int widthPixels, int heightPixels)
{
    // The origin is kept, so the window grows or shrinks at its right and bottom edges.
    BSIRect extent = dialog->extent;
    extent.corner.x = extent.origin.x + widthPixels;
    extent.corner.y = extent.origin.y + heightPixels;
    mdlWindow_extentSet(dialog, &extent);
}

void initWindow(MSDialog* dialog)
{
    auto& diffs = settings().diffs;
    int width = diffs.iLastWinWidth, height = diffs.iLastWinHeight;
    // Zero means no size has been remembered yet. The start size is given in dialog units and must
    // be converted, while the remembered size is already in pixels.
    if (width == 0 || height == 0) {
        width = mdlDialog_toPixels(dialog, CONFORMPREVIEW_START_WIDTH);
        height = mdlDialog_toPixels(dialog, CONFORMPREVIEW_START_HEIGHT);
    }
    sizeWindow(dialog, width, height);
    conformPreviewHooks_layout(dialog, width, height);
}

// The smallest size in pixels.
std::pair<int, int> atLeastMinimum(MSDialog* dialog, int width, int height)
{
    // Each side is raised on its own, so a window that is only too narrow keeps its height.
    return {std::max(width, mdlDialog_toPixels(dialog, CONFORMPREVIEW_MIN_WIDTH)),
            std::max(height, mdlDialog_toPixels(dialog, CONFORMPREVIEW_MIN_HEIGHT))};
}

}  // namespace

void conformPreviewHooks_layout(MSDialog* dialog, int widthPixels, int heightPixels)
{
    if (!dialog)
        return;
    // The sizes arrive in pixels but the positions are in dialog units. For W 424 and H 322, half
    // is 194, the frames are 244 high and the inner ones 100. The right frame starts at 218, and
    // the frames end at 250. The difference text then runs from 262 to 316, which is 6 above the
    // window's edge.
    int W = mdlDialog_toDCoord(dialog, widthPixels), H = mdlDialog_toDCoord(dialog, heightPixels);
    int half = (W - 24) / 2 - 6, frame = H - 78, inner = H - 222;
    int right = half + 24;
    place(dialog, DITEM_GroupBox, CONFORMPREVIEW_ELEMENT_FRAME, 6, 6, half, frame);
    place(dialog, DITEM_GroupBox, CONFORMPREVIEW_ELEMENT_INNER, 6, 6, half, inner);
    place(dialog, DITEM_Generic, CONFORMDIALOG_ELEMENT_PICTURE, 10, 9, half - 8, inner - 3);
    place(dialog, DITEM_GroupBox, CONFORMPREVIEW_REPLACEMENT_FRAME, right, 6, half, frame);
    place(dialog, DITEM_GroupBox, CONFORMPREVIEW_REPLACEMENT_INNER, right, 6, half, inner);
    place(dialog, DITEM_Generic, CONFORMDIALOG_REPLACEMENT_PICTURE, right + 4, 9, half - 8, inner - 3);
    int bottom = 6 + frame;
    place(dialog, DITEM_MLText, CONFORMDIALOG_ELEMENT_TEXT, 10, bottom - 108, half - 8, 100);
    place(dialog, DITEM_MLText, CONFORMDIALOG_REPLACEMENT_TEXT, half + 36, bottom - 108, half - 8, 100);
    // The difference text fills the space under the frames down to the
    // window's edge.
    place(dialog, DITEM_MLText, CONFORMDIALOG_PREVIEW_DIFFERENCE, 12, bottom + 12, W - 24, 54);
}

void conformPreviewHooks_dialog(DialogMessage* message)
{
    MSDialog* dialog = message->db;
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE:
        dialog->attributes |= WINDOW_ATTRIBUTES;
        // Asks the host for the resize and window-moving messages handled further down.
        message->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING;
        break;
    case DIALOG_MESSAGE_INIT:
        initWindow(dialog);
        conformPreview_updateWindow();
        break;
    case DIALOG_MESSAGE_DESTROY:
        // The shared pointer must not keep pointing at a dialog that is going away.
        if (gSettings.lastFocusedDialog == dialog)
            gSettings.lastFocusedDialog = nullptr;
        // The keys hold the dialog's address, which a later dialog could reuse and so inherit old
        // labels. Erasing returns the next position, so the loop advances only once for each
        // entry.
        for (auto it = state().labels.begin(); it != state().labels.end();)
            it = it->first.first == dialog ? state().labels.erase(it) : std::next(it);
        break;
    case DIALOG_MESSAGE_FOCUSIN: gSettings.lastFocusedDialog = dialog; break;
    case DIALOG_MESSAGE_ACTIONBUTTON:
        if (message->u.actionButton.actionType != ACTIONBUTTON_CANCEL)
            message->msgUnderstood = true;
        break;
    // Holds the size at the minimum while the user is still dragging, by writing the corrected
    // values back into the message.
    case DIALOG_MESSAGE_WINDOWMOVING: {
        auto [width, height] =
            atLeastMinimum(dialog, message->u.windowMoving.newWidth, message->u.windowMoving.newHeight);
        message->u.windowMoving.newWidth = width;
        message->u.windowMoving.newHeight = height;
        message->u.windowMoving.handled = true;
        break;
    }
    case DIALOG_MESSAGE_RESIZE: {
        const BSIRect& content = message->u.resize.newContent;
        auto [width, height] =
            atLeastMinimum(dialog, content.corner.x - content.origin.x, content.corner.y - content.origin.y);
        // Sets the window again only when the minimum changed the size, so an accepted size causes
        // no further resizing.
        if (width != content.corner.x - content.origin.x || height != content.corner.y - content.origin.y)
            sizeWindow(dialog, width, height);
        conformPreviewHooks_layout(dialog, width, height);
        // Stored after the minimum is applied; initWindow starts the next window at this size.
        settings().diffs.iLastWinWidth = width;
        settings().diffs.iLastWinHeight = height;
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

void conformPreviewHooks_preview(DialogItemMessage* message)
{
    switch (message->messageType) {
    case DITEM_MESSAGE_DRAW:
        if (itemIdOf(message) == CONFORMDIALOG_ELEMENT_PICTURE)
            drawElementPicture(message);
        else if (itemIdOf(message) == CONFORMDIALOG_REPLACEMENT_PICTURE)
            drawReplacementPicture(message);
        // Follows the drawing, so the balloon is rebuilt from the current candidate each time the
        // picture is redrawn.
        setBalloon(message);
        break;
    case DITEM_MESSAGE_BUTTON:
        // Acts on the button's release, and only while an error is on show.
        if (itemIdOf(message) == CONFORMDIALOG_REPLACEMENT_PICTURE && message->u.button.buttonTrans == BUTTONTRANS_UP &&
            elementErrorShown())
            choosePreviewCell();
        break;
    default: message->msgUnderstood = false; break;
    }
}

std::u16string conformPreview_shownLabel(MSDialog* dialog, int itemId)
{
    // A picture that was not drawn and one showing an element both give an empty text.
    auto found = state().labels.find({dialog, itemId});
    return found == state().labels.end() ? u"" : found->second;
}

// The mode decides the content. The element picture has text from mode 2 on. The replacement
// picture shows path and description in mode 1, description and full settings in mode 2, and all
// three from mode 3 on. Modes 3 and 4 use the extended form of the settings.
int conformPreview_buildBalloon(int itemId, TChar* out, int capacity)
{
    if (!out || capacity <= 0)
        return TLLIB_ERROR;
    // Set before the further returns, so the caller gets a valid empty text along with the error
    // status.
    out[0] = 0;
    FlatFeatureEntry* candidate = conformDialog_getChosenCandidate(conformDialog_get());
    if (!elementErrorShown() || !candidate)
        return TLLIB_ERROR;
    int mode = settings().balloon.sPreviewMode;
    const TLLIB_SYMBOLOGYDIALOG* replacement = conformDialog_getReplacementPreviewFeature();
    bool extended = mode == 3 || mode == 4;
    std::u16string text;
    if (itemId == CONFORMDIALOG_ELEMENT_PICTURE) {
        if (mode < 2)
            return TLLIB_ERROR;
        TLLIB_SYMBOLOGYFEATURE* record =
            static_cast<TLLIB_SYMBOLOGYFEATURE*>(std::calloc(1, sizeof(TLLIB_SYMBOLOGYFEATURE)));
        if (!record)
            return TLLIB_ERROR;
        featureDefine_featureFromSymbology(record, &gSettings.errorSymbology);
        // The element's record takes its toggles from the replacement, so both balloons describe
        // the same attributes and can be compared.
        conformDialog_setTogglesByFeature(&record->settings, replacement);
        text = description(&record->settings, extended);
        std::free(record);
    } else {
        if (mode < 1)
            return TLLIB_ERROR;
        if (mode != 2) {
            TChar path[1024] = {};
            if (TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(gSettings.featureTableRoot, candidate->id))
                feature_buildFullPathName(path, feature, false, false);
            std::u16string full = path;
            // A path of 249 units is shown whole; one of 250 or more is cut and ends in three
            // dots.
            if (full.size() >= BALLOON_PATH_LIMIT)
                full = tlConv_cutAt(full, BALLOON_PATH_LIMIT) + u"...";
            text = u"Full Path: " + full;
        }
        std::u16string descr = tlConv_fromNarrow(candidate->settings.description);
        // A description that only repeats the feature's name is left out.
        if (!descr.empty() && descr != tlConv_fromNarrow(candidate->settings.name))
            text += (text.empty() ? u"" : u"\n") + (u"Description: " + descr);
        if (mode > 1)
            text += (text.empty() ? u"" : u"\n") + description(replacement, extended);
    }
    if (!text.empty() && text.back() == u'\n')
        text.pop_back();
    // The caller's buffer holds capacity units: a longer text is cut at a whole character.
    (void)tlConv_copyN(out, static_cast<size_t>(capacity), text);
    // An empty result counts as an error even when a candidate is chosen.
    return text.empty() ? TLLIB_ERROR : TLLIB_SUCCESS;
}

void conformPreview_updateWindow()
{
    MSDialog* window = tlDialog_find(CONFORMPREVIEW_DIALOG);
    MSDialog* conform = conformDialog_get();
    if (!window || !conform)
        return;
    // The texts are copied from the conform dialog, not built again, so that dialog must be up to
    // date before this call. Each text fetched is released before the next.
    for (int id : {CONFORMDIALOG_ELEMENT_TEXT, CONFORMDIALOG_REPLACEMENT_TEXT, CONFORMDIALOG_PREVIEW_DIFFERENCE}) {
        TChar* text = nullptr;
        tlDialog_getMLTextDynamic(conform, id, &text);
        tlDialog_setMLText(window, id, text ? text : u"");
        tlStringDynamic_free(&text);
    }
    // The pictures are not copied: each is asked to redraw and so reads the current error and
    // candidate.
    tlDialog_itemRedraw(window, CONFORMDIALOG_ELEMENT_PICTURE, DITEM_Generic);
    tlDialog_itemRedraw(window, CONFORMDIALOG_REPLACEMENT_PICTURE, DITEM_Generic);
}
