// The check that lets only one SELECT statement run as a report query.
#include <gtest/gtest.h>

#include "reportQuery.h"
#include "testSupport.h"

TEST(ReportQuery, OnlyOneSelectStatementRuns)
{
    const struct
    {
        const char16_t* query;
        bool runs;
    } cases[] = {
        {u"SELECT * FROM <TABLE>;", true},
        {u"  \r\n\tselect Design_File FROM Report_Dgn_7", true},
        {u"SeLeCt * FROM t ;  -- done\n", true},
        {u"SELECT * FROM t WHERE a = 'x;y' AND b = \"c;d\" AND [e f] = `g h`;", true},
        {u"SELECT * FROM t WHERE a = 'it''s; fine';", true},
        {u"SELECT * FROM t /* ; */;", true},
        {u"SELECT(1)", true},
        {u"SELECT * FROM t; DROP TABLE t", false},
        {u"SELECT * FROM t;;", false},
        {u"SELECT 1; SELECT 2;", false},
        {u"DELETE FROM t", false},
        {u"DROP TABLE Report_Inf_7;", false},
        {u"WITH x AS (SELECT 1) DELETE FROM t", false},
        {u"SELECTED FROM t", false},
        {u"SELECT_1", false},
        {u"", false},
        {u"   ", false},
        {u"-- SELECT\nDELETE FROM t", false},
        {u"SELECT * FROM t WHERE a = 'open", false},
        {u"SELECT * FROM t /* open", false},
        {u"SELECT 1 --'\n; DROP TABLE t", false},
        {u"SELECT 'a''; DROP TABLE t; --'", true},
        {u"SELECT 1; 'x'", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportQuery_isSingleSelect(c.query), c.runs) << testSupport::utf8(c.query);
    EXPECT_FALSE(reportQuery_isSingleSelect(nullptr));
}

// The check does not know the database: a second statement hidden in the
// quoting of any database the product reaches is refused, and so is a ";"
// that one of them does not take for quoted (brackets and backquotes quote
// nothing on PostgreSQL).
TEST(ReportQuery, NoDatabaseReadsASecondStatement)
{
    const struct
    {
        const char16_t* query;
        bool runs;
    } cases[] = {
        // PostgreSQL's dollar quotes and E'' strings
        {u"SELECT $$ ' $$; DROP TABLE t; -- '", false},
        {u"SELECT $tag$ ' $tag$; DROP TABLE t; -- '", false},
        {u"SELECT $a$ $b$ ' $b$ $a$; DROP TABLE t; -- '", false},
        {u"SELECT E'\\''; DROP TABLE t; --'", false},
        {u"SELECT e'\\''; DROP TABLE t; --'", false},
        {u"SELECT 1 FROM t WHERE a = E'\\\\' OR b = '; DROP TABLE t; --'", true},
        // nested comments on PostgreSQL
        {u"SELECT 1 /* /* */ ' */; DROP TABLE t; -- '", false},
        {u"SELECT 1 /* a /* b */ c */;", true},
        // names and quotes that only the other databases know
        {u"SELECT [;] FROM t", false},
        {u"SELECT `;` FROM t", false},
        {u"SELECT $$a;b$$", false},
        // quoted text and comments that hide nothing
        {u"SELECT $$text$$, $q$more$q$ FROM t;", true},
        {u"SELECT E'a\\b', 'C:\\Roads\\' FROM t WHERE x = 'a;b' -- ; \n;", true},
        {u"SELECT name FROM t WHERE n = $1", true},
        {u"SELECT x$y$z FROM t", true},
        {u"SELECT 1E'2' FROM t", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportQuery_isSingleSelect(c.query), c.runs) << testSupport::utf8(c.query);
}

// SQLite's load_extension loads any library into the process: a query that
// names it, however it is spelled, is refused; the word in quoted text or a
// comment is harmless.
TEST(ReportQuery, NoQueryCallsLoadExtension)
{
    const struct
    {
        const char16_t* query;
        bool runs;
    } cases[] = {
        {u"SELECT load_extension('/tmp/x.so')", false},
        {u"select LOAD_Extension ('/tmp/x.so', 'init')", false},
        {u"SELECT load_extension/* */('/tmp/x.so')", false},
        {u"SELECT load_extension\n -- call\n ('/tmp/x.so')", false},
        {u"SELECT \"load_extension\"('/tmp/x.so')", false},
        {u"SELECT [LOAD_EXTENSION]('/tmp/x.so')", false},
        {u"SELECT `load_extension`('/tmp/x.so')", false},
        {u"SELECT * FROM t WHERE load_extension('/tmp/x.so') IS NULL;", false},
        {u"SELECT 'load_extension(''/tmp/x.so'')' FROM t", true},
        {u"SELECT * FROM t -- load_extension('/tmp/x.so')", true},
        {u"SELECT load_extensions FROM t", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportQuery_isSingleSelect(c.query), c.runs) << testSupport::utf8(c.query);
}
