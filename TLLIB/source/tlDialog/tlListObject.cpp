// List models addressed by row and column, and a list box's selection of one column as a list string.
#include "tlListObject.h"

#include <string>
#include <vector>

#include "tlLevelSelection.h"
#include "tlListBox.h"
#include "tlListCell.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringFixed.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {

// The token buffer in tlListObject_createFromStringAsList is one larger than this, which leaves
// room for the closing zero.
constexpr int kTokenLimit = 255;
// Ranges read from users' and settings' texts are bounded as the level
// ranges are: a range reaching beyond TLLEVEL_RANGE_MAX selects nothing
// instead of walking up to two thousand million numbers.
constexpr int kRangeBound = static_cast<int>(TLLEVEL_RANGE_MAX);

// One instance serves the whole process. The longest number, "-9223372036854775808", takes 20
// characters, so 32 places hold it with its closing zero.
struct ListObjectState
{
    // The text of the last number tlListObject_getStringInCell wrote.
    TChar number[32] = {};
};

ListObjectState& state()
{
    static ListObjectState s;
    return s;
}

ListCell* cellAt(ListModel* model, int row, int column) { return mdlListModel_getCellAtIndexes(model, row, column); }

// Takes one leading "-" and then needs at least one digit: "-12" passes, while "", "-", "+5" and "
// 5" do not. The text is read at once, so it must not be null.
bool isDigits(const TChar* text)
{
    const TChar* p = text;
    if (*p == u'-')
        ++p;
    if (!*p)
        return false;
    for (; *p; ++p)
        if (*p < u'0' || *p > u'9')
            return false;
    return true;
}

// A decimal integer of a value of one of the integer formats the cells keep;
// false for other formats.
bool integerText(const MSValueDescr& value, TChar* out, size_t size)
{
    int type = value.GetFormatType();
    if (type != VALUEFMT_Int16 && type != VALUEFMT_Int32 && type != VALUEFMT_Int64)
        return false;
    std::string digits = std::to_string(value.GetInt64());
    size_t n = 0;
    // The bound n + 1 < size keeps the last place free for the closing zero.
    for (; n < digits.size() && n + 1 < size; ++n)
        out[n] = static_cast<TChar>(digits[n]);
    out[n] = 0;
    return true;
}

// The block runs from row to row and from column to column, so it is a single cell.
int selectRow(RawItemHdr* listBox, int row, int column)
{
    return mdlDialog_listBoxSelectCells(listBox, row, row, column, column, true, false);
}

// Selects each row holding a number of the range in the column; the
// status of the last selection, 0x8000 when none.
int selectNumbers(RawItemHdr* listBox, ListModel* model, int low, int high, int column)
{
    int status = TLLIB_ERROR;
    // Counts upward, so a low above high selects nothing and leaves the status at TLLIB_ERROR. The
    // caller has bounded high by kRangeBound, so ++n cannot overflow.
    for (int n = low; n <= high; ++n) {
        std::u16string text;
        for (char c : std::to_string(n))
            text += static_cast<TChar>(c);
        // Each number is searched from row 0, so the rows may stand in any order. A second row
        // with the same number is not reached.
        int row = tlListObject_searchForString(model, text.c_str(), 0, column, 0, false);
        if (row >= 0)
            status = selectRow(listBox, row, column);
    }
    return status;
}

int selectEqualRows(RawItemHdr* listBox, ListModel* model, const TChar* token, int column)
{
    int status = TLLIB_ERROR;
    // Each search resumes one row below the last match: with matches in rows 2 and 6 the searches
    // start at 0, 3 and 7, and the third ends the loop. Without the step past the match, the same
    // row would be found forever.
    for (int row = tlListObject_searchForString(model, token, 0, column, 0, false); row >= 0;
         row = tlListObject_searchForString(model, token, row + 1, column, 0, false))
        status = selectRow(listBox, row, column);
    return status;
}

