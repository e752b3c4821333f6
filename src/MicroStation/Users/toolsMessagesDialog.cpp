// toolsMessagesDialog: the mailbox dialog.
#include "toolsMessagesDialog.h"

#include <cstring>
#include <ctime>
#include <string>

#include "mainSettings.h"
#include "msListModel.h"
#include "msPublish.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlString.h"
#include "tlTChar.h"

namespace {

// Gives null when there is no dialog, when it has no such item, or when the item has no raw part,
// so each caller tests a single pointer.
RawItemHdr* item(MSDialog* dialog, int type, int id)
{
    DialogItem* found = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    return found ? found->rawItemP : nullptr;
}

// A missing item is passed over silently, so the update can list all buttons and fields without
// checking each.
void enable(MSDialog* dialog, int type, int id, bool enabled)
{
    if (RawItemHdr* raw = item(dialog, type, id))
        mdlDialog_itemSetEnabledState(dialog, raw->itemIndex, enabled, false);
}

// Makes the edit fields and the mailbox choice known by name. The published addresses lie inside
// the shared state object, which must therefore stay in place and only have its contents changed.
void publish()
{
    static bool done = false;
    if (done)
        return;
    MailboxDialogState& s = toolsMessagesDialog_state();
    // The flag is set only when all three calls succeed, so after a failure the next opening of
    // the dialog tries again.
    done =
        msPublish_variable("toolsMessages_to", PUBKIND_NarrowText, s.record.to, sizeof s.record.to) == SUCCESS &&
        msPublish_variable("toolsMessages_text", PUBKIND_NarrowText, s.record.text, sizeof s.record.text) == SUCCESS &&
        msPublish_variable("toolsMessages_mailbox", PUBKIND_Int32, &s.mailbox, sizeof s.mailbox) == SUCCESS;
}

// Gives the zero-based row, or -1 when there is no list box or nothing is selected.
int selectedRow(MSDialog* dialog)
{
    RawItemHdr* list = item(dialog, DITEM_ListBox, TOOLSMESSAGESDIALOG_LIST);
    bool found = false;
    int row = -1, column = -1;
    if (!list || mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) != SUCCESS || !found)
        return -1;
    return row;
}

void selectRow(MSDialog* dialog, int row)
{
    RawItemHdr* list = item(dialog, DITEM_ListBox, TOOLSMESSAGESDIALOG_LIST);
    if (!list)
        return;
    // The old selection is removed first, so a row outside the list, such as -1, simply leaves
    // nothing selected.
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    if (row >= 0 && row < mdlDialog_listBoxGetNRows(list))
        mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
}

MailboxMessage* messageAt(int row)
{
    TLLIB_LINKEDLISTNODE* list = toolsMessagesDialog_getCurrentMailbox();
    // Rows count from 0 and list members from 1: row 2 is member 3. This holds only while the list
    // box shows the current mailbox in list order.
    return row < 0 || !list ? nullptr : static_cast<MailboxMessage*>(tlList_getMemberByIndex(list, row + 1));
}

// The new model has to be in place before the row is selected, because the selection is checked
// against its number of rows.
void rebuild(MSDialog* dialog, int row)
{
    RawItemHdr* list = item(dialog, DITEM_ListBox, TOOLSMESSAGESDIALOG_LIST);
    toolsMessagesDialog_rebuildListModel(list);
    toolsMessagesDialog_rebuiltListBox(list);
    selectRow(dialog, row);
}

void appendTo(int kind, const MailboxMessage& message)
{
    MailboxDialogState& s = toolsMessagesDialog_state();
    // The kind is used directly as an index and must be 0 to 2. The mailbox is marked as changed
    // only when the message really went in.
    if (s.lists[kind] && tlList_insertAfterMemberIndex(s.lists[kind], -1, 1, &message) == 0)
        toolsMessages_setModifiedMailBox(kind, true);
}

// Works on the list in memory only. The read count is left alone on purpose: it counts records in
// the store, not members of the list, and writeBack depends on that.
void removeSelected(MSDialog* dialog, int kind, int row)
{
    MailboxDialogState& s = toolsMessagesDialog_state();
    tlList_deleteMemberByIndex(s.lists[kind], 1, row + 1);
    toolsMessages_setModifiedMailBox(kind, true);
    toolsMessagesDialog_clear(dialog);
    int rows = tlList_getSize(s.lists[kind]);
    // The selection moves to the message that took the place of the deleted one, or to the new
    // last one. Of three rows, deleting row 1 selects row 1 again, deleting row 2 selects row 1;
    // an emptied list gives -1, which selects nothing.
    rebuild(dialog, row < rows ? row : rows - 1);
}

