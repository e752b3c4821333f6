// comSymbMatchDim: dimension and hatch matching.
#include "comSymbMatchDim.h"

#include <cmath>
#include <cstring>
#include <string>

#include "comSymb.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace {
// Compares the dimension or pattern values of an element with those of a feature and gathers the
// outcome in one COMSYMBMATCH_TEST. The dimension side binds both symbologies, the tolerances and
// that test into a DimComparison, whose run chains the single tests with &&; the hatch side walks
// through its tests with a goOn flag. In both, a test that returns false ends the comparison; the
// verdict itself is kept in test.result. A test whose switch is off returns true and leaves the
// score alone. The order of the tests is also the order in which differences are reported.
constexpr int DIM_TYPE_NOTE = 53;
// In degrees, since positiveAngle works with a full turn of 360. It is applied after both angles
// have gone through that function.
constexpr double HATCH_ANGLE_TOLERANCE = 0.01;
// Bits of the element's patternModifiers, which tell the hatch tests which values the element's
// pattern carries. With 0x203 the spacing, angle and colour tests can run, while scale, cell,
// style and weight are skipped even if the feature's switches for them are on.
constexpr UInt32 PATTERN_SPACING = 0x1;
constexpr UInt32 PATTERN_ANGLE = 0x2;
constexpr UInt32 PATTERN_SPACING2 = 0x4;
constexpr UInt32 PATTERN_ANGLE2 = 0x8;
constexpr UInt32 PATTERN_SCALE = 0x10;
constexpr UInt32 PATTERN_CELL = 0x20;
constexpr UInt32 PATTERN_STYLE = 0x80;
constexpr UInt32 PATTERN_WEIGHT = 0x100;
constexpr UInt32 PATTERN_COLOUR = 0x200;

// A name from a table of values, or the last entry for any other value.
const TChar* nameOf(UInt32 value, std::initializer_list<const TChar*> names)
{
    // i is compared before it is incremented, so value 1 of {Open, Closed, filled} returns Closed,
    // while 7 runs off the end and returns filled. The names passed in are string literals, so the
    // returned pointer outlives the list.
    UInt32 i = 0;
    // Remains the result for an empty list, so the caller gets a printable string and not null.
    const TChar* last = u"";
    for (const TChar* name : names) {
        last = name;
        if (i++ == value)
            return name;
    }
    return last;
}

// Null for an option of 8 or above lets run tell an unnamed option from a named one and print its
// number instead.
const TChar* fitName(UInt32 fit)
{
    static const TChar* const names[] = {
        u"Terminator Moves First", u"Terminator Reversed", u"Terminator Inside", u"Terminator Outside", u"Text Inside",
        u"Text Moves First",       u"Both Move",           u"Smallest Moves"};
    return fit < 8 ? names[fit] : nullptr;
}

// Unlike fitName, this gives an empty string for values from 4 up, because run puts the result
// straight into a %s.
const TChar* locationName(UInt32 location)
{
    static const TChar* const names[] = {u"In Line", u"Above", u"Outside", u"Top Left"};
    return location < 4 ? names[location] : u"";
}

// trunc(100 x smaller / larger); 0 when it cannot be formed.
int scaleRatioScore(double a, double b)
{
    // Ordering the two makes the score independent of which side is larger: 50 against 200 and 200
    // against 50 both give 25.
    double smaller = std::min(a, b), larger = std::max(a, b);
    if (larger == 0.0)
        return 0;
    double ratio = smaller / larger * 100.0;
    // Values of opposite sign give a negative ratio, and NaN or infinity has no int value, so
    // these cases end as 0 before the conversion below.
    if (!std::isfinite(ratio) || ratio < 0.0)
        return 0;
    return int(std::min(ratio, 100.0));
}

// Holds references to the feature, the element and the test, so it must not outlive the call of
// comSymbMatch_dim that creates it. That function fills it by position: moving a field means
// changing the initialiser too, and with three doubles and two colours in a row a swap would still
// compile. A test method either takes its switch as an argument or reads it from the feature, and
// returns false only to end the chain in run.
struct DimComparison
{
    const TLLIB_SYMBOLOGYDIALOG& feature;
    const ELEMENT_SYMBOLOGY& f;
    const ELEMENT_SYMBOLOGY& e;
    // drawingScale is used only by stackOffset and textSize, the two tests that also take the
    // multi-scale list. The distance comparisons receive tolerance and errorScale unchanged, while
    // dimScale derives its tolerance from errorScale alone.
    double drawingScale, tolerance, errorScale;
    const TChar* multiScaleList;
    // Gates the range lists for the whole comparison: styleName and textSize consult a feature's
    // range only if this and the range's own switch are both on.
    bool useRanges;
    DgnModelRef* model;
    // The level values below go only to the score functions. They do not change whether a colour
    // or style matches, just how a mismatch is rated.
    UInt32 featureLevelColour, elementLevelColour;
    const TChar* featureLevelStyle;
    const TChar* elementLevelStyle;
    // Shared by all the tests and owned by comSymbMatch_dim, which reads the verdict from it after
    // run.
    COMSYMBMATCH_TEST& test;

