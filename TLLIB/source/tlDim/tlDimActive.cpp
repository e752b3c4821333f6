/*
 * Reads and changes settings of the active dimension style. The public functions mostly pick a
 * property constant or a table entry and pass it to shared helpers, which fetch the active style
 * again on each call, so no style is kept between calls. Settings with an override consist of a
 * value and a flag: the getter returns the flag and the setter writes both. Text sizes can be
 * given in UORs or in units converted through the file's UOR factor. The text style is read from
 * the style but set through a key-in, and another style can be made active by name.
 */
#include "tlDimActive.h"

#include <string>

#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlTextStyle.h"
#include "msOutput.h"
#include "tlDgnFile.h"
#include "tlDgnModel.h"
#include "tlDimStyle.h"
#include "tlString.h"
#include "tlTChar.h"

namespace {

// The pointer is borrowed: the functions here neither free it nor keep it after they return. It
// can be null, which many callers test before they touch their outputs.
DimensionStyle* active() { return tlDimStyle_getActive(); }

// ---- a value with its override flag ----------------------------------------------------
template <typename T>
struct OverridePair
{
    // The property of the value itself. It has to be one that get and set below can handle,
    // because the compiler checks only T and not the kind of property.
    DimStyleProp value;
    // The property of the flag, which is read and written as a boolean whatever T is.
    DimStyleProp override;
    // The accessors are stored as function pointers, so getPair and setPair work for colours,
    // levels, line styles, weights and fonts without a case for each.
    int (*get)(const DimensionStyle*, T*, DimStyleProp);
    int (*set)(DimensionStyle*, T, DimStyleProp);
};

// Line styles are signed, the other paired values unsigned. T is deduced from both the table entry
// and the caller's pointer, so Int32 and the int of the public line-style functions have to be the
// same type or the calls do not compile.
typedef OverridePair<UInt32> UnsignedPair;
typedef OverridePair<Int32> StylePair;

// The entries are filled by position: value property, flag property, getter, setter. Both
// properties have the same type, so swapping them would still compile and would send the value to
// the flag.
const UnsignedPair DIM_COLOUR = {DIMSTYLE_PROP_General_Color_COLOR, DIMSTYLE_PROP_General_OverrideColor_BOOLINT,
                                 tlDimStyle_getColorProp, tlDimStyle_setColorProp};
const UnsignedPair DIM_LEVEL = {DIMSTYLE_PROP_Placement_Level_LEVEL, DIMSTYLE_PROP_Placement_OverrideLevel_BOOLINT,
                                tlDimStyle_getLevelProp, tlDimStyle_setLevelProp};
const StylePair DIM_LINE_STYLE = {DIMSTYLE_PROP_General_LineStyle_LINESTYLE,
                                  DIMSTYLE_PROP_General_OverrideLineStyle_BOOLINT, tlDimStyle_getLineStyleProp,
                                  tlDimStyle_setLineStyleProp};
const UnsignedPair DIM_WEIGHT = {DIMSTYLE_PROP_General_Weight_WEIGHT, DIMSTYLE_PROP_General_OverrideWeight_BOOLINT,
                                 tlDimStyle_getWeightProp, tlDimStyle_setWeightProp};
const UnsignedPair EXT_COLOUR = {DIMSTYLE_PROP_ExtensionLine_Color_COLOR,
                                 DIMSTYLE_PROP_ExtensionLine_OverrideColor_BOOLINT, tlDimStyle_getColorProp,
                                 tlDimStyle_setColorProp};
const StylePair EXT_STYLE = {DIMSTYLE_PROP_ExtensionLine_LineStyle_LINESTYLE,
                             DIMSTYLE_PROP_ExtensionLine_OverrideLineStyle_BOOLINT, tlDimStyle_getLineStyleProp,
                             tlDimStyle_setLineStyleProp};
const UnsignedPair EXT_WEIGHT = {DIMSTYLE_PROP_ExtensionLine_Weight_WEIGHT,
                                 DIMSTYLE_PROP_ExtensionLine_OverrideWeight_BOOLINT, tlDimStyle_getWeightProp,
                                 tlDimStyle_setWeightProp};
const UnsignedPair TERM_COLOUR = {DIMSTYLE_PROP_Terminator_Color_COLOR, DIMSTYLE_PROP_Terminator_OverrideColor_BOOLINT,
                                  tlDimStyle_getColorProp, tlDimStyle_setColorProp};
const StylePair TERM_STYLE = {DIMSTYLE_PROP_Terminator_LineStyle_LINESTYLE,
                              DIMSTYLE_PROP_Terminator_OverrideLineStyle_BOOLINT, tlDimStyle_getLineStyleProp,
                              tlDimStyle_setLineStyleProp};
const UnsignedPair TERM_WEIGHT = {DIMSTYLE_PROP_Terminator_Weight_WEIGHT,
                                  DIMSTYLE_PROP_Terminator_OverrideWeight_BOOLINT, tlDimStyle_getWeightProp,
                                  tlDimStyle_setWeightProp};
const UnsignedPair TEXT_COLOUR = {DIMSTYLE_PROP_Text_Color_COLOR, DIMSTYLE_PROP_Text_OverrideColor_BOOLINT,
                                  tlDimStyle_getColorProp, tlDimStyle_setColorProp};
// The font's value lies in the General group and its flag in the Text group, unlike the other
// pairs, whose two properties share a group.
const UnsignedPair TEXT_FONT = {DIMSTYLE_PROP_General_Font_FONT, DIMSTYLE_PROP_Text_Font_BOOLINT,
                                tlDimStyle_getFontProp, tlDimStyle_setFontProp};
const UnsignedPair TEXT_WEIGHT = {DIMSTYLE_PROP_Text_Weight_WEIGHT, DIMSTYLE_PROP_Text_OverrideWeight_BOOLINT,
                                  tlDimStyle_getWeightProp, tlDimStyle_setWeightProp};

bool overrideOf(DimensionStyle* style, DimStyleProp prop)
{
    // The preset false is the answer when the read stores nothing; the status is not looked at.
    bool on = false;
    tlDimStyle_getBoolIntProp(style, &on, prop);
    return on;
}

template <typename T>
bool getPair(const OverridePair<T>& pair, T* value)
{
    // The result false has two meanings: the override is off, or there is no active style. In the
    // second case *value keeps what the caller had in it, so callers should preset it.
    DimensionStyle* style = active();
    if (!style)
        return false;
    // A null value is allowed and asks for the flag alone.
    if (value)
        pair.get(style, value, pair.value);
    return overrideOf(style, pair.override);
}

template <typename T>
void setPair(const OverridePair<T>& pair, T value, bool override)
{
    DimensionStyle* style = active();
    if (!style)
        return;
    // The value is stored whatever the flag is: colour 3 with override false writes 3 and switches
    // the flag off. A caller that wants to change only the flag has to pass the current value
    // again.
    pair.set(style, value, pair.value);
    tlDimStyle_setBoolIntProp(style, override, pair.override);
}

// ---- text height and width ---------------------------------------------------------------
struct TextSize
{
    // A distance property is read and written together with a model, so its accessors do not fit
    // the function pointers of OverridePair and text sizes have a table type of their own.
    DimStyleProp size;
    DimStyleProp override;
};
const TextSize TEXT_HEIGHT = {DIMSTYLE_PROP_Text_Height_DISTANCE, DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT};
const TextSize TEXT_WIDTH = {DIMSTYLE_PROP_Text_Width_DISTANCE, DIMSTYLE_PROP_Text_OverrideWidth_BOOLINT};

// Returns the override flag. Unlike getPair, a null value gives false at once, so the flag cannot
// be asked for alone.
bool getTextSize(const TextSize& side, double* value, bool inUors)
{
    DimensionStyle* style = active();
    if (!style || !value)
        return false;
    double uors = 0.0;
    // *value changes only when the distance could be read, while the flag is returned in either
    // case. With 1000 UORs to the unit, a stored 2500 is given as 2500 when inUors is set and as
    // 2.5 otherwise.
    if (tlDimStyle_getDistanceProp(style, &uors, tlDgnModel_getActive(), side.size) == TLLIB_SUCCESS)
        *value = inUors ? uors : uors / tlDgnFile_getUors();
    return overrideOf(style, side.override);
}

void setTextSize(const TextSize& side, double value, bool override, bool inUors)
{
    DimensionStyle* style = active();
    if (!style)
        return;
    // The reverse of getTextSize: with 1000 UORs to the unit, 2.5 is stored as 2500, and a value
    // already in UORs is stored as it is. Both functions must keep using the same factor for a
    // value to survive a round trip.
    tlDimStyle_setDistanceProp(style, inUors ? value : value * tlDgnFile_getUors(), tlDgnModel_getActive(), side.size);
    tlDimStyle_setBoolIntProp(style, override, side.override);
}

// ---- plain values -------------------------------------------------------------------------
double getDouble(DimStyleProp prop)
{
    // The preset -1 is returned when the read stores nothing, so callers can take it as the sign
    // of a missing value.
    double value = -1.0;
    tlDimStyle_getDoubleProp(active(), &value, prop);
    return value;
}

void setDouble(DimStyleProp prop, double value) { tlDimStyle_setDoubleProp(active(), value, prop); }

// The caller chooses the fallback, because some settings answer -1 and others 0 when nothing could
// be read.
int getInteger(DimStyleProp prop, int otherwise)
{
    int value = otherwise;
    tlDimStyle_getIntegerProp(active(), &value, prop);
    return value;
}

void setInteger(DimStyleProp prop, int value) { tlDimStyle_setIntegerProp(active(), value, prop); }

bool getBoolean(DimStyleProp prop)
{
    // A flag that could not be read counts as off and cannot be told from one that is stored as
    // off.
    bool value = false;
    tlDimStyle_getBoolIntProp(active(), &value, prop);
    return value;
}

void setBoolean(DimStyleProp prop, bool value) { tlDimStyle_setBoolIntProp(active(), value, prop); }

// ---- terminator symbols ---------------------------------------------------------------------
constexpr int TERMINATOR_SYMBOL = 1;
// Types other than 1 and 2 have no further data here: for them only the type itself is read or
// written.
constexpr int TERMINATOR_CELL = 2;

// The properties of one terminator. The type decides which of the others matter: character and
// font for a symbol, cellName for a cell.
struct Terminator
{
    DimStyleProp type, character, font, cellName;
};
// Filled in member order: type, character, font, cell name. All four members have the same type,
// so the compiler does not notice a wrong order.
const Terminator ARROW = {DIMSTYLE_PROP_Terminator_ArrowType_INTEGER, DIMSTYLE_PROP_Terminator_ArrowChar_CHAR,
                          DIMSTYLE_PROP_Terminator_ArrowFont_FONT, DIMSTYLE_PROP_Terminator_ArrowCellName_MSWCHAR};
const Terminator STROKE = {DIMSTYLE_PROP_Terminator_StrokeType_INTEGER, DIMSTYLE_PROP_Terminator_StrokeChar_CHAR,
                           DIMSTYLE_PROP_Terminator_StrokeFont_FONT, DIMSTYLE_PROP_Terminator_StrokeCellName_MSWCHAR};
const Terminator ORIGIN = {DIMSTYLE_PROP_Terminator_OriginType_INTEGER, DIMSTYLE_PROP_Terminator_OriginChar_CHAR,
                           DIMSTYLE_PROP_Terminator_OriginFont_FONT, DIMSTYLE_PROP_Terminator_OriginCellName_MSWCHAR};
const Terminator DOT = {DIMSTYLE_PROP_Terminator_DotType_INTEGER, DIMSTYLE_PROP_Terminator_DotChar_CHAR,
                        DIMSTYLE_PROP_Terminator_DotFont_FONT, DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR};
const Terminator NOTE = {DIMSTYLE_PROP_Terminator_NoteType_INTEGER, DIMSTYLE_PROP_Terminator_NoteChar_CHAR,
                         DIMSTYLE_PROP_Terminator_NoteFont_FONT, DIMSTYLE_PROP_Terminator_NoteCellName_MSWCHAR};

constexpr int NAME_LIMIT = 511;  // characters of a name copied into a caller's buffer

// Every output may be null, and outputs that do not belong to the terminator's type keep what the
// caller had in them. The caller should therefore read *type first. TLLIB_SUCCESS says that there
// is an active style, not that every property was read.
int getTerminator(const Terminator& t, int* type, TChar* character, UInt32* font, TChar* cellName)
{
    DimensionStyle* style = active();
    if (!style)
        return TLLIB_ERROR;
    // A type that cannot be read stays 0, which matches neither case below, so only *type is
    // written.
    int kind = 0;
    tlDimStyle_getIntegerProp(style, &kind, t.type);
    if (type)
        *type = kind;
    if (kind == TERMINATOR_SYMBOL) {
        UInt16 code = 0;
        // The caller's buffer needs two units, one for the character and one for the terminator.
        // It is left alone when the property cannot be read.
        if (character && tlDimStyle_getCharProp(style, &code, t.character) == TLLIB_SUCCESS) {
            character[0] = static_cast<TChar>(code);
            character[1] = 0;
        }
        if (font)
            tlDimStyle_getFontProp(style, font, t.font);
    } else if (kind == TERMINATOR_CELL && cellName) {
        // The cell name can have up to NAME_LIMIT characters, so the caller's buffer should hold
        // 512 units with the terminator.
        tlDimStyle_getMSWCharProp(style, cellName, NAME_LIMIT, t.cellName);
    }
    return TLLIB_SUCCESS;
}

// Null arguments mean "leave as it is". That is why the font comes as a pointer: any UInt32 could
// be a font number, so no value is set aside for "unchanged".
int setTerminator(const Terminator& t, int type, const TChar* character, const UInt32* font, const TChar* cellName)
{
    DimensionStyle* style = active();
    if (!style)
        return TLLIB_ERROR;
    // The type is written even when the data for it is missing. Type 1 with a null character and a
    // null font switches to a symbol and keeps the character and font the style already has.
    tlDimStyle_setIntegerProp(style, type, t.type);
    if (type == TERMINATOR_SYMBOL) {
        // Only the first unit is stored: "AB" sets "A". An empty string stores the code 0.
        if (character)
            tlDimStyle_setCharProp(style, static_cast<UInt16>(character[0]), t.character);
        if (font)
            tlDimStyle_setFontProp(style, *font, t.font);
    } else if (type == TERMINATOR_CELL && cellName) {
        // A cell name given with another type is ignored, as are a character or font given with
        // the cell type.
        tlDimStyle_setMSWCharProp(style, cellName, t.cellName);
    }
    return TLLIB_SUCCESS;
}

// ---- text style ----------------------------------------------------------------------------------
const TChar TEXT_STYLE_KEYIN[] = u"DIMSTYLESET TEXT TEXTSTYLE \"%s\"";
// Sent when the caller passes a null name. It is a complete key-in and not a format, so it needs
// no buffer.
const TChar TEXT_STYLE_NONE_KEYIN[] = u"DIMSTYLESET TEXT TEXTSTYLE \"Style (none)\"";

// A double quote would end the key-in's quoted argument, ";" or a line break
// start another key-in.
bool breaksKeyin(const TChar* name) { return tlTChar_strcspn(name, u"\";\r\n") < tlTChar_strlen(name); }

// Leaves a debug message, since the caller gets only TLLIB_ERROR and cannot tell a refused name
// from a key-in that failed.
void logRefusedName(const TChar* name)
{
    const TChar* format = u"Dimension text style: the name \"%s\" holds a double quote, \";\" or a line break; "
                          u"no key-in is sent";
    // The length is measured first because the name has no upper limit at this point; a negative
    // result means the text could not be formatted, and nothing is logged.
    int length = tlTChar_scprintf(format, name);
    if (length < 0)
        return;
    // The string is filled with zeros and has one unit more than the size passed to
    // tlTChar_snprintf. That last unit stays 0 and ends the text.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    tlTChar_snprintf(text.data(), static_cast<size_t>(length), format, name);
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Debug, text.c_str(), nullptr, OUTPUTMESSAGE_ALERT_None);
}

}  // namespace

