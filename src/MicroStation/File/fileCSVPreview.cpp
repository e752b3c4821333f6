// fileCSV: the CSV import dialog (111) - the preview of the file in list
// box 36808 and the detection of a file's layout when it is first shown.
//
// The preview and the detection keep their display limits (lines of 1,024
// and 511 characters, cells of 254 and 255); at most 40 cells of a line are
// read, the columns the settings have.
#include "fileCSV.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "fileHooks.h"
#include "fileItemIds.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msOutput.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlListObject.h"
#include "tlTChar.h"
#include "tlTextFile.h"

namespace {
using U16 = std::u16string;

constexpr int PREVIEW_LINE_LIMIT = 1024;
constexpr int PREVIEW_CELL_LIMIT = 254;
constexpr int DETECT_LINE_LIMIT = 511;
constexpr int DETECT_LINES = 201;
constexpr int HEADER_CELL_LIMIT = 255;
constexpr int FIELD_NAME_COLOUR = 8;
// A count no line can reach, since a line read for detection holds at most 511 characters. It
// marks a separator that has not been seen yet.
constexpr int NEVER = 999999999;

// Takes its argument by value, so the caller's string keeps its case.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return std::tolower(c); });
    return text;
}

// The first argument must already be lowered; the words are lowered here, so the tables can keep
// mixed case. The match is a plain substring search: "id" is also found in "width", which makes
// the order of the tests in headerCellCode matter.
bool containsAny(const std::string& lowered, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (lowered.find(lower(word)) != std::string::npos)
            return true;
    return false;
}

// Needs a non-null setting, as strcmp reads it at once; a caller that may hold null has to test
// first.
bool isFixedWidth(const char* setting) { return std::strcmp(setting, "{Fixed Width}") == 0; }

// Turns a setting as stored in the dialog into the characters it stands for, by way of the getter
// passed in. The capacity must be at least what that getter may write, because the getter is not
// told the size.
U16 settingText(const char* setting, int (*get)(char*, const char*), size_t capacity)
{
    if (!setting || !*setting)
        return U16();
    // Filled with zeros, so the length taken below is 0 if the getter writes nothing.
    std::string out(capacity, '\0');
    get(out.data(), setting);
    out.resize(std::strlen(out.c_str()));
    return tlConv_fromNarrow(out);
}

// ---- detection --------------------------------------------------------------------------------
// The keyword groups of a header line; one point for each group found.
const std::initializer_list<const char*> kHeaderWords[] = {{"Color", "colour"},
                                                           {"Feature", "Name"},
                                                           {"Level", "Layer"},
                                                           {"Weight"},
                                                           {"Style"},
                                                           {"Cell"},
                                                           {"Line"},
                                                           {"Text"},
                                                           {"font"},
                                                           {"Size", "width", "height"},
                                                           {"Type", "Keyin", "Command"},
                                                           {"Tag Sets"},
                                                           {"Tag Definitions"},
                                                           {"Tag Values"},
                                                           {"Tag Count"},
                                                           {"Tag Feature"}};

// A group counts once however many of its words occur: "Level,Color,Layer" scores 2, as Level and
// Layer share a group. One phrase can also score in two groups, as "Line Style" does.
int headerScore(const std::string& line)
{
    std::string lowered = lower(line);
    int score = 0;
    for (const auto& group : kHeaderWords)
        score += containsAny(lowered, group) ? 1 : 0;
    return score;
}

// The separators the detection weighs, in the order they are tried.
constexpr std::array<char, 4> kSeparators = {',', '\t', ';', ':'};

struct SeparatorCounts
{
    // The lowest count above zero for each separator. Lines without the separator do not lower it,
    // and NEVER stays if no line has it.
    std::array<int, 4> smallest{NEVER, NEVER, NEVER, NEVER};
    // How often a line had the same count as the line before it, for counts of two or more.
    std::array<int, 4> steady{};
    // Starts at -1, a count no line can have, so the first line is never taken as a repeat.
    std::array<int, 4> previous{-1, -1, -1, -1};

