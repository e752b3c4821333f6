// substDialog: the search-and-replace substitutions and dialog 63.
#include "substDialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "buildBanner.h"
#include "commandNumbers.h"
#include "dialog.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "reportDialog.h"
#include "reportItemIds.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlTextFile.h"

namespace {

// The substitution record's texts live in fixed-size fields: a longer text
// is stored up to its last whole character (tlConv_toNarrowN), as the field
// can hold no more.

using Text = std::u16string;

// The column numbers serve as cell indexes and as the order of the values in a file line, as
// appendRow puts value n into column n and substDialog_writeFile writes the cells in that order.
// Renumbering them changes the file format, and the column widths in substDialog_resize follow the
// same order.
constexpr int COLUMN_ENABLED = 0;
constexpr int COLUMN_SEARCH = 1;
constexpr int COLUMN_REPLACE = 2;
constexpr int COLUMN_WILDCARDS = 3;
constexpr int COLUMN_CASE = 4;
constexpr int ICON_ENABLED = -71;
constexpr int ICON_DISABLED = -70;
constexpr int ICON_CASE_SENSITIVE = 39210;
constexpr int ICON_CASE_INSENSITIVE = 39209;
// Applied to the trimmed line before it is split, so a value beyond the limit does not reach the
// row.
constexpr size_t LINE_LIMIT = 511;
// In dialog units, for width and height alike; converted to pixels when no earlier size is stored.
constexpr int FIRST_SIZE = 480;
constexpr int MIN_WIDTH = 300;
constexpr int MIN_HEIGHT = 396;
constexpr const TChar* PICKER_TITLE = u"Substitution Strings";
constexpr int PICKER_OPEN = 16;
constexpr int PICKER_SAVE = 4128;
constexpr int PICKER_LIST = -28031;
constexpr int BOX_QUESTION = -112;  // OK or Cancel

// The one list that the hooks and the key-ins share. It is made when the list box is first
// created, only detached when the dialog goes, and freed by substDialog_destroyList alone, so the
// rows are still there when the dialog opens again.
struct State
{
    ListModel* list = nullptr;
};
State& state()
{
    static State s;
    return s;
}

// The editing fields are part of the global settings, not of the dialog, so their values outlast
// it.
BATCH_SUBSTITUTION_SETTINGS& fields() { return gSettings.dialog.batchProcess.commands.substitutions; }

// Gives a copy, and an empty text for a cell without display text, so callers need no null test.
Text cellText(ListModel* model, int row, int column)
{
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &text);
    return text ? Text(text) : Text();
}

// Icon 0 leaves the cell's icon as it is. Rows read from a file therefore get their texts only;
// the icons come when fieldsIntoRow writes the row.
void setCell(ListRow* row, int column, const Text& text, int icon = 0)
{
    ListCell* cell = mdlListRow_getCellAtIndex(row, column);
    mdlListCell_setStringValue(cell, text.c_str(), true);
    if (icon)
        mdlListCell_setIcon(cell, RTYPE_Icon, icon, nullptr);
}

// Looks at the first character only, so "0" and "01" both count as zero, while an empty text does
// not.
bool startsWithZero(const Text& text) { return !text.empty() && text[0] == u'0'; }

// ---- the file ---------------------------------------------------------------------------------

bool isBlank(TChar c) { return c == u' ' || c == u'\t'; }

