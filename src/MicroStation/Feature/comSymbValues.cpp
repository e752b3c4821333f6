// comSymbValues: what a feature's symbology settings say.
#include "comSymbValues.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "mainSettings.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlMisc.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {
// The word at the text's start (not followed by a letter) or as its last
// characters, without regard to case.
bool beginsOrEndsWith(const TChar* text, const TChar* word)
{
    if (!text)
        return false;
    size_t length = tlTChar_strlen(text);
    size_t wordLength = tlTChar_strlen(word);
    // Without this test the unsigned length - wordLength below would wrap round for a text shorter
    // than the word.
    if (length < wordLength)
        return false;
    // Also catches a text that equals the word, so the test of the next character below has a
    // character to look at.
    if (tlStringMatch_cmpNoCaseN(text + length - wordLength, word, wordLength) == 0)
        return true;
    if (tlStringMatch_cmpNoCaseN(text, word, wordLength) != 0)
        return false;
    // "ByLevel (3)" passes because a blank follows the word; "ByLevels" does not.
    TChar next = text[wordLength];
    return !((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z'));
}

}  // namespace

bool comSymb_isByLevel(const TChar* text) { return beginsOrEndsWith(text, u"ByLevel"); }

bool comSymb_isByCell(const TChar* text) { return beginsOrEndsWith(text, u"ByCell"); }

// ---- element-type names ------------------------------------------------------------------

namespace {
struct TypeName
{
    int type;
    const char* name;
};
// Searched by type code. Codes 6 and 14 share the name "Shape", so a name read back through
// comSymb_readElmTypeFromName gives 6 for both.
constexpr TypeName kTypeNames[] = {
    {1, "Library Cell"},
    {2, "Cell"},
    {3, "Line"},
    {4, "Line String"},
    {6, "Shape"},
    {7, "Text Node"},
    {11, "Curve"},
    {12, "Complex Chain"},
    {13, "Conic"},
    {14, "Shape"},
    {15, "Ellipse"},
    {16, "Arc"},
    {17, "Text"},
    {18, "Surface"},
    {19, "Solid"},
    {23, "Cone"},
    {24, "BSpline Surface"},
    {27, "Bspline Curve"},
    {33, "Dimension"},
    {34, "Shared Cell Definition"},
    {35, "Shared Cell Instance"},
    {37, "Tag"},
    {105, "Mesh"},
    {106, "Extended Element"},
};

// Names that stand for a type by their beginning, tried first.
constexpr TypeName kTypePrefixes[] = {
    {1, "Library Cell"},
    {2, "Cell"},
    {2, "Point Cell"},
    {2, "Graphic Cell"},
    {2, "Marker Cell"},
    {2, "Watermark"},
    {35, "Shared Cell Instance"},
    {34, "Shared Cell Definition"},
};

// Whole names, without regard to case.
constexpr TypeName kTypeWholeNames[] = {
    {17, "Text"},
    {7, "Text Node"},
    {37, "Tag"},
    {33, "Dimension"},
    {3, "Line"},
    {4, "Line String"},
    {16, "Arc"},
    {11, "Curve"},
    {15, "Ellipse"},
    {6, "Shape"},
    {12, "Complex Chain"},
    {27, "Bspline Curve"},
    {13, "Conic"},
    {23, "Cone"},
    {18, "Surface"},
    {19, "Solid"},
    {19, "3D Object"},
    {24, "BSpline Surface"},
    {105, "Mesh"},
    {106, "Extended Element"},
    {106, "Terrain Model"},
};
}  // namespace

int comSymb_readElmTypeName(char* text, int type)
{
    if (!text)
        return TLLIB_ERROR;
    for (const TypeName& t : kTypeNames)
        if (t.type == type) {
            std::strcpy(text, t.name);
            return TLLIB_SUCCESS;
        }
    // An unlisted type still gets a usable text along with the error status, so the status tells
    // whether the name came from the table. The caller's buffer must hold at least 63 bytes.
    std::snprintf(text, 63, "Element Type %d", type);
    return TLLIB_ERROR;
}

int comSymb_readElmTypeFromName(int* type, const char* text)
{
    if (!type || !text)
        return TLLIB_ERROR;
    // Case counts here, and whatever follows the prefix is ignored: "Cell (A)" gives 2. "Shared
    // Cell Instance" does not run into "Cell", because only the start of the text is compared.
    for (const TypeName& t : kTypePrefixes)
        if (std::strncmp(text, t.name, std::strlen(t.name)) == 0) {
            *type = t.type;
            return TLLIB_SUCCESS;
        }
    // The whole text must match, so "Text Node" is not taken for "Text" although "Text" stands
    // first.
    for (const TypeName& t : kTypeWholeNames)
        if (tlStringMatch_cmpNoCaseA(text, t.name) == 0) {
            *type = t.type;
            return TLLIB_SUCCESS;
        }
    // "Element type" and more: the number after the next character.
    constexpr size_t PREFIX = sizeof("Element type") - 1;
    // Reads back the fallback text of comSymb_readElmTypeName. The prefix has 12 characters, so in
    // "Element Type 40" the number is read from offset 13, past the blank; the length test makes
    // sure something stands there.
    if (tlStringMatch_cmpNoCaseNA(text, "Element type", PREFIX) == 0 && std::strlen(text) > PREFIX + 1) {
        *type = std::atoi(text + PREFIX + 1);
        return TLLIB_SUCCESS;
    }
    return TLLIB_ERROR;
}

// ---- text styles -----------------------------------------------------------------------

bool comSymb_textStyleIsNone(const TChar* name)
{
    // A missing name counts as no style, just like the three spellings below.
    if (!name || !name[0])
        return true;
    return tlStringMatch_cmpNoCase(name, u"Style (none)") == 0 || tlStringMatch_cmpNoCase(name, u"<NONE>") == 0 ||
           tlStringMatch_cmpNoCase(name, u"None") == 0;
}

bool comSymb_textStyleIsNoneA(const char* name)
{
    if (!name || !name[0])
        return true;
    return tlStringMatch_cmpNoCaseA(name, "Style (none)") == 0 || tlStringMatch_cmpNoCaseA(name, "<NONE>") == 0 ||
           tlStringMatch_cmpNoCaseA(name, "None") == 0;
}

// Accepts the same names as comSymb_textStyleIsNoneA; the two must stay in step if dimension and
// text styles are to treat "none" alike.
bool comSymb_dimStyleIsNone(const char* name)
{
    if (!name || !name[0])
        return true;
    return tlStringMatch_cmpNoCaseA(name, "Style (none)") == 0 || tlStringMatch_cmpNoCaseA(name, "none") == 0 ||
           tlStringMatch_cmpNoCaseA(name, "<NONE>") == 0;
}

bool comSymb_isTextStyleDefined(const TLLIB_SYMBOLOGYDIALOG* settings)
{
    // All three conditions are needed: a feature type that carries text, the switch turned on, and
    // a real style name. A name left in the settings while the switch is off has no effect.
    return settings && (settings->featureType == FEATURE_TYPE_TEXT || settings->featureType == FEATURE_TYPE_NOTE) &&
           settings->textStyleToggle && !comSymb_textStyleIsNoneA(settings->symbology.textStyle);
}

bool comSymb_isDimStyleDefined(const TLLIB_SYMBOLOGYDIALOG* settings)
{
    // Notes count here as well as for text styles, so a note can have both kinds of style defined
    // at once.
    return settings &&
           (settings->featureType == FEATURE_TYPE_DIMENSION || settings->featureType == FEATURE_TYPE_NOTE) &&
           settings->dimStyleToggle && !comSymb_dimStyleIsNone(settings->symbology.dimStyle);
}

namespace {
// A text property may be set unless the feature's text style fixes it: a
// named style fixes every property whose override bit is clear.
bool allowText(const TLLIB_SYMBOLOGYDIALOG* settings, uint32_t propertyBit)
{
    if (!settings)
        return false;
    // Other feature types have no text properties to set, whatever their style settings hold.
    if (settings->featureType != FEATURE_TYPE_TEXT && settings->featureType != FEATURE_TYPE_NOTE)
        return false;
    // With a named style and styleOverrides 0x2, only the size may be set; the font with bit 0x1
    // stays fixed. Without a named style the bits are not looked at.
    return !comSymb_isTextStyleDefined(settings) || (settings->symbology.styleOverrides & propertyBit) != 0;
}
}  // namespace

// These bits must agree with those stored in styleOverrides. The spacing type uses 0x200 and so
// does not follow on from the others.
bool comSymb_allowTextFont(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x1); }
bool comSymb_allowTextSize(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x2); }
bool comSymb_allowTextSpacing(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x4); }
bool comSymb_allowTextSpacingType(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x200); }
bool comSymb_allowColourOverride(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x8); }
bool comSymb_allowTextSlant(const TLLIB_SYMBOLOGYDIALOG* settings) { return allowText(settings, 0x10); }

