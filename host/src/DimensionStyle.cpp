// Dimension styles of a model's style table, read and written one property at a time by property number.
#include "DimensionStyle.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "dgnStore.h"
#include "DimensionStylePrivate.h"
#include "mdlDgnLib.h"
#include "mdlModelRef.h"
#include "mdlTextStylePrivate.h"

namespace {

// One row of the property table. It ties a property number to the text key its value is stored
// under and to the kind of accessor that may touch it.
struct PropInfo
{
    DimStyleProp prop;
    // Used as the key in m_values, and through it in style table entries and file properties.
    // Changing a name makes values already stored under the old one unreachable.
    const char* name;
    // Decides which getter and setter accept the property. The ending of the name is never parsed.
    DimStylePropKind kind;
};

// Rows must stay in ascending order of property number, because infoOf searches the table by
// halving; a row out of place could make its own or other properties look unknown. Names must not
// contain "@" or ".", which separate a property's name from the parts added to its key.
const PropInfo PROPS[] = {
    {DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT, "BallAndChain_IsActive_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_BallAndChain_ShowTextLeader_BOOLINT, "BallAndChain_ShowTextLeader_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_BallAndChain_NoDockOnDimLine_BOOLINT, "BallAndChain_NoDockOnDimLine_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_BallAndChain_UseElbowLength_BOOLINT, "BallAndChain_UseElbowLength_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_BallAndChain_Alignment_INTEGER, "BallAndChain_Alignment_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_BallAndChain_ChainTerminator_INTEGER, "BallAndChain_ChainTerminator_INTEGER",
     DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_BallAndChain_ChainType_INTEGER, "BallAndChain_ChainType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_BallAndChain_ElbowLength_DOUBLE, "BallAndChain_ElbowLength_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_BallAndChain_Mode_INTEGER, "BallAndChain_Mode_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_ExtensionLine_Color_COLOR, "ExtensionLine_Color_COLOR", DIMSTYLEPROP_KIND_Color},
    {DIMSTYLE_PROP_ExtensionLine_Extend_DOUBLE, "ExtensionLine_Extend_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_ExtensionLine_Join_BOOLINT, "ExtensionLine_Join_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG, "ExtensionLine_Left_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_ExtensionLine_LineStyle_LINESTYLE, "ExtensionLine_LineStyle_LINESTYLE", DIMSTYLEPROP_KIND_LineStyle},
    {DIMSTYLE_PROP_ExtensionLine_Offset_DOUBLE, "ExtensionLine_Offset_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_ExtensionLine_OverrideColor_BOOLINT, "ExtensionLine_OverrideColor_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_ExtensionLine_OverrideLineStyle_BOOLINT, "ExtensionLine_OverrideLineStyle_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_ExtensionLine_OverrideWeight_BOOLINT, "ExtensionLine_OverrideWeight_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_ExtensionLine_Right_TEMPLATEFLAG, "ExtensionLine_Right_TEMPLATEFLAG",
     DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT, "ExtensionLine_ShowAny_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_ExtensionLine_Weight_WEIGHT, "ExtensionLine_Weight_WEIGHT", DIMSTYLEPROP_KIND_Weight},
    {DIMSTYLE_PROP_ExtensionLine_AngleChordAlign_TEMPLATEFLAG, "ExtensionLine_AngleChordAlign_TEMPLATEFLAG",
     DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_General_Alignment_INTEGER, "General_Alignment_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_General_IgnoreLevelSymbology_BOOLINT, "General_IgnoreLevelSymbology_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_Color_COLOR, "General_Color_COLOR", DIMSTYLEPROP_KIND_Color},
    {DIMSTYLE_PROP_General_DimensionScale_DOUBLE, "General_DimensionScale_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_General_RelativeDimLine_BOOLINT, "General_RelativeDimLine_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_DimStyleName_MSWCHAR, "General_DimStyleName_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_General_Font_FONT, "General_Font_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_General_SuppressUnfitTerminators_BOOLINT, "General_SuppressUnfitTerminators_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_LineStyle_LINESTYLE, "General_LineStyle_LINESTYLE", DIMSTYLEPROP_KIND_LineStyle},
    {DIMSTYLE_PROP_General_OverrideColor_BOOLINT, "General_OverrideColor_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_OverrideLineStyle_BOOLINT, "General_OverrideLineStyle_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_OverrideWeight_BOOLINT, "General_OverrideWeight_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_PushTextRight_BOOLINT, "General_PushTextRight_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_TightFitTextAbove_BOOLINT, "General_TightFitTextAbove_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_FitInclinedTextBox_BOOLINT, "General_FitInclinedTextBox_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_FrozenInSharedCell_BOOLINT, "General_FrozenInSharedCell_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_StackOffset_DISTANCE, "General_StackOffset_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_General_Weight_WEIGHT, "General_Weight_WEIGHT", DIMSTYLEPROP_KIND_Weight},
    {DIMSTYLE_PROP_General_FitOption_INTEGER, "General_FitOption_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_General_ExtendDimLineUnderText_BOOLINT, "General_ExtendDimLineUnderText_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_CenterMarkSize_DISTANCE, "General_CenterMarkSize_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_General_DimStyleDescription_MSWCHAR, "General_DimStyleDescription_MSWCHAR",
     DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_General_UseMinLeader_BOOLINT, "General_UseMinLeader_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_General_RadialMode_INTEGER, "General_RadialMode_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_General_ShowCenterMark_TEMPLATEFLAG, "General_ShowCenterMark_TEMPLATEFLAG",
     DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_General_Stacked_TEMPLATEFLAG, "General_Stacked_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_MLNote_FrameType_INTEGER, "MLNote_FrameType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_MLNote_ShowLeader_BOOLINT, "MLNote_ShowLeader_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_MLNote_ScaleFrame_BOOLINT, "MLNote_ScaleFrame_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_MLNote_ElbowLength_DOUBLE, "MLNote_ElbowLength_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_MLNote_LeaderType_BOOLINT, "MLNote_LeaderType_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_MLNote_TextRotation_INTEGER, "MLNote_TextRotation_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_MLNote_Justification_INTEGER, "MLNote_Justification_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_MLNote_VerticalJustification_INTEGER, "MLNote_VerticalJustification_INTEGER",
     DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_MLNote_HorAttachment_INTEGER, "MLNote_HorAttachment_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_MLNote_VerLeftAttachment_INTEGER, "MLNote_VerLeftAttachment_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_MLNote_VerRightAttachment_INTEGER, "MLNote_VerRightAttachment_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_MLNote_LeftMargin_DOUBLE, "MLNote_LeftMargin_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_MLNote_LowerMargin_DOUBLE, "MLNote_LowerMargin_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_MLNote_FrameScale_DOUBLE, "MLNote_FrameScale_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Placement_CompatibleV3_BOOLINT, "Placement_CompatibleV3_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Placement_Level_LEVEL, "Placement_Level_LEVEL", DIMSTYLEPROP_KIND_Level},
    {DIMSTYLE_PROP_Placement_OverrideLevel_BOOLINT, "Placement_OverrideLevel_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Placement_TextPosition_INTEGER, "Placement_TextPosition_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Placement_UseReferenceScale_BOOLINT, "Placement_UseReferenceScale_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT, "Placement_UseStyleAnnotationScale_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE, "Placement_AnnotationScale_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Symbol_DiameterChar_CHAR, "Symbol_DiameterChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_DiameterFont_FONT, "Symbol_DiameterFont_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_Symbol_DiameterType_INTEGER, "Symbol_DiameterType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Symbol_LowerPrefixChar_CHAR, "Symbol_LowerPrefixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_LowerSuffixChar_CHAR, "Symbol_LowerSuffixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_MainPrefixChar_CHAR, "Symbol_MainPrefixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_MainSuffixChar_CHAR, "Symbol_MainSuffixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_PlusMinusChar_CHAR, "Symbol_PlusMinusChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_PlusMinusType_INTEGER, "Symbol_PlusMinusType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Symbol_Prefix_TEMPLATEFLAG, "Symbol_Prefix_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Symbol_PrefixCellName_MSWCHAR, "Symbol_PrefixCellName_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Symbol_PrefixChar_CHAR, "Symbol_PrefixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_PrefixFont_FONT, "Symbol_PrefixFont_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_Symbol_PrefixType_INTEGER, "Symbol_PrefixType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Symbol_Suffix_TEMPLATEFLAG, "Symbol_Suffix_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Symbol_SuffixCellName_MSWCHAR, "Symbol_SuffixCellName_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Symbol_SuffixChar_CHAR, "Symbol_SuffixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_SuffixFont_FONT, "Symbol_SuffixFont_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_Symbol_SuffixType_INTEGER, "Symbol_SuffixType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Symbol_TolPrefixChar_CHAR, "Symbol_TolPrefixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_TolSuffixChar_CHAR, "Symbol_TolSuffixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_UpperPrefixChar_CHAR, "Symbol_UpperPrefixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Symbol_UpperSuffixChar_CHAR, "Symbol_UpperSuffixChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Terminator_ArrowCellName_MSWCHAR, "Terminator_ArrowCellName_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Terminator_ArrowChar_CHAR, "Terminator_ArrowChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Terminator_ArrowFont_FONT, "Terminator_ArrowFont_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_Terminator_ArrowType_INTEGER, "Terminator_ArrowType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Terminator_Color_COLOR, "Terminator_Color_COLOR", DIMSTYLEPROP_KIND_Color},
    {DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR, "Terminator_DotCellName_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Terminator_DotChar_CHAR, "Terminator_DotChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Terminator_DotFont_FONT, "Terminator_DotFont_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_Terminator_DotType_INTEGER, "Terminator_DotType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Terminator_NoLineThruArrow_BOOLINT, "Terminator_NoLineThruArrow_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_Height_DOUBLE, "Terminator_Height_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Terminator_NoLineThruDot_BOOLINT, "Terminator_NoLineThruDot_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_NoLineThruOrigin_BOOLINT, "Terminator_NoLineThruOrigin_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_LineStyle_LINESTYLE, "Terminator_LineStyle_LINESTYLE", DIMSTYLEPROP_KIND_LineStyle},
    {DIMSTYLE_PROP_Terminator_MinLeader_DOUBLE, "Terminator_MinLeader_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Terminator_NoLineThruStroke_BOOLINT, "Terminator_NoLineThruStroke_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_DimLineThruArrow_BOOLINT, "Terminator_DimLineThruArrow_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_DimLineThruDot_BOOLINT, "Terminator_DimLineThruDot_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_DimLineThruOrigin_BOOLINT, "Terminator_DimLineThruOrigin_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_DimLineThruStroke_BOOLINT, "Terminator_DimLineThruStroke_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_OriginCellName_MSWCHAR, "Terminator_OriginCellName_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Terminator_OriginChar_CHAR, "Terminator_OriginChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Terminator_OriginFont_FONT, "Terminator_OriginFont_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_Terminator_OriginType_INTEGER, "Terminator_OriginType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Terminator_OverrideColor_BOOLINT, "Terminator_OverrideColor_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_OverrideLineStyle_BOOLINT, "Terminator_OverrideLineStyle_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_OverrideWeight_BOOLINT, "Terminator_OverrideWeight_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_SuppressLargeTerminator_BOOLINT, "Terminator_SuppressLargeTerminator_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_Arrowhead_INTEGER, "Terminator_Arrowhead_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Terminator_StrokeCellName_MSWCHAR, "Terminator_StrokeCellName_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Terminator_StrokeChar_CHAR, "Terminator_StrokeChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Terminator_StrokeFont_FONT, "Terminator_StrokeFont_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_Terminator_StrokeType_INTEGER, "Terminator_StrokeType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Terminator_Weight_WEIGHT, "Terminator_Weight_WEIGHT", DIMSTYLEPROP_KIND_Weight},
    {DIMSTYLE_PROP_Terminator_Width_DOUBLE, "Terminator_Width_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Terminator_First_TEMPLATEFLAG, "Terminator_First_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Terminator_NoteType_INTEGER, "Terminator_NoteType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Terminator_NoteCellName_MSWCHAR, "Terminator_NoteCellName_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Terminator_NoteChar_CHAR, "Terminator_NoteChar_CHAR", DIMSTYLEPROP_KIND_Char},
    {DIMSTYLE_PROP_Terminator_NoteFont_FONT, "Terminator_NoteFont_FONT", DIMSTYLEPROP_KIND_Font},
    {DIMSTYLE_PROP_Terminator_UniformCellScale_BOOLINT, "Terminator_UniformCellScale_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Terminator_Joint_TEMPLATEFLAG, "Terminator_Joint_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Terminator_Left_TEMPLATEFLAG, "Terminator_Left_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Terminator_Mode_INTEGER, "Terminator_Mode_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Terminator_Right_TEMPLATEFLAG, "Terminator_Right_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Terminator_Note_INTEGER, "Terminator_Note_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Text_AutoLift_BOOLINT, "Text_AutoLift_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_LeadingZero_BOOLINT, "Text_LeadingZero_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_Box_BOOLINT, "Text_Box_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_Capsule_BOOLINT, "Text_Capsule_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_Color_COLOR, "Text_Color_COLOR", DIMSTYLEPROP_KIND_Color},
    {DIMSTYLE_PROP_Text_DecimalComma_BOOLINT, "Text_DecimalComma_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_Embed_BOOLINT, "Text_Embed_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_Font_BOOLINT, "Text_Font_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_Height_DISTANCE, "Text_Height_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_Text_Horizontal_BOOLINT, "Text_Horizontal_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_HorizontalMargin_DOUBLE, "Text_HorizontalMargin_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Text_Justification_INTEGER, "Text_Justification_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Text_OmitLeadingDelimiter_BOOLINT, "Text_OmitLeadingDelimiter_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_SecLeadingZero_BOOLINT, "Text_SecLeadingZero_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_ShowSecondary_BOOLINT, "Text_ShowSecondary_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_OverrideColor_BOOLINT, "Text_OverrideColor_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT, "Text_OverrideHeight_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_OverrideWeight_BOOLINT, "Text_OverrideWeight_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_OverrideWidth_BOOLINT, "Text_OverrideWidth_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_Underline_BOOLINT, "Text_Underline_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_OverrideStackedFractions_BOOLINT, "Text_OverrideStackedFractions_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_StackedFractions_BOOLINT, "Text_StackedFractions_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_OverrideUnderline_BOOLINT, "Text_OverrideUnderline_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Text_VerticalMargin_DOUBLE, "Text_VerticalMargin_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Text_Weight_WEIGHT, "Text_Weight_WEIGHT", DIMSTYLEPROP_KIND_Weight},
    {DIMSTYLE_PROP_Text_Width_DISTANCE, "Text_Width_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE, "Text_TextStyle_TEXTSTYLE", DIMSTYLEPROP_KIND_TextStyle},
    {DIMSTYLE_PROP_Text_TextStyleID_INTEGER, "Text_TextStyleID_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Text_NoFitVertical_TEMPLATEFLAG, "Text_NoFitVertical_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Text_Vertical_TEMPLATEFLAG, "Text_Vertical_TEMPLATEFLAG", DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Text_StackedFractionAlignment_INTEGER, "Text_StackedFractionAlignment_INTEGER",
     DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Text_StackedFractionType_INTEGER, "Text_StackedFractionType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Text_StackedFractionScale_DOUBLE, "Text_StackedFractionScale_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Text_InlineTextLift_DOUBLE, "Text_InlineTextLift_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Text_Location_INTEGER, "Text_Location_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Text_SuperscriptMode_INTEGER, "Text_SuperscriptMode_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Text_FrameType_INTEGER, "Text_FrameType_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Text_ArcLengthSymbol_TEMPLATEFLAG, "Text_ArcLengthSymbol_TEMPLATEFLAG",
     DIMSTYLEPROP_KIND_TemplateFlag},
    {DIMSTYLE_PROP_Tolerance_Mode_BOOLINT, "Tolerance_Mode_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Tolerance_Show_BOOLINT, "Tolerance_Show_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Tolerance_StackEqual_BOOLINT, "Tolerance_StackEqual_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Tolerance_ShowSignForZero_BOOLINT, "Tolerance_ShowSignForZero_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Tolerance_LowerValue_DISTANCE, "Tolerance_LowerValue_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_Tolerance_TextHorizontalMargin_DOUBLE, "Tolerance_TextHorizontalMargin_DOUBLE",
     DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Tolerance_TextScale_DOUBLE, "Tolerance_TextScale_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Tolerance_TextVerticalMargin_DOUBLE, "Tolerance_TextVerticalMargin_DOUBLE",
     DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Tolerance_TextVerticalSeparation_DOUBLE, "Tolerance_TextVerticalSeparation_DOUBLE",
     DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Tolerance_UpperValue_DISTANCE, "Tolerance_UpperValue_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_Tolerance_Accuracy_ACCURACY, "Tolerance_Accuracy_ACCURACY", DIMSTYLEPROP_KIND_Accuracy},
    {DIMSTYLE_PROP_Tolerance_SecAccuracy_ACCURACY, "Tolerance_SecAccuracy_ACCURACY", DIMSTYLEPROP_KIND_Accuracy},
    {DIMSTYLE_PROP_Value_AltIsActive_BOOLINT, "Value_AltIsActive_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecIsActive_BOOLINT, "Value_AltSecIsActive_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecShowDelimiter_BOOLINT, "Value_AltSecShowDelimiter_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecShowMasterUnit_BOOLINT, "Value_AltSecShowMasterUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecShowSubUnit_BOOLINT, "Value_AltSecShowSubUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecShowUnitLabel_BOOLINT, "Value_AltSecShowUnitLabel_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecShowWhenThresholdEqual_BOOLINT, "Value_AltSecShowWhenThresholdEqual_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecShowWhenThresholdLess_BOOLINT, "Value_AltSecShowWhenThresholdLess_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecShowZeroMasterUnit_BOOLINT, "Value_AltSecShowZeroMasterUnit_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltShowDelimiter_BOOLINT, "Value_AltShowDelimiter_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltShowMasterUnit_BOOLINT, "Value_AltShowMasterUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltShowSubUnit_BOOLINT, "Value_AltShowSubUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltShowUnitLabel_BOOLINT, "Value_AltShowUnitLabel_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltShowWhenThresholdEqual_BOOLINT, "Value_AltShowWhenThresholdEqual_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltShowWhenThresholdLess_BOOLINT, "Value_AltShowWhenThresholdLess_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltShowZeroMasterUnit_BOOLINT, "Value_AltShowZeroMasterUnit_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AngleLeadingZero_BOOLINT, "Value_AngleLeadingZero_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AngleMeasure_BOOLINT, "Value_AngleMeasure_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AngleTrailingZeros_BOOLINT, "Value_AngleTrailingZeros_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_RoundLSD_BOOLINT, "Value_RoundLSD_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SecShowDelimiter_BOOLINT, "Value_SecShowDelimiter_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SecShowMasterUnit_BOOLINT, "Value_SecShowMasterUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SecShowSubUnit_BOOLINT, "Value_SecShowSubUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SecShowTrailingZeros_BOOLINT, "Value_SecShowTrailingZeros_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SecShowUnitLabel_BOOLINT, "Value_SecShowUnitLabel_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SecShowZeroMasterUnit_BOOLINT, "Value_SecShowZeroMasterUnit_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ShowDelimiter_BOOLINT, "Value_ShowDelimiter_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ShowMasterUnit_BOOLINT, "Value_ShowMasterUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ShowSubUnit_BOOLINT, "Value_ShowSubUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ShowTrailingZeros_BOOLINT, "Value_ShowTrailingZeros_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ShowUnitLabel_BOOLINT, "Value_ShowUnitLabel_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ShowZeroMasterUnit_BOOLINT, "Value_ShowZeroMasterUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_NoReduceFraction_BOOLINT, "Value_NoReduceFraction_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_NoReduceAltFraction_BOOLINT, "Value_NoReduceAltFraction_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_NoReduceTolFraction_BOOLINT, "Value_NoReduceTolFraction_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ThousandsSeparator_BOOLINT, "Value_ThousandsSeparator_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ThousandsSpace_BOOLINT, "Value_ThousandsSpace_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_OrdDecrementReverse_BOOLINT, "Value_OrdDecrementReverse_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_OrdUseDatumValue_BOOLINT, "Value_OrdUseDatumValue_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_LabelLineSuppressAngle_BOOLINT, "Value_LabelLineSuppressAngle_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_LabelLineSuppressLength_BOOLINT, "Value_LabelLineSuppressLength_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_LabelLineInvertLabels_BOOLINT, "Value_LabelLineInvertLabels_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_NoReduceSecFraction_BOOLINT, "Value_NoReduceSecFraction_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_NoReduceAltSecFraction_BOOLINT, "Value_NoReduceAltSecFraction_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_NoReduceTolSecFraction_BOOLINT, "Value_NoReduceTolSecFraction_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_LabelLineAdjacentLabels_BOOLINT, "Value_LabelLineAdjacentLabels_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_OrdFreeLocation_BOOLINT, "Value_OrdFreeLocation_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_ShowZeroSubUnit_BOOLINT, "Value_ShowZeroSubUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltShowZeroSubUnit_BOOLINT, "Value_AltShowZeroSubUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SecShowZeroSubUnit_BOOLINT, "Value_SecShowZeroSubUnit_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_AltSecShowZeroSubUnit_BOOLINT, "Value_AltSecShowZeroSubUnit_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SpaceAfterNonStackedFraction_BOOLINT, "Value_SpaceAfterNonStackedFraction_BOOLINT",
     DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_SuperscriptLSD_BOOLINT, "Value_SuperscriptLSD_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_UseWorkingUnits_BOOLINT, "Value_UseWorkingUnits_BOOLINT", DIMSTYLEPROP_KIND_Boolean},
    {DIMSTYLE_PROP_Value_Accuracy_ACCURACY, "Value_Accuracy_ACCURACY", DIMSTYLEPROP_KIND_Accuracy},
    {DIMSTYLE_PROP_Value_AltAccuracy_ACCURACY, "Value_AltAccuracy_ACCURACY", DIMSTYLEPROP_KIND_Accuracy},
    {DIMSTYLE_PROP_Value_AltSecAccuracy_ACCURACY, "Value_AltSecAccuracy_ACCURACY", DIMSTYLEPROP_KIND_Accuracy},
    {DIMSTYLE_PROP_Value_AltSecThreshold_DISTANCE, "Value_AltSecThreshold_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_Value_AltThreshold_DISTANCE, "Value_AltThreshold_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_Value_AngleFormat_INTEGER, "Value_AngleFormat_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_AnglePrecision_INTEGER, "Value_AnglePrecision_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_SecAccuracy_ACCURACY, "Value_SecAccuracy_ACCURACY", DIMSTYLEPROP_KIND_Accuracy},
    {DIMSTYLE_PROP_Value_UnitLabelMaster_MSWCHAR, "Value_UnitLabelMaster_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Value_UnitLabelSecMaster_MSWCHAR, "Value_UnitLabelSecMaster_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Value_UnitLabelSecSub_MSWCHAR, "Value_UnitLabelSecSub_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Value_UnitLabelSub_MSWCHAR, "Value_UnitLabelSub_MSWCHAR", DIMSTYLEPROP_KIND_String},
    {DIMSTYLE_PROP_Value_OrdDatumValue_DISTANCE, "Value_OrdDatumValue_DISTANCE", DIMSTYLEPROP_KIND_Distance},
    {DIMSTYLE_PROP_Value_Format_INTEGER, "Value_Format_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_AltFormat_INTEGER, "Value_AltFormat_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_SecFormat_INTEGER, "Value_SecFormat_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_AltSecFormat_INTEGER, "Value_AltSecFormat_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_AltThresholdComparison_INTEGER, "Value_AltThresholdComparison_INTEGER",
     DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_AltSecThresholdComparison_INTEGER, "Value_AltSecThresholdComparison_INTEGER",
     DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_ThousandsOpts_INTEGER, "Value_ThousandsOpts_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_LabelLineFormat_INTEGER, "Value_LabelLineFormat_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_DMSPrecisionMode_INTEGER, "Value_DMSPrecisionMode_INTEGER", DIMSTYLEPROP_KIND_Integer},
    {DIMSTYLE_PROP_Value_RoundOff_DOUBLE, "Value_RoundOff_DOUBLE", DIMSTYLEPROP_KIND_Double},
    {DIMSTYLE_PROP_Value_SecRoundOff_DOUBLE, "Value_SecRoundOff_DOUBLE", DIMSTYLEPROP_KIND_Double},
};

// Finds the first row whose number is not below the one asked for, then checks that it is really
// equal. A number in a gap of the table lands on the next higher row and gives null, as does one
// past the last row.
const PropInfo* infoOf(DimStyleProp prop)
{
    const PropInfo* b = std::begin(PROPS);
    const PropInfo* e = std::end(PROPS);
    const PropInfo* it = std::lower_bound(b, e, prop, [](const PropInfo& p, DimStyleProp v) { return p.prop < v; });
    return it != e && it->prop == prop ? it : nullptr;
}

std::string narrow(const WString& w) { return dgnStore_toUtf8(w); }

// The whole text has to be one decimal number within lo to hi. "5" and "+5" give 5, while "", " 5"
// and "5x" are refused. On failure out is left alone.
bool parseSigned(const WString& text, long long lo, long long hi, long long& out)
{
    std::string s = narrow(text);
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (b != e && *b == '+')
        ++b;
    long long v = 0;
    auto r = std::from_chars(b, e, v);
    // r.ptr short of the end means something follows the number. A number too large for long long
    // is reported through r.ec, before the range test could see a wrong value.
    if (r.ec != std::errc() || r.ptr != e || b == e || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// Follows the same whole-text rule as parseSigned. std::from_chars ignores the locale, so the
// decimal point is a dot whatever the user's settings are.
bool parseDouble(const WString& text, double& out)
{
    std::string s = narrow(text);
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+')
        ++b;
    double v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || b == e)
        return false;
    out = v;
    return true;
}

// Exactly these four spellings are known, in lower case. Anything else, the empty text included,
// is a failure and leaves out unchanged. SetBooleanProp writes the "1" and "0" forms.
bool parseBool(const WString& text, bool& out)
{
    if (text == u"1" || text == u"true") {
        out = true;
        return true;
    }
    if (text == u"0" || text == u"false") {
        out = false;
        return true;
    }
    return false;
}

// The digits and the minus sign are ASCII, so widening each char gives the right UTF-16 text.
WString fromNumber(long long v)
{
    std::string s = std::to_string(v);
    return WString(s.begin(), s.end());
}

// Gives the shortest text that reads back as exactly the same double, so 0.1 is stored as "0.1"
// and a save and load loses nothing. Such a text takes at most 24 characters, well within the
// buffer.
WString fromDouble(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return WString(buf, r.ptr);
}

// The factor between master units and units of resolution. With 10 units of resolution in a sub
// unit and 1000 sub units in a master unit it is 10000. A null model or one without unit
// information gives 0, which the distance accessors take as "do not convert".
double uorPerMaster(const DgnModel* m) { return m && m->hasInfo ? m->info.uorPerSub * m->info.subPerMaster : 0.0; }

}  // namespace
// The text belongs to the static table, so it stays valid for the whole run. Null means the number
// is not in the table, and callers test for that before building keys from it.
const char* dimStyleProp_getName(DimStyleProp prop)
{
    const PropInfo* p = infoOf(prop);
    return p ? p->name : nullptr;
}

// Gives Unknown for a number outside the table.
DimStylePropKind dimStyleProp_getKind(DimStyleProp prop)
{
    const PropInfo* p = infoOf(prop);
    return p ? p->kind : DIMSTYLEPROP_KIND_Unknown;
}

// A plain walk, since the table is ordered by number and not by name. The comparison is exact,
// case included; null and unknown names give Invalid.
DimStyleProp dimStyleProp_fromName(const char* name)
{
    if (!name)
        return DIMSTYLE_PROP_Invalid;
    for (const PropInfo& p : PROPS)
        if (std::strcmp(p.name, name) == 0)
            return p.prop;
    return DIMSTYLE_PROP_Invalid;
}

int dimStyleProp_count() { return static_cast<int>(std::size(PROPS)); }

// Together with dimStyleProp_count this lets a caller visit every property, in ascending order of
// number. An index outside the table gives Invalid.
DimStyleProp dimStyleProp_at(int index)
{
    return index >= 0 && index < dimStyleProp_count() ? PROPS[index].prop : DIMSTYLE_PROP_Invalid;
}

DimensionStyle::DimensionStyle(const WChar* name) : m_name(name ? name : u"") {}

// m_settingsOf is deliberately not in this list. A copy of a file's active style is thus not tied
// to the file, and changing the copy does not rewrite the file's settings.
DimensionStyle::DimensionStyle(const DimensionStyle& other)
    : m_name(other.m_name), m_id(other.m_id), m_values(other.m_values)
{}

// Takes over name, id and values but keeps its own m_settingsOf. Assigning to a file's active
// style therefore writes the new content into that file through changed(), which is what SetActive
// relies on.
DimensionStyle& DimensionStyle::operator=(const DimensionStyle& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_id = other.m_id;
        m_values = other.m_values;
        changed();
    }
    return *this;
}

DimensionStyle::~DimensionStyle() = default;

// Reads and writes the model's table entries.
struct DimensionStyleAccess
{
    // Builds a separate style from a table entry. It keeps no link to the entry, so changes to it
    // reach the table only through Add. If a key occurs twice in the entry, the later value wins.
    static std::unique_ptr<DimensionStyle> fromEntry(const ControlEntry& c)
    {
        auto s = std::make_unique<DimensionStyle>(c.name.c_str());
        // An entry number that does not fit in a UInt32 becomes id 0 instead of being cut to some
        // other style's number.
        s->m_id = c.number >= 0 && c.number <= 0xFFFFFFFFll ? static_cast<UInt32>(c.number) : 0;
        for (const auto& kv : c.props)
            s->m_values[kv.first] = kv.second;
        return s;
    }
    // Writes the name and all values over those of the entry. The entry's number is left as it is,
    // so an existing style keeps its id and a new entry must be given one by the caller.
    static void toEntry(const DimensionStyle& s, ControlEntry& c)
    {
        c.name = s.m_name;
        // Without this, properties that the style no longer has would survive in the entry, and
        // repeated saves would pile up duplicates.
        c.props.clear();
        for (const auto& kv : s.m_values)
            c.props.emplace_back(kv.first, kv.second);
    }
    static void setId(DimensionStyle& s, UInt32 id) { s.m_id = id; }
    // After this changed() does nothing for the style, which then lives on as an ordinary one.
    static void detach(DimensionStyle& s) { s.m_settingsOf = nullptr; }
    // From here on each call of changed() rewrites this file's settings. The style does not own
    // the file, so it must be detached before the file goes away.
    static void attach(DimensionStyle& s, DgnFile* file) { s.m_settingsOf = file; }
    static const std::map<std::string, WString>& values(const DimensionStyle& s) { return s.m_values; }
    static std::map<std::string, WString>& values(DimensionStyle& s) { return s.m_values; }
};

// A null model means the active one. The result is a copy owned by the caller, or null when there
// is no model, no name or no match.
std::unique_ptr<DimensionStyle> DimensionStyle::GetByName(const WChar* name, DgnModelRef* model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive());
    if (!m || !name || !name[0])
        return nullptr;
    WString wanted(name);
    // An exact match anywhere in the table goes before one that differs in case. With "NOTES"
    // ahead of "Notes", asking for "Notes" gives the second entry; the loop after this one serves
    // "notes", which gives the first.
    for (const ControlEntry& c : m->dimStyles)
        if (c.name == wanted)
            return DimensionStyleAccess::fromEntry(c);
    for (const ControlEntry& c : m->dimStyles)
        if (hostStrings_equalNoCase(c.name, wanted))
            return DimensionStyleAccess::fromEntry(c);
    return nullptr;
}

// Returns a copy of the first entry with that number. Entry numbers are 64 bits wide, so the id is
// widened for the comparison and an entry with a number out of range cannot match by accident.
std::unique_ptr<DimensionStyle> DimensionStyle::GetById(UInt32 id, DgnModelRef* model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive());
    if (!m)
        return nullptr;
    for (const ControlEntry& c : m->dimStyles)
        if (c.number == static_cast<Int64>(id))
            return DimensionStyleAccess::fromEntry(c);
    return nullptr;
}

// Saves the style into the model's table, replacing the entry of the same name or appending a new
// one, and marks the file as modified. The style's own id is set to the entry's number either way.
// A style without a name is refused.
StatusInt DimensionStyle::Add(DgnModelRef* model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive());
    if (!m || m_name.empty())
        return ERROR;
    // Only an exact name replaces an entry. "Notes" and "NOTES" can stand side by side, which is
    // why GetByName looks for the exact spelling first.
    for (ControlEntry& c : m->dimStyles)
        if (c.name == m_name) {
            DimensionStyleAccess::toEntry(*this, c);
            m_id = static_cast<UInt32>(c.number);
            if (m->file)
                m->file->modified = true;
            return SUCCESS;
        }
    // One above the highest number in the table, and at least 1: entries 1 and 4 give 5, an empty
    // table gives 1. Gaps left by removed styles are not filled.
    Int64 next = 1;
    for (const ControlEntry& c : m->dimStyles)
        next = std::max(next, c.number + 1);
    ControlEntry c;
    c.number = next;
    DimensionStyleAccess::toEntry(*this, c);
    m->dimStyles.push_back(c);
    m_id = static_cast<UInt32>(next);
    if (m->file)
        m->file->modified = true;
    return SUCCESS;
}

// The common first step of the getters. ERROR in status means the property is unknown or of
// another kind; SUCCESS with a null result means it is valid but has no stored value, which the
// getters turn into their default. The pointer goes into m_values and holds until that value is
// changed or erased.
const WString* DimensionStyle::stored(DimStyleProp prop, DimStylePropKind kind, StatusInt& status) const
{
    const char* name = dimStyleProp_getName(prop);
    // The kind has to match exactly, so asking for a colour through GetIntegerProp is an error
    // even though both are stored as decimal text.
    status = name && dimStyleProp_getKind(prop) == kind ? SUCCESS : ERROR;
    if (status != SUCCESS)
        return nullptr;
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

// The common last step of most setters. The checks come before the write, so a refused call
// changes nothing. changed() must come after it, because it copies m_values into the file's
// properties.
StatusInt DimensionStyle::store(DimStyleProp prop, DimStylePropKind kind, const WString& text)
{
    const char* name = dimStyleProp_getName(prop);
    if (!name || dimStyleProp_getKind(prop) != kind)
        return ERROR;
    m_values[name] = text;
    changed();
    return SUCCESS;
}

namespace {

// Finishes the getters of whole-number kinds. A failed look-up is passed on, a missing text gives
// 0, and a text that is malformed or outside lo to hi gives ERROR. value is written only on
// success.
template <typename T>
StatusInt readInteger(const WString* text, StatusInt status, long long lo, long long hi, T& value)
{
    if (status != SUCCESS)
        return status;
    long long v = 0;
    if (text && !parseSigned(*text, lo, hi, v))
        return ERROR;
    // The range passed by each caller fits its T, so this cast loses nothing.
    value = static_cast<T>(v);
    return SUCCESS;
}

}  // namespace

// A property with no stored value reads as false with SUCCESS. ERROR stands for a wrong property
// or for a stored text that parseBool does not know, and then value is not written.
StatusInt DimensionStyle::GetBooleanProp(bool& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Boolean, status);
    if (status != SUCCESS)
        return status;
    bool v = false;
    if (t && !parseBool(*t, v))
        return ERROR;
    value = v;
    return SUCCESS;
}

StatusInt DimensionStyle::GetIntegerProp(int& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Integer, status);
    // readInteger receives the status together with the text, so a wrong kind needs no separate
    // test here. The getters for line style, accuracy, colour, font, weight, level and character
    // follow the same pattern and differ in kind and range.
    return readInteger(t, status, INT32_MIN, INT32_MAX, value);
}

StatusInt DimensionStyle::GetLineStyleProp(Int32& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_LineStyle, status);
    // Signed, unlike colour and weight, so negative line style numbers are kept.
    return readInteger(t, status, INT32_MIN, INT32_MAX, value);
}

StatusInt DimensionStyle::GetAccuracyProp(byte& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Accuracy, status);
    // Accuracy is a byte: a stored "300" is an ERROR and is not wrapped to 44.
    return readInteger(t, status, 0, 255, value);
}

StatusInt DimensionStyle::GetColorProp(UInt32& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Color, status);
    // The full unsigned 32-bit range is allowed, so 4294967295 is read back as such and a negative
    // text is refused.
    return readInteger(t, status, 0, 0xFFFFFFFFll, value);
}

StatusInt DimensionStyle::GetFontProp(UInt32& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Font, status);
    return readInteger(t, status, 0, 0xFFFFFFFFll, value);
}

StatusInt DimensionStyle::GetWeightProp(UInt32& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Weight, status);
    return readInteger(t, status, 0, 0xFFFFFFFFll, value);
}

StatusInt DimensionStyle::GetLevelProp(UInt32& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Level, status);
    return readInteger(t, status, 0, 0xFFFFFFFFll, value);
}

// A template flag can have one value for each dimension type. The value under "<name>@<type>" is
// preferred; without it the one under the plain name serves for all types, and without either the
// flag is 0.
StatusInt DimensionStyle::GetTemplateFlagProp(UInt16& value, DimensionType dimensionType, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_TemplateFlag, status);
    // Has to come before the key is built, since for an unknown property dimStyleProp_getName
    // gives null, from which no std::string may be made.
    if (status != SUCCESS)
        return status;
    // For dimension type 3 the key is the property's name followed by "@3". SetTemplateFlagProp
    // forms its key in the same way, and the two must stay alike.
    auto it =
        m_values.find(std::string(dimStyleProp_getName(prop)) + "@" + std::to_string(static_cast<int>(dimensionType)));
    if (it != m_values.end())
        t = &it->second;
    return readInteger(t, status, 0, 0xFFFF, value);
}