// ---- a value with its override flag ------------------------------------------------------
bool tlDim_getActiveDimColour(UInt32* colour) { return getPair(DIM_COLOUR, colour); }
// The paired setters differ only in their table entry; setPair does nothing when there is no
// active style.
void tlDim_setActiveDimColour(UInt32 colour, bool override) { setPair(DIM_COLOUR, colour, override); }
bool tlDim_getActiveDimLevel(UInt32* levelId) { return getPair(DIM_LEVEL, levelId); }
void tlDim_setActiveDimLevel(UInt32 levelId, bool override) { setPair(DIM_LEVEL, levelId, override); }
bool tlDim_getActiveDimLineStyle(int* style) { return getPair(DIM_LINE_STYLE, style); }
void tlDim_setActiveDimLineStyle(int style, bool override) { setPair(DIM_LINE_STYLE, style, override); }
bool tlDim_getActiveDimWeight(UInt32* weight) { return getPair(DIM_WEIGHT, weight); }
void tlDim_setActiveDimWeight(UInt32 weight, bool override) { setPair(DIM_WEIGHT, weight, override); }
bool tlDim_getActiveExtColour(UInt32* colour) { return getPair(EXT_COLOUR, colour); }
void tlDim_setActiveExtColour(UInt32 colour, bool override) { setPair(EXT_COLOUR, colour, override); }
bool tlDim_getActiveExtStyle(int* style) { return getPair(EXT_STYLE, style); }
void tlDim_setActiveExtStyle(int style, bool override) { setPair(EXT_STYLE, style, override); }
bool tlDim_getActiveExtWeight(UInt32* weight) { return getPair(EXT_WEIGHT, weight); }
void tlDim_setActiveExtWeight(UInt32 weight, bool override) { setPair(EXT_WEIGHT, weight, override); }
bool tlDim_getActiveTermColour(UInt32* colour) { return getPair(TERM_COLOUR, colour); }
void tlDim_setActiveTermColour(UInt32 colour, bool override) { setPair(TERM_COLOUR, colour, override); }
bool tlDim_getActiveTermStyle(int* style) { return getPair(TERM_STYLE, style); }
void tlDim_setActiveTermStyle(int style, bool override) { setPair(TERM_STYLE, style, override); }
bool tlDim_getActiveTermWeight(UInt32* weight) { return getPair(TERM_WEIGHT, weight); }
void tlDim_setActiveTermWeight(UInt32 weight, bool override) { setPair(TERM_WEIGHT, weight, override); }
bool tlDim_getActiveTextColour(UInt32* colour) { return getPair(TEXT_COLOUR, colour); }
void tlDim_setActiveTextColour(UInt32 colour, bool override) { setPair(TEXT_COLOUR, colour, override); }
bool tlDim_getActiveTextFont(UInt32* font) { return getPair(TEXT_FONT, font); }
void tlDim_setActiveTextFont(UInt32 font, bool override) { setPair(TEXT_FONT, font, override); }
bool tlDim_getActiveTextWeight(UInt32* weight) { return getPair(TEXT_WEIGHT, weight); }
void tlDim_setActiveTextWeight(UInt32 weight, bool override) { setPair(TEXT_WEIGHT, weight, override); }

