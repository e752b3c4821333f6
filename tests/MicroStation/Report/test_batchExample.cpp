// The batch report of the bundled example, run as a user runs it: a work
// copy of the example (binary design files with a drawing scale of 1, ann's
// one-time login with her password kept, the reporting File DSN), then the
// batch command line as child processes over the database job, the export
// key-in file and the native job. Every expected row and file below is
// worked out by hand from examples/designs/Site.dgn.txt, the example's
// dictionary (examples/README.md) and its configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "clientInstallation.h"
#include "testSupport.h"
#include "workbookReader.h"

using testSupport::utf8;
using testSupport::wide;

namespace {

const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";

struct BatchExample : ::testing::Test
{
    testSupport::TempDir work{"batchexample"};
    std::string dir = work.str();
    std::vector<std::string> variables;

    void define(const std::string& name, const std::string& value)
    {
        setenv(name.c_str(), value.c_str(), 1);
        variables.push_back(name);
    }
    void SetUp() override
    {
        dbtest::folder();  // the SQLite driver for the children
        std::filesystem::copy(EXAMPLES + "/server", work / "server", std::filesystem::copy_options::recursive);
        define("TRELVAMOND_SERVER_DIR", dir + "/server/");
        define("APPDATA", dir + "/appdata");
        define("TRELVAMOND_CLIENT_DIR", dir + "/client/");
        define("TRELVAMOND_LOG_FILE_DIR", dir);
        define("DGNHOST_CFGFILE", EXAMPLES + "/dgnhost.cfg");
        define("MSDIR", testSupport::writeClientInstallation(work / "workspace", dir + "/server/", dir + "/client/"));
        // The opener records the documents it is asked to open.
        std::ofstream(work / "opener") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << dir << "/opened.txt'\n";
        std::filesystem::permissions(work / "opener", std::filesystem::perms::owner_all);
        define("TRELVAMOND_OPENER", dir + "/opener");
        prepareDesigns();
        prepareReportingSource();
        rememberAnn();
    }
    void TearDown() override
    {
        for (const std::string& name : variables)
            unsetenv(name.c_str());
    }
    // The site plan as a binary design file with a drawing scale of 1,
    // saved by the system's own key-in.
    void prepareDesigns()
    {
        std::filesystem::create_directories(work / "designs");
        std::string site = dir + "/designs/Site.dgn";
        ASSERT_EQ(testSupport::runDgnhost({"--convert", EXAMPLES + "/designs/Site.dgn.txt", site}).exitCode, 0);
        testSupport::ProgramRun scale = testSupport::runDgnhost(
            {"--plugin", PLUGIN_PATH, "--keyin", "trelvamond tools drawingscale savescale 1", "--save", site, site});
        ASSERT_EQ(scale.exitCode, 0) << scale.output;
    }
    void prepareReportingSource()
    {
        std::filesystem::path dsn = work / "appdata" / "Kelvra Software" / "Trelvamond Client" / "DSN";
        std::filesystem::create_directories(dsn);
        std::ofstream(dsn / "ExampleReports.dsn") << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << dir << "/reports.db\n";
    }
    // ann's one-time login with her password kept, by the example's tool.
    void rememberAnn()
    {
        testSupport::ProgramRun login =
            testSupport::runProgram(EXAMPLE_LOGIN_PATH, {dir + "/client/Settings Files/Trelvamond.xml",
                                                         dir + "/server/Users/Trelvamond.pwl", "ann", "ann-example"});
        ASSERT_EQ(login.exitCode, 0) << login.output;
    }
    void writeJob(const std::string& name, const std::string& reportSource)
    {
        std::ofstream job(work / name);
        job << "ReportName = Weekly\n"
               "FeatureDiscipline = Roadways\n"
               "FeatureTables = Roads\n"
            << reportSource << "\n"
            << "TextOutputDir = " << dir << "/out/text\n"
            << "CSVOutputDir = " << dir << "/out/csv\n"
            << "XMLOutputDir = " << dir << "/out/xml\n"
            << "OutputColumnNames = 1\n"
               "ReportAllErrors = 1\n"
               "ReportErrorSummary = 1\n"
               "ReportFeatureSummary = 0\n"
               "ReportWatermarks = 0\n"
               "ScanType = Linear, Shapes, Text\n"
               "AddAllModels = 2\n"
               "Output_Summary_Error_PartialDescription = 0\n"
               "Output_Detail_Error_PartialDescription = 0\n"
            << "DGN = " << dir << "/designs/Site.dgn ? <ALL>\n";
    }
    testSupport::ProgramRun batch(const std::string& job)
    {
        return testSupport::runProgram(MSBATCH_PATH, {"TRELVAMOND", "J" + job, "L" + dir + "/batch.log"});
    }
    std::string errorLog() const { return testSupport::readFile(work / "Error Messages.log"); }
    // The lines of the error log without their times.
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        std::string text = errorLog();
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(at, end - at);
            size_t mark = line.find("> ");
            lines.push_back(mark == std::string::npos ? line : line.substr(mark + 2));
            at = end + 1;
        }
        return lines;
    }
    static std::vector<std::string> rows(const char16_t* select)
    {
        std::vector<std::string> out;
        for (const std::u16string& row : dbtest::selectRows(select))
            out.push_back(utf8(row));
        return out;
    }
    static std::string field(const std::string& row, int index)
    {
        size_t at = 0;
        for (int i = 0; i < index; ++i)
            at = row.find('|', at) + 1;
        return row.substr(at, row.find('|', at) - at);
    }
    static int count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

