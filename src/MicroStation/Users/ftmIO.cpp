// ftmIO: the feature row and its ElmType_Info and Extra_Info texts.
#include "ftmIO.h"
#include "hostStrings.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "comSymb.h"
#include "comSymbMatchTypes.h"
#include "disciplineFile.h"
#include "errorMsg.h"
#include "fDict.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureKeyin.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "server.h"
#include "tagValuesText.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlList.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlTChar.h"
#include "tlText.h"

// Converts feature records to table rows of fourteen columns and rows back to records. An export
// walks a feature list, picks a row form for groups, separators and features, and sends the row to
// a database insert or to dictionary columns, as a shared writer state says; ftmIO_isDBWrite sets
// that state beforehand. An import fills a temporary record with flags, type and defaults, then
// lets match types, info texts and key-in refine them. Builders and readers of a text form pairs:
// keys, separators and quoting must change in both.
const char* const ftmIO_columnNames[14] = {"Feature",    "Description", "Flags",         "Type",         "Id",
                                           "ParentId",   "Match_Types", "Special_Flags", "ElmType_Info", "Extra_Info",
                                           "UserKeyin1", "UserKeyin2",  "UserKeyin3",    "UserKeyin4"};

namespace {
// The row writer's state: one table is written at a time.
struct RowWriterState
{
    bool toDatabase = false;  // rows go to database inserts, else to dictionary lines
    int rowsWritten = 0;      // rows written since the last reset
    int rowTotal = 0;         // rows the writer announced
};

// The one state object, created on the first call and kept while the program runs, so the write
// mode and the counts carry over from one export to the next until they are set again.
RowWriterState& rowWriter()
{
    static RowWriterState state;
    return state;
}

// Length of one key-in column in UTF-16 units; with KEYIN_PIECES columns a row holds up to 4 x
// 2000 = 8000 units.
constexpr int KEYIN_PIECE = 2000;
constexpr int KEYIN_PIECES = 4;

// Drops CR and LF so that a value cannot break the dictionary line it goes to. The limit counts
// the bytes kept, not those read: "a\r\nbc" with limit 2 gives "ab". A null text gives an empty
// string.
std::string removeLineEnds(const char* text, size_t limit)
{
    std::string out;
    for (const char* p = text; p && *p && out.size() < limit; ++p)
        if (*p != '\r' && *p != '\n')
            out.push_back(*p);
    return out;
}

// Cuts a narrow text to at most n bytes without splitting a multibyte
// character.
std::string cutBytes(const std::string& text, size_t n)
{
    if (text.size() <= n)
        return text;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a byte that
    // starts one. With the bytes 61 C3 A9 and n = 2, the byte at index 2 is A9, end drops to 1 and
    // "a" remains.
    size_t end = n;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Stores the value cut to size - 1 bytes and terminates it; size must be at least 1 or the
// subtraction wraps. Bytes behind the terminator keep their old content.
void copyField(char* field, size_t size, const std::string& value)
{
    std::string cut = cutBytes(value, size - 1);
    std::memcpy(field, cut.c_str(), cut.size());
    field[cut.size()] = 0;
}

// CSV form of a value (tlStringToken_formatCSVExt with the double quote).
std::string csv(const std::string& value, const TChar* separator, const TChar* trigger)
{
    std::u16string wide = tlConv_fromNarrow(value);
    TChar* out = nullptr;
    // Callers pass the characters at which their reader splits. The formatter hands back a dynamic
    // string that belongs to this function: it is copied to the result and then freed.
    tlStringToken_formatCSVExt(&out, wide.c_str(), separator, trigger, u"\"", false);
    std::string result = tlConv_toNarrow(out);
    tlStringDynamic_free(&out);
    return result;
}

// Strips blanks and tabs at both ends. A text of nothing else becomes empty, which columnInt and
// columnSwitch take as no value.
std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Removes one pair of enclosing double quotes and un-doubles the quotes
// inside.
std::string unquote(const std::string& text)
{
    // Without a quote at both ends the text is returned as it stands, doubled quotes inside
    // included.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return text;
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        out.push_back(text[i]);
        // Skips the second quote of a pair. The bound i + 2 keeps the closing quote from being
        // taken as that second one: in "a""b" with its enclosing quotes, the quote at 2 is kept,
        // the one at 3 skipped, and the result is a"b.
        if (text[i] == '"' && i + 2 < text.size() && text[i + 1] == '"')
            ++i;
    }
    return out;
}

// Splits at the separator outside double quotes; items keep their quotes.
std::vector<std::string> splitQuoted(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::string item;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips the state twice and so leaves it unchanged, which lets quoted
        // items contain quotes as well as separators.
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            items.push_back(item);
            item.clear();
        } else
            item.push_back(c);
    }
    // The last item is pushed even when it is empty: "a=1;" gives two items and an empty text
    // gives one, so callers have to skip empty items.
    items.push_back(item);
    return items;
}

