// featureText: reading a full description back into settings, item by item
// by its label. Not the writer's exact inverse: ranges, the attribute and
// data items and the annotation items are not read, and where the writer
// repeats a label (the drawing-scale lines) the last value wins.
#include "featureText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comSymbValues.h"
#include "feature.h"
#include "featureDefaults.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlSymbText.h"
#include "tlTChar.h"

namespace {
using Settings = TLLIB_SYMBOLOGYDIALOG;
using Symbology = ELEMENT_SYMBOLOGY;
using U16 = std::u16string;

// The reading buffers are declared one unit longer than these limits, so a label of 127 units
// still has room for its terminator.
constexpr int LABEL_LIMIT = 127;
constexpr int VALUE_LIMIT = 511;
constexpr int SEPARATOR_LIMIT = 9;

// ---- small text helpers -------------------------------------------------------------------
bool sameNoCase(const U16& a, const TChar* b) { return tlStringMatch_cmpNoCase(a.c_str(), b) == 0; }

// The length is checked first, so a text shorter than the prefix never matches; "Sym" does not
// begin with "Symbol".
bool beginsNoCase(const U16& text, const TChar* prefix)
{
    size_t n = tlTChar_strlen(prefix);
    return text.size() >= n && tlStringMatch_cmpNoCaseN(text.c_str(), prefix, n) == 0;
}

// Upper and lower case count here, unlike in the two comparisons above: "normalised" is not found
// where "Normalised" is looked for.
bool contains(const U16& text, const TChar* part) { return text.find(part) != U16::npos; }

// Only spaces and tabs at the two ends are dropped; a line feed counts as text. A text of nothing
// but blanks gives an empty string, which callers test to tell a missing value.
U16 trim(const U16& text)
{
    size_t first = text.find_first_not_of(u" \t");
    if (first == U16::npos)
        return U16();
    size_t last = text.find_last_not_of(u" \t");
    return text.substr(first, last - first + 1);
}

// The value without its enclosing single quotes (a quoted value ends at its
// closing quote).
U16 unquoted(const U16& value)
{
    // Examples: "'DOOR' in use" gives DOOR, "'DOOR" without a closing quote also gives DOOR, and
    // an unquoted "DOOR" comes back trimmed but otherwise unchanged.
    U16 t = trim(value);
    if (t.empty() || t[0] != u'\'')
        return t;
    size_t close = t.find(u'\'', 1);
    return close == U16::npos ? t.substr(1) : t.substr(1, close - 1);
}

U16 withoutQuotes(const U16& value)
{
    // Every single and double quote is removed wherever it stands, not just an enclosing pair, so
    // 'It's' becomes Its, where unquoted would stop after It.
    U16 out;
    for (TChar c : value)
        if (c != u'\'' && c != u'"')
            out += c;
    return trim(out);
}

// Copies wide text into a narrow field of the settings, at most limit bytes
// (and never more than the field holds).
template <size_t N>
void store(char (&field)[N], const U16& text, size_t limit)
{
    // The record's fields are of fixed size and limit: a longer text is cut at
    // its last whole character.
    size_t capacity = std::min(N, limit + 1);
    // The whole field is zeroed first, so no tail of a longer earlier text stays behind the new
    // one. N comes from the array type itself, so the size always matches the field and a bare
    // pointer cannot be passed by mistake.
    std::memset(field, 0, N);
    tlConv_toNarrowN(field, capacity, text.c_str());
}

// Callers hand over values with more text behind the number, such as "10, 20" from pairOfNumbers,
// and rely on the conversion stopping after the leading number.
double number(const U16& text) { return tlTChar_atof(trim(text).c_str()); }

int integer(const U16& text) { return tlTChar_atoi(trim(text).c_str()); }

double masterDistance(const U16& text)
{
    // The conversion's result code is not looked at; the starting 0 is what the caller gets if
    // nothing is written to value.
    double value = 0;
    tlString_toUors(&value, trim(text).c_str(), true);
    return value;
}

// The value cut into parts at the terminators; a part that ends at a stop
// character is the last.
std::vector<U16> parts(const U16& value, const TChar* terminators, const TChar* stops)
{
    // Example: "2.5x3 (unscaled)" with terminator "x" and stops ",;(" gives "2.5" and "3 ";
    // nothing from the bracket on is looked at. Parts are not trimmed, so callers trim them or use
    // number and its like, which do.
    std::vector<U16> out;
    U16 current;
    for (TChar c : value) {
        // Stops are tested before terminators, so a character listed in both ends the splitting.
        if (tlTChar_strchr(stops, c)) {
            out.push_back(current);
            return out;
        }
        if (tlTChar_strchr(terminators, c)) {
            out.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // A blank tail after the last terminator is dropped, so "10°" cut at the degree sign is one
    // part. When there is no part yet the tail is kept even if blank: the result therefore has at
    // least one part, and firstDistance relies on this when it takes element 0 without a check.
    if (!trim(current).empty() || out.empty())
        out.push_back(current);
    return out;
}

// "label: value" split at its first colon (the label trimmed).
bool labelled(const U16& part, U16* label, U16* value)
{
    // Only the first colon splits, so a value may hold further colons, as "Name: 'DOOR' in
    // library: 'a.cel'" does. Without a colon both outputs keep what they held.
    size_t colon = part.find(u':');
    if (colon == U16::npos)
        return false;
    *label = trim(part.substr(0, colon));
    *value = trim(part.substr(colon + 1));
    return true;
}

// Callers whose field has no separate RGB bytes pass null for rgb.
bool readColour(UInt32* colour, uint8_t* rgb, const U16& text)
{
    return tlSymb_getColourFromString(colour, rgb, trim(text).c_str()) == TLLIB_SUCCESS;
}

bool readWeight(UInt32* weight, const U16& text)
{
    return tlSymb_getWeightFromString(weight, trim(text).c_str()) == TLLIB_SUCCESS;
}

template <size_t N>
void readStyle(char (&field)[N], const U16& text)
{
    // The name is worked out in a local buffer first and copied afterwards, because the target
    // fields differ in size and may be shorter than what the lookup delivers.
    char name[64] = {};
    tlSymb_getStyleNameFromStringExt(name, tlConv_toNarrow(unquoted(text)).c_str());
    std::memset(field, 0, N);
    // The record's style field is N bytes: a longer name is cut at a whole
    // character, as every text field of the record is.
    (void)tlConv_copyNarrowN(field, N, name);
}

// Base 16 without an end pointer: digits are taken up to the first character that is not
// hexadecimal, so "1A2B (Ignore Item Types)" gives 0x1A2B.
uint32_t hexadecimal(const U16& text) { return uint32_t(tlTChar_strtoul(trim(text).c_str(), nullptr, 16)); }

// ---- the reader's state ---------------------------------------------------------------------
struct Reader
{
    // Both references point into the caller's record, y being its symbology part. Items are
    // written straight into it as they are read, so a later item sees and may replace what an
    // earlier one stored.
    Settings& s;
    Symbology& y;
    U16 inner;  // the separator of the parts of compound items
    // True only until an element type or feature type item has been read; see elementTypeMask.
    bool cellContext;

    // Called by items that only make sense for a cell. It changes the feature type only while no
    // explicit type has been read, so "Type" or "Level Checksum" cannot override a type the
    // description states itself.
    void cellFeature()
    {
        if (cellContext)
            s.featureType = FEATURE_TYPE_CELL;
    }
    // Keeps the type number and its name in step; code that sets elmType alone leaves the old name
    // in place.
    void setElmType(int type)
    {
        y.elmType = uint32_t(type);
        comSymb_readElmTypeName(y.elmTypeName, type);
    }
    // Must run after s.featureType has its new value, because the mask is derived from it. It also
    // switches cellContext off: from here on the type was stated in the text and cell items no
    // longer change it.
    void elementTypeMask()
    {
        featureDefaults_setElmTypeMask(&s, s.featureType, gSettings.config.bCheckShapesAsLinear != 0);
        cellContext = false;
    }

    void valueless(const U16& label);
    void labelledItem(const U16& label, const U16& value);
    void anyKind(const U16& rest, bool setsKindToggle);
    void elementType(const U16& value);
    void cellName(const U16& value);
    template <size_t N>
    void compoundSymbology(const U16& value, int32_t* colourToggle, UInt32* colour, int32_t* weightToggle,
                           UInt32* weight, int32_t* styleToggle, char (&style)[N]);
    void lineSpacing(const U16& value);
    void textSizeParts(const U16& value, bool heightFromSingle);
    void cellScales(const U16& value);
    void cellScaleAxis(int axis, const U16& value);
    void rotations(const U16& value);
    void extensionOffset(const U16& value);
    void terminatorSize(const U16& value);
    void hatchSpacing(const U16& value);
    void hatchAngles(const U16& value);
};

// Reads the words after "Any", for instance "Orphan Cell" in "Any Orphan Cell". setsKindToggle is
// true when the item came without a value and false when it came through the label table.
void Reader::anyKind(const U16& rest, bool setsKindToggle)
{
    int type = 0;
    if (comSymb_readElmTypeFromName(&type, tlConv_toNarrow(rest).c_str()) == TLLIB_SUCCESS)
        y.elmType = uint32_t(type);
    struct Kind
    {
        const TChar* words;
        int graphic;  // -1: unchanged
        uint32_t flags;
        bool kindToggle;
    };
    // One row for each wording. Two wordings may share a flag, as "3D Object" and "Smart Solid"
    // do. A row with -1 leaves isGraphicCell alone, so a marker cell item does not undo a point or
    // graphic choice made earlier.
    static const Kind kKinds[] = {
        {u"Point Cell", 0, 0, true},
        {u"Graphic Cell", 1, 0, true},
        {u"Orphan Cell", 1, CELL_FLAG_ORPHAN, false},
        {u"Marker Cell", -1, CELL_FLAG_MARKER, false},
        {u"Watermark", -1, CELL_FLAG_WATERMARK, false},
        {u"3D Object", -1, CELL_FLAG_3D, false},
        {u"Smart Solid", -1, CELL_FLAG_3D, false},
        {u"note annotation", -1, CELL_FLAG_NOTE, false},
    };
    for (const Kind& kind : kKinds) {
        if (!sameNoCase(rest, kind.words))
            continue;
        if (kind.graphic >= 0)
            y.isGraphicCell = uint32_t(kind.graphic);
        // The cell type check is switched on only by "Point Cell" and "Graphic Cell", and only for
        // the form without a value. "Orphan Cell" sets isGraphicCell as well but leaves the toggle
        // alone.
        if (kind.kindToggle && setsKindToggle)
            s.cellTypeToggle = 1;
        // Flags are added, not replaced: "Any Orphan Cell" followed by "Any Marker Cell" leaves
        // both flags set.
        y.cellFlags |= kind.flags;
        cellFeature();
        return;
    }
    setElmType(2);
}

// Handles items that are a label alone. Both fill wordings switch the fill check on, since "No
// Fill" is a condition too; only isFilled differs. Other labels without a value are ignored.
void Reader::valueless(const U16& label)
{
    if (sameNoCase(label, u"No Fill")) {
        s.fillToggle = 1;
        y.isFilled = 0;
    } else if (sameNoCase(label, u"Filled")) {
        s.fillToggle = 1;
        // The 3 here is the length of "Any"; trimming then removes the blank before the kind.
        y.isFilled = 1;
    } else if (beginsNoCase(label, u"Any"))
        anyKind(trim(label.substr(3)), true);
}

void Reader::cellName(const U16& value)
{
    // A cell name implies a cell, so element type 2 is set even if the description has no element
    // type item.
    setElmType(2);
    s.cellNameToggle = 1;
    cellFeature();
    U16 v = trim(value);
    if (v.size() < 2)
        return;
    // Searching from index 1 skips the opening quote. For "'DOOR' in library: 'a.cel'" the closing
    // quote is at 5, so the name is the 4 characters from index 1.
    size_t close = v.find(u'\'', 1);
    if (close == U16::npos)
        return;
    store(y.cellName, v.substr(1, close - 1), 511);
    // Skips the closing quote and the blank after it: with the quote at 5, the rest starts at 7
    // with "in library". The size test keeps substr from throwing when the name ends the value.
    U16 rest = close + 2 <= v.size() ? v.substr(close + 2) : U16();
    if (!beginsNoCase(rest, u"in library") && !beginsNoCase(rest, u"in cell library"))
        return;
    s.cellLibraryToggle = 1;
    size_t open = rest.find(u'\'');
    // The test for npos is needed because npos + 1 wraps to 0, and the search would then start
    // again at the front of the text.
    size_t end = open == U16::npos ? U16::npos : rest.find(u'\'', open + 1);
    if (end != U16::npos)
        store(y.cellLibrary, rest.substr(open + 1, end - open - 1), 255);
}

// Accepts three forms: a number alone ("17"), a name with its number in brackets ("Cell (2)"), and
// a name alone, which is looked up. A name the lookup does not know leaves elmType as it was, and
// the feature type is then derived from that.
void Reader::elementType(const U16& value)
{
    U16 v = trim(value);
    size_t open = v.find(u'(');
    size_t close = open == U16::npos ? U16::npos : v.find(u')', open);
    bool digits = !v.empty() && v.find_first_not_of(u"0123456789") == U16::npos;
    if (digits)
        setElmType(integer(v));
    else if (open != U16::npos) {
        // For "Cell (2)" the name part is "Cell " and loses its one trailing blank. The name is
        // stored as written in the text, while the number in the brackets alone decides the type.
        U16 name = v.substr(0, open);
        if (!name.empty() && name.back() == u' ')
            name.pop_back();
        store(y.elmTypeName, name, 63);
        y.elmType = uint32_t(integer(v.substr(open + 1)));
    } else {
        int type = 0;
        if (comSymb_readElmTypeFromName(&type, tlConv_toNarrow(v).c_str()) == TLLIB_SUCCESS)

            setElmType(type);
    }
    // The order matters: the feature type comes from the element type just stored, and the mask is
    // then built from the feature type.
    s.featureType = feature_getFeatureType(int(y.elmType), true);
    elementTypeMask();
    // The single-line writer puts the cell-name part straight behind the
    // header: "Cell (2) Name: 'DOOR' ...".
    if (close != U16::npos && v.compare(close + 1, 5, u" Name") == 0) {
        // For "Cell (2) Name: 'DOOR'" the bracket closes at 7, so the text from 9 on is "Name:
        // 'DOOR'". It is split and sent through the label table like an item of its own, so the
        // cell name has a single reader.
        U16 label, nameValue;
        if (labelled(v.substr(close + 2), &label, &nameValue))
            labelledItem(label, nameValue);
    }
}

template <size_t N>
void Reader::compoundSymbology(const U16& value, int32_t* colourToggle, UInt32* colour, int32_t* weightToggle,
                               UInt32* weight, int32_t* styleToggle, char (&style)[N])
{
    // Example with "," as inner separator: "3, Weight: 2, Style: 1" gives the colour 3 from the
    // first part, which has no label, and then weight and style by their labels in either order.
    // Only the toggles of parts that are present are switched on; parts with another label or none
    // are skipped.
    std::vector<U16> pieces = parts(value, inner.c_str(), u"");
    if (pieces.empty())
        return;
    *colourToggle = 1;
    readColour(colour, nullptr, pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i) {
        U16 label, v;
        if (!labelled(pieces[i], &label, &v))
            continue;
        if (sameNoCase(label, u"Weight")) {
            *weightToggle = 1;
            readWeight(weight, v);
        } else if (sameNoCase(label, u"Style")) {
            *styleToggle = 1;
            readStyle(style, v);
        }
    }
}

// Reads a value such as "1.5, Type: Exact". The spacing and its toggle are stored before the type
// is looked at, so a spacing without a type, or with an unknown one, still counts and leaves
// lineSpacingType as it was.
void Reader::lineSpacing(const U16& value)
{
    std::vector<U16> pieces;
    // Quotes are honoured: a part runs to the inner separator outside them.
    const TChar* p = value.c_str();
    TChar token[VALUE_LIMIT + 1];
    // Each call returns how far it read, and p moves on by that much; a return of 0 ends the loop.
    while (int n = tlStringToken_getTTokenExtN(token, p, u" ", u" ", nullptr, inner.c_str(), nullptr, u"\"'",
                                               VALUE_LIMIT)) {
        pieces.emplace_back(token);
        p += n;
    }
    if (pieces.empty())
        return;
    s.lineSpacingToggle = 1;
    y.lineSpacing = number(pieces[0]);
    U16 label, type;
    if (pieces.size() < 2 || !labelled(pieces[1], &label, &type) || !sameNoCase(label, u"Type"))
        return;
    // The position in this list is the stored code, so "From Line Top" gives 2. Reordering or
    // inserting entries changes the meaning of stored settings.
    static const TChar* const kTypes[] = {u"Exact", u"Automatic", u"From Line Top", u"At Least"};
    for (uint32_t i = 0; i < 4; ++i)
        if (sameNoCase(type, kTypes[i]))
            y.lineSpacingType = i;
}

void Reader::textSizeParts(const U16& value, bool heightFromSingle)
{
    std::vector<U16> pieces = parts(value, u"x", u",;(\n");
    if (pieces.empty() || trim(pieces[0]).empty())
        return;
    s.textWidthToggle = s.dimTextWidthToggle = 1;
    y.textWidth = y.dimTextWidth = masterDistance(pieces[0]);
    U16 height = pieces.size() > 1 ? pieces[1] : (heightFromSingle ? pieces[0] : U16());
    if (trim(height).empty())
        return;
    s.textHeightToggle = s.dimTextHeightToggle = 1;
    y.textHeight = y.dimTextHeight = masterDistance(height);
}

// Words of the word items: a value listed gives its code; another leaves the
// field as it was.
struct Word
{
    const TChar* word;
    uint32_t code;
};

// Returns whether the word was known. Callers use this either to switch a toggle on only for a
// known word, or to keep a value they stored beforehand as the default.
bool readWord(const U16& value, const std::vector<Word>& words, uint32_t* field)
{
    for (const Word& w : words)
        if (sameNoCase(trim(value), w.word)) {
            *field = w.code;
            return true;
        }
    return false;
}

// These lists are vectors filled during static initialisation, so no description should be read
// from another source file's static initialiser, where they may still be empty. Where two words
// share a code, as the first two here do, both are accepted for the same setting.
const std::vector<Word> kTerminatorFit = {
    {u"Terminator Moves First", 0}, {u"Automatic", 0},          {u"Terminator Reversed", 1},
    {u"Terminator Inside", 2},      {u"Terminator Outside", 3}, {u"Text Inside", 4},
    {u"Text Moves First", 5},       {u"Both Move", 6},          {u"Smallest Moves", 7}};
const std::vector<Word> kTextFrame = {{u"none", 0}, {u"Box", 1}, {u"Capsule", 2}};
const std::vector<Word> kOrientation = {{u"In Line", 0}, {u"Above", 1}, {u"Horizontal", 2}};
const std::vector<Word> kLocation = {{u"In Line", 0}, {u"Above", 1}, {u"Outside", 2}, {u"Top Left", 3}};
// The codes are not in the order of the list: the plain sides are 1 and 3, the centred ones 2 and
// 4. Code 0 has no word here.
const std::vector<Word> kJustification = {{u"Left", 1}, {u"Right", 3}, {u"Centre > Left", 2}, {u"Centre > Right", 4}};
const std::vector<Word> kCellKinds = {{u"Point Cell", 0}, {u"Graphic Cell", 1}};
const std::vector<Word> kArrowHeads = {{u"Open", 0}, {u"Closed", 1}};
const std::vector<Word> kEnabled = {{u"enabled", 1}, {u"disabled", 0}};
const std::vector<Word> kHatchKind = {{u"Hatch", 0}, {u"Cross Hatch", 1}, {u"Area Pattern", 2}, {u"Linear Pattern", 3}};

// The distance before "x", "(" and the like, in master units.
double firstDistance(const U16& value) { return masterDistance(parts(value, u"x", u",;(\n")[0]); }

// Two numbers: the value's own and the one after its first ",".
void pairOfNumbers(const U16& value, double* first, double* second)
{
    *first = number(value);
    // Without a comma the second number keeps its earlier value: "10, 20" sets both, "10" only the
    // first.
    size_t comma = value.find(u',');
    if (comma != U16::npos)
        *second = number(value.substr(comma + 1));
}

// ---- the labelled items, in the order they are tried --------------------------------------
using ItemReader = void (*)(Reader&, const U16& label, const U16& value);
// One row of the label table. The reader is a plain function pointer, so the lambdas in the table
// cannot capture anything; all they work on reaches them through the Reader argument.
struct LabelRule
{
    const TChar* label;
    bool prefix;  // the label begins with this text
    ItemReader read;
};

// Small readers shared by many rules.
template <typename Toggle>
void on(Toggle& toggle)
{
    toggle = 1;
}

// One helper for the five terminator symbols; the pointers to members choose which toggle and
// which record are meant. The toggle is switched on only when the text was recognised, so an
// unreadable symbol does not become a condition.
void readTerminatorSymbol(Reader& r, int32_t Settings::*toggle, DIM_TERMINATOR_SYMBOL Symbology::*symbol,
                          const U16& value)
{
    if (featureText_readTerminatorSymbol(&(r.y.*symbol), trim(value).c_str()) == TLLIB_SUCCESS)
        r.s.*toggle = 1;
}

// Any wording that comSymb_textStyleIsNone accepts is stored as the one fixed text "Style (none)",
// so later comparisons have a single spelling to deal with. Other names lose their quotes.
U16 styleOrNone(const U16& value)
{
    return comSymb_textStyleIsNone(trim(value).c_str()) ? U16(u"Style (none)") : unquoted(value);
}

// The rows are tried from top to bottom and the first match wins, compared without regard to case.
// A prefix row hides every longer label that begins with its text and stands below it, so a new
// exact label of that sort has to go above. Two rows may lead to the same fields.
const LabelRule kLabelRules[] = {
    {u"Element Type", false, [](Reader& r, const U16&, const U16& v) { r.elementType(v); }},
    {u"Feature Type", false,
     [](Reader& r, const U16&, const U16& v) {
         // Runs the opposite way to elementType: the name sets the feature type in the settings,
         // the element type is derived from that, and the mask comes last. Each step reads what
         // the one before it stored.
         feature_getFeatureTypeByName(&r.s, trim(v).c_str(), 0);
         r.setElmType(featureDefaults_getElmTypeFromFeatureType(r.s.featureType));
         r.elementTypeMask();
     }},
    {u"Name", false, [](Reader& r, const U16&, const U16& v) { r.cellName(v); }},
    {u"Any", true, [](Reader& r, const U16& label, const U16&) { r.anyKind(trim(label.substr(3)), false); }},
    {u"Level", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.levelToggle);
         store(r.y.levelName, unquoted(v), 511);
     }},
    {u"colour", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.colourToggle);
         readColour(&r.y.colour, r.y.colourRgb, v);
     }},
    {u"Style", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.lineStyleToggle);
         readStyle(r.y.lineStyle, v);
     }},
    {u"Weight", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.weightToggle);
         readWeight(&r.y.weight, v);
     }},
    {u"Model Name", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.modelNameToggle);
         store(r.y.modelName, unquoted(v), 511);
     }},
    {u"Class", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.classToggle);
         tlSymb_getClassFromString(&r.y.elmClass, trim(v).c_str());
     }},
    {u"Memory size", false,
     [](Reader& r, const U16&, const U16& v) {
         // Memory size and component count share one toggle, and sizeLimitIsMemory tells which of
         // the two is meant. If a description has both items, the later one decides.
         on(r.s.sizeLimitToggle);
         r.s.sizeLimitIsMemory = 1;
         r.y.elementSizeKb = number(v);
     }},
    {u"Component Count", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.sizeLimitToggle);
         r.s.sizeLimitIsMemory = 0;
         r.y.componentCount = number(v);
     }},
    {u"Line Style Scale", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.lineStyleScaleToggle);
         r.y.lineStyleScale = number(v);
     }},
    {u"Tag Sets", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.tagSetsToggle);
         store(r.y.tagSets, trim(v), 255);
     }},
    {u"Tags", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.tagDefinitionsToggle);
         store(r.y.tagDefinitions, trim(v), 255);
     }},
    {u"Tag Symbology", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.tagSymbologyToggle);
         // A value with a semicolon is kept as a symbology text, one without as a tag feature.
         // Only one of the two fields is written; the other keeps its content.
         if (contains(v, u";"))
             store(r.y.tagSymbology, trim(v), 511);
         else
             store(r.y.tagFeature, trim(v), 255);
     }},
    {u"Cell Scale", false, [](Reader& r, const U16&, const U16& v) { r.cellScales(v); }},
    {u"Cell Scale (X)", false, [](Reader& r, const U16&, const U16& v) { r.cellScaleAxis(0, v); }},
    {u"Cell Scale (Y)", false, [](Reader& r, const U16&, const U16& v) { r.cellScaleAxis(1, v); }},
    {u"Cell Scale (Z)", false, [](Reader& r, const U16&, const U16& v) { r.cellScaleAxis(2, v); }},
    {u"Rotation", false, [](Reader& r, const U16&, const U16& v) { r.rotations(v); }},
    {u"X-Axis Rotation", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.rotationXToggle);
         r.y.angleX = number(v);
     }},
    {u"Y-Axis Rotation", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.rotationYToggle);
         r.y.angleY = number(v);
     }},
    {u"2D Angle", false,
     [](Reader& r, const U16&, const U16& v) {
         // Both kinds of angle are stored in angleZ. The word "Normalised" in the value decides
         // which toggle is switched on, and the other is left alone.
         r.y.angleZ = number(v);
         if (contains(v, u"Normalised"))
             on(r.s.normalisedAngleToggle);
         else
             on(r.s.angleToggle);
     }},
    {u"Type", false,
     [](Reader& r, const U16&, const U16& v) {
         uint32_t graphic = 0;
         // An unknown word leaves the cell type and its toggle alone, but the item still marks the
         // feature as a cell feature while cellContext holds.
         if (readWord(v, kCellKinds, &graphic))
         {
             r.y.isGraphicCell = graphic;
             on(r.s.cellTypeToggle);
         }
         r.cellFeature();
     }},
    {u"Data Field Count", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.dataFieldCountToggle);
         r.y.cellDataFieldCount = uint32_t(integer(v));
     }},
    {u"Data Fields", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.dataFieldsToggle);
         store(r.y.cellDataFields, unquoted(v), 1023);
     }},
    {u"Library Checksum", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.cellChecksumToggle);
         r.y.cellGeometryChecksum = hexadecimal(v);
         // Written in both cases, so a checksum without the remark clears a flag left by earlier
         // settings.
         r.s.ignoreItemTypes = contains(v, u"(Ignore Item Types)") ? 1 : 0;
         r.cellFeature();
     }},
    {u"Level Checksum", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.levelChecksumToggle);
         r.y.cellLevelChecksum = hexadecimal(v);
         r.cellFeature();
     }},
    {u"Cell Components", false,
     [](Reader& r, const U16&, const U16& v) {
         r.y.cellComponentCount = integer(v);
         r.cellFeature();
     }},
    {u"Text Style", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.textStyleToggle);
         store(r.y.textStyle, styleOrNone(v), 511);
     }},
    {u"font", false,
     [](Reader& r, const U16&, const U16& v) {
         // The text does not tell an ordinary font from a dimension font, so both fields and both
         // toggles are set from the one item.
         on(r.s.fontToggle);
         on(r.s.dimFontToggle);
         store(r.y.fontName, unquoted(v), 255);
         store(r.y.dimFont, unquoted(v), 255);
     }},
    {u"Text Size", false, [](Reader& r, const U16&, const U16& v) { r.textSizeParts(v, false); }},
    // "Text Scale" is written with one value when width and height agree.
    {u"Text Scale", false, [](Reader& r, const U16&, const U16& v) { r.textSizeParts(v, true); }},
    {u"Text Width", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.textWidthToggle);
         // firstDistance drops whatever follows an "x", a comma, a semicolon or a bracket, so a
         // remark behind the size is not taken as part of it.
         r.y.textWidth = r.y.dimTextWidth = firstDistance(v);
     }},
    {u"Text Height", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.textHeightToggle);
         r.y.textHeight = r.y.dimTextHeight = firstDistance(v);
     }},
    {u"String", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.textStringToggle);
         store(r.y.textString, withoutQuotes(v), 255);
     }},
    {u"slant", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.slantToggle);
         r.y.textSlant = number(v);
     }},
    {u"Text Colour", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.textColourToggle);
         on(r.s.dimTextColourToggle);
         readColour(&r.y.textColour, nullptr, v);
         // Copied rather than read a second time, so that the text and dimension colours always
         // agree after this item.
         r.y.dimTextColour = r.y.textColour;
     }},
    {u"Line Spacing", true, [](Reader& r, const U16&, const U16& v) { r.lineSpacing(v); }},
    {u"Dimension Style", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.dimStyleToggle);
         store(r.y.dimStyle, styleOrNone(v), 127);
     }},
    {u"Dimension Scale", false,
     [](Reader& r, const U16&, const U16& v) {
         r.y.dimScale = number(v);
         // A scale of 0 or less is stored but does not switch the check on.
         if (r.y.dimScale > 0)
             on(r.s.dimScaleToggle);
     }},
    {u"Annotation scale override", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.annotationScaleOverrideToggle);
         // "Off" clears the flag and leaves the stored scale alone; any other value sets the flag
         // and is read as the scale, so "50" gives 1 and 50.
         r.y.dimUseStyleAnnotationScale = sameNoCase(trim(v), u"Off") ? 0 : 1;
         if (r.y.dimUseStyleAnnotationScale)
             r.y.dimAnnotationScale = number(v);
     }},
    {u"Stack Offset", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.stackOffsetToggle);
         // The last argument is false here but true in masterDistance, so the two calls are not
         // interchangeable.
         tlString_toUors(&r.y.dimStackOffset, trim(v).c_str(), false);
     }},
    {u"Extension Lines", false,
     [](Reader& r, const U16&, const U16& v) {
         // The toggle says that the setting is checked, not that the lines are shown: "disabled"
         // switches the toggle on and stores 0. The local is needed because readWord writes 32
         // bits and the field has only 8.
         uint32_t enabled = 0;
         if (readWord(v, kEnabled, &enabled))
         {
             on(r.s.extensionLinesToggle);
             r.y.dimExtLinesShown = uint8_t(enabled);
         }
     }},
    {u"extension line colour", true,
     [](Reader& r, const U16&, const U16& v) {
         // Besides the colour, the value may carry weight and style parts, which set the same
         // fields as the separate extension weight and style items below. Whichever comes later in
         // the description wins.
         r.compoundSymbology(v, &r.s.extensionColourToggle, &r.y.dimExtLineColour, &r.s.extensionWeightToggle,
                             &r.y.dimExtLineWeight, &r.s.extensionStyleToggle, r.y.dimExtLineStyle);
     }},
    {u"extension style", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.extensionStyleToggle);
         store(r.y.dimExtLineStyle, unquoted(v), 127);
     }},
    {u"extension line weight", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.extensionWeightToggle);
         readWeight(&r.y.dimExtLineWeight, v);
     }},
    {u"extension line offset", true, [](Reader& r, const U16&, const U16& v) { r.extensionOffset(v); }},
    {u"Extension Line Extension", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.extensionExtensionToggle);
         r.y.dimExtLineExtend = number(v);
     }},
    {u"Terminators", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.terminatorFitToggle);
         readWord(v, kTerminatorFit, &r.y.dimFitOption);
     }},
    {u"Terminator Fit", false,
     [](Reader& r, const U16&, const U16& v) {
         // The same field and toggle as "Terminators" above; both labels are accepted.
         on(r.s.terminatorFitToggle);
         readWord(v, kTerminatorFit, &r.y.dimFitOption);
     }},
    {u"Arrow Head", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.arrowHeadToggle);
         r.y.dimArrowhead = 2;   // any other word: filled
         readWord(v, kArrowHeads, &r.y.dimArrowhead);
     }},
    {u"Terminator Size", false, [](Reader& r, const U16&, const U16& v) { r.terminatorSize(v); }},
    {u"Terminator Width", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.terminatorWidthToggle);
         r.y.dimTermWidth = number(v);
     }},
    {u"Terminator Height", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.terminatorHeightToggle);
         r.y.dimTermHeight = number(v);
     }},
    {u"Minimum Leader", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.minimumLeaderToggle);
         r.y.dimMinLeader = number(v);
     }},
    {u"Terminator Colour", true,
     [](Reader& r, const U16&, const U16& v) {
         r.compoundSymbology(v, &r.s.terminatorColourToggle, &r.y.dimTermColour, &r.s.terminatorWeightToggle,
                             &r.y.dimTermWeight, &r.s.terminatorStyleToggle, r.y.dimTermStyle);
     }},
    {u"Terminator Style", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.terminatorStyleToggle);
         readStyle(r.y.dimTermStyle, v);
     }},
    {u"Terminator Weight", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.terminatorWeightToggle);
         readWeight(&r.y.dimTermWeight, v);
     }},
    {u"Terminator Symbol Arrow", false,
     [](Reader& r, const U16&, const U16& v) {
         readTerminatorSymbol(r, &Settings::arrowSymbolToggle, &Symbology::dimArrow, v);
     }},
    {u"Terminator Symbol Stroke", false,
     [](Reader& r, const U16&, const U16& v) {
         readTerminatorSymbol(r, &Settings::strokeSymbolToggle, &Symbology::dimStroke, v);
     }},
    {u"Terminator Symbol Origin", false,
     [](Reader& r, const U16&, const U16& v) {
         readTerminatorSymbol(r, &Settings::originSymbolToggle, &Symbology::dimOrigin, v);
     }},
    {u"Terminator Symbol Dot", false,
     [](Reader& r, const U16&, const U16& v) {
         readTerminatorSymbol(r, &Settings::dotSymbolToggle, &Symbology::dimDot, v);
     }},
    {u"Terminator Symbol Note", false,
     [](Reader& r, const U16&, const U16& v) {
         readTerminatorSymbol(r, &Settings::noteSymbolToggle, &Symbology::dimNote, v);
     }},
    {u"Text Frame", false,
     [](Reader& r, const U16&, const U16& v) {
         if (readWord(v, kTextFrame, &r.y.dimTextFrame))
             on(r.s.textFrameToggle);
     }},
    {u"Notes Text Frame", false,
     [](Reader& r, const U16&, const U16& v) {
         // The lookup writes an int while the field is unsigned, hence the local. An unknown frame
         // name leaves both field and toggle untouched.
         int frame = 0;
         if (comSymb_getMLTextFrameNumFromName(&frame, trim(v).c_str()) != TLLIB_SUCCESS)
             return;
         r.y.dimNoteFrame = uint32_t(frame);
         on(r.s.notesTextFrameToggle);
     }},
    {u"Left Margin", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.leftMarginToggle);
         r.y.dimTextMarginH = number(v);
     }},
    {u"Lower Margin", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.lowerMarginToggle);
         r.y.dimTextMarginV = number(v);
     }},
    {u"Text Weight", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.dimTextWeightToggle);
         readWeight(&r.y.dimTextWeight, v);
     }},
    {u"Text Orientation", false,
     [](Reader& r, const U16&, const U16& v) {
         if (readWord(v, kOrientation, &r.y.dimTextHorizontal))
             on(r.s.textOrientationToggle);
     }},
    {u"Text Location", false,
     [](Reader& r, const U16&, const U16& v) {
         if (readWord(v, kLocation, &r.y.dimTextLocation))
             on(r.s.textLocationToggle);
     }},
    {u"Justification", false,
     [](Reader& r, const U16&, const U16& v) {
         if (readWord(v, kJustification, &r.y.dimTextJustification))
             on(r.s.dimJustificationToggle);
     }},
    {u"Fill Colour", false,
     [](Reader& r, const U16&, const U16& v) {
         r.y.isFilled = 1;   // fillToggle is not set: the writer's "Fill Colour" follows it
         on(r.s.fillColourToggle);
         readColour(&r.y.fillColour, nullptr, v);
     }},
    {u"Hatching Type", false,
     [](Reader& r, const U16&, const U16& v) {
         // Read through a 32-bit local because patternKind is a single byte and readWord would
         // write past it.
         uint32_t kind = 0;
         if (readWord(v, kHatchKind, &kind))
             r.y.patternKind = uint8_t(kind);
     }},
    {u"Hatch Spacing", false, [](Reader& r, const U16&, const U16& v) { r.hatchSpacing(v); }},
    {u"Pattern Spacing", false, [](Reader& r, const U16&, const U16& v) { r.hatchSpacing(v); }},
    {u"Hatch Angle", false, [](Reader& r, const U16&, const U16& v) { r.hatchAngles(v); }},
    {u"Pattern Angle", false, [](Reader& r, const U16&, const U16& v) { r.hatchAngles(v); }},
    {u"Pattern Cell", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.patternCellToggle);
         store(r.y.patternCell, unquoted(v), 511);
     }},
    {u"Pattern Scale", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.patternScaleToggle);
         r.y.patternScale = number(v);
     }},
    {u"Hatch Colour", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.hatchColourToggle);
         r.y.hatchColour = uint32_t(integer(v));
     }},
    {u"Hatch Style", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.hatchStyleToggle);
         store(r.y.hatchStyle, unquoted(v), 511);
     }},
    {u"Hatch Weight", false,
     [](Reader& r, const U16&, const U16& v) {
         on(r.s.hatchWeightToggle);
         r.y.hatchWeight = uint32_t(integer(v));
     }},
};

