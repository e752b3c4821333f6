// comSymbRead: reading colour, weight, line style, dimensions,
// patterns, notes and texts of an element into its symbology record.
#include "comSymbRead.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "comSymb.h"
#include "comSymbText.h"
#include "DimensionStyle.h"
#include "mainSettings.h"
#include "mdlColor.h"
#include "mdlDim.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlPattern.h"
#include "mdlRefFile.h"
#include "mdlTag.h"
#include "mdlText.h"
#include "mdlTextStyle.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlLineStyle.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {

// The symbology record's texts live in fixed-size fields: a longer text is
// stored up to its last whole character (tlConv_toNarrowN), as the field can
// hold no more.
constexpr double DEGREES_PER_RADIAN = 180.0 / M_PI;

// ---- colour, weight and line style -------------------------------------------------------

void rgbOfColour(uint8_t* rgb, UInt32 colour, DgnModelRef* model)
{
    if (colour == COLOR_BYLEVEL || colour == COLOR_BYCELL)
        return;
    DgnColorMap map = DgnColorMap::GetForDisplay(model);
    RgbColorDef value{};
    bool found = false;
    if (colour <= 255)
        found = map.GetTableColor(&value, int(colour)) == SUCCESS;
    else {
        // A true colour or a colour-book entry: what the file's colour map
        // says it stands for, else the raw value.
        ElementColorInfo info;
        found = map.ExtractElementColorInfo(&info, colour) == SUCCESS;
        if (found)
            value = info.rgb;
        else
            found = mdlColor_rgbColorFromRawColor(&value, colour, model) == SUCCESS;
    }
    if (found) {
        rgb[0] = value.red;
        rgb[1] = value.green;
        rgb[2] = value.blue;
    }
}

// The parameters of an element of a reference, read again from the
// reference's file where the element is stored.
void referenceParams(LineStyleParams* params, UInt32 filePos, DgnModelRef* model)
{
    if (!filePos || !mdlModelRef_isReference(model))
        return;
    MSElement copy;
    if (mdlElement_read(&copy, model, filePos) == SUCCESS)
        mdlElement_getLineStyle(nullptr, params, &copy);
}
}  // namespace

int comSymb_readSymbologyFromElm(UInt32* colour, uint8_t* colourRgb, UInt32* weight, char* lineStyle,
                                 LineStyleParams* lineStyleParams, double* lineStyleScale, MSElementDescr* descriptor,
                                 UInt32 filePos, DgnModelRef* model)
{
    if (!descriptor)
        return TLLIB_ERROR;
    UInt32 c = 0, w = 0;
    Int32 style = 0;
    mdlElement_getSymbology(&c, &w, &style, &descriptor->el);
    if (colour)
        *colour = c;
    if (weight)
        *weight = w;
    if (colour && colourRgb)
        rgbOfColour(colourRgb, c, model);
    if (!lineStyle)
        return TLLIB_SUCCESS;
    lineStyle[0] = 0;
    if (style == STYLE_BYLEVEL)
        std::strcpy(lineStyle, "ByLevel");
    else if (style == STYLE_BYCELL)
        std::strcpy(lineStyle, "ByCell");
    else if (lineStyleParams) {
        char name[TLLINESTYLE_NAME_SIZE] = {};
        if (tlLineStyle_getNameFromNumberA(name, style, model) == TLLIB_SUCCESS && name[0])
            (void)tlConv_copyNarrowN(lineStyle, 64, name);  // the caller's field holds 64 bytes
        else
            std::snprintf(lineStyle, 64, "%d", int(style));
        mdlElement_getLineStyle(nullptr, lineStyleParams, &descriptor->el);
        if (lineStyleParams->modifiers & STYLEMOD_SCALE)
            referenceParams(lineStyleParams, filePos, model);
        if (lineStyleScale)
            *lineStyleScale = (lineStyleParams->modifiers & STYLEMOD_SCALE) && lineStyleParams->scale != 0.0
                                  ? lineStyleParams->scale
                                  : 1.0;
    }
    return TLLIB_SUCCESS;
}

// ---- dimensions --------------------------------------------------------------------------

