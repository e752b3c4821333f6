// Edge cases of the feature table editor that its other tests leave open:
// the menu-enabling table over every kind of selection (menu bar and the
// popup's menus), the options menu's marks, a Cancel at a later lock prompt,
// the tool row's disabled texts, double clicks on a group (with a drafting
// list open) and on a separator, undo-all over two tables, the text size
// added to its range, the filter history's file and the editor's pickers
// after a level change.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "draft.h"
#include "draftDialog.h"
#include "draftTypes.h"
#include "featureListBox.h"
#include "fte.h"
#include "fteHooks.h"
#include "fteHooksPickers.h"
#include "fteItems.h"
#include "mainUtility.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlDialogMenu.h"
#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "mdlSystemHooks.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlTChar.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

constexpr int LIST = FTEDIALOG_LISTBOX;

// The fixture's editor over Roads (rows: 0 Roads, 1 Kerbs, 2 Lane, 3 Verge).
struct EditorEdges : FteEditorFixture
{
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
        fteDialog_setOpenedReadOnly(false);
        FteEditorFixture::TearDown();
    }
    // A further loaded table of the features named, joined after the others.
    TLLIB_SYMBOLOGYFEATURE* addTable(const char* name, const std::vector<const char*>& features)
    {
        TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(wide(name).c_str());
        for (const char* member : features) {
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::snprintf(body.name, sizeof body.name, "%s", member);
            body.featureType = FEATURE_TYPE_LINEAR;
            feature_addNewUnderFeature(table, &body, table, 0);
        }
        fteTest_appendTable(table);
        FEATURE_TABLE_INFO info{};
        std::snprintf(info.cShortNameA, sizeof info.cShortNameA, "%s", name);
        info.root = table;
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        return table;
    }
    // The record of the n-th loaded table (counted from 1, as the list counts).
    FEATURE_TABLE_INFO* info(int index) const
    {
        return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, index));
    }
    static std::vector<std::string> listNames(MSDialog* dialog, int listId)
    {
        std::vector<std::string> out;
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, listId);
        for (int row = 0; TLLIB_SYMBOLOGYFEATURE* f = featureListBox_getFeatureByRow(list, row); ++row)
            out.push_back(f->settings.name);
        return out;
    }
};

// ---- the menu-enabling table --------------------------------------------------------------------

// The enabled state of an item of a menu of the bar (the editor's or the
// popup's); "missing" when the menu or the item is not there.
std::string menuState(int barId, int menuId, int itemId)
{
    DialogMenu* menu = mdlDialog_menuBarFindAnyMenu(mdlDialog_menuBarGetDialogP(barId), menuId);
    DialogMenuItem* item = menu ? mdlDialog_menuFindItem(menu, itemId) : nullptr;
    return !item ? "missing" : item->enabled ? "on" : "off";
}

