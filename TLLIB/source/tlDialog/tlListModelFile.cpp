// The list-model text file: a model written row by row, and rows read back.
#include "tlListModel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tlStringToken.h"
#include "tlTextFile.h"

namespace {

constexpr size_t kLineLimit = 511;
constexpr int kNoWidth = 1024;  // the token limit of a column without a width is this less one

bool holdsAny(const std::u16string& text, const TChar* set)
{
    return set && set[0] && text.find_first_of(set) != std::u16string::npos;
}

// The text a cell is written with: its display text, else its string value,
// else a blank.
std::u16string cellText(ListCell* cell)
{
    const TChar* text = nullptr;
    if (mdlListCell_getDisplayText(cell, &text) == SUCCESS && text && text[0])
        return text;
    if (mdlListCell_getStringValue(cell, &text) == SUCCESS && text && text[0])
        return text;
    return u" ";
}

// The text between the quotes, a quote inside it doubled so that the reader
// gets it back.
std::u16string quoted(const std::u16string& text, const TChar* quote)
{
    std::u16string q(quote ? quote : u"");
    std::u16string out = q;
    for (TChar c : text) {
        out += c;
        if (!q.empty() && c == q[0])
            out += c;
    }
    return out + q;
}

int widthOf(const int* widths, int column) { return widths && widths[column] >= 1 ? widths[column] : kNoWidth; }

// One line of the file as the reader takes it: cut at a line end and at
// 511 characters, blanks and tabs around it dropped.
std::u16string cleanLine(const TChar* line)
{
    std::u16string text(line);
    text = text.substr(0, std::min(text.find_first_of(u"\r\n"), kLineLimit));
    size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return std::u16string();
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

// Reads the row's tokens into a new row; null when nothing was read and
// empty rows are not kept.
ListRow* readRow(ListModel* model, const std::u16string& line, int columns, const TChar* separators,
                 const TChar* commentChars, const int* widths, const TChar* quotes, bool keepEmpty, bool displayText)
{
    ListRow* row = mdlListRow_create(model);
    std::vector<TChar> token(line.size() + 1, u'\0');
    bool any = false;
    const TChar* p = line.c_str();
    for (int c = 0; c < columns; ++c) {
        int used =
            tlStringToken_getTTokenExtN(token.data(), p, u" \t", u" \t", nullptr, separators, commentChars, quotes, 0);
        if (used <= 0)
            break;
        p += used;
        std::u16string text(token.data());
        text = text.substr(0, static_cast<size_t>(widthOf(widths, c) - 1));
        if (text.empty())
            continue;
        any = true;
        ListCell* cell = mdlListRow_getCellAtIndex(row, c);
        if (displayText)
            mdlListCell_setDisplayText(cell, text.c_str());
        else
            mdlListCell_setStringValue(cell, text.c_str(), false);
    }
    if (!any && !keepEmpty) {
        mdlListRow_destroy(row);
        return nullptr;
    }
    return row;
}

}  // namespace

int tlListModel_exportToTextFileExt(TLTextFile* file, ListModel* model, const TChar* separator, const int* columnWidths,
                                    const TChar* triggerChars, const TChar* quote)
{
    if (!file || !model)
        return TLLIB_ERROR;
    bool separated = separator && separator[0];
    for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
        for (int c = 0;; ++c) {
            ListCell* cell = mdlListModel_getCellAtIndexes(model, r, c);
            if (!cell)
                break;
            std::u16string text = cellText(cell);
            if (holdsAny(text, separator) || holdsAny(text, triggerChars))
                text = quoted(text, quote);
            bool last = !mdlListModel_getCellAtIndexes(model, r, c + 1);
            if (separated)
                tlTextFile_putStringExtV(file, u"%s%s", 1, text.c_str(), last ? u"" : separator);
            else if (columnWidths)
                tlTextFile_putStringExtV(file, u"%-*s", 1, columnWidths[c], text.c_str());
            else
                tlTextFile_putStringExtV(file, u"%s ", 1, text.c_str());
        }
        tlTextFile_putString(file, u"", 0);
    }
    return TLLIB_SUCCESS;
}

int tlListModel_importFromTextFile(TLTextFile* file, ListModel* model, int columns, const TChar* separators,
                                   const TChar* commentChars, const int* columnWidths, const TChar* quotes,
                                   bool keepEmpty, bool displayText)
{
    if (!file || !model || columns < 1)
        return TLLIB_ERROR;
    TChar* line = nullptr;
    while (tlTextFile_getTStringP(file, &line) == TLLIB_SUCCESS) {
        std::u16string text = cleanLine(line);
        tlTextFile_freeTString(&line);
        if (text.empty() || holdsAny(text.substr(0, 1), commentChars))
            continue;
        ListRow* row =
            readRow(model, text, columns, separators, commentChars, columnWidths, quotes, keepEmpty, displayText);
        if (row && mdlListModel_addRow(model, row) != SUCCESS)
            mdlListRow_destroy(row);
    }
    return TLLIB_SUCCESS;
}
