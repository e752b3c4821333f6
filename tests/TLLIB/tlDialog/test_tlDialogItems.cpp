// The product library's item functions, menus, dialogs, windows and drawing
// over the stand-in dialog manager.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msPublish.h"
#include "msResource.h"
#include "tlDialog.h"
#include "tlDialogItem.h"
#include "tlStringDynamic.h"
#include "tlWindow.h"

namespace {

// The two ids must match the numbers after "dialog" in kResource below. The resource is plain text
// that nothing builds from these constants, so a change here needs the same change there.
constexpr int kDialog = 38300;
constexpr int kOther = 38301;

// Three push buttons share id 7 (a toggle too); the option button has three
// entries; the spin box follows a published double.
const char* const kResource = R"(
dialog 38300 title="Item Tests" size=300,200
    item Text 1 at=20,30,100,12 access="itemTest.name"
    item PBtn 7 at=10,100,40,14 label="First"
    item Togl 7 at=60,100,40,12
    item PBtn 7 at=110,100,40,14 label="Second"
    item PBtn 7 at=160,100,40,14 label="Third"
    item Optn 3 at=10,120,80,12 options="Red|Green|Blue"
    item CBox 4 at=10,140,80,12
    item Spin 5 at=100,140,40,12 access="itemTest.scale"
    item Spin 8 at=150,140,40,12
    item MLTx 6 at=10,160,200,24 lines=2
    item Labl 9 at=10,190,60,10 label="Old"
    item GBox 10 at=0,0,10,10
    item SBar 11 at=5,5,10,100
end
dialog 38301 title="Other Settings" size=100,50
    item Text 1 at=5,5,40,12
end
)";

// SetUp writes kResource to a temporary file, opens it as a resource and opens the first dialog
// from it. The tests then call the library and read the results straight from the host's raw
// items, from the published variables or from the dialog's draw log.
struct Items : ::testing::Test
{
    testSupport::TempDir temp{"tlDialogItems"};
    RscFileHandle rsc = nullptr;
    MSDialog* db = nullptr;
    // The 32 here is repeated as the length when the variable is published, so the two must change
    // together. The text item 1 reads and writes this buffer through its access string.
    WChar name[32] = u"alpha";
    double scale = 2.5;

    void SetUp() override
    {
        // Clears dialogs left over from an earlier test, so that looking up an id cannot find one
        // of them. The variables are published before the dialog opens, so its access strings
        // already have something to refer to.
        dgnhost_resetDialogs();
        msPublish_variable("itemTest.name", PUBKIND_WideText, name, 32);
        msPublish_variable("itemTest.scale", PUBKIND_Double, &scale);
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // Holding it in a named variable would leave the file possibly unwritten when the next
        // line opens it.
        std::ofstream(temp / "items.rsc") << kResource;
        ASSERT_EQ(mdlResource_openFile(&rsc, testSupport::wide((temp / "items.rsc").string()).c_str(), RSC_READONLY),
                  SUCCESS);
        // Tests use db without checking it again. A failed ASSERT in SetUp makes GoogleTest skip
        // the test body, although TearDown still runs.
        db = mdlDialog_open(nullptr, kDialog);
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        // Dialogs go first, while the resource file and the variables they refer to still exist.
        // The published names must also be removed before the fixture ends, since they point at
        // its name and scale members.
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        msPublish_remove("itemTest.name");
        msPublish_remove("itemTest.scale");
    }
    // Gives the first item of that type and id. The callers read through the result without a
    // check, so pass only pairs that stand in kResource.
    RawItemHdr* item(int type, int id) { return dgnhost_findItem(db, type, id); }
    // Turns the stored corners into x, y, width and height in dialog units. Unlike the pixel
    // rectangles further down, the corner lies one past the end here: 20 to 120 is a width of 100.
    std::vector<int> extent(int type, int id)
    {
        const BSIRect& e = item(type, id)->extent;
        return {e.origin.x, e.origin.y, e.corner.x - e.origin.x, e.corner.y - e.origin.y};
    }
    // Writes the extent directly, without the library's offsets, so that each check that calls it
    // starts from a known place and the shift it measures comes from one call.
    void placeText(int x, int y, int width, int height)
    {
        item(DITEM_Text, 1)->extent = BSIRect{{x, y}, {x + width, y + height}};
    }
};

// ---- geometry ------------------------------------------------------------------

TEST_F(Items, TextItemOffsetsByFontHeight)
{
    short x = 70;
    short y = 90;
    short w = 44;
    short h = 16;
    struct Case
    {
        int fontHeight;
        int moveAndResizeOffset;  // a text item given only a new size moves by this
    } cases[] = {{12, 2}, {15, 2}, {16, 1}, {20, 1}};
    // The cases sit on both sides of the limit: a font height of 15 still gives the offset 2, and
    // 16 already gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontHeight);
        db->fontHeight = c.fontHeight;
        placeText(20, 30, 100, 12);
        // A null pointer means "keep this value". With font height 12, the kept origin 20,30 comes
        // back as 22,32; with 16 it is 21,31. The width becomes 44 and the height stays 12.
        EXPECT_EQ(tlDialog_itemMoveAndResize(db, 1, DITEM_Text, nullptr, nullptr, &w, nullptr), 0);
        EXPECT_EQ(extent(DITEM_Text, 1),
                  (std::vector<int>{20 + c.moveAndResizeOffset, 30 + c.moveAndResizeOffset, 44, 12}));
        // tlDialog_itemResize reads the extent as reported: one unit, whatever the font.
        placeText(20, 30, 100, 12);
        EXPECT_EQ(tlDialog_itemResize(db, 1, DITEM_Text, nullptr, &h), 0);
        EXPECT_EQ(extent(DITEM_Text, 1), (std::vector<int>{21, 31, 100, 16}));
        // A new x only also moves one unit down; all four values land exactly.
        placeText(20, 30, 100, 12);
        // The given x lands exactly at 70, while the y that was left out is taken from the
        // reported extent, 30 + 1 = 31, and written back.
        EXPECT_EQ(tlDialog_itemMove(db, 1, DITEM_Text, &x, nullptr), 0);
        EXPECT_EQ(extent(DITEM_Text, 1), (std::vector<int>{70, 31, 100, 12}));
        // No placeText is needed before this call: with all four values given, nothing of the old
        // extent is used.
        EXPECT_EQ(tlDialog_itemMoveAndResize(db, 1, DITEM_Text, &x, &y, &w, &h), 0);
        EXPECT_EQ(extent(DITEM_Text, 1), (std::vector<int>{70, 90, 44, 16}));
    }
}

