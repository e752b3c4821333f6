// comSymbMatchText: text matching.
#include "comSymbMatchText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbName.h"
#include "comSymbText.h"
#include "mainSettings.h"
#include "mdlText.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlStringArray.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringTruncate.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlTextStyle.h"

namespace {
// Slants that differ by no more than this, without being equal, are neither passed nor failed:
// slant() returns without touching the score.
constexpr double SLANT_TOLERANCE = 0.1;
// Number of units of the element's text quoted in a string difference. The buffer in string() has
// one more for the terminator.
constexpr int STRING_SHOWN = 8;
// Bits of the style-override mask read by comSymbMatch_textStyleOverrides. They are distinct, so
// groups combine: 0x12 selects GROUP_SLANT and GROUP_SIZE. One bit can cover several properties:
// GROUP_UNDERLINE also compares the overline, GROUP_SLANT also bold and font style, and GROUP_SIZE
// both width and height.
constexpr UInt32 GROUP_UNDERLINE = 0x80, GROUP_JUSTIFICATION = 0x40, GROUP_CHAR_SPACING = 0x20, GROUP_SLANT = 0x10,
                 GROUP_LINE_SPACING = 0x4, GROUP_SPACING_TYPE = 0x200, GROUP_SIZE = 0x2, GROUP_COLOUR = 0x8,
                 GROUP_FONT = 0x1, GROUP_MISC = 0x100;
// The text-style-override switch sits in the unnamed word after the
// text-style switch in the feature's toggle block.
constexpr size_t TEXT_STYLE_OVERRIDE_FLAG = COMSYMBMATCH_FLAG(textStyleToggle) + sizeof(int32_t);

// One comparison of an element's text with a feature, as a series of tests that run() calls in
// order. A test's return value says whether to go on, not whether the element matched: a test that
// is switched off returns true uncounted, and a failed one can return true too. The verdict,
// flags, difference texts and score gather in the shared test object, which the caller reads
// afterwards. The leading members are filled by position in comSymbMatch_text, so their order must
// not change there alone.
struct TextComparison
{
    const TLLIB_SYMBOLOGYDIALOG& feature;
    // The feature's own values come from f, its symbology record; its switches and range texts
    // come from the enclosing feature.
    const ELEMENT_SYMBOLOGY& f;
    const ELEMENT_SYMBOLOGY& e;
    double drawingScale, tolerance, errorScale;
    const TChar* multiScaleList;
    bool useRanges;
    DgnModelRef* model;
    UInt32 featureLevelColour, elementLevelColour;
    COMSYMBMATCH_TEST& test;
    const CONFIG_SETTINGS& settings = gSettings.config;
    // Units factor applied to sizes and spacings before they are compared. run() sets it before
    // the first test.
    double uors = 1.0;
    // Set by run() from the feature type. For a note feature, font and size use the dimension-text
    // switches and values, and the override colour, string, case and slant tests are skipped.
    bool note = false;
    int lastSimilarity = 0;  // the similarity last set by a test of this comparison
    // Written by string() and read by stringCase(), so string() has to run first.
    bool stringMatched = false;

    // Counts a pass and returns true, so a test can end with it. Matches found through a style or
    // font range pass 99 points instead of 100, which ranks them just below an exact match.
    bool passed(int weight = 0, int points = 100)
    {
        test.pass(weight, points);
        return true;
    }

