// Report rows and the design-file row with its custom commands, in native
// storage and in SQLite: columns by the switches, the naming of design
// files, texts kept whole, 64-bit element ids, the custom-command protocol
// and its template tests.
#include "reportRunEnv.h"

#include "batch.h"
#include "mdlInputDriver.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "reportLog.h"
#include "reportOpts.h"
#include "reportScan.h"
#include "tlDB.h"
#include "tlTChar.h"
#include "watermarkUserData.h"
#include <map>

using reportrun::utf8;
using reporttest::Rows;

namespace {

struct ReportRows : reportrun::Fixture
{
    // Prepares the kind's document of report 7 (as a run does).
    void prepare(int kind)
    {
        TChar table[256] = {};
        report_getReportName(table, u"7", kind);
        ASSERT_EQ(reportXml_initDomRefAndRootNode(kind, table, true), 0);
    }
    // Saves the kind's document and reads its rows.
    Rows saved(int kind)
    {
        TChar table[256] = {};
        report_getReportName(table, u"7", kind);
        CXmlDom** dom = nullptr;
        CXmlNode** root = nullptr;
        CXmlNode** allRows = nullptr;
        reportXml_getDomRefAndRootNode(kind, &dom, &root, &allRows);
        EXPECT_EQ(reportXml_exportFile(table, *dom, false), 0);
        reportXMl_destroyDomRefAndRootNode(kind);
        return nativeRows(utf8(table) + ".xml");
    }
    void TearDown() override
    {
        for (int kind : {2, 4, 8, 16, 32, 64})
            reportXMl_destroyDomRefAndRootNode(kind);
        reportrun::Fixture::TearDown();
    }
};

TEST_F(ReportRows, DesignFileNamesByTheNamingOption)
{
    const char16_t* display = u"C:\\Projects\\Roads\\Work\\A.dgn, Plan";
    const struct
    {
        int option;
        const char* expected;
    } cases[] = {
        {0, "C:\\Projects\\Roads\\Work\\A.dgn, Plan"},
        {1, "C:\\Projects\\Roads\\Work\\A.dgn"},
        {2, "A.dgn"},
        {4, "A.dgn, Plan"},
        {5, "C:\\Projects\\Roads\\Work\\A.dgn"},
        {8, "...\\Work\\A.dgn"},
        {9, "...\\Roads\\Work\\A.dgn"},
    };
    for (const auto& c : cases) {
        TChar out[1024] = {}, model[256] = {}, prefix[256] = {};
        EXPECT_EQ(reportLog_formatDesignFileName(out, model, prefix, display, c.option), 0);
        EXPECT_EQ(utf8(out), c.expected) << c.option;
        EXPECT_EQ(utf8(model), "Plan");
    }
    TChar out[1024] = {};
    EXPECT_EQ(reportLog_formatDesignFileName(out, nullptr, nullptr, u"/work/a/b/c/d/e/f/g/h/i/j/k/l/A.dgn", 5), 0);
    EXPECT_EQ(utf8(out), "/work/.../e/f/g/h/i/j/k/l/A.dgn");  // 31 characters
    EXPECT_EQ(reportLog_formatDesignFileName(out, nullptr, nullptr, display, 10), 0x8000);
    // The model name holds 255 units: a pair of surrogates across the limit
    // is left out whole.
    TChar model[256] = {};
    std::u16string longModel = u"A.dgn, " + std::u16string(254, u'm') + u"\U0001F600";
    EXPECT_EQ(reportLog_formatDesignFileName(out, model, nullptr, longModel.c_str(), 2), 0);
    EXPECT_EQ(std::u16string(model), std::u16string(254, u'm'));
}

TEST_F(ReportRows, TextRowsPutTheirTextInTheDescriptionColumns)
{
    gSettings.dialog.report.summary.error = REPORT_ERROR_SUMMARY{};
    gSettings.dialog.report.summary.error.iFullDescription = 1;
    gSettings.dialog.report.iDesignFileNameOpt = 8;
    prepare(4);
    EXPECT_EQ(reportLog_unmatchedFeature(u"7", u"C:\\Work\\A.dgn, Plan", nullptr, nullptr, 0, 0, nullptr,
                                         u"NO SCALE DEFINED", nullptr, 1, nullptr, nullptr, 4),
              0);
    EXPECT_EQ(reportLog_unmatchedFeature(u"7", u"C:\\Work\\A.dgn, Plan", nullptr, nullptr, 0, 0, nullptr,
                                         u"INVALID MODEL NAME: 'O'Brien'", nullptr, 1, nullptr, nullptr, 4),
              0);
    EXPECT_EQ(saved(4), (Rows{u"Design_File=...\\Work\\A.dgn|Model_Name=Plan|Reference_Logical_Name=|Full_Description="
                              u"NO SCALE DEFINED|Num_Errors=1",
                              u"Design_File=...\\Work\\A.dgn|Model_Name=Plan|Reference_Logical_Name=|Full_Description="
                              u"INVALID MODEL NAME: 'O'Brien'|Num_Errors=1"}));
    // A search-and-replace row needs its replacement symbology.
    prepare(64);
    EXPECT_EQ(reportLog_unmatchedFeature(u"7", u"A.dgn", nullptr, nullptr, 0, 0, nullptr, u"co=1", nullptr, 1, nullptr,
                                         nullptr, 64),
              0);
    EXPECT_EQ(saved(64), Rows{});
    EXPECT_EQ(reportLog_unmatchedFeature(nullptr, u"A.dgn", nullptr, nullptr, 0, 0, nullptr, u"x", nullptr, 1, nullptr,
                                         nullptr, 4),
              0x8000);
}

TEST_F(ReportRows, DatabaseRowsKeepApostrophesAndWholeElementIds)
{
    attachSQLite("rows.db");
    gSettings.dialog.report.iType = StorageMode_Database;
    gSettings.dialog.report.iDesignFileNameOpt = 0;
    gSettings.dialog.report.detail.error = REPORT_ERROR_DETAIL{};
    gSettings.dialog.report.detail.error.iSymbologyDescription = 1;
    gSettings.dialog.report.detail.error.iElementID = 1;
    gSettings.dialog.report.detail.error.iFilePos = 1;
    gSettings.dialog.report.iAllErrors = 1;
    gSettings.dialog.report.iErrorSummary = 0;
    TChar date[64] = {};
    ASSERT_EQ(batch_createReportTables(u"7", date, 0, 0, 1, 0, 0, 0, 0, true), 0);
    ELEMENT_SYMBOLOGY symbology{};
    std::strcpy(symbology.levelName, "Roads");
    const UInt64 id = 0x100000005ull;
    EXPECT_EQ(reportLog_unmatchedFeature(u"7", u"O'Brien's.dgn, Plan", &symbology, nullptr, 12, id, nullptr,
                                         u"It's unmatched", nullptr, 1, nullptr, nullptr, 2),
              0);
    EXPECT_EQ(dbtest::selectRows(u"SELECT Design_File, Symbology, FilePos, Element_ID FROM Report_All_7"),
              (Rows{u"O'Brien's.dgn, Plan|It's unmatched|12|4294967301"}));
}

// A detailed error list written into SQLite as a batch job writes it (no
// graphics: messages go to the error log): element ids 0 to count - 1, the
// odd ones text elements (they name a Text_Font column, the lines do not),
// each under the name "It's row <id>".
struct ListRows : ReportRows
{
    ReportFeatureList list{REPORTKIND_ALL_ERRORS, {}};

