// The report viewer on the rows of a report run on a stand-in design, in
// native storage and in SQLite through ODBC: the kinds, the cells and their
// icons, the row limit, empty results, the query line, saved files and the
// viewer's size.
#include "viewRepEnv.h"

#include <clocale>
#include <cstring>
#include <fstream>

#include "mdlColor.h"
#include "mdlCommandQueueDriver.h"
#include "mdlDialogMenu.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "msDialogDriver.h"
#include "msOutputDriver.h"
#include "reportQuery.h"

using reporttest::Rows;
using viewrep::utf8;

namespace {

struct ReportViewer : viewrep::Viewer
{
    // Database storage with the run's tables in a new SQLite file.
    void useDatabase(const char* file)
    {
        attachSQLite(file);
        gSettings.dialog.report.iType = StorageMode_Database;
        ASSERT_EQ(tlDB_getActiveDatabaseA(gSettings.dialog.report.cDatabaseNameA), 0);
    }
    void sql(const char16_t* statement) { ASSERT_EQ(tlDBWin_processSQLParamsW(statement, nullptr, nullptr, 0), 0); }
    // The query line typed as the user types it, then Submit.
    void submitQuery(const char16_t* query)
    {
        ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_Text, VIEWREP_QUERY_ID, query), SUCCESS);
        viewRepCmd_submit(u"");
    }
};

// Opening shows the information kind of the current report, titled with the
// user's report name; the error-summary button lists the run's rows.
TEST_F(ReportViewer, NativeReportOpensOnItsInformationAndListsTheChosenKind)
{
    openRoadsAndWalls();
    runReport();
    ASSERT_NE(openViewer(), nullptr);
    EXPECT_EQ(title(), "Viewing Report: 'Plan check'");
    EXPECT_EQ(titles(), (std::vector<std::string>{"Report_Number", "User_Name", "Action_Date", "Scan_Type", "Action",
                                                  "Num_Errors", "Num_Passed"}));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(reporttest::withoutTimes(row(0)),
              "1|Jane Smith|TIME|" + utf8(reporttest::kScanTypes.c_str()) + "|Created|2|2");
    choose(40114);
    EXPECT_EQ(gSettings.dialog.report.iReportType, REPORTKIND_ERROR_SUMMARY);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Design_File", "Model_Name", "Reference_Logical_Name", "MSLevel",
                                                  "Line_Colour", "Num_Errors"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"plan.dgn|Plan||Roads|5|1", "plan.dgn|Plan||Walls|7|1"}));
    // The colour column carries its symbology icon; the level none.
    EXPECT_EQ(icon(0, 4), -76);
    EXPECT_EQ(icon(0, 3), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
}

// The report generator's last page decides which kinds can be chosen.
TEST_F(ReportViewer, TheKindButtonsFitTheGeneratorsLastPage)
{
    openRoadsAndWalls();
    runReport();
    const struct
    {
        int page;
        std::vector<int> shown;
    } cases[] = {
        {42450, {40111, 40112, 40113, 40114, 40118}},
        {42451, {40113}},
        {42454, {40113, 40115, 40116, 40117}},
    };
    for (const auto& c : cases) {
        gSettings.dialog.batchProcess.iLastTabPage = c.page;
        openViewer();
        std::vector<int> shown;
        for (int id = 40111; id <= 40118; ++id)
            if (dgnhost_findItem(dialog, DITEM_RadioButton, id)->visible)
                shown.push_back(id);
        EXPECT_EQ(shown, c.shown) << c.page;
        mdlDialog_close(dialog);
    }
}

