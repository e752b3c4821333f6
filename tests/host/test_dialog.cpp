/*
 * Checks the host's dialog layer from two sides: the mdl functions a plug-in calls, and the
 * dgnhost driver functions that play the user or read back what was shown. A test sets something
 * up through one side, such as a queued answer or a pressed button, and looks for its effect on
 * the other. Dialogs, output records and published variables live outside the tests, so the
 * fixture clears them around each one. The value descriptor test at the end uses none of that
 * state and needs no fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msPublish.h"
#include "msWindowDriver.h"

namespace {

struct Dialogs : ::testing::Test
{
    // Clearing here as well as at the end keeps boxes, answers or variables left by another suite
    // in the same process out of the counts expected below.
    void SetUp() override
    {
        dgnhost_resetDialogs();
        dgnhost_resetOutput();
        msPublish_removeAll();
    }
    // Published variables refer to locals of a test that has already returned, so their names must
    // go before anything looks them up again.
    void TearDown() override
    {
        dgnhost_resetDialogs();
        dgnhost_resetOutput();
        msPublish_removeAll();
    }
};

// Text and icon stay the same, so the result depends on the box number and the answer queue alone.
int showOne(int boxId) { return mdlDialog_openMessageBox(boxId, u"Question?", MSGBOX_ICON_Question); }

// Shows each box with no answer waiting, then with each answer it accepts, then with one it does
// not.
TEST_F(Dialogs, ButtonSetsOfThePredefinedBoxes)
{
    struct Case
    {
        int box;
        int unanswered;          // the safe default
        std::vector<int> valid;  // scripted answers the box takes
        int invalid;             // a scripted answer it refuses
    };
    // Box -113, for example, gives 4 when nothing is queued, hands back 6, 7 and 4 when they are
    // queued, and turns a queued 3 into a refusal that again gives 4. Rows with an empty list are
    // the OK boxes; their last number is not used.
    const Case cases[] = {
        {-97, 3, {}, 0},      {-119, 3, {}, 0},    {-120, 3, {}, 0},        {-112, 4, {3, 4}, 6},
        {-100, 4, {3, 4}, 7}, {-13, 4, {3, 4}, 6}, {-113, 4, {6, 7, 4}, 3}, {-121, 7, {6, 7}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // An OK box leaves its queued 4 behind. Without this call the next OK box would find two
        // answers pending where one is expected.
        dgnhost_clearMessageBoxAnswers();
        EXPECT_EQ(showOne(c.box), c.unanswered);
        for (int answer : c.valid) {
            dgnhost_queueMessageBoxAnswer(answer);
            EXPECT_EQ(showOne(c.box), answer);
            // Index -1 asks for the newest record, here the box just shown.
            EXPECT_FALSE(dgnhost_getMessageBox(-1)->answerRefused);
        }
        if (c.valid.empty()) {
            // OK boxes take no scripted answer: the queue is kept for the next question.
            dgnhost_queueMessageBoxAnswer(4);
            // The box gives its own 3, not the 4 that waits in the queue.
            EXPECT_EQ(showOne(c.box), 3);
            EXPECT_EQ(dgnhost_pendingMessageBoxAnswers(), 1);
        } else {
            dgnhost_queueMessageBoxAnswer(c.invalid);
            EXPECT_EQ(showOne(c.box), c.unanswered);
            EXPECT_TRUE(dgnhost_getMessageBox(-1)->answerRefused);
            // A refused answer is used up all the same, so it cannot reach a later question.
            EXPECT_EQ(dgnhost_pendingMessageBoxAnswers(), 0);
        }
    }
}

TEST_F(Dialogs, EveryBoxShownIsRecorded)
{
    // Queued before the first box, yet meant for the second: -97 is an OK box and passes it by, so
    // -121 takes the 6.
    dgnhost_queueMessageBoxAnswer(6);
    mdlDialog_openMessageBox(-97, u"NOTE: done.", MSGBOX_ICON_Information);
    mdlDialog_openMessageBox(-121, u"Switch standard?", MSGBOX_ICON_Question);
    mdlDialog_openMessageBox(-119, nullptr, MSGBOX_ICON_Critical);
    // Not a predefined box: nothing shown, nothing recorded.
    EXPECT_EQ(mdlDialog_openMessageBox(-1304, u"no such box", 1), 0);

    // Three boxes out of four calls, since the unknown number left no record. The assertion stops
    // the test before the records below are read through pointers that could be null.
    ASSERT_EQ(dgnhost_messageBoxCount(), 3);
    const MessageBoxRecord* first = dgnhost_getMessageBox(0);
    EXPECT_EQ(first->boxId, -97);
    EXPECT_EQ(first->text, u"NOTE: done.");
    EXPECT_EQ(first->icon, 1);
    EXPECT_EQ(first->answer, 3);
    EXPECT_EQ(dgnhost_getMessageBox(1)->answer, 6);
    // The null text of the last box is recorded as an empty string.
    EXPECT_EQ(dgnhost_getMessageBox(-1)->text, u"");
    EXPECT_EQ(dgnhost_getMessageBox(-1)->icon, 4);
    // With three records the indexes run from 0 to 2 and from -1 back to -3, so 3 and -4 are the
    // first ones outside at either end.
    EXPECT_EQ(dgnhost_getMessageBox(3), nullptr);
    EXPECT_EQ(dgnhost_getMessageBox(-4), nullptr);
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// Items are found by type and id but read and written by their index in the definition. Values
// come either from the item itself or from a published variable that its access string names.
TEST_F(Dialogs, ItemsByTypeAndIdWithOwnAndPublishedValues)
{
    int scanType = 7;
    double scale = 1.5;
    // Room for seven characters and the terminator, which decides where the long text further down
    // is cut.
    WChar title[8] = u"Plan";
    char narrow[6] = "abc";
    msPublish_variable("gSettings.dialog.conform.iScanType", PUBKIND_Int32, &scanType);
    msPublish_variable("main_markerScale", PUBKIND_Double, &scale);
    msPublish_variable("title", PUBKIND_WideText, title, 8);
    msPublish_variable("narrow", PUBKIND_NarrowText, narrow, 6);
    // The position in this array is the item index used below. An option button and a text item
    // both have id 3, so the id alone does not identify an item.
    const DialogItemDefinition items[] = {
        {DITEM_Text, 1, u"Name", nullptr},
        {DITEM_ToggleButton, 2, u"On", nullptr},
        {DITEM_OptionButton, 3, nullptr, "gSettings.dialog.conform.iScanType"},
        {DITEM_Text, 3, nullptr, "main_markerScale"},
        {DITEM_Text, 4, nullptr, "title"},
        {DITEM_Text, 5, nullptr, "narrow"},
        {DITEM_Text, 6, nullptr, "never.published"},
    };
    ASSERT_EQ(dgnhost_defineDialog(500, u"Test", items, 7), SUCCESS);
    // Defining a dialog does not open it, so the search finds nothing until the open call.
    EXPECT_EQ(mdlDialog_find(500, nullptr), nullptr);
    MSDialog* db = mdlDialog_open(nullptr, 500);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(mdlDialog_find(500, nullptr), db);
    EXPECT_EQ(mdlDialog_open(nullptr, 501), nullptr);

    DialogItem* option = mdlDialog_itemGetByTypeAndId(db, DITEM_OptionButton, 3, 0);
    DialogItem* scaleItem = mdlDialog_itemGetByTypeAndId(db, DITEM_Text, 3, 0);
    ASSERT_NE(option, nullptr);
    ASSERT_NE(scaleItem, nullptr);
    // The index is the place in the definition, fourth from the start; that it equals the id is a
    // coincidence of this table.
    EXPECT_EQ(scaleItem->itemIndex, 3);
    // The last argument is the index at which the search starts. Text item 3 sits at index 3, so a
    // search from 4 misses it.
    EXPECT_EQ(mdlDialog_itemGetByTypeAndId(db, DITEM_Text, 3, 4), nullptr);
    EXPECT_EQ(mdlDialog_itemGetByTypeAndId(db, DITEM_Text, 99, 0), nullptr);
    EXPECT_EQ(mdlDialog_itemGetByTypeAndId(nullptr, DITEM_Text, 1, 0), nullptr);

    MSValueDescr v;
    // Own values: text items start empty, others at 0.
    EXPECT_EQ(mdlDialog_itemGetValue(v, VALUEFMT_None, db, 0), SUCCESS);
    EXPECT_EQ(std::u16string(v.GetWString()), u"");
    // Blanks around the number are ignored, and the toggle button keeps it as an integer, as the
    // format check after the read shows.
    EXPECT_EQ(mdlDialog_itemSetValue(db, 1, MSValueDescr(u" 1 ")), SUCCESS);
    EXPECT_EQ(mdlDialog_itemGetValue(v, VALUEFMT_None, db, 1), SUCCESS);
    EXPECT_EQ(v.GetFormatType(), VALUEFMT_Int32);
    EXPECT_EQ(v.GetLong(), 1);
    // Text that is no number is refused and the earlier 1 stays in place.
    EXPECT_EQ(mdlDialog_itemSetValue(db, 1, MSValueDescr(u"yes")), ERROR);
    EXPECT_EQ(mdlDialog_itemGetValue(v, VALUEFMT_Int32, db, 1), SUCCESS);
    EXPECT_EQ(v.GetLong(), 1);

    // Published variables, read in their own type or as text.
    EXPECT_EQ(mdlDialog_itemGetValue(v, VALUEFMT_None, db, option->itemIndex), SUCCESS);
    EXPECT_EQ(v.GetFormatType(), VALUEFMT_Int32);
    EXPECT_EQ(v.GetLong(), 7);
    EXPECT_EQ(mdlDialog_itemSetValue(db, option->itemIndex, MSValueDescr(u"12")), SUCCESS);
    // The item holds no copy of its own that has to be applied: the write lands in the variable at
    // once.
    EXPECT_EQ(scanType, 12);
    EXPECT_EQ(mdlDialog_itemGetValue(v, VALUEFMT_WString, db, scaleItem->itemIndex), SUCCESS);
    EXPECT_EQ(std::u16string(v.GetWString()), u"1.5");
    EXPECT_EQ(mdlDialog_itemSetValue(db, scaleItem->itemIndex, MSValueDescr(u"2.25")), SUCCESS);
    EXPECT_EQ(scale, 2.25);
    // The whole text must be a number. It is not read as far as 2.25 with the unit dropped, and
    // the variable is left alone.
    EXPECT_EQ(mdlDialog_itemSetValue(db, scaleItem->itemIndex, MSValueDescr(u"2.25m")), ERROR);
    EXPECT_EQ(scale, 2.25);

    // Text buffers are cut to their capacity.
    EXPECT_EQ(mdlDialog_itemSetValue(db, 4, MSValueDescr(u"Elevation")), SUCCESS);
    // Nine characters into a buffer of eight: seven are kept and the last place holds the
    // terminator.
    EXPECT_EQ(std::u16string(title), u"Elevati");
    EXPECT_EQ(mdlDialog_itemSetValue(db, 5, MSValueDescr(static_cast<Int32>(123456))), SUCCESS);
    // The number is turned into text first and then cut: six digits into six bytes leaves five and
    // the terminator.
    EXPECT_STREQ(narrow, "12345");
    EXPECT_EQ(mdlDialog_itemGetValue(v, VALUEFMT_None, db, 5), SUCCESS);
    EXPECT_EQ(std::u16string(v.GetWString()), u"12345");

    // An access string that names nothing fails both ways.
    EXPECT_EQ(mdlDialog_itemGetValue(v, VALUEFMT_None, db, 6), ERROR);
    EXPECT_EQ(mdlDialog_itemSetValue(db, 6, MSValueDescr(u"x")), ERROR);
    // The seven items have indexes 0 to 6, so 7 is the first one past the end.
    EXPECT_EQ(mdlDialog_itemGetValue(v, VALUEFMT_None, db, 7), ERROR);
    // A descriptor that holds no value is refused, even by a text item that would take any string.
    EXPECT_EQ(mdlDialog_itemSetValue(db, 0, MSValueDescr()), ERROR);

    EXPECT_EQ(mdlDialog_rItemDisabledBalloonTextSet(option->rawItemP, u"Log in first"), SUCCESS);
    EXPECT_EQ(option->rawItemP->disabledBalloonText, u"Log in first");
    EXPECT_EQ(mdlDialog_rItemDisabledBalloonTextSet(nullptr, u"x"), ERROR);

    EXPECT_EQ(mdlDialog_close(db), SUCCESS);
    EXPECT_EQ(mdlDialog_find(500, nullptr), nullptr);
    // Closing the same dialog twice is reported as an error.
    EXPECT_EQ(mdlDialog_close(db), ERROR);
}

// Commands from buttons and commands queued by code go into one list, and only the front flag
// changes their order.
TEST_F(Dialogs, ButtonAndQueuedCommandsShareOneQueueInOrder)
{
    const DialogItemDefinition items[] = {{DITEM_PushButton, 1, u"Draft", nullptr}};
    ASSERT_EQ(dgnhost_defineDialog(502, u"Commands", items, 1), SUCCESS);
    MSDialog* db = mdlDialog_open(nullptr, 502);
    ASSERT_NE(db, nullptr);
    // Gives the button command 0x0304 and the value 7; both turn up in the record of each press.
    ASSERT_EQ(mdlDialog_pushButtonSetInfo(dgnhost_findItem(db, DITEM_PushButton, 1), 0x0304, 7, false), SUCCESS);

    EXPECT_EQ(mdlDialog_cmdNumberQueue(false, 0x0301, u"first", CMDQUEUE_ALL_TASKS), SUCCESS);
    EXPECT_EQ(dgnhost_pressButton(db, DITEM_PushButton, 1), SUCCESS);
    EXPECT_EQ(mdlDialog_cmdNumberQueue(false, 0x0302, nullptr, 5), SUCCESS);
    // The first argument puts a command at the head of the queue. This one is queued fourth and
    // expected first.
    EXPECT_EQ(mdlDialog_cmdNumberQueue(true, 0x0300, u"front", CMDQUEUE_ALL_TASKS), SUCCESS);
    EXPECT_EQ(dgnhost_pressButton(db, DITEM_PushButton, 1), SUCCESS);

    struct Row
    {
        UInt64 commandNumber;
        std::u16string argument;
        // Tells a command queued with a null argument from one queued with text, since the
        // recorded argument is an empty string in the null case.
        bool hasArgument;
        int taskId;
        int commandValue;
    };
    // The calls came as 0x0301, button, 0x0302, 0x0300 to the front, button. Moving 0x0300 ahead
    // of the rest gives the order here, with the two presses third and last.
    const Row expected[] = {
        {0x0300, u"front", true, -1, 0}, {0x0301, u"first", true, -1, 0}, {0x0304, u"", false, -1, 7},
        {0x0302, u"", false, 5, 0},      {0x0304, u"", false, -1, 7},
    };
    ASSERT_EQ(dgnhost_commandQueueCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const CommandQueueRecord* r = dgnhost_getQueuedCommand(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->commandNumber, expected[i].commandNumber);
        EXPECT_EQ(std::u16string(r->argument), expected[i].argument);
        EXPECT_EQ(r->hasArgument, expected[i].hasArgument);
        EXPECT_EQ(r->taskId, expected[i].taskId);
        EXPECT_EQ(r->commandValue, expected[i].commandValue);
    }
    EXPECT_EQ(dgnhost_getQueuedCommand(5), nullptr);

    // Resetting the dialogs forgets every queued command.
    dgnhost_resetDialogs();
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
}

// The bar belongs to the host's frame: it is found without being defined or opened, and the
// plug-in can neither close it nor lose it.
TEST_F(Dialogs, CompletionBarOfTheHostFrame)
{
    MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
    ASSERT_NE(bar, nullptr);
    CompletionBarMessage message{0, u"Scanning..."};
    EXPECT_EQ(mdlDialog_hookDialogSendUserMsg(bar, COMPLETIONBAR_MSG_SETMESSAGE, &message), SUCCESS);
    EXPECT_EQ(mdlDialog_hookDialogSendUserMsg(bar, COMPLETIONBAR_MSG_ACTIVATE, nullptr), SUCCESS);
    EXPECT_TRUE(bar->barActive);
    EXPECT_EQ(bar->barMessage, u"Scanning...");
    // Percentages are held between 0 and 100, so 140 becomes 100 and the -5 below becomes 0. A
    // null text leaves the message as it was.
    EXPECT_EQ(mdlDialog_completionBarUpdate(bar, nullptr, 140), SUCCESS);
    EXPECT_EQ(bar->barPercent, 100);
    EXPECT_EQ(bar->barMessage, u"Scanning...");
    EXPECT_EQ(mdlDialog_completionBarUpdate(bar, u"Half", -5), SUCCESS);
    EXPECT_EQ(bar->barPercent, 0);
    EXPECT_EQ(bar->barMessage, u"Half");
    mdlDialog_completionBarClose(bar);
    EXPECT_EQ(bar->barMessage, u"");
    // The two user messages are logged in the order they were sent, the text before the
    // activation. Updating and closing the bar add nothing to this list.
    EXPECT_EQ(bar->userMessages, (std::vector<int>{-10603, -10601}));
    EXPECT_EQ(mdlDialog_close(bar), ERROR);  // the frame's own

    const DialogItemDefinition none[] = {{DITEM_Text, 1, nullptr, nullptr}};
    dgnhost_defineDialog(9, u"Other", none, 1);
    // Dialog 9 is open and valid but is not a completion bar, so the update is refused.
    EXPECT_EQ(mdlDialog_completionBarUpdate(mdlDialog_open(nullptr, 9), nullptr, 5), ERROR);
    EXPECT_EQ(mdlDialog_completionBarUpdate(nullptr, nullptr, 5), ERROR);

    // A session without the frame has no bar; the dialog stays valid.
    dgnhost_setCompletionBarAvailable(false);
    EXPECT_EQ(mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr), nullptr);
    dgnhost_setCompletionBarAvailable(true);
    // The same pointer comes back, so switching the bar off only hides it from the search.
    EXPECT_EQ(mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr), bar);
}

TEST_F(Dialogs, WindowExtentHideAndDocking)
{
    MSWindow window;
    BSIRect r{{10, 20}, {110, 70}};
    EXPECT_EQ(mdlWindow_extentSet(&window, &r), SUCCESS);
    // The right edge at 5 lies left of the origin at 10, so the rectangle is refused.
    BSIRect bad{{10, 20}, {5, 70}};
    EXPECT_EQ(mdlWindow_extentSet(&window, &bad), ERROR);
    BSIRect got{};
    EXPECT_EQ(mdlWindow_extentGet(&got, &window), SUCCESS);
    // Still the corner of the first rectangle: the refused one changed nothing.
    EXPECT_EQ(got.corner.x, 110);
    // This window is a plain local that no dialog opened, so the test marks it open itself before
    // asking whether it is visible.
    window.isOpen = true;
    EXPECT_TRUE(mdlWindow_isVisible(&window));
    EXPECT_EQ(mdlWindow_hide(&window, WINDOW_HIDE, true), SUCCESS);
    EXPECT_FALSE(mdlWindow_isVisible(&window));
    EXPECT_TRUE(window.hideKeepsState);
    EXPECT_EQ(mdlWindow_hide(&window, 7, false), ERROR);
    // Bringing a hidden window to the front also shows it again.
    EXPECT_EQ(mdlWindow_toFront(&window), SUCCESS);
    EXPECT_TRUE(mdlWindow_isVisible(&window));

    // Serves only as an address to compare with the docking parent read back below.
    MSWindow frame;
    EXPECT_EQ(mdlWindow_setNETDockable(&window, true), SUCCESS);
    dgnhost_setWindowDocking(&window, DOCKPOS_Left, AUTOHIDE_Collapsed, &frame);
    EXPECT_TRUE(mdlWindow_isNETDockable(&window));
    EXPECT_EQ(mdlWindow_dockPositionGet(&window), DOCKPOS_Left);
    EXPECT_EQ(mdlWindow_autoHideStateGet(&window), AUTOHIDE_Collapsed);
    EXPECT_EQ(mdlWindow_dockingParentGet(&window), &frame);
    // A null window counts as not docked, so the position can be asked for without a check first.
    EXPECT_EQ(mdlWindow_dockPositionGet(nullptr), DOCKPOS_NotDocked);
}

TEST_F(Dialogs, MessageFieldsAndMessageCentre)
{
    EXPECT_EQ(mdlOutput_printf(MSG_FIELD_Prompt, u"Scanning..."), SUCCESS);
    EXPECT_EQ(mdlOutput_printf(5, u"x"), ERROR);
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Prompt), u"Scanning...");
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, u"WARNING: 2 fonts missing", u"details",
                            OUTPUTMESSAGE_ALERT_Balloon);
    mdlOutput_error(u"ERROR: Can't restart feature chain: 5.");
    // Only the warning and the error are entries of the message centre; the prompt went to its
    // field and no further.
    ASSERT_EQ(dgnhost_messageCenterCount(), 2);
    const MessageCenterRecord* first = dgnhost_getMessageCenterEntry(0);
    EXPECT_EQ(first->priority, 11);
    EXPECT_EQ(first->brief, u"WARNING: 2 fonts missing");
    EXPECT_EQ(first->detail, u"details");
    EXPECT_EQ(first->alertType, 2);
    // A warning sent to the message centre also appears in the status field, while an error goes
    // to the error field.
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Status), u"WARNING: 2 fonts missing");
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Error), u"ERROR: Can't restart feature chain: 5.");
    EXPECT_EQ(dgnhost_getMessageCenterEntry(-1)->priority, OUTPUTMESSAGE_PRIORITY_Error);
    dgnhost_resetOutput();
    EXPECT_EQ(dgnhost_messageCenterCount(), 0);
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Prompt), u"");
}

TEST(ValueDescr, ConversionsAndPlainRecord)
{
    MSValueDescr text(u" -42 ");
    MSValueDescr out;
    EXPECT_TRUE(text.ConvertTo(VALUEFMT_Int16, out));
    EXPECT_EQ(out.GetFormatType(), VALUEFMT_Int16);
    EXPECT_EQ(out.GetLong(), -42);
    // Blanks are accepted around a number, not inside it.
    EXPECT_FALSE(MSValueDescr(u"4 2").ConvertTo(VALUEFMT_Int32, out));
    // A fraction is refused for an integer format instead of being cut to 1; the same text
    // converts to a double.
    EXPECT_FALSE(MSValueDescr(u"1.5").ConvertTo(VALUEFMT_Int32, out));
    EXPECT_TRUE(MSValueDescr(u"1.5").ConvertTo(VALUEFMT_Double, out));
    EXPECT_EQ(out.GetDouble(), 1.5);
    MSValueDescr big;
    // The largest unsigned 64-bit value would turn into -1 if either direction went through a
    // signed integer.
    big.SetUInt64(18446744073709551615ull);
    WString t;
    EXPECT_TRUE(big.GetAsText(t));
    EXPECT_EQ(t, u"18446744073709551615");
    EXPECT_TRUE(MSValueDescr(u"18446744073709551615").ConvertTo(VALUEFMT_UInt64, out));
    EXPECT_EQ(out.GetRecord().value.uint64Format, 18446744073709551615ull);
    MSValueDescr pointer;
    pointer.SetPointer(&t);
    // A pointer has neither a text nor a number form, so both conversions report failure.
    EXPECT_FALSE(pointer.GetAsText(t));
    EXPECT_FALSE(pointer.ConvertTo(VALUEFMT_Int32, out));

    // A text duplicated into the plain record is a heap copy of its own.
    MSValueDescr name(u"Road");
    ValueDescr plain;
    name.ToValueDescr(plain);
    ASSERT_EQ(plain.formatType, VALUEFMT_WString);
    // The addresses must differ: the plain record's text is released separately below, while the
    // descriptor keeps using its own.
    EXPECT_NE(plain.value.stringFormat, name.GetWString());
    EXPECT_EQ(std::u16string(plain.value.stringFormat), u"Road");
    mdlValueDescr_freeStringValue(&plain);
    // The pointer is cleared on release, which is what makes the second call harmless.
    EXPECT_EQ(plain.value.stringFormat, nullptr);
    mdlValueDescr_freeStringValue(&plain);  // harmless again
    // Copies own their text.
    MSValueDescr copy = name;
    // Changes the source after the copy was made; a shared buffer would show the new text in both.
    name.SetWString(u"Rail");
    EXPECT_EQ(std::u16string(copy.GetWString()), u"Road");
}

}  // namespace
