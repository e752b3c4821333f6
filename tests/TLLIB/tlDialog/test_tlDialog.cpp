/*
 * Exercises the tlDialog, tlDialogItem and tlMisc wrappers against a host whose state the tests
 * can set and inspect through the dgnhost functions. The fixture publishes its own fields under
 * access strings, opens a dialog whose items refer to them, and so lets a test see a write to an
 * item directly in a field. Message boxes, message fields, the completion bar and window docking
 * are checked through what the host recorded. Host state outlives a single test, so it is reset
 * both before and after each one.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "msDialog.h"
#include "msDialogDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msPublish.h"
#include "msValueDescr.h"
#include "msWindowDriver.h"
#include "tlDialog.h"
#include "tlDialogItem.h"
#include "tlMisc.h"

namespace {

constexpr int kDialog = 38000;

// The fields are published by address, so item writes land in them and the publications must be
// removed before the fixture object goes away. elementId needs more than 32 bits, which shows up a
// value narrowed on its way to text.
struct TlDialog : ::testing::Test
{
    MSDialog* db = nullptr;
    int count = 42;
    double scale = 1.5;
    Int64 elementId = 1099511627776LL;  // 2^40
    WChar name[16] = u"Road";

    void SetUp() override
    {
        // The bar is closed before the dialogs are reset, so that the close still acts on the bar
        // that was opened. Closing also writes to the message fields, which is why the output
        // reset comes later.
        tlDialog_statusCloseCompletionBar();
        dgnhost_resetDialogs();
        dgnhost_resetOutput();
        msPublish_removeAll();
        msPublish_variable("t.count", PUBKIND_Int32, &count);
        msPublish_variable("t.scale", PUBKIND_Double, &scale);
        msPublish_variable("t.elementId", PUBKIND_Int64, &elementId);
        msPublish_variable("t.name", PUBKIND_WideText, name, 16);
        // Items 1 to 6 have no access string, 10 to 13 refer to the fixture's fields, and 14 names
        // a variable that is not published. Item 16 has no access string either, but the tests use
        // it as an item that keeps a value of its own.
        const DialogItemDefinition items[] = {
            {DITEM_PushButton, 1, u"OK", nullptr},        {DITEM_PushButtonEx, 2, u"Icon", nullptr},
            {DITEM_MLText, 3, nullptr, nullptr},          {DITEM_Tree, 4, nullptr, nullptr},
            {DITEM_IconPopup, 5, nullptr, nullptr},       {DITEM_ListBox, 6, nullptr, nullptr},
            {DITEM_Text, 10, nullptr, "t.count"},         {DITEM_Text, 11, nullptr, "t.scale"},
            {DITEM_Text, 12, nullptr, "t.elementId"},     {DITEM_Text, 13, nullptr, "t.name"},
            {DITEM_Text, 14, nullptr, "t.unpublished"},   {DITEM_Text, 15, nullptr, nullptr},
            {DITEM_ToggleButton, 16, u"Toggle", nullptr},
        };
        // The 13 is the number of rows above and must change with them. A fatal failure here stops
        // the test body from running, so the tests can use db without checking it.
        ASSERT_EQ(dgnhost_defineDialog(kDialog, u"Test", items, 13), SUCCESS);
        db = mdlDialog_open(nullptr, kDialog);
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        tlDialog_statusCloseCompletionBar();
        dgnhost_resetDialogs();
        dgnhost_resetOutput();
        // The published addresses point into this fixture object, which is destroyed after
        // TearDown.
        msPublish_removeAll();
        // Restores the locale here, not in the test that changes it, so that it happens even if
        // that test stops early.
        std::setlocale(LC_ALL, "C");
    }
};

// ---- message boxes -----------------------------------------------------------

TEST_F(TlDialog, OpenMessageBoxShowsTextAndReturnsTheAnswer)
{
    // Only the first box has a queued answer, and CANCEL comes back as 4. The second box finds the
    // queue empty and returns 3.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(tlDialog_openMessageBox(-112, u"Continue?", 2), 4);
    EXPECT_EQ(tlDialog_openMessageBox(-97, u"Done.", 1), 3);
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -112);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Continue?");
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, 2);
    EXPECT_EQ(dgnhost_getMessageBox(1)->text, u"Done.");
}

TEST_F(TlDialog, FormattedMessageOfAnyLength)
{
    // 511 characters fit the fixed buffer; 512 and more go through the heap
    // and are shown whole.
    for (int length : {0, 1, 510, 511, 512, 513, 4000}) {
        SCOPED_TRACE(length);
        // "NOTE: " and "!" take seven characters, so length 513 needs 506 of filler. Lengths up to
        // 7 have no room for that frame and use plain text, including the empty text, which must
        // still open a box.
        std::u16string filler(static_cast<size_t>(length > 7 ? length - 7 : 0), u'x');
        std::u16string expected =
            length > 7 ? u"NOTE: " + filler + u"!" : std::u16string(static_cast<size_t>(length), u'y');
        // Clearing on each pass keeps the count at 1 and the newest box at index 0.
        dgnhost_clearMessageBoxes();
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
        int result = length > 7 ? tlDialog_openMessageBoxV(-121, 2, u"NOTE: %s%c", filler.c_str(), u'!')
                                : tlDialog_openMessageBoxV(-121, 2, u"%s", expected.c_str());
        EXPECT_EQ(result, 6);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(dgnhost_getMessageBox(0)->text.size(), static_cast<size_t>(length));
        EXPECT_EQ(dgnhost_getMessageBox(0)->text, expected);
    }
}

TEST_F(TlDialog, FormattedMessageWithoutText)
{
    // With no format, or one that cannot be formatted, the result is 0 and no box is opened, so a
    // caller can tell this from a real answer.
    EXPECT_EQ(tlDialog_openMessageBoxV(-97, 1, nullptr), 0);
    EXPECT_EQ(tlDialog_openMessageBoxV(-97, 1, u"%Q broken"), 0);  // format error
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // The 3 returned is the answer given when none is queued, not the icon passed in: the box with
    // icon 1 in the first test returned 3 as well.
    EXPECT_EQ(tlDialog_openMessageBoxV(-119, 3, u"%s:\n\n '%s'", u"Not a cell library", u"C:\\a.cel"), 3);
    // Index -1 gives the last box shown.
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text, u"Not a cell library:\n\n 'C:\\a.cel'");
}

// ---- item values ---------------------------------------------------------------

TEST_F(TlDialog, ValueAsStringFollowsTheAccessString)
{
    struct Case
    {
        int type, id;
        const char16_t* text;
        int status;
    };
    // Without an access string the call fails but still writes a placeholder. Both button types
    // share one wording, and a list box gets the text that names no type. Doubles are written with
    // six decimals, so 1.5 becomes 1.500000.
    const Case cases[] = {
        {DITEM_PushButton, 1, u"<No access string for Button>", TLLIB_ERROR},
        {DITEM_PushButtonEx, 2, u"<No access string for Button>", TLLIB_ERROR},
        {DITEM_MLText, 3, u"<No access string for MLText>", TLLIB_ERROR},
        {DITEM_Tree, 4, u"<No access string for Tree>", TLLIB_ERROR},
        {DITEM_IconPopup, 5, u"<No access string for IconPopup>", TLLIB_ERROR},
        {DITEM_ListBox, 6, u"<No access string>", TLLIB_ERROR},
        {DITEM_Text, 10, u"42", TLLIB_SUCCESS},
        {DITEM_Text, 11, u"1.500000", TLLIB_SUCCESS},
        {DITEM_Text, 12, u"1099511627776", TLLIB_SUCCESS},
        {DITEM_Text, 13, u"Road", TLLIB_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TChar buffer[64] = u"junk";
        EXPECT_EQ(tlDialog_itemGetValueAsString(buffer, 64, db, c.type, c.id), c.status);
        EXPECT_EQ(std::u16string(buffer), c.text);
    }
    // The size bounds the text; an unpublished access string is the host's failure.
    TChar small[8] = u"junk";
    // Size 8 counts the terminator, which leaves the seven characters "<No acc".
    EXPECT_EQ(tlDialog_itemGetValueAsString(small, 8, db, DITEM_PushButton, 1), TLLIB_ERROR);
    EXPECT_EQ(std::u16string(small), u"<No acc");
    TChar buffer[32] = u"junk";
    // Here the item exists and the host fails to read it, so the host's ERROR is passed on and the
    // old text is cleared.
    EXPECT_EQ(tlDialog_itemGetValueAsString(buffer, 32, db, DITEM_Text, 14), ERROR);
    EXPECT_EQ(std::u16string(buffer), u"");
    // Missing item, null buffer, size 0: untouched.
    TChar keep[8] = u"keep";
    EXPECT_EQ(tlDialog_itemGetValueAsString(keep, 8, db, DITEM_Text, 99), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueAsString(keep, 0, db, DITEM_Text, 10), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueAsString(nullptr, 8, db, DITEM_Text, 10), TLLIB_ERROR);
    EXPECT_EQ(std::u16string(keep), u"keep");
}

TEST_F(TlDialog, TextOfAHostValue)
{
    // Each fill sets the union member that matches its format type, as reading a different one
    // would give a meaningless value. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    struct Case
    {
        int type;
        void (*fill)(ValueDescr&);
        const char16_t* text;
        int status;
    };
    // Static, so that a lambda without captures can still use it.
    static WChar wide[] = u"Kerb";
    // The values sit where a wrong width or sign would show: 4000000000 does not fit a signed
    // 32-bit integer, and the last uint64 is 2^64 - 1. Pointers are padded to 16 upper-case hex
    // digits. Types 0 and 7 fail with an empty text, while a negative type fails with a
    // description: -3 as 32 bits is FFFFFFFD.
    const Case cases[] = {
        {2, [](ValueDescr& v) { v.value.sShortFormat = -5; }, u"-5", 0},
        {3, [](ValueDescr& v) { v.value.sLongFormat = -2000000000; }, u"-2000000000", 0},
        {4, [](ValueDescr& v) { v.value.doubleFormat = 2.5; }, u"2.500000", 0},
        {5, [](ValueDescr& v) { v.value.charFormat = 65; }, u"A", 0},
        {10, [](ValueDescr& v) { v.value.uShortFormat = 65535; }, u"65535", 0},
        {11, [](ValueDescr& v) { v.value.uLongFormat = 4000000000u; }, u"4000000000", 0},
        {16, [](ValueDescr& v) { v.value.doubleFormat = -0.125; }, u"-0.125000", 0},
        {17, [](ValueDescr& v) { v.value.int64Format = -1099511627776LL; }, u"-1099511627776", 0},
        {18, [](ValueDescr& v) { v.value.voidPFormat = reinterpret_cast<void*>(0xAB12); }, u"000000000000AB12", 0},
        {19, [](ValueDescr& v) { v.value.stringFormat = wide; }, u"Kerb", 0},
        {20, [](ValueDescr& v) { v.value.uint64Format = 18446744073709551615ull; }, u"18446744073709551615", 0},
        {7, [](ValueDescr& v) { v.value.sLongFormat = 1; }, u"", TLLIB_ERROR},
        {0, [](ValueDescr& v) { v.value.sLongFormat = 1; }, u"", TLLIB_ERROR},
        {-3, [](ValueDescr& v) { v.value.voidPFormat = nullptr; }, u"Array of type -3 (FFFFFFFD)", TLLIB_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ValueDescr v{};
        v.formatType = c.type;
        c.fill(v);
        TChar out[64] = u"junk";
        EXPECT_EQ(tlMisc_getStringFromValueDescr(out, 64, &v), c.status);
        EXPECT_EQ(std::u16string(out), c.text);
    }
    ValueDescr v{};
    v.formatType = 3;
    v.value.sLongFormat = 123456;
    TChar out[4] = u"abc";
    // Three digits and the terminator fill the four elements. The cut from 123456 to 123 is still
    // reported as success.
    EXPECT_EQ(tlMisc_getStringFromValueDescr(out, 4, &v), 0);
    EXPECT_EQ(std::u16string(out), u"123");
    EXPECT_EQ(tlMisc_getStringFromValueDescr(out, 0, &v), TLLIB_ERROR);
    EXPECT_EQ(tlMisc_getStringFromValueDescr(nullptr, 4, &v), TLLIB_ERROR);
    EXPECT_EQ(tlMisc_getStringFromValueDescr(out, 4, nullptr), TLLIB_ERROR);
}

TEST_F(TlDialog, ReadAndWriteItemValues)
{
    TChar buffer[8];
    // The size here does not count the terminator, so a buffer of 8 is passed as 7. The id also
    // comes before the type, the reverse of tlDialog_itemGetValueAsString.
    EXPECT_EQ(tlDialog_itemGetValueChar(buffer, 7, db, 13, DITEM_Text), 0);
    EXPECT_EQ(std::u16string(buffer), u"Road");
    EXPECT_EQ(tlDialog_itemSetValueChar(u"Motorway", db, 13, DITEM_Text), 0);
    EXPECT_EQ(std::u16string(name), u"Motorway");
    // A size of 3 returns three characters, so the buffer needs one element more than the size
    // passed.
    EXPECT_EQ(tlDialog_itemGetValueChar(buffer, 3, db, 13, DITEM_Text), 0);
    EXPECT_EQ(std::u16string(buffer), u"Mot");
    EXPECT_EQ(tlDialog_itemGetValueChar(buffer, 7, db, 10, DITEM_Text), 0);
    EXPECT_EQ(std::u16string(buffer), u"42");

    int value = -1;
    EXPECT_EQ(tlDialog_itemSetValueInt(17, db, 10, DITEM_Text), 0);
    EXPECT_EQ(count, 17);
    EXPECT_EQ(tlDialog_itemGetValueInt(&value, db, 10, DITEM_Text), 0);
    EXPECT_EQ(value, 17);
    EXPECT_EQ(tlDialog_itemSetValueDouble(0.75, db, 11, DITEM_Text), 0);
    EXPECT_EQ(scale, 0.75);
    // Reading a double as an integer drops the fraction: 0.75 gives 0, where rounding would give
    // 1.
    EXPECT_EQ(tlDialog_itemGetValueInt(&value, db, 11, DITEM_Text), 0);
    EXPECT_EQ(value, 0);
    // This item has no published variable, so the value read back comes from the item itself.
    EXPECT_EQ(tlDialog_itemSetValueTChar(u"12", db, 16, DITEM_ToggleButton), 0);
    EXPECT_EQ(tlDialog_itemGetValueInt(&value, db, 16, DITEM_ToggleButton), 0);
    EXPECT_EQ(value, 12);
    // A text that is not a number is refused by the item.
    EXPECT_EQ(tlDialog_itemSetValueChar(u"many", db, 10, DITEM_Text), ERROR);
    EXPECT_EQ(count, 17);

    // Missing items: the numbers report 0, the texts 0x8000.
    EXPECT_EQ(tlDialog_itemSetValueInt(5, db, 99, DITEM_Text), 0);
    EXPECT_EQ(tlDialog_itemSetValueDouble(5.0, db, 99, DITEM_Text), 0);
    EXPECT_EQ(tlDialog_itemSetValueInt(5, nullptr, 10, DITEM_Text), 0);
    EXPECT_EQ(tlDialog_itemSetValueChar(u"x", db, 99, DITEM_Text), TLLIB_ERROR);
    // Item 10 exists, but as a text item: the lookup must match both type and id.
    EXPECT_EQ(tlDialog_itemSetValueChar(u"x", db, 10, DITEM_ToggleButton), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemSetValueMSWChar(u"x", db, 99, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemSetValueTChar(nullptr, db, 13, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemSetValueTChar(u"x", nullptr, 13, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemSetValueAChar(nullptr, db, 13, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueChar(buffer, 7, db, 99, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueInt(nullptr, db, 10, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueInt(&value, db, 99, DITEM_Text), TLLIB_ERROR);
    // Still 17, so none of the rejected writes of 5 reached the variable.
    EXPECT_EQ(count, 17);
}

TEST_F(TlDialog, MSWCharReadReportsSuccessForAnyExistingItem)
{
    MSWChar buffer[8] = u"stale";
    // The host cannot read this item (its access string names nothing): 0
    // all the same, and an empty text rather than the stale one.
    EXPECT_EQ(tlDialog_itemGetValueMSWChar(buffer, 7, db, 14, DITEM_Text), 0);
    EXPECT_EQ(std::u16string(buffer), u"");
    EXPECT_EQ(tlDialog_itemGetValueMSWChar(buffer, 7, db, 13, DITEM_Text), 0);
    EXPECT_EQ(std::u16string(buffer), u"Road");
    EXPECT_EQ(tlDialog_itemGetValueMSWChar(buffer, 7, db, 99, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueMSWChar(nullptr, 7, db, 13, DITEM_Text), TLLIB_ERROR);
    // The plain read passes the host's failure on.
    EXPECT_EQ(tlDialog_itemGetValueChar(buffer, 7, db, 14, DITEM_Text), ERROR);
}

TEST_F(TlDialog, NarrowTextInTheLocalesCodePage)
{
    // The test needs this locale on the machine: setlocale returns null and changes nothing if it
    // is absent.
    std::setlocale(LC_ALL, "en_US.UTF-8");
    EXPECT_EQ(tlDialog_itemSetValueAChar("Caf\xc3\xa9", db, 13, DITEM_Text), 0);
    EXPECT_EQ(std::u16string(name), u"Caf\u00e9");
    char narrow[16];
    EXPECT_EQ(tlDialog_itemGetValueAChar(narrow, 16, db, 13, DITEM_Text), 0);
    EXPECT_STREQ(narrow, "Caf\xc3\xa9");
    // Never cut inside a character, and the cut is reported.
    EXPECT_EQ(tlDialog_itemGetValueAChar(narrow, 5, db, 13, DITEM_Text), TLLIB_ERROR);
    EXPECT_STREQ(narrow, "Caf");
    EXPECT_EQ(tlDialog_itemGetValueAChar(narrow, 0, db, 13, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueAChar(narrow, 16, nullptr, 13, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueAChar(nullptr, 16, db, 13, DITEM_Text), TLLIB_ERROR);
    EXPECT_EQ(tlDialog_itemGetValueAChar(narrow, 16, db, 99, DITEM_Text), TLLIB_ERROR);
}

TEST_F(TlDialog, DisabledBalloonText)
{
    EXPECT_EQ(tlDialogItem_setDisabledBalloonText(db, DITEM_ToggleButton, 16, u"Log in first"), 0);
    DialogItem* item = mdlDialog_itemGetByTypeAndId(db, DITEM_ToggleButton, 16, 0);
    // Reads the text back from the host's raw item, as the return value alone would not show that
    // it was stored.
    EXPECT_EQ(item->rawItemP->disabledBalloonText, u"Log in first");
    EXPECT_EQ(tlDialogItem_setDisabledBalloonText(db, DITEM_ToggleButton, 99, u"x"), TLLIB_ERROR);
    EXPECT_EQ(tlDialogItem_setDisabledBalloonText(nullptr, DITEM_ToggleButton, 16, u"x"), TLLIB_ERROR);
}

// ---- completion bar ---------------------------------------------------------------

TEST_F(TlDialog, CompletionBarOpenUpdateCloseTwice)
{
    // The host's bar can be found before anything is opened, so finding it does not mean it is in
    // use. The library's own getter stays null until the open call.
    MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(tlDialog_statusGetCompletionBarDBSP(), nullptr);
    tlDialog_statusUpdateCompletionBar(u"ignored", 50);  // nothing open
    EXPECT_EQ(bar->barPercent, 0);

    tlDialog_statusOpenCompletionBar(u"Scanning...");
    EXPECT_EQ(tlDialog_statusGetCompletionBarDBSP(), bar);
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Prompt), u"Scanning...");
    // Opening sends exactly these two messages, in this order; closing later sends 10601.
    EXPECT_EQ(bar->userMessages, (std::vector<int>{-10603, -10601}));
    EXPECT_TRUE(bar->barActive);
    EXPECT_EQ(bar->barMessage, u"Scanning...");
    EXPECT_EQ(bar->barPercent, 0);

    tlDialog_statusUpdateCompletionBar(u"Scanning... 40%", 40);
    EXPECT_EQ(bar->barPercent, 40);
    EXPECT_EQ(bar->barMessage, u"Scanning... 40%");
    // Opening again resets the open bar to 0 per cent.
    tlDialog_statusOpenCompletionBar(nullptr);
    EXPECT_EQ(bar->barPercent, 0);
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Prompt), u"Scanning...");

    // Fills the status field so that the close can be seen to blank it along with the prompt.
    // Blank means a single space, not an empty text.
    mdlOutput_printf(MSG_FIELD_Status, u"status");
    tlDialog_statusCloseCompletionBar();
    EXPECT_EQ(tlDialog_statusGetCompletionBarDBSP(), nullptr);
    EXPECT_FALSE(bar->barActive);
    EXPECT_EQ(bar->userMessages.back(), 10601);
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Prompt), u" ");
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Status), u" ");

    // The second close changes nothing.
    size_t messages = bar->userMessages.size();
    mdlOutput_printf(MSG_FIELD_Prompt, u"later text");
    tlDialog_statusCloseCompletionBar();
    EXPECT_EQ(bar->userMessages.size(), messages);
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Prompt), u"later text");
    EXPECT_EQ(tlDialog_statusGetCompletionBarDBSP(), nullptr);
}

TEST_F(TlDialog, CompletionBarWithoutTheHostsBar)
{
    // Without the host's bar, opening still writes the prompt, but the getter stays null. Updates
    // must then be harmless, and closing must still clear the prompt.
    dgnhost_setCompletionBarAvailable(false);
    tlDialog_statusOpenCompletionBar(u"Selecting elements...");
    EXPECT_EQ(tlDialog_statusGetCompletionBarDBSP(), nullptr);
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Prompt), u"Selecting elements...");
    tlDialog_statusUpdateCompletionBar(u"x", 10);
    // Closing clears the message that opening wrote.
    tlDialog_statusCloseCompletionBar();
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Prompt), u" ");
    // Switches the bar back on for whichever test runs next in the same process.
    dgnhost_setCompletionBarAvailable(true);
}

// ---- windows -------------------------------------------------------------------------

TEST_F(TlDialog, FindAndDockingState)
{
    EXPECT_EQ(tlDialog_find(kDialog), db);
    EXPECT_EQ(tlDialog_find(kDialog + 1), nullptr);

    struct Case
    {
        int position, autoHide;
        bool docked;
    };
    // Either condition is enough: a docked position with auto-hide off, or auto-hide expanded or
    // collapsed while the position says not docked. NotShown with auto-hide off does not count as
    // docked.
    const Case cases[] = {
        {DOCKPOS_NotDocked, AUTOHIDE_Off, false},      {DOCKPOS_Left, AUTOHIDE_Off, true},
        {DOCKPOS_Bottom, AUTOHIDE_Off, true},          {DOCKPOS_Centre, AUTOHIDE_Off, true},
        {DOCKPOS_NotShown, AUTOHIDE_Off, false},       {DOCKPOS_NotDocked, AUTOHIDE_Expanded, true},
        {DOCKPOS_NotDocked, AUTOHIDE_Collapsed, true},
    };
    for (const Case& c : cases) {
        dgnhost_setWindowDocking(db, c.position, c.autoHide, nullptr);
        EXPECT_EQ(tlDialog_isNETDocked(db), c.docked) << c.position << "/" << c.autoHide;
    }
    EXPECT_FALSE(tlDialog_isNETDocked(nullptr));
}

TEST_F(TlDialog, SizeThroughTheDockingFrameWhenDockable)
{
    BSIRect start{{100, 50}, {200, 150}};
    mdlWindow_extentSet(db, &start);
    // The origin stays and the corner moves: 100 + 400 = 500 and 50 + 300 = 350.
    EXPECT_EQ(tlDialog_setSize(db, 400, 300), 0);
    EXPECT_EQ(db->extent.origin.x, 100);
    EXPECT_EQ(db->extent.corner.x, 500);
    EXPECT_EQ(db->extent.corner.y, 350);

    EXPECT_EQ(tlDialog_setNETDockable(db, true), 0);
    // Once the dialog is dockable, sizing goes to its docking frame, so it fails until a frame has
    // been set.
    EXPECT_EQ(tlDialog_setSize(db, 10, 10), TLLIB_ERROR);  // no frame
    MSWindow frame;
    BSIRect frameExtent{{0, 0}, {50, 50}};
    mdlWindow_extentSet(&frame, &frameExtent);
    dgnhost_setWindowDocking(db, DOCKPOS_Right, AUTOHIDE_Off, &frame);
    EXPECT_EQ(tlDialog_setSize(db, 240, 600), 0);
    EXPECT_EQ(frame.extent.corner.x, 240);
    EXPECT_EQ(frame.extent.corner.y, 600);
    // The dialog keeps the corner from the first resize, which shows that only the frame was
    // changed.
    EXPECT_EQ(db->extent.corner.x, 500);
    EXPECT_EQ(tlDialog_setSize(nullptr, 1, 1), TLLIB_ERROR);
    // A null dialog gives the plain ERROR here, not the TLLIB_ERROR that tlDialog_setSize returns.
    EXPECT_EQ(tlDialog_setNETDockable(nullptr, true), ERROR);
}

TEST_F(TlDialog, RectInsetAndHide)
{
    BSIRect r{{10, 20}, {110, 220}};
    // The origin moves in and the corner moves back by the same amounts, so each dimension shrinks
    // by twice the inset: the width goes from 100 to 90 and the height from 200 to 186.
    tlDialog_rectInset(&r, 5, 7);
    EXPECT_EQ(r.origin.x, 15);
    EXPECT_EQ(r.origin.y, 27);
    EXPECT_EQ(r.corner.x, 105);
    EXPECT_EQ(r.corner.y, 213);
    tlDialog_rectInset(nullptr, 1, 1);

    EXPECT_TRUE(mdlWindow_isVisible(db));
    tlDialog_hideWindow(db, true);
    EXPECT_FALSE(mdlWindow_isVisible(db));
    EXPECT_TRUE(db->hideKeepsState);
    // The null calls and the ribbon call return nothing to compare; the test only requires that
    // they come back.
    tlDialog_hideWindow(nullptr, true);
    tlDialog_syncRibbon();
}

}  // namespace
