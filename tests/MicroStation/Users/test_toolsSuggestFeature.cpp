// Suggested features: the four-level suggestions table of a native
// discipline, keeping only the user's own, and the review that accepts and
// rejects suggestions with its messages and removals.
#include <cstring>
#include <filesystem>
#include <string>

#include "dialogFixture.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "ftm.h"
#include "ftmKeyin.h"
#include "mdlSystemCfg.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msWindow.h"
#include "tlList.h"
#include "tlTChar.h"
#include "toolsMessages.h"
#include "toolsSuggestFeature.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// The id of the review dialog. The scripted actions below carry it, so that the driver plays them
// in that dialog.
constexpr int REVIEW = 80;
// Flags for the features that hold others; add gives 0 to the leaves.
constexpr UInt32 GROUP = FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;

// Each test starts as the user carl in the discipline Roads with native storage, where a feature
// table is a .dict file in the discipline's folder. standardTables writes two such files, the code
// under test loads them into gSettings, and the tests read the outcome from the loaded tree, the
// files, the mailboxes and the recorded message boxes.
class Suggestions : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Recorded boxes and queued answers are kept by the dialog host and not by the fixture
        // object. They are emptied here because the tests count boxes from zero.
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        tlTChar_copyN(gSettings.config.sDisciplinesDir, wide(disciplines().string()).c_str(), 255);
        std::strcpy(gSettings.Discipline, "Roads");
        // The login name and the full name differ, so a test can tell which one was used: messages
        // come from 'carl', while a created table is stamped with 'Carl Admin'.
        std::strcpy(gSettings.User, "carl");
        std::strcpy(gSettings.userProfile.fullName, "Carl Admin");
        gSettings.biDisciplineLogin = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.storageMode = StorageMode_Native;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD | USERPRIV_SUGGEST_FEATURES;
    }
    void TearDown() override
    {
        // Actions left unplayed, for instance after a fatal assertion, would otherwise still be
        // queued when the next test opens its dialog.
        dgnhost_clearScript();
        // gSettings is global and outlives the test, so the tables loaded into it are released
        // here, before the base class takes down its own part.
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
        DialogFixture::TearDown();
    }
    // Adds one feature and returns it, so that the result can serve as the parent of the next
    // call. A new feature goes behind its siblings, which makes the order of the calls the order
    // that children() reports.
    static TLLIB_SYMBOLOGYFEATURE* add(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYFEATURE* parent, const char* name,
                                       bool group)
    {
        TLLIB_SYMBOLOGYDIALOG body;
        // Whatever is not set below stays zero or empty, so features made here differ only in
        // name, parent and group flags.
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, name);
        body.featureType = FEATURE_TYPE_LINEAR;
        body.keyinOrder = -1;
        return feature_addNewUnderFeature(root, &body, parent, group ? GROUP : 0);
    }
    // Writes the tree to a .dict file called by the given name in the folder of Roads and then
    // destroys it, so the caller must not use the root or a feature below it afterwards. The
    // method returns void because ASSERT_EQ can only stand in a function that does.
    void save(TLLIB_SYMBOLOGYFEATURE* root, const char* name)
    {
        featureTable_addListIds(root);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, name);
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "1.0");
        std::strcpy(info.cIsVORNEXA, "VORNEX=False");
        info.root = root;
        ASSERT_EQ(0, fDict_saveDictionary(
                         &info, wide((disciplines() / "Roads" / (std::string(name) + ".dict")).string()).c_str(),
                         "Kelvra", 4));
        // The address passed is that of the parameter. The caller's own pointer is not changed and
        // points to freed memory from here on.
        featureTable_destroyList(&root);
    }
    // Roads with the group Kerbs; suggestions by ann (for Roads.Kerbs) and
    // by bob (for the group Roads.Gone, which does not exist).
    void standardTables()
    {
        TLLIB_SYMBOLOGYFEATURE* roads = featureTable_createList(u"Roads");
        TLLIB_SYMBOLOGYFEATURE* kerbs = add(roads, roads, "Kerbs", true);
        add(roads, kerbs, "Kerb line", false);
        // This also ends the life of kerbs. The tests get at the table again by loading it from
        // the store.
        save(roads, "Roads");
        TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(u"Suggested_Features");
        // One row is one path through the four levels: user, design file, destination and feature.
        // The order matters, because the review lists ann's suggestion as row 0 and bob's as row
        // 1.
        const struct
        {
            const char* user;
            const char* design;
            const char* location;
            const char* feature;
        } rows[] = {{"ann (Ann Lee)", "design.dgn", "Roads.Kerbs", "Dropped kerb"},
                    {"bob (Bob Ray)", "plan.dgn", "Roads.Gone", "Bollard"}};
        // Each level hangs under the one made just before it, and only the innermost is not a
        // group. For ann this gives 'ann (Ann Lee)', 'design.dgn', 'Roads.Kerbs' and then 'Dropped
        // kerb'.
        for (const auto& row : rows) {
            TLLIB_SYMBOLOGYFEATURE* user = add(table, table, row.user, true);
            TLLIB_SYMBOLOGYFEATURE* design = add(table, user, row.design, true);
            TLLIB_SYMBOLOGYFEATURE* location = add(table, design, row.location, true);
            add(table, location, row.feature, false);
        }
        save(table, "Suggested_Features");
    }
    // Names of the direct children in list order, without descending further. A null parent gives
    // an empty vector, so a comparison fails with readable output instead of a crash.
    static std::vector<std::string> children(const TLLIB_SYMBOLOGYFEATURE* parent)
    {
        std::vector<std::string> out;
        for (const TLLIB_SYMBOLOGYFEATURE* f = parent ? parent->firstChild : nullptr; f; f = f->next)
            out.push_back(f->settings.name);
        return out;
    }
    // Reads the messages of one login into a vector. The kind chooses between received and sent
    // ones, which lets a test check both ends of the same message.
    static std::vector<MailboxMessage> inbox(const char* login, int kind = TOOLSMESSAGES_INBOX)
    {
        TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
        toolsMessages_importAllMessages(list, login, kind);
        std::vector<MailboxMessage> out;
        // Members of a tlList are counted from 1 up to and including its size. They are copied out
        // because the list is destroyed before the return.
        for (int i = 1; i <= tlList_getSize(list); ++i)
            out.push_back(*static_cast<MailboxMessage*>(tlList_getMemberByIndex(list, i)));
        tlList_destroy(&list);
        return out;
    }
};

}  // namespace

