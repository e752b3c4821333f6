// Loading feature tables through the manager: the automatic choice, the
// tables kept, read again and freed, the names list, the VORNEX rule and
// the branding warnings, on a native discipline folder.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dgnData.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "ftm.h"
#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlConfig.h"
#include "tlList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

// Each test writes dictionaries into a temporary discipline folder, calls load() and then looks at
// what gSettings holds: the trees, the info list, the loaded names and the mode. Several tests
// load more than once, so what one load leaves behind is the input of the next.
struct Load : ::testing::Test
{
    testSupport::TempDir temp{"ftmLoad"};
    std::filesystem::path folder;
    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        // Branding is stored in the active model, so a fresh model keeps one test's required
        // tables from steering the choice in another.
        dgnhost_resetActiveModel();
        dgnhost_clearMessageBoxes();
        folder = temp.path() / "Disciplines" / "Roads";
        std::filesystem::create_directories(folder);
        // Logged in to the discipline Roads of the standard Std, which the
        // branding of the tests' models names.
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.cStandardA, "Std");
        // Login state, native storage and the disciplines folder work together here: the
        // dictionaries are looked for in the folder Roads below sDisciplinesDir, which is where
        // writeDict puts them.
        gSettings.biDisciplineLogin = 1;
        std::u16string root = wide((temp.path() / "Disciplines").string());
        tlTChar_copyN(gSettings.config.sDisciplinesDir, root.c_str(), 255);
        gSettings.storageMode = StorageMode_Native;
        gSettings.bGraphicsMode = 1;
    }
    void TearDown() override
    {
        // Everything owned through gSettings is freed before the memset at the end, which would
        // otherwise drop the only pointers to it.
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
        for (const TChar* name : {u"_TRELVAMOND_SUPPORT_VORNEX", u"_TRELVAMOND_ALLOWED_TABLE_NAMES",
                                  u"_TRELVAMOND_DRAFT_MENUS_ORDERBYDESCRIPTION"})
            mdlSystem_deleteCfgVar(name);
        tlStringDynamic_free(&gSettings.config.heap.pAllowedTableNames);
        dgnhost_resetActiveModel();
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // A dictionary <name>.dict with one feature per name given.
    void writeDict(const std::string& name, const std::vector<std::string>& features,
                   const char* modified = "Tue Jan  2 10:00:00 2024 by bob.", const char* vornex = "VORNEX=False",
                   const char* description = "")
    {
        // The tree is built apart from gSettings, saved and destroyed again, so whatever load()
        // shows later came from the file. Calling this again with the same name rewrites the same
        // dictionary, which is how a test changes a table between two loads.
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(wide(name).c_str());
        for (const std::string& feature : features) {
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::strcpy(body.name, feature.c_str());
            body.featureType = FEATURE_TYPE_LINEAR;
            body.symbology.elmType = 3;
            body.keyinOrder = -1;
            feature_addNewUnderFeature(root, &body, root, 0);
        }
        // The ids are given once the tree is complete, so that every feature is covered before it
        // is saved.
        featureTable_addListIds(root);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cDescrA, description);
        std::strcpy(info.cCreatedA, "Mon Jan  1 10:00:00 2024 by ann.");
        std::strcpy(info.cModifiedA, modified);
        std::strcpy(info.cVersionA, "1.0");
        std::strcpy(info.cIsVORNEXA, vornex);
        info.root = root;
        ASSERT_EQ(0, fDict_saveDictionary(&info, wide((folder / (name + ".dict")).string()).c_str(), "Kelvra", 4));
        featureTable_destroyList(&root);
    }
    // Takes table names separated by commas and replaces both the earlier list and all earlier
    // privileges. With the lock set, the tables are chosen by this list and no dialog is needed.
    void lockTables(const char* names)
    {
        gSettings.userProfile.privileges = USERPRIV_LOCK_FEATURE_TABLES;
        std::strcpy(gSettings.userProfile.lockedFeatureTables, names);
    }
    // Gives 0 when the tables were loaded, and 0x8000 when nothing was chosen or the choice was
    // refused.
    static int load() { return ftm_checkFeatureTable(nullptr, 0, 1, 1, 0, 0, 1, 0); }
    static std::vector<std::string> rootNames()
    {
        std::vector<std::string> out;
        for (TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot; root; root = root->next)
            out.push_back(root->settings.name);
        return out;
    }
    // An unknown table gives an empty vector, the same as a table without features. Only direct
    // children are listed, in sibling order.
    static std::vector<std::string> childNames(const char* table)
    {
        std::vector<std::string> out;
        TLLIB_SYMBOLOGYFEATURE* root = ftm_findFeatureListByTableName(gSettings.featureTableRoot, wide(table).c_str());
        for (TLLIB_SYMBOLOGYFEATURE* child = root ? root->firstChild : nullptr; child; child = child->next)
            out.push_back(child->settings.name);
        return out;
    }
    static std::vector<std::string> infoNames()
    {
        // List members are counted from 1, so the loop runs up to and including the size.
        std::vector<std::string> out;
        for (int i = 1; i <= tlList_getSize(gSettings.featureTableInfoList); ++i)
            out.push_back(static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, i))
                              ->cShortNameA);
        return out;
    }
    // A null pointer is turned into a visible text, which keeps "nothing was ever loaded" apart
    // from an empty list and avoids building a string from null.
    static std::string loadedNames() { return gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : "<null>"; }
};

}  // namespace

