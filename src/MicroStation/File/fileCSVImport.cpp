// fileCSV: the CSV and fixed-width import - lines into rows, cells into
// feature settings by their field codes, rows into a temporary table that
// is pasted below the feature selected in the editor.
//
// Lines are read whole and cells are never cut on reading: every value
// keeps its own field's limit when it is stored (a name 254 characters, a
// key-in 8,191), so that rows written by the export, whose cells can be
// long, read back as one row each.
#include "fileCSV.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbMatchTypes.h"
#include "conform.h"
#include "conformDialog.h"
#include "dialog.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fileImport.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlColor.h"
#include "mdlFileDialog.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "tagValuesText.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlStringAsList.h"
#include "tlStringFixed.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tools.h"

namespace {
using U16 = std::u16string;
using Settings = TLLIB_SYMBOLOGYDIALOG;

// Bytes kept of a row's last cell, which readRow may use as a group name.
constexpr int LAST_CELL_LIMIT = 255;
// The limit for names and descriptions in bytes, without the terminator, so the fields behind them
// hold at least 255.
constexpr int GROUP_NAME_LIMIT = 254;

bool isBlank(TChar c) { return c == u' ' || c == u'\t'; }

// Text that holds nothing but blanks and tabs comes back empty. Other white space, such as a line
// end, stays.
std::string trimBlanks(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Blanks and tabs removed at both ends, and a single quote around the text.
std::string trimmedCell(const char* cell)
{
    std::string t = trimBlanks(cell);
    // The size test keeps a cell that is one lone quote from being taken as both ends of a pair.
    // Blanks inside the quotes go as well: ' Road ' in quotes gives Road.
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'')
        t = trimBlanks(t.substr(1, t.size() - 2));
    return t;
}

// Copies at most limit characters and the terminator.
void copyField(char* field, const std::string& text, size_t limit)
{
    // The limit counts bytes and leaves out the terminator, so field must have room for limit + 1
    // bytes. Longer text is cut without notice.
    size_t n = std::min(text.size(), limit);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}
// For a real array the limit comes from its size, so the terminator fits whatever the length of
// the text. A char pointer doesn't match this form and needs the one with an explicit limit.
template <size_t N>
void copyField(char (&field)[N], const std::string& text)
{
    copyField(field, text, N - 1);
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    // An empty prefix matches every text. setCascade relies on this: once its prefix is empty, its
    // climb through the groups ends.
    size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A letter (A-Z, a-z or a character code 128 to 165) or a digit.
bool isPlainChar(unsigned char c) { return std::isalnum(c) || (c >= 128 && c <= 165); }

// Tells a single name or number from a list: "10" and "Road1" are plain, while "10-20", "A,B" and
// "Road 1" are not, because of the dash, the comma and the blank. The setters treat a cell that
// isn't plain as a possible range list. An empty cell counts as plain.
bool isPlain(const std::string& cell)
{
    return std::all_of(cell.begin(), cell.end(), [](char c) { return isPlainChar(static_cast<unsigned char>(c)); });
}

// One sign is allowed, but at least one digit must follow: "-5" is a whole number, "-" and "1.5"
// are not. setFeatureType and setElementType depend on "-" failing here, as they give it a meaning
// of its own.
bool isWholeNumber(const std::string& cell)
{
    std::string t = trimBlanks(cell);
    size_t start = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    return t.size() > start && std::all_of(t.begin() + start, t.end(), [](char c) { return std::isdigit(c); });
}

// Numbers are read from the start of the cell; text after them is ignored.
int readInt(const std::string& cell) { return std::atoi(cell.c_str()); }
double readDouble(const std::string& cell) { return std::atof(cell.c_str()); }

// ---- cells and the value-and-range form -------------------------------------------------------
struct ValueRange
{
    std::string value;
    std::string range;
};

// Splits a cell in the value-and-range form into its two parts. On false, out is left as it was,
// so callers can go on to try other forms of the same cell.
bool readValueRange(const std::string& cell, ValueRange* out)
{
    U16 w = tlConv_fromNarrow(cell);
    if (!fileCSV_isValueAndRangeString(w.c_str(), nullptr, nullptr))
        return false;
    // Neither part can be longer than the cell it comes from, so the cell's length plus a
    // terminator is enough for each buffer.
    U16 value(w.size() + 1, u'\0'), range(w.size() + 1, u'\0');
    int found = 0;
    if (fileCSV_readValueAndRangeString(w.c_str(), value.data(), range.data(), &found, nullptr, nullptr) != 0 || !found)
        return false;
    out->value = tlConv_toNarrow(value.c_str());
    out->range = tlConv_toNarrow(range.c_str());
    return true;
}

struct NumericRange
{
    int low = 0;
    int high = 0;
};
// Gives the lowest and highest value of a numeric list. The bounds mean something only on true,
// and a blank cell is false.
bool readNumericRange(const std::string& cell, NumericRange* out)
{
    U16 w = tlConv_fromNarrow(trimBlanks(cell));
    return !w.empty() && tlStringAsList_isValidNumericRange(w.c_str(), &out->low, &out->high);
}

// ---- what a cell changes ----------------------------------------------------------------------
// One cell being applied: the settings, the row's state and the cell.
struct Cell
{
    // Both are references into the caller's data, so a setter's writes to them last after the Cell
    // is gone. The text is a copy.
    Settings& s;
    FILECSV_IMPORT_ROW& row;
    std::string text;
    bool wildcardZero() const { return row.wildcardLevel == 0; }
    // The type that a settings cell implies, when the file has no type column.
    void typeIs(int featureType) const
    {
        // A type column in the file wins over the implied type, whichever of the two columns comes
        // first. Without one, the last cell that implies a type decides.
        if (row.noTypeColumn)
            s.featureType = featureType;
    }
    ELEMENT_SYMBOLOGY& sym() const { return s.symbology; }
};

// A range list needs both switches: the one of its own attribute and the common one for drafting
// by ranges. Setting them in one place keeps them in step.
void rangeOn(Settings& s, int32_t& toggle)
{
    toggle = 1;
    s.draftByRangesToggle = 1;
}

bool closedAsLinear() { return gSettings.config.bCheckShapesAsLinear != 0; }

// The setters' results are added up by readRow: 1 for a cell that gives the row a setting, 0 for
// one that only names or places it. A row whose total is 0 becomes a group, so a name must return
// 0.
int setName(Cell& c)
{
    copyField(c.s.name, trimmedCell(c.text.c_str()), GROUP_NAME_LIMIT);
    return 0;
}

int setDescription(Cell& c)
{
    copyField(c.s.description, trimmedCell(c.text.c_str()), GROUP_NAME_LIMIT);
    return 0;
}

int setLevel(Cell& c)
{
    c.s.levelToggle = 1;
    copyField(c.sym().levelName, c.text);
    // The cell is read as a list only when no column of its own supplies the level range. "10-20"
    // is then kept both as level name and as range, "10" is looked up as a level code and replaced
    // by the name of that level, and a plain word stays the name already copied above.
    if (c.wildcardZero() && c.row.noLevelRange) {
        if (!isPlain(c.text)) {
            copyField(c.s.levelRange, c.text);
            rangeOn(c.s, c.s.levelRangeToggle);
        } else if (isWholeNumber(c.text)) {
            char name[1024] = {};
            tlLevel_getNameFromLevelCodeA(name, static_cast<UInt32>(readInt(c.text)), mdlModelRef_getActive(), false,
                                          false);
            copyField(c.sym().levelName, name);
        }
    }
    return 1;
}

// A range list for a numeric attribute (colour, weight) when the cell
// holds one: the value-and-range form or a numeric range whose lowest
// value is below its highest.
template <class ReadValue>
void readNumericWithRange(Cell& c, char* range, int32_t& rangeToggle, ReadValue readValue)
{
    ValueRange vr;
    NumericRange nr;
    // The value-and-range form is tried first, as its value must be read again without the range.
    // For a plain numeric range the caller's first reading of the whole cell stands and just the
    // list is added.
    if (readValueRange(c.text, &vr)) {
        readValue(vr.value);
        copyField(range, vr.range, 255);
        // The limit of 255 means that every range field passed in must hold 256 bytes.
        rangeOn(c.s, rangeToggle);
    } else if (readNumericRange(c.text, &nr) && nr.low < nr.high) {
        // The test for low below high keeps a single number from switching on drafting by ranges:
        // "3-7" is stored as a range, "5" is not.
        copyField(range, trimBlanks(c.text), 255);
        rangeOn(c.s, rangeToggle);
    }
}

int setColour(Cell& c)
{
    auto read = [&c](const std::string& text) {
        U16 w = tlConv_fromNarrow(text);
        tlSymb_getColourFromString(&c.sym().colour, c.sym().colourRgb, w.c_str());
    };
    // The whole cell is read first, so the colour is set even when no range is found.
    // readNumericWithRange may call the same reader again with the value part alone.
    read(c.text);
    c.s.colourToggle = 1;
    // The colour's range test is the opposite of the weight's, as the
    // stored rule has it.
    if (!c.wildcardZero() && c.row.noColourRange)
        readNumericWithRange(c, c.s.colourRange, c.s.colourRangeToggle, read);
    return 1;
}

// Works as setColour does, with a weight in place of the colour: read the whole cell, then look
// for a range. The range is looked for under wildcard level 0 and when the file has no weight
// range column.
int setWeight(Cell& c)
{
    auto read = [&c](const std::string& text) {
        U16 w = tlConv_fromNarrow(text);
        tlSymb_getWeightFromString(&c.sym().weight, w.c_str());
    };
    read(c.text);
    c.s.weightToggle = 1;
    if (c.wildcardZero() && c.row.noWeightRange)
        readNumericWithRange(c, c.s.weightRange, c.s.weightRangeToggle, read);
    return 1;
}

int setLineStyle(Cell& c)
{
    c.s.lineStyleToggle = 1;
    copyField(c.sym().lineStyle, c.text);
    // A cell that isn't plain is kept as name and as range. A plain word goes through the style
    // lookup, which rewrites the name, while a whole number stays as typed.
    if (c.wildcardZero() && c.row.noStyleRange) {
        if (!isPlain(c.text)) {
            copyField(c.s.lineStyleRange, c.text);
            rangeOn(c.s, c.s.lineStyleRangeToggle);
        } else if (!isWholeNumber(c.text)) {
            U16 w = tlConv_fromNarrow(c.text);
            tlSymb_getStyleAsStringA(c.sym().lineStyle, w.c_str());
        }
    }
    return 1;
}

// Text and dimension styles: a name with its range list by the same rule.
void readStyleName(Cell& c, char* name, size_t nameLimit, char* range, int32_t& rangeToggle, bool noRange)
{
    ValueRange vr;
    if (c.wildcardZero() || noRange) {
        copyField(name, c.text, nameLimit);
        if (!isPlain(c.text) && noRange == false) {
            copyField(range, c.text, 255);
            rangeOn(c.s, rangeToggle);
        }
    } else if (readValueRange(c.text, &vr)) {
        copyField(name, vr.value, nameLimit);
        copyField(range, vr.range, 255);
        rangeOn(c.s, rangeToggle);
    } else if (c.text.find(',') != std::string::npos) {
        // The first entry of a comma list becomes the style and the whole list the range: "A,B,C"
        // gives the name A and the range "A,B,C", so the range still includes A.
        copyField(name, trimBlanks(c.text.substr(0, c.text.find(','))), nameLimit);
        copyField(range, c.text, 255);
        rangeOn(c.s, rangeToggle);
    } else
        copyField(name, c.text, nameLimit);
}

int setTextStyle(Cell& c)
{
    // With W0 the cell goes to the range only when the file has a "Text
    // Style Range" column, as the stored rule has it.
    ValueRange vr;
    // Reading splits on the wildcard level and on whether a range column exists. When the level
    // isn't 0 and there is such a column, readStyleName separates the name from its list.
    if (c.wildcardZero() || c.row.noTextStyleRange) {
        copyField(c.sym().textStyle, c.text);
        if (!c.row.noTextStyleRange && !isPlain(c.text)) {
            copyField(c.s.textStyleRange, c.text);
            rangeOn(c.s, c.s.textStyleRangeToggle);
        }
    } else
        readStyleName(c, c.sym().textStyle, sizeof c.sym().textStyle - 1, c.s.textStyleRange, c.s.textStyleRangeToggle,
                      false);
    // A list such as ",B" leaves an empty name. Neither the toggle nor the text type is then set,
    // though the cell still counts as a setting.
    if (c.sym().textStyle[0]) {
        c.s.textStyleToggle = 1;
        c.typeIs(FEATURE_TYPE_TEXT);
    }
    return 1;
}

int setDimStyle(Cell& c)
{
    if (c.wildcardZero() || c.row.noDimStyleRange) {
        copyField(c.sym().dimStyle, c.text);
        // Here a cell that isn't plain fills the range when the file has no dimension style range
        // column, the reverse of the test in setTextStyle. Keep the two apart when changing
        // either.
        if (c.row.noDimStyleRange && !isPlain(c.text)) {
            copyField(c.s.dimStyleRange, c.text);
            rangeOn(c.s, c.s.dimStyleRangeToggle);
        }
    } else
        readStyleName(c, c.sym().dimStyle, sizeof c.sym().dimStyle - 1, c.s.dimStyleRange, c.s.dimStyleRangeToggle,
                      false);
    if (c.sym().dimStyle[0]) {
        c.s.dimStyleToggle = 1;
        c.typeIs(FEATURE_TYPE_DIMENSION);
    }
    return 1;
}

// A text size with its range: the value-and-range form, or a numeric range
// (a single number included) copied as the range.
void readTextSize(Cell& c, const std::string& text, double& size, char* range, int32_t& rangeToggle)
{
    ValueRange vr;
    NumericRange nr;
    if (readValueRange(text, &vr)) {
        size = readDouble(vr.value);
        copyField(range, vr.range, 255);
        rangeOn(c.s, rangeToggle);
        return;
    }
    // Reading stops at the first character that isn't part of the number, so "2-4" gives the size
    // 2 and, below, the range "2-4". No low-below-high test is made here, unlike for colours and
    // weights.
    size = readDouble(text);
    if (readNumericRange(text, &nr)) {
        copyField(range, trimBlanks(text), 255);
        rangeOn(c.s, rangeToggle);
    }
}

// Width and height share readTextSize and differ in the fields they fill. Both imply a text
// feature when the file has no type column.
int setTextWidth(Cell& c)
{
    readTextSize(c, c.text, c.sym().textWidth, c.s.textWidthRange, c.s.textWidthRangeToggle);
    c.s.textWidthToggle = 1;
    c.typeIs(FEATURE_TYPE_TEXT);
    return 1;
}

int setTextHeight(Cell& c)
{
    readTextSize(c, c.text, c.sym().textHeight, c.s.textHeightRange, c.s.textHeightRangeToggle);
    c.s.textHeightToggle = 1;
    c.typeIs(FEATURE_TYPE_TEXT);
    return 1;
}

// The number after the first occurrence of a key, blanks dropped.
double numberAfter(const std::string& text, size_t position) { return readDouble(trimBlanks(text.substr(position))); }

// One part of a scale: a value-and-range cell (its range into the list
// when given) or the number as written.
double scalePart(Cell& c, const std::string& part, char* range, int32_t* rangeToggle, bool normalise)
{
    ValueRange vr;
    if (!readValueRange(part, &vr))
        return readDouble(trimBlanks(part));
    // The value is returned in either case; the range is stored only when the caller passes both a
    // field and its toggle. Cell scales ask for the list to be normalised, text scales keep it as
    // written.
    if (range && rangeToggle) {
        copyField(range, vr.range, 255);
        if (normalise)
            tlStringFixed_listFormatDoubleRangeA(range, false);
        rangeOn(c.s, *rangeToggle);
    }
    return readDouble(vr.value);
}

int setTextScale(Cell& c)
{
    const std::string& t = c.text;
    ELEMENT_SYMBOLOGY& sym = c.sym();
    std::string upper = t;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char ch) { return std::toupper(ch); });
    // The forms are tried in a fixed order and the first match ends the search. Only a small x
    // splits the cell, so the capital X of "TX=" doesn't: "2x3" gives width 2 and height 3,
    // "TX=2.5" gives 2.5 for both, and a bare "2" gives 2 for both.
    size_t x = t.find('x');
    if (x != std::string::npos) {
        sym.textWidth = scalePart(c, t.substr(0, x), c.s.textWidthRange, &c.s.textWidthRangeToggle, false);
        sym.textHeight = scalePart(c, t.substr(x + 1), c.s.textHeightRange, &c.s.textHeightRangeToggle, false);
    } else if (startsWithNoCase(t, "w = "))
        sym.textWidth = numberAfter(t, 4);
    else if (startsWithNoCase(t, "h = "))
        sym.textHeight = numberAfter(t, 4);
    else if (t.find("TX=") != std::string::npos)
        sym.textWidth = sym.textHeight = numberAfter(t, t.find("TX=") + 3);
    else if (t.find("TW=") != std::string::npos || t.find("TH=") != std::string::npos) {
        // The two keys are looked up separately, so they may come in either order and one may be
        // missing. A missing one leaves its size as it was.
        if (t.find("TW=") != std::string::npos)
            sym.textWidth = numberAfter(t, t.find("TW=") + 3);
        if (t.find("TH=") != std::string::npos)
            sym.textHeight = numberAfter(t, t.find("TH=") + 3);
    } else
        sym.textWidth = sym.textHeight = readDouble(trimBlanks(t));
    // Width and height are switched on one by one, so "w = 2" alone turns on the width and leaves
    // the height off. A size of 0 or text that isn't a number turns on nothing.
    if (sym.textHeight > 0) {
        c.s.textHeightToggle = 1;
        c.typeIs(FEATURE_TYPE_TEXT);
    }
    if (sym.textWidth > 0) {
        c.s.textWidthToggle = 1;
        c.typeIs(FEATURE_TYPE_TEXT);
    }
    return 1;
}

