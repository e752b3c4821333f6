// The main statements of the ODBC layer against a real PostgreSQL server
// (started on loopback for the test; skipped when none can be started).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tlDBWin.h"
#include "tlDBWinTestEnv.h"

using testSupport::utf8;
using testSupport::wide;
// Takes the ODBC layer through a table's life on PostgreSQL: write, look up, describe, read by
// cursor, copy and drop, then copies a table from SQLite to the server and back. The fixture
// attaches the server before a test and disconnects after it. Statements go to whichever database
// is attached at the moment, and a copy between databases changes that, so the order of attaches
// and copies matters. The server is shared by the tests of the process, so they drop the tables
// they make there.
typedef std::vector<std::u16string> Rows;

namespace {

// When SetUp skips, the test body is not run but TearDown still is, so the disconnect also happens
// with nothing attached here.
class DBWinPostgres : public ::testing::Test
{
protected:
    // Kept for the test that switches to SQLite and has to name the server again.
    std::u16string connect;

    void SetUp() override
    {
        dbtest::folder();
        const dbtest::Postgres& server = dbtest::Postgres::instance();
        if (server.connect().empty())
            GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
        connect = server.connect();
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
    }
    void TearDown() override { tlDBWin_disconnectDatabase(); }
};

TEST_F(DBWinPostgres, AttachCreateInsertCursorDescribeDrop)
{
    EXPECT_EQ(1, tlDBWin_driverIsPostgreSQL());
    char driver[256];
    ASSERT_EQ(0, tlDBWin_getDriverName(driver));
    // The name comes back with the braces of the connect string.
    EXPECT_STREQ("{PostgreSQL ANSI}", driver);

    // Clears a leftover table, so that the write below creates pg_main from the descriptors, with
    // their types and NOT NULL.
    tlDBWin_processSQLW(u"DROP TABLE IF EXISTS pg_main");
    MS_sqlda rows[2];
    // The values show what each type does to its text: "007" in the text column must keep its
    // zeros, while "1.50" in the numeric column x comes back as 1.5.
    dbtest::makeDescriptor(rows[0], {{u"name", 12, 40, 0, 0, u"O'Brien; --"},
                                     {u"notes", -1, 8190, 0, 1, u"007"},
                                     {u"n", 4, 10, 0, 1, u"42"},
                                     {u"x", 8, 15, 0, 1, u"1.50"},
                                     {u"flag", -7, 1, 0, 1, u"1"},
                                     {u"day", 9, 10, 0, 1, u"2024-02-29"},
                                     {u"stamp", 11, 19, 0, 1, u"2024-02-29 13:14:15"}});
    // Here the text column gets "1.50", which must stay as it is. The empty strings and the null
    // pointer both end as NULL.
    dbtest::makeDescriptor(rows[1], {{u"name", 12, 40, 0, 0, u"second"},
                                     {u"notes", -1, 8190, 0, 1, u"1.50"},
                                     {u"n", 4, 10, 0, 1, u""},
                                     {u"x", 8, 15, 0, 1, nullptr},
                                     {u"flag", -7, 1, 0, 1, u"0"},
                                     {u"day", 9, 10, 0, 1, u""},
                                     {u"stamp", 11, 19, 0, 1, u""}});
    WChar error[512] = {0};
    ASSERT_EQ(0, tlDBWin_writeEntireTable(u"pg_main", rows, 2, nullptr, error)) << utf8(error);
    for (auto& r : rows)
        tlDBWin_freeSQLDADescriptorW(&r);
    // Written as pg_main and looked up in capitals: the lookup ignores case.
    EXPECT_EQ(1, tlDBWin_findTableW(u"PG_MAIN"));

    // NULL is fetched as empty text, not as a null pointer, so the second row ends in four bars:
    // "second|1.50" and then n, x, day and stamp with nothing in them.
    EXPECT_EQ((Rows{u"O'Brien; --|007|42|1.5|2024-02-29|2024-02-29 13:14:15", u"second|1.50||||"}),
              dbtest::selectRows(u"SELECT name, notes, n, x, day, stamp FROM pg_main ORDER BY name"));

    MS_sqlda columns;
    ASSERT_EQ(0, tlDBWin_describeTableW(&columns, u"pg_main"));
    // Fatal on a mismatch, since the checks below index into the column arrays.
    ASSERT_EQ(7, columns.numColumns);
    EXPECT_EQ(u"name", std::u16string(columns.name[0]));
    EXPECT_EQ(0, columns.nullable[0]);  // NOT NULL came through
    EXPECT_EQ(1, columns.nullable[1]);
    EXPECT_EQ(4, columns.type[2]);
    tlDBWin_freeSQLDADescriptorW(&columns);

    // Three cursors at most, on a server too.
    UInt16 id[4];
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&id[i], u"SELECT name FROM pg_main"));
    // The limit is the layer's own: the refusal is 0x8000, not a negative database error.
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithIDW(&id[3], u"SELECT name FROM pg_main"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(1, tlDBWin_closeCursorWithID(id[i]));

    // Copy inside the database, then drop.
    ASSERT_EQ(0, tlDBWin_copyTableW(u"pg_copy", u"pg_main", nullptr, error)) << utf8(error);
    EXPECT_EQ(2u, dbtest::selectRows(u"SELECT * FROM pg_copy").size());
    EXPECT_EQ(0, tlDBWin_dropTableW(u"pg_copy", error));
    EXPECT_EQ(0, tlDBWin_findTableW(u"pg_copy"));
    EXPECT_EQ(-1, tlDBWin_dropTableW(u"pg_copy", error));
    // Position 0 means the message begins with this text; what follows it is left open.
    EXPECT_EQ(0u,
              std::u16string(error).find(u"Error:  Couldn't drop table 'pg_copy'\nThe database server returned "
                                         u"the following error message:\n\nERROR: table \"pg_copy\" does not exist"));
    EXPECT_EQ(0, tlDBWin_dropTableW(u"pg_main", error));
}

