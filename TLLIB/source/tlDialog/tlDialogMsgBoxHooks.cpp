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
#include "tlListBox.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlString.h"
#include "tlTChar.h"

namespace {

TLLIB_DIALOG_MsgBoxState& S = g_tlDialogMsgBoxState;

constexpr int ID_MESSAGE = 59300;
constexpr int ID_ICON = 59500;
constexpr int ID_SEPARATOR = 0;
constexpr int ID_RADIO = 59400;
constexpr int ID_TOGGLE = 59600;
constexpr int ID_TEXT = 59700;
constexpr int ID_LIST = 59800;
constexpr int ID_OK = 60000;
constexpr int ID_CANCEL = 60001;
constexpr int ID_SELECTALL = 60002;
constexpr int ID_SELECTNONE = 60003;
constexpr int ID_SELECTINVERT = 60004;
constexpr int ID_BUTTON = 60005;
constexpr int ID_TREE = 60009;

constexpr int kMinBoxSize = 240;   // dialog coordinates

bool isEmpty(const TChar* text) { return !text || !*text; }

RawItemHdr* item(MSDialog* db, int id, int type)
{
    DialogItem* i = mdlDialog_itemGetByTypeAndId(db, type, id, 0);
    return i ? i->rawItemP : nullptr;
}

int itemIndex(MSDialog* db, int id, int type)
{
    DialogItem* i = mdlDialog_itemGetByTypeAndId(db, type, id, 0);
    return i ? i->itemIndex : -1;
}

int widthOf(RawItemHdr* i) { return i->extent.corner.x - i->extent.origin.x; }
int heightOf(RawItemHdr* i) { return i->extent.corner.y - i->extent.origin.y; }

// Item moves in dialog coordinates (a missing item is passed over).
void moveTo(MSDialog* db, int id, int type, const int* x, const int* y)
{
    short sx = static_cast<short>(x ? *x : 0);
    short sy = static_cast<short>(y ? *y : 0);
    tlDialog_itemMove(db, id, type, x ? &sx : nullptr, y ? &sy : nullptr);
}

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
    return mdlDialog_toDCoord(db, mdlDialog_stringWidth(db, text ? text : u""));
}

bool isListBox(int dialogId)
{
    return dialogId == TLDIALOG_MSGBOX_LISTSELECT || dialogId == TLDIALOG_MSGBOX_LISTNONMODAL ||
           dialogId == TLDIALOG_MSGBOX_LISTEDIT;
}

bool isPushButtonBox(int dialogId)
{
    return dialogId == TLDIALOG_MSGBOX_NONMODAL || dialogId == TLDIALOG_MSGBOX_PUSHBUTTONS;
}

// The caller's buttons of the box: the list section's in the list boxes,
// the buttons section's elsewhere.
TLLIB_DIALOG_PushButton* callerButtons(int dialogId)
{
    if (dialogId == TLDIALOG_MSGBOX_LISTNONMODAL || dialogId == TLDIALOG_MSGBOX_LISTEDIT)
        return S.list.buttons;
    return S.buttons.buttons;
}

// The number of non-empty labels from the first one on.
int buttonRun(const TLLIB_DIALOG_PushButton* buttons)
{
    int n = 0;
    while (n < 4 && !isEmpty(buttons[n].label))
        ++n;
    return n;
}

bool toggleRowWanted(int dialogId)
{
    return !isEmpty(S.toggles.labels[0]) && dialogId != TLDIALOG_MSGBOX_LISTNONMODAL;
}

bool okCancelRowWanted(int dialogId)
{
    return dialogId != TLDIALOG_MSGBOX_NONMODAL && dialogId != TLDIALOG_MSGBOX_LISTNONMODAL;
}

void columnTitle(TChar* out, int column)
{
    out[0] = 0;
    if (isEmpty(S.list.columnTitles))
        return;
    std::u16string entry(static_cast<size_t>(static_cast<int>(tlTChar_strlen(S.list.columnTitles))) + 1, u'\0');
    if (tlStringAsList_getEntryToken(entry.data(), S.list.columnTitles, u",", u"\"", column) != TLLIB_SUCCESS)
        return;
    // The first token of the entry, without blanks around it.
    std::u16string text(entry.c_str());
    size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return;
    size_t last = text.find_first_of(u" \t", first);
    text = text.substr(first, last == std::u16string::npos ? std::u16string::npos : last - first);
    tlString_copyN(out, text.c_str(), TLDIALOG_MSGBOX_TEXT - 1);
}

int columnWidth(const int* widths, int column) { return widths ? (widths[column] & 0xFFFF) : -1; }

// ---- dialog hook --------------------------------------------------------------------------

