// conformCellSettings: the cell lists of the cell-settings prompt.
#include "conformCellSettings.h"

#include <cstring>
#include <string>
#include <vector>

#include "comSymbMatch.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringList.h"
#include "tlTChar.h"

namespace {

// Fills the prompt's cell list from a cell library, thins it out and selects the chosen cell. Both
// listing functions first resolve a library path, pass it through fillList to
// conformCellSettings_filterCellList, and only then look up a row, since row numbers hold only for
// the list as filtered. Filter, pattern, permissions and chosen name come from the shared record
// gSettings.dialog.conform.chooseCell. The string list is flat: row r has its name at member 2r
// and its description at 2r + 1. Beside the listing stand the check of a typed scale and the list
// of libraries on offer.
constexpr int MEMBERS_PER_ROW = 2;

// Folds a to z only; other letters, such as é, stay as they are, so names that differ in the case
// of those count as different. Null becomes empty text.
std::u16string upper(const TChar* text)
{
    std::u16string out = text ? text : u"";
    for (TChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = TChar(c - u'a' + u'A');
    return out;
}

// Gives empty text instead of null when the member cannot be read, so callers can build strings
// from the result unchecked.
const TChar* member(StringList* list, int index)
{
    const WChar* text = nullptr;
    if (mdlStringList_getMember(&text, nullptr, list, index) != SUCCESS || !text)
        return u"";
    return text;
}

// Whether a row stays under the pattern and the filter text.
bool keeps(const TChar* name, const TChar* description, const std::u16string& filter, int matchMode,
           const TChar* pattern, TLSTRING_WILDCARD_Level level)
{
    // A pattern match is enough by itself, and the filter text is tried only when it fails.
    // Pattern and filter thus add rows to each other rather than narrowing each other.
    if (pattern && pattern[0]) {
        bool matched = false;
        if (tlStringMatch_withWildcards(&matched, pattern, name, level, false) == TLLIB_SUCCESS && matched)
            return true;
    }
    if (filter.empty())
        return false;
    // The filter must already be in upper case, because only the row's own texts are folded here.
    if ((matchMode & CONFORMCELLSETTINGS_MATCH_NAME) && upper(name).find(filter) != std::u16string::npos)
        return true;
    return (matchMode & CONFORMCELLSETTINGS_MATCH_DESCRIPTION) &&
           upper(description).find(filter) != std::u16string::npos;
}

CONFORM_CHOOSE_CELL& chooser() { return gSettings.dialog.conform.chooseCell; }

RawItemHdr* cellList(MSDialog* dialog)
{
    DialogItem* found =
        dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, CONFORMCELLSETTINGS_CELL_LIST, 0) : nullptr;
    return found ? found->rawItemP : nullptr;
}

// The row whose name is the chosen name: equal without regard to case, else
// matched as a regular expression; -1 when none.
int rowOfName(StringList* list, const std::u16string& name)
{
    int rows = mdlStringList_size(list) / MEMBERS_PER_ROW;
    // The whole list is searched for an equal name before any row is tried as an expression, so an
    // equal name in row 5 wins over a row 2 that merely matches.
    for (int row = 0; row < rows; ++row)
        if (upper(member(list, row * MEMBERS_PER_ROW)) == upper(name.c_str()))
            return row;
    for (int row = 0; row < rows && !name.empty(); ++row) {
        bool matched = false;
        if (tlStringMatch_withWildcards(&matched, name.c_str(), member(list, row * MEMBERS_PER_ROW),
                                        TLSTRING_WILDCARD_LEVEL_POSIX, false) == TLLIB_SUCCESS &&
            matched)
            return row;
    }
    return -1;
}

// Fills the dialog's list from the library through the chooser's filter.
int fillList(MSDialog* dialog, const TChar* library)
{
    RawItemHdr* item = cellList(dialog);
    if (!item)
        return TLLIB_ERROR;
    StringList* list = mdlDialog_listBoxGetStrListP(item);
    // The list is made at the first fill and hung on the item; later fills reuse it.
    if (!list) {
        list = mdlStringList_create(0, 0);
        mdlDialog_listBoxSetStrListP(item, list, MEMBERS_PER_ROW);
    }
    const CONFORM_CHOOSE_CELL& c = chooser();
    std::u16string filter = tlConv_fromNarrow(c.stringFilter.cStringFilterA),
                   pattern = tlConv_fromNarrow(c.presets.cellPattern);
    int status = conformCellSettings_filterCellList(list, library, filter.c_str(), c.stringFilter.iMatchMode,
                                                    pattern.c_str(), TLSTRING_WILDCARD_Level(c.presets.iWildcardLevel));
    // Done even when the filling failed, since the list may have been emptied by then. The old
    // selection is dropped because its row numbers belong to the previous rows.
    mdlDialog_listBoxNRowsChanged(item);
    item->selectedRows.clear();
    return status;
}

void selectRow(RawItemHdr* item, int row, bool toTop)
{
    // Row -1, the answer of rowOfName for no match, selects nothing.
    if (row < 0)
        return;
    mdlDialog_listBoxSelectCells(item, row, row, 0, MEMBERS_PER_ROW - 1, true, true);
    if (toTop)
        mdlDialog_listBoxSetTopRowRedraw(item, row, true);
}

// With any cell allowed, the first cell becomes the chosen one.
void takeFirstCell(StringList* list)
{
    CONFORM_CHOOSE_CELL& c = chooser();
    // A list shorter than one full row has no cell to take, and the chosen name then stays.
    if (!c.presets.iAllowAnyCell || mdlStringList_size(list) < MEMBERS_PER_ROW)
        return;
    // The chooser's fields are of fixed size: a longer name is cut at its last
    // whole character.
    tlConv_toNarrowN(c.cCellNameA, sizeof c.cCellNameA, member(list, 0));
    tlConv_toNarrowN(c.cCellDescrA, sizeof c.cCellDescrA, member(list, 0));
}

}  // namespace

