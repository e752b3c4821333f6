// comSymbMatch: counting tests, score functions, range and size matchers,
// comparisons of single symbology values.
#include "comSymbMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "mainSettings.h"
#include "tlColour.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlLevel.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringFixed.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlTChar.h"

// ---- counting a test -----------------------------------------------------------------

void COMSYMBMATCH_TEST::pass(int weight, int points)
{
    // No score record means the caller wants only the yes or no answer.
    if (!score)
        return;
    score->passed += weight + 1;
    score->points += points * (weight + 1);
}

// Marks one property as differing. A null record or an index at or past the size of the flag array
// is ignored, so no write lands outside it.
void COMSYMBMATCH_TEST::setFlag(size_t flag)
{
    if (flags && flag < sizeof(flags->flags))
        flags->flags[flag] = 1;
}

// A failed test still earns points for being close: weight 2 with similarity 50 adds 3 to failed,
// 2 to passed and 150 to points.
void COMSYMBMATCH_TEST::countFailure(int weight, int similarity)
{
    if (!score)
        return;
    score->failed += weight + 1;
    score->passed += weight;
    score->points += similarity * (weight + 1);
}

// Formats one difference and adds it to the dynamic list. Nothing is formatted when no list was
// asked for, so the cost falls only on callers that want the text.
void COMSYMBMATCH_TEST::appendDifference(const TChar* format, ...)
{
    if (!differences || !format)
        return;
    va_list args;
    va_start(args, format);
    // The buffer starts zeroed and the formatter is given 1023 units, so the last unit stays a
    // terminator however long the message is.
    TChar text[1024] = {};
    tlTChar_vsnprintf(text, 1023, format, args);
    va_end(args);
    // The finished text goes in through "%s" because it may hold percent signs from names or
    // values, which must not be read as format codes a second time.
    tlStringDynamic_listAppendV(differences, u"%s", text);
}

// ---- score functions -----------------------------------------------------------------

