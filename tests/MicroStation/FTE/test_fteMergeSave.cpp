// The editor's merging of selected features and its writing of tables and
// selections as feature dictionaries, driven through dialog 1.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fDict.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteMerge.h"
#include "fteSave.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlList.h"
#include "usersTypes.h"

namespace {

using testSupport::utf8;
using testSupport::wide;
namespace fs = std::filesystem;

constexpr int LIST = FTEDIALOG_LISTBOX;

// One row for loadTable to build. A textHeight of 0 leaves the feature without a text height, and
// a row marked as a group becomes the parent of the plain rows listed after it.
struct Feature
{
    const char* name;
    int type;
    double textHeight = 0;
    bool group = false;
};

// Fixture for tests that share the global gSettings, so SetUp starts it from zero and TearDown
// empties it again. A test loads its tables first, then opens the editor if it needs rows to
// select, and queues its dialog answers before the call that asks for them, because the question
// is raised and answered inside that call.
struct Tools : ::testing::Test
{
    testSupport::TempDir temp{"fteMergeSave"};
    RscFileHandle rsc = nullptr;
    MSDialog* editor = nullptr;

    void SetUp() override
    {
        // Zeroing also clears the table root, the undo copy and the info list, so loadTable can
        // take a null list to mean that no table has been loaded yet.
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearFileDialogAnswers();
        dgnhost_clearScript();
        feature_promptMultiDeleteFlag(0, true);
        // A failed ASSERT inside a helper returns from that helper alone; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.userProfile.fullName, "Ann Example");
        gSettings.biDisciplineLogin = 1;
        gSettings.storageMode = StorageMode_Database;
        gSettings.bGraphicsMode = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        // Both folders lie in the test's own temporary directory, so nothing is read from or
        // written to a user's folders. The values end in a slash, as folder names.
        mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide((temp.path() / "cache").string() + "/").c_str(),
                               CFGLEVEL_User);
        mdlSystem_defineCfgVar(u"_TRELVAMOND_DICT_DIR", wide((temp.path() / "dicts").string() + "/").c_str(),
                               CFGLEVEL_User);
        fs::create_directories(temp.path() / "dicts");
        fteDialog_setOpenedReadOnly(false);
    }
    void TearDown() override
    {
        // Asks for the dialog that is open now instead of using the editor member, which stays
        // null in tests that never open it. It is closed before the tables it shows are destroyed.
        if (MSDialog* open = fteDialog_getDBP())
            mdlDialog_close(open);
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        // The tables and the info list are freed while gSettings still points at them; the memset
        // at the end of TearDown would lose those pointers.
        featureTable_destroyList(&gSettings.featureTableRoot);
        featureTable_destroyList(&gSettings.featureTableUndoCopy);
        tlList_destroy(&gSettings.featureTableInfoList);
        fteDialog_setOpenedReadOnly(false);
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_DICT_DIR");
        std::memset(&gSettings, 0, sizeof(gSettings));
    }

