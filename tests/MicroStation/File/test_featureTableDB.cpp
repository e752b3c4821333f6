// Feature tables in databases: the table schema and its index, and copying
// feature tables between databases (SQLite through ODBC, and PostgreSQL when
// a test server can be started).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "featureTableDB.h"
#include "featureTableMgr.h"
#include "tlDBWin.h"
#include "tlTypes.h"

using testSupport::utf8;
using testSupport::wide;
// Query results as text, one string for each row with the columns joined by "|", such as
// "Road|1|0".
typedef std::vector<std::u16string> Rows;

namespace {

// Makes a string of the buffer so that EXPECT_EQ compares the characters and not the addresses.
std::u16string s(const WChar* t) { return std::u16string(t); }

// Creates a feature table and gives it one row with the given name.
void makeFeatureTable(const char16_t* table, const char16_t* feature)
{
    WChar message[512] = {0};
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(table, nullptr, message)) << utf8(message);
    // A table name cannot be bound as a parameter, so it is joined into the statement. The values
    // are bound, which lets a name with an apostrophe such as O'Brien through without any quoting.
    std::u16string insert = u"INSERT INTO " + std::u16string(table) + u" (Feature, Id, ParentId) VALUES (?, ?, ?)";
    const WChar* values[] = {feature, u"1", u"0"};
    // ODBC type codes in step with values: 12 is SQL_VARCHAR for Feature, 4 is SQL_INTEGER for Id
    // and ParentId.
    const Int16 types[] = {12, 4, 4};
    // A failed ASSERT in a helper leaves just the helper, so the calling test runs on with the
    // failure recorded.
    ASSERT_EQ(0, tlDBWin_processSQLParamsW(insert.c_str(), values, types, 3));
}

void makePlainTable(const char16_t* table)
{
    // A single Feature column, with none of the schema of a feature table. The tests use such
    // tables as information tables (iTable_...) and as tables that the copying has to pass over.
    std::u16string create = u"CREATE TABLE " + std::u16string(table) + u" (Feature VARCHAR(255))";
    ASSERT_EQ(0, tlDBWin_processSQLW(create.c_str()));
    std::u16string insert = u"INSERT INTO " + std::u16string(table) + u" (Feature) VALUES ('x')";
    ASSERT_EQ(0, tlDBWin_processSQLW(insert.c_str()));
}

// Fixture with two new SQLite databases. SetUp builds the connect strings and attaches to neither;
// each test attaches to the one it needs. One connection is current at a time, so a query reads
// whichever database was attached last.
class FeatureTableDB : public ::testing::Test
{
protected:
    std::u16string source, destination;
    void SetUp() override
    {
        dbtest::folder();
        source = dbtest::sqliteConnect(dbtest::newDatabase("ftdb_source.db"));
        destination = dbtest::sqliteConnect(dbtest::newDatabase("ftdb_destination.db"));
    }
    // The connection belongs to the library and not to the fixture, and TearDown also runs after a
    // failed ASSERT has ended the test early.
    void TearDown() override { tlDBWin_disconnectDatabase(); }

    // Tables of the destination, sorted.
    Rows destinationTables()
    {
        // The destination stays attached after the return, and tests rely on that when they query
        // it next. EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(0, tlDBWin_attachDatabaseW(destination.c_str()));
        return dbtest::selectRows(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    }
};

TEST_F(FeatureTableDB, SchemaColumnsAndUniqueIndexOnId)
{
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(source.c_str()));
    WChar message[512] = {0};
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_Demo", nullptr, message)) << utf8(message);
    // Success leaves an empty message, so a text in the buffer always belongs to a failure.
    EXPECT_EQ(u"", s(message));