// A text of nothing but blanks and tabs comes back empty. That is how the single blank writtenCell
// puts in for an empty cell turns into an empty value again on reading.
Text trimmed(const Text& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The values of one data line: "," separates, double quotes take a value
// whole, an unquoted "#" ends the line.
std::vector<Text> valuesOf(const Text& line)
{
    std::vector<Text> values;
    Text value;
    bool quoted = false;
    // The quotes only switch the mode and are not kept: 1, "a,b", c # note gives the three values
    // 1 / a,b / c. A quote that is never closed runs to the end of the line.
    for (size_t i = 0; i < line.size(); ++i) {
        TChar c = line[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'#') {
            break;
        } else if (!quoted && c == u',') {
            values.push_back(trimmed(value));
            value.clear();
        } else {
            value += c;
        }
    }
    // The last value has no comma after it, so it is added here, even when empty. A line written
    // by substDialog_writeFile ends with a separator and so yields a sixth, empty value, which
    // appendRow passes over.
    values.push_back(trimmed(value));
    return values;
}

// Fewer values than columns leave the remaining cells unset, and surplus values are dropped. The
// texts are stored unchecked; their meaning is worked out where the cells are read.
void appendRow(ListModel* model, const std::vector<Text>& values)
{
    ListRow* row = mdlListRow_create(model);
    for (int column = 0; column < SUBSTDIALOG_COLUMNS && column < static_cast<int>(values.size()); ++column)
        if (!values[static_cast<size_t>(column)].empty())
            setCell(row, column, values[static_cast<size_t>(column)]);
    mdlListModel_addRow(model, row);
}

// A cell as written: its text (a blank when it has none), quoted when it
// holds a character of the separator or "#".
Text writtenCell(const Text& text, const Text& separator)
{
    Text cell = text.empty() ? Text(u" ") : text;
    // With the separator ", " of .txt files a blank also calls for quotes: two words is written as
    // "two words" there but stays bare with ",". An empty cell becomes a quoted blank in the first
    // case and a bare one in the second.
    bool quote = cell.find(u'#') != Text::npos;
    for (TChar c : separator)
        quote = quote || cell.find(c) != Text::npos;
    return quote ? u"\"" + cell + u"\"" : cell;
}

// Each line starts with "#" except the last, which is empty, so substDialog_readFile skips the
// whole header.
void writeHeader(TLTextFile* file)
{
    const Text rule(95, u'#');
    Text banner = Text(u"# Created automatically by ") + buildBanner_get();
    Text time = tlMisc_getAsciiTime();
    // A line end left on the time text would split the "# on" line in two.
    while (!time.empty() && (time.back() == u'\n' || time.back() == u'\r'))
        time.pop_back();
    const Text lines[] = {
        rule,
        u"#",
        u"# Search / Replace Substitutions File",
        banner,
        u"# on " + time,
        u"#",
        u"# Note 1: Comments are preceded by the hash '#' symbol.",
        u"# Note 2: Values are separated by a comma ',' symbol.",
        u"# Note 3: The file format is: \"ENABLED (1 or 0), SEARCH TEXT, REPLACE TEXT, WILDCARD TYPE (0-5), "
        u"CASE-SENSITIVE (0 or 1)\".",
        u"# Note 4: If the text contains a comma or a hash, then the string must be surrounded by",
        u"#         quotation marks.",
        u"#",
        u"# Note 5: Regular expressions '?' and '*' are supported as follows:",
        u"#         ?  - represents any single number or character.",
        u"#         *  - represents zero or more numbers or characters.",
        rule,
        u"",
    };
    for (const Text& line : lines)
        tlTextFile_putString(file, line.c_str(), 0);
}

// ---- the dialog ------------------------------------------------------------------------------

RawItemHdr* item(MSDialog* dialog, int id)
{
    // Null when the dialog has no item with that id; the callers then leave that item out.
    for (DialogItem* i : dialog->items)
        if (i->id == id)
            return i->rawItemP;
    return nullptr;
}

// A negative x keeps the item's left edge and a negative width keeps its width. The height is kept
// in either case, and y is always set.
void place(MSDialog* dialog, int id, int x, int y, int width = -1)
{
    RawItemHdr* raw = item(dialog, id);
    if (!raw)
        return;
    BSIRect extent = raw->extent;
    // The size has to be taken before the origin moves, as the new corner is built from it: an
    // item from 10 to 60 placed at x 108 ends at 158.
    int w = width >= 0 ? width : extent.corner.x - extent.origin.x;
    int h = extent.corner.y - extent.origin.y;
    extent.origin = {x >= 0 ? x : extent.origin.x, y};
    extent.corner = {extent.origin.x + w, y + h};
    mdlDialog_rItemExtentSet(raw, &extent);
}

// A copy of the selection, so the caller can go on using it while rows are removed or selected
// anew. Empty for a null list box.
std::vector<int> selectedRows(RawItemHdr* listBox) { return listBox ? listBox->selectedRows : std::vector<int>{}; }

void showWildcardHints(MSDialog* dialog)
{
    RawItemHdr* hints = item(dialog, REPORTITEM_SUBST_HINTS);
    TChar* text = nullptr;
    if (!hints || tlStringMatch_buildWildcardHints(&text, static_cast<TLSTRING_WILDCARD_Level>(fields().iWildcards)) !=
                      TLLIB_SUCCESS)
        return;
    // The hint text belongs to this function and is freed only after the item has been given its
    // value.
    MSValueDescr value;
    value.SetWString(text ? text : u"");
    mdlDialog_rItemValueSet(nullptr, hints, value);
    tlStringDynamic_free(&text);
}

// The first selected row's cells into the editing fields.
void rowIntoFields(ListModel* model, int row)
{
    BATCH_SUBSTITUTION_SETTINGS& f = fields();
    // Only a leading 0 switches the field off; an empty cell reads as on.
    f.iEnabled = startsWithZero(cellText(model, row, COLUMN_ENABLED)) ? 0 : 1;
    tlConv_toNarrowN(f.cSearchTextA, sizeof f.cSearchTextA, cellText(model, row, COLUMN_SEARCH).c_str());
    tlConv_toNarrowN(f.cReplaceTextA, sizeof f.cReplaceTextA, cellText(model, row, COLUMN_REPLACE).c_str());
    Text level = cellText(model, row, COLUMN_WILDCARDS);
    // An empty cell keeps the level already in the field, while a text that is no number gives 0.
    if (!level.empty())
        f.iWildcards = static_cast<int32_t>(std::strtol(tlConv_toNarrow(level).c_str(), nullptr, 10));
    f.iTextCaseSensitive = startsWithZero(cellText(model, row, COLUMN_CASE)) ? 0 : 1;
}

// The editing fields into a row.
void fieldsIntoRow(ListRow* row)
{
    // The digit and the icon are set together so that they agree; matching, checking and saving
    // read the digits, not the icons.
    const BATCH_SUBSTITUTION_SETTINGS& f = fields();
    setCell(row, COLUMN_ENABLED, f.iEnabled ? u"1" : u"0", f.iEnabled ? ICON_ENABLED : ICON_DISABLED);
    setCell(row, COLUMN_SEARCH, tlConv_fromNarrow(f.cSearchTextA));
    setCell(row, COLUMN_REPLACE, tlConv_fromNarrow(f.cReplaceTextA));
    // Room for the longest 32-bit number, "-2147483648" with 11 characters, and its end.
    TChar level[16] = {};
    tlTChar_snprintf(level, 15, u"%d", f.iWildcards);
    setCell(row, COLUMN_WILDCARDS, level);
    setCell(row, COLUMN_CASE, f.iTextCaseSensitive ? u"1" : u"0",
            f.iTextCaseSensitive ? ICON_CASE_SENSITIVE : ICON_CASE_INSENSITIVE);
}

// The format must take a text and then an int, in this order, because both are handed on as
// variable arguments. Anything but OK counts as a refusal.
bool ask(const TChar* format, const TChar* text, int number)
{
    return errorMsg_logMessageV(BOX_QUESTION, MSGBOX_ICON_Warning, ACTIONBUTTON_OK, format, text, number) ==
           ACTIONBUTTON_OK;
}

// As ask, for a format that takes two ints.
bool askNumbers(const TChar* format, int first, int second)
{
    return errorMsg_logMessageV(BOX_QUESTION, MSGBOX_ICON_Warning, ACTIONBUTTON_OK, format, first, second) ==
           ACTIONBUTTON_OK;
}

// The first selected row's cells into the editing fields, as a change of the
// selection brings them.
void selectionIntoFields(RawItemHdr* listBox)
{
    // With several rows selected the fields show the first one. That does not spread its values to
    // the others, since substDialog_update writes back only when exactly one row is selected.
    if (listBox && !listBox->selectedRows.empty())
        rowIntoFields(state().list, listBox->selectedRows.front());
}

// Makes the row the list's one selection, as the user's click on it does:
// its cells come into the editing fields and the dialog follows.
void selectOnly(RawItemHdr* listBox, int row)
{
    mdlDialog_listBoxSelectCells(listBox, 0, -1, -1, -1, false, false);
    mdlDialog_listBoxSelectCells(listBox, row, row, -1, -1, true, false);
    // The fields must be loaded before the update, because substDialog_update writes them into the
    // selected row. The other way round, the values of the row edited before would overwrite this
    // one.
    selectionIntoFields(listBox);
    substDialog_update();
}

// The dialog and its list box with the list, for the key-ins.
bool openList(MSDialog** dialog, RawItemHdr** listBox)
{
    // The list box is tested separately because substDialog_getItems succeeds without one when the
    // dialog is asked for too. A key-in that gets false here does nothing and returns 0.
    return substDialog_getItems(dialog, listBox) == TLLIB_SUCCESS && *listBox && state().list;
}

}  // namespace

