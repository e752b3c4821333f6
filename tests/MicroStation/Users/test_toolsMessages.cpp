// Messages between users: the mailboxes of a native discipline (files) and
// of a database discipline (tables on SQLite and, where the test server
// runs, PostgreSQL), sending with copies, reading back and counting.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "dialogFixture.h"
#include "mainSettings.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "tlDBWin.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"
#include "tlTChar.h"
#include "toolsMessages.h"
#include "toolsMessagesDialog.h"

namespace {

using testSupport::wide;

// Runs the same mailbox tests against files, SQLite and PostgreSQL, then checks the bytes of the
// native file and the mailbox dialog. A message goes out through the send functions into one
// mailbox for each recipient and is read back through a fresh import, so the stored data is tested
// and not a list in memory. The store is chosen through gSettings, which is global: storageMode,
// the disciplines folder and the discipline name must be set before any call and are zeroed
// afterwards. The dialog tests further down work on a list the dialog holds while it is open,
// which reaches the store when it closes.
struct Messages : ::testing::TestWithParam<const char*>
{
    testSupport::TempDir temp{"messages"};
    // Set before anything in SetUp can skip or fail, because TearDown uses it to decide whether to
    // disconnect.
    bool database = false;

    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::string store = GetParam();
        database = store != "native";
        std::filesystem::create_directories(temp.path() / "Disciplines" / "Roads");
        tlTChar_copyN(gSettings.config.sDisciplinesDir, wide((temp.path() / "Disciplines").string()).c_str(), 255);
        std::strcpy(gSettings.Discipline, "Roads");
        gSettings.storageMode = database ? StorageMode_Database : StorageMode_Native;
        if (!database)
            return;
        std::u16string connect;
        if (store == "postgres") {
            const dbtest::Postgres& server = dbtest::Postgres::instance();
            // The skip leaves SetUp, but GoogleTest still runs TearDown, so the disconnect is then
            // called without an attached database.
            if (server.connect().empty())
                GTEST_SKIP() << "PostgreSQL tests skipped: " << server.reason();
            connect = server.connect();
        } else {
            std::string file = dbtest::folder() + "/messages.sqlite";
            // A file from an earlier run would bring its old messages along. The result is ignored
            // because the file may not exist yet.
            std::remove(file.c_str());
            connect = dbtest::sqliteConnect(file);
        }
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
        // A PostgreSQL database outlives the run, so the mailboxes these tests fill are dropped
        // first. A test that fills the mailbox of another login needs its table in this list as
        // well.
        for (const char16_t* table : {u"Msg_Inbox_ann", u"Msg_Inbox_bob", u"Msg_Sent_carl", u"Msg_Inbox_carl"})
            tlDBWin_processSQLW((u"DROP TABLE IF EXISTS " + std::u16string(table)).c_str());
    }
    void TearDown() override
    {
        if (database)
            tlDBWin_disconnectDatabase();
        toolsMessagesHarness_setNewMessages(0);
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    static MailboxMessage message(const char* from, const char* to, const char* text)
    {
        // The braces zero the fields, so a message starts with status 0, which counts as new, and
        // with no dates. The strings are copied without a length check and must fit their fields.
        MailboxMessage out{};
        std::strcpy(out.from, from);
        std::strcpy(out.to, to);
        std::strcpy(out.text, text);
        return out;
    }
    // Copies the records out of the list, so the result stays valid after the list is destroyed.
    // The vector keeps the order of the mailbox.
    static std::vector<MailboxMessage> mailbox(const char* login, int kind)
    {
        TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
        toolsMessages_importAllMessages(list, login, kind);
        std::vector<MailboxMessage> out;
        // List members are numbered from 1, so the loop runs up to and including the size.
        for (int i = 1; i <= tlList_getSize(list); ++i)
            out.push_back(*static_cast<MailboxMessage*>(tlList_getMemberByIndex(list, i)));
        tlList_destroy(&list);
        return out;
    }
};

}  // namespace