    // Selects between two groups of tests in run: orientation, location, justification and text
    // frame need this to be false, the notes text frame needs it to be true.
    bool note() const { return feature.featureType == FEATURE_TYPE_NOTE; }

    // An exact comparison; false when the comparison ends.
    template <typename Similarity, typename... Args>
    bool equal(bool on, size_t flag, bool same, Similarity similarity, const TChar* format, Args... args)
    {
        // A test that is off counts neither as passed nor as failed.
        if (!on)
            return true;
        if (same) {
            test.pass();
            return true;
        }
        // similarity is handed over as a callable, so no score is worked out here for values that
        // match. args must fit the conversions in format. Callers may pass c_str() of a temporary,
        // since the temporary lives until the full expression containing the call has ended.
        return test.fail(flag, 0, similarity, format, args...);
    }

    // Two distances held as multiples of the element's text height.
    bool distance(bool on, size_t flag, double element, double featureValue, DgnModelRef* in, const TChar* format,
                  bool byTextHeight = true)
    {
        if (!on)
            return true;
        // Both sides are multiplied by the element's height, so real sizes are compared: 0.5
        // against 0.75 at a text height of 2.0 compares 1.0 with 1.5. The feature's own text
        // height plays no part. The annotation scale and the minimum leader are not such
        // multiples, so they pass byTextHeight as false and are compared as they are.
        double height = byTextHeight ? e.dimTextHeight : 1.0;
        TChar text[128] = {};
        // Filled by the comparison below and handed on through the lambda, so a failure needs no
        // second scoring call.
        int similarity = 0;
        if (comSymb_matchTwoDoublesByModel(element * height, featureValue * height, tolerance, errorScale, in, text,
                                           &similarity, false)) {
            test.pass();
            return true;
        }
        return test.fail(
            flag, 0, [&] { return similarity; }, format, static_cast<const TChar*>(text));
    }

    // The raw colour numbers decide. A ByLevel value and an explicit colour that looks the same
    // therefore still fail, and the level colours enter only the score of that failure.
    bool colour(bool on, size_t flag, UInt32 featureColour, UInt32 elementColour, const TChar* format)
    {
        return equal(
            on, flag, featureColour == elementColour,
            [&] {
                return comSymbMatch_getColourScore(featureColour, elementColour, featureLevelColour, elementLevelColour,
                                                   true);
            },
            format, comSymbMatch_colourText(featureColour).c_str());
    }

    // Scores a mismatch from the two numbers alone; unlike colour and style, no level value is
    // involved.
    bool weight(bool on, size_t flag, UInt32 featureWeight, UInt32 elementWeight, const TChar* format)
    {
        return equal(
            on, flag, featureWeight == elementWeight,
            [&] { return comSymbMatch_getUIntScore(featureWeight, elementWeight, 32); }, format,
            comSymbMatch_weightText(featureWeight).c_str());
    }

    bool style(bool on, size_t flag, const char* featureStyle, const char* elementStyle, const TChar* format)
    {
        // Both conversions run even if the switch is off. The strings have to stay local to this
        // method, because the lambda and the message point into them while equal runs.
        std::u16string fs = tlConv_fromNarrow(featureStyle), es = tlConv_fromNarrow(elementStyle);
        return equal(
            on, flag, comSymbMatch_matchStyles(es.c_str(), fs.c_str()),
            [&] {
                return comSymbMatch_getLineStyleScore(fs.c_str(), es.c_str(), featureLevelStyle, elementLevelStyle);
            },
            format, fs.c_str());
    }

