// Dimension styles: named sets of dimension properties kept in a model's
// dimension-style table, read and written one property at a time by
// DimStyleProp number through the accessor of the property's kind (the
// suffix of its name).
//
// A style of a design file is the model's `dimstyle <id> "<name>"` entry in
// the text form; its properties are the entry's key="value" pairs, the key
// being the property's name without "DIMSTYLE_PROP_" (for example
// Text_Height_DISTANCE="2.5"). Values: booleans 0/1 (or true/false),
// numbers in decimal (characters as their code), doubles with a decimal
// point, distances in master units, texts as they are. A template flag may
// be given for one dimension type with the key "<name>@<type>"; the plain
// key applies to the other types. A property that is not stored reads as
// false, 0, 0.0 or "" (the style-name property reads the style's name); a
// stored value that does not read as its kind cannot be read (ERROR).
//
// The active dimension style is the active design file's dimension
// settings: one style object per file, named after the style it was last
// made from ("" when none), kept in the file's properties ("dimsettings" the
// name, "dimsettings.<key>" each value, written back on every change) so that
// it is saved with the file. Named styles are looked up in the model's own
// table, in the DGN libraries (MS_DGNLIBLIST, each library's models in index
// order, the first library holding a name winning), or both.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

struct DgnFile;
struct DgnModel;
struct DgnModelRef;
struct DgnTextStyle;