bool startsNoCase(const std::string& text, const char* prefix)
{
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// Finds a column by name without regard to ASCII case. The two empty results differ: nullptr means
// that the row has no such column, while a column whose cell is null gives an empty string.
// ftmIO_copyFeatureFromDB relies on this to recognise the older schema.
const TChar* columnValue(const MS_sqlda* row, const char* name)
{
    if (!row || !row->name || !row->value)
        return nullptr;
    std::u16string wanted = tlConv_fromNarrow(name);
    for (int i = 0; i < row->numColumns; ++i) {
        const TChar* columnName = row->name[i];
        if (!columnName)
            continue;
        if (hostStrings_equalAsciiNoCase(std::u16string_view(columnName), wanted))
            return row->value[i] ? row->value[i] : u"";
    }
    return nullptr;
}

// Narrow column text un-quoted (tlDBUtils_unconvertStringNA); the bool
// tells whether the column exists.
bool columnText(const MS_sqlda* row, const char* name, std::string& out, size_t limit)
{
    const TChar* value = columnValue(row, name);
    if (!value)
        return false;
    std::string narrow = tlConv_toNarrow(value);
    // Sized for the quoted text and its terminator, with the same size passed on as the bound. The
    // limit is applied afterwards, in bytes, to the un-quoted text.
    std::vector<char> buffer(narrow.size() + 1);
    tlDBUtils_unconvertStringNA(buffer.data(), narrow.c_str(), int(buffer.size()));
    out = cutBytes(buffer.data(), limit);
    return true;
}

// Reads a decimal number. For a missing or blank column it returns false and leaves out untouched,
// so a caller can preset a default. Text that does not start with a number still returns true,
// with the 0 that strtol gives.
bool columnInt(const MS_sqlda* row, const char* name, long& out)
{
    std::string text;
    if (!columnText(row, name, text, 64))
        return false;
    text = trim(text);
    if (text.empty())
        return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

uint32_t readU32(const void* at)
{
    uint32_t value;
    // Copied rather than read through a cast pointer, because the address need not be aligned for
    // a uint32_t.
    std::memcpy(&value, at, 4);
    return value;
}

// Raw byte view of the structure, for the value that the Special_Flags code reaches by byte offset
// instead of by member name.
const unsigned char* symbologyBytes(const ELEMENT_SYMBOLOGY& symbology)
{
    return reinterpret_cast<const unsigned char*>(&symbology);
}

// A text style name that means no style (as the symbology texts read it).
bool styleIsNone(const char* name)
{
    return !name[0] || strcasecmp(name, "Style (none)") == 0 || strcasecmp(name, "<NONE>") == 0 ||
           strcasecmp(name, "none") == 0;
}

// The range switches that drafting by ranges can use for the feature's type.
bool anyRangeOn(const TLLIB_SYMBOLOGYDIALOG& s) { return fteDialog_anyRangesOn(&s); }

// ---- Special_Flags ---------------------------------------------------------------------
uint32_t buildSpecialFlags(const TLLIB_SYMBOLOGYDIALOG& s)
{
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    // Bit 4 is set in each value built here. It tells readSpecialFlags that the two scale modes
    // have bits of their own.
    uint32_t f = 0x10;
    // Sets bit n when the condition holds. The bool parameter turns any nonzero mask result, such
    // as 0x80, into true, so masks can be passed directly.
    auto bit = [&f](int n, bool on) {
        if (on)
            f |= 1u << n;
    };
    bit(0, y.isOpen != 0);
    // Stored inverted: the bit is set when the cell is not graphic, and readSpecialFlags inverts
    // it again.
    bit(1, y.isGraphicCell == 0);
    bit(2, y.lineSpacingType & 1);
    bit(7, s.cellTypeToggle & 1);
    // Each scale mode takes two bits, and mode 1 is the one with neither set. The check mode uses
    // bit 8 for 0 and bit 12 for 2, the draft mode bit 14 for 0 and bit 15 for 2. Check mode 2
    // with draft mode 0 adds 0x1000 + 0x4000 = 0x5000.
    bit(8, y.cellCheckScaleMode == 0);
    // Reads four bytes at byte offset 8616 of the symbology structure. readSpecialFlags writes the
    // same place, so a change to the structure's layout before that offset has to be followed in
    // both functions.
    bit(9, readU32(symbologyBytes(y) + 8616) & 1);
    bit(10, s.cellChecksumToggle & 1);
    bit(11, s.levelChecksumToggle & 1);
    bit(12, y.cellCheckScaleMode == 2);
    bit(13, s.cellModifiedToggle & 1);
    bit(14, y.cellDraftScaleMode == 0);
    bit(15, y.cellDraftScaleMode == 2);
    bit(16, s.specialFlag16 & 1);
    bit(17, s.specialFlag17 & 1);
    bit(18, y.cellFlags & 0x40);
    bit(19, y.cellFlags & 0x80);
    bit(20, s.dataFieldCountToggle & 1);
    bit(21, s.dataFieldsToggle & 1);
    bit(22, s.annotationScaleToggle & 1);
    bit(23, y.hasAnnotationScale & 1);
    bit(24, s.annotationCellToggle & 1);
    bit(25, y.cellFlags & CELL_FLAG_ANNOTATION);
    bit(26, s.ignoreItemTypes & 1);
    return f;
}

// The inverse of buildSpecialFlags, which also accepts values without bit 4. It assigns the
// settings outright, clearing those whose bit is 0, so it must run before the steps that refine
// the record.
void readSpecialFlags(TLLIB_SYMBOLOGYDIALOG& s, uint32_t f)
{
    ELEMENT_SYMBOLOGY& y = s.symbology;
    auto on = [f](int n) { return (f >> n) & 1u; };
    y.isOpen = uint8_t(on(0));
    y.isGraphicCell = on(1) ? 0 : 1;
    // buildSpecialFlags does not set this bit. When a stored value has it, the text style is
    // checked against the name that styleIsNone reads as no style.
    if (on(3)) {
        s.textStyleToggle = 1;
        copyField(y.textStyle, sizeof(y.textStyle), "Style (none)");
    }
    s.cellTypeToggle = int32_t(on(7));
    uint32_t flag9 = on(9);
    std::memcpy(reinterpret_cast<unsigned char*>(&y) + 8616, &flag9, 4);
    s.cellChecksumToggle = int32_t(on(10));
    s.levelChecksumToggle = int32_t(on(11));
    // With bit 4 each mode has its own bits: 0x110 gives check mode 0 from bit 8 and draft mode 1,
    // as bits 14 and 15 are clear. Without it bit 8 speaks for both modes: 0x100 gives 0 and 0.
    if (on(4)) {
        y.cellCheckScaleMode = on(12) ? 2 : on(8) ? 0 : 1;
        y.cellDraftScaleMode = on(15) ? 2 : on(14) ? 0 : 1;
    } else {
        y.cellCheckScaleMode = on(8) ? 0 : 1;
        y.cellDraftScaleMode = on(8) ? 0 : 1;
    }
    s.cellModifiedToggle = int32_t(on(13));
    s.specialFlag16 = int32_t(on(16));
    s.specialFlag17 = uint8_t(on(17));
    // Clears just the three flags that Special_Flags carries, so the other bits of cellFlags keep
    // their values.
    y.cellFlags &= ~(0x40u | 0x80u | CELL_FLAG_ANNOTATION);
    if (on(18))
        y.cellFlags |= 0x40;
    if (on(19))
        y.cellFlags |= 0x80;
    if (on(25))
        y.cellFlags |= CELL_FLAG_ANNOTATION;
    s.dataFieldCountToggle = int32_t(on(20));
    s.dataFieldsToggle = int32_t(on(21));
    s.annotationScaleToggle = int32_t(on(22));
    y.hasAnnotationScale = on(23);
    s.annotationCellToggle = int32_t(on(24));
    s.ignoreItemTypes = int32_t(on(26));
}

// ---- writing -------------------------------------------------------------------------------
void advanceProgress() { ++rowWriter().rowsWritten; }

// Logs the failed export under the table's name and returns the status it was given, so that
// callers can report and return in one statement.
int reportDatabaseError(int status, const TChar* tableName)
{
    TChar message[512] = {};
    tlTChar_snprintf(message, 511, u"ERROR: Couldn't export table '%s'", tableName);
    errorMsg_logDBError(message, status);
    return status;
}

// Inserts one row through a parameterised statement. The three vectors run in parallel, one entry
// a column in the same order. For Type, Id and ParentId the text becomes INSERT INTO table (Type,
// Id, ParentId) VALUES (?, ?, ?); with the table name quoted first. A failure to quote it is
// reported like a failed insert.
int runInsert(const TChar* tableName, const std::vector<const char*>& columns,
              const std::vector<std::u16string>& values, const std::vector<Int16>& types)
{
    TChar quotedTable[512] = {};
    if (tlDBWin_quoteIdentifierW(quotedTable, 512, tableName) != TLLIB_SUCCESS)
        return reportDatabaseError(TLLIB_ERROR, tableName);
    std::u16string sql = u"INSERT INTO ";
    sql += quotedTable;
    sql += u" (";
    std::u16string markers;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) {
            sql += u", ";
            markers += u", ";
        }
        sql += tlConv_fromNarrow(columns[i]);
        markers += u"?";
    }
    sql += u") VALUES (" + markers + u");";
    // The pointers refer into the strings of values, so values must stay unchanged until the
    // statement has run.
    std::vector<const TChar*> pointers;
    for (const std::u16string& value : values)
        pointers.push_back(value.c_str());
    int status = tlDBWin_processSQLParamsW(sql.c_str(), pointers.data(), types.data(), int(pointers.size()));
    if (status != TLLIB_SUCCESS)
        return reportDatabaseError(status, tableName);
    return TLLIB_SUCCESS;
}

// Prepares text for a database column: line ends go out, then the text is cut to limit UTF-16
// units. A limit of npos leaves the length alone.
std::u16string dbText(const std::string& text, size_t limit)
{
    std::u16string wide = tlConv_fromNarrow(removeLineEnds(text.c_str(), std::string::npos));
    if (wide.size() > limit) {
        size_t end = limit;
        // D800 to DBFF is the first half of a surrogate pair. If the cut would leave such a unit
        // at the end, it is dropped too: with limit 254 and a pair at 253 and 254, 253 units
        // remain.
        if (end > 0 && wide[end - 1] >= 0xD800 && wide[end - 1] <= 0xDBFF)
            --end;
        wide.resize(end);
    }
    return wide;
}

// Numbers are bound as decimal text as well; the type code passed beside the value marks the
// column as an integer.
std::u16string dbNumber(long value) { return tlConv_fromNarrow(std::to_string(value)); }
// A switch column of the older schema: a number other than 0, or a word
// beginning with "T" or "Y" (True, Yes).
bool columnSwitch(const MS_sqlda* row, const char* name, int32_t& out)
{
    std::string text;
    if (!columnText(row, name, text, 64))
        return false;
    text = trim(text);
    if (text.empty())
        return false;
    char first = char(std::toupper(static_cast<unsigned char>(text[0])));
    // "1", "-1", "True" and "yes" give 1, while "0" and "No" give 0. A missing or blank column has
    // already returned false above with out untouched.
    out = (first == 'T' || first == 'Y' || std::atoi(text.c_str()) != 0) ? 1 : 0;
    return true;
}

void maskColumn(const MS_sqlda* row, const char* name, TLLIB_SYMBOLOGYDIALOG& s, int elementType)
{
    // Read into a local first, so that a missing or blank column leaves the mask entry as the type
    // and the defaults set it.
    int32_t on = 0;
    if (columnSwitch(row, name, on))
        s.elmTypeMask[elementType] = on;
}

