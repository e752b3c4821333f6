// The table functions of the ODBC layer: CREATE TABLE per driver, copies
// inside a database and between databases, reading and writing whole
// tables, dropping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlDBWin.h"
#include "tlDBWinTestEnv.h"

using dbtest::Column;
using testSupport::utf8;
using testSupport::wide;
// Checks the table functions against fresh SQLite files, some attached under the names of other
// drivers so that their SQL wording can be seen. A test attaches a file, builds tables by SQL or
// from descriptors, calls the function and reads the result back with selectRows. Error texts are
// compared as closely as results, since callers show them. Two kinds of failure are told apart
// throughout: -1 when the database or an attach fails, 0x8000 when the layer itself refuses the
// call or the data. Descriptors made or filled along the way belong to the test, which frees them.
typedef std::vector<std::u16string> Rows;

namespace {

// Attaching is left to the tests, because they need different drivers and files. TearDown
// disconnects whatever was attached last.
class DBWinTables : public ::testing::Test
{
protected:
    void SetUp() override { dbtest::folder(); }
    void TearDown() override { tlDBWin_disconnectDatabase(); }

    void attach(const char* driver, const char* file)
    {
        // newDatabase deletes an earlier file of that name, so a loop may attach the same name
        // again and still start empty.
        std::u16string connect = u"DRIVER={" + wide(driver) + u"};Database=" + wide(dbtest::newDatabase(file));
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
    }

    // The CREATE TABLE statement the generator writes for the descriptor:
    // the table is created once and the second attempt's error text names
    // the statement.
    std::u16string createStatement(MS_sqlda& columns, const char16_t* longText = nullptr)
    {
        // The table may be absent, so neither the status nor an error text is wanted.
        tlDBWin_dropTableW(u"gen", nullptr);
        WChar error[512] = {0};
        EXPECT_EQ(0, tlDBWin_createTableFromSqlData(u"gen", &columns, longText, error)) << utf8(error);
        // Has to fail, because the table now exists; the failure is what puts the statement into
        // the error text.
        EXPECT_NE(0, tlDBWin_createTableFromSqlData(u"gen", &columns, longText, error));
        std::u16string text(error);
        size_t from = text.find(u"Source SQL statement: '");
        size_t to = text.find(u"'\nState:");
        // Handing back the whole message makes the caller's comparison fail with the text in view.
        if (from == std::u16string::npos || to == std::u16string::npos)
            return u"<no statement in: " + text + u">";
        // Steps over the marker, which is 23 characters long with its opening quote. The statement
        // then runs up to the quote before "State:".
        from += 23;
        return text.substr(from, to - from);
    }

