// The score functions and the range and size matchers of the comparison of
// a feature with an element; every expected value is worked out by hand
// from the formulas the functions state.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "comSymbMatch.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringDynamic.h"

namespace {
using testSupport::utf8;

constexpr UInt32 BYLEVEL = 0xFFFFFFFFu;
constexpr UInt32 BYCELL = 0xFFFFFFFEu;

std::string show(const char16_t* text) { return text ? utf8(text) : std::string("null"); }

TEST(ComSymbMatchScore, StringsByEachStepOfTheFormula)
{
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        bool caseSensitive;
        int score;
    } cases[] = {
        {u"abc", u"abc", true, 100},
        {u"abc", u"ABC", true, 99},  // equal but for case
        {u"", u"", true, 100},
        {u"abcd", u"wxyz", true, 25},  // equal lengths, nothing shared: 100 / L
        {u"ABC", u"xabcx", true, 60},  // contained ignoring case: 3 x 100 / 5
        {u"xabcx", u"ABC", true, 60},
        {u"", u"abc", true, 0},
        // One character of ten pairs (10 % of the shorter): 1 x 50 / 12.
        {u"abcdefghij", u"azzzzzzzzzzz", true, 4},
        // Common pieces "itt" and "n": (4 - 2 + 1) x 100 / 7.
        {u"kitten", u"sitting", true, 42},
        // Equal lengths: "ab" in common only when case is ignored.
        {u"ABcd", u"abXY", false, 50},
        {u"ABcd", u"abXY", true, 25},
        {nullptr, u"abc", true, 0},
        {u"abc", nullptr, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comSymbMatch_getStringScore(c.a, c.b, c.caseSensitive), c.score) << show(c.a) << " / " << show(c.b);
    EXPECT_EQ(comSymbMatch_getStringScoreA("Walls", "walls", true), 99);
}

class ComSymbMatchColours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::memcpy(saved, gSettings.colourTable, sizeof(saved));
        auto& table = gSettings.colourTable;
        std::memset(table, 0, sizeof(table));
        // Triple i is colour i; every triple not set here is black, so a
        // score that read a neighbouring triple would differ.
        setRgb(table[255], 1, 1, 1);  // 255 and everything outside the table
        setRgb(table[3], 0, 0, 96);
        setRgb(table[5], 10, 20, 30);
        setRgb(table[7], 10, 20, 30);
    }
    void TearDown() override { std::memcpy(gSettings.colourTable, saved, sizeof(saved)); }
    static void setRgb(uint8_t* entry, uint8_t r, uint8_t g, uint8_t b)
    {
        entry[0] = r;
        entry[1] = g;
        entry[2] = b;
    }
    uint8_t saved[256][3] = {};
};

