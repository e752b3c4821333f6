// Pop-up menus as a user drives them: opened by a right button over a list
// or by a pop-up icon, their entries listed with the marks of the variables
// they stand for, and an entry chosen: the variable set, its hook told, a
// command queued.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msPublish.h"
#include "msResource.h"

namespace {
// These ids appear again as literal numbers in FORM, and the two must be changed together. ICON_ID
// is both the icon's item id and the id of its entry list, which is how the icon finds its menu.
constexpr int DIALOG_ID = 38600;
constexpr int LIST_ID = 10;
constexpr int MENU_ID = 38610;
constexpr int SIZES_ID = 38611;
constexpr int ICON_ID = 38612;
constexpr long DIALOG_HOOK = 38601;
constexpr long ENTRY_HOOK = 38602;

// The variables the entries stand for, and what the hooks heard.
struct Record
{
    // The starting values decide the first marks: size 48 matches "Large", and bits 1 sets the
    // icon's mask 1 but not the mask 2 of "Names".
    Int32 mode = 0;
    Int32 size = 48;
    Int32 bits = 1;
    bool offerMenu = true;
    bool disableSizes = false;
    int plainMark = -1;  // the mark the hook gives "Plain" (-1: none)
    std::vector<std::string> heard;
};
// One object lives for the whole run. Its members' addresses are published as variables, so a test
// resets it by assignment and does not replace it.
Record& record()
{
    static Record r;
    return r;
}

// Asks at creation to hear of button presses, then offers MENU_ID when a press arrives. With
// offerMenu off, the id in the message is left alone and no menu opens. Other messages are marked
// as not understood.
void dialogHook(DialogMessage* m)
{
    if (m->messageType == DIALOG_MESSAGE_CREATE)
        m->u.create.interests |= DIALOG_INTEREST_PREBUTTON;
    else if (m->messageType == DIALOG_MESSAGE_PREBUTTON) {
        record().heard.push_back("prebutton over " + std::to_string(m->u.preButton.itemId));
        if (record().offerMenu)
            m->u.preButton.popupMenuId = MENU_ID;
    } else
        m->msgUnderstood = false;
}

// Tells what it heard: the message, the entry and the dialog it names.
void entryHook(DialogItemMessage* m)
{
    RawItemHdr* i = m->dialogItemP->rawItemP;
    std::string text = std::to_string(m->dialogId) + " " + std::to_string(i->id) + " ";
    if (m->messageType == DITEM_MESSAGE_SYNCHRONIZE) {
        record().heard.push_back(text + "synchronise");
        // Matches on the variable and not on the id, so both size entries are disabled while the
        // others stay enabled.
        if (i->accessStr == "popupTestSize" && record().disableSizes)
            mdlDialog_rItemEnabledStateSet(i, false, false);
        // Entry 3 stands for no variable, so its mark can come only from this value. A negative
        // plainMark leaves it untouched.
        if (i->id == 3 && record().plainMark >= 0)
            i->value.SetInt64(record().plainMark);
    } else if (m->messageType == DITEM_MESSAGE_STATECHANGED) {
        // Writes down whether the variable changed, the item index and whether the item is a menu
        // entry, so one string covers the whole message.
        record().heard.push_back(text + "changed " + std::to_string(m->u.stateChanged.changed) + " index " +
                                 std::to_string(m->itemIndex) + " type " +
                                 std::to_string(i->itemType == DITEM_MenuItem));
    } else if (m->messageType == DITEM_MESSAGE_BUTTON) {
        // An entry without a variable has no state to change and is told as a button instead.
        record().heard.push_back(text + "button");
    } else {
        m->msgUnderstood = false;
    }
}

// The menus are written as resource text. An entry with just a variable toggles it, one with a
// mask toggles those bits, and entries sharing a variable with different values are options of
// which one holds. MSub names the list it opens, and "Run" carries a command and no hook.
const char* const FORM = R"(dialog 38600 title="Popups" size=200,120 hook=38601
    item LBox 10 at=5,5,100,80
    item IPop 38612 at=110,5,20,12
end
itemlist 38610 title="Things"
    item MItm 1 label="~Preview" access="popupTestMode" hook=38602
    item Sepr 0
    item MSub 38611 label="~Size"
    item MItm 2 label="~Names" access="popupTestBits" mask=2 hook=38602
    item MItm 3 label="~Plain" hook=38602
    item MItm 4 label="~Run" command=0x03001234
end
itemlist 38611 title="Size"
    item MItm 5 label="Small" access="popupTestSize" value=32 hook=38602
    item MItm 5 label="Large" access="popupTestSize" value=48 hook=38602
end
itemlist 38612 title="Icon"
    item MItm 6 label="~Bits" access="popupTestBits" mask=1
end
)";

