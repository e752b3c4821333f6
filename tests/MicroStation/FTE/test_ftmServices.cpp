// The manager's whole-table services: HTML pages through a stand-in exporter
// program (the job file it receives, its arguments, the page's name, the
// key-ins that take the tables from the manager's list), the
// synchronisation of two File-DSN databases and the repair of old
// Match_Types lists, on SQLite through ODBC.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "feature.h"
#include "featureTable.h"
#include "featureTableDB.h"
#include "ftm.h"
#include "ftmClean.h"
#include "ftmHtml.h"
#include "ftmIO.h"
#include "ftmSync.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"
#include "tlStringDynamic.h"
#include "usersTypes.h"

namespace {

using testSupport::utf8;
using testSupport::wide;
namespace fs = std::filesystem;

// Dialog id and OK button id of the export options. Tests queue a press of this button before they
// call a key-in, because the key-in itself runs the dialog; 38683 is the button that cancels it.
constexpr int OPTIONS_DIALOG = 114;
constexpr int OPTIONS_OK = 38682;

// Reads a text file into one string per line. A file that can't be opened gives an empty vector,
// so a missing job file shows up as a failed comparison, and a newline at the very end adds no
// extra empty entry.
std::vector<std::string> lines(const fs::path& file)
{
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // The empty test has to come first: back() on an empty string is undefined. Dropping one
        // carriage return lets files with CRLF and LF endings compare equal.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Base fixture for the table services. The code under test works on the global gSettings, so SetUp
// fills it afresh and TearDown releases what hangs from it. Dialogs, file requests and message
// boxes are driven through the dgnhost_ calls: a test queues its answers first, calls the service,
// then inspects what was recorded.
struct Services : ::testing::Test
{
    testSupport::TempDir temp{"ftmServices"};
    RscFileHandle rsc = nullptr;

    void SetUp() override
    {
        // Zeroing overwrites pointers without freeing them, so it relies on the previous TearDown
        // having destroyed the lists. It must also precede the assignments below, which it would
        // wipe out.
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearFileDialogAnswers();
        dgnhost_clearCommandQueue();
        dgnhost_clearScript();
        dgnhost_resetOutput();
        // A fatal assertion inside a helper returns from that helper alone; the wrapper makes
        // SetUp stop too, so no test goes on with the plug-in half opened.
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        std::strcpy(gSettings.Discipline, "Roads");
        // The database name recurs in the expected results: it is a folder in jobFolder() and
        // names the job file and proposed page when several tables share a page. The full name
        // below fills the third field of each table line in a job.
        std::strcpy(gSettings.cDatabaseNameA, "Highways");
        std::strcpy(gSettings.userProfile.fullName, "Ann Example");
        gSettings.storageMode = StorageMode_Database;
        gSettings.bGraphicsMode = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        // The expected texts derive from these numbers. Release 5, major 8, minor 1 is written
        // "8.01.05" in the job file and "8.1" in the cache path; the host's 2, 10, 17 becomes
        // "10.17.02". Changing a number here means changing those texts and jobFolder().
        gSettings.appVersion = {5, 8, 1, 0};  // release, major, minor
        gSettings.hostVersion = {2, 10, 17, 0};
        // Both places lie inside the temporary folder, so exports stay out of the user's own
        // files. jobFolder() and pages() must keep naming the same locations.
        define(u"TRELVAMOND_CACHE_DIR", (temp.path() / "cache").string() + "/");
        define(u"_TRELVAMOND_HTMLEXPORT_OUTDIR", (temp.path() / "pages").string());
    }
    void TearDown() override
    {
        // Answers that a failed test left unused are dropped here, so they can't press buttons in
        // a later test.
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        // The tables and both lists are destroyed while gSettings still points to them; the memset
        // at the end would lose those pointers.
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        tlList_destroy(&gSettings.ftmTableList);
        // Configuration variables outlive the fixture object, so each name that some test here
        // defines is deleted, whether or not the current test defined it.
        for (const char16_t* name : {u"TRELVAMOND_CACHE_DIR", u"_TRELVAMOND_HTMLEXPORT_OUTDIR",
                                     u"_TRELVAMOND_HTMLEXPORT_EXEFILE", u"_TRELVAMOND_FILEDSN_DIR"})
            mdlSystem_deleteCfgVar(name);
        // Tests attach their databases by themselves and may end while still attached; the next
        // one must start with no connection.
        tlDBWin_disconnectDatabase();
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    static void define(const char16_t* name, const std::string& value)
    {
        mdlSystem_defineCfgVar(name, wide(value).c_str(), CFGLEVEL_User);
    }

    // The stand-in exporter: records its arguments one a line (those of
    // every call, when asked) and writes the page the job's "out=" line names.
    fs::path installExporter(bool keepEarlierCalls = false)
    {
        fs::path script = temp.path() / "exporter.sh";
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before it is made executable and run. In the script, $1 is the job file; the
        // page path is cut from its "out=" line, and tr removes a carriage return that would
        // otherwise become part of the page's file name.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" "
                              << (keepEarlierCalls ? ">>" : ">") << " \"" << (temp.path() / "arguments.txt").string()
                              << "\"\n"
                                 "out=$(grep '^out=' \"$1\" | sed 's/^out=//' | tr -d '\\r')\n"
                                 "echo '<html></html>' > \"$out\"\n";
        ::chmod(script.c_str(), 0755);
        define(u"_TRELVAMOND_HTMLEXPORT_EXEFILE", script.string());
        return script;
    }
    // Two arguments per call give two entries: after two calls in the appending mode the result is
    // job, "0", job, "0". If the exporter was not run, the file is missing and the result is
    // empty.
    std::vector<std::string> exporterArguments() { return lines(temp.path() / "arguments.txt"); }

    // A loaded table with the features, listed in the manager's list too.
    void loadTable(const std::string& name, const std::vector<std::string>& features, bool selected = true)
    {
        TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(wide(name).c_str());
        for (const std::string& feature : features) {
            // The body is zeroed for each feature because just the name, type and element type are
            // set; the remaining fields must not hold stack leftovers. The name is cut to its
            // field if it is too long.
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::snprintf(body.name, sizeof body.name, "%s", feature.c_str());
            body.featureType = FEATURE_TYPE_LINEAR;
            body.symbology.elmType = 3;
            feature_addNewUnderFeature(table, &body, table, 0);
        }
        fteTest_appendTable(table);
        // SetUp leaves both lists null, so the first table loaded by a test creates them and later
        // calls append to the same lists.
        for (TLLIB_LINKEDLISTNODE** list : {&gSettings.featureTableInfoList, &gSettings.ftmTableList})
            if (!*list)
                *list = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::snprintf(info.cShortNameA, sizeof info.cShortNameA, "%s", name.c_str());
        // These fixed texts come back unchanged in the job's table line. With two features,
        // "Roads" gives "Roads,,Ann Example,Tue Jan  2 10:00:00 2024 by bob.,1.2,2," followed by
        // the CSV path.
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "1.2");
        info.iNumFeatures = static_cast<int>(features.size());
        info.biSelected = selected ? 1 : 0;
        info.root = table;
        // Index -1 appends, so the tables keep the order of the loadTable calls, and the job files
        // are expected to follow it. This list's record points to the loaded table, while the
        // manager's copy below is stored with a null root.
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        info.root = nullptr;
        tlList_insertAfterMemberIndex(gSettings.ftmTableList, -1, 1, &info);
    }
    // Expected place of job and CSV files: the cache folder, then major and minor version, then
    // the data source, then a fixed folder name. It repeats values from SetUp and does not read
    // them back, so the two must be changed together.
    fs::path jobFolder() const { return temp.path() / "cache" / "8.1" / "Highways" / "HTML Reports"; }
    fs::path pages() const { return temp.path() / "pages"; }
};

// The HTML key-ins that choose the tables by the manager's list: three
// listed tables, Roads and Walls selected; the merge question not asked.
struct HtmlKeyins : Services
{
    void SetUp() override
    {
        // The base SetUp has to run first, since it zeroes gSettings and would undo the lines
        // below.
        ASSERT_NO_FATAL_FAILURE(Services::SetUp());
        // A value of 1 suppresses the question, while the remembered answer stays 0 from the
        // memset. Jobs in these tests therefore end with the "out=" line and have no "css=embed"
        // line, unless a test changes the two settings.
        gSettings.HTMLMergeCSS = 1;
        // Appending mode: a key-in that writes one page per table runs the exporter several times,
        // and the record of every call is needed.
        installExporter(true);
        loadTable("Roads", {"Lane"}, true);
        loadTable("Signs", {"Stop", "Speed"}, false);
        loadTable("Walls", {"Kerb"}, true);
    }
    void TearDown() override
    {
        // The base TearDown does not empty the command queue, so the commands that show a page or
        // folder are removed here.
        dgnhost_clearCommandQueue();
        Services::TearDown();
    }
    // The table names of a job file's table lines (those after the three
    // characters and the versions line, up to "img=").
    std::vector<std::string> jobTables(const fs::path& job)
    {
        std::vector<std::string> out;
        std::vector<std::string> all = lines(job);
        // Index 4 skips the three single-character lines and the versions line. The size test ends
        // the loop if "img=" is absent, and a missing job file gives an empty result. Each entry
        // is the text up to the first comma, so "Roads,,Ann Example,..." gives "Roads".
        for (size_t i = 4; i < all.size() && all[i].rfind("img=", 0) != 0; ++i)
            out.push_back(all[i].substr(0, all[i].find(',')));
        return out;
    }
};

}  // namespace

// ---- HTML export ----------------------------------------------------------------------------

TEST_F(Services, OneTableGivesAPageNamedAfterItAndTheExporterItsJobAndZero)
{
    installExporter();
    loadTable("Roads", {"Lane", "Verge"});
    ASSERT_EQ(0, ftm_exportHTMLReport(u"Roads", false, false, nullptr, false));

    fs::path job = jobFolder() / "Roads.txt";
    fs::path csv = jobFolder() / "Roads.csv";
    fs::path page = pages() / "Roads.html";
    // The whole job file is compared, so the order of its lines matters too. There is no
    // "css=embed" line at the end because the remembered merge answer is 0 after SetUp.
    EXPECT_EQ((std::vector<std::string>{",", ";", "\"", "8.01.05, 10.17.02",
                                        "Roads,,Ann Example,Tue Jan  2 10:00:00 2024 by bob.,1.2,2," + csv.string(),
                                        "img=noimages", "out=" + page.string()}),
              lines(job));
    EXPECT_EQ((std::vector<std::string>{job.string(), "0"}), exporterArguments());
    EXPECT_TRUE(fs::exists(page));
    // The CSV file has its header line and a row per feature.
    EXPECT_EQ(3u, lines(csv).size());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(Services, TwoTablesGiveAPageNamedAfterTheDataSourceAndARememberedMergeEmbedsTheStyleSheet)
{
    installExporter();
    loadTable("Roads", {"Lane"});
    loadTable("Signs", {"Stop", "Give Way", "Speed"});
    // This table is listed but not selected. It must leave no line in the job, which the count of
    // nine lines below confirms.
    loadTable("Unlisted", {"Other"}, false);
    gSettings.HTMLMergeCSS = 1;                       // the question is not asked again
    gSettings.dialog.exportDialog.iHTMLMergeCSS = 1;  // its remembered answer: merge
    dgnhost_scriptPressButton(OPTIONS_DIALOG, DITEM_PushButton, OPTIONS_OK);
    fs::path chosen = temp.path() / "chosen" / "Both.html";
    fs::create_directories(chosen.parent_path());
    // The chosen path deliberately differs from the proposed one in pages(), so the "out=" line
    // shows which of them was used.
    dgnhost_queueFileDialogAnswer(wide(chosen.string()).c_str());

    ASSERT_EQ(0, ftm_htmlSelectedKeyin(u""));

    fs::path job = jobFolder() / "Highways.txt";
    std::vector<std::string> written = lines(job);
    // Four leading lines, two table lines, then "img=", "out=" and "css=embed" make nine. It is an
    // ASSERT because the indexes below would read past the end of a shorter file.
    ASSERT_EQ(9u, written.size());
    EXPECT_EQ("Roads,,Ann Example,Tue Jan  2 10:00:00 2024 by bob.,1.2,1," + (jobFolder() / "Roads.csv").string(),
              written[4]);
    EXPECT_EQ("Signs,,Ann Example,Tue Jan  2 10:00:00 2024 by bob.,1.2,3," + (jobFolder() / "Signs.csv").string(),
              written[5]);
    EXPECT_EQ("img=noimages", written[6]);
    EXPECT_EQ("out=" + chosen.string(), written[7]);
    EXPECT_EQ("css=embed", written[8]);
    // The file request proposed the data source's page; no question box.
    ASSERT_EQ(1, dgnhost_fileDialogCount());
    EXPECT_EQ((pages() / "Highways.html").string(), utf8(dgnhost_getFileDialog(0)->startName.c_str()));
    EXPECT_EQ("Export Feature Table to HTML", utf8(dgnhost_getFileDialog(0)->title.c_str()));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    // The written page is shown in the file explorer.
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(UInt64(0x030F0700) << 32, dgnhost_getQueuedCommand(0)->commandNumber);
    // A page's path is passed in quotes; the tests that write a page per table expect the folder's
    // path without them.
    EXPECT_EQ("\"" + chosen.string() + "\"", utf8(dgnhost_getQueuedCommand(0)->argument.c_str()));
}

TEST_F(Services, TheMergeQuestionIsAskedAndItsAnswerKeptAndCancelInTheOptionsStops)
{
    installExporter();
    loadTable("Roads", {"Lane"});
    // Cancel in the options dialog: nothing is asked or written.
    dgnhost_scriptPressButton(OPTIONS_DIALOG, DITEM_PushButton, 38683);
    // Cancelling gives the failure value 0x8000. The job folder must not exist afterwards, so
    // nothing may be written before the options are accepted.
    EXPECT_EQ(0x8000, ftm_htmlEachKeyin(u""));
    EXPECT_FALSE(fs::exists(jobFolder()));

    // OK, then "Keep separate" with "Do not show me again.", one page each in
    // the chosen folder.
    dgnhost_scriptPressButton(OPTIONS_DIALOG, DITEM_PushButton, OPTIONS_OK);
    // The radio value and the stored setting run opposite ways: choosing 1, "Keep separate", is
    // stored as iHTMLMergeCSS 0. Both values are scripted ahead of the button press that closes
    // the box.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59400, u"1");
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    fs::path folder = temp.path() / "each";
    fs::create_directories(folder);
    dgnhost_queueFileDialogAnswer(wide(folder.string()).c_str());
    ASSERT_EQ(0, ftm_htmlEachKeyin(u""));
    EXPECT_EQ(0, gSettings.dialog.exportDialog.iHTMLMergeCSS);
    // The ticked toggle is stored as 1, the same value other tests set beforehand to keep the
    // question from appearing.
    EXPECT_EQ(1, gSettings.HTMLMergeCSS);
    std::vector<std::string> written = lines(jobFolder() / "Roads.txt");
    // Being the last line also matters here: a merged style sheet would put "css=embed" after it.
    EXPECT_EQ("out=" + (folder / "Roads.html").string(), written.back());
    EXPECT_TRUE(fs::exists(folder / "Roads.html"));
    // Each page is written without asking; the folder is shown at the end.
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(folder.string(), utf8(dgnhost_getQueuedCommand(0)->argument.c_str()));
}

TEST_F(Services, AMissingExporterIsNamedWithWhereToGetIt)
{
    // This path is never created, so the configured exporter does not exist. The same path must
    // then appear in the message.
    fs::path missing = temp.path() / "no-exporter";
    define(u"_TRELVAMOND_HTMLEXPORT_EXEFILE", missing.string());
    loadTable("Roads", {"Lane"});
    EXPECT_EQ(0x8000, ftm_exportHTMLReport(u"Roads", false, false, nullptr, false));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Critical, dgnhost_getMessageBox(0)->icon);
    EXPECT_EQ("ERROR: The HTML Exporting tool is not installed on this machine at:\n '" + missing.string() +
                  "'.\n\nThe HTML exporter is a tool that requires installing separately to Trelvamond.\nContact "
                  "Kelvra Software to obtain it, and set _TRELVAMOND_HTMLEXPORT_EXEFILE to the path where it is "
                  "installed.",
              boxTexts()[0]);
    // The check for the program comes before any output, so a failed export leaves no job folder
    // behind.
    EXPECT_FALSE(fs::exists(jobFolder()));
}

// ---- synchronisation ----------------------------------------------------------------------------

TEST_F(Services, TheSameDataSourceTwiceIsRefusedAndNothingIsCopied)
{
    // The synchronisation key-in is run with the manager open. It is closed at the end of the
    // test, before TearDown closes the resource file it was opened from.
    MSDialog* manager = mdlDialog_open(rsc, 22);
    ASSERT_NE(manager, nullptr);
    // Discards any boxes shown while the manager opened, so that boxTexts() holds just those of
    // the synchronisation.
    dgnhost_clearMessageBoxes();
    // The record of dialog runs is not cleared here, so the test compares with the count taken
    // before the key-in.
    size_t runsBefore = dgnhost_getDialogRuns().size();
    std::strcpy(gSettings.dialog.ftm.sync.cSourceDatabaseA, "Highways");
    // The names differ in case alone: "Highways" and "HIGHWAYS" must count as one data source.
    std::strcpy(gSettings.dialog.ftm.sync.cDestDatabaseA, "HIGHWAYS");
    dgnhost_scriptPressButton(FTMSYNC_DIALOG, DITEM_PushButton, 34150);
    EXPECT_EQ(0x8000, ftm_synchroniseKeyin(u""));
    EXPECT_EQ((std::vector<std::string>{"WARNING: The source and destination databases are the same.\nYou cannot "
                                        "synchronise a database with itself."}),
              boxTexts());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(0)->icon);
    // Only the synchronisation dialog ran: no tables were offered.
    ASSERT_EQ(runsBefore + 1, dgnhost_getDialogRuns().size());
    EXPECT_EQ(FTMSYNC_DIALOG, dgnhost_getDialogRuns().back().dialogId);
    mdlDialog_close(manager);
}