TEST_F(Items, ExtentAsReported)
{
    TLLIB_DIALOG_ItemExtent e{};
    // The text item stands at 20,30 in the resource but is reported one unit further right and
    // down. The spin box below is reported just as the resource has it, so the shift depends on
    // the item type.
    DialogItem* text = tlDialog_itemGetExtent(db, 1, DITEM_Text, &e);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rawItemP, item(DITEM_Text, 1));
    EXPECT_EQ((std::vector<int>{e.x, e.y, e.width, e.height}), (std::vector<int>{21, 31, 100, 12}));
    ASSERT_NE(tlDialog_itemGetExtent(db, 5, DITEM_SpinBox, &e), nullptr);
    EXPECT_EQ((std::vector<int>{e.x, e.y, e.width, e.height}), (std::vector<int>{100, 140, 40, 12}));
    EXPECT_EQ(tlDialog_itemGetExtent(db, 99, DITEM_Text, &e), nullptr);
    EXPECT_EQ(tlDialog_itemGetExtent(db, 1, DITEM_Text, nullptr), nullptr);
}

TEST_F(Items, GroupBoxAroundAnItem)
{
    // The text item 20,30 100x12 is 27,40 to 159,55 in pixels; a margin of 4
    // pixels makes 23,36 141x24 pixels, 17,27 106x18 units.
    Point2d margin{4, 4};
    // The work is done in pixels, at four pixels to three units: 20 x 4/3 gives 27, and the last
    // pixel column is 120 x 4/3 - 1 = 159. On the way back, 141 x 3/4 = 105.75 is rounded to 106.
    EXPECT_EQ(tlDialog_drawGroupBoxAroundItem(db, nullptr, DITEM_Text, 1, 10, &margin), 0);
    EXPECT_EQ(extent(DITEM_GroupBox, 10), (std::vector<int>{17, 27, 106, 18}));
    // Without a margin, around an item given directly: 133,187 54x16 pixels
    // come back as 41 units wide (the pixel round trip rounds up).
    EXPECT_EQ(tlDialog_drawGroupBoxAroundItem(db, item(DITEM_SpinBox, 5), 0, 0, 10, nullptr), 0);
    // The origin survives the round trip, as 133 x 3/4 = 99.75 rounds to 100 and 187 x 3/4 =
    // 140.25 to 140. The width does not: 54 x 3/4 = 40.5 becomes 41.
    EXPECT_EQ(extent(DITEM_GroupBox, 10), (std::vector<int>{100, 140, 41, 12}));
    // A missing item moves nothing and answers 0; a missing group box 0x8000.
    EXPECT_EQ(tlDialog_drawGroupBoxAroundItem(db, nullptr, DITEM_Text, 99, 10, &margin), 0);
    EXPECT_EQ(extent(DITEM_GroupBox, 10), (std::vector<int>{100, 140, 41, 12}));
    EXPECT_EQ(tlDialog_drawGroupBoxAroundItem(db, nullptr, DITEM_Text, 1, 98, &margin), 0x8000);
    EXPECT_EQ(tlDialog_drawGroupBoxAroundItem(nullptr, nullptr, DITEM_Text, 1, 10, &margin), 0x8000);
}

// ---- look-ups -------------------------------------------------------------------

