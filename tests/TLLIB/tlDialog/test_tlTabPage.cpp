// Tab pages of the product library over the stand-in's tab-page lists, read
// from the resource form.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>

#include "msDialog.h"
#include "msDialogDriver.h"
#include "msPublish.h"
#include "msResource.h"
#include "tlDialog.h"
#include "tlTabPage.h"

namespace {

// Runs the tab-page functions against a real dialog, built for each test from the resource text
// below. SetUp publishes two member variables, writes the text to a temporary file, opens it and
// opens dialog 38200 from it. The tests then address pages by list id plus page id or index, and
// nested items by a path of list and page ids. Results are checked on the raw items and on the
// published variables, so a call has to reach the host's state and not just return 0. This id must
// match the one in the text's first line.
constexpr int kDialog = 38200;

// List 1 holds page 10 (a multi-line text and list 2) and page 12; list 2's
// page 20 holds list 3, whose page 30 holds text item 31. List 4's value is
// a published double; list 5's is a published int. "end" closes a page (a
// list ends with its last page).
const char* const kResource = R"(
dialog 38200 title="Settings" size=300,200
    item TPgL 1 at=5,5,290,180
        page 10 label="General"
            item MLTx 11 at=10,20,100,24 lines=2
            item TPgL 2 at=10,50,200,100
                page 20 label="Inner"
                    item TPgL 3 at=12,60,180,80
                        page 30 label="Deepest"
                            item Text 31 at=20,70,60,12
                        end
                end
                page 21 label="Other"
                end
        end
        page 12 label="More"
            item Text 13 at=10,20,60,12
        end
    item TPgL 4 at=5,190,100,20 access="tabTest.scale"
        page 40
        end
    item TPgL 5 at=5,210,100,20 access="tabTest.index"
        page 50
        end
        page 51
        end
    item Text 6 at=5,230,60,12 access="tabTest.index"
end
)";

// Google Test builds a new fixture object for each test, so scale and index start again at 1.5 and
// 1. The host holds pointers to both while they are published, which is why TearDown has to remove
// them before the object goes away.
struct TabPages : ::testing::Test
{
    testSupport::TempDir temp{"tlTabPage"};
    RscFileHandle rsc = nullptr;
    MSDialog* db = nullptr;
    double scale = 1.5;
    // The value is a zero-based page index: 1 makes list 5 start on its second page, 51.
    int index = 1;

    void SetUp() override
    {
        // Reset here as well as in TearDown, so a test does not depend on what ran before it.
        dgnhost_resetDialogs();
        // Both names are published before the dialog opens, because the access strings of lists 4
        // and 5 and of text item 6 refer to them.
        msPublish_variable("tabTest.scale", PUBKIND_Double, &scale);
        msPublish_variable("tabTest.index", PUBKIND_Int32, &index);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before mdlResource_openFile reads it.
        std::ofstream(temp / "tabs.rsc") << kResource;
        // A fatal failure here makes Google Test skip the test body, but TearDown still runs.
        ASSERT_EQ(mdlResource_openFile(&rsc, testSupport::wide((temp / "tabs.rsc").string()).c_str(), RSC_READONLY),
                  SUCCESS);
        db = mdlDialog_open(nullptr, kDialog);
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        // Dialogs go first, while the resource file is still open and the variables behind their
        // items are still published.
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        msPublish_remove("tabTest.scale");
        msPublish_remove("tabTest.index");
    }
    // Takes a list id but a zero-based page index: page(1, 1) is the page with id 12, and page(1,
    // 2) is null because list 1 has two pages.
    MSTabPage* page(int listId, int pageIndex)
    {
        return tlTabPage_listGetPageByIndex(dgnhost_findItem(db, DITEM_TabPageList, listId), pageIndex);
    }
};

TEST_F(TabPages, ActivePageByIndexAndId)
{
    // List 1 has no access variable and starts on its first page, index 0 with id 10.
    EXPECT_EQ(tlTabPage_getActiveTabPageIndex(db, 1), 0);
    EXPECT_EQ(tlTabPage_getActiveTabPageId(db, 1), 10);
    EXPECT_TRUE(tlTabPage_isActive(db, 1, 10));
    EXPECT_FALSE(tlTabPage_isActive(db, 1, 12));

    EXPECT_EQ(tlTabPage_setActiveTabPageById(db, 1, 12), 0);
    EXPECT_EQ(tlTabPage_getActiveTabPageIndex(db, 1), 1);
    // The list's own value is the page index, not the id, so activating page 12 shows "1".
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_TabPageList, 1), u"1");
    EXPECT_TRUE(tlTabPage_isActive(db, 1, 12));
    EXPECT_EQ(tlTabPage_setActiveTabPageByIndex(db, 1, 0), 0);
    EXPECT_EQ(tlTabPage_getActiveTabPageId(db, 1), 10);

    // A missing page or list changes nothing.
    EXPECT_EQ(tlTabPage_setActiveTabPageById(db, 1, 99), 0x8000);
    // Index 2 is one past the last page of list 1.
    EXPECT_EQ(tlTabPage_setActiveTabPageByIndex(db, 1, 2), 0x8000);
    EXPECT_EQ(tlTabPage_setActiveTabPageById(db, 98, 10), 0x8000);
    EXPECT_EQ(tlTabPage_getActiveTabPageId(db, 1), 10);
    // The index functions report "none" as -1, since 0 is a real index; the id functions report it
    // as 0.
    EXPECT_EQ(tlTabPage_getActiveTabPageIndex(db, 98), -1);
    EXPECT_EQ(tlTabPage_getActiveTabPageId(nullptr, 1), 0);
}

