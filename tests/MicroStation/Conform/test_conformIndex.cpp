// The conform scan's feature index: for every element the indexed search
// answers the feature the plain walk of the tree answers (the first one in
// the tree's order), over a table of exact-level, level-range, no-level,
// by-level, grouped, cell and separator features of several element types.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "conformIndex.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlSymb.h"

namespace {

constexpr uint32_t BY_LEVEL = 0xFFFFFFFFu;  // the colour "ByLevel"

struct FeatureSpec
{
    const char* name;
    int featureType;
    std::vector<int> elementTypes;  // the element-type mask
    const char* level;              // null: no level test
    const char* levelRange;         // null: no range
    bool testsColour;
    uint32_t colour;
};

struct ConformIndexTest : ::testing::Test
{
    TLLIB_SYMBOLOGYFEATURE* table = nullptr;
    DgnModelRef* model = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Walls\" code=1\n"
                                         "level 65 \"Doors\" code=2\n"
                                         "level 66 \"Roof\" code=3\n"
                                         "level 67 \"Windows\" code=4\n"
                                         "end\n",
                                         nullptr),
                  0);
        model = mdlModelRef_getActive();
        table = featureTable_createList(u"Index");
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override
    {
        featureTable_destroyList(&table);
        dgnhost_resetActiveModel();
    }

    TLLIB_SYMBOLOGYFEATURE* add(const FeatureSpec& spec, TLLIB_SYMBOLOGYFEATURE* anchor, uint32_t flags = 0)
    {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::snprintf(body.name, sizeof body.name, "%s", spec.name);
        body.featureType = spec.featureType;
        for (int type : spec.elementTypes)
            body.elmTypeMask[type] = 1;
        if (!spec.elementTypes.empty())
            body.symbology.elmType = static_cast<uint32_t>(spec.elementTypes.front());
        if (spec.level) {
            body.levelToggle = 1;
            std::snprintf(body.symbology.levelName, sizeof body.symbology.levelName, "%s", spec.level);
        }
        if (spec.levelRange) {
            body.levelRangeToggle = 1;
            std::snprintf(body.levelRange, sizeof body.levelRange, "%s", spec.levelRange);
        }
        body.colourToggle = spec.testsColour ? 1 : 0;
        body.symbology.colour = spec.colour;
        body.symbology.tagMismatchIndex = -1;
        return feature_addNewUnderFeature(table, &body, anchor, flags);
    }

    // The table in its order: A, the group G holding B and C, D, E, F, S, R, H, K.
    void buildMixedTable()
    {
        add({"A", FEATURE_TYPE_LINEAR, {3, 4}, "Walls", nullptr, true, 1}, table);
        TLLIB_SYMBOLOGYFEATURE* group =
            add({"G", FEATURE_TYPE_LINEAR, {}, nullptr, nullptr, false, 0}, table, FEATURE_FLAG_GROUP);
        ASSERT_NE(group, nullptr);
        add({"B", FEATURE_TYPE_SHAPE, {6}, "Doors", "W*", false, 0}, group);
        add({"C", FEATURE_TYPE_TEXT, {17}, nullptr, nullptr, false, 0}, group);
        add({"D", FEATURE_TYPE_LINEAR, {3}, "WALLS", nullptr, false, 0}, table);
        add({"E", FEATURE_TYPE_LINEAR, {3}, "Roof", nullptr, true, BY_LEVEL}, table);
        add({"F", FEATURE_TYPE_CELL, {35}, "Walls", nullptr, false, 0}, table);
        add({"S", FEATURE_TYPE_SEPARATOR, {3}, nullptr, nullptr, false, 0}, table);
        add({"R", FEATURE_TYPE_LINEAR, {3}, "Doors", "R*,W*", false, 0}, table);
        add({"H", FEATURE_TYPE_LINEAR, {3, 4, 6, 17}, nullptr, nullptr, false, 0}, table);
        add({"K", FEATURE_TYPE_TEXT, {17}, "Walls", nullptr, false, 0}, table);
        featureTable_addListIds(table);
        // B and C sit in the group, after A and before D.
        ASSERT_NE(group->firstChild, nullptr);
        ASSERT_STREQ(group->firstChild->settings.name, "B");
        ASSERT_NE(group->firstChild->next, nullptr);
        ASSERT_STREQ(group->firstChild->next->settings.name, "C");
    }

    static ELEMENT_SYMBOLOGY element(uint32_t type, const char* level, uint32_t colour)
    {
        ELEMENT_SYMBOLOGY e;
        std::memset(&e, 0, sizeof(e));
        e.elmType = type;
        std::snprintf(e.levelName, sizeof e.levelName, "%s", level);
        e.colour = colour;
        e.tagMismatchIndex = -1;
        return e;
    }

    TLLIB_SYMBOLOGYFEATURE* plain(const ELEMENT_SYMBOLOGY& e, bool useRanges)
    {
        return tlSymb_findMatchingFeatureExt(table, &e, useRanges, true, 1.0, 1.0, 0.0, false, nullptr, model);
    }
    TLLIB_SYMBOLOGYFEATURE* indexed(const ELEMENT_SYMBOLOGY& e, bool useRanges)
    {
        ConformIndexPtr index = conformIndex_create(table, useRanges);
        return conformIndex_findMatchingFeature(index.get(), &e, true, 1.0, 1.0, 0.0, false, nullptr, model);
    }
    static std::string nameOf(const TLLIB_SYMBOLOGYFEATURE* feature)
    {
        return feature ? feature->settings.name : "(none)";
    }
};