int setFont(Cell& c)
{
    ELEMENT_SYMBOLOGY& sym = c.sym();
    ValueRange vr;
    NumericRange nr;
    if (c.wildcardZero() || c.row.noFontRange) {
        copyField(sym.fontName, c.text);
        if (c.row.noFontRange && !isPlain(c.text)) {
            copyField(c.s.fontRange, c.text);
            rangeOn(c.s, c.s.fontRangeToggle);
        }
    } else if (readValueRange(c.text, &vr)) {
        // The value part may be given in any form the font lookup takes, and the lookup writes the
        // name into the settings. It needs the active model, as does the lookup by number below.
        U16 w = tlConv_fromNarrow(vr.value);
        comSymb_getFontFromString(nullptr, sym.fontName, w.c_str(), mdlModelRef_getActive());
        copyField(c.s.fontRange, vr.range);
        rangeOn(c.s, c.s.fontRangeToggle);
    } else if (readNumericRange(c.text, &nr)) {
        // The leading number picks the font: "3-7" stores the name of font 3 and keeps "3-7" as
        // the range, while "3" stores the name alone.
        tlText_getFontNameFromNumA(sym.fontName, readInt(trimBlanks(c.text)), mdlModelRef_getActive());
        if (nr.low < nr.high) {
            copyField(c.s.fontRange, trimBlanks(c.text));
            rangeOn(c.s, c.s.fontRangeToggle);
        }
    } else
        copyField(sym.fontName, c.text);
    // The toggle follows the name that was found, not the cell, so a lookup that leaves the name
    // empty doesn't switch the font on.
    if (sym.fontName[0]) {
        c.s.fontToggle = 1;
        c.typeIs(FEATURE_TYPE_TEXT);
    }
    return 1;
}