namespace {
struct DimensionName
{
    int command;
    const char* name;
};
constexpr DimensionName kDimensionNames[] = {
    {1, "Dimension size arrow"},
    {2, "Dimension size stroke"},
    {3, "Dimension location (single)"},
    {4, "Dimension location (stacked)"},
    {5, "Angle size dimension"},
    {6, "Arc size dimension"},
    {7, "Angle location dimension"},
    {8, "Arc location dimension"},
    {9, "Line angle dimension"},
    {10, "Axis angle dimension"},
    {11, "Radial dimension"},
    {12, "Diameter dimension"},
    {13, "Diameter parallel dimension"},
    {14, "Diameter perpendicular dimension"},
    {15, "Custom linear dimension"},
    {16, "ordinate dimension"},
    {17, "Extended radius dimension"},
    {18, "Extended diameter dimension"},
    {19, "Centre dimension"},
    {50, "Dimension angle from X axis"},
    {51, "Diameter angle from Y axis"},
    {52, "Label line dimension"},
    {53, "Note dimension"},
};
constexpr int NOTE_DIMENSION = 53;

// The text of every segment: edited when a value slot holds other text
// than the measured value, empty when no slot holds any.
void readDimensionStrings(ELEMENT_SYMBOLOGY* symbology, const MSElement* element)
{
    bool edited = false, anyText = false;
    int segments = mdlDim_getNumberOfSegments(element);
    for (int segment = 0; segment < segments; ++segment) {
        DimStrings strings;
        if (mdlDim_getStrings(strings, element, segment) != SUCCESS)
            continue;
        for (const auto& [key, text] : strings.All()) {
            if (text.empty())
                continue;
            anyText = true;
            if (key.first == DIMSTRING_Value && text != u"*")
                edited = true;
        }
    }
    symbology->dimStringEdited = edited ? 1 : 0;
    symbology->dimStringEmpty = anyText ? 0 : 1;
}
}  // namespace

const char* comSymb_getDimensionName(int commandNumber)
{
    for (const DimensionName& d : kDimensionNames)
        if (d.command == commandNumber)
            return d.name;
    return "Dimension";
}

int comSymb_readDimensionFromElm(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                                 DgnModelRef* model)
{
    if (!symbology || !element)
        return TLLIB_ERROR;
    double uors = tlDgnFile_getUorsByModelRef(model);
    symbology->dimType = mdlDim_getCommandNumber(element);
    std::strcpy(symbology->elmTypeName, comSymb_getDimensionName(symbology->dimType));
    WChar name[128] = {};
    std::unique_ptr<DimensionStyle> style;
    if (mdlDim_getDimStyleName(name, 127, element, model) == SUCCESS && name[0]) {
        tlConv_toNarrowN(symbology->dimStyle, 127, name);
        style = mdlDim_getDimensionStyle(element, model);
    } else
        std::strcpy(symbology->dimStyle, "Style (none)");
    readDimensionStrings(symbology, element);
    // The element's own style, with its overrides applied.
    return style ? comSymb_readFromDimStyle(symbology, style.get(), nullptr, nullptr, model, uors, element)
                 : TLLIB_ERROR;
}