TEST_F(ComSymbMatchColours, ByRgbValueAndByNumber)
{
    struct Case
    {
        UInt32 feature, element, featureLevel, elementLevel;
        bool byRgb;
        int score;
    } cases[] = {
        {5, 5, 0, 0, true, 100},          {5, 7, 0, 0, true, 100},  // equal RGB values
        {3, 1, 0, 0, true, 88},                                     // 100 - 96 x 100 / 768
        {BYLEVEL, 1, 3, 0, true, 79},                               // the level's colour 3, times 0.9
        {1, BYLEVEL, 0, 3, true, 79},     {BYCELL, 1, 0, 0, true, 50},
        {0x01000005u, 7, 0, 0, true, 93},  // a true colour takes entry 0: 100 - 57 x 100 / 768
        {5, 7, 0, 0, false, 99},           // (256 - 2) x 100 / 256
        {BYLEVEL, 10, 2, 0, false, 86},    // 96 x 0.9
        {10, BYLEVEL, 0, 2, false, 86},   {1, BYCELL, 0, 0, false, 50},
        {0x01000000u, 1, 0, 0, false, 0},  // far apart: never below 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(comSymbMatch_getColourScore(c.feature, c.element, c.featureLevel, c.elementLevel, c.byRgb), c.score)
            << c.feature << " / " << c.element << (c.byRgb ? " by RGB" : "");
    const uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    EXPECT_EQ(comSymbMatch_getRGBColourScore(black, white), 1);
    EXPECT_EQ(comSymbMatch_getRGBColourScore(black, nullptr), 0);
}

TEST(ComSymbMatchScore, WeightsStylesDoublesAndCounts)
{
    struct WeightCase
    {
        UInt32 feature, element, featureLevel, elementLevel;
        int score;
    } weights[] = {
        {3, 3, 0, 0, 100},      {3, 7, 0, 0, 87},       {BYLEVEL, BYLEVEL, 2, 6, 87},
        {BYLEVEL, 7, 3, 0, 78}, {3, BYLEVEL, 0, 7, 78}, {BYCELL, 3, 0, 0, 50},
        {0, 40, 0, 0, 0},
    };
    for (const WeightCase& c : weights)
        EXPECT_EQ(comSymbMatch_getWeightScore(c.feature, c.element, c.featureLevel, c.elementLevel), c.score)
            << c.feature << " / " << c.element;

    struct StyleCase
    {
        const char16_t* feature;
        const char16_t* element;
        const char16_t* featureLevel;
        const char16_t* elementLevel;
        int score;
    } styles[] = {
        {u"2", u"5", u"", u"", 62},
        {u"Dash", u"Dash", u"", u"", 100},
        {u"Dash", u"2", u"", u"", 0},
        {u"2", u"Dash", u"", u"", 0},
        {u"Dash", u"ByLevel", u"", u"Dash", 90},  // the element's custom level style, times 0.9
        {u"ByCell", u"2", u"", u"", 50},
        {u"ByLevel", u"ByLevel", u"1", u"4", 62},
        {u"ByLevel", u"ByLevel", u"Dash", u"Dot", 25},
        {u"ByLevel", u"ByLevel", u"Dash", u"1", 0},
        {u"ByLevel", u"3", u"1", u"", 67},
        {u"3", u"ByLevel", u"", u"1", 67},
        {u"ByLevel", u"3", u"Dash", u"", 0},
        {nullptr, u"3", u"", u"", 0},
    };
    for (const StyleCase& c : styles)
        EXPECT_EQ(comSymbMatch_getLineStyleScore(c.feature, c.element, c.featureLevel, c.elementLevel), c.score)
            << show(c.feature) << " / " << show(c.element);

    struct DoubleCase
    {
        double a, b;
        int score;
    } doubles[] = {
        {2, 2, 100}, {2, 2.000001, 100}, {0, 5, 0}, {2, 4, 50}, {3, 4, 75}, {-3, 3, 99}, {-1, 0, 0},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(comSymbMatch_getDoubleScore(c.a, c.b), c.score) << c.a << " / " << c.b;

    EXPECT_EQ(comSymbMatch_getUIntScore(5, 9, 0), 100);
    EXPECT_EQ(comSymbMatch_getUIntScore(10, 20, 256), 96);
    EXPECT_EQ(comSymbMatch_getUIntScore(20, 10, 256), 96);
    EXPECT_EQ(comSymbMatch_getUIntScore(0, 256, 256), 0);
    EXPECT_EQ(comSymbMatch_getUIntScore(0, 300, 256), 0);  // further apart than the range

    EXPECT_EQ(comSymbMatch_getBestListScore(u"Door`Window", u"window", false, u"`", u"\""), 99);
    EXPECT_EQ(comSymbMatch_getBestListScore(u"Door,Window", u"Window", false, u"`", u"\""), 54);  // one member
    EXPECT_EQ(comSymbMatch_getBestListScore(u"", u"Window", false, u"`", u"\""), 0);
}

TEST(ComSymbMatchRange, ColoursWeightsStylesAndStrings)
{
    EXPECT_TRUE(comSymb_matchColourInRangeString(u"1-5, BG", 3));
    EXPECT_TRUE(comSymb_matchColourInRangeString(u"1-5, BG", 255));
    EXPECT_FALSE(comSymb_matchColourInRangeString(u"1-5", 6));
    EXPECT_FALSE(comSymb_matchColourInRangeString(nullptr, 3));
    EXPECT_TRUE(comSymb_matchWeightInRangeString(u"2-4", 3));
    EXPECT_FALSE(comSymb_matchWeightInRangeString(u"2-4", 5));
    EXPECT_TRUE(comSymb_matchWeightInRangeString(u"ByLevel", BYLEVEL));
    EXPECT_TRUE(comSymb_matchStyleInRangeString(u"0-2, Dash*", u"DashDot"));
    EXPECT_TRUE(comSymb_matchStyleInRangeString(u"0-2", u"1"));
    EXPECT_FALSE(comSymb_matchStyleInRangeString(u"0-2", u"3"));

    int score = -1;
    EXPECT_TRUE(
        comSymb_matchStringInRangeString(u"Door*, Win?", u"Doorway", TLSTRING_WILDCARD_LEVEL_FILENAME, true, &score));
    EXPECT_EQ(score, 100);
    EXPECT_FALSE(
        comSymb_matchStringInRangeString(u"Door,Window", u"Windo", TLSTRING_WILDCARD_LEVEL_FILENAME, true, &score));
    EXPECT_EQ(score, 83);  // "Windo" inside "Window": 5 x 100 / 6
    EXPECT_FALSE(comSymb_matchStringInRangeString(nullptr, u"x", TLSTRING_WILDCARD_LEVEL_FILENAME, true, &score));

    EXPECT_TRUE(
        comSymb_matchStringOrRangeString(u"A", u"B*", u"a", TLSTRING_WILDCARD_LEVEL_FILENAME, true, false, &score));
    EXPECT_EQ(score, 100);
    EXPECT_TRUE(
        comSymb_matchStringOrRangeString(u"A", u"B*", u"Bx", TLSTRING_WILDCARD_LEVEL_FILENAME, true, false, &score));
    EXPECT_EQ(score, 99);
    EXPECT_FALSE(
        comSymb_matchStringOrRangeString(u"A", u"B*", u"Bx", TLSTRING_WILDCARD_LEVEL_FILENAME, false, false, &score));
    EXPECT_FALSE(
        comSymb_matchStringOrRangeString(u"A", u"B*", nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME, true, false, &score));
}

TEST(ComSymbMatchRange, OneValueInRangesWithBoundsAndScales)
{
    struct Case
    {
        double value;
        const char16_t* range;
        double errorScale;
        bool inside;
        int score;
    } cases[] = {
        {3, u"1-5", 0, true, 99},       {6, u"1-5", 0, false, 83},  // above: 5 / 6 x 100
        {0.5, u"1-5", 0, false, 50},                                // below: 0.5 / 1 x 100
        {-1, u"0-5", 0, false, 0},                                  // below a low of 0: no divisor
        {5.4, u"1-5", 0.1, true, 99},                               // within the error scale of the value
        {6, u"1-5, 7-9", 0, false, 85},                             // the best of the members: 6 / 7
        {8, u"1-5, 7-9", 0, true, 99},
    };
    for (const Case& c : cases) {
        int score = -1;
        EXPECT_EQ(comSymb_matchOneDoubleInRange(c.value, c.range, 0, c.errorScale, nullptr, &score, false), c.inside)
            << c.value << " in " << utf8(c.range);
        EXPECT_EQ(score, c.score) << c.value << " in " << utf8(c.range);
    }
    int score = -1;
    EXPECT_FALSE(comSymb_matchOneDoubleInRange(3, nullptr, 0, 0, nullptr, &score, false));
    EXPECT_EQ(score, 0);

    // The value divided by the drawing scale, or by each scale of the list.
    EXPECT_TRUE(comSymb_matchOneDoubleInRangeWithMultiScale(8, u"1-5", nullptr, 2, 0, 0, nullptr, &score, false));
    EXPECT_EQ(score, 99);
    EXPECT_TRUE(comSymb_matchOneDoubleInRangeWithMultiScale(20, u"1-5", u"2, 4", 2, 0, 0, nullptr, &score, false));
    EXPECT_EQ(score, 99);
    EXPECT_FALSE(comSymb_matchOneDoubleInRangeWithMultiScale(60, u"1-5", u"2, 4", 2, 0, 0, nullptr, &score, false));
    EXPECT_EQ(score, 33);  // the last attempt: 5 / 15
}

class ComSymbMatchSizes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 1,000 UORs per master unit.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "end\n",
                                         nullptr),
                  0);
        model = mdlModelRef_getActive();
    }
    void TearDown() override { dgnhost_resetActiveModel(); }
    DgnModelRef* model = nullptr;
};

