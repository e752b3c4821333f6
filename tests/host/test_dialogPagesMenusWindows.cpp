// The stand-in's tab-page lists and their resource form, option buttons,
// multi-state push buttons and one focus a window,
// combo boxes, raw-item setters, menus, window walk, docking, screens, the
// draw log, the grey-scale image helpers, settings-file resources and the
// release tests.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "mdlFileDialog.h"
#include "mdlImage.h"
#include "mdlSystem.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msPublish.h"
#include "msResource.h"
#include "msWindowDriver.h"

namespace {

// Tests build a small scene from a form text, a dialog definition, a settings file or an
// environment variable, act on it through the mdl functions and compare what the items, windows or
// dgnhost functions then report. The form tests share a fixture that writes the text to a
// temporary file, opens it and cleans up after each test. Hook functions are published under a
// number which the form text repeats after "hook=", and they append to vectors kept in this file.
// Those vectors, the open dialogs, the message log and the command queue outlive a single call, so
// tests clear what they are about to count.
std::vector<DialogMessageRecord> g_synchronised;

// Fixture for tests that describe their dialogs as resource text. It keeps each handle it opened,
// so a test may open several forms and leave the closing to TearDown.
struct ResourceForm : ::testing::Test
{
    // Lives until the fixture is destroyed, which is after TearDown, so the directory is still
    // there while the files are being closed.
    testSupport::TempDir temp{"hostTabs"};
    std::vector<RscFileHandle> opened;
    void TearDown() override
    {
        // Dialogs go first, so that none stays open after the resource file it was read from is
        // closed.
        dgnhost_resetDialogs();
        for (RscFileHandle h : opened)
            mdlResource_closeFile(h);
    }
    // Opens a resource file of that text; the status.
    StatusInt open(const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened as a resource. A second call in the same test overwrites
        // the same form.rsc.
        std::ofstream(temp / "form.rsc") << text;
        RscFileHandle h = nullptr;
        StatusInt status = mdlResource_openFile(&h, testSupport::wide((temp / "form.rsc").string()).c_str(), 0);
        // A refused form may leave the handle null; only real handles are kept for TearDown to
        // close.
        if (h)
            opened.push_back(h);
        return status;
    }
};

// Hook that keeps the synchronise messages and drops the rest. The dialog id is taken from the
// message, so for an item on a page it is the page's id and not that of the window.
void recordSynch(DialogItemMessage* m)
{
    if (m->messageType == DITEM_MESSAGE_SYNCHRONIZE)
        g_synchronised.push_back(DialogMessageRecord{m->dialogId, m->dialogItemP->id, m->messageType});
}

// Builds lists two levels deep: dialog 38400 holds list 1, its page 10 holds list 2, and that
// list's page 20 holds text 21. A page belongs to the list item before it and has its own "end";
// the list item has none.
TEST_F(ResourceForm, PagesNestInsideTabPageListsAndSynchroniseWithTheDialog)
{
    DialogHookInfo hooks[] = {{38401, reinterpret_cast<void*>(&recordSynch)}};
    ASSERT_EQ(mdlDialog_hookPublish(1, hooks), SUCCESS);
    ASSERT_EQ(open(R"(dialog 38400 title="Tabs" size=200,100
    item TPgL 1 at=0,0,200,90 value=1
        page 10 label="A"
            item TPgL 2 at=0,10,100,50
                page 20
                    item Text 21 at=5,20,40,12 hook=38401 value="deep"
                end
        end
        page 11 label="B"
            item Optn 12 at=5,5,60,12 options="x|y"
        end
    item PBtn 3 at=0,92,40,12
end
)"),
              SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 38400);
    ASSERT_NE(db, nullptr);
    // Just list 1 and button 3 count as the dialog's own items. Those inside pages belong to their
    // page, which is why the later lookups pass a page instead of the dialog.
    ASSERT_EQ(db->items.size(), 2u);
    RawItemHdr* list = dgnhost_findItem(db, DITEM_TabPageList, 1);
    ASSERT_EQ(mdlDialog_tabPageListGetNPages(list), 2);
    MSTabPage* a = mdlDialog_tabPageListGetPageByIndex(list, 0);
    MSTabPage* b = mdlDialog_tabPageListGetPageByIndex(list, 1);
    // Page indexes start at 0, so with two pages index 2 is already past the end and gives null.
    EXPECT_EQ(mdlDialog_tabPageListGetPageByIndex(list, 2), nullptr);
    EXPECT_EQ(a->dialogId, 10);
    EXPECT_EQ(b->label, u"B");
    EXPECT_EQ(a->dialog, db);
    EXPECT_EQ(a->listItem, list);
    // The list's value is the index of its current page, shown as text: value=1 in the form gives
    // "1".
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_TabPageList, 1), u"1");
    RawItemHdr* option = dgnhost_findItem(b, DITEM_OptionButton, 12);
    ASSERT_EQ(option->options.size(), 2u);
    EXPECT_EQ(option->options[1].label, u"y");
    // "x|y" makes options 0 and 1, so index 2 is refused.
    EXPECT_EQ(mdlDialog_optionButtonSetEnabled(option, 2, false), ERROR);

    MSTabPage* inner = mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(a, DITEM_TabPageList, 2), 0);
    ASSERT_NE(inner, nullptr);
    // The back pointer of a nested page leads to the window's dialog, not to the page that
    // encloses it.
    EXPECT_EQ(inner->dialog, db);
    EXPECT_EQ(dgnhost_itemShownText(inner, DITEM_Text, 21), u"deep");
    // Pages use their dialog's font; the dialog's synchronisation reaches
    // the items two pages down.
    db->fontHeight = 18;
    EXPECT_EQ(mdlDialog_fontHeight(inner), 18);
    // Emptied here so that the single record expected below can only come from the following call.
    // Text 21 is the one item in the form that names hook 38401.
    g_synchronised.clear();
    ASSERT_EQ(mdlDialog_itemsSynch(db), SUCCESS);
    ASSERT_EQ(g_synchronised.size(), 1u);
    EXPECT_EQ(g_synchronised[0].dialogId, 20);
    EXPECT_EQ(g_synchronised[0].itemId, 21);
    // A page has an id and items like a dialog, but a search among the open dialogs does not find
    // it by that id.
    EXPECT_EQ(mdlDialog_find(10, nullptr), nullptr);

    DialogItemListRsc items;
    ASSERT_EQ(mdlDialog_itemListRscGet(&items, nullptr, 38400), SUCCESS);
    ASSERT_EQ(items.items.size(), 2u);
    EXPECT_EQ(items.items[1].type, DITEM_PushButton);
    // The extent stores corners, not sizes, and stays in the units of the form: at=0,92 with
    // height 12 ends at 92 + 12 = 104.
    EXPECT_EQ(items.items[1].extent.corner.y, 104);
    EXPECT_EQ(mdlDialog_itemListRscGet(&items, nullptr, 38499), ERROR);
}