// Property numbers: groups of a hundred (1xx ball and chain, 2xx extension
// lines, 3xx general, 4xx notes, 5xx placement, 6xx symbols, 7xx
// terminators, 8xx text, 9xx tolerance, 10xx values).
enum DimStyleProp : int
{
    DIMSTYLE_PROP_Invalid = 0,
    DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT = 101,
    DIMSTYLE_PROP_BallAndChain_ShowTextLeader_BOOLINT = 102,
    DIMSTYLE_PROP_BallAndChain_NoDockOnDimLine_BOOLINT = 103,
    DIMSTYLE_PROP_BallAndChain_UseElbowLength_BOOLINT = 104,
    DIMSTYLE_PROP_BallAndChain_Alignment_INTEGER = 105,
    DIMSTYLE_PROP_BallAndChain_ChainTerminator_INTEGER = 106,
    DIMSTYLE_PROP_BallAndChain_ChainType_INTEGER = 107,
    DIMSTYLE_PROP_BallAndChain_ElbowLength_DOUBLE = 108,
    DIMSTYLE_PROP_BallAndChain_Mode_INTEGER = 109,
    DIMSTYLE_PROP_ExtensionLine_Color_COLOR = 201,
    DIMSTYLE_PROP_ExtensionLine_Extend_DOUBLE = 202,
    DIMSTYLE_PROP_ExtensionLine_Join_BOOLINT = 203,
    DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG = 204,
    DIMSTYLE_PROP_ExtensionLine_LineStyle_LINESTYLE = 205,
    DIMSTYLE_PROP_ExtensionLine_Offset_DOUBLE = 206,
    DIMSTYLE_PROP_ExtensionLine_OverrideColor_BOOLINT = 207,
    DIMSTYLE_PROP_ExtensionLine_OverrideLineStyle_BOOLINT = 208,
    DIMSTYLE_PROP_ExtensionLine_OverrideWeight_BOOLINT = 209,
    DIMSTYLE_PROP_ExtensionLine_Right_TEMPLATEFLAG = 210,
    DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT = 211,
    DIMSTYLE_PROP_ExtensionLine_Weight_WEIGHT = 212,
    DIMSTYLE_PROP_ExtensionLine_AngleChordAlign_TEMPLATEFLAG = 213,
    DIMSTYLE_PROP_General_Alignment_INTEGER = 301,
    DIMSTYLE_PROP_General_IgnoreLevelSymbology_BOOLINT = 302,
    DIMSTYLE_PROP_General_Color_COLOR = 303,
    DIMSTYLE_PROP_General_DimensionScale_DOUBLE = 304,
    DIMSTYLE_PROP_General_RelativeDimLine_BOOLINT = 305,
    DIMSTYLE_PROP_General_DimStyleName_MSWCHAR = 306,
    DIMSTYLE_PROP_General_Font_FONT = 307,
    DIMSTYLE_PROP_General_SuppressUnfitTerminators_BOOLINT = 308,
    DIMSTYLE_PROP_General_LineStyle_LINESTYLE = 309,
    DIMSTYLE_PROP_General_OverrideColor_BOOLINT = 310,
    DIMSTYLE_PROP_General_OverrideLineStyle_BOOLINT = 311,
    DIMSTYLE_PROP_General_OverrideWeight_BOOLINT = 312,
    DIMSTYLE_PROP_General_PushTextRight_BOOLINT = 313,
    DIMSTYLE_PROP_General_TightFitTextAbove_BOOLINT = 314,
    DIMSTYLE_PROP_General_FitInclinedTextBox_BOOLINT = 315,
    DIMSTYLE_PROP_General_FrozenInSharedCell_BOOLINT = 316,
    DIMSTYLE_PROP_General_StackOffset_DISTANCE = 317,
    DIMSTYLE_PROP_General_Weight_WEIGHT = 318,
    DIMSTYLE_PROP_General_FitOption_INTEGER = 319,
    DIMSTYLE_PROP_General_ExtendDimLineUnderText_BOOLINT = 320,
    DIMSTYLE_PROP_General_CenterMarkSize_DISTANCE = 321,
    DIMSTYLE_PROP_General_DimStyleDescription_MSWCHAR = 322,
    DIMSTYLE_PROP_General_UseMinLeader_BOOLINT = 323,
    DIMSTYLE_PROP_General_RadialMode_INTEGER = 324,
    DIMSTYLE_PROP_General_ShowCenterMark_TEMPLATEFLAG = 325,
    DIMSTYLE_PROP_General_Stacked_TEMPLATEFLAG = 326,
    DIMSTYLE_PROP_MLNote_FrameType_INTEGER = 401,
    DIMSTYLE_PROP_MLNote_ShowLeader_BOOLINT = 402,
    DIMSTYLE_PROP_MLNote_ScaleFrame_BOOLINT = 403,
    DIMSTYLE_PROP_MLNote_ElbowLength_DOUBLE = 404,
    DIMSTYLE_PROP_MLNote_LeaderType_BOOLINT = 405,
    DIMSTYLE_PROP_MLNote_TextRotation_INTEGER = 406,
    DIMSTYLE_PROP_MLNote_Justification_INTEGER = 407,
    DIMSTYLE_PROP_MLNote_VerticalJustification_INTEGER = 408,
    DIMSTYLE_PROP_MLNote_HorAttachment_INTEGER = 409,
    DIMSTYLE_PROP_MLNote_VerLeftAttachment_INTEGER = 410,
    DIMSTYLE_PROP_MLNote_VerRightAttachment_INTEGER = 411,
    DIMSTYLE_PROP_MLNote_LeftMargin_DOUBLE = 412,
    DIMSTYLE_PROP_MLNote_LowerMargin_DOUBLE = 413,
    DIMSTYLE_PROP_MLNote_FrameScale_DOUBLE = 414,
    DIMSTYLE_PROP_Placement_CompatibleV3_BOOLINT = 501,
    DIMSTYLE_PROP_Placement_Level_LEVEL = 502,
    DIMSTYLE_PROP_Placement_OverrideLevel_BOOLINT = 503,
    DIMSTYLE_PROP_Placement_TextPosition_INTEGER = 504,
    DIMSTYLE_PROP_Placement_UseReferenceScale_BOOLINT = 505,
    DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT = 506,
    DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE = 507,
    DIMSTYLE_PROP_Symbol_DiameterChar_CHAR = 601,
    DIMSTYLE_PROP_Symbol_DiameterFont_FONT = 602,
    DIMSTYLE_PROP_Symbol_DiameterType_INTEGER = 603,
    DIMSTYLE_PROP_Symbol_LowerPrefixChar_CHAR = 604,
    DIMSTYLE_PROP_Symbol_LowerSuffixChar_CHAR = 605,
    DIMSTYLE_PROP_Symbol_MainPrefixChar_CHAR = 606,
    DIMSTYLE_PROP_Symbol_MainSuffixChar_CHAR = 607,
    DIMSTYLE_PROP_Symbol_PlusMinusChar_CHAR = 608,
    DIMSTYLE_PROP_Symbol_PlusMinusType_INTEGER = 609,
    DIMSTYLE_PROP_Symbol_Prefix_TEMPLATEFLAG = 610,
    DIMSTYLE_PROP_Symbol_PrefixCellName_MSWCHAR = 611,
    DIMSTYLE_PROP_Symbol_PrefixChar_CHAR = 612,
    DIMSTYLE_PROP_Symbol_PrefixFont_FONT = 613,
    DIMSTYLE_PROP_Symbol_PrefixType_INTEGER = 614,
    DIMSTYLE_PROP_Symbol_Suffix_TEMPLATEFLAG = 615,
    DIMSTYLE_PROP_Symbol_SuffixCellName_MSWCHAR = 616,
    DIMSTYLE_PROP_Symbol_SuffixChar_CHAR = 617,
    DIMSTYLE_PROP_Symbol_SuffixFont_FONT = 618,
    DIMSTYLE_PROP_Symbol_SuffixType_INTEGER = 619,
    DIMSTYLE_PROP_Symbol_TolPrefixChar_CHAR = 620,
    DIMSTYLE_PROP_Symbol_TolSuffixChar_CHAR = 621,
    DIMSTYLE_PROP_Symbol_UpperPrefixChar_CHAR = 622,
    DIMSTYLE_PROP_Symbol_UpperSuffixChar_CHAR = 623,
    DIMSTYLE_PROP_Terminator_ArrowCellName_MSWCHAR = 701,
    DIMSTYLE_PROP_Terminator_ArrowChar_CHAR = 702,
    DIMSTYLE_PROP_Terminator_ArrowFont_FONT = 703,
    DIMSTYLE_PROP_Terminator_ArrowType_INTEGER = 704,
    DIMSTYLE_PROP_Terminator_Color_COLOR = 705,
    DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR = 706,
    DIMSTYLE_PROP_Terminator_DotChar_CHAR = 707,
    DIMSTYLE_PROP_Terminator_DotFont_FONT = 708,
    DIMSTYLE_PROP_Terminator_DotType_INTEGER = 709,
    DIMSTYLE_PROP_Terminator_NoLineThruArrow_BOOLINT = 710,
    DIMSTYLE_PROP_Terminator_Height_DOUBLE = 711,
    DIMSTYLE_PROP_Terminator_NoLineThruDot_BOOLINT = 712,
    DIMSTYLE_PROP_Terminator_NoLineThruOrigin_BOOLINT = 713,
    DIMSTYLE_PROP_Terminator_LineStyle_LINESTYLE = 714,
    DIMSTYLE_PROP_Terminator_MinLeader_DOUBLE = 715,
    DIMSTYLE_PROP_Terminator_NoLineThruStroke_BOOLINT = 716,
    DIMSTYLE_PROP_Terminator_DimLineThruArrow_BOOLINT = 717,
    DIMSTYLE_PROP_Terminator_DimLineThruDot_BOOLINT = 718,
    DIMSTYLE_PROP_Terminator_DimLineThruOrigin_BOOLINT = 719,
    DIMSTYLE_PROP_Terminator_DimLineThruStroke_BOOLINT = 720,
    DIMSTYLE_PROP_Terminator_OriginCellName_MSWCHAR = 721,
    DIMSTYLE_PROP_Terminator_OriginChar_CHAR = 722,
    DIMSTYLE_PROP_Terminator_OriginFont_FONT = 723,
    DIMSTYLE_PROP_Terminator_OriginType_INTEGER = 724,
    DIMSTYLE_PROP_Terminator_OverrideColor_BOOLINT = 725,
    DIMSTYLE_PROP_Terminator_OverrideLineStyle_BOOLINT = 726,
    DIMSTYLE_PROP_Terminator_OverrideWeight_BOOLINT = 727,
    DIMSTYLE_PROP_Terminator_SuppressLargeTerminator_BOOLINT = 728,
    DIMSTYLE_PROP_Terminator_Arrowhead_INTEGER = 729,
    DIMSTYLE_PROP_Terminator_StrokeCellName_MSWCHAR = 730,
    DIMSTYLE_PROP_Terminator_StrokeChar_CHAR = 731,
    DIMSTYLE_PROP_Terminator_StrokeFont_FONT = 732,
    DIMSTYLE_PROP_Terminator_StrokeType_INTEGER = 733,
    DIMSTYLE_PROP_Terminator_Weight_WEIGHT = 734,
    DIMSTYLE_PROP_Terminator_Width_DOUBLE = 735,
    DIMSTYLE_PROP_Terminator_First_TEMPLATEFLAG = 736,
    DIMSTYLE_PROP_Terminator_NoteType_INTEGER = 737,
    DIMSTYLE_PROP_Terminator_NoteCellName_MSWCHAR = 738,
    DIMSTYLE_PROP_Terminator_NoteChar_CHAR = 739,
    DIMSTYLE_PROP_Terminator_NoteFont_FONT = 740,
    DIMSTYLE_PROP_Terminator_UniformCellScale_BOOLINT = 741,
    DIMSTYLE_PROP_Terminator_Joint_TEMPLATEFLAG = 742,
    DIMSTYLE_PROP_Terminator_Left_TEMPLATEFLAG = 743,
    DIMSTYLE_PROP_Terminator_Mode_INTEGER = 744,
    DIMSTYLE_PROP_Terminator_Right_TEMPLATEFLAG = 745,
    DIMSTYLE_PROP_Terminator_Note_INTEGER = 746,
    DIMSTYLE_PROP_Text_AutoLift_BOOLINT = 801,
    DIMSTYLE_PROP_Text_LeadingZero_BOOLINT = 802,
    DIMSTYLE_PROP_Text_Box_BOOLINT = 803,
    DIMSTYLE_PROP_Text_Capsule_BOOLINT = 804,
    DIMSTYLE_PROP_Text_Color_COLOR = 805,
    DIMSTYLE_PROP_Text_DecimalComma_BOOLINT = 806,
    DIMSTYLE_PROP_Text_Embed_BOOLINT = 807,
    DIMSTYLE_PROP_Text_Font_BOOLINT = 808,
    DIMSTYLE_PROP_Text_Height_DISTANCE = 809,
    DIMSTYLE_PROP_Text_Horizontal_BOOLINT = 810,
    DIMSTYLE_PROP_Text_HorizontalMargin_DOUBLE = 811,
    DIMSTYLE_PROP_Text_Justification_INTEGER = 812,
    DIMSTYLE_PROP_Text_OmitLeadingDelimiter_BOOLINT = 813,
    DIMSTYLE_PROP_Text_SecLeadingZero_BOOLINT = 814,
    DIMSTYLE_PROP_Text_ShowSecondary_BOOLINT = 815,
    DIMSTYLE_PROP_Text_OverrideColor_BOOLINT = 816,
    DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT = 817,
    DIMSTYLE_PROP_Text_OverrideWeight_BOOLINT = 818,
    DIMSTYLE_PROP_Text_OverrideWidth_BOOLINT = 819,
    DIMSTYLE_PROP_Text_Underline_BOOLINT = 820,
    DIMSTYLE_PROP_Text_OverrideStackedFractions_BOOLINT = 821,
    DIMSTYLE_PROP_Text_StackedFractions_BOOLINT = 822,
    DIMSTYLE_PROP_Text_OverrideUnderline_BOOLINT = 823,
    DIMSTYLE_PROP_Text_VerticalMargin_DOUBLE = 824,
    DIMSTYLE_PROP_Text_Weight_WEIGHT = 825,
    DIMSTYLE_PROP_Text_Width_DISTANCE = 826,
    DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE = 827,
    DIMSTYLE_PROP_Text_TextStyleID_INTEGER = 828,
    DIMSTYLE_PROP_Text_NoFitVertical_TEMPLATEFLAG = 829,
    DIMSTYLE_PROP_Text_Vertical_TEMPLATEFLAG = 830,
    DIMSTYLE_PROP_Text_StackedFractionAlignment_INTEGER = 831,
    DIMSTYLE_PROP_Text_StackedFractionType_INTEGER = 832,
    DIMSTYLE_PROP_Text_StackedFractionScale_DOUBLE = 833,
    DIMSTYLE_PROP_Text_InlineTextLift_DOUBLE = 834,
    DIMSTYLE_PROP_Text_Location_INTEGER = 835,
    DIMSTYLE_PROP_Text_SuperscriptMode_INTEGER = 836,
    DIMSTYLE_PROP_Text_FrameType_INTEGER = 837,
    DIMSTYLE_PROP_Text_ArcLengthSymbol_TEMPLATEFLAG = 838,
    DIMSTYLE_PROP_Tolerance_Mode_BOOLINT = 901,
    DIMSTYLE_PROP_Tolerance_Show_BOOLINT = 902,
    DIMSTYLE_PROP_Tolerance_StackEqual_BOOLINT = 903,
    DIMSTYLE_PROP_Tolerance_ShowSignForZero_BOOLINT = 904,
    DIMSTYLE_PROP_Tolerance_LowerValue_DISTANCE = 905,
    DIMSTYLE_PROP_Tolerance_TextHorizontalMargin_DOUBLE = 906,
    DIMSTYLE_PROP_Tolerance_TextScale_DOUBLE = 907,
    DIMSTYLE_PROP_Tolerance_TextVerticalMargin_DOUBLE = 908,
    DIMSTYLE_PROP_Tolerance_TextVerticalSeparation_DOUBLE = 909,
    DIMSTYLE_PROP_Tolerance_UpperValue_DISTANCE = 910,
    DIMSTYLE_PROP_Tolerance_Accuracy_ACCURACY = 911,
    DIMSTYLE_PROP_Tolerance_SecAccuracy_ACCURACY = 912,
    DIMSTYLE_PROP_Value_AltIsActive_BOOLINT = 1001,
    DIMSTYLE_PROP_Value_AltSecIsActive_BOOLINT = 1002,
    DIMSTYLE_PROP_Value_AltSecShowDelimiter_BOOLINT = 1003,
    DIMSTYLE_PROP_Value_AltSecShowMasterUnit_BOOLINT = 1004,
    DIMSTYLE_PROP_Value_AltSecShowSubUnit_BOOLINT = 1005,
    DIMSTYLE_PROP_Value_AltSecShowUnitLabel_BOOLINT = 1006,
    DIMSTYLE_PROP_Value_AltSecShowWhenThresholdEqual_BOOLINT = 1007,
    DIMSTYLE_PROP_Value_AltSecShowWhenThresholdLess_BOOLINT = 1008,
    DIMSTYLE_PROP_Value_AltSecShowZeroMasterUnit_BOOLINT = 1009,
    DIMSTYLE_PROP_Value_AltShowDelimiter_BOOLINT = 1010,
    DIMSTYLE_PROP_Value_AltShowMasterUnit_BOOLINT = 1011,
    DIMSTYLE_PROP_Value_AltShowSubUnit_BOOLINT = 1012,
    DIMSTYLE_PROP_Value_AltShowUnitLabel_BOOLINT = 1013,
    DIMSTYLE_PROP_Value_AltShowWhenThresholdEqual_BOOLINT = 1014,
    DIMSTYLE_PROP_Value_AltShowWhenThresholdLess_BOOLINT = 1015,
    DIMSTYLE_PROP_Value_AltShowZeroMasterUnit_BOOLINT = 1016,
    DIMSTYLE_PROP_Value_AngleLeadingZero_BOOLINT = 1017,
    DIMSTYLE_PROP_Value_AngleMeasure_BOOLINT = 1018,
    DIMSTYLE_PROP_Value_AngleTrailingZeros_BOOLINT = 1019,
    DIMSTYLE_PROP_Value_RoundLSD_BOOLINT = 1020,
    DIMSTYLE_PROP_Value_SecShowDelimiter_BOOLINT = 1021,
    DIMSTYLE_PROP_Value_SecShowMasterUnit_BOOLINT = 1022,
    DIMSTYLE_PROP_Value_SecShowSubUnit_BOOLINT = 1023,
    DIMSTYLE_PROP_Value_SecShowTrailingZeros_BOOLINT = 1024,
    DIMSTYLE_PROP_Value_SecShowUnitLabel_BOOLINT = 1025,
    DIMSTYLE_PROP_Value_SecShowZeroMasterUnit_BOOLINT = 1026,
    DIMSTYLE_PROP_Value_ShowDelimiter_BOOLINT = 1027,
    DIMSTYLE_PROP_Value_ShowMasterUnit_BOOLINT = 1028,
    DIMSTYLE_PROP_Value_ShowSubUnit_BOOLINT = 1029,
    DIMSTYLE_PROP_Value_ShowTrailingZeros_BOOLINT = 1030,
    DIMSTYLE_PROP_Value_ShowUnitLabel_BOOLINT = 1031,
    DIMSTYLE_PROP_Value_ShowZeroMasterUnit_BOOLINT = 1032,
    DIMSTYLE_PROP_Value_NoReduceFraction_BOOLINT = 1033,
    DIMSTYLE_PROP_Value_NoReduceAltFraction_BOOLINT = 1034,
    DIMSTYLE_PROP_Value_NoReduceTolFraction_BOOLINT = 1035,
    DIMSTYLE_PROP_Value_ThousandsSeparator_BOOLINT = 1036,
    DIMSTYLE_PROP_Value_ThousandsSpace_BOOLINT = 1037,
    DIMSTYLE_PROP_Value_OrdDecrementReverse_BOOLINT = 1038,
    DIMSTYLE_PROP_Value_OrdUseDatumValue_BOOLINT = 1039,
    DIMSTYLE_PROP_Value_LabelLineSuppressAngle_BOOLINT = 1040,
    DIMSTYLE_PROP_Value_LabelLineSuppressLength_BOOLINT = 1041,
    DIMSTYLE_PROP_Value_LabelLineInvertLabels_BOOLINT = 1042,
    DIMSTYLE_PROP_Value_NoReduceSecFraction_BOOLINT = 1043,
    DIMSTYLE_PROP_Value_NoReduceAltSecFraction_BOOLINT = 1044,
    DIMSTYLE_PROP_Value_NoReduceTolSecFraction_BOOLINT = 1045,
    DIMSTYLE_PROP_Value_LabelLineAdjacentLabels_BOOLINT = 1046,
    DIMSTYLE_PROP_Value_OrdFreeLocation_BOOLINT = 1047,
    DIMSTYLE_PROP_Value_ShowZeroSubUnit_BOOLINT = 1048,
    DIMSTYLE_PROP_Value_AltShowZeroSubUnit_BOOLINT = 1049,
    DIMSTYLE_PROP_Value_SecShowZeroSubUnit_BOOLINT = 1050,
    DIMSTYLE_PROP_Value_AltSecShowZeroSubUnit_BOOLINT = 1051,
    DIMSTYLE_PROP_Value_SpaceAfterNonStackedFraction_BOOLINT = 1052,
    DIMSTYLE_PROP_Value_SuperscriptLSD_BOOLINT = 1053,
    DIMSTYLE_PROP_Value_UseWorkingUnits_BOOLINT = 1054,
    DIMSTYLE_PROP_Value_Accuracy_ACCURACY = 1055,
    DIMSTYLE_PROP_Value_AltAccuracy_ACCURACY = 1056,
    DIMSTYLE_PROP_Value_AltSecAccuracy_ACCURACY = 1057,
    DIMSTYLE_PROP_Value_AltSecThreshold_DISTANCE = 1058,
    DIMSTYLE_PROP_Value_AltThreshold_DISTANCE = 1059,
    DIMSTYLE_PROP_Value_AngleFormat_INTEGER = 1060,
    DIMSTYLE_PROP_Value_AnglePrecision_INTEGER = 1061,
    DIMSTYLE_PROP_Value_SecAccuracy_ACCURACY = 1062,
    DIMSTYLE_PROP_Value_UnitLabelMaster_MSWCHAR = 1063,
    DIMSTYLE_PROP_Value_UnitLabelSecMaster_MSWCHAR = 1064,
    DIMSTYLE_PROP_Value_UnitLabelSecSub_MSWCHAR = 1065,
    DIMSTYLE_PROP_Value_UnitLabelSub_MSWCHAR = 1066,
    DIMSTYLE_PROP_Value_OrdDatumValue_DISTANCE = 1067,
    DIMSTYLE_PROP_Value_Format_INTEGER = 1068,
    DIMSTYLE_PROP_Value_AltFormat_INTEGER = 1069,
    DIMSTYLE_PROP_Value_SecFormat_INTEGER = 1070,
    DIMSTYLE_PROP_Value_AltSecFormat_INTEGER = 1071,
    DIMSTYLE_PROP_Value_AltThresholdComparison_INTEGER = 1072,
    DIMSTYLE_PROP_Value_AltSecThresholdComparison_INTEGER = 1073,
    DIMSTYLE_PROP_Value_ThousandsOpts_INTEGER = 1074,
    DIMSTYLE_PROP_Value_LabelLineFormat_INTEGER = 1075,
    DIMSTYLE_PROP_Value_DMSPrecisionMode_INTEGER = 1076,
    DIMSTYLE_PROP_Value_RoundOff_DOUBLE = 1077,
    DIMSTYLE_PROP_Value_SecRoundOff_DOUBLE = 1078,
};