// Delivers the message in the edit fields and then returns the dialog to reading. Every early
// return comes before the clearing, so the typed text stays when something is missing or the
// delivery fails.
void send(MSDialog* dialog)
{
    MailboxDialogState& s = toolsMessagesDialog_state();
    if (!s.record.to[0])
        return;
    if (!s.record.text[0]) {
        tlDialog_openMessageBox(
            MSGBOX_INFO,
            u"WARNING: The message body is blank. Type your message into the text field below before "
            u"clicking 'Send'.",
            MSGBOX_ICON_Warning);
        return;
    }
    if (toolsMessages_sendMessageFromDialog(&s.record, s.lists[TOOLSMESSAGES_INBOX], s.lists[TOOLSMESSAGES_SENT]) !=
        TLLIB_SUCCESS)
        return;
    // The Sent copy exists only in the list so far; this mark records that the mailbox still has
    // to be written back.
    toolsMessages_setModifiedMailBox(TOOLSMESSAGES_SENT, true);
    int row = selectedRow(dialog);
    // A message sent while a draft is selected replaces that draft, so the draft is taken out of
    // its mailbox.
    if (s.mailbox == TOOLSMESSAGES_DRAFTS && row >= 0)
        removeSelected(dialog, TOOLSMESSAGES_DRAFTS, row);
    toolsMessagesDialog_clear(dialog);
    // The clearing above has dropped the selection, so this goes to the first row.
    rebuild(dialog, selectedRow(dialog) < 0 ? 0 : selectedRow(dialog));
    toolsMessagesDialog_update(dialog);
}

void keepDraft()
{
    MailboxDialogState& s = toolsMessagesDialog_state();
    // The status is set before the record is added, because it decides how the draft is shown and
    // stored.
    s.record.status = TOOLSMESSAGES_DRAFT;
    appendTo(TOOLSMESSAGES_DRAFTS, s.record);
}

// Writes a changed mailbox back, keeping what was delivered to it since it
// was read: delivery only appends, so the records beyond the number read
// are new.
void writeBack(int kind)
{
    MailboxDialogState& s = toolsMessagesDialog_state();
    TLLIB_LINKEDLISTNODE* now = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
    toolsMessages_importAllMessages(now, gSettings.User, kind);
    // With 5 messages read at opening and 7 in the store now, members 6 and 7 are added to the
    // dialog's list. This must come before the export, which erases the store and writes only what
    // the list holds.
    for (int i = s.readCount[kind] + 1; i <= tlList_getSize(now); ++i)
        tlList_insertAfterMemberIndex(s.lists[kind], -1, 1, tlList_getMemberByIndex(now, i));
    tlList_destroy(&now);
    toolsMessages_exportAllMessages(s.lists[kind], kind, gSettings.User);
}

}  // namespace

// One object for the whole program, created on first use. The dialog code reaches its lists, flags
// and edit record through this function.
MailboxDialogState& toolsMessagesDialog_state()
{
    static MailboxDialogState s;
    return s;
}

void toolsMessages_setModifiedMailBox(int kind, bool value)
{
    // A kind other than Inbox or Sent sets the flag of Drafts, so the index stays within the three
    // flags.
    toolsMessagesDialog_state().modified[kind == TOOLSMESSAGES_INBOX ? 0 : kind == TOOLSMESSAGES_SENT ? 1 : 2] = value;
}

void toolsMessagesDialog_show()
{
    // An open dialog is only brought to the front. Reading the mailboxes again would throw away
    // changes that are not written back yet.
    if (MSDialog* open = mdlDialog_find(TOOLSMESSAGESDIALOG_ID, nullptr)) {
        mdlWindow_toFront(open);
        return;
    }
    MailboxDialogState& s = toolsMessagesDialog_state();
    // The lists of the previous session must be freed before the reset below, which overwrites the
    // only pointers to them kept here.
    for (TLLIB_LINKEDLISTNODE*& list : s.lists)
        tlList_destroy(&list);
    // Assigned in place, so the addresses given out by publish stay valid.
    s = MailboxDialogState{};
    for (int kind = 0; kind < 3; ++kind) {
        s.lists[kind] = tlList_create(sizeof(MailboxMessage), 0, 2, 0);
        // The result is not needed: a user without a stored mailbox just starts with an empty list
        // and a read count of 0.
        toolsMessages_importAllMessages(s.lists[kind], gSettings.User, kind);
        // Must be taken before anything is added to or removed from the list, since writeBack uses
        // it to tell old records from newly delivered ones.
        s.readCount[kind] = tlList_getSize(s.lists[kind]);
    }
    // Done before the dialog opens, so the names exist by the time its items are created.
    publish();
    if (MSDialog* dialog = mdlDialog_open(nullptr, TOOLSMESSAGESDIALOG_ID))
        toolsMessagesDialog_update(dialog);
}

