// featureSettings: a feature's settings as the host's active settings and
// back, and the conformance of the active settings to a feature.
#include "featureSettings.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "ActiveParams.h"
#include "commandNumbers.h"
#include "comSymbValues.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureKeyin.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlLevel.h"
#include "mdlLineStyle.h"
#include "mdlParamsActive.h"
#include "msTcb.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDimActive.h"
#include "tlLevel.h"
#include "tlLineStyle.h"
#include "tlParams.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlSymbText.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTextStyle.h"

namespace {
// Feature records keep pattern angles in degrees while the tcb holds radians, so setPattern
// multiplies by this factor: 45 degrees becomes about 0.7854.
constexpr double PI_OVER_180 = M_PI / 180.0;
// The inverse factor, used by readPattern: a tcb angle of about 1.5708 radians is stored as 90
// degrees.
constexpr double D180_OVER_PI = 180.0 / M_PI;

// The host's active parameters by number, as the settings use them.
constexpr int PARAM_COLOUR = 1;
constexpr int PARAM_LINESTYLE = 3;
constexpr int PARAM_WEIGHT = 4;
constexpr int PARAM_ANGLE = 6;
constexpr int PARAM_FONT = 7;
constexpr int PARAM_TEXT_HEIGHT = 10;
constexpr int PARAM_TEXT_WIDTH = 11;
constexpr int PARAM_CELL = 15;
constexpr int PARAM_LINE_SPACING = 17;
constexpr int PARAM_TERMINATOR_CELL = 18;
constexpr int PARAM_POINT_CELL = 25;
constexpr int PARAM_PATTERN_POINT = 28;
constexpr int PARAM_PATTERN_SCALE = 29;
constexpr int PARAM_PATTERN_CELL = 30;
constexpr int PARAM_CLASS = 33;
constexpr int PARAM_FILL = 37;
constexpr int PARAM_CELL_SCALE = 38;
constexpr int PARAM_TERMINATOR_SCALE = 39;
// Parameters 3, 44 and 45 work together. A custom line style is made active by its name through
// 44, an ordinary one by its number through 3, and the scale of a custom style travels in the
// parameter record of 45.
constexpr int PARAM_LINESTYLE_NAME = 44;
constexpr int PARAM_LINESTYLE_PARAMS = 45;
constexpr int PARAM_FILL_COLOUR = 46;
constexpr int PARAM_GRAPHIC_GROUP = 59;
constexpr int PARAM_TEXT_STYLE = 73;

// Line-style modifier bit: the parameters carry a scale.
constexpr UInt32 LINESTYLE_MOD_SCALE = 0x1;

// What a cell usage makes of the cell values: the parameter that takes the
// cell name, and how the scale and the angle travel.
enum class CellScaleAs
{
    Point,       // the cell-scale point (38)
    ThreeTimes,  // one double set with X, Y and Z in turn
};
// One row per cell usage, shared by setCell and readCell, so that writing and reading a usage go
// through the same host parameters. A change to a row therefore alters both directions at once.
struct CellUsage
{
    int usage;
    int nameParam;
    CellScaleAs scaleAs;
    int scaleParam;
    bool anglePoint;  // the angle point (28) in place of the angle (6)
};
// Usages 0, 4 and 5 share the active cell, its scale point and the plain angle. Usage 1 is the one
// row with the angle point, and usages 1 and 3 take a single scale number where the others take a
// point.
constexpr CellUsage CELL_USAGES[] = {
    {0, PARAM_CELL, CellScaleAs::Point, PARAM_CELL_SCALE, false},
    {4, PARAM_CELL, CellScaleAs::Point, PARAM_CELL_SCALE, false},
    {5, PARAM_CELL, CellScaleAs::Point, PARAM_CELL_SCALE, false},
    {1, PARAM_PATTERN_CELL, CellScaleAs::ThreeTimes, PARAM_PATTERN_SCALE, true},
    {2, PARAM_POINT_CELL, CellScaleAs::Point, PARAM_CELL_SCALE, false},
    {3, PARAM_TERMINATOR_CELL, CellScaleAs::ThreeTimes, PARAM_TERMINATOR_SCALE, false},
};

// Looks the usage up by value, not by position, so the table's order is free. An unknown usage
// gives null, which the callers must test: setCell then skips the scale step and readCell leaves
// the record as it is.
const CellUsage* cellUsageOf(int usage)
{
    for (const CellUsage& u : CELL_USAGES)
        if (u.usage == usage)
            return &u;
    return nullptr;
}

// The status of the last host call that reports one: each such call is
// written "status << call", which also gives the call's own status.
struct Status
{
    // Starts as success, so a settings record with no toggles on reports success although no host
    // call was made.
    int last = TLLIB_SUCCESS;
    // Each call overwrites the one before, so a failure followed by a successful call is no longer
    // seen in last. The returned value is what setCell tests to react to one particular call.
    int operator<<(int status) { return last = status; }
};

double uorsPerMaster() { return tlDgnFile_getUors(); }

bool drawingScaleOn() { return gSettings.UseScale != 0; }

// Gives a factor that can be multiplied or divided by without a further test: a switched-off scale
// and a stored scale of 0 both become 1.0. With the scale on and ActiveScale at 50, the result is
// 50.
double effectiveDrawingScale()
{
    return drawingScaleOn() && gSettings.ActiveScale != 0.0 ? gSettings.ActiveScale : 1.0;
}

// ---- making settings active ----------------------------------------------------------------

void setSymbology(const TLLIB_SYMBOLOGYDIALOG* settings, Status& status)
{
    // A value reaches the host only when its toggle is on. For a toggle that is off, the host's
    // current active value stays as the user left it.
    const ELEMENT_SYMBOLOGY& y = settings->symbology;
    if (settings->colourToggle)
        status << tlParams_setActiveUInteger(y.colour, PARAM_COLOUR);
    if (settings->weightToggle)
        status << tlParams_setActiveUInteger(y.weight, PARAM_WEIGHT);
    if (settings->lineStyleToggle) {
        if (tlSymb_isCustomLineStyle(y.lineStyle)) {
            // A custom style is passed on by name. The branch for ordinary styles below has to
            // turn the name into a number first, looked up in the active model.
            status << tlParams_setActiveChar(y.lineStyle, PARAM_LINESTYLE_NAME);
            if (settings->lineStyleScaleToggle) {
                LineStyleParams params{};
                // The host's record is read before it is changed, so that the modifiers and values
                // other than the scale go back as they were. Writing back a freshly zeroed record
                // would reset them.
                status << tlParams_getActiveLineStyleParams(&params, PARAM_LINESTYLE_PARAMS);
                // The record keeps no switch that makes the line-style scale
                // follow the drawing scale: the scale is set as stored.
                params.scale = y.lineStyleScale;
                // The modifier bit says whether the scale counts. A stored scale of 0 or below
                // clears the bit, so the style is drawn without a scale of its own; a stored 2.5
                // sets it.
                if (params.scale > 0.0)
                    params.modifiers |= LINESTYLE_MOD_SCALE;
                else
                    params.modifiers &= ~LINESTYLE_MOD_SCALE;
                status << tlParams_setActiveLineStyleParams(&params, PARAM_LINESTYLE_PARAMS);
            }
        } else
            status << tlParams_setActiveInteger(tlLineStyle_getNumberFromName(tlConv_fromNarrow(y.lineStyle).c_str(),
                                                                              tlDgnFile_getActiveModel(), false),
                                                PARAM_LINESTYLE);
    }
    if (settings->classToggle)
        status << tlParams_setActiveUInteger(UInt32(y.elmClass), PARAM_CLASS);
    if (settings->graphicGroupToggle)
        status << tlParams_setActiveUInteger(UInt32(y.graphicGroup), PARAM_GRAPHIC_GROUP);
    if (settings->levelToggle) {
        std::u16string level = tlConv_fromNarrow(y.levelName);
        // The level call reports in the host's own status values, which are mapped here to the two
        // library statuses that the rest of this code compares with.
        status << (mdlLevel_setActiveByName(tlDgnFile_getActiveModel(), level.c_str()) == SUCCESS ? TLLIB_SUCCESS
                                                                                                  : TLLIB_ERROR);
    }
}

// Passes on the text attributes whose toggle is on, and most of them only when the matching
// comSymb_allow test also agrees. Sizes and line spacing are multiplied by the UORs per master
// unit and by factor: a height of 2.5 with 1000 UORs and a factor of 50 is set as 125000.
void setText(const TLLIB_SYMBOLOGYDIALOG* settings, double factor, Status& status)
{
    const ELEMENT_SYMBOLOGY& y = settings->symbology;
    const double uors = uorsPerMaster();
    if (settings->fontToggle && comSymb_allowTextFont(settings))
        status << tlParams_setActiveUInteger(UInt32(tlText_getFontNumFromName(tlConv_fromNarrow(y.fontName).c_str())),
                                             PARAM_FONT);
    if (settings->textStyleToggle) {
        // The text style goes to two places, the active dimension settings and the active text
        // parameter. For the latter, the name that stands for no style is not looked up but takes
        // its own call.
        status << tlDim_setActiveTextStyle(tlConv_fromNarrow(y.textStyle).c_str());
        if (comSymb_textStyleIsNoneA(y.textStyle))
            status << tlTextStyle_setActiveNone();
        else
            status << tlParams_setActiveChar(y.textStyle, PARAM_TEXT_STYLE);
    }
    // Sizes are held in UORs by the host, kept in master units by features.
    if (comSymb_allowTextSize(settings)) {
        if (settings->textWidthToggle)
            status << tlParams_setActiveDouble(y.textWidth * uors * factor, PARAM_TEXT_WIDTH);
        if (settings->textHeightToggle)
            status << tlParams_setActiveDouble(y.textHeight * uors * factor, PARAM_TEXT_HEIGHT);
    }
    if (settings->lineSpacingToggle) {
        // One toggle governs both the spacing distance and its type, but each has its own
        // permission test, so one can be set without the other.
        if (comSymb_allowTextSpacing(settings))
            status << tlParams_setActiveDouble(uors * y.lineSpacing * factor, PARAM_LINE_SPACING);
        if (comSymb_allowTextSpacingType(settings))
            status << tlText_setActiveLineSpaceType(DgnLineSpacingType(y.lineSpacingType));
    }
    if (settings->slantToggle && comSymb_allowTextSlant(settings))
        status << tlText_setActiveSlant(y.textSlant);
}

void warnCellNotSet(const char* cellName)
{
    std::u16string name = tlConv_fromNarrow(cellName);
    // The buffer is zeroed and the print is given one character less than its size, so the text
    // stays terminated even when a long cell name fills it.
    TChar text[2 * TLCELL_NAME_SIZE] = {};
    tlTChar_snprintf(text, 2 * TLCELL_NAME_SIZE - 1,
                     u"WARNING: Couldn't set the active cell to:\n '%s'.\n\nThis cell could not be found.",
                     name.c_str());
    errorMsg_logMessage(text, -97, MSGBOX_ICON_Warning, ACTIONBUTTON_OK);
}

// Sends X, Y and Z either as one point or as three successive writes to the same parameter. In the
// second form the order matters: with a scale of 1, 1, 2 the parameter is written last with 2, the
// Z value.
void setCellScale(const CellUsage& usage, const ELEMENT_SYMBOLOGY& y, Status& status)
{
    if (usage.scaleAs == CellScaleAs::Point) {
        DPoint3d scale{y.cellScale[0], y.cellScale[1], y.cellScale[2]};
        status << tlParams_setActiveDPoint3d(&scale, usage.scaleParam);
        return;
    }
    for (double value : y.cellScale)
        status << tlParams_setActiveDouble(value, usage.scaleParam);
}

// Works in two steps. The name and angle toggles first set the plain active cell and angle. Then,
// if any cell scale toggle is on, the usage's row sends name, angle and scale to the parameters of
// that usage. For usage 3 the name goes to 18, the angle to 6 and the scale to 39.
void setCell(const TLLIB_SYMBOLOGYDIALOG* settings, Status& status)
{
    const ELEMENT_SYMBOLOGY& y = settings->symbology;
    // The toggle is tested first, so the call and the warning are both skipped when the feature
    // sets no cell name. The warning does not stop the remaining settings from being made active.
    if (settings->cellNameToggle && (status << tlParams_setActiveChar(y.cellName, PARAM_CELL)) != TLLIB_SUCCESS)
        warnCellNotSet(y.cellName);
    if (settings->angleToggle)
        status << tlParams_setActiveDouble(y.angleZ, PARAM_ANGLE);
    const CellUsage* usage = cellUsageOf(settings->cellUsage);
    // One scale toggle is enough to send all three scale values, the name and the angle, whatever
    // the cell name and angle toggles say. An unknown usage sends none of them here.
    if (usage && (settings->cellScaleXToggle || settings->cellScaleYToggle || settings->cellScaleZToggle)) {
        status << tlParams_setActiveChar(y.cellName, usage->nameParam);
        // With the angle point all three rotation angles are passed on; the other usages carry
        // only the Z angle.
        if (usage->anglePoint) {
            DPoint3d point{y.angleX, y.angleY, y.angleZ};
            status << tlParams_setActiveDPoint3d(&point, PARAM_PATTERN_POINT);
            setCellScale(*usage, y, status);
        } else if (usage->scaleAs == CellScaleAs::Point) {
            setCellScale(*usage, y, status);
            status << tlParams_setActiveDouble(y.angleZ, PARAM_ANGLE);
        } else {
            status << tlParams_setActiveDouble(y.angleZ, PARAM_ANGLE);
            setCellScale(*usage, y, status);
        }
    }
    if (settings->cellLibraryToggle)
        status << tlCell_attachLibrary(nullptr, tlConv_fromNarrow(y.cellLibrary).c_str(), nullptr, false, false);
}

// Fill state and fill colour have separate toggles, so a feature can fix the colour and leave the
// choice between filled and unfilled to the user.
void setFill(const TLLIB_SYMBOLOGYDIALOG* settings, Status& status)
{
    if (settings->fillToggle)
        status << tlParams_setActiveUInteger(UInt32(settings->symbology.isFilled), PARAM_FILL);
    if (settings->fillColourToggle)
        status << tlParams_setActiveUInteger(settings->symbology.fillColour, PARAM_FILL_COLOUR);
}

// ---- the active dimension style -----------------------------------------------------------

int lineStyleNumber(const char* name)
{
    // The last argument and the active model are the same as in setSymbology's lookup, so a name
    // resolves to the same number in both places.
    return tlLineStyle_getNumberFromName(tlConv_fromNarrow(name).c_str(), tlDgnFile_getActiveModel(), false);
}

// Selects the named style first and then puts the feature's own values on top of it. In the
// opposite order, choosing the style would replace the values just set. The extension-line,
// terminator and dimension-text setters rely on the same order and must run after this one.
void setDimensionStyle(const TLLIB_SYMBOLOGYDIALOG* settings, double factor, Status& status)
{
    const ELEMENT_SYMBOLOGY& y = settings->symbology;
    // The name "Style (none)" is compared without regard to case and is not looked up; the host's
    // active dimension style then stays in force and receives the overrides.
    if (settings->dimStyleToggle && tlStringMatch_cmpNoCaseA(y.dimStyle, "Style (none)") != 0)
        status << tlDim_setDimStyleByName(tlConv_fromNarrow(y.dimStyle).c_str());
    if (settings->annotationScaleOverrideToggle)
        status << tlDim_setActiveAnnotationScale(y.dimAnnotationScale, y.dimUseStyleAnnotationScale != 0);
    if (settings->stackOffsetToggle)
        tlDim_setActiveStackOffset(y.dimStackOffset * factor);
    // The dimension line takes the feature's symbology and level.
    if (settings->colourToggle)
        tlDim_setActiveDimColour(y.colour, true);
    if (settings->weightToggle)
        tlDim_setActiveDimWeight(y.weight, true);
    if (settings->lineStyleToggle)
        tlDim_setActiveDimLineStyle(lineStyleNumber(y.lineStyle), true);
    // The dimension level is set by id, so the name must first be found from the active model.
    // When it is not found, the active dimension level stays as it is and the status is not
    // touched.
    UInt32 level = 0;
    if (settings->levelToggle &&
        tlLevel_getIdFromNameExt(&level, tlConv_fromNarrow(y.levelName).c_str(), tlDgnFile_getActiveModel(), nullptr,
                                 false, false) == TLLIB_SUCCESS)
        tlDim_setActiveDimLevel(level, false);
}

// Distances are multiplied by factor alone, without the UORs per master unit that setText uses for
// text sizes. Colours, weights and styles take no factor.
void setExtensionLines(const TLLIB_SYMBOLOGYDIALOG* settings, double factor, Status& status)
{
    const ELEMENT_SYMBOLOGY& y = settings->symbology;
    if (settings->extensionColourToggle)
        tlDim_setActiveExtColour(y.dimExtLineColour, true);
    if (settings->extensionWeightToggle)
        tlDim_setActiveExtWeight(y.dimExtLineWeight, true);
    if (settings->extensionStyleToggle)
        tlDim_setActiveExtStyle(lineStyleNumber(y.dimExtLineStyle), true);
    if (settings->extensionLinesToggle)
        status << tlDim_setActiveExtLines(y.dimExtLinesShown != 0);
    if (settings->extensionOffsetToggle)
        tlDim_setActiveExtOffset(y.dimExtLineOffset * factor);
    if (settings->extensionExtensionToggle)
        tlDim_setActiveExtExtent(y.dimExtLineExtend * factor);
}

// Takes no Status because the setters' results are not collected here, so a terminator value that
// the host refuses does not show in the result of featureSettings_setActive.
void setTerminators(const TLLIB_SYMBOLOGYDIALOG* settings, double factor)
{
    const ELEMENT_SYMBOLOGY& y = settings->symbology;
    if (settings->terminatorFitToggle)
        tlDim_setActiveTermTerm(DimStyleProp_FitOptions(y.dimFitOption));
    if (settings->arrowHeadToggle)
        tlDim_setActiveTermHead(int(y.dimArrowhead));
    if (settings->terminatorWidthToggle)
        tlDim_setActiveTermWidth(y.dimTermWidth * factor);
    if (settings->terminatorHeightToggle)
        tlDim_setActiveTermHeight(y.dimTermHeight * factor);
    if (settings->minimumLeaderToggle)
        tlDim_setActiveTermMinLeader(y.dimMinLeader * factor);
    if (settings->terminatorColourToggle)
        tlDim_setActiveTermColour(y.dimTermColour, true);
    if (settings->terminatorWeightToggle)
        tlDim_setActiveTermWeight(y.dimTermWeight, true);
    if (settings->terminatorStyleToggle)
        tlDim_setActiveTermStyle(lineStyleNumber(y.dimTermStyle), true);
}

// The five terminator symbols, each with its own toggle, record and host
// setter and getter.
typedef int (*SymbolSetter)(int, const TChar*, const UInt32*, const TChar*);
// The getter mirrors the setter argument for argument: type, character, font, cell. Both need
// signatures that fit these typedefs for a function to be entered in the table.
typedef int (*SymbolGetter)(int*, TChar*, UInt32*, TChar*);
struct TerminatorSymbol
{
    // Toggle and record are pointers to members, so one loop can handle five differently named
    // fields. They are applied to a settings record with ->* or .*, as in setTerminatorSymbols and
    // readTerminatorSymbols.
    int32_t TLLIB_SYMBOLOGYDIALOG::*toggle;
    DIM_TERMINATOR_SYMBOL ELEMENT_SYMBOLOGY::*record;
    SymbolSetter set;
    SymbolGetter get;
};
// In the order the active style is read: arrow, origin, stroke, dot, note.
const TerminatorSymbol TERMINATOR_SYMBOLS[] = {
    {&TLLIB_SYMBOLOGYDIALOG::arrowSymbolToggle, &ELEMENT_SYMBOLOGY::dimArrow, tlDim_setActiveTerminatorSymbolArrow,
     tlDim_getActiveTerminatorSymbolArrow},
    {&TLLIB_SYMBOLOGYDIALOG::originSymbolToggle, &ELEMENT_SYMBOLOGY::dimOrigin, tlDim_setActiveTerminatorSymbolOrigin,
     tlDim_getActiveTerminatorSymbolOrigin},
    {&TLLIB_SYMBOLOGYDIALOG::strokeSymbolToggle, &ELEMENT_SYMBOLOGY::dimStroke, tlDim_setActiveTerminatorSymbolStroke,
     tlDim_getActiveTerminatorSymbolStroke},
    {&TLLIB_SYMBOLOGYDIALOG::dotSymbolToggle, &ELEMENT_SYMBOLOGY::dimDot, tlDim_setActiveTerminatorSymbolDot,
     tlDim_getActiveTerminatorSymbolDot},
    {&TLLIB_SYMBOLOGYDIALOG::noteSymbolToggle, &ELEMENT_SYMBOLOGY::dimNote, tlDim_setActiveTerminatorSymbolNote,
     tlDim_getActiveTerminatorSymbolNote},
};

// Walks the table and sends the symbols whose toggle is on. The cell name is converted in a
// temporary string that lives until the end of the call.
void setTerminatorSymbols(const TLLIB_SYMBOLOGYDIALOG* settings, Status& status)
{
    bool any = false;
    for (const TerminatorSymbol& symbol : TERMINATOR_SYMBOLS) {
        if (!(settings->*symbol.toggle))
            continue;
        any = true;
        const DIM_TERMINATOR_SYMBOL& record = settings->symbology.*symbol.record;
        // The record keeps a single character but the setter takes a string, so a terminating zero
        // is added.
        const TChar character[2] = {TChar(record.symbolChar), 0};
        status << symbol.set(record.symbolType, character, &record.symbolFont,
                             tlConv_fromNarrow(record.symbolCell).c_str());
    }
    // The uniform cell scale is one setting for the whole dimension style, not one per symbol. It
    // is therefore set once after the loop, and left alone when the feature sets no symbol.
    if (any) {
        ELEMENT_SYMBOLOGY copy = settings->symbology;
        status << tlDim_setActiveTerminatorSymbolUniformScale(copy.dimTermCellScale != 0);
    }
}

// The permission tests for font and size concern text features; a feature of dimension type passes
// them regardless, since its text belongs to the dimension. The toggles are still needed in both
// cases. Margins and sizes take factor, the enumerated choices are passed on as they are.
void setDimensionText(const TLLIB_SYMBOLOGYDIALOG* settings, double factor)
{
    const ELEMENT_SYMBOLOGY& y = settings->symbology;
    const bool dimension = settings->featureType == FEATURE_TYPE_DIMENSION;
    if (settings->textOrientationToggle)
        tlDim_setActiveTextOrient(int(y.dimTextHorizontal));
    if (settings->textLocationToggle)
        tlDim_setActiveTextLocation(int(y.dimTextLocation));
    if (settings->dimJustificationToggle)
        tlDim_setActiveTextJust(int(y.dimTextJustification));
    if (settings->textFrameToggle)
        tlDim_setActiveTextFrame(int(y.dimTextFrame));
    if (settings->notesTextFrameToggle)
        tlDim_setActiveNotesTextFrame(DimStyleProp_MLNote_FrameType(y.dimNoteFrame));
    if (settings->leftMarginToggle)
        tlDim_setActiveTextHorizontalMargin(y.dimTextMarginH * factor);
    if (settings->lowerMarginToggle)
        tlDim_setActiveTextVerticalMargin(y.dimTextMarginV * factor);
    if (settings->dimFontToggle && (comSymb_allowTextFont(settings) || dimension))
        tlDim_setActiveTextFont(UInt32(tlText_getFontNumFromName(tlConv_fromNarrow(y.dimFont).c_str())), true);
    if (settings->dimTextColourToggle)
        tlDim_setActiveTextColour(y.dimTextColour, true);
    if (settings->dimTextWeightToggle)
        tlDim_setActiveTextWeight(y.dimTextWeight, true);
    if (comSymb_allowTextSize(settings) || dimension) {
        if (settings->dimTextWidthToggle)
            tlDim_setActiveTextWidth(y.dimTextWidth * factor, true, false);
        if (settings->dimTextHeightToggle)
            tlDim_setActiveTextHeight(y.dimTextHeight * factor, true, false);
    }
}

// Hatch and pattern values by pattern kind: 0 hatch, 1 cross hatch, 2 area
// pattern, 3 linear pattern. Distances go to tcb in UORs, angles in radians.
void setPattern(const TLLIB_SYMBOLOGYDIALOG* settings, Status& status)
{
    // The pattern kind decides which tcb fields are written, so a value that has no meaning for
    // the kind leaves the tcb untouched. Kind 3 uses neither spacing nor angle here, only the cell
    // and the scale. With 10000 UORs per master unit, a cross hatch of spacings 0.5 and 1 writes
    // 5000 and 10000.
    const ELEMENT_SYMBOLOGY& y = settings->symbology;
    const double uors = uorsPerMaster();
    const int kind = y.patternKind;
    if (settings->hatchSpacingToggle) {
        if (kind == 0 || kind == 1)
            tcb->hatchDistance1 = uors * y.patternSpacing1;
        if (kind == 1)
            tcb->hatchDistance2 = uors * y.patternSpacing2;
        if (kind == 2) {
            tcb->areaPatternDistance1 = uors * y.patternSpacing1;
            tcb->areaPatternDistance2 = uors * y.patternSpacing2;
        }
    }
    if (settings->hatchAngleToggle) {
        if (kind == 0 || kind == 1)
            tcb->hatchAngle1 = y.patternAngle1 * PI_OVER_180;
        if (kind == 1)
            tcb->hatchAngle2 = y.patternAngle2 * PI_OVER_180;
        if (kind == 2)
            tcb->areaPatternAngle = y.patternAngle1 * PI_OVER_180;
    }
    // An empty cell name is not sent, so the host keeps the pattern cell it has even though the
    // toggle is on.
    if (settings->patternCellToggle && (kind == 2 || kind == 3) && y.patternCell[0])
        status << tlParams_setActiveChar(y.patternCell, PARAM_PATTERN_CELL);
    if (settings->patternScaleToggle)
        tcb->patternScale = y.patternScale;
}

// ---- reading the active settings -------------------------------------------------------------

void readLineStyleName(ELEMENT_SYMBOLOGY& y, int styleNumber)
{
    // The name parameter is asked first. When it fails or comes back empty, the name is derived
    // from the style number that the caller has read.
    char name[ACTIVEPARAM_STRING_SIZE] = {};
    if (tlParams_getActiveChar(name, int(sizeof(name)), PARAM_LINESTYLE_NAME) != TLLIB_SUCCESS || !name[0])
        tlLineStyle_getNameFromNumberA(name, styleNumber, tlDgnFile_getActiveModel());
    tlString_copyNA(y.lineStyle, name, int(sizeof(y.lineStyle)) - 1);
}

// When the host reports no active level, the name stays empty and the record's level name is
// overwritten with that empty name, not left at its former value.
void readActiveLevelName(ELEMENT_SYMBOLOGY& y)
{
    LevelId level = 0;
    TChar name[TLLEVEL_NAME_SIZE] = {};
    if (mdlLevel_getActive(&level) == SUCCESS)
        tlLevel_getNameFromId(name, level, tlDgnFile_getActiveModel(), false, false);
    // The level field holds 1024 bytes: a longer name is cut at its last
    // whole character.
    tlConv_toNarrowN(y.levelName, sizeof(y.levelName), name);
}

// The reverse of setText for units: UORs are divided by the UORs per master unit, so 125000 with
// 1000 gives 125. The factor used when setting is not undone here; feature_getActiveSettings deals
// with the drawing scale afterwards.
void readText(ELEMENT_SYMBOLOGY& y)
{
    const double uors = uorsPerMaster();
    UInt32 font = 0;
    tlParams_getActiveUInteger(&font, PARAM_FONT);
    tlText_getFontNameFromNumA(y.fontName, int(font), tlDgnFile_getActiveModel());
    char style[ACTIVEPARAM_STRING_SIZE] = {};
    tlParams_getActiveChar(style, int(sizeof(style)), PARAM_TEXT_STYLE);
    // An empty active text style is stored as "Style (none)", so the record holds a readable name
    // in place of an empty one.
    tlString_copyNA(y.textStyle, style[0] ? style : "Style (none)", int(sizeof(y.textStyle)) - 1);
    double value = 0.0;
    tlParams_getActiveDouble(&value, PARAM_TEXT_WIDTH);
    // Without a positive UOR count the raw value is kept, which avoids a division by zero. The
    // value is reset to 0 before each later read so that a read that fails cannot leave the
    // previous size in its place.
    y.textWidth = uors > 0.0 ? value / uors : value;
    value = 0.0;
    tlParams_getActiveDouble(&value, PARAM_TEXT_HEIGHT);
    y.textHeight = uors > 0.0 ? value / uors : value;
    value = 0.0;
    tlParams_getActiveDouble(&value, PARAM_LINE_SPACING);
    y.lineSpacing = uors > 0.0 ? value / uors : value;
    tlText_getActiveSlant(&y.textSlant);
    y.lineSpacingType = UInt32(tlText_getActiveLineSpaceType());
}

// The usage in body selects the host parameters, so it must be set before the call;
// featureSettings_matchActive copies it from the feature for this reason. Without a known usage,
// name, angles and scale keep what the record had.
void readCell(const TLLIB_SYMBOLOGYDIALOG& body, ELEMENT_SYMBOLOGY& y)
{
    const CellUsage* usage = cellUsageOf(body.cellUsage);
    if (!usage)
        return;
    tlParams_getActiveChar(y.cellName, int(sizeof(y.cellName)), usage->nameParam);
    if (usage->anglePoint) {
        DPoint3d point{};
        tlParams_getActiveDPoint3d(&point, PARAM_PATTERN_POINT);
        y.angleX = point.x;
        y.angleY = point.y;
        y.angleZ = point.z;
    } else
        tlParams_getActiveDouble(&y.angleZ, PARAM_ANGLE);
    if (usage->scaleAs == CellScaleAs::Point) {
        DPoint3d scale{};
        tlParams_getActiveDPoint3d(&scale, usage->scaleParam);
        y.cellScale[0] = scale.x;
        y.cellScale[1] = scale.y;
        y.cellScale[2] = scale.z;
        return;
    }
    // These usages hold one number for the scale, so X, Y and Z receive the same value: an active
    // scale of 2 reads back as 2, 2, 2.
    double scale = 0.0;
    tlParams_getActiveDouble(&scale, usage->scaleParam);
    y.cellScale[0] = y.cellScale[1] = y.cellScale[2] = scale;
}

// The name is fetched into a buffer of the library's full name size and then copied with a limit
// of size less one, because the target field may have a different length.
void lineStyleName(char* out, size_t size, int number)
{
    char name[TLLINESTYLE_NAME_SIZE] = {};
    tlLineStyle_getNameFromNumberA(name, number, tlDgnFile_getActiveModel());
    tlString_copyNA(out, name, int(size) - 1);
}

// The dimension line's level and symbology of the active dimension style;
// each toggle tells whether the style overrides that value.
void readDimensionSymbology(TLLIB_SYMBOLOGYDIALOG& body)
{
    ELEMENT_SYMBOLOGY& y = body.symbology;
    UInt32 level = 0;
    // The getter delivers two things at once: the value through its argument and, as its result,
    // whether the style overrides it. The result becomes the toggle.
    body.levelToggle = tlDim_getActiveDimLevel(&level);
    TChar name[TLLEVEL_NAME_SIZE] = {};
    tlLevel_getNameFromId(name, level, tlDgnFile_getActiveModel(), false, false);
    // The level field holds 1024 bytes: a longer name is cut at its last
    // whole character.
    tlConv_toNarrowN(y.levelName, sizeof(y.levelName), name);
    body.colourToggle = tlDim_getActiveDimColour(&y.colour);
    body.weightToggle = tlDim_getActiveDimWeight(&y.weight);
    int style = 0;
    body.lineStyleToggle = tlDim_getActiveDimLineStyle(&style);
    lineStyleName(y.lineStyle, sizeof(y.lineStyle), style);
}

// Reads the five symbols in table order. The font starts from the record's own value, so it is
// kept when the getter does not write one.
void readTerminatorSymbols(ELEMENT_SYMBOLOGY& y)
{
    for (const TerminatorSymbol& symbol : TERMINATOR_SYMBOLS) {
        DIM_TERMINATOR_SYMBOL& record = y.*symbol.record;
        int type = 0;
        TChar character[2] = {};
        TChar cell[TLCELL_NAME_SIZE] = {};
        UInt32 font = record.symbolFont;
        symbol.get(&type, character, &font, cell);
        record.symbolType = type;
        record.symbolChar = uint8_t(character[0]);
        record.symbolFont = font;
        // The terminator's cell field holds 512 bytes: a longer name is cut at
        // its last whole character.
        tlConv_toNarrowN(record.symbolCell, sizeof(record.symbolCell), cell);
    }
    // The uniform scale is taken over only when the read succeeds; otherwise the record's earlier
    // value stands.
    bool uniform = false;
    if (tlDim_getActiveTerminatorSymbolUniformScale(&uniform) == TLLIB_SUCCESS)
        y.dimTermCellScale = uniform ? 1 : 0;
}

// Fills the dimension part of the record and, for the values the style can override, sets the
// toggle from the getter's result. Several of those toggles are provisional:
// settleDimensionToggles gives them their final values and must run after this.
void readDimensionStyle(TLLIB_SYMBOLOGYDIALOG& body)
{
    ELEMENT_SYMBOLOGY& y = body.symbology;
    // The feature keeps the stack offset in UORs, as its setter passes it on.
    y.dimStackOffset = tlDim_getActiveStackOffset() * uorsPerMaster();
    body.extensionColourToggle = tlDim_getActiveExtColour(&y.dimExtLineColour);
    body.extensionWeightToggle = tlDim_getActiveExtWeight(&y.dimExtLineWeight);
    int style = 0;
    body.extensionStyleToggle = tlDim_getActiveExtStyle(&style);
    lineStyleName(y.dimExtLineStyle, sizeof(y.dimExtLineStyle), style);
    // The variable is shared by two reads, so it is reset; a terminator style that is not
    // delivered must not pick up the extension lines' number.
    style = 0;
    body.terminatorStyleToggle = tlDim_getActiveTermStyle(&style);
    lineStyleName(y.dimTermStyle, sizeof(y.dimTermStyle), style);
    bool useStyleScale = false;
    tlDim_getActiveAnnotationScale(&y.dimAnnotationScale, &useStyleScale);
    y.dimUseStyleAnnotationScale = useStyleScale ? 1 : 0;
    y.dimExtLinesShown = tlDim_getActiveExtLines() ? 1 : 0;
    y.dimExtLineOffset = tlDim_getActiveExtOffset();
    y.dimExtLineExtend = tlDim_getActiveExtExtent();
    y.dimFitOption = UInt32(tlDim_getActiveTermFitOptions());
    y.dimArrowhead = UInt32(tlDim_getActiveTermHead());
    y.dimTermWidth = tlDim_getActiveTermWidth();
    y.dimTermHeight = tlDim_getActiveTermHeight();
    y.dimMinLeader = tlDim_getActiveTermMinLeader();
    readTerminatorSymbols(y);
    body.terminatorColourToggle = tlDim_getActiveTermColour(&y.dimTermColour);
    body.terminatorWeightToggle = tlDim_getActiveTermWeight(&y.dimTermWeight);
    y.dimTextHorizontal = UInt32(tlDim_getActiveTextOrient());
    y.dimTextLocation = UInt32(tlDim_getActiveTextLocation());
    y.dimTextJustification = UInt32(tlDim_getActiveTextJust());
    y.dimTextFrame = UInt32(tlDim_getActiveTextFrame());
    y.dimNoteFrame = UInt32(tlDim_getActiveNotesTextFrame());
    y.dimTextMarginH = tlDim_getActiveTextHorizontalMargin();
    y.dimTextMarginV = tlDim_getActiveTextVerticalMargin();
    UInt32 font = 0;
    tlDim_getActiveTextFont(&font);
    tlText_getFontNameFromNumA(y.dimFont, int(font), tlDgnFile_getActiveModel());
    body.dimTextColourToggle = tlDim_getActiveTextColour(&y.dimTextColour);
    body.dimTextWeightToggle = tlDim_getActiveTextWeight(&y.dimTextWeight);
    body.dimTextWidthToggle = tlDim_getActiveTextWidth(&y.dimTextWidth, false);
    body.dimTextHeightToggle = tlDim_getActiveTextHeight(&y.dimTextHeight, false);
}

// The toggles that reading the active dimension style leaves: the
// terminator symbology is never taken over, the extension-line one always.
void settleDimensionToggles(TLLIB_SYMBOLOGYDIALOG& body)
{
    body.terminatorColourToggle = 0;
    body.terminatorWeightToggle = 0;
    body.terminatorStyleToggle = 0;
    body.dimJustificationToggle = 0;
    body.extensionColourToggle = 1;
    body.extensionWeightToggle = 1;
    body.extensionStyleToggle = 1;
}

// Derives the key-in from the record's present values, so it has to run after they have been read
// and scaled. The name is rebuilt only for records flagged as named from their symbology, and a
// failed derivation keeps the old name.
void rebuildKeyinAndName(TLLIB_SYMBOLOGYFEATURE* record)
{
    TLLIB_SYMBOLOGYDIALOG& body = record->settings;
    featureKeyin_getKeyinFromDialog(&body, body.keyin);
    if (record->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY) {
        char name[1024] = {};
        if (featureDefaults_getNameA(record, name, false) == TLLIB_SUCCESS)
            tlString_copyNA(body.name, name, FEATURE_NAME_SIZE - 1);
    }
}

// The reverse of setPattern: master units and degrees.
void readPattern(ELEMENT_SYMBOLOGY& y)
{
    // The kind is taken from the record and not from the host, so the caller's record decides
    // which tcb fields are read. An unknown kind changes nothing.
    const double uors = uorsPerMaster();
    auto master = [uors](double value) { return uors > 0.0 ? value / uors : value; };
    switch (y.patternKind) {
    case 0:
        y.patternSpacing1 = master(tcb->hatchDistance1);
        y.patternAngle1 = tcb->hatchAngle1 * D180_OVER_PI;
        break;
    case 1:
        y.patternSpacing1 = master(tcb->hatchDistance1);
        y.patternSpacing2 = master(tcb->hatchDistance2);
        y.patternAngle1 = tcb->hatchAngle1 * D180_OVER_PI;
        y.patternAngle2 = tcb->hatchAngle2 * D180_OVER_PI;
        break;
    case 2:
    case 3:
        if (y.patternKind == 2) {
            y.patternSpacing1 = master(tcb->areaPatternDistance1);
            y.patternSpacing2 = master(tcb->areaPatternDistance2);
            y.patternAngle1 = tcb->hatchAngle1 * D180_OVER_PI;
        }
        y.patternScale = tcb->patternScale;
        tlParams_getActiveChar(y.patternCell, int(sizeof(y.patternCell)), PARAM_PATTERN_CELL);
        break;
    default: break;
    }
}

// ---- matching ------------------------------------------------------------------------------

// The attributes that active settings cannot express: the feature is
// compared with these toggles off.
void switchOffInexpressible(TLLIB_SYMBOLOGYDIALOG& body)
{
    // These are set to 0 directly in the record passed in. featureSettings_matchActive therefore
    // hands over a copy, because the feature itself must keep its toggles.
    body.textStringToggle = 0;
    body.textStringCaseToggle = 0;
    body.levelChecksumToggle = 0;
    body.specialFlag16 = 0;
    body.dataFieldCountToggle = 0;
    body.dataFieldsToggle = 0;
    body.annotationCellToggle = 0;
    body.graphicGroupToggle = 0;
    body.modelNameToggle = 0;
    body.sizeLimitToggle = 0;
    body.sizeLimitIsMemory = 0;
    body.tagCountToggle = 0;
    body.tagSetsToggle = 0;
    body.tagDefinitionsToggle = 0;
    body.tagSymbologyToggle = 0;
    body.tagMacroToggle = 0;
    body.tagValuesToggle = 0;
    body.cellTypeToggle = 0;
    body.userDataToggle = 0;
    body.userDataContentToggle = 0;
    body.cellChecksumToggle = 0;
    body.ignoreItemTypes = 0;
    body.cellScaleXToggle = 0;
    body.cellScaleYToggle = 0;
    body.cellScaleZToggle = 0;
    body.annotationScaleToggle = 0;
}

// Tells featureSettings_matchActive whether it needs an altered copy of the feature. User-data
// toggles count only when the caller asks to skip them: with skipUserData false, a feature whose
// only such toggles are for user data is compared with them still on.
bool checksInexpressible(const TLLIB_SYMBOLOGYDIALOG& body, bool skipUserData)
{
    const bool other = body.textStringToggle || body.textStringCaseToggle || body.levelChecksumToggle ||
                       body.specialFlag16 || body.dataFieldCountToggle || body.dataFieldsToggle ||
                       body.annotationCellToggle || body.graphicGroupToggle || body.modelNameToggle ||
                       body.sizeLimitToggle || body.sizeLimitIsMemory || body.tagCountToggle || body.tagSetsToggle ||
                       body.tagDefinitionsToggle || body.tagSymbologyToggle || body.tagMacroToggle ||
                       body.tagValuesToggle || body.cellTypeToggle;
    const bool userData = body.userDataToggle || body.userDataContentToggle;
    return other || (skipUserData && userData);
}
}  // namespace

