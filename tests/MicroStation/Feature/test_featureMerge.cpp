// Merging one feature's settings into another's: the list rule, the rows of
// the rule table, the element-type masks and the tag lists.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "featureKeyin.h"
#include "featureMerge.h"
#include "featureTestSupport.h"
#include "mainSettings.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringMatch.h"

using namespace featureTest;

namespace {
using Body = TLLIB_SYMBOLOGYDIALOG;

// Reads and sets one toggle of a body, whatever its width.
struct ToggleRef
{
    // Plain function pointers, so that toggles of different types fit in one column of a case
    // table.
    int (*get)(const Body&);
    void (*set)(Body&, int);
};

// The member pointer is a template argument and not a captured value. The lambdas thus capture
// nothing, which is what lets them convert to the function pointers of ToggleRef.
template <auto field>
ToggleRef toggleOf()
{
    // Reading widens to int. Writing casts back to the member's own type, found by stripping the
    // reference that decltype gives for b.*field.
    return {[](const Body& b) { return int(b.*field); },
            [](Body& b, int value) { b.*field = static_cast<std::remove_reference_t<decltype(b.*field)>>(value); }};
}

void setText(char* field, size_t size, const std::string& text)
{
    // Clearing the whole field removes the tail of a longer earlier text. Copying at most size - 1
    // characters then leaves the last byte zero, so the text is terminated even when it is cut.
    std::memset(field, 0, size);
    std::strncpy(field, text.c_str(), size - 1);
}
// A macro, because sizeof has to see the array itself. With a pointer as field it would give the
// size of the pointer and cut the text there.
#define SET_TEXT(field, text) setText(field, sizeof(field), text)

// Holds the two bodies of a merge. The merge writes its result into first, and second is the
// feature being merged in. A test that merges more than once calls fresh in between, because the
// previous result is still in first.
struct FeatureMerge : ::testing::Test
{
    // fresh assigns new contents to these bodies and does not replace them, so references and
    // pointers into them stay valid across calls.
    std::unique_ptr<Body> first = std::make_unique<Body>();
    std::unique_ptr<Body> second = std::make_unique<Body>();

    void SetUp() override
    {
        resetGlobals();
        // 1,000 UORs per master unit; "Walls" draws with weight 5.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=1\n"
                                         "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                         "level 64 \"Default\" code=0\n"
                                         "level 65 \"Walls\" code=1 weight=\"5\"\n"
                                         "level 66 \"Roads\" code=2\n"
                                         "end\n",
                                         nullptr),
                  0);
        // Each test therefore starts from two linear features and sets just the members it is
        // about.
        fresh();
    }
    void TearDown() override
    {
        // The design text loaded in SetUp changes state outside the fixture, so the active model
        // is put back before the next test.
        dgnhost_resetActiveModel();
        resetGlobals();
    }
    // Two plain linear features.
    void fresh(int firstType = FEATURE_TYPE_LINEAR, int secondType = FEATURE_TYPE_LINEAR)
    {
        *first = body("First", firstType);
        *second = body("Second", secondType);
    }
    // Gives 0 for a completed merge and 0x8000 for a refused one. Tests check it before they read
    // first, since a refused merge leaves first as it was.
    int merge(bool useLists) { return featureMerge_mergeTwoFeatures(first.get(), second.get(), useLists); }
};

// ---- the cases the editor's users meet -----------------------------------------------

TEST_F(FeatureMerge, AnotherColourJoinsTheColourListOrStopsTheColourCheck)
{
    // Run before both merges, because the first of them rewrites the toggles and the range text.
    // The range text starts as "1" while its range toggle is off.
    auto prepare = [&] {
        fresh();
        first->colourToggle = second->colourToggle = 1;
        first->symbology.colour = 1;
        second->symbology.colour = 3;
        SET_TEXT(first->colourRange, "1");
    };
    prepare();
    // With lists allowed, colour 3 joins colour 1. The range toggle goes on and the list reads
    // "1,3"; 1 and 3 are not neighbours, so they are not drawn together into a range.
    ASSERT_EQ(merge(true), 0);
    EXPECT_EQ(first->colourRangeToggle, 1);
    EXPECT_STREQ(first->colourRange, "1,3");
    EXPECT_EQ(first->colourToggle, 1);

    prepare();
    // Without lists the first cannot express "1 or 3", so it gives up the colour check. The range
    // text is left as it stood.
    ASSERT_EQ(merge(false), 0);
    EXPECT_EQ(first->colourToggle, 0);
    EXPECT_EQ(first->colourRangeToggle, 0);
    EXPECT_STREQ(first->colourRange, "1");
}

TEST_F(FeatureMerge, TheSameFontKeepsTheFontCheckAndItsList)
{
    // The two names differ in letter case alone and count as equal. Nothing joins, so the prepared
    // list must come through untouched and its range toggle must stay 0.
    first->fontToggle = second->fontToggle = 1;
    SET_TEXT(first->symbology.fontName, "ENGINEERING");
    SET_TEXT(second->symbology.fontName, "engineering");
    SET_TEXT(first->fontRange, "Engineering, Arial");
    ASSERT_EQ(merge(true), 0);
    EXPECT_EQ(first->fontToggle, 1);
    EXPECT_EQ(first->fontRangeToggle, 0);
    EXPECT_STREQ(first->fontRange, "Engineering, Arial");
}

TEST_F(FeatureMerge, FeaturesThatCannotStandForEachOtherAreRefusedUnchanged)
{
    fresh(FEATURE_TYPE_TEXT, FEATURE_TYPE_CELL);
    // Second gets values for several kinds of rows: a colour that would join a list, a mask bit
    // and a toggle that is taken over. A merge that began before refusing would leave a trace in
    // at least one of them.
    first->colourToggle = second->colourToggle = 1;
    second->symbology.colour = 7;
    second->elmTypeMask[2] = 1;
    second->draftByRangesToggle = 1;
    // A full copy of the body, so the byte comparison after the merge covers more than the members
    // set here.
    auto before = std::make_unique<Body>(*first);
    EXPECT_EQ(merge(true), 0x8000);
    EXPECT_EQ(std::memcmp(before.get(), first.get(), sizeof(Body)), 0);

    EXPECT_EQ(featureMerge_mergeTwoFeatures(nullptr, second.get(), true), 0x8000);
    EXPECT_EQ(featureMerge_mergeTwoFeatures(first.get(), nullptr, true), 0x8000);
    // Closed shapes stand for linear features only when configured so.
    fresh(FEATURE_TYPE_LINEAR, FEATURE_TYPE_SHAPE);
    EXPECT_EQ(merge(true), 0x8000);
    // The bodies need no rebuilding here: the merge just refused left them unchanged, so the
    // setting is the one difference between the two results.
    gSettings.config.bCheckShapesAsLinear = 1;
    EXPECT_EQ(merge(true), 0);
}

