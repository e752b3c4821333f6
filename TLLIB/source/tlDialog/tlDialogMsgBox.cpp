/*
 * Fills one shared state record with the texts, toggles, list, tree or buttons of a message box
 * and opens the dialog that goes with them. The functions that open a box install the hooks, clear
 * the sections they use, store the caller's values and only then open it. Boxes run through
 * runModal copy results back to the caller's pointers only when the run returned 0. The non-modal
 * boxes return while the dialog is still open, so the stored values have to stay in place after
 * the call; that is why open non-modal boxes are closed before another one is set up.
 */
#include "tlDialogMsgBox.h"

#include <cstring>

#include "msListModel.h"
#include "tlDialog.h"
#include "tlDialogMsgBoxHooks.h"
#include "tlListModel.h"
#include "tlString.h"
#include "tlWindow.h"

// The static is created on the first call and lives until the program ends, so values stored
// before a box opens can still be read while it is up. There is one record for all boxes: storing
// values for a second box replaces those of the first in the sections both use.
TLLIB_DIALOG_MsgBoxState& tlDialogMsgBox_state()
{
    static TLLIB_DIALOG_MsgBoxState state;
    return state;
}

namespace {

TLLIB_DIALOG_MsgBoxState& state() { return tlDialogMsgBox_state(); }

// A null text becomes an empty string, so optional labels can be handed on unchecked. Even then
// out needs room for one character. Callers pass a size constant less one as the limit.
void copyText(TChar* out, const TChar* text, int limit)
{
    if (text)
        tlString_copyN(out, text, limit);
    else
        out[0] = 0;
}

// This also drops the list callback and its user value, so a box that sets neither does not
// inherit them from the box before it.
void clearCommon() { std::memset(&state().common, 0, sizeof state().common); }

// Zeroes the states as well as the labels, so a toggle the caller passes as null starts at 0.
void clearToggles() { std::memset(&state().toggles, 0, sizeof state().toggles); }

void clearToggleLabels() { std::memset(state().toggles.labels, 0, sizeof state().toggles.labels); }

// Has to run before new list values are stored. It releases what the previous list box left behind
// and then nulls the pointers, so a second call in a row finds nothing to destroy.
void clearList()
{
    // A model the box copied for itself goes with the section; a caller's
    // model is the caller's.
    if (state().list.ownsModel && state().list.model)
        mdlListModel_destroy(state().list.model, true);
    // The rows shown belong to the box whoever owns the model, so ownsModel plays no part here.
    if (state().list.shown)
        mdlListModel_destroy(state().list.shown, true);
    std::memset(&state().list, 0, sizeof state().list);
}

void clearTree() { std::memset(&state().tree, 0, sizeof state().tree); }

void clearText() { std::memset(&state().text, 0, sizeof state().text); }

void clearButtons() { std::memset(&state().buttons, 0, sizeof state().buttons); }

void clearRadio() { std::memset(&state().radio, 0, sizeof state().radio); }

// The title is copied, but the message is kept as a pointer: the caller's text must stay valid for
// as long as the box may read it.
void setCommon(const TChar* title, const TChar* message, int iconId)
{
    copyText(state().common.title, title, TLDIALOG_MSGBOX_TEXT - 1);
    state().common.message = message;
    state().common.iconId = iconId;
}

// A null button leaves its slot untouched, so the section must have been cleared first. Positions
// are kept: with only b1 and b3 given, slots 0 and 2 are filled and slot 1 stays zeroed. The
// structs are copied, but the label and icon owner they point to remain the caller's.
void setButtons(TLLIB_DIALOG_PushButton* out, const TLLIB_DIALOG_PushButton* b1, const TLLIB_DIALOG_PushButton* b2,
                const TLLIB_DIALOG_PushButton* b3, const TLLIB_DIALOG_PushButton* b4)
{
    const TLLIB_DIALOG_PushButton* in[4] = {b1, b2, b3, b4};
    for (int k = 0; k < 4; ++k)
        if (in[k])
            out[k] = *in[k];
}

// Only the separator and the quote are copied. The selection address, label, column titles and
// widths are stored as pointers and must outlive the box's use of them.
void setListValues(TChar** selection, const TChar* separator, const TChar* quote, const TChar* listLabel,
                   const TChar* columnTitles, UInt32 attributes, bool wholeSet, const int* columnWidths, int keyColumn)
{
    state().list.selection = selection;
    copyText(state().list.separator, separator ? separator : u",", TLDIALOG_MSGBOX_CHARSET - 1);
    // The line above replaces a null separator; this one catches an empty text. A semicolon is
    // kept, while null and empty both end up as a comma.
    if (!state().list.separator[0])
        copyText(state().list.separator, u",", TLDIALOG_MSGBOX_CHARSET - 1);
    copyText(state().list.quote, quote, TLDIALOG_MSGBOX_CHARSET - 1);
    state().list.label = listLabel;
    state().list.columnTitles = columnTitles;
    state().list.attributes = attributes;
    state().list.wholeSet = wholeSet;
    state().list.columnWidths = columnWidths;
    state().list.keyColumn = keyColumn;
}

// The owned flag decides whether the next clearList destroys the model: false for a caller's
// model, true for a copy made for the box. Call it after clearList, which would otherwise wipe or
// destroy what is set here. The column count is read once, at this point.
void setModel(ListModel* model, bool owned)
{
    state().list.model = model;
    state().list.ownsModel = owned;
    state().list.columnCount = mdlListModel_getColumnCount(model);
}

// Runs the box modally; true when the run returned 0 (the values may be
// written back).
bool runModal(int* lastAction, int dialogId) { return mdlDialog_openModal(lastAction, nullptr, dialogId) == 0; }

// After a list box's run: the caller's model (given when the run may be
// written back) takes copies of the rows the box showed when it closed; it
// stays the caller's. The box's own rows go.
void handBackRows(ListModel* model)
{
    // This is a reference to the pointer in the state, so nulling it at the end is seen by
    // clearList, which would otherwise destroy the same rows a second time.
    ListModel*& shown = state().list.shown;
    if (model && shown) {
        // The caller's old rows go first, so that none of them remain beside the copied ones.
        mdlListModel_empty(model, true);
        tlListModel_copyRows(model, shown, -1);
    }
    if (shown)
        mdlListModel_destroy(shown, true);
    shown = nullptr;
}

}  // namespace

