// tlDialogMsgBoxHooks: the dialog and item hooks of the generic message boxes and their run-time layout.
#include "tlDialogMsgBoxHooks.h"

#include <algorithm>
#include <vector>

#include "msListModel.h"
#include "msResource.h"
#include "tlDebug.h"
#include "tlDialog.h"
#include "tlDialogItem.h"
#include "tlDialogMsgBox.h"
#include "tlDialogMsgBoxItemIds.h"
#include "tlListBox.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {

// The boxes' one state record (tlDialogMsgBox.h).
TLLIB_DIALOG_MsgBoxState& state() { return tlDialogMsgBox_state(); }

// The separator is always looked up by this id together with DITEM_Separator, so the type, and not
// the id alone, is what picks it out.
constexpr int ID_SEPARATOR = 0;

// Serves as the least width and the least height alike. raiseKeptSize and windowMoving turn it
// into pixels before they compare, because the kept size and the window's new size are in pixels.
constexpr int kMinBoxSize = 240;  // dialog coordinates

// Null and the empty string count the same, which lets the openers' optional texts be tested here
// without a null check of their own.
bool isEmpty(const TChar* text) { return !text || !*text; }

// Null when the box has no such item. The layout steps rely on that to find out what a box
// contains, so test the result before reading its extent.
RawItemHdr* item(MSDialog* db, int id, int type)
{
    DialogItem* i = mdlDialog_itemGetByTypeAndId(db, type, id, 0);
    return i ? i->rawItemP : nullptr;
}

// The host's activation call takes an index and not an id. -1 stands for a missing item, and the
// list hook tests for it before it activates OK.
int itemIndex(MSDialog* db, int id, int type)
{
    DialogItem* i = mdlDialog_itemGetByTypeAndId(db, type, id, 0);
    return i ? i->itemIndex : -1;
}

// Corner minus origin, with nothing added for the edge: 18 to 96 gives 78. The item must not be
// null.
int widthOf(RawItemHdr* i) { return i->extent.corner.x - i->extent.origin.x; }
int heightOf(RawItemHdr* i) { return i->extent.corner.y - i->extent.origin.y; }

// Item moves in dialog coordinates (a missing item is passed over).
void moveTo(MSDialog* db, int id, int type, const int* x, const int* y)
{
    // The item calls take the addresses of shorts, so the coordinates are narrowed into locals
    // first. An axis that is not wanted is handed on as null; the 0 put in its place here is never
    // passed.
    short sx = static_cast<short>(x ? *x : 0);
    short sy = static_cast<short>(y ? *y : 0);
    tlDialog_itemMove(db, id, type, x ? &sx : nullptr, y ? &sy : nullptr);
}

// Hands over a y and no x, for items whose column does not depend on the width of the box.
void moveRow(MSDialog* db, int id, int type, int y) { moveTo(db, id, type, nullptr, &y); }

void moveXY(MSDialog* db, int id, int type, int x, int y) { moveTo(db, id, type, &x, &y); }

void resizeWidth(MSDialog* db, int id, int type, int width)
{
    short w = static_cast<short>(width);
    tlDialog_itemResize(db, id, type, &w, nullptr);
}

void resizeHeight(MSDialog* db, int id, int type, int height)
{
    short h = static_cast<short>(height);
    tlDialog_itemResize(db, id, type, nullptr, &h);
}

// Position and width go to the item in one call; the height is passed as null.
void placeWide(MSDialog* db, int id, int type, int x, int y, int width)
{
    short sx = static_cast<short>(x);
    short sy = static_cast<short>(y);
    short sw = static_cast<short>(width);
    tlDialog_itemMoveAndResize(db, id, type, &sx, &sy, &sw, nullptr);
}

// A text's width in the dialog's font, in dialog coordinates.
int textWidth(MSDialog* db, const TChar* text)
{
    // The string is measured in pixels and the result converted, so it can be added to the
    // layout's other measures. Null is measured as an empty string, which lets fitListBox pass a
    // column without a title.
    return mdlDialog_toDCoord(db, mdlDialog_stringWidth(db, text ? text : u""));
}

bool isListBox(int dialogId)
{
    // In these three boxes the message gets its width from placeList, so placeMessage leaves the
    // width alone for them.
    return dialogId == TLDIALOG_MSGBOX_LISTSELECT || dialogId == TLDIALOG_MSGBOX_LISTNONMODAL ||
           dialogId == TLDIALOG_MSGBOX_LISTEDIT;
}

// Decides the end of the layout, the caller's button row or the closing buttons, and whether
// msgBoxItems looks for a caller's callback when a button is released.
bool isPushButtonBox(int dialogId)
{
    return dialogId == TLDIALOG_MSGBOX_NONMODAL || dialogId == TLDIALOG_MSGBOX_PUSHBUTTONS;
}

// The caller's buttons of the box: the list section's in the list boxes,
// the buttons section's elsewhere.
TLLIB_DIALOG_PushButton* callerButtons(int dialogId)
{
    // The selection box 59003 has no case of its own and would get the buttons section. initDialog
    // asks only for the two other list boxes and the push-button boxes.
    TLLIB_DIALOG_MsgBoxState& s = state();
    if (dialogId == TLDIALOG_MSGBOX_LISTNONMODAL || dialogId == TLDIALOG_MSGBOX_LISTEDIT)
        return s.list.buttons;
    return s.buttons.buttons;
}

// The number of non-empty labels from the first one on.
int buttonRun(const TLLIB_DIALOG_PushButton* buttons)
{
    // The count stops at the first gap: labels "A", "", "C" give 1. The bound is tested before the
    // label, so the fifth record is never read.
    int n = 0;
    while (n < 4 && !isEmpty(buttons[n].label))
        ++n;
    return n;
}

bool toggleRowWanted(int dialogId)
{
    // The non-modal list box never gets the row, even when a toggle label is set in the state.
    return !isEmpty(state().toggles.labels[0]) && dialogId != TLDIALOG_MSGBOX_LISTNONMODAL;
}

bool okCancelRowWanted(int dialogId)
{
    // Names the two non-modal boxes, which have no OK/Cancel row. Every other box gets one.
    return dialogId != TLDIALOG_MSGBOX_NONMODAL && dialogId != TLDIALOG_MSGBOX_LISTNONMODAL;
}

void columnTitle(TChar* out, int column)
{
    // The buffer must hold TLDIALOG_MSGBOX_TEXT characters. It is emptied before anything can
    // fail, so each early return leaves "", which listBoxCreated turns into a null title.
    TLLIB_DIALOG_MsgBoxState& s = state();
    out[0] = 0;
    if (isEmpty(s.list.columnTitles))
        return;
    // One entry cannot be longer than the list it is taken from, so a buffer of the whole list's
    // length plus the terminator is enough.
    std::u16string entry(static_cast<size_t>(static_cast<int>(tlTChar_strlen(s.list.columnTitles))) + 1, u'\0');
    if (tlStringAsList_getEntryToken(entry.data(), s.list.columnTitles, u",", u"\"", column) != TLLIB_SUCCESS)
        return;
    // The whole entry ("Model Name", not "Model"), without blanks around it.
    std::u16string text(entry.c_str());
    size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return;
    // For " Model Name " first is 1 and last is 10, so 10 characters are kept and the blank inside
    // the title survives. An entry of blanks only has returned already, so last is valid here.
    size_t last = text.find_last_not_of(u" \t");
    text = text.substr(first, last - first + 1);
    // One character less than the buffer's size leaves room for the terminator; longer titles are
    // cut at 255.
    tlString_copyN(out, text.c_str(), TLDIALOG_MSGBOX_TEXT - 1);
}

// The list selects more than one row (the All, None and Invert buttons show).
bool multiRowSelection(UInt32 attributes)
{
    // Either flag is enough. The same test governs whether the three buttons are shown and whether
    // placeSelectionButtons gives them a row, so the two stay in step.
    return (attributes & (LISTATTR_MULTISELECT | LISTATTR_EXTENDEDSELECT)) != 0;
}

// Only the low 16 bits of a caller's entry count as the width: 0x00010078 gives 120. Without an
// array the result is -1 for every column.
int columnWidth(const int* widths, int column) { return widths ? (widths[column] & 0xFFFF) : -1; }

