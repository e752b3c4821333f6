// The headless dialog manager: dialogs, items, hooks, modal runs, lists, message boxes and the script driver.
#include "msDialog.h"
#include "msDialogDriver.h"

#include "mdlCommandQueue.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "dlmSystem.h"
#include "mdlCommandQueuePrivate.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlDataObject.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "mdlStringList.h"
#include "mdlStringListPrivate.h"
#include "msListModel.h"
#include "msPublish.h"
#include "msResource.h"
#include "msResourcePrivate.h"

// The running modal dialog's bookkeeping (lives on mdlDialog_openModal's stack).
struct ModalRun
{
    // Result of the run. mdlDialog_lastActionTypeSet writes it through the dialog's modalRun
    // pointer, and mdlDialog_openModal reads it once the dialog itself is gone.
    int lastAction = 0;
};

namespace {

// The user actions a script can replay; perform turns each kind into one driver call, or into the
// callback for SCRIPT_Inspect. reportFailedAction prints the plain number, so a kind put in the
// middle changes the numbers of those after it.
enum ScriptKind
{
    SCRIPT_SetValue,
    SCRIPT_Press,
    SCRIPT_SelectRows,
    SCRIPT_ClickRow,
    SCRIPT_Resize,
    SCRIPT_CloseWindow,
    SCRIPT_Inspect,
};

// One queued step of a script. The dgnhost_script functions fill in the fields their kind needs
// and leave the others at these defaults. A dialogId of 0 means the modal dialog that is running;
// dgnhost_runScript, which has no such dialog, stops at an action of that sort.
struct ScriptAction
{
    int kind = 0;
    int dialogId = 0;
    int itemType = 0;
    int itemId = 0;
    WString text;
    std::vector<int> rows;
    int row = 0;
    int clickCount = 1;
    int width = 0;
    int height = 0;
    std::function<void(MSDialog*)> inspect;
};

struct DialogState
{
    // The list owns the dialogs: closeDialog takes a dialog out before deleting it, and the
    // destructor deletes what is left. Tab pages and the completion bar are not in it.
    std::vector<MSDialog*> open;              // in opening order
    std::unique_ptr<MSDialog> completionBar;  // the frame's bar, may be null
    std::vector<WString> completionBarTexts;  // every text the bar was given, in order
    std::vector<int> completionBarPercents;   // every percentage the bar was given, in order
    bool completionBarAvailable = true;
    // Action codes for coming message boxes, taken from the front. Boxes with a single button do
    // not use one up.
    std::deque<int> answers;
    std::vector<MessageBoxRecord> boxes;
    bool interactive = false;
    bool boxEcho = false;  // boxes not asked are printed
    std::map<long, void*> hooks;
    std::map<long, WString> hookTasks;  // the task that published each hook
    std::deque<ScriptAction> script;
    std::vector<DialogMessageRecord> messages;
    std::vector<DialogRunRecord> runs;
    // Serial numbers are not handed out twice, while the address of a deleted dialog can be used
    // again. A check on both tells the old dialog from a new one. Counting from 1 leaves 0 to
    // objects that were not opened as dialogs, such as tab pages.
    unsigned long nextSerial = 1;
    int lastPopupMenu = 0;                           // shown by the last right button over an item
    std::vector<UnresolvedAccessRecord> unresolved;  // items whose access string names no published field

