// The database layer's statements, cursors and tables: the library's own
// CREATE TABLE generator, row inserts, deleting, dropping, copying,
// renaming, counting and describing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "mdlStringList.h"
#include "tlDB.h"
#include "tlDBWin.h"

using testSupport::utf8;
using testSupport::wide;
// Runs the table operations of the database layer against real databases: statements and cursors,
// the catalog, generated CREATE TABLE statements, inserts, deletes, copies and renames. Most tests
// attach a fresh SQLite file through a connect string, and the driver name in it selects the SQL
// dialect. Results are read back as rows of text and compared with the expected ones, together
// with the error text a failed call leaves. Two tests use a PostgreSQL server instead and are
// skipped when there is none. A descriptor filled by a call or a helper is freed before it is
// filled again.
typedef std::vector<std::u16string> Rows;

namespace {

// Disconnecting after each test also lets a test attach several times without closing in between.
class DBTables : public ::testing::Test
{
protected:
    void SetUp() override { dbtest::folder(); }
    void TearDown() override { tlDB_disconnectDatabase(); }

    // Attaches a fresh SQLite file through a connect string naming the
    // driver (DRIVER=<driver>, braced or not as given).
    void attach(const std::u16string& driverItem, const char* file)
    {
        // The driver text goes in unchanged, with or without braces, because the generator looks
        // at the beginning of this item when it chooses the column types.
        std::u16string connect = u"DRIVER=" + driverItem + u";Database=" + wide(dbtest::newDatabase(file));
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
    }

    // Three rows whose n runs from 1 to 3, which later counts and sort orders rely on.
    void makeSample()
    {
        ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE t (name VARCHAR(40), n INTEGER)"));
        ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO t VALUES ('one', 1)"));
        ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO t VALUES ('two', 2)"));
        ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO t VALUES ('three', 3)"));
    }