namespace {
// ByLevel and ByCell are kept as the top two unsigned values; read as signed numbers they are -1
// and -2, so they must be sorted out before any distance is formed.
constexpr UInt32 BYLEVEL = 0xFFFFFFFFu;
constexpr UInt32 BYCELL = 0xFFFFFFFEu;
constexpr int MEMBER_LIMIT = 511;  // characters of a list member read for a score

// Takes the wide type so that callers can pass a raw difference, negative ones included, and have
// it limited to 0 to 100 before it is narrowed to int.
int clampScore(long long value) { return int(std::clamp<long long>(value, 0, 100)); }

// trunc(100 x numerator / denominator), 0 when it cannot be formed.
int ratioScore(double numerator, double denominator)
{
    if (denominator == 0.0)
        return 0;
    double ratio = numerator / denominator * 100.0;
    // Infinite and NaN ratios have to be dropped before the cast, as converting them to an integer
    // is undefined. A negative ratio, from values of opposite sign, also scores 0.
    if (!std::isfinite(ratio) || ratio < 0.0)
        return 0;
    return clampScore((long long)ratio);
}

// Folds only A to Z; accented and other letters keep their case, so two texts that differ in the
// case of such a letter still count as different here.
TChar lower(TChar c) { return (c >= u'A' && c <= u'Z') ? TChar(c + 32) : c; }

std::u16string lowered(const std::u16string& text)
{
    std::u16string out(text);
    for (TChar& c : out)
        c = lower(c);
    return out;
}

// The longest piece of shorter (from any start) that occurs in longer; the
// first found wins a tie. Returns its length; start positions out.
size_t longestCommonPiece(const std::u16string& shorter, const std::u16string& longer, size_t* inShorter,
                          size_t* inLonger)
{
    // best is both the result and the lower limit of the inner loop. Only pieces strictly longer
    // than it are tried, which lets the first found win and keeps the searched piece from being
    // empty. The two start positions are written only when the result is above 0.
    size_t best = 0;
    for (size_t start = 0; start < shorter.size(); ++start)
        for (size_t length = shorter.size() - start; length > best; --length) {
            size_t at = longer.find(shorter.substr(start, length));
            if (at != std::u16string::npos) {
                best = length;
                *inShorter = start;
                *inLonger = at;
                // Lengths run downwards, so the first hit is the longest for this start and
                // shorter ones need no look.
                break;
            }
        }
    return best;
}

// The common-pieces score: repeatedly the longest common piece is taken out
// of both texts; (sum of their lengths - their number + 1) x 100 / L.
int commonPiecesScore(std::u16string shorter, std::u16string longer, size_t longest, bool caseSensitive)
{
    // The texts are taken by value, since they are folded here and then eaten up piece by piece
    // below.
    if (!caseSensitive) {
        shorter = lowered(shorter);
        longer = lowered(longer);
    }
    long long sum = 0;
    long long pieces = 0;
    // Each round removes at least one character from shorter, so the loop ends. Removing a piece
    // joins its neighbours, and a later piece may run across that joint.
    while (!shorter.empty()) {
        size_t inShorter = 0, inLonger = 0;
        size_t length = longestCommonPiece(shorter, longer, &inShorter, &inLonger);
        if (length == 0)
            break;
        shorter.erase(inShorter, length);
        longer.erase(inLonger, length);
        sum += (long long)length;
        ++pieces;
    }
    // Each piece after the first costs one character, so broken matches score lower. "abcd"
    // against "abxcd" gives the pieces "ab" and "cd": (4 - 2 + 1) x 100 / 5 = 60. longest must not
    // be 0; the caller settles two empty texts beforehand.
    return clampScore((sum - pieces + 1) * 100 / (long long)longest);
}

// The number of characters of shorter that pair with an unused equal
// character of longer (case-sensitive).
long long pairedCharacters(const std::u16string& shorter, const std::u16string& longer)
{
    // Marks characters of longer already taken, so that a repeated character in shorter needs as
    // many partners: "aa" against "abc" pairs only once.
    std::vector<bool> used(longer.size(), false);
    long long count = 0;
    for (TChar c : shorter)
        for (size_t j = 0; j < longer.size(); ++j)
            if (!used[j] && longer[j] == c) {
                used[j] = true;
                ++count;
                break;
            }
    return count;
}
}  // namespace

// Scores two texts from 0 to 100, whichever order they come in. Equal texts give 100 and texts
// that differ only in case 99, even when caseSensitive is set. Other texts go through containment,
// a count of paired characters and the common-pieces score, cheapest first. A null text gives 0.
int comSymbMatch_getStringScore(const TChar* a, const TChar* b, bool caseSensitive)
{
    if (!a || !b)
        return 0;
    std::u16string first(a), second(b);
    const std::u16string& longer = first.size() >= second.size() ? first : second;
    const std::u16string& shorter = first.size() >= second.size() ? second : first;
    const long long L = (long long)longer.size();
    const long long S = (long long)shorter.size();
    // Equal lengths cannot contain one another unless they are equal, so the containment test is
    // passed over. Two empty texts end here with 100, which keeps L above 0 for the divisions
    // below.
    if (L == S) {
        if (first == second)
            return 100;
        if (lowered(first) == lowered(second))
            return 99;
        return commonPiecesScore(shorter, longer, size_t(L), caseSensitive);
    }
    if (S == 0)
        return 0;
    // Containment ignores case whatever caseSensitive says, and scores by the share of the longer
    // text covered: "CD" in "abcd" gives 2 x 100 / 4 = 50.
    if (lowered(longer).find(lowered(shorter)) != std::u16string::npos)
        return clampScore(S * 100 / L);
    long long paired = pairedCharacters(shorter, longer);
    // When at most a fifth of the shorter text finds a partner, the costly piece search is skipped
    // for a low score at half rate: 2 pairs out of 10 characters, against a text of 20, give 2 x
    // 50 / 20 = 5.
    if (paired * 100 / S <= 20)
        return clampScore(paired * 50 / L);
    return commonPiecesScore(shorter, longer, size_t(L), caseSensitive);
}