TEST_P(Messages, SendingReachesEveryInboxAndCopiesToSent)
{
    MailboxMessage sent = message("carl", "ann,bob", "Kerb levels changed");
    ASSERT_EQ(0, toolsMessages_sendMessage(&sent, true));
    for (const char* login : {"ann", "bob"}) {
        std::vector<MailboxMessage> inbox = mailbox(login, TOOLSMESSAGES_INBOX);
        ASSERT_EQ(1u, inbox.size()) << login;
        EXPECT_STREQ("carl", inbox[0].from);
        // The message was addressed to "ann,bob", but a delivered one names just the owner of the
        // inbox.
        EXPECT_STREQ(login, inbox[0].to);
        EXPECT_STREQ("Kerb levels changed", inbox[0].text);
        EXPECT_EQ(TOOLSMESSAGES_NEW, inbox[0].status);
        // message() leaves the date at 0, so a positive value shows that sending filled it in.
        EXPECT_GT(inbox[0].sendDate, 0);
        EXPECT_EQ(0, inbox[0].readDate);
    }
    std::vector<MailboxMessage> copies = mailbox("carl", TOOLSMESSAGES_SENT);
    // One copy is kept for each recipient, in the order of the address list.
    ASSERT_EQ(2u, copies.size());
    EXPECT_STREQ("ann", copies[0].to);
    EXPECT_STREQ("bob", copies[1].to);
    EXPECT_EQ(TOOLSMESSAGES_SENT_COPY, copies[1].status);
    EXPECT_EQ(1, toolsMessages_getNumMsgsByStatus("ann", 0, TOOLSMESSAGES_NEW));
    // The copies in carl's sent mailbox do not count, and an inbox that was never written gives 0
    // and not an error.
    EXPECT_EQ(0, toolsMessages_getNumMsgsByStatus("carl", 0, TOOLSMESSAGES_NEW));
}

TEST_P(Messages, TextsWithBreaksApostrophesAndFullLengthReadBackUnchanged)
{
    std::string longText(600, 'x');
    // Line breaks and apostrophes are the characters that need escaping in a record or an SQL
    // text, and the 600 characters test the length. Reading must undo the escaping exactly.
    for (const std::string& text : {std::string("Line one\nLine two"), std::string("It's Ann's kerb"), longText}) {
        MailboxMessage sent = message("carl", "ann", text.c_str());
        ASSERT_EQ(0, toolsMessages_sendMessage(&sent, false)) << text;
    }
    std::vector<MailboxMessage> inbox = mailbox("ann", TOOLSMESSAGES_INBOX);
    ASSERT_EQ(3u, inbox.size());
    EXPECT_STREQ("Line one\nLine two", inbox[0].text);
    EXPECT_STREQ("It's Ann's kerb", inbox[1].text);
    EXPECT_EQ(longText, inbox[2].text);
}

TEST_P(Messages, WritingBackKeepsEveryFieldAndAnEmptyListEmptiesTheMailbox)
{
    std::vector<MailboxMessage> written = {message("ann", "carl", "first"), message("bob", "carl", "second"),
                                           message("dee", "carl", "third")};
    // Dates whose bytes hold LF, CR and the end-of-file byte of text mode.
    written[0].sendDate = 0x1A0D0A1A;
    written[0].readDate = 0x0A0A0A0A;
    written[1].status = TOOLSMESSAGES_READ;
    written[2].displayType = 7;
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
    for (const MailboxMessage& m : written)
        tlList_insertAfterMemberIndex(list, -1, 1, &m);
    ASSERT_EQ(0, toolsMessages_exportAllMessages(list, TOOLSMESSAGES_INBOX, "carl"));
    std::vector<MailboxMessage> read = mailbox("carl", TOOLSMESSAGES_INBOX);
    ASSERT_EQ(3u, read.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(written[i].from, read[i].from);
        EXPECT_STREQ("carl", read[i].to);
        EXPECT_STREQ(written[i].text, read[i].text);
        EXPECT_EQ(written[i].status, read[i].status);
        EXPECT_EQ(written[i].sendDate, read[i].sendDate);
        EXPECT_EQ(written[i].readDate, read[i].readDate);
        EXPECT_EQ(written[i].displayType, read[i].displayType);
    }
    // The first and third messages kept status 0 and the second was set to read, which leaves 2
    // new ones.
    EXPECT_EQ(2, toolsMessages_getNumMsgsByStatus("carl", 0, TOOLSMESSAGES_NEW));
    tlList_destroy(&list);
    TLLIB_LINKEDLISTNODE* empty = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
    // The export replaces the mailbox and does not add to it, so an empty list must remove the
    // three messages written before.
    ASSERT_EQ(0, toolsMessages_exportAllMessages(empty, TOOLSMESSAGES_INBOX, "carl"));
    EXPECT_TRUE(mailbox("carl", TOOLSMESSAGES_INBOX).empty());
    tlList_destroy(&empty);
}