void raiseKeptSize(MSDialog* db)
{
    int least = mdlDialog_toPixels(db, kMinBoxSize);
    S.kept.width = std::max(S.kept.width, least);
    S.kept.height = std::max(S.kept.height, least);
}

void initDialog(MSDialog* db)
{
    int id = db->dialogId;
    if (!isEmpty(S.common.title))
        mdlWindow_titleSet(db, S.common.title);
    if (!isEmpty(S.common.message))
        tlDialog_setMLText(db, ID_MESSAGE, S.common.message);
    else
        tlDialog_itemVisible(db, ID_MESSAGE, DITEM_MLText, false);

    if (id == TLDIALOG_MSGBOX_TOGGLES) {
        tlDialogMsgBoxHooks_layout(db, S.common.message, false, true, nullptr);
        for (int k = 0; k < 4; ++k)
            tlDialog_itemSetValueInt(S.toggles.states[k], db, ID_TOGGLE + k, DITEM_ToggleButton);
    } else {
        raiseKeptSize(db);
        Point2d kept{S.kept.width, S.kept.height};
        tlDialogMsgBoxHooks_layout(db, S.common.message, toggleRowWanted(id), okCancelRowWanted(id),
                                   id == TLDIALOG_MSGBOX_TREE ? &kept : nullptr);
        tlDialog_itemSetValueInt(S.toggles.states[0], db, ID_TOGGLE, DITEM_ToggleButton);
        if (id == TLDIALOG_MSGBOX_RADIO) {
            for (int i = 0; i < 4; ++i) {
                tlDialog_itemSetValueInt(S.radio.chosen == i ? 1 : 0, db, ID_RADIO + i, DITEM_RadioButton);
                tlDialog_itemSetLabel(db, DITEM_RadioButton, ID_RADIO + i, S.radio.labels[i]);
                if (isEmpty(S.radio.labels[i]))
                    tlDialog_itemVisible(db, ID_RADIO + i, DITEM_RadioButton, false);
            }
        }
        if (id == TLDIALOG_MSGBOX_TEXTBOX)
            tlDialog_itemSetValueChar(S.text.text, db, ID_TEXT, DITEM_Text);
    }

    // Every box.
    if (!isEmpty(S.text.label)) {
        DialogItem* text = tlDialog_itemSetLabel(db, DITEM_Text, ID_TEXT, S.text.label);
        if (text)
            mdlDialog_textSetInfo(text->rawItemP, S.text.minimum, S.text.maximum, S.text.displayFormat,
                                  S.text.internalFormat, -1, true);
    } else {
        tlDialog_itemVisible(db, ID_TEXT, DITEM_Text, false);
    }
    bool run = true;
    for (int k = 0; k < 4; ++k) {
        run = run && !isEmpty(S.toggles.labels[k]);
        if (run)
            tlDialog_itemSetLabel(db, DITEM_ToggleButton, ID_TOGGLE + k, S.toggles.labels[k]);
        else
            tlDialog_itemVisible(db, ID_TOGGLE + k, DITEM_ToggleButton, false);
    }
    if (S.common.iconId == 0)
        tlDialog_itemVisible(db, ID_ICON, DITEM_Generic, false);
    bool selectionButtons = (S.list.attributes & 0xC) != 0;
    for (int b = ID_SELECTALL; b <= ID_SELECTINVERT; ++b)
        tlDialog_itemVisible(db, b, DITEM_PushButton, selectionButtons);
    if (!isEmpty(S.list.label))
        tlDialog_itemSetLabel(db, DITEM_ListBox, ID_LIST, S.list.label);

    // The caller's buttons.
    if (id == TLDIALOG_MSGBOX_LISTNONMODAL || id == TLDIALOG_MSGBOX_LISTEDIT || isPushButtonBox(id)) {
        // The buttons shown are the run of labels from the first: an empty
        // label hides its button and those after it, as the layout places them.
        TLLIB_DIALOG_PushButton* buttons = callerButtons(id);
        int run = buttonRun(buttons);
        for (int k = 0; k < 4; ++k) {
            RawItemHdr* button = item(db, ID_BUTTON + k, DITEM_PushButton);
            if (!button)
                continue;
            if (k >= run) {
                tlDialog_itemVisible(db, ID_BUTTON + k, DITEM_PushButton, false);
                continue;
            }
            tlDialog_itemSetLabel(db, DITEM_PushButton, ID_BUTTON + k, buttons[k].label);
            mdlDialog_pushButtonSetInfo(button, buttons[k].commandNumber, buttons[k].commandValue, true);
            int kind = 0;
            tlDialog_pushButtonSetIcon(button, &kind, buttons[k].iconType, buttons[k].iconId, buttons[k].iconOwner);
        }
        if (isPushButtonBox(id) && isEmpty(S.common.message))
            tlDialog_itemVisible(db, ID_SEPARATOR, DITEM_Separator, false);
    }
}

