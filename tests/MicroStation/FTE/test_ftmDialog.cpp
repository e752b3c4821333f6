// The feature table manager dialog and its key-ins on a native discipline:
// what the dialog shows for the selected rows and the branding, the rights
// that keep rows selected, creating, renaming aside, deleting, the cache
// files and the brand key-in.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dgnData.h"
#include "fDict.h"
#include "feature.h"
#include "featureCache.h"
#include "featureTable.h"
#include "ftm.h"
#include "ftmDialog.h"
#include "ftmKeyin.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "repFile.h"
#include "reportDialog.h"
#include "settingsTable.h"
#include "tlList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "toolsSuggestFeature.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

constexpr int MANAGER = FTMDIALOG_ID;
constexpr int LIST = FTMDIALOG_LISTBOX;
constexpr int RADIO_BOX = 59001;

// Each test writes dictionaries into a temporary discipline folder, queues script actions, and
// then opens the manager, which carries them out in order while it is open. Results are read from
// gSettings, the recorded message boxes and the files. The manager returns 0 after OK and 0x8000
// after Cancel.
struct Manager : ::testing::Test
{
    testSupport::TempDir temp{"ftmDialog"};
    std::filesystem::path folder;
    RscFileHandle rsc = nullptr;

    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_resetActiveModel();
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearFileDialogAnswers();
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        // The folder must equal the disciplines directory followed by gSettings.Discipline, both
        // set below; that is how the manager finds the .dict files written here.
        folder = temp.path() / "Disciplines" / "Roads";
        std::filesystem::create_directories(folder);
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.cStandardA, "Std");
        // This name is stamped into the creation text of new tables, which a test below looks for.
        std::strcpy(gSettings.userProfile.fullName, "Ann Example");
        gSettings.biDisciplineLogin = 1;
        tlTChar_copyN(gSettings.config.sDisciplinesDir, wide((temp.path() / "Disciplines").string()).c_str(), 255);
        // In native storage each table is a .dict file in the discipline folder, so the tests can
        // prepare tables and check results on disk.
        gSettings.storageMode = StorageMode_Native;
        gSettings.bGraphicsMode = 1;
        // The base rights let rows be selected freely. Tests add further rights with |= or replace
        // the set to take some away.
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD | USERPRIV_ALLOW_OTHER_TABLES;
        // Keeps the cache files inside the temporary folder. The value ends in a slash, as
        // MicroStation's directory variables do.
        mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide((temp.path() / "cache").string() + "/").c_str(),
                               CFGLEVEL_User);
    }
    void TearDown() override
    {
        // Script and dialogs are cleared before the tables they work on are destroyed.
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        // The loaded tables and the tree of a table being created are separate trees with separate
        // owners in gSettings. Tests that load or create nothing leave these pointers null.
        featureTable_destroyList(&gSettings.featureTableRoot);
        featureTable_destroyList(&gSettings.ftmNewTableTree);
        tlList_destroy(&gSettings.featureTableInfoList);
        tlList_destroy(&gSettings.ftmTableList);
        tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
        tlStringDynamic_free(&gSettings.config.heap.pAllowedTableNames);
        // Configuration variables live outside gSettings, so the memset below would not remove
        // this one.
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
        dgnhost_resetActiveModel();
        // Comes after the calls that free what gSettings points to; clearing it first would lose
        // those pointers.
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // Builds a table in memory, saves it as name.dict and destroys it again, so gSettings sees
    // nothing until the manager reads the folder. Features are named after the table and numbered
    // from 0: "Kerbs" with 2 gives "Kerbs 0" and "Kerbs 1", and 0 gives an empty table.
    void writeDict(const std::string& name, int features, const char* description = "")
    {
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(wide(name).c_str());
        for (int i = 0; i < features; ++i) {
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::snprintf(body.name, sizeof body.name, "%s %d", name.c_str(), i);
            body.featureType = FEATURE_TYPE_LINEAR;
            body.symbology.elmType = 3;
            body.keyinOrder = -1;
            feature_addNewUnderFeature(root, &body, root, 0);
        }
        featureTable_addListIds(root);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cDescrA, description);
        // Fixed stamps instead of the current time, so that tests can compare the shown texts
        // exactly.
        std::strcpy(info.cCreatedA, "Mon Jan  1 10:00:00 2024 by ann.");
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "1.0");
        std::strcpy(info.cIsVORNEXA, "VORNEX=False");
        info.root = root;
        ASSERT_EQ(0, fDict_saveDictionary(&info, wide((folder / (name + ".dict")).string()).c_str(), "Kelvra", 4));
        featureTable_destroyList(&root);
    }
    bool dictExists(const std::string& name) const { return std::filesystem::exists(folder / (name + ".dict")); }
    // Opens the manager for managing tables; the script runs while it is open.
    static int manage() { return ftm_checkFeatureTable(u"Manage", 1, 0, 0, 0, 0, 1, 0); }
    static int choose() { return ftm_checkFeatureTable(nullptr, 0, 0, 0, 0, 0, 1, 0); }
    // The check runs with the manager still open. It may call key-ins that open further dialogs;
    // the actions queued next then serve those dialogs before the manager's own script goes on.
    static void inspect(std::function<void(MSDialog*)> check) { dgnhost_scriptInspect(MANAGER, std::move(check)); }
    static void ok() { dgnhost_scriptPressButton(MANAGER, DITEM_PushButton, 34011); }
    // This is another button than 34012, which create mode shows in place of 34011.
    static void cancel() { dgnhost_scriptPressButton(MANAGER, DITEM_PushButton, -4); }
    // Answers the next radio box with the choice (0 to 3) and OK.
    static void answerRadio(int choice)
    {
        // The choice is added to the id of the first radio button, so choice 1 sets 59401. Both
        // actions must be queued directly after the one that makes the box appear, because the
        // script runs in order.
        dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59400 + choice, u"1");
        dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    }
    // Gives the list's texts from top to bottom, and an empty vector where the dialog has no list
    // or the list no strings.
    static std::vector<std::string> rows(MSDialog* dialog)
    {
        std::vector<std::string> out;
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, LIST);
        StringList* strings = list ? mdlDialog_listBoxGetStrListP(list) : nullptr;
        for (int i = 0; strings && i < mdlStringList_size(strings); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, strings, i);
            out.push_back(utf8(text));
        }
        return out;
    }
    // The loaded tables are siblings linked through next, one root for each table, so this gives
    // their names in loading order.
    static std::vector<std::string> rootNames()
    {
        std::vector<std::string> out;
        for (TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot; root; root = root->next)
            out.push_back(root->settings.name);
        return out;
    }
};

}  // namespace