    // A style name test that a range list may pass (dimension and text styles).
    bool styleName(bool on, size_t flag, int weight, const char* featureName, const char* elementName, bool bothNone,
                   bool rangeOn, const char* range, int rangePoints, const TChar* noneText, const TChar* format)
    {
        if (!on)
            return true;
        // The same name, ignoring case, passes without a look at the range list. bothNone is
        // worked out by the caller, since dimension and text styles have separate checks for none;
        // with it, two none values pass whatever their spelling.
        if (bothNone || tlStringMatch_cmpNoCaseA(featureName, elementName) == 0) {
            test.pass(weight);
            return true;
        }
        std::u16string fn = tlConv_fromNarrow(featureName), en = tlConv_fromNarrow(elementName);
        int similarity = 0;
        // Remembers whether the range list was consulted, because the score of a failure depends
        // on it.
        bool tried = useRanges && rangeOn;
        if (tried && comSymb_matchStringInRangeString(tlConv_fromNarrow(range).c_str(), en.c_str(),
                                                      TLSTRING_WILDCARD_LEVEL_EXTENDED, false, &similarity)) {
            // rangePoints sets the points for a match through the range. run passes 100 for
            // dimension styles and 99 for text styles, so a text style found through its range
            // ranks just below one with the same name.
            test.pass(weight, rangePoints);
            return true;
        }
        // After a failed range test the similarity it returned is used; without one the two names
        // are scored against each other.
        auto score = [&] { return tried ? similarity : comSymbMatch_getStringScore(fn.c_str(), en.c_str(), false); };
        // noneText is a complete message without a conversion, so no name is passed along with it.
        if (comSymb_textStyleIsNoneA(featureName))
            return test.fail(flag, weight, score, noneText);
        return test.fail(flag, weight, score, format, fn.c_str());
    }

    // The expected value depends on who uses the style's annotation scale. If the feature does,
    // its own scale is expected; if only the element does, the model's effective scale is; if
    // neither does, nothing is tested or counted.
    bool annotationScale()
    {
        if (!feature.annotationScaleOverrideToggle)
            return true;
        double expected = 0.0;
        if (f.dimUseStyleAnnotationScale)
            expected = f.dimAnnotationScale;
        else if (e.dimUseStyleAnnotationScale) {
            // A model whose scale cannot be read is treated as having a scale of 1.0.
            if (mdlModelRef_getEffectiveAnnotationScale(model, &expected) != SUCCESS)
                expected = 1.0;
        } else
            return true;
        // The switch was checked above, hence the fixed true. The final false keeps the scales
        // from being multiplied by the text height.
        return distance(true, COMSYMBMATCH_FLAG(annotationScaleOverrideToggle), e.dimAnnotationScale, expected, model,
                        u"Annotation scale (%s)", false);
    }

    bool stackOffset()
    {
        if (!feature.stackOffsetToggle)
            return true;
        int similarity = 0;
        // The offsets are compared directly and not as multiples of the text height, with the
        // multi-scale list and the drawing scale taking part.
        if (comSymb_matchTwoDoublesWithMultiscale(e.dimStackOffset, f.dimStackOffset, multiScaleList, tolerance,
                                                  errorScale, model, drawingScale, &similarity, false)) {
            test.pass();
            return true;
        }
        // The comparison above returns no text, so the feature's offset is formatted here, after a
        // mismatch only.
        TChar text[128] = {};
        tlString_fromUors(text, f.dimStackOffset, false, 3);
        return test.fail(
            COMSYMBMATCH_FLAG(stackOffsetToggle), 0, [&] { return similarity; }, u"stack offset (%s)",
            static_cast<const TChar*>(text));
    }

    bool terminatorSymbols()
    {
        const bool any = feature.arrowSymbolToggle || feature.strokeSymbolToggle || feature.originSymbolToggle ||
                         feature.dotSymbolToggle || feature.noteSymbolToggle;
        if (!any)
            return true;
        // The cell scale is checked once for all five symbols, provided at least one of their
        // switches is on. It has no switch of its own, so a difference sets no flag, and equal
        // scales do not add a pass.
        if (f.dimTermCellScale != e.dimTermCellScale &&
            !test.fail(COMSYMBMATCH_NO_FLAG, 0, comSymbMatch_noSimilarity, u"terminator cell scale"))
            return false;
        // Ties each switch to its flag, its pair of symbols and its name, so that one loop can
        // treat all five alike. The order of the rows is the order of the messages. The symbols
        // are held by reference into f and e.
        struct Symbol
        {
            int32_t on;
            size_t flag;
            const DIM_TERMINATOR_SYMBOL& feature;
            const DIM_TERMINATOR_SYMBOL& element;
            const TChar* name;
        } symbols[] = {
            {feature.arrowSymbolToggle, COMSYMBMATCH_FLAG(arrowSymbolToggle), f.dimArrow, e.dimArrow, u"arrow"},
            {feature.originSymbolToggle, COMSYMBMATCH_FLAG(originSymbolToggle), f.dimOrigin, e.dimOrigin, u"origin"},
            {feature.strokeSymbolToggle, COMSYMBMATCH_FLAG(strokeSymbolToggle), f.dimStroke, e.dimStroke, u"stroke"},
            {feature.dotSymbolToggle, COMSYMBMATCH_FLAG(dotSymbolToggle), f.dimDot, e.dimDot, u"dot"},
            {feature.noteSymbolToggle, COMSYMBMATCH_FLAG(noteSymbolToggle), f.dimNote, e.dimNote, u"note"},
        };
        for (const Symbol& s : symbols) {
            if (!s.on)
                continue;
            int flagged = 0;
            // This function gets the differences list itself, so a failure does not go through
            // test.fail, which would append a text of its own. The steps of a failure are done by
            // hand instead: verdict, flag, stop, count.
            if (comSymbMatch_dimensionSymbol(&s.feature, &s.element, s.name, test.differences, &flagged)) {
                test.pass();
                continue;
            }
            test.result = false;
            // The switch is flagged only if the symbol comparison asked for it through flagged;
            // the verdict is false either way.
            if (flagged)
                test.setFlag(s.flag);
            // Leaves before countFailure, so a symbol that ends the comparison is not counted
            // here.
            if (test.stopAtFirst)
                return false;
            test.countFailure(0, 0);
        }
        return true;
    }

