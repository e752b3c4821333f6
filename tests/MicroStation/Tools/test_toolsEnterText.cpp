// Constrained text entry: the editor of allowed string patterns and the
// key-in that explains the templates of the open text-entry dialog.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <string>

#include "dialog.h"
#include "ftePick.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msResource.h"
#include "tlDialogMsgBox.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "toolsEnterText.h"
#include "toolsEnterTextHooks.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;

// The text box opened by the row key-ins has an OK button with this same id, so a script step
// tells the two apart by its dialog id: 0 for the editor, TLDIALOG_MSGBOX_TEXTBOX for the box.
constexpr int OK_BUTTON = 60000;
constexpr int CANCEL_BUTTON = 60001;
constexpr int LIST = 59800;

// The dialogs are modal, so a test cannot act on them after the call that opens them. Each test
// first queues script steps (inspect, set a value, press a button), then makes the call; the steps
// run in order while the dialog is open, and the last one has to close it. Checks on the result
// follow once the call has returned.
class EnterText : public ::testing::Test
{
protected:
    // One handle serves the derived fixtures as well, because gtest runs the suites one after
    // another and each opens and closes the file around its own tests.
    static inline RscFileHandle rsc = nullptr;
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SUCCESS, mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                                                RSC_READONLY));
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override { reset(); }
    void TearDown() override
    {
        // Tests pass &list to the editor, which rewrites the text on OK. Freeing it here also
        // covers a test that stops early at a failed ASSERT.
        tlStringDynamic_free(&list);
        reset();
    }
    static void reset()
    {
        // Dialogs, message boxes, the command queue and gSettings outlive a test, so this runs
        // both before and after each one; a leftover command would upset the tests that count the
        // queue.
        tlDialogMsgBox_closeAll();
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        gSettings.bGraphicsMode = 1;
    }

    TChar* list = nullptr;

    // The rows of the editor's list as it is shown.
    static std::vector<std::string> rows(MSDialog* db)
    {
        std::vector<std::string> out;
        // Without a list model the loop below ends at once and the result is empty.
        ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(db, DITEM_ListBox, LIST));
        for (int i = 0; model && i < mdlListModel_getRowCount(model); ++i) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, i, 0), &text);
            // A row without text still gives an empty string, so the indexes in the result stay
            // equal to the row numbers. UTF-8 lets gtest print the rows readably when a comparison
            // fails.
            out.push_back(text ? utf8(reinterpret_cast<const char16_t*>(text)) : "");
        }
        return out;
    }
    // Adds a row to the editor's list, as its "New" command would.
    static void addRow(MSDialog* db, const char16_t* text)
    {
        ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(db, DITEM_ListBox, LIST));
        ListRow* row = mdlListRow_create(model);
        // Column 0 is the one that rows() reads back. The cell is filled before the row joins the
        // model.
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), reinterpret_cast<const WChar*>(text), true);
        mdlListModel_addRow(model, row);
    }
};