int setJustification(Cell& c)
{
    c.sym().textJustification = readInt(c.text);
    c.typeIs(FEATURE_TYPE_TEXT);
    return 1;
}

int setLineSpacing(Cell& c)
{
    c.s.lineSpacingToggle = 1;
    c.sym().lineSpacing = readDouble(c.text);
    c.sym().lineSpacingType = 0;
    c.typeIs(FEATURE_TYPE_TEXT);
    return 1;
}

// A cell that is empty after its blanks and quotes are removed turns on neither the toggle nor the
// cell type, but it still counts as a setting of the row.
int setCellName(Cell& c)
{
    copyField(c.sym().cellName, trimmedCell(c.text.c_str()));
    if (c.sym().cellName[0]) {
        c.s.cellNameToggle = 1;
        c.typeIs(FEATURE_TYPE_CELL);
    }
    return 1;
}

int setCellScale(Cell& c)
{
    const std::string& t = c.text;
    double* scale = c.sym().cellScale;
    // The three arrays run in the order X, Y, Z, the same as cellScale, so one axis number picks
    // the scale, its range, its toggle and its key.
    char* ranges[3] = {c.s.cellScaleXRange, c.s.cellScaleYRange, c.s.cellScaleZRange};
    int32_t* toggles[3] = {&c.s.cellScaleXRangeToggle, &c.s.cellScaleYRangeToggle, &c.s.cellScaleZRangeToggle};
    const char* keys[3] = {"X=", "Y=", "Z="};
    bool keyed = false;
    for (const char* key : keys)
        keyed = keyed || t.find(key) != std::string::npos;
    if (keyed) {
        for (int axis = 0; axis < 3; ++axis) {
            size_t at = t.find(keys[axis]);
            if (at == std::string::npos)
                continue;
            // The key is two characters long, hence the step of 2.
            std::string part = trimBlanks(t.substr(at + 2));
            // The axis's value ends where the next key begins.
            size_t end = std::string::npos;
            // In "X=2 Y=3" the part for X is "2 Y=3"; the nearest key in it is "Y=" at 2, which
            // leaves "2 " to be read as 2. When no key follows, end stays at npos and substr takes
            // the rest. An axis without a key keeps its scale.
            for (const char* key : keys)
                end = std::min(end, part.find(key));
            scale[axis] = scalePart(c, part.substr(0, end), ranges[axis], toggles[axis], true);
        }
    } else if (t.find('x') == std::string::npos)
        scale[0] = scale[1] = scale[2] = readDouble(trimBlanks(t));
    else {
        size_t start = 0;
        for (int axis = 0; axis < 3 && start != std::string::npos + 1; ++axis) {
            size_t end = t.find('x', start);
            scale[axis] = scalePart(c, t.substr(start, end == std::string::npos ? std::string::npos : end - start),
                                    ranges[axis], toggles[axis], true);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    int32_t* axisToggles[3] = {&c.s.cellScaleXToggle, &c.s.cellScaleYToggle, &c.s.cellScaleZToggle};
    // Each axis is switched on by its own scale, so an axis left at 0 stays off while the others
    // work.
    for (int axis = 0; axis < 3; ++axis)
        if (scale[axis] > 0) {
            *axisToggles[axis] = 1;
            c.typeIs(FEATURE_TYPE_CELL);
        }
    return 1;
}

int setCellLibrary(Cell& c)
{
    copyField(c.sym().cellLibrary, trimmedCell(c.text.c_str()));
    if (c.sym().cellLibrary[0]) {
        c.s.cellLibraryToggle = 1;
        c.typeIs(FEATURE_TYPE_CELL);
    }
    return 1;
}

// Sets the element-type mask from a list of types (with "," or "-").
void maskFromList(Settings& s, const std::string& list)
{
    U16 w = tlConv_fromNarrow(list);
    comSymb_buildMatchTypesFromString(w.c_str(), &s);
}

// Both conditions are needed: the text must be a valid numeric list and it must hold a range. A
// cell that fails here can still be a whole number, which the callers test next.
bool isNumberList(const std::string& cell)
{
    bool hasRange = false;
    return tlStringAsList_isNumericRangeA(cell.c_str(), &hasRange) == 1 && hasRange;
}

// "Feature Type": the words and numbers of a type, tried in order.
struct TypeWord
{
    const char* prefix;
    // With exact set, the whole cell must equal the prefix, case included. Otherwise the cell need
    // only start with it, in either case, so "text", "TX" and "T" all match "T".
    bool exact;
    int featureType;  // -1: shape, or linear when closed shapes count as linear
};
constexpr int SHAPE_OR_LINEAR = -1;
// The first match wins, so longer words must stand before the shorter ones that would swallow
// them: "Anno" before "A", "SOLID" before "S", "LEADER" before "L". The numbers that stand for a
// type are exact, so that longer numbers with the same start don't match.
const TypeWord kTypeWords[] = {{"T", false, FEATURE_TYPE_TEXT},        {"Anno", false, FEATURE_TYPE_TEXT},
                               {"2101", true, FEATURE_TYPE_TEXT},      {"C", false, FEATURE_TYPE_CELL},
                               {"Block", false, FEATURE_TYPE_CELL},    {"2102", true, FEATURE_TYPE_CELL},
                               {"DIM", false, FEATURE_TYPE_DIMENSION}, {"BEM", false, FEATURE_TYPE_DIMENSION},
                               {"SOLID", false, FEATURE_TYPE_SOLID},   {"3D", false, FEATURE_TYPE_SOLID},
                               {"LEADER", false, FEATURE_TYPE_NOTE},   {"NOTE", false, FEATURE_TYPE_NOTE},
                               {"HATCH", false, FEATURE_TYPE_SHAPE},   {"L", false, FEATURE_TYPE_LINEAR},
                               {"2103", true, FEATURE_TYPE_LINEAR},    {"-1", true, FEATURE_TYPE_LINEAR},
                               {"A", false, SHAPE_OR_LINEAR},          {"S", false, SHAPE_OR_LINEAR}};

// Returns 0 on every path: a type by itself is no setting, so a row with just a type and a name
// still becomes a group. Text that matches none of the forms leaves the type as startRow set it.
int setFeatureType(Cell& c)
{
    std::string t = trimBlanks(c.text);
    ValueRange vr;
    if (t.empty()) {
        c.s.featureType = FEATURE_TYPE_ELEMENT;
        return 0;
    }
    if (readValueRange(t, &vr)) {
        c.s.featureType = readInt(vr.value);
        maskFromList(c.s, vr.range);
        // The row now has element types of its own. The flag is passed on to the key-in reader and
        // to the default options, so it must be cleared wherever a type list or number is read.
        c.row.elementTypeFree = false;
        return 0;
    }
    // The words come before the numbers because some of them look like numbers: "-1" and "2103"
    // mean linear here and must not reach the whole-number rule below.
    for (const TypeWord& word : kTypeWords)
        if (word.exact ? t == word.prefix : startsWithNoCase(t, word.prefix)) {
            c.s.featureType = word.featureType == SHAPE_OR_LINEAR
                                  ? (closedAsLinear() ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE)
                                  : word.featureType;
            return 0;
        }
    if (isNumberList(t)) {
        c.s.featureType = readInt(t);
        maskFromList(c.s, t);
        c.row.elementTypeFree = false;
        return 0;
    }
    if (isWholeNumber(t)) {
        // The export writes the feature type as its number: 0 to 10 read
        // back as that type, any other number as an element feature.
        int number = readInt(t);
        c.s.featureType = number >= FEATURE_TYPE_CELL && number <= FEATURE_TYPE_ANY ? number : FEATURE_TYPE_ELEMENT;
        c.row.elementTypeFree = false;
        return 0;
    }
    if (t == "-")
        c.s.featureType = FEATURE_TYPE_SEPARATOR;
    return 0;
}

// Keeps the element type and the feature type that belongs to it in step.
void setElementTypeValue(Settings& s, int elementType)
{
    s.symbology.elmType = static_cast<uint32_t>(elementType);
    s.featureType = feature_getFeatureType(elementType, false);
}

int setElementType(Cell& c)
{
    std::string t = trimBlanks(c.text);
    ValueRange vr;
    if (t.empty()) {
        c.s.featureType = FEATURE_TYPE_ELEMENT;
        return 0;
    }
    if (readValueRange(t, &vr)) {
        setElementTypeValue(c.s, readInt(vr.value));
        // The value is added to its own range list, so that the mask also covers the type the
        // feature itself has.
        maskFromList(c.s, vr.range + ", " + trimBlanks(vr.value));
        c.row.elementTypeFree = false;
        return 0;
    }
    if (isNumberList(t)) {
        setElementTypeValue(c.s, readInt(t));
        maskFromList(c.s, t);
        c.row.elementTypeFree = false;
        return 0;
    }
    if (isWholeNumber(t)) {
        int number = readInt(t);
        // Numbers from 1 to 89 set the type and their own place in the mask. 0 and below give an
        // element feature, and 90 and above leave the type alone, which also keeps them from being
        // used as an index into the mask.
        if (number < 90) {
            if (number > 0) {
                setElementTypeValue(c.s, number);
                c.s.elmTypeMask[number] = 1;
            } else
                c.s.featureType = FEATURE_TYPE_ELEMENT;
        }
        c.row.elementTypeFree = false;
        return 0;
    }
    if (t == "-")
        c.s.featureType = FEATURE_TYPE_SEPARATOR;
    return 0;
}

int setGraphicGroup(Cell& c)
{
    c.s.graphicGroupToggle = 1;
    c.sym().graphicGroup = readInt(c.text);
    return 1;
}

int setFillColour(Cell& c)
{
    U16 w = tlConv_fromNarrow(c.text);
    tlSymb_getColourFromString(&c.sym().fillColour, nullptr, w.c_str());
    // A fill colour is of use only with the fill itself on, so one cell sets the fill, its toggle
    // and the colour's toggle. The type it implies follows the setting for closed shapes.
    c.sym().isFilled = 1;
    c.s.fillToggle = 1;
    c.s.fillColourToggle = 1;
    c.typeIs(closedAsLinear() ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE);
    return 1;
}

int setFlags(Cell& c)
{
    // Replaces the flags the row began with, those passed to the import included. A cascade cell
    // adds its flags to what is there, so its flags last only if no flags column comes after it.
    c.row.flags = static_cast<uint32_t>(readInt(c.text));
    return 0;
}

int setRowId(Cell& c)
{
    c.row.rowId = readInt(c.text);
    return 0;
}

int setParentId(Cell& c)
{
    c.row.parentId = readInt(c.text);
    return 0;
}

int setHierarchy(Cell& c)
{
    // One cell holds both ids, split at the first dash: "12-3" is row 12 below parent 3. Without a
    // dash both ids keep their values.
    size_t dash = c.text.find('-');
    if (dash != std::string::npos) {
        c.row.rowId = readInt(c.text.substr(0, dash));
        c.row.parentId = readInt(c.text.substr(dash + 1));
    }
    return 0;
}

int setKeyin(Cell& c)
{
    copyField(c.s.keyin, trimmedCell(c.text.c_str()));
    // The key-in goes round: the text is read into the settings and then written again from them,
    // so the stored key-in matches what was understood. The wide copy is taken first because the
    // field itself is overwritten. The row's type flag is passed as it stands now, so a type
    // column has its effect only when it comes before the key-in.
    U16 w = tlConv_fromNarrow(c.s.keyin);
    featureKeyin_getDialogFromKeyin(&c.s, w.c_str(), closedAsLinear(), c.row.elementTypeFree, c.row.noTypeColumn,
                                    nullptr, nullptr);
    featureKeyin_getKeyinFromDialog(&c.s, c.s.keyin);
    return 1;
}

// The four tag texts share this rule: the field's own size sets the limit, and the toggle goes on
// only when text remains after trimming. The cell counts as a setting in either case.
template <size_t N>
int setTagText(Cell& c, char (&field)[N], uint8_t& toggle)
{
    copyField(field, trimmedCell(c.text.c_str()));
    if (field[0])
        toggle = 1;
    return 1;
}
int setTagSets(Cell& c) { return setTagText(c, c.sym().tagSets, c.s.tagSetsToggle); }
int setTagDefinitions(Cell& c) { return setTagText(c, c.sym().tagDefinitions, c.s.tagDefinitionsToggle); }
int setTagValues(Cell& c) { return setTagText(c, c.sym().tagValues, c.s.tagValuesToggle); }
int setTagSymbology(Cell& c) { return setTagText(c, c.sym().tagSymbology, c.s.tagSymbologyToggle); }

int setTagCount(Cell& c)
{
    // The tag list is a field of 511 bytes: cut at a whole character.
    std::string t = tlConv_cutNarrowAt(trimmedCell(c.text.c_str()), 511);
    if (!t.empty()) {
        c.s.tagCountToggle = 1;
        U16 w = tlConv_fromNarrow(t);
        double value = 0;
        // Splits the text into a comparison operator and a number, which are stored apart.
        tagValues_parseComparison(&c.sym().tagCountOperator, &value, w.c_str());
        c.sym().tagCount = value;
    }
    return 1;
}

// Two hexadecimal digits as a number from 0 to 255: "FF" is 255, "80" is 128. Characters that
// aren't hexadecimal digits end the reading, and with none at the start the result is 0.
int hexPair(const std::string& token, size_t at)
{
    return static_cast<int>(std::strtol(token.substr(at, 2).c_str(), nullptr, 16));
}

int setRgbColour(Cell& c)
{
    std::string t = trimBlanks(c.text);
    // Takes the first word, at most six characters of it: "FF8000 orange" gives FF8000, that is
    // red 255, green 128, blue 0, which is turned into a colour index. With fewer than six
    // characters the colour stays as it is.
    std::string token = t.substr(0, std::min(t.find_first_of(" \t"), size_t(6)));
    if (token.size() == 6)
        c.sym().colour = static_cast<uint32_t>(
            mdlColor_convertRGBtoIndex(hexPair(token, 0), hexPair(token, 2), hexPair(token, 4), nullptr));
    return 1;
}

// Drops the prefix's last level: its last character, then everything after
// the last "." that remains. False when no "." remains (the prefix is then
// empty).
bool dropCascadeLevel(char* prefix)
{
    size_t length = std::strlen(prefix);
    if (length == 0)
        return false;
    // The last character is the closing dot, since setCascade stores only prefixes that end in
    // one. "1.2.3." becomes "1.2.3" and then "1.2."; "1." becomes "1", has no dot left and ends up
    // empty.
    prefix[length - 1] = 0;
    char* dot = std::strrchr(prefix, '.');
    if (!dot) {
        prefix[0] = 0;
        return false;
    }
    // The dot itself is kept, so that a later comparison matches whole levels: "1." is not the
    // start of "11.".
    dot[1] = 0;
    return true;
}

// Places the row by its outline number. The prefix and the current group describe the same open
// level and must move up together. Coming from "1.2.", the cell "1.3." doesn't start with that
// prefix, so the group moves to its parent and the prefix to "1.", which fits; the row is added
// there. "1.2.5" would have stayed below "1.2.".
int setCascade(Cell& c)
{
    std::string t = trimBlanks(c.text);
    if (t.empty())
        return 1;
    // A leading star marks the row as hidden and is no part of the number, so it goes before the
    // prefixes are compared.
    if (t[0] == '*') {
        t.erase(0, 1);
        c.row.flags |= FEATURE_FLAG_HIDDEN_BY_USER;
    }
    FILECSV_IMPORT_ROW& row = c.row;
    // The test for a parent stops the climb at the root, so the current group can't move above the
    // table.
    while (!startsWithNoCase(t, row.cascadePrefix) && row.currentGroup && row.currentGroup->parent) {
        row.currentGroup = row.currentGroup->parent;
        if (!dropCascadeLevel(row.cascadePrefix))
            break;
    }
    // A closing dot marks a group, whose number becomes the new prefix. The group itself becomes
    // the current one only after readRow has added it, so this row still lands in the group found
    // above.
    if (!t.empty() && t.back() == '.') {
        row.flags |= FEATURE_FLAG_GROUP;
        copyField(row.cascadePrefix, t, FILECSV_CASCADE_SIZE - 1);
    }
    return 1;
}

// The cell is stored as written, without trimming, and cut at 255 bytes. An explicit range column
// overwrites a range taken earlier from the attribute's own cell.
int setRangeList(Cell& c, char* range, int32_t& toggle)
{
    copyField(range, c.text, 255);
    rangeOn(c.s, toggle);
    return 1;
}
int setLevelRange(Cell& c) { return setRangeList(c, c.s.levelRange, c.s.levelRangeToggle); }
int setColourRange(Cell& c) { return setRangeList(c, c.s.colourRange, c.s.colourRangeToggle); }
int setWeightRange(Cell& c) { return setRangeList(c, c.s.weightRange, c.s.weightRangeToggle); }
int setStyleRange(Cell& c) { return setRangeList(c, c.s.lineStyleRange, c.s.lineStyleRangeToggle); }
int setTextStyleRange(Cell& c) { return setRangeList(c, c.s.textStyleRange, c.s.textStyleRangeToggle); }
int setDimStyleRange(Cell& c) { return setRangeList(c, c.s.dimStyleRange, c.s.dimStyleRangeToggle); }
int setFontRange(Cell& c) { return setRangeList(c, c.s.fontRange, c.s.fontRangeToggle); }

int setLineStyleScale(Cell& c)
{
    c.s.lineStyleScaleToggle = 1;
    c.sym().lineStyleScale = readDouble(c.text);
    c.typeIs(FEATURE_TYPE_LINEAR);
    return 1;
}

// For codes that mark a column to be passed over. It returns 0, so such cells don't turn a group
// row into a feature.
int setNothing(Cell&) { return 0; }

// The rule of each field code; an empty cell does nothing except where
// emptyCounts.
struct CellRule
{
    // Returns 1 when the cell counts as a setting of the row and 0 when it doesn't.
    int (*apply)(Cell&);
    bool emptyCounts;
};
// The position in the table is the field code, so the entries can't be reordered: setName is 2,
// setFeatureType 18, setElementType 22, and the ranges run from 35 to 41, the numbers
// lookAtColumns uses. If the last code is raised, an entry must be added too, as the table would
// otherwise end in a null function.
const CellRule kCellRules[FILECSV_FIELD_LAST + 1] = {
    {setNothing, false},       {setNothing, false},        {setName, false},          {setDescription, false},
    {setLevel, false},         {setColour, false},         {setWeight, false},        {setLineStyle, false},
    {setTextStyle, false},     {setTextScale, false},      {setTextWidth, false},     {setTextHeight, false},
    {setFont, false},          {setJustification, false},  {setLineSpacing, false},   {setCellName, false},
    {setCellScale, false},     {setCellLibrary, false},    {setFeatureType, true},    {setGraphicGroup, false},
    {setDimStyle, false},      {setFillColour, false},     {setElementType, true},    {setFlags, false},
    {setRowId, false},         {setParentId, false},       {setHierarchy, false},     {setKeyin, false},
    {setTagSets, false},       {setTagDefinitions, false}, {setTagValues, false},     {setTagCount, false},
    {setTagSymbology, false},  {setRgbColour, true},       {setCascade, false},       {setLevelRange, false},
    {setColourRange, false},   {setWeightRange, false},    {setStyleRange, false},    {setTextStyleRange, false},
    {setDimStyleRange, false}, {setFontRange, false},      {setLineStyleScale, false}};

}  // namespace

// Applies one cell and returns what it adds to the row's count of settings. A missing argument or
// a code outside the table adds 0 and changes nothing. settings and row must already have been
// prepared for the row, as the setters build on the values they find there.
int fileCSV_importReadAttribute(TLLIB_SYMBOLOGYDIALOG* settings, int code, const char* cell, FILECSV_IMPORT_ROW* row)
{
    if (!settings || !cell || !row || code < 0 || code > FILECSV_FIELD_LAST)
        return 0;
    const CellRule& rule = kCellRules[code];
    if (!*cell && !rule.emptyCounts)
        return 0;
    Cell c{*settings, *row, cell};
    return rule.apply(c);
}

// ---- lines into cells ---------------------------------------------------------------------------
namespace {
// The line without its comment: cut where the comment text first occurs
// outside qualified text.
U16 cutComment(const U16& line, const U16& comment, const U16& qualifier)
{
    if (comment.empty())
        return line;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // A doubled qualifier switches the state twice and so leaves it unchanged. With # as
        // comment text, "a#b",c#d is cut to "a#b",c because the first # is inside quotes.
        if (!qualifier.empty() && line.compare(i, qualifier.size(), qualifier) == 0)
            quoted = !quoted;
        else if (!quoted && line.compare(i, comment.size(), comment) == 0)
            return line.substr(0, i);
    }
    return line;
}

U16 trimU16(const U16& text)
{
    size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// One cell of a separated line from position (moved past the separator):
// qualified text stays whole, a doubled qualifier inside it is one.
U16 readSeparatedCell(const U16& line, size_t* position, const U16& separator, const U16& qualifier, const U16& skip)
{
    size_t i = *position;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    U16 cell;
    bool quoted = false;
    while (i < line.size()) {
        if (!qualifier.empty() && line.compare(i, qualifier.size(), qualifier) == 0) {
            // The doubled form is looked for only inside qualified text. In "a""b" the pair in the
            // middle adds one quote and reading goes on, which gives a"b; outside, the two quotes
            // open and close an empty text.
            if (quoted && line.compare(i + qualifier.size(), qualifier.size(), qualifier) == 0) {
                cell += qualifier;
                i += 2 * qualifier.size();
                continue;
            }
            quoted = !quoted;
            i += qualifier.size();
            continue;
        }
        // The separator must not be empty, as it would then match everywhere without moving on.
        // fileCSV_splitLine treats an empty separator as fixed width before it gets here.
        if (!quoted && line.compare(i, separator.size(), separator) == 0) {
            i += separator.size();
            *position = i;
            return cell;
        }
        // Skip characters are dropped inside qualified text too. The qualifier and the separator
        // are tested first, so they still work when they are among the skip characters.
        if (skip.find(line[i]) == U16::npos)
            cell.push_back(line[i]);
        ++i;
    }
    *position = U16::npos;
    // The end of the line ends the cell, even when a qualifier is still open. The position npos
    // set just before stops the caller's loop.
    return cell;
}

// A fixed-width cell: its characters without the skip characters and an
// enclosing qualifier.
U16 cleanFixedCell(const U16& text, const U16& qualifier, const U16& skip)
{
    U16 cell;
    for (TChar c : text)
        if (skip.find(c) == U16::npos)
            cell.push_back(c);
    // The ends are compared on the trimmed text, since a fixed-width cell is usually padded. When
    // there is no qualifier around it, the cell is returned with its padding and the caller
    // decides on trimming.
    U16 t = trimU16(cell);
    size_t q = qualifier.size();
    if (q && t.size() >= 2 * q && t.compare(0, q, qualifier) == 0 && t.compare(t.size() - q, q, qualifier) == 0) {
        U16 inner = t.substr(q, t.size() - 2 * q), out;
        for (size_t i = 0; i < inner.size(); ++i) {
            out.push_back(inner[i]);
            // For a doubled quote the first one has just been copied; the step, together with the
            // loop's own, passes both. So a""b gives a"b.
            if (inner.compare(i, 2 * q, qualifier + qualifier) == 0)
                i += 2 * q - 1;
        }
        return out;
    }
    return cell;
}
}  // namespace

std::vector<U16> fileCSV_splitLine(const U16& line, const U16& separator, const U16& qualifier, const U16& comment,
                                   const U16& skipCharacters, const int32_t* widths, int count, bool trim)
{
    std::vector<U16> cells;
    U16 text = cutComment(line, comment, qualifier);
    // An empty separator selects fixed width. The comment has been removed by now in both ways of
    // reading.
    if (separator.empty()) {
        size_t start = 0;
        for (int column = 0; column < count && start < text.size(); ++column) {
            // A missing width or one below 1 counts as 1, so start moves on in every round. Of a
            // column 10 wide the first 9 characters form the cell, and the next column starts 10
            // further on.
            int width = std::max(widths ? widths[column] : 1, 1);
            U16 cell = cleanFixedCell(text.substr(start, static_cast<size_t>(width - 1)), qualifier, skipCharacters);
            cells.push_back(trim ? trimU16(cell) : cell);
            start += static_cast<size_t>(width);
        }
        return cells;
    }
    size_t position = 0;
    // At most count cells are returned, and what follows on the line is ignored. readRow relies on
    // that when it uses the cell's position as an index into the codes. A short line gives fewer
    // cells, and an empty cell after a closing separator isn't returned.
    for (int column = 0; column < count && position < text.size(); ++column) {
        U16 cell = readSeparatedCell(text, &position, separator, qualifier, skipCharacters);
        cells.push_back(trim ? trimU16(cell) : cell);
    }
    return cells;
}

// ---- the reader -------------------------------------------------------------------------------------
namespace {
// What the column codes tell once per file.
struct Columns
{
    bool name = false, type = false, id = false, parent = false;
    // In the order level, colour, weight, line style, text style, dimension style, font; startRow
    // reads them by these positions.
    bool range[7] = {};  // codes 35 to 41
    // Ids are used only when the file gives both the row's id and its parent's. A hierarchy column
    // supplies the two at once.
    bool withIds() const { return id && parent; }
};

Columns lookAtColumns(const int32_t* codes, int count)
{
    Columns c;
    for (int i = 0; i < count; ++i) {
        int code = codes[i];
        c.name = c.name || code == 2;
        c.type = c.type || code == 18 || code == 22;
        c.id = c.id || code == 24 || code == FILECSV_FIELD_LIST_HIERARCHY;
        c.parent = c.parent || code == FILECSV_FIELD_PARENT_ID || code == FILECSV_FIELD_LIST_HIERARCHY;
        if (code >= 35 && code <= 41)
            c.range[code - 35] = true;
    }
    return c;
}

// The import's running state over the rows of one file.
struct Reader
{
    // Starts as the root made for the import, but replaceRoot may put a group of the file in its
    // place. Use this field rather than a copy of the pointer.
    TLLIB_SYMBOLOGYFEATURE* table = nullptr;  // the temporary table root
    Columns columns;
    const int32_t* codes = nullptr;
    int count = 0;
    uint32_t flags = 0;
    int wildcardLevel = 0;
    FILECSV_IMPORT_ROW row{};  // cascade prefix and current group carry over
    // Stays at the last row that was really added when later rows are passed over.
    TLLIB_SYMBOLOGYFEATURE* lastAdded = nullptr;
};

void startRow(Reader& r, Settings& s)
{
    // Everything is off and 0 at the start of a row, so nothing carries over from the row before.
    // Setters that leave a value alone therefore leave it at 0.
    std::memset(&s, 0, sizeof s);
    s.featureType = FEATURE_TYPE_LINEAR;
    FILECSV_IMPORT_ROW& row = r.row;
    // The cascade prefix and the current group are left out of this reset on purpose: they place
    // the row in relation to those before it.
    row.flags = r.flags;
    row.noTypeColumn = !r.columns.type;
    row.rowId = 0;
    row.parentId = 0;
    row.elementTypeFree = true;
    row.wildcardLevel = r.wildcardLevel;
    // The row stores the absence of a range column, hence the negation of each entry.
    row.noLevelRange = !r.columns.range[0];
    row.noColourRange = !r.columns.range[1];
    row.noWeightRange = !r.columns.range[2];
    row.noStyleRange = !r.columns.range[3];
    row.noTextStyleRange = !r.columns.range[4];
    row.noDimStyleRange = !r.columns.range[5];
    row.noFontRange = !r.columns.range[6];
}

// The group of a row with ids whose "Feature ID" is 0 takes the place of
// the temporary root (it keeps any entries already read).
void replaceRoot(Reader& r, TLLIB_SYMBOLOGYFEATURE* group)
{
    // The group was added below the old root, so it must leave that list before it takes the list
    // over; otherwise it would end up among its own children.
    feature_detachFeature(group);
    TLLIB_SYMBOLOGYFEATURE* old = r.table;
    group->firstChild = old->firstChild;
    for (TLLIB_SYMBOLOGYFEATURE* child = group->firstChild; child; child = child->next)
        child->parent = group;
    // The old root gives up its children before it is destroyed, so that the entries now under the
    // group aren't destroyed with it.
    old->firstChild = nullptr;
    featureTable_destroyList(&old);
    group->parent = nullptr;
    group->next = group->prev = nullptr;
    group->id = 0;
    group->parentId = 0;
    r.table = group;
    if (r.row.currentGroup == old)
        r.row.currentGroup = group;
}

// Adds the row as a feature or a group. A row with settings becomes a feature, placed by its
// parent id when the file has ids and otherwise below the current group. A row with a name alone
// becomes a group. The result is null when nothing was added.
TLLIB_SYMBOLOGYFEATURE* addRow(Reader& r, TLLIB_SYMBOLOGYFEATURE* record, int counted)
{
    Settings& s = record->settings;
    FILECSV_IMPORT_ROW& row = r.row;
    bool withIds = r.columns.withIds();
    if (counted > 0) {
        // A feature without a name is marked to take its name from its symbology.
        uint32_t flags = row.flags | (s.name[0] ? 0 : FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
        TLLIB_SYMBOLOGYFEATURE* added = withIds ? feature_addNew(r.table, &s, row.parentId, flags)
                                                : feature_addNewUnderFeature(r.table, &s, row.currentGroup, flags);
        // The file's own id replaces the one the new entry was given, so that it agrees with the
        // parent ids in the file.
        if (added && withIds)
            added->id = row.rowId;
        return added;
    }
    if (withIds) {
        TLLIB_SYMBOLOGYFEATURE* group = feature_addNew(r.table, &s, row.parentId, row.flags | FEATURE_FLAG_GROUP);
        if (group && row.rowId == 0)
            replaceRoot(r, group);
        else if (group)
            group->id = row.rowId;
        return group;
    }
    // In a file with cascade numbers, a row that has just a name and no number adds nothing while
    // a level is open.
    if (row.cascadePrefix[0])
        return nullptr;
    // Without ids, a group from a name alone goes directly below the root, so such groups stand
    // side by side rather than inside each other.
    return feature_addNewUnderFeature(r.table, &s, r.table, row.flags | FEATURE_FLAG_GROUP);
}

void readRow(Reader& r, const std::vector<U16>& cells)
{
    FeatureRecordPtr record(feature_allocRecord());
    if (!record)
        return;
    // The cells are applied to dialog settings, as if typed in the dialog, and then carried over
    // into the record in one step after the last cell.
    Settings settings;
    startRow(r, settings);
    int counted = 0;
    std::string lastCell;
    for (size_t column = 0; column < cells.size(); ++column) {
        std::string cell = tlConv_toNarrow(cells[column]);
        // Overwritten for each cell, so after the loop it holds the last one, even if that is
        // empty.
        lastCell = tlConv_cutNarrowAt(cell, LAST_CELL_LIMIT);  // fixed field: whole characters
        counted += fileCSV_importReadAttribute(&settings, r.codes[column], cell.c_str(), &r.row);
    }
    featureDefine_featureFromDialog(record.get(), &settings);
    Settings& s = record->settings;
    feature_setDefaultOptions(record.get(), true, s.name[0] == 0, false, s.keyin[0] == 0, false, r.row.elementTypeFree);
    // A line with a single heading, in a file whose first column isn't the name, would otherwise
    // become a feature. With the columns level and name, the line "Roads" sets the level to Roads,
    // counts 1 and has no name; Roads is then made the name and the count 0, so addRow makes a
    // group of it.
    bool groupByLastCell = counted == 1 && r.columns.name && !s.name[0] && !lastCell.empty() && r.codes[0] != 2;
    if (groupByLastCell) {
        copyField(s.name, lastCell, GROUP_NAME_LIMIT);
        counted = 0;
    }
    // Blank lines and rows that give neither a name nor a setting end here.
    if (!s.name[0] && counted == 0)
        return;
    TLLIB_SYMBOLOGYFEATURE* added = addRow(r, record.get(), counted);
    if (added)
        r.lastAdded = added;
    // A group just added becomes the parent of the rows that follow; after a plain feature the
    // current group stays.
    if (r.lastAdded && feature_isGroup(r.lastAdded))
        r.row.currentGroup = r.lastAdded;
    // Without ids in the file the entries are numbered anew after each row. With ids this must not
    // happen, as it would overwrite those read from the file.
    if (!r.columns.withIds())
        featureTable_addListIds(r.table);
}

// Turns a stored setting into the characters it stands for. A null or empty setting gives empty
// text, which for the separator means fixed width. get isn't told the capacity, so it must be
// large enough for what get writes.
U16 settingText(const char* setting, int (*get)(char*, const char*), size_t capacity)
{
    if (!setting || !*setting)
        return U16();
    std::string out(capacity, '\0');
    get(out.data(), setting);
    // Cuts the buffer at the terminator; left at full length, the zeros behind the text would be
    // taken as part of it.
    out.resize(std::strlen(out.c_str()));
    return tlConv_fromNarrow(out);
}
}  // namespace

int fileCSV_importReadCSVFile(TLLIB_SYMBOLOGYFEATURE* tree, const TChar* path, int count, const char* separator,
                              const char* qualifier, const char* skipCharacters, const char* comment, double skipLines,
                              const int32_t* codes, const int32_t* widths, uint32_t flags, int wildcardLevel,
                              const char* encoding)
{
    // Read at the start, so the entries go below the feature that was selected when the import
    // began.
    int selectedId = fileImport_selectedId();
    if (!path || !*path || !codes)
        return TLLIB_ERROR;
    // Keeps the loops over codes and widths within the most columns an import can have.
    count = std::clamp(count, 0, CSV_MAX_COLUMNS);
    U16 sep = settingText(separator, fileCSV_getSeparator, 256);
    U16 quote = settingText(qualifier, fileCSV_getTextQualifier, 32);
    U16 remark = settingText(comment, fileCSV_getCommentSymbols, 32);
    U16 skip = skipCharacters ? tlConv_fromNarrow(skipCharacters) : U16();
    TLTextFile file{};
    // Only this exact spelling, capitals included, opens the file as UTF-8.
    bool utf8 = encoding && std::strcmp(encoding, "UTF-8") == 0;
    if (tlTextFile_openExt(&file, path, TLTEXTFILE_OPEN_READ, utf8) != TLLIB_SUCCESS) {
        tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning, u"Couldn't find CSV file:\n '%s'", path);
        return TLLIB_ERROR;
    }
    Reader r;
    r.table = featureTable_createList(u"CSV");
    r.columns = lookAtColumns(codes, count);
    r.codes = codes;
    r.count = count;
    r.flags = flags;
    r.wildcardLevel = wildcardLevel;
    // Until the first group is read, rows go directly below the root.
    r.row.currentGroup = r.table;
    TChar* line = nullptr;
    // The number is cut to a whole one, so 2.9 skips 2 lines. It is tested before the read, so no
    // further line is taken once enough are skipped.
    for (int skipped = 0; skipped < static_cast<int>(skipLines) && tlTextFile_getTStringP(&file, &line) == 0; ++skipped)
        tlTextFile_freeTString(&line);
    while (r.table && tlTextFile_getTStringP(&file, &line) == TLLIB_SUCCESS) {
        std::vector<U16> cells = fileCSV_splitLine(line, sep, quote, remark, skip, widths, count, true);
        // The cells are copies, so the line can be released before they are used.
        tlTextFile_freeTString(&line);
        readRow(r, cells);
    }
    tlTextFile_close(&file);
    if (r.table) {
        // The tree is changed only here, once the whole file has been read into the temporary
        // table. What is left of that table is then destroyed.
        fileImport_pasteEntries(tree, r.table, selectedId);
        featureTable_destroyList(&r.table);
    }
    return TLLIB_SUCCESS;
}

// ---- the key-ins ----------------------------------------------------------------------------------
namespace {
// The extension of a path in upper case.
std::string upperExtension(const TChar* path)
{
    TChar extension[256] = {};
    tlFile_parseName(path, nullptr, nullptr, nullptr, extension);
    std::string out = tlConv_toNarrow(extension);
    // The dot is removed so that callers can compare with "TXT" rather than ".TXT".
    if (!out.empty() && out[0] == '.')
        out.erase(0, 1);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return std::toupper(c); });
    return out;
}