int comSymbMatch_getStringScoreA(const char* a, const char* b, bool caseSensitive)
{
    if (!a || !b)
        return 0;
    // The converted strings are temporaries that live until the call returns, so their pointers
    // must not be kept beyond it.
    return comSymbMatch_getStringScore(tlConv_fromNarrow(a).c_str(), tlConv_fromNarrow(b).c_str(), caseSensitive);
}

namespace {
// The active colour table's entry of a colour; a ByLevel colour takes its
// level's.
const uint8_t* rgbOf(UInt32 colour, UInt32 levelColour)
{
    // ByLevel is no table index and has to be replaced first. ByCell does not get this far, as the
    // colour score returns before calling here.
    if (colour == BYLEVEL)
        colour = levelColour;
    return tlColour_tableEntry(&gSettings.colourTable[0][0], colour);
}

// Widening before the subtraction keeps differences of unsigned values from wrapping round.
long long signedValue(UInt32 value) { return (long long)Int32(value); }

// A ByLevel side weakens a score to nine tenths.
int byLevelShare(long long score) { return clampScore((long long)(double(score) * 0.9)); }
}  // namespace

// Sums the differences of the three channels. Divided by 768 rather than the largest possible sum
// of 765, black against white still gives 100 - 99 = 1; 0 is kept for a missing entry.
int comSymbMatch_getRGBColourScore(const uint8_t* a, const uint8_t* b)
{
    if (!a || !b)
        return 0;
    long long difference =
        std::llabs((long long)a[0] - b[0]) + std::llabs((long long)a[1] - b[1]) + std::llabs((long long)a[2] - b[2]);
    return clampScore(100 - difference * 100 / 768);
}

// Scores colours either by their RGB entries or by the distance of their numbers. By number, 10
// against 42 gives (256 - 32) x 100 / 256 = 87; if one of them came from a level, nine tenths of
// that, 78.
int comSymbMatch_getColourScore(UInt32 feature, UInt32 element, UInt32 featureLevelColour, UInt32 elementLevelColour,
                                bool byRgb)
{
    // This stands before the ByCell test, so two equal ByCell colours score 100 in RGB mode but 50
    // when compared by number.
    if (byRgb && feature == element)
        return 100;
    // A ByCell colour is not known from the element alone, so it gets a middle score whatever the
    // other side is.
    if (feature == BYCELL || element == BYCELL)
        return 50;
    if (byRgb) {
        int score =
            comSymbMatch_getRGBColourScore(rgbOf(feature, featureLevelColour), rgbOf(element, elementLevelColour));
        return (feature == BYLEVEL || element == BYLEVEL) ? byLevelShare(score) : score;
    }
    auto distance = [](long long a, long long b) { return (256 - std::llabs(a - b)) * 100 / 256; };
    if (feature != BYLEVEL && element != BYLEVEL)
        return clampScore(distance(signedValue(feature), signedValue(element)));
    if (feature != BYLEVEL)
        return byLevelShare(distance(signedValue(feature), signedValue(elementLevelColour)));
    return byLevelShare(distance(signedValue(featureLevelColour), signedValue(element)));
}

// Works on a span of 32 weights: 3 against 7 gives (32 - 4) x 100 / 32 = 87. Any ByCell side gives
// 50, even when both are ByCell.
int comSymbMatch_getWeightScore(UInt32 feature, UInt32 element, UInt32 featureLevelWeight, UInt32 elementLevelWeight)
{
    if (feature == BYCELL || element == BYCELL)
        return 50;
    auto distance = [](UInt32 a, UInt32 b) { return (32 - std::llabs(signedValue(a) - signedValue(b))) * 100 / 32; };
    bool featureByLevel = feature == BYLEVEL;
    bool elementByLevel = element == BYLEVEL;
    // With both sides ByLevel the level weights are compared at full value; the nine-tenths cut
    // applies only when one side is ByLevel and the other is not.
    if (featureByLevel && elementByLevel)
        return clampScore(distance(featureLevelWeight, elementLevelWeight));
    if (!featureByLevel && !elementByLevel)
        return clampScore(distance(feature, element));
    if (featureByLevel)
        return byLevelShare(distance(featureLevelWeight, element));
    return byLevelShare(distance(feature, elementLevelWeight));
}

