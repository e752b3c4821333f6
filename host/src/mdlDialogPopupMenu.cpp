// Pop-up menus: a menu of the resource file opened over a dialog, its
// entries marked from the variables they stand for, and the user's choice.
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"

#include <algorithm>

#include "mdlCommandQueuePrivate.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msPublish.h"
#include "msValueDescr.h"

namespace {

// The open pop-up menu: the dialog it belongs to (with its serial number,
// to notice that it closed) and the menu as the only menu of a bar whose
// cascades are its sub-menus.
struct PopupState
{
    MSDialog* dialog = nullptr;
    unsigned long serial = 0;
    int menuId = 0;
    DialogMenuBar bar;
};

PopupState& state()
{
    static PopupState s;
    return s;
}

bool dialogOpen(MSDialog* dialog, unsigned long serial)
{
    const std::vector<MSDialog*> open = mdlDialog_getOpenDialogs();
    return dialog && std::find(open.begin(), open.end(), dialog) != open.end() && dialog->serialNumber == serial;
}

bool popupOpen()
{
    const PopupState& s = state();
    return s.menuId != 0 && dialogOpen(s.dialog, s.serial);
}

// The variable's value; false when it cannot be read.
bool readVariable(Int64* value, const std::string& access)
{
    MSValueDescr v, converted;
    if (msPublish_getValue(v, access.c_str()) != SUCCESS || !v.ConvertTo(VALUEFMT_Int64, converted))
        return false;
    *value = converted.GetInt64();
    return true;
}

// What choosing the entry makes of the variable's value.
Int64 chosenValue(const DialogMenuItem& entry, Int64 current)
{
    if (entry.isOption)
        return entry.optionValue;
    if (entry.mask)
        return current ^ static_cast<Int64>(entry.mask);
    return current ? 0 : 1;
}

bool marked(const DialogMenuItem& entry, Int64 current)
{
    if (entry.isOption)
        return current == entry.optionValue;
    if (entry.mask)
        return (current & static_cast<Int64>(entry.mask)) != 0;
    return current != 0;
}

// The entry as the item its hook is told about.
struct EntryItem
{
    RawItemHdr raw{};
    DialogItem item{};

    EntryItem(MSDialog* dialog, const DialogMenuItem& entry)
    {
        raw.itemType = DITEM_MenuItem;
        raw.id = entry.id;
        raw.itemIndex = -1;
        raw.ownerDialog = dialog;
        raw.label = entry.label;
        raw.accessStr = entry.accessStr;
        raw.enabled = entry.enabled;
        raw.visible = true;
        raw.hookId = entry.hookId;
        raw.hook = entry.hookId ? reinterpret_cast<DialogItemHookFunc>(mdlDialog_hookFind(entry.hookId)) : nullptr;
        item = DialogItem{DITEM_MenuItem, entry.id, -1, &raw};
    }
    DialogItemMessage message(MSDialog* dialog, int type)
    {
        DialogItemMessage m{};
        m.messageType = type;
        m.dialogId = dialog->dialogId;
        m.db = dialog;
        m.itemIndex = -1;
        m.dialogItemP = &item;
        m.msgUnderstood = true;
        return m;
    }
};

// Marks the entries on variables and lets the entries' hooks set their
// enabled states and marks (the entry item's own value holds its mark).
void showEntries(MSDialog* dialog, DialogMenu& menu)
{
    for (DialogMenuItem& entry : menu.items) {
        if (entry.separator || entry.cascadeId)
            continue;
        Int64 current = 0;
        if (!entry.accessStr.empty() && readVariable(&current, entry.accessStr))
            entry.mark = marked(entry, current) ? MENUMARK_Checked : MENUMARK_Off;
        EntryItem item(dialog, entry);
        if (!item.raw.hook)
            continue;
        item.raw.value.SetInt64(entry.mark);
        DialogItemMessage m = item.message(dialog, DITEM_MESSAGE_SYNCHRONIZE);
        item.raw.hook(&m);
        entry.enabled = item.raw.enabled;
        MSValueDescr mark;
        if (item.raw.value.ConvertTo(VALUEFMT_Int64, mark) && mark.GetInt64() >= MENUMARK_None &&
            mark.GetInt64() <= MENUMARK_Checked)
            entry.mark = static_cast<int>(mark.GetInt64());
    }
}

// Carries out the chosen entry over the dialog (the menu already closed).
void act(MSDialog* dialog, const DialogMenuItem& entry)
{
    EntryItem item(dialog, entry);
    if (!entry.accessStr.empty()) {
        Int64 before = 0;
        readVariable(&before, entry.accessStr);
        MSValueDescr value;
        value.SetInt64(chosenValue(entry, before));
        msPublish_setValue(entry.accessStr.c_str(), value);
        Int64 after = before;
        readVariable(&after, entry.accessStr);
        if (item.raw.hook) {
            DialogItemMessage m = item.message(dialog, DITEM_MESSAGE_STATECHANGED);
            m.u.stateChanged.changed = after != before;
            item.raw.hook(&m);
        }
    } else if (item.raw.hook) {
        DialogItemMessage m = item.message(dialog, DITEM_MESSAGE_BUTTON);
        m.u.button.buttonNumber = BUTTON_DATA;
        m.u.button.buttonTrans = BUTTONTRANS_UP;
        m.u.button.clickCount = 1;
        item.raw.hook(&m);
    }
    if (entry.commandNumber)
        cmdQueuePrivate_queueButtonCommand(entry.commandNumber, 0);
}

}  // namespace

