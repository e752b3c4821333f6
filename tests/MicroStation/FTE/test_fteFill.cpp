// The fill items of the shape and hatch option dialogs: the fill type and
// fill colour checks with their combo boxes, what a pick stores in the
// selected feature, and the fill colour picker's ByLevel entry.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "fteHooks.h"
#include "fteItems.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "mdlSystemHooks.h"
#include "msDialogDriver.h"
#include "msListModel.h"

namespace {
using testSupport::utf8;

struct FillItems : FteEditorFixture
{
    TLLIB_SYMBOLOGYFEATURE* lane = nullptr;
    LevelId kerb = 0;

    // The active model has the level "Kerb" in colour 3; Lane (row 2) is on it.
    void SetUp() override
    {
        FteEditorFixture::SetUp();
        ASSERT_EQ(fteItems_describeSettingsBody(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog),
                  SUCCESS);
        DgnModelRef* model = mdlModelRef_getActive();
        ASSERT_EQ(mdlLevel_create(&kerb, model, u"Kerb", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
        ASSERT_EQ(mdlLevel_setSymbology(model, kerb, 3, 0, 2), SUCCESS);
        lane = feature(2);
        std::strcpy(lane->settings.symbology.levelName, "Kerb");
        lane->settings.levelToggle = 1;
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR");
        FteEditorFixture::TearDown();
    }
    // Lane as a feature of the type, its option dialog open; the page that
    // holds the fill items.
    MSDialog* fillPage(int type)
    {
        lane->settings.featureType = type;
        MSDialog* options = openOptions(2);
        EXPECT_NE(options, nullptr);
        RawItemHdr* fillType = fteHooks_findItem(options, DITEM_ComboBox, 38003);
        EXPECT_NE(fillType, nullptr);
        return fillType ? fillType->ownerDialog : nullptr;
    }
    // Lane filled with its fill colour by level; the page of the fill items.
    MSDialog* fillColourByLevelPage()
    {
        lane->settings.fillToggle = lane->settings.fillColourToggle = 1;
        lane->settings.symbology.isFilled = 1;
        lane->settings.symbology.fillColour = UInt32(-1);
        return fillPage(FEATURE_TYPE_SHAPE);
    }
    static RawItemHdr* item(MSDialog* page, int id) { return fteHooks_findItem(page, 0, id); }
    static std::vector<std::string> rows(MSDialog* page, int id)
    {
        std::vector<std::string> out;
        ListModel* list = mdlDialog_comboBoxGetListModelP(fteHooks_findItem(page, DITEM_ComboBox, id));
        for (int r = 0; list && r < mdlListModel_getRowCount(list); ++r) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, r, 0), &text);
            out.push_back(text ? utf8(text) : "");
        }
        return out;
    }
};

// Each combo box shows with its check; the fill colour check only means
// something for a filled feature, so it is enabled with the fill type
// "Filled" alone.
TEST_F(FillItems, TheFillItemsFollowTheirChecksInTheShapeAndHatchOptions)
{
    struct Case
    {
        int type;
        int dialog;
    };
    for (const Case& c : {Case{FEATURE_TYPE_SHAPE, 5}, Case{FEATURE_TYPE_HATCH, 10}}) {
        SCOPED_TRACE(c.dialog);
        lane->settings.fillToggle = lane->settings.fillColourToggle = 0;
        lane->settings.symbology.isFilled = 0;
        MSDialog* page = fillPage(c.type);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(fteDialog_getFeatureOptions(nullptr)->dialogId, c.dialog);
        EXPECT_FALSE(item(page, 38003)->visible);
        EXPECT_FALSE(item(page, 38011)->visible);
        EXPECT_FALSE(item(page, 35045)->enabled);

        ASSERT_EQ(dgnhost_setItemValue(page, DITEM_ToggleButton, 35018, u"1"), SUCCESS);
        EXPECT_EQ(lane->settings.fillToggle, 1);
        EXPECT_TRUE(item(page, 38003)->visible);
        EXPECT_EQ(rows(page, 38003), (std::vector<std::string>{"None", "Filled"}));
        EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(item(page, 38003)), 0);

        ASSERT_EQ(dgnhost_pickComboBoxEntry(page, 38003, 1), SUCCESS);
        EXPECT_EQ(lane->settings.symbology.isFilled, 1);
        EXPECT_TRUE(item(page, 35045)->enabled);
        ASSERT_EQ(dgnhost_setItemValue(page, DITEM_ToggleButton, 35045, u"1"), SUCCESS);
        EXPECT_EQ(lane->settings.fillColourToggle, 1);
        EXPECT_TRUE(item(page, 38011)->visible);

        ASSERT_EQ(dgnhost_pickComboBoxEntry(page, 38003, 0), SUCCESS);
        EXPECT_EQ(lane->settings.symbology.isFilled, 0);
        EXPECT_FALSE(item(page, 35045)->enabled);
        ASSERT_EQ(dgnhost_setItemValue(page, DITEM_ToggleButton, 35018, u"0"), SUCCESS);
        EXPECT_EQ(lane->settings.fillToggle, 0);
        EXPECT_FALSE(item(page, 38003)->visible);
        mdlDialog_close(fteDialog_getFeatureOptions(nullptr));
    }
}