namespace {
// The number of a line-style text (ByLevel 0x7FFFFFFF, ByCell 0x7FFFFFFE).
int styleNumber(const TChar* style)
{
    // The status of the conversion is not looked at, so number starts at 0 to be defined in any
    // case.
    Int32 number = 0;
    tlSymb_getStyleFromString(&number, style ? style : u"");
    return number;
}

bool isCustomStyle(const TChar* style)
{
    if (!style)
        return false;
    return tlSymb_isCustomLineStyle(tlConv_toNarrow(style).c_str());
}

// Steps of one eighth: style 2 against 4 gives (8 - 2) x 100 / 8 = 75. Distances of 8 or more end
// at 0. Custom styles must be kept out, as they are compared by name instead.
int styleDistance(const TChar* a, const TChar* b)
{
    return clampScore((8 - std::llabs((long long)styleNumber(a) - styleNumber(b))) * 100 / 8);
}
}  // namespace

// Compares custom styles by name and numbered styles by distance; a custom style directly against
// a numbered one scores 0. ByLevel sides use the level styles passed in, and a null level style is
// read as an empty text.
int comSymbMatch_getLineStyleScore(const TChar* feature, const TChar* element, const TChar* featureLevelStyle,
                                   const TChar* elementLevelStyle)
{
    if (!feature || !element)
        return 0;
    const TChar* fl = featureLevelStyle ? featureLevelStyle : u"";
    const TChar* el = elementLevelStyle ? elementLevelStyle : u"";
    bool featureCustom = isCustomStyle(feature);
    bool elementCustom = isCustomStyle(element);
    // Custom styles are settled before ByCell and ByLevel, so the code further down deals only
    // with texts that are not custom themselves.
    if (featureCustom) {
        if (elementCustom)
            return comSymbMatch_getStringScore(feature, element, true);
        // The element's level supplies the custom name here; since it is reached only through the
        // level, the name score is cut to nine tenths.
        if (comSymb_isByLevel(element) && isCustomStyle(el))
            return byLevelShare(comSymbMatch_getStringScore(feature, el, true));
        return 0;
    }
    if (elementCustom)
        return 0;
    if (comSymb_isByCell(feature) || comSymb_isByCell(element))
        return 50;
    bool featureByLevel = comSymb_isByLevel(feature);
    bool elementByLevel = comSymb_isByLevel(element);
    // Both sides lead to a level style, so neither is weakened. The level styles may themselves be
    // custom and need the same split into names and numbers.
    if (featureByLevel && elementByLevel) {
        bool flCustom = isCustomStyle(fl), elCustom = isCustomStyle(el);
        if (flCustom && elCustom)
            return comSymbMatch_getStringScore(fl, el, true);
        if (flCustom || elCustom)
            return 0;
        return styleDistance(fl, el);
    }
    if (featureByLevel)
        return isCustomStyle(fl) ? 0 : byLevelShare(styleDistance(fl, element));
    if (elementByLevel)
        return isCustomStyle(el) ? 0 : byLevelShare(styleDistance(feature, el));
    return styleDistance(feature, element);
}

// Scores two sizes by the ratio of the smaller to the larger magnitude: 50 against 200 gives 25.
// The sign is left out of the ratio, but values equal except for sign are held to 99.
int comSymbMatch_getDoubleScore(double a, double b)
{
    if (std::fabs(a - b) < 1e-5)
        return 100;
    // Zero has no useful ratio to another value. Near-equal pairs have already returned 100 above,
    // so this does not hit 0 against a tiny rest.
    if (a == 0.0 || b == 0.0)
        return 0;
    double x = std::fabs(a), y = std::fabs(b);
    if (x == y)
        return 99;
    return ratioScore(std::min(x, y), std::max(x, y));
}