// A list of numbers and ranges rewritten as ranges ("1, 2, 3" as "1-3").
int rewriteAsRanges(TChar** list)
{
    int low = 0;
    int high = 0;
    // A list of other texts is no error: it stays as it is and the call succeeds.
    if (!tlStringAsList_isValidNumericRange(*list, &low, &high))
        return TLLIB_SUCCESS;
    std::u16string work(*list);
    // Taken before the extra zero is added, so the formatter is told the length of the text and
    // not that of the buffer.
    int length = static_cast<int>(work.size());
    work.resize(work.size() + 1, u'\0');
    int status = tlStringFixed_listFormatAlphaNumericRange(work.data(), low, high, true, false, length);
    if (status != TLLIB_SUCCESS)
        return status;
    // The old list is freed after the formatting has succeeded; a failure above leaves the caller
    // the list as it was.
    tlStringDynamic_free(list);
    return tlStringDynamic_add(list, work.c_str());
}

}  // namespace

// ---- the model ------------------------------------------------------------------------------

ListModel* tlListObject_create(int columns, int /*kind*/) { return mdlListModel_create(columns); }

int tlListObject_destroy(ListModel* model)
{
    if (!model)
        return TLLIB_ERROR;
    mdlListModel_destroy(model, true);
    return TLLIB_SUCCESS;
}

int tlListObject_deleteAllRows(ListModel* model)
{
    if (!model)
        return TLLIB_ERROR;
    return mdlListModel_empty(model, true);
}

ListModel* tlListObject_getFromListBox(RawItemHdr* listBox) { return mdlDialog_listBoxGetListModelP(listBox); }

ListModel* tlListObject_getFromComboBox(RawItemHdr* comboBox) { return mdlDialog_comboBoxGetListModelP(comboBox); }

int tlListObject_setForListBox(RawItemHdr* listBox, ListModel* model, int flag)
{
    // The list box alone is checked here; a null model goes on to the host.
    if (!listBox)
        return TLLIB_ERROR;
    return mdlDialog_listBoxSetListModelP(listBox, model, flag);
}

int tlListObject_getNumRows(ListModel* model, int /*unused*/) { return mdlListModel_getRowCount(model); }

// ---- rows and cells -------------------------------------------------------------------------

int tlListObject_insertRow(ListModel* model, int* row, int position, int columns)
{
    // columns is checked but has no part in making the row, which is created from the model.
    if (!model || !row || columns < 1)
        return TLLIB_ERROR;
    *row = -1;
    ListRow* made = mdlListRow_create(model);
    // A row the model did not take still belongs to this function, so it is destroyed here. The
    // index is set back to -1 so that the result below is negative whatever the host wrote.
    if (mdlListModel_insertRow(model, made, row, position) != SUCCESS) {
        mdlListRow_destroy(made);
        *row = -1;
    }
    return *row >= 0 ? TLLIB_SUCCESS : *row;
}

int tlListObject_getInfoField(ListModel* model, Int64* value, int field, int row, int column)
{
    if (!model)
        return TLLIB_ERROR;
    return tlListCell_getInfoField(cellAt(model, row, column), field, value);
}

int tlListObject_setInfoField(ListModel* model, int field, Int64 value, int row, int column)
{
    ListCell* cell = model ? cellAt(model, row, column) : nullptr;
    if (!cell)
        return TLLIB_ERROR;
    return mdlListCell_setInfoField(cell, field, static_cast<Int32>(static_cast<UInt32>(value & 0xFFFFFFFF)));
}

int tlListObject_setStringInCell(ListModel* model, const TChar* text, int row, int column)
{
    ListCell* cell = model ? cellAt(model, row, column) : nullptr;
    if (!cell || !text)
        return TLLIB_ERROR;
    return mdlListCell_setStringValue(cell, text, false);
}