TEST_F(Suggestions, ReloadingKeepsOnlyTheUsersOwnWhenAsked)
{
    standardTables();
    // The filter goes by the current login, and 'ann' has to match the group named 'ann (Ann
    // Lee)'.
    std::strcpy(gSettings.User, "ann");
    gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    TLLIB_SYMBOLOGYFEATURE* table =
        toolsSuggestFeature_reloadIfRequired(&gSettings.featureTableRoot, gSettings.featureTableInfoList, true);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ((std::vector<std::string>{"ann (Ann Lee)"}), children(table));
    EXPECT_TRUE(table->flags & FEATURE_FLAG_HIDDEN_BY_USER);
    // This is 'design.dgn', two levels below the table, so the check has to hold for nested
    // features and not just for the user's group.
    EXPECT_TRUE(toolsSuggestFeature_isInSuggestedList(table->firstChild->firstChild));
    // A new suggestion reads the whole table again, everybody's kept.
    TLLIB_SYMBOLOGYFEATURE* full = toolsSuggestFeature_getOrCreateSuggestionTable(
        &gSettings.featureTableRoot, &gSettings.featureTableInfoList, "", "Roads");
    ASSERT_NE(nullptr, full);
    // With the variable at 0 the table must still come back, and with bob's branch in it, which
    // the filtered load above had left out.
    mdlSystem_defineCfgVar(u"_TRELVAMOND_FEATURES_SHOWSUGGESTED", u"0", CFGLEVEL_User);
    full = toolsSuggestFeature_getOrCreateSuggestionTable(&gSettings.featureTableRoot, &gSettings.featureTableInfoList,
                                                          "", "Roads");
    // Deleted before the assertions, because a failing ASSERT leaves the test at once and the
    // variable would stay defined for the tests after it.
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_FEATURES_SHOWSUGGESTED");
    ASSERT_NE(nullptr, full);
    EXPECT_EQ((std::vector<std::string>{"ann (Ann Lee)", "bob (Bob Ray)"}), children(full));
    // Three loads of the same table leave one record: a reload must not add a second one to the
    // list.
    EXPECT_EQ(1, tlList_getSize(gSettings.featureTableInfoList));
}

// Without a stored suggestions table the first suggestion creates one in
// the store through the table manager: a dictionary of version "0.0"
// created by the user's full name, whose record joins the information list.
TEST_F(Suggestions, AMissingSuggestionsTableIsCreatedInTheStore)
{
    gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    ASSERT_NE(nullptr, toolsSuggestFeature_getOrCreateSuggestionTable(&gSettings.featureTableRoot,
                                                                      &gSettings.featureTableInfoList, "", "Roads"));
    const std::filesystem::path file = disciplines() / "Roads" / "Suggested_Features.dict";
    char created[128] = {}, version[64] = {}, flags[64] = {};
    // The null arguments are the fields this test does not ask for.
    ASSERT_EQ(0, fDict_getFileInfo(wide(file.string()).c_str(), nullptr, created, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, version, flags, nullptr, nullptr, nullptr));
    EXPECT_STREQ("0.0", version);
    EXPECT_STREQ("VORNEX=False", flags);
    // Only the end is compared, since the stamp begins with the time of creation.
    EXPECT_TRUE(std::string(created).ends_with(" by Carl Admin.")) << created;
    ASSERT_EQ(1, tlList_getSize(gSettings.featureTableInfoList));
    EXPECT_STREQ(
        "Suggested_Features",
        static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1))->cShortNameA);
}

