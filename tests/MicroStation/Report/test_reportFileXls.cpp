// The spreadsheet export: a report kept in a SQLite reporting database
// (found through its File DSN) copied into an .xlsx workbook, read back
// with libzip and the XML parser.
#include "reportTestEnv.h"
#include "workbookReader.h"

#include <fstream>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "msDialogDriver.h"
#include "reportFileXls.h"
#include "tlDB.h"
#include "usersTypes.h"

using testSupport::utf8;
using testSupport::wide;
using workbook::names;
using workbook::readWorkbook;
using workbook::Sheet;

namespace {

// Each test starts from the same state: a database report with one table per sheet kind, filled
// with known rows, and only the design file sheet due for export. Tests then change gSettings or
// the tables before they call the export.
struct ReportFileXls : reporttest::Fixture
{
    // The settings hold a raw pointer into this string's buffer, so it has to be a member that
    // lives as long as the test and must not be reassigned or grown after SetUp.
    std::u16string dsnFolder;

    void SetUp() override
    {
        reporttest::Fixture::SetUp();
        gSettings.bGraphicsMode = 1;
        gSettings.iNonGraphical = 0;
        REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
        r.iType = StorageMode_Database;
        std::strcpy(r.cDatabaseNameA, "Weekly Reports");
        // The report name matches the suffix of the tables created below, so '1' goes with
        // Report_Dgn_1, Report_Sum_1, Report_All_1 and Report_Fea_1. Change them together.
        std::strcpy(r.cReportNameA, "1");
        std::strcpy(r.cUserReportNameA, "Weekly");
        // These three switches add the optional sheets. With all of them at zero the workbook
        // holds Design_Files alone, which is what most tests compare against.
        r.iErrorSummary = r.iAllErrors = r.iFeatureSummary = 0;
        // The reporting database behind its File DSN.
        std::filesystem::create_directories(temp / "dsn");
        std::string database = dbtest::newDatabase("xls.db");
        // The file name is the database name from the settings plus '.dsn'. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before the
        // export can look for it.
        std::ofstream(temp / "dsn" / "Weekly Reports.dsn") << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << database << "\n";
        dsnFolder = (temp / "dsn").u16string() + u"/";
        gSettings.config.lists.pReportFileDsnDir = dsnFolder.data();
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(database).c_str()));
        sql(u"CREATE TABLE Report_Dgn_1 (Design_File VARCHAR(255), Ref_Scale VARCHAR(255), Num_Design_Models INTEGER)");
        sql(u"INSERT INTO Report_Dgn_1 VALUES ('/w/Site.dgn, Default', '1.000', 1)");
        // The NULL scale and the comma inside the file name are deliberate: the first must come
        // back as an empty field, the second must not split the text into two.
        sql(u"INSERT INTO Report_Dgn_1 VALUES ('/w/Plan.dgn, Default', NULL, 2)");
        sql(u"CREATE TABLE Report_Sum_1 (Design_File VARCHAR(255), MSLevel VARCHAR(255), Num_Errors INTEGER)");
        sql(u"INSERT INTO Report_Sum_1 VALUES ('/w/Site.dgn, Default', 'Kerbs', 1)");
        sql(u"CREATE TABLE Report_All_1 (Design_File VARCHAR(255), Element_ID INTEGER)");
        sql(u"INSERT INTO Report_All_1 VALUES ('/w/Site.dgn, Default', 4711)");
        sql(u"CREATE TABLE Report_Fea_1 (Feature VARCHAR(255), Num_Passed INTEGER)");
        sql(u"INSERT INTO Report_Fea_1 VALUES ('Kerb', 2)");
        dgnhost_clearCommandQueue();
    }
    void TearDown() override
    {
        // gSettings outlives the fixture, so the pointer is cleared before dsnFolder is destroyed.
        gSettings.config.lists.pReportFileDsnDir = nullptr;
        dgnhost_clearCommandQueue();
        reporttest::Fixture::TearDown();
    }
    // A failed ASSERT returns only from this helper. The test is marked as failed, but the caller
    // goes on with its next statement.
    static void sql(const char16_t* statement) { ASSERT_EQ(0, tlDBWin_processSQLW(statement)); }
    std::u16string workbook(const char* name) const { return (temp / name).u16string(); }
    // Texts come in the order the boxes were shown, so front is the oldest and back the latest.
    // They pile up until dgnhost_clearMessageBoxes is called.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            texts.push_back(utf8(dgnhost_getMessageBox(i)->text.c_str()));
        return texts;
    }
    // The template question answered with OK, then the export.
    int exportTo(const std::u16string& path)
    {
        // The question is asked inside the export call, so its answer has to be queued beforehand.
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        return reportFile_exportToXLS(path.c_str());
    }
};

