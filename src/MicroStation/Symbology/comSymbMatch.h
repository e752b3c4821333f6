// comSymbMatch: what the comparison of a feature with an element is built
// from: the rules of counting a test (COMSYMBMATCH_TEST), the score
// functions (similarities of 0 to 100) and the range and size matchers. The
// comparisons of single values that the feature merge shares (line-style
// texts, dimension terminator symbols) live with the feature model
// (comSymbValues.h, included here).
//
// The difference list is a dynamic list string (tlStringDynamic) that the
// caller owns and frees; each failed comparison appends its text to it
// (entries separated by ", ", the first letter of the list capitalised).
// Texts are wide unless a name ends in A. Every similarity lies within 0 to
// 100 and is computed without a zero divisor: a ratio that cannot be formed
// (a divisor of 0, a negative or non-finite result) scores 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "comSymbValues.h"
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlStringMatch.h"
#include "tlTypes.h"

struct DgnModelRef;

// The differences record holds one flag for every byte of the feature's
// toggle block, so that a flag sits where its switch sits; the block holds
// the element-type mask entries 0 to 130 (111 of them an array of their
// own, the rest the named range and angle switches that follow it).
static_assert(sizeof(SYMBOLOGY_DIFFERENCES) == FEATURE_TOGGLE_BLOCK_SIZE, "one flag byte per toggle-block byte");
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask) + 131 * sizeof(int32_t) ==
                  offsetof(TLLIB_SYMBOLOGYDIALOG, scaleLock),
              "131 element-type mask entries in the toggle block");
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask) + 111 * sizeof(int32_t) ==
                      offsetof(TLLIB_SYMBOLOGYDIALOG, lineSpacingToggle) &&
                  offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask) + 112 * sizeof(int32_t) ==
                      offsetof(TLLIB_SYMBOLOGYDIALOG, levelRangeToggle) &&
                  offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask) + 120 * sizeof(int32_t) ==
                      offsetof(TLLIB_SYMBOLOGYDIALOG, dimStyleRangeToggle) &&
                  offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask) + 123 * sizeof(int32_t) ==
                      offsetof(TLLIB_SYMBOLOGYDIALOG, angleToggle),
              "mask entries 111 to 123 are the line-spacing, range and angle switches");
static_assert(sizeof(MATCH_SCORE) == 12, "three 32-bit counters");

// Offset in the toggle block (and so in SYMBOLOGY_DIFFERENCES) of a switch
// given by its offset in the settings body, and of element-type mask entry n.
constexpr size_t comSymbMatch_flagOf(size_t switchOffset) { return switchOffset - FEATURE_TOGGLE_BLOCK_OFFSET; }
constexpr size_t comSymbMatch_maskFlag(int entry)
{
    return offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask) - FEATURE_TOGGLE_BLOCK_OFFSET + size_t(entry) * 4;
}
#define COMSYMBMATCH_FLAG(field) comSymbMatch_flagOf(offsetof(TLLIB_SYMBOLOGYDIALOG, field))
// A failing test that sets no flag.
constexpr size_t COMSYMBMATCH_NO_FLAG = size_t(-1);

// ---- weights ---------------------------------------------------------------------
// A weight of MATCH_SCORE as the configuration block keeps it (the low byte
// of the configured integer, gSettings.config.weight*), signed.
inline int comSymbMatch_weight(uint8_t stored) { return int8_t(stored); }

// ---- counting a test -------------------------------------------------------------
// One comparison's optional outputs and the rules by which each test counts.
// A weighted test (weight w) counts passed + w + 1 and 100 (99 when passed by
// a range or an RGB value) times w + 1; a failed one failed + w + 1, passed
// + w and its similarity times w + 1. An unweighted test is one of weight 0.
// A failing test, in this order: clears the result, sets its flag, appends
// its text, ends the comparison when stopAtFirst is set (nothing more is
// counted), counts the failure. Similarities are asked for only when a
// score is wanted.
struct COMSYMBMATCH_TEST
{
    TChar** differences = nullptr;           // may be null
    SYMBOLOGY_DIFFERENCES* flags = nullptr;  // may be null
    MATCH_SCORE* score = nullptr;            // may be null
    bool stopAtFirst = false;
    bool result = true;

    bool wantScore() const { return score != nullptr; }
    void pass(int weight = 0, int points = 100);
    void setFlag(size_t flag);
    // Counts a failure whose text and flag were recorded by the caller.
    void countFailure(int weight, int similarity);
    // A failing test; false when the comparison is to end here. similarity
    // is called only when a score is wanted.
    template <typename Similarity, typename... Args>
    bool fail(size_t flag, int weight, Similarity similarity, const TChar* format, Args... args)
    {
        result = false;
        setFlag(flag);
        if (differences && format)
            appendDifference(format, args...);
        if (stopAtFirst)
            return false;
        countFailure(weight, wantScore() ? similarity() : 0);
        return true;
    }
    void appendDifference(const TChar* format, ...);
};
// The similarity of a test that names none.
inline int comSymbMatch_noSimilarity() { return 0; }