// Both suggestions are accepted, one into its existing group and one whose group is not there. The
// script is queued before openReview because the dialog runs and closes inside that call.
TEST_F(Suggestions, AReviewThatDecidesEverySuggestionEmptiesTheStore)
{
    standardTables();
    ASSERT_EQ(0, ftm_loadTablesKeyin(u"Roads"));
    dgnhost_scriptInspect(REVIEW, [](MSDialog* dialog) {
        ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ListBox, TOOLSSUGGEST_LIST));
        ASSERT_EQ(2, mdlListModel_getRowCount(model));
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, 1, 2), &text);
        EXPECT_EQ(u"Bollard", std::u16string(text));
        // The table name alone is shown here, although the suggestion's full destination is
        // 'Roads.Gone'.
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, 1, 1), &text);
        EXPECT_EQ(u"Roads", std::u16string(text));
    });
    dgnhost_scriptSelectRows(REVIEW, TOOLSSUGGEST_LIST, {0});
    dgnhost_scriptPressButton(REVIEW, DITEM_PushButton, 34156);
    // Still index 1: a decided suggestion keeps its row, so the rows behind it do not move up.
    dgnhost_scriptSelectRows(REVIEW, TOOLSSUGGEST_LIST, {1});
    dgnhost_scriptPressButton(REVIEW, DITEM_PushButton, 34156);
    dgnhost_scriptPressButton(REVIEW, DITEM_PushButton, 1);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);  // the missing group: at the root
    ASSERT_EQ(0, toolsSuggestFeature_openReview());

    TLLIB_SYMBOLOGYFEATURE* roads = ftm_findFeatureListByTableName(gSettings.featureTableRoot, u"Roads");
    // 'Bollard' sits beside 'Kerbs' at the root because the question about 'Roads.Gone' was
    // answered with OK. 'Dropped kerb' found its group and appears one level down.
    EXPECT_EQ((std::vector<std::string>{"Kerbs", "Bollard"}), children(roads));
    EXPECT_EQ((std::vector<std::string>{"Kerb line", "Dropped kerb"}), children(roads->firstChild));
    // Once the last suggestion is decided, the table has to go from the store and from memory
    // alike; a leftover in either would offer an empty review.
    EXPECT_FALSE(std::filesystem::exists(disciplines() / "Roads" / "Suggested_Features.dict"));
    EXPECT_EQ(nullptr, featureTable_getSuggestionTable(gSettings.featureTableRoot));

    std::vector<MailboxMessage> ann = inbox("ann");
    ASSERT_EQ(1u, ann.size());
    EXPECT_STREQ(
        "The suggested feature named 'Dropped kerb' from the design file:\n 'design.dgn'\nhas been approved by "
        "the administrator and added to the feature table path:\n 'Roads.Kerbs'",
        ann[0].text);
    EXPECT_STREQ("carl", ann[0].from);
    EXPECT_EQ(1u, inbox("bob").size());
    // Carl decided two suggestions, so two messages are among his sent ones, one for each user who
    // was told.
    EXPECT_EQ(2u, inbox("carl", TOOLSMESSAGES_SENT).size());
    // Later boxes are allowed, but the question about the group has to be the first.
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ("WARNING: Couldn't find destination group:\n\n 'Roads.Gone'\n\nPress 'OK' to add the feature to the "
              "root of the destination table, or 'Cancel' to skip processing of this feature altogether.",
              utf8(dgnhost_getMessageBox(0)->text));
}

