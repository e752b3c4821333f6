// tlSymbText: symbology values as display text and back.
#include "tlSymbText.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "comSymbValues.h"
#include "mdlColor.h"
#include "mdlLevelAccess.h"
#include "mdlLineStyle.h"
#include "mdlModelRef.h"
#include "symbologyTypes.h"
#include "tlConv.h"
#include "tlLevel.h"
#include "tlLineStyle.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {

// The symbology record's texts live in fixed-size fields: a longer text is
// stored up to its last whole character (tlConv_toNarrowN), as the field can
// hold no more.
// The text without blanks around it, bounded to 255 units.
void trimmed(TChar* out, const TChar* text)
{
    // Leading blanks are skipped before the copy, so the 255 units count from the first visible
    // character. The callers' buffers hold 256 units, one more than the limit, for the terminator.
    while (*text == u' ' || *text == u'\t')
        ++text;
    int n = tlTChar_copyN(out, text, 255);
    while (n > 0 && (out[n - 1] == u' ' || out[n - 1] == u'\t'))
        out[--n] = 0;
}

// A whole unsigned number 0..limit; false for anything else.
bool readNumber(const TChar* text, long limit, long* value)
{
    // An empty text has to be refused here, as the loop below would not run and the result would
    // be a valid 0.
    if (!*text)
        return false;
    long v = 0;
    for (const TChar* p = text; *p; ++p) {
        if (*p < u'0' || *p > u'9')
            return false;
        v = v * 10 + (*p - u'0');
        // The limit is tested after each digit, so reading stops at the first one that goes over.
        // With limit 31, "32" passes at 3 and fails at 32, and *value keeps what it held.
        if (v > limit)
            return false;
    }
    *value = v;
    return true;
}

bool isLetter(TChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(TChar c) { return c >= u'0' && c <= u'9'; }

constexpr long kDigitsCap = 0x7FFFFFFF;

// The number of a digit run at p in the base (10 or 16); p moves past it.
long readDigits(const TChar*& p, int base)
{
    // Blanks before a part are skipped here and blanks after it in readTriple, so "255, 128 , 0"
    // reads like "255,128,0".
    while (*p == u' ')
        ++p;
    long v = 0;
    for (;; ++p) {
        // Letters count as digits only in base 16. Any other character, the terminator included,
        // gives -1 and ends the run with p still on it, so that readTriple can test it for the
        // separator. A run without digits gives 0.
        int d = isDigit(*p)                                ? *p - u'0'
                : (base == 16 && *p >= u'a' && *p <= u'f') ? *p - u'a' + 10
                : (base == 16 && *p >= u'A' && *p <= u'F') ? *p - u'A' + 10
                                                           : -1;
        if (d < 0)
            return v;
        // A run of digits longer than any colour stops growing the value
        // instead of overflowing it; the digits are still consumed.
        if (v <= kDigitsCap)
            v = v * base + d;
    }
}

// The position in this list is the class number: tlSymb_getClassAsString indexes it and
// tlSymb_getClassFromString returns the index found. Both use a literal 7 as its length, so a new
// entry means changing them too.
const TChar* const kClassNames[] = {u"Primary",      u"Component", u"Construction",     u"Dimension",
                                    u"Primary Rule", u"Pattern",   u"Construction Rule"};

// The level's colour, weight or style through the model that holds it.
int levelSymbology(UInt32* colour, Int32* style, UInt32* weight, DgnModelRef* model, UInt32 levelId,
                   DgnModelRef** owner = nullptr)
{
    // The level may belong to another model than the one passed in, so the holder is found first
    // and the symbology is read from it. A null model stands for the active one. Callers pass null
    // for the values they do not want.
    DgnModelRef* holder = nullptr;
    int status = tlLevel_getModelRefFromLevelId(levelId, model ? model : mdlModelRef_getActive(), &holder, true, true);
    if (status != TLLIB_SUCCESS)
        return status;
    // Set before the symbology is read, for a caller that must resolve a value in the same model,
    // as the style name in tlSymb_getStyleAsStringExt.
    if (owner)
        *owner = holder;
    return mdlLevel_getSymbology(colour, style, weight, holder, levelId) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}
}  // namespace

