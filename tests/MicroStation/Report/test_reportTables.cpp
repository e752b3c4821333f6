// Report tables in a SQLite data source through ODBC and on the PostgreSQL
// test server: the statements, the information rows and the overwrite rules.
#include "reportTestEnv.h"

#include "msDialogDriver.h"
#include "report.h"
#include "reportRun.h"
#include "reportXml.h"

using reporttest::Rows;
using testSupport::utf8;

namespace {

// Drives the report table calls against real databases and compares what the database then holds
// with literal statements and rows. A test attaches a source first, then starts a run through
// reportRun or batch_createReportTables, and reads the outcome back with statementOf or
// dbtest::selectRows. The settings in gSettings choose the tables, columns and prompts, so they
// have to be set before the run. SQLite tests each use a database file of their own, while
// PostgreSQL tests share a server and drop their tables before and after.
struct ReportTables : reporttest::Fixture
{
    // Filled in by the run with the date it writes to Action_Date; tests compare rows against it.
    // Another run writes it again, so a test needing the earlier value copies it first.
    TChar date[64] = {};

    // A report run's call: the kind switches of the report settings.
    int reportRun(const TChar* number, bool silent = false)
    {
        // The three zeros in the call switch off the Sch, MtL and MtS tables, in that order. The
        // Inf and Dgn tables have no switch here and are made even when all seven are 0.
        const REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
        return batch_createReportTables(number, date, r.iErrorSummary, r.iFeatureSummary, r.iAllErrors, r.iWaterMarks,
                                        0, 0, 0, silent);
    }
    // Works on SQLite only, as sqlite_master is its catalogue. The comparison there is
    // case-sensitive, so the table must be spelled as it was created.
    static std::u16string statementOf(const char16_t* table)
    {
        // The name goes between the quotes as it is, so it must not contain a quote itself.
        Rows rows = dbtest::selectRows(
            (u"SELECT sql FROM sqlite_master WHERE name = '" + std::u16string(table) + u"'").c_str());
        return rows.empty() ? u"<none>" : rows[0];
    }
    // IF EXISTS lets the same list serve before a test, when the tables may be absent, and after
    // it. The names are unquoted, so PostgreSQL folds them to lower case just as it does for the
    // run's own statements.
    static void dropTables(const std::vector<const char16_t*>& tables)
    {
        for (const char16_t* table : tables)
            tlDBWin_processSQLW((u"DROP TABLE IF EXISTS " + std::u16string(table)).c_str());
    }
    // Attaches the PostgreSQL test server without the tables; false (the
    // test skipped or failed) when that cannot be done.
    bool attachPostgres(const std::vector<const char16_t*>& tables)
    {
        // The skip and assert macros return only from the function they stand in, and that
        // function must return void. Hence the work sits in a helper and its outcome is read from
        // the test state afterwards.
        attachPostgresOrSkip(tables);
        return !IsSkipped() && !HasFatalFailure();
    }
    void attachPostgresOrSkip(const std::vector<const char16_t*>& tables)
    {
        dbtest::folder();
        const dbtest::Postgres& server = dbtest::Postgres::instance();
        // An empty connection string means that there is no server to test on; the test is then
        // skipped with the reason, not failed.
        if (server.connect().empty())
            GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
        // Tables left behind by an interrupted run would turn the expected "Created" row into a
        // "Rewritten" one.
        dropTables(tables);
    }
    // Makes the information table in the same layout as a run does, so that the next run meets an
    // existing report. A null owner leaves the table empty; otherwise row 1 names the owner, which
    // goes into the statement unescaped.
    void makeInfoTable(const char16_t* table, const char16_t* owner)
    {
        ASSERT_EQ(0, tlDBWin_processSQLW((u"CREATE TABLE " + std::u16string(table) +
                                          u" (Report_Number INTEGER, User_Name VARCHAR(255), Action VARCHAR(255), "
                                          u"Action_Date VARCHAR(255), Scan_Type VARCHAR(255), Num_Passed INTEGER, "
                                          u"Num_Errors INTEGER)")
                                             .c_str()));
        if (owner) {
            ASSERT_EQ(
                0, tlDBWin_processSQLW((u"INSERT INTO " + std::u16string(table) +
                                        u" (Report_Number, User_Name, Action) VALUES (1, '" + owner + u"', 'Created')")
                                           .c_str()));
        }
    }
};

TEST_F(ReportTables, StatementsAndInformationRowsOfTwoRuns)
{
    attachSQLite("tables.db");
    ASSERT_EQ(0, reportRun(u"7"));
    // SQLite keeps the statement without its closing ";".
    EXPECT_EQ(statementOf(u"Report_Sum_7"),
              u"CREATE TABLE Report_Sum_7 (Design_File VARCHAR(255), Feature_Type VARCHAR(255), MSLevel "
              u"VARCHAR(255), Line_Colour VARCHAR(255), Line_Style VARCHAR(255), Line_Weight VARCHAR(255), Cell_Name "
              u"VARCHAR(255), Text_Size VARCHAR(255), Text_Font VARCHAR(255), Text_Style VARCHAR(255), Dim_Style "
              u"VARCHAR(255), Dim_Scale FLOAT, Brief_Description VARCHAR(255), Num_Errors INTEGER)");
    // The information table is made although no kind switch asks for it: it holds the owner that
    // later runs check.
    EXPECT_EQ(statementOf(u"Report_Inf_7"),
              u"CREATE TABLE Report_Inf_7 (Report_Number INTEGER, User_Name VARCHAR(255), Action VARCHAR(255), "
              u"Action_Date VARCHAR(255), Scan_Type VARCHAR(255), Num_Passed INTEGER, Num_Errors INTEGER)");
    EXPECT_EQ(statementOf(u"Report_Dgn_7"),
              u"CREATE TABLE Report_Dgn_7 (Design_File VARCHAR(255), MSLevel VARCHAR(255), Master_Units INTEGER, "
              u"Sub_Units INTEGER, MU_Name VARCHAR(255), SU_Name VARCHAR(255), Ref_Scale VARCHAR(255), Drawing_Scale "
              u"VARCHAR(255), Feature_Discipline VARCHAR(255), Feature_Tables VARCHAR(255), Branded_Discipline "
              u"VARCHAR(255), Branded_Tables VARCHAR(255), Num_Missing_Refs INTEGER, Num_Design_Models INTEGER, "
              u"Num_Sheet_Models INTEGER)");
    // Kinds that are off have no table.
    EXPECT_EQ(statementOf(u"Report_All_7"), u"<none>");
    EXPECT_EQ(statementOf(u"Report_Fea_7"), u"<none>");
    // Copied because the second run below writes to the same buffer.
    std::u16string firstDate = date;
    EXPECT_EQ(firstDate.size(), 24u);
    // Each row comes back as one string with its columns joined by "|".
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number, User_Name, Action, Action_Date FROM Report_Inf_7"),
              (Rows{u"1|Jane Smith|Created|" + firstDate}));
    EXPECT_EQ(batchLog(), "");

