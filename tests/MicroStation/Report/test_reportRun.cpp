// The report run end to end through its key-in, on a stand-in design file
// with a loaded table: rows, totals, index entry and report files in native
// storage and in SQLite through ODBC.
#include "reportRunEnv.h"

#include "batch.h"
#include "mainUtility.h"
#include "mdlFence.h"
#include "mdlFenceDriver.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "mdlVBADriver.h"
#include "mdlViewDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "reportLog.h"
#include "reportsTable.h"
#include "tlDB.h"

using reportrun::utf8;
using reporttest::Rows;

namespace {

// Adds nothing to the base fixture. It gives these tests their own suite name, while the settings,
// the temporary folder and helpers such as boxTexts, nativeRows and batchLog come from the base.
struct ReportRun : reportrun::Fixture
{};

// The run of the key-in over the active model (the list built from it):
// Road and Wall match, the lines in colours 5 and 7 do not.
TEST_F(ReportRun, NativeRunOverTheActiveModelWritesRowsTotalsIndexAndFiles)
{
    openRoadsAndWalls();
    std::filesystem::path out = temp / "out";
    std::strcpy(gSettings.dialog.report.file.cCSVDirA, out.string().c_str());
    gSettings.dialog.report.file.iOutputCSV = 1;
    // The empty argument leaves the totals box on, so it can be compared below; the database run
    // passes "silent" to suppress it.
    ASSERT_EQ(cmd_trelvamond_report_generate(u""), 0);
    // The two matched elements and the two errors make 4 checked, and 2 of 4 is 50%. One file with
    // errors in it counts as not conformed, hence 0 of 1.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Total number of elements checked = 4\nTotal number of errors = 2\nNumber of files "
                              "conformed = 0 of 1\n\nAverage conformance to standard: 50%"}));
    // The summary holds one row for each unmatched symbology with its own count; the two counts of
    // 1 add up to the 2 errors of the totals box.
    EXPECT_EQ(
        nativeRows("Report_Sum_7.xml"),
        (Rows{
            u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Roads|Line_Colour=5|Num_Errors=1",
            u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Walls|Line_Colour=7|Num_Errors=1"}));
    EXPECT_EQ(nativeRows("Report_Dgn_7.xml"), (Rows{u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|Ref_"
                                                    u"Scale=1.000|Num_Passed=2|Num_Errors=2"}));
    Rows info = nativeRows("Report_Inf_7.xml");
    ASSERT_EQ(info.size(), 1u);
    // The action time differs on each run, so withoutTimes puts TIME in its place before the
    // comparison. Report_Number is 1 in this row although the report is number 7: the 7 stands in
    // the document's name and in the index row below.
    EXPECT_EQ(reporttest::withoutTimes(utf8(info[0].c_str())),
              "Report_Number=1|User_Name=Jane Smith|Action_Date=TIME|Scan_Type=" +
                  utf8(reporttest::kScanTypes.c_str()) + "|Action=Created|Num_Errors=2|Num_Passed=2");
    Rows index = nativeRows("Reports_Table.xml");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(reporttest::withoutTimes(utf8(index[0].c_str())),
              "Report_Number=7|User_Name=Jane Smith|Action_Date=TIME|Report_Name=Plan check");
    // The CSV file takes the report's name, not its number. It has no heading line, each row ends
    // in CR LF, and the empty Reference_Logical_Name still takes its place, which gives the two
    // commas after "Plan".
    EXPECT_EQ(testSupport::readFile(out / "Report_Sum_Plan check.csv"),
              "plan.dgn,Plan,,Roads,5,1\r\nplan.dgn,Plan,,Walls,7,1\r\n");
    // The run found errors, but it must leave no detailed error document behind, only the summary
    // checked above.
    EXPECT_FALSE(std::filesystem::exists(reportFile("Report_All_7.xml")));
    EXPECT_EQ(batchLog(), "");
}

// The same run into SQLite through ODBC: the tables hold the rows as values.
TEST_F(ReportRun, DatabaseRunWritesTheSameRowsIntoTheTables)
{
    attachSQLite("run.db");
    gSettings.dialog.report.iType = StorageMode_Database;
    // The report settings must name the attached database. The name is read back from the
    // connection, so it can't differ from what attachSQLite opened.
    ASSERT_EQ(tlDB_getActiveDatabaseA(gSettings.dialog.report.cDatabaseNameA), 0);
    openRoadsAndWalls();
    ASSERT_EQ(cmd_trelvamond_report_generate(u"silent"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});  // silent: no totals box
    // SQL promises no row order without ORDER BY, so the rows are sorted by level to make the
    // comparison stable.
    EXPECT_EQ(dbtest::selectRows(u"SELECT Design_File, Model_Name, Reference_Logical_Name, MSLevel, Line_Colour, "
                                 u"Num_Errors FROM Report_Sum_7 ORDER BY MSLevel"),
              (Rows{u"plan.dgn|Plan||Roads|5|1", u"plan.dgn|Plan||Walls|7|1"}));
    EXPECT_EQ(
        dbtest::selectRows(u"SELECT Design_File, Model_Name, Ref_Scale, Num_Passed, Num_Errors FROM Report_Dgn_7"),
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

// The missing-reference count of a design-file row in SQL: the naming
// options that keep the model in its own column update only that model's
// row; option 0 names the row by its whole display name and updates every
// row of that name.
TEST_F(ReportRun, MissingReferencesUpdateTheDesignFileRowsInSQL)
{
    attachSQLite("missing.db");
    gSettings.dialog.report.iType = StorageMode_Database;
    ASSERT_EQ(tlDBWin_processSQLParamsW(u"CREATE TABLE Report_Dgn_7 (Design_File VARCHAR(255), Model_Name "
                                        u"VARCHAR(255), Num_Missing_Refs INTEGER)",
                                        nullptr, nullptr, 0),
              0);
    // Two rows carry the short file name and differ in the model; the other two carry the whole
    // display name, one with an empty model. Each naming option can therefore be seen to reach its
    // own rows and leave the others alone.
    const char16_t* rows[] = {u"INSERT INTO Report_Dgn_7 VALUES ('plan.dgn', 'Plan', 0)",
                              u"INSERT INTO Report_Dgn_7 VALUES ('plan.dgn', 'Sheet', 0)",
                              u"INSERT INTO Report_Dgn_7 VALUES ('/w/plan.dgn, Plan', '', 0)",
                              u"INSERT INTO Report_Dgn_7 VALUES ('/w/plan.dgn, Plan', 'Plan', 0)"};
    for (const char16_t* row : rows)
        ASSERT_EQ(tlDBWin_processSQLParamsW(row, nullptr, nullptr, 0), 0);
    BatchModelContext context{};
    context.reportName = u"7";
    context.rowDisplayName = u"/w/plan.dgn, Plan";
    context.missingReferences = 2;
    // Option 2 splits "/w/plan.dgn, Plan" into the file "plan.dgn" and the model "Plan", so only
    // the first row is updated, to 2; the row of model "Sheet" stays at 0.
    gSettings.dialog.report.iDesignFileNameOpt = 2;
    EXPECT_EQ(reportLog_updateMissingRefs(&context), 0);
    // A different count from the first update shows which of the two calls wrote a row.
    context.missingReferences = 3;
    // With option 0 the name is not split, so both rows named "/w/plan.dgn, Plan" get 3 whatever
    // their Model_Name holds, and the 2 written before stays.
    gSettings.dialog.report.iDesignFileNameOpt = 0;
    EXPECT_EQ(reportLog_updateMissingRefs(&context), 0);
    EXPECT_EQ(dbtest::selectRows(u"SELECT Design_File, Model_Name, Num_Missing_Refs FROM Report_Dgn_7 ORDER BY 1, 2"),
              (Rows{u"/w/plan.dgn, Plan||3", u"/w/plan.dgn, Plan|Plan|3", u"plan.dgn|Plan|2", u"plan.dgn|Sheet|0"}));
    // Native storage has no table to update.
    gSettings.dialog.report.iType = StorageMode_Native;
    EXPECT_NE(reportLog_updateMissingRefs(&context), 0);
    // The refusal in native storage shows only in the return value; it writes nothing to the log.
    EXPECT_EQ(batchLog(), "");
}

// ---- totals ----------------------------------------------------------------------------------

TEST_F(ReportRun, TotalsTextByTheRunsCounts)
{
    const ScanStats stats{};
    const struct
    {
        // The initialisers go by position: the second number is the elements passed, the third the
        // files conformed and the fifth the files in all. A change in the order of the fields
        // would silently change what these cases mean.
        BatchTotals totals;
        bool errorKinds;
        // The average is passed x 100 / (passed + errors), cut down and not rounded: 3 of 4 gives
        // 75, and 2 of 3 gives 66, not 67. With no elements at all there is nothing to divide by,
        // and the result is 100.
        const char* expected;
    } cases[] = {
        {{1, 3, 1, 1, 2},
         true,
         "Total number of elements checked = 4\nTotal number of errors = 1\nNumber of files conformed = 1 of 2\n\n"
         "Average conformance to standard: 75%"},
        {{1, 2, 0, 1, 1},
         true,
         "Total number of elements checked = 3\nTotal number of errors = 1\nNumber of files conformed = 0 of 1\n\n"
         "Average conformance to standard: 66%"},
        {{0, 0, 1, 0, 1},
         true,
         "Total number of elements checked = 0\nTotal number of errors = 0\nNumber of files conformed = 1 of 1\n\n"
         "Average conformance to standard: 100%"},
    };
    for (const auto& c : cases) {
        gSettings.dialog.report.iErrorSummary = c.errorKinds;
        EXPECT_EQ(utf8(reportRun_totalsText(c.totals, stats, 0).c_str()), c.expected);
    }
    // Without error kinds and pass/fail columns: the time form.
    gSettings.dialog.report.iErrorSummary = 0;
    gSettings.dialog.report.design = REPORT_DESIGN_COLUMNS{};
    std::string timed = utf8(reportRun_totalsText({0, 0, 1, 0, 3}, stats, 0).c_str());
    // rfind with position 0 tests whether the text begins this way. The time that follows depends
    // on the run and can't be compared.
    EXPECT_EQ(timed.rfind("Number of files processed: 3\n\nTotal time to process all files: ", 0), 0u) << timed;
    // A fence-limited run names the fence elements.
    gSettings.dialog.report.iErrorSummary = 1;
    gSettings.dialog.conform.iClipFence = 1;
    DPoint3d points[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    openRoadsAndWalls();
    // The clip setting and a defined fence are both in place before the text is made, so that the
    // fence wording is asked for under real fence conditions.
    ASSERT_EQ(mdlFence_defineByPoints(points, 4, 0), SUCCESS);
    std::string fenced = utf8(reportRun_totalsText({0, 2, 1, 0, 1}, stats, 0).c_str());
    EXPECT_EQ(fenced.rfind("Total number of fence elements checked = 2\n", 0), 0u) << fenced;
    dgnhost_resetFence();
    // The average stays right where passed x 100 leaves 32 bits.
    EXPECT_EQ(reportRun_averageConformance(1, 30000000), 99);
}

// ---- run control -----------------------------------------------------------------------------

TEST_F(ReportRun, WithoutTheReportingRightOnlyTheEndRuns)
{
    openRoadsAndWalls();
    // Zero clears every privilege bit, the reporting right among them.
    gSettings.userProfile.privileges = 0;
    cmd_trelvamond_report_generate(u"");
    std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("'Create Reports'"), std::string::npos) << boxes[0];
    // The information document is written by a normal run, so its absence shows that the run was
    // stopped before its results were stored.
    EXPECT_FALSE(std::filesystem::exists(reportFile("Report_Inf_7.xml")));
}

TEST_F(ReportRun, AnOutputWithoutFolderIsSwitchedOffAfterTheQuestion)
{
    openRoadsAndWalls();
    // Both outputs are switched on, but only CSV gets a folder here. The run must switch off text
    // output alone and still write the CSV file.
    gSettings.dialog.report.file.iOutputText = 1;
    gSettings.dialog.report.file.iOutputCSV = 1;
    std::strcpy(gSettings.dialog.report.file.cCSVDirA, (temp / "csv").string().c_str());
    // The answer has to be queued before the run, since the question comes up inside the key-in
    // call.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_report_generate(u"");
    std::vector<std::string> boxes = boxTexts();
    // The question about the folder comes first; the box after it is counted here but its text is
    // not compared.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Text output has been disabled as no output path has been defined in the 'Advanced Options' "
                        "dialog.\n\nDo you wish to continue with the report?");
    EXPECT_EQ(gSettings.dialog.report.file.iOutputText, 0);
    EXPECT_EQ(gSettings.dialog.report.file.iOutputCSV, 1);
    EXPECT_TRUE(std::filesystem::exists(temp / "csv" / "Report_Sum_Plan check.csv"));
    // Non-graphical: the question is logged and the run goes on.
    gSettings.bGraphicsMode = 0;
    gSettings.iNonGraphical = 1;
    // The first run switched this off, so it must be set again for the second run to meet the same
    // case.
    gSettings.dialog.report.file.iOutputText = 1;
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_report_generate(u"");
    // The log keeps the message on one line: the two line breaks before "Do you wish" in the box
    // become two blanks here.
    EXPECT_NE(batchLog().find("TIME> Text output has been disabled as no output path has been defined in the "
                              "'Advanced Options' dialog.  Do you wish to continue with the report?\n"),
              std::string::npos)
        << batchLog();
    EXPECT_EQ(gSettings.dialog.report.file.iOutputText, 0);
}

TEST_F(ReportRun, WithoutAnOpenViewTheRunStopsAndLeavesTheReportFiles)
{
    openRoadsAndWalls();
    cmd_trelvamond_report_generate(u"");
    std::string before = testSupport::readFile(reportFile("Report_Sum_7.xml"));
    // Without this check two empty texts would compare equal at the end, and the test would pass
    // without showing that a report was kept.
    ASSERT_FALSE(before.empty());
    dgnhost_setViewOpen(0, false);
    // Drops the boxes of the first run, so that the list below holds only what the stopped run
    // shows.
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_report_generate(u"");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "ERROR: No views are open. Trelvamond needs to have at least one view open showing the "
                              "title-block in the correct orientation, prior to running a report."}));
    EXPECT_EQ(testSupport::readFile(reportFile("Report_Sum_7.xml")), before);
}

