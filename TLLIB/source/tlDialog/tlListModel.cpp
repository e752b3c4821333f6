// List models built from texts, arrays, file patterns and string lists; searched, edited, sorted and synchronised.
#include "tlListModel.h"

#include <cmath>
#include <string>
#include <vector>

#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlLevelList.h"
#include "mdlStringList.h"
#include "tlFile.h"
#include "tlFileList.h"
#include "tlListCell.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {

// Fills host list models from delimited text, arrays, file searches and string lists, then
// searches, edits, joins and orders their rows. The two token builders hand their texts to a
// TokenPlacer, which adds a row whenever its column counter is back at 0; the path and string-list
// builders append one row per member themselves. Reading a column as a string runs the generic row
// walk with tlListModel_addStringFromRow as its callback, so the order of the variable arguments
// binds those functions together. Deleting prefix rows relies on the list-based deletion and must
// find its own row again afterwards.
constexpr int kTokenLimit = 255;
// Units kept of a path or no-match text; the rest is cut off. Buffers add one unit for the
// terminator.
constexpr int kPathTextLimit = 256;

// A row index bound: negative means the last.
int lastIndex(int bound, int count) { return bound < 0 || bound >= count ? count - 1 : bound; }

// Puts a token into (row, column) as the cell's string value and display
// text; the fill without the caller's callback.
void setToken(ListModel* model, const TChar* token, int row, int column)
{
    mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, row, column), token, true);
}

// Places the tokens of a model's fill: a row is appended whenever the
// column counter is 0, and the counter wraps at the column count.
class TokenPlacer
{
public:
    // The column count must be at least 1, because place divides by it to wrap the counter.
    TokenPlacer(ListModel* model, int columns, TLLIST_TokenCallback callback)
        : m_model(model), m_columns(columns), m_callback(callback)
    {}
    // A null or empty token succeeds without using up a cell: with 2 columns, "a", "", "b" fill
    // one row with a and b. False means that a row could not be added, and the builders stop on
    // it.
    bool place(const TChar* token)
    {
        if (!token || !token[0])
            return true;
        // The index of the new row comes back in m_row and serves the following tokens until the
        // counter is 0 again.
        if (m_counter == 0 && tlListObject_insertRow(m_model, &m_row, -1, m_columns) != TLLIB_SUCCESS)
            return false;
        if (m_callback)
            m_callback(m_model, token, m_row, &m_counter);
        else
            setToken(m_model, token, m_row, m_counter);
        m_counter = (m_counter + 1) % m_columns;
        return true;
    }

private:
    ListModel* m_model;
    int m_columns;
    TLLIST_TokenCallback m_callback;
    int m_counter = 0;
    int m_row = -1;
};

bool textEquals(const TChar* a, const TChar* b, bool caseSensitive)
{
    return caseSensitive ? tlTChar_strcmp(a, b) == 0 : tlStringMatch_cmpNoCase(a, b) == 0;
}

// The text a search compares: the string value, else the display text.
const TChar* searchText(ListCell* cell)
{
    const TChar* text = nullptr;
    // An empty but non-null string value counts as found, so the display text is not looked at for
    // such a cell.
    if (mdlListCell_getStringValue(cell, &text) == SUCCESS && text)
        return text;
    mdlListCell_getDisplayText(cell, &text);
    return text;
}

bool isHeading(UInt32 status) { return (status & LISTSTATUS_Heading) != 0; }

// Reduces a difference or a strcmp result to -1, 0 or 1. A NaN fails both tests and counts as
// equal.
int sign(double difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// A cell without a text sorts after one with a text, and two without are equal. The sort function
// swaps the cells for descending order, which then puts the missing texts first.
int compareDisplayTexts(ListCell* first, ListCell* second)
{
    const TChar* a = nullptr;
    const TChar* b = nullptr;
    mdlListCell_getDisplayText(first, &a);
    mdlListCell_getDisplayText(second, &b);
    if (!a && !b)
        return 0;
    if (!a)
        return 1;
    if (!b)
        return -1;
    return sign(tlTChar_strcmp(a, b));
}

// One synchronisation of the level-list flags, in the order they are made.
struct LevelListSync
{
    int flag;
    StatusInt (*synchronize)(ListModel*, MSDialog*, DgnModelRefP, LevelId);
};
// The table order is the order of the calls and decides whose status is returned: flags 0x6 run
// colour, then weight, and give back the weight status.
const LevelListSync LEVEL_LIST_SYNCS[] = {
    {0x2, mdlLevelList_synchronizeColorListModel},
    {0x10, mdlLevelList_synchronizeFillListModel},
    {0x8, mdlLevelList_synchronizeStyleListModel},
    {0x4, mdlLevelList_synchronizeWeightListModel},
};

}  // namespace