    // The same number again: the information table is kept and gains row 2, marked "Rewritten",
    // beside the "Created" row.
    ASSERT_EQ(0, reportRun(u"7"));
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number, User_Name, Action FROM Report_Inf_7 ORDER BY 1"),
              (Rows{u"1|Jane Smith|Created", u"2|Jane Smith|Rewritten"}));
    EXPECT_EQ(batchLog(), "TIME> Overwriting report: '7' belonging to user 'Jane Smith'\n");
}

TEST_F(ReportTables, BatchCommandKindsNamingColumnsAndCustomColumns)
{
    attachSQLite("batchkinds.db");
    // Option 1 puts Model_Name and Reference_Logical_Name after Design_File in the tables checked
    // below.
    gSettings.dialog.report.iDesignFileNameOpt = 1;
    // Clearing the standard design columns leaves only the naming and custom columns in the
    // expected Dgn statement.
    gSettings.dialog.report.design = REPORT_DESIGN_COLUMNS{};
    // Two commands are counted but only the first is enabled here, so "Off" must not appear as a
    // column.
    gSettings.dialog.report.design.iNumCustomCmds = 2;
    gSettings.customCommands[0].enabled = 1;
    // The space and both brackets each turn into an underscore: "Max Z (m)" becomes Max_Z__m_,
    // with two in a row for the space and the opening bracket.
    std::strcpy(gSettings.customCommands[0].name, "Max Z (m)");
    // Type 2 gives a REAL column; the LookQuoted tests below show 1 as INTEGER and 3 as
    // VARCHAR(255).
    gSettings.customCommands[0].columnType = 2;
    std::strcpy(gSettings.customCommands[1].name, "Off");
    // The four error and watermark switches are off and the Sch, MtL and MtS ones are on, the
    // reverse of what reportRun can ask for.
    ASSERT_EQ(0, batch_createReportTables(u"8", date, 0, 0, 0, 0, 1, 1, 1, false));
    EXPECT_EQ(statementOf(u"Report_MtL_8"),
              u"CREATE TABLE Report_MtL_8 (Design_File VARCHAR(255), Model_Name VARCHAR(255), "
              u"Reference_Logical_Name VARCHAR(255), Symbology VARCHAR(255), XCoord FLOAT, YCoord FLOAT, Search_For "
              u"VARCHAR(255), FilePos VARCHAR (255))");
    EXPECT_EQ(statementOf(u"Report_MtS_8"),
              u"CREATE TABLE Report_MtS_8 (Design_File VARCHAR(255), Model_Name VARCHAR(255), "
              u"Reference_Logical_Name VARCHAR(255), Feature VARCHAR(255), Symbology VARCHAR(255), Num_Features "
              u"INTEGER)");
    EXPECT_EQ(statementOf(u"Report_Dgn_8"),
              u"CREATE TABLE Report_Dgn_8 (Design_File VARCHAR(255), Model_Name VARCHAR(255), "
              u"Reference_Logical_Name VARCHAR(255), Max_Z__m_ REAL)");
    EXPECT_NE(statementOf(u"Report_Sch_8"), u"<none>");
    EXPECT_EQ(statementOf(u"Report_Sum_8"), u"<none>");
    // Naming options 0 and 4 add no naming columns.
    gSettings.dialog.report.iDesignFileNameOpt = 4;
    // Only the last switch is on, so MtS is the table to look at; its statement now goes straight
    // from Design_File to Feature.
    ASSERT_EQ(0, batch_createReportTables(u"9", date, 0, 0, 0, 0, 0, 0, 1, false));
    EXPECT_EQ(statementOf(u"Report_MtS_9"),
              u"CREATE TABLE Report_MtS_9 (Design_File VARCHAR(255), Feature VARCHAR(255), Symbology VARCHAR(255), "
              u"Num_Features INTEGER)");
}