// Falls in a straight line from 100 at equality to 0 at a distance of range: 3 against 5 with
// range 10 gives 80. A range of 0 switches the comparison off and gives 100.
int comSymbMatch_getUIntScore(UInt32 a, UInt32 b, UInt32 range)
{
    if (range == 0)
        return 100;
    long long difference = std::llabs((long long)a - (long long)b);
    if (difference > (long long)range)
        return 0;
    return clampScore(((long long)range - difference) * 100 / (long long)range);
}

namespace {
// Calls visit with every member of the list (quote-aware, untrimmed).
template <typename Visit>
void forEachMember(const TChar* list, const TChar* separators, const TChar* quotes, Visit visit)
{
    if (!list || !*list)
        return;
    Int64 longest = tlStringAsList_getLongestToken(list, separators, quotes);
    // Sized once for the longest member with two units to spare, then reused. visit therefore gets
    // a pointer whose contents the next member overwrites; it must copy what it wants to keep.
    std::u16string member(size_t(std::max<Int64>(longest, 0)) + 2, u'\0');
    for (int index = 0; tlStringAsList_getEntryToken(member.data(), list, separators, quotes, index) == TLLIB_SUCCESS;
         ++index)
        visit(member.c_str());
}
}  // namespace

// The score of the list member most like the text; 0 for a null or empty list.
int comSymbMatch_getBestListScore(const TChar* list, const TChar* text, bool caseSensitive, const TChar* separators,
                                  const TChar* quotes)
{
    int best = 0;
    forEachMember(list, separators, quotes, [&](const TChar* member) {
        best = std::max(best, comSymbMatch_getStringScore(member, text, caseSensitive));
    });
    return best;
}

// ---- range matchers ------------------------------------------------------------------

namespace {
constexpr TLSTRING_WILDCARD_Level RANGE_WILDCARDS = TLSTRING_WILDCARD_LEVEL_EXTENDED;

// The common call behind the colour, weight, style and level tests. low and high count only when
// bounded is set; otherwise null limits are handed on and the two numbers are ignored.
bool inAlphaNumericRange(const TChar* range, const TChar* text, int low, int high, const TChar* quote, bool bounded)
{
    if (!range || !text)
        return false;
    return tlStringAsList_matchStringInAlphaNumericRange(range, text, RANGE_WILDCARDS, u" ", u" ", nullptr, u",", quote,
                                                         bounded ? &low : nullptr, bounded ? &high : nullptr, nullptr,
                                                         false);
}
}  // namespace

bool comSymb_matchColourInRangeString(const TChar* range, UInt32 colour)
{
    TChar text[64] = {};
    // Colour 255 enters the test as the text "BG" and not as its number.
    if (colour == 255)
        tlTChar_strcpy(text, u"BG");
    else
        tlSymb_getColourAsString(text, colour);
    return inAlphaNumericRange(range, text, 0, 256, nullptr, true);
}

bool comSymb_matchWeightInRangeString(const TChar* range, UInt32 weight)
{
    TChar text[64] = {};
    tlSymb_getWeightAsString(text, weight);
    return inAlphaNumericRange(range, text, 0, 31, nullptr, true);
}

bool comSymb_matchStyleInRangeString(const TChar* range, const TChar* style)
{
    if (!style)
        return false;
    TChar text[64] = {};
    tlSymb_getStyleAsString(text, style);
    // Passes a quote character, unlike the other range tests here, so that style names can stand
    // quoted in the list.
    return inAlphaNumericRange(range, text, 0, 7, u"\"", true);
}