// The columns of the older table schema, which had one column a setting in
// place of Match_Types and the key-in text.
void readOlderSchemaColumns(const MS_sqlda* row, TLLIB_SYMBOLOGYDIALOG& s)
{
    ELEMENT_SYMBOLOGY& y = s.symbology;
    // Level codes and font numbers are looked up in the model that is active during the import, so
    // the same row can give other names under another model.
    DgnModelRef* model = tlDgnFile_getActiveModel();
    long number = 0;
    std::string text;
    columnSwitch(row, "Match_Colour", s.colourToggle);
    columnSwitch(row, "Match_Weight", s.weightToggle);
    columnSwitch(row, "Match_Style", s.lineStyleToggle);
    columnSwitch(row, "Match_Level", s.levelToggle);
    // As for the other numbers here, a missing or blank column keeps the value that the defaults
    // put there.
    if (columnInt(row, "Colour", number))
        y.colour = uint32_t(number);
    if (columnInt(row, "Weight", number))
        y.weight = uint32_t(number);
    if (columnText(row, "StyleName", text, 63))
        copyField(y.lineStyle, 64, text);
    if (columnInt(row, "MSLevel", number) && number >= 0) {
        // A code that the active model does not know leaves its number.
        char name[512] = {};
        if (tlLevel_getNameFromLevelCodeA(name, UInt32(number), model, true, false) != TLLIB_SUCCESS)
            std::snprintf(name, sizeof name, "%ld", number);
        copyField(y.levelName, sizeof(y.levelName), name);
    }
    // The feature type decides which columns are looked at, so it must be set in the record before
    // this function is called.
    switch (s.featureType) {
    case FEATURE_TYPE_CELL:
        maskColumn(row, "Cell_Match_Normal", s, 2);
        maskColumn(row, "Cell_Match_Shared", s, 35);
        columnSwitch(row, "Cell_Match_Name", s.cellNameToggle);
        if (columnText(row, "Cell_Name", text, 511))
            copyField(y.cellName, sizeof(y.cellName), text);
        break;
    case FEATURE_TYPE_LINEAR:
        maskColumn(row, "Linear_Match_Line", s, 3);
        maskColumn(row, "Linear_Match_LineString", s, 4);
        maskColumn(row, "Linear_Match_Arc", s, 16);
        maskColumn(row, "Linear_Match_Curve", s, 11);
        maskColumn(row, "Linear_Match_Chain", s, 12);
        maskColumn(row, "Linear_Match_Bspline", s, 27);
        // With this setting, linear features also take the shape columns, filling the same mask
        // entries as the shape case below.
        if (gSettings.config.bCheckShapesAsLinear) {
            maskColumn(row, "Shape_Match_Normal", s, 6);
            maskColumn(row, "Shape_Match_Complex", s, 14);
            maskColumn(row, "Shape_Match_Ellipse", s, 15);
        }
        break;
    case FEATURE_TYPE_SHAPE:
        maskColumn(row, "Shape_Match_Normal", s, 6);
        maskColumn(row, "Shape_Match_Complex", s, 14);
        maskColumn(row, "Shape_Match_Ellipse", s, 15);
        // Entry 27 is shared: linear features fill it from Linear_Match_Bspline, shapes from this
        // column.
        maskColumn(row, "Shape_Match_Bspline", s, 27);
        columnSwitch(row, "Shape_Match_FillType", s.fillToggle);
        columnSwitch(row, "Shape_Match_FillColour", s.fillColourToggle);
        if (columnInt(row, "Shape_FillType", number))
            y.isFilled = int32_t(number);
        if (columnInt(row, "Shape_FillColour", number))
            y.fillColour = uint32_t(number);
        break;
    case FEATURE_TYPE_TEXT:
        maskColumn(row, "Text_Match_Normal", s, 17);
        maskColumn(row, "Text_Match_Node", s, 7);
        maskColumn(row, "Text_Match_Dimension", s, 33);
        maskColumn(row, "Text_Match_Tag", s, 37);
        columnSwitch(row, "Text_Match_Width", s.textWidthToggle);
        columnSwitch(row, "Text_Match_Height", s.textHeightToggle);
        columnSwitch(row, "Text_Match_FontName", s.fontToggle);
        // The blank test matters, because atof of a blank text would give 0 and overwrite the
        // default width.
        if (columnText(row, "Text_FontWidth", text, 64) && !trim(text).empty())
            y.textWidth = std::atof(text.c_str());
        if (columnText(row, "Text_FontHeight", text, 64) && !trim(text).empty())
            y.textHeight = std::atof(text.c_str());
        if (columnText(row, "Text_FontName", text, 255)) {
            text = trim(text);
            if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
                // A font number: the name of that font in the active model
                // (the number itself when there is none).
                char name[TLTEXT_FONTNAME_SIZE * 3] = {};
                tlText_getFontNameFromNumA(name, std::atoi(text.c_str()), model);
                text = name;
            }
            copyField(y.fontName, sizeof(y.fontName), text);
        }
        break;
    default: break;
    }
}
}  // namespace

// Null settings give 0, a value that real settings cannot give because bit 4 is set in theirs.
uint32_t ftmIO_buildSpecialFlags(const TLLIB_SYMBOLOGYDIALOG* settings)
{
    return settings ? buildSpecialFlags(*settings) : 0;
}

// Sets and queries the target of the rows: mode 1 selects the database, mode 2 the dictionary, and
// other values change nothing. The return value is the state after the call, 1 for the database.
int ftmIO_isDBWrite(int mode)
{
    RowWriterState& w = rowWriter();
    if (mode == 1)
        w.toDatabase = true;
    else if (mode == 2)
        w.toDatabase = false;
    return w.toDatabase ? 1 : 0;
}

// Starts a new count of rows. The write mode is left as it is.
void ftmIO_resetRowCount(int total)
{
    rowWriter().rowsWritten = 0;
    rowWriter().rowTotal = total;
}

int ftmIO_getRowCount() { return rowWriter().rowsWritten; }

// Splits the key-in text over the four columns in pieces of 2000 UTF-16 units. A text of 4500
// units gives 2000, 2000 and 500 and leaves keyin4 untouched; what lies beyond 8000 units is not
// stored. The pieces are added to the caller's dynamic strings, which the caller frees.
int ftmIO_buildUserKeyinColumns(const char* text, char** keyin1, char** keyin2, char** keyin3, char** keyin4)
{
    if (!text || !keyin1 || !keyin2 || !keyin3 || !keyin4)
        return TLLIB_ERROR;
    std::u16string wide = tlConv_fromNarrow(removeLineEnds(text, std::string::npos));
    char** pieces[KEYIN_PIECES] = {keyin1, keyin2, keyin3, keyin4};
    for (int i = 0; i < KEYIN_PIECES; ++i) {
        size_t start = size_t(i) * KEYIN_PIECE;
        // The text is used up, so the remaining outputs stay as the caller set them. An empty text
        // stops here on the first pass.
        if (start >= wide.size())
            break;
        std::u16string piece = wide.substr(start, KEYIN_PIECE);
        tlStringDynamic_addA(pieces[i], tlConv_toNarrow(piece.c_str()).c_str());
    }
    return TLLIB_SUCCESS;
}

