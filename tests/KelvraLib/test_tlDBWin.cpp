// The ODBC connection: attaching, cursors, statements, the catalog, error
// texts and the driver tests, on SQLite through unixODBC.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tlDBWin.h"
#include "tlDBWinTestEnv.h"

using testSupport::wide;

namespace {

std::u16string errorText(int status)
{
    WChar buffer[4096] = {0};
    if (!tlDBWin_getErrorTextExW(buffer, 4096, status))
        return u"<none>";
    return buffer;
}

// The layer keeps one connection for the process and hands out no object for it. Detaching in
// TearDown therefore gives the next test a clean start, also after an ASSERT ended the body early.
class DBWin : public ::testing::Test
{
protected:
    void SetUp() override { dbtest::folder(); }
    void TearDown() override { tlDBWin_disconnectDatabase(); }

    // Attaches a fresh SQLite database holding table t (a text, n integer,
    // x double) with three rows.
    void attachSample(const char* file = "sample.db")
    {
        // A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase(file)).c_str()));
        ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE t (a TEXT, n INTEGER NOT NULL, x DOUBLE PRECISION)"));
        // '007' and '1.50' would lose characters if they were ever treated as numbers; the NULL in
        // the second row has to come out as an empty text.
        ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO t VALUES ('007', 1, 1.5)"));
        ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO t VALUES (NULL, 2, 2.25)"));
        ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO t VALUES ('1.50', 3, -4)"));
    }
};

TEST_F(DBWin, AttachByConnectStringKeepsTheTextAndTakesTheDriverName)
{
    std::u16string connect = dbtest::sqliteConnect(dbtest::newDatabase("a.db"));
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
    EXPECT_EQ(1, tlDBWin_isConnected());
    WChar active[256], done[1024];
    // Two texts come back: the connect string exactly as it was given, and the one completed by
    // the driver.
    EXPECT_EQ(1, tlDBWin_getActiveDatabaseW(active, done));
    EXPECT_EQ(connect, std::u16string(active));
    // The SQLite driver leaves the DRIVER item out of its completed text;
    // the layer puts the one it attached with in front.
    EXPECT_EQ(0, std::u16string(done).rfind(u"DRIVER={SQLite3};", 0)) << std::string(done, done + 40).c_str();
    EXPECT_NE(std::u16string::npos, std::u16string(done).find(u"Database=" + wide(dbtest::folder()) + u"/a.db"));
    // This accessor gives no more than the first 255 units of the completed text, so a longer
    // connect string is not whole here.
    EXPECT_EQ(std::u16string(done).substr(0, 255), std::u16string(tlDBWin_getConnectStringW()));
    char driver[256];
    ASSERT_EQ(0, tlDBWin_getDriverName(driver));
    // The braces around the name in the connect string stay part of the driver name.
    EXPECT_STREQ("{SQLite3}", driver);

    tlDBWin_disconnectDatabase();
    EXPECT_EQ(0, tlDBWin_isConnected());
    // After the detach the call reports 0 and also empties both buffers, so no old connect string
    // stays behind in them.
    EXPECT_EQ(0, tlDBWin_getActiveDatabaseW(active, done));
    EXPECT_EQ(u"", std::u16string(active));
    EXPECT_EQ(u"", std::u16string(done));
    EXPECT_EQ(0x8000, tlDBWin_getDriverName(driver));
}

TEST_F(DBWin, AttachByDataSourceNameHasNoDriverName)
{
    ASSERT_EQ(0, tlDBWin_attachDatabaseA("DSN=TrelvamondTest"));
    char active[256], done[1024];
    EXPECT_EQ(1, tlDBWin_getActiveDatabaseA(active, done));
    EXPECT_STREQ("DSN=TrelvamondTest", active);
    char driver[256] = "x";
    // A data source name says nothing about the driver, so there is no name to give although the
    // connection is open.
    EXPECT_EQ(0x8000, tlDBWin_getDriverName(driver));
    int (*tests[])() = {tlDBWin_driverIsAS400,       tlDBWin_driverIsDBase,      tlDBWin_driverIsInformix,
                        tlDBWin_driverIsMSAccess,    tlDBWin_driverIsMSExcel,    tlDBWin_driverIsMSParadox,
                        tlDBWin_driverIsMSSQL,       tlDBWin_driverIsMSText,     tlDBWin_driverIsMySQL,
                        tlDBWin_driverIsOracle,      tlDBWin_driverIsPostgreSQL, tlDBWin_driverIsSybase,
                        tlDBWin_driverIsVisualFoxPro};
    // The driver tests go by the driver name alone; without one they answer 0.
    for (auto test : tests)
        EXPECT_EQ(0, test());
    // The connection itself works. IF NOT EXISTS is needed because the data source's database is
    // not made fresh here, so the table may remain from an earlier run.
    EXPECT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE IF NOT EXISTS d (v TEXT)"));
}

// The file mixes forms the reader must cope with: a comment line, a lower-case key, blanks around
// "=", a bare value with commas and parentheses, a comment after a value, and a quoted value.
TEST_F(DBWin, AttachByFileDSNReadsKeysCommentsAndQuotes)
{
    std::string db = dbtest::newDatabase("filedsn.db");
    std::string dsn = dbtest::folder() + "/Access Data.dsn";
    {
        // The inner block closes the stream, so the whole text is on disk before the attach reads
        // it.
        std::ofstream f(dsn);
        f << "[ODBC]\n# written by hand\ndriver = Microsoft Access Driver (*.mdb, *.accdb)   # ACE\n"
          << "DBQ = \"" << db << "\"\n";
    }
    std::u16string connect = u"FileDSN=" + wide(dsn);
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str())) << std::string(errorText(-1).begin(), errorText(-1).end());
    WChar active[256], done[1024];
    tlDBWin_getActiveDatabaseW(active, done);
    EXPECT_EQ(connect, std::u16string(active));
    // The name from the file decides this answer, although the data goes to a SQLite database.
    EXPECT_EQ(1, tlDBWin_driverIsMSAccess());
    EXPECT_EQ(0, tlDBWin_driverIsMSSQL());
    // The DBQ item reached the SQLite driver: the table lands in that file.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE fd (v TEXT)"));
    tlDBWin_disconnectDatabase();
    // Attaching the database directly by its own path shows where the table went: had DBQ been
    // lost on the way, "fd" would not be in this file. The look-up with "FD" also ignores case.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(db).c_str()));
    EXPECT_EQ(1, tlDBWin_findTableW(u"FD"));
}