void Reader::cellScales(const U16& value)
{
    // The toggles are listed in axis order so that part i belongs to axis i. "2x3" sets X and Y
    // and leaves Z with its toggle as it was; parts beyond the third are ignored.
    int32_t* toggles[] = {&s.cellScaleXToggle, &s.cellScaleYToggle, &s.cellScaleZToggle};
    std::vector<U16> pieces = parts(value, u"x", u",;(\n");
    for (size_t i = 0; i < pieces.size() && i < 3; ++i) {
        *toggles[i] = 1;
        y.cellScale[i] = number(pieces[i]);
    }
}

void Reader::cellScaleAxis(int axis, const U16& value)
{
    // axis must be 0, 1 or 2; it is used as an index without a check.
    int32_t* toggles[] = {&s.cellScaleXToggle, &s.cellScaleYToggle, &s.cellScaleZToggle};
    *toggles[axis] = 1;
    y.cellScale[axis] = number(value);
}

// Up to three angles, each ended by a degree sign and the ", " after it.
void Reader::rotations(const U16& value)
{
    // The third angle goes to angleZ and angleToggle, the same pair that a plain "2D Angle" item
    // sets.
    int32_t* toggles[] = {&s.rotationXToggle, &s.rotationYToggle, &s.angleToggle};
    double* angles[] = {&y.angleX, &y.angleY, &y.angleZ};
    std::vector<U16> pieces = parts(value, u"°", u"");
    for (size_t i = 0; i < pieces.size() && i < 3; ++i) {
        U16 n = trim(pieces[i]);
        // Cutting "10°, 20°, 30°" at the degree signs gives "10", ", 20" and ", 30". The leading
        // comma and blank have to go, or the number would not be read.
        while (!n.empty() && (n[0] == u',' || n[0] == u' '))
            n.erase(0, 1);
        // An empty part ends the list, so the remaining axes keep their values and toggles.
        if (n.empty())
            break;
        *toggles[i] = 1;
        *angles[i] = number(n);
    }
}

