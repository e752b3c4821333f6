// The string-filter history and the feature-type buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog.h"
#include "mainSettings.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "testSupport.h"
#include "tlConfig.h"
#include "toolsFilterHooks.h"

namespace {
using testSupport::utf8;

// A temporary cache folder, the database name "Standards" and Type 0 stand behind each history
// path. Configuration variables and dialogs live outside the fixture, so they are reset on both
// sides of a test.
struct FilterHistory : ::testing::Test
{
    testSupport::TempDir temp{"filterHistory"};
    void SetUp() override
    {
        msCfgVar_reset();
        // Defined after the reset above, so that the reset cannot take it away again. The path
        // test expects the history files under this folder.
        tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", testSupport::wide(temp.str() + "/cache/").c_str(),
                              CFGLEVEL_System);
        std::strcpy(gSettings.cDatabaseNameA, "Standards");
        gSettings.Type = 0;
        dgnhost_resetDialogs();
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        msCfgVar_reset();
    }
};

TEST_F(FilterHistory, FileIsNamedByTheOwnerDialog)
{
    const DialogItemDefinition item[] = {{DITEM_Text, 1, nullptr, nullptr, 5, 5, 50, 12, 0, 0, 0}};
    // The prefix follows the id of the owner dialog, and 977 stands for an id without a name of
    // its own, which still gets a usable file, "Unknown_StringFilterHistory.txt".
    const std::pair<int, std::string> cases[] = {
        {FTEDIALOG_ID, "FTE"}, {CONFORMDIALOG_ID, "Conform"}, {64, "SelectFeature"}, {977, "Unknown"}};
    for (const auto& [id, prefix] : cases) {
        ASSERT_EQ(dgnhost_defineDialog(id, u"Owner", item, 1), SUCCESS);
        MSDialog* dialog = mdlDialog_open(nullptr, id);
        ASSERT_NE(dialog, nullptr);
        TChar path[512] = {};
        ASSERT_EQ(toolsFilterHooks_getHistoryFile(path, dialog), 0) << prefix;
        std::string text = utf8(path);
        EXPECT_EQ(text.substr(0, temp.str().size()), temp.str());
        std::string tail = prefix + "_StringFilterHistory.txt";
        // The size is checked first because the subtraction below is unsigned: a path shorter than
        // the tail would wrap round and make substr throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
        EXPECT_NE(text.find("Standards"), std::string::npos) << text;
    }
    TChar path[512] = {};
    // Without an owner there is no prefix to choose, and the caller gets the error 0x8000 instead
    // of a path.
    EXPECT_EQ(toolsFilterHooks_getHistoryFile(path, nullptr), 0x8000);
}

TEST_F(FilterHistory, ClearHistoryKeepsTheLastTwoRows)
{
    ListModel* model = mdlListModel_create(1);
    // Five entries stand before the separator and the command row. Clearing goes by position from
    // the end, so 7 rows become 2 and the menu can still offer the command.
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e", u"-", u"Clear History"}) {
        ListRow* row = mdlListRow_create(model);
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 0), text);
        mdlListModel_addRow(model, row);
    }
    EXPECT_EQ(toolsFilterHooks_clearHistory(model), 0);
    ASSERT_EQ(mdlListModel_getRowCount(model), 2);
    std::vector<std::string> rows;
    for (int i = 0; i < 2; ++i) {
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(model, i), 0), &text);
        rows.push_back(utf8(text));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"-", "Clear History"}));
    mdlListModel_destroy(model, true);
}

TEST(FilterTypeButtons, InvertTwiceRestoresTheMask)
{
    // Inverting works within the mask of all types, 0x7df, not over all 32 bits: 0x7df ^ 0x105 =
    // 0x6da. Bit 0x20 is outside that mask and stays clear, which is why a second inversion gives
    // 0x105 back.
    const int32_t mask = 0x105;
    int32_t once = toolsFilterHooks_typeMaskAfterButton(TOOLSFILTER_BUTTON_INVERT, mask);
    EXPECT_EQ(once, 0x6da);
    EXPECT_EQ(toolsFilterHooks_typeMaskAfterButton(TOOLSFILTER_BUTTON_INVERT, once), mask);
    EXPECT_EQ(toolsFilterHooks_typeMaskAfterButton(TOOLSFILTER_BUTTON_ALLTYPES, mask), 0x7df);
    EXPECT_EQ(toolsFilterHooks_typeMaskAfterButton(TOOLSFILTER_BUTTON_NOTYPES, mask), 0);
    // An item that is none of the three buttons leaves the mask as it was.
    EXPECT_EQ(toolsFilterHooks_typeMaskAfterButton(1, mask), mask);
}
}  // namespace