    // A loaded table: features at the top level; a group takes the
    // features that follow it up to the next group as its children.
    TLLIB_SYMBOLOGYFEATURE* loadTable(const std::string& name, const std::vector<Feature>& features)
    {
        TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(wide(name).c_str());
        TLLIB_SYMBOLOGYFEATURE* group = nullptr;
        for (const Feature& feature : features) {
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::snprintf(body.name, sizeof body.name, "%s", feature.name);
            body.featureType = feature.type;
            body.keyinOrder = -1;
            // With 2.5 the toggle becomes 1 and the height 2.5; with the default 0 both keep the
            // zero from the memset.
            if (feature.textHeight > 0) {
                body.textHeightToggle = 1;
                body.symbology.textHeight = feature.textHeight;
            }
            // A group is itself placed under the table, so groups never nest. Kerbs (group),
            // Inner, Outer gives Kerbs below the root with Inner and Outer below Kerbs, while
            // features listed before the first group stay at the top level.
            TLLIB_SYMBOLOGYFEATURE* parent = group && !feature.group ? group : table;
            feature_addNewUnderFeature(table, &body, parent, 0);
            if (feature.group) {
                // The group was just added at the top level, so it is found as the last child of
                // the table. This relies on new features going to the end of their parent.
                TLLIB_SYMBOLOGYFEATURE* last = table->firstChild;
                while (last->next)
                    last = last->next;
                // The folder is marked open as well, because the tests count the group's children
                // as list rows of their own.
                last->flags |= FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;
                group = last;
            }
        }
        fteTest_appendTable(table);
        // Created for the first table and shared by later calls, so one test can load several
        // tables.
        if (!gSettings.featureTableInfoList)
            gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::snprintf(info.cShortNameA, sizeof info.cShortNameA, "%s", name.c_str());
        std::strcpy(info.cVersionA, "1.0");
        info.root = table;
        // Index -1 puts the record at the end, so the records keep the order of loading: after
        // Roads and then Signs, info(1) is Roads and info(2) is Signs.
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        return table;
    }
    // Indexes start at 1. The pointer leads to the record in the list itself, so a biModified set
    // through it is what the save code sees.
    FEATURE_TABLE_INFO* info(int index = 1)
    {
        return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, index));
    }
    void openEditor()
    {
        editor = mdlDialog_open(rsc, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);
        // Boxes raised while opening are dropped, so that box 0 is the first one caused by the
        // test's own action.
        dgnhost_clearMessageBoxes();
    }
    // Rows count from 0, and row 0 is the root of the first table, so its first feature is row 1.
    void select(const std::vector<int>& rows) { ASSERT_EQ(dgnhost_selectListRows(editor, LIST, rows), SUCCESS); }
    std::vector<int> selected() { return dgnhost_listSelectedRows(editor, LIST); }
    fs::path dicts() const { return temp.path() / "dicts"; }
};

}  // namespace

// ---- merging --------------------------------------------------------------------------------

TEST_F(Tools, TwoTextHeightsBecomeARangeAndTheSecondFeatureGoes)
{
    TLLIB_SYMBOLOGYFEATURE* root =
        loadTable("Roads", {{"Small", FEATURE_TYPE_TEXT, 2.5}, {"Large", FEATURE_TYPE_TEXT, 5.0}});
    // The target's height list holds its own height, as the editor wrote it.
    std::strcpy(root->firstChild->settings.textHeightRange, "2.5");
    openEditor();
    select({1, 2});
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // A merge returns 0 on success and 0x8000 when nothing was merged, whether it was refused or
    // declined.
    ASSERT_EQ(0, fte_mergeSelectedKeyin(u""));
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Small\n");
    TLLIB_SYMBOLOGYDIALOG& target = root->firstChild->settings;
    EXPECT_EQ(1, target.textHeightRangeToggle);
    // The target already lists 2.5, so merging adds just the 5.0 of the removed feature and 2.5
    // isn't repeated.
    EXPECT_STREQ("2.5, 5.0", target.textHeightRange);
    EXPECT_EQ((std::vector<std::string>{"Merge the selected feature into feature\n 'Roads.Small'?",
                                        "Successfully merged 1 features."}),
              boxTexts());
    EXPECT_EQ(MSGBOX_QUESTION_OKCANCEL, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(1)->boxId);
    EXPECT_EQ(1, info()->biModified);
    // Row 2 has gone with the merged feature, and the selection is reduced to the target.
    EXPECT_EQ((std::vector<int>{1}), selected());
}

