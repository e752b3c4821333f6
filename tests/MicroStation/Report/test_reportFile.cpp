// Report files: fixed-width text, CSV and XML per kind, in both storages;
// and the creation of a new report output folder.
#include "reportTestEnv.h"

#include <fstream>

#include "msDialogDriver.h"
#include "report.h"
#include "reportFile.h"
#include "reportXml.h"
#include "syncRecorder.h"

using reporttest::Rows;
using testSupport::utf8;

namespace {

struct ReportFiles : reporttest::Fixture
{
    void SetUp() override
    {
        reporttest::Fixture::SetUp();
        REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
        std::strcpy(report.cReportNameA, "7");
        std::strcpy(report.cUserReportNameA, "Untitled");
        report.iErrorSummary = 0;
        report.file.iOutputText = report.file.iOutputCSV = report.file.iOutputXML = 0;
        report.file.iOutputColumnNames = 1;
        REPORT_SQL_QUERIES& sql = report.sqlQuery;  // the start-up defaults
        for (char* query : {sql.cInfoA, sql.cDesignA, sql.cAllErrorsA, sql.cErrorSummaryA, sql.cFeatureSummaryA,
                            sql.cWatermarksA, sql.cSearchReplaceA, sql.cMatchListA, sql.cMatchSummaryA})
            report_defaultSQL(query);
        std::strcpy(report.file.cTXTDirA, (temp / "out" / "txt").c_str());
        std::strcpy(report.file.cCSVDirA, (temp / "out" / "csv").c_str());
        std::strcpy(report.file.cXMLDirA, (temp / "out" / "xml").c_str());
    }
    std::string out(const std::string& folder, const std::string& name)
    {
        return testSupport::readFile(temp / "out" / folder / name);
    }
    std::vector<std::string> files()
    {
        std::vector<std::string> names;
        if (std::filesystem::exists(temp / "out"))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(temp / "out"))
                if (entry.is_regular_file())
                    names.push_back(entry.path().parent_path().filename().string() + "/" +
                                    entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReportFiles, NothingSwitchedOnWritesNothing)
{
    attachSQLite("files0.db");
    EXPECT_EQ(0x8000, reportFile_exportReports(&gSettings));
    EXPECT_FALSE(std::filesystem::exists(temp / "out"));
    EXPECT_EQ(0x8000, reportFile_exportReports(nullptr));
}

TEST_F(ReportFiles, DatabaseKindsLayoutAndQuoting)
{
    attachSQLite("files.db");
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Dgn_7 (Design_File VARCHAR(255), Who VARCHAR(255), "
                                     u"Num VARCHAR(255))"));
    const char16_t* rows[] = {u"('a.dgn', 'Smith, J', '12.5')", u"('b.dgn', '12\" pipe', '-3')",
                              u"('c.dgn', 'two' || char(13) || char(10) || 'lines', '1e5')",
                              u"('d.dgn', '  x', '12 mm')"};
    for (const char16_t* row : rows)
        ASSERT_EQ(0, tlDBWin_processSQLW((u"INSERT INTO Report_Dgn_7 VALUES " + std::u16string(row)).c_str()));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_All_7 (Design_File VARCHAR(255))"));  // switched off
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Sch_7 (Design_File VARCHAR(255))"));  // no rows
    std::strcpy(gSettings.dialog.report.sqlQuery.cDesignA, "SELECT * FROM <TABLE> ORDER BY Design_File;");
    gSettings.dialog.report.file.iOutputText = 1;
    gSettings.dialog.report.file.iOutputCSV = 1;
    ASSERT_EQ(0, reportFile_exportReports(&gSettings));

