// featureDefaults: the defaults of a feature.
#include "featureDefaults.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "comSymbValues.h"
#include "feature.h"
#include "featureSym.h"
#include "hostStrings.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlString.h"
#include "tlStringTruncate.h"
#include "tlSymbText.h"
#include "tlTChar.h"

namespace {
// Only sets entries and never clears one. The element type is the index itself, so each number
// passed must lie inside elmTypeMask; the largest used here is 105.
void mark(TLLIB_SYMBOLOGYDIALOG* body, std::initializer_list<int> types)
{
    for (int t : types)
        body->elmTypeMask[t] = 1;
}
}  // namespace

// The marks are added to those already in the mask. A caller that changes the type of a used
// record clears elmTypeMask first, or the types of both features stay marked: a text feature
// turned into a cell would hold 7, 17, 37 and also 2, 34, 35.
int featureDefaults_setElmTypeMask(TLLIB_SYMBOLOGYDIALOG* body, int featureType, bool closedAsLinear)
{
    if (!body)
        return TLLIB_ERROR;
    body->featureType = featureType;
    switch (featureType) {
    case FEATURE_TYPE_CELL: mark(body, {2, 34, 35}); break;
    case FEATURE_TYPE_LINEAR:
        mark(body, {3, 4, 11, 12, 16, 27});
        // With closed elements counted as linear, a linear feature also takes the types 6, 14 and
        // 15 of the shape list. featureDefaults_getFeatureTypeFromElmType applies the same flag in
        // the other direction.
        if (closedAsLinear)
            mark(body, {6, 14, 15});
        break;
    case FEATURE_TYPE_SHAPE: mark(body, {6, 14, 15, 27}); break;
    case FEATURE_TYPE_TEXT: mark(body, {7, 17, 37}); break;
    case FEATURE_TYPE_DIMENSION: mark(body, {33}); break;
    case FEATURE_TYPE_NOTE: mark(body, {2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 17, 27, 33}); break;
    case FEATURE_TYPE_HATCH: mark(body, {2, 3, 4, 6, 11, 12, 14, 15, 16, 27}); break;
    case FEATURE_TYPE_SOLID: mark(body, {2, 18, 19, 23, 24, 105}); break;
    case FEATURE_TYPE_ANY:
        mark(body, {2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 17, 18, 19, 23, 24, 27, 33, 34, 35, 37, 105});
        break;
    // An unknown type is still stored in featureType and gives success; only the mask stays
    // unchanged.
    default: break;
    }
    return TLLIB_SUCCESS;
}

// Gives one representative element type for a feature type, 0 for an unknown one. It cannot be
// reversed: cell, note and hatch share 2, and linear and any share 4.
int featureDefaults_getElmTypeFromFeatureType(int featureType)
{
    switch (featureType) {
    case FEATURE_TYPE_CELL:
    case FEATURE_TYPE_NOTE:
    case FEATURE_TYPE_HATCH: return 2;
    case FEATURE_TYPE_LINEAR:
    case FEATURE_TYPE_ANY: return 4;
    case FEATURE_TYPE_SHAPE: return 6;
    case FEATURE_TYPE_TEXT: return 17;
    case FEATURE_TYPE_DIMENSION: return 33;
    case FEATURE_TYPE_SOLID: return 19;
    default: return 0;
    }
}