// ---- the list ----------------------------------------------------------------------------------

ListModel* substDialog_list() { return state().list; }

// Keeps an existing list with its rows; a new one is made only when there is none.
ListModel* substDialog_createList()
{
    if (!state().list)
        state().list = mdlListModel_create(SUBSTDIALOG_COLUMNS);
    return state().list;
}

// Does not detach the list from a list box; that happens on the list box's destroy message. The
// pointer is reset so that a second call does nothing and a later substDialog_createList starts
// afresh.
void substDialog_destroyList()
{
    if (state().list)
        mdlListModel_destroy(state().list, true);
    state().list = nullptr;
}

// Appends to the rows already in the model: the file-insert key-in relies on this, and the
// file-open key-in empties the list first. Fails for a null argument or a file that cannot be
// opened.
int substDialog_readFile(ListModel* model, const TChar* path)
{
    TLTextFile file{};
    if (!model || !path || tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TChar* line = nullptr;
    while (tlTextFile_getTStringP(&file, &line) == TLLIB_SUCCESS) {
        // The text is copied before the line is freed, as the rest of the loop works on the copy.
        Text text = line ? line : u"";
        tlTextFile_freeTString(&line);
        // Without a line end the search gives npos, and the smaller size then keeps the whole
        // text; "1,a,b" followed by CR LF is cut at 5.
        text = text.substr(0, std::min(text.find_first_of(u"\r\n"), text.size()));
        // Trimmed first, so leading blanks do not use up the limit.
        text = tlConv_cutAt(trimmed(text), LINE_LIMIT);
        // Without this test a blank or comment line would come out of valuesOf as one empty value
        // and add an empty row. As the text is trimmed, an indented "#" is caught too.
        if (text.empty() || text[0] == u'#')
            continue;
        appendRow(model, valuesOf(text));
    }
    tlTextFile_freeTString(&line);
    tlTextFile_close(&file);
    return TLLIB_SUCCESS;
}

namespace {
// Reports the failure and gives the error result, so that the writer can return it in one step.
int notWritten(const TChar* path)
{
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                         u"ERROR: Couldn't write substitutions file:\n '%s'", path);
    return TLLIB_ERROR;
}
}  // namespace