// ---- dialog hook --------------------------------------------------------------------------

void raiseKeptSize(MSDialog* db)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    // Works in pixels and only ever raises the kept size, so a size never set or too small becomes
    // the least one before initDialog uses it.
    int least = mdlDialog_toPixels(db, kMinBoxSize);
    s.kept.width = std::max(s.kept.width, least);
    s.kept.height = std::max(s.kept.height, least);
}

// Runs on the dialog's INIT message. It carries the state record into the items, has
// tlDialogMsgBoxHooks_layout place them, and hides what has no text. The tests for hiding must
// match those of the layout steps, or a hidden item would still take up room.
void initDialog(MSDialog* db)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    int id = db->dialogId;
    if (!isEmpty(s.common.title))
        mdlWindow_titleSet(db, s.common.title);
    // The message goes into its item before the layout runs, because placeMessage asks that item
    // on which line the last character falls.
    if (!isEmpty(s.common.message))
        tlDialog_setMLText(db, TLDIALOG_MSGBOX_ITEM_MESSAGE, s.common.message);
    else
        tlDialog_itemVisible(db, TLDIALOG_MSGBOX_ITEM_MESSAGE, DITEM_MLText, false);

    if (id == TLDIALOG_MSGBOX_TOGGLES) {
        // No separate toggle row here: placeChoiceRows already gives each labelled toggle a row,
        // and placeToggleRow would move the first one away from the others.
        tlDialogMsgBoxHooks_layout(db, s.common.message, false, true, nullptr);
        for (int k = 0; k < 4; ++k)
            tlDialog_itemSetValueInt(s.toggles.states[k], db, TLDIALOG_MSGBOX_ITEM_TOGGLE + k, DITEM_ToggleButton);
    } else {
        // Raised before it is copied into kept below, so the tree box never opens smaller than the
        // least size.
        raiseKeptSize(db);
        Point2d kept{s.kept.width, s.kept.height};
        // Only the tree box opens at the size kept from the last resize. The others pass null and
        // are sized to their contents.
        tlDialogMsgBoxHooks_layout(db, s.common.message, toggleRowWanted(id), okCancelRowWanted(id),
                                   id == TLDIALOG_MSGBOX_TREE ? &kept : nullptr);
        tlDialog_itemSetValueInt(s.toggles.states[0], db, TLDIALOG_MSGBOX_ITEM_TOGGLE, DITEM_ToggleButton);
        if (id == TLDIALOG_MSGBOX_RADIO) {
            for (int i = 0; i < 4; ++i) {
                // A chosen value outside 0 to 3 matches no button and leaves all four off.
                tlDialog_itemSetValueInt(s.radio.chosen == i ? 1 : 0, db, TLDIALOG_MSGBOX_ITEM_RADIO + i,
                                         DITEM_RadioButton);
                tlDialog_itemSetLabel(db, DITEM_RadioButton, TLDIALOG_MSGBOX_ITEM_RADIO + i, s.radio.labels[i]);
                if (isEmpty(s.radio.labels[i]))
                    tlDialog_itemVisible(db, TLDIALOG_MSGBOX_ITEM_RADIO + i, DITEM_RadioButton, false);
            }
        }
        if (id == TLDIALOG_MSGBOX_TEXTBOX)
            tlDialog_itemSetValueChar(s.text.text, db, TLDIALOG_MSGBOX_ITEM_TEXT, DITEM_Text);
    }

    // Every box.
    if (!isEmpty(s.text.label)) {
        DialogItem* text = tlDialog_itemSetLabel(db, DITEM_Text, TLDIALOG_MSGBOX_ITEM_TEXT, s.text.label);
        if (text)
            mdlDialog_textSetInfo(text->rawItemP, s.text.minimum, s.text.maximum, s.text.displayFormat,
                                  s.text.internalFormat, -1, true);
    } else {
        // The label is what switches the entry on. placeTextEntry tests the same label and gives
        // the entry no row when it is empty.
        tlDialog_itemVisible(db, TLDIALOG_MSGBOX_ITEM_TEXT, DITEM_Text, false);
    }
    // Once one label is empty, run stays false: with "A", "", "C" only the first toggle is shown.
    bool run = true;
    for (int k = 0; k < 4; ++k) {
        run = run && !isEmpty(s.toggles.labels[k]);
        if (run)
            tlDialog_itemSetLabel(db, DITEM_ToggleButton, TLDIALOG_MSGBOX_ITEM_TOGGLE + k, s.toggles.labels[k]);
        else
            tlDialog_itemVisible(db, TLDIALOG_MSGBOX_ITEM_TOGGLE + k, DITEM_ToggleButton, false);
    }
    if (s.common.iconId == 0)
        tlDialog_itemVisible(db, TLDIALOG_MSGBOX_ITEM_ICON, DITEM_Generic, false);
    bool selectionButtons = multiRowSelection(s.list.attributes);
    // The ids are walked as a range, so the All, None and Invert buttons must keep consecutive ids
    // with All first and Invert last.
    for (int b = TLDIALOG_MSGBOX_ITEM_SELECTALL; b <= TLDIALOG_MSGBOX_ITEM_SELECTINVERT; ++b)
        tlDialog_itemVisible(db, b, DITEM_PushButton, selectionButtons);
    if (!isEmpty(s.list.label))
        tlDialog_itemSetLabel(db, DITEM_ListBox, TLDIALOG_MSGBOX_ITEM_LIST, s.list.label);

    // The caller's buttons.
    if (id == TLDIALOG_MSGBOX_LISTNONMODAL || id == TLDIALOG_MSGBOX_LISTEDIT || isPushButtonBox(id)) {
        // The buttons shown are the run of labels from the first: an empty
        // label hides its button and those after it, as the layout places them.
        TLLIB_DIALOG_PushButton* buttons = callerButtons(id);
        int run = buttonRun(buttons);
        for (int k = 0; k < 4; ++k) {
            // The raw item is needed by the two calls below that take it directly, so a button the
            // box lacks is skipped as a whole.
            RawItemHdr* button = item(db, TLDIALOG_MSGBOX_ITEM_BUTTON + k, DITEM_PushButton);
            if (!button)
                continue;
            if (k >= run) {
                tlDialog_itemVisible(db, TLDIALOG_MSGBOX_ITEM_BUTTON + k, DITEM_PushButton, false);
                continue;
            }
            tlDialog_itemSetLabel(db, DITEM_PushButton, TLDIALOG_MSGBOX_ITEM_BUTTON + k, buttons[k].label);
            // The command is stored in the button item itself. When msgBoxItems leaves a release
            // not understood, the host finds the command there and queues it.
            mdlDialog_pushButtonSetInfo(button, buttons[k].commandNumber, buttons[k].commandValue, true);
            int kind = 0;
            tlDialog_pushButtonSetIcon(button, &kind, buttons[k].iconType, buttons[k].iconId, buttons[k].iconOwner);
        }
        // Without a message the buttons stand in a column from the top of the box, with no text
        // for the line to set them apart from.
        if (isPushButtonBox(id) && isEmpty(s.common.message))
            tlDialog_itemVisible(db, ID_SEPARATOR, DITEM_Separator, false);
    }
}

// Runs while the user drags the window. It limits the new size, keeps it for the next tree box and
// lays the items out again for it.
void windowMoving(DialogMessage* m)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    MSDialog* db = m->db;
    auto& w = m->u.windowMoving;
    // With all corners moving the window is only being shifted and its size stays, so there is
    // nothing to lay out. A box that cannot grow is left alone too.
    if (w.whichCorners == WINDOW_CORNER_All || !(db->attributes & DIALOGATTR_GROWABLE))
        return;
    int least = mdlDialog_toPixels(db, kMinBoxSize);
    // The limits are written back into the message, so the host works with the same size that the
    // layout gets.
    w.newWidth = std::max(w.newWidth, least);
    w.newHeight = std::max(w.newHeight, least);
    s.kept.width = w.newWidth;
    s.kept.height = w.newHeight;
    // Handing over a size makes the layout place the items without calling tlDialog_setSize, which
    // would interfere with the drag in progress.
    Point2d size{w.newWidth, w.newHeight};
    tlDialogMsgBoxHooks_layout(db, s.common.message, toggleRowWanted(db->dialogId), okCancelRowWanted(db->dialogId),
                               &size);
    w.handled = true;
}