TEST_F(FeatureMerge, TheElementTypeMaskBecomesTheUnion)
{
    // First has types 3 and 4, second has 4, 16 and 110. Type 4 stands in both and must remain 1
    // and not be added up to 2.
    first->elmTypeMask[3] = 1;
    first->elmTypeMask[4] = 1;
    second->elmTypeMask[4] = 1;
    second->elmTypeMask[16] = 1;
    second->elmTypeMask[110] = 1;
    ASSERT_EQ(merge(false), 0);
    // Collected into one text with the stored values, so a failure shows the whole mask at once
    // and a value other than 1 is noticed.
    std::string set;
    for (int type = 0; type < FEATURE_ELMTYPE_COUNT; ++type)
        if (first->elmTypeMask[type])
            set += std::to_string(type) + "=" + std::to_string(first->elmTypeMask[type]) + " ";
    EXPECT_EQ(set, "3=1 4=1 16=1 110=1 ");
}

TEST_F(FeatureMerge, AxisAnglesWithinAQuarterDegreeKeepTheirCheck)
{
    // kept is the toggle of the first after the merge: 1 when the check survives, 0 when it stops.
    struct Case
    {
        // The limit applies to the size of the difference in either direction: 0.2 is kept, and
        // 0.3 is not, whichever feature has the larger angle. The last case lies exactly on 0.25,
        // which still counts as within; both its numbers are exact in binary, so rounding does not
        // blur the edge.
        double a, b;
        int kept;
    } cases[] = {{10.0, 10.2, 1}, {10.0, 10.3, 0}, {10.3, 10.0, 0}, {-5.0, -5.25, 1}};
    for (const Case& c : cases) {
        fresh();
        first->rotationXToggle = second->rotationXToggle = 1;
        first->symbology.angleX = c.a;
        second->symbology.angleX = c.b;
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(first->rotationXToggle, c.kept) << c.a << " and " << c.b;
    }
}

TEST_F(FeatureMerge, TagDefinitionsAllowingEveryTag)
{
    // The texts are comma-separated pairs of a tag set and a tag, so "Pipes,Diameter" is one pair.
    // "<ALL>" swallows the pairs from either side, while "<NONE>" in the second adds nothing.
    struct Case
    {
        const char* first;
        const char* second;
        const char* merged;
    } cases[] = {
        {"<ALL>", "Pipes,Diameter", "<ALL>"},
        {"Pipes,Diameter", "<ALL>", "<ALL>"},
        {"Pipes,Diameter", "<NONE>", "Pipes,Diameter"},
        // Pairs the first lacks join it, compared exactly.
        {"Pipes,Diameter", "Pipes,Material,Pipes,Diameter,pipes,diameter",
         "Pipes,Diameter,Pipes,Material,pipes,diameter"},
        // A set without its tag is no pair; a member holding "," is quoted.
        {"Pipes,Diameter", "\"Water, Main\",Depth,Valves", "Pipes,Diameter,\"Water, Main\",Depth"},
    };
    for (const Case& c : cases) {
        fresh();
        // Both must check the attribute, or the second's text would not be merged at all.
        first->tagDefinitionsToggle = second->tagDefinitionsToggle = 1;
        SET_TEXT(first->symbology.tagDefinitions, c.first);
        SET_TEXT(second->symbology.tagDefinitions, c.second);
        ASSERT_EQ(merge(true), 0);
        EXPECT_STREQ(first->symbology.tagDefinitions, c.merged) << c.first << " with " << c.second;
    }
}

// 41 members "S00" to "S40" with "Set" in front: 245 characters.
std::string longTagList(const char* prefix, int count)
{
    std::string list;
    for (int i = 0; i < count; ++i) {
        // Room for a short prefix, the number and the terminator; snprintf cuts a longer prefix
        // instead of writing past the end.
        char member[16];
        // Two digits keep the members equally long up to 99, so the length can be worked out: 41
        // members of 5 characters, "Set00" to "Set40", and 40 commas make 245.
        std::snprintf(member, sizeof(member), "%s%02d", prefix, i);
        // The conversion to std::string is needed because two plain character pointers cannot be
        // added.
        list += (list.empty() ? "" : ",") + std::string(member);
    }
    return list;
}

TEST_F(FeatureMerge, MergedTagSetsAreCutAtACommaTo255Characters)
{
    const std::string sets = longTagList("Set", 41);
    // The expectations below depend on this length, so the test ends here if the helper gives
    // another one.
    ASSERT_EQ(sets.size(), 245u);
    first->tagSetsToggle = second->tagSetsToggle = 1;
    SET_TEXT(first->symbology.tagSets, sets);
    // "set00" is there already (case does not count); "Extra1" fits, "Extra2"
    // would pass 255 characters and is dropped whole.
    SET_TEXT(second->symbology.tagSets, "set00, Extra1, Extra2");
    ASSERT_EQ(merge(true), 0);
    EXPECT_EQ(std::string(first->symbology.tagSets), sets + ",Extra1");

    // A short merge keeps every new set, each once.
    fresh();
    first->tagSetsToggle = second->tagSetsToggle = 1;
    SET_TEXT(first->symbology.tagSets, "Pipes");
    // "PIPES" equals the first's "Pipes" without regard to case, and the second "Valves" repeats
    // one that has just been added. The quoted member counts as a single set and keeps its quotes,
    // as its comma would otherwise split it.
    SET_TEXT(second->symbology.tagSets, "Valves,PIPES,\"A,B\",Valves");
    ASSERT_EQ(merge(true), 0);
    EXPECT_STREQ(first->symbology.tagSets, "Pipes,Valves,\"A,B\"");
}

TEST_F(FeatureMerge, MergedTagDefinitionsAreCutByWholePairs)
{
    // 24 pairs "Snn,Tnn": 24 * 8 - 1 = 191 characters.
    std::string pairs;
    // The numbers are padded to two digits by hand so that each pair has the same length.
    for (int i = 0; i < 24; ++i)
        pairs += (pairs.empty() ? "" : ",") + std::string("S") + (i < 10 ? "0" : "") + std::to_string(i) + ",T" +
                 (i < 10 ? "0" : "") + std::to_string(i);
    ASSERT_EQ(pairs.size(), 191u);
    first->tagDefinitionsToggle = second->tagDefinitionsToggle = 1;
    SET_TEXT(first->symbology.tagDefinitions, pairs);
    // The first new pair reaches 250 characters; the second would pass 255
    // and goes whole, not leaving its set behind.
    const std::string fits = std::string(26, 'A') + "," + std::string(31, 'B');
    // The fitting pair has 26 + 1 + 31 = 58 characters, so 191 + 1 + 58 gives 250. ",Set,Tag"
    // would lead to 258, while ",Set" alone would end at 254 and fit. A cut at the last possible
    // comma would thus leave half a pair, which is what this length is chosen to catch.
    SET_TEXT(second->symbology.tagDefinitions, fits + ",Set,Tag");
    ASSERT_EQ(merge(true), 0);
    EXPECT_EQ(std::string(first->symbology.tagDefinitions), pairs + "," + fits);
}