// ---- text height and width ----------------------------------------------------------------
bool tlDim_getActiveTextHeight(double* value, bool inUors) { return getTextSize(TEXT_HEIGHT, value, inUors); }
// Height and width share one path and differ only in the TextSize entry, so a change to the unit
// handling belongs in getTextSize and setTextSize.
bool tlDim_getActiveTextWidth(double* value, bool inUors) { return getTextSize(TEXT_WIDTH, value, inUors); }
void tlDim_setActiveTextHeight(double value, bool override, bool inUors)
{
    setTextSize(TEXT_HEIGHT, value, override, inUors);
}
void tlDim_setActiveTextWidth(double value, bool override, bool inUors)
{
    setTextSize(TEXT_WIDTH, value, override, inUors);
}

// ---- plain values -------------------------------------------------------------------------
double tlDim_getActiveExtExtent() { return getDouble(DIMSTYLE_PROP_ExtensionLine_Extend_DOUBLE); }
void tlDim_setActiveExtExtent(double value) { setDouble(DIMSTYLE_PROP_ExtensionLine_Extend_DOUBLE, value); }
double tlDim_getActiveExtOffset() { return getDouble(DIMSTYLE_PROP_ExtensionLine_Offset_DOUBLE); }
void tlDim_setActiveExtOffset(double value) { setDouble(DIMSTYLE_PROP_ExtensionLine_Offset_DOUBLE, value); }
double tlDim_getActiveTermHeight() { return getDouble(DIMSTYLE_PROP_Terminator_Height_DOUBLE); }
void tlDim_setActiveTermHeight(double value) { setDouble(DIMSTYLE_PROP_Terminator_Height_DOUBLE, value); }
double tlDim_getActiveTermMinLeader() { return getDouble(DIMSTYLE_PROP_Terminator_MinLeader_DOUBLE); }
void tlDim_setActiveTermMinLeader(double value) { setDouble(DIMSTYLE_PROP_Terminator_MinLeader_DOUBLE, value); }
double tlDim_getActiveTermWidth() { return getDouble(DIMSTYLE_PROP_Terminator_Width_DOUBLE); }
void tlDim_setActiveTermWidth(double value) { setDouble(DIMSTYLE_PROP_Terminator_Width_DOUBLE, value); }
double tlDim_getActiveTextHorizontalMargin() { return getDouble(DIMSTYLE_PROP_Text_HorizontalMargin_DOUBLE); }
void tlDim_setActiveTextHorizontalMargin(double value) { setDouble(DIMSTYLE_PROP_Text_HorizontalMargin_DOUBLE, value); }
double tlDim_getActiveTextVerticalMargin() { return getDouble(DIMSTYLE_PROP_Text_VerticalMargin_DOUBLE); }
void tlDim_setActiveTextVerticalMargin(double value) { setDouble(DIMSTYLE_PROP_Text_VerticalMargin_DOUBLE, value); }
int tlDim_getActiveTermHead() { return getInteger(DIMSTYLE_PROP_Terminator_Arrowhead_INTEGER, -1); }
void tlDim_setActiveTermHead(int value) { setInteger(DIMSTYLE_PROP_Terminator_Arrowhead_INTEGER, value); }
int tlDim_getActiveTextJust() { return getInteger(DIMSTYLE_PROP_Text_Justification_INTEGER, -1); }
void tlDim_setActiveTextJust(int value) { setInteger(DIMSTYLE_PROP_Text_Justification_INTEGER, value); }
// The fallback is 0 here, not -1 as for the arrowhead and the justification, so an unreadable
// location looks like a stored 0.
int tlDim_getActiveTextLocation() { return getInteger(DIMSTYLE_PROP_Text_Location_INTEGER, 0); }
void tlDim_setActiveTextLocation(int value) { setInteger(DIMSTYLE_PROP_Text_Location_INTEGER, value); }
// The int is returned without a cast, so this type has to stay convertible from int; 0 is also the
// answer when the property cannot be read.
DimStyleProp_MLNote_FrameType tlDim_getActiveNotesTextFrame()
{
    return getInteger(DIMSTYLE_PROP_MLNote_FrameType_INTEGER, 0);
}
void tlDim_setActiveNotesTextFrame(DimStyleProp_MLNote_FrameType value)
{
    setInteger(DIMSTYLE_PROP_MLNote_FrameType_INTEGER, value);
}
DimStyleProp_FitOptions tlDim_getActiveTermFitOptions()
{
    return getInteger(DIMSTYLE_PROP_General_FitOption_INTEGER, 0);
}
// The counterpart of tlDim_getActiveTermFitOptions in spite of its name: both use the
// General_FitOption property.
void tlDim_setActiveTermTerm(DimStyleProp_FitOptions value)
{
    setInteger(DIMSTYLE_PROP_General_FitOption_INTEGER, value);
}
bool tlDim_getActiveExtLines() { return getBoolean(DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT); }

