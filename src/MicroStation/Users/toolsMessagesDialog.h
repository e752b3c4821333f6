// toolsMessagesDialog: the mailbox dialog (81) of the logged-in user: the
// Inbox, Sent and Drafts lists read when it opens, reading (a new message
// turns read), writing, sending, deleting and keeping drafts; the changed
// mailboxes are written back when it closes.
#pragma once
#include "dialogIds.h"
#include "msDialog.h"
#include "toolsMessages.h"
#include "usersItemIds.h"

class ListModel;

// The dialog's state while it is open: the shown mailbox, composing, the
// message being read or written (its "to" and text bound to the dialog's
// items), the three lists with their modified switches and the number of
// messages each held when it was read.
struct MailboxDialogState
{
    int mailbox = TOOLSMESSAGES_INBOX;
    bool compose = false;
    MailboxMessage record{};
    TLLIB_LINKEDLISTNODE* lists[3] = {};
    bool modified[3] = {};
    int readCount[3] = {};
};
MailboxDialogState& toolsMessagesDialog_state();

// Opens the dialog on the Inbox (or brings an open one to the front).
void toolsMessagesDialog_show();
// The list of the shown mailbox.
TLLIB_LINKEDLISTNODE* toolsMessagesDialog_getCurrentMailbox();
// The row texts of a message: status ("New", "Read", "Sent"), the other
// party, the preview (a text under 80 characters with its line breaks as
// "; ") and the send date ("%x  %H:%M"); font 3 for new messages, else 2.
int toolsMessagesDialog_setListRow(ListModel* model, int row, const MailboxMessage& message, int kind);
// Replaces the list box's model by the rows of the shown mailbox.
int toolsMessagesDialog_rebuildListModel(RawItemHdr* list);
// The second column's title: "Sender" for the Inbox, else "Recipient".
void toolsMessagesDialog_rebuiltListBox(RawItemHdr* list);
// Enables the items for reading or composing.
void toolsMessagesDialog_update(MSDialog* dialog);
// Takes the selected row: a new Inbox message turns read (read date now)
// and the Inbox is marked changed; its text is shown.
void toolsMessagesDialog_updateBySelection(MSDialog* dialog);
// Ends composing and empties the record and the text.
void toolsMessagesDialog_clear(MSDialog* dialog);
// Marks the mailbox's list changed.
void toolsMessages_setModifiedMailBox(int kind, bool value);
// The steps the hooks take (toolsMessagesHooks): the selected row (-1:
// none); the list shown again with that row selected; the selected message
// deleted from the mailbox of that kind with the row before it selected;
// the message written sent (a blank body refused); the message written
// kept as a draft; the mailbox of that kind written back, the messages
// delivered to it meanwhile kept.
int toolsMessagesDialog_selectedRow(MSDialog* dialog);
void toolsMessagesDialog_rebuild(MSDialog* dialog, int row);
void toolsMessagesDialog_removeSelected(MSDialog* dialog, int kind, int row);
void toolsMessagesDialog_send(MSDialog* dialog);
void toolsMessagesDialog_keepDraft();
void toolsMessagesDialog_writeBack(int kind);