// Three ways to get the nesting wrong, each of which must make the whole file fail to open: a page
// after an item that is not a list, a dialog left unclosed, and a page outside a dialog.
TEST_F(ResourceForm, AMisplacedPageIsRefused)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(open("dialog 1 size=10,10\n    item Text 1 at=0,0,5,5\n    page 2\n    end\nend\n"), ERROR);
    // The one "end" closes page 2, so nothing is left to close dialog 1.
    EXPECT_EQ(open("dialog 1 size=10,10\n    item TPgL 1 at=0,0,5,5\n    page 2\n    end\n"), ERROR);
    EXPECT_EQ(open("page 2\n"), ERROR);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("form.rsc:3: a page follows a tab-page list item (TPgL)"), std::string::npos) << errors;
    EXPECT_NE(errors.find("dialog 1 has no end"), std::string::npos) << errors;
    EXPECT_NE(errors.find("unknown statement \"page\""), std::string::npos) << errors;
}

TEST_F(ResourceForm, ComboBoxesAndRawItemSetters)
{
    ASSERT_EQ(open("dialog 38410 size=100,100\n    item CBox 1 at=0,0,60,12 rows=8\n"
                   "    item Text 2 at=0,20,60,12 value=\"a\"\n    item Spin 3 at=0,40,30,12\nend\n"),
              SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 38410);
    ASSERT_NE(db, nullptr);
    RawItemHdr* combo = dgnhost_findItem(db, DITEM_ComboBox, 1);
    RawItemHdr* text = dgnhost_findItem(db, DITEM_Text, 2);
    // Starts at a value other than the expected 0, so the check shows that the call really wrote
    // it.
    UInt32 attributes = 9;
    int rows = 0;
    ASSERT_EQ(mdlDialog_comboBoxGetInfo(&attributes, &rows, combo), SUCCESS);
    EXPECT_EQ(attributes, 0u);
    EXPECT_EQ(rows, 8);
    // The -1 leaves the attributes as they were, while 3 replaces the 8 rows from the form. The
    // null argument is likewise accepted.
    ASSERT_EQ(mdlDialog_comboBoxSetInfo(combo, u"%s", nullptr, -1, 3, false), SUCCESS);
    ASSERT_EQ(mdlDialog_comboBoxGetInfo(&attributes, &rows, combo), SUCCESS);
    EXPECT_EQ(attributes, 0u);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(combo->displayFormat, u"%s");
    EXPECT_EQ(mdlDialog_comboBoxSetInfo(text, nullptr, nullptr, 1, 0, false), ERROR);
    // Just a recognisable address: the test compares the pointer and does not read through it.
    // Setting a null list model afterwards must also clear this string list.
    auto* list = reinterpret_cast<StringList*>(0x10);
    ASSERT_EQ(mdlDialog_comboBoxSetStrListP(combo, list), SUCCESS);
    EXPECT_EQ(mdlDialog_comboBoxGetStrListP(combo), list);
    ASSERT_EQ(mdlDialog_comboBoxSetListModelP(combo, nullptr), SUCCESS);
    EXPECT_EQ(mdlDialog_comboBoxGetStrListP(combo), nullptr);

    // A spin box keeps a double.
    MSValueDescr spin;
    // These calls take the item's position in the dialog, not its id: combo 1 is at 0, text 2 at 1
    // and spin box 3 at 2.
    ASSERT_EQ(mdlDialog_itemGetValue(spin, VALUEFMT_None, db, 2), SUCCESS);
    EXPECT_EQ(spin.GetFormatType(), VALUEFMT_Double);

    // What an item shows changes without its value until the state is taken.
    bool changed = false;
    // First half of a two-step change: this alters the shown text only, so reading the item's
    // value still gives "a". The rItemStateSet call below takes the shown text over as the value,
    // "b".
    ASSERT_EQ(mdlDialog_rItemValueSet(&changed, text, MSValueDescr(u"b")), SUCCESS);
    EXPECT_TRUE(changed);
    MSValueDescr value;
    mdlDialog_itemGetValue(value, VALUEFMT_WString, db, 1);
    EXPECT_EQ(std::u16string(value.GetWString()), u"a");
    ASSERT_EQ(mdlDialog_rItemStateSet(&changed, text), SUCCESS);
    EXPECT_TRUE(changed);
    mdlDialog_itemGetValue(value, VALUEFMT_WString, db, 1);
    EXPECT_EQ(std::u16string(value.GetWString()), u"b");
    ASSERT_EQ(mdlDialog_rItemEnabledStateSet(text, false, false), SUCCESS);
    EXPECT_FALSE(text->enabled);
    EXPECT_EQ(mdlDialog_rItemValueSet(nullptr, nullptr, MSValueDescr(u"b")), ERROR);

    // Items under points (pixels): the combo covers 0..79 x 0..15.
    Point2d p{79, 15};
    EXPECT_EQ(mdlDialog_itemIndexGetByPoint(db, &p), 0);
    mdlDialog_itemHide(db, 0, false);
    EXPECT_EQ(mdlDialog_itemIndexGetByPoint(db, &p), -1);
}