StatusInt DimensionStyle::GetCharProp(UInt16& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Char, status);
    // The character is stored as its decimal code, so "A" is kept as "65".
    return readInteger(t, status, 0, 0xFFFF, value);
}

StatusInt DimensionStyle::GetDoubleProp(double& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Double, status);
    if (status != SUCCESS)
        return status;
    // A missing value reads as 0.0. Only a text that is present but not a number is an error.
    double v = 0.0;
    if (t && !parseDouble(*t, v))
        return ERROR;
    value = v;
    return SUCCESS;
}

// Distances are stored in master units and handed out in the model's units of resolution. With
// 10000 of these to a master unit, a stored 2.5 is returned as 25000. Without a model, or with one
// that has no unit information, the stored number comes back unchanged.
StatusInt DimensionStyle::GetDistanceProp(double& value, DimStyleProp prop, const DgnModel* model) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_Distance, status);
    if (status != SUCCESS)
        return status;
    double v = 0.0;
    if (t && !parseDouble(*t, v))
        return ERROR;
    double k = uorPerMaster(model);
    // The test for k above 0 keeps a model without units from turning every distance into 0.
    value = model && k > 0 ? v * k : v;
    return SUCCESS;
}

// A string with no stored value reads as empty with SUCCESS.
StatusInt DimensionStyle::GetStringProp(WString& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* t = stored(prop, DIMSTYLEPROP_KIND_String, status);
    if (status != SUCCESS)
        return status;
    // The style's name lives in m_name, not among the values, so it is answered from there. Any
    // text stored under this property's key is passed over.
    if (prop == DIMSTYLE_PROP_General_DimStyleName_MSWCHAR)
        value = m_name;
    else
        value = t ? *t : WString();
    return SUCCESS;
}