    void SetUp() override
    {
        ReportRows::SetUp();
        gSettings.bGraphicsMode = 0;
        gSettings.iNonGraphical = 1;
        attachSQLite("list.db");
        REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
        report.iType = StorageMode_Database;
        report.iDesignFileNameOpt = 0;
        report.detail.error = REPORT_ERROR_DETAIL{};
        report.detail.error.iSymbologyDescription = 1;
        report.detail.error.iTextFont = 1;
        report.detail.error.iElementID = 1;
    }
    void write(const TChar* number, int count)
    {
        auto symbology = std::make_unique<ELEMENT_SYMBOLOGY>();
        std::strcpy(symbology->fontName, "Arial");
        for (int id = 0; id < count; ++id) {
            symbology->elmType = id % 2 ? ELMTYPE_Text : ELMTYPE_Line;
            std::u16string name = u"It's row " + testSupport::wide(std::to_string(id));
            ASSERT_EQ(report_addFeatureToList(&list, symbology.get(), name.c_str(), 0, static_cast<UInt64>(id), nullptr,
                                              1, REPORTKIND_ALL_ERRORS, true, 1.0, nullptr, nullptr),
                      0);
        }
        ASSERT_EQ(report_writeFeatureList(list, number, u"Weekly", u"A.dgn, Plan", nullptr, u"Writing %d"), 0);
    }
    // The rows of the number's table in the order they went in.
    static Rows rows(const std::u16string& number)
    {
        return dbtest::selectRows(
            (u"SELECT Design_File, Symbology, Element_ID, COALESCE(Text_Font, 'NULL') FROM Report_All_" + number +
             u" ORDER BY rowid")
                .c_str());
    }
    // Rows 0 to count - 1 as the rules give them; lineFont is what a line
    // row, which names no Text_Font, holds there.
    static Rows expected(int count, const std::u16string& lineFont)
    {
        Rows out;
        for (int id = 0; id < count; ++id) {
            std::u16string digits = testSupport::wide(std::to_string(id));
            out.push_back(u"A.dgn, Plan|It's row " + digits + u"|" + digits + u"|" + (id % 2 ? u"Arial" : lineFont));
        }
        return out;
    }
};

// Rows of a list go into SQLite several to a statement (at most 999
// markers: 249 rows of four values); 600 rows, alternately naming three and
// four columns and holding apostrophes, come out as one INSERT per row
// leaves them, in order: NULL where a row names no Text_Font, and the
// column's default when it has one.
TEST_F(ListRows, ManyRowsToAStatementAreTheRowsOneByOne)
{
    const struct
    {
        const TChar* number;
        const TChar* create;  // null: the report's own table
        const TChar* lineFont;
    } cases[] = {
        {u"7", nullptr, u"NULL"},
        {u"8",
         u"CREATE TABLE Report_All_8 (Design_File VARCHAR(255), Text_Font VARCHAR(255) DEFAULT 'none', "
         u"Symbology VARCHAR(255), Element_ID INTEGER)",
         u"none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.number));
        list.entries.clear();
        if (c.create) {
            ASSERT_EQ(tlDBWin_processSQLParamsW(c.create, nullptr, nullptr, 0), 0);
        } else {
            TChar date[64] = {};
            ASSERT_EQ(batch_createReportTables(c.number, date, 0, 0, 1, 0, 0, 0, 0, true), 0);
        }
        write(c.number, 600);
        EXPECT_EQ(rows(c.number), expected(600, c.lineFont));
    }
    EXPECT_EQ(reportLog_failedInserts(), 0u);
}

// A row the database refuses inside a statement of many: the rows before it
// are in once, it is logged as its own INSERT, and the rows after it are not
// written (the list's writing ends at a failed row). A trigger's RAISE(FAIL)
// and a constraint's ON CONFLICT FAIL keep what the failed statement wrote
// before the row; the retry must not write those rows again.
TEST_F(ListRows, ARefusedRowIsLoggedAndEndsTheList)
{
    const struct
    {
        const TChar* number;
        const TChar* create;  // null: the report's own table
        const TChar* refuse;
        const TChar* before;  // a row in the table before the list, or null
    } cases[] = {
        {u"7", nullptr,
         u"CREATE TRIGGER refuse BEFORE INSERT ON Report_All_7 WHEN NEW.Element_ID = 300 BEGIN SELECT RAISE(ABORT, "
         u"'refused'); END",
         nullptr},
        {u"8", nullptr,
         u"CREATE TRIGGER refuse8 BEFORE INSERT ON Report_All_8 WHEN NEW.Element_ID = 300 BEGIN SELECT RAISE(FAIL, "
         u"'refused'); END",
         nullptr},
        {u"9",
         u"CREATE TABLE Report_All_9 (Design_File VARCHAR(255), Symbology VARCHAR(255), Element_ID INTEGER UNIQUE ON "
         u"CONFLICT FAIL, Text_Font VARCHAR(255))",
         nullptr, u"INSERT INTO Report_All_9 VALUES ('B.dgn', 'taken', 300, NULL)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.number));
        list.entries.clear();
        if (c.create) {
            ASSERT_EQ(tlDBWin_processSQLParamsW(c.create, nullptr, nullptr, 0), 0);
        } else {
            TChar date[64] = {};
            ASSERT_EQ(batch_createReportTables(c.number, date, 0, 0, 1, 0, 0, 0, 0, true), 0);
        }
        for (const TChar* statement : {c.refuse, c.before}) {
            if (statement) {
                ASSERT_EQ(tlDBWin_processSQLParamsW(statement, nullptr, nullptr, 0), 0);
            }
        }
        unsigned failed = reportLog_failedInserts();
        size_t logged = batchLog().size();
        write(c.number, 600);
        Rows want = expected(300, u"NULL");
        if (c.before)
            want.insert(want.begin(), u"B.dgn|taken|300|NULL");
        EXPECT_EQ(rows(c.number), want);
        EXPECT_EQ(reportLog_failedInserts(), failed + 1);
        std::string log = batchLog().substr(logged);
        std::string table = "Report_All_" + utf8(c.number);
        EXPECT_NE(log.find("ERROR: Couldn't append to report table '" + table + "' using SQL: 'INSERT INTO " + table +
                           " (Design_File, Symbology, Element_ID) VALUES ('A.dgn, Plan', 'It''s row 300', 300);'"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("Couldn't append"), log.rfind("Couldn't append")) << log;
    }
}

TEST_F(ReportRows, CertificationRowsAreWrittenInBothStores)
{
    gSettings.dialog.report.iDesignFileNameOpt = 2;
    prepare(32);
    EXPECT_EQ(report_logCertification(u"7", u"C:\\Work\\A.dgn, Plan", u"NO WATERMARK", nullptr), 0x8000);
    Rows rows = saved(32);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(reporttest::withoutTimes(utf8(rows[0].c_str())),
              "Design_File=A.dgn|Model_Name=Plan|Reference_Logical_Name=|Action_Date=TIME|User_Name=Jane Smith|"
              "Feature_Tables=Roads|WaterMark_Status=NO WATERMARK");
    EXPECT_EQ(report_logCertification(u"7", nullptr, u"NO WATERMARK", nullptr), 0x8000);

    attachSQLite("certify.db");
    gSettings.dialog.report.iType = StorageMode_Database;
    TChar date[64] = {};
    ASSERT_EQ(batch_createReportTables(u"7", date, 0, 0, 0, 1, 0, 0, 0, true), 0);
    EXPECT_EQ(report_logCertification(u"7", u"C:\\Work\\A.dgn, Plan", u"USER ABORTED", nullptr), 0);
    EXPECT_EQ(dbtest::selectRows(u"SELECT Design_File, Model_Name, User_Name, Feature_Tables, WaterMark_Status FROM "
                                 u"Report_Wat_7"),
              (Rows{u"A.dgn|Plan|Jane Smith|Roads|USER ABORTED"}));
}

TEST_F(ReportRows, CertificationRowsOfAWatermarkCarryItsDateUserAndTables)
{
    // The watermark was certified by another user with other tables than
    // the session's (Jane Smith, Roads): the row tells what it certifies.
    gSettings.dialog.report.iDesignFileNameOpt = 2;
    prepare(32);
    WatermarkInfo info{};
    info.certifiedTime = 1721044800;  // noon UTC on Monday 15 July 2024: the same day in every zone of -11 to +11
    tlTChar_strcpy(info.userFullName, u"Ann Example");
    tlTChar_strcpy(info.featureTables, u"Kerbs, Roads");
    EXPECT_EQ(report_logCertification(u"7", u"C:\\Work\\A.dgn, Plan", u"CERTIFIED", &info), 0x8000);
    Rows rows = saved(32);
    ASSERT_EQ(rows.size(), 1u);
    std::string row = utf8(rows[0].c_str());
    EXPECT_EQ(reporttest::withoutTimes(row),
              "Design_File=A.dgn|Model_Name=Plan|Reference_Logical_Name=|Action_Date=TIME|User_Name=Ann Example|"
              "Feature_Tables=Kerbs, Roads|WaterMark_Status=CERTIFIED");
    EXPECT_NE(row.find("Action_Date=Mon Jul 15 "), std::string::npos) << row;
    EXPECT_NE(row.find(" 2024|User_Name"), std::string::npos) << row;
}

// ---- the design-file row and its custom commands -------------------------------------------------

struct CustomCommands : ReportRows
{
    BatchModelContext context{};
    int32_t rowErrors = 0;
    TChar rowFile[256] = {};
    static inline std::vector<std::u16string> keyins;
    static inline std::map<std::u16string, std::u16string> answers;

    // A command answers by defining the variable its key-in names last.
    static int handler(const WChar* keyin, void*)
    {
        std::u16string text = keyin;
        keyins.push_back(text);
        size_t blank = text.rfind(u' ');
        std::u16string command = text.substr(0, blank), variable = text.substr(blank + 1);
        auto answer = answers.find(command);
        if (answer == answers.end())
            return 1;
        if (answer->second.rfind(u"MSG:", 0) == 0)
            mdlSystem_defineCfgVar(u"_TRELVAMOND_REPORT_CUSTOM_MESSAGE", answer->second.substr(4).c_str(),
                                   CFGLEVEL_User);
        else
            mdlSystem_defineCfgVar(variable.c_str(), answer->second.c_str(), CFGLEVEL_User);
        return 0;
    }
    void SetUp() override
    {
        ReportRows::SetUp();
        keyins.clear();
        answers.clear();
        dgnhost_setKeyinHandler(handler, nullptr);
        openRoadsAndWalls();
        context.reportName = u"7";
        context.rowDisplayName = u"C:\\Work\\A.dgn, Plan";
        context.masterDisplayName = context.rowDisplayName;
        context.levelString = u"<ALL>";
        context.rowErrors = &rowErrors;
        context.rowFileName = rowFile;
        gSettings.dialog.report.iDesignFileNameOpt = 2;
        gSettings.dialog.report.iAllErrors = 1;
        gSettings.dialog.report.detail.error = REPORT_ERROR_DETAIL{};
        gSettings.dialog.report.detail.error.iSymbologyDescription = 1;
        gSettings.config.iWildcardType = TLSTRING_WILDCARD_LEVEL_PERL;
    }
    void commands(const char16_t* list)
    {
        gSettings.dialog.report.design.iNumCustomCmds = 0;
        std::memset(gSettings.customCommands, 0, sizeof gSettings.customCommands);
        reportOpts_insertCustomCommands(nullptr, list, gSettings.customCommands,
                                        &gSettings.dialog.report.design.iNumCustomCmds, 32);
        for (int i = 0; i < gSettings.dialog.report.design.iNumCustomCmds; ++i)
            gSettings.customCommands[i].enabled = 1;
    }
};

TEST_F(CustomCommands, ValuesByColumnTypeAndTheProtocolVariables)
{
    commands(u"Sheets, SHEETS COUNT, 1, ; Ratio, RATIO GET, 2, ; Owner, OWNER GET, 3, ; Note, NOTE GET, 1,");
    answers = {{u"SHEETS COUNT", u"12abc"},
               {u"RATIO GET", u"0.5"},
               {u"OWNER GET", u"J. O'Neil"},
               {u"NOTE GET", u"MSG:no sheets"}};
    prepare(16);
    EXPECT_EQ(report_logDesignFile(&context, mdlModelRef_getActive(), mdlModelRef_getActive(), 1.0, nullptr, 0), 0);
    EXPECT_EQ(keyins, (std::vector<std::u16string>{u"SHEETS COUNT _TRELVAMOND_REPORT_CUSTOM_RESULT",
                                                   u"RATIO GET _TRELVAMOND_REPORT_CUSTOM_RESULT",
                                                   u"OWNER GET _TRELVAMOND_REPORT_CUSTOM_RESULT",
                                                   u"NOTE GET _TRELVAMOND_REPORT_CUSTOM_RESULT"}));
    WString value;
    EXPECT_NE(mdlSystem_getCfgVar(&value, u"_TRELVAMOND_REPORT_CUSTOM_RESULT"), SUCCESS);
    EXPECT_NE(mdlSystem_getCfgVar(&value, u"_TRELVAMOND_REPORT_CUSTOM_MESSAGE"), SUCCESS);
    EXPECT_EQ(saved(16), (Rows{u"Design_File=A.dgn|Model_Name=Plan|Reference_Logical_Name=|Ref_Scale=1.000|"
                               u"Num_Passed=0|Num_Errors=0|Sheets=12|Ratio=0.500000|Owner=J. O'Neil|Note=no sheets"}));
    EXPECT_EQ(rowErrors, 0);
}

// Custom column names that are not plain SQL names go into the INSERT quoted
// as they were at CREATE, so the design row is kept; names that read like
// quoted forms ("[m2]", "`x`") are the names themselves.
TEST_F(CustomCommands, DatabaseRowKeepsColumnsWhoseNamesNeedQuotes)
{
    attachSQLite("custom.db");
    gSettings.dialog.report.iType = StorageMode_Database;
    commands(u"Area[m2], AREA GET, 2, ; Checked?, CHECKED, 1, ; Owner's ref, OWNER GET, 3, ; [m2], M2 GET, 2, ; "
             u"`x`, X GET, 3, ");
    answers = {{u"AREA GET", u"0.5"},
               {u"CHECKED", u"1"},
               {u"OWNER GET", u"J. O'Neil"},
               {u"M2 GET", u"2.5"},
               {u"X GET", u"ex"}};
    TChar date[64] = {};
    ASSERT_EQ(batch_createReportTables(u"7", date, 0, 0, 0, 0, 0, 0, 0, true), 0);
    EXPECT_EQ(report_logDesignFile(&context, mdlModelRef_getActive(), mdlModelRef_getActive(), 1.0, nullptr, 0), 0);
    // The blank of "Owner's ref" becomes "_" in the column name.
    EXPECT_EQ(dbtest::selectRows(u"SELECT Design_File, \"Area[m2]\", \"Checked?\", \"Owner's_ref\", \"[m2]\", "
                                 u"\"`x`\" FROM Report_Dgn_7"),
              (Rows{u"A.dgn|0.5|1|J. O'Neil|2.5|ex"}));
}

TEST_F(CustomCommands, TemplatesDecideWhetherTheFileFails)
{
    commands(u"Sheets, SHEETS COUNT, 1, \"^[1-9]$\"; Signed, SIGNED, 0, 1; Free, FREE, 3, ; Broken, BROKEN, 3, "
             u"\"ok;([a\"");
    answers = {{u"SHEETS COUNT", u"12"}, {u"SIGNED", u"0"}, {u"FREE", u"anything"}, {u"BROKEN", u"x"}};
    prepare(2);
    prepare(16);
    report_logDesignFile(&context, mdlModelRef_getActive(), mdlModelRef_getActive(), 1.0, nullptr, 0);
    EXPECT_EQ(rowErrors, 2);
    EXPECT_EQ(context.fileErrors, 2);
    EXPECT_EQ(saved(2), (Rows{u"Design_File=A.dgn|Model_Name=Plan|Reference_Logical_Name=|Symbology=FAILED DESIGN "
                              u"FILE TEST: 'Sheets'",
                              u"Design_File=A.dgn|Model_Name=Plan|Reference_Logical_Name=|Symbology=FAILED DESIGN "
                              u"FILE TEST: 'Signed'",
                              u"Design_File=A.dgn|Model_Name=Plan|Reference_Logical_Name=|Symbology=INVALID REQUIRED "
                              u"VALUE FOR COMMAND 'Broken' TEMPLATE 2"}));
}

TEST_F(CustomCommands, ListsLoadAtMost32CommandsAndSkipEmptyEntries)
{
    std::u16string list;
    for (int i = 0; i < 40; ++i)
        list += u"C" + testSupport::wide(std::to_string(i)) + u", K, 1, ;";
    int32_t count = -1;
    ReportCustomCommand array[32] = {};
    reportOpts_insertCustomCommands(nullptr, list.c_str(), array, &count, 32);
    EXPECT_EQ(count, 32);
    EXPECT_STREQ(array[31].name, "C31");
    reportOpts_insertCustomCommands(nullptr, u"A, KA, 1, ;; \"B, x\", KB, 2, 5", array, &count, 32);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(array[1].name, "B, x");
    EXPECT_EQ(array[1].columnType, 2);
    EXPECT_EQ(array[1].enabled, 1);  // a command with templates is always on
    count = 5;
    EXPECT_EQ(reportOpts_insertCustomCommands(nullptr, nullptr, array, &count, 32), 0x8000);
    EXPECT_EQ(count, 0);
}

}  // namespace