// ---- menus ------------------------------------------------------------------

TEST(HostMenus, CommandWindowBarIsFilledByTheDriverAndEmptiedByTheReset)
{
    dgnhost_resetDialogs();
    DialogMenuBar* bar = mdlDialog_menuBarGetCmdWinP();
    ASSERT_NE(bar, nullptr);
    // A null bar stands for the command window's bar: the menu added here is found below through
    // the pointer in bar.
    DialogMenu* tools = dgnhost_menuBarAddMenu(nullptr, DITEM_PulldownMenu, 5, u"Tools");
    ASSERT_NE(tools, nullptr);
    // Type and id together identify a menu, so a second pulldown 5 is refused whatever its label.
    // The same id under another type is simply not found.
    EXPECT_EQ(dgnhost_menuBarAddMenu(bar, DITEM_PulldownMenu, 5, u"Again"), nullptr);
    DialogMenuItem* item = dgnhost_menuAddItem(tools, 7, u"Check");
    EXPECT_EQ(mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, 5), tools);
    EXPECT_EQ(mdlDialog_menuBarFindMenu(bar, DITEM_PushButton, 5), nullptr);
    EXPECT_EQ(mdlDialog_menuBarFindItem(bar, DITEM_PulldownMenu, 7), item);
    EXPECT_EQ(item->mark, MENUMARK_None);
    // A mark outside the accepted values is an error; MENUMARK_Checked is stored as 2.
    EXPECT_EQ(mdlDialog_menuItemSetMark(item, 3), ERROR);
    EXPECT_EQ(mdlDialog_menuItemSetMark(item, MENUMARK_Checked), SUCCESS);
    EXPECT_EQ(item->mark, 2);
    dgnhost_resetDialogs();
    // The bar itself survives the reset, so its pointer can still be read; only its menus are
    // gone.
    EXPECT_TRUE(bar->menus.empty());
}

