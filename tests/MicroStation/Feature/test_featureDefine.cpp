// Feature definitions in their three forms, settings from key-in text, and
// the post-place and on-reset actions of drafting features.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "featureDefine.h"
#include "featureDraft.h"
#include "featureSym.h"
#include "featureTestSupport.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"

using namespace featureTest;

namespace {
// Writes text into a fixed char array. strncpy copies at most size - 1 bytes and pads a shorter
// text with zeros, so longer text is cut. The size must be at least 1, because size - 1 would wrap
// for 0.
void setText(char* field, size_t size, const char* text)
{
    // Clears the last byte too, which strncpy never reaches, so the field ends in a zero even when
    // the text is cut.
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}
// The field must be a real array: for a pointer, sizeof would give the pointer's size and cut the
// text there.
#define SET(field, text) setText(field, sizeof(field), text)

// Resets the globals and the active model on both sides of each test, because tests here write to
// gSettings and the next one must not inherit that.
struct FeatureDefine : ::testing::Test
{
    void SetUp() override
    {
        resetGlobals();
        dgnhost_resetActiveModel();
    }
    void TearDown() override
    {
        resetGlobals();
        dgnhost_resetActiveModel();
    }
};

// The shared source record: an open line (type 4) with level, colour, weight and style set.
// Callers get their own copy and may change it, as the untyped and dimension cases do with
// elmType.
std::unique_ptr<ELEMENT_SYMBOLOGY> lineSymbology()
{
    auto sym = std::make_unique<ELEMENT_SYMBOLOGY>();
    sym->elmType = 4;
    sym->isOpen = 1;
    SET(sym->levelName, "Walls");
    sym->colour = 3;
    sym->weight = 2;
    SET(sym->lineStyle, "1");
    return sym;
}
}  // namespace