    // The statement of the library's generator: created once, and the
    // second attempt's message names it.
    std::u16string createStatement(MS_sqlda& columns)
    {
        // Removes a table left by an earlier call on the same connection; its result does not
        // matter, as there may be none.
        tlDB_dropTable(u"g", nullptr);
        TChar error[512] = {0};
        EXPECT_EQ(0, tlDB_createTableFromSqlData(u"g", &columns, error)) << utf8(error);
        // The table exists by now, so this attempt must fail, and its message carries the
        // generated SQL.
        EXPECT_EQ(-1, tlDB_createTableFromSqlData(u"g", &columns, error));
        std::u16string text(error);
        const std::u16string head = u"Error:  Couldn't create the table 'g' using the SQL statement:\n '";
        // A message of another form comes back in angle brackets, so the failed comparison shows
        // it. An empty message fails the first test, so back() is not reached for it.
        if (text.compare(0, head.size(), head) != 0 || text.back() != u'\'')
            return u"<" + text + u">";
        // Cuts off the heading and the closing apostrophe, hence the 1 taken from the remaining
        // length.
        return text.substr(head.size(), text.size() - head.size() - 1);
    }
};

// Covers the life of a cursor from opening to closing, the refusals for null input, and a
// statement with bound values.
TEST_F(DBTables, StatementsAndCursors)
{
    EXPECT_EQ(0x8000, tlDB_processSQL(nullptr));
    EXPECT_EQ(0x8000, tlDB_processSQL(u""));
    attach(u"{SQLite3}", "statements.db");
    makeSample();
    UInt16 id = 0;
    EXPECT_EQ(0x8000, tlDB_openCursorWithID(nullptr, u"SELECT 1"));
    EXPECT_EQ(0x8000, tlDB_openCursorWithID(&id, nullptr));
    ASSERT_EQ(0, tlDB_openCursorWithID(&id, u"SELECT name FROM t ORDER BY n"));
    MS_sqlda row;
    // The descriptor starts zeroed, because the first fetch receives it and a local structure
    // would otherwise hold indeterminate pointers.
    std::memset(&row, 0, sizeof row);
    std::vector<std::u16string> names;
    // A fetch returns 0 for each row and 1 when there are no more, which ends the loop after three
    // names.
    while (tlDB_fetchRowByID(&row, id) == 0)
        names.push_back(row.value[0]);
    EXPECT_EQ((Rows{u"one", u"two", u"three"}), names);
    EXPECT_EQ(1, tlDB_fetchRowByID(&row, id));
    // A null descriptor and a closed cursor also give 1, so a loop on the status ends in those
    // cases as it does after the last row.
    EXPECT_EQ(1, tlDB_fetchRowByID(nullptr, id));
    EXPECT_EQ(0, tlDB_closeCursorByID(id));
    // The first close gives up the id, and closing it again is refused.
    EXPECT_EQ(0x8000, tlDB_closeCursorByID(id));
    EXPECT_EQ(1, tlDB_fetchRowByID(&row, id));
    EXPECT_EQ(0, tlDB_freeSQLDADescriptor(&row));
    EXPECT_EQ(0x8000, tlDB_freeSQLDADescriptor(nullptr));

    // The values are bound to the question marks and not pasted into the statement, so the
    // apostrophe and the semicolon arrive as data.
    const TChar* values[] = {u"it's; new", u"4"};
    ASSERT_EQ(0, tlDB_processSQLParams(u"INSERT INTO t (name, n) VALUES (?, ?)", values, 2));
    EXPECT_EQ((Rows{u"it's; new"}), dbtest::selectRows(u"SELECT name FROM t WHERE n = 4"));
}

TEST_F(DBTables, CatalogCountsAndLookUps)
{
    attach(u"{SQLite3}", "catalog.db");
    makeSample();
    ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE \"my table\" (v TEXT)"));
    // The call creates the list and passes it to the caller, who has to destroy it.
    StringList* list = nullptr;
    ASSERT_EQ(0, tlDB_describeDatabase(&list));
    ASSERT_EQ(2, mdlStringList_size(list));
    EXPECT_EQ(6, mdlStringList_infoFieldCount(list));
    std::vector<std::u16string> names;
    for (int i = 0; i < 2; ++i) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        ASSERT_EQ(0, mdlStringList_getMember(&text, &info, list, i));
        names.push_back(text);
    }
    // Sorted so that the check does not depend on the order in which the catalog lists the tables.
    // The quoted name sorts first, as m comes before t.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((Rows{u"my table", u"t"}), names);
    mdlStringList_destroy(list);
    EXPECT_EQ(0x8000, tlDB_describeDatabase(nullptr));

    // The look-up ignores case: the table was created as t.
    EXPECT_TRUE(tlDB_findTable(u"T"));
    EXPECT_FALSE(tlDB_findTable(u"nothere"));
    EXPECT_EQ(3, tlDB_getNumTableRows(u"t"));
    // An empty table gives 0 while a missing one gives -1, so callers must not treat the two
    // alike. The name with a blank is passed without quotes.
    EXPECT_EQ(0, tlDB_getNumTableRows(u"my table"));
    EXPECT_EQ(-1, tlDB_getNumTableRows(u"nothere"));
    EXPECT_EQ(-1, tlDB_getNumTableRows(nullptr));

    // A name with a blank is described in its first quoted form that works.
    MS_sqlda columns;
    ASSERT_EQ(0, tlDB_describeTable(&columns, u"my table"));
    EXPECT_EQ(u"v", std::u16string(columns.name[0]));
    // The descriptor is used again for the next table, so what the first describe put in it has to
    // be released first.
    tlDB_freeSQLDADescriptor(&columns);
    ASSERT_EQ(0, tlDB_describeTable(&columns, u"t"));
    EXPECT_EQ(2, columns.numColumns);
    tlDB_freeSQLDADescriptor(&columns);
    EXPECT_EQ(-1, tlDB_describeTable(&columns, u"no table"));
    EXPECT_EQ(0x8000, tlDB_describeTable(nullptr, u"t"));

    tlDB_disconnectDatabase();
    // Without a connection the call is refused, which differs from a database that has no tables.
    EXPECT_EQ(0x8000, tlDB_describeDatabase(&list));
}

