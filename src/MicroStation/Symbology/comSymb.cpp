// comSymb: comparing a feature's settings with an element's symbology.
#include "comSymb.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlLevelAccess.h"
#include "mdlLinkage.h"
#include "tlDgnFile.h"
#include "tlLevel.h"
#include "tlLineStyle.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlText.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlMisc.h"

namespace
{
bool beginsOrEndsWith(const TChar* text, const TChar* word)
{
    if (!text)
        return false;
    size_t length = tlTChar_strlen(text);
    size_t wordLength = tlTChar_strlen(word);
    if (length < wordLength)
        return false;
    return tlStringMatch_cmpNoCaseN(text, word, wordLength) == 0 ||
           tlStringMatch_cmpNoCaseN(text + length - wordLength, word, wordLength) == 0;
}

struct Comparison
{
    TChar** mismatch;
    SYMBOLOGY_DIFFERENCES* differences;
    MATCH_SCORE* score;
    bool stopAtFirst;
    bool matched = true;

    // Records one test; false when the comparison is to end here.
    bool test(bool passed, size_t switchOffset, const TChar* what)
    {
        if (passed)
        {
            if (score)
            {
                score->passed += 1;
                score->points += 100;
            }
            return true;
        }
        matched = false;
        if (stopAtFirst)
            return false;
        if (score)
            score->failed += 1;
        if (differences && switchOffset >= FEATURE_TOGGLE_BLOCK_OFFSET &&
            switchOffset < FEATURE_TOGGLE_BLOCK_OFFSET + FEATURE_TOGGLE_BLOCK_SIZE)
            differences->flags[switchOffset - FEATURE_TOGGLE_BLOCK_OFFSET] = 1;
        if (mismatch)
            tlStringDynamic_listAppendV(mismatch, u"%s", what);
        return true;
    }
};

bool sameNarrowNoCase(const char* a, const char* b)
{
    return tlStringMatch_cmpNoCaseA(a, b) == 0;
}

bool levelInRange(const char* range, const char* level)
{
    TChar wideRange[256] = {};
    TChar wideLevel[1024] = {};
    tlTChar_frommbs(wideRange, range, 256);
    tlTChar_frommbs(wideLevel, level, 1024);
    return tlStringAsList_isMember(wideRange, wideLevel, u",;", u" ", true);
}
}  // namespace

bool comSymb_isByLevel(const TChar* text)
{
    return beginsOrEndsWith(text, u"ByLevel");
}

bool comSymb_isByCell(const TChar* text)
{
    return beginsOrEndsWith(text, u"ByCell");
}

int comSymb_getStyleAsMSString(char* out, const TChar* styleText, int levelId, DgnModelRef* model)
{
    if (!out || !styleText)
        return TLLIB_ERROR;
    TChar text[COMSYMB_STYLE_TEXT_SIZE] = {};
    int status = TLLIB_SUCCESS;
    if (comSymb_isByLevel(styleText))
    {
        tlTChar_strcpy(text, u"ByLevel");
        DgnModelRef* owner = nullptr;
        Int32 style = 0;
        TChar name[TLLINESTYLE_NAME_SIZE + 1] = {};
        status = tlLevel_getModelRefFromLevelId(static_cast<UInt32>(levelId), model, &owner, false, true);
        if (status == TLLIB_SUCCESS)
            status = mdlLevel_getElementStyle(&style, owner, static_cast<LevelId>(levelId)) == SUCCESS ? TLLIB_SUCCESS
                                                                                                      : TLLIB_ERROR;
        if (status == TLLIB_SUCCESS)
        {
            // A style the model does not name may be one of the file that
            // holds the level (a level library's).
            status = tlLineStyle_getNameFromNumber(name, style, model);
            if (status != TLLIB_SUCCESS && owner != model)
                status = tlLineStyle_getNameFromNumber(name, style, owner);
        }
        if (status == TLLIB_SUCCESS)
            tlTChar_snprintf(text, COMSYMB_STYLE_TEXT_SIZE - 1,
                             style >= 0 && style <= 7 ? u"(%s) ByLevel" : u"%s  ByLevel", name);
    }
    else if (comSymb_isByCell(styleText))
        tlTChar_strcpy(text, u"ByCell");
    else
        tlString_copyN(text, styleText, COMSYMB_STYLE_TEXT_SIZE - 1);
    out[0] = 0;
    tlTChar_tombs(out, text, COMSYMB_STYLE_TEXT_SIZE);
    return status;
}