// ---- the list rule -------------------------------------------------------------------

TEST_F(FeatureMerge, ListsTakeTheSecondsListWhenItsRangeToggleIsOne)
{
    // A range toggle can hold more than 0 and 1. The value 2 serves to show that the second's list
    // is taken for exactly 1 and not for any non-zero value.
    for (int secondRangeToggle : {1, 2}) {
        fresh();
        first->levelToggle = second->levelToggle = 1;
        SET_TEXT(first->symbology.levelName, "Walls");
        SET_TEXT(second->symbology.levelName, "Roads");
        SET_TEXT(first->levelRange, "Walls");
        second->levelRangeToggle = secondRangeToggle;
        // With toggle 1 the result is the first's level, then the second's own level, then the
        // second's list. Names keep this order and are not sorted, unlike numbers.
        SET_TEXT(second->levelRange, "Kerbs, Ditches");
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(first->levelRangeToggle, 1);
        EXPECT_STREQ(first->levelRange, secondRangeToggle == 1 ? "Walls, Roads, Kerbs, Ditches" : "Walls, Roads");
    }
}

TEST_F(FeatureMerge, AFirstWithoutItsRangeListsItsOwnValue)
{
    // Without its range switch the first checks its level alone, whatever
    // its range text holds: the list keeps that level and adds the second's.
    struct Case
    {
        // The rows vary the first's range toggle and text while its own level stays "Walls". In
        // the second row the text "Kerbs" is replaced because the toggle is off. In the third the
        // toggle is on, so the list "Kerbs" is kept and the first's own level is not added to it.
        int rangeToggle;
        const char* range;
        const char* merged;
    } cases[] = {
        {0, "", "Walls, Roads"},
        {0, "Kerbs", "Walls, Roads"},
        {1, "Kerbs", "Kerbs, Roads"},
    };
    for (const Case& c : cases) {
        fresh();
        first->levelToggle = second->levelToggle = 1;
        SET_TEXT(first->symbology.levelName, "Walls");
        SET_TEXT(second->symbology.levelName, "Roads");
        // Set after fresh on each pass, because the previous merge switched this toggle on.
        first->levelRangeToggle = c.rangeToggle;
        SET_TEXT(first->levelRange, c.range);
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(first->levelRangeToggle, 1);
        EXPECT_STREQ(first->levelRange, c.merged) << c.rangeToggle << " " << c.range;
    }
}

TEST_F(FeatureMerge, NumericMembersBecomeRangesWithinTheirBounds)
{
    first->colourToggle = second->colourToggle = 1;
    first->symbology.colour = 1;
    second->symbology.colour = 3;
    first->colourRangeToggle = 1;
    // The list is neither sorted nor free of gaps. Together with the second's colour 3 and its
    // list "4" the members 1, 2, 3 and 4 become the single range "1-4", and the first's own colour
    // 1 is not listed twice.
    SET_TEXT(first->colourRange, "2, 1, 300");
    second->colourRangeToggle = 1;
    SET_TEXT(second->colourRange, "4");
    ASSERT_EQ(merge(true), 0);
    // 300 lies beyond the colours' bound 256: it stays, as a name would.
    EXPECT_STREQ(first->colourRange, "1-4, 300");
}

TEST_F(FeatureMerge, AByLevelWeightIsListedWithTheFirstsLevelWeight)
{
    // Just the first checks a level. "Walls" was loaded with weight 5, and that is where the 5 in
    // "(5) ByLevel" comes from.
    first->levelToggle = 1;
    SET_TEXT(first->symbology.levelName, "Walls");
    first->weightToggle = second->weightToggle = 1;
    first->symbology.weight = 2;
    // The merged list shows this value as "ByLevel" and not as a number.
    second->symbology.weight = 0xFFFFFFFFu;
    SET_TEXT(first->weightRange, "2");
    ASSERT_EQ(merge(true), 0);
    EXPECT_STREQ(first->weightRange, "2, (5) ByLevel");

    // Without a level to read, the weight is plain "ByLevel"; the first's
    // own weight 0 stays listed.
    fresh();
    // Neither feature checks a level now, so there is no level whose weight could be put in front
    // of "ByLevel".
    first->weightToggle = second->weightToggle = 1;
    second->symbology.weight = 0xFFFFFFFFu;
    ASSERT_EQ(merge(true), 0);
    EXPECT_STREQ(first->weightRange, "0, ByLevel");
}

TEST_F(FeatureMerge, SizeListsAreSortedRealNumberRanges)
{
    // Four sources meet: the first's height 2.5 and list "2.5", the second's height 1.25 and list
    // "2-3". The smaller 1.25 moves to the front although it comes from the second, and whole
    // numbers are written with a decimal, so "2-3" turns into "2.0-3.0".
    first->textHeightToggle = second->textHeightToggle = 1;
    first->symbology.textHeight = 2.5;
    second->symbology.textHeight = 1.25;
    SET_TEXT(first->textHeightRange, "2.5");
    second->textHeightRangeToggle = 1;
    SET_TEXT(second->textHeightRange, "2-3");
    ASSERT_EQ(merge(true), 0);
    // 2.5 lies inside 2-3 and goes.
    EXPECT_STREQ(first->textHeightRange, "1.25, 2.0-3.0");
}

TEST_F(FeatureMerge, ALongListIsCutAtACommaNotInsideAMember)
{
    // 21 names of 11 characters: 21 * 13 - 2 = 271 characters are too many
    // for the field; the first's list holds 19 of them (245 characters).
    std::string levels;
    // 19 names of 11 characters and 18 separators of 2 characters give 209 + 36 = 245.
    for (int i = 0; i < 19; ++i)
        levels += (levels.empty() ? "" : ", ") + std::string("LevelName") + (i < 10 ? "0" : "") + std::to_string(i);
    ASSERT_EQ(levels.size(), 245u);
    first->levelToggle = second->levelToggle = 1;
    SET_TEXT(first->symbology.levelName, "LevelName00");
    // The second offers two new names, its own level and its one-member list. Each needs 13
    // characters with the separator, and 245 + 13 = 258 is already past the 255 that the field can
    // hold, so neither is added.
    SET_TEXT(second->symbology.levelName, "LevelName19");
    first->levelRangeToggle = 1;
    SET_TEXT(first->levelRange, levels);
    second->levelRangeToggle = 1;
    SET_TEXT(second->levelRange, "LevelName20");
    ASSERT_EQ(merge(true), 0);
    // ", LevelName19" would make 258 characters: it is dropped whole.
    EXPECT_EQ(std::string(first->levelRange), levels);
}

