// toolsMessagesDialog: the mailbox dialog (81) of the logged-in user: the
// Inbox, Sent and Drafts lists read when it opens, reading (a new message
// turns read), writing, sending, deleting and keeping drafts; the changed
// mailboxes are written back when it closes.
#pragma once
#include "msDialog.h"
#include "toolsMessages.h"

class ListModel;

constexpr int TOOLSMESSAGESDIALOG_ID = 81;
constexpr int TOOLSMESSAGESDIALOG_LIST = 36824;
constexpr int TOOLSMESSAGESHOOKS_LISTBOX = 41220;
constexpr int TOOLSMESSAGESHOOKS_ITEMS = 41221;
constexpr int TOOLSMESSAGESHOOKS_DIALOG = 41222;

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
// Hooks 41220 (list box 36824), 41221 (the buttons 34163 to 34167 and the
// mailbox selector 37176) and 41222 (the dialog: on destroy a message being
// written is kept as a draft and the changed mailboxes written back, with
// the messages delivered to them meanwhile kept).
void toolsMessagesHooks_listBox(DialogItemMessage* message);
void toolsMessagesHooks_items(DialogItemMessage* message);
void toolsMessagesHooks_dialog(DialogMessage* message);