    // Dialogs still open when the host ends go with it, without messages:
    // the applications whose hooks they name are gone by then.
    ~DialogState()
    {
        for (MSDialog* d : open)
            delete d;
    }
};

DialogState& state()
{
    static DialogState s;
    return s;
}

// The frame's completion bar lives as long as the host, so that a pointer
// to it stays valid; it is found only while it is available.
MSDialog* completionBar()
{
    DialogState& s = state();
    if (!s.completionBar) {
        s.completionBar = std::make_unique<MSDialog>(COMPLETIONBAR_DIALOG_ID);
        s.completionBar->title = u"Completion Bar";
    }
    // The mark is refreshed on each lookup, because a caller may still hold the pointer from a
    // time when the bar was available.
    s.completionBar->isOpen = s.completionBarAvailable;
    return s.completionBarAvailable ? s.completionBar.get() : nullptr;
}

// Puts the bar back to its idle state without destroying it, so that a pointer an application kept
// across the reset still points to the bar. If the bar was never made there is nothing to do.
void resetCompletionBar()
{
    DialogState& s = state();
    if (!s.completionBar)
        return;
    MSDialog* bar = s.completionBar.get();
    bar->barActive = false;
    bar->barPercent = 0;
    bar->barMessage.clear();
    bar->userMessages.clear();
    s.completionBarTexts.clear();
    s.completionBarPercents.clear();
}

// The bar shows a new text; closing the bar clears its text, the record of
// the texts shown keeps it.
void showBarText(MSDialog* bar, const WChar* text)
{
    // A null text empties the bar, and the empty text is recorded like any other.
    bar->barMessage = text ? text : u"";
    state().completionBarTexts.push_back(bar->barMessage);
}

// The types whose own value is a string. makeItem starts them with an empty string, a spin box
// with a double and the other types with a 32-bit integer. That first type matters later, since
// writeValue converts each new value to it.
bool isTextType(int type)
{
    return type == DITEM_Text || type == DITEM_MLText || type == DITEM_Label || type == DITEM_ComboBox ||
           type == DITEM_ListBox;
}

// The dialog that holds a tab page (pages nested in pages included), or the
// dialog itself.
MSDialog* topDialog(MSDialog* dialog)
{
    if (auto* page = dynamic_cast<MSTabPage*>(dialog))
        return page->dialog;
    return dialog;
}

// Compares the pointer without reading through it, so it may be asked about a dialog that a hook
// has already deleted. The serial number comes from the list's own live entry; a new dialog at the
// same address has another number and does not pass for the old one.
bool isOpenDialog(MSDialog* dialog, unsigned long serial)
{
    for (MSDialog* d : state().open)
        if (d == dialog && d->serialNumber == serial)
            return true;
    return false;
}

// Matches by address alone and accepts null. A tab page is not in the list, so callers that may
// hold a page ask for topDialog first.
bool isOpenDialog(MSDialog* dialog)
{
    const auto& open = state().open;
    return dialog && std::find(open.begin(), open.end(), dialog) != open.end();
}

// Gives null for a null dialog and for an index outside the item list, which the functions taking
// a dialog and an index turn into ERROR or -1.
RawItemHdr* rawItem(MSDialog* dialog, int itemIndex)
{
    if (!dialog || itemIndex < 0 || itemIndex >= static_cast<int>(dialog->items.size()))
        return nullptr;
    return dialog->items[static_cast<size_t>(itemIndex)]->rawItemP;
}

// Each character counts as equally wide, half the font height: a font of 16 pixels gives 8 per
// character. mdlDialog_stringWidth and the line wrapping of multi-line text both rest on this.
int charWidth(MSDialog* dialog) { return mdlDialog_fontHeight(dialog) / 2; }

// ---- messages -----------------------------------------------------------------------

DialogMessage dialogMessage(MSDialog* db, int type)
{
    DialogMessage m{};
    m.messageType = type;
    m.dialogId = db->dialogId;
    m.db = db;
    return m;
}

// The dialog item is looked up by the index stored in the raw item, so the item must belong to db
// and its index must be up to date. That is why mdlDialog_itemDelete renumbers the items that
// follow. An entry with a negative index, as pop-up menus use, cannot be passed here.
DialogItemMessage itemMessage(MSDialog* db, RawItemHdr* item, int type)
{
    DialogItemMessage m{};
    m.messageType = type;
    m.dialogId = db->dialogId;
    m.db = db;
    m.itemIndex = item->itemIndex;
    m.dialogItemP = db->items[static_cast<size_t>(item->itemIndex)];
    return m;
}

// Sends a dialog message to the dialog's hook; false when the dialog was
// closed meanwhile. understood (may be null) tells whether the hook took it.
bool sendDialogMessage(MSDialog* db, DialogMessage& m, bool* understood = nullptr)
{
    if (understood)
        *understood = false;
    if (!db->hook)
        return true;
    // Read before the hook runs: the hook may close the dialog, and db may then no longer be
    // touched. Only the pointer and this number are used for the check at the end.
    unsigned long serial = db->serialNumber;
    state().messages.push_back(DialogMessageRecord{db->dialogId, DIALOG_MESSAGE_RECORD_DIALOG, m.messageType});
    // The mark starts as true, so a hook that handles nothing must clear it to say so. With no
    // hook at all, understood stays false. dgnhost_pressButton relies on this difference to decide
    // whether the default action follows.
    m.msgUnderstood = true;
    db->hook(&m);
    if (understood)
        *understood = m.msgUnderstood;
    return isOpenDialog(db, serial);
}

bool sendItemMessage(MSDialog* db, RawItemHdr* item, DialogItemMessage& m, bool* understood = nullptr)
{
    if (understood)
        *understood = false;
    if (!item->hook)
        return true;
    // A hook may close the dialog and so free a page: look at the dialog.
    MSDialog* top = topDialog(db);
    unsigned long serial = top->serialNumber;
    // For an item on a tab page db is the page, so the record carries the page's id and not that
    // of the dialog around it. Messages to items without a hook are not recorded.
    state().messages.push_back(DialogMessageRecord{db->dialogId, item->id, m.messageType});
    m.msgUnderstood = true;
    item->hook(&m);
    if (understood)
        *understood = m.msgUnderstood;
    return isOpenDialog(top, serial);
}

// For messages whose answer does not matter to the caller. The result still does: false means the
// dialog was closed, and the item and its container may be freed.
bool sendSimpleItemMessage(MSDialog* db, RawItemHdr* item, int type)
{
    DialogItemMessage m = itemMessage(db, item, type);
    return sendItemMessage(db, item, m);
}

// ---- values ------------------------------------------------------------------------

// An access string that names no published field leaves its item without
// a value: the item shows nothing and takes no value. Each such item is
// recorded once, so that a binding to a field the application never
// described is seen, not just an item that stays empty.
void noteUnresolved(RawItemHdr* item)
{
    // A read or write can also fail on a field that does exist, for example when the value does
    // not fit. Resolving the name again keeps such cases out of the record.
    PublishedVariable v;
    if (msPublish_resolve(&v, item->accessStr.c_str()) == SUCCESS)
        return;
    MSDialog* owner = item->ownerDialog ? topDialog(item->ownerDialog) : nullptr;
    UnresolvedAccessRecord record{owner ? owner->dialogId : 0, item->itemType, item->id, item->accessStr};
    // The same binding on the same item is noted once, however often it is read. The dialog's id
    // is used rather than its address, so opening the dialog a second time adds nothing.
    for (const UnresolvedAccessRecord& r : state().unresolved)
        if (r.dialogId == record.dialogId && r.itemType == record.itemType && r.itemId == record.itemId &&
            r.access == record.access)
            return;
    state().unresolved.push_back(record);
}

// The item's value in its own type.
bool readValue(MSValueDescr& out, RawItemHdr* item)
{
    // With an access string the published field is the value: it is read anew each time, and
    // item->value is not consulted even when the read fails. On false the caller must not use out.
    if (!item->accessStr.empty()) {
        if (msPublish_getValue(out, item->accessStr.c_str()) == SUCCESS)
            return true;
        noteUnresolved(item);
        return false;
    }
    out = item->value;
    return true;
}

// Options are what make a push button multi-state; its value is then the index of the option
// shown.
bool isMultiStateButton(const RawItemHdr* item)
{
    return item && item->itemType == DITEM_PushButton && !item->options.empty();
}

void showValue(RawItemHdr* item)
{
    // List boxes and trees show rows of a model or string list, so they have no single text to
    // refresh.
    if (item->itemType == DITEM_ListBox || item->itemType == DITEM_Tree)
        return;
    MSValueDescr v;
    WString text;
    bool read = readValue(v, item);
    if (isMultiStateButton(item)) {
        // A multi-state push button shows the label of its state.
        size_t state = read ? static_cast<size_t>(v.GetLong()) : 0;
        // A negative state turns into a very large number in the cast and shows no label, like any
        // state past the last option. With the labels "Off" and "On", state 1 shows "On"; an
        // unreadable value counts as state 0 and shows "Off".
        item->shownText = state < item->options.size() ? item->options[state].label : WString();
        return;
    }
    // When the value cannot be read the shown text becomes empty instead of keeping the previous
    // one.
    if (read)
        v.GetAsText(text);
    item->shownText = text;
}

// The one way in which item values are stored: into the published field, or into the item's own
// value when there is no access string. The shown text is read back from there afterwards, so it
// is the text of what was stored and can differ from the one given. No message is sent; that is
// left to the callers.
StatusInt writeValue(RawItemHdr* item, const MSValueDescr& value)
{
    if (value.IsEmpty())
        return ERROR;
    if (!item->accessStr.empty()) {
        if (msPublish_setValue(item->accessStr.c_str(), value) != SUCCESS) {
            noteUnresolved(item);
            return ERROR;
        }
    } else {
        // The item keeps the type it was made with. A text that does not convert, such as letters
        // for a spin box, gives ERROR and leaves value and shown text as they were.
        MSValueDescr converted;
        if (!value.ConvertTo(item->value.GetFormatType(), converted))
            return ERROR;
        item->value = converted;
    }
    showValue(item);
    return SUCCESS;
}

// ---- items ---------------------------------------------------------------------------

RawItemHdr* makeItem(MSDialog* db, const ItemResource& r, int index)
{
    // The caller must put the result into the container's item list together with a DialogItem,
    // since the destructor of MSDialog is what frees both.
    auto* raw = new RawItemHdr{};
    raw->itemType = r.type;
    raw->id = r.id;
    raw->itemIndex = index;
    raw->ownerDialog = db;
    raw->label = r.label;
    raw->accessStr = r.access;
    raw->enabled = true;
    raw->visible = !r.hidden;
    // Extents are kept as two corners in dialog units, not as a size: x 10 with width 40 runs from
    // 10 to 50. mdlDialog_rItemRectGet converts them to pixels.
    raw->extent = BSIRect{{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    if (isTextType(r.type))
        raw->value.SetWString(u"");
    else if (r.type == DITEM_SpinBox)
        raw->value.SetDouble(0.0);
    else
        raw->value.SetInt32(0);
    // The resource holds the starting value as text. If it does not convert to the item's type,
    // the default set above stays.
    if (r.hasValue) {
        MSValueDescr converted;
        if (MSValueDescr(r.value.c_str()).ConvertTo(raw->value.GetFormatType(), converted))
            raw->value = converted;
    }
    raw->userDataP = nullptr;
    raw->attributes = r.attributes;
    raw->hookId = r.hookId;
    // The hook is looked up once, as the item is made. An id that is not published yet gives an
    // item without a hook, and publishing it later does not change this item.
    raw->hook = r.hookId ? reinterpret_cast<DialogItemHookFunc>(mdlDialog_hookFind(r.hookId)) : nullptr;
    raw->actionType = r.actionType;
    raw->radioGroup = r.group;
    raw->commandNumber = r.command;
    raw->textAttributes = 0;
    for (const WString& label : r.options)
        raw->options.push_back(OptionButtonEntry{label, true});
    raw->mlVisibleLines = r.type == DITEM_MLText ? std::max(1, r.lines) : 0;
    int columns = std::max(1, r.columns);
    if (r.type == DITEM_ListBox) {
        // The columns share the width evenly, and the division drops the rest: a width of 100 over
        // 3 columns gives 33 each. A list box starts with at least one column, so the row count
        // can divide by the number of columns.
        for (int c = 0; c < columns; ++c)
            raw->columns.push_back(ListBoxColumn{r.width / columns, WString()});
        raw->listVisibleRows = r.lines > 0 ? r.lines : 5;
    }
    if (r.type == DITEM_Tree) {
        for (int c = 0; c < columns; ++c)
            raw->treeColumns.push_back(ListBoxColumn{r.width / columns, WString()});
        // The flags run parallel to treeColumns, one per column; mdlDialog_treeSetColInfo grows
        // both together.
        raw->treeColumnFlags.assign(static_cast<size_t>(columns), 0);
    }
    if (r.type == DITEM_ComboBox)
        raw->listVisibleRows = r.lines > 0 ? r.lines : 5;
    return raw;
}

// Makes the items of a dialog or page, with the pages of its tab-page lists
// and their items; each item shows its value.
void addItems(MSDialog* container, MSDialog* dialog, const std::vector<ItemResource>& items)
{
    // Numbering starts at 0, which is right for a container that is still empty.
    // mdlDialog_itemLoad adds to a filled one and corrects the index afterwards.
    int index = 0;
    for (const ItemResource& r : items) {
        RawItemHdr* raw = makeItem(container, r, index);
        // The dialog item and its raw item carry the same index, and it must equal their place in
        // the vector: message building and rawItem both depend on it.
        container->items.push_back(new DialogItem{r.type, r.id, index, raw});
        for (const TabPageResource& p : r.pages) {
            auto page = std::make_unique<MSTabPage>(p.id, dialog, raw);
            page->label = p.label;
            // The inner call gets the dialog, not the page, as its second argument. Pages nested
            // in pages therefore point straight at the outer dialog, and topDialog needs just one
            // step.
            addItems(page.get(), dialog, p.items);
            // Only items on pages show their values here. For the container's own items the caller
            // does it, as openDialog waits until their CREATE messages have been sent.
            for (DialogItem* item : page->items)
                showValue(item->rawItemP);
            raw->tabPages.push_back(std::move(page));
        }
        ++index;
    }
}

// The types that take typed text. Other items can still get the focus through
// mdlDialog_focusItemIndexSet; this test only serves the choice of a first focus.
bool isFocusable(const RawItemHdr* item)
{
    return item->visible && item->enabled &&
           (item->itemType == DITEM_Text || item->itemType == DITEM_MLText || item->itemType == DITEM_ComboBox);
}

// Opens a dialog and sends the opening messages; null when it is not
// defined or a hook closed it while it opened.
MSDialog* openDialog(void* rscFile, int dialogId, ModalRun* run, int* lastAction)
{
    const DialogResource* def = rscPrivate_findDialog(static_cast<RscFileHandle>(rscFile), dialogId);
    if (!def)
        return nullptr;
    auto* db = new MSDialog(dialogId);
    // Assigned before the first message, since the send functions use it to find out whether the
    // dialog outlived its hook.
    db->serialNumber = state().nextSerial++;
    db->title = def->title;
    db->attributes = def->attributes;
    db->hookId = def->hookId;
    db->hook = def->hookId ? reinterpret_cast<DialogHookFunc>(mdlDialog_hookFind(def->hookId)) : nullptr;
    db->extent = BSIRect{{0, 0}, {mdlDialog_toPixels(db, def->width), mdlDialog_toPixels(db, def->height)}};
    db->isOpen = true;
    db->modal = run != nullptr;
    db->modalRun = run;
    db->lastActionP = lastAction;
    addItems(db, db, def->items);
    // The dialog must be listed before the first message goes out. Otherwise the check after the
    // hook would not find it, and openDialog would take it for closed.
    state().open.push_back(db);

    DialogMessage create = dialogMessage(db, DIALOG_MESSAGE_CREATE);
    // From here on, false from a send means that a hook closed the dialog and db is already
    // deleted. The only thing left to do is to return null without touching it.
    if (!sendDialogMessage(db, create))
        return nullptr;
    // The hook states in its CREATE answer which optional messages it wants, such as focus, resize
    // or window moving; the driver functions test these bits before they send them.
    db->interests = create.u.create.interests;
    // Counted by index with the size read again on each turn, because a hook may load or delete
    // items while the loop runs.
    for (size_t i = 0; i < db->items.size(); ++i)
        if (!sendSimpleItemMessage(db, db->items[i]->rawItemP, DITEM_MESSAGE_CREATE))
            return nullptr;
    // Values are shown after the CREATE messages, so what a hook stored while its item was created
    // is already what appears.
    for (DialogItem* item : db->items)
        showValue(item->rawItemP);
    DialogMessage init = dialogMessage(db, DIALOG_MESSAGE_INIT);
    if (!sendDialogMessage(db, init))
        return nullptr;
    for (size_t i = 0; i < db->items.size(); ++i)
        if (!sendSimpleItemMessage(db, db->items[i]->rawItemP, DITEM_MESSAGE_ALLCREATED))
            return nullptr;
    // Each focusable item is offered the first focus in order, and the loop stops as soon as some
    // hook has set one. The messages do not set it themselves.
    for (size_t i = 0; i < db->items.size() && db->focusItemIndex < 0; ++i) {
        RawItemHdr* item = db->items[i]->rawItemP;
        if (isFocusable(item) && !sendSimpleItemMessage(db, item, DITEM_MESSAGE_INITFOCUS))
            return nullptr;
    }
    // If no hook chose, the first item that can take text gets the focus. A dialog without such an
    // item opens with the index at -1.
    if (db->focusItemIndex < 0) {
        for (DialogItem* item : db->items) {
            if (isFocusable(item->rawItemP)) {
                mdlDialog_focusItemIndexSet(db, item->itemIndex, false);
                break;
            }
        }
    }
    // Drawing sends a message too, and mdlDialog_itemDraw does not report that its hook closed the
    // dialog. The dialog is therefore looked up again after each item before the next one is read.
    for (size_t i = 0; i < db->items.size(); ++i) {
        RawItemHdr* item = db->items[i]->rawItemP;
        if (item->visible && mdlDialog_itemDraw(db, static_cast<int>(i)) != SUCCESS && !isOpenDialog(db))
            return nullptr;
        if (!isOpenDialog(db))
            return nullptr;
    }
    DialogMessage created = dialogMessage(db, DIALOG_MESSAGE_CREATED);
    if (!sendDialogMessage(db, created))
        return nullptr;
    return db;
}

// Ends a modal run (or closes a non-modal dialog) with an action.
void endWithAction(MSDialog* db, int action)
{
    // A modal dialog is not closed on the spot, because mdlDialog_openModal is still running on
    // it. The action is stored and the command queue closed; its loop then ends and does the
    // closing. For a dialog that is not modal the action code has no reader, and it is simply
    // closed.
    if (db->modal) {
        mdlDialog_lastActionTypeSet(db, action);
        mdlDialog_closeCommandQueue(db);
    } else {
        mdlDialog_close(db);
    }
}

int listRowCount(RawItemHdr* item) { return mdlDialog_listBoxGetNRows(item); }

// A list box over a string list keeps its selection with the members: rows
// whose members were deleted leave the selection, and the selected rows
// after an insertion or deletion, or of a sorted list, move with their
// members. A list box that fell behind the kept edits loses its selection.
void followStringListEdits(RawItemHdr* item)
{
    // A row is a group of columns members in the flat string list, so member numbers divided by
    // columns give rows.
    int columns = static_cast<int>(item->columns.size());
    // The list numbers its edits one after another, and the item remembers how many it has
    // applied. Edits are replayed only when the selection is next needed, so this must run before
    // selectedRows is read or changed.
    size_t edits = stringListPrivate_editCount(item->stringList);
    if (!item->stringList || columns < 1) {
        item->stringListEditsSeen = edits;
        return;
    }
    if (item->stringListEditsSeen < stringListPrivate_firstKeptEdit(item->stringList)) {
        item->selectedRows.clear();
        item->stringListEditsSeen = edits;
        return;
    }
    for (; item->stringListEditsSeen < edits; ++item->stringListEditsSeen) {
        StringListEdit edit = stringListPrivate_edit(item->stringList, item->stringListEditsSeen);
        std::vector<int> moved;
        // A count of 0 stands for a reordering, with newIndexOf giving each member's new place. A
        // row is followed by its first member: with 2 columns, row 3 is member 6, and
        // newIndexOf[6] = 2 makes it row 1. The rows are sorted afterwards, since the binary
        // search over the selection needs ascending order.
        if (edit.count == 0) {
            for (int r : item->selectedRows) {
                size_t member = static_cast<size_t>(r) * static_cast<size_t>(columns);
                if (member < edit.newIndexOf.size())
                    moved.push_back(edit.newIndexOf[member] / columns);
            }
            std::sort(moved.begin(), moved.end());
            item->selectedRows = moved;
            continue;
        }
        // Position and count are in members. With 2 columns, position 4 and count 2 mean one row
        // put in at row 2, and the selection {1, 2, 5} becomes {1, 3, 6}. With count -2 row 2 is
        // removed instead and the same selection becomes {1, 4}. A part of a row counts as a whole
        // one: 4 members in 3 columns are 2 rows. The order is kept, so no sorting is needed here.
        int first = edit.position / columns;
        int rows = (std::abs(edit.count) + columns - 1) / columns;
        for (int r : item->selectedRows) {
            if (r < first)
                moved.push_back(r);
            else if (edit.count > 0)
                moved.push_back(r + rows);
            else if (r >= first + rows)
                moved.push_back(r - rows);
        }
        item->selectedRows = moved;
    }
}

// Trees use the same attribute bits, so dgnhost_selectTreeRows asks here as well.
bool listAllowsMany(RawItemHdr* item)
{
    return (item->attributes & (LISTATTR_MULTISELECT | LISTATTR_EXTENDEDSELECT)) != 0;
}

// ---- message boxes ---------------------------------------------------------------

struct BoxKind
{
    // Describes one predefined box: its id, its buttons in the order they are offered, and the
    // answer to fall back on.
    int id;
    std::vector<int> buttons;  // the first is the default for boxes of one button
    // Given when nobody answers: no queued answer, a queued answer the box has no button for, or
    // the end of terminal input. For boxes with a choice it is the button that declines, Cancel
    // where there is one and No otherwise.
    int safeDefault;
};

// Null for an id that is not in the table; mdlDialog_openMessageBox then prints a notice and
// returns 0.
const BoxKind* boxKind(int id)
{
    static const BoxKind kinds[] = {
        {MSGBOX_INFO, {ACTIONBUTTON_OK}, ACTIONBUTTON_OK},
        {MSGBOX_ERROR, {ACTIONBUTTON_OK}, ACTIONBUTTON_OK},
        {MSGBOX_WARNING, {ACTIONBUTTON_OK}, ACTIONBUTTON_OK},
        {MSGBOX_OKCANCEL, {ACTIONBUTTON_OK, ACTIONBUTTON_CANCEL}, ACTIONBUTTON_CANCEL},
        {MSGBOX_INPUT_OKCANCEL, {ACTIONBUTTON_OK, ACTIONBUTTON_CANCEL}, ACTIONBUTTON_CANCEL},
        {MSGBOX_QUESTION_OKCANCEL, {ACTIONBUTTON_OK, ACTIONBUTTON_CANCEL}, ACTIONBUTTON_CANCEL},
        {MSGBOX_YESNOCANCEL, {ACTIONBUTTON_YES, ACTIONBUTTON_NO, ACTIONBUTTON_CANCEL}, ACTIONBUTTON_CANCEL},
        {MSGBOX_YESNO, {ACTIONBUTTON_YES, ACTIONBUTTON_NO}, ACTIONBUTTON_NO},
    };
    for (const BoxKind& k : kinds)
        if (k.id == id)
            return &k;
    return nullptr;
}

// The first letters matter: askTerminal recognises an answer by them, so the buttons of one box
// must all start differently. OK, Cancel, Yes and No do.
const char* buttonName(int action)
{
    switch (action) {
    case ACTIONBUTTON_OK: return "OK";
    case ACTIONBUTTON_CANCEL: return "Cancel";
    case ACTIONBUTTON_YES: return "Yes";
    case ACTIONBUTTON_NO: return "No";
    default: return "?";
    }
}

const char* iconName(int icon)
{
    switch (icon) {
    case MSGBOX_ICON_Information: return "Information";
    case MSGBOX_ICON_Question: return "Question";
    case MSGBOX_ICON_Warning: return "Warning";
    case MSGBOX_ICON_Critical: return "Error";
    default: return "Message";
    }
}

// Asks on the terminal; the safe default at the end of the input.
int askTerminal(const BoxKind& kind, const WString& text, int icon)
{
    std::printf("\n[%s %d]\n%s\n", iconName(icon), kind.id, AString(text.c_str()).c_str());
    // With one button there is nothing to choose, so the text is printed and no input is read.
    if (kind.buttons.size() == 1) {
        std::printf("[OK]\n");
        std::fflush(stdout);
        return kind.buttons[0];
    }
    // The question is repeated after a blank line and after a letter that fits no button. For a
    // Yes/No box the prompt reads "(Y=Yes, N=No)? ".
    for (;;) {
        for (size_t i = 0; i < kind.buttons.size(); ++i)
            std::printf("%s%c=%s", i ? ", " : "(", buttonName(kind.buttons[i])[0], buttonName(kind.buttons[i]));
        std::printf(")? ");
        std::fflush(stdout);
        std::string line;
        if (!std::getline(std::cin, line))
            return kind.safeDefault;
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos)
            continue;
        // Only the first character that is not a blank counts, in either case, so "  yes" and "Y"
        // both mean Yes. The cast to unsigned char is needed because toupper is undefined for
        // negative values.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[p])));
        for (int b : kind.buttons)
            if (buttonName(b)[0] == c)
                return b;
    }
}

// ---- the script ----------------------------------------------------------------------

void queueAction(ScriptAction a) { state().script.push_back(std::move(a)); }

// The running dialog is preferred when the id is 0 or its own, even if another open dialog has the
// same id. Other ids may name any open dialog. Null means that the action's dialog is not open,
// which ends the modal run and keeps the action in the script.
MSDialog* targetOf(const ScriptAction& a, MSDialog* running)
{
    if (a.dialogId == 0 || (running && a.dialogId == running->dialogId))
        return running;
    return mdlDialog_find(a.dialogId, nullptr);
}

// Scripted steps go through the same driver functions a direct caller would use, with the same
// checks: an action on a hidden or disabled item fails.
StatusInt perform(const ScriptAction& a, MSDialog* db)
{
    switch (a.kind) {
    case SCRIPT_SetValue: return dgnhost_setItemValue(db, a.itemType, a.itemId, a.text.c_str());
    case SCRIPT_Press: return dgnhost_pressButton(db, a.itemType, a.itemId);
    case SCRIPT_SelectRows: return dgnhost_selectListRows(db, a.itemId, a.rows);
    case SCRIPT_ClickRow: return dgnhost_clickListRow(db, a.itemId, a.row, a.clickCount);
    case SCRIPT_Resize: return dgnhost_resizeDialog(db, a.width, a.height);
    case SCRIPT_CloseWindow: return dgnhost_closeDialogWindow(db);
    case SCRIPT_Inspect:
        // The callback cannot fail the step; an empty one counts as done.
        if (a.inspect)
            a.inspect(db);
        return SUCCESS;
    default: return ERROR;
    }
}

void reportFailedAction(const ScriptAction& a, int dialogId)
{
    std::fprintf(stderr, "dgnhost: script action %d on item %d of dialog %d failed\n", a.kind, a.itemId, dialogId);
}

}  // namespace

// The serial number starts at 0 and is set by openDialog and mdlDialog_create when they put the
// dialog in the open list. A focus index of -1 means that no item has the focus.
MSDialog::MSDialog(int id)
    : dialogId(id), barActive(false), barPercent(0), attributes(0), hookId(0), hook(nullptr), interests(0),
      fontHeight(DIALOG_FONT_HEIGHT), modal(false), lastActionP(nullptr), commandQueueClosed(false), focusItemIndex(-1),
      userDataP(nullptr), serialNumber(0), modalRun(nullptr), closing(false)
{}

MSTabPage::MSTabPage(int pageId, MSDialog* hostDialog, RawItemHdr* list)
    : MSDialog(pageId), dialog(hostDialog), listItem(list)
{
    // A page is marked open for as long as it exists, yet it is not in the list of open dialogs.
    // Whether it may still be used is decided by the dialog that holds it.
    isOpen = true;
}

MSDialog::~MSDialog()
{
    // Each item is two objects and both are freed here. A raw item owns its tab pages, so deleting
    // it destroys them and, through this same destructor, the items on them.
    for (DialogItem* item : items) {
        delete item->rawItemP;
        delete item;
    }
}

// ---- hooks ---------------------------------------------------------------------------------

StatusInt mdlDialog_hookPublish(int count, const DialogHookInfo* hooks)
{
    if (!hooks || count < 0)
        return ERROR;
    // Publishing an id again replaces the earlier function and passes the id to the current task,
    // so the last publisher wins.
    for (int i = 0; i < count; ++i) {
        state().hooks[hooks[i].hookId] = hooks[i].hookFunc;
        state().hookTasks[hooks[i].hookId] = mdlSystem_getCurrTaskID();
    }
    return SUCCESS;
}

void dgnhost_dropTaskDialogHooks(const WChar* taskId)
{
    WString task(taskId);
    // An id that another task has published since belongs to that task and stays. The iterator
    // moves on through erase when an entry goes and by increment otherwise, so none is skipped.
    for (auto it = state().hookTasks.begin(); it != state().hookTasks.end();) {
        if (it->second == task) {
            state().hooks.erase(it->first);
            it = state().hookTasks.erase(it);
        } else {
            ++it;
        }
    }
}

void* mdlDialog_hookFind(long hookId)
{
    auto it = state().hooks.find(hookId);
    return it == state().hooks.end() ? nullptr : it->second;
}

// ---- dialogs -------------------------------------------------------------------------------

MSDialog* mdlDialog_open(void* rscFile, int dialogId) { return openDialog(rscFile, dialogId, nullptr, nullptr); }

StatusInt mdlDialog_openModal(int* lastAction, void* rscFile, int dialogId)
{
    ModalRun run;
    // The run starts with the caller's value. If no hook or button sets an action, that value is
    // what the run is recorded with.
    run.lastAction = lastAction ? *lastAction : 0;
    MSDialog* db = openDialog(rscFile, dialogId, &run, lastAction);
    if (!db) {
        // Null has two causes, and looking up the definition again tells them apart: an unknown
        // dialog is an error, while one that a hook closed as it opened was a complete, if short,
        // run.
        if (!rscPrivate_findDialog(static_cast<RscFileHandle>(rscFile), dialogId))
            return ERROR;
        state().runs.push_back(DialogRunRecord{dialogId, run.lastAction, false, 0});
        return SUCCESS;  // a hook closed it while it opened
    }
    // Kept because db may be deleted during any action; from here on the loop asks for pointer and
    // number together before it reads the dialog.
    unsigned long serial = db->serialNumber;
    DialogRunRecord record{dialogId, 0, false, 0};
    // Taken once the dialog is open, so that what the loop carries out is counted from this point.
    const DgnhostQueueMark mark = dgnhost_queueMark();
    // Two ways lead out: a hook closed the dialog for good, or an action button or the window's
    // close ended its command queue, which leaves the closing to the code after the loop.
    while (isOpenDialog(db, serial) && !db->commandQueueClosed) {
        DialogState& s = state();
        MSDialog* target = nullptr;
        // Only the front action is looked at. If it is meant for a dialog that is not open, the
        // run ends as if the script were used up, and the action waits for the dialog it names.
        if (!s.script.empty())
            target = targetOf(s.script.front(), db);
        if (!target) {
            // Nothing left for this dialog: the user closes its window.
            record.scriptUsedUp = true;
            mdlDialog_lastActionTypeSet(db, ACTIONBUTTON_CANCEL);
            break;
        }
        // The action leaves the script before it is performed. It may open another modal dialog,
        // whose own loop takes its actions from the same script and would otherwise find this one
        // again.
        ScriptAction a = std::move(s.script.front());
        s.script.pop_front();
        if (perform(a, target) != SUCCESS) {
            ++record.failedActions;
            reportFailedAction(a, dialogId);
        }
        // The host's loop keeps turning while the dialog is open: what the
        // action queued is carried out now, on the open dialog.
        dgnhost_runQueuesSince(mark);
    }
    if (isOpenDialog(db, serial))
        mdlDialog_close(db);
    // Read after the closing, so that an action set by a hook during its closing messages is
    // recorded too.
    record.lastAction = run.lastAction;
    state().runs.push_back(record);
    return SUCCESS;
}

MSDialog* mdlDialog_find(int dialogId, void* owner)
{
    (void)owner;
    // The completion bar is not among the open dialogs and is answered separately. For other ids
    // the dialog opened first wins, and one that is already closing is not found.
    if (dialogId == COMPLETIONBAR_DIALOG_ID)
        return completionBar();
    for (MSDialog* d : state().open)
        if (d->dialogId == dialogId && !d->closing)
            return d;
    return nullptr;
}

namespace {

// Closes an open dialog: the hook may refuse in its before-destroy message
// unless the close is forced (the end of a session), and then the items and
// the dialog get their destroy messages, so that hooks free what they made.
StatusInt closeDialog(MSDialog* dialog, bool forced)
{
    if (!isOpenDialog(dialog))
        return ERROR;
    // A hook may ask to close the dialog again while it handles a closing message. That request is
    // already being met, so it succeeds and does nothing, which also stops the calls from nesting
    // without end.
    if (dialog->closing)
        return SUCCESS;
    dialog->closing = true;
    // Ends the loop of a modal run, should the close come from a hook inside it.
    dialog->commandQueueClosed = true;
    unsigned long serial = dialog->serialNumber;
    DialogMessage before = dialogMessage(dialog, DIALOG_MESSAGE_BEFOREDESTROY);
    before.u.beforeDestroy.refuse = false;
    sendDialogMessage(dialog, before);
    if (!isOpenDialog(dialog, serial))
        return SUCCESS;
    // A refused close takes both marks back: the dialog can be found again and a running modal
    // loop goes on. With forced the refusal is ignored.
    if (before.u.beforeDestroy.refuse && !forced) {
        dialog->closing = false;
        dialog->commandQueueClosed = false;
        return ERROR;
    }
    // Items hear of the end before the dialog does, so the dialog's hook can still hold what its
    // items need while they clean up.
    for (size_t i = 0; i < dialog->items.size(); ++i)
        sendSimpleItemMessage(dialog, dialog->items[i]->rawItemP, DITEM_MESSAGE_DESTROY);
    DialogMessage destroy = dialogMessage(dialog, DIALOG_MESSAGE_DESTROY);
    sendDialogMessage(dialog, destroy);
    auto& open = state().open;
    // The place is searched for only now, since the hooks may have opened or closed other dialogs
    // in the meantime. The dialog leaves the list before it is deleted, so the list holds no
    // pointer to freed memory.
    auto it = std::find(open.begin(), open.end(), dialog);
    if (it != open.end() && (*it)->serialNumber == serial)
        open.erase(it);
    dialog->isOpen = false;
    delete dialog;
    return SUCCESS;
}

}  // namespace

StatusInt mdlDialog_close(MSDialog* dialog) { return closeDialog(dialog, false); }

StatusInt mdlDialog_itemListGet(std::vector<DialogItemListEntry>* entries, void* rscFile, int listId)
{
    // Item lists are stored as dialog definitions, hence the dialog lookup. On ERROR the caller's
    // entries are left as they were.
    const DialogResource* list = rscPrivate_findDialog(static_cast<RscFileHandle>(rscFile), listId);
    if (!entries || !list)
        return ERROR;
    entries->clear();
    for (const ItemResource& r : list->items)
        entries->push_back(DialogItemListEntry{r.type, r.id});
    return SUCCESS;
}

MSDialog* mdlDialog_create(int dialogId, UInt32 dialogType, const WChar* title, long hookId, int width, int height,
                           UInt32 attributes)
{
    // Only the dialog box type can be made this way. The dialog starts without items;
    // mdlDialog_itemLoad adds them one by one.
    if (dialogType != RTYPE_DialogBox)
        return nullptr;
    auto* db = new MSDialog(dialogId);
    db->serialNumber = state().nextSerial++;
    db->title = title ? title : u"";
    db->attributes = attributes;
    db->hookId = hookId;
    db->hook = hookId ? reinterpret_cast<DialogHookFunc>(mdlDialog_hookFind(hookId)) : nullptr;
    db->extent = BSIRect{{0, 0}, {mdlDialog_toPixels(db, width), mdlDialog_toPixels(db, height)}};
    db->isOpen = true;
    // As in openDialog, the dialog has to be in the list before its first message. Only CREATE and
    // INIT are sent here, and null after either means that the hook closed it.
    state().open.push_back(db);
    DialogMessage create = dialogMessage(db, DIALOG_MESSAGE_CREATE);
    if (!sendDialogMessage(db, create))
        return nullptr;
    // Without this the optional messages would not reach the hook, since they are sent only where
    // an interest bit is set.
    db->interests = create.u.create.interests;
    DialogMessage init = dialogMessage(db, DIALOG_MESSAGE_INIT);
    if (!sendDialogMessage(db, init))
        return nullptr;
    return db;
}

StatusInt mdlDialog_itemLoad(MSDialog* dialog, void* rscFile, int listId, int itemType, int itemId, int originX,
                             int originY)
{
    const DialogResource* list = rscPrivate_findDialog(static_cast<RscFileHandle>(rscFile), listId);
    if (!isOpenDialog(dialog) || !list)
        return ERROR;
    // The first entry with this type and id is loaded and the search stops; if the list has no
    // such entry the result is ERROR.
    for (const ItemResource& r : list->items) {
        if (r.type != itemType || r.id != itemId)
            continue;
        // The offset goes to a copy, so the same list can be loaded again elsewhere. An item at
        // (2, 3) loaded with origin (10, 20) lands at (12, 23).
        ItemResource moved = r;
        moved.x += originX;
        moved.y += originY;
        int index = static_cast<int>(dialog->items.size());
        // addItems numbers its items from 0, so the index taken before the call is put into both
        // parts of the new item. It must be right before the CREATE message, which looks the item
        // up by it.
        addItems(dialog, dialog, {moved});
        RawItemHdr* raw = dialog->items.back()->rawItemP;
        raw->itemIndex = index;
        dialog->items.back()->itemIndex = index;
        // The hook sees the item before its value is shown. If it closes the dialog, raw is freed,
        // so nothing may be read from it after that.
        if (!sendSimpleItemMessage(dialog, raw, DITEM_MESSAGE_CREATE))
            return ERROR;
        showValue(raw);
        return SUCCESS;
    }
    return ERROR;
}

StatusInt mdlDialog_setCacheName(MSDialog* dialog, const WChar* name)
{
    if (!dialog || !name)
        return ERROR;
    dialog->cacheName = name;
    return SUCCESS;
}

// ---- items made and removed at run time ----------------------------------------------

StatusInt mdlDialog_itemDelete(MSDialog* dialog, int itemIndex)
{
    if (!isOpenDialog(dialog) || itemIndex < 0 || itemIndex >= static_cast<int>(dialog->items.size()))
        return ERROR;
    DialogItem* item = dialog->items[static_cast<size_t>(itemIndex)];
    // The hook hears of the end while the item is still in its place, so the message can be built
    // and the hook can still use the item.
    sendSimpleItemMessage(dialog, item->rawItemP, DITEM_MESSAGE_DESTROY);
    // If the hook closed the dialog, the item went with it; the request is fulfilled and nothing
    // may be touched.
    if (!isOpenDialog(dialog))
        return SUCCESS;
    dialog->items.erase(dialog->items.begin() + itemIndex);
    // Indexes must go on matching the places in the vector. Numbers that callers kept for later
    // items are therefore one too high after a deletion.
    for (size_t i = static_cast<size_t>(itemIndex); i < dialog->items.size(); ++i) {
        dialog->items[i]->itemIndex = static_cast<int>(i);
        dialog->items[i]->rawItemP->itemIndex = static_cast<int>(i);
    }
    // The focus follows its item: after item 2 is deleted, a focus on 4 becomes 3, one on 1 stays,
    // and one on 2 is lost without a successor.
    if (dialog->focusItemIndex == itemIndex)
        dialog->focusItemIndex = -1;
    else if (dialog->focusItemIndex > itemIndex)
        --dialog->focusItemIndex;
    delete item->rawItemP;
    delete item;
    return SUCCESS;
}

StatusInt mdlDialog_scrollBarSetInfo(RawItemHdr* item, int minimum, int maximum, int increment, int page, bool)
{
    if (!item || item->itemType != DITEM_ScrollBar || maximum < minimum)
        return ERROR;
    item->scrollMinimum = minimum;
    item->scrollMaximum = maximum;
    item->scrollIncrement = increment;
    item->scrollPage = page;
    MSValueDescr value;
    // The shown position is held within the new limits: with 0 to 10 and a value of 15 the item
    // shows 10. mdlDialog_rItemValueSet changes only the shown text; mdlDialog_itemSetState is the
    // call that writes a shown text back to the value.
    if (mdlDialog_itemGetValue(value, VALUEFMT_Int32, item->ownerDialog, item->itemIndex) == SUCCESS) {
        const int position = std::clamp(int(value.GetLong()), minimum, maximum);
        if (position != value.GetLong())
            mdlDialog_rItemValueSet(nullptr, item, MSValueDescr(Int32(position)));
    }
    return SUCCESS;
}

StatusInt mdlDialog_scrollBarGetInfo(int* minimum, int* maximum, int* increment, int* page, RawItemHdr* item)
{
    if (!item || item->itemType != DITEM_ScrollBar)
        return ERROR;
    if (minimum)
        *minimum = item->scrollMinimum;
    if (maximum)
        *maximum = item->scrollMaximum;
    if (increment)
        *increment = item->scrollIncrement;
    if (page)
        *page = item->scrollPage;
    return SUCCESS;
}

StatusInt mdlDialog_sashSetDragFunction(RawItemHdr* item, SashDragFunc drag)
{
    if (!item || item->itemType != DITEM_Sash)
        return ERROR;
    // dgnhost_dragSash calls this between the press and the release. Null removes it.
    item->sashDrag = drag;
    return SUCCESS;
}

StatusInt mdlDialog_lastActionTypeSet(MSDialog* dialog, int actionType)
{
    if (!dialog)
        return ERROR;
    // The action is kept in two places: the caller's variable, if it gave one, and the record of
    // the modal run. A dialog that has neither accepts the call without effect.
    if (dialog->lastActionP)
        *dialog->lastActionP = actionType;
    if (dialog->modalRun)
        dialog->modalRun->lastAction = actionType;
    return SUCCESS;
}

StatusInt mdlDialog_closeCommandQueue(MSDialog* dialog)
{
    if (!dialog)
        return ERROR;
    // Only a mark: the modal loop sees it before its next action and then closes the dialog.
    dialog->commandQueueClosed = true;
    return SUCCESS;
}

std::vector<MSDialog*> mdlDialog_getOpenDialogs() { return state().open; }

int mdlDialog_toPixels(MSDialog* dialog, int dcoord)
{
    // Four pixels for three dialog units, rounded to the nearest: 11 units give 91 / 6 = 15.
    // Integer division cuts toward zero, so negative values are computed from their positive
    // counterpart, and -11 gives -15.
    return dcoord >= 0 ? (8 * dcoord + 3) / 6 : -((-8 * dcoord + 3) / 6);
}

int mdlDialog_toDCoord(MSDialog* dialog, int pixels)
{
    // The way back, also rounded to the nearest: 15 pixels give 47 / 4 = 11 units. Units survive
    // the trip to pixels and back, but pixels need not: 14 pixels are 11 units, and those are 15
    // pixels.
    return pixels >= 0 ? (3 * pixels + 2) / 4 : -((-3 * pixels + 2) / 4);
}

// A tab page uses the font of the dialog that holds it. Null gives the default height, so
// measuring works without a dialog.
int mdlDialog_fontHeight(MSDialog* dialog) { return dialog ? topDialog(dialog)->fontHeight : DIALOG_FONT_HEIGHT; }

int mdlDialog_stringWidth(MSDialog* dialog, const WChar* text)
{
    if (!text)
        return 0;
    // Counts characters, not code units: the second half of a surrogate pair, 0xDC00 to 0xDFFF, is
    // left out. Line breaks count like any other character.
    int count = 0;
    for (const WChar* p = text; *p; ++p)
        if (*p < 0xDC00 || *p > 0xDFFF)  // a surrogate pair is one character
            ++count;
    return count * charWidth(dialog);
}

// ---- items ------------------------------------------------------------------------------------

DialogItem* mdlDialog_itemGetByTypeAndId(MSDialog* dialog, int itemType, int itemId, int startIndex)
{
    if (!dialog)
        return nullptr;
    // The search starts at startIndex and takes a negative one as 0, so a caller finds the next
    // match by passing the last index plus one. Items on tab pages are not searched; pass the page
    // itself for those.
    for (size_t i = startIndex > 0 ? static_cast<size_t>(startIndex) : 0; i < dialog->items.size(); ++i) {
        DialogItem* item = dialog->items[i];
        if (item->type == itemType && item->id == itemId)
            return item;
    }
    return nullptr;
}

DialogItem* mdlDialog_itemGetByIndex(MSDialog* dialog, int itemIndex)
{
    if (!rawItem(dialog, itemIndex))
        return nullptr;
    return dialog->items[static_cast<size_t>(itemIndex)];
}

StatusInt mdlDialog_itemGetValue(MSValueDescr& value, int requestedType, MSDialog* dialog, int itemIndex)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    MSValueDescr own;
    if (!readValue(own, item))
        return ERROR;
    // The conversion goes through a copy, so the caller's value changes only on success.
    MSValueDescr converted;
    if (!own.ConvertTo(requestedType, converted))
        return ERROR;
    value = converted;
    return SUCCESS;
}

