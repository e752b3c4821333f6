// The editor's context menu over the feature list (the right button opens
// it, its entries follow the menu bar's enabling table and choosing one runs
// its command) and the double click on a row that was not selected yet.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <string>
#include <vector>

#include "mainUtility.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "msDialogDriver.h"

namespace {
using testSupport::utf8;

constexpr int LIST = FTEDIALOG_LISTBOX;
constexpr int POPUP = 31051;

// The fixture's editor over Roads (rows: 0 Roads, 1 Kerbs, 2 Lane, 3 Verge).
struct EditorContextMenu : FteEditorFixture
{
    void SetUp() override
    {
        FteEditorFixture::SetUp();
        dgnhost_resetCommands();
        ASSERT_EQ(mdlSystem_registerCommandNumbers(mainUtility_commandTable()), SUCCESS);
    }
    void TearDown() override
    {
        dgnhost_closePopupMenu();
        dgnhost_resetCommands();
        fteDialog_setOpenedReadOnly(false);
        FteEditorFixture::TearDown();
    }
    // The user's right button over the row.
    StatusInt rightClick(int row)
    {
        RawItemHdr* list = fteDialog_getListBoxP();
        return dgnhost_rightClickListBox(editor, LIST, dgnhost_listBoxPointOfRow(list, row));
    }
    // The index of the entry in the open menu (or its sub-menu), -1 when missing.
    static int entryIndex(int menuId, int itemId)
    {
        DialogMenu* menu = dgnhost_popupMenu(menuId);
        for (size_t i = 0; menu && i < menu->items.size(); ++i)
            if (menu->items[i].id == itemId)
                return static_cast<int>(i);
        return -1;
    }
};

// One letter per entry: + enabled, - greyed, ? missing.
std::string shownStates(DialogMenu* (*find)(int menuId))
{
    // Delete, copy, paste, merge, set symbology, sort, template, undo all,
    // cut, the two moves up, the two moves down, add.
    const int items[][2] = {{0, 32674},     {0, 32675},     {0, 32676},     {0, 32684}, {0, 32683},
                            {0, 32690},     {0, 32691},     {0, 32687},     {0, 32678}, {30532, 32681},
                            {30532, 32679}, {30532, 32682}, {30532, 32680}, {0, 32677}};
    std::string shown;
    for (const auto& [menuId, itemId] : items) {
        DialogMenu* menu = find(menuId);
        DialogMenuItem* item = menu ? mdlDialog_menuFindItem(menu, itemId) : nullptr;
        shown += !item ? "?" : item->enabled ? "+" : "-";
    }
    return shown;
}

DialogMenu* inPopup(int menuId) { return dgnhost_popupMenu(menuId); }

DialogMenu* inMenuBar(int menuId)
{
    return mdlDialog_menuBarFindAnyMenu(mdlDialog_menuBarGetDialogP(FTEDIALOG_ID), menuId ? menuId : 30511);
}

TEST_F(EditorContextMenu, TheRightButtonOpensTheMenuWithTheMenuBarsEnabledStates)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = feature(1);
    kerbs->flags |= FEATURE_FLAG_GROUP;
    struct Case
    {
        const char* what;
        std::vector<int> rows;
        bool flagged;
        const char* enabled;
    };
    const Case cases[] = {
        {"the root", {0}, false, "-+---++------+"},
        {"a group, first in its table", {1}, false, "++---++-+--+++"},
        {"two features", {2, 3}, false, "++-++++-++++++"},
        {"with a cut selection", {2}, true, "+++---+-++++++"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        feature(3)->flags = c.flagged ? FEATURE_FLAG_FLAGGED : 0;
        ASSERT_EQ(dgnhost_selectListRows(editor, LIST, c.rows), SUCCESS);
        ASSERT_EQ(rightClick(c.rows.back()), SUCCESS);
        EXPECT_EQ(dgnhost_lastPopupMenu(), POPUP);
        DialogMenu* menu = dgnhost_popupMenu(0);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(utf8(menu->title.c_str()), "Edit");
        EXPECT_EQ(shownStates(inPopup), c.enabled);
        fteDialog_updateMenuBar(editor);
        EXPECT_EQ(shownStates(inMenuBar), c.enabled) << "menu bar";
        dgnhost_closePopupMenu();
    }
}

TEST_F(EditorContextMenu, ChoosingAnEntryRunsItsCommandAndAGreyedOneNothing)
{
    select(2);  // Lane
    ASSERT_EQ(rightClick(2), SUCCESS);
    const int cut = entryIndex(0, 32678);
    ASSERT_GE(cut, 0);
    ASSERT_EQ(dgnhost_choosePopupMenuItem(0, cut), SUCCESS);
    EXPECT_EQ(dgnhost_popupMenu(0), nullptr);  // the choice closes the menu
    EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{0x03100700}));
    dgnhost_runQueues();
    EXPECT_TRUE(feature(2)->flags & FEATURE_FLAG_FLAGGED);

    // A sub-menu's entry: Move Down takes Lane below Verge.
    select(2);
    ASSERT_EQ(rightClick(2), SUCCESS);
    const int down = entryIndex(30532, 32682);
    ASSERT_GE(down, 0);
    ASSERT_EQ(dgnhost_choosePopupMenuItem(30532, down), SUCCESS);
    dgnhost_runQueues();
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n  Verge\n  Lane\n");

    // Delete is greyed over the root: choosing it queues nothing.
    select(0);
    ASSERT_EQ(rightClick(0), SUCCESS);
    const int remove = entryIndex(0, 32674);
    ASSERT_GE(remove, 0);
    EXPECT_EQ(dgnhost_choosePopupMenuItem(0, remove), ERROR);
    EXPECT_TRUE(queuedCommands().empty());
}