TEST_F(Tools, IncompatibleTypesMergeNothing)
{
    loadTable("Roads", {{"Label", FEATURE_TYPE_TEXT}, {"Tree", FEATURE_TYPE_CELL}, {"Bush", FEATURE_TYPE_CELL}});
    openEditor();
    // The types are compared with the first selected feature, here the text feature Label, so the
    // cell feature Tree is refused. The refusal comes after the question has been answered with
    // OK.
    select({1, 2});
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(0x8000, fte_mergeSelectedKeyin(u""));
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Label\n  Tree\n  Bush\n");
    EXPECT_EQ("No rows were merged, as the two selected features have incompatible feature types.", boxTexts().back());

    // Two refused: their names are listed (box -120); the question counts
    // the rows after the first.
    dgnhost_clearMessageBoxes();
    // Tree and Bush match each other, but both differ from Label, so neither is merged.
    select({1, 2, 3});
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(0x8000, fte_mergeSelectedKeyin(u""));
    EXPECT_EQ((std::vector<std::string>{"Merge the selected 2 features into feature:\n 'Roads.Label'?",
                                        "No rows were merged, as the following 2 features do not match the first "
                                        "selected feature type:\n 'Roads.Tree, Roads.Bush'"}),
              boxTexts());
    EXPECT_EQ(MSGBOX_WARNING, dgnhost_getMessageBox(1)->boxId);
    // Neither refusal may mark the table as modified.
    EXPECT_EQ(0, info()->biModified);
}

TEST_F(Tools, AGroupIsPassedOverAndTheFirstFeatureIsTheTarget)
{
    // Rows: 0 Roads, 1 Kerbs (group), 2 Inner, 3 Outer.
    loadTable(
        "Roads",
        {{"Kerbs", FEATURE_TYPE_LINEAR, 0, true}, {"Inner", FEATURE_TYPE_LINEAR}, {"Outer", FEATURE_TYPE_LINEAR}});
    openEditor();
    // The group in row 1 is skipped, so Inner becomes the target. The question counts Inner and
    // Outer as 2 features, while the closing message counts the 1 feature that was merged away.
    select({1, 2, 3});
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    ASSERT_EQ(0, fte_mergeSelectedKeyin(u""));
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Inner\n");
    EXPECT_EQ("Merge the selected 2 features into feature:\n 'Roads.Kerbs.Inner'?", boxTexts().front());
    EXPECT_EQ("Successfully merged 1 features.", boxTexts().back());
}

TEST_F(Tools, TheRootRowEndsTheWalkAndOneRowIsTooFewEvenWithoutMessages)
{
    loadTable("Roads", {{"Lane", FEATURE_TYPE_LINEAR}, {"Verge", FEATURE_TYPE_LINEAR}});
    openEditor();
    // The walk stops at the root in row 0 before it reaches Lane in row 1, so the merge reports no
    // selection although two rows are selected. No answer is queued, as the question is never
    // reached.
    select({0, 1});
    EXPECT_EQ(0x8000, fte_mergeSelectedKeyin(u""));
    EXPECT_EQ((std::vector<std::string>{"Merge aborted: No list-box rows have been selected."}), boxTexts());
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Lane\n  Verge\n");

    dgnhost_clearMessageBoxes();
    select({2});
    // The last argument turns messages off, yet the box about too few rows still appears.
    EXPECT_EQ(0x8000, fte_mergeSelectedFeatures(gSettings.featureTableRoot, gSettings.featureTableInfoList, false));
    EXPECT_EQ((std::vector<std::string>{"At least two rows need to be selected in the list-box."}), boxTexts());

    // Declining the question changes nothing and keeps the target selected.
    dgnhost_clearMessageBoxes();
    select({1, 2});
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(0x8000, fte_mergeSelectedKeyin(u""));
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Lane\n  Verge\n");
    EXPECT_EQ((std::vector<int>{1}), selected());
}

// ---- saving dictionaries ---------------------------------------------------------------------