// A table made from a dictionary takes the file's texts and features, the
// code page and decimal separator of the user's locale (not the file's),
// and the file's path is remembered for the next import.
TEST_F(Manager, ATableFromADictionaryTakesTheFileAndTheUsersLocale)
{
    writeDict("Incoming", 2, "From outside");
    std::u16string path = wide((folder / "Incoming.dict").string());
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    dgnhost_queueFileDialogAnswer(path.c_str());
    FEATURE_TABLE_INFO record{};
    int status = ftm_createTableFromDict(&record, nullptr);
    // Restored before the first assertion on the result, so that a failure cannot leave the German
    // decimal comma in force for later tests.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(0, status);
    EXPECT_STREQ("Incoming", record.cShortNameA);
    EXPECT_STREQ("From outside", record.cDescrA);
    EXPECT_STREQ("Mon Jan  1 10:00:00 2024 by ann.", record.cCreatedA);
    EXPECT_STREQ("Tue Jan  2 10:00:00 2024 by bob.", record.cModifiedA);
    EXPECT_EQ(2, record.iNumFeatures);
    EXPECT_STREQ("de_DE.UTF-8", record.cCodePageA);
    EXPECT_STREQ(",", record.cDecimalA);
    EXPECT_EQ(path, std::u16string(gSettings.sLastDictionaryPath));
    ASSERT_NE(nullptr, record.root);
    // Both pointers lead to the same tree. TearDown frees it through gSettings, so the test must
    // not destroy record.root itself.
    EXPECT_EQ(record.root, gSettings.ftmNewTableTree);
    std::vector<std::string> names;
    for (TLLIB_SYMBOLOGYFEATURE* f = record.root->firstChild; f; f = f->next)
        names.push_back(f->settings.name);
    EXPECT_EQ((std::vector<std::string>{"Incoming 0", "Incoming 1"}), names);
}

