// The per-model checks and the element scan of a report run: which models
// a row reports, the naming and folder checks, the drawing scale, the
// feature summary, grouping of summary rows, level filters and the abort.
#include "reportRunEnv.h"

#include "batch.h"
#include "commandFunc.h"
#include "dgnData.h"
#include "fDict.h"
#include "featureKeyin.h"
#include "mdlColor.h"
#include "mdlFence.h"
#include "mdlSystemCfg.h"
#include "mdlSystemRunDriver.h"
#include "msCfgVar.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "reportModel.h"
#include "reportScan.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDgnFile.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

#include <fstream>

using reportrun::line;
using reportrun::utf8;
using reporttest::Rows;

namespace {

// Runs the report's model function against small design files opened in the test host and compares
// the rows it writes with expected text. A test opens a file, calls row() to point the context at
// the fixture's names and counters, runs the active model or the walk over references, and reads
// the result back through saved(). Documents and counters keep their content between runs, so a
// test that loops over cases renews the documents, the context and rowErrors as far as it compares
// them. Global settings and host state are shared by the tests, which is why borrowed pointers and
// switches are put back at the end.
struct ReportScan : reportrun::Fixture
{
    // The context owns none of the strings set by row(); it borrows pointers to the members below,
    // to literals and, in some tests, to locals. Those must stay alive and unmoved until the run
    // has returned.
    BatchModelContext context{};
    // The run adds to these through pointers in the context. Assigning a fresh BatchModelContext
    // therefore drops the pointers but does not zero the counts; a test that compares counts per
    // case sets rowErrors to 0 itself.
    int32_t rowErrors = 0, processed = 0;
    // A writable copy of the file name that row() is given, so the context can point at it after
    // the argument is gone.
    TChar rowFile[256] = {};
    // Backing text for both the row's and the master's display name. Assigning it again may move
    // the text, so row() sets the two pointers again right after it.
    std::u16string display;