TEST_F(Services, WithoutTheAdministratorRightNothingOpens)
{
    // SetUp grants the modify right, so it is taken away here. The refusal has to come before the
    // dialog: one message box and an empty list of dialog runs.
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(0x8000, ftm_synchroniseKeyin(u""));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_NE(std::string::npos, boxTexts()[0].find("Administrator")) << boxTexts()[0];
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
}

TEST_F(Services, TablesAreCopiedBetweenFileDsnsAndTheDestinationsCacheCopyDeleted)
{
    std::string folder = dbtest::folder();
    std::string sourceFile = dbtest::newDatabase("sync_source.db");
    std::string destinationFile = dbtest::newDatabase("sync_destination.db");
    fs::path dsns = temp.path() / "dsn";
    fs::create_directories(dsns);
    // A File DSN is a small text file whose [ODBC] section holds the driver and connection keys.
    // Its file name without the extension is the name passed to the synchronisation: "Source" and
    // "Target".
    std::ofstream(dsns / "Source.dsn") << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << sourceFile << "\n";
    std::ofstream(dsns / "Target.dsn") << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << destinationFile << "\n";
    // The setting below points into this string and does not own it, so the string must stay alive
    // and unchanged until the pointer is reset at the end.
    std::u16string folders = wide(dsns.string());
    gSettings.config.lists.pFileDsnDir = folders.data();

    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(sourceFile).c_str()));
    WChar message[512] = {};
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_Roads", nullptr, message)) << utf8(message);
    // The second table exists in the source but is not asked for, so finding it in the destination
    // would mean that too much was copied.
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_Signs", nullptr, message)) << utf8(message);
    // The connection is dropped so that the synchronisation has to reach both databases through
    // their DSN files.
    tlDBWin_disconnectDatabase();
    fs::path cache = temp.path() / "cache" / "8.1" / "Target" / "Roads.DICT";
    fs::create_directories(cache.parent_path());
    // A cached dictionary for the destination's table, as if it had been loaded before. After the
    // copy it would no longer match the database, so it has to be gone.
    std::ofstream(cache) << "old copy\n";

    // Tables are given without the "Table_" prefix that their database tables carry: u"Roads"
    // copies Table_Roads.
    ASSERT_EQ(0, ftm_synchroniseDatabases(u"Source", u"Target", u"Roads"));
    EXPECT_EQ((std::vector<std::string>{"One feature table was successfully synchronised."}), boxTexts());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_FALSE(fs::exists(cache));
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(destinationFile).c_str()));
    EXPECT_EQ((std::vector<std::u16string>{u"Table_Roads"}),
              dbtest::selectRows(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'Table%'"));

    // A File DSN that is not found ends it quietly.
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(0, ftm_synchroniseDatabases(u"Source", u"Elsewhere", u"Roads"));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    // Reset while the string it points into still exists, because the fixture's TearDown runs
    // after the string is gone.
    gSettings.config.lists.pFileDsnDir = nullptr;
}

TEST_F(Services, TheDialogListsTheFileDsnsAndStartsFromTheLogin)
{
    fs::path dsns = temp.path() / "dsn";
    fs::create_directories(dsns);
    // A bare section header is enough here: the list shows file names without ".dsn", and no
    // connection is made through these files.
    std::ofstream(dsns / "Alpha.dsn") << "[ODBC]\n";
    std::ofstream(dsns / "Beta.dsn") << "[ODBC]\n";
    define(u"_TRELVAMOND_FILEDSN_DIR", dsns.string());
    MSDialog* manager = mdlDialog_open(rsc, 22);
    ASSERT_NE(manager, nullptr);
    dgnhost_clearMessageBoxes();
    std::vector<std::string> shown;
    // The inspection runs while the key-in has the dialog open, which is when the combo box
    // exists. It is therefore queued before the button press that closes the dialog, and it fills
    // the local vector by reference. A combo box without a list leaves the vector empty.
    dgnhost_scriptInspect(FTMSYNC_DIALOG, [&](MSDialog* dialog) {
        RawItemHdr* combo = dgnhost_findItem(dialog, DITEM_ComboBox, FTMSYNC_SOURCE_COMBO);
        StringList* list = mdlDialog_comboBoxGetStrListP(combo);
        for (int i = 0; list && i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            shown.push_back(utf8(text));
        }
    });
    // This button ends the dialog without synchronising, so the key-in returns 0x8000 although
    // nothing went wrong.
    dgnhost_scriptPressButton(FTMSYNC_DIALOG, DITEM_PushButton, 34153);
    EXPECT_EQ(0x8000, ftm_synchroniseKeyin(u""));
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), shown);
    // Both fields were empty after SetUp, so the dialog filled them from cDatabaseNameA. That
    // happens even though no DSN file is called "Highways".
    EXPECT_STREQ("Highways", gSettings.dialog.ftm.sync.cSourceDatabaseA);
    EXPECT_STREQ("Highways", gSettings.dialog.ftm.sync.cDestDatabaseA);
    mdlDialog_close(manager);
}