// Two of the 22-character names and the separator take 46 characters, and the third would bring
// that to 70. The text therefore ends after the second name, at a comma and not inside a name,
// while the counts still cover all three rows: 2 + 1 + 3 = 6 features.
TEST_F(Manager, SeveralSelectedRowsShowTheirNamesCutAtACommaAndTheirFeatures)
{
    writeDict("Carriageway_Markings_A", 2);
    writeDict("Carriageway_Markings_B", 1);
    writeDict("Carriageway_Markings_C", 3);
    dgnhost_scriptSelectRows(MANAGER, LIST, {0, 1, 2});
    inspect([](MSDialog* dialog) {
        EXPECT_STREQ("Carriageway_Markings_A, Carriageway_Markings_B", gSettings.dialog.ftm.selected.cShortNameA);
        EXPECT_EQ(6, gSettings.dialog.ftm.selected.iNumFeatures);
        EXPECT_EQ(3, gSettings.dialog.ftm.iNumSelected);
        // With several rows selected, button 34071 is hidden and 34010 stays.
        EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_PushButton, 34071)->visible);
        EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_PushButton, 34010)->visible);
        EXPECT_EQ("Manage", utf8(dialog->title.c_str()));
    });
    // With a single row the fields show that table's own texts again, such as its modified stamp,
    // instead of the joined names.
    dgnhost_scriptSelectRows(MANAGER, LIST, {1});
    inspect([](MSDialog*) {
        EXPECT_STREQ("Carriageway_Markings_B", gSettings.dialog.ftm.selected.cShortNameA);
        EXPECT_STREQ("Tue Jan  2 10:00:00 2024 by bob.", gSettings.dialog.ftm.selected.cModifiedA);
        EXPECT_EQ(1, gSettings.dialog.ftm.selected.iNumFeatures);
    });
    // Replaces the selection, so OK loads the first and third table and leaves out the second.
    dgnhost_scriptSelectRows(MANAGER, LIST, {0, 2});
    ok();
    ASSERT_EQ(0, manage());
    EXPECT_EQ((std::vector<std::string>{"Carriageway_Markings_A", "Carriageway_Markings_C"}), rootNames());
}

// Kerbs is the user's locked table and sorts into row 0. The script selects row 1, Signs, but
// without the right to choose other tables the selection falls back to row 0.
TEST_F(Manager, WithoutTheRightsOnlyForcedRowsStaySelected)
{
    writeDict("Kerbs", 1);
    writeDict("Signs", 1);
    gSettings.userProfile.privileges = USERPRIV_LOCK_FEATURE_TABLES;
    std::strcpy(gSettings.userProfile.lockedFeatureTables, "Kerbs");
    gSettings.ftmForceLockedTables = 1;
    dgnhost_scriptSelectRows(MANAGER, LIST, {1});
    inspect([](MSDialog* dialog) { EXPECT_EQ((std::vector<int>{0}), dgnhost_listSelectedRows(dialog, LIST)); });
    cancel();
    EXPECT_EQ(0x8000, choose());

    // With the right to choose other tables the selection is free.
    gSettings.ftmForceLockedTables = 0;
    // The right is added and the forcing is switched off together; row 1 then stays selected.
    gSettings.userProfile.privileges = USERPRIV_LOCK_FEATURE_TABLES | USERPRIV_ALLOW_OTHER_TABLES;
    dgnhost_scriptSelectRows(MANAGER, LIST, {1});
    inspect([](MSDialog* dialog) { EXPECT_EQ((std::vector<int>{1}), dgnhost_listSelectedRows(dialog, LIST)); });
    cancel();
    EXPECT_EQ(0x8000, choose());
}

// Choice 1 in the radio box makes the new table from a dictionary, whose path is queued as the
// file dialog's answer. Its tree waits in ftmNewTableTree until the table is created or, as here,
// the edit is cancelled.
TEST_F(Manager, CreateModeDisablesTheListAndCancelFreesTheDictionaryTree)
{
    writeDict("Kerbs", 1);
    writeDict("Source", 4, "From a file");
    dgnhost_queueFileDialogAnswer(wide((folder / "Source.dict").string()).c_str());
    inspect([](MSDialog*) { ftm_createTableKeyin(nullptr); });
    answerRadio(1);
    inspect([](MSDialog* dialog) {
        EXPECT_EQ(1, gSettings.ftmEditMode);
        EXPECT_NE(nullptr, gSettings.ftmNewTableTree);
        EXPECT_STREQ("Source", gSettings.dialog.ftm.selected.cShortNameA);
        EXPECT_STREQ("From a file", gSettings.dialog.ftm.selected.cDescrA);
        EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_ListBox, LIST)->enabled);
        // The same button starts and confirms a creation: its label changes from Create to OK in
        // create mode and back again afterwards. The tilde marks the access key.
        EXPECT_EQ(u"~OK", dgnhost_findItem(dialog, DITEM_PushButton, 34009)->label);
        EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_PushButton, 34011)->visible);
        EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_PushButton, 34012)->visible);
        // Ends create mode but not the manager: the pending tree is freed and the list can be used
        // again.
        ftm_cancelEditKeyin(nullptr);
        EXPECT_EQ(0, gSettings.ftmEditMode);
        EXPECT_EQ(nullptr, gSettings.ftmNewTableTree);
        EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_ListBox, LIST)->enabled);
        EXPECT_EQ(u"~Create", dgnhost_findItem(dialog, DITEM_PushButton, 34009)->label);
    });
    cancel();
    EXPECT_EQ(0x8000, manage());
    // Nothing left in the queue means that each scripted action found the dialog it was meant for.
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
}