int tlSymb_getColourAsStringExt(TChar* out, UInt32 colour, const uint8_t* rgb, bool byLevel, DgnModelRef* model,
                                UInt32 levelId)
{
    if (!out)
        return TLLIB_ERROR;
    // ByLevel and ByCell are the two highest unsigned values, so they are handled before the
    // branches for colours above 255, which would otherwise take them for an RGB or a colour map
    // value.
    if (colour == TLSYMB_BYLEVEL) {
        // The plain text is written before the look-up, so a failed look-up still leaves "ByLevel"
        // in out beside the error status. A level colour of 3 replaces it with "(3) ByLevel".
        tlTChar_strcpy(out, u"ByLevel");
        if (!byLevel)
            return TLLIB_SUCCESS;
        UInt32 levelColour = 0;
        int status = levelSymbology(&levelColour, nullptr, nullptr, model, levelId);
        if (status == TLLIB_SUCCESS)
            tlTChar_sprintf(out, u"(%d) ByLevel", int(levelColour));
        return status;
    }
    if (colour == TLSYMB_BYCELL)
        tlTChar_strcpy(out, u"ByCell");
    else if (colour <= 255)
        tlTChar_sprintf(out, u"%d", int(colour));
    else if (rgb)
        tlTChar_sprintf(out, u"%d,%d,%d", int(rgb[0]), int(rgb[1]), int(rgb[2]));
    else {
        // What the file's colour map makes of the value, else the raw value.
        DgnModelRef* m = model ? model : mdlModelRef_getActive();
        ElementColorInfo info;
        RgbColorDef raw{};
        // Two ways to an RGB are tried in the same model, and the first that succeeds supplies the
        // text. If both fail the bare number is written, and the result is still success.
        if (DgnColorMap::GetForDisplay(m).ExtractElementColorInfo(&info, colour) == SUCCESS)
            tlTChar_sprintf(out, u"%d,%d,%d", int(info.rgb.red), int(info.rgb.green), int(info.rgb.blue));
        else if (mdlColor_rgbColorFromRawColor(&raw, colour, m) == SUCCESS)
            tlTChar_sprintf(out, u"%d,%d,%d", int(raw.red), int(raw.green), int(raw.blue));
        else
            tlTChar_sprintf(out, u"%d", int(colour));
    }
    return TLLIB_SUCCESS;
}

int tlSymb_getColourAsString(TChar* out, UInt32 colour)
{
    // Without an rgb, a colour above 255 is resolved through the active model's colour map.
    return tlSymb_getColourAsStringExt(out, colour, nullptr, false, nullptr, 0);
}

namespace {
// Red, green and blue of a decimal ("255,128,0") or hexadecimal
// ("(FF:80:00)") triple; a missing blue part is 0.
bool readTriple(const TChar* text, RgbColorDef* rgb)
{
    int base = 10;
    TChar separator = u',';
    const TChar* p = text;
    // Both the opening bracket and a colon are needed for the hexadecimal form; any other text
    // needs a comma to count as a triple. In "(FF:80:00)" reading starts behind the bracket, and
    // the closing one ends the third part.
    if (*p == u'(' && tlTChar_strchr(p, u':')) {
        base = 16;
        separator = u':';
        ++p;
    } else if (!tlTChar_strchr(p, u','))
        return false;
    long parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        parts[i] = readDigits(p, base);
        while (*p == u' ')
            ++p;
        // A part that is not followed by the separator is the last. "255,128" stops after 128 and
        // leaves the third part at its initial 0.
        if (*p != separator)
            break;
        ++p;
    }
    rgb->red = byte(parts[0]);
    rgb->green = byte(parts[1]);
    rgb->blue = byte(parts[2]);
    return true;
}

// Keeps texts with digits or punctuation from being looked up as colour names. Spaces are let
// through for names of several words.
bool allLetters(const TChar* text)
{
    if (!*text)
        return false;
    for (const TChar* p = text; *p; ++p)
        if (!isLetter(*p) && *p != u' ')
            return false;
    return true;
}
}  // namespace