TEST_F(DBWin, AttachThroughTheJetDriverNameAndAConnectStringTemplate)
{
    std::string db = dbtest::newDatabase("jet.db");
    std::string templ = dbtest::folder() + "/jet.tpl";
    {
        std::ofstream f(templ);
        // The template ends with a line feed, and it stays: DBQ is appended after it, and the
        // attach below must accept the line break between the two items.
        f << "DRIVER={Microsoft Access Driver (*.mdb)};\n";
    }
    WChar connect[512];
    ASSERT_EQ(0, tlDBWin_createJetConnectStr(connect, 512, wide(templ).c_str(), wide(db).c_str()));
    EXPECT_EQ(u"DRIVER={Microsoft Access Driver (*.mdb)};\nDBQ=" + wide(db), std::u16string(connect));
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect));
    EXPECT_EQ(1, tlDBWin_driverIsMSAccess());
    char driver[256];
    tlDBWin_getDriverName(driver);
    EXPECT_STREQ("{Microsoft Access Driver (*.mdb)}", driver);
}

TEST_F(DBWin, FailedAttachRecordsTheDriverManagersText)
{
    // A working connection is opened first so that the failing attach can be seen to close it.
    attachSample();
    int status = tlDBWin_attachDatabaseW(u"DRIVER={No Such Driver};Database=/tmp/x.db");
    EXPECT_EQ(-1, status);
    EXPECT_EQ(0, tlDBWin_isConnected());  // the earlier database was detached first
    EXPECT_EQ(u"Can't open lib 'No Such Driver' : file not found\n"
              u"State:01000,Native:0,Origin:[unixODBC][Driver Manager]\n",
              errorText(-1));
    WChar message[512];
    // With a null statement the paragraph about the SQL statement is left out; message and server
    // text follow each other directly.
    tlDBWin_getSQLErrorTextW(message, u"Error:  Could not attach", nullptr, status);
    EXPECT_EQ(u"Error:  Could not attach\nThe database server returned the following error message:\n\n" +
                  errorText(-1),
              std::u16string(message));

    // The same status -1 now gives the text of this failure: the new one has replaced the old.
    EXPECT_EQ(-1, tlDBWin_attachDatabaseW(u"DSN=NoSuchSource"));
    EXPECT_EQ(u"Data source name not found and no default driver specified\n"
              u"State:IM002,Native:0,Origin:[unixODBC][Driver Manager]\n",
              errorText(-1));
}

// Cursor ids are numbered per process: this runs in a fresh one.
#define FRESH_EXPECT(cond)                                                           \
    do {                                                                             \
        if (!(cond)) {                                                               \
            std::cerr << "line " << __LINE__ << ": " #cond " is false" << std::endl; \
            failures++;                                                              \
        }                                                                            \
    } while (0)

// Runs in the child process of a death test. A failed gtest check there would not be counted by
// the parent, so failures are counted here and turned into the exit code.
void cursorIdsFromAFreshStart()
{
    int failures = 0;
    dbtest::folder();
    FRESH_EXPECT(tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("ids.db")).c_str()) == 0);
    FRESH_EXPECT(tlDBWin_processSQLW(u"CREATE TABLE t (a TEXT)") == 0);
    UInt16 id[4] = {0};
    for (int i = 0; i < 3; ++i) {
        FRESH_EXPECT(tlDBWin_openCursorWithIDW(&id[i], u"SELECT a FROM t") == 0);
        // In a fresh process the ids start at 1 and go up by one: 1, 2, 3.
        FRESH_EXPECT(id[i] == i + 1);
    }
    // The fourth is refused (after its statement ran) and gets no id.
    UInt16 refused = 77;
    FRESH_EXPECT(tlDBWin_openCursorWithIDW(&refused, u"SELECT a FROM t") == 0x8000);
    // The output keeps its 77, so a caller must look at the status before using the id.
    FRESH_EXPECT(refused == 77);
    // Closing 2 and opening gives 2 again.
    FRESH_EXPECT(tlDBWin_closeCursorWithID(2) == 1);
    // Closing an id a second time gives 0 and does no harm to the other cursors.
    FRESH_EXPECT(tlDBWin_closeCursorWithID(2) == 0);
    FRESH_EXPECT(tlDBWin_openCursorWithIDA(&id[3], "SELECT a FROM t") == 0);
    FRESH_EXPECT(id[3] == 2);
    // Closing 1 and then 2: the next two get 2 and 4.
    FRESH_EXPECT(tlDBWin_closeCursorWithID(1) == 1);
    FRESH_EXPECT(tlDBWin_closeCursorWithID(2) == 1);
    // Cursor 3 is still open here. Only the id closed last is handed out again, so the next open
    // gives 2; the one after that gets the next new number, 4, and 1 does not come back.
    FRESH_EXPECT(tlDBWin_openCursorWithIDT(&id[0], u"SELECT a FROM t") == 0);
    FRESH_EXPECT(tlDBWin_openCursorWithIDW(&id[1], u"SELECT a FROM t") == 0);
    FRESH_EXPECT(id[0] == 2);
    FRESH_EXPECT(id[1] == 4);
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    // Id 9 was never handed out: the fetch gives 0 and the zeroed row stays without columns.
    FRESH_EXPECT(tlDBWin_fetchRowByIDW(&row, 9) == 0);
    FRESH_EXPECT(row.numColumns == 0);
    tlDBWin_disconnectDatabase();
    // Ends the child here; code 0 is the only one the parent accepts.
    std::exit(failures == 0 ? 0 : 1);
}

