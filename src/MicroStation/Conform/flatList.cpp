// flatList: the flat candidate list and its scores.
#include "flatList.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "comSymbMatchCell.h"
#include "feature.h"
#include "featureTable.h"
#include "featureTypeMask.h"
#include "mainSettings.h"
#include "mdlPattern.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlMath.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tools.h"

namespace {

// A feature with either of these flags is kept out of the list by flatList_insertFeature.
constexpr uint32_t NOT_LISTED = FEATURE_FLAG_GROUP | FEATURE_FLAG_FLAGGED;

// Element-type mask entries that switch range matching on (with ranges).
constexpr int MASK_LEVEL_RANGE = 112;
// Each range entry is one of three conditions: ranges must be allowed for the run, the entry set
// in the feature's mask, and the value found in the feature's range list.
constexpr int MASK_COLOUR_RANGE = 113;
constexpr int MASK_WEIGHT_RANGE = 114;
constexpr int MASK_STYLE_RANGE = 115;
constexpr int MASK_TEXT_WIDTH_RANGE = 116;
constexpr int MASK_TEXT_HEIGHT_RANGE = 117;
constexpr int MASK_TEXT_STYLE_RANGE = 118;
constexpr int MASK_DIM_STYLE_RANGE = 120;
// This entry and the next switch no range: they turn on the library test and the level checksum
// test of scoreCellLibrary.
constexpr int MASK_CELL_LIBRARY = 125;
constexpr int MASK_LEVEL_CHECKSUM = 126;

// Hatch angles are the same within this many degrees.
constexpr double ANGLE_TOLERANCE = 1e-6;

struct ScaleMemory
{
    uint8_t activeScale = 0;
    uint8_t multiScale = 0;
    // A borrowed pointer: the text is not copied, so whoever sets it must keep it alive for as
    // long as it may be read back.
    const TChar* scaleText = nullptr;
};

ScaleMemory& scaleMemory()
{
    static ScaleMemory s;
    return s;
}

bool shapesAsLinear() { return gSettings.config.bCheckShapesAsLinear != 0; }

bool rangesAllowed() { return gSettings.dialog.conform.scanType.iAllowRanges != 0; }

bool maskEntry(const TLLIB_SYMBOLOGYDIALOG& s, int entry) { return featureTypeMask_entry(s, entry) != 0; }

// An empty range contains nothing. The search gives an index, so 0 is a hit on the first entry and
// a negative result means not found.
bool numberInRange(double value, const char* range)
{
    std::u16string list = tlConv_fromNarrow(range);
    return !list.empty() && tlStringAsList_findDouble(value, list.c_str(), u",", 0.5) >= 0;
}

bool nameInRange(const char* name, const char* range)
{
    // The test for an empty range comes first, so an attribute without a range list cannot pass by
    // its range.
    return range[0] && tlStringAsList_isMemberA(range, name, ",", " ", true);
}

// Passed or failed tests, each worth `points` (1 plus its weight).
struct Tally
{
    int32_t passed = 0;
    int32_t failed = 0;
    // The full worth goes to one side or the other: a colour with weight 2 is added with 3 points,
    // passed when it agrees and failed when it does not.
    void add(bool holds, int points = 1) { (holds ? passed : failed) += points; }
};

// Gives 1.0 while scaling is switched off, so callers can multiply without asking.
double effectiveScale() { return gSettings.UseScale ? gSettings.ActiveScale : 1.0; }

bool sizeClose(double expected, double actual)
{
    // The global error is in UORs and is divided by the model's UORs to compare in the units of
    // the sizes: an error of 5 with 1000 UORs gives 0.005, so 2.504 is close to 2.5 and 2.51 is
    // not. The lower bound of 1.0 keeps the divisor from being zero.
    double tolerance =
        comSymb_getGlobalErrorUors() / std::max(1.0, tlDgnFile_getUorsByModelRef(tlDgnFile_getActiveModel()));
    // The floor absorbs rounding noise when the global error is zero.
    return std::fabs(expected - actual) <= std::max(tolerance, 1e-9);
}

// The size tests of text: exact, within the tolerance or the range, or near
// (a relative difference below 5 per cent counts as passed as well).
void textSize(Tally& tally, double featureValue, double elementValue, const char* range, int maskEntry,
              const TLLIB_SYMBOLOGYDIALOG& s)
{
    // The feature's size is scaled, the element's is not. A feature of 2.5 at scale 2 expects 5.
    double w = featureValue * effectiveScale();
    if (w > 0 && elementValue == w) {
        tally.add(true);
        return;
    }
    // The range is compared with the element's own size, without the scale.
    bool match = sizeClose(w, elementValue) || (rangesAllowed() && maskEntry && numberInRange(elementValue, range));
    if (match) {
        tally.add(true);
        return;
    }
    // A near miss scores on both sides. Expecting 5 and finding 5.2 differs by 4 per cent, which
    // gives one failed and one passed; finding 6 gives one failed. The check of w also guards the
    // division.
    tally.add(false);
    if (w > 0 && std::fabs(w - elementValue) / w < 0.05)
        tally.add(true);
}

// Scores the attributes shared by the feature types. A switch that is off adds nothing to either
// side, so a feature is judged on what it prescribes.
void scoreGeneric(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    // The bound protects the index into the mask; an element type beyond it is simply not scored.
    if (e.elmType < FEATURE_ELMTYPE_COUNT)
        tally.add(s.elmTypeMask[e.elmType] != 0);
    if (s.colourToggle)
        tally.add(f.colour == e.colour ||
                      (rangesAllowed() && maskEntry(s, MASK_COLOUR_RANGE) && numberInRange(e.colour, s.colourRange)),
                  config.weightColour + 1);
    if (s.weightToggle)
        tally.add(f.weight == e.weight ||
                      (rangesAllowed() && maskEntry(s, MASK_WEIGHT_RANGE) && numberInRange(e.weight, s.weightRange)),
                  config.weightWeight + 1);
    if (s.lineStyleToggle) {
        // Styles go through comSymbMatch_matchStyles instead of a plain text comparison, as do the
        // hatch and dimension styles below.
        std::u16string a = tlConv_fromNarrow(f.lineStyle), b = tlConv_fromNarrow(e.lineStyle);
        tally.add(comSymbMatch_matchStyles(a.c_str(), b.c_str()) ||
                      (rangesAllowed() && maskEntry(s, MASK_STYLE_RANGE) && nameInRange(e.lineStyle, s.lineStyleRange)),
                  config.weightStyle + 1);
    }
    if (s.levelToggle) {
        std::u16string a = tlConv_fromNarrow(f.levelName), b = tlConv_fromNarrow(e.levelName);
        // Level names are compared without regard to case.
        tally.add(tlTChar_strcmpi(a.c_str(), b.c_str()) == 0 ||
                      (rangesAllowed() && maskEntry(s, MASK_LEVEL_RANGE) && nameInRange(e.levelName, s.levelRange)),
                  config.weightLevelName + 1);
    }
}

// Mask entries again, but these switch on single tests: line spacing, the three angles and the
// graphic-cell kind.
constexpr int MASK_SPACING = 111;
constexpr int MASK_ANGLE_X = 121;
constexpr int MASK_ANGLE_Y = 122;
constexpr int MASK_ANGLE_Z = 123;
constexpr int MASK_GRAPHIC_CELL = 124;

// Equal passes; otherwise it fails, and passes as well when it is near.
void nearTest(Tally& tally, double expected, double actual, double near)
{
    if (expected == actual) {
        tally.add(true);
        return;
    }
    tally.add(false);
    if (std::fabs(expected - actual) < near)
        tally.add(true);
}

void scoreAngles(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    if (maskEntry(s, MASK_ANGLE_X))
        nearTest(tally, f.angleX, e.angleX, 0.25);
    if (maskEntry(s, MASK_ANGLE_Y))
        nearTest(tally, f.angleY, e.angleY, 0.25);
    // Unlike X and Y, this angle has no middle outcome: less than 0.25 apart passes outright,
    // anything else fails.
    if (maskEntry(s, MASK_ANGLE_Z))
        tally.add(std::fabs(f.angleZ - e.angleZ) < 0.25);
    // Judges the element alone, not the feature's angle: anything strictly between 90 and 270
    // fails, while exactly 90 and exactly 270 pass.
    if (s.normalisedAngleToggle)
        tally.add(!(e.angleZ > 90.0 && e.angleZ < 270.0));
}

void scoreCell(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    // An exact, case-sensitive comparison; the feature's wildcard level for cell names is used by
    // the library look-up, not here.
    if (s.cellNameToggle)
        tally.add(std::strcmp(s.symbology.cellName, e.cellName) == 0, gSettings.config.weightCellName + 1);
    const int32_t scaleSwitches[] = {s.cellScaleXToggle, s.cellScaleYToggle, s.cellScaleZToggle};
    for (int axis = 0; axis < 3; ++axis)
        if (scaleSwitches[axis])
            nearTest(tally, s.symbology.cellScale[axis] * (gSettings.UseScale ? gSettings.ActiveScale : 1.0),
                     e.cellScale[axis], 0.1);
    // The equal-X-and-Y switch is the cell matcher's proportional-scale
    // switch (its "Non-proportional scale" test).
    if (s.specialFlag16 && s.cellScaleXToggle && s.cellScaleYToggle) {
        // Compares the element's X scale with its own Y scale, so the feature's values play no
        // part. The X and Y scale switches must both be on as well.
        DgnModelRef* model = tlDgnFile_getActiveModel();
        tally.add(comSymb_matchTwoDoublesInRangeWithMultiScale(e.cellScale[0], e.cellScale[1], nullptr, 1.0, nullptr,
                                                               comSymb_getGlobalErrorUors(), tools_getErrorScale(model),
                                                               nullptr, false, nullptr, model));
    }
    if (maskEntry(s, MASK_GRAPHIC_CELL))
        tally.add(s.symbology.isGraphicCell == e.isGraphicCell);
}

// The feature's text patterns ("`" between them) against the element's
// text.
bool textPatternMatches(const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    std::u16string patterns = tlConv_fromNarrow(s.symbology.textString), text = tlConv_fromNarrow(e.textString);
    // Case counts only when the case switch is on and a case other than 0 is chosen.
    bool caseSensitive = s.textStringCaseToggle && s.textStringCase;
    size_t start = 0;
    // Tries the patterns from left to right and stops at the first match: "DN*`PN*" is tried as
    // "DN*" and then as "PN*". An empty pattern text still makes one round, with an empty pattern.
    for (;;) {
        size_t end = patterns.find(u'`', start);
        std::u16string pattern =
            patterns.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        bool matched = false;
        tlStringMatch_withWildcards(&matched, pattern.c_str(), text.c_str(),
                                    static_cast<TLSTRING_WILDCARD_Level>(s.textStringRegex), caseSensitive);
        if (matched)
            return true;
        if (end == std::u16string::npos)
            return false;
        // May land on the end of the text after a trailing separator; substr accepts that position
        // and gives an empty last pattern.
        start = end + 1;
    }
}

void scoreTextExtras(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    if (maskEntry(s, MASK_SPACING) && comSymb_allowTextSpacing(&s)) {
        // The near limit is a quarter of the element's spacing: at 4.0 a feature value of 4.5 is
        // near and 5.0 is not. A spacing of zero or less is counted as failed without a
        // comparison.
        if (e.lineSpacing > 0)
            nearTest(tally, f.lineSpacing, e.lineSpacing, 0.25 * e.lineSpacing);
        else
            tally.add(false);
        // Nested on purpose in effect: the spacing type is scored only when line spacing itself is
        // being tested.
        if (comSymb_allowTextSpacingType(&s))
            tally.add(f.lineSpacingType == e.lineSpacingType);
    }
    if (s.slantToggle && comSymb_allowTextSlant(&s))
        tally.add(std::fabs(f.textSlant - e.textSlant) < 0.1);
    if (s.textStringToggle) {
        // Weighted unevenly: a matching text earns 2 passed, a mismatch costs 1 failed.
        if (textPatternMatches(s, e))
            tally.passed += 2;
        else
            tally.add(false);
    }
    if (s.textStringCaseToggle && e.textString[0]) {
        std::string text = e.textString, upper = text, lowerText = text;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lowerText)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Case 2 wants capitals and case 3 small letters; other values pass. A text without
        // letters, such as "123", equals both conversions and passes either way.
        if (s.textStringCase == 2)
            tally.add(text == upper);
        else if (s.textStringCase == 3)
            tally.add(text == lowerText);
        else
            tally.add(true);
    }
}