// ---- windows ----------------------------------------------------------------

TEST(HostWindows, TheApplicationAreaLaysOutTheDockedWindowsByPriority)
{
    dgnhost_resetDialogs();
    // The count is kept apart from the dialogs and needs its own reset for the later check to
    // expect exactly 1.
    dgnhost_resetOrganiseCount();
    const DialogItemDefinition items[] = {{DITEM_Text, 1, nullptr, nullptr, 0, 0, 10, 10}};
    for (int id : {38430, 38431, 38432})
        ASSERT_EQ(dgnhost_defineDialog(id, u"W", items, 1), SUCCESS);
    MSDialog* low = mdlDialog_open(nullptr, 38430);
    MSDialog* high = mdlDialog_open(nullptr, 38431);
    MSDialog* floating = mdlDialog_open(nullptr, 38432);
    BSIRect thin{{0, 0}, {300, 40}}, thick{{0, 0}, {200, 70}}, outside{{1900, 1000}, {2100, 1100}};
    mdlWindow_extentSet(low, &thin);
    mdlWindow_extentSet(high, &thick);
    mdlWindow_extentSet(floating, &outside);
    int extent = 0;
    // Nothing is docked yet, so there is no common extent to report.
    EXPECT_EQ(mdlWindow_getCommonDockedExtent(&extent, low), ERROR);
    // The window with the larger priority number is docked first on purpose: the layout below must
    // follow the priorities, not the order of docking.
    ASSERT_EQ(mdlWindow_dock(high, DOCKPOS_Top, 20), SUCCESS);
    ASSERT_EQ(mdlWindow_dock(low, DOCKPOS_Top, 10), SUCCESS);
    ASSERT_EQ(mdlWindow_getCommonDockedExtent(&extent, low), SUCCESS);
    // The common extent is the greatest thickness among the windows on that edge: 40 and 70 give
    // 70.
    EXPECT_EQ(extent, 70);

    mdlWindow_organiseApplicationArea();
    EXPECT_EQ(dgnhost_organiseCount(), 1);
    // Priority 10 at the edge, 20 below it, both across the screen.
    EXPECT_EQ(low->extent.origin.y, 0);
    EXPECT_EQ(low->extent.corner.y, 40);
    EXPECT_EQ(low->extent.corner.x, 1920);
    EXPECT_EQ(high->extent.origin.y, 40);
    EXPECT_EQ(high->extent.corner.y, 110);
    // The floating window is moved onto the screen with its size.
    EXPECT_EQ(floating->extent.origin.x, 1720);
    EXPECT_EQ(floating->extent.origin.y, 980);
    EXPECT_EQ(floating->extent.corner.x, 1920);
    dgnhost_resetDialogs();
}

