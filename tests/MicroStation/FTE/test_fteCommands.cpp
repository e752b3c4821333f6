// The editor's data commands driven through dialog 1: adding features and
// groups, a template's options, the tag requirements chosen and edited in
// the list selection box, the export of the changed tables to the
// database, the chains a cut and paste moves, and the elements selected by
// the chosen features.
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

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "dialog.h"
#include "dlmSystem.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "fte.h"
#include "fteAdd.h"
#include "fteDialog.h"
#include "fteExport.h"
#include "fteFind.h"
#include "fteItems.h"
#include "fteTags.h"
#include "ftm.h"
#include "ftmHtml.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlCExpression.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlElement.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlSystemCfg.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "msWindow.h"
#include "settingsTable.h"
#include "tlDBWin.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"
#include "tlTChar.h"
#include "toolsFeature.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// The commands under test take their input from two shared places: the rows selected in this list,
// and symbologyDialog, the buffer that selecting a row fills from its feature. A test therefore
// opens the editor, selects rows, then writes its edits to the buffer and calls the key-in
// function; edits written before the selection would be overwritten by it. Boxes that a command
// opens are answered by scripts and answers queued before the call.
constexpr int LIST = FTEDIALOG_LISTBOX;
constexpr int BOX_LIST = 59800;  // the list of the list selection box

// The Roads table: Kerbs (a group holding Inner), Lane, Verge, in the open
// editor over database storage (no lock files). Rows: 0 Roads, 1 Kerbs,
// 2 Inner, 3 Lane, 4 Verge.
struct Commands : ::testing::Test
{
    testSupport::TempDir temp{"fteCommands"};
    RscFileHandle rsc = nullptr;
    MSDialog* editor = nullptr;
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;

    void SetUp() override
    {
        // The settings and the dialog buffer are globals shared by all tests in the process.
        // Clearing them comes first, because the memset would wipe the discipline, user and
        // storage settings assigned further down.
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        // Queued scripts and answers outlive the test that queued them. A leftover one would be
        // taken by the first dialog of the next test and answer the wrong question.
        dgnhost_clearScript();
        feature_promptMultiDeleteFlag(0, true);
        // An ASSERT inside a helper leaves only that helper. The wrapper makes a failure in it end
        // SetUp too, so nothing below runs without the plugin's resource file.
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.userProfile.fullName, "Ann Example");
        gSettings.biDisciplineLogin = 1;
        gSettings.storageMode = StorageMode_Database;
        gSettings.bGraphicsMode = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        // The cache is kept inside the test's own folder. The value ends with a slash because it
        // is a folder path to which names are added.
        mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide((temp.path() / "cache").string() + "/").c_str(),
                               CFGLEVEL_User);
        fteDialog_setOpenedReadOnly(false);
        root = loadTable("Roads", {"Kerbs", "Lane", "Verge"});
        TLLIB_SYMBOLOGYFEATURE* group = root->firstChild;
        // Kerbs is loaded as a plain feature and becomes a group here. It is also opened, so that
        // Inner has a visible row: Kerbs 1, Inner 2, Lane 3, Verge 4.
        group->flags |= FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;
        TLLIB_SYMBOLOGYDIALOG body;
        // The settings body is a plain C structure with indeterminate contents. Zeroing it leaves
        // all option toggles off, so a test starts with just the options it switches on itself.
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, "Inner");
        body.featureType = FEATURE_TYPE_LINEAR;
        feature_addNewUnderFeature(root, &body, group, 0);
        // Called after Inner is linked in, so that the pass over the tables meets the complete
        // tree.
        featureTable_addListIds(gSettings.featureTableRoot);
    }
    void TearDown() override
    {
        // The open editor is asked for by the plugin's own accessor, since some tests fail or end
        // before they set the editor member. It has to close before the tables go, because its
        // list rows refer to the features destroyed below.
        if (MSDialog* open = fteDialog_getDBP())
            mdlDialog_close(open);
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        // The lists are destroyed through the pointers held in gSettings, so this has to come
        // before the memset at the end, which would lose them.
        featureTable_destroyList(&gSettings.featureTableRoot);
        featureTable_destroyList(&gSettings.featureTableUndoCopy);
        tlList_destroy(&gSettings.featureTableInfoList);
        fteDialog_setOpenedReadOnly(false);
        // Configuration variables are process-wide and would still name a folder that is removed
        // with this fixture. Both are deleted here, whether or not the test defined the exporter
        // one.
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_HTMLEXPORT_EXEFILE");
        mdlSelect_freeAll();
        dgnhost_resetAbort();
        dgnhost_resetActiveModel();
        std::memset(&gSettings, 0, sizeof(gSettings));
    }

    // Builds a table whose features are all linear and sit directly under the root in the given
    // order. It then registers the table twice: in the chain the editor shows and in the info list
    // that carries the modified flag. Both entries are needed, since the commands look at the tree
    // and at the flag.
    TLLIB_SYMBOLOGYFEATURE* loadTable(const std::string& name, const std::vector<std::string>& features)
    {
        TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(wide(name).c_str());
        for (const std::string& feature : features) {
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            // A name longer than the field is cut and still terminated, so it cannot run into the
            // fields behind it.
            std::snprintf(body.name, sizeof body.name, "%s", feature.c_str());
            body.featureType = FEATURE_TYPE_LINEAR;
            body.keyinOrder = -1;
            feature_addNewUnderFeature(table, &body, table, 0);
        }
        fteTest_appendTable(table);
        // SetUp zeroes gSettings, so the first table loaded creates the list and later ones join
        // it.
        if (!gSettings.featureTableInfoList)
            gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::snprintf(info.cShortNameA, sizeof info.cShortNameA, "%s", name.c_str());
        info.root = table;
        // Index -1 appends at the end. Roads, loaded in SetUp, is therefore info(1), and a table a
        // test loads afterwards, such as Rail, is info(2).
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        return table;
    }
    // Positions in this list count from 1, unlike the rows of the list box, which count from 0.
    // The default is Roads.
    FEATURE_TABLE_INFO* info(int index = 1)
    {
        return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, index));
    }
    void openEditor()
    {
        editor = mdlDialog_open(rsc, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);
    }
    void select(const std::vector<int>& rows) { ASSERT_EQ(dgnhost_selectListRows(editor, LIST, rows), SUCCESS); }
    std::vector<int> selected() { return dgnhost_listSelectedRows(editor, LIST); }
    // Takes the dotted path from the table name down, such as "Roads.Kerbs.Inner". The path is
    // resolved at the time of the call, so a feature that a paste has moved has to be looked up by
    // its new path.
    TLLIB_SYMBOLOGYFEATURE* byName(const char* path)
    {
        return feature_getByFullName(gSettings.featureTableRoot, wide(path).c_str(), true, true);
    }
    // A fresh SQLite database attached, a design open and one feature of
    // Roads edited in the editor, which marks Roads modified.
    void editRoadsForExport(const char* database)
    {
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase(database)).c_str()));
        openDesign("file kind=design\n", "");
        openEditor();
        select({3});
        // Stands for typing in the dialog: the text goes to the buffer, and saveChanges carries it
        // to the selected feature. The row is selected first, because selecting refills the
        // buffer.
        std::strcpy(symbologyDialog.description, "Edited");
        fteDialog_saveChanges();
        // The export takes modified tables only, so without this flag the tests that follow would
        // pass or fail for the wrong reason.
        ASSERT_EQ(info(1)->biModified, 1);
    }
    // A design file whose model holds the given file line and elements.
    void openDesign(const std::string& fileLine, const std::string& elements)
    {
        // The stream is a temporary object, so the file is flushed and closed at the end of this
        // statement, before the host opens it below. The caller's file line must bring its own
        // line break. Elements name their level by number: 65 is Roads, 66 is Walls.
        std::ofstream(temp.path() / "plan.dgn.txt") << "dgnhost design file 1\n"
                                                    << fileLine
                                                    << "model 0 \"Plan\" type=design 3d=0\n"
                                                       "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                                       "precision=103 origin=0,0,0\n"
                                                       "level 64 \"Default\" code=0\n"
                                                       "level 65 \"Roads\" code=1\n"
                                                       "level 66 \"Walls\" code=2\n"
                                                    << elements << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp.path() / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
    }
};