int conformCellSettings_filterCellList(StringList* list, const TChar* library, const TChar* filter, int matchMode,
                                       const TChar* pattern, TLSTRING_WILDCARD_Level level)
{
    if (!list || !library || !library[0])
        return TLLIB_ERROR;
    // Emptied only after the arguments were checked: a missing library name leaves the old rows in
    // place, while a failed read below does not bring them back.
    mdlStringList_deleteMember(list, 0, mdlStringList_size(list));
    int status = tlStringList_getCells(list, library, MEMBERS_PER_ROW, false, true);
    if (status != TLLIB_SUCCESS)
        return status;
    bool hasPattern = pattern && pattern[0], hasFilter = filter && filter[0];
    const int filterBits = CONFORMCELLSETTINGS_MATCH_NAME | CONFORMCELLSETTINGS_MATCH_DESCRIPTION;
    // Without this exit, a filter text with no match bit would make keeps refuse every row and
    // empty the list.
    if (!hasPattern && (!hasFilter || !(matchMode & filterBits)))
        return TLLIB_SUCCESS;
    std::u16string wanted = upper(filter);
    // Runs from the last row up, because a deletion moves the members behind it forward. Deleting
    // row 1 of 3 moves row 2 from members 4 and 5 to 2 and 3; that row has been judged already,
    // and row 0 has not moved.
    for (int row = mdlStringList_size(list) / MEMBERS_PER_ROW - 1; row >= 0; --row) {
        int at = row * MEMBERS_PER_ROW;
        if (!keeps(member(list, at), member(list, at + 1), wanted, matchMode, pattern, level))
            mdlStringList_deleteMember(list, at, MEMBERS_PER_ROW);
    }
    return TLLIB_SUCCESS;
}

bool conformCellSettings_rgbEqual(const unsigned char* a, const unsigned char* b)
{
    return a && b && std::memcmp(a, b, 3) == 0;
}

bool conformCellSettings_checkEnteredScale(double* scale, const TChar* range, double defaultScale, double activeScale,
                                           const TChar* multiScales, bool applyDrawingScale, DgnModelRef* model)
{
    if (!scale || !range || !range[0])
        return true;
    if (comSymb_matchTwoDoublesInRangeWithMultiScale(*scale, defaultScale, range, activeScale, multiScales, 0.0, 0.0,
                                                     nullptr, false, nullptr, model))
        return true;
    // The first text shows the scale with the active scale divided out, hence the test for 0: 50
    // typed at active scale 25 is told as '2.000' (entered as '50.000'). The reset comes after the
    // text, which still needs the typed value.
    if (activeScale != 1.0 && activeScale != 0.0 && applyDrawingScale)
        errorMsg_logMessageV(-97, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"The cell scale '%.3lf' (entered as '%.3lf' at active scale %.3lf) is not within the "
                             u"allowed range of '%s'.",
                             *scale / activeScale, *scale, activeScale, range);
    else
        errorMsg_logMessageV(-97, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"The cell scale '%lf' is not within the allowed range of '%s'.", *scale, range);
    *scale = defaultScale;
    return false;
}