// A type without a case gives FEATURE_TYPE_ANY, so FEATURE_TYPE_LINEAR results only from closed
// types with closedAsLinear and from B-spline curves. Note and hatch features are never returned.
int featureDefaults_getFeatureTypeFromElmType(int elementType, bool open, bool closedAsLinear)
{
    switch (elementType) {
    case ELMTYPE_LibraryCell:
    case ELMTYPE_CellHeader:
    case ELMTYPE_SharedCellDef:
    case ELMTYPE_SharedCell: return FEATURE_TYPE_CELL;
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape:
    case ELMTYPE_Ellipse: return closedAsLinear ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE;
    case ELMTYPE_TextNode:
    case ELMTYPE_Text:
    case ELMTYPE_Tag: return FEATURE_TYPE_TEXT;
    case ELMTYPE_Surface:
    case ELMTYPE_Solid:
    case ELMTYPE_Cone:
    case ELMTYPE_BsplineSurface:
    case ELMTYPE_Object3d: return FEATURE_TYPE_SOLID;
    // The only case that looks at open: an open curve is linear whatever the flag says, a closed
    // one is a shape unless closedAsLinear is set.
    case ELMTYPE_BsplineCurve: return (open || closedAsLinear) ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE;
    case ELMTYPE_Dimension: return FEATURE_TYPE_DIMENSION;
    default: return FEATURE_TYPE_ANY;
    }
}

// The caller's out must hold FEATURE_NAME_SIZE units. A group gets a fixed name, for which
// withTypeWord plays no part.
int featureDefaults_getName(const TLLIB_SYMBOLOGYFEATURE* record, TChar* out, bool withTypeWord)
{
    if (!record || !out)
        return TLLIB_ERROR;
    if (feature_isGroup(record)) {
        tlString_copyN(out, u"New Group", FEATURE_NAME_SIZE - 1);
        return TLLIB_SUCCESS;
    }
    // The name is built in a larger buffer, since the settings can give more text than a name
    // field holds, and is shortened only afterwards.
    std::vector<TChar> name(1024, 0);
    featureSym_getDefaultNameOf(&record->settings, name.data(), withTypeWord, 1023);
    if (int(tlTChar_strlen(name.data())) > FEATURE_NAME_SIZE - 1)
        tlStringTruncate_atRightSeparatorExt(name.data(), nullptr, u' ', FEATURE_NAME_SIZE - 1, u"'");
    // This copy is bounded as well, so the limit holds whatever length the truncation leaves.
    tlString_copyN(out, name.data(), FEATURE_NAME_SIZE - 1);
    return TLLIB_SUCCESS;
}

// Builds the wide name first and narrows it. On an error out is not written, so the caller must
// not read it then.
int featureDefaults_getNameA(const TLLIB_SYMBOLOGYFEATURE* record, char* out, bool withTypeWord)
{
    if (!record || !out)
        return TLLIB_ERROR;
    TChar name[FEATURE_NAME_SIZE] = {};
    int status = featureDefaults_getName(record, name, withTypeWord);
    // A name field holds FEATURE_NAME_SIZE bytes: a longer name is cut at its
    // last whole character.
    if (status == TLLIB_SUCCESS)
        tlConv_toNarrowN(out, FEATURE_NAME_SIZE, name);
    return status;
}