// The outline of the untouched fixture, two spaces for each depth. Tests of a refused or cancelled
// command compare against it to show that the tree did not change.
const char* const START = "Roads\n  Kerbs\n    Inner\n  Lane\n  Verge\n";

// ---- add feature and add group -------------------------------------------------------------

TEST_F(Commands, AddingAfterAFeatureCopiesTheEditedSettingsAndSelectsTheNewRowWithTheNameFocused)
{
    openEditor();
    select({3});
    // The edit is left unsaved in the buffer. Finding it in the new feature shows that the command
    // copies what the dialog holds at that moment.
    std::strcpy(symbologyDialog.description, "Edited copy");
    fte_addFeatureKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Inner\n  Lane\n  Lane\n  Verge\n");
    // Two rows are now called Lane, so the new one is found by position: Kerbs, the old Lane, then
    // the added one. Inner is not in this chain, as it hangs under Kerbs.
    TLLIB_SYMBOLOGYFEATURE* added = root->firstChild->next->next;
    EXPECT_STREQ(added->settings.description, "Edited copy");
    EXPECT_EQ(added->flags & FEATURE_FLAG_GROUP, 0u);
    EXPECT_EQ(selected(), (std::vector<int>{4}));
    EXPECT_EQ(info()->biModified, 1);
    // Focus is kept as an item index, which depends on the order of the dialog's items, so the
    // name field is looked up by its id and its index is compared.
    DialogItem* name = mdlDialog_itemGetByTypeAndId(editor, DITEM_Text, FTEADD_NAME_ITEM, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(editor->focusItemIndex, name->itemIndex);
}

TEST_F(Commands, AddingIntoAGroupOpensItAndNamesTheNewFeatureFromItsSymbology)
{
    openEditor();
    // The flag is changed behind the list's back. The refresh below brings the rows in line with
    // it, otherwise the list would still show Inner under a closed Kerbs.
    root->firstChild->flags &= ~FEATURE_FLAG_FOLDER_OPEN;
    dialog_refreshAllFeatureListBoxes();
    select({1});  // Kerbs, closed
    fte_addFeatureKeyin(u"");
    TLLIB_SYMBOLOGYFEATURE* kerbs = root->firstChild;
    EXPECT_NE(kerbs->flags & FEATURE_FLAG_FOLDER_OPEN, 0u);
    ASSERT_NE(kerbs->firstChild->next, nullptr);
    TLLIB_SYMBOLOGYFEATURE* added = kerbs->firstChild->next;  // last in the group
    EXPECT_EQ(added->next, nullptr);
    EXPECT_NE(added->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY, 0u);
    // Named from the host's active settings it took.
    EXPECT_STREQ(added->settings.name, "Linear: lv='Default' co=0 lc='0' wt=0");
    // Roads 0, Kerbs 1, Inner 2, the new feature 3. It can be selected only because the command
    // opened the group first.
    EXPECT_EQ(selected(), (std::vector<int>{3}));
}

TEST_F(Commands, AddingAGroupMakesAnUntitledGroupInsideOrAfterTheRow)
{
    openEditor();
    select({3});
    fte_addGroupKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Inner\n  Lane\n  Untitled Group\n  Verge\n");
    EXPECT_NE(root->firstChild->next->next->flags & FEATURE_FLAG_GROUP, 0u);
    EXPECT_EQ(selected(), (std::vector<int>{4}));
    // Lane is a plain feature, so the first group landed behind it as a sibling. Kerbs is a group,
    // so the second one goes inside, after Inner, and the earlier group stays after Lane.
    select({1});
    fte_addGroupKeyin(u"");
    EXPECT_EQ(featureTreeOutline(),
              "Roads\n  Kerbs\n    Inner\n    Untitled Group\n  Lane\n  Untitled Group\n  Verge\n");
}

TEST_F(Commands, AddingNeedsTheRightToEditAndASelectedRow)
{
    openEditor();
    // With nothing selected there is no place to add to, and both commands leave the tree alone.
    select({});
    fte_addFeatureKeyin(u"");
    fte_addGroupKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), START);
    fteDialog_setOpenedReadOnly(true);
    // A valid row is selected for this second half, so that the read-only state is the one thing
    // that can stop the commands.
    select({3});
    fte_addFeatureKeyin(u"");
    fte_addGroupKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), START);
    EXPECT_EQ(info()->biModified, 0);
    // Both refusals are silent: the user gets no message box.
    EXPECT_TRUE(boxTexts().empty());
}

