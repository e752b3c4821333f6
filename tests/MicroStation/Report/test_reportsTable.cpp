// The index of reports in both storages, report names and the delete key-in.
#include "reportTestEnv.h"

#include <fstream>

#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "report.h"
#include "reportDialog.h"
#include "reportNames.h"
#include "reportsTable.h"
#include "tlDB.h"
#include "tlListObject.h"

using reporttest::Rows;
using testSupport::utf8;

namespace {

// "name|user|date|number" per row of a names list.
Rows entries(ListModel* names)
{
    Rows out;
    // A null list gives no rows, so a failed read shows up as a difference in the comparison and
    // not as a crash.
    for (int row = 0; names && row < mdlListModel_getRowCount(names); ++row) {
        // Reset for each row, so that a field the call leaves alone shows as "?" and not as the
        // value of the row before. The strings are copied into the result, which may therefore
        // outlive the list.
        const TChar* name = nullptr;
        const TChar* user = nullptr;
        const TChar* date = nullptr;
        Int64 number = 0;
        reportNames_getEntryByRow(names, &name, &user, &date, &number, row);
        out.push_back(std::u16string(name ? name : u"?") + u"|" + (user ? user : u"?") + u"|" + (date ? date : u"?") +
                      u"|" + testSupport::wide(std::to_string(number)));
    }
    return out;
}

// Prepares an index in either storage: attach() for the database, writeIndex() for the native
// file. It leaves the storage mode as the base fixture set it, so the native tests switch it
// themselves.
struct ReportIndex : reporttest::Fixture
{
    std::u16string source;
    void attach(const char* file)
    {
        attachSQLite(file);
        TChar active[256] = {};
        // The name is asked back from the database layer, not built from the file name, so source
        // is exactly what the layer uses for the active connection.
        tlDB_getActiveDatabase(active);
        source = active;
        // The reporting data source is the attached one.
        std::strcpy(gSettings.dialog.report.cDatabaseNameA, utf8(source).c_str());
    }
    // Replaces the whole file, so rows of an earlier call are gone. It also creates the reports
    // folder, which tests that write further files there depend on.
    void writeIndex(const std::string& rows)
    {
        std::filesystem::create_directories(reportFile("").parent_path());
        std::ofstream(reportFile("Reports_Table.xml"))
            << "<ECSchema schemaName=\"Trelvamond XML Report\"><AllRows>" << rows << "</AllRows></ECSchema>";
    }
    // The values go into the markup unescaped. Apostrophes are fine in element text, but a name
    // with "&" or "<" would break the document.
    static std::string row(int number, const char* name, const char* user = "Jane Smith", const char* date = "Mon")
    {
        return "<Row><Report_Number>" + std::to_string(number) + "</Report_Number><User_Name>" + user +
               "</User_Name><Action_Date>" + date + "</Action_Date><Report_Name>" + name + "</Report_Name></Row>";
    }
};

TEST_F(ReportIndex, DatabaseIndexEntriesAndNumbers)
{
    attach("index.db");
    EXPECT_EQ(reportsTable_getNextReportNumber(false), -1);  // no index yet
    // The list holds what is to be stored and is destroyed by the test once the table exists.
    // O'Brien is there to show that an apostrophe arrives in the table undoubled.
    ListModel* names = reportNames_createList();
    reportNames_addEntry(names, u"Roads", u"O'Brien", u"Mon", 1);
    reportNames_addEntry(names, u"Rail", u"Jane Smith", u"Tue", 2);
    ASSERT_EQ(0, reportsTable_createReportsTable(names, source.c_str()));
    mdlListModel_destroy(names, true);
    EXPECT_EQ(dbtest::selectRows(u"SELECT sql FROM sqlite_master WHERE name = 'Reports_Table'"),
              (Rows{u"CREATE TABLE Reports_Table (Report_Number INTEGER, Report_Name VARCHAR(255), User_Name "
                    u"VARCHAR(255), Action_Date VARCHAR(255))"}));
    // SELECT * follows the order of the table's columns, number first, unlike entries(), which
    // puts the name first.
    EXPECT_EQ(dbtest::selectRows(u"SELECT * FROM Reports_Table ORDER BY 1"),
              (Rows{u"1|Roads|O'Brien|Mon", u"2|Rail|Jane Smith|Tue"}));

    EXPECT_EQ(reportsTable_getNextReportNumber(false), 3);
    // An information table numbered 3 without an index entry. With false the index alone counts,
    // whose highest number 2 gives 3; with true the number already taken by a table is passed
    // over, which gives 4.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Inf_3 (Report_Number INTEGER)"));
    EXPECT_EQ(reportsTable_getNextReportNumber(false), 3);
    EXPECT_EQ(reportsTable_getNextReportNumber(true), 4);

    // The 99 shows both outcomes: it is replaced by 2 when the name is found and must still be
    // there when it is not.
    Int64 number = 99;
    EXPECT_EQ(0, reportsTable_getReportNumber(&number, u"Rail"));
    EXPECT_EQ(number, 2);
    number = 99;
    // The whole text, quotes included, is compared as one name. If it became part of the
    // statement, the condition would hold for all rows and a number would come back.
    EXPECT_EQ(0x8000, reportsTable_getReportNumber(&number, u"Rail' OR '1'='1"));
    EXPECT_EQ(number, 99);

    // A name with a quote goes in as it is.
    ASSERT_EQ(0, reportsTable_addEntry(u"Bob's", u"Bob", u"Wed", 3));
    ASSERT_EQ(0, reportsTable_updateEntry(u"Bob's", u"Rob", u"Thu", 3));
    // Name and number must both match. An update that meets no row still returns 0, so the status
    // does not tell whether anything changed.
    ASSERT_EQ(0, reportsTable_updateEntry(u"Bob's", u"Nobody", u"Fri", 4));  // no row with that number
    EXPECT_EQ(dbtest::selectRows(u"SELECT * FROM Reports_Table WHERE Report_Number = 3"), (Rows{u"3|Bob's|Rob|Thu"}));
    ASSERT_EQ(0, reportTables_deleteEntry(u"Roads"));

    // The read creates the list and the caller destroys it. Roads was deleted just before, so two
    // entries remain, and the apostrophe in Bob's has come through adding, updating and reading.
    ListModel* read = nullptr;
    ASSERT_EQ(0, reportsTable_getReportsTable(&read, source.c_str()));
    EXPECT_EQ(entries(read), (Rows{u"Rail|Jane Smith|Tue|2", u"Bob's|Rob|Thu|3"}));
    mdlListModel_destroy(read, true);

    // Names longer than 255 characters are cut.
    ASSERT_EQ(0, reportsTable_addEntry(std::u16string(300, u'n').c_str(), u"Jane", u"Sat", 5));
    EXPECT_EQ(dbtest::selectRows(u"SELECT LENGTH(Report_Name) FROM Reports_Table WHERE Report_Number = 5"),
              (Rows{u"255"}));
}

TEST_F(ReportIndex, LostDatabaseIndexIsRebuiltFromInformationTables)
{
    attach("rebuild.db");
    TChar date[64] = {};
    ASSERT_EQ(0, batch_createReportTables(u"17", date, 0, 0, 0, 0, 0, 0, 0, true));
    // The rebuilt entry must carry this row's user and date. The row's own Report_Number, 2, is
    // not used: the entry is named after the table's suffix, 17, and has the number -1.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO Report_Inf_17 (Report_Number, User_Name, Action_Date) VALUES "
                                     u"(2, 'John Doe', 'Tue')"));
    // A table without the prefix, which must not turn up in the rebuilt list.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Other (a INTEGER)"));
    ListModel* names = reportTables_getFromInfoFiles(source.c_str(), u"Report_Inf_");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(entries(names), (Rows{u"17|John Doe|Tue|-1"}));
    // The internal name of a rebuilt entry is its name.
    char internal[256] = {};
    Int64 number = 0;
    // User and date are passed as null: a caller may ask for the number alone.
    ASSERT_EQ(0, reportNames_getEntryByName(names, u"17", nullptr, nullptr, &number));
    // A number of -1 marks an entry without an index number, and the internal name is then the
    // report name itself. It still leads to the existing tables, since 17 is their suffix.
    reportNames_getInternalName(internal, "17", number);
    EXPECT_STREQ(internal, "17");
    mdlListModel_destroy(names, true);

    // The names list of the generator dialog writes the rebuilt index and,
    // without a report name, proposes its first row.
    gSettings.dialog.report.cUserReportNameA[0] = 0;
    reportNames_buildReportNames(nullptr);
    EXPECT_EQ(dbtest::selectRows(u"SELECT * FROM Reports_Table"), (Rows{u"-1|17|John Doe|Tue"}));
    EXPECT_STREQ(gSettings.dialog.report.cUserReportNameA, "17");
}