// The form of the list decides how the level is written for the test. A purely numeric list such
// as "10-20" is compared with the level's code, any other list with its text. An empty list or
// level matches nothing.
bool comSymb_matchLevelInRangeString(const TChar* range, const TChar* level, DgnModelRef* model)
{
    if (!range || !*range || !level || !*level)
        return false;
    std::u16string text;
    if (tlStringAsList_isValidNumericRange(range, nullptr, nullptr)) {
        UInt32 code = 0;
        if (tlLevel_getLevelCodeFromName(&code, level, model, true, true) == TLLIB_SUCCESS) {
            TChar number[16] = {};
            tlTChar_sprintf(number, u"%d", int(code));
            // A level without a code is tested by its name, so the range test still gets a text.
            text = number;
        } else
            text = level;
    } else {
        char name[1024] = {};
        tlSymb_getLevelAsString(name, level);
        text = tlConv_fromNarrow(name);
    }
    return inAlphaNumericRange(range, text.c_str(), 0, 0, nullptr, false);
}

bool comSymb_matchStringInRangeString(const TChar* list, const TChar* text, TLSTRING_WILDCARD_Level level,
                                      bool caseSensitive, int* score)
{
    if (!list || !text)
        return false;
    // Starts false because only this output is read, not the status of the call.
    bool matched = false;
    tlStringAsList_matchWithWildcards(&matched, nullptr, list, text, level, u" ", u" ", nullptr, u",", u"\"",
                                      caseSensitive);
    if (matched) {
        if (score)
            *score = 100;
        return true;
    }
    // The similarity search scores every member, so it runs only after a failed match and only
    // when a score is wanted.
    if (score) {
        int best = 0;
        forEachMember(list, u",", u"\"", [&](const TChar* member) {
            std::u16string cut = tlConv_cutAt(member, MEMBER_LIMIT);
            best = std::max(best, comSymbMatch_getStringScore(cut.c_str(), text, caseSensitive));
        });
        *score = best;
    }
    return false;
}

// Tries the feature's single value first, then its list if ranges are in use. The score tells the
// two apart: 100 for the value itself, 99 through the list. When neither matches and the list is
// not consulted, score is left as it was, so callers must set it beforehand.
bool comSymb_matchStringOrRangeString(const TChar* featureValue, const TChar* featureList, const TChar* elementValue,
                                      TLSTRING_WILDCARD_Level level, bool useRanges, bool caseSensitive, int* score)
{
    if (!elementValue)
        return false;
    if (featureValue && (caseSensitive ? tlTChar_strcmp(featureValue, elementValue) == 0
                                       : tlStringMatch_cmpNoCase(featureValue, elementValue) == 0)) {
        if (score)
            *score = 100;
        return true;
    }
    if (!featureList || !*featureList || !useRanges)
        return false;
    bool matched = comSymb_matchStringInRangeString(featureList, elementValue, level, caseSensitive, score);
    if (matched && score)
        *score = 99;
    return matched;
}

// ---- size matchers -------------------------------------------------------------------

namespace {
// Error scales smaller than this count as not set. The range matchers also use it as the margin
// within which a drawing scale counts as 1.
constexpr double ERROR_SCALE_ZERO = 1e-4;
constexpr double SCALE_ONE = 1e-5;
constexpr int SCALE_MEMBER_LIMIT = 63;

DgnModelRef* orActive(DgnModelRef* model) { return model ? model : tlDgnFile_getActiveModel(); }

// Calls attempt with each scale above 0 of the multi-scale list until it
// returns true; true when one did.
template <typename Attempt>
bool anyListScale(const TChar* multiScaleList, Attempt attempt)
{
    bool found = false;
    forEachMember(multiScaleList, u",", u"\"", [&](const TChar* member) {
        // The member walk cannot be stopped early, so after a hit the remaining members are passed
        // over here and attempt is not called again.
        if (found)
            return;
        std::u16string cut(member);
        if (cut.size() > SCALE_MEMBER_LIMIT)
            cut.resize(SCALE_MEMBER_LIMIT);
        double s = tlTChar_atof(cut.c_str());
        // Text that is not a number reads as 0 and is skipped, which also keeps the callers from
        // dividing by 0.
        if (s > 0.0 && attempt(s))
            found = true;
    });
    return found;
}

bool hasList(const TChar* list) { return list && *list; }
}  // namespace