// Builds a list of "key=value;" items, each present just when its setting is on and, for some,
// when the feature type fits. The text is added to the caller's dynamic string, which the caller
// frees. With no items, or with a null argument, out stays untouched and the result is still
// success.
int ftmIO_buildElmTypeInfo(TChar** out, const TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!out || !record)
        return TLLIB_SUCCESS;
    const TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    std::string text;
    char buffer[64];
    if (s.userDataToggle) {
        // Four lower-case hex digits with leading zeros: 0x12 becomes "UDS=0012;". This item
        // stands before UDT because the reader needs the signature when it reaches UDT.
        std::snprintf(buffer, sizeof buffer, "UDS=%04x;", y.userDataSignature);
        text += buffer;
    }
    if (s.userDataContentToggle) {
        // The stored length is capped at the size of the field, so a larger value cannot make the
        // hex writer read past userData. Each byte takes two digits, hence length * 2 + 1 with the
        // terminator.
        size_t length = y.userDataLength < sizeof(y.userData) ? y.userDataLength : sizeof(y.userData);
        std::vector<TChar> hex(length * 2 + 1);
        tlMisc_writeHexString(hex.data(), y.userData, length);
        text += "UDC=\"" + tlConv_toNarrow(hex.data()) + "\";UDT=" + std::to_string(y.userDataMatchMode) + ";";
    }
    if (s.featureType == FEATURE_TYPE_CELL && s.dataFieldsToggle && y.cellDataFields[0]) {
        text += "EDF=\"" + std::string(y.cellDataFields, strnlen(y.cellDataFields, sizeof(y.cellDataFields))) + "\";";
        text += "EDFRegex=" + std::to_string(s.dataFieldRegex) + ";";
    }
    if ((s.featureType == FEATURE_TYPE_TEXT || s.featureType == FEATURE_TYPE_NOTE) && s.textStyleToggle &&
        !styleIsNone(y.textStyle)) {
        // ftmIO_readElmTypeInfo has the same table, and the two must agree. Overrides 0x41 give
        // "styleoverrides=font,just;". With none of the bits set the value is empty, and the
        // reader skips an item without a value.
        static const struct
        {
            const char* word;
            uint32_t bit;
        } words[] = {{"font", 0x1},  {"size", 0x2},  {"space", 0x4}, {"lstyp", 0x200}, {"colr", 0x8},
                     {"styl", 0x10}, {"chsp", 0x20}, {"just", 0x40}, {"line", 0x80},   {"othr", 0x100}};
        std::string list;
        for (const auto& w : words)
            if (y.styleOverrides & w.bit) {
                if (!list.empty())
                    list += ',';
                list += w.word;
            }
        text += "styleoverrides=" + list + ";";
    }
    if (s.featureType == FEATURE_TYPE_HATCH) {
        text += "HatchFlags=" + std::to_string(s.hatchFlags) + ";";
        // The cast to int writes large unsigned values as negative numbers: 0xFFFFFFFF goes out as
        // -1, and the reader's atoi and cast to uint32_t bring back the same value.
        if (s.hatchColourToggle)
            text += "HatchColour=" + std::to_string(int(y.hatchColour)) + ";";
        if (s.hatchWeightToggle)
            text += "HatchWeight=" + std::to_string(int(y.hatchWeight)) + ";";
        if (s.hatchStyleToggle)
            text += "HatchStyle=" + std::string(y.hatchStyle, strnlen(y.hatchStyle, sizeof(y.hatchStyle))) + ";";
    }
    if (s.modelNameToggle && y.modelName[0])
        text += "Model=\"" + std::string(y.modelName, strnlen(y.modelName, sizeof(y.modelName))) + "\";";
    if (!text.empty())
        tlStringDynamic_add(out, tlConv_fromNarrow(text).c_str());
    return TLLIB_SUCCESS;
}

namespace {
// Reads a fixed-size field, stopping at the terminator or at the end of the field, whichever comes
// first.
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

bool isTextLike(int type)
{
    return type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE;
}

// "range:" and the range lists that are on (the text ones only for text-like
// features), the scale lock, drafting by ranges and last the lists' regex
// level; empty when no list is on.
std::string rangeSection(const TLLIB_SYMBOLOGYDIALOG& s)
{
    int type = s.featureType;
    std::vector<std::string> ranges;
    // Adds "key=value" for a list that is switched on. The value must point to a field of
    // FEATURE_RANGE_SIZE bytes, since that is the bound used to read it.
    auto range = [&](bool on, const char* key, const char* value) {
        if (on)
            ranges.push_back(std::string(key) + "=" + fieldText(value, FEATURE_RANGE_SIZE));
    };
    range(s.levelRangeToggle, "lv", s.levelRange);
    range(s.colourRangeToggle, "co", s.colourRange);
    range(s.weightRangeToggle, "wt", s.weightRange);
    range(s.lineStyleRangeToggle, "lc", s.lineStyleRange);
    if (isTextLike(type)) {
        // Style names go through the CSV form, key included, so an item may come out quoted as a
        // whole. readRangeSection therefore strips the quotes before it looks for the key.
        if (s.textStyleRangeToggle)
            ranges.push_back(csv("st=" + fieldText(s.textStyleRange, FEATURE_RANGE_SIZE), u";", u"."));
        range(s.fontRangeToggle, "ft", s.fontRange);
        if (s.dimStyleRangeToggle)
            ranges.push_back(csv("sd=" + fieldText(s.dimStyleRange, FEATURE_RANGE_SIZE), u";", u"."));
        range(s.textWidthRangeToggle, "tw", s.textWidthRange);
        range(s.textHeightRangeToggle, "th", s.textHeightRange);
    }
    if ((type == FEATURE_TYPE_CELL || isTextLike(type)) && s.scaleLock)
        ranges.push_back("scalelock=" + std::to_string(int(s.scaleLock)));
    range(s.cellScaleXRangeToggle, "cx", s.cellScaleXRange);
    range(s.cellScaleYRangeToggle, "cy", s.cellScaleYRange);
    range(s.cellScaleZRangeToggle, "cz", s.cellScaleZRange);
    if (s.draftByRangesToggle)
        ranges.push_back("DraftByRanges=" + std::to_string(s.draftByRangesToggle));
    // A scale lock or drafting by ranges is also enough to make a section, as both are in the list
    // by now. The regex level is added after this test because it would otherwise produce a
    // section by itself.
    if (ranges.empty())
        return std::string();
    ranges.push_back("regex=" + std::to_string(s.rangeRegex));
    std::string joined;
    for (size_t i = 0; i < ranges.size(); ++i)
        joined += (i ? ";" : "") + ranges[i];
    // Level list 1-5 with regex level 0 gives "range:lv=1-5;regex=0;". The closing ";" and the one
    // that joins the next section leave an empty item between them, and this is where
    // readRangeSection stops.
    return "range:" + joined + ";";
}

// "props:": the font when it is checked, the font's group when the active
// model knows the font, the size limit.
std::string propsSection(const TLLIB_SYMBOLOGYDIALOG& s)
{
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    std::vector<std::string> props;
    if (s.fontToggle)
        props.push_back("ft=" + fieldText(y.fontName, sizeof(y.fontName)));
    // The group is looked up whenever there is a font name, even if the font itself is not
    // checked. If either lookup fails, the item is left out.
    if (y.fontName[0]) {
        int number = -1, group = -1;
        std::u16string font = tlConv_fromNarrow(fieldText(y.fontName, sizeof(y.fontName)));
        if (tlText_getFontNumFromNameAndModel(&number, font.c_str(), -1, tlDgnFile_getActiveModel(), false, false) ==
                TLLIB_SUCCESS &&
            tlText_getFontGroupByNumber(&group, number) == TLLIB_SUCCESS)
            props.push_back("ftgp=" + std::to_string(group));
    }
    if (s.sizeLimitToggle) {
        char number[64];
        // Printed without decimals, because readPropsSection splits the section at dots and a
        // fraction would be torn apart.
        std::snprintf(number, sizeof number, "%.0lf", s.sizeLimitIsMemory ? y.elementSizeKb : y.componentCount);
        props.push_back(std::string(s.sizeLimitIsMemory ? "maxsize=" : "maxcomps=") + number);
    }
    if (props.empty())
        return std::string();
    std::string joined;
    for (size_t i = 0; i < props.size(); ++i)
        joined += (i ? ". " : "") + props[i];
    return "props:" + joined + ". ";
}

// "tags:": the tag tests that are on and their regex level, quoted as one
// item; empty when none is on.
std::string tagsSection(const TLLIB_SYMBOLOGYDIALOG& s)
{
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    if (!s.tagCountToggle && !s.tagSetsToggle && !s.tagDefinitionsToggle && !s.tagSymbologyToggle &&
        !s.tagMacroToggle && !s.tagValuesToggle)
        return std::string();
    std::vector<std::string> tags;
    if (s.tagCountToggle) {
        TChar comparison[128] = {};
        tagValues_formatComparison(comparison, y.tagCountOperator, y.tagCount);
        tags.push_back("num=" + tlConv_toNarrow(comparison));
    }
    // A dot is passed as the trigger for the tag values, since readTagsSection splits at dots
    // outside quotes.
    if (s.tagSetsToggle)
        tags.push_back("set=" + csv(fieldText(y.tagSets, sizeof(y.tagSets)), u",", u"."));
    if (s.tagDefinitionsToggle)
        tags.push_back("def=" + csv(fieldText(y.tagDefinitions, sizeof(y.tagDefinitions)), u",", u"."));
    if (s.tagSymbologyToggle)
        tags.push_back("sym=" + csv(fieldText(y.tagFeature, sizeof(y.tagFeature)), u",", u"."));
    if (s.tagMacroToggle)
        tags.push_back("macro=" + csv(fieldText(y.tagMacro, sizeof(y.tagMacro)), u",", u"."));
    if (s.tagValuesToggle)
        tags.push_back("values=" + csv(fieldText(y.tagValues, sizeof(y.tagValues)), u"`", u"."));
    // Added after the tests that are on, so it does not appear without at least one of them.
    tags.push_back("regex=" + std::to_string(s.tagRegex));
    std::string joined;
    for (size_t i = 0; i < tags.size(); ++i)
        joined += (i ? ". " : "") + tags[i];
    // Here the whole list is formatted a second time, now against ";", the separator of the
    // sections. The reader undoes the two layers in reverse: sectionValue the outer one,
    // readTagsSection the inner one.
    return "tags:" + csv(joined, u";", nullptr) + ". ";
}

// "items:" with the item-type values when they are checked.
std::string itemsSection(const TLLIB_SYMBOLOGYDIALOG& s)
{
    if (!s.itemTypesToggle)
        return std::string();
    const ELEMENT_SYMBOLOGY& y = s.symbology;
    // Two layers of quoting as in the tags section, the inner one for the values and the outer one
    // for the section. ftmIO_readExtraInfo takes them off with sectionValue and then unquote.
    std::string item = "values=" + csv(fieldText(y.itemProperties, sizeof(y.itemProperties)), u"`", u".");
    return "items:" + csv(item, u";", nullptr) + ". ";
}
}  // namespace