TEST_F(ReportFileXls, TheSheetsFollowTheSwitchedOnKindsInTheirOrderWithTheirTablesRows)
{
    ASSERT_EQ(exportTo(workbook("one.xlsx")), 0);
    std::vector<Sheet> one = readWorkbook(temp / "one.xlsx");
    ASSERT_EQ(names(one), std::vector<std::string>{"Design_Files"});
    // The first row holds the column names. Text is quoted, numbers are bare and NULL leaves
    // nothing between the commas, so the Plan.dgn row ends in ',,2'.
    EXPECT_EQ(one[0].rows,
              (std::vector<std::string>{"\"Design_File\",\"Ref_Scale\",\"Num_Design_Models\"",
                                        "\"/w/Site.dgn, Default\",\"1.000\",1", "\"/w/Plan.dgn, Default\",,2"}));

    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    r.iErrorSummary = r.iAllErrors = r.iFeatureSummary = 1;
    ASSERT_EQ(exportTo(workbook("all.xlsx")), 0);
    std::vector<Sheet> all = readWorkbook(temp / "all.xlsx");
    EXPECT_EQ(names(all), (std::vector<std::string>{"Design_Files", "Error_Summary", "All_Errors", "Feature_Summary"}));
    // The name check above doesn't stop the test when it fails, so this one guards the indexing of
    // all[1] to all[3].
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].rows, (std::vector<std::string>{"\"Design_File\",\"MSLevel\",\"Num_Errors\"",
                                                     "\"/w/Site.dgn, Default\",\"Kerbs\",1"}));
    EXPECT_EQ(all[2].rows,
              (std::vector<std::string>{"\"Design_File\",\"Element_ID\"", "\"/w/Site.dgn, Default\",4711"}));
    EXPECT_EQ(all[3].rows, (std::vector<std::string>{"\"Feature\",\"Num_Passed\"", "\"Kerb\",2"}));

    // The opener gets the workbook as one argument; the template question
    // came first.
    ASSERT_GE(dgnhost_commandQueueCount(), 1);
    const CommandQueueRecord* open = dgnhost_getQueuedCommand(dgnhost_commandQueueCount() - 1);
    EXPECT_EQ(open->commandNumber, 0x03070000u);
    EXPECT_EQ(open->argument, u"\"" + workbook("all.xlsx") + u"\"");
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts()[0],
              "WARNING: The Excel template connection file has not been defined.\n\nThe configuration variable "
              "'_TRELVAMOND_REPORT_TEMPLATE_ACE_DSN_XLS' should contain a valid file path to the connection "
              "template.\n\nTry a default XLS connection string?");
}

TEST_F(ReportFileXls, ExportingTwiceToOnePathReplacesTheWorkbook)
{
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    r.iErrorSummary = r.iAllErrors = 1;
    ASSERT_EQ(exportTo(workbook("w.xlsx")), 0);
    ASSERT_EQ(readWorkbook(temp / "w.xlsx").size(), 3u);
    // The second export has fewer sheets than the first, one against three, so any sheet left over
    // from the old workbook would show up in the names.
    r.iErrorSummary = r.iAllErrors = 0;
    ASSERT_EQ(exportTo(workbook("w.xlsx")), 0);
    EXPECT_EQ(names(readWorkbook(temp / "w.xlsx")), std::vector<std::string>{"Design_Files"});
}

TEST_F(ReportFileXls, AFailedSheetEndsTheCopyKeepsTheSheetsBeforeItAndTheReportingDatabaseIsAttachedAgain)
{
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    r.iErrorSummary = r.iAllErrors = 1;
    // Error_Summary is the second of three sheets. The table for All_Errors still exists, so its
    // absence from the workbook shows that copying stopped at the failure and didn't skip over it.
    sql(u"DROP TABLE Report_Sum_1");
    EXPECT_NE(exportTo(workbook("part.xlsx")), 0);
    EXPECT_EQ(names(readWorkbook(temp / "part.xlsx")), std::vector<std::string>{"Design_Files"});
    EXPECT_TRUE(tlDB_isDBActive(u"Weekly Reports"));
    bool logged = false;
    // Calling rfind with position 0 tests for a prefix. The rest of the text is the database's own
    // error wording, which is left unchecked.
    for (const std::string& text : boxTexts())
        logged = logged || text.rfind("ERROR: Couldn't export Excel spreadsheet '" + utf8(workbook("part.xlsx")) +
                                          "'.\n\nThe database returned the following error:\n",
                                      0) == 0;
    EXPECT_TRUE(logged);
    // No opener for a failed copy.
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);

    // With nothing attached beforehand, the export has to attach the reporting database by itself.
    tlDBWin_disconnectDatabase();
    // Report_Sum_1 is still dropped, so its sheet must be off for this export to succeed.
    r.iErrorSummary = 0;
    ASSERT_EQ(exportTo(workbook("ok.xlsx")), 0);
    EXPECT_TRUE(tlDB_isDBActive(u"Weekly Reports"));
    EXPECT_EQ(names(readWorkbook(temp / "ok.xlsx")), (std::vector<std::string>{"Design_Files", "All_Errors"}));
}