// ---- building -------------------------------------------------------------------------------

ListModel* tlListModel_createFromStringAsList(const TChar* list, const TChar* skip, const TChar* trim,
                                              const TChar* drop, const TChar* separators, const TChar* quotes,
                                              int columns, TLLIST_TokenCallback callback)
{
    ListModel* model = mdlListModel_create(columns);
    // A null list still gives the caller the new, empty model; null comes back only when the model
    // could not be created.
    if (!model || !list)
        return model;
    TokenPlacer placer(model, columns, callback);
    TChar token[kTokenLimit + 1];
    const TChar* p = list;
    // The returned count moves p on to the rest of the list, and 0 ends the loop. A token that
    // comes out empty with a count above 0 still moves p, while the placer skips it.
    while (int used =
               tlStringToken_getTTokenExtN(token, p, skip, trim, drop, separators, nullptr, quotes, kTokenLimit)) {
        p += used;
        // The rows placed so far stay, and the caller gets the partly filled model.
        if (!placer.place(token))
            break;
    }
    return model;
}

ListModel* tlListModel_createFromStringArray(const TChar* const* texts, int count, int columns,
                                             TLLIST_TokenCallback callback)
{
    ListModel* model = mdlListModel_create(columns);
    if (!model || !texts)
        return model;
    TokenPlacer placer(model, columns, callback);
    // Null or empty entries are passed over by the placer, so later texts move up a cell. A count
    // of 0 or less gives an empty model.
    for (int i = 0; i < count; ++i)
        if (!placer.place(texts[i]))
            break;
    return model;
}

int tlListModel_createFromPath(ListModel** model, const TChar* spec, const TChar* noMatchText, int attributes,
                               bool namesOnly, int columns, int column)
{
    if (!model || !spec || !spec[0])
        return TLLIB_ERROR;
    // An existing model is appended to, and columns is then ignored: new rows take the model's own
    // column count.
    if (!*model)
        *model = mdlListModel_create(columns);
    if (!*model)
        return TLLIB_ERROR;
    StringList* files = nullptr;
    int found = tlFileList_fromStringExt(&files, spec, attributes, false, false);
    for (int i = 0; i < found; ++i) {
        const WChar* member = nullptr;
        if (mdlStringList_getMember(&member, nullptr, files, i) != SUCCESS)
            continue;
        // The text is copied, so it does not depend on the file list any more. The cut comes
        // before the name is parsed, which bounds the input for the name buffer of 257 units.
        std::u16string text = std::u16string(member).substr(0, kPathTextLimit);
        if (namesOnly) {
            TChar name[kPathTextLimit + 1] = {};
            tlFile_parseName(text.c_str(), nullptr, nullptr, name, nullptr);
            text = name;
        }
        int row = -1;
        if (tlListObject_insertRow(*model, &row, -1, mdlListModel_getColumnCount(*model)) == TLLIB_SUCCESS)
            setToken(*model, text.c_str(), row, column);
    }
    if (files)
        mdlStringList_destroy(files);
    // A negative result of the file search is treated like no match. The function succeeds either
    // way, so a caller cannot tell from the status whether files were found.
    if (found <= 0 && noMatchText && noMatchText[0]) {
        int row = -1;
        if (tlListObject_insertRow(*model, &row, -1, mdlListModel_getColumnCount(*model)) == TLLIB_SUCCESS)
            setToken(*model, std::u16string(noMatchText).substr(0, kPathTextLimit).c_str(), row, column);
    }
    return TLLIB_SUCCESS;
}