TEST_F(ReportIndex, NativeIndex)
{
    gSettings.dialog.report.iType = StorageMode_Native;
    EXPECT_EQ(reportsTable_getNextReportNumber(false), -1);
    char internal[256] = {};
    reportNames_getInternalName(internal, nullptr, -1);
    EXPECT_STREQ(internal, "1");  // a missing index gives 1 to the names list

    // The doubled apostrophe stands for an entry in the older form; it has to be read as a single
    // one.
    writeIndex(row(1, "Roads", "O''Brien") + row(2, "Rail") + row(3, "Bridges"));
    EXPECT_EQ(reportsTable_getNextReportNumber(false), 4);
    // In native storage the information file takes the part that the table has in the database:
    // with true, the existing number 4 is passed over and 5 results.
    std::ofstream(reportFile("Report_Inf_4.xml")) << "<ECSchema/>";
    EXPECT_EQ(reportsTable_getNextReportNumber(true), 5);
    // The highest number, not the count of rows.
    ASSERT_EQ(0, reportTables_deleteEntry(u"Roads"));
    EXPECT_EQ(reportsTable_getNextReportNumber(false), 4);

    ASSERT_EQ(0, reportsTable_addEntry(u"Town", u"O'Brien", u"Fri", 4));
    ASSERT_EQ(0, reportsTable_updateEntry(u"Rail", u"John", u"Sat", 2));
    // As in the database, an update without a matching row returns 0 and leaves the index alone.
    EXPECT_EQ(0, reportsTable_updateEntry(u"Nothing", u"John", u"Sat", 2));
    Int64 number = 0;
    EXPECT_EQ(0, reportsTable_getReportNumber(&number, u"Town"));
    EXPECT_EQ(number, 4);
    number = 42;
    // The name is compared with case, so "town" does not find "Town", and the marker 42 stays in
    // place.
    EXPECT_EQ(0x8000, reportsTable_getReportNumber(&number, u"town"));
    EXPECT_EQ(number, 42);
    std::string bytes = testSupport::readFile(reportFile("Reports_Table.xml"));
    EXPECT_NE(bytes.find("<User_Name>O'Brien</User_Name>"), std::string::npos) << bytes;

    ListModel* names = nullptr;
    // Native storage reads its index from the reports folder, and the empty source name is
    // accepted.
    ASSERT_EQ(0, reportsTable_getReportsTable(&names, u""));
    // The entries come in file order: the changed Rail keeps its place and the added Town is last.
    EXPECT_EQ(entries(names), (Rows{u"Rail|John|Sat|2", u"Bridges|Jane Smith|Mon|3", u"Town|O'Brien|Fri|4"}));
    mdlListModel_destroy(names, true);

    // Rows without a name or date, or with a negative number, are not listed;
    // an old doubled apostrophe reads as one.
    writeIndex(row(1, "") + row(2, "NoDate", "x", "") + row(-1, "Old") + row(5, "Kept", "O''Brien"));
    ASSERT_EQ(0, reportsTable_getReportsTable(&names, u""));
    EXPECT_EQ(entries(names), (Rows{u"Kept|O'Brien|Mon|5"}));
    mdlListModel_destroy(names, true);

    // A missing file: the readers fail, adding creates it.
    std::filesystem::remove(reportFile("Reports_Table.xml"));
    // Reading and updating need the file and fail without it. Adding creates it, and the entry
    // numbered 1 makes 2 the next number.
    EXPECT_EQ(0x8000, reportsTable_getReportsTable(&names, u""));
    EXPECT_EQ(0x8000, reportsTable_updateEntry(u"Rail", u"John", u"Sat", 2));
    ASSERT_EQ(0, reportsTable_addEntry(u"New", u"Jane Smith", u"Sun", 1));
    EXPECT_EQ(reportsTable_getNextReportNumber(false), 2);
    // Native rebuilds give an empty list.
    names = reportTables_getFromInfoFiles(u"", u"Report_Inf_");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(mdlListModel_getRowCount(names), 0);
    mdlListModel_destroy(names, true);
}