    EXPECT_EQ(files(), (std::vector<std::string>{"csv/Report_Dgn_Untitled.csv", "csv/Report_Sch_Untitled.csv",
                                                 "txt/Report_Dgn_Untitled.txt", "txt/Report_Sch_Untitled.txt"}));
    EXPECT_EQ(out("csv", "Report_Dgn_Untitled.csv"), "Design_File,Who,Num\r\n"
                                                     "a.dgn,\"Smith, J\",12.5\r\n"
                                                     "b.dgn,\"12\"\" pipe\",-3\r\n"
                                                     "c.dgn,\"two\r\nlines\",1e5\r\n"
                                                     "d.dgn,  x,12 mm\r\n");
    // Who: the widest CSV value is "two\r\nlines" in quotes (12); Num: 8.
    EXPECT_EQ(out("txt", "Report_Dgn_Untitled.txt"), "Design_File    Who             Num         \r\n" +
                                                         std::string(43, '-') +
                                                         "\r\n"
                                                         "a.dgn          Smith, J            12.5    \r\n"
                                                         "b.dgn          12\" pipe              -3    \r\n"
                                                         "c.dgn          two  lines      1e5         \r\n"
                                                         "d.dgn          x               12 mm       \r\n");
    // No rows: an empty CSV file and two empty lines.
    EXPECT_EQ(out("csv", "Report_Sch_Untitled.csv"), "");
    EXPECT_EQ(out("txt", "Report_Sch_Untitled.txt"), "\r\n\r\n");
    EXPECT_EQ(batchLog(), "");
}

TEST_F(ReportFiles, OnlyOneSelectStatementRuns)
{
    attachSQLite("filesquery.db");
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Dgn_7 (Design_File VARCHAR(255))"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO Report_Dgn_7 VALUES ('a.dgn')"));
    std::strcpy(gSettings.dialog.report.sqlQuery.cDesignA, "SELECT * FROM <TABLE>; DROP TABLE <TABLE>;");
    gSettings.dialog.report.file.iOutputCSV = 1;
    ASSERT_EQ(0, reportFile_exportReports(&gSettings));
    EXPECT_EQ(dbtest::selectRows(u"SELECT * FROM Report_Dgn_7"), (Rows{u"a.dgn"}));
    // The refused query writes no file.
    EXPECT_FALSE(std::filesystem::exists(temp / "out" / "csv" / "Report_Dgn_Untitled.csv"));
    EXPECT_NE(batchLog().find("ERROR: Sql query failed creating output report file:   'SELECT * FROM Report_Dgn_7; "
                              "DROP TABLE Report_Dgn_7;'"),
              std::string::npos)
        << batchLog();
    // A missing table writes no file of any output for its kind.
    EXPECT_FALSE(std::filesystem::exists(temp / "out" / "csv" / "Report_Inf_Untitled.csv"));
}

// A failed query keeps the previous export whole and is the kind's result;
// a good one replaces each file whole: synced before the rename, the folder
// after it, and a second link to the previous file keeps the old bytes.
TEST_F(ReportFiles, AFailedQueryKeepsThePreviousExportAGoodOneReplacesItWhole)
{
    attachSQLite("filesreplace.db");
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Dgn_7 (Design_File VARCHAR(255))"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO Report_Dgn_7 VALUES ('a.dgn')"));
    const std::filesystem::path txt = temp / "out" / "txt" / "Report_Dgn_Untitled.txt";
    const std::filesystem::path csv = temp / "out" / "csv" / "Report_Dgn_Untitled.csv";
    for (const auto& path : {txt, csv}) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "previous\r\n";
    }
    const std::u16string txtPath = txt.u16string(), csvPath = csv.u16string();
    const char* broken = "SELECT No_Such_Column FROM <TABLE>";
    EXPECT_NE(0, reportFile_exportReportKind(
                     u"Report_Dgn_7", u"Report_Dgn_Untitled", (temp / "out" / "txt").u16string().c_str(),
                     (temp / "out" / "csv").u16string().c_str(), u"", broken, true, true, false, 512, true));
    EXPECT_EQ(testSupport::readFile(txt), "previous\r\n");
    EXPECT_EQ(testSupport::readFile(csv), "previous\r\n");
    EXPECT_NE(batchLog().find("ERROR: Sql query failed creating output report file:   'SELECT No_Such_Column FROM "
                              "Report_Dgn_7'"),
              std::string::npos)
        << batchLog();

    std::filesystem::create_hard_link(csv, temp / "previous.csv");
    testSupport::startSyncRecording(csv);
    ASSERT_EQ(0, reportFile_writeOutputFiles(u"SELECT * FROM Report_Dgn_7", txtPath.c_str(), csvPath.c_str(), nullptr,
                                             u"Report_Dgn_7", true));
    std::vector<testSupport::SyncRecord> syncs = testSupport::stopSyncRecording();
    EXPECT_EQ(testSupport::readFile(csv), "Design_File\r\na.dgn\r\n");
    EXPECT_EQ(testSupport::readFile(txt), "Design_File    \r\n" + std::string(15, '-') + "\r\na.dgn          \r\n");
    EXPECT_EQ(testSupport::readFile(temp / "previous.csv"), "previous\r\n");
    // Text, then CSV: each file synced before its rename and its folder after.
    ASSERT_EQ(syncs.size(), 4u);
    EXPECT_EQ(syncs[0].path.parent_path(), txt.parent_path());
    EXPECT_EQ(syncs[1].path, txt.parent_path());
    EXPECT_EQ(syncs[2].path.parent_path(), csv.parent_path());
    EXPECT_EQ(syncs[2].watchedBytes, "previous\r\n");
    EXPECT_EQ(syncs[3].path, csv.parent_path());
    EXPECT_EQ(syncs[3].watchedBytes, "Design_File\r\na.dgn\r\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"csv/Report_Dgn_Untitled.csv", "txt/Report_Dgn_Untitled.txt"}));
}