TEST_F(TabPages, AListWhoseValueIsNotAnIntegerHasNoActivePage)
{
    // The published value is the double 1.5. It is not cut to 1 or taken as page 0: the list
    // simply has no active page.
    EXPECT_EQ(tlTabPage_getActiveTabPageIndex(db, 4), -1);
    EXPECT_EQ(tlTabPage_getActiveTabPageId(db, 4), 0);
    EXPECT_FALSE(tlTabPage_isActive(db, 4, 40));
}

TEST_F(TabPages, ActivatingAPageWritesTheAccessVariableAndSynchronisesTheDialog)
{
    // index starts at 1, so the second page, 51, is active without any call to set it.
    EXPECT_EQ(tlTabPage_getActiveTabPageId(db, 5), 51);
    EXPECT_EQ(tlTabPage_setActiveTabPageById(db, 5, 50), 0);
    // Page 50 is at index 0, and that index is written through the published pointer into the
    // fixture's member.
    EXPECT_EQ(index, 0);
    // Another item on the same variable shows the new value after the
    // dialog's synchronisation.
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 6), u"0");
    // The variable changes here without the dialog being told. The failing call for page 99 on
    // list 1 must still synchronise the whole dialog, so item 6, on another variable's access
    // string than list 1, goes from "0" to "1".
    index = 1;
    EXPECT_EQ(tlTabPage_setActiveTabPageById(db, 1, 99), 0x8000);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 6), u"1");
}

TEST_F(TabPages, NestedItemsThreeLevelsDeep)
{
    // The path is given as list and page pairs from the outside in: list 1 page 10, list 2 page
    // 20, list 3 page 30, then the item's id and type.
    DialogItem* deepest = tlTabPage_findNestedItem(db, 1, 10, 2, 20, 3, 30, 31, DITEM_Text);
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->rawItemP->id, 31);
    // An item on a page belongs to that page and not to the dialog. The page's dialogId holds the
    // page id, 30, while its dialog member leads back to the dialog that was opened.
    auto* owner = dynamic_cast<MSTabPage*>(deepest->rawItemP->ownerDialog);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->dialogId, 30);
    EXPECT_EQ(owner->dialog, db);
    // One level, and two.
    DialogItem* first = tlTabPage_findNestedItem(db, 1, 12, 0, 0, 0, 0, 13, DITEM_Text);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rawItemP->ownerDialog, page(1, 1));
    // Zeros for the third pair end the path at page 20. The item looked for may itself be a
    // tab-page list, here list 3.
    EXPECT_NE(tlTabPage_findNestedItem(db, 1, 10, 2, 20, 0, 0, 3, DITEM_TabPageList), nullptr);

    // A missing list, page or item at any level gives null.
    struct Case
    {
        // Each row breaks one step of the working path 1, 10, 2, 20, 3, 30. Page 21 in the fourth
        // row does exist, but it holds no list 3.
        int list1, page1, list2, page2, list3, page3;
    } missing[] = {{9, 10, 2, 20, 3, 30}, {1, 11, 2, 20, 3, 30}, {1, 10, 9, 20, 3, 30},
                   {1, 10, 2, 21, 3, 30}, {1, 10, 2, 20, 9, 30}, {1, 10, 2, 20, 3, 31}};
    for (const Case& c : missing)
        EXPECT_EQ(tlTabPage_findNestedItem(db, c.list1, c.page1, c.list2, c.page2, c.list3, c.page3, 31, DITEM_Text),
                  nullptr)
            << c.list1 << " " << c.page1 << " " << c.list2 << " " << c.page2 << " " << c.list3 << " " << c.page3;
    // Here the whole path is right and just the item id, 32, is missing.
    EXPECT_EQ(tlTabPage_findNestedItem(db, 1, 10, 2, 20, 3, 30, 32, DITEM_Text), nullptr);
    // The item is not on the dialog itself.
    EXPECT_EQ(mdlDialog_itemGetByTypeAndId(db, DITEM_Text, 31, 0), nullptr);
}