bool comSymb_match(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology, double drawingScale,
                   double tolerance, double errorScale, const TChar* multiScaleList, TChar** mismatch,
                   bool useRanges, SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst, MATCH_SCORE* score,
                   DgnModelRef* model)
{
    if (!settings || !symbology)
        return false;
    bool maskEmpty = true;
    for (int i = 0; i < FEATURE_ELMTYPE_COUNT; ++i)
        if (settings->elmTypeMask[i])
            maskEmpty = false;
    if (!maskEmpty && (symbology->elmType >= UInt32(FEATURE_ELMTYPE_COUNT) || !settings->elmTypeMask[symbology->elmType]))
        return false;
    if (score)
        *score = MATCH_SCORE{};

    Comparison c{mismatch, differences, score, stopAtFirst};
    const ELEMENT_SYMBOLOGY& f = settings->symbology;
    if (settings->levelToggle)
    {
        bool ok = sameNarrowNoCase(f.levelName, symbology->levelName) ||
                  (useRanges && settings->levelRangeToggle && levelInRange(settings->levelRange, symbology->levelName));
        if (!c.test(ok, offsetof(TLLIB_SYMBOLOGYDIALOG, levelToggle), u"level"))
            return false;
    }
    if (settings->colourToggle &&
        !c.test(f.colour == symbology->colour, offsetof(TLLIB_SYMBOLOGYDIALOG, colourToggle), u"colour"))
        return false;
    if (settings->weightToggle &&
        !c.test(f.weight == symbology->weight, offsetof(TLLIB_SYMBOLOGYDIALOG, weightToggle), u"weight"))
        return false;
    if (settings->lineStyleToggle &&
        !c.test(sameNarrowNoCase(f.lineStyle, symbology->lineStyle), offsetof(TLLIB_SYMBOLOGYDIALOG, lineStyleToggle),
                u"line style"))
        return false;
    // Text sizes: the feature's value at the drawing scale, within the
    // global tolerance (UORs) in the model's master units.
    double uors = tlDgnFile_getUorsByModelRef(model ? model : tlDgnFile_getActiveModel());
    double allowed = (uors > 0.0 ? tolerance / uors : 0.0) + 1e-9;
    double scale = drawingScale != 0.0 ? drawingScale : 1.0;
    if (settings->textWidthToggle &&
        !c.test(std::fabs(f.textWidth * scale - symbology->textWidth) <= allowed,
                offsetof(TLLIB_SYMBOLOGYDIALOG, textWidthToggle), u"text width"))
        return false;
    if (settings->textHeightToggle &&
        !c.test(std::fabs(f.textHeight * scale - symbology->textHeight) <= allowed,
                offsetof(TLLIB_SYMBOLOGYDIALOG, textHeightToggle), u"text height"))
        return false;
    return c.matched;
}

// ---- text styles -----------------------------------------------------------------------

bool comSymb_textStyleIsNone(const TChar* name)
{
    if (!name || !name[0])
        return true;
    return tlStringMatch_cmpNoCase(name, u"Style (none)") == 0 || tlStringMatch_cmpNoCase(name, u"<NONE>") == 0 ||
           tlStringMatch_cmpNoCase(name, u"none") == 0;
}