// The setters turn the value into text and leave the checks to store(). The property must be of
// the setter's own kind; otherwise the call returns ERROR and the style is unchanged.
StatusInt DimensionStyle::SetBooleanProp(bool value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_Boolean, value ? u"1" : u"0");
}
StatusInt DimensionStyle::SetIntegerProp(int value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_Integer, fromNumber(value));
}
StatusInt DimensionStyle::SetLineStyleProp(Int32 value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_LineStyle, fromNumber(value));
}
StatusInt DimensionStyle::SetAccuracyProp(byte value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_Accuracy, fromNumber(value));
}
StatusInt DimensionStyle::SetColorProp(UInt32 value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_Color, fromNumber(value));
}
StatusInt DimensionStyle::SetFontProp(UInt32 value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_Font, fromNumber(value));
}
StatusInt DimensionStyle::SetWeightProp(UInt32 value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_Weight, fromNumber(value));
}
StatusInt DimensionStyle::SetLevelProp(UInt32 value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_Level, fromNumber(value));
}
// Writes the value for one dimension type only. It cannot go through store(), whose key is the
// plain name, so it repeats the same checks and calls changed() itself. A value under the plain
// name stays and still serves the other types.
StatusInt DimensionStyle::SetTemplateFlagProp(UInt16 value, DimensionType dimensionType, DimStyleProp prop)
{
    const char* name = dimStyleProp_getName(prop);
    if (!name || dimStyleProp_getKind(prop) != DIMSTYLEPROP_KIND_TemplateFlag)
        return ERROR;
    m_values[std::string(name) + "@" + std::to_string(static_cast<int>(dimensionType))] = fromNumber(value);
    changed();
    return SUCCESS;
}
StatusInt DimensionStyle::SetCharProp(UInt16 value, DimStyleProp prop)
{
    return store(prop, DIMSTYLEPROP_KIND_Char, fromNumber(value));
}
StatusInt DimensionStyle::SetDoubleProp(double value, DimStyleProp prop)
{
    // fromDouble keeps full precision, so GetDoubleProp returns the very number that was set.
    return store(prop, DIMSTYLEPROP_KIND_Double, fromDouble(value));
}
// The reverse of GetDistanceProp: 25000 units of resolution at 10000 to the master unit are stored
// as 2.5. Pass the same model, or null, to both calls; a value set with a model and read without
// one comes back in master units.
StatusInt DimensionStyle::SetDistanceProp(double value, DimStyleProp prop, const DgnModel* model)
{
    double k = uorPerMaster(model);
    // The same condition as in GetDistanceProp, so both directions agree on when to convert. It
    // also prevents a division by 0 for a model without units.
    return store(prop, DIMSTYLEPROP_KIND_Distance, fromDouble(model && k > 0 ? value / k : value));
}
// Null counts as the empty string.
StatusInt DimensionStyle::SetStringProp(const WChar* value, DimStyleProp prop)
{
    // The counterpart of the special case in GetStringProp: setting this property renames the
    // style. Its id stays, and the model's table is not touched until Add is called.
    if (prop == DIMSTYLE_PROP_General_DimStyleName_MSWCHAR) {
        if (dimStyleProp_getKind(prop) != DIMSTYLEPROP_KIND_String)
            return ERROR;
        m_name = value ? value : u"";
        // For a file's active style this writes the new name into the file's settings.
        changed();
        return SUCCESS;
    }
    return store(prop, DIMSTYLEPROP_KIND_String, value ? value : u"");
}