// The login's database is a File DSN of _TRELVAMOND_FILEDSN_DIR that is not
// the attached database: the manager attaches it along those folders to list
// its tables, and loads its one table.
TEST_F(Services, TheManagerListsTheLoginsDatabaseThroughItsFileDsn)
{
    std::string highways = dbtest::newDatabase("check_highways.db");
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(highways).c_str()));
    gSettings.cDatabaseNameA[0] = 0;  // the attached database
    ASSERT_EQ(0, ftm_createNewFeatureTable("Roads", "Roads of the district", "1.0", "ann", "today", 1, ""));
    TLLIB_SYMBOLOGYFEATURE* roads = featureTable_createList(u"Roads");
    TLLIB_SYMBOLOGYDIALOG kerb;
    std::memset(&kerb, 0, sizeof(kerb));
    std::strcpy(kerb.name, "Kerb");
    kerb.featureType = FEATURE_TYPE_LINEAR;
    kerb.keyinOrder = -1;
    feature_addNewUnderFeature(roads, &kerb, roads, 0);
    // The list gets its ids before it is exported to the database table.
    featureTable_addListIds(roads);
    ftmIO_isDBWrite(1);
    ASSERT_EQ(0, ftmIO_exportFeatureList(roads, u"Table_Roads"));
    // The in-memory list was never put into gSettings, and it is destroyed here. The "Kerb" found
    // later must therefore have been read from the database.
    featureTable_destroyList(&roads);
    // Another, empty database becomes the attached one, so the tables of the first can be found
    // just by following the DSN.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("check_other.db")).c_str()));

    fs::path dsns = temp.path() / "dsn";
    fs::create_directories(dsns);
    std::ofstream(dsns / "Highways.dsn") << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << highways << "\n";
    std::u16string folders = wide(dsns.string());
    gSettings.config.lists.pFileDsnDir = folders.data();
    // The login name now matches the DSN file's name, "Highways"; until here it was empty to mean
    // the attached database.
    std::strcpy(gSettings.cDatabaseNameA, "Highways");
    gSettings.biDatabaseLogin = 1;

    EXPECT_EQ(0, ftm_checkFeatureTable(nullptr, 0, 1, 0, 0, 0, 1, 0));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    EXPECT_STREQ("Roads", gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : "<none>");
    TLLIB_SYMBOLOGYFEATURE* loaded = ftm_findFeatureListByTableName(gSettings.featureTableRoot, u"Roads");
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->firstChild);
    EXPECT_STREQ("Kerb", loaded->firstChild->settings.name);
    TChar active[256] = {};
    // The manager's check leaves the login's database attached in place of the one attached before
    // it.
    ASSERT_EQ(0, tlDB_getActiveDatabase(active));
    EXPECT_EQ(u"Highways", std::u16string(active));
    gSettings.config.lists.pFileDsnDir = nullptr;
    // The string of loaded table names is a dynamic string that the fixture does not free, so it
    // goes before TearDown zeroes the pointer.
    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
}

