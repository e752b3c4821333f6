// The feature table editor's dialog driven through the stand-in dialog
// manager: the lock files of the loaded dictionaries and read-only mode,
// the window size and the filter area's arrangements, the VORNEX key-in,
// saving the edited settings, the menus, the tool row and the feature list.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dialog.h"
#include "dlmSystem.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fte.h"
#include "fteDialog.h"
#include "fteHooks.h"
#include "fteItems.h"
#include "fteOptsHook.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlDataObject.h"
#include "mdlDataObjectDriver.h"
#include "mdlDialogMenu.h"
#include "mdlElement.h"
#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlLine.h"
#include "mdlModelRef.h"
#include "mdlNativeWindow.h"
#include "mdlSelect.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "mdlSystemHooks.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlList.h"
#include "tlParams.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tools.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// The list's item id. The tests number rows as the list shows them, from 0 at the first table's
// root, so the children of a closed group have no number until the group is opened.
constexpr int LIST = FTEDIALOG_LISTBOX;
// A printf format whose one %s takes the table's name. promptText fills it, so the text compared
// is the whole prompt and not a part of it.
const char* const LOCKED_TEXT =
    "WARNING: Could not get an exclusive lock for table '%s'.\n\nThis probably means another user is currently "
    "editing the table. The Feature Table Editor will now open in read-only mode.";

// The editor works on process-wide state: gSettings, symbologyDialog, the dialog manager,
// configuration variables and the read-only flag. This fixture brings all of that to a known start
// and clears it again. A test loads its tables first and opens the editor afterwards, because
// opening is what takes the locks and fills the list.
struct Editor : ::testing::Test
{
    // The members are destroyed after TearDown has run, so the lock files are closed while this
    // directory is still there.
    testSupport::TempDir temp{"fteDialog"};
    std::filesystem::path folder;
    RscFileHandle rsc = nullptr;
    // The handles of the locks lockElsewhere took. They must stay open during the test, because an
    // open handle is what stands for the other user; TearDown closes them.
    std::vector<FILE*> othersLocks;

    void SetUp() override
    {
        // This also nulls the table root, the undo copy and the table list, so loadTable starts
        // from nothing. The lists of the test before must already be freed by then, or their
        // pointers would be lost here; TearDown does that.
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearScript();
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        ASSERT_EQ(settingsTable_register(), 0);
        // The globals are published by address. An item bound to one of their fields therefore
        // reads and writes the same memory the tests set directly, and zeroing the struct later
        // does not need a new publication.
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
        ASSERT_EQ(fteItems_describeSettingsBody(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog),
                  SUCCESS);
        mainHooks_publishHooks();
        // This must be the path the settings below describe, sDisciplinesDir followed by
        // Discipline: the editor puts its lock files there and lockPath looks for them here.
        folder = temp.path() / "Disciplines" / "Roads";
        std::filesystem::create_directories(folder);
        std::strcpy(gSettings.Discipline, "Roads");
        // The full name is what the editor writes into the USER line of its lock files, which the
        // first test compares.
        std::strcpy(gSettings.userProfile.fullName, "Ann Example");
        gSettings.biDisciplineLogin = 1;
        tlTChar_copyN(gSettings.config.sDisciplinesDir, wide((temp.path() / "Disciplines").string()).c_str(), 255);
        // Native storage is the mode that works with lock files; DatabaseStorageMakesNoLockFile
        // covers the other one.
        gSettings.storageMode = StorageMode_Native;
        gSettings.bGraphicsMode = 1;
        // With no privileges at all the open key-in stops at a message, so the tests need this one
        // to reach the editor.
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        // The filter history file goes to the user's cache folder.
        mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide((temp.path() / "cache").string() + "/").c_str(),
                               CFGLEVEL_User);
        // The flag outlives the editor that set it, so a test that ended read-only would leave the
        // next one read-only too. It is cleared here and in TearDown.
        fteDialog_setOpenedReadOnly(false);
    }
    // The order matters. The editor closes first, while its tables and settings are still there,
    // because closing removes its lock files and may empty the filter. The lists go next, and
    // gSettings is zeroed last because it holds the pointers to them.
    void TearDown() override
    {
        // Many tests close the editor themselves or never get it open; the pointer is null then
        // and there is nothing to close.
        if (MSDialog* editor = fteDialog_getDBP())
            mdlDialog_close(editor);
        for (FILE*& lock : othersLocks)
            if (lock)
                std::fclose(lock);
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        featureTable_destroyList(&gSettings.featureTableRoot);
        featureTable_destroyList(&gSettings.featureTableUndoCopy);
        tlList_destroy(&gSettings.featureTableInfoList);
        fteDialog_setOpenedReadOnly(false);
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
        std::memset(&gSettings, 0, sizeof(gSettings));
    }

    // A loaded table of the features named, joined after the loaded ones.
    TLLIB_SYMBOLOGYFEATURE* loadTable(const std::string& name, const std::vector<std::string>& features)
    {
        // The root is marked open so that its features get rows. With the folder closed the list
        // would show the table's name alone.
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(wide(name).c_str());
        root->flags |= FEATURE_FLAG_FOLDER_OPEN;
        for (const std::string& feature : features) {
            // The body is zeroed for each feature, so the features differ in their name alone and
            // every check and range starts switched off.
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::snprintf(body.name, sizeof body.name, "%s", feature.c_str());
            body.featureType = FEATURE_TYPE_LINEAR;
            body.keyinOrder = -1;
            // Each feature goes after the ones added before it, so the order of the vector is the
            // order of the rows: {"Kerb", "Lane"} gives row 1 Kerb and row 2 Lane.
            feature_addNewUnderFeature(root, &body, root, 0);
        }
        fteTest_appendTable(root);
        // The list is made with the first table and shared by the later ones; TearDown frees it.
        // Its members count from 1: the tests with a single table read that table's entry with
        // index 1.
        if (!gSettings.featureTableInfoList)
            gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::snprintf(info.cShortNameA, sizeof info.cShortNameA, "%s", name.c_str());
        // The entry and the tree share this pointer. Whatever replaces the tree has to set it
        // again, which the undo test checks.
        info.root = root;
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        return root;
    }
    // The lock lies beside the dictionary under the same stem, so the table "Roads" has Roads.dict
    // and Roads.lock.
    std::filesystem::path lockPath(const std::string& table) const { return folder / (table + ".lock"); }
    // Another user holds the table's lock.
    void lockElsewhere(const std::string& table)
    {
        // The function is given the dictionary's path and derives the lock's name from it. An
        // ASSERT in this helper leaves the helper and not the test, so a failed lock is recorded
        // but the calling test goes on.
        FILE* lock = tlFile_createLockFile(wide((folder / (table + ".dict")).string()).c_str(), u"bob", u"PC2", false);
        ASSERT_NE(lock, nullptr);
        othersLocks.push_back(lock);
    }
    // The result does not tell whether the editor stayed open after a cancelled prompt; the tests
    // ask fteDialog_getDBP for that.
    MSDialog* open() { return mdlDialog_open(rsc, FTEDIALOG_ID); }
    // Answers the next lock prompt (OK or Cancel), keeping its title, text
    // and toggle label in shown.
    std::vector<std::string> shown;
    // Call this before opening, once for each prompt expected. The prompt runs inside the call
    // that opens the editor, so its answer has to be waiting in the script by then.
    void answerLockPrompt(bool ok)
    {
        // The inspection is queued before the button, because the press ends the box and its texts
        // could not be read afterwards.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [this](MSDialog* box) {
            shown.push_back(utf8(box->title));
            shown.push_back(utf8(dgnhost_itemShownText(box, DITEM_MLText, 59300)));
            shown.push_back(utf8(dgnhost_findItem(box, DITEM_ToggleButton, 59600)->label));
        });
        dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, ok ? 60000 : 60001);
    }
    static std::string promptText(const char* table)
    {
        char text[512];
        std::snprintf(text, sizeof text, LOCKED_TEXT, table);
        return text;
    }
    // Collects the names row by row until a row has no feature. The result is what the user sees,
    // so it leaves out what lies in closed groups; featureTreeOutline is the one to use for the
    // whole tree.
    static std::vector<std::string> listNames(MSDialog* editor)
    {
        std::vector<std::string> out;
        RawItemHdr* list = dgnhost_findItem(editor, DITEM_ListBox, LIST);
        for (int row = 0; TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(list, row); ++row)
            out.push_back(feature->settings.name);
        return out;
    }
};

// ---- locks and read-only mode ------------------------------------------------------------------