namespace {
// The terminator symbols in the order the record holds them, with their
// style properties.
struct TerminatorProps
{
    DIM_TERMINATOR_SYMBOL ELEMENT_SYMBOLOGY::*symbol;
    DimStyleProp type, character, font, cell;
};
const TerminatorProps kTerminators[] = {
    {&ELEMENT_SYMBOLOGY::dimArrow, DIMSTYLE_PROP_Terminator_ArrowType_INTEGER, DIMSTYLE_PROP_Terminator_ArrowChar_CHAR,
     DIMSTYLE_PROP_Terminator_ArrowFont_FONT, DIMSTYLE_PROP_Terminator_ArrowCellName_MSWCHAR},
    {&ELEMENT_SYMBOLOGY::dimOrigin, DIMSTYLE_PROP_Terminator_OriginType_INTEGER,
     DIMSTYLE_PROP_Terminator_OriginChar_CHAR, DIMSTYLE_PROP_Terminator_OriginFont_FONT,
     DIMSTYLE_PROP_Terminator_OriginCellName_MSWCHAR},
    {&ELEMENT_SYMBOLOGY::dimStroke, DIMSTYLE_PROP_Terminator_StrokeType_INTEGER,
     DIMSTYLE_PROP_Terminator_StrokeChar_CHAR, DIMSTYLE_PROP_Terminator_StrokeFont_FONT,
     DIMSTYLE_PROP_Terminator_StrokeCellName_MSWCHAR},
    {&ELEMENT_SYMBOLOGY::dimDot, DIMSTYLE_PROP_Terminator_DotType_INTEGER, DIMSTYLE_PROP_Terminator_DotChar_CHAR,
     DIMSTYLE_PROP_Terminator_DotFont_FONT, DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR},
    {&ELEMENT_SYMBOLOGY::dimNote, DIMSTYLE_PROP_Terminator_NoteType_INTEGER, DIMSTYLE_PROP_Terminator_NoteChar_CHAR,
     DIMSTYLE_PROP_Terminator_NoteFont_FONT, DIMSTYLE_PROP_Terminator_NoteCellName_MSWCHAR},
};

// Colour, weight and line style of extension lines or terminators: the
// style's value when its override switch is on, else the element's. A
// switch that cannot be read leaves the field as it is.
struct LineProps
{
    UInt32 ELEMENT_SYMBOLOGY::*colour;
    UInt32 ELEMENT_SYMBOLOGY::*weight;
    char (ELEMENT_SYMBOLOGY::*style)[128];
    DimStyleProp overrideColour, colourProp, overrideWeight, weightProp, overrideStyle, styleProp;
};
const LineProps kLineProps[] = {
    {&ELEMENT_SYMBOLOGY::dimExtLineColour, &ELEMENT_SYMBOLOGY::dimExtLineWeight, &ELEMENT_SYMBOLOGY::dimExtLineStyle,
     DIMSTYLE_PROP_ExtensionLine_OverrideColor_BOOLINT, DIMSTYLE_PROP_ExtensionLine_Color_COLOR,
     DIMSTYLE_PROP_ExtensionLine_OverrideWeight_BOOLINT, DIMSTYLE_PROP_ExtensionLine_Weight_WEIGHT,
     DIMSTYLE_PROP_ExtensionLine_OverrideLineStyle_BOOLINT, DIMSTYLE_PROP_ExtensionLine_LineStyle_LINESTYLE},
    {&ELEMENT_SYMBOLOGY::dimTermColour, &ELEMENT_SYMBOLOGY::dimTermWeight, &ELEMENT_SYMBOLOGY::dimTermStyle,
     DIMSTYLE_PROP_Terminator_OverrideColor_BOOLINT, DIMSTYLE_PROP_Terminator_Color_COLOR,
     DIMSTYLE_PROP_Terminator_OverrideWeight_BOOLINT, DIMSTYLE_PROP_Terminator_Weight_WEIGHT,
     DIMSTYLE_PROP_Terminator_OverrideLineStyle_BOOLINT, DIMSTYLE_PROP_Terminator_LineStyle_LINESTYLE},
};

void readLineProps(ELEMENT_SYMBOLOGY* s, const DimensionStyle& style, const LineProps& p, DgnModelRef* model)
{
    bool on = false;
    if (style.GetBooleanProp(on, p.overrideColour) == SUCCESS) {
        UInt32 colour = s->colour;
        if (on)
            style.GetColorProp(colour, p.colourProp);
        s->*p.colour = colour;
    }
    if (style.GetBooleanProp(on, p.overrideWeight) == SUCCESS) {
        UInt32 weight = s->weight;
        if (on)
            style.GetWeightProp(weight, p.weightProp);
        s->*p.weight = weight;
    }
    if (style.GetBooleanProp(on, p.overrideStyle) == SUCCESS) {
        char* out = s->*p.style;
        Int32 number = 0;
        if (!on)
            (void)tlConv_copyNarrowN(out, 64, s->lineStyle);  // a 64-byte field, as the style's
        else if (style.GetLineStyleProp(number, p.styleProp) == SUCCESS &&
                 tlLineStyle_getNameFromNumberA(out, number, model) != TLLIB_SUCCESS)
            std::snprintf(out, 64, "%d", int(number));
        out[63] = 0;
    }
}

double textStyleValue(const DgnTextStyle* style, const char* key, double otherwise)
{
    const WChar* text = mdlTextStyle_getProperty(style, key);
    return text && text[0] ? tlTChar_atof(text) : otherwise;
}

// The reference scale of a reference model; 1 for other models.
double referenceScale(DgnModelRef* model)
{
    double scale = 1.0;
    if (mdlModelRef_isReference(model) &&
        (mdlRefFile_getDoubleParameters(&scale, REFPARAM_Scale, model) != SUCCESS || scale == 0.0))
        scale = 1.0;
    return scale;
}

// The dimension style's two text styles: the one it names by id and the
// one it carries itself, which supplies sizes, font and colour when the
// style has no value of its own. Owns both and frees them.
struct DimTextStyles
{
    DgnTextStyle* byId = nullptr;
    DgnTextStyle* own = nullptr;
    bool hasOwn = false;