// ---- Match_Types cleaning -----------------------------------------------------------------------

TEST_F(Services, OldMatchTypesListsAreRebuiltFromTheMembersFound)
{
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("clean.db")).c_str()));
    gSettings.cDatabaseNameA[0] = 0;  // the attached database
    ASSERT_EQ(0, ftm_createNewFeatureTable("Roads", "Roads of the district", "1.0", "ann", "today", 0, ""));
    struct Row
    {
        const char16_t* id;
        const char16_t* type;
        const char16_t* matchTypes;
    };
    // The rows cover different cases. Row 1 turns "2,11-12,34" into "2,34-35", row 2 turns
    // "7,11-12,17" into "7,17,", and row 4's "7,17" stays as it is. Row 7 changes without
    // containing 11-12, and row 8 holds no known member, so its list ends up empty. The apostrophe
    // there also tests that the text is handled as data.
    for (const Row& row :
         {Row{u"1", u"2", u"2,11-12,34"}, Row{u"2", u"17", u"7,11-12,17"}, Row{u"3", u"2", u"2,11-12,34"},
          Row{u"4", u"17", u"7,17"}, Row{u"5", u"6", u"6,11-12,14-16,27"}, Row{u"6", u"33", u"33,11-12,"},
          Row{u"7", u"3", u"2-3,6,16-17,27"}, Row{u"8", u"2", u"it's,11-12,"}}) {
        // The order must match the column order in the statement. Bound values need no quoting, so
        // the apostrophe in row 8 can be inserted as it stands.
        const WChar* values[] = {row.id, row.type, row.matchTypes};
        ASSERT_EQ(0, tlDBWin_processSQLParamsW(u"INSERT INTO Table_Roads (Id, Type, Match_Types) VALUES (?, ?, ?)",
                                               values, nullptr, 3));
    }
    ASSERT_EQ(0, ftm_cleanMatchTypesKeyin(u""));
    // Each string is one row with its columns joined by "|". Sorting by Id fixes the order, and
    // trailing commas are part of the expected lists.
    EXPECT_EQ((std::vector<std::u16string>{u"1|2,34-35", u"2|7,17,", u"3|2,34-35", u"4|7,17", u"5|6,14-15,27,",
                                           u"6|33,", u"7|3,6,16,27,", u"8|"}),
              dbtest::selectRows(u"SELECT Id, Match_Types FROM Table_Roads ORDER BY Id"));
    // This guard comes first because index -1 reads the latest entry, which must exist.
    ASSERT_GE(dgnhost_messageCenterCount(), 1);
    EXPECT_EQ(u"Trelvamond: Cleaned 'Match_Types' for all tables in the current database.",
              std::u16string(dgnhost_getMessageCenterEntry(-1)->brief.c_str()));
    EXPECT_EQ(15, dgnhost_getMessageCenterEntry(-1)->priority);
}