    // Must be called in file order, since each line is compared with the one before it. Comma
    // counts of 3, 3, 3 give a steady value of 2, while 3, 2, 3 give 0. A single separator per
    // line adds nothing to steady but still sets smallest. Separators inside quoted text are
    // counted too.
    void add(const std::string& line)
    {
        for (size_t i = 0; i < kSeparators.size(); ++i) {
            int n = static_cast<int>(std::count(line.begin(), line.end(), kSeparators[i]));
            if (n > 0)
                smallest[i] = std::min(smallest[i], n);
            if (n > 1 && n == previous[i])
                ++steady[i];
            previous[i] = n;
        }
    }
    // The separator whose value beats each of the other three; -1 when none.
    static int winner(const std::array<int, 4>& values, bool (*valid)(int, int))
    {
        // With a strict comparison at most one index can win, and a tie gives -1: steady values
        // {4, 1, 0, 0} yield 0, the comma, but {4, 4, 0, 0} yield no winner.
        for (size_t i = 0; i < values.size(); ++i) {
            bool beats = true;
            for (size_t j = 0; j < values.size(); ++j)
                beats = beats && (i == j || valid(values[i], values[j]));
            if (beats)
                return static_cast<int>(i);
        }
        return -1;
    }
};

bool steadierThan(int a, int b) { return a > b; }
// The other separator must occur in every line counted.
bool fewerOccurrencesAbove(int a, int b) { return a >= 1 && a != NEVER && b != NEVER && a > b; }

// The field code a header cell suggests; the current code when none.
struct HeaderState
{
    // These flags carry what earlier cells of the same header line have claimed, so that a vague
    // "Type" or "Feature" in a later cell can be given a code still free.
    bool nameKnown = false;
    bool featureTypeKnown = false;
    bool elementTypeKnown = false;
};

// Tests run from specific to vague and the first match decides. A cell that matches nothing
// returns the current code, so the caller can store the result without a check.
int headerCellCode(const std::string& cell, int current, HeaderState& state)
{
    std::string c = lower(cell);
    // A heading such as "Color ByLevel" must not be taken for the colour or the level column. The
    // tests marked notByLevel are passed over for it, and with no other match it keeps its current
    // code.
    bool byLevel = containsAny(c, {"By Level", "ByLevel"});
    struct Test
    {
        std::initializer_list<const char*> words;
        bool notByLevel;
        int code;
    };
    // The order is part of the logic, because words overlap as substrings. "Fill Color" must be
    // met before "Color", "Cell Library" before "Cell", "Text Style" before "Style", and "width"
    // before "ID", which it contains. A new entry has to be placed with this in mind.
    static const Test tests[] = {
        {{"Fill", "Fill Color", "Fill Colour"}, false, 21},
        {{"Color", "colour"}, true, 5},
        {{"Level", "LV", "Layer"}, true, 4},
        {{"Weight", "WT"}, true, 6},
        {{"Cell Library", "Library"}, false, 17},
        {{"Cell Scale"}, false, 16},
        {{"Cell", "Block"}, false, 15},
        {{"spacing"}, false, 14},
        {{"Text Style", "TEXTST"}, false, 8},
        {{"DimStyle", "Dim Style", "Dimension"}, false, 20},
        {{"font"}, false, 12},
        {{"Size", "Text Scale"}, false, 9},
        {{"width"}, false, 10},
        {{"height"}, false, 11},
        {{"just"}, false, 13},
        {{"List Hierarchy", "Hierarchy"}, false, 26},
        {{"Parent ID", "ParentID"}, false, 25},
        {{"Feature ID", "ID", "FeatureID"}, false, 24},
        {{"Feature Flags"}, false, 23},
        {{"Keyin", "KEY", "Command"}, false, 27},
        {{"Style", "LC", "Line"}, true, 7},
        {{"Tag Feature"}, false, 32},
    };
    for (const Test& t : tests)
        if (containsAny(c, t.words) && !(t.notByLevel && byLevel))
            return t.code;
    // Whole-cell comparison on purpose of order: a looser search for "feature" here would swallow
    // "Feature Description" (3) and "Feature Type" (18), which are recognised further down.
    if (c == "feature" || c == "name") {
        state.nameKnown = true;
        return 2;
    }
    static const Test later[] = {
        {{"Descr"}, false, 3},       {{"Tag Sets"}, false, 28},  {{"Tag Definitions"}, false, 29},
        {{"Tag Values"}, false, 30}, {{"Tag Count"}, false, 31}, {{"RGB", "RGB Colour", "Colour (RGB)"}, false, 33},
    };
    for (const Test& t : later)
        if (containsAny(c, t.words))
            return t.code;
    if (containsAny(c, {"Feature Type"})) {
        state.featureTypeKnown = true;
        return 18;
    }
    if (containsAny(c, {"Element Type", "Element"})) {
        state.elementTypeKnown = true;
        return 22;
    }
    // A bare "Type" is ambiguous, so the codes are handed out in turn: the first such cell gets
    // 22, the second 18, and a third keeps its code. If "Element Type" came earlier, the first
    // bare "Type" already gets 18.
    if (containsAny(c, {"Type"})) {
        if (!state.elementTypeKnown) {
            state.elementTypeKnown = true;
            return 22;
        }
        if (!state.featureTypeKnown) {
            state.featureTypeKnown = true;
            return 18;
        }
        return current;
    }
    // The loosest name test comes last and yields to a name column found earlier, so a second
    // "Feature" heading does not claim code 2 again.
    if (containsAny(c, {"Feature Name", "Feature"}) && !state.nameKnown) {
        state.nameKnown = true;
        return 2;
    }
    return current;
}