// Compares the generated statement for several driver names. The type of a column depends on the
// driver, its ODBC type number and its precision, while the file behind it remains SQLite, which
// accepts these type names.
TEST_F(DBTables, TheLibrarysCreateTableGenerator)
{
    // The SQL Server class (DRIVER item without braces): a not-nullable
    // FLOAT of precision 15 and a nullable VARCHAR of 300, separated by a
    // comma without a blank; the statement ends with ")".
    attach(u"SQL Server", "gen-mssql.db");
    MS_sqlda columns;
    // An entry gives the column's name, ODBC type number, precision, scale, whether it may be
    // null, and a value. Type 6 is FLOAT and 12 is VARCHAR.
    dbtest::makeDescriptor(columns, {{u"f", 6, 15, 0, 0, nullptr}, {u"v", 12, 300, 0, 1, nullptr}});
    EXPECT_EQ(u"CREATE TABLE g (f FLOAT(53) NOT NULL,v TEXT)", createStatement(columns));

    // In braces the driver matches none of the begins-with tests.
    attach(u"{SQL Server}", "gen-braced.db");
    // Compared with the unbraced driver name only the long text column changes: VARCHAR(300) stays
    // instead of becoming TEXT.
    EXPECT_EQ(u"CREATE TABLE g (f FLOAT(53) NOT NULL,v VARCHAR(300))", createStatement(columns));
    tlDB_freeSQLDADescriptor(&columns);

    // One text column of type VARCHAR per driver, so the expected type is all that varies in the
    // statement.
    struct Case
    {
        const char16_t* driver;
        int precision;
        const char16_t* expected;
    };
    // The three SQLite3 entries vary the precision: 300 and 255 are written out as they are, and 0
    // gives TEXT because there is no length to write.
    const Case cases[] = {
        {u"{Microsoft Access Driver (*.mdb, *.accdb)}", 300, u"LONGTEXT"},  // Access: anywhere in the name
        {u"MySQL ODBC 8.0 Unicode Driver", 300, u"LONGTEXT"},
        {u"Oracle in XE", 300, u"VARCHAR2(300)"},
        {u"INFORMIX 3.30 32 BIT", 300, u"LVARCHAR(300)"},
        {u"SQLite3", 300, u"VARCHAR(300)"},
        {u"SQLite3", 255, u"VARCHAR(255)"},
        {u"SQLite3", 0, u"TEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.driver));
        // Attaching anew replaces the connection of the previous case, and with it the driver name
        // the generator sees.
        attach(c.driver, "gen-case.db");
        dbtest::makeDescriptor(columns, {{u"v", 12, c.precision, 0, 1, nullptr}});
        EXPECT_EQ(u"CREATE TABLE g (v " + std::u16string(c.expected) + u")", createStatement(columns));
        tlDB_freeSQLDADescriptor(&columns);
    }

    // Every type the generator knows; others (LONGVARCHAR, BIT, BIGINT,
    // ODBC 3 dates) are left out, also as the first column.
    attach(u"SQLite3", "gen-all.db");
    // The first entry is one that is left out, so a comma placed by column position instead of by
    // columns written would give "(,c".
    dbtest::makeDescriptor(columns, {{u"lv", -1, 0, 0, 1, nullptr},
                                     {u"c", 1, 4, 0, 0, nullptr},
                                     {u"nu", 2, 10, 2, 1, nullptr},
                                     {u"de", 3, 9, 3, 1, nullptr},
                                     {u"i", 4, 10, 0, 1, nullptr},
                                     {u"s", 5, 5, 0, 1, nullptr},
                                     {u"r", 7, 7, 0, 1, nullptr},
                                     {u"d", 8, 15, 0, 1, nullptr},
                                     {u"bit", -7, 1, 0, 1, nullptr},
                                     {u"day", 9, 10, 0, 1, nullptr},
                                     {u"tm", 10, 8, 0, 1, nullptr},
                                     {u"ts", 11, 19, 0, 1, nullptr},
                                     {u"big", -5, 19, 0, 1, nullptr},
                                     {u"b", -2, 16, 0, 1, nullptr},
                                     {u"vb", -3, 16, 0, 1, nullptr},
                                     {u"t93", 93, 19, 0, 1, nullptr}});
    // Precision and scale are written for NUMERIC and DECIMAL, 10 and 2 giving NUMERIC(10,2), and
    // a length for CHAR and the binary types. INTEGER, SMALLINT, REAL and the date types ignore
    // their precision.
    EXPECT_EQ(u"CREATE TABLE g (c CHAR(4) NOT NULL,nu NUMERIC(10,2),de DECIMAL(9,3),i INTEGER,s SMALLINT,r REAL,"
              u"d DOUBLE PRECISION,day DATE,tm TIME,ts TIMESTAMP,b BINARY(16),vb VARBINARY(16))",
              createStatement(columns));
    tlDB_freeSQLDADescriptor(&columns);
    EXPECT_EQ(0x8000, tlDB_createTableFromSqlData(nullptr, &columns, nullptr));
    EXPECT_EQ(0x8000, tlDB_createTableFromSqlData(u"g", nullptr, nullptr));
}

// Values arrive as text and are treated by column type: text is kept as data, a number must read
// as one, and an empty text has its own meaning for numbers and dates.
TEST_F(DBTables, InsertingRowsFromADescriptor)
{
    attach(u"{SQLite3}", "insert.db");
    ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE r (c CHAR(20), v VARCHAR(40), n INTEGER, x DOUBLE PRECISION, d DATE)"));
    MS_sqlda row;
    // The second value looks like the end of a statement, and the first contains an apostrophe;
    // both must be stored unchanged.
    dbtest::makeDescriptor(row, {{u"c", 1, 20, 0, 1, u"O'Brien"},
                                 {u"v", 12, 40, 0, 1, u"a, b); DROP TABLE r; --"},
                                 {u"n", 4, 10, 0, 1, u""},
                                 {u"x", 8, 15, 0, 1, u" 2.5e1 "},
                                 {u"d", 9, 10, 0, 1, u""}});
    TChar error[512] = {0};
    ASSERT_EQ(0, tlDB_insertRowBySqlData(&row, u"r", error)) << utf8(error);
    // Columns are joined by a bar. The empty INTEGER became 0, " 2.5e1 " was read as 25.0 despite
    // its blanks, and the empty DATE at the end is null, as the next check confirms.
    EXPECT_EQ((Rows{u"O'Brien|a, b); DROP TABLE r; --|0|25.0|"}), dbtest::selectRows(u"SELECT * FROM r"));
    EXPECT_EQ((Rows{u"1"}), dbtest::selectRows(u"SELECT COUNT(*) FROM r WHERE d IS NULL"));
    tlDB_freeSQLDADescriptor(&row);

    // A numeric value that does not read as a number is refused.
    dbtest::makeDescriptor(row, {{u"c", 1, 20, 0, 1, u"x"}, {u"n", 4, 10, 0, 1, u"0 OR 1=1"}});
    // The value begins with a digit but does not read as a number to its end, so the insert is
    // refused with 0x8000.
    EXPECT_EQ(0x8000, tlDB_insertRowBySqlData(&row, u"r", error));
    EXPECT_EQ(u"Error:  Couldn't insert into table 'r'\n\nThe database server returned the following error message:\n\n"
              u"The value '0 OR 1=1' of the column 'n' is not a number.",
              std::u16string(error));
    // The one row from the first insert is still the only one, so the refused call wrote nothing.
    EXPECT_EQ(1u, dbtest::selectRows(u"SELECT * FROM r").size());
    // A database error: the message alone (its status is negative).
    tlDB_freeSQLDADescriptor(&row);
    dbtest::makeDescriptor(row, {{u"c", 1, 20, 0, 1, u"x"}});
    EXPECT_EQ(-1, tlDB_insertRowBySqlData(&row, u"nothere", error));
    EXPECT_EQ(u"Error:  Couldn't insert into table 'nothere'", std::u16string(error));
    EXPECT_EQ(0x8000, tlDB_insertRowBySqlData(nullptr, u"r", error));
    EXPECT_EQ(0x8000, tlDB_insertRowBySqlData(&row, nullptr, error));
    tlDB_freeSQLDADescriptor(&row);
}

// Clears rows, then drops a column, then the table; each step works on what the one before left.
TEST_F(DBTables, DeletingAndDropping)
{
    attach(u"{SQLite3}", "delete.db");
    makeSample();
    TChar error[512] = {0};
    // The condition is passed with its WHERE keyword, as it is added to the statement. One of the
    // three rows has n = 2, so two remain.
    ASSERT_EQ(0, tlDB_deleteTable(u"t", u"WHERE n = 2", error));
    EXPECT_EQ(2, tlDB_getNumTableRows(u"t"));
    // A null condition removes the remaining rows but keeps the table, which the next steps still
    // need.
    ASSERT_EQ(0, tlDB_deleteTable(u"t", nullptr, error));
    EXPECT_EQ(0, tlDB_getNumTableRows(u"t"));
    EXPECT_EQ(-1, tlDB_deleteTable(u"nothere", nullptr, error));
    EXPECT_EQ(u"Error:  Couldn't clear table 'nothere'", std::u16string(error));
    EXPECT_EQ(0x8000, tlDB_deleteTable(nullptr, nullptr, error));

    ASSERT_EQ(0, tlDB_dropColumnFromTable(u"t", u"n", error)) << utf8(error);
    MS_sqlda columns;
    ASSERT_EQ(0, tlDB_describeTable(&columns, u"t"));
    // Of the two columns name and n, name is left.
    EXPECT_EQ(1, columns.numColumns);
    tlDB_freeSQLDADescriptor(&columns);
    EXPECT_EQ(-1, tlDB_dropColumnFromTable(u"t", u"zz", error));
    EXPECT_EQ(u"Error:  Couldn't drop column 'zz' from table 't'", std::u16string(error));
    EXPECT_EQ(0x8000, tlDB_dropColumnFromTable(u"t", nullptr, error));

    ASSERT_EQ(0, tlDB_dropTable(u"t", error));
    EXPECT_FALSE(tlDB_findTable(u"t"));
    // Dropping a missing table is an error with a message, so a caller that does not mind has to
    // ignore the status, as createStatement does.
    EXPECT_EQ(-1, tlDB_dropTable(u"t", error));
    EXPECT_EQ(u"Error:  Couldn't drop table 't'", std::u16string(error));
    EXPECT_EQ(0x8000, tlDB_dropTable(nullptr, error));
}

TEST_F(DBTables, CopyingAndRenaming)
{
    attach(u"{SQLite3}", "rename.db");
    makeSample();
    TChar error[512] = {0};
    // The new name comes first and the source second. The name with a blank is passed unquoted.
    ASSERT_EQ(0, tlDB_copyTable(u"t copy", u"t", nullptr, error));
    EXPECT_EQ(3, tlDB_getNumTableRows(u"t copy"));
    EXPECT_EQ(-1, tlDB_copyTable(u"x", u"nothere", nullptr, error));
    EXPECT_EQ(u"Error:  Couldn't copy table 'nothere' to 'x'", std::u16string(error));

    // No RENAME TABLE here: ALTER TABLE renames it.
    ASSERT_EQ(0, tlDB_renameTable(u"renamed", u"t", nullptr, error)) << utf8(error);
    EXPECT_FALSE(tlDB_findTable(u"t"));
    EXPECT_EQ((Rows{u"one|1", u"two|2", u"three|3"}), dbtest::selectRows(u"SELECT * FROM renamed ORDER BY n"));

    // When the copy does not hold just the old rows, the old table stays.
    EXPECT_EQ(0x8000, tlDB_renameTable(u"renamed", u"t copy", nullptr, error));
    EXPECT_TRUE(tlDB_findTable(u"t copy"));
    EXPECT_EQ(u"Error:  Couldn't rename table 't copy' to 'renamed'\n\nThe database server returned the following "
              u"error message:\n\nThe copy 'renamed' holds 6 rows where 't copy' holds 3; 't copy' was kept.",
              std::u16string(error));
    EXPECT_EQ(0x8000, tlDB_renameTable(nullptr, u"again", nullptr, error));
}

// The server accepts other quoting than SQLite and keeps its tables between runs, so the test
// tries names with a blank there and cleans up by itself.
TEST_F(DBTables, PostgreSQLDescribesQuotedNamesAndRenames)
{
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    // An empty connect text means that no server is available, and the reason is shown with the
    // skip.
    if (server.connect().empty())
        GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
    // Tables of a run that stopped early would make CREATE TABLE or the rename fail. The results
    // are ignored, since there is usually nothing to drop.
    tlDB_processSQL(u"DROP TABLE IF EXISTS \"site plan\"");
    tlDB_processSQL(u"DROP TABLE IF EXISTS plan_new");
    ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE \"site plan\" (code VARCHAR(10), n INTEGER)"));
    ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO \"site plan\" VALUES ('A', 1), ('B', 2)"));

    // The server rejects [site plan]; the double-quoted form works.
    MS_sqlda columns;
    ASSERT_EQ(0, tlDB_describeTable(&columns, u"site plan"));
    EXPECT_EQ(2, columns.numColumns);
    tlDB_freeSQLDADescriptor(&columns);
    // All three fail for a missing table: the status (and text) of the last,
    // the apostrophe form.
    EXPECT_EQ(-1, tlDB_describeTable(&columns, u"no plan"));
    WChar text[1024];
    // The text recorded under -1 is that of the latest failure, so it shows which quoted form was
    // tried last.
    ASSERT_EQ(1, tlDBWin_getErrorTextExW(text, 1024, -1));
    EXPECT_NE(std::u16string::npos, std::u16string(text).find(u"'no plan'")) << utf8(text);

    EXPECT_EQ(2, tlDB_getNumTableRows(u"site plan"));
    TChar error[512] = {0};
    // The old name needs quotes on this server and the new one does not, so the rename has to
    // handle both in one call.
    ASSERT_EQ(0, tlDB_renameTable(u"plan_new", u"site plan", nullptr, error)) << utf8(error);
    EXPECT_FALSE(tlDB_findTable(u"site plan"));
    EXPECT_EQ(2, tlDB_getNumTableRows(u"plan_new"));

    MS_sqlda row;
    // The apostrophe in the value must survive the insert on this server too.
    dbtest::makeDescriptor(row, {{u"code", 12, 10, 0, 1, u"C'3"}, {u"n", 4, 10, 0, 1, u"3"}});
    ASSERT_EQ(0, tlDB_insertRowBySqlData(&row, u"plan_new", error)) << utf8(error);
    tlDB_freeSQLDADescriptor(&row);
    EXPECT_EQ((Rows{u"C'3"}), dbtest::selectRows(u"SELECT code FROM plan_new WHERE n = 3"));
    ASSERT_EQ(0, tlDB_deleteTable(u"plan_new", u"WHERE n < 3", error));
    // Of the rows with n 1, 2 and 3 the condition removes the first two.
    EXPECT_EQ(1, tlDB_getNumTableRows(u"plan_new"));
    EXPECT_EQ(0, tlDB_dropTable(u"plan_new", error));
}