TEST_F(Items, DuplicatedItemsAndLookUpsByTypeAndPoint)
{
    // The last argument counts from 1, so 0 finds nothing.
    EXPECT_EQ(tlDialog_itemGetDuplicated(db, DITEM_PushButton, 7, 0), nullptr);
    DialogItem* second = tlDialog_itemGetDuplicated(db, DITEM_PushButton, 7, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rawItemP->label, u"Second");
    // Only items of the asked type are counted. The toggle button shares the id 7 and stands
    // between the buttons, yet "Third" is still number 3.
    EXPECT_EQ(tlDialog_itemGetDuplicated(db, DITEM_PushButton, 7, 3)->rawItemP->label, u"Third");
    EXPECT_EQ(tlDialog_itemGetDuplicated(db, DITEM_PushButton, 7, 4), nullptr);
    // The toggle is number 1 of its own type, although it is the third item of the dialog (index
    // 2).
    EXPECT_EQ(tlDialog_itemGetDuplicated(db, DITEM_ToggleButton, 7, 1)->itemIndex, 2);

    // The host's order with its start index: the button after the first.
    EXPECT_EQ(tlDialog_itemVisibleExt(db, DITEM_PushButton, 7, false, 2), 0);
    // The first button has item index 1, which lies before the start index 2, so it is passed
    // over. The button that gets hidden is the one at index 3.
    EXPECT_TRUE(tlDialog_itemGetDuplicated(db, DITEM_PushButton, 7, 1)->rawItemP->visible);
    EXPECT_FALSE(second->rawItemP->visible);

    EXPECT_EQ(tlDialog_itemFindByType(db, DITEM_PushButton, 0)->itemIndex, 1);
    // The search includes the start index itself: from 2 it steps over the toggle to 3, and from 4
    // it finds the button at 4.
    EXPECT_EQ(tlDialog_itemFindByType(db, DITEM_PushButton, 2)->itemIndex, 3);
    EXPECT_EQ(tlDialog_itemFindByType(db, DITEM_PushButton, 4)->itemIndex, 4);
    EXPECT_EQ(tlDialog_itemFindByType(db, DITEM_ListBox, 0), nullptr);

    // The first item of the dialog is found under a point too.
    Point2d insideText{30, 45};
    // Points are in pixels. The text item covers 27,40 to 159,55 there, so 30,45 is inside it;
    // read as units, 45 would lie below the item, which ends at 42.
    DialogItem* under = tlDialog_itemGetByCoord(db, &insideText);
    ASSERT_NE(under, nullptr);
    // Index 0 is a valid hit, so it must not be taken for "nothing found".
    EXPECT_EQ(under->itemIndex, 0);
    Point2d onSpin{140, 190};
    EXPECT_EQ(tlDialog_itemGetByCoord(db, &onSpin)->rawItemP->id, 5);
    Point2d outside{399, 399};
    EXPECT_EQ(tlDialog_itemGetByCoord(db, &outside), nullptr);
}

TEST_F(Items, ItemResourceList)
{
    DialogItemListRsc list;
    // This list comes from the resource by dialog id, not from the open dialog, so it shows the
    // items as they were defined.
    ASSERT_EQ(mdlDialog_itemListRscGet(&list, nullptr, kDialog), SUCCESS);
    int index = -1;
    const DialogItemRsc* entry = tlDialog_itemRscFind(&list, DITEM_PushButton, 7, 2, &index);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(entry->label, u"Second");
    EXPECT_EQ(entry->extent.origin.x, 110);
    EXPECT_EQ(tlDialog_itemRscFind(&list, DITEM_PushButton, 7, 5, &index), nullptr);
    // A failed search leaves the index untouched: it still holds the 3 from the search before.
    // Test the returned pointer, not the index.
    EXPECT_EQ(index, 3);
    // Here the number 0 gives the first match, whereas tlDialog_itemGetDuplicated answers null for
    // 0. The index pointer may be left out.
    EXPECT_EQ(tlDialog_itemRscFind(&list, DITEM_Text, 1, 0, nullptr), &list.items[0]);
    EXPECT_EQ(tlDialog_itemRscFind(nullptr, DITEM_Text, 1, 0, &index), nullptr);
}

// ---- state -----------------------------------------------------------------------

TEST_F(Items, ApplyAnswersWhetherTheValueChanged)
{
    RawItemHdr* text = item(DITEM_Text, 1);
    // Stands for the user typing into the item: the shown text differs from the variable until the
    // item is applied.
    text->shownText = u"beta";
    EXPECT_EQ(tlDialog_itemApply(db, 1, DITEM_Text), 1);
    EXPECT_EQ(std::u16string(name), u"beta");
    EXPECT_EQ(tlDialog_itemApply(db, 1, DITEM_Text), 0);
    // A missing item answers 0 as well, so the result of tlDialog_itemApply cannot tell
    // "unchanged" from "not there". tlDialog_itemSetState below can: 0 when it worked, 0x8000 for
    // a missing item.
    EXPECT_EQ(tlDialog_itemApply(db, 99, DITEM_Text), 0);
    text->shownText = u"gamma";
    EXPECT_EQ(tlDialog_itemSetState(db, 1, DITEM_Text), 0);
    EXPECT_EQ(std::u16string(name), u"gamma");
    EXPECT_EQ(tlDialog_itemSetState(db, 99, DITEM_Text), 0x8000);

    // The other direction: the variable changes first and tlDialog_itemSync brings it into the
    // item. u16string::copy writes no terminator, so the next line adds it.
    std::u16string(u"delta").copy(name, 5);
    name[5] = 0;
    tlDialog_itemSync(db, 1, DITEM_Text);
    EXPECT_EQ(text->shownText, u"delta");
    // Compared with the count before the call, because earlier steps may already have drawn the
    // item.
    int draws = text->drawCount;
    tlDialog_itemRedraw(db, 1, DITEM_Text);
    EXPECT_EQ(text->drawCount, draws + 1);
}