TEST_F(ReportRun, ReportNamesAreCheckedBeforeTheRun)
{
    const struct
    {
        // The name goes in and comes back in the same buffer, so "kept" is the text after the
        // call. An answer of 3 lets the run go on and 4 stops it. A space becomes "_" after a
        // question, while ".", "(" and ")" become "#" without one: "r.1(x)" gives "r#1#x#". A name
        // of 20 characters passes; one of 21 is cut to 20 and still stops the run.
        const char* name;
        int answer;
        const char* kept;
        const char* box;
    } cases[] = {
        {"", 4, "", "ERROR: No Report Name given.\n\nPlease enter a name for this report before continuing."},
        {"a b", 3, "a_b",
         "ERROR: 'a b' is an invalid report name.\n\nReport names can not contain a space.\n\nDo you wish to continue "
         "with the report and have the spaces automatically converted to underscores?"},
        {"abcdefghijklmnopqrst", 3, "abcdefghijklmnopqrst", nullptr},
        {"abcdefghijklmnopqrstu", 4, "abcdefghijklmnopqrst",
         "ERROR: The report name: 'abcdefghijklmnopqrstu' is too long.\n\nReport names must be less than 20 "
         "characters, in order to support all database applications."},
        {"r.1(x)", 3, "r#1#x#", nullptr},
    };
    for (const auto& c : cases) {
        dgnhost_clearMessageBoxes();
        // The call edits the name in place, so it needs a writable buffer and can't be given the
        // literal.
        char name[256] = {};
        std::strcpy(name, c.name);
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        EXPECT_EQ(batch_processPrepare(nullptr, name, "Roads", nullptr, nullptr), c.answer) << c.name;
        EXPECT_STREQ(name, c.kept);
        std::vector<std::string> boxes = boxTexts();
        if (c.box)
            EXPECT_EQ(boxes, std::vector<std::string>{c.box});
        else
            EXPECT_TRUE(boxes.empty()) << c.name;
        // Cases that show no box leave their queued answer unused; left in the queue, it would
        // answer a box of a later case.
        dgnhost_clearMessageBoxAnswers();
    }
}