// Every other row that joins a list: the second's value as the list shows it.
TEST_F(FeatureMerge, ListRows)
{
    // One row per attribute that can turn into a list. The loop below runs each row three times:
    // with equal values, with different values and lists allowed, and with different values and no
    // lists.
    struct Case
    {
        const char* attribute;
        ToggleRef toggle;
        ToggleRef rangeToggle;
        // Returns the range text inside the given body, so the same function reads the result
        // after the merge without a copy.
        char* (*range)(Body&);
        // Called after fresh and after the toggles are set, so it needs to write just the two
        // values.
        void (*differ)(Body& first, Body& second);
        const char* list;  // the merged list: the first's value and the second's
    } cases[] = {
        {"line style", toggleOf<&Body::lineStyleToggle>(), toggleOf<&Body::lineStyleRangeToggle>(),
         [](Body& b) { return b.lineStyleRange; },
         [](Body& a, Body& b) {
             // "ByLevel" is listed like any other style name when the other feature has a
             // different style.
             SET_TEXT(a.symbology.lineStyle, "ByLevel");
             SET_TEXT(b.symbology.lineStyle, "Dashed");
         },
         "ByLevel, Dashed"},
        {"font", toggleOf<&Body::fontToggle>(), toggleOf<&Body::fontRangeToggle>(), [](Body& b) { return b.fontRange; },
         [](Body& a, Body& b) {
             SET_TEXT(a.symbology.fontName, "Engineering");
             SET_TEXT(b.symbology.fontName, "Arial");
         },
         "Engineering, Arial"},
        {"text width", toggleOf<&Body::textWidthToggle>(), toggleOf<&Body::textWidthRangeToggle>(),
         [](Body& b) { return b.textWidthRange; },
         [](Body& a, Body& b) {
             // The widths differ by 0.002, which is enough to count as different. Both stay in the
             // list, each written with the decimals it needs.
             a.symbology.textWidth = 2.0;
             b.symbology.textWidth = 2.002;
         },
         "2.0, 2.002"},
        {"text style", toggleOf<&Body::textStyleToggle>(), toggleOf<&Body::textStyleRangeToggle>(),
         [](Body& b) { return b.textStyleRange; },
         [](Body& a, Body& b) {
             // "Style (none)" becomes a list member here because the other feature names a real
             // style. Two texts that both mean no style give no list, as a later test shows.
             SET_TEXT(a.symbology.textStyle, "Style (none)");
             SET_TEXT(b.symbology.textStyle, "Notes");
         },
         "Style (none), Notes"},
        {"dimension style", toggleOf<&Body::dimStyleToggle>(), toggleOf<&Body::dimStyleRangeToggle>(),
         [](Body& b) { return b.dimStyleRange; },
         [](Body& a, Body& b) {
             SET_TEXT(a.symbology.dimStyle, "Metric");
             SET_TEXT(b.symbology.dimStyle, "Imperial");
         },
         "Metric, Imperial"},
        {"cell X scale", toggleOf<&Body::cellScaleXToggle>(), toggleOf<&Body::cellScaleXRangeToggle>(),
         [](Body& b) { return b.cellScaleXRange; },
         [](Body& a, Body& b) {
             // The first has the larger scale, so the expected "0.5, 1.0" shows that number lists
             // are ordered by size and not by which feature came first.
             a.symbology.cellScale[0] = 1.0;
             b.symbology.cellScale[0] = 0.5;
         },
         "0.5, 1.0"},
        {"cell Y scale", toggleOf<&Body::cellScaleYToggle>(), toggleOf<&Body::cellScaleYRangeToggle>(),
         [](Body& b) { return b.cellScaleYRange; },
         [](Body& a, Body& b) {
             a.symbology.cellScale[1] = 1.0;
             b.symbology.cellScale[1] = 2.0;
         },
         "1.0, 2.0"},
        {"cell Z scale", toggleOf<&Body::cellScaleZToggle>(), toggleOf<&Body::cellScaleZRangeToggle>(),
         [](Body& b) { return b.cellScaleZRange; },
         [](Body& a, Body& b) {
             a.symbology.cellScale[2] = 1.0;
             b.symbology.cellScale[2] = 3.0;
         },
         "1.0, 3.0"},
    };
    for (const Case& c : cases) {
        // Adds the attribute's name to failures, since all rows share the same expectations.
        SCOPED_TRACE(c.attribute);
        // Equal values: nothing joins.
        fresh();
        c.toggle.set(*first, 1);
        c.toggle.set(*second, 1);
        ASSERT_EQ(merge(true), 0);
        // The check stays a plain comparison with one value: no range toggle is switched on and no
        // text is written.
        EXPECT_EQ(c.rangeToggle.get(*first), 0);
        EXPECT_STREQ(c.range(*first), "");
        // Different values, with lists and without.
        for (bool useLists : {true, false}) {
            // Rebuilt for both passes, because the pass with lists leaves a range text that the
            // pass without lists expects to be empty.
            fresh();
            c.toggle.set(*first, 1);
            c.toggle.set(*second, 1);
            c.differ(*first, *second);
            ASSERT_EQ(merge(useLists), 0);
            // With lists the check goes on against both values. Without them it is dropped, and
            // the range text must still be empty.
            EXPECT_EQ(c.toggle.get(*first), useLists ? 1 : 0);
            EXPECT_EQ(c.rangeToggle.get(*first), useLists ? 1 : 0);
            EXPECT_STREQ(c.range(*first), useLists ? c.list : "");
        }
    }
}

// ---- the rows that stop a check ---------------------------------------------------------