TEST_F(Editor, OpeningLocksEveryLoadedTableAndClosingRemovesTheLocks)
{
    // Two tables, so that the test would notice an editor that locks just the first one.
    loadTable("Roads", {"Kerb"});
    loadTable("Rail", {"Track"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(fteDialog_openedReadOnly());
    EXPECT_TRUE(tools_allowFeatureEdit());
    std::string content = testSupport::readFile(lockPath("Roads"));
    // The content must begin with the user's line, hence position 0. The values after COMPUTER and
    // DATE depend on the machine and the clock, so only their labels are checked.
    EXPECT_EQ(0u, content.find("USER=Ann Example\r\nCOMPUTER=")) << content;
    EXPECT_NE(std::string::npos, content.find("\r\nDATE=")) << content;
    EXPECT_TRUE(std::filesystem::exists(lockPath("Rail")));

    EXPECT_EQ(mdlDialog_close(editor), SUCCESS);
    EXPECT_EQ(fteDialog_getDBP(), nullptr);
    // Closing has to delete the files and not merely let go of them: a file left behind would look
    // like a lock in use.
    EXPECT_FALSE(std::filesystem::exists(lockPath("Roads")));
    EXPECT_FALSE(std::filesystem::exists(lockPath("Rail")));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(Editor, ATableAnotherUserHoldsOpensReadOnlyAfterOnePromptPerLockedTable)
{
    loadTable("Roads", {"Kerb"});
    loadTable("Rail", {"Track"});
    loadTable("Water", {"Pipe"});
    lockElsewhere("Roads");
    lockElsewhere("Water");
    // Two of the three tables are held by someone else, so two answers are queued. Rail must not
    // ask: a third prompt would show up in the count of dialog runs, and a prompt left out would
    // leave script actions pending.
    answerLockPrompt(true);
    answerLockPrompt(true);
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(dgnhost_getDialogRuns().size(), 2u);
    const char* toggle = "Do not show this message in the future.";
    // Each prompt adds three strings, its title, its text and its toggle's label. The list
    // therefore also proves that the prompts come in the order the tables were loaded.
    EXPECT_EQ(shown, (std::vector<std::string>{"Feature Table Locked", promptText("Roads"), toggle,
                                               "Feature Table Locked", promptText("Water"), toggle}));
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    EXPECT_TRUE(fteDialog_openedReadOnly());
    EXPECT_FALSE(tools_allowFeatureEdit());
    // The table that could be locked stays locked until the editor closes.
    EXPECT_TRUE(std::filesystem::exists(lockPath("Rail")));
    EXPECT_EQ(mdlDialog_close(editor), SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(lockPath("Rail")));
    EXPECT_TRUE(std::filesystem::exists(lockPath("Roads")));  // the other user's
    // The flag outlives the editor; the next opening sets it again.
    EXPECT_TRUE(fteDialog_openedReadOnly());
}

TEST_F(Editor, CancelAtALockPromptLeavesTheEditorClosedAndNoLockOfTheAttempt)
{
    loadTable("Roads", {"Kerb"});
    loadTable("Rail", {"Track"});
    // Rail, the second table, is the one held elsewhere. The attempt may already own the lock of
    // Roads when the prompt appears, and Cancel has to give that one back as well.
    lockElsewhere("Rail");
    answerLockPrompt(false);
    open();
    EXPECT_EQ(fteDialog_getDBP(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(lockPath("Roads")));
    EXPECT_TRUE(std::filesystem::exists(lockPath("Rail")));
}

TEST_F(Editor, TheSuppressedPromptGoesReadOnlyWithoutAsking)
{
    loadTable("Roads", {"Kerb"});
    lockElsewhere("Roads");
    // This setting stands for the prompt's toggle that asks not to show it again. The prompt is
    // skipped but its outcome is the same as with OK: the editor opens read-only.
    gSettings.LockedTables = 1;
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
    EXPECT_TRUE(fteDialog_openedReadOnly());
}

TEST_F(Editor, DatabaseStorageMakesNoLockFile)
{
    loadTable("Roads", {"Kerb"});
    // Set after the fixture chose native storage and before the editor opens, since it is the
    // opening that decides about lock files. The folder must still be empty after closing, so no
    // other file may be left either.
    gSettings.storageMode = StorageMode_Database;
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(std::filesystem::exists(lockPath("Roads")));
    EXPECT_EQ(mdlDialog_close(editor), SUCCESS);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(Editor, TheOpenKeyinWithReadOnlyAskedOpensAtOnceWithoutLocks)
{
    loadTable("Roads", {"Kerb"});
    // The argument "1" asks for read-only. Nobody else holds the table here, so the missing lock
    // file shows that no lock was tried for and not that one was refused.
    fte_openEditorKeyin(u"1");
    ASSERT_NE(fteDialog_getDBP(), nullptr);
    EXPECT_TRUE(fteDialog_openedReadOnly());
    EXPECT_FALSE(std::filesystem::exists(lockPath("Roads")));
    EXPECT_EQ(utf8(fteDialog_getDBP()->title), "Feature Table: 'Roads'");
    // The key-in also takes the copy that Undo All goes back to. The tests that open the dialog
    // directly have to run the key-in as well when they need that copy.
    ASSERT_NE(gSettings.featureTableUndoCopy, nullptr);
    EXPECT_STREQ(gSettings.featureTableUndoCopy->settings.name, "Roads");
}

TEST_F(Editor, TheOpenKeyinWithoutTheRightsShowsOnlyTheNoPrivilegeMessage)
{
    loadTable("Roads", {"Kerb"});
    // No privileges at all. The message must be the only box: a lock prompt or a second warning
    // before it would make the list differ.
    gSettings.userProfile.privileges = 0;
    fte_openEditorKeyin(u"");
    EXPECT_EQ(fteDialog_getDBP(), nullptr);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "WARNING: You do not currently have the required 'View Feature Tables' privilege.\n\n"
                              "Contact your Trelvamond Server Administrator to be granted this privilege."}));
}

// ---- window size and layout -------------------------------------------------------------------------

TEST_F(Editor, ASmallerWindowIsKeptAtTheMinimumAndStored)
{
    loadTable("Roads", {"Kerb"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    // 100 by 100 is below the minimum, so the window ends at the minimum and that size is stored,
    // not the one asked for. The limits are in dialog units while the extent and the stored sizes
    // are in pixels, hence the conversion.
    ASSERT_EQ(dgnhost_resizeDialog(editor, 100, 100), SUCCESS);
    int minWidth = mdlDialog_toPixels(editor, FTEDIALOG_MIN_WIDTH);
    int minHeight = mdlDialog_toPixels(editor, FTEDIALOG_MIN_HEIGHT);
    EXPECT_EQ(editor->extent.corner.x - editor->extent.origin.x, minWidth);
    EXPECT_EQ(editor->extent.corner.y - editor->extent.origin.y, minHeight);
    EXPECT_EQ(gSettings.dialog.fte.iLastWinWidth, minWidth);
    EXPECT_EQ(gSettings.dialog.fte.iLastWinHeight, minHeight);
    // Above the minimum the size is taken as it is.
    ASSERT_EQ(dgnhost_resizeDialog(editor, 700, 800), SUCCESS);
    EXPECT_EQ(gSettings.dialog.fte.iLastWinWidth, 700);
    EXPECT_EQ(gSettings.dialog.fte.iLastWinHeight, 800);
}

TEST_F(Editor, MovingTheWholeWindowChangesNeitherTheStoredSizeNorTheLayout)
{
    loadTable("Roads", {"Kerb"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    // These values differ from the window's real size on purpose. If a move stored the size again,
    // 640 and 700 would be overwritten and the test would see it.
    gSettings.dialog.fte.iLastWinWidth = 640;
    gSettings.dialog.fte.iLastWinHeight = 700;
    BSIRect before = dgnhost_findItem(editor, DITEM_Text, 36207)->extent;
    // The message is made by hand and passed straight to the hook, so its answer can be read:
    // handled must stay false, which leaves the move itself to the host.
    DialogMessage message{};
    message.messageType = DIALOG_MESSAGE_WINDOWMOVING;
    message.db = editor;
    message.dialogId = FTEDIALOG_ID;
    message.u.windowMoving = {WINDOW_CORNER_All, 100, 100, false};
    fteHooks_dialog(&message);
    EXPECT_FALSE(message.u.windowMoving.handled);
    EXPECT_EQ(gSettings.dialog.fte.iLastWinWidth, 640);
    EXPECT_EQ(gSettings.dialog.fte.iLastWinHeight, 700);
    BSIRect after = dgnhost_findItem(editor, DITEM_Text, 36207)->extent;
    EXPECT_EQ(before.origin.y, after.origin.y);
    EXPECT_EQ(before.corner.x, after.corner.x);
    // The user drags the window elsewhere: it moves, nothing else changes.
    BSIRect window = editor->extent;
    // The same through the host: the origin shifts by 50 and 60, the width stays, and neither the
    // stored size nor the item's place in the window changes.
    ASSERT_EQ(dgnhost_moveDialog(editor, window.origin.x + 50, window.origin.y + 60), SUCCESS);
    EXPECT_EQ(editor->extent.origin.x, window.origin.x + 50);
    EXPECT_EQ(editor->extent.corner.x - editor->extent.origin.x, window.corner.x - window.origin.x);
    EXPECT_EQ(gSettings.dialog.fte.iLastWinWidth, 640);
    EXPECT_EQ(gSettings.dialog.fte.iLastWinHeight, 700);
    after = dgnhost_findItem(editor, DITEM_Text, 36207)->extent;
    EXPECT_EQ(before.origin.y, after.origin.y);
    EXPECT_EQ(before.corner.x, after.corner.x);
}

TEST_F(Editor, TheEditorTakesTheFocusAndHandsItsContextMenuToTheHost)
{
    loadTable("Roads", {"Kerb"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    // The editor records itself as the last focused dialog.
    ASSERT_EQ(dgnhost_focusDialog(editor), SUCCESS);
    EXPECT_EQ(gSettings.lastFocusedDialog, editor);
    // The reset button over the list opens the popup menu; elsewhere nothing.
    EXPECT_EQ(dgnhost_preButtonOnItem(editor, DITEM_ListBox, LIST, 2, BUTTON_RESET), FTEDIALOG_POPUP);
    EXPECT_EQ(dgnhost_preButtonOnItem(editor, DITEM_ListBox, LIST, 1, BUTTON_DATA), 0);
    EXPECT_EQ(dgnhost_preButtonOnItem(editor, DITEM_Text, 36434, 2, BUTTON_RESET), 0);
    // Read-only, the list has no context menu.
    fteDialog_setOpenedReadOnly(true);
    EXPECT_EQ(dgnhost_preButtonOnItem(editor, DITEM_ListBox, LIST, 2, BUTTON_RESET), 0);
}

TEST_F(Editor, TheFreeFilterWidthChoosesTheFilterArrangement)
{
    loadTable("Roads", {"Kerb"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    // The filter area begins after the tool row: the first icon at iw + 12,
    // five steps of iw + 6 and two of iw + 12, then the last step iw + 12,
    // the icons being 23 pixels.
    int iw = mdlDialog_toDCoord(editor, 23);
    // The sum comes to 9 * iw + 78. If 23 pixels were 23 units it would be 285, and the filter
    // area would begin 6 further on.
    int x0 = iw + 12 + 5 * (iw + 6) + 2 * (iw + 12) + (iw + 12);
    struct Case
    {
        int free;
        bool text, clear, combo;
    };
    // The cases stand on both sides of each limit: the filter text needs 18 free units, the clear
    // button 72 and the combo box 90. At 17 nothing fits, and at 89 the combo box is still hidden.
    const Case cases[] = {{17, false, false, false}, {18, true, false, false}, {71, true, false, false},
                          {72, true, true, false},   {89, true, true, false},  {90, true, true, true}};
    for (const Case& c : cases) {
        int W = x0 + 6 + c.free;
        ASSERT_EQ(fteDialog_resize(editor, mdlDialog_toPixels(editor, W), mdlDialog_toPixels(editor, 600)), 1);
        // Pixels to units round: lay out for the units the pixels give back.
        int free = mdlDialog_toDCoord(editor, mdlDialog_toPixels(editor, W)) - (x0 + 6);
        // This guards the test itself. If the conversion lost a unit, a case meant for 18 would be
        // laid out for 17 and the expectations below would speak of the wrong width.
        ASSERT_EQ(free, c.free);
        EXPECT_EQ(dgnhost_findItem(editor, DITEM_Text, 36434)->visible, c.text) << c.free;
        EXPECT_EQ(dgnhost_findItem(editor, DITEM_PushButtonEx, 39167)->visible, c.clear) << c.free;
        EXPECT_EQ(dgnhost_findItem(editor, DITEM_ComboBox, 38129)->visible, c.combo) << c.free;
    }
    // Without a dialog nothing is laid out, and the result is 0 instead of 1.
    EXPECT_EQ(fteDialog_resize(nullptr, 500, 500), 0);
}

// ---- closing, filter, VORNEX, saving -------------------------------------------------------------------

TEST_F(Editor, ClosingEmptiesTheFilterUnlessItIsToBeRestored)
{
    loadTable("Roads", {"Kerb"});
    // The same table is opened twice, once for each setting. The filter is filled before the
    // opening, so what is left after closing shows what the closing did to it.
    for (int restore : {0, 1}) {
        gSettings.dialog.fte.stringFilter.iRestoreLastString = restore;
        std::strcpy(gSettings.dialog.fte.stringFilter.cStringFilterA, "Ke");
        MSDialog* editor = open();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(mdlDialog_close(editor), SUCCESS);
        EXPECT_STREQ(gSettings.dialog.fte.stringFilter.cStringFilterA, restore ? "Ke" : "") << restore;
    }
}

TEST_F(Editor, TheVornexKeyinTogglesTheSelectedTablesStatusOnlyWithTheEditorAndItsItem)
{
    loadTable("Roads", {"Kerb"});
    // Without the editor: nothing.
    fteHooks_processVORNEXMenu();
    EXPECT_EQ(gSettings.dialog.ftm.selected.iIsVORNEX, 0);
    EXPECT_EQ(gSettings.dialog.ftm.selected.biModified, 0);
    // The editor without the item (_TRELVAMOND_SUPPORT_VORNEX off): nothing.
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    fteHooks_processVORNEXMenu();
    EXPECT_EQ(gSettings.dialog.ftm.selected.biModified, 0);
    mdlDialog_close(editor);

    // The item exists only with this variable set, so the first editor was closed and a new one is
    // opened after the definition.
    mdlSystem_defineCfgVar(u"_TRELVAMOND_SUPPORT_VORNEX", u"1", CFGLEVEL_User);
    editor = open();
    ASSERT_NE(editor, nullptr);
    DialogMenu* table = mdlDialog_menuBarFindAnyMenu(mdlDialog_menuBarGetDialogP(FTEDIALOG_ID), 30520);
    ASSERT_NE(table, nullptr);
    DialogMenuItem* item = mdlDialog_menuFindItem(table, 32717);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(utf8(item->label), "~VORNEX Status");
    EXPECT_EQ(item->mark, MENUMARK_Off);
    // The first run switches the status on: the number, the text and the item's mark follow
    // together and the change is noted in biModified. The second run takes the text and the mark
    // back.
    fteHooks_processVORNEXMenu();
    EXPECT_EQ(gSettings.dialog.ftm.selected.iIsVORNEX, 1);
    EXPECT_STREQ(gSettings.dialog.ftm.selected.cIsVORNEXA, "VORNEX=True");
    EXPECT_EQ(item->mark, MENUMARK_Checked);
    EXPECT_EQ(gSettings.dialog.ftm.selected.biModified, 1);
    fteHooks_processVORNEXMenu();
    EXPECT_STREQ(gSettings.dialog.ftm.selected.cIsVORNEXA, "VORNEX=False");
    EXPECT_EQ(item->mark, MENUMARK_Off);
    // Configuration variables are not part of gSettings, so the fixture's zeroing does not remove
    // this one. Left in place it would give the item to the editors of later tests.
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_SUPPORT_VORNEX");
}

TEST_F(Editor, SavingCopiesTheEditedSettingsIntoTheSelectedFeatureUnlessReadOnly)
{
    TLLIB_SYMBOLOGYFEATURE* root = loadTable("Roads", {"Kerb", "Lane"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    // Row 2 is Lane, after the root and Kerb. Selecting a row copies its feature's settings into
    // symbologyDialog, the buffer that the dialog's items edit; fteDialog_saveChanges goes the
    // other way.
    ASSERT_EQ(dgnhost_selectListRows(editor, LIST, {2}), SUCCESS);
    TLLIB_SYMBOLOGYFEATURE* lane = root->firstChild->next;
    EXPECT_STREQ(symbologyDialog.name, "Lane");
    std::strcpy(symbologyDialog.description, "Edited");
    EXPECT_EQ(fteDialog_saveChanges(), 0);
    EXPECT_STREQ(lane->settings.description, "Edited");
    // The table's entry is marked as modified, which is separate from the feature's own data.
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    EXPECT_EQ(info->biModified, 1);

    // Read-only: nothing is copied, the items are refilled from the feature.
    info->biModified = 0;
    fteDialog_setOpenedReadOnly(true);
    std::strcpy(symbologyDialog.description, "Again");
    EXPECT_EQ(fteDialog_saveChanges(), 0);
    EXPECT_STREQ(lane->settings.description, "Edited");
    EXPECT_STREQ(symbologyDialog.description, "Edited");
    EXPECT_EQ(info->biModified, 0);
}

// ---- list, tool row and menus ------------------------------------------------------------------------

TEST_F(Editor, WithoutTablesTheListShowsOneSelectedRootNamedUntitled)
{
    // No table is loaded, so the editor has to supply a root of its own. Row 0 is selected at
    // once, which gives the tools and the menus something to work on.
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(listNames(editor), (std::vector<std::string>{"Untitled"}));
    EXPECT_EQ(dgnhost_listSelectedRows(editor, LIST), (std::vector<int>{0}));
}

TEST_F(Editor, DoubleClickingAGroupOpensAndClosesItAndAFeatureQueuesItsOptions)
{
    TLLIB_SYMBOLOGYFEATURE* root = loadTable("Roads", {"Kerbs", "Lane"});
    TLLIB_SYMBOLOGYFEATURE* group = root->firstChild;
    // The group is marked as a group but not as open, so its child has no row until the double
    // click.
    group->flags |= FEATURE_FLAG_GROUP;
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    std::strcpy(body.name, "Inner");
    feature_addNewUnderFeature(root, &body, group, 0);
    // The ids are set anew after a feature was added by hand and before the editor builds its list
    // from the tree.
    featureTable_addListIds(gSettings.featureTableRoot);
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(listNames(editor), (std::vector<std::string>{"Roads", "Kerbs", "Lane"}));
    // The last argument is the number of clicks. On a group the double click switches between open
    // and closed, so the second one restores the first list.
    ASSERT_EQ(dgnhost_clickListRow(editor, LIST, 1, 2), SUCCESS);
    EXPECT_EQ(listNames(editor), (std::vector<std::string>{"Roads", "Kerbs", "Inner", "Lane"}));
    ASSERT_EQ(dgnhost_clickListRow(editor, LIST, 1, 2), SUCCESS);
    EXPECT_EQ(listNames(editor), (std::vector<std::string>{"Roads", "Kerbs", "Lane"}));

    // The queue is emptied, so that the count below belongs to the click on Lane alone. The
    // command is only queued here and no option dialog opens, because the test does not run the
    // queue.
    dgnhost_clearCommandQueue();
    ASSERT_EQ(dgnhost_clickListRow(editor, LIST, 2, 2), SUCCESS);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03100500u);
}

TEST_F(Editor, RowBalloonsFollowTheirMode)
{
    TLLIB_SYMBOLOGYFEATURE* root = loadTable("Roads", {"Kerb"});
    TLLIB_SYMBOLOGYFEATURE* kerb = root->firstChild;
    struct Case
    {
        int mode;
        const char* filter;
        const char* description;
        const char* shown;
    };
    // Mode 0 shows nothing even with a filter, mode 1 always gives the path, and mode 2 gives it
    // only while a filter is set. Mode 3 adds the description, but not when it merely repeats the
    // name: "Kerb" is left out and "Edge" is shown.
    const Case cases[] = {
        {0, "K", "", ""},
        {1, "", "", "Full Path: Roads.Kerb"},
        {2, "", "", ""},
        {2, "K", "Edge", "Full Path: Roads.Kerb"},
        {3, "K", "Kerb", "Full Path: Roads.Kerb"},
        {3, "K", "Edge", "Full Path: Roads.Kerb\nDescription: Edge"},
    };
    for (const Case& c : cases) {
        std::strcpy(kerb->settings.description, c.description);
        EXPECT_EQ(utf8(fteHooks_listRowBalloon(kerb, c.mode, c.filter).c_str()), c.shown) << c.mode << c.filter;
    }
    // The host asks for it over the row.
    gSettings.dialog.fte.balloon.sListRowMode = 1;
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(utf8(dgnhost_hoverItem(editor, DITEM_ListBox, LIST, 1).c_str()), "Full Path: Roads.Kerb");
}

TEST_F(Editor, AReadOnlyEditorDisablesTheToolRowWithItsReason)
{
    loadTable("Roads", {"Kerb", "Lane"});
    fteDialog_setOpenedReadOnly(true);
    gSettings.LockedTables = 1;
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(dgnhost_selectListRows(editor, LIST, {1}), SUCCESS);
    // Row 1 is an ordinary feature and nothing has been cut. Button 38833 would be disabled with
    // its own reason in that case, so the common text shows that the read-only reason comes before
    // the others.
    for (int id : {38811, 38813, 38831, 38832, 38833}) {
        RawItemHdr* tool = dgnhost_findItem(editor, DITEM_PushButtonEx, id);
        EXPECT_FALSE(tool->enabled) << id;
        EXPECT_EQ(utf8(tool->disabledBalloonText), "The Feature Table Editor is currently set to Read-Only") << id;
    }
}

TEST_F(Editor, PasteWithOneRowAndNothingCutSaysNothingHasBeenCut)
{
    loadTable("Roads", {"Kerb", "Lane"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(dgnhost_selectListRows(editor, LIST, {1}), SUCCESS);
    // A disabled tool explains itself in its balloon. Paste needs rows marked by a cut or a copy,
    // while 38832 just needs the selected row and stays enabled.
    RawItemHdr* paste = dgnhost_findItem(editor, DITEM_PushButtonEx, 38833);
    EXPECT_FALSE(paste->enabled);
    EXPECT_EQ(utf8(paste->disabledBalloonText), "Nothing has been cut or copied");
    EXPECT_TRUE(dgnhost_findItem(editor, DITEM_PushButtonEx, 38832)->enabled);
    // The root row: no delete or cut.
    ASSERT_EQ(dgnhost_selectListRows(editor, LIST, {0}), SUCCESS);
    RawItemHdr* cut = dgnhost_findItem(editor, DITEM_PushButtonEx, 38831);
    EXPECT_FALSE(cut->enabled);
    EXPECT_EQ(utf8(cut->disabledBalloonText), "Operation not allowed on root feature table");
}

TEST_F(Editor, TheMenusFollowTheSelection)
{
    TLLIB_SYMBOLOGYFEATURE* root = loadTable("Roads", {"Kerb", "Lane", "Verge"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    // A missing menu or item counts as not enabled, so a false result does not tell a greyed item
    // from one that is absent.
    auto enabled = [](int dialogId, int menuId, int itemId) {
        DialogMenu* menu = mdlDialog_menuBarFindAnyMenu(mdlDialog_menuBarGetDialogP(dialogId), menuId);
        DialogMenuItem* item = menu ? mdlDialog_menuFindItem(menu, itemId) : nullptr;
        return item && item->enabled;
    };
    struct Case
    {
        std::vector<int> rows;
        bool flagged;
        bool cut, paste, merge;
    };
    // Paste depends on a marked feature somewhere in the tree and merge on more than one selected
    // row. Cut needs a selection without the root.
    const Case cases[] = {
        {{0}, false, false, false, false},   // the root
        {{1}, false, true, false, false},    // one feature
        {{1, 2}, false, true, false, true},  // two features
        {{2}, true, true, true, false},      // with a cut selection
    };
    for (const Case& c : cases) {
        // Assigning the flags, not adding to them, also removes the mark that the case before may
        // have set. The marked feature is Kerb while Lane is selected, the state after a cut when
        // the user picks the target.
        root->firstChild->flags = c.flagged ? FEATURE_FLAG_FLAGGED : 0;
        ASSERT_EQ(dgnhost_selectListRows(editor, LIST, c.rows), SUCCESS);
        // The menu bar and the context menu hold the same commands under different menu ids, and
        // both must give the same answer for cut and paste.
        for (int dialogId : {FTEDIALOG_ID, FTEDIALOG_POPUP}) {
            int menu = dialogId == FTEDIALOG_ID ? 30511 : 30533;
            EXPECT_EQ(enabled(dialogId, menu, 32678), c.cut) << c.rows.size() << dialogId;
            EXPECT_EQ(enabled(dialogId, menu, 32676), c.paste) << c.rows.size() << dialogId;
        }
        EXPECT_EQ(enabled(FTEDIALOG_ID, 30511, 32684), c.merge) << c.rows.size();
    }
    EXPECT_FALSE(enabled(FTEDIALOG_ID, 30520, 32714));  // open read-only: only while not editable
}

TEST_F(Editor, SortColumnByNumberAndTagFieldNames)
{
    EXPECT_EQ(fteDialog_sortColumnByNumber(2, 5), -1);
    EXPECT_EQ(fteDialog_sortColumnByNumber(5, 2), 1);
    EXPECT_EQ(fteDialog_sortColumnByNumber(4, 4), 0);
    // 16 characters are enough for the longest text expected here, "Don't Check" with its end.
    TChar name[16];
    // A value other than 0 and 1 is shown as "Don't Check", and that text reads back as 2. The way
    // there and back therefore turns 7 into 2.
    const std::pair<int, const char*> displays[] = {{0, "Off"}, {1, "On"}, {7, "Don't Check"}};
    for (auto [value, text] : displays) {
        ASSERT_EQ(fteDialog_getTagValueFieldDisplayName(name, value), 0);
        EXPECT_EQ(utf8(name), text);
        EXPECT_EQ(fteDialog_getTagValueFieldDisplayInt(name), value == 7 ? 2 : value);
    }
    // The two directions treat null differently: a missing output buffer is an error, 0x8000,
    // while a missing text simply reads as 0.
    EXPECT_EQ(fteDialog_getTagValueFieldDisplayName(nullptr, 0), 0x8000);
    ASSERT_EQ(fteDialog_getTagValueFieldTypeName(name, 9), 0);
    EXPECT_EQ(utf8(name), "Real");
    EXPECT_EQ(fteDialog_getTagValueFieldTypeInt(u"Integer"), 1);
    EXPECT_EQ(fteDialog_getTagValueFieldTypeInt(nullptr), 0);
    EXPECT_EQ(fteDialog_getTagValueFieldDisplayInt(nullptr), 0);
}

TEST_F(Editor, RangesOnByFeatureType)
{
    TLLIB_SYMBOLOGYDIALOG s;
    std::memset(&s, 0, sizeof(s));
    // A range switch counts only when the feature's type has that property. The same switch is
    // tried on a type without it and on one with it: the font range on a linear and a text
    // feature, the dimension style range on a text and a note. Each switch is cleared before the
    // next one is set, so a true result has a single cause.
    EXPECT_FALSE(fteDialog_anyRangesOn(nullptr));
    s.featureType = FEATURE_TYPE_LINEAR;
    s.fontRangeToggle = 1;
    EXPECT_FALSE(fteDialog_anyRangesOn(&s));  // a font range means nothing to a linear feature
    s.featureType = FEATURE_TYPE_TEXT;
    EXPECT_TRUE(fteDialog_anyRangesOn(&s));
    s.fontRangeToggle = 0;
    s.dimStyleRangeToggle = 1;
    EXPECT_FALSE(fteDialog_anyRangesOn(&s));
    s.featureType = FEATURE_TYPE_NOTE;
    EXPECT_TRUE(fteDialog_anyRangesOn(&s));
    s.dimStyleRangeToggle = 0;
    s.featureType = FEATURE_TYPE_CELL;
    s.cellScaleYRangeToggle = 1;
    EXPECT_TRUE(fteDialog_anyRangesOn(&s));
    s.cellScaleYRangeToggle = 0;
    s.featureType = FEATURE_TYPE_SHAPE;
    s.weightRangeToggle = 1;
    EXPECT_TRUE(fteDialog_anyRangesOn(&s));
}

}  // namespace

namespace {
// ---- tree commands ---------------------------------------------------------------------------------

// The names of the joined tree in pre-order, each indented by its depth.
bool anyFlag(const TLLIB_SYMBOLOGYFEATURE* f)
{
    // Goes along the siblings and down into each one's children, so a call on the root covers all
    // joined tables; null gives false. The tests use it to see that no feature kept the mark of a
    // cut or copy.
    for (; f; f = f->next)
        if ((f->flags & FEATURE_FLAG_FLAGGED) || anyFlag(f->firstChild))
            return true;
    return false;
}

// The base of the tests that need a filled editor. The table is complete before the editor opens,
// so the row numbers listed below hold until a test changes the tree; after that the rows have to
// be counted again.
struct TreeCommands : Editor
{
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    MSDialog* editor = nullptr;
    // Roads: Kerbs (a group holding Inner), Lane, Verge; the group open.
    void SetUp() override
    {
        Editor::SetUp();
        root = loadTable("Roads", {"Kerbs", "Lane", "Verge"});
        TLLIB_SYMBOLOGYFEATURE* group = root->firstChild;
        // The group is open from the start, which gives Inner row 2 and moves Lane to 3 and Verge
        // to 4.
        group->flags |= FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, "Inner");
        feature_addNewUnderFeature(root, &body, group, 0);
        featureTable_addListIds(gSettings.featureTableRoot);
        editor = open();
        ASSERT_NE(editor, nullptr);
        // Rows: 0 Roads, 1 Kerbs, 2 Inner, 3 Lane, 4 Verge.
    }
    // Selecting also loads the feature into symbologyDialog and sets which items show. A test that
    // changes a feature's settings directly has to select it afterwards for the editor to take
    // notice.
    void select(const std::vector<int>& rows) { ASSERT_EQ(dgnhost_selectListRows(editor, LIST, rows), SUCCESS); }
};

// The tree as SetUp leaves it, two blanks for each level. Tests compare with it to show that a
// command changed nothing.
const char* const START = "Roads\n  Kerbs\n    Inner\n  Lane\n  Verge\n";

TEST_F(TreeCommands, CutThenPasteMovesTheRows)
{
    select({4});
    // A cut does not take rows out of the tree. It marks them with FEATURE_FLAG_FLAGGED and
    // empties the selection; the paste does the moving and then clears the marks.
    fte_cutRowsKeyin(u"");
    EXPECT_TRUE(dgnhost_listSelectedRows(editor, LIST).empty());
    select({1});
    fte_pasteRowsKeyin(u"");
    // Pasted into a group, the rows go first in it.
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Verge\n    Inner\n  Lane\n");
    EXPECT_FALSE(anyFlag(gSettings.featureTableRoot));
}

TEST_F(TreeCommands, PastingACutIntoItsOwnSelectionIsRefused)
{
    select({1});
    // Marking Kerbs also rules out everything below it as a target, or the group would end up
    // inside itself. The refusal drops the marks as well, so after it the user has to cut again.
    fte_cutRowsKeyin(u"");
    select({2});  // Inner lies inside the cut group
    fte_pasteRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), START);
    EXPECT_FALSE(anyFlag(gSettings.featureTableRoot));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_INFO);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Critical);
    EXPECT_EQ(boxTexts()[0], "WARNING: You cannot cut and paste a selection into itself.");
}

TEST_F(TreeCommands, CopyingTheRootRowAndPastingIntoAGroupCopiesTheWholeTable)
{
    // The root can be copied although it cannot be cut. Its copy arrives as a group named after
    // the table. The Kerbs inside the copy holds Inner alone, so the copy shows the table as it
    // was before the paste and does not contain itself.
    select({0});
    fte_copyRowsKeyin(u"");
    select({1});
    fte_pasteRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Roads\n      Kerbs\n        Inner\n      Lane\n      Verge\n"
                                    "    Inner\n  Lane\n  Verge\n");
}

TEST_F(TreeCommands, MovesAtTheEndsDoNothingAndAdjacentRowsKeepTheirOrder)
{
    // Kerbs has no sibling above it and Verge none below, so the two moves have nowhere to go.
    select({1});
    fte_moveUpKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), START);
    select({4});
    fte_moveDownKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), START);
    // Inner has row 2 between them but lies inside Kerbs, so Kerbs and Lane are neighbours and
    // move as a block: Verge passes above both, and Inner goes along with its group.
    select({1, 3});  // Kerbs and Lane are adjacent siblings
    fte_moveDownKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Verge\n  Kerbs\n    Inner\n  Lane\n");
    EXPECT_EQ(gSettings.dialog.feature.iMoveDirection, -1);
}

TEST_F(TreeCommands, UndoAllAskedAndAnsweredRestoresTheTreeAndRelinksTheTables)
{
    // The copy has to be taken before the edits, since it is the state that the undo returns to.
    fte_openEditorKeyin(u"");  // the editor is open: takes the undo copy
    ASSERT_NE(gSettings.featureTableUndoCopy, nullptr);
    select({3});
    fte_cutRowsKeyin(u"");
    select({1});
    fte_pasteRowsKeyin(u"");
    std::string edited = featureTreeOutline();
    // Makes sure the edit really changed the tree. Otherwise the comparisons after Cancel and
    // after OK could not be told apart.
    ASSERT_NE(edited, START);
    // Each undo asks once and takes one queued answer: Cancel keeps the edited tree and OK brings
    // the old one back.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    fte_undoAllKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), edited);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    fte_undoAllKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), START);
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    // The table's entry must point at the root in use after the undo, because the editor reaches
    // the table and its modified mark through this entry.
    EXPECT_EQ(info->root, gSettings.featureTableRoot);
    EXPECT_EQ(boxTexts().back(),
              "WARNING: This will undo ALL changes made to the active feature tables since they were opened.\n\n"
              "Are you sure you wish to proceed?");
    ASSERT_NE(gSettings.featureTableUndoCopy, nullptr);  // a fresh copy for the next undo
    EXPECT_NE(gSettings.featureTableUndoCopy->firstChild, gSettings.featureTableRoot);
}

TEST_F(TreeCommands, DeleteAllRowsWithTwoTablesOnlySaysWhyNot)
{
    loadTable("Rail", {"Track"});
    // Taken after the second table was joined; the outline of one table in START would no longer
    // match.
    std::string before = featureTreeOutline();
    fte_deleteAllRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), before);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "The 'Delete All Rows' command is disabled when multiple tables are loaded.\n\nUse "
                              "'Delete Selected Rows' instead, or open each table for editing individually."}));
}