// The yes/no/retry box has no OK: its Yes, No and Retry are action buttons
// that the host closes the box with. The toggle is read when one of them
// closes the box, as OK reads it in the other boxes; Cancel leaves the
// caller's value. The host goes on to end the run with the button's action.
void actionButton(DialogMessage* m)
{
    MSDialog* db = m->db;
    if (db->dialogId == TLDIALOG_MSGBOX_YESNORETRY && m->u.actionButton.actionType != ACTIONBUTTON_CANCEL)
        tlDialog_itemGetValueInt(&state().toggles.states[0], db, TLDIALOG_MSGBOX_ITEM_TOGGLE, DITEM_ToggleButton);
    m->msgUnderstood = false;
}

// ---- item hooks ----------------------------------------------------------------------------

void freeIcon()
{
    // The pointer is cleared after the free. The item hook calls this for the destruction of each
    // item it serves and before each load, so repeated calls must do nothing.
    TLLIB_DIALOG_MsgBoxState& s = state();
    if (s.kept.icon) {
        mdlResource_free(s.kept.icon);
        s.kept.icon = nullptr;
    }
}

// Carries the items' values into the state record, where the opener picks them up after the run.
// Cancel takes another branch in msgBoxItems and reads nothing.
void okPressed(MSDialog* db)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    int id = db->dialogId;
    // At most 511 characters are read, which leaves room for the terminator in the state's buffer.
    tlDialog_itemGetValueChar(s.text.text, TLDIALOG_MSGBOX_ENTRY - 1, db, TLDIALOG_MSGBOX_ITEM_TEXT, DITEM_Text);
    if (id >= TLDIALOG_MSGBOX_RADIO && id <= TLDIALOG_MSGBOX_TOGGLES)
        tlDialog_itemGetValueInt(&s.toggles.states[0], db, TLDIALOG_MSGBOX_ITEM_TOGGLE, DITEM_ToggleButton);
    if (id == TLDIALOG_MSGBOX_TOGGLES)
        for (int k = 1; k < 4; ++k)
            tlDialog_itemGetValueInt(&s.toggles.states[k], db, TLDIALOG_MSGBOX_ITEM_TOGGLE + k, DITEM_ToggleButton);
    if (id == TLDIALOG_MSGBOX_RADIO) {
        for (int i = 0; i < 4; ++i) {
            // on starts at 0 and the status is tested as well, so a button that cannot be read
            // counts as off. The first one on wins; with none on, chosen keeps the value it had.
            int on = 0;
            if (tlDialog_itemGetValueInt(&on, db, TLDIALOG_MSGBOX_ITEM_RADIO + i, DITEM_RadioButton) == 0 && on) {
                s.radio.chosen = i;
                break;
            }
        }
    }
    // The action is recorded before the box is told to close, so that the run ends with OK as its
    // result.
    mdlDialog_lastActionTypeSet(db, ACTIONBUTTON_OK);
    mdlDialog_closeCommandQueue(db);
}

// Runs when the list item is created. It gives the list its model, attributes, columns and
// selection, and sets the item's width, which placeList later takes as its starting point.
void listBoxCreated(MSDialog* db, RawItemHdr* list)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    // The list works on a copy, so edits made in the box do not touch the model in the state.
    // listBoxDestroyed takes this copy back out of the item.
    ListModel* copy = mdlListModel_copy(s.list.model);
    mdlDialog_listBoxSetListModelP(list, copy, s.list.columnCount);
    // A null address and an address that holds null both count as no selection.
    bool noSelection = !s.list.selection || !*s.list.selection;
    if (noSelection && !multiRowSelection(s.list.attributes)) {
        mdlDialog_listBoxSelectCells(list, 0, -1, -1, -1, false, false);
        mdlDialog_listBoxSetTopRowRedraw(list, 0, false);
    }
    UInt32 attributes = 0;
    int rows = 0;
    mdlDialog_listBoxGetInfo(&attributes, &rows, list);
    mdlDialog_listBoxSetInfo(list, s.list.attributes, 0, false);
    for (int c = 0; c < s.list.columnCount; ++c) {
        TChar title[TLDIALOG_MSGBOX_TEXT];
        columnTitle(title, c);
        // An empty title is passed as null, so a column without a title is not given an empty
        // string as one.
        const TChar* t = title[0] ? title : nullptr;
        int width = columnWidth(s.list.columnWidths, c);
        // Column 0 is set in place and the later ones are inserted. They come in rising order, so
        // each new index follows directly on the columns already there.
        if (c == 0)
            mdlDialog_listBoxSetColInfo(list, 0, width, t, false);
        else
            mdlDialog_listBoxInsertColumn(list, c, width, t);
    }
    if (s.list.selection && *s.list.selection) {
        mdlDialog_listBoxSelectCells(list, 0, -1, -1, -1, false, false);
        tlListBox_setSelectionAsListExt(*s.list.selection, list, s.list.keyColumn, u" ", u" ", s.list.separator,
                                        s.list.quote, s.list.wholeSet);
        // The string is freed only after it has been applied above. listBoxDestroyed writes a new
        // one to the same address when the box closes.
        tlStringDynamic_free(s.list.selection);
    }
    if (s.list.columnWidths) {
        // The item becomes as wide as its columns together: widths 100 and 80 give 180. If they
        // add up to 0, the item keeps the width it has.
        int sum = 0;
        for (int c = 0; c < s.list.columnCount; ++c)
            sum += s.list.columnWidths[c] & 0xFFFF;
        if (sum > 0)
            resizeWidth(db, TLDIALOG_MSGBOX_ITEM_LIST, DITEM_ListBox, sum);
    }
    mdlDialog_listBoxSetTopRowRedraw(list, 0, true);
    mdlDialog_itemsSynch(db);
}

// Takes the result out of the list before the item goes. The order matters: the selection is read
// while the list still has its model, then the model is detached, and only then is it stored in
// the state.
void listBoxDestroyed(RawItemHdr* list)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    if (!model)
        return;
    if (s.list.selection)
        tlListBox_getSelectionAsListExt(s.list.selection, list, s.list.keyColumn, s.list.separator, s.list.quote,
                                        s.list.wholeSet);
    // Detached first, so that the item no longer refers to a model which the state record now
    // holds.
    mdlDialog_listBoxSetListModelP(list, nullptr, 0);
    if (s.list.ownsModel) {
        // The non-modal box's own copy follows what it showed.
        mdlListModel_destroy(s.list.model, true);
        // The rows shown take the place of the old copy, which was destroyed just before.
        // ownsModel stays true, so the state still has to free this one.
        s.list.model = model;
        return;
    }
    // A caller's model stays the caller's, untouched while the box closes:
    // the modal opener writes these rows back into it.
    if (s.list.shown)
        mdlListModel_destroy(s.list.shown, true);
    // Rows left from an earlier list are destroyed before the pointer is replaced, so only one
    // such model is held at a time.
    s.list.shown = model;
}

// Builds the model for the tree item. The root gets its user value first, then the callback fills
// its children, then it is expanded, and only the finished model is attached to the item.
void treeCreated(DialogItemMessage* m, RawItemHdr* tree)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    // The model is created with at least one column, even when the caller gives a count of 0. The
    // loop below still goes by the caller's count and then sets none.
    TreeModel* model = mdlTreeModel_create(std::max(1, s.tree.columnCount));
    for (int c = 0; c < s.tree.columnCount; ++c)
        mdlDialog_treeSetColInfo(tree, c, s.tree.columnWidths ? s.tree.columnWidths[c] : 0, nullptr,
                                 s.tree.columnFlags ? s.tree.columnFlags[c] : 0);
    // A caller's model without a root leaves the new model with the root it was created with.
    if (TreeNode* callerRoot = mdlTreeModel_getRootNode(s.tree.model))
        mdlTreeModel_setRootNode(model, callerRoot);
    mdlDialog_treeSetInfo(tree, s.tree.attributes);
    TreeNode* root = mdlTreeModel_getRootNode(model);
    // The caller's list pointer becomes the root's value. It must be set before the callback runs,
    // because the callback gets the root node and can read the pointer from it.
    MSValueDescr user;
    user.SetPointer(s.tree.userList);
    mdlTreeNode_setValue(root, user, false);
    if (s.tree.callback)
        s.tree.callback(m, model, root);
    mdlTreeNode_expand(root);
    mdlDialog_treeSetTreeModelP(tree, model);
}