// Each row: both check the attribute; with equal values the first keeps its
// check, with the values the case sets it stops. Values start empty, or as
// the case's common values give them.
TEST_F(FeatureMerge, RowsThatStopTheCheckWhenTheValuesDiffer)
{
    // One row per attribute that has no list to fall back on, so a difference ends the check even
    // when lists are allowed.
    struct Case
    {
        const char* attribute;
        ToggleRef toggle;
        // Makes the two values differ. Many rows write to the second alone and let the first keep
        // its starting value.
        void (*differ)(Body& first, Body& second);
        // The default lets rows leave this column out. It is for attributes whose equal-value case
        // needs real contents.
        void (*common)(Body& first, Body& second) = nullptr;
    } cases[] = {
        {"text colour", toggleOf<&Body::textColourToggle>(),
         [](Body& a, Body& b) { a.symbology.noteColourDiffers = 1; }},
        {"text colour, both differing from the colour", toggleOf<&Body::textColourToggle>(),
         [](Body& a, Body& b) {
             // The flag is equal in both, so the stop has to come from the text colours, 4 against
             // the starting value.
             a.symbology.noteColourDiffers = b.symbology.noteColourDiffers = 1;
             a.symbology.textColour = 4;
         }},
        {"cell name", toggleOf<&Body::cellNameToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.cellName, "NORTH"); }},
        {"fill", toggleOf<&Body::fillToggle>(), [](Body& a, Body& b) { b.symbology.isFilled = 1; }},
        {"fill colour", toggleOf<&Body::fillColourToggle>(), [](Body& a, Body& b) { b.symbology.fillColour = 9; }},
        {"line spacing", toggleOf<&Body::lineSpacingToggle>(),
         [](Body& a, Body& b) { b.symbology.lineSpacing = 0.002; }},
        {"line spacing type", toggleOf<&Body::lineSpacingToggle>(),
         [](Body& a, Body& b) { b.symbology.lineSpacingType = 1; }},
        {"Y axis angle", toggleOf<&Body::rotationYToggle>(), [](Body& a, Body& b) { b.symbology.angleY = 0.3; }},
        {"angle", toggleOf<&Body::angleToggle>(), [](Body& a, Body& b) { b.symbology.angleZ = -0.3; }},
        {"cell type", toggleOf<&Body::cellTypeToggle>(), [](Body& a, Body& b) { b.symbology.isGraphicCell = 1; }},
        {"cell library", toggleOf<&Body::cellLibraryToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.cellLibrary, "lib.cel"); }},
        {"constraint text not taken by the pattern", toggleOf<&Body::textStringToggle>(),
         [](Body& a, Body& b) {
             // The first's text is a pattern and the second's is tested against it. "XY" does not
             // begin with "AB", so the first's check would not cover what the second accepts.
             SET_TEXT(a.symbology.textString, "AB*");
             a.textStringRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
             SET_TEXT(b.symbology.textString, "XY");
         }},
        {"constraint text must match in one only", toggleOf<&Body::textStringToggle>(),
         [](Body& a, Body& b) { a.textStringMatch = 1; }},
        {"string case", toggleOf<&Body::textStringCaseToggle>(), [](Body& a, Body& b) { b.textStringCase = 2; }},
        {"slant", toggleOf<&Body::slantToggle>(), [](Body& a, Body& b) { b.symbology.textSlant = 0.11; }},
        {"annotation cell", toggleOf<&Body::annotationCellToggle>(),
         [](Body& a, Body& b) { b.symbology.cellFlags = CELL_FLAG_ANNOTATION; }},
        {"stack offset", toggleOf<&Body::stackOffsetToggle>(),
         [](Body& a, Body& b) { b.symbology.dimStackOffset = 0.011; }},
        {"extension lines shown in one only", toggleOf<&Body::extensionLinesToggle>(),
         [](Body& a, Body& b) { b.symbology.dimExtLinesShown = 1; }},
        {"terminator fit", toggleOf<&Body::terminatorFitToggle>(),
         [](Body& a, Body& b) { b.symbology.dimFitOption = 2; }},
        {"arrow head", toggleOf<&Body::arrowHeadToggle>(), [](Body& a, Body& b) { b.symbology.dimArrowhead = 1; }},
        {"terminator width", toggleOf<&Body::terminatorWidthToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTermWidth = 0.002; }},
        {"terminator height", toggleOf<&Body::terminatorHeightToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTermHeight = 0.002; }},
        {"minimum leader", toggleOf<&Body::minimumLeaderToggle>(),
         [](Body& a, Body& b) { b.symbology.dimMinLeader = 0.002; }},
        {"terminator colour", toggleOf<&Body::terminatorColourToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTermColour = 4; }},
        {"terminator weight", toggleOf<&Body::terminatorWeightToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTermWeight = 4; }},
        {"terminator style", toggleOf<&Body::terminatorStyleToggle>(),
         [](Body& a, Body& b) {
             // Both are symbolic styles and not numbers, but they name different sources, so they
             // do not match.
             SET_TEXT(a.symbology.dimTermStyle, "ByLevel");
             SET_TEXT(b.symbology.dimTermStyle, "ByCell");
         }},
        {"arrow symbol", toggleOf<&Body::arrowSymbolToggle>(),
         [](Body& a, Body& b) { b.symbology.dimArrow.symbolType = 1; }},
        {"stroke symbol", toggleOf<&Body::strokeSymbolToggle>(),
         [](Body& a, Body& b) { b.symbology.dimStroke.symbolType = 2; }},
        {"origin symbol", toggleOf<&Body::originSymbolToggle>(),
         [](Body& a, Body& b) { b.symbology.dimOrigin.symbolType = 1; }},
        {"dot symbol", toggleOf<&Body::dotSymbolToggle>(), [](Body& a, Body& b) { b.symbology.dimDot.symbolType = 1; }},
        {"note symbol", toggleOf<&Body::noteSymbolToggle>(),
         [](Body& a, Body& b) {
             // Both use the same symbol type, which leaves the character set on the next line as
             // the one difference. This shows that the details of a symbol are compared and not
             // just its type.
             a.symbology.dimNote.symbolType = b.symbology.dimNote.symbolType = 1;
             b.symbology.dimNote.symbolChar = 'A';
         }},
        {"dimension text orientation", toggleOf<&Body::textOrientationToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextHorizontal = 1; }},
        {"dimension justification", toggleOf<&Body::dimJustificationToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextJustification = 3; }},
        {"dimension text frame", toggleOf<&Body::textFrameToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextFrame = 1; }},
        {"notes text frame", toggleOf<&Body::notesTextFrameToggle>(),
         [](Body& a, Body& b) { b.symbology.dimNoteFrame = 4; }},
        {"dimension text location", toggleOf<&Body::textLocationToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextLocation = 2; }},
        {"dimension text colour", toggleOf<&Body::dimTextColourToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextColour = 5; }},
        {"dimension text weight", toggleOf<&Body::dimTextWeightToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextWeight = 5; }},
        {"dimension text left margin", toggleOf<&Body::leftMarginToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextMarginH = 0.5; }},
        {"dimension text lower margin", toggleOf<&Body::lowerMarginToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextMarginV = 0.5; }},
        {"dimension text width", toggleOf<&Body::dimTextWidthToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextWidth = 0.002; }},
        {"dimension text height", toggleOf<&Body::dimTextHeightToggle>(),
         [](Body& a, Body& b) { b.symbology.dimTextHeight = 0.002; }},
        {"dimension font", toggleOf<&Body::dimFontToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.dimFont, "Arial"); }},
        {"hatch colour", toggleOf<&Body::hatchColourToggle>(), [](Body& a, Body& b) { b.symbology.hatchColour = 2; }},
        {"hatch weight", toggleOf<&Body::hatchWeightToggle>(), [](Body& a, Body& b) { b.symbology.hatchWeight = 2; }},
        {"hatch style", toggleOf<&Body::hatchStyleToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.hatchStyle, "3"); }},
        {"class", toggleOf<&Body::classToggle>(), [](Body& a, Body& b) { b.symbology.elmClass = 1; }},
        {"line-style scale", toggleOf<&Body::lineStyleScaleToggle>(),
         [](Body& a, Body& b) { b.symbology.lineStyleScale = 0.002; }},
        {"user data", toggleOf<&Body::userDataToggle>(),
         [](Body& a, Body& b) { b.symbology.userDataSignature = 22245; }},
        {"user-data content", toggleOf<&Body::userDataContentToggle>(),
         [](Body& a, Body& b) {
             // The match mode of the first decides how the contents are compared. "XAB" contains
             // "AB" but does not start with it, so the check stops.
             a.symbology.userDataMatchMode = 2;  // starts with
             std::memcpy(a.symbology.userData, "AB", 2);
             // The bytes are copied without a terminator, so the length has to be set along with
             // them.
             a.symbology.userDataLength = 2;
             std::memcpy(b.symbology.userData, "XAB", 3);
             b.symbology.userDataLength = 3;
         }},
        {"graphic group", toggleOf<&Body::graphicGroupToggle>(),
         [](Body& a, Body& b) { b.symbology.graphicGroup = 3; }},
        {"model name", toggleOf<&Body::modelNameToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.modelName, "site1.dgn, Sheet"); },
         [](Body& a, Body& b) {
             // The first's text works as a template of file and model. "site1.dgn, Sheet" fits the
             // file part "site*.dgn" but not the model "Default", so one part that fails is
             // enough. With the same template in both, the check is kept.
             SET_TEXT(a.symbology.modelName, "site*.dgn, Default");
             SET_TEXT(b.symbology.modelName, "site*.dgn, Default");
         }},
        {"size limit", toggleOf<&Body::sizeLimitToggle>(), [](Body& a, Body& b) { b.symbology.componentCount = 20.0; }},
        {"size limit in kilobytes", toggleOf<&Body::sizeLimitToggle>(),
         [](Body& a, Body& b) {
             // This switches the limit to kilobytes. The first's component count of 50 must then
             // be ignored: its size in kilobytes is still the empty starting value, which is below
             // the second's 8, so the limit does not cover the second.
             a.sizeLimitIsMemory = 1;
             a.symbology.componentCount = 50.0;
             b.symbology.elementSizeKb = 8.0;
         }},
        {"tag count operator", toggleOf<&Body::tagCountToggle>(),
         [](Body& a, Body& b) { b.symbology.tagCountOperator = 3; }},
        {"tag count number", toggleOf<&Body::tagCountToggle>(), [](Body& a, Body& b) { b.symbology.tagCount = 1.0; }},
        {"tag symbology", toggleOf<&Body::tagSymbologyToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.tagFeature, "co=3"); }},
        {"tag macro", toggleOf<&Body::tagMacroToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.tagMacro, "m1"); }},
        {"tag values", toggleOf<&Body::tagValuesToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.tagValues, "Diameter=100"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        // Brings both bodies to the state before a merge. The common values are set last here and
        // differ is called after it, so a row may overwrite in differ what common has put in.
        auto start = [&](int secondToggle) {
            fresh();
            c.toggle.set(*first, 1);
            c.toggle.set(*second, secondToggle);
            if (c.common)
                c.common(*first, *second);
        };
        // First pass, with the common values alone. It guards against a row that stops the check
        // regardless of the values.
        start(1);
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(c.toggle.get(*first), 1) << "equal values";

        // Starts over, since the merge above may have changed the first.
        start(1);
        c.differ(*first, *second);
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(c.toggle.get(*first), 0) << "different values";

        // The second does not check the attribute: the first keeps checking.
        start(0);
        c.differ(*first, *second);
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(c.toggle.get(*first), 1) << "checked by the first only";
    }
}