// ---- modal boxes ------------------------------------------------------------------------

int tlDialogMsgBox_radioOKCancel(int* chosen, int* toggle, const TChar* title, const TChar* message,
                                 const TChar* radio1, const TChar* radio2, const TChar* radio3, const TChar* radio4,
                                 const TChar* toggleLabel, int iconId)
{
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearRadio();
    clearToggles();
    setCommon(title, message, iconId);
    // With a null chosen the radio value stays at the 0 left by clearRadio, and the user's choice
    // is not reported.
    if (chosen)
        state().radio.chosen = *chosen;
    if (toggle)
        state().toggles.states[0] = *toggle;
    const TChar* labels[4] = {radio1, radio2, radio3, radio4};
    for (int i = 0; i < 4; ++i)
        copyText(state().radio.labels[i], labels[i], TLDIALOG_MSGBOX_TEXT - 1);
    copyText(state().toggles.labels[0], toggleLabel, TLDIALOG_MSGBOX_TEXT - 1);
    // Handed to the run as the starting action and returned as it stands afterwards, whether or
    // not the values were written back.
    int last = ACTIONBUTTON_OK;
    if (runModal(&last, TLDIALOG_MSGBOX_RADIO)) {
        if (chosen)
            *chosen = state().radio.chosen;
        if (toggle)
            *toggle = state().toggles.states[0];
    }
    return last;
}