// ---- the walk ------------------------------------------------------------------------------------

// A per-model function that does nothing.
int recordModels(DgnModelRef*, va_list) { return 0; }

TEST_F(ReportRun, RowsWithoutNameOrFileAreSkippedAndTheActiveModelStays)
{
    openRoadsAndWalls();
    DgnModelRef* before = mdlModelRef_getActive();
    // Without graphics the warnings go to the log, where their text can be compared, and no box
    // waits for an answer.
    gSettings.bGraphicsMode = 0;
    gSettings.iNonGraphical = 1;
    StringList* list = mdlStringList_create(0, 8);
    // Makes four empty members at the end of the list. Each has the 8 info fields asked for at
    // creation, which is why masterRow holds 8 values.
    mdlStringList_insertMember(nullptr, list, -1, 4);
    std::u16string missing = testSupport::wide((temp / "missing.dgn").string());
    const Int64 masterRow[8] = {0, 0, 0, 0, -1, -1, 0, 0};  // field 4: no master row above
    mdlStringList_setMember(list, 0, u"", masterRow);
    mdlStringList_setMember(list, 1, u"", masterRow);
    // Row 2 is the only one with a name, and its file does not exist. Rows 0, 1 and 3 are empty,
    // yet the log expected below holds one warning for a missing name, for row 0, and one for this
    // file.
    mdlStringList_setMember(list, 2, missing.c_str(), masterRow);
    mdlStringList_setMember(list, 3, u"", masterRow);
    ScanStats stats{};
    BatchTotals totals{};
    // Skipped rows are no failure of the run: it still returns 0.
    EXPECT_EQ(batch_process(u"7", u"Plan check", list, nullptr, &totals, recordModels, true, false, false, false,
                            nullptr, nullptr, &stats),
              0);
    EXPECT_EQ(batchLog(), "TIME> WARNING: Missing design file name at row 0 of Batch Report. This row will be "
                          "skipped.\nTIME> WARNING: Could not open design file: '" +
                              (temp / "missing.dgn").string() +
                              "'.  Ensure the path is correct and that the file is a valid design file.\n");
    EXPECT_EQ(stats.skippedFiles, 1);
    EXPECT_EQ(mdlModelRef_getActive(), before);
    // The list still belongs to the caller after batch_process, so the test destroys it.
    mdlStringList_destroy(list);
}