int tlListModel_fromStringList(ListModel* model, StringList* list, int end, int step, int start, int column,
                               int infoIndex)
{
    // A step of 0 would never reach the end, and a negative one would run below index 0.
    if (!model || !list || step < 1)
        return TLLIB_ERROR;
    int size = mdlStringList_size(list);
    // The end is exclusive; a negative or too large one means the whole list.
    if (end < 0 || end > size)
        end = size;
    bool withInfo = mdlStringList_infoFieldCount(list) > 0;
    int status = TLLIB_ERROR;
    bool added = false;
    // With 10 members, start 1, step 3 and end -1, the members 1, 4 and 7 are taken.
    for (int i = start < 0 ? 0 : start; i < end; i += step) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        if (mdlStringList_getMember(&text, &info, list, i) != SUCCESS)
            continue;
        int row = -1;
        status = tlListObject_insertRow(model, &row, -1, mdlListModel_getColumnCount(model));
        // A failed insertion does not end the loop; the next member is still tried.
        if (status != TLLIB_SUCCESS)
            continue;
        added = true;
        ListCell* cell = mdlListModel_getCellAtIndexes(model, row, column);
        status = mdlListCell_setDisplayText(cell, text);
        // The member's info value goes to the cell's info field 0, as its
        // only caller (the tag sets) reads it.
        if (status == SUCCESS && withInfo && info && infoIndex >= 0 && infoIndex < mdlStringList_infoFieldCount(list))
            status = mdlListCell_setInfoField(cell, 0, static_cast<Int32>(info[infoIndex]));
    }
    // The status belongs to the last member that could be read, not to the whole run. When no row
    // was added it is an error, also for an empty range.
    return added ? status : TLLIB_ERROR;
}

int tlListModel_copyRows(ListModel* target, ListModel* source, int position)
{
    int rows = mdlListModel_getRowCount(source);
    if (!target || rows == 0)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    for (int r = 0; r < rows; ++r) {
        ListRow* copy = mdlListRow_copy(mdlListModel_getRowAtIndex(source, r), target);
        // Adding r keeps the source order: position 2 with three rows inserts at 2, 3 and 4. A
        // negative position appends each row.
        int at = position < 0 ? -1 : position + r;
        status = mdlListModel_insertRow(target, copy, nullptr, at);
        // A copy the target did not take still belongs to this function and must be destroyed
        // here.
        if (status != SUCCESS)
            mdlListRow_destroy(copy);
    }
    return status;
}

// ---- reading and editing --------------------------------------------------------------------

int tlListModel_search(ListModel* model, const TChar* text, const Int64* info, int infoField, int firstRow, int lastRow,
                       int firstColumn, int lastColumn, bool caseSensitive, int* foundRow, int* foundColumn)
{
    if (!model || (!text && !info))
        return TLLIB_ERROR;
    // With 5 rows, a last row of -1 or 9 becomes 4. An empty model gives -1, so the loop below
    // does not run.
    int rowEnd = lastIndex(lastRow, mdlListModel_getRowCount(model));
    int columnEnd = lastIndex(lastColumn, mdlListModel_getColumnCount(model));
    for (int r = firstRow < 0 ? 0 : firstRow; r <= rowEnd; ++r) {
        for (int c = firstColumn < 0 ? 0 : firstColumn; c <= columnEnd; ++c) {
            ListCell* cell = mdlListModel_getCellAtIndexes(model, r, c);
            // A missing cell ends the whole search with an error; the rows after it are not looked
            // at.
            if (!cell)
                return TLLIB_ERROR;
            // The text is tried first and the info value only when it does not match, so either
            // one is enough. The first hit wins, row by row and from left to right, and without a
            // hit the two outputs stay untouched.
            bool match = text && textEquals(searchText(cell), text, caseSensitive);
            Int64 value = 0;
            if (!match && info && mdlListCell_getInfoFieldInt64(cell, infoField, &value) == SUCCESS)
                match = value == *info;
            if (match) {
                if (foundRow)
                    *foundRow = r;
                if (foundColumn)
                    *foundColumn = c;
                return TLLIB_SUCCESS;
            }
        }
    }
    return TLLIB_ERROR;
}

// The bounds come as first row, first column, last row, last column, unlike tlListModel_search,
// which takes both rows before the columns. All four are int, so a mix-up compiles.
ListCell* tlListModel_findDoubleAsString(ListModel* model, double value, int firstRow, int firstColumn, int lastRow,
                                         int lastColumn, double tolerance)
{
    if (!model)
        return nullptr;
    int rowEnd = lastIndex(lastRow, mdlListModel_getRowCount(model));
    int columnEnd = lastIndex(lastColumn, mdlListModel_getColumnCount(model));
    for (int r = firstRow < 0 ? 0 : firstRow; r <= rowEnd; ++r) {
        for (int c = firstColumn < 0 ? 0 : firstColumn; c <= columnEnd; ++c) {
            ListCell* cell = mdlListModel_getCellAtIndexes(model, r, c);
            const TChar* text = nullptr;
            // The comparison is strict: "2.5" matches 2.504 with a tolerance of 0.01, but a
            // tolerance of 0 matches nothing. A cell without a readable text is passed over.
            if (mdlListCell_getDisplayText(cell, &text) == SUCCESS && text &&
                std::fabs(tlTChar_atof(text) - value) < tolerance)
                return cell;
        }
    }
    return nullptr;
}