// Joins the sections that are not empty with ";", in a fixed order with the ranges first. List 1-5
// at regex level 0 and key-in order 3 give "range:lv=1-5;regex=0;;cko:3. ". The caller owns and
// frees the string; with nothing to write it stays untouched.
int ftmIO_buildExtraInfo(TChar** out, const TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!out || !record)
        return TLLIB_SUCCESS;
    const TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    // A negative order means that none is set, and ftmIO_copyFeatureFromDB starts records with -1.
    // Order 0 is a real value and is written.
    std::string customOrder = s.keyinOrder >= 0 ? "cko:" + std::to_string(s.keyinOrder) + ". " : std::string();
    std::string text;
    for (const std::string& section : {rangeSection(s), customOrder, propsSection(s), tagsSection(s), itemsSection(s)})
        if (!section.empty())
            text += (text.empty() ? "" : ";") + section;
    if (!text.empty())
        tlStringDynamic_add(out, tlConv_fromNarrow(text).c_str());
    return TLLIB_SUCCESS;
}

// Applies the items of an ElmType_Info text to a record that already has its type and defaults.
// Keys are compared without case. Unknown keys, items without "=" and empty values are skipped, so
// the settings they would touch keep their values. Null or empty text is an error, which is why
// callers test for it first.
int ftmIO_readElmTypeInfo(const TChar* text, TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!text || !text[0] || !record)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    ELEMENT_SYMBOLOGY& y = s.symbology;
    for (std::string item : splitQuoted(tlConv_toNarrow(text), ';')) {
        item = cutBytes(item, 511);
        size_t equals = item.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = trim(item.substr(0, equals));
        // The split leaves the quotes on the items, so they come off here, after the blanks around
        // them.
        std::string value = unquote(trim(item.substr(equals + 1)));
        if (key.empty() || value.empty())
            continue;
        const char* k = key.c_str();
        if (strcasecmp(k, "UDS") == 0) {
            s.userDataToggle = 1;
            for (char& c : value)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            unsigned int id = 0;
            // Reads at most four hex digits, the width in which the builder writes the signature.
            std::sscanf(value.c_str(), "%04x", &id);
            y.userDataSignature = id;
            s.userDataType = comSymb_getUserDataTypeFromSig(id);
        } else if (strcasecmp(k, "UDC") == 0) {
            s.userDataContentToggle = 1;
            std::u16string hex = tlConv_fromNarrow(value);
            // Two digits make one byte, so the text is cut to what userData can hold before it is
            // decoded into that field.
            if (hex.size() > sizeof(y.userData) * 2)
                hex.resize(sizeof(y.userData) * 2);
            int count = 0;
            std::memset(y.userData, 0, sizeof(y.userData));
            tlMisc_readHexString(y.userData, hex.c_str(), &count);
            y.userDataLength = uint32_t(count);
        } else if (strcasecmp(k, "UDT") == 0) {
            y.userDataMatchMode = std::atoi(value.c_str());
            // Uses the signature that UDS stored, so UDS must come before UDT in the text, as the
            // builder writes it.
            y.thirdPartyType = comSymb_getThirdPartyType(y.userDataSignature);
        } else if (strcasecmp(k, "EDF") == 0)
            copyField(y.cellDataFields, 1024, value);
        else if (strcasecmp(k, "EDFRegex") == 0)
            s.dataFieldRegex = std::atoi(value.c_str());
        else if (strcasecmp(k, "Model") == 0) {
            s.modelNameToggle = 1;
            copyField(y.modelName, 512, value);
        } else if (strcasecmp(k, "HatchFlags") == 0)
            s.hatchFlags = uint16_t(std::atoi(value.c_str()));
        else if (strcasecmp(k, "HatchColour") == 0) {
            s.hatchColourToggle = 1;
            y.hatchColour = uint32_t(std::atoi(value.c_str()));
        } else if (strcasecmp(k, "HatchWeight") == 0) {
            s.hatchWeightToggle = 1;
            y.hatchWeight = uint32_t(std::atoi(value.c_str()));
        } else if (strcasecmp(k, "HatchStyle") == 0) {
            s.hatchStyleToggle = 1;
            copyField(y.hatchStyle, sizeof(y.hatchStyle), cutBytes(value, 255));
        } else if (strcasecmp(k, "styleoverrides") == 0) {
            static const struct
            {
                const char* word;
                uint32_t bit;
            } words[] = {{"font", 0x1},  {"size", 0x2},  {"space", 0x4}, {"lstyp", 0x200}, {"colr", 0x8},
                         {"styl", 0x10}, {"chsp", 0x20}, {"just", 0x40}, {"line", 0x80},   {"othr", 0x100}};
            // The item replaces the overrides as a set. Words are searched anywhere in the value,
            // in any order; this works because none of the words in the table is part of another.
            y.styleOverrides = 0;
            for (const auto& w : words)
                if (strcasestr(value.c_str(), w.word))
                    y.styleOverrides |= w.bit;
        }
    }
    return TLLIB_SUCCESS;
}

namespace {
// Reads one section value that the writer may have wrapped in double quotes
// (tags and items), from pos up to its ". " end; pos moves past the ";"
// that separates it from the next section.
std::string sectionValue(const std::string& text, size_t& pos)
{
    std::string value;
    // Enclosed form: a doubled quote stands for one quote, and a single one ends the value.
    // "set=""a.b"". regex=0" in its outer quotes gives set="a.b". regex=0, with the inner quotes
    // left for the split at dots.
    if (pos < text.size() && text[pos] == '"') {
        size_t i = pos + 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    value.push_back('"');
                    ++i;
                    continue;
                }
                break;
            }
            value.push_back(text[i]);
        }
        // Skips the ". " behind the closing quote up to the next ";". If the closing quote is
        // absent, pos is past the end here; find then returns npos and pos becomes the end of the
        // text.
        pos = i + 1;
        size_t next = text.find(';', pos);
        pos = next == std::string::npos ? text.size() : next + 1;
        return value;
    }
    // Unquoted: up to the ". ;" that precedes the next section, or the end.
    size_t end = std::string::npos;
    bool quoted = false;
    for (size_t i = pos; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (!quoted && text[i] == ';') {
            // A ";" ends the section just when the text before it, blanks aside, ends with a dot.
            // Other semicolons belong to the value.
            std::string before = trim(text.substr(pos, i - pos));
            if (!before.empty() && before.back() == '.') {
                end = i;
                break;
            }
        }
    }
    if (end == std::string::npos) {
        value = text.substr(pos);
        pos = text.size();
    } else {
        value = text.substr(pos, end - pos);
        pos = end + 1;
    }
    // Takes off the ". " that closes a section: "ft=abc. " becomes "ft=abc." and then "ft=abc".
    value = trim(value);
    if (!value.empty() && value.back() == '.')
        value.pop_back();
    // The section's CSV form doubles the quotes inside even when it does not
    // enclose the value.
    std::string undoubled;
    for (size_t i = 0; i < value.size(); ++i) {
        undoubled.push_back(value[i]);
        if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"')
            ++i;
    }
    return undoubled;
}