    bool textSize(bool on, size_t flag, int weight, double element, double featureValue, bool rangeOn,
                  const char* range, const TChar* format)
    {
        if (!on)
            return true;
        std::u16string rangeText = tlConv_fromNarrow(range);
        TChar value[128] = {};
        int similarity = 0;
        // A null range leaves a plain comparison of the two sizes; the list takes part only if
        // both range switches are on. The converted text is a local so that its pointer stays
        // valid during the call. The value text is requested only when differences are being
        // collected.
        if (comSymb_matchTwoDoublesInRangeWithMultiScale(
                element, featureValue, useRanges && rangeOn ? rangeText.c_str() : nullptr, drawingScale, multiScaleList,
                tolerance, errorScale, test.differences ? value : nullptr, false, &similarity, model)) {
            test.pass(weight);
            return true;
        }
        return test.fail(
            flag, weight, [&] { return similarity; }, format, static_cast<const TChar*>(value));
    }

    // Runs the tests as one && chain, so the first method that returns false ends it. A mismatch
    // that should not stop the comparison returns true and is remembered in test.result, so the
    // return value of run does not say whether the element matched.
    bool run()
    {
        const CONFIG_SETTINGS& settings = gSettings.config;
        // The terminator width and the two text margins are compared in the active model, the
        // other distances in model.
        DgnModelRef* active = tlDgnFile_getActiveModel();
        // Taken from the element: without extension lines on it, the tests for their colour,
        // weight, style, offset and overlap and for the minimum leader are skipped. A feature that
        // wants the lines then reports the missing lines once and not every property of them.
        const bool extension = e.dimExtLinesShown != 0;
        // This buffer and the one for the fit number are filled before the chain, because messages
        // inside it take pointers to them.
        TChar noteFrame[32] = {};
        comSymb_getMLTextFrameNameFromNum(noteFrame, int(f.dimNoteFrame));
        // An option without a name is reported by its number: option 2 prints Terminator Inside,
        // option 9 prints 9.
        const TChar* fit = fitName(f.dimFitOption);
        TChar fitNumber[16] = {};
        tlTChar_sprintf(fitNumber, u"%d", int(f.dimFitOption));
        // Both style tests and the text height pass a weight from the settings. The notes frame
        // test needs more than its switch and a note feature: the element must be of type
        // DIM_TYPE_NOTE and its string must not be empty. Justification is mapped by conditions
        // and not by nameOf, because its values 1, 2 and 4 are not consecutive; any other value
        // prints Right.
        return styleName(feature.dimStyleToggle, COMSYMBMATCH_FLAG(dimStyleToggle),
                         comSymbMatch_weight(settings.weightDimensionStyle), f.dimStyle, e.dimStyle,
                         comSymb_dimStyleIsNone(f.dimStyle) && comSymb_dimStyleIsNone(e.dimStyle),
                         feature.dimStyleRangeToggle, feature.dimStyleRange, 100, u"dimension style (none)",
                         u"dimension style (%s)") &&
               annotationScale() && stackOffset() &&
               equal(feature.extensionLinesToggle, COMSYMBMATCH_FLAG(extensionLinesToggle),
                     (f.dimExtLinesShown != 0) == extension, comSymbMatch_noSimilarity, u"extension lines (%s)",
                     f.dimExtLinesShown ? u"on" : u"off") &&
               colour(feature.extensionColourToggle && extension, COMSYMBMATCH_FLAG(extensionColourToggle),
                      f.dimExtLineColour, e.dimExtLineColour, u"extension line colour (%s)") &&
               weight(feature.extensionWeightToggle && extension, COMSYMBMATCH_FLAG(extensionWeightToggle),
                      f.dimExtLineWeight, e.dimExtLineWeight, u"extension line weight (%s)") &&
               style(feature.extensionStyleToggle && extension, COMSYMBMATCH_FLAG(extensionStyleToggle),
                     f.dimExtLineStyle, e.dimExtLineStyle, u"extension style (%s)") &&
               distance(feature.extensionOffsetToggle && extension, COMSYMBMATCH_FLAG(extensionOffsetToggle),
                        e.dimExtLineOffset, f.dimExtLineOffset, model, u"extension line offset (%s)") &&
               distance(feature.extensionExtensionToggle && extension, COMSYMBMATCH_FLAG(extensionExtensionToggle),
                        e.dimExtLineExtend, f.dimExtLineExtend, model, u"extension overlap (%s)") &&
               equal(feature.terminatorFitToggle, COMSYMBMATCH_FLAG(terminatorFitToggle),
                     f.dimFitOption == e.dimFitOption, comSymbMatch_noSimilarity, u"Terminator Fit (%s)",
                     fit ? fit : static_cast<const TChar*>(fitNumber)) &&
               equal(feature.arrowHeadToggle, COMSYMBMATCH_FLAG(arrowHeadToggle), f.dimArrowhead == e.dimArrowhead,
                     comSymbMatch_noSimilarity, u"terminator arrowhead (%s)",
                     nameOf(f.dimArrowhead, {u"Open", u"Closed", u"filled"})) &&
               distance(feature.terminatorWidthToggle, COMSYMBMATCH_FLAG(terminatorWidthToggle), e.dimTermWidth,
                        f.dimTermWidth, active, u"terminator width (%s)") &&
               distance(feature.terminatorHeightToggle, COMSYMBMATCH_FLAG(terminatorHeightToggle), e.dimTermHeight,
                        f.dimTermHeight, model, u"terminator height (%s)") &&
               distance(feature.minimumLeaderToggle && extension && e.dimUseMinLeader,
                        COMSYMBMATCH_FLAG(minimumLeaderToggle), e.dimMinLeader, f.dimMinLeader, model,
                        u"terminator min. leader (%s)", false) &&
               colour(feature.terminatorColourToggle, COMSYMBMATCH_FLAG(terminatorColourToggle), f.dimTermColour,
                      e.dimTermColour, u"terminator colour (%s)") &&
               weight(feature.terminatorWeightToggle, COMSYMBMATCH_FLAG(terminatorWeightToggle), f.dimTermWeight,
                      e.dimTermWeight, u"terminator weight (%s)") &&
               style(feature.terminatorStyleToggle, COMSYMBMATCH_FLAG(terminatorStyleToggle), f.dimTermStyle,
                     e.dimTermStyle, u"terminator style (%s)") &&
               equal(feature.textOrientationToggle && !note(), COMSYMBMATCH_FLAG(textOrientationToggle),
                     f.dimTextHorizontal == e.dimTextHorizontal, comSymbMatch_noSimilarity, u"orientation (%s)",
                     nameOf(f.dimTextHorizontal, {u"In Line", u"Above", u"Horizontal"})) &&
               terminatorSymbols() &&
               equal(feature.textLocationToggle && !note(), COMSYMBMATCH_FLAG(textLocationToggle),
                     f.dimTextLocation == e.dimTextLocation, comSymbMatch_noSimilarity, u"location (%s)",
                     locationName(f.dimTextLocation)) &&
               equal(feature.dimJustificationToggle && !note(), COMSYMBMATCH_FLAG(dimJustificationToggle),
                     f.dimTextJustification == e.dimTextJustification, comSymbMatch_noSimilarity, u"justification (%s)",
                     f.dimTextJustification == 1   ? u"Left"
                     : f.dimTextJustification == 2 ? u"Centre > Left"
                     : f.dimTextJustification == 4 ? u"Centre > Right"
                                                   : u"Right") &&
               equal(feature.textFrameToggle && !note(), COMSYMBMATCH_FLAG(textFrameToggle),
                     f.dimTextFrame == e.dimTextFrame, comSymbMatch_noSimilarity, u"text frame (%s)",
                     nameOf(f.dimTextFrame, {u"none", u"Box", u"Capsule"})) &&
               equal(feature.notesTextFrameToggle && note() && e.dimType == DIM_TYPE_NOTE && !e.dimStringEmpty,
                     COMSYMBMATCH_FLAG(notesTextFrameToggle), f.dimNoteFrame == e.dimNoteFrame,
                     comSymbMatch_noSimilarity, u"notes text frame (%s)", static_cast<const TChar*>(noteFrame)) &&
               distance(feature.leftMarginToggle, COMSYMBMATCH_FLAG(leftMarginToggle), e.dimTextMarginH,
                        f.dimTextMarginH, active, u"text horiz margin (%s)") &&
               distance(feature.lowerMarginToggle, COMSYMBMATCH_FLAG(lowerMarginToggle), e.dimTextMarginV,
                        f.dimTextMarginV, active, u"text vert margin (%s)") &&
               equal(
                   feature.dimFontToggle, COMSYMBMATCH_FLAG(dimFontToggle),
                   tlStringMatch_cmpNoCaseA(f.dimFont, e.dimFont) == 0,
                   [&] { return comSymbMatch_getStringScoreA(f.dimFont, e.dimFont, false); }, u"font (%s)",
                   tlConv_fromNarrow(f.dimFont).c_str()) &&
               styleName(feature.textStyleToggle, COMSYMBMATCH_FLAG(textStyleToggle),
                         comSymbMatch_weight(settings.weightTextStyle), f.textStyle, e.textStyle,
                         comSymb_textStyleIsNoneA(f.textStyle) && comSymb_textStyleIsNoneA(e.textStyle),
                         feature.textStyleRangeToggle, feature.textStyleRange, 99, u"dim text style (none)",
                         u"dim text style (%s)") &&
               colour(feature.dimTextColourToggle, COMSYMBMATCH_FLAG(dimTextColourToggle), f.dimTextColour,
                      e.dimTextColour, u"text colour (%s)") &&
               weight(feature.dimTextWeightToggle, COMSYMBMATCH_FLAG(dimTextWeightToggle), f.dimTextWeight,
                      e.dimTextWeight, u"text weight (%s)") &&
               textSize(feature.dimTextWidthToggle, COMSYMBMATCH_FLAG(dimTextWidthToggle), 0, e.dimTextWidth,
                        f.dimTextWidth, feature.textWidthRangeToggle, feature.textWidthRange, u"text width (%s)") &&
               textSize(feature.dimTextHeightToggle, COMSYMBMATCH_FLAG(dimTextHeightToggle),
                        comSymbMatch_weight(settings.weightTextHeight), e.dimTextHeight, f.dimTextHeight,
                        feature.textHeightRangeToggle, feature.textHeightRange, u"text height (%s)") &&
               proportional() && dimScale();
    }

