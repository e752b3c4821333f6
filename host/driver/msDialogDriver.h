// The driver of the dialog manager (msDialog.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// msDialog.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "msDialog.h"

// Forgets the hooks a task published (unloading it; driver).
void dgnhost_dropTaskDialogHooks(const WChar* taskId);
// Driver: the user drags the sash to x: BUTTON (down) to its hook, its drag
// function at x, BUTTON (up). ERROR for a missing, hidden or disabled sash.
StatusInt dgnhost_dragSash(MSDialog* dialog, int itemId, int x);
// Driver: the user drags a horizontal sash (one that divides a dialog into
// an upper and a lower part) to row y (dialog coordinates): BUTTON (down) to
// its hook, the host moves the bar's top to y, BUTTON (up). ERROR for a
// missing, hidden or disabled sash.
StatusInt dgnhost_dragSashToRow(MSDialog* dialog, int itemId, int y);
// The point of a cell of a list box: the middle of its first column's part
// of the row, as the cell-at-point reading finds it again.
Point2d dgnhost_listBoxPointOfRow(RawItemHdr* item, int row);
// The user presses the right button over a list box at a point (pixels from
// its top left corner): PREBUTTON (25) with BUTTONTRANS_DOWN, BUTTON_RESET,
// the item and the point to the dialog's hook, which may hand back a pop-up
// menu; then ROWBUTTON (down, up) with the row and column under the point
// to the item's hook. The pop-up menu is shown (dgnhost_lastPopupMenu) and
// opened (dgnhost_popupMenu, mdlDialogMenu.h) when the resource files hold it.
// ERROR for a missing, hidden or disabled list box.
StatusInt dgnhost_rightClickListBox(MSDialog* dialog, int itemId, Point2d point);
// The pop-up menu the last right button over an item showed (0: none).
int dgnhost_lastPopupMenu();
// What a cell of a list box over a list model shows: its display text cut
// to the column's text limit. "" for a missing cell.
WString dgnhost_listCellShownText(MSDialog* dialog, int itemId, int row, int column);
// ---- tests and scripted sessions ----------------------------------
// Items of the driver's definitions have no tab pages or option entries
// (the resource form has both).
struct DialogItemDefinition
{
    int type;
    int id;
    const WChar* label;       // may be null
    const char* accessStr;    // may be null
    int x, y, width, height;  // dialog coordinates (0: none)
    long hookId;              // 0: none
    UInt32 attributes;
    int actionType;  // push buttons that close the dialog with this action
};
// Defines (or redefines) a dialog that mdlDialog_open can open.
StatusInt dgnhost_defineDialog(int dialogId, const WChar* title, const DialogItemDefinition* items, int count,
                               long hookId = 0, int width = 0, int height = 0, UInt32 attributes = 0);
// Closes every open dialog (but the completion bar) and forgets every
// driver definition, script action, queued answer (boxes and pickers),
// recorded box and picker, message record and queued command, and empties
// the command window's menu bar. Resource files stay open.
void dgnhost_resetDialogs();

// The messages that hooks received, in order (dialog messages have item id
// DIALOG_MESSAGE_RECORD_DIALOG).
constexpr int DIALOG_MESSAGE_RECORD_DIALOG = 0x7FFFFFFF;
struct DialogMessageRecord
{
    int dialogId;
    int itemId;  // DIALOG_MESSAGE_RECORD_DIALOG for dialog messages
    int messageType;
};
const std::vector<DialogMessageRecord>& dgnhost_getDialogMessages();
void dgnhost_clearDialogMessages();

// ---- items bound to nothing ----
// An item whose access string names no published variable or field (a
// field the application's type description lacks, a variable not yet
// published) shows nothing and refuses every value (dgnhost_setItemValue
// answers ERROR). The first time the host reads or writes such an item it
// records it here, once per dialog, item and access string; the list is
// emptied by dgnhost_resetDialogs.
struct UnresolvedAccessRecord
{
    int dialogId;  // the dialog that holds the item (not its tab page)
    int itemType;
    int itemId;
    std::string access;
};
const std::vector<UnresolvedAccessRecord>& dgnhost_getUnresolvedAccessStrings();
void dgnhost_clearUnresolvedAccessStrings();
// Command numbers queued by push buttons go into the host's one command
// queue (dgnhost_getQueuedCommand, mdlCommandQueue.h).

