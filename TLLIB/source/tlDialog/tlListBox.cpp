// List boxes: rows, columns, selections as list strings and back, string-list copies and text files.
#include "tlListBox.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tlListModel.h"
#include "tlListObject.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringFixed.h"
#include "tlStringList.h"
#include "tlStringToken.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"

namespace {

// Longest token, in characters, that column-wise reading takes from a list string. It also sizes
// the stack buffer for filtered text in tlListBox_copyColumnExt, so each use adds one element for
// the terminating null.
constexpr int kMemberLimit = 511;
// Token limit used instead of kMemberLimit when a list string names whole rows, that is, when the
// column is negative.
constexpr int kRowMemberLimit = 63;
// Selecting by whole rows is refused for list boxes with more columns than this.
constexpr int kMaxRowColumns = 16;
// Upper bound on the info fields per member of a copied column: a source with 40 fields gives a
// copy with 32.
constexpr int kMaxCopiedInfoFields = 32;

// The columns of the list box's rows: a list model's own, a string list's
// as the list box shows them.
int columnCount(RawItemHdr* listBox)
{
    if (ListModel* model = mdlDialog_listBoxGetListModelP(listBox))
        return mdlListModel_getColumnCount(model);
    return mdlDialog_listBoxGetNColumns(listBox);
}

// Null for a null dialog as well as for an item that is not in it, so callers need only one check.
RawItemHdr* findListBox(MSDialog* dialog, int itemId)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, itemId, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

// The selected rows, each once, in the order the host reports them.
std::vector<int> selectedRows(RawItemHdr* listBox)
{
    std::vector<int> rows;
    int row = -1;
    int col = -1;
    bool found = false;
    // Row and col start at -1 and carry the last position into the next call, so nothing in the
    // loop may reset them. Comparing with the last stored row is enough while a row's cells are
    // reported together: cells (0,0), (0,1), (2,0) give rows 0 and 2.
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &col, listBox) == SUCCESS && found)
        if (rows.empty() || rows.back() != row)
            rows.push_back(row);
    return rows;
}

// The text of a cell: a string list's member, a list model's display text;
// null when there is none.
const TChar* cellText(RawItemHdr* listBox, int row, int column)
{
    if (StringList* list = mdlDialog_listBoxGetStrListP(listBox)) {
        const WChar* text = nullptr;
        // A string list is flat, row after row: with 3 columns, row 2, column 1 is member 7. A
        // negative column has to be refused by itself, because row 2, column -1 would give index
        // 5, a valid member of row 1.
        int index = row * mdlDialog_listBoxGetNColumns(listBox) + column;
        if (column < 0 || index < 0 || mdlStringList_getMember(&text, nullptr, list, index) != SUCCESS)
            return nullptr;
        return text;
    }
    const WChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(listBox), row, column);
    if (!cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS)
        return nullptr;
    return text;
}

// Formats the text as one CSV token before it joins the list, so the separator and quote must be
// the ones the list is read back with. A null result from the formatting still appends an empty
// entry, which keeps the entries of whole rows in step with their columns.
void appendCell(TChar** list, const TChar* text, const TChar* separator, const TChar* quote)
{
    TChar* cell = nullptr;
    tlStringToken_formatCSVExt(&cell, text, separator, nullptr, quote, false);
    tlStringDynamic_listAppendExt(list, separator, quote, false, cell ? cell : u"");
    tlStringDynamic_free(&cell);
}

// The first row at or after startRow whose cell in the column holds the
// text; -1 when none.
int findInColumn(RawItemHdr* listBox, const TChar* text, int column, int startRow)
{
    if (StringList* list = mdlDialog_listBoxGetStrListP(listBox)) {
        int perRow = mdlDialog_listBoxGetNColumns(listBox);
        int found = -1;
        // The search works on member indexes, so the start row is multiplied by the column count
        // and the hit divided by it: with 3 columns, row 2 starts at member 6, and a hit at member
        // 10 is row 3. The test of perRow comes first and also guards the division.
        if (perRow < 1 || mdlStringList_searchByColumn(&found, list, text, nullptr, startRow * perRow, nullptr, perRow,
                                                       column) != SUCCESS)
            return -1;
        return found / perRow;
    }
    int row = tlListObject_searchForString(mdlDialog_listBoxGetListModelP(listBox), text, startRow, column, 0, true);
    // Brings any negative result down to the single value -1 that callers are promised.
    return row < 0 ? -1 : row;
}