namespace {
using Text = std::u16string;

// Only space and tab separate words; a line break counts as part of a word.
bool isBlank(TChar c) { return c == u' ' || c == u'\t'; }

// A text of blanks only gives an empty text: the first loop runs up to last, and the second then
// has nothing left to do.
Text trim(const Text& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Keys and words of a name: ASCII letters without regard to case.
bool startsWithI(std::u16string_view text, std::u16string_view prefix)
{
    // The length is compared first, so a text shorter than the prefix never matches.
    return text.size() >= prefix.size() && hostStrings_equalAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

// The values of a name, searched for their keys ("co=", " Filled" ...)
// without regard to case. A key counts only at the start of a word, so
// "co=" is not found inside "txco=".
class Values
{
public:
    // The added blank lets keys that begin with one, such as " ap=", match at the very start:
    // "ap=X" is held as " ap=X".
    explicit Values(const Text& values) : text_(u" " + values) {}

    // The position just after the key, or npos.
    size_t find(const char16_t* key) const
    {
        size_t n = std::char_traits<char16_t>::length(key);
        // The scan goes from left to right and ends at the first match, so of a key given twice
        // the first one counts.
        for (size_t at = 0; at + n <= text_.size(); ++at) {
            // A key that begins with a blank brings its own word start; any other key needs a
            // blank before it.
            if (!isBlank(key[0]) && at > 0 && !isBlank(text_[at - 1]))
                continue;
            if (startsWithI(std::u16string_view(text_).substr(at), key))
                return at + n;
        }
        return Text::npos;
    }
    bool has(const char16_t* key) const { return find(key) != Text::npos; }

    // The token after the key: up to the next blank, or between single
    // quotes. False when the key is missing.
    bool token(const char16_t* key, Text* out) const
    {
        // When the key is missing, out keeps its old content. A key without a value, as "co=" in
        // "co= wt=2", is found and gives an empty text, so callers that need a value test for
        // that.
        size_t at = find(key);
        if (at == Text::npos)
            return false;
        *out = tokenAt(at);
        return true;
    }

    // The position may equal the length of the text, when a key is its last part; the result is
    // then empty.
    Text tokenAt(size_t at) const
    {
        if (at < text_.size() && text_[at] == u'\'') {
            // Blanks inside the quotes belong to the token. Without a closing quote it runs to the
            // end of the values.
            size_t end = text_.find(u'\'', at + 1);
            if (end == Text::npos)
                end = text_.size();
            return text_.substr(at + 1, end - at - 1);
        }
        // Only a blank ends an unquoted token, so "pd=0.5,0.25" gives "0.5,0.25" in one piece for
        // pair().
        size_t end = at;
        while (end < text_.size() && !isBlank(text_[end]))
            ++end;
        return text_.substr(at, end - at);
    }

    // The first word of the values (quotes removed), and whether it was quoted.
    Text first(bool* quoted) const
    {
        // The blank added by the constructor always stands first and is skipped here.
        size_t at = 0;
        while (at < text_.size() && isBlank(text_[at]))
            ++at;
        *quoted = at < text_.size() && text_[at] == u'\'';
        return tokenAt(at);
    }

private:
    // Holds the added leading blank, so positions from find() are valid for this text only, not
    // for the one passed in.
    Text text_;
};

// The record's fields have a fixed size: a longer text is kept up to its last
// whole character (tlConv_toNarrowN), as the field can hold no more.
double number(const Text& text)
{
    // std::from_chars does not depend on the locale: the decimal separator is always a point. It
    // stops at the first character that does not fit, so "12ab" gives 12, and text without a
    // number leaves the 0.0.
    std::string value = tlConv_toNarrow(trim(text));
    double result = 0.0;
    std::from_chars(value.data(), value.data() + value.size(), result);
    return result;
}

// A value "a" or "a,b": the first and, when there is one, the second number.
bool pair(const Text& text, double* first, double* second)
{
    // "45,135" gives 45 and 135 and true; "45" gives 45 and false and leaves second untouched.
    // With "45," second becomes 0 and the result is true.
    size_t comma = text.find(u',');
    *first = number(text.substr(0, comma));
    if (comma == Text::npos)
        return false;
    *second = number(text.substr(comma + 1));
    return true;
}

// Owner applications whose linkages an element may carry, by name.
int32_t thirdPartyType(const Text& word)
{
    // Prefix and length together mean the whole word, in any case; a longer word that merely
    // begins so gives 0.
    if (startsWithI(word, u"Geopak") && word.size() == 6)
        return 20299;
    if (startsWithI(word, u"InRoads") && word.size() == 7)
        return 22185;
    if (startsWithI(word, u"Triforma") && word.size() == 8)
        return 20343;
    return 0;
}

void readCell(TLLIB_SYMBOLOGYDIALOG* body, const Text& phrase, const Values& values, bool hasValues)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    // A phrase beginning with "Unnamed" takes no cell name, whatever the values hold.
    if (hasValues && !startsWithI(phrase, u"Unnamed")) {
        bool quoted = false;
        Text name = values.first(&quoted);
        // An unquoted first word with "=" is a key, not a name: "lv=Roads" sets no cell name,
        // while 'a=b' in quotes does.
        if (!name.empty() && (quoted || name.find(u'=') == Text::npos)) {
            tlConv_toNarrowN(s->cellName, sizeof(s->cellName), name.c_str());
            body->cellNameToggle = 1;
        }
    }
    // The blank at the end demands a further word. The phrase arrives trimmed, so "Point" alone
    // does not set the cell type.
    if (startsWithI(phrase, u"Point ")) {
        body->cellTypeToggle = 1;
        s->isGraphicCell = 0;
    } else if (startsWithI(phrase, u"Gfx ") || startsWithI(phrase, u"Graphic ") ||
               startsWithI(phrase, u"Graphic Cell")) {
        body->cellTypeToggle = 1;
        s->isGraphicCell = 1;
    }
    // The longer phrase must be tested first, because "Shared Cell" is also the beginning of
    // "Shared Cell Definition".
    if (startsWithI(phrase, u"Shared Cell Definition")) {
        s->elmType = ELMTYPE_SharedCellDef;
        s->cellFlags |= CELL_FLAG_SHARED;
    } else if (startsWithI(phrase, u"Shared Cell")) {
        s->elmType = ELMTYPE_SharedCell;
        s->cellFlags |= CELL_FLAG_SHARED;
    }
}

// The three fill forms exclude each other in this order: " NoFill" wins over " Filled", and that
// over "Fill=". The pattern keys after them are read independently of the fill and of each other.
void readFillAndPattern(TLLIB_SYMBOLOGYDIALOG* body, const Values& values)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    Text value;
    if (values.has(u" NoFill")) {
        body->fillToggle = 1;
        s->isFilled = 0;
    } else if (values.has(u" Filled")) {
        body->fillToggle = 1;
        s->isFilled = 1;
    } else if (values.token(u"Fill=", &value)) {
        body->fillToggle = 1;
        body->fillColourToggle = 1;
        s->isFilled = 1;
        // A fill colour implies a filled element, so both toggles are already set at this point.
        tlSymb_getColourFromString(&s->fillColour, nullptr, value.c_str());
    }
    if (values.token(u" ap=", &value)) {
        tlConv_toNarrowN(s->patternCell, sizeof(s->patternCell), value.c_str());
        // An empty pattern cell name overwrites the field but turns on neither the toggle nor the
        // flag.
        if (!value.empty()) {
            body->patternCellToggle = 1;
            body->hatchFlags |= 32;
        }
    }
    if (values.token(u" pd=", &value)) {
        body->hatchSpacingToggle = 1;
        body->hatchFlags |= 1;
        if (s->patternKind == 3)
            s->patternKind = 2;
        // Starting from the kind 255 that featureDefaults_getByName sets, "pd=0.5,0.25" gives the
        // flags 1 and 4 and the kind 1; "pd=0.5" gives the flag 1 only and leaves 255 and the
        // second spacing alone.
        if (pair(value, &s->patternSpacing1, &s->patternSpacing2)) {
            body->hatchFlags |= 4;
            if (s->patternKind != 2)
                s->patternKind = 1;
        }
    }
    if (values.token(u" pa=", &value)) {
        body->hatchAngleToggle = 1;
        body->hatchFlags |= 2;
        if (s->patternKind == 3)
            s->patternKind = 2;
        // Two angles set the kind to 1 in any case, unlike two spacings, which keep a kind of 2.
        // "pa=45,135" adds the flags 2 and 8.
        if (pair(value, &s->patternAngle1, &s->patternAngle2)) {
            s->patternKind = 1;
            body->hatchFlags |= 8;
        }
    }
}

// "style=none" (any case) names no style: the style becomes "Style (none)".
void readStyleName(const Values& values, const char16_t* key, int32_t* toggle, char* field, size_t size)
{
    Text value;
    if (!values.token(key, &value))
        return;
    *toggle = 1;
    // The length test keeps a style whose name merely begins with "none" as it is.
    if (startsWithI(value, u"none") && value.size() == 4)
        value = u"Style (none)";
    tlConv_toNarrowN(field, size, value.c_str());
}

// "ft=": the font as the active model resolves it; a dimension's own font.
void readFont(TLLIB_SYMBOLOGYDIALOG* body, const Values& values, bool dimension)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    Text value;
    if (!values.token(u"ft=", &value))
        return;
    char font[256] = {};
    // The outcome of the lookup is not tested: with "ft=" present the field is overwritten and its
    // toggle set whatever was found.
    comSymb_getFontFromString(nullptr, font, value.c_str(), tlDgnFile_getActiveModel());
    if (dimension) {
        tlString_copyNA(s->dimFont, font, int(sizeof(s->dimFont)) - 1);
        body->dimFontToggle = 1;
    } else {
        tlString_copyNA(s->fontName, font, int(sizeof(s->fontName)) - 1);
        body->fontToggle = 1;
    }
}