// Custom column names come from the settings: one that reads like a quoted
// form ("[m2]", "`x`", "\"q\"") is still the name itself and goes in quoted,
// so that the design table is made with the column named as configured on
// every database (brackets and backquotes quote nothing on PostgreSQL).
struct LookQuoted : ReportTables
{
    // Call it after attaching and before the run. It sets three enabled commands, one for each
    // quoting style, each with a different column type so that a mix-up between them would show in
    // the statement.
    void configure()
    {
        gSettings.dialog.report.iDesignFileNameOpt = 1;
        gSettings.dialog.report.design = REPORT_DESIGN_COLUMNS{};
        const struct
        {
            const char* name;
            int columnType;
        } commands[] = {{"[m2]", 2}, {"`x`", 3}, {"\"q\"", 1}};
        gSettings.dialog.report.design.iNumCustomCmds = 3;
        for (int i = 0; i < 3; ++i) {
            gSettings.customCommands[i].enabled = 1;
            std::strcpy(gSettings.customCommands[i].name, commands[i].name);
            gSettings.customCommands[i].columnType = commands[i].columnType;
        }
    }
};

TEST_F(LookQuoted, CustomColumnsThatLookQuotedAreNamedAsConfigured)
{
    attachSQLite("lookquoted.db");
    configure();
    ASSERT_EQ(0, batch_createReportTables(u"8", date, 0, 0, 0, 0, 0, 0, 0, false));
    // The whole name is wrapped in double quotes and any quote inside is doubled: "q" with its own
    // quotes becomes three quotes, q, three quotes.
    EXPECT_EQ(statementOf(u"Report_Dgn_8"),
              u"CREATE TABLE Report_Dgn_8 (Design_File VARCHAR(255), Model_Name VARCHAR(255), "
              u"Reference_Logical_Name VARCHAR(255), \"[m2]\" REAL, \"`x`\" VARCHAR(255), \"\"\"q\"\"\" INTEGER)");
}