    // The sample table t (name VARCHAR 40, n INTEGER, x DOUBLE) with rows.
    void makeSample()
    {
        ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE t (name VARCHAR(40), n INTEGER, x DOUBLE PRECISION)"));
        ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO t VALUES ('one', 1, 1.5)"));
        // The doubled quote stores it's two, so copies of the sample also have to carry a quote
        // inside a value.
        ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO t VALUES ('it''s two', 2, 2.5)"));
    }
};

TEST_F(DBWinTables, CreateTableTypeWordsPerDriver)
{
    struct Case
    {
        const char* driver;
        int type;
        int precision;
        // Null leaves the choice of the long text word to the driver's rules.
        const char16_t* longText;
        const char16_t* expected;
    };
    // The pairs sit on both sides of a limit. At 255 a type 12 column stays VARCHAR(255); at 256
    // SQL Server goes over to TEXT and MySQL to LONGTEXT, and a given word such as CLOB is used.
    // SQLite keeps VARCHAR(300). For type 6, precision 15 is written as 53 while 40 is kept.
    const Case cases[] = {
        {"SQLite3", 12, 255, nullptr, u"VARCHAR(255)"},
        {"SQL Server", 12, 256, nullptr, u"TEXT"},
        {"MySQL ODBC 8.0 Unicode Driver", 12, 256, nullptr, u"LONGTEXT"},
        {"SQLite3", 12, 256, u"CLOB", u"CLOB"},
        {"SQL Server", 12, 255, u"CLOB", u"VARCHAR(255)"},
        {"Oracle in XE", 12, 300, nullptr, u"VARCHAR2(300)"},
        {"INFORMIX 3.30 32 BIT", 12, 300, nullptr, u"LVARCHAR(300)"},
        {"SQLite3", 12, 300, nullptr, u"VARCHAR(300)"},
        // Long text without a size: LONGTEXT keeps text as text on the
        // SQLite files behind the Access driver names.
        {"Microsoft Access Driver (*.mdb, *.accdb)", -10, 0, nullptr, u"LONGTEXT"},
        {"Microsoft Access Driver (*.mdb, *.accdb)", -1, 0, nullptr, u"TEXT"},
        {"Microsoft Access Driver (*.mdb, *.accdb)", 12, 300, nullptr, u"LONGTEXT"},
        {"SQLite3", 6, 15, nullptr, u"FLOAT(53)"},
        {"SQLite3", 6, 40, nullptr, u"FLOAT(40)"},
        {"SQLite3", 8, 15, nullptr, u"DOUBLE PRECISION"},
        {"Microsoft Excel Driver (*.xls)", 8, 15, nullptr, u"DOUBLE"},
        {"SQLite3", -7, 1, nullptr, u"BIT"},
        {"SQLite3", 10, 8, nullptr, u"TIME"},
        {"SQLite3", -2, 16, nullptr, u"BINARY(16)"},
        {"SQLite3", -3, 16, nullptr, u"VARBINARY(16)"},
    };
    for (const Case& c : cases) {
        // Names the driver, type and precision in a failure, as all cases share the same lines.
        SCOPED_TRACE(std::string(c.driver) + " " + std::to_string(c.type) + " " + std::to_string(c.precision));
        attach(c.driver, "types.db");
        MS_sqlda columns;
        dbtest::makeDescriptor(columns, {{u"v", c.type, c.precision, 0, 1, nullptr}});
        // The first case, for example, expects "CREATE TABLE gen (v VARCHAR(255));".
        EXPECT_EQ(u"CREATE TABLE gen (v " + std::u16string(c.expected) + u");", createStatement(columns, c.longText));
        // Needed on each turn: makeDescriptor zeroes the struct without freeing, so the old arrays
        // would be lost.
        tlDBWin_freeSQLDADescriptorW(&columns);
    }
}

TEST_F(DBWinTables, CreateTableColumnsSeparatorsAndNotNull)
{
    attach("SQLite3", "create.db");
    MS_sqlda columns;
    // With the skipped column first, the expected text also shows that no stray comma is left in
    // front of code.
    dbtest::makeDescriptor(columns, {{u"stamp", 93, 19, 0, 1, nullptr},  // ODBC 3 timestamp: left out
                                     {u"code", 1, 10, 0, 0, nullptr},
                                     {u"amount", 2, 10, 2, 1, nullptr},
                                     {u"dec", 3, 8, 3, 1, nullptr},
                                     {u"big", -5, 19, 0, 1, nullptr},
                                     {u"small", -6, 3, 0, 0, nullptr},
                                     {u"r", 7, 7, 0, 1, nullptr},
                                     {u"d", 9, 10, 0, 1, nullptr},
                                     {u"ts", 11, 19, 0, 1, nullptr},
                                     {u"w", -9, 20, 0, 1, nullptr},
                                     {u"odd name", 4, 10, 0, 1, nullptr}});
    // Precision and scale both appear for types 2 and 3, as in NUMERIC(10,2). A nullable of 0 adds
    // NOT NULL, and the name with a space is quoted.
    EXPECT_EQ(u"CREATE TABLE gen (code CHAR(10) NOT NULL, amount NUMERIC(10,2), dec DECIMAL(8,3), big INTEGER, "
              u"small SMALLINT NOT NULL, r REAL, d DATE, ts TIMESTAMP, w VARCHAR(20), \"odd name\" INTEGER);",
              createStatement(columns));
    tlDBWin_freeSQLDADescriptorW(&columns);

    // A not-nullable BIT column of the Excel driver stays without NOT NULL.
    attach("Microsoft Excel Driver (*.xls)", "excel.db");
    // The INTEGER column beside it does get NOT NULL, so the exception is tied to BIT and not to
    // the whole driver.
    dbtest::makeDescriptor(columns, {{u"flag", -7, 1, 0, 0, nullptr}, {u"n", 4, 10, 0, 0, nullptr}});
    EXPECT_EQ(u"CREATE TABLE gen (flag BIT, n INTEGER NOT NULL);", createStatement(columns));
    tlDBWin_freeSQLDADescriptorW(&columns);

    EXPECT_EQ(0x8000, tlDBWin_createTableFromSqlData(nullptr, &columns, nullptr, nullptr));
    EXPECT_EQ(0x8000, tlDBWin_createTableFromSqlData(u"x", nullptr, nullptr, nullptr));
}

TEST_F(DBWinTables, LongTextColumnsKeepTextAsText)
{
    // SQLite treats a column as text when its declared type contains TEXT, as LONGTEXT does. With
    // a numeric type, "007" would be stored as 7 and "1.50" as 1.5.
    attach("Microsoft Access Driver (*.mdb, *.accdb)", "longtext.db");
    MS_sqlda rows[2];
    dbtest::makeDescriptor(rows[0], {{u"memo", -10, 0, 0, 1, u"007"}, {u"notes", 12, 300, 0, 1, u"1.50"}});
    // The values are swapped against the first row, so both columns are tried with both texts.
    dbtest::makeDescriptor(rows[1], {{u"memo", -10, 0, 0, 1, u"1.50"}, {u"notes", 12, 300, 0, 1, u"007"}});
    WChar error[512] = {0};
    ASSERT_EQ(0, tlDBWin_writeEntireTable(u"lt", rows, 2, nullptr, error)) << utf8(error);
    EXPECT_EQ((Rows{u"007|1.50", u"1.50|007"}), dbtest::selectRows(u"SELECT memo, notes FROM lt"));
    for (auto& r : rows)
        tlDBWin_freeSQLDADescriptorW(&r);
}

TEST_F(DBWinTables, WritingRowsBindsValuesAndLeavesEmptyOnesOut)
{
    attach("SQLite3", "write.db");
    // The default makes a left-out column visible: an inserted empty string or NULL would not read
    // back as dflt.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE w (a VARCHAR(40) DEFAULT 'dflt', n INTEGER, x DOUBLE PRECISION)"));
    MS_sqlda rows[3];
    // Quote, line break and semicolon must arrive as plain text; pasted into the statement they
    // would end the literal early.
    dbtest::makeDescriptor(
        rows[0],
        {{u"a", 12, 40, 0, 1, u"it's\nhere; DROP TABLE w"}, {u"n", 4, 10, 0, 1, u"7"}, {u"x", 8, 15, 0, 1, u"2.5"}});
    // Only n has a value, so a falls back to dflt and x to NULL, which gives "dflt|8|".
    dbtest::makeDescriptor(rows[1],
                           {{u"a", 12, 40, 0, 1, u""}, {u"n", 4, 10, 0, 1, u"8"}, {u"x", 8, 15, 0, 1, nullptr}});
    dbtest::makeDescriptor(rows[2], {{u"a", 12, 40, 0, 1, u""}, {u"n", 4, 10, 0, 1, u""}, {u"x", 8, 15, 0, 1, u""}});
    WChar error[512] = {0};
    ASSERT_EQ(0, tlDBWin_writeEntireTable(u"w", rows, 3, nullptr, error)) << utf8(error);
    // The empty row gave no INSERT; empty values took the column's default.
    EXPECT_EQ((Rows{u"it's\nhere; DROP TABLE w|7|2.5", u"dflt|8|"}), dbtest::selectRows(u"SELECT a, n, x FROM w"));
    for (auto& r : rows)
        tlDBWin_freeSQLDADescriptorW(&r);

    // A numeric value that is not a number is refused, not pasted.
    dbtest::makeDescriptor(rows[0], {{u"a", 12, 40, 0, 1, u"x"}, {u"n", 4, 10, 0, 1, u"1); DELETE FROM w; --"}});
    EXPECT_EQ(0x8000, tlDBWin_writeEntireTable(u"w", rows, 1, nullptr, error));
    // The statement is shown with its placeholders; the refused value is named separately, with
    // its column.
    EXPECT_EQ(u"Error:  Couldn't insert into the table 'w'\nThe following SQL statement could not be processed:\n\n"
              u"INSERT INTO w (a, n) VALUES (?, ?);\nThe database server returned the following error message:\n\n"
              u"The value '1); DELETE FROM w; --' of the column 'n' is not a number.",
              std::u16string(error));
    // Still the two rows from before: nothing was added and nothing deleted.
    EXPECT_EQ(2u, dbtest::selectRows(u"SELECT a FROM w").size());
    tlDBWin_freeSQLDADescriptorW(&rows[0]);
}

TEST_F(DBWinTables, ReadingWholeTables)
{
    attach("SQLite3", "read.db");
    makeSample();
    MS_sqlda* rows = nullptr;
    // A value the function can't return as a count, so the check below proves that it was set.
    int count = -1;
    ASSERT_EQ(0, tlDBWin_readEntireTable(u"t", &rows, &count, nullptr));
    ASSERT_EQ(2, count);
    EXPECT_EQ(u"it's two", std::u16string(rows[1].value[0]));
    // Numbers arrive as text too, like the other values.
    EXPECT_EQ(u"2", std::u16string(rows[1].value[1]));
    // Takes the address of the pointer so that it can be reset to null, ready for the next read.
    EXPECT_EQ(0, tlDBWin_freeEntireTable(&rows, count));
    EXPECT_EQ(nullptr, rows);

    // An empty table: one descriptor with the columns only.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE e (k INTEGER, v TEXT)"));
    ASSERT_EQ(0, tlDBWin_readEntireTable(u"e", &rows, &count, nullptr));
    EXPECT_EQ(0, count);
    // Fatal, because the next lines read through the pointer.
    ASSERT_NE(nullptr, rows);
    EXPECT_EQ(2, rows[0].numColumns);
    EXPECT_EQ(u"v", std::u16string(rows[0].name[1]));
    // The count is 0 although one descriptor was allocated, so an empty result has to be freed as
    // well.
    tlDBWin_freeEntireTable(&rows, count);

    // A missing table: nothing read, no failure.
    ASSERT_EQ(0, tlDBWin_readEntireTable(u"missing", &rows, &count, nullptr));
    EXPECT_EQ(0, count);
    // A null pointer tells a missing table from an empty one; the count is 0 for both.
    EXPECT_EQ(nullptr, rows);
    EXPECT_EQ(0x8000, tlDBWin_freeEntireTable(nullptr, 0));
}

TEST_F(DBWinTables, CopyingInsideTheDatabase)
{
    attach("SQLite3", "copy.db");
    makeSample();
    WChar error[512] = {0};
    ASSERT_EQ(0, tlDBWin_copyTableW(u"t2", u"t", nullptr, error)) << utf8(error);
    EXPECT_EQ((Rows{u"one|1|1.5", u"it's two|2|2.5"}), dbtest::selectRows(u"SELECT * FROM t2"));
    // Copying again appends.
    ASSERT_EQ(0, tlDBWin_copyTable("t2", "t", nullptr, nullptr));
    EXPECT_EQ(4u, dbtest::selectRows(u"SELECT * FROM t2").size());

    // An empty source: the destination is created, nothing copied, 0.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE e (k INTEGER)"));
    ASSERT_EQ(0, tlDBWin_copyTableW(u"e2", u"e", nullptr, error));
    EXPECT_EQ(1, tlDBWin_findTableW(u"e2"));
    EXPECT_EQ(0u, dbtest::selectRows(u"SELECT * FROM e2").size());

    // A source that is not there: the describe fails and says so.
    EXPECT_EQ(-1, tlDBWin_copyTableW(u"t3", u"nothere", nullptr, error));
    // The 43 characters are the whole first line with its line break. The narrow check further
    // down compares 42, without it.
    EXPECT_EQ(u"Error:  Couldn't describe table 'nothere'.\n", std::u16string(error).substr(0, 43));
    EXPECT_EQ(0, tlDBWin_findTableW(u"t3"));

    // A source that cannot be counted into an existing destination: failure.
    EXPECT_EQ(-1, tlDBWin_copyTableW(u"t2", u"nothere", nullptr, error));
    EXPECT_EQ(0u,
              std::u16string(error).find(u"Error:  Couldn't read from database table 'nothere'.\nThe following "
                                         u"SQL statement could not be processed:\n\nSELECT COUNT (*) FROM nothere;"));

    // Narrow form of create-like.
    char narrowError[512] = {0};
    ASSERT_EQ(0, tlDBWin_createTableA("t4", "t", nullptr, narrowError));
    EXPECT_EQ(1, tlDBWin_findTableW(u"t4"));
    EXPECT_EQ(-1, tlDBWin_createTableA("t5", "nothere", nullptr, narrowError));
    EXPECT_EQ(0, std::strncmp(narrowError, "Error:  Couldn't describe table 'nothere'.", 42));
}

TEST_F(DBWinTables, DroppingTables)
{
    attach("SQLite3", "drop.db");
    makeSample();
    EXPECT_EQ(0, tlDBWin_dropTableW(u"t", nullptr));
    EXPECT_EQ(0, tlDBWin_findTableW(u"t"));
    WChar error[512] = {0};
    // The table is already gone, so the database itself reports the error, which the layer wraps
    // with the statement and the state.
    EXPECT_EQ(-1, tlDBWin_dropTableW(u"t", error));
    EXPECT_EQ(u"Error:  Couldn't drop table 't'\nThe database server returned the following error message:\n\n"
              u"no such table: t (1)\nSource SQL statement: 'DROP TABLE t;'\nState:S1000,Native:1,Origin:[SQLite]\n",
              std::u16string(error));
    // A null name is refused with 0x8000, not with the -1 of a failed drop.
    EXPECT_EQ(0x8000, tlDBWin_dropTableW(nullptr, error));
}

TEST_F(DBWinTables, CopyingBetweenDataSources)
{
    std::string sourceFile = dbtest::newDatabase("source.db");
    std::string destinationFile = dbtest::newDatabase("destination.db");
    std::u16string source = dbtest::sqliteConnect(sourceFile);
    std::u16string destination = dbtest::sqliteConnect(destinationFile);
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(source.c_str()));
    makeSample();
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE e (k INTEGER NOT NULL, v VARCHAR(20))"));
    // From here on statements go to the destination file.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(destination.c_str()));
    // Deliberately has other columns than the source's t, so rows could not simply be added to it.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE t (old TEXT)"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO t VALUES ('old row')"));