void windowMoving(DialogMessage* m)
{
    MSDialog* db = m->db;
    auto& w = m->u.windowMoving;
    if (w.whichCorners == WINDOW_CORNER_All || !(db->attributes & DIALOGATTR_GROWABLE))
        return;
    int least = mdlDialog_toPixels(db, kMinBoxSize);
    w.newWidth = std::max(w.newWidth, least);
    w.newHeight = std::max(w.newHeight, least);
    S.kept.width = w.newWidth;
    S.kept.height = w.newHeight;
    Point2d size{w.newWidth, w.newHeight};
    tlDialogMsgBoxHooks_layout(db, S.common.message, toggleRowWanted(db->dialogId), okCancelRowWanted(db->dialogId),
                               &size);
    w.handled = true;
}

// ---- item hooks ----------------------------------------------------------------------------

void freeIcon()
{
    if (S.kept.icon) {
        mdlResource_free(S.kept.icon);
        S.kept.icon = nullptr;
    }
}

void okPressed(MSDialog* db)
{
    int id = db->dialogId;
    tlDialog_itemGetValueChar(S.text.text, TLDIALOG_MSGBOX_ENTRY - 1, db, ID_TEXT, DITEM_Text);
    if (id >= TLDIALOG_MSGBOX_RADIO && id <= TLDIALOG_MSGBOX_TOGGLES)
        tlDialog_itemGetValueInt(&S.toggles.states[0], db, ID_TOGGLE, DITEM_ToggleButton);
    if (id == TLDIALOG_MSGBOX_TOGGLES)
        for (int k = 1; k < 4; ++k)
            tlDialog_itemGetValueInt(&S.toggles.states[k], db, ID_TOGGLE + k, DITEM_ToggleButton);
    if (id == TLDIALOG_MSGBOX_RADIO) {
        for (int i = 0; i < 4; ++i) {
            int on = 0;
            if (tlDialog_itemGetValueInt(&on, db, ID_RADIO + i, DITEM_RadioButton) == 0 && on) {
                S.radio.chosen = i;
                break;
            }
        }
    }
    mdlDialog_lastActionTypeSet(db, ACTIONBUTTON_OK);
    mdlDialog_closeCommandQueue(db);
}

void listBoxCreated(MSDialog* db, RawItemHdr* list)
{
    ListModel* copy = mdlListModel_copy(S.list.model);
    mdlDialog_listBoxSetListModelP(list, copy, S.list.columnCount);
    bool noSelection = !S.list.selection || !*S.list.selection;
    if (noSelection && !(S.list.attributes & 0xC)) {
        mdlDialog_listBoxSelectCells(list, 0, -1, -1, -1, false, false);
        mdlDialog_listBoxSetTopRowRedraw(list, 0, false);
    }
    UInt32 attributes = 0;
    int rows = 0;
    mdlDialog_listBoxGetInfo(&attributes, &rows, list);
    mdlDialog_listBoxSetInfo(list, S.list.attributes, 0, false);
    for (int c = 0; c < S.list.columnCount; ++c) {
        TChar title[TLDIALOG_MSGBOX_TEXT];
        columnTitle(title, c);
        const TChar* t = title[0] ? title : nullptr;
        int width = columnWidth(S.list.columnWidths, c);
        if (c == 0)
            mdlDialog_listBoxSetColInfo(list, 0, width, t, false);
        else
            mdlDialog_listBoxInsertColumn(list, c, width, t);
    }
    if (S.list.selection && *S.list.selection) {
        mdlDialog_listBoxSelectCells(list, 0, -1, -1, -1, false, false);
        tlListBox_setSelectionAsListExt(*S.list.selection, list, S.list.keyColumn, u" ", u" ", S.list.separator,
                                        S.list.quote, S.list.wholeSet);
        tlStringDynamic_free(S.list.selection);
    }
    if (S.list.columnWidths) {
        int sum = 0;
        for (int c = 0; c < S.list.columnCount; ++c)
            sum += S.list.columnWidths[c] & 0xFFFF;
        if (sum > 0)
            resizeWidth(db, ID_LIST, DITEM_ListBox, sum);
    }
    mdlDialog_listBoxSetTopRowRedraw(list, 0, true);
    mdlDialog_itemsSynch(db);
}