TEST_F(TreeCommands, ReadOnlyCommandsChangeNothing)
{
    // The editor is switched to read-only after it opened, and the key-ins are called directly,
    // past the disabled buttons and menus. So the commands themselves have to look at the flag.
    fteDialog_setOpenedReadOnly(true);
    select({4});
    fte_cutRowsKeyin(u"");
    select({1});
    fte_pasteRowsKeyin(u"");
    fte_moveTopKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), START);
    EXPECT_FALSE(anyFlag(gSettings.featureTableRoot));
}

TEST_F(TreeCommands, AnAbortAtAChainKeepsTheEarlierDeletionsAndCountsThem)
{
    TLLIB_SYMBOLOGYFEATURE* verge = root->firstChild->next->next;
    // These three fields make Verge call Lane after it is placed, which is what a feature chain is
    // here. Deleting Lane would leave that call without its target, so the command asks first.
    verge->settings.postPlaceToggle = 1;
    verge->settings.postPlaceMode = 2;
    std::strcpy(verge->settings.postPlaceText, "Roads.Lane");
    std::string question;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&question](MSDialog* box) {
        question = utf8(dgnhost_itemShownText(box, DITEM_MLText, 59300));
    });
    // Choosing the radio button does not end the box, so the press on the OK button has to follow
    // it in the script.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59402, u"1");  // abort
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    // The rows are taken from the top. Inner goes without a question and Lane raises it, so the
    // abort comes after one deletion. That one is not undone, and the message counts it.
    select({2, 3});  // Inner, then Lane which Verge calls
    fte_deleteRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n  Lane\n  Verge\n");
    EXPECT_EQ(question, "WARNING: The deleted feature:\n 'Roads.Lane'\nis part of a feature chain called by the "
                        "feature:\n Verge\nHow do you wish to continue?");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Features deleted: 1\n"}));

    // Without chains every selected row goes; the root row ends the walk.
    dgnhost_clearMessageBoxes();
    // With the switch off the text no longer counts as a call, although it still names Lane.
    verge->settings.postPlaceToggle = 0;
    select({1, 2});  // Kerbs, Lane
    fte_deleteRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Verge\n");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Features deleted: 2\n"}));
    // Rows 0 and 1 are now the root and Verge. The root comes first and stops the command, so
    // Verge stays although it was selected too.
    select({0, 1});
    fte_deleteRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Verge\n");
}