namespace {
// The active parameter of the line-style name, which the host's table does
// not name.
constexpr int ACTIVE_PARAM_STYLE_NAME = 44;
}  // namespace

// Applies the settings that go beyond the plain parameters: a command for user data, then the
// hatch options and hatch symbology for features of hatch type. Null settings count as nothing to
// do and give success, unlike in featureSettings_setActive, where they are an error.
int draft_setNonKeyinSettings(const TLLIB_SYMBOLOGYDIALOG* settings)
{
    if (!settings)
        return TLLIB_SUCCESS;
    const ELEMENT_SYMBOLOGY& symbology = settings->symbology;
    // The command is queued, not run here, so it takes effect after the current code returns to
    // the host. Both user-data toggles, a positive signature and type 0 are needed together.
    if (settings->userDataToggle && settings->userDataContentToggle && symbology.userDataSignature > 0 &&
        settings->userDataType == 0)
        mdlDialog_cmdNumberQueue(false, CMD_DRAFTING_WATCH_ON, nullptr, 0);
    if (settings->featureType != FEATURE_TYPE_HATCH)
        return TLLIB_SUCCESS;
    // Linear patterns, kind 3, keep the host's present option bits; the hatch colour, weight and
    // style below still apply to them.
    if (symbology.patternKind != 3) {
        // Hatch option bits 0, 2 and 3 go to the option word, bit 1 to the
        // pattern word.
        UInt32 bits = settings->hatchFlags;
        // Clears the target bit as well as setting it, so options that the feature has off are
        // switched off in the host. Flags of 0x5 turn snap and associative on and turn holes and
        // the pattern-word option off, while the other bits of both words stay.
        auto copyBit = [](UInt32& word, bool on, UInt32 bit) { word = on ? (word | bit) : (word & ~bit); };
        copyBit(tcb->optionFlags, bits & 0x1, TCB_OPTION_PatternSnap);
        copyBit(tcb->optionFlags, bits & 0x4, TCB_OPTION_PatternAssociative);
        copyBit(tcb->optionFlags, bits & 0x8, TCB_OPTION_PatternHoles);
        copyBit(tcb->patternFlags, bits & 0x2, TCB_PATTERN_Option);
    }
    if (settings->hatchColourToggle) {
        // A hatch symbology of its own is at odds with taking the element's symbology, so each of
        // the three toggles drops that bit. With none of them on, the host's choice stays.
        tcb->patternFlags &= ~TCB_PATTERN_UseElementSymbology;
        tlParams_setActiveUInteger(symbology.hatchColour, ACTIVEPARAM_COLOR);
    }
    if (settings->hatchWeightToggle) {
        tcb->patternFlags &= ~TCB_PATTERN_UseElementSymbology;
        tlParams_setActiveUInteger(symbology.hatchWeight, ACTIVEPARAM_WEIGHT);
    }
    if (settings->hatchStyleToggle) {
        tcb->patternFlags &= ~TCB_PATTERN_UseElementSymbology;
        tlParams_setActiveChar(symbology.hatchStyle, ACTIVE_PARAM_STYLE_NAME);
    }
    return TLLIB_SUCCESS;
}

