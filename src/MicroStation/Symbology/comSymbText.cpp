// comSymbText: text parameters against text styles.
#include "comSymbText.h"

#include <cmath>
#include <string>

#include "ActiveParams.h"
#include "comSymbMatch.h"
#include "mdlModelRef.h"
#include "mdlText.h"
#include "mdlTextStyle.h"
#include "symbologyTypes.h"
#include "tlDgnFile.h"
#include "tlTChar.h"

namespace {
// For this spacing type lineSpacing is not a length, so the code below neither converts it to
// master units nor scales it.
constexpr int SPACING_AT_LEAST = 3;
// One bit per group of text properties. comSymb_getTextStyleMatchFlags reports agreeing groups in
// these bits, and the override and apply functions take the same bits as input, so a value must
// keep its meaning in all three places.
constexpr UInt32 GROUP_UNDERLINE = 0x80, GROUP_JUSTIFICATION = 0x40, GROUP_CHAR_SPACING = 0x20, GROUP_SLANT = 0x10,
                 GROUP_LINE_SPACING = 0x4, GROUP_SPACING_TYPE = 0x200, GROUP_SIZE = 0x2, GROUP_COLOUR = 0x8,
                 GROUP_FONT = 0x1, GROUP_MISC = 0x100;

// Which override bits (word, bits) and which flag bits make up each group.
struct Group
{
    UInt32 group;
    // Index into the caller's three override words. The table uses 0 and 1 only, so the third word
    // stays 0.
    int word;
    UInt16 overrideBits;
    // 0 for a group that has no bits in TextParamWide::flags; comSymb_applyTextStyleProperties
    // then skips it in its flag loop and copies a field instead, where there is one.
    UInt32 flagBits;
};
// Some groups span several properties: underline carries overline with it, and slant carries bold
// and italics. Such a group is overridden or applied as a whole.
const Group GROUPS[] = {
    {GROUP_UNDERLINE, 0, 0x200 | 0x400, TEXTFLAG_Underline | TEXTFLAG_Overline},
    {GROUP_JUSTIFICATION, 0, 0x20, 0},
    {GROUP_CHAR_SPACING, 0, 0x800, TEXTFLAG_FixedSpacing},
    {GROUP_SLANT, 0, 0x40 | 0x80 | 0x100, TEXTFLAG_Bold | TEXTFLAG_Italics},
    {GROUP_LINE_SPACING, 0, 0x8, 0},
    {GROUP_SPACING_TYPE, 0, 0x10, TEXTFLAG_LineSpacingTypeMask},
    {GROUP_SIZE, 0, 0x2 | 0x4, 0},
    {GROUP_COLOUR, 0, 0x1000, 0},
    {GROUP_FONT, 0, 0x1, 0},
    {GROUP_MISC, 1, 0x1, 0},
};

// True only when all the masked bits are equal on both sides; a null side counts as a mismatch.
bool sameBits(const TextParamWide* a, const TextParamWide* b, UInt32 bits)
{
    return a && b && (a->flags & bits) == (b->flags & bits);
}

// Shifts the masked type bits down to a small number that can be compared with SPACING_AT_LEAST.
int spacingType(const TextParamWide& p) { return int((p.flags & TEXTFLAG_LineSpacingTypeMask) >> 23); }
}  // namespace

bool comSymbText_matchUnderline(const TextParamWide* style, const TextParamWide* element, double, double, DgnModelRef*,
                                bool)
{
    return sameBits(style, element, TEXTFLAG_Underline);
}

bool comSymbText_matchOverline(const TextParamWide* style, const TextParamWide* element, double, double, DgnModelRef*,
                               bool)
{
    return sameBits(style, element, TEXTFLAG_Overline);
}

bool comSymbText_matchJustification(const TextParamWide* style, const TextParamWide* element, double, double,
                                    DgnModelRef*, bool)
{
    return style && element && style->just == element->just;
}

bool comSymbText_matchCharSpacing(const TextParamWide* style, const TextParamWide* element, double, double,
                                  DgnModelRef*, bool)
{
    return sameBits(style, element, TEXTFLAG_FixedSpacing);
}

bool comSymbText_matchSlant(const TextParamWide* style, const TextParamWide* element, double tolerance,
                            double errorScale, DgnModelRef* model, bool)
{
    return style && element &&
           comSymb_matchTwoDoublesByModel(element->slant, style->slant, tolerance, errorScale, model, nullptr, nullptr,
                                          false);
}