// The create key-in runs twice: first to enter create mode, then to confirm the name typed in
// between. Since "Roads" exists, the second run asks again, and choice 0 moves the old table to
// "Roads_002".
TEST_F(Manager, CreatingAnExistingNameRenamesTheExistingTableAside)
{
    writeDict("Roads", 2);
    inspect([](MSDialog*) { ftm_createTableKeyin(nullptr); });
    answerRadio(0);
    dgnhost_scriptSetValue(MANAGER, DITEM_Text, 36220, u"Roads");
    inspect([](MSDialog*) { ftm_createTableKeyin(nullptr); });
    answerRadio(0);
    inspect([](MSDialog* dialog) {
        EXPECT_EQ(0, gSettings.ftmEditMode);
        EXPECT_EQ((std::vector<std::string>{"Roads", "Roads_002"}), rows(dialog));
        // The new table is the one left selected, not the renamed one.
        EXPECT_EQ((std::vector<int>{0}), dgnhost_listSelectedRows(dialog, LIST));
    });
    cancel();
    EXPECT_EQ(0x8000, manage());
    EXPECT_TRUE(dictExists("Roads"));
    EXPECT_TRUE(dictExists("Roads_002"));
    char description[256] = {}, created[128] = {}, modified[128] = {}, line1[256] = {}, version[64] = {},
         flags[64] = {}, codepage[64] = {}, decimal[8] = {};
    // The count starts at -1, so that a value which was not filled in cannot pass for the empty
    // table's 0.
    int format = 0, lines = 0, count = -1, checksum = 0;
    ASSERT_EQ(0, fDict_getFileInfo(wide((folder / "Roads_002.dict").string()).c_str(), description, created, modified,
                                   line1, &format, &lines, &count, version, flags, codepage, decimal, &checksum));
    // The 2 features show that the renamed file is the old table; the 0 below shows that "Roads"
    // is the new, empty one.
    EXPECT_EQ(2, count);
    ASSERT_EQ(0, fDict_getFileInfo(wide((folder / "Roads.dict").string()).c_str(), description, created, modified,
                                   line1, &format, &lines, &count, version, flags, codepage, decimal, &checksum));
    EXPECT_EQ(0, count);
    EXPECT_NE(std::string::npos, std::string(created).find(" by Ann Example.")) << created;
}

// Renaming a native table writes its dictionary under the new name and
// removes the old one, never the one just written: a change of letter case
// alone leaves one dictionary, under the new name, with every feature.
TEST_F(Manager, RenamingANativeTableLeavesOneDictionaryUnderTheNewName)
{
    // One truly different name and two that differ in case alone. On a file system that ignores
    // case, "ROADS.dict" and "Roads.dict" are one file, so removing the old name there would
    // delete the table just saved.
    const struct
    {
        const char* newName;
    } cases[] = {{"Lanes"}, {"ROADS"}, {"roads"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newName);
        // Each case starts from an empty folder, without the files and backups of the case before.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        writeDict("Roads", 2);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, "Roads");
        EXPECT_EQ(0, ftm_renameFeatureTable(&info, nullptr, c.newName, "Roads", "Renamed roads"));
        std::vector<std::string> files;  // the dictionaries (the folder also holds the backups' folder)
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path().filename().string());
        // Compares the names as the folder lists them. A plain check for existence would accept
        // either spelling where case is ignored.
        EXPECT_EQ((std::vector<std::string>{std::string(c.newName) + ".dict"}), files);
        char description[256] = {}, created[128] = {}, modified[128] = {}, line1[256] = {}, version[64] = {},
             flags[64] = {}, codepage[64] = {}, decimal[8] = {};
        int format = 0, lines = 0, count = -1, checksum = 0;
        ASSERT_EQ(0, fDict_getFileInfo(wide((folder / (std::string(c.newName) + ".dict")).string()).c_str(),
                                       description, created, modified, line1, &format, &lines, &count, version, flags,
                                       codepage, decimal, &checksum));
        EXPECT_EQ(2, count);
        EXPECT_STREQ("Renamed roads", description);
        // The caller's record is brought up to date with the new name as well.
        EXPECT_STREQ(c.newName, info.cShortNameA);
    }
}

// The space makes "Roads And" invalid. The key-in reports it and stays in create mode, so the user
// can correct the name; the test then leaves that mode itself before it cancels the manager.
TEST_F(Manager, AnInvalidNameKeepsCreateModeWithTheRuleMessage)
{
    writeDict("Kerbs", 1);
    inspect([](MSDialog*) { ftm_createTableKeyin(nullptr); });
    answerRadio(0);
    dgnhost_scriptSetValue(MANAGER, DITEM_Text, 36220, u"Roads And");
    inspect([](MSDialog*) {
        ftm_createTableKeyin(nullptr);
        EXPECT_EQ(1, gSettings.ftmEditMode);
        ftm_cancelEditKeyin(nullptr);
    });
    cancel();
    manage();
    // Exactly one box: neither cancelling the edit nor closing the manager adds another.
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ("Table Name 'Roads And' is invalid.\n\nFeature Table names can not contain a space.", boxTexts()[0]);
}