TEST(DBWinFresh, CursorIdsAndTheLimitOfThree)
{
    // The "threadsafe" style starts the test program anew for the child. A plain fork would
    // inherit the ids that earlier tests in this process have used up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(cursorIdsFromAFreshStart(), ::testing::ExitedWithCode(0), "");
}

TEST_F(DBWin, DetachingReleasesCursorsAndTheirIdsAreNotReusedAtOnce)
{
    attachSample();
    UInt16 a = 0, b = 0;
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&a, u"SELECT a FROM t"));
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&b, u"SELECT a FROM t"));
    tlDBWin_disconnectDatabase();
    attachSample("sample2.db");
    UInt16 c = 0;
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&c, u"SELECT a FROM t"));
    // If the new cursor got one of the old ids, code still holding that id would read from or
    // close a cursor that is not its own.
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    // The ids from before the detach are dead: fetching and closing both give 0, while the new
    // cursor closes normally.
    EXPECT_EQ(0, tlDBWin_fetchRowByIDW(&row, a));
    EXPECT_EQ(0, tlDBWin_closeCursorWithID(b));
    EXPECT_EQ(1, tlDBWin_closeCursorWithID(c));
}

// One row descriptor goes through all the fetches and is freed once after the last of them. The
// free function must match the width of the fetch: W for wide texts, A for narrow ones.
TEST_F(DBWin, FetchingDeliversEveryValueAsTextWithTheColumnsDescription)
{
    attachSample();
    UInt16 id = 0;
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&id, u"SELECT a, n, x FROM t ORDER BY n"));
    MS_sqlda row;
    // The descriptor must be zeroed before its first fetch, so that it does not start with random
    // counts and pointers.
    std::memset(&row, 0, sizeof row);
    const char16_t* expected[3][3] = {{u"007", u"1", u"1.5"}, {u"", u"2", u"2.25"}, {u"1.50", u"3", u"-4.0"}};
    for (auto& values : expected) {
        ASSERT_EQ(1, tlDBWin_fetchRowByIDW(&row, id));
        ASSERT_EQ(3, row.numColumns);
        // The first two columns have one exact text form and are compared as text. The double is
        // compared as a number below, since "-4" and "-4.0" are both correct.
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(std::u16string(values[c]), std::u16string(row.value[c]));
        // The wide digits are narrowed unit by unit, which works because numbers are plain ASCII.
        EXPECT_EQ(std::stod(std::string(row.value[2], row.value[2] + std::char_traits<char16_t>::length(row.value[2]))),
                  std::stod(std::string(values[2], values[2] + std::char_traits<char16_t>::length(values[2]))));
    }
    EXPECT_EQ(u"a", std::u16string(row.name[0]));
    EXPECT_EQ(u"n", std::u16string(row.name[1]));
    EXPECT_EQ(4, row.type[1]);  // INTEGER
    EXPECT_EQ(8, row.type[2]);  // DOUBLE
    EXPECT_EQ(0, row.length[0]);
    EXPECT_EQ(10, row.precision[1]);
    // The end: false, and the last row stays for the caller to free.
    EXPECT_EQ(0, tlDBWin_fetchRowByIDW(&row, id));
    EXPECT_EQ(u"1.50", std::u16string(row.value[0]));
    // Freeing also resets the count and the value pointer, so the descriptor can go straight into
    // the next fetch, as it does below.
    tlDBWin_freeSQLDADescriptorW(&row);
    EXPECT_EQ(0, row.numColumns);
    EXPECT_EQ(nullptr, row.value);
    EXPECT_EQ(1, tlDBWin_closeCursorWithID(id));

    // The narrow form delivers narrow texts in the locale's code page.
    std::setlocale(LC_ALL, "en_US.UTF-8");
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO t VALUES ('Grüße', 4, 0)"));
    ASSERT_EQ(0, tlDBWin_openCursorWithIDA(&id, "SELECT a FROM t WHERE n = 4"));
    // The same descriptor now carries its texts in valueA and nameA instead of value and name.
    ASSERT_EQ(1, tlDBWin_fetchRowByIDA(&row, id));
    EXPECT_STREQ("Grüße", row.valueA[0]);
    EXPECT_STREQ("a", row.nameA[0]);
    tlDBWin_freeSQLDADescriptorA(&row);
    tlDBWin_closeCursorWithID(id);
    // The UTF-8 locale was needed for the narrow text alone; the process goes back to "C" for the
    // tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST_F(DBWin, WideTextIsStoredAsUtf8AndComesBackWhole)
{
    attachSample();
    // Two-byte, three-byte and four-byte (surrogate pair) characters.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO t VALUES ('\u00fc\u6f22\U0001F600', 5, 0)"));
    UInt16 id = 0;
    // hex(a) lets SQLite show the bytes it stored. Reading the text alone could hide a wrong
    // encoding that is undone on the way back.
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&id, u"SELECT a, hex(a) FROM t WHERE n = 5"));
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    ASSERT_EQ(1, tlDBWin_fetchRowByIDW(&row, id));
    EXPECT_EQ(u"\u00fc\u6f22\U0001F600", std::u16string(row.value[0]));
    // C3BC is the two-byte character, E6BCA2 the three-byte one and F09F9880 the surrogate pair,
    // stored as a single four-byte character.
    EXPECT_EQ(u"C3BCE6BCA2F09F9880", std::u16string(row.value[1]));
    tlDBWin_freeSQLDADescriptorW(&row);
    tlDBWin_closeCursorWithID(id);
}

