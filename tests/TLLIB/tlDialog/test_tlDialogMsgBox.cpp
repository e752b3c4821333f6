/*
 * Checks the message boxes of tlDialogMsgBox against a scripted dialog host in place of a user. A
 * test first queues inspections, values and button presses, then makes the blocking box call,
 * which plays that queue while the box is open. Lambdas look at the live dialog; the checks after
 * the call cover the answer (3 for OK, 4 for Cancel) and what was written back into the caller's
 * variables. The non-modal boxes return at once, so their tests work on the returned dialog
 * directly. The fixture shares one open resource file and resets the host before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msPublish.h"
#include "msResource.h"
#include "msResourceDriver.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlDialogMsgBoxHooks.h"
#include "tlStringDynamic.h"

namespace {

// Shared by the whole suite: opened before its first test and closed after its last, so a single
// test must not close it.
RscFileHandle s_rsc = nullptr;

struct MsgBox : ::testing::Test
{
    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&s_rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(s_rsc);
        s_rsc = nullptr;
    }
    // Tests count on a host without leftovers: ListSelectionWithoutRowsReturnsCancelAtOnce, for
    // one, expects an empty list of dialog runs.
    void SetUp() override { dgnhost_resetDialogs(); }
    void TearDown() override
    {
        // A test stopped halfway by an ASSERT can leave a box open. The library closes its boxes
        // first, while their dialogs still exist, and the host is reset after that.
        tlDialogMsgBox_closeAll();
        dgnhost_resetDialogs();
    }
};

// The dialog's extent is in pixels, while the layout figures in these tests are dialog units;
// converting back lets a test compare with a plain number such as 378.
int dcoordWidth(MSDialog* db) { return mdlDialog_toDCoord(db, db->extent.corner.x - db->extent.origin.x); }

// A missing item counts as hidden, so EXPECT_FALSE(visible(...)) also passes when the id is not in
// the dialog at all. Check a new id once with EXPECT_TRUE before relying on the negative form.
bool visible(MSDialog* db, int type, int id)
{
    RawItemHdr* item = dgnhost_findItem(db, type, id);
    return item && item->visible;
}

// The placeholder makes a wrong id show up as a failed comparison with a readable text instead of
// a null dereference.
WString label(MSDialog* db, int type, int id)
{
    RawItemHdr* item = dgnhost_findItem(db, type, id);
    return item ? item->label : WString(u"<missing>");
}

// Builds a list model from literal rows. The first row fixes the number of columns, so the list
// must not be empty and no later row may be longer than the first. The caller owns the result and
// ends it with mdlListModel_destroy.
ListModel* modelOf(std::initializer_list<std::vector<const char16_t*>> rows)
{
    ListModel* model = mdlListModel_create(static_cast<int>(rows.begin()->size()));
    for (const auto& cells : rows) {
        ListRow* row = mdlListRow_create(model);
        for (size_t c = 0; c < cells.size(); ++c)
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, static_cast<int>(c)), cells[c], true);
        mdlListModel_addRow(model, row);
    }
    return model;
}

// Gives the cell's display text as a raw pointer. Callers wrap it in std::u16string before
// comparing, since EXPECT_EQ on two pointers would compare addresses and not characters.
const WChar* text(ListModel* model, int row, int column)
{
    const WChar* t = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, column), &t);
    return t;
}

// ---- radio, prompt, text, toggle and yes/no/retry boxes ---------------------------------------

TEST_F(MsgBox, RadioBoxLayoutLabelsAndOK)
{
    // Set inside the lambda and checked after the call: without it, a box that never ran the
    // inspection would pass with none of the inner checks made.
    bool inspected = false;
    // Script actions run in the order they are queued, so this inspection sees the box as it
    // opened, before the values below are set. The 0 stands in place of a dialog id and lets the
    // action go to whichever box is running.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        inspected = true;
        EXPECT_EQ(db->dialogId, 59001);
        EXPECT_EQ(db->title, u"Choose");
        // Message width 330 plus 48.
        EXPECT_EQ(dcoordWidth(db), 378);
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_MLText, 59300), u"Pick one.");
        // The four labels passed are "Points", null, "Lines" and an empty one. Null and empty both
        // hide their button, but a gap does not hide the buttons after it: the third stays
        // visible. The toggles behave differently, see ToggleRunsAndPromptWithoutToggle.
        EXPECT_TRUE(visible(db, DITEM_RadioButton, 59400));
        EXPECT_FALSE(visible(db, DITEM_RadioButton, 59401));
        EXPECT_TRUE(visible(db, DITEM_RadioButton, 59402));
        EXPECT_FALSE(visible(db, DITEM_RadioButton, 59403));
        EXPECT_EQ(label(db, DITEM_RadioButton, 59402), u"Lines");
        EXPECT_EQ(label(db, DITEM_ToggleButton, 59600), u"Do this for all");
        // The chosen value is on, the toggle shows the caller's state.
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_RadioButton, 59400), u"1");
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ToggleButton, 59600), u"0");
        EXPECT_FALSE(visible(db, DITEM_Generic, 59500));  // no icon
        // Items keep clear of each other: the OK row lies below the toggle.
        RawItemHdr* toggle = dgnhost_findItem(db, DITEM_ToggleButton, 59600);
        RawItemHdr* ok = dgnhost_findItem(db, DITEM_PushButton, 60000);
        EXPECT_GT(ok->extent.origin.y, toggle->extent.corner.y);
    });
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59402, u"1");
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    int chosen = 0;
    int toggle = 0;
    // The choice is the button's position, hidden ones counted: 59402 is 59400 plus 2, so chosen
    // goes from 0 to 2 although "Lines" is the second visible button.
    EXPECT_EQ(tlDialogMsgBox_radioOKCancel(&chosen, &toggle, u"Choose", u"Pick one.", u"Points", nullptr, u"Lines", u"",
                                           u"Do this for all", 0),
              3);
    EXPECT_TRUE(inspected);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(toggle, 1);
    // Nothing left over proves that the box took the whole script and did not close before the OK
    // press.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
}

TEST_F(MsgBox, RadioBoxWithNoButtonOnKeepsTheChoice)
{
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    // 7 matches none of the four positions 0 to 3, so no radio button is on when the box opens. OK
    // then has no choice to report and must leave the 7 alone. The null toggle pointer must be
    // accepted as well.
    int chosen = 7;
    EXPECT_EQ(tlDialogMsgBox_radioOKCancel(&chosen, nullptr, u"T", u"M", u"a", u"b", nullptr, nullptr, nullptr, 0), 3);
    EXPECT_EQ(chosen, 7);
}

// For each kind of box the user changes something and then cancels; the caller's variables must
// come out as they went in. The list boxes differ on purpose: they write back on Cancel too, see
// ListSelectionAllRoundTripAndModelCopy.
TEST_F(MsgBox, CancelLeavesTheCallersValues)
{
    // Radio box.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59403, u"1");
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    // The script picks the fourth button, which OK would report as 3, and turns the toggle on;
    // after Cancel the values must still be 1 and 0.
    int chosen = 1;
    int toggle = 0;
    EXPECT_EQ(tlDialogMsgBox_radioOKCancel(&chosen, &toggle, u"T", u"M", u"a", u"b", u"c", u"d", u"all", 0), 4);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(toggle, 0);

    // Text box.
    TChar entry[512] = u"C:\\reports";
    dgnhost_scriptSetValue(0, DITEM_Text, 59700, u"D:\\other");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(tlDialogMsgBox_textOKCancel(entry, &toggle, u"Report Output", u"Folder?", u"Folder Name:", nullptr,
                                          nullptr, nullptr, nullptr, u"Remember", 0),
              4);
    EXPECT_EQ(std::u16string(entry), u"C:\\reports");
    EXPECT_EQ(toggle, 0);

    // Toggle box.
    int t[4] = {1, 0, 1, 0};
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"0");
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59601, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(tlDialogMsgBox_toggleOKCancel(&t[0], &t[1], &t[2], &t[3], u"T", u"M", u"a", u"b", u"c", u"d", 0), 4);
    EXPECT_EQ(std::vector<int>(t, t + 4), (std::vector<int>{1, 0, 1, 0}));

    // Yes/no/retry box.
    int dontAsk = 0;
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(tlDialogMsgBox_yesNoRetryToggleCancel(&dontAsk, u"T", u"M", u"Yes", u"No", u"Retry", u"Don't ask", 0), 4);
    EXPECT_EQ(dontAsk, 0);

    // A box whose script is used up is closed by its window: Cancel.
    toggle = 1;
    EXPECT_EQ(tlDialogMsgBox_promptOKCancel(&toggle, u"T", u"Overwrite?", u"Don't ask", nullptr, nullptr, 0), 4);
    EXPECT_EQ(toggle, 1);
    EXPECT_TRUE(dgnhost_getDialogRuns().back().scriptUsedUp);
}

TEST_F(MsgBox, LongMessageShowsTwentyLines)
{
    std::u16string message;
    // Thirty lines ending in a newline plus "last" make 31 lines, well over the 20 the message
    // item may show at once.
    for (int i = 0; i < 30; ++i)
        message += u"Line\n";
    message += u"last";
    int lines = 0;
    dgnhost_scriptInspect(0, [&](MSDialog* db) { lines = dgnhost_findItem(db, DITEM_MLText, 59300)->mlVisibleLines; });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(tlDialogMsgBox_promptOKCancel(nullptr, u"T", message.c_str(), nullptr, nullptr, nullptr, 0), 3);
    EXPECT_EQ(lines, 20);

    // Three lines show three.
    dgnhost_scriptInspect(0, [&](MSDialog* db) { lines = dgnhost_findItem(db, DITEM_MLText, 59300)->mlVisibleLines; });
    // No button is queued, so the box ends as Cancel once the inspection has run. The answer is of
    // no interest here, only the line count taken meanwhile.
    tlDialogMsgBox_promptOKCancel(nullptr, u"T", u"one\ntwo\nthree", nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(lines, 3);
}

TEST_F(MsgBox, ToggleRunsAndPromptWithoutToggle)
{
    // Toggles are shown as one run from the first: the third label is null, which ends the run, so
    // the fourth stays hidden although it has a label. A hidden toggle still carries its state, as
    // the 1 read from 59602 shows.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        EXPECT_TRUE(visible(db, DITEM_ToggleButton, 59600));
        EXPECT_TRUE(visible(db, DITEM_ToggleButton, 59601));
        EXPECT_FALSE(visible(db, DITEM_ToggleButton, 59602));
        EXPECT_FALSE(visible(db, DITEM_ToggleButton, 59603));  // label set, but after an empty one
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ToggleButton, 59600), u"1");
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ToggleButton, 59601), u"0");
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ToggleButton, 59602), u"1");
    });
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59601, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    int t[4] = {1, 0, 1, 0};
    EXPECT_EQ(tlDialogMsgBox_toggleOKCancel(&t[0], &t[1], &t[2], &t[3], u"Import KTS File", u"Set the options.",
                                            u"Cell angle", u"Text angle", nullptr, u"Cell definition", 0),
              3);
    // Only the second value was changed by the user. The third belongs to a hidden toggle and
    // keeps its 1, so hiding a toggle must not clear the caller's value.
    EXPECT_EQ(std::vector<int>(t, t + 4), (std::vector<int>{1, 1, 1, 0}));

    dgnhost_scriptInspect(0, [&](MSDialog* db) { EXPECT_FALSE(visible(db, DITEM_ToggleButton, 59600)); });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    int toggle = 0;
    // An empty toggle label hides the toggle just as a null one does, even when the caller passes
    // a variable for it.
    EXPECT_EQ(tlDialogMsgBox_promptOKCancel(&toggle, u"T", u"Go on?", u"", nullptr, nullptr, -1304), 3);
}

TEST_F(MsgBox, TextBoxEntryAndFormats)
{
    // The limits and the display format reach the entry item as the strings the caller gave. The
    // entry starts with the caller's text and has the focus, so typing can begin at once.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        RawItemHdr* entry = dgnhost_findItem(db, DITEM_Text, 59700);
        EXPECT_EQ(entry->label, u"Folder Name:");
        EXPECT_EQ(entry->minimum, u"1");
        EXPECT_EQ(entry->maximum, u"99");
        EXPECT_EQ(entry->displayFormat, u"%d");
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_Text, 59700), u"old");
        EXPECT_TRUE(entry->hasFocus);
    });
    dgnhost_scriptSetValue(0, DITEM_Text, 59700, u"new name");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    // The same buffer carries the initial text in and the result out. It is given 512 characters
    // here, as in CancelLeavesTheCallersValues.
    TChar entry[512] = u"old";
    EXPECT_EQ(tlDialogMsgBox_textOKCancel(entry, nullptr, u"T", u"Name?", u"Folder Name:", u"1", u"99", u"%d", u"%d",
                                          nullptr, 0),
              3);
    EXPECT_EQ(std::u16string(entry), u"new name");

    // Without an entry label the entry is hidden.
    dgnhost_scriptInspect(0, [&](MSDialog* db) { EXPECT_FALSE(visible(db, DITEM_Text, 59700)); });
    // The script holds just the inspection, so the box ends with Cancel, answer 4.
    EXPECT_EQ(tlDialogMsgBox_textOKCancel(entry, nullptr, u"T", u"Name?", nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, 0),
              4);
}

TEST_F(MsgBox, YesNoRetryReturnTheirActionsAndTheToggle)
{
    // Yes, No and Retry close the box with their actions and hand back the
    // "don't ask again" toggle as the user left it; Cancel leaves the
    // caller's value.
    struct Case
    {
        int button;
        int action;
        int toggleAfter;  // the caller's value is 1, the user turns the toggle off
    };
    const Case cases[] = {{60010, ACTIONBUTTON_YES, 0},
                          {60011, ACTIONBUTTON_NO, 0},
                          {60012, ACTIONBUTTON_RETRY, 0},
                          {60001, ACTIONBUTTON_CANCEL, 1}};
    for (const Case& c : cases) {
        // Names the button in the failure message, since all four cases share the same check
        // lines.
        SCOPED_TRACE(c.button);
        dgnhost_scriptInspect(
            0, [](MSDialog* db) { EXPECT_EQ(dgnhost_itemShownText(db, DITEM_ToggleButton, 59600), u"1"); });
        dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"0");
        dgnhost_scriptPressButton(0, DITEM_PushButton, c.button);
        // Starting from 1 with the user turning it off tells the two outcomes apart: 0 means the
        // box wrote the toggle back, 1 means it left it alone.
        int toggle = 1;
        EXPECT_EQ(
            tlDialogMsgBox_yesNoRetryToggleCancel(&toggle, u"T", u"Retry?", u"Yes", u"No", u"Retry", u"Don't ask", 0),
            c.action);
        EXPECT_EQ(toggle, c.toggleAfter);
        EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    }
    // Turned on and answered Yes.
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60010);
    int dontAsk = 0;
    // With no Retry label the box still answers Yes in the usual way, this time with an icon and a
    // toggle going from 0 to 1.
    EXPECT_EQ(tlDialogMsgBox_yesNoRetryToggleCancel(&dontAsk, u"T", u"Retry?", u"Yes", u"No", nullptr,
                                                    u"Do not show me again.", -1304),
              ACTIONBUTTON_YES);
    EXPECT_EQ(dontAsk, 1);
}

TEST_F(MsgBox, IconIsLoadedDrawnAndFreed)
{
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        EXPECT_TRUE(visible(db, DITEM_Generic, 59500));
        EXPECT_EQ(dgnhost_loadedResourceCount(), 1);
        // An assertion, not an expectation, because the next line reads drawLog[0]; with an empty
        // log that read would be out of range.
        ASSERT_EQ(db->drawLog.size(), 1u);
        const WindowDrawRecord& d = db->drawLog[0];
        EXPECT_EQ(d.resourceId, -1304);
        BSIRect rect;
        // The icon has to be drawn at the origin of its own item and clipped to it, so the
        // expected numbers are taken from the laid-out item and not written down.
        mdlDialog_rItemRectGet(&rect, dgnhost_findItem(db, DITEM_Generic, 59500));
        EXPECT_EQ(d.origin.x, rect.origin.x);
        EXPECT_EQ(d.origin.y, rect.origin.y);
        EXPECT_EQ(d.clip.corner.x, rect.corner.x);
        EXPECT_EQ(d.foreground, WINDOW_COLOR_Foreground);
        EXPECT_EQ(d.background, WINDOW_COLOR_Background);
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(tlDialogMsgBox_promptOKCancel(nullptr, u"T", u"Warning!", nullptr, nullptr, nullptr, -1304), 3);
    // One resource was loaded while the box was open and none is left afterwards: the box frees
    // its icon when it closes.
    EXPECT_EQ(dgnhost_loadedResourceCount(), 0);
}

// ---- list boxes ---------------------------------------------------------------------------------

TEST_F(MsgBox, ListSelectionAllRoundTripAndModelCopy)
{
    ListModel* model = modelOf({{u"A"}, {u"B"}, {u"C"}, {u"D"}});
    TChar* selection = nullptr;
    // "<ALL>" stands for every row, so none of the four texts has to be listed. The string is a
    // dynamic one that the box frees and replaces, hence the add call instead of a literal.
    tlStringDynamic_add(&selection, u"<ALL>");
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        EXPECT_EQ(dgnhost_listSelectedRows(db, 59800), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(selection, nullptr);  // consumed when the box opened
        EXPECT_TRUE(visible(db, DITEM_PushButton, 60002));
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    int toggle = 0;
    EXPECT_EQ(tlDialogMsgBox_listBoxSelectOKCancel(&selection, nullptr, u"\"", model, &toggle, u"Select files.",
                                                   u"Files", nullptr, nullptr, nullptr, LISTATTR_EXTENDEDSELECT, true,
                                                   nullptr, 0, 0),
              3);
    // Selecting all four rows comes back as "<ALL>" again and not as "A,B,C,D", so the result can
    // be passed in unchanged next time, as the second call below does.
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(std::u16string(selection), u"<ALL>");
    ASSERT_EQ(mdlListModel_getRowCount(model), 4);
    EXPECT_EQ(std::u16string(text(model, 3, 0)), u"D");

    // Cancel still writes the final selection and the rows back.
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        EXPECT_EQ(dgnhost_listSelectedRows(db, 59800), (std::vector<int>{0, 1, 2, 3}));
    });
    // Rows count from 0, so 1 and 3 are "B" and "D". No separator is passed, and the result "B,D"
    // shows that a comma is used then.
    dgnhost_scriptSelectRows(0, 59800, {1, 3});
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);
    EXPECT_EQ(tlDialogMsgBox_listBoxSelectOKCancel(&selection, nullptr, u"\"", model, nullptr, u"M", u"T", nullptr,
                                                   nullptr, nullptr, LISTATTR_EXTENDEDSELECT, true, nullptr, 0, 0),
              4);
    EXPECT_EQ(std::u16string(selection), u"B,D");
    ASSERT_EQ(mdlListModel_getRowCount(model), 4);
    // The box allocated this string anew when it closed, and the caller has to free it; the model
    // stays the caller's as well.
    tlStringDynamic_free(&selection);
    mdlListModel_destroy(model, true);
}

// The modal list boxes leave the caller's model the caller's: while the box
// runs it is whole (its rows' data still readable through the state), and
// afterwards the same model holds the rows the box showed when it closed,
// its own rows freed once (only they carry data; copies start without).
int freedWithData = 0;
// Adds 1 for a row with application data and 0 for one without. The counter is global because the
// callback receives nothing but the row.
void countFreedRow(ListRow* row) { freedWithData += mdlListRow_getAppData(row) != nullptr; }

TEST_F(MsgBox, ModalListBoxesWriteTheShownRowsIntoTheCallersModel)
{
    // The selection box is run with OK and with Cancel, as both must write the rows back; the
    // editing box is run with OK.
    struct Case
    {
        int dialog;
        int closeWith;
        int answer;
    } cases[] = {
        {TLDIALOG_MSGBOX_LISTSELECT, 60000, 3},
        {TLDIALOG_MSGBOX_LISTSELECT, 60001, 4},
        {TLDIALOG_MSGBOX_LISTEDIT, 60000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ListModel* model = modelOf({{u"A"}, {u"B"}});
        mdlListModel_setRowDestroyFunction(model, countFreedRow);
        int marker = 7;
        // Only row 0 is marked. When the box replaces both caller's rows the counter therefore
        // rises by 1, not 2; a second free of the marked row would make it 2.
        mdlListRow_setAppData(mdlListModel_getRowAtIndex(model, 0), &marker);
        freedWithData = 0;
        const void* dataSeen = nullptr;
        bool copyShown = false;
        dgnhost_scriptInspect(c.dialog, [&](MSDialog* db) {
            // The state holds the caller's own model, recognised by the marker on its row 0, while
            // the list item shows a different model. The edits below go to the shown copy, so the
            // caller's rows stay untouched until the box closes.
            ListModel* held = tlDialogMsgBox_state().list.model;
            dataSeen = mdlListRow_getAppData(mdlListModel_getRowAtIndex(held, 0));
            ListModel* shown = mdlDialog_listBoxGetListModelP(dgnhost_findItem(db, DITEM_ListBox, 59800));
            copyShown = shown && shown != model;
            // The user's edits: a cell changed, a row added.
            mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(shown, 0, 0), u"edited", true);
            ListRow* added = mdlListRow_create(shown);
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(added, 0), u"C", true);
            mdlListModel_addRow(shown, added);
        });
        // The action names the dialog it is meant for, which also makes sure that the expected
        // kind of box was opened.
        dgnhost_scriptPressButton(c.dialog, DITEM_PushButton, c.closeWith);
        int answer = c.dialog == TLDIALOG_MSGBOX_LISTSELECT
                         ? tlDialogMsgBox_listBoxSelectOKCancel(nullptr, nullptr, nullptr, model, nullptr, u"M", u"T",
                                                                nullptr, nullptr, nullptr, 0, false, nullptr, 0, 0)
                         : tlDialogMsgBox_listBoxModifyOKCancel(nullptr, nullptr, nullptr, model, nullptr, u"M", u"T",
                                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                nullptr, nullptr, nullptr, 0, false, nullptr, 0, 0);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(dataSeen, &marker);
        EXPECT_TRUE(copyShown);
        EXPECT_EQ(freedWithData, 1);  // the caller's row, replaced
        ASSERT_EQ(mdlListModel_getRowCount(model), 3);
        EXPECT_EQ(std::u16string(text(model, 0, 0)), u"edited");
        EXPECT_EQ(std::u16string(text(model, 1, 0)), u"B");
        EXPECT_EQ(std::u16string(text(model, 2, 0)), u"C");
        // Frees the three rows written back by the box. They carry no data, so the count must stay
        // at 1.
        mdlListModel_destroy(model, true);
        EXPECT_EQ(freedWithData, 1);
    }
}

TEST_F(MsgBox, ListSelectionOfWholeRowsWithTitlesAndButtons)
{
    ListModel* model = modelOf({{u"Design", u"Model 1"}, {u"Sheet", u"a,b"}, {u"Design", u"Model 2"}});
    TChar* selection = nullptr;
    // A whole row is written as its cells joined by the separator, with a cell in quotes where
    // needed. The text must match in both columns: row 0 also has "Design" but "Model 1", so row 2
    // is the one selected.
    tlStringDynamic_add(&selection, u"Design,\"Model 2\"");
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        RawItemHdr* list = dgnhost_findItem(db, DITEM_ListBox, 59800);
        EXPECT_EQ(dgnhost_listSelectedRows(db, 59800), (std::vector<int>{2}));
        ASSERT_EQ(mdlDialog_listBoxGetNColumns(list), 2);
        // Each title is its whole entry, blanks around it dropped.
        const WChar* title = nullptr;
        mdlDialog_listBoxGetColInfo(nullptr, &title, list, 0);
        EXPECT_EQ(std::u16string(title), u"Type");
        mdlDialog_listBoxGetColInfo(nullptr, &title, list, 1);
        EXPECT_EQ(std::u16string(title), u"Model Name");
        EXPECT_EQ(list->label, u"Models:");
        EXPECT_FALSE(visible(db, DITEM_PushButton, 60002));  // single selection: no selection buttons
        // The columns share the list's width.
        int w0 = 0;
        int w1 = 0;
        mdlDialog_listBoxGetColInfo(&w0, nullptr, list, 0);
        mdlDialog_listBoxGetColInfo(&w1, nullptr, list, 1);
        EXPECT_GT(w0, 0);
        EXPECT_GT(w1, 0);
        // Widths are compared with the list's own extent in the same units; columns wider than the
        // list together would not fit in it.
        EXPECT_LE(w0 + w1, list->extent.corner.x - list->extent.origin.x);
    });
    dgnhost_scriptSelectRows(0, 59800, {1});
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    // The -1 near the end, where the single-column tests pass 0, makes the selection cover the
    // whole row instead of one column.
    EXPECT_EQ(tlDialogMsgBox_listBoxSelectOKCancel(&selection, u",", u"\"", model, nullptr, u"Select models.",
                                                   u"Reporting: Models", u"Models:", u" Type,Model Name ", nullptr, 0,
                                                   false, nullptr, -1, 0),
              3);
    // The second cell contains the separator itself. Without the quotes, Sheet,a,b would read as
    // three cells and could not be matched to a row again.
    EXPECT_EQ(std::u16string(selection), u"Sheet,\"a,b\"");
    tlStringDynamic_free(&selection);
    mdlListModel_destroy(model, true);
}

TEST_F(MsgBox, DoubleClickMeansOKOnlyWhereASelectionWasAsked)
{
    ListModel* model = modelOf({{u"A"}, {u"B"}});
    TChar* selection = nullptr;
    // Two clicks on row 1. No OK press is queued, so the answer 3 can come from the double click
    // alone.
    dgnhost_scriptClickRow(0, 59800, 1, 2);
    EXPECT_EQ(tlDialogMsgBox_listBoxSelectOKCancel(&selection, nullptr, nullptr, model, nullptr, u"M", u"T", nullptr,
                                                   nullptr, nullptr, 0, false, nullptr, 0, 0),
              3);
    EXPECT_EQ(std::u16string(selection), u"B");
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);

    // Without a selection asked for, the double click only selects.
    dgnhost_scriptClickRow(0, 59800, 0, 2);
    dgnhost_scriptInspect(0,
                          [&](MSDialog* db) { EXPECT_EQ(dgnhost_listSelectedRows(db, 59800), (std::vector<int>{0})); });
    EXPECT_EQ(tlDialogMsgBox_listBoxSelectOKCancel(nullptr, nullptr, nullptr, model, nullptr, u"M", u"T", nullptr,
                                                   nullptr, nullptr, 0, false, nullptr, 0, 0),
              4);
    EXPECT_TRUE(dgnhost_getDialogRuns().back().scriptUsedUp);
    tlStringDynamic_free(&selection);
    mdlListModel_destroy(model, true);
}

// With nothing to choose from no dialog is opened: an empty model and a null one both answer
// Cancel, and the non-modal variant returns null, which its callers must expect.
TEST_F(MsgBox, ListSelectionWithoutRowsReturnsCancelAtOnce)
{
    ListModel* empty = mdlListModel_create(1);
    ListModel* none = nullptr;
    EXPECT_EQ(tlDialogMsgBox_listBoxSelectOKCancel(nullptr, nullptr, nullptr, empty, nullptr, u"M", u"T", nullptr,
                                                   nullptr, nullptr, 0, false, nullptr, 0, 0),
              4);
    EXPECT_EQ(tlDialogMsgBox_listBoxSelectOKCancel(nullptr, nullptr, nullptr, none, nullptr, u"M", u"T", nullptr,
                                                   nullptr, nullptr, 0, false, nullptr, 0, 0),
              4);
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
    EXPECT_EQ(tlDialogMsgBox_listBoxModify(nullptr, nullptr, nullptr, empty, u"M", u"T", nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, 0, false, nullptr, 0, 0),
              nullptr);
    mdlListModel_destroy(empty, true);
}

TEST_F(MsgBox, SelectionButtonsAndListCallback)
{
    ListModel* model = modelOf({{u"1"}, {u"2"}, {u"3"}});
    TChar* selection = nullptr;
    tlStringDynamic_add(&selection, u"2");
    // Static so that the lambda can count without a capture; a capturing lambda would not convert
    // to a plain function pointer. It is set to 0 separately because a static keeps its value when
    // the test is repeated in one process.
    static int calls;
    calls = 0;
    auto callback = [](DialogItemMessage*, void* user) {
        ++calls;
        EXPECT_EQ(*static_cast<int*>(user), 42);
    };
    int user = 42;
    TLLIB_DIALOG_PushButton add;
    tlDialogMsgBox_initPushButton(&add, u"New", 0x0326010100000000ull, nullptr, 0, RTYPE_Icon, -1301, nullptr);
    // The selection starts as "2", so inverting it leaves rows 0 and 2, the texts "1" and "3".
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60004);  // invert: 1 and 3
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        EXPECT_EQ(dgnhost_listSelectedRows(db, 59800), (std::vector<int>{0, 2}));
        RawItemHdr* button = dgnhost_findItem(db, DITEM_PushButton, 60005);
        EXPECT_TRUE(button->visible);
        EXPECT_EQ(button->label, u"New");
        EXPECT_EQ(button->iconId, -1301);
        EXPECT_FALSE(visible(db, DITEM_PushButton, 60006));
    });
    // Pressing the caller's button puts its command in the queue but leaves the box open, so the
    // two presses after it still reach the same box.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60005);  // the caller's button queues its command
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60002);  // all
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(tlDialogMsgBox_listBoxModifyOKCancel(&selection, nullptr, nullptr, model, nullptr, u"M", u"Patterns",
                                                   &add, nullptr, nullptr, nullptr, callback, &user, nullptr, nullptr,
                                                   nullptr, LISTATTR_MULTISELECT, false, nullptr, 0, 0),
              3);
    // Here every row is selected, yet the result lists them one by one: this call passes false
    // where ListSelectionAllRoundTripAndModelCopy passes true and gets "<ALL>".
    EXPECT_EQ(std::u16string(selection), u"1,2,3");
    EXPECT_GT(calls, 0);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x0326010100000000ull);
    tlStringDynamic_free(&selection);
    mdlListModel_destroy(model, true);
}

TEST_F(MsgBox, NonModalListBoxWorksOnItsOwnCopy)
{
    ListModel* model = modelOf({{u"x"}, {u"y"}});
    TChar* selection = nullptr;
    tlStringDynamic_add(&selection, u"y");
    MSDialog* box =
        tlDialogMsgBox_listBoxModify(&selection, nullptr, nullptr, model, u"Features", u"List", nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, 0, false, nullptr, 0, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->dialogId, 59006);
    EXPECT_EQ(dgnhost_listSelectedRows(box, 59800), (std::vector<int>{1}));
    EXPECT_NE(mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, 59800)), model);

    // A modal box opened meanwhile takes over the common section only.
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    tlDialogMsgBox_radioOKCancel(nullptr, nullptr, u"Other", u"M", u"a", nullptr, nullptr, nullptr, nullptr, 0);
    // The list section of the shared state must survive the modal box, since the open list box
    // still works with it.
    EXPECT_NE(tlDialogMsgBox_state().list.model, nullptr);
    EXPECT_EQ(tlDialog_find(59006), box);

    // The return value tells whether something was closed: true here, false on the second call
    // below when no box is left.
    EXPECT_TRUE(tlDialogMsgBox_closeAllNonModals());
    EXPECT_EQ(tlDialog_find(59006), nullptr);
    EXPECT_EQ(std::u16string(selection), u"y");
    EXPECT_FALSE(tlDialogMsgBox_closeAllNonModals());
    // The caller's model is still the caller's.
    EXPECT_EQ(mdlListModel_getRowCount(model), 2);
    tlStringDynamic_free(&selection);
    mdlListModel_destroy(model, true);
}

// ---- push-button boxes --------------------------------------------------------------------------

int s_pressed;
// Ends the box from inside a button press: it records the button, sets the last action and then
// asks for the close. The button array received must be the one in the shared state. The result
// goes to a global because no user pointer is passed in.
void pressedCallback(DialogItemMessage* m, TLLIB_DIALOG_PushButton* buttons)
{
    s_pressed = m->dialogItemP->id;
    EXPECT_EQ(buttons, tlDialogMsgBox_state().buttons.buttons);
    mdlDialog_lastActionTypeSet(m->db, 3);
    mdlDialog_closeCommandQueue(m->db);
}

TEST_F(MsgBox, PushButtonBoxes)
{
    TLLIB_DIALOG_PushButton first, second, fourth;
    tlDialogMsgBox_initPushButton(&first, u"Apply", 0, pressedCallback, 0, 0, 0, nullptr);
    tlDialogMsgBox_initPushButton(&second, u"Close", 0x03250000, nullptr, 7, 0, 0, nullptr);
    tlDialogMsgBox_initPushButton(&fourth, u"Later", 0, nullptr, 0, 0, 0, nullptr);
    // A null button must be accepted and ignored.
    tlDialogMsgBox_initPushButton(nullptr, u"x", 0, nullptr, 0, 0, 0, nullptr);

    MSDialog* box = tlDialogMsgBox_nonModal(u"Done", u"Finished.", &first, &second, nullptr, &fourth, -1301);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(tlDialogMsgBox_findNonModal(), box);
    EXPECT_TRUE(visible(box, DITEM_PushButton, 60005));
    EXPECT_TRUE(visible(box, DITEM_PushButton, 60006));
    EXPECT_FALSE(visible(box, DITEM_PushButton, 60007));
    EXPECT_FALSE(visible(box, DITEM_PushButton, 60008));  // after an empty label
    // The row of buttons from column 18, each its label's width plus 36.
    RawItemHdr* b1 = dgnhost_findItem(box, DITEM_PushButton, 60005);
    RawItemHdr* b2 = dgnhost_findItem(box, DITEM_PushButton, 60006);
    // With a label 40 units wide w1 is 70: the first button runs from 18 to 94 and the second
    // starts at 106, which leaves a gap of 12 between them.
    int w1 = mdlDialog_toDCoord(box, mdlDialog_stringWidth(box, u"Apply")) + 30;
    EXPECT_EQ(b1->extent.origin.x, 18);
    EXPECT_EQ(b1->extent.corner.x - b1->extent.origin.x, w1 + 6);
    EXPECT_EQ(b2->extent.origin.x, 18 + w1 + 18);
    EXPECT_EQ(b1->extent.origin.y, b2->extent.origin.y);
    // The second button has no callback: the host queues its command.
    EXPECT_EQ(dgnhost_pressButton(box, DITEM_PushButton, 60006), SUCCESS);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03250000u);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandValue, 7);
    // A new non-modal box replaces it.
    MSDialog* again = tlDialogMsgBox_nonModal(u"Again", nullptr, nullptr, &second, nullptr, nullptr, 0);
    EXPECT_EQ(mdlDialog_getOpenDialogs().size(), 1u);
    EXPECT_FALSE(visible(again, DITEM_PushButton, 60006));  // the first label is empty: no caller buttons
    EXPECT_FALSE(visible(again, DITEM_Separator, 0));

    // The modal box: the choice comes through the callback.
    s_pressed = 0;
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60005);
    // The answer is 0 although the callback set the last action to 3. A caller must learn the
    // pressed button from its callback and cannot read it from the return value.
    EXPECT_EQ(tlDialogMsgBox_pushButtonModal(u"Choose", u"Which?", &first, &second, nullptr, nullptr, 0), 0);
    EXPECT_EQ(s_pressed, 60005);
    EXPECT_EQ(tlDialogMsgBox_findNonModal(), nullptr);  // closed by the modal box
}

TEST_F(MsgBox, CloseAllModalsEndsTheRunningBoxWithCancel)
{
    bool closed = false;
    // Closes the box from within its own run. The toggle change queued next therefore finds no box
    // and stays in the script, which is why one action is still pending afterwards.
    dgnhost_scriptInspect(0, [&](MSDialog*) { closed = tlDialogMsgBox_closeAll(); });
    int toggle = 0;
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    EXPECT_EQ(tlDialogMsgBox_promptOKCancel(&toggle, u"T", u"M", u"t", nullptr, nullptr, 0), 4);
    EXPECT_TRUE(closed);
    // The action left in the script was not for the closed box.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 1);
    // The leftover action is addressed to 0 and would otherwise go to the next box that runs.
    dgnhost_clearScript();
    EXPECT_FALSE(tlDialogMsgBox_closeAll());
}

TEST_F(MsgBox, UserResizeKeepsAtLeast240Units)
{
    int width = 0;
    // 100 lies below the minimum, so the width is raised to 240 dialog units. The comparison is
    // made in pixels because the extent and the kept width are both pixels.
    dgnhost_scriptResize(0, 100, 100);
    dgnhost_scriptInspect(0, [&](MSDialog* db) { width = db->extent.corner.x - db->extent.origin.x; });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    tlDialogMsgBox_promptOKCancel(nullptr, u"T", u"M", nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(width, mdlDialog_toPixels(nullptr, 240));
    // The width outlives the box in the shared state, and what is kept is the corrected one, not
    // the 100 the user asked for.
    EXPECT_EQ(tlDialogMsgBox_state().kept.width, mdlDialog_toPixels(nullptr, 240));
}

// ---- tree box ------------------------------------------------------------------------------------

void fillTree(DialogItemMessage*, TreeModel* model, TreeNode* node)
{
    // Adds a child just once, so a second call for the same node does not produce duplicates.
    if (mdlTreeNode_getChildCount(node) == 0) {
        TreeNode* child = mdlTreeNode_create(model, true);
        mdlListCell_setDisplayText(mdlTreeNode_getCellAtIndex(child, 0), u"added");
        mdlTreeNode_addChild(node, child);
    }
}

TEST_F(MsgBox, TreeBox)
{
    TreeModel* empty = mdlTreeModel_create(1);
    // A tree without nodes answers Cancel with no button scripted, like the list boxes without
    // rows.
    EXPECT_EQ(tlDialogMsgBox_treeSelectOKCancel(&empty, nullptr, nullptr, 0, nullptr, u"M", u"T", nullptr, nullptr,
                                                nullptr, 0, 0, 0),
              4);
    TreeModel* tree = mdlTreeModel_create(1);
    TreeNode* top = mdlTreeNode_create(tree, true);
    mdlListCell_setDisplayText(mdlTreeNode_getCellAtIndex(top, 0), u"Top");
    mdlTreeNode_addChild(mdlTreeModel_getRootNode(tree), top);
    int user = 5;
    dgnhost_scriptInspect(0, [&](MSDialog* db) {
        TreeModel* shown = mdlDialog_treeGetTreeModelP(dgnhost_findItem(db, DITEM_Tree, 60009));
        MSValueDescr v;
        // The caller's user pointer travels as the value of the shown tree's root node. One
        // display row means that "Top" is shown collapsed, without a child from fillTree below it.
        mdlTreeNode_getValue(mdlTreeModel_getRootNode(shown), v);
        EXPECT_EQ(v.GetPointer(), &user);
        EXPECT_EQ(mdlTreeModel_getDisplayRowCount(shown), 1);
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    // Kept for its address alone. On OK the box puts a different model into the caller's variable,
    // so the old pointer must not be used to reach nodes.
    TreeModel* before = tree;
    EXPECT_EQ(tlDialogMsgBox_treeSelectOKCancel(&tree, fillTree, &user, 0, nullptr, u"M", u"T", nullptr, nullptr,
                                                nullptr, 0, 0, 0),
              3);
    EXPECT_NE(tree, before);
    const WChar* t = nullptr;
    // The new model has the chosen node as its root: "Top" was a child of the root before and is
    // now the root's own text.
    mdlListCell_getDisplayText(mdlTreeNode_getCellAtIndex(mdlTreeModel_getRootNode(tree), 0), &t);
    EXPECT_EQ(std::u16string(t), u"Top");
    // The returned model belongs to the caller, and the empty one was never taken over, so both
    // are destroyed here.
    mdlTreeModel_destroy(tree, true);
    mdlTreeModel_destroy(empty, true);
}

}  // namespace
