// The message service: message boxes in graphics mode; the batch error log
// and the table "Log_BatchReport" in non-graphical mode.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "msDialogDriver.h"
#include "testSupport.h"
#include "tlDBWin.h"
#include "tlFile.h"

using testSupport::utf8;

namespace {

// Replaces any time of the form "Www Mmm dd hh:mm:ss yyyy" with "TIME", so that log text and table
// rows can be compared exactly whenever the test runs.
std::string withoutTimes(const std::string& text)
{
    // The day may start with a space or a digit, as the C library pads it. The expression is
    // static, so it is compiled once.
    static const std::regex time("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
    return std::regex_replace(text, time, "TIME");
}

// Gives a test zeroed settings, a log folder of its own and no recorded boxes or queued answers.
// Zeroed settings mean neither graphics nor non-graphical mode, so a test sets the flag it needs
// itself.
struct Messages : ::testing::Test
{
    // As a member it exists before SetUp and outlives TearDown, so the log file is closed while
    // its folder object is still there.
    testSupport::TempDir temp{"errorMsg"};
    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof gSettings);
        mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", temp.u16().c_str(), CFGLEVEL_User);
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        // Close the log before the settings are zeroed: the memset wipes the handle, and the file
        // could no longer be closed through it.
        if (gSettings.batchErrorLogFile)
            tlFile_fclose(gSettings.batchErrorLogFile);
        std::memset(&gSettings, 0, sizeof gSettings);
        mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
        tlDBWin_disconnectDatabase();
        dgnhost_clearMessageBoxes();
    }
    std::string batchLog()
    {
        // The service keeps the log open between messages, so buffered text has to be flushed
        // before the file is read by name. The handle is null when this process has not opened the
        // log.
        if (gSettings.batchErrorLogFile)
            fflush(gSettings.batchErrorLogFile);
        return withoutTimes(testSupport::readFile(temp / "Error Messages.log"));
    }
};

TEST_F(Messages, NonGraphicalModeLogsAndAnswersTheDefault)
{
    gSettings.iNonGraphical = 1;
    // Line breaks become spaces one character at a time: "\n" gives one space and the closing
    // "\r\n" gives two, hence the two spaces at the end of the expected line. The last argument
    // picks the answer, 1 for OK and 0 for Cancel, even for a yes/no box.
    EXPECT_EQ(errorMsg_logMessage(u"Table 'Roads' is locked.\nIt was not loaded.\r\n", MSGBOX_QUESTION_OKCANCEL,
                                  MSGBOX_ICON_Question, 1),
              ACTIONBUTTON_OK);
    EXPECT_EQ(errorMsg_logMessage(u"Overwrite?", MSGBOX_YESNO, MSGBOX_ICON_Question, 0), ACTIONBUTTON_CANCEL);
    // A null text still gets the default answer but adds no line to the log; the exact comparison
    // at the end would show one.
    EXPECT_EQ(errorMsg_logMessage(nullptr, MSGBOX_INFO, MSGBOX_ICON_Information, 1), ACTIONBUTTON_OK);
    EXPECT_EQ(errorMsg_logMessage(nullptr, MSGBOX_INFO, MSGBOX_ICON_Information, 0), ACTIONBUTTON_CANCEL);
    // With its brackets this message has 602 characters, more than the fixed buffer holds, and
    // must still arrive whole.
    std::u16string long600(600, u'x');
    EXPECT_EQ(errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, 1, u"<%s>", long600.c_str()), ACTIONBUTTON_OK);
    // A null format is an error, 0x8000, and not a button.
    EXPECT_EQ(errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, 1, nullptr), 0x8000);
    // Either side of the fixed buffer's 511 characters.
    for (size_t length : {511u, 512u})
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, 1, u"%s", std::u16string(length, u'z').c_str());
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    std::string expected = "TIME> Table 'Roads' is locked. It was not loaded.  \n"
                           "TIME> Overwrite?\n";
    expected += "TIME> <" + std::string(600, 'x') + ">\n";
    expected += "TIME> " + std::string(511, 'z') + "\n";
    expected += "TIME> " + std::string(512, 'z') + "\n";
    EXPECT_EQ(batchLog(), expected);
}

