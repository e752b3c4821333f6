// tlSymb: symbology values as display text and back.
#include "tlSymb.h"

#include <cstring>
#include <string>

#include "comSymb.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCell.h"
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

const TChar* const kClassNames[] = {u"Primary",      u"Pattern",        u"Construction",     u"Dimension",
                                    u"Primary Rule", u"Linear Pattern", u"Construction Rule"};
}  // namespace

// seam: until the symbology reading lands (a by-level colour resolved for
// its level: "(%d) ByLevel", the look-up's status the result).
namespace
{
int byLevelColour(TChar* out, DgnModelRef* model, UInt32 levelId)
{
    tlTChar_strcpy(out, u"ByLevel");
    DgnModelRef* owner = nullptr;
    int status = tlLevel_getModelRefFromLevelId(levelId, model, &owner, true, true);
    UInt32 levelColour = 0;
    if (status == TLLIB_SUCCESS)
        status = mdlLevel_getSymbology(&levelColour, nullptr, nullptr, owner, levelId) == SUCCESS ? TLLIB_SUCCESS
                                                                                                 : TLLIB_ERROR;
    if (status == TLLIB_SUCCESS)
        tlTChar_sprintf(out, u"(%d) ByLevel", int(levelColour));
    return status;
}
}  // namespace

int tlSymb_getColourAsStringExt(TChar* out, UInt32 colour, const uint8_t* rgb, bool byLevel, DgnModelRef* model,
                                UInt32 levelId)
{
    if (!out)
        return TLLIB_ERROR;
    if (colour == TLSYMB_BYLEVEL && byLevel)
        return byLevelColour(out, model, levelId);
    if (colour == TLSYMB_BYLEVEL)
        tlTChar_strcpy(out, u"ByLevel");
    else if (colour == TLSYMB_BYCELL)
        tlTChar_strcpy(out, u"ByCell");
    else if (colour <= 255)
        tlTChar_sprintf(out, u"%u", colour);
    else if (rgb)
        tlTChar_sprintf(out, u"%d,%d,%d", int(rgb[0]), int(rgb[1]), int(rgb[2]));
    else
        tlTChar_sprintf(out, u"%d,%d,%d", int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF));
    return TLLIB_SUCCESS;
}

int tlSymb_getColourAsString(TChar* out, UInt32 colour)
{
    return tlSymb_getColourAsStringExt(out, colour, nullptr, false, nullptr, 0);
}

int tlSymb_getColourFromString(UInt32* colour, uint8_t* rgb, const TChar* text)
{
    if (!colour || !text)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, text);
    if (tlStringMatch_cmpNoCase(t, u"ByLevel") == 0)
    {
        *colour = TLSYMB_BYLEVEL;
        return TLLIB_SUCCESS;
    }
    if (tlStringMatch_cmpNoCase(t, u"ByCell") == 0)
    {
        *colour = TLSYMB_BYCELL;
        return TLLIB_SUCCESS;
    }
    long value = 0;
    if (readNumber(t, 255, &value))
    {
        *colour = UInt32(value);
        return TLLIB_SUCCESS;
    }
    // Red, green and blue.
    long c[3] = {};
    const TChar* p = t;
    for (int i = 0; i < 3; ++i)
    {
        TChar part[256] = {};
        const TChar* end = p;
        while (*end && *end != u',')
            ++end;
        if ((i < 2) != (*end == u','))
            return TLLIB_ERROR;
        TChar raw[256] = {};
        tlTChar_copyN(raw, p, int(end - p));
        trimmed(part, raw);
        if (!readNumber(part, 255, &c[i]))
            return TLLIB_ERROR;
        p = *end ? end + 1 : end;
    }
    *colour = 0x01000000u | UInt32(c[0] << 16) | UInt32(c[1] << 8) | UInt32(c[2]);
    if (rgb)
    {
        rgb[0] = uint8_t(c[0]);
        rgb[1] = uint8_t(c[1]);
        rgb[2] = uint8_t(c[2]);
        rgb[3] = 0;
    }
    return TLLIB_SUCCESS;
}

int tlSymb_getWeightAsString(TChar* out, UInt32 weight)
{
    if (!out)
        return TLLIB_ERROR;
    if (weight == TLSYMB_BYLEVEL)
        tlTChar_strcpy(out, u"ByLevel");
    else if (weight == TLSYMB_BYCELL)
        tlTChar_strcpy(out, u"ByCell");
    else
        tlTChar_sprintf(out, u"%u", weight);
    return TLLIB_SUCCESS;
}