// The site plan's nine elements against the dictionary "Roads" of the
// discipline Roadways (scan types Linear, Shapes and Text):
//   1, 2  line on Kerbs, colour 1, weight 2            Kerb                 passes
//   3     line string on Road Edges, colour 7, weight 1 Edge of Carriageway passes
//   4     line on Road Centre, colour 3, style 0       Centre Line needs style 4: error
//   5     line on Drainage, colour 5, weight 2         a drainage feature   passes
//   6     shape on Walls, colour 0, weight 3           no shape feature on Walls: error
//   7     text on Road Text, Arial, 0.001 high          Road Name needs 2.5: error
//   8     line on Kerbs, colour 4, weight 5            none: error
//   9     line on Default, colour 2                    none: error
// E = 9, F = 5, passed 4, P = 4 / 9 = 44 %, and the one file does not
// conform. With the error summary grouped by symbology every error is a
// group of one.
TEST_F(BatchExample, TheExampleJobsRunUnattended)
{
    writeJob("db.repjob", "ReportDatasource = ExampleReports");
    writeJob("native.repjob", "ReportDiscipline = Weekly_Reports");
    std::ofstream(work / "export.keyin") << "TRELVAMOND REPORT FILE OPEN " << dir << "/db.repjob\n"
                                         << "TRELVAMOND REPORT FILE EXPORTTOXLS " << dir << "/out/Weekly.xlsx\n";
    const std::string site = dir + "/designs/Site.dgn, Default";
    const std::string quotedSite = "\"" + site + "\"";

    // Two runs of the database job: the report is made, then rewritten.
    for (int i = 0; i < 2; ++i) {
        testSupport::ProgramRun run = batch(dir + "/db.repjob");
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const std::string totals = "Total number of elements checked = 9 Total number of errors = 5 Number of files "
                               "conformed = 0 of 1  Average conformance to standard: 44%";
    std::vector<std::string> lines = logLines();
    std::vector<std::string> runLines;
    for (const std::string& line : lines)
        if (line.find("batch report >>>") != std::string::npos || line.find("Total number") == 0 ||
            line.find("Overwriting report") == 0)
            runLines.push_back(line);
    EXPECT_EQ(runLines, (std::vector<std::string>{"<<< Begin batch report >>>", totals, "<<< End batch report >>>",
                                                  "<<< Begin batch report >>>",
                                                  "Overwriting report: '1' belonging to user 'Ann Example'", totals,
                                                  "<<< End batch report >>>"}));

    // The job left the plain database other programs open: its write-ahead
    // log copied into it and removed, the header's format bytes (offsets
    // 18 and 19) back at 1, the rollback journal's.
    EXPECT_FALSE(std::filesystem::exists(dir + "/reports.db-wal"));
    EXPECT_EQ(testSupport::readFile(dir + "/reports.db").substr(18, 2), std::string("\x01\x01"));
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dir + "/reports.db").c_str()));
    std::vector<std::string> info = rows(u"SELECT * FROM Report_Inf_1 ORDER BY Report_Number");
    ASSERT_EQ(info.size(), 2u);
    std::string created = field(info[0], 3), rewritten = field(info[1], 3);
    EXPECT_EQ(info[0], "1|Ann Example|Created|" + created + "|Linear, Shapes, Text|4|5");
    EXPECT_EQ(info[1], "2|Ann Example|Rewritten|" + rewritten + "|Linear, Shapes, Text|4|5");
    EXPECT_EQ(rows(u"SELECT * FROM Reports_Table"), (std::vector<std::string>{"1|Weekly|Ann Example|" + rewritten}));
    // Feature_Discipline names the attached reporting database: without
    // branding the report storage decides where the tables came from.
    EXPECT_EQ(rows(u"SELECT * FROM Report_Dgn_1"),
              (std::vector<std::string>{site + "|<ALL>|1|1000|m|mm|1.000|1.000|ExampleReports|Roads|||0|1|0"}));
    const std::vector<std::string> errors = {"Linear|Road Centre|3|0|0||||||", "Shape|Walls|0|0|3||||||",
                                             "Text|Road Text|1|0|0||0.001 x 0.001|Arial|<none>||",
                                             "Linear|Kerbs|4|0|5||||||", "Linear|Default|2|0|0||||||"};
    const int ids[] = {4, 6, 7, 8, 9};
    std::vector<std::string> summary, all;
    for (size_t i = 0; i < errors.size(); ++i) {
        summary.push_back(site + "|" + errors[i] + "|1");
        all.push_back(site + "|" + errors[i] + "|" + std::to_string(ids[i]));
    }
    EXPECT_EQ(rows(u"SELECT * FROM Report_Sum_1"), summary);
    EXPECT_EQ(rows(u"SELECT * FROM Report_All_1"), all);
    tlDBWin_disconnectDatabase();

    // The report files people read; in database storage the information
    // kind stays in its table and writes no XML document.
    EXPECT_EQ(testSupport::readFile(work / "out" / "csv" / "Report_Inf_Weekly.csv"),
              "Report_Number,User_Name,Action,Action_Date,Scan_Type,Num_Passed,Num_Errors\r\n"
              "1,Ann Example,Created," +
                  created +
                  ",\"Linear, Shapes, Text\",4,5\r\n"
                  "2,Ann Example,Rewritten," +
                  rewritten + ",\"Linear, Shapes, Text\",4,5\r\n");
    std::string sum = testSupport::readFile(work / "out" / "csv" / "Report_Sum_Weekly.csv");
    EXPECT_EQ(sum.substr(0, sum.find("\r\n")),
              "Design_File,Feature_Type,MSLevel,Line_Colour,Line_Style,Line_Weight,Cell_Name,Text_Size,Text_Font,"
              "Text_Style,Dim_Style,Dim_Scale,Num_Errors");
    EXPECT_NE(sum.find("\r\n" + quotedSite + ",Linear,Kerbs,4,0,5,,,,,,,1\r\n"), std::string::npos) << sum;
    EXPECT_EQ(testSupport::readFile(work / "out" / "csv" / "Report_Dgn_Weekly.csv"),
              "Design_File,MSLevel,Master_Units,Sub_Units,MU_Name,SU_Name,Ref_Scale,Drawing_Scale,"
              "Feature_Discipline,Feature_Tables,Branded_Discipline,Branded_Tables,Num_Missing_Refs,"
              "Num_Design_Models,Num_Sheet_Models\r\n" +
                  quotedSite + ",<ALL>,1,1000,m,mm,1.000,1.000,ExampleReports,Roads,,,0,1,0\r\n");
    std::string allCsv = testSupport::readFile(work / "out" / "csv" / "Report_All_Weekly.csv");
    EXPECT_NE(allCsv.find("\r\n" + quotedSite + ",Text,Road Text,1,0,0,,0.001 x 0.001,Arial,<none>,,,7\r\n"),
              std::string::npos)
        << allCsv;
    for (const char* kind : {"Inf", "Dgn", "All", "Sum"})
        EXPECT_TRUE(std::filesystem::exists(work / "out" / "text" / ("Report_" + std::string(kind) + "_Weekly.txt")))
            << kind;
    for (const char* kind : {"Dgn", "All", "Sum"})
        EXPECT_TRUE(std::filesystem::exists(work / "out" / "xml" / ("Report_" + std::string(kind) + "_Weekly.xml")))
            << kind;
    for (const char* kind : {"Inf", "Fea", "Wat", "Sch", "MtL", "MtS"})
        for (const char* folder : {"csv", "text", "xml"})
            EXPECT_FALSE(std::filesystem::exists(work / "out" / folder /
                                                 ("Report_" + std::string(kind) + "_Weekly." +
                                                  (std::string(folder) == "text" ? "txt" : folder))) &&
                         std::string(kind) != "Inf")
                << kind << " " << folder;
    EXPECT_FALSE(std::filesystem::exists(work / "out" / "xml" / "Report_Inf_Weekly.xml"));

    for (const std::string& line : lines)
        EXPECT_TRUE(line.rfind("ERROR", 0) != 0 && line.rfind("WARNING", 0) != 0) << line;

    // The export key-in file: the workbook with the report's three kinds,
    // handed to the opener as one argument.
    testSupport::ProgramRun exported = batch(dir + "/export.keyin");
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    std::vector<workbook::Sheet> sheets = workbook::readWorkbook(work / "out" / "Weekly.xlsx");
    ASSERT_EQ(workbook::names(sheets), (std::vector<std::string>{"Design_Files", "Error_Summary", "All_Errors"}));
    EXPECT_EQ(sheets[0].rows[1],
              "\"" + site +
                  "\",\"<ALL>\",1,1000,\"m\",\"mm\",\"1.000\",\"1.000\",\"ExampleReports\",\"Roads\",,,0,1,0");
    ASSERT_EQ(sheets[1].rows.size(), 6u);
    EXPECT_EQ(sheets[1].rows[4], "\"" + site + "\",\"Linear\",\"Kerbs\",\"4\",\"0\",\"5\",,,,,,,1");
    ASSERT_EQ(sheets[2].rows.size(), 6u);
    EXPECT_EQ(sheets[2].rows[5], "\"" + site + "\",\"Linear\",\"Default\",\"2\",\"0\",\"0\",,,,,,,9");
    EXPECT_EQ(testSupport::readFile(work / "opened.txt"), "1\n" + dir + "/out/Weekly.xlsx\n");

    // The native job: the same report in the report folder Weekly_Reports.
    testSupport::ProgramRun native = batch(dir + "/native.repjob");
    ASSERT_EQ(native.exitCode, 0) << native.output;
    std::filesystem::path folder =
        work / "appdata" / "Kelvra Software" / "Trelvamond Client" / "Reports" / "Weekly_Reports";
    std::string index = testSupport::readFile(folder / "Reports_Table.xml");
    EXPECT_NE(index.find("<Report_Number>1</Report_Number>"), std::string::npos) << index;
    EXPECT_NE(index.find("<User_Name>Ann Example</User_Name>"), std::string::npos);
    EXPECT_NE(index.find("<Report_Name>Weekly</Report_Name>"), std::string::npos);
    EXPECT_EQ(count(index, "<Row>"), 1);
    std::string nativeInfo = testSupport::readFile(folder / "Report_Inf_1.xml");
    EXPECT_NE(nativeInfo.find("<Num_Errors>5</Num_Errors>"), std::string::npos) << nativeInfo;
    EXPECT_NE(nativeInfo.find("<Num_Passed>4</Num_Passed>"), std::string::npos);
    std::string nativeAll = testSupport::readFile(folder / "Report_All_1.xml");
    EXPECT_EQ(count(nativeAll, "<Row>"), 5);
    EXPECT_NE(nativeAll.find("<MSLevel>Road Centre</MSLevel>"), std::string::npos) << nativeAll;
    EXPECT_EQ(count(testSupport::readFile(folder / "Report_Sum_1.xml"), "<Row>"), 5);
    for (const char* kind : {"Sch", "MtL", "MtS"}) {
        std::filesystem::path file = folder / ("Report_" + std::string(kind) + "_1.xml");
        EXPECT_TRUE(std::filesystem::exists(file)) << kind;
        EXPECT_EQ(count(testSupport::readFile(file), "<Row>"), 0) << kind;
    }
    std::string nativeCsv = testSupport::readFile(work / "out" / "csv" / "Report_Inf_Weekly.csv");
    EXPECT_EQ(nativeCsv.substr(0, nativeCsv.find("\r\n")),
              "Report_Number,User_Name,Action_Date,Scan_Type,Action,Num_Errors,Num_Passed");
}