// The first run loads all four tables; the second deletes rows 1 and 2 (Kerbs and Signs) and then
// the last row (Walls), checking rows and selection after each deletion.
TEST_F(Manager, DeletingTwoLoadedTablesUnloadsBothAndDeletingTheLastRowSelectsTheNewLast)
{
    for (const char* name : {"Edges", "Kerbs", "Signs", "Walls"})
        writeDict(name, 1);
    gSettings.dialog.ftm.selected = {};
    dgnhost_scriptSelectRows(MANAGER, LIST, {0, 1, 2, 3});
    ok();
    ASSERT_EQ(0, choose());
    ASSERT_EQ((std::vector<std::string>{"Edges", "Kerbs", "Signs", "Walls"}), rootNames());

    dgnhost_scriptSelectRows(MANAGER, LIST, {1, 2});
    // Message box answers have a queue of their own, separate from the dialog script, so this only
    // has to be queued before the deletion asks.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    inspect([](MSDialog* dialog) {
        EXPECT_EQ(0, ftm_deleteTablesKeyin(nullptr));
        EXPECT_EQ((std::vector<std::string>{"Edges", "Walls"}), rows(dialog));
        // With rows 1 and 2 gone, the selection moves to the row that took their place, now Walls.
        EXPECT_EQ((std::vector<int>{1}), dgnhost_listSelectedRows(dialog, LIST));
    });
    // Accepts a radio box during the deletion of the two tables, with its preset choice. No such
    // answer is queued for the single table deleted next.
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    dgnhost_scriptSelectRows(MANAGER, LIST, {1});
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    inspect([](MSDialog* dialog) {
        EXPECT_EQ(0, ftm_deleteTablesKeyin(nullptr));
        EXPECT_EQ((std::vector<std::string>{"Edges"}), rows(dialog));
        // Row 1 was the last one, so nothing moves up into its place and the new last row, 0, is
        // selected.
        EXPECT_EQ((std::vector<int>{0}), dgnhost_listSelectedRows(dialog, LIST));
    });
    cancel();
    // Cancel closes the manager but does not undo the deletions: the files are gone and the tables
    // unloaded by the time it is pressed.
    EXPECT_EQ(0x8000, manage());
    EXPECT_EQ((std::vector<std::string>{"Edges"}), rootNames());
    ASSERT_EQ(1, tlList_getSize(gSettings.featureTableInfoList));
    // Members of a tlList are counted from 1, so index 1 is the single record left.
    EXPECT_STREQ(
        "Edges",
        static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1))->cShortNameA);
    EXPECT_FALSE(dictExists("Kerbs"));
    EXPECT_FALSE(dictExists("Walls"));
    std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(3u, texts.size());
    // Several tables are listed in one question and followed by a count; a single table gets its
    // own question and no closing message.
    EXPECT_EQ("Delete 2 feature tables: Kerbs, Signs", texts[0]);
    EXPECT_EQ("2 feature tables deleted.", texts[1]);
    EXPECT_EQ("Delete Feature Table 'Walls' ?\n\nNote that this operation can not be undone.", texts[2]);
}

// A brand of the active discipline appears in the first line with its tables in the second. A
// brand of another discipline or of a database leaves the first line at the active discipline and
// names itself in the second. The tables come from the brand: Signs is listed although it has no
// dictionary here.
TEST_F(Manager, BrandingLinesFollowTheModelsBranding)
{
    writeDict("Kerbs", 1);
    struct Case
    {
        const TChar* discipline;
        const TChar* database;
        const char* first;
        const char* second;
    } cases[] = {
        {nullptr, nullptr, "Active discipline: 'Roads'", ""},
        {u"Roads", nullptr, "Branded with discipline: 'Roads'", "Kerbs,Signs"},
        {u"Rail", nullptr, "Active discipline: 'Roads'", "Branded with Rail: Kerbs,Signs"},
        {nullptr, u"RoadsDb", "Active discipline: 'Roads'", "Branded with RoadsDb: Kerbs,Signs"},
    };
    for (const Case& c : cases) {
        // All cases use the same model, so the brand of the case before has to go first; the first
        // case then runs unbranded.
        dgnData_deleteAllDisciplineDataInDGN();
        if (c.discipline || c.database) {
            ASSERT_EQ(
                0, dgnData_storeDisciplineInDGN(u"Std", c.discipline, c.database, u"Kerbs,Signs", u"1.0", u"m", u"c"));
        }
        // Capturing c by reference is sound because the check runs inside manage(), within the
        // same pass of the loop.
        inspect([&c](MSDialog*) {
            EXPECT_STREQ(c.first, gSettings.dialog.ftm.cDatabaseStringA);
            EXPECT_STREQ(c.second, gSettings.dialog.ftm.cBrandedTablesStringA);
        });
        cancel();
        manage();
    }
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
}