// Acting as the user on an open dialog (the script's actions do the same):
// Types a value into an item: text for text items, "0"/"1" for toggles and
// radio buttons (a radio button turned on turns the others of its group
// off), a number for option buttons. A spin box keeps a number within the
// minimum and maximum it was given (mdlDialog_textSetInfo): beyond them it
// takes the limit, as its arrows and field stop there. The value goes to
// the item and its access string; the item hook gets STATECHANGED. ERROR for a missing item,
// a value that does not convert, a read-only combo box (COMBOATTR_READONLY)
// or an access string bound to nothing (dgnhost_getUnresolvedAccessStrings).
StatusInt dgnhost_setItemValue(MSDialog* dialog, int itemType, int itemId, const WChar* text);
// Presses and releases a push button: BUTTON (down, up) to its hook; when
// the hook leaves the release alone, an action button ends the modal run
// with its action and a button with a command number queues it.
StatusInt dgnhost_pressButton(MSDialog* dialog, int itemType, int itemId);
// The user moves the focus to an item: the item that had it gets FOCUSOUT,
// the item FOCUSIN. ERROR for a missing, hidden or disabled item.
StatusInt dgnhost_focusItem(MSDialog* dialog, int itemType, int itemId);
// Selects exactly these rows of a list box (only the first one when the
// list allows one row); STATECHANGED to its hook.
StatusInt dgnhost_selectListRows(MSDialog* dialog, int itemId, const std::vector<int>& rows);
// Clicks a row of a list box clickCount times: the row becomes the selection
// (added to it in a list with LISTATTR_MULTISELECT), STATECHANGED goes to
// its hook when the selection changed, then ROWBUTTON (down, up) with the
// click count.
StatusInt dgnhost_clickListRow(MSDialog* dialog, int itemId, int row, int clickCount);
// A key typed into an item (which takes the focus first): KEYSTROKE with the
// key code to its hook. SUCCESS when the hook took the key, ERROR for no
// such visible and enabled item or a key left to the host.
StatusInt dgnhost_typeKey(MSDialog* dialog, int itemType, int itemId, int keyCode);
// Resizes the window to width x height pixels as the user drags its lower
// right corner: WINDOWMOVING (the hook may change the size), the new extent,
// then RESIZE; for hooks that asked for these messages.
StatusInt dgnhost_resizeDialog(MSDialog* dialog, int width, int height);
// ---- focus, pointer and moving the window (hooks that asked for them) ----
// The dialog takes the input focus: the open dialog that had it gets
// FOCUSOUT, this one FOCUSIN, each only when its hook asked for
// DIALOG_INTEREST_FOCUS. ERROR for a dialog that is not open.
StatusInt dgnhost_focusDialog(MSDialog* dialog);
// The user presses a mouse button over an item, which takes the focus
// first: PREBUTTON with the button number and transition goes to a dialog
// hook that asked for DIALOG_INTEREST_PREBUTTON. Returns the pop-up menu the
// hook handed back (u.preButton.popupMenuId; the message names the item in
// itemId), the one the host then opens (dgnhost_openPopupMenu) when the
// resource files hold it: 0 when none; -1 for a missing, hidden or disabled
// item.
int dgnhost_preButtonOnItem(MSDialog* dialog, int itemType, int itemId, int buttonNumber, int buttonTrans);
// The user moves the whole window to (x, y) pixels without resizing it:
// WINDOWMOVING with corner code WINDOW_CORNER_All and the size it has, the
// new extent, then RESIZE with the same corner code; for hooks that asked
// for these messages. ERROR for a dialog that is not open.
StatusInt dgnhost_moveDialog(MSDialog* dialog, int x, int y);