// Builds a feature from a symbology, checks the header fields and the settings body, then covers
// the settings-only form and null arguments.
TEST_F(FeatureDefine, FeatureFromSymbology)
{
    auto sym = lineSymbology();
    auto feature = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    // Fills the record with a non-zero pattern, so a field the call leaves unwritten shows up in
    // the null and zero checks below.
    std::memset(feature.get(), 0x5A, sizeof(*feature));
    ASSERT_EQ(featureDefine_featureFromSymbology(feature.get(), sym.get()), 0);
    EXPECT_EQ(feature->flags, FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
    EXPECT_EQ(feature->next, nullptr);
    EXPECT_EQ(feature->parent, nullptr);
    EXPECT_EQ(feature->id, 0);
    EXPECT_EQ(feature->settings.featureType, FEATURE_TYPE_LINEAR);
    EXPECT_STREQ(feature->settings.symbology.levelName, "Walls");
    EXPECT_EQ(feature->settings.symbology.colour, 3u);
    EXPECT_EQ(feature->settings.symbology.weight, 2u);
    EXPECT_EQ(feature->settings.keyinOrder, -1);
    EXPECT_NE(feature->settings.elmTypeMask[4], 0) << "the type's element types are marked";
    EXPECT_NE(feature->settings.name[0], 0);

    // The settings form holds the same body.
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    ASSERT_EQ(featureDefine_dialogFromSymbology(settings.get(), sym.get()), 0);
    // Compares raw bytes, so every field of the body has to agree, including those not checked by
    // name above.
    EXPECT_EQ(std::memcmp(settings.get(), &feature->settings, sizeof(*settings)), 0);

    // A null symbology leaves a zeroed record.
    std::memset(feature.get(), 0x5A, sizeof(*feature));
    // A null symbology also returns 0, so the return value does not tell it apart from a real
    // conversion; only the zeroed record does.
    EXPECT_EQ(featureDefine_featureFromSymbology(feature.get(), nullptr), 0);
    auto zero = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    EXPECT_EQ(std::memcmp(feature.get(), zero.get(), sizeof(*zero)), 0);
    // With no destination there is nothing to write, and both forms still return 0.
    EXPECT_EQ(featureDefine_featureFromSymbology(nullptr, sym.get()), 0);
    EXPECT_EQ(featureDefine_dialogFromSymbology(nullptr, sym.get()), 0);
}

// The record to check is the feature record without what placing needs:
// no key-ins (the place key-in neither) and no place tools, everything else
// byte for byte the same.
// Among the cases a line whose element type is empty (it takes the linear
// place tool) and a dimension (the dimension place tool); the record's own
// symbology may be the source.
TEST_F(FeatureDefine, RecordToCheckHasNoKeyinsOrPlaceTools)
{
    auto line = lineSymbology();
    auto untyped = lineSymbology();
    untyped->elmType = 0;
    auto dimension = lineSymbology();
    dimension->elmType = ELMTYPE_Dimension;
    for (const ELEMENT_SYMBOLOGY* sym : {line.get(), untyped.get(), dimension.get()}) {
        auto full = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
        auto check = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
        ASSERT_EQ(featureDefine_featureFromSymbology(full.get(), sym), 0);
        std::memset(check.get(), 0x5A, sizeof(*check));
        ASSERT_EQ(featureDefine_featureToCheckFromSymbology(check.get(), sym), 0);
        // The full record must have a key-in; otherwise the empty key-in expected in the check
        // record would prove nothing.
        EXPECT_NE(full->settings.keyin[0], 0) << sym->elmType;
        EXPECT_EQ(check->settings.keyin[0], 0) << sym->elmType;
        // Removes just what the check record is meant to lack: both key-in texts and both place
        // tools. Any other difference then fails the byte comparison.
        std::memset(full->settings.keyin, 0, sizeof(full->settings.keyin));
        std::memset(full->settings.placeKeyin, 0, sizeof(full->settings.placeKeyin));
        full->settings.linearPlaceTool = full->settings.dimensionPlaceTool = 0;
        EXPECT_EQ(std::memcmp(full.get(), check.get(), sizeof(*check)), 0) << sym->elmType;

        // Its own symbology as the source.
        auto again = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
        // This call must come first: it reads the symbology inside check while that is intact and
        // gives the expected result for the in-place call.
        ASSERT_EQ(featureDefine_featureToCheckFromSymbology(again.get(), &check->settings.symbology), 0);
        // Source and destination overlap here. Clearing the destination before reading the
        // symbology would lose the input, and the comparison with the separately built record
        // would fail.
        ASSERT_EQ(featureDefine_featureToCheckFromSymbology(check.get(), &check->settings.symbology), 0);
        EXPECT_EQ(std::memcmp(again.get(), check.get(), sizeof(*check)), 0) << sym->elmType;
    }
    EXPECT_EQ(featureDefine_featureToCheckFromSymbology(nullptr, untyped.get()), 0);
}

TEST_F(FeatureDefine, FeatureAndSettingsCopies)
{
    auto feature = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    // Every byte becomes 0x11, pointers included, so this record may be copied and compared, but
    // its links must not be followed.
    std::memset(feature.get(), 0x11, sizeof(*feature));
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    EXPECT_EQ(featureDefine_dialogFromFeature(settings.get(), feature.get()), 0);
    EXPECT_EQ(std::memcmp(settings.get(), &feature->settings, sizeof(*settings)), 0);

    SET(settings->name, "Kerb");
    settings->colourToggle = 1;
    // Going from settings to a feature rewrites the header as well: flags, child link and id held
    // the 0x11 pattern and are now zero.
    EXPECT_EQ(featureDefine_featureFromDialog(feature.get(), settings.get()), 0);
    EXPECT_EQ(feature->flags, 0u);
    EXPECT_EQ(feature->firstChild, nullptr);
    EXPECT_EQ(feature->id, 0);
    EXPECT_STREQ(feature->settings.name, "Kerb");
    EXPECT_EQ(std::memcmp(settings.get(), &feature->settings, sizeof(*settings)), 0);

    // Its own body as the source.
    EXPECT_EQ(featureDefine_featureFromDialog(feature.get(), &feature->settings), 0);
    EXPECT_STREQ(feature->settings.name, "Kerb");

    EXPECT_EQ(featureDefine_dialogFromFeature(nullptr, feature.get()), 0);
    EXPECT_EQ(featureDefine_dialogFromFeature(settings.get(), nullptr), 0);
    EXPECT_EQ(featureDefine_featureFromDialog(nullptr, settings.get()), 0);
    // A null source returns 0 and leaves the destination alone, so the name is still Kerb. This
    // differs from a null symbology, which zeroes the record.
    EXPECT_EQ(featureDefine_featureFromDialog(feature.get(), nullptr), 0);
    EXPECT_STREQ(feature->settings.name, "Kerb");
}

TEST_F(FeatureDefine, SettingsFromKeyin)
{
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    std::memset(settings.get(), 0x33, sizeof(*settings));
    auto before = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(*settings);
    // Empty text, null text and a null destination all give 0x8000, and the block must stay byte
    // for byte as it was.
    EXPECT_EQ(featureDefine_dialogFromKeyin(settings.get(), u"", FEATURE_TYPE_SHAPE, false), 0x8000);
    EXPECT_EQ(featureDefine_dialogFromKeyin(settings.get(), nullptr, FEATURE_TYPE_SHAPE, false), 0x8000);
    EXPECT_EQ(featureDefine_dialogFromKeyin(nullptr, u"co=3;\n", FEATURE_TYPE_SHAPE, false), 0x8000);
    EXPECT_EQ(std::memcmp(settings.get(), before.get(), sizeof(*settings)), 0);

    struct Case
    {
        int type;
        // Pairs each feature type from 0 to 10 with the element type it must set. Several types
        // share one: 0, 7 and 8 all give 2, while 4 and 5 give 0.
        uint32_t elmType;
    } cases[] = {{0, 2}, {1, 4}, {2, 6}, {3, 17}, {4, 0}, {5, 0}, {6, 33}, {7, 2}, {8, 2}, {9, 19}, {10, 4}};
    for (const Case& c : cases) {
        // Refilled on each pass, so the empty name and the zero level toggle come from this call
        // and not from the one before.
        std::memset(settings.get(), 0x33, sizeof(*settings));
        EXPECT_EQ(featureDefine_dialogFromKeyin(settings.get(), u"co=3;\n", c.type, false), 0) << c.type;
        EXPECT_EQ(settings->featureType, c.type);
        EXPECT_EQ(settings->symbology.elmType, c.elmType) << c.type;
        EXPECT_EQ(settings->name[0], 0) << "the block was cleared";
        EXPECT_EQ(settings->levelToggle, 0);
    }
}

TEST_F(FeatureDefine, KeyinValuesAndTheConfiguredElementTypes)
{
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    // With this setting on, a linear feature's mask marks 6 and 14 as well as the line type 4,
    // while the text type 17 stays unmarked.
    gSettings.config.bCheckShapesAsLinear = 1;
    // Each key-in ends with a semicolon and a newline, and each one sets both a value and its
    // toggle: co=3 gives colour 3, wt=2 gives weight 2.
    ASSERT_EQ(featureDefine_dialogFromKeyin(settings.get(), u"co=3;\nwt=2;\n", FEATURE_TYPE_LINEAR, false), 0);
    EXPECT_EQ(settings->colourToggle, 1);
    EXPECT_EQ(settings->symbology.colour, 3u);
    EXPECT_EQ(settings->weightToggle, 1);
    EXPECT_EQ(settings->symbology.weight, 2u);
    // The mask is marked again with the configured closed-shapes setting.
    EXPECT_NE(settings->elmTypeMask[4], 0);
    EXPECT_NE(settings->elmTypeMask[6], 0);
    EXPECT_NE(settings->elmTypeMask[14], 0);
    EXPECT_EQ(settings->elmTypeMask[17], 0);

    gSettings.config.bCheckShapesAsLinear = 0;
    // Passes true as the last argument, unlike the call above; the line type is still marked and
    // 17 still is not.
    ASSERT_EQ(featureDefine_dialogFromKeyin(settings.get(), u"co=3;\n", FEATURE_TYPE_LINEAR, true), 0);
    EXPECT_NE(settings->elmTypeMask[4], 0);
    EXPECT_EQ(settings->elmTypeMask[17], 0);
}

TEST_F(FeatureDefine, SymbologyFromKeyin)
{
    auto sym = lineSymbology();
    auto before = std::make_unique<ELEMENT_SYMBOLOGY>(*sym);
    EXPECT_EQ(featureDefine_symbologyFromKeyin(sym.get(), u"", FEATURE_TYPE_TEXT, false), 0x8000);
    EXPECT_EQ(std::memcmp(sym.get(), before.get(), sizeof(*sym)), 0);
    EXPECT_EQ(featureDefine_symbologyFromKeyin(nullptr, u"co=3;\n", FEATURE_TYPE_TEXT, false), 0x8000);

    // A successful call replaces the whole symbology instead of merging into it: type 4 becomes 17
    // and the level name Walls is gone.
    EXPECT_EQ(featureDefine_symbologyFromKeyin(sym.get(), u"co=3;\n", FEATURE_TYPE_TEXT, false), 0);
    EXPECT_EQ(sym->elmType, 17u);
    EXPECT_STREQ(sym->levelName, "") << "the symbology of a fresh settings block";
}

// ---- post-place and on-reset actions --------------------------------------------------
namespace {
// Adds a small feature tree and empty command, input and output records to the base fixture, so
// the tests can count what an action sends out.
struct FeatureDraft : FeatureDefine
{
    TLLIB_SYMBOLOGYFEATURE* list = nullptr;
    TLLIB_SYMBOLOGYFEATURE* roads = nullptr;
    TLLIB_SYMBOLOGYFEATURE* a = nullptr;
    TLLIB_SYMBOLOGYFEATURE* b = nullptr;
    TLLIB_SYMBOLOGYFEATURE* c = nullptr;

    void SetUp() override
    {
        FeatureDefine::SetUp();
        dgnhost_clearCommandQueue();
        dgnhost_clearInput();
        dgnhost_resetOutput();
        list = featureTable_createList(u"Demo");
        roads = group(list, list, "Roads");
        a = add(list, roads, "Edge.Line");
        // Kerb is added with the previous feature as the second argument, not the group, yet it is
        // found as Demo.Roads.Kerb, so it sits beside Edge.Line under Roads.
        b = add(list, a, "Kerb");
        c = add(list, b, "Verge");
    }
    void TearDown() override
    {
        featureTable_destroyList(&list);
        dgnhost_clearCommandQueue();
        dgnhost_clearInput();
        dgnhost_resetOutput();
        FeatureDefine::TearDown();
    }
    // Sets the post-place action and always switches it on, so a test that wants it off must clear
    // the toggle afterwards.
    static void chain(TLLIB_SYMBOLOGYFEATURE* from, int mode, const char* text)
    {
        from->settings.postPlaceToggle = 1;
        from->settings.postPlaceMode = mode;
        SET(from->settings.postPlaceText, text);
    }
    // Returns the argument of a queued command as UTF-8, or a marker text if there is none at that
    // index. It also checks the command number and task id, so each use verifies the whole record.
    static std::string queued(int index)
    {
        const CommandQueueRecord* record = dgnhost_getQueuedCommand(index);
        if (!record)
            return "<none>";
        EXPECT_EQ(record->commandNumber, 0x03040000u);
        EXPECT_FALSE(record->argument.empty() && !record->hasArgument);
        EXPECT_EQ(record->taskId, -1);
        return utf8(record->argument);
    }
};
}  // namespace

// Each call returns 0x8000 whatever the mode does, so the counters tell the cases apart: mode 0
// starts the default command, 1 queues a key-in, 2 queues a feature name.
TEST_F(FeatureDraft, ModesOfThePostPlaceAction)
{
    // Off: nothing.
    a->settings.postPlaceMode = 0;
    EXPECT_EQ(featureDraft_runPostPlaceAction(a, list, 0), 0x8000);
    EXPECT_EQ(dgnhost_defaultCommandCount(), 0);

    chain(a, 0, "");
    EXPECT_EQ(featureDraft_runPostPlaceAction(a, list, 0), 0x8000);
    EXPECT_EQ(dgnhost_defaultCommandCount(), 1);

    chain(a, 1, "place line");
    EXPECT_EQ(featureDraft_runPostPlaceAction(a, list, 0), 0x8000);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    const InputQueueRecord* keyin = dgnhost_getInputRecord(0);
    EXPECT_EQ(keyin->keyin, WString(u"place line"));
    EXPECT_EQ(keyin->literal, 0);
    EXPECT_EQ(keyin->position, -1);
    EXPECT_EQ(keyin->taskId, WString(mdlSystem_getCurrTaskID()));
    EXPECT_EQ(keyin->source, 403);

    // A feature that is not there is still queued: the command reports it.
    chain(a, 2, "Demo.Roads.Nowhere");
    EXPECT_EQ(featureDraft_runPostPlaceAction(a, list, 0), 0x8000);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(queued(0), "Demo.Roads.Nowhere");

    // An unknown mode does nothing even with a valid feature name: all the counts stay as the
    // earlier steps left them.
    chain(a, 7, "Demo.Roads.Kerb");
    EXPECT_EQ(featureDraft_runPostPlaceAction(a, list, 0), 0x8000);
    EXPECT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_inputRecordCount(), 1);
    EXPECT_EQ(dgnhost_defaultCommandCount(), 1);
    EXPECT_EQ(dgnhost_messageCenterCount(), 0);

    EXPECT_EQ(featureDraft_runPostPlaceAction(nullptr, list, 0), 0x8000);
    // Mode 0 would start the default command, so a count still at 1 shows that the null list
    // stopped the action.
    chain(a, 0, "");
    EXPECT_EQ(featureDraft_runPostPlaceAction(a, nullptr, 0), 0x8000);
    EXPECT_EQ(dgnhost_defaultCommandCount(), 1);
}