    // The cases are tried from the strongest to the weakest: both without a style, the same name,
    // a name within the feature's range, and then failure. Only the same-name case goes on to
    // compare the properties the style fixes.
    bool textStyle()
    {
        if (!feature.textStyleToggle)
            return true;
        const int weight = comSymbMatch_weight(settings.weightTextStyle);
        const bool featureNone = comSymb_textStyleIsNoneA(f.textStyle);
        if (featureNone && comSymb_textStyleIsNoneA(e.textStyle))
            return passed(weight);
        const std::u16string fs = tlConv_fromNarrow(f.textStyle), es = tlConv_fromNarrow(e.textStyle);
        // The name earns its pass before the overrides are looked at, so an element with the right
        // style but a changed property scores one pass and one failure.
        if (tlStringMatch_cmpNoCase(fs.c_str(), es.c_str()) == 0) {
            test.pass(weight);
            return featureNone || styleOverrides(fs);
        }
        bool tried = useRanges && feature.textStyleRangeToggle;
        int similarity = 0;
        // An element accepted through the range is not checked for style overrides, because its
        // style is not the one the feature names.
        if (tried && comSymb_matchStringInRangeString(tlConv_fromNarrow(feature.textStyleRange).c_str(), es.c_str(),
                                                      TLSTRING_WILDCARD_LEVEL_EXTENDED, false, &similarity)) {
            lastSimilarity = similarity;
            return passed(weight, 99);
        }
        // After a range search its similarity is the one reported, even though the search failed;
        // otherwise the two style names are scored against each other.
        auto score = [&] {
            lastSimilarity = tried ? similarity : comSymbMatch_getStringScore(fs.c_str(), es.c_str(), false);
            return lastSimilarity;
        };
        if (featureNone)
            return test.fail(COMSYMBMATCH_FLAG(textStyleToggle), weight, score, u"text style (none)");
        return test.fail(COMSYMBMATCH_FLAG(textStyleToggle), weight, score, u"text style (%s)", fs.c_str());
    }

    // The properties that the element's style fixes, against the style.
    bool styleOverrides(const std::u16string& styleName)
    {
        // The style is looked up by name in the model and its parameters are read afresh, since
        // the feature holds only the name and the mask of groups to compare. If they cannot be
        // read, that counts as a failed test with no similarity.
        TextParamWide params{};
        TextSizeParam size{};
        UInt32 id = tlTextStyle_getIdByName(styleName.c_str(), model, true);
        if (comSymb_getTextStyleParams(&params, &size, id, e.elmType == ELMTYPE_TextNode, true, model) != TLLIB_SUCCESS)
            return test.fail(TEXT_STYLE_OVERRIDE_FLAG, 0, comSymbMatch_noSimilarity, u"Textstyle read error");
        int similarity = 100;
        // The callee writes the difference text and the flags itself, so a failure here is
        // recorded by hand below instead of through test.fail, which would report it a second
        // time. Similarity is requested only when there is a score; with no texts or flags wanted
        // either, the callee can stop at the first difference.
        if (comSymbMatch_textStyleOverrides(f.styleOverrides, &e, &params, &size, &e.textParams, test.differences,
                                            test.flags, errorScale, tolerance, model, true,
                                            test.score ? &similarity : nullptr))
            return passed();
        lastSimilarity = similarity;
        test.result = false;
        // When the comparison stops here, the failure shows in the result but is not added to the
        // score.
        if (test.stopAtFirst)
            return false;
        test.countFailure(0, similarity);
        return true;
    }

    bool font()
    {
        // A note feature has its own font switch and font name and no range. A mismatch is still
        // flagged under the ordinary font switch.
        if (note) {
            if (!feature.dimFontToggle)
                return true;
            if (tlStringMatch_cmpNoCaseA(f.dimFont, e.fontName) == 0)
                return passed();
            return test.fail(
                COMSYMBMATCH_FLAG(fontToggle), 0, [&] { return lastSimilarity; }, u"font (%s)",
                tlConv_fromNarrow(f.dimFont).c_str());
        }
        if (!feature.fontToggle || !comSymb_allowTextFont(&feature))
            return true;
        if (tlStringMatch_cmpNoCaseA(f.fontName, e.fontName) == 0)
            return passed();
        int similarity = 0;
        if (useRanges && feature.fontRangeToggle) {
            bool inRange = comSymb_matchStringInRangeString(tlConv_fromNarrow(feature.fontRange).c_str(),
                                                            tlConv_fromNarrow(e.fontName).c_str(),
                                                            TLSTRING_WILDCARD_LEVEL_EXTENDED, false, &similarity);
            lastSimilarity = similarity;
            if (inRange)
                return passed(0, 99);
        }
        return test.fail(
            COMSYMBMATCH_FLAG(fontToggle), 0, [&] { return lastSimilarity; }, u"font (%s)",
            tlConv_fromNarrow(f.fontName).c_str());
    }