void Reader::extensionOffset(const U16& value)
{
    // With "," as inner separator, "1.5, Extension: 2" gives an offset of 1.5 and an extension of
    // 2. Only the second part is looked at for the extension, and without it the extension
    // settings stay as they were.
    std::vector<U16> pieces = parts(value, inner.c_str(), u"");
    on(s.extensionOffsetToggle);
    y.dimExtLineOffset = number(pieces.empty() ? U16() : pieces[0]);
    U16 label, extension;
    if (pieces.size() > 1 && labelled(pieces[1], &label, &extension) && beginsNoCase(label, u"Extension")) {
        on(s.extensionExtensionToggle);
        y.dimExtLineExtend = number(extension);
    }
}

void Reader::terminatorSize(const U16& value)
{
    // "2x3" gives width 2 and height 3; a single number sets the width alone and leaves the height
    // and its toggle untouched.
    std::vector<U16> pieces = parts(value, u"x", u"");
    on(s.terminatorWidthToggle);
    y.dimTermWidth = number(pieces.empty() ? U16() : pieces[0]);
    if (pieces.size() > 1) {
        on(s.terminatorHeightToggle);
        y.dimTermHeight = number(pieces[1]);
    }
}

void Reader::hatchSpacing(const U16& value)
{
    on(s.hatchSpacingToggle);
    pairOfNumbers(value, &y.patternSpacing1, &y.patternSpacing2);
}