int tlDim_setActiveExtLines(bool value)
{
    setBoolean(DIMSTYLE_PROP_ExtensionLine_ShowAny_BOOLINT, value);
    return TLLIB_SUCCESS;
}

double tlDim_getActiveStackOffset()
{
    double value = -1.0;
    tlDimStyle_getDistanceProp(active(), &value, tlDgnModel_getActive(), DIMSTYLE_PROP_General_StackOffset_DISTANCE);
    return value / tlDgnFile_getUors();
}

void tlDim_setActiveStackOffset(double value)
{
    tlDimStyle_setDistanceProp(active(), value, tlDgnModel_getActive(), DIMSTYLE_PROP_General_StackOffset_DISTANCE);
}

// ---- paired values and codes ------------------------------------------------------------------
int tlDim_getActiveAnnotationScale(double* scale, bool* useStyleScale)
{
    DimensionStyle* style = active();
    if (!style)
        return TLLIB_ERROR;
    // Each output is optional, so a caller can ask for one of the two. A value that cannot be read
    // keeps what the caller had in it.
    if (scale)
        tlDimStyle_getDoubleProp(style, scale, DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE);
    if (useStyleScale)
        tlDimStyle_getBoolIntProp(style, useStyleScale, DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT);
    return TLLIB_SUCCESS;
}