    MS_sqlda columns;
    ASSERT_EQ(0, tlDBWin_describeTableW(&columns, u"Table_Demo"));
    // The names are compared by position, so the order of the columns is part of the check.
    // Positions 2 and 4, Flags and Id, must be integers.
    const char16_t* expected[] = {u"Feature",    u"Description", u"Flags",         u"Type",         u"Id",
                                  u"ParentId",   u"Match_Types", u"Special_Flags", u"ElmType_Info", u"Extra_Info",
                                  u"UserKeyin1", u"UserKeyin2",  u"UserKeyin3",    u"UserKeyin4",   u"Icon_Name"};
    ASSERT_EQ(15, columns.numColumns);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(std::u16string(expected[i]), s(columns.name[i]));
        // Every column accepts null, which is why rows can be inserted with just a few of the
        // fields.
        EXPECT_EQ(1, columns.nullable[i]) << i;
    }
    EXPECT_EQ(4, columns.type[2]);
    EXPECT_EQ(4, columns.type[4]);
    // tlDBWin_describeTableW fills the descriptor and the caller has to free it.
    tlDBWin_freeSQLDADescriptorW(&columns);

    // Each row gives the index name and its unique flag, so the expected text means one index,
    // idIndex, which is unique. The word unique is an SQL keyword and needs the quotes to serve as
    // a column name.
    EXPECT_EQ((Rows{u"idIndex|1"}),
              dbtest::selectRows(u"SELECT name, \"unique\" FROM pragma_index_list('Table_Demo')"));
    EXPECT_EQ((Rows{u"Id"}), dbtest::selectRows(u"SELECT name FROM pragma_index_info('idIndex')"));

    // Long key-in pieces fit; a second row with the same Id is refused.
    std::u16string piece(2000, u'k');
    const WChar* values[] = {u"Wall", piece.c_str(), u"7"};
    ASSERT_EQ(0, tlDBWin_processSQLParamsW(u"INSERT INTO Table_Demo (Feature, UserKeyin4, Id) VALUES (?, ?, ?)", values,
                                           nullptr, 3));
    EXPECT_EQ((Rows{u"2000"}), dbtest::selectRows(u"SELECT length(UserKeyin4) FROM Table_Demo"));
    // The same values go in again, so the Id 7 meets the unique index and the insert has to fail.
    EXPECT_NE(0, tlDBWin_processSQLParamsW(u"INSERT INTO Table_Demo (Feature, UserKeyin4, Id) VALUES (?, ?, ?)", values,
                                           nullptr, 3));

    // A second feature table in the same database gets its own index.
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_Other", nullptr, message)) << utf8(message);
    EXPECT_EQ(u"", s(message));
    // The unique flag is checked but not the name: index names in SQLite are unique across the
    // database, so this one cannot be called idIndex as well.
    EXPECT_EQ((Rows{u"1"}), dbtest::selectRows(u"SELECT \"unique\" FROM pragma_index_list('Table_Other')"));

    // An existing table: the database's error comes back.
    int status = featureTableDB_createFeatureTableW(u"Table_Demo", nullptr, message);
    EXPECT_NE(0, status);
    EXPECT_NE(std::string::npos, utf8(message).find("already exists")) << utf8(message);
}

TEST_F(FeatureTableDB, NarrowEntryAndOracleHasNoIndex)
{
    std::string file = dbtest::newDatabase("ftdb_oracle.db");
    // The driver name alone makes tlDBWin_driverIsOracle answer 1. The store behind it is still an
    // SQLite file, so sqlite_master can be queried below.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW((u"DRIVER={Oracle in XE};Database=" + wide(file)).c_str()));
    ASSERT_EQ(1, tlDBWin_driverIsOracle());
    // Filled beforehand so that the check for an empty message proves the call wrote to the
    // buffer.
    char message[512] = "untouched";
    ASSERT_EQ(0, featureTableDB_createFeatureTableA("Table_Ora", nullptr, message)) << message;
    EXPECT_STREQ("", message);
    EXPECT_EQ(1, tlDBWin_findTableW(u"Table_Ora"));
    EXPECT_EQ((Rows{}), dbtest::selectRows(u"SELECT name FROM sqlite_master WHERE type = 'index'"));

    ASSERT_EQ(0, tlDBWin_attachDatabaseW(source.c_str()));
    ASSERT_EQ(0, featureTableDB_createFeatureTableA("Table_Ora", "TEXT", message)) << message;
    // The same table name in the other database, now through the ordinary SQLite driver: here the
    // index does appear.
    EXPECT_EQ((Rows{u"idIndex"}), dbtest::selectRows(u"SELECT name FROM sqlite_master WHERE type = 'index'"));
    EXPECT_NE(0, featureTableDB_createFeatureTableA("Table_Ora", "TEXT", message));
    EXPECT_NE(std::string::npos, std::string(message).find("already exists")) << message;
}

// A name longer than 254 units is refused, not cut into another table's name.
TEST_F(FeatureTableDB, NarrowNameTooLongIsRefused)
{
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(source.c_str()));
    // "Table_" has 6 characters, and 249 more make 255, one over the limit.
    std::string name = "Table_" + std::string(249, 'x');  // 255 characters
    char message[512] = {};
    EXPECT_EQ(TLLIB_ERROR, featureTableDB_createFeatureTableA(name.c_str(), nullptr, message));
    // Looks for the name cut to 254 characters, which is the table a silent cut would have
    // created. The next line shows that a name of exactly 254 is still accepted.
    EXPECT_EQ(0, tlDBWin_findTableW(wide(name.substr(0, 254)).c_str()));
    EXPECT_EQ(0, featureTableDB_createFeatureTableA(name.substr(0, 254).c_str(), nullptr, message)) << message;
}

