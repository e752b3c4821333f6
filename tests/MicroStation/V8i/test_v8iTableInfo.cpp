// featureTable_importTableFromList in the V8i configuration reaches the
// database side's table information (server_getSingleTableInfoA) through
// the configuration's forwarding function: what the forwarding gives is
// what the server gives, and a table loaded from the database carries it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "feature.h"
#include "featureTable.h"
#include "featureTableDB.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "server.h"
#include "tlDBWin.h"
#include "tlList.h"
#include "v8iGlue.h"

namespace {

// Fills an SQLite database with a small feature table and its history, then reads the table's
// information back through the forwarding function, the server function and a full import. The
// database must be attached before anything is written, and the attached database and gSettings
// are shared by all these calls. The import leaves its lists in gSettings, so teardown frees them
// before it clears the settings. The outputs of a single call are gathered into one text, which
// lets two routes be compared in one step.
struct V8iTableInfo : ::testing::Test
{
    testSupport::TempDir cache{"v8iTableInfo"};

    void SetUp() override
    {
        // Zeroed settings give null list pointers, so teardown can destroy the lists even for a
        // test that never fills them.
        std::memset(&gSettings, 0, sizeof gSettings);
        dgnhost_clearMessageBoxes();
        ASSERT_EQ(0,
                  tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("v8iTableInfo.sqlite")).c_str()));
        mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), 0);
        // Table Roads with two features and a history of two rows.
        WChar message[512] = {};
        ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_Roads", nullptr, message));
        TLLIB_SYMBOLOGYFEATURE* roads = featureTable_createList(u"Roads");
        for (const char* name : {"Kerb", "Verge"}) {
            TLLIB_SYMBOLOGYDIALOG body;
            // The whole record is cleared first, so fields not set below are 0 and not stack
            // leftovers.
            std::memset(&body, 0, sizeof body);
            std::strcpy(body.name, name);
            body.featureType = FEATURE_TYPE_LINEAR;
            body.keyinOrder = -1;
            feature_addNewUnderFeature(roads, &body, roads, 0);
        }
        // Run once both features are in the list and before the export writes them.
        featureTable_addListIds(roads);
        ftmIO_isDBWrite(1);
        ASSERT_EQ(0, ftmIO_exportFeatureList(roads, u"Table_Roads"));
        // The list in memory goes away here, so the features an import finds later must come from
        // the database.
        featureTable_destroyList(&roads);
        sql(u"CREATE TABLE iTable_Roads (Report_Number INTEGER, User_Name VARCHAR(255), Action_Date VARCHAR(255), "
            u"Action VARCHAR(255), Num_Features INTEGER, Table_Version VARCHAR(255), Table_Info VARCHAR(255))");
        // The two history rows differ in every column, so a value taken from the wrong one shows.
        // The description and creation come from this first row; the version, feature count, flags
        // and last change come from the second.
        sql(u"INSERT INTO iTable_Roads VALUES (1, 'Ann Lee', 'Mon Jan  1 10:00:00 2024', 'Road features', 0, '1.0', "
            u"'VORNEX=False')");
        sql(u"INSERT INTO iTable_Roads VALUES (2, 'Bob Ray', 'Tue Jan  2 11:00:00 2024', 'Export', 2, '1.12', "
            u"'VORNEX=True')");
    }
    void TearDown() override
    {
        // Both lists have to go before the memset below, which would wipe the only pointers to
        // them.
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        tlDBWin_disconnectDatabase();
        mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
        std::memset(&gSettings, 0, sizeof gSettings);
    }
    static void sql(const char16_t* statement)
    {
        // ASSERT returns from this helper only, so after a failed statement SetUp goes on with the
        // next one.
        ASSERT_EQ(0, tlDBWin_processSQLW(statement)) << dbtest::utf8(statement);
    }

    // The outputs of one table-information call, as one text.
    struct Info
    {
        // The texts start empty and the two numbers below at -1, so an output that a call leaves
        // alone is visible in the comparison.
        char description[256] = {}, version[64] = {}, created[128] = {}, modified[128] = {}, cache[256] = {};
        char last[32] = {}, flags[256] = {};
        int features = -1;
        int status = -1;
        std::string text() const
        {
            // The cache text is left out and compared separately, so the fixed text expected for
            // Roads does not depend on it.
            return std::to_string(status) + "|" + description + "|" + version + "|" + created + "|" + modified + "|" +
                   last + "|" + std::to_string(features) + "|" + flags;
        }
    };
};