    WChar error[512] = {0};
    // An existing destination is replaced; the destination stays attached.
    ASSERT_EQ(0, tlDBWin_copyTableExtW(source.c_str(), u"t", destination.c_str(), u"t", nullptr, error)) << utf8(error);
    WChar active[256];
    // Compares the connect string in use with the destination's, since the copy has to attach both
    // databases in turn.
    tlDBWin_getActiveDatabaseW(active, nullptr);
    EXPECT_EQ(destination, std::u16string(active));
    EXPECT_EQ((Rows{u"one|1|1.5", u"it's two|2|2.5"}), dbtest::selectRows(u"SELECT * FROM t"));

    // An empty table: created with its columns, no rows.
    ASSERT_EQ(0, tlDBWin_copyTableExtW(source.c_str(), u"e", destination.c_str(), u"e copy", nullptr, error));
    MS_sqlda columns;
    ASSERT_EQ(0, tlDBWin_describeTableW(&columns, u"e copy"));
    EXPECT_EQ(2, columns.numColumns);
    tlDBWin_freeSQLDADescriptorW(&columns);

    // A source table that is not there leaves the destination alone.
    EXPECT_EQ(0x8000, tlDBWin_copyTableExtW(source.c_str(), u"nothere", destination.c_str(), u"t", nullptr, error));
    EXPECT_EQ(u"Error:  Couldn't read from database table 'nothere'.\nThe database server returned the following "
              u"error message:\n\nThe table 'nothere' does not exist.",
              std::u16string(error));
    // Attached by name, so the check doesn't depend on what the failed copy left attached.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(destination.c_str()));
    EXPECT_EQ(2u, dbtest::selectRows(u"SELECT * FROM t").size());