bool comSymb_textStyleIsNoneA(const char* name)
{
    if (!name || !name[0])
        return true;
    return tlStringMatch_cmpNoCaseA(name, "Style (none)") == 0 || tlStringMatch_cmpNoCaseA(name, "<NONE>") == 0 ||
           tlStringMatch_cmpNoCaseA(name, "none") == 0;
}

bool comSymb_dimStyleIsNone(const char* name)
{
    return comSymb_textStyleIsNoneA(name);
}

namespace
{
bool allowText(const TLLIB_SYMBOLOGYDIALOG* settings, uint32_t overrideBit)
{
    if (!settings)
        return false;
    if (settings->featureType != FEATURE_TYPE_TEXT && settings->featureType != FEATURE_TYPE_NOTE)
        return false;
    if (!settings->textStyleToggle || comSymb_textStyleIsNoneA(settings->symbology.textStyleName))
        return true;
    return (settings->symbology.textStyleOverrides & overrideBit) != 0;
}
}  // namespace

bool comSymb_allowTextFont(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x1); }
bool comSymb_allowTextSize(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x2); }
bool comSymb_allowTextSpacing(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x4); }
bool comSymb_allowTextSpacingType(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x4); }
bool comSymb_allowColourOverride(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x8); }
bool comSymb_allowTextSlant(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x100); }

// ---- fonts and frames ------------------------------------------------------------------

