// comSymbWriteDim: dimensions written through their dimension style.
#include "comSymbWriteDim.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "DimensionStyle.h"
#include "mainSettings.h"
#include "mdlDim.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLineStyle.h"
#include "mdlModelRef.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlDimElement.h"
#include "tlDimStyle.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {

// Length of a message buffer in characters. The writers here pass MESSAGE_SIZE - 1 as their limit,
// so a buffer given to comSymb_applyFeatureToDimStyle must hold at least this many.
constexpr int MESSAGE_SIZE = 1024;
// Shown in the fallback text that stays in the message when a step fails without a text of its
// own.
constexpr int UNKNOWN_ERROR_CODE = 147;

// What the scale prompt remembers for the plug-in's lifetime.
struct DimWriteState
{
    // The dimension scale written to the next style; chooseDimensionScale changes it and
    // takeOverFromElement reads it back.
    double scale = 1.0;
    // The last state of the prompt's "Apply this scale" switch. While it is false,
    // chooseDimensionScale ends with a scale of 1.0, whatever the element holds.
    bool apply = true;
};

// The one record is built on the first call and lives on between dimensions, so an answer given
// for one dimension affects those written after it.
DimWriteState& state()
{
    static DimWriteState s;
    return s;
}

// A line-style text as its number: a number as it stands, a name through the
// model's styles (0 when unknown).
Int32 lineStyleNumber(const char* text, DgnModelRef* model)
{
    // The text counts as a number only when strtol read something and stopped at its end: "3"
    // gives 3, while "3abc" and an empty text go on to the name lookup.
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (end != text && *end == 0)
        return static_cast<Int32>(number);
    std::u16string name = tlConv_fromNarrow(text);
    Int32 found = mdlLineStyle_numberFromName(reinterpret_cast<const WChar*>(name.c_str()), model, true);
    return found == LINESTYLE_NOT_FOUND ? 0 : found;
}

// Writes one feature value after the other into the target style.
struct StyleWriter
{
    // The style being changed. The members are filled by position in
    // comSymb_applyFeatureToDimStyle, so their order must match the initialiser there.
    DimensionStyle& target;
    // Only its presence counts: without a named style, overrideUnless asks for the override bit
    // even when the value is the same.
    const DimensionStyle* named;    // the style named on the element
    // May be null. The comparisons then count as different, which turns the override bit on where
    // overrideUnless decides.
    const DimensionStyle* element;  // the element's own style
    const DgnModel* dgnModel;
    // A relative tolerance: sameDouble multiplies it by the held value, so large sizes may differ
    // by more than small ones.
    double errorScale;

    // An override bit is needed unless the element has a named style and
    // the value does not change.
    bool overrideUnless(bool same) const { return !(named && same); }

    bool sameDouble(double held, double value) const
    {
        // A held value of 200 with an error scale of 0.001 allows a difference of 0.2; a held
        // value of 0 allows a tolerance of 0.
        return tlMath_compareDoubles(held, value, std::fabs(errorScale * held));
    }
    // Compares with what the target style itself holds, unlike colour, which compares with the
    // element's style. A property without an override bit leaves overrideProp at Invalid, and only
    // the value is written.
    void distance(DimStyleProp prop, double value, DimStyleProp overrideProp = DIMSTYLE_PROP_Invalid)
    {
        double held = 0;
        // The held value must be read before the new one is set, or the two would always agree. A
        // value that cannot be read counts as different.
        bool same = target.GetDistanceProp(held, prop, dgnModel) == SUCCESS && sameDouble(held, value);
        target.SetDistanceProp(value, prop, dgnModel);
        if (overrideProp != DIMSTYLE_PROP_Invalid)
            target.SetBooleanProp(overrideUnless(same), overrideProp);
    }
    void real(DimStyleProp prop, double value) { target.SetDoubleProp(value, prop); }
    void integer(DimStyleProp prop, int value) { target.SetIntegerProp(value, prop); }
    void boolean(DimStyleProp prop, bool value) { target.SetBooleanProp(value, prop); }
    // With alwaysOverride the bit is set without a comparison. Otherwise it stays off only when
    // the element has a named style and its own style already holds this colour.
    void colour(DimStyleProp prop, UInt32 value, DimStyleProp overrideProp, bool alwaysOverride)
    {
        UInt32 held = 0;
        const DimensionStyle* against = alwaysOverride ? nullptr : element;
        bool same = against && against->GetColorProp(held, prop) == SUCCESS && held == value;
        target.SetColorProp(value, prop);
        target.SetBooleanProp(alwaysOverride || overrideUnless(same), overrideProp);
    }
    // The caller decides the override bit, because the value to compare with differs: the text
    // weight may fall back to the general weight, and the terminator weight is held against the
    // weight of the dimension itself.
    void weight(DimStyleProp prop, UInt32 value, DimStyleProp overrideProp, bool overrideOn)
    {
        target.SetWeightProp(value, prop);
        target.SetBooleanProp(overrideOn, overrideProp);
    }
    void lineStyle(DimStyleProp prop, Int32 value, DimStyleProp overrideProp, bool overrideOn)
    {
        target.SetLineStyleProp(value, prop);
        target.SetBooleanProp(overrideOn, overrideProp);
    }
    // The type is always written, its details only where they belong to it: type 1 takes a
    // character and a font, type 2 a cell name. For other types the target keeps the character,
    // font and cell it had.
    void symbol(const DIM_TERMINATOR_SYMBOL& s, DimStyleProp type, DimStyleProp character, DimStyleProp font,
                DimStyleProp cell)
    {
        target.SetIntegerProp(s.symbolType, type);
        if (s.symbolType == 1) {
            target.SetCharProp(s.symbolChar, character);
            target.SetFontProp(s.symbolFont, font);
        } else if (s.symbolType == 2) {
            std::u16string name = tlConv_fromNarrow(s.symbolCell);
            target.SetStringProp(reinterpret_cast<const WChar*>(name.c_str()), cell);
        }
    }
};