StatusInt mdlDialog_itemSetValue(MSDialog* dialog, int itemIndex, const MSValueDescr& value)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    return writeValue(item, value);
}

StatusInt mdlDialog_itemSynch(MSDialog* dialog, int itemIndex)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    showValue(item);
    // The hook may close the dialog, and the result does not say so. A caller that goes on using
    // the dialog must check it, as synchItems does.
    sendSimpleItemMessage(dialog, item, DITEM_MESSAGE_SYNCHRONIZE);
    return SUCCESS;
}

namespace {

// Synchronises the items of a dialog or page and of its tab pages; false
// when a hook closed the dialog meanwhile.
bool synchItems(MSDialog* container, MSDialog* top, unsigned long serial)
{
    // The open check is made on the top dialog because a page is not in the open list, and before
    // each step because any hook may have ended the dialog. Only then are the container and its
    // items read again.
    for (size_t i = 0; i < container->items.size(); ++i) {
        if (!isOpenDialog(top, serial))
            return false;
        RawItemHdr* item = container->items[i]->rawItemP;
        mdlDialog_itemSynch(container, static_cast<int>(i));
        if (!isOpenDialog(top, serial))
            return false;
        for (size_t p = 0; p < item->tabPages.size(); ++p)
            if (!synchItems(item->tabPages[p].get(), top, serial))
                return false;
    }
    return true;
}

}  // namespace

StatusInt mdlDialog_itemsSynch(MSDialog* dialog)
{
    if (!dialog)
        return ERROR;
    // For a page only that page and the pages nested in it are synchronised; the outer dialog
    // serves just to tell whether everything still exists.
    MSDialog* top = topDialog(dialog);
    // The answer is dropped on purpose of the contract here: a dialog closed by a hook halfway
    // still counts as SUCCESS.
    synchItems(dialog, top, top->serialNumber);
    return SUCCESS;
}

StatusInt mdlDialog_itemSetState(bool* valueChanged, MSDialog* dialog, int itemIndex)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (valueChanged)
        *valueChanged = false;
    if (!item)
        return ERROR;
    if (item->itemType == DITEM_ListBox || item->itemType == DITEM_Tree)
        return SUCCESS;
    // A change is judged by comparing formatted texts, the old value's with the one shown after
    // the write. If the field holds 3 and the item shows "4", the write succeeds and the value
    // counts as changed.
    MSValueDescr before;
    WString old;
    if (readValue(before, item))
        before.GetAsText(old);
    // Taken as a copy, since writeValue refreshes item->shownText on success and the old text
    // would be overwritten. This is the step that turns a text set by mdlDialog_rItemValueSet into
    // the item's value.
    WString shown = item->shownText;
    StatusInt status = writeValue(item, MSValueDescr(shown.c_str()));
    if (status == SUCCESS && valueChanged)
        *valueChanged = old != item->shownText;
    return status;
}

StatusInt mdlDialog_itemGetExtent(BSIRect* extent, MSDialog* dialog, int itemIndex)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item || !extent)
        return ERROR;
    *extent = item->extent;
    return SUCCESS;
}

StatusInt mdlDialog_itemSetExtent(MSDialog* dialog, int itemIndex, const BSIRect* extent)
{
    // The index is checked by rawItem; its null is refused in the call.
    return mdlDialog_rItemExtentSet(rawItem(dialog, itemIndex), extent);
}

StatusInt mdlDialog_rItemExtentSet(RawItemHdr* item, const BSIRect* extent)
{
    // An extent may be empty but not reversed: a corner before its origin is refused and the old
    // extent stays.
    if (!item || !extent || extent->corner.x < extent->origin.x || extent->corner.y < extent->origin.y)
        return ERROR;
    item->extent = *extent;
    return SUCCESS;
}