TEST_F(V8iTableInfo, TheForwardingGivesWhatTheServerGives)
{
    // Roads has a history and Walls was never created, so the two functions must agree on a
    // failure as well as on a success.
    for (const char* table : {"Roads", "Walls"}) {
        Info forwarded, direct;
        forwarded.status = v8iGlue_getSingleTableInfo(
            table, nullptr, forwarded.description, forwarded.version, forwarded.created, forwarded.modified,
            forwarded.cache, forwarded.last, sizeof forwarded.last, &forwarded.features, forwarded.flags);
        direct.status = server_getSingleTableInfoA(table, nullptr, direct.description, direct.version, direct.created,
                                                   direct.modified, direct.cache, direct.last, sizeof direct.last,
                                                   &direct.features, direct.flags);
        EXPECT_EQ(forwarded.text(), direct.text()) << table;
        EXPECT_STREQ(forwarded.cache, direct.cache) << table;
    }
    Info roads;
    // The cache output is null here, and the other outputs are still filled.
    roads.status =
        v8iGlue_getSingleTableInfo("Roads", nullptr, roads.description, roads.version, roads.created, roads.modified,
                                   nullptr, roads.last, sizeof roads.last, &roads.features, roads.flags);
    // The creation and change texts are put together from two columns as date, " by ", user and a
    // full stop, while the last-change output is the bare date of row 2.
    EXPECT_EQ(roads.text(), "0|Road features|1.12|Mon Jan  1 10:00:00 2024 by Ann Lee.|Tue Jan  2 11:00:00 2024 by "
                            "Bob Ray.|Tue Jan  2 11:00:00 2024|2|VORNEX=True");
    // A table without an information table.
    Info walls;
    // Only the description is asked for; the other outputs are null and the size is 0.
    walls.status = v8iGlue_getSingleTableInfo("Walls", nullptr, walls.description, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(walls.status, 0x8000);
}

TEST_F(V8iTableInfo, ATableLoadedFromTheDatabaseCarriesItsInformation)
{
    // Selects the database as the source before the import runs.
    gSettings.storageMode = StorageMode_Database;
    gSettings.bGraphicsMode = 1;
    // Both lists are handed over by address and filled by the call; they then belong to gSettings
    // until teardown destroys them.
    ASSERT_EQ(0, featureTable_importTableFromList(&gSettings.featureTableRoot, &gSettings.featureTableInfoList,
                                                  u"Roads", u"", u"", 0, false));
    ASSERT_EQ(tlList_getSize(gSettings.featureTableInfoList), 1);
    // List members count from 1, so index 1 is the single entry.
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    EXPECT_STREQ(info->cShortNameA, "Roads");
    EXPECT_STREQ(info->cDescrA, "Road features");
    EXPECT_STREQ(info->cVersionA, "1.12");
    EXPECT_STREQ(info->cCreatedA, "Mon Jan  1 10:00:00 2024 by Ann Lee.");
    EXPECT_STREQ(info->cModifiedA, "Tue Jan  2 11:00:00 2024 by Bob Ray.");
    EXPECT_EQ(info->iNumFeatures, 2);
    // The information's flag text makes the table a VORNEX table.
    EXPECT_STREQ(info->cIsVORNEXA, "VORNEX=True");
    EXPECT_EQ(info->iIsVORNEX, 1);
    std::vector<std::string> features;
    // Features of one level are chained through next from the root's first child, and they come
    // back in the order they were added.
    for (TLLIB_SYMBOLOGYFEATURE* f = gSettings.featureTableRoot->firstChild; f; f = f->next)
        features.push_back(f->settings.name);
    EXPECT_EQ(features, (std::vector<std::string>{"Kerb", "Verge"}));
    // SetUp cleared the message boxes, so 0 means the whole load ran without showing one.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

}  // namespace