TEST_F(FeatureTableDB, SynchroniseSelectsByPrefixAndLists)
{
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(source.c_str()));
    // Three feature tables, two information tables, and two tables that must stay behind in every
    // run.
    makeFeatureTable(u"Table_Roads", u"Road");
    makeFeatureTable(u"Table_Water", u"River");
    makeFeatureTable(u"Table_Gas", u"Main");
    makePlainTable(u"iTable_Roads");
    makePlainTable(u"iTable_Gas");
    makePlainTable(u"table_lower");  // prefix in other letter case: not a feature table
    makePlainTable(u"Other");
    // The copying gets connect strings and makes its own connections, so the one used to fill the
    // source is closed first.
    tlDBWin_disconnectDatabase();

    WChar message[512] = {0};
    // Include list with blanks, ";" and other letter case; Gas is excluded
    // although included: the exclude list wins.
    ASSERT_EQ(0, featureTableMgr_synchroniseByConnectString(source.c_str(), destination.c_str(), u" roads ; GAS,water",
                                                            u"gas", nullptr, message))
        << utf8(message);
    // Roads and Water are copied, and Gas is dropped by the exclude list. The information table
    // iTable_Roads comes along without being counted, so three tables arrive but the message says
    // 2.
    EXPECT_EQ(u"2 feature tables were successfully synchronised.", s(message));
    // SQLite sorts by character code, so the capital T comes before the small i.
    EXPECT_EQ((Rows{u"Table_Roads", u"Table_Water", u"iTable_Roads"}), destinationTables());
    // Reads the destination, which destinationTables() has just left attached.
    EXPECT_EQ((Rows{u"Road|1|0"}), dbtest::selectRows(u"SELECT Feature, Id, ParentId FROM Table_Roads"));

    // One table (and its information table, not counted); copying again
    // replaces the table rather than adding rows.
    ASSERT_EQ(0, featureTableMgr_synchroniseByConnectString(source.c_str(), destination.c_str(), u"Roads", nullptr,
                                                            nullptr, message));
    EXPECT_EQ(u"One feature table was successfully synchronised.", s(message));
    EXPECT_EQ((Rows{u"1"}), dbtest::selectRows(u"SELECT COUNT(*) FROM Table_Roads"));

    // No include list: every feature table and information table.
    ASSERT_EQ(0, featureTableMgr_synchroniseByConnectString(source.c_str(), destination.c_str(), nullptr, u"", nullptr,
                                                            message));
    // All five tables are in the destination now, yet the message counts the three feature tables.
    // Those named table_lower and Other are still missing, as no list can bring in a table without
    // the prefix.
    EXPECT_EQ(u"3 feature tables were successfully synchronised.", s(message));
    EXPECT_EQ((Rows{u"Table_Gas", u"Table_Roads", u"Table_Water", u"iTable_Gas", u"iTable_Roads"}),
              destinationTables());
}

TEST_F(FeatureTableDB, SynchroniseWithoutFeatureTablesAndFailures)
{
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(source.c_str()));
    makePlainTable(u"iTable_Only");
    makePlainTable(u"Misc");
    tlDBWin_disconnectDatabase();
    WChar message[512] = {0};
    ASSERT_EQ(0, featureTableMgr_synchroniseByConnectString(source.c_str(), destination.c_str(), nullptr, nullptr,
                                                            nullptr, message));
    // Nothing to count is still a success with status 0. The information table is copied even
    // though no Table_Only goes with it, and Misc is passed over.
    EXPECT_EQ(u"0 feature tables were successfully synchronised.", s(message));
    EXPECT_EQ((Rows{u"iTable_Only"}), destinationTables());

    // A source that cannot be attached; its password is not shown.
    std::u16string bad = u"DRIVER={No Such Driver};Database=/nowhere.db;PWD=secret";
    int status = featureTableMgr_synchroniseByConnectString(bad.c_str(), destination.c_str(), nullptr, nullptr, nullptr,
                                                            message);
    EXPECT_NE(0, status);
    std::string text = utf8(message);
    // The message has to begin with this text, and the connect string in it shows the password as
    // ****.
    EXPECT_EQ(
        0u, text.find("WARNING: Could not attach to database 'DRIVER={No Such Driver};Database=/nowhere.db;PWD=****'"))
        << text;
    // The check above covers just the beginning, so the whole message is searched for the password
    // too.
    EXPECT_EQ(std::string::npos, text.find("secret"));
}