int tlDim_setActiveAnnotationScale(double scale, bool useStyleScale)
{
    DimensionStyle* style = active();
    if (!style)
        return TLLIB_ERROR;
    // The scale is stored even when useStyleScale is false; the flag is a separate property and
    // does not clear it.
    tlDimStyle_setDoubleProp(style, scale, DIMSTYLE_PROP_Placement_AnnotationScale_DOUBLE);
    tlDimStyle_setBoolIntProp(style, useStyleScale, DIMSTYLE_PROP_Placement_UseStyleAnnotationScale_BOOLINT);
    return TLLIB_SUCCESS;
}

// Folds two flags into one code: 0 no frame, 1 box, 2 capsule. The capsule is tested first, so a
// style with both flags on answers 2.
int tlDim_getActiveTextFrame()
{
    if (getBoolean(DIMSTYLE_PROP_Text_Capsule_BOOLINT))
        return 2;
    return getBoolean(DIMSTYLE_PROP_Text_Box_BOOLINT) ? 1 : 0;
}

void tlDim_setActiveTextFrame(int frame)
{
    // Both flags are written on each call, so at most one is on afterwards: 0 clears both, 1 sets
    // only the box, and 2 or any other number sets only the capsule. Writing one flag alone could
    // leave the old frame on beside the new one.
    setBoolean(DIMSTYLE_PROP_Text_Capsule_BOOLINT, frame != 0 && frame != 1);
    setBoolean(DIMSTYLE_PROP_Text_Box_BOOLINT, frame == 1);
}