void scoreText(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    // One switch, two tests: whether the note colour differs, and the text colour itself.
    if (s.textColourToggle) {
        tally.add(f.noteColourDiffers == e.noteColourDiffers);
        tally.add(f.textColour == e.textColour);
    }
    if (s.fontToggle && comSymb_allowTextFont(&s))
        tally.add(tlTChar_strcmpi(tlConv_fromNarrow(f.fontName).c_str(), tlConv_fromNarrow(e.fontName).c_str()) == 0);
    if (s.textWidthToggle && comSymb_allowTextSize(&s))
        textSize(tally, f.textWidth, e.textWidth, s.textWidthRange, maskEntry(s, MASK_TEXT_WIDTH_RANGE), s);
    if (s.textHeightToggle && comSymb_allowTextSize(&s))
        textSize(tally, f.textHeight, e.textHeight, s.textHeightRange, maskEntry(s, MASK_TEXT_HEIGHT_RANGE), s);
    // Proportional text: the element's height and width agree.
    if (s.scaleLock && comSymb_allowTextSize(&s))
        tally.add(sizeClose(e.textHeight, e.textWidth));
}

void scoreFill(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    // Both sides are reduced to filled or not, so different non-zero values still agree.
    if (s.fillToggle)
        tally.add((s.symbology.isFilled != 0) == (e.isFilled != 0));
    if (s.fillColourToggle)
        tally.add(s.symbology.fillColour == e.fillColour);
}