TEST_F(DBWin, ACursorWhoseStatementFailsIsNotRegistered)
{
    attachSample();
    UInt16 id = 0;
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&id, u"SELECT a FROM t"));
    UInt16 first = id;
    // The close makes this the id closed last, so it is the one the next successful open must
    // return.
    ASSERT_EQ(1, tlDBWin_closeCursorWithID(id));
    id = 55;
    EXPECT_EQ(-1, tlDBWin_openCursorWithIDW(&id, u"SELECT * FROM missing"));
    // The failed open leaves the caller's variable at 55.
    EXPECT_EQ(55, id);
    EXPECT_EQ(u"no such table: missing (1)\nState:S1000,Native:1,Origin:[SQLite]\n", errorText(-1));
    // The id state is unchanged: the id closed last comes back.
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&id, u"SELECT a FROM t"));
    // Had the failed open taken an id, this one would be a different number.
    EXPECT_EQ(first, id);
}

TEST_F(DBWin, ErrorTextsArePerStatusAndTheLastOneWins)
{
    attachSample();
    EXPECT_EQ(-1, tlDBWin_processSQLW(u"DROP TABLE nothere"));
    EXPECT_EQ(u"no such table: nothere (1)\nSource SQL statement: 'DROP TABLE nothere'\n"
              u"State:S1000,Native:1,Origin:[SQLite]\n",
              errorText(-1));
    // The narrow call records into the same place as the wide one, so the text for -1 is now about
    // this statement.
    EXPECT_EQ(-1, tlDBWin_processSQLA("INSERT INTO t (zz) VALUES (1)"));
    EXPECT_EQ(u"table t has no column named zz (1)\nSource SQL statement: 'INSERT INTO t (zz) VALUES (1)'\n"
              u"State:S1000,Native:1,Origin:[SQLite]\n",
              errorText(-1));
    WChar buffer[512] = {u'x', 0};  // the function has no size: room for a whole message
    // A status nothing was recorded for gives 0 and leaves the buffer as it was.
    EXPECT_EQ(0, tlDBWin_getErrorTextW(buffer, -12345));
    EXPECT_EQ(u"x", std::u16string(buffer));
    char narrow[1024];
    ASSERT_EQ(1, tlDBWin_getErrorTextA(narrow, -1));
    // 21 is the length of the compared beginning, "table t has no column".
    EXPECT_EQ(0, std::strncmp(narrow, "table t has no column", 21));
    // The texts outlive a detach.
    tlDBWin_disconnectDatabase();
    // Error texts are kept apart from the connection, so a failure can still be reported after the
    // detach.
    EXPECT_EQ(1, tlDBWin_getErrorTextW(buffer + 0, -1) ? 1 : 0);
}

TEST_F(DBWin, SQLErrorTextComposition)
{
    attachSample();
    ASSERT_EQ(-1, tlDBWin_processSQLW(u"DROP TABLE nothere"));
    WChar out[512];
    // The parts come in a fixed order: message, statement, server text. A part that is missing is
    // left out together with its heading.
    tlDBWin_getSQLErrorTextW(out, u"Error:  It failed", u"DROP TABLE nothere", -1);
    EXPECT_EQ(u"Error:  It failed\nThe following SQL statement could not be processed:\n\nDROP TABLE nothere\n"
              u"The database server returned the following error message:\n\n" +
                  errorText(-1),
              std::u16string(out));

    // Without a recorded text, message and statement only; the message's
    // own buffer may be the output.
    WChar same[512];
    std::u16string m = u"Only the message";
    std::copy(m.begin(), m.end(), same);
    // The copy above moves the characters only, so the terminator is added by hand.
    same[m.size()] = 0;
    // Output and message are the same buffer here, so the function must not clear or overwrite the
    // output before it has read the message.
    EXPECT_EQ(1, tlDBWin_getSQLErrorTextW(same, same, nullptr, 4711));
    EXPECT_EQ(u"Only the message\n", std::u16string(same));

    // Cut to 511 units.
    std::u16string longSql(700, u'x');
    tlDBWin_getSQLErrorTextW(out, nullptr, longSql.c_str(), 4711);
    // 511 units and the terminator fill the 512 the caller must provide. No size is passed, so a
    // smaller buffer would be overrun.
    EXPECT_EQ(511u, std::u16string(out).size());

    char narrow[600];
    std::string longMessage(700, 'y');
    EXPECT_EQ(1, tlDBWin_getSQLErrorTextA(narrow, longMessage.c_str(), "SELECT 1", 4711));
    // The buffer has 600 bytes and the result still stops at 511: the limit is fixed in the
    // function and does not follow the buffer.
    EXPECT_EQ(511u, std::strlen(narrow));
    tlDBWin_getSQLErrorTextA(narrow, "Msg", "SELECT 1", 4711);
    EXPECT_STREQ("Msg\nThe following SQL statement could not be processed:\n\nSELECT 1\n", narrow);
}

