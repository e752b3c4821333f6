// The stand-in's tree selections (display rows, as list boxes select rows)
// and the text colour kept on list cells.
#include <gtest/gtest.h>

#include <vector>

#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"

namespace {

// Checks that a tree's selection is held as display row numbers and read back through an iterator,
// and that a cell's text colour goes along when a list model is copied. The fixture resets the
// dialogs before and after each test, so definitions and open dialogs from one test do not reach
// the next. Models lie outside that reset, so the tests destroy their own.
struct TreeSelection : ::testing::Test
{
    void SetUp() override { dgnhost_resetDialogs(); }
    void TearDown() override { dgnhost_resetDialogs(); }
};

// Feeds the same row and col back into each call, starting at -1, so the last answer is where the
// next search begins. A failing call ends the loop just as found turning false does, so an error
// and an empty selection look alike here.
std::vector<int> walkSelection(RawItemHdr* tree)
{
    std::vector<int> rows;
    bool found = false;
    int row = -1;
    int col = -1;
    while (mdlDialog_treeGetNextSelection(&found, &row, &col, tree) == SUCCESS && found)
        rows.push_back(row);
    return rows;
}

TEST_F(TreeSelection, DisplayRowsAreSelectedAndWalkedInOrder)
{
    const DialogItemDefinition items[] = {
        {DITEM_Tree, 1, nullptr, nullptr, 0, 0, 120, 60, 0, LISTATTR_MULTISELECT},
        {DITEM_Tree, 2, nullptr, nullptr, 0, 70, 120, 60},
        {DITEM_ListBox, 3, nullptr, nullptr, 0, 140, 120, 60},
    };
    ASSERT_EQ(dgnhost_defineDialog(79, u"Trees", items, 3), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 79);
    ASSERT_NE(db, nullptr);
    RawItemHdr* tree = dgnhost_findItem(db, DITEM_Tree, 1);
    RawItemHdr* single = dgnhost_findItem(db, DITEM_Tree, 2);

    // Rows shown: A, A1, A2 (A expanded), B; B's child is not shown.
    TreeModel* model = mdlTreeModel_create(1);
    TreeNode* root = mdlTreeModel_getRootNode(model);
    TreeNode* a = mdlTreeNode_create(model, true);
    TreeNode* b = mdlTreeNode_create(model, true);
    mdlTreeNode_addChild(root, a);
    mdlTreeNode_addChild(root, b);
    mdlTreeNode_addChild(a, mdlTreeNode_create(model, false));
    mdlTreeNode_addChild(a, mdlTreeNode_create(model, false));
    mdlTreeNode_addChild(b, mdlTreeNode_create(model, false));
    // With only a expanded the rows number A 0, A1 1, A2 2 and B 3, so B's child would be 4.
    mdlTreeNode_expand(a);
    ASSERT_EQ(mdlDialog_treeSetTreeModelP(tree, model), SUCCESS);
    ASSERT_EQ(mdlDialog_treeSetTreeModelP(single, model), SUCCESS);

    EXPECT_TRUE(walkSelection(tree).empty());
    // The request is out of order and names row 3 twice, while the walk gives each row once and in
    // ascending order.
    EXPECT_EQ(dgnhost_selectTreeRows(db, 1, {3, 1, 3}), SUCCESS);
    EXPECT_EQ(walkSelection(tree), (std::vector<int>{1, 3}));
    EXPECT_EQ(mdlTreeModel_getDisplayRowAtIndex(model, 3), b);
    // Row 4 (B's child) is not shown.
    EXPECT_EQ(dgnhost_selectTreeRows(db, 1, {4}), ERROR);
    // The failed call must leave the earlier selection as it was.
    EXPECT_EQ(walkSelection(tree), (std::vector<int>{1, 3}));
    // A tree of one row at a time keeps the user's first row.
    EXPECT_EQ(dgnhost_selectTreeRows(db, 2, {2, 0}), SUCCESS);
    EXPECT_EQ(walkSelection(single), (std::vector<int>{2}));
    // A new model clears the selection.
    ASSERT_EQ(mdlDialog_treeSetTreeModelP(tree, model), SUCCESS);
    EXPECT_TRUE(walkSelection(tree).empty());
    // Only trees answer.
    bool found = true;
    int row = -1;
    int col = -1;
    EXPECT_EQ(mdlDialog_treeGetNextSelection(&found, &row, &col, dgnhost_findItem(db, DITEM_ListBox, 3)), ERROR);
    EXPECT_EQ(dgnhost_selectTreeRows(db, 3, {0}), ERROR);

    // Both trees share one model, so it is taken off each of them before it is destroyed.
    mdlDialog_treeSetTreeModelP(tree, nullptr);
    mdlDialog_treeSetTreeModelP(single, nullptr);
    mdlTreeModel_destroy(model, true);
}

TEST(ListCellColour, DefaultUntilSetAndCopiedWithTheCell)
{
    ListModel* model = mdlListModel_create(1);
    ListRow* row = mdlListRow_create(model);
    mdlListModel_addRow(model, row);
    ListCell* cell = mdlListModel_getCellAtIndexes(model, 0, 0);
    EXPECT_EQ(mdlListCell_getTextColor(cell), LISTCELL_COLOR_Default);
    EXPECT_EQ(mdlListCell_setTextColor(cell, 14), SUCCESS);
    ListModel* copy = mdlListModel_copy(model);
    // The colour is read from the copy's own cell, and each model is destroyed separately below.
    EXPECT_EQ(mdlListCell_getTextColor(mdlListModel_getCellAtIndexes(copy, 0, 0)), 14);
    EXPECT_EQ(mdlListCell_setTextColor(nullptr, 1), ERROR);
    // A null cell makes the setter fail, but the getter has no status to return and answers with
    // the default colour.
    EXPECT_EQ(mdlListCell_getTextColor(nullptr), LISTCELL_COLOR_Default);
    mdlListModel_destroy(copy, true);
    mdlListModel_destroy(model, true);
}

}  // namespace