// A kind the report does not have is refused and the last kind shown comes
// back; without the information kind the report itself is missing and the
// viewer closes.
TEST_F(ReportViewer, MissingKindsFallBackAndAMissingReportClosesTheViewer)
{
    openRoadsAndWalls();
    runReport();  // no error list: iAllErrors is off
    openViewer();
    choose(40112);
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"The selected report type for the 'Plan check' report was not found."});
    EXPECT_EQ(gSettings.dialog.report.iReportType, REPORTKIND_INFO);
    EXPECT_EQ(titles().front(), "Report_Number");
    dgnhost_clearMessageBoxes();
    mdlDialog_close(dialog);

    std::strcpy(gSettings.dialog.report.cReportNameA, "8");
    viewRepCmd_open(u"");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"The report named 'Plan check' was not found.\nPlease choose a "
                                                   "report from the drop-down list of available reports."});
    EXPECT_EQ(mdlDialog_find(VIEWREP_DIALOG_ID, nullptr), nullptr);
}

// An empty native report shows one column that says so.
TEST_F(ReportViewer, AMissingReportFileShowsReportIsEmpty)
{
    openRoadsAndWalls();
    runReport();
    openViewer();
    std::filesystem::remove(reportFile("Report_Inf_7.xml"));
    viewRepCmd_submit(u"");
    EXPECT_EQ(titles(), std::vector<std::string>{"Report is Empty"});
    EXPECT_EQ(rows(), std::vector<std::string>{});
}

// In a database the query line lists what it selects; an empty line and a
// query that is not one SELECT are refused and the list keeps its rows.
TEST_F(ReportViewer, TheQueryLineSelectsAndIsRefusedForAnythingElse)
{
    useDatabase("viewer.db");
    openRoadsAndWalls();
    runReport();
    gSettings.dialog.viewReport.iViewSQLQuery = 1;
    openViewer();
    EXPECT_EQ(utf8(dgnhost_itemShownText(dialog, DITEM_Text, VIEWREP_QUERY_ID).c_str()), "SELECT * FROM Report_Inf_7;");
    EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_PushButton, VIEWREP_SUBMIT_ID)->visible);
    ASSERT_EQ(rows().size(), 1u);

    submitQuery(u"SELECT MSLevel, Line_Colour FROM Report_Sum_7 ORDER BY MSLevel");
    EXPECT_EQ(titles(), (std::vector<std::string>{"MSLevel", "Line_Colour"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Roads|5", "Walls|7"}));

    submitQuery(u"DELETE FROM Report_Inf_7");
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number FROM Report_Inf_7"), Rows{u"1"});
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str())
                  .rfind("ERROR: Sql query failed:\n\n 'DELETE FROM Report_Inf_7'", 0),
              0u);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Roads|5", "Walls|7"}));
    dgnhost_clearMessageBoxes();

    submitQuery(u"");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"WARNING: The SQL Query text field is empty.\n\nSelect a Report "
                                                   "Type, or type in an SQL Query before pressing the 'Submit' "
                                                   "button."});
    EXPECT_EQ(rows().size(), 2u);

    submitQuery(u"SELECT * FROM Report_Sum_7 WHERE MSLevel = 'Bridges'");
    EXPECT_EQ(titles(), std::vector<std::string>{"SQL Query returned no rows"});
    EXPECT_EQ(rows(), std::vector<std::string>{});

    // Hiding the line hides its button too.
    viewRepCmd_hideSqlQuery(u"");
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_Text, VIEWREP_QUERY_ID)->visible);
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_PushButton, VIEWREP_SUBMIT_ID)->visible);
}