StatusInt mdlDialog_rItemRectGet(BSIRect* rect, RawItemHdr* item)
{
    if (!rect || !item)
        return ERROR;
    MSDialog* db = item->ownerDialog;
    rect->origin.x = mdlDialog_toPixels(db, item->extent.origin.x);
    rect->origin.y = mdlDialog_toPixels(db, item->extent.origin.y);
    // The pixel rectangle includes its last row and column, hence the 1 taken off. An item from 0
    // to 11 units covers pixels 0 to 14, and a neighbour that begins at 11 units begins at pixel
    // 15, so the two do not overlap.
    rect->corner.x = mdlDialog_toPixels(db, item->extent.corner.x) - 1;
    rect->corner.y = mdlDialog_toPixels(db, item->extent.corner.y) - 1;
    return SUCCESS;
}

StatusInt mdlDialog_itemHide(MSDialog* dialog, int itemIndex, bool flag)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    item->visible = false;
    // A hidden item cannot keep the focus. No other item takes it over and no focus message is
    // sent.
    if (dialog->focusItemIndex == itemIndex) {
        item->hasFocus = false;
        dialog->focusItemIndex = -1;
    }
    return SUCCESS;
}

StatusInt mdlDialog_itemShow(MSDialog* dialog, int itemIndex)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    // Showing an item neither draws it nor gives it back a focus it lost when it was hidden.
    item->visible = true;
    return SUCCESS;
}

StatusInt mdlDialog_itemDraw(MSDialog* dialog, int itemIndex)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item || !item->visible)
        return ERROR;
    // There is no screen: drawing means counting the request and telling the hook. Tests can read
    // the count to see whether a redraw was asked for.
    ++item->drawCount;
    sendSimpleItemMessage(dialog, item, DITEM_MESSAGE_DRAW);
    return SUCCESS;
}

StatusInt mdlDialog_itemSetLabel(MSDialog* dialog, int itemIndex, const WChar* label)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    item->label = label ? label : u"";
    return SUCCESS;
}

StatusInt mdlDialog_itemSetEnabledState(MSDialog* dialog, int itemIndex, bool enabled, bool flag)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    item->enabled = enabled;
    return SUCCESS;
}

namespace {
// The item that has the focus among a dialog's items and those of its tab
// pages (a window has one focus, whatever page shows it); null for none.
RawItemHdr* focusedItemIn(MSDialog* container)
{
    for (DialogItem* entry : container->items) {
        RawItemHdr* item = entry ? entry->rawItemP : nullptr;
        if (!item)
            continue;
        if (item->hasFocus)
            return item;
        for (const auto& page : item->tabPages)
            if (RawItemHdr* inPage = focusedItemIn(page.get()))
                return inPage;
    }
    return nullptr;
}
}  // namespace

StatusInt mdlDialog_focusItemIndexSet(MSDialog* dialog, int itemIndex, bool flag)
{
    // Only a visible and enabled item can have the focus; otherwise the old focus stays. This
    // function sends no messages, dgnhost_focusItem adds those.
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    // Each dialog and each page has its own focus index, but only one item in the window may carry
    // the hasFocus mark. So the mark is taken from this container's last item and then from
    // whichever item still has it on another page.
    if (RawItemHdr* old = rawItem(dialog, dialog->focusItemIndex))
        old->hasFocus = false;
    if (RawItemHdr* elsewhere = focusedItemIn(topDialog(dialog)))
        elsewhere->hasFocus = false;
    item->hasFocus = true;
    dialog->focusItemIndex = itemIndex;
    return SUCCESS;
}

StatusInt mdlDialog_rItemBalloonTextSet(RawItemHdr* item, const WChar* text)
{
    if (!item)
        return ERROR;
    item->balloonText = text ? text : u"";
    return SUCCESS;
}

StatusInt mdlDialog_rItemDisabledBalloonTextSet(RawItemHdr* item, const WChar* text)
{
    if (!item)
        return ERROR;
    item->disabledBalloonText = text ? text : u"";
    return SUCCESS;
}

StatusInt mdlDialog_rItemEnabledStateSet(RawItemHdr* item, bool enabled, bool flag)
{
    if (!item)
        return ERROR;
    // A pop-up menu's entry is none of its dialog's items.
    if (item->itemIndex < 0) {
        item->enabled = enabled;
        return SUCCESS;
    }
    return mdlDialog_itemSetEnabledState(item->ownerDialog, item->itemIndex, enabled, flag);
}

StatusInt mdlDialog_rItemValueSet(bool* valueChanged, RawItemHdr* item, const MSValueDescr& value)
{
    if (valueChanged)
        *valueChanged = false;
    // Sets what the item shows and leaves its value alone, as if a user had typed without leaving
    // the field. mdlDialog_rItemStateSet makes the value follow. A value that has no text form is
    // refused.
    WString text;
    if (!item || !value.GetAsText(text))
        return ERROR;
    if (valueChanged)
        *valueChanged = text != item->shownText;
    item->shownText = text;
    return SUCCESS;
}

StatusInt mdlDialog_rItemStateSet(bool* valueChanged, RawItemHdr* item)
{
    // Checked here because the owner and index are read from the item before the other function
    // could test them.
    if (!item) {
        if (valueChanged)
            *valueChanged = false;
        return ERROR;
    }
    return mdlDialog_itemSetState(valueChanged, item->ownerDialog, item->itemIndex);
}

int mdlDialog_itemIndexGetByPoint(MSDialog* dialog, const Point2d* point)
{
    if (!dialog || !point)
        return -1;
    // The point is in the dialog's pixels, like the rectangles. Where items overlap the one with
    // the lower index wins, and hidden items are passed over.
    for (DialogItem* item : dialog->items) {
        BSIRect r;
        if (!item->rawItemP->visible || mdlDialog_rItemRectGet(&r, item->rawItemP) != SUCCESS)
            continue;
        if (point->x >= r.origin.x && point->x <= r.corner.x && point->y >= r.origin.y && point->y <= r.corner.y)
            return item->itemIndex;
    }
    return -1;
}

StatusInt mdlDialog_itemListRscGet(DialogItemListRsc* list, void* rscFile, int dialogId)
{
    const DialogResource* def = rscPrivate_findDialog(static_cast<RscFileHandle>(rscFile), dialogId);
    if (!list || !def)
        return ERROR;
    // Reads the definition without opening the dialog, so changes made to items at run time do not
    // appear. The rectangles are corners in dialog units.
    list->items.clear();
    for (const ItemResource& r : def->items)
        list->items.push_back(DialogItemRsc{{{r.x, r.y}, {r.x + r.width, r.y + r.height}}, r.type, r.id, r.label});
    return SUCCESS;
}

// ---- multi-line text ------------------------------------------------------------------------

int mdlDialog_mlTextLineOfPosition(RawItemHdr* item, int position)
{
    if (!item)
        return -1;
    MSValueDescr v;
    WString text;
    if (readValue(v, item))
        v.GetAsText(text);
    // The position must name an existing character; the place after the last one, where a cursor
    // can stand, gives -1.
    if (position < 0 || position >= static_cast<int>(text.size()))
        return -1;
    MSDialog* db = item->ownerDialog;
    // Characters per line: the width in pixels without 4 for the border, divided by the character
    // width, and at least 1. A width of 33 units is 44 pixels, so characters of 8 pixels give 40 /
    // 8 = 5.
    int perLine =
        std::max(1, (mdlDialog_toPixels(db, item->extent.corner.x - item->extent.origin.x) - 4) / charWidth(db));
    int line = 0;
    int column = 0;
    for (int i = 0; i <= position; ++i) {
        if (text[static_cast<size_t>(i)] == u'\n') {
            if (i < position) {
                ++line;
                column = 0;
            }
            continue;
        }
        if (column == perLine) {
            ++line;
            column = 0;
        }
        ++column;
    }
    return line;
}

StatusInt mdlDialog_mlTextSetInfo(RawItemHdr* item, int visibleLines, bool redraw)
{
    if (!item || item->itemType != DITEM_MLText || visibleLines < 1)
        return ERROR;
    item->mlVisibleLines = visibleLines;
    // The height follows the number of lines: a font of 16 pixels is 12 units high, so 3 lines
    // make the item 3 * 12 + 4 = 40 units high. Its top edge stays.
    int lineHeight = mdlDialog_toDCoord(item->ownerDialog, mdlDialog_fontHeight(item->ownerDialog));
    item->extent.corner.y = item->extent.origin.y + visibleLines * lineHeight + 4;
    return SUCCESS;
}

StatusInt mdlDialog_mlTextSetTopLine(RawItemHdr* item, int line)
{
    if (!item || item->itemType != DITEM_MLText || line < 0)
        return ERROR;
    item->mlTopLine = line;
    return SUCCESS;
}

StatusInt mdlDialog_mlTextSetCursor(RawItemHdr* item, int position)
{
    if (!item || item->itemType != DITEM_MLText || position < -1)
        return ERROR;
    MSValueDescr v;
    WString text;
    if (readValue(v, item))
        v.GetAsText(text);
    int length = static_cast<int>(text.size());
    // -1 and any position past the text both mean its end: in "hello", -1 and 9 give 5. Values
    // below -1 were refused above.
    item->mlCursor = position == -1 || position > length ? length : position;
    return SUCCESS;
}

int mdlDialog_mlTextGetCursor(const RawItemHdr* item)
{
    return item && item->itemType == DITEM_MLText ? item->mlCursor : -1;
}

StatusInt mdlDialog_mlTextSetHighlight(RawItemHdr* item, int start, int end)
{
    if (!item || item->itemType != DITEM_MLText || start > end)
        return ERROR;
    MSValueDescr v;
    WString text;
    if (readValue(v, item))
        v.GetAsText(text);
    const int length = static_cast<int>(text.size());
    // Both ends are held within the present text: 2 to 9 in a text of 5 characters becomes 2 to 5.
    // Equal ends give an empty highlight.
    item->mlHighlightStart = std::clamp(start, 0, length);
    item->mlHighlightEnd = std::clamp(end, 0, length);
    return SUCCESS;
}

StatusInt mdlDialog_mlTextGetHighlight(const RawItemHdr* item, int* start, int* end)
{
    const bool ml = item && item->itemType == DITEM_MLText;
    // The outputs are filled in even when the item is no multi-line text; -1 then stands for no
    // highlight.
    if (start)
        *start = ml ? item->mlHighlightStart : -1;
    if (end)
        *end = ml ? item->mlHighlightEnd : -1;
    return ml ? SUCCESS : ERROR;
}

StatusInt mdlDialog_textSetInfo(RawItemHdr* item, const WChar* minimum, const WChar* maximum,
                                const WChar* displayFormat, const WChar* internalFormat, int attributes, bool redraw)
{
    if (!item)
        return ERROR;
    // A null text or a negative attribute value leaves that setting as it was. The limits are kept
    // as texts; withinSpinLimits turns them into numbers when a spin box gets a value.
    if (minimum)
        item->minimum = minimum;
    if (maximum)
        item->maximum = maximum;
    if (displayFormat)
        item->displayFormat = displayFormat;
    if (internalFormat)
        item->internalFormat = internalFormat;
    if (attributes >= 0)
        item->textAttributes = attributes;
    if (redraw && item->visible)
        ++item->drawCount;
    return SUCCESS;
}

// ---- push buttons ---------------------------------------------------------------------------

StatusInt mdlDialog_pushButtonSetInfo(RawItemHdr* item, UInt64 commandNumber, int commandValue, bool redraw)
{
    if (!item)
        return ERROR;
    // The command is only remembered here. dgnhost_pressButton queues it with its value when the
    // button is pressed.
    item->commandNumber = commandNumber;
    item->commandValue = commandValue;
    if (redraw && item->visible)
        ++item->drawCount;
    return SUCCESS;
}

StatusInt mdlDialog_pushButtonSetIcon(RawItemHdr* item, int* iconKind, UInt32 iconType, int iconId, void* iconOwner)
{
    // Cleared first, so the caller reads 0 on every path but the one that sets an icon.
    if (iconKind)
        *iconKind = 0;
    if (!item)
        return ERROR;
    // Icon id 0 removes the icon, and that is a success.
    if (iconId == 0) {
        item->iconKind = 0;
        item->iconType = 0;
        item->iconId = 0;
        item->iconOwner = nullptr;
        return SUCCESS;
    }
    // The icon is loaded and freed at once just to learn whether it exists. A missing one gives
    // ERROR and the button keeps the icon it had.
    void* icon = mdlResource_load(nullptr, iconType, iconId);
    if (!icon)
        return ERROR;
    mdlResource_free(icon);
    item->iconKind = 1;
    item->iconType = iconType;
    item->iconId = iconId;
    item->iconOwner = iconOwner;
    if (iconKind)
        *iconKind = 1;
    return SUCCESS;
}

StatusInt mdlDialog_pushButtonActivate(MSDialog* dialog, int itemIndex)
{
    RawItemHdr* item = rawItem(dialog, itemIndex);
    if (!item)
        return ERROR;
    // Goes the same way as a user's press, with all its messages, so a hidden or disabled button
    // gives ERROR.
    return dgnhost_pressButton(dialog, item->itemType, item->id);
}

StatusInt mdlDialog_pushButtonSetDefault(RawItemHdr* item, bool isDefault)
{
    if (!item || item->itemType != DITEM_PushButton)
        return ERROR;
    // A container has one default button at most: setting it takes the mark from all the other
    // items first. Clearing it leaves no default.
    if (isDefault)
        for (DialogItem* other : item->ownerDialog->items)
            other->rawItemP->isDefault = false;
    item->isDefault = isDefault;
    return SUCCESS;
}

// ---- multi-state push buttons ---------------------------------------------------------------

bool mdlDialog_pushButtonIsMultiState(const RawItemHdr* item) { return isMultiStateButton(item); }

int mdlDialog_pushButtonGetState(RawItemHdr* item)
{
    MSValueDescr v;
    // -1 stands for a button without states as well as for a value that cannot be read.
    if (!isMultiStateButton(item) || !readValue(v, item))
        return -1;
    return static_cast<int>(v.GetLong());
}

StatusInt mdlDialog_pushButtonSetState(RawItemHdr* item, int state)
{
    // The state must be the index of an option, so 0 or 1 for two labels. It is written as a
    // value, which also refreshes the label shown.
    if (!isMultiStateButton(item) || state < 0 || state >= static_cast<int>(item->options.size()))
        return ERROR;
    return writeValue(item, MSValueDescr(static_cast<Int32>(state)));
}

// ---- option buttons ---------------------------------------------------------------------------

StatusInt mdlDialog_optionButtonSetEnabled(RawItemHdr* item, int index, bool enabled)
{
    // Only the mark on the entry changes. Disabling the entry that is chosen now does not choose
    // another.
    if (!item || item->itemType != DITEM_OptionButton || index < 0 || index >= static_cast<int>(item->options.size()))
        return ERROR;
    item->options[static_cast<size_t>(index)].enabled = enabled;
    return SUCCESS;
}

// ---- combo boxes --------------------------------------------------------------------------------

namespace {

bool isComboBox(const RawItemHdr* item) { return item && item->itemType == DITEM_ComboBox; }

// The pop-up list that a combo box shows: the given one, the others none.
void setComboList(RawItemHdr* item, ListModel* model, TreeModel* tree, StringList* list)
{
    item->listModel = model;
    item->treeModel = tree;
    item->stringList = list;
    // The index counted entries of the old list and would name some other entry in the new one.
    item->comboCurrentIndex = -1;
}

// The entries of a combo box's pop-up list.
int comboEntryCount(RawItemHdr* item)
{
    // With no list at all the count is 0, so callers that check an index against it refuse every
    // entry.
    if (item->listModel)
        return mdlListModel_getRowCount(item->listModel);
    if (item->treeModel)
        return mdlTreeModel_getDisplayRowCount(item->treeModel);
    return item->stringList ? mdlStringList_size(item->stringList) : 0;
}

// What picking an entry puts into the combo box: a cell's value, else its
// display text; a string list's member.
MSValueDescr comboEntryValue(RawItemHdr* item, int index)
{
    // The index must have been checked against comboEntryCount before. For a list model the cell
    // in the first column decides; for a tree it is the node's own value, and then its first
    // cell's text.
    MSValueDescr value;
    ListCell* cell = nullptr;
    if (item->listModel) {
        cell = mdlListModel_getCellAtIndexes(item->listModel, index, 0);
        mdlListCell_getValue(cell, value);
    } else if (item->treeModel) {
        TreeNode* node = mdlTreeModel_getDisplayRowAtIndex(item->treeModel, index);
        mdlTreeNode_getValue(node, value);
        cell = mdlTreeNode_getCellAtIndex(node, 0);
    } else {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, item->stringList, index);
        return MSValueDescr(text);
    }
    // An entry need not have a value of its own; picking it then gives the text the user sees.
    if (value.IsEmpty()) {
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(cell, &text);
        value = MSValueDescr(text);
    }
    return value;
}

}  // namespace

StatusInt mdlDialog_comboBoxSetInfo(RawItemHdr* item, const WChar* displayFormat, const WChar* internalFormat,
                                    int attributes, int listRows, bool redraw)
{
    if (!isComboBox(item))
        return ERROR;
    if (displayFormat)
        item->displayFormat = displayFormat;
    if (internalFormat)
        item->internalFormat = internalFormat;
    // Only -1 leaves the attributes alone here, since other negative numbers are valid bit
    // patterns. A row count of 0 or less keeps the old count.
    if (attributes != -1)
        item->attributes = static_cast<UInt32>(attributes);
    if (listRows > 0)
        item->listVisibleRows = listRows;
    if (redraw && item->visible)
        ++item->drawCount;
    return SUCCESS;
}

StatusInt mdlDialog_comboBoxGetInfo(UInt32* attributes, int* listRows, RawItemHdr* item)
{
    if (!isComboBox(item))
        return ERROR;
    if (attributes)
        *attributes = item->attributes;
    if (listRows)
        *listRows = item->listVisibleRows;
    return SUCCESS;
}