// ---- delete all rows -----------------------------------------------------------------------------

TEST_F(Commands, DeletingAllRowsOfTheOneTableLeavesItsEmptyRootMarkedModified)
{
    openEditor();
    // The close question of the changed table: Cancel keeps everything.
    info()->biModified = 1;
    // Cancel at the export question has to stop the deletion as a whole, not merely skip the
    // export, so the outline afterwards is the full one.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    fte_deleteAllRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), START);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Export changes to the Feature Tables:\n Roads"}));

    // With the flag cleared there are no changes to offer for export. No answer is queued for this
    // second call.
    info()->biModified = 0;
    fte_deleteAllRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n");
    ASSERT_EQ(tlList_getSize(gSettings.featureTableInfoList), 1);
    // The table was unmodified before the call, so the flag comes from the deletion itself. The
    // info entry also has to point to the root that is still in the chain, which the next check
    // compares.
    EXPECT_EQ(info()->biModified, 1);
    EXPECT_EQ(info()->root, gSettings.featureTableRoot);
    std::vector<std::string> shown;
    RawItemHdr* list = fteDialog_getListBoxP();
    // The lookup returns null behind the last row, which ends the loop. The rows are read from the
    // list itself, to show that it was rebuilt and not just the tree emptied.
    for (int row = 0; TLLIB_SYMBOLOGYFEATURE* f = featureListBox_getFeatureByRow(list, row); ++row)
        shown.push_back(f->settings.name);
    EXPECT_EQ(shown, (std::vector<std::string>{"Roads"}));
}

// ---- templates -------------------------------------------------------------------------------

TEST_F(Commands, ATemplatesOptionsGoToTheSelectedFeaturesOfACompatibleType)
{
    // Inner serves as the template and has two options switched on. It is linear like Lane, so
    // Lane can take them, while Verge is turned into a text feature to be passed over.
    TLLIB_SYMBOLOGYFEATURE* inner = byName("Roads.Kerbs.Inner");
    inner->settings.ignoreItemTypes = 1;
    inner->settings.dataFieldCountToggle = 1;
    TLLIB_SYMBOLOGYFEATURE* verge = byName("Roads.Verge");
    verge->settings.featureType = FEATURE_TYPE_TEXT;  // not compatible with a line
    openEditor();
    select({3, 4});
    // Cancel at the question: nothing is asked further, nothing changes.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    // The question counts the selected rows, 2, before any check of types, although just one of
    // them will take the options.
    fte_applyTemplateKeyin(u"");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "This will apply all activated Feature Options defined by a chosen template feature to "
                              "the 2 currently selected features.\n\nDo you wish to continue?"}));
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_OKCANCEL);
    EXPECT_EQ(byName("Roads.Lane")->settings.ignoreItemTypes, 0);

    std::string title;
    // The template dialog is modal: the command returns after it has closed. Its script is
    // therefore queued beforehand, and the steps run in the order queued, first picking the row
    // and then pressing OK.
    dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [&](MSDialog* dialog) {
        WChar text[256] = {};
        mdlWindow_titleGet(text, 255, dialog);
        title = utf8(text);
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, TOOLSFEATURE_LIST);
        // The row is found by comparing feature pointers, so the test does not depend on how this
        // dialog orders or folds its own list.
        for (int row = 0; TLLIB_SYMBOLOGYFEATURE* f = featureListBox_getFeatureByRow(list, row); ++row)
            if (f == inner)
                dgnhost_selectListRows(dialog, TOOLSFEATURE_LIST, {row});
    });
    dgnhost_scriptPressButton(TOOLSFEATURE_DIALOG_ID, DITEM_PushButton, TOOLSFEATURE_OK);
    // The message box has its own queue, apart from the dialog scripts. Its question comes before
    // the template dialog, though it is queued after it here.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    fte_applyTemplateKeyin(u"");
    EXPECT_EQ(title, "Select Template Feature");
    TLLIB_SYMBOLOGYFEATURE* lane = byName("Roads.Lane");
    EXPECT_EQ(lane->settings.ignoreItemTypes, 1);
    EXPECT_EQ(lane->settings.dataFieldCountToggle, 1);
    // Verge was selected as well, but its type does not match the template's, so its options stay
    // off.
    EXPECT_EQ(verge->settings.ignoreItemTypes, 0);
    EXPECT_EQ(info()->biModified, 1);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4}));

    // One selected row is no template's work: nothing is asked.
    dgnhost_clearMessageBoxes();
    select({3});
    fte_applyTemplateKeyin(u"");
    EXPECT_TRUE(boxTexts().empty());
}

// ---- paste moves the chains ---------------------------------------------------------------------