// Goes through the window functions one after another on the same two dialogs; the walk returns
// them in the order they were opened and ends with null.
TEST(HostWindows, WalkDockScreensAndDrawLog)
{
    dgnhost_resetDialogs();
    const DialogItemDefinition items[] = {{DITEM_Text, 1, nullptr, nullptr, 0, 0, 10, 10}};
    ASSERT_EQ(dgnhost_defineDialog(38420, u"One", items, 1), SUCCESS);
    ASSERT_EQ(dgnhost_defineDialog(38421, u"Two", items, 1), SUCCESS);
    MSDialog* one = mdlDialog_open(nullptr, 38420);
    MSDialog* two = mdlDialog_open(nullptr, 38421);
    EXPECT_EQ(mdlWindow_getFirst(), one);
    EXPECT_EQ(mdlWindow_getNext(one), two);
    EXPECT_EQ(mdlWindow_getNext(two), nullptr);
    // Room for two characters and the terminator, so "Two" is cut to "Tw" and the call still
    // succeeds.
    WChar title[3];
    ASSERT_EQ(mdlWindow_titleGet(title, 3, two), SUCCESS);
    EXPECT_EQ(std::u16string(title), u"Tw");

    // Undocking needs a docked window, and DOCKPOS_NotShown is not a position to dock at; both
    // calls are refused.
    EXPECT_EQ(mdlWindow_undock(one, nullptr), ERROR);
    EXPECT_EQ(mdlWindow_dock(one, DOCKPOS_NotShown, 1), ERROR);
    ASSERT_EQ(mdlWindow_dock(one, DOCKPOS_Bottom, 300), SUCCESS);
    BSIRect extent{{10, 10}, {110, 60}};
    mdlWindow_extentSet(one, &extent);
    // The window keeps its size of 100 by 50 and moves to this origin, so its far corner becomes
    // (600, 450). The priority of 300 also outlasts the undocking.
    Point2d origin{500, 400};
    ASSERT_EQ(mdlWindow_undock(one, &origin), SUCCESS);
    EXPECT_EQ(mdlWindow_dockPositionGet(one), DOCKPOS_NotDocked);
    EXPECT_EQ(mdlWindow_dockPriorityGet(one), 300);
    EXPECT_EQ(one->extent.corner.x, 600);
    EXPECT_EQ(one->extent.corner.y, 450);

    dgnhost_setScreenSize(1, 1280, 1024);
    int width = 0;
    int height = 0;
    EXPECT_EQ(mdlWindow_screenSizeGet(&width, &height, 1), SUCCESS);
    EXPECT_EQ(width, 1280);
    // A size of zero takes the screen away again, so asking for it fails and later tests do not
    // find it.
    dgnhost_setScreenSize(1, 0, 0);
    EXPECT_EQ(mdlWindow_screenSizeGet(&width, &height, 1), ERROR);

    BSIRect r{{1, 2}, {3, 4}};
    EXPECT_EQ(mdlWindow_lineStyleSet(one, 8), ERROR);
    ASSERT_EQ(mdlWindow_lineStyleSet(one, 3), SUCCESS);
    ASSERT_EQ(mdlWindow_rectDraw(one, &r, 6), SUCCESS);
    ASSERT_EQ(one->drawLog.size(), 2u);
    // The rectangle is the second entry of the log and carries the line style set before it was
    // drawn; the refused style 8 has left no trace.
    EXPECT_EQ(one->drawLog[1].lineStyle, 3);
    EXPECT_EQ(one->drawLog[1].rect.corner.y, 4);
    // One pixel of three bytes, matching the size of 1 by 1. An image with a zero side is refused.
    const byte image[] = {1, 2, 3};
    Point2d size{1, 1};
    ASSERT_EQ(mdlWindow_rgbDataDraw(one, &r, image, &size, nullptr), SUCCESS);
    EXPECT_EQ(one->drawLog[2].clip.corner.x, 3);
    Point2d none{0, 1};
    EXPECT_EQ(mdlWindow_rgbDataDraw(one, &r, image, &none, nullptr), ERROR);
    dgnhost_resetDialogs();
}