// Style name and text style; 0x8000 and the message when the feature's text
// style is not in the model (the other values are still written).
int applyStyleNames(StyleWriter& w, const TLLIB_SYMBOLOGYDIALOG* f, DgnModelRef* model, TChar* message)
{
    const ELEMENT_SYMBOLOGY& s = f->symbology;
    int result = TLLIB_SUCCESS;
    if (f->dimStyleToggle) {
        std::u16string name = comSymb_dimStyleIsNone(s.dimStyle) ? u"" : tlConv_fromNarrow(s.dimStyle);
        w.target.SetStringProp(reinterpret_cast<const WChar*>(name.c_str()),
                               DIMSTYLE_PROP_General_DimStyleName_MSWCHAR);
    }
    // From here on only the text style is left, so a feature that does not set one is finished.
    if (!f->textStyleToggle)
        return result;
    // No text style is written as a temporary style together with id 0; the temporary style must
    // be freed here after it has been set.
    if (comSymb_textStyleIsNoneA(s.textStyle)) {
        DgnTextStyle* none = mdlTextStyle_create(u"");
        w.target.SetTextStyleProp(*none, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE);
        w.target.SetIntegerProp(0, DIMSTYLE_PROP_Text_TextStyleID_INTEGER);
        mdlTextStyle_free(none);
        return result;
    }
    std::u16string name = tlConv_fromNarrow(s.textStyle);
    DgnTextStyle* style = mdlTextStyle_getByName(reinterpret_cast<const WChar*>(name.c_str()), model);
    // The style name above is already written at this point. The caller carries on with the other
    // values but keeps the error, so comSymb_writeDimByDimStyle drops the new dimension in the
    // end.
    if (!style) {
        std::u16string featureName = tlConv_fromNarrow(f->name);
        if (message)
            tlTChar_snprintf(message, MESSAGE_SIZE - 1,
                             u"WARNING: text style '%s' is not defined in this model. The feature '%s' could not be "
                             u"applied.",
                             name.c_str(), featureName.c_str());
        return TLLIB_ERROR;
    }
    // Only the id goes into the target, and it has to be read before the style is freed.
    w.target.SetIntegerProp(static_cast<int>(mdlTextStyle_getId(style)), DIMSTYLE_PROP_Text_TextStyleID_INTEGER);
    mdlTextStyle_free(style);
    return result;
}

// The style's annotation scale into the feature, and the feature's sizes
// divided by the scale that will apply to them.
void takeAnnotationScale(StyleWriter& w, TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e)
{
    // Changes the feature record itself, which is why the caller hands in a copy. It must run
    // before applyTextValues and applyLineValues, which write the divided sizes.
    ELEMENT_SYMBOLOGY& s = f->symbology;
    bool useStyle = false;
    double scale = 0;
    // The target style's own flag and scale replace the feature's; one that cannot be read leaves
    // the feature's value in place.
    if (w.target.GetBooleanProp(useStyle, DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT) == SUCCESS)
        s.dimUseStyleAnnotationScale = useStyle;
    if (w.target.GetDoubleProp(scale, DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE) == SUCCESS)
        s.dimAnnotationScale = scale;
    // Zero stands for no scale: it remains when the style's scale is not used and there is no
    // element symbology, or neither the feature nor the element has an annotation scale.
    double divisor = 0;
    if (s.dimUseStyleAnnotationScale) {
        divisor = s.dimAnnotationScale;
    } else if (e) {
        // The scale comes from the element even when only the feature is marked as having one.
        s.annotationScale = e->annotationScale;
        if (s.hasAnnotationScale || e->hasAnnotationScale)
            divisor = s.annotationScale;
    }
    // Keeps a zero or negative scale from being divided by. With a scale of 50 a text height of
    // 2.5 becomes 0.05.
    if (divisor > 0) {
        s.dimTextHeight /= divisor;
        s.dimTextWidth /= divisor;
        s.dimMinLeader /= divisor;
    }
}

