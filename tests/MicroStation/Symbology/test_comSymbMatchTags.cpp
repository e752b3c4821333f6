// Tags and item types against a feature: the values, kinds and display flags
// of an element's tags over a stand-in file's tag-set definitions, the tag
// feature look-up and the item-type rules.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "comSymbMatchTags.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tagValues.h"
#include "tlStringDynamic.h"

namespace {
using testSupport::utf8;

// Each test starts from a zeroed feature and element that agree on all four Door tags, then
// overwrites just the strings it varies. GoogleTest builds a new fixture object for each test, so
// an edit made in one does not reach the next.
struct TagValues : ::testing::Test
{
    DgnModelRef* model = nullptr;
    TLLIB_SYMBOLOGYDIALOG feature{};
    ELEMENT_SYMBOLOGY element{};

    void SetUp() override
    {
        // Loading comes first because the model fetched below belongs to this text. The order
        // Width, Material, Panes, Notes fixes the tag indexes 0 to 3 that the tests count on. If
        // the load fails, the ASSERT leaves SetUp and GoogleTest skips the test body.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "file kind=design p.tagset.1=\"Door\" "
                                         "p.tagset.1.tags=\"Width:4,Material,Panes:3,Notes\"\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "end\n",
                                         nullptr),
                  0);
        model = mdlModelRef_getActive();
        feature.tagRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
        std::strcpy(feature.symbology.tagSets, "Door");
        // Width a real in 1-3, Material a text pattern shown or hidden,
        // Panes an integer in 1-4, Notes any value.
        std::strcpy(feature.symbology.tagValues, "2`1-3`1;0`Oak*`2;1`1-4`1;0``1");
        std::strcpy(element.tagSets, "Door");
        // Set and tag names alternate; the n-th pair names the n-th entry of tagValues below, so
        // both strings must keep the same order.
        std::strcpy(element.tagDefinitions, "Door,Width,Door,Material,Door,Panes,Door,Notes");
        // Entries are separated by ";" and hold kind, value and display, split by backquotes. With
        // the feature's text above, 2.5 lies in 1-3, Oak fits Oak*, 2 lies in 1-4, and Notes has
        // an empty pattern that takes any value.
        std::strcpy(element.tagValues, "2`2.5`1;0`Oak`0;1`2`1;0`anything`1");
    }
    void TearDown() override { dgnhost_resetActiveModel(); }
};

// Each tag brings three checks (kind, value, display), so four tags make 12. One failure gives
// 11/12 = 91 and two give 10/12 = 83, with the fraction dropped. In the last row Notes has no
// entry and counts as a single failed check: 9 of 10, or 90.
TEST_F(TagValues, EachTagByKindValueAndDisplay)
{
    struct Case
    {
        const char* elementValues;
        bool agrees;
        const char* differences;
        // Holds the expected passed, failed and points in that order. The whole tag comparison
        // counts as one passed or failed test, however many tags disagree; only the points show
        // how many did.
        MATCH_SCORE score;
    } cases[] = {
        {"2`2.5`1;0`Oak`0;1`2`1;0`anything`1", true, "", {1, 0, 100}},
        {"2`2.5`1;0`Oak`1;1`2`1;0``1", true, "", {1, 0, 100}},                       // display "2" takes either
        {"2`5`1;0`Oak`0;1`2`1;0`x`1", false, "Tag value (Door.Width)", {0, 1, 91}},  // 11 of 12 agree
        {"0`2.5`1;0`Oak`0;1`2`1;0`x`1", false, "Tag type (Door.Width : Real)", {0, 1, 91}},
        {"2`2.5`1;0`Pine`0;1`2`1;0`x`1", false, "Tag value (Door.Material)", {0, 1, 91}},
        {"2`2.5`1;0`Oak`0;1`7`0;0`x`1", false, "Tag value (Door.Panes), Tag display (Door.Panes : On)", {0, 1, 83}},
        {"2`2.5`1;0`Oak`0;1`2`1", false, "Tag value missing (Door.Notes)", {0, 1, 90}},
    };
    for (const Case& c : cases) {
        std::strcpy(element.tagValues, c.elementValues);
        TChar* differences = nullptr;
        MATCH_SCORE score{};
        // Starting at -1 means an agreeing row passes only if the call itself writes 0.
        int failures = -1;
        EXPECT_EQ(comSymbMatch_tagValues(&feature, &element, &differences, &score, false, model, nullptr, &failures),
                  c.agrees)
            << c.elementValues;
        // The pointer stays null when nothing differs, so null is read as the empty text.
        EXPECT_EQ(utf8(differences ? differences : u""), c.differences) << c.elementValues;
        EXPECT_EQ(score.passed, c.score.passed) << c.elementValues;
        EXPECT_EQ(score.failed, c.score.failed) << c.elementValues;
        EXPECT_EQ(score.points, c.score.points) << c.elementValues;
        EXPECT_EQ(failures == 0, c.agrees) << c.elementValues;
        // The caller owns the list. It is freed on each pass, as the next one starts again from a
        // null pointer.
        tlStringDynamic_free(&differences);
    }
}