// Borrows the radio box with null radio labels, which copyText turns into empty texts. As chosen
// is null too, only the toggle and the last action come back; unused1 and unused2 are ignored.
int tlDialogMsgBox_promptOKCancel(int* toggle, const TChar* title, const TChar* message, const TChar* toggleLabel,
                                  const TChar* unused1, const TChar* unused2, int iconId)
{
    return tlDialogMsgBox_radioOKCancel(nullptr, toggle, title, message, nullptr, nullptr, nullptr, nullptr,
                                        toggleLabel, iconId);
}

// The entry is both input and output: its text seeds the box and is overwritten after a run that
// returned 0. The buffer must therefore have room for a text up to the TLDIALOG_MSGBOX_ENTRY
// limit, however short the one passed in. The range and the formats travel as text, null becoming
// empty.
int tlDialogMsgBox_textOKCancel(TChar* entry, int* toggle, const TChar* title, const TChar* message,
                                const TChar* entryLabel, const TChar* minimum, const TChar* maximum,
                                const TChar* displayFormat, const TChar* internalFormat, const TChar* toggleLabel,
                                int iconId)
{
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearText();
    clearToggleLabels();
    setCommon(title, message, iconId);
    copyText(state().text.text, entry, TLDIALOG_MSGBOX_ENTRY - 1);
    copyText(state().text.label, entryLabel, TLDIALOG_MSGBOX_TEXT - 1);
    copyText(state().text.minimum, minimum, TLDIALOG_MSGBOX_FORMAT - 1);
    copyText(state().text.maximum, maximum, TLDIALOG_MSGBOX_FORMAT - 1);
    copyText(state().text.displayFormat, displayFormat, TLDIALOG_MSGBOX_FORMAT - 1);
    copyText(state().text.internalFormat, internalFormat, TLDIALOG_MSGBOX_FORMAT - 1);
    if (toggle)
        state().toggles.states[0] = *toggle;
    copyText(state().toggles.labels[0], toggleLabel, TLDIALOG_MSGBOX_TEXT - 1);
    int last = ACTIONBUTTON_OK;
    if (runModal(&last, TLDIALOG_MSGBOX_TEXTBOX)) {
        if (entry)
            tlString_copyN(entry, state().text.text, TLDIALOG_MSGBOX_ENTRY - 1);
        if (toggle)
            *toggle = state().toggles.states[0];
    }
    return last;
}

// Pointers and labels are paired by index, on the way in and on the way out. With toggle2 null,
// state 1 starts at 0 and is skipped when writing back, while toggle3 still uses state 2. A label
// is copied even when its toggle is null.
int tlDialogMsgBox_toggleOKCancel(int* toggle1, int* toggle2, int* toggle3, int* toggle4, const TChar* title,
                                  const TChar* message, const TChar* label1, const TChar* label2, const TChar* label3,
                                  const TChar* label4, int iconId)
{
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearToggles();
    setCommon(title, message, iconId);
    int* toggles[4] = {toggle1, toggle2, toggle3, toggle4};
    const TChar* labels[4] = {label1, label2, label3, label4};
    for (int k = 0; k < 4; ++k) {
        if (toggles[k])
            state().toggles.states[k] = *toggles[k];
        copyText(state().toggles.labels[k], labels[k], TLDIALOG_MSGBOX_TEXT - 1);
    }
    int last = ACTIONBUTTON_OK;
    if (runModal(&last, TLDIALOG_MSGBOX_TOGGLES)) {
        for (int k = 0; k < 4; ++k)
            if (toggles[k])
                *toggles[k] = state().toggles.states[k];
    }
    return last;
}