bool comSymbText_matchBold(const TextParamWide* style, const TextParamWide* element, double, double, DgnModelRef*, bool)
{
    return sameBits(style, element, TEXTFLAG_Bold);
}

bool comSymbText_matchFontStyle(const TextParamWide* style, const TextParamWide* element, double, double, DgnModelRef*,
                                bool)
{
    return sameBits(style, element, TEXTFLAG_Italics);
}

// The style's spacing type alone decides how both values are compared. Whether the types
// themselves agree is left to comSymbText_matchLineSpacingType.
bool comSymbText_matchLineSpacing(const TextParamWide* style, const TextParamWide* element, double tolerance,
                                  double errorScale, DgnModelRef* model, bool)
{
    if (!style || !element)
        return false;
    // In units of 1 for "at least" spacing, else lengths in UORs.
    bool distances = spacingType(*style) != SPACING_AT_LEAST;
    return comSymb_matchTwoDoublesByModel(element->lineSpacing, style->lineSpacing, tolerance, errorScale, model,
                                          nullptr, nullptr, distances);
}

bool comSymbText_matchLineSpacingType(const TextParamWide* style, const TextParamWide* element, double, double,
                                      DgnModelRef*, bool)
{
    return sameBits(style, element, TEXTFLAG_LineSpacingTypeMask);
}

// The style's colour is looked up through its textStyleId, and the element's is passed in
// separately, because neither is taken from the TextParamWide records. A style that yields no
// "color" property counts as colour 0, so it matches an element of colour 0.
bool comSymbText_matchColour(const TextParamWide* style, const TextParamWide* element, UInt32 elementColour, double,
                             double, DgnModelRef* model, bool)
{
    if (!style || !element)
        return false;
    DgnTextStyle* textStyle = mdlTextStyle_getById(style->textStyleId, model);
    const WChar* colour = mdlTextStyle_getProperty(textStyle, "color");
    // Parsed before the style is freed, because the text was obtained from that style.
    UInt32 styleColour = colour ? UInt32(tlTChar_strtoul(colour, nullptr, 0)) : 0;
    mdlTextStyle_free(textStyle);
    return styleColour == elementColour;
}

bool comSymbText_matchFont(const TextParamWide* style, const TextParamWide* element, double, double, DgnModelRef*, bool)
{
    return style && element && style->font == element->font;
}

bool comSymbText_matchMisc(const TextParamWide* style, const TextParamWide* element, double, double, DgnModelRef*, bool)
{
    return style && element && style->flags2 == element->flags2;
}