TEST_F(LookQuoted, CustomColumnsThatLookQuotedOnPostgreSQL)
{
    // With all switches off the run makes just these two tables, so dropping them clears
    // everything the test created.
    const std::vector<const char16_t*> tables = {u"Report_Inf_8", u"Report_Dgn_8"};
    if (!attachPostgres(tables))
        return;
    configure();
    ASSERT_EQ(0, batch_createReportTables(u"8", date, 0, 0, 0, 0, 0, 0, 0, false));
    // PostgreSQL folds unquoted names to lower case, hence report_dgn_8 and design_file, while the
    // quoted custom names come back exactly as configured, the quotes around q included.
    EXPECT_EQ(dbtest::selectRows(u"SELECT column_name FROM information_schema.columns WHERE table_name = "
                                 u"'report_dgn_8' ORDER BY ordinal_position"),
              (Rows{u"design_file", u"model_name", u"reference_logical_name", u"[m2]", u"`x`", u"\"q\""}));
    // The server outlives the test, unlike a test's own SQLite file, so the tables are removed
    // here.
    dropTables(tables);
}

TEST_F(ReportTables, ExistingInformationTablesOfOtherCaseAndOldestLayout)
{
    attachSQLite("existing.db");
    // SQLite matches table names without regard to case, so run 7 has to find this table and add
    // to it instead of creating a new one.
    makeInfoTable(u"report_inf_7", u"Jane Smith");
    ASSERT_EQ(0, reportRun(u"7"));
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number, Action FROM report_inf_7 ORDER BY 1"),
              (Rows{u"1|Created", u"2|Rewritten"}));

    // The oldest layout: the owner in "User"; the row goes in by the third form.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Inf_5 (Report_Number INTEGER, User VARCHAR(255), "
                                     u"Action_Date VARCHAR(255), Action VARCHAR(255))"));
    // The owner differs from "Jane Smith" only in case and still counts as the same user, so the
    // run below may overwrite.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO Report_Inf_5 VALUES (1, 'jane smith', 'then', 'Created')"));
    ASSERT_EQ(0, reportRun(u"5"));
    // The new row starts with an empty field because its Report_Number is not filled in for this
    // layout.
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number, User, Action_Date, Action FROM Report_Inf_5"),
              (Rows{u"1|jane smith|then|Created", u"|Jane Smith|" + std::u16string(date) + u"|Rewritten"}));

    // A Feature_Tables column of the information table is dropped.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Inf_6 (Report_Number INTEGER, User_Name VARCHAR(255), "
                                     u"Action VARCHAR(255), Action_Date VARCHAR(255), Scan_Type VARCHAR(255), "
                                     u"Feature_Tables VARCHAR(255))"));
    // Row 1 needs only the number and the owner, which are what decides whether the run may go on.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO Report_Inf_6 (Report_Number, User_Name) VALUES (1, 'Jane Smith')"));
    ASSERT_EQ(0, reportRun(u"6"));
    // SELECT * makes the dropped column visible: five fields come back, where a remaining
    // Feature_Tables would add a sixth.
    EXPECT_EQ(dbtest::selectRows(u"SELECT * FROM Report_Inf_6 WHERE Report_Number = 2"),
              (Rows{u"2|Jane Smith|Rewritten|" + std::u16string(date) + u"|" + reporttest::kScanTypes}));
}