    DimTextStyles() = default;
    DimTextStyles(const DimTextStyles&) = delete;
    DimTextStyles& operator=(const DimTextStyles&) = delete;
    ~DimTextStyles()
    {
        mdlTextStyle_free(own);
        if (byId)
            mdlTextStyle_free(byId);
    }
};

// The text size before the annotation scale, kept to put the minimum
// leader in the text's proportion afterwards.
struct DimTextSize
{
    double width;
    double height;
};

// The named text style as the record shows it (none or "None" reads as
// "Style (none)"), and the style's own text style for the later steps.
void readDimTextStyles(ELEMENT_SYMBOLOGY& s, const DimensionStyle& style, DgnModelRef* model, DimTextStyles& styles)
{
    int textStyleId = 0;
    style.GetIntegerProp(textStyleId, DIMSTYLE_PROP_Text_TextStyleID_INTEGER);
    styles.byId = textStyleId ? mdlTextStyle_getById(UInt32(textStyleId), model) : nullptr;
    const WChar* name = styles.byId ? mdlTextStyle_getName(styles.byId) : u"";
    if (!name[0] || tlStringMatch_cmpNoCase(name, u"None") == 0)
        std::strcpy(s.textStyle, "Style (none)");
    else
        tlConv_toNarrowN(s.textStyle, sizeof(s.textStyle), name);
    styles.own = mdlTextStyle_create(u"");
    styles.hasOwn = style.GetTextStyleProp(*styles.own, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE) == SUCCESS &&
                    mdlTextStyle_getProperty(styles.own, "height");
}

// A note dimension draws no extension lines whatever its style says.
void readExtensionLinesShown(ELEMENT_SYMBOLOGY& s, const DimensionStyle& style, const MSElement* element)
{
    bool shown = false;
    if (style.GetBooleanProp(shown, DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT) == SUCCESS)
        s.dimExtLinesShown = shown ? 1 : 0;
    if (element && mdlDim_getCommandNumber(element) == NOTE_DIMENSION)
        s.dimExtLinesShown = 0;
}

// The text size in master units; when _TRELVAMOND_REPORT_REF_UNSCALE_DIMS
// is 2 the reference scale is taken out as well, so a dimension seen
// through a reference reports its size without that scale.
DimTextSize readTextSize(ELEMENT_SYMBOLOGY& s, const DimTextStyles& styles, double uors, double refScale)
{
    double styleWidth = styles.hasOwn ? textStyleValue(styles.own, "width", 1.0) : 1.0;
    double styleHeight = styles.hasOwn ? textStyleValue(styles.own, "height", 1.0) : 1.0;
    DimTextSize unscaled{styleWidth / uors, styleHeight / uors};
    if (gSettings.config.iReportRefUnscaleDims == 2) {
        unscaled.height /= refScale;
        unscaled.width /= refScale;
    }
    s.dimTextHeight = unscaled.height;
    s.dimTextWidth = unscaled.width;
    return unscaled;
}

// The annotation scale, the style's own when it says so, else the
// element's; the text size and minimum leader are drawn at that scale,
// so they are reported at it.
void applyAnnotationScale(ELEMENT_SYMBOLOGY& s, const DimensionStyle& style)
{
    bool useStyle = false;
    style.GetBooleanProp(useStyle, DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT);
    s.dimUseStyleAnnotationScale = useStyle ? 1 : 0;
    style.GetDoubleProp(s.dimAnnotationScale, DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE);
    style.GetDoubleProp(s.dimMinLeader, DIMSTYLE_PROP_Terminator_MinLeader_DOUBLE);
    double annotation = s.dimUseStyleAnnotationScale ? s.dimAnnotationScale
                        : s.hasAnnotationScale       ? s.annotationScale
                                                     : 1.0;
    if (s.dimUseStyleAnnotationScale || s.hasAnnotationScale) {
        s.dimTextHeight *= annotation;
        s.dimTextWidth *= annotation;
        s.dimMinLeader *= annotation;
    }
}

// Where the text sits and how it is framed. A value the style cannot give
// leaves the field as it is, except the justification, where 0 (none set)
// reads as 2.
void readTextPlacement(ELEMENT_SYMBOLOGY& s, const DimensionStyle& style)
{
    int value = 0;
    if (style.GetIntegerProp(value, DIMSTYLE_PROP_Text_Location_INTEGER) == SUCCESS)
        s.dimTextLocation = UInt32(value);
    if (style.GetIntegerProp(value, DIMSTYLE_PROP_Text_FrameType_INTEGER) == SUCCESS)
        s.dimTextFrame = UInt32(value);
    if (style.GetIntegerProp(value, DIMSTYLE_PROP_MLNote_FrameType_INTEGER) == SUCCESS)
        s.dimNoteFrame = UInt32(value);
    value = 0;
    style.GetIntegerProp(value, DIMSTYLE_PROP_Text_Justification_INTEGER);
    s.dimTextJustification = UInt32(value == 0 ? 2 : value);
    bool horizontal = false;
    style.GetBooleanProp(horizontal, DIMSTYLE_PROP_Text_Horizontal_BOOLINT);
    s.dimTextHorizontal = horizontal ? 2 : 0;
    style.GetDoubleProp(s.dimTextMarginH, DIMSTYLE_PROP_Text_HorizontalMargin_DOUBLE);
    style.GetDoubleProp(s.dimTextMarginV, DIMSTYLE_PROP_Text_VerticalMargin_DOUBLE);
}

// The font: the style's own when Text_Font is on, else the text style's.
// A font number without a name is shown as the number.
void readTextFont(ELEMENT_SYMBOLOGY& s, const DimensionStyle& style, const DimTextStyles& styles, DgnModelRef* model)
{
    bool useStyleFont = false;
    style.GetBooleanProp(useStyleFont, DIMSTYLE_PROP_Text_Font_BOOLINT);
    UInt32 font = 0;
    if (useStyleFont && style.GetFontProp(font, DIMSTYLE_PROP_General_Font_FONT) == SUCCESS) {
        if (tlText_getFontNameFromNumA(s.dimFont, int(font), model) != TLLIB_SUCCESS)
            std::snprintf(s.dimFont, sizeof(s.dimFont), "%d", int(font));
    } else if (!useStyleFont && styles.hasOwn && mdlTextStyle_getProperty(styles.own, "font"))
        tlText_getFontNameFromNumA(s.dimFont, int(textStyleValue(styles.own, "font", 0.0)), model);
}

// The text colour and weight: the style's override, else what the text
// style and the element decide. An override switch that cannot be read
// leaves the field as it is.
void readTextColourAndWeight(ELEMENT_SYMBOLOGY& s, const DimensionStyle& style, const DimTextStyles& styles,
                             const MSElement* element)
{
    bool on = false;
    if (style.GetBooleanProp(on, DIMSTYLE_PROP_Text_OverrideColor_BOOLINT) == SUCCESS) {
        const DgnTextStyle* textStyle = styles.byId ? styles.byId : styles.own;
        bool colourFlag = textStyleValue(textStyle, "colorflag", 0.0) != 0.0;
        UInt32 styleColour = UInt32(textStyleValue(textStyle, "color", 0.0));
        if (on)
            style.GetColorProp(s.dimTextColour, DIMSTYLE_PROP_Text_Color_COLOR);
        else if (!styles.byId)
            s.dimTextColour = colourFlag ? styleColour : s.colour;
        else if (!element || colourFlag)
            s.dimTextColour = styleColour;
        else
            // The stand-in's dimensions keep no text parameters of their
            // own that could replace it.
            style.GetColorProp(s.dimTextColour, DIMSTYLE_PROP_General_Color_COLOR);
    }
    if (style.GetBooleanProp(on, DIMSTYLE_PROP_Text_OverrideWeight_BOOLINT) == SUCCESS) {
        s.dimTextWeight = s.weight;
        if (on)
            style.GetWeightProp(s.dimTextWeight, DIMSTYLE_PROP_Text_Weight_WEIGHT);
    }
}

// The sizes of extension lines and terminators and the stacking offset,
// as the style holds them.
void readLineAndTerminatorSizes(ELEMENT_SYMBOLOGY& s, const DimensionStyle& style)
{
    style.GetDoubleProp(s.dimExtLineOffset, DIMSTYLE_PROP_ExtensionLine_Offset_DOUBLE);
    style.GetDoubleProp(s.dimExtLineExtend, DIMSTYLE_PROP_ExtensionLine_Extend_DOUBLE);
    style.GetDoubleProp(s.dimTermWidth, DIMSTYLE_PROP_Terminator_Width_DOUBLE);
    style.GetDoubleProp(s.dimTermHeight, DIMSTYLE_PROP_Terminator_Height_DOUBLE);
    style.GetDistanceProp(s.dimStackOffset, DIMSTYLE_PROP_General_StackOffset_DISTANCE, nullptr);
}

// The minimum leader in the text's proportion, taken from the size before
// the annotation scale; a zero width or height would make it infinite.
void proportionMinLeader(ELEMENT_SYMBOLOGY& s, const DimTextSize& unscaled)
{
    if (unscaled.width > 0.0 && unscaled.height > 0.0)
        s.dimMinLeader /= unscaled.width / unscaled.height;
}

// The terminators: the arrowhead and fit, then each terminator's symbol
// (type, character, font, cell). A value the style cannot give leaves the
// field as it is.
void readTerminators(ELEMENT_SYMBOLOGY& s, const DimensionStyle& style)
{
    int value = 0;
    if (style.GetIntegerProp(value, DIMSTYLE_PROP_Terminator_Arrowhead_INTEGER) == SUCCESS)
        s.dimArrowhead = UInt32(value);
    if (style.GetIntegerProp(value, DIMSTYLE_PROP_General_FitOption_INTEGER) == SUCCESS)
        s.dimFitOption = UInt32(value);

    for (const TerminatorProps& t : kTerminators) {
        DIM_TERMINATOR_SYMBOL& symbol = s.*t.symbol;
        if (style.GetIntegerProp(value, t.type) == SUCCESS)
            symbol.symbolType = value;
        UInt16 character = 0;
        if (style.GetCharProp(character, t.character) == SUCCESS)
            symbol.symbolChar = uint8_t(character);
        UInt32 symbolFont = 0;
        if (style.GetFontProp(symbolFont, t.font) == SUCCESS)
            symbol.symbolFont = symbolFont;
        WString cell;
        if (style.GetStringProp(cell, t.cell) == SUCCESS)
            tlConv_toNarrowN(symbol.symbolCell, sizeof(symbol.symbolCell), cell.c_str());
    }
}
}  // namespace