TEST_F(EditorEdges, TheMenusFollowTheEnablingTableForEveryKindOfSelection)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = feature(1);
    kerbs->flags |= FEATURE_FLAG_GROUP;
    // The items of the table that both menus hold, in this order: delete,
    // copy, paste, merge, set symbology, sort, template, undo all, cut, the
    // two moves up, the two moves down, add.
    const int items[][2] = {{0, 32674},     {0, 32675},     {0, 32676},     {0, 32684}, {0, 32683},
                            {0, 32690},     {0, 32691},     {0, 32687},     {0, 32678}, {30532, 32681},
                            {30532, 32679}, {30532, 32682}, {30532, 32680}, {0, 32677}};
    struct Case
    {
        const char* what;
        std::vector<int> rows;
        bool flagged, modified, readOnly;
        const char* enabled;  // one letter per item above: + enabled, - disabled
    };
    const Case cases[] = {
        {"the root", {0}, false, false, false, "-+---++------+"},
        {"a group, first in its table", {1}, false, false, false, "++---++-+--+++"},
        {"one feature", {2}, false, false, false, "++----+-++++++"},
        {"the last feature", {3}, false, false, false, "++----+-+++--+"},
        {"two features", {2, 3}, false, false, false, "++-++++-++++++"},
        {"a group and a feature", {1, 2}, false, false, false, "++---++-++++++"},
        {"with a cut selection", {2}, true, false, false, "+++---+-++++++"},
        {"a modified table", {2}, false, true, false, "++----++++++++"},
        {"read-only", {2, 3}, true, true, true, "----+---------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        feature(3)->flags = c.flagged ? FEATURE_FLAG_FLAGGED : 0;
        info(1)->biModified = c.modified ? 1 : 0;
        fteDialog_setOpenedReadOnly(c.readOnly);
        ASSERT_EQ(dgnhost_selectListRows(editor, LIST, c.rows), SUCCESS);
        fteDialog_updateMenuBar(editor);  // the flags and the modified mark changed behind the list
        const std::string expected = c.enabled;
        for (int barId : {FTEDIALOG_ID, FTEDIALOG_POPUP}) {
            std::string shown;
            for (const auto& [menu, item] : items) {
                int menuId = menu ? menu : barId == FTEDIALOG_ID ? 30511 : 30533;
                std::string state = menuState(barId, menuId, item);
                shown += state == "on" ? "+" : state == "off" ? "-" : "?";
            }
            EXPECT_EQ(shown, expected) << (barId == FTEDIALOG_ID ? "menu bar" : "popup");
        }
        // Open read-only is offered only while the tables cannot be edited.
        EXPECT_EQ(menuState(FTEDIALOG_ID, 30520, 32714), c.readOnly ? "on" : "off");
    }
}

// The options menu marks the two prompt switches while editing is allowed.
TEST_F(EditorEdges, TheOptionsMenuMarksThePromptSwitches)
{
    gSettings.dialog.prompts.disabled.iCheckCellLevels = 1;
    gSettings.dialog.prompts.disabled.iExportMergeDictionaries = 0;
    select(2);
    for (int barId : {FTEDIALOG_ID, FTEDIALOG_POPUP}) {
        DialogMenu* options = mdlDialog_menuBarFindAnyMenu(mdlDialog_menuBarGetDialogP(barId), 30570);
        ASSERT_NE(options, nullptr) << barId;
        ASSERT_NE(mdlDialog_menuFindItem(options, 32719), nullptr);
        ASSERT_NE(mdlDialog_menuFindItem(options, 32720), nullptr);
        EXPECT_EQ(mdlDialog_menuFindItem(options, 32719)->mark, MENUMARK_Checked) << barId;
        EXPECT_EQ(mdlDialog_menuFindItem(options, 32720)->mark, MENUMARK_Off) << barId;
    }
}

// ---- locks ----------------------------------------------------------------------------------------