// Kinds of property values.
enum DimStylePropKind : int
{
    DIMSTYLEPROP_KIND_Unknown = 0,
    DIMSTYLEPROP_KIND_Boolean,
    DIMSTYLEPROP_KIND_Integer,
    DIMSTYLEPROP_KIND_LineStyle,
    DIMSTYLEPROP_KIND_Accuracy,
    DIMSTYLEPROP_KIND_Color,
    DIMSTYLEPROP_KIND_Font,
    DIMSTYLEPROP_KIND_Weight,
    DIMSTYLEPROP_KIND_TemplateFlag,
    DIMSTYLEPROP_KIND_Char,
    DIMSTYLEPROP_KIND_Double,
    DIMSTYLEPROP_KIND_Distance,
    DIMSTYLEPROP_KIND_String,
    DIMSTYLEPROP_KIND_Level,
    DIMSTYLEPROP_KIND_TextStyle,
};

// The dimension kinds (any number is a kind; these are the ones named).
enum DimensionType : int
{
    DIMTYPE_None = 0,
    DIMTYPE_Linear = 1,
    DIMTYPE_Note = 53,
};

// The property's name without "DIMSTYLE_PROP_" (null for an unknown
// number), its kind, and the number of a name (DIMSTYLE_PROP_Invalid when
// unknown).
const char* dimStyleProp_getName(DimStyleProp prop);
DimStylePropKind dimStyleProp_getKind(DimStyleProp prop);
DimStyleProp dimStyleProp_fromName(const char* name);
// Number of known properties and the i-th of them in number order.
int dimStyleProp_count();
DimStyleProp dimStyleProp_at(int index);