// ---- the attribute tests of any element ----------------------------------------------

DgnModelRef* activeModel() { return tlDgnFile_getActiveModel(); }

// Gives an empty text while several scales are switched off; withinTolerance turns that into a
// null list.
std::u16string multiScaleList()
{
    return gSettings.MultiScale ? tlConv_fromNarrow(gSettings.MultiScales) : std::u16string();
}

// A value of the feature against the element's within the global tolerance
// and the error scale, the feature's value scaled by `scale` (with the
// remembered scales when there are several).
bool withinTolerance(double element, double feature, double scale, bool distances)
{
    // The list of scales is dropped when the scale is exactly 1.0. Callers pass 1.0 for values
    // that must not follow the drawing scale, and these are then not tried against the other
    // scales either.
    std::u16string scales = scale != 1.0 ? multiScaleList() : std::u16string();
    return comSymb_matchTwoDoublesInRangeWithMultiScale(
        element, feature, nullptr, scale, scales.empty() ? nullptr : scales.c_str(), comSymb_getGlobalErrorUors(),
        tools_getErrorScale(activeModel()), nullptr, distances, nullptr, activeModel());
}

// The scale of a custom line style, the design file and model, the
// attribute and the user data.
void scoreProperties(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    // The scale is scored only where the element really has a custom line style. The feature's own
    // flag decides whether its value is multiplied by the active scale.
    if (s.lineStyleToggle && s.lineStyleScaleToggle && tlSymb_isCustomLineStyle(e.lineStyle))
        tally.add(withinTolerance(e.lineStyleScale, f.lineStyleScale, f.lineStyleScaleByScale ? effectiveScale() : 1.0,
                                  false));
    if (s.modelNameToggle) {
        std::u16string models = tlConv_fromNarrow(f.modelName), model = tlConv_fromNarrow(e.modelName);
        // The feature's model name is treated as a list with wildcards, so one feature can allow
        // several models.
        tally.add(comSymb_matchStringInRangeString(models.c_str(), model.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED,
                                                   false, nullptr));
    }
    if (s.userDataToggle)
        tally.add(f.userDataSignature == e.userDataSignature);
    if (s.userDataContentToggle)
        tally.add(comSymb_matchUserDataContents(f.userData, f.userDataLength, e.userData, e.userDataLength,
                                                f.userDataMatchMode, nullptr));
}