int tlListObject_insertStringAsDouble(ListModel* model, const TChar* text, int row, const int* column)
{
    // The column comes by address, as the counter does in TLLIST_TokenCallback, so a callback can
    // hand its counter straight on.
    ListCell* cell = model && column ? cellAt(model, row, *column) : nullptr;
    if (!cell || !text)
        return TLLIB_ERROR;
    int status = mdlListCell_setValue(cell, MSValueDescr(tlTChar_atof(text)), false);
    // The display text keeps the spelling that the number loses: "12.50" is stored as 12.5 and
    // still shown as "12.50". It is set after the value was accepted, so a refused value leaves it
    // alone.
    if (status == SUCCESS)
        status = mdlListCell_setDisplayText(cell, text);
    return status;
}

int tlListObject_getStringInCell(ListModel* model, const TChar** text, int row, int column, int /*unused*/,
                                 bool displayText)
{
    if (!text)
        return TLLIB_ERROR;
    *text = nullptr;
    ListCell* cell = model ? cellAt(model, row, column) : nullptr;
    if (!cell)
        return TLLIB_ERROR;
    // Display text has no fallback: a cell without it does not go on to the integer value below.
    if (displayText)
        return tlListCell_getDisplayText(cell, text);
    int status = tlListCell_getStringValue(cell, text);
    if (status == SUCCESS)
        return status;
    MSValueDescr value;
    status = mdlListCell_getValue(cell, value);
    if (status != SUCCESS)
        return status;
    // The buffer is shared, so reading a cell of 7 and then one of 8 leaves both pointers at "8".
    // A caller that needs the first text longer has to copy it.
    TChar* shared = state().number;
    if (!integerText(value, shared, sizeof state().number / sizeof(TChar)))
        return TLLIB_ERROR;
    *text = shared;
    return TLLIB_SUCCESS;
}

int tlListObject_searchForString(ListModel* model, const TChar* text, int startRow, int column, int /*unused*/,
                                 bool numeric)
{
    if (!model || !text)
        return -1;
    MSValueDescr sought;
    // The digit test keeps a text such as "12a" from being sought as the number 12; it is sought
    // as text even when numeric is set.
    if (numeric && isDigits(text))
        sought.SetInt32(static_cast<Int32>(tlTChar_atol(text)));
    else
        sought.SetWString(text);
    int columns = mdlListModel_getColumnCount(model);
    // A negative column widens the search to all columns, taken one after another. A match in
    // column 0, row 7 therefore wins over one in column 1, row 2.
    int first = column < 0 ? 0 : column;
    int last = column < 0 ? columns - 1 : column;
    for (int c = first; c <= last; ++c) {
        int row = -1;
        if (mdlListModel_search(&row, model, sought, startRow, c) == SUCCESS)
            return row;
    }
    return -1;
}

ListModel* tlListObject_createFromStringAsList(const TChar* list, const TChar* separators, const TChar* quotes,
                                               int /*unused*/, int columns, TLLIST_TokenCallback callback)
{
    ListModel* model = mdlListModel_create(columns);
    // Returns null when the model could not be made, and the empty model when there is no list.
    if (!model || !list)
        return model;
    TChar token[kTokenLimit + 1];
    int counter = 0;
    int row = -1;
    const TChar* p = list;
    while (int used = tlStringToken_getTTokenExtN(token, p, nullptr, nullptr, nullptr, separators, nullptr, quotes,
                                                  kTokenLimit)) {
        p += used;
        // Passed over before the counter moves, so an empty token leaves no gap: "a,,b" in two
        // columns fills one row with a and b.
        if (!token[0])
            continue;
        // The row is appended once there is a token for it, so a list that ends on a full row
        // leaves no empty one behind. A failure stops the filling, and the rows made so far are
        // returned.
        if (counter == 0 && tlListObject_insertRow(model, &row, -1, columns) != TLLIB_SUCCESS)
            break;
        // The callback may move the counter. With 3 columns, leaving it at 2 sends the next token
        // to a new row, as (2 + 1) % 3 is 0.
        if (callback)
            callback(model, token, row, &counter);
        else
            tlListObject_setStringInCell(model, token, row, counter);
        counter = (counter + 1) % columns;
    }
    return model;
}

