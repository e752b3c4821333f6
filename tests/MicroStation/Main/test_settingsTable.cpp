// The field table of gSettings: the defaults it sets, the resets after the
// settings file is read, and the access strings it registers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mainSettings.h"
#include "mdlCExpression.h"
#include "msPublish.h"
#include "settingsTable.h"

namespace {

struct SettingsTable : ::testing::Test {
    void SetUp() override { std::memset(&gSettings, 0, sizeof gSettings); }
    void TearDown() override
    {
        msPublish_removeAll();
        std::memset(&gSettings, 0, sizeof gSettings);
    }
};

TEST_F(SettingsTable, RowsDescribeTheirFields)
{
    const SettingsField* row = settingsTable_find("dialog.fte.stringFilter.iFilterMode");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, SettingKind::Int);
    EXPECT_EQ(settingsTable_address(*row), &gSettings.dialog.fte.stringFilter.iFilterMode);
    EXPECT_STREQ(row->element, "Fte/Filter");
    EXPECT_STREQ(settingsTable_attributeName(*row), "iFilterMode");

    row = settingsTable_find("dialog.draft.dialog[].ulFeatureFlagMask");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, SettingKind::Unsigned);
    EXPECT_EQ(row->count, 30);
    EXPECT_EQ(settingsTable_address(*row, 29), &gSettings.dialog.draft.dialog[29].ulFeatureFlagMask);
    EXPECT_TRUE(row->marks & SETTING_INDEXED);

    EXPECT_EQ(settingsTable_find("dialog.nothing"), nullptr);
    EXPECT_EQ(settingsTable_find(nullptr), nullptr);
}

TEST_F(SettingsTable, ResetsTouchOnlyTheMarkedFields)
{
    settingsTable_applyDefaults();
    EXPECT_EQ(gSettings.dialog.fte.stringFilter.iFilterMode, 7);
    EXPECT_EQ(gSettings.dialog.draft.dialog[12].ulFeatureFlagMask, 0xFFFFFFFFu);
    EXPECT_EQ(gSettings.dialog.draft.dialog[29].iDockHeight, 31);

    // As if the settings file held other values.
    gSettings.dialog.fte.stringFilter.iFilterMode = 3;
    gSettings.dialog.fte.stringFilter.iFeatureTypes = 12;
    gSettings.dialog.draft.dialog[5].ulFeatureFlagMask = 4;
    gSettings.dialog.draft.dialog[5].iDockHeight = 50;
    settingsTable_applyResets();
    EXPECT_EQ(gSettings.dialog.fte.stringFilter.iFilterMode, 3);
    EXPECT_EQ(gSettings.dialog.fte.stringFilter.iFeatureTypes, 0);
    EXPECT_EQ(gSettings.dialog.draft.dialog[5].ulFeatureFlagMask, 0xFFFFFFFFu);
    EXPECT_EQ(gSettings.dialog.draft.dialog[5].iDockHeight, 50);
}

TEST_F(SettingsTable, EveryRowResolvesThroughTheDialogManager)
{
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    for (const SettingsField& row : settingsTable_rows())
    {
        if (row.kind == SettingKind::Point || row.kind == SettingKind::Point2d)
            continue;  // reached through their members
        std::string access = std::string("gSettings.") + row.path;
        int last = row.count - 1;
        if (size_t at = access.find("[]"); at != std::string::npos)
            access.replace(at, 2, "[" + std::to_string(last) + "]");
        else if (row.count > 1)
            access += "[" + std::to_string(last) + "]";
        PublishedVariable v{};
        ASSERT_EQ(mdlCExpression_resolve(&v, access.c_str()), SUCCESS) << access;
        EXPECT_EQ(v.address, settingsTable_address(row, last)) << access;
    }
}

TEST_F(SettingsTable, AnItemReadsAndWritesTheFieldByItsAccessString)
{
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    gSettings.dialog.draft.dialog[3].iWinWidth = 240;
    MSValueDescr value;
    ASSERT_EQ(mdlCExpression_getValue(value, "gSettings.dialog.draft.dialog[3].iWinWidth"), SUCCESS);
    EXPECT_EQ(value.GetLong(), 240);
    ASSERT_EQ(mdlCExpression_setValue("gSettings.dialog.fte.stringFilter.cStringFilterA", MSValueDescr(u"kerb")),
              SUCCESS);
    EXPECT_STREQ(gSettings.dialog.fte.stringFilter.cStringFilterA, "kerb");
}

}  // namespace