// The separator, skip characters and qualifier a file's extension suggests.
void presetByExtension(const TChar* path)
{
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    std::string extension = upperExtension(path);
    // The names in braces are stored as such and turned into characters when the file is read.
    // Only the PRN case sets the skip characters; the others keep those already stored. Any other
    // extension, or none, is treated as comma separated.
    if (extension == "TXT") {
        std::strcpy(csv.cSeparatorA, "{Tab}");
        std::strcpy(csv.cTextQualifierA, "\"");
    } else if (extension == "PRN") {
        std::strcpy(csv.cSeparatorA, "{Fixed Width}");
        std::strcpy(csv.cSkipCharsA, "\t");
        std::strcpy(csv.cTextQualifierA, "{none}");
    } else {
        std::strcpy(csv.cSeparatorA, "{Comma}");
        std::strcpy(csv.cTextQualifierA, "\"");
    }
}

}  // namespace

int fileCSV_importAsciiFile(const TChar* argument)
{
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (fileImport_chooseFile(path, argument, u"Import Ascii File",
                              u"*.csv,Comma Separated Values [*.csv],*.txt,Ascii Text Files [*.txt],*.prn,Formatted "
                              u"Text Files [*.prn]",
                              u"*.csv", nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Stored for fileCSV_importFromPreview, which reads this file when it is given no path.
    fileImport_setLastImportFile(path);
    conform_initialise(nullptr);
    TLTextFile test{};
    // Opened just to find out whether it can be read, so that a locked file is reported before the
    // import goes on, and closed again at once.
    if (tlTextFile_open(&test, path, TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS) {
        tlDialog_openMessageBoxV(MSGBOX_ERROR, MSGBOX_ICON_Critical,
                                 u"ERROR: Couldn't open %s file:\n '%s'\n\nPlease make sure this file is not "
                                 u"currently open in Microsoft Excel or any other program that may put an exclusive "
                                 u"lock on the file.",
                                 u"Ascii Text/CSV", path);
        return TLLIB_ERROR;
    }
    tlTextFile_close(&test);
    // When the settings are reported as read-only, the stored separator and qualifier stay in use,
    // whatever the extension.
    if (!dialog_checkIfReadOnly())
        presetByExtension(path);
    fileCSV_importCSV(path, true);
    return TLLIB_SUCCESS;
}

int fileCSV_importFromPreview(const TChar* argument)
{
    // The importers' one guard: a login and the right to edit features.
    if (!fileImport_mayImport())
        return TLLIB_ERROR;
    const TChar* path = argument && *argument ? argument : gSettings.sLastImportFile;
    // The columns, widths and separator come from the settings that belong to this dialog, so the
    // import is refused when it isn't open.
    MSDialog* dialog = mdlDialog_find(FILECSV_IMPORT_DIALOG, nullptr);
    if (!dialog)
        return TLLIB_ERROR;
    const IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    int status = fileCSV_importReadCSVFile(gSettings.featureTableRoot, path, fileCSV_getNumColumns(csv.dNumColumns),
                                           csv.cSeparatorA, csv.cTextQualifierA, csv.cSkipCharsA, csv.cCommentSymbolsA,
                                           csv.dSkipLines, csv.iFieldTypesA, csv.iColWidthsA, 0, csv.wildcardLevel,
                                           csv.cCharEncodingA);
    // The table is refreshed and marked as modified only after a successful import. The dialog is
    // closed in both cases, and the status tells the caller which it was.
    if (status == TLLIB_SUCCESS) {
        featureTable_initialise();
        fileImport_setModifiedBySelection(fileImport_selectedId());
    }
    mdlDialog_close(dialog);
    return status;
}