// ---- drag and drop (mdlDataObject.h) ----------------------------------------
// The user drags the selected rows of a list box and drops them on a row of
// a list box (row -1: below its last row): DRAGSOURCE DRAG_CODE_Start to the
// source's hook, which offers a data object; DROPTARGET DRAG_CODE_Enter to
// the target's hook and, when it accepts the data, DRAG_CODE_Drop with the
// row; then DRAGSOURCE DRAG_CODE_End to the source with the data object.
// SUCCESS when the target took the drop; ERROR for a missing, hidden or
// disabled list box, when no drag started or when the target refused it.
StatusInt dgnhost_dragListRows(MSDialog* source, int sourceItemId, MSDialog* target, int targetItemId, int row);
// A data object that another program drags over an item and drops on its
// row: DROPTARGET DRAG_CODE_Enter, then DRAG_CODE_Drop when it accepted the
// data. SUCCESS when the item took the drop; the data object stays the
// caller's.
StatusInt dgnhost_dropDataObject(MSDialog* dialog, int itemType, int itemId, int row, DataObject* data);

// Types a text into a text, multi-line text or combo box item key by key, as far as
// the hook is concerned in one step: KEYSTROKE (58) with the value before,
// the value written (item and access string), KEYSTROKEDONE (59) with the
// new one. No STATECHANGED: the text is still being typed. ERROR for a
// missing, hidden or disabled item or another item type.
StatusInt dgnhost_typeIntoItem(MSDialog* dialog, int itemType, int itemId, const WChar* text);
// The pointer rests on an item (on a row of a list or tree, or -1): the
// item's hook gets BALLOON (76) and may set the balloon text
// (mdlDialog_rItemBalloonTextSet); the text shown afterwards is returned.
// "" for a missing item.
WString dgnhost_hoverItem(MSDialog* dialog, int itemType, int itemId, int row);
// The window's close box: a modal dialog ends its run with Cancel, another
// dialog is closed.
StatusInt dgnhost_closeDialogWindow(MSDialog* dialog);
// What the item shows as its value ("" for a missing item).
WString dgnhost_itemShownText(MSDialog* dialog, int itemType, int itemId);
RawItemHdr* dgnhost_findItem(MSDialog* dialog, int itemType, int itemId);
// The rows selected in a list box, ascending.
std::vector<int> dgnhost_listSelectedRows(MSDialog* dialog, int itemId);
// The user selects display rows of a tree (the previous selection goes; a
// tree whose attributes have neither LISTATTR_MULTISELECT nor
// LISTATTR_EXTENDEDSELECT keeps the first row only); the item hook gets
// STATECHANGED. ERROR for a missing, hidden or disabled tree, or a row
// that the tree does not show.
StatusInt dgnhost_selectTreeRows(MSDialog* dialog, int itemId, const std::vector<int>& rows);
// List-box cells, the cell editor and sorting, as the user acts on them:
// opens the cell editor on a cell of a list box's list model (row -1 closes
// it); ERROR for a missing list box, one without a list model, or a cell
// that is missing or disabled.
StatusInt dgnhost_editListCell(MSDialog* dialog, int itemId, int row, int column);
// Clicks a column title of a list box with a list model: the rows are sorted
// by the column with its sort function, the direction (1 ascending, 0
// descending) passed to it; the selection stays with its rows and an open
// cell editor closes. ERROR for a missing list box, one without a list
// model, or a column the model does not have.
StatusInt dgnhost_sortListBox(MSDialog* dialog, int itemId, int column, int direction);
// Whether a cell of a list box is enabled; false for a missing list box or
// cell.
bool dgnhost_listCellEnabled(MSDialog* dialog, int itemId, int row, int column);
// What a row of a list box over a string list shows: the texts of its
// columns and, from the info fields of the row's first member when it has
// at least four, the icon (field 2), the indent of the first column in
// pixels (field 3) and the text colour (field 1: a colour descriptor, 0 the
// default). ERROR for a missing list box, one without a string list, or a
// row it does not have.
struct ListRowShown
{
    std::vector<WString> texts;
    Int64 icon = 0;
    Int64 indent = 0;
    Int64 colour = 0;
};
StatusInt dgnhost_listRowShown(ListRowShown* shown, MSDialog* dialog, int itemId, int row);
// Picks an entry of a combo box's pop-up list as the user does: the entry
// becomes current and its value the combo box's value (and its access
// string's): a list-model row's first cell value, else its display text; a
// tree row's node value, else its first cell's display text; a string
// list's member. The item hook gets STATECHANGED. ERROR for a missing,
// hidden or disabled combo box, an index outside the entries, or a value
// that does not convert.
StatusInt dgnhost_pickComboBoxEntry(MSDialog* dialog, int itemId, int index);
// The host's request to re-evaluate an item (after something the item
// shows may have changed outside it, such as a colour table): REEVALUATE
// goes to the item's hook, which brings the item in step with its value.
// ERROR for a missing item.
StatusInt dgnhost_reevaluateItem(MSDialog* dialog, int itemType, int itemId);