// Splits a list string by calling the tokenizer repeatedly, moving on by the number of characters
// each call used, until a call uses none. The limit bounds each token, not the number of tokens.
std::vector<std::u16string> readTokens(const TChar* list, const TChar* skip, const TChar* trim, const TChar* separators,
                                       const TChar* quotes, int limit)
{
    std::vector<std::u16string> tokens;
    // One element more than the limit leaves room for the terminating null; the same buffer serves
    // every token.
    std::u16string token(static_cast<size_t>(limit) + 1, u'\0');
    const TChar* p = list;
    for (;;) {
        int used =
            tlStringToken_getTTokenExtN(token.data(), p, skip, trim, nullptr, separators, nullptr, quotes, limit);
        if (used <= 0)
            break;
        p += used;
        // Building the copy from c_str() stops at the null, so remains of a longer earlier token
        // are not taken along.
        tokens.emplace_back(token.c_str());
    }
    return tokens;
}

// The first row, from row 0 down, whose cells equal the group's tokens
// column by column; -1 when none. A token found further down than the first
// column's makes the search start again at the first column from that row.
int findWholeRow(RawItemHdr* listBox, const std::vector<std::u16string>& tokens, size_t group, int columns)
{
    int start = 0;
    for (;;) {
        // Looks for the next candidate row by its first column. With rows (A,X), (C,B), (A,B) and
        // tokens A, B, the first candidate is row 0.
        int first = findInColumn(listBox, tokens[group].c_str(), 0, start);
        if (first < 0)
            return -1;
        start = first;
        for (int c = 1; c < columns && start == first; ++c) {
            int at = findInColumn(listBox, tokens[group + static_cast<size_t>(c)].c_str(), c, first);
            if (at < 0)
                return -1;
            // A hit below the candidate ends the inner loop and becomes the new start, since no
            // earlier row can hold this token in this column. In the example B is found at row 1,
            // the first column then gives row 2, B is there too, and 2 is returned.
            start = at;
        }
        if (start == first)
            return first;
    }
}

// A member's info fields as a target list takes them: its own count, the
// source's values where it has them, 0 beyond.
std::vector<Int64> infoFor(const Int64* source, int sourceCount, int targetCount)
{
    // At least one element is kept even for a list without info fields, so that data() has an
    // element to point to.
    std::vector<Int64> info(static_cast<size_t>(std::max(targetCount, 1)), 0);
    for (int f = 0; f < targetCount && f < sourceCount && source; ++f)
        info[static_cast<size_t>(f)] = source[f];
    return info;
}

// Adds one empty member at the end, then fills it through the index the insertion gave back. If
// the insertion fails, the index stays -1 and nothing is set.
int appendMember(StringList* list, const TChar* text, const Int64* info)
{
    int index = -1;
    int status = mdlStringList_insertMember(&index, list, -1, 1);
    if (status == SUCCESS)
        status = mdlStringList_setMember(list, index, text, info);
    return status;
}

}  // namespace

// ---- rows and columns -------------------------------------------------------------------------

int tlListBox_compareRowValues(ListModel* model, ListRow* row1, ListRow* row2, int flags, int column)
{
    return tlListModel_compareRowsByColumn(model, row1, row2, flags, column);
}

// For a string list the rows are worked out from the member count, and an incomplete last row is
// not counted: 7 members in 3 columns are 2 rows. A column count of 0 gives 0 instead of a
// division by zero.
int tlListBox_getNumRows(RawItemHdr* listBox)
{
    if (StringList* list = mdlDialog_listBoxGetStrListP(listBox)) {
        int columns = mdlDialog_listBoxGetNColumns(listBox);
        return columns > 0 ? mdlStringList_size(list) / columns : 0;
    }
    return mdlListModel_getRowCount(mdlDialog_listBoxGetListModelP(listBox));
}

