// Cursors on SELECT statements with bound values, on SQLite through ODBC and
// on the PostgreSQL test server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tlDBWin.h"
#include "tlDBWinTestEnv.h"

typedef std::vector<std::u16string> Rows;

namespace {

// The rows of a cursor opened with bound values, "|" between the values.
Rows selectBound(const char16_t* select, std::vector<const WChar*> values, const Int16* types = nullptr)
{
    UInt16 id = 0;
    int status = tlDBWin_openCursorWithParamsW(&id, select, values.data(), types, static_cast<int>(values.size()));
    if (status != 0)
        return {u"<status " + testSupport::wide(std::to_string(status)) + u">"};
    Rows rows;
    MS_sqlda row;
    std::memset(&row, 0, sizeof row);
    while (tlDBWin_fetchRowByIDW(&row, id)) {
        std::u16string text;
        for (int i = 0; i < row.numColumns; ++i)
            text += (i ? u"|" : u"") + std::u16string(row.value[i] ? row.value[i] : u"<null>");
        rows.push_back(text);
    }
    tlDBWin_freeSQLDADescriptorW(&row);
    tlDBWin_closeCursorWithID(id);
    return rows;
}

void fillNames()
{
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Names (Id INTEGER, Name VARCHAR(255))"));
    const WChar* values[][2] = {{u"1", u"O'Brien"}, {u"2", u"x' OR '1'='1"}, {u"3", u"Smith"}};
    const Int16 types[] = {4, 12};
    for (auto& v : values)
        ASSERT_EQ(0, tlDBWin_processSQLParamsW(u"INSERT INTO Names (Id, Name) VALUES (?, ?)", v, types, 2));
}

void expectBoundLookups()
{
    // A value with quotes is matched as it stands, never read as SQL.
    EXPECT_EQ(selectBound(u"SELECT Id FROM Names WHERE Name = ?", {u"O'Brien"}), (Rows{u"1"}));
    EXPECT_EQ(selectBound(u"SELECT Id FROM Names WHERE Name = ?", {u"x' OR '1'='1"}), (Rows{u"2"}));
    EXPECT_EQ(selectBound(u"SELECT Id FROM Names WHERE Name = ?", {u"Nobody"}), (Rows{}));
    const Int16 types[] = {4};
    EXPECT_EQ(selectBound(u"SELECT Name FROM Names WHERE Id > ? ORDER BY Id", {u"1"}, types),
              (Rows{u"x' OR '1'='1", u"Smith"}));
    // A null value binds NULL, which equals nothing.
    EXPECT_EQ(selectBound(u"SELECT Id FROM Names WHERE Name = ?", {nullptr}), (Rows{}));
}

const char16_t* const INSERT_ALL = u"INSERT INTO Rows2 (Id, Name, Size) VALUES (?, ?, ?)";
const Int16 ROW_TYPES[] = {4, 12, 8};

// A statement prepared once writes each call's values as they are given
// (quotes, non-ASCII text, NULLs), beside a second statement text on the
// same table, and inside the transactions it is run in.
void expectPreparedRows()
{
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Rows2 (Id INTEGER, Name VARCHAR(255), Size DOUBLE PRECISION)"));
    const WChar* rows[][3] = {{u"1", u"O'Brien", u"2.5"}, {u"2", nullptr, u"-1.25"}, {u"3", u"Gr\u00fc\u00dfe \u6771", nullptr}};
    for (auto& v : rows)
        ASSERT_EQ(0, tlDBWin_processPreparedSQLParamsW(INSERT_ALL, v, ROW_TYPES, 3));
    const WChar* named[] = {u"4", u"Four"};
    ASSERT_EQ(0, tlDBWin_processPreparedSQLParamsW(u"INSERT INTO Rows2 (Id, Name) VALUES (?, ?)", named, ROW_TYPES, 2));
    EXPECT_EQ(selectBound(u"SELECT Id, Name FROM Rows2 ORDER BY Id", {}),
              (Rows{u"1|O'Brien", u"2|", u"3|Gr\u00fc\u00dfe \u6771", u"4|Four"}));
    EXPECT_EQ(selectBound(u"SELECT Id FROM Rows2 WHERE Name IS NULL", {}), (Rows{u"2"}));
    EXPECT_EQ(selectBound(u"SELECT Id FROM Rows2 WHERE Size IS NULL ORDER BY Id", {}), (Rows{u"3", u"4"}));
    EXPECT_EQ(selectBound(u"SELECT Id FROM Rows2 WHERE Size = 2.5 OR Size = -1.25 ORDER BY Id", {}),
              (Rows{u"1", u"2"}));
    // A rolled-back unit leaves nothing; a committed one its row.
    const WChar* five[] = {u"5", u"Five", u"5"};
    const WChar* six[] = {u"6", u"Six", u"6"};
    ASSERT_EQ(0, tlDBWin_beginTransaction());
    ASSERT_EQ(0, tlDBWin_processPreparedSQLParamsW(INSERT_ALL, five, ROW_TYPES, 3));
    tlDBWin_releasePreparedStatements();
    ASSERT_EQ(0, tlDBWin_endTransaction(false));
    ASSERT_EQ(0, tlDBWin_beginTransaction());
    ASSERT_EQ(0, tlDBWin_processPreparedSQLParamsW(INSERT_ALL, six, ROW_TYPES, 3));
    tlDBWin_releasePreparedStatements();
    ASSERT_EQ(0, tlDBWin_endTransaction(true));
    EXPECT_EQ(selectBound(u"SELECT Id FROM Rows2 WHERE Id > 4", {}), (Rows{u"6"}));
    // Kept statements do not hold the table: it can be dropped and made
    // again, and the statement text then writes into the new table.
    EXPECT_EQ(0, tlDBWin_processSQLW(u"DROP TABLE Rows2"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Rows2 (Id INTEGER, Name VARCHAR(255), Size DOUBLE PRECISION)"));
    ASSERT_EQ(0, tlDBWin_processPreparedSQLParamsW(INSERT_ALL, six, ROW_TYPES, 3));
    EXPECT_EQ(selectBound(u"SELECT Id, Name FROM Rows2", {}), (Rows{u"6|Six"}));
    tlDBWin_processSQLW(u"DROP TABLE Rows2");
}

}  // namespace

TEST(DBWinParams, PreparedStatementRunManyTimesOnSQLite)
{
    dbtest::folder();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("prepared.db")).c_str()));
    expectPreparedRows();
    // A statement that cannot be prepared fails as when run directly, with
    // the driver's text naming it, and is not kept.
    const WChar* values[] = {u"1", u"x", u"1"};
    const char16_t* missing = u"INSERT INTO Missing (Id, Name, Size) VALUES (?, ?, ?)";
    EXPECT_EQ(-1, tlDBWin_processPreparedSQLParamsW(missing, values, ROW_TYPES, 3));
    WChar text[1024] = {};
    ASSERT_EQ(1, tlDBWin_getErrorTextW(text, -1));
    EXPECT_EQ(std::u16string(u"no such table: Missing (1)\nSource SQL statement: '") + missing +
                  u"'\nState:S1000,Native:1,Origin:[SQLite]\n",
              std::u16string(text));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Missing (Id INTEGER, Name VARCHAR(255), Size DOUBLE PRECISION)"));
    EXPECT_EQ(0, tlDBWin_processPreparedSQLParamsW(missing, values, ROW_TYPES, 3));
    EXPECT_EQ(0x8000, tlDBWin_processPreparedSQLParamsW(nullptr, values, ROW_TYPES, 3));
    EXPECT_EQ(0x8000, tlDBWin_processPreparedSQLParamsW(missing, nullptr, ROW_TYPES, 3));
    tlDBWin_disconnectDatabase();
    // Closing the connection let the kept statements go: without one the
    // call fails.
    EXPECT_EQ(0x8000, tlDBWin_processPreparedSQLParamsW(missing, values, ROW_TYPES, 3));
}

