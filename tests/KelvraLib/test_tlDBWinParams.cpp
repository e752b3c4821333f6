// Cursors on SELECT statements with bound values, on SQLite through ODBC and
// on the PostgreSQL test server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tlDBWin.h"
#include "tlDBWinTestEnv.h"

// Runs the same lookups with bound values on SQLite and on PostgreSQL. In each test a database is
// attached, fillNames makes the table Names, and expectBoundLookups compares what selectBound
// reads back. The helpers share no object; they work on whichever database is attached, so the
// attach comes first and fillNames before the lookups. The SQLite test goes on to the cursor limit
// and to refused calls.
typedef std::vector<std::u16string> Rows;

namespace {

// The rows of a cursor opened with bound values, "|" between the values.
Rows selectBound(const char16_t* select, std::vector<const WChar*> values, const Int16* types = nullptr)
{
    UInt16 id = 0;
    int status = tlDBWin_openCursorWithParamsW(&id, select, values.data(), types, static_cast<int>(values.size()));
    // A failed open becomes a row of its own, for example "<status 32768>", so it can't pass for a
    // search that matched nothing.
    if (status != 0)
        return {u"<status " + testSupport::wide(std::to_string(status)) + u">"};
    Rows rows;
    MS_sqlda row;
    // One descriptor serves all fetches of the loop. It starts zeroed and is freed once, after the
    // last fetch.
    std::memset(&row, 0, sizeof row);
    while (tlDBWin_fetchRowByIDW(&row, id)) {
        std::u16string text;
        for (int i = 0; i < row.numColumns; ++i)
            text += (i ? u"|" : u"") + std::u16string(row.value[i] ? row.value[i] : u"<null>");
        rows.push_back(text);
    }
    tlDBWin_freeSQLDADescriptorW(&row);
    // Gives the cursor back. expectBoundLookups calls this helper five times, and with three open
    // at most the fourth call would fail.
    tlDBWin_closeCursorWithID(id);
    return rows;
}

// A failed ASSERT leaves just this function; the calling test goes on.
void fillNames()
{
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Names (Id INTEGER, Name VARCHAR(255))"));
    const WChar* values[][2] = {{u"1", u"O'Brien"}, {u"2", u"x' OR '1'='1"}, {u"3", u"Smith"}};
    // In step with the placeholders: 4 for the INTEGER Id, 12 for the VARCHAR Name.
    const Int16 types[] = {4, 12};
    for (auto& v : values)
        ASSERT_EQ(0, tlDBWin_processSQLParamsW(u"INSERT INTO Names (Id, Name) VALUES (?, ?)", v, types, 2));
}

void expectBoundLookups()
{
    // A value with quotes is matched as it stands, never read as SQL.
    EXPECT_EQ(selectBound(u"SELECT Id FROM Names WHERE Name = ?", {u"O'Brien"}), (Rows{u"1"}));
    // Pasted into the text, this value would give Name = 'x' OR '1'='1' and match ids 1, 2 and 3.
    // Bound, it matches row 2 alone.
    EXPECT_EQ(selectBound(u"SELECT Id FROM Names WHERE Name = ?", {u"x' OR '1'='1"}), (Rows{u"2"}));
    EXPECT_EQ(selectBound(u"SELECT Id FROM Names WHERE Name = ?", {u"Nobody"}), (Rows{}));
    const Int16 types[] = {4};
    EXPECT_EQ(selectBound(u"SELECT Name FROM Names WHERE Id > ? ORDER BY Id", {u"1"}, types),
              (Rows{u"x' OR '1'='1", u"Smith"}));
    // A null value binds NULL, which equals nothing.
    EXPECT_EQ(selectBound(u"SELECT Id FROM Names WHERE Name = ?", {nullptr}), (Rows{}));
}

}  // namespace

TEST(DBWinParams, CursorWithBoundValuesOnSQLite)
{
    dbtest::folder();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("params.db")).c_str()));
    fillNames();
    expectBoundLookups();
    // The cursor counts against the three open cursors like any other.
    UInt16 ids[3] = {};
    const WChar* value[] = {u"Smith"};
    // By reference, so that the ids stay in the array for the closing loop below.
    for (UInt16& id : ids)
        ASSERT_EQ(0, tlDBWin_openCursorWithParamsW(&id, u"SELECT Id FROM Names WHERE Name = ?", value, nullptr, 1));
    UInt16 fourth = 0;
    EXPECT_EQ(0x8000,
              tlDBWin_openCursorWithParamsW(&fourth, u"SELECT Id FROM Names WHERE Name = ?", value, nullptr, 1));
    // Frees the three places first; otherwise the calls below could be refused for the limit
    // instead of their arguments.
    for (UInt16 id : ids)
        tlDBWin_closeCursorWithID(id);
    // Bad arguments and a failing statement.
    UInt16 id = 0;
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithParamsW(nullptr, u"SELECT 1", nullptr, nullptr, 0));
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithParamsW(&id, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(0x8000, tlDBWin_openCursorWithParamsW(&id, u"SELECT ?", nullptr, nullptr, 1));
    // The arguments are fine here and the database refuses the statement, so the status is
    // negative, unlike 0x8000, which is positive as an int.
    EXPECT_LT(tlDBWin_openCursorWithParamsW(&id, u"SELECT Id FROM Missing WHERE Name = ?", value, nullptr, 1), 0);
    tlDBWin_disconnectDatabase();
}

TEST(DBWinParams, CursorWithBoundValuesOnPostgreSQL)
{
    dbtest::folder();
    const dbtest::Postgres& server = dbtest::Postgres::instance();
    if (server.connect().empty())
        GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(server.connect().c_str()));
    // The status is ignored because the table is normally absent. A leftover one would make the
    // CREATE TABLE in fillNames fail.
    tlDBWin_processSQLW(u"DROP TABLE Names");
    fillNames();
    expectBoundLookups();
    tlDBWin_processSQLW(u"DROP TABLE Names");
    tlDBWin_disconnectDatabase();
}