// Picks the comparison: without an error scale the tolerance decides, with one the relative error
// does. The score is formed from the values as given and is written whether or not they match, so
// a match within tolerance can carry less than 100.
bool comSymb_matchTwoDoublesByModel(double element, double feature, double tolerance, double errorScale,
                                    DgnModelRef* model, TChar* text, int* score, bool distances)
{
    bool matched;
    if (std::fabs(errorScale) < ERROR_SCALE_ZERO)
        matched = tlMath_compareDoublesWithinUOR(element, feature, orActive(model), tolerance, text, distances);
    else {
        double uors = distances ? tlDgnFile_getUorsByModelRef(tlDgnFile_getActiveModel()) : 1.0;
        // Guards the divisions below when no resolution is available.
        if (uors == 0.0)
            uors = 1.0;
        matched = tlMath_compareDoublesAsMaster(element / uors, feature / uors, errorScale, text);
    }
    if (score)
        *score = comSymbMatch_getDoubleScore(element, feature);
    return matched;
}

// Looks for a scale at which the element has the feature's size. Without a list the one drawing
// scale is used, 0 counting as 1. With a list, element 50 and feature 5 against "5,10" fail at 50
// / 5 = 10 and match at 50 / 10 = 5.
bool comSymb_matchTwoDoublesWithMultiscale(double element, double feature, const TChar* multiScaleList,
                                           double tolerance, double errorScale, DgnModelRef* model, double scale,
                                           int* score, bool distances)
{
    int best = 0;
    if (score)
        *score = 0;
    if (!hasList(multiScaleList)) {
        double divisor = scale != 0.0 ? scale : 1.0;
        return comSymb_matchTwoDoublesByModel(element / divisor, feature, tolerance, errorScale, model, nullptr, score,
                                              distances);
    }
    int similarity = 0;
    // The unscaled size is tried first, but only at a drawing scale of 1. Otherwise the comparison
    // is not run and similarity stays 0.
    bool matched =
        std::fabs(scale - 1.0) < SCALE_ONE &&
        comSymb_matchTwoDoublesByModel(element, feature, tolerance, errorScale, model, nullptr, &similarity, distances);
    if (!matched) {
        best = similarity;
        matched = anyListScale(multiScaleList, [&](double s) {
            bool ok = comSymb_matchTwoDoublesByModel(element / s, feature, tolerance, errorScale, model, nullptr,
                                                     &similarity, distances);
            best = std::max(best, similarity);
            return ok;
        });
    }
    if (score)
        *score = matched ? 100 : best;
    return matched;
}

// Walks the list one entry at a time and stops at the first that takes the value, with score 99.
// If none does, the score is that of the nearest entry. A null list gives false and 0.
bool comSymb_matchOneDoubleInRange(double value, const TChar* range, double tolerance, double errorScale,
                                   DgnModelRef* model, int* score, bool distances)
{
    if (score)
        *score = 0;
    if (!range)
        return false;
    int best = 0;
    const TChar* p = range;
    double low = 0.0, high = 0.0;
    // The reader returns how many characters it used, which moves p to the next entry; 0 or less
    // ends the walk.
    for (int n; (n = tlStringFixed_listReadDoubleRange(p, &low, &high, distances, model)) > 0; p += n) {
        bool inside = false;
        int similarity = 0;
        // Only a true span is tested against two bounds; an entry whose high is not above its low
        // is compared as the single value low.
        if (high > low) {
            // The margin is a share of the value, not of the bound: with 0.1 and the range 10 to
            // 20, a value of 9.5 passes because 10 - 0.95 = 9.05.
            if (errorScale > 0.0)
                inside = value >= low - value * errorScale && value <= high + value * errorScale;
            else if (tolerance > 0.0 && distances)
                inside = low - tolerance <= value && value <= high + tolerance;
            else if (tolerance > 0.0) {
                // Values that are not distances are brought to the model's units on both sides
                // before the tolerance applies: with u = 1000 and tolerance 5, a low of 2 takes
                // values from 1.995.
                double u = tlDgnFile_getUnitsByModel(orActive(model));
                inside = u * low - tolerance <= u * value && u * value <= u * high + tolerance;
            } else
                inside = low <= value && value <= high;
            // Measured against the bound that was missed: for 10 to 20, both 5 and 40 score 50.
            if (!inside)
                similarity = low > value ? ratioScore(value, low) : ratioScore(high, value);
        } else
            inside = comSymb_matchTwoDoublesByModel(value, low, tolerance, errorScale, model, nullptr, &similarity,
                                                    distances);
        if (inside) {
            if (score)
                *score = 99;
            return true;
        }
        best = std::max(best, similarity);
    }
    if (score)
        *score = best;
    return false;
}

