// The report viewer's column order: numbers in texts as numbers, the
// fallback to the column sorted before and the process-wide sort state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msListModel.h"
#include "testSupport.h"
#include "tlListModel.h"

using testSupport::utf8;

namespace {

typedef std::vector<std::u16string> Row;

struct ReportSort : ::testing::Test
{
    ListModel* model = nullptr;

    void TearDown() override { mdlListModel_destroy(model, true); }

    // Cells hold their texts as string values, as the report rows do.
    void make(const std::vector<Row>& rows)
    {
        model = mdlListModel_create(static_cast<int>(rows[0].size()));
        for (const Row& r : rows) {
            ListRow* row = mdlListRow_create(model);
            for (size_t c = 0; c < r.size(); ++c)
                mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, static_cast<int>(c)), r[c].c_str(), true);
            mdlListModel_addRow(model, row);
        }
    }
    std::string column(int c)
    {
        std::string out;
        for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, c), &text);
            out += (out.empty() ? "" : ",") + utf8(text);
        }
        return out;
    }
    int compare(int row1, int row2, int flags, int column)
    {
        return tlListModel_compareRowsByColumn(model, mdlListModel_getRowAtIndex(model, row1),
                                               mdlListModel_getRowAtIndex(model, row2), flags, column);
    }
};

}  // namespace

TEST_F(ReportSort, SecondColumnAfterFirstOrdersEqualValuesByTheFirst)
{
    make({{u"a", u"10", u"x"}, {u"b", u"9", u"y"}, {u"c", u"2", u"x"}, {u"d", u"30", u"y"}, {u"e", u"1", u"x"}});
    // Column 1 descending: its texts are numbers and compare as numbers.
    ASSERT_EQ(mdlListModel_sortByColumn(model, 1, tlListModel_compareRowsByColumn, 0), SUCCESS);
    EXPECT_EQ(column(1), "30,10,9,2,1");
    // Then column 2 ascending: within a group the rows follow column 1, in
    // this sort's direction (a stable sort alone would keep 10,2,1 and 30,9).
    ASSERT_EQ(mdlListModel_sortByColumn(model, 2, tlListModel_compareRowsByColumn, 1), SUCCESS);
    EXPECT_EQ(column(0), "e,c,a,b,d");
    EXPECT_EQ(column(1), "1,2,10,9,30");
    // Column 2 again, descending: column 1 is still the column sorted before.
    ASSERT_EQ(mdlListModel_sortByColumn(model, 2, tlListModel_compareRowsByColumn, 0), SUCCESS);
    EXPECT_EQ(column(0), "d,b,a,c,e");
}

TEST_F(ReportSort, ValuesByType)
{
    make({{u"2", u"-1.5", u"b"}, {u"10", u"-2", u"B"}, {u"1a", u"", u"b"}});
    struct Case
    {
        int row1, row2, flags, column, result;
    } cases[] = {
        {0, 1, 1, 0, -1},  // 2 < 10 as numbers
        {0, 1, 0, 0, 1},   // the direction turns the comparison round
        {1, 2, 1, 0, -1},  // "10" < "1a" as texts
        {2, 0, 1, 0, -1},  // "1a" < "2"
        {1, 0, 1, 1, -1},  // -2 < -1.5
        {2, 0, 1, 1, -1},  // "" against "-1.5": texts
    };
    for (const Case& c : cases) {
        int result = compare(c.row1, c.row2, c.flags | TLLISTMODEL_SORT_Fallback, c.column);
        EXPECT_EQ(result < 0 ? -1 : (result > 0 ? 1 : 0), c.result) << c.row1 << " " << c.row2 << " " << c.column;
    }

    // Values of their own: integers as numbers; different types equal, an
    // empty value before any other; doubles by their text.
    auto cell = [this](int r, int c) { return mdlListModel_getCellAtIndexes(model, r, c); };
    mdlListCell_setValue(cell(0, 2), MSValueDescr(static_cast<Int32>(9)), false);
    mdlListCell_setValue(cell(1, 2), MSValueDescr(static_cast<Int32>(10)), false);
    EXPECT_EQ(compare(0, 1, 1 | TLLISTMODEL_SORT_Fallback, 2), -1);
    EXPECT_EQ(compare(0, 2, 1 | TLLISTMODEL_SORT_Fallback, 2), 0);  // an integer and a text
    mdlListCell_setStringValue(cell(2, 2), nullptr, false);         // no value at all
    EXPECT_EQ(compare(2, 0, 1 | TLLISTMODEL_SORT_Fallback, 2), -1);
    EXPECT_EQ(compare(0, 2, 1 | TLLISTMODEL_SORT_Fallback, 2), 1);
    mdlListCell_setValue(cell(0, 2), MSValueDescr(10.5), false);
    mdlListCell_setValue(cell(1, 2), MSValueDescr(9.5), false);
    EXPECT_LT(compare(0, 1, 1 | TLLISTMODEL_SORT_Fallback, 2), 0);  // "10.5" before "9.5"
    // Missing rows and cells compare equal.
    EXPECT_EQ(tlListModel_compareRowsByColumn(model, nullptr, mdlListModel_getRowAtIndex(model, 0),
                                              1 | TLLISTMODEL_SORT_Fallback, 0),
              0);
    EXPECT_EQ(compare(0, 1, 1 | TLLISTMODEL_SORT_Fallback, 7), 0);
}

TEST_F(ReportSort, FallbackColumnAndSortState)
{
    make({{u"a", u"same", u"1"}, {u"b", u"same", u"1"}});
    // Sorted by column 2, then 0, then 1: the first comparison on column 1
    // still falls back to column 2 (equal); after it column 0 is the column
    // sorted before.
    compare(0, 1, 1, 2);
    compare(0, 1, 1, 0);
    EXPECT_EQ(compare(0, 1, 1, 1), 0);
    EXPECT_EQ(compare(0, 1, 1, 1), -1);  // equal on column 1: "a" < "b" in column 0
    EXPECT_EQ(compare(0, 1, 0, 1), 1);   // in the sort's direction
    // A marked comparison neither falls back nor changes the state.
    EXPECT_EQ(compare(0, 1, 1 | TLLISTMODEL_SORT_Fallback, 2), 0);
    EXPECT_EQ(compare(0, 1, 1, 1), -1);
    // Column 2 after column 1: both equal, the fallback (column 1) is equal too.
    compare(0, 1, 1, 2);
    EXPECT_EQ(compare(0, 1, 1, 2), 0);
    // A fallback column the model no longer has is passed over.
    mdlListModel_destroy(model, true);
    model = nullptr;
    make({{u"x"}, {u"x"}});
    EXPECT_EQ(compare(0, 1, 1, 0), 0);
    EXPECT_EQ(compare(0, 1, 1, 0), 0);
}