void applyTextValues(StyleWriter& w, const TLLIB_SYMBOLOGYDIALOG* f, DgnModelRef* model, double uors)
{
    const ELEMENT_SYMBOLOGY& s = f->symbology;
    // Text sizes are written in UORs: a height of 0.05 in a model with 1000 UORs to the unit is
    // stored as 50. The scale division has already taken place.
    if (f->dimTextHeightToggle)
        w.distance(DIMSTYLE_PROP_Text_Height_DISTANCE, s.dimTextHeight * uors,
                   DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT);
    if (f->dimTextWidthToggle)
        w.distance(DIMSTYLE_PROP_Text_Width_DISTANCE, s.dimTextWidth * uors, DIMSTYLE_PROP_Text_OverrideWidth_BOOLINT);
    if (f->textFrameToggle)
        w.integer(DIMSTYLE_PROP_Text_FrameType_INTEGER, static_cast<int>(s.dimTextFrame));
    if (f->notesTextFrameToggle)
        w.integer(DIMSTYLE_PROP_MLNote_FrameType_INTEGER, static_cast<int>(s.dimNoteFrame));
    if (f->dimJustificationToggle)
        w.integer(DIMSTYLE_PROP_Text_Justification_INTEGER, static_cast<int>(s.dimTextJustification));
    if (f->textOrientationToggle)
        w.boolean(DIMSTYLE_PROP_Text_Horizontal_BOOLINT, s.dimTextHorizontal != 0);
    if (f->textLocationToggle)
        w.integer(DIMSTYLE_PROP_Text_Location_INTEGER, static_cast<int>(s.dimTextLocation));
    if (f->leftMarginToggle)
        w.real(DIMSTYLE_PROP_Text_HorizontalMargin_DOUBLE, s.dimTextMarginH);
    if (f->lowerMarginToggle)
        w.real(DIMSTYLE_PROP_Text_VerticalMargin_DOUBLE, s.dimTextMarginV);
    if (f->dimFontToggle) {
        int number = 0;
        std::u16string name = tlConv_fromNarrow(s.dimFont);
        bool found = tlText_getFontNumFromNameAndModel(&number, name.c_str(), -1, model, false, false) == TLLIB_SUCCESS;
        UInt32 held = 0;
        // The held font is compared before SetFontProp replaces it. The override bit stays off
        // only for a known font equal to the held one on an element with a named style.
        bool same = found && w.target.GetFontProp(held, DIMSTYLE_PROP_General_Font_FONT) == SUCCESS &&
                    held == static_cast<UInt32>(number);
        if (found)
            w.target.SetFontProp(static_cast<UInt32>(number), DIMSTYLE_PROP_General_Font_FONT);
        w.target.SetBooleanProp(w.overrideUnless(same), DIMSTYLE_PROP_Text_Font_BOOLINT);
    }
    // The text colour has its override bit set every time, even when it equals the colour in the
    // element's style.
    if (f->dimTextColourToggle)
        w.colour(DIMSTYLE_PROP_Text_Color_COLOR, s.dimTextColour, DIMSTYLE_PROP_Text_OverrideColor_BOOLINT, true);
    if (f->dimTextWeightToggle) {
        // The element style's effective text weight: its own when overridden,
        // else the dimension's general weight.
        UInt32 held = 0;
        // Stays false without an element style or when the weight cannot be read, and the override
        // bit is then set.
        bool known = false;
        if (w.element) {
            bool own = false;
            // The && binds before the ?:, so a flag that cannot be read is treated like one that
            // is off, and the general weight is used. With the flag off, a general weight of 2 and
            // a feature weight of 2, the weights agree and a named style needs no override.
            known = w.element->GetBooleanProp(own, DIMSTYLE_PROP_Text_OverrideWeight_BOOLINT) == SUCCESS && own
                        ? w.element->GetWeightProp(held, DIMSTYLE_PROP_Text_Weight_WEIGHT) == SUCCESS
                        : w.element->GetWeightProp(held, DIMSTYLE_PROP_General_Weight_WEIGHT) == SUCCESS;
        }
        w.weight(DIMSTYLE_PROP_Text_Weight_WEIGHT, s.dimTextWeight, DIMSTYLE_PROP_Text_OverrideWeight_BOOLINT,
                 w.overrideUnless(known && held == s.dimTextWeight));
    }
}