// Turns the tree shown into the model handed back: the first child of the shown root becomes the
// new root. If the root has no children, the new model keeps its own.
void treeDestroyed(RawItemHdr* tree)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    TreeModel* shown = mdlDialog_treeGetTreeModelP(tree);
    if (!shown)
        return;
    // The result is built while the shown model still exists, because its column count and first
    // child are read from it.
    TreeModel* result = mdlTreeModel_create(mdlTreeModel_getColumnCount(shown));
    if (TreeNode* first = mdlTreeNode_getFirstChild(mdlTreeModel_getRootNode(shown)))
        mdlTreeModel_setRootNode(result, first);
    if (s.tree.model)
        mdlTreeModel_destroy(s.tree.model, true);
    s.tree.model = result;
    // The item lets go of the model before the next line destroys it.
    mdlDialog_treeSetTreeModelP(tree, nullptr);
    mdlTreeModel_destroy(shown, true);
}

// ---- fitting the list -------------------------------------------------------------------

int listRowsShown(RawItemHdr* list)
{
    // The starting values describe an empty range, so if nothing is filled in the result is 0. A
    // range of 3 to 7 gives 5 rows.
    int first = 0;
    int last = -1;
    mdlDialog_listBoxGetDisplayRange(&first, &last, list);
    return std::max(0, last - first + 1);
}

}  // namespace

// ---- publishing ---------------------------------------------------------------------------

void tlDialogMsgBoxHooks_install()
{
    // Must run before a box opens, because the boxes find their hooks through the ids published
    // here.
    TLLIB_DIALOG_MsgBoxState& s = state();
    // Published once; again when the host forgot them (it drops an unloaded
    // task's hooks, and a test process starts the plug-in more than once).
    if (s.kept.hooksPublished && mdlDialog_hookFind(TLDIALOG_HOOK_MSGBOX))
        return;
    const DialogHookInfo hooks[] = {
        {TLDIALOG_HOOK_MSGBOX, reinterpret_cast<void*>(&tlDialogMsgBoxHooks_msgBox)},
        {TLDIALOG_HOOK_MSGBOXITEMS, reinterpret_cast<void*>(&tlDialogMsgBoxHooks_msgBoxItems)},
        {TLDIALOG_HOOK_MSGBOXLIST, reinterpret_cast<void*>(&tlDialogMsgBoxHooks_msgBoxListBox)},
        {TLDIALOG_HOOK_MSGBOXTREE, reinterpret_cast<void*>(&tlDialogMsgBoxHooks_msgBoxTree)},
    };
    // The count must match the array above. The flag is set on success only, so a failed attempt
    // is made again at the next call.
    if (mdlDialog_hookPublish(4, hooks) == SUCCESS)
        s.kept.hooksPublished = true;
}

// ---- hooks -------------------------------------------------------------------------------------

void tlDialogMsgBoxHooks_msgBox(DialogMessage* m)
{
    tlDebug_showDialogMessageFL(__FILE__, __LINE__, m);
    // Taken as understood from the start; the default branch and actionButton take it back so that
    // the host does its own handling.
    m->msgUnderstood = true;
    switch (m->messageType) {
    // The RESIZE and WINDOWMOVING cases below depend on these two interests being asked for when
    // the dialog is created.
    case DIALOG_MESSAGE_CREATE: m->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING; break;
    case DIALOG_MESSAGE_INIT: initDialog(m->db); break;
    case DIALOG_MESSAGE_DESTROY: break;
    case DIALOG_MESSAGE_RESIZE:
        // A size change moves and resizes items, so the whole box is drawn again. A plain shift of
        // the window needs no such redraw.
        if (m->u.resize.corners != WINDOW_CORNER_All)
            m->u.resize.forceCompleteRedraw = true;
        break;
    case DIALOG_MESSAGE_WINDOWMOVING: windowMoving(m); break;
    case DIALOG_MESSAGE_ACTIONBUTTON: actionButton(m); break;
    default: m->msgUnderstood = false; break;
    }
}

// Serves the icon and the buttons. The icon is loaded once all items are created, drawn from the
// state record, and freed on destruction.
void tlDialogMsgBoxHooks_msgBoxItems(DialogItemMessage* m)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    tlDebug_showDialogItemMessageFL(__FILE__, __LINE__, m);
    m->msgUnderstood = true;
    MSDialog* db = m->db;
    RawItemHdr* self = m->dialogItemP->rawItemP;
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (self->id == TLDIALOG_MSGBOX_ITEM_ICON)
            self->attributes &= ~1u;
        break;
    case DITEM_MESSAGE_ALLCREATED:
        if (self->id == TLDIALOG_MSGBOX_ITEM_ICON && s.common.iconId != 0) {
            // An icon still held from an earlier box is freed before the pointer is overwritten.
            freeIcon();
            s.kept.icon = mdlResource_load(nullptr, RTYPE_Icon, s.common.iconId);
        }
        break;
    case DITEM_MESSAGE_DRAW:
        // kept.icon is tested as well as the id, so nothing is drawn when the load failed or the
        // icon has been freed.
        if (self->id == TLDIALOG_MSGBOX_ITEM_ICON && s.common.iconId != 0 && s.kept.icon) {
            int foreground = WINDOW_COLOR_Foreground;
            int background = mdlWindow_backgroundColorGet(db);
            tlDialogItem_drawIcon(db, static_cast<const IconResource*>(s.kept.icon), self, &foreground, &background,
                                  nullptr, 0);
        }
        break;
    // Not limited to the icon item: the first item of this hook to be destroyed frees the icon,
    // and later calls find the pointer null.
    case DITEM_MESSAGE_DESTROY: freeIcon(); break;
    case DITEM_MESSAGE_BUTTON:
        // Acts on the release only. The press goes back to the host as not understood.
        if (m->u.button.buttonTrans != BUTTONTRANS_UP) {
            m->msgUnderstood = false;
        } else if (isPushButtonBox(db->dialogId) && self->id >= TLDIALOG_MSGBOX_ITEM_BUTTON &&
                   self->id < TLDIALOG_MSGBOX_ITEM_BUTTON + 4) {
            // The caller's button: its callback; without one, the host queues
            // the button's command number.
            TLLIB_DIALOG_PushButton* buttons = s.buttons.buttons;
            // The range test above keeps the index within 0 to 3. The callback gets the whole
            // array and not just this record, so it can see the other buttons too.
            TLLIB_DIALOG_PushButton& b = buttons[self->id - TLDIALOG_MSGBOX_ITEM_BUTTON];
            if (b.activate)
                b.activate(m, buttons);
            else
                m->msgUnderstood = false;
        } else if (self->id == TLDIALOG_MSGBOX_ITEM_OK) {
            okPressed(db);
        } else if (self->id == TLDIALOG_MSGBOX_ITEM_CANCEL) {
            // Records the action and closes without reading any item, so the state keeps the
            // values the box opened with.
            mdlDialog_lastActionTypeSet(db, ACTIONBUTTON_CANCEL);
            mdlDialog_closeCommandQueue(db);
        } else {
            m->msgUnderstood = false;
        }
        break;
    default: m->msgUnderstood = false; break;
    }
}

