// The report run end to end through its key-in, on a stand-in design file
// with a loaded table: rows, totals, index entry and report files in native
// storage and in SQLite through ODBC.
#include "reportRunEnv.h"

#include "mainUtility.h"
#include "reportsTable.h"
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

}  // namespace