// "tx=" sets width and height with the scale lock; without it "tw=" and
// "th=" set them one by one. A dimension's text sizes are its own.
void readTextSize(TLLIB_SYMBOLOGYDIALOG* body, const Values& values, bool dimension)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    // The targets are chosen once, so that the keys below are read in the same way for both kinds.
    // scaleLock is shared by them.
    double* width = dimension ? &s->dimTextWidth : &s->textWidth;
    double* height = dimension ? &s->dimTextHeight : &s->textHeight;
    int32_t* widthToggle = dimension ? &body->dimTextWidthToggle : &body->textWidthToggle;
    int32_t* heightToggle = dimension ? &body->dimTextHeightToggle : &body->textHeightToggle;
    Text value;
    if (values.token(u"tx=", &value)) {
        *width = *height = number(value);
        *widthToggle = 1;
        *heightToggle = 1;
        body->scaleLock = 1;
        // Leaves before "tw=" and "th=" are looked at: "tx=2 tw=3" gives width 2 and height 2.
        return;
    }
    if (values.token(u"tw=", &value)) {
        *width = number(value);
        *widthToggle = 1;
    }
    if (values.token(u"th=", &value)) {
        *height = number(value);
        *heightToggle = 1;
    }
}

// "ls=" an exact line spacing, "lst=" the line-spacing mode; "slant=".
void readSpacingAndSlant(TLLIB_SYMBOLOGYDIALOG* body, const Values& values)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    Text value;
    if (values.token(u"ls=", &value)) {
        body->lineSpacingToggle = 1;
        s->lineSpacingType = 0;
        s->lineSpacing = number(value);
    }
    // Read after "ls=", so its mode replaces the 0 set there while the spacing stays: "ls=2 lst=1"
    // ends with type 1 and spacing 2.
    if (values.token(u"lst=", &value)) {
        body->lineSpacingToggle = 1;
        // The number is cut to a whole one: "lst=2.7" gives 2.
        s->lineSpacingType = UInt32(int(number(value)));
    }
    if (values.token(u"slant=", &value)) {
        body->slantToggle = 1;
        s->textSlant = number(value);
    }
}

