// featureText: reading a full description back into settings, item by item
// by its label. Not the writer's exact inverse: ranges, the attribute and
// data items and the annotation items are not read, and where the writer
// repeats a label (the drawing-scale lines) the last value wins.
#include "featureText.h"

#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "feature.h"
#include "featureDefaults.h"
#include "mainSettings.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace
{
using Settings = TLLIB_SYMBOLOGYDIALOG;
using Symbology = ELEMENT_SYMBOLOGY;
using U16 = std::u16string;

constexpr int LABEL_LIMIT = 127;
constexpr int VALUE_LIMIT = 511;
constexpr int SEPARATOR_LIMIT = 9;

// ---- small text helpers -------------------------------------------------------------------
bool sameNoCase(const U16& a, const TChar* b)
{
    return tlStringMatch_cmpNoCase(a.c_str(), b) == 0;
}

bool beginsNoCase(const U16& text, const TChar* prefix)
{
    size_t n = tlTChar_strlen(prefix);
    return text.size() >= n && tlStringMatch_cmpNoCaseN(text.c_str(), prefix, n) == 0;
}

bool contains(const U16& text, const TChar* part)
{
    return text.find(part) != U16::npos;
}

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
    U16 t = trim(value);
    if (t.empty() || t[0] != u'\'')
        return t;
    size_t close = t.find(u'\'', 1);
    return close == U16::npos ? t.substr(1) : t.substr(1, close - 1);
}

U16 withoutQuotes(const U16& value)
{
    U16 out;
    for (TChar c : value)
        if (c != u'\'' && c != u'"')
            out += c;
    return trim(out);
}

// Copies wide text into a narrow field of the settings, at most limit bytes
// (and never more than the field holds).
void store(char* field, size_t fieldSize, const U16& text, size_t limit)
{
    size_t capacity = std::min(fieldSize, limit + 1);
    std::memset(field, 0, fieldSize);
    tlTChar_tombs(field, text.c_str(), capacity);
    field[capacity - 1] = 0;
}
#define STORE(field, text, limit) store(field, sizeof(field), text, limit)

double number(const U16& text)
{
    return tlTChar_atof(trim(text).c_str());
}

int integer(const U16& text)
{
    return tlTChar_atoi(trim(text).c_str());
}

double masterDistance(const U16& text)
{
    double value = 0;
    tlString_toUors(&value, trim(text).c_str(), true);
    return value;
}