// A fresh database holding the feature table with one cell row of the old
// Match_Types layout ("2,11-12,34"); sqlName: the table as statements name it.
static void tableWithAnOldCellRow(const char* database, const char* table, const std::u16string& sqlName)
{
    // Fatal assertions need a function returning void, and they end just this helper. Callers wrap
    // it in ASSERT_NO_FATAL_FAILURE so that they stop as well.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase(database)).c_str()));
    gSettings.cDatabaseNameA[0] = 0;  // the attached database
    ASSERT_EQ(0, ftm_createNewFeatureTable(table, "Lanes", "1.0", "ann", "today", 0, ""));
    const WChar* values[] = {u"1", u"2", u"2,11-12,34"};
    // The table name is joined into the statement because SQL parameters can stand for values but
    // not for identifiers. A name that needs quotes must therefore arrive with them already in
    // sqlName.
    ASSERT_EQ(
        0, tlDBWin_processSQLParamsW((u"INSERT INTO " + sqlName + u" (Id, Type, Match_Types) VALUES (?, ?, ?)").c_str(),
                                     values, nullptr, 3));
}

TEST_F(Services, MatchTypesOfATableWhoseNameNeedsQuotesAreCleaned)
{
    // The space means the name has to stand in double quotes in every statement. The cleaning must
    // add them itself, since it finds the table on its own and is given no name.
    ASSERT_NO_FATAL_FAILURE(tableWithAnOldCellRow("cleanquoted.db", "Minor Roads", u"\"Table_Minor Roads\""));
    ASSERT_EQ(0, ftm_cleanMatchTypesKeyin(u""));
    EXPECT_EQ((std::vector<std::u16string>{u"1|2,34-35"}),
              dbtest::selectRows(u"SELECT Id, Match_Types FROM \"Table_Minor Roads\""));
}