// Runs the setters in a fixed order and returns the status of the last call that reported one, so
// success does not prove that every earlier setting was accepted. When scaled is false, scale is
// ignored and factor is 1. The factor reaches text and dimension measures, but not line-style
// scale, cell scale or pattern distances.
int featureSettings_setActive(const TLLIB_SYMBOLOGYDIALOG* settings, bool scaled, double scale)
{
    if (!settings)
        return TLLIB_ERROR;
    const double factor = scaled ? scale : 1.0;
    Status status;
    setSymbology(settings, status);
    setText(settings, factor, status);
    setCell(settings, status);
    setFill(settings, status);
    // This must come before the next four steps, which adjust the active dimension style that it
    // selects.
    setDimensionStyle(settings, factor, status);
    setExtensionLines(settings, factor, status);
    setTerminators(settings, factor);
    setTerminatorSymbols(settings, status);
    setDimensionText(settings, factor);
    setPattern(settings, status);
    // Comes last because a hatch colour, weight or style goes to the same active parameters that
    // setSymbology has filled; run earlier, the hatch values would be overwritten by the feature's
    // general symbology.
    draft_setNonKeyinSettings(settings);
    return status.last;
}

// Reads the active settings into the record, overwriting the values it covers. The element type
// decides where level, colour, weight and line style come from: the active dimension style for
// dimensions, the plain active parameters otherwise. With readSymbology false those four are left
// alone, but the rest is still read.
int feature_getActiveSettings(TLLIB_SYMBOLOGYFEATURE* record, bool readSymbology, int elementType)
{
    if (!record)
        return TLLIB_ERROR;
    // A group record is returned unchanged, and this counts as success.
    if (record->flags & FEATURE_FLAG_GROUP)
        return TLLIB_SUCCESS;
    TLLIB_SYMBOLOGYDIALOG& body = record->settings;
    ELEMENT_SYMBOLOGY& y = body.symbology;

    const bool dimension = elementType == ELMTYPE_Dimension;
    Int32 styleNumber = 0;
    if (readSymbology && dimension)
        readDimensionSymbology(body);
    else if (readSymbology) {
        tlParams_getActiveUInteger(&y.colour, PARAM_COLOUR);
        tlParams_getActiveUInteger(&y.weight, PARAM_WEIGHT);
        tlParams_getActiveInteger(&styleNumber, PARAM_LINESTYLE);
    }
    LineStyleParams lineStyle{};
    // The scale is taken only when the host's modifier bit says it counts; otherwise the record
    // keeps the scale it came with.
    if (tlParams_getActiveLineStyleParams(&lineStyle, PARAM_LINESTYLE_PARAMS) == TLLIB_SUCCESS &&
        (lineStyle.modifiers & LINESTYLE_MOD_SCALE))
        y.lineStyleScale = lineStyle.scale;
    UInt32 value = 0;
    if (tlParams_getActiveUInteger(&value, PARAM_CLASS) == TLLIB_SUCCESS)
        y.elmClass = int32_t(value);
    value = 0;
    if (tlParams_getActiveUInteger(&value, PARAM_GRAPHIC_GROUP) == TLLIB_SUCCESS)
        y.graphicGroup = int32_t(value);
    // A dimension keeps the level and line style of its dimension line.
    if (readSymbology && !dimension) {
        readActiveLevelName(y);
        // Needs the style number read further up, which serves when the host gives no style name.
        readLineStyleName(y, styleNumber);
    }
    readText(y);
    readCell(body, y);
    value = 0;
    tlParams_getActiveUInteger(&value, PARAM_FILL);
    y.isFilled = int32_t(value);
    // This read supplies the function's result; the steps after it do not change it.
    const int status = tlParams_getActiveUInteger(&y.fillColour, PARAM_FILL_COLOUR);

    readDimensionStyle(body);
    // Must follow readDimensionStyle, which sets the same toggles from the style's overrides.
    settleDimensionToggles(body);
    // Applied after the text and dimension values are in place and before the key-in is built, so
    // that the key-in is formed from the adjusted values.
    if (drawingScaleOn())
        tlSymb_applyDrawingScale(&y, effectiveDrawingScale(), false, false, false);
    rebuildKeyinAndName(record);
    readPattern(y);
    return status;
}