// Sizes are pixels times bytes per pixel: 3 x 2 x 3 = 18 for RGB and 6 for grey. A format the
// function does not handle gives 0 instead of an error status.
TEST(HostImages, GreyScaleHelpers)
{
    Point2d size{3, 2};
    EXPECT_EQ(mdlImage_memorySize(&size, IMAGEFORMAT_RGB), 18u);
    EXPECT_EQ(mdlImage_memorySize(&size, IMAGEFORMAT_GreyScale), 6u);
    EXPECT_EQ(mdlImage_memorySize(&size, 2), 0u);
    // The case of the extension does not matter, and dots in directory names must not count, as
    // the third path shows.
    EXPECT_EQ(mdlImage_typeFromExtension(u"/a.b/logo.BMP"), IMAGEFILE_BMP);
    EXPECT_EQ(mdlImage_typeFromExtension(u"logo.ppm"), IMAGEFILE_PPM);
    EXPECT_EQ(mdlImage_typeFromExtension(u"/a.bmp/logo"), IMAGEFILE_Unknown);
    byte red[2] = {0, 255};
    byte green[2] = {64, 128};
    byte blue[2] = {1, 2};
    // The palette is changed in place, so the next call works on this result. Gamma 1.0 leaves the
    // entries alone, and the ends 0 and 255 stay fixed at other gammas too.
    ASSERT_EQ(mdlImage_applyGammaToPalette(red, green, blue, 2, 1.0), SUCCESS);
    EXPECT_EQ(green[0], 64);
    ASSERT_EQ(mdlImage_applyGammaToPalette(red, green, blue, 2, 0.5), SUCCESS);
    EXPECT_EQ(green[0], 16);  // 255 x (64 / 255)^2
    EXPECT_EQ(red[1], 255);
}

// ---- settings file and releases -----------------------------------------------

TEST(HostUserPrefs, ResourcesSurviveTheFileAndBadLinesAreSkipped)
{
    testSupport::TempDir temp{"hostPrefs"};
    // Must be set before the file is opened, because it tells the opening call which file to use.
    setenv("DGNHOST_USERPREFS", (temp / "prefs.txt").c_str(), 1);
    // Resource lines read R, eight hex digits of type, a comma, the id, and the bytes in hex.
    // Three lines break this: a type of four digits, a type that is not hex, and a value with an
    // odd number of digits.
    std::ofstream(temp / "prefs.txt") << "F1=/a\nR43686172,5=6869\nR4368,6=00\nRZZZZZZZZ,7=00\nR43686172,8=6\n";
    UserPrefsFile* file = mdlUserPrefs_openFile(true);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(mdlUserPrefs_resourceSize(file, RTYPE_UserPrefText, 5), 2);
    // A missing resource has size -1, which keeps it apart from one that exists with no bytes,
    // size 0, as checked for id 10 further down.
    EXPECT_EQ(mdlUserPrefs_resourceSize(file, RTYPE_UserPrefText, 8), -1);
    char bytes[4] = {0, 0, 0, 0};
    int copied = 0;
    // A buffer shorter than the resource is no error: one of the two bytes is copied and the count
    // says so.
    EXPECT_EQ(mdlUserPrefs_readResource(bytes, 1, &copied, file, RTYPE_UserPrefText, 5), SUCCESS);
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(bytes[0], 'h');
    const UInt32 value = 0x01020304;
    ASSERT_EQ(mdlUserPrefs_writeResource(file, RTYPE_UserPrefInt, 9, &value, 4), SUCCESS);
    ASSERT_EQ(mdlUserPrefs_writeResource(file, RTYPE_UserPrefText, 10, nullptr, 0), SUCCESS);
    ASSERT_EQ(mdlUserPrefs_closeFile(file), SUCCESS);
    // The F1 line is kept, the three bad lines are gone, and resources are sorted by type and then
    // by number, so 10 comes after 5 and before the other type's 9. The integer's bytes appear in
    // memory order, lowest first: 0x01020304 becomes 04030201.
    EXPECT_EQ(testSupport::readFile(temp / "prefs.txt"),
              "F1=/a\nR43686172,5=6869\nR43686172,10=\nR496E7434,9=04030201\n");
    // Opened with false, the file can be read but a write is refused.
    file = mdlUserPrefs_openFile(false);
    EXPECT_EQ(mdlUserPrefs_resourceSize(file, RTYPE_UserPrefText, 10), 0);
    EXPECT_EQ(mdlUserPrefs_writeResource(file, RTYPE_UserPrefInt, 9, &value, 4), ERROR);
    mdlUserPrefs_closeFile(file);
    unsetenv("DGNHOST_USERPREFS");
}

// The variable overrides the reported release: 6.2 counts as Windows 8 but not as 10. Without it
// the release reported is 10 or later.
TEST(HostRelease, Windows8And10)
{
    setenv("TRELVAMOND_OS_RELEASE", "6.2", 1);
    EXPECT_TRUE(mdlSystem_isRunningWin8orLater());
    EXPECT_FALSE(mdlSystem_isRunningWin10orLater());
    unsetenv("TRELVAMOND_OS_RELEASE");
    EXPECT_TRUE(mdlSystem_isRunningWin10orLater());
}

}  // namespace

