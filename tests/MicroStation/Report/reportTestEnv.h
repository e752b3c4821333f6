// The report tests' surroundings: the start-up defaults, a logged-in user,
// a report folder and a temporary folder in a private folder, the batch
// error log there, and a SQLite data source through ODBC.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "dlmSystem.h"
#include "mainSettings.h"
#include "mdlSystem.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "testSupport.h"
#include "tlDBWin.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"

namespace reporttest {

typedef std::vector<std::u16string> Rows;

// The scan types an information row records for the fixture's settings:
// the conform switches the run leaves on (cells, text and tags also need
// their configuration switches, which the fixture leaves off).
inline const std::u16string kScanTypes = u"Linear, Shapes, Dimensions, Hatches, Leaders, Solids";

inline std::string withoutTimes(const std::string& text)
{
    static const std::regex time("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
    return std::regex_replace(text, time, "TIME");
}

struct Fixture : ::testing::Test
{
    testSupport::TempDir temp{"report"};

    void SetUp() override
    {
        dbtest::folder();
        std::memset(&gSettings, 0, sizeof gSettings);
        settingsTable_applyDefaults();
        std::strcpy(gSettings.userProfile.fullName, "Jane Smith");
        gSettings.iNonGraphical = 1;
        gSettings.biDisciplineLogin = 1;
        std::strcpy(gSettings.dialog.report.cDatabaseNameA, "Roads");
        std::u16string reports = temp.u16() + u"/Reports";
        std::memcpy(gSettings.config.sReportDisciplinesDir, reports.c_str(), (reports.size() + 1) * 2);
        mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", temp.u16().c_str(), CFGLEVEL_User);
        std::filesystem::create_directories(temp / "tmp");
        mdlSystem_defineCfgVar(u"TEMP", (temp / "tmp").u16string().c_str(), CFGLEVEL_User);
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        if (gSettings.batchErrorLogFile)
            tlFile_fclose(gSettings.batchErrorLogFile);
        std::memset(&gSettings, 0, sizeof gSettings);
        mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
        mdlSystem_deleteCfgVar(u"TEMP");
        tlDBWin_disconnectDatabase();
        dgnhost_clearMessageBoxes();
        dgnhost_clearScript();
        tlDialogMsgBox_closeAll();
        dgnhost_resetDialogs();
        if (resources)
            mdlResource_closeFile(resources);
        resources = nullptr;
    }
    // The plug-in's resources, for the boxes that are dialogs of their own.
    RscFileHandle resources = nullptr;
    void openResources()
    {
        ASSERT_EQ(mdlResource_openFile(&resources,
                                       (testSupport::wide(PROJECT_SOURCE_DIR) + u"/resources/Trelvamond.rsc").c_str(),
                                       RSC_READONLY),
                  SUCCESS);
    }
    void attachSQLite(const char* file)
    {
        dbtest::folder();
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase(file)).c_str()));
    }
    std::string batchLog()
    {
        if (gSettings.batchErrorLogFile)
            fflush(gSettings.batchErrorLogFile);
        return withoutTimes(testSupport::readFile(temp / "Error Messages.log"));
    }
    // The report folder's file of the report source "Roads".
    std::filesystem::path reportFile(const std::string& name) const { return temp / "Reports" / "Roads" / name; }
    std::filesystem::path tempReportFile(const std::string& name) const
    {
        return temp / "tmp" / "Kelvra Software" / "Reports" / "Roads" / name;
    }
};

}  // namespace reporttest