int tlListModel_getFirstDisplayText(ListModel* model, const TChar** text, int column)
{
    if (!model || !text)
        return TLLIB_ERROR;
    *text = nullptr;
    int rows = mdlListModel_getRowCount(model);
    for (int r = 0; r < rows; ++r) {
        ListRow* row = mdlListModel_getRowAtIndex(model, r);
        ListCell* cell = mdlListRow_getCellAtIndex(row, column);
        if (!cell || isHeading(mdlListRow_getStatus(row)) || isHeading(mdlListCell_getStatus(cell)))
            continue;
        // The first cell that is not a heading decides: if its text cannot be read, that status is
        // returned and no later row is tried.
        return tlListCell_getDisplayText(cell, text);
    }
    return TLLIB_ERROR;
}

int tlListModel_processMembersByRow(TLLISTMODEL_RowCallback callback, ListModel* model, int firstRow, int lastRow, ...)
{
    if (!callback || !model)
        return TLLIB_ERROR;
    int rowEnd = lastIndex(lastRow, mdlListModel_getRowCount(model));
    va_list args;
    va_start(args, lastRow);
    // This stays the result when the range holds no row, so an empty model reports an error.
    int result = TLLIB_ERROR;
    for (int r = firstRow < 0 ? 0 : firstRow; r <= rowEnd; ++r) {
        va_list copy;
        // Reading arguments uses up a va_list, so each row gets a fresh copy. The arguments are
        // not converted on the way and must have exactly the types the callback reads.
        va_copy(copy, args);
        result = callback(model, r, 0, copy);
        va_end(copy);
        // Any nonzero result stops the walk and becomes the return value.
        if (result != 0)
            break;
    }
    va_end(args);
    return result;
}

int tlListModel_getColumnAsString(TChar** list, ListModel* model, int column, const TChar* separator,
                                  const TChar* quote, const TChar* replacement)
{
    if (!list || !model)
        return TLLIB_ERROR;
    // The callback appends to *list and puts a separator in front once it holds text, so an old
    // string has to go first. It is gone even when the walk then fails.
    tlStringDynamic_free(list);
    return tlListModel_processMembersByRow(tlListModel_addStringFromRow, model, 0, -1, list, column, separator, quote,
                                           replacement);
}

// Reads list, column, separator, quote and replacement in the order tlListModel_getColumnAsString
// passes them; a change to one side needs the same change to the other. 0 lets the walk go on and
// 1 stops it, leaving in the list what was added before.
int tlListModel_addStringFromRow(ListModel* model, int row, int /*unused*/, va_list args)
{
    TChar** list = va_arg(args, TChar**);
    int column = va_arg(args, int);
    const TChar* separator = va_arg(args, const TChar*);
    const TChar* quote = va_arg(args, const TChar*);
    const TChar* replacement = va_arg(args, const TChar*);
    const TChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(model, row, column);
    if (!list || !cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS)
        return 1;
    std::u16string item(text ? text : u"");
    // Only the first unit of the separator is looked for, and quoting goes before replacing. The
    // replacement then covers every unit of the separator: with ", " and "_", the text "a,b c"
    // becomes "a_b_c", while "b c" has no comma and stays.
    bool holdsSeparator = separator && separator[0] && item.find(separator[0]) != std::u16string::npos;
    if (holdsSeparator && quote && quote[0]) {
        item = quote + item + quote;
    } else if (holdsSeparator && replacement) {
        std::u16string replaced;
        std::u16string set(separator);
        for (TChar c : item)
            replaced += set.find(c) != std::u16string::npos ? std::u16string(replacement) : std::u16string(1, c);
        item = replaced;
    }
    // The separator goes in only once the list holds text. With ",", the texts "" and "a" give
    // "a", while "a" and "" give "a,".
    std::u16string piece = *list && **list && separator ? std::u16string(separator) + item : item;
    if (piece.empty())
        return 0;
    return tlStringDynamic_add(list, piece.c_str()) == TLLIB_SUCCESS ? 0 : 1;
}

int tlListModel_setDisplayStringByIndex(ListModel* model, const TChar* text, int row, int column)
{
    ListCell* cell = model ? mdlListModel_getCellAtIndexes(model, row, column) : nullptr;
    if (!cell || !text)
        return TLLIB_ERROR;
    return mdlListCell_setDisplayText(cell, text);
}