bool readRangeSection(const std::string& text, size_t& pos, TLLIB_SYMBOLOGYDIALOG& s)
{
    // Items separated by ";", an item that the writer quoted ("st=a.b")
    // taken whole; an item without "=" ends the section.
    while (pos <= text.size()) {
        std::string item;
        bool quoted = false;
        size_t i = pos;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c == '"')
                quoted = !quoted;
            if (c == ';' && !quoted)
                break;
            item.push_back(c);
        }
        // size() + 1 marks that the last item ran to the end of the text. After a closing ";" pos
        // equals size() instead, and one more pass reads an empty item that ends the section.
        pos = i < text.size() ? i + 1 : text.size() + 1;
        item = unquote(trim(item));
        size_t equals = item.find('=');
        // The regular end of the section: pos already stands behind the ";" of this item, at the
        // name of the next section.
        if (equals == std::string::npos)
            return true;
        std::string value = cutBytes(item.substr(equals + 1), FEATURE_RANGE_SIZE - 1);
        struct Key
        {
            const char* key;
            char* field;
            int32_t* toggle;
        };
        Key keys[] = {
            {"lv=", s.levelRange, &s.levelRangeToggle},           {"co=", s.colourRange, &s.colourRangeToggle},
            {"wt=", s.weightRange, &s.weightRangeToggle},         {"lc=", s.lineStyleRange, &s.lineStyleRangeToggle},
            {"st=", s.textStyleRange, &s.textStyleRangeToggle},   {"ft=", s.fontRange, &s.fontRangeToggle},
            {"sd=", s.dimStyleRange, &s.dimStyleRangeToggle},     {"tw=", s.textWidthRange, &s.textWidthRangeToggle},
            {"th=", s.textHeightRange, &s.textHeightRangeToggle}, {"cx=", s.cellScaleXRange, &s.cellScaleXRangeToggle},
            {"cy=", s.cellScaleYRange, &s.cellScaleYRangeToggle}, {"cz=", s.cellScaleZRange, &s.cellScaleZRangeToggle}};
        bool known = false;
        // The key alone switches it on, whatever the value. ftmIO_readExtraInfo switches it off
        // again if no range list turns out to be on.
        if (startsNoCase(item, "DraftByRanges=")) {
            s.draftByRangesToggle = 1;
            known = true;
        }
        for (const Key& key : keys)
            if (!known && startsNoCase(item, key.key)) {
                // Accepts a value that repeats its key: "sd=sd=abc" is stored as "abc".
                if (std::strcmp(key.key, "sd=") == 0 && startsNoCase(value, "sd="))
                    value = value.substr(3);
                *key.toggle = 1;
                copyField(key.field, FEATURE_RANGE_SIZE, value);
                known = true;
            }
        // Tested by its first letters, after the list keys. The same goes for "sca", which covers
        // the "scalelock=" of the builder.
        if (!known && startsNoCase(item, "reg")) {
            s.rangeRegex = std::atoi(value.c_str());
            known = true;
        }
        if (!known && startsNoCase(item, "sca")) {
            s.scaleLock = uint8_t(std::atoi(value.c_str()));
            known = true;
        }
        // An unknown key returns false, and this ends the reading of the whole text. Items read
        // before it stay in the record.
        if (!known)
            return false;
        if (pos > text.size())
            return true;
    }
    return true;
}

bool readPropsSection(const std::string& value, TLLIB_SYMBOLOGYDIALOG& s)
{
    // Splits "ft=abc. ftgp=2. maxcomps=500" at the dots into three items. An item without "=" or
    // with an unknown key returns false, with the items before it already applied.
    for (std::string item : splitQuoted(value, '.')) {
        item = trim(item);
        if (item.empty())
            continue;
        size_t equals = item.find('=');
        if (equals == std::string::npos)
            return false;
        std::string v = item.substr(equals + 1);
        if (startsNoCase(item, "ft=")) {
            // A font in the text also switches its check on, which matches the builder: it writes
            // "ft=" just when the check is on.
            s.fontToggle = 1;
            copyField(s.symbology.fontName, 256, cutBytes(v, 255));
        } else if (startsNoCase(item, "ftg"))
            s.symbology.fontType = std::atoi(v.c_str());
        else if (startsNoCase(item, "maxsize=")) {
            // The two limits share one switch, and sizeLimitIsMemory says which field holds the
            // number. If both keys occur, the later one decides.
            s.sizeLimitToggle = 1;
            s.sizeLimitIsMemory = 1;
            s.symbology.elementSizeKb = std::atof(v.c_str());
        } else if (startsNoCase(item, "maxcomps=")) {
            s.sizeLimitToggle = 1;
            s.sizeLimitIsMemory = 0;
            s.symbology.componentCount = std::atof(v.c_str());
        } else
            return false;
    }
    return true;
}

bool readTagsSection(const std::string& value, TLLIB_SYMBOLOGYDIALOG& s)
{
    ELEMENT_SYMBOLOGY& y = s.symbology;
    // The values kept their inner quotes through sectionValue, so a dot inside a quoted value does
    // not split it.
    for (std::string item : splitQuoted(value, '.')) {
        item = trim(item);
        if (item.empty())
            continue;
        size_t equals = item.find('=');
        if (equals == std::string::npos)
            return false;
        std::string key = trim(item.substr(0, equals));
        std::string v = unquote(trim(item.substr(equals + 1)));
        if (strcasecmp(key.c_str(), "num") == 0) {
            int op = 0;
            double number = 0;
            if (tagValues_parseComparison(&op, &number, tlConv_fromNarrow(v).c_str()) == TLLIB_SUCCESS) {
                y.tagCountOperator = op;
                y.tagCount = number;
            }
            // The check is switched on even if the comparison cannot be parsed; operator and
            // number then keep their earlier values.
            s.tagCountToggle = 1;
        } else if (strcasecmp(key.c_str(), "set") == 0) {
            s.tagSetsToggle = 1;
            copyField(y.tagSets, 256, v);
        } else if (strcasecmp(key.c_str(), "def") == 0) {
            s.tagDefinitionsToggle = 1;
            copyField(y.tagDefinitions, 256, v);
        } else if (strcasecmp(key.c_str(), "sym") == 0) {
            s.tagSymbologyToggle = 1;
            copyField(y.tagFeature, 256, v);
        } else if (strcasecmp(key.c_str(), "macro") == 0) {
            s.tagMacroToggle = 1;
            copyField(y.tagMacro, 256, v);
        } else if (strcasecmp(key.c_str(), "values") == 0) {
            s.tagValuesToggle = 1;
            copyField(y.tagValues, 512, v);
        } else if (strcasecmp(key.c_str(), "regex") == 0)
            s.tagRegex = std::atoi(v.c_str());
        else
            return false;
    }
    return true;
}
}  // namespace

// Reads the sections in the order of the text, each as a name, a colon and a body; the section
// readers move pos on to the next name. An unknown section or a bad item stops the loop, but what
// was read so far stays and the result is success. Null or empty text is an error.
int ftmIO_readExtraInfo(const TChar* text, TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!text || !text[0] || !record)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    std::string all = tlConv_toNarrow(text);
    size_t pos = 0;
    bool go = true;
    while (go && pos < all.size()) {
        // Skips separators left between sections, such as the second ";" after a range section and
        // blanks.
        while (pos < all.size() && (all[pos] == ';' || all[pos] == ' '))
            ++pos;
        size_t colon = all.find(':', pos);
        if (colon == std::string::npos)
            break;
        std::string name = trim(all.substr(pos, colon - pos));
        pos = colon + 1;
        if (strcasecmp(name.c_str(), "range") == 0)
            go = readRangeSection(all, pos, s);
        else if (strcasecmp(name.c_str(), "cko") == 0) {
            // atoi stops at the dot, so "3. ;props:" gives 3; pos then moves behind the ";".
            s.keyinOrder = std::atoi(all.c_str() + pos);
            size_t next = all.find(';', pos);
            pos = next == std::string::npos ? all.size() : next + 1;
        } else if (strcasecmp(name.c_str(), "props") == 0)
            go = readPropsSection(sectionValue(all, pos), s);
        else if (strcasecmp(name.c_str(), "tags") == 0)
            go = readTagsSection(sectionValue(all, pos), s);
        else if (strcasecmp(name.c_str(), "items") == 0) {
            std::string value = trim(sectionValue(all, pos));
            if (startsNoCase(value, "values=")) {
                s.itemTypesToggle = 1;
                // 7 is the length of "values=". sectionValue took off the outer quoting, and
                // unquote takes off that of the values.
                copyField(s.symbology.itemProperties, 768, unquote(trim(value.substr(7))));
            } else
                go = false;
        } else
            go = false;
    }
    // Drafting by ranges needs a range list that applies to the feature. This is tested after the
    // loop because it depends on all lists read.
    if (!anyRangeOn(s))
        s.draftByRangesToggle = 0;
    return TLLIB_SUCCESS;
}