TEST_P(Messages, SendingToOneselfFromTheDialogShowsInTheOpenInbox)
{
    TLLIB_LINKEDLISTNODE* inbox = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
    TLLIB_LINKEDLISTNODE* sent = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
    MailboxMessage note = message("carl", "carl,ann", "Reminder");
    // The two lists stand for those of an open dialog. The function stores the message and also
    // adds it to them, so the user sees it without a new import.
    ASSERT_EQ(0, toolsMessages_sendMessageFromDialog(&note, inbox, sent));
    // Of the two recipients just carl owns this inbox, so it gains one entry. The sent list also
    // gains a single entry, although the message went to two people.
    ASSERT_EQ(1, tlList_getSize(inbox));
    EXPECT_EQ(TOOLSMESSAGES_NEW, static_cast<MailboxMessage*>(tlList_getMemberByIndex(inbox, 1))->status);
    ASSERT_EQ(1, tlList_getSize(sent));
    EXPECT_EQ(TOOLSMESSAGES_SENT_COPY, static_cast<MailboxMessage*>(tlList_getMemberByIndex(sent, 1))->status);
    EXPECT_EQ(1u, mailbox("ann", TOOLSMESSAGES_INBOX).size());
    EXPECT_EQ(1u, mailbox("carl", TOOLSMESSAGES_INBOX).size());
    tlList_destroy(&inbox);
    tlList_destroy(&sent);
}

// The names are compared in SetUp: "native" selects the files, "postgres" the server, and any
// other name would run on SQLite.
INSTANTIATE_TEST_SUITE_P(Stores, Messages, ::testing::Values("native", "sqlite", "postgres"));

TEST(MessageFiles, RecordsAreWrittenWithTheTextModeLineEnds)
{
    testSupport::TempDir temp{"messageFile"};
    std::memset(&gSettings, 0, sizeof(gSettings));
    std::filesystem::create_directories(temp.path() / "Disciplines" / "Roads");
    tlTChar_copyN(gSettings.config.sDisciplinesDir, wide((temp.path() / "Disciplines").string()).c_str(), 255);
    std::strcpy(gSettings.Discipline, "Roads");
    gSettings.storageMode = StorageMode_Native;
    // The send date of 0x0000000A is chosen because its lowest byte is a line feed, which text
    // mode expands even inside binary data.
    ASSERT_EQ(0, toolsMessages_appendMessage(u"Msg_Inbox_ann", "carl", "ann", "It's\nhere", TOOLSMESSAGES_INBOX, 0,
                                             TOOLSMESSAGES_NEW, 0x0000000A, 0));
    std::string bytes = testSupport::readFile(temp.path() / "Disciplines" / "Roads" / "Msg_Inbox_ann.message");
    // The parts add up to 36 bytes: 4 zeros, "carl" with CR LF (6), the escaped text with CR LF
    // (13), the date's line feed as CR LF (2) and 11 zeros. The length is passed because the
    // string would otherwise end at its first zero byte. The recipient is not in the record, so a
    // reader has to take it from the mailbox.
    EXPECT_EQ(std::string("\0\0\0\0carl\r\nIt''s\\nhere\r\n\r\n\0\0\0\0\0\0\0\0\0\0\0", 36), bytes);
    // This test has no fixture to clean up, and the settings would go on naming a temporary folder
    // that is about to vanish.
    std::memset(&gSettings, 0, sizeof(gSettings));
}

namespace {

constexpr int MAILBOX = 81;
constexpr int LIST = 36824;

// The mailbox dialog on a native discipline, the user carl logged in.
class Mailbox : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        tlTChar_copyN(gSettings.config.sDisciplinesDir, wide(disciplines().string()).c_str(), 255);
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.User, "carl");
        gSettings.biDisciplineLogin = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.storageMode = StorageMode_Native;
    }
    // Puts a message into carl's inbox without a sent copy. A failed ASSERT returns from this
    // helper alone, so the calling test carries on with the failure recorded.
    static void deliver(const char* from, const char* text)
    {
        MailboxMessage m{};
        std::strcpy(m.from, from);
        std::strcpy(m.to, "carl");
        std::strcpy(m.text, text);
        ASSERT_EQ(0, toolsMessages_sendMessage(&m, false));
    }
    // Looks the dialog up by its id after showing it, so the result is null if it did not open.
    static MSDialog* open()
    {
        toolsMessagesDialog_show();
        return mdlDialog_find(MAILBOX, nullptr);
    }
    // Reads the texts as the list box shows them, not the stored ones. Column 0 is the status, 1
    // the sender and 2 the message. A missing model gives an empty result and a cell without text
    // an empty string.
    static std::vector<std::string> column(MSDialog* dialog, int index)
    {
        std::vector<std::string> out;
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, LIST);
        ListModel* model = mdlDialog_listBoxGetListModelP(list);
        for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, index), &text);
            out.push_back(testSupport::utf8(text ? text : u""));
        }
        return out;
    }
};

}  // namespace