// The integer properties whose values name a choice (MLNote_FrameType,
// General_FitOption); any integer is kept.
typedef int DimStyleProp_MLNote_FrameType;
typedef int DimStyleProp_FitOptions;

// Where a look-up by name searches (GetByName) and what a style list holds
// (BuildList).
constexpr int DIMSTYLE_SEARCH_Model = 0;      // the model's own table
constexpr int DIMSTYLE_SEARCH_Libraries = 1;  // the DGN libraries
constexpr int DIMSTYLE_SEARCH_Both = 2;       // the model's table, then the libraries

// A unit of the dimension values: numerator / denominator of the unit's
// base, and its label. A style that stores none reads 1 / 1 and "".
struct UnitDefinition
{
    double numerator = 1.0;
    double denominator = 1.0;
    WString label;
};

class DimensionStyle
{
public:
    explicit DimensionStyle(const WChar* name = u"");
    // Copies are plain styles: never a file's settings.
    DimensionStyle(const DimensionStyle& other);
    DimensionStyle& operator=(const DimensionStyle& other);
    ~DimensionStyle();

    // The style of that name (case ignored when no name matches exactly) or
    // id in the model's table (null: the active model); null when none.
    static std::unique_ptr<DimensionStyle> GetByName(const WChar* name, DgnModelRef* model);
    static std::unique_ptr<DimensionStyle> GetById(UInt32 id, DgnModelRef* model);
    // The same by name in the places of a DIMSTYLE_SEARCH_* mode (another
    // value searches as DIMSTYLE_SEARCH_Both).
    static std::unique_ptr<DimensionStyle> GetByName(const WChar* name, DgnModelRef* model, int searchMode);
    // The model's styles in the order of its table (null: the active model).
    static std::vector<std::unique_ptr<DimensionStyle>> GetFileStyles(DgnModelRef* model);
    // A list of styles sorted by name (case ignored) from the places of a
    // DIMSTYLE_SEARCH_* option; with both, a library style whose name the
    // model has is left out.
    static std::vector<std::unique_ptr<DimensionStyle>> BuildList(DgnModelRef* model, int option);