// Worked out from the tree order and the tests each feature makes.
TEST_F(ConformIndexTest, FirstMatchInTableOrder)
{
    buildMixedTable();
    struct Case
    {
        uint32_t type;
        const char* level;
        uint32_t colour;
        bool useRanges;
        const char* expected;
    } cases[] = {
        {3, "Walls", 1, false, "A"},        // A first: its level and colour
        {3, "walls", 2, false, "D"},        // A's colour differs; D's level without regard to case
        {4, "Walls", 2, false, "H"},        // D and the rest take type 3 only; H tests no level
        {6, "Windows", 0, false, "H"},      // B's level is Doors when ranges are off
        {6, "Windows", 0, true, "B"},       // B's range W* holds Windows, and B precedes H
        {3, "Roof", BY_LEVEL, false, "E"},  // E: its level and colour ByLevel
        {3, "Windows", 0, true, "R"},       // R's range R*,W* precedes H
        {3, "Windows", 0, false, "H"},      // R's level is Doors when ranges are off
        {3, "Doors", 0, false, "R"},        // R's own level, before H
        {17, "Anything", 5, false, "C"},    // the group's text feature
        {17, "Walls", 0, false, "C"},       // C tests no level and precedes K, whose level this is
        {0, "Walls", 1, false, "(none)"},   // no feature takes type 0
        {120, "Walls", 1, true, "(none)"},  // nor a type beyond the mask
    };
    for (const Case& c : cases) {
        ELEMENT_SYMBOLOGY e = element(c.type, c.level, c.colour);
        SCOPED_TRACE(std::to_string(c.type) + " " + c.level + (c.useRanges ? " ranges" : ""));
        EXPECT_EQ(nameOf(plain(e, c.useRanges)), c.expected);
        EXPECT_EQ(nameOf(indexed(e, c.useRanges)), c.expected);
    }
}

// Every combination of type, level, colour and range switch: the indexed
// answer is the plain walk's.
TEST_F(ConformIndexTest, SameAnswerAsThePlainWalk)
{
    buildMixedTable();
    const uint32_t types[] = {0, 2, 3, 4, 6, 7, 17, 35, 110, 111, 120};
    const char* levels[] = {"Walls", "WALLS", "walls", "Doors", "Roof", "Windows", "Grid", ""};
    const uint32_t colours[] = {0, 1, 2, BY_LEVEL};
    int matched = 0, unmatched = 0;
    for (bool useRanges : {false, true}) {
        ConformIndexPtr index = conformIndex_create(table, useRanges);
        for (uint32_t type : types)
            for (const char* level : levels)
                for (uint32_t colour : colours) {
                    ELEMENT_SYMBOLOGY e = element(type, level, colour);
                    TLLIB_SYMBOLOGYFEATURE* expected = plain(e, useRanges);
                    EXPECT_EQ(nameOf(conformIndex_findMatchingFeature(index.get(), &e, true, 1.0, 1.0, 0.0, false,
                                                                      nullptr, model)),
                              nameOf(expected))
                        << type << " '" << level << "' " << colour << (useRanges ? " ranges" : "");
                    ++(expected ? matched : unmatched);
                }
    }
    // The table exercises both outcomes.
    EXPECT_GT(matched, 0);
    EXPECT_GT(unmatched, 0);
}