// ---- cells in their library --------------------------------------------------------------

// What the cell cache says of the feature's cell.
struct LibraryCell
{
    int found = 0;
    int namedLibraryUsed = 0;
    UInt32 geometry = 0;
    UInt32 levels = 0;
    double lastModified = 0;
    UInt32 dataFields = 0;
    UInt32 components = 0;
};

bool lookUpLibraryCell(const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e, LibraryCell& cell)
{
    std::u16string libraries = tlConv_fromNarrow(s.symbology.cellLibrary);
    // Without the name switch the element's own cell name is looked up, which asks whether the
    // library holds the cell the element uses.
    std::u16string name = tlConv_fromNarrow(s.cellNameToggle ? s.symbology.cellName : e.cellName);
    // The initialisers follow the order of the members, so a change of that structure must be
    // matched here.
    COMSYMBMATCH_CELL_INFO info{nullptr,      &cell.namedLibraryUsed, &cell.found,      &cell.geometry,
                                &cell.levels, &cell.lastModified,     &cell.dataFields, &cell.components};
    return comSymbMatch_findCellInLibraryCached(libraries.c_str(), name.c_str(),
                                                static_cast<TLSTRING_WILDCARD_Level>(s.cellNameRegex), &info,
                                                s.dataFieldCountToggle != 0, false, true, true) == TLLIB_SUCCESS;
}

// The library checks run only through the cell cache. A failed look-up
// counts the library as failed and each other check both ways, as nothing
// can be said of it.
void scoreCellLibrary(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    bool library = maskEntry(s, MASK_CELL_LIBRARY), levels = maskEntry(s, MASK_LEVEL_CHECKSUM);
    bool geometry = s.cellChecksumToggle != 0, further = s.cellModifiedToggle != 0;
    bool fields = s.dataFieldCountToggle != 0;
    // Leaves before the look-up when caching is off or no check needs the library.
    if (!gSettings.config.bCellCaching || !(library || levels || geometry || further || fields))
        return;
    LibraryCell cell;
    if (!lookUpLibraryCell(s, e, cell)) {
        if (library)
            tally.add(false);
        // The data-field count is not in this list because flatListFunc_getMatchScore adds one
        // point each way for its switch in any case.
        for (bool on : {geometry, levels, further})
            if (on) {
                tally.add(true);
                tally.add(false);
            }
        return;
    }
    // With the name switch on, scoreCell has already weighed the name, so finding the cell adds 1.
    // Without it the find stands in for the name test as well: a name weight of 3 gives 5 passed.
    if (library) {
        if (!cell.found)
            tally.add(false);
        else if (s.cellNameToggle)
            tally.add(true);
        else
            tally.passed += gSettings.config.weightCellName + 2;
    }
    // From here the element is compared with the library's cell, not with values stored in the
    // feature.
    if (geometry)
        tally.add(e.cellGeometryChecksum == cell.geometry);
    if (levels)
        tally.add(e.cellLevelChecksum == cell.levels);
    if (further)
        tally.add(e.lastModified == cell.lastModified);
    if (fields)
        tally.add(e.cellDataFieldCount == cell.dataFields);
    // This one sets the feature against the library and needs no switch of its own; it is skipped
    // when either count is zero.
    if (cell.components > 0 && s.symbology.cellComponentCount > 0)
        tally.add(s.symbology.cellComponentCount == cell.components);
}

// ---- hatches -------------------------------------------------------------------------------

bool cellPattern(uint8_t kind) { return kind == 2 || kind == 3; }