void listBoxDestroyed(RawItemHdr* list)
{
    ListModel* model = mdlDialog_listBoxGetListModelP(list);
    if (!model)
        return;
    if (S.list.selection)
        tlListBox_getSelectionAsListExt(S.list.selection, list, S.list.keyColumn, S.list.separator, S.list.quote,
                                        S.list.wholeSet);
    if (S.list.model) {
        mdlListModel_destroy(S.list.model, true);
        S.list.model = mdlListModel_copy(model);
    }
    mdlDialog_listBoxSetListModelP(list, nullptr, 0);
    mdlListModel_destroy(model, true);
}

void treeCreated(DialogItemMessage* m, RawItemHdr* tree)
{
    TreeModel* model = mdlTreeModel_create(std::max(1, S.tree.columnCount));
    for (int c = 0; c < S.tree.columnCount; ++c)
        mdlDialog_treeSetColInfo(tree, c, S.tree.columnWidths ? S.tree.columnWidths[c] : 0, nullptr,
                                 S.tree.columnFlags ? S.tree.columnFlags[c] : 0);
    if (TreeNode* callerRoot = mdlTreeModel_getRootNode(S.tree.model))
        mdlTreeModel_setRootNode(model, callerRoot);
    mdlDialog_treeSetInfo(tree, S.tree.attributes);
    TreeNode* root = mdlTreeModel_getRootNode(model);
    MSValueDescr user;
    user.SetPointer(S.tree.userList);
    mdlTreeNode_setValue(root, user, false);
    if (S.tree.callback)
        S.tree.callback(m, model, root);
    mdlTreeNode_expand(root);
    mdlDialog_treeSetTreeModelP(tree, model);
}

void treeDestroyed(RawItemHdr* tree)
{
    TreeModel* shown = mdlDialog_treeGetTreeModelP(tree);
    if (!shown)
        return;
    TreeModel* result = mdlTreeModel_create(mdlTreeModel_getColumnCount(shown));
    if (TreeNode* first = mdlTreeNode_getFirstChild(mdlTreeModel_getRootNode(shown)))
        mdlTreeModel_setRootNode(result, first);
    if (S.tree.model)
        mdlTreeModel_destroy(S.tree.model, true);
    S.tree.model = result;
    mdlDialog_treeSetTreeModelP(tree, nullptr);
    mdlTreeModel_destroy(shown, true);
}

// ---- fitting the list -------------------------------------------------------------------

int listRowsShown(RawItemHdr* list)
{
    int first = 0;
    int last = -1;
    mdlDialog_listBoxGetDisplayRange(&first, &last, list);
    return std::max(0, last - first + 1);
}

}  // namespace

// ---- publishing ---------------------------------------------------------------------------

void tlDialogMsgBoxHooks_install()
{
    if (S.kept.hooksPublished)
        return;
    const DialogHookInfo hooks[] = {
        {TLDIALOG_HOOK_MSGBOX, reinterpret_cast<void*>(&tlDialogMsgBoxHooks_msgBox)},
        {TLDIALOG_HOOK_MSGBOXITEMS, reinterpret_cast<void*>(&tlDialogMsgBoxHooks_msgBoxItems)},
        {TLDIALOG_HOOK_MSGBOXLIST, reinterpret_cast<void*>(&tlDialogMsgBoxHooks_msgBoxListBox)},
        {TLDIALOG_HOOK_MSGBOXTREE, reinterpret_cast<void*>(&tlDialogMsgBoxHooks_msgBoxTree)},
    };
    if (mdlDialog_hookPublish(4, hooks) == SUCCESS)
        S.kept.hooksPublished = true;
}

// ---- hooks -------------------------------------------------------------------------------------

void tlDialogMsgBoxHooks_msgBox(DialogMessage* m)
{
    tlDebug_showDialogMessageFL(__FILE__, __LINE__, m);
    m->msgUnderstood = true;
    switch (m->messageType) {
    case DIALOG_MESSAGE_CREATE:
        m->u.create.interests |= DIALOG_INTEREST_RESIZE | DIALOG_INTEREST_WINDOWMOVING;
        break;
    case DIALOG_MESSAGE_INIT: initDialog(m->db); break;
    case DIALOG_MESSAGE_DESTROY: break;
    case DIALOG_MESSAGE_RESIZE:
        if (m->u.resize.corners != WINDOW_CORNER_All)
            m->u.resize.forceCompleteRedraw = true;
        break;
    case DIALOG_MESSAGE_WINDOWMOVING: windowMoving(m); break;
    default: m->msgUnderstood = false; break;
    }
}