TEST_F(TagValues, NoneCountsWithoutComparingAndPairsCheckOnlyTheirTags)
{
    std::strcpy(element.tagValues, "0`x`0;0`y`0");  // nothing would agree
    // With the toggle set, <NONE> lets the element pass although both of its entries have the
    // wrong values, yet the tags are still counted and the score is a full pass.
    std::strcpy(feature.symbology.tagDefinitions, "<NONE>");
    feature.tagDefinitionsToggle = 1;
    MATCH_SCORE score{};
    int checked = 0;
    COMSYMBMATCH_TAG_FAILURE out{};
    out.checked = &checked;
    EXPECT_TRUE(comSymbMatch_tagValues(&feature, &element, nullptr, &score, false, model, &out, nullptr));
    EXPECT_EQ(checked, 3);  // four tags, counted from -1
    EXPECT_EQ(score.passed, 1);
    EXPECT_EQ(score.points, 100);

    // A pair list: only Panes, with the feature's first entry.
    std::strcpy(feature.symbology.tagDefinitions, "Door,Panes");
    // The feature's entries follow the pair list and the element's follow its own definitions.
    // Panes is therefore compared using the feature's entry 0 and the element's entry 2: 3 lies in
    // 1-4. The x and y entries would fail if Width and Material were checked too.
    std::strcpy(feature.symbology.tagValues, "1`1-4`1");
    std::strcpy(element.tagValues, "0`x`0;0`y`0;1`3`1");
    EXPECT_TRUE(comSymbMatch_tagValues(&feature, &element, nullptr, nullptr, false, model, &out, nullptr));
    // One tag counted from -1 gives 0. The 3 left by the previous call is not carried over, so the
    // count restarts with each call.
    EXPECT_EQ(checked, 0);
}

TEST_F(TagValues, StoppingAtTheFirstFailureReportsItForTheWriter)
{
    // Two tags are wrong here, Width (5 is outside 1-3) and Material (Pine does not fit Oak*), so
    // a call that went on after the first failure would list both.
    std::strcpy(element.tagValues, "2`5`1;0`Pine`0;1`2`1;0`x`1");
    int index = -1, kind = -1, checked = -1;
    TChar set[COMSYMBMATCH_TAG_NAME_SIZE] = {}, tag[COMSYMBMATCH_TAG_NAME_SIZE] = {};
    TChar value[COMSYMBMATCH_TAG_VALUE_SIZE] = {};
    // The struct only points at the caller's variables and buffers, so these must outlive the call
    // that fills them.
    COMSYMBMATCH_TAG_FAILURE out{&index, &kind, &checked, set, tag, value, nullptr};
    MATCH_SCORE score{};
    TChar* differences = nullptr;
    EXPECT_FALSE(comSymbMatch_tagValues(&feature, &element, &differences, &score, true, model, &out, nullptr));
    EXPECT_EQ(utf8(differences), "Tag value (Door.Width)");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(kind, COMSYMBMATCH_TAG_VALUE);
    EXPECT_EQ(checked, 0);
    // The value handed back is the element's own 5, not the feature's range 1-3.
    EXPECT_EQ(utf8(set) + "." + utf8(tag) + "=" + utf8(value), "Door.Width=5");
    EXPECT_EQ(score.failed, 0);  // not counted when stopping
    tlStringDynamic_free(&differences);
}

TEST_F(TagValues, TagIndexOverTheHostsDefinitions)
{
    // With <ALL> the index is the tag's place in the set's definition, counted from 0: Width 0,
    // Material 1, Panes 2.
    EXPECT_EQ(tagValues_getTagIndex(u"Door", u"Panes", u"Door", u"<ALL>", model), 2);
    // The loaded file defines no Window set, so naming it ahead of Door does not shift the index.
    EXPECT_EQ(tagValues_getTagIndex(u"Door", u"Panes", u"Window,Door", u"<NONE>", model), 2);
    EXPECT_EQ(tagValues_getTagIndex(u"Door", u"Hinge", u"Door", u"<ALL>", model), -1);
    // A pair list sets its own numbering: Width is pair 0 and Panes pair 1, although Panes is 2 in
    // the definition.
    EXPECT_EQ(tagValues_getTagIndex(u"Door", u"Panes", u"Door", u"Door,Width,Door,Panes", model), 1);
    EXPECT_EQ(tagValues_getTagIndex(nullptr, u"Panes", u"Door", u"<ALL>", model), -1);
}