int comSymb_readFromDimStyle(ELEMENT_SYMBOLOGY* symbology, const DimensionStyle* style,
                             const DimensionStyle* /*namedStyle*/, const void* /*overrides*/, DgnModelRef* model,
                             double uors, const MSElement* element)
{
    if (!symbology || !style)
        return TLLIB_ERROR;
    ELEMENT_SYMBOLOGY& s = *symbology;
    if (uors <= 0.0)
        uors = 1.0;
    double refScale = referenceScale(model);

    DimTextStyles styles;
    readDimTextStyles(s, *style, model, styles);
    readExtensionLinesShown(s, *style, element);
    DimTextSize unscaled = readTextSize(s, styles, uors, refScale);
    applyAnnotationScale(s, *style);
    style->GetDoubleProp(s.dimScale, DIMSTYLE_PROP_General_DimensionScale_DOUBLE);
    readTextPlacement(s, *style);
    readTextFont(s, *style, styles, model);
    readTextColourAndWeight(s, *style, styles, element);
    readLineAndTerminatorSizes(s, *style);
    proportionMinLeader(s, unscaled);
    for (const LineProps& p : kLineProps)
        readLineProps(&s, *style, p, model);
    readTerminators(s, *style);

    bool useMinLeader = false;
    style->GetBooleanProp(useMinLeader, DIMSTYLE_PROP_General_UseMinLeader_BOOLINT);
    s.dimUseMinLeader = useMinLeader ? 1 : 0;
    return TLLIB_SUCCESS;
}