// Memory for a long message runs out: the fatal message goes out, then the process aborts.
TEST_F(Messages, NoMemoryForALongMessageAborts)
{
    gSettings.iNonGraphical = 1;
    // Runs in the death test's child process, so the lowered limit never reaches the test program
    // itself.
    auto runOutOfMemory = [] {
        long pages = 0;
        // The first number in statm is the process's total size in pages.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit{};
        // Leaves 32 MiB above the present size: enough to go on running and write the log, too
        // little for the message below.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (32 << 20);
        setrlimit(RLIMIT_AS, &limit);
        // The width pads "x" to 256 << 20 = 268,435,456 characters, 512 MiB at two bytes each, far
        // over the 32 MiB left.
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, 1, u"%*s", 256 << 20, u"x");
    };
    // The empty pattern matches any error output, so this line checks only that the process dies.
    EXPECT_DEATH(runOutOfMemory(), "");
    // The child wrote this line into the folder both processes use. It must have reached the file
    // before the abort, which need not flush open streams.
    EXPECT_EQ(batchLog(), "TIME> FATAL ERROR: Insufficient memory to continue. Aborting.\n");
}

TEST_F(Messages, GraphicsModeShowsTheBoxAndReturnsItsAnswer)
{
    gSettings.bGraphicsMode = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    // The default, 1, would answer OK, so getting NO shows that the box's own answer is returned.
    EXPECT_EQ(errorMsg_logMessage(u"Replace the watermark?", MSGBOX_YESNO, MSGBOX_ICON_Question, 1), ACTIONBUTTON_NO);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_YESNO);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Question);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Replace the watermark?");

    // The information, database and privilege messages, with their boxes and icons.
    struct Case
    {
        const char* what;
        int result;
        int boxId;
        int icon;
        std::u16string text;
    };
    // Drops the box recorded above, so that box i below belongs to row i of the table.
    dgnhost_clearMessageBoxes();
    // Building the array makes the calls. A braced list is evaluated from left to right, so the
    // boxes are recorded in row order; a new row must make exactly one box or the later indexes
    // shift.
    const Case cases[] = {
        {"info", errorMsg_logInfo(u"Loaded."), MSGBOX_ERROR, MSGBOX_ICON_Information, u"Loaded."},
        {"large", errorMsg_logInfoLarge(u"Large."), MSGBOX_INFO, MSGBOX_ICON_Information, u"Large."},
        {"small", errorMsg_logInfoSmall(u"Small."), MSGBOX_INFO, MSGBOX_ICON_Information, u"Small."},
        {"formatted", errorMsg_logInfoV(u"%d tables", 3), MSGBOX_ERROR, MSGBOX_ICON_Information, u"3 tables"},
        {"database", errorMsg_logDBError(u"ERROR: Couldn't export table 'Roads'", 0), MSGBOX_WARNING,
         MSGBOX_ICON_Warning, u"ERROR: Couldn't export table 'Roads'"},
        {"privilege", errorMsg_noPrivilege(u"Conform"), MSGBOX_ERROR, MSGBOX_ICON_Critical,
         u"WARNING: You do not currently have the required 'Conform' privilege.\n\nContact your Trelvamond Server "
         u"Administrator to be granted this privilege."},
        {"no privilege name", errorMsg_noPrivilege(nullptr), MSGBOX_ERROR, MSGBOX_ICON_Critical,
         u"WARNING: You do not currently have the required privileges."},
    };
    // Stops the test if the counts differ, because the loop uses one index for both lists.
    ASSERT_EQ(dgnhost_messageBoxCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const MessageBoxRecord* box = dgnhost_getMessageBox(static_cast<int>(i));
        EXPECT_EQ(box->boxId, c.boxId) << c.what;
        EXPECT_EQ(box->icon, c.icon) << c.what;
        EXPECT_EQ(box->text, c.text) << c.what;
        // Only the formatted call returns a button; the other rows return 0. The std::string makes
        // this a comparison of text, not of pointers.
        EXPECT_EQ(c.result, c.what == std::string("formatted") ? ACTIONBUTTON_OK : 0) << c.what;
    }
    // Null texts are refused with 0x8000 and show no box, so the count below is unchanged. The
    // privilege message differs: without a name it shows a general text.
    EXPECT_EQ(errorMsg_logInfo(nullptr), 0x8000);
    EXPECT_EQ(errorMsg_logInfoLarge(nullptr), 0x8000);
    EXPECT_EQ(errorMsg_logInfoV(nullptr), 0x8000);
    EXPECT_EQ(errorMsg_logDBError(nullptr, 0), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), static_cast<int>(std::size(cases)));
}

TEST_F(Messages, NeitherModeAnswersTheDefaultSilently)
{
    EXPECT_EQ(errorMsg_logMessage(u"Nobody sees this.", MSGBOX_YESNO, MSGBOX_ICON_Question, 1), ACTIONBUTTON_OK);
    EXPECT_EQ(errorMsg_logMessage(u"Nobody sees this.", MSGBOX_YESNO, MSGBOX_ICON_Question, 0), ACTIONBUTTON_CANCEL);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // The log is not even created when neither mode is set.
    EXPECT_FALSE(std::filesystem::exists(temp / "Error Messages.log"));
}