TEST_F(Services, CleaningMatchTypesNeedsTheModifyRight)
{
    ASSERT_NO_FATAL_FAILURE(tableWithAnOldCellRow("cleanright.db", "Roads", u"Table_Roads"));
    // The right is replaced after the table has been created, so the set-up still runs with the
    // modify right and just the cleaning is refused.
    gSettings.userProfile.privileges = USERPRIV_VIEW_STANDARD;
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(0x8000, ftm_cleanMatchTypesKeyin(u""));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ("WARNING: You do not currently have the required 'Modify standard' privilege.\n\nContact your "
              "Trelvamond Server Administrator to be granted this privilege.",
              boxTexts()[0]);
    // The old list is still there, so the refusal came before any row was rewritten.
    EXPECT_EQ((std::vector<std::u16string>{u"1|2,11-12,34"}),
              dbtest::selectRows(u"SELECT Id, Match_Types FROM Table_Roads"));
}

// ---- HTML key-ins over the manager's list -----------------------------------------------------

TEST_F(HtmlKeyins, AllListedTablesGoIntoOnePageNamedAfterTheDataSource)
{
    dgnhost_scriptPressButton(OPTIONS_DIALOG, DITEM_PushButton, OPTIONS_OK);
    const fs::path chosen = temp.path() / "chosen" / "Everything.html";
    fs::create_directories(chosen.parent_path());
    dgnhost_queueFileDialogAnswer(wide(chosen.string()).c_str());

    ASSERT_EQ(ftm_htmlAllKeyin(u""), 0);
    const fs::path job = jobFolder() / "Highways.txt";
    // "Signs" is present although it is not selected: this key-in takes the whole list, in list
    // order.
    EXPECT_EQ(jobTables(job), (std::vector<std::string>{"Roads", "Signs", "Walls"}));
    EXPECT_EQ(lines(job).back(), "out=" + chosen.string());
    // The exporter appends its arguments in this fixture, so exactly two entries mean that it ran
    // once for all three tables.
    EXPECT_EQ(exporterArguments(), (std::vector<std::string>{job.string(), "0"}));
    EXPECT_TRUE(fs::exists(chosen));
    ASSERT_EQ(dgnhost_fileDialogCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getFileDialog(0)->title.c_str()), "Export Feature Table to HTML");
    EXPECT_EQ(utf8(dgnhost_getFileDialog(0)->startName.c_str()), (temp.path() / "pages" / "Highways.html").string());
    // The page is opened.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, UInt64(0x030F0700) << 32);
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument.c_str()), "\"" + chosen.string() + "\"");
}