namespace {
// The element type a feature places: its own type when its mask admits it,
// else the first type of its mask (0 when the mask is empty).
UInt32 placedElementType(const TLLIB_SYMBOLOGYDIALOG& settings)
{
    // Type 0 stands for no type, so it is neither accepted as the feature's own nor searched in
    // the mask. The range test comes before the mask is indexed. Example: with an own type of 17
    // and a mask holding only 3 and 4, the result is 3.
    const UInt32 own = settings.symbology.elmType;
    const size_t count = sizeof(settings.elmTypeMask) / sizeof(settings.elmTypeMask[0]);
    if (own > 0 && own < count && settings.elmTypeMask[own])
        return own;
    for (size_t type = 1; type < count; ++type)
        if (settings.elmTypeMask[type])
            return UInt32(type);
    return 0;
}
}  // namespace

// Reads the active settings into a temporary record, as if they were an element, and lets
// feature_matchSettings compare the feature with them. The feature is never altered: toggles that
// would spoil the comparison are switched off in a copy. A null feature, or a failed read of the
// active settings, gives false.
bool featureSettings_matchActive(const TLLIB_SYMBOLOGYFEATURE* feature, MSElementDescr* element, UInt32 /*filePos*/,
                                 DgnModelRef* model, bool skipUserData, SYMBOLOGY_DIFFERENCES* differences,
                                 TChar** mismatch)
{
    if (!feature)
        return false;
    // Cleared before anything can fail, so that a false result from the read below leaves no
    // differences from an earlier call.
    if (differences)
        std::memset(differences, 0, sizeof(*differences));

    auto active = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(static_cast<void*>(active.get()), 0, sizeof(*active));
    TLLIB_SYMBOLOGYDIALOG& temp = active->settings;
    // Without an element the type is 0, which is not the dimension type, so the symbology is then
    // read from the plain active parameters.
    const int elementType = element ? mdlElement_getType(&element->el) : 0;
    if (element)
        temp.symbology.elmType = UInt32(elementType);
    else {
        // Without an element the active settings stand for an element of a
        // type the feature places, so that the element-type test passes.
        temp.featureType = feature->settings.featureType;
        temp.symbology.elmType = placedElementType(feature->settings);
    }
    if (!model)
        model = tlDgnFile_getActiveModel();

    feature_setDefaultOptions(active.get(), false, true, false, false, true, true);
    // Set after the default options and before the read, because readCell chooses its host
    // parameters by this usage.
    temp.cellUsage = feature->settings.cellUsage;
    if (feature_getActiveSettings(active.get(), true, elementType) != TLLIB_SUCCESS)
        return false;

    // Points at the feature itself unless a copy is needed. The copy is owned outside the block
    // below, so the pointer stays valid up to the final call.
    const TLLIB_SYMBOLOGYDIALOG* compared = &feature->settings;
    std::unique_ptr<TLLIB_SYMBOLOGYDIALOG> copy;
    if (checksInexpressible(feature->settings, skipUserData)) {
        copy = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
        std::memcpy(static_cast<void*>(copy.get()), &feature->settings, sizeof(*copy));
        switchOffInexpressible(*copy);
        compared = copy.get();
    }

    const double scale = effectiveDrawingScale();
    // The read above has already called this function with false as its third argument; the call
    // here passes true and works on the temporary record, not on the feature.
    if (drawingScaleOn())
        tlSymb_applyDrawingScale(&temp.symbology, scale, true, false, false);
    // The settings keep the list as narrow text.
    std::u16string multiScaleText = tlConv_fromNarrow(gSettings.MultiScales);
    // Points into multiScaleText, which must therefore live until the match is done. A null
    // pointer tells the match that no list of scales is in use.
    const TChar* multiScales = gSettings.MultiScale ? multiScaleText.c_str() : nullptr;

    return feature_matchSettings(compared, &temp.symbology, scale, comSymb_getGlobalErrorUors(),
                                 tools_getErrorScale(model), multiScales, mismatch, true, differences, true, nullptr,
                                 model);
}
