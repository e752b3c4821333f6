// The field table of gSettings: the defaults it sets, the resets after the
// settings file is read, and the access strings it registers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mainSettings.h"
#include "mdlCExpression.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msPublish.h"
#include "settingsTable.h"
#include "testSupport.h"

namespace {

// The tests work on the one global record, zeroed before and after each of them, without the
// defaults; a test that needs those applies them itself.
struct SettingsTable : ::testing::Test
{
    void SetUp() override { std::memset(&gSettings, 0, sizeof gSettings); }
    void TearDown() override
    {
        // Published names are not tied to the life of the test, so they are removed before the
        // next one registers and publishes again.
        msPublish_removeAll();
        std::memset(&gSettings, 0, sizeof gSettings);
    }
};

TEST_F(SettingsTable, RowsDescribeTheirFields)
{
    // A row is found by the dotted member path below gSettings. Its element is the place in the
    // settings file and uses slashes, with names that can differ from the members'.
    const SettingsField* row = settingsTable_find("dialog.fte.stringFilter.iFilterMode");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, SettingKind::Int);
    EXPECT_EQ(settingsTable_address(*row), &gSettings.dialog.fte.stringFilter.iFilterMode);
    EXPECT_STREQ(row->element, "Fte/Filter");
    EXPECT_STREQ(settingsTable_attributeName(*row), "iFilterMode");

    // An array of structures appears as a single row with "[]" at the index. The count is the
    // number of structures, so valid indexes here are 0 to 29.
    row = settingsTable_find("dialog.draft.dialog[].ulFeatureFlagMask");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, SettingKind::Unsigned);
    EXPECT_EQ(row->count, 30);
    // The last element proves the distance between structures: a wrong step would miss this
    // address by 29 times the error.
    EXPECT_EQ(settingsTable_address(*row, 29), &gSettings.dialog.draft.dialog[29].ulFeatureFlagMask);
    EXPECT_TRUE(row->marks & SETTING_INDEXED);

    EXPECT_EQ(settingsTable_find("dialog.nothing"), nullptr);
    // A null path is accepted and treated like an unknown one.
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
    // Each of the four values differs from the default, so a field that was reset and one that was
    // kept can be told apart.
    gSettings.dialog.fte.stringFilter.iFeatureTypes = 12;
    gSettings.dialog.draft.dialog[5].ulFeatureFlagMask = 4;
    gSettings.dialog.draft.dialog[5].iDockHeight = 50;
    settingsTable_applyResets();
    // Neighbours in one structure behave differently: the mark belongs to the field, not to its
    // section. iFilterMode keeps 3 while iFeatureTypes returns to 0.
    EXPECT_EQ(gSettings.dialog.fte.stringFilter.iFilterMode, 3);
    EXPECT_EQ(gSettings.dialog.fte.stringFilter.iFeatureTypes, 0);
    EXPECT_EQ(gSettings.dialog.draft.dialog[5].ulFeatureFlagMask, 0xFFFFFFFFu);
    // The same holds inside an array of structures: the mask of element 5 is reset, its dock
    // height is not.
    EXPECT_EQ(gSettings.dialog.draft.dialog[5].iDockHeight, 50);
}