int tlDim_getActiveTextOrient()
{
    // Without an active style the answer is 1; with one it is 2 or 0, taken from the horizontal
    // flag alone. The text location is not looked at.
    if (!active())
        return 1;
    return getBoolean(DIMSTYLE_PROP_Text_Horizontal_BOOLINT) ? 2 : 0;
}

void tlDim_setActiveTextOrient(int orient)
{
    // Code 1 is made of two settings: location 1 and the horizontal flag off. Code 0 only switches
    // the flag off and leaves the location as it was; 2 and other numbers switch it on.
    if (orient == 1)
        tlDim_setActiveTextLocation(1);
    setBoolean(DIMSTYLE_PROP_Text_Horizontal_BOOLINT, orient != 0 && orient != 1);
}

int tlDim_getActiveTerminatorSymbolUniformScale(bool* uniform)
{
    DimensionStyle* style = active();
    if (!style || !uniform)
        return TLLIB_ERROR;
    // *uniform keeps the caller's value when the flag cannot be read, because the status is not
    // passed on. The two errors reported are a missing style and a null pointer.
    tlDimStyle_getBoolIntProp(style, uniform, DIMSTYLE_PROP_Terminator_UniformCellScale_BOOLINT);
    return TLLIB_SUCCESS;
}

int tlDim_setActiveTerminatorSymbolUniformScale(bool uniform)
{
    DimensionStyle* style = active();
    if (!style)
        return TLLIB_ERROR;
    tlDimStyle_setBoolIntProp(style, uniform, DIMSTYLE_PROP_Terminator_UniformCellScale_BOOLINT);
    return TLLIB_SUCCESS;
}