// The range test at a scale: the value is divided, the range stays as written. A match scores 99
// at whichever scale it is found.
bool comSymb_matchOneDoubleInRangeWithMultiScale(double value, const TChar* range, const TChar* multiScaleList,
                                                 double scale, double tolerance, double errorScale, DgnModelRef* model,
                                                 int* score, bool distances)
{
    if (!hasList(multiScaleList)) {
        double divisor = scale != 0.0 ? scale : 1.0;
        return comSymb_matchOneDoubleInRange(value / divisor, range, tolerance, errorScale, model, score, distances);
    }
    int similarity = 0;
    if (score)
        *score = 0;
    bool matched = std::fabs(scale - 1.0) < ERROR_SCALE_ZERO &&
                   comSymb_matchOneDoubleInRange(value, range, tolerance, errorScale, model, &similarity, distances);
    if (!matched)
        matched = anyListScale(multiScaleList, [&](double s) {
            return comSymb_matchOneDoubleInRange(value / s, range, tolerance, errorScale, model, &similarity,
                                                 distances);
        });
    if (score)
        *score = matched ? 99 : similarity;
    return matched;
}

// Tries the feature's own size first, at the drawing scale or the listed ones, and falls back to
// the range list only when that fails. A match on the size thus keeps its own score instead of the
// 99 of a range.
bool comSymb_matchTwoDoublesInRangeWithMultiScale(double element, double feature, const TChar* range, double scale,
                                                  const TChar* multiScaleList, double tolerance, double errorScale,
                                                  TChar* valueText, bool distances, int* score, DgnModelRef* model)
{
    if (scale == 0.0)
        scale = 1.0;
    int similarity = 0;
    bool matched = false;
    if (hasList(multiScaleList)) {
        if (std::fabs(scale - 1.0) < ERROR_SCALE_ZERO)
            matched = comSymb_matchTwoDoublesByModel(element, feature, tolerance, errorScale, model, nullptr,
                                                     &similarity, distances);
        if (!matched)
            matched = comSymb_matchTwoDoublesWithMultiscale(element, feature, multiScaleList, tolerance, errorScale,
                                                            model, scale, &similarity, distances);
    } else
        matched = comSymb_matchTwoDoublesByModel(element / scale, feature, tolerance, errorScale, model, nullptr,
                                                 &similarity, distances);
    if (!matched && range && *range)
        matched = comSymb_matchOneDoubleInRangeWithMultiScale(element, range, multiScaleList, scale, tolerance,
                                                              errorScale, model, &similarity, distances);
    // valueText is written only on a mismatch and holds the feature's size, not the element's.
    // Plain numbers get three decimals, so 2.5 becomes "2.500".
    if (!matched && valueText) {
        if (distances)
            tlString_fromUors(valueText, feature, false, 1);
        else
            tlTChar_sprintf(valueText, u"%.3lf", feature);
    }
    if (score)
        *score = similarity;
    return matched;
}

// ---- texts in difference messages --------------------------------------------------

std::u16string comSymbMatch_colourText(UInt32 colour)
{
    TChar text[64] = {};
    tlSymb_getColourAsString(text, colour);
    return text;
}

std::u16string comSymbMatch_weightText(UInt32 weight)
{
    TChar text[64] = {};
    tlSymb_getWeightAsString(text, weight);
    return text;
}