TEST_F(EnterText, TheEditorShowsThePatternsWithItsThreeButtons)
{
    // The backtick separates patterns, but not inside double quotes: the text splits into A*, B?
    // and C`D, three rows instead of four, and the quotes themselves are not shown.
    tlStringDynamic_add(&list, u"A*`B?`\"C`D\"");
    dgnhost_scriptInspect(0, [](MSDialog* db) {
        EXPECT_EQ(db->title, u"Allowed String Patterns");
        EXPECT_EQ(rows(db), (std::vector<std::string>{"A*", "B?", "C`D"}));
        const struct
        {
            int id;
            const char16_t* label;
            int icon;
        } buttons[] = {{60005, u"New", 39360}, {60006, u"Modify", 39361}, {60007, u"Delete", 38813}};
        for (const auto& b : buttons) {
            RawItemHdr* item = dgnhost_findItem(db, DITEM_PushButton, b.id);
            // A failed ASSERT in a lambda leaves only the lambda. The presses queued below still
            // run, so the editor gets closed and the test does not hang in it.
            ASSERT_NE(nullptr, item);
            EXPECT_EQ(item->label, b.label);
            EXPECT_EQ(item->iconId, b.icon);
        }
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60005);  // "New" queues the editor's key-in
    dgnhost_scriptPressButton(0, DITEM_PushButton, CANCEL_BUTTON);
    // Cancel is reported as TLLIB_ERROR and must leave the caller's string untouched, including
    // the quotes around C`D.
    EXPECT_EQ(TLLIB_ERROR, toolsEnterText_editAllowedPatterns(&list, u'`', 0));
    EXPECT_EQ(u"A*`B?`\"C`D\"", std::u16string(list));
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(mdlCommandNumber(TOOLSENTERTEXT_CMD_NEW), dgnhost_getQueuedCommand(0)->commandNumber);
}

TEST_F(EnterText, OKGivesBackTheEditedList)
{
    tlStringDynamic_add(&list, u"A*`B?");
    // The row goes straight into the list model, without the "New" key-in, so this test covers
    // only how OK joins the rows back into one string.
    dgnhost_scriptInspect(0, [](MSDialog* db) { addRow(db, u"Z*"); });
    dgnhost_scriptPressButton(0, DITEM_PushButton, OK_BUTTON);
    EXPECT_EQ(TLLIB_SUCCESS, toolsEnterText_editAllowedPatterns(&list, u'`', 0));
    EXPECT_EQ(u"A*`B?`Z*", std::u16string(list));
    // A null list pointer is refused with an error. No script step is left at this point that
    // could close a dialog.
    EXPECT_EQ(TLLIB_ERROR, toolsEnterText_editAllowedPatterns(nullptr, u'`', 0));
}

TEST_F(EnterText, ALongListIsCutAtItsOwnSeparatorIntoWholePatterns)
{
    // Thirty patterns of nine characters: 299 characters joined.
    std::u16string patterns;
    // Each pattern is unique and has a fixed width: i = 0 gives PATTERNA0 and i = 29 gives
    // PATTERNC9. With 29 separators that makes 30 * 9 + 29 = 299 characters.
    for (int i = 0; i < 30; ++i)
        patterns += (i ? u"`" : u"") + std::u16string(u"PATTERN") + char16_t(u'A' + i / 10) + char16_t(u'0' + i % 10);
    ASSERT_EQ(299u, patterns.size());
    tlStringDynamic_add(&list, patterns.c_str());
    dgnhost_scriptPressButton(0, DITEM_PushButton, OK_BUTTON);
    EXPECT_EQ(TLLIB_SUCCESS, toolsEnterText_editAllowedPatterns(&list, u'`', 0));
    std::u16string back = list;
    // A pattern with its separator takes 10 characters, and the -1 drops the separator after the
    // last one kept. A 26th pattern would bring the text to 259 characters; it is left out
    // entirely, since a pattern cut in the middle would allow different strings.
    EXPECT_EQ(patterns.substr(0, 25 * 10 - 1), back);  // 25 whole patterns, 249 characters
}

// ---- the templates of the open text-entry dialog -----------------------------------------

class TemplatesKeyin : public EnterText
{
protected:
    // Runs the text entry and the key-in while it is open, then cancels it.
    static void runKeyinInTextEntry(const TChar* templates, const TChar* help, TLSTRING_WILDCARD_Level level)
    {
        // The key-in looks for an open text-entry dialog, so it has to run from inside a script
        // step; called after dialog_getTextModal returns it would find nothing.
        dgnhost_scriptInspect(DIALOGID_TEXT_INPUT, [](MSDialog*) { toolsEnterText_showTemplates(u""); });
        dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, -4);
        TChar out[256] = {};
        dialog_getTextModal(out, templates, help, nullptr, nullptr, nullptr, level, true, u" ", u" ", nullptr, u";",
                            u"\"", false, nullptr, nullptr);
    }
};