// The extension chooses the form: "txt", in either letter case, gets the header and ", " as
// separator, anything else bare lines with ",". Both read back alike because the values are
// trimmed. Null arguments fail without a message.
int substDialog_writeFile(ListModel* model, const TChar* path)
{
    if (!model || !path)
        return TLLIB_ERROR;
    TChar extension[64] = {};
    tlFile_parseName(path, nullptr, nullptr, nullptr, extension);
    bool txt = tlTChar_strcmpi(extension, u"txt") == 0;
    Text separator = txt ? u", " : u",";
    TLTextFile file{};
    if (tlTextFile_openWriter(&file, path, TLTEXTFILE_OPEN_WRITE) != TLLIB_SUCCESS)
        return notWritten(path);
    // Set before the first line is written, so that the header gets the same line ends as the
    // rows.
    file.writeMode |= TLTEXTFILE_WRITE_CRLF;
    if (txt)
        writeHeader(&file);
    for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
        // The separator follows the last cell as well: the cells 1, foo bar, x, 2 and 0 are
        // written to a .txt file as 1, "foo bar", x, 2, 0, with the comma at the end.
        Text line;
        for (int column = 0; column < SUBSTDIALOG_COLUMNS; ++column)
            line += writtenCell(cellText(model, row, column), separator) + separator;
        tlTextFile_putString(&file, line.c_str(), 0);
    }
    // A failure that shows only on closing is reported like one on opening.
    return tlTextFile_close(&file) == TLLIB_SUCCESS ? TLLIB_SUCCESS : notWritten(path);
}

// Compares the whole search text and does not apply wildcards. The row's own case setting decides:
// "Abc" matches "ABC" when its case cell is 0 or has no text, but not when it is 1. A row whose
// enabled cell starts with 0 does not match.
bool substDialog_matchRow(ListRow* row, const TChar* value)
{
    if (!row || !value)
        return false;
    const WChar* enabled = nullptr;
    if (mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(row, COLUMN_ENABLED), &enabled) != SUCCESS || !enabled ||
        enabled[0] == u'0')
        return false;
    const WChar* search = nullptr;
    const WChar* sensitive = nullptr;
    mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(row, COLUMN_SEARCH), &search);
    mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(row, COLUMN_CASE), &sensitive);
    bool caseSensitive = sensitive && std::u16string(sensitive) != u"" && sensitive[0] != u'0';
    const TChar* text = search ? search : u"";
    return caseSensitive ? tlTChar_strcmp(text, value) == 0 : tlTChar_strcmpi(text, value) == 0;
}

// Looks for enabled rows without a search text and for repeated search texts, asking about each
// find. The first refusal ends the check with false, which keeps the dialog open. An empty list
// passes without a question; a null one fails.
bool substDialog_checkStrings(ListModel* model, int count)
{
    if (!model || count <= 0)
        return false;
    int rows = mdlListModel_getRowCount(model);
    for (int row = 0; row < rows; ++row) {
        Text enabled = cellText(model, row, COLUMN_ENABLED);
        if (enabled.empty() || enabled[0] == u'0')
            continue;
        Text search = cellText(model, row, COLUMN_SEARCH);
        if (search.empty()) {
            if (!askNumbers(u"WARNING: No text defined in column %d of row %d.\n\nDo you wish to continue?",
                            COLUMN_SEARCH, row))
                return false;
            // A row accepted without a search text is not compared with the others.
            continue;
        }
        Text level = cellText(model, row, COLUMN_WILDCARDS);
        // Only later rows are compared, so a pair is not asked about twice. The later row's case
        // setting decides whether letter case counts.
        for (int other = row + 1; other < rows; ++other) {
            if (!substDialog_matchRow(mdlListModel_getRowAtIndex(model, other), search.c_str()))
                continue;
            Text otherLevel = cellText(model, other, COLUMN_WILDCARDS);
            // The same text at another wildcard level is not a repetition. Only the first
            // characters are compared, and an empty level equals another empty one but not "0".
            if ((otherLevel.empty() ? 0 : otherLevel[0]) != (level.empty() ? 0 : level[0]))
                continue;
            if (!ask(u"WARNING: The text '%s' is already defined on row %d.\n\nDo you wish to continue?",
                     search.c_str(), other))
                return false;
            // One question per row is enough: with the same text on rows 0, 1 and 2, row 0 asks
            // about 1 and row 1 about 2.
            break;
        }
    }
    return true;
}