// A null list box and a failed host call also give 0, so the result does not tell them from an
// empty selection.
int tlListBox_getNumSelections(RawItemHdr* listBox)
{
    int count = 0;
    if (!listBox || mdlDialog_listBoxGetSelections(&count, listBox) != SUCCESS)
        return 0;
    return count;
}

// The status returned is that of the selection lookup. SUCCESS with selectedRow at -1 means that
// nothing is selected; selectedRow itself may be null.
int tlListBox_getDisplay(int* firstRow, int* lastRow, int* selectedRow, RawItemHdr* listBox)
{
    if (!listBox)
        return TLLIB_ERROR;
    mdlDialog_listBoxGetDisplayRange(firstRow, lastRow, listBox);
    bool found = false;
    int row = -1;
    int col = -1;
    int status = mdlDialog_listBoxGetNextSelection(&found, &row, &col, listBox);
    if (selectedRow)
        *selectedRow = status == SUCCESS && found ? row : -1;
    return status;
}

// Only list boxes with a list model get as far as the host call; one that shows a string list
// gives null.
ListCell* tlListBox_getEditedCell(MSDialog* dialog, int itemId)
{
    RawItemHdr* listBox = findListBox(dialog, itemId);
    if (!listBox || !mdlDialog_listBoxGetListModelP(listBox))
        return nullptr;
    return mdlDialog_listBoxGetEditCell(listBox);
}

// The length is a count of characters, not a width on screen. A column outside the list box gives
// 0.
int tlListBox_getMaxColLength(RawItemHdr* listBox, int column)
{
    if (!listBox || column < 0 || column >= columnCount(listBox))
        return 0;
    size_t longest = 0;
    if (StringList* list = mdlDialog_listBoxGetStrListP(listBox)) {
        // Every member of the column, a last incomplete row's too.
        int columns = mdlDialog_listBoxGetNColumns(listBox);
        // Starts at the column and steps by a whole row: column 1 of 3 visits members 1, 4, 7 and
        // so on.
        for (int i = column; i < mdlStringList_size(list); i += columns) {
            const WChar* text = nullptr;
            if (mdlStringList_getMember(&text, nullptr, list, i) == SUCCESS)
                longest = std::max(longest, tlTChar_strlen(text));
        }
        return static_cast<int>(longest);
    }
    int rows = tlListBox_getNumRows(listBox);
    for (int r = 0; r < rows; ++r)
        longest = std::max(longest, tlTChar_strlen(cellText(listBox, r, column)));
    return static_cast<int>(longest);
}

// ---- selections -----------------------------------------------------------------------------

int tlListBox_getSelection(MSDialog* dialog, int itemId, const TChar** text, Int64* info, int count)
{
    // Reports the first selection only. The result is its row, or -1 when there is none; a row can
    // come back with a null text when its member or cell could not be read, so callers have to
    // check both.
    RawItemHdr* listBox = findListBox(dialog, itemId);
    if (!listBox)
        return -1;
    int row = -1;
    int col = -1;
    bool found = false;
    if (mdlDialog_listBoxGetNextSelection(&found, &row, &col, listBox) != SUCCESS || !found)
        return -1;
    // Without a text pointer only the row is wanted, and info is left untouched too.
    if (!text)
        return row;
    *text = nullptr;
    if (StringList* list = mdlDialog_listBoxGetStrListP(listBox)) {
        Int64* fields = nullptr;
        if (mdlStringList_getMember(text, &fields, list, row * mdlDialog_listBoxGetNColumns(listBox) + col) != SUCCESS)
            return row;
        // Info is filled up to the smaller of the two counts: room for 5 with 2 fields in the list
        // writes info[0] and info[1]. The rest keeps the caller's values, so the caller should set
        // them beforehand.
        int n = std::min(count, mdlStringList_infoFieldCount(list));
        for (int f = 0; info && fields && f < n; ++f)
            info[f] = fields[f];
        return row;
    }
    ListCell* cell = mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(listBox), row, col);
    if (!cell)
        return row;
    // The cell's string value is preferred; the display text steps in when the call fails or gives
    // a null pointer.
    if (mdlListCell_getStringValue(cell, text) != SUCCESS || !*text)
        mdlListCell_getDisplayText(cell, text);
    for (int f = 0; info && f < count; ++f)
        if (mdlListCell_getInfoFieldInt64(cell, f, &info[f]) != SUCCESS)
            break;  // past the cell's info fields
    return row;
}