// seam: until the symbology reading lands.
int tlSymb_getWeightAsStringExt(TChar* out, UInt32 weight, bool byLevel, DgnModelRef* model, UInt32 levelId)
{
    if (!out)
        return TLLIB_ERROR;
    if (weight == TLSYMB_BYLEVEL && byLevel)
    {
        tlSymb_getWeightAsMSString(out, weight, levelId, model);
        return TLLIB_SUCCESS;
    }
    return tlSymb_getWeightAsString(out, weight);
}

int tlSymb_getWeightAsMSString(TChar* out, UInt32 weight, UInt32 levelId, DgnModelRef* model)
{
    if (!out)
        return TLLIB_ERROR;
    if (weight != TLSYMB_BYLEVEL)
        return tlSymb_getWeightAsString(out, weight);
    tlTChar_strcpy(out, u"ByLevel");
    DgnModelRef* owner = nullptr;
    int status = tlLevel_getModelRefFromLevelId(levelId, model, &owner, true, true);
    UInt32 levelWeight = 0;
    if (status == TLLIB_SUCCESS)
        status = mdlLevel_getSymbology(nullptr, nullptr, &levelWeight, owner, levelId) == SUCCESS ? TLLIB_SUCCESS
                                                                                                 : TLLIB_ERROR;
    if (status == TLLIB_SUCCESS)
        tlTChar_sprintf(out, u"(%u) ByLevel", levelWeight);
    return status;
}

int tlSymb_getWeightFromString(UInt32* weight, const TChar* text)
{
    if (!weight || !text)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, text);
    long value = 0;
    if (tlStringMatch_cmpNoCase(t, u"ByLevel") == 0)
        *weight = TLSYMB_BYLEVEL;
    else if (tlStringMatch_cmpNoCase(t, u"ByCell") == 0)
        *weight = TLSYMB_BYCELL;
    else if (readNumber(t, 31, &value))
        *weight = UInt32(value);
    else
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int tlSymb_getStyleAsString(TChar* out, const TChar* style)
{
    if (!out || !style)
        return TLLIB_ERROR;
    TChar t[256];
    trimmed(t, style);
    if (comSymb_isByLevel(t))
        tlTChar_strcpy(out, u"ByLevel");
    else if (comSymb_isByCell(t))
        tlTChar_strcpy(out, u"ByCell");
    else if (!t[0])
        tlTChar_strcpy(out, u"0");
    else
        tlTChar_copyN(out, t, 63);
    return TLLIB_SUCCESS;
}

// seam: until the symbology reading lands.
int tlSymb_getStyleAsStringExt(TChar* out, const TChar* style, bool byLevel, DgnModelRef* model, UInt32 levelId)
{
    if (!out || !style)
        return TLLIB_ERROR;
    if (!byLevel || !comSymb_isByLevel(style))
        return tlSymb_getStyleAsString(out, style);
    char text[COMSYMB_STYLE_TEXT_SIZE] = {};
    comSymb_getStyleAsMSString(text, style, int(levelId), model);
    tlTChar_frommbs(out, text, 64);
    return TLLIB_SUCCESS;
}

// seam: until the symbology reading lands.
int tlSymb_getStyleNameFromStringExt(char* out, const char* text)
{
    if (!out || !text)
        return TLLIB_ERROR;
    while (*text == ' ')
        ++text;
    size_t n = std::strcspn(text, " ");
    std::string word(text, n);
    TChar wideWord[256] = {};
    tlTChar_frommbs(wideWord, word.substr(0, 255).c_str(), 256);
    if (comSymb_isByLevel(wideWord))
        word = "ByLevel";
    else if (comSymb_isByCell(wideWord))
        word = "ByCell";
    std::strncpy(out, word.c_str(), 63);
    out[63] = 0;
    return TLLIB_SUCCESS;
}

int tlSymb_getStyleAsStringA(char* out, const TChar* style)
{
    if (!out || !style)
        return TLLIB_ERROR;
    TChar wide[64];
    int status = tlSymb_getStyleAsString(wide, style);
    if (status == TLLIB_SUCCESS)
        tlTChar_tombs(out, wide, 64);
    return status;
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
        tlTChar_tombs(out, name, 512);
        return TLLIB_SUCCESS;
    }
    bool digits = t[0] != 0;
    for (const TChar* p = t; *p; ++p)
        if (*p < u'0' || *p > u'9')
            digits = false;
    // A number names the level of that code.
    if (digits && tlLevel_getNameFromLevelCode(name, UInt32(tlTChar_atol(t)), model, true, true) == TLLIB_SUCCESS)
    {
        tlTChar_tombs(out, name, 512);
        return TLLIB_SUCCESS;
    }
    if (t[0] && tlLevel_isDefaultName(t))
    {
        std::strcpy(out, "Default");
        return TLLIB_SUCCESS;
    }
    tlTChar_tombs(out, t, 512);
    return TLLIB_ERROR;
}