TEST(TagSymbology, AFeatureNotLoadedIsOneFailedTest)
{
    TChar* differences = nullptr;
    // Text is put in the list beforehand to show that the call keeps what is already there and
    // capitalises its first letter.
    tlStringDynamic_listAppendV(&differences, u"%s", u"level (A)");
    MATCH_SCORE score{};
    EXPECT_FALSE(
        comSymbMatch_tagSymbology(u"Roads\\Labels", u"lv=1;", &differences, 1, 0, 0, nullptr, false, &score, nullptr));
    EXPECT_EQ(utf8(differences), "Level (A)tag feature not found (Roads\\Labels)");
    EXPECT_EQ(score.failed, 1);
    tlStringDynamic_free(&differences);
    // A null feature name also fails, and the differences and score pointers may both be null.
    EXPECT_FALSE(comSymbMatch_tagSymbology(nullptr, u"x", nullptr, 1, 0, 0, nullptr, false, nullptr, nullptr));
}

TEST(ItemTypes, RulesAgainstTheElementsProperties)
{
    TLLIB_SYMBOLOGYDIALOG feature{};
    ELEMENT_SYMBOLOGY element{};
    // Texts equal byte for byte pass without being read as rules.
    std::strcpy(feature.symbology.itemProperties, "not a rule");
    std::strcpy(element.itemProperties, "not a rule");
    EXPECT_TRUE(comSymbMatch_itemTypes(&feature, &element, nullptr, nullptr, false));

    // The value is a pattern list at ";": the entry is quoted to hold it.
    std::strcpy(feature.symbology.itemProperties, "\"Pipe.Pipe.Diameter,1,1,\"\"10;2*\"\"\"");
    // Unquoting the entry leaves the value "10;2*", which means 10 or anything starting with 2. So
    // 25 matches and 30 does not. The property is found by its label, since the first row lists
    // Diameter second.
    struct Case
    {
        const char* element;
        bool matches;
        // A missing property and an empty element return false with nothing counted, so a caller
        // has to look at the result and not just at the failed count.
        MATCH_SCORE score;
    } cases[] = {
        {"Pipe.Pipe.Material,1,0,Steel;Pipe.Pipe.Diameter,1,0,25", true, {1, 0, 100}},
        {"Pipe.Pipe.Diameter,1,0,30", false, {0, 1, 0}},
        {"Pipe.Pipe.Material,1,0,Steel", false, {0, 0, 0}},  // the property is missing
        {"", false, {0, 0, 0}},                              // no entry can be read
    };
    for (const Case& c : cases) {
        std::strcpy(element.itemProperties, c.element);
        MATCH_SCORE score{};
        EXPECT_EQ(comSymbMatch_itemTypes(&feature, &element, nullptr, &score, false), c.matches) << c.element;
        EXPECT_EQ(score.passed, c.score.passed) << c.element;
        EXPECT_EQ(score.failed, c.score.failed) << c.element;
        EXPECT_EQ(score.points, c.score.points) << c.element;
    }
    // An inactive rule is not held against the element.
    std::strcpy(feature.symbology.itemProperties, "Pipe.Pipe.Diameter,0,1,10");
    // The element's 30 differs from the rule's 10, so the pass comes from the rule's second field
    // being 0.
    std::strcpy(element.itemProperties, "Pipe.Pipe.Diameter,1,0,30");
    EXPECT_TRUE(comSymbMatch_itemTypes(&feature, &element, nullptr, nullptr, false));
    // A feature without any rule text does not match, unlike one whose only rule is inactive.
    feature.symbology.itemProperties[0] = 0;
    EXPECT_FALSE(comSymbMatch_itemTypes(&feature, &element, nullptr, nullptr, false));
}

TEST(ItemTypes, RuleLabelsAreJoinedWithinTheirBound)
{
    // One rule object serves all the parses, so every call has to overwrite what the one before
    // left in it.
    COMSYMBMATCH_ITEM_RULE rule;
    ASSERT_EQ(comSymbMatch_parseItemTypeRule(&rule, u"Lib.Class.Prop,1,3,\"a,b\""), 0);
    EXPECT_EQ(utf8(rule.label), "Lib.Class.Prop");
    EXPECT_TRUE(rule.active);
    EXPECT_EQ(rule.level, 3);
    EXPECT_EQ(utf8(rule.value), "a,b");
    // The status is still 0 for a name with two parts. A caller must test for an empty label to
    // learn that there is no rule.
    ASSERT_EQ(comSymbMatch_parseItemTypeRule(&rule, u"Lib.Class,1,3,x"), 0);
    EXPECT_EQ(rule.label[0], 0);  // two parts: no rule
    // Three parts of 200 characters and two dots make 602, which the label cuts to 255.
    std::u16string part(200, u'p');
    ASSERT_EQ(comSymbMatch_parseItemTypeRule(&rule, (part + u"." + part + u"." + part + u",1,0,x").c_str()), 0);
    EXPECT_EQ(std::u16string(rule.label).size(), 255u);
    EXPECT_EQ(comSymbMatch_parseItemTypeRule(nullptr, u"x"), 0x8000);
}
}  // namespace