// Who may overwrite a report of another owner, and what the others see.
TEST_F(ReportTables, OwnershipOfExistingReports)
{
    attachSQLite("owners.db");
    makeInfoTable(u"Report_Inf_1", u"John Doe");
    makeInfoTable(u"Report_Inf_2", nullptr);  // no row with Report_Number 1: no owner

    // Refusal gives 0x8000. One call is silent and the other is not, yet both log their error, as
    // silence does not hide a refusal.
    EXPECT_EQ(0x8000, reportRun(u"1", true));
    EXPECT_EQ(0x8000, reportRun(u"2"));
    EXPECT_EQ(batchLog(),
              "TIME> ERROR: Current user 'Jane Smith' can not overwrite existing report '1'. Only an administrator "
              "can overwrite a report that doesn't belong to them.\n"
              "TIME> ERROR: Current user 'Jane Smith' can not overwrite existing report '2'. Only an administrator "
              "can overwrite a report that doesn't belong to them.\n");
    // Still one row: a refused run leaves no trace in the information table.
    EXPECT_EQ(dbtest::selectRows(u"SELECT COUNT(*) FROM Report_Inf_1"), (Rows{u"1"}));

    // From here on the session counts as graphical, so a refusal is shown in a message box that
    // names the owner.
    gSettings.iNonGraphical = 0;
    gSettings.bGraphicsMode = 1;
    EXPECT_EQ(0x8000, reportRun(u"1"));
    // A count of one also shows that the two refusals before the switch to graphics mode put up no
    // box.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, MSGBOX_ERROR);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text,
              u"Error: this report already exists and belongs to user: 'John Doe'.\n\nEnter a unique Report Name to "
              u"create a new report, or choose a report that belongs to you.");

    // An administrator, and a built-in job user, may (no question when silent).
    gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    EXPECT_EQ(0, reportRun(u"1", true));
    // The privilege is taken away again so that the job user flag alone has to allow the next run.
    gSettings.userProfile.privileges = 0;
    gSettings.bJobReportUser = 1;
    EXPECT_EQ(0, reportRun(u"2", true));
    // Overwriting does not change the first row: John Doe stays as creator and the administrator's
    // run is added under the current user's name.
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number, User_Name, Action FROM Report_Inf_1 ORDER BY 1"),
              (Rows{u"1|John Doe|Created", u"2|Jane Smith|Rewritten"}));
}

TEST_F(ReportTables, OwnersOwnRunAsksInGraphicsMode)
{
    attachSQLite("question.db");
    openResources();
    // The owner is again the current user in other case, so the run asks for confirmation instead
    // of refusing.
    makeInfoTable(u"Report_Inf_3", u"JANE smith");
    gSettings.iNonGraphical = 0;
    gSettings.bGraphicsMode = 1;
    std::u16string title, message, toggle;
    // The dialog's answers are scripted before the run, since reportRun does not return until the
    // dialog is done. The texts are copied out here because the dialog is gone by the time they
    // are checked.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        title = db->title;
        message = dgnhost_itemShownText(db, DITEM_MLText, 59300);
        // If the toggle is not found, the string stays empty and the comparison with its label
        // below fails, instead of a null item being read.
        RawItemHdr* item = dgnhost_findItem(db, DITEM_ToggleButton, 59600);
        if (item)
            toggle = item->label;
    });
    // Item 60001 is Cancel: the run ends with 0x8000 and the table keeps its single row.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(0x8000, reportRun(u"3"));
    EXPECT_EQ(title, u"Overwrite Existing Report?");
    EXPECT_EQ(message, u"Warning: this report already exists. Do you wish to overwrite it ?\n\nSelect 'OK' to "
                       u"overwrite the report or 'Cancel' to exit without generating a report.");
    EXPECT_EQ(toggle, u"Do not ask me again.");
    EXPECT_EQ(dbtest::selectRows(u"SELECT COUNT(*) FROM Report_Inf_3"), (Rows{u"1"}));

    // OK with the toggle on: rewritten, and the question is switched off.
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    // The toggle value is scripted ahead of this press of OK, because OK closes the dialog and
    // takes the toggle's state with it.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(0, reportRun(u"3"));
    EXPECT_EQ(gSettings.dialog.prompts.disabled.iOverwriteExistReport, 1);
    EXPECT_EQ(0, reportRun(u"3"));  // not asked again (the script is used up)
    // The cancelled run used up no number: the two completed runs are rows 2 and 3.
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Number, Action FROM Report_Inf_3 ORDER BY 1"),
              (Rows{u"1|Created", u"2|Rewritten", u"3|Rewritten"}));
}