// Reopened on a filled feature, the fill type's current entry is the stored one.
TEST_F(FillItems, TheFillTypeShowsTheStoredType)
{
    lane->settings.fillToggle = 1;
    lane->settings.symbology.isFilled = 1;
    MSDialog* page = fillPage(FEATURE_TYPE_SHAPE);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(item(page, 38003)), 1);
    EXPECT_TRUE(item(page, 35045)->enabled);
}

// The fill colour picker lists the fills with the level's own colour in
// its ByLevel entry, follows the level while the colour stays by level,
// and stores a picked colour.
TEST_F(FillItems, TheFillColourPickerFollowsTheLevelAndStoresThePick)
{
    MSDialog* page = fillColourByLevelPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(item(page, 38011)->visible);
    std::vector<std::string> fills = rows(page, 38011);
    ASSERT_EQ(fills.size(), 2u + 256u);
    EXPECT_EQ(fills[0], "ByLevel (3)");
    EXPECT_EQ(fills[1], "ByCell");

    ASSERT_EQ(mdlLevel_setSymbology(mdlModelRef_getActive(), kerb, 5, 0, 2), SUCCESS);
    mainHooks_levelChange(mdlModelRef_getActive(), kerb, LEVELCHANGE_Settings);
    EXPECT_EQ(rows(page, 38011)[0], "ByLevel (5)");
    EXPECT_EQ(lane->settings.symbology.fillColour, UInt32(-1));

    ASSERT_EQ(dgnhost_pickComboBoxEntry(page, 38011, 2 + 7), SUCCESS);  // after ByLevel and ByCell: 7
    EXPECT_EQ(lane->settings.symbology.fillColour, 7u);
    EXPECT_EQ(utf8(dgnhost_itemShownText(page, DITEM_ComboBox, 38011)), "7");
    ASSERT_EQ(dgnhost_pickComboBoxEntry(page, 38011, 0), SUCCESS);
    EXPECT_EQ(lane->settings.symbology.fillColour, UInt32(-1));
}

// A level change follows the level the editor shows, whichever level the
// host names.
TEST_F(FillItems, ALevelChangeFollowsTheEditorsLevelWhicheverLevelChanged)
{
    MSDialog* page = fillColourByLevelPage();
    ASSERT_NE(page, nullptr);
    DgnModelRef* model = mdlModelRef_getActive();
    LevelId other = 0;
    ASSERT_EQ(mdlLevel_create(&other, model, u"Other", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
    ASSERT_EQ(mdlLevel_setSymbology(model, other, 9, 0, 0), SUCCESS);
    ASSERT_EQ(mdlLevel_setSymbology(model, kerb, 5, 0, 2), SUCCESS);
    mainHooks_levelChange(model, other, LEVELCHANGE_Settings);
    EXPECT_EQ(rows(page, 38011)[0], "ByLevel (5)");
}

// Linear features checked with shapes show the same fill items in their
// options (dialog 8): the fill type stored, the fill colour check enabled
// only for a filled feature.
TEST_F(FillItems, LinearFeaturesCheckedWithShapesStoreTheirFillTheSameWay)
{
    mdlSystem_defineCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR", u"1", CFGLEVEL_User);
    lane->settings.fillToggle = 1;
    MSDialog* page = fillPage(FEATURE_TYPE_LINEAR);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(fteDialog_getFeatureOptions(nullptr)->dialogId, 8);
    EXPECT_TRUE(item(page, 38003)->visible);
    EXPECT_FALSE(item(page, 35045)->enabled);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(page, 38003, 1), SUCCESS);
    EXPECT_EQ(lane->settings.symbology.isFilled, 1);
    EXPECT_TRUE(item(page, 35045)->enabled);
    ASSERT_EQ(dgnhost_setItemValue(page, DITEM_ToggleButton, 35045, u"1"), SUCCESS);
    EXPECT_EQ(lane->settings.fillColourToggle, 1);
    EXPECT_TRUE(item(page, 38011)->visible);
}
}  // namespace