TEST_F(Commands, ACutAndPasteRepointsTheChainsToTheMovedFeatureAndListsTheLostOnes)
{
    // With the toggle on and mode 2, postPlaceText holds the full path of the chained feature.
    // Verge points to a feature that is about to move, and Lane to one that does not exist, so one
    // paste shows both outcomes.
    TLLIB_SYMBOLOGYFEATURE* verge = byName("Roads.Verge");
    verge->settings.postPlaceToggle = 1;
    verge->settings.postPlaceMode = 2;
    std::strcpy(verge->settings.postPlaceText, "Roads.Kerbs.Inner");
    TLLIB_SYMBOLOGYFEATURE* lane = byName("Roads.Lane");
    lane->settings.postPlaceToggle = 1;
    lane->settings.postPlaceMode = 2;
    std::strcpy(lane->settings.postPlaceText, "Roads.Gone");
    openEditor();
    std::string question;
    // The box's text can be read only while it is open, so this step comes before the one that
    // presses its accepting button, 60000.
    dgnhost_scriptInspect(0, [&](MSDialog* box) { question = utf8(dgnhost_itemShownText(box, DITEM_MLText, 59300)); });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    select({2});  // Inner
    fte_cutRowsKeyin(u"");
    // The cut row stays in the list until the paste, so Lane is still row 3 here. Had Inner left
    // at once, row 3 would be Verge and the feature would land behind it.
    select({3});  // Lane: pasted after it
    fte_pasteRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n  Lane\n  Inner\n  Verge\n");
    EXPECT_STREQ(verge->settings.postPlaceText, "Roads.Inner");
    EXPECT_EQ(question, "The chained feature:\n 'Roads.Kerbs.Inner'\nis now located at:\n 'Roads.Inner'\n\nDo you wish "
                        "to automatically update feature:\n 'Roads.Verge'\n with the new location?\n\nNote: If the "
                        "location is not automatically remapped now, then you will need to manually update it "
                        "feature from the 'Drafting Settings' tab of the Feature Options dialog.");
    // The question about the new location ran as a scripted dialog and is not counted here. The
    // one message box is the warning, which lists Lane alone, because Verge's chain was already
    // moved to a path that exists.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_WARNING);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    EXPECT_EQ(boxTexts()[0], "WARNING: 1 chained features cannot be located.\nEither you do not have all of the "
                             "required feature tables loaded or these features reference other features that no "
                             "longer exist.\n\nThe features with missing chains are listed below:\n\nRoads.Lane\n");
}

TEST_F(Commands, PastedIntoAGroupTheChainTakesTheGroupsPath)
{
    TLLIB_SYMBOLOGYFEATURE* verge = byName("Roads.Verge");
    verge->settings.postPlaceToggle = 1;
    verge->settings.postPlaceMode = 2;
    std::strcpy(verge->settings.postPlaceText, "Roads.Lane");
    openEditor();
    // Accepts the offer to update the chain. The press has to be queued before the paste, which
    // asks the question while it runs.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    select({3});  // Lane
    fte_cutRowsKeyin(u"");
    select({1});  // into Kerbs
    fte_pasteRowsKeyin(u"");
    // A paste into a group puts the feature first, before Inner, whereas adding a feature or group
    // puts the new one last.
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Lane\n    Inner\n  Verge\n");
    EXPECT_STREQ(verge->settings.postPlaceText, "Roads.Kerbs.Lane");
    // After the update all chains resolve, so the warning about missing ones does not appear.
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(Commands, ACopyAndPasteLeavesTheChainsAlone)
{
    TLLIB_SYMBOLOGYFEATURE* verge = byName("Roads.Verge");
    verge->settings.postPlaceToggle = 1;
    verge->settings.postPlaceMode = 2;
    std::strcpy(verge->settings.postPlaceText, "Roads.Kerbs.Inner");
    openEditor();
    select({2});
    fte_copyRowsKeyin(u"");
    select({3});
    fte_pasteRowsKeyin(u"");
    EXPECT_EQ(featureTreeOutline(), "Roads\n  Kerbs\n    Inner\n  Lane\n  Inner\n  Verge\n");
    // The original stays at its path after a copy, so the chain still leads to it. No answer is
    // scripted, because there is nothing to ask.
    EXPECT_STREQ(verge->settings.postPlaceText, "Roads.Kerbs.Inner");
    EXPECT_TRUE(boxTexts().empty());
}

// ---- tag requirements --------------------------------------------------------------------------

const char* const TAG_SETS = "p.tagset.1=\"S1\" p.tagset.1.tags=\"Name,Count:3,Size:4\" p.tagset.1.hidden.Size=\"1\" "
                             "p.tagset.2=\"S2\" p.tagset.2.tags=\"Kind\" p.tagset.3=\"S3\" p.tagset.3.tags=\"\"\n";

// The design opened here carries three tag sets. S1 has Name, Count and Size, whose types show as
// Character, Integer and Real, and Size is hidden; S2 has Kind; S3 has no tags at all. The base
// SetUp runs first, since Lane can be looked up only after Roads is loaded, and the design opens
// before the editor.
struct TagCommands : Commands
{
    TLLIB_SYMBOLOGYFEATURE* lane = nullptr;
    void SetUp() override
    {
        Commands::SetUp();
        lane = byName("Roads.Lane");
        openDesign(std::string("file kind=design ") + TAG_SETS, "");
        openEditor();
        select({3});
    }
    // What the list selection box showed: its title, column titles and rows.
    std::string title, columns;
    std::vector<std::string> rows;
    UInt32 attributes = 0;
    std::vector<int> widths;
    // edit changes the rows the box's list shows, as the user's in-place
    // edits do.
    void inspectBox(const std::function<void(ListModel*)>& edit = nullptr)
    {
        // The lambda runs later, when the box opens, after inspectBox has returned. It therefore
        // holds its own copy of edit; a reference to the parameter would be dangling by then. What
        // edit itself captures must live until the command has run.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT, [this, edit](MSDialog* box) {
            const auto& s = tlDialogMsgBox_state();
            title = utf8(s.common.title);
            columns = utf8(s.list.columnTitles);
            attributes = s.list.attributes;
            widths.assign(s.list.columnWidths, s.list.columnWidths + s.list.columnCount);
            ListModel* shown = mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, BOX_LIST));
            // One test opens several boxes in turn, so the rows of the previous box are dropped
            // first.
            rows.clear();
            for (int r = 0; r < mdlListModel_getRowCount(shown); ++r) {
                std::string row;
                for (int c = 0; c < mdlListModel_getColumnCount(shown); ++c) {
                    const WChar* text = nullptr;
                    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(shown, r, c), &text);
                    // A cell without text gives a null pointer and counts as empty. The columns
                    // are joined by "|", so a blank middle cell shows as "||".
                    row += (c ? "|" : "") + utf8(text ? text : u"");
                }
                rows.push_back(row);
            }
            // Edits come after the rows are recorded, so rows holds what the box showed when it
            // opened and not what the user then typed.
            if (edit)
                edit(shown);
        });
    }
};