TLLIB_LINKEDLISTNODE* toolsMessagesDialog_getCurrentMailbox()
{
    MailboxDialogState& s = toolsMessagesDialog_state();
    // The mailbox number is a published variable and can be changed from outside this code, so a
    // value out of range falls back to the Inbox.
    return s.lists[s.mailbox >= 0 && s.mailbox < 3 ? s.mailbox : 0];
}

// Fills the four cells of an existing row: state, other party, text and date. Drafts are shown
// like new messages.
int toolsMessagesDialog_setListRow(ListModel* model, int row, const MailboxMessage& message, int kind)
{
    const char* status = message.status == TOOLSMESSAGES_NEW || message.status == TOOLSMESSAGES_DRAFT ? "New"
                         : message.status == TOOLSMESSAGES_READ                                       ? "Read"
                         : message.status == TOOLSMESSAGES_SENT_COPY                                  ? "Sent"
                                                                                                      : "";
    std::string preview = message.text;
    // Short texts are shown on one line, so "a", break, "b" becomes "a; b". Texts of 80 or more
    // characters keep their breaks.
    if (preview.size() < 80)
        for (size_t at = preview.find('\n'); at != std::string::npos; at = preview.find('\n', at))
            preview.replace(at, 1, "; ");
    std::string date;
    // Without a send date the cell stays empty instead of showing a day in 1970.
    if (message.sendDate > 0) {
        std::time_t when = std::time_t(message.sendDate);
        char text[64] = {};
        std::strftime(text, sizeof text, "%x  %H:%M", std::localtime(&when));
        date = text;
    }
    const std::string texts[] = {status, kind == TOOLSMESSAGES_INBOX ? message.from : message.to, preview, date};
    bool unread = message.status == TOOLSMESSAGES_NEW || message.status == TOOLSMESSAGES_DRAFT;
    for (int column = 0; column < 4; ++column) {
        ListCell* cell = mdlListModel_getCellAtIndexes(model, row, column);
        if (!cell)
            return TLLIB_ERROR;
        mdlListCell_setStringValue(cell, tlConv_fromNarrow(texts[column]).c_str(), true);
        mdlListCell_setFontIndex(cell, unread ? 3 : 2);
    }
    return TLLIB_SUCCESS;
}

// Builds a complete new model from the current mailbox. If a row fails, the loop stops, and the
// model with the rows made so far is still installed.
int toolsMessagesDialog_rebuildListModel(RawItemHdr* list)
{
    if (!list)
        return TLLIB_ERROR;
    MailboxDialogState& s = toolsMessagesDialog_state();
    ListModel* model = mdlListModel_create(4);
    TLLIB_LINKEDLISTNODE* messages = toolsMessagesDialog_getCurrentMailbox();
    int status = TLLIB_SUCCESS;
    for (int i = 1; i <= tlList_getSize(messages) && status == TLLIB_SUCCESS; ++i) {
        if (mdlListModel_addRow(model, mdlListRow_create(model)) != SUCCESS)
            status = TLLIB_ERROR;
        else
            status = toolsMessagesDialog_setListRow(
                model, i - 1, *static_cast<MailboxMessage*>(tlList_getMemberByIndex(messages, i)), s.mailbox);
    }
    // The old model is destroyed only after the list box has the new one, so the list box never
    // refers to a freed model.
    ListModel* old = mdlDialog_listBoxGetListModelP(list);
    mdlDialog_listBoxSetListModelP(list, model, 4);
    if (old)
        mdlListModel_destroy(old, true);
    return status;
}

// Keeps the heading of the second column in line with what setListRow puts there, so it has to run
// whenever the mailbox changes.
void toolsMessagesDialog_rebuiltListBox(RawItemHdr* list)
{
    if (list)
        mdlDialog_listBoxSetColInfo(
            list, 1, -1, toolsMessagesDialog_state().mailbox == TOOLSMESSAGES_INBOX ? u"Sender" : u"Recipient", false);
}