// ---- patterns ----------------------------------------------------------------------------

int comSymb_readHatchFromElm(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* /*descriptor*/, const MSElement* element,
                             DgnModelRef* model, double uors)
{
    if (!symbology || !element)
        return TLLIB_ERROR;
    PatternParams* params = PatternParams::Create();
    if (mdlPattern_extractAssociative2(params, nullptr, 0, element, model) != SUCCESS) {
        params->Release();
        return TLLIB_ERROR;
    }
    if (uors <= 0.0)
        uors = 1.0;
    ELEMENT_SYMBOLOGY& s = *symbology;
    UInt32 m = params->modifiers;
    s.patternModifiers = m;
    if (m & PATTERNMOD_Space1)
        s.patternKind = 0;
    if (m & PATTERNMOD_Space2)
        s.patternKind = (m & PATTERNMOD_Cell) ? 2 : 1;
    if (m & PATTERNMOD_Space1)
        s.patternSpacing1 = params->primarySpacing / uors;
    if (m & PATTERNMOD_Space2)
        s.patternSpacing2 = params->secondarySpacing / uors;
    if (m & PATTERNMOD_Angle1)
        s.patternAngle1 = params->primaryAngle * DEGREES_PER_RADIAN;
    if (m & PATTERNMOD_Angle2)
        s.patternAngle2 = params->secondaryAngle * DEGREES_PER_RADIAN;
    if (m & PATTERNMOD_Scale)
        s.patternScale = params->scale;
    if (m & PATTERNMOD_Cell)
        tlConv_toNarrowN(s.patternCell, sizeof(s.patternCell), params->cellName);
    if ((m & PATTERNMOD_Style) && tlLineStyle_getNameFromNumberA(s.hatchStyle, params->style, model) != TLLIB_SUCCESS)
        std::snprintf(s.hatchStyle, sizeof(s.hatchStyle), "%d", int(params->style));
    if (m & PATTERNMOD_Weight)
        s.hatchWeight = params->weight;
    if (m & PATTERNMOD_Color)
        s.hatchColour = params->color;
    params->Release();
    return TLLIB_SUCCESS;
}