TEST_F(ReportFileXls, WorkbookNamesGetTheXlsxExtensionOrAreRefusedBeforeAnythingIsDeleted)
{
    struct Case
    {
        const char* given;
        const char* written;  // null: refused
    };
    // A missing extension is added, '.xlsb' is replaced, and '.XLSX' passes in any case with its
    // spelling kept. Other spreadsheet formats and a wildcard in the name are refused.
    for (const Case& c : {Case{"W", "W.xlsx"}, Case{"Old.xlsb", "Old.xlsx"}, Case{"Up.XLSX", "Up.XLSX"},
                          Case{"Legacy.xls", nullptr}, Case{"Macro.XLSM", nullptr}, Case{"Some*.xlsx", nullptr}}) {
        SCOPED_TRACE(c.given);
        // Boxes from the previous case are dropped so that texts.back() belongs to this one.
        dgnhost_clearMessageBoxes();
        // A file already stands under the given name. For a refused name its content must survive;
        // for 'Up.XLSX' it is the very file the export has to replace.
        std::ofstream(temp / c.given) << "keep";
        int status = exportTo(workbook(c.given));
        if (c.written) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(names(readWorkbook(temp / c.written)), std::vector<std::string>{"Design_Files"});
        } else {
            EXPECT_EQ(status, 0x8000);
            EXPECT_EQ(testSupport::readFile(temp / c.given), "keep");
            std::vector<std::string> texts = boxTexts();
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(), "ERROR: The workbook name:\n '" + utf8(workbook(c.given)) +
                                        "'\nmust end in '.xlsx', the only format Trelvamond writes.");
        }
    }
}

TEST_F(ReportFileXls, NativeReportsAreRefusedAfterTheTemplateQuestion)
{
    gSettings.dialog.report.iType = StorageMode_Native;
    EXPECT_EQ(exportTo(workbook("native.xlsx")), 0x8000);
    std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("WARNING: The Excel template connection file has not been defined.", 0), 0u);
    EXPECT_EQ(texts[1],
              "WARNING: Exporting Native File reports to Microsoft Excel is not yet supported in Trelvamond.\nTo "
              "export this report, you will need to run the report again using a discipline which uses the "
              "'Database' storage type for the report output.");
    EXPECT_FALSE(std::filesystem::exists(temp / "native.xlsx"));

    // Cancel on the template question ends the export before anything else.
    dgnhost_clearMessageBoxes();
    // The export is called directly here, because exportTo would queue an OK ahead of this Cancel.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(reportFile_exportToXLS(workbook("native.xlsx").c_str()), 0x8000);
    // The report is still a native one, so a single box shows that the storage type was never
    // reached.
    EXPECT_EQ(boxTexts().size(), 1u);
}

TEST_F(ReportFileXls, AMissingReportingFileDsnIsReportedWithTheFolders)
{
    // The folder holds only 'Weekly Reports.dsn', so the lookup for 'Gone' fails although a
    // database is attached.
    std::strcpy(gSettings.dialog.report.cDatabaseNameA, "Gone");
    EXPECT_EQ(exportTo(workbook("gone.xlsx")), 0x8000);
    std::vector<std::string> texts = boxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "ERROR: Couldn't find current reporting datasource 'Gone' in path:\n '" + utf8(dsnFolder) +
                                "'.\n\nPlease check you have a valid reporting database selected.");
    EXPECT_FALSE(std::filesystem::exists(temp / "gone.xlsx"));
}

TEST_F(ReportFileXls, TheTypedNameIsAskedInCreateModeAndARefusedOneIsAskedAgain)
{
    // The picker's answers: a spreadsheet of another format, then a name
    // without extension.
    dgnhost_clearFileDialogs();
    dgnhost_queueFileDialogAnswer((temp / "first.xls").u16string().c_str());
    dgnhost_queueFileDialogAnswer((temp / "second").u16string().c_str());
    // An empty path makes the export ask for a name. The '.xls' answer is refused and uses up the
    // first queued reply; 'second' then becomes 'second.xlsx'.
    ASSERT_EQ(exportTo(u""), 0);
    EXPECT_EQ(names(readWorkbook(temp / "second.xlsx")), std::vector<std::string>{"Design_Files"});
    EXPECT_FALSE(std::filesystem::exists(temp / "first.xls"));
    ASSERT_EQ(dgnhost_fileDialogCount(), 2);
    const FileDialogRecord* picker = dgnhost_getFileDialog(0);
    EXPECT_EQ(picker->openMode, FILEOPEN_MODE_CREATE);
    EXPECT_EQ(picker->title, u"Export Report to Microsoft Excel");
    EXPECT_EQ(picker->filterList, u"*.xlsx, Microsoft Excel Spreadsheet [*.xlsx]");
    EXPECT_EQ(picker->defaultFilter, u"*.xlsx");
    // The suggested name is built from cUserReportNameA, 'Weekly', and not from the table suffix
    // '1'.
    EXPECT_EQ(picker->startName, u"Weekly.xlsx");
}

}  // namespace