// ---- the file's settings and the active style -----------------------------------
namespace {

// The file property that holds the name of the active style. It has no dot at the end, so it can
// never be mistaken for one of the values below.
const char SETTINGS_KEY[] = "dimsettings";
// Put before each value's key in the file's properties, so a value kept here under "Units.Sub" is
// found there as "dimsettings.Units.Sub".
const char SETTINGS_PREFIX[] = "dimsettings.";

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The settings as the file's properties hold them.
std::unique_ptr<DimensionStyle> settingsFromProps(const DgnFile& file)
{
    // A file without settings gives a style with an empty name and no values, not null.
    const WString* name = propertyBag_find(file.props, SETTINGS_KEY);
    auto style = std::make_unique<DimensionStyle>(name ? name->c_str() : u"");
    for (const auto& kv : file.props)
        if (startsWith(kv.first, SETTINGS_PREFIX))
            DimensionStyleAccess::values(*style)[kv.first.substr(sizeof SETTINGS_PREFIX - 1)] = kv.second;
    return style;
}

DgnFile* activeFile() { return mdlModelRef_getDgnFile(mdlModelRef_getActive()); }

}  // namespace

// Callers of GetActive may hold the shared style longer than the file exists. Cutting the tie here
// keeps a later setter on it from writing into a file that is gone.
DimSettingsHolder::~DimSettingsHolder()
{
    if (style)
        DimensionStyleAccess::detach(*style);
}