int tlSymb_getClassAsString(TChar* out, int elementClass)
{
    if (!out)
        return TLLIB_ERROR;
    if (elementClass >= 0 && elementClass < 7)
    {
        tlTChar_strcpy(out, kClassNames[elementClass]);
        return TLLIB_SUCCESS;
    }
    tlTChar_sprintf(out, u"%d", elementClass);
    return TLLIB_ERROR;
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
    long value = 0;
    if (readNumber(t, 6, &value))
    {
        *elementClass = int(value);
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
    double* sizes[] = {&symbology->textWidth,        &symbology->textHeight,        &symbology->lineSpacing,
                       &symbology->dimTextWidth,     &symbology->dimTextHeight,     &symbology->stackOffset,
                       &symbology->extensionOffset,  &symbology->extensionExtension, &symbology->terminatorWidth,
                       &symbology->terminatorHeight, &symbology->minimumLeader,     &symbology->leftMargin,
                       &symbology->lowerMargin};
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
        symbology->elementFlags |= ELMSYMB_FLAG_ORPHAN_CELL;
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
    symbology->elementClass = elementClass;

    if (type == ELMTYPE_CellHeader)
        readCellValues(descriptor, element, symbology);
    else if (type == ELMTYPE_SharedCell)
        symbology->elementFlags |= ELMSYMB_FLAG_SHARED_CELL;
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
        symbology->filled = 1;
        symbology->fillColour = fillColour;
    }

    TChar modelName[TLDGNFILE_MODELNAME_SIZE + 1] = {};
    if (model && tlDgnFile_getFileNameAndModelName(nullptr, modelName, model) == TLLIB_SUCCESS)
        copyNarrow(symbology->modelName, sizeof(symbology->modelName), modelName);
    return TLLIB_SUCCESS;
}

// ---- scan filters and the feature search ---------------------------------------------------

// seam: until the reading of an element's symbology lands
bool tlSymb_elmIsScannedFor(MSElementDescr* descriptor, UInt32, DgnModelRef* model)
{
    if (!descriptor)
        return false;
    const CONFORM_SCAN_TYPES& scan = gSettings.dialog.conform.scanType;
    if (scan.iTags && mdlElement_getType(&descriptor->el) == 37)
        return true;
    int featureType = feature_getFeatureTypeByElm(descriptor, mdlElement_getID(&descriptor->el), model);
    const struct
    {
        int32_t on;
        int featureType;
    } pairs[] = {{scan.iCells, FEATURE_TYPE_CELL},  {scan.iLinear, FEATURE_TYPE_LINEAR},
                 {scan.iShape, FEATURE_TYPE_SHAPE}, {scan.iText, FEATURE_TYPE_TEXT},
                 {scan.iLeader, FEATURE_TYPE_NOTE}, {scan.iHatch, FEATURE_TYPE_HATCH},
                 {scan.iSolid, FEATURE_TYPE_SOLID}, {scan.iDim, FEATURE_TYPE_DIMENSION}};
    for (const auto& pair : pairs)
        if (pair.on && pair.featureType == featureType)
            return true;
    return false;
}

// seam: until the reading of an element's symbology lands
bool tlSymb_elmIsSupported(const MSElement* element, bool, UInt32, DgnModelRef*, bool rejectOrphans)
{
    if (!element)
        return false;
    int type = mdlElement_getType(element);
    if (type == 2)
        return !(rejectOrphans && tlElm_isOrphanCell(element));
    for (int32_t supported : gSettings.locateElementTypes)
        if (supported != 0 && supported == type)
            return true;
    return false;
}

// seam: until the feature search of the comparison lands
TLLIB_SYMBOLOGYFEATURE* tlSymb_findMatchingFeatureExt(TLLIB_SYMBOLOGYFEATURE* list,
                                                      const ELEMENT_SYMBOLOGY* symbology, bool useRanges,
                                                      bool applyScale, double scale, double tolerance,
                                                      double errorScale, bool multiScaleOn,
                                                      const TChar* multiScaleList, DgnModelRef* model)
{
    if (!list || !symbology)
        return nullptr;
    return featureTable_modifyFeatureListV(feature_matchBySymbologyVAList, list, symbology, int(useRanges),
                                           int(applyScale), scale, tolerance, errorScale, int(multiScaleOn),
                                           multiScaleList, static_cast<SYMBOLOGY_DIFFERENCES*>(nullptr), model);
}