TEST_F(Messages, FileErrorTexts)
{
    TChar out[256] = {};
    struct Case
    {
        int number;
        int result;
        std::u16string text;
    };
    for (const Case& c :
         {Case{2, 0, u"File or path not found."},
          Case{13, 0, u"The file either already exists or could not be created."},
          Case{22, 0, u"The file name contains invalid characters."}, Case{5, 0x8000, u"Unknown file error."}}) {
        // An unlisted number such as 5 returns the error value but still fills the buffer with a
        // usable text.
        EXPECT_EQ(errorMsg_getFromErrNo(out, c.number, 1, 2), c.result) << c.number;
        EXPECT_EQ(std::u16string(out), c.text) << c.number;
    }
    EXPECT_EQ(errorMsg_getFromErrNo(nullptr, 2, 0, 0), 0x8000);
}

// With database storage and a connection every message is also a row.
void expectBatchReportRows(Messages& test)
{
    gSettings.iNonGraphical = 1;
    gSettings.Type = StorageMode_Database;
    // The apostrophes here and in the message must come back unchanged from the table, so they
    // have to survive being put into SQL.
    std::strcpy(gSettings.userProfile.fullName, "Ann O'Surveyor");
    EXPECT_EQ(errorMsg_logMessage(u"Design file 'Main St.dgn' has\nno model", MSGBOX_INFO, MSGBOX_ICON_Warning, 1),
              ACTIONBUTTON_OK);
    std::u16string long600(600, u'y');
    EXPECT_EQ(errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 0, u"%s", long600.c_str()), ACTIONBUTTON_CANCEL);
    std::vector<std::u16string> rows =
        dbtest::selectRows(u"SELECT Report_Number, User_Name, Action_Date, Description FROM Log_BatchReport "
                           u"ORDER BY Report_Number");
    // Exactly two rows, numbered from 1, so the caller must attach a database that holds no
    // earlier reports.
    ASSERT_EQ(rows.size(), 2u) << (rows.empty() ? "" : utf8(rows[0]));
    EXPECT_EQ(withoutTimes(utf8(rows[0])), "1|Ann O'Surveyor|TIME|Design file 'Main St.dgn' has no model");
    // The description column takes 255 characters, so 345 of the 600 are cut from the row.
    EXPECT_EQ(withoutTimes(utf8(rows[1])), "2|Ann O'Surveyor|TIME|" + std::string(255, 'y'));
    // The log keeps the whole text.
    EXPECT_NE(test.batchLog().find("TIME> " + std::string(600, 'y') + "\n"), std::string::npos);
}

TEST_F(Messages, BatchReportTableInSQLite)
{
    dbtest::folder();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("batchReport.db")).c_str()));
    expectBatchReportRows(*this);
    // SQLite keeps the text of the CREATE statement, so this pins the column names, types and
    // order of the table the first message made.
    EXPECT_EQ(dbtest::selectRows(u"SELECT sql FROM sqlite_master WHERE name = 'Log_BatchReport'"),
              (std::vector<std::u16string>{u"CREATE TABLE Log_BatchReport (Report_Number INTEGER, User_Name "
                                           u"VARCHAR(255), Action_Date VARCHAR(255), Description VARCHAR(255))"}));
}

TEST_F(Messages, BatchReportTableOnTheServer)
{
    dbtest::folder();
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    // An empty connection string means there is no server to test against; the test is then
    // skipped, not failed.
    if (server.connect().empty())
        GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
    // The server's database outlives a test run, and a table left in it would upset the row count
    // and the numbering from 1.
    tlDBWin_processSQLW(u"DROP TABLE IF EXISTS Log_BatchReport");
    expectBatchReportRows(*this);
    // Reached even if a fatal check fails in the helper, since ASSERT returns only from the
    // function it stands in.
    tlDBWin_processSQLW(u"DROP TABLE IF EXISTS Log_BatchReport");
}

TEST_F(Messages, ATableThatCannotBeWrittenIsNotedInTheLog)
{
    dbtest::folder();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("batchView.db")).c_str()));
    // A view of that name: the table can be neither made nor written.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE VIEW Log_BatchReport AS SELECT 1 AS Report_Number"));
    gSettings.iNonGraphical = 1;
    EXPECT_EQ(errorMsg_logMessage(u"Message", MSGBOX_INFO, MSGBOX_ICON_Information, 0), ACTIONBUTTON_CANCEL);
    std::string log = batchLog();
    // The message itself comes first in the log, at position 0, and the note about the table
    // follows it.
    EXPECT_EQ(log.find("TIME> Message\n"), 0u) << log;
    EXPECT_NE(log.find("\nTIME> BSIERROR: Couldn't create batch report log table 'Log_BatchReport'"), std::string::npos)
        << log;
}

}  // namespace