// ---- terminator symbols --------------------------------------------------------------------------
int tlDim_getActiveTerminatorSymbolArrow(int* type, TChar* character, UInt32* font, TChar* cellName)
{
    // The arrow, stroke, origin, dot and note functions differ only in the Terminator entry they
    // pass. The rules for null arguments and buffer sizes are those of getTerminator and
    // setTerminator.
    return getTerminator(ARROW, type, character, font, cellName);
}
int tlDim_setActiveTerminatorSymbolArrow(int type, const TChar* character, const UInt32* font, const TChar* cellName)
{
    return setTerminator(ARROW, type, character, font, cellName);
}
int tlDim_getActiveTerminatorSymbolStroke(int* type, TChar* character, UInt32* font, TChar* cellName)
{
    return getTerminator(STROKE, type, character, font, cellName);
}
int tlDim_setActiveTerminatorSymbolStroke(int type, const TChar* character, const UInt32* font, const TChar* cellName)
{
    return setTerminator(STROKE, type, character, font, cellName);
}
int tlDim_getActiveTerminatorSymbolOrigin(int* type, TChar* character, UInt32* font, TChar* cellName)
{
    return getTerminator(ORIGIN, type, character, font, cellName);
}
int tlDim_setActiveTerminatorSymbolOrigin(int type, const TChar* character, const UInt32* font, const TChar* cellName)
{
    return setTerminator(ORIGIN, type, character, font, cellName);
}
int tlDim_getActiveTerminatorSymbolDot(int* type, TChar* character, UInt32* font, TChar* cellName)
{
    return getTerminator(DOT, type, character, font, cellName);
}
int tlDim_setActiveTerminatorSymbolDot(int type, const TChar* character, const UInt32* font, const TChar* cellName)
{
    return setTerminator(DOT, type, character, font, cellName);
}
int tlDim_getActiveTerminatorSymbolNote(int* type, TChar* character, UInt32* font, TChar* cellName)
{
    return getTerminator(NOTE, type, character, font, cellName);
}
int tlDim_setActiveTerminatorSymbolNote(int type, const TChar* character, const UInt32* font, const TChar* cellName)
{
    return setTerminator(NOTE, type, character, font, cellName);
}