TEST_F(ReportTables, NamesAndBadArguments)
{
    TChar name[256] = {};
    const struct
    {
        // Each kind is a single bit, from 1 for Inf up to 256 for MtS.
        int kind;
        const char16_t* expected;
    } cases[] = {{1, u"Report_Inf_12"},  {2, u"Report_All_12"},   {4, u"Report_Sum_12"},
                 {8, u"Report_Fea_12"},  {16, u"Report_Dgn_12"},  {32, u"Report_Wat_12"},
                 {64, u"Report_Sch_12"}, {128, u"Report_MtL_12"}, {256, u"Report_MtS_12"}};
    for (const auto& c : cases) {
        ASSERT_EQ(0, report_getReportName(name, u"12", c.kind));
        EXPECT_EQ(std::u16string(name), c.expected);
    }
    // Zero has no bit, 3 joins two kinds, 512 lies past the last one and -1 has every bit set; a
    // name exists only for exactly one known kind.
    for (int kind : {0, 3, 512, -1})
        EXPECT_EQ(0x8000, report_getReportName(name, u"12", kind)) << kind;
    EXPECT_EQ(0x8000, report_getReportName(nullptr, u"12", 1));
    EXPECT_EQ(0x8000, report_getReportName(name, nullptr, 1));
    EXPECT_EQ(0x8000, batch_createReportTables(nullptr, date, 0, 0, 0, 0, 0, 0, 0, false));
    // With this storage type no tables are made, even though the number and date are valid.
    gSettings.dialog.report.iType = 2;
    EXPECT_EQ(0x8000, batch_createReportTables(u"1", date, 0, 0, 0, 0, 0, 0, 0, false));
    // The table creators are called directly with null arguments and must answer with the error
    // code.
    for (auto create : {report_createDesignTable, report_createWatermarkTable, report_createMatchListTable})
        EXPECT_EQ(0x8000, create(nullptr, nullptr));
    // Each separator between the letters, from space to backslash, turns into one underscore; the
    // letters stay as they are.
    report_customColumnName(name, "a b.c*d&e%f(g)h{i}j!k^l-m+n=o/p\\q");
    EXPECT_EQ(std::u16string(name), u"a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q");
    {
        // The column name holds 255 units: a pair of surrogates across the
        // limit is left out whole, never half of it kept. The name is narrow
        // text, UTF-8 here.
        testSupport::CharLocale utf8Locale("en_US.UTF-8");
        ASSERT_TRUE(utf8Locale.ok());
        // The four UTF-8 bytes are one character of two UTF-16 units. After 254 letters it would
        // need units 255 and 256, one too many, so the result stops at 254.
        report_customColumnName(name, (std::string(254, 'a') + "\xF0\x9F\x98\x80").c_str());
        EXPECT_EQ(std::u16string(name), std::u16string(254, u'a'));
    }

    char query[64];
    // The filler shows how far the function writes: the text takes 22 characters and its
    // terminator goes to index 22, so index 23 must still be 'x'.
    std::memset(query, 'x', sizeof query);
    report_defaultSQL(query);
    EXPECT_STREQ(query, "SELECT * FROM <TABLE>;");
    EXPECT_EQ(query[23], 'x');
    // A null buffer must simply be ignored; the check is that the call returns.
    report_defaultSQL(nullptr);
}

TEST_F(ReportTables, BlockingPromptsByHostStateOrOwnFlag)
{
    // The host's state: the answer is the state before the call.
    mdlSystem_setBatchProcessingState(false, 0);
    // Argument 2 only asks, while 1 switches blocking on and 0 switches it off.
    EXPECT_FALSE(report_blockMSPrompts(2));
    // Answers false although it switches blocking on, because the state before the call was off;
    // the next line reads the new state from the host.
    EXPECT_FALSE(report_blockMSPrompts(1));
    EXPECT_TRUE(mdlSystem_getBatchProcessingState());
    EXPECT_TRUE(report_blockMSPrompts(2));
    EXPECT_TRUE(report_blockMSPrompts(0));
    EXPECT_FALSE(mdlSystem_getBatchProcessingState());
    // The plug-in's own flag: the answer is the flag after the call.
    mdlSystem_defineCfgVar(u"_TRELVAMOND_BATCH_SUPPRESS_PROCESS_STATE", u"1", CFGLEVEL_User);
    // The flag starts off: the calls above changed the host's state and not this one.
    EXPECT_FALSE(report_blockMSPrompts(2));
    EXPECT_TRUE(report_blockMSPrompts(1));
    EXPECT_TRUE(report_blockMSPrompts(2));
    // The host's state stays untouched while the plug-in's flag is on, which shows that the two
    // are kept apart.
    EXPECT_FALSE(mdlSystem_getBatchProcessingState());
    EXPECT_FALSE(report_blockMSPrompts(0));
    // Removed so that the setting does not carry over to whatever runs next.
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_BATCH_SUPPRESS_PROCESS_STATE");
}