    // One switch governs two separately counted tests, the spacing value and the spacing type,
    // each with its own permission check. An element whose spacing is zero or negative takes
    // neither.
    bool lineSpacing()
    {
        if (!feature.lineSpacingToggle || e.lineSpacing <= 0.0)
            return true;
        if (comSymb_allowTextSpacing(&feature)) {
            // A drawing scale of zero is replaced by 1 so that the division below is defined.
            double scale = drawingScale != 0.0 ? drawingScale : 1.0;
            // For spacing type 3 the feature's value is divided by the drawing scale: a spacing of
            // 10 at scale 50 is expected as 0.2 times uors. For other types it stays 10 times
            // uors.
            double expected = f.lineSpacing * uors / (f.lineSpacingType == 3 ? scale : 1.0);
            int similarity = 0;
            if (comSymb_matchTwoDoublesWithMultiscale(e.lineSpacing * uors, expected, multiScaleList, tolerance,
                                                      errorScale, model, drawingScale, &similarity, true))
                test.pass();
            else {
                // The text quotes the feature's spacing as entered, not the scaled value that was
                // compared.
                TChar value[64] = {};
                tlTChar_sprintf(value, u"%.3lf", f.lineSpacing);
                // Unless the comparison is to stop, a wrong value still leads on to the type test,
                // so both can be reported.
                if (!test.fail(
                        COMSYMBMATCH_FLAG(lineSpacingToggle), 0, [&] { return lastSimilarity = similarity; },
                        u"spacing (%s)", static_cast<const TChar*>(value)))
                    return false;
            }
        }
        if (!comSymb_allowTextSpacingType(&feature))
            return true;
        if (e.lineSpacingType == f.lineSpacingType)
            return passed();
        TChar name[64] = {};
        comSymbName_getLineSpaceNameFromType(name, int(f.lineSpacingType));
        return test.fail(COMSYMBMATCH_FLAG(lineSpacingToggle), 0, comSymbMatch_noSimilarity, u"spacing type (%s)",
                         static_cast<const TChar*>(name));
    }

    // Shared by width and height; the caller supplies the switch, flag, weight and message. The
    // range text is used only when ranges are enabled both for the whole comparison and for this
    // dimension, otherwise null is passed.
    bool size(bool on, size_t flag, int weight, double element, double featureValue, bool rangeOn, const char* range,
              const TChar* format)
    {
        if (!on || !comSymb_allowTextSize(&feature))
            return true;
        // Only the element's sign is dropped: -2.5 is compared as 2.5, while the feature's value
        // is taken as it stands.
        if (settings.bAllowNegativeTextSize)
            element = std::fabs(element);
        std::u16string rangeText = tlConv_fromNarrow(range);
        TChar value[128] = {};
        int similarity = 0;
        if (comSymb_matchTwoDoublesInRangeWithMultiScale(
                element * uors, featureValue * uors, useRanges && rangeOn ? rangeText.c_str() : nullptr, drawingScale,
                multiScaleList, tolerance, errorScale, value, true, &similarity, model))
            return passed(weight);
        return test.fail(
            flag, weight, [&] { return lastSimilarity = similarity; }, format, static_cast<const TChar*>(value));
    }

    // Compares the element's width with its own height; the feature contributes only the switch.
    // An element of 2.5 by 2.5 passes, and one of 2.0 by 2.5 fails unless the tolerances cover the
    // gap.
    bool proportional()
    {
        if (!feature.scaleLock)
            return true;
        double width = note ? e.dimTextWidth : e.textWidth;
        double height = note ? e.dimTextHeight : e.textHeight;
        int similarity = 0;
        if (comSymb_matchTwoDoublesByModel(width * uors, height * uors, tolerance, errorScale, model, nullptr,
                                           &similarity, true))
            return passed();
        return test.fail(
            COMSYMBMATCH_FLAG(scaleLock), 0, [&] { return lastSimilarity = similarity; },
            u"non-proportional text size");
    }

