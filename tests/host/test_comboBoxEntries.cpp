// The stand-in's combo boxes: their pop-up list (list model, tree model or
// string list), the current entry, and the user's pick of an entry.
#include <gtest/gtest.h>

#include <vector>

#include "mdlStringList.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msPublish.h"

namespace {

constexpr int kDialog = 38410;
// Item 1 writes here through its access string. SetUp leaves the value alone, so a test must make
// a pick before it reads it.
Int32 s_colour = 0;
std::vector<int> s_messages;

// Logs the message type and answers that the message was not understood, so the hook watches a
// pick without taking it over: the picked value still reaches s_colour.
void comboHook(DialogItemMessage* m)
{
    s_messages.push_back(m->messageType);
    m->msgUnderstood = false;
}

// Two combo boxes to compare: item 1 has a hook and an access string, item 2 has neither and so
// keeps its own value. The list is built here but not attached; a test attaches it to the box it
// needs.
struct ComboBoxEntries : ::testing::Test
{
    MSDialog* db = nullptr;
    RawItemHdr* combo = nullptr;
    RawItemHdr* plain = nullptr;
    ListModel* list = nullptr;

    void SetUp() override
    {
        dgnhost_resetDialogs();
        const DialogHookInfo hooks[] = {{9410, reinterpret_cast<void*>(&comboHook)}};
        ASSERT_EQ(mdlDialog_hookPublish(1, hooks), SUCCESS);
        msPublish_variable("comboTest.colour", PUBKIND_Int32, &s_colour);
        DialogItemDefinition items[] = {
            {DITEM_ComboBox, 1, nullptr, "comboTest.colour", 10, 10, 80, 12, 9410, 0, 0},
            {DITEM_ComboBox, 2, nullptr, nullptr, 10, 30, 80, 12, 0, 0, 0},
        };
        ASSERT_EQ(dgnhost_defineDialog(kDialog, u"Combo Entries", items, 2), SUCCESS);
        db = mdlDialog_open(nullptr, kDialog);
        ASSERT_NE(db, nullptr);
        combo = dgnhost_findItem(db, DITEM_ComboBox, 1);
        plain = dgnhost_findItem(db, DITEM_ComboBox, 2);
        list = mdlListModel_create(1);
        // Entries are picked by zero-based row index, so index 0 gives -1, index 1 gives 5 and
        // index 2 gives 300. The text row added below becomes index 3, which makes 4 the first
        // index past the end.
        for (Int32 value : {-1, 5, 300}) {
            ListRow* row = mdlListRow_create(list);
            ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
            mdlListCell_setValue(cell, MSValueDescr(value), true);
            mdlListModel_addRow(list, row);
        }
        // A row without a value: its display text is what the pick gives.
        ListRow* row = mdlListRow_create(list);
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 0), u"(10,20,30)");
        mdlListModel_addRow(list, row);
        // Drops whatever the hook logged while the dialog was opened, so a test sees just the
        // messages its own picks cause.
        s_messages.clear();
    }
    void TearDown() override
    {
        // The dialog goes before the list and the published variable, because its combo boxes may
        // still refer to both.
        dgnhost_resetDialogs();
        mdlListModel_destroy(list, true);
        msPublish_remove("comboTest.colour");
    }
};

}  // namespace