// The three labels go into button slots 0 to 2 as plain pointers. The other fields of those slots
// stay zeroed by clearButtons, so no callback or command comes with them; the answer is the last
// action returned.
int tlDialogMsgBox_yesNoRetryToggleCancel(int* toggle, const TChar* title, const TChar* message, const TChar* yesLabel,
                                          const TChar* noLabel, const TChar* retryLabel, const TChar* toggleLabel,
                                          int iconId)
{
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearToggles();
    clearButtons();
    setCommon(title, message, iconId);
    if (toggle)
        state().toggles.states[0] = *toggle;
    copyText(state().toggles.labels[0], toggleLabel, TLDIALOG_MSGBOX_TEXT - 1);
    state().buttons.buttons[0].label = yesLabel;
    state().buttons.buttons[1].label = noLabel;
    state().buttons.buttons[2].label = retryLabel;
    int last = ACTIONBUTTON_OK;
    if (runModal(&last, TLDIALOG_MSGBOX_YESNORETRY)) {
        if (toggle)
            *toggle = state().toggles.states[0];
    }
    return last;
}

int tlDialogMsgBox_listBoxSelectOKCancel(TChar** selection, const TChar* separator, const TChar* quote,
                                         ListModel* model, int* toggle, const TChar* message, const TChar* title,
                                         const TChar* listLabel, const TChar* columnTitles, const TChar* toggleLabel,
                                         UInt32 attributes, bool wholeSet, const int* columnWidths, int keyColumn,
                                         int iconId)
{
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearList();
    clearToggleLabels();
    // A null model or one without rows opens no box and counts as cancelled, with selection and
    // toggle untouched. The test follows clearList, so the previous box's list is released in this
    // case as well.
    if (!model || mdlListModel_getRowCount(model) < 1)
        return ACTIONBUTTON_CANCEL;
    setCommon(title, message, iconId);
    setListValues(selection, separator, quote, listLabel, columnTitles, attributes, wholeSet, columnWidths, keyColumn);
    setModel(model, false);
    if (toggle)
        state().toggles.states[0] = *toggle;
    copyText(state().toggles.labels[0], toggleLabel, TLDIALOG_MSGBOX_TEXT - 1);
    // Starts as a cancel, in line with the early return above, so a run that sets no action does
    // not count as an OK.
    int last = ACTIONBUTTON_CANCEL;
    bool ran = runModal(&last, TLDIALOG_MSGBOX_LISTSELECT);
    if (ran && toggle)
        *toggle = state().toggles.states[0];
    // Called after a failed run as well, but with null: the caller's rows then stay as they were,
    // while the rows shown are still destroyed.
    handBackRows(ran ? model : nullptr);
    return last;
}

// Unlike the selecting box, this one also opens on a model without rows. It adds up to four
// buttons, copied into the list section, and a list callback with its user value, kept in the
// common section.
int tlDialogMsgBox_listBoxModifyOKCancel(TChar** selection, const TChar* separator, const TChar* quote,
                                         ListModel* model, int* toggle, const TChar* message, const TChar* title,
                                         const TLLIB_DIALOG_PushButton* button1, const TLLIB_DIALOG_PushButton* button2,
                                         const TLLIB_DIALOG_PushButton* button3, const TLLIB_DIALOG_PushButton* button4,
                                         TLLIB_DIALOG_ListCallback listCallback, void* listUserValue,
                                         const TChar* listLabel, const TChar* columnTitles, const TChar* toggleLabel,
                                         UInt32 attributes, bool wholeSet, const int* columnWidths, int keyColumn,
                                         int iconId)
{
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearList();
    clearToggles();
    setCommon(title, message, iconId);
    state().common.listCallback = listCallback;
    state().common.listUserValue = listUserValue;
    setListValues(selection, separator, quote, listLabel, columnTitles, attributes, wholeSet, columnWidths, keyColumn);
    setModel(model, false);
    setButtons(state().list.buttons, button1, button2, button3, button4);
    if (toggle)
        state().toggles.states[0] = *toggle;
    copyText(state().toggles.labels[0], toggleLabel, TLDIALOG_MSGBOX_TEXT - 1);
    int last = ACTIONBUTTON_OK;
    bool ran = runModal(&last, TLDIALOG_MSGBOX_LISTEDIT);
    if (ran && toggle)
        *toggle = state().toggles.states[0];
    handBackRows(ran ? model : nullptr);
    return last;
}