    // Up to two counted tests: first whether feature and element agree on having an override
    // colour at all, then the colour itself. The second is skipped when the feature has no
    // override, as there is then no colour to compare with.
    bool overrideColour()
    {
        if (note || !feature.textColourToggle)
            return true;
        const size_t flag = COMSYMBMATCH_FLAG(textColourToggle);
        // With an override on the feature but not on the element, no text is passed here; the
        // colour test that follows names the expected colour if the values differ.
        if (f.noteColourDiffers == e.noteColourDiffers)
            test.pass();
        else if (!test.fail(flag, 0, comSymbMatch_noSimilarity,
                            f.noteColourDiffers ? static_cast<const TChar*>(nullptr) : u"override colour (none)"))
            return false;
        if (!f.noteColourDiffers)
            return true;
        if (f.textColour == e.textColour)
            return passed();
        return test.fail(
            flag, 0,
            [&] {
                return lastSimilarity = comSymbMatch_getColourScore(f.textColour, e.textColour, featureLevelColour,
                                                                    elementLevelColour, true);
            },
            u"override colour (%s)", comSymbMatch_colourText(f.textColour).c_str());
    }

    // The feature's text is split into a list of patterns, and one matching pattern is enough. A
    // mismatch affects the verdict, flag and difference text only when textStringMatch is set.
    bool string()
    {
        if (note || !feature.textStringToggle)
            return true;
        const std::u16string allowed = tlConv_fromNarrow(f.textString), text = tlConv_fromNarrow(e.textString);
        int count = 0;
        TChar** patterns =
            tlStringArray_fromStringAsList(allowed.c_str(), &count, nullptr, nullptr, u"`", u"\"", false);
        // Case matters only when the case switch is on and its mode is not 0. Modes 2 and 3
        // additionally lead to the test in stringCase().
        bool caseSensitive = feature.textStringCaseToggle && feature.textStringCase != 0;
        bool matched = false;
        int index = -1;
        tlStringArray_matchWithWildcards(&matched, &index, text.c_str(), patterns, count,
                                         TLSTRING_WILDCARD_Level(feature.textStringRegex), caseSensitive);
        // The closest pattern supplies the similarity, and an empty list leaves it at 0. This must
        // be worked out before the patterns are freed.
        int best = 0;
        for (int i = 0; i < count && !matched; ++i)
            best = std::max(best, comSymbMatch_getStringScore(patterns[i], text.c_str(), false));
        tlStringArray_free(&patterns, count);
        if (matched) {
            stringMatched = true;
            return passed();
        }
        if (feature.textStringMatch) {
            test.result = false;
            test.setFlag(COMSYMBMATCH_FLAG(textStringToggle));
            TChar shown[STRING_SHOWN + 1] = {};
            // The message quotes the start of the element's text rather than the patterns it
            // failed to match.
            tlStringTruncate_right(shown, text.c_str(), nullptr, STRING_SHOWN);
            test.appendDifference(u"string (%s)", static_cast<const TChar*>(shown));
            if (test.stopAtFirst)
                return false;
        }
        // Required or not, an unmatched string lowers the score.
        test.countFailure(0, lastSimilarity = best);
        return true;
    }