// ---- list-box selections of one column ------------------------------------------------------

int tlListObject_getListBoxSelectionAsDynamicList(TChar** list, RawItemHdr* listBox, bool wholeSet, bool asRange,
                                                  int column, bool displayText)
{
    ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
    if (!list || !model)
        return TLLIB_ERROR;
    // From here on the caller's old list is gone, even when nothing is taken below.
    tlStringDynamic_free(list);
    int selections = 0;
    mdlDialog_listBoxGetSelections(&selections, listBox);
    // Decided before any cell is read, so column and asRange play no part. For a model without
    // rows both tests hold, and "<NONE>" is the answer.
    if (wholeSet && (selections == 0 || selections == mdlListModel_getRowCount(model)))
        return tlStringDynamic_add(list, selections == 0 ? u"<NONE>" : u"<ALL>");
    // Stays an error until a text is appended, so selected rows that give no text also end in
    // TLLIB_ERROR.
    int status = TLLIB_ERROR;
    int row = -1;
    int col = -1;
    int lastRow = -1;
    bool found = false;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &col, listBox) == SUCCESS && found) {
        if (row == lastRow)
            continue;  // a row counts once, whichever of its cells are selected
        // Just the row before is remembered, so counting a row once relies on its selected cells
        // coming one after another.
        lastRow = row;
        const TChar* text = nullptr;
        if (tlListObject_getStringInCell(model, &text, row, column, 0, displayText) != TLLIB_SUCCESS || !text)
            continue;
        TChar* cell = nullptr;
        // A text with a comma in it is quoted, so that it reads back as one token and not as two.
        tlStringToken_formatCSVExt(&cell, text, u",", nullptr, u"\"", false);
        status = tlStringDynamic_listAppendExt(list, u", ", u"\"", false, cell ? cell : u"");
        tlStringDynamic_free(&cell);
    }
    if (status == TLLIB_SUCCESS && asRange && *list)
        status = rewriteAsRanges(list);
    return status;
}

int tlListObject_setListBoxSelectionFromDynamicList(RawItemHdr* listBox, const TChar* list, bool wholeSet, bool ranges,
                                                    int /*unused*/, int column)
{
    if (!listBox || !list)
        return TLLIB_ERROR;
    std::u16string whole(list);
    // The whole text has to match: "<ALL>, 5" is read as a list of two tokens.
    if (wholeSet && whole == u"<ALL>")
        return tlListBox_selectAll(listBox);
    if (wholeSet && whole == u"<NONE>")
        return tlListBox_selectNone(listBox);
    ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
    if (!model)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    // No token can be longer than the list, so a buffer of the list's size cuts none off.
    std::vector<TChar> token(static_cast<size_t>(whole.size()) + 1, u'\0');
    const TChar* p = list;
    while (int used = tlStringToken_getTTokenExtN(token.data(), p, u" ", u" ", nullptr, u",", nullptr, u"\"",
                                                  static_cast<int>(whole.size()))) {
        p += used;
        if (!token[0])
            continue;
        int low = 0;
        int high = 0;
        bool isRange = false;
        int result = TLLIB_ERROR;
        // With ranges, "3-5" stands for the numbers 3, 4 and 5; without, it is compared with the
        // cells as text.
        if (ranges && tlStringMatch_isValidNumericRange(token.data(), true, &low, &high, &isRange)) {
            // A range out of bounds, such as "0-2000000", leaves the result at TLLIB_ERROR and is
            // not tried as text.
            if (low >= -kRangeBound && high <= kRangeBound)
                result = selectNumbers(listBox, model, low, high, column);
        } else {
            result = selectEqualRows(listBox, model, token.data(), column);
        }
        // A token without a match does not hide an earlier success: "4, 99" with no row for 99
        // returns the status of selecting 4.
        if (result != TLLIB_ERROR)
            status = result;
    }
    return status;
}
