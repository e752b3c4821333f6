// draftChooseCell: the cell chooser's file of settings per cell library.
#include "draftChooseCell.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <algorithm>

#include "comSymbMatchCell.h"
#include "dlmSystem.h"
#include "draftChooseCellHooks.h"
#include "feature.h"
#include "featureCache.h"
#include "mainSettings.h"
#include "mdlElmdscr.h"
#include "mdlImage.h"
#include "mdlModelRef.h"
#include "mdlRMatrix.h"
#include "mdlStringList.h"
#include "mdlView.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "msDialog.h"
#include "msWindow.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlElm.h"
#include "tlString.h"
#include "tlStringList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tlWindow.h"
#include "tlXMLDomElement.h"

namespace {
using Text = std::u16string;

// Written on saving. Loading takes whatever root element the file has and does not compare its
// name with this one.
constexpr TChar ROOT[] = u"Cell_Selector_Settings";
constexpr TChar FILE_NAME[] = u"settings.xml";

// A reference into gSettings, so what the functions below assign is at once the chooser's setting.
DRAFT_CHOOSE_CELL& chooser() { return gSettings.dialog.draft.chooseCell; }

// The whole-number attributes in the file's order after "CellLibrary" and
// "CellName", each with its field.
struct NumberAttribute
{
    const char* name;
    // A pointer to member, so that one loop can read or write each field as c.*n.field.
    int32_t DRAFT_CHOOSE_CELL::*field;
    bool windowSize;  // not read while the chooser is docked
};
// Loading and saving both walk this table, so an entry added here is handled in both directions.
// After a renamed attribute, files written under the old name leave the field at its current
// value.
const NumberAttribute NUMBERS[] = {
    {"ApplyDrawingScale", &DRAFT_CHOOSE_CELL::iApplyDrawingScale, false},
    {"LastWindowWidth", &DRAFT_CHOOSE_CELL::iLastWinWidth, true},
    {"LastWindowHeight", &DRAFT_CHOOSE_CELL::iLastWinHeight, true},
    {"LastSashX", &DRAFT_CHOOSE_CELL::iSashLastX, false},
    {"CellSelectorPreviewMode", &DRAFT_CHOOSE_CELL::iCellSelectorMode, false},
    {"ScrollBarYPos", &DRAFT_CHOOSE_CELL::iScrollBarYPos, false},
    {"CellPixelSize", &DRAFT_CHOOSE_CELL::iUserCellSize, false},
    {"GapPixelSize", &DRAFT_CHOOSE_CELL::iUserGapSize, false},
    {"ShowStringFilter", &DRAFT_CHOOSE_CELL::iShowFilter, false},
    {"ShowCellLib", &DRAFT_CHOOSE_CELL::iShowCellLib, false},
    {"ShowCellName", &DRAFT_CHOOSE_CELL::iShowCellName, false},
};

// A chooser that is not open counts as not docked, so its stored window size is then read from the
// file.
bool chooserDocked()
{
    MSDialog* dialog = mdlDialog_find(DRAFTCHOOSECELL_DIALOG_ID, nullptr);
    const int position = dialog ? mdlWindow_dockPositionGet(dialog) : DOCKPOS_NotDocked;
    return position != DOCKPOS_NotDocked;
}

// A text attribute into a narrow field of `size` bytes; a missing one
// leaves the field.
void readText(CXmlNode* root, const TChar* name, char* field, size_t size)
{
    char buffer[1024] = {};
    int length = int(sizeof buffer);
    if (mdlXMLDomElement_getAttribute(root, name, XMLDATATYPE_NarrowString, buffer, &length) != SUCCESS)
        return;
    // The count stops one short of the field's size, which leaves room for the terminator.
    tlString_copyNA(field, buffer, int(size) - 1);
}

void readNumber(CXmlNode* root, const char* name, int32_t* field)
{
    // The table's names are narrow because the writing call takes them so; the reading call needs
    // them wide.
    Text wideName = tlConv_fromNarrow(name);
    Int32 value = 0;
    int size = int(sizeof value);
    // The value goes through a local, so a missing or unreadable attribute leaves the field
    // unchanged.
    if (mdlXMLDomElement_getAttribute(root, wideName.c_str(), XMLDATATYPE_Int32, &value, &size) == SUCCESS)
        *field = value;
}
}  // namespace

// Finds the library's cache file through the cell lookup and turns its name into a folder:
// "x/parts.CELCache" gives "x/parts/settings.xml". The caller's buffer must hold
// DRAFTCHOOSECELL_PATH_SIZE characters; it is emptied first, so a failed lookup leaves no old path
// in it.
int draftChooseCell_getSettingsPath(TChar* path, const TChar* library, const TChar* cellName, int wildcardLevel)
{
    if (!path || !library)
        return TLLIB_ERROR;
    path[0] = 0;
    TChar cache[DRAFTCHOOSECELL_PATH_SIZE] = {};
    int found = 0;
    COMSYMBMATCH_CELL_INFO info{};
    info.cachePath = cache;
    info.found = &found;
    int status = comSymbMatch_findCellInLibraryCached(
        library, cellName ? cellName : u"", TLSTRING_WILDCARD_Level(wildcardLevel), &info, false, false, true, false);
    if (status != TLLIB_SUCCESS)
        return status;
    // The lookup can succeed without finding the cell or without naming a cache file; both are
    // needed to build the path.
    if (!found || !cache[0])
        return TLLIB_ERROR;
    // The picture folder: the cache file's folder and base name.
    std::filesystem::path folder = tlTCharPath_fromText(cache);
    // Without an argument this removes just the last extension, so "a.b.CELCache" becomes "a.b".
    folder.replace_extension();
    Text settings = tlTCharPath_toText(folder / tlTCharPath_fromText(FILE_NAME));
    // A text of exactly the buffer's size fails too, since its terminator would not fit.
    if (settings.size() >= size_t(DRAFTCHOOSECELL_PATH_SIZE))
        return TLLIB_ERROR;
    // The size was checked above: the text fits whole.
    (void)tlConv_copyN(path, DRAFTCHOOSECELL_PATH_SIZE, settings);
    return TLLIB_SUCCESS;
}