TEST_F(Items, EnableFocusLabelsOptionsAndDefaultButton)
{
    EXPECT_EQ(tlDialog_itemEnable(db, 5, DITEM_SpinBox, false), 0);
    EXPECT_FALSE(tlDialogItem_isEnabled(item(DITEM_SpinBox, 5)));
    EXPECT_TRUE(tlDialogItem_isEnabled(item(DITEM_Text, 1)));
    // A null item counts as disabled, so the result of a failed look-up can be passed in directly.
    EXPECT_FALSE(tlDialogItem_isEnabled(nullptr));
    EXPECT_EQ(tlDialog_itemEnable(db, 99, DITEM_SpinBox, true), 0x8000);

    EXPECT_EQ(tlDialog_itemSetFocus(db, 6, DITEM_MLText, false), 0);
    EXPECT_TRUE(tlDialog_itemHasFocus(db, 6, DITEM_MLText));
    EXPECT_FALSE(tlDialog_itemHasFocus(db, 1, DITEM_Text));
    EXPECT_FALSE(tlDialog_itemHasFocus(db, 99, DITEM_Text));
    EXPECT_EQ(tlDialog_itemSetFocus(db, 99, DITEM_Text, false), 0x8000);

    EXPECT_EQ(tlDialog_labelRedraw(db, 9, u"New"), 0);
    EXPECT_EQ(item(DITEM_Label, 9)->label, u"New");
    EXPECT_EQ(tlDialog_labelRedraw(db, 99, u"New"), 0x8000);

    // Option entries count from 0: 1 is "Green", and 3 is already past the last of the three
    // entries.
    DialogItem* option = tlDialog_optionSetEnabled(db, 3, 1, false);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->rawItemP->options[1].label, u"Green");
    EXPECT_FALSE(option->rawItemP->options[1].enabled);
    EXPECT_TRUE(option->rawItemP->options[0].enabled);
    EXPECT_EQ(tlDialog_optionSetEnabled(db, 3, 3, false), nullptr);
    EXPECT_EQ(tlDialog_optionSetEnabled(db, 99, 0, false), nullptr);

    ASSERT_NE(tlDialog_pushButtonSetDefault(db, 7, true), nullptr);
    EXPECT_TRUE(item(DITEM_PushButton, 7)->isDefault);
    item(DITEM_PushButton, 7)->isDefault = true;
    DialogItem* third = tlDialog_itemGetDuplicated(db, DITEM_PushButton, 7, 3);
    // Making the third button the default takes the mark away from the first. The raw item is
    // passed here because a look-up by id 7 would reach the first button again.
    ASSERT_EQ(mdlDialog_pushButtonSetDefault(third->rawItemP, true), SUCCESS);
    EXPECT_FALSE(item(DITEM_PushButton, 7)->isDefault);
    EXPECT_EQ(tlDialog_pushButtonSetDefault(db, 99, true), nullptr);

    EXPECT_EQ(tlDialog_rItemBalloonTextSet(item(DITEM_Text, 1), u"Tip", false), 0);
    EXPECT_EQ(item(DITEM_Text, 1)->balloonText, u"Tip");
}

// The raw item is the first of its type and id: the push button 7 before
// its namesakes, not the toggle button 7 between them.
TEST_F(Items, RawItemOfTheFirstItemOfATypeAndId)
{
    RawItemHdr* button = tlDialog_rawItemGet(db, DITEM_PushButton, 7);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label, u"First");
    RawItemHdr* toggle = tlDialog_rawItemGet(db, DITEM_ToggleButton, 7);
    ASSERT_NE(toggle, nullptr);
    // The toggle is compared by pointer with the look-up by number, so both functions must lead to
    // the same raw item and not to a copy.
    EXPECT_EQ(toggle, tlDialog_itemGetDuplicated(db, DITEM_ToggleButton, 7, 1)->rawItemP);
    EXPECT_EQ(tlDialog_rawItemGet(db, DITEM_ListBox, 7), nullptr);
    EXPECT_EQ(tlDialog_rawItemGet(db, DITEM_PushButton, 99), nullptr);
    EXPECT_EQ(tlDialog_rawItemGet(nullptr, DITEM_PushButton, 7), nullptr);
}

TEST_F(Items, AttributesAndTextSettings)
{
    DialogItem* combo = tlDialog_comboSetAttribs(db, 4, 0x21);
    ASSERT_NE(combo, nullptr);
    UInt32 attributes = 0;
    int rows = 0;
    ASSERT_EQ(mdlDialog_comboBoxGetInfo(&attributes, &rows, combo->rawItemP), SUCCESS);
    EXPECT_EQ(attributes, 0x21u);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(tlDialog_comboSetAttribs(db, 99, 1), nullptr);

    // Limits and formats are set first, so that the checks below show that tlDialog_textSetAttribs
    // changes the attributes and leaves "9" and "%d" as they were.
    ASSERT_EQ(tlDialog_textSetInfo(db, 1, u"1", u"9", u"%d", nullptr, 3, false), 0);
    ASSERT_NE(tlDialog_textSetAttribs(db, 1, 0x10), nullptr);
    RawItemHdr* text = item(DITEM_Text, 1);
    EXPECT_EQ(text->textAttributes, 0x10);
    EXPECT_EQ(text->maximum, u"9");
    EXPECT_EQ(text->displayFormat, u"%d");
    // As an Int16, 0x8001 is negative. The item must hold 0x8001 = 32769, not the sign-extended
    // -32767.
    ASSERT_NE(tlDialog_textSetAttribs(db, 1, static_cast<Int16>(0x8001)), nullptr);
    EXPECT_EQ(text->textAttributes, 0x8001);
    EXPECT_EQ(tlDialog_textSetInfo(db, 99, nullptr, nullptr, nullptr, nullptr, 3, false), 0x8000);
    EXPECT_EQ(tlDialog_textSetAttribs(db, 99, 1), nullptr);
}