int tlListBox_getSelectionAsList(TChar* buffer, int size, RawItemHdr* listBox)
{
    if (!buffer || size < 1 || !listBox)
        return TLLIB_ERROR;
    // The buffer must start empty, since the room left is measured from its contents on each pass.
    // With nothing selected it stays empty and the result is TLLIB_ERROR.
    buffer[0] = 0;
    int status = TLLIB_ERROR;
    for (int row : selectedRows(listBox)) {
        const TChar* text = cellText(listBox, row, 0);
        status = text ? TLLIB_SUCCESS : TLLIB_ERROR;
        if (!text)
            continue;
        size_t length = tlTChar_strlen(buffer);
        size_t separator = length > 0 ? 2 : 0;
        // Counts two characters for the separator between entries and one for the null. In a
        // buffer of 10, "abc" followed by "defg" needs 3 + 2 + 4 + 1 = 10 and fits; one more
        // character would not.
        if (length + separator + tlTChar_strlen(text) + 1 > static_cast<size_t>(size)) {
            if (length > 0)
                tlStringTruncate_atRightSeparator(buffer, u',', static_cast<int>(length) - 1);
            break;
        }
        // The text goes in as an argument of "%s", so a percent sign in a cell is not taken for a
        // format.
        tlStringFixed_listAppend(buffer, u"%s", text);
    }
    return status;
}

// Frees whatever the list held and builds it anew. Offset -1 writes all cells of each selected row
// in column order, the form tlListBox_setSelectionAsListExt reads back with a negative column;
// another offset writes that one column.
int tlListBox_getSelectionAsListExt(TChar** list, RawItemHdr* listBox, int offset, const TChar* separator,
                                    const TChar* quote, bool wholeSet)
{
    if (!list || !listBox)
        return TLLIB_ERROR;
    tlStringDynamic_free(list);
    const TChar* sep = separator ? separator : u",";
    int columns = columnCount(listBox);
    std::vector<int> rows = selectedRows(listBox);
    for (int row : rows) {
        if (offset == -1) {
            for (int c = 0; c < columns; ++c) {
                // A cell without text still gets an empty entry, because leaving it out would
                // shift every later column when the list is read in groups.
                const TChar* text = cellText(listBox, row, c);
                appendCell(list, text ? text : u"", sep, quote);
            }
            continue;
        }
        if (const TChar* text = cellText(listBox, row, offset))
            appendCell(list, text, sep, quote);
    }
    // Replaces the list by one word when no row or every row is selected. The empty case is tested
    // first, so a list box without rows gives <NONE>, not <ALL>.
    if (wholeSet && (rows.empty() || static_cast<int>(rows.size()) == tlListBox_getNumRows(listBox))) {
        tlStringDynamic_free(list);
        tlStringDynamic_add(list, rows.empty() ? u"<NONE>" : u"<ALL>");
    }
    return TLLIB_SUCCESS;
}

// Plain form without skip, trim or quote characters. The words <ALL> and <NONE> have no special
// meaning here and are searched for like other text.
int tlListBox_setSelectionAsList(const TChar* list, RawItemHdr* listBox, int column, const TChar* separators)
{
    return tlListBox_setSelectionAsListExt(list, listBox, column, nullptr, nullptr, separators, nullptr, false);
}

