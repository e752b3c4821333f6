// Loading a table from its dictionary writes the user's cache copy only for
// a dictionary read whole and accepted: an invalidated file that the user
// loads anyway or declines gets none.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fDict.h"
#include "feature.h"
#include "featureCache.h"
#include "featureTable.h"
#include "featureTestSupport.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlConfig.h"

using namespace featureTest;
namespace fs = std::filesystem;

namespace {
// Fixture in which each test starts from a freshly written Kerbs dictionary in its own temporary
// folder. SetUp writes the file, tamper() may then alter it, load() imports it into gSettings, and
// loadedNames() and cacheExists() report the outcome.
struct CacheOnLoad : ::testing::Test
{
    testSupport::TempDir temp{"cache"};
    fs::path folder;
    fs::path dictionary;

    void SetUp() override
    {
        resetGlobals();
        folder = temp.path();
        fs::path discipline = folder / "Disciplines" / "Roads";
        fs::create_directories(discipline);
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_DISCIPLINE_DICT_DIR");
        tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", ((folder / "cache").u16string() + u"/").c_str(), 0);
        gSettings.storageMode = StorageMode_Native;
        gSettings.bGraphicsMode = 1;
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.cStandardA, "Std");
        std::u16string disciplines = (folder / "Disciplines").u16string();
        // The extra one copies the terminating null, and the factor 2 turns UTF-16 units into
        // bytes.
        std::memcpy(gSettings.config.sDisciplinesDir, disciplines.c_str(), (disciplines.size() + 1) * 2);
        // Leftover boxes or queued answers would distort the message box counts the tests check.
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();

        // A dictionary of one group and one feature, written by the system.
        dictionary = discipline / "Kerbs.dict";
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"Kerbs");
        TLLIB_SYMBOLOGYDIALOG group = body("Edges");
        TLLIB_SYMBOLOGYFEATURE* g = feature_addNewUnderFeature(root, &group, root, FEATURE_FLAG_GROUP);
        TLLIB_SYMBOLOGYDIALOG kerb = body("Kerb");
        // The parent here is g, not root, so Kerb sits one level below Edges and a full load lists
        // "Edges;Kerb;".
        feature_addNewUnderFeature(root, &kerb, g, 0);
        featureTable_addListIds(root);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, "Kerbs");
        std::strcpy(info.cDescrA, "Kerb lines");
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "1.0");
        info.root = root;
        // A failed save is fatal: GoogleTest then skips the test body but still runs TearDown.
        ASSERT_EQ(0, fDict_saveDictionary(&info, dictionary.u16string().c_str(), "Kelvra", 4));
        featureTable_destroyList(&root);
    }
    void TearDown() override
    {
        resetGlobals();
        dgnhost_clearMessageBoxAnswers();
        tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", u"", 0);
    }
    // Changes one row value after writing, so that the trailer no longer
    // matches.
    void tamper()
    {
        std::ifstream in(dictionary, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        // Closed first because the same file is reopened for writing below.
        in.close();
        std::string text = all.str();
        // The newlines on both sides match only a whole line, so "Kerbs" and "Kerb lines" are not
        // hit.
        size_t at = text.find("\nKerb\n");
        ASSERT_NE(std::string::npos, at);
        // Six characters replace six, so the file keeps its length and only the content differs.
        text.replace(at, 6, "\nKerz\n");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before load() reads it.
        std::ofstream(dictionary, std::ios::binary) << text;
    }
    int load()
    {
        return featureTable_importTableFromList(&gSettings.featureTableRoot, &gSettings.featureTableInfoList, u"Kerbs",
                                                u"", u"", 0, false);
    }
    bool cacheExists()
    {
        TChar path[512] = {};
        // A result of 0 counts as found. Standard, discipline, storage mode and table name must
        // match what SetUp and load() use, or the lookup would be for another file.
        return fDict_getCachePath(path, u"Std", u"", u"Roads", StorageMode_Native, u"Kerbs", u"DICT", false) == 0;
    }
    // Names of the loaded table's features in pre-order.
    std::string loadedNames()
    {
        std::string names;
        TLLIB_SYMBOLOGYFEATURE* table = gSettings.featureTableRoot;
        // The root's own name is left out, and a null table gives an empty string. Only two levels
        // are visited, which is as deep as SetUp builds.
        for (TLLIB_SYMBOLOGYFEATURE* f = table ? table->firstChild : nullptr; f; f = f->next) {
            names += std::string(f->settings.name) + ";";
            for (TLLIB_SYMBOLOGYFEATURE* c = f->firstChild; c; c = c->next)
                names += std::string(c->settings.name) + ";";
        }
        return names;
    }
};
}  // namespace

TEST_F(CacheOnLoad, IntactDictionaryGetsItsCacheCopy)
{
    ASSERT_EQ(0, load());
    EXPECT_EQ("Edges;Kerb;", loadedNames());
    EXPECT_TRUE(cacheExists());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(CacheOnLoad, InvalidatedDictionaryLoadedAnywayGetsNone)
{
    tamper();
    // Queued before load() because the box is answered during that call.
    dgnhost_queueMessageBoxAnswer(3);  // OK: load it all the same
    ASSERT_EQ(0, load());
    EXPECT_EQ(1, dgnhost_messageBoxCount());
    // Kerz rather than Kerb shows that the altered file itself was loaded.
    EXPECT_EQ("Edges;Kerz;", loadedNames());
    EXPECT_FALSE(cacheExists());
}

TEST_F(CacheOnLoad, DeclinedDictionaryGetsNone)
{
    tamper();
    dgnhost_queueMessageBoxAnswer(4);  // Cancel
    // Declining also returns 0, so the empty name list below is what tells it from a completed
    // load.
    ASSERT_EQ(0, load());
    EXPECT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ("", loadedNames());
    EXPECT_FALSE(cacheExists());
}