TEST_F(EditorContextMenu, NoMenuWithoutEditingRightsOrAwayFromTheList)
{
    select(2);
    fteDialog_setOpenedReadOnly(true);
    ASSERT_EQ(rightClick(2), SUCCESS);
    EXPECT_EQ(dgnhost_lastPopupMenu(), 0);
    EXPECT_EQ(dgnhost_popupMenu(0), nullptr);
    fteDialog_setOpenedReadOnly(false);
    EXPECT_EQ(dgnhost_preButtonOnItem(editor, DITEM_Text, 36434, BUTTON_RESET, BUTTONTRANS_DOWN), 0);
    EXPECT_EQ(dgnhost_popupMenu(0), nullptr);
}

// The first click of a double click selects the row: the options that open
// are the clicked row's, never those of the row selected before.
TEST_F(EditorContextMenu, DoubleClickingAnUnselectedRowActsOnThatRow)
{
    feature(1)->settings.featureType = FEATURE_TYPE_SEPARATOR;  // Kerbs
    struct Case
    {
        const char* what;
        int selected, clicked;
        const char* title;  // null: no option dialog opens
    };
    const Case cases[] = {
        {"a feature", 2, 3, "Options for: 'Verge'"},
        {"the feature above", 3, 2, "Options for: 'Lane'"},
        {"a separator", 2, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selected);
        ASSERT_EQ(dgnhost_clickListRow(editor, LIST, c.clicked, 2), SUCCESS);
        dgnhost_runQueues();
        EXPECT_STREQ(symbologyDialog.name, feature(c.clicked)->settings.name);
        MSDialog* options = fteDialog_getFeatureOptions(nullptr);
        if (!c.title) {
            EXPECT_EQ(options, nullptr);
            continue;
        }
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(utf8(options->title), c.title);
        mdlDialog_close(options);
    }
}
// The Import, Previous and Export menus of the menu bar: each item is
// enabled by its rule (Import while editing; Previous while editing a row
// that has a previous sibling; Export while editing a selection without a
// table root), and choosing one runs the key-in it names.
TEST_F(EditorContextMenu, TheImportPreviousAndExportMenusFollowTheirRules)
{
    struct Case
    {
        const char* what;
        int row;
        bool readOnly;
        const char* enabled;  // 32711, 32701, 32703, 32685
    };
    const Case cases[] = {
        {"the root", 0, false, "+---"},
        {"the first feature of its table", 1, false, "+--+"},
        {"a feature after another", 2, false, "++++"},
        {"read-only", 2, true, "----"},
    };
    const int items[][2] = {{30541, 32711}, {30547, 32701}, {30547, 32703}, {30554, 32685}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fteDialog_setOpenedReadOnly(c.readOnly);
        select(c.row);
        fteDialog_updateMenuBar(editor);
        std::string shown;
        for (const auto& [menuId, itemId] : items) {
            DialogMenu* menu = inMenuBar(menuId);
            DialogMenuItem* item = menu ? mdlDialog_menuFindItem(menu, itemId) : nullptr;
            shown += !item ? "?" : item->enabled ? "+" : "-";
        }
        EXPECT_EQ(shown, c.enabled);
    }
    fteDialog_setOpenedReadOnly(false);

    // Previous on Lane: before Kerbs; greyed on the first row, nothing runs.
    select(2);
    fteDialog_updateMenuBar(editor);
    ASSERT_EQ(dgnhost_menuBarChoose(editor, 30547, 0), SUCCESS);
    EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{0x03100b00}));
    dgnhost_runQueues();
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Lane\n  Kerbs\n  Verge\n");
    select(1);  // Lane, now first
    fteDialog_updateMenuBar(editor);
    EXPECT_EQ(dgnhost_menuBarChoose(editor, 30547, 1), ERROR);
    EXPECT_TRUE(queuedCommands().empty());

    // Import and Export name the dictionary key-ins.
    const struct
    {
        int menuId;
        UInt64 command;
    } keyins[] = {{30541, 0x030f080f}, {30554, 0x030f0300}};
    for (const auto& k : keyins) {
        select(2);
        fteDialog_updateMenuBar(editor);
        ASSERT_EQ(dgnhost_menuBarChoose(editor, k.menuId, 0), SUCCESS);
        EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{k.command})) << k.menuId;
        dgnhost_clearCommandQueue();
    }
}