// ---- items per feature type and option dialogs ----------------------------------------------------------

TEST_F(TreeCommands, ASeparatorShowsNoNamesNorOptionsAndOpensNoOptionDialog)
{
    TLLIB_SYMBOLOGYFEATURE* lane = root->firstChild->next;
    // The type is changed before the row is selected, because the selection is what decides which
    // items show.
    lane->settings.featureType = FEATURE_TYPE_SEPARATOR;
    select({3});
    for (int id : {36207, 36653})
        EXPECT_FALSE(dgnhost_findItem(editor, DITEM_Text, id)->visible) << id;
    EXPECT_FALSE(dgnhost_findItem(editor, DITEM_PushButtonEx, 38814)->visible);
    fteDialog_showOptions();
    EXPECT_EQ(fteDialog_getFeatureOptions(nullptr), nullptr);
    // A feature shows them.
    select({4});
    EXPECT_TRUE(dgnhost_findItem(editor, DITEM_Text, 36207)->visible);
    EXPECT_TRUE(dgnhost_findItem(editor, DITEM_PushButtonEx, 38814)->visible);
}

TEST_F(TreeCommands, TheOptionDialogOfTheTypeOpensTitledWithTheFeatureOnItsLastPage)
{
    // Pages count from 0, so 2 is the third page. Each type has such a field of its own, and the
    // function below returns the page through its argument.
    gSettings.dialog.fte.iLastLinearTabPage = 2;
    select({3});  // Lane, a linear feature
    fteDialog_showOptions();
    int page = -1;
    MSDialog* options = fteDialog_getFeatureOptions(&page);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->dialogId, 4);
    EXPECT_EQ(utf8(options->title), "Options for: 'Lane'");
    EXPECT_EQ(page, 2);
    // The user's page is kept for the type.
    ASSERT_EQ(dgnhost_setItemValue(options, DITEM_TabPageList, 42301, u"1"), SUCCESS);
    EXPECT_EQ(gSettings.dialog.fte.iLastLinearTabPage, 1);
    mdlDialog_close(options);

    // Checked with shapes, a linear feature opens dialog 8, the page kept in the same field.
    mdlSystem_defineCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR", u"1", CFGLEVEL_User);
    fteDialog_showOptions();
    options = fteDialog_getFeatureOptions(&page);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->dialogId, 8);
    EXPECT_EQ(page, 1);
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR");
    mdlDialog_close(options);

    // An other-element feature always opens on its first page.
    root->firstChild->next->settings.featureType = FEATURE_TYPE_ELEMENT;
    // Lane's type was changed behind the editor's back. Going to another row and back makes the
    // editor read the feature again.
    select({4});
    select({3});
    fteDialog_showOptions();
    options = fteDialog_getFeatureOptions(&page);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->dialogId, 9);
    EXPECT_EQ(page, 0);
}

TEST(EditorValues, KeyinPlacementByOrder)
{
    struct Case
    {
        int order;
        int placement;
        double atLine;
    };
    const Case cases[] = {{0, 0, -1}, {-1, 2, -1}, {2, 1, 2}, {3, 2, -1}};
    for (const Case& c : cases) {
        // The start value -9 is none of the results, so a placement that was not written would be
        // noticed.
        int placement = -9, limit = 0;
        double atLine = -1;
        fteDialog_keyinPlacement(c.order, 5, &placement, &atLine, &limit);
        EXPECT_EQ(placement, c.placement) << c.order;
        EXPECT_EQ(atLine, c.atLine) << c.order;
        EXPECT_EQ(limit, 2);
    }
}

TEST(EditorValues, TagValueSummaries)
{
    char out[256];
    // A row ends with a semicolon and its fields are parted by backquotes. The summary counts
    // rows, and a row with an empty field such as "2``0;" counts like the others, hence 3 in the
    // last case.
    const std::pair<const char*, const char*> cases[] = {{"", "<No Rows Defined>"},
                                                         {"0`A`1;", "One tag value defined"},
                                                         {"0`A`1;1`5-9`2;2``0;", "3 tag values defined"}};
    for (auto [text, summary] : cases) {
        fteDialog_tagValueSummary(out, text);
        EXPECT_STREQ(out, summary) << text;
    }
}

TEST_F(TreeCommands, RemovingDuplicatesAsksAboutEqualNamesWithOtherSymbology)
{
    // A second "Lane" of another colour in the group.
    TLLIB_SYMBOLOGYDIALOG body = root->firstChild->next->settings;
    // Both features are called Lane, and the colours 3 and 1 are made to differ with their checks
    // on. The names alone do not settle which one to keep, so the command has to ask.
    body.colourToggle = 1;
    body.symbology.colour = 3;
    ASSERT_NE(feature_addNewUnderFeature(root, &body, root, 0), nullptr);
    featureTable_addListIds(gSettings.featureTableRoot);
    root->firstChild->next->settings.colourToggle = 1;
    root->firstChild->next->settings.symbology.colour = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    fte_removeDuplicatesKeyin(u"");
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxTexts()[0], "There are two features named:\n'Roads.Lane'\n\nDo you wish to delete one of them?");
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_YESNOCANCEL);
    // Yes deletes the later one.
    EXPECT_EQ(featureTreeOutline(), START);
}

TEST_F(TreeCommands, SortingTheWholeTreeByName)
{
    // The features already stand in alphabetical order, so sorting would change nothing. The new
    // first letter sends the last one to the front.
    root->firstChild->next->next->settings.name[0] = 'A';  // Verge becomes Aerge
    // The sort key-in shows its own dialog, and the script presses a button in it. Only row 1 is
    // selected, yet all of the table's features are sorted, and Inner stays inside its group.
    dgnhost_scriptPressButton(FTEDIALOG_SORT, DITEM_PushButton, 34011);
    select({1});
    fte_sortKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Aerge\n  Kerbs\n    Inner\n  Lane\n");
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    EXPECT_EQ(info->biModified, 1);
}

// ---- item hooks ------------------------------------------------------------------------------------------

struct ItemHooks : TreeCommands
{
    TLLIB_SYMBOLOGYFEATURE* lane = nullptr;
    // This is the tab page that holds the items and not the dialog around it.
    MSDialog* options = nullptr;
    // Lane as a text feature, its option dialog 3 open on its first page.
    void SetUp() override
    {
        TreeCommands::SetUp();
        lane = root->firstChild->next;
        lane->settings.featureType = FEATURE_TYPE_TEXT;
        // The checked values and their ranges show their items.
        for (int32_t* check : {&lane->settings.levelToggle, &lane->settings.levelRangeToggle,
                               &lane->settings.textWidthToggle, &lane->settings.textHeightToggle,
                               &lane->settings.textWidthRangeToggle, &lane->settings.textHeightRangeToggle})
            *check = 1;
        // Selected after the type and the checks were set, so that the dialog opened next is the
        // one for text and shows these items.
        select({3});
        fteDialog_showOptions();
        MSDialog* dialog = mdlDialog_find(3, nullptr);
        ASSERT_NE(dialog, nullptr);
        options = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(dialog, DITEM_TabPageList, 42304), 0);
        ASSERT_NE(options, nullptr);
    }
    // The user types into an item of the option dialog (the hook's rule runs).
    void type(int itemId, const char16_t* text)
    {
        ASSERT_EQ(dgnhost_setItemValue(options, DITEM_Text, itemId, text), SUCCESS);
    }
};

TEST_F(ItemHooks, ATextSizeOutsideTheNewRangeIsAddedAndTheUserTold)
{
    // 5.0 lies outside 2.0-3.0, so it is added to the list and the user is told. The check looks
    // just for a 5 in the stored range and leaves its exact spelling open. In 2.0-6.0 the size
    // fits and no box appears.
    symbologyDialog.symbology.textHeight = 5.0;
    std::strcpy(symbologyDialog.textHeightRange, "2.0-3.0");
    type(36309, u"x");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "The current text size (5.000) is not contained in the text size range you have "
                              "entered. It will now be automatically added."}));
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_INFO);
    EXPECT_NE(std::string(lane->settings.textHeightRange).find('5'), std::string::npos)
        << lane->settings.textHeightRange;
    // Inside the range: nothing said.
    dgnhost_clearMessageBoxes();
    std::strcpy(symbologyDialog.textHeightRange, "2.0-6.0");
    type(36309, u"y");
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ItemHooks, ALevelRangeListIsNormalised)
{
    // The text dialog keeps its range rows on a page of their own.
    options =
        mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(mdlDialog_find(3, nullptr), DITEM_TabPageList, 42304), 2);
    ASSERT_NE(options, nullptr);
    // Three or more neighbouring numbers become one span, so 1, 2 and 3 are stored as 1-3 while 5
    // stands alone.
    type(36262, u"1,2,3,5");
    EXPECT_STREQ(lane->settings.levelRange, "1-3,5");
}

TEST_F(ItemHooks, TheTextLockCopiesTheFocusedSizeUnlessTheScaleLockHoldsIt)
{
    symbologyDialog.symbology.textWidth = 2;
    symbologyDialog.symbology.textHeight = 3;
    gSettings.dialog.feature.iTextSizeLock = 0;
    // With the scale lock on, the press is refused: neither the lock's state nor the width
    // changes.
    symbologyDialog.scaleLock = 1;
    ASSERT_EQ(dgnhost_pressButton(options, DITEM_Generic, 40660), SUCCESS);
    EXPECT_EQ(gSettings.dialog.feature.iTextSizeLock, 0);
    EXPECT_EQ(symbologyDialog.symbology.textWidth, 2);

    symbologyDialog.scaleLock = 0;
    // The lock copies the size that has the focus into the other one. The height is focused here,
    // so the width becomes 3, in the dialog's buffer as well as in the feature.
    ASSERT_EQ(dgnhost_focusItem(options, DITEM_Text, 36205), SUCCESS);  // the height
    ASSERT_EQ(dgnhost_pressButton(options, DITEM_Generic, 40660), SUCCESS);
    EXPECT_EQ(gSettings.dialog.feature.iTextSizeLock, 1);
    EXPECT_EQ(symbologyDialog.symbology.textWidth, 3);
    EXPECT_EQ(lane->settings.symbology.textWidth, 3);

    ASSERT_EQ(dgnhost_pressButton(options, DITEM_Generic, 40660), SUCCESS);  // unlocked again
    type(36261, u"7");                                                       // the width, in units of resolution
    ASSERT_EQ(dgnhost_pressButton(options, DITEM_Generic, 40660), SUCCESS);
    // The typed 7 is in other units than the stored size, so the two stored sizes are compared
    // with each other and the 7 is looked for in the text shown.
    EXPECT_EQ(symbologyDialog.symbology.textHeight, symbologyDialog.symbology.textWidth);
    EXPECT_EQ(utf8(dgnhost_itemShownText(options, DITEM_Text, 36205)), "7");
}

TEST_F(TreeCommands, ASeparatorTurnedBackIntoAFeatureKeepsItsBlankName)
{
    select({3});
    // The type goes into the buffer first; setting the combo box then runs the rule that acts on
    // it. Becoming a separator overwrites the name with a blank, and the old name is not kept
    // anywhere, so the way back cannot restore it.
    symbologyDialog.featureType = FEATURE_TYPE_SEPARATOR;
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ComboBox, 38000, u"x"), SUCCESS);
    TLLIB_SYMBOLOGYFEATURE* lane = root->firstChild->next;
    EXPECT_STREQ(lane->settings.name, " ");
    symbologyDialog.featureType = FEATURE_TYPE_LINEAR;
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ComboBox, 38000, u"y"), SUCCESS);
    EXPECT_EQ(lane->settings.featureType, FEATURE_TYPE_LINEAR);
    EXPECT_STREQ(lane->settings.name, " ");
}