// Cells by column type (a report file's custom columns carry their ODBC
// types): integers and decimals as numbers, bit columns as check icons
// (with or without symbology icons), a colour above 255 as its
// components, a missing value as an empty cell.
TEST_F(ReportViewer, CellsShowTheirValuesByColumnTypeAndName)
{
    std::filesystem::create_directories(reportFile("x").parent_path());
    std::string trueColour = std::to_string(COLOR_TRUECOLOR_FLAG | 0x102030);
    std::ofstream(reportFile("Report_Inf_7.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ECSchema schemaName=\"Trelvamond XML Report\" "
           "nameSpacePrefix=\"QJ\" version=\"1.0\"><ColumnNames><Num ColumnType=\"4\"/><Ratio ColumnType=\"2\"/>"
           "<Passed ColumnType=\"-7\"/><Line_Colour/><Line_Weight/><Text_Style/></ColumnNames><AllRows>"
           "<Row><Num>-12</Num><Ratio>2.50000</Ratio><Passed>1</Passed><Line_Colour>"
        << trueColour
        << "</Line_Colour><Line_Weight>3</Line_Weight><Text_Style>Heading</Text_Style></Row>"
           "<Row><Num>7</Num><Ratio>0.125</Ratio><Passed>0</Passed><Line_Colour>5</Line_Colour>"
           "<Line_Weight>ByLevel</Line_Weight></Row></AllRows></ECSchema>";
    openRoadsAndWalls();
    openViewer();
    for (bool icons : {true, false}) {
        gSettings.dialog.report.options.biDisplayIcons = icons;
        viewRepCmd_submit(u"");
        EXPECT_EQ(rows(), (std::vector<std::string>{"-12|2.5||16,32,48|3|Heading", "7|0.125||5|ByLevel|"}));
        EXPECT_EQ(icon(0, 2), VIEWREP_ICON_YES);
        EXPECT_EQ(icon(1, 2), VIEWREP_ICON_NO);
        EXPECT_EQ(icon(0, 3), icons ? -15301 : 0);
        EXPECT_EQ(icon(1, 3), icons ? -76 : 0);
        EXPECT_EQ(icon(0, 4), icons ? -14 : 0);
        EXPECT_EQ(icon(0, 5), icons ? -6306 : 0);
        EXPECT_EQ(icon(1, 5), 0);  // no value, no icon
    }
}

// A cell shows at most 299 units of its value: a pair of surrogates across
// that limit is left out whole.
TEST_F(ReportViewer, ALongCellIsCutAtAWholeCharacter)
{
    std::filesystem::create_directories(reportFile("x").parent_path());
    std::ofstream(reportFile("Report_Inf_7.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ECSchema schemaName=\"Trelvamond XML Report\" "
           "nameSpacePrefix=\"QJ\" version=\"1.0\"><ColumnNames><Note/></ColumnNames><AllRows><Row><Note>"
        << std::string(298, 'x') << "\xF0\x9F\x98\x80</Note></Row></AllRows></ECSchema>";
    openRoadsAndWalls();
    openViewer();
    viewRepCmd_submit(u"");
    EXPECT_EQ(rows(), (std::vector<std::string>{std::string(298, 'x')}));
}

// A ByLevel or ByCell line style or weight shows the icon of what the
// element shows: the value the report resolved in parentheses, else the
// style of the row's level, or the style and weight of the cell at the
// row's file position; one that cannot be resolved keeps the solid style.
TEST_F(ReportViewer, ByLevelAndByCellStylesShowTheResolvedStyle)
{
    std::filesystem::create_directories(reportFile("x").parent_path());
    std::ofstream(reportFile("Report_Inf_7.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ECSchema schemaName=\"Trelvamond XML Report\" "
           "nameSpacePrefix=\"QJ\" version=\"1.0\"><ColumnNames><MSLevel/><FilePos/><Line_Style/><Line_Weight/>"
           "</ColumnNames><AllRows>"
           "<Row><MSLevel>Walls</MSLevel><Line_Style>ByLevel</Line_Style><Line_Weight>(6) ByLevel</Line_Weight></Row>"
           "<Row><MSLevel>Roads</MSLevel><FilePos>1</FilePos><Line_Style>ByCell</Line_Style>"
           "<Line_Weight>ByCell</Line_Weight></Row>"
           "<Row><Line_Style>(4) ByLevel</Line_Style><Line_Weight>ByLevel</Line_Weight></Row>"
           "<Row><Line_Style>(9) ByLevel</Line_Style></Row>"
           "<Row><Line_Style>(Dashes) ByLevel</Line_Style></Row>"
           "<Row><MSLevel>Nowhere</MSLevel><Line_Style>ByLevel</Line_Style></Row>"
           "</AllRows></ECSchema>";
    open("el 1 type=cell name=\"DOOR\" lv=65 st=2 wt=4\n"
         "  el 2 type=line lv=65 st=7 wt=1 start=0,0 end=1,0\n");
    ASSERT_EQ(mdlLevel_setElementStyle(mdlModelRef_getActive(), 66, 5), SUCCESS);
    openViewer();
    viewRepCmd_submit(u"");
    ASSERT_EQ(rows().size(), 6u);
    EXPECT_EQ(row(0), "Walls||ByLevel|(6) ByLevel");  // the texts stay as the report wrote them
    struct Case
    {
        int row, column, icon;
    };
    for (Case c : {Case{0, 2, -8}, Case{0, 3, -17}, Case{1, 2, -5}, Case{1, 3, -15}, Case{2, 2, -7}, Case{2, 3, -11},
                   Case{3, 2, -60517}, Case{4, 2, -17}, Case{5, 2, -3}})
        EXPECT_EQ(icon(c.row, c.column), c.icon) << "row " << c.row << " column " << c.column;
    // Drawn again after a colour-table change, the icons keep their resolution.
    mainHooks_colourTableChanged();
    EXPECT_EQ(icon(0, 2), -8);
    EXPECT_EQ(icon(1, 3), -15);
}

// The columns limit their texts to 255 characters and align numbers to the
// right and yes/no values in the middle; a colour's icon is drawn in that
// colour over colour 255 of the colour table; the viewer's window carries
// its attributes and can be resized.
TEST_F(ReportViewer, ColumnsIconColoursAndTheWindowAsTheHostShowsThem)
{
    std::filesystem::create_directories(reportFile("x").parent_path());
    std::string longText(300, 'x');
    std::ofstream(reportFile("Report_Inf_7.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ECSchema schemaName=\"Trelvamond XML Report\" "
           "nameSpacePrefix=\"QJ\" version=\"1.0\"><ColumnNames><Num ColumnType=\"4\"/><Ratio ColumnType=\"2\"/>"
           "<Passed ColumnType=\"-7\"/><Line_Colour/><Note/></ColumnNames><AllRows>"
           "<Row><Num>3</Num><Ratio>0.5</Ratio><Passed>1</Passed><Line_Colour>3</Line_Colour><Note>"
        << longText << "</Note></Row><Row><Line_Colour>ByLevel</Line_Colour></Row></AllRows></ECSchema>";
    openRoadsAndWalls();
    openViewer();
    viewRepCmd_submit(u"");
    struct Column
    {
        int limit;
        UInt32 attributes;
    };
    std::vector<Column> expected{{255, LISTCOLATTR_RIGHTJUSTIFY},
                                 {255, LISTCOLATTR_RIGHTJUSTIFY},
                                 {255, LISTCOLATTR_CENTERJUSTIFY},
                                 {255, 0},
                                 {255, 0}};
    for (int c = 0; c < 5; ++c) {
        int limit = 0;
        UInt32 attributes = 99;
        ASSERT_EQ(mdlDialog_listBoxGetColInfoEx(nullptr, &limit, nullptr, &attributes, list(), c), SUCCESS);
        EXPECT_EQ(limit, expected[static_cast<size_t>(c)].limit) << c;
        EXPECT_EQ(attributes, expected[static_cast<size_t>(c)].attributes) << c;
    }
    EXPECT_EQ(utf8(dgnhost_listCellShownText(dialog, VIEWREP_LIST_ID, 0, 4).c_str()), std::string(255, 'x'));
    byte table[768] = {};
    ASSERT_EQ(mdlColor_getColorTable(table, mdlModelRef_getActive()), SUCCESS);
    auto rgb = [&](int index) {
        return (UInt32(table[3 * index]) << 16) | (UInt32(table[3 * index + 1]) << 8) | table[3 * index + 2];
    };
    UInt32 foreground = 0, background = 0;
    ListCell* colour = mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(list()), 0, 3);
    ASSERT_EQ(mdlListCell_getIconColors(colour, &foreground, &background), SUCCESS);
    EXPECT_EQ(foreground, rgb(3));
    EXPECT_EQ(background, rgb(255));
    EXPECT_NE(foreground, background);
    // ByLevel keeps its icon's own colours.
    ListCell* byLevel = mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(list()), 1, 3);
    EXPECT_EQ(mdlListCell_getIconColors(byLevel, nullptr, nullptr), ERROR);
    EXPECT_EQ(dialog->attributes & 0x18248u, 0x18248u);
}

// A kind of 70,000 rows lists the first 65,535 and says so in the message
// centre.
TEST_F(ReportViewer, ListsAtMost65535RowsAndSaysSo)
{
    useDatabase("big.db");
    sql(u"CREATE TABLE Report_Inf_7 (N INTEGER)");
    sql(u"INSERT INTO Report_Inf_7 WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 70000) "
        u"SELECT x FROM c");
    openRoadsAndWalls();
    openViewer();
    EXPECT_EQ(rows().size(), 65535u);
    EXPECT_EQ(row(65534), "65535");
    ASSERT_EQ(dgnhost_messageCenterCount(), 1);
    const MessageCenterRecord* note = dgnhost_getMessageCenterEntry(0);
    EXPECT_EQ(utf8(note->brief.c_str()), "Showing the first 65,535 report records");
    EXPECT_EQ(utf8(note->detail.c_str()),
              "The Trelvamond Report Viewer can only show the first 65,535 records of a report in the Listbox.");
    EXPECT_EQ(note->priority, 11);
}

// Saving: a name ending in TXT (any case) gives the titles, a rule and
// fixed-width rows; any other the rows separated by ",".
TEST_F(ReportViewer, SavesTheListAsFixedWidthTextOrCommaSeparatedRows)
{
    openRoadsAndWalls();
    runReport();
    gSettings.userProfile.privileges |= USERPRIV_REPORTING;
    openViewer();
    choose(40114);
    std::filesystem::path text = temp / "summary.TXT", csv = temp / "summary.csv";
    dgnhost_queueFileDialogAnswer(text.u16string().c_str());
    viewRepCmd_exportTextFile(u"");
    EXPECT_EQ(testSupport::readFile(text),
              "Design_File    Model_Name    Reference_Logical_Name    MSLevel    Line_Colour    Num_Errors    \r\n"
              "-----------------------------------------------------------------------------------------------\r\n"
              "plan.dgn       Plan                                    Roads      5              1             \r\n"
              "plan.dgn       Plan                                    Walls      7              1             \r\n");
    const FileDialogRecord* asked = dgnhost_getFileDialog(dgnhost_fileDialogCount() - 1);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(utf8(asked->title.c_str()), "Export Report as Text File");
    dgnhost_queueFileDialogAnswer(csv.u16string().c_str());
    viewRepCmd_exportTextFile(u"");
    EXPECT_EQ(testSupport::readFile(csv), "plan.dgn,Plan, ,Roads,5,1\r\nplan.dgn,Plan, ,Walls,7,1\r\n");

    // Without the reporting right nothing is asked.
    gSettings.userProfile.privileges &= ~USERPRIV_REPORTING;
    int asks = dgnhost_fileDialogCount();
    viewRepCmd_exportTextFile(u"");
    EXPECT_EQ(dgnhost_fileDialogCount(), asks);
}

// Opening a saved file hands it whole, quoted, to the run-program key-in.
TEST_F(ReportViewer, EditTextFileQueuesTheQuotedPath)
{
    openRoadsAndWalls();
    runReport();
    openViewer();
    std::filesystem::path saved = temp / "my report.csv";
    std::ofstream(saved) << "a,b\n";
    dgnhost_queueFileDialogAnswer(saved.u16string().c_str());
    viewRepCmd_editTextFile(u"");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03060000u);
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument.c_str()), "\"" + saved.string() + "\"");

    // A path holding a double quote cannot be handed whole.
    dgnhost_clearCommandQueue();
    std::filesystem::path quoted = temp / "my \"best\" report.csv";
    std::ofstream(quoted) << "a,b\n";
    dgnhost_queueFileDialogAnswer(quoted.u16string().c_str());
    viewRepCmd_editTextFile(u"");
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"WARNING: Command:\n '" + quoted.string() + "'\nfailed to start."});
}

// The viewer keeps its smallest size; its stored height is whole steps of
// 13 pixels.
TEST_F(ReportViewer, ResizingKeepsTheSmallestSizeAndWholeRowSteps)
{
    openRoadsAndWalls();
    runReport();
    openViewer();
    int minWidth = mdlDialog_toPixels(dialog, VIEWREP_MIN_WIDTH);
    int minHeight = mdlDialog_toPixels(dialog, VIEWREP_MIN_HEIGHT);
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 100, 50), SUCCESS);
    EXPECT_EQ(gSettings.dialog.viewReport.iLastDialogWidth, minWidth);
    EXPECT_GE(gSettings.dialog.viewReport.iLastDialogHeight, minHeight - 12);
    EXPECT_EQ(gSettings.dialog.viewReport.iLastDialogHeight % 13, 0);
    ASSERT_EQ(dgnhost_resizeDialog(dialog, minWidth + 200, minHeight + 307), SUCCESS);
    EXPECT_EQ(gSettings.dialog.viewReport.iLastDialogWidth, minWidth + 200);
    EXPECT_EQ(gSettings.dialog.viewReport.iLastDialogHeight % 13, 0);
    EXPECT_LE(minHeight + 307 - gSettings.dialog.viewReport.iLastDialogHeight, 12);
}