// A placement value read from a word: the words it knows and the value of
// any other word.
struct PlacementWord
{
    const char16_t* word;
    uint32_t value;
};
// One row per key. The member pointers name the toggle and the field to set, so that a single loop
// serves all rows and a new key needs only a new row.
struct PlacementKey
{
    const char16_t* key;
    int32_t TLLIB_SYMBOLOGYDIALOG::*toggle;
    uint32_t ELEMENT_SYMBOLOGY::*field;
    bool ignoreCase;
    // Slots not filled in are null and end the search. A row may also use all four, as " j=" does.
    PlacementWord words[4];  // up to the first without a word
    uint32_t otherWord;
};
const PlacementKey kPlacementKeys[] = {
    {u" o=",
     &TLLIB_SYMBOLOGYDIALOG::textOrientationToggle,
     &ELEMENT_SYMBOLOGY::dimTextHorizontal,
     true,
     {{u"il", 0}, {u"ab", 1}},
     2},
    {u" loc=",
     &TLLIB_SYMBOLOGYDIALOG::textLocationToggle,
     &ELEMENT_SYMBOLOGY::dimTextLocation,
     false,
     {{u"il", 0}, {u"ab", 1}, {u"ou", 2}},
     3},
    {u" j=",
     &TLLIB_SYMBOLOGYDIALOG::dimJustificationToggle,
     &ELEMENT_SYMBOLOGY::dimTextJustification,
     false,
     {{u"l", 1}, {u"c", 2}, {u"cl", 2}, {u"cr", 4}},
     3},
};