TEST_F(Editor, ClearHistoryKeepsItsRowsEmptiesTheFilterAndRewritesTheFile)
{
    std::strcpy(gSettings.cStandardA, "Std");
    TChar path[512] = {};
    fteHooks_filterHistoryPath(path);
    // An empty path would mean there is no history file, and the rest of the test would say
    // nothing.
    ASSERT_TRUE(path[0]);
    {
        // The file must exist before the editor opens, since the list is filled from it. The inner
        // block closes the stream, so the lines are on disk by then.
        std::ofstream out{std::filesystem::path(std::u16string(path))};
        out << "\"Kerb\"\n\"Lane\"\n";
    }
    loadTable("Roads", {"Kerb"});
    MSDialog* editor = open();
    ASSERT_NE(editor, nullptr);
    auto rows = [editor] {
        std::vector<std::string> out;
        StringList* list = mdlDialog_comboBoxGetStrListP(dgnhost_findItem(editor, DITEM_ComboBox, 38129));
        for (int i = 0; list && i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            out.push_back(utf8(text));
        }
        return out;
    };
    // The last two rows are not history: a separating line and the command that clears the list.
    // The same two remain after clearing.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Kerb", "Lane", "-", "Clear History"}));
    std::strcpy(gSettings.dialog.fte.stringFilter.cStringFilterA, "Ke");
    // Clear History is chosen like an ordinary entry, but it must not end up as the filter's text.
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ComboBox, 38129, u"Clear History"), SUCCESS);
    EXPECT_EQ(rows(), (std::vector<std::string>{"-", "Clear History"}));
    EXPECT_STREQ(gSettings.dialog.fte.stringFilter.cStringFilterA, "");
    // A new filter string left in the text goes first in the list once.
    std::strcpy(gSettings.dialog.fte.stringFilter.cStringFilterA, "Verge");
    // Leaving the filter text is what stores its string. The second round leaves it with the same
    // string, which must not add another row.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(dgnhost_focusItem(editor, DITEM_Text, 36434), SUCCESS);
        ASSERT_EQ(dgnhost_focusItem(editor, DITEM_ComboBox, 38129), SUCCESS);
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"Verge", "-", "Clear History"}));
    mdlDialog_close(editor);
    // Read after closing. The file holds the real entry in quotes and none of the two fixed rows,
    // and the entries from before the clearing are gone.
    EXPECT_EQ(testSupport::readFile(std::filesystem::path(std::u16string(path))), "\"Verge\"\n");
}

TEST_F(TreeCommands, CtrlXThenCtrlVInTheListMoveTheRowsThroughTheCommands)
{
    dgnhost_clearCommandQueue();
    select({4});
    // The keys arrive as control characters: 24 for Ctrl+X, 22 for Ctrl+V and 3 for Ctrl+C, the
    // letter's place in the alphabet.
    ASSERT_EQ(dgnhost_typeKey(editor, DITEM_ListBox, LIST, 24), SUCCESS);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03100700u);
    // The key only queued the command, so the test runs the key-in itself. The queue is emptied
    // before the next key so that its command is again number 0.
    fte_cutRowsKeyin(u"");
    select({3});
    dgnhost_clearCommandQueue();
    ASSERT_EQ(dgnhost_typeKey(editor, DITEM_ListBox, LIST, 22), SUCCESS);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03100900u);
    fte_pasteRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Inner\n  Lane\n  Verge\n");  // Verge pasted after Lane
    // Ctrl+C queues the copy; another key is left to the host.
    dgnhost_clearCommandQueue();
    EXPECT_EQ(dgnhost_typeKey(editor, DITEM_ListBox, LIST, 3), SUCCESS);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03100800u);
    // ERROR tells the host that the editor did not use the key. The count of 1 is the copy queued
    // just before, so nothing was added.
    EXPECT_EQ(dgnhost_typeKey(editor, DITEM_ListBox, LIST, 'a'), ERROR);
    EXPECT_EQ(dgnhost_commandQueueCount(), 1);
}

// ---- dragging rows inside the list ------------------------------------------------------------------

struct DragCase
{
    std::vector<int> dragged;
    int droppedOn;  // -1: below the last row
    const char* tree;
    // A row number as the rows stood before the drop. Dropping on row 4 gives 3, which was Lane at
    // that moment.
    int selected;  // the row the pasted rows went after
};

// Adds what the editor normally gets at start-up: the clipboard format that marks its own rows and
// the command table through which the drop runs cut and paste.
struct DragSetup : TreeCommands
{
    void SetUp() override
    {
        TreeCommands::SetUp();
        dgnhost_resetCommands();  // the drop counts the commands it runs: none from earlier tests
        // The start-up registers the format and publishes the commands the drop runs.
        gSettings.iFteClipboardFormat = static_cast<int32_t>(mdlClipboard_registerFormat(u"Trelvamond FTE Listbox"));
        ASSERT_EQ(mdlSystem_registerCommandNumbers(mainUtility_commandTable()), SUCCESS);
    }
    void TearDown() override
    {
        dgnhost_resetCommands();
        TreeCommands::TearDown();
    }
};

struct DragRows : DragSetup, ::testing::WithParamInterface<DragCase>
{};

TEST_P(DragRows, DroppedRowsArePastedAfterTheRowAboveTheDropAndTheDragIsCleanedUp)
{
    const DragCase& c = GetParam();
    select(c.dragged);
    // The drag makes a data object for its own use. Comparing the count before and after shows
    // that it was destroyed.
    int objects = dgnhost_dataObjectCount();
    ASSERT_EQ(dgnhost_dragListRows(editor, LIST, editor, LIST, c.droppedOn), SUCCESS);
    EXPECT_EQ(featureTreeOutline(), c.tree);
    EXPECT_EQ(dgnhost_listSelectedRows(editor, LIST), std::vector<int>{c.selected});
    EXPECT_FALSE(anyFlag(gSettings.featureTableRoot));
    // Cut and paste ran there and then, in that order; the data object went with the drag.
    ASSERT_EQ(dgnhost_commandRunCount(), 2);
    // The paste needs the marks set by the cut, so the order of the two commands is checked and
    // not just their number.
    EXPECT_EQ(dgnhost_getCommandRun(0)->commandNumber, 0x03100700u);
    EXPECT_EQ(dgnhost_getCommandRun(1)->commandNumber, 0x03100900u);
    EXPECT_EQ(dgnhost_dataObjectCount(), objects);
}

// A drop on row n pastes after row n - 1. Row 0 has nothing above it and stands for itself, and -1
// takes the last row. The last case drops on row 1, so the target is the root and both rows go
// behind Verge in the order they had.
INSTANTIATE_TEST_SUITE_P(Drops, DragRows,
                         ::testing::Values(
                             // On row 4 (Verge): after row 3 (Lane).
                             DragCase{{1}, 4, "Roads\n  Lane\n  Kerbs\n    Inner\n  Verge\n", 3},
                             // On the first row: after row 0, the table root, so into it (the
                             // paste puts rows last in a group of several).
                             DragCase{{1}, 0, "Roads\n  Lane\n  Verge\n  Kerbs\n    Inner\n", 0},
                             // Below the last row: after the last row.
                             DragCase{{1}, -1, "Roads\n  Lane\n  Verge\n  Kerbs\n    Inner\n", 4},
                             // Two rows keep their order.
                             DragCase{{1, 3}, 1, "Roads\n  Verge\n  Kerbs\n    Inner\n  Lane\n", 0}));

TEST_F(DragSetup, AnotherFormatIsRefusedAndChangesNothing)
{
    DataObject* files = mdlDataObject_create();
    const char names[] = "C:/Roads.dgn";
    // The object carries data, but under another format than the editor registered for its rows.
    // The editor must refuse it before it touches the tree or runs a command.
    ASSERT_EQ(mdlDataObject_setData(files, mdlClipboard_registerFormat(u"FileNames"), names, sizeof names), SUCCESS);
    select({4});
    EXPECT_EQ(dgnhost_dropDataObject(editor, DITEM_ListBox, LIST, 1, files), ERROR);
    EXPECT_EQ(featureTreeOutline(), START);
    EXPECT_EQ(dgnhost_commandRunCount(), 0);
    // The refused object still belongs to the test, which frees it.
    mdlDataObject_destroy(&files);
}

// ---- symbology pickers by level ----------------------------------------------------------------------

struct Pickers : TreeCommands
{
    DgnModelRef* model = nullptr;
    LevelId kerb = 0;
    TLLIB_SYMBOLOGYFEATURE* lane = nullptr;
    TLLIB_SYMBOLOGYFEATURE* verge = nullptr;
    // The active model has the level "Kerb" in colour 3, weight 2. Lane
    // draws by level; Verge in the fixed colour 4 with the level's weight.
    void SetUp() override
    {
        // The model and its level come before the base SetUp, because that opens the editor and
        // its pickers read the active model.
        dgnhost_resetActiveModel();
        model = mdlModelRef_getActive();
        ASSERT_EQ(mdlLevel_create(&kerb, model, u"Kerb", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
        ASSERT_EQ(mdlLevel_setSymbology(model, kerb, 3, 0, 2), SUCCESS);
        TreeCommands::SetUp();
        lane = root->firstChild->next;
        verge = lane->next;
        for (TLLIB_SYMBOLOGYFEATURE* f : {lane, verge}) {
            std::strcpy(f->settings.symbology.levelName, "Kerb");
            // The checks are switched on so that level, colour and weight take part in the
            // feature's settings. The value -1, seen as UInt32, stands for by level.
            f->settings.levelToggle = f->settings.colourToggle = f->settings.weightToggle = 1;
            f->settings.symbology.weight = UInt32(-1);
        }
        lane->settings.symbology.colour = UInt32(-1);
        verge->settings.symbology.colour = 4;
    }
    void TearDown() override
    {
        // The editor closes before the model is reset, so no open picker works with a level that
        // has gone.
        TreeCommands::TearDown();
        dgnhost_resetActiveModel();
    }
    // The text of the picker's first entry, its "ByLevel".
    static std::string byLevelEntry(MSDialog* dialog, int item)
    {
        ListModel* list = mdlDialog_comboBoxGetListModelP(fteHooks_findItem(dialog, DITEM_ComboBox, item));
        const WChar* text = nullptr;
        if (!list || mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, 0, 0), &text) != SUCCESS)
            return "<none>";
        return utf8(text);
    }
    // The user changes the level's colour in the level manager.
    void recolourKerb(UInt32 colour)
    {
        ASSERT_EQ(mdlLevel_setSymbology(model, kerb, colour, 0, 2), SUCCESS);
        // Changing the level does not tell the editor by itself here. The test calls the hook that
        // handles a level change, as the host would.
        mainHooks_levelChange(model, kerb, LEVELCHANGE_Settings);
    }
};

TEST_F(Pickers, AColourByLevelFollowsTheLevelAndStaysByLevel)
{
    select({3});  // Lane
    EXPECT_EQ(byLevelEntry(editor, 38008), "ByLevel (3)");
    // The entry's text changes from 3 to 5, while the colour in the dialog and in the feature must
    // remain by level. Writing the 5 there would turn it into a fixed colour.
    recolourKerb(5);
    EXPECT_EQ(byLevelEntry(editor, 38008), "ByLevel (5)");
    EXPECT_EQ(symbologyDialog.symbology.colour, UInt32(-1));
    EXPECT_EQ(lane->settings.symbology.colour, UInt32(-1));
}

TEST_F(Pickers, AFixedColourKeepsItsPickerWhenTheLevelChanges)
{
    select({4});  // Verge: its own colour, the level's weight
    // The colour is fixed at 4, so its picker has no reason to be rebuilt when the level changes.
    // The entry's text is recorded and not assumed; the last comparison makes sure that it was not
    // already the new one.
    std::string colourBefore = byLevelEntry(editor, 38008);
    EXPECT_EQ(byLevelEntry(editor, 38009), "ByLevel (2)");
    recolourKerb(5);
    EXPECT_EQ(byLevelEntry(editor, 38008), colourBefore);
    EXPECT_NE(colourBefore, "ByLevel (5)");
    EXPECT_EQ(verge->settings.symbology.colour, 4u);
}

TEST_F(Pickers, TheOptionDialogsPickersFollowWhileItIsOpen)
{
    select({3});
    fteDialog_showOptions();
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(byLevelEntry(options, 38008), "ByLevel (3)");
    recolourKerb(6);
    EXPECT_EQ(byLevelEntry(options, 38008), "ByLevel (6)");
    // One level change has to reach two sets of pickers, the editor's and those of the open option
    // dialog.
    EXPECT_EQ(byLevelEntry(editor, 38008), "ByLevel (6)");
    mdlDialog_close(options);
    // Closed, only the editor's pickers are rebuilt: its level picker lists the model's levels.
    EXPECT_EQ(fteHooks_syncV8SymbologyByLevel(model, kerb, true), 0);
    ListModel* levels = mdlDialog_comboBoxGetListModelP(fteHooks_findItem(editor, DITEM_ComboBox, 38007));
    ASSERT_NE(levels, nullptr);
    // Stays -1 when no row carries the level's name, which the check after the loop reports.
    int kerbRow = -1;
    for (int r = 0; r < mdlListModel_getRowCount(levels); ++r) {
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(levels, r, 0), &text);
        if (text && utf8(text) == "Kerb")
            kerbRow = r;
    }
    EXPECT_GE(kerbRow, 0);
    EXPECT_EQ(byLevelEntry(editor, 38008), "ByLevel (6)");
}

TEST_F(Pickers, ALineStyleByLevelShowsTheLevelsStyle)
{
    select({3});
    RawItemHdr* style = fteHooks_findItem(editor, DITEM_ComboBox, 38010);
    char text[64] = "ByLevel";
    // The text is changed in place, hence a writable buffer. "ByLevel" gets the number of the
    // level's style in front, 0 here, and the picker goes to its first entry. A fixed style such
    // as "3" is left alone, and a null item gives the error 0x8000.
    EXPECT_EQ(fteHooks_synchLineStyleByLevel(style, text, "Kerb", model), 0);
    EXPECT_STREQ(text, "(0) ByLevel");
    EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(style), 0);
    char fixed[64] = "3";
    EXPECT_EQ(fteHooks_synchLineStyleByLevel(style, fixed, "Kerb", model), 0);
    EXPECT_STREQ(fixed, "3");
    EXPECT_EQ(fteHooks_synchLineStyleByLevel(nullptr, fixed, "Kerb", model), 0x8000);
}

// ---- item rules ------------------------------------------------------------------------------------------