StatusInt mdlDialog_comboBoxSetListModelP(RawItemHdr* item, ListModel* model)
{
    if (!isComboBox(item))
        return ERROR;
    setComboList(item, model, nullptr, nullptr);
    return SUCCESS;
}

ListModel* mdlDialog_comboBoxGetListModelP(RawItemHdr* item) { return isComboBox(item) ? item->listModel : nullptr; }

StatusInt mdlDialog_comboBoxSetTreeModelP(RawItemHdr* item, TreeModel* model)
{
    if (!isComboBox(item))
        return ERROR;
    setComboList(item, nullptr, model, nullptr);
    return SUCCESS;
}

TreeModel* mdlDialog_comboBoxGetTreeModelP(RawItemHdr* item) { return isComboBox(item) ? item->treeModel : nullptr; }

StatusInt mdlDialog_comboBoxSetStrListP(RawItemHdr* item, StringList* list)
{
    if (!isComboBox(item))
        return ERROR;
    setComboList(item, nullptr, nullptr, list);
    return SUCCESS;
}

StringList* mdlDialog_comboBoxGetStrListP(RawItemHdr* item) { return isComboBox(item) ? item->stringList : nullptr; }

int mdlDialog_comboBoxGetCurrentIndex(RawItemHdr* item) { return isComboBox(item) ? item->comboCurrentIndex : -1; }

StatusInt mdlDialog_comboBoxSetCurrentIndex(RawItemHdr* item, int index)
{
    // -1 is allowed and means no entry. The value is not changed by this;
    // dgnhost_pickComboBoxEntry sets value and index together.
    if (!isComboBox(item) || index < -1 || index >= comboEntryCount(item))
        return ERROR;
    item->comboCurrentIndex = index;
    return SUCCESS;
}

// ---- tab pages ------------------------------------------------------------------------------------

int mdlDialog_tabPageListGetNPages(RawItemHdr* list)
{
    // Null or an item of another type has 0 pages, which is why the lookup by index below needs no
    // check of its own.
    return list && list->itemType == DITEM_TabPageList ? static_cast<int>(list->tabPages.size()) : 0;
}

MSTabPage* mdlDialog_tabPageListGetPageByIndex(RawItemHdr* list, int index)
{
    if (index < 0 || index >= mdlDialog_tabPageListGetNPages(list))
        return nullptr;
    return list->tabPages[static_cast<size_t>(index)].get();
}

namespace {
// The pages of a page set, put after those the list keeps (none when it
// replaces them).
StatusInt loadPageSet(RawItemHdr* list, RscFile* rscFile, int pageSetId, bool keepPages)
{
    if (!list || list->itemType != DITEM_TabPageList || !list->ownerDialog)
        return ERROR;
    const DialogResource* def = rscPrivate_findDialog(rscFile, pageSetId);
    // A page set is kept as a dialog definition, and its pages are those of the first tab-page
    // list in it; further lists there are ignored.
    const ItemResource* set = nullptr;
    if (def)
        for (const ItemResource& r : def->items)
            if (r.type == DITEM_TabPageList && !set)
                set = &r;
    if (!set)
        return ERROR;
    // The pages belong to the dialog that holds the list (a list on a page
    // belongs to the page's dialog).
    MSDialog* owner = list->ownerDialog;
    if (auto* page = dynamic_cast<MSTabPage*>(owner))
        owner = page->dialog;
    // The old pages go only after the new set was found, so a failed load leaves the list as it
    // was. Clearing destroys the pages with their items, and pointers to them become invalid.
    if (!keepPages)
        list->tabPages.clear();
    for (const TabPageResource& p : set->pages) {
        auto page = std::make_unique<MSTabPage>(p.id, owner, list);
        page->label = p.label;
        // Items on the new pages show their values at once, but they are sent no CREATE message
        // here.
        addItems(page.get(), owner, p.items);
        for (DialogItem* item : page->items)
            showValue(item->rawItemP);
        list->tabPages.push_back(std::move(page));
    }
    return SUCCESS;
}
}  // namespace

StatusInt mdlDialog_tabPageListLoadPages(RawItemHdr* list, RscFile* rscFile, int pageSetId)
{
    return loadPageSet(list, rscFile, pageSetId, false);
}

// ---- tab pages added after a list's own ----------------------------------------------------

StatusInt mdlDialog_tabPageListAddPages(RawItemHdr* list, RscFile* rscFile, int pageSetId)
{
    return loadPageSet(list, rscFile, pageSetId, true);
}

// ---- list boxes -------------------------------------------------------------------------------

StatusInt mdlDialog_listBoxSetListModelP(RawItemHdr* item, ListModel* model, int nColumns)
{
    if (!item || item->itemType != DITEM_ListBox)
        return ERROR;
    // A list box shows either a list model or a string list, so setting one removes the other.
    // Selection, top row, cell editor and disabled members all refer to rows of the old list and
    // start afresh.
    item->listModel = model;
    item->stringList = nullptr;
    item->selectedRows.clear();
    item->listTopRow = 0;
    item->editRow = item->editColumn = -1;
    item->disabledMembers.clear();
    return SUCCESS;
}

ListModel* mdlDialog_listBoxGetListModelP(RawItemHdr* item) { return item ? item->listModel : nullptr; }

StatusInt mdlDialog_listBoxSetStrListP(RawItemHdr* item, StringList* list, int nColumns)
{
    if (!item || item->itemType != DITEM_ListBox)
        return ERROR;
    item->stringList = list;
    // Counts the edits made so far as seen. They came before this list box had a selection on the
    // list, so replaying them would move rows wrongly.
    item->stringListEditsSeen = stringListPrivate_editCount(list);
    item->listModel = nullptr;
    item->selectedRows.clear();
    item->listTopRow = 0;
    item->editRow = item->editColumn = -1;
    item->disabledMembers.clear();
    // Columns that exist keep their width and title; added ones take the width of the first and no
    // title. An nColumns of 0 or less keeps the present number.
    if (nColumns > 0 && static_cast<int>(item->columns.size()) != nColumns)
        item->columns.resize(static_cast<size_t>(nColumns),
                             ListBoxColumn{item->columns.empty() ? 0 : item->columns[0].width, WString()});
    return SUCCESS;
}

StringList* mdlDialog_listBoxGetStrListP(RawItemHdr* item) { return item ? item->stringList : nullptr; }

int mdlDialog_listBoxGetNColumns(RawItemHdr* item) { return item ? static_cast<int>(item->columns.size()) : 0; }

int mdlDialog_listBoxGetNRows(RawItemHdr* item)
{
    if (!item)
        return 0;
    // The list model comes first. For a string list the members are divided into rows, and an
    // incomplete last row does not count: 7 members in 3 columns are 2 rows.
    if (item->listModel)
        return mdlListModel_getRowCount(item->listModel);
    if (item->stringList && !item->columns.empty())
        return mdlStringList_size(item->stringList) / static_cast<int>(item->columns.size());
    return 0;
}

StatusInt mdlDialog_listBoxGetInfo(UInt32* attributes, int* visibleRows, RawItemHdr* item)
{
    if (!item)
        return ERROR;
    if (attributes)
        *attributes = item->attributes;
    if (visibleRows)
        *visibleRows = item->listVisibleRows;
    return SUCCESS;
}

StatusInt mdlDialog_listBoxSetInfo(RawItemHdr* item, UInt32 attributes, int visibleRows, bool redraw)
{
    if (!item || item->itemType != DITEM_ListBox)
        return ERROR;
    item->attributes = attributes;
    // The height follows the number of rows: a font of 16 pixels plus 2 is 14 units, so 5 rows
    // make 5 * 14 + 4 = 74. With 0 or fewer rows only the attributes change.
    if (visibleRows > 0) {
        item->listVisibleRows = visibleRows;
        int rowHeight = mdlDialog_toDCoord(item->ownerDialog, mdlDialog_fontHeight(item->ownerDialog) + 2);
        item->extent.corner.y = item->extent.origin.y + visibleRows * rowHeight + 4;
    }
    return SUCCESS;
}

StatusInt mdlDialog_listBoxGetColInfo(int* width, const WChar** title, RawItemHdr* item, int column)
{
    if (!item || column < 0 || column >= static_cast<int>(item->columns.size()))
        return ERROR;
    if (width)
        *width = item->columns[static_cast<size_t>(column)].width;
    // The title points into the column's own text, so it must not be kept after the column is
    // changed or removed.
    if (title)
        *title = item->columns[static_cast<size_t>(column)].title.c_str();
    return SUCCESS;
}

StatusInt mdlDialog_listBoxSetColInfo(RawItemHdr* item, int column, int width, const WChar* title, bool redraw)
{
    if (!item || column < 0 || column >= static_cast<int>(item->columns.size()))
        return ERROR;
    ListBoxColumn& c = item->columns[static_cast<size_t>(column)];
    // A negative width keeps the old one, but a null title is no such sign: it empties the title.
    if (width >= 0)
        c.width = width;
    c.title = title ? title : u"";
    return SUCCESS;
}

StatusInt mdlDialog_listBoxInsertColumn(RawItemHdr* item, int column, int width, const WChar* title)
{
    if (!item || item->itemType != DITEM_ListBox || column < 0 || column > static_cast<int>(item->columns.size()))
        return ERROR;
    // A column equal to the present count is put at the end. A negative width asks for an even
    // share: in a list 60 units wide with 2 columns the third gets 20, and the others keep theirs.
    if (width < 0)
        width = (item->extent.corner.x - item->extent.origin.x) / static_cast<int>(item->columns.size() + 1);
    item->columns.insert(item->columns.begin() + column, ListBoxColumn{width, WString(title ? title : u"")});
    return SUCCESS;
}

StatusInt mdlDialog_listBoxDeleteColumn(RawItemHdr* item, int column)
{
    if (!item || item->itemType != DITEM_ListBox || column < 0 || column >= static_cast<int>(item->columns.size()))
        return ERROR;
    item->columns.erase(item->columns.begin() + column);
    return SUCCESS;
}

StatusInt mdlDialog_listBoxSelectCells(RawItemHdr* item, int startRow, int endRow, int startCol, int endCol,
                                       bool selected, bool redraw)
{
    if (!item || item->itemType != DITEM_ListBox)
        return ERROR;
    // The rows given count in the list as it is now, so the selection must first catch up with
    // earlier edits.
    followStringListEdits(item);
    int rows = listRowCount(item);
    // -1 or a row past the end means the last row. In an empty list this gives -1 and the loop
    // does not run.
    if (endRow < 0 || endRow >= rows)
        endRow = rows - 1;
    if (startRow < 0)
        startRow = 0;
    // The selection is kept sorted and without duplicates. Binary search, the walk in
    // mdlDialog_listBoxGetNextSelection and the joining of ranges all need this. Whole rows are
    // selected; the columns given make no difference.
    auto& sel = item->selectedRows;
    for (int r = startRow; r <= endRow; ++r) {
        auto it = std::lower_bound(sel.begin(), sel.end(), r);
        bool has = it != sel.end() && *it == r;
        if (selected && !has)
            sel.insert(it, r);
        else if (!selected && has)
            sel.erase(it);
    }
    if (redraw && item->visible)
        ++item->drawCount;
    return SUCCESS;
}

StatusInt mdlDialog_listBoxGetNextSelection(bool* found, int* row, int* col, RawItemHdr* item)
{
    if (!found || !row || !col || !item)
        return ERROR;
    followStringListEdits(item);
    *found = false;
    // Finds the first selected row after *row, so a caller starts with -1 and passes each result
    // back. For the selection {2, 5} it gets 2, then 5, then found stays false and row keeps its
    // value.
    for (int r : item->selectedRows) {
        if (r > *row) {
            *found = true;
            *row = r;
            *col = 0;
            return SUCCESS;
        }
    }
    return SUCCESS;
}

StatusInt mdlDialog_listBoxGetSelections(int* count, RawItemHdr* item)
{
    if (!count || !item)
        return ERROR;
    *count = static_cast<int>(item->selectedRows.size());
    return SUCCESS;
}

StatusInt mdlDialog_listBoxGetSelectRanges(ListSelectRange** ranges, int* count, RawItemHdr* item)
{
    if (!ranges || !count || !item)
        return ERROR;
    // Neighbouring rows are joined, which works because the selection is in ascending order: {1,
    // 2, 3, 7} gives the ranges 1 to 3 and 7 to 7.
    std::vector<ListSelectRange> out;
    for (int row : item->selectedRows) {
        if (!out.empty() && out.back().endRow == row - 1)
            out.back().endRow = row;
        else
            out.push_back(ListSelectRange{row, row, 0, -1});
    }
    *count = static_cast<int>(out.size());
    *ranges = nullptr;
    // No selection is a success with null and a count of 0, so the caller has nothing to free.
    // Otherwise the array is allocated for the caller.
    if (out.empty())
        return SUCCESS;
    *ranges = static_cast<ListSelectRange*>(dlmSystem_mdlMalloc(out.size() * sizeof(ListSelectRange)));
    if (!*ranges)
        return ERROR;
    std::copy(out.begin(), out.end(), *ranges);
    return SUCCESS;
}

StatusInt mdlDialog_listBoxGetDisplayRange(int* firstRow, int* lastRow, RawItemHdr* item)
{
    if (!item)
        return ERROR;
    int rows = listRowCount(item);
    if (firstRow)
        *firstRow = item->listTopRow;
    // The last row is inclusive: top row 3 with 5 visible rows in a list of 6 gives 3 to 5. An
    // empty list at top row 0 gives -1.
    if (lastRow)
        *lastRow = std::min(item->listTopRow + item->listVisibleRows, rows) - 1;
    return SUCCESS;
}

StatusInt mdlDialog_listBoxSetTopRowRedraw(RawItemHdr* item, int row, bool redraw)
{
    if (!item || item->itemType != DITEM_ListBox)
        return ERROR;
    int rows = listRowCount(item);
    // Held within the existing rows; the inner max keeps the upper limit from falling to -1 in an
    // empty list.
    item->listTopRow = std::clamp(row, 0, std::max(0, rows - 1));
    if (redraw && item->visible)
        ++item->drawCount;
    return SUCCESS;
}

StatusInt mdlDialog_listBoxNRowsChanged(RawItemHdr* item)
{
    if (!item || item->itemType != DITEM_ListBox)
        return ERROR;
    // To be called after rows were added or removed. Edits of a string list move the selection
    // with its members first; then whatever still lies past the end is dropped. A list model keeps
    // no such edits here, so its selection is only cut off.
    followStringListEdits(item);
    int rows = listRowCount(item);
    auto& sel = item->selectedRows;
    sel.erase(std::remove_if(sel.begin(), sel.end(), [rows](int r) { return r >= rows; }), sel.end());
    // The list may have shrunk above the top row, so this is brought back to an existing row.
    item->listTopRow = std::clamp(item->listTopRow, 0, std::max(0, rows - 1));
    ++item->rowsChangedCount;
    return SUCCESS;
}

// ---- list boxes: cells, the cell editor and sorting ---------------------------------------

namespace {

// The columns of a list box's rows: a list model's own, else the list box's.
int listColumnCount(RawItemHdr* item)
{
    // The two counts can differ for a list model, whose cells may be more or fewer than the
    // columns the list box displays.
    if (item->listModel)
        return mdlListModel_getColumnCount(item->listModel);
    return mdlDialog_listBoxGetNColumns(item);
}

bool isDisabledMember(const RawItemHdr* item, int member)
{
    // The disabled members are a sorted list of flat member numbers; setMemberEnabled keeps the
    // order that this search needs.
    return std::binary_search(item->disabledMembers.begin(), item->disabledMembers.end(), member);
}

void setMemberEnabled(RawItemHdr* item, int member, bool enabled)
{
    auto& disabled = item->disabledMembers;
    // Finds the member or the place where it belongs, so one search serves for inserting, for
    // removing and for seeing that nothing has to change.
    auto it = std::lower_bound(disabled.begin(), disabled.end(), member);
    bool has = it != disabled.end() && *it == member;
    if (!enabled && !has)
        disabled.insert(it, member);
    else if (enabled && has)
        disabled.erase(it);
}

}  // namespace

StatusInt mdlDialog_listBoxEnableCells(RawItemHdr* item, int startRow, int endRow, int startCol, int endCol,
                                       bool enabled, bool redraw)
{
    if (!item || item->itemType != DITEM_ListBox)
        return ERROR;
    int rows = listRowCount(item);
    int columns = listColumnCount(item);
    // As for the selection, -1 or a number past the end means the last row or column, so (0, -1,
    // 0, -1) covers all cells.
    if (endRow < 0 || endRow >= rows)
        endRow = rows - 1;
    if (endCol < 0 || endCol >= columns)
        endCol = columns - 1;
    startRow = std::max(startRow, 0);
    startCol = std::max(startCol, 0);
    for (int r = startRow; r <= endRow; ++r) {
        for (int c = startCol; c <= endCol; ++c) {
            // Cells of a list model carry their own enabled mark. String lists have none, so the
            // list box keeps the number of each disabled member: row 2, column 1 of 3 columns is
            // member 7.
            if (item->listModel)
                mdlListCell_setEnabled(mdlListModel_getCellAtIndexes(item->listModel, r, c), enabled);
            else
                setMemberEnabled(item, r * columns + c, enabled);
        }
    }
    if (redraw && item->visible)
        ++item->drawCount;
    return SUCCESS;
}

ListCell* mdlDialog_listBoxGetEditCell(RawItemHdr* item)
{
    // The cell editor exists for list models only, and an edit row of -1 means that no cell is
    // being edited.
    if (!item || !item->listModel || item->editRow < 0)
        return nullptr;
    return mdlListModel_getCellAtIndexes(item->listModel, item->editRow, item->editColumn);
}