TEST_F(Items, SpinBoxTakesItsExpressionsValue)
{
    RawItemHdr* spin = item(DITEM_SpinBox, 5);
    scale = 7.25;
    EXPECT_EQ(tlDialog_spinBoxSync(spin), 0);
    EXPECT_EQ(spin->shownText, u"7.25");
    // The value travels from the variable to the item only; the synchronisation must not write the
    // variable.
    EXPECT_EQ(scale, 7.25);
    // No access string, an expression that names nothing, a null item.
    EXPECT_EQ(tlDialog_spinBoxSync(item(DITEM_SpinBox, 8)), 0x8000);
    spin->accessStr = "itemTest.missing";
    EXPECT_EQ(tlDialog_spinBoxSync(spin), 0x8000);
    EXPECT_EQ(tlDialog_spinBoxSync(nullptr), 0x8000);
}

// ---- multi-line text -------------------------------------------------------------

TEST_F(Items, MultiLineTextInAndOut)
{
    EXPECT_EQ(tlDialog_setMLTextA(db, 6, "First\nSecond"), 0);
    TChar wide[8];
    EXPECT_EQ(tlDialog_getMLText(db, 6, wide, 8), 0);
    // Eight places hold seven characters and the terminator, so the text ends after "S". The wide
    // version still answers 0 for a cut text, unlike the narrow version below.
    EXPECT_EQ(std::u16string(wide), u"First\nS");
    char narrow[6];
    EXPECT_EQ(tlDialog_getMLTextA(db, 6, narrow, 6), TLLIB_ERROR);  // cut, and said so
    EXPECT_EQ(std::string(narrow), "First");
    TChar* dynamic = nullptr;
    // The string starts with ">" to show that the text is appended to what is there, not put in
    // its place. The caller owns the string and frees it.
    ASSERT_EQ(tlStringDynamic_add(&dynamic, u">"), 0);
    EXPECT_EQ(tlDialog_getMLTextDynamic(db, 6, &dynamic), 0);
    EXPECT_EQ(std::u16string(dynamic), u">First\nSecond");
    tlStringDynamic_free(&dynamic);
    EXPECT_EQ(tlDialog_getMLText(db, 99, wide, 8), 0x8000);
    // A size of 0 leaves no room even for the terminator, so it is refused.
    EXPECT_EQ(tlDialog_getMLText(db, 6, wide, 0), 0x8000);
    EXPECT_EQ(tlDialog_getMLTextA(nullptr, 6, narrow, 6), 0x8000);
    EXPECT_EQ(tlDialog_getMLTextDynamic(db, 6, nullptr), 0x8000);
}

TEST_F(Items, SettingAMissingMultiLineTextStillSynchronisesTheDialog)
{
    std::u16string(u"omega").copy(name, 5);
    name[5] = 0;
    EXPECT_EQ(tlDialog_setMLText(db, 99, u"x"), 0x8000);
    // The item would still show "alpha" if the call returned as soon as it failed to find item 99.
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 1), u"omega");
    EXPECT_EQ(tlDialog_setMLTextA(db, 99, nullptr), 0x8000);
}

// ---- menus -------------------------------------------------------------------------

struct Menus : ::testing::Test
{
    // The menu id kFile is used in both the command window's bar and the fixture's own bar, so a
    // test can see which of the two was changed.
    constexpr static int kFile = 100;
    constexpr static int kView = 200;
    DialogMenu* file = nullptr;
    DialogMenu* view = nullptr;
    DialogMenuBar own;

    void SetUp() override
    {
        dgnhost_resetDialogs();
        // A null bar stands for the command window's bar here.
        file = dgnhost_menuBarAddMenu(nullptr, DITEM_PulldownMenu, kFile, u"File");
        dgnhost_menuAddItem(file, 1, u"Open");
        dgnhost_menuAddItem(file, 2, u"Save");
        view = dgnhost_menuBarAddMenu(nullptr, DITEM_PulldownMenu, kView, u"View");
        // Item id 2 exists in both menus, as the second entry of File and the first of View. This
        // lets the tests tell a search inside one menu from a search over the whole bar.
        dgnhost_menuAddItem(view, 2, u"Zoom");
        dgnhost_menuAddItem(dgnhost_menuBarAddMenu(&own, DITEM_PulldownMenu, kFile, u"Own"), 1, u"Mine");
    }
    void TearDown() override { dgnhost_resetDialogs(); }
};

TEST_F(Menus, EnableLabelAndMarkThroughTheCommandWindowsBar)
{
    EXPECT_EQ(tlDialog_menuEnable(nullptr, DITEM_PulldownMenu, kView, false), 0);
    EXPECT_FALSE(view->enabled);
    EXPECT_EQ(tlDialog_menuEnable(nullptr, DITEM_PulldownMenu, 999, false), 0x8000);

    EXPECT_EQ(tlDialog_menuPDItemEnable(nullptr, kFile, 2, false), 0);
    EXPECT_FALSE(file->items[1].enabled);
    // The menu id limits the search: View's item with the same id 2 stays enabled.
    EXPECT_TRUE(view->items[0].enabled);
    EXPECT_EQ(tlDialog_menuPDItemEnable(nullptr, kFile, 3, false), 0x8000);

    // Marks: 2 when on, 1 (an empty mark box) when off.
    EXPECT_EQ(tlDialog_setPulldownMenuMark(nullptr, kFile, 1, true), 0);
    EXPECT_EQ(file->items[0].mark, 2);
    EXPECT_EQ(tlDialog_setPulldownMenuMark(nullptr, kFile, 1, false), 0);
    EXPECT_EQ(file->items[0].mark, 1);
    // Item 1 exists in File but not in View, so asking for it under View fails.
    EXPECT_EQ(tlDialog_setPulldownMenuMark(nullptr, kView, 1, true), 0x8000);

    // The label and the direct item search need a bar.
    EXPECT_EQ(tlDialog_menuPDItemSetLabel(nullptr, kFile, 1, u"Open..."), 0x8000);
    EXPECT_EQ(tlDialog_menuPDItemSetLabel(mdlDialog_menuBarGetCmdWinP(), kFile, 1, u"Open..."), 0);
    EXPECT_EQ(file->items[0].label, u"Open...");
    EXPECT_EQ(tlDialog_pulldownMenuItemEnable(nullptr, DITEM_PulldownMenu, 2, false), 0x8000);
    // Both items with id 2 are switched on again, so the checks below show which of them the next
    // call switches off.
    view->items[0].enabled = true;
    file->items[1].enabled = true;
    EXPECT_EQ(tlDialog_pulldownMenuItemEnable(mdlDialog_menuBarGetCmdWinP(), DITEM_PulldownMenu, 2, false), 0);
    // Without a menu id the search goes through the bar in order and stops at the first item 2.
    // File was added before View, so its item is the one disabled.
    EXPECT_FALSE(file->items[1].enabled);
    EXPECT_TRUE(view->items[0].enabled);
}