int tlSymb_getColourFromString(UInt32* colour, uint8_t* rgbOut, const TChar* text)
{
    if (!colour || !text)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, text);
    // The keywords come first because "ByLevel" consists of letters only and would otherwise be
    // looked up as a colour name.
    if (comSymb_isByLevel(t)) {
        *colour = TLSYMB_BYLEVEL;
        return TLLIB_SUCCESS;
    }
    if (comSymb_isByCell(t)) {
        *colour = TLSYMB_BYCELL;
        return TLLIB_SUCCESS;
    }
    long value = 0;
    // A plain number is taken as the colour value itself, without asking the colour map, and
    // rgbOut stays as it was.
    if (readNumber(t, 0x7FFFFFFF, &value)) {
        *colour = UInt32(value);
        return TLLIB_SUCCESS;
    }
    DgnModelRef* model = mdlModelRef_getActive();
    RgbColorDef rgb{};
    int status = TLLIB_ERROR;
    if (readTriple(t, &rgb)) {
        // Filled before the conversion to a raw colour, so the caller has the RGB even if the
        // model cannot supply a colour for it. The other forms leave rgbOut unchanged.
        if (rgbOut) {
            rgbOut[0] = rgb.red;
            rgbOut[1] = rgb.green;
            rgbOut[2] = rgb.blue;
        }
        UInt32 raw = 0;
        status = mdlColor_rawColorFromRGBColor(&raw, &rgb, model) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
        if (status == TLLIB_SUCCESS) {
            *colour = raw;
            return TLLIB_SUCCESS;
        }
    } else if (allLetters(t)) {
        // A colour name: its indexed colour, else the model's element
        // colour of its RGB.
        ColorDescription description;
        status = mdlColor_getColorDescriptionByName(&description, t) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
        UInt32 raw = 0;
        // A negative index means that the name has no indexed colour; its RGB is then converted in
        // the active model, as for a triple.
        if (status == TLLIB_SUCCESS && description.index >= 0)
            raw = UInt32(description.index);
        else if (status == TLLIB_SUCCESS)
            status =
                mdlColor_rawColorFromRGBColor(&raw, &description.rgb, model) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
        if (status == TLLIB_SUCCESS) {
            *colour = raw;
            return TLLIB_SUCCESS;
        }
    }
    // What could not be read: the number at the start of the text, if any.
    *colour = UInt32(tlTChar_atol(t));
    // The colour has been overwritten although the call fails: "12abc" is neither a number, a
    // triple nor a name, and gives 12 with the error. Callers that want to keep the old colour
    // must save it.
    return TLLIB_ERROR;
}

int tlSymb_getWeightAsStringExt(TChar* out, UInt32 weight, bool byLevel, DgnModelRef* model, UInt32 levelId)
{
    if (!out)
        return TLLIB_ERROR;
    if (weight == TLSYMB_BYLEVEL) {
        tlTChar_strcpy(out, u"ByLevel");
        UInt32 levelWeight = 0;
        // In contrast to the colour text, a level that cannot be found is no error here: out keeps
        // "ByLevel" and the result is success. tlSymb_getWeightAsMSString is the form that reports
        // the look-up's status.
        if (byLevel && levelSymbology(nullptr, nullptr, &levelWeight, model, levelId) == TLLIB_SUCCESS)
            tlTChar_sprintf(out, u"(%d) ByLevel", int(levelWeight));
    } else if (weight == TLSYMB_BYCELL)
        tlTChar_strcpy(out, u"ByCell");
    else
        tlTChar_sprintf(out, u"%d", int(weight));
    return TLLIB_SUCCESS;
}

int tlSymb_getWeightAsString(TChar* out, UInt32 weight)
{
    return tlSymb_getWeightAsStringExt(out, weight, false, nullptr, 0);
}

int tlSymb_getWeightAsMSString(TChar* out, UInt32 weight, UInt32 levelId, DgnModelRef* model)
{
    if (!out)
        return TLLIB_ERROR;
    // Only a by-level weight needs the level; ByCell and numbers are written as in the plain form.
    if (weight != TLSYMB_BYLEVEL)
        return tlSymb_getWeightAsString(out, weight);
    // Stands as the text if the look-up fails; its status is then returned.
    tlTChar_strcpy(out, u"ByLevel");
    UInt32 levelWeight = 0;
    int status = levelSymbology(nullptr, nullptr, &levelWeight, model, levelId);
    if (status == TLLIB_SUCCESS)
        tlTChar_sprintf(out, u"(%d) ByLevel", int(levelWeight));
    return status;
}