TEST_F(ComSymbMatchSizes, WithinToleranceErrorScaleAndMultiScales)
{
    int score = -1;
    // Master units within 1 UOR (0.001).
    EXPECT_TRUE(comSymb_matchTwoDoublesByModel(2.0005, 2, 1, 0, model, nullptr, &score, false));
    EXPECT_EQ(score, 99);
    EXPECT_FALSE(comSymb_matchTwoDoublesByModel(2.5, 2, 1, 0, model, nullptr, &score, false));
    EXPECT_EQ(score, 80);
    // Scales 0 and -1 (no tolerance): no divisor, similarity 0.
    EXPECT_FALSE(comSymb_matchTwoDoublesByModel(0, -1, 0, 0, model, nullptr, &score, false));
    EXPECT_EQ(score, 0);

    // Drawing scale 2: 8 against 4; the list tries 2 and then 4 (32 / 4 = 8).
    EXPECT_TRUE(comSymb_matchTwoDoublesWithMultiscale(8, 4, nullptr, 1, 0, model, 2, &score, false));
    EXPECT_TRUE(comSymb_matchTwoDoublesWithMultiscale(32, 8, u"2, 4", 1, 0, model, 2, &score, false));
    EXPECT_EQ(score, 100);
    EXPECT_FALSE(comSymb_matchTwoDoublesWithMultiscale(40, 8, u"2, 4", 1, 0, model, 2, &score, false));
    EXPECT_EQ(score, 80);  // best of 20 and 10 against 8

    TChar text[64] = {};
    EXPECT_FALSE(
        comSymb_matchTwoDoublesInRangeWithMultiScale(3, 2, nullptr, 1, nullptr, 1, 0, text, false, &score, model));
    EXPECT_EQ(utf8(text), "2.000");
    EXPECT_EQ(score, 66);
    // The feature's range holds what its value does not; a scale of 0 is 1.
    EXPECT_TRUE(comSymb_matchTwoDoublesInRangeWithMultiScale(3, 2, u"2.5-3.5", 0, nullptr, 1, 0, nullptr, false, &score,
                                                             model));
    EXPECT_EQ(score, 99);
}
}  // namespace

