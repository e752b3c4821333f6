// toolsMessagesHooks: the hooks of the mailbox dialog.
#include "toolsMessagesHooks.h"

#include "mainSettings.h"
#include "msListModel.h"
#include "tlString.h"
#include "toolsMessagesDialog.h"

// These hooks turn the mailbox dialog's events into calls on the toolsMessagesDialog functions and
// share that module's single state. The list box hook builds the rows when the list is created,
// takes up each new selection and frees the model at the end. The item hook starts, sends, drops
// or deletes messages and then refreshes which items are enabled. The dialog hook acts only on
// destroy, when it saves what is pending and releases the lists. Messages a hook does not handle
// are flagged as not understood.
void toolsMessagesHooks_listBox(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        toolsMessagesDialog_rebuildListModel(list);
        toolsMessagesDialog_rebuiltListBox(list);
        if (list && mdlDialog_listBoxGetNRows(list) > 0) {
            mdlDialog_listBoxSelectCells(list, 0, 0, 0, 0, true, false);
            mdlDialog_listBoxSetTopRowRedraw(list, 0, false);
        }
        break;
    case DITEM_MESSAGE_DESTROY:
        if (ListModel* model = list ? mdlDialog_listBoxGetListModelP(list) : nullptr) {
            // The model is detached before it is destroyed, so the list box never points at a
            // freed model.
            mdlDialog_listBoxSetListModelP(list, nullptr, 4);
            mdlListModel_destroy(model, true);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED: toolsMessagesDialog_updateBySelection(message->db); break;
    default: message->msgUnderstood = false; break;
    }
}

void toolsMessagesHooks_items(DialogItemMessage* message)
{
    MSDialog* dialog = message->db;
    MailboxDialogState& s = toolsMessagesDialog_state();
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    if (message->messageType == DITEM_MESSAGE_STATECHANGED && id == TOOLSMESSAGESDIALOG_SELECTOR) {
        // Clearing comes first, so it cannot wipe what selecting row 0 brings up.
        toolsMessagesDialog_clear(dialog);
        toolsMessagesDialog_rebuild(dialog, 0);
        toolsMessagesDialog_update(dialog);
        return;
    }
    if (message->messageType == DITEM_MESSAGE_STATECHANGED && id == TOOLSMESSAGESDIALOG_TO) {
        toolsMessagesDialog_update(dialog);
        return;
    }
    // Buttons act on release only, so one click runs its action once.
    if (message->messageType != DITEM_MESSAGE_BUTTON || message->u.button.buttonTrans != BUTTONTRANS_UP) {
        message->msgUnderstood = false;
        return;
    }
    switch (id) {
    case TOOLSMESSAGESDIALOG_NEW: {
        int row = toolsMessagesDialog_selectedRow(dialog);
        // With a draft selected, its recipients and text stay in the record and are edited
        // further; otherwise both start empty and the recipients are asked for.
        bool draft = s.mailbox == TOOLSMESSAGES_DRAFTS && row >= 0;
        if (!draft)
            s.record.to[0] = s.record.text[0] = '\0';
        s.compose = true;
        tlString_copyNA(s.record.from, gSettings.User, 255);
        if (!draft)
            toolsMessages_browseForUsers(s.record.to, sizeof s.record.to);
        break;
    }
    case TOOLSMESSAGESDIALOG_RECIPIENTS: toolsMessages_browseForUsers(s.record.to, sizeof s.record.to); break;
    case TOOLSMESSAGESDIALOG_DELETE:
        // Row 0 is a valid selection; only -1 means none.
        if (int row = toolsMessagesDialog_selectedRow(dialog); row >= 0)
            toolsMessagesDialog_removeSelected(dialog, s.mailbox, row);
        break;
    case TOOLSMESSAGESDIALOG_SEND: toolsMessagesDialog_send(dialog); break;
    case TOOLSMESSAGESDIALOG_DISCARD:
        // The question appears only while composing. The draft must be kept before the clear below
        // empties the record.
        if (s.compose && mdlDialog_openMessageBox(MSGBOX_YESNO, u"Save unsent message to Drafts mailbox?",
                                                  MSGBOX_ICON_Question) == ACTIONBUTTON_YES)
            toolsMessagesDialog_keepDraft();
        toolsMessagesDialog_clear(dialog);
        toolsMessagesDialog_rebuild(dialog, 0);
        break;
    default: message->msgUnderstood = false; return;
    }
    toolsMessagesDialog_update(dialog);
}

void toolsMessagesHooks_dialog(DialogMessage* message)
{
    if (message->messageType != DIALOG_MESSAGE_DESTROY) {
        message->msgUnderstood = false;
        return;
    }
    MailboxDialogState& s = toolsMessagesDialog_state();
    // An unfinished message is kept before the write-back and before the lists are freed.
    if (s.compose)
        toolsMessagesDialog_keepDraft();
    for (int kind = 0; kind < 3; ++kind)
        if (s.modified[kind])
            toolsMessagesDialog_writeBack(kind);
    // Taken by reference, so the state's own pointers are passed on, not copies.
    for (TLLIB_LINKEDLISTNODE*& list : s.lists)
        tlList_destroy(&list);
    s.compose = false;
}
