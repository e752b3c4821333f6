#include "tlListBox.h"

#include <set>
#include <string>
#include <vector>

#include "mdlStringList.h"
#include "msListModel.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {

constexpr int kMemberLimit = 511;
constexpr int kRowMemberLimit = 63;
constexpr int kMaxRowColumns = 16;

// The text of a cell: a string list's member, a list model's display text.
const TChar* cellText(RawItemHdr* listBox, int row, int column)
{
    if (StringList* list = mdlDialog_listBoxGetStrListP(listBox)) {
        int index = row * mdlDialog_listBoxGetNColumns(listBox) + column;
        const WChar* text = nullptr;
        if (index < 0 || mdlStringList_getMember(&text, nullptr, list, index) != SUCCESS)
            return nullptr;
        return text;
    }
    const WChar* text = nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(listBox), row, column);
    if (!cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS)
        return nullptr;
    return text;
}

int columnCount(RawItemHdr* listBox)
{
    if (ListModel* model = mdlDialog_listBoxGetListModelP(listBox))
        return mdlListModel_getColumnCount(model);
    return mdlDialog_listBoxGetNColumns(listBox);
}

void appendCell(TChar** list, const TChar* text, const TChar* separator, const TChar* quote)
{
    TChar* cell = nullptr;
    tlStringToken_formatCSVExt(&cell, text, separator, nullptr, quote, false);
    tlStringDynamic_listAppendExt(list, separator, quote, false, cell ? cell : u"");
    tlStringDynamic_free(&cell);
}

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

// The first row at or after startRow whose cell in the column holds the
// text; -1 when none. A list model is searched as the library's list objects
// search it: a text of digits as the number it spells.
int findInColumn(RawItemHdr* listBox, const TChar* text, int column, int startRow)
{
    if (StringList* list = mdlDialog_listBoxGetStrListP(listBox)) {
        int perRow = mdlDialog_listBoxGetNColumns(listBox);
        int found = -1;
        if (perRow < 1 || mdlStringList_searchByColumn(&found, list, text, nullptr, startRow * perRow, nullptr, perRow,
                                                       column) != SUCCESS)
            return -1;
        return found / perRow;
    }
    ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
    if (!model)
        return -1;
    MSValueDescr sought;
    if (isDigits(text))
        sought.SetInt32(static_cast<Int32>(tlTChar_atol(text)));
    else
        sought.SetWString(text);
    int row = -1;
    if (mdlListModel_search(&row, model, sought, startRow, column) != SUCCESS)
        return -1;
    return row;
}

int selectRow(RawItemHdr* listBox, int row, int column)
{
    return mdlDialog_listBoxSelectCells(listBox, row, row, column, column, true, true);
}

std::vector<std::u16string> readTokens(const TChar* list, const TChar* skip, const TChar* trim, const TChar* separators,
                                       const TChar* quotes, int limit)
{
    std::vector<std::u16string> tokens;
    std::u16string token(static_cast<size_t>(limit) + 1, u'\0');
    const TChar* p = list;
    for (;;) {
        int used = tlStringToken_getTTokenExtN(token.data(), p, skip, trim, nullptr, separators, nullptr, quotes, limit);
        if (used <= 0)
            break;
        p += used;
        tokens.emplace_back(token.c_str());
    }
    return tokens;
}

}  // namespace

int tlListBox_getSelectionAsListExt(TChar** list, RawItemHdr* listBox, int keyColumn, const TChar* separator,
                                    const TChar* quote, bool wholeSet)
{
    if (!list || !listBox)
        return TLLIB_ERROR;
    tlStringDynamic_free(list);
    const TChar* sep = separator ? separator : u",";
    bool isStringList = mdlDialog_listBoxGetStrListP(listBox) != nullptr;
    int columns = columnCount(listBox);
    int count = 0;
    int row = -1;
    int col = -1;
    bool found = false;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &col, listBox) == SUCCESS && found) {
        ++count;
        if (!isStringList && keyColumn == -1) {
            for (int c = 0; c < columns; ++c) {
                const TChar* text = cellText(listBox, row, c);
                appendCell(list, text ? text : u"", sep, quote);
            }
            continue;
        }
        const TChar* text = cellText(listBox, row, col + keyColumn);
        if (text)
            appendCell(list, text, sep, quote);
    }
    if (wholeSet) {
        int rows = mdlDialog_listBoxGetNRows(listBox);
        if (count == rows) {
            tlStringDynamic_free(list);
            tlStringDynamic_add(list, u"<ALL>");
        }
        if (count == 0) {
            tlStringDynamic_free(list);
            tlStringDynamic_add(list, u"<NONE>");
        }
    }
    return TLLIB_SUCCESS;
}

int tlListBox_setSelectionAsListExt(const TChar* list, RawItemHdr* listBox, int keyColumn, const TChar* skip,
                                    const TChar* trim, const TChar* separators, const TChar* quotes, bool wholeSet)
{
    if (!list || !listBox)
        return TLLIB_ERROR;
    std::u16string whole(list);
    if (wholeSet && (whole == u"<ALL>" || whole == u"<NONE>")) {
        bool all = whole == u"<ALL>";
        mdlDialog_listBoxSelectCells(listBox, 0, -1, keyColumn, keyColumn, all, true);
        return TLLIB_ERROR;
    }
    int status = TLLIB_ERROR;
    if (keyColumn >= 0) {
        for (const std::u16string& token : readTokens(list, skip, trim, separators, quotes, kMemberLimit)) {
            int row = findInColumn(listBox, token.c_str(), keyColumn, 0);
            if (row >= 0)
                status = selectRow(listBox, row, keyColumn);
        }
        return status;
    }
    int columns = columnCount(listBox);
    if (columns < 1 || columns > kMaxRowColumns)
        return TLLIB_ERROR;
    std::vector<std::u16string> tokens = readTokens(list, skip, trim, separators, quotes, kRowMemberLimit);
    for (size_t group = 0; group + static_cast<size_t>(columns) <= tokens.size(); group += static_cast<size_t>(columns)) {
        int start = 0;
        int row = -1;
        while (row < 0) {
            int first = findInColumn(listBox, tokens[group].c_str(), 0, start);
            if (first < 0)
                break;
            int c = 1;
            for (; c < columns; ++c) {
                int at = findInColumn(listBox, tokens[group + static_cast<size_t>(c)].c_str(), c, first);
                if (at < 0) {
                    first = -1;
                    break;
                }
                if (at != first) {
                    start = at;   // a later column matched further down: start again there
                    break;
                }
            }
            if (first < 0)
                break;
            if (c == columns)
                row = first;
        }
        if (row >= 0)
            status = mdlDialog_listBoxSelectCells(listBox, row, row, 0, -1, true, true);
    }
    return status;
}

int tlListBox_selectAll(RawItemHdr* listBox)
{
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
    std::set<int> selected;
    int row = -1;
    int col = -1;
    bool found = false;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &col, listBox) == SUCCESS && found)
        selected.insert(row);
    for (int r = 0; r < rows; ++r)
        mdlDialog_listBoxSelectCells(listBox, r, r, -1, -1, !selected.count(r), true);
    return TLLIB_SUCCESS;
}