    // Converts a copy of the text to the wanted case and looks for a change. With mode 2, "Room
    // 4b" becomes "ROOM 4B", so the test fails unless string() has already accepted the text. Text
    // already in the wanted case returns true without earning a pass.
    bool stringCase()
    {
        if (note || !feature.textStringCaseToggle || !e.textString[0])
            return true;
        const int mode = feature.textStringCase;
        if (mode != 2 && mode != 3)
            return true;
        std::u16string text = tlConv_fromNarrow(e.textString), converted = text;
        // Upper and lower case of a to z lie 32 apart. Other characters, accented letters
        // included, are left alone and so cannot cause a failure.
        for (TChar& c : converted) {
            if (mode == 2 && c >= u'a' && c <= u'z')
                c = TChar(c - 32);
            if (mode == 3 && c >= u'A' && c <= u'Z')
                c = TChar(c + 32);
        }
        if (converted == text)
            return true;
        if (stringMatched)
            return passed();
        return test.fail(
            COMSYMBMATCH_FLAG(textStringCaseToggle), 0,
            [&] { return lastSimilarity = comSymbMatch_getStringScore(text.c_str(), converted.c_str(), true); },
            u"String Case: '%s'", mode == 2 ? u"UPPER-CASE" : u"lower-case");
    }

    bool slant()
    {
        if (note || !feature.slantToggle)
            return true;
        if (f.textSlant == e.textSlant)
            return passed();
        // Equality was handled above, so 15.0 against 15.05 ends here: accepted, but without the
        // pass that an exact match earns.
        if (std::fabs(f.textSlant - e.textSlant) <= SLANT_TOLERANCE)
            return true;
        return test.fail(
            COMSYMBMATCH_FLAG(slantToggle), 0,
            [&] { return lastSimilarity = comSymbMatch_getDoubleScore(f.textSlant, e.textSlant); }, u"slant (%.1lf)",
            f.textSlant);
    }

    // Judges the element's own angle; the feature supplies only the switch. Exactly 90 and exactly
    // 270 degrees pass, and what lies strictly between them fails.
    bool upsideDown()
    {
        if (!feature.normalisedAngleToggle)
            return true;
        // Negative angles are brought round by one turn so that a single interval suffices: -100
        // becomes 260 and fails, -45 becomes 315 and passes.
        double angle = e.angleZ < 0.0 ? e.angleZ + 360.0 : e.angleZ;
        if (angle > 90.0 && angle < 270.0)
            return test.fail(
                COMSYMBMATCH_FLAG(normalisedAngleToggle), 0,
                [&] { return comSymbMatch_getDoubleScore(angle < 180.0 ? 90.0 : 270.0, angle); },
                u"Upside down (%.0lf°)", angle);
        return passed();
    }

    // Sets uors and note, which the tests rely on, and then chains the tests with &&, so the first
    // one that returns false ends the comparison. The value of the chain is discarded because the
    // verdict is kept in the test object. Without a model the units come from the active one.
    void run()
    {
        uors = tlDgnFile_getUorsByModelRef(model ? model : tlDgnFile_getActiveModel());
        note = feature.featureType == FEATURE_TYPE_NOTE;
        (void)(textStyle() && font() && lineSpacing() &&
               size(note ? feature.dimTextWidthToggle : feature.textWidthToggle, COMSYMBMATCH_FLAG(textWidthToggle), 0,
                    e.textWidth, note ? f.dimTextWidth : f.textWidth, feature.textWidthRangeToggle,
                    feature.textWidthRange, u"text width (%s)") &&
               size(note ? feature.dimTextHeightToggle : feature.textHeightToggle, COMSYMBMATCH_FLAG(textHeightToggle),
                    comSymbMatch_weight(settings.weightTextHeight), e.textHeight, note ? f.dimTextHeight : f.textHeight,
                    feature.textHeightRangeToggle, feature.textHeightRange, u"text height (%s)") &&
               proportional() && overrideColour() && string() && stringCase() && slant() && upsideDown());
    }
};
}  // namespace