// Bob has a single suggestion. Rejecting it empties 'Roads.Gone', then 'plan.dgn', then bob's own
// group, and all three must disappear, while ann's branch keeps the table and its file alive.
TEST_F(Suggestions, RejectingTheOnlySuggestionRemovesItsEmptyGroups)
{
    standardTables();
    ASSERT_EQ(0, ftm_loadTablesKeyin(u"Roads"));
    dgnhost_scriptSelectRows(REVIEW, TOOLSSUGGEST_LIST, {1});
    dgnhost_scriptPressButton(REVIEW, DITEM_PushButton, 34157);
    dgnhost_scriptPressButton(REVIEW, DITEM_PushButton, 1);
    ASSERT_EQ(0, toolsSuggestFeature_openReview());
    TLLIB_SYMBOLOGYFEATURE* table = featureTable_getSuggestionTable(gSettings.featureTableRoot);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ((std::vector<std::string>{"ann (Ann Lee)"}), children(table));
    std::vector<MailboxMessage> bob = inbox("bob");
    ASSERT_EQ(1u, bob.size());
    EXPECT_STREQ("The suggested feature named 'Bollard' from the design file:\n 'plan.dgn'\nhas been rejected by the "
                 "administrator.",
                 bob[0].text);
    EXPECT_TRUE(std::filesystem::exists(disciplines() / "Roads" / "Suggested_Features.dict"));
}

// No table is written here, so the call returns 0x8000 and says so. Without privileges it returns
// 0 instead, still with one box; clearing the boxes in between makes that count belong to the
// second call.
TEST_F(Suggestions, NothingToReviewIsReported)
{
    EXPECT_EQ(0x8000, toolsSuggestFeature_openReview());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Information, dgnhost_getMessageBox(0)->icon);
    EXPECT_EQ("There are no outstanding suggested features to review.", utf8(dgnhost_getMessageBox(0)->text));
    gSettings.userProfile.privileges = 0;
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(0, toolsSuggestFeature_openReview());
    EXPECT_EQ(1, dgnhost_messageBoxCount());
}

TEST_F(Suggestions, TheReviewEditsTheSelectedSuggestionAndPreviewsItsFeature)
{
    // Accepting writes the target table, which needs an active design.
    dgnhost_resetActiveModel();
    standardTables();
    ASSERT_EQ(0, ftm_loadTablesKeyin(u"Roads"));
    // The first row is shown in the fields, and the preview is drawn over
    // the background.
    static size_t fills = 0;
    // Counts the background fills in the draw log. A higher count later on means that a preview
    // was painted again in between.
    auto countFills = [](MSDialog* dialog) {
        size_t n = 0;
        for (const WindowDrawRecord& drawn : dialog->drawLog)
            n += drawn.kind == WINDOWDRAW_RectFill && drawn.foreground == WINDOW_COLOR_Background ? 1 : 0;
        return n;
    };
    dgnhost_scriptInspect(REVIEW, [countFills](MSDialog* dialog) {
        EXPECT_EQ(u"Dropped kerb", dgnhost_itemShownText(dialog, DITEM_Text, 36659));
        EXPECT_EQ(u"Roads.Kerbs", dgnhost_itemShownText(dialog, DITEM_Text, 36661));
        fills = countFills(dialog);
        EXPECT_GT(fills, 0u);
    });
    // A new name for the first; the second given an existing group.
    dgnhost_scriptSetValue(REVIEW, DITEM_Text, 36659, u"Kerb drop");
    dgnhost_scriptPressButton(REVIEW, DITEM_PushButton, 34156);
    dgnhost_scriptInspect(REVIEW, [countFills](MSDialog* dialog) {
        // No row was selected by the script: accepting the first suggestion moved the selection on
        // to the second.
        EXPECT_EQ(u"Bollard", dgnhost_itemShownText(dialog, DITEM_Text, 36659));
        // The next row's preview was drawn.
        EXPECT_GT(countFills(dialog), fills);
        ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ListBox, TOOLSSUGGEST_LIST));
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, 0, 2), &text);
        EXPECT_EQ(u"Kerb drop", std::u16string(text));
    });
    // Replaces 'Roads.Gone' before accepting, so the question about the group does not come up.
    dgnhost_scriptSetValue(REVIEW, DITEM_Text, 36661, u"Roads.Kerbs");
    dgnhost_scriptPressButton(REVIEW, DITEM_PushButton, 34156);
    dgnhost_scriptPressButton(REVIEW, DITEM_PushButton, 1);
    ASSERT_EQ(0, toolsSuggestFeature_openReview());
    // An unplayed action would mean that an inspection, with its expectations, might not have run
    // at all.
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    // No question about a missing group: both went under Kerbs.
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    TLLIB_SYMBOLOGYFEATURE* roads = ftm_findFeatureListByTableName(gSettings.featureTableRoot, u"Roads");
    ASSERT_NE(nullptr, roads);
    // Accepted features are appended in the order of the decisions, behind what the group already
    // held.
    EXPECT_EQ((std::vector<std::string>{"Kerb line", "Kerb drop", "Bollard"}), children(roads->firstChild));
    std::vector<MailboxMessage> ann = inbox("ann");
    ASSERT_EQ(1u, ann.size());
    EXPECT_NE(nullptr, std::strstr(ann[0].text, "The suggested feature named 'Kerb drop'"));
}