// Counts the given model's rows or, for null, those of the open dialog's list box, which makes 0
// when the dialog is closed. The text goes into the settings, and the report generator dialog is
// refreshed if it is open.
void substDialog_updateRowSummary(ListModel* model)
{
    int count = 0;
    if (model) {
        count = mdlListModel_getRowCount(model);
    } else {
        RawItemHdr* listBox = nullptr;
        MSDialog* dialog = nullptr;
        if (substDialog_getItems(&dialog, &listBox) == TLLIB_SUCCESS && listBox)
            count = mdlDialog_listBoxGetNRows(listBox);
    }
    TChar summary[256] = {};
    if (count == 1)
        (void)tlConv_copyN(summary, 256, u"One substitution defined");
    else
        tlTChar_snprintf(summary, 255, u"%d substitutions defined", count);
    tlConv_toNarrowN(fields().cSummaryA, sizeof fields().cSummaryA, summary);
    MSDialog* generator = nullptr;
    if (reportDialog_getItems(&generator, nullptr, nullptr) == TLLIB_SUCCESS && generator)
        mdlDialog_itemsSynch(generator);
}

// Either pointer may be null. When the dialog is not open, *dialog becomes null but *listBox stays
// untouched, so callers start it as null. A missing list box is an error only when the dialog was
// not asked for; whoever asks for both must test *listBox.
int substDialog_getItems(MSDialog** dialog, RawItemHdr** listBox)
{
    MSDialog* found = mdlDialog_find(SUBSTDIALOG_ID, nullptr);
    if (dialog)
        *dialog = found;
    if (!found)
        return TLLIB_ERROR;
    if (listBox) {
        *listBox = tlDialog_rawItemGet(found, DITEM_ListBox, SUBSTDIALOG_LIST_ID);
        if (!*listBox && !dialog)
            return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}

// Takes pixels and lays the items out in dialog units: the list takes up the spare height and the
// other items keep their distance from the bottom edge. A null dialog counts as success.
int substDialog_resize(MSDialog* dialog, int width, int height)
{
    if (!dialog)
        return TLLIB_SUCCESS;
    int w = mdlDialog_toDCoord(dialog, width), h = mdlDialog_toDCoord(dialog, height);
    if (RawItemHdr* list = item(dialog, SUBSTDIALOG_LIST_ID)) {
        place(dialog, SUBSTDIALOG_LIST_ID, 6, list->extent.origin.y, w - 12);
        // The items below the list and the margins take 300 units, and a row 13.8: a height of 480
        // gives 13 rows, the minimum of 396 gives 6. The list box gets at least one row however
        // small the dialog.
        mdlDialog_listBoxSetInfo(list, static_cast<UInt32>(-1), std::max(1, static_cast<int>((h - 300) / 13.8)), false);
        int text = (w - 12 - 90) / 2;
        // The three narrow columns take 90 units and the two text columns share the rest: at width
        // 480 the list has 468, so each text column gets 189.
        const int widths[] = {30, text, text, 30, 30};
        for (int column = 0; column < SUBSTDIALOG_COLUMNS; ++column) {
            const WChar* title = nullptr;
            int ignored = 0;
            // The title is fetched only to be handed back, because width and title are set in one
            // call.
            mdlDialog_listBoxGetColInfo(&ignored, &title, list, column);
            mdlDialog_listBoxSetColInfo(list, column, widths[column], title, false);
        }
        mdlDialog_listBoxNRowsChanged(list);
    }
    place(dialog, REPORTITEM_SUBST_INSERT, 12, h - 264);
    place(dialog, REPORTITEM_SUBST_DELETE, w - 102, h - 264);
    place(dialog, REPORTITEM_SUBST_ENABLED, -1, h - 228);
    place(dialog, REPORTITEM_SUBST_CASE_SENSITIVE, -1, h - 228);
    place(dialog, REPORTITEM_SUBST_SEARCH, 108, h - 204, w - 150);
    place(dialog, REPORTITEM_SUBST_REPLACE, 108, h - 180, w - 150);
    // Up to a dialog width of 480 this item ends 18 units before the test item; beyond that it
    // stays 270 wide.
    place(dialog, REPORTITEM_SUBST_WILDCARDS, 108, h - 156, std::min(w - 210, 270));
    place(dialog, REPORTITEM_SUBST_TEST, w - 84, h - 159);
    place(dialog, REPORTITEM_SUBST_HINTS, -1, h - 120, w - 24);
    return TLLIB_SUCCESS;
}

// Carries the editing fields into the selected row, then sets which items can be used, the summary
// and the display. The fields must already belong to the selected row, so a change of selection
// has to load them first. Returns the error of substDialog_getItems when the dialog is closed.
int substDialog_update()
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    int status = substDialog_getItems(&dialog, &listBox);
    if (!dialog)
        return status;
    ListModel* model = listBox ? mdlDialog_listBoxGetListModelP(listBox) : nullptr;
    std::vector<int> selected = selectedRows(listBox);
    // With no row or several rows selected there is no single target, and the rows stay as they
    // are.
    if (model && selected.size() == 1) {
        fieldsIntoRow(mdlListModel_getRowAtIndex(model, selected[0]));
        mdlDialog_listBoxNRowsChanged(listBox);
    }
    // A disabled row locks its case, wildcard, search and replace items; the enabled switch stays
    // usable, so the row can be turned on again.
    bool one = selected.size() == 1, enabled = one && fields().iEnabled;
    for (std::pair<int, bool> state : {std::pair<int, bool>{REPORTITEM_SUBST_INSERT, true},
                                       {REPORTITEM_SUBST_DELETE, !selected.empty()},
                                       {REPORTITEM_SUBST_ENABLED, one},
                                       {REPORTITEM_SUBST_CASE_SENSITIVE, enabled},
                                       {REPORTITEM_SUBST_WILDCARDS, enabled},
                                       {REPORTITEM_SUBST_SEARCH, enabled},
                                       {REPORTITEM_SUBST_REPLACE, enabled}})
        if (RawItemHdr* raw = item(dialog, state.first))
            mdlDialog_rItemEnabledStateSet(raw, state.second, false);
    substDialog_updateRowSummary(model);
    mdlDialog_itemsSynch(dialog);
    return TLLIB_SUCCESS;
}