TEST_F(TagCommands, TheChosenTagSetsAreStoredInTheFeature)
{
    // The buffer's S2 should come up already chosen in the box, which is row 1 of S1, S2, S3.
    std::strcpy(symbologyDialog.symbology.tagSets, "S2");
    inspectBox();
    std::vector<int> preselected;
    // A second look at the same box, queued ahead of the step that selects other rows; afterwards
    // the original choice could no longer be seen.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT,
                          [&](MSDialog* box) { preselected = dgnhost_listSelectedRows(box, BOX_LIST); });
    dgnhost_scriptSelectRows(TLDIALOG_MSGBOX_LISTSELECT, BOX_LIST, {0, 2});
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    fte_selectTagSetsKeyin(u"");
    EXPECT_EQ(title, "Select Tag Sets");
    EXPECT_EQ(columns, "Tag Sets");
    EXPECT_EQ(attributes, 1876748u);
    EXPECT_EQ(widths, (std::vector<int>{210}));
    EXPECT_EQ(rows, (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(preselected, (std::vector<int>{1}));
    // Rows 0 and 2 replace the earlier choice: S2 is gone, not added to.
    EXPECT_STREQ(lane->settings.symbology.tagSets, "S1,S3");
    EXPECT_EQ(info()->biModified, 1);
}

TEST_F(TagCommands, WithoutTagSetsInTheModelOnlyTheWarning)
{
    // Replaces the design from SetUp, whose tag sets would otherwise open the box.
    openDesign("file kind=design\n", "");
    fte_selectTagSetsKeyin(u"");
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"WARNING: No tag sets have been defined or imported into the current model."}));
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_INFO);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    // No dialog was run at all, so the selection box did not open behind the warning.
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
}

TEST_F(TagCommands, TheAllowedTagsAreChosenAmongTheTagsOfTheAllowedSets)
{
    // Each case breaks one condition: the switch is off, the list is empty, the model lacks some
    // of the named sets, or the sets hold no tags. In the third case S1 exists, so just Gone and
    // Lost are listed.
    struct Case
    {
        bool setsOn;
        const char* sets;
        const char* message;  // null: the box opens
        int box;
    } refusals[] = {
        {false, "S1", "WARNING: No allowed tag sets have been defined.", MSGBOX_INFO},
        {true, "", "WARNING: No allowed tag sets have been defined.", MSGBOX_INFO},
        {true, "S1,Gone,Lost",
         "WARNING: Couldn't find one or more Tag Set definitions.\n\nTag sets must be loaded or defined by the active "
         "model before they can be edited. The following Tag Sets could not be found:\n\nGone\nLost\n",
         MSGBOX_WARNING},
        {true, "S3", "WARNING: No tag definitions have been defined in the currently chosen tag sets.", MSGBOX_INFO},
    };
    for (const Case& c : refusals) {
        // Without this, index 0 below would still be the box of the first case.
        dgnhost_clearMessageBoxes();
        symbologyDialog.tagSetsToggle = c.setsOn;
        std::strcpy(symbologyDialog.symbology.tagSets, c.sets);
        fte_selectAllowedTagsKeyin(u"");
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, c.box);
    }
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());

    symbologyDialog.tagSetsToggle = 1;
    symbologyDialog.tagDefinitionsToggle = 1;
    // The rows follow the order of this text and not that of the model: S2's Kind is row 0 and
    // S1's Name, Count and Size are rows 1 to 3. The stored choice is written in pairs of set and
    // tag, so "S1,Size" marks row 3.
    std::strcpy(symbologyDialog.symbology.tagSets, "S2,S1");
    std::strcpy(symbologyDialog.symbology.tagDefinitions, "S1,Size");
    inspectBox();
    std::vector<int> preselected;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT,
                          [&](MSDialog* box) { preselected = dgnhost_listSelectedRows(box, BOX_LIST); });
    dgnhost_scriptSelectRows(TLDIALOG_MSGBOX_LISTSELECT, BOX_LIST, {0, 2});
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    fte_selectAllowedTagsKeyin(u"");
    EXPECT_EQ(title, "Select Allowed Tags");
    EXPECT_EQ(columns, "Tag Set, Tag");
    EXPECT_EQ(attributes, 1876748u);
    EXPECT_EQ(widths, (std::vector<int>{120, 120}));
    EXPECT_EQ(rows, (std::vector<std::string>{"S2|Kind", "S1|Name", "S1|Count", "S1|Size"}));
    EXPECT_EQ(preselected, (std::vector<int>{3}));
    // Rows 0 and 2 are Kind of S2 and Count of S1, each written with its set name in front.
    EXPECT_STREQ(lane->settings.symbology.tagDefinitions, "S2,Kind,S1,Count");
}

TEST_F(TagCommands, EditedTagValuesAreWrittenAsDefinitionText)
{
    symbologyDialog.tagSetsToggle = 1;
    symbologyDialog.tagRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    std::strcpy(symbologyDialog.symbology.tagSets, "S1");
    // An entry is the tag's position in its set, the value to match and the display setting,
    // separated by backquotes and closed by a semicolon. Only Name has one here, so Count and Size
    // come up with blank values and take their display from the model: On, and Off for the hidden
    // Size.
    std::strcpy(symbologyDialog.symbology.tagValues, "0`Oak*`1;");
    std::string prompt;
    inspectBox([&](ListModel* model) {
        prompt = utf8(tlDialogMsgBox_state().common.message);
        // The user edits the Count row in place.
        mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, 1, 3), u"5-9", true);
        // Columns 3 and 4 are the value to match and the display setting; the first three only
        // name the tag and its type.
        mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, 1, 4), u"Don't Check", true);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    fte_editTagValuesKeyin(u"");
    EXPECT_EQ(title, "Edit Tag Values");
    EXPECT_EQ(columns, "Tag Set, Tag, Type, Match Tag Value, Display");
    EXPECT_EQ(attributes, 471638800u);
    EXPECT_EQ(widths, (std::vector<int>{102, 120, 72, 180, 84}));
    EXPECT_EQ(rows,
              (std::vector<std::string>{"S1|Name|Character|Oak*|On", "S1|Count|Integer||On", "S1|Size|Real||Off"}));
    // A result of 0 means that the prompt starts with this text; what follows it is not compared.
    EXPECT_EQ(prompt.find("Enter the required tag type, value and display status. Leave the 'Match Tag Value' blank "
                          "if it does not require a value to match on.\nFor tag integer and real types"),
              0u);
    // Name keeps its entry, Count gets the typed value with 2 for "Don't Check", and the untouched
    // Size is written too, with an empty value and 0 for Off.
    EXPECT_STREQ(lane->settings.symbology.tagValues, "0`Oak*`1;1`5-9`2;2``0;");
    EXPECT_TRUE(boxTexts().empty());

    // Cancel stores nothing; without the set switch nothing opens.
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60001);
    // The buffer is emptied before the cancelled run. If Cancel stored anything, the feature's
    // text would differ from the first result.
    std::strcpy(symbologyDialog.symbology.tagValues, "");
    fte_editTagValuesKeyin(u"");
    EXPECT_STREQ(lane->settings.symbology.tagValues, "0`Oak*`1;1`5-9`2;2``0;");
    // The earlier boxes are in this count already, so an unchanged number shows that the switch
    // being off kept the box from opening.
    size_t runs = dgnhost_getDialogRuns().size();
    symbologyDialog.tagSetsToggle = 0;
    fte_editTagValuesKeyin(u"");
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runs);
}