// Each test only where the element's pattern carries the value.
void scoreHatch(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    // Taken from the element: a value its pattern does not carry is left out of the score and does
    // not count as a failure.
    UInt32 modifiers = e.patternModifiers;
    bool cells = cellPattern(f.patternKind) && cellPattern(e.patternKind);
    if (s.hatchSpacingToggle && (modifiers & PATTERNMOD_Space1)) {
        tally.add(withinTolerance(e.patternSpacing1, f.patternSpacing1, effectiveScale(), true));
        // The second spacing is tested for feature kinds 1 and 2 and hangs on the first being
        // tested; the second angle below is limited to kind 1.
        if ((f.patternKind == 1 || f.patternKind == 2) && (modifiers & PATTERNMOD_Space2))
            tally.add(withinTolerance(e.patternSpacing2, f.patternSpacing2, effectiveScale(), true));
    }
    if (s.hatchAngleToggle && (modifiers & PATTERNMOD_Angle1)) {
        tally.add(tlMath_compareDoubles(f.patternAngle1, e.patternAngle1, ANGLE_TOLERANCE));
        if (f.patternKind == 1 && (modifiers & PATTERNMOD_Angle2))
            tally.add(tlMath_compareDoubles(f.patternAngle2, e.patternAngle2, ANGLE_TOLERANCE));
    }
    // Has no switch: whenever both patterns are cell patterns, their cell names are compared.
    if (cells)
        tally.add(tlStringMatch_cmpNoCaseA(f.patternCell, e.patternCell) == 0);
    // Passes 1.0, so the pattern scale is compared as stored, without the active scale or the list
    // of scales.
    if (s.patternScaleToggle && (modifiers & PATTERNMOD_Scale) && cells)
        tally.add(withinTolerance(e.patternScale, f.patternScale, 1.0, false));
    if (s.hatchColourToggle && (modifiers & PATTERNMOD_Color))
        tally.add(f.hatchColour == e.hatchColour);
    if (s.hatchWeightToggle && (modifiers & PATTERNMOD_Weight))
        tally.add(f.hatchWeight == e.hatchWeight);
    if (s.hatchStyleToggle && (modifiers & PATTERNMOD_Style)) {
        std::u16string a = tlConv_fromNarrow(f.hatchStyle), b = tlConv_fromNarrow(e.hatchStyle);
        tally.add(comSymbMatch_matchStyles(a.c_str(), b.c_str()));
    }
}

// ---- styles by name, shared by text and dimensions -----------------------------------------

bool styleMatches(const char* feature, const char* range, int rangeEntry, const char* element,
                  const TLLIB_SYMBOLOGYDIALOG& s)
{
    std::u16string a = tlConv_fromNarrow(feature), list = tlConv_fromNarrow(range), b = tlConv_fromNarrow(element);
    // The range list is always handed over, but the flag lets it count only when ranges are
    // allowed and the feature's mask has the entry.
    return comSymb_matchStringOrRangeString(a.c_str(), list.c_str(), b.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED,
                                            rangesAllowed() && maskEntry(s, rangeEntry), false, nullptr);
}

// Called for text and for dimensions, so a change here alters the score of both.
void scoreTextStyle(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    if (s.textStyleToggle)
        tally.add(styleMatches(s.symbology.textStyle, s.textStyleRange, MASK_TEXT_STYLE_RANGE, e.textStyle, s),
                  gSettings.config.weightTextStyle + 1);
}

// ---- dimensions ----------------------------------------------------------------------------

// A length of the dimension as a multiple of the text height (width).
bool sameMultiple(double feature, double element, double unit)
{
    // A missing or zero text size would make the division useless, so the lengths are compared
    // directly.
    if (unit <= 0)
        return sizeClose(feature, element);
    // Both lengths are divided by the element's text size, so the tolerance grows with it: at a
    // height of 10, lengths of 20 and 20.04 become 2 and 2.004 and differ by 0.004.
    return sizeClose(feature / unit, element / unit);
}

bool sameStyle(const char* a, const char* b)
{
    std::u16string x = tlConv_fromNarrow(a), y = tlConv_fromNarrow(b);
    return comSymbMatch_matchStyles(x.c_str(), y.c_str());
}

// One terminator: a different kind fails; a symbol passes for the kind and
// tests its character and font; a cell passes for the kind and tests its
// name; any other kind passes.
void scoreTerminator(Tally& tally, const DIM_TERMINATOR_SYMBOL& f, const DIM_TERMINATOR_SYMBOL& e)
{
    if (f.symbolType != e.symbolType) {
        tally.add(false);
        return;
    }
    tally.add(true);
    // Kind 1 is a symbol and kind 2 a cell. Two terminators with different cells therefore score 1
    // passed for the kind and 1 failed for the name.
    if (f.symbolType == 1) {
        tally.add(f.symbolChar == e.symbolChar);
        tally.add(f.symbolFont == e.symbolFont);
    } else if (f.symbolType == 2) {
        tally.add(tlStringMatch_cmpNoCaseA(f.symbolCell, e.symbolCell) == 0);
    }
}

void scoreDimTerminators(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    const struct
    {
        int32_t on;
        // References into the feature and the element, valid for this call; nothing is copied.
        const DIM_TERMINATOR_SYMBOL& feature;
        const DIM_TERMINATOR_SYMBOL& element;
    } terminators[] = {
        {s.arrowSymbolToggle, f.dimArrow, e.dimArrow},    {s.originSymbolToggle, f.dimOrigin, e.dimOrigin},
        {s.strokeSymbolToggle, f.dimStroke, e.dimStroke}, {s.dotSymbolToggle, f.dimDot, e.dimDot},
        {s.noteSymbolToggle, f.dimNote, e.dimNote},
    };
    // Makes the cell-scale test below count once, however many terminators are switched on, and
    // not at all when none is.
    bool any = false;
    for (const auto& t : terminators)
        if (t.on) {
            any = true;
            scoreTerminator(tally, t.feature, t.element);
        }
    // The terminators' one further setting of the record: their cells scaled
    // uniformly.
    if (any)
        tally.add(f.dimTermCellScale == e.dimTermCellScale);
}