void tlDialogMsgBoxHooks_msgBoxItems(DialogItemMessage* m)
{
    tlDebug_showDialogItemMessageFL(__FILE__, __LINE__, m);
    m->msgUnderstood = true;
    MSDialog* db = m->db;
    RawItemHdr* self = m->dialogItemP->rawItemP;
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (self->id == ID_ICON)
            self->attributes &= ~1u;
        break;
    case DITEM_MESSAGE_ALLCREATED:
        if (self->id == ID_ICON && S.common.iconId != 0) {
            freeIcon();
            S.kept.icon = mdlResource_load(nullptr, RTYPE_Icon, S.common.iconId);
        }
        break;
    case DITEM_MESSAGE_DRAW:
        if (self->id == ID_ICON && S.common.iconId != 0 && S.kept.icon) {
            int foreground = WINDOW_COLOR_Foreground;
            int background = mdlWindow_backgroundColorGet(db);
            tlDialogItem_drawIcon(db, static_cast<const IconResource*>(S.kept.icon), self, &foreground, &background,
                                  nullptr, 0);
        }
        break;
    case DITEM_MESSAGE_DESTROY: freeIcon(); break;
    case DITEM_MESSAGE_BUTTON:
        if (m->u.button.buttonTrans != BUTTONTRANS_UP) {
            m->msgUnderstood = false;
        } else if (isPushButtonBox(db->dialogId) && self->id >= ID_BUTTON && self->id < ID_BUTTON + 4) {
            // The caller's button: its callback; without one, the host queues
            // the button's command number.
            TLLIB_DIALOG_PushButton* buttons = S.buttons.buttons;
            TLLIB_DIALOG_PushButton& b = buttons[self->id - ID_BUTTON];
            if (b.activate)
                b.activate(m, buttons);
            else
                m->msgUnderstood = false;
        } else if (self->id == ID_OK) {
            okPressed(db);
        } else if (self->id == ID_CANCEL) {
            mdlDialog_lastActionTypeSet(db, ACTIONBUTTON_CANCEL);
            mdlDialog_closeCommandQueue(db);
        } else {
            m->msgUnderstood = false;
        }
        break;
    default: m->msgUnderstood = false; break;
    }
}

void tlDialogMsgBoxHooks_msgBoxListBox(DialogItemMessage* m)
{
    if (S.common.listCallback)
        S.common.listCallback(m, S.common.listUserValue);
    m->msgUnderstood = true;
    MSDialog* db = m->db;
    RawItemHdr* self = m->dialogItemP->rawItemP;
    bool isList = self->id == ID_LIST && self->itemType == DITEM_ListBox;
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
            int ok = itemIndex(db, ID_OK, DITEM_PushButton);
            if (m->u.button.clickCount == 2 && ok >= 0 && S.list.selection)
                mdlDialog_pushButtonActivate(db, ok);
            break;
        }
        RawItemHdr* list = item(db, ID_LIST, DITEM_ListBox);
        if (self->id == ID_SELECTALL)
            tlListBox_selectAll(list);
        else if (self->id == ID_SELECTNONE)
            tlListBox_selectNone(list);
        else if (self->id == ID_SELECTINVERT)
            tlListBox_selectInvert(list);
        break;
    }
    case DITEM_MESSAGE_INITFOCUS:
        if (self->id == ID_TEXT)
            mdlDialog_focusItemIndexSet(db, self->itemIndex, false);
        break;
    case DITEM_MESSAGE_ALLCREATED:
    case DITEM_MESSAGE_QUERYROW: break;
    default: m->msgUnderstood = false; break;
    }
}