    // The active style: the active model's file's settings, changed in place
    // by its writers; null when no design file is active.
    static std::shared_ptr<DimensionStyle> GetActive();
    // Makes the style's name, id (0 for a style without name) and values the
    // active settings; ERROR when no design file is active.
    static StatusInt SetActive(const DimensionStyle& style);
    // A copy of a file's dimension settings (null for a null file).
    static std::unique_ptr<DimensionStyle> GetSettings(DgnFile* file);
    // Takes every value of the other style (name and id stay).
    StatusInt CopyValues(const DimensionStyle& source);
    // True when both hold the same value for the property (both unset
    // counts as the same).
    bool HasSameValue(const DimensionStyle& other, DimStyleProp prop) const;
    // Adds the style to the model's table (null: the active model) under the
    // next free id, or replaces the entry of the same name; ERROR without a
    // model or with an empty name.
    StatusInt Add(DgnModelRef* model);

    const WString& GetName() const { return m_name; }
    UInt32 GetId() const { return m_id; }

    // Readers: SUCCESS and the value, or ERROR (value untouched) for an
    // unknown property, a property of another kind or a stored value that
    // does not read as its kind.
    StatusInt GetBooleanProp(bool& value, DimStyleProp prop) const;
    StatusInt GetIntegerProp(int& value, DimStyleProp prop) const;
    StatusInt GetLineStyleProp(Int32& value, DimStyleProp prop) const;
    StatusInt GetAccuracyProp(byte& value, DimStyleProp prop) const;
    StatusInt GetColorProp(UInt32& value, DimStyleProp prop) const;
    StatusInt GetFontProp(UInt32& value, DimStyleProp prop) const;
    StatusInt GetWeightProp(UInt32& value, DimStyleProp prop) const;
    StatusInt GetLevelProp(UInt32& value, DimStyleProp prop) const;
    StatusInt GetTemplateFlagProp(UInt16& value, DimensionType dimensionType, DimStyleProp prop) const;
    StatusInt GetCharProp(UInt16& value, DimStyleProp prop) const;
    StatusInt GetDoubleProp(double& value, DimStyleProp prop) const;
    // In the model's units of resolution (the stored master units times the
    // model's UORs per master unit); with a null model in master units.
    StatusInt GetDistanceProp(double& value, DimStyleProp prop, const DgnModel* model) const;
    StatusInt GetStringProp(WString& value, DimStyleProp prop) const;