TEST_F(TagCommands, DefinitionsOverTheLimitAreReportedAndStoredShortened)
{
    symbologyDialog.tagSetsToggle = 1;
    std::strcpy(symbologyDialog.symbology.tagSets, "S1");
    // An entry takes 205 characters: the position and a backquote, 200 for the value, then a
    // backquote, the display digit and a semicolon. Three make 615, over the limit of 512, while
    // two make 410.
    const std::u16string longValue(200, u'x');
    inspectBox([&](ListModel* model) {
        for (int row = 0; row < 3; ++row)
            mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, row, 3), longValue.c_str(), true);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    fte_editTagValuesKeyin(u"");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "WARNING: The tag value definitions currently defined exceed the maximum limit of 512 "
                              "characters.\n\nYou will need to either break up the tag checking definitions over "
                              "multiple similar features, or use regular expressions to reduce the character length "
                              "below the maximum length."}));
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_ERROR);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    // Whole entries are dropped from the end; "..." takes the last cut ";".
    std::string x(200, 'x');
    // The third entry is left out whole. The three dots replace the semicolon of the second,
    // giving 412 characters, so the text fits and shows that something was cut.
    EXPECT_EQ(std::string(lane->settings.symbology.tagValues), "0`" + x + "`1;1`" + x + "`1...");
}

// The Tags page of the option dialog: its buttons run the three tag
// commands, and the lists they store show on the page.
TEST_F(TagCommands, TheTagsPageButtonsRunTheTagCommands)
{
    // The buttons queue commands by number, and the host can run them only once the plugin's
    // command table is registered.
    ASSERT_EQ(mdlSystem_registerCommandNumbers(mainUtility_commandTable()), SUCCESS);
    // The page's items read and write the settings through C expressions on symbologyDialog. The
    // structure has to be described and the variable published before the option dialog opens.
    ASSERT_EQ(fteItems_describeSettingsBody(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog),
              SUCCESS);
    fteDialog_showOptions();
    MSDialog* options = fteDialog_getFeatureOptions(nullptr);
    ASSERT_NE(options, nullptr);
    MSDialog* tags = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(options, DITEM_TabPageList, 42301), 3);
    ASSERT_NE(tags, nullptr);
    // The toggle is set through the page's item, as a user would do it, so the switch goes through
    // the dialog to the settings.
    ASSERT_EQ(dgnhost_setItemValue(tags, DITEM_ToggleButton, 35542, u"1"), SUCCESS);
    struct Press
    {
        int button;
        UInt32 command;
        std::vector<int> chosen;
        const char* title;
    };
    // The rows chosen in one box decide what the next one lists. Rows 0 and 1 choose S1 and S2,
    // whose tags are then Name, Count, Size and Kind, so rows 1 and 3 choose Count and Kind. The
    // value box has cells to edit and no rows to choose.
    const Press presses[] = {
        {34203, 0x03102100, {0, 1}, "Select Tag Sets"},
        {34204, 0x03102000, {1, 3}, "Select Allowed Tags"},
        {34207, 0x03102500, {}, "Edit Tag Values"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        dgnhost_clearCommandQueue();
        // The same inspection serves all three boxes. They have 1, 2 and 5 columns, so the count
        // tells the value box, the one with cells to type in, from the others.
        inspectBox([](ListModel* model) {
            if (mdlListModel_getColumnCount(model) == 5)  // the user requires a count of 3
                mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, 0, 3), u"3", true);
        });
        if (!p.chosen.empty())
            dgnhost_scriptSelectRows(TLDIALOG_MSGBOX_LISTSELECT, BOX_LIST, p.chosen);
        dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
        // Pressing the button only puts its command in the queue. The box opens when the queue is
        // run below, which leaves room to check the command's number first.
        ASSERT_EQ(dgnhost_pressButton(tags, DITEM_PushButton, p.button), SUCCESS);
        ASSERT_EQ(dgnhost_commandQueueCount(), 1);
        EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, p.command);
        dgnhost_runQueues();
        EXPECT_EQ(title, p.title);
        // The tag names are chosen next, among the sets chosen, then their values.
        if (p.button == 34203) {
            ASSERT_EQ(dgnhost_setItemValue(tags, DITEM_ToggleButton, 35545, u"1"), SUCCESS);
        }
        if (p.button == 34204) {
            ASSERT_EQ(dgnhost_setItemValue(tags, DITEM_ToggleButton, 36706, u"1"), SUCCESS);
        }
    }
    EXPECT_STREQ(lane->settings.symbology.tagSets, "S1,S2");
    EXPECT_STREQ(lane->settings.symbology.tagDefinitions, "S1,Count,S2,Kind");
    // The leading number is the tag's position within its own set, not the row of the box: Count
    // is the second tag of S1, so 1, and Kind the first of S2, so 0. The 3 typed in row 0 went to
    // Count.
    EXPECT_STREQ(lane->settings.symbology.tagValues, "1`3`1;0``1;");
    EXPECT_EQ(utf8(dgnhost_itemShownText(tags, DITEM_Text, 36704)), "S1,S2");
    EXPECT_EQ(utf8(dgnhost_itemShownText(tags, DITEM_Text, 36705)), "S1,Count,S2,Kind");
    // The page shows the number of entries instead of their text, here one for Count and one for
    // Kind.
    EXPECT_EQ(utf8(dgnhost_itemShownText(tags, DITEM_Text, 36703)), "2 tag values defined");
    // TearDown does not undo the registration of the command table, so the test does it itself.
    dgnhost_resetCommands();
}