TEST(DBWinParams, PreparedStatementRunManyTimesOnPostgreSQL)
{
    dbtest::folder();
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    if (server.connect().empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
    tlDBWin_processSQLW(u"DROP TABLE Rows2");
    expectPreparedRows();
    tlDBWin_disconnectDatabase();
}

TEST(DBWinParams, CursorWithBoundValuesOnSQLite)
{
    dbtest::folder();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("params.db")).c_str()));
    fillNames();
    expectBoundLookups();
    // The cursor counts against the three open cursors like any other.
    UInt16 ids[3] = {};
    const WChar* value[] = {u"Smith"};
    for (UInt16& id : ids)
        ASSERT_EQ(0, tlDBWin_openCursorWithParamsW(&id, u"SELECT Id FROM Names WHERE Name = ?", value, nullptr, 1));
    UInt16 fourth = 0;
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithParamsW(&fourth, u"SELECT Id FROM Names WHERE Name = ?", value, nullptr, 1));
    for (UInt16 id : ids)
        tlDBWin_closeCursorWithID(id);
    // Bad arguments and a failing statement.
    UInt16 id = 0;
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithParamsW(nullptr, u"SELECT 1", nullptr, nullptr, 0));
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithParamsW(&id, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithParamsW(&id, u"SELECT ?", nullptr, nullptr, 1));
    EXPECT_LT(tlDBWin_openCursorWithParamsW(&id, u"SELECT Id FROM Missing WHERE Name = ?", value, nullptr, 1), 0);
    tlDBWin_disconnectDatabase();
}

TEST(DBWinParams, CursorWithBoundValuesOnPostgreSQL)
{
    dbtest::folder();
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    if (server.connect().empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
    tlDBWin_processSQLW(u"DROP TABLE Names");
    fillNames();
    expectBoundLookups();
    tlDBWin_processSQLW(u"DROP TABLE Names");
    tlDBWin_disconnectDatabase();
}