int draftChooseCell_loadSettings(const TChar* library, const TChar* cellName, int wildcardLevel)
{
    TChar path[DRAFTCHOOSECELL_PATH_SIZE] = {};
    std::error_code ec;
    // With the error code, exists does not throw; a path that cannot be examined counts as a
    // missing file.
    if (draftChooseCell_getSettingsPath(path, library, cellName, wildcardLevel) != TLLIB_SUCCESS ||
        !std::filesystem::exists(tlTCharPath_fromText(path), ec))
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    CXmlNode* root = nullptr;
    int status = mdlXMLDom_load(dom, XMLFILETYPE_Path, path);
    // The root is asked for only after a good load, and status keeps the first failure for the
    // return.
    if (status == SUCCESS && (status = mdlXMLDom_getRootElement(&root, dom)) == SUCCESS) {
        DRAFT_CHOOSE_CELL& c = chooser();
        // The library and cell name from the file are taken only where the presets leave the
        // choice open; otherwise the values already in the fields stay.
        if (c.presets.iAllowAnyLib)
            readText(root, u"CellLibrary", c.cCellLibraryA, sizeof c.cCellLibraryA);
        if (c.presets.iAllowAnyCell)
            readText(root, u"CellName", c.cSelectedCellA, sizeof c.cSelectedCellA);
        // Asked once for the whole table. While docked, the width and height fields keep their
        // values instead of taking the ones from the file.
        const bool docked = chooserDocked();
        for (const NumberAttribute& n : NUMBERS)
            if (!(n.windowSize && docked))
                readNumber(root, n.name, &(c.*n.field));
        mdlXMLDomNode_free(root);
    }
    mdlXMLDom_free(dom);
    // A host failure from loading is passed on as its own code, so callers must compare with
    // TLLIB_SUCCESS and not with TLLIB_ERROR.
    return status == SUCCESS ? TLLIB_SUCCESS : status;
}