TEST_F(Tools, OneTableAndCancelWritesNothing)
{
    loadTable("Roads", {{"Lane", FEATURE_TYPE_LINEAR}});
    openEditor();
    // Cancelling the file dialog is not an error: the key-in still returns 0, so the empty folder
    // is what shows that nothing was written.
    dgnhost_queueFileDialogCancel();
    EXPECT_EQ(0, fte_exportDictionariesKeyin(u""));
    ASSERT_EQ(1, dgnhost_fileDialogCount());
    EXPECT_EQ("Export as Feature Dictionary", utf8(dgnhost_getFileDialog(0)->title.c_str()));
    // The proposed name is the dictionary folder, the table's short name and the extension .dict.
    EXPECT_EQ((dicts() / "Roads.dict").string(), utf8(dgnhost_getFileDialog(0)->startName.c_str()));
    EXPECT_TRUE(fs::is_empty(dicts()));

    // OK writes the chosen file and clears the modified mark.
    info()->biModified = 1;
    // A folder other than the proposed one, to show that the user's choice decides where the file
    // goes.
    fs::path chosen = temp.path() / "out" / "Mine.dict";
    fs::create_directories(chosen.parent_path());
    dgnhost_queueFileDialogAnswer(wide(chosen.string()).c_str());
    EXPECT_EQ(0, fte_exportDictionariesKeyin(u""));
    // The written tree starts at the features; the table's root name is not among its lines.
    EXPECT_EQ("Lane\n", dictionaryTree(chosen));
    EXPECT_EQ(0, info()->biModified);
}

TEST_F(Tools, TwoTablesGoToAFolderAndAnEmptyOneIsReported)
{
    loadTable("Roads", {{"Lane", FEATURE_TYPE_LINEAR}});
    loadTable("Signs", {{"Stop", FEATURE_TYPE_CELL}});
    openEditor();
    fs::path folder = temp.path() / "folder";
    fs::create_directories(folder);
    // With two tables loaded the dialog asks for a folder instead of a file, and each table is
    // written there under its own name.
    dgnhost_queueFileDialogAnswer(wide(folder.string()).c_str());
    EXPECT_EQ(0, fte_exportDictionariesKeyin(u""));
    EXPECT_EQ("Trelvamond Dictionary Output Directory", utf8(dgnhost_getFileDialog(0)->title.c_str()));
    EXPECT_EQ("Lane\n", dictionaryTree(folder / "Roads.dict"));
    EXPECT_EQ("Stop\n", dictionaryTree(folder / "Signs.dict"));

    // A table without a tree is reported and the other still written.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Both ways to the tree have to be cut: the record's root pointer, and the root's name, by
    // which the table could otherwise still be found.
    info(1)->root = nullptr;
    TLLIB_SYMBOLOGYFEATURE* roads = gSettings.featureTableRoot;
    std::strcpy(roads->settings.name, "Renamed");  // not found by its name either
    // The result is 0 even though one table was skipped, so the message box is the sign of the
    // omission.
    EXPECT_EQ(0, fte_fileSaveActive(gSettings.featureTableInfoList, wide(folder.string() + "/").c_str(), false));
    EXPECT_EQ((std::vector<std::string>{"Couldn't save dictionary file: the current feature table is empty."}),
              boxTexts());
    EXPECT_FALSE(fs::exists(folder / "Roads.dict"));
    EXPECT_EQ("Stop\n", dictionaryTree(folder / "Signs.dict"));
}

TEST_F(Tools, MergingAllWritesEveryTablesFeaturesToOneFile)
{
    loadTable("Roads", {{"Lane", FEATURE_TYPE_LINEAR}});
    loadTable("Signs", {{"Posts", FEATURE_TYPE_CELL, 0, true}, {"Stop", FEATURE_TYPE_CELL}});
    info(1)->biModified = 1;
    // Taken before the save, to check that writing the joined tree leaves the loaded tables
    // separate.
    std::string before = featureTreeOutline();
    fs::path file = temp.path() / "All.dict";
    EXPECT_EQ(0, fte_fileSaveActive(gSettings.featureTableInfoList, wide(file.string()).c_str(), true));
    EXPECT_EQ("Lane\nPosts\n  Stop\n", dictionaryTree(file));
    EXPECT_EQ(before, featureTreeOutline());
    EXPECT_EQ(0, info(1)->biModified);
}