// ---- export to the database -----------------------------------------------------------------

TEST_F(Commands, ExportingWritesTheModifiedTablesToTheDatabase)
{
    // Rail is loaded but not edited. It is there to show that the export leaves an unmodified
    // table out.
    loadTable("Rail", {"Track"});
    ASSERT_NO_FATAL_FAILURE(editRoadsForExport("fteExport.sqlite"));
    ASSERT_EQ(info(2)->biModified, 0);
    EXPECT_EQ(fte_exportAllToDatabaseKeyin(u""), 0);
    EXPECT_EQ((std::vector<std::u16string>{u"Kerbs", u"Inner", u"Lane", u"Verge"}),
              dbtest::selectRows(u"SELECT Feature FROM Table_Roads ORDER BY Id"));
    // The four counted are Kerbs, Inner, Lane and Verge: a group counts like a feature, and the
    // table's root does not. The user name comes from the profile set in SetUp.
    EXPECT_EQ((std::vector<std::u16string>{u"Ann Example|Export|4"}),
              dbtest::selectRows(u"SELECT User_Name, Action, Num_Features FROM iTable_Roads WHERE Report_Number = 2"));
    EXPECT_FALSE(tlDBWin_findTableW(u"Table_Rail"));
    // A finished export clears the flag, so the table is not offered or written again until the
    // next change.
    EXPECT_EQ(info(1)->biModified, 0);
    tlDBWin_disconnectDatabase();
}

TEST_F(Commands, ExportingStopsWhenTheTableNeedsALineStyleTheDesignLacks)
{
    ASSERT_NO_FATAL_FAILURE(editRoadsForExport("fteExportStops.sqlite"));
    TLLIB_SYMBOLOGYFEATURE* feature = gSettings.featureTableRoot->firstChild;
    // The style is set after the edit and directly in the tree. The design opened for the export
    // defines no line styles, so the check before writing has to find this one missing.
    feature->settings.lineStyleToggle = 1;
    std::strcpy(feature->settings.symbology.lineStyle, "No Such Style");
    EXPECT_EQ(fte_exportAllToDatabaseKeyin(u""), 0x8000);
    EXPECT_FALSE(tlDBWin_findTableW(u"Table_Roads"));
    // The flag has to survive a stopped export, as the changes are still not in the database.
    EXPECT_EQ(info(1)->biModified, 1);
    tlDBWin_disconnectDatabase();
}

// ---- the HTML report ---------------------------------------------------------------------------

// A stand-in HTML exporter: appends each job file it is given, then a
// "----" line, to runs.txt and writes the page its "out=" line names.
static void installHtmlExporter(const std::filesystem::path& folder)
{
    std::filesystem::path script = folder / "exporter.sh";
    // The script is written by a temporary stream, which closes the file at the end of the
    // statement. It has to be complete before it is made executable and started. Carriage returns
    // are stripped from the job, so that its lines and the output path compare and open cleanly.
    std::ofstream(script) << "#!/bin/sh\n"
                             "tr -d '\\r' < \"$1\" >> \""
                          << (folder / "runs.txt").string()
                          << "\"\n"
                             "echo ---- >> \""
                          << (folder / "runs.txt").string()
                          << "\"\n"
                             "out=$(grep '^out=' \"$1\" | sed 's/^out=//' | tr -d '\\r')\n"
                             "echo '<html></html>' > \"$out\"\n";
    // A newly written file is not executable, and the report starts this one as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    mdlSystem_defineCfgVar(u"_TRELVAMOND_HTMLEXPORT_EXEFILE", wide(script.string()).c_str(), CFGLEVEL_User);
}

// The job files the stand-in exporter was given, each as its lines.
static std::vector<std::vector<std::string>> htmlExporterRuns(const std::filesystem::path& folder)
{
    // Starts with one open run; each "----" line ends it and opens the next, so the last one is
    // always empty and is dropped. Two jobs a and b give {a}, {b} and an empty run, hence 2. If
    // the exporter was never started there is no file, the single empty run is dropped, and the
    // result is empty.
    std::vector<std::vector<std::string>> runs(1);
    std::ifstream in(folder / "runs.txt");
    for (std::string line; std::getline(in, line);)
        if (line == "----")
            runs.emplace_back();
        else
            runs.back().push_back(line);
    runs.pop_back();
    return runs;
}

// Searching backwards from position 0 can match only at the start of the line, so text further
// along does not count.
static bool holdsLineStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