// The library and cell name written are the arguments; the numbers come from the chooser's current
// fields. The target folder is the one that also holds the cell pictures.
int draftChooseCell_saveSettings(const TChar* library, const TChar* cellName, int wildcardLevel)
{
    TChar path[DRAFTCHOOSECELL_PATH_SIZE] = {};
    if (draftChooseCell_getSettingsPath(path, library, cellName, wildcardLevel) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    CXmlDom* dom = nullptr;
    CXmlNode* root = nullptr;
    if (mdlXMLDom_create(&dom) != SUCCESS)
        return TLLIB_ERROR;
    // Either step can fail, and after a failed creation root may still be null, which is why it is
    // tested before it is freed.
    if (mdlXMLDom_createElement(&root, dom, ROOT) != SUCCESS || mdlXMLDom_setRootElement(dom, root) != SUCCESS) {
        if (root)
            mdlXMLDomNode_free(root);
        mdlXMLDom_free(dom);
        return TLLIB_ERROR;
    }
    const DRAFT_CHOOSE_CELL& c = chooser();
    tlXMLDomElement_addAttribute(root, XMLDATATYPE_NarrowString, "CellLibrary", tlConv_toNarrow(library).c_str());
    tlXMLDomElement_addAttribute(root, XMLDATATYPE_NarrowString, "CellName", tlConv_toNarrow(cellName).c_str());
    for (const NumberAttribute& n : NUMBERS) {
        Int32 value = c.*n.field;
        tlXMLDomElement_addAttribute(root, XMLDATATYPE_Int32, n.name, &value);
    }
    std::error_code ec;
    // The folder may not exist yet, as it is otherwise made only when a picture is written. The
    // error is not examined here because the save that follows reports its own status.
    std::filesystem::create_directories(tlTCharPath_fromText(path).parent_path(), ec);
    int status = mdlXMLDom_save(dom, XMLFILETYPE_Path, path, nullptr, nullptr, u"UTF-8", false, true, true);
    mdlXMLDomNode_free(root);
    mdlXMLDom_free(dom);
    return status;
}

// ==== the grid of pictures ============================================================

DraftChooseCellGrid draftChooseCell_layoutGrid(int width, int height, int cellSize, int gap, int labelHeight,
                                               bool namesOutside, int cellCount, int scrollRow)
{
    DraftChooseCellGrid g{};
    // The grid counts as a little larger than the rectangle. The drawing code adds the same 12 to
    // the height when it places the scroll bar, so the two must change together.
    const int gridWidth = width + 6, gridHeight = height + 12;
    // At least 1, so that the division for the columns cannot be by zero.
    const int step = std::max(1, cellSize + gap);
    g.columns = std::max(1, gridWidth / step);
    // Rounds up. With width 314, cells of 70 and a gap of 10, the grid width is 320, the step 80
    // and there are 4 columns; 10 cells then need (10 + 3) / 4 = 3 rows.
    g.rows = std::max(1, (cellCount + g.columns - 1) / g.columns);
    // Names outside the pictures make each row taller; the column step does not change.
    g.pitch = cellSize + gap + (namesOutside ? labelHeight : 0);
    g.shown = std::max(1, gridHeight / std::max(1, g.pitch));
    // When the cells do not fill one page the scroll position is dropped. With 4 columns and 2
    // rows shown, 7 cells start at row 0, while 8 or more use scrollRow.
    g.firstRow = cellCount < g.columns * g.shown ? 0 : scrollRow;
    // A position left from a longer list is pulled back to the last row: row 7 of 3 rows becomes
    // row 2.
    if (g.firstRow >= g.rows)
        g.firstRow = cellCount > 0 ? g.rows - 1 : 0;
    // The walk goes from the first row up to and including the row after
    // the last row of cells; when it needs more rows than are shown, the
    // scroll bar is needed.
    g.scrollBar = g.rows - g.firstRow + 1 > g.shown;
    // The upper end of the scroll bar's range: 10 rows with 2 shown give 8. It is at least 1 even
    // when everything fits.
    g.largestFirst = std::max(1, g.rows - g.shown);
    return g;
}

// Starts with name and description and adds two lines of explanation when the active feature's
// pattern refuses the name. The return points before that leave the plain text: any cell allowed,
// no feature found, neither the feature's toggle nor enabled set, or a matching name.
std::u16string draftChooseCell_balloonText(const TChar* cellName, const TChar* description, bool enabled)
{
    const Text name = cellName ? cellName : u"";
    Text text = u"Cell Name: " + name + u"\nDescription: " + Text(description ? description : u"");
    const DRAFT_CHOOSE_CELL& c = chooser();
    if (c.presets.iAllowAnyCell)
        return text;
    const int id = gSettings.dialog.draft.iActiveFeatureID;
    const TLLIB_SYMBOLOGYFEATURE* feature = id > 0 ? feature_getById(gSettings.featureTableRoot, id) : nullptr;
    if (!feature || !(feature->settings.cellNameToggle || enabled))
        return text;
    // Pattern and wildcard level come from the feature here, whereas cellAllowed takes them from
    // the chooser's own fields.
    Text pattern = tlConv_fromNarrow(feature->settings.symbology.cellName);
    bool matched = false;
    // A match that fails with an error is treated like a mismatch, so the explanation is added.
    if (tlStringMatch_withWildcards(&matched, pattern.c_str(), name.c_str(),
                                    TLSTRING_WILDCARD_Level(feature->settings.cellNameRegex), false) == TLLIB_SUCCESS &&
        matched)
        return text;
    TChar fullName[512] = {};
    feature_buildFullPathNameN(fullName, feature, false, false, 511);
    // Reused for both lines, each of which is cut at 1199 characters when names or patterns are
    // long.
    TChar line[1200] = {};
    tlTChar_snprintf(line, 1199, u"\nCell name not allowed for feature: '%s'", fullName);
    text += line;
    tlTChar_snprintf(line, 1199, u"\nThe cell name '%s' does not match the required pattern '%s'.", name.c_str(),
                     pattern.c_str());
    text += line;
    return text;
}

// ==== the pictures ================================================================================

namespace {
constexpr int NAME_FONT_HEIGHT = DIALOG_FONT_HEIGHT;  // dialog font 2
constexpr int COLOUR_BACKGROUND = 0;                  // of the plug-in's palette, under a drawn cell
constexpr double GREY_GAMMA = 8.0;

// The pictures in memory, one slot a row of the list they were made for
// (planar RGB of `size`, empty while not cached), and the drawing's state.
struct PictureState
{
    // Indexed by the cell's position in the list, not by the picture item, so scrolling keeps
    // pictures already made.
    std::vector<std::vector<byte>> images;
    Point2d size{0, 0};
    // Set once the slots exist. While it is true neither their number nor the picture size is
    // renewed, so draftChooseCell_freeAllImages has to run before a changed list or cell size is
    // drawn.
    bool allocated = false;
    // Keeps a redraw triggered during the drawing from starting a second one over the same items.
    bool busy = false;
    // Borrowed from the dialog, which owns the item; it must be cleared before that item is
    // deleted.
    RawItemHdr* clicked = nullptr;
    int scrollLimit = 0;
    int page = 1;
};

// One state for the whole process, made on first use, so the grid and its pictures are not kept
// per dialog.
PictureState& pictures()
{
    static PictureState s;
    return s;
}

// A missing list, a failed read and a null member all give an empty text, so callers can use the
// result without a null test.
const TChar* member(StringList* list, int index)
{
    const TChar* text = nullptr;
    Int64* info = nullptr;
    if (!list || tlStringList_getMember(&text, &info, list, index) != TLLIB_SUCCESS)
        return u"";
    return text ? text : u"";
}

// Accepts a null dialog and gives null for it, which lets callers fetch the list first and check
// everything together.
StringList* chooserList(MSDialog* dialog)
{
    DialogItem* item =
        dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST, 0) : nullptr;
    return item ? mdlDialog_listBoxGetStrListP(item->rawItemP) : nullptr;
}

// Whether the cell may be picked: any cell, or its name matches the pattern
// (a match error counts as none).
bool cellAllowed(const TChar* name)
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    if (c.presets.iAllowAnyCell)
        return true;
    bool matched = false;
    return tlStringMatch_withWildcards(&matched, tlConv_fromNarrow(c.cCellNameA).c_str(), name,
                                       TLSTRING_WILDCARD_Level(c.presets.iWildcardLevel), false) == TLLIB_SUCCESS &&
           matched;
}

// The font height or a sixth of the cell size, whichever is larger: cells of 120 give at least 20.
// Hidden names give 0, so the label takes no room in any sum.
int labelHeight()
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    return c.iShowCellName ? std::max(NAME_FONT_HEIGHT, c.iUserCellSize / 6) : 0;
}

// True when a name needs a strip of its own above or below the picture. Location mode 1 writes it
// across the middle and needs none.
bool namesOutside()
{
    const DRAFT_CHOOSE_CELL& c = chooser();
    return c.iShowCellName && !c.biCellNameOverPreview && c.iCellNameLocationMode != 1;
}

// The picture folder of the library's cell cache (the cache file without
// its extension); empty when the cell is not found through the cache.
std::filesystem::path pictureFolder(const TChar* library, const TChar* cellName)
{
    TChar cache[DRAFTCHOOSECELL_PATH_SIZE] = {};
    int found = 0;
    COMSYMBMATCH_CELL_INFO info{};
    info.cachePath = cache;
    info.found = &found;
    if (comSymbMatch_findCellInLibraryCached(library, cellName,
                                             TLSTRING_WILDCARD_Level(chooser().presets.iWildcardLevel), &info, false,
                                             false, true, false) != TLLIB_SUCCESS ||
        !found || !cache[0])
        return {};
    std::filesystem::path folder = tlTCharPath_fromText(cache);
    folder.replace_extension();
    return folder;
}