void tlDialogMsgBoxHooks_msgBoxTree(DialogItemMessage* m)
{
    m->msgUnderstood = true;
    RawItemHdr* self = m->dialogItemP->rawItemP;
    switch (m->messageType) {
    case DITEM_MESSAGE_CREATE: treeCreated(m, self); break;
    case DITEM_MESSAGE_QUERYROW:
        if (m->u.queryRow.flag == 1) {
            TreeModel* model = mdlDialog_treeGetTreeModelP(self);
            TreeNode* node = mdlTreeModel_getDisplayRowAtIndex(model, m->u.queryRow.row);
            if (node && !mdlTreeNode_areChildrenPopulated(node) && S.tree.callback)
                S.tree.callback(m, model, node);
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

void tlDialogMsgBoxHooks_layout(MSDialog* db, const TChar* message, bool toggleRow, bool okCancelRow,
                                const Point2d* givenSize)
{
    if (!db)
        return;
    const int id = db->dialogId;
    const bool given = givenSize != nullptr;
    int W = 180;
    int H = 120;
    int B = 6;
    int T = 330;
    if (given) {
        W = mdlDialog_toDCoord(db, givenSize->x);
        H = mdlDialog_toDCoord(db, givenSize->y);
    }
    const bool hasMessage = !isEmpty(message);

    // 1. The message.
    RawItemHdr* messageItem = item(db, ID_MESSAGE, DITEM_MLText);
    if (hasMessage && messageItem) {
        int length = static_cast<int>(tlTChar_strlen(message));
        int lastLine = mdlDialog_mlTextLineOfPosition(messageItem, length - 1);
        int lines = lastLine < 0 ? 3 : std::clamp(lastLine + 1, 1, 20);
        mdlDialog_mlTextSetInfo(messageItem, lines, false);
        if (id == TLDIALOG_MSGBOX_TEXTBOX)
            T = 450;
        if (!isListBox(id))
            resizeWidth(db, ID_MESSAGE, DITEM_MLText, T);
        mdlDialog_mlTextSetTopLine(messageItem, 0);
        B = heightOf(messageItem) + 42;
        if (!given) {
            W = std::min(std::max(W, T + 48), 420);
            H = std::min(std::max(H, B + 60), 480);
        }
    }
    // 2. The icon.
    if (S.common.iconId != 0)
        B = std::max(B, 54);
    int y = B + 12;
    // 3. Radio buttons and toggles.
    if (id == TLDIALOG_MSGBOX_RADIO) {
        for (int i = 0; i < 4; ++i) {
            if (isEmpty(S.radio.labels[i]))
                continue;
            moveRow(db, ID_RADIO + i, DITEM_RadioButton, y);
            y += 18;
            B += 18;
        }
    }
    if (item(db, ID_TOGGLE, DITEM_ToggleButton)) {
        for (int k = 0; k < 4; ++k) {
            if (isEmpty(S.toggles.labels[k]))
                continue;
            moveRow(db, ID_TOGGLE + k, DITEM_ToggleButton, y);
            y += 18;
            B += 18;
        }
    }
    // 4. The list.
    RawItemHdr* list = item(db, ID_LIST, DITEM_ListBox);
    int BW = 0;
    if (isListBox(id) && S.list.model && list) {
        int L = 90 + (okCancelRow ? 36 : 0);
        B += 12;
        if (!isEmpty(S.list.columnTitles))
            y += 12;
        if (!isEmpty(S.list.label)) {
            y += 18;
            B += 18;
        }
        int LW = given ? W - 24 : widthOf(list);
        const TLLIB_DIALOG_PushButton* buttons = S.list.buttons;
        int run = buttonRun(buttons);
        if (run > 0) {
            BW = 72;
            for (int k = 0; k < run; ++k)
                BW = std::max(BW, textWidth(db, buttons[k].label));
            LW -= BW + 36;
            for (int k = 0; k < run; ++k) {
                short bx = static_cast<short>(LW + 48);
                short by = static_cast<short>(y + 24 * k);
                short bw = static_cast<short>(BW);
                tlDialog_itemMoveAndResize(db, ID_BUTTON + k, DITEM_PushButton, &bx, &by, &bw, nullptr);
            }
            if (!given)
                W = std::max(W, LW + BW + 36);
        } else if (!given) {
            W = std::max(W, LW + 24);
        }
        T = LW - 33 > 210 ? LW - 33 : 210;
        T = std::min(T, 480);
        resizeWidth(db, ID_MESSAGE, DITEM_MLText, T);
        moveXY(db, ID_LIST, DITEM_ListBox, W / 2 - LW / 2 - BW / 2, y);
        L += hasMessage ? 12 : -36;
        tlDialogMsgBoxHooks_fitListBox(db, W, H, BW + 36, L);
        B += heightOf(list);
        y += heightOf(list) + 6;
        if (S.list.attributes & 0xC) {
            int listX = list->extent.origin.x;
            moveXY(db, ID_SELECTALL, DITEM_PushButton, listX, y);
            moveXY(db, ID_SELECTNONE, DITEM_PushButton, 6 + LW / 2 - 24, y);
            moveXY(db, ID_SELECTINVERT, DITEM_PushButton, 6 + LW - 48, y);
            y += 18;
            B += 18;
        }
    }
    // 5. The text entry.
    if (id == TLDIALOG_MSGBOX_TEXTBOX && !isEmpty(S.text.label)) {
        int LBW = textWidth(db, S.text.label);
        int EW = std::max(textWidth(db, S.text.text), 150);
        if (S.text.text[0]) {
            EW += 30;
            if (W < EW + LBW) {
                EW = std::min(EW, 450);
                if (given)
                    EW = std::max(24, W - LBW - 36);
                else
                    W = EW + LBW + 36;
            }
        } else {
            EW = given ? W - LBW - 36 : std::max(T - 48, 150) - LBW - 30;
            if (!given)
                W = EW + LBW + 36;
        }
        placeWide(db, ID_TEXT, DITEM_Text, std::max(LBW + 18, W / 2 - EW / 2 - LBW + 30), y, EW);
        y += 30;
        B += 30;
    }
    // 6. The tree.
    if (id == TLDIALOG_MSGBOX_TREE && item(db, ID_TREE, DITEM_Tree)) {
        moveXY(db, ID_TREE, DITEM_Tree, 12, y);
        int height = given ? H : std::clamp(12 * mdlTreeModel_getDisplayRowCount(S.tree.model), 60, 600);
        resizeHeight(db, ID_TREE, DITEM_Tree, height);
        int widthPx = given ? givenSize->x : mdlDialog_toPixels(db, W);
        int heightPx = given ? givenSize->y : mdlDialog_toPixels(db, H);
        tlDialogMsgBoxHooks_fitTree(db, widthPx, heightPx, 12, 48);
        y += heightOf(item(db, ID_TREE, DITEM_Tree));
    }
    // 7. The toggle row.
    if (toggleRow) {
        bool anyRadio = false;
        for (int i = 0; i < 4; ++i)
            anyRadio = anyRadio || !isEmpty(S.radio.labels[i]);
        if (anyRadio || !isEmpty(S.toggles.labels[1])) {
            y += 36;
            B += 36;
        }
        if (S.list.model) {
            y += 18;
            B += 18;
        }
        moveRow(db, ID_TOGGLE, DITEM_ToggleButton, y);
        y += 12;
        B += 12;
    }
    // 8. The OK/Cancel row: never above what is laid out already.
    TLLIB_DIALOG_PushButton* buttons = callerButtons(id);
    bool hasSeparator = item(db, ID_SEPARATOR, DITEM_Separator) != nullptr;
    if (okCancelRow) {
        y = std::max(y, H - 60);
        if (hasSeparator) {
            y += 24;
            moveRow(db, ID_SEPARATOR, DITEM_Separator, y);
        }
        if (item(db, ID_OK, DITEM_PushButton)) {
            y += 12;
            moveRow(db, ID_OK, DITEM_PushButton, y);
            y += 60;
        }
    } else if (!isEmpty(buttons[0].label)) {
        moveRow(db, ID_SEPARATOR, DITEM_Separator, y);
    } else {
        tlDialog_itemVisible(db, ID_SEPARATOR, DITEM_Separator, false);
        y -= 24;
    }
    // 9. Wide enough for the labels.
    if (!given) {
        if (id == TLDIALOG_MSGBOX_TOGGLES && !isEmpty(S.toggles.labels[0]))
            for (int k = 1; k < 4; ++k)
                W = std::max(W, textWidth(db, S.toggles.labels[k]) + 78);
        if (id == TLDIALOG_MSGBOX_RADIO && !isEmpty(S.radio.labels[0]))
            for (int i = 0; i < 4; ++i)
                W = std::max(W, textWidth(db, S.radio.labels[i]) + 78);
        if (!isEmpty(S.toggles.labels[0]))
            W = std::max(W, textWidth(db, S.toggles.labels[0]) + 78);
    }
    // 10. The push-button boxes; 11. the others.
    if (isPushButtonBox(id)) {
        if (!isEmpty(S.buttons.buttons[0].label)) {
            int run = buttonRun(S.buttons.buttons);
            bool withCancel = okCancelRow && item(db, ID_CANCEL, DITEM_PushButton);
            y += withCancel ? 24 : 12;
            static const int substitutes[4] = {-7, -8, -9, ID_CANCEL};
            std::vector<int> ids;
            std::vector<int> widths;
            for (int k = 0; k < run; ++k) {
                ids.push_back(item(db, ID_BUTTON + k, DITEM_PushButton) ? ID_BUTTON + k : substitutes[k]);
                widths.push_back(textWidth(db, S.buttons.buttons[k].label) + 30);
            }
            int cancelWidth = textWidth(db, u"Cancel") + 24;
            int lastX = 18;
            int lastWidth = 0;
            if (!hasMessage) {
                int widest = 48;
                for (int w : widths)
                    widest = std::max(widest, w);
                for (int k = 0; k < run; ++k) {
                    short bx = 18;
                    short by = static_cast<short>(y + 30 * k);
                    short bw = static_cast<short>(widest);
                    tlDialog_itemMoveAndResize(db, ids[static_cast<size_t>(k)], DITEM_PushButton, &bx, &by, &bw,
                                               nullptr);
                }
                lastWidth = widths.back();
                y += 30 * (run - 1);
                if (!given)
                    W = widest + 24;
            } else {
                int x = 18;
                int sum = 0;
                for (int k = 0; k < run; ++k) {
                    short bx = static_cast<short>(x);
                    short by = static_cast<short>(y);
                    short bw = static_cast<short>(widths[static_cast<size_t>(k)] + 6);
                    tlDialog_itemMoveAndResize(db, ids[static_cast<size_t>(k)], DITEM_PushButton, &bx, &by, &bw,
                                               nullptr);
                    lastX = x;
                    lastWidth = widths[static_cast<size_t>(k)];
                    sum += widths[static_cast<size_t>(k)];
                    x += widths[static_cast<size_t>(k)] + 18;
                }
                int count = run + (withCancel ? 1 : 0);
                if (withCancel)
                    sum += cancelWidth;
                if (!given)
                    W = std::max({W, sum + 18 * (count - 1) + 48, T + 60});
            }
            if (withCancel) {
                short cx = static_cast<short>(lastX + lastWidth + 18);
                short cy = static_cast<short>(hasMessage ? y : y);
                short cw = static_cast<short>(cancelWidth + 6);
                tlDialog_itemMoveAndResize(db, ID_CANCEL, DITEM_PushButton, &cx, &cy, &cw, nullptr);
            }
            y += 6;
        }
    } else {
        moveRow(db, ID_SEPARATOR, DITEM_Separator, y);
        y += 24;
        moveRow(db, ID_OK, DITEM_PushButton, y);
        moveXY(db, ID_CANCEL, DITEM_PushButton, W - 78, y);
    }
    // 12. The box's size.
    if (!given)
        tlDialog_setSize(db, mdlDialog_toPixels(db, W), mdlDialog_toPixels(db, y + 36));
}

void tlDialogMsgBoxHooks_fitListBox(MSDialog* db, int width, int height, int reservedWidth, int reservedHeight)
{
    RawItemHdr* list = item(db, ID_LIST, DITEM_ListBox);
    if (!list)
        return;
    int AW = width - reservedWidth - 12;
    resizeWidth(db, ID_LIST, DITEM_ListBox, AW);
    int N = std::max(1, mdlDialog_listBoxGetNColumns(list));
    int DW = (AW - 24) / N;

    double rowHeight = 1.17 * mdlDialog_toDCoord(db, mdlDialog_fontHeight(db));
    int visible = static_cast<int>((height - reservedHeight) / rowHeight);
    UInt32 attributes = 0;
    mdlDialog_listBoxGetInfo(&attributes, nullptr, list);
    mdlDialog_listBoxSetInfo(list, attributes, std::max(1, visible), false);

    const int measured = std::min(N, 64);
    std::vector<int> widths(static_cast<size_t>(N), 0);
    bool share = false;
    if (N > 1) {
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
        share = wide || averageSum > AW;
    }
    if (share) {
        int S_ = 0;
        int K = 0;
        for (int w : widths) {
            if (w < DW)
                S_ += DW - w;
            else
                ++K;
        }
        if (K == 0 || S_ == 0) {
            std::fill(widths.begin(), widths.end(), 0);
        } else {
            while (S_ > 0 && K > 0) {
                bool handled = false;
                for (int& w : widths) {
                    if (S_ <= 0 || K <= 0)
                        break;
                    if (w <= DW)
                        continue;
                    int part = S_ / K;
                    if (w > DW + part) {
                        w = DW + part;
                        S_ -= part;
                    } else {
                        S_ -= DW + part - w;
                    }
                    --K;
                    handled = true;
                }
                if (!handled)
                    break;
            }
            int sum = 0;
            for (int w : widths)
                sum += w;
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
        WString keep(title ? title : u"");
        mdlDialog_listBoxSetColInfo(list, c, w ? w : DW, keep.c_str(), false);
    }
    mdlDialog_listBoxNRowsChanged(list);
}

void tlDialogMsgBoxHooks_fitTree(MSDialog* db, int width, int height, int reservedWidth, int reservedHeight)
{
    RawItemHdr* tree = item(db, ID_TREE, DITEM_Tree);
    if (!tree)
        return;
    int W = mdlDialog_toDCoord(db, width);
    int H = mdlDialog_toDCoord(db, height);
    short w = static_cast<short>(W - tree->extent.origin.x - reservedWidth - 12);
    short h = static_cast<short>(H - tree->extent.origin.y - reservedHeight - 48);
    tlDialog_itemResize(db, ID_TREE, DITEM_Tree, &w, &h);
}

void tlDialogMsgBoxHooks_resizeTreeBox(MSDialog* db, int width, int height)
{
    if (!db)
        return;
    tlDialogMsgBoxHooks_fitTree(db, width, height, 24, 156);
    int W = mdlDialog_toDCoord(db, width);
    int H = mdlDialog_toDCoord(db, height);
    moveRow(db, ID_SEPARATOR, DITEM_Separator, H - 60);
    moveRow(db, ID_OK, DITEM_PushButton, H - 48);
    moveXY(db, ID_CANCEL, DITEM_PushButton, W - 78, H - 48);
}