// The driver name is the one thing that changes from row to row; the database file stays the same
// SQLite file. In each row one test must answer 1 and the others 0.
TEST_F(DBWin, DriverTestsFollowTheDriverName)
{
    struct Case
    {
        const char* driver;
        // The one test that must recognise the name. "Client Access ODBC Driver (32-bit)" holds
        // the word Access and must still count as AS400, not as Microsoft Access.
        int (*test)();
    };
    const Case cases[] = {
        {"Microsoft Access Driver (*.mdb, *.accdb)", tlDBWin_driverIsMSAccess},
        {"SQL Server", tlDBWin_driverIsMSSQL},
        {"MySQL ODBC 8.0 Unicode Driver", tlDBWin_driverIsMySQL},
        {"Oracle in XE", tlDBWin_driverIsOracle},
        {"INFORMIX 3.30 32 BIT", tlDBWin_driverIsInformix},
        {"Microsoft Excel Driver (*.xls)", tlDBWin_driverIsMSExcel},
        {"Microsoft dBASE Driver (*.dbf)", tlDBWin_driverIsDBase},
        {"Microsoft Paradox Driver (*.db )", tlDBWin_driverIsMSParadox},
        {"Microsoft Text Driver (*.txt, *.csv)", tlDBWin_driverIsMSText},
        {"Microsoft Visual FoxPro Driver", tlDBWin_driverIsVisualFoxPro},
        {"Client Access ODBC Driver (32-bit)", tlDBWin_driverIsAS400},
        {"Sybase System 11", tlDBWin_driverIsSybase},
    };
    int (*all[])() = {tlDBWin_driverIsAS400,       tlDBWin_driverIsDBase,      tlDBWin_driverIsInformix,
                      tlDBWin_driverIsMSAccess,    tlDBWin_driverIsMSExcel,    tlDBWin_driverIsMSParadox,
                      tlDBWin_driverIsMSSQL,       tlDBWin_driverIsMSText,     tlDBWin_driverIsMySQL,
                      tlDBWin_driverIsOracle,      tlDBWin_driverIsPostgreSQL, tlDBWin_driverIsSybase,
                      tlDBWin_driverIsVisualFoxPro};
    std::string db = dbtest::newDatabase("drivers.db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        // The braces keep names with commas and parentheses together as one item value.
        std::u16string connect = u"DRIVER={" + wide(c.driver) + u"};Database=" + wide(db);
        // No detach between the rows: a new attach replaces the connection that is open.
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
        for (auto test : all)
            EXPECT_EQ(test == c.test ? 1 : 0, test());
    }
    // The tests compare with case.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW((u"DRIVER={sql server};Database=" + wide(db)).c_str()));
    // The attach accepts "{sql server}", but the test for "SQL Server" does not match it in lower
    // case.
    EXPECT_EQ(0, tlDBWin_driverIsMSSQL());
    tlDBWin_disconnectDatabase();
    // With no connection there is no driver name, so the answers fall back to 0.
    for (auto test : all)
        EXPECT_EQ(0, test());
}

TEST_F(DBWin, CatalogAndTableLookUp)
{
    EXPECT_EQ(0, tlDBWin_findTableW(u"t"));  // not connected
    WChar** names = nullptr;
    int count = -1;
    // Here 1 means success and 0 failure, the reverse of calls such as tlDBWin_processSQLW.
    EXPECT_EQ(0, tlDBWin_describeDatabaseW(&names, &count));
    attachSample();
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE \"Second Table\" (v TEXT)"));
    ASSERT_EQ(1, tlDBWin_describeDatabaseW(&names, &count));
    ASSERT_EQ(2, count);
    // The order of the catalog is not promised, so both orders are accepted.
    std::u16string both = std::u16string(names[0]) + u"|" + names[1];
    EXPECT_TRUE(both == u"Second Table|t" || both == u"t|Second Table") << std::string(both.begin(), both.end());
    // The array and its texts belong to the caller and must be freed with the count that was
    // returned, by the function of the same width.
    tlDBWin_freeStringsArrayW(names, count);
    char** narrow = nullptr;
    ASSERT_EQ(1, tlDBWin_describeDatabaseA(&narrow, &count));
    EXPECT_EQ(2, count);
    tlDBWin_freeStringsArrayA(narrow, count);

    // Names are compared without case but as a whole: "T" finds t, while "Second" does not find
    // "Second Table".
    EXPECT_EQ(1, tlDBWin_findTableW(u"T"));
    EXPECT_EQ(1, tlDBWin_findTableA("second table"));
    EXPECT_EQ(0, tlDBWin_findTableW(u"Second"));
    EXPECT_EQ(0, tlDBWin_findTableW(u""));
    EXPECT_EQ(0, tlDBWin_findTableW(nullptr));
    EXPECT_EQ(0, tlDBWin_findTableA(nullptr));
}

// Whether a SQLite table has a column with a default: the answer is kept
// while only statements on rows run, and asked again after any other
// statement (here one that adds a column with a default). No connection,
// or no such table: -1.
TEST_F(DBWin, TableDefaultsAreToldAndAskedAgainAfterAChange)
{
    EXPECT_EQ(-1, tlDBWin_tableHasDefaultsW(u"t"));
    EXPECT_EQ(0, tlDBWin_driverIsSQLite());
    attachSample();
    EXPECT_EQ(1, tlDBWin_driverIsSQLite());
    // A second table with a default shows that the answer is kept per table: this one gives 1
    // while t still gives 0.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE \"With Default\" (v TEXT DEFAULT 'none', w INTEGER)"));
    EXPECT_EQ(0, tlDBWin_tableHasDefaultsW(u"t"));
    EXPECT_EQ(1, tlDBWin_tableHasDefaultsW(u"With Default"));
    EXPECT_EQ(-1, tlDBWin_tableHasDefaultsW(u"missing"));
    EXPECT_EQ(-1, tlDBWin_tableHasDefaultsW(nullptr));
    // The leading blanks and the lower-case keyword must still count as a statement on rows, like
    // the UPDATE after it.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"  insert INTO t VALUES ('4', 4, 4)"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"UPDATE t SET n = 5 WHERE n = 4"));
    EXPECT_EQ(0, tlDBWin_tableHasDefaultsW(u"t"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"ALTER TABLE t ADD COLUMN y TEXT DEFAULT 'y'"));
    // An answer kept from before the ALTER would still be 0 here, and the new default would be
    // missed.
    EXPECT_EQ(1, tlDBWin_tableHasDefaultsW(u"t"));
}