// ---- rows ------------------------------------------------------------------------------------
namespace {
// The type codes that runInsert passes on beside each bound value.
constexpr Int16 COLUMN_TEXT = 12;
constexpr Int16 COLUMN_INTEGER = 4;

// The fields every row carries, as the row writers take them.
struct RowHead
{
    std::string name;
    std::string description;
    long flags;
    long id;
    long parentId;
};

// Copies the texts with the field size as bound. An entry without a parent gets parent id 0.
RowHead rowHead(const TLLIB_SYMBOLOGYFEATURE* record)
{
    const TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    return {std::string(s.name, strnlen(s.name, sizeof(s.name))),
            std::string(s.description, strnlen(s.description, sizeof(s.description))), long(record->flags),
            long(record->id), long(record->parent ? record->parent->id : 0)};
}

// Pads a dictionary row to its fourteen columns, so that the columns after the gap keep their
// places.
void writeEmptyColumns(int count)
{
    for (int i = 0; i < count; ++i)
        fDict_writeColumn(nullptr, nullptr);
}

// A group: its name, description, flags, type 0, id and parent id.
int exportGroupRow(const RowHead& head, const TChar* tableName)
{
    // The insert names just the five columns it fills. The dictionary has no names, so the same
    // row is written there by position: six values and eight empty columns make fourteen.
    if (rowWriter().toDatabase)
        return runInsert(tableName, {"Feature", "Description", "Flags", "Id", "ParentId"},
                         {dbText(head.name, 254), dbText(head.description, 254), dbNumber(head.flags),
                          dbNumber(head.id), dbNumber(head.parentId)},
                         {COLUMN_TEXT, COLUMN_TEXT, COLUMN_INTEGER, COLUMN_INTEGER, COLUMN_INTEGER});
    fDict_writeColumn(removeLineEnds(head.name.c_str(), std::string::npos).c_str(), nullptr);
    fDict_writeColumn(removeLineEnds(head.description.c_str(), std::string::npos).c_str(), nullptr);
    fDict_writeColumn(std::to_string(head.flags).c_str(), nullptr);
    fDict_writeColumn("0", nullptr);
    fDict_writeColumn(std::to_string(head.id).c_str(), nullptr);
    fDict_writeColumn(std::to_string(head.parentId).c_str(), nullptr);
    writeEmptyColumns(8);
    return TLLIB_SUCCESS;
}

// A separator: type -5, its id and parent id.
int exportSeparatorRow(const RowHead& head, const TChar* tableName)
{
    if (rowWriter().toDatabase)
        return runInsert(tableName, {"Type", "Id", "ParentId"},
                         {dbNumber(-5), dbNumber(head.id), dbNumber(head.parentId)},
                         {COLUMN_INTEGER, COLUMN_INTEGER, COLUMN_INTEGER});
    // Name, description and flags stay empty so that the type lands in the fourth column; 3 + 3 +
    // 8 gives fourteen.
    writeEmptyColumns(3);
    fDict_writeColumn("-5", nullptr);
    fDict_writeColumn(std::to_string(head.id).c_str(), nullptr);
    fDict_writeColumn(std::to_string(head.parentId).c_str(), nullptr);
    writeEmptyColumns(8);
    return TLLIB_SUCCESS;
}

// The Type column: the element type for the feature types that have one of
// their own, else the feature type negated.
long typeColumn(const TLLIB_SYMBOLOGYDIALOG& s)
{
    // The negative numbers are what ftmIO_copyFeatureFromDB turns back into a feature type, so a
    // new type without an element type needs a case there as well.
    switch (s.featureType) {
    case FEATURE_TYPE_CELL:
    case FEATURE_TYPE_LINEAR:
    case FEATURE_TYPE_SHAPE:
    case FEATURE_TYPE_TEXT:
    case FEATURE_TYPE_DIMENSION: return long(s.symbology.elmType);
    default: return -long(s.featureType);
    }
}

// The fourteen values of a feature's row, in column order.
std::vector<std::string> featureRowValues(const TLLIB_SYMBOLOGYFEATURE* record, const RowHead& head)
{
    const TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    TChar matchTypes[512] = {};
    comSymb_buildMatchTypesString(matchTypes, &s);
    TChar* elmTypeInfo = nullptr;
    TChar* extraInfo = nullptr;
    ftmIO_buildElmTypeInfo(&elmTypeInfo, record);
    ftmIO_buildExtraInfo(&extraInfo, record);
    // The whole key-in text is kept (four pieces, 8000 characters).
    std::string keyin = removeLineEnds(s.keyin, sizeof(s.keyin) - 1);
    // The pieces start as null, and those that the text does not reach stay null, which gives an
    // empty column below.
    char* pieces[4] = {};
    ftmIO_buildUserKeyinColumns(keyin.c_str(), &pieces[0], &pieces[1], &pieces[2], &pieces[3]);
    // Ten values here and four key-in pieces after them make fourteen. The order must match
    // ftmIO_columnNames, because exportFeatureRow pairs them by index.
    std::vector<std::string> values = {head.name,
                                       head.description,
                                       std::to_string(head.flags),
                                       std::to_string(typeColumn(s)),
                                       std::to_string(head.id),
                                       std::to_string(head.parentId),
                                       tlConv_toNarrow(matchTypes),
                                       std::to_string(long(int32_t(buildSpecialFlags(s)))),
                                       tlConv_toNarrow(elmTypeInfo),
                                       tlConv_toNarrow(extraInfo)};
    for (char* piece : pieces)
        values.push_back(piece ? piece : "");
    // The values hold copies by now, so the dynamic strings built above can be freed.
    tlStringDynamic_free(&elmTypeInfo);
    tlStringDynamic_free(&extraInfo);
    for (char*& piece : pieces)
        tlStringDynamic_freeA(&piece);
    return values;
}

// A feature: all fourteen columns.
int exportFeatureRow(const std::vector<std::string>& values, const TChar* tableName)
{
    // Dictionary columns are written by position, whole and without line ends; the lengths are cut
    // just for the database.
    if (!rowWriter().toDatabase) {
        for (const std::string& value : values)
            fDict_writeColumn(removeLineEnds(value.c_str(), std::string::npos).c_str(), nullptr);
        return TLLIB_SUCCESS;
    }
    std::vector<const char*> columns(ftmIO_columnNames, ftmIO_columnNames + 14);
    std::vector<std::u16string> bound;
    std::vector<Int16> types;
    for (size_t i = 0; i < values.size(); ++i) {
        // The indexes of Flags, Type, Id, ParentId and Special_Flags, which are bound as integers.
        // They have to follow any change in the column order.
        bool number = i == 2 || i == 3 || i == 4 || i == 5 || i == 7;
        // Feature and Description are cut to 254 units; the other columns are bound at full
        // length.
        bound.push_back(i < 2 ? dbText(values[i], 254) : dbText(values[i], std::u16string::npos));
        types.push_back(number ? COLUMN_INTEGER : COLUMN_TEXT);
    }
    return runInsert(tableName, columns, bound, types);
}
}  // namespace

// Writes one entry as a row and counts it. Null records, flagged ones, types outside 0 to 10 and a
// database write without a table name are skipped with success, so a caller cannot tell a skipped
// entry from a written one by the status.
int ftmIO_exportFeature(TLLIB_SYMBOLOGYFEATURE* record, const TChar* tableName)
{
    if (!record || (rowWriter().toDatabase && !tableName) || (record->flags & FEATURE_FLAG_FLAGGED))
        return TLLIB_SUCCESS;
    int type = record->settings.featureType;
    if (type < 0 || type > 10)
        return TLLIB_SUCCESS;
    RowHead head = rowHead(record);
    int status;
    // The group flag is tested before the type, so a group is written as a group whatever its
    // feature type says.
    if (record->flags & FEATURE_FLAG_GROUP)
        status = exportGroupRow(head, tableName);
    else if (type == FEATURE_TYPE_SEPARATOR)
        status = exportSeparatorRow(head, tableName);
    else
        status = exportFeatureRow(featureRowValues(record, head), tableName);
    // Skipped entries have returned before this point and failed ones are left out, so the count
    // covers just the rows that went out.
    if (status == TLLIB_SUCCESS)
        advanceProgress();
    return status;
}

namespace {
// Adapter for the list walk, which passes a single integer argument: the table name travels in it
// as a pointer and must outlive the walk.
int exportVisitor(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t table)
{
    ftmIO_exportFeature(entry, reinterpret_cast<const TChar*>(table));
    return 0;
}
}  // namespace

int ftmIO_exportFeatureList(TLLIB_SYMBOLOGYFEATURE* root, const TChar* tableName)
{
    if (!root)
        return TLLIB_SUCCESS;
    // A table root stands for its table: its rows are those below it.
    TLLIB_SYMBOLOGYFEATURE* first = root->parent ? root : root->firstChild;
    // An entry with a parent starts the walk at itself. A root without children gives no start,
    // and nothing is exported.
    if (first)
        featureTable_modifyFeatureList(first, exportVisitor, reinterpret_cast<intptr_t>(tableName));
    return TLLIB_SUCCESS;
}