// The script of user actions for modal runs (and for dgnhost_runScript).
// dialogId 0 means the modal dialog that is running; an action for another
// dialog waits until that dialog runs.
void dgnhost_scriptSetValue(int dialogId, int itemType, int itemId, const WChar* text);
void dgnhost_scriptPressButton(int dialogId, int itemType, int itemId);
void dgnhost_scriptSelectRows(int dialogId, int itemId, const std::vector<int>& rows);
void dgnhost_scriptClickRow(int dialogId, int itemId, int row, int clickCount);
void dgnhost_scriptResize(int dialogId, int width, int height);
void dgnhost_scriptCloseWindow(int dialogId);
// Calls the function with the open dialog (to read what it shows).
void dgnhost_scriptInspect(int dialogId, std::function<void(MSDialog*)> inspect);
int dgnhost_pendingScriptActions();
void dgnhost_clearScript();
// Runs the script's actions for open non-modal dialogs until it is used up
// or an action names a dialog that is not open; the number of actions run.
int dgnhost_runScript();

// How each modal run ended.
struct DialogRunRecord
{
    int dialogId;
    int lastAction;
    bool scriptUsedUp;  // ended because no action was left
    int failedActions;  // actions that could not be done (reported on standard error)
};
const std::vector<DialogRunRecord>& dgnhost_getDialogRuns();

struct MessageBoxRecord
{
    int boxId;
    WString text;
    int icon;
    int answer;          // the action code returned
    bool answerRefused;  // a scripted answer was not one of the buttons
    WString title;       // the operating system's box: its title; the host's boxes have none
};
void dgnhost_queueMessageBoxAnswer(int actionCode);
int dgnhost_pendingMessageBoxAnswers();
void dgnhost_clearMessageBoxAnswers();
// Answers from the terminal (standard input and output) when no scripted
// answer is queued.
void dgnhost_setInteractive(bool interactive);
bool dgnhost_isInteractive();
// Prints every message box that is not asked on the terminal, with the
// answer it took ("[Warning -119]", the text, "[OK]"), as dgnhost does.
void dgnhost_setMessageBoxEcho(bool echo);
int dgnhost_messageBoxCount();
// Box number index in showing order; -1 is the last one. Null when none.
const MessageBoxRecord* dgnhost_getMessageBox(int index);
void dgnhost_clearMessageBoxes();
// Shows or removes the host frame's completion bar (removed in a
// non-graphical session).
void dgnhost_setCompletionBarAvailable(bool available);

// ---- the completion bar's texts -------------------------------------------------
// The record of the host frame's completion bar: the texts it showed.
// The bar's own text (MSDialog::barMessage) is cleared when the bar is
// closed, so a caller that opens the bar, works and closes it again leaves
// nothing there; this record keeps each text given to the bar
// (COMPLETIONBAR_MSG_SETMESSAGE or mdlDialog_completionBarUpdate with a
// message), in order, until the dialogs are reset (dgnhost_resetDialogs).
const std::vector<WString>& dgnhost_completionBarTexts();
// The percentages the bar was given (mdlDialog_completionBarUpdate, held to
// 0..100), in order, kept as the texts are.
const std::vector<int>& dgnhost_completionBarPercents();