// Serves the list, its selection buttons and the text entry, which is why each case checks which
// item the message is for.
void tlDialogMsgBoxHooks_msgBoxListBox(DialogItemMessage* m)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    // The caller's callback comes before the hook's own work. On CREATE the list has no model yet,
    // on DESTROY the selection is not yet written back, and whatever the callback puts into
    // msgUnderstood is overwritten below.
    if (s.common.listCallback)
        s.common.listCallback(m, s.common.listUserValue);
    m->msgUnderstood = true;
    MSDialog* db = m->db;
    RawItemHdr* self = m->dialogItemP->rawItemP;
    bool isList = self->id == TLDIALOG_MSGBOX_ITEM_LIST && self->itemType == DITEM_ListBox;
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (isList)
            listBoxCreated(db, self);
        break;
    case DITEM_MESSAGE_DESTROY:
        if (isList)
            listBoxDestroyed(self);
        break;
    case DITEM_MESSAGE_BUTTON:
    case DITEM_MESSAGE_ROWBUTTON: {
        if (m->u.button.buttonTrans != BUTTONTRANS_UP)
            break;
        if (isList) {
            // A double click on a row stands for OK, provided the box has an OK button and the
            // caller asked for the selection.
            int ok = itemIndex(db, TLDIALOG_MSGBOX_ITEM_OK, DITEM_PushButton);
            if (m->u.button.clickCount == 2 && ok >= 0 && s.list.selection)
                mdlDialog_pushButtonActivate(db, ok);
            break;
        }
        RawItemHdr* list = item(db, TLDIALOG_MSGBOX_ITEM_LIST, DITEM_ListBox);
        if (self->id == TLDIALOG_MSGBOX_ITEM_SELECTALL)
            tlListBox_selectAll(list);
        else if (self->id == TLDIALOG_MSGBOX_ITEM_SELECTNONE)
            tlListBox_selectNone(list);
        else if (self->id == TLDIALOG_MSGBOX_ITEM_SELECTINVERT)
            tlListBox_selectInvert(list);
        break;
    }
    case DITEM_MESSAGE_INITFOCUS:
        // Puts the focus on the entry, so the user can type at once.
        if (self->id == TLDIALOG_MSGBOX_ITEM_TEXT)
            mdlDialog_focusItemIndexSet(db, self->itemIndex, false);
        break;
    case DITEM_MESSAGE_ALLCREATED:
    case DITEM_MESSAGE_QUERYROW: break;
    default: m->msgUnderstood = false; break;
    }
}

// Serves the tree from creation to destruction and fills branches only when their rows are asked
// for.
void tlDialogMsgBoxHooks_msgBoxTree(DialogItemMessage* m)
{
    TLLIB_DIALOG_MsgBoxState& s = state();
    m->msgUnderstood = true;
    RawItemHdr* self = m->dialogItemP->rawItemP;
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE: treeCreated(m, self); break;
    case DITEM_MESSAGE_QUERYROW:
        if (m->u.queryRow.flag == 1) {
            TreeModel* model = mdlDialog_treeGetTreeModelP(self);
            TreeNode* node = mdlTreeModel_getDisplayRowAtIndex(model, m->u.queryRow.row);
            // Children are fetched on demand. The callback is asked for a node only while its
            // children are not marked as populated, so a filled branch is not filled again.
            if (node && !mdlTreeNode_areChildrenPopulated(node) && s.tree.callback)
                s.tree.callback(m, model, node);
        }
        m->u.queryRow.answer = 0;
        break;
    case DITEM_MESSAGE_DESTROY: treeDestroyed(self); break;
    case DITEM_MESSAGE_BUTTON:
    case DITEM_MESSAGE_ALLCREATED:
    case DITEM_MESSAGE_ROWBUTTON:
    case DITEM_MESSAGE_INITFOCUS: break;
    default: m->msgUnderstood = false; break;
    }
}

// ---- layout ------------------------------------------------------------------------------------

namespace {

// Measures of the layout (dialog coordinates).
constexpr int kResourceWidth = 180;  // the boxes' size in the resource file
constexpr int kResourceHeight = 120;
constexpr int kMessageWidth = 330;
constexpr int kTextBoxMessageWidth = 450;  // the text box's message is wider
constexpr int kMessageTop = 6;             // the header's bottom without a message
constexpr int kMessageMargin = 42;         // below the message, within the header
constexpr int kMaxMessageLines = 20;
constexpr int kUnknownMessageLines = 3;  // when the message's last line cannot be found
constexpr int kMaxFittedWidth = 420;     // a box sized to its message grows up to this
constexpr int kMaxFittedHeight = 480;
constexpr int kIconBottom = 54;          // the header reaches below the icon
constexpr int kRowGap = 12;              // between the header and the first row, and other gaps
constexpr int kChoiceRowHeight = 18;     // a radio button, a toggle, a label or the selection buttons
constexpr int kMinListButtonWidth = 72;  // the column of the caller's buttons beside the list
constexpr int kListButtonPitch = 24;
constexpr int kLabelRoom = 78;  // beside a toggle's or radio button's label: its box and margins
constexpr int kEntryRowHeight = 30;
constexpr int kMinEntryWidth = 150;
constexpr int kMaxEntryWidth = 450;

// One layout: the box, what it shows and the measures found so far.
struct BoxLayout
{
    MSDialog* db = nullptr;
    int id = 0;                          // the box's dialog id
    const Point2d* givenSize = nullptr;  // pixels: the size the user gave; null: sized to the contents
    bool hasMessage = false;
    // Width and height start from the resource size in dialog coordinates, unlike givenSize. Of a
    // box sized to its contents only the width is used in the end; its final height comes from y.
    int width = kResourceWidth;  // the box
    int height = kResourceHeight;
    int messageWidth = kMessageWidth;
    int listButtonWidth = 0;  // the caller's buttons beside the list; 0 without
    int y = 0;                // the top of the next row