TEST_F(DBWin, DescribingATableWithoutRowsGivesItsColumns)
{
    attachSample();
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE e (name VARCHAR(40) NOT NULL, size INTEGER)"));
    MS_sqlda columns;
    // Unlike the rows of the fetch tests, the descriptor is passed in without being zeroed: the
    // call fills it from scratch. It returns 0 for success.
    ASSERT_EQ(0, tlDBWin_describeTableW(&columns, u"e"));
    ASSERT_EQ(2, columns.numColumns);
    EXPECT_EQ(u"name", std::u16string(columns.name[0]));
    EXPECT_EQ(u"size", std::u16string(columns.name[1]));
    EXPECT_EQ(12, columns.type[0]);
    EXPECT_EQ(40, columns.precision[0]);
    // Without a row the value texts are still there, as empty texts, so a caller can read them
    // without testing for null.
    EXPECT_EQ(u"", std::u16string(columns.value[0]));
    tlDBWin_freeSQLDADescriptorW(&columns);

    // With rows the first row's values come along.
    ASSERT_EQ(0, tlDBWin_describeTableA(&columns, "t"));
    ASSERT_EQ(3, columns.numColumns);
    EXPECT_STREQ("007", columns.valueA[0]);
    tlDBWin_freeSQLDADescriptorA(&columns);

    EXPECT_EQ(-1, tlDBWin_describeTableW(&columns, u"nothere"));
    // After a failure the count is 0, so there is nothing to walk through.
    EXPECT_EQ(0, columns.numColumns);
    // A name that is not a plain identifier is quoted, never pasted.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE \"odd; name\" (v TEXT)"));
    ASSERT_EQ(0, tlDBWin_describeTableW(&columns, u"odd; name"));
    EXPECT_EQ(1, columns.numColumns);
    tlDBWin_freeSQLDADescriptorW(&columns);
    // The whole text is quoted as a single name. No table is called that, so the call fails, and
    // the next line checks that t was not dropped.
    EXPECT_EQ(-1, tlDBWin_describeTableW(&columns, u"t; DROP TABLE t"));
    EXPECT_EQ(1, tlDBWin_findTableW(u"t"));
}

// A name already in a complete quoted form passes through unchanged, a plain one stays bare, and
// anything else is put in double quotes with inner ones doubled: a"b becomes "a""b". 'a'b' has a
// single quote inside that is not doubled, so it is no quoted form and is quoted as a whole.
TEST_F(DBWin, IdentifiersAreKeptPlainOrQuoted)
{
    attachSample();
    struct Case
    {
        const char16_t* name;
        const char16_t* expected;
    };
    // The sample is SQLite, which reads "#1" in a bare name as a parameter:
    // names holding "#" are quoted there; other plain names stay bare.
    const Case cases[] = {
        {u"Table_1", u"Table_1"},       {u"Table_1#", u"\"Table_1#\""},
        {u"[my table]", u"[my table]"}, {u"\"my \"\"table\"\"\"", u"\"my \"\"table\"\"\""},
        {u"'my table'", u"'my table'"}, {u"my table", u"\"my table\""},
        {u"a\"b", u"\"a\"\"b\""},       {u"x]; DROP", u"\"x]; DROP\""},
        {u"'a'b'", u"\"'a'b'\""},
    };
    for (const Case& c : cases) {
        WChar out[64];
        ASSERT_EQ(0, tlDBWin_quoteIdentifierW(out, 64, c.name));
        EXPECT_EQ(std::u16string(c.expected), std::u16string(out));
    }
    WChar small[4];
    // "abcd" needs no quotes but takes 4 units and a terminator, one more than the buffer has. An
    // empty name is refused as well.
    EXPECT_EQ(0x8000, tlDBWin_quoteIdentifierW(small, 4, u"abcd"));
    EXPECT_EQ(0x8000, tlDBWin_quoteIdentifierW(small, 4, u""));

    // The rule is the connection's: once it is closed, "#" leaves a name bare.
    tlDBWin_disconnectDatabase();
    // This name came back in quotes while SQLite was attached, so a quoted text should not be kept
    // from one connection to the next.
    WChar out[64];
    ASSERT_EQ(0, tlDBWin_quoteIdentifierW(out, 64, u"Table_1#"));
    EXPECT_EQ(std::u16string(u"Table_1#"), std::u16string(out));
}

// A name that is the name itself (from the settings) is never taken for a
// quoted form: it keeps its brackets, quotes and backquotes.
TEST_F(DBWin, ANameItselfIsQuotedWhateverItLooksLike)
{
    attachSample();
    const struct
    {
        const char16_t* name;
        // For "x" with its quotes the expected text has three quotes at each end: the outer pair,
        // and each inner quote doubled.
        const char16_t* expected;
    } cases[] = {
        {u"Area", u"Area"},
        {u"[m2]", u"\"[m2]\""},
        {u"`x`", u"\"`x`\""},
        {u"\"x\"", u"\"\"\"x\"\"\""},
        {u"'x'", u"\"'x'\""},
        {u"Area[m2]", u"\"Area[m2]\""},
        {u"Table_1#", u"\"Table_1#\""},
    };
    for (const auto& c : cases) {
        WChar out[64];
        ASSERT_EQ(0, tlDBWin_quoteNameItselfW(out, 64, c.name));
        EXPECT_EQ(std::u16string(c.expected), std::u16string(out));
    }
    WChar small[4];
    // The quoted form takes 6 units and the terminator, so it does not fit into 4.
    EXPECT_EQ(0x8000, tlDBWin_quoteNameItselfW(small, 4, u"[m2]"));
    // The name goes in and comes back as it was given.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE names (\"[m2]\" TEXT, m2 TEXT)"));
    // The table has both [m2] and m2. SQLite reads a bare [m2] as the name m2, so a lost pair of
    // quotes would mix up the two columns; the different values make that visible.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO names (\"[m2]\", m2) VALUES ('bracketed', 'plain')"));
    EXPECT_EQ(dbtest::selectRows(u"SELECT \"[m2]\" FROM names"), (std::vector<std::u16string>{u"bracketed"}));
}