// A report number is the leading digits of its text, whatever follows them:
// a character beyond ASCII is not read as the digit its low byte spells.
TEST_F(ReportIndex, NativeIndexNumberIsItsLeadingDigits)
{
    gSettings.dialog.report.iType = StorageMode_Native;
    struct Case
    {
        const char* text;  // UTF-8
        Int64 number;
    };
    // Taking the low byte of each character would read the first text as 10 and the second as 2.
    // Reading stops at the first character that is not a digit, which gives 1 and 0.
    const Case cases[] = {
        {"1\xC4\xB0", 1},  // "1" and U+0130, whose low byte is "0"
        {"\xC4\xB2", 0},   // U+0132 alone, whose low byte is "2"
        {"12", 12},
    };
    for (const Case& c : cases) {
        writeIndex(std::string("<Row><Report_Number>") + c.text +
                   "</Report_Number><User_Name>Jane Smith</User_Name><Action_Date>Mon</Action_Date>"
                   "<Report_Name>Roads</Report_Name></Row>");
        // Starts at -1 so that the 0 of the second case is known to have been written. Text
        // without any leading digit still counts as found and returns 0.
        Int64 number = -1;
        EXPECT_EQ(0, reportsTable_getReportNumber(&number, u"Roads")) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

TEST_F(ReportIndex, NamesListEntriesAndInternalNames)
{
    ListModel* names = reportNames_createList();
    ASSERT_EQ(0, reportNames_addEntry(names, u"Roads", u"Jane", u"Mon", 7));
    ASSERT_EQ(0, reportNames_addEntry(names, u"17", u"John", u"Tue", -1));
    EXPECT_EQ(0x8000, reportNames_addEntry(nullptr, u"x", u"", u"", 1));
    // Looks the entry up by name and replaces user, date and number in place, so Roads stays the
    // first row. An unknown name fails and adds nothing.
    ASSERT_EQ(0, reportNames_updateEntryByName(names, u"Roads", u"Ann", u"Wed", 8));
    EXPECT_EQ(0x8000, reportNames_updateEntryByName(names, u"None", u"Ann", u"Wed", 8));
    EXPECT_EQ(entries(names), (Rows{u"Roads|Ann|Wed|8", u"17|John|Tue|-1"}));
    const TChar* user = nullptr;
    // Names in the list are compared with case, as in the stored index.
    EXPECT_EQ(0x8000, reportNames_getEntryByName(names, u"roads", &user, nullptr, nullptr));

    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    // Three ways to an internal name: an entry with a number gives that number (Roads, 8), one
    // with -1 gives its own name (17), and a name that is not in the list gets the next free
    // number.
    const struct
    {
        const char* userName;
        const char* internal;
    } cases[] = {{"Roads", "8"}, {"17", "17"}, {"Unknown", "1"}};
    gSettings.dialog.report.iType = StorageMode_Native;  // no index: the next number is 1
    for (const auto& c : cases) {
        std::strcpy(report.cUserReportNameA, c.userName);
        reportNames_updateReportNumFromName(names);
        EXPECT_STREQ(report.cReportNameA, c.internal) << c.userName;
    }
    mdlListModel_destroy(names, true);
}

TEST_F(ReportIndex, DefaultNamesFromTemplates)
{
    // Opens a design file so that the file and model macros have values: "road" without its
    // extension, and "Default".
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\nend\n",
                                     (temp / "road.dgn").u16string().c_str()),
              SUCCESS);
    TChar out[256] = {};
    // Macro names match without regard to case: the two in small letters are replaced as well.
    reportNames_getDefaultReportName(out, u"$$USERINITIALS$$-$$currentfile$$-$$currentmodel$$", 255);
    EXPECT_EQ(std::u16string(out), u"JS-road-Default");
    // With a name in small letters the first initial alone is raised, which gives "Js". The first
    // name below is raised in the same way to "Jane", while the full name is put in unchanged.
    std::strcpy(gSettings.userProfile.fullName, "jane smith");
    reportNames_getDefaultReportName(out, u"$$USERINITIALS$$", 255);
    EXPECT_EQ(std::u16string(out), u"Js");
    const std::string smallName = gSettings.userProfile.fullName;
    // A macro is replaced at its first occurrence only, so the second $$USERFIRSTNAME$$ stays in
    // the result as text.
    reportNames_getDefaultReportName(out, u"$$USERFIRSTNAME$$ and $$USERFIRSTNAME$$ of $$UserFullName$$", 255);
    EXPECT_EQ(std::u16string(out), u"Jane and $$USERFIRSTNAME$$ of jane smith");
    // A replacement that does not fit empties the name; later macros find nothing.
    std::strcpy(gSettings.userProfile.fullName, std::string(40, 'j').c_str());
    reportNames_getDefaultReportName(out, u"$$USERFULLNAME$$ $$CURRENTMODEL$$", 40);
    EXPECT_EQ(std::u16string(out), u"");
    // Null or empty templates leave the out as it was.
    std::memcpy(out, u"kept", sizeof u"kept");
    reportNames_getDefaultReportName(out, u"", 255);
    reportNames_getDefaultReportName(out, nullptr, 255);
    EXPECT_EQ(std::u16string(out), u"kept");

    // Puts back the name that the 40 letters replaced, because the output name below needs the
    // initials again.
    std::strcpy(gSettings.userProfile.fullName, smallName.c_str());
    // The output name: macros only with "$$", then configuration macros.
    mdlSystem_defineCfgVar(u"REPORT_ROOT", u"Projects", CFGLEVEL_User);
    reportNames_getDefaultReportOutputName(out, u"$(REPORT_ROOT)", 255);
    EXPECT_EQ(std::u16string(out), u"Projects");
    // Single dollar signs do not make a macro, so the text comes out as it went in.
    reportNames_getDefaultReportOutputName(out, u"Plain $USERINITIALS$", 255);
    EXPECT_EQ(std::u16string(out), u"Plain $USERINITIALS$");
    reportNames_getDefaultReportOutputName(out, u"$$USERINITIALS$$ reports", 255);
    EXPECT_EQ(std::u16string(out), u"Js reports");
    mdlSystem_deleteCfgVar(u"REPORT_ROOT");
}