    bool given() const { return givenSize != nullptr; }
};

// The layout works in dialog coordinates throughout, so a size given in pixels is converted here
// once. givenSize itself is kept, because placeTree hands it on in pixels.
BoxLayout startLayout(MSDialog* db, const TChar* message, const Point2d* givenSize)
{
    BoxLayout l;
    l.db = db;
    l.id = db->dialogId;
    l.givenSize = givenSize;
    l.hasMessage = !isEmpty(message);
    if (givenSize) {
        l.width = mdlDialog_toDCoord(db, givenSize->x);
        l.height = mdlDialog_toDCoord(db, givenSize->y);
    }
    return l;
}

// The message shows all its lines (up to 20); a box sized to its contents
// grows to hold it. The bottom of the message.
int placeMessage(BoxLayout& l, const TChar* message)
{
    RawItemHdr* messageItem = item(l.db, TLDIALOG_MSGBOX_ITEM_MESSAGE, DITEM_MLText);
    if (!l.hasMessage || !messageItem)
        return kMessageTop;
    // The message is not empty here, so length - 1 is a valid position.
    int length = static_cast<int>(tlTChar_strlen(message));
    int lastLine = mdlDialog_mlTextLineOfPosition(messageItem, length - 1);
    int lines = lastLine < 0 ? kUnknownMessageLines : std::clamp(lastLine + 1, 1, kMaxMessageLines);
    mdlDialog_mlTextSetInfo(messageItem, lines, false);
    if (l.id == TLDIALOG_MSGBOX_TEXTBOX)
        l.messageWidth = kTextBoxMessageWidth;
    // placeList sets this width in the list boxes, once the width of the list is known.
    if (!isListBox(l.id))
        resizeWidth(l.db, TLDIALOG_MSGBOX_ITEM_MESSAGE, DITEM_MLText, l.messageWidth);
    mdlDialog_mlTextSetTopLine(messageItem, 0);
    // Read after the number of lines has been set, so that it counts the item's new height.
    int bottom = heightOf(messageItem) + kMessageMargin;
    if (!l.given()) {
        // The usual message width of 330 asks for 378; the text box's 450 asks for 498 and is held
        // at 420. A message that ends at 100 makes the height 160.
        l.width = std::min(std::max(l.width, l.messageWidth + 48), kMaxFittedWidth);
        l.height = std::min(std::max(l.height, bottom + 60), kMaxFittedHeight);
    }
    return bottom;
}

// The message and the icon: the rows start below both.
void placeHeader(BoxLayout& l, const TChar* message)
{
    int headerBottom = placeMessage(l, message);
    if (state().common.iconId != 0)
        headerBottom = std::max(headerBottom, kIconBottom);
    // Without message and icon the rows start at 6 + 12 = 18, with an icon alone at 54 + 12 = 66.
    l.y = headerBottom + kRowGap;
}

// Radio buttons and toggles with a label, one row each.
void placeChoiceRows(BoxLayout& l)
{
    const auto& s = state();
    if (l.id == TLDIALOG_MSGBOX_RADIO) {
        // An empty label takes no room: with labels 1 and 3 set, the third button stands directly
        // below the first.
        for (int i = 0; i < 4; ++i) {
            if (isEmpty(s.radio.labels[i]))
                continue;
            moveRow(l.db, TLDIALOG_MSGBOX_ITEM_RADIO + i, DITEM_RadioButton, l.y);
            l.y += kChoiceRowHeight;
        }
    }
    // Boxes without toggle items skip this part. Where a toggle row is wanted, placeToggleRow
    // moves the first toggle again later, and that position is the one that stays.
    if (item(l.db, TLDIALOG_MSGBOX_ITEM_TOGGLE, DITEM_ToggleButton)) {
        for (int k = 0; k < 4; ++k) {
            if (isEmpty(s.toggles.labels[k]))
                continue;
            moveRow(l.db, TLDIALOG_MSGBOX_ITEM_TOGGLE + k, DITEM_ToggleButton, l.y);
            l.y += kChoiceRowHeight;
        }
    }
}

// The caller's buttons in a column right of the list, as wide as the widest
// label; the list's width is what is left of it.
int placeListButtons(BoxLayout& l, int listWidth)
{
    const TLLIB_DIALOG_PushButton* buttons = state().list.buttons;
    int run = buttonRun(buttons);
    if (run == 0) {
        // Without buttons the list keeps its full width, and the box grows to hold it with 24 to
        // spare.
        if (!l.given())
            l.width = std::max(l.width, listWidth + 24);
        return listWidth;
    }
    l.listButtonWidth = kMinListButtonWidth;
    for (int k = 0; k < run; ++k)
        l.listButtonWidth = std::max(l.listButtonWidth, textWidth(l.db, buttons[k].label));
    // The button column and 36 units around it come off the list. A width of 300 with 72 wide
    // buttons leaves 192, puts the buttons at x 240 and asks for a box of 300.
    listWidth -= l.listButtonWidth + 36;
    for (int k = 0; k < run; ++k)
        placeWide(l.db, TLDIALOG_MSGBOX_ITEM_BUTTON + k, DITEM_PushButton, listWidth + 48, l.y + kListButtonPitch * k,
                  l.listButtonWidth);
    if (!l.given())
        l.width = std::max(l.width, listWidth + l.listButtonWidth + 36);
    return listWidth;
}

// All, None and Invert under a list that selects more than one row.
void placeSelectionButtons(BoxLayout& l, RawItemHdr* list, int listWidth)
{
    // Returns before y is moved, so a list that selects a single row leaves no gap.
    if (!multiRowSelection(state().list.attributes))
        return;
    moveXY(l.db, TLDIALOG_MSGBOX_ITEM_SELECTALL, DITEM_PushButton, list->extent.origin.x, l.y);
    // None stands in the middle and Invert at the right end: a list width of 240 puts them at 102
    // and 198.
    moveXY(l.db, TLDIALOG_MSGBOX_ITEM_SELECTNONE, DITEM_PushButton, 6 + listWidth / 2 - 24, l.y);
    moveXY(l.db, TLDIALOG_MSGBOX_ITEM_SELECTINVERT, DITEM_PushButton, 6 + listWidth - 48, l.y);
    l.y += kChoiceRowHeight;
}

// The list with its label, column titles and buttons: the message takes the
// list's width (within 210 to 480), the list is centred and fitted into the
// box's height.
void placeList(BoxLayout& l, bool okCancelRow)
{
    const auto& s = state();
    RawItemHdr* list = item(l.db, TLDIALOG_MSGBOX_ITEM_LIST, DITEM_ListBox);
    if (!isListBox(l.id) || !s.list.model || !list)
        return;
    // Titles and label take their room from y before the list is placed at it.
    if (!isEmpty(s.list.columnTitles))
        l.y += kRowGap;
    if (!isEmpty(s.list.label))
        l.y += kChoiceRowHeight;
    // In a box of given size the list follows the box. Otherwise it starts from the item's own
    // width, which listBoxCreated may have set from the column widths.
    int listWidth = placeListButtons(l, l.given() ? l.width - 24 : widthOf(list));
    // A list width of 300 gives the message 267; 200 is raised to 210 and 600 is held at 480.
    l.messageWidth = std::min(std::max(listWidth - 33, 210), 480);
    resizeWidth(l.db, TLDIALOG_MSGBOX_ITEM_MESSAGE, DITEM_MLText, l.messageWidth);
    // List and button column are centred together, hence the half button width: box 300, list 192
    // and buttons 72 give x 18.
    moveXY(l.db, TLDIALOG_MSGBOX_ITEM_LIST, DITEM_ListBox, l.width / 2 - listWidth / 2 - l.listButtonWidth / 2, l.y);
    // The part of the box's height that the list may not use: 138 with a message and the OK/Cancel
    // row, 54 with neither.
    int reservedHeight = 90 + (okCancelRow ? 36 : 0) + (l.hasMessage ? 12 : -36);
    tlDialogMsgBoxHooks_fitListBox(l.db, l.width, l.height, l.listButtonWidth + 36, reservedHeight);
    // The fit changes the number of rows, so the height is read only after it.
    l.y += heightOf(list) + 6;
    placeSelectionButtons(l, list, listWidth);
}

// The text box's entry: as wide as its text (at least 150) beside its label.
void placeTextEntry(BoxLayout& l)
{
    const auto& s = state();
    if (l.id != TLDIALOG_MSGBOX_TEXTBOX || isEmpty(s.text.label))
        return;
    int labelWidth = textWidth(l.db, s.text.label);
    int entryWidth = std::max(textWidth(l.db, s.text.text), kMinEntryWidth);
    if (s.text.text[0]) {
        entryWidth += 30;
        // With a label of 60 and a text of 400 the entry asks for 430. A box of 420 is too narrow
        // for that and grows to 430 + 60 + 36 = 526. A box of given size cannot grow, so there the
        // entry shrinks instead, down to 24 at the least.
        if (l.width < entryWidth + labelWidth) {
            entryWidth = std::min(entryWidth, kMaxEntryWidth);
            if (l.given())
                entryWidth = std::max(24, l.width - labelWidth - 36);
            else
                l.width = entryWidth + labelWidth + 36;
        }
    } else {
        // An empty entry goes by the message: with a message width of 450 and a label of 60 it
        // gets 402 - 60 - 30 = 312, and the box becomes 408 wide.
        entryWidth =
            l.given() ? l.width - labelWidth - 36 : std::max(l.messageWidth - 48, kMinEntryWidth) - labelWidth - 30;
        if (!l.given())
            l.width = entryWidth + labelWidth + 36;
    }
    // The entry never starts left of its label plus 18, since the label stands before it.
    int x = std::max(labelWidth + 18, l.width / 2 - entryWidth / 2 - labelWidth + 30);
    placeWide(l.db, TLDIALOG_MSGBOX_ITEM_TEXT, DITEM_Text, x, l.y, entryWidth);
    l.y += kEntryRowHeight;
}

// The tree: 12 units a shown row (60 to 600), or the height given.
void placeTree(BoxLayout& l)
{
    if (l.id != TLDIALOG_MSGBOX_TREE || !item(l.db, TLDIALOG_MSGBOX_ITEM_TREE, DITEM_Tree))
        return;
    moveXY(l.db, TLDIALOG_MSGBOX_ITEM_TREE, DITEM_Tree, 12, l.y);
    // 3 rows give 36, raised to 60; 20 rows give 240; 80 rows are held at 600. fitTree then sizes
    // the item from the box.
    int height = l.given() ? l.height : std::clamp(12 * mdlTreeModel_getDisplayRowCount(state().tree.model), 60, 600);
    resizeHeight(l.db, TLDIALOG_MSGBOX_ITEM_TREE, DITEM_Tree, height);
    // fitTree expects pixels. A given size is in pixels already, while the box's own measures are
    // converted.
    int widthPx = l.given() ? l.givenSize->x : mdlDialog_toPixels(l.db, l.width);
    int heightPx = l.given() ? l.givenSize->y : mdlDialog_toPixels(l.db, l.height);
    tlDialogMsgBoxHooks_fitTree(l.db, widthPx, heightPx, 12, 48);
    // Read from the item after the fit, so the next row starts below the tree as it now stands.
    l.y += heightOf(item(l.db, TLDIALOG_MSGBOX_ITEM_TREE, DITEM_Tree));
}

// The first toggle on a row of its own, set apart from radio buttons, other
// toggles and the list.
void placeToggleRow(BoxLayout& l)
{
    const auto& s = state();
    // These tests go by the labels and the model in the state record, and not by the dialog id.
    bool anyRadio = false;
    for (int i = 0; i < 4; ++i)
        anyRadio = anyRadio || !isEmpty(s.radio.labels[i]);
    if (anyRadio || !isEmpty(s.toggles.labels[1]))
        l.y += 36;
    if (s.list.model)
        l.y += kChoiceRowHeight;
    moveRow(l.db, TLDIALOG_MSGBOX_ITEM_TOGGLE, DITEM_ToggleButton, l.y);
    l.y += kRowGap;
}

// The separator and the OK/Cancel row: never above what is laid out
// already. A box without the row keeps its separator above the caller's
// buttons, or hides it.
void placeOkCancelRow(BoxLayout& l, bool okCancelRow)
{
    if (okCancelRow) {
        // Puts the row near the bottom of a tall box: with height 120 a y of 40 becomes 60, while
        // a y of 200 stays.
        l.y = std::max(l.y, l.height - 60);
        if (item(l.db, ID_SEPARATOR, DITEM_Separator)) {
            l.y += 24;
            moveRow(l.db, ID_SEPARATOR, DITEM_Separator, l.y);
        }
        if (item(l.db, TLDIALOG_MSGBOX_ITEM_OK, DITEM_PushButton)) {
            l.y += kRowGap;
            moveRow(l.db, TLDIALOG_MSGBOX_ITEM_OK, DITEM_PushButton, l.y);
            l.y += 60;
        }
    } else if (!isEmpty(callerButtons(l.id)[0].label)) {
        moveRow(l.db, ID_SEPARATOR, DITEM_Separator, l.y);
    } else {
        tlDialog_itemVisible(l.db, ID_SEPARATOR, DITEM_Separator, false);
        // The hidden separator needs no room, so what follows moves up by 24.
        l.y -= 24;
    }
}

// A box sized to its contents is wide enough for the labels of its toggles
// and radio buttons.
void widenForLabels(BoxLayout& l)
{
    const auto& s = state();
    // Only ever widens: a label 150 wide asks for 228. An empty label measures 0 and asks for no
    // more than 78.
    auto widenFor = [&](const TChar* label) { l.width = std::max(l.width, textWidth(l.db, label) + kLabelRoom); };
    if (l.id == TLDIALOG_MSGBOX_TOGGLES && !isEmpty(s.toggles.labels[0]))
        for (int k = 1; k < 4; ++k)
            widenFor(s.toggles.labels[k]);
    if (l.id == TLDIALOG_MSGBOX_RADIO && !isEmpty(s.radio.labels[0]))
        for (int i = 0; i < 4; ++i)
            widenFor(s.radio.labels[i]);
    if (!isEmpty(s.toggles.labels[0]))
        widenFor(s.toggles.labels[0]);
}

// The caller's buttons of a push-button box, each its label's width plus 30.
struct CallerButtonRow
{
    std::vector<int> ids;  // a missing button's move goes to an id no item has (the fourth: Cancel)
    std::vector<int> widths;
    int lastX = 18;  // the last button placed, for Cancel after it
    int lastWidth = 0;
};

CallerButtonRow measureCallerButtons(const BoxLayout& l, int run)
{
    static const int substitutes[4] = {-7, -8, -9, TLDIALOG_MSGBOX_ITEM_CANCEL};
    CallerButtonRow row;
    for (int k = 0; k < run; ++k) {
        row.ids.push_back(item(l.db, TLDIALOG_MSGBOX_ITEM_BUTTON + k, DITEM_PushButton)
                              ? TLDIALOG_MSGBOX_ITEM_BUTTON + k
                              : substitutes[k]);
        // The 30 are the button's margin around its label: a label of 42 gives 72. The order
        // matches ids, so both vectors share one index.
        row.widths.push_back(textWidth(l.db, state().buttons.buttons[k].label) + 30);
    }
    return row;
}

// Without a message the buttons stand in a column, all as wide as the
// widest, and the box is as wide as the column.
void placeButtonColumn(BoxLayout& l, CallerButtonRow& row)
{
    // Widths of 60 and 90 make both buttons 90 wide, 30 apart, in a box of 114.
    int widest = 48;
    for (int w : row.widths)
        widest = std::max(widest, w);
    int run = static_cast<int>(row.ids.size());
    for (int k = 0; k < run; ++k)
        placeWide(l.db, row.ids[static_cast<size_t>(k)], DITEM_PushButton, 18, l.y + 30 * k, widest);
    // back() needs at least one button. placeCallerButtons has already returned when the first
    // label is empty, so there is one.
    row.lastWidth = row.widths.back();
    // Leaves y at the top of the last button, the line on which Cancel is placed.
    l.y += 30 * (run - 1);
    if (!l.given())
        l.width = widest + 24;
}

// Under a message the buttons (and Cancel) stand in a row; the box is wide
// enough for the row and the message.
void placeButtonRow(BoxLayout& l, CallerButtonRow& row, bool withCancel, int cancelWidth)
{
    int x = 18;
    int sum = 0;
    for (size_t k = 0; k < row.ids.size(); ++k) {
        // A button is drawn 6 wider than measured while the next one starts 18 further on, so 12
        // stay free: a first width of 72 covers 18 to 96, and the second button starts at 108.
        placeWide(l.db, row.ids[k], DITEM_PushButton, x, l.y, row.widths[k] + 6);
        row.lastX = x;
        row.lastWidth = row.widths[k];
        sum += row.widths[k];
        x += row.widths[k] + 18;
    }
    int count = static_cast<int>(row.ids.size()) + (withCancel ? 1 : 0);
    if (withCancel)
        sum += cancelWidth;
    // Widths of 72 and 90 without Cancel ask for 162 + 18 + 48 = 228, but a message width of 330
    // asks for 390 and wins.
    if (!l.given())
        l.width = std::max({l.width, sum + 18 * (count - 1) + 48, l.messageWidth + 60});
}

void placeCallerButtons(BoxLayout& l, bool okCancelRow)
{
    const TLLIB_DIALOG_PushButton* buttons = state().buttons.buttons;
    if (isEmpty(buttons[0].label))
        return;
    // Both are needed: the box must want the row and must have a Cancel item.
    bool withCancel = okCancelRow && item(l.db, TLDIALOG_MSGBOX_ITEM_CANCEL, DITEM_PushButton);
    l.y += withCancel ? 24 : kRowGap;
    CallerButtonRow row = measureCallerButtons(l, buttonRun(buttons));
    int cancelWidth = textWidth(l.db, u"Cancel") + 24;
    if (l.hasMessage)
        placeButtonRow(l, row, withCancel, cancelWidth);
    else
        placeButtonColumn(l, row);
    if (withCancel)
        placeWide(l.db, TLDIALOG_MSGBOX_ITEM_CANCEL, DITEM_PushButton, row.lastX + row.lastWidth + 18, l.y,
                  cancelWidth + 6);
    l.y += 6;
}

// The other boxes: the separator, OK at the left and Cancel at the right.
void placeClosingButtons(BoxLayout& l)
{
    // Called after placeOkCancelRow, so these moves decide where the separator and OK end up.
    moveRow(l.db, ID_SEPARATOR, DITEM_Separator, l.y);
    l.y += 24;
    moveRow(l.db, TLDIALOG_MSGBOX_ITEM_OK, DITEM_PushButton, l.y);
    // Cancel is tied to the right edge, so l.width must be final by now.
    moveXY(l.db, TLDIALOG_MSGBOX_ITEM_CANCEL, DITEM_PushButton, l.width - 78, l.y);
}

}  // namespace