TEST_F(ComboBoxEntries, PickSetsValueAndCurrentEntry)
{
    ASSERT_EQ(mdlDialog_comboBoxSetListModelP(combo, list), SUCCESS);
    EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(combo), -1);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, 1, 1), SUCCESS);
    EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(combo), 1);
    EXPECT_EQ(s_colour, 5);  // through the access string
    // One pick sends one state-changed message. The check stands before the next pick, which would
    // add to the log.
    EXPECT_EQ(s_messages, (std::vector<int>{DITEM_MESSAGE_STATECHANGED}));
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, 1, 0), SUCCESS);
    EXPECT_EQ(s_colour, -1);
    EXPECT_EQ(dgnhost_pickComboBoxEntry(db, 1, 4), ERROR);
    EXPECT_EQ(dgnhost_pickComboBoxEntry(db, 1, -1), ERROR);
    // A text that is no number does not go into an integer.
    EXPECT_EQ(dgnhost_pickComboBoxEntry(db, 1, 3), ERROR);
    // The three refused picks (4, -1 and 3) leave the current entry at 0, where the last
    // successful pick put it.
    EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(combo), 0);

    // Without an access string the combo box keeps the text.
    ASSERT_EQ(mdlDialog_comboBoxSetListModelP(plain, list), SUCCESS);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, 2, 3), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ComboBox, 2), u"(10,20,30)");
    // Row 2 was given a value but no display text, so the shown text is formed from the number
    // 300.
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, 2, 2), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ComboBox, 2), u"300");

    // A hidden or disabled combo box cannot be picked from.
    plain->enabled = false;
    EXPECT_EQ(dgnhost_pickComboBoxEntry(db, 2, 0), ERROR);
}

TEST_F(ComboBoxEntries, AnotherListLeavesNoEntryCurrent)
{
    ASSERT_EQ(mdlDialog_comboBoxSetListModelP(plain, list), SUCCESS);
    ASSERT_EQ(mdlDialog_comboBoxSetCurrentIndex(plain, 2), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ComboBox, 2), u"");  // the setter leaves the value
    // Valid indexes are 0 to 3 here. Both refused calls leave the current entry at 2.
    EXPECT_EQ(mdlDialog_comboBoxSetCurrentIndex(plain, 4), ERROR);
    EXPECT_EQ(mdlDialog_comboBoxSetCurrentIndex(plain, -2), ERROR);
    EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(plain), 2);

    StringList* strings = mdlStringList_create(2, 0);
    mdlStringList_setMember(strings, 1, u"Elm", nullptr);
    // A combo box has one pop-up source at a time. Setting the strings lets go of the list model,
    // and the current entry falls from 2 back to -1, since an index into the old list means
    // nothing in the new one.
    ASSERT_EQ(mdlDialog_comboBoxSetStrListP(plain, strings), SUCCESS);
    EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(plain), -1);
    EXPECT_EQ(mdlDialog_comboBoxGetListModelP(plain), nullptr);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, 2, 1), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ComboBox, 2), u"Elm");

    TreeModel* tree = mdlTreeModel_create(1);
    TreeNode* node = mdlTreeNode_create(tree, false);
    mdlListCell_setDisplayText(mdlTreeNode_getCellAtIndex(node, 0), u"Node");
    mdlTreeNode_addChild(mdlTreeModel_getRootNode(tree), node);
    // The root is no entry of its own: once it is expanded, its child is entry 0.
    mdlTreeNode_expand(mdlTreeModel_getRootNode(tree));
    ASSERT_EQ(mdlDialog_comboBoxSetTreeModelP(plain, tree), SUCCESS);
    EXPECT_EQ(mdlDialog_comboBoxGetStrListP(plain), nullptr);
    EXPECT_EQ(mdlDialog_comboBoxGetTreeModelP(plain), tree);
    ASSERT_EQ(dgnhost_pickComboBoxEntry(db, 2, 0), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ComboBox, 2), u"Node");
    // A null list model still replaces the source, so the tree is let go as well.
    ASSERT_EQ(mdlDialog_comboBoxSetListModelP(plain, nullptr), SUCCESS);
    EXPECT_EQ(mdlDialog_comboBoxGetTreeModelP(plain), nullptr);

    EXPECT_EQ(mdlDialog_comboBoxGetCurrentIndex(nullptr), -1);
    EXPECT_EQ(mdlDialog_comboBoxSetTreeModelP(nullptr, tree), ERROR);
    // The test owns both. The combo box let go of the strings when the tree was set, and of the
    // tree when the null list model was set, so neither is in use when it is freed.
    mdlTreeModel_destroy(tree, true);
    mdlStringList_destroy(strings);
}
