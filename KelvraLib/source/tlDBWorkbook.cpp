// tlDBWorkbook: the spreadsheet driver's stand-in behind tlDBWin's table copy.
#include "tlDBWorkbook.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hostStrings.h"
#include "kvConv.h"
#include "tlDBWin.h"

namespace {

typedef std::u16string U16;

// One copied table, held as text. sheetOf gives columns, numeric and each row the same length, and
// writeSheet depends on that when it uses a row's column index to look into numeric.
struct Sheet
{
    U16 name;
    std::vector<U16> columns;
    std::vector<bool> numeric;
    std::vector<std::vector<U16>> rows;
};

// The one pending workbook: its path, its sheets in the order copied, and
// whether its file has been written since the last sheet came.
struct State
{
    U16 path;
    std::vector<Sheet> sheets;
    bool written = false;
};
State& state()
{
    // Lasts until the process ends, but nothing writes it out at that point: sheets reach the disk
    // only through tlDBWorkbook_flush.
    static State s;
    return s;
}

std::string utf8(const U16& text) { return kvConv_toUTF8(text); }

// The ODBC numeric types (NUMERIC, DECIMAL, INTEGER, SMALLINT, FLOAT, REAL,
// DOUBLE, BIGINT, TINYINT, BIT).
bool isNumberType(int type) { return (type >= 2 && type <= 8) || type == -5 || type == -6 || type == -7; }

void setError(WChar* errorText, const U16& text)
{
    if (!errorText)
        return;
    // Error buffers hold 512 units (tlDBWin.h): a longer message is cut there,
    // at a whole character.
    kvConv_copyN(errorText, 512, text);
}

// Reads rows[0] even when count is 0, since an empty table takes its column names from there. All
// texts are copied, so the sheet does not depend on the descriptors afterwards.
Sheet sheetOf(const WChar* name, const MS_sqlda* rows, int count)
{
    Sheet sheet;
    sheet.name = name;
    const MS_sqlda& first = rows[0];
    for (int c = 0; c < first.numColumns; ++c) {
        sheet.columns.push_back(first.name && first.name[c] ? U16(first.name[c]) : U16());
        sheet.numeric.push_back(first.type && isNumberType(first.type[c]));
    }
    for (int r = 0; r < count; ++r) {
        std::vector<U16> values;
        for (int c = 0; c < first.numColumns; ++c) {
            // A row with fewer columns than the first is filled up with empty texts and a longer
            // one is cut, which keeps the sheet rectangular.
            const WChar* value = c < rows[r].numColumns && rows[r].value ? rows[r].value[c] : nullptr;
            values.push_back(value ? U16(value) : U16());
        }
        sheet.rows.push_back(std::move(values));
    }
    return sheet;
}

void writeSheet(lxw_worksheet* worksheet, const Sheet& sheet)
{
    for (size_t c = 0; c < sheet.columns.size(); ++c)
        worksheet_write_string(worksheet, 0, static_cast<lxw_col_t>(c), utf8(sheet.columns[c]).c_str(), nullptr);
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        // Sheet row 0 holds the column names, so table row 0 goes to sheet row 1.
        lxw_row_t row = static_cast<lxw_row_t>(r + 1);
        for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
            const U16& value = sheet.rows[r][c];
            if (value.empty())
                continue;
            std::string text = utf8(value);
            char* end = nullptr;
            double number = sheet.numeric[c] ? std::strtod(text.c_str(), &end) : 0;
            lxw_col_t column = static_cast<lxw_col_t>(c);
            // A number must use up the whole text: "12.5" leaves end at the terminator and is
            // written as a number, while "12 kg" stops at the space and stays a string.
            if (sheet.numeric[c] && end && *end == 0)
                worksheet_write_number(worksheet, row, column, number, nullptr);
            else
                worksheet_write_string(worksheet, row, column, text.c_str(), nullptr);
        }
    }
}

bool fileExists(const U16& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(utf8(path)), error);
}

}  // namespace

int tlDBWorkbook_addSheet(const WChar* path, const WChar* sheet, const MS_sqlda* rows, int count, WChar* errorText)
{
    if (!path || !*path || !sheet || !*sheet || !rows || count < 0) {
        setError(errorText, u"Error:  No workbook or sheet to write.");
        return 0x8000;
    }
    State& s = state();
    // Has to come before the path changes, because the flush writes to the path held in the state.
    if (!s.path.empty() && s.path != path)
        tlDBWorkbook_flush();
    // A workbook whose file went since it was written is being replaced.
    if (s.path != path || (s.written && !fileExists(s.path))) {
        s.path = path;
        s.sheets.clear();
    }
    Sheet added = sheetOf(sheet, rows, count);
    bool replaced = false;
    for (Sheet& existing : s.sheets)
        if (hostStrings_equalNoCase(existing.name, added.name)) {
            // The new sheet keeps the old one's position but brings its own spelling of the name.
            // added is moved from here, so the search must stop.
            existing = std::move(added);
            replaced = true;
            break;
        }
    if (!replaced)
        s.sheets.push_back(std::move(added));
    // The file is now behind the sheets in memory, so the next flush writes the whole workbook
    // again.
    s.written = false;
    return 0;
}

int tlDBWorkbook_flush()
{
    State& s = state();
    if (s.path.empty() || s.written)
        return 0;
    std::string file = utf8(s.path);
    lxw_workbook* workbook = workbook_new(file.c_str());
    if (!workbook)
        return 0x8000;
    for (const Sheet& sheet : s.sheets) {
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, utf8(sheet.name).c_str());
        if (worksheet)
            writeSheet(worksheet, sheet);
    }
    // libxlsxwriter creates the file at this point, so success is known only now. On failure
    // written stays false and the next flush tries again.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return 0x8000;
    s.written = true;
    return 0;
}

// Sheets already written count too, because a flush keeps them for later additions.
int tlDBWorkbook_pendingSheetCount() { return static_cast<int>(state().sheets.size()); }