void scoreDimension(Tally& tally, const TLLIB_SYMBOLOGYDIALOG& s, const ELEMENT_SYMBOLOGY& e)
{
    const ELEMENT_SYMBOLOGY& f = s.symbology;
    // Taken from the element and used as the unit for both sides: most lengths are multiples of
    // the height, the minimum leader of the width.
    const double H = e.dimTextHeight, W = e.dimTextWidth;
    if (s.dimStyleToggle)
        tally.add(styleMatches(f.dimStyle, s.dimStyleRange, MASK_DIM_STYLE_RANGE, e.dimStyle, s),
                  gSettings.config.weightDimensionStyle + 1);
    scoreTextStyle(tally, s, e);
    // All the comparisons are worked out while the table is built, including those whose switch is
    // off; the switch decides afterwards whether the result counts. Each expression must therefore
    // cope with values that are not set, as sameMultiple does with a zero height.
    const struct
    {
        bool on;
        bool holds;
    } tests[] = {
        {s.stackOffsetToggle != 0, withinTolerance(e.dimStackOffset, f.dimStackOffset, effectiveScale(), true)},
        {s.extensionOffsetToggle != 0, sameMultiple(f.dimExtLineOffset, e.dimExtLineOffset, H)},
        {s.annotationScaleOverrideToggle != 0, f.dimUseStyleAnnotationScale == e.dimUseStyleAnnotationScale},
        {s.annotationScaleOverrideToggle != 0, withinTolerance(e.dimAnnotationScale, f.dimAnnotationScale, 1.0, false)},
        {s.extensionLinesToggle != 0, (f.dimExtLinesShown != 0) == (e.dimExtLinesShown != 0)},
        {s.extensionExtensionToggle != 0, sameMultiple(f.dimExtLineExtend, e.dimExtLineExtend, H)},
        {s.terminatorFitToggle != 0, f.dimFitOption == e.dimFitOption},
        {s.arrowHeadToggle != 0, f.dimArrowhead == e.dimArrowhead},
        {s.terminatorWidthToggle != 0, sameMultiple(f.dimTermWidth, e.dimTermWidth, H)},
        {s.terminatorHeightToggle != 0, sameMultiple(f.dimTermHeight, e.dimTermHeight, H)},
        {s.minimumLeaderToggle != 0, sameMultiple(f.dimMinLeader, e.dimMinLeader, W)},
        {s.extensionColourToggle != 0, f.dimExtLineColour == e.dimExtLineColour},
        {s.extensionWeightToggle != 0, f.dimExtLineWeight == e.dimExtLineWeight},
        {s.extensionStyleToggle != 0, sameStyle(f.dimExtLineStyle, e.dimExtLineStyle)},
        {s.terminatorColourToggle != 0, f.dimTermColour == e.dimTermColour},
        {s.terminatorWeightToggle != 0, f.dimTermWeight == e.dimTermWeight},
        {s.terminatorStyleToggle != 0, sameStyle(f.dimTermStyle, e.dimTermStyle)},
    };
    for (const auto& t : tests)
        if (t.on)
            tally.add(t.holds);
    scoreDimTerminators(tally, s, e);
    const struct
    {
        bool on;
        bool holds;
    } textTests[] = {
        {s.dimTextColourToggle != 0, f.dimTextColour == e.dimTextColour},
        {s.dimTextWeightToggle != 0, f.dimTextWeight == e.dimTextWeight},
        {s.textOrientationToggle != 0, f.dimTextHorizontal == e.dimTextHorizontal},
        {s.textLocationToggle != 0, f.dimTextLocation == e.dimTextLocation},
        {s.dimJustificationToggle != 0, f.dimTextJustification == e.dimTextJustification},
        {s.textFrameToggle != 0, f.dimTextFrame == e.dimTextFrame},
        {s.leftMarginToggle != 0, sameMultiple(f.dimTextMarginH, e.dimTextMarginH, H)},
        {s.lowerMarginToggle != 0, sameMultiple(f.dimTextMarginV, e.dimTextMarginV, H)},
        {s.dimFontToggle != 0, tlStringMatch_cmpNoCaseA(f.dimFont, e.dimFont) == 0},
    };
    for (const auto& t : textTests)
        if (t.on)
            tally.add(t.holds);
    // Dimension text shares the range lists and range entries of ordinary text, but has its own
    // switches.
    if (s.dimTextWidthToggle)
        textSize(tally, f.dimTextWidth, e.dimTextWidth, s.textWidthRange, maskEntry(s, MASK_TEXT_WIDTH_RANGE), s);
    if (s.dimTextHeightToggle)
        textSize(tally, f.dimTextHeight, e.dimTextHeight, s.textHeightRange, maskEntry(s, MASK_TEXT_HEIGHT_RANGE), s);
}