// Joins the key-in columns of a row into the caller's dynamic string, which the caller frees. A
// filled UserKeyin column wins over the numbered ones. Returns the length in bytes, or 0 with
// keyin untouched when there is no text.
int ftmIO_readUserKeyinColumns(const MS_sqlda* row, char** keyin)
{
    if (!row || !keyin)
        return 0;
    std::string single;
    std::string joined;
    if (columnText(row, "UserKeyin", single, std::string::npos) && !single.empty())
        joined = single;
    else {
        static const char* const names[] = {"UserKeyin1", "UserKeyin2", "UserKeyin3", "UserKeyin4"};
        size_t previousLength = 0;
        for (const char* name : names) {
            std::string piece;
            // The first missing or empty piece ends the text, and later columns are not looked at.
            if (!columnText(row, name, piece, std::string::npos) || piece.empty())
                break;
            // Pieces of 253 characters come from writers that dropped the
            // blank at the cut.
            if (!joined.empty() && previousLength == 253 && joined.back() != ' ')
                joined += ' ';
            joined += piece;
            // Measured in UTF-16 units, not bytes, so that a piece with multibyte characters is
            // still recognised as 253 characters long.
            previousLength = tlConv_fromNarrow(piece).size();
        }
    }
    if (joined.empty())
        return 0;
    tlStringDynamic_addA(keyin, joined.c_str());
    return int(joined.size());
}

// Fills a record from a row in a fixed order: flags, type, defaults, match types, info texts,
// key-in. Later steps overwrite earlier ones, so the order decides which source wins. parentId may
// be null. The decimal characters matter just when both are given and differ.
int ftmIO_copyFeatureFromDB(TLLIB_SYMBOLOGYFEATURE* record, const MS_sqlda* row, int* parentId,
                            const TChar* storeDecimal, const TChar* processDecimal)
{
    if (!record || !row)
        return TLLIB_ERROR;
    // Wipes the whole record, links such as parent and firstChild included, so it must not belong
    // to a list yet.
    std::memset(record, 0, sizeof(*record));
    TLLIB_SYMBOLOGYDIALOG& s = record->settings;
    // Starting values for a row without a Type column: a linear feature with the element type of a
    // line.
    s.featureType = FEATURE_TYPE_LINEAR;
    s.symbology.elmType = ELMTYPE_Line;
    s.keyinOrder = -1;

    std::string text;
    if (columnText(row, "Feature", text, 254))
        copyField(s.name, sizeof(s.name), text);
    // A column of that name, which no writer of ours produces, names the
    // feature when a row carries it.
    if (columnText(row, "ExtraInfo.Range", text, 254))
        copyField(s.name, sizeof(s.name), text);
    if (columnText(row, "Description", text, 255))
        copyField(s.description, sizeof(s.description), text);
    // The value used when the column is missing or blank: bits 0, 2 and 4, which readSpecialFlags
    // turns into an open element, a graphic cell and mode 1 for both scales.
    long special = 0x15;
    columnInt(row, "Special_Flags", special);
    readSpecialFlags(s, uint32_t(special));
    long flags = 0;
    if (columnInt(row, "Flags", flags))
        record->flags = uint32_t(flags);
    long type = 0;
    if (columnInt(row, "Type", type)) {
        if (type >= 0) {
            s.symbology.elmType = uint32_t(type);
            if (type <= 110)
                feature_setElmTypeMask(&s);
            // Bit 0 of the special flags says whether the element is open and takes part in
            // choosing the feature type, so Special_Flags has to be read before Type.
            s.featureType = FEATURE_TYPE(feature_getFeatureType(int(type), (special & 1) != 0));
        } else {
            // Undoes the negation of typeColumn: -5 becomes feature type 5. Numbers outside the
            // list fall back to linear.
            switch (type) {
            case -4:
            case -5:
            case -7:
            case -8:
            case -9:
            case -10: s.featureType = FEATURE_TYPE(-type); break;
            default: s.featureType = FEATURE_TYPE_LINEAR; break;
            }
            s.symbology.elmType = 0;
        }
    }
    // Applied after the type is known and before the match types and texts, so that what the row
    // says replaces the defaults.
    feature_setDefaultOptions(record, false, false, false, false, false, false);
    // A negative Type names a feature type without an element type of its
    // own: the element type stays 0 whatever the defaults chose.
    if (type < 0)
        s.symbology.elmType = 0;
    long id = 0;
    if (columnInt(row, "Id", id))
        record->id = int32_t(id);
    long parent = 0;
    columnInt(row, "ParentId", parent);
    if (parentId)
        *parentId = int(parent);
    // A group has no match settings; name, flags and ids are all it needs, and its database row
    // has no values in the later columns.
    if (record->flags & FEATURE_FLAG_GROUP)
        return TLLIB_SUCCESS;

    // Null here means that the table has no such column, the mark of the older schema. An empty
    // cell comes back as an empty text and is read in the current form.
    const TChar* matchTypes = columnValue(row, "Match_Types");
    if (matchTypes)
        comSymb_buildMatchTypesFromString(matchTypes, &s);
    else if (s.featureType > 5)
        return TLLIB_ERROR;  // an older-schema row knows no such type
    else
        readOlderSchemaColumns(row, s);

    if (const TChar* info = columnValue(row, "ElmType_Info"); info && info[0])
        ftmIO_readElmTypeInfo(info, record);
    s.symbology.cellGeometryChecksum = 0;
    s.symbology.cellChecksumExtra = 0;
    if (const TChar* info = columnValue(row, "Extra_Info"); info && info[0])
        ftmIO_readExtraInfo(info, record);

    char* keyin = nullptr;
    if (ftmIO_readUserKeyinColumns(row, &keyin) > 0) {
        copyField(s.keyin, sizeof(s.keyin), keyin);
        std::u16string wide = tlConv_fromNarrow(s.keyin);
        // Compares the first characters. If they are equal or one is not given, null is passed for
        // both and no conversion is asked for.
        bool differ = storeDecimal && processDecimal && storeDecimal[0] != processDecimal[0];
        featureKeyin_getDialogFromKeyin(&s, wide.c_str(), gSettings.config.bCheckShapesAsLinear != 0, false, false,
                                        differ ? storeDecimal : nullptr, differ ? processDecimal : nullptr);
    }
    tlStringDynamic_freeA(&keyin);
    // Writes the key-in anew from the settings, also for rows without one, so the text in the
    // record is the one these settings give and not the row's own.
    featureKeyin_getKeyinFromDialog(&s, s.keyin);
    return TLLIB_SUCCESS;
}

// Reads the row into a temporary record and adds a new entry under root from its settings, parent
// id and flags. Returns the new entry, or null if the row cannot be read or the entry cannot be
// added; count, which may be null, then stays unchanged.
TLLIB_SYMBOLOGYFEATURE* ftmIO_importFeature(TLLIB_SYMBOLOGYFEATURE* root, const MS_sqlda* row, int* count)
{
    if (!root || !row)
        return nullptr;
    FeatureRecordPtr temporary(feature_allocRecord());
    if (!temporary)
        return nullptr;
    int parentId = 0;
    TLLIB_SYMBOLOGYFEATURE* added = nullptr;
    if (ftmIO_copyFeatureFromDB(temporary.get(), row, &parentId, nullptr, nullptr) == TLLIB_SUCCESS) {
        added = feature_addNew(root, &temporary->settings, parentId, temporary->flags);
        if (added) {
            // Run after each added entry, so the list ids are brought up to date before the next
            // row names its parent.
            featureTable_addListIds(root);
            if (count)
                ++*count;
        }
    }
    return added;
}

// Looks for the table where the current storage mode keeps it: a discipline file in native mode,
// the database in database mode. Each needs its login flag as well; without it, or with an empty
// name, the answer is false. featureTable selects between feature tables and other tables.
bool ftmIO_findTable(const TChar* tableName, bool featureTable)
{
    if (!tableName || !tableName[0])
        return false;
    // Native storage tells the two kinds of table apart by the file type, "dict" for feature
    // tables and "xml" for the others.
    if (gSettings.biDisciplineLogin && gSettings.storageMode == StorageMode_Native) {
        return disciplineFile_find(tableName, featureTable ? u"dict" : u"xml");
    }
    if (gSettings.biDatabaseLogin && gSettings.storageMode == StorageMode_Database)
        return featureTable ? server_findFeatureTable(tableName) : tlDB_findTable(tableName);
    return false;
}