TEST_F(TabPages, NestedEnableSyncAndVisible)
{
    RawItemHdr* deepest = tlTabPage_findNestedItem(db, 1, 10, 2, 20, 3, 30, 31, DITEM_Text)->rawItemP;
    EXPECT_EQ(tlTabPage_nestedItemEnable(db, 1, 10, 2, 20, 3, 30, 31, DITEM_Text, false), 0);
    EXPECT_FALSE(deepest->enabled);
    EXPECT_EQ(tlTabPage_nestedItemVisible(db, 1, 10, 2, 20, 3, 30, 31, DITEM_Text, false), 0);
    EXPECT_FALSE(deepest->visible);
    // Counted after the item was hidden, so the difference of one below comes from showing it
    // again.
    int draws = deepest->drawCount;
    EXPECT_EQ(tlTabPage_nestedItemVisible(db, 1, 10, 2, 20, 3, 30, 31, DITEM_Text, true), 0);
    EXPECT_TRUE(deepest->visible);
    EXPECT_EQ(deepest->drawCount, draws + 1);

    // The page stands in for the dialog in this call, and itemIndex counts within that page; db
    // with this index would address another item.
    mdlDialog_itemSetValue(deepest->ownerDialog, deepest->itemIndex, MSValueDescr(u"typed"));
    // The shown text is spoiled on purpose: "typed" can only come back if the sync reads the
    // item's value again.
    deepest->shownText = u"stale";
    EXPECT_EQ(tlTabPage_nestedItemSync(db, 1, 10, 2, 20, 3, 30, 31, DITEM_Text), 0);
    EXPECT_EQ(deepest->shownText, u"typed");

    // Page 21 has no list 3, so the path fails. The item on page 30 keeps the disabled state from
    // the first call, although this one asks for true.
    EXPECT_EQ(tlTabPage_nestedItemEnable(db, 1, 10, 2, 21, 3, 30, 31, DITEM_Text, true), 0x8000);
    EXPECT_EQ(tlTabPage_nestedItemSync(db, 1, 10, 2, 21, 3, 30, 31, DITEM_Text), 0x8000);
    EXPECT_EQ(tlTabPage_nestedItemVisible(db, 1, 10, 2, 21, 3, 30, 31, DITEM_Text, true), 0x8000);
    EXPECT_FALSE(deepest->enabled);
}

TEST_F(TabPages, PageItemsTextAndGeometry)
{
    MSTabPage* general = page(1, 0);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->dialogId, 10);
    EXPECT_EQ(general->label, u"General");
    EXPECT_EQ(page(1, 2), nullptr);
    EXPECT_EQ(tlTabPage_listGetPageByIndex(nullptr, 0), nullptr);
    EXPECT_NE(tlTabPage_itemGetByTypeAndId(general, DITEM_MLText, 11), nullptr);
    // Text item 13 is on page 12; the search stays on the page it is given.
    EXPECT_EQ(tlTabPage_itemGetByTypeAndId(general, DITEM_Text, 13), nullptr);

    EXPECT_EQ(tlTabPage_setMLText(general, 11, u"One\nTwo"), 0);
    EXPECT_EQ(dgnhost_itemShownText(general, DITEM_MLText, 11), u"One\nTwo");
    EXPECT_EQ(tlTabPage_setMLText(general, 99, u"x"), 0x8000);
    EXPECT_EQ(tlTabPage_setMLText(nullptr, 11, u"x"), 0x8000);

    // A page's text item moves by its dialog's font offset when only resized.
    MSTabPage* more = page(1, 1);
    RawItemHdr* text = dgnhost_findItem(more, DITEM_Text, 13);
    short width = 80;
    // Null stands for a coordinate or size that is not given. The item was at x 10 and the font
    // offset brings it to 12; the right edge follows from the new width, 12 + 80 = 92.
    EXPECT_EQ(tlTabPage_itemMoveAndResize(more, 13, DITEM_Text, nullptr, nullptr, &width, nullptr), 0);
    EXPECT_EQ(text->extent.origin.x, 12);
    EXPECT_EQ(text->extent.corner.x, 92);
    // The font height is set on the dialog, not on the page, and still changes the result: the
    // same call now puts the origin at 13.
    db->fontHeight = 16;
    EXPECT_EQ(tlTabPage_itemMoveAndResize(more, 13, DITEM_Text, nullptr, nullptr, &width, nullptr), 0);
    EXPECT_EQ(text->extent.origin.x, 13);
    EXPECT_EQ(tlTabPage_itemMoveAndResize(nullptr, 13, DITEM_Text, nullptr, nullptr, &width, nullptr), 0x8000);
}

}  // namespace