TEST_F(ReportFiles, NativeKindsHoldEveryRowOfTheReportFile)
{
    gSettings.dialog.report.iType = StorageMode_Native;
    gSettings.dialog.report.iAllErrors = 1;
    std::strcpy(gSettings.dialog.report.cUserReportNameA, "North/South");
    std::filesystem::create_directories(reportFile(""));
    std::ofstream(reportFile("Report_All_7.xml"))
        << "<ECSchema><ColumnNames><Design_File/><Num/></ColumnNames><AllRows>"
           "<Row><Num>4</Num><Design_File>a.dgn</Design_File></Row><Row><Design_File>b.dgn</Design_File></Row>"
           "</AllRows></ECSchema>";
    std::strcpy(gSettings.dialog.report.sqlQuery.cAllErrorsA, "SELECT Num FROM <TABLE> WHERE 0;");
    gSettings.dialog.report.file.iOutputText = 1;
    gSettings.dialog.report.file.iOutputCSV = 1;
    gSettings.dialog.report.file.iOutputXML = 1;
    ASSERT_EQ(0, reportFile_exportReports(&gSettings));
    EXPECT_EQ(out("csv", "Report_All_North_South.csv"), "Design_File,Num\r\na.dgn,4\r\nb.dgn,\r\n");
    EXPECT_EQ(out("txt", "Report_All_North_South.txt"), "Design_File    Num         \r\n" + std::string(27, '-') +
                                                            "\r\na.dgn                 4    \r\n"
                                                            "b.dgn          " +
                                                            std::string(12, ' ') + "\r\n");
    EXPECT_NE(out("xml", "Report_All_North_South.xml").find("<Design_File>b.dgn</Design_File>"), std::string::npos);
    // The other kinds have no report file: a warning each, and empty files.
    EXPECT_NE(batchLog().find("WARNING: Couldn't find report file for export:"), std::string::npos);
    EXPECT_EQ(out("csv", "Report_Inf_North_South.csv"), "");
    for (const std::string& name : files())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(ReportFiles, NewReportOutputFolder)
{
    openResources();
    gSettings.iNonGraphical = 0;
    gSettings.bGraphicsMode = 1;
    std::u16string title, message;
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        title = db->title;
        message = dgnhost_itemShownText(db, DITEM_MLText, 59300);
    });
    dgnhost_scriptSetValue(0, DITEM_Text, 59700, u"Bad:Name");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_scriptSetValue(0, DITEM_Text, 59700, u"Roads");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    TChar name[256] = u"Untitled";
    std::u16string reports = (temp / "Reports").u16string();
    EXPECT_EQ(0, reportFile_createNewDiscipline(name, reports.c_str(), true));
    EXPECT_EQ(title, u"Report Output");
    EXPECT_EQ(message, u"No report output folder has been defined.\n\nEnter a new name for this report folder. It "
                       u"might be the name of the standards discipline, a project name or any other name associated "
                       u"with this group of reports.");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text).substr(0, 48), "WARNING: The discipline name: 'Bad:Name' is not ");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Reports" / "Roads"));
    // An existing folder of that name is not made again; Cancel gives 0x8000.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(0x8000, reportFile_createNewDiscipline(name, reports.c_str(), false));
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(0x8000, reportFile_createNewDiscipline(name, reports.c_str(), false));
}

}  // namespace