// Extension line overrides are judged against the element's style, terminator weight and line
// style overrides against the symbology of the whole dimension. The minimum leader in the feature
// has already been divided by the annotation scale.
void applyLineValues(StyleWriter& w, const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e, DgnModelRef* model)
{
    const ELEMENT_SYMBOLOGY& s = f->symbology;
    if (f->extensionLinesToggle)
        w.boolean(DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT, s.dimExtLinesShown != 0);
    if (f->extensionOffsetToggle)
        w.real(DIMSTYLE_PROP_ExtensionLine_Offset_DOUBLE, s.dimExtLineOffset);
    if (f->extensionExtensionToggle)
        w.real(DIMSTYLE_PROP_ExtensionLine_Extend_DOUBLE, s.dimExtLineExtend);
    if (f->minimumLeaderToggle)
        w.real(DIMSTYLE_PROP_Terminator_MinLeader_DOUBLE, s.dimMinLeader);
    if (f->terminatorWidthToggle)
        w.real(DIMSTYLE_PROP_Terminator_Width_DOUBLE, s.dimTermWidth);
    if (f->terminatorHeightToggle)
        w.real(DIMSTYLE_PROP_Terminator_Height_DOUBLE, s.dimTermHeight);
    // The stack offset is passed without an override property, so no bit is touched.
    if (f->stackOffsetToggle)
        w.distance(DIMSTYLE_PROP_General_StackOffset_DISTANCE, s.dimStackOffset);
    if (f->extensionColourToggle)
        w.colour(DIMSTYLE_PROP_ExtensionLine_Color_COLOR, s.dimExtLineColour,
                 DIMSTYLE_PROP_ExtensionLine_OverrideColor_BOOLINT, false);
    // False without an element style or when the property cannot be read, so that in doubt the
    // override is written.
    auto sameWeight = [&](DimStyleProp prop, UInt32 value) {
        UInt32 held = 0;
        return w.element && w.element->GetWeightProp(held, prop) == SUCCESS && held == value;
    };
    auto sameStyle = [&](DimStyleProp prop, Int32 value) {
        Int32 held = 0;
        return w.element && w.element->GetLineStyleProp(held, prop) == SUCCESS && held == value;
    };
    if (f->extensionWeightToggle)
        w.weight(DIMSTYLE_PROP_ExtensionLine_Weight_WEIGHT, s.dimExtLineWeight,
                 DIMSTYLE_PROP_ExtensionLine_OverrideWeight_BOOLINT,
                 w.overrideUnless(sameWeight(DIMSTYLE_PROP_ExtensionLine_Weight_WEIGHT, s.dimExtLineWeight)));
    if (f->extensionStyleToggle) {
        // The text is turned into a number first, so a style given by name still matches an
        // element style holding the same number.
        Int32 number = lineStyleNumber(s.dimExtLineStyle, model);
        w.lineStyle(DIMSTYLE_PROP_ExtensionLine_LineStyle_LINESTYLE, number,
                    DIMSTYLE_PROP_ExtensionLine_OverrideLineStyle_BOOLINT,
                    w.overrideUnless(sameStyle(DIMSTYLE_PROP_ExtensionLine_LineStyle_LINESTYLE, number)));
    }
    if (f->terminatorColourToggle)
        w.colour(DIMSTYLE_PROP_Terminator_Color_COLOR, s.dimTermColour, DIMSTYLE_PROP_Terminator_OverrideColor_BOOLINT,
                 false);
    if (f->terminatorWeightToggle) {
        // The weight the dimension will have after the rewrite: the feature's when it sets one,
        // else the element's, and the feature's again when no element symbology was given. With a
        // dimension weight of 2, a terminator weight of 2 needs no override and one of 4 does; a
        // named style plays no part.
        UInt32 reference = f->weightToggle ? s.weight : (e ? e->weight : s.weight);
        w.weight(DIMSTYLE_PROP_Terminator_Weight_WEIGHT, s.dimTermWeight,
                 DIMSTYLE_PROP_Terminator_OverrideWeight_BOOLINT, reference != s.dimTermWeight);
    }
    if (f->terminatorStyleToggle) {
        // The reference is chosen as for the weight, but the texts are compared, not the numbers.
        // A name and a number for the same line style therefore count as different and set the
        // override.
        const char* reference = f->lineStyleToggle ? s.lineStyle : (e ? e->lineStyle : s.lineStyle);
        w.lineStyle(DIMSTYLE_PROP_Terminator_LineStyle_LINESTYLE, lineStyleNumber(s.dimTermStyle, model),
                    DIMSTYLE_PROP_Terminator_OverrideLineStyle_BOOLINT, std::strcmp(s.dimTermStyle, reference) != 0);
    }
    if (f->terminatorFitToggle)
        w.integer(DIMSTYLE_PROP_General_FitOption_INTEGER, static_cast<int>(s.dimFitOption));
    if (f->arrowHeadToggle)
        w.integer(DIMSTYLE_PROP_Terminator_Arrowhead_INTEGER, static_cast<int>(s.dimArrowhead));
}