TEST_F(FeatureDraft, RestartingTheChain)
{
    // Mode 3 takes its target from the chain id passed as the third argument, not from the text,
    // which is empty here.
    chain(c, 3, "");
    // Chain id 0: nothing.
    featureDraft_runPostPlaceAction(c, list, 0);
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
    EXPECT_EQ(dgnhost_messageCenterCount(), 0);

    // The first feature's full name with the root and its dot escaped.
    featureDraft_runPostPlaceAction(c, list, a->id);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(queued(0), "Demo.Roads.Edge..Line");

    // No feature in this small list has id 42, so nothing more is queued and the id is reported in
    // an error message.
    featureDraft_runPostPlaceAction(c, list, 42);
    EXPECT_EQ(dgnhost_commandQueueCount(), 1);
    ASSERT_EQ(dgnhost_messageCenterCount(), 1);
    const MessageCenterRecord* message = dgnhost_getMessageCenterEntry(-1);
    EXPECT_EQ(utf8(message->brief), "ERROR: Can't restart feature chain: 42.");
    EXPECT_EQ(message->priority, OUTPUTMESSAGE_PRIORITY_Error);
}

TEST_F(FeatureDraft, ResetActionReadsItsOwnFields)
{
    // Gives the same feature an active post-place action. If the reset action read those fields by
    // mistake, the default command count would rise above 0.
    chain(b, 0, "");
    b->settings.resetToggle = 0;
    b->settings.resetMode = 2;
    SET(b->settings.resetText, "Demo.Roads.Verge");
    featureDraft_runResetAction(b, list, 0);
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
    EXPECT_EQ(dgnhost_defaultCommandCount(), 0);

    b->settings.resetToggle = 1;
    EXPECT_EQ(featureDraft_runResetAction(b, list, 0), 0x8000);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(queued(0), "Demo.Roads.Verge");
    EXPECT_EQ(dgnhost_defaultCommandCount(), 0);

    // The reset modes match the post-place ones: 3 restarts the chain from the given id, and 1
    // queues the text as a key-in.
    b->settings.resetMode = 3;
    featureDraft_runResetAction(b, list, 99);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(-1)->brief), "ERROR: Can't restart feature chain: 99.");
    b->settings.resetMode = 1;
    SET(b->settings.resetText, "co=4");
    featureDraft_runResetAction(b, list, 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    EXPECT_EQ(dgnhost_getInputRecord(0)->keyin, WString(u"co=4"));
}