TEST_F(ReportRun, TheBatchOutputFileBeginsWithItsHeader)
{
    openRoadsAndWalls();
    std::u16string output = testSupport::wide((temp / "out.txt").string());
    BatchTotals totals{};
    ScanStats stats{};
    // With a null list the run covers the active model, which is the one processed file counted
    // below. recordModels writes no rows, so the output file holds its header and nothing else.
    batch_process(u"7", u"Plan check", nullptr, nullptr, &totals, recordModels, false, false, true, false, nullptr,
                  output.c_str(), &stats);
    std::string text = reporttest::withoutTimes(testSupport::readFile(temp / "out.txt"));
    EXPECT_EQ(text, "#\r\n# Batch Output file exported from Trelvamond : Version 8.01.77 DerazOvuri   (English) on "
                    "TIME\r\n#\r\n# NOTE: New-line characters for text nodes will be replaced with the two "
                    "characters '\\n'\r\n#\r\n# Columns:\r\n# Design File, French:, English:, Feature, Symbology, "
                    "Graphic Group, X, Y, Z\r\n");
    EXPECT_EQ(stats.processedFiles, 1);
}

TEST_F(ReportRun, CustomProjectsAreLoadedForEachRowAndUnloadedAtTheEnd)
{
    openRoadsAndWalls();
    // Only "Checks" is known to the host; "Missing" is left out on purpose so that its load and
    // unload fail.
    dgnhost_registerVBAProject(u"Checks");
    // The setting holds project names separated by ";", and quotes around a name are not part of
    // it: the events below show Missing without them.
    tlStringDynamic_add(&gSettings.config.heap.pReportCustomMvba, u"Checks; \"Missing\"");
    cmd_trelvamond_report_generate(u"");
    std::vector<std::string> events;
    for (const VBAProjectEvent& e : dgnhost_vbaProjectEvents())
        events.push_back((e.load ? "load " : "unload ") + utf8(e.project.c_str()) + (e.result ? " failed" : ""));
    // Both projects are unloaded before they are loaded, and again at the end; the run has one
    // row, so there is one round of loading. The failures of "Missing" do not stop the run or keep
    // "Checks" from its turn.
    EXPECT_EQ(events, (std::vector<std::string>{"unload Checks", "unload Missing failed", "load Checks",
                                                "load Missing failed", "unload Checks", "unload Missing failed"}));
    // The string lives on the heap in the global settings, so it is freed here; otherwise its
    // memory and the project names would outlast the test.
    tlStringDynamic_free(&gSettings.config.heap.pReportCustomMvba);
}

}  // namespace