void Reader::hatchAngles(const U16& value)
{
    on(s.hatchAngleToggle);
    U16 v = value;
    // Degree signs become blanks while the comma stays as the divider: "45°, 135°" turns into "45
    // , 135 " and gives 45 and 135.
    std::replace(v.begin(), v.end(), u'°', u' ');
    pairOfNumbers(v, &y.patternAngle1, &y.patternAngle2);
}

void Reader::labelledItem(const U16& label, const U16& value)
{
    // Runs at most one rule for each item, and a label that matches no row is dropped silently.
    // elementType calls back into this method for a cell name that follows the type on the same
    // line.
    for (const LabelRule& rule : kLabelRules)
        if (rule.prefix ? beginsNoCase(label, rule.label) : sameNoCase(label, rule.label)) {
            rule.read(*this, label, value);
            return;
        }
}
}  // namespace

int featureText_readTerminatorSymbol(DIM_TERMINATOR_SYMBOL* symbol, const TChar* text)
{
    if (!symbol || !text)
        return TLLIB_ERROR;
    U16 t = trim(text);
    if (sameNoCase(t, u"Default")) {
        // Only the type changes; character, font and cell name keep their earlier content, so
        // readers of the record have to look at symbolType first.
        symbol->symbolType = 0;
        return TLLIB_SUCCESS;
    }
    bool isSymbol = beginsNoCase(t, u"Symbol");
    if (!isSymbol && !beginsNoCase(t, u"Cell"))
        return TLLIB_ERROR;
    // 6 and 4 are the lengths of "Symbol" and "Cell". A keyword with nothing behind it is an
    // error.
    U16 rest = trim(t.substr(isSymbol ? 6 : 4));
    if (rest.empty())
        return TLLIB_ERROR;
    if (!isSymbol) {
        // A quoted name may contain blanks; an unquoted one ends at the first blank, or runs to
        // the end if there is none.
        U16 name = rest[0] == u'\'' ? unquoted(rest) : rest.substr(0, rest.find(u' '));
        if (name.empty())
            return TLLIB_ERROR;
        symbol->symbolType = 2;
        store(symbol->symbolCell, name, 511);
        return TLLIB_SUCCESS;
    }
    U16 character = rest[0] == u'\'' ? unquoted(rest) : rest.substr(0, rest.find(u' '));
    size_t colon = rest.find(u':');
    // Everything is checked before the first write, here as in the cell branch, so a text that is
    // refused leaves the record unchanged. "Symbol 'c' font: 3" passes and gives type 1, the
    // character c and font 3; without a number part behind the colon it is an error.
    if (character.empty() || colon == U16::npos || trim(rest.substr(colon + 1)).empty())
        return TLLIB_ERROR;
    symbol->symbolType = 1;
    // Only the first character counts, and of that only the low 8 bits, as the field is a single
    // byte.
    symbol->symbolChar = uint8_t(character[0] & 0xFF);
    symbol->symbolFont = uint32_t(integer(rest.substr(colon + 1)));
    return TLLIB_SUCCESS;
}