// Follows mode 2 links from feature to feature by full name and returns the last one reached; a
// feature without such a link is its own end.
TEST_F(FeatureDraft, LastFeatureOfAChain)
{
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, a), a);
    chain(a, 2, "Demo.Roads.Kerb");
    // Written partly in lower case on purpose: the lookup must still find Verge, so the case of
    // the name does not matter.
    chain(b, 2, "demo.roads.Verge");
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, a), c);
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, b), c);
    // Without a list no name can be looked up, so the starting feature comes back; a null feature
    // gives null.
    EXPECT_EQ(featureDraft_findLastChainedFeature(nullptr, a), a);
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, nullptr), nullptr);

    // A post-place action that is not a chain ends it.
    b->settings.postPlaceMode = 1;
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, a), b);
    b->settings.postPlaceMode = 2;
    b->settings.postPlaceToggle = 0;
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, a), b);
    // A name that is not found ends it.
    chain(b, 2, "Demo.Roads.Gone");
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, a), b);
    // Escaped names reach features with dots in their names.
    chain(c, 2, "Demo.Roads.Edge..Line");
    // Verge leads to Edge.Line, which still points to Kerb, whose own link names a missing
    // feature, so the walk ends at Kerb.
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, c), b);

    // A loop ends before the feature it would revisit.
    chain(b, 2, "Demo.Roads.Verge");
    // Edge.Line, Kerb, Verge and back to Edge.Line: the walk stops at Verge, because the next step
    // is the start.
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, a), c);
    chain(c, 2, "Demo.Roads.Kerb");
    // Here the loop is between Kerb and Verge and leaves out the start, so comparing with the
    // starting feature alone would never end the walk.
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, a), c);
    chain(b, 2, "Demo.Roads.Kerb");
    // The shortest loop: Kerb names itself, so the walk ends where it began.
    EXPECT_EQ(featureDraft_findLastChainedFeature(list, b), b);
}