// The extension is appended to the text rather than replaced, so a cell "A.1" becomes "A.1.png"
// and not "A.png". Callers check the name with draftChooseCell_isPlainFileName first.
std::filesystem::path pictureFile(const std::filesystem::path& folder, const TChar* cellName)
{
    return folder / tlTCharPath_fromText(Text(cellName) + u".png");
}

// The cell's PNG when it is newer than the library.
bool readPictureFile(std::vector<byte>& image, const TChar* library, const TChar* cellName)
{
    if (!gSettings.config.bCellCaching || !draftChooseCell_isPlainFileName(cellName))
        return false;
    const std::filesystem::path folder = pictureFolder(library, cellName);
    std::error_code ec;
    if (folder.empty())
        return false;
    const std::filesystem::path png = pictureFile(folder, cellName);
    // Any file time that cannot be read gives up the stored picture, and the caller draws the cell
    // afresh.
    const auto libraryTime = std::filesystem::last_write_time(tlTCharPath_fromText(library), ec);
    if (ec)
        return false;
    const auto pictureTime = std::filesystem::last_write_time(png, ec);
    // Equal times count as out of date, since the library may have been saved again within the
    // same clock step.
    if (ec || pictureTime <= libraryTime)
        return false;
    byte* buffer = nullptr;
    Point2d size{};
    const Point2d wanted = pictures().size;
    if (mdlImage_readFileToRGB(&buffer, &size, tlTCharPath_toText(png).c_str(), IMAGEFILE_PNG, &wanted) != SUCCESS)
        return false;
    // The pixels are copied into the slot by the size the read returned, and the host's buffer is
    // then freed; the vector alone owns them afterwards.
    image.assign(buffer, buffer + mdlImage_memorySize(&size, IMAGEFORMAT_RGB));
    dlmSystem_mdlFree(buffer);
    return true;
}

// The completion bar and the scratch dialog of one drawing of the grid,
// opened when the first picture must be drawn and closed at the end.
struct DrawingAids
{
    MSDialog* bar = nullptr;
    MSDialog* scratch = nullptr;
    bool scratchOpened = false;

    // Called for every picture that must be drawn; what is already held is not looked up or opened
    // again.
    void open()
    {
        if (!bar && (bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr)) != nullptr) {
            mdlDialog_hookDialogSendUserMsg(bar, COMPLETIONBAR_MSG_ACTIVATE, nullptr);
            mdlDialog_completionBarUpdate(bar, u"Creating Initial Image Cache...", 0);
        }
        if (!scratch) {
            // A scratch dialog that is already open is borrowed. scratchOpened records whether it
            // was opened here, and the destructor closes it only then.
            scratch = mdlDialog_find(DRAFTCHOOSECELL_SCRATCH_DIALOG, nullptr);
            if (!scratch && (scratch = mdlDialog_open(nullptr, DRAFTCHOOSECELL_SCRATCH_DIALOG)) != nullptr)
                scratchOpened = true;
        }
    }
    // Without a bar this does nothing, so a grid filled wholly from stored pictures shows no
    // progress.
    void progress(int percent)
    {
        if (bar)
            mdlDialog_completionBarUpdate(bar, nullptr, percent);
    }
    // Runs when the drawing function's local goes out of scope, so bar and scratch window are
    // released on each way out of it.
    ~DrawingAids()
    {
        if (scratch && scratchOpened)
            mdlDialog_close(scratch);
        if (bar)
            mdlDialog_completionBarClose(bar);
    }
};

// Draws the cell into the scratch window, captures it, writes its PNG (with
// caching, a plain name) and scales it to the picture size.
bool drawPicture(std::vector<byte>& image, DrawingAids& aids, const TChar* library, const TChar* cellName)
{
    // The scratch window is opened as late as this, so a grid whose pictures are all stored never
    // opens it.
    aids.open();
    if (!aids.scratch)
        return false;
    const Point2d size = pictures().size;
    // The corner belongs to the rectangle: a picture 64 wide covers 0 to 63.
    const BSIRect rect{{0, 0}, {size.x - 1, size.y - 1}};
    // The scratch window is shared by all cells of one drawing; without the fill the previous cell
    // would show through.
    mdlWindow_rectFill(aids.scratch, &rect, COLOUR_BACKGROUND);
    if (tlElm_drawCellToWindow(nullptr, aids.scratch, &rect, cellName, nullptr, nullptr, nullptr, false, false,
                               chooser().iViewNum) != TLLIB_SUCCESS)
        return false;
    byte* captured = nullptr;
    Point2d capturedSize{};
    if (mdlWindow_captureRGB(&captured, &capturedSize, aids.scratch, &rect) != SUCCESS)
        return false;
    // The PNG keeps the pixels as captured, before scaling. If the folder or the file cannot be
    // written, the picture is still used in memory.
    if (gSettings.config.bCellCaching && draftChooseCell_isPlainFileName(cellName)) {
        const std::filesystem::path folder = pictureFolder(library, cellName);
        std::error_code ec;
        // The comma expression creates the folders first and then tests the error code that call
        // has set.
        if (!folder.empty() && (std::filesystem::create_directories(folder, ec), !ec))
            mdlImage_writeFileFromRGB(tlTCharPath_toText(pictureFile(folder, cellName)).c_str(), IMAGEFILE_PNG,
                                      captured, &capturedSize);
    }
    byte* scaled = nullptr;
    const bool ok = mdlImage_scaleRGB(&scaled, &size, captured, &capturedSize) == SUCCESS;
    // Freed before the result is tested, so the captured pixels are released on both paths.
    dlmSystem_mdlFree(captured);
    if (!ok)
        return false;
    image.assign(scaled, scaled + mdlImage_memorySize(&size, IMAGEFORMAT_RGB));
    dlmSystem_mdlFree(scaled);
    return true;
}