// An empty value or an unknown word gives otherWord. Case matters by key: "o=AB" gives 1 like
// "o=ab", but "loc=AB" gives 3.
uint32_t placementValue(const PlacementKey& key, const Text& value)
{
    for (const PlacementWord& w : key.words) {
        if (!w.word)
            break;
        bool same =
            key.ignoreCase ? startsWithI(value, w.word) && value.size() == Text(w.word).size() : value == w.word;
        if (same)
            return w.value;
    }
    return key.otherWord;
}

void readPlacementWords(TLLIB_SYMBOLOGYDIALOG* body, const Values& values)
{
    Text value;
    for (const PlacementKey& key : kPlacementKeys) {
        if (!values.token(key.key, &value))
            continue;
        // The key's presence alone sets the toggle, also for a word the row does not know.
        body->*key.toggle = 1;
        body->symbology.*key.field = placementValue(key, value);
    }
}

// "txco=" and "txwt=": the colour and weight of a dimension's text.
void readDimensionTextSymbology(TLLIB_SYMBOLOGYDIALOG* body, const Values& values)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    Text value;
    if (values.token(u"txco=", &value)) {
        body->dimTextColourToggle = 1;
        tlSymb_getColourFromString(&s->dimTextColour, nullptr, value.c_str());
    }
    if (values.token(u"txwt=", &value)) {
        body->dimTextWeightToggle = 1;
        tlSymb_getWeightFromString(&s->dimTextWeight, value.c_str());
    }
}

// The values of text, dimension and note features.
void readText(TLLIB_SYMBOLOGYDIALOG* body, const Values& values)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    // Notes count as text here: only a dimension feature sends font and text sizes to the
    // dimension fields.
    const bool dimension = body->featureType == FEATURE_TYPE_DIMENSION;
    // The blank in the key keeps it from matching inside "dimstyle=", which has its own field and
    // toggle.
    readStyleName(values, u" style=", &body->textStyleToggle, s->textStyle, sizeof(s->textStyle));
    readStyleName(values, u"dimstyle=", &body->dimStyleToggle, s->dimStyle, sizeof(s->dimStyle));
    readFont(body, values, dimension);
    readTextSize(body, values, dimension);
    readSpacingAndSlant(body, values);
    readPlacementWords(body, values);
    readDimensionTextSymbology(body, values);
}

// Reads the keys that apply to every feature type. Each key found sets its toggle, even when its
// value is empty.
void readCommon(TLLIB_SYMBOLOGYDIALOG* body, const Values& values)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    Text value;
    if (values.token(u"lv=", &value)) {
        body->levelToggle = 1;
        // A level list from the defaults keeps at most 511 bytes, as always.
        tlConv_toNarrowN(s->levelName, 512, value.c_str());
    }
    if (values.token(u"co=", &value)) {
        body->colourToggle = 1;
        tlSymb_getColourFromString(&s->colour, s->colourRgb, value.c_str());
    }
    if (values.token(u"wt=", &value)) {
        body->weightToggle = 1;
        tlSymb_getWeightFromString(&s->weight, value.c_str());
    }
    if (values.token(u"lc=", &value)) {
        body->lineStyleToggle = 1;
        // An empty "lc=" sets the toggle but leaves the line style already in the record.
        if (!value.empty())
            tlSymb_getStyleAsStringA(s->lineStyle, value.c_str());
    }
}

