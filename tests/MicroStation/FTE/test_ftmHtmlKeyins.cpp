// The manager's HTML key-ins that choose the tables by the list: every listed
// table into one page, and the selected tables one page each in a chosen
// folder; through a stand-in exporter that records its arguments.
#include <gtest/gtest.h>

#include "testSupport.h"
#include "testFteFixture.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "feature.h"
#include "featureTable.h"
#include "ftmHtml.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlFileDialog.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlList.h"
#include "usersTypes.h"

namespace
{

using testSupport::utf8;
using testSupport::wide;
namespace fs = std::filesystem;

constexpr int OPTIONS_DIALOG = 114;
constexpr int OPTIONS_OK = 38682;

// Blank lines are kept, so positions in a job file stay fixed, and one trailing carriage return is
// dropped, so CRLF and LF files compare alike. A file that cannot be opened gives an empty vector.
std::vector<std::string> lines(const fs::path& file)
{
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Holds one data source, Highways, with three listed tables, of which Roads and Walls are selected
// and Signs is not. The two tests differ in which of these they expect to reach the exporter.
struct HtmlKeyins : ::testing::Test
{
    testSupport::TempDir temp{"ftmHtmlKeyins"};
    RscFileHandle rsc = nullptr;

    void SetUp() override
    {
        // Zeroing comes first, because the plugin opening and the assignments below fill this same
        // global structure.
        std::memset(&gSettings, 0, sizeof(gSettings));
        // Dialogs, queued answers and queued commands are held by the host between tests. The
        // tests check exact counts, so leftovers from an earlier test would break them.
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearFileDialogAnswers();
        dgnhost_clearCommandQueue();
        dgnhost_clearScript();
        // A fatal failure inside the helper ends only the helper. The macro makes it end SetUp
        // too, so the set-up does not go on without the plugin.
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.cDatabaseNameA, "Highways");
        std::strcpy(gSettings.userProfile.fullName, "Ann Example");
        gSettings.storageMode = StorageMode_Database;
        gSettings.bGraphicsMode = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        // jobFolder() expects a folder named 8.1, which matches the second and third numbers here.
        // Changing them means changing that path as well.
        gSettings.appVersion = {5, 8, 1, 0};
        gSettings.hostVersion = {2, 10, 17, 0};
        gSettings.HTMLMergeCSS = 1;   // the merge question is not asked
        define(u"TRELVAMOND_CACHE_DIR", (temp.path() / "cache").string() + "/");
        define(u"_TRELVAMOND_HTMLEXPORT_OUTDIR", (temp.path() / "pages").string());
        // The stand-in exporter: appends its arguments, one a line, and
        // writes the page the job's "out=" line names.
        fs::path script = temp.path() / "exporter.sh";
        // The stream is a temporary, so the script is written and closed before chmod runs. printf
        // repeats its format for each argument, and ">>" keeps the lines of earlier runs, so two
        // runs with two arguments each leave four lines. The shell's ">" creates the page but not
        // its folder, which a test must create beforehand.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" >> \""
                              << (temp.path() / "arguments.txt").string()
                              << "\"\n"
                                 "out=$(grep '^out=' \"$1\" | sed 's/^out=//' | tr -d '\\r')\n"
                                 "echo '<html></html>' > \"$out\"\n";
        ::chmod(script.c_str(), 0755);
        define(u"_TRELVAMOND_HTMLEXPORT_EXEFILE", script.string());
        // The order of these calls is the order the tests expect in the job file and in the
        // exporter's runs.
        loadTable("Roads", {"Lane"}, true);
        loadTable("Signs", {"Stop", "Speed"}, false);
        loadTable("Walls", {"Kerb"}, true);
    }
    void TearDown() override
    {
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        dgnhost_clearCommandQueue();
        mdlResource_closeFile(rsc);
        // The trees and both lists are reachable only through gSettings, so they are freed before
        // the memset at the end wipes the pointers.
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        tlList_destroy(&gSettings.ftmTableList);
        for (const char16_t* name :
             {u"TRELVAMOND_CACHE_DIR", u"_TRELVAMOND_HTMLEXPORT_OUTDIR", u"_TRELVAMOND_HTMLEXPORT_EXEFILE"})
            mdlSystem_deleteCfgVar(name);
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    static void define(const char16_t* name, const std::string& value)
    {
        mdlSystem_defineCfgVar(name, wide(value).c_str(), CFGLEVEL_User);
    }
    // A loaded table listed in the manager, selected there or not.
    void loadTable(const std::string& name, const std::vector<std::string>& features, bool selected)
    {
        // A feature is copied from a zeroed body, so every setting not named here is zero. The
        // table is passed both as the list and as the parent, which puts the features directly
        // under the root.
        TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(wide(name).c_str());
        for (const std::string& feature : features)
        {
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::snprintf(body.name, sizeof body.name, "%s", feature.c_str());
            body.featureType = FEATURE_TYPE_LINEAR;
            body.symbology.elmType = 3;
            feature_addNewUnderFeature(table, &body, table, 0);
        }
        fteTest_appendTable(table);
        // The first table of a test creates both lists; later ones find them there and only add to
        // them.
        for (TLLIB_LINKEDLISTNODE** list : {&gSettings.featureTableInfoList, &gSettings.ftmTableList})
            if (!*list)
                *list = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::snprintf(info.cShortNameA, sizeof info.cShortNameA, "%s", name.c_str());
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "1.2");
        info.iNumFeatures = static_cast<int>(features.size());
        info.biSelected = selected ? 1 : 0;
        // The record goes into featureTableInfoList with its tree, but into ftmTableList with a
        // null root, so the manager's entry carries the name and the selection without pointing at
        // the loaded tree.
        info.root = table;
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        info.root = nullptr;
        tlList_insertAfterMemberIndex(gSettings.ftmTableList, -1, 1, &info);
    }
    fs::path jobFolder() const { return temp.path() / "cache" / "8.1" / "Highways" / "HTML Reports"; }
    // The table names of a job file's table lines (those after the three
    // characters and the versions line, up to "img=").
    std::vector<std::string> jobTables(const fs::path& job)
    {
        std::vector<std::string> out;
        std::vector<std::string> all = lines(job);
        for (size_t i = 4; i < all.size() && all[i].rfind("img=", 0) != 0; ++i)
            out.push_back(all[i].substr(0, all[i].find(',')));
        return out;
    }
    std::vector<std::string> exporterArguments() { return lines(temp.path() / "arguments.txt"); }
};

}  // namespace

