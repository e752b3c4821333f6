// The report step of scripts/run-example end to end: dgnhost with the
// example configuration reads the report job at start-up, logs in as the
// workspace's group (which holds the reporting right), conforms the site
// plan as the conform example does (the centre line changed, the other four
// stops ignored) and then REPORT GENERATE reports on the conformed plan in
// native storage: the totals box, the information row, the design-file
// row, the four error-summary rows and the index entry of "SitePlan". The
// session runs on a copy of the example server in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exampleEnvironment.h"
#include "testSupport.h"

namespace {

const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";

// The rows of a native report document, each "Column=value|..." in the
// order written; the Action_Date value is left out (it is the run's time).
std::vector<std::string> rowsOf(const std::filesystem::path& file)
{
    std::string xml = testSupport::readFile(file);
    std::vector<std::string> rows;
    size_t at = 0;
    while ((at = xml.find("<Row>", at)) != std::string::npos) {
        size_t end = xml.find("</Row>", at);
        std::string row = xml.substr(at, end - at), shown;
        size_t p = 0;
        while ((p = row.find("\n      <", p)) != std::string::npos) {
            p += 8;
            size_t close = row.find('>', p);
            std::string name = row.substr(p, close - p);
            bool empty = !name.empty() && name.back() == '/';
            std::string value;
            if (empty)
                name.pop_back();
            else
                value = row.substr(close + 1, row.find("</" + name + ">", close) - close - 1);
            if (name != "Action_Date")
                shown += (shown.empty() ? "" : "|") + name + "=" + value;
        }
        rows.push_back(shown);
        at = end;
    }
    return rows;
}

}  // namespace

TEST(ReportExample, TheConformedSitePlanIsReported)
{
    testSupport::TempDir dir("reportExample");
    std::filesystem::copy(EXAMPLES + "/server", dir / "server", std::filesystem::copy_options::recursive);
    testSupport::ExampleEnvironment environment(dir);
    std::filesystem::create_directories(dir / "designs");
    std::string plan = (dir / "designs" / "Site.dgn").string();
    ASSERT_EQ(testSupport::runDgnhost({"--convert", EXAMPLES + "/designs/Site.dgn.txt", plan}).exitCode, 0);
    testSupport::DgnhostRun run = testSupport::runDgnhost({"--plugin",
                                                           PLUGIN_PATH,
                                                           "--cfg",
                                                           EXAMPLES + "/dgnhost.cfg",
                                                           "--echo-commands",
                                                           "MS_DGNAPPS",
                                                           "-ij" + EXAMPLES + "/jobs/SiteReport.repjob",
                                                           "--keyin",
                                                           "design open " + plan,
                                                           "--keyin",
                                                           "trelvamond conform single",
                                                           "--keyin",
                                                           "trelvamond conform start",
                                                           "--pick-row",
                                                           "30:36803:2",
                                                           "--keyin",
                                                           "trelvamond conform change",
                                                           "--keyin",
                                                           "trelvamond conform next",
                                                           "--keyin",
                                                           "trelvamond conform ignore",
                                                           "--keyin",
                                                           "trelvamond conform ignore",
                                                           "--keyin",
                                                           "trelvamond conform ignore",
                                                           "--keyin",
                                                           "trelvamond conform ignore",
                                                           "--keyin",
                                                           "trelvamond report generate"});
    EXPECT_EQ(run.exitCode, 0);

    // The job is read before the login; its table question takes its
    // default (the login loads the discipline's table anyway).
    EXPECT_EQ(run.output.rfind("dgnhost 1.0.0\n"
                               "\n[Information -119]\nOpening report job: '" +
                                   EXAMPLES +
                                   "/jobs/SiteReport.repjob'\n[OK]\n"
                                   "\n[Question -121]\nThis job uses feature table:\n'Roads'\n\nLoad it now?\n[No]\n"
                                   "Trelvamond 8.0.1.77\n",
                               0),
              0u)
        << run.output;
    // Nine elements checked; four are left unmatched after the conform run.
    size_t report = run.output.find("[key-in] trelvamond report generate\n");
    ASSERT_NE(report, std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(report), "[key-in] trelvamond report generate\n"
                                         "[command] 0x03160100\n"
                                         "[field] Scanning Master File: (1/1) '" +
                                             plan +
                                             ", Default'\n"
                                             "[field]  \n"
                                             "[field]  \n"
                                             "[field] Writing 4 entries to Error Summary\n"
                                             "[field]  \n"
                                             "[field]  \n"
                                             "\n[Information -119]\n"
                                             "Total number of elements checked = 9\n"
                                             "Total number of errors = 4\n"
                                             "Number of files conformed = 0 of 1\n"
                                             "\n"
                                             "Average conformance to standard: 55%\n"
                                             "[OK]\n"
                                             "[field] <Not connected to server>\n");

    std::filesystem::path reports = dir / "appdata" / "Kelvra Software" / "Trelvamond Client" / "Reports" / "Example";
    EXPECT_EQ(rowsOf(reports / "Report_Inf_1.xml"),
              std::vector<std::string>{"Report_Number=1|User_Name=Roads Team|Scan_Type=Cells, Linear, Shapes, Text, "
                                       "Dimensions, Hatches, Leaders|Action=Created|Num_Errors=4|Num_Passed=5"});
    EXPECT_EQ(rowsOf(reports / "Reports_Table.xml"),
              std::vector<std::string>{"Report_Number=1|User_Name=Roads Team|Report_Name=SitePlan"});
    EXPECT_EQ(rowsOf(reports / "Report_Dgn_1.xml"),
              std::vector<std::string>{"Design_File=" + plan +
                                       ", Default|MSLevel=&lt;ALL&gt;|Master_Units=1|Sub_Units=1000|MU_Name=m|"
                                       "SU_Name=mm|Ref_Scale=1.000|Drawing_Scale=1.000|Feature_Discipline=Roadways|"
                                       "Feature_Tables=Roads|Branded_Discipline=|Branded_Tables=|Num_Missing_Refs=0|"
                                       "Num_Design_Models=1|"
                                       "Num_Sheet_Models=0"});
    // The shape on "Walls", the text (its size), the "Kerbs" line of colour
    // 4 and weight 5 and the line on "Default": the stops the run ignored.
    const std::string file = "Design_File=" + plan + ", Default|";
    EXPECT_EQ(
        rowsOf(reports / "Report_Sum_1.xml"),
        (std::vector<std::string>{file + "Feature_Type=Shape|MSLevel=Walls|Line_Style=0|Line_Colour=0|Line_Weight=3|"
                                         "Brief_Description=No Fill|Num_Errors=1",
                                  file + "Feature_Type=Text|MSLevel=Road Text|Text_Size=0.001 x 0.001|Text_Font=Arial|"
                                         "Text_Style=&lt;none&gt;|Line_Style=0|Line_Colour=1|Line_Weight=0|"
                                         "Brief_Description=Text Colour: 1|Num_Errors=1",
                                  file + "Feature_Type=Linear|MSLevel=Kerbs|Line_Style=0|Line_Colour=4|Line_Weight=5|"
                                         "Brief_Description=No Fill|Num_Errors=1",
                                  file + "Feature_Type=Linear|MSLevel=Default|Line_Style=0|Line_Colour=2|Line_Weight=0|"
                                         "Brief_Description=No Fill|Num_Errors=1"}));
}