StatusInt mdlDialog_listBoxEndCellEdit(RawItemHdr* item)
{
    if (!item || item->itemType != DITEM_ListBox)
        return ERROR;
    item->editRow = item->editColumn = -1;
    return SUCCESS;
}

StatusInt mdlDialog_listBoxSetColumnSortFunc(RawItemHdr* item, int column, ListModelSortFunc sort)
{
    if (!item || item->itemType != DITEM_ListBox || column < 0 || column >= static_cast<int>(item->columns.size()))
        return ERROR;
    // Used by dgnhost_sortListBox when this column is sorted; it passes null to the model for a
    // column without a function.
    item->columns[static_cast<size_t>(column)].sortFunc = sort;
    return SUCCESS;
}

StatusInt dgnhost_editListCell(MSDialog* dialog, int itemId, int row, int column)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    if (!item || !item->listModel)
        return ERROR;
    // A negative row ends the editing, as when a user leaves the cell.
    if (row < 0) {
        item->editRow = item->editColumn = -1;
        return SUCCESS;
    }
    ListCell* cell = mdlListModel_getCellAtIndexes(item->listModel, row, column);
    if (!cell || !mdlListCell_isEnabled(cell))
        return ERROR;
    // Set before the editor's message goes out, so that its hook can ask
    // mdlDialog_listBoxGetEditCell which cell it is for.
    item->editRow = row;
    item->editColumn = column;
    int editorType = 0, editorId = 0;
    mdlListCell_getEditor(cell, &editorType, &editorId);
    // A cell names its editor by the type and id of another item of the same dialog; type 0 means
    // none. That item gets the FOCUSIN message, though the dialog's focus index does not change.
    RawItemHdr* editor = editorType ? dgnhost_findItem(dialog, editorType, editorId) : nullptr;
    if (editor) {
        DialogItemMessage m = itemMessage(dialog, editor, DITEM_MESSAGE_FOCUSIN);
        sendItemMessage(dialog, editor, m);
    }
    return SUCCESS;
}

StatusInt dgnhost_sortListBox(MSDialog* dialog, int itemId, int column, int direction)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    if (!item || !item->listModel || column < 0 || column >= mdlListModel_getColumnCount(item->listModel))
        return ERROR;
    // The model may have more columns than the list box shows; those have no sort function.
    ListModelSortFunc sort =
        column < static_cast<int>(item->columns.size()) ? item->columns[static_cast<size_t>(column)].sortFunc : nullptr;
    // Row numbers change in the sort, so the selected rows are remembered as objects and looked up
    // again afterwards. If the sort fails, the selection has not been touched yet.
    std::vector<ListRow*> selected;
    for (int r : item->selectedRows)
        selected.push_back(mdlListModel_getRowAtIndex(item->listModel, r));
    StatusInt status = mdlListModel_sortByColumn(item->listModel, column, sort, direction);
    if (status != SUCCESS)
        return status;
    item->selectedRows.clear();
    for (ListRow* row : selected)
        item->selectedRows.push_back(mdlListModel_getRowIndex(item->listModel, row));
    // The rows come back in the order of the old selection, but the selection has to ascend.
    std::sort(item->selectedRows.begin(), item->selectedRows.end());
    // The edited cell is known by its row number, which may name another cell after the sort.
    item->editRow = item->editColumn = -1;
    if (item->visible)
        ++item->drawCount;
    return SUCCESS;
}

StatusInt dgnhost_pickComboBoxEntry(MSDialog* dialog, int itemId, int index)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ComboBox, itemId);
    if (!item || !item->visible || !item->enabled || index < 0 || index >= comboEntryCount(item))
        return ERROR;
    // The value is written first. If the field refuses it, the current index stays and no message
    // is sent.
    if (writeValue(item, comboEntryValue(item, index)) != SUCCESS)
        return ERROR;
    item->comboCurrentIndex = index;
    // A combo box that is read-only for typing still accepts a picked entry, as that attribute is
    // not tested here.
    DialogItemMessage m = itemMessage(dialog, item, DITEM_MESSAGE_STATECHANGED);
    m.u.stateChanged.changed = true;
    sendItemMessage(dialog, item, m);
    return SUCCESS;
}

StatusInt dgnhost_reevaluateItem(MSDialog* dialog, int itemType, int itemId)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    if (!item)
        return ERROR;
    DialogItemMessage m = itemMessage(dialog, item, DITEM_MESSAGE_REEVALUATE);
    sendItemMessage(dialog, item, m);
    return SUCCESS;
}

bool dgnhost_listCellEnabled(MSDialog* dialog, int itemId, int row, int column)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    if (!item)
        return false;
    // A list model's cell knows its own state. For a string list a row or column outside the list
    // counts as not enabled.
    if (item->listModel)
        return mdlListCell_isEnabled(mdlListModel_getCellAtIndexes(item->listModel, row, column));
    int columns = listColumnCount(item);
    if (row < 0 || column < 0 || column >= columns || row >= listRowCount(item))
        return false;
    return !isDisabledMember(item, row * columns + column);
}

StatusInt dgnhost_listRowShown(ListRowShown* shown, MSDialog* dialog, int itemId, int row)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    int columns = item ? listColumnCount(item) : 0;
    // Only list boxes over a string list are described here; for cells of a list model
    // dgnhost_listCellShownText gives the text.
    if (!shown || !item || !item->stringList || columns < 1 || row < 0 || row >= listRowCount(item))
        return ERROR;
    *shown = ListRowShown();
    for (int c = 0; c < columns; ++c) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        mdlStringList_getMember(&text, &info, item->stringList, row * columns + c);
        shown->texts.push_back(text ? text : u"");
    }
    // Colour, icon and indent are taken from the info fields of the row's first member. They are
    // read only when the list has at least 4 fields, so that field 3 exists; otherwise they keep
    // their defaults.
    const int kColour = 1, kIcon = 2, kIndent = 3;
    if (mdlStringList_infoFieldCount(item->stringList) > kIndent) {
        StringList* list = item->stringList;
        mdlStringList_getInfoFieldInt64(&shown->colour, list, row * columns, kColour);
        mdlStringList_getInfoFieldInt64(&shown->icon, list, row * columns, kIcon);
        mdlStringList_getInfoFieldInt64(&shown->indent, list, row * columns, kIndent);
    }
    return SUCCESS;
}

// ---- trees ----------------------------------------------------------------------------------------

StatusInt mdlDialog_treeSetTreeModelP(RawItemHdr* item, TreeModel* model)
{
    if (!item || item->itemType != DITEM_Tree)
        return ERROR;
    item->treeModel = model;
    // The selected rows counted display rows of the old model.
    item->selectedRows.clear();
    return SUCCESS;
}

TreeModel* mdlDialog_treeGetTreeModelP(RawItemHdr* item) { return item ? item->treeModel : nullptr; }

StatusInt mdlDialog_treeSetColInfo(RawItemHdr* item, int column, int width, const WChar* title, int flags)
{
    if (!item || item->itemType != DITEM_Tree || column < 0)
        return ERROR;
    // A column past the end makes the tree wider: setting column 4 of a tree with 2 columns gives
    // 5, with columns 2 and 3 of width 0 and without a title.
    if (column >= static_cast<int>(item->treeColumns.size())) {
        item->treeColumns.resize(static_cast<size_t>(column) + 1, ListBoxColumn{0, WString()});
        item->treeColumnFlags.resize(static_cast<size_t>(column) + 1, 0);
    }
    item->treeColumns[static_cast<size_t>(column)] = ListBoxColumn{width, WString(title ? title : u"")};
    item->treeColumnFlags[static_cast<size_t>(column)] = flags;
    return SUCCESS;
}

StatusInt mdlDialog_treeSetInfo(RawItemHdr* item, int attributes)
{
    if (!item || item->itemType != DITEM_Tree)
        return ERROR;
    item->treeAttributes = attributes;
    return SUCCESS;
}

StatusInt mdlDialog_treeGetNextSelection(bool* found, int* row, int* col, RawItemHdr* item)
{
    if (!item || item->itemType != DITEM_Tree)
        return ERROR;
    // Trees keep their selection in the same sorted selectedRows, so the walk for list boxes
    // serves here as well.
    return mdlDialog_listBoxGetNextSelection(found, row, col, item);
}

// ---- user messages ---------------------------------------------------------------------------------

StatusInt mdlDialog_hookDialogSendUserMsg(MSDialog* dialog, int messageType, void* data)
{
    if (!dialog)
        return ERROR;
    // The type is noted before it is handled, so types the completion bar does nothing with are on
    // record too.
    dialog->userMessages.push_back(messageType);
    // The completion bar has no hook; its messages are carried out right here. A SETMESSAGE
    // without data falls through and changes nothing.
    if (dialog->dialogId == COMPLETIONBAR_DIALOG_ID) {
        if (messageType == COMPLETIONBAR_MSG_SETMESSAGE && data) {
            const auto* m = static_cast<const CompletionBarMessage*>(data);
            showBarText(dialog, m->message);
        } else if (messageType == COMPLETIONBAR_MSG_ACTIVATE) {
            dialog->barActive = true;
        } else if (messageType == COMPLETIONBAR_MSG_DEACTIVATE) {
            dialog->barActive = false;
        }
        return SUCCESS;
    }
    // A dialog that is not in the open list, such as a tab page, only has the message noted.
    if (isOpenDialog(dialog)) {
        DialogMessage m = dialogMessage(dialog, DIALOG_MESSAGE_USER);
        m.u.user.type = messageType;
        m.u.user.data = data;
        sendDialogMessage(dialog, m);
    }
    return SUCCESS;
}

// ---- message boxes ---------------------------------------------------------------

int mdlDialog_openMessageBox(int boxId, const WChar* message, MessageBoxIconType icon)
{
    const BoxKind* kind = boxKind(boxId);
    if (!kind) {
        std::fprintf(stderr, "dgnhost: %d is not a predefined message box\n", boxId);
        return 0;
    }
    DialogState& s = state();
    MessageBoxRecord record{boxId, WString(message ? message : u""), icon, kind->safeDefault, false};
    // The answer comes from the first source that applies: the only button, then a queued answer,
    // then the terminal, and last the box's default. Queued answers come before the terminal even
    // in an interactive session.
    if (kind->buttons.size() == 1) {
        record.answer = kind->buttons[0];
        if (s.interactive)
            askTerminal(*kind, record.text, icon);
    } else if (!s.answers.empty()) {
        int answer = s.answers.front();
        // The answer is used up even if the box has no such button. The box then gives its default
        // and the record is marked as refused, so a test can see that its answers are out of step.
        s.answers.pop_front();
        if (std::find(kind->buttons.begin(), kind->buttons.end(), answer) != kind->buttons.end())
            record.answer = answer;
        else
            record.answerRefused = true;
    } else if (s.interactive) {
        // Returns at once: the terminal has already shown the box, and an echo would print it
        // twice.
        record.answer = askTerminal(*kind, record.text, icon);
        s.boxes.push_back(record);
        return record.answer;
    }
    // An interactive box of one button was printed by askTerminal above; only the others still
    // need the echo.
    if (s.boxEcho && !(s.interactive && kind->buttons.size() == 1)) {
        std::printf("\n[%s %d]\n%s\n[%s]\n", iconName(icon), kind->id, AString(record.text.c_str()).c_str(),
                    buttonName(record.answer));
        std::fflush(stdout);
    }
    s.boxes.push_back(record);
    return record.answer;
}

int mdlDialog_openSystemMessageBox(const WChar* title, const WChar* message, MessageBoxIconType icon)
{
    DialogState& s = state();
    MessageBoxRecord record{MSGBOX_SYSTEM, WString(message ? message : u""), icon, ACTIONBUTTON_OK,
                            false,         WString(title ? title : u"")};
    // These boxes have just OK, so the answer is fixed and queued answers are left for later
    // boxes.
    if (s.interactive) {
        std::printf("\n[%s %s]\n%s\n[OK]\n", iconName(icon), AString(record.title.c_str()).c_str(),
                    AString(record.text.c_str()).c_str());
        std::fflush(stdout);
    }
    s.boxes.push_back(record);
    return record.answer;
}

// ---- completion bar ---------------------------------------------------------------

MSDialog* mdlDialog_completionBarOpen(const WChar* message)
{
    MSDialog* bar = completionBar();
    if (!bar)
        return nullptr;
    bar->barActive = true;
    bar->barPercent = 0;
    // Without a message the bar keeps the text it has.
    if (message)
        showBarText(bar, message);
    return bar;
}

StatusInt mdlDialog_completionBarUpdate(MSDialog* dialog, const WChar* message, int percent)
{
    // Any pointer to the bar works here, even while the bar is unavailable, since the object stays
    // alive.
    if (!dialog || dialog->dialogId != COMPLETIONBAR_DIALOG_ID)
        return ERROR;
    // Held between 0 and 100 before it is recorded: 130 goes down as 100.
    dialog->barPercent = std::clamp(percent, 0, 100);
    state().completionBarPercents.push_back(dialog->barPercent);
    if (message)
        showBarText(dialog, message);
    return SUCCESS;
}

void mdlDialog_completionBarClose(MSDialog* dialog)
{
    if (!dialog || dialog->dialogId != COMPLETIONBAR_DIALOG_ID)
        return;
    dialog->barActive = false;
    dialog->barPercent = 0;
    dialog->barMessage.clear();
}

// ---- driver ----------------------------------------------------------------------

StatusInt dgnhost_defineDialog(int dialogId, const WChar* title, const DialogItemDefinition* items, int count,
                               long hookId, int width, int height, UInt32 attributes)
{
    // The completion bar's id is reserved: mdlDialog_find answers it with the bar, so a dialog
    // defined under it could not be found.
    if (dialogId == COMPLETIONBAR_DIALOG_ID || count < 0 || (count > 0 && !items))
        return ERROR;
    DialogResource def;
    def.id = dialogId;
    def.title = title ? title : u"";
    def.hookId = hookId;
    def.width = width;
    def.height = height;
    def.attributes = attributes;
    // The texts are copied, and null ones become empty. Features the definition has no field for,
    // such as pages or options, stay at the defaults of the resource.
    for (int i = 0; i < count; ++i) {
        const DialogItemDefinition& d = items[i];
        ItemResource r;
        r.type = d.type;
        r.id = d.id;
        r.label = d.label ? d.label : u"";
        r.access = d.accessStr ? d.accessStr : "";
        r.x = d.x;
        r.y = d.y;
        r.width = d.width;
        r.height = d.height;
        r.hookId = d.hookId;
        r.attributes = d.attributes;
        r.actionType = d.actionType;
        def.items.push_back(r);
    }
    // From now on openDialog can find the dialog by its id; nothing is opened yet.
    rscPrivate_defineDialog(def);
    return SUCCESS;
}

void dgnhost_resetDialogs()
{
    DialogState& s = state();
    // Closing sends the closing messages: take the dialogs from the last one.
    // A dialog whose hook refuses is closed all the same, as at the end of a
    // session: its hooks still free what they hold.
    while (!s.open.empty()) {
        MSDialog* d = s.open.back();
        // Closing sends messages, and hooks may change the list meanwhile, so the last dialog is
        // fetched anew on each turn. If a dialog cannot be closed, it is taken out and deleted by
        // hand, so that the loop comes to an end.
        if (closeDialog(d, true) != SUCCESS) {
            s.open.pop_back();
            delete d;
        }
    }
    // The rest is cleared after the dialogs are gone. Published hooks and the settings for
    // interactive use and echo survive the reset.
    rscPrivate_forgetDefinitions();
    dgnhost_clearCmdWinMenuBar();
    s.answers.clear();
    dgnhost_clearFileDialogAnswers();
    dgnhost_clearFileDialogs();
    s.boxes.clear();
    s.script.clear();
    s.lastPopupMenu = 0;
    s.unresolved.clear();
    dgnhost_closePopupMenu();
    // Must come after the closing, which records messages of its own.
    s.messages.clear();
    cmdQueuePrivate_clearCommands();
    s.runs.clear();
    resetCompletionBar();
    s.completionBarAvailable = true;
}

const std::vector<DialogMessageRecord>& dgnhost_getDialogMessages() { return state().messages; }

const std::vector<UnresolvedAccessRecord>& dgnhost_getUnresolvedAccessStrings() { return state().unresolved; }

void dgnhost_clearUnresolvedAccessStrings() { state().unresolved.clear(); }

void dgnhost_clearDialogMessages() { state().messages.clear(); }

RawItemHdr* dgnhost_findItem(MSDialog* dialog, int itemType, int itemId)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, itemType, itemId, 0);
    return item ? item->rawItemP : nullptr;
}

namespace {
// A spin box's number held within the limits its item was given; other
// items and texts that are not numbers unchanged.
WString withinSpinLimits(const RawItemHdr* item, const WChar* text)
{
    // Gives back the limit's own text, not a newly formatted number: with the maximum "10", the
    // text "12.5" becomes "10" and "7.5" stays as typed.
    WString value(text);
    MSValueDescr number;
    if (item->itemType != DITEM_SpinBox || !MSValueDescr(text).ConvertTo(VALUEFMT_Double, number))
        return value;
    double v = number.GetDouble();
    // An empty limit, or one that is not a number, does not limit anything.
    auto limit = [](const WString& bound, double& out) {
        MSValueDescr b;
        if (bound.empty() || !MSValueDescr(bound.c_str()).ConvertTo(VALUEFMT_Double, b))
            return false;
        out = b.GetDouble();
        return true;
    };
    double bound = 0;
    if (limit(item->maximum, bound) && v > bound)
        return item->maximum;
    if (limit(item->minimum, bound) && v < bound)
        return item->minimum;
    return value;
}
}  // namespace