TEST_F(Menus, AGivenBarIsUsedInsteadOfTheCommandWindows)
{
    EXPECT_EQ(tlDialog_menuPDItemSetLabel(&own, kFile, 1, u"Ours"), 0);
    EXPECT_EQ(own.menus[0].items[0].label, u"Ours");
    // The command window's File menu has the same menu and item ids, and keeps its label because a
    // bar was given.
    EXPECT_EQ(file->items[0].label, u"Open");
    EXPECT_EQ(tlDialog_setPulldownMenuMark(&own, kFile, 1, true), 0);
    EXPECT_EQ(file->items[0].mark, MENUMARK_None);
}

// ---- dialogs and windows --------------------------------------------------------------

TEST_F(Items, ReopenCloseAndFindByTitle)
{
    // Only if open: a closed dialog stays closed.
    EXPECT_EQ(tlDialog_reopen(kOther, true), nullptr);
    EXPECT_EQ(mdlDialog_find(kOther, nullptr), nullptr);
    MSDialog* other = tlDialog_reopen(kOther, false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(mdlDialog_find(kOther, nullptr), other);
    dgnhost_clearDialogMessages();
    EXPECT_NE(tlDialog_reopen(kOther, true), nullptr);
    // Still two dialogs, db and one kOther: reopening replaces the open dialog and does not add a
    // second one. The pointer from the first opening is not used after this; the dialog is looked
    // up by id again.
    EXPECT_EQ(mdlDialog_getOpenDialogs().size(), 2u);

    EXPECT_EQ(tlDialog_findByTitle(u"Other*", TLSTRING_WILDCARD_Level(1)), mdlDialog_find(kOther, nullptr));
    EXPECT_EQ(tlDialog_findByTitle(u"*Tests", TLSTRING_WILDCARD_Level(1)), db);
    // Upper and lower case count at this wildcard level, so "item tests" does not match "Item
    // Tests".
    EXPECT_EQ(tlDialog_findByTitle(u"item tests", TLSTRING_WILDCARD_Level(1)), nullptr);
    EXPECT_EQ(tlDialog_findByTitle(nullptr, TLSTRING_WILDCARD_Level(1)), nullptr);

    MSDialog* reopened = mdlDialog_find(kOther, nullptr);
    EXPECT_TRUE(tlWindow_isValid(reopened));
    EXPECT_EQ(tlDialog_close(kOther), 0);
    EXPECT_FALSE(tlWindow_isValid(reopened));
    // The second close fails because no dialog with this id is open any more.
    EXPECT_EQ(tlDialog_close(kOther), 0x8000);
    EXPECT_FALSE(tlWindow_isValid(nullptr));
}

TEST_F(Items, ToolSettingsDialog)
{
    EXPECT_EQ(tlDialog_getToolSettings(), nullptr);
    EXPECT_EQ(tlDialog_syncToolSettings(), 0x8000);
    // The tool settings dialog is not in kResource, so it is defined here, with one text item on
    // the same published variable.
    const DialogItemDefinition items[] = {{DITEM_Text, 1, nullptr, "itemTest.name", 5, 5, 40, 12}};
    ASSERT_EQ(dgnhost_defineDialog(TOOLSETTINGS_DIALOG_ID, u"Tool Settings", items, 1), SUCCESS);
    MSDialog* tools = mdlDialog_open(nullptr, TOOLSETTINGS_DIALOG_ID);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tlDialog_getToolSettings(), tools);
    std::u16string(u"tool").copy(name, 4);
    // Without the terminator at index 4 the buffer would read "toola", with the last letter left
    // from "alpha".
    name[4] = 0;
    EXPECT_EQ(tlDialog_syncToolSettings(), 0);
    EXPECT_EQ(dgnhost_itemShownText(tools, DITEM_Text, 1), u"tool");
}