int tlListModel_setDisplayStringByRow(ListRow* row, const TChar* text, int column)
{
    ListCell* cell = row ? mdlListRow_getCellAtIndex(row, column) : nullptr;
    if (!cell || !text)
        return TLLIB_ERROR;
    return mdlListCell_setDisplayText(cell, text);
}

int tlListModel_deleteRowsByDisplayColumn(ListModel* model, const TChar* list, int column, const TChar* separators,
                                          const TChar* trim, bool noCase, bool deleteMembers)
{
    if (!model || !list)
        return 0;
    int removed = 0;
    // Going backwards keeps the indexes of the rows still to be visited valid after a removal.
    for (int r = mdlListModel_getRowCount(model) - 1; r >= 0; --r) {
        const TChar* text = nullptr;
        // A row whose text cannot be read stays, whichever way deleteMembers is set.
        if (mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, column), &text) != SUCCESS || !text)
            continue;
        bool member = tlStringAsList_isMember(list, text, separators, trim, noCase);
        // deleteMembers chooses which side goes: for the list "a,b" split at the comma and the
        // rows a and c, true removes a and false removes c.
        if (member == deleteMembers && mdlListModel_removeRowAtIndex(model, r, true) == SUCCESS)
            ++removed;
    }
    return removed;
}

int tlListModel_deletePrefixRows(ListModel* model, int column)
{
    if (!model || column < 0 || column >= mdlListModel_getColumnCount(model))
        return TLLIB_ERROR;
    bool removed = false;
    // The row count is read again on each pass because the body removes rows.
    for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
        ListRow* row = mdlListModel_getRowAtIndex(model, r);
        const TChar* text = nullptr;
        if (mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(row, column), &text) != SUCCESS || !text)
            continue;
        std::u16string whole(text);
        // Only proper prefixes are tried: "abc" removes rows reading "a" or "ab". The full length
        // is left out, so the row itself and its duplicates stay.
        for (size_t length = 1; length < whole.size(); ++length)
            if (tlListModel_deleteRowsByDisplayColumn(model, whole.substr(0, length).c_str(), column, u"\n", nullptr,
                                                      false, true) > 0)
                removed = true;
        // Rows above this one may have gone: go on after where it now stands.
        r = mdlListModel_getRowIndex(model, row);
    }
    return removed ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlListModel_synchroniseByLevel(MSDialog* dialog, ListModel* model, DgnModelRef* modelRef, int flags,
                                   const UInt32* levelId)
{
    // A null pointer or an id that modelRef does not have becomes LEVEL_NULL_ID, and the
    // synchronisations still run with it.
    LevelId level = levelId && mdlLevel_exists(modelRef, *levelId) ? *levelId : LEVEL_NULL_ID;
    int status = TLLIB_ERROR;
    for (const LevelListSync& sync : LEVEL_LIST_SYNCS)
        if (flags & sync.flag)
            status = sync.synchronize(model, dialog, modelRef, level);
    // Stays an error when flags holds none of the four bits.
    return status;
}

int tlListModel_sortByInternalValue(ListModel* /*model*/, ListRow* rowA, ListRow* rowB, int ascending, int column)
{
    // Descending order swaps the rows and leaves the comparison alone. With 3 in rowA and 7 in
    // rowB, ascending gives -1; descending compares 7 with 3 and gives 1.
    ListCell* first = mdlListRow_getCellAtIndex(ascending ? rowA : rowB, column);
    ListCell* second = mdlListRow_getCellAtIndex(ascending ? rowB : rowA, column);
    MSValueDescr a;
    MSValueDescr b;
    // Missing cells, unreadable values and values of different formats count as equal, so below
    // this point both values have the same format.
    if (!first || !second || mdlListCell_getValue(first, a) != SUCCESS || mdlListCell_getValue(second, b) != SUCCESS ||
        a.GetFormatType() != b.GetFormatType())
        return 0;
    switch (a.GetFormatType()) {
    case VALUEFMT_Int16:
    case VALUEFMT_Int32:
    case VALUEFMT_Double: return sign(a.GetDouble() - b.GetDouble());
    case VALUEFMT_WString: return sign(tlTChar_strcmp(a.GetWString(), b.GetWString()));
    // Values of the other formats are ordered by what the cells show.
    default: return compareDisplayTexts(first, second);
    }
}
