// ftmHooks: the hooks of the feature table manager dialog.
#include "ftmHooks.h"

#include <string>

#include "ftmDialog.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "mdlStringList.h"
#include "msWindow.h"
#include "tlConv.h"
#include "tlTChar.h"

namespace {
// Turns dialog messages into calls of the ftmDialog functions. The dialog hook loads the menus at
// creation, then sets the title and does the first refresh; the list box hook fills and frees the
// rows. Later changes lead to ftmDialog_updateDialog unless ftmDialog_isUpdateBlocked reports that
// the dialog itself is changing the selection, which would otherwise start a refresh from within a
// refresh.
constexpr int MENUS[] = {30563, 30571, 30572};

void loadMenus()
{
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(FTMDIALOG_ID);
    // Without clearing, the loads would add to whatever the bar already held.
    mdlDialog_menuBarClear(bar);
    for (int id : MENUS)
        mdlDialog_menuBarLoadMenu(bar, nullptr, id);
}

void setTitle(MSDialog* dialog) { mdlWindow_titleSet(dialog, tlConv_fromNarrow(gSettings.ftmDialogTitle).c_str()); }
}  // namespace

void ftmHooks_generic(DialogMessage* message)
{
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE: loadMenus(); break;
    case DIALOG_MESSAGE_INIT:
        setTitle(message->db);
        ftmDialog_updateDialog(message->db, false);
        break;
    case DIALOG_MESSAGE_STATECHANGED:
        if (!ftmDialog_isUpdateBlocked())
            ftmDialog_updateDialog(message->db, false);
        break;
    // Hands unhandled messages back to the dialog manager.
    default: message->msgUnderstood = false; break;
    }
}

void ftmHooks_listBox(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: ftmDialog_fillListBox(list); break;
    case DITEM_MESSAGE_DESTROY:
        if (StringList* rows = list ? mdlDialog_listBoxGetStrListP(list) : nullptr) {
            // The list box lets go of the rows before they are freed, so it never points to
            // destroyed strings.
            mdlDialog_listBoxSetStrListP(list, nullptr, 1);
            mdlStringList_destroy(rows);
        }
        break;
    case DITEM_MESSAGE_ROWBUTTON:
        // Acts on the release of the second click and leaves before the refresh below.
        if (message->u.button.clickCount == 2 && message->u.button.buttonTrans == BUTTONTRANS_UP) {
            if (DialogItem* ok = mdlDialog_itemGetByTypeAndId(message->db, DITEM_PushButton, FTMITEM_OK, 0))
                mdlDialog_pushButtonActivate(message->db, ok->itemIndex);
            break;
        }
        if (message->u.button.buttonTrans == BUTTONTRANS_UP && !ftmDialog_isUpdateBlocked())
            ftmDialog_updateDialog(message->db, false);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (!ftmDialog_isUpdateBlocked())
            ftmDialog_updateDialog(message->db, false);
        break;
    default: message->msgUnderstood = false; break;
    }
}
