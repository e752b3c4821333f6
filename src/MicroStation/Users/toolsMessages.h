// toolsMessages: the messages between users of a discipline.
//
// Every user has three mailboxes kept with the discipline: Inbox, Sent and
// Drafts. With database storage each is a table "Msg_Inbox_<login>" (the
// database layer's table-name rule) of the attached database; with native
// storage a file "<mailbox>.message" in the discipline folder, a sequence of
// records: status (4 bytes, little-endian), the other party's login line,
// the text line (line breaks as "\" "n", apostrophes doubled), send date,
// read date and display type (4 bytes each). The file is read and written in
// binary with the Windows text convention done by hand: every LF byte is
// stored as CR LF (also inside the 4-byte fields) and CR LF reads back as
// LF; nothing else is translated, so a 0x1A byte is data.
#pragma once
#include <cstdint>

#include "tlList.h"
#include "tlTypes.h"

// The mailbox kinds.
constexpr int TOOLSMESSAGES_INBOX = 0;
constexpr int TOOLSMESSAGES_SENT = 1;
constexpr int TOOLSMESSAGES_DRAFTS = 2;
// The message states.
constexpr int TOOLSMESSAGES_NEW = 0;
constexpr int TOOLSMESSAGES_READ = 1;
constexpr int TOOLSMESSAGES_SENT_COPY = 2;
constexpr int TOOLSMESSAGES_DRAFT = 3;

// One message. While sending, `to` holds the recipients separated by ",".
struct MailboxMessage
{
    char from[256];
    char to[256];
    char text[1024];  // at most 1023 characters; line breaks as LF
    int32_t status;
    int64_t sendDate;  // seconds since 1970 (stored as 32 bits)
    int64_t readDate;  // 0 while unread
    int32_t displayType;
};

// "Msg_Inbox_", "Msg_Sent_" or "Msg_Drafts_" and the login, made a table
// name (out: 128 units). 0; 0x8000 without a login.
int toolsMessages_getDBTableName(TChar* out, int kind, const char* login);
// Appends the messages of the owner's mailbox to the list (MailboxMessage
// members, store order). 0; 0x8000 when the store has no such mailbox or
// the file holds no message; the database's status when the query fails.
int toolsMessages_importAllMessages(TLLIB_LINKEDLISTNODE* list, const char* login, int kind);
// Rewrites the whole mailbox from the list (an empty list leaves no file or
// an empty table). 0, or the first failure.
int toolsMessages_exportAllMessages(TLLIB_LINKEDLISTNODE* list, int kind, const char* login);
// Appends one message to the mailbox: the stored login is the sender in an
// Inbox, the recipient in Sent and Drafts. A file that cannot be opened:
// "ERROR: Couldn't write to output file:\n '%s'\n\nPlease check that you
// have the necessary privileges to write to this location." (box -97) and
// 0x8000; a failed insert: its error. 0 when written.
int toolsMessages_appendMessage(const TChar* mailbox, const char* from, const char* to, const char* text, int kind,
                                int displayType, int status, int64_t sendDate, int64_t readDate);
// Creates the mailbox table (Message as VARCHAR(1023)); the database's text
// in error (512) on failure. 0 or the status.
int toolsMessages_createMailboxTable(const TChar* mailbox, TChar* error, int kind);
// Delivers the message (status new, sent now) to the Inbox of every
// recipient of its "to" list and, with copyToSent, one copy a recipient to
// the sender's Sent mailbox. 0, or the first failure.
int toolsMessages_sendMessage(MailboxMessage* message, bool copyToSent);
// Delivers as above and keeps the open dialog's lists: the Inbox list gains
// the message when the sender is a recipient, the Sent list its copy (to be
// written back when the dialog closes). The last list insertion's status.
int toolsMessages_sendMessageFromDialog(MailboxMessage* message, TLLIB_LINKEDLISTNODE* inbox,
                                        TLLIB_LINKEDLISTNODE* sent);
// The number of messages with the status in the login's Inbox (0 when it
// cannot be read or without a login).
int toolsMessages_getNumMsgsByStatus(const char* login, int unused, int status);

// Lets the user pick recipients among the users and groups ("Select Message
// Recipients", columns "Login,Full Name,Type"), the "to" text (narrow, size
// bytes) preselected and replaced by the chosen logins joined by ",". 0 on
// OK, 0x8000 on Cancel.
int toolsMessages_browseForUsers(char* to, int size);

// ---- test harness ------------------------------------------------------------------
// A count above 0 stands in for the Inbox count of the next counts (0 ends
// it), for tests of the dialogs that show the count.
void toolsMessagesHarness_setNewMessages(int count);