// ---- fonts and frames ------------------------------------------------------------------

int comSymb_getFontFromString(int* fontNumber, char* fontName, const TChar* text, DgnModelRef* model)
{
    // Takes either a font number or a font name and fills in both. Either output may be null;
    // fontName, when given, must have room for 256 bytes.
    if (!text)
        return TLLIB_ERROR;
    while (*text == u' ')
        ++text;
    // The zero fill terminates the word, which stops at a blank or after 255 characters.
    TChar word[256] = {};
    int n = 0;
    while (text[n] && text[n] != u' ' && n < 255) {
        word[n] = text[n];
        ++n;
    }
    // An empty word is no number; it goes down the name branch and fails there.
    bool digits = n > 0;
    for (const TChar* p = word; *p; ++p)
        if (*p < u'0' || *p > u'9')
            digits = false;
    if (digits) {
        int number = tlTChar_atoi(word);
        // The number is reported even when the model has no font for it; only the status then
        // tells the difference.
        if (fontNumber)
            *fontNumber = number;
        // Success here means only that the text was a number: without a name to fill in, the font
        // is not looked up.
        if (!fontName)
            return TLLIB_SUCCESS;
        TChar found[256] = {};
        int status = tlText_getFontNameFromNum(found, number, model);
        // The caller's buffer holds 256 bytes: a longer name is cut at a
        // whole character.
        tlConv_toNarrowN(fontName, 256, status == TLLIB_SUCCESS ? found : word);
        return status == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
    int number = -1;
    // Blank text skips the lookup and gives font number -1 with the error status.
    int status = word[0] ? tlText_getFontNumFromNameAndModel(&number, word, -1, model, true, false) : TLLIB_ERROR;
    if (fontNumber)
        *fontNumber = status == TLLIB_SUCCESS ? number : -1;
    if (fontName)
        tlConv_toNarrowN(fontName, 256, word);  // cut as above
    return status == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

namespace {
// The position is the frame number used in both directions below.
const TChar* const kFrameNames[] = {u"None",     u"Line",     u"Box",     u"Rotated Box",
                                    u"Circle",   u"Capsule",  u"Hexagon", u"Rotated Hexagon",
                                    u"Triangle", u"Pentagon", u"Octagon"};
constexpr int kFrameCount = 11;
}  // namespace

int comSymb_getMLTextFrameNameFromNum(TChar* out, int number)
{
    if (!out)
        return TLLIB_ERROR;
    // Number 0 and numbers out of range both give "None", and the status is success for them too.
    tlTChar_strcpy(out, kFrameNames[number > 0 && number < kFrameCount ? number : 0]);
    return TLLIB_SUCCESS;
}

int comSymb_getMLTextFrameNumFromName(int* number, const TChar* name)
{
    if (!number || !name)
        return TLLIB_ERROR;
    // Any other name gives frame 0 too; the status tells a known name.
    *number = 0;
    for (int i = 0; i < kFrameCount; ++i)
        if (tlStringMatch_cmpNoCase(name, kFrameNames[i]) == 0) {
            *number = i;
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

// ---- user data -----------------------------------------------------------------------

namespace {
constexpr UInt32 USERDATA_SHOWN_WHOLE = 25;  // longer data is shown by its first bytes
constexpr UInt32 USERDATA_SHOWN_START = 21;

// The element's data may end with a terminator that the feature's lacks.
bool userDataLengthsAgree(const byte* element, UInt32 featureLength, UInt32 elementLength)
{
    // A feature of 5 bytes agrees with an element of 6 whose last byte is 0. The length test comes
    // first, so element[featureLength] is read only when that byte exists.
    return featureLength == elementLength || (elementLength == featureLength + 1 && element[featureLength] == 0);
}

// The feature's bytes as the difference texts show them.
std::u16string userDataAsText(const byte* feature, UInt32 featureLength)
{
    // 25 bytes are shown in full; 26 bytes are shown as the first 21 and "[etc]".
    UInt32 shown = featureLength <= USERDATA_SHOWN_WHOLE ? featureLength : USERDATA_SHOWN_START;
    // One unit more than the shown bytes is reserved for the formatting call and cut off again
    // afterwards.
    std::u16string text(shown + 1, u'\0');
    tlMisc_formatMemAsPrint(text.data(), feature, u'.', shown);
    text.resize(shown);
    if (shown < featureLength)
        text += u"[etc]";
    return text;
}
}  // namespace

// Modes 0 to 3 ask whether the element's bytes equal, contain, start with or end with the
// feature's. Each case returns true on a match; otherwise it picks the text that the shared end of
// the function reports.
bool comSymb_matchUserDataContents(const byte* feature, UInt32 featureLength, const byte* element, UInt32 elementLength,
                                   int mode, TChar** differences)
{
    if (!feature || !element)
        return false;
    const TChar* failure = nullptr;
    switch (mode) {
    case 0:
        // Reported apart from a difference in content, since here the two lengths are what the
        // user needs to see.
        if (!userDataLengthsAgree(element, featureLength, elementLength)) {
            if (differences)
                tlStringDynamic_listAppendV(differences, u"Attribute (length %d vs %d)", int(featureLength),
                                            int(elementLength));
            return false;
        }
        // Compares only the feature's length, which leaves the element's extra terminator out of
        // account.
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
        // The length test must come first to keep memcmp inside the element's data.
        if (elementLength >= featureLength && std::memcmp(element, feature, featureLength) == 0)
            return true;
        failure = u"Attribute (starts with '%s')";
        break;
    // For 10 bytes of element and 4 of feature the comparison starts at offset 6; the length test
    // keeps that unsigned difference from wrapping.
    case 3:
        if (elementLength >= featureLength &&
            std::memcmp(element + elementLength - featureLength, feature, featureLength) == 0)
            return true;
        failure = u"Attribute (ends with '%s')";
        break;
    // An unknown mode is no match and leaves no difference text.
    default: return false;
    }
    if (differences)
        tlStringDynamic_listAppendV(differences, failure, userDataAsText(feature, featureLength).c_str());
    return false;
}

// ---- user data and third parties ---------------------------------------------------------

namespace {
struct Owner
{
    UInt32 linkageId;
    int userDataType;  // comSymb_getUserDataSigFromType's number; 0 none
    const TChar* name;
    bool thirdParty;  // one of the three applications the scan can leave out
};
// The one table behind the conversions between linkage id, user-data type and name below. A new
// owner needs a type number other than 0, since 0 means none.
constexpr Owner kOwners[] = {
    {20299, 1, u"Geopak", true},
    {22185, 2, u"InRoads", true},
    {20343, 3, u"Triforma", true},
    {31575, 4, u"Dunmarra Grid", false},
};
const Owner* ownerOf(UInt32 id)
{
    for (const Owner& o : kOwners)
        if (o.linkageId == id)
            return &o;
    return nullptr;
}
}  // namespace

int comSymb_getThirdPartyType(unsigned int linkageId)
{
    // Handled before the table, which lists only the first id, so that both ids give the same
    // type.
    if (linkageId == 48904)  // Triforma's second id
        return 20343;
    const Owner* o = ownerOf(linkageId);
    // "Dunmarra Grid" is in the table but not marked as third party, so it gives 0 like an unknown
    // id.
    return o && o->thirdParty ? int(o->linkageId) : 0;
}

int comSymb_get3rdPartyNameFromType(TChar* out, int id)
{
    if (!out)
        return TLLIB_ERROR;
    const Owner* o = ownerOf(UInt32(id));
    // An id that is no third party gives an empty name and still success, so callers must test the
    // text and not the status.
    tlTChar_strcpy(out, o && o->thirdParty ? o->name : u"");
    return TLLIB_SUCCESS;
}

int comSymb_get3rdPartyTypeFromName(const TChar* name)
{
    if (!name)
        return 0;
    // Only names marked as third party are compared; "Dunmarra Grid" gives 0 here too.
    for (const Owner& o : kOwners)
        if (o.thirdParty && tlStringMatch_cmpNoCase(name, o.name) == 0)
            return int(o.linkageId);
    return 0;
}

const TChar* comSymb_getUserDataNameFromType(unsigned int linkageId)
{
    // One buffer serves all calls, so a caller that needs two names must copy the first before
    // asking for the second.
    static TChar name[64];
    const Owner* o = ownerOf(linkageId);
    tlTChar_strcpy(name, o ? o->name : u"User Defined");
    return name;
}

unsigned int comSymb_getUserDataSigFromType(int userDataType)
{
    // Inverse of comSymb_getUserDataTypeFromSig. Type 0 matches no owner and gives signature 0.
    for (const Owner& o : kOwners)
        if (o.userDataType == userDataType)
            return o.linkageId;
    return 0;
}

int comSymb_getUserDataTypeFromSig(unsigned int signature)
{
    const Owner* o = ownerOf(signature);
    return o ? o->userDataType : 0;
}

bool comSymb_isAttribUserDefined(unsigned int linkageId)
{
    // The host's own linkages, the product's own and the reserved ranges.
    static constexpr unsigned int kNotUser[] = {0, 63, 22544, 31225, 32980, 45086};
    for (unsigned int id : kNotUser)
        if (linkageId == id)
            return false;
    // Both ranges include their ends: 22530 is reserved, 22531 is user defined.
    return !(linkageId >= 20357 && linkageId <= 22530) && !(linkageId >= 48384 && linkageId <= 48895);
}

int comSymb_findUserDataBySignature(const ELEMENT_SYMBOLOGY* symbology, unsigned int linkageId)
{
    if (!symbology)
        return -1;
    // The ids must fill the slots from the front, because the first 0 ends the search; an id of 0
    // is therefore never found. The result is the slot number, 0 to 7.
    for (int i = 0; i < 8 && symbology->linkageIds[i] != 0; ++i)
        if (UInt32(symbology->linkageIds[i]) == linkageId)
            return i;
    return -1;
}

// ---- colour, weight and style numbers ------------------------------------------------------

bool comSymb_isCustomLineStyleByInt(int style) { return style > 7; }

int comSymb_getByLevelValueFromString(TChar* out, const TChar* text)
{
    if (!out || !text)
        return TLLIB_ERROR;
    // Text without a leading parenthesis leaves this empty result and still gives success.
    out[0] = 0;
    if (text[0] != u'(')
        return TLLIB_SUCCESS;
    const TChar* close = tlTChar_strchr(text + 1, u')');
    // For "(12)" the closing parenthesis is at offset 3, so 2 characters are copied. Without a
    // closing one the rest of the text is taken.
    size_t n = close ? size_t(close - text - 1) : tlTChar_strlen(text + 1);
    tlTChar_copyN(out, text + 1, int(n));
    return TLLIB_SUCCESS;
}

// Values outside the range move to its nearer end: -1 becomes 0 and 300 becomes 256.
int comSymb_normaliseColour(int colour) { return colour < 0 ? 0 : colour > 256 ? 256 : colour; }
int comSymb_normaliseWeight(int weight) { return weight < 0 ? 0 : weight > 31 ? 31 : weight; }
// Custom styles, those above 7, all become 7 here, so comSymb_isCustomLineStyleByInt has to be
// asked before the number is normalised.
int comSymb_normaliseStyle(int style) { return style < 0 ? 0 : style > 7 ? 7 : style; }

// ---- cells, drawing scale and tolerance ---------------------------------------------------

bool comSymb_checkScaleCellByDrawingScale(const ELEMENT_SYMBOLOGY* values, bool allowMode2)
{
    // Mode 0 uses the drawing scale in any case, mode 2 only when the caller permits it, and other
    // modes not at all.
    return values && (values->cellCheckScaleMode == 0 || (values->cellCheckScaleMode == 2 && allowMode2));
}

bool comSymb_draftScaleCellByDrawingScale(const ELEMENT_SYMBOLOGY* values, bool allowMode2)
{
    // Same rule as for checking, but with the mode kept for drafting; the two can be set
    // differently.
    return values && (values->cellDraftScaleMode == 0 || (values->cellDraftScaleMode == 2 && allowMode2));
}

int comSymb_getActiveScale(double* scale, const char** multiScaleList)
{
    // Falls back to 1.0 when scaling is off or the stored scale is not positive, so the result can
    // be used as a factor or divisor without a test.
    if (scale)
        *scale = gSettings.UseScale && gSettings.ActiveScale > 0.0 ? gSettings.ActiveScale : 1.0;
    if (multiScaleList)
        *multiScaleList = gSettings.MultiScale ? gSettings.MultiScales : nullptr;
    return TLLIB_SUCCESS;
}

double comSymb_getActiveScale()
{
    double scale = 1.0;
    comSymb_getActiveScale(&scale, nullptr);
    return scale;
}

double comSymb_getGlobalErrorUors() { return gSettings.config.dGlobalErrorUors; }

double tools_getErrorScale(DgnModelRef* model)
{
    // The greatest error scale wins whenever it is set, and the model is then not consulted.
    const CONFIG_SETTINGS& config = gSettings.config;
    if (config.dMaxErrorScale > 0.0)
        return config.dMaxErrorScale;
    // The least error scale applies only where the global tolerance is
    // coarser than that many master units of the model.
    if (config.dMinMUErrorScale > 0.0 &&
        comSymb_getGlobalErrorUors() > config.dMinMUErrorScale * tlDgnFile_getUorsByModelRef(model))
        return config.dMinMUErrorScale;
    // Tells the caller that no error scale applies. With a least scale of 0.5 and 1000 units of
    // resolution per master unit the limit is 500: a global tolerance of 600 gives 0.5, one of 500
    // gives 0.0.
    return 0.0;
}

// ---- single values the comparison and the feature merge share --------------------------

namespace {
constexpr int32_t SYMBOL_KIND_SYMBOL = 1;
constexpr int32_t SYMBOL_KIND_CELL = 2;

const TChar* symbolKindName(int32_t kind)
{
    switch (kind) {
    case 0: return u"Default";
    case SYMBOL_KIND_SYMBOL: return u"Symbol";
    // Any code other than 0 and 1 is named a cell.
    default: return u"Cell";
    }
}

// Records one difference of a terminator symbol; always false.
template <typename... Args>
bool symbolDiffers(TChar** differences, const TChar* name, int* flag, const TChar* format, Args... args)
{
    // The name goes in as the first argument, so every format must begin its placeholders with a
    // %s for it.
    if (differences && name)
        tlStringDynamic_listAppendV(differences, format, name, args...);
    // Set even when no difference text is wanted, so a caller can ask for the flag alone.
    if (flag)
        *flag = 1;
    return false;
}
}  // namespace

bool comSymbMatch_matchStyles(const TChar* a, const TChar* b)
{
    // Null counts as an empty name, so two missing styles match.
    const TChar* first = a ? a : u"";
    const TChar* second = b ? b : u"";
    if (tlStringMatch_cmpNoCase(first, second) == 0)
        return true;
    // The value behind the word does not matter: "ByLevel (3)" matches "ByLevel (5)", while
    // "ByLevel" and "ByCell" differ.
    if (comSymb_isByLevel(first) && comSymb_isByLevel(second))
        return true;
    return comSymb_isByCell(first) && comSymb_isByCell(second);
}

bool comSymbMatch_dimensionSymbol(const DIM_TERMINATOR_SYMBOL* feature, const DIM_TERMINATOR_SYMBOL* element,
                                  const TChar* name, TChar** differences, int* flag)
{
    // With one side missing there is nothing to compare, which counts as a match.
    if (!feature || !element)
        return true;
    // Tested first because the character, font and cell below are compared only between symbols of
    // one kind. From here on the feature's kind holds for both.
    if (feature->symbolType != element->symbolType)
        return symbolDiffers(differences, name, flag, u"terminator %s (%s)", symbolKindName(feature->symbolType));
    if (feature->symbolType == SYMBOL_KIND_SYMBOL) {
        // The character is tested before the font, and only the first difference is reported. Kind
        // 0 has no details and matches as soon as the kinds agree.
        if (feature->symbolChar != element->symbolChar)
            return symbolDiffers(differences, name, flag, u"terminator %s character");
        if (feature->symbolFont != element->symbolFont)
            return symbolDiffers(differences, name, flag, u"terminator %s (font %d)", int(feature->symbolFont));
    }
    if (feature->symbolType == SYMBOL_KIND_CELL &&
        tlStringMatch_cmpNoCaseA(feature->symbolCell, element->symbolCell) != 0) {
        // The field's size is passed along to bound the conversion. The converted text is held in
        // a local because the call below uses its pointer.
        std::u16string cell = tlConv_fromNarrowField(feature->symbolCell, sizeof(feature->symbolCell));
        return symbolDiffers(differences, name, flag, u"terminator %s (cell '%s')", cell.c_str());
    }
    return true;
}