void toolsMessagesDialog_update(MSDialog* dialog)
{
    if (!dialog)
        return;
    MailboxDialogState& s = toolsMessagesDialog_state();
    // The dialog is either reading or composing. List, mailbox choice, New and Delete belong to
    // the first state, the edit fields and sending to the second, so the mailbox cannot change
    // while a message is being written.
    bool reading = !s.compose;
    enable(dialog, DITEM_ListBox, TOOLSMESSAGESDIALOG_LIST, reading);
    enable(dialog, DITEM_OptionButton, TOOLSMESSAGESDIALOG_SELECTOR, reading);
    enable(dialog, DITEM_PushButton, TOOLSMESSAGESDIALOG_NEW, reading);
    enable(dialog, DITEM_PushButton, TOOLSMESSAGESDIALOG_DELETE, reading);
    // Sending also needs a recipient, so the update must run again after the recipient text has
    // changed.
    enable(dialog, DITEM_PushButton, TOOLSMESSAGESDIALOG_SEND, s.compose && s.record.to[0]);
    enable(dialog, DITEM_PushButton, TOOLSMESSAGESDIALOG_DISCARD, s.compose);
    enable(dialog, DITEM_PushButton, TOOLSMESSAGESDIALOG_RECIPIENTS, s.compose);
    enable(dialog, DITEM_MLText, TOOLSMESSAGESDIALOG_TEXT, s.compose);
    enable(dialog, DITEM_Text, TOOLSMESSAGESDIALOG_TO, s.compose);
    mdlDialog_itemsSynch(dialog);
}

// Shows the selected message in the fields. When nothing is selected, the fields keep their
// contents.
void toolsMessagesDialog_updateBySelection(MSDialog* dialog)
{
    MailboxDialogState& s = toolsMessagesDialog_state();
    int row = selectedRow(dialog);
    MailboxMessage* message = messageAt(row);
    if (!message)
        return;
    // Only a new message in the Inbox becomes read; viewing a draft or a sent copy changes nothing
    // and does not mark the mailbox as changed.
    if (s.mailbox == TOOLSMESSAGES_INBOX && message->status == TOOLSMESSAGES_NEW) {
        message->status = TOOLSMESSAGES_READ;
        message->readDate = int64_t(std::time(nullptr));
        toolsMessages_setModifiedMailBox(TOOLSMESSAGES_INBOX, true);
        // Refreshes just this row, which keeps the selection that a full rebuild would remove.
        if (RawItemHdr* list = item(dialog, DITEM_ListBox, TOOLSMESSAGESDIALOG_LIST))
            toolsMessagesDialog_setListRow(mdlDialog_listBoxGetListModelP(list), row, *message, s.mailbox);
    }
    // A copy, so later edits in the fields do not alter the message in the list.
    s.record = *message;
    mdlDialog_itemsSynch(dialog);
}

// Ends composing and empties the three texts, while status and dates in the record stay as they
// were. Buttons are not switched here, so a caller leaving the compose state has to call the
// update afterwards.
void toolsMessagesDialog_clear(MSDialog* dialog)
{
    MailboxDialogState& s = toolsMessagesDialog_state();
    s.compose = false;
    s.record.from[0] = s.record.to[0] = s.record.text[0] = '\0';
    if (RawItemHdr* list = item(dialog, DITEM_ListBox, TOOLSMESSAGESDIALOG_LIST))
        mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    if (dialog)
        mdlDialog_itemsSynch(dialog);
}

// ---- steps the hooks take ---------------------------------------------------------------

int toolsMessagesDialog_selectedRow(MSDialog* dialog) { return selectedRow(dialog); }

// Passing -1 as the row rebuilds the list and leaves nothing selected.
void toolsMessagesDialog_rebuild(MSDialog* dialog, int row) { rebuild(dialog, row); }

// The row must be a valid zero-based row of the given mailbox, which should be the one on display,
// since the list is rebuilt from the current mailbox.
void toolsMessagesDialog_removeSelected(MSDialog* dialog, int kind, int row) { removeSelected(dialog, kind, row); }

void toolsMessagesDialog_send(MSDialog* dialog) { send(dialog); }

// Adds the record to the Drafts list but does not clear the fields or refresh the list box; that
// is left to the caller.
void toolsMessagesDialog_keepDraft() { keepDraft(); }

// Writes without looking at the modified flag and does not reset it, so the caller decides which
// mailboxes need writing.
void toolsMessagesDialog_writeBack(int kind) { writeBack(kind); }