// The five terminator symbols: the feature's toggle, its symbol and the
// style properties the symbol is written to.
struct TerminatorSymbolRow
{
    // Pointers to members let one loop read the switch and the symbol of each row from whichever
    // feature it is given.
    int32_t TLLIB_SYMBOLOGYDIALOG::*toggle;
    DIM_TERMINATOR_SYMBOL ELEMENT_SYMBOLOGY::*symbol;
    DimStyleProp type, character, font, cell;
};

// The four properties of a row must stay in the order type, character, font, cell: they share one
// enum type, so the compiler would not notice a swap.
const TerminatorSymbolRow TERMINATOR_SYMBOLS[] = {
    {&TLLIB_SYMBOLOGYDIALOG::arrowSymbolToggle, &ELEMENT_SYMBOLOGY::dimArrow,
     DIMSTYLE_PROP_Terminator_ArrowType_INTEGER, DIMSTYLE_PROP_Terminator_ArrowChar_CHAR,
     DIMSTYLE_PROP_Terminator_ArrowFont_FONT, DIMSTYLE_PROP_Terminator_ArrowCellName_MSWCHAR},
    {&TLLIB_SYMBOLOGYDIALOG::originSymbolToggle, &ELEMENT_SYMBOLOGY::dimOrigin,
     DIMSTYLE_PROP_Terminator_OriginType_INTEGER, DIMSTYLE_PROP_Terminator_OriginChar_CHAR,
     DIMSTYLE_PROP_Terminator_OriginFont_FONT, DIMSTYLE_PROP_Terminator_OriginCellName_MSWCHAR},
    {&TLLIB_SYMBOLOGYDIALOG::strokeSymbolToggle, &ELEMENT_SYMBOLOGY::dimStroke,
     DIMSTYLE_PROP_Terminator_StrokeType_INTEGER, DIMSTYLE_PROP_Terminator_StrokeChar_CHAR,
     DIMSTYLE_PROP_Terminator_StrokeFont_FONT, DIMSTYLE_PROP_Terminator_StrokeCellName_MSWCHAR},
    {&TLLIB_SYMBOLOGYDIALOG::dotSymbolToggle, &ELEMENT_SYMBOLOGY::dimDot, DIMSTYLE_PROP_Terminator_DotType_INTEGER,
     DIMSTYLE_PROP_Terminator_DotChar_CHAR, DIMSTYLE_PROP_Terminator_DotFont_FONT,
     DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR},
    {&TLLIB_SYMBOLOGYDIALOG::noteSymbolToggle, &ELEMENT_SYMBOLOGY::dimNote, DIMSTYLE_PROP_Terminator_NoteType_INTEGER,
     DIMSTYLE_PROP_Terminator_NoteChar_CHAR, DIMSTYLE_PROP_Terminator_NoteFont_FONT,
     DIMSTYLE_PROP_Terminator_NoteCellName_MSWCHAR},
};

void applyTerminatorSymbols(StyleWriter& w, const TLLIB_SYMBOLOGYDIALOG* f)
{
    const ELEMENT_SYMBOLOGY& s = f->symbology;
    bool anySymbol = false;
    for (const TerminatorSymbolRow& row : TERMINATOR_SYMBOLS) {
        if (!(f->*row.toggle))
            continue;
        w.symbol(s.*row.symbol, row.type, row.character, row.font, row.cell);
        anySymbol = true;
    }
    // The uniform cell scale belongs to the symbols and has no switch of its own, so it is written
    // only when at least one symbol was.
    if (anySymbol)
        w.boolean(DIMSTYLE_PROP_Terminator_UniformCellScale_BOOLINT, s.dimTermCellScale != 0);
}

