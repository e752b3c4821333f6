// The report viewer's column order of list models, with the process-wide
// sort state that gives its comparisons a fallback column.
#include "tlListModel.h"

#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {

// The columns the user sorted by last and before that (-1: none yet).
struct SortState
{
    int lastColumn = -1;
    int previousColumn = -1;
};

SortState& state()
{
    static SortState s;
    return s;
}

int sign(double difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// A cell's value; a cell that holds its text only as a string value gives
// that text. False for a missing cell.
bool cellValue(MSValueDescr& value, ListRow* row, int column)
{
    ListCell* cell = row ? mdlListRow_getCellAtIndex(row, column) : nullptr;
    if (!cell || mdlListCell_getValue(cell, value) != SUCCESS)
        return false;
    const WChar* text = nullptr;
    if (value.IsEmpty() && mdlListCell_getStringValue(cell, &text) == SUCCESS)
        value = MSValueDescr(text);
    return true;
}

bool isTextFormat(int formatType) { return formatType == VALUEFMT_None || formatType == VALUEFMT_WString; }

bool isNumber(const TChar* text) { return text && tlStringMatch_isNumeric(text, true, true, true); }

int compareTexts(const MSValueDescr& a, const MSValueDescr& b)
{
    const TChar* x = a.GetWString();
    const TChar* y = b.GetWString();
    if (isNumber(x) && isNumber(y))
        return sign(tlTChar_atof(x) - tlTChar_atof(y));
    return tlTChar_strcmp(x, y);
}

// Values of another type by their text; a missing text orders after.
int compareAsTexts(const MSValueDescr& a, const MSValueDescr& b)
{
    WString x;
    WString y;
    bool hasX = a.GetAsText(x);
    bool hasY = b.GetAsText(y);
    if (!hasX || !hasY)
        return hasX == hasY ? 0 : (hasX ? -1 : 1);
    return tlTChar_strcmp(x.c_str(), y.c_str());
}

int compareValues(const MSValueDescr& a, const MSValueDescr& b)
{
    int type = a.GetFormatType();
    if (type != b.GetFormatType()) {
        // An empty value has no text: it orders before any other.
        if (a.IsEmpty() != b.IsEmpty())
            return a.IsEmpty() ? -1 : 1;
        return 0;
    }
    if (isTextFormat(type))
        return compareTexts(a, b);
    if (type == VALUEFMT_Int32)
        return sign(static_cast<double>(a.GetLong()) - static_cast<double>(b.GetLong()));
    return compareAsTexts(a, b);
}

// The comparison on the column alone, in the direction of the flags.
int compareColumn(ListRow* row1, ListRow* row2, int flags, int column)
{
    bool forward = (flags & ~TLLISTMODEL_SORT_Fallback) != 0;
    MSValueDescr a;
    MSValueDescr b;
    if (!cellValue(a, forward ? row1 : row2, column) || !cellValue(b, forward ? row2 : row1, column))
        return 0;
    return compareValues(a, b);
}

}  // namespace

int tlListModel_compareRowsByColumn(ListModel* model, ListRow* row1, ListRow* row2, int flags, int column)
{
    int result = compareColumn(row1, row2, flags, column);
    bool marked = (flags & TLLISTMODEL_SORT_Fallback) != 0;
    if (marked)
        return result;
    SortState& s = state();
    int fallback = s.previousColumn;
    if (result == 0 && fallback != column && fallback >= 0 && fallback < mdlListModel_getColumnCount(model))
        result = tlListModel_compareRowsByColumn(model, row1, row2, flags | TLLISTMODEL_SORT_Fallback, fallback);
    if (column != s.lastColumn)
        s.previousColumn = s.lastColumn;
    s.lastColumn = column;
    return result;
}
