// viewRepHooks: the report viewer's hooks.
#include "viewRepHooks.h"

#include <algorithm>

#include "commandNumbers.h"
#include "conform.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlDialogMenu.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msListModel.h"
#include "toolsFind.h"
#include "toolsLocate.h"
#include "viewRep.h"
#include "viewRepCmd.h"

namespace {

// The viewer's height in pixels is a whole number of list rows of 13.
constexpr int HEIGHT_STEP = 13;
// The viewer's window: growable (DIALOGATTR_GROWABLE) with the other
// window bits the plug-in's resizable dialogs carry.
constexpr UInt32 DIALOG_ATTRIBUTES = 0x18248;

VIEW_REPORT_SETTINGS& viewer() { return gSettings.dialog.viewReport; }

// The size in the settings outlives the dialog: it is filled in here when missing and replaced by
// onResize, which stores pixels too.
void onCreate(DialogMessage* message)
{
    MSDialog* dialog = message->db;
    // One missing side replaces both, so a stored width is never paired with a default height.
    if (!viewer().iLastDialogWidth || !viewer().iLastDialogHeight) {
        viewer().iLastDialogWidth = mdlDialog_toPixels(dialog, VIEWREP_MIN_WIDTH);
        viewer().iLastDialogHeight = mdlDialog_toPixels(dialog, VIEWREP_FIRST_HEIGHT);
    }
    dialog->attributes |= DIALOG_ATTRIBUTES;
    // Without these two interests the dialog would not be sent the messages that onResize and
    // onWindowMoving answer.
    message->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING;
    DialogMenuBar* bar = mdlDialog_menuBarGetDialogP(VIEWREP_DIALOG_ID);
    // The bar is searched first, so that a bar which already holds the menu does not get it a
    // second time.
    if (bar && !mdlDialog_menuBarFindMenu(bar, DITEM_PulldownMenu, VIEWREP_MENU_ID))
        mdlDialog_menuBarLoadMenu(bar, nullptr, VIEWREP_MENU_ID);
}

// A right button pressed over the list: its point is kept and the list's
// pop-up menu shown.
void onPreButton(DialogMessage* message)
{
    auto& button = message->u.preButton;
    // Three things must agree: the button goes down, it is the reset button, and it is over the
    // list. Anything else is handed back by clearing the flag that viewRepHooks_dialog set
    // beforehand.
    if (button.buttonTrans != BUTTONTRANS_DOWN || button.buttonNumber != BUTTON_RESET ||
        button.itemId != VIEWREP_LIST_ID) {
        message->msgUnderstood = false;
        return;
    }
    viewer().lastMousePtS = button.point;
    button.popupMenuId = VIEWREP_POPUP_MENU_ID;
}

void onDestroy(DialogMessage* message)
{
    // Both tests compare with this dialog first, so closing the viewer leaves alone a flash or
    // focus that belongs to another dialog. The focus pointer must be cleared here, as the dialog
    // it names is about to go.
    if (gSettings.flashDialogId == VIEWREP_DIALOG_ID) {
        gSettings.flashDialogId = 0;
        conform_stop(true);
    }
    if (gSettings.lastFocusedDialog == message->db)
        gSettings.lastFocusedDialog = nullptr;
    mdlState_startDefaultCommand();
}

// The smallest size in pixels, the height cut to whole steps.
void limitSize(MSDialog* dialog, int* width, int* height)
{
    *width = std::max(*width, mdlDialog_toPixels(dialog, VIEWREP_MIN_WIDTH));
    *height = std::max(*height, mdlDialog_toPixels(dialog, VIEWREP_MIN_HEIGHT));
    *height -= *height % HEIGHT_STEP;
}

void onWindowMoving(DialogMessage* message)
{
    // With all corners in play the window is being moved as a whole, so its size needs no limit.
    if (message->u.windowMoving.whichCorners == WINDOW_CORNER_All)
        return;
    limitSize(message->db, &message->u.windowMoving.newWidth, &message->u.windowMoving.newHeight);
    message->u.windowMoving.handled = true;
}

void onResize(DialogMessage* message)
{
    if (message->u.resize.corners == WINDOW_CORNER_All)
        return;
    BSIRect& content = message->u.resize.newContent;
    int width = content.corner.x - content.origin.x;
    int height = content.corner.y - content.origin.y;
    limitSize(message->db, &width, &height);
    // The origin stays and the far corner moves to fit the limited size. Above the minimum, a
    // height of 300 loses 300 % 13 = 1 and becomes 299, which is 23 rows.
    content.corner.x = content.origin.x + width;
    content.corner.y = content.origin.y + height;
    viewRep_resizeDialog(message->db, width, height);
    viewer().iLastDialogWidth = width;
    viewer().iLastDialogHeight = height;
    message->u.resize.forceCompleteRedraw = true;
}

// The point of the click in the list, which the actions on rows read again
// when no row is selected.
void rememberClick(const DialogItemMessage* message) { viewer().lastMousePtS = message->u.button.point; }

void onRowButton(DialogItemMessage* message)
{
    if (message->u.button.buttonTrans != BUTTONTRANS_UP)
        return;
    if (message->u.button.buttonNumber == BUTTON_RESET) {
        rememberClick(message);
        return;
    }
    // Right-button releases have already returned, so this drops single clicks of the other
    // buttons.
    if (message->u.button.clickCount != 2)
        return;
    // The dialog, locate mode and click point are set before queueing, because the queued commands
    // run later and read the state as it is then. The find command is queued ahead of the one that
    // finds the first element.
    toolsFind_rememberDialog(message->db);
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_FIND;
    rememberClick(message);
    mdlDialog_cmdNumberQueue(false, CMD_TOOLS_FIND, nullptr, CMDQUEUE_ALL_TASKS);
    mdlDialog_cmdNumberQueue(false, CMD_TOOLS_FINDFIRST, nullptr, CMDQUEUE_ALL_TASKS);
}

void onItemCreate(RawItemHdr* raw)
{
    if (raw->id == VIEWREP_LIST_ID)
        mdlDialog_listBoxSetListModelP(raw, mdlListModel_create(1), 1);
}

void onItemDestroy(RawItemHdr* raw)
{
    if (raw->id != VIEWREP_LIST_ID)
        return;
    if (ListModel* model = mdlDialog_listBoxGetListModelP(raw)) {
        // The list lets go of its model before the model is destroyed, so it never holds a pointer
        // to freed memory.
        mdlDialog_listBoxSetListModelP(raw, nullptr, 0);
        mdlListModel_destroy(model, true);
    }
}

// A kind button turned on shows its kind.
void onStateChanged(RawItemHdr* raw)
{
    int kind = viewRep_kindOfRadioButton(raw->id);
    // Choosing another kind also changes the button that goes off; its value is 0 and it is
    // ignored, or the command would be queued for the old kind as well.
    if (!kind || raw->value.GetLong() == 0)
        return;
    gSettings.dialog.report.iReportType = kind;
    mdlDialog_cmdNumberQueue(false, VIEWREPCMD_SELECT_REPORT_TYPE, nullptr, CMDQUEUE_ALL_TASKS);
}

}  // namespace