// The value cut into parts at the terminators; a part that ends at a stop
// character is the last.
std::vector<U16> parts(const U16& value, const TChar* terminators, const TChar* stops)
{
    std::vector<U16> out;
    U16 current;
    for (TChar c : value)
    {
        if (tlTChar_strchr(stops, c))
        {
            out.push_back(current);
            return out;
        }
        if (tlTChar_strchr(terminators, c))
        {
            out.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (!trim(current).empty() || out.empty())
        out.push_back(current);
    return out;
}

// "label: value" split at its first colon (the label trimmed).
bool labelled(const U16& part, U16* label, U16* value)
{
    size_t colon = part.find(u':');
    if (colon == U16::npos)
        return false;
    *label = trim(part.substr(0, colon));
    *value = trim(part.substr(colon + 1));
    return true;
}

bool readColour(UInt32* colour, uint8_t* rgb, const U16& text)
{
    return tlSymb_getColourFromString(colour, rgb, trim(text).c_str()) == TLLIB_SUCCESS;
}

bool readWeight(UInt32* weight, const U16& text)
{
    return tlSymb_getWeightFromString(weight, trim(text).c_str()) == TLLIB_SUCCESS;
}

void readStyle(char* field, size_t fieldSize, const U16& text)
{
    char display[512] = {};
    tlTChar_tombs(display, unquoted(text).c_str(), sizeof(display));
    char name[64] = {};
    tlSymb_getStyleNameFromStringExt(name, display);
    std::memset(field, 0, fieldSize);
    std::strncpy(field, name, fieldSize - 1);
}

// ---- the reader's state ---------------------------------------------------------------------
struct Reader
{
    Settings& s;
    Symbology& y;
    U16 inner;          // the separator of the parts of compound items
    bool cellContext;

    void cellFeature()
    {
        if (cellContext)
            s.featureType = FEATURE_TYPE_CELL;
    }
    void setElmType(int type)
    {
        y.elmType = uint32_t(type);
        comSymb_readElmTypeName(y.elmTypeName, type);
    }
    void elementTypeMask()
    {
        featureDefaults_setElmTypeMask(&s, s.featureType, gSettings.config.bCheckShapesAsLinear != 0);
        cellContext = false;
    }

    void valueless(const U16& label);
    void anyKind(const U16& rest, bool setsKindToggle);
    bool labelledItem(const U16& label, const U16& value);
    void elementType(const U16& value);
    void cellName(const U16& value);
    void compoundSymbology(const U16& value, int32_t* colourToggle, UInt32* colour, int32_t* weightToggle,
                           UInt32* weight, int32_t* styleToggle, char* style, size_t styleSize);
    void lineSpacing(const U16& value);
    void textSizeParts(const U16& value, bool heightFromSingle);
    bool textItem(const U16& label, const U16& value);
    bool dimensionItem(const U16& label, const U16& value);
    bool terminatorItem(const U16& label, const U16& value);
    bool hatchItem(const U16& label, const U16& value);
};

void Reader::anyKind(const U16& rest, bool setsKindToggle)
{
    char narrow[512] = {};
    tlTChar_tombs(narrow, rest.c_str(), sizeof(narrow));
    int type = 0;
    if (comSymb_readElmTypeFromName(&type, narrow) == TLLIB_SUCCESS)
        y.elmType = uint32_t(type);
    struct Kind
    {
        const TChar* words;
        int graphic;        // -1: unchanged
        uint32_t flags;
        bool kindToggle;
    };
    static const Kind kKinds[] = {
        {u"Point Cell", 0, 0, true},
        {u"Graphic Cell", 1, 0, true},
        {u"Orphan Cell", 1, ELMSYMB_FLAG_ORPHAN_CELL, false},
        {u"Marker Cell", -1, ELMSYMB_FLAG_MARKER, false},
        {u"Watermark", -1, ELMSYMB_FLAG_WATERMARK, false},
        {u"3D Object", -1, ELMSYMB_FLAG_3D_OBJECT, false},
        {u"Smart Solid", -1, ELMSYMB_FLAG_3D_OBJECT, false},
        {u"note annotation", -1, ELMSYMB_FLAG_NOTE, false},
    };
    for (const Kind& kind : kKinds)
    {
        if (!sameNoCase(rest, kind.words))
            continue;
        if (kind.graphic >= 0)
            y.graphicCell = uint32_t(kind.graphic);
        if (kind.kindToggle && setsKindToggle)
            s.cellTypeToggle = 1;
        y.elementFlags |= kind.flags;
        cellFeature();
        return;
    }
    setElmType(2);
}

void Reader::valueless(const U16& label)
{
    if (sameNoCase(label, u"No Fill"))
    {
        s.fillToggle = 1;
        y.filled = 0;
    }
    else if (sameNoCase(label, u"Filled"))
    {
        s.fillToggle = 1;
        y.filled = 1;
    }
    else if (beginsNoCase(label, u"Any"))
        anyKind(trim(label.substr(3)), true);
}

void Reader::cellName(const U16& value)
{
    setElmType(2);
    s.cellNameToggle = 1;
    cellFeature();
    U16 v = trim(value);
    if (v.size() < 2)
        return;
    size_t close = v.find(u'\'', 1);
    if (close == U16::npos)
        return;
    STORE(y.cellName, v.substr(1, close - 1), 511);
    U16 rest = close + 2 <= v.size() ? v.substr(close + 2) : U16();
    if (!beginsNoCase(rest, u"in library") && !beginsNoCase(rest, u"in cell library"))
        return;
    s.cellLibraryToggle = 1;
    size_t open = rest.find(u'\'');
    size_t end = open == U16::npos ? U16::npos : rest.find(u'\'', open + 1);
    if (end != U16::npos)
        STORE(y.cellLibrary, rest.substr(open + 1, end - open - 1), 255);
}

void Reader::elementType(const U16& value)
{
    U16 v = trim(value);
    size_t open = v.find(u'(');
    size_t close = open == U16::npos ? U16::npos : v.find(u')', open);
    bool digits = !v.empty() && v.find_first_not_of(u"0123456789") == U16::npos;
    if (digits)
        setElmType(integer(v));
    else if (open != U16::npos)
    {
        U16 name = v.substr(0, open);
        if (!name.empty() && name.back() == u' ')
            name.pop_back();
        STORE(y.elmTypeName, name, 63);
        y.elmType = uint32_t(integer(v.substr(open + 1)));
    }
    else
    {
        char narrow[512] = {};
        tlTChar_tombs(narrow, v.c_str(), sizeof(narrow));
        int type = 0;
        if (comSymb_readElmTypeFromName(&type, narrow) == TLLIB_SUCCESS)
            setElmType(type);
    }
    s.featureType = feature_getFeatureType(int(y.elmType), true);
    elementTypeMask();
    // The single-line writer puts the cell-name part straight behind the
    // header: "Cell (2) Name: 'DOOR' ...".
    if (close != U16::npos && v.compare(close + 1, 5, u" Name") == 0)
    {
        U16 label, nameValue;
        if (labelled(v.substr(close + 2), &label, &nameValue))
            labelledItem(label, nameValue);
    }
}

void Reader::compoundSymbology(const U16& value, int32_t* colourToggle, UInt32* colour, int32_t* weightToggle,
                               UInt32* weight, int32_t* styleToggle, char* style, size_t styleSize)
{
    std::vector<U16> pieces = parts(value, inner.c_str(), u"");
    if (pieces.empty())
        return;
    *colourToggle = 1;
    readColour(colour, nullptr, pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i)
    {
        U16 label, v;
        if (!labelled(pieces[i], &label, &v))
            continue;
        if (sameNoCase(label, u"Weight"))
        {
            *weightToggle = 1;
            readWeight(weight, v);
        }
        else if (sameNoCase(label, u"Style"))
        {
            *styleToggle = 1;
            readStyle(style, styleSize, v);
        }
    }
}

void Reader::lineSpacing(const U16& value)
{
    std::vector<U16> pieces;
    // Quotes are honoured: a part runs to the inner separator outside them.
    const TChar* p = value.c_str();
    TChar token[VALUE_LIMIT + 1];
    while (int n = tlStringToken_getTTokenExtN(token, p, u" ", u" ", nullptr, inner.c_str(), nullptr, u"\"'",
                                               VALUE_LIMIT))
    {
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

bool readWord(const U16& value, const std::vector<Word>& words, uint32_t* field)
{
    for (const Word& w : words)
        if (sameNoCase(trim(value), w.word))
        {
            *field = w.code;
            return true;
        }
    return false;
}

const std::vector<Word> kTerminatorFit = {
    {u"Terminator Moves First", 0}, {u"Automatic", 0},   {u"Terminator Reversed", 1}, {u"Terminator Inside", 2},
    {u"Terminator Outside", 3},     {u"Text Inside", 4}, {u"Text Moves First", 5},    {u"Both Move", 6},
    {u"Smallest Moves", 7}};
const std::vector<Word> kTextFrame = {{u"none", 0}, {u"Box", 1}, {u"Capsule", 2}};
const std::vector<Word> kOrientation = {{u"In Line", 0}, {u"Above", 1}, {u"Horizontal", 2}};
const std::vector<Word> kLocation = {{u"In Line", 0}, {u"Above", 1}, {u"Outside", 2}, {u"Top Left", 3}};
const std::vector<Word> kJustification = {
    {u"Left", 1}, {u"Right", 3}, {u"Centre > Left", 2}, {u"Centre > Right", 4}};
const std::vector<Word> kHatchKind = {
    {u"Hatch", 0}, {u"Cross Hatch", 1}, {u"Area Pattern", 2}, {u"Linear Pattern", 3}};

// Two numbers: the value's own and the one after its first ",".
void pairOfNumbers(const U16& value, double* pair)
{
    pair[0] = number(value);
    size_t comma = value.find(u',');
    if (comma != U16::npos)
        pair[1] = number(value.substr(comma + 1));
}

bool Reader::labelledItem(const U16& label, const U16& value)
{
    if (sameNoCase(label, u"Element Type"))
        elementType(value);
    else if (sameNoCase(label, u"Feature Type"))
    {
        feature_getFeatureTypeByName(&s, trim(value).c_str(), 0);
        setElmType(featureDefaults_getElmTypeFromFeatureType(s.featureType));
        elementTypeMask();
    }
    else if (sameNoCase(label, u"Name"))
        cellName(value);
    else if (beginsNoCase(label, u"Any"))
        anyKind(trim(label.substr(3)), false);
    else if (sameNoCase(label, u"Level"))
    {
        s.levelToggle = 1;
        STORE(y.levelName, unquoted(value), 511);
    }
    else if (sameNoCase(label, u"colour"))
    {
        s.colourToggle = 1;
        readColour(&y.colour, y.colourRgb, value);
    }
    else if (sameNoCase(label, u"Style"))
    {
        s.lineStyleToggle = 1;
        readStyle(y.lineStyle, sizeof(y.lineStyle), value);
    }
    else if (sameNoCase(label, u"Weight"))
    {
        s.weightToggle = 1;
        readWeight(&y.weight, value);
    }
    else if (sameNoCase(label, u"Model Name"))
    {
        s.modelNameToggle = 1;
        STORE(y.modelName, unquoted(value), 511);
    }
    else if (sameNoCase(label, u"Class"))
    {
        s.classToggle = 1;
        tlSymb_getClassFromString(&y.elementClass, trim(value).c_str());
    }
    else if (sameNoCase(label, u"Memory size"))
    {
        s.sizeLimitToggle = 1;
        s.sizeLimitIsMemory = 1;
        y.sizeMemory = number(value);
    }
    else if (sameNoCase(label, u"Component Count"))
    {
        s.sizeLimitToggle = 1;
        s.sizeLimitIsMemory = 0;
        y.sizeComponents = number(value);
    }
    else if (sameNoCase(label, u"Line Style Scale"))
    {
        s.lineStyleScaleToggle = 1;
        y.lineStyleScale = number(value);
    }
    else if (sameNoCase(label, u"Tag Sets"))
    {
        s.tagSetsToggle = 1;
        STORE(y.tagSets, trim(value), 255);
    }
    else if (sameNoCase(label, u"Tags"))
    {
        s.tagDefinitionsToggle = 1;
        STORE(y.tagDefinitions, trim(value), 255);
    }
    else if (sameNoCase(label, u"Tag Symbology"))
    {
        s.tagSymbologyToggle = 1;
        if (contains(value, u";"))
            STORE(y.tagSymbologyList, trim(value), 511);
        else
            STORE(y.tagSymbology, trim(value), 255);
    }
    else if (sameNoCase(label, u"Cell Scale"))
    {
        int32_t* toggles[] = {&s.cellScaleXToggle, &s.cellScaleYToggle, &s.cellScaleZToggle};
        std::vector<U16> pieces = parts(value, u"x", u",;(\n");
        for (size_t i = 0; i < pieces.size() && i < 3; ++i)
        {
            *toggles[i] = 1;
            y.cellScale[i] = number(pieces[i]);
        }
    }
    else if (beginsNoCase(label, u"Cell Scale ("))
    {
        int axis = label.size() > 12 ? label[12] - u'X' : -1;
        int32_t* toggles[] = {&s.cellScaleXToggle, &s.cellScaleYToggle, &s.cellScaleZToggle};
        if (axis < 0 || axis > 2)
            return false;
        *toggles[axis] = 1;
        y.cellScale[axis] = number(value);
    }
    else if (sameNoCase(label, u"Rotation"))
    {
        int32_t* toggles[] = {&s.rotationXToggle, &s.rotationYToggle, &s.angleToggle};
        std::vector<U16> pieces = parts(value, u"°", u"");
        for (size_t i = 0; i < pieces.size() && i < 3; ++i)
        {
            U16 n = trim(pieces[i]);
            while (!n.empty() && (n[0] == u',' || n[0] == u' '))
                n.erase(0, 1);
            if (n.empty())
                break;
            *toggles[i] = 1;
            y.rotation[i] = number(n);
        }
    }
    else if (sameNoCase(label, u"X-Axis Rotation"))
    {
        s.rotationXToggle = 1;
        y.rotation[0] = number(value);
    }
    else if (sameNoCase(label, u"Y-Axis Rotation"))
    {
        s.rotationYToggle = 1;
        y.rotation[1] = number(value);
    }
    else if (sameNoCase(label, u"2D Angle"))
    {
        y.rotation[2] = number(value);
        if (contains(value, u"Normalised"))
            s.normalisedAngleToggle = 1;
        else
            s.angleToggle = 1;
    }
    else if (sameNoCase(label, u"Type"))
    {
        if (sameNoCase(trim(value), u"Point Cell"))
        {
            y.graphicCell = 0;
            s.cellTypeToggle = 1;
        }
        else if (sameNoCase(trim(value), u"Graphic Cell"))
        {
            y.graphicCell = 1;
            s.cellTypeToggle = 1;
        }
        cellFeature();
    }
    else if (sameNoCase(label, u"Data Field Count"))
    {
        s.dataFieldCountToggle = 1;
        y.dataFieldCount = uint32_t(integer(value));
    }
    else if (sameNoCase(label, u"Data Fields"))
    {
        s.dataFieldsToggle = 1;
        STORE(y.dataFields, unquoted(value), 1023);
    }
    else if (sameNoCase(label, u"Library Checksum"))
    {
        s.cellChecksumToggle = 1;
        y.cellChecksum = uint32_t(tlTChar_strtoul(trim(value).c_str(), nullptr, 16));
        s.ignoreItemTypes = contains(value, u"(Ignore Item Types)") ? 1 : 0;
        cellFeature();
    }
    else if (sameNoCase(label, u"Level Checksum"))
    {
        s.levelChecksumToggle = 1;
        y.levelChecksum = uint32_t(tlTChar_strtoul(trim(value).c_str(), nullptr, 16));
        cellFeature();
    }
    else if (sameNoCase(label, u"Cell Components"))
    {
        y.componentCount = integer(value);
        cellFeature();
    }
    else
        return textItem(label, value);
    return true;
}
bool Reader::textItem(const U16& label, const U16& value)
{
    if (sameNoCase(label, u"Text Style"))
    {
        s.textStyleToggle = 1;
        STORE(y.textStyleName, comSymb_textStyleIsNone(trim(value).c_str()) ? U16(u"Style (none)") : unquoted(value),
              511);
    }
    else if (sameNoCase(label, u"font"))
    {
        s.fontToggle = s.dimFontToggle = 1;
        STORE(y.fontName, unquoted(value), 255);
        STORE(y.dimFontName, unquoted(value), 255);
    }
    else if (sameNoCase(label, u"Text Size") || sameNoCase(label, u"Text Scale"))
        // "Text Scale" is written with one value when width and height agree.
        textSizeParts(value, sameNoCase(label, u"Text Scale"));
    else if (sameNoCase(label, u"Text Width"))
    {
        s.textWidthToggle = 1;
        y.textWidth = y.dimTextWidth = masterDistance(parts(value, u"x", u",;(\n")[0]);
    }
    else if (sameNoCase(label, u"Text Height"))
    {
        s.textHeightToggle = 1;
        y.textHeight = y.dimTextHeight = masterDistance(parts(value, u"x", u",;(\n")[0]);
    }
    else if (sameNoCase(label, u"String"))
    {
        s.textStringToggle = 1;
        STORE(y.textString, withoutQuotes(value), 255);
    }
    else if (sameNoCase(label, u"slant"))
    {
        s.slantToggle = 1;
        y.slant = number(value);
    }
    else if (sameNoCase(label, u"Text Colour"))
    {
        s.textColourToggle = s.dimTextColourToggle = 1;
        readColour(&y.textColour, nullptr, value);
        y.dimTextColour = y.textColour;
    }
    else if (beginsNoCase(label, u"Line Spacing"))
        lineSpacing(value);
    else
        return dimensionItem(label, value);
    return true;
}

bool Reader::dimensionItem(const U16& label, const U16& value)
{
    if (sameNoCase(label, u"Dimension Style"))
    {
        s.dimStyleToggle = 1;
        STORE(y.dimStyleName, comSymb_textStyleIsNone(trim(value).c_str()) ? U16(u"Style (none)") : unquoted(value),
              127);
    }
    else if (sameNoCase(label, u"Dimension Scale"))
    {
        y.dimScale = number(value);
        if (y.dimScale > 0)
            s.dimScaleToggle = 1;
    }
    else if (sameNoCase(label, u"Annotation scale override"))
    {
        s.annotationScaleOverrideToggle = 1;
        y.annotationScaleOverrideOn = sameNoCase(trim(value), u"Off") ? 0 : 1;
        if (y.annotationScaleOverrideOn)
            y.annotationScaleOverride = number(value);
    }
    else if (sameNoCase(label, u"Stack Offset"))
    {
        s.stackOffsetToggle = 1;
        tlString_toUors(&y.stackOffset, trim(value).c_str(), false);
    }
    else if (sameNoCase(label, u"Extension Lines"))
    {
        if (sameNoCase(trim(value), u"enabled") || sameNoCase(trim(value), u"disabled"))
        {
            s.extensionLinesToggle = 1;
            y.extensionLinesOn = sameNoCase(trim(value), u"enabled") ? 1 : 0;
        }
    }
    else if (beginsNoCase(label, u"extension line colour"))
        compoundSymbology(value, &s.extensionColourToggle, &y.extensionColour, &s.extensionWeightToggle,
                          &y.extensionWeight, &s.extensionStyleToggle, y.extensionStyle, sizeof(y.extensionStyle));
    else if (sameNoCase(label, u"extension style"))
    {
        s.extensionStyleToggle = 1;
        STORE(y.extensionStyle, unquoted(value), 127);
    }
    else if (sameNoCase(label, u"extension line weight"))
    {
        s.extensionWeightToggle = 1;
        readWeight(&y.extensionWeight, value);
    }
    else if (beginsNoCase(label, u"extension line offset"))
    {
        std::vector<U16> pieces = parts(value, inner.c_str(), u"");
        s.extensionOffsetToggle = 1;
        y.extensionOffset = number(pieces.empty() ? U16() : pieces[0]);
        U16 partLabel, extension;
        if (pieces.size() > 1 && labelled(pieces[1], &partLabel, &extension) && beginsNoCase(partLabel, u"Extension"))
        {
            s.extensionExtensionToggle = 1;
            y.extensionExtension = number(extension);
        }
    }
    else if (sameNoCase(label, u"Extension Line Extension"))
    {
        s.extensionExtensionToggle = 1;
        y.extensionExtension = number(value);
    }
    else
        return terminatorItem(label, value);
    return true;
}

bool Reader::terminatorItem(const U16& label, const U16& value)
{
    struct SymbolLabel
    {
        const TChar* label;
        int32_t Settings::*toggle;
        DIM_TERMINATOR_SYMBOL Symbology::*symbol;
    };
    static const SymbolLabel kSymbols[] = {
        {u"Terminator Symbol Arrow", &Settings::arrowSymbolToggle, &Symbology::arrowSymbol},
        {u"Terminator Symbol Stroke", &Settings::strokeSymbolToggle, &Symbology::strokeSymbol},
        {u"Terminator Symbol Origin", &Settings::originSymbolToggle, &Symbology::originSymbol},
        {u"Terminator Symbol Dot", &Settings::dotSymbolToggle, &Symbology::dotSymbol},
        {u"Terminator Symbol Note", &Settings::noteSymbolToggle, &Symbology::noteSymbol},
    };
    for (const SymbolLabel& entry : kSymbols)
        if (sameNoCase(label, entry.label))
        {
            if (featureText_readTerminatorSymbol(&(y.*entry.symbol), trim(value).c_str()) == TLLIB_SUCCESS)
                s.*entry.toggle = 1;
            return true;
        }
    if (sameNoCase(label, u"Terminators") || sameNoCase(label, u"Terminator Fit"))
    {
        s.terminatorFitToggle = 1;
        readWord(value, kTerminatorFit, &y.terminatorFit);
    }
    else if (sameNoCase(label, u"Arrow Head"))
    {
        s.arrowHeadToggle = 1;
        U16 v = trim(value);
        y.arrowHead = sameNoCase(v, u"Open") ? 0 : sameNoCase(v, u"Closed") ? 1 : 2;
    }
    else if (sameNoCase(label, u"Terminator Size"))
    {
        std::vector<U16> pieces = parts(value, u"x", u"");
        s.terminatorWidthToggle = 1;
        y.terminatorWidth = number(pieces.empty() ? U16() : pieces[0]);
        if (pieces.size() > 1)
        {
            s.terminatorHeightToggle = 1;
            y.terminatorHeight = number(pieces[1]);
        }
    }
    else if (sameNoCase(label, u"Terminator Width"))
    {
        s.terminatorWidthToggle = 1;
        y.terminatorWidth = number(value);
    }
    else if (sameNoCase(label, u"Terminator Height"))
    {
        s.terminatorHeightToggle = 1;
        y.terminatorHeight = number(value);
    }
    else if (sameNoCase(label, u"Minimum Leader"))
    {
        s.minimumLeaderToggle = 1;
        y.minimumLeader = number(value);
    }
    else if (beginsNoCase(label, u"Terminator Colour"))
        compoundSymbology(value, &s.terminatorColourToggle, &y.terminatorColour, &s.terminatorWeightToggle,
                          &y.terminatorWeight, &s.terminatorStyleToggle, y.terminatorStyle, sizeof(y.terminatorStyle));
    else if (sameNoCase(label, u"Terminator Style"))
    {
        s.terminatorStyleToggle = 1;
        readStyle(y.terminatorStyle, sizeof(y.terminatorStyle), value);
    }
    else if (sameNoCase(label, u"Terminator Weight"))
    {
        s.terminatorWeightToggle = 1;
        readWeight(&y.terminatorWeight, value);
    }
    else if (sameNoCase(label, u"Text Frame"))
    {
        if (readWord(value, kTextFrame, &y.textFrame))
            s.textFrameToggle = 1;
    }
    else if (sameNoCase(label, u"Notes Text Frame"))
    {
        int frame = 0;
        if (comSymb_getMLTextFrameNumFromName(&frame, trim(value).c_str()) == TLLIB_SUCCESS)
        {
            y.notesTextFrame = uint32_t(frame);
            s.notesTextFrameToggle = 1;
        }
    }
    else if (sameNoCase(label, u"Left Margin"))
    {
        s.leftMarginToggle = 1;
        y.leftMargin = number(value);
    }
    else if (sameNoCase(label, u"Lower Margin"))
    {
        s.lowerMarginToggle = 1;
        y.lowerMargin = number(value);
    }
    else if (sameNoCase(label, u"Text Weight"))
    {
        s.dimTextWeightToggle = 1;
        readWeight(&y.dimTextWeight, value);
    }
    else if (sameNoCase(label, u"Text Orientation"))
    {
        if (readWord(value, kOrientation, &y.textOrientation))
            s.textOrientationToggle = 1;
    }
    else if (sameNoCase(label, u"Text Location"))
    {
        if (readWord(value, kLocation, &y.textLocation))
            s.textLocationToggle = 1;
    }
    else if (sameNoCase(label, u"Justification"))
    {
        if (readWord(value, kJustification, &y.dimJustification))
            s.dimJustificationToggle = 1;
    }
    else
        return hatchItem(label, value);
    return true;
}

bool Reader::hatchItem(const U16& label, const U16& value)
{
    if (sameNoCase(label, u"Fill Colour"))
    {
        y.filled = 1;
        s.fillColourToggle = 1;
        readColour(&y.fillColour, nullptr, value);
    }
    else if (sameNoCase(label, u"Hatching Type"))
    {
        uint32_t kind = 0;
        if (readWord(value, kHatchKind, &kind))
            y.hatchKind = uint8_t(kind);
    }
    else if (sameNoCase(label, u"Hatch Spacing") || sameNoCase(label, u"Pattern Spacing"))
    {
        s.hatchSpacingToggle = 1;
        pairOfNumbers(value, y.hatchSpacing);
    }
    else if (sameNoCase(label, u"Hatch Angle") || sameNoCase(label, u"Pattern Angle"))
    {
        s.hatchAngleToggle = 1;
        U16 v = value;
        for (TChar& c : v)
            if (c == u'°')
                c = u' ';
        pairOfNumbers(v, y.hatchAngle);
    }
    else if (sameNoCase(label, u"Pattern Cell"))
    {
        s.patternCellToggle = 1;
        STORE(y.patternCell, unquoted(value), 511);
    }
    else if (sameNoCase(label, u"Pattern Scale"))
    {
        s.patternScaleToggle = 1;
        y.patternScale = number(value);
    }
    else if (sameNoCase(label, u"Hatch Colour"))
    {
        s.hatchColourToggle = 1;
        y.hatchColour = uint32_t(integer(value));
    }
    else if (sameNoCase(label, u"Hatch Style"))
    {
        s.hatchStyleToggle = 1;
        STORE(y.hatchStyle, unquoted(value), 511);
    }
    else if (sameNoCase(label, u"Hatch Weight"))
    {
        s.hatchWeightToggle = 1;
        y.hatchWeight = uint32_t(integer(value));
    }
    else
        return false;
    return true;
}
}  // namespace

int featureText_readTerminatorSymbol(DIM_TERMINATOR_SYMBOL* symbol, const TChar* text)
{
    if (!symbol || !text)
        return TLLIB_ERROR;
    U16 t = trim(text);
    if (sameNoCase(t, u"Default"))
    {
        symbol->symbolType = 0;
        return TLLIB_SUCCESS;
    }
    bool isSymbol = beginsNoCase(t, u"Symbol");
    if (!isSymbol && !beginsNoCase(t, u"Cell"))
        return TLLIB_ERROR;
    U16 rest = trim(t.substr(isSymbol ? 6 : 4));
    if (rest.empty())
        return TLLIB_ERROR;
    if (!isSymbol)
    {
        U16 name = rest[0] == u'\'' ? unquoted(rest) : rest.substr(0, rest.find(u' '));
        if (name.empty())
            return TLLIB_ERROR;
        symbol->symbolType = 2;
        STORE(symbol->symbolCell, name, 511);
        return TLLIB_SUCCESS;
    }
    U16 character = rest[0] == u'\'' ? unquoted(rest) : rest.substr(0, rest.find(u' '));
    size_t colon = rest.find(u':');
    if (character.empty() || colon == U16::npos || trim(rest.substr(colon + 1)).empty())
        return TLLIB_ERROR;
    symbol->symbolType = 1;
    symbol->symbolChar = uint8_t(character[0] & 0xFF);
    symbol->symbolFont = uint32_t(integer(rest.substr(colon + 1)));
    return TLLIB_SUCCESS;
}

int featureText_getFeatureByFullDescription(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* descriptionText,
                                            const TChar* separator, int /*unused*/, bool cellContext,
                                            bool clearFirst)
{
    if (!settings)
        return TLLIB_ERROR;
    if (clearFirst)
        std::memset(settings, 0, sizeof(*settings));
    if (!descriptionText)
        return TLLIB_SUCCESS;
    U16 itemSeparator = separator ? U16(separator).substr(0, SEPARATOR_LIMIT) : U16();
    Reader reader{*settings, settings->symbology, !itemSeparator.empty() && itemSeparator[0] == u'\n' ? u";" : u",",
                  cellContext};
    U16 valueTerminators = u"\n" + itemSeparator;
    TChar label[LABEL_LIMIT + 1];
    TChar value[VALUE_LIMIT + 1];
    const TChar* p = descriptionText;
    while (int n = tlStringToken_getTTokenExtN(label, p, u" \t", u" \t", nullptr, u":", u";\n", nullptr, LABEL_LIMIT))
    {
        p += n;
        n = tlStringToken_getTTokenExtN(value, p, u" \t", u" \t", nullptr, valueTerminators.c_str(), nullptr,
                                        nullptr, VALUE_LIMIT);
        p += n;
        if (!label[0])
            continue;
        if (!value[0])
            reader.valueless(label);
        else
            reader.labelledItem(label, value);
    }
    return TLLIB_SUCCESS;
}