TEST_F(TemplatesKeyin, TheTemplatesAreShownOnePerLineWithTheHints)
{
    // The message box appears while the key-in runs inside the script, so its answer must be
    // queued before the dialog is started.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    runKeyinInTextEntry(u"A*`B?", nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME);
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    TChar* hints = nullptr;
    // The hints come from the library for the same level, so a change in their wording does not
    // break this test. The string is allocated for the caller and freed below.
    tlStringMatch_buildWildcardHints(&hints, TLSTRING_WILDCARD_LEVEL_FILENAME);
    std::u16string expected = u"The user defined string must match one of the templates below: \n\nA*\nB?\n\n";
    expected += hints;
    tlStringDynamic_free(&hints);
    EXPECT_EQ(expected, dgnhost_getMessageBox(0)->text);
    EXPECT_EQ(-120, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(0, dgnhost_commandQueueCount());
}

TEST_F(TemplatesKeyin, AHelpDocumentIsOpenedWholeInsteadAsOneQuotedArgument)
{
    // The path has 20 + 260 + 17 = 297 characters and contains blanks, which would split it into
    // several arguments if it were not quoted.
    const std::u16string path = u"/srv/standards/help/" + std::u16string(260, u'x') + u" street names.pdf";
    runKeyinInTextEntry(u"A*", path.c_str(), TLSTRING_WILDCARD_LEVEL_FILENAME);
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(mdlCommandNumber(CMD_RUNPROGRAM), dgnhost_getQueuedCommand(0)->commandNumber);
    // The limit of 255 applies to the path alone and the quotes are put around the result, so the
    // argument has 257 characters and keeps its closing quote.
    EXPECT_EQ(u"\"" + path.substr(0, 255) + u"\"", dgnhost_getQueuedCommand(0)->argument);
}

TEST_F(TemplatesKeyin, NothingHappensWithoutTheTextEntryDialog)
{
    // Having no dialog to explain counts as success, not as an error.
    EXPECT_EQ(TLLIB_SUCCESS, toolsEnterText_showTemplates(u""));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    EXPECT_EQ(0, dgnhost_commandQueueCount());
}

// ---- the combo box's rows and OK ---------------------------------------------------------

TEST(TextEntryRules, TheComboOffersTheMatchingEntriesThenTheTemplates)
{
    using Rows = std::vector<std::u16string>;
    // B? wants exactly one character after the B, so BX stays and Banana is dropped. The "-" row
    // divides the earlier entries from the templates.
    EXPECT_EQ((Rows{u"Apple", u"BX", u"-", u"A*", u"B?"}),
              toolsEnterText_comboRows(u"Apple\nBanana\nBX", u"A*`B?", 1, false));
    // Without templates nothing is filtered and no "-" row is added; without entries, as in the
    // next case, the "-" is missing too.
    EXPECT_EQ((Rows{u"Apple", u"Banana"}), toolsEnterText_comboRows(u"Apple\nBanana", nullptr, 1, false));
    EXPECT_EQ((Rows{u"A*", u"B?"}), toolsEnterText_comboRows(nullptr, u"A*`B?", 1, false));
    // The "-" row depends on entries being given, not on one of them matching: Pear is filtered
    // out and the row remains.
    EXPECT_EQ((Rows{u"-", u"A*"}), toolsEnterText_comboRows(u"Pear", u"A*", 1, false));
    // With the last argument true, the lower-case apple is no match for A*.
    EXPECT_EQ((Rows{u"-", u"A*"}), toolsEnterText_comboRows(u"apple", u"A*", 1, true));
}

TEST(TextEntryRules, OKOnlyOnAMatchAndNeverBlockedByAnInvalidPattern)
{
    // Pear matches neither template and is refused only while validation is on. Having no
    // templates allows any text. R( is not a valid Perl expression because its group is never
    // closed; it must let the text through, or the user could never leave the dialog with OK.
    const struct
    {
        const char16_t* text;
        const char16_t* templates;
        int level;
        bool validate;
        bool ok;
    } cases[] = {
        {u"Apple", u"A*`B?", 1, true, true},
        {u"Pear", u"A*`B?", 1, true, false},
        {u"Pear", u"A*`B?", 1, false, true},
        {u"Pear", nullptr, 1, true, true},
        {u"Pear", u"R(", TLSTRING_WILDCARD_LEVEL_PERL, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ok, toolsEnterText_allowsOK(c.text, c.templates, c.level, false, c.validate)) << utf8(c.text);
}

}  // namespace

// ---- the text-entry dialog with its hooks ------------------------------------------------

class TextEntryDialog : public EnterText
{
protected:
    // This hides the base version, which therefore has to be called by name to open the resource
    // file. The hooks must be published before a test opens the dialog.
    static void SetUpTestSuite()
    {
        EnterText::SetUpTestSuite();
        const DialogHookInfo hooks[] = {
            {TOOLSENTERTEXTHOOK_DIALOG, reinterpret_cast<void*>(toolsEnterTextHooks_dialog)},
            {TOOLSENTERTEXTHOOK_COMBOBOX, reinterpret_cast<void*>(toolsEnterTextHooks_comboBox)},
            {TOOLSENTERTEXTHOOK_GENERIC, reinterpret_cast<void*>(toolsEnterTextHooks_generic)},
            {TOOLSENTERTEXTHOOK_MLTEXT, reinterpret_cast<void*>(toolsEnterTextHooks_mlineText)},
        };
        // The count has to equal the number of entries in the array above.
        ASSERT_EQ(SUCCESS, mdlDialog_hookPublish(4, hooks));
    }
    void TearDown() override
    {
        // The earlier entries live in the process-wide settings and would show up in the next
        // test's combo box. They are a char string, hence the A variant.
        tlStringDynamic_freeA(&gSettings.dialog.chooseText.cPreviousUserEntriesP);
        EnterText::TearDown();
    }
    // The item must exist, because the pointer is used unchecked; a hidden item is still found and
    // has its flag cleared.
    static bool shown(MSDialog* db, int type, int id) { return dgnhost_findItem(db, type, id)->visible; }
    static int run(const TChar* templates, const TChar* message, TLSTRING_WILDCARD_Level level, TChar* out)
    {
        return dialog_getTextModal(out, templates, nullptr, u"", message, u"Street Name", level, true, u" ", u" ",
                                   nullptr, u";", u"\"", false, nullptr, nullptr);
    }
};

TEST_F(TextEntryDialog, OffersTheMatchingEntriesAndTheTemplatesAndFollowsEveryKey)
{
    tlStringDynamic_addA(&gSettings.dialog.chooseText.cPreviousUserEntriesP, "Apple\nBanana\nBX");
    std::vector<bool> okAfterKeys;
    // Capturing by reference is sound because the script runs inside run(), while okAfterKeys is
    // still alive.
    dgnhost_scriptInspect(DIALOGID_TEXT_INPUT, [&okAfterKeys](MSDialog* db) {
        EXPECT_EQ(db->title, u"Street Name");
        RawItemHdr* combo = dgnhost_findItem(db, DITEM_ComboBox, TOOLSENTERTEXT_ITEM_TEXT);
        ListModel* model = mdlDialog_comboBoxGetListModelP(combo);
        std::vector<std::string> rows;
        for (int i = 0; model && i < mdlListModel_getRowCount(model); ++i) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, i, 0), &text);
            rows.push_back(text ? utf8(reinterpret_cast<const char16_t*>(text)) : "");
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"Apple", "BX", "-", "A*", "B?"}));
        // OK is read after each text: B is too short for B?, BX fits, BXY is too long and Ax fits
        // A*. The last text has to be a valid one, since the OK press queued below acts on it and
        // it becomes the result.
        for (const char16_t* typed : {u"B", u"BX", u"BXY", u"Ax"}) {
            dgnhost_typeIntoItem(db, DITEM_ComboBox, TOOLSENTERTEXT_ITEM_TEXT, typed);
            okAfterKeys.push_back(dgnhost_findItem(db, DITEM_PushButton, TOOLSENTERTEXT_ITEM_OK)->enabled);
        }
        EXPECT_TRUE(shown(db, DITEM_Label, TOOLSENTERTEXT_ITEM_TEMPLATES));
        EXPECT_EQ(dgnhost_findItem(db, DITEM_Label, TOOLSENTERTEXT_ITEM_TEMPLATES)->label, u"A*; B?");
        EXPECT_TRUE(shown(db, DITEM_PushButton, TOOLSENTERTEXT_ITEM_EXPLAIN));
        EXPECT_FALSE(shown(db, DITEM_Generic, TOOLSENTERTEXT_ITEM_PICTURE));  // no element given
    });
    dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, TOOLSENTERTEXT_ITEM_OK);
    TChar out[256] = {};
    EXPECT_EQ(TLLIB_SUCCESS, run(u"A*`B?", nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME, out));
    EXPECT_EQ(okAfterKeys, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(u"Ax", std::u16string(out));
}