// Values that differ, but not enough or not in a way that counts.
TEST_F(FeatureMerge, DifferencesWithinTheRulesKeepTheCheck)
{
    // The counterpart of the table of rows that stop a check: values that are not identical but
    // lie within a tolerance, or that the first's check already covers. Several numbers sit
    // exactly on the limit and so show that it is inclusive, such as 0.1 for the slant, where 0.11
    // stops the check.
    struct Case
    {
        const char* attribute;
        ToggleRef toggle;
        void (*differ)(Body& first, Body& second);
    } cases[] = {
        {"cell name in another case", toggleOf<&Body::cellNameToggle>(),
         [](Body& a, Body& b) {
             SET_TEXT(a.symbology.cellName, "north");
             SET_TEXT(b.symbology.cellName, "NORTH");
         }},
        {"text colours not differing from the colour", toggleOf<&Body::textColourToggle>(),
         [](Body& a, Body& b) { b.symbology.textColour = 4; }},
        {"slant within 0.1", toggleOf<&Body::slantToggle>(), [](Body& a, Body& b) { b.symbology.textSlant = 0.1; }},
        {"stack offset within 0.01", toggleOf<&Body::stackOffsetToggle>(),
         [](Body& a, Body& b) { b.symbology.dimStackOffset = 0.01; }},
        {"line-style scale within 0.001", toggleOf<&Body::lineStyleScaleToggle>(),
         [](Body& a, Body& b) { b.symbology.lineStyleScale = 0.001; }},
        {"constraint text taken by the pattern", toggleOf<&Body::textStringToggle>(),
         [](Body& a, Body& b) {
             // The lower-case pattern "ab*" takes "ABC" because no case is imposed here. The same
             // two texts are used again after the loop with a case rule, and there the check
             // stops.
             SET_TEXT(a.symbology.textString, "ab*");
             a.textStringRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
             SET_TEXT(b.symbology.textString, "ABC");
         }},
        {"terminator styles both by level", toggleOf<&Body::terminatorStyleToggle>(),
         [](Body& a, Body& b) {
             // The number in front is not compared: "(2) ByLevel" counts as by level, just like
             // the plain word.
             SET_TEXT(a.symbology.dimTermStyle, "ByLevel");
             SET_TEXT(b.symbology.dimTermStyle, "(2) ByLevel");
         }},
        {"a symbol's cell name when it is no cell", toggleOf<&Body::arrowSymbolToggle>(),
         [](Body& a, Body& b) { SET_TEXT(b.symbology.dimArrow.symbolCell, "ARROW"); }},
        {"user data that starts with the first's", toggleOf<&Body::userDataContentToggle>(),
         [](Body& a, Body& b) {
             // Same mode as in the stopping row, but "ABC" does start with "AB", so whatever
             // follows the first two bytes does not matter.
             a.symbology.userDataMatchMode = 2;
             std::memcpy(a.symbology.userData, "AB", 2);
             a.symbology.userDataLength = 2;
             std::memcpy(b.symbology.userData, "ABC", 3);
             b.symbology.userDataLength = 3;
         }},
        {"model name admitted by the first's template", toggleOf<&Body::modelNameToggle>(),
         [](Body& a, Body& b) {
             // The comparison runs from the first to the second: the first's template admits
             // "site1.dgn", and the model names are equal.
             SET_TEXT(a.symbology.modelName, "site*.dgn, Default");
             SET_TEXT(b.symbology.modelName, "site1.dgn, Default");
         }},
        {"a size limit not below the second's", toggleOf<&Body::sizeLimitToggle>(),
         [](Body& a, Body& b) {
             // The limits need not be equal. The first's 30 is not below the second's 20, so its
             // check remains.
             a.symbology.componentCount = 30.0;
             b.symbology.componentCount = 20.0;
         }},
        {"tag count number within 1", toggleOf<&Body::tagCountToggle>(),
         [](Body& a, Body& b) { b.symbology.tagCount = 0.9; }},
        {"tag macro in another case", toggleOf<&Body::tagMacroToggle>(),
         [](Body& a, Body& b) {
             SET_TEXT(a.symbology.tagMacro, "m1");
             SET_TEXT(b.symbology.tagMacro, "M1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        fresh();
        c.toggle.set(*first, 1);
        c.toggle.set(*second, 1);
        c.differ(*first, *second);
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(c.toggle.get(*first), 1);
    }

    // The first imposing upper case makes its pattern case-sensitive.
    fresh();
    first->textStringToggle = second->textStringToggle = 1;
    first->textStringCaseToggle = 1;
    // With the case toggle on, 2 stands for upper case. The pattern "ab*" is then compared exactly
    // and no longer takes "ABC", so the text check stops, unlike the same pair in the table above.
    first->textStringCase = 2;
    SET_TEXT(first->symbology.textString, "ab*");
    first->textStringRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    SET_TEXT(second->symbology.textString, "ABC");
    ASSERT_EQ(merge(true), 0);
    EXPECT_EQ(first->textStringToggle, 0);

    // The text is compared before the case rule drops the first's case.
    fresh();
    first->textStringToggle = second->textStringToggle = 1;
    first->textStringCaseToggle = second->textStringCaseToggle = 1;
    // The two features impose different cases, so the case check is dropped as well. Were it
    // dropped before the texts are compared, "ab*" would take "ABC" without regard to case and the
    // text check would wrongly survive.
    first->textStringCase = 2;
    second->textStringCase = 3;
    SET_TEXT(first->symbology.textString, "ab*");
    first->textStringRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    SET_TEXT(second->symbology.textString, "ABC");
    ASSERT_EQ(merge(true), 0);
    EXPECT_EQ(first->textStringCaseToggle, 0);
    EXPECT_EQ(first->textStringToggle, 0);
}

// Rows that act on toggles alone.
TEST_F(FeatureMerge, RowsOfToggles)
{
    // No values are compared for these rows; the result follows from the two toggles. Some checks
    // stop when both features have them, because nothing shows that the values agree. The drafting
    // and annotation rows instead end up on when either feature has them on.
    struct Case
    {
        const char* attribute;
        ToggleRef toggle;
        // The toggle of each feature before the merge and that of the first afterwards. For
        // example, the level checksum goes from 1 and 1 to 0, but stays 1 when the second does not
        // check it.
        int first, second, merged;
    } cases[] = {
        {"level checksum", toggleOf<&Body::levelChecksumToggle>(), 1, 1, 0},
        {"level checksum, the first's only", toggleOf<&Body::levelChecksumToggle>(), 1, 0, 1},
        {"cell modified", toggleOf<&Body::cellModifiedToggle>(), 1, 1, 0},
        {"cell checksum", toggleOf<&Body::cellChecksumToggle>(), 1, 1, 0},
        {"ignore item types", toggleOf<&Body::ignoreItemTypes>(), 1, 1, 0},
        {"special flag 16", toggleOf<&Body::specialFlag16>(), 1, 1, 0},
        {"data field count", toggleOf<&Body::dataFieldCountToggle>(), 1, 1, 0},
        {"data fields", toggleOf<&Body::dataFieldsToggle>(), 1, 1, 0},
        {"data fields, the second's only", toggleOf<&Body::dataFieldsToggle>(), 0, 1, 0},
        {"draft by ranges", toggleOf<&Body::draftByRangesToggle>(), 0, 1, 1},
        {"draft by ranges, the first's only", toggleOf<&Body::draftByRangesToggle>(), 1, 0, 1},
        {"annotation scale lock", toggleOf<&Body::annotationScaleLockToggle>(), 0, 1, 1},
        {"annotation scale", toggleOf<&Body::annotationScaleToggle>(), 0, 1, 1},
        {"text justification", toggleOf<&Body::textJustificationToggle>(), 1, 1, 0},
        {"text justification, the first's only", toggleOf<&Body::textJustificationToggle>(), 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        fresh();
        c.toggle.set(*first, c.first);
        c.toggle.set(*second, c.second);
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(c.toggle.get(*first), c.merged);
    }
}

TEST_F(FeatureMerge, TextStylePropertiesOverriddenInOneOnlyAreNoLongerOverridden)
{
    first->textStyleToggle = second->textStyleToggle = 1;
    SET_TEXT(first->symbology.textStyle, "Notes");
    SET_TEXT(second->symbology.textStyle, "Notes");
    // A bit-by-bit trace: 0x1 is set in both and stays; 0x2 and 0x200 are set in the first alone
    // and are cleared; 0x4 is set in the second alone and is not taken over. The first's 0x400 is
    // kept as it was, and the second's 0x800 is not copied, so 0x603 becomes 0x401.
    first->symbology.styleOverrides = 0x1 | 0x2 | 0x200 | 0x400;
    second->symbology.styleOverrides = 0x1 | 0x4 | 0x400 | 0x800;
    ASSERT_EQ(merge(true), 0);
    // 0x2, 0x4 and 0x200 differ; 0x400 and 0x800 are no style properties.
    EXPECT_EQ(first->symbology.styleOverrides, 0x1u | 0x400u);
    // The style names are equal, so differing overrides neither stop the style check nor start a
    // list.
    EXPECT_EQ(first->textStyleToggle, 1);
    EXPECT_EQ(first->textStyleRangeToggle, 0);

    // Both meaning no style: no list, the properties still merge.
    fresh();
    first->textStyleToggle = second->textStyleToggle = 1;
    // "none" and "Style (none)" are different texts with the same meaning, so they must not be
    // listed as two styles.
    SET_TEXT(first->symbology.textStyle, "none");
    SET_TEXT(second->symbology.textStyle, "Style (none)");
    // Overridden in the first alone, so the bit is cleared and nothing is left.
    first->symbology.styleOverrides = 0x8;
    ASSERT_EQ(merge(true), 0);
    EXPECT_EQ(first->textStyleRangeToggle, 0);
    EXPECT_EQ(first->symbology.styleOverrides, 0u);
}

TEST_F(FeatureMerge, ExtensionLinePartsMergeWhenTheFirstShowsThem)
{
    // Runs the same differing parts twice, once with the extension lines shown in both features
    // and once hidden in both. The line check itself survives either way, because the two always
    // agree on it.
    for (int shown : {1, 0}) {
        fresh();
        first->extensionLinesToggle = second->extensionLinesToggle = 1;
        first->symbology.dimExtLinesShown = second->symbology.dimExtLinesShown = uint8_t(shown);
        first->extensionColourToggle = second->extensionColourToggle = 1;
        first->extensionStyleToggle = second->extensionStyleToggle = 1;
        first->extensionOffsetToggle = second->extensionOffsetToggle = 1;
        first->extensionExtensionToggle = second->extensionExtensionToggle = 1;
        // The second's toggle is left off on purpose. The weights differ below, and the first must
        // still keep its check.
        first->extensionWeightToggle = 1;
        second->symbology.dimExtLineColour = 3;
        SET_TEXT(second->symbology.dimExtLineStyle, "2");
        // Exactly on the tolerance of 0.001, so the offset counts as equal even when the lines are
        // shown. The extension of 0.5 lies well outside it.
        second->symbology.dimExtLineOffset = 0.001;
        second->symbology.dimExtLineExtend = 0.5;
        second->symbology.dimExtLineWeight = 4;
        ASSERT_EQ(merge(true), 0);
        EXPECT_EQ(first->extensionLinesToggle, 1);
        // 1 - shown gives 0 when the lines are shown, as the differing part is compared and its
        // check stops. It gives 1 when they are hidden, as the parts are then left alone.
        EXPECT_EQ(first->extensionColourToggle, 1 - shown);
        EXPECT_EQ(first->extensionStyleToggle, 1 - shown);
        EXPECT_EQ(first->extensionOffsetToggle, 1) << "within 0.001";
        EXPECT_EQ(first->extensionExtensionToggle, 1 - shown);
        EXPECT_EQ(first->extensionWeightToggle, 1) << "the second checks no weight";
    }
    // The parts are not merged when the second does not check the lines.
    fresh();
    // Here the second's line toggle stays off. Both features check the colour and the colours
    // differ, yet the parts are not reached, because merging them requires both features to check
    // the lines.
    first->extensionLinesToggle = 1;
    first->symbology.dimExtLinesShown = 1;
    first->extensionColourToggle = second->extensionColourToggle = 1;
    second->symbology.dimExtLineColour = 3;
    ASSERT_EQ(merge(true), 0);
    EXPECT_EQ(first->extensionColourToggle, 1);
}

TEST_F(FeatureMerge, HatchTestsFollowTheFirstsPatternKind)
{
    // Each row changes one pattern value in the second and lists which of the four toggles
    // survive. The kind decides which values count. For kind 0 these are the first spacing and
    // first angle, while a second spacing or a cell is ignored.
    struct Case
    {
        uint8_t kind;
        // Receives the second's symbology alone, so the kind set in the first remains what the row
        // gives.
        void (*differ)(ELEMENT_SYMBOLOGY& second);
        // 1 means that the check is kept. Going by the rows, the second angle counts for kind 1
        // but not for kind 2, and the cell counts for kinds 2 and 3 but not for 0 or 4. An angle
        // of -360 equals 0, since full turns are taken out.
        int spacing, angle, cell, scale;  // the toggles after the merge
    } cases[] = {
        {0, [](ELEMENT_SYMBOLOGY& s) { s.patternSpacing1 = 0.002; }, 0, 1, 1, 1},
        {0, [](ELEMENT_SYMBOLOGY& s) { s.patternSpacing2 = 0.5; }, 1, 1, 1, 1},
        {0, [](ELEMENT_SYMBOLOGY& s) { s.patternAngle1 = 0.02; }, 1, 0, 1, 1},
        {0, [](ELEMENT_SYMBOLOGY& s) { s.patternAngle1 = -360.0; }, 1, 1, 1, 1},
        {0, [](ELEMENT_SYMBOLOGY& s) { SET_TEXT(s.patternCell, "BRICK"); }, 1, 1, 1, 1},
        {1, [](ELEMENT_SYMBOLOGY& s) { s.patternSpacing2 = 0.5; }, 0, 1, 1, 1},
        {1, [](ELEMENT_SYMBOLOGY& s) { s.patternAngle2 = 45.0; }, 1, 0, 1, 1},
        {2, [](ELEMENT_SYMBOLOGY& s) { s.patternSpacing2 = 0.5; }, 0, 1, 1, 1},
        {2, [](ELEMENT_SYMBOLOGY& s) { s.patternAngle2 = 45.0; }, 1, 1, 1, 1},
        {2, [](ELEMENT_SYMBOLOGY& s) { SET_TEXT(s.patternCell, "BRICK"); }, 1, 1, 0, 1},
        {2, [](ELEMENT_SYMBOLOGY& s) { s.patternScale = 0.002; }, 1, 1, 1, 0},
        {3, [](ELEMENT_SYMBOLOGY& s) { s.patternSpacing1 = 0.5; }, 1, 1, 1, 1},
        {3, [](ELEMENT_SYMBOLOGY& s) { SET_TEXT(s.patternCell, "BRICK"); }, 1, 1, 0, 1},
        {4, [](ELEMENT_SYMBOLOGY& s) { SET_TEXT(s.patternCell, "BRICK"); }, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        fresh();
        // All four checks are on in both features, so a change that stops the wrong check shows up
        // as well as one that stops none.
        first->hatchSpacingToggle = second->hatchSpacingToggle = 1;
        first->hatchAngleToggle = second->hatchAngleToggle = 1;
        first->patternCellToggle = second->patternCellToggle = 1;
        first->patternScaleToggle = second->patternScaleToggle = 1;
        // Set in the first alone. The second keeps its starting kind, so the results show that the
        // first's kind selects the comparisons.
        first->symbology.patternKind = c.kind;
        c.differ(second->symbology);
        ASSERT_EQ(merge(true), 0);
        // c refers to an element of the array itself, so the distance from its start is the row
        // number. The rows have no names, and this number identifies a failing one, counted from
        // 0.
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(first->hatchSpacingToggle, c.spacing) << "case " << index;
        EXPECT_EQ(first->hatchAngleToggle, c.angle) << "case " << index;
        EXPECT_EQ(first->patternCellToggle, c.cell) << "case " << index;
        EXPECT_EQ(first->patternScaleToggle, c.scale) << "case " << index;
    }
}
}  // namespace