// USER is a reserved word in PostgreSQL and names the current user when unquoted. The rename has
// to keep the column of that name and its contents.
TEST_F(DBTables, PostgreSQLRenamesATableWithAReservedColumnName)
{
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    if (server.connect().empty())
        GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
    tlDB_processSQL(u"DROP TABLE IF EXISTS _Table_Kerbs");
    tlDB_processSQL(u"DROP TABLE IF EXISTS iTable_Kerbs");
    // The table names are not quoted, so PostgreSQL stores them in lower case, and later look-ups
    // with capitals must still find them.
    ASSERT_EQ(0, tlDB_processSQL(u"CREATE TABLE _Table_Kerbs (Report_Number INTEGER, \"User\" VARCHAR(255))"));
    ASSERT_EQ(0, tlDB_processSQL(u"INSERT INTO _Table_Kerbs VALUES (1, 'Ann'), (2, 'Bob')"));
    TChar error[512] = {0};
    ASSERT_EQ(0, tlDB_renameTable(u"iTable_Kerbs", u"_Table_Kerbs", nullptr, error)) << utf8(error);
    EXPECT_FALSE(tlDB_findTable(u"_Table_Kerbs"));
    // Ann and Bob in the result show that the column's own values were carried over and not the
    // name of the connected user.
    EXPECT_EQ((Rows{u"1|Ann", u"2|Bob"}),
              dbtest::selectRows(u"SELECT Report_Number, \"User\" FROM iTable_Kerbs ORDER BY Report_Number"));
    EXPECT_EQ(0, tlDB_dropTable(u"iTable_Kerbs", error));
}

}  // namespace