// The same plan listed twice, with a copy of it between: the job reports two
// files, each once (18 elements, 10 errors, 8 passed: 44 %). A design listed
// already is no missing file, and each design's tables are announced once,
// when its file opens (the model's activation that follows belongs to the
// opening).
TEST_F(BatchExample, ADesignListedTwiceIsReportedOnce)
{
    std::filesystem::copy_file(work / "designs" / "Site.dgn", work / "designs" / "Other.dgn");
    writeJob("twice.repjob", "ReportDiscipline = Weekly_Reports");
    std::ofstream(work / "twice.repjob", std::ios::app) << "DGN = " << dir << "/designs/Other.dgn ? <ALL>\n"
                                                        << "DGN = " << dir << "/designs/Site.dgn ? <ALL>\n";
    testSupport::ProgramRun run = batch(dir + "/twice.repjob");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string log = errorLog();
    EXPECT_EQ(log.find("Couldn't locate design file"), std::string::npos) << log;
    for (const char* design : {"Site.dgn", "Other.dgn"})
        EXPECT_EQ(count(log, "Loading branded tables 'Roads' from discipline 'Roadways' for design '" + dir +
                                 "/designs/" + design + "'"),
                  1)
            << log;
    EXPECT_NE(log.find("Total number of elements checked = 18 Total number of errors = 10 Number of files "
                       "conformed = 0 of 2  Average conformance to standard: 44%"),
              std::string::npos)
        << log;
}

}  // namespace