// Sets up the shared test object from the caller's outputs, runs the comparison and returns its
// verdict. A null feature or element counts as a match and leaves score, flags and texts
// untouched.
bool comSymbMatch_text(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, double drawingScale,
                       double tolerance, double errorScale, const TChar* multiScaleList, TChar** differences,
                       bool useRanges, SYMBOLOGY_DIFFERENCES* flags, bool stopAtFirst, MATCH_SCORE* score,
                       DgnModelRef* model, UInt32 featureLevelColour, UInt32 elementLevelColour)
{
    if (!feature || !element)
        return true;
    COMSYMBMATCH_TEST test;
    test.differences = differences;
    test.flags = flags;
    test.score = score;
    test.stopAtFirst = stopAtFirst;
    // Filled by position up to the test object; the remaining members take their default
    // initialisers. It holds references to the feature, the element and the local test, so it must
    // not outlive this call.
    TextComparison c{*feature,       feature->symbology, *element, drawingScale,       tolerance,          errorScale,
                     multiScaleList, useRanges,          model,    featureLevelColour, elementLevelColour, test};
    c.run();
    return test.result;
}

// ---- the style's groups -------------------------------------------------------------

namespace {
// Running result of a style comparison: points and number of properties for the average
// similarity, the names of those that differ for the message, and the overall verdict.
struct GroupComparison
{
    const TextParamWide& style;
    const TextSizeParam& styleSize;
    const TextParamWide& element;
    const ELEMENT_SYMBOLOGY& record;
    double tolerance, errorScale;
    DgnModelRef* model;
    bool overrideAware;
    bool quick;
    int sum = 0, count = 0;
    std::u16string words;
    bool result = true;

    // One property of a group: false in quick mode when it differs.
    bool compare(bool agrees, const TChar* word)
    {
        // Each property counts whether or not it agrees, so one that differs adds 0 points and
        // pulls the average down.
        ++count;
        if (agrees) {
            sum += 100;
            return true;
        }
        result = false;
        if (!words.empty())
            words += u", ";
        words += word;
        // Outside quick mode this stays true, so the && chains of the caller go through all the
        // properties and the word list is complete.
        return !quick;
    }
};
}  // namespace