TEST_F(HtmlKeyins, SelectedTablesOnePageEachGoIntoTheChosenFolderWhichIsThenShown)
{
    dgnhost_scriptPressButton(OPTIONS_DIALOG, DITEM_PushButton, OPTIONS_OK);
    const fs::path folder = temp.path() / "each";
    fs::create_directories(folder);
    dgnhost_queueFileDialogAnswer(wide(folder.string()).c_str());

    ASSERT_EQ(ftm_htmlSelectedFolderKeyin(u""), 0);
    ASSERT_EQ(dgnhost_fileDialogCount(), 1);  // the folder only: no page is asked for
    EXPECT_EQ(utf8(dgnhost_getFileDialog(0)->title.c_str()), "HTML Export Directory");
    EXPECT_EQ(jobTables(jobFolder() / "Roads.txt"), (std::vector<std::string>{"Roads"}));
    EXPECT_EQ(jobTables(jobFolder() / "Walls.txt"), (std::vector<std::string>{"Walls"}));
    EXPECT_FALSE(fs::exists(jobFolder() / "Signs.txt"));  // listed but not selected
    EXPECT_EQ(lines(jobFolder() / "Walls.txt").back(), "out=" + (folder / "Walls.html").string());
    EXPECT_TRUE(fs::exists(folder / "Roads.html"));
    EXPECT_TRUE(fs::exists(folder / "Walls.html"));
    EXPECT_FALSE(fs::exists(folder / "Signs.html"));
    // Four entries are two calls, one per selected table and in list order, each with its own job
    // file.
    EXPECT_EQ(exporterArguments(), (std::vector<std::string>{(jobFolder() / "Roads.txt").string(), "0",
                                                             (jobFolder() / "Walls.txt").string(), "0"}));
    // Only the folder is shown, not each page.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, UInt64(0x030F0700) << 32);
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument.c_str()), folder.string());
}

// The merge question starts on "merge" for any stored value but 0, the
// value every page of these key-ins reads as merging: OK keeps it merging.
TEST_F(HtmlKeyins, TheMergeQuestionStartsOnMergeForAnyStoredValueButZero)
{
    // Undoes the fixture's value so that the question is asked again. The stored 2 stands for any
    // value that is neither 0 nor 1.
    gSettings.HTMLMergeCSS = 0;
    gSettings.dialog.exportDialog.iHTMLMergeCSS = 2;
    dgnhost_scriptPressButton(OPTIONS_DIALOG, DITEM_PushButton, OPTIONS_OK);
    // OK is pressed without touching the radio buttons, so the result shows where they started.
    // The stored 2 comes back as 1, and the job ends with "css=embed".
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    const fs::path chosen = temp.path() / "merged.html";
    dgnhost_queueFileDialogAnswer(wide(chosen.string()).c_str());

    ASSERT_EQ(ftm_htmlAllKeyin(u""), 0);
    EXPECT_EQ(gSettings.dialog.exportDialog.iHTMLMergeCSS, 1);
    EXPECT_EQ(lines(jobFolder() / "Highways.txt").back(), "css=embed");
}