// The dimension scale for the new dimension: 1 for a dimension of scale 1
// (or none), else what the user answers (remembered for the next
// dimensions).
int chooseDimensionScale(double elementScale, SYMBOLOGY_WRITE_PARAMS* params, TChar* message)
{
    // The result is left in the shared state, not returned; the return value only tells whether
    // the user cancelled. A call that is neither interactive nor reusing answers keeps the
    // remembered scale. For an element scale of 2.5 and a remembered 2.0, such a call gives 2.0
    // and reuseAnswers gives 2.5, or both give 1.0 while apply is off.
    DimWriteState& st = state();
    // A style that holds no dimension scale reads 0: it has none to keep.
    if (elementScale == 1.0 || elementScale == 0.0) {
        // Only the scale is reset; the apply switch keeps the user's last choice for the next
        // prompt.
        st.scale = 1.0;
    } else if (params && params->interactive) {
        // The entry is offered with the element's scale and receives the user's text, hence a
        // buffer much larger than the number needs.
        TChar entry[512] = {};
        tlTChar_snprintf(entry, 511, u"%lf", elementScale);
        int toggle = st.apply ? 1 : 0;
        int answer = tlDialogMsgBox_textOKCancel(
            entry, &toggle, u"Dimension Scale",
            u"The existing dimension has a scale applied. Enter the scale for the new dimension.", u"Scale Factor",
            nullptr, nullptr, nullptr, nullptr, u"Apply this scale", TLDIALOG_MSGBOX_ICON_WARNING);
        // Any answer but OK leaves the remembered scale and switch as they were, and the error
        // makes the whole dimension fail.
        if (answer != ACTIONBUTTON_OK) {
            if (message)
                tlString_copyN(message, u"Change All operation aborted by user.", MESSAGE_SIZE - 1);
            return TLLIB_ERROR;
        }
        st.apply = toggle != 0;
        // The sign is dropped, so an entry of -2 gives 2. With the switch off the entry is not
        // read at all.
        st.scale = st.apply ? std::fabs(tlTChar_atof(entry)) : 1.0;
    } else if (params && params->reuseAnswers) {
        st.scale = elementScale;
    }
    // Also covers the branches that did not ask: a switch turned off in an earlier prompt still
    // forces 1.0 here.
    if (!st.apply)
        st.scale = 1.0;
    return TLLIB_SUCCESS;
}