// Whether any toggle of the block is set (the element-type mask, which the
// block also holds, does not count).
bool anyToggleSet(const TLLIB_SYMBOLOGYDIALOG* body)
{
    // Testing raw bytes avoids a list of all toggles, but depends on the layout: a toggle placed
    // outside the block would not be noticed.
    const byte* base = reinterpret_cast<const byte*>(body);
    const size_t maskStart = offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask);
    const size_t maskEnd = maskStart + sizeof(body->elmTypeMask);
    for (size_t at = FEATURE_TOGGLE_BLOCK_OFFSET; at < FEATURE_TOGGLE_BLOCK_OFFSET + FEATURE_TOGGLE_BLOCK_SIZE; ++at) {
        // Marked element types are no toggles; without this skip a record with a filled mask would
        // always count as set.
        if (at >= maskStart && at < maskEnd)
            continue;
        if (base[at])
            return true;
    }
    return false;
}
}  // namespace

// Splits "phrase: values" at the colon, settles the feature type, then reads the values for that
// type and the common ones. If "Cell: TREE lv=Roads" yields a cell feature, TREE becomes the cell
// name and Roads the level. The whole text, values included, is stored as the name.
int featureDefaults_getByName(TLLIB_SYMBOLOGYFEATURE* record, const TChar* name, bool clear, bool setType)
{
    if (!record || !name || !name[0])
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG* body = &record->settings;
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    const bool closedAsLinear = gSettings.config.bCheckShapesAsLinear != 0;
    if (clear) {
        // Without clear the record keeps its settings, and toggles set earlier also count for the
        // result at the end.
        std::memset(static_cast<void*>(record), 0, sizeof(*record));
        if (setType)
            body->featureType = FEATURE_TYPE_LINEAR;
    }
    // Reset even without clear, so a pattern kind from earlier use does not influence how "pd="
    // and "pa=" are read.
    s->patternKind = 255;

    const Text text(name);
    // Only the first colon separates; later ones belong to the values. Without a colon the phrase
    // and the values stay empty and no key is read.
    const size_t colon = text.find(u':');
    const bool hasValues = colon != Text::npos;
    Text phrase;
    Text valueText;
    if (hasValues) {
        phrase = trim(text.substr(0, colon));
        valueText = trim(text.substr(colon + 1));
        if (setType) {
            // With no blank in the phrase, find gives npos and the whole phrase is the word. A
            // word that is no known owner resets thirdPartyType to 0.
            Text word = phrase.substr(0, phrase.find(u' '));
            if (!word.empty())
                s->thirdPartyType = thirdPartyType(word);
            // Must come before the switch below, which selects the reader by body->featureType.
            feature_getFeatureTypeByName(body, phrase.c_str(), closedAsLinear);
        }
    }
    // The name field holds FEATURE_NAME_SIZE bytes: a longer name is cut at its
    // last whole character.
    tlConv_toNarrowN(body->name, FEATURE_NAME_SIZE, name);

    const Values values(valueText);
    switch (body->featureType) {
    case FEATURE_TYPE_CELL: readCell(body, phrase, values, hasValues); break;
    case FEATURE_TYPE_LINEAR:
        // Linear features take fill and pattern only while closed elements count as linear, since
        // only then can they hold closed ones.
        if (closedAsLinear)
            readFillAndPattern(body, values);
        break;
    case FEATURE_TYPE_SHAPE:
    case FEATURE_TYPE_HATCH: readFillAndPattern(body, values); break;
    case FEATURE_TYPE_TEXT:
    case FEATURE_TYPE_DIMENSION:
    case FEATURE_TYPE_NOTE: readText(body, values); break;
    // Other types, such as solids, have no keys of their own and get just the common ones.
    default: break;
    }
    readCommon(body, values);

    // Taken before the default options are applied, so that only toggles from the name or already
    // in the record count.
    const bool toggled = anyToggleSet(body);
    feature_setDefaultOptions(record, false, true, false, true, false, true);
    // Comes last because the mask follows from the feature type settled above.
    feature_setElmTypeMask(body);
    // A colon is enough for success, even with no known key after it. Without one, a toggle kept
    // from before must be set.
    return (hasValues || toggled) ? TLLIB_SUCCESS : TLLIB_ERROR;
}