// ---- text style ----------------------------------------------------------------------------------------
int tlDim_setActiveTextStyle(const TChar* name)
{
    // A null name is a request and not an error: it selects no text style. An empty name is not
    // treated this way and goes through the normal key-in.
    if (!name)
        return mdlInput_sendSynchronizedKeyin(TEXT_STYLE_NONE_KEYIN, 1, INPUTQ_EOQ, nullptr) == SUCCESS ? TLLIB_SUCCESS
                                                                                                        : TLLIB_ERROR;
    // The name is placed between quotes in the key-in, so characters that would end the argument
    // or start another command are refused before anything is sent. The whole name is tested,
    // including what the cut to NAME_LIMIT would drop.
    if (breaksKeyin(name)) {
        logRefusedName(name);
        return TLLIB_ERROR;
    }
    // Room for the longest style name: the key-in's words, the name and its
    // quotes.
    TChar styleName[NAME_LIMIT + 1];
    // Longer names are cut to 511 characters first, which bounds the length of the formatted
    // key-in.
    tlString_copyN(styleName, name, NAME_LIMIT);
    // The format takes 32 units with its "%s" and terminator, so the array has 32 + 511 = 543. The
    // longest key-in needs 29 units of fixed text, 511 of name and a terminator, 541 in all, and
    // fits within the 542 passed below.
    TChar keyin[sizeof TEXT_STYLE_KEYIN / sizeof(TChar) + NAME_LIMIT];
    tlTChar_snprintf(keyin, sizeof keyin / sizeof(TChar) - 1, TEXT_STYLE_KEYIN, styleName);
    // The key-in reports the host's own status, which is reduced to success or error here.
    return mdlInput_sendSynchronizedKeyin(keyin, 1, INPUTQ_EOQ, nullptr) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlDim_getActiveTextStyle(TChar* name)
{
    DimensionStyle* style = active();
    int id = 0;
    // The order of the tests matters: the property is read only once the name and the style are
    // known to be there. On any error the caller's buffer is not touched.
    if (!name || !style ||
        tlDimStyle_getIntegerProp(style, &id, DIMSTYLE_PROP_Text_TextStyleID_INTEGER) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The style stores only an id, so the name is looked up in the active model. The lookup gives
    // an object that has to be freed below.
    DgnTextStyle* textStyle = mdlTextStyle_getById(static_cast<UInt32>(id), mdlModelRef_getActive());
    if (!textStyle)
        return TLLIB_ERROR;
    // The name is copied while the text style still exists; freeing it first could leave the
    // source pointer dangling. The caller's buffer needs room for 511 characters and the
    // terminator.
    tlString_copyN(name, mdlTextStyle_getName(textStyle), NAME_LIMIT);
    mdlTextStyle_free(textStyle);
    return TLLIB_SUCCESS;
}

// ---- the active style by name ---------------------------------------------------------------------------
int tlDim_setDimStyleByName(const TChar* name)
{
    if (!name)
        return TLLIB_ERROR;
    // The unique_ptr owns the style that was found and deletes it on return, after SetActive has
    // used it by reference.
    std::unique_ptr<DimensionStyle> style = DimensionStyle::GetByName(name, nullptr, DIMSTYLE_SEARCH_Both);
    if (!style)
        return TLLIB_ERROR;
    // The status of SetActive is returned as it is, so errors other than TLLIB_ERROR can come from
    // here.
    return DimensionStyle::SetActive(*style);
}