struct OptionItems : TreeCommands
{
    TLLIB_SYMBOLOGYFEATURE* lane = nullptr;
    MSDialog* page = nullptr;
    // Lane of the type, its option dialog open on the first page.
    void openAs(int type, int tabList)
    {
        // Lane is found through the tree on every call, so a test can call this again for another
        // type. The checks inside return from this function alone; a test that calls it in a loop
        // has to look at HasFatalFailure.
        lane = root->firstChild->next;
        lane->settings.featureType = type;
        select({4});
        select({3});
        fteDialog_showOptions();
        MSDialog* options = fteDialog_getFeatureOptions(nullptr);
        ASSERT_NE(options, nullptr);
        page = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(options, DITEM_TabPageList, tabList), 0);
        ASSERT_NE(page, nullptr);
    }
    void type(int itemType, int itemId, const char16_t* text)
    {
        ASSERT_EQ(dgnhost_setItemValue(page, itemType, itemId, text), SUCCESS) << itemId;
    }
    // An item type of 0 finds the item by its id alone.
    bool visible(int itemId) const { return fteHooks_findItem(page, 0, itemId)->visible; }
};

TEST_F(OptionItems, TheHatchModeAndThePatternCodeFollowEachOther)
{
    openAs(FEATURE_TYPE_HATCH, 42309);
    // The code and the mode are two views of one choice, and each rewrites the other. Code 12
    // gives mode 1, mode 2 gives code 17, code 30 gives mode 3, and mode 0 gives code 1.
    type(DITEM_Text, 42103, u"12");
    EXPECT_EQ(lane->settings.symbology.patternKind, 1);
    type(DITEM_OptionButton, 38122, u"2");
    EXPECT_EQ(lane->settings.hatchPlaceTool, 17);
    EXPECT_EQ(utf8(dgnhost_itemShownText(page, DITEM_Text, 42103)), "17");
    // An area pattern spaces rows and columns and shows its cell items; a
    // linear pattern has no spacing.
    EXPECT_EQ(utf8(fteHooks_findItem(page, DITEM_ToggleButton, 35652)->label), "Row / Column Spacing");
    EXPECT_TRUE(visible(35656));
    type(DITEM_Text, 42103, u"30");
    EXPECT_EQ(lane->settings.symbology.patternKind, 3);
    EXPECT_FALSE(visible(35652));
    EXPECT_TRUE(visible(35750));
    type(DITEM_OptionButton, 38122, u"0");
    EXPECT_EQ(lane->settings.hatchPlaceTool, 1);
    EXPECT_EQ(utf8(fteHooks_findItem(page, DITEM_ToggleButton, 35652)->label), "Hatch Spacing");
    EXPECT_FALSE(visible(35656));
}

TEST_F(OptionItems, TheHatchLocksKeepTheirPairs)
{
    openAs(FEATURE_TYPE_HATCH, 42309);
    type(DITEM_ToggleButton, 35652, u"1");
    type(DITEM_ToggleButton, 35654, u"1");
    EXPECT_TRUE(visible(36711));
    type(DITEM_Text, 36710, u"2.5");
    // Closing the lock copies the focused value, 2.5, into its partner. From then on either field
    // drives the other, so 4 typed into the second spacing also sets the first.
    ASSERT_EQ(dgnhost_pressButton(page, DITEM_Generic, 40675), SUCCESS);  // the first spacing was focused
    EXPECT_EQ(lane->settings.symbology.patternSpacing2, 2.5);
    type(DITEM_Text, 36711, u"4");
    EXPECT_EQ(lane->settings.symbology.patternSpacing1, 4);
    // The angle lock keeps the second angle 90 degrees on, both within 0 to 360.
    type(DITEM_Text, 36712, u"300");
    ASSERT_EQ(dgnhost_pressButton(page, DITEM_Generic, 40676), SUCCESS);
    EXPECT_EQ(lane->settings.symbology.patternAngle2, 30);
    type(DITEM_Text, 36713, u"-45");
    EXPECT_EQ(lane->settings.symbology.patternAngle2, 315);
    EXPECT_EQ(lane->settings.symbology.patternAngle1, 225);
}

TEST_F(OptionItems, RangeListsAreNormalisedWithinTheirBoundsAndNeedTheirCheck)
{
    openAs(FEATURE_TYPE_LINEAR, 42301);
    // Without the colour check its range toggle is disabled and the list hidden.
    EXPECT_FALSE(fteHooks_findItem(page, DITEM_ToggleButton, 35123)->enabled);
    EXPECT_FALSE(visible(36263));
    // The colour check is in the editor while its range toggle is on the option page, so a change
    // in one dialog has to refresh the items of the other.
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35010, u"1"), SUCCESS);
    EXPECT_TRUE(fteHooks_findItem(page, DITEM_ToggleButton, 35123)->enabled);
    type(DITEM_ToggleButton, 35123, u"1");
    EXPECT_TRUE(visible(36263));
    EXPECT_TRUE(visible(34061));
    // The numbers are sorted, the second 5 is dropped and 5, 6, 7 join to 5-7. The colour name
    // goes behind the numbers with a capital letter.
    type(DITEM_Text, 36263, u"7,red,5,6,5");
    EXPECT_STREQ(lane->settings.colourRange, "5-7, Red");
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35011, u"1"), SUCCESS);
    type(DITEM_ToggleButton, 35124, u"1");
    type(DITEM_Text, 36264, u"3,2,2");
    EXPECT_STREQ(lane->settings.weightRange, "2-3");
    // The check off again clears the range switch in the feature too.
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35010, u"0"), SUCCESS);
    EXPECT_EQ(lane->settings.colourRangeToggle, 0);
    EXPECT_FALSE(visible(36263));
}

TEST_F(OptionItems, CellScalesFollowTheirLockAndTheirRangeTakesTheCurrentScale)
{
    openAs(FEATURE_TYPE_CELL, 42300);
    symbologyDialog.cellScaleXToggle = symbologyDialog.cellScaleYToggle = 1;
    symbologyDialog.rotationXToggle = 1;  // the X angle text shows with its switch
    symbologyDialog.cellScaleXRangeToggle = 1;
    // The switches were set directly in the buffer. Saving brings them into the feature and
    // refreshes the items, so the fields typed into next are shown.
    ASSERT_EQ(fteDialog_saveChanges(), 0);
    type(DITEM_Text, 36268, u"2");  // the Y scale
    gSettings.dialog.feature.iCellScaleLock = 0;
    // The Y scale was typed last and has the focus, so its 2 goes to all three scales. While the
    // lock holds, a 3 typed for X reaches the third scale as well.
    ASSERT_EQ(dgnhost_pressButton(page, DITEM_Generic, 40661), SUCCESS);
    EXPECT_EQ(gSettings.dialog.feature.iCellScaleLock, 1);
    for (double scale : lane->settings.symbology.cellScale)
        EXPECT_EQ(scale, 2);
    type(DITEM_Text, 36267, u"3");
    EXPECT_EQ(lane->settings.symbology.cellScale[2], 3);
    // The current scale is 3 and lies outside 1-2, so it is added and the user is told.
    type(DITEM_Text, 36609, u"1-2");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"The current cell scale (3.000) is not contained in the scale "
                                                    "range you have entered. It will now be automatically added."}));
    EXPECT_NE(std::string(lane->settings.cellScaleXRange).find('3'), std::string::npos)
        << lane->settings.cellScaleXRange;
    // Angles are kept within one turn: 400 - 360 = 40.
    type(DITEM_Text, 36700, u"400");
    EXPECT_EQ(lane->settings.symbology.angleX, 40);
}

TEST_F(TreeCommands, TheEditorsSwitchesSetTheFeaturesFlags)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = root->firstChild;
    select({1});  // the group Kerbs
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35262, u"1"), SUCCESS);
    EXPECT_TRUE(kerbs->flags & FEATURE_FLAG_EXPANDED);
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35262, u"0"), SUCCESS);
    EXPECT_FALSE(kerbs->flags & FEATURE_FLAG_EXPANDED);
    TLLIB_SYMBOLOGYFEATURE* lane = kerbs->next;
    lane->flags |= FEATURE_FLAG_NAME_FROM_SYMBOLOGY;
    select({3});
    // The text typed is the name the feature already has. Typing it is enough to make it the
    // user's own, so the flag that derives the name from the symbology has to go.
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_Text, 36207, u"Lane"), SUCCESS);
    EXPECT_FALSE(lane->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY);
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35108, u"1"), SUCCESS);
    // The switch must not lose the selection, even if the list is refreshed because of it.
    EXPECT_EQ(dgnhost_listSelectedRows(editor, LIST), std::vector<int>{3});
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    EXPECT_EQ(info->biModified, 1);
}

TEST_F(OptionItems, TheModelPickerListsTheActiveFilesModelsAndFillsAnEmptyValue)
{
    // The model is reset before the dialog opens, so the picker finds a file with the single model
    // "Default".
    dgnhost_resetActiveModel();
    openAs(FEATURE_TYPE_ELEMENT, 42305);
    ListModel* models = mdlDialog_comboBoxGetListModelP(fteHooks_findItem(page, DITEM_ComboBox, 38111));
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(mdlListModel_getRowCount(models), 1);
    const WChar* name = nullptr;
    ASSERT_EQ(mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(models, 0, 0), &name), SUCCESS);
    EXPECT_EQ(utf8(name), "Default");
    std::string shown = utf8(dgnhost_itemShownText(page, DITEM_ComboBox, 38111));
    // The feature named no model. The picker must not merely show one: the text it displays has to
    // be in the buffer too, or a save would store an empty name.
    EXPECT_EQ(shown, symbologyDialog.symbology.modelName);
    EXPECT_NE(shown.find("Default"), std::string::npos) << shown;
    dgnhost_resetActiveModel();
}

TEST(SelectButtons, SelectAllAndClearTheSelectionSet)
{
    // This test has no fixture, so it clears the dialogs and the model itself, before and after.
    dgnhost_resetDialogs();
    dgnhost_resetActiveModel();
    mainHooks_publishHooks();
    DPoint3d line[2] = {{0, 0, 0}, {10, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        MSElement element;
        ASSERT_EQ(mdlLine_create(&element, nullptr, line), SUCCESS);
        ASSERT_NE(mdlElement_add(&element), 0u);
    }
    // The two buttons differ just in their ids and labels and carry the same 41034. The id alone
    // therefore decides between selecting all and clearing.
    DialogItemDefinition items[] = {{DITEM_PushButton, 34065, u"Select all", nullptr, 10, 10, 60, 14, 41034, 0, 0},
                                    {DITEM_PushButton, 34066, u"Clear", nullptr, 80, 10, 60, 14, 41034, 0, 0}};
    ASSERT_EQ(dgnhost_defineDialog(9201, u"Select", items, 2), SUCCESS);
    MSDialog* dialog = mdlDialog_open(nullptr, 9201);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, 34065), SUCCESS);
    UInt32* positions = nullptr;
    DgnModelRefP* models = nullptr;
    int count = 0;
    ASSERT_EQ(mdlSelect_returnPositions(&positions, &models, &count), SUCCESS);
    EXPECT_EQ(count, 2);
    // Both arrays were allocated by the call above and belong to the caller.
    dlmSystem_mdlFree(positions);
    dlmSystem_mdlFree(models);
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, 34066), SUCCESS);
    EXPECT_FALSE(mdlSelect_isActive());
    dgnhost_resetDialogs();
    dgnhost_resetActiveModel();
}

TEST_F(ItemHooks, TheTextStyleComponentsWindowNamesTheCheckedStyleAndClosesWithoutOne)
{
    MSDialog* components = mdlDialog_open(rsc, 15);
    ASSERT_NE(components, nullptr);
    symbologyDialog.textStyleToggle = 1;
    std::strcpy(symbologyDialog.symbology.textStyle, "Road Names");
    // The window is not the option dialog and gets no input of its own here. Saving the feature is
    // what updates its title and, once the style is no longer checked, closes it.
    ASSERT_EQ(fteDialog_saveChanges(), 0);
    EXPECT_EQ(utf8(components->title), "Components of Text Style: 'Road Names'");
    symbologyDialog.textStyleToggle = 0;
    ASSERT_EQ(fteDialog_saveChanges(), 0);
    EXPECT_EQ(mdlDialog_find(15, nullptr), nullptr);
}

TEST_F(ItemHooks, ATextSizeCheckedWithoutAValueTakesTheActiveSize)
{
    double uors = mdlModelRef_getUorPerMaster(mdlModelRef_getActive());
    ASSERT_GT(uors, 0);
    // The active size is kept in units of resolution and the feature's in master units, so 2.5 *
    // uors must come back as 2.5. With 1000 units to the master unit, 2500 would become 2.5.
    ASSERT_EQ(tlParams_setActiveDouble(2.5 * uors, 10), 0);
    // The fixture has already switched this check on. It is taken off first, because the rule
    // under test runs when the check goes on.
    ASSERT_EQ(dgnhost_setItemValue(options, DITEM_ToggleButton, 35015, u"0"), SUCCESS);
    symbologyDialog.symbology.textHeight = 0;
    ASSERT_EQ(dgnhost_setItemValue(options, DITEM_ToggleButton, 35015, u"1"), SUCCESS);
    EXPECT_DOUBLE_EQ(lane->settings.symbology.textHeight, 2.5);
    EXPECT_DOUBLE_EQ(gSettings.dialog.fte.text.dHeightUORs, 2.5 * uors);
    // A size it has is kept.
    ASSERT_EQ(tlParams_setActiveDouble(9 * uors, 10), 0);
    ASSERT_EQ(dgnhost_setItemValue(options, DITEM_ToggleButton, 35015, u"0"), SUCCESS);
    ASSERT_EQ(dgnhost_setItemValue(options, DITEM_ToggleButton, 35015, u"1"), SUCCESS);
    EXPECT_DOUBLE_EQ(lane->settings.symbology.textHeight, 2.5);
}

TEST_F(Pickers, PickingAColourStoresItAndTheLevelCheckTakesTheActiveLevel)
{
    select({4});                                                      // Verge, colour 4
    ASSERT_EQ(dgnhost_pickComboBoxEntry(editor, 38008, 0), SUCCESS);  // "ByLevel"
    EXPECT_EQ(verge->settings.symbology.colour, UInt32(-1));
    // The list begins with two entries that are no colours, so colour n stands at index n + 2.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(editor, 38008, 2 + 7), SUCCESS);  // after ByLevel and ByCell: 7
    EXPECT_EQ(verge->settings.symbology.colour, 7u);
    // The level check switched on with no level takes the active one.
    verge->settings.levelToggle = 0;
    verge->settings.symbology.levelName[0] = 0;
    select({3});
    select({4});
    ASSERT_EQ(mdlLevel_setActive(kerb), SUCCESS);
    ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35013, u"1"), SUCCESS);
    EXPECT_STREQ(verge->settings.symbology.levelName, "Kerb");
    EXPECT_EQ(verge->settings.levelToggle, 1);
}