TEST_F(TextEntryDialog, LevelZeroHidesTheExplanationAndAMessageWidensTheDialog)
{
    dgnhost_scriptInspect(DIALOGID_TEXT_INPUT, [](MSDialog* db) {
        // At level none there are no wildcards to explain, so the button and the wildcard label
        // go, while the label saying that the text must match stays.
        EXPECT_FALSE(shown(db, DITEM_PushButton, TOOLSENTERTEXT_ITEM_EXPLAIN));
        EXPECT_FALSE(shown(db, DITEM_Label, TOOLSENTERTEXT_ITEM_WILDCARDS));
        EXPECT_TRUE(shown(db, DITEM_Label, TOOLSENTERTEXT_ITEM_MUSTMATCH));
        // Sizes are taken as corner minus origin, so the check does not depend on where the dialog
        // opens.
        EXPECT_EQ(600, db->extent.corner.x - db->extent.origin.x);
        EXPECT_EQ(207, db->extent.corner.y - db->extent.origin.y);
        EXPECT_EQ(dgnhost_itemShownText(db, DITEM_MLText, TOOLSENTERTEXT_ITEM_MESSAGE), u"Type the street's name.");
    });
    dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, TOOLSENTERTEXT_ITEM_CANCEL);
    TChar out[256] = {};
    EXPECT_EQ(TLLIB_ERROR, run(u"MAIN", u"Type the street's name.", TLSTRING_WILDCARD_LEVEL_NONE, out));
}