// Native storage: Roads and Water held by another user, Rail free. OK at
// the first prompt, Cancel at the second: the editor stays closed and the
// lock it took on Rail in between is gone again.
TEST_F(EditorEdges, CancelAtALaterLockPromptReleasesTheLocksTakenBeforeIt)
{
    mdlDialog_close(editor);
    testSupport::TempDir temp{"fteLocks"};
    std::filesystem::path folder = temp.path() / "Disciplines" / "Roads";
    std::filesystem::create_directories(folder);
    std::strcpy(gSettings.Discipline, "Roads");
    std::strcpy(gSettings.userProfile.fullName, "Ann Example");
    gSettings.biDisciplineLogin = 1;
    tlTChar_copyN(gSettings.config.sDisciplinesDir, wide((temp.path() / "Disciplines").string()).c_str(), 255);
    gSettings.storageMode = StorageMode_Native;
    // The filter history file goes to the user's cache folder.
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide((temp.path() / "cache").string() + "/").c_str(),
                           CFGLEVEL_User);
    addTable("Rail", {"Track"});
    addTable("Water", {"Pipe"});
    std::vector<FILE*> others;
    for (const char* held : {"Roads", "Water"}) {
        others.push_back(tlFile_createLockFile(wide((folder / (std::string(held) + ".dict")).string()).c_str(), u"bob",
                                               u"PC2", false));
        ASSERT_NE(others.back(), nullptr);
    }
    // While Rail's lock is held, it reads as the user, the computer and the date.
    std::string railLock;
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO,
                          [&](MSDialog*) { railLock = testSupport::readFile(folder / "Rail.lock"); });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60001);
    mdlDialog_open(rsc, FTEDIALOG_ID);
    editor = nullptr;
    EXPECT_EQ(dgnhost_getDialogRuns().size(), 2u);
    EXPECT_EQ(fteDialog_getDBP(), nullptr);
    EXPECT_TRUE(std::regex_match(railLock, std::regex("USER=Ann Example\r\nCOMPUTER=[^\r\n]+\r\nDATE=[^\r\n]+")))
        << railLock;
    EXPECT_FALSE(std::filesystem::exists(folder / "Rail.lock"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Roads.lock"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Water.lock"));
    for (FILE* lock : others)
        std::fclose(lock);
}

// ---- the tool row ---------------------------------------------------------------------------------

TEST_F(EditorEdges, TheToolRowGivesTheReasonItIsDisabled)
{
    auto tool = [this](int id) { return dgnhost_findItem(editor, DITEM_PushButtonEx, id); };
    // Two rows and nothing cut: paste gives both reasons, the one shown last.
    select(2);
    ASSERT_EQ(dgnhost_selectListRows(editor, LIST, {2, 3}), SUCCESS);
    EXPECT_FALSE(tool(38811)->enabled);
    EXPECT_EQ(utf8(tool(38811)->disabledBalloonText), "Select only one row to insert into");
    EXPECT_FALSE(tool(38833)->enabled);
    EXPECT_EQ(utf8(tool(38833)->disabledBalloonText), "Nothing has been cut or copied");
    EXPECT_TRUE(tool(38831)->enabled);
    EXPECT_TRUE(dgnhost_findItem(editor, DITEM_GroupBox, 42100)->enabled);
    // Nothing selected.
    ASSERT_EQ(dgnhost_selectListRows(editor, LIST, {}), SUCCESS);
    for (int id : {38811, 38813, 38831, 38832, 38833}) {
        EXPECT_FALSE(tool(id)->enabled) << id;
        EXPECT_EQ(utf8(tool(id)->disabledBalloonText), "Nothing is selected") << id;
    }
    EXPECT_FALSE(dgnhost_findItem(editor, DITEM_GroupBox, 42100)->enabled);
    // Read-only: the whole row, the button group beside the list too.
    fteDialog_setOpenedReadOnly(true);
    select(2);
    for (int id : {38811, 38813, 38831, 38832, 38833}) {
        EXPECT_FALSE(tool(id)->enabled) << id;
        EXPECT_EQ(utf8(tool(id)->disabledBalloonText), "The Feature Table Editor is currently set to Read-Only") << id;
    }
    EXPECT_FALSE(dgnhost_findItem(editor, DITEM_GroupBox, 42100)->enabled);
}

// ---- double clicks ---------------------------------------------------------------------------------