// The deletion leaves the tables themselves in the list and marks their records as having no cache
// file. One message counts both files instead of one message for each.
TEST_F(Manager, DeletingTheCacheOfTwoTablesCountsThemAndMarksThem)
{
    writeDict("Kerbs", 1);
    writeDict("Signs", 1);
    for (const char* name : {"Kerbs", "Signs"}) {
        TChar path[512] = {};
        // The path is built from the standard, discipline and storage mode set in SetUp, so that
        // the manager looks for the cache files in the same place.
        fDict_getCachePath(path, u"Std", u"", u"Roads", StorageMode_Native, wide(name).c_str(), u"DICT", true);
        // The temporary stream closes the file at the end of this statement, before the manager
        // runs. An ofstream creates no folders, so the cache folder has to exist by now.
        std::ofstream(utf8(path)) << "cache";
    }
    dgnhost_scriptSelectRows(MANAGER, LIST, {0, 1});
    inspect([](MSDialog*) {
        ftm_deleteCacheKeyin(nullptr);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_STREQ(
                "[Cache file not found]",
                static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.ftmTableList, i))->cCacheCreatedA);
        }
    });
    cancel();
    manage();
    EXPECT_EQ((std::vector<std::string>{"2 cache files deleted."}), boxTexts());
}

// The user has the right to brand and Kerbs is allowed, so the refusal comes from the other two
// tables. One table that is not allowed stops the whole brand, and the message names Signs and
// Walls but not Kerbs.
TEST_F(Manager, BrandKeyinRefusesTablesTheWorkspaceDoesNotAllow)
{
    writeDict("Kerbs", 1);
    writeDict("Signs", 1);
    writeDict("Walls", 1);
    gSettings.userProfile.privileges |= USERPRIV_BRAND;
    tlStringDynamic_listAppendExt(&gSettings.config.heap.pAllowedTableNames, u",", nullptr, false, u"Kerbs");
    dgnhost_scriptSelectRows(MANAGER, LIST, {0, 1, 2});
    inspect([](MSDialog*) { EXPECT_EQ(0x8000, ftm_brandKeyin(nullptr)); });
    cancel();
    manage();
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ("ERROR: Cannot brand due to the selection of tables not allowed in this workspace. Disallowed tables "
              "include:\n\nSigns\nWalls",
              boxTexts()[0]);
    TChar* tables = nullptr;
    // A status other than 0 shows that no brand was written, not even for the allowed table.
    EXPECT_NE(0, dgnData_readDisciplineFromDGN(nullptr, nullptr, nullptr, nullptr, &tables, nullptr, nullptr, nullptr,
                                               nullptr));
    tlStringDynamic_free(&tables);
}

// The descriptions sort opposite to the names, "Arrows" (Beta) before "Zebra crossings" (Alpha),
// so each key-in turns the two rows around.
TEST_F(Manager, OrderKeyinsKeepTheSelectedNames)
{
    writeDict("Alpha", 1, "Zebra crossings");
    writeDict("Beta", 1, "Arrows");
    dgnhost_scriptSelectRows(MANAGER, LIST, {0});
    inspect([](MSDialog* dialog) {
        ASSERT_EQ((std::vector<std::string>{"Alpha", "Beta"}), rows(dialog));
        ftm_orderByDescriptionKeyin(nullptr);
        EXPECT_EQ((std::vector<std::string>{"Beta", "Alpha"}), rows(dialog));
        // Alpha moved from row 0 to row 1 and the selection moved with it; keeping the row number
        // would have selected Beta.
        EXPECT_EQ((std::vector<int>{1}), dgnhost_listSelectedRows(dialog, LIST));
        EXPECT_STREQ("Alpha", gSettings.dialog.ftm.selected.cShortNameA);
        ftm_orderByNameKeyin(nullptr);
        EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), rows(dialog));
        EXPECT_EQ((std::vector<int>{0}), dgnhost_listSelectedRows(dialog, LIST));
    });
    cancel();
    manage();
}

