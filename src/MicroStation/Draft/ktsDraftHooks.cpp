// ktsDraftHooks: the dialog hook of the KTS tool settings and project dialogs.
#include "ktsDraftHooks.h"

#include "draftCmdKTS.h"
#include "fileKTSControlSL.h"
#include "ktsDraft.h"
#include "ktsDraftReport.h"
#include "mainSettings.h"
#include "mdlState.h"
#include "msDialog.h"
#include "tlDialog.h"

#include <vector>

namespace {

// The push buttons of the project dialogs and what each does.
struct ButtonAction
{
    // Compared with the id of the released button; each id should stand in the table once, since
    // the first match ends the search.
    int itemId;
    int (*action)(MSDialog* dialog);
};
// A further button of these dialogs needs only a row here, with an action that takes the dialog.
const ButtonAction BUTTON_ACTIONS[] = {
    {KTS_ITEM_BROWSE_PROJECT, ktsDraft_browseNewProject}, {KTS_ITEM_SELECT_REPORT, ktsDraft_selectReport},
    {KTS_ITEM_CREATE_PROJECT, ktsDraft_createNewProject}, {KTS_ITEM_VIEW_REPORT, ktsDraft_viewReport},
    {KTS_ITEM_CREATE_REPORT, ktsDraft_createReport},
};

void buttonReleased(MSDialog* dialog, const RawItemHdr& item)
{
    for (const ButtonAction& b : BUTTON_ACTIONS)
        if (b.itemId == item.id) {
            // The action's status is not passed on to the hook.
            b.action(dialog);
            return;
        }
}

// Sorts by item type first, then by id for the radio buttons. The mode is the distance from the
// first button: 40175 - 40173 = 2, the fence. The privilege test stands last in its condition, so
// its message can only come up for one of the removal's own buttons.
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

// The title of each tool's settings: its command's name.
struct ToolSettingsLayout
{
    int listId;
    const TChar* title;
    int width, height;  // dialog coordinates
};
const ToolSettingsLayout TOOL_SETTINGS_LAYOUTS[] = {
    {KTS_TOOLS_STREETLIGHT, u"Place Street Light", 330, 62},
    {KTS_TOOLS_CELLWITHTYPE, u"Place Cell With Type", 130, 20},
    {KTS_TOOLS_REMOVEID, u"Remove KTS ID", 120, 62},
};

// Whether the open window shows the list's items (the same types and ids
// in the same order).
bool showsList(MSDialog* dialog, const std::vector<DialogItemListEntry>& entries)
{
    // Compares position by position, so the same items in another order count as another tool's
    // list.
    for (size_t i = 0; i < entries.size(); ++i) {
        DialogItem* item = mdlDialog_itemGetByIndex(dialog, static_cast<int>(i));
        if (!item || item->rawItemP->itemType != entries[i].type || item->rawItemP->id != entries[i].id)
            return false;
    }
    // An item after the last entry means the window holds more than this list, so it doesn't match
    // either.
    return !mdlDialog_itemGetByIndex(dialog, static_cast<int>(entries.size()));
}

void showRemoveMode(MSDialog* dialog)
{
    int chosen = KTS_ITEM_REMOVE_LOCATED + gSettings.dialog.draft.kts.iRemoveIDMode;
    // All four buttons are written, the chosen one with 1 and the others with 0, so that a kept
    // window loses its former mark. With mode 1 the second button gets the 1.
    for (int id = KTS_ITEM_REMOVE_LOCATED; id <= KTS_ITEM_REMOVE_MODEL; ++id)
        if (DialogItem* radio = mdlDialog_itemGetByTypeAndId(dialog, DITEM_RadioButton, id, 0)) {
            bool changed = false;
            radio->rawItemP->value = MSValueDescr(Int32(id == chosen ? 1 : 0));
            mdlDialog_rItemValueSet(&changed, radio->rawItemP, radio->rawItemP->value);
        }
}

}  // namespace

MSDialog* ktsDraftHooks_openToolSettings(int listId)
{
    const ToolSettingsLayout* layout = nullptr;
    for (const ToolSettingsLayout& l : TOOL_SETTINGS_LAYOUTS)
        if (l.listId == listId)
            layout = &l;
    std::vector<DialogItemListEntry> entries;
    // An unknown list or one that can't be read is turned down here, before the window now open is
    // touched.
    if (!layout || mdlDialog_itemListGet(&entries, nullptr, listId) != SUCCESS)
        return nullptr;
    MSDialog* dialog = tlDialog_getToolSettings();
    // After the close the pointer is cleared, which sends the code into the creation below just as
    // if no window had been open.
    if (dialog && !showsList(dialog, entries)) {
        mdlDialog_close(dialog);
        dialog = nullptr;
    }
    if (!dialog) {
        dialog = mdlDialog_create(TOOLSETTINGS_DIALOG_ID, RTYPE_DialogBox, layout->title, 0, layout->width,
                                  layout->height, 0);
        // The entries are loaded in list order, the order showsList expects when the same tool is
        // opened again. The dialog is tested in the loop, so a failed creation ends at the first
        // entry.
        for (const DialogItemListEntry& e : entries)
            if (!dialog || mdlDialog_itemLoad(dialog, nullptr, listId, e.type, e.id, 0, 0) != SUCCESS)
                return nullptr;
    }
    // Runs for a kept window as well as a new one, so its items are brought up to date with the
    // settings each time the command starts.
    if (listId == KTS_TOOLS_STREETLIGHT)
        draftCmd_updateDecSLDialog();
    else if (listId == KTS_TOOLS_CELLWITHTYPE)
        draftCmd_updateTypeOption();
    else
        showRemoveMode(dialog);
    return dialog;
}

void ktsDraftHooks_urdTools(DialogItemMessage* m)
{
    // Null for a message that comes without an item; the cases below test it before they use it.
    const RawItemHdr* item = m->dialogItemP ? m->dialogItemP->rawItemP : nullptr;
    // Set in advance for the handled messages; the default case takes it back. A handled message
    // stays understood even if its item calls for no action.
    m->msgUnderstood = true;
    switch (m->messageType) {
    case DITEM_MESSAGE_BUTTON:
        // Only the release of the data button counts, so the press before it doesn't run the
        // action a second time.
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
    case DITEM_MESSAGE_DESTROY: break;
    default: m->msgUnderstood = false; break;
    }
}