// The pointer field carries the cell's index itself, not an address;
// draftChooseCell_drawMultipleCells stores it there and it must not be dereferenced.
int pictureIndex(const RawItemHdr* item) { return int(reinterpret_cast<intptr_t>(item->userDataP)); }

// The order of the dialog's items is the order of the grid's slots: entry 3 is the fourth picture
// on the page.
std::vector<int> pictureItemIndexes(MSDialog* dialog)
{
    std::vector<int> out;
    for (DialogItem* item : dialog->items)
        if (item->type == DITEM_Generic && item->id == DRAFTCHOOSECELL_ITEM_PICTURE)
            out.push_back(item->itemIndex);
    return out;
}

void deletePicturesFrom(MSDialog* dialog, size_t first)
{
    std::vector<int> indexes = pictureItemIndexes(dialog);
    // Goes from the last to the first, so a deletion cannot shift the indexes still to be used.
    for (size_t i = indexes.size(); i > first; --i) {
        // The remembered click must not outlive its item, or a later click would draw a frame
        // through a dangling pointer.
        if (pictures().clicked == mdlDialog_itemGetByIndex(dialog, indexes[i - 1])->rawItemP)
            pictures().clicked = nullptr;
        mdlDialog_itemDelete(dialog, indexes[i - 1]);
    }
}

void frame(MSDialog* dialog, RawItemHdr* item, bool sunk)
{
    BSIRect rect{};
    mdlDialog_rItemRectGet(&rect, item);
    // With names above the pictures the frame moves down, so that it surrounds the picture and not
    // the name.
    if (namesOutside() && chooser().iCellNameLocationMode == 0) {
        rect.origin.y += NAME_FONT_HEIGHT + chooser().iUserGapSize;
        rect.corner.y += NAME_FONT_HEIGHT + chooser().iUserGapSize;
    }
    // The background colour wipes a frame drawn earlier, so the same call both marks and unmarks a
    // picture.
    mdlWindow_rectDraw(dialog, &rect, sunk ? WINDOW_COLOR_Foreground : WINDOW_COLOR_Background);
}

// The scroll bar of the grid: made from its item list when needed, set to
// the grid's rows.
void showScrollBar(MSDialog* dialog, const DraftChooseCellGrid& grid, int gridHeight, int top)
{
    DialogItem* bar = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ScrollBar, DRAFTCHOOSECELL_ITEM_SCROLLBAR, 0);
    if (!bar) {
        std::vector<DialogItemListEntry> entries;
        if (mdlDialog_itemListGet(&entries, nullptr, DRAFTCHOOSECELL_SCROLLBAR_LIST) != SUCCESS ||
            mdlDialog_itemLoad(dialog, nullptr, DRAFTCHOOSECELL_SCROLLBAR_LIST, DITEM_ScrollBar,
                               DRAFTCHOOSECELL_ITEM_SCROLLBAR, 0, 0) != SUCCESS)
            return;
        bar = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ScrollBar, DRAFTCHOOSECELL_ITEM_SCROLLBAR, 0);
        if (!bar)
            return;
        // Position and size are set only when the bar is created; one that exists already just
        // gets new values below. A dialog 400 wide with a bar of 16 puts it at x = 400 - 16 - 6 =
        // 378.
        BSIRect extent = bar->rawItemP->extent;
        const int width = extent.corner.x - extent.origin.x;
        const int x = mdlDialog_toDCoord(dialog, chooser().iLastWinWidth) - width - 6;
        extent = BSIRect{{x, top}, {x + width, top + std::max(1, gridHeight - 24)}};
        mdlDialog_rItemExtentSet(bar->rawItemP, &extent);
    }
    mdlDialog_scrollBarSetInfo(bar->rawItemP, 0, grid.largestFirst, 1, grid.shown, false);
    // Takes the grid's corrected first row, so the bar agrees with the rows drawn even when the
    // stored scroll position was too large.
    mdlDialog_rItemValueSet(nullptr, bar->rawItemP, MSValueDescr(Int32(grid.firstRow)));
    mdlDialog_itemDraw(dialog, bar->itemIndex);
}

void removeScrollBar(MSDialog* dialog)
{
    DialogItem* bar = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ScrollBar, DRAFTCHOOSECELL_ITEM_SCROLLBAR, 0);
    if (bar)
        mdlDialog_itemDelete(dialog, bar->itemIndex);
}

// One picture item at the slot: the existing one at that place reused, else
// it and those after it replaced by one from the template.
RawItemHdr* pictureAt(MSDialog* dialog, size_t used, const BSIRect& slot)
{
    std::vector<int> indexes = pictureItemIndexes(dialog);
    if (used < indexes.size()) {
        RawItemHdr* item = mdlDialog_itemGetByIndex(dialog, indexes[used])->rawItemP;
        // Reusing an item whose place is unchanged avoids deleting and loading it on every scroll.
        // The first item that differs shows a new layout, so it and those after it go.
        if (std::memcmp(&item->extent, &slot, sizeof slot) == 0)
            return item;
        deletePicturesFrom(dialog, used);
    }
    if (mdlDialog_itemLoad(dialog, nullptr, DRAFTCHOOSECELL_PICTURE_LIST, DITEM_Generic, DRAFTCHOOSECELL_ITEM_PICTURE,
                           0, 0) != SUCCESS)
        return nullptr;
    // The load adds the item at the end, so it has to be picked up before anything else is added
    // to the dialog.
    RawItemHdr* item = dialog->items.back()->rawItemP;
    mdlDialog_rItemExtentSet(item, &slot);
    return item;
}
}  // namespace