// The gate of both scoring methods. An entry it turns away keeps the cleared score, with nothing
// passed and nothing failed, which differs from a candidate that failed its tests.
bool scoredAtAll(const FlatFeatureEntry* entry, const ELEMENT_SYMBOLOGY* symbology)
{
    return !(entry->flags & FEATURE_FLAG_GROUP) &&
           feature_typesAreCompatible(entry->settings.featureType, feature_getFeatureTypeBySym(symbology),
                                      shapesAsLinear());
}

}  // namespace

// ---- the list ---------------------------------------------------------------------------

int flatList_insertFeature(TLLIB_SYMBOLOGYFEATURE* feature, va_list args)
{
    // The two arguments must be read in the order and with the types flatList_createList passes
    // them; va_arg cannot check this, and a mismatch is undefined behaviour.
    TLLIB_LINKEDLISTNODE* list = va_arg(args, TLLIB_LINKEDLISTNODE*);
    int featureType = va_arg(args, int);
    if (!feature || !list || (feature->flags & NOT_LISTED))
        return 0;
    int type = feature->settings.featureType;
    if (type == FEATURE_TYPE_ELEMENT || type == FEATURE_TYPE_SEPARATOR)
        return 0;
    // A type of -1 takes features of the remaining types without asking for compatibility.
    if (featureType != -1 && !feature_typesAreCompatible(type, featureType, shapesAsLinear()))
        return 0;
    // Zeroed memory, so the score and the other members not set below start at zero.
    FlatFeatureEntry* entry = static_cast<FlatFeatureEntry*>(std::calloc(1, sizeof(FlatFeatureEntry)));
    if (!entry)
        return 0;
    // A copy: later changes to the feature in the tree do not reach the list.
    std::memcpy(&entry->settings, &feature->settings, sizeof(entry->settings));
    entry->flags = feature->flags;
    entry->id = feature->id;
    // In contrast to the settings, this points at the parent's own settings in the tree, so it may
    // be followed only while the tree exists.
    entry->parent = feature->parent ? &feature->parent->settings : nullptr;
    // Appended after the last member, so the list keeps the tree's pre-order.
    tlList_insertAfterMemberIndex(list, -1, 1, entry);
    // The entry was a scratch block; freeing it here relies on the list having taken its own copy
    // of the member.
    std::free(entry);
    return 0;
}

// Null means there was no root or no memory for the list; when nothing fits the type, the result
// is an empty list. The caller owns it and releases it with flatList_destroyList.
TLLIB_LINKEDLISTNODE* flatList_createList(TLLIB_SYMBOLOGYFEATURE* featureRoot, int featureType)
{
    if (!featureRoot)
        return nullptr;
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(FlatFeatureEntry), 0, 0, 0);
    if (!list)
        return nullptr;
    featureTable_modifyFeatureListV(flatList_insertFeature, featureRoot, list, featureType);
    return list;
}

void flatList_destroyList(TLLIB_LINKEDLISTNODE** list)
{
    // Accepts a null address and an address holding null, so a list that was not created can be
    // passed.
    if (list && *list)
        tlList_destroy(list);
}

// Takes untyped pointers to suit the list's callbacks; userData must point to an int holding the
// id.
int flatListFunc_matchId(void* entry, void* userData)
{
    return entry && userData && static_cast<FlatFeatureEntry*>(entry)->id == *static_cast<int*>(userData);
}

FlatFeatureEntry* flatList_getEntryById(TLLIB_LINKEDLISTNODE* list, int id)
{
    if (!list)
        return nullptr;
    // Starts at the node after the head, which carries no entry. With duplicate ids the first in
    // tree order is returned.
    for (TLLIB_LINKEDLISTNODE* node = list->next; node; node = node->next)
        if (flatListFunc_matchId(node->member, &id))
            return static_cast<FlatFeatureEntry*>(node->member);
    return nullptr;
}

// The result lies inside the list: writing to it changes the listed copy and not the feature, and
// it is gone once the list is destroyed.
TLLIB_SYMBOLOGYDIALOG* flatList_getMemberById(TLLIB_LINKEDLISTNODE* list, int id)
{
    FlatFeatureEntry* entry = flatList_getEntryById(list, id);
    return entry ? &entry->settings : nullptr;
}

void flatList_sortLinear() {}

void flatList_scoreAll(TLLIB_LINKEDLISTNODE* list, const ELEMENT_SYMBOLOGY* symbology)
{
    if (!list || !symbology)
        return;
    // Read once, so one pass scores all entries by the same method. Method 2 uses the full
    // matcher, other values the tally.
    bool advanced = gSettings.dialog.conform.display.iScoreMethod == 2;
    for (TLLIB_LINKEDLISTNODE* node = list->next; node; node = node->next) {
        // The cast is needed because the callback takes an untyped pointer; both callbacks turn it
        // back into a const one and do not write to the symbology.
        if (advanced)
            flatListFunc_getAdvancedMatchScore(node->member, const_cast<ELEMENT_SYMBOLOGY*>(symbology));
        else
            flatListFunc_getMatchScore(node->member, const_cast<ELEMENT_SYMBOLOGY*>(symbology));
    }
}

// ---- callbacks -----------------------------------------------------------------------------

