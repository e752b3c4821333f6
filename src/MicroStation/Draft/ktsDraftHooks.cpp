// ktsDraftHooks: the dialog hook of the KTS tool settings and project dialogs.
#include "ktsDraftHooks.h"

#include "draftCmdKTS.h"
#include "fileKTSControlSL.h"
#include "ktsDraft.h"
#include "ktsDraftReport.h"
#include "mdlState.h"
#include "msDialog.h"
#include "tlDialog.h"

namespace {

// The push buttons of the project dialogs and what each does.
struct ButtonAction
{
    int itemId;
    int (*action)(MSDialog* dialog);
};
const ButtonAction BUTTON_ACTIONS[] = {
    {KTS_ITEM_BROWSE_PROJECT, ktsDraft_browseNewProject}, {KTS_ITEM_SELECT_REPORT, ktsDraft_selectReport},
    {KTS_ITEM_CREATE_PROJECT, ktsDraft_createNewProject}, {KTS_ITEM_VIEW_REPORT, ktsDraft_viewReport},
    {KTS_ITEM_CREATE_REPORT, ktsDraft_createReport},
};

void buttonReleased(MSDialog* dialog, const RawItemHdr& item)
{
    for (const ButtonAction& b : BUTTON_ACTIONS)
        if (b.itemId == item.id) {
            b.action(dialog);
            return;
        }
}

void valueChanged(MSDialog* dialog, const RawItemHdr& item)
{
    if (item.itemType == DITEM_OptionButton)
        draftCmd_toolSettingsChosen(dialog, item.id);
    else if (item.itemType == DITEM_Text)
        mdlState_restartCurrentCommand();
    else if (item.itemType == DITEM_RadioButton && item.id >= KTS_ITEM_REMOVE_LOCATED &&
             item.id <= KTS_ITEM_REMOVE_MODEL && ktsDraft_allowDrafting())
        ktsDraft_startRemoveID(item.id - KTS_ITEM_REMOVE_LOCATED);
}

}  // namespace

void ktsDraftHooks_urdTools(DialogItemMessage* m)
{
    const RawItemHdr* item = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    m->msgUnderstood = true;
    switch (m->messageType) {
    case DITEM_MESSAGE_BUTTON:
        if (item && item->itemType == DITEM_PushButton && m->u.button.buttonNumber == BUTTON_DATA &&
            m->u.button.buttonTrans == BUTTONTRANS_UP)
            buttonReleased(m->db, *item);
        break;
    case DITEM_MESSAGE_STATECHANGED:
        if (item)
            valueChanged(m->db, *item);
        break;
    case DITEM_MESSAGE_INITFOCUS:
        if (item && item->id == KTS_ITEM_POLE)
            draftCmd_updateDecSLDialog();
        break;
    case DITEM_MESSAGE_DESTROY:
        break;
    default:
        m->msgUnderstood = false;
        break;
    }
}