// Sets one bit for each group in which the element agrees with the style. The result is
// TLLIB_ERROR not only for a null argument but also when no group agrees; in that case bits has
// been set to 0, while a null argument leaves it untouched.
int comSymb_getTextStyleMatchFlags(UInt32* bits, const ELEMENT_SYMBOLOGY* element, const TextParamWide* style,
                                   double styleWidth, double styleHeight, double errorScale, double tolerance,
                                   DgnModelRef* model, bool overrideAware)
{
    if (!bits || !element || !style)
        return TLLIB_ERROR;
    *bits = 0;
    const TextParamWide* p = &element->textParams;
    const double t = tolerance, es = errorScale;
    const bool aware = overrideAware;
    const bool node = element->isTextNode != 0;
    const double uors = tlDgnFile_getUorsByModelRef(model ? model : tlDgnFile_getActiveModel());
    // Both sides are multiplied by the UORs per master unit, so the comparison works on lengths in
    // UORs: with 1000 UORs, 2.5 is compared as 2500. styleWidth and styleHeight must therefore be
    // in the same unit as the record's text size.
    auto size = [&](double elementValue, double styleValue) {
        return comSymb_matchTwoDoublesByModel(elementValue * uors, styleValue * uors, t, es, model, nullptr, nullptr,
                                              true);
    };
    // A combined group agrees only when all its parts do, so a difference in bold alone drops the
    // slant bit. The two line spacing groups need a text node; for other texts their bits stay
    // clear whatever the values are.
    const struct
    {
        UInt32 group;
        bool agrees;
    } groups[] = {
        {GROUP_UNDERLINE, comSymbText_matchUnderline(style, p, t, es, model, aware) &&
                              comSymbText_matchOverline(style, p, t, es, model, aware)},
        {GROUP_JUSTIFICATION, comSymbText_matchJustification(style, p, t, es, model, aware)},
        {GROUP_CHAR_SPACING, comSymbText_matchCharSpacing(style, p, t, es, model, aware)},
        {GROUP_SLANT, comSymbText_matchSlant(style, p, t, es, model, aware) &&
                          comSymbText_matchBold(style, p, t, es, model, aware) &&
                          comSymbText_matchFontStyle(style, p, t, es, model, aware)},
        {GROUP_LINE_SPACING, node && comSymbText_matchLineSpacing(style, p, t, es, model, aware)},
        {GROUP_SPACING_TYPE, node && comSymbText_matchLineSpacingType(style, p, t, es, model, aware)},
        {GROUP_SIZE, size(element->textWidth, styleWidth) && size(element->textHeight, styleHeight)},
        {GROUP_COLOUR, comSymbText_matchColour(style, p, element->textColour, t, es, model, aware)},
        {GROUP_FONT, comSymbText_matchFont(style, p, t, es, model, aware)},
        {GROUP_MISC, comSymbText_matchMisc(style, p, t, es, model, aware)},
    };
    for (const auto& g : groups)
        if (g.agrees)
            *bits |= g.group;
    return *bits ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Reads a style's parameters and size, in master units when toMaster is set. Style id 0 means no
// style and is refused before anything is written. A null model falls back to the active one for
// both the lookup and the units.
int comSymb_getTextStyleParams(TextParamWide* params, TextSizeParam* size, UInt32 styleId, bool textNode, bool toMaster,
                               DgnModelRef* model)
{
    if (!params || !size || styleId == 0)
        return TLLIB_ERROR;
    DgnModelRef* in = model ? model : tlDgnFile_getActiveModel();
    if (mdlTextStyle_getTextParamWideFromStyle(params, size, nullptr, styleId, in, textNode) != SUCCESS)
        return TLLIB_ERROR;
    double uors = tlDgnFile_getUorsByModelRef(in);
    // A zero width or height becomes one master unit. This has to come before the division below:
    // with 1000 UORs, a height of 0 becomes 1000 and then 1.0 with toMaster.
    if (size->size.width == 0.0)
        size->size.width = uors;
    if (size->size.height == 0.0)
        size->size.height = uors;
    if (toMaster && uors > 0.0) {
        size->size.width /= uors;
        size->size.height /= uors;
        if (spacingType(*params) != SPACING_AT_LEAST)
            params->lineSpacing /= uors;
    }
    return TLLIB_SUCCESS;
}

// Turns group bits into override words. A value other than 1 just clears all three words. With
// value 1, groups 0x82 (underline and size) give 0x600 | 0x6 = 0x606 in words[0].
void comSymb_buildTextStyleOverrideFlags(UInt16 words[3], UInt32 groups, int value)
{
    if (!words)
        return;
    words[0] = words[1] = words[2] = 0;
    if (value != 1)
        return;
    for (const Group& g : GROUPS)
        if (groups & g.group)
            words[g.word] |= g.overrideBits;
}

// Copies the chosen groups from the style and leaves the rest of params alone. GROUP_COLOUR
// changes nothing here. GROUP_SPACING_TYPE moves only the type bits and GROUP_LINE_SPACING only
// the value; as the type decides the value's unit, passing one without the other can change what
// lineSpacing means.
void comSymb_applyTextStyleProperties(TextParamWide* params, TextSizeParam* size, UInt32 groups,
                                      const TextParamWide* style, const TextSizeParam* styleSize)
{
    if (!params || !style)
        return;
    // The group's bits are cleared before the style's are added, so a property that is off in the
    // style is also switched off in params.
    for (const Group& g : GROUPS)
        if ((groups & g.group) && g.flagBits)
            params->flags = (params->flags & ~g.flagBits) | (style->flags & g.flagBits);
    if (groups & GROUP_FONT)
        params->font = style->font;
    // Skipped without notice when either size is null; the other groups are still applied.
    if ((groups & GROUP_SIZE) && size && styleSize)
        *size = *styleSize;
    if (groups & GROUP_LINE_SPACING)
        params->lineSpacing = style->lineSpacing;
    if (groups & GROUP_SLANT)
        params->slant = style->slant;
    if (groups & GROUP_JUSTIFICATION)
        params->just = style->just;
    if (groups & GROUP_MISC)
        params->flags2 = style->flags2;
}

// The id and the flag that marks it as present are set together. Id 0 is refused and leaves params
// as they were.
int comSymb_setTextStyleId(TextParamWide* params, UInt32 styleId)
{
    if (!params || styleId == 0)
        return TLLIB_ERROR;
    params->textStyleId = styleId;
    params->flags2 |= TEXTFLAG2_HasTextStyle;
    return TLLIB_SUCCESS;
}

// Swaps a justification for its counterpart from the table, such as 2 for 12 and 12 for 2. A value
// with no entry comes back unchanged.
int comSymb_getRotatedJustification(int justification)
{
    static const int pairs[][2] = {{0, 14}, {14, 0}, {1, 13},  {13, 1},  {2, 12}, {12, 2},
                                   {6, 8},  {8, 6},  {16, 24}, {24, 16}, {20, 6}};
    for (const auto& pair : pairs)
        if (pair[0] == justification)
            return pair[1];
    return justification;
}

// Scales size and line spacing in place; either pointer may be null. A scale of 1, 0 or below
// leaves everything as it is. Width and height take the same factor, so their ratio holds.
void comSymb_scaleTextParams(TextParamWide* params, TextSizeParam* size, double scale)
{
    if (scale <= 0.0 || scale == 1.0)
        return;
    if (size) {
        size->size.width *= scale;
        size->size.height *= scale;
    }
    if (params && spacingType(*params) != SPACING_AT_LEAST)
        params->lineSpacing *= scale;
}

namespace {
constexpr int MODEL_FLAG_ANNOTATION_SCALE = 38;
// Bits 7 to 14 of the flags, which comSymb_getActiveTextParams carries over from the caller's
// params.
constexpr UInt32 KEPT_FLAGS = 0x7F80;

template <typename T>
T activeValue(int param)
{
    // Starts at zero, so a lookup that writes nothing yields 0 rather than an undefined value.
    T value{};
    ActiveParams::GetValue(value, param);
    return value;
}
}  // namespace

// Fills params and size from the given style, or from the active settings when styleId is 0, then
// applies the model's annotation scale. params is also an input: its kept flag bits survive, so it
// must be initialised before the call.
int comSymb_getActiveTextParams(TextParamWide* params, TextSizeParam* size, int elementType, UInt32 styleId)
{
    if (!params || !size)
        return TLLIB_ERROR;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    const bool textNode = elementType == ELMTYPE_TextNode;
    // Must be saved here, since both branches below overwrite params.
    const UInt32 kept = params->flags & KEPT_FLAGS;
    int status = TLLIB_SUCCESS;
    if (styleId != 0)
        status = comSymb_getTextStyleParams(params, size, styleId, textNode, false, model);
    else {
        *params = TextParamWide{};
        params->font = activeValue<UInt32>(ACTIVEPARAM_FONT);
        params->just = activeValue<Int32>(ACTIVEPARAM_TEXTJUST);
        // Line spacing is read for text nodes only; other texts get 0.
        params->lineSpacing = textNode ? activeValue<double>(ACTIVEPARAM_LINESPACING) : 0.0;
        *size = TextSizeParam{};
        size->mode = 1;
        size->size.width = activeValue<double>(ACTIVEPARAM_TEXTWIDTH);
        size->size.height = activeValue<double>(ACTIVEPARAM_TEXTHEIGHT);
        // A zero height would make the division invalid, so the ratio is then set to 1.
        size->aspectRatio = size->size.height != 0.0 ? size->size.width / size->size.height : 1.0;
    }
    if (status != TLLIB_SUCCESS)
        return status;
    params->flags = (params->flags & ~KEPT_FLAGS) | kept;
    // Scaling comes last so that it acts once on whichever branch supplied the values. The
    // starting 1.0 is the factor that comSymb_scaleTextParams ignores.
    double annotationScale = 1.0;
    if (mdlModelRef_getModelFlag(model, MODEL_FLAG_ANNOTATION_SCALE) &&
        mdlModelRef_getEffectiveAnnotationScale(model, &annotationScale) == SUCCESS)
        comSymb_scaleTextParams(params, size, annotationScale);
    return TLLIB_SUCCESS;
}