// The steps run from top to bottom of the box, each starting at the y that the one before left, so
// changing their order changes the box. Used when a box opens and again on every resize step, it
// moves items and does not touch their values.
void tlDialogMsgBoxHooks_layout(MSDialog* db, const TChar* message, bool toggleRow, bool okCancelRow,
                                const Point2d* givenSize)
{
    if (!db)
        return;
    BoxLayout l = startLayout(db, message, givenSize);
    placeHeader(l, message);
    placeChoiceRows(l);
    placeList(l, okCancelRow);
    placeTextEntry(l);
    placeTree(l);
    if (toggleRow)
        placeToggleRow(l);
    placeOkCancelRow(l, okCancelRow);
    // Has to come before the closing buttons, because Cancel is placed from the box's right edge.
    // A given width is never changed.
    if (!l.given())
        widenForLabels(l);
    if (isPushButtonBox(l.id))
        placeCallerButtons(l, okCancelRow);
    else
        placeClosingButtons(l);
    // Only a box sized to its contents sets its own size: the last row plus 36, converted to
    // pixels. With a given size the window already has it.
    if (!l.given())
        tlDialog_setSize(db, mdlDialog_toPixels(db, l.width), mdlDialog_toPixels(db, l.y + 36));
}

// Width and height are dialog coordinates here, unlike in fitTree. The number of rows is set
// first, then the columns get either even widths or shares by their contents.
void tlDialogMsgBoxHooks_fitListBox(MSDialog* db, int width, int height, int reservedWidth, int reservedHeight)
{
    RawItemHdr* list = item(db, TLDIALOG_MSGBOX_ITEM_LIST, DITEM_ListBox);
    if (!list)
        return;
    int AW = width - reservedWidth - 12;
    resizeWidth(db, TLDIALOG_MSGBOX_ITEM_LIST, DITEM_ListBox, AW);
    int N = std::max(1, mdlDialog_listBoxGetNColumns(list));
    // DW is the even share of a column: width 300 with 36 reserved gives AW 252, and three columns
    // get 228 / 3 = 76 each.
    int DW = (AW - 24) / N;

    double rowHeight = 1.17 * mdlDialog_toDCoord(db, mdlDialog_fontHeight(db));
    // Only whole rows count: 162 units at a row height of 12 give 13. If nothing is left the list
    // still gets one row.
    int visible = static_cast<int>((height - reservedHeight) / rowHeight);
    // The attributes are read and handed back unchanged, so that the call sets just the number of
    // rows.
    UInt32 attributes = 0;
    mdlDialog_listBoxGetInfo(&attributes, nullptr, list);
    mdlDialog_listBoxSetInfo(list, attributes, std::max(1, visible), false);

    // Columns beyond the 64th are not measured. They keep width 0 and so count as narrow when the
    // space is shared out.
    const int measured = std::min(N, 64);
    std::vector<int> widths(static_cast<size_t>(N), 0);
    bool share = false;
    if (N > 1) {
        // Measures as many rows as the list shows, from the model's first row on, so the cost does
        // not grow with the length of the list.
        int R = listRowsShown(list);
        ListModel* model = mdlDialog_listBoxGetListModelP(list);
        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < measured; ++c) {
                ListCell* cell = mdlListModel_getCellAtIndexes(model, r, c);
                if (!cell)
                    break;
                const WChar* text = nullptr;
                mdlListCell_getDisplayText(cell, &text);
                widths[static_cast<size_t>(c)] +=
                    textWidth(db, text) + mdlDialog_toDCoord(db, mdlListCell_getPixelIndent(cell)) + 12;
            }
        }
        int averageSum = 0;
        for (int c = 0; c < measured; ++c) {
            int& w = widths[static_cast<size_t>(c)];
            // Sums become averages. With no rows the sums are 0 and the division must be skipped;
            // the columns then go by their titles.
            if (R > 0)
                w /= R;
            averageSum += w;
            const WChar* title = nullptr;
            mdlDialog_listBoxGetColInfo(nullptr, &title, list, c);
            w = std::max(w, textWidth(db, title));
        }
        bool wide = false;
        for (int w : widths)
            wide = wide || w > DW;
        // Shares are needed when a column wants more than DW or the averages together exceed the
        // list. If neither holds, the widths are cleared and each column gets DW.
        share = wide || averageSum > AW;
    }
    if (share) {
        // Narrow columns give what they do not use to the K others. With DW 76 and widths 40, 60
        // and 120, spare is 36 + 16 = 52 and K is 1.
        int spare = 0;
        int K = 0;
        for (int w : widths) {
            if (w < DW)
                spare += DW - w;
            else
                ++K;
        }
        // Nobody to receive or nothing to give: clearing the widths makes all columns DW again.
        if (K == 0 || spare == 0) {
            std::fill(widths.begin(), widths.end(), 0);
        } else {
            while (spare > 0 && K > 0) {
                bool handled = false;
                for (int& w : widths) {
                    if (spare <= 0 || K <= 0)
                        break;
                    if (w <= DW)
                        continue;
                    int part = spare / K;
                    // A column gets DW plus its part of the spare room or, if it needs less, keeps
                    // its width and leaves the rest to the others. With 52 to give, 120 stays and
                    // leaves 44, while 300 would be cut to 128.
                    if (w > DW + part) {
                        w = DW + part;
                        spare -= part;
                    } else {
                        spare -= DW + part - w;
                    }
                    --K;
                    handled = true;
                }
                // Each handled column lowers K, and a pass that handles none stops here, so the
                // loop comes to an end.
                if (!handled)
                    break;
            }
            int sum = 0;
            for (int w : widths)
                sum += w;
            // What is left goes to all columns alike, rounded down: 40, 60 and 120 in 252 leave 8,
            // which gives 2 each and ends at 42, 62 and 122.
            int extra = (AW - sum - 24) / N;
            for (int& w : widths)
                w += extra;
        }
    } else {
        std::fill(widths.begin(), widths.end(), 0);
    }
    for (int c = 0; c < N; ++c) {
        int w = widths[static_cast<size_t>(c)];
        const WChar* title = nullptr;
        mdlDialog_listBoxGetColInfo(nullptr, &title, list, c);
        // The title pointer comes from the list itself, so the text is copied before the call that
        // sets this column again.
        WString keep(title ? title : u"");
        mdlDialog_listBoxSetColInfo(list, c, w ? w : DW, keep.c_str(), false);
    }
    mdlDialog_listBoxNRowsChanged(list);
}