namespace {
// Storage behind the published variable that a push button is bound to; both the test and the
// button write it.
int g_chainState = 0;
std::vector<int> g_focusOrder;  // FOCUSIN items, in order
// Hook that notes which items gain the focus. It leaves every message marked as not understood, so
// it listens without claiming to have handled any.
void recordFocus(DialogItemMessage* m)
{
    if (m->messageType == DITEM_MESSAGE_FOCUSIN)
        g_focusOrder.push_back(m->dialogItemP->id);
    m->msgUnderstood = false;
}
}  // namespace

TEST_F(ResourceForm, AMultiStatePushButtonShowsTheLabelOfItsStateAndTakesTheFocusWhenPressed)
{
    DialogHookInfo hooks[] = {{38402, reinterpret_cast<void*>(&recordFocus)}};
    // The hook and the variable are published before the form is opened, so the items can find
    // them by number and by name.
    ASSERT_EQ(mdlDialog_hookPublish(1, hooks), SUCCESS);
    ASSERT_EQ(msPublish_variable("multiStateTest.state", PUBKIND_Int32, &g_chainState), SUCCESS);
    g_chainState = 1;
    g_focusOrder.clear();
    dgnhost_clearCommandQueue();
    ASSERT_EQ(open(R"(dialog 38410 title="States" size=200,100
    item Text 1 at=5,5,60,12 hook=38402
    item PBtn 2 at=5,20,60,12 states="Wait chain|Reset chain" command=0x03102700 hook=38402
    item PBtn 3 at=5,35,60,12 states="One|Two|Three" value=2 access="multiStateTest.state"
    item PBtn 4 at=5,50,60,12 label="Plain" command=0x03102800
end
)"),
              SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 38410);
    ASSERT_NE(db, nullptr);
    RawItemHdr* chain = dgnhost_findItem(db, DITEM_PushButton, 2);
    RawItemHdr* bound = dgnhost_findItem(db, DITEM_PushButton, 3);
    RawItemHdr* plain = dgnhost_findItem(db, DITEM_PushButton, 4);
    // Own value: the first state; bound: the state its variable holds.
    EXPECT_TRUE(mdlDialog_pushButtonIsMultiState(chain));
    EXPECT_FALSE(mdlDialog_pushButtonIsMultiState(plain));
    EXPECT_EQ(mdlDialog_pushButtonGetState(chain), 0);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_PushButton, 2), u"Wait chain");
    // The bound variable wins over the form: item 3 says value=2, but g_chainState is 1, so "Two"
    // is shown.
    EXPECT_EQ(mdlDialog_pushButtonGetState(bound), 1);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_PushButton, 3), u"Two");
    EXPECT_EQ(mdlDialog_pushButtonGetState(plain), -1);

    // Setting a state shows its label and writes the variable; a state
    // outside the labels and a plain button are refused.
    ASSERT_EQ(mdlDialog_pushButtonSetState(chain, 1), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_PushButton, 2), u"Reset chain");
    ASSERT_EQ(mdlDialog_pushButtonSetState(bound, 2), SUCCESS);
    EXPECT_EQ(g_chainState, 2);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_PushButton, 3), u"Three");
    // "Wait chain|Reset chain" has states 0 and 1 only. None of the refused calls changes a state:
    // button 2 is still at 1 when it is pressed below.
    EXPECT_EQ(mdlDialog_pushButtonSetState(chain, 2), ERROR);
    EXPECT_EQ(mdlDialog_pushButtonSetState(chain, -1), ERROR);
    EXPECT_EQ(mdlDialog_pushButtonSetState(plain, 0), ERROR);
    EXPECT_EQ(mdlDialog_pushButtonSetState(nullptr, 0), ERROR);
    // The variable changed elsewhere shows on the next synchronisation.
    g_chainState = 0;
    mdlDialog_itemsSynch(db);
    EXPECT_EQ(dgnhost_itemShownText(db, DITEM_PushButton, 3), u"One");

    // Pressed, it takes the focus from the text, keeps its state and queues
    // its command; a plain push button leaves the focus where it is.
    ASSERT_EQ(dgnhost_focusItem(db, DITEM_Text, 1), SUCCESS);
    ASSERT_EQ(dgnhost_pressButton(db, DITEM_PushButton, 2), SUCCESS);
    EXPECT_TRUE(chain->hasFocus);
    EXPECT_EQ(mdlDialog_pushButtonGetState(chain), 1);
    // Checked before the text gets the focus again, which would add another 1 to the list.
    EXPECT_EQ(g_focusOrder, (std::vector<int>{1, 2}));
    ASSERT_EQ(dgnhost_focusItem(db, DITEM_Text, 1), SUCCESS);
    ASSERT_EQ(dgnhost_pressButton(db, DITEM_PushButton, 4), SUCCESS);
    // Read from the item itself because button 4 has no hook, so g_focusOrder could not show it
    // gaining the focus.
    EXPECT_FALSE(plain->hasFocus);
    EXPECT_TRUE(dgnhost_findItem(db, DITEM_Text, 1)->hasFocus);
    // Both presses queue a command, whether or not the button took the focus, and index 0 is the
    // one queued first.
    ASSERT_EQ(dgnhost_commandQueueCount(), 2);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03102700u);
    EXPECT_EQ(dgnhost_getQueuedCommand(1)->commandNumber, 0x03102800u);
    // The queue and the published name are not part of the fixture's cleanup, so they are cleared
    // here for the tests that follow.
    dgnhost_clearCommandQueue();
    msPublish_remove("multiStateTest.state");
}