int tlSymb_getWeightFromString(UInt32* weight, const TChar* text)
{
    if (!weight || !text)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, text);
    long value = 0;
    // *weight is written only in the branches that recognise the text. "31" is accepted, while
    // "32" or "2.5" gives the error and leaves the weight alone.
    if (comSymb_isByLevel(t))
        *weight = TLSYMB_BYLEVEL;
    else if (comSymb_isByCell(t))
        *weight = TLSYMB_BYCELL;
    else if (readNumber(t, 31, &value))
        *weight = UInt32(value);
    else
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int tlSymb_getStyleAsStringExt(TChar* out, const TChar* style, bool byLevel, DgnModelRef* model, UInt32 levelId)
{
    if (!out || !style)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, style);
    if (comSymb_isByLevel(t)) {
        tlTChar_strcpy(out, u"ByLevel");
        Int32 levelStyle = 0;
        DgnModelRef* owner = nullptr;
        TChar name[TLLINESTYLE_NAME_SIZE + 1] = {};
        // The level's style is a number, which is turned into a name in the model that holds the
        // level, not in the one passed in. If byLevel is not set or either look-up fails, out
        // keeps the plain "ByLevel" and the call still succeeds. A style named "Dashed" gives
        // "(Dashed) ByLevel".
        if (byLevel && levelSymbology(nullptr, &levelStyle, nullptr, model, levelId, &owner) == TLLIB_SUCCESS &&
            tlLineStyle_getNameFromNumber(name, levelStyle, owner) == TLLIB_SUCCESS)
            tlTChar_snprintf(out, 63, u"(%s) ByLevel", name);
    } else if (comSymb_isByCell(t))
        tlTChar_strcpy(out, u"ByCell");
    else if (!t[0])
        tlTChar_strcpy(out, u"0");
    else
        tlTChar_copyN(out, t, 63);
    return TLLIB_SUCCESS;
}

int tlSymb_getStyleAsString(TChar* out, const TChar* style)
{
    return tlSymb_getStyleAsStringExt(out, style, false, nullptr, 0);
}

int tlSymb_getStyleAsStringA(char* out, const TChar* style)
{
    if (!out || !style)
        return TLLIB_ERROR;
    // Room for the 63 units that the wide form writes at most, and the terminator.
    TChar wide[64];
    int status = tlSymb_getStyleAsString(wide, style);
    if (status == TLLIB_SUCCESS) {
        // The caller's buffer holds 63 bytes: a longer text is cut at a whole
        // character.
        tlConv_toNarrowN(out, 63, wide);
    }
    return status;
}

int tlSymb_getStyleFromString(Int32* style, const TChar* text)
{
    if (!style || !text)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, text);
    // The two keywords map to the line-style constants, which differ from the TLSYMB_ values used
    // for colour and weight. Any other text goes through the number conversion and is reported as
    // success, so a style name without a leading number gives 0.
    if (comSymb_isByLevel(t))
        *style = LINESTYLE_BYLEVEL;
    else if (comSymb_isByCell(t))
        *style = LINESTYLE_BYCELL;
    else
        *style = Int32(tlTChar_atol(t));
    return TLLIB_SUCCESS;
}

int tlSymb_getStyleNameFromStringExt(char* out, const char* text)
{
    if (!out || !text)
        return TLLIB_ERROR;
    while (*text == ' ')
        ++text;
    // Finds the end of the first word; only a space ends it, not a tab.
    size_t n = 0;
    while (text[n] && text[n] != ' ')
        ++n;
    std::string word(text, n);
    // The by-level and by-cell tests get the whole text from its first word on. The word alone is
    // used only when neither test matches.
    std::u16string wide = tlConv_fromNarrow(text);
    if (comSymb_isByLevel(wide.c_str()))
        std::strcpy(out, "ByLevel");
    else if (comSymb_isByCell(wide.c_str()))
        std::strcpy(out, "ByCell");
    else
        (void)tlConv_copyNarrowN(out, 64, word);  // a style name holds at most 63 bytes
    return TLLIB_SUCCESS;
}

