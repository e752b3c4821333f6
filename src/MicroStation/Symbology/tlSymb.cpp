// tlSymb: symbology values as display text and back.
#include "tlSymb.h"

#include <cstring>
#include <string>

#include "comSymb.h"
#include "mdlCell.h"
#include "mdlColor.h"
#include "mdlLineStyle.h"
#include "tlLineStyle.h"
#include "mdlElement.h"
#include "mdlText.h"
#include "symbologyTypes.h"
#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlText.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "tlLevel.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace
{
// The text without blanks around it, bounded to 255 units.
void trimmed(TChar* out, const TChar* text)
{
    while (*text == u' ' || *text == u'\t')
        ++text;
    int n = tlTChar_copyN(out, text, 255);
    while (n > 0 && (out[n - 1] == u' ' || out[n - 1] == u'\t'))
        out[--n] = 0;
}

// A whole unsigned number 0..limit; false for anything else.
bool readNumber(const TChar* text, long limit, long* value)
{
    if (!*text)
        return false;
    long v = 0;
    for (const TChar* p = text; *p; ++p)
    {
        if (*p < u'0' || *p > u'9')
            return false;
        v = v * 10 + (*p - u'0');
        if (v > limit)
            return false;
    }
    *value = v;
    return true;
}

bool isLetter(TChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(TChar c) { return c >= u'0' && c <= u'9'; }

// The number of a digit run at p in the base (10 or 16); p moves past it.
long readDigits(const TChar*& p, int base)
{
    while (*p == u' ')
        ++p;
    long v = 0;
    for (;; ++p)
    {
        int d = isDigit(*p) ? *p - u'0'
                : (base == 16 && *p >= u'a' && *p <= u'f') ? *p - u'a' + 10
                : (base == 16 && *p >= u'A' && *p <= u'F') ? *p - u'A' + 10
                                                           : -1;
        if (d < 0)
            return v;
        v = v * base + d;
    }
}

const TChar* const kClassNames[] = {u"Primary",      u"Component", u"Construction",     u"Dimension",
                                    u"Primary Rule", u"Pattern",   u"Construction Rule"};

// The level's colour, weight or style through the model that holds it.
int levelSymbology(UInt32* colour, Int32* style, UInt32* weight, DgnModelRef* model, UInt32 levelId,
                   DgnModelRef** owner = nullptr)
{
    DgnModelRef* holder = nullptr;
    int status = tlLevel_getModelRefFromLevelId(levelId, model ? model : mdlModelRef_getActive(), &holder, true, true);
    if (status != TLLIB_SUCCESS)
        return status;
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
    if (colour == TLSYMB_BYLEVEL)
    {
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
    else
    {
        // What the file's colour map makes of the value, else the raw value.
        DgnModelRef* m = model ? model : mdlModelRef_getActive();
        ElementColorInfo info;
        RgbColorDef raw{};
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
    return tlSymb_getColourAsStringExt(out, colour, nullptr, false, nullptr, 0);
}

namespace
{
// Red, green and blue of a decimal ("255,128,0") or hexadecimal
// ("(FF:80:00)") triple; a missing blue part is 0.
bool readTriple(const TChar* text, RgbColorDef* rgb)
{
    int base = 10;
    TChar separator = u',';
    const TChar* p = text;
    if (*p == u'(' && tlTChar_strchr(p, u':'))
    {
        base = 16;
        separator = u':';
        ++p;
    }
    else if (!tlTChar_strchr(p, u','))
        return false;
    long parts[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        parts[i] = readDigits(p, base);
        while (*p == u' ')
            ++p;
        if (*p != separator)
            break;
        ++p;
    }
    rgb->red = byte(parts[0]);
    rgb->green = byte(parts[1]);
    rgb->blue = byte(parts[2]);
    return true;
}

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
    if (comSymb_isByLevel(t))
    {
        *colour = TLSYMB_BYLEVEL;
        return TLLIB_SUCCESS;
    }
    if (comSymb_isByCell(t))
    {
        *colour = TLSYMB_BYCELL;
        return TLLIB_SUCCESS;
    }
    long value = 0;
    if (readNumber(t, 0x7FFFFFFF, &value))
    {
        *colour = UInt32(value);
        return TLLIB_SUCCESS;
    }
    DgnModelRef* model = mdlModelRef_getActive();
    RgbColorDef rgb{};
    int status = TLLIB_ERROR;
    if (readTriple(t, &rgb))
    {
        if (rgbOut)
        {
            rgbOut[0] = rgb.red;
            rgbOut[1] = rgb.green;
            rgbOut[2] = rgb.blue;
        }
        UInt32 raw = 0;
        status = mdlColor_rawColorFromRGBColor(&raw, &rgb, model) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
        if (status == TLLIB_SUCCESS)
        {
            *colour = raw;
            return TLLIB_SUCCESS;
        }
    }
    else if (allLetters(t))
    {
        // A colour name: its indexed colour, else the model's element
        // colour of its RGB.
        ColorDescription description;
        status = mdlColor_getColorDescriptionByName(&description, t) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
        UInt32 raw = 0;
        if (status == TLLIB_SUCCESS && description.index >= 0)
            raw = UInt32(description.index);
        else if (status == TLLIB_SUCCESS)
            status = mdlColor_rawColorFromRGBColor(&raw, &description.rgb, model) == SUCCESS ? TLLIB_SUCCESS
                                                                                            : TLLIB_ERROR;
        if (status == TLLIB_SUCCESS)
        {
            *colour = raw;
            return TLLIB_SUCCESS;
        }
    }
    // What could not be read: the number at the start of the text, if any.
    *colour = UInt32(tlTChar_atol(t));
    return TLLIB_ERROR;
}

int tlSymb_getWeightAsStringExt(TChar* out, UInt32 weight, bool byLevel, DgnModelRef* model, UInt32 levelId)
{
    if (!out)
        return TLLIB_ERROR;
    if (weight == TLSYMB_BYLEVEL)
    {
        tlTChar_strcpy(out, u"ByLevel");
        UInt32 levelWeight = 0;
        if (byLevel && levelSymbology(nullptr, nullptr, &levelWeight, model, levelId) == TLLIB_SUCCESS)
            tlTChar_sprintf(out, u"(%d) ByLevel", int(levelWeight));
    }
    else if (weight == TLSYMB_BYCELL)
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
    if (weight != TLSYMB_BYLEVEL)
        return tlSymb_getWeightAsString(out, weight);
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
    if (comSymb_isByLevel(t))
    {
        tlTChar_strcpy(out, u"ByLevel");
        Int32 levelStyle = 0;
        DgnModelRef* owner = nullptr;
        TChar name[TLLINESTYLE_NAME_SIZE + 1] = {};
        if (byLevel && levelSymbology(nullptr, &levelStyle, nullptr, model, levelId, &owner) == TLLIB_SUCCESS &&
            tlLineStyle_getNameFromNumber(name, levelStyle, owner) == TLLIB_SUCCESS)
            tlTChar_snprintf(out, 63, u"(%s) ByLevel", name);
    }
    else if (comSymb_isByCell(t))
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
    TChar wide[64];
    int status = tlSymb_getStyleAsString(wide, style);
    if (status == TLLIB_SUCCESS)
    {
        tlTChar_tombs(out, wide, 63);
        out[62] = 0;
    }
    return status;
}

int tlSymb_getStyleFromString(Int32* style, const TChar* text)
{
    if (!style || !text)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, text);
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
    size_t n = 0;
    while (text[n] && text[n] != ' ')
        ++n;
    std::string word(text, n);
    TChar wide[512] = {};
    tlTChar_frommbs(wide, text, 512);
    if (comSymb_isByLevel(wide))
        std::strcpy(out, "ByLevel");
    else if (comSymb_isByCell(wide))
        std::strcpy(out, "ByCell");
    else
        std::strcpy(out, word.substr(0, 63).c_str());
    return TLLIB_SUCCESS;
}

int tlSymb_getLevelAsString(char* out, const TChar* level)
{
    if (!out || !level)
        return TLLIB_ERROR;
    TChar t[512];
    while (*level == u' ')
        ++level;
    int n = tlTChar_copyN(t, level, 511);
    while (n > 0 && t[n - 1] == u' ')
        t[--n] = 0;
    DgnModelRef* model = mdlModelRef_getActive();
    UInt32 id = 0;
    TChar name[512] = {};
    if (t[0] && tlLevel_getIdFromName(&id, t, model, true, true) == TLLIB_SUCCESS &&
        tlLevel_getNameFromId(name, id, model, true, true) == TLLIB_SUCCESS)
    {
        tlTChar_tombs(out, name, 511);
        return TLLIB_SUCCESS;
    }
    bool digits = t[0] != 0;
    for (const TChar* p = t; *p; ++p)
        if (!isDigit(*p))
            digits = false;
    // A number names the level of that code.
    if (digits && tlLevel_getNameFromLevelCode(name, UInt32(tlTChar_atol(t)), model, true, true) == TLLIB_SUCCESS)
    {
        tlTChar_tombs(out, name, 511);
        return TLLIB_SUCCESS;
    }
    if (t[0] && tlLevel_isDefaultName(t))
    {
        std::strcpy(out, "Default");
        return TLLIB_SUCCESS;
    }
    tlTChar_tombs(out, t, 511);
    return TLLIB_ERROR;
}

int tlSymb_getClassAsString(TChar* out, int elementClass)
{
    if (!out)
        return TLLIB_ERROR;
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
    for (int i = 0; i < 7; ++i)
        if (tlStringMatch_cmpNoCase(t, kClassNames[i]) == 0)
        {
            *elementClass = i;
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

bool tlSymb_isCustomLineStyle(const char* style)
{
    if (!style || !style[0])
        return false;
    if (style[1] == 0 && style[0] >= '0' && style[0] <= '7')
        return false;
    TChar wide[COMSYMB_STYLE_TEXT_SIZE * 2] = {};
    tlTChar_frommbs(wide, style, COMSYMB_STYLE_TEXT_SIZE * 2);
    return !comSymb_isByLevel(wide) && !comSymb_isByCell(wide);
}

int tlSymb_applyDrawingScale(ELEMENT_SYMBOLOGY* symbology, double scale, bool multiply, bool /*allowMode2*/,
                             int /*mode*/)
{
    if (!symbology)
        return TLLIB_ERROR;
    if (scale == 0.0)
        scale = 1.0;
    double* sizes[] = {&symbology->textWidth,        &symbology->textHeight,       &symbology->lineSpacing,
                       &symbology->dimTextWidth,     &symbology->dimTextHeight,    &symbology->dimStackOffset,
                       &symbology->dimExtLineOffset, &symbology->dimExtLineExtend, &symbology->dimTermWidth,
                       &symbology->dimTermHeight,    &symbology->dimMinLeader,     &symbology->dimTextMarginH,
                       &symbology->dimTextMarginV};
    for (double* size : sizes)
        *size = multiply ? *size * scale : *size / scale;
    return TLLIB_SUCCESS;
}

// ---- an element's symbology ------------------------------------------------------------

namespace
{
void copyNarrow(char* out, size_t size, const TChar* text)
{
    tlTChar_tombs(out, text, size);
    out[size - 1] = 0;
}

void readCellValues(const MSElementDescr* descriptor, const MSElement* element, ELEMENT_SYMBOLOGY* symbology)
{
    WChar name[512] = {};
    if (mdlCell_extractName(name, 512, element) == SUCCESS)
        copyNarrow(symbology->cellName, sizeof(symbology->cellName), name);
    if (!symbology->cellName[0])
        symbology->cellFlags |= CELL_FLAG_ORPHAN;
    int count = 0;
    if (descriptor)
        for (const MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
            ++count;
    symbology->componentCount = count;
}
// Font, justification and size (master units) of a text or text node; the
// size fields lie at the same offsets in the 2-D records.
void readTextValues(const MSElement* element, DgnModelRef* model, ELEMENT_SYMBOLOGY* symbology)
{
    bool node = mdlElement_getType(element) == ELMTYPE_TextNode;
    UInt32 font = node ? element->textNode3d.font : element->text3d.font;
    symbology->textJustification = node ? element->textNode3d.justification : element->text3d.justification;
    tlText_getFontNameFromNumA(symbology->fontName, int(font), model);   // an unknown font: its number
    double uors = tlDgnFile_getUorsByModelRef(model);
    if (uors <= 0.0)
        return;
    symbology->textWidth = (node ? element->textNode3d.lengthMult : element->text3d.lengthMult) / uors;
    symbology->textHeight = (node ? element->textNode3d.heightMult : element->text3d.heightMult) / uors;
    if (node)
        symbology->lineSpacing = element->textNode3d.lineSpacing / uors;
}
}  // namespace

int tlSymb_readFromElement(MSElementDescr* descriptor, const MSElement* element, UInt32 /*filePos*/,
                           DgnModelRef* model, ELEMENT_SYMBOLOGY* symbology)
{
    if (!element && descriptor)
        element = &descriptor->el;
    if (!symbology || !element)
        return TLLIB_ERROR;
    int type = mdlElement_getType(element);
    symbology->elmType = UInt32(type);
    symbology->isOpen = tlElm_isOpen(element) ? 1 : 0;

    UInt32 level = element->ehdr.level;
    if (tlLevel_getNameFromIdA(symbology->levelName, level, model, true, true) != TLLIB_SUCCESS)
        tlTChar_sprintfToA(symbology->levelName, u"%d", int(level));

    UInt32 colour = 0, weight = 0;
    Int32 style = 0;
    mdlElement_getSymbology(&colour, &weight, &style, element);
    symbology->colour = colour;
    symbology->weight = weight;
    tlTChar_sprintfToA(symbology->lineStyle, u"%d", int(style));

    UInt32 graphicGroup = 0;
    int elementClass = 0;
    mdlElement_getProperties(element, nullptr, &graphicGroup, &elementClass, nullptr, nullptr, nullptr);
    symbology->graphicGroup = Int32(graphicGroup);
    symbology->elmClass = elementClass;

    if (type == ELMTYPE_CellHeader)
        readCellValues(descriptor, element, symbology);
    else if (type == ELMTYPE_SharedCell)
        symbology->cellFlags |= CELL_FLAG_SHARED;
    else if (type == ELMTYPE_Text)
    {
        WChar text[256] = {};
        if (mdlText_extractString(text, 255, element, model) == SUCCESS)
            copyNarrow(symbology->textString, sizeof(symbology->textString), text);
    }
    if (type == ELMTYPE_Text || type == ELMTYPE_TextNode)
        readTextValues(element, model, symbology);
    UInt32 fillColour = 0;
    if (tlElm_getFillColour(&fillColour, element, model, 0) == TLLIB_SUCCESS)
    {
        symbology->isFilled = 1;
        symbology->fillColour = fillColour;
    }

    TChar modelName[TLDGNFILE_MODELNAME_SIZE + 1] = {};
    if (model && tlDgnFile_getFileNameAndModelName(nullptr, modelName, model) == TLLIB_SUCCESS)
        copyNarrow(symbology->modelName, sizeof(symbology->modelName), modelName);
    return TLLIB_SUCCESS;
}