// Moves the focus from page A to page B and then to an item outside the list. Pages hold their
// items separately, so each step must reach into another container to take the focus from its
// former holder.
TEST_F(ResourceForm, AWindowHasOneFocusWhateverPageHoldsIt)
{
    DialogHookInfo hooks[] = {{38403, reinterpret_cast<void*>(&recordFocus)}};
    ASSERT_EQ(mdlDialog_hookPublish(1, hooks), SUCCESS);
    ASSERT_EQ(open(R"(dialog 38411 title="Pages" size=200,100
    item TPgL 1 at=0,0,200,90
        page 10 label="A"
            item Text 11 at=5,20,40,12 hook=38403
        end
        page 20 label="B"
            item PBtn 21 at=5,20,40,12 states="X|Y" hook=38403
        end
    item Text 2 at=0,92,40,12 hook=38403
end
)"),
              SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 38411);
    ASSERT_NE(db, nullptr);
    RawItemHdr* list = dgnhost_findItem(db, DITEM_TabPageList, 1);
    MSTabPage* a = mdlDialog_tabPageListGetPageByIndex(list, 0);
    MSTabPage* b = mdlDialog_tabPageListGetPageByIndex(list, 1);
    RawItemHdr* text = dgnhost_findItem(a, DITEM_Text, 11);
    RawItemHdr* button = dgnhost_findItem(b, DITEM_PushButton, 21);
    RawItemHdr* below = dgnhost_findItem(db, DITEM_Text, 2);
    // Cleared after opening, so the order and the lost-focus counts cover only the three moves
    // below.
    g_focusOrder.clear();
    dgnhost_clearDialogMessages();
    ASSERT_EQ(dgnhost_focusItem(a, DITEM_Text, 11), SUCCESS);
    ASSERT_EQ(dgnhost_pressButton(b, DITEM_PushButton, 21), SUCCESS);
    EXPECT_FALSE(text->hasFocus);
    EXPECT_TRUE(button->hasFocus);
    ASSERT_EQ(dgnhost_focusItem(db, DITEM_Text, 2), SUCCESS);
    EXPECT_FALSE(button->hasFocus);
    EXPECT_TRUE(below->hasFocus);
    EXPECT_EQ(g_focusOrder, (std::vector<int>{11, 21, 2}));
    // The item of the other page heard that it lost the focus.
    int lostByText = 0, lostByButton = 0;
    // The hook records gains only, so losses are counted from the message log. Each comparison
    // adds 1 when it matches; 11 loses the focus to 21, and 21 loses it to 2, once each.
    for (const DialogMessageRecord& r : dgnhost_getDialogMessages())
        if (r.messageType == DITEM_MESSAGE_FOCUSOUT) {
            lostByText += r.itemId == 11;
            lostByButton += r.itemId == 21;
        }
    EXPECT_EQ(lostByText, 1);
    EXPECT_EQ(lostByButton, 1);
    dgnhost_clearDialogMessages();
}