// The SQLite driver switches extension loading on for every database it
// opens: no statement may use it to load a library into the process,
// whatever spelling it gives the function, and neither may a view stored in
// the database.
TEST_F(DBWin, NoStatementLoadsALibraryIntoTheProcess)
{
    attachSample();
    // No such file exists, so a call that got through would fail too, but with the loader's
    // message. That is why the refusal text is checked and not just the status.
    std::u16string library = wide(dbtest::folder()) + u"/no-such-library";
    const std::u16string statements[] = {
        u"SELECT load_extension('" + library + u"')",
        u"SELECT LOAD_EXTENSION('" + library + u"', 'sqlite3_extension_init')",
        u"SELECT \"load_extension\" ('" + library + u"')",
    };
    const std::u16string refused = u"load_extension is not allowed: no statement may load a library.";
    for (const auto& statement : statements) {
        // The spellings differ in case, in the number of arguments, and in a quoted function name
        // with a blank before the parenthesis.
        EXPECT_EQ(-1, tlDBWin_processSQLW(statement.c_str())) << testSupport::utf8(statement);
        EXPECT_NE(std::u16string::npos, errorText(-1).find(refused)) << testSupport::utf8(errorText(-1));
    }
    // Creating the view succeeds because its SELECT does not run yet; the refusal comes when the
    // view is read.
    ASSERT_EQ(0, tlDBWin_processSQLW((u"CREATE VIEW loads AS SELECT load_extension('" + library + u"') AS x").c_str()));
    UInt16 id = 0;
    EXPECT_EQ(-1, tlDBWin_openCursorWithIDW(&id, u"SELECT x FROM loads"));
    EXPECT_NE(std::u16string::npos, errorText(-1).find(refused)) << testSupport::utf8(errorText(-1));
    // The driver's other functions still run.
    EXPECT_EQ(dbtest::selectRows(u"SELECT upper(a) FROM t WHERE n = 1"), (std::vector<std::u16string>{u"007"}));
}

TEST_F(DBWin, ConnectItemsAndPasswordMasks)
{
    // The buffer must hold a terminated text from the start, since items are appended to what is
    // there.
    WChar connect[128] = {0};
    ASSERT_EQ(0, tlDBWin_appendConnectItemW(connect, 128, u"DSN", u"plain"));
    // The value holds ";" and "}", so it is put in braces and the "}" is doubled; otherwise the
    // item would end at the first ";".
    ASSERT_EQ(0, tlDBWin_appendConnectItemW(connect, 128, u"FileDSN", u"/a;b/c}d.dsn"));
    EXPECT_EQ(u"DSN=plain;FileDSN={/a;b/c}}d.dsn}", std::u16string(connect));
    // The text already has 33 units, more than the 30 allowed here, so nothing more can be
    // appended.
    EXPECT_EQ(0x8000, tlDBWin_appendConnectItemW(connect, 30, u"X", u"y"));

    WChar masked[128];
    // The braces are followed when the end of a value is sought: {a;b} is masked as a whole, where
    // stopping at the first ";" would leave "b}" readable.
    tlDBWin_maskPasswordsW(masked, 128, u"DRIVER={x};UID=me;PWD=secret;Password={a;b};DATABASE=d");
    EXPECT_EQ(u"DRIVER={x};UID=me;PWD=****;Password=****;DATABASE=d", std::u16string(masked));
}

TEST_F(DBWin, EscapingTextValues)
{
    WChar out[64];
    // Quotes are doubled and line feeds dropped. No size is passed, so the caller needs room for
    // twice the length and a terminator.
    ASSERT_EQ(0, tlDBWin_escapeStringW(out, u"it's\nfine"));
    EXPECT_EQ(u"it''sfine", std::u16string(out));
    char narrow[64];
    ASSERT_EQ(0, tlDBWin_escapeStringA(narrow, "'\n'"));
    EXPECT_STREQ("''''", narrow);
    EXPECT_EQ(0x8000, tlDBWin_escapeStringW(out, nullptr));
    EXPECT_EQ(0x8000, tlDBWin_escapeStringA(nullptr, "x"));
}

TEST_F(DBWin, StatementsWithBoundValues)
{
    attachSample();
    // A null pointer binds NULL, which comes back as an empty text below. The quote and the
    // semicolon in the first value need no escaping, because the value never becomes part of the
    // statement.
    const WChar* values[] = {u"O'Brien; DROP TABLE t", u"9", nullptr};
    // One type for each value, in the order of the question marks.
    const Int16 types[] = {12, 4, 8};
    ASSERT_EQ(0, tlDBWin_processSQLParamsW(u"INSERT INTO t (a, n, x) VALUES (?, ?, ?)", values, types, 3));
    UInt16 id = 0;
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&id, u"SELECT a, x FROM t WHERE n = 9"));
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    ASSERT_EQ(1, tlDBWin_fetchRowByIDW(&row, id));
    EXPECT_EQ(u"O'Brien; DROP TABLE t", std::u16string(row.value[0]));
    EXPECT_EQ(u"", std::u16string(row.value[1]));
    tlDBWin_freeSQLDADescriptorW(&row);
    tlDBWin_closeCursorWithID(id);
    // A count of 1 without the arrays is refused before anything could be read through them.
    EXPECT_EQ(0x8000, tlDBWin_processSQLParamsW(u"SELECT ?", nullptr, nullptr, 1));
}

TEST_F(DBWin, StatementsWithoutAConnectionFail)
{
    UInt16 id = 0;
    // Without a connection the result is 0x8000; -1 is what a statement gives when the database
    // itself rejects it.
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithIDW(&id, u"SELECT 1"));
    EXPECT_EQ(0x8000, tlDBWin_processSQLW(u"SELECT 1"));
    EXPECT_EQ(0x8000, tlDBWin_processSQLW(nullptr));
    EXPECT_EQ(0, OpenDB());
    EXPECT_EQ(0, tlDBWin_isConnected());
    // The data source is one that attaches elsewhere in these tests; asking for the dialog is what
    // makes the call fail.
    EXPECT_EQ(0x8000, tlDBWin_attachDatabaseExtW(u"DSN=TrelvamondTest", TLDBWIN_OPEN_FORCEODBCDIALOG));
}