TEST_F(Mailbox, ReadingANewMessageLowersTheCountOnceTheDialogCloses)
{
    deliver("ann", "First");
    deliver("bob", "Second\nline");
    ASSERT_EQ(2, toolsMessages_getNumMsgsByStatus("carl", 0, TOOLSMESSAGES_NEW));
    MSDialog* dialog = open();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), column(dialog, 1));
    // A row has a single line, so the break is shown as "; ", while the message field below keeps
    // the real one.
    EXPECT_EQ((std::vector<std::string>{"First", "Second; line"}), column(dialog, 2));
    // Rows count from 0, so this selects bob's message, and selecting it is enough to mark it as
    // read.
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(dialog, LIST, {1}));
    EXPECT_EQ((std::vector<std::string>{"New", "Read"}), column(dialog, 0));
    EXPECT_EQ(u"Second\nline", dgnhost_itemShownText(dialog, DITEM_MLText, 40414));
    // A message delivered while the dialog is open survives the write-back.
    deliver("dee", "Third");
    mdlDialog_close(dialog);
    // Two were new, reading bob's leaves one, and the late message from dee makes it two again. A
    // write-back of the dialog's own list alone would have lost dee's.
    EXPECT_EQ(2, toolsMessages_getNumMsgsByStatus("carl", 0, TOOLSMESSAGES_NEW));
    EXPECT_EQ(1, toolsMessages_getNumMsgsByStatus("carl", 0, TOOLSMESSAGES_READ));
}

TEST_F(Mailbox, DeletingTheLastRowSelectsTheRowBefore)
{
    deliver("ann", "one");
    deliver("bob", "two");
    deliver("dee", "three");
    MSDialog* dialog = open();
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(dialog, LIST, {2}));
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, 34164));
    EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), column(dialog, 1));
    // Row 2 no longer exists after the deletion, so the selection moves to row 1, the new last
    // row.
    EXPECT_EQ((std::vector<int>{1}), dgnhost_listSelectedRows(dialog, LIST));
    mdlDialog_close(dialog);
    // Counted from a fresh import after the dialog has closed, so it proves that the deletion
    // reached the store and not just the list on screen.
    EXPECT_EQ(2u, [] {
        TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
        toolsMessages_importAllMessages(list, "carl", TOOLSMESSAGES_INBOX);
        size_t size = size_t(tlList_getSize(list));
        tlList_destroy(&list);
        return size;
    }());
}

TEST_F(Mailbox, SendingNeedsABodyAndAMessageToOneselfShowsAtOnce)
{
    users({profile("carl", USERPRIV_CONFORM, "pw")});
    MSDialog* dialog = open();
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, 34163));
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_Text, 40415, u"carl"));
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, 34165));
    // The first press on Send finds a recipient but no text, so it warns and keeps the entry open
    // for the second try.
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ("WARNING: The message body is blank. Type your message into the text field below before clicking "
              "'Send'.",
              testSupport::utf8(dgnhost_getMessageBox(0)->text));
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_MLText, 40414, u"Note to self"));
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, 34165));
    // The message appears in the list that is already open, without closing or importing again.
    EXPECT_EQ((std::vector<std::string>{"Note to self"}), column(dialog, 2));
    mdlDialog_close(dialog);
    // Closing writes the list back over a mailbox that already holds this message. The count of 1
    // shows that it is neither doubled nor lost.
    EXPECT_EQ(1, toolsMessages_getNumMsgsByStatus("carl", 0, TOOLSMESSAGES_NEW));
}

TEST_F(Mailbox, ANewMessageChoosesItsRecipientsAmongTheUsers)
{
    users({profile("ann", USERPRIV_CONFORM, "pw"), profile("bob", USERPRIV_CONFORM, "pw"),
           profile("carl", USERPRIV_CONFORM, "pw")});
    MSDialog* dialog = open();
    // These steps are queued before the button is pressed, because the recipient box opens and
    // closes within that press.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTSELECT,
                          [](MSDialog* box) { EXPECT_EQ(u"Select Message Recipients", box->title); });
    // The rows follow the order of the users set above, so 0 and 1 are ann and bob, and carl is
    // left out.
    dgnhost_scriptSelectRows(TLDIALOG_MSGBOX_LISTSELECT, 59800, {0, 1});
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_LISTSELECT, DITEM_PushButton, 60000);
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(dialog, DITEM_PushButton, 34163));
    // The names are joined with a comma, the same form that sending splits into recipients.
    EXPECT_EQ(u"ann,bob", dgnhost_itemShownText(dialog, DITEM_Text, 40415));
    EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_PushButton, 34165)->enabled);
    // An empty script shows that the box did open, so the title check inside the callback was
    // really made.
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    mdlDialog_close(dialog);
}