// Takes the box's size in pixels. The reserved measures are dialog coordinates and come on top of
// the fixed 12 and 48.
void tlDialogMsgBoxHooks_fitTree(MSDialog* db, int width, int height, int reservedWidth, int reservedHeight)
{
    RawItemHdr* tree = item(db, TLDIALOG_MSGBOX_ITEM_TREE, DITEM_Tree);
    if (!tree)
        return;
    int W = mdlDialog_toDCoord(db, width);
    int H = mdlDialog_toDCoord(db, height);
    // The tree keeps its origin and only its far edges follow the box: with W 400, x 12 and 12
    // reserved it becomes 364 wide.
    short w = static_cast<short>(W - tree->extent.origin.x - reservedWidth - 12);
    short h = static_cast<short>(H - tree->extent.origin.y - reservedHeight - 48);
    tlDialog_itemResize(db, TLDIALOG_MSGBOX_ITEM_TREE, DITEM_Tree, &w, &h);
}

// Fits the tree to a box size in pixels and ties the closing row to the bottom edge: with H 400
// the separator goes to 340 and the buttons to 352. The tree is fitted with 156 reserved, which
// keeps it above that row.
void tlDialogMsgBoxHooks_resizeTreeBox(MSDialog* db, int width, int height)
{
    if (!db)
        return;
    tlDialogMsgBoxHooks_fitTree(db, width, height, 24, 156);
    int W = mdlDialog_toDCoord(db, width);
    int H = mdlDialog_toDCoord(db, height);
    moveRow(db, ID_SEPARATOR, DITEM_Separator, H - 60);
    moveRow(db, TLDIALOG_MSGBOX_ITEM_OK, DITEM_PushButton, H - 48);
    moveXY(db, TLDIALOG_MSGBOX_ITEM_CANCEL, DITEM_PushButton, W - 78, H - 48);
}