TEST_F(DBWin, ReadOnlyAttach)
{
    std::string file = dbtest::newDatabase("ro.db");
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE r (v TEXT)"));
    // The second attach closes the writable connection first, so the table made through it has to
    // be found in the file.
    ASSERT_EQ(0, tlDBWin_attachDatabaseExtW(dbtest::sqliteConnect(file).c_str(),
                                            TLDBWIN_OPEN_READONLY | TLDBWIN_OPEN_NOODBCDIALOG));
    EXPECT_EQ(1, tlDBWin_findTableW(u"r"));
}

// The first value a statement gives, as text.
std::u16string firstValue(const char16_t* select)
{
    // selectRows gives one text for each row, with the columns joined by "|"; for a statement with
    // a single column that is the value itself.
    std::vector<std::u16string> rows = dbtest::selectRows(select);
    return rows.empty() ? u"<no row>" : rows.front();
}

// F_OK asks for existence only, not for the right to read or write.
bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The file format bytes of a SQLite database header (offsets 18 and 19): 1
// for the rollback journal, 2 for the write-ahead log.
std::string formatBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    // Zeroed, so a missing or short file gives "0,0", which matches neither journal form.
    char bytes[20] = {};
    in.read(bytes, sizeof bytes);
    // Converted to int first, since to_string is meant to print the number of the byte.
    return std::to_string(int(bytes[18])) + "," + std::to_string(int(bytes[19]));
}

// A database attached for writing commits through a write-ahead log that
// is flushed at every commit (synchronous FULL, 2); at detach the log is
// copied into the database, which is a rollback-journal database again and
// holds every committed row.
TEST_F(DBWin, ASQLiteDatabaseCommitsThroughAFlushedLogAndIsPlainAgainAfterDetach)
{
    std::string file = dbtest::newDatabase("wal.db");
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()));
    EXPECT_EQ(u"wal", firstValue(u"PRAGMA journal_mode"));
    EXPECT_EQ(u"2", firstValue(u"PRAGMA synchronous"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE u (file TEXT, n INTEGER)"));
    ASSERT_EQ(0, tlDBWin_beginTransaction());
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO u VALUES ('a.dgn', 1)"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO u VALUES ('a.dgn', 2)"));
    ASSERT_EQ(0, tlDBWin_endTransaction(true));
    // The log file lies beside the database while the connection is open, which shows that the
    // commit went through it.
    EXPECT_TRUE(exists(file + "-wal"));

    tlDBWin_disconnectDatabase();
    EXPECT_FALSE(exists(file + "-wal"));
    // The header can be judged only after the detach, because the change back to the rollback
    // journal happens there.
    EXPECT_EQ("1,1", formatBytes(file));
    // Attached read-only, because an attach for writing would switch the database to the log again
    // and hide the state the detach left.
    ASSERT_EQ(0, tlDBWin_attachDatabaseExtW(dbtest::sqliteConnect(file).c_str(), TLDBWIN_OPEN_READONLY));
    EXPECT_EQ(u"delete", firstValue(u"PRAGMA journal_mode"));
    EXPECT_EQ((std::vector<std::u16string>{u"a.dgn|1", u"a.dgn|2"}), dbtest::selectRows(u"SELECT * FROM u"));
}

// A data source that names its journal or its flushing keeps them.
TEST_F(DBWin, AJournalOrFlushingNamedByTheDataSourceIsKept)
{
    const struct
    {
        // Appended to the connect string, hence the leading ";". Naming one of the two settings is
        // enough to leave both alone: with SyncPragma=FULL the journal stays "delete" and does not
        // become "wal".
        const char16_t* items;
        const char16_t* journal;
        const char16_t* synchronous;
    } cases[] = {
        {u";JournalMode=TRUNCATE", u"truncate", u"1"},  // the driver's own default flushing: NORMAL
        {u";SyncPragma=FULL", u"delete", u"2"},
        {u";SyncPragma=NORMAL", u"delete", u"1"},
    };
    for (const auto& c : cases) {
        std::string file = dbtest::newDatabase("named.db");
        ASSERT_EQ(0, tlDBWin_attachDatabaseW((dbtest::sqliteConnect(file) + c.items).c_str()));
        EXPECT_EQ(c.journal, firstValue(u"PRAGMA journal_mode")) << testSupport::utf8(c.items);
        EXPECT_EQ(c.synchronous, firstValue(u"PRAGMA synchronous")) << testSupport::utf8(c.items);
        tlDBWin_disconnectDatabase();
    }
}

// A process that ends without committing (a crash) loses only the
// transaction it had open: the committed one is read back by the next
// connection.
TEST_F(DBWin, ACrashLosesOnlyTheTransactionInProgress)
{
    std::string file = dbtest::newDatabase("crash.db");
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE u (file TEXT, n INTEGER)"));
    // The parent detaches before the fork, since a SQLite connection must not be carried over into
    // a child process.
    tlDBWin_disconnectDatabase();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The chain stops at the first step that fails. The b.dgn row is written inside a second
        // transaction that is still open when the child ends.
        bool written =
            tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()) == 0 && tlDBWin_beginTransaction() == 0 &&
            tlDBWin_processSQLW(u"INSERT INTO u VALUES ('a.dgn', 1)") == 0 && tlDBWin_endTransaction(true) == 0 &&
            tlDBWin_beginTransaction() == 0 && tlDBWin_processSQLW(u"INSERT INTO u VALUES ('b.dgn', 1)") == 0;
        // _exit skips destructors and exit handlers, so nothing in the child can commit or detach
        // on the way out. It also keeps the child from running the rest of the tests.
        _exit(written ? 0 : 1);  // no commit, no detach
    }
    int status = -1;
    // The parent waits until the child is gone; its locks on the database go with it.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));
    // The log left behind shows that no orderly detach took place, so the committed row has to be
    // recovered from it by the next attach.
    EXPECT_TRUE(exists(file + "-wal"));
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()));
    EXPECT_EQ((std::vector<std::u16string>{u"a.dgn|1"}), dbtest::selectRows(u"SELECT * FROM u"));
}

}  // namespace