// Every method here that alters the name or the values calls this last. For a file's active style
// it writes the complete settings back into the file's properties; for any other style it does
// nothing.
void DimensionStyle::changed()
{
    if (!m_settingsOf)
        return;
    PropertyBag& props = m_settingsOf->props;
    // Picks out the name entry and all value entries. Other properties of the file fail both tests
    // and are kept.
    auto isSetting = [](const auto& kv) { return kv.first == SETTINGS_KEY || startsWith(kv.first, SETTINGS_PREFIX); };
    // Old settings are removed before the new ones are added. Otherwise a value that was erased
    // from the style would remain in the file, and the others would appear twice.
    props.erase(std::remove_if(props.begin(), props.end(), isSetting), props.end());
    props.emplace_back(SETTINGS_KEY, m_name);
    for (const auto& kv : m_values)
        props.emplace_back(SETTINGS_PREFIX + kv.first, kv.second);
    m_settingsOf->modified = true;
}

// Gives the one settings style of the active file, created on first use and shared by all callers:
// a setter called through any of these pointers is seen through the others and goes into the file.
// Null when there is no active file. For an independent copy use GetSettings.
std::shared_ptr<DimensionStyle> DimensionStyle::GetActive()
{
    DgnFile* file = activeFile();
    if (!file)
        return nullptr;
    // A reference, so that filling it below stores the style in the file's holder.
    std::shared_ptr<DimensionStyle>& held = file->dimSettings.style;
    if (!held) {
        held = settingsFromProps(*file);
        // The file's properties keep the name but not the id, so the id is looked up in the active
        // model. GetByName also accepts a name that differs in case; the second test rejects that,
        // and the id is then left unset.
        if (auto named = GetByName(held->m_name.c_str(), nullptr); named && named->m_name == held->m_name)
            held->m_id = named->m_id;
        // Attached last, so that loading the settings does not itself count as a change or mark
        // the file as modified.
        DimensionStyleAccess::attach(*held, file);
    }
    return held;
}