// Publishes the hooks and variables, loads FORM from a temporary file and opens the dialog for
// each test.
struct PopupMenus : ::testing::Test
{
    testSupport::TempDir temp{"hostPopups"};
    RscFileHandle rsc = nullptr;
    MSDialog* dialog = nullptr;

    void SetUp() override
    {
        // Comes first, so that what the hooks hear while the dialog opens lands in a fresh record.
        record() = Record{};
        const DialogHookInfo hooks[] = {{DIALOG_HOOK, reinterpret_cast<void*>(dialogHook)},
                                        {ENTRY_HOOK, reinterpret_cast<void*>(entryHook)}};
        // Hooks must be known before the dialog opens, because dialogHook asks for button presses
        // in its create message.
        ASSERT_EQ(mdlDialog_hookPublish(2, hooks), SUCCESS);
        ASSERT_EQ(msPublish_variable("popupTestMode", PUBKIND_Int32, &record().mode), SUCCESS);
        ASSERT_EQ(msPublish_variable("popupTestSize", PUBKIND_Int32, &record().size), SUCCESS);
        ASSERT_EQ(msPublish_variable("popupTestBits", PUBKIND_Int32, &record().bits), SUCCESS);
        // The unnamed stream closes with this statement, so the text is on disk when the resource
        // file is opened.
        std::ofstream(temp / "popups.rsc") << FORM;
        ASSERT_EQ(mdlResource_openFile(&rsc, testSupport::wide((temp / "popups.rsc").string()).c_str(), 0), SUCCESS);
        dialog = mdlDialog_open(nullptr, DIALOG_ID);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        // The dialogs go before the resource file and the variables they were built on.
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        for (const char* name : {"popupTestMode", "popupTestSize", "popupTestBits"})
            msPublish_remove(name);
    }
    void rightClick() { ASSERT_EQ(dgnhost_rightClickListBox(dialog, LIST_ID, Point2d{5, 5}), SUCCESS); }
    // The entries of an open menu as the user sees them: the label, "[x]"
    // or "[ ]" for a mark, ">" for a sub-menu, "(off)" when disabled.
    static std::vector<std::string> shown(int menuId)
    {
        std::vector<std::string> out;
        // A menu that is not open gives an empty list, so a comparison fails and does not crash.
        DialogMenu* menu = dgnhost_popupMenu(menuId);
        if (!menu)
            return out;
        for (const DialogMenuItem& e : menu->items) {
            if (e.separator) {
                out.push_back("-");
                continue;
            }
            // Marks other than checked or off add no prefix, which is how plain entries and
            // sub-menus appear.
            std::string text = e.mark == MENUMARK_Checked ? "[x] " : e.mark == MENUMARK_Off ? "[ ] " : "";
            text += testSupport::utf8(e.label);
            if (e.cascadeId)
                text += " >";
            if (!e.enabled)
                text += " (off)";
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(PopupMenus, ARightClickOpensTheMenuWithTheMarksOfItsVariables)
{
    // Set before the click, because the marks are taken from the variables as the menu opens.
    record().mode = 1;
    rightClick();
    EXPECT_EQ(dgnhost_lastPopupMenu(), MENU_ID);
    // Mode 1 checks "Preview", while bits 1 lacks mask 2 and leaves "Names" off. Menu id 0 asks
    // for the menu opened by the click, here the same as MENU_ID.
    EXPECT_EQ(shown(0), (std::vector<std::string>{"[x] ~Preview", "-", "~Size >", "[ ] ~Names", "~Plain", "~Run"}));
    EXPECT_EQ(shown(SIZES_ID), (std::vector<std::string>{"[ ] Small", "[x] Large"}));
    EXPECT_EQ(shown(MENU_ID), shown(0));
    // Every entry with a hook was synchronised as the menu opened.
    EXPECT_EQ(record().heard,
              (std::vector<std::string>{"prebutton over 10", "38600 1 synchronise", "38600 2 synchronise",
                                        "38600 3 synchronise", "38600 5 synchronise", "38600 5 synchronise"}));
    // No menu handed back: none opens.
    dgnhost_closePopupMenu();
    // The hook still hears the press but hands back no menu id, so the last menu is reported as 0.
    record().offerMenu = false;
    rightClick();
    EXPECT_EQ(dgnhost_lastPopupMenu(), 0);
    EXPECT_EQ(dgnhost_popupMenu(0), nullptr);
}

// An entry's hook may mark it as the menu opens, through the item's own
// value; a value that is no mark leaves the entry as it was.
TEST_F(PopupMenus, AnEntrysHookMayMarkIt)
{
    const struct
    {
        // 7 is neither of the marks, so "Plain" must show none.
        int given;
        const char* shownPlain;
    } cases[] = {{MENUMARK_Checked, "[x] ~Plain"}, {MENUMARK_Off, "[ ] ~Plain"}, {7, "~Plain"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        record().plainMark = c.given;
        rightClick();
        ASSERT_EQ(shown(0).size(), 6u);
        // Index 4 is "Plain" because the separator at index 1 counts as an entry.
        EXPECT_EQ(shown(0)[4], c.shownPlain);
        // Closed in each round, so that the next click opens the menu anew and asks the hook
        // again.
        dgnhost_closePopupMenu();
    }
}

TEST_F(PopupMenus, ChoosingAnEntrySetsItsVariableAndTellsItsHook)
{
    // The rows run in order on the same variables, each starting from what the one before left.
    // Bits go 1, 3, 1 as mask 2 is switched on and off, and size goes from 48 to 32 and stays
    // there. Moving or removing a row changes what the later ones must expect.
    struct Case
    {
        const char* what;
        int menuId, index;
        Int32 mode, size, bits;  // the variables afterwards
        std::string heard;
    } cases[] = {
        {"toggle on", 0, 0, 1, 48, 1, "38600 1 changed 1 index -1 type 1"},
        {"toggle off", 0, 0, 0, 48, 1, "38600 1 changed 1 index -1 type 1"},
        {"a bit on", 0, 3, 0, 48, 3, "38600 2 changed 1 index -1 type 1"},
        {"a bit off", 0, 3, 0, 48, 1, "38600 2 changed 1 index -1 type 1"},
        {"an option", SIZES_ID, 0, 0, 32, 1, "38600 5 changed 1 index -1 type 1"},
        {"the option it holds", SIZES_ID, 0, 0, 32, 1, "38600 5 changed 0 index -1 type 1"},
        {"an entry without a variable", 0, 4, 0, 32, 1, "38600 3 button"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        rightClick();
        // Opening the menu has already recorded the press and the synchronise messages; clearing
        // leaves just what the choice causes.
        record().heard.clear();
        ASSERT_EQ(dgnhost_choosePopupMenuItem(k.menuId, k.index), SUCCESS);
        EXPECT_EQ(record().mode, k.mode);
        EXPECT_EQ(record().size, k.size);
        EXPECT_EQ(record().bits, k.bits);
        // Choosing the option already held still tells the hook, but with changed 0.
        EXPECT_EQ(record().heard, std::vector<std::string>{k.heard});
        EXPECT_EQ(dgnhost_popupMenu(0), nullptr);  // closed by the choice
    }
}

TEST_F(PopupMenus, ACommandEntryIsQueuedAsAButtonsCommand)
{
    dgnhost_clearCommandQueue();
    rightClick();
    // Entry 5 is "Run". Its command number from FORM must arrive in the queue unaltered.
    ASSERT_EQ(dgnhost_choosePopupMenuItem(0, 5), SUCCESS);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03001234u);
    dgnhost_clearCommandQueue();
}

TEST_F(PopupMenus, WhatCannotBeChosenLeavesTheMenuOpen)
{
    record().disableSizes = true;
    rightClick();
    // "Large" keeps its mark while disabled, since the variable still holds 48.
    EXPECT_EQ(shown(SIZES_ID), (std::vector<std::string>{"[ ] Small (off)", "[x] Large (off)"}));
    EXPECT_EQ(dgnhost_choosePopupMenuItem(SIZES_ID, 0), ERROR);  // disabled
    EXPECT_EQ(dgnhost_choosePopupMenuItem(0, 1), ERROR);         // a separator
    EXPECT_EQ(dgnhost_choosePopupMenuItem(0, 2), ERROR);         // the sub-menu's own entry
    // The menu has six entries, 0 to 5, so 9 lies past its end. In the next line, 999 names no
    // open menu.
    EXPECT_EQ(dgnhost_choosePopupMenuItem(0, 9), ERROR);
    EXPECT_EQ(dgnhost_choosePopupMenuItem(999, 0), ERROR);
    EXPECT_EQ(record().size, 48);
    // Five refused choices must leave the menu open, unlike a successful choice, which closes it.
    ASSERT_NE(dgnhost_popupMenu(0), nullptr);
    // Its dialog closed: nothing to choose from.
    mdlDialog_close(dialog);
    EXPECT_EQ(dgnhost_popupMenu(0), nullptr);
    // The same entry could be chosen while the dialog was open. Now it is refused, and mode keeps
    // its 0.
    EXPECT_EQ(dgnhost_choosePopupMenuItem(0, 0), ERROR);
    EXPECT_EQ(record().mode, 0);
}

TEST_F(PopupMenus, APopupIconOpensTheMenuOfItsId)
{
    ASSERT_EQ(dgnhost_pressPopupIcon(dialog, ICON_ID), SUCCESS);
    // Bits start at 1, so mask 1 shows as checked, and choosing the entry clears that bit and
    // leaves 0.
    EXPECT_EQ(shown(0), std::vector<std::string>{"[x] ~Bits"});
    ASSERT_EQ(dgnhost_choosePopupMenuItem(0, 0), SUCCESS);
    EXPECT_EQ(record().bits, 0);
    // A hidden icon cannot be pressed; a menu the files do not hold opens nothing.
    mdlDialog_itemHide(dialog, dgnhost_findItem(dialog, DITEM_IconPopup, ICON_ID)->itemIndex, false);
    EXPECT_EQ(dgnhost_pressPopupIcon(dialog, ICON_ID), ERROR);
    EXPECT_EQ(dgnhost_openPopupMenu(dialog, 12345), ERROR);
    EXPECT_EQ(dgnhost_popupMenu(0), nullptr);
}

TEST_F(PopupMenus, APressOverAnItemNamesItAndOpensTheMenuHandedBack)
{
    // Names the item by type and id instead of a point in the list, and returns the id of the menu
    // the hook handed back.
    EXPECT_EQ(dgnhost_preButtonOnItem(dialog, DITEM_ListBox, LIST_ID, BUTTON_RESET, BUTTONTRANS_DOWN), MENU_ID);
    EXPECT_EQ(dgnhost_lastPopupMenu(), MENU_ID);
    ASSERT_NE(dgnhost_popupMenu(0), nullptr);
    EXPECT_EQ(testSupport::utf8(dgnhost_popupMenu(0)->title), "Things");
    // The press comes first in the record, ahead of the synchronise messages sent as the menu
    // opens.
    EXPECT_EQ(record().heard.at(0), "prebutton over 10");
}
}  // namespace