TEST_F(EditorEdges, DoubleClickingAClosedGroupOpensItInTheOpenDraftingListsToo)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = feature(1);
    kerbs->flags = (kerbs->flags | FEATURE_FLAG_GROUP) & ~FEATURE_FLAG_FOLDER_OPEN;
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    std::strcpy(body.name, "Inner");
    ASSERT_NE(feature_addNewUnderFeature(root, &body, kerbs, 0), nullptr);
    featureTable_addListIds(gSettings.featureTableRoot);
    for (DRAFT_DIALOG_SETTINGS& r : gSettings.dialog.draft.dialog) {
        r.iListBox = 1;
        r.ulFeatureFlagMask = 0xffffffff;
        r.iWinWidth = 240;
        r.iWinHeight = 200;
    }
    ASSERT_EQ(draftDialog_open(root), TLLIB_SUCCESS);
    MSDialog* drafting = mdlDialog_find(DRAFT_DIALOG_FIRST_ID, nullptr);
    ASSERT_NE(drafting, nullptr);
    auto hasInner = [](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), "Inner") != names.end();
    };
    ASSERT_FALSE(hasInner(listNames(drafting, DRAFT_LISTBOX_ID)));
    ASSERT_EQ(dgnhost_clickListRow(editor, LIST, 1, 2), SUCCESS);
    EXPECT_EQ(listNames(editor, LIST), (std::vector<std::string>{"Roads", "Kerbs", "Inner", "Lane", "Verge"}));
    EXPECT_TRUE(hasInner(listNames(drafting, DRAFT_LISTBOX_ID)));
    ASSERT_EQ(dgnhost_clickListRow(editor, LIST, 1, 2), SUCCESS);
    EXPECT_EQ(listNames(editor, LIST), (std::vector<std::string>{"Roads", "Kerbs", "Lane", "Verge"}));
    EXPECT_FALSE(hasInner(listNames(drafting, DRAFT_LISTBOX_ID)));
    draftDialog_close(nullptr, false);
}

TEST_F(EditorEdges, DoubleClickingASeparatorOpensNoOptionDialog)
{
    dgnhost_resetCommands();
    ASSERT_EQ(mdlSystem_registerCommandNumbers(mainUtility_commandTable()), SUCCESS);
    feature(2)->settings.featureType = FEATURE_TYPE_SEPARATOR;
    select(2);  // the first click of the double click selects the row
    ASSERT_EQ(dgnhost_clickListRow(editor, LIST, 2, 2), SUCCESS);
    dgnhost_runQueues();
    EXPECT_EQ(fteDialog_getFeatureOptions(nullptr), nullptr);
    // A feature's double click opens its options.
    select(3);
    ASSERT_EQ(dgnhost_clickListRow(editor, LIST, 3, 2), SUCCESS);
    dgnhost_runQueues();
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(utf8(options->title), "Options for: 'Verge'");
    dgnhost_resetCommands();
}

// ---- tree commands ------------------------------------------------------------------------------------

TEST_F(EditorEdges, UndoAllRelinksEveryTableRecord)
{
    gSettings.biDisciplineLogin = 1;
    addTable("Rail", {"Track"});
    mdlDialog_close(editor);
    editor = mdlDialog_open(rsc, FTEDIALOG_ID);
    ASSERT_NE(editor, nullptr);
    fte_openEditorKeyin(u"");  // open: takes the copy undo-all restores
    const std::string start = featureTreeOutline();
    ASSERT_EQ(start, "Roads\n  Kerbs\n  Lane\n  Verge\nRail\n  Track\n");
    select(3);
    fte_cutRowsKeyin(u"");
    select(5);  // Track
    fte_pasteRowsKeyin(u"");
    ASSERT_NE(featureTreeOutline(), start);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    fte_undoAllKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), start);
    // Each table's record points at its own root of the restored tree.
    TLLIB_SYMBOLOGYFEATURE* first = gSettings.featureTableRoot;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(info(1)->root, first);
    EXPECT_EQ(info(2)->root, first->next);
    EXPECT_STREQ(info(2)->root->settings.name, "Rail");
}

// ---- item hooks ---------------------------------------------------------------------------------------