int conformCellSettings_listLibraryCells(MSDialog* dialog, const TChar* library)
{
    RawItemHdr* item = cellList(dialog);
    TChar path[TLCELL_PATH_SIZE] = {};
    // The attach call gives back the path that the cells are then read from. If it fails, the rows
    // shown before stay.
    if (!item || tlCell_attachLibrary(path, library, nullptr, false, false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    int status = fillList(dialog, path);
    StringList* list = mdlDialog_listBoxGetStrListP(item);
    // Must precede the lookup: with any cell allowed it replaces the chosen name, and the row
    // selected next is the one for the new name.
    takeFirstCell(list);
    selectRow(item, rowOfName(list, tlConv_fromNarrow(chooser().cCellNameA)), false);
    tlDialog_itemRedraw(dialog, CONFORMCELLSETTINGS_CELL_LIST, DITEM_ListBox);
    return status;
}

int conformCellSettings_listActiveLibraryCells(MSDialog* dialog)
{
    RawItemHdr* item = cellList(dialog);
    TChar path[TLCELL_PATH_SIZE] = {};
    if (!item || tlCell_getActiveLibrary(path) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    int status = fillList(dialog, path);
    StringList* list = mdlDialog_listBoxGetStrListP(item);
    std::u16string name = tlConv_fromNarrow(chooser().cCellNameA);
    int row = rowOfName(list, name);
    // The remembered name may be the start of one the library holds.
    while (row < 0 && chooser().presets.iAllowAnyCell && !name.empty()) {
        // Only the local copy is shortened; the record keeps the full name. If the list holds
        // DOOR, then DOOR12 and DOOR1 fail and DOOR is found.
        name.pop_back();
        row = name.empty() ? 0 : rowOfName(list, name);
    }
    // Covers a chosen name that was empty from the start, for which the loop is not entered.
    if (row < 0 && chooser().presets.iAllowAnyCell)
        row = 0;
    // In an empty list the fallback row 0 does not exist: 0 >= 0 turns it back into -1 and nothing
    // is selected.
    if (row >= mdlStringList_size(list) / MEMBERS_PER_ROW)
        row = -1;
    selectRow(item, row, true);
    tlDialog_itemRedraw(dialog, CONFORMCELLSETTINGS_CELL_LIST, DITEM_ListBox);
    return status;
}

MSDialog* conformCellSettings_findSelectorDialog() { return tlDialog_find(CONFORMCELLSETTINGS_DIALOG); }

TChar* conformCellSettings_libraryList()
{
    // Stays null when no entry is listed, so callers must expect null as well as text.
    TChar* out = nullptr;
    TChar* files = tlConfig_getExpandedCfgVarFileList(u"MS_CELLLIST", true);
    if (!files)
        return nullptr;
    std::vector<std::u16string> listed;
    int count = static_cast<int>(tlStringAsList_getCount(files, u";", u"\"", false));
    for (int i = 0; i < count; ++i) {
        TChar entry[1024] = {}, found[1024] = {};
        tlStringAsList_getEntryToken(entry, files, u";", u"\"", i);
        if (!entry[0])
            continue;
        // A bare name is looked for in the cell folders.
        std::u16string library = entry;
        // An entry with a slash is taken as it stands, and a bare name that is not found is kept
        // as well.
        if (!tlTChar_strchr(entry, u'/') && !tlTChar_strchr(entry, u'\\') &&
            tlFile_find(found, entry, u"MS_CELL", u".CEL") == TLLIB_SUCCESS)
            library = found;
        // Compared after the folder lookup: a bare plan.cel found as /lib/plan.cel and a later
        // entry /lib/PLAN.CEL are offered once, under the first spelling.
        bool seen = false;
        for (const std::u16string& other : listed)
            seen = seen || upper(other.c_str()) == upper(library.c_str());
        if (seen)
            continue;
        listed.push_back(library);
        tlStringDynamic_addV(&out, out ? u";%s" : u"%s", library.c_str());
    }
    tlConfig_free(files);
    return out;
}