StatusInt dgnhost_openPopupMenu(MSDialog* dialog, int menuId)
{
    dgnhost_closePopupMenu();
    if (!dialog || !dialogOpen(dialog, dialog->serialNumber) || menuId == 0)
        return ERROR;
    PopupState& s = state();
    if (mdlDialog_menuBarLoadMenu(&s.bar, nullptr, menuId) != SUCCESS) {
        s.bar = DialogMenuBar{};
        return ERROR;
    }
    s.dialog = dialog;
    s.serial = dialog->serialNumber;
    s.menuId = menuId;
    for (DialogMenu& menu : s.bar.menus)
        showEntries(dialog, menu);
    for (DialogMenu& menu : s.bar.cascades)
        showEntries(dialog, menu);
    return SUCCESS;
}

DialogMenu* dgnhost_popupMenu(int menuId)
{
    PopupState& s = state();
    if (!popupOpen())
        return nullptr;
    if (menuId == 0 || menuId == s.menuId)
        return mdlDialog_menuBarFindMenu(&s.bar, DITEM_PulldownMenu, s.menuId);
    return mdlDialog_menuBarFindCascade(&s.bar, menuId);
}

StatusInt dgnhost_choosePopupMenuItem(int menuId, int itemIndex)
{
    PopupState& s = state();
    if (s.menuId != 0 && !popupOpen()) {
        dgnhost_closePopupMenu();
        return ERROR;
    }
    DialogMenuItem* entry = mdlDialog_menuBarGetItem(dgnhost_popupMenu(menuId), itemIndex);
    if (!entry || entry->separator || entry->cascadeId || !entry->enabled)
        return ERROR;
    const DialogMenuItem chosen = *entry;
    MSDialog* dialog = s.dialog;
    dgnhost_closePopupMenu();
    act(dialog, chosen);
    return SUCCESS;
}

StatusInt dgnhost_pressPopupIcon(MSDialog* dialog, int itemId)
{
    RawItemHdr* icon = dgnhost_findItem(dialog, DITEM_IconPopup, itemId);
    if (!icon || !icon->visible || !icon->enabled)
        return ERROR;
    return dgnhost_openPopupMenu(dialog, itemId);
}

void dgnhost_closePopupMenu() { state() = PopupState{}; }