// ---- hooks --------------------------------------------------------------------------------------

void substHooks_dialog(DialogMessage* message)
{
    message->msgUnderstood = true;
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE:
        message->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING;
        // A width of 0 means that no size has been stored yet. The stored sizes are in pixels.
        if (!r.substitutions.iLastDialogWidth) {
            r.substitutions.iLastDialogWidth = mdlDialog_toPixels(message->db, FIRST_SIZE);
            r.substitutions.iLastDialogHeight = mdlDialog_toPixels(message->db, FIRST_SIZE);
        }
        break;
    case DIALOG_MESSAGE_INIT:
        substDialog_resize(message->db, r.substitutions.iLastDialogWidth, r.substitutions.iLastDialogHeight);
        break;
    case DIALOG_MESSAGE_FOCUSIN: gSettings.lastFocusedDialog = message->db; break;
    case DIALOG_MESSAGE_DESTROY:
        // Cleared only if it still points to this dialog, so that another dialog's focus is not
        // lost and no pointer to a destroyed dialog remains.
        if (gSettings.lastFocusedDialog == message->db)
            gSettings.lastFocusedDialog = nullptr;
        break;
    case DIALOG_MESSAGE_ACTIONBUTTON:
        // The dialog closes only when the list passes its check.
        message->msgUnderstood = !substDialog_checkStrings(state().list, 2);
        break;
    case DIALOG_MESSAGE_WINDOWMOVING: {
        // With all corners moving the window is only shifted, so the layout and the stored size
        // stay as they are.
        if (message->u.windowMoving.whichCorners == WINDOW_CORNER_All)
            break;
        int minWidth = mdlDialog_toPixels(message->db, MIN_WIDTH);
        int minHeight = mdlDialog_toPixels(message->db, MIN_HEIGHT);
        // Raised to the minimum before the layout and the storing, so both work with the size the
        // window really gets.
        message->u.windowMoving.newWidth = std::max(message->u.windowMoving.newWidth, minWidth);
        message->u.windowMoving.newHeight = std::max(message->u.windowMoving.newHeight, minHeight);
        substDialog_resize(message->db, message->u.windowMoving.newWidth, message->u.windowMoving.newHeight);
        r.substitutions.iLastDialogWidth = message->u.windowMoving.newWidth;
        r.substitutions.iLastDialogHeight = message->u.windowMoving.newHeight;
        message->u.windowMoving.handled = true;
        break;
    }
    case DIALOG_MESSAGE_RESIZE:
        if (message->u.resize.corners != WINDOW_CORNER_All)
            message->u.resize.forceCompleteRedraw = true;
        break;
    default: message->msgUnderstood = false; break;
    }
}

