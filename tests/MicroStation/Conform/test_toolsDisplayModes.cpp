// The display key-in over the features selected in the editor's list: what
// each display mode leaves selected and shown, and the hide toggle's view of
// the elements like the current error.
#include "conformTestSupport.h"

#include <algorithm>
#include <vector>

#include "dlmSystem.h"
#include "dialog.h"
#include "featureListBox.h"
#include "mdlElmdscr.h"
#include "mdlView.h"
#include "tlSymb.h"
#include "msListModel.h"
#include "toolsDisplay.h"
#include "toolsHide.h"

using namespace conformTest;

namespace {
constexpr int EDITOR_LIST = 36800;

struct DisplayModes : ConformFixture
{
    ListModel* rows = nullptr;
    MSDialog* editor = nullptr;
    TLLIB_SYMBOLOGYFEATURE* road = nullptr;

    // The editor is a stand-in dialog: the resource file's dialog 1 is
    // another one.
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

    void SetUp() override
    {
        ConformFixture::SetUp();
        road = addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads", 3));
        addFeature(table, table, body("Wall", FEATURE_TYPE_LINEAR, "Walls", 1));
        // Lines 1 and 3 are roads, 2 is a wall.
        open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
             "el 2 type=line lv=66 co=1 start=0,5 end=10,5\n"
             "el 3 type=line lv=65 co=3 start=0,9 end=10,9\n");
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, EDITOR_LIST, nullptr, nullptr, 10, 10, 200, 80, 0, LISTATTR_EXTENDEDSELECT, 0}};
        ASSERT_EQ(dgnhost_defineDialog(DIALOGID_FEATURE_TABLE_EDITOR, u"Editor", items, 1), SUCCESS);
        editor = mdlDialog_open(nullptr, DIALOGID_FEATURE_TABLE_EDITOR);
        ASSERT_NE(editor, nullptr);
        rows = mdlListModel_create(1);
        ListRow* row = mdlListRow_create(rows);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setDisplayText(cell, u"Road");
        mdlListCell_setInfoFieldInt64(cell, 0, reinterpret_cast<Int64>(road));
        mdlListModel_addRow(rows, row);
        mdlDialog_listBoxSetListModelP(dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST), rows, 1);
        ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {0}), SUCCESS);
    }
    void TearDown() override
    {
        mdlDialog_listBoxSetListModelP(dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST), nullptr, 0);
        mdlListModel_destroy(rows, true);
        mdlDisplaySet_clear();
        ConformFixture::TearDown();
    }
    static std::vector<UInt32> selected()
    {
        UInt32* positions = nullptr;
        DgnModelRefP* models = nullptr;
        int count = 0;
        mdlSelect_returnPositions(&positions, &models, &count);
        std::vector<UInt32> out(positions, positions + count);
        dlmSystem_mdlFree(positions);
        dlmSystem_mdlFree(models);
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool displaySetFlag(int view)
    {
        ViewFlags flags;
        return mdlView_getFlags(&flags, view) == SUCCESS && (flags.words[2] & VIEWFLAGS_DisplaySet_2) != 0;
    }
};

TEST_F(DisplayModes, EachModeLeavesItsSelectionAndDisplaySet)
{
    struct Case
    {
        int mode;
        std::vector<UInt32> before;    // selected before the key-in
        std::vector<UInt32> after;     // selected after it
        int displaySet;                // elements shown alone (0: no display set)
    };
    const Case cases[] = {
        {TOOLSDISPLAY_MODE_SHOW, {2}, {}, 2},
        {TOOLSDISPLAY_MODE_SELECT, {2}, {1, 3}, 0},
        {TOOLSDISPLAY_MODE_HIDE, {}, {}, 1},
        {TOOLSDISPLAY_MODE_SELECT_ALT, {}, {1, 3}, 0},
        {TOOLSDISPLAY_MODE_ADD, {2}, {1, 2, 3}, 0},
        {TOOLSDISPLAY_MODE_REMOVE, {1, 2}, {2}, 0},
        {TOOLSDISPLAY_MODE_REMOVE, {}, {}, 0},
    };
    for (const Case& c : cases) {
        mdlSelect_freeAll();
        mdlDisplaySet_clear();
        for (UInt32 filePos : c.before)
            mdlSelect_addElement(filePos, model, false);
        gSettings.displayToolMode = c.mode;
        cmd_trelvamond_tools_display(u"");
        EXPECT_EQ(selected(), c.after) << "mode " << c.mode;
        EXPECT_EQ(dgnhost_displaySetCount(), c.displaySet) << "mode " << c.mode;
        EXPECT_EQ(displaySetFlag(0), c.displaySet > 0) << "mode " << c.mode;
    }
}

TEST_F(DisplayModes, NothingIsFoundWithoutASelectedRow)
{
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {}), SUCCESS);
    gSettings.displayToolMode = TOOLSDISPLAY_MODE_SELECT;
    EXPECT_EQ(cmd_trelvamond_tools_display(u""), 0);
    EXPECT_TRUE(selected().empty());
}

TEST_F(DisplayModes, ClosingTheDisplayToolKeepsTheShownSelectionForModesZeroAndTwo)
{
    gSettings.displayToolMode = TOOLSDISPLAY_MODE_SELECT;
    cmd_trelvamond_tools_display(u"");
    gSettings.displayToolActive = 1;
    cmd_trelvamond_tools_displayclose(u"1");
    EXPECT_FALSE(gSettings.displayToolActive);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(dgnhost_displaySetCount(), 0);
    EXPECT_FALSE(displaySetFlag(0));
}

TEST_F(DisplayModes, HideToggleShowsOnlyElementsLikeTheErrorThatMatchNoFeature)
{
    // The error looks like a road in colour 2: line 4 matches no loaded
    // feature; lines 1 and 3 are roads.
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
         "el 4 type=line lv=65 co=2 start=0,7 end=10,7\n");
    MSElementDescr* error = nullptr;
    ASSERT_TRUE(mdlElmdscr_read(&error, 4, model, 0, nullptr));
    ASSERT_EQ(tlSymb_readFromElement(error, nullptr, 4, model, &gSettings.errorSymbology), 0);
    mdlElmdscr_freeAll(&error);
    gSettings.UseScale = 0;
    EXPECT_EQ(toolsHide_toggle(), 0);
    EXPECT_EQ(gSettings.dialog.conform.iHideMode, 1);
    EXPECT_EQ(dgnhost_displaySetCount(), 1);
    EXPECT_TRUE(displaySetFlag(0));

    EXPECT_EQ(toolsHide_toggle(), 0);
    EXPECT_EQ(gSettings.dialog.conform.iHideMode, 0);
    EXPECT_EQ(dgnhost_displaySetCount(), 0);
    EXPECT_FALSE(displaySetFlag(0));
}
}  // namespace