TEST_F(ConformIndexTest, EmptyTreeAndNoSymbology)
{
    ConformIndexPtr index = conformIndex_create(nullptr, false);
    ELEMENT_SYMBOLOGY e = element(3, "Walls", 1);
    EXPECT_EQ(conformIndex_findMatchingFeature(index.get(), &e, true, 1.0, 1.0, 0.0, false, nullptr, model), nullptr);
    buildMixedTable();
    ConformIndexPtr full = conformIndex_create(table, false);
    EXPECT_EQ(conformIndex_findMatchingFeature(full.get(), nullptr, true, 1.0, 1.0, 0.0, false, nullptr, model),
              nullptr);
}

// The scan's index lives for its pass only.
TEST_F(ConformIndexTest, IndexOnlyWhileAPassRuns)
{
    EXPECT_EQ(conformIndex_forPass(table, false), nullptr);
    {
        ConformIndexPass pass;
        const ConformIndex* index = conformIndex_forPass(table, false);
        EXPECT_NE(index, nullptr);
        EXPECT_EQ(conformIndex_forPass(table, false), index);
        EXPECT_NE(conformIndex_forPass(table, true), index);
    }
    EXPECT_EQ(conformIndex_forPass(table, false), nullptr);
}

}  // namespace

// Candidates built body by body (as a summary list grows): a level met
// first after bodies without an indexed level starts with them, and a body
// without an indexed level joins every level met before it; each list
// stays in the order the bodies were added. Worked out from the element
// types and level tests of the bodies.
TEST(ConformCandidates, GrowBodyByBodyInAddedOrder)
{
    struct Body
    {
        std::vector<int> types;
        const char* level;  // null: no level test
        bool levelRange;
    };
    const Body bodies[] = {
        {{3}, "Walls", false},    // 0
        {{3}, nullptr, false},    // 1: any level
        {{3}, "walls", false},    // 2: Walls, another case
        {{3, 6}, "Roof", false},  // 3: a level first met after 1
        {{3}, "Doors", true},     // 4: a level range (indexed only without ranges)
        {{3}, nullptr, false},    // 5: any level, after the levels above
    };
    auto build = [&](bool useRanges) {
        ConformCandidates candidates(useRanges);
        for (int i = 0; i < static_cast<int>(std::size(bodies)); ++i) {
            auto body = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
            std::memset(body.get(), 0, sizeof *body);
            for (int type : bodies[i].types)
                body->elmTypeMask[type] = 1;
            body->symbology.elmType = static_cast<uint32_t>(bodies[i].types.front());
            if (bodies[i].level) {
                body->levelToggle = 1;
                std::snprintf(body->symbology.levelName, sizeof body->symbology.levelName, "%s", bodies[i].level);
            }
            body->levelRangeToggle = bodies[i].levelRange ? 1 : 0;
            candidates.add(*body, i);
        }
        return candidates;
    };
    const struct
    {
        bool useRanges;
        uint32_t type;
        const char* level;
        std::vector<int> expected;
    } cases[] = {
        {false, 3, "WALLS", {0, 1, 2, 5}}, {false, 3, "Roof", {1, 3, 5}}, {false, 3, "Doors", {1, 4, 5}},
        {false, 3, "Windows", {1, 5}},     {false, 6, "Roof", {3}},       {false, 6, "Walls", {}},
        {false, 4, "Walls", {}},           {false, 200, "Walls", {}},     {true, 3, "Walls", {0, 1, 2, 4, 5}},
        {true, 3, "Windows", {1, 4, 5}},
    };
    for (const auto& c : cases) {
        ConformCandidates candidates = build(c.useRanges);
        ELEMENT_SYMBOLOGY e;
        std::memset(&e, 0, sizeof e);
        e.elmType = c.type;
        std::snprintf(e.levelName, sizeof e.levelName, "%s", c.level);
        EXPECT_EQ(candidates.of(e), c.expected) << c.type << " " << c.level << " ranges " << c.useRanges;
    }
}