// Copies the given style into the shared active one, whose address stays the same, so pointers
// from GetActive remain good and show the new content. ERROR when no file is active.
StatusInt DimensionStyle::SetActive(const DimensionStyle& style)
{
    std::shared_ptr<DimensionStyle> active = GetActive();
    if (!active)
        return ERROR;
    // The caller may pass the active style itself; its changes have already been written back by
    // its own setters.
    if (active.get() != &style)
        *active = style;  // the assignment writes the settings back
    // A style without a name stands for no table entry, so it must not carry the id of one. The id
    // is not among the file's properties, so nothing needs writing again.
    if (active->m_name.empty())
        active->m_id = 0;
    return SUCCESS;
}

// Gives a private copy that can be changed without touching the file. It works for any file, not
// only the active one, and does not fill the file's holder.
std::unique_ptr<DimensionStyle> DimensionStyle::GetSettings(DgnFile* file)
{
    if (!file)
        return nullptr;
    // The shared style is preferred once it exists, because it also carries the id. The other path
    // reads the properties and looks up no id.
    if (file->dimSettings.style)
        return std::make_unique<DimensionStyle>(*file->dimSettings.style);
    return settingsFromProps(*file);
}

// Replaces all values but keeps this style's name and id, unlike assignment. Values that the
// source does not have are gone afterwards. Copying from itself does nothing.
StatusInt DimensionStyle::CopyValues(const DimensionStyle& source)
{
    if (this != &source) {
        m_values = source.m_values;
        changed();
    }
    return SUCCESS;
}