    bool proportional()
    {
        if (!feature.scaleLock)
            return true;
        int similarity = 0;
        // Looks at the element alone: its text width is compared with its own text height, and the
        // feature supplies just the switch. The message is fixed, so no value text is requested.
        if (comSymb_matchTwoDoublesByModel(e.dimTextWidth, e.dimTextHeight, tolerance, errorScale, model, nullptr,
                                           &similarity, false)) {
            test.pass();
            return true;
        }
        return test.fail(
            COMSYMBMATCH_FLAG(scaleLock), 0, [&] { return similarity; }, u"non-proportional text size");
    }

    bool dimScale()
    {
        // errorScale is read as a percentage here, so 1 gives a tolerance of 0.01. A mismatch is
        // scored by the ratio of the two scales: 0.5 against 2.0 gives 25.
        return equal(
            feature.dimScaleToggle, COMSYMBMATCH_FLAG(dimScaleToggle),
            tlMath_compareDoubles(e.dimScale, f.dimScale, errorScale / 100.0),
            [&] { return scaleRatioScore(e.dimScale, f.dimScale); }, u"dimension scale (%.2lf)", f.dimScale);
    }
};
}  // namespace

bool comSymbMatch_dim(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, double drawingScale,
                      double tolerance, double errorScale, const TChar* multiScaleList, TChar** differences,
                      bool useRanges, SYMBOLOGY_DIFFERENCES* flags, bool stopAtFirst, MATCH_SCORE* score,
                      DgnModelRef* model, UInt32 featureLevelColour, UInt32 elementLevelColour,
                      const TChar* featureLevelStyle, const TChar* elementLevelStyle)
{
    // Without both sides nothing is compared: the result is a match, and flags, score and
    // differences are left untouched.
    if (!feature || !element)
        return true;
    COMSYMBMATCH_TEST test;
    test.differences = differences;
    test.flags = flags;
    test.score = score;
    test.stopAtFirst = stopAtFirst;
    DimComparison c{*feature,           feature->symbology, *element,          drawingScale, tolerance,
                    errorScale,         multiScaleList,     useRanges,         model,        featureLevelColour,
                    elementLevelColour, featureLevelStyle,  elementLevelStyle, test};
    // The returned value only steers the chain and is dropped here; the verdict is in test.result,
    // which the methods changed through the reference held by c.
    c.run();
    return test.result;
}