TEST_F(Items, TitlesScreenSizeAndRedocking)
{
    TChar title[5];
    EXPECT_EQ(tlWindow_titleGet(title, 5, db), 0);
    // Five places hold four characters and the terminator. A cut title still counts as success.
    EXPECT_EQ(std::u16string(title), u"Item");
    EXPECT_EQ(tlWindow_titleGet(title, 0, db), 0x8000);
    EXPECT_EQ(tlWindow_titleGet(title, 5, nullptr), 0x8000);
    EXPECT_EQ(tlWindow_titleSet(db, u"Renamed"), 0);
    EXPECT_EQ(db->title, u"Renamed");

    int width = -1;
    int height = 0;
    EXPECT_EQ(tlDialog_getScreenSize(&width, &height, 0), 0);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    // For screen 3 the call still answers 0 but reports the height as 0, so check the size and not
    // just the status. Either pointer may be null, as the width is here.
    EXPECT_EQ(tlDialog_getScreenSize(nullptr, &height, 3), 0);
    EXPECT_EQ(height, 0);

    // A floating window is not redocked.
    EXPECT_EQ(tlWindow_redock(db, 800), 0x8000);
    EXPECT_EQ(mdlWindow_dockPriorityGet(db), 0);
    BSIRect extent{{40, 50}, {240, 150}};
    mdlWindow_extentSet(db, &extent);
    ASSERT_EQ(mdlWindow_dock(db, DOCKPOS_Right, 100), SUCCESS);
    // Redocking changes the priority from 100 to 800. The side and the extent must come out as
    // they went in, which the following checks confirm.
    EXPECT_EQ(tlWindow_redock(db, 800), 0);
    EXPECT_EQ(mdlWindow_dockPositionGet(db), DOCKPOS_Right);
    EXPECT_EQ(mdlWindow_dockPriorityGet(db), 800);
    EXPECT_EQ(db->extent.origin.x, 40);
    EXPECT_EQ(db->extent.corner.y, 150);
    EXPECT_EQ(tlWindow_redock(nullptr, 800), 0x8000);
}

// ---- drawing -----------------------------------------------------------------------

TEST_F(Items, LockIcon)
{
    IconResource unlocked{RTYPE_Icon, -501, 8, 8, u"Open"};
    IconResource locked{RTYPE_Icon, -502, 8, 8, u"Closed"};
    // The first entry colours the frame and the plain icon, the last one the highlighted icon. The
    // entries between them are 1, so a wrong index would show up in the checks.
    int palette[11] = {7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12};
    RawItemHdr* spin = item(DITEM_SpinBox, 5);  // pixels 133,187 to 186,202
    db->drawLog.clear();
    EXPECT_EQ(tlDialog_drawLock(db, palette, &unlocked, &locked, spin, true, true, true, true), 0);
    ASSERT_EQ(db->drawLog.size(), 2u);
    const WindowDrawRecord& frame = db->drawLog[0];
    EXPECT_EQ(frame.kind, WINDOWDRAW_Rect);
    EXPECT_EQ(frame.foreground, 7);
    EXPECT_EQ(frame.rect.origin.x, 133);
    EXPECT_EQ(frame.rect.corner.y, 202);
    const WindowDrawRecord& icon = db->drawLog[1];
    EXPECT_EQ(icon.kind, WINDOWDRAW_Icon);
    EXPECT_EQ(icon.resourceId, -502);
    // The framed icon is centred. The item spans 133 to 186, which is 54 pixels with both ends
    // counted, so x = 133 + 23 = 156; likewise y = 187 + 4 = 191.
    EXPECT_EQ(icon.origin.x, 133 + (54 - 8) / 2);
    EXPECT_EQ(icon.origin.y, 187 + (16 - 8) / 2);
    EXPECT_EQ(icon.foreground, 12);
    EXPECT_EQ(icon.background, WINDOW_COLOR_Background);
    EXPECT_EQ(icon.mode, 3);

    // Unframed and not highlighted: the unlocked icon at the item's corner.
    db->drawLog.clear();
    EXPECT_EQ(tlDialog_drawLock(db, palette, &unlocked, &locked, spin, false, true, false, false), 0);
    ASSERT_EQ(db->drawLog.size(), 1u);
    EXPECT_EQ(db->drawLog[0].resourceId, -501);
    EXPECT_EQ(db->drawLog[0].origin.x, 133);
    EXPECT_EQ(db->drawLog[0].foreground, 7);
    EXPECT_EQ(db->drawLog[0].mode, 0);

    // Disabled: a frame in the background colour, the item filled with it.
    db->drawLog.clear();
    EXPECT_EQ(tlDialog_drawLock(db, palette, &unlocked, &locked, spin, true, false, false, true), 0);
    // The two records are the frame and the fill: a disabled item gets no icon.
    ASSERT_EQ(db->drawLog.size(), 2u);
    EXPECT_EQ(db->drawLog[0].foreground, WINDOW_COLOR_Background);
    EXPECT_EQ(db->drawLog[1].kind, WINDOWDRAW_RectFill);
    EXPECT_EQ(db->drawLog[1].foreground, WINDOW_COLOR_Background);
    EXPECT_EQ(tlDialog_drawLock(db, nullptr, &unlocked, &locked, spin, true, true, false, true), 0x8000);
}

// A 2 x 1 binary PPM: a red and a blue pixel.
void writePpm(const std::filesystem::path& file)
{
    // Binary mode keeps the line ends of the header and the pixel bytes as written, where text
    // mode on Windows would expand each newline to two bytes.
    std::ofstream out(file, std::ios::binary);
    out << "P6\n2 1\n255\n";
    const unsigned char pixels[] = {255, 0, 0, 0, 0, 255};
    out.write(reinterpret_cast<const char*>(pixels), sizeof pixels);
}