int comSymb_getFontFromString(int* fontNumber, char* fontName, const TChar* text, DgnModelRef* model)
{
    if (!text)
        return TLLIB_ERROR;
    while (*text == u' ')
        ++text;
    TChar name[256] = {};
    tlTChar_copyN(name, text, 255);
    for (int n = int(tlTChar_strlen(name)); n > 0 && name[n - 1] == u' ';)
        name[--n] = 0;
    bool digits = name[0] != 0;
    for (const TChar* p = name; *p; ++p)
        if (*p < u'0' || *p > u'9')
            digits = false;
    int number = -1;
    int status = TLLIB_ERROR;
    if (digits)
    {
        number = tlTChar_atoi(name);
        TChar found[256] = {};
        status = tlText_getFontNameFromNum(found, number, model);
        if (status == TLLIB_SUCCESS)
            tlTChar_copyN(name, found, 255);
        else
            number = -1;
    }
    else if (name[0])
        status = tlText_getFontNumFromNameAndModel(&number, name, -1, model, true, false);
    if (status != TLLIB_SUCCESS)
        number = -1;
    if (fontNumber)
        *fontNumber = number;
    if (fontName)
        tlTChar_tombs(fontName, name, 256);
    return status == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

namespace
{
const TChar* const kFrameNames[] = {u"None", u"Box", u"Line", u"Capsule", u"Circle"};
}

int comSymb_getMLTextFrameNameFromNum(TChar* out, int number)
{
    if (!out)
        return TLLIB_ERROR;
    if (number < 0 || number > 4)
    {
        tlTChar_strcpy(out, kFrameNames[0]);
        return TLLIB_ERROR;
    }
    tlTChar_strcpy(out, kFrameNames[number]);
    return TLLIB_SUCCESS;
}

int comSymb_getMLTextFrameNumFromName(int* number, const TChar* name)
{
    if (!number || !name)
        return TLLIB_ERROR;
    for (int i = 0; i < 5; ++i)
        if (tlStringMatch_cmpNoCase(name, kFrameNames[i]) == 0)
        {
            *number = i;
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

// ---- user data -----------------------------------------------------------------------

namespace
{
constexpr UInt32 USERDATA_SHOWN_WHOLE = 25;   // longer data is shown by its first bytes
constexpr UInt32 USERDATA_SHOWN_START = 21;

// The element's data may end with a terminator that the feature's lacks.
bool userDataLengthsAgree(const byte* element, UInt32 featureLength, UInt32 elementLength)
{
    return featureLength == elementLength || (elementLength == featureLength + 1 && element[featureLength] == 0);
}

// The feature's bytes as the difference texts show them.
std::u16string userDataAsText(const byte* feature, UInt32 featureLength)
{
    UInt32 shown = featureLength <= USERDATA_SHOWN_WHOLE ? featureLength : USERDATA_SHOWN_START;
    std::u16string text(shown + 1, u'\0');
    tlMisc_formatMemAsPrint(text.data(), feature, u'.', shown);
    text.resize(shown);
    if (shown < featureLength)
        text += u"[etc]";
    return text;
}
}  // namespace

bool comSymb_matchUserDataContents(const byte* feature, UInt32 featureLength, const byte* element,
                                   UInt32 elementLength, int mode, TChar** differences)
{
    if (!feature || !element)
        return false;
    const TChar* failure = nullptr;
    switch (mode)
    {
        case 0:
            if (!userDataLengthsAgree(element, featureLength, elementLength))
            {
                if (differences)
                    tlStringDynamic_listAppendV(differences, u"Attribute (length %d vs %d)", int(featureLength),
                                                int(elementLength));
                return false;
            }
            if (std::memcmp(feature, element, featureLength) == 0)
                return true;
            failure = u"Attribute (equals '%s')";
            break;
        case 1:
            if (tlMisc_findInBuffer(element, feature, elementLength, featureLength))
                return true;
            failure = u"Attribute (contains '%s')";
            break;
        case 2:
            if (elementLength >= featureLength && std::memcmp(element, feature, featureLength) == 0)
                return true;
            failure = u"Attribute (starts with '%s')";
            break;
        case 3:
            if (elementLength >= featureLength &&
                std::memcmp(element + elementLength - featureLength, feature, featureLength) == 0)
                return true;
            failure = u"Attribute (ends with '%s')";
            break;
        default: return false;
    }
    if (differences)
        tlStringDynamic_listAppendV(differences, failure, userDataAsText(feature, featureLength).c_str());
    return false;
}

// ---- drawing scale ----------------------------------------------------------------------

double comSymb_getActiveScale()
{
    return gSettings.UseScale ? gSettings.ActiveScale : 1.0;
}

// seam: until the symbology values as text land
double comSymb_getGlobalErrorUors() { return gSettings.config.dGlobalErrorUors; }

// ---- writing to elements -----------------------------------------------------------------

UInt32 comSymb_writeApplyAttribsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                         int* status, TChar* /*message*/)
{
    int result = TLLIB_ERROR;
    UInt32 position = 0;
    MSElement element;
    if (settings && mdlElement_read(&element, model, filePos) == SUCCESS)
    {
        position = filePos;
        result = TLLIB_SUCCESS;
        const ELEMENT_SYMBOLOGY& s = settings->symbology;
        UInt32 length = s.userDataLength < sizeof(s.userData) ? s.userDataLength : UInt32(sizeof(s.userData));
        if (s.userDataId && length)
        {
            UInt16 id = UInt16(s.userDataId);
            mdlLinkage_deleteById(&element, id);
            UInt32 written = 0;
            if (mdlLinkage_append(&element, id, s.userData, int(length)) == SUCCESS)
                written = mdlElement_rewriteByModelRef(&element, filePos, model);
            position = written;
            if (!written)
                result = TLLIB_ERROR;
        }
    }
    if (status)
        *status = result;
    return position;
}

// ---- names of element types, user-data owners and dimension styles -------------------
// seam: until the symbology reading lands (element-type names, user-data
// owners and the dimension-style predicate, as their contracts say).
namespace
{
struct ElmTypeName
{
    int type;
    const char* name;
};
const ElmTypeName kElmTypeNames[] = {
    {1, "Library Cell"},  {2, "Cell"},        {3, "Line"},           {4, "Line String"},
    {6, "Shape"},         {14, "Shape"},      {7, "Text Node"},      {11, "Curve"},
    {12, "Complex Chain"}, {13, "Conic"},     {15, "Ellipse"},       {16, "Arc"},
    {17, "Text"},         {18, "Surface"},    {19, "Solid"},         {23, "Cone"},
    {24, "BSpline Surface"}, {27, "Bspline Curve"}, {33, "Dimension"}, {34, "Shared Cell Definition"},
    {35, "Shared Cell Instance"}, {37, "Tag"}, {105, "Mesh"},       {106, "Extended Element"},
};
// Prefixes tried first, then whole names (any case).
const ElmTypeName kElmTypePrefixes[] = {
    {1, "Library Cell"}, {2, "Cell"}, {2, "Point Cell"}, {2, "Graphic Cell"}, {2, "Marker Cell"},
    {2, "Watermark"},    {35, "Shared Cell Instance"}, {34, "Shared Cell Definition"},
};
const ElmTypeName kElmTypeWholeNames[] = {
    {17, "Text"},  {7, "Text Node"},      {37, "Tag"},    {33, "Dimension"},       {3, "Line"},
    {4, "Line String"}, {16, "Arc"},      {11, "Curve"},  {15, "Ellipse"},         {6, "Shape"},
    {12, "Complex Chain"}, {27, "Bspline Curve"}, {13, "Conic"}, {23, "Cone"},     {18, "Surface"},
    {19, "Solid"}, {19, "3D Object"},     {24, "BSpline Surface"}, {105, "Mesh"},  {106, "Extended Element"},
    {106, "Terrain Model"},
};
}  // namespace

int comSymb_readElmTypeName(char* out, int type)
{
    if (!out)
        return TLLIB_ERROR;
    for (const ElmTypeName& e : kElmTypeNames)
        if (e.type == type)
        {
            std::strcpy(out, e.name);
            return TLLIB_SUCCESS;
        }
    std::snprintf(out, 63, "Element Type %d", type);
    return TLLIB_ERROR;
}

int comSymb_readElmTypeFromName(int* type, const char* text)
{
    if (!type || !text)
        return TLLIB_ERROR;
    TChar name[512] = {};
    tlTChar_frommbs(name, text, 512);
    for (const ElmTypeName& e : kElmTypePrefixes)
    {
        TChar prefix[64] = {};
        tlTChar_frommbs(prefix, e.name, 64);
        if (tlTChar_strncmp(name, prefix, tlTChar_strlen(prefix)) == 0)
        {
            *type = e.type;
            return TLLIB_SUCCESS;
        }
    }
    for (const ElmTypeName& e : kElmTypeWholeNames)
    {
        TChar whole[64] = {};
        tlTChar_frommbs(whole, e.name, 64);
        if (tlStringMatch_cmpNoCase(name, whole) == 0)
        {
            *type = e.type;
            return TLLIB_SUCCESS;
        }
    }
    const TChar* lead = u"element type";
    size_t n = tlTChar_strlen(lead);
    if (tlTChar_strlen(name) > n + 1 && tlStringMatch_cmpNoCaseN(name, lead, n) == 0)
    {
        *type = tlTChar_atoi(name + n + 1);
        return TLLIB_SUCCESS;
    }
    return TLLIB_ERROR;
}

const TChar* comSymb_getUserDataNameFromType(unsigned int linkageId)
{
    static TChar name[32];
    switch (linkageId)
    {
        case 20299: tlTChar_strcpy(name, u"Geopak"); break;
        case 20343: tlTChar_strcpy(name, u"Triforma"); break;
        case 22185: tlTChar_strcpy(name, u"InRoads"); break;
        case 31575: tlTChar_strcpy(name, u"Dunmarra Grid"); break;
        default: tlTChar_strcpy(name, u"User Defined"); break;
    }
    return name;
}

bool comSymb_isDimStyleDefined(const TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!settings || !settings->dimStyleToggle)
        return false;
    if (settings->featureType != FEATURE_TYPE_DIMENSION && settings->featureType != FEATURE_TYPE_NOTE)
        return false;
    return strcasecmp(settings->symbology.dimStyleName, "Style (none)") != 0;
}