// The first import keeps the name "Roads"; the second finds it taken and becomes "Roads1". Here
// the incoming table gives way, whereas creating a table under an existing name moves the old one
// aside.
TEST_F(Manager, ImportingADictionaryTwiceNamesTheSecondTableWithANumber)
{
    writeDict("Kerbs", 1);
    // The source lies outside the discipline folder, so "Roads" is not among the manager's rows
    // before the first import.
    std::filesystem::create_directories(temp.path() / "incoming");
    {
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Roads");
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, "Roads");
        std::strcpy(info.cDescrA, "Imported roads");
        std::strcpy(info.cCreatedA, "Mon Jan  1 10:00:00 2024 by ann.");
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cIsVORNEXA, "VORNEX=False");
        info.root = root;
        ASSERT_EQ(0, fDict_saveDictionary(&info, wide((temp.path() / "incoming" / "Roads.dict").string()).c_str(),
                                          "Kelvra", 4));
        featureTable_destroyList(&root);
    }
    std::u16string file = wide((temp.path() / "incoming" / "Roads.dict").string());
    // Queues one file answer and one key-in for each import. Both queues keep their order, so each
    // import takes one answer with the same path.
    for (int i = 0; i < 2; ++i) {
        dgnhost_queueFileDialogAnswer(file.c_str());
        inspect([](MSDialog*) { EXPECT_EQ(0, ftm_importDictionariesKeyin(nullptr)); });
    }
    inspect([](MSDialog* dialog) { EXPECT_EQ((std::vector<std::string>{"Kerbs", "Roads", "Roads1"}), rows(dialog)); });
    cancel();
    manage();
    EXPECT_TRUE(dictExists("Roads"));
    EXPECT_TRUE(dictExists("Roads1"));
    EXPECT_EQ((std::vector<std::string>{"Successfully imported 1 Dictionary Files.",
                                        "Successfully imported 1 Dictionary Files."}),
              boxTexts());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
}

// The key-in works without the manager. Spaces around the list of names are dropped, and the names
// go both into gSettings and into the job of an open report generator, replacing its "Kerbs".
TEST_F(Manager, LoadKeyinWithNamesLoadsExactlyThose)
{
    writeDict("Kerbs", 1);
    writeDict("Signs", 2);
    writeDict("Walls", 1);
    // An open report generator takes the loaded tables as its job's.
    const DialogItemDefinition items[] = {{DITEM_Text, 1, nullptr, nullptr, 0, 0, 100, 12, 0, 0}};
    ASSERT_EQ(SUCCESS, dgnhost_defineDialog(32, u"Report Generator", items, 1));
    MSDialog* generator = mdlDialog_open(nullptr, 32);
    // Makes this plain dialog count as the open report generator. It has to be set before the load
    // and is taken back right after it, so no later code meets the pointer.
    reportDialog_setStandIn(generator);
    repFile_jobState().featureTables = u"Kerbs";
    ASSERT_EQ(0, ftm_loadTablesKeyin(u" Signs,Walls "));
    reportDialog_setStandIn(nullptr);
    EXPECT_EQ((std::vector<std::string>{"Signs", "Walls"}), rootNames());
    EXPECT_STREQ("Signs,Walls", gSettings.cLoadedTablesP);
    EXPECT_EQ(u"Signs,Walls", repFile_jobState().featureTables);
    // No manager was opened along the way; a list of names is enough.
    EXPECT_EQ(nullptr, ftmDialog_find());
    // The job state is kept outside gSettings, so TearDown would not clear it.
    repFile_jobState().featureTables.clear();
}

TEST_F(Manager, WaitingSuggestionsAreOfferedForReviewBeforeTheChoice)
{
    writeDict("Kerbs", 1);
    writeDict("Suggested_Features", 2);
    gSettings.userProfile.privileges |= USERPRIV_SUGGEST_FEATURES;
    // Uses the general call because inspect() is tied to the manager, and this question comes
    // before the manager opens.
    dgnhost_scriptInspect(RADIO_BOX, [](MSDialog* box) {
        EXPECT_EQ("One or more users have suggested new features to be added to the feature tables. Would you like "
                  "to review these suggested features now?",
                  utf8(dgnhost_itemShownText(box, DITEM_MLText, 59300).c_str()));
    });
    // Ticks the box that stops the question from coming back; the preset radio choice is left
    // alone and leads to the review.
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    // The review (dialog 80) is left with Cancel, then the manager.
    dgnhost_scriptPressButton(80, DITEM_PushButton, 2);
    cancel();
    EXPECT_EQ(0x8000, ftm_checkFeatureTable(nullptr, 0, 0, 1, 1, 1, 1, 0));
    std::vector<int> dialogs;
    for (const DialogRunRecord& run : dgnhost_getDialogRuns())
        dialogs.push_back(run.dialogId);
    // The order matters: question, review, manager. Cancelling the review does not cancel the
    // choice of tables.
    EXPECT_EQ((std::vector<int>{RADIO_BOX, 80, MANAGER}), dialogs);
    EXPECT_EQ(1, gSettings.reviewSuggestionsNotAgain);
    // Not asked again.
    cancel();
    EXPECT_EQ(0x8000, ftm_checkFeatureTable(nullptr, 0, 0, 1, 1, 1, 1, 0));
    // Three runs from the first call and one from the second, the manager alone.
    EXPECT_EQ(4u, dgnhost_getDialogRuns().size());
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
}