// The model is both input and output. The box works on the caller's tree itself, and after a run
// that returned 0 the pointer held in the state is written back, so callers should go on with
// *model and not with a pointer saved earlier.
int tlDialogMsgBox_treeSelectOKCancel(TreeModel** model, TLLIB_DIALOG_TreeCallback treeCallback, void* userList,
                                      int treeAttributes, int* toggle, const TChar* message, const TChar* title,
                                      const TChar* toggleLabel, const int* columnWidths, const int* columnFlags,
                                      Int64 value1, Int64 value2, int iconId)
{
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearTree();
    clearToggleLabels();
    // The tests run left to right, so the row count is asked only of an existing tree. It counts
    // display rows: a tree with none to display is reported as cancelled without a box.
    if (!model || !*model || mdlTreeModel_getDisplayRowCount(*model) < 1)
        return ACTIONBUTTON_CANCEL;
    setCommon(title, message, iconId);
    state().tree.model = *model;
    state().tree.callback = treeCallback;
    state().tree.userList = userList;
    state().tree.attributes = treeAttributes;
    state().tree.columnWidths = columnWidths;
    state().tree.columnFlags = columnFlags;
    state().tree.value1 = value1;
    state().tree.value2 = value2;
    state().tree.columnCount = mdlTreeModel_getColumnCount(*model);
    if (toggle)
        state().toggles.states[0] = *toggle;
    copyText(state().toggles.labels[0], toggleLabel, TLDIALOG_MSGBOX_TEXT - 1);
    int last = ACTIONBUTTON_CANCEL;
    if (runModal(&last, TLDIALOG_MSGBOX_TREE)) {
        if (toggle)
            *toggle = state().toggles.states[0];
        *model = state().tree.model;
    }
    return last;
}

// ---- non-modal and push-button boxes -----------------------------------------------------

MSDialog* tlDialogMsgBox_listBoxModify(TChar** selection, const TChar* separator, const TChar* quote, ListModel* model,
                                       const TChar* message, const TChar* title, const TLLIB_DIALOG_PushButton* button1,
                                       const TLLIB_DIALOG_PushButton* button2, const TLLIB_DIALOG_PushButton* button3,
                                       const TLLIB_DIALOG_PushButton* button4, TLLIB_DIALOG_ListCallback listCallback,
                                       const TChar* listLabel, const TChar* columnTitles, UInt32 attributes,
                                       bool wholeSet, const int* columnWidths, int keyColumn, int iconId)
{
    // Open boxes have to go first: clearList below destroys the model copy an open list box was
    // given, and clearCommon wipes the values it shares.
    tlDialogMsgBox_closeAllNonModals();
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearList();
    // By now any earlier non-modal box has been asked to close, even though no new one opens here.
    if (!model || mdlListModel_getRowCount(model) < 1)
        return nullptr;
    setCommon(title, message, iconId);
    state().common.listCallback = listCallback;
    // The function returns with the box still open, so the selection address, label, titles and
    // widths must stay valid beyond this call, unlike with the modal boxes.
    setListValues(selection, separator, quote, listLabel, columnTitles, attributes, wholeSet, columnWidths, keyColumn);
    // The box works on a copy of its own: the caller keeps its model.
    setModel(mdlListModel_copy(model), true);
    setButtons(state().list.buttons, button1, button2, button3, button4);
    return tlDialog_open(TLDIALOG_MSGBOX_LISTNONMODAL);
}