// ---- texts in difference messages --------------------------------------------------
// A colour or a weight in the text form the symbology tables use.
std::u16string comSymbMatch_colourText(UInt32 colour);
std::u16string comSymbMatch_weightText(UInt32 weight);

// ---- score functions (each 0 to 100) -----------------------------------------------
// How alike two texts are: 100 identical, 99 equal but for case, the share
// of the longer that the shorter covers when it occurs in it (ignoring
// case), else by the characters they share and by their common pieces.
// 0 for a null text.
int comSymbMatch_getStringScore(const TChar* a, const TChar* b, bool caseSensitive);
int comSymbMatch_getStringScoreA(const char* a, const char* b, bool caseSensitive);
// Colours (ByLevel -1 and ByCell -2 judged through the level colours): by
// their RGB values in the active colour table, or by their numbers.
int comSymbMatch_getColourScore(UInt32 feature, UInt32 element, UInt32 featureLevelColour, UInt32 elementLevelColour,
                                bool byRgb);
int comSymbMatch_getRGBColourScore(const uint8_t* a, const uint8_t* b);
int comSymbMatch_getWeightScore(UInt32 feature, UInt32 element, UInt32 featureLevelWeight, UInt32 elementLevelWeight);
int comSymbMatch_getLineStyleScore(const TChar* feature, const TChar* element, const TChar* featureLevelStyle,
                                   const TChar* elementLevelStyle);
int comSymbMatch_getDoubleScore(double a, double b);
// (range - |a - b|) x 100 / range; 100 for a range of 0, and 0 when a and b
// lie further apart than the range.
int comSymbMatch_getUIntScore(UInt32 a, UInt32 b, UInt32 range);
// The best string score of the text against the members of the list.
int comSymbMatch_getBestListScore(const TChar* list, const TChar* text, bool caseSensitive, const TChar* separators,
                                  const TChar* quotes);

// ---- range matchers --------------------------------------------------------------
// The range string is a list of members ending at "," (blanks trimmed): a
// numeric "low-high" holds a number inside it, any other member is a
// wildcard pattern (level 3).
bool comSymb_matchLevelInRangeString(const TChar* range, const TChar* level, DgnModelRef* model);
bool comSymb_matchColourInRangeString(const TChar* range, UInt32 colour);
bool comSymb_matchWeightInRangeString(const TChar* range, UInt32 weight);
bool comSymb_matchStyleInRangeString(const TChar* range, const TChar* style);
// A member of the list (patterns at the level) that matches gives true and
// a score of 100; otherwise the score (may be null) is the best string
// score of the members.
bool comSymb_matchStringInRangeString(const TChar* list, const TChar* text, TLSTRING_WILDCARD_Level level,
                                      bool caseSensitive, int* score);
// Equal values give 100; else, with a list and useRanges, the list's
// verdict, a match scoring 99.
bool comSymb_matchStringOrRangeString(const TChar* featureValue, const TChar* featureList, const TChar* elementValue,
                                      TLSTRING_WILDCARD_Level level, bool useRanges, bool caseSensitive, int* score);

// ---- size matchers ---------------------------------------------------------------
// With distances the values are lengths in UORs. Each gives a similarity
// through score (may be null). An error scale of 0 (within 1e-4) compares
// within the global tolerance in UORs; any other as master-unit values
// within the error scale.
bool comSymb_matchTwoDoublesByModel(double element, double feature, double tolerance, double errorScale,
                                    DgnModelRef* model, TChar* text, int* score, bool distances);
bool comSymb_matchTwoDoublesWithMultiscale(double element, double feature, const TChar* multiScaleList,
                                           double tolerance, double errorScale, DgnModelRef* model, double scale,
                                           int* score, bool distances);
// valueText (may be null, 64 units) receives the feature's value when
// nothing matched: in working units (1 decimal) for distances, else "%.3lf".
bool comSymb_matchTwoDoublesInRangeWithMultiScale(double element, double feature, const TChar* range, double scale,
                                                  const TChar* multiScaleList, double tolerance, double errorScale,
                                                  TChar* valueText, bool distances, int* score, DgnModelRef* model);
bool comSymb_matchOneDoubleInRange(double value, const TChar* range, double tolerance, double errorScale,
                                   DgnModelRef* model, int* score, bool distances);
bool comSymb_matchOneDoubleInRangeWithMultiScale(double value, const TChar* range, const TChar* multiScaleList,
                                                 double scale, double tolerance, double errorScale, DgnModelRef* model,
                                                 int* score, bool distances);