TEST_F(SettingsTable, EveryRowResolvesThroughTheDialogManager)
{
    // Registering supplies the access strings of the members, and publishing ties the name
    // gSettings to the record's address. The strings resolved below use both.
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    for (const SettingsField& row : settingsTable_rows()) {
        if (row.kind == SettingKind::Point || row.kind == SettingKind::Point2d)
            continue;  // reached through their members
        std::string access = std::string("gSettings.") + row.path;
        // The last index is the strictest one to try, as it depends on the count and the element
        // size as well as on the start address. It is 0 for a single field.
        int last = row.count - 1;
        // An array of structures has its index in the middle, so "dialog.draft.dialog[].iWinWidth"
        // with 30 elements becomes "gSettings.dialog.draft.dialog[29].iWinWidth". A plain array
        // has it at the end, and a single field gets none.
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
    // The field was set directly and is read back by name; the call after it goes the other way.
    ASSERT_EQ(mdlCExpression_getValue(value, "gSettings.dialog.draft.dialog[3].iWinWidth"), SUCCESS);
    EXPECT_EQ(value.GetLong(), 240);
    // The value is wide text and the field is narrow, so the assignment has to convert it.
    ASSERT_EQ(mdlCExpression_setValue("gSettings.dialog.fte.stringFilter.cStringFilterA", MSValueDescr(u"kerb")),
              SUCCESS);
    EXPECT_STREQ(gSettings.dialog.fte.stringFilter.cStringFilterA, "kerb");
}

// What a settings file may hold for the fields that start afresh: they get
// their start value again, whatever the file held; the others keep the file's.
TEST_F(SettingsTable, RunTimeFieldsStartAfreshAfterTheFileIsRead)
{
    // The defaults go in first, and the values below then play the part of a file that overwrote
    // them.
    settingsTable_applyDefaults();
    DICTIONARY_SETTINGS& s = gSettings;
    // The fields set from here on get values unlike their start values, so a reset that misses one
    // of them is seen.
    s.dialog.conform.iTimerHandle = 12;
    s.dialog.conform.iSelectionSet = 3;
    s.dialog.conform.filter.biOn = 0;
    s.dialog.conform.stringFilter.iFeatureTypes = 9;
    std::strcpy(s.dialog.conform.chooseCell.cCellNameA, "NORTH");
    std::strcpy(s.dialog.conform.chooseCell.cCellDescrA, "North arrow");
    s.dialog.conform.balloon.lastShowTime = 1700000000;
    s.dialog.report.bGenerating = 1;
    s.dialog.batchProcess.commands.iSearchForMatch = 4;
    s.dialog.batchProcess.commands.iReplaceWithMatch = 4;
    s.dialog.feature.iMoveDirection = 1;
    s.dialog.feature.keyin.iKeyinTools = 2;
    s.dialog.draft.iActivateIcon = 0;
    std::strcpy(s.dialog.draft.cActiveFeatureNameA, "Kerb");
    std::strcpy(s.dialog.draft.cActiveKeyinA, "place line");
    s.dialog.draft.iActiveFeatureID = 17;
    s.dialog.draft.iActiveArrayIndex = 5;
    s.dialog.draft.iActiveMenuPlacement = 2;
    s.dialog.draft.dialog[7].ulFeatureFlagMask = 0x10;
    s.HideUnusedFeatures = 1;
    std::strcpy(s.Result, "x*");
    // copy() adds no terminator, so whatever followed the first five characters remains. The reset
    // has to write the full name again, not just mend its beginning.
    std::u16string(u"Other").copy(s.cProductName, 5);
    // Fields without the mark keep what the file held.
    s.dialog.conform.iSortMatches = 10;
    s.dialog.draft.iActiveMenuType = 0;
    std::strcpy(s.dialog.conform.chooseCell.cCellLibraryA, "cells.cel");

    settingsTable_applyResets();
    EXPECT_EQ(s.dialog.conform.iTimerHandle, 0);
    EXPECT_EQ(s.dialog.conform.iSelectionSet, 0);
    // Start values are not all zero: this one is 1, iMoveDirection is -1 and iKeyinTools is 5.
    // Clearing the marked fields would therefore not be enough.
    EXPECT_EQ(s.dialog.conform.filter.biOn, 1);
    EXPECT_EQ(s.dialog.conform.stringFilter.iFeatureTypes, 0);
    EXPECT_STREQ(s.dialog.conform.chooseCell.cCellNameA, "");
    EXPECT_STREQ(s.dialog.conform.chooseCell.cCellDescrA, "");
    EXPECT_EQ(s.dialog.conform.balloon.lastShowTime, 0);
    EXPECT_EQ(s.dialog.report.bGenerating, 0);
    EXPECT_EQ(s.dialog.batchProcess.commands.iSearchForMatch, 0);
    EXPECT_EQ(s.dialog.batchProcess.commands.iReplaceWithMatch, 0);
    EXPECT_EQ(s.dialog.feature.iMoveDirection, -1);
    EXPECT_EQ(s.dialog.feature.keyin.iKeyinTools, 5);
    EXPECT_EQ(s.dialog.draft.iActivateIcon, 1);
    EXPECT_STREQ(s.dialog.draft.cActiveFeatureNameA, "");
    EXPECT_STREQ(s.dialog.draft.cActiveKeyinA, "");
    // -1 is the start value here, while 0 is the start value of the array index next to it.
    EXPECT_EQ(s.dialog.draft.iActiveFeatureID, -1);
    EXPECT_EQ(s.dialog.draft.iActiveArrayIndex, 0);
    EXPECT_EQ(s.dialog.draft.iActiveMenuPlacement, 0);
    EXPECT_EQ(s.dialog.draft.dialog[7].ulFeatureFlagMask, 0xFFFFFFFFu);
    EXPECT_EQ(s.HideUnusedFeatures, 0);
    EXPECT_STREQ(s.Result, "");
    EXPECT_EQ(std::u16string(s.cProductName), u"Trelvamond");
    // These three fields were changed together with the others, so they show that the resets pass
    // over unmarked neighbours.
    EXPECT_EQ(s.dialog.conform.iSortMatches, 10);
    EXPECT_EQ(s.dialog.draft.iActiveMenuType, 0);
    EXPECT_STREQ(s.dialog.conform.chooseCell.cCellLibraryA, "cells.cel");
}

// The settings-file names of the fields whose attribute is not their last name.
TEST_F(SettingsTable, AttributesNamedOtherwise)
{
    struct Case
    {
        const char* path;
        const char* element;
        const char* attribute;
    };
    // Either part may depart from the member path. biImportLevels is stored as "biLevels", whereas
    // cAddPrefixA keeps its name but sits under "nodeNaming", and MultiTableDelete, a direct
    // member of the record, lies three elements deep.
    for (const Case& c : {
             Case{"dialog.report.cWindowTitleA", "Report", "WindowTitle"},
             Case{"dialog.report.design.iActiveDiscipline", "Report/Design", "iDatabase"},
             Case{"dialog.conform.chooseCell.stringFilter.cStringFilterA", "Conform/ChooseCell", "cFilterStringA"},
             Case{"dialog.draft.chooseCell.stringFilter.iFilterMode", "Draft/ChooseCell", "iActiveFilter"},
             Case{"dialog.importDialog.dgnlib.biImportLevels", "ImportDialog/Dgnlib", "biLevels"},
             Case{"dialog.importCSV.iLastWinWidth", "ImportDialog", "WindowWidth"},
             Case{"dialog.importDialog.naming.cAddPrefixA", "ImportDialog/nodeNaming", "cAddPrefixA"},
             Case{"MultiTableDelete", "Tools/Prompts/Disabled", "MultiTableDelete"},
         }) {
        const SettingsField* row = settingsTable_find(c.path);
        ASSERT_NE(row, nullptr) << c.path;
        EXPECT_STREQ(row->element, c.element) << c.path;
        EXPECT_STREQ(settingsTable_attributeName(*row), c.attribute) << c.path;
    }
    // Fields the settings file never stores.
    for (const char* path : {"cPasswordA", "dialog.viewReport.stringFilter.iFilterMode", "cProductName",
                             "dialog.draft.dialog[].dialogId", "featureTableRoot"}) {
        const SettingsField* row = settingsTable_find(path);
        ASSERT_NE(row, nullptr) << path;
        // A null element is what marks a field as not stored. The row itself must still exist,
        // because the defaults and the access strings come from the same table.
        EXPECT_EQ(row->element, nullptr) << path;
    }
    // For plain arrays the path has no "[]" and the length shows only in the count.
    EXPECT_EQ(settingsTable_find("dialog.importDialog.iFieldTypesA")->count, 40);
    EXPECT_EQ(settingsTable_find("dialog.draft.dropDown.lastChoices.iOptionsA")->count, 256);
}

// A dialog item bound to a field of each section reads and writes it.
TEST_F(SettingsTable, DialogItemsBoundToEachSection)
{
    ASSERT_EQ(settingsTable_register(), 0);
    // This test publishes into a symbol set of its own instead of passing null; the set is freed
    // at the end.
    SymbolSet set = mdlCExpression_initializeSet(7, 0, 1);
    ASSERT_EQ(mdlCExpression_symbolPublish(set, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    struct Case
    {
        int type;
        const char* access;
        std::u16string typed;
        // Compared as text so that numbers, flags and strings can share one table of cases.
        std::string expected;  // the field afterwards, as text
        // Reads the field when it is called, after the item has been set, and not when the table
        // is built.
        std::function<std::string()> field;
    };
    DICTIONARY_SETTINGS& s = gSettings;
    // For a floating-point field std::to_string prints six decimals, so a typed 2.5 is expected
    // back as "2.500000".
    auto n = [](auto v) { return std::to_string(v); };
    // Some cases also probe a limit: 5000000000 does not fit into 32 bits, dialog[29] is the last
    // element of its array, and a member such as cellPixSizeS.y reaches inside a point.
    const Case cases[] = {
        {DITEM_ToggleButton, "gSettings.dialog.conform.bHighlight", u"1", "1",
         [&] { return n(s.dialog.conform.bHighlight); }},
        {DITEM_Text, "gSettings.dialog.conform.period.date1.iYear", u"2020", "2020",
         [&] { return n(s.dialog.conform.period.date1.iYear); }},
        {DITEM_Text, "gSettings.dialog.feature.dDefaultScale", u"2.5", "2.500000",
         [&] { return n(s.dialog.feature.dDefaultScale); }},
        {DITEM_Text, "gSettings.dialog.ftm.selected.cShortNameA", u"Roads", "Roads",
         [&] { return std::string(s.dialog.ftm.selected.cShortNameA); }},
        {DITEM_Text, "gSettings.dialog.fte.balloon.sListRowMode", u"3", "3",
         [&] { return n(s.dialog.fte.balloon.sListRowMode); }},
        {DITEM_Text, "gSettings.dialog.report.cWindowTitleA", u"Report", "Report",
         [&] { return testSupport::utf8(s.dialog.report.cWindowTitleA); }},
        {DITEM_Text, "gSettings.dialog.report.cache.time.lastModelChange", u"5000000000", "5000000000",
         [&] { return n(s.dialog.report.cache.time.lastModelChange); }},
        {DITEM_Text, "gSettings.dialog.batchProcess.commands.substitutions.cSearchTextA", u"old", "old",
         [&] { return std::string(s.dialog.batchProcess.commands.substitutions.cSearchTextA); }},
        {DITEM_Text, "gSettings.dialog.viewReport.iModifiedRows", u"4", "4",
         [&] { return n(s.dialog.viewReport.iModifiedRows); }},
        {DITEM_Text, "gSettings.dialog.draft.dialog[29].iWinWidth", u"240", "240",
         [&] { return n(s.dialog.draft.dialog[29].iWinWidth); }},
        {DITEM_Text, "gSettings.dialog.draft.chooseCell.cellPixSizeS.y", u"64", "64",
         [&] { return n(s.dialog.draft.chooseCell.cellPixSizeS.y); }},
        {DITEM_Text, "gSettings.dialog.draft.byRanges.cellScalePtS.z", u"3", "3.000000",
         [&] { return n(s.dialog.draft.byRanges.cellScalePtS.z); }},
        {DITEM_Text, "gSettings.dialog.draft.dropDown.iOptionsA[7]", u"6", "6",
         [&] { return n(s.dialog.draft.dropDown.iOptionsA[7]); }},
        {DITEM_ToggleButton, "gSettings.dialog.exportDialog.iOpenFile", u"1", "1",
         [&] { return n(s.dialog.exportDialog.iOpenFile); }},
        {DITEM_Text, "gSettings.dialog.importDialog.guessFeatureType.strings.cDimA", u"Dims", "Dims",
         [&] { return std::string(s.dialog.importDialog.guessFeatureType.strings.cDimA); }},
        {DITEM_Text, "gSettings.dialog.importCSV.iLastWinHeight", u"300", "300",
         [&] { return n(s.dialog.importCSV.iLastWinHeight); }},
        {DITEM_Text, "gSettings.dialog.chooseText.cTextA", u"Main St", "Main St",
         [&] { return std::string(s.dialog.chooseText.cTextA); }},
        {DITEM_Text, "gSettings.dialog.histo.iChartType", u"2", "2", [&] { return n(s.dialog.histo.iChartType); }},
        {DITEM_ToggleButton, "gSettings.dialog.prompts.disabled.iDebugCrash", u"1", "1",
         [&] { return n(s.dialog.prompts.disabled.iDebugCrash); }},
        {DITEM_Text, "gSettings.dialog.admin.iLastTabPage", u"3", "3", [&] { return n(s.dialog.admin.iLastTabPage); }},
    };
    std::vector<DialogItemDefinition> items;
    // The item id is the position in the table plus 1, so the first case has id 1. The loop below
    // relies on the same numbering.
    for (size_t i = 0; i < std::size(cases); ++i)
        items.push_back({cases[i].type, static_cast<int>(i + 1), nullptr, cases[i].access});
    ASSERT_EQ(dgnhost_defineDialog(900, u"Settings", items.data(), static_cast<int>(items.size())), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 900);
    ASSERT_NE(db, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The value is entered through the dialog item, so the field can only change if the access
        // string leads to the right place and type.
        ASSERT_EQ(dgnhost_setItemValue(db, c.type, static_cast<int>(i + 1), c.typed.c_str()), SUCCESS) << c.access;
        EXPECT_EQ(c.field(), c.expected) << c.access;
    }
    // The code changes a field: the item shows it after a synchronise.
    s.dialog.conform.period.date1.iYear = 1999;
    EXPECT_EQ(mdlDialog_itemsSynch(db), SUCCESS);
    // Id 2 is the second case, the text item bound to period.date1.iYear.
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 2), u"1999");
    // The dialog is closed first, then its definition is dropped and the symbol set freed, because
    // the items reach their fields through names published in that set.
    mdlDialog_close(db);
    dgnhost_resetDialogs();
    mdlCExpression_freeSet(set);
}

}  // namespace