TEST_F(Load, OneAvailableTableLoadsWithoutTheDialog)
{
    writeDict("Roads", {"Kerb", "Verge"});
    ASSERT_EQ(0, load());
    EXPECT_EQ((std::vector<std::string>{"Roads"}), rootNames());
    EXPECT_EQ((std::vector<std::string>{"Kerb", "Verge"}), childNames("Roads"));
    EXPECT_EQ((std::vector<std::string>{"Roads"}), infoNames());
    EXPECT_EQ("Roads", loadedNames());
    EXPECT_STREQ("Roads", gSettings.dialog.feature.cLastShortNameListA);
    EXPECT_STREQ("Roads", gSettings.dialog.ftm.selected.cShortNameA);
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    // The automatic choice leaves no manager list behind.
    EXPECT_EQ(nullptr, gSettings.ftmTableList);
}

// The suggestions' dictionary (here the empty one a declined export of
// suggested features leaves) is no table to choose: the discipline still
// has exactly one, which loads without the dialog.
TEST_F(Load, TheSuggestionsDictionaryIsNoSecondTable)
{
    writeDict("Roads", {"Kerb", "Verge"});
    writeDict("Suggested_Features", {});
    ASSERT_EQ(0, load());
    // Two dictionaries lie in the folder, but only one counts as a table.
    EXPECT_EQ(1, gSettings.dialog.ftm.iNumTables);
    EXPECT_EQ((std::vector<std::string>{"Kerb", "Verge"}), childNames("Roads"));
    EXPECT_EQ("Roads", loadedNames());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(Load, ATableTheWorkspaceDoesNotAllowNeedsTheDialogAndNothingLoads)
{
    writeDict("Roads", {"Kerb"});
    // Only Water is allowed, so Roads, though it is the single table in the folder, may not be
    // chosen automatically.
    tlStringDynamic_add(&gSettings.config.heap.pAllowedTableNames, u"Water");
    // The manager dialog is not there to choose in: nothing is chosen.
    EXPECT_EQ(0x8000, load());
    EXPECT_EQ(nullptr, gSettings.featureTableRoot);
    EXPECT_EQ("<null>", loadedNames());
}

TEST_F(Load, LockedTablesKeepUnchangedTreesReadChangedOnesAndFreeTheRest)
{
    writeDict("roads", {"Kerb", "Verge"});
    writeDict("water", {"Pipe"});
    writeDict("power", {"Cable"});
    lockTables("roads,water");
    ASSERT_EQ(0, load());
    EXPECT_EQ((std::vector<std::string>{"roads", "water"}), rootNames());
    // The names list is made for display: "roads,water" becomes "Roads, Water", while the roots
    // and the info list keep the names as stored. The third table, power, is in the folder but not
    // locked, so it stays out.
    EXPECT_EQ("Roads, Water", loadedNames());
    EXPECT_EQ((std::vector<std::string>{"roads", "water"}), infoNames());

    // Unchanged in the store: the very trees stay, so marks on them show
    // they were not read again; flagged and temporary features go.
    TLLIB_SYMBOLOGYFEATURE* roads = ftm_findFeatureListByTableName(gSettings.featureTableRoot, u"roads");
    ASSERT_NE(nullptr, roads);
    // Two marks for the next load: Kerb is flagged and should go, while Verge gets an 'x' that is
    // only in memory and would be lost if the dictionary were read again.
    roads->firstChild->flags |= FEATURE_FLAG_FLAGGED;
    roads->firstChild->next->settings.description[0] = 'x';
    TLLIB_SYMBOLOGYFEATURE* water = ftm_findFeatureListByTableName(gSettings.featureTableRoot, u"water");
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    std::strcpy(body.name, "Scratch");
    feature_addNewUnderFeature(water, &body, water, FEATURE_FLAG_TEMPORARY);
    // Confirms that Scratch really is in the tree, so its absence after the load means that the
    // load removed it.
    ASSERT_EQ((std::vector<std::string>{"Pipe", "Scratch"}), childNames("water"));
    ASSERT_EQ(0, load());
    EXPECT_EQ((std::vector<std::string>{"Verge"}), childNames("roads"));
    // With Kerb gone, Verge has moved up to be the first child, so the mark is looked for there.
    EXPECT_EQ(
        'x', ftm_findFeatureListByTableName(gSettings.featureTableRoot, u"roads")->firstChild->settings.description[0]);
    EXPECT_EQ((std::vector<std::string>{"Pipe"}), childNames("water"));

    // A changed Modified text reads the table again.
    writeDict("roads", {"Kerb", "Verge", "Gully"}, "Wed Jan  3 10:00:00 2024 by bob.");
    ASSERT_EQ(0, load());
    // Kerb is back because it had been removed only from the tree in memory, never from the
    // dictionary.
    EXPECT_EQ((std::vector<std::string>{"Kerb", "Verge", "Gully"}), childNames("roads"));
    // Verge is the second child again, and its empty description shows that this is a newly read
    // tree.
    EXPECT_EQ('\0', ftm_findFeatureListByTableName(gSettings.featureTableRoot, u"roads")
                        ->firstChild->next->settings.description[0]);

    // A table no longer carried is freed.
    lockTables("roads");
    // The table leaves both the lock list and the folder, so nothing calls for it any longer.
    std::filesystem::remove(folder / "water.dict");
    ASSERT_EQ(0, load());
    EXPECT_EQ((std::vector<std::string>{"roads"}), rootNames());
    EXPECT_EQ((std::vector<std::string>{"roads"}), infoNames());
    EXPECT_EQ("Roads", loadedNames());
}

TEST_F(Load, VornexMixIsRefusedBeforeAnythingChanges)
{
    writeDict("roads", {"Kerb"}, "Tue Jan  2 10:00:00 2024 by bob.", "VORNEX=True");
    writeDict("water", {"Pipe"}, "Tue Jan  2 10:00:00 2024 by bob.", "VORNEX=False");
    mdlSystem_defineCfgVar(u"_TRELVAMOND_SUPPORT_VORNEX", u"1", 0);
    lockTables("roads");
    // A single VORNEX table is no mix, so it loads and switches the mode to 1. This is the state
    // that the refused load below must leave untouched.
    ASSERT_EQ(0, load());
    EXPECT_EQ(1, gSettings.vornexMode);
    // The pointer is kept to compare later: the same address shows that the tree was neither freed
    // nor replaced, which equal names alone would not prove.
    TLLIB_SYMBOLOGYFEATURE* roads = gSettings.featureTableRoot;

    lockTables("roads,water");
    EXPECT_EQ(0x8000, load());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(MSGBOX_INFO, box->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, box->icon);
    EXPECT_EQ("ERROR: You have tried to open a mix of VORNEX and non-VORNEX Tables. Please select either all VORNEX "
              "or non-VORNEX tables.",
              utf8(box->text));
    EXPECT_EQ(roads, gSettings.featureTableRoot);
    EXPECT_EQ((std::vector<std::string>{"roads"}), rootNames());
    EXPECT_EQ((std::vector<std::string>{"roads"}), infoNames());
    EXPECT_EQ("Roads", loadedNames());
    EXPECT_EQ(1, gSettings.vornexMode);

    // All plain tables: the mode goes to 0.
    std::filesystem::remove(folder / "roads.dict");
    // The support variable is still set here, so the change to 0 comes from the loaded table and
    // not from the setting.
    lockTables("water");
    ASSERT_EQ(0, load());
    EXPECT_EQ(0, gSettings.vornexMode);
    EXPECT_EQ((std::vector<std::string>{"water"}), rootNames());
}

TEST_F(Load, DescriptionOrderOnlyOnceEveryRootHasADescription)
{
    mdlSystem_defineCfgVar(u"_TRELVAMOND_DRAFT_MENUS_ORDERBYDESCRIPTION", u"1", 0);
    writeDict("Alpha", {"A"}, "m", "VORNEX=False", "");
    writeDict("Bravo", {"B"}, "m", "VORNEX=False", "Echo");
    lockTables("Alpha,Bravo");
    ASSERT_EQ(0, load());
    // Alpha has no description, so the roots stay in name order although ordering by description
    // is switched on.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Bravo"}), rootNames());

    // The Modified text goes from "m" to "n" so that Alpha is read again; unchanged, the kept tree
    // would still have its empty description. Both roots now have one, and Echo sorts before Zulu,
    // which puts Bravo first.
    writeDict("Alpha", {"A"}, "n", "VORNEX=False", "Zulu");
    ASSERT_EQ(0, load());
    EXPECT_EQ((std::vector<std::string>{"Bravo", "Alpha"}), rootNames());
}

TEST_F(Load, BrandedModelWithAMissingTableWarnsAndFallsToTheDialog)
{
    writeDict("Roads", {"Kerb"});
    writeDict("Water", {"Pipe"});
    // The tables, versions and the two lists after them run in parallel, one entry for each table.
    // Roads exists in the folder, but Bridges does not.
    ASSERT_EQ(0, dgnData_storeDisciplineInDGN(u"Std", u"Roads", u"", u"Roads,Bridges", u"1.0,1.0", u"m,m", u"c,c"));
    EXPECT_EQ(0x8000, load());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    const MessageBoxRecord* box = dgnhost_getMessageBox(0);
    EXPECT_EQ(MSGBOX_WARNING, box->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, box->icon);
    EXPECT_EQ("WARNING: Could not load all feature tables for this file. If the feature tables have been changed then "
              "this file needs to be re-branded. \n\nThe required tables are:\n 'Roads,Bridges'\n\nin Discipline:\n "
              "'Roads'\n\nSee your Trelvamond Administrator for more information.",
              utf8(box->text));
    // The existing branded table is preselected for the dialog.
    EXPECT_EQ(1, gSettings.dialog.ftm.iNumSelected);
    // Finding only part of the branded tables loads none of them: Roads is merely marked as
    // selected, and the choice is left to the dialog.
    EXPECT_EQ(nullptr, gSettings.featureTableRoot);
}

TEST_F(Load, BrandedModelLoadsItsTablesWithoutTheDialog)
{
    writeDict("Roads", {"Kerb"});
    writeDict("Water", {"Pipe"});
    writeDict("Power", {"Cable"});
    // No lock is set, so the choice comes from the branding alone. The branded Modified text "m"
    // differs from the one in the dictionaries, and the tables still load without a message.
    ASSERT_EQ(0, dgnData_storeDisciplineInDGN(u"Std", u"Roads", u"", u"Water,Roads", u"1.0,1.0", u"m,m", u"c,c"));
    ASSERT_EQ(0, load());
    // The roots come in name order and not in the branded order Water, Roads. Power is in the
    // folder but not in the branding, so it is not loaded.
    EXPECT_EQ((std::vector<std::string>{"Roads", "Water"}), rootNames());
    EXPECT_EQ("Roads, Water", loadedNames());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}
