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
        {u"SELECT * FROM t WHERE a = 'x;y' AND b = \"c;d\" AND [e;f] = `g;h`;", true},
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