TEST_F(DBWinPostgres, CopyingBetweenSQLiteAndPostgreSQL)
{
    std::u16string sqlite = dbtest::sqliteConnect(dbtest::newDatabase("pgcopy.db"));
    // Takes the place of the server connection made in SetUp, so the statements below fill the
    // SQLite file.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(sqlite.c_str()));
    // SQL written by hand has to quote a name with a space. The table functions below take the
    // bare name.
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE \"Site plan\" (code VARCHAR(10), txt TEXT, n INTEGER)"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO \"Site plan\" VALUES ('A1', '007', 1)"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"INSERT INTO \"Site plan\" VALUES ('B''2', 'x\ny', 2)"));
    WChar error[512] = {0};
    ASSERT_EQ(0, tlDBWin_copyTableExtW(sqlite.c_str(), u"Site plan", connect.c_str(), u"Site plan", nullptr, error))
        << utf8(error);
    // The copy leaves its destination attached, so the SELECT below reads the server.
    EXPECT_EQ(1, tlDBWin_driverIsPostgreSQL());
    EXPECT_EQ((Rows{u"A1|007|1", u"B'2|x\ny|2"}), dbtest::selectRows(u"SELECT * FROM \"Site plan\" ORDER BY n"));
    // Again: the existing table is replaced, not appended to.
    ASSERT_EQ(0, tlDBWin_copyTableExtW(sqlite.c_str(), u"Site plan", connect.c_str(), u"Site plan", nullptr, error))
        << utf8(error);
    // Two rows, where appending would give four.
    EXPECT_EQ(2u, dbtest::selectRows(u"SELECT * FROM \"Site plan\"").size());
    // And back into a new SQLite table.
    ASSERT_EQ(0, tlDBWin_copyTableExtW(connect.c_str(), u"Site plan", sqlite.c_str(), u"back", nullptr, error))
        << utf8(error);
    EXPECT_EQ((Rows{u"A1|007|1", u"B'2|x\ny|2"}), dbtest::selectRows(u"SELECT * FROM back ORDER BY n"));
    // The copy back left SQLite attached. Without this the drop would hit the SQLite table of the
    // same name and leave the server's copy behind.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
    EXPECT_EQ(0, tlDBWin_dropTableW(u"Site plan", error));
}

}  // namespace