StatusInt dgnhost_setItemValue(MSDialog* dialog, int itemType, int itemId, const WChar* text)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    // List boxes and trees are changed by selecting rows; hidden and disabled items take no input.
    if (!item || !text || !item->visible || !item->enabled || itemType == DITEM_ListBox || itemType == DITEM_Tree)
        return ERROR;
    // A read-only combo box takes no typed value; an entry of its list can still be picked.
    if (itemType == DITEM_ComboBox && (item->attributes & COMBOATTR_READONLY))
        return ERROR;
    if (writeValue(item, MSValueDescr(withinSpinLimits(item, text).c_str())) != SUCCESS)
        return ERROR;
    unsigned long serial = dialog->serialNumber;
    // Choosing a radio button clears the others of its group in the same container, and this is
    // done before any message, so a hook finds one button set. Writing 0 to a button clears just
    // that one.
    if (itemType == DITEM_RadioButton) {
        MSValueDescr v;
        if (readValue(v, item) && v.GetLong() != 0) {
            for (DialogItem* other : dialog->items) {
                RawItemHdr* o = other->rawItemP;
                if (o != item && o->itemType == DITEM_RadioButton && o->radioGroup == item->radioGroup)
                    writeValue(o, MSValueDescr(static_cast<Int32>(0)));
            }
        }
    }
    DialogItemMessage m = itemMessage(dialog, item, DITEM_MESSAGE_STATECHANGED);
    m.u.stateChanged.changed = true;
    sendItemMessage(dialog, item, m);
    // The item's hook may have closed the dialog, so its pointer is tested before it is read.
    // After the item the dialog itself hears of the change.
    if (isOpenDialog(dialog, serial) && dialog->hook) {
        DialogMessage d = dialogMessage(dialog, DIALOG_MESSAGE_STATECHANGED);
        sendDialogMessage(dialog, d);
    }
    return SUCCESS;
}

// ---- typing and pointing --------------------------------------------------------------

StatusInt dgnhost_typeIntoItem(MSDialog* dialog, int itemType, int itemId, const WChar* text)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    if (!item || !text || !item->visible || !item->enabled ||
        (itemType != DITEM_Text && itemType != DITEM_MLText && itemType != DITEM_ComboBox))
        return ERROR;
    unsigned long serial = dialog->serialNumber;
    // The order is keystroke, new value, keystroke done, so the first message finds the old value
    // and the second the new one. No state change is sent, as the user has not left the field yet.
    DialogItemMessage before = itemMessage(dialog, item, DITEM_MESSAGE_KEYSTROKE);
    if (!sendItemMessage(dialog, item, before) || !isOpenDialog(dialog, serial))
        return SUCCESS;
    if (writeValue(item, MSValueDescr(text)) != SUCCESS)
        return ERROR;
    DialogItemMessage after = itemMessage(dialog, item, DITEM_MESSAGE_KEYSTROKEDONE);
    sendItemMessage(dialog, item, after);
    return SUCCESS;
}

WString dgnhost_hoverItem(MSDialog* dialog, int itemType, int itemId, int row)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    if (!item)
        return WString();
    // The hook may set the balloon text for the row pointed at while it handles this message, so
    // the text is read only afterwards.
    DialogItemMessage m = itemMessage(dialog, item, DITEM_MESSAGE_BALLOON);
    m.u.balloon.row = row;
    unsigned long serial = dialog->serialNumber;
    sendItemMessage(dialog, item, m);
    // The item was freed with its dialog, so there is no text to return.
    if (!isOpenDialog(dialog, serial))
        return WString();
    return item->balloonText;
}

StatusInt dgnhost_focusItem(MSDialog* dialog, int itemType, int itemId)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    // A tab page is not an open dialog itself: the dialog that holds it is.
    MSDialog* holder = topDialog(dialog);
    unsigned long serial = holder->serialNumber;
    // The focus may be on another page of the window. Only if no item carries the mark is the
    // container's own index used.
    RawItemHdr* old = focusedItemIn(holder);
    if (!old)
        old = rawItem(dialog, dialog->focusItemIndex);
    // The old item hears of its loss before the new one gets the focus. Its hook may close the
    // window, and then neither item may be touched.
    if (old && old != item) {
        DialogItemMessage out = itemMessage(old->ownerDialog, old, DITEM_MESSAGE_FOCUSOUT);
        sendItemMessage(old->ownerDialog, old, out);
        if (!isOpenDialog(holder, serial))
            return SUCCESS;
    }
    // The focus is set before FOCUSIN goes out, so the new item's hook already finds itself
    // focused. An item that had the focus already gets the message again.
    mdlDialog_focusItemIndexSet(dialog, item->itemIndex, true);
    DialogItemMessage in = itemMessage(dialog, item, DITEM_MESSAGE_FOCUSIN);
    sendItemMessage(dialog, item, in);
    return SUCCESS;
}

StatusInt dgnhost_pressButton(MSDialog* dialog, int itemType, int itemId)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    unsigned long serial = dialog->serialNumber;
    // A multi-state push button takes the focus as it is clicked: the
    // command it sends may ask which button has it.
    if (isMultiStateButton(item)) {
        MSDialog* holder = topDialog(dialog);
        unsigned long holderSerial = holder->serialNumber;
        // The focus messages can close the dialog, in which case the press ends here.
        if (!item->hasFocus && dgnhost_focusItem(dialog, itemType, itemId) == SUCCESS &&
            !isOpenDialog(holder, holderSerial))
            return SUCCESS;
    }
    // A press is a down and an up message. If the hook closes the dialog at either, the press
    // still counts as carried out.
    DialogItemMessage down = itemMessage(dialog, item, DITEM_MESSAGE_BUTTON);
    down.u.button = {BUTTON_DATA, BUTTONTRANS_DOWN, 1, 0, -1, -1};
    if (!sendItemMessage(dialog, item, down))
        return SUCCESS;
    DialogItemMessage up = itemMessage(dialog, item, DITEM_MESSAGE_BUTTON);
    up.u.button = {BUTTON_DATA, BUTTONTRANS_UP, 1, 0, -1, -1};
    bool understood = false;
    // A hook that understood the release has dealt with the press, and neither action nor command
    // follows. As the mark starts as true, a hook that wants the default must clear it; an item
    // without a hook gets the default.
    if (!sendItemMessage(dialog, item, up, &understood) || understood)
        return SUCCESS;
    // An action button is offered to the dialog's hook first. If the hook does not take it, the
    // dialog ends with this action and the command is not sent; if it does, the dialog stays and
    // the button's command, if any, is queued.
    if (item->actionType) {
        DialogMessage action = dialogMessage(dialog, DIALOG_MESSAGE_ACTIONBUTTON);
        action.u.actionButton.actionType = item->actionType;
        bool taken = false;
        if (!sendDialogMessage(dialog, action, &taken))
            return SUCCESS;
        if (!taken)
            endWithAction(dialog, item->actionType);
        else if (item->commandNumber)
            cmdQueuePrivate_queueButtonCommand(item->commandNumber, item->commandValue);
    } else if (item->commandNumber) {
        // The command is only queued. In a modal run it is carried out after the action, while the
        // dialog is still open.
        cmdQueuePrivate_queueButtonCommand(item->commandNumber, item->commandValue);
    }
    (void)serial;
    return SUCCESS;
}

StatusInt dgnhost_selectListRows(MSDialog* dialog, int itemId, const std::vector<int>& rows)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    int count = listRowCount(item);
    // All rows are checked before the selection is cleared, so one bad row leaves everything as it
    // was.
    for (int r : rows)
        if (r < 0 || r >= count)
            return ERROR;
    item->selectedRows.clear();
    for (int r : rows) {
        mdlDialog_listBoxSelectCells(item, r, r, -1, -1, true, false);
        // A list for single selection takes only the first row given.
        if (!listAllowsMany(item))
            break;
    }
    // Sent even if the same rows were selected before; dgnhost_clickListRow, in contrast, compares
    // first.
    DialogItemMessage m = itemMessage(dialog, item, DITEM_MESSAGE_STATECHANGED);
    m.u.stateChanged.changed = true;
    sendItemMessage(dialog, item, m);
    return SUCCESS;
}

StatusInt dgnhost_clickListRow(MSDialog* dialog, int itemId, int row, int clickCount)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    if (!item || !item->visible || !item->enabled || row < 0 || row >= listRowCount(item) || clickCount < 1)
        return ERROR;
    const std::vector<int> before = item->selectedRows;
    // A plain click replaces the selection. With MULTISELECT the row is added to it, and clicking
    // a selected row leaves it selected.
    if (!(item->attributes & LISTATTR_MULTISELECT))
        item->selectedRows.clear();
    mdlDialog_listBoxSelectCells(item, row, row, -1, -1, true, false);
    // The press selects the row: the hook hears of a new selection before
    // the row button, so a double click acts on the row it was made on.
    if (item->selectedRows != before) {
        DialogItemMessage changed = itemMessage(dialog, item, DITEM_MESSAGE_STATECHANGED);
        changed.u.stateChanged.changed = true;
        if (!sendItemMessage(dialog, item, changed))
            return SUCCESS;
    }
    // The middle of the row, as a user's pointer would give it, so a hook that works from the
    // point finds the same row.
    Point2d point = dgnhost_listBoxPointOfRow(item, row);
    DialogItemMessage down = itemMessage(dialog, item, DITEM_MESSAGE_ROWBUTTON);
    down.u.button = {BUTTON_DATA, BUTTONTRANS_DOWN, clickCount, 0, row, 0, point};
    if (!sendItemMessage(dialog, item, down))
        return SUCCESS;
    DialogItemMessage up = itemMessage(dialog, item, DITEM_MESSAGE_ROWBUTTON);
    up.u.button = {BUTTON_DATA, BUTTONTRANS_UP, clickCount, 0, row, 0, point};
    sendItemMessage(dialog, item, up);
    return SUCCESS;
}

StatusInt dgnhost_typeKey(MSDialog* dialog, int itemType, int itemId, int keyCode)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    // A key goes to the focused item, so the focus is moved first, with its messages.
    if (dialog->focusItemIndex != item->itemIndex && dgnhost_focusItem(dialog, itemType, itemId) != SUCCESS)
        return ERROR;
    DialogItemMessage m = itemMessage(dialog, item, DITEM_MESSAGE_KEYSTROKE);
    m.u.keystroke = {keyCode, 0};
    bool understood = false;
    sendItemMessage(dialog, item, m, &understood);
    // SUCCESS means that the hook took the key. An item without a hook, or a hook that cleared the
    // mark, gives ERROR, and no text is changed in either case.
    return understood ? SUCCESS : ERROR;
}

StatusInt dgnhost_resizeDialog(MSDialog* dialog, int width, int height)
{
    // Only a dialog with the growable attribute can be resized by the user, and neither side may
    // fall below one pixel.
    if (!isOpenDialog(dialog) || !(dialog->attributes & DIALOGATTR_GROWABLE) || width < 1 || height < 1)
        return ERROR;
    if (dialog->interests & DIALOG_INTEREST_WINDOWMOVING) {
        DialogMessage m = dialogMessage(dialog, DIALOG_MESSAGE_WINDOWMOVING);
        m.u.windowMoving.whichCorners = WINDOW_CORNER_LowerRight;
        m.u.windowMoving.newWidth = width;
        m.u.windowMoving.newHeight = height;
        if (!sendDialogMessage(dialog, m))
            return SUCCESS;
        // The hook can answer with another size, for example to keep a minimum; it counts only if
        // the hook sets handled.
        if (m.u.windowMoving.handled) {
            width = m.u.windowMoving.newWidth;
            height = m.u.windowMoving.newHeight;
        }
    }
    BSIRect old = dialog->extent;
    BSIRect extent{old.origin, {old.origin.x + width, old.origin.y + height}};
    // The size is set before RESIZE goes out, so the hook lays out its items in the new extent.
    // The origin stays where it was.
    mdlWindow_extentSet(dialog, &extent);
    if (dialog->interests & DIALOG_INTEREST_RESIZE) {
        DialogMessage m = dialogMessage(dialog, DIALOG_MESSAGE_RESIZE);
        m.u.resize.corners = WINDOW_CORNER_LowerRight;
        // Both contents are given from (0, 0), so a hook compares sizes and not places on the
        // screen.
        m.u.resize.oldContent = BSIRect{{0, 0}, {old.corner.x - old.origin.x, old.corner.y - old.origin.y}};
        m.u.resize.newContent = BSIRect{{0, 0}, {width, height}};
        m.u.resize.forceCompleteRedraw = false;
        sendDialogMessage(dialog, m);
    }
    return SUCCESS;
}

StatusInt dgnhost_dragSash(MSDialog* dialog, int itemId, int x)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_Sash, itemId);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    unsigned long serial = dialog->serialNumber;
    DialogItemMessage down = itemMessage(dialog, item, DITEM_MESSAGE_BUTTON);
    down.u.button = {BUTTON_DATA, BUTTONTRANS_DOWN, 1, 0, -1, -1};
    if (!sendItemMessage(dialog, item, down) || !isOpenDialog(dialog, serial))
        return SUCCESS;
    // Moving the sash and the items beside it is the task of this function; the driver changes no
    // extent itself. It may close the dialog, so the release is sent only if the dialog is still
    // open.
    if (item->sashDrag)
        item->sashDrag(dialog, item, x);
    if (!isOpenDialog(dialog, serial))
        return SUCCESS;
    DialogItemMessage up = itemMessage(dialog, item, DITEM_MESSAGE_BUTTON);
    up.u.button = {BUTTON_DATA, BUTTONTRANS_UP, 1, 0, -1, -1};
    sendItemMessage(dialog, item, up);
    return SUCCESS;
}

StatusInt dgnhost_dragSashToRow(MSDialog* dialog, int itemId, int y)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_Sash, itemId);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    unsigned long serial = dialog->serialNumber;
    DialogItemMessage down = itemMessage(dialog, item, DITEM_MESSAGE_BUTTON);
    down.u.button = {BUTTON_DATA, BUTTONTRANS_DOWN, 1, 0, -1, -1};
    if (!sendItemMessage(dialog, item, down) || !isOpenDialog(dialog, serial))
        return SUCCESS;
    // Here the driver moves the sash itself and keeps its height, in dialog units: a sash from 40
    // to 44 moved to 60 ends at 64. The drag function is not called; the hook learns of the move
    // by the release.
    int height = item->extent.corner.y - item->extent.origin.y;
    item->extent.origin.y = y;
    item->extent.corner.y = y + height;
    DialogItemMessage up = itemMessage(dialog, item, DITEM_MESSAGE_BUTTON);
    up.u.button = {BUTTON_DATA, BUTTONTRANS_UP, 1, 0, -1, -1};
    sendItemMessage(dialog, item, up);
    return SUCCESS;
}

StatusInt dgnhost_closeDialogWindow(MSDialog* dialog)
{
    if (!isOpenDialog(dialog))
        return ERROR;
    // Closing the window means Cancel: a modal run ends with that action, while another dialog is
    // closed directly.
    endWithAction(dialog, ACTIONBUTTON_CANCEL);
    return SUCCESS;
}

WString dgnhost_itemShownText(MSDialog* dialog, int itemType, int itemId)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    return item ? item->shownText : WString();
}

std::vector<int> dgnhost_listSelectedRows(MSDialog* dialog, int itemId)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    // The list may have been edited since the selection was last used.
    if (item)
        followStringListEdits(item);
    return item ? item->selectedRows : std::vector<int>();
}

StatusInt dgnhost_selectTreeRows(MSDialog* dialog, int itemId, const std::vector<int>& rows)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_Tree, itemId);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    // The rows are those displayed now, so nodes hidden under a collapsed parent cannot be
    // selected by this.
    int count = mdlTreeModel_getDisplayRowCount(item->treeModel);
    for (int r : rows)
        if (r < 0 || r >= count)
            return ERROR;
    std::vector<int> selected(rows.begin(), rows.end());
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // A tree for single selection takes the first row given, not the lowest: {5, 2} selects row 5.
    if (!listAllowsMany(item) && !rows.empty())
        selected.assign(1, rows.front());
    item->selectedRows = selected;
    DialogItemMessage m = itemMessage(dialog, item, DITEM_MESSAGE_STATECHANGED);
    m.u.stateChanged.changed = true;
    sendItemMessage(dialog, item, m);
    return SUCCESS;
}

void dgnhost_scriptSetValue(int dialogId, int itemType, int itemId, const WChar* text)
{
    // The script functions only queue a step. Whether the dialog and the item exist is found out
    // when the step is performed, and a failure is then reported instead of being returned here.
    ScriptAction a;
    a.kind = SCRIPT_SetValue;
    a.dialogId = dialogId;
    a.itemType = itemType;
    a.itemId = itemId;
    a.text = text ? text : u"";
    queueAction(std::move(a));
}

void dgnhost_scriptPressButton(int dialogId, int itemType, int itemId)
{
    ScriptAction a;
    a.kind = SCRIPT_Press;
    a.dialogId = dialogId;
    a.itemType = itemType;
    a.itemId = itemId;
    queueAction(std::move(a));
}

void dgnhost_scriptSelectRows(int dialogId, int itemId, const std::vector<int>& rows)
{
    ScriptAction a;
    a.kind = SCRIPT_SelectRows;
    a.dialogId = dialogId;
    a.itemId = itemId;
    // The rows are copied, so the caller's vector may change before the step runs.
    a.rows = rows;
    queueAction(std::move(a));
}

void dgnhost_scriptClickRow(int dialogId, int itemId, int row, int clickCount)
{
    ScriptAction a;
    a.kind = SCRIPT_ClickRow;
    a.dialogId = dialogId;
    a.itemId = itemId;
    a.row = row;
    a.clickCount = clickCount;
    queueAction(std::move(a));
}

void dgnhost_scriptResize(int dialogId, int width, int height)
{
    ScriptAction a;
    a.kind = SCRIPT_Resize;
    a.dialogId = dialogId;
    a.width = width;
    a.height = height;
    queueAction(std::move(a));
}