// ---- notes -------------------------------------------------------------------------------

int comSymb_readLeaderFromCell(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                               UInt32 filePos, DgnModelRef* model)
{
    if (!symbology || !descriptor || !element)
        return TLLIB_SUCCESS;
    for (MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
        comSymb_readLeader(symbology, c, &c->el, filePos, model);
    symbology->noteColourDiffers = symbology->colour != symbology->textColour ? 1 : 0;
    return TLLIB_SUCCESS;
}

int comSymb_readLeader(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                       UInt32 filePos, DgnModelRef* model)
{
    if (!symbology || !descriptor || !element)
        return TLLIB_ERROR;
    int type = mdlElement_getType(element);
    static constexpr int kLines[] = {3, 4, 6, 11, 12, 14, 15, 16, 27};
    bool line = std::find(std::begin(kLines), std::end(kLines), type) != std::end(kLines);
    if (!line && type != ELMTYPE_Text && type != ELMTYPE_TextNode && type != ELMTYPE_Dimension)
        return TLLIB_SUCCESS;
    ELEMENT_SYMBOLOGY& s = *symbology;
    comSymb_readSymbologyFromElm(&s.colour, s.colourRgb, &s.weight, s.lineStyle, &s.lineStyleParams, &s.lineStyleScale,
                                 descriptor, filePos, model);
    if (type == ELMTYPE_Text || type == ELMTYPE_TextNode)
        return comSymb_readTextFromElm(symbology, descriptor, element, model, tlDgnFile_getUorsByModelRef(model));
    if (type == ELMTYPE_Dimension)
        return comSymb_readDimensionFromElm(symbology, descriptor, element, model);
    return TLLIB_SUCCESS;
}

// ---- texts, text nodes and tags ------------------------------------------------------------

namespace {

// A rotation about z by the angle (degrees).
RotMatrix rotationAboutZ(double degrees)
{
    double r = degrees / DEGREES_PER_RADIAN;
    return RotMatrix{{{std::cos(r), -std::sin(r), 0}, {std::sin(r), std::cos(r), 0}, {0, 0, 1}}};
}

// The angles about x, y and z of a rotation that is a pure rotation with
// scale (rows of equal length, at right angles); false for others.
bool anglesOf(const RotMatrix& m, double* x, double* y, double* z)
{
    const auto& f = m.form3d;
    double lengths[3];
    for (int i = 0; i < 3; ++i)
        lengths[i] = std::sqrt(f[i][0] * f[i][0] + f[i][1] * f[i][1] + f[i][2] * f[i][2]);
    if (lengths[0] <= 0.0 || std::fabs(lengths[0] - lengths[1]) > 1e-9 * lengths[0] ||
        std::fabs(lengths[0] - lengths[2]) > 1e-9 * lengths[0])
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (std::fabs(f[i][0] * f[j][0] + f[i][1] * f[j][1] + f[i][2] * f[j][2]) > 1e-9 * lengths[0] * lengths[0])
                return false;
    double k = lengths[0];
    *y = std::asin(std::clamp(-f[2][0] / k, -1.0, 1.0)) * DEGREES_PER_RADIAN;
    *x = std::atan2(f[2][1] / k, f[2][2] / k) * DEGREES_PER_RADIAN;
    *z = std::atan2(f[1][0] / k, f[0][0] / k) * DEGREES_PER_RADIAN;
    return true;
}

int extractText(ELEMENT_SYMBOLOGY& s, const MSElement* element, DgnModelRef* model)
{
    s.textSize.mode = 1;
    std::strcpy(s.elmTypeName, "Text");
    int length = tlText_getStringMinBufLenFromElm(element);
    std::u16string text(size_t(length > 0 ? length : 1) + 1, u'\0');
    StatusInt status = mdlText_extract(text.data(), int(text.size()) - 1, &s.origin, &s.rotation, &s.textSize,
                                       &s.textParams, nullptr, element);
    if (status != SUCCESS)
        return status;
    s.userOrigin = s.origin;
    tlConv_toNarrowN(s.textString, 255, text.c_str());
    return SUCCESS;
}

int extractTextNode(ELEMENT_SYMBOLOGY& s, MSElementDescr* descriptor, const MSElement* element, double uors)
{
    s.isTextNode = 1;
    std::strcpy(s.elmTypeName, "Text Node");
    StatusInt status = mdlTextNode_extractWide(&s.origin, &s.rotation, &s.textSize, &s.textParams, element);
    if (status != SUCCESS)
        return status;
    s.userOrigin = s.origin;
    s.lineSpacing = std::fabs(s.textParams.lineSpacing);
    s.lineSpacingType = (s.textParams.flags & TEXTFLAG_LineSpacingTypeMask) >> 23;
    if (s.lineSpacingType != 3 && uors > 0.0)
        s.lineSpacing /= uors;
    if (s.lineSpacing == 0.0)
        s.lineSpacing = 1.0;
    if (descriptor) {
        std::string strings;
        for (MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next) {
            WChar text[256] = {};
            if (mdlText_extractString(text, 255, &c->el, nullptr) != SUCCESS)
                continue;
            char narrow[512] = {};
            tlConv_toNarrowN(narrow, sizeof(narrow), text);
            strings += (strings.empty() ? "" : " ") + std::string(narrow);
        }
        // The record keeps at most 126 bytes of the strings; a longer text is cut.
        (void)tlConv_copyNarrowN(s.textString, 127, strings);
    }
    return SUCCESS;
}

int extractTag(ELEMENT_SYMBOLOGY& s, const MSElement* element)
{
    TagInfo tag;
    StatusInt status = mdlTag_extract(&tag, element);
    if (status != SUCCESS)
        return status;
    s.origin = tag.origin;
    s.textSize = TextSizeParam{1, {tag.width, tag.height}, 1.0};
    s.rotation = rotationAboutZ(tag.angle);
    s.textParams = TextParamWide{};
    s.textParams.font = tag.font;
    s.textParams.just = tag.justification;
    std::strcpy(s.elmTypeName, tag.displayed ? "Tag" : "Hidden Tag");
    if (tag.valueKind == TAGVALUE_String)
        tlConv_toNarrowN(s.textString, 255, tag.stringValue);
    return SUCCESS;
}
}  // namespace

int comSymb_readTextFromElm(ELEMENT_SYMBOLOGY* symbology, MSElementDescr* descriptor, const MSElement* element,
                            DgnModelRef* model, double uors)
{
    if (!symbology || !element)
        return TLLIB_ERROR;
    ELEMENT_SYMBOLOGY& s = *symbology;
    int type = mdlElement_getType(element);
    int status = type == ELMTYPE_Text       ? extractText(s, element, model)
                 : type == ELMTYPE_TextNode ? extractTextNode(s, descriptor, element, uors)
                 : type == ELMTYPE_Tag      ? extractTag(s, element)
                                            : TLLIB_ERROR;
    if (status != SUCCESS)
        return status == TLLIB_ERROR ? TLLIB_ERROR : status;

    s.fontType = tlText_getFontTypeFromNum(s.textParams.font, model);
    char fontName[256] = {};
    tlText_getFontNameFromNumA(fontName, int(s.textParams.font), model);
    // The record keeps a font name to 254 characters (intended cut), the
    // rest of the field zero as before.
    std::memset(s.fontName, 0, 254);
    tlString_copyNA(s.fontName, fontName, 254);
    anglesOf(s.rotation, &s.angleX, &s.angleY, &s.angleZ);
    s.textJustification = s.textParams.just;
    if (uors > 0.0) {
        s.textWidth = s.textSize.size.width / uors;
        s.textHeight = s.textSize.size.height / uors;
    }
    s.textSlant = s.textParams.slant;
    s.noteColourDiffers = 0;
    UInt32 colour = s.colour;
    mdlElement_getSymbology(&colour, nullptr, nullptr, element);
    s.textColour = colour;
    if (s.textParams.flags & TEXTFLAG_ColourOverride)
        s.colour = s.textColour;

    // Its text style, and what the text changes of it.
    DgnTextStyle* style = nullptr;
    if ((s.textParams.flags2 & TEXTFLAG2_HasTextStyle) && s.textParams.textStyleId != 0)
        style = mdlTextStyle_getById(s.textParams.textStyleId, model);
    if (style) {
        tlConv_toNarrowN(s.textStyle, sizeof(s.textStyle), mdlTextStyle_getName(style));
        // The groups in which the text follows its style.
        TextParamWide params{};
        TextSizeParam size{};
        if (comSymb_getTextStyleParams(&params, &size, s.textParams.textStyleId, s.isTextNode != 0, true, model) ==
            TLLIB_SUCCESS)
            comSymb_getTextStyleMatchFlags(&s.styleOverrides, &s, &params, size.size.width, size.size.height, 0.0,
                                           comSymb_getGlobalErrorUors(), model, true);
        mdlTextStyle_free(style);
    } else
        std::strcpy(s.textStyle, "Style (none)");
    return TLLIB_SUCCESS;
}
