// The report run end to end through its key-in, on a stand-in design file
// with a loaded table: rows, totals, index entry and report files in native
// storage and in SQLite through ODBC.
#include "reportRunEnv.h"

#include "mainUtility.h"
#include "reportsTable.h"
#include "tlDB.h"
#include <iostream>

using reporttest::Rows;
using reportrun::utf8;

namespace {

struct ReportRun : reportrun::Fixture
{
};

// The run of the key-in over the active model (the list built from it):
// Road and Wall match, the lines in colours 5 and 7 do not.
TEST_F(ReportRun, NativeRunOverTheActiveModelWritesRowsTotalsIndexAndFiles)
{
    openRoadsAndWalls();
    std::filesystem::path out = temp / "out";
    std::strcpy(gSettings.dialog.report.file.cCSVDirA, out.string().c_str());
    gSettings.dialog.report.file.iOutputCSV = 1;
    ASSERT_EQ(cmd_trelvamond_report_generate(u""), 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Total number of elements checked = 4\nTotal number of errors = 2\nNumber of files "
                              "conformed = 0 of 1\n\nAverage conformance to standard: 50%"}));
    EXPECT_EQ(nativeRows("Report_Sum_7.xml"),
              (Rows{u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Roads|Line_Colour=5|Num_Errors=1",
                    u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Walls|Line_Colour=7|Num_Errors=1"}));
    EXPECT_EQ(nativeRows("Report_Dgn_7.xml"),
              (Rows{u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|Ref_Scale=1.000|Num_Passed=2|Num_Errors=2"}));
    Rows info = nativeRows("Report_Inf_7.xml");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(reporttest::withoutTimes(utf8(info[0].c_str())),
              "Report_Number=1|User_Name=Jane Smith|Action_Date=TIME|Scan_Type=" + utf8(reporttest::kScanTypes.c_str()) +
                  "|Action=Created|Num_Errors=2|Num_Passed=2");
    Rows index = nativeRows("Reports_Table.xml");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(reporttest::withoutTimes(utf8(index[0].c_str())),
              "Report_Number=7|User_Name=Jane Smith|Action_Date=TIME|Report_Name=Plan check");
    EXPECT_EQ(testSupport::readFile(out / "Report_Sum_Plan check.csv"),
              "plan.dgn,Plan,,Roads,5,1\r\nplan.dgn,Plan,,Walls,7,1\r\n");
    EXPECT_FALSE(std::filesystem::exists(reportFile("Report_All_7.xml")));
    EXPECT_EQ(batchLog(), "");
}

// The same run into SQLite through ODBC: the tables hold the rows as values.
TEST_F(ReportRun, DatabaseRunWritesTheSameRowsIntoTheTables)
{
    attachSQLite("run.db");
    gSettings.dialog.report.iType = StorageMode_Database;
    ASSERT_EQ(tlDB_getActiveDatabaseA(gSettings.dialog.report.cDatabaseNameA), 0);
    openRoadsAndWalls();
    ASSERT_EQ(cmd_trelvamond_report_generate(u"silent"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});   // silent: no totals box
    EXPECT_EQ(dbtest::selectRows(u"SELECT Design_File, Model_Name, Reference_Logical_Name, MSLevel, Line_Colour, "
                                 u"Num_Errors FROM Report_Sum_7 ORDER BY MSLevel"),
              (Rows{u"plan.dgn|Plan||Roads|5|1", u"plan.dgn|Plan||Walls|7|1"}));
    EXPECT_EQ(dbtest::selectRows(u"SELECT Design_File, Model_Name, Ref_Scale, Num_Passed, Num_Errors FROM Report_Dgn_7"),
              (Rows{u"plan.dgn|Plan|1.000|2|2"}));
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number, User_Name, Action, Num_Errors, Num_Passed FROM Report_Inf_7"),
              (Rows{u"1|Jane Smith|Created|2|2"}));
    // The walk's end rebuilt the missing index from the information tables
    // (the table's own name, no number); the run then added its entry.
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number, Report_Name, User_Name FROM Reports_Table ORDER BY 1"),
              (Rows{u"-1|7|Jane Smith", u"7|Plan check|Jane Smith"}));
    // The documents of a database report live in the temporary folder; the
    // XML output is off, so none is kept.
    EXPECT_FALSE(std::filesystem::exists(tempReportFile("Report_Sum_7.xml")));
    EXPECT_EQ(batchLog(), "");
}

}  // namespace