// Writes the codes by cell position, so the array needs room for CSV_MAX_COLUMNS entries, the
// limit given to the split.
void applyHeader(const std::string& header, const std::string& separator, const std::string& qualifier,
                 const char* skipCharacters, int32_t* codes)
{
    std::vector<U16> cells =
        fileCSV_splitLine(tlConv_fromNarrow(header), tlConv_fromNarrow(separator), tlConv_fromNarrow(qualifier), U16(),
                          skipCharacters ? tlConv_fromNarrow(skipCharacters) : U16(), nullptr, CSV_MAX_COLUMNS, true);
    // One state for the whole line; a fresh one per cell would give every bare "Type" the code 22.
    HeaderState state;
    for (size_t i = 0; i < cells.size(); ++i) {
        // A header cell is read into a field of fixed size: cut at a whole character.
        std::string cell = tlConv_cutNarrowAt(tlConv_toNarrow(cells[i]), HEADER_CELL_LIMIT);
        // A column with an empty heading keeps the code it had.
        if (!cell.empty())
            codes[i] = headerCellCode(cell, codes[i], state);
    }
}
}  // namespace

// Reads the start of the file once, collecting the best header candidate and the separator counts
// together, then derives separator, qualifier and field codes. The separator buffer must hold 256
// bytes, the qualifier at least 2. Separator and qualifier also serve as input: what they hold on
// entry stays when the counts give no decision.
int fileCSV_guessFileLayout(const TChar* path, char* separator, char* qualifier, const char* skipCharacters,
                            const char* comment, int32_t* codes, int32_t* widths)
{
    (void)comment;
    (void)widths;
    if (!path || !separator || !qualifier || !codes)
        return TLLIB_ERROR;
    TLTextFile file{};
    if (tlTextFile_open(&file, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    SeparatorCounts counts;
    std::string header, last;
    int best = 0;
    char buffer[DETECT_LINE_LIMIT + 1];
    // Blank lines are skipped but still use up one of the 201 reads.
    for (int n = 0; n < DETECT_LINES && tlTextFile_getAString(buffer, sizeof buffer, &file, 0) == 0; ++n) {
        std::string line(buffer);
        if (line.empty())
            continue;
        // The strict comparison keeps the earliest of equal lines: with scores 2, 3, 3 the second
        // line becomes the header. A line scoring 0 is never chosen.
        int score = headerScore(line);
        if (score > best) {
            best = score;
            header = line;
        }
        counts.add(line);
        last = line;
    }
    tlTextFile_close(&file);
    // First vote: the separator whose count repeats most from line to line. Two lines with three
    // commas each and no other separator give steady values {1, 0, 0, 0}, so the comma wins.
    int first = SeparatorCounts::winner(counts.steady, steadierThan);
    if (first >= 0)
        std::snprintf(separator, 256, "%c", kSeparators[static_cast<size_t>(first)]);
    else if (!*separator)
        std::strcpy(separator, ",");
    // Second vote, which overrides the first when it has a winner. It needs all four separators to
    // have been seen: smallest counts {3, 1, 1, 1} choose the comma, but a NEVER among them leaves
    // the first result standing.
    int second = SeparatorCounts::winner(counts.smallest, fewerOccurrencesAbove);
    if (second >= 0)
        std::snprintf(separator, 256, "%c", kSeparators[static_cast<size_t>(second)]);
    else if (!*separator)
        std::strcpy(separator, ",");
    // The last non-blank line read is taken as a sample of the data. The more frequent quote wins,
    // so an apostrophe inside double-quoted text does not mislead it: "a","b's" has four against
    // one. On a tie the caller's qualifier stays.
    long doubles = std::count(last.begin(), last.end(), '"');
    long singles = std::count(last.begin(), last.end(), '\'');
    if (doubles > singles)
        std::strcpy(qualifier, "\"");
    else if (singles > doubles)
        std::strcpy(qualifier, "'");
    // One keyword could occur in ordinary data, so two groups are required. On this return the
    // codes are unchanged, but separator and qualifier have already been written.
    if (best < 2)
        return TLLIB_ERROR;
    // Has to follow both votes, as the header is split with the separator and qualifier just
    // decided.
    applyHeader(header, separator, qualifier, skipCharacters, codes);
    return TLLIB_SUCCESS;
}

// ---- the preview ------------------------------------------------------------------------------
namespace {
// The row joins the model while still empty; callers fill its cells through the returned pointer.
ListRow* addRow(ListModel* model)
{
    ListRow* row = mdlListRow_create(model);
    mdlListModel_addRow(model, row);
    return row;
}

void setCell(ListRow* row, int column, const U16& text)
{
    ListCell* cell = mdlListRow_getCellAtIndex(row, column);
    mdlListCell_setStringValue(cell, text.c_str(), true);
}

// The columns' cells of one preview line: at most 40, cells of 254
// characters, the name, cell and key-in columns trimmed.
std::vector<U16> previewCells(const U16& line, const U16& separator, const U16& qualifier, const U16& comment,
                              const U16& skip, const int32_t* widths, const int32_t* codes)
{
    // The line is cut before it is split, so text past the limit yields no cells.
    std::vector<U16> cells = fileCSV_splitLine(tlConv_cutAt(line, PREVIEW_LINE_LIMIT), separator, qualifier, comment,
                                               skip, widths, CSV_MAX_COLUMNS, false);
    for (size_t i = 0; i < cells.size(); ++i) {
        U16& cell = cells[i];
        // Trimming comes before the cut below, so leading blanks do not use up the 254 characters.
        if (codes[i] == 2 || codes[i] == 15 || codes[i] == 27) {
            size_t first = cell.find_first_not_of(u" \t");
            // A cell of blanks alone has no first character, and substr would throw on npos, hence
            // the separate case. For "  AB " first is 2 and the last match 3, giving a length of
            // 2.
            cell = first == U16::npos ? U16() : cell.substr(first, cell.find_last_not_of(u" \t") - first + 1);
        }
        cell = tlConv_cutAt(cell, PREVIEW_CELL_LIMIT);
    }
    return cells;
}

// A code that an earlier column already has, and the code of a column that
// no shown line reaches, become 0 ("<Ignore>").
void cleanCodes(int32_t* codes, int reached)
{
    // Codes 0 and 1 may repeat; from 2 upwards the leftmost column keeps the code. With reached =
    // 4, {5, 2, 5, 1, 1} becomes {5, 2, 0, 1, 0}. Every one of the CSV_MAX_COLUMNS entries is
    // visited, so the array must be that long.
    for (int i = 0; i < CSV_MAX_COLUMNS; ++i) {
        bool repeated = false;
        for (int j = 0; j < i && !repeated; ++j)
            repeated = codes[i] > 1 && codes[j] == codes[i];
        if (repeated || i >= reached)
            codes[i] = 0;
    }
}

void setColumnCount(RawItemHdr* listBox, int count)
{
    // Columns are removed and added at the right end, so those that stay keep their index and
    // their number as title. At most one of the two loops does any work.
    while (mdlDialog_listBoxGetNColumns(listBox) > count)
        mdlDialog_listBoxDeleteColumn(listBox, mdlDialog_listBoxGetNColumns(listBox) - 1);
    while (mdlDialog_listBoxGetNColumns(listBox) < count) {
        int column = mdlDialog_listBoxGetNColumns(listBox);
        U16 title = tlConv_fromNarrow(std::to_string(column + 1));
        mdlDialog_listBoxInsertColumn(listBox, column, -1, title.c_str());
    }
}
}  // namespace

// Adds the three rows that stand above the data: field names, widths and a divider. It must run on
// a new model before the data rows are added, because rows are appended in call order.
int fileCSV_previewAddHeaderRows(MSDialog* dialog, ListModel* model, RawItemHdr* listBox, const int32_t* codes,
                                 int count, const char* separator, const int32_t* widths)
{
    (void)dialog;
    (void)listBox;
    if (!model || !codes)
        return TLLIB_ERROR;
    // Here an empty separator means fixed width, not the "{Fixed Width}" text of the settings; the
    // caller translates. A null separator counts as not fixed.
    bool fixed = separator && !*separator;
    ListRow* names = addRow(model);
    ListRow* sizes = addRow(model);
    ListRow* divider = addRow(model);
    for (int column = 0; column < count; ++column) {
        TChar name[FILECSV_FIELD_NAME_SIZE] = {};
        fileCSV_getFieldName(name, codes[column]);
        // Code 0 gets its own label, whatever name the lookup returned.
        if (codes[column] == 0)
            tlTChar_strcpy(name, u"<Ignore>");
        ListCell* cell = mdlListRow_getCellAtIndex(names, column);
        mdlListCell_setStringValue(cell, name, true);
        mdlListCell_setTextColor(cell, FIELD_NAME_COLOUR);
        mdlListCell_setEditor(cell, DITEM_ComboBox, FILEHOOKS_FIELD_EDITOR);
        ListCell* width = mdlListRow_getCellAtIndex(sizes, column);
        // The converted number is a temporary that lives until this call ends, so its c_str() must
        // not be moved into a variable beforehand.
        mdlListCell_setStringValue(
            width, fixed && widths ? tlConv_fromNarrow(std::to_string(widths[column])).c_str() : u"", true);
        // Widths can be edited in fixed-width mode alone. The editor id is offset by the column,
        // which tells the editors of different columns apart.
        if (fixed)
            mdlListCell_setEditor(width, DITEM_Text, FILEHOOKS_WIDTH_EDITOR_FIRST + column);
        setCell(divider, column, u"-");
    }
    return TLLIB_SUCCESS;
}

// Rebuilds the list box from the file: reads the rows, settles column count and codes, fills a new
// model and swaps it in. It changes the caller's codes and the stored column count, so the dialog
// update has to come after it.
int fileCSV_importPreview(MSDialog* dialog, const TChar* path, const char* separator, const char* qualifier,
                          const char* skipCharacters, const char* comment, double skipLines, int32_t* codes,
                          int32_t* widths, int wildcardLevel, const char* encoding)
{
    (void)wildcardLevel;
    RawItemHdr* listBox = dialog ? tlDialog_rawItemGet(dialog, DITEM_ListBox, FILEHOOKS_PREVIEW_LIST) : nullptr;
    if (!listBox || !codes)
        return TLLIB_ERROR;
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    int topRow = 0, lastRow = 0;
    // The scroll position is taken before the model is replaced and put back at the end, so the
    // list does not jump to the top on a refresh.
    mdlDialog_listBoxGetDisplayRange(&topRow, &lastRow, listBox);
    U16 sep = settingText(separator, fileCSV_getSeparator, 256);
    U16 quote = settingText(qualifier, fileCSV_getTextQualifier, 32);
    U16 remark = settingText(comment, fileCSV_getCommentSymbols, 32);
    U16 skip = skipCharacters ? tlConv_fromNarrow(skipCharacters) : U16();
    bool fixed = separator && isFixedWidth(separator);

    // The rows are read first: the columns they reach decide the model's width.
    std::vector<std::vector<U16>> rows;
    TLTextFile file{};
    bool utf8 = encoding && std::strcmp(encoding, "UTF-8") == 0;
    // A failed open reports the error but does not leave the function: the list is then rebuilt
    // with the header rows alone, and no rows of the former file remain.
    if (!path || tlTextFile_openExt(&file, path, TLTEXTFILE_OPEN_READ, utf8) != TLLIB_SUCCESS) {
        // The fixed text and the file kind take 45 characters and the terminator one more, so 64
        // beyond the path length is enough.
        std::vector<TChar> message(static_cast<size_t>(tlTChar_strlen(path ? path : u"")) + 64);
        tlTChar_sprintf(message.data(), u"ERROR: Couldn't open %s file:\n '%s'", u"Ascii Text/CSV", path ? path : u"");
        mdlOutput_error(message.data());
    } else {
        TChar* line = nullptr;
        // Skipped lines are allocated like the others and must be freed one by one. If the file
        // ends here, the next loop finds nothing to read and the preview has no data rows.
        for (int n = 0; n < static_cast<int>(skipLines) && tlTextFile_getTStringP(&file, &line) == 0; ++n)
            tlTextFile_freeTString(&line);
        for (int n = 0; n < static_cast<int>(csv.dPreviewLines) && tlTextFile_getTStringP(&file, &line) == 0; ++n) {
            // Fixed width passes an empty separator. The cells are copies, so the line can be
            // freed straight after.
            rows.push_back(previewCells(line, fixed ? U16() : sep, quote, remark, skip, widths, codes));
            tlTextFile_freeTString(&line);
        }
        tlTextFile_close(&file);
    }
    int reached = 0;
    for (const auto& row : rows)
        reached = std::max(reached, static_cast<int>(row.size()));
    // With no data the stored column count of the former preview is kept.
    if (reached > 0)
        csv.dNumColumns = reached;
    int count = fileCSV_getNumColumns(csv.dNumColumns);
    // Without rows reached is 0, which would turn every code into "<Ignore>"; count is used
    // instead, so a file that fails to open does not wipe the codes of the columns in use.
    cleanCodes(codes, rows.empty() ? count : reached);

    ListModel* old = mdlDialog_listBoxGetListModelP(listBox);
    // Even with a count of 0 the model is given one column.
    ListModel* model = tlListObject_create(std::max(count, 1), 0);
    // The new model is attached before the old one is destroyed, so the list box never refers to a
    // destroyed model.
    tlListObject_setForListBox(listBox, model, 0);
    if (old)
        mdlListModel_destroy(old, true);
    fileCSV_previewAddHeaderRows(dialog, model, listBox, codes, count, fixed ? "" : separator, widths);
    for (const auto& cells : rows) {
        ListRow* row = addRow(model);
        // Cells past the column count are dropped; a short row leaves its remaining cells unset.
        for (size_t i = 0; i < cells.size() && static_cast<int>(i) < count; ++i)
            setCell(row, static_cast<int>(i), cells[i]);
    }
    setColumnCount(listBox, count);
    mdlDialog_listBoxNRowsChanged(listBox);
    mdlDialog_listBoxSetTopRowRedraw(listBox, std::max(topRow, 0), true);
    // Uses the column count stored above to decide how many width spin boxes to show.
    fileCSV_importPreviewUpdateDialog(dialog);
    return TLLIB_ERROR;
}

// Brings the dialog items in line with the settings. It reads the separator and column count from
// there, so callers must store changes first.
void fileCSV_importPreviewUpdateDialog(MSDialog* dialog)
{
    if (!dialog)
        return;
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    bool fixed = isFixedWidth(csv.cSeparatorA);
    // Fixed-width columns have no use for a text qualifier, so the setting itself is changed, not
    // just the disabled combo box.
    if (fixed)
        std::strcpy(csv.cTextQualifierA, "{none}");
    tlDialog_itemEnable(dialog, FILEITEM_PREVIEW_QUALIFIER, DITEM_ComboBox, !fixed);
    int count = fileCSV_getNumColumns(csv.dNumColumns);
    // The width spin boxes share one id: the n-th of them is column n's.
    int start = 0;
    // Each search starts one item after the previous hit; restarting at 0 would find the first box
    // again. With fixed width and a count of 5, boxes 1 to 5 are shown and the rest hidden. The
    // loop ends early if the dialog has fewer boxes.
    for (int n = 1; n <= CSV_MAX_COLUMNS; ++n) {
        DialogItem* spin = mdlDialog_itemGetByTypeAndId(dialog, DITEM_SpinBox, FILEITEM_PREVIEW_WIDTH_SPIN, start);
        if (!spin)
            break;
        if (fixed && n <= count)
            mdlDialog_itemShow(dialog, spin->itemIndex);
        else
            mdlDialog_itemHide(dialog, spin->itemIndex, true);
        start = spin->itemIndex + 1;
    }
    mdlDialog_itemsSynch(dialog);
}

// Opens the dialog and fills it for the given file, or for the last imported one when the path is
// null or empty. With detect set, the guessed layout replaces the stored settings before the
// preview reads them.
int fileCSV_importCSV(const TChar* path, bool detect)
{
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    const TChar* file = path && *path ? path : gSettings.sLastImportFile;
    MSDialog* dialog = tlDialog_open(FILECSV_IMPORT_DIALOG);
    if (!dialog)
        return TLLIB_ERROR;
    TChar shortened[128] = {};
    // The title shows at most 64 units of the path, cut at a whole character.
    (void)tlConv_copyN(shortened, 65, file);
    U16 title = u"Preview of file: '" + U16(shortened) + u"'";
    mdlWindow_titleSet(dialog, title.c_str());
    char separator[256] = {}, qualifier[32] = {};
    // The settings are turned into plain characters first, because the detection works on those
    // and keeps them where it finds nothing better.
    fileCSV_getSeparator(separator, csv.cSeparatorA);
    fileCSV_getTextQualifier(qualifier, csv.cTextQualifierA);
    if (detect) {
        // The result is not needed: separator and qualifier are stored even if no header was
        // recognised, and the field codes then stay as they were.
        fileCSV_guessFileLayout(file, separator, qualifier, csv.cSkipCharsA, csv.cCommentSymbolsA, csv.iFieldTypesA,
                                csv.iColWidthsA);
        fileCSV_setSeparator(csv.cSeparatorA, separator);
        fileCSV_setTextQualifier(csv.cTextQualifierA, qualifier);
    }
    // Must precede the preview: for fixed width it sets the qualifier to "{none}", which the
    // preview is then given.
    fileCSV_importPreviewUpdateDialog(dialog);
    fileCSV_importPreview(dialog, file, csv.cSeparatorA, csv.cTextQualifierA, csv.cSkipCharsA, csv.cCommentSymbolsA,
                          csv.dSkipLines, csv.iFieldTypesA, csv.iColWidthsA, csv.wildcardLevel, csv.cCharEncodingA);
    return TLLIB_ERROR;
}