int featureText_getFeatureByFullDescription(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* descriptionText,
                                            const TChar* separator, int /*unused*/, bool cellContext, bool clearFirst)
{
    if (!settings)
        return TLLIB_ERROR;
    // Clearing comes before the test for a missing description, so a null text with clearFirst
    // still gives zeroed settings and success. Without clearFirst the items are laid over what the
    // settings already hold, and toggles that were on stay on.
    if (clearFirst)
        std::memset(settings, 0, sizeof(*settings));
    if (!descriptionText)
        return TLLIB_SUCCESS;
    U16 itemSeparator = separator ? tlConv_cutAt(separator, SEPARATOR_LIMIT) : U16();
    // The inner separator must differ from the one between items, or compound values would be cut
    // apart too early. Items on lines of their own use ";" inside, all others ",": with "; "
    // between items, a colour is followed by ", Weight: 2".
    Reader reader{*settings, settings->symbology, !itemSeparator.empty() && itemSeparator[0] == u'\n' ? u";" : u",",
                  cellContext};
    // The line feed is added to whatever separator was given, so that a value also ends at the end
    // of its line in the multi-line form.
    U16 valueTerminators = u"\n" + itemSeparator;
    TChar label[LABEL_LIMIT + 1];
    TChar value[VALUE_LIMIT + 1];
    const TChar* p = descriptionText;
    // A label normally ends at its colon. One that ends at a semicolon or line feed instead is an
    // item without a value, such as "Filled". A return of 0 ends the loop.
    while (int n = tlStringToken_getTTokenExtN(label, p, u" \t", u" \t", nullptr, u":", u";\n", nullptr, LABEL_LIMIT)) {
        p += n;
        n = tlStringToken_getTTokenExtN(value, p, u" \t", u" \t", nullptr, valueTerminators.c_str(), nullptr, nullptr,
                                        VALUE_LIMIT);
        p += n;
        // Both reads have already moved p on, so skipping an empty label, as a blank line may
        // give, cannot keep the loop on the same spot.
        if (!label[0])
            continue;
        // An item with a colon but nothing behind it also goes this way, so "Level:" does not
        // switch the level check on with an empty name.
        if (!value[0])
            reader.valueless(label);
        else
            reader.labelledItem(label, value);
    }
    return TLLIB_SUCCESS;
}