// The name becomes part of a path, so separators and the two dot names, which would lead out of
// the picture folder, are refused, as are control characters. A cell named "A/B" is still drawn,
// but no PNG is read or written for it.
bool draftChooseCell_isPlainFileName(const TChar* cellName)
{
    if (!cellName || !cellName[0])
        return false;
    const Text name(cellName);
    if (name == u"." || name == u"..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char16_t c) { return c == u'/' || c == u'\\' || c < 0x20; });
}

// Also the way to make the next grid drawing take over a new list or cell size, because it sets
// the slots up again once allocated is false.
void draftChooseCell_freeAllImages()
{
    PictureState& s = pictures();
    s.images.clear();
    s.allocated = false;
    s.clicked = nullptr;
}

// As of the last grid drawing; 0, with a page of 1, before the first.
int draftChooseCell_scrollLimit() { return pictures().scrollLimit; }
int draftChooseCell_scrollPage() { return pictures().page; }

namespace {
// The standard views of the four-view detail, quarter by quarter: top left,
// top right, bottom left, bottom right.
constexpr int DETAIL_VIEWS[] = {1, 7, 5, 4};
constexpr int DETAIL_INSET = 2;  // pixels between a quarter's edge and its view
constexpr double DETAIL_SMALLEST_EXTENT = 1.0;
constexpr double DETAIL_FLAT_EXTENT = 1000.0;  // an extent below the smallest counts as this

// The range's box as the rotation sees it, centred, as the origin (world)
// and extent of a view fitted around it.
void fitView(DPoint3d* origin, DPoint3d* extent, const DRange3d& range, const RotMatrix& rotation)
{
    // Starts beyond any real coordinate, so the first corner replaces both limits.
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    // The three bits of the counter choose low or high for x, y and z: corner 5, binary 101, is
    // high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        DPoint3d p{corner & 1 ? range.high.x : range.low.x, corner & 2 ? range.high.y : range.low.y,
                   corner & 4 ? range.high.z : range.low.z};
        // The corners are turned into view coordinates first, since the box has to be measured
        // along the view's axes and not the model's.
        mdlRMatrix_multiplyPoint(&p, &rotation);
        const double v[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], v[axis]);
            high[axis] = std::max(high[axis], v[axis]);
        }
    }
    double size[3], start[3];
    for (int axis = 0; axis < 3; ++axis) {
        // A flat cell has no depth in some views. An axis with low = high = 10 gets the extent
        // 1000 and starts at 10 - 500 = -490, so the cell stays in the middle.
        size[axis] = high[axis] - low[axis];
        if (size[axis] < DETAIL_SMALLEST_EXTENT)
            size[axis] = DETAIL_FLAT_EXTENT;
        start[axis] = (low[axis] + high[axis]) / 2.0 - size[axis] / 2.0;
    }
    *extent = DPoint3d{size[0], size[1], size[2]};
    *origin = DPoint3d{start[0], start[1], start[2]};
    // The start was computed in view coordinates; the transpose of a rotation is its inverse and
    // takes it back to world coordinates.
    mdlRMatrix_multiplyTransposePoint(origin, &rotation);
}
}  // namespace

int draftChooseCell_drawCellDetail(MSDialog* window, const BSIRect* rect, const TChar* cellName, bool fourViews,
                                   bool clearBackground)
{
    if (!window || !rect || !cellName || !cellName[0])
        return TLLIB_ERROR;
    const DPoint3d zero{0, 0, 0};
    MSElementDescr* cell = nullptr;
    int status = tlCell_getElmDscr(&cell, cellName, &zero, nullptr, nullptr, 0, 0, false, false);
    // The descriptor belongs to this function and is released on this path too. Success without a
    // descriptor is reported as TLLIB_ERROR.
    if (status != TLLIB_SUCCESS || !cell) {
        mdlElmdscr_freeAll(&cell);
        return status != TLLIB_SUCCESS ? status : TLLIB_ERROR;
    }
    DgnModelRef* model = mdlModelRef_getActive();
    // Measured once in world coordinates and shared by all views; each view fits its own box
    // around it.
    DRange3d range{};
    tlElm_getRange(cell, &range, model, 0);
    if (clearBackground)
        mdlWindow_rectFill(window, rect, COLOUR_BACKGROUND);
    ViewFlags flags{};
    mdlView_getFlags(&flags, 0);
    std::vector<std::pair<BSIRect, int>> views;
    if (!fourViews) {
        views.push_back({*rect, DETAIL_VIEWS[0]});
    } else {
        // Neighbouring quarters share the middle lines. For a rectangle from 0 to 200 the middle
        // is 100, and the inset leaves 2 to 98 on the left and 102 to 198 on the right.
        const int midX = (rect->origin.x + rect->corner.x) / 2, midY = (rect->origin.y + rect->corner.y) / 2;
        const BSIRect quarters[] = {
            {{rect->origin.x, rect->origin.y}, {midX, midY}},
            {{midX, rect->origin.y}, {rect->corner.x, midY}},
            {{rect->origin.x, midY}, {midX, rect->corner.y}},
            {{midX, midY}, {rect->corner.x, rect->corner.y}},
        };
        for (int i = 0; i < 4; ++i) {
            BSIRect inset{{quarters[i].origin.x + DETAIL_INSET, quarters[i].origin.y + DETAIL_INSET},
                          {quarters[i].corner.x - DETAIL_INSET, quarters[i].corner.y - DETAIL_INSET}};
            views.push_back({inset, DETAIL_VIEWS[i]});
        }
    }
    for (const auto& [area, standardView] : views) {
        RotMatrix rotation{};
        mdlRMatrix_fromStandardView(&rotation, standardView);
        DPoint3d origin{}, extent{};
        fitView(&origin, &extent, range, rotation);
        // A view that fails does not stop the others, and the status returned is that of the last
        // view drawn.
        status = mdlElmdscr_extendedDisplayToWindow(window, &area, &flags, &origin, &extent, &rotation, false, false,
                                                    cell, model);
        if (fourViews)
            mdlWindow_rectDraw(window, &area, WINDOW_COLOR_Foreground);
    }
    mdlElmdscr_freeAll(&cell);
    return status;
}