void substHooks_generic(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    if (message->messageType == DITEM_MESSAGE_INITFOCUS && id == REPORTITEM_SUBST_WILDCARDS) {
        showWildcardHints(message->db);
    } else if (message->messageType == DITEM_MESSAGE_STATECHANGED && message->u.stateChanged.changed) {
        // The hints depend on the level, so they are built anew before the change goes into the
        // row.
        if (id == REPORTITEM_SUBST_WILDCARDS)
            showWildcardHints(message->db);
        substDialog_update();
    } else {
        message->msgUnderstood = false;
    }
}

void substHooks_listBox(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    RawItemHdr* listBox = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (!substDialog_createList())
            break;
        // These texts live in the settings and would otherwise still show what was typed when the
        // dialog was last open.
        fields().cSearchTextA[0] = 0;
        fields().cReplaceTextA[0] = 0;
        mdlDialog_listBoxSetListModelP(listBox, state().list, SUBSTDIALOG_COLUMNS);
        mdlDialog_listBoxNRowsChanged(listBox);
        break;
    case DITEM_MESSAGE_DESTROY:
        // The list outlives the dialog.
        mdlDialog_listBoxSetListModelP(listBox, nullptr, SUBSTDIALOG_COLUMNS);
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        // A click brings more than one button message; acting on the release alone flips the value
        // once.
        if (message->u.button.buttonTrans != BUTTONTRANS_UP)
            break;
        // The click flips the editing field, and substDialog_update then writes digit and icon
        // into the row. This needs exactly one selected row, the one whose values are in the
        // fields.
        if (message->u.button.column == COLUMN_ENABLED)
            fields().iEnabled = fields().iEnabled ? 0 : 1;
        else if (message->u.button.column == COLUMN_CASE)
            fields().iTextCaseSensitive = fields().iTextCaseSensitive ? 0 : 1;
        substDialog_update();
        break;
    case DITEM_MESSAGE_STATECHANGED:
        // Loaded before the update, for the same reason as in selectOnly.
        if (message->u.stateChanged.changed)
            selectionIntoFields(listBox);
        substDialog_update();
        break;
    default: message->msgUnderstood = false; break;
    }
}

// ---- key-ins ------------------------------------------------------------------------------------

int cmd_trelvamond_batch_definesubstitutions(const TChar*)
{
    MSDialog* dialog = mdlDialog_open(nullptr, SUBSTDIALOG_ID);
    if (!dialog)
        return 0;
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    // The stored size is at hand by now, as the dialog hook fills it in on creation. The window is
    // set to it and the items are laid out to match.
    BSIRect extent = dialog->extent;
    extent.corner = {extent.origin.x + r.substitutions.iLastDialogWidth,
                     extent.origin.y + r.substitutions.iLastDialogHeight};
    mdlWindow_extentSet(dialog, &extent);
    substDialog_resize(dialog, r.substitutions.iLastDialogWidth, r.substitutions.iLastDialogHeight);
    substDialog_update();
    return 0;
}

int cmd_trelvamond_batch_substitutions_editinsert(const TChar*)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    if (!openList(&dialog, &listBox))
        return 0;
    std::vector<int> selected = selectedRows(listBox);
    // -1 stands for no selection. The place the row really got comes back in index and is used to
    // select it.
    int position = selected.empty() ? -1 : selected.front();
    ListRow* row = mdlListRow_create(state().list);
    const BATCH_SUBSTITUTION_SETTINGS& f = fields();
    // The new row takes over the enabled, wildcard and case settings of the fields; its search and
    // replace cells start empty.
    setCell(row, COLUMN_ENABLED, f.iEnabled ? u"1" : u"0", f.iEnabled ? ICON_ENABLED : ICON_DISABLED);
    TChar level[16] = {};
    tlTChar_snprintf(level, 15, u"%d", f.iWildcards);
    setCell(row, COLUMN_WILDCARDS, level);
    setCell(row, COLUMN_CASE, f.iTextCaseSensitive ? u"1" : u"0",
            f.iTextCaseSensitive ? ICON_CASE_SENSITIVE : ICON_CASE_INSENSITIVE);
    int index = 0;
    mdlListModel_insertRow(state().list, row, &index, position);
    // Marks the list as changed, so that opening a file asks before discarding it.
    fields().biFileChanged = 1;
    // The list box has to know of the new row before it can be selected.
    mdlDialog_listBoxNRowsChanged(listBox);
    selectOnly(listBox, index);
    tlConv_toNarrowN(fields().cSearchTextA, sizeof fields().cSearchTextA, u"");
    tlConv_toNarrowN(fields().cReplaceTextA, sizeof fields().cReplaceTextA, u"");
    substDialog_update();
    return 0;
}