namespace {
// The counting rules: a weighted pass, a pass by range, a weighted failure,
// and a failing test's order (result, flag, text, stop, count).
TEST(ComSymbMatchCounting, WeightedAndUnweightedTestsAndTheOrderOfAFailure)
{
    MATCH_SCORE score{};
    SYMBOLOGY_DIFFERENCES flags{};
    TChar* differences = nullptr;
    COMSYMBMATCH_TEST test;
    test.differences = &differences;
    test.flags = &flags;
    test.score = &score;
    test.pass(2);      // passed 3, points 300
    test.pass(1, 99);  // passed 2, points 198
    test.pass();       // passed 1, points 100
    EXPECT_TRUE(test.fail(
        COMSYMBMATCH_FLAG(levelToggle), 2, [] { return 40; }, u"level (%s)", u"Walls"));
    EXPECT_TRUE(test.fail(COMSYMBMATCH_NO_FLAG, 0, comSymbMatch_noSimilarity, u"not closed element"));
    EXPECT_FALSE(test.result);
    EXPECT_EQ(score.passed, 3 + 2 + 1 + 2);
    EXPECT_EQ(score.failed, 3 + 1);
    EXPECT_EQ(score.points, 300 + 198 + 100 + 120);
    EXPECT_EQ(flags.flags[offsetof(TLLIB_SYMBOLOGYDIALOG, levelToggle) - FEATURE_TOGGLE_BLOCK_OFFSET], 1);
    EXPECT_EQ(flags.flags[comSymbMatch_maskFlag(112)], 0);
    EXPECT_EQ(comSymbMatch_maskFlag(112), COMSYMBMATCH_FLAG(levelRangeToggle));
    EXPECT_EQ(utf8(differences), "Level (Walls), Not closed element");
    tlStringDynamic_free(&differences);

    // Stopping at the first difference: flagged and written, never counted;
    // without a score the similarity is never asked for.
    MATCH_SCORE untouched{};
    COMSYMBMATCH_TEST stopping;
    stopping.flags = &flags;
    stopping.score = &untouched;
    stopping.stopAtFirst = true;
    EXPECT_FALSE(stopping.fail(
        COMSYMBMATCH_FLAG(colourToggle), 1, [] { return 50; }, u"colour"));
    EXPECT_EQ(flags.flags[0], 1);
    EXPECT_EQ(untouched.failed, 0);
    EXPECT_EQ(untouched.points, 0);
    COMSYMBMATCH_TEST unscored;
    bool asked = false;
    EXPECT_TRUE(unscored.fail(
        COMSYMBMATCH_NO_FLAG, 0,
        [&] {
            asked = true;
            return 0;
        },
        u"x"));
    EXPECT_FALSE(asked);
}
}  // namespace