int draftChooseCell_drawMultipleCells(MSDialog* dialog, const BSIRect* rect)
{
    PictureState& s = pictures();
    // A call during a running drawing reports success and leaves the work to that drawing.
    if (!dialog || !rect || s.busy)
        return TLLIB_SUCCESS;
    s.busy = true;
    // A full drawing drops the selection mark, since the items may be reused for other cells.
    s.clicked = nullptr;
    DRAFT_CHOOSE_CELL& c = chooser();
    StringList* list = chooserList(dialog);
    // The list holds two members a cell, name at 2 * index and description at 2 * index + 1, so 10
    // members are 5 cells.
    c.iNumCells = list ? mdlStringList_size(list) / 2 : 0;
    // Written back to the settings, so a smaller size chosen or loaded is stored as 32 from here
    // on.
    c.iUserCellSize = std::max(32, int(c.iUserCellSize));
    if (!s.allocated && c.iNumCells > 0) {
        // The pictures are made at the picture size of this list.
        c.cellPixSizeS = Point2d{c.iUserCellSize, c.iUserCellSize};
        s.images.assign(size_t(c.iNumCells), {});
        s.size = c.cellPixSizeS;
        s.allocated = true;
    }
    const int cell = mdlDialog_toDCoord(dialog, c.iUserCellSize), gap = mdlDialog_toDCoord(dialog, c.iUserGapSize);
    const int width = rect->corner.x - rect->origin.x, height = rect->corner.y - rect->origin.y;
    const DraftChooseCellGrid grid = draftChooseCell_layoutGrid(width, height, cell, gap, labelHeight(), namesOutside(),
                                                                c.iNumCells, c.iScrollBarYPos);
    const Text library = tlConv_fromNarrow(c.cCellLibraryA);
    DrawingAids aids;
    size_t used = 0;
    // Starts at the first cell of the first visible row: 4 columns and first row 2 begin with cell
    // 8.
    int index = grid.columns * grid.firstRow, slotsDone = 0;
    for (int row = 0; row < grid.shown && grid.firstRow + row <= grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column, ++index) {
            const int x = rect->origin.x + column * (cell + gap), y = rect->origin.y + row * grid.pitch;
            const BSIRect slot{{x, y}, {x + cell, y + cell}};
            // Leaves the row without advancing the index, so a further row stops at its first
            // column too.
            if (index >= c.iNumCells)
                break;
            RawItemHdr* item = pictureAt(dialog, used, slot);
            if (!item)
                break;
            ++used;
            // Must be set before the icon is redrawn below, which finds its cell through this
            // value. A reused item may still carry the index from before a scroll.
            item->userDataP = reinterpret_cast<void*>(intptr_t(index));
            const TChar* name = member(list, 2 * index);
            mdlDialog_rItemBalloonTextSet(
                item, draftChooseCell_balloonText(name, member(list, 2 * index + 1), cellAllowed(name)).c_str());
            std::vector<byte>& image = s.images[size_t(index)];
            // Tries memory first, then the PNG, then a new drawing. If all fail the slot stays
            // empty, and the redraw falls back to drawing the cell straight into the dialog.
            if (image.empty() && !readPictureFile(image, library.c_str(), name))
                drawPicture(image, aids, library.c_str(), name);
            mdlDialog_rItemEnabledStateSet(item, cellAllowed(name), false);
            draftChooseCell_redrawSingleCellIcon(dialog, item);
            // Counts against a full page: with 8 places the third picture gives 300 / 8 = 37
            // percent. A page with empty places ends below 100.
            aids.progress(++slotsDone * 100 / std::max(1, grid.shown * grid.columns));
        }
    }
    // Removes the items left from a fuller page, for example after scrolling to a last row that is
    // only partly filled.
    deletePicturesFrom(dialog, used);
    // Kept for draftChooseCell_scrollLimit and draftChooseCell_scrollPage, which have no grid of
    // their own.
    s.scrollLimit = grid.largestFirst;
    s.page = grid.shown;
    if (grid.scrollBar)
        showScrollBar(dialog, grid, height + 12, rect->origin.y);
    else
        removeScrollBar(dialog);
    s.busy = false;
    return TLLIB_SUCCESS;
}