// What the feature does not set is taken from the element's style.
int takeOverFromElement(StyleWriter& w, const TLLIB_SYMBOLOGYDIALOG* f, DgnModelRef* model,
                        SYMBOLOGY_WRITE_PARAMS* params, TChar* message)
{
    // Dereferenced without a check: the caller must have an element style. It runs after the
    // feature's values are written, so what it copies replaces what the target style held.
    const DimensionStyle& e = *w.element;
    double real = 0;
    bool flag = false;
    // Without the feature's override the dimension keeps its own annotation scale and its own
    // choice of whether the style's scale is used.
    if (!f->annotationScaleOverrideToggle) {
        if (e.GetDoubleProp(real, DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE) == SUCCESS)
            w.target.SetDoubleProp(real, DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE);
        if (e.GetBooleanProp(flag, DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT) == SUCCESS)
            w.target.SetBooleanProp(flag, DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT);
    } else {
        // The feature's scale was refreshed from the target style by takeAnnotationScale. It is
        // used when the style scale applies; otherwise the model's effective scale is taken, or
        // 1.0 when that cannot be read. The result is then fixed in the style by switching its
        // scale on.
        double scale = f->symbology.dimAnnotationScale;
        if (!f->symbology.dimUseStyleAnnotationScale &&
            mdlModelRef_getEffectiveAnnotationScale(model, &scale) != SUCCESS)
            scale = 1.0;
        w.target.SetDoubleProp(scale, DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE);
        w.target.SetBooleanProp(true, DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT);
    }
    if (e.GetBooleanProp(flag, DIMSTYLE_PROP_Value_UseWorkingUnits_BOOLINT) == SUCCESS) {
        w.target.SetBooleanProp(flag, DIMSTYLE_PROP_Value_UseWorkingUnits_BOOLINT);
        UnitDefinition master{}, sub{};
        // The units are carried over only when the element does not use the working units, as only
        // then do its own definitions count.
        if (!flag && e.GetUnitsProp(master, sub) == SUCCESS)
            w.target.SetUnitsProp(master, sub);
    }
    if (e.GetBooleanProp(flag, DIMSTYLE_PROP_Placement_UseReferenceScale_BOOLINT) == SUCCESS)
        w.target.SetBooleanProp(flag, DIMSTYLE_PROP_Placement_UseReferenceScale_BOOLINT);
    // With the feature's switch on, the value written by applyLineValues has to stand.
    if (!f->extensionLinesToggle && e.GetBooleanProp(flag, DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT) == SUCCESS)
        w.target.SetBooleanProp(flag, DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT);
    int alignment = 0;
    if (e.GetIntegerProp(alignment, DIMSTYLE_PROP_General_Alignment_INTEGER) == SUCCESS)
        w.target.SetIntegerProp(alignment, DIMSTYLE_PROP_General_Alignment_INTEGER);
    // A style whose scale cannot be read causes no prompt and leaves the target's scale alone.
    if (e.GetDoubleProp(real, DIMSTYLE_PROP_General_DimensionScale_DOUBLE) == SUCCESS) {
        if (chooseDimensionScale(real, params, message) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        w.target.SetDoubleProp(state().scale, DIMSTYLE_PROP_General_DimensionScale_DOUBLE);
    }
    return TLLIB_SUCCESS;
}

// Turns a runtime_error from reading the style into null, so that an unreadable dimension ends in
// the normal error path of comSymb_writeDimByDimStyle. Other exceptions pass through.
std::unique_ptr<DimensionStyle> styleOfElement(const MSElement* element, DgnModelRef* model)
{
    try {
        return mdlDim_getDimensionStyle(element, model);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace

double comSymbWriteDim_rememberedScale() { return state().scale; }

// Sets both values as given, without forcing the scale to 1.0 when apply is false; the next
// chooseDimensionScale call does that.
void comSymbWriteDim_setRemembered(double scale, bool apply)
{
    state().scale = scale;
    state().apply = apply;
}

// The order matters: the annotation scale must be known before sizes are written, and the
// element's values come last to fill in what the feature leaves open. A failing step does not stop
// the later ones, but its error is kept as the result. The feature is modified on the way.
int comSymb_applyFeatureToDimStyle(DimensionStyle* targetStyle, const DimensionStyle* elementNamedStyle,
                                   const DimensionStyle* elementStyle, TLLIB_SYMBOLOGYDIALOG* feature,
                                   DgnModelRef* model, TChar* message, SYMBOLOGY_WRITE_PARAMS* params)
{
    // Set before the arguments are checked, so that a null style or feature also yields a text. It
    // remains after a success too, so the message means something only with an error.
    if (message)
        tlTChar_snprintf(message, MESSAGE_SIZE - 1, u"Unknown internal error code: %d", UNKNOWN_ERROR_CODE);
    if (!targetStyle || !feature)
        return TLLIB_ERROR;
    StyleWriter w{*targetStyle, elementNamedStyle, elementStyle, mdlModelRef_getDgnModel(model),
                  tools_getErrorScale(model)};
    // Null when there is no record or no symbology was read; the helpers then fall back to the
    // feature's own values.
    const ELEMENT_SYMBOLOGY* e = params ? params->elementSymbology : nullptr;
    int result = applyStyleNames(w, feature, model, message);
    takeAnnotationScale(w, feature, e);
    double uors = tlDgnFile_getUorsByModelRef(model);
    applyTextValues(w, feature, model, uors);
    applyLineValues(w, feature, e, model);
    applyTerminatorSymbols(w, feature);
    if (elementStyle) {
        if (takeOverFromElement(w, feature, model, params, message) != TLLIB_SUCCESS)
            result = TLLIB_ERROR;
        bool useMinLeader = false;
        // The minimum leader switch has no counterpart in the feature as used here, so the
        // element's setting is carried over.
        if (elementStyle->GetBooleanProp(useMinLeader, DIMSTYLE_PROP_General_UseMinLeader_BOOLINT) == SUCCESS)
            targetStyle->SetBooleanProp(useMinLeader, DIMSTYLE_PROP_General_UseMinLeader_BOOLINT);
    }
    return result;
}

namespace {
// The element's own extension lines follow the feature's switch when they
// show otherwise: the first point's and then every point's.
void setExtensionLines(MSElementDescr** descriptor, const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e)
{
    bool shown = f->symbology.dimExtLinesShown != 0;
    // Without the element's symbology it is unknown what is shown, so the flags are then written
    // regardless.
    if (!*descriptor || !f->extensionLinesToggle || (e && (e->dimExtLinesShown != 0) == shown))
        return;
    // The flags grow the record: they are set on a full-size copy.
    auto element = std::make_unique<MSElement>();
    // Only the bytes the element really occupies are copied; the rest of the full-size record
    // stays zeroed as room for the flags.
    std::memcpy(element.get(), &(*descriptor)->el, static_cast<size_t>(mdlElement_size(&(*descriptor)->el)));
    // The descriptor is replaced only when both calls succeed; otherwise the copy is dropped and
    // the dimension keeps the extension lines it had.
    if (mdlDim_setExtensionLine(element.get(), 0, shown) == SUCCESS &&
        mdlDim_setExtensionLine(element.get(), -1, shown) == SUCCESS)
        mdlElmdscr_replaceElement(descriptor, element.get());
}
}  // namespace

// Builds a new dimension from the element, picks a target style, applies the feature to it and
// puts the style on the new dimension. The original descriptor is only read. On success
// newDescriptor holds the result for the caller.
int comSymb_writeDimByDimStyle(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor,
                               bool* /*replaced*/, SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model)
{
    if (!element || !descriptor || !newDescriptor || !params || !params->feature)
        return TLLIB_ERROR;
    if (mdlElmdscr_new(newDescriptor, nullptr, element) != SUCCESS || !*newDescriptor)
        return TLLIB_ERROR;
    if (mdlElement_getType(&descriptor->el) != ELMTYPE_Dimension)
        return TLLIB_ERROR;
    // Read from the original descriptor, because the next step clears the overrides on the new one
    // and with them the dimension's own deviations from its style.
    std::unique_ptr<DimensionStyle> elementStyle = styleOfElement(&descriptor->el, model);
    mdlDim_setOverrides(&(*newDescriptor)->el, nullptr);

    const TLLIB_SYMBOLOGYDIALOG* f = params->feature;
    std::unique_ptr<DimensionStyle> named, target;
    // Two ways to a target: a feature with a defined style starts from that style in the model,
    // any other from a copy of the element's style. In the second case named stays null, so
    // overrideUnless always asks for the override bit.
    if (comSymb_isDimStyleDefined(f)) {
        TChar name[512] = {};
        if (tlDim_getDimStyleName(name, element, model) == TLLIB_SUCCESS)
            named = DimensionStyle::GetByName(name, model);
        std::u16string wanted = tlConv_fromNarrow(f->symbology.dimStyle);
        target = DimensionStyle::GetByName(reinterpret_cast<const WChar*>(wanted.c_str()), model);
    } else {
        // The feature sets the style but names no defined one, so the link to the old style and
        // its data are taken off the new dimension.
        if (f->dimStyleToggle) {
            tlDimStyle_removeStyleFromElm(&(*newDescriptor)->el);
            tlDim_removeAllStyleData(&(*newDescriptor)->el);
        }
        if (elementStyle)
            target = std::make_unique<DimensionStyle>(*elementStyle);
    }
    TChar message[MESSAGE_SIZE] = {};
    // Needed here as well, because without a target style the call that presets the same text is
    // skipped.
    tlTChar_snprintf(message, MESSAGE_SIZE - 1, u"Unknown internal error code: %d", UNKNOWN_ERROR_CODE);
    // The feature record takes the style's annotation scale and divided
    // sizes: a copy, so that the caller's feature stays as loaded.
    auto copy = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(*f);
    int result = target ? comSymb_applyFeatureToDimStyle(target.get(), named.get(), elementStyle.get(), copy.get(),
                                                         model, message, params)
                        : TLLIB_ERROR;
    // The overrides of the new element were cleared above: a style that
    // cannot be applied leaves a dimension that must not be written.
    if (result == TLLIB_SUCCESS && tlDim_applyDimensionStyle(newDescriptor, target.get(), model) != TLLIB_SUCCESS)
        result = TLLIB_ERROR;
    if (result == TLLIB_SUCCESS) {
        // Done after the style is applied, on the finished descriptor, since it changes flags held
        // by the element and not by the style.
        setExtensionLines(newDescriptor, f, params->elementSymbology);
        return result;
    }
    // Tells callers such as toolsSet_setElmdscrByFeature that nothing was written, so they do not
    // report a change.
    params->written = 0;
    mdlElmdscr_freeAll(newDescriptor);
    if (params->interactive && message[0]) {
        // The message goes in as an argument, not as the format, since it may contain a style or
        // feature name with a percent sign. messageShown records that the user has been told.
        tlDialog_openMessageBoxV(-97, MSGBOX_ICON_Warning, u"%s", message);
        params->messageShown = 1;
    }
    return TLLIB_ERROR;
}

// Turns the result of comSymb_writeDimByDimStyle into modify status bits. A failure gives 0, the
// same as no change, and leaves *replaced untouched.
int comSymb_writeDimension(MSElement* element, MSElementDescr* descriptor, MSElementDescr** newDescriptor,
                           bool* replaced, SYMBOLOGY_WRITE_PARAMS* params, DgnModelRef* model, bool /*writeDimension*/)
{
    if (!element || !descriptor || !newDescriptor || !replaced || !params)
        return 0;
    if (comSymb_writeDimByDimStyle(element, descriptor, newDescriptor, replaced, params, model) != TLLIB_SUCCESS)
        return 0;
    *replaced = true;
    // Both bits belong together: the new descriptor replaces the old one and the walk stops there.
    // The abort bit without the replacement would be taken for a refusal by rewriteRefused.
    return MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT;
}