TEST_F(OptionItems, TheKeyinTextTypedIsReadIntoTheFeature)
{
    openAs(FEATURE_TYPE_LINEAR, 42301);
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    // The key-in text is an item of the option dialog itself and not of a page. Typing into it
    // sets the level and the colour in the feature, and the colour check goes on with them.
    ASSERT_EQ(dgnhost_setItemValue(options, DITEM_MLText, 40401, u"lv=Kerb;\nco=3;\n"), SUCCESS);
    // The typed key-ins lead; the feature's placement key-in follows them.
    EXPECT_EQ(std::string(lane->settings.keyin).rfind("lv=Kerb;\nco=3;\n", 0), 0u) << lane->settings.keyin;
    EXPECT_STREQ(lane->settings.symbology.levelName, "Kerb");
    EXPECT_EQ(lane->settings.symbology.colour, 3u);
    EXPECT_EQ(lane->settings.colourToggle, 1);
}

TEST_F(ItemHooks, ATextStyleCheckedWithoutAStyleTakesTheActiveOneOrNone)
{
    symbologyDialog.symbology.textStyle[0] = 0;
    ASSERT_EQ(dgnhost_setItemValue(options, DITEM_ToggleButton, 35109, u"1"), SUCCESS);
    // No text style is active, so the feature gets the name that stands for none rather than an
    // empty string.
    EXPECT_STREQ(lane->settings.symbology.textStyle, "Style (none)");
}

TEST_F(TreeCommands, AGraphicCellLeavesColourWeightAndStyleToItsComponents)
{
    TLLIB_SYMBOLOGYFEATURE* lane = root->firstChild->next;
    lane->settings.featureType = FEATURE_TYPE_CELL;
    lane->settings.cellTypeToggle = 1;
    lane->settings.symbology.isGraphicCell = 1;
    lane->settings.colourToggle = lane->settings.weightToggle = lane->settings.lineStyleToggle = 1;
    lane->settings.levelChecksumToggle = 1;  // a relative cell keeps no library checksum
    // The selection does more than show the feature: it takes the three checks back in the
    // feature's own settings and disables their items. The level check is not among them and stays
    // usable.
    select({3});
    EXPECT_EQ(lane->settings.colourToggle, 0);
    EXPECT_EQ(lane->settings.weightToggle, 0);
    EXPECT_EQ(lane->settings.lineStyleToggle, 0);
    for (int id : {35010, 35011, 35012})
        EXPECT_FALSE(dgnhost_findItem(editor, DITEM_ToggleButton, id)->enabled) << id;
    EXPECT_TRUE(dgnhost_findItem(editor, DITEM_ToggleButton, 35013)->enabled);
    fteDialog_showOptions();
    // This one changes when the option dialog opens, not when the row is selected.
    EXPECT_EQ(lane->settings.levelChecksumToggle, 0);
    // A point cell's symbology is its own.
    lane->settings.symbology.isGraphicCell = 0;
    lane->settings.colourToggle = 1;
    select({4});
    select({3});
    EXPECT_EQ(lane->settings.colourToggle, 1);
    EXPECT_TRUE(dgnhost_findItem(editor, DITEM_ToggleButton, 35010)->enabled);
}

TEST_F(OptionItems, UserDataShowsAsTextAndHexadecimalAndTypedTextBecomesTheData)
{
    TLLIB_SYMBOLOGYFEATURE* feature = root->firstChild->next;
    feature->settings.userDataToggle = 1;
    // The third byte is not printable, so the two views differ: 41 42 01 in hexadecimal, and a dot
    // in its place as text. The length is stored apart, because data may hold any byte.
    std::memcpy(feature->settings.symbology.userData, "AB\x01", 3);
    feature->settings.symbology.userDataLength = 3;
    gSettings.dialog.fte.props.iUserDataEntryType = 0;
    openAs(FEATURE_TYPE_LINEAR, 42301);
    EXPECT_STREQ(gSettings.dialog.fte.props.cUserDataHexA, "414201");
    EXPECT_STREQ(gSettings.dialog.fte.props.cUserDataAsciiA, "AB.");
    MSDialog* properties = mdlDialog_tabPageListGetPageByIndex(
        dgnhost_findItem(fteDialog_getFeatureOptions(nullptr), DITEM_TabPageList, 42301), 1);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(utf8(dgnhost_itemShownText(properties, DITEM_MLText, 40429)), "AB.");
    ASSERT_EQ(dgnhost_setItemValue(properties, DITEM_MLText, 40429, u"xyz"), SUCCESS);
    // Four bytes are compared, so the terminating zero behind the new text is checked as well. The
    // length still counts the three characters alone.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lane->settings.symbology.userData), 4),
              std::string("xyz\0", 4));
    EXPECT_EQ(lane->settings.symbology.userDataLength, 3u);
    EXPECT_STREQ(gSettings.dialog.fte.props.cUserDataHexA, "78797A");
}
TEST_F(OptionItems, ATextStringCaseOrOriginForcesTheOwnTextDialogAndOnlyAUserCommandHasAKeyin)
{
    openAs(FEATURE_TYPE_TEXT, 42304);
    // Nothing that needs the drafting text dialog: the user command keeps its key-in.
    lane->settings.textPlaceTool = 3;
    select({4});
    select({3});
    EXPECT_EQ(lane->settings.textPlaceTool, 3);
    EXPECT_TRUE(fteHooks_findItem(page, 0, 36410)->enabled);
    for (int id : {37120, 36405, 34508, 37021, 36780, 36781, 37022})
        EXPECT_FALSE(visible(id)) << id;
    // An offset without an origin mode is dropped; an origin mode forces the method.
    lane->settings.textStringOffsetToggle = 1;
    select({4});
    select({3});
    EXPECT_EQ(lane->settings.textStringOffsetToggle, 0);
    EXPECT_FALSE(visible(36780));
    EXPECT_EQ(lane->settings.textPlaceTool, 3);
    // With an origin the method goes from 3 to 2 in the dialog, and the key-in belongs to method
    // 3, so its field is disabled.
    lane->settings.textStringOrigin = 1;
    select({4});
    select({3});
    EXPECT_EQ(symbologyDialog.textPlaceTool, 2);
    EXPECT_FALSE(fteHooks_findItem(page, 0, 36410)->enabled);
    // A text string shows its items; a case shows its option.
    lane->settings.textStringToggle = 1;
    lane->settings.textStringCaseToggle = 1;
    lane->settings.textStringOffsetToggle = 1;
    select({4});
    select({3});
    for (int id : {37120, 36405, 34508, 37021, 36780, 36781, 37022})
        EXPECT_TRUE(visible(id)) << id;
    EXPECT_TRUE(fteHooks_findItem(page, 0, 36405)->enabled);
    // The angle texts follow their switches.
    EXPECT_FALSE(visible(36701));
    // The switch for the Y angle shows the Y text and no other one.
    lane->settings.rotationYToggle = 1;
    select({4});
    select({3});
    EXPECT_TRUE(visible(36701));
    EXPECT_FALSE(visible(36702));
}

TEST_F(OptionItems, ACellPlacementMethodPlacesAbsoluteAndOffersItsOwnCellChoices)
{
    lane = root->firstChild->next;
    // Set before the dialog opens, so that the first look at the items already finds a relative
    // placement and choice 3.
    lane->settings.symbology.cellFlags = 0x20;  // relative
    lane->settings.chooseCellMode = 3;
    openAs(FEATURE_TYPE_CELL, 42300);
    RawItemHdr* choice = fteHooks_findItem(page, DITEM_OptionButton, 37016);
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(fteHooks_findItem(page, 0, 37015)->enabled);
    EXPECT_EQ(lane->settings.symbology.cellFlags & CELL_FLAG_PLACEMENT_MASK, 0x20u);
    EXPECT_FALSE(choice->options[4].enabled);
    EXPECT_TRUE(choice->options[3].enabled);
    // The compound-cell method: absolute, and its own choice only.
    lane->settings.cellUsage = 4;
    select({4});
    select({3});
    EXPECT_FALSE(fteHooks_findItem(page, 0, 37015)->enabled);
    EXPECT_EQ(symbologyDialog.symbology.cellFlags & CELL_FLAG_PLACEMENT_MASK, 0x10u);
    EXPECT_EQ(symbologyDialog.chooseCellMode, 0);
    EXPECT_TRUE(choice->options[4].enabled);
    for (int entry : {1, 3})
        EXPECT_FALSE(choice->options[entry].enabled) << entry;
    EXPECT_TRUE(choice->options[2].enabled);
    lane->settings.cellUsage = 0;
    select({4});
    select({3});
    EXPECT_TRUE(fteHooks_findItem(page, 0, 37015)->enabled);
    EXPECT_TRUE(choice->options[1].enabled);
}

TEST_F(OptionItems, UserDataWordsAreShownForWordEntryAndEnabledOnlyInsideTheData)
{
    lane = root->firstChild->next;
    lane->settings.userDataToggle = 1;
    lane->settings.userDataContentToggle = 1;
    // A word has two bytes, so 5 bytes reach into the third word: words 0 and 1 are full and word
    // 2 is half filled. That one has to be enabled too, which makes three.
    lane->settings.symbology.userDataLength = 5;  // words 0 to 2 hold data
    gSettings.dialog.fte.props.iUserDataEntryType = 2;
    openAs(FEATURE_TYPE_LINEAR, 42301);
    MSDialog* properties = mdlDialog_tabPageListGetPageByIndex(
        dgnhost_findItem(fteDialog_getFeatureOptions(nullptr), DITEM_TabPageList, 42301), 1);
    ASSERT_NE(properties, nullptr);
    auto item = [&](int id) { return fteHooks_findItem(properties, 0, id); };
    EXPECT_FALSE(item(40429)->visible);
    for (int word = 0; word < 8; ++word) {
        // The eight word fields have consecutive ids from 36424. All of them show in this entry
        // type; the length of the data only decides which can be edited.
        EXPECT_TRUE(item(36424 + word)->visible) << word;
        EXPECT_EQ(item(36424 + word)->enabled, word < 3) << word;
    }
    // Text entry shows the text box in place of the words.
    gSettings.dialog.fte.props.iUserDataEntryType = 0;
    select({4});
    select({3});
    EXPECT_TRUE(item(40429)->visible);
    EXPECT_FALSE(item(36424)->visible);
    EXPECT_TRUE(item(38665)->visible);
    // Without the user-data check nothing of it shows.
    lane->settings.userDataToggle = 0;
    select({4});
    select({3});
    for (int id : {36421, 37113, 38665, 40429})
        EXPECT_FALSE(item(id)->visible) << id;
    gSettings.dialog.fte.props.iUserDataEntryType = 0;
}