// Compares the stored texts, not what they mean. A flag stored as "0" differs from one that was
// never stored, although GetBooleanProp gives false for both.
bool DimensionStyle::HasSameValue(const DimensionStyle& other, DimStyleProp prop) const
{
    // A template flag's per-type values and a text style's properties count
    // with it.
    auto valuesOf = [&](const DimensionStyle& s) {
        // Whole maps are compared, so a key present in only one of the styles already makes them
        // differ.
        std::map<std::string, WString> out;
        for (const auto& kv : s.m_values)
            if (dimensionStyle_keyOf(kv.first, prop))
                out.insert(kv);
        return out;
    };
    return valuesOf(*this) == valuesOf(other);
}

// ---- look-ups in the libraries and lists ----------------------------------------
namespace {

// Copies of every style of the DGN libraries, in library and model order
// (a library is open only while the walk visits it).
std::vector<ControlEntry> libraryStyles()
{
    // The entries are copied because pointers into a library would be invalid once the walk has
    // moved on.
    std::vector<ControlEntry> out;
    mdlDgnLib_iterate(
        DGNLIB_ITERATE_General,
        [](DgnFile* file, const WChar*, void* arg) {
            // The callback captures nothing and gets the result list through arg, which is the
            // &out passed below. The two types must match.
            auto* found = static_cast<std::vector<ControlEntry>*>(arg);
            if (file)
                for (const auto& model : file->models)
                    found->insert(found->end(), model->dimStyles.begin(), model->dimStyles.end());
            return 0;
        },
        &out);
    return out;
}

// Prefers an exact match over all libraries to a case-insensitive one in an earlier library, like
// the look-up in a model. The pointer goes into the given list and is valid as long as that list
// is.
const ControlEntry* findInLibraries(const std::vector<ControlEntry>& all, const WString& name)
{
    for (const ControlEntry& c : all)
        if (c.name == name)
            return &c;
    for (const ControlEntry& c : all)
        if (hostStrings_equalNoCase(c.name, name))
            return &c;
    return nullptr;
}

}  // namespace

// Mode Model searches the model only and Libraries the libraries only. Any other mode tries the
// model first and then the libraries, so a model's own style hides a library style of the same
// name.
std::unique_ptr<DimensionStyle> DimensionStyle::GetByName(const WChar* name, DgnModelRef* model, int searchMode)
{
    if (!name || !name[0])
        return nullptr;
    if (searchMode != DIMSTYLE_SEARCH_Libraries)
        if (auto own = GetByName(name, model))
            return own;
    if (searchMode == DIMSTYLE_SEARCH_Model)
        return nullptr;
    // The list has to be a named variable, because c points into it until the style has been made
    // from the entry.
    std::vector<ControlEntry> all = libraryStyles();
    const ControlEntry* c = findInLibraries(all, WString(name));
    return c ? DimensionStyleAccess::fromEntry(*c) : nullptr;
}

// One separate copy for each entry, in table order. Without a model the list is empty.
std::vector<std::unique_ptr<DimensionStyle>> DimensionStyle::GetFileStyles(DgnModelRef* model)
{
    std::vector<std::unique_ptr<DimensionStyle>> out;
    if (DgnModel* m = mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive()))
        for (const ControlEntry& c : m->dimStyles)
            out.push_back(DimensionStyleAccess::fromEntry(c));
    return out;
}