// The context menu carries Export as a sub-menu with the menu bar's rule,
// and its Options entries are ticked by the two prompt switches.
TEST_F(EditorContextMenu, TheContextMenuTicksTheOptionsAndOffersExport)
{
    const struct
    {
        int checkCellLevels, exportMerge;
        int mark32719, mark32720;
    } cases[] = {
        {1, 0, MENUMARK_Checked, MENUMARK_Off},
        {0, 1, MENUMARK_Off, MENUMARK_Checked},
    };
    for (const auto& c : cases) {
        gSettings.dialog.prompts.disabled.iCheckCellLevels = c.checkCellLevels;
        gSettings.dialog.prompts.disabled.iExportMergeDictionaries = c.exportMerge;
        select(2);
        ASSERT_EQ(rightClick(2), SUCCESS);
        DialogMenu* options = dgnhost_popupMenu(30570);
        ASSERT_NE(options, nullptr);
        ASSERT_EQ(options->items.size(), 2u);
        EXPECT_EQ(options->items[0].mark, c.mark32719);
        EXPECT_EQ(options->items[1].mark, c.mark32720);
        DialogMenu* exportMenu = dgnhost_popupMenu(30554);
        ASSERT_NE(exportMenu, nullptr);
        ASSERT_EQ(exportMenu->items.size(), 1u);
        EXPECT_TRUE(exportMenu->items[0].enabled);
        dgnhost_closePopupMenu();
    }
    // Over the root, Export is greyed.
    select(0);
    ASSERT_EQ(rightClick(0), SUCCESS);
    ASSERT_NE(dgnhost_popupMenu(30554), nullptr);
    EXPECT_FALSE(dgnhost_popupMenu(30554)->items[0].enabled);
}
}  // namespace