int cmd_trelvamond_batch_substitutions_editdelete(const TChar*)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    if (!openList(&dialog, &listBox))
        return 0;
    std::vector<int> selected = selectedRows(listBox);
    // Only the deletion of several rows is confirmed; a single row goes at once.
    if (selected.size() > 1 && errorMsg_logMessageV(-13, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                                                    u"Are you sure you wish to delete the %d selected rows?",
                                                    static_cast<int>(selected.size())) != ACTIONBUTTON_OK)
        return 0;
    int stop = 0;
    // From the last row to the first, so that the indexes still to come stay valid: of rows 2 and
    // 5, removing 2 first would move 5 to 4. This relies on the selection being in ascending
    // order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        mdlListModel_removeRowAtIndex(state().list, *it, true);
        fields().biFileChanged = 1;
        // Ends as the row above the lowest one deleted: 1 after deleting 2 and 5, and 0 after
        // deleting row 0.
        stop = std::max(0, *it - 1);
    }
    mdlDialog_listBoxNRowsChanged(listBox);
    // A list left empty has no row to select; the update below then locks the editing items.
    if (mdlListModel_getRowCount(state().list) > 0)
        selectOnly(listBox, stop);
    substDialog_update();
    return 0;
}

namespace {
// Reads a chosen file's rows into the list: 0, or the failure.
int readChosenFile(RawItemHdr* listBox)
{
    TChar path[512] = {};
    // A picker closed without a path counts as a failure, so the callers leave the changed mark
    // alone.
    if (dialog_browseForTextOrCSVFile(path, PICKER_TITLE, PICKER_OPEN, PICKER_LIST) != TLLIB_SUCCESS || !path[0])
        return TLLIB_ERROR;
    int status = substDialog_readFile(state().list, path);
    mdlDialog_listBoxNRowsChanged(listBox);
    return status;
}
}  // namespace

int cmd_trelvamond_batch_substitutions_fileopen(const TChar*)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    if (!openList(&dialog, &listBox))
        return 0;
    // Asks only when there are rows to lose and they were changed.
    if (fields().biFileChanged && mdlListModel_getRowCount(state().list) > 0 &&
        errorMsg_logMessage(u"WARNING: This will discard all current entries in the List Box.\n\nDo you wish to "
                            u"continue?",
                            BOX_QUESTION, MSGBOX_ICON_Warning, ACTIONBUTTON_OK) != ACTIONBUTTON_OK)
        return 0;
    // Needed because reading appends: the old rows would otherwise stay above those of the file.
    mdlListModel_empty(state().list, true);
    mdlDialog_listBoxNRowsChanged(listBox);
    if (readChosenFile(listBox) != TLLIB_SUCCESS) {
        substDialog_update();
        return 0;
    }
    // The list now holds just what the file gave, so there is nothing to warn about.
    fields().biFileChanged = 0;
    substDialog_update();
    return 0;
}

int cmd_trelvamond_batch_substitutions_fileinsert(const TChar*)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    if (!openList(&dialog, &listBox))
        return 0;
    // The added rows make the list differ from the file it came from.
    if (readChosenFile(listBox) == TLLIB_SUCCESS)
        fields().biFileChanged = 1;
    substDialog_update();
    return 0;
}

int cmd_trelvamond_batch_substitutions_filesaveas(const TChar*)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    if (!openList(&dialog, &listBox))
        return 0;
    TChar path[512] = {};
    if (dialog_browseForTextOrCSVFile(path, PICKER_TITLE, PICKER_SAVE, PICKER_LIST) != TLLIB_SUCCESS || !path[0])
        return 0;
    // The result is not needed here, as a failed write shows its own message.
    substDialog_writeFile(state().list, path);
    return 0;
}

int cmd_trelvamond_batch_substitutions_fileedit(const TChar*)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listBox = nullptr;
    if (!openList(&dialog, &listBox))
        return 0;
    TChar path[512] = {};
    if (dialog_browseForTextOrCSVFile(path, PICKER_TITLE, PICKER_OPEN, PICKER_LIST) != TLLIB_SUCCESS || !path[0])
        return 0;
    // The whole path as one quoted argument; a path holding a double quote
    // cannot be quoted so and is refused by the run-program command.
    Text quoted = u"\"" + Text(path) + u"\"";
    // The program is queued as a command and works on the file, not on the list; edits reach the
    // list only when the file is opened or inserted again.
    mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}