TEST_F(ReportTables, MainStatementsOnPostgreSQL)
{
    // The list must name every table that the two runs below make, since it is used to clear the
    // server both before and after.
    const std::vector<const char16_t*> tables = {u"Report_Inf_7", u"Report_Dgn_7", u"Report_Sum_7", u"Report_All_7",
                                                 u"Report_MtL_7"};
    if (!attachPostgres(tables))
        return;
    gSettings.dialog.report.iAllErrors = 1;
    ASSERT_EQ(0, reportRun(u"7"));
    // A second run with just the MtL switch. It adds row 2 to the information table and leaves the
    // Sum and All tables of the first run standing, which the checks below still read.
    ASSERT_EQ(0, batch_createReportTables(u"7", date, 0, 0, 0, 0, 0, 1, 0, false));
    EXPECT_EQ(dbtest::selectRows(u"SELECT report_number, user_name, action FROM report_inf_7 ORDER BY 1"),
              (Rows{u"1|Jane Smith|Created", u"2|Jane Smith|Rewritten"}));
    // Element ids are 64-bit.
    EXPECT_EQ(dbtest::selectRows(u"SELECT data_type FROM information_schema.columns WHERE table_name = "
                                 u"'report_all_7' AND column_name = 'element_id'"),
              (Rows{u"bigint"}));
    // The same 14 columns as in the SQLite statement for Report_Sum_7, from Design_File to
    // Num_Errors.
    EXPECT_EQ(dbtest::selectRows(u"SELECT COUNT(*) FROM information_schema.columns WHERE table_name = 'report_sum_7'"),
              (Rows{u"14"}));
    dropTables(tables);
}

// The oldest layout's "User" column is a reserved word on the server: the
// run's row and its error count go in through the quoted name.
TEST_F(ReportTables, OldestLayoutOnPostgreSQL)
{
    const std::vector<const char16_t*> tables = {u"Report_Inf_5", u"Report_Dgn_5", u"Report_Sum_5"};
    if (!attachPostgres(tables))
        return;
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Inf_5 (Report_Number INTEGER, \"User\" VARCHAR(255), "
                                     u"Action_Date VARCHAR(255), Action VARCHAR(255), Number_Errors INTEGER)"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO Report_Inf_5 VALUES (1, 'jane smith', 'then', 'Created', 0)"));
    ASSERT_EQ(0, reportRun(u"5"));
    // Sorted by Action, so that "Created" comes before "Rewritten" without relying on the report
    // number, which this layout's new row may lack.
    EXPECT_EQ(dbtest::selectRows(u"SELECT \"User\", Action_Date, Action FROM Report_Inf_5 ORDER BY Action"),
              (Rows{u"jane smith|then|Created", u"Jane Smith|" + std::u16string(date) + u"|Rewritten"}));
    gSettings.dialog.report.iType = StorageMode_Database;
    // The date and user are those of the run just made, which identify its row; the old row has
    // the date "then".
    EXPECT_EQ(0, report_updateInfoTable(u"5", u"Five", date, u"Jane Smith", 3, 9));
    // Of the two counts passed, 3 lands in Number_Errors of the run's own row, and the older row
    // keeps its 0.
    EXPECT_EQ(dbtest::selectRows(u"SELECT Action, Number_Errors FROM Report_Inf_5 ORDER BY Action"),
              (Rows{u"Created|0", u"Rewritten|3"}));
    dropTables(tables);
}

}  // namespace