// The text height 5.0 outside the range typed: appended to it, the user told.
TEST_F(EditorEdges, TheTextHeightOutsideTheTypedRangeIsAppended)
{
    TLLIB_SYMBOLOGYFEATURE* lane = feature(2);
    lane->settings.featureType = FEATURE_TYPE_TEXT;
    lane->settings.textHeightToggle = lane->settings.textHeightRangeToggle = 1;
    lane->settings.symbology.textHeight = 5.0;
    ASSERT_EQ(fteItems_describeSettingsBody(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog),
              SUCCESS);
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    MSDialog* page = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(options, DITEM_TabPageList, 42304), 0);
    ASSERT_NE(page, nullptr);
    // The range the user entered, then its item's change.
    std::strcpy(symbologyDialog.textHeightRange, "2.0-3.0");
    ASSERT_EQ(dgnhost_setItemValue(page, DITEM_Text, 36309, u"x"), SUCCESS);
    // Appended and normalised again by the list formatter of doubles.
    EXPECT_STREQ(lane->settings.textHeightRange, "2.0-3.0, 5.0");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"The current text size (5.000) is not contained in the text size "
                                                    "range you have entered. It will now be automatically added."}));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_INFO);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
}

// The filter history is kept in the user's cache folder under its own name.
TEST_F(EditorEdges, TheFilterHistoryFileLivesInTheUsersCacheFolder)
{
    testSupport::TempDir cache{"fteHistory"};
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide(cache.str() + "/").c_str(), CFGLEVEL_User);
    std::strcpy(gSettings.cStandardA, "Std");
    std::strcpy(gSettings.Discipline, "Roads");
    gSettings.storageMode = StorageMode_Native;
    TChar path[512] = {};
    fteHooks_filterHistoryPath(path);
    std::filesystem::path file{std::u16string(path)};
    EXPECT_EQ(file.filename().string(), "FTE_StringFilter_History.txt");
    EXPECT_EQ(file.string().rfind(cache.str(), 0), 0u) << file.string();
    // The editor closes after the cache folder is gone: nothing to keep.
    gSettings.Discipline[0] = 0;
    gSettings.storageMode = StorageMode_Database;
}

// ---- pickers by level ---------------------------------------------------------------------------------

// With no option dialog open a level change reaches the editor's pickers:
// the colour and the weight by level show the level's new values.
TEST_F(EditorEdges, WithoutAnOptionDialogTheLevelChangeReachesTheEditorsPickers)
{
    DgnModelRef* model = mdlModelRef_getActive();
    LevelId kerb = 0;
    ASSERT_EQ(mdlLevel_create(&kerb, model, u"Kerb", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
    ASSERT_EQ(mdlLevel_setSymbology(model, kerb, 3, 0, 2), SUCCESS);
    TLLIB_SYMBOLOGYFEATURE* lane = feature(2);
    std::strcpy(lane->settings.symbology.levelName, "Kerb");
    lane->settings.levelToggle = lane->settings.colourToggle = lane->settings.weightToggle = 1;
    lane->settings.symbology.colour = UInt32(-1);
    lane->settings.symbology.weight = UInt32(-1);
    select(3);
    select(2);
    auto byLevel = [this](int item) {
        ListModel* list = mdlDialog_comboBoxGetListModelP(fteHooks_findItem(editor, DITEM_ComboBox, item));
        const WChar* text = nullptr;
        if (!list || mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, 0, 0), &text) != SUCCESS)
            return std::string("<none>");
        return utf8(text);
    };
    EXPECT_EQ(byLevel(38008), "ByLevel (3)");
    EXPECT_EQ(byLevel(38009), "ByLevel (2)");
    ASSERT_EQ(fteDialog_getFeatureOptions(nullptr), nullptr);
    ASSERT_EQ(mdlLevel_setSymbology(model, kerb, 5, 0, 4), SUCCESS);
    mainHooks_levelChange(model, kerb, LEVELCHANGE_Settings);
    EXPECT_EQ(byLevel(38008), "ByLevel (5)");
    EXPECT_EQ(byLevel(38009), "ByLevel (4)");
    EXPECT_EQ(lane->settings.symbology.colour, UInt32(-1));
    EXPECT_EQ(lane->settings.symbology.weight, UInt32(-1));
}

}  // namespace