int tlListBox_setSelectionAsListExt(const TChar* list, RawItemHdr* listBox, int column, const TChar* skip,
                                    const TChar* trim, const TChar* separators, const TChar* quotes, bool wholeSet)
{
    if (!list || !listBox)
        return TLLIB_ERROR;
    std::u16string whole(list);
    // The word must be the entire string; "<ALL>,x" is split into tokens like any other list.
    if (wholeSet && (whole == u"<ALL>" || whole == u"<NONE>")) {
        mdlDialog_listBoxSelectCells(listBox, 0, -1, column, column, whole == u"<ALL>", true);
        return TLLIB_ERROR;
    }
    int status = TLLIB_ERROR;
    if (column >= 0) {
        for (const std::u16string& token : readTokens(list, skip, trim, separators, quotes, kMemberLimit)) {
            // Each token selects only the first row that holds it. Later rows with the same text
            // stay as they are, and a repeated token selects the same row again.
            int row = findInColumn(listBox, token.c_str(), column, 0);
            if (row >= 0)
                status = mdlDialog_listBoxSelectCells(listBox, row, row, column, column, true, true);
        }
        return status;
    }
    int columns = columnCount(listBox);
    if (columns < 1 || columns > kMaxRowColumns)
        return TLLIB_ERROR;
    std::vector<std::u16string> tokens = readTokens(list, skip, trim, separators, quotes, kRowMemberLimit);
    // Takes the tokens in groups of one row each and stops before an incomplete group: 7 tokens
    // for 3 columns make two rows, and the seventh is ignored.
    for (size_t group = 0; group + static_cast<size_t>(columns) <= tokens.size();
         group += static_cast<size_t>(columns)) {
        int row = findWholeRow(listBox, tokens, group, columns);
        if (row >= 0)
            status = mdlDialog_listBoxSelectCells(listBox, row, row, 0, -1, true, true);
    }
    return status;
}

// The column is only where the tokens are looked up; the change applies to all cells of the row
// found. Tokens without a matching row are passed over.
int tlListBox_setEnabledRowByList(RawItemHdr* listBox, const TChar* list, const TChar* separators, int column,
                                  bool enable)
{
    if (!listBox || !list)
        return TLLIB_ERROR;
    for (const std::u16string& token : readTokens(list, nullptr, nullptr, separators, nullptr, kMemberLimit)) {
        int row = findInColumn(listBox, token.c_str(), column, 0);
        if (row >= 0)
            mdlDialog_listBoxEnableCells(listBox, row, row, 0, -1, enable, false);
    }
    return TLLIB_ERROR;
}

int tlListBox_selectAll(RawItemHdr* listBox)
{
    // Same row and column range as in tlListBox_selectNone, with only the select flag turned
    // round; a change to one range belongs in both.
    if (!listBox || mdlDialog_listBoxSelectCells(listBox, 0, -1, -1, -1, true, true) != SUCCESS)
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int tlListBox_selectNone(RawItemHdr* listBox)
{
    if (!listBox || mdlDialog_listBoxSelectCells(listBox, 0, -1, -1, -1, false, true) != SUCCESS)
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int tlListBox_selectInvert(RawItemHdr* listBox)
{
    if (!listBox)
        return TLLIB_ERROR;
    int rows = mdlDialog_listBoxGetNRows(listBox);
    if (rows < 1)
        return TLLIB_ERROR;
    // The selection is recorded before the loop, which changes it while running. With 4 rows and
    // row 1 selected, rows 0, 2 and 3 end up selected.
    std::vector<int> selected = selectedRows(listBox);
    std::set<int> wasSelected(selected.begin(), selected.end());
    for (int r = 0; r < rows; ++r)
        mdlDialog_listBoxSelectCells(listBox, r, r, -1, -1, !wasSelected.count(r), true);
    return TLLIB_SUCCESS;
}

// ---- string lists -------------------------------------------------------------------------------

StringList* tlListBox_copyColumn(MSDialog* dialog, int itemId, int column)
{
    return tlListBox_copyColumnExt(dialog, itemId, column, nullptr, nullptr);
}

// Builds a new string list from one column of a string-list box and hands it to the caller, who
// has to destroy it. A box with a list model gives null. The filter keeps a member by returning 0
// and drops it with any other value.
StringList* tlListBox_copyColumnExt(MSDialog* dialog, int itemId, int column, TLLISTBOX_ColumnFilter filter,
                                    void* userData)
{
    RawItemHdr* listBox = findListBox(dialog, itemId);
    StringList* source = mdlDialog_listBoxGetStrListP(listBox);
    int columns = mdlDialog_listBoxGetNColumns(listBox);
    if (!source || column < 0 || columns < 1)
        return nullptr;
    int sourceFields = mdlStringList_infoFieldCount(source);
    int fields = std::min(sourceFields, kMaxCopiedInfoFields);
    StringList* copy = mdlStringList_create(0, fields);
    for (int i = column; i < mdlStringList_size(source); i += columns) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        if (mdlStringList_getMember(&text, &info, source, i) != SUCCESS)
            continue;
        std::vector<Int64> infoCopy = infoFor(info, sourceFields, fields);
        if (!filter) {
            appendMember(copy, text, infoCopy.data());
            continue;
        }
        // With a filter the text is cut to 511 characters; without one it is appended at full
        // length.
        TChar textCopy[kMemberLimit + 1];
        tlTChar_copyN(textCopy, text, kMemberLimit);
        // The index passed is the member's position in the source list, not its row: in column 1
        // of 3, row 2 arrives as 7. What is appended afterwards comes from the same buffers the
        // filter was given.
        if (filter(textCopy, infoCopy.data(), fields, i, userData) == 0)
            appendMember(copy, textCopy, infoCopy.data());
    }
    return copy;
}

int tlListBox_copySelections(RawItemHdr* listBox, StringList* target)
{
    StringList* source = mdlDialog_listBoxGetStrListP(listBox);
    // Checked before the target is emptied, so a list box without a string list leaves the
    // target's contents alone.
    if (!source || !target)
        return TLLIB_ERROR;
    if (mdlStringList_size(target) > 0)
        mdlStringList_deleteMember(target, 0, mdlStringList_size(target));
    int columns = mdlDialog_listBoxGetNColumns(listBox);
    int status = TLLIB_ERROR;
    for (int row : selectedRows(listBox)) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        // Copies only the first column's member of each selected row. A failure ends the copying
        // but keeps what was already appended; TLLIB_SUCCESS means that at least one row was
        // copied.
        if (mdlStringList_getMember(&text, &info, source, row * columns) != SUCCESS)
            break;
        // Fitted to the target's own field count: 3 source fields in a target with 5 leave the
        // last two at 0.
        std::vector<Int64> fields =
            infoFor(info, mdlStringList_infoFieldCount(source), mdlStringList_infoFieldCount(target));
        if (appendMember(target, text, fields.data()) != SUCCESS)
            break;
        status = TLLIB_SUCCESS;
    }
    return status;
}