// Deleting a report: the checks before the tables go, and the index entry.
struct DeleteReport : ReportIndex
{
    MSDialog* standIn = nullptr;
    void SetUp() override
    {
        ReportIndex::SetUp();
        gSettings.userProfile.privileges = USERPRIV_REPORTING;
        // The user's name for the report and the internal one: "Roads" is what messages and the
        // index use, "7" is the suffix of the tables to delete.
        std::strcpy(gSettings.dialog.report.cUserReportNameA, "Roads");
        std::strcpy(gSettings.dialog.report.cReportNameA, "7");
    }
    void TearDown() override
    {
        reportDialog_setStandIn(nullptr);
        ReportIndex::TearDown();
    }
    // Creates the two tables of report 7. The owner check reads User_Name from the information
    // table. The name is put between quotes unchanged, so it must not contain an apostrophe.
    void makeReport(const char16_t* owner)
    {
        ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Inf_7 (Report_Number INTEGER, User_Name "
                                         u"VARCHAR(255))"));
        ASSERT_EQ(
            0, tlDBWin_processSQLW((u"INSERT INTO Report_Inf_7 VALUES (1, '" + std::u16string(owner) + u"')").c_str()));
        ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Report_Dgn_7 (Design_File VARCHAR(255))"));
    }
    // In LIKE the underscore stands for any one character, so the pattern also matches
    // Reports_Table. The tests call this while no index exists; with one, the result would hold an
    // extra name.
    Rows reportTables() { return dbtest::selectRows(u"SELECT name FROM sqlite_master WHERE name LIKE 'Report_%'"); }
};