// ---- the row key-ins of the editor's buttons ---------------------------------------------

class RowKeyins : public EnterText
{
protected:
    void SetUp() override
    {
        EnterText::SetUp();
        // The row key-ins change the list only for a user with the right to do so. The last test
        // of this suite takes the privilege away again to show the refusal.
        gSettings.biDatabaseLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    }
    void TearDown() override
    {
        gSettings.biDatabaseLogin = 0;
        gSettings.userProfile.privileges = 0;
        EnterText::TearDown();
    }
    // Selects the row, runs the key-in while the editor is open and
    // answers its text box with the text (none: no text box expected).
    static void runOnRow(int row, int (*keyin)(const TChar*), const char16_t* answer)
    {
        dgnhost_scriptInspect(0, [row, keyin](MSDialog* db) {
            RawItemHdr* list = dgnhost_findItem(db, DITEM_ListBox, LIST);
            // Clears the selection over the whole list first, as an earlier key-in may have left a
            // row selected: New selects the row it adds.
            mdlDialog_listBoxSelectCells(list, 0, -1, 0, 0, false, false);
            mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
            keyin(u"");
        });
        // Modify and New wait in their own text box, so these steps run nested, before the inspect
        // step above has returned. Pass null for Delete, or the steps would wait for a box that
        // does not open.
        if (answer) {
            dgnhost_scriptSetValue(TLDIALOG_MSGBOX_TEXTBOX, DITEM_Text, 59700, answer);
            dgnhost_scriptPressButton(TLDIALOG_MSGBOX_TEXTBOX, DITEM_PushButton, OK_BUTTON);
        }
    }
};