    // Writers: ERROR for an unknown property or one of another kind.
    StatusInt SetBooleanProp(bool value, DimStyleProp prop);
    StatusInt SetIntegerProp(int value, DimStyleProp prop);
    StatusInt SetLineStyleProp(Int32 value, DimStyleProp prop);
    StatusInt SetAccuracyProp(byte value, DimStyleProp prop);
    StatusInt SetColorProp(UInt32 value, DimStyleProp prop);
    StatusInt SetFontProp(UInt32 value, DimStyleProp prop);
    StatusInt SetWeightProp(UInt32 value, DimStyleProp prop);
    StatusInt SetLevelProp(UInt32 value, DimStyleProp prop);
    StatusInt SetTemplateFlagProp(UInt16 value, DimensionType dimensionType, DimStyleProp prop);
    StatusInt SetCharProp(UInt16 value, DimStyleProp prop);
    StatusInt SetDoubleProp(double value, DimStyleProp prop);
    StatusInt SetDistanceProp(double value, DimStyleProp prop, const DgnModel* model);
    StatusInt SetStringProp(const WChar* value, DimStyleProp prop);

    // A text style property: the text style's name and properties (the
    // caller's object is refilled; a property never set reads as a style
    // without name or properties). ERROR for another kind.
    StatusInt GetTextStyleProp(DgnTextStyle& value, DimStyleProp prop) const;
    StatusInt SetTextStyleProp(const DgnTextStyle& value, DimStyleProp prop);
    // The master and sub-unit of the dimension values.
    StatusInt GetUnitsProp(UnitDefinition& master, UnitDefinition& sub) const;
    StatusInt SetUnitsProp(const UnitDefinition& master, const UnitDefinition& sub);

private:
    friend struct DimensionStyleAccess;
    const WString* stored(DimStyleProp prop, DimStylePropKind kind, StatusInt& status) const;
    StatusInt store(DimStyleProp prop, DimStylePropKind kind, const WString& text);
    // Writes a file's settings back to the file after a change.
    void changed();

    WString m_name;
    UInt32 m_id = 0;
    std::map<std::string, WString> m_values;  // by property key, as the text form keeps them
    DgnFile* m_settingsOf = nullptr;          // the file whose settings this is
};