// The menu's check items follow their settings; toggling icons refills
// the list.
TEST_F(ReportViewer, MenuMarksFollowTheirSettings)
{
    openRoadsAndWalls();
    runReport();
    openViewer();
    viewRepCmd_togglePromptDelete(u"");
    viewRepCmd_toggleIcons(u"");
    EXPECT_EQ(gSettings.dialog.prompts.disabled.iViewReportDelete, 1);
    EXPECT_EQ(gSettings.dialog.report.options.biDisplayIcons, 0);
    EXPECT_EQ(takeQueued(), std::vector<UInt32>{VIEWREPCMD_SUBMIT});
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(VIEWREP_DIALOG_ID);
    DialogMenu* menu = mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, VIEWREP_MENU_ID);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(mdlDialog_menuFindItem(menu, 32802)->mark, MENUMARK_Checked);
    EXPECT_EQ(mdlDialog_menuFindItem(menu, 32805)->mark, MENUMARK_Off);
}

// A changed colour table draws the symbology icons again (with icons on).
TEST_F(ReportViewer, AColourTableChangeDrawsTheIconsAgain)
{
    openRoadsAndWalls();
    runReport();
    openViewer();
    choose(40114);
    ListCell* colour = mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(list()), 0, 4);
    for (bool icons : {false, true}) {
        gSettings.dialog.report.options.biDisplayIcons = icons;
        mdlListCell_setIcon(colour, 0, 0, nullptr);
        mainHooks_colourTableChanged();
        EXPECT_EQ(icon(0, 4), icons ? -76 : 0);
    }
}

}  // namespace

// A kind's query too long for the caller's buffer is cut at a whole
// character and the cut is an error: é (C3 A9) in the table name under a
// UTF-8 locale.
TEST(ViewRepSqlQuery, ACutQueryIsAnError)
{
    REPORT_SQL_QUERIES saved = gSettings.dialog.report.sqlQuery;
    std::strcpy(gSettings.dialog.report.sqlQuery.cInfoA, "SELECT * FROM <TABLE>");
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    char query[32];
    // "SELECT * FROM Tab" is 17 bytes; é takes the 18th and 19th.
    EXPECT_EQ(viewRep_getSqlQuery(query, 19, u"Tab\u00e9", REPORTKIND_INFO), TLLIB_SUCCESS);
    EXPECT_STREQ(query, "SELECT * FROM Tab\xC3\xA9");
    EXPECT_EQ(viewRep_getSqlQuery(query, 18, u"Tab\u00e9", REPORTKIND_INFO), TLLIB_ERROR);
    EXPECT_STREQ(query, "SELECT * FROM Tab");
    std::setlocale(LC_ALL, "C");
    gSettings.dialog.report.sqlQuery = saved;
}