TEST_F(DeleteReport, RefusalsAndNonGraphicalDelete)
{
    attach("delete.db");
    // The owner is in capitals, unlike the name of the current user, so the deletion at the end
    // succeeds only if case is ignored.
    makeReport(u"JANE SMITH");
    // Without the reporting privilege the command stops with a message. The refusals run first in
    // this test because the two tables must outlast them for the final deletion.
    gSettings.userProfile.privileges = 0;
    cmd_trelvamond_report_delete(u"");
    EXPECT_NE(batchLog().find("'Delete Reports'"), std::string::npos) << batchLog();
    EXPECT_EQ(reportTables().size(), 2u);

    gSettings.userProfile.privileges = USERPRIV_REPORTING;
    gSettings.dialog.report.cUserReportNameA[0] = 0;
    cmd_trelvamond_report_delete(u"");
    EXPECT_NE(batchLog().find("TIME> ERROR: No Report has been chosen to delete.\n"), std::string::npos);

    // Nobody logged in: nothing happens.
    std::strcpy(gSettings.dialog.report.cUserReportNameA, "Roads");
    gSettings.biDisciplineLogin = 0;
    cmd_trelvamond_report_delete(u"");
    EXPECT_EQ(reportTables().size(), 2u);
    gSettings.biDisciplineLogin = 1;

    // The owner compared without case: the tables go.
    cmd_trelvamond_report_delete(u"");
    EXPECT_EQ(reportTables(), (Rows{}));
}

