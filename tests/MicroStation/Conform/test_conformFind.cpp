// The find pass: the next element of a model that matches a feature, and the
// driver of the find tools.
#include "conformTestSupport.h"

#include "conformFind.h"
#include "scan.h"

using namespace conformTest;

namespace {

struct Find : ConformFixture
{
    TLLIB_SYMBOLOGYFEATURE* road = nullptr;
    ConformFindOptions options{};
    void SetUp() override
    {
        ConformFixture::SetUp();
        road = addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads", 3));
        open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
             "el 2 type=line lv=66 co=3 start=0,5 end=10,5\n"
             "el 3 type=chain lv=65\n"
             "  el 4 type=line lv=66 co=1 start=0,0 end=1,0\n"
             "  el 5 type=line lv=65 co=3 start=1,0 end=2,0\n"
             "el 6 type=line lv=65 co=3 start=0,9 end=10,9\n");
    }
    // The ids found one after the other from the start of the model.
    std::vector<UInt64> findAll(const TLLIB_SYMBOLOGYFEATURE* feature)
    {
        std::vector<UInt64> found;
        UInt32 position = 0;
        UInt64 lastId = 0;
        UInt32 lastOffset = 0;
        while (UInt64 id = conformFind_byFeature(feature, false, model, &position, &options, 0, 0, &lastId,
                                                 &lastOffset, nullptr)) {
            found.push_back(id);
            if (found.size() > 10)
                break;
        }
        return found;
    }
};

TEST_F(Find, EachCallFromTheLastFoundPositionFindsTheNext)
{
    EXPECT_EQ(findAll(road), (std::vector<UInt64>{1, 6}));
}

TEST_F(Find, AComponentOfAChainOnlyWhenComplexComponentsAreChecked)
{
    gSettings.config.bCheckComplexComponents = 1;
    EXPECT_EQ(findAll(road), (std::vector<UInt64>{1, 5, 6}));
}

TEST_F(Find, AGroupFindsNothing)
{
    TLLIB_SYMBOLOGYFEATURE* group = addGroup(table, table, "Group");
    UInt32 position = 0;
    EXPECT_EQ(conformFind_byFeature(group, false, model, &position, &options, 0, 0, nullptr, nullptr, nullptr), 0u);
}

TEST_F(Find, AConfirmedAbortFindsNothing)
{
    mdlSystem_extendedAbortEnable(true);
    dgnhost_requestAbort();
    UInt32 position = 0;
    EXPECT_EQ(conformFind_byFeature(road, false, model, &position, &options, 0, 0, nullptr, nullptr, nullptr), 0u);
}

TEST_F(Find, SelectedElementsAreNeverFoundWhenTheSelectionIsInverted)
{
    mdlSelect_addElement(1, model, false);
    options.selectionOnly = true;
    EXPECT_EQ(findAll(road), std::vector<UInt64>{1});
    options.invertSelection = true;
    EXPECT_EQ(findAll(road), std::vector<UInt64>{6});
}

TEST_F(Find, TheDriverShowsWhatItFound)
{
    MSDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ConformFindSelection selection{};
    selection.interactive = true;
    selection.feature = road;
    EXPECT_EQ(conformFind_bySelection(&selection), 0);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(-1)->brief.c_str()), "Found 'Road'");
    EXPECT_EQ(gSettings.errorElementId, 1u);
    EXPECT_EQ(info(dialog).rfind("Unmatched Linear Feature:\n", 0), 0u) << info(dialog);

    TLLIB_SYMBOLOGYFEATURE* missing = addFeature(table, table, body("Kerb", FEATURE_TYPE_LINEAR, "Walls", 9));
    selection.feature = missing;
    EXPECT_EQ(conformFind_bySelection(&selection), 0x8000);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(-1)->brief.c_str()), "End of design file.");
    EXPECT_EQ(gSettings.biInMultiFind, 0);
}

struct Matches
{
    std::vector<UInt64> ids;
};

int collect(const TLLIB_SYMBOLOGYFEATURE*, MSElementDescr*, UInt64 elementId, DgnModelRef*, int, va_list* args)
{
    va_list copy;
    va_copy(copy, *args);
    va_arg(copy, Matches*)->ids.push_back(elementId);
    va_end(copy);
    return 0;
}

TEST_F(Find, TheWalkOverTheMatchesOfAFeature)
{
    Matches matches;
    EXPECT_EQ(scan_processMatchingFeatures(road, model, &options, collect, nullptr, false, &matches), 0);
    EXPECT_EQ(matches.ids, (std::vector<UInt64>{1, 6}));
    // Elements that also match one of the skipped features are passed over.
    TLLIB_SYMBOLOGYFEATURE* skip = featureTable_createList(u"Skip");
    TLLIB_SYMBOLOGYDIALOG third = body("Third", FEATURE_TYPE_LINEAR, "Roads", 3);
    addFeature(skip, skip, third);
    matches.ids.clear();
    EXPECT_EQ(scan_processMatchingFeatures(road, model, &options, collect, skip, true, &matches), 0);
    EXPECT_TRUE(matches.ids.empty());
    featureTable_destroyList(&skip);
    EXPECT_EQ(scan_processMatchingFeatures(nullptr, model, &options, collect, nullptr, false, &matches), 0x8000);
}

}  // namespace