int tlSymb_getLevelAsString(char* out, const TChar* level)
{
    if (!out || !level)
        return TLLIB_ERROR;
    TChar t[512];
    // Only spaces are dropped around a level text; tabs stay, unlike in trimmed.
    while (*level == u' ')
        ++level;
    int n = tlTChar_copyN(t, level, 511);
    while (n > 0 && t[n - 1] == u' ')
        t[--n] = 0;
    DgnModelRef* model = mdlModelRef_getActive();
    UInt32 id = 0;
    TChar name[512] = {};
    // Going from name to id and back gives the name as the model spells it, not as it was typed.
    // Names are tried before codes, so a level named "10" wins over the level with code 10.
    if (t[0] && tlLevel_getIdFromName(&id, t, model, true, true) == TLLIB_SUCCESS &&
        tlLevel_getNameFromId(name, id, model, true, true) == TLLIB_SUCCESS) {
        // The caller's buffer holds 511 bytes: a longer name is cut at a
        // whole character.
        tlConv_toNarrowN(out, 511, name);
        return TLLIB_SUCCESS;
    }
    // Starts false for an empty text, which would otherwise pass the loop as all digits and be
    // looked up as a code.
    bool digits = t[0] != 0;
    for (const TChar* p = t; *p; ++p)
        if (!isDigit(*p))
            digits = false;
    // A number names the level of that code.
    if (digits && tlLevel_getNameFromLevelCode(name, UInt32(tlTChar_atol(t)), model, true, true) == TLLIB_SUCCESS) {
        // The caller's buffer holds 511 bytes: a longer name is cut at a
        // whole character.
        tlConv_toNarrowN(out, 511, name);
        return TLLIB_SUCCESS;
    }
    // Reached only when the model has neither a level of that name nor one of that code; the
    // English "Default" is then written whatever form the text had.
    if (t[0] && tlLevel_isDefaultName(t)) {
        std::strcpy(out, "Default");
        return TLLIB_SUCCESS;
    }
    tlConv_toNarrowN(out, 511, t);  // cut as above
    return TLLIB_ERROR;
}

int tlSymb_getClassAsString(TChar* out, int elementClass)
{
    if (!out)
        return TLLIB_ERROR;
    // A number outside 0 to 6 still gives out a usable text: 7 writes "Primary", and only the
    // status tells it from a real class 0.
    bool known = elementClass >= 0 && elementClass < 7;
    tlTChar_strcpy(out, kClassNames[known ? elementClass : 0]);
    return known ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlSymb_getClassFromString(int* elementClass, const TChar* text)
{
    if (!elementClass || !text)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, text);
    // The index of the matching name is the class, so "construction" gives 2. Without a match
    // *elementClass keeps its value.
    for (int i = 0; i < 7; ++i)
        if (tlStringMatch_cmpNoCase(t, kClassNames[i]) == 0) {
            *elementClass = i;
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

bool tlSymb_isCustomLineStyle(const char* style)
{
    if (!style || !style[0])
        return false;
    // Only a single digit from 0 to 7 is a standard code; "8" and "05" both count as custom.
    if (style[1] == 0 && style[0] >= '0' && style[0] <= '7')
        return false;
    std::u16string wide = tlConv_fromNarrow(style);
    return !comSymb_isByLevel(wide.c_str()) && !comSymb_isByCell(wide.c_str());
}

bool tlSymb_applyDrawingScale(ELEMENT_SYMBOLOGY* symbology, double scale, bool multiply, bool allowMode2, bool drafting)
{
    if (!symbology)
        return false;
    // Avoids a division by zero when the sizes are divided by the scale.
    if (scale == 0.0)
        scale = 1.0;
    // With a scale of 50, multiplying gives a factor of 50 and dividing one of 0.02. The record is
    // changed in place, so a second call scales it again; the opposite direction with the same
    // scale and flags brings the sizes back, apart from rounding.
    const double factor = multiply ? scale : 1.0 / scale;
    for (double* size : {&symbology->textWidth, &symbology->textHeight, &symbology->dimTextHeight,
                         &symbology->dimTextWidth, &symbology->dimStackOffset})
        *size *= factor;
    // "At least" spacing is a factor of the text height, not a length.
    if (symbology->lineSpacingType != 3)
        symbology->lineSpacing *= factor;
    // Reports the cell and line-style scales only. The text sizes above have changed even when the
    // result is false.
    bool scaled = false;
    const int mode = drafting ? symbology->cellDraftScaleMode : symbology->cellCheckScaleMode;
    // Mode 0 scales the cell in any case, mode 2 only if the caller allows it; any other mode
    // leaves cellScale as it is.
    if (mode == 0 || (mode == 2 && allowMode2)) {
        for (double& axis : symbology->cellScale)
            axis *= factor;
        scaled = true;
    }
    if (symbology->lineStyleScaleByScale) {
        symbology->lineStyleScale *= factor;
        scaled = true;
    }
    return scaled;
}