// Compares the properties selected by the group bits with the style's. A mask with none of the
// known bits compares nothing and yields true with similarity 100. If one of the four required
// pointers is null the answer is false and the outputs are left as the caller set them.
bool comSymbMatch_textStyleOverrides(UInt32 groups, const ELEMENT_SYMBOLOGY* element, const TextParamWide* style,
                                     const TextSizeParam* styleSize, const TextParamWide* elementParams,
                                     TChar** differences, SYMBOLOGY_DIFFERENCES* flags, double errorScale,
                                     double tolerance, DgnModelRef* model, bool overrideAware, int* similarity)
{
    if (!element || !style || !styleSize || !elementParams)
        return false;
    // With no output requested only the yes or no matters, so the first difference ends the work.
    const bool quick = !differences && !flags && !similarity;
    GroupComparison g{*style, *styleSize, *elementParams, *element, tolerance, errorScale, model, overrideAware, quick};
    // Serves only to set flags in the caller's structure; the verdict and the points are kept in
    // g.
    COMSYMBMATCH_TEST test;
    test.flags = flags;
    const TextParamWide& s = *style;
    const TextParamWide& p = *elementParams;
    // Line spacing and its type are compared only on text nodes. On other text they count as
    // agreeing, so a selected group still adds 100 points to the average.
    const bool textNode = element->isTextNode != 0;
    auto on = [groups](UInt32 bit) { return (groups & bit) != 0; };
    bool goOn = true;
    if (goOn && on(GROUP_UNDERLINE))
        goOn =
            g.compare(comSymbText_matchUnderline(&s, &p, tolerance, errorScale, model, overrideAware), u"underline") &&
            g.compare(comSymbText_matchOverline(&s, &p, tolerance, errorScale, model, overrideAware), u"overline");
    if (goOn && on(GROUP_JUSTIFICATION))
        goOn = g.compare(comSymbText_matchJustification(&s, &p, tolerance, errorScale, model, overrideAware), u"just");
    if (goOn && on(GROUP_CHAR_SPACING))
        goOn = g.compare(comSymbText_matchCharSpacing(&s, &p, tolerance, errorScale, model, overrideAware),
                         u"char spacing");
    // Three properties under one bit, so this group weighs three times as much in the average as a
    // group with a single property.
    if (goOn && on(GROUP_SLANT))
        goOn =
            g.compare(comSymbText_matchSlant(&s, &p, tolerance, errorScale, model, overrideAware), u"slant") &&
            g.compare(comSymbText_matchBold(&s, &p, tolerance, errorScale, model, overrideAware), u"bold") &&
            g.compare(comSymbText_matchFontStyle(&s, &p, tolerance, errorScale, model, overrideAware), u"font style");
    if (goOn && on(GROUP_LINE_SPACING)) {
        bool agrees = !textNode || comSymbText_matchLineSpacing(&s, &p, tolerance, errorScale, model, overrideAware);
        goOn = g.compare(agrees, u"Line Spacing");
        if (!agrees)
            test.setFlag(COMSYMBMATCH_FLAG(lineSpacingToggle));
    }
    if (goOn && on(GROUP_SPACING_TYPE))
        goOn = g.compare(!textNode ||
                             comSymbText_matchLineSpacingType(&s, &p, tolerance, errorScale, model, overrideAware),
                         u"line-spacing type");
    // The size is read from the element's record, not from its text parameters. Both dimensions
    // are evaluated before either is noted, so each that differs gets its own flag.
    if (goOn && on(GROUP_SIZE)) {
        double uors = tlDgnFile_getUorsByModelRef(model ? model : tlDgnFile_getActiveModel());
        bool width = comSymb_matchTwoDoublesByModel(element->textWidth * uors, styleSize->size.width * uors, tolerance,
                                                    errorScale, model, nullptr, nullptr, true);
        bool height = comSymb_matchTwoDoublesByModel(element->textHeight * uors, styleSize->size.height * uors,
                                                     tolerance, errorScale, model, nullptr, nullptr, true);
        if (!width)
            test.setFlag(COMSYMBMATCH_FLAG(textWidthToggle));
        if (!height)
            test.setFlag(COMSYMBMATCH_FLAG(textHeightToggle));
        goOn = g.compare(width, u"width") && g.compare(height, u"height");
    }
    if (goOn && on(GROUP_COLOUR)) {
        // The colour comparison also receives the colour from the element's record, in addition to
        // the two parameter sets.
        bool agrees = comSymbText_matchColour(&s, &p, element->textColour, tolerance, errorScale, model, overrideAware);
        if (!agrees)
            test.setFlag(COMSYMBMATCH_FLAG(textColourToggle));
        goOn = g.compare(agrees, u"colour");
    }
    if (goOn && on(GROUP_FONT)) {
        bool agrees = comSymbText_matchFont(&s, &p, tolerance, errorScale, model, overrideAware);
        if (!agrees)
            test.setFlag(COMSYMBMATCH_FLAG(fontToggle));
        goOn = g.compare(agrees, u"font");
    }
    // The last group, so its answer need not be kept in goOn; the verdict is already in g.
    if (goOn && on(GROUP_MISC))
        g.compare(comSymbText_matchMisc(&s, &p, tolerance, errorScale, model, overrideAware), u"misc.");
    if (quick)
        return g.result;
    // The common override flag is set for a difference in any group. Properties such as underline,
    // justification or bold have no flag of their own here and are told apart only by the words in
    // the message.
    if (!g.result) {
        test.setFlag(TEXT_STYLE_OVERRIDE_FLAG);
        if (differences)
            tlStringDynamic_listAppendV(differences, u"style override (%s)", g.words.c_str());
    }
    // Average over the properties compared, rounded down. On text that is not a node, with line
    // spacing and size selected and only the height wrong, the points are 100, 100 and 0, so the
    // similarity is 200 / 3 = 66 and the message reads "style override (height)". The check on
    // count avoids dividing by zero when no group was selected.
    if (similarity)
        *similarity = g.count ? g.sum / g.count : 100;
    return g.result;
}