TEST_F(Commands, TheHtmlReportAsksItsQuestionsThenPublishesTheLoadedTables)
{
    loadTable("Rail", {"Track"});
    openEditor();
    installHtmlExporter(temp.path());
    gSettings.hostVersion = {2, 10, 17, 0};  // the job folder is in the cache of this version
    std::filesystem::path page = temp.path() / "Tables.html";
    // The options dialog cancelled: no report.
    dgnhost_scriptPressButton(114, DITEM_PushButton, 38683);
    fte_htmlReportKeyin(u"");
    EXPECT_TRUE(htmlExporterRuns(temp.path()).empty());
    EXPECT_TRUE(boxTexts().empty());  // nothing modified, no export offer

    // OK, then the style sheet merged, and no more asking.
    std::string title, question;
    // This second call gets past the options dialog, then meets the style sheet question and the
    // file dialog. All three are answered ahead, as the command runs through them without
    // returning.
    dgnhost_scriptPressButton(114, DITEM_PushButton, 38682);
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&](MSDialog* box) {
        title = utf8(box->title);
        question = utf8(dgnhost_itemShownText(box, DITEM_MLText, 59300));
    });
    // Radio button 59401 is the choice to merge, and toggle 59600 keeps the question from coming
    // back. Both are set before 60000 closes the box.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    dgnhost_queueFileDialogAnswer(wide(page.string()).c_str());
    fte_htmlReportKeyin(u"");
    EXPECT_EQ(title, "Merge CSS?");
    EXPECT_EQ(question.find("Do you wish to merge the Cascading Style Sheet (CSS) into the HTML File?\n\n"), 0u);
    std::vector<std::vector<std::string>> runs = htmlExporterRuns(temp.path());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(holdsLineStartingWith(runs[0], "Roads,"));
    EXPECT_TRUE(holdsLineStartingWith(runs[0], "Rail,"));
    EXPECT_TRUE(holdsLineStartingWith(runs[0], "out=" + page.string()));
    EXPECT_TRUE(holdsLineStartingWith(runs[0], "css=embed"));
    EXPECT_TRUE(std::filesystem::exists(page));
    // The choice is kept in both the dialog's settings and the general ones, which lets the next
    // report use it without asking.
    EXPECT_EQ(gSettings.dialog.exportDialog.iHTMLMergeCSS, 1);
    EXPECT_EQ(gSettings.HTMLMergeCSS, 1);

    // A modified table is offered for export first (declined here); the
    // question is not asked again.
    info()->biModified = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    dgnhost_scriptPressButton(114, DITEM_PushButton, 38682);
    dgnhost_queueFileDialogAnswer(wide(page.string()).c_str());
    // Taken right before the third call, so that the difference covers this call alone: one more
    // run means the options dialog and no style sheet question.
    size_t dialogRuns = dgnhost_getDialogRuns().size();
    fte_htmlReportKeyin(u"");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"One of the active Feature Tables has been modified. Do you wish "
                                                    "to export the changes to the database prior to generating the "
                                                    "report?"}));
    EXPECT_EQ(dgnhost_getDialogRuns().size(), dialogRuns + 1);  // only the options dialog
    // The exporter appends to its log, so the earlier report is counted too. Declining the export
    // did not stop the report.
    EXPECT_EQ(htmlExporterRuns(temp.path()).size(), 2u);
    EXPECT_EQ(info()->biModified, 1);
}

// ---- find and select ----------------------------------------------------------------------------

TEST_F(Commands, TheChosenFeaturesSelectAndDeselectTheirElements)
{
    // Lane: lines on Roads; Inner (in the group Kerbs): lines on Walls.
    TLLIB_SYMBOLOGYFEATURE* lane = byName("Roads.Lane");
    // Only the level is switched on as a criterion. Lane therefore takes both lines on level
    // Roads, elements 1 and 4, although their colours differ. Element 3 on the Default level
    // belongs to no feature.
    lane->settings.levelToggle = 1;
    std::strcpy(lane->settings.symbology.levelName, "Roads");
    // Sets which element types the feature accepts, following its feature type; the search needs
    // this beside the level.
    featureDefaults_setElmTypeMask(&lane->settings, FEATURE_TYPE_LINEAR, false);
    TLLIB_SYMBOLOGYFEATURE* inner = byName("Roads.Kerbs.Inner");
    inner->settings.levelToggle = 1;
    std::strcpy(inner->settings.symbology.levelName, "Walls");
    featureDefaults_setElmTypeMask(&inner->settings, FEATURE_TYPE_LINEAR, false);
    openDesign("file kind=design\n", "el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
                                     "el 2 type=line lv=66 co=3 start=0,5 end=10,5\n"
                                     "el 3 type=line lv=64 co=3 start=0,7 end=10,7\n"
                                     "el 4 type=line lv=65 co=1 start=0,9 end=10,9\n");
    openEditor();
    DgnModelRef* model = mdlModelRef_getActive();
    // Reads the selection as element ids, because the host returns file positions, which mean
    // nothing in a comparison. The two arrays are allocated by the call and released here. A set
    // makes the order of selection irrelevant.
    auto selectedIds = [&] {
        UInt32* positions = nullptr;
        DgnModelRef** models = nullptr;
        int count = 0;
        std::set<UInt64> ids;
        if (mdlSelect_returnPositions(&positions, &models, &count) == SUCCESS)
            for (int i = 0; i < count; ++i) {
                MSElement element{};
                if (mdlElement_read(&element, model, positions[i]) == SUCCESS)
                    ids.insert(mdlElement_getID(&element));
            }
        dlmSystem_mdlFree(positions);
        dlmSystem_mdlFree(models);
        return ids;
    };
    // Kerbs has no elements of its own to look for here; choosing the group brings in its child
    // Inner, and with it element 2. Lane adds 1 and 4.
    select({1, 3});  // the group Kerbs and Lane
    EXPECT_EQ(fte_findAndSelectByListBox(fteDialog_getListBoxP(), true), 0);
    EXPECT_EQ(selectedIds(), (std::set<UInt64>{1, 2, 4}));
    select({3});
    // With false the matches are taken out of the selection. Lane's 1 and 4 go, and 2, which
    // belongs to Inner, stays.
    EXPECT_EQ(fte_findAndSelectByListBox(fteDialog_getListBoxP(), false), 0);
    EXPECT_EQ(selectedIds(), (std::set<UInt64>{2}));
    // An abort the user confirms stops the walk; what was selected stays.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    // The abort is pending before the search begins, so the walk stops before it adds Lane's
    // elements again and the selection is still just element 2.
    dgnhost_requestAbort();
    select({1, 3});
    EXPECT_EQ(fte_findAndSelectByListBox(fteDialog_getListBoxP(), true), 0x8000);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Abort Scanning Design file ?"}));
    EXPECT_EQ(selectedIds(), (std::set<UInt64>{2}));
    // A missing list, or a missing second argument for a single feature, gives the same failure
    // value as an abort.
    EXPECT_EQ(fte_findAndSelectByListBox(nullptr, true), 0x8000);
    EXPECT_EQ(fte_findAndSelectOneFeature(lane, nullptr, model, true), 0x8000);
}
}  // namespace