TEST_F(OptionItems, DraftByRangesNeedsARangeAndAStyleScaleACustomStyle)
{
    lane = root->firstChild->next;
    // Drafting by ranges is asked for while no range is on. Opening the dialog takes the switch
    // back in the feature, so the test has to set it again later, together with a range.
    lane->settings.draftByRangesToggle = 1;
    std::strcpy(lane->settings.symbology.lineStyle, "3");
    openAs(FEATURE_TYPE_LINEAR, 42301);
    MSDialog* properties = mdlDialog_tabPageListGetPageByIndex(
        dgnhost_findItem(fteDialog_getFeatureOptions(nullptr), DITEM_TabPageList, 42301), 1);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(lane->settings.draftByRangesToggle, 0);
    EXPECT_FALSE(fteHooks_findItem(properties, 0, 35305)->enabled);
    EXPECT_FALSE(fteHooks_findItem(properties, 0, 35258)->enabled);
    lane->settings.colourToggle = lane->settings.colourRangeToggle = 1;
    lane->settings.draftByRangesToggle = 1;
    // The numbered style "3" leaves the scale disabled; a style with a name of its own enables it.
    std::strcpy(lane->settings.symbology.lineStyle, "Dash Dot Custom");
    select({4});
    select({3});
    EXPECT_EQ(lane->settings.draftByRangesToggle, 1);
    EXPECT_TRUE(fteHooks_findItem(properties, 0, 35305)->enabled);
    EXPECT_TRUE(fteHooks_findItem(properties, 0, 35258)->enabled);
}
}  // namespace
namespace {
// The dialogs the two tests below walk through. A dialog missing from this list is not checked by
// either of them.
const int OPTION_DIALOGS[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 48};

// Every item of the option dialogs that is bound to the settings reaches
// its field: an item whose field the settings' description lacks shows
// nothing and refuses every value the user chooses.
TEST_F(OptionItems, EveryBoundItemOfTheOptionDialogsReachesItsField)
{
    openAs(FEATURE_TYPE_LINEAR, 42301);
    // Failed look-ups are recorded for as long as the process runs, so those from earlier work are
    // dropped first.
    dgnhost_clearUnresolvedAccessStrings();
    for (int id : OPTION_DIALOGS) {
        // The dialog of the current type is already open and is used as it is. The others are
        // opened just for this, whatever the feature's type.
        MSDialog* options = mdlDialog_find(id, nullptr) ? mdlDialog_find(id, nullptr) : mdlDialog_open(nullptr, id);
        ASSERT_NE(options, nullptr) << id;
        // Refreshing makes each bound item read its field, and an item whose field cannot be found
        // adds a record. The records are gathered over all dialogs, so one run reports every
        // failure with its dialog, item and expression.
        mdlDialog_itemsSynch(options);
    }
    std::vector<std::string> unresolved;
    for (const UnresolvedAccessRecord& r : dgnhost_getUnresolvedAccessStrings())
        unresolved.push_back(std::to_string(r.dialogId) + " " + std::to_string(r.itemId) + " " + r.access);
    EXPECT_EQ(unresolved, std::vector<std::string>{});
    // The option buttons the user chooses from take the value.
    openAs(FEATURE_TYPE_CELL, 42300);
    ASSERT_EQ(dgnhost_setItemValue(page, DITEM_OptionButton, 37187, u"4"), SUCCESS);
    EXPECT_EQ(lane->settings.cellUsage, 4);
    ASSERT_EQ(dgnhost_setItemValue(page, DITEM_OptionButton, 37016, u"2"), SUCCESS);
    EXPECT_EQ(lane->settings.chooseCellMode, 2);
}

// The page of the open option dialog's tab-page list at that index.
MSDialog* optionPage(int tabList, int index)
{
    // Needs an open option dialog. The index counts from 0, and a page that is not there shows up
    // in the caller's ASSERT.
    return mdlDialog_tabPageListGetPageByIndex(
        dgnhost_findItem(fteDialog_getFeatureOptions(nullptr), DITEM_TabPageList, tabList), index);
}

TEST_F(OptionItems, TheCellTypeAndTheSizeLimitShowWithTheirChecks)
{
    openAs(FEATURE_TYPE_CELL, 42300);
    EXPECT_FALSE(visible(37014));
    type(DITEM_ToggleButton, 35217, u"1");
    EXPECT_EQ(lane->settings.cellTypeToggle, 1);
    EXPECT_TRUE(visible(37014));
    type(DITEM_OptionButton, 37014, u"1");
    EXPECT_EQ(lane->settings.symbology.isGraphicCell, 1u);

    // The size limit on the properties page: its kind with its check, the
    // limit in kilobytes or in components by the kind.
    page = optionPage(42300, 1);
    ASSERT_NE(page, nullptr);
    for (int id : {37051, 36298, 36299})
        EXPECT_FALSE(visible(id)) << id;
    type(DITEM_ToggleButton, 35303, u"1");
    EXPECT_TRUE(visible(37051));
    EXPECT_TRUE(visible(36298));
    EXPECT_FALSE(visible(36299));
    // The two limits are kept in separate fields. The 40 typed as a number of components is still
    // there after the kind was changed and 12 kilobytes were entered.
    type(DITEM_Text, 36298, u"40");
    type(DITEM_OptionButton, 37051, u"1");
    EXPECT_FALSE(visible(36298));
    EXPECT_TRUE(visible(36299));
    type(DITEM_Text, 36299, u"12");
    EXPECT_EQ(lane->settings.sizeLimitToggle, 1);
    EXPECT_EQ(lane->settings.sizeLimitIsMemory, 1);
    EXPECT_EQ(lane->settings.symbology.componentCount, 40.0);
    EXPECT_EQ(lane->settings.symbology.elementSizeKb, 12.0);
}

// Shapes, hatches and linear features checked with shapes are drafted with
// their type's standard placement tool when it names one, and that tool's
// key-in replaces the user's own: only without one is the placement key-in
// typed.
TEST_F(OptionItems, ThePlacementKeyinIsTypedOnlyWithoutAStandardPlacementTool)
{
    struct Case
    {
        int type;
        int tabList;
        // A pointer to the member lets one loop body set the tool of each type, although every
        // type keeps it in another field.
        uint8_t TLLIB_SYMBOLOGYDIALOG::*tool;
        bool linearShapes;
    };
    const Case cases[] = {
        {FEATURE_TYPE_SHAPE, 42303, &TLLIB_SYMBOLOGYDIALOG::shapePlaceTool, false},
        {FEATURE_TYPE_HATCH, 42309, &TLLIB_SYMBOLOGYDIALOG::hatchPlaceTool, false},
        {FEATURE_TYPE_LINEAR, 42302, &TLLIB_SYMBOLOGYDIALOG::linearPlaceTool, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // This has to be defined before openAs, because it decides which option dialog a linear
        // feature gets, and with it the tab-page list 42302.
        if (c.linearShapes)
            mdlSystem_defineCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR", u"1", CFGLEVEL_User);
        lane = root->firstChild->next;
        lane->settings.*(c.tool) = 6;
        openAs(c.type, c.tabList);
        // A failed check inside openAs does not leave this test, and page could still point at the
        // dialog of the previous case.
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(visible(36410));
        EXPECT_FALSE(fteHooks_findItem(page, DITEM_Text, 36410)->enabled);
        // The field is shown but disabled, so the value is refused and the standard tool keeps its
        // own key-in.
        EXPECT_EQ(dgnhost_setItemValue(page, DITEM_Text, 36410, u"place smartline"), ERROR);
        lane->settings.*(c.tool) = 0;
        select({4});
        select({3});
        EXPECT_TRUE(fteHooks_findItem(page, DITEM_Text, 36410)->enabled);
        type(DITEM_Text, 36410, u"place smartline");
        EXPECT_STREQ(lane->settings.placeKeyin, "place smartline");
        if (c.linearShapes)
            mdlSystem_deleteCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR");
        // The cases share one feature, so the key-in typed here must not be waiting in the next
        // one. Closing the dialog lets the next type open its own.
        lane->settings.placeKeyin[0] = 0;
        mdlDialog_close(fteDialog_getFeatureOptions(nullptr));
    }
}

// An option dialog shows a Tags page after its own pages only while tags
// are checked; undefined, the switch is on.
TEST_F(OptionItems, TheTagsPageShowsWhileAttachedTagsAreChecked)
{
    struct Case
    {
        const char16_t* checkTags;  // null: undefined
        int featureType;
        int tabList;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {nullptr, FEATURE_TYPE_SHAPE, 42303, {"General", "Properties", "Commands", "Tags"}},
        {u"1", FEATURE_TYPE_TEXT, 42304, {"General", "Properties", "Ranges", "Commands", "Tags"}},
        {u"0", FEATURE_TYPE_SHAPE, 42303, {"General", "Properties", "Commands"}},
        {u"0", FEATURE_TYPE_TEXT, 42304, {"General", "Properties", "Ranges", "Commands"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabList);
        // The first case leaves the variable undefined, which is not the same as "0": undefined
        // counts as on.
        if (c.checkTags)
            mdlSystem_defineCfgVar(u"_TRELVAMOND_CHECK_ATTACHED_TAGS", c.checkTags, CFGLEVEL_User);
        openAs(c.featureType, c.tabList);
        MSDialog* options = fteDialog_getFeatureOptions(nullptr);
        RawItemHdr* tabs = dgnhost_findItem(options, DITEM_TabPageList, c.tabList);
        // The labels are compared as a whole list, which fixes their order too: Tags comes last,
        // behind Commands.
        std::vector<std::string> labels;
        for (int i = 0; i < mdlDialog_tabPageListGetNPages(tabs); ++i)
            labels.push_back(utf8(mdlDialog_tabPageListGetPageByIndex(tabs, i)->label.c_str()));
        EXPECT_EQ(labels, c.pages);
        // The page's items come with it: the tag-count check and the Read Tags button.
        bool tags = c.pages.back() == "Tags";
        // The search starts at the dialog and reaches into its pages, so without the Tags page the
        // two items must not be found at all.
        EXPECT_EQ(fteHooks_findItem(options, DITEM_ToggleButton, 37194) != nullptr, tags);
        EXPECT_EQ(fteHooks_findItem(options, DITEM_PushButton, 34205) != nullptr, tags);
        mdlDialog_close(options);
        if (c.checkTags)
            mdlSystem_deleteCfgVar(u"_TRELVAMOND_CHECK_ATTACHED_TAGS");
    }
}

// The Tags page is the last page: the dialog opens on it again when the
// user left it there.
TEST_F(OptionItems, TheDialogOpensOnTheTagsPageLastChosen)
{
    openAs(FEATURE_TYPE_SHAPE, 42303);
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    // The shape dialog has General, Properties and Commands as pages 0 to 2, so Tags is 3. The
    // index must be accepted again when the dialog is opened the next time.
    ASSERT_EQ(dgnhost_setItemValue(options, DITEM_TabPageList, 42303, u"3"), SUCCESS);
    mdlDialog_close(options);
    fteDialog_showOptions();
    RawItemHdr* tabs = dgnhost_findItem(fteDialog_getFeatureOptions(nullptr), DITEM_TabPageList, 42303);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->value.GetLong(), 3);
    EXPECT_EQ(utf8(mdlDialog_tabPageListGetPageByIndex(tabs, 3)->label.c_str()), "Tags");
}

// The tag requirements on the Tags page: each list and its button with its
// check; tags and tag values only with the tag-set check.
TEST_F(OptionItems, TheTagItemsFollowTheirChecks)
{
    openAs(FEATURE_TYPE_SHAPE, 42303);
    page = optionPage(42303, 3);
    ASSERT_NE(page, nullptr);
    // The items that appear only with a check; all of them are hidden as long as no check is set.
    const int follow[] = {38663, 36704, 34203, 34205, 36705, 34204, 36703, 34207, 36707, 34206};
    for (int id : follow)
        EXPECT_FALSE(visible(id)) << id;
    // Tags and tag values belong to a tag set, so their checks stay disabled until the tag sets
    // are checked.
    EXPECT_FALSE(fteHooks_findItem(page, DITEM_ToggleButton, 35545)->enabled);
    EXPECT_FALSE(fteHooks_findItem(page, DITEM_ToggleButton, 36706)->enabled);

    type(DITEM_ToggleButton, 37194, u"1");
    EXPECT_TRUE(visible(38663));
    type(DITEM_SpinBox, 38663, u"2");
    EXPECT_EQ(lane->settings.tagCountToggle, 1);
    EXPECT_EQ(lane->settings.symbology.tagCount, 2.0);
    type(DITEM_ToggleButton, 35542, u"1");
    for (int id : {36704, 34203, 34205})
        EXPECT_TRUE(visible(id)) << id;
    EXPECT_TRUE(fteHooks_findItem(page, DITEM_ToggleButton, 35545)->enabled);
    type(DITEM_Text, 36704, u"S1,S2");
    EXPECT_STREQ(lane->settings.symbology.tagSets, "S1,S2");
    type(DITEM_ToggleButton, 35545, u"1");
    type(DITEM_ToggleButton, 36706, u"1");
    for (int id : {36705, 34204, 36703, 34207})
        EXPECT_TRUE(visible(id)) << id;
    // An empty list of values is shown as its summary and not as an empty field.
    EXPECT_EQ(utf8(dgnhost_itemShownText(page, DITEM_Text, 36703)), "<No Rows Defined>");
    type(DITEM_ToggleButton, 39283, u"1");
    type(DITEM_Text, 36707, u"Roads.Verge");
    EXPECT_STREQ(lane->settings.symbology.tagFeature, "Roads.Verge");
    EXPECT_TRUE(visible(34206));

    // Without the tag-set check, tags and values cannot be checked.
    type(DITEM_ToggleButton, 35542, u"0");
    EXPECT_EQ(lane->settings.tagDefinitionsToggle, 0);
    EXPECT_EQ(lane->settings.tagValuesToggle, 0);
    for (int id : {36704, 34203, 36705, 34204, 36703, 34207})
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_TRUE(visible(38663));
    EXPECT_TRUE(visible(36707));
}

// Every item of the option dialogs that the user can focus explains itself
// in the dialog's help item: each has a row of the help table with a text
// (not the undocumented, unimplemented or not-implemented marks), and so
// does each tab page. Labels, group boxes and the help item itself take no
// focus; the toggle 39283 shows nothing by design.
TEST_F(OptionItems, EveryFocusableItemOfTheOptionDialogsHasAHelpText)
{
    openAs(FEATURE_TYPE_LINEAR, 42301);
    // A set, since the same item can occur in several dialogs; the whole list is reported at once.
    std::set<std::string> missing;  // "Togl 35999": the item's kind and id
    auto explained = [&](MSDialog* options, int type, int id) {
        // The help item is emptied first. Otherwise the text of the item before would still be
        // there and hide an item that has none.
        tlDialog_setMLText(options, FTEOPTSHOOK_HELP_ITEM, u"");
        fteOptsHook_showFocusHelp(options, type, id);
        TChar text[4096] = {};
        tlDialog_getMLText(options, FTEOPTSHOOK_HELP_ITEM, text, 4096);
        std::string shown = utf8(text);
        // Texts that begin with three asterisks are the marks for help not written yet, so they
        // count as missing too.
        if (shown.empty() || shown.rfind("***", 0) == 0) {
            std::string kind;
            // The item type packs four letters into one number. Taking the highest byte first
            // gives them in reading order.
            for (int shift : {24, 16, 8, 0})
                kind += char((type >> shift) & 0xFF);
            missing.insert(kind + " " + std::to_string(id));
        }
    };
    // The function calls itself for each page, which a plain lambda cannot do by name. options
    // stays the outer dialog, because that one holds the help item, while container moves down
    // into the pages.
    std::function<void(MSDialog*, MSDialog*)> walk = [&](MSDialog* options, MSDialog* container) {
        for (DialogItem* item : container->items) {
            RawItemHdr* raw = item->rawItemP;
            if (raw->itemType == DITEM_TabPageList) {
                for (const auto& page : raw->tabPages) {
                    // A page has a help text of its own, looked up by the page's dialog id under a
                    // type made for pages. The list around the pages is not asked for one.
                    explained(options, FTEOPTSHOOK_ITEM_TabPage, page->dialogId);
                    walk(options, page.get());
                }
                continue;
            }
            if (raw->itemType == DITEM_Label || raw->itemType == DITEM_GroupBox || raw->id == FTEOPTSHOOK_HELP_ITEM ||
                (raw->itemType == DITEM_ToggleButton && raw->id == 39283))
                continue;
            explained(options, raw->itemType, raw->id);
        }
    };
    for (int id : OPTION_DIALOGS) {
        MSDialog* options = mdlDialog_find(id, nullptr) ? mdlDialog_find(id, nullptr) : mdlDialog_open(nullptr, id);
        ASSERT_NE(options, nullptr) << id;
        walk(options, options);
    }
    EXPECT_EQ(missing, std::set<std::string>{});
}

// The user focuses an item on a tab page: the dialog that holds the page
// explains it below the pages.
TEST_F(OptionItems, AFocusedItemOfATabPageIsExplainedBelowThePages)
{
    openAs(FEATURE_TYPE_SHAPE, 42303);
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    page = optionPage(42303, 3);
    ASSERT_NE(page, nullptr);
    // The focus is given on the page, but the text is read from the dialog around it, since that
    // is where the help item lies.
    ASSERT_EQ(dgnhost_focusItem(page, DITEM_ToggleButton, 37194), SUCCESS);
    TChar text[512] = {};
    tlDialog_getMLText(options, FTEOPTSHOOK_HELP_ITEM, text, 512);
    EXPECT_EQ(utf8(text),
              "If ON, then this toggle adds the defined tag count to the match criteria for the current feature");
}
}  // namespace