// Returns while the box is open, so the message and whatever the buttons point to must outlive the
// call. The button structs themselves are copied and may be temporary.
MSDialog* tlDialogMsgBox_nonModal(const TChar* title, const TChar* message, const TLLIB_DIALOG_PushButton* button1,
                                  const TLLIB_DIALOG_PushButton* button2, const TLLIB_DIALOG_PushButton* button3,
                                  const TLLIB_DIALOG_PushButton* button4, int iconId)
{
    tlDialogMsgBox_closeAllNonModals();
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearButtons();
    setCommon(title, message, iconId);
    setButtons(state().buttons.buttons, button1, button2, button3, button4);
    return mdlDialog_open(nullptr, TLDIALOG_MSGBOX_NONMODAL);
}

// Returns the status of the modal run itself, where the other modal boxes return the last action.
int tlDialogMsgBox_pushButtonModal(const TChar* title, const TChar* message, const TLLIB_DIALOG_PushButton* button1,
                                   const TLLIB_DIALOG_PushButton* button2, const TLLIB_DIALOG_PushButton* button3,
                                   const TLLIB_DIALOG_PushButton* button4, int iconId)
{
    tlDialogMsgBox_closeAllNonModals();
    tlDialogMsgBoxHooks_install();
    clearCommon();
    clearButtons();
    setCommon(title, message, iconId);
    setButtons(state().buttons.buttons, button1, button2, button3, button4);
    int last = ACTIONBUTTON_OK;
    return mdlDialog_openModal(&last, nullptr, TLDIALOG_MSGBOX_PUSHBUTTONS);
}

// ---- other operations ----------------------------------------------------------------------

void tlDialogMsgBox_initPushButton(TLLIB_DIALOG_PushButton* button, const TChar* label, UInt64 commandNumber,
                                   TLLIB_DIALOG_PushButtonCallback activate, int commandValue, UInt32 iconType,
                                   int iconId, void* iconOwner)
{
    // The whole struct is replaced, so nothing from an earlier use of the button remains. Label
    // and icon owner are stored as pointers and stay the caller's.
    if (!button)
        return;
    *button = TLLIB_DIALOG_PushButton{label, commandNumber, activate, commandValue, iconType, iconId, iconOwner};
}

// Returns true when at least one box was closed. Each id is searched again after a close, so
// several open boxes with the same id all get their turn.
bool tlDialogMsgBox_closeAllNonModals()
{
    bool closed = false;
    for (int id : {TLDIALOG_MSGBOX_NONMODAL, TLDIALOG_MSGBOX_LISTNONMODAL}) {
        while (MSDialog* open = tlDialog_find(id)) {
            // A box that refuses to close would be found again at once, so the loop gives up on
            // this id and moves on to the next.
            if (tlWindow_close(open) != SUCCESS)
                break;
            closed = true;
        }
    }
    return closed;
}

// Looks for one open box per id, and returns true when it found any, whatever the close call
// reported.
bool tlDialogMsgBox_closeAllModals()
{
    bool closed = false;
    for (int id : {TLDIALOG_MSGBOX_RADIO, TLDIALOG_MSGBOX_TEXTBOX, TLDIALOG_MSGBOX_LISTSELECT,
                   TLDIALOG_MSGBOX_YESNORETRY, TLDIALOG_MSGBOX_TOGGLES, TLDIALOG_MSGBOX_LISTEDIT}) {
        if (MSDialog* open = tlDialog_find(id)) {
            // The action is set before the window closes, so that the modal run has a cancel to
            // report when it ends.
            mdlDialog_lastActionTypeSet(open, ACTIONBUTTON_CANCEL);
            mdlDialog_closeCommandQueue(open);
            tlWindow_close(open);
            closed = true;
        }
    }
    return closed;
}

bool tlDialogMsgBox_closeAll()
{
    tlDialogMsgBox_closeAllNonModals();
    return tlDialogMsgBox_closeAllModals();
}

// Looks only for the plain box. An open non-modal list box has an id of its own and is not found
// here; null means there is no plain one.
MSDialog* tlDialogMsgBox_findNonModal() { return tlDialog_find(TLDIALOG_MSGBOX_NONMODAL); }