// ---- hatches -------------------------------------------------------------------------------

namespace {
// The cell and scale tests in comSymbMatch_hatch run only if this holds for the feature and for
// the element.
bool isCellPattern(uint8_t kind) { return kind == 2 || kind == 3; }

// Adds a single turn, so -45 becomes 315 and equals an angle stored as 315. It expects angles no
// lower than -360, for which one turn is enough.
double positiveAngle(double angle) { return angle < 0.0 ? angle + 360.0 : angle; }
}  // namespace

bool comSymbMatch_hatch(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, double drawingScale,
                        double tolerance, double errorScale, const TChar* multiScaleList, TChar** differences,
                        bool useRanges, SYMBOLOGY_DIFFERENCES* flags, bool stopAtFirst, MATCH_SCORE* score,
                        DgnModelRef* model, UInt32 featureLevelColour, UInt32 elementLevelColour,
                        UInt32 featureLevelWeight, UInt32 elementLevelWeight, const TChar* featureLevelStyle,
                        const TChar* elementLevelStyle)
{
    (void)useRanges;
    if (!feature || !element)
        return true;
    COMSYMBMATCH_TEST test;
    test.differences = differences;
    test.flags = flags;
    test.score = score;
    test.stopAtFirst = stopAtFirst;
    const ELEMENT_SYMBOLOGY& f = feature->symbology;
    const ELEMENT_SYMBOLOGY& e = *element;
    // Taken from the element, so a value that its pattern does not carry is skipped and not
    // counted as a mismatch, even if the feature asks for it.
    const UInt32 modifiers = e.patternModifiers;
    // The feature's kind decides whether the second spacing and second angle are compared and how
    // the spacings are named in messages. The element's kind matters only for cells below.
    const uint8_t kind = f.patternKind;
    // Kind 2 against kind 3 still qualifies. If either side is not a cell pattern, the cell and
    // scale tests are skipped, not failed.
    const bool cells = isCellPattern(f.patternKind) && isCellPattern(e.patternKind);
    const CONFIG_SETTINGS& settings = gSettings.config;

    // A size compared with the feature's value first, at the drawing scale.
    auto size = [&](size_t flag, double featureValue, double elementValue, bool distances, const TChar* format) {
        // No range list is passed, hence the null argument below. The value text is requested on
        // each call, unlike in textSize, which asks for it only when differences are collected.
        TChar value[128] = {};
        int similarity = 0;
        if (comSymb_matchTwoDoublesInRangeWithMultiScale(featureValue, elementValue, nullptr, drawingScale,
                                                         multiScaleList, tolerance, errorScale, value, distances,
                                                         &similarity, model)) {
            test.pass();
            return true;
        }
        return test.fail(
            flag, 0, [&] { return similarity; }, format, static_cast<const TChar*>(value));
    };
    auto angle = [&](double featureAngle, double elementAngle) {
        // The positive angles are used for the comparison and the score, but the message prints
        // the feature's angle as stored: a feature at -45 is compared as 315 and reported as -45°.
        // Both hatch angles come through here and share one switch.
        double a = positiveAngle(featureAngle), b = positiveAngle(elementAngle);
        if (tlMath_compareDoubles(a, b, HATCH_ANGLE_TOLERANCE)) {
            test.pass();
            return true;
        }
        TChar text[64] = {};
        tlMath_formatDoubleAsString(text, featureAngle, 0, 3);
        tlTChar_strcat(text, u"°");
        return test.fail(
            COMSYMBMATCH_FLAG(hatchAngleToggle), 0, [&] { return comSymbMatch_getDoubleScore(a, b); },
            u"hatch angle (%s)", static_cast<const TChar*>(text));
    };
    // Converted once and kept until the function returns, because the score lambdas and the
    // messages below point into these strings.
    const std::u16string fs = tlConv_fromNarrow(f.hatchStyle), es = tlConv_fromNarrow(e.hatchStyle);
    const std::u16string fc = tlConv_fromNarrow(f.patternCell), ec = tlConv_fromNarrow(e.patternCell);
    // Turns false when a failure ends the comparison, and the tests after it are then passed over.
    // It says nothing about the verdict, which stays in test.result.
    bool goOn = true;
    if (goOn && feature->hatchSpacingToggle && (modifiers & PATTERN_SPACING)) {
        const size_t flag = COMSYMBMATCH_FLAG(hatchSpacingToggle);
        goOn = size(flag, f.patternSpacing1, e.patternSpacing1, false,
                    kind == 2 ? u"row spacing (%s)" : u"hatch spacing (%s)");
        // The second spacing is nested in the first, so it needs the first one's switch and
        // modifier bit as well as its own bit. It reports under the same flag, and only the
        // message tells the two apart: row and column for kind 2, hatch and cross-hatch for kind
        // 1.
        if (goOn && (kind == 1 || kind == 2) && (modifiers & PATTERN_SPACING2))
            goOn = size(flag, f.patternSpacing2, e.patternSpacing2, false,
                        kind == 2 ? u"column spacing (%s)" : u"cross-hatch spacing (%s)");
    }
    if (goOn && feature->hatchAngleToggle && (modifiers & PATTERN_ANGLE)) {
        goOn = angle(f.patternAngle1, e.patternAngle1);
        // The second angle is compared only for kind 1, and only when the first angle was tested
        // and did not end the comparison.
        if (goOn && kind == 1 && (modifiers & PATTERN_ANGLE2))
            goOn = angle(f.patternAngle2, e.patternAngle2);
    }
    if (goOn && feature->patternCellToggle && (modifiers & PATTERN_CELL) && cells) {
        // Cell names are equal regardless of case. Their similarity is left to the lambda, so a
        // match does no scoring work.
        if (tlStringMatch_cmpNoCase(fc.c_str(), ec.c_str()) == 0)
            test.pass();
        else
            goOn = test.fail(
                COMSYMBMATCH_FLAG(patternCellToggle), 0,
                [&] { return comSymbMatch_getStringScore(fc.c_str(), ec.c_str(), false); }, u"pattern cell (%s)",
                fc.c_str());
    }
    if (goOn && feature->patternScaleToggle && (modifiers & PATTERN_SCALE) && cells)
        goOn = size(COMSYMBMATCH_FLAG(patternScaleToggle), f.patternScale, e.patternScale, true, u"pattern scale (%s)");
    // Colour, weight and style take a weight from the settings and hand it in on a pass as well as
    // on a failure. The tests above hand in 0 on a failure.
    if (goOn && feature->hatchColourToggle && (modifiers & PATTERN_COLOUR)) {
        if (f.hatchColour == e.hatchColour)
            test.pass(comSymbMatch_weight(settings.weightColour));
        else
            goOn = test.fail(
                COMSYMBMATCH_FLAG(hatchColourToggle), comSymbMatch_weight(settings.weightColour),
                [&] {
                    return comSymbMatch_getColourScore(f.hatchColour, e.hatchColour, featureLevelColour,
                                                       elementLevelColour, true);
                },
                u"%s (%s)", u"pattern colour", comSymbMatch_colourText(f.hatchColour).c_str());
    }
    if (goOn && feature->hatchWeightToggle && (modifiers & PATTERN_WEIGHT)) {
        if (f.hatchWeight == e.hatchWeight)
            test.pass(comSymbMatch_weight(settings.weightWeight));
        else
            goOn = test.fail(
                COMSYMBMATCH_FLAG(hatchWeightToggle), comSymbMatch_weight(settings.weightWeight),
                [&] {
                    // The level weights take part in this score, whereas the dimension tests rate
                    // line weights from the two numbers alone.
                    return comSymbMatch_getWeightScore(f.hatchWeight, e.hatchWeight, featureLevelWeight,
                                                       elementLevelWeight);
                },
                u"%s (%s)", u"pattern weight", comSymbMatch_weightText(f.hatchWeight).c_str());
    }
    if (goOn && feature->hatchStyleToggle && (modifiers & PATTERN_STYLE)) {
        // Nothing follows this test, so the result of fail is not needed to stop anything.
        if (comSymbMatch_matchStyles(fs.c_str(), es.c_str()))
            test.pass(comSymbMatch_weight(settings.weightStyle));
        else
            test.fail(
                COMSYMBMATCH_FLAG(hatchStyleToggle), comSymbMatch_weight(settings.weightStyle),
                [&] {
                    return comSymbMatch_getLineStyleScore(fs.c_str(), es.c_str(), featureLevelStyle, elementLevelStyle);
                },
                u"%s (%s)", u"pattern style", fs.c_str());
    }
    return test.result;
}