    void SetUp() override
    {
        // The base set-up goes first so that the setting and the documents below are laid on top
        // of what it prepares.
        reportrun::Fixture::SetUp();
        // summaryTexts() cuts its text out of the Symbology column, so the description is on by
        // default. Tests that want to see level and colour as columns of their own turn it off
        // again.
        gSettings.dialog.report.summary.error.iSymbologyDescription = 1;
        // As the tests read them back, kind 2 is the detailed error list, 4 the error summary, 8
        // the feature summary and 16 the design-file rows. Each kind has its own document, named
        // by report_getReportName() for report "7".
        for (int kind : {2, 4, 8, 16}) {
            TChar table[256] = {};
            report_getReportName(table, u"7", kind);
            reportXml_initDomRefAndRootNode(kind, table, true);
        }
    }
    void TearDown() override
    {
        // The documents made in SetUp are released before the base fixture takes its own state
        // down.
        for (int kind : {2, 4, 8, 16})
            reportXMl_destroyDomRefAndRootNode(kind);
        // The variable has to go before the rule is read again. In the other order the rule would
        // be read as still set and would carry over from the folder test into later ones.
        mdlSystem_deleteCfgVar(u"TRELVAMOND_REPORT_FOLDER_RULE");
        reportModel_readFolderRule();
        reportrun::Fixture::TearDown();
    }
    // Fills the context for a master row: the row and the master get the same display name. Call
    // it after the file is opened or dgn is changed, because the name is built from dgn. A
    // reference test calls it first and then replaces the two display names. It does not touch the
    // counts themselves.
    void row(const std::u16string& fileName)
    {
        // A display name is the file, a comma and the model, here always with the model "Plan";
        // the design files of the tests therefore name their model 0 "Plan".
        display = testSupport::wide(dgn) + u", Plan";
        context.reportName = u"7";
        context.userReportName = u"Plan check";
        context.rowDisplayName = display.c_str();
        context.masterDisplayName = display.c_str();
        context.levelString = u"<ALL>";
        context.rowErrors = &rowErrors;
        context.modelsProcessed = &processed;
        // Copies the terminator as well: a name of n units takes (n + 1) * 2 bytes, so the empty
        // name still writes 2 bytes. The buffer holds names of up to 255 units.
        std::memcpy(rowFile, fileName.c_str(), (fileName.size() + 1) * 2);
        context.rowFileName = rowFile;
    }
    // The error-summary and design tables of report "7" in the attached database.
    void createSummaryAndDesignTables()
    {
        // Pairs each function that builds a CREATE statement with the table it is for, so that
        // both tables go through the same steps.
        const struct
        {
            int (*create)(TChar**, const TChar*);
            const TChar* table;
        } tables[] = {{report_createErrorSummaryTable, u"Report_Sum_7"}, {report_createDesignTable, u"Report_Dgn_7"}};
        for (const auto& t : tables) {
            TChar* sql = nullptr;
            // The statement comes back in a string the caller owns, hence the free at the end of
            // the loop. ASSERT_ macros return from the function they stand in, which is why this
            // helper returns void.
            ASSERT_EQ(t.create(&sql, t.table), 0);
            ASSERT_EQ(tlDBWin_processSQLParamsW(sql, nullptr, nullptr, 0), 0);
            tlStringDynamic_free(&sql);
        }
    }
    // Runs the model function once, on the active model alone, and hands back its result. The
    // references are not walked; tests that need them call tlDgnFile_processRefModelsExt() with
    // the same function and context.
    int processActive()
    {
        return commandFunc_callProcessFunctionV(report_processModelsFunc, mdlModelRef_getActive(), &context);
    }
    // Exports the document and parses the file that results, so the tests compare what a user
    // would find on disk. The document is not emptied by this: rows of a later run are added
    // behind the earlier ones until the kind is initialised again.
    Rows saved(int kind)
    {
        TChar table[256] = {};
        report_getReportName(table, u"7", kind);
        CXmlDom** dom = nullptr;
        CXmlNode** root = nullptr;
        CXmlNode** allRows = nullptr;
        reportXml_getDomRefAndRootNode(kind, &dom, &root, &allRows);
        reportXml_exportFile(table, *dom, false);
        return nativeRows(utf8(table) + ".xml");
    }
    // The texts of the error-summary rows ("Symbology (Num_Errors)").
    std::vector<std::string> summaryTexts()
    {
        std::vector<std::string> out;
        for (const std::u16string& r : saved(4)) {
            std::string text = utf8(r.c_str());
            // The 10 is the length of "Symbology=". The text ends at the next '|', and the count
            // is what follows the last '=' of the row, because a description has equal signs of
            // its own. "Symbology=Line: lv='Roads' co=5 lc='0' wt=0|Num_Errors=1" becomes "Line:
            // lv='Roads' co=5 lc='0' wt=0 (1)". Num_Errors must stay the last column for this.
            size_t at = text.find("Symbology=");
            size_t end = text.find('|', at);
            out.push_back(text.substr(at + 10, end - at - 10) + " (" + text.substr(text.rfind('=') + 1) + ")");
        }
        return out;
    }
};

// Four lines are judged: two pass, and one on Roads in colour 5 and one on Walls in colour 7 match
// no feature. The row's count and the file's count must both take up these two errors, and the
// model is counted once.
TEST_F(ReportScan, AMasterRowReportsItsModelWithItsUnmatchedElements)
{
    openRoadsAndWalls();
    row(u"");
    // Without the description the rows carry level and colour as separate columns, which is the
    // form compared below.
    gSettings.dialog.report.summary.error.iSymbologyDescription = 0;
    EXPECT_EQ(processActive(), 0);
    EXPECT_EQ(rowErrors, 2);
    EXPECT_EQ(context.fileErrors, 2);
    EXPECT_EQ(context.passed, 2);
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(
        saved(4),
        (Rows{
            u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Roads|Line_Colour=5|Num_Errors=1",
            u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Walls|Line_Colour=7|Num_Errors=1"}));
    // On a reference row the master is not reported again.
    std::u16string reference = u"X.dgn, Default";
    context.rowDisplayName = reference.c_str();
    // Only rowErrors is set back. The processed count is left at 1 on purpose: if the master were
    // taken again it would rise to 2.
    rowErrors = 0;
    EXPECT_EQ(processActive(), 0);
    EXPECT_EQ(rowErrors, 0);
    EXPECT_EQ(processed, 1);
}

// In database storage a model's rows are one unit: when one of them cannot
// be written (the trigger refuses the Walls summary row, the second of the
// model's rows), the rows written before it and after it are taken back;
// without the refusal every row is kept.
TEST_F(ReportScan, AModelsRowsAreWrittenWholeOrNotAtAll)
{
    // The database must be attached before the tables can be created in it, and the storage mode
    // must be set before the run so that the rows go there instead of into the documents.
    attachSQLite("unit.db");
    gSettings.dialog.report.iType = StorageMode_Database;
    gSettings.dialog.report.summary.error.iSymbologyDescription = 0;
    createSummaryAndDesignTables();
    // Ordered by level name so that the comparison does not depend on the order of insertion:
    // Roads comes before Walls.
    auto sumRows = [] {
        return dbtest::selectRows(u"SELECT Design_File, Model_Name, Reference_Logical_Name, MSLevel, Line_Colour, "
                                  u"Num_Errors FROM Report_Sum_7 ORDER BY MSLevel");
    };
    auto designRows = [] {
        return dbtest::selectRows(
            u"SELECT Design_File, Model_Name, Ref_Scale, Num_Passed, Num_Errors FROM Report_Dgn_7");
    };
    openRoadsAndWalls();
    row(u"");
    // A first run without the trigger shows that the rows do arrive; the empty tables further down
    // could otherwise have another cause.
    EXPECT_EQ(processActive(), 0);
    EXPECT_EQ(sumRows(), (Rows{u"plan.dgn|Plan||Roads|5|1", u"plan.dgn|Plan||Walls|7|1"}));
    EXPECT_EQ(designRows(), (Rows{u"plan.dgn|Plan|1.000|2|2"}));

    // Both tables are emptied first, so that rows found later can only come from the refused run.
    // In SQLite, RAISE(ABORT) undoes just the statement that failed and keeps earlier ones of the
    // transaction; the Roads row therefore disappears only if the run takes the whole unit back.
    for (const TChar* statement : {u"DELETE FROM Report_Sum_7", u"DELETE FROM Report_Dgn_7",
                                   u"CREATE TRIGGER refuseWalls BEFORE INSERT ON Report_Sum_7 WHEN NEW.MSLevel = "
                                   u"'Walls' BEGIN SELECT RAISE(ABORT, 'refused'); END"})
        ASSERT_EQ(tlDBWin_processSQLParamsW(statement, nullptr, nullptr, 0), 0);
    // The result is not compared here; the contents of the two tables decide the test.
    processActive();
    EXPECT_EQ(sumRows(), Rows{});
    // The design row is not refused by the trigger, which watches the summary table only. It must
    // be gone all the same, as part of the same unit.
    EXPECT_EQ(designRows(), Rows{});
    // The next model's rows are written as usual.
    ASSERT_EQ(tlDBWin_processSQLParamsW(u"DROP TRIGGER refuseWalls", nullptr, nullptr, 0), 0);
    EXPECT_EQ(processActive(), 0);
    EXPECT_EQ(sumRows(), (Rows{u"plan.dgn|Plan||Roads|5|1", u"plan.dgn|Plan||Walls|7|1"}));
}

// A master file without its plot-border shape: the file's "PLOT BORDER
// ELEMENT NOT FOUND" row belongs to the master model's unit, so a refused
// row of the model takes it back too; without the refusal it comes first,
// before the model's unmatched lines.
TEST_F(ReportScan, TheMissingPlotBorderRowIsPartOfTheMastersUnit)
{
    attachSQLite("border.db");
    TChar active[256] = {};
    ASSERT_EQ(tlDB_getActiveDatabase(active), TLLIB_SUCCESS);
    // The setting holds the database name as narrow text, so the wide name of the attached
    // database is converted, bounded by the size of the field.
    tlConv_toNarrowN(gSettings.dialog.report.cDatabaseNameA, sizeof gSettings.dialog.report.cDatabaseNameA, active);
    gSettings.dialog.report.iType = StorageMode_Database;
    // Switches on the search for the plot-border shape. The drawing has none, which produces the
    // extra row; the switch is set back to 0 at the end of the test.
    gSettings.config.bBorderSheetsPlotShapeExists = 1;
    createSummaryAndDesignTables();
    openRoadsAndWalls();
    row(u"");
    // Goes through batch_processDesignFile() instead of processActive(), since the border row is
    // written for the file, ahead of the model function. The error and passed counts are locals,
    // so each call starts from 0, while processed is the fixture's and goes on counting.
    auto report = [&] {
        int32_t errors = 0, passed = 0;
        return batch_processDesignFile(u"", nullptr, nullptr, display.c_str(), u"<ALL>", u"Roads", u"7", u"Plan check",
                                       &errors, &passed, &processed, display.c_str(), u"\"Plot Shape\"", -1,
                                       report_processModelsFunc, false, true, false, false, false, nullptr, nullptr, 0,
                                       1);
    };
    // SQLite's rowid follows the order of insertion here, so this order lets the test check that
    // the border row was written first.
    auto sumRows = [] { return dbtest::selectRows(u"SELECT Symbology, Num_Errors FROM Report_Sum_7 ORDER BY rowid"); };

    // This time the design row is refused, not a summary row. The border row and the two line rows
    // are accepted by the database and must still be gone afterwards, which shows that they share
    // the unit.
    ASSERT_EQ(tlDBWin_processSQLParamsW(u"CREATE TRIGGER refuseDesign BEFORE INSERT ON Report_Dgn_7 BEGIN SELECT "
                                        u"RAISE(ABORT, 'refused'); END",
                                        nullptr, nullptr, 0),
              0);
    report();
    EXPECT_EQ(sumRows(), Rows{});
    ASSERT_EQ(tlDBWin_processSQLParamsW(u"DROP TRIGGER refuseDesign", nullptr, nullptr, 0), 0);
    EXPECT_EQ(report(), 0);
    EXPECT_EQ(sumRows(), (Rows{u"PLOT BORDER ELEMENT NOT FOUND|1", u"Line: lv='Roads' co=5 lc='0' wt=0|1",
                               u"Line: lv='Walls' co=7 lc='0' wt=0|1"}));
    gSettings.config.bBorderSheetsPlotShapeExists = 0;
}

TEST_F(ReportScan, ModelNameConventionsWriteTheirRows)
{
    openRoadsAndWalls();
    row(u"");
    gSettings.config.iWildcardType = TLSTRING_WILDCARD_LEVEL_PERL;
    // Two templates in one list: the quoted "([" is not a valid pattern, as its group and its
    // bracket are never closed, and "^Sheet.*" is valid but does not match "Plan". The first gives
    // the row about template 1, the second leaves the model name without a match.
    tlStringDynamic_add(&gSettings.config.heap.pConventionModelName, u"\"([\"; ^Sheet.*");
    gSettings.dialog.report.design.iValidModelName = 1;
    processActive();
    // The list was grown by tlStringDynamic_add() and belongs to the test, so it is freed as soon
    // as the run has returned, before the comparisons.
    tlStringDynamic_free(&gSettings.config.heap.pConventionModelName);
    EXPECT_EQ(summaryTexts(),
              (std::vector<std::string>{"INVALID MODEL NAME CONVENTION FOR TEMPLATE 1 VALUE '(['"
                                        " (1)",
                                        "INVALID MODEL NAME: 'Plan' (1)", "Line: lv='Roads' co=5 lc='0' wt=0 (1)",
                                        "Line: lv='Walls' co=7 lc='0' wt=0 (1)"}));
    EXPECT_EQ(rowErrors, 3);  // the name and the two unmatched lines; the template row does not count
}

TEST_F(ReportScan, TheFolderRuleAsksForBOrTheFilesOwnLetter)
{
    // The drawing has no elements, so an error in a case can come only from the check of the file
    // name.
    open("");
    // The folder that holds the file decides, by its first letter. For d1.dgn "bridges" passes by
    // its b and "drawings" by the d of the file; "Plans" has neither. "Drawings" fails because the
    // comparison respects case, and a bare file name fails because it has no folder.
    const struct
    {
        const char16_t* file;
        bool passes;
    } cases[] = {
        {u"C:\\jobs\\bridges\\d1.dgn", true},
        {u"C:\\jobs\\drawings\\d1.dgn", true},
        {u"C:\\jobs\\Plans\\d1.dgn", false},
        {u"C:\\jobs\\Drawings\\d1.dgn", false},
        {u"d1.dgn", false},
    };
    // Defining the variable is not enough: the rule takes effect when reportModel_readFolderRule()
    // reads it. The assertion after it makes sure that the cases do not run with the rule off.
    mdlSystem_defineCfgVar(u"TRELVAMOND_REPORT_FOLDER_RULE", u"1", CFGLEVEL_User);
    reportModel_readFolderRule();
    ASSERT_TRUE(reportModel_folderRuleOn());
    for (const auto& c : cases) {
        rowErrors = 0;
        // A fresh context keeps results of one file from reaching the next; row() must follow,
        // because it puts the pointers to the counters back.
        context = BatchModelContext{};
        row(c.file);
        processActive();
        EXPECT_EQ(rowErrors, c.passes ? 0 : 1) << utf8(c.file);
    }
    // The documents are not renewed between the cases, so the three failing files leave one row
    // each, not a single row with the count 3.
    EXPECT_EQ(summaryTexts(), (std::vector<std::string>{"INVALID DESIGN FILE NAME (1)", "INVALID DESIGN FILE NAME (1)",
                                                        "INVALID DESIGN FILE NAME (1)"}));
}

TEST_F(ReportScan, AModelWithoutDrawingScaleGetsTheDefault)
{
    open("");
    row(u"");
    // With this status the run writes the NO SCALE DEFINED row, counts it as an error and takes
    // the default scale: dDefaultScale is 50.0, so ActiveScale ends as 50.0.
    context.drawingScaleStatus = 0x8000;
    gSettings.dialog.feature.dDefaultScale = 50.0;
    processActive();
    EXPECT_EQ(summaryTexts(), std::vector<std::string>{"NO SCALE DEFINED (1)"});
    EXPECT_EQ(gSettings.ActiveScale, 50.0);
    EXPECT_EQ(rowErrors, 1);
}

TEST_F(ReportScan, TheFeatureSummaryJudgesEveryElement)
{
    openRoadsAndWalls();
    row(u"");
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    // The error summary is off, so the rows are read from kind 8. The unmatched elements still
    // count in rowErrors.
    r.iFeatureSummary = 1;
    r.iErrorSummary = 0;
    r.summary.feature.iFullPath = 1;
    processActive();
    Rows rows = saved(8);
    std::vector<std::string> names;
    for (const std::u16string& text : rows) {
        std::string t = utf8(text.c_str());
        // Drops the columns before Full_Name, which are not what this test is about.
        names.push_back(t.substr(t.find("Full_Name=")));
    }
    // With the full path shown, a feature appears as its table and its name, "Roads.Road". The two
    // unmatched lines differ in level and colour and keep an entry each, although both are shown
    // as ***UNKNOWN***.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Full_Name=Roads.Road|Num_Found=1", "Full_Name=***UNKNOWN***|Num_Found=1",
                                        "Full_Name=Roads.Wall|Num_Found=1", "Full_Name=***UNKNOWN***|Num_Found=1"}));
    EXPECT_EQ(context.passed, 2);
    EXPECT_EQ(rowErrors, 2);
}

// With the feature summary on, the header of a complex element decides what
// its components' stops judge: a chain whose components are not checked is
// judged once at its first component; an orphan cell has its components
// judged into the summary and passes; a named cell that is not checked is
// judged as one element.
TEST_F(ReportScan, TheFeatureSummaryJudgesComplexElementsByTheirHeaders)
{
    // The header and its three lines share level and colour and match no feature, so checked one
    // by one they fall into a single entry with the count 4.
    const std::string chain = "el 1 type=chain lv=66 co=7\n"
                              "  el 2 type=line lv=66 co=7 start=0,0 end=1,0\n"
                              "  el 3 type=line lv=66 co=7 start=1,0 end=2,0\n"
                              "  el 4 type=line lv=66 co=7 start=2,0 end=3,0\n";
    // The empty name is what makes this an orphan cell. Its first line has the level and colour of
    // a Road, its second has colour 9, which no feature has.
    const std::string orphan = "el 1 type=cell name=\"\" lv=64\n"
                               "  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
                               "  el 3 type=line lv=65 co=9 start=1,0 end=1,1\n";
    const std::string named = "el 1 type=cell name=\"PIT\" lv=65\n"
                              "  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
                              "  el 3 type=line lv=65 co=9 start=1,0 end=1,1\n";
    const struct
    {
        const char* name;
        std::string elements;
        bool complexComponents, checkCells, allowUnknown;
        std::vector<std::string> summary;
        int passed, errors;
    } cases[] = {
        {"chain, components not checked", chain, false, true, false, {"Full_Name=***UNKNOWN***|Num_Found=1"}, 0, 1},
        // The chain and its three components.
        {"chain, components checked", chain, true, true, false, {"Full_Name=***UNKNOWN***|Num_Found=4"}, 0, 4},
        // The stop (a Road) passes; the cell's components are judged: the
        // other Road joins its entry, the unmatched one is listed.
        {"orphan cell",
         orphan,
         false,
         true,
         true,
         {"Full_Name=Roads.Road|Num_Found=2", "Full_Name=***UNKNOWN CELL COMPONENT***|Num_Found=1"},
         1,
         0},
        {"named cell, components not checked",
         named,
         false,
         true,
         false,
         {"Full_Name=***UNKNOWN***|Num_Found=1"},
         0,
         1},
    };
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    for (const auto& c : cases) {
        // The switches are set before the file is opened and cover every case in full, so no case
        // depends on what the one before it left behind.
        gSettings.config.bCheckComplexComponents = c.complexComponents;
        gSettings.config.bCheckCells = c.checkCells;
        gSettings.config.bAllowUnknownConformingCells = c.allowUnknown;
        gSettings.config.bCheckCellComponents = 0;
        open(c.elements);
        context = BatchModelContext{};
        rowErrors = 0;
        // Without new documents the entries of the previous case would still be there and would be
        // read as results of this one.
        for (int kind : {2, 4, 8, 16}) {
            TChar tableName[256] = {};
            report_getReportName(tableName, u"7", kind);
            reportXml_initDomRefAndRootNode(kind, tableName, true);
        }
        row(u"");
        r.iFeatureSummary = 1;
        r.iErrorSummary = 0;
        r.summary.feature.iFullPath = 1;
        processActive();
        std::vector<std::string> names;
        for (const std::u16string& text : saved(8)) {
            std::string t = utf8(text.c_str());
            names.push_back(t.substr(t.find("Full_Name=")));
        }
        EXPECT_EQ(names, c.summary) << c.name;
        EXPECT_EQ(context.passed, c.passed) << c.name;
        EXPECT_EQ(rowErrors, c.errors) << c.name;
    }
}

// Two errors that differ only in colour: one summary row while the colour
// is not shown and rows group by the shown values, two while it is shown.
TEST_F(ReportScan, SummaryRowsGroupByTheShownColumns)
{
    open(line(1, 65, 5, 0) + line(2, 65, 6, 10));
    // A reference into the global settings: changes through it apply to the next run at once.
    REPORT_ERROR_SUMMARY& e = gSettings.dialog.report.summary.error;
    // Clears all columns, the description switched on in SetUp included. With the description
    // shown, the two colours would differ in a visible value and could not be grouped into one
    // row.
    e = REPORT_ERROR_SUMMARY{};
    e.iElementLevel = 1;
    e.groupBy.iType = 1;
    row(u"");
    processActive();
    EXPECT_EQ(saved(4),
              (Rows{u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Roads|Num_Errors=2"}));
    // The second run writes to the error summary and the design rows, so these two are started
    // anew; otherwise the row of the first run would precede the two expected below.
    for (int kind : {4, 16}) {
        TChar table[256] = {};
        report_getReportName(table, u"7", kind);
        reportXml_initDomRefAndRootNode(kind, table, true);
    }
    e.iLineColour = 1;
    processActive();
    EXPECT_EQ(
        saved(4),
        (Rows{
            u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Roads|Line_Colour=5|Num_Errors=1",
            u"Design_File=plan.dgn|Model_Name=Plan|Reference_Logical_Name=|MSLevel=Roads|Line_Colour=6|Num_Errors=1"}));
}

TEST_F(ReportScan, LevelStringsLimitTheScan)
{
    openRoadsAndWalls();
    // Each level holds one passing and one failing line. A name picks one level, and a range goes
    // by level number: 2-5 takes in one of the two levels and gives 1 and 1, while 1-5 takes in
    // both and gives 2 and 2, as <ALL> does.
    const struct
    {
        const char16_t* levels;
        int errors, passed;
    } cases[] = {{u"Walls", 1, 1}, {u"2-5", 1, 1}, {u"1-5", 2, 2}, {u"<ALL>", 2, 2}};
    for (const auto& c : cases) {
        int32_t errors = 0, fileErrors = 0, passed = 0;
        uint8_t aborted = 0;
        // Calls the scan itself, without the model function around it, so the counts are those of
        // the elements alone. The locals start at 0 for each level string.
        EXPECT_EQ(report_scanModel(mdlModelRef_getActive(), u"7", u"Plan check", &errors, nullptr, nullptr, false,
                                   &fileErrors, &passed, &aborted, u"plan.dgn, Plan", c.levels, 0, 1),
                  0);
        EXPECT_EQ(errors, c.errors) << utf8(c.levels);
        EXPECT_EQ(passed, c.passed) << utf8(c.levels);
    }
}

// The user's abort ends the scan and the walk; what the scan gathered is
// still written.
TEST_F(ReportScan, AnAbortEndsTheRunAndKeepsWhatWasGathered)
{
    openRoadsAndWalls();
    // The request and the answer to the question it raises must both be waiting before the command
    // starts, since the command runs to its end within the one call.
    dgnhost_requestAbort();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    cmd_trelvamond_report_generate(u"");
    EXPECT_EQ(gSettings.dialog.report.biAbortReport, 1);
    std::vector<std::string> boxes = boxTexts();
    // An assertion that stops the test, because back() below needs a non-empty list. The question
    // about the abort and the closing totals make at least two boxes.
    ASSERT_GE(boxes.size(), 2u);
    // The abort comes before the first element, so nothing is checked and nothing fails. A file
    // without errors counts as conformed, hence 1 of 1 and 100%.
    EXPECT_EQ(boxes.back(), "Total number of elements checked = 0\nTotal number of errors = 0\nNumber of files "
                            "conformed = 1 of 1\n\nAverage conformance to standard: 100%");
    EXPECT_TRUE(std::filesystem::exists(reportFile("Report_Dgn_7.xml")));
}

// Three lines outside the plot shape of the border sheet: 3 errors and one
// error-summary row with the count 3; the scan, limited to the shape, sees
// only the line inside.
TEST_F(ReportScan, ElementsOutsideTheBorderShapeCountAsOneRow)
{
    TLLIB_SYMBOLOGYDIALOG plot = reportrun::body("Plot Shape", FEATURE_TYPE_SHAPE, "Default", 0);
    plot.colourToggle = 0;
    // The shape is added to the fixture's table first and the list ids are given afterwards, so
    // that the new feature receives one too.
    feature_addNewUnderFeature(table, &plot, table, 0);
    featureTable_addListIds(table);
    // The border is a square from 0,0 to 1000,1000, on a sheet that the plan attaches as a
    // reference.
    std::ofstream(temp / "border.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Sheet\" type=design 3d=0\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\n"
           "el 1 type=shape lv=64 pts=0,0;1000,0;1000,1000;0,1000;0,0\n"
           "end\n";
    // The line placed at 10 lies inside the square; those at 5000, 6000 and 7000 lie outside. The
    // last has colour 5, which no feature has, yet no row of its own is expected for it: what lies
    // outside is counted and not judged by its symbology.
    std::ofstream(temp / "plan.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nlevel 66 \"Walls\" code=2\n"
           "ref number=1 file=\"border.dgn.txt\" model=\"Sheet\" depth=1\n"
        << line(1, 65, 3, 10) << line(2, 65, 3, 5000) << line(3, 65, 3, 6000) << line(4, 65, 5, 7000) << "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    // The settings take plain writable pointers into these two strings. They must outlive the run,
    // and the pointers are set to null before the test ends and the strings go.
    std::u16string sheets = u"border.dgn.txt", shapes = u"\"Plot Shape\"";
    gSettings.config.lists.pBorderSheets = sheets.data();
    gSettings.config.heap.pBorderSheetsPlotShape = shapes.data();
    gSettings.config.dBorderSheetsErrorScale = 1.001;
    gSettings.config.bBorderSheetsDisallowOutside = 1;
    // dgn must name the new file before row() is called, because row() builds the display names
    // from it.
    dgn = (temp / "plan.dgn.txt").string();
    row(u"");
    context.plotShapeFeatures = shapes.c_str();
    processActive();
    gSettings.config.lists.pBorderSheets = nullptr;
    gSettings.config.heap.pBorderSheetsPlotShape = nullptr;
    EXPECT_EQ(summaryTexts(), std::vector<std::string>{"ELEMENTS OUTSIDE BORDER SHAPE (3)"});
    EXPECT_EQ(rowErrors, 3);
    EXPECT_EQ(context.passed, 1);
    EXPECT_EQ(context.nothingOutsideBorder, 0);
}

// The signature and title-block cells of the master: with one allowed, none
// and two instances each write their row and count; without the switch the
// count is not judged; a fence-limited run does not look for them.
TEST_F(ReportScan, SignatureAndTitleBlockCellsAreCountedOnTheMaster)
{
    // The library is written as text and then converted to "sign.cel". Its models SIG and TB are
    // the cells that the signature and title-block lists name.
    std::ofstream(temp / "sign.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                            "model 0 \"Default\" type=design 3d=0\n"
                                            "model 1 \"SIG\" type=cell 3d=0\n"
                                            "el 1 type=line lv=64 start=0,0 end=1,0\n"
                                            "model 2 \"TB\" type=cell 3d=0\n"
                                            "el 1 type=line lv=64 start=0,0 end=1,0\n"
                                            "end\n";
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "sign.cel.txt").u16string().c_str(),
                                        (temp / "sign.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
    // Makes the temporary folder the place where the cell libraries are looked up, since the lists
    // below give names without a path.
    mdlSystem_defineCfgVar(u"MS_CELL", (temp.u16() + u"/").c_str(), CFGLEVEL_User);
    // The lists hold entries that lead nowhere, the cell NOPE and the library missing.cel, next to
    // ones that do. A missing entry must not keep the others from being used; "sign" also shows
    // that the extension may be left out.
    std::u16string signatures = u"SIG", titleBlocks = u"\"TB\"; NOPE", libraries = u"missing.cel;sign";
    CONFIG_SETTINGS& config = gSettings.config;
    config.bCheckSignatureCell = config.bCheckTitleBlock = config.bCheckCells = 1;
    config.heap.pSignatureCellCells = signatures.data();
    config.heap.pTitleBlockCells = titleBlocks.data();
    config.lists.pSignatureCellCellLibs = config.lists.pTitleBlockCellLibs = libraries.data();
    // One title block and two signature cells (no feature of the table).
    open("el 1 type=cell name=\"SIG\" lv=65\n  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
         "el 3 type=cell name=\"SIG\" lv=65\n  el 4 type=line lv=65 co=3 start=5,0 end=6,0\n"
         "el 5 type=cell name=\"TB\" lv=65\n  el 6 type=line lv=65 co=3 start=8,0 end=9,0\n");
    // The drawing has two signature cells and one title block. With the switches on only the
    // signature is one too many, so there is one row; exactly one title block gives none.
    struct Case
    {
        bool signatureAllowOne, titleBlockAllowOne, fence;
        std::vector<std::string> rows;
        int errors;
    } cases[] = {
        {false, false, false, {}, 0},
        {true, true, false, {"MULTIPLE SIGNATURE CELLS (1)"}, 1},
        {true, true, true, {}, 0},
    };
    for (const Case& c : cases) {
        config.bSignatureCellAllowOne = c.signatureAllowOne;
        config.bTitleBlockAllowOne = c.titleBlockAllowOne;
        gSettings.dialog.conform.iClipFence = c.fence;
        // The fence encloses all three cells, which lie between x = 0 and x = 9. They are still
        // scanned and still give their 3 errors, so the absence of the count row is due to the
        // fence mode and not to cells being cut off.
        DPoint3d box[4] = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
        if (c.fence)
            ASSERT_EQ(mdlFence_defineByPoints(box, 4, 0), SUCCESS);
        else
            mdlFence_clear(false);
        rowErrors = 0;
        context = BatchModelContext{};
        for (int kind : {2, 4, 8, 16}) {
            TChar tableName[256] = {};
            report_getReportName(tableName, u"7", kind);
            reportXml_initDomRefAndRootNode(kind, tableName, true);
        }
        row(u"");
        processActive();
        std::vector<std::string> texts;
        // Rows that start with "Graphic Cell:" come from the cells matching no feature. They are
        // left out here, so that only the rows about the number of cells are compared.
        for (const std::string& t : summaryTexts())
            if (t.rfind("Graphic Cell:", 0) != 0)
                texts.push_back(t);
        EXPECT_EQ(texts, c.rows) << c.signatureAllowOne << c.fence;
        EXPECT_EQ(rowErrors, c.errors + 3) << c.signatureAllowOne << c.fence;  // the cells match no feature
    }
    // The fence belongs to the host, not to the test. It is removed here so that the last part,
    // and the tests after this one, scan without it.
    gSettings.dialog.conform.iClipFence = 0;
    mdlFence_clear(false);
    // Without any signature cell the row says so.
    titleBlocks = u"NOPE";
    // A single line that matches the Road feature: it adds no error, so the expected 2 are the two
    // rows about missing cells. The allow-one switches are still on from the last case.
    open(line(1, 65, 3, 0));
    context = BatchModelContext{};
    for (int kind : {2, 4, 8, 16}) {
        TChar tableName[256] = {};
        report_getReportName(tableName, u"7", kind);
        reportXml_initDomRefAndRootNode(kind, tableName, true);
    }
    rowErrors = 0;
    row(u"");
    processActive();
    EXPECT_EQ(summaryTexts(), (std::vector<std::string>{"NO SIGNATURE CELLS (1)", "NO TITLE BLOCK CELLS (1)"}));
    EXPECT_EQ(rowErrors, 2);
    // The lists are locals of this test; the settings must not keep pointers to them.
    config.heap.pSignatureCellCells = config.heap.pTitleBlockCells = nullptr;
    config.lists.pSignatureCellCellLibs = config.lists.pTitleBlockCellLibs = nullptr;
    config.bCheckSignatureCell = config.bCheckTitleBlock = 0;
    mdlSystem_deleteCfgVar(u"MS_CELL");
}

// A clipped reference row: when the border lies inside the reference's clip
// the border judges what the clip shows; when it does not (the clip lies
// across the border) whatever the clip shows counts as inside.
TEST_F(ReportScan, AClippedReferenceIsJudgedAgainstTheBorderOrItsClip)
{
    TLLIB_SYMBOLOGYDIALOG plot = reportrun::body("Plot Shape", FEATURE_TYPE_SHAPE, "Default", 0);
    plot.colourToggle = 0;
    feature_addNewUnderFeature(table, &plot, table, 0);
    featureTable_addListIds(table);
    const std::string header = "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                               "origin=0,0,0\nlevel 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\n";
    // The border again spans 0,0 to 1000,1000. It is attached to road.dgn.txt and not to the plan,
    // so it is reached only through the reference.
    std::ofstream(temp / "border.dgn.txt") << header << "el 1 type=shape lv=64 pts=0,0;1000,0;1000,1000;0,1000;0,0\n"
                                           << "end\n";
    // Inside the border; outside it but in both clips; outside it and the
    // second clip.
    std::ofstream(temp / "road.dgn.txt") << header
                                         << "ref number=1 file=\"border.dgn.txt\" model=\"Default\" depth=1\n"
                                            "el 1 type=line lv=65 co=3 start=100,10 end=110,10\n"
                                            "el 2 type=line lv=65 co=3 start=5000,10 end=5010,10\n"
                                            "el 3 type=line lv=65 co=3 start=5000,3000 end=5010,3000\nend\n";
    std::u16string sheets = u"border.dgn.txt", shapes = u"\"Plot Shape\"";
    gSettings.config.lists.pBorderSheets = sheets.data();
    gSettings.config.heap.pBorderSheetsPlotShape = shapes.data();
    gSettings.config.bBorderSheetsDisallowOutside = 1;
    // Without a clip the lines at x = 5000 are both outside the border, which gives 2. The second
    // clip encloses the whole border, so the border still decides and the result is the same. The
    // third begins at x = 500 and cuts through the border: it hides the lines at x = 100 and y =
    // 3000 and shows the one at 5000,10, which then counts as inside.
    const struct
    {
        const char* clip;  // the reference's clip points, none when empty
        std::vector<std::string> rows;
    } cases[] = {
        {"", {"ELEMENTS OUTSIDE BORDER SHAPE (2)"}},
        {"-100,-100;20000,-100;20000,20000;-100,20000", {"ELEMENTS OUTSIDE BORDER SHAPE (2)"}},
        {"500,-100;20000,-100;20000,500;500,500", {}},
    };
    for (const auto& c : cases) {
        // The clip is written into the reference's own line, so the plan has to be written and
        // opened again for each case. Depth 2 takes in the border sheet below the road file.
        std::ofstream(temp / "plan.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\n"
               "ref number=1 file=\"road.dgn.txt\" model=\"Default\" depth=2"
            << (c.clip[0] ? std::string(" t90=\"") + c.clip + "\"" : std::string()) << "\nend\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        dgn = (temp / "plan.dgn.txt").string();
        context = BatchModelContext{};
        rowErrors = 0;
        for (int kind : {2, 4, 8, 16}) {
            TChar tableName[256] = {};
            report_getReportName(tableName, u"7", kind);
            reportXml_initDomRefAndRootNode(kind, tableName, true);
        }
        row(u"");
        // These locals replace the names set by row(), and the context points into them until the
        // walk has returned. The reference's name uses the file as the attachment gives it,
        // without a folder.
        std::u16string master = testSupport::wide(dgn) + u", Plan", reference = u"road.dgn.txt, Default";
        context.masterDisplayName = master.c_str();
        context.rowDisplayName = reference.c_str();
        context.plotShapeFeatures = shapes.c_str();
        gSettings.dialog.report.iClipReference = c.clip[0] ? 1 : 0;
        // The walk calls the model function for the plan and its references with one shared
        // context; the display names decide which of them this row reports.
        tlDgnFile_processRefModelsExt(report_processModelsFunc, mdlModelRef_getActive(), 2, 1, &context);
        EXPECT_EQ(summaryTexts(), c.rows) << c.clip;
        EXPECT_EQ(context.nothingOutsideBorder, c.rows.empty() ? 1 : 0) << c.clip;
    }
    gSettings.config.lists.pBorderSheets = nullptr;
    gSettings.config.heap.pBorderSheetsPlotShape = nullptr;
}

// The colour-table check of a reference row judges the reference's own
// table: a reference with a table other than the standard one is reported
// whatever the master's table, and a standard reference passes under a
// master whose table is not standard.
TEST_F(ReportScan, AReferenceIsJudgedByItsOwnColourTable)
{
    open("");
    byte standard[768] = {};
    ASSERT_EQ(mdlColor_getColorTable(standard, nullptr), SUCCESS);  // the default table
    byte other[768] = {};
    std::memcpy(other, standard, sizeof other);
    // A table has 256 colours of 3 bytes, so colour 5 starts at byte 15. Flipping one bit there
    // makes the byte differ whatever its value was.
    other[3 * 5] = static_cast<byte>(other[3 * 5] ^ 0x40);  // colour 5 another red
    // Binary mode matters: a text stream on Windows would add a byte before each value 10, and the
    // file would no longer be 768 bytes long.
    std::ofstream(temp / "std.tbl", std::ios::binary).write(reinterpret_cast<const char*>(standard), 768);
    // Writes each byte as two hexadecimal digits, the high half first: 163 becomes "a3". The whole
    // table is one line of 1536 digits behind "colors ".
    auto colours = [](const byte* table) {
        static const char* digits = "0123456789abcdef";
        std::string text = "colors ";
        for (int i = 0; i < 768; ++i)
            text += std::string(1, digits[table[i] >> 4]) + digits[table[i] & 15];
        return text + "\n";
    };
    const std::string header = "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 "
                               "origin=0,0,0\nlevel 64 \"Default\" code=0\n";
    std::u16string tables = (temp / "std.tbl").u16string();
    gSettings.config.lists.pColourTables = tables.data();
    // With every table allowed there would be nothing to judge, so the switch is off and the list
    // with std.tbl decides.
    gSettings.config.bAllowAnyColourTable = 0;
    const struct
    {
        const char* name;
        bool masterStandard, referenceStandard;
        std::vector<std::string> rows;
    } cases[] = {
        {"reference not standard", true, false, {"INVALID COLOUR TABLE (1)"}},
        {"master not standard", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file without the colours line has the default table, which is the one in std.tbl; the
        // changed table is written only where the case asks for it.
        std::ofstream(temp / "road.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                                             << header << (c.referenceStandard ? "" : colours(other)) << "end\n";
        std::ofstream(temp / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                             << header << (c.masterStandard ? "" : colours(other))
                                             << "ref number=1 file=\"road.dgn.txt\" model=\"Default\" depth=1\nend\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        dgn = (temp / "plan.dgn.txt").string();
        // The table the host had active when the plug-in started: the master's.
        ASSERT_EQ(mdlColor_getColorTable(&gSettings.colourTable[0][0], mdlModelRef_getActive()), SUCCESS);
        context = BatchModelContext{};
        rowErrors = 0;
        for (int kind : {2, 4, 8, 16}) {
            TChar tableName[256] = {};
            report_getReportName(tableName, u"7", kind);
            reportXml_initDomRefAndRootNode(kind, tableName, true);
        }
        row(u"");
        std::u16string master = testSupport::wide(dgn) + u", Plan", reference = u"road.dgn.txt, Default";
        context.masterDisplayName = master.c_str();
        context.rowDisplayName = reference.c_str();
        tlDgnFile_processRefModelsExt(report_processModelsFunc, mdlModelRef_getActive(), 2, 1, &context);
        EXPECT_EQ(summaryTexts(), c.rows);
        EXPECT_EQ(context.colourTableValid, c.rows.empty() ? 1 : 0);
        // Neither file has elements, so the row about the colour table is the one thing that can
        // count as an error.
        EXPECT_EQ(rowErrors, int(c.rows.size()));
    }
    gSettings.config.lists.pColourTables = nullptr;
}

// Orphan-cell mode: the orphan cell's first failing component is one error,
// its components are judged into the lists, and the scan goes on behind
// the cell (the line after it is the next error).
TEST_F(ReportScan, AnOrphanCellIsOneErrorAndTheScanGoesOnBehindIt)
{
    gSettings.config.bAllowUnknownConformingCells = 1;
    gSettings.config.bCheckCellComponents = 0;
    gSettings.config.bCheckCells = 1;
    // The first line of the cell is a Road; the lines with colours 8 and 9 match nothing. The line
    // behind the cell is on Walls in colour 7 and matches nothing either.
    open("el 1 type=cell name=\"\" lv=64\n"
         "  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
         "  el 3 type=line lv=65 co=8 start=1,0 end=1,1\n"
         "  el 4 type=line lv=65 co=9 start=1,1 end=2,1\n" +
         line(5, 66, 7, 30));
    REPORT_ERROR_SUMMARY& e = gSettings.dialog.report.summary.error;
    // Only the description stays on in both the summary and the detailed list, so that the test
    // can cut each row at "Symbology=".
    e = REPORT_ERROR_SUMMARY{};
    e.iSymbologyDescription = 1;
    gSettings.dialog.report.iAllErrors = 1;
    gSettings.dialog.report.detail.error = REPORT_ERROR_DETAIL{};
    gSettings.dialog.report.detail.error.iSymbologyDescription = 1;
    row(u"");
    processActive();
    // One error for the cell and one for the line behind it. The detailed list has four rows all
    // the same, as the two unmatched components are listed there without being counted.
    EXPECT_EQ(rowErrors, 2);
    Rows errors = saved(2);
    std::vector<std::string> texts;
    for (const std::u16string& r : errors) {
        std::string t = utf8(r.c_str());
        texts.push_back(t.substr(t.find("Symbology=") + 10));
    }
    // The cell's components are judged at the stop, before the stop's own
    // error is added.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"***UNKNOWN CELL COMPONENT***", "***UNKNOWN CELL COMPONENT***",
                                        "Line: lv='Roads' co=8 lc='0' wt=0", "Line: lv='Walls' co=7 lc='0' wt=0"}));
}

// A reference that is not found gets a design-file row of its own on the
// master row (and is counted); found references pass by without a row.
TEST_F(ReportScan, AMissingReferenceGetsItsOwnDesignFileRow)
{
    std::ofstream(temp / "found.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\nend\n";
    // The plan names two references, but only found.dgn.txt is written to disk; gone.dgn.txt is
    // the missing one.
    std::ofstream(temp / "plan.dgn.txt")
        << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nlevel 66 \"Walls\" code=2\n"
           "ref number=1 file=\"found.dgn.txt\" model=\"Default\" depth=1\n"
           "ref number=2 file=\"gone.dgn.txt\" model=\"Default\" depth=1\n"
        << line(1, 65, 3, 10) << "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    dgn = (temp / "plan.dgn.txt").string();
    row(u"");
    gSettings.dialog.report.iDesignFileNameOpt = 2;
    // The context borrows this object, so it must live until the walk has returned.
    ScanStats stats{};
    context.stats = &stats;
    EXPECT_EQ(tlDgnFile_processRefModelsExt(report_processModelsFunc, mdlModelRef_getActive(), 2, 1, &context), 0);
    EXPECT_EQ(context.missingReferences, 1);
    Rows rows = saved(16);
    // Stops the test unless there are exactly two rows, since both are indexed below. The first is
    // the plan's own with its one passing line; found.dgn.txt must not add a third.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(utf8(rows[0].c_str()), "Design_File=plan.dgn.txt|Model_Name=Plan|Reference_Logical_Name=|Ref_Scale=1.000|"
                                     "Num_Passed=1|Num_Errors=0");
    // rfind() with start 0 can match at the beginning only, so this checks that the row starts
    // with the missing file's name.
    EXPECT_EQ(utf8(rows[1].c_str()).rfind("Design_File=gone.dgn.txt|", 0), 0u) << utf8(rows[1].c_str());
}

// A reference row of the plan whose reference road.dgn.txt holds two
// lines: one on Roads in colour 5 (a Kerb of the table "Kerbs"), one on Walls
// in colour 7 (no feature of any table).
struct BrandedReference : ReportScan
{
    // Storage for the names that the context points to. They are members so that they still exist
    // after openBranded() has returned.
    std::u16string referenceDisplay, masterDisplay;
    // Writable storage for the list of allowed tables; the settings point into it while a case
    // runs.
    std::u16string allowed;

    void SetUp() override
    {
        ReportScan::SetUp();
        // Two disciplines: Surveys gets the saved Kerbs table, Roadways is the current one and its
        // folder stays empty. Kerbs can therefore be reached only by way of the reference's
        // branding.
        std::filesystem::path folder = temp / "Disciplines" / "Surveys";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(temp / "Disciplines" / "Roadways");
        tlTChar_copyN(gSettings.config.sDisciplinesDir, (temp / "Disciplines").u16string().c_str(), 255);
        std::strcpy(gSettings.Discipline, "Roadways");
        gSettings.storageMode = StorageMode_Native;
        TLLIB_SYMBOLOGYFEATURE* kerbs = featureTable_createList(u"Kerbs");
        // Linear, on Roads, in colour 5: the properties of the first line of road.dgn.txt. That
        // line passes when Kerbs is loaded and fails when it is not, which is how the tests tell
        // the two apart.
        TLLIB_SYMBOLOGYDIALOG kerb = reportrun::body("Kerb", FEATURE_TYPE_LINEAR, "Roads", 5);
        kerb.featureType = FEATURE_TYPE_LINEAR;
        kerb.symbology.elmType = 3;
        kerb.keyinOrder = -1;
        featureKeyin_getKeyinFromDialog(&kerb, kerb.keyin);  // the dictionary keeps the symbology as its key-in
        feature_addNewUnderFeature(kerbs, &kerb, kerbs, 0);
        featureTable_addListIds(kerbs);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "1.0");
        std::strcpy(info.cIsVORNEXA, "VORNEX=False");
        info.root = kerbs;
        ASSERT_EQ(fDict_saveDictionary(&info, (folder / "Kerbs.dict").u16string().c_str(), "Kelvra", 4), 0);
        // The table is needed only to write the dictionary file. It is destroyed here so that it
        // is not already loaded when a test begins.
        featureTable_destroyList(&kerbs);
    }
    void TearDown() override
    {
        // Cleared first, because the setting may point into a member that goes with the fixture.
        gSettings.config.heap.pAllowedTableNames = nullptr;
        ReportScan::TearDown();
    }
    // Writes road.dgn.txt branded with the discipline and tables, and opens
    // the plan that references it.
    // A discipline branding, or with database a database branding.
    void openBranded(const char16_t* discipline, const char16_t* tables, const char16_t* database = nullptr)
    {
        std::ofstream(temp / "road.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nlevel 66 \"Walls\" code=2\n"
            << line(1, 65, 5, 0) << line(2, 66, 7, 10) << "end\n";
        // Branding is stored in the file that is open, so the road file is opened, branded and
        // saved before the plan takes its place.
        ASSERT_EQ(dgnhost_openDesignFile((temp / "road.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        // Exactly one source is passed on: with a database given the discipline is left null, even
        // if the caller supplied one.
        ASSERT_EQ(dgnData_storeDisciplineInDGN(u"Example", database ? nullptr : discipline, database, tables, u"1.0",
                                               nullptr, nullptr),
                  0);
        // Opening the plan reads the reference from disk; without this save it would find the road
        // file unbranded.
        ASSERT_EQ(dgnhost_saveDesignFile(nullptr, 0), SUCCESS);
        std::ofstream(temp / "plan.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\nlevel 66 \"Walls\" code=2\n"
               "ref number=1 file=\"road.dgn.txt\" model=\"Default\" depth=1\n"
            << line(1, 65, 3, 10) << "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        dgn = (temp / "plan.dgn.txt").string();
        // Sets the whole context for a master row first; the lines below then turn it into the row
        // of the reference. The order cannot be swapped, as row() would overwrite both names.
        row(u"");
        masterDisplay = testSupport::wide(dgn) + u", Plan";
        referenceDisplay = u"road.dgn.txt, Default";  // the attachment's file as written
        context.masterDisplayName = masterDisplay.c_str();
        context.rowDisplayName = referenceDisplay.c_str();
    }
    int processReferences()
    {
        return tlDgnFile_processRefModelsExt(report_processModelsFunc, mdlModelRef_getActive(), 2, 1, &context);
    }
    // Walks the linked list of loaded root tables. Comparing it after a run shows whether a table
    // loaded for the reference is still there.
    static std::vector<std::string> tableNames()
    {
        std::vector<std::string> names;
        for (TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot; root; root = root->next)
            names.push_back(root->settings.name);
        return names;
    }
};

// Branded with a table of another discipline that is not loaded: the table
// is loaded for the reference's own scan (its Kerb passes) and removed again.
TEST_F(BrandedReference, TablesAreLoadedForTheReferenceAndRemovedAfterIt)
{
    openBranded(u"Surveys", u"Kerbs");
    EXPECT_EQ(processReferences(), 0);
    EXPECT_EQ(summaryTexts(), std::vector<std::string>{"Line: lv='Walls' co=7 lc='0' wt=0 (1)"});
    // Only the Kerb of the reference is counted. The plan has a passing line of its own, but on
    // this row the master is not reported.
    EXPECT_EQ(context.passed, 1);
    EXPECT_EQ(rowErrors, 1);
    // After the run the list of tables and the current discipline must be what they were before,
    // though a table of Surveys was in use in between.
    EXPECT_EQ(tableNames(), std::vector<std::string>{"Roads"});
    EXPECT_EQ(std::string(gSettings.Discipline), "Roadways");
}

// What the reference's row says when its branded tables cannot be taken.
TEST_F(BrandedReference, RowsForTablesThatCannotBeLoaded)
{
    // The two database members come last and have defaults, so that the discipline cases can leave
    // them out. In the third case Kerbs does load and its line passes, while the two missing
    // tables share one row.
    const struct
    {
        const char16_t* discipline;
        const char16_t* tables;
        const char16_t* allowed;
        std::vector<std::string> rows;
        int errors;
        const char16_t* database = nullptr;
        bool databaseLogin = false;
    } cases[] = {
        // The discipline folder is gone: the failure counts, nothing loads.
        {u"Gone",
         u"Kerbs",
         nullptr,
         {"BRANDED WITH MISSING DISCIPLINE 'Gone' (1)", "Line: lv='Roads' co=5 lc='0' wt=0 (1)",
          "Line: lv='Walls' co=7 lc='0' wt=0 (1)"},
         3},
        // Refused by the allowed list, or missing: rows that do not count.
        {u"Surveys",
         u"Kerbs",
         u"Roads, Drains",
         {"BRANDED TABLE 'Kerbs' NOT IN ALLOWED LIST (1)", "Line: lv='Roads' co=5 lc='0' wt=0 (1)",
          "Line: lv='Walls' co=7 lc='0' wt=0 (1)"},
         2},
        {u"Surveys",
         u"Kerbs, Drains, Signs",
         nullptr,
         {"BRANDED TABLE 'Drains,Signs' COULD NOT BE LOADED (1)", "Line: lv='Walls' co=7 lc='0' wt=0 (1)"},
         1},
        // A database branding: passed over while the login keeps its tables
        // in disciplines; with a database login a data source that cannot
        // be attached counts.
        {nullptr,
         u"Kerbs",
         nullptr,
         {"Line: lv='Roads' co=5 lc='0' wt=0 (1)", "Line: lv='Walls' co=7 lc='0' wt=0 (1)"},
         2,
         u"Gone",
         false},
        {nullptr,
         u"Kerbs",
         nullptr,
         {"BRANDED WITH MISSING DATABASE 'Gone' (1)", "Line: lv='Roads' co=5 lc='0' wt=0 (1)",
          "Line: lv='Walls' co=7 lc='0' wt=0 (1)"},
         3,
         u"Gone",
         true},
    };
    for (const auto& c : cases) {
        context = BatchModelContext{};
        rowErrors = 0;
        for (int kind : {2, 4, 8, 16}) {
            TChar tableName[256] = {};
            report_getReportName(tableName, u"7", kind);
            reportXml_initDomRefAndRootNode(kind, tableName, true);
        }
        allowed = c.allowed ? c.allowed : u"";
        gSettings.config.heap.pAllowedTableNames = c.allowed ? allowed.data() : nullptr;
        // The storage mode is that of the login and must be set before the reference is processed.
        // It is put back right after the run, so the comparisons and the next case start from
        // native storage.
        gSettings.storageMode = c.databaseLogin ? StorageMode_Database : StorageMode_Native;
        openBranded(c.discipline, c.tables, c.database);
        processReferences();
        gSettings.storageMode = StorageMode_Native;
        const char16_t* source = c.database ? c.database : c.discipline;
        EXPECT_EQ(summaryTexts(), c.rows) << utf8(source) << utf8(c.tables);
        // A missing discipline or database adds 1 to the two unmatched lines and gives 3. A
        // refused or missing table has a row with the count 1 but adds nothing here.
        EXPECT_EQ(rowErrors, c.errors) << utf8(source) << utf8(c.tables);
        EXPECT_EQ(tableNames(), std::vector<std::string>{"Roads"});
    }
}

}  // namespace

// A detailed-error list longer than _TRELVAMOND_REPORT_MAXLOGGABLE asks
// before it is written, in graphics mode only; Cancel leaves the list out.
TEST_F(ReportScan, ALongListAsksBeforeItIsWrittenInGraphicsModeOnly)
{
    openResources();
    std::string lines;
    // 250 lines in a colour that no feature has, so 250 detailed errors against a limit of 200.
    // They are spaced 10 apart and numbered from 1.
    for (int i = 0; i < 250; ++i)
        lines += line(i + 1, 65, 5, i * 10);
    gSettings.config.iReportMaxLoggable = 200;
    gSettings.config.bReportPromptMaxLog = 1;
    gSettings.dialog.report.iAllErrors = 1;
    gSettings.dialog.report.iErrorSummary = 0;
    gSettings.dialog.report.detail.error.iElementLevel = 1;
    const struct
    {
        const char* name;
        bool graphics;
        int button;  // 60000 OK, 60001 Cancel
        bool asked;
        size_t rows;
    } cases[] = {
        {"graphics, OK", true, 60000, true, 250},
        {"graphics, Cancel", true, 60001, true, 0},
        {"non-graphical", false, 60001, false, 250},
    };
    for (const auto& c : cases) {
        open(lines);
        gSettings.bGraphicsMode = c.graphics;
        gSettings.iNonGraphical = !c.graphics;
        // The prompt can be turned off by the user; the setting is cleared so that no earlier case
        // can silence the question in this one.
        gSettings.dialog.prompts.disabled.iMaxLoggableErrors = 0;
        // The file of the previous case is removed, since after Cancel its rows could be taken for
        // this run's.
        std::filesystem::remove(reportFile("Report_All_7.xml"));
        dgnhost_clearScript();
        std::u16string title, message;
        int inspected = 0;
        // The inspection is scripted ahead of the button, as the dialog is gone once the button is
        // pressed. Title and message are copied out for that reason and compared after the command
        // has returned.
        dgnhost_scriptInspect(0, [&](MSDialog* db) {
            ++inspected;
            title = db->title;
            message = dgnhost_itemShownText(db, DITEM_MLText, 59300);
        });
        // The non-graphical case scripts Cancel too. All 250 rows are still written there, which
        // shows that the question was never put.
        dgnhost_scriptPressButton(0, DITEM_PushButton, c.button);
        cmd_trelvamond_report_generate(u"silent");
        EXPECT_EQ(inspected, c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            EXPECT_EQ(utf8(title.c_str()), "Maximum Loggable Report Entries Reached") << c.name;
            EXPECT_EQ(utf8(message.c_str()),
                      "WARNING: There are 250 entries to write to the report: 'Plan check'\nDo you wish to continue?")
                << c.name;
        }
        EXPECT_EQ(nativeRows("Report_All_7.xml").size(), c.rows) << c.name;
    }
    // The non-graphical case leaves its two steps unused; they are dropped so that they cannot act
    // on a dialog of a later test.
    dgnhost_clearScript();
}