TEST_F(DeleteReport, AnotherUsersReportNeedsAnAdministrator)
{
    attach("deleteother.db");
    makeReport(u"John Doe");
    // The reporting privilege is enough for one's own reports. The owner here is somebody else, so
    // the tables stay until the administrator bit is added below.
    cmd_trelvamond_report_delete(u"");
    EXPECT_NE(batchLog().find("TIME> Error: this report belongs to user: 'John Doe'.  You need administrative "
                              "privilegs to delete reports that were not created by you.\n"),
              std::string::npos)
        << batchLog();
    EXPECT_EQ(reportTables().size(), 2u);
    gSettings.userProfile.privileges = USERPRIV_REPORTING | USERPRIV_ADMINISTRATOR;
    cmd_trelvamond_report_delete(u"");
    EXPECT_EQ(reportTables(), (Rows{}));
}

TEST_F(DeleteReport, GraphicsModeAsksAndAMissingReportLosesItsIndexEntry)
{
    attach("deletegraphics.db");
    makeReport(u"Jane Smith");
    gSettings.iNonGraphical = 0;
    gSettings.bGraphicsMode = 1;
    // The answer has to be queued before the command runs, since the message box takes it while
    // the command is still at work.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    cmd_trelvamond_report_delete(u"");
    // One box is the whole dialogue of a cancelled deletion. The index -1 used below fetches the
    // latest box.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, MSGBOX_QUESTION_OKCANCEL);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text,
              u"This will delete all tables for the report named 'Roads'.\n\nDo you wish to continue?");
    EXPECT_EQ(reportTables().size(), 2u);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_report_delete(u"");
    EXPECT_EQ(reportTables(), (Rows{}));

    // The report is gone but its index entry stays until the generator
    // dialog (a stand-in here) is open.
    ListModel* names = reportNames_createList();
    // Roads still has its entry although the last command removed its tables. Rail is there to
    // show that an unrelated entry survives.
    reportNames_addEntry(names, u"Roads", u"Jane Smith", u"Mon", 7);
    reportNames_addEntry(names, u"Rail", u"Jane Smith", u"Tue", 8);
    ASSERT_EQ(0, reportsTable_createReportsTable(names, source.c_str()));
    mdlListModel_destroy(names, true);
    // Drops the two earlier questions, so that the latest box can only be the error of the next
    // command.
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_report_delete(u"");
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text, u"ERROR: Couldn't find report 'Roads'.");
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Name FROM Reports_Table ORDER BY 1"), (Rows{u"Rail", u"Roads"}));

    // Declared in the test body, so it lives through the command below; TearDown withdraws the
    // pointer afterwards.
    MSDialog standIn(32);
    reportDialog_setStandIn(&standIn);
    gSettings.config.sReportNaming[0] = 0;
    // The same command for the same missing report as before. The open dialog makes the
    // difference: now the Roads entry goes too.
    cmd_trelvamond_report_delete(u"");
    EXPECT_EQ(dbtest::selectRows(u"SELECT Report_Name FROM Reports_Table"), (Rows{u"Rail"}));
    // The name is cleared and the rebuilt names list proposes its first row.
    EXPECT_STREQ(gSettings.dialog.report.cUserReportNameA, "Rail");
}

}  // namespace