// Lists the styles of the model, of the libraries or of both, sorted by name without regard to
// case. Where both have a name, the model's style is the one listed, and of several libraries the
// first to have it.
std::vector<std::unique_ptr<DimensionStyle>> DimensionStyle::BuildList(DgnModelRef* model, int option)
{
    std::vector<std::unique_ptr<DimensionStyle>> out;
    if (option != DIMSTYLE_SEARCH_Libraries)
        out = GetFileStyles(model);
    if (option != DIMSTYLE_SEARCH_Model) {
        // The model's styles are set aside while out collects those of the libraries. With mode
        // Libraries this list is empty.
        std::vector<std::unique_ptr<DimensionStyle>> own = std::move(out);
        out.clear();
        for (const ControlEntry& c : libraryStyles()) {
            // Compares without regard to case, so a library's "NOTES" is left out when the model
            // has "Notes". Both lists are asked: own for the model's names and out for library
            // styles already taken.
            auto known = [&](const std::vector<std::unique_ptr<DimensionStyle>>& list) {
                return std::any_of(list.begin(), list.end(),
                                   [&](const auto& s) { return hostStrings_equalNoCase(s->GetName(), c.name); });
            };
            if (!known(own) && !known(out))
                out.push_back(DimensionStyleAccess::fromEntry(c));
        }
        for (auto& s : own)
            out.push_back(std::move(s));
    }
    // Stable, so styles of the model whose names differ only in case keep the order of the table.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return hostStrings_compareNoCase(a->GetName(), b->GetName()) < 0;
    });
    return out;
}

// ---- text styles and units ------------------------------------------------------------
// A text style is kept as its name under the property's key and each of its
// properties under "<key>.<property>".
StatusInt DimensionStyle::GetTextStyleProp(DgnTextStyle& value, DimStyleProp prop) const
{
    StatusInt status;
    const WString* name = stored(prop, DIMSTYLEPROP_KIND_TextStyle, status);
    // Must precede the prefix, which needs a property that is in the table.
    if (status != SUCCESS)
        return status;
    // The dot belongs to the prefix; it keeps the plain name key, which holds the style's name,
    // from being taken for a property.
    std::string prefix = std::string(dimStyleProp_getName(prop)) + ".";
    // The style is rebuilt as a table entry, from which dgnTextStyle_setEntry fills value. With
    // nothing stored the entry has an empty name and no properties, and the call still succeeds.
    ControlEntry entry;
    entry.name = name ? *name : WString();
    for (const auto& kv : m_values)
        if (startsWith(kv.first, prefix))
            propertyBag_set(entry.props, kv.first.substr(prefix.size()), kv.second);
    dgnTextStyle_setEntry(value, entry);
    return SUCCESS;
}

StatusInt DimensionStyle::SetTextStyleProp(const DgnTextStyle& value, DimStyleProp prop)
{
    const char* name = dimStyleProp_getName(prop);
    if (!name || dimStyleProp_getKind(prop) != DIMSTYLEPROP_KIND_TextStyle)
        return ERROR;
    std::string prefix = std::string(name) + ".";
    // Removes the properties of the text style stored before. Without this, one that the new style
    // lacks would remain and be read back as part of it. erase returns the next element, so the
    // loop does not advance past it.
    for (auto it = m_values.begin(); it != m_values.end();)
        it = startsWith(it->first, prefix) ? m_values.erase(it) : std::next(it);
    const ControlEntry& entry = dgnTextStyle_entry(value);
    m_values[name] = entry.name;
    for (const auto& kv : entry.props)
        m_values[prefix + kv.first] = kv.second;
    // Called once after the name and all properties are in place, so a file's settings are not
    // rewritten for each of them.
    changed();
    return SUCCESS;
}

namespace {

// These keys are not in the property table. The accessors by property number cannot reach them,
// and comparing or erasing a property leaves the units alone.
const char* const UNIT_KEYS[2] = {"Units.Master", "Units.Sub"};

// Reads one unit from three values under its key, such as "Units.Master.Numerator". unit is
// written only when everything could be read.
StatusInt readUnit(const std::map<std::string, WString>& values, const std::string& key, UnitDefinition& unit)
{
    UnitDefinition u;
    // A part that is not stored counts as read and leaves the default of UnitDefinition in place.
    // Only a stored text that is not a number makes this false.
    auto number = [&](const char* part, double& out) {
        auto it = values.find(key + part);
        return it == values.end() || parseDouble(it->second, out);
    };
    if (!number(".Numerator", u.numerator) || !number(".Denominator", u.denominator))
        return ERROR;
    auto label = values.find(key + ".Label");
    if (label != values.end())
        u.label = label->second;
    unit = u;
    return SUCCESS;
}

// Always writes all three parts, so nothing of an earlier unit can remain. The caller has to call
// changed().
void writeUnit(std::map<std::string, WString>& values, const std::string& key, const UnitDefinition& unit)
{
    values[key + ".Numerator"] = fromDouble(unit.numerator);
    values[key + ".Denominator"] = fromDouble(unit.denominator);
    values[key + ".Label"] = unit.label;
}

}  // namespace

StatusInt DimensionStyle::GetUnitsProp(UnitDefinition& master, UnitDefinition& sub) const
{
    // Both units are read into locals first, so an error in the second does not leave the caller
    // with a new master and an old sub unit.
    UnitDefinition m, s;
    if (readUnit(m_values, UNIT_KEYS[0], m) != SUCCESS || readUnit(m_values, UNIT_KEYS[1], s) != SUCCESS)
        return ERROR;
    master = m;
    sub = s;
    return SUCCESS;
}

// Writes both units before the single call of changed(), so a file's settings never hold a new
// master unit with the old sub unit.
StatusInt DimensionStyle::SetUnitsProp(const UnitDefinition& master, const UnitDefinition& sub)
{
    writeUnit(m_values, UNIT_KEYS[0], master);
    writeUnit(m_values, UNIT_KEYS[1], sub);
    changed();
    return SUCCESS;
}

// ---- stored values for other records ------------------------------------------------------
const std::map<std::string, WString>& dimensionStyle_values(const DimensionStyle& style)
{
    // This is the style's own map and not a copy, so the reference is valid only as long as the
    // style and shows its later changes.
    return DimensionStyleAccess::values(style);
}

void dimensionStyle_setValue(DimensionStyle& style, const std::string& key, const WString& value)
{
    // Takes any key as it is, so kinds and spelling are up to the caller. changed() is not called,
    // so for a file's active style the file's properties follow only with the next change made
    // through a setter.
    DimensionStyleAccess::values(style)[key] = value;
}

// Tells whether a stored key belongs to a property: the plain name, a per-type value such as
// "<name>@3" or a part of a text style such as "<name>.<property>". An unknown property owns no
// key.
bool dimensionStyle_keyOf(const std::string& key, DimStyleProp prop)
{
    const char* name = dimStyleProp_getName(prop);
    if (!name)
        return false;
    std::string n = name;
    // The separator is part of each test, so a property whose name merely begins with another
    // property's name is not caught.
    return key == n || startsWith(key, n + "@") || startsWith(key, n + ".");
}

// Drops the plain value together with its per-type and text style parts, after which the getters
// give their defaults. Like dimensionStyle_setValue it does not call changed(). An unknown
// property erases nothing.
void dimensionStyle_eraseValues(DimensionStyle& style, DimStyleProp prop)
{
    std::map<std::string, WString>& values = DimensionStyleAccess::values(style);
    for (auto it = values.begin(); it != values.end();)
        it = dimensionStyle_keyOf(it->first, prop) ? values.erase(it) : std::next(it);
}