TEST_F(HtmlKeyins, AllListedTablesGoIntoOnePageNamedAfterTheDataSource)
{
    // The button press and the file answer are queued before the key-in is called, since the
    // dialogs come up while it runs and the test cannot act in between.
    dgnhost_scriptPressButton(OPTIONS_DIALOG, DITEM_PushButton, OPTIONS_OK);
    // This folder differs from the configured pages folder, so a page found here shows that the
    // answer in the dialog was used and not the suggested name.
    const fs::path chosen = temp.path() / "chosen" / "Everything.html";
    fs::create_directories(chosen.parent_path());
    dgnhost_queueFileDialogAnswer(wide(chosen.string()).c_str());

    ASSERT_EQ(ftm_htmlAllKeyin(u""), 0);
    const fs::path job = jobFolder() / "Highways.txt";
    // Signs is included although it is not selected: this key-in goes by the list and ignores the
    // selection.
    EXPECT_EQ(jobTables(job), (std::vector<std::string>{"Roads", "Signs", "Walls"}));
    EXPECT_EQ(lines(job).back(), "out=" + chosen.string());
    // Two lines mean a single exporter run for all three tables, given the job file and "0".
    EXPECT_EQ(exporterArguments(), (std::vector<std::string>{job.string(), "0"}));
    EXPECT_TRUE(fs::exists(chosen));
    ASSERT_EQ(dgnhost_fileDialogCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getFileDialog(0)->title.c_str()), "Export Feature Table to HTML");
    // The suggestion joins the configured output folder, which was given without a trailing
    // separator, with the data source name and ".html".
    EXPECT_EQ(utf8(dgnhost_getFileDialog(0)->startName.c_str()), (temp.path() / "pages" / "Highways.html").string());
    // The page is opened.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, UInt64(0x030F0700) << 32);
    // The page path is passed in quotes, whereas the folder in the next test is passed without
    // them.
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument.c_str()), "\"" + chosen.string() + "\"");
}

TEST_F(HtmlKeyins, SelectedTablesOnePageEachGoIntoTheChosenFolderWhichIsThenShown)
{
    dgnhost_scriptPressButton(OPTIONS_DIALOG, DITEM_PushButton, OPTIONS_OK);
    const fs::path folder = temp.path() / "each";
    fs::create_directories(folder);
    dgnhost_queueFileDialogAnswer(wide(folder.string()).c_str());

    ASSERT_EQ(ftm_htmlSelectedFolderKeyin(u""), 0);
    ASSERT_EQ(dgnhost_fileDialogCount(), 1);   // the folder only: no page is asked for
    EXPECT_EQ(utf8(dgnhost_getFileDialog(0)->title.c_str()), "HTML Export Directory");
    // Each selected table gets its own job file, named after the table and not after the data
    // source, and lists just that table.
    EXPECT_EQ(jobTables(jobFolder() / "Roads.txt"), (std::vector<std::string>{"Roads"}));
    EXPECT_EQ(jobTables(jobFolder() / "Walls.txt"), (std::vector<std::string>{"Walls"}));
    EXPECT_FALSE(fs::exists(jobFolder() / "Signs.txt"));   // listed but not selected
    EXPECT_EQ(lines(jobFolder() / "Walls.txt").back(), "out=" + (folder / "Walls.html").string());
    EXPECT_TRUE(fs::exists(folder / "Roads.html"));
    EXPECT_TRUE(fs::exists(folder / "Walls.html"));
    EXPECT_FALSE(fs::exists(folder / "Signs.html"));
    // The exporter ran twice, Roads before Walls as in the list, and each run added its job file
    // and "0".
    EXPECT_EQ(exporterArguments(), (std::vector<std::string>{(jobFolder() / "Roads.txt").string(), "0",
                                                             (jobFolder() / "Walls.txt").string(), "0"}));
    // Only the folder is shown, not each page.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, UInt64(0x030F0700) << 32);
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument.c_str()), folder.string());
}