void dgnhost_scriptCloseWindow(int dialogId)
{
    ScriptAction a;
    a.kind = SCRIPT_CloseWindow;
    a.dialogId = dialogId;
    queueAction(std::move(a));
}

void dgnhost_scriptInspect(int dialogId, std::function<void(MSDialog*)> inspect)
{
    ScriptAction a;
    a.kind = SCRIPT_Inspect;
    a.dialogId = dialogId;
    // The callback runs later, during a modal run or dgnhost_runScript, so whatever it refers to
    // must live until then.
    a.inspect = std::move(inspect);
    queueAction(std::move(a));
}

int dgnhost_pendingScriptActions() { return static_cast<int>(state().script.size()); }

void dgnhost_clearScript() { state().script.clear(); }

int dgnhost_runScript()
{
    int count = 0;
    DialogState& s = state();
    // Plays actions on dialogs that are already open, outside a modal run. It stops at the first
    // action whose dialog is not open or not named, and leaves that one and all later ones in the
    // script.
    while (!s.script.empty()) {
        const ScriptAction& front = s.script.front();
        MSDialog* target = front.dialogId ? mdlDialog_find(front.dialogId, nullptr) : nullptr;
        if (!target)
            break;
        ScriptAction a = std::move(s.script.front());
        // Removed before it is performed, because the action may open a modal dialog that takes
        // the next steps from this script.
        s.script.pop_front();
        if (perform(a, target) != SUCCESS)
            reportFailedAction(a, a.dialogId);
        // Counts the steps performed, the failed ones included.
        ++count;
    }
    return count;
}

const std::vector<DialogRunRecord>& dgnhost_getDialogRuns() { return state().runs; }

void dgnhost_queueMessageBoxAnswer(int actionCode) { state().answers.push_back(actionCode); }

int dgnhost_pendingMessageBoxAnswers() { return static_cast<int>(state().answers.size()); }

void dgnhost_clearMessageBoxAnswers() { state().answers.clear(); }

void dgnhost_setInteractive(bool interactive) { state().interactive = interactive; }

void dgnhost_setMessageBoxEcho(bool echo) { state().boxEcho = echo; }

bool dgnhost_isInteractive() { return state().interactive; }

int dgnhost_messageBoxCount() { return static_cast<int>(state().boxes.size()); }

const MessageBoxRecord* dgnhost_getMessageBox(int index)
{
    auto& b = state().boxes;
    // A negative index counts from the end: with 3 boxes, -1 is the last and -3 the first, while
    // -4 gives null. The pointer is good only until another box is recorded or the boxes are
    // cleared.
    if (index < 0)
        index += static_cast<int>(b.size());
    if (index < 0 || index >= static_cast<int>(b.size()))
        return nullptr;
    return &b[static_cast<size_t>(index)];
}

void dgnhost_clearMessageBoxes() { state().boxes.clear(); }

void dgnhost_setCompletionBarAvailable(bool available)
{
    state().completionBarAvailable = available;
    // Called for its effect on the bar: it brings the open mark up to date for those who hold a
    // pointer to it.
    completionBar();
}

// ---- driver: focus, pointer and moving the window ---------------------------------------

namespace {
// The dialog that has the input focus (dgnhost_focusDialog).
struct FocusedDialog
{
    MSDialog* dialog = nullptr;
    // Kept with the pointer, because the dialog may be closed and its address used again before
    // the focus moves on.
    unsigned long serial = 0;
};

FocusedDialog& focusedDialog()
{
    static FocusedDialog focused;
    return focused;
}

// Sends a dialog message only to a hook that asked for it; false when the
// dialog was closed meanwhile.
bool sendIfInterested(MSDialog* dialog, DialogMessage& m, UInt32 interest)
{
    // A dialog that did not ask for the message counts as still open, so callers go on as after a
    // delivered one.
    return !(dialog->interests & interest) || sendDialogMessage(dialog, m);
}
}  // namespace

StatusInt dgnhost_focusDialog(MSDialog* dialog)
{
    if (!isOpenDialog(dialog))
        return ERROR;
    FocusedDialog& focused = focusedDialog();
    // The dialog that had the focus is told first, if it is still the same open dialog. Focusing
    // the same dialog again sends no FOCUSOUT.
    if (focused.dialog && focused.dialog != dialog && isOpenDialog(focused.dialog, focused.serial)) {
        DialogMessage out = dialogMessage(focused.dialog, DIALOG_MESSAGE_FOCUSOUT);
        sendIfInterested(focused.dialog, out, DIALOG_INTEREST_FOCUS);
    }
    // The hook of the other dialog may have closed this one.
    if (!isOpenDialog(dialog))
        return SUCCESS;
    // Recorded before FOCUSIN is sent, so a hook that moves the focus on from there is not
    // overruled afterwards.
    focused = FocusedDialog{dialog, dialog->serialNumber};
    DialogMessage in = dialogMessage(dialog, DIALOG_MESSAGE_FOCUSIN);
    sendIfInterested(dialog, in, DIALOG_INTEREST_FOCUS);
    return SUCCESS;
}

int dgnhost_preButtonOnItem(MSDialog* dialog, int itemType, int itemId, int buttonNumber, int buttonTrans)
{
    RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
    if (!item || !item->visible || !item->enabled)
        return -1;
    // The pressed item gets the focus before the dialog's hook hears of the button. The result is
    // -1 for an item that cannot be used, 0 for no pop-up menu, and otherwise the menu's id.
    if (dialog->focusItemIndex != item->itemIndex && dgnhost_focusItem(dialog, itemType, itemId) != SUCCESS)
        return -1;
    MSDialog* top = topDialog(dialog);
    if (!isOpenDialog(top) || !(top->interests & DIALOG_INTEREST_PREBUTTON))
        return 0;
    DialogMessage m = dialogMessage(top, DIALOG_MESSAGE_PREBUTTON);
    m.u.preButton.buttonNumber = buttonNumber;
    m.u.preButton.buttonTrans = buttonTrans;
    m.u.preButton.clickCount = 1;
    m.u.preButton.itemId = itemId;
    state().lastPopupMenu = 0;
    // If the hook closed the dialog, the id it chose is still returned, but no menu is recorded or
    // opened.
    if (!sendDialogMessage(top, m))
        return m.u.preButton.popupMenuId;
    state().lastPopupMenu = m.u.preButton.popupMenuId;
    if (m.u.preButton.popupMenuId)
        dgnhost_openPopupMenu(top, m.u.preButton.popupMenuId);
    return m.u.preButton.popupMenuId;
}

StatusInt dgnhost_moveDialog(MSDialog* dialog, int x, int y)
{
    if (!isOpenDialog(dialog))
        return ERROR;
    BSIRect old = dialog->extent;
    int width = old.corner.x - old.origin.x;
    int height = old.corner.y - old.origin.y;
    DialogMessage moving = dialogMessage(dialog, DIALOG_MESSAGE_WINDOWMOVING);
    // The size offered is the present one, as a move does not change it, and the hook's answer is
    // not used. It can stop the move only by closing the dialog.
    moving.u.windowMoving = {WINDOW_CORNER_All, width, height, false};
    if (!sendIfInterested(dialog, moving, DIALOG_INTEREST_WINDOWMOVING))
        return SUCCESS;
    BSIRect extent{{x, y}, {x + width, y + height}};
    mdlWindow_extentSet(dialog, &extent);
    DialogMessage resized = dialogMessage(dialog, DIALOG_MESSAGE_RESIZE);
    resized.u.resize.corners = WINDOW_CORNER_All;
    // Old and new content are equal; the corners tell the hook that the window was moved as a
    // whole.
    resized.u.resize.oldContent = BSIRect{{0, 0}, {width, height}};
    resized.u.resize.newContent = BSIRect{{0, 0}, {width, height}};
    sendIfInterested(dialog, resized, DIALOG_INTEREST_RESIZE);
    return SUCCESS;
}

// ---- driver: drag and drop --------------------------------------------------------------

namespace {
DialogItemMessage dragMessage(MSDialog* dialog, RawItemHdr* item, int type, int code, DataObject* data, int row)
{
    DialogItemMessage m = itemMessage(dialog, item, type);
    // Accepted starts as false, so a target hook must set it to take the data. A source hook gives
    // its data object through the same structure.
    m.u.drag = {code, data, 0, false, false, row};
    return m;
}

// Enter, then the drop when the target accepts the data: whether it took it.
bool offerDrop(MSDialog* dialog, RawItemHdr* item, DataObject* data, int row)
{
    DialogItemMessage enter = dragMessage(dialog, item, DITEM_MESSAGE_DROPTARGET, DRAG_CODE_Enter, data, row);
    // A target without a hook, or one that does not accept at Enter, is not sent the drop.
    if (!sendItemMessage(dialog, item, enter) || !enter.u.drag.accepted)
        return false;
    DialogItemMessage drop = dragMessage(dialog, item, DITEM_MESSAGE_DROPTARGET, DRAG_CODE_Drop, data, row);
    sendItemMessage(dialog, item, drop);
    // Accepting at Enter is only a promise; what counts is the answer to the drop itself.
    return drop.u.drag.accepted;
}

RawItemHdr* usableItem(MSDialog* dialog, int itemType, int itemId)
{
    // The holding dialog is tested, so items on tab pages qualify as well.
    RawItemHdr* item = isOpenDialog(topDialog(dialog)) ? dgnhost_findItem(dialog, itemType, itemId) : nullptr;
    return item && item->visible && item->enabled ? item : nullptr;
}
}  // namespace

StatusInt dgnhost_dragListRows(MSDialog* source, int sourceItemId, MSDialog* target, int targetItemId, int row)
{
    RawItemHdr* from = usableItem(source, DITEM_ListBox, sourceItemId);
    RawItemHdr* to = usableItem(target, DITEM_ListBox, targetItemId);
    if (!from || !to)
        return ERROR;
    DialogItemMessage start = dragMessage(source, from, DITEM_MESSAGE_DRAGSOURCE, DRAG_CODE_Start, nullptr, -1);
    // The source hook supplies the data in its answer. If it gives none, there is nothing to drag,
    // and no further messages follow.
    sendItemMessage(source, from, start);
    DataObject* data = start.u.drag.dataObject;
    if (!data)
        return ERROR;
    // The source's hook may have closed the target, so that is looked up again before the offer.
    bool dropped = isOpenDialog(topDialog(target)) && offerDrop(target, to, data, row);
    // The end is sent whether or not the drop was taken, with the same data object, so the source
    // can release it. The driver does not destroy it.
    if (isOpenDialog(topDialog(source))) {
        DialogItemMessage end = dragMessage(source, from, DITEM_MESSAGE_DRAGSOURCE, DRAG_CODE_End, data, -1);
        sendItemMessage(source, from, end);
    }
    return dropped ? SUCCESS : ERROR;
}

StatusInt dgnhost_dropDataObject(MSDialog* dialog, int itemType, int itemId, int row, DataObject* data)
{
    RawItemHdr* item = usableItem(dialog, itemType, itemId);
    // The data comes from the caller, as from another program, so no source is sent a message and
    // the object stays the caller's.
    if (!item || !data)
        return ERROR;
    return offerDrop(dialog, item, data, row) ? SUCCESS : ERROR;
}

// ---- list boxes: column limits and attributes, points ----------------------------------
// A list row and the title line are 11 dialog units high; a point is in
// pixels from the list box's top left corner.

namespace {

// Shared by the two functions that turn points into rows and rows into points, which must agree on
// it. It comes to 15 pixels.
constexpr int LIST_ROW_UNITS = 11;

ListBoxColumn* listColumn(RawItemHdr* item, int column)
{
    if (!item || item->itemType != DITEM_ListBox || column < 0 || column >= static_cast<int>(item->columns.size()))
        return nullptr;
    return &item->columns[static_cast<size_t>(column)];
}

}  // namespace

StatusInt mdlDialog_listBoxSetColInfoEx(RawItemHdr* item, int column, int width, int textLimit, const WChar* title,
                                        UInt32 attributes, bool redraw)
{
    ListBoxColumn* c = listColumn(item, column);
    if (!c)
        return ERROR;
    // A negative width or text limit keeps the old one; title and attributes are always replaced,
    // and a null title becomes empty.
    if (width >= 0)
        c->width = width;
    if (textLimit >= 0)
        c->textLimit = textLimit;
    c->title = title ? title : u"";
    c->attributes = attributes;
    return SUCCESS;
}

StatusInt mdlDialog_listBoxGetColInfoEx(int* width, int* textLimit, const WChar** title, UInt32* attributes,
                                        RawItemHdr* item, int column)
{
    ListBoxColumn* c = listColumn(item, column);
    if (!c)
        return ERROR;
    if (width)
        *width = c->width;
    if (textLimit)
        *textLimit = c->textLimit;
    // Points into the column's own text, so it is good until the column changes.
    if (title)
        *title = c->title.c_str();
    if (attributes)
        *attributes = c->attributes;
    return SUCCESS;
}

StatusInt mdlDialog_listBoxGetCellAtPoint(int* row, int* column, RawItemHdr* item, Point2d point)
{
    if (!item || item->itemType != DITEM_ListBox || point.x < 0 || point.y < 0)
        return ERROR;
    MSDialog* dialog = item->ownerDialog;
    int rowHeight = mdlDialog_toPixels(dialog, LIST_ROW_UNITS);
    if (point.y < rowHeight)
        return ERROR;  // the title line
    // Rows begin below the title line. With 15 pixels per row, y = 47 gives (47 - 15) / 15 = 2,
    // the third row shown, and the top row is added to that.
    int r = item->listTopRow + (point.y - rowHeight) / rowHeight;
    if (r >= listRowCount(item))
        return ERROR;
    // Column edges are summed in pixels from the left, and a point on an edge belongs to the
    // column at its right. Beyond the last column, as below the last row, the result is ERROR and
    // the outputs stay as they were.
    int left = 0;
    for (size_t c = 0; c < item->columns.size(); ++c) {
        int right = left + mdlDialog_toPixels(dialog, item->columns[c].width);
        if (point.x < right) {
            if (row)
                *row = r;
            if (column)
                *column = static_cast<int>(c);
            return SUCCESS;
        }
        left = right;
    }
    return ERROR;
}

Point2d dgnhost_listBoxPointOfRow(RawItemHdr* item, int row)
{
    MSDialog* dialog = item ? item->ownerDialog : nullptr;
    int rowHeight = mdlDialog_toPixels(dialog, LIST_ROW_UNITS);
    int width = item && !item->columns.empty() ? mdlDialog_toPixels(dialog, item->columns[0].width) : rowHeight;
    int top = item ? item->listTopRow : 0;
    // The reverse of mdlDialog_listBoxGetCellAtPoint, for the middle of the first column: with the
    // top row at 0, row 2 has y = 15 + 30 + 7 = 52, which leads back to row 2. A row scrolled
    // above the top gets a point outside the rows.
    return Point2d{width / 2, rowHeight + (row - top) * rowHeight + rowHeight / 2};
}

StatusInt dgnhost_rightClickListBox(MSDialog* dialog, int itemId, Point2d point)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    if (!item || !item->visible || !item->enabled)
        return ERROR;
    state().lastPopupMenu = 0;
    DialogMessage pre = dialogMessage(dialog, DIALOG_MESSAGE_PREBUTTON);
    // The dialog's hook hears of the button before the list box does and may name a pop-up menu
    // for it.
    pre.u.preButton = {BUTTON_RESET, BUTTONTRANS_DOWN, 0, 1, 0, 0, 0, itemId, point};
    if (!sendDialogMessage(dialog, pre))
        return SUCCESS;
    state().lastPopupMenu = pre.u.preButton.popupMenuId;
    int row = -1, column = -1;
    // The result is not needed: for a point outside the cells, row and column stay -1, and the
    // hook can tell by that.
    mdlDialog_listBoxGetCellAtPoint(&row, &column, item, point);
    for (int transition : {BUTTONTRANS_DOWN, BUTTONTRANS_UP}) {
        DialogItemMessage m = itemMessage(dialog, item, DITEM_MESSAGE_ROWBUTTON);
        m.u.button = {BUTTON_RESET, transition, 1, 0, row, column, point};
        if (!sendItemMessage(dialog, item, m))
            return SUCCESS;
    }
    // The menu opens after press and release, so the list box's hook has already dealt with the
    // row. It is not opened if a hook closed the dialog.
    if (state().lastPopupMenu)
        dgnhost_openPopupMenu(dialog, state().lastPopupMenu);
    return SUCCESS;
}

int dgnhost_lastPopupMenu() { return state().lastPopupMenu; }

WString dgnhost_listCellShownText(MSDialog* dialog, int itemId, int row, int column)
{
    RawItemHdr* item = dgnhost_findItem(dialog, DITEM_ListBox, itemId);
    ListModel* model = item ? item->listModel : nullptr;
    ListCell* cell = model ? mdlListModel_getCellAtIndexes(model, row, column) : nullptr;
    const WChar* text = nullptr;
    if (!cell || mdlListCell_getDisplayText(cell, &text) != SUCCESS || !text)
        return WString();
    WString shown = text;
    ListBoxColumn* c = listColumn(item, column);
    // The limit cuts only what is shown: with 5, "Concrete" appears as "Concr", and the cell keeps
    // its full text. A limit of 0 or less does not cut.
    if (c && c->textLimit > 0 && shown.size() > static_cast<size_t>(c->textLimit))
        shown.resize(static_cast<size_t>(c->textLimit));
    return shown;
}

// ---- driver: the texts the completion bar showed ----------------------------------------

const std::vector<WString>& dgnhost_completionBarTexts() { return state().completionBarTexts; }
const std::vector<int>& dgnhost_completionBarPercents() { return state().completionBarPercents; }