TEST_F(RowKeyins, NewModifyAndDeleteEditTheOpenList)
{
    tlStringDynamic_add(&list, u"A*`B?`C?");
    // The row numbers refer to the list as the previous step left it: deleting row 1 gives A*, C?;
    // modifying row 0 gives Z*, C?; New then appends N* at the end, although row 0 is selected.
    runOnRow(1, fte_listRowDeleteKeyin, nullptr);
    runOnRow(0, fte_listRowModifyKeyin, u"Z*");
    runOnRow(0, fte_listRowNewKeyin, u"N*");
    std::vector<int> selected;
    dgnhost_scriptInspect(0, [&selected](MSDialog* db) { selected = dgnhost_listSelectedRows(db, LIST); });
    dgnhost_scriptPressButton(0, DITEM_PushButton, OK_BUTTON);
    EXPECT_EQ(TLLIB_SUCCESS, toolsEnterText_editAllowedPatterns(&list, u'`', 0));
    EXPECT_EQ(u"Z*`C?`N*", std::u16string(list));
    EXPECT_EQ(selected, std::vector<int>{2});  // the new row
}

TEST_F(RowKeyins, TheEditorsButtonsActWhileItIsOpen)
{
    // The buttons queue the row key-ins; the host runs them while the
    // editor is still open.
    ASSERT_EQ(SUCCESS, mdlSystem_registerCommandNumbers(mainUtility_commandTable()));
    tlStringDynamic_add(&list, u"A*`B?`C?");
    dgnhost_scriptInspect(0, [](MSDialog* db) {
        RawItemHdr* rowList = dgnhost_findItem(db, DITEM_ListBox, LIST);
        mdlDialog_listBoxSelectCells(rowList, 1, 1, 0, 0, true, false);
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60007);  // Delete
    std::vector<std::string> afterDelete;
    // The rows are copied between the presses, which shows that each button has acted on the open
    // list and not just when OK is pressed.
    dgnhost_scriptInspect(0, [&afterDelete](MSDialog* db) { afterDelete = rows(db); });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60005);  // New asks for the text at once
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_TEXTBOX, DITEM_Text, 59700, u"N*");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_TEXTBOX, DITEM_PushButton, OK_BUTTON);
    std::vector<std::string> afterNew;
    dgnhost_scriptInspect(0, [&afterNew](MSDialog* db) { afterNew = rows(db); });
    dgnhost_scriptPressButton(0, DITEM_PushButton, OK_BUTTON);
    EXPECT_EQ(TLLIB_SUCCESS, toolsEnterText_editAllowedPatterns(&list, u'`', 0));
    // Drops the commands registered above, so that later tests start without them.
    dgnhost_dropTaskCommands(mdlSystem_getCurrTaskID());
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"A*", "C?"}));
    EXPECT_EQ(afterNew, (std::vector<std::string>{"A*", "C?", "N*"}));
    EXPECT_EQ(u"A*`C?`N*", std::u16string(list));
    // An empty queue and no pending step show that both commands were consumed and that each
    // scripted step met the dialog it was meant for.
    EXPECT_EQ(0, dgnhost_commandQueueCount());
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
}

TEST_F(RowKeyins, WithoutTheRightOrTheOpenBoxNothingChanges)
{
    // This call must stay silent as well: the single message box counted at the end belongs to the
    // attempt without the privilege.
    EXPECT_EQ(0, fte_listRowDeleteKeyin(u""));  // no box open
    gSettings.userProfile.privileges = 0;
    tlStringDynamic_add(&list, u"A*`B?");
    runOnRow(0, fte_listRowDeleteKeyin, nullptr);
    // runOnRow has only queued its step, so this answer is still in time for the message box that
    // appears once the editor opens.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_scriptPressButton(0, DITEM_PushButton, OK_BUTTON);
    EXPECT_EQ(TLLIB_SUCCESS, toolsEnterText_editAllowedPatterns(&list, u'`', 0));
    EXPECT_EQ(u"A*`B?", std::u16string(list));
    EXPECT_EQ(1, dgnhost_messageBoxCount());  // the missing right is told
}