// Messages count as understood until a branch says otherwise: onPreButton, the Cancel case and the
// default clear the flag again, which leaves the message to the dialog manager.
void viewRepHooks_dialog(DialogMessage* message)
{
    message->msgUnderstood = true;
    switch (message->messageType) {
    case DIALOG_MESSAGE_CREATE: onCreate(message); break;
    case DIALOG_MESSAGE_DESTROY: onDestroy(message); break;
    case DIALOG_MESSAGE_FOCUSIN: gSettings.lastFocusedDialog = message->db; break;
    case DIALOG_MESSAGE_ACTIONBUTTON:
        // Only Cancel closes the viewer.
        message->msgUnderstood = message->u.actionButton.actionType != ACTIONBUTTON_CANCEL;
        break;
    case DIALOG_MESSAGE_PREBUTTON: onPreButton(message); break;
    case DIALOG_MESSAGE_WINDOWMOVING: onWindowMoving(message); break;
    case DIALOG_MESSAGE_RESIZE: onResize(message); break;
    default: message->msgUnderstood = false; break;
    }
}

void viewRepHooks_listBox(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    // Either pointer may be null; such a message is handed back before a branch can read the
    // item's id.
    RawItemHdr* raw = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    if (!raw) {
        message->msgUnderstood = false;
        return;
    }
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: onItemCreate(raw); break;
    case DITEM_MESSAGE_DESTROY: onItemDestroy(raw); break;
    case DITEM_MESSAGE_ROWBUTTON:
        if (raw->id == VIEWREP_LIST_ID)
            onRowButton(message);
        break;
    case DITEM_MESSAGE_STATECHANGED: onStateChanged(raw); break;
    case DITEM_MESSAGE_INITFOCUS:
        if (raw->id == VIEWREP_LIST_ID)
            viewrep_updateDialog(message->db);
        break;
    default: message->msgUnderstood = false; break;
    }
}