TEST_F(Items, ImageFromAConfiguredFileIsReadOnceForItsSize)
{
    writePpm(temp / "logo.ppm");
    ASSERT_EQ(mdlSystem_defineCfgVar(u"ITEMTEST_LOGO", testSupport::wide((temp / "logo.ppm").string()).c_str(),
                                     CFGLEVEL_User),
              SUCCESS);
    // The caller keeps the cached image and its size and passes both in again. A null image means
    // that nothing has been read yet.
    byte* image = nullptr;
    Point2d size{0, 0};
    // Window rectangles include both corners: 13 - 10 + 1 = 4 pixels wide and 20 - 20 + 1 = 1
    // high.
    BSIRect rect{{10, 20}, {13, 20}};  // 4 x 1 pixels
    db->drawLog.clear();
    EXPECT_EQ(tlDialog_drawImageInWindow(&image, &size, db, &rect, u"ITEMTEST_LOGO", true), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(size.x, 4);
    EXPECT_EQ(size.y, 1);
    ASSERT_EQ(db->drawLog.size(), 3u);
    EXPECT_EQ(db->drawLog[0].kind, WINDOWDRAW_RGBImage);
    // Scaled to 4 pixels: red, red, blue, blue (planar: reds, greens, blues).
    EXPECT_EQ(db->drawLog[0].image, (std::vector<byte>{255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255}));
    EXPECT_EQ(db->drawLog[1].kind, WINDOWDRAW_LineStyle);
    EXPECT_EQ(db->drawLog[2].kind, WINDOWDRAW_Rect);
    // The frame lies one pixel outside the image: 10 - 1 = 9 on the left and 20 + 1 = 21 at the
    // bottom.
    EXPECT_EQ(db->drawLog[2].rect.origin.x, 9);
    EXPECT_EQ(db->drawLog[2].rect.corner.y, 21);

    // The cached image is drawn again as it is, even once the file is gone.
    byte* cached = image;
    std::filesystem::remove(temp / "logo.ppm");
    EXPECT_EQ(tlDialog_drawImageInWindow(&image, &size, db, &rect, u"ITEMTEST_LOGO", false), 0);
    EXPECT_EQ(image, cached);
    // Another size reads the file again: now missing.
    BSIRect wider{{10, 20}, {17, 20}};
    // The new rectangle is 17 - 10 + 1 = 8 pixels wide and the cached image 4, so the cache does
    // not fit and the file is needed.
    EXPECT_NE(tlDialog_drawImageInWindow(&image, &size, db, &wider, u"ITEMTEST_LOGO", false), 0);
    // After the failed read the pointer is null, so the old image cannot be drawn by mistake in a
    // later call.
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(tlDialog_drawImageInWindow(&image, &size, db, &rect, u"ITEMTEST_UNSET", false), 0x8000);
    // The configuration variable is set outside the fixture and TearDown does not remove it, so
    // the test does so itself.
    mdlSystem_deleteCfgVar(u"ITEMTEST_LOGO");
}

TEST_F(Items, GreyScaleDrawing)
{
    // Two pixels, planar by row: red 255, 0; green 0, 0; blue 0, 255.
    const byte rgb[] = {255, 0, 0, 0, 0, 255};
    Point2d size{2, 1};
    BSIRect rect{{0, 0}, {1, 0}};
    // The clip covers just the first pixel. It is passed on with the drawing, while the logged
    // image still holds both pixels.
    BSIRect clip{{0, 0}, {0, 0}};
    db->drawLog.clear();
    EXPECT_EQ(tlWindow_drawRGBSeparateAsGreyScale(db, &rect, rgb, &size, 0, 0, &clip, 1.0), 0);
    ASSERT_EQ(db->drawLog.size(), 1u);
    // Grey 76 (red) and 29 (blue) in all three planes.
    EXPECT_EQ(db->drawLog[0].image, (std::vector<byte>{76, 29, 76, 29, 76, 29}));
    EXPECT_EQ(db->drawLog[0].clip.corner.x, 0);
    // A gamma of 2 lightens: 255 x (76 / 255)^0.5 = 139, (29 / 255)^0.5 gives 86.
    EXPECT_EQ(tlWindow_drawRGBSeparateAsGreyScale(db, &rect, rgb, &size, 0, 0, &clip, 2.0), 0);
    // The exponent is 1 / gamma. Taken from 29, the root gives 255 x 0.3372 = 85.99, so 86 is the
    // rounded value; cutting off the fraction would give 85.
    EXPECT_EQ(db->drawLog[1].image, (std::vector<byte>{139, 86, 139, 86, 139, 86}));
    EXPECT_EQ(tlWindow_drawRGBSeparateAsGreyScale(db, &rect, nullptr, &size, 0, 0, &clip, 1.0), 0x8000);
    // A gamma of 0 is refused, since 1 / gamma has no value there.
    EXPECT_EQ(tlWindow_drawRGBSeparateAsGreyScale(db, &rect, rgb, &size, 0, 0, &clip, 0.0), 0x8000);
    // Still two records: the refused calls must not draw anything.
    EXPECT_EQ(db->drawLog.size(), 2u);

    EXPECT_EQ(tlWindow_lineStyleSet(db, 2), 0);
    EXPECT_EQ(tlWindow_rectFill(db, &rect, 5), 0);
    // Reads the last record rather than a fixed index, so the check does not depend on what the
    // line style call added before it.
    EXPECT_EQ(db->drawLog.back().kind, WINDOWDRAW_RectFill);
    EXPECT_EQ(db->drawLog.back().foreground, 5);
}

}  // namespace