    // A failing row leaves an existing destination as it was.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(source.c_str()));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO e VALUES (1, 'a')"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE n (k INTEGER)"));
    // A good row goes in before the bad one, so the copy fails partway and the old contents of t
    // must still be there.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO n VALUES (1)"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO n VALUES ('abc')"));  // SQLite keeps it; no number
    EXPECT_EQ(0x8000, tlDBWin_copyTableExtW(source.c_str(), u"n", destination.c_str(), u"t", nullptr, error));
    EXPECT_EQ(0u, std::u16string(error).find(u"Error:  Couldn't insert into the table 't'"));
    EXPECT_EQ((Rows{u"one|1|1.5", u"it's two|2|2.5"}), dbtest::selectRows(u"SELECT * FROM t"));

    // A source that cannot be attached: the connect string is shown with
    // its password masked.
    EXPECT_EQ(
        -1, tlDBWin_copyTableExtW(u"DRIVER={None};UID=me;PWD=secret", u"t", destination.c_str(), u"t", nullptr, error));
    EXPECT_EQ(0u, std::u16string(error).find(u"Error:  Could not attach source database 'DRIVER={None};UID=me;"
                                             u"PWD=****'\nThe database server returned the following error message:"));
    // Searches the whole message, because the driver manager's part could repeat the password as
    // well.
    EXPECT_EQ(std::u16string::npos, std::u16string(error).find(u"secret"));
}

}  // namespace

// Cleaned table names keep "#" ("Site plan (3)" becomes "Site_plan_#3#").
// SQLite would read "#3" of a bare name as a parameter, so such a name is
// quoted in the statements the layer writes; it still names the same table.
TEST_F(DBWinTables, CleanedNamesWithHashWorkOnSQLite)
{
    attach("SQLite3", "hash.db");
    makeSample();
    WChar error[512] = {0};
    // The destination is new, so its CREATE TABLE and its INSERTs both have to cope with the name.
    ASSERT_EQ(0, tlDBWin_copyTableW(u"Site_plan_#3#", u"t", nullptr, error)) << utf8(error);
    EXPECT_EQ(1, tlDBWin_findTableW(u"Site_plan_#3#"));
    // A statement written by hand gets no help from the layer and must quote the name itself.
    EXPECT_EQ((Rows{u"one|1|1.5", u"it's two|2|2.5"}), dbtest::selectRows(u"SELECT * FROM \"Site_plan_#3#\""));
    EXPECT_EQ(0, tlDBWin_dropTableW(u"Site_plan_#3#", error)) << utf8(error);
    EXPECT_EQ(0, tlDBWin_findTableW(u"Site_plan_#3#"));
}