// Draws one item from the picture in memory when there is one. Without it an allowed cell is drawn
// directly into the item, and one that is not allowed leaves the item blank with its frame wiped.
int draftChooseCell_redrawSingleCellIcon(MSDialog* dialog, RawItemHdr* item)
{
    PictureState& s = pictures();
    const DRAFT_CHOOSE_CELL& c = chooser();
    StringList* list = chooserList(dialog);
    const int index = item ? pictureIndex(item) : -1;
    // The index is checked against the current number of cells, because an item can outlast a list
    // that has become shorter.
    if (!dialog || !item || !list || index < 0 || index >= c.iNumCells)
        return TLLIB_ERROR;
    const TChar* name = member(list, 2 * index);
    const bool allowed = cellAllowed(name);
    BSIRect rect{};
    mdlDialog_rItemRectGet(&rect, item);
    if (index < int(s.images.size()) && !s.images[size_t(index)].empty()) {
        BSIRect image{rect.origin, {rect.origin.x + s.size.x - 1, rect.origin.y + s.size.y - 1}};
        const int label = labelHeight();
        // With names above, the picture moves down by the label's height to leave the strip free.
        if (c.iShowCellName && c.iCellNameLocationMode == 0 && !c.biCellNameOverPreview) {
            image.origin.y += label;
            image.corner.y += label;
        }
        if (c.iShowCellName && c.iCellNameLocationMode != 1) {
            BSIRect clear = image;
            // Widens the cleared area over the name strip, upwards for mode 0 and downwards
            // otherwise. With a label of 16, a picture from 20 to 83 is cleared from 4 to 83 in
            // mode 0, so an old name does not remain under the new one.
            if (namesOutside())
                (c.iCellNameLocationMode == 0 ? clear.origin.y : clear.corner.y) +=
                    c.iCellNameLocationMode == 0 ? -label : label;
            mdlWindow_rectClear(dialog, &clear);
        }
        const std::vector<byte>& pixels = s.images[size_t(index)];
        if (allowed)
            mdlWindow_rgbDataDraw(dialog, &image, pixels.data(), &s.size, nullptr);
        else
            tlWindow_drawRGBSeparateAsGreyScale(dialog, &image, pixels.data(), &s.size, 0, 0, nullptr, GREY_GAMMA);
        if (c.iShowCellName) {
            const int textWidth = mdlDialog_stringWidth(dialog, name);
            const int middle = (rect.origin.x + rect.corner.x) / 2;
            // Centred on the item, but not starting left of it: a name 80 wide on an item from 0
            // to 64 would begin at -8 and is moved to 0, running over on the right instead.
            Point2d at{std::max(rect.origin.x, middle - textWidth / 2), rect.origin.y + NAME_FONT_HEIGHT};
            // Mode 1 writes the name across the middle. Mode 2 puts it under the picture, or at
            // the item's lower edge when it lies over the picture. The other modes keep the place
            // at the top.
            if (c.iCellNameLocationMode == 1)
                at.y = (rect.origin.y + rect.corner.y) / 2 - label / 4;
            else if (c.iCellNameLocationMode == 2)
                at.y = (namesOutside() ? image.corner.y + label : rect.corner.y);
            mdlWindow_textDraw(dialog, name, &at, WINDOW_COLOR_Foreground);
        }
        frame(dialog, item, s.clicked == item);
        return TLLIB_ERROR;
    }
    if (allowed) {
        // Reached when no picture could be stored, so the cell is drawn again at each redraw of
        // the item.
        int status =
            tlElm_drawCellToWindow(nullptr, dialog, &rect, name, nullptr, nullptr, nullptr, false, false, c.iViewNum);
        frame(dialog, item, false);
        return status;
    }
    mdlWindow_rectClear(dialog, &rect);
    frame(dialog, item, false);
    return TLLIB_ERROR;
}

void draftChooseCell_pictureClicked(MSDialog* dialog, RawItemHdr* item)
{
    PictureState& s = pictures();
    DRAFT_CHOOSE_CELL& c = chooser();
    StringList* list = chooserList(dialog);
    const int index = item ? pictureIndex(item) : -1;
    // Clicks on an item without a valid cell, or with no list to read from, change nothing.
    if (!list || index < 0 || index >= c.iNumCells)
        return;
    // The chooser's fields are of fixed size: a longer name is cut at its last
    // whole character.
    tlConv_toNarrowN(c.cSelectedCellA, sizeof c.cSelectedCellA, member(list, 2 * index));
    if (c.presets.iAllowAnyCell) {
        // One picture is marked at a time, so the earlier one loses its frame before the new one
        // gets it.
        if (s.clicked && s.clicked != item)
            frame(dialog, s.clicked, false);
        frame(dialog, item, true);
        s.clicked = item;
    }
    // The selected name is stored in the chooser's settings before placement starts.
    draftChooseCellHooks_startCellPlacement(gSettings.dialog.draft.iActiveFeatureID);
    if (c.presets.iAllowAnyCell)
        tlConv_toNarrowN(c.cCellDescrA, sizeof c.cCellDescrA, member(list, 2 * index + 1));
}

// Deletes each cache file recorded for this library together with the folder beside it. That
// folder holds the PNG pictures and also settings.xml, so the chooser's saved settings for the
// library go as well.
int draftChooseCell_clearPreviewCache(const TChar* library)
{
    if (!library || !library[0])
        return TLLIB_ERROR;
    TChar cacheFolder[DRAFTCHOOSECELL_PATH_SIZE] = {};
    fDict_getCachePath(cacheFolder, tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                       tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(),
                       tlConv_fromNarrow(gSettings.Discipline).c_str(), gSettings.storageMode, nullptr, nullptr, true);
    if (!cacheFolder[0])
        return TLLIB_ERROR;
    namespace fs = std::filesystem;
    // Shared by the file calls below so that they do not throw. It is not tested, so a file that
    // cannot be removed does not change the result.
    std::error_code ec;
    const fs::path folder = tlTCharPath_fromText(cacheFolder);
    // Both sides are normalised, so different spellings of one path compare equal; the weak form
    // also works when the library no longer exists.
    const fs::path target = fs::weakly_canonical(tlTCharPath_fromText(library), ec);
    // Collected before anything is deleted, because changing a folder while iterating over it
    // leaves open which entries the iterator still returns.
    std::vector<fs::path> caches;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".CELCache")
            caches.push_back(entry.path());
    for (const fs::path& cache : caches) {
        std::ifstream in(cache);
        std::string header;
        // The library's path is looked for in the first line only; a cache file without it there
        // is left alone.
        std::getline(in, header);
        const size_t at = header.find("LibPath=\"");
        if (at == std::string::npos)
            continue;
        // The 9 is the length of LibPath=" with its quote. If the closing quote is missing, the
        // rest of the line is taken as the path.
        const size_t end = header.find('"', at + 9);
        const std::string text = header.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
        // The bytes are read as UTF-8, so paths with other than ASCII characters compare correctly
        // whatever the system's code page.
        const fs::path recorded = fs::weakly_canonical(fs::path(std::u8string(text.begin(), text.end())), ec);
        if (recorded != target)
            continue;
        // Windows refuses to delete a file that is still open in the stream.
        in.close();
        fs::path pictureFolder = cache;
        pictureFolder.replace_extension();
        fs::remove_all(pictureFolder, ec);
        fs::remove(cache, ec);
    }
    return TLLIB_SUCCESS;
}