TEST_F(Tools, AFailedWriteAnsweredCancelLeavesTheTableModified)
{
    loadTable("Roads", {{"Lane", FEATURE_TYPE_LINEAR}});
    info()->biModified = 1;
    // A folder that is a plain file: no user can write below it.
    fs::path locked = temp.path() / "locked";
    std::ofstream(locked) << "a file\n";
    // OK retries and Cancel gives up, so the save is attempted twice and the same warning appears
    // twice.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(
        0, fte_fileSaveActive(gSettings.featureTableInfoList, wide((locked / "Roads.dict").string()).c_str(), false));
    std::string expected = "WARNING: The dictionary file could not be saved:\n\n'" + (locked / "Roads.dict").string() +
                           "'\n\nCheck that the file is write enabled and you have the appropriate file permissions "
                           "in this directory.\n\nClick 'OK' when you are ready to retry, or 'Cancel' to abort saving.";
    EXPECT_EQ((std::vector<std::string>{expected, expected}), boxTexts());
    EXPECT_EQ(MSGBOX_OKCANCEL, dgnhost_getMessageBox(0)->boxId);
    // The aborted save also returns 0, so the mark that is still set is what tells that the
    // changes are unsaved.
    EXPECT_EQ(1, info()->biModified);
}

TEST_F(Tools, ASelectionWithAGroupIsWrittenWithItsFeatures)
{
    // Rows: 0 Roads, 1 Kerbs (group), 2 Inner, 3 Outer, 4 Lane.
    loadTable(
        "Roads",
        {{"Kerbs", FEATURE_TYPE_LINEAR, 0, true}, {"Inner", FEATURE_TYPE_LINEAR}, {"Outer", FEATURE_TYPE_LINEAR}});
    // Lane is added by hand because loadTable would place a feature listed after Kerbs inside that
    // group.
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    std::strcpy(body.name, "Lane");
    body.featureType = FEATURE_TYPE_LINEAR;
    feature_addNewUnderFeature(gSettings.featureTableRoot, &body, gSettings.featureTableRoot, 0);
    // The tree has grown since loadTable registered it, so the ids are assigned again before the
    // editor lists the rows.
    featureTable_addListIds(gSettings.featureTableRoot);
    openEditor();
    // Just the group's row is selected; Inner and Outer must come along as its children.
    select({1});
    fs::path chosen = dicts() / "Kerbs only.dict";
    dgnhost_queueFileDialogAnswer(wide(chosen.string()).c_str());
    EXPECT_EQ(0, fte_exportSelectionKeyin(u""));
    EXPECT_EQ("Export Selection as Feature Dictionary", utf8(dgnhost_getFileDialog(0)->title.c_str()));
    // A selection is offered under a numbered name, Roads_001.dict, which differs from the
    // Roads.dict proposed for the whole table.
    EXPECT_EQ((dicts() / "Roads_001.dict").string(), utf8(dgnhost_getFileDialog(0)->startName.c_str()));
    EXPECT_EQ("Kerbs\n  Inner\n  Outer\n", dictionaryTree(chosen));
    EXPECT_EQ(0, info()->biModified);
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Inner\n    Outer\n  Lane\n");
}

TEST_F(Tools, TheMergeMarkToggles)
{
    loadTable("Roads", {{"Lane", FEATURE_TYPE_LINEAR}});
    openEditor();
    EXPECT_EQ(0, fte_toggleExportMergeKeyin(u""));
    // SetUp zeroed the settings, so the first call takes the mark from 0 to 1 and the second back
    // to 0.
    EXPECT_EQ(1, gSettings.dialog.prompts.disabled.iExportMergeDictionaries);
    EXPECT_EQ(0, fte_toggleExportMergeKeyin(u""));
    EXPECT_EQ(0, gSettings.dialog.prompts.disabled.iExportMergeDictionaries);
}