int flatListFunc_countMatches(void* member, void* context)
{
    auto* entry = static_cast<FlatFeatureEntry*>(member);
    auto* count = static_cast<FlatListCount*>(context);
    if (!entry || !count)
        return 0;
    if (!feature_typesAreCompatible(entry->settings.featureType, count->featureType, shapesAsLinear()))
        return 0;
    // A mask of 0 counts each compatible entry; otherwise one shared bit is enough, so mask 6
    // counts an entry with flags 4. The count is added to and not reset, so the caller sets its
    // starting value.
    if (count->flagMask == 0 || (entry->flags & count->flagMask))
        ++count->count;
    return 0;
}

// Scores one entry by tallying separate tests: first the general attributes, then the groups that
// suit the feature's type. The result is the sum of points on each side, so the order of the
// groups does not matter.
int flatListFunc_getMatchScore(void* member, void* symbologyArg)
{
    auto* entry = static_cast<FlatFeatureEntry*>(member);
    auto* symbology = static_cast<const ELEMENT_SYMBOLOGY*>(symbologyArg);
    if (!entry || !symbology)
        return 0;
    // Cleared before the gate, so an entry that is not scored this time does not keep the result
    // of an earlier element.
    entry->score = MATCH_SCORE{};
    if (!scoredAtAll(entry, symbology))
        return 0;
    const TLLIB_SYMBOLOGYDIALOG& s = entry->settings;
    int elementType = feature_getFeatureTypeBySym(symbology);
    // A feature for any type borrows the element's type to choose its groups: against a text
    // element it gets the text tests, against a cell the cell tests.
    bool any = s.featureType == FEATURE_TYPE_ANY;
    Tally tally;
    scoreGeneric(tally, s, *symbology);
    scoreProperties(tally, s, *symbology);
    bool cell = s.featureType == FEATURE_TYPE_CELL || (any && elementType == FEATURE_TYPE_CELL);
    bool text = s.featureType == FEATURE_TYPE_TEXT || (any && elementType == FEATURE_TYPE_TEXT);
    if (cell || text)
        scoreAngles(tally, s, *symbology);
    if (cell) {
        scoreCell(tally, s, *symbology);
        scoreCellLibrary(tally, s, *symbology);
        // The data-field switch weighs once each way besides the library's
        // count test, so that it never sways a candidate on its own.
        if (s.dataFieldCountToggle) {
            tally.add(true);
            tally.add(false);
        }
    }
    if (text) {
        scoreTextStyle(tally, s, *symbology);
        scoreText(tally, s, *symbology);
        scoreTextExtras(tally, s, *symbology);
    }
    if (s.featureType == FEATURE_TYPE_LINEAR || s.featureType == FEATURE_TYPE_SHAPE ||
        (any && (elementType == FEATURE_TYPE_LINEAR || elementType == FEATURE_TYPE_SHAPE)))
        scoreFill(tally, s, *symbology);
    if (s.featureType == FEATURE_TYPE_HATCH || (any && elementType == FEATURE_TYPE_HATCH))
        scoreHatch(tally, s, *symbology);
    if (s.featureType == FEATURE_TYPE_DIMENSION || (any && elementType == FEATURE_TYPE_DIMENSION))
        scoreDimension(tally, s, *symbology);
    // The tally is copied over at the end; points is not used by this method and stays 0.
    entry->score.passed = tally.passed;
    entry->score.failed = tally.failed;
    entry->score.points = 0;
    return 0;
}

// Leaves the judging to comSymb_match, which receives the entry's score to fill in. The clearing
// and the gate are those of the simple method, so both treat groups and incompatible types alike.
int flatListFunc_getAdvancedMatchScore(void* member, void* symbologyArg)
{
    auto* entry = static_cast<FlatFeatureEntry*>(member);
    auto* symbology = static_cast<const ELEMENT_SYMBOLOGY*>(symbologyArg);
    if (!entry || !symbology)
        return 0;
    entry->score = MATCH_SCORE{};
    if (!scoredAtAll(entry, symbology))
        return 0;
    DgnModelRef* model = tlDgnFile_getActiveModel();
    // Kept in a local because the matcher is given a pointer into it; the null passed when several
    // scales are off tells it there is no list.
    std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
    comSymb_match(&entry->settings, symbology, effectiveScale(), comSymb_getGlobalErrorUors(),
                  tools_getErrorScale(model), gSettings.MultiScale ? multiScales.c_str() : nullptr, nullptr,
                  rangesAllowed(), nullptr, false, &entry->score, model);
    return 0;
}

// One entry point for both directions: set writes the given values into the memory, otherwise they
// are read out. A null pointer skips its value either way, so one scale can be changed without
// touching the others.
int flatListFunc_getOrSetScale(uint8_t* activeScaleFlag, uint8_t* multiScaleFlag, const TChar** scaleText, bool set)
{
    ScaleMemory& memory = scaleMemory();
    if (set) {
        if (activeScaleFlag)
            memory.activeScale = *activeScaleFlag;
        if (multiScaleFlag)
            memory.multiScale = *multiScaleFlag;
        if (scaleText)
            memory.scaleText = *scaleText;
        return 0;
    }
    if (activeScaleFlag)
        *activeScaleFlag = memory.activeScale;
    if (multiScaleFlag)
        *multiScaleFlag = memory.multiScale;
    if (scaleText)
        *scaleText = memory.scaleText;
    return 0;
}