// ---- text files ---------------------------------------------------------------------------------

int tlListBox_exportListModelToTextFile(TLTextFile* file, RawItemHdr* listBox, const TChar* separator,
                                        const int* columnWidths)
{
    // The "#" and quote strings are the ones tlListBox_importFromTextFile passes, so they have to
    // be changed together for exported files to read back.
    return tlListModel_exportToTextFileExt(file, mdlDialog_listBoxGetListModelP(listBox), separator, columnWidths, u"#",
                                           u"\"");
}

int tlListBox_exportStringListToTextFile(TLTextFile* file, RawItemHdr* listBox, const TChar* separator,
                                         const int* columnWidths)
{
    return tlStringList_exportToTextFileExt(file, mdlDialog_listBoxGetStrListP(listBox),
                                            mdlDialog_listBoxGetNColumns(listBox), separator, columnWidths, u"#",
                                            u"\"");
}

// Reads into the list model when there is one, otherwise into the string list; displayText matters
// only for the model. A list box with neither returns before the host is told of any change.
int tlListBox_importFromTextFile(TLTextFile* file, RawItemHdr* listBox, const TChar* separators,
                                 const int* columnWidths, bool displayText)
{
    int status = TLLIB_ERROR;
    if (ListModel* model = mdlDialog_listBoxGetListModelP(listBox))
        status = tlListModel_importFromTextFile(file, model, columnCount(listBox), separators, u"#", columnWidths,
                                                u"\"", true, displayText);
    else if (StringList* list = mdlDialog_listBoxGetStrListP(listBox))
        status = tlStringList_importFromTextFile(file, list, columnCount(listBox), separators, u"#", columnWidths,
                                                 u"\"", true);
    else
        return TLLIB_ERROR;
    // The import changes the list directly, so the host has to learn the new row count before it
    // scrolls to row 0 and redraws. Both calls run whatever the import's status was.
    mdlDialog_listBoxNRowsChanged(listBox);
    mdlDialog_listBoxSetTopRowRedraw(listBox, 0, true);
    return status;
}