TEST_F(FeatureTableDB, SynchroniseThroughFileDSNs)
{
    std::string folder = dbtest::folder();
    // These are the files that SetUp created, so the DSN files below and the connect strings in
    // source and destination lead to the same databases.
    std::string sourceFile = folder + "/ftdb_source.db", destinationFile = folder + "/ftdb_destination.db";
    {
        // The block ends the life of both streams, so the DSN files are flushed and closed before
        // anything reads them.
        std::ofstream a(folder + "/ftdb_source.dsn"), b(folder + "/ftdb_destination.dsn");
        a << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << sourceFile << "\n";
        b << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << destinationFile << "\n";
    }
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(source.c_str()));
    makeFeatureTable(u"Table_Roads", u"Road");
    tlDBWin_disconnectDatabase();

    char message[512] = {0};
    ASSERT_EQ(0, featureTableMgr_synchroniseDatabasesA((folder + "/ftdb_source.dsn").c_str(),
                                                       (folder + "/ftdb_destination.dsn").c_str(), "Roads", nullptr,
                                                       nullptr, message))
        << message;
    EXPECT_STREQ("One feature table was successfully synchronised.", message);
    EXPECT_EQ((Rows{u"Table_Roads"}), destinationTables());

    WChar wideMessage[512] = {0};
    std::u16string a = wide(folder + "/ftdb_source.dsn"), b = wide(folder + "/ftdb_destination.dsn");
    // The wide entry, run without lists over a destination that already holds the table; the count
    // is still one.
    ASSERT_EQ(0, featureTableMgr_synchroniseDatabasesW(a.c_str(), b.c_str(), nullptr, nullptr, nullptr, wideMessage));
    EXPECT_EQ(u"One feature table was successfully synchronised.", s(wideMessage));
    // A resource number names no text here: refused without touching memory.
    EXPECT_EQ(0x8000, featureTableMgr_synchroniseDatabasesW(reinterpret_cast<const WChar*>(101), b.c_str(), nullptr,
                                                            nullptr, nullptr, wideMessage));
}

TEST(FeatureTableDBPostgres, CreateAndSynchroniseInto)
{
    dbtest::folder();
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    // An empty connect string means that no server could be started. The test is then skipped with
    // the reason and not failed.
    if (server.connect().empty())
        GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    std::u16string pg = server.connect();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(pg.c_str()));
    // Plain names go in unquoted: the server keeps them in lower case.
    tlDBWin_processSQLW(u"DROP TABLE IF EXISTS Table_PgA");
    // The drops let the test run again on a server that still has the tables, where creating them
    // would fail. Their status is ignored.
    tlDBWin_processSQLW(u"DROP TABLE IF EXISTS Table_PgB");
    tlDBWin_processSQLW(u"DROP TABLE IF EXISTS Table_Roads");
    WChar message[512] = {0};
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_PgA", nullptr, message)) << utf8(message);
    ASSERT_EQ(0, featureTableDB_createFeatureTableW(u"Table_PgB", nullptr, message)) << utf8(message);
    // One row for each index, so two rows mean exactly one index for each table, both unique. The
    // names are compared in lower case, as PostgreSQL folds unquoted names.
    EXPECT_EQ((Rows{u"table_pga|1", u"table_pgb|1"}),
              dbtest::selectRows(u"SELECT c.relname, CASE WHEN i.indisunique THEN 1 ELSE 0 END FROM pg_index i "
                                 u"JOIN pg_class c ON c.oid = i.indrelid WHERE c.relname LIKE 'table_pg%' "
                                 u"ORDER BY c.relname"));
    const WChar* values[] = {u"Road", u"3"};
    ASSERT_EQ(0, tlDBWin_processSQLParamsW(u"INSERT INTO Table_PgA (Feature, Id) VALUES (?, ?)", values, nullptr, 2));
    // The row with Id 3 is already there, so the unique index must refuse it.
    EXPECT_NE(0, tlDBWin_processSQLParamsW(u"INSERT INTO Table_PgA (Feature, Id) VALUES (?, ?)", values, nullptr, 2));
    tlDBWin_disconnectDatabase();

    std::u16string sqlite = dbtest::sqliteConnect(dbtest::newDatabase("ftdb_to_pg.db"));
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(sqlite.c_str()));
    // The apostrophe checks the copying itself: it would end the literal early if the value were
    // pasted into an INSERT text.
    makeFeatureTable(u"Table_Roads", u"O'Brien");
    makePlainTable(u"iTable_Roads");
    tlDBWin_disconnectDatabase();
    ASSERT_EQ(
        0, featureTableMgr_synchroniseByConnectString(sqlite.c_str(), pg.c_str(), u"Roads", nullptr, nullptr, message))
        << utf8(message);
    EXPECT_EQ(u"One feature table was successfully synchronised.", s(message));
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(pg.c_str()));
    EXPECT_EQ((Rows{u"O'Brien|1"}), dbtest::selectRows(u"SELECT Feature, Id FROM Table_Roads"));
    // The information table has arrived as well, although the message counted one table. SetUp
    // drops do not cover it, so it is removed right after.
    EXPECT_EQ(1, tlDBWin_findTableW(u"iTable_Roads"));
    tlDBWin_processSQLW(u"DROP TABLE IF EXISTS iTable_Roads");
    tlDBWin_disconnectDatabase();
}

}  // namespace