// Branding on OK is set up with the brand right, the biAutoBrand setting and the configuration
// variable, on a model without a brand. The model then carries the discipline and just the table
// chosen, Signs from row 1.
TEST_F(Manager, OkBrandsAnUnbrandedModelAutomatically)
{
    writeDict("Kerbs", 1);
    writeDict("Signs", 1);
    gSettings.userProfile.privileges |= USERPRIV_BRAND;
    gSettings.dialog.ftm.biAutoBrand = 1;
    mdlSystem_defineCfgVar(u"_TRELVAMOND_BRANDING_AUTO", u"1", CFGLEVEL_User);
    dgnhost_scriptSelectRows(MANAGER, LIST, {1});
    ok();
    ASSERT_EQ(0, choose());
    // Removed here because TearDown deletes only the cache variable, and this one would make later
    // tests brand as well.
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_BRANDING_AUTO");
    TChar *discipline = nullptr, *tables = nullptr;
    ASSERT_EQ(0, dgnData_readDisciplineFromDGN(nullptr, nullptr, &discipline, nullptr, &tables, nullptr, nullptr,
                                               nullptr, nullptr));
    EXPECT_EQ("Roads", utf8(discipline));
    EXPECT_EQ("Signs", utf8(tables));
    // The strings read from the model belong to the caller and have to be freed.
    tlStringDynamic_free(&discipline);
    tlStringDynamic_free(&tables);
}

// The stored suggestions table loaded by a user with the suggest-features
// right, its record's version "1.4".
struct Suggestions : Manager
{
    // Points into gSettings.featureTableInfoList, which owns the record; it is valid until
    // TearDown destroys that list.
    FEATURE_TABLE_INFO* info = nullptr;

    void SetUp() override
    {
        // The override replaces the base version, so the base has to be called first: writeDict
        // needs the folder it creates.
        Manager::SetUp();
        writeDict("Suggested_Features", 1);
        gSettings.userProfile.privileges |= USERPRIV_SUGGEST_FEATURES;
        ASSERT_EQ(0, ftm_loadTablesKeyin(u"Suggested_Features"));
        info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
        ASSERT_NE(nullptr, info);
        // Changes the record in memory alone. The file still says "1.0" from writeDict, so the
        // tests can tell which of the two versions an export starts from.
        std::strcpy(info->cVersionA, "1.4");
    }
};

// The export raises the record's "1.4" and writes "1.5"; starting from the file's "1.0" it would
// have given "1.1". Without the suggest-features right the same call answers 0x8000.
TEST_F(Suggestions, SuggestionsTableIsWrittenWithItsMinorVersionRaised)
{
    ASSERT_EQ(0, ftm_exportSuggestionsTable());
    char description[256] = {}, created[128] = {}, modified[128] = {}, line1[256] = {}, version[64] = {},
         flags[64] = {}, codepage[64] = {}, decimal[8] = {};
    int format = 0, lines = 0, count = -1, checksum = 0;
    ASSERT_EQ(0, fDict_getFileInfo(wide((folder / "Suggested_Features.dict").string()).c_str(), description, created,
                                   modified, line1, &format, &lines, &count, version, flags, codepage, decimal,
                                   &checksum));
    EXPECT_STREQ("1.5", version);
    gSettings.userProfile.privileges &= ~USERPRIV_SUGGEST_FEATURES;
    EXPECT_EQ(0x8000, ftm_exportSuggestionsTable());
}

// The suggestions' own export answers 0 where there is nothing it may
// write: no suggest-features right, or no suggestions table loaded; the
// stored file and the record's version stay as they were.
TEST_F(Suggestions, TheSuggestionsExportWithoutRightOrTableWritesNothing)
{
    const std::filesystem::path file = folder / "Suggested_Features.dict";
    // Reads the whole file in binary, so the comparison covers every byte, including the stamps
    // and the version.
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    gSettings.userProfile.privileges &= ~USERPRIV_SUGGEST_FEATURES;
    // The table is present but the right is missing. The answer is 0 here, unlike the 0x8000 of
    // ftm_exportSuggestionsTable in the same situation.
    EXPECT_EQ(0, toolsSuggestFeature_exportSuggestions(gSettings.featureTableRoot));
    EXPECT_STREQ("1.4", info->cVersionA);
    gSettings.userProfile.privileges |= USERPRIV_SUGGEST_FEATURES;
    // The other way round: the right is back, but there is no table to search.
    EXPECT_EQ(0, toolsSuggestFeature_exportSuggestions(nullptr));
    EXPECT_STREQ("1.4", info->cVersionA);
    // One comparison at the end covers both calls, since either of them writing would have changed
    // the file.
    EXPECT_EQ(before, bytes());
}
